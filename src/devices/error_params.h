#pragma once

#include "core/device_info.h"

namespace veltor {

// What the error figures read from the main window besides the record.
struct ErrorReadings {
    int beam_item = -1;              // beam-count list: 0 "1", 1 "2", 2 "4", -1 nothing selected
    bool vx7_fine_class = false;     // ВХ7 error class "± 0,6%" (РУ) or "± 0,7%" (СУ) selected
    int modification_item = 0;       // modification list (ВХ7-Сонар takes its execution from there)
    bool standard_conditions = true; // "стандартные условия" selected
    float t_ambient_from = 20.0f;    // ambient temperature range, °C
    float t_ambient_to = 20.0f;
};

// Writes err_base and err_at_min of the record for its family, execution, beams, accuracy group
// and conditions; for ВЕЛТОР-Сонар also flow_unit. (The admissible pressures are the calculation's
// DeviceLimits.)
void SetErrorParams(const ErrorReadings& window, DeviceInfo& rec);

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
AdditionalErrors AdditionalErrorParts(const ErrorReadings& window, const DeviceInfo& rec);

float CombineErrors(const ErrorReadings& window, Combine mode, bool with_addition, float delta, const DeviceInfo& rec);

}  // namespace veltor
