#pragma once

// What the scenario tests read off a session: its transcript by kind, a control by name, and a run
// that keeps the warnings a user saw.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "cli/scenario.h"

namespace veltor::test {

// The files the session opened for the user, in order.
inline std::vector<std::string> Opened(const cli::ScenarioSession& session) {
    std::vector<std::string> opened;
    for (const auto& e : session.prompter.Transcript())
        if (e.kind == "open") opened.push_back(e.text);
    return opened;
}

// The texts of the message boxes with this caption, in order.
inline std::vector<std::string> Messages(const cli::ScenarioSession& session, std::string_view caption) {
    std::vector<std::string> texts;
    for (const auto& e : session.prompter.Transcript())
        if (e.kind == "message" && e.caption == caption) texts.push_back(e.text);
    return texts;
}

inline const Edit* EditNamed(MainForm& form, std::string_view name) {
    const Edit* found = nullptr;
    form.ForEachControl([&](std::string_view n, const auto& c) {
        if constexpr (std::is_same_v<std::decay_t<decltype(c)>, Edit>)
            if (n == name) found = &c;
    });
    return found;
}

struct UserRun {
    cli::ScenarioSession session;
    std::vector<cli::TranscriptEntry> warnings;   // every message box but information boxes of the cascade
};

inline void RunScenarioText(UserRun& run, const std::string& scenario) {
    std::string error;
    ASSERT_TRUE(run.session.ExecuteAll(scenario, error)) << error;
    for (const auto& e : run.session.prompter.Transcript())
        if (e.kind == "message" && e.icon != Icon::kInformation) run.warnings.push_back(e);
}

}  // namespace veltor::test
