#pragma once

#include "calc/request.h"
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

}  // namespace veltor::test
