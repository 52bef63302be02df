// Absolute and gauge pressures: what the plant reads and what the models take.
#pragma once

#include <string>

#include "calc/request.h"

namespace veltor {

// Pressure as the plant reads it: plant gauges mostly show gauge pressure, the models take absolute
// pressure. p_abs = p_gauge + p_atm, here and nowhere else.

// The absolute pressure of a pressure of the request (its p_mpa or p_to_mpa), MPa.
float AbsolutePressure(const CalculationRequest& req, float typed_mpa);
inline float AbsolutePressure(const CalculationRequest& req) { return AbsolutePressure(req, req.p_mpa); }
inline float AbsolutePressureTo(const CalculationRequest& req) { return AbsolutePressure(req, req.p_to_mpa); }

// "Избыточное давление 0,4 МПа (абсолютное 0,501325 МПа)"; empty for an absolute pressure.
std::string GaugePressureStatement(const CalculationRequest& req, float typed_mpa);
// How a message echoes a typed pressure: "давление P= 0,4 МПа" for an absolute one,
// "избыточное давление P= 0,4 МПа (абсолютное 0,501325 МПа)" for a gauge one.
std::string TypedPressureText(const CalculationRequest& req, float typed_mpa);

}  // namespace veltor
