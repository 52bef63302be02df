// Associated petroleum gas by composition after the ГСССД method.
#pragma once

// Associated petroleum gas by the ГСССД method: an extended corresponding-states model. The mixture
// is reduced by pseudo-critical parameters and mapped through six composition-dependent shape
// coefficients onto the reference equation of state for methane of Setzmann and Wagner (1991).
// The viscosity is the dilute-gas mixture viscosity of kinetic theory (Lennard-Jones collision
// integrals, first Chapman-Enskog approximation) with second and third viscosity virial terms.
//
// Units: pressure MPa absolute, temperature K, density kg/m3, viscosity µPa s. The twelve groups
// are those of the composition preparation (petroleum_gas.h).

#include <array>
#include <string_view>

#include "medium/gas_method.h"
#include "medium/petroleum_gas.h"

namespace veltor {

// The message of a density iteration that ran into a negative or undefined density.
inline constexpr std::string_view kGsssdCalculationError = "Ошибка при вычислениях!";

// What the set-up keeps for the state and viscosity calls.
struct GsssdPetroleumMixture {
    std::array<double, kPetroleumGroups> x{};  // molar fractions
    float m_g_mol = 0.0f;   // mixture molar mass, kept in single precision
    double r_j_kg_k = 0.0;  // 8314.441 / M
    double w = 0.0;         // acentric factor
    double z_pc = 0.0;      // pseudo-critical compressibility 0.291 - 0.08 w
    double v_pc = 0.0;      // pseudo-critical volume, m3/kmol
    double t_pc = 0.0;      // K
    double rho_pc = 0.0;    // kg/m3
    double p_pc = 0.0;      // MPa
    std::array<double, 6> r{};  // shape coefficients r_0 .. r_5
    // The viscosity terms of the composition: the groups present, and the second and third viscosity
    // virial coefficients as series in T^(-1/2), sum over h of coefficient_h times the composition
    // sum over the pairs (triples) of x x sigma^3 eps^(h/2) (x x x sigma^6 eps^(h/2)).
    std::array<int, kPetroleumGroups> present{};
    int count = 0;
    std::array<double, 11> b_sums{}, c_sums{};
};

GsssdPetroleumMixture GsssdPetroleumSetup(const PetroleumComposition& composition);

struct GsssdPetroleumSolution {
    double z = 0.0;
    double rho = 0.0;     // kg/m3 of the state found
    int corrections = 0;  // Newton corrections applied
    // The iteration met a negative or undefined reduced density: no state, z = 0. The method then
    // raises kGsssdCalculationError, which ends the calculation.
    bool failed = false;
};

// What a state at T takes of T alone: the temperature factors of the shape mapping, the dilute-gas
// viscosity and the viscosity virial coefficients. Shared by the states of one temperature.
struct GsssdPetroleumTemperature {
    double t_k = 0.0;
    double tr = 0.0;                     // T / Tpc
    double tr_r2 = 0.0, tr_r5 = 0.0;     // Tr^r2, Tr^r5
    double eta0 = 0.0;                   // dilute-gas viscosity, µPa s
    double b_mix = 0.0, c_mix = 0.0;     // viscosity virial coefficients, Å^3 and Å^6
};

GsssdPetroleumTemperature GsssdPetroleumAt(const GsssdPetroleumMixture& mixture, double t_k);

// Compressibility factor and density at (p MPa, T K) by Newton's method on the reduced equation
// pr Zpc / Tr = delta (1 + Rz(delta)). Not converging within 100 corrections is not a failure: the
// value reached is taken.
GsssdPetroleumSolution GsssdPetroleumZ(const GsssdPetroleumMixture& mixture, double p_mpa, double t_k);
GsssdPetroleumSolution GsssdPetroleumZ(const GsssdPetroleumMixture& mixture, const GsssdPetroleumTemperature& at,
                                       double p_mpa);

// Dynamic viscosity at T and the density of a GsssdPetroleumZ solution, µPa s.
double GsssdPetroleumViscosity(const GsssdPetroleumMixture& mixture, double t_k, double rho_kg_m3);
double GsssdPetroleumViscosity(const GsssdPetroleumMixture& mixture, const GsssdPetroleumTemperature& at,
                               double rho_kg_m3);

// The method of medium code 4 for the property service (tabulated only).
const GasMethod& PetroleumGsssdMethod();

}  // namespace veltor
