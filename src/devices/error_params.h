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
// and conditions; for ВЕЛТОР-Сонар also flow_unit and p_min_allowed.
void SetErrorParams(const ErrorReadings& window, DeviceInfo& rec);

// Additional errors of a measurement at standard conditions. Mode 1 adds them to a basic error
// delta; mode 0 takes them out of a total error delta (a result <= 0 means nothing remains).
// The fixed 0.1 % addition applies when x1 > x2. -1 at working conditions and for other modes.
float CombineErrors(const ErrorReadings& window, int mode, float x1, float x2, float delta, const DeviceInfo& rec);

}  // namespace veltor
