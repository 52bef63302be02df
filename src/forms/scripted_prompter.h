#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "forms/prompter.h"

namespace veltor {

// One entry of the transcript: what was shown, in order. Texts are kept byte for byte ("\r", "\n").
struct PromptRecord {
    enum class Kind { kMessage, kAsk, kSaveFile };
    Kind kind = Kind::kMessage;
    std::string caption;
    std::string text;   // for the save dialog: its filter
    Icon icon = Icon::kNone;
    friend bool operator==(const PromptRecord&, const PromptRecord&) = default;
};

// A prompter that answers from queues and writes a transcript. A question or save dialog with no
// queued answer gets the cautious answer (Cancel / No / no file), and is still recorded.
class ScriptedPrompter final : public Prompter {
public:
    void QueueAnswer(Answer answer) { answers_.push_back(answer); }
    void QueueSaveFile(std::optional<std::string> file) { save_files_.push_back(std::move(file)); }

    void Message(std::string_view caption, std::string_view text, Icon icon) override;
    Answer Ask(std::string_view caption, std::string_view text, Buttons buttons) override;
    std::optional<std::string> ChooseSaveFile(std::string_view title, std::string_view filter) override;

    const std::vector<PromptRecord>& Transcript() const { return transcript_; }
    void ClearTranscript() { transcript_.clear(); }
    // Answers queued but never asked for: a script that does not match the run.
    std::size_t UnusedAnswers() const { return answers_.size() + save_files_.size(); }

private:
    std::deque<Answer> answers_;
    std::deque<std::optional<std::string>> save_files_;
    std::vector<PromptRecord> transcript_;
};

}  // namespace veltor
