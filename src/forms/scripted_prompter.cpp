#include "forms/scripted_prompter.h"

#include "forms/composition_form.h"
#include "forms/gas_density_form.h"

#include <type_traits>

namespace veltor {

void ScriptedPrompter::Message(std::string_view caption, std::string_view text, Icon icon) {
    transcript_.push_back({PromptRecord::Kind::kMessage, std::string(caption), std::string(text), icon});
}

Answer ScriptedPrompter::Ask(std::string_view caption, std::string_view text, Buttons buttons) {
    transcript_.push_back({PromptRecord::Kind::kAsk, std::string(caption), std::string(text), Icon::kQuestion});
    if (answers_.empty()) return buttons == Buttons::kYesNo ? Answer::kNo : Answer::kCancel;
    const Answer a = answers_.front();
    answers_.pop_front();
    return a;
}

std::optional<std::string> ScriptedPrompter::ChooseSaveFile(std::string_view title, std::string_view filter) {
    transcript_.push_back({PromptRecord::Kind::kSaveFile, std::string(title), std::string(filter), Icon::kNone});
    if (save_files_.empty()) return std::nullopt;
    auto f = std::move(save_files_.front());
    save_files_.pop_front();
    return f;
}

namespace {

// Sets one control of a dialog as the user would: an edit takes the text, a radio button is selected
// by "1". False for a control the dialog does not have.
template <class Form>
bool SetDialogControl(Form& form, std::string_view name, const std::string& value) {
    bool found = false;
    form.ForEachControl([&](std::string_view control, auto& c) {
        if (control != name) return;
        using C = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<C, Edit>) {
            c.text = value;
            c.colour = Colour::kWindow;
            found = true;
        } else if constexpr (std::is_same_v<C, RadioButton>) {
            c.checked = value == "1";
            found = true;
        }
    });
    return found;
}

template <class Form>
bool RunDialog(Form& form, std::deque<DialogScript>& scripts, std::vector<PromptRecord>& transcript) {
    DialogScript script;
    if (!scripts.empty()) {
        script = std::move(scripts.front());
        scripts.pop_front();
    }
    for (const auto& [name, value] : script.inputs) SetDialogControl(form, name, value);
    transcript.push_back({PromptRecord::Kind::kDialog, form.Caption, script.ok ? "ok" : "cancel", Icon::kNone});
    return script.ok;
}

}  // namespace

bool ScriptedPrompter::ShowGasDensityDialog(GasDensityForm& dialog) {
    return RunDialog(dialog, density_dialogs_, transcript_);
}

bool ScriptedPrompter::ShowCompositionDialog(CompositionForm& dialog) {
    return RunDialog(dialog, composition_dialogs_, transcript_);
}

}  // namespace veltor
