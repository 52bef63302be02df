// The saturation lines of the built-in substances.
#pragma once

#include <optional>
#include <string>

#include "medium/medium_types.h"

namespace veltor {

// The saturation lines of the built-in substances whose tables reach the two-phase boundary:
// carbon dioxide, ethane, ammonia, acetylene, ethylene and water (steam and liquid water share one).

// Saturation pressure, kPa, at T (K): interpolated in ln p against 1/T between the points of the
// line, and continued the same way beyond them up to the critical temperature. None for a
// substance that stays a gas within the reach of its table, and above the critical temperature.
std::optional<double> SaturationPressure(MediumCode code, double t_k);

// Saturation (boiling) temperature, K, at p (kPa): the inverse of the same line. None where the
// substance has no line or p is at or above its critical pressure.
std::optional<double> SaturationTemperature(MediumCode code, double p_kpa);

// Why a point of a built-in substance lies outside the phase its table describes, as the user is
// told: a gas at or above its saturation pressure condenses, liquid water at or below it boils.
// The pressure (MPa, up to 6 decimals) and the temperature (°C, up to 2 decimals) of the point are
// written with the process's decimal separator. None when the point is in the table's phase; steam below its
// saturation pressure is wet steam, which is computed and marked, so none for it either.
std::optional<std::string> WrongPhaseText(MediumCode code, float p_mpa, float t_c);

}  // namespace veltor
