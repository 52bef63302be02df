// "Сравнить приборы": the fitting devices in a sortable table with their curves overlaid.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "calc/candidate_figures.h"

class QWidget;

namespace veltor {

// The fitting devices of a selection side by side: a table sortable by any column, in which the user
// ticks up to kMaxCharted devices whose error curves the chart below overlays on the required flow
// ranges. A double click on a device (or "Открыть расчет") closes the dialog with its index, for the
// window to open it as a calculation of its own; nullopt when the dialog is just closed.
inline constexpr int kMaxCharted = 5;
std::optional<std::size_t> RunComparisonDialog(QWidget* parent, const std::vector<CandidateFigures>& candidates,
                                               const ComparedFlows& required);

}  // namespace veltor
