// Gas mixtures by composition after ГСССД МР 135-07 and МР 118-05.
#pragma once

// Gas mixtures by composition after ГСССД МР 135-07 (16 components, water vapour as the polar
// component) and ГСССД МР 118-05 (18 components, ammonia as the polar component, with carbon monoxide
// and helium): compressibility and density by the virial equation of state truncated after the third
// coefficient, the coefficients from the Lennard-Jones potential; the isentropic exponent from the
// ideal-gas heat capacities; the dynamic viscosity by the first Chapman-Enskog approximation with an
// initial-density correction. Pressure in kPa absolute, temperature in K.
//
// Composition entries (percent) in `gas_composition`: 0 N2, 1 CO2, 2 H2, 3 methane, 4 ethane,
// 5 propane, 6 n-butane, 7 i-butane, 8 n-pentane, 9 i-pentane, 10 n-hexane, 11 Ar, 12 ethylene,
// 13 the polar component (water vapour / ammonia), 14 O2, 15 H2S, 16 CO, 17 He; МР 135-07 ignores 16
// and 17. `basis`: 0 volume, 1 mass, 2 molar.

#include <array>
#include <cstdint>

#include "medium/gas_method.h"
#include "medium/medium_types.h"

namespace veltor {

// The state at (p, T): composition_sum in %, k_ratio = Z (not divided by its standard value),
// rho kg/m3, k_adiabatic, mu Pa s; sound_speed and k_ratio_copy stay 0. A point that cannot be
// computed has k_ratio = -1 and rho, k_adiabatic and mu 0: a composition without molar fractions (all
// zero, or the mass basis, which these methods do not take), a non-positive or non-finite p or T, or
// no positive volume root.
MediumState Mr135State(const std::array<float, 24>& gas_composition, float p_kpa, float t_k, std::uint16_t basis);
MediumState Mr118State(const std::array<float, 24>& gas_composition, float p_kpa, float t_k, std::uint16_t basis);

// The methods of medium codes 6 and 7 for the property service.
const GasMethod& Mr135Method();
const GasMethod& Mr118Method();

}  // namespace veltor
