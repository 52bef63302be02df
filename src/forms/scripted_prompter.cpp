#include "forms/scripted_prompter.h"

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

}  // namespace veltor
