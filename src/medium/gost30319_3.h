#pragma once

// Natural gas by composition after ГОСТ 30319.3: compressibility and density by the AGA8-92DC
// equation of state, adiabatic index and speed of sound from the ideal-gas heat capacities, and the
// dynamic viscosity by a corresponding-states method. Pressure in kPa absolute, temperature in K.

#include <array>
#include <cstdint>

#include "medium/gas_method.h"
#include "medium/medium_types.h"

namespace veltor {

// Newton passes allowed for the reduced density; a point that has not met the residual criterion by
// then is reported as not computable.
inline constexpr int kGost30319_3MaxPasses = 100;

struct Gost30319_3Result {
    MediumState state;      // k_ratio = -1 when the point is not computable
    int newton_passes = 0;  // passes made for the reduced density
    bool converged = false;
};

// The full evaluation at (p, T) with the percentages of `gas_composition` (entries 0..11 in the order
// N2, CO2, H2, methane, ethane, propane, n-butane, i-butane, n-pentane, i-pentane, n-hexane, He) of
// the kind `basis` (0 volume, 1 mass, 2 molar). Fails (k_ratio = -1) for a composition with no molar
// fractions (all zero, or the mass basis, which this method does not take), for a non-positive or
// non-finite p or T, and when the density iteration does not converge within `max_passes`.
Gost30319_3Result Gost30319_3Evaluate(const std::array<float, 24>& gas_composition, float p_kpa, float t_k,
                                      std::uint16_t basis, int max_passes = kGost30319_3MaxPasses);

// The state block at (p, T): composition_sum in %, k_ratio = Z (not divided by its standard value),
// rho kg/m3, k_adiabatic, mu Pa s, sound_speed m/s, k_ratio_copy = 0.
MediumState Gost30319_3State(const std::array<float, 24>& gas_composition, float p_kpa, float t_k,
                             std::uint16_t basis);

// The method of medium code 5 for the property service.
const GasMethod& Gost30319_3Method();

}  // namespace veltor
