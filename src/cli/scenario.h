// Scenarios: driving the window without a display, one action a line.
#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/saved_run.h"
#include "forms/main_form.h"
#include "forms/scripted_prompter.h"

namespace veltor::cli {

// One box the user saw, with what was answered.
struct TranscriptEntry {
    std::string kind;   // "message", "question", "savefile", "folder", "openfile", "dialog", "open"
    std::string caption;
    Icon icon = Icon::kNone;
    std::string text;
    std::string answer;  // "yes", "no", "ok", "cancel", a file; "(not scripted)" appended when nothing was queued
};

// The user of a scenario: the scripted user of the windows, with the transcript as the runner prints
// it (kinds and answers by name).
class ScenarioPrompter final : public ScriptedPrompter {
public:
    // Valid until the next call.
    const std::vector<TranscriptEntry>& Transcript() const;

    // A dialog script with the scenario line of each of its inputs, so that an input the dialog does
    // not take when it opens (at a later click) can be named by its own line. `dialog` is 2 or 3.
    void QueueDialog(int dialog, DialogScript script, std::vector<int> lines);

    struct RejectedInput {
        int line = 0;       // 0 when the input came without a line
        int dialog = 0;     // 2 or 3
        std::string input;  // "name=value"
    };
    // The first scripted dialog input a dialog did not take: a control it hides, disables or does
    // not have, or a value its radio button cannot be given.
    const std::optional<RejectedInput>& FirstRejected() const { return first_rejected_; }

    bool ShowGasDensityDialog(GasDensityForm& dialog) override;
    bool ShowCompositionDialog(CompositionForm& dialog) override;

private:
    template <class Run>
    bool RunDialogNoting(int dialog, Run run);

    mutable std::vector<TranscriptEntry> entries_;
    std::deque<std::vector<std::pair<std::string, int>>> density_lines_, composition_lines_;
    std::optional<RejectedInput> first_rejected_;
};

// The main window as a scenario drives it: created as the program creates it, then one action per
// line.
class ScenarioSession {
public:
    ScenarioSession();

    // Runs one scenario line (comments and blank lines do nothing). The dialog inputs given since the
    // last "TFormN = ok|cancel" are queued, closed with OK, at the next click. False with the reason when the
    // line is malformed: an unknown control, an item not in the list, a control that takes no such
    // action at that moment, or a line of no known form.
    bool Execute(std::string_view line, std::string& error);

    // Runs every line; false with "line N: reason" at the first malformed one.
    bool ExecuteAll(std::string_view scenario, std::string& error);

    MainForm form;
    ScenarioPrompter prompter;

private:
    bool SetMainControl(std::string_view name, std::string_view value, std::string& error);
    bool SetDialogControl(int dialog, std::string_view name, std::string_view value, std::string& error);
    void FlushDialogScripts();

    std::optional<DialogScript> pending_density_;
    std::optional<DialogScript> pending_composition_;
    std::vector<int> pending_density_lines_, pending_composition_lines_;   // the line of each input
    int line_ = 0;   // the line being run, 0 outside ExecuteAll
};

// The transcript and the visible result views as text, "\r" and "\n" of the texts written as \r, \n.
std::string ScenarioText(const ScenarioSession& session);
// Transcript, every control, the record and the model flows as one JSON object.
std::string ScenarioJson(ScenarioSession& session);

ScenarioResult RunScenario(std::string_view scenario, const ScenarioOptions& options);

}  // namespace veltor::cli
