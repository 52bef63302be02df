// The error characteristic of a flow meter: its error at a flow and the flows of an error.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "calc/calc_run.h"
#include "core/device_info.h"
#include "devices/error_params.h"

namespace veltor {

// The error characteristic of a flow meter: the relative expanded uncertainty of the flow
// measurement against flow, between the threshold (or minimum) and the maximum flow of ranges[0]
// of the record, each flow first rounded to the record's significant digits. Errors in %, flows in
// the record's flow unit.

// The flows of ranges[0] of the record rounded to its significant digits.
struct CharacteristicFlows {
    double q_por = 0.0, q_naim = 0.0, q_per = 0.0, q_naib = 0.0;
};
CharacteristicFlows RoundedFlows(const DeviceInfo& rec);

// The relative error at flow q; -1 when the error is not defined (ВЕЛТОР-Т20 at standard
// conditions). keep_low_flow stops ВЕЛТОР-ВХ7 "Полнопроходной - ДДП" from raising a flow below
// Qнаим to Qнаим.
float ErrorAtFlow(const ErrorOptions& window, const DeviceInfo& rec, float q, bool keep_low_flow = false);
// The same with the rounded flows of the record already at hand (a sweep over many flows).
float ErrorAtFlow(const ErrorOptions& window, const DeviceInfo& rec, const CharacteristicFlows& flows, float q,
                  bool keep_low_flow = false);

// The coefficient of the acoustic curve of ВЕЛТОР-ВХ7-Сонар for its pair of error figures.
double VortexSonarCoefficient(const DeviceInfo& rec);

// Puts the error kept in Device.err_required into the results, with the additional errors when
// they are asked for.
float ShowErrorText(CalcRun& run);

// The lower flow of the range in which the error does not exceed delta, or -1 when there is none.
// The first form only computes; the second also writes the answer into the results and shows the
// warnings and refusals.
float FlowsAtError(const ErrorOptions& window, const DeviceInfo& rec, float delta);
float FlowsAtError(CalcRun& run, const DeviceInfo& rec, float delta);

// The bound flows of device selection: from and to at the lower pressure, from and to at the upper.
using BoundFlowValues = std::array<float, 4>;

// The limit of the measurement uncertainty in % set by the Government decree for the measurement
// kind (0..2), from the four bound flows; 0 when no kind is chosen.
float RegulatoryLimit(std::optional<MeasurementKind> kind, const BoundFlowValues& flows);

// Whether a candidate with these flows at the lower pressure (from, to) and at the upper pressure
// (from, to) covers the required flows of the request, with the tolerance when it is allowed.
bool CoversRequiredFlows(const CalculationRequest& req, int sig_digits, float low_from, float low_to, float high_from,
                         float high_to);

// Text of a flow as the results print it: rounded to the record's significant digits, "*" when
// flagged wet, a blank and the flow unit.
std::string FlowText(const DeviceInfo& rec, double q, bool wet = false);
// The flows a required error holds over, as the results state them after "Данная погрешность
// соответствует расходу".
std::string FlowRangeText(const FlowRange& range, const DeviceInfo& rec);

}  // namespace veltor
