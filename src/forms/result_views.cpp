/*
 * Both result views share one right-click handler that asks before handing back the view's visible
 * text for the clipboard; any other button, or any answer but OK, gives nullopt and nothing is
 * copied.
 */
#include "forms/result_views.h"

#include "calc/result_texts.h"
#include "core/captions.h"

namespace veltor {
namespace {

std::optional<std::string> CopyPrompt(const RichText& view, Prompter& prompter, MouseButton button) {
    if (button != MouseButton::kRight) return std::nullopt;
    if (prompter.Ask(kCaptionConfirm, "Копировать?", Buttons::kOkCancel) != Answer::kOk) return std::nullopt;
    return VisibleText(view);
}

}  // namespace

std::optional<std::string> RichEdit_ResultsMouseActivate(MainForm& form, Prompter& prompter, MouseButton button) {
    return CopyPrompt(form.RichEdit_Results, prompter, button);
}

std::optional<std::string> ResultChoiceMouseActivate(MainForm& form, Prompter& prompter, MouseButton button) {
    return CopyPrompt(form.ResultChoice, prompter, button);
}

}  // namespace veltor
