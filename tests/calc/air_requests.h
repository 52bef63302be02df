#pragma once

#include "calc/lists.h"
#include "calc/request.h"
#include "core/device_info.h"
#include "medium/medium_types.h"

namespace veltor::test {

// "Расчет погрешности" on air at 20 °C and standard conditions: the error of a device at flow q.
inline CalculationRequest ErrorAtFlowOnAir(int family, int modification, int dn_mm, float p_mpa, float q) {
    CalculationRequest r;
    r.type = ErrorAtFlowCalc;
    r.device_type = family;
    r.modification = modification;
    r.medium = kMediumAir;
    r.dn_mm = dn_mm;
    r.p_mpa = p_mpa;
    r.t_c = 20.0f;
    r.setting = q;
    return r;
}

// "Подобрать прибор" for air at standard conditions, 0.3 ... 0.6 MPa absolute, 10 ... 30 °C, 1.2 %;
// 100 ... 1000 m3/h at the lower pressure and 150 ... 2000 m3/h at the upper one; ВЕЛТОР-Сонар
// "Полнопроходная" and ВЕЛТОР-ВХ7, measurement kind 0.
inline CalculationRequest AirSelection() {
    CalculationRequest r;
    r.type = SelectDevice;
    r.modification = kSonarFullBore;
    r.medium = SelectionMediumKey(3);   // "воздух"
    r.standard_conditions = true;
    r.p_mpa = 0.3f;
    r.p_to_mpa = 0.6f;
    r.t_c = 10.0f;
    r.t_to_c = 30.0f;
    r.setting = 1.2f;
    r.measurement_kind = MeasurementKind::kPetroleumGasProduction;
    r.bound_flows = {100.0, 1000.0, 150.0, 2000.0};
    return r;
}

}  // namespace veltor::test
