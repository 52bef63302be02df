/*
 * Computes the compressibility and viscosity of natural gas from its density at standard
 * conditions and its nitrogen and carbon dioxide percentages; for GERG-91 mod. it also computes a
 * full state. Both method classes fill the same record in Setup and keep only Z at standard
 * conditions. Node converts kPa to MPa, divides the point's Z by that z_st to give K and returns
 * the viscosity in Pa s. The pseudo-critical pair feeds both NX19 and the viscosity, while GERG-91
 * solves a virial cubic using its own estimate of the standard Z.
 */
#include "medium/gost30319_2.h"

#include <cmath>

namespace veltor {

namespace {

// Standard conditions in the units of the methods.
constexpr float kStandardPressureMpa = 0.101325f;

struct Fractions {
    double xa;  // nitrogen, mole fraction
    double xy;  // carbon dioxide, mole fraction
};

// The arguments come CO2 first but the result is nitrogen first, matching the fields; percentages
// become fractions, e.g. CO2 1.5 % and N2 2 % give xa = 0.02 and xy = 0.015.
Fractions FractionsOf(float co2_pct, float n2_pct) {
    return {static_cast<double>(n2_pct) / 100.0, static_cast<double>(co2_pct) / 100.0};
}

// Pseudo-critical pressure (MPa) and temperature (K) of the gas.
double PseudoCriticalPressure(double rho_st, const Fractions& x) {
    return 2.9585 * (1.608 - 0.05994 * rho_st + x.xy - 0.392 * x.xa);
}

double PseudoCriticalTemperature(double rho_st, const Fractions& x) {
    return 88.25 * (0.9915 + 1.759 * rho_st - x.xy - 1.681 * x.xa);
}

// GERG-91 mod.: the compressibility at standard conditions estimated from the density alone.
double StandardCompressibility(double rho_st, const Fractions& x) {
    // Example: rho_st = 0.68, xa = 0.01 and xy = 0.005 give q ≈ 0.04347 and Z ≈ 0.99811.
    const double q = 0.0741 * rho_st - 0.006 - 0.063 * x.xa - 0.0575 * x.xy;
    return 1.0 - q * q;
}

// GERG-91 mod. solved for Z at (p, T): the virial equation Z = 1 + B0/Z + C0/Z^2 of the
// equivalent hydrocarbon, nitrogen and carbon dioxide, by Cardano's formula.
double Gerg91Compressibility(double p, double t, double rho_st, const Fractions& x, double zc) {
    const double xa = x.xa;
    const double xy = x.xy;
    // The equivalent hydrocarbon is whatever is neither nitrogen nor carbon dioxide.
    const double xe = 1.0 - xa - xy;

    // Molar mass and molar heat of combustion of the equivalent hydrocarbon.
    const double m = (24.05525 * zc * rho_st - 28.0135 * xa - 44.01 * xy) / xe;
    // m needs the standard compressibility zc, which callers compute first with
    // StandardCompressibility.
    const double h = 47.479 * m + 128.64;

    const double t2 = t * t;
    const double h2 = h * h;

    // Second virial coefficients, m3/kmol.
    const double b1 = (-0.425468 + 0.002865 * t - 4.62073e-6 * t2) +
                      (0.000877118 - 5.56281e-6 * t + 8.8151e-9 * t2) * h +
                      (-8.24747e-7 + 4.31436e-9 * t - 6.08319e-12 * t2) * h2;
    const double b2 = -0.1446 + 0.00074091 * t - 9.1195e-7 * t2;
    const double b23 = -0.339693 + 0.00161176 * t - 2.04429e-6 * t2;
    const double b3 = -0.86834 + 0.0040376 * t - 5.1657e-6 * t2;
    const double b12 = 0.72 + 1.875e-5 * (320.0 - t) * (320.0 - t);
    // Mixes the pure and cross coefficients of the three components by their fractions.
    const double bm = xe * xe * b1 + xe * xa * b12 * (b1 + b2) - 1.73 * xe * xy * std::sqrt(b1 * b3) +
                      xa * xa * b2 + 2.0 * xa * xy * b23 + xy * xy * b3;

    // Third virial coefficients, (m3/kmol)^2.
    const double c1 = (-0.302488 + 0.00195861 * t - 3.16302e-6 * t2) +
                      (0.000646422 - 4.22876e-6 * t + 6.88157e-9 * t2) * h +
                      (-3.32805e-7 + 2.2316e-9 * t - 3.67713e-12 * t2) * h2;
    const double c2 = 0.0078498 - 3.9895e-5 * t + 6.1187e-8 * t2;
    const double c3 = 0.0020513 + 3.4888e-5 * t - 8.3703e-8 * t2;
    const double c223 = 0.00552066 - 1.68609e-5 * t + 1.57169e-8 * t2;
    const double c233 = 0.00358783 + 8.06674e-6 * t - 3.25798e-8 * t2;
    const double c12 = 0.92 + 0.0013 * (t - 270.0);
    const double cm = xe * xe * xe * c1 + 3.0 * xe * xe * xa * c12 * std::cbrt(c1 * c1 * c2) +
                      2.76 * xe * xe * xy * std::cbrt(c1 * c1 * c3) +
                      3.0 * xe * xa * xa * c12 * std::cbrt(c1 * c2 * c2) +
                      6.6 * xe * xa * xy * std::cbrt(c1 * c2 * c3) + 2.76 * xe * xy * xy * std::cbrt(c1 * c3 * c3) +
                      xa * xa * xa * c2 + 3.0 * xa * xa * xy * c223 + 3.0 * xa * xy * xy * c233 + xy * xy * xy * c3;

    // Molar density of the ideal gas, kmol/m3: 1000 p / (R T) with R = 8.31451 / 3 folded in.
    const double b = 360.81544290095616 * p / t;
    const double b0 = b * bm;
    // The virial coefficients are scaled by the ideal molar density, the form the cubic in Z takes
    // them in.
    const double c0 = b * b * cm;

    // The single-precision A1 is part of the method as it is used; it decides the last digits of Z.
    const double a1 = static_cast<float>(1.0 + b0);
    const double a0 = 1.0 + 1.5 * (b0 + c0);
    const double d = a0 * a0 - a1 * a1 * a1;
    // When the discriminant is not positive, s is 0 and a2 becomes the signed cube root of a0.
    const double s = d > 0.0 ? std::sqrt(d) : 0.0;
    // The branch takes a real cube root of a negative radicand from its magnitude and restores the
    // sign.
    const double a2 = a0 - s > 0.0 ? std::cbrt(a0 - s) : -std::cbrt(s - a0);
    return (1.0 + a2 + a1 / a2) / 3.0;
}

// Returns micro-pascal seconds with p in MPa. Unlike the pseudo-critical terms, the denominator
// takes the nitrogen and CO2 percentages as they are, not as fractions. The last factor grows as T
// approaches the pseudo-critical temperature from above.
double ViscosityMicroPaS(double p, double t, double rho_st, float co2_pct, float n2_pct) {
    const Fractions x = FractionsOf(co2_pct, n2_pct);
    const double ppk = PseudoCriticalPressure(rho_st, x);
    const double tpk = PseudoCriticalTemperature(rho_st, x);
    const double pr = p / ppk;
    return 3.24 * (std::sqrt(t) + 1.37 - 9.09 * std::pow(rho_st, 0.125)) /
           (std::sqrt(rho_st) + 2.08 - 0.015 * (static_cast<double>(n2_pct) + static_cast<double>(co2_pct))) *
           (1.0 + pr * pr / (30.0 * (t / tpk - 1.0)));
}

// Set-up shared by both methods; only the adiabatic index and the name differ.
void FillNaturalGasRecord(const MediumInputs& inputs, MediumRecord& record, const char* name, float k_adiabatic) {
    const float rho_st = inputs.gas_density_st;
    record.name = name;
    record.rho_st = rho_st;
    // Gas constant of the ideal gas at standard conditions, p / (rho T): rho_st = 0.68 gives about
    // 508.3.
    record.r_gas = static_cast<float>(101325.0 / (293.15 * static_cast<double>(rho_st)));
    record.k_adiabatic = k_adiabatic;
}

// The composition holds percentages: index 0 is nitrogen, index 1 carbon dioxide.
float N2Of(const MediumInputs& inputs) { return inputs.gas_composition[0]; }
float Co2Of(const MediumInputs& inputs) { return inputs.gas_composition[1]; }
float MpaOf(float p_kpa) { return p_kpa / 1000.0f; }

}  // namespace

float Nx19Z(float p_mpa, float t_k, float rho_st, float co2_pct, float n2_pct) {
    const Fractions x = FractionsOf(co2_pct, n2_pct);
    const double rho = rho_st;
    const double ppk = PseudoCriticalPressure(rho, x);
    const double tpk = PseudoCriticalTemperature(rho, x);

    // Reduced pressure and temperature of the method.
    const double pa = 0.6714 * static_cast<double>(p_mpa) / ppk + 0.0147;
    const double ta = 0.71892 * static_cast<double>(t_k) / tpk + 0.0007;
    const double tau = ta - 1.09;

    double f;
    // tau <= 0 means ta <= 1.09.
    if (tau <= 0.0) {
        f = 0.00075 * std::pow(pa, 2.3) * (2.0 - std::exp(20.0 * tau)) +
            1.317 * pa * (1.69 - pa * pa) * tau * tau * tau * tau;
    } else {
        const double root_tau = std::sqrt(tau);
        const double q = 2.17 - pa + 1.4 * root_tau;
        f = 0.00075 * std::pow(pa, 2.3) * std::exp(-20.0 * tau) + 0.0011 * root_tau * pa * pa * q * q;
    }

    const double ta2 = ta * ta;
    const double ta4 = ta2 * ta2;
    const double m = ta4 * ta / (ta2 * (6.60756 * ta - 4.42646) + 3.22706);
    const double n = ((1.77218 - 0.8879 * ta) * ta2 + 0.305131) * m / ta4;
    const double big_b = (2.0 / 3.0) * m - n * n;
    const double b = 0.1 * (f - 1.0) * m * pa + (m - n * n) * n;
    // Real root of the method's cubic by the cube-root formula, from b and big_b.
    const double y = std::cbrt(b + std::sqrt(b * b + big_b * big_b * big_b));
    const double corr = 1.0 + 0.00132 / std::pow(ta, 3.25);
    // corr approaches 1 as ta grows.
    return static_cast<float>(0.1 * pa * corr * corr / (n + big_b / y - y));
}

float GasViscosity30319(float p_mpa, float t_k, float rho_st, float co2_pct, float n2_pct) {
    // Still in micro-pascal seconds; callers multiply by 1e-6.
    return static_cast<float>(ViscosityMicroPaS(p_mpa, t_k, rho_st, co2_pct, n2_pct));
}

float Gerg91Z(float p_mpa, float t_k, float rho_st, float co2_pct, float n2_pct) {
    const Fractions x = FractionsOf(co2_pct, n2_pct);
    const double zc = StandardCompressibility(rho_st, x);
    return static_cast<float>(Gerg91Compressibility(p_mpa, t_k, rho_st, x, zc));
}

MediumState Gerg91State(float p_mpa, float t_k, float rho_st, float co2_pct, float n2_pct) {
    const Fractions x = FractionsOf(co2_pct, n2_pct);
    const double p = p_mpa;
    const double t = t_k;
    const double rho = rho_st;
    const double zc = StandardCompressibility(rho, x);
    const double z = Gerg91Compressibility(p, t, rho, x, zc);

    // The working density scales the standard density by p/(Z T), with zc rather than the solved
    // standard Z on the standard side.
    const double density = 24055.25 * zc * rho * p / (8.31451 * t * z);
    const double pt = p / t;
    // The adiabatic index depends on T, the standard density and the nitrogen fraction, and rises
    // with p/T.
    const double k = 1.556 * (1.0 + 0.074 * x.xa) - 0.00039 * t * (1.0 - 0.68 * x.xa) - 0.208 * rho +
                     std::pow(pt, 1.43) * (384.0 * (1.0 - x.xa) * std::pow(pt, 0.8) + 26.4 * x.xa);
    const double c = 18.591 * std::sqrt(t * k * z / (zc * rho));

    MediumState state;
    // K here is relative to zc, whereas Node divides by z_st from Setup, which is the Z solved at
    // standard conditions.
    state.k_ratio = z / zc;
    state.rho = static_cast<float>(density);
    state.k_adiabatic = static_cast<float>(k);
    // Micro-pascal seconds become Pa s.
    state.mu = static_cast<float>(GasViscosity30319(p_mpa, t_k, rho_st, co2_pct, n2_pct) * 1e-6);
    state.sound_speed = static_cast<float>(c);
    return state;
}

float Nx19ZAt(const MediumInputs& inputs, float p_kpa, float t_k) {
    return Nx19Z(MpaOf(p_kpa), t_k, inputs.gas_density_st, Co2Of(inputs), N2Of(inputs));
}

MediumState Gerg91StateAt(const MediumInputs& inputs, float p_kpa, float t_k) {
    return Gerg91State(MpaOf(p_kpa), t_k, inputs.gas_density_st, Co2Of(inputs), N2Of(inputs));
}

GasSetup Nx19Method::Setup(MediumInputs& inputs, MediumRecord& record) const {
    FillNaturalGasRecord(inputs, record, "газ природный NX19", 1.32f);
    // Only z_st is set: calculation_error stays empty and terms null, so NX19 nodes never end a
    // calculation with an error.
    return {Nx19Z(kStandardPressureMpa, kStandardTemperatureK, inputs.gas_density_st, Co2Of(inputs), N2Of(inputs))};
}

GasNode Nx19Method::Node(const MediumInputs& inputs, const GasSetup& setup, float p_kpa, float t_k) const {
    const float p_mpa = MpaOf(p_kpa);
    const float rho_st = inputs.gas_density_st;
    const float z = Nx19Z(p_mpa, t_k, rho_st, Co2Of(inputs), N2Of(inputs));
    // K = Z/z_st; the viscosity turns from micro-pascal seconds into Pa s.
    return {static_cast<float>(z / setup.z_st),
            static_cast<float>(GasViscosity30319(p_mpa, t_k, rho_st, Co2Of(inputs), N2Of(inputs)) * 1e-6)};
}

GasSetup Gerg91Method::Setup(MediumInputs& inputs, MediumRecord& record) const {
    FillNaturalGasRecord(inputs, record, "газ природный ГОСТ30319.2", 1.3f);
    return {Gerg91Z(kStandardPressureMpa, kStandardTemperatureK, inputs.gas_density_st, Co2Of(inputs), N2Of(inputs))};
}

GasNode Gerg91Method::Node(const MediumInputs& inputs, const GasSetup& setup, float p_kpa, float t_k) const {
    const float p_mpa = MpaOf(p_kpa);
    const float rho_st = inputs.gas_density_st;
    const float z = Gerg91Z(p_mpa, t_k, rho_st, Co2Of(inputs), N2Of(inputs));
    return {static_cast<float>(z / setup.z_st),
            static_cast<float>(GasViscosity30319(p_mpa, t_k, rho_st, Co2Of(inputs), N2Of(inputs)) * 1e-6)};
}

// Only GERG-91 overrides StateAt, so the base StateWith and StandardStateWith give a state for it
// and nullopt for NX19.
std::optional<MediumState> Gerg91Method::StateAt(const MediumInputs& inputs, float p_kpa, float t_k) const {
    return Gerg91StateAt(inputs, p_kpa, t_k);
}

}  // namespace veltor
