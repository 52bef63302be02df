#pragma once

#include "forms/prompter.h"

class QWidget;

namespace veltor {

// Message boxes and the save dialog of the desktop program, modal to the given window.
class QtPrompter final : public Prompter {
public:
    explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }

    void Message(std::string_view caption, std::string_view text, Icon icon) override;
    Answer Ask(std::string_view caption, std::string_view text, Buttons buttons) override;
    std::optional<std::string> ChooseSaveFile(std::string_view title, std::string_view filter) override;
    bool ShowGasDensityDialog(GasDensityForm& dialog) override;
    bool ShowCompositionDialog(CompositionForm& dialog) override;
    void OpenDocument(const std::string& path) override;

private:
    QWidget* parent_;
};

}  // namespace veltor
