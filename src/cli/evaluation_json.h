// The evaluation of a calculation as the program's public result document: the answer in the
// domain's terms, each number in the unit its name says (docs/schema/result.schema.json).
#pragma once

#include <string>
#include <vector>

#include "calc/candidate_figures.h"
#include "calc/error_budget.h"
#include "core/json.h"
#include "selection/evaluate.h"

namespace veltor::cli {

// Raised whenever a field changes meaning or goes away; a new optional field keeps the version.
inline constexpr int kResultSchemaVersion = 1;

// The whole document: the request as computed, its changes, messages and questions, the outcome
// and, when the calculation ran, its figures; `written` are the report files.
Json EvaluationJson(const Evaluation& evaluation, const std::vector<std::string>& written);

// The name of a message box's icon in the documents ("warning", ...).
const char* IconName(MessageIcon icon);

// How a stated error is made up.
Json BudgetJson(const ErrorBudget& budget);
// The fitting devices of a selection side by side.
Json ComparisonJson(const std::vector<CandidateFigures>& figures);

}  // namespace veltor::cli
