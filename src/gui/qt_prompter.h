// Message boxes and file dialogs of the desktop program.
#pragma once

#include <functional>

#include "forms/prompter.h"

class QWidget;

namespace veltor {

// Message boxes and the save dialog of the desktop program, modal to the given window.
class QtPrompter final : public Prompter {
public:
    explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    // Runs before any modal box or dialog opens: the window shows its state as it stands, so that
    // nothing of an earlier calculation is seen behind the next one's questions.
    void SetBeforeModal(std::function<void()> hook) { before_modal_ = std::move(hook); }

    void Message(std::string_view caption, std::string_view text, Icon icon) override;
    void ShowText(std::string_view caption, std::string_view text) override;
    Answer Ask(std::string_view caption, std::string_view text, Buttons buttons) override;
    std::optional<std::string> ChooseSaveFile(std::string_view title, std::string_view filter) override;
    std::optional<std::string> ChooseOpenFile(std::string_view title, std::string_view filter) override;
    std::optional<std::string> ChooseFolder(std::string_view title) override;
    bool ShowGasDensityDialog(GasDensityForm& dialog) override;
    bool ShowCompositionDialog(CompositionForm& dialog) override;
    void OpenDocument(const std::string& path) override;
    std::optional<std::size_t> ShowComparison(const std::vector<CandidateFigures>& candidates,
                                              const ComparedFlows& required) override;
    void ReportFinished(const std::vector<std::string>& written, const std::vector<std::string>& documents) override;

private:
    void BeforeModal() const {
        if (before_modal_) before_modal_();
    }

    QWidget* parent_;
    std::function<void()> before_modal_;
};

}  // namespace veltor
