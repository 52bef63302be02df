// Device selection: every candidate size tried against the required flows.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calc/calc_run.h"
#include "calc/error_characteristic.h"
#include "calc/request.h"
#include "calc/result.h"
#include "core/device_info.h"

namespace veltor {

// Device selection ("Подобрать прибор"): every size and variant of ВЕЛТОР-Сонар (the execution of
// the request's modification) and, with the first execution, of ВЕЛТОР-ВХ7 is swept over the
// pressure and temperature range; those whose flow range at the required error covers the flows
// required at the lowest and at the highest pressure are the candidates. Each candidate is a
// request of its own: its size, accuracy group, beams, error class and range variant come from the
// candidate, never from an earlier one.

// The request of one candidate of the selection request: family, execution (ВЕЛТОР-ВХ7: 0 "ППС",
// 1 "ДДП"), DN row, accuracy group (ВЕЛТОР-ВХ7: the error class) and, for ВЕЛТОР-Сонар
// "Полнопроходная" DN50, the measuring range (0 G25, 1 100, 2 270 м3/ч).
CalculationRequest CandidateRequest(const CalculationRequest& selection, int device_type, int dn, int group,
                                    int variant);

// The record of one candidate, built from its request (the gas data included).
void BuildSelectionRecord(CalcRun& run);

// Builds and sweeps one candidate; its record when it fits, nothing when it does not or when its
// family does not measure the medium.
std::optional<DeviceInfo> TryCandidate(const CalculationRequest& candidate, CalcContext& ctx, MessageSink& messages);

// The flows the candidate measures at the required error, from the standard-condition rows of its
// sweep (Qδ and Qнаиб): at the lower pressure over both temperatures, then at the upper pressure.
// Nothing when one of them is not defined.
std::optional<BoundFlowValues> CandidateBoundFlows(const DeviceInfo& rec);

// The whole run: the candidates, those that differ only in the accuracy group merged into one, and
// their list. An empty list means that no device fits.
CalculationResult SelectDevices(const CalculationRequest& request, CalcContext& context, MessageSink& messages);

// A device that fits in both accuracy groups is kept once, without its group (the first of the two,
// its group set to kBothAccuracyGroups).
void MergeAccuracyGroups(std::vector<DeviceInfo>& list);
// The list of the fitting devices as the window shows it.
RichText CandidateList(const std::vector<DeviceInfo>& list);

// The line of one candidate in the list; empty for the families selection does not try.
std::string CandidateText(const DeviceInfo& rec);

}  // namespace veltor
