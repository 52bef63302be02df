// Natural gas by composition after ГОСТ 30319.3.
#pragma once

// Natural gas by composition after ГОСТ 30319.3: compressibility and density by the AGA8-92DC
// equation of state, adiabatic index and speed of sound from the ideal-gas heat capacities, and the
// dynamic viscosity by a corresponding-states method. Pressure in kPa absolute, temperature in K.

#include <array>
#include <cstdint>

#include "medium/aga8_92dc_data.h"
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

// What the method derives from the composition alone, built once per gas and read by every state
// of it: the molar fractions, the mixture size and energy parameters with the composition sums of
// the equation's coefficients, and the pseudo-critical constants of the viscosity.
struct Gost30319_3Gas {
    float composition_sum = 0.0f;  // %, of the rounded entered fractions
    bool usable = false;           // the composition has molar fractions
    std::array<double, aga8::kComponents> x{};    // molar fractions, in the method's internal order
    std::array<int, aga8::kComponents> present{}; // components with a non-zero fraction, ascending
    int count = 0;
    double m_mix = 0.0;            // kg/kmol
    double k3 = 0.0;               // K^3, (m3/kmol)
    double g = 0.0, q2 = 0.0, f = 0.0;     // orientation, quadrupole squared, high-temperature
    std::array<double, aga8::kVirialTerms> virial_ab{};  // an times the composition sum B*n of terms 1..18
    std::array<double, aga8::kTerms> density_au{};       // an U^un of terms 13..58 (0 for the others)
    // Viscosity: the prefactor of the residual part, the pseudo-critical density (kmol/m3) and
    // temperature (K), and the six shape factors.
    double residual_factor = 0.0, rho_c = 0.0, tc = 0.0;
    std::array<double, 6> shape{};
};

// The set-up of the gas `gas_composition` of the kind `basis` (see Gost30319_3Evaluate).
Gost30319_3Gas Gost30319_3Prepare(const std::array<float, 24>& gas_composition, std::uint16_t basis);

// The full evaluation at (p, T) of a gas set up by Gost30319_3Prepare; the same state, to the last
// digit, as the evaluation from the composition.
Gost30319_3Result Gost30319_3Evaluate(const Gost30319_3Gas& gas, float p_kpa, float t_k,
                                      int max_passes = kGost30319_3MaxPasses);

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
