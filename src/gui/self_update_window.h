// The window of a self-update: the offer, the download and its outcome.
#pragma once

#include <QWidget>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "forms/prompter.h"
#include "update/self_update.h"
#include "update/update_settings.h"

class QProgressBar;
class QPushButton;
class QThread;

namespace veltor {

// frmSelfUpdate: shown while the program file downloads; the bar shows the bytes received over the
// size, "Отмена" stops the transfer. While a check the user asked for waits for the server, the
// same window runs busy under its own title.
class SelfUpdateWindow final : public QWidget {
public:
    explicit SelfUpdateWindow(QWidget* parent = nullptr);
    void Start();
    void StartChecking();
    void SetProgress(std::uint64_t received, std::uint64_t total);
    bool Cancelled() const { return cancelled_; }

private:
    QProgressBar* bar_ = nullptr;
    QPushButton* cancel_ = nullptr;
    std::atomic<bool> cancelled_{false};
};

// The update check of the desktop program. The transfers run on a thread of their own, so that a slow
// or silent server never holds the window; the messages and the question are shown by the window's
// prompter on the window's thread, one at a time, while the check waits for the answer.
class SelfUpdate final : public QObject {
public:
    using PrompterSource = std::function<Prompter&()>;
    SelfUpdate(QWidget* window, PrompterSource prompter, update::UpdateSettings settings,
               std::filesystem::path program);
    // A check still running is stopped: its transfer aborts and nothing is replaced.
    ~SelfUpdate() override;

    bool CanCheck() const { return !settings_.url.empty(); }
    // Runs the check once unless one is running or no address is configured. The check the user
    // asked for says when the version is the latest and when the server cannot be reached; the one
    // at start is silent about both, so that a computer without a network is not told at every start.
    void Check(bool asked_by_user);

    // After an installation: the new program is started (no shell: the program file and an empty
    // argument vector) and, when it started, this one quits.
    std::function<bool(const std::filesystem::path&)> start_program;
    std::function<void()> quit;
    // Told of every outcome, on the window's thread.
    std::function<void(update::CheckOutcome)> finished;

    SelfUpdateWindow* ProgressWindow() const { return window_; }

private:
    void Finish();

    QWidget* parent_;
    PrompterSource prompter_;
    update::UpdateSettings settings_;
    std::filesystem::path program_;
    SelfUpdateWindow* window_;
    QThread* thread_ = nullptr;
    std::shared_ptr<std::atomic<bool>> abort_ = std::make_shared<std::atomic<bool>>(false);
    update::CheckOutcome outcome_ = update::CheckOutcome::kFailed;
};

// Starts a program file detached from this process, with no arguments and no shell.
bool StartProgramDetached(const std::filesystem::path& program);

}  // namespace veltor
