// A prompter that answers from a script and keeps a transcript.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "forms/prompter.h"

namespace veltor {

// One entry of the transcript: what was shown, in order. Texts are kept byte for byte ("\r", "\n").
struct PromptRecord {
    enum class Kind { kMessage, kAsk, kSaveFile, kDialog, kOpen, kFolder, kOpenFile };
    Kind kind = Kind::kMessage;
    std::string caption;
    std::string text;   // for the save dialog: its filter; for a dialog: "ok" or "cancel"; for an opened file: its path
    Icon icon = Icon::kNone;
    friend bool operator==(const PromptRecord&, const PromptRecord&) = default;
};

// What the user does in a gas dialog the next time it opens, in order: an edit takes the text, a
// radio button or "Сохранить" is clicked by "1"; then "Применить значения" (ok) or the close button.
// When "Применить значения" refuses the entries, the user gives up and closes the dialog.
struct DialogScript {
    std::vector<std::pair<std::string, std::string>> inputs;
    bool ok = true;
};

// Runs a gas dialog as a scripted user would (its messages go to `prompter`); true when it closes
// with "Применить значения". Inputs the dialog did not take are added to `rejected`.
bool RunScriptedDialog(GasDensityForm& dialog, const DialogScript& script, Prompter& prompter,
                       std::vector<std::string>& rejected);
bool RunScriptedDialog(CompositionForm& dialog, const DialogScript& script, Prompter& prompter,
                       std::vector<std::string>& rejected);

// What the scripted user answered to one entry of the transcript: "yes", "no", "ok", "cancel", a file
// name, with " (not scripted)" when nothing was queued; empty for a message or an opened file. For a
// gas dialog, `form` names it ("TForm2", "TForm3").
struct PromptAnswer {
    std::string answer;
    std::string form;
};

// A prompter that answers from queues and writes a transcript. A question or save dialog with no
// queued answer gets the cautious answer (Cancel / No / no file), and is still recorded.
class ScriptedPrompter : public Prompter {
public:
    // The screen the scripted dialogs are centred on.
    static constexpr int kScreenWidth = 1920, kScreenHeight = 1080;

    void QueueAnswer(Answer answer) { answers_.push_back(answer); }
    void QueueSaveFile(std::optional<std::string> file) { save_files_.push_back(std::move(file)); }
    void QueueFolder(std::optional<std::string> folder) { folders_.push_back(std::move(folder)); }
    void QueueOpenFile(std::optional<std::string> file) { open_files_.push_back(std::move(file)); }
    // A dialog with no script is closed with "Применить значения" as it stands. Messages shown inside
    // the dialog come before its entry ("ok" or "cancel") in the transcript.
    void QueueGasDensityDialog(DialogScript script) { density_dialogs_.push_back(std::move(script)); }
    void QueueCompositionDialog(DialogScript script) { composition_dialogs_.push_back(std::move(script)); }
    // The candidate the user opens from the next comparison (nullopt: closes it); without one queued
    // the comparison is closed.
    void QueueComparisonChoice(std::optional<std::size_t> index) { comparison_choices_.push_back(index); }

    void Message(std::string_view caption, std::string_view text, Icon icon) override;
    Answer Ask(std::string_view caption, std::string_view text, Buttons buttons) override;
    std::optional<std::string> ChooseSaveFile(std::string_view title, std::string_view filter) override;
    std::optional<std::string> ChooseFolder(std::string_view title) override;
    std::optional<std::string> ChooseOpenFile(std::string_view title, std::string_view filter) override;
    bool ShowGasDensityDialog(GasDensityForm& dialog) override;
    bool ShowCompositionDialog(CompositionForm& dialog) override;
    void OpenDocument(const std::string& path) override;
    std::optional<std::size_t> ShowComparison(const std::vector<CandidateFigures>& candidates,
                                              const ComparedFlows& required) override {
        compared_.push_back({candidates, required});
        if (comparison_choices_.empty()) return std::nullopt;
        const auto index = comparison_choices_.front();
        comparison_choices_.pop_front();
        return index;
    }
    struct ShownComparison {
        std::vector<CandidateFigures> candidates;
        ComparedFlows required;
    };
    // Every comparison shown, in order.
    const std::vector<ShownComparison>& Compared() const { return compared_; }
    void ReportWritten(const std::string& path) override { written_.push_back(path); }
    void ReportFinished(const std::vector<std::string>& written, const std::vector<std::string>& documents) override {
        finished_.push_back({written, documents});
    }
    struct FinishedReport {
        std::vector<std::string> written, documents;
    };
    const std::vector<FinishedReport>& Finished() const { return finished_; }
    // The report files written, in order.
    const std::vector<std::string>& Written() const { return written_; }

    const std::vector<PromptRecord>& Transcript() const { return transcript_; }
    // The answer to each entry of the transcript, index for index.
    const std::vector<PromptAnswer>& Answers() const { return answers_given_; }
    // Scripted dialog inputs the dialog did not take ("name=value"): an unknown, hidden or disabled
    // control, or a value a radio button cannot be given.
    const std::vector<std::string>& RejectedInputs() const { return rejected_inputs_; }
    void ClearTranscript() {
        transcript_.clear();
        answers_given_.clear();
    }
    // Answers queued but never asked for: a script that does not match the run.
    std::size_t UnusedAnswers() const {
        return answers_.size() + save_files_.size() + folders_.size() + open_files_.size() + density_dialogs_.size() +
               composition_dialogs_.size() + comparison_choices_.size();
    }

private:
    std::deque<Answer> answers_;
    std::deque<std::optional<std::string>> save_files_;
    std::deque<std::optional<std::string>> folders_;
    std::deque<std::optional<std::string>> open_files_;
    // The next queued path of a file or folder dialog (cancel when none), recorded as `kind`.
    std::optional<std::string> NextPath(std::deque<std::optional<std::string>>& queue, PromptRecord::Kind kind,
                                        std::string_view title, std::string_view text);
    std::deque<DialogScript> density_dialogs_;
    std::deque<DialogScript> composition_dialogs_;
    std::deque<std::optional<std::size_t>> comparison_choices_;
    std::vector<ShownComparison> compared_;
    void Record(PromptRecord record, PromptAnswer answer = {}) {
        transcript_.push_back(std::move(record));
        answers_given_.push_back(std::move(answer));
    }

    std::vector<PromptRecord> transcript_;
    std::vector<PromptAnswer> answers_given_;
    std::vector<std::string> rejected_inputs_;
    std::vector<std::string> written_;
    std::vector<FinishedReport> finished_;
};

}  // namespace veltor
