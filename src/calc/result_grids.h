// The corner tables of the range calculations, filled from the record's sweeps.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "calc/calc_run.h"
#include "core/device_info.h"

namespace veltor {

// The result grids of the range calculations. Columns 2..5 are the corners of the pressure and
// temperature range: (t_from, p_from), (t_from, p_to), (t_to, p_from), (t_to, p_to), that is the
// sweep points 0, 1, 3, 4. A negative sweep value prints "X"; a wet-steam mark appends "*".
// With full = false only the fixed texts are drawn (the empty table of a calculation type).

// The three tables with their fixed texts only, in the result's flow unit.
void FillEmptyTables(CalculationResult& out);

// ZTableQ: Qнаиб, Qпер and Qδ with their errors; then the boundary flows in the results.
void FillErrorTable(CalcRun& run, bool full, const DeviceInfo& rec);
// ZTableQ, the flows converted to working conditions with SweepK (the record is at standard
// conditions); Qнаиб with one decimal.
void FillExternalInputsTable(CalcRun& run, const DeviceInfo& rec);
// ZTableQ2: Qнаиб and Qδ with their errors.
void FillRangeTable(CalcRun& run, bool full, const DeviceInfo& rec);
// ZTableQ3: Qпор and its error.
void FillThresholdTable(CalcRun& run, bool full, const DeviceInfo& rec);

// The four corner values (and their marks) of sweep row base at standard conditions, of row
// base + 2 at working conditions.
std::array<float, 4> CornerValues(const DeviceInfo& rec, int base);
std::array<std::uint8_t, 4> CornerFlags(const DeviceInfo& rec, int base);
// The temperature and the pressure of corner 0..3: (t_from, p_from), (t_from, p_to), (t_to, p_from),
// (t_to, p_to).
float CornerTemperature(const DeviceInfo& rec, int corner);
float CornerPressure(const DeviceInfo& rec, int corner);
// A corner's flow of sweep row flow_base as the tables print it, marked "*" for wet steam; `working`
// converts it to working conditions with the sweep's K (Qнаиб then with one decimal).
std::string CornerFlowText(const DeviceInfo& rec, const std::array<float, 5>& sweep_k, int flow_base, int corner,
                           bool working);

// The flow range that holds over the whole temperature range at the lower and the upper pressure,
// as text in RichEdit_Results (replacing its content).
void ShowBoundaryFlows(CalcRun& run, const DeviceInfo& rec);
// The same from the standard-condition rows converted to working conditions with SweepK.
void ShowBoundaryFlowsWorking(CalcRun& run, const DeviceInfo& rec);

// The flow velocity in the pipe for the two printed flows (m3/h), when "Показать скорость потока"
// is ticked and the diameter is known.
void CalcFlowSpeed(CalcRun& run, const std::string& q1_text, const std::string& q2_text);

// A flow q at standard conditions converted to working conditions at t (°C), p (MPa absolute)
// with the compressibility ratio k = Z/Zst.
float StandardToWorking(float k, float t_c, float p_mpa, float q);

// A flow of the standard-condition sweep as the external flow program takes it: the volume flow at
// working conditions at t (°C), p (MPa absolute) with k = Z/Zst there. A volume flow (м3/ч) is
// converted by StandardToWorking; a mass flow of steam (кг/ч, the record's flow unit) has no
// working-condition form of its own and becomes the working volume flow M / ρ. An undefined flow
// (negative) stays as it is.
float ExternalInputsFlow(const DeviceInfo& rec, float k, float t_c, float p_mpa, float q);
// The unit of those flows.
inline constexpr const char* kExternalInputsFlowUnit = kFlowUnitVolume;

}  // namespace veltor
