// The error figures of each family and how the additional errors combine with them.
#pragma once

#include "core/device_info.h"

namespace veltor {

// What the error figures take of a calculation besides its record.
struct ErrorOptions {
    int beams = 0;                   // the beam count, 1, 2 or 4; 0 where none is given
    bool fine_class = false;         // ВЕЛТОР-ВХ7's finer class: ± 0,7 % at standard, ± 0,6 % at working conditions
    int modification = 0;            // the execution (ВЕЛТОР-ВХ7-Сонар takes its figures from it)
    bool standard_conditions = true; // the flows are stated at standard conditions
    float t_ambient_from = 20.0f;    // ambient temperature range, °C
    float t_ambient_to = 20.0f;
};

// Writes err_base and err_at_min of the record for its family, execution, beams, accuracy group
// and conditions; for ВЕЛТОР-Сонар also flow_unit. (The admissible pressures are the calculation's
// DeviceLimits.)
void SetErrorParams(const ErrorOptions& window, DeviceInfo& rec);

// Additional errors of a measurement at standard conditions: added to a basic error delta, or taken
// out of a total error delta (a result <= 0 means nothing remains). The fixed 0.1 % addition counts
// when `with_addition` (below the transition flow, and always when a total is taken apart). -1 at
// working conditions, which have no additional errors.
enum class Combine { kTakeOut, kAdd };

// The components of the additional errors for a device and an ambient temperature range, in %: the
// fixed component, the size component δd (ВЕЛТОР-Сонар), the ambient-temperature components A and B
// (each at the end of the range farther from 20 °C) and the addition counted below the
// transition flow.
struct AdditionalErrors {
    double fixed = 0.14;
    double size = 0.0;
    double ambient_a = 0.0;
    double ambient_b = 0.0;
    double addition = 0.1;
    friend bool operator==(const AdditionalErrors&, const AdditionalErrors&) = default;
};
AdditionalErrors AdditionalErrorParts(const ErrorOptions& window, const DeviceInfo& rec);

float CombineErrors(const ErrorOptions& window, Combine mode, bool with_addition, float delta, const DeviceInfo& rec);

}  // namespace veltor
