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

void ShowDialog(GasDensityForm&) {}
void ShowDialog(CompositionForm& form) { FormShow(form); }

// The dialog as a user runs it: created once, shown, each scripted input through the control's own
// handler, then "Применить значения" (whose refusal makes the user give up and close the dialog) or
// the close button.
template <class Form>
bool RunDialog(Form& form, const DialogScript& script, Prompter& prompter, std::vector<std::string>& rejected) {
    if (!form.created) FormCreate(form, ScriptedPrompter::kScreenWidth, ScriptedPrompter::kScreenHeight);
    ShowDialog(form);
    for (const auto& input : script.inputs) {
        const std::string& name = input.first;
        const std::string& value = input.second;
        bool done = false;
        bool is_edit = false;
        form.ForEachControl([&](std::string_view control, auto& c) {
            if (control == name) is_edit = std::is_same_v<std::decay_t<decltype(c)>, Edit>;
        });
        if (is_edit)
            done = TypeText(form, prompter, name, value);
        else if (value == "1")
            done = Click(form, prompter, name);
        if (!done) rejected.push_back(name + "=" + value);
    }
    const bool accepted = script.ok && BitBtn1Click(form, prompter);
    FormClose(form);
    return accepted;
}

DialogScript Next(std::deque<DialogScript>& scripts) {
    if (scripts.empty()) return {};
    DialogScript script = std::move(scripts.front());
    scripts.pop_front();
    return script;
}

}  // namespace

bool RunScriptedDialog(GasDensityForm& dialog, const DialogScript& script, Prompter& prompter,
                       std::vector<std::string>& rejected) {
    return RunDialog(dialog, script, prompter, rejected);
}

bool RunScriptedDialog(CompositionForm& dialog, const DialogScript& script, Prompter& prompter,
                       std::vector<std::string>& rejected) {
    return RunDialog(dialog, script, prompter, rejected);
}

bool ScriptedPrompter::ShowGasDensityDialog(GasDensityForm& dialog) {
    const bool accepted = RunScriptedDialog(dialog, Next(density_dialogs_), *this, rejected_inputs_);
    transcript_.push_back({PromptRecord::Kind::kDialog, dialog.Caption, accepted ? "ok" : "cancel", Icon::kNone});
    return accepted;
}

bool ScriptedPrompter::ShowCompositionDialog(CompositionForm& dialog) {
    const bool accepted = RunScriptedDialog(dialog, Next(composition_dialogs_), *this, rejected_inputs_);
    transcript_.push_back({PromptRecord::Kind::kDialog, dialog.Caption, accepted ? "ok" : "cancel", Icon::kNone});
    return accepted;
}

void ScriptedPrompter::OpenDocument(const std::string& path) {
    transcript_.push_back({PromptRecord::Kind::kOpen, "", path, Icon::kNone});
}

}  // namespace veltor
