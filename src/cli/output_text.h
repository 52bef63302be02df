// The pieces of the printed output of run and calc: grids, charts, transcripts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/candidate_figures.h"
#include "calc/error_budget.h"
#include "calc/result.h"
#include "calc/views.h"
#include "core/device_info.h"
#include "core/json.h"
#include "core/model_flows.h"
#include "core/text.h"

namespace veltor::cli {

// "\r" and "\n" as the texts' line breaks, every other control character as \xHH.
std::string Escaped(std::string_view text);

// The pieces of the printed results of `run` and `calc`.
void WriteGridText(std::string& out, std::string_view name, const Grid& grid);
// A curve has about a thousand points: the text lists the first, the labelled and the last ones
// (the JSON output has them all).
void WriteChartText(std::string& out, std::string_view name, const std::vector<ChartPoint>& points);
void WriteFlows(JsonWriter& j, const ModelFlows& flows);
void WriteDevice(JsonWriter& j, const DeviceInfo& d);
void WriteStrings(JsonWriter& j, std::string_view key, const std::vector<std::string>& items);
// How the stated uncertainty is made up: the figures, the components and the rows as printed.
void WriteBudget(JsonWriter& j, const ErrorBudget& budget);
// The result's budget ("budget") and those of its range tables at each point ("corner_budgets"),
// where it has them.
void WriteBudgets(JsonWriter& j, const CalculationResult& result);
// The fitting devices of a selection side by side.
void WriteComparison(JsonWriter& j, const std::vector<CandidateFigures>& figures);
void WriteChartSeries(JsonWriter& j, std::string_view key, const std::vector<ChartPoint>& points);

// One box the user saw, with what was answered.
struct TranscriptLine {
    std::string kind;   // "message", "question", "savefile", "folder", "openfile", "dialog", "open"
    std::string caption;
    std::string icon;   // "none", "information", "warning", "error", "question"
    std::string text;
    std::string answer;  // "yes", "no", "ok", "cancel", a file; "(not scripted)" appended when nothing was queued
};
// The transcript as the text output prints it, one line a box.
void WriteTranscriptText(std::string& out, const std::vector<TranscriptLine>& transcript);
void WriteTranscriptJson(JsonWriter& j, const std::vector<TranscriptLine>& transcript);

}  // namespace veltor::cli
