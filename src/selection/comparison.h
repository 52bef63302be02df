#pragma once

#include <array>
#include <string>
#include <vector>

#include "calc/candidate_figures.h"
#include "calc/request.h"
#include "core/device_info.h"
#include "medium/calc_context.h"

namespace veltor {

// The figures of each candidate of a selection, in the order of the list. The models said what
// they had to say when the candidates were tried; these runs are silent.
std::vector<CandidateFigures> CompareCandidates(const CalculationRequest& selection,
                                                const std::vector<DeviceInfo>& candidates, CalcContext& context);

// The candidate with the largest margin (the first of equals); -1 for no candidate.
int BestCandidate(const std::vector<CandidateFigures>& figures);

}  // namespace veltor
