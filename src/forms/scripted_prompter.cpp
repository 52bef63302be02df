/*
 * Implements the scripted prompter. Each prompt takes the next entry from its own queue and adds
 * one transcript record together with the answer given, so Transcript and Answers stay index for
 * index. An empty queue gives the cautious answer, marked " (not scripted)". Gas dialogs are
 * driven through their own control handlers by RunDialog with the next queued DialogScript. They
 * are recorded only after the dialog closes, so messages shown inside a dialog come before its
 * entry.
 */
#include "forms/scripted_prompter.h"

#include "forms/composition_form.h"
#include "forms/gas_density_form.h"

#include <type_traits>

namespace veltor {

namespace {

constexpr const char* kNotScripted = " (not scripted)";

const char* AnswerName(Answer a) {
    switch (a) {
        case Answer::kOk: return "ok";
        case Answer::kCancel: return "cancel";
        case Answer::kYes: return "yes";
        case Answer::kNo: return "no";
    }
    // Reached for none of the four enumerators; it only gives the function a return on every path.
    return "";
}

}  // namespace

void ScriptedPrompter::Message(std::string_view caption, std::string_view text, Icon icon) {
    Record({PromptRecord::Kind::kMessage, std::string(caption), std::string(text), icon});
}

Answer ScriptedPrompter::Ask(std::string_view caption, std::string_view text, Buttons buttons) {
    // Without a queued answer, a yes/no question gets No and any other question gets Cancel, even
    // a box that offers only OK.
    Answer a = buttons == Buttons::kYesNo ? Answer::kNo : Answer::kCancel;
    std::string answer = std::string(AnswerName(a)) + kNotScripted;
    if (!answers_.empty()) {
        a = answers_.front();
        answers_.pop_front();
        // A queued answer is recorded by its name alone and returned even when the buttons shown
        // do not offer it.
        answer = AnswerName(a);
    }
    Record({PromptRecord::Kind::kAsk, std::string(caption), std::string(text), Icon::kQuestion}, {answer, ""});
    return a;
}

std::optional<std::string> ScriptedPrompter::NextPath(std::deque<std::optional<std::string>>& queue,
                                                      PromptRecord::Kind kind, std::string_view title,
                                                      std::string_view text) {
    std::optional<std::string> path;
    std::string answer = std::string("cancel") + kNotScripted;
    if (!queue.empty()) {
        path = std::move(queue.front());
        queue.pop_front();
        // A queued nullopt is a scripted cancel, recorded as "cancel" without the not-scripted
        // mark.
        answer = path ? *path : "cancel";
    }
    // The title becomes the record's caption, and the filter (empty for a folder) its text.
    Record({kind, std::string(title), std::string(text), Icon::kNone}, {answer, ""});
    return path;
}

std::optional<std::string> ScriptedPrompter::ChooseSaveFile(std::string_view title, std::string_view filter) {
    return NextPath(save_files_, PromptRecord::Kind::kSaveFile, title, filter);
}

std::optional<std::string> ScriptedPrompter::ChooseFolder(std::string_view title) {
    return NextPath(folders_, PromptRecord::Kind::kFolder, title, "");
}

std::optional<std::string> ScriptedPrompter::ChooseOpenFile(std::string_view title, std::string_view filter) {
    return NextPath(open_files_, PromptRecord::Kind::kOpenFile, title, filter);
}

namespace {

void ShowDialog(GasDensityForm&) {}
// Only the composition dialog has a show handler to run.
void ShowDialog(CompositionForm& form) { FormShow(form); }

// The dialog as a user runs it: created once, shown, each scripted input through the control's own
// handler, then "Применить значения" (whose refusal makes the user give up and close the dialog) or
// the close button.
template <class Form>
bool RunDialog(Form& form, const DialogScript& script, Prompter& prompter, std::vector<std::string>& rejected) {
    // Created on the first run only; later runs reuse the form with whatever the earlier run left
    // in it.
    if (!form.created) FormCreate(form, ScriptedPrompter::kScreenWidth, ScriptedPrompter::kScreenHeight);
    ShowDialog(form);
    for (const auto& input : script.inputs) {
        const std::string& name = input.first;
        const std::string& value = input.second;
        bool done = false;
        bool is_edit = false;
        // Finds whether the named control is an Edit; an unknown name leaves is_edit false and
        // goes to the click branch.
        form.ForEachControl([&](std::string_view control, auto& c) {
            if (control == name) is_edit = std::is_same_v<std::decay_t<decltype(c)>, Edit>;
        });
        if (is_edit)
            done = TypeText(form, prompter, name, value);
        else if (value == "1")
            done = Click(form, prompter, name);
        if (!done) rejected.push_back(name + "=" + value);
    }
    // BitBtn1Click runs only when the script says ok; a refusal and ok false both end as cancel,
    // and the form is closed either way.
    const bool accepted = script.ok && BitBtn1Click(form, prompter);
    FormClose(form);
    return accepted;
}

DialogScript Next(std::deque<DialogScript>& scripts) {
    // An empty queue gives a default script with no inputs and ok set, so the dialog is applied as
    // it stands.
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
    // The dialog runs before its record is written.
    const bool accepted = RunScriptedDialog(dialog, Next(density_dialogs_), *this, rejected_inputs_);
    Record({PromptRecord::Kind::kDialog, dialog.Caption, accepted ? "ok" : "cancel", Icon::kNone},
           {accepted ? "ok" : "cancel", "TForm2"});
    return accepted;
}

bool ScriptedPrompter::ShowCompositionDialog(CompositionForm& dialog) {
    const bool accepted = RunScriptedDialog(dialog, Next(composition_dialogs_), *this, rejected_inputs_);
    Record({PromptRecord::Kind::kDialog, dialog.Caption, accepted ? "ok" : "cancel", Icon::kNone},
           {accepted ? "ok" : "cancel", "TForm3"});
    return accepted;
}

void ScriptedPrompter::OpenDocument(const std::string& path) {
    // Recorded with an empty caption and an empty answer; the path goes in the text.
    Record({PromptRecord::Kind::kOpen, "", path, Icon::kNone});
}

}  // namespace veltor
