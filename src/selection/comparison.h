// The fitting devices of a selection compared: their figures at both pressures and their curves.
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

// A candidate as a calculation of its own, which the user can go on with and save: "Расчет
// погрешности" of the device at the upper required flow, at the upper pressure (of the selection's
// kind) and at the temperature where it measures least there.
CalculationRequest CandidateErrorRequest(const CalculationRequest& selection, const DeviceInfo& candidate,
                                         const CandidateFigures& figures);

// The candidate with the largest margin (the first of equals); -1 for no candidate.
int BestCandidate(const std::vector<CandidateFigures>& figures);

}  // namespace veltor
