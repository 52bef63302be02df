// Natural gas by density, nitrogen and carbon dioxide after ГОСТ 30319.2.
#pragma once

// Natural gas described by its density at standard conditions (293.15 K, 0.101325 MPa) and its
// nitrogen and carbon dioxide content: the compressibility methods NX19 mod. and GERG-91 mod. of
// ГОСТ 30319.2-2015 with the accompanying formulas for viscosity, adiabatic index and speed of sound.
//
// Units inside these methods: pressure MPa absolute, temperature K, density kg/m3, N2 and CO2 mol %.
// Inputs and results are single precision; everything between them is carried in double, with one
// deliberate single-precision rounding (A1 of GERG-91 mod.). None of the functions reports errors:
// outside the range of the standard they return whatever the formulas give, possibly not a number;
// the property service repairs or rejects such values.

#include "medium/gas_method.h"
#include "medium/medium_types.h"

namespace veltor {

// NX19 mod.: the compressibility value z. Only the ratio z / z(0.101325 MPa, 293.15 K) is meaningful.
float Nx19Z(float p_mpa, float t_k, float rho_st, float co2_pct, float n2_pct);

// Dynamic viscosity of natural gas, µPa s.
float GasViscosity30319(float p_mpa, float t_k, float rho_st, float co2_pct, float n2_pct);

// GERG-91 mod.: the compressibility factor Z.
float Gerg91Z(float p_mpa, float t_k, float rho_st, float co2_pct, float n2_pct);

// GERG-91 mod. at one point: k_ratio = Z / Zc (Zc the compressibility at standard conditions by the
// method's own estimate), rho, k_adiabatic, mu (Pa s) and sound_speed; composition_sum and
// k_ratio_copy stay 0.
MediumState Gerg91State(float p_mpa, float t_k, float rho_st, float co2_pct, float n2_pct);

// The values a user asks for at one point (p in kPa absolute), taken from the medium inputs
// (gas_density_st, gas_composition[0] = N2 %, gas_composition[1] = CO2 %).
float Nx19ZAt(const MediumInputs& inputs, float p_kpa, float t_k);
MediumState Gerg91StateAt(const MediumInputs& inputs, float p_kpa, float t_k);

// The two methods as the property service sees them (medium codes 1 and 2).
class Nx19Method final : public GasMethod {
public:
    GasSetup Setup(MediumInputs& inputs, MediumRecord& record) const override;
    GasNode Node(const MediumInputs& inputs, const GasSetup& setup, float p_kpa, float t_k) const override;
};

class Gerg91Method final : public GasMethod {
public:
    GasSetup Setup(MediumInputs& inputs, MediumRecord& record) const override;
    GasNode Node(const MediumInputs& inputs, const GasSetup& setup, float p_kpa, float t_k) const override;
    std::optional<MediumState> StateAt(const MediumInputs& inputs, float p_kpa, float t_k) const override;
};

}  // namespace veltor
