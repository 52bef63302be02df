/*
 * Runs the update check on a worker thread and shows its progress in a small window-modal window.
 * Check starts a QThread that calls update::CheckForUpdate, and Finish runs on the window's thread
 * once that thread ends. From the worker, ForwardingDialog runs messages and questions on the
 * window's thread and blocks until they are answered. WindowObserver posts progress without
 * waiting. The shared abort flag, set by the destructor, stops the check and releases any call
 * still waiting.
 */
#include "gui/self_update_window.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>
#include <future>

#include "core/build_version.h"

namespace veltor {
namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Runs `f` on the thread of `context` and waits for its result; gives `fallback` when the check is
// stopped meanwhile. The task is shared, so that a call still queued when the check stops stays valid.
template <class R, class F>
R OnWindowThread(QObject* context, const std::atomic<bool>& abort, R fallback, F f) {
    // The queued lambda holds the task through a shared pointer, so if the wait gives up on abort,
    // the task and its promise still exist when the call runs later.
    auto task = std::make_shared<std::packaged_task<R()>>(std::move(f));
    std::future<R> result = task->get_future();
    QMetaObject::invokeMethod(context, [task] { (*task)(); }, Qt::QueuedConnection);
    // Polls every 50 ms, so setting abort ends the wait even when the window's thread cannot run
    // the task, as while it waits for the worker in the destructor.
    while (result.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        if (abort) return fallback;
    }
    return result.get();
}

Icon WindowIcon(update::UpdateIcon icon) {
    switch (icon) {
        case update::UpdateIcon::kInformation: return Icon::kInformation;
        case update::UpdateIcon::kWarning: return Icon::kWarning;
        case update::UpdateIcon::kError: return Icon::kError;
    }
    // Any other value gives no icon.
    return Icon::kNone;
}

// The check's messages and question, carried over from its thread to the window's prompter on the
// window's thread.
class ForwardingDialog final : public update::UpdateDialog {
public:
    ForwardingDialog(QObject* context, SelfUpdate::PrompterSource target, const std::atomic<bool>& abort,
                     SelfUpdateWindow* busy)
        : context_(context), target_(std::move(target)), abort_(abort), busy_(busy) {}
    // The busy window of the check gives way to what the check has to say.
    void Message(std::string_view caption, std::string_view text, update::UpdateIcon icon) override {
        OnWindowThread<bool>(context_, abort_, false,
                             [this, c = std::string(caption), t = std::string(text), i = WindowIcon(icon)] {
                                 busy_->hide();
                                 target_().Message(c, t, i);
                                 return true;
                             });
    }
    bool AskYesNo(std::string_view caption, std::string_view text) override {
        return OnWindowThread<bool>(context_, abort_, false, [this, c = std::string(caption), t = std::string(text)] {
            busy_->hide();
            // Any answer but Yes counts as No, and so does an abort while waiting.
            return target_().Ask(c, t, Buttons::kYesNo) == Answer::kYes;
        });
    }

private:
    QObject* context_;
    SelfUpdate::PrompterSource target_;
    const std::atomic<bool>& abort_;
    SelfUpdateWindow* busy_;
};

// Moves the progress window from the check's thread.
class WindowObserver final : public update::DownloadObserver {
public:
    explicit WindowObserver(SelfUpdateWindow* window) : window_(window) {}
    void Begin() override {
        // Each call is posted to the window's thread rather than run here, and the worker does not
        // wait for it.
        QMetaObject::invokeMethod(window_, [w = window_] { w->Start(); }, Qt::QueuedConnection);
    }
    bool Progress(std::uint64_t received, std::uint64_t total) override {
        QMetaObject::invokeMethod(window_, [w = window_, received, total] { w->SetProgress(received, total); },
                                  Qt::QueuedConnection);
        // Returns false once the user has pressed Cancel.
        return !window_->Cancelled();
    }
    void End() override {
        QMetaObject::invokeMethod(window_, [w = window_] { w->hide(); }, Qt::QueuedConnection);
    }

private:
    SelfUpdateWindow* window_;
};

}  // namespace

// With CustomizeWindowHint and only the title hint, the window has a title bar but no close
// button, so Cancel is the way to stop.
SelfUpdateWindow::SelfUpdateWindow(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmSelfUpdate"));
    setWindowTitle(Q(update::kCaptionProgress));
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("ProgressBarUpdate"));
    bar_->setMinimumWidth(360);
    layout->addWidget(bar_);
    cancel_ = new QPushButton(QStringLiteral("Отмена"), this);
    cancel_->setObjectName(QStringLiteral("ButtonCancel"));
    layout->addWidget(cancel_, 0, Qt::AlignRight);
    // Cancel only sets the flag and disables itself; the check reads the flag through Cancelled.
    connect(cancel_, &QPushButton::clicked, this, [this] {
        cancelled_ = true;
        cancel_->setEnabled(false);
    });
}

void SelfUpdateWindow::StartChecking() {
    Start();
    // Start sets the progress caption, so the checking caption has to be set after it.
    setWindowTitle(QStringLiteral("Проверка обновлений…"));
}

void SelfUpdateWindow::Start() {
    setWindowTitle(Q(update::kCaptionProgress));
    cancelled_ = false;
    cancel_->setEnabled(true);
    bar_->setRange(0, 0);   // busy until the size is known
    bar_->setValue(0);
    show();
}

void SelfUpdateWindow::SetProgress(std::uint64_t received, std::uint64_t total) {
    // A zero total means the size is unknown, so the bar stays busy.
    if (total == 0) return;
    // In thousandths: a file of more than 2 GB would not fit the bar's int.
    bar_->setRange(0, 1000);
    // Example: 3 MB received of 12 MB gives 250 of 1000; min keeps the bar full if more than the
    // total arrives.
    bar_->setValue(static_cast<int>(std::min<std::uint64_t>(1000, received * 1000 / total)));
}

bool StartProgramDetached(const std::filesystem::path& program) {
    return QProcess::startDetached(QString::fromStdString(program.string()), QStringList{});
}

SelfUpdate::SelfUpdate(QWidget* window, PrompterSource prompter, update::UpdateSettings settings,
                       std::filesystem::path program)
    : QObject(window),
      parent_(window),
      prompter_(std::move(prompter)),
      settings_(std::move(settings)),
      program_(std::move(program)),
      window_(new SelfUpdateWindow(window)) {
    // Defaults for the replaceable hooks: start the program detached, then quit.
    start_program = &StartProgramDetached;
    // Quit is queued on a zero timer, so it happens after Finish has returned to the event loop.
    quit = [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); };
}

SelfUpdate::~SelfUpdate() {
    // Destroying the object during a check sets abort and waits for the worker; no outcome is
    // reported then.
    if (thread_) {
        *abort_ = true;
        thread_->wait();
        delete thread_;
    }
}

void SelfUpdate::Check(bool asked_by_user) {
    // A request while a check runs is ignored, as is any request when CanCheck refuses.
    if (thread_ || !CanCheck()) return;
    update::CheckSettings s;
    s.current_version = ThisBuildVersion().file_version;
    s.url = settings_.url;
    s.public_key_hex = settings_.public_key_hex;
    s.program = program_;
    // Only a check the user asked for reports errors and that the program is up to date.
    s.report_errors = asked_by_user;
    s.report_up_to_date = asked_by_user;
    *abort_ = false;
    // The check the user asked for shows that it works and can be stopped; the one at start is quiet.
    if (asked_by_user) window_->StartChecking();
    // The lambda holds copies of the settings and of the shared abort pointer; the prompter source
    // and outcome_ are still reached through this.
    thread_ = QThread::create([this, s, abort = abort_, asked_by_user, window = window_] {
        ForwardingDialog dialog(this, prompter_, *abort, window);
        WindowObserver observer(window);
        // Stops when abort is set or, for a check the user asked for, when Cancel has been
        // pressed; the start-up check has no window shown, so only abort stops it.
        outcome_ = update::CheckForUpdate(s, dialog, &observer, [abort, asked_by_user, window] {
            return abort->load() || (asked_by_user && window->Cancelled());
        });
    });
    // thread_ emits finished on its own thread, so with this as context the slot is queued and
    // Finish runs on the window's thread.
    connect(thread_, &QThread::finished, this, &SelfUpdate::Finish);
    thread_->start();
}

void SelfUpdate::Finish() {
    // The thread has finished, so wait returns at once; clearing thread_ lets the next Check
    // start.
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    window_->hide();
    if (finished) finished(outcome_);
    // The program restarts only after an installed update, and quit runs only if the new copy
    // started.
    if (outcome_ == update::CheckOutcome::kInstalled && start_program && start_program(program_) && quit) quit();
}

}  // namespace veltor
