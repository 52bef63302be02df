// The texts of the window's result views as a user reads them.
#pragma once

#include <optional>
#include <string>

#include "forms/main_form.h"
#include "forms/prompter.h"

namespace veltor {

enum class MouseButton { kLeft, kRight, kMiddle };

// A mouse activation of a results view. The right button asks "Копировать?"; on OK the whole text
// of the view is given back for the clipboard.
std::optional<std::string> RichEdit_ResultsMouseActivate(MainForm& form, Prompter& prompter, MouseButton button);
std::optional<std::string> ResultChoiceMouseActivate(MainForm& form, Prompter& prompter, MouseButton button);

}  // namespace veltor
