// The sweeps of the device model over the corners and the middle of a pressure and temperature range.
#pragma once

#include "calc/calc_run.h"
#include "core/device_info.h"
#include "devices/error_params.h"

namespace veltor {

// The pressure and temperature sweeps: the device model at the five corner and middle points of the
// range of the record (points 0..4: p_from/t_from, p_to/t_from, p_mid/t_mid, p_from/t_to, p_to/t_to),
// at working and at standard conditions, into the 12 rows of Device.sweep. Entry 0 of a row is the
// minimum over the points, entry 1 the maximum, entries 2..6 the points; -1 is a quantity not defined
// at that point (also every quantity of a point whose model run failed).
//
// Rows (СУ / РУ): 0/2 Qнаиб, 1/3 its error, 4/6 the second flow, 5/7 its error, 8/10 Qδ (the lower
// flow at which the required error is met), 9/11 its error.

// The second flow is the transition flow Qпер; K = Z/Zst of each point goes into SweepK.
void SweepErrors(CalcRun& run);
// The second flow is the threshold flow Qпор.
void SweepRanges(CalcRun& run);

// SweepErrors, then the uncertainty table ZTableQ.
void ShowErrorTable(CalcRun& run);
// SweepRanges, then the flow-range table ZTableQ2 and, for the acoustic families, the threshold
// table ZTableQ3 (hidden with its title and note for ВЕЛТОР-ВХ7 and ВЕЛТОР-Т20).
void ShowRangeTables(CalcRun& run);

}  // namespace veltor
