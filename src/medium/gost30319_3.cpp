#include "medium/gost30319_3.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "medium/aga8_92dc_data.h"

namespace veltor {

namespace {

using namespace aga8;

constexpr int kMaxTwiceU = 25;  // 2 un of the virial terms lies within -12..25

// Pair quantities that depend on the constants alone, built once.
struct PairTables {
    std::array<std::array<double, kComponents>, kComponents> sqrt_e{};   // (Eij* (Ei Ej)^0.5)^0.5
    std::array<std::array<double, kComponents>, kComponents> k15{};      // (Ki Kj)^1.5
    std::array<std::array<double, kComponents>, kComponents> g{};        // Gij* (Gi + Gj) / 2
    std::array<std::array<double, kComponents>, kComponents> k5_term{};  // (Kij*^5 - 1) (Ki Kj)^2.5
    std::array<std::array<double, kComponents>, kComponents> u5_term{};  // (Uij*^5 - 1) (Ei Ej)^2.5
    std::array<std::array<double, kComponents>, kComponents> g_term{};   // (Gij* - 1) (Gi + Gj) / 2
    std::array<double, kComponents> k25{};                                // Ki^2.5
    std::array<double, kComponents> e25{};                                // Ei^2.5
    std::array<double, kComponents> v13{};                                // (Mi / rho_c,i)^(1/3)
};

const PairTables& Pairs() {
    static const PairTables tables = [] {
        std::array<std::array<double, kComponents>, kComponents> e_star{}, u_star{}, k_star{}, g_star{};
        for (int i = 0; i < kComponents; ++i) {
            for (int j = 0; j < kComponents; ++j) e_star[i][j] = u_star[i][j] = k_star[i][j] = g_star[i][j] = 1.0;
        }
        for (const PairParams& pp : kPairParams) {
            e_star[pp.i][pp.j] = e_star[pp.j][pp.i] = pp.e;
            u_star[pp.i][pp.j] = u_star[pp.j][pp.i] = pp.u;
            k_star[pp.i][pp.j] = k_star[pp.j][pp.i] = pp.k;
            g_star[pp.i][pp.j] = g_star[pp.j][pp.i] = pp.g;
        }
        PairTables t;
        for (int i = 0; i < kComponents; ++i) {
            const CharParams& ci = kCharParams[i];
            t.k25[i] = std::pow(ci.k, 2.5);
            t.e25[i] = std::pow(ci.e, 2.5);
            t.v13[i] = std::cbrt(kComponentData[i].m_g_mol / kComponentData[i].rho_c_kg_m3);
            for (int j = 0; j < kComponents; ++j) {
                const CharParams& cj = kCharParams[j];
                t.sqrt_e[i][j] = std::sqrt(e_star[i][j] * std::sqrt(ci.e * cj.e));
                t.k15[i][j] = std::pow(ci.k * cj.k, 1.5);
                t.g[i][j] = g_star[i][j] * (ci.g + cj.g) / 2.0;
                t.k5_term[i][j] = (std::pow(k_star[i][j], 5) - 1.0) * std::pow(ci.k * cj.k, 2.5);
                t.u5_term[i][j] = (std::pow(u_star[i][j], 5) - 1.0) * std::pow(ci.e * cj.e, 2.5);
                t.g_term[i][j] = (g_star[i][j] - 1.0) * (ci.g + cj.g) / 2.0;
            }
        }
        return t;
    }();
    return tables;
}

// x * 0.01 rounded to 7 decimals the way the value prints and reads back.
double RoundedFraction(float percent) {
    const double x = static_cast<double>(percent) * 0.01;
    char text[64];
    const auto printed = std::to_chars(text, text + sizeof text, x, std::chars_format::fixed, 7);
    double back = x;  // a value that does not print (not finite) stays as it is and fails later
    if (printed.ec == std::errc{}) std::from_chars(text, printed.ptr, back, std::chars_format::fixed);
    return back;
}

struct Composition {
    std::array<double, kComponents> x{};  // molar fractions
    double rounded_sum = 0.0;             // sum of the rounded entered fractions
    bool usable = false;
};

Composition MolarFractions(const std::array<float, 24>& gas_composition, std::uint16_t basis) {
    Composition out;
    std::array<double, kComponents> entered{};
    // Of the eighteen entries the composition dialog can fill, only 0..11 name a component of this method.
    for (int slot = 0; slot < kComponents; ++slot) {
        const double x = RoundedFraction(gas_composition[slot]);
        entered[kCompositionSlot[slot]] = x;
        out.rounded_sum += x;
    }
    if (basis == 0) {
        double weighted = 0.0;
        for (int i = 0; i < kComponents; ++i) weighted += entered[i] / kComponentData[i].z_st;
        if (weighted > 0.0) {
            for (int i = 0; i < kComponents; ++i) out.x[i] = entered[i] / kComponentData[i].z_st / weighted;
        }
    } else if (basis == 2) {
        out.x = entered;
    }
    // Any other basis (the mass basis among them) leaves the molar row empty.
    double total = 0.0;
    for (double x : out.x) total += x;
    out.usable = total > 0.0;
    return out;
}

// Temperature-dependent coefficients of the reduced Helmholtz energy for one mixture and T, grouped so
// that a Newton pass costs four exponentials.
struct EquationCoefficients {
    double k3 = 0.0;  // K^3, (m3/kmol)
    // Terms linear in the reduced density (virial terms 1..18 less the linear part of 13..18):
    // sums of coefficient, (1 - u) coefficient and u (u - 1) coefficient.
    double lin = 0.0, lin_t = 0.0, lin_tt = 0.0;
    std::array<double, kTerms> c{};     // Cn* T^-un for the density series
    std::array<double, kTerms> c_t{};   // (1 - un) Cn* T^-un
    std::array<double, kTerms> c_tt{};  // un (un - 1) Cn* T^-un
};

EquationCoefficients Coefficients(const std::array<double, kComponents>& x, double t_k) {
    const PairTables& pt = Pairs();
    EquationCoefficients out;

    double k5 = 0.0, u5 = 0.0, g = 0.0, q = 0.0, f = 0.0;
    for (int i = 0; i < kComponents; ++i) {
        k5 += x[i] * pt.k25[i];
        u5 += x[i] * pt.e25[i];
        g += x[i] * kCharParams[i].g;
        q += x[i] * kCharParams[i].q;
        f += x[i] * x[i] * kCharParams[i].f;
    }
    k5 *= k5;
    u5 *= u5;

    std::array<double, kVirialTerms> b_star{};  // sum over i, j of xi xj Eij^un (Ki Kj)^1.5 Bnij*
    for (int i = 0; i < kComponents; ++i) {
        if (x[i] == 0.0) continue;
        for (int j = i; j < kComponents; ++j) {
            if (x[j] == 0.0) continue;
            const double xij = (i == j ? 1.0 : 2.0) * x[i] * x[j];
            k5 += xij * pt.k5_term[i][j];
            u5 += xij * pt.u5_term[i][j];
            g += xij * pt.g_term[i][j];
            const CharParams& ci = kCharParams[i];
            const CharParams& cj = kCharParams[j];
            // The virial exponents un are multiples of 1/2 up to 12.5: powers of Eij^0.5 by products.
            std::array<double, kMaxTwiceU + 1> e_half_pow{};
            e_half_pow[0] = 1.0;
            for (int h = 1; h <= kMaxTwiceU; ++h) e_half_pow[h] = e_half_pow[h - 1] * pt.sqrt_e[i][j];
            for (int n = 0; n < kVirialTerms; ++n) {
                const Term& tn = kTerms58[n];
                double bnij = 1.0;
                if (tn.g) bnij *= pt.g[i][j];
                if (tn.q) bnij *= ci.q * cj.q;
                if (tn.f) bnij *= std::sqrt(ci.f * cj.f);
                if (tn.s) bnij *= ci.s * cj.s;
                if (tn.w) bnij *= ci.w * cj.w;
                if (bnij == 0.0) continue;
                const int twice_u = static_cast<int>(2.0 * tn.u);
                const double e_pow = twice_u >= 0 ? e_half_pow[twice_u] : 1.0 / e_half_pow[-twice_u];
                b_star[n] += xij * e_pow * pt.k15[i][j] * bnij;
            }
        }
    }
    out.k3 = std::pow(k5, 0.6);
    const double log_u = 0.2 * std::log(u5);
    const double log_t = std::log(t_k);

    for (int n = 0; n < kTerms; ++n) {
        const Term& tn = kTerms58[n];
        const double t_pow = std::exp(-tn.u * log_t);
        double lin_n = 0.0;
        if (n < kVirialTerms) lin_n += tn.a * b_star[n] * t_pow / out.k3;
        if (n >= kFirstDensityTerm) {
            double cn = tn.a * std::exp(tn.u * log_u) * t_pow;
            if (tn.g) cn *= g;
            if (tn.q) cn *= q * q;
            if (tn.f) cn *= f;
            out.c[n] = cn;
            out.c_t[n] = (1.0 - tn.u) * cn;
            out.c_tt[n] = tn.u * (tn.u - 1.0) * cn;
            if (n < kVirialTerms) lin_n -= cn;
        }
        out.lin += lin_n;
        out.lin_t += (1.0 - tn.u) * lin_n;
        out.lin_tt += tn.u * (tn.u - 1.0) * lin_n;
    }
    return out;
}

// With A the residual Helmholtz energy over RT as a function of the reduced density d, each term
// carrying T^-un:
//   S50 = d A_d = Z - 1;
//   S58 = d(d Z)/dd - 1 = 2 d A_d + d^2 A_dd;
//   S60 = d(T Z)/dT - 1 = sum of (1 - un) times each term's share of S50;
//   S68 = -(2 T A_T + T^2 A_TT) = -sum of un (un - 1) times each term of A, so that cv/R = cp0/R - 1 + S68.
struct Sums {
    double s50 = 0.0, s58 = 0.0, s60 = 0.0, s68 = 0.0;
};

Sums Evaluate(const EquationCoefficients& ec, double d) {
    Sums s;
    s.s50 = ec.lin * d;
    s.s58 = 2.0 * ec.lin * d;
    s.s60 = ec.lin_t * d;
    s.s68 = -ec.lin_tt * d;

    std::array<double, 10> d_pow{};
    d_pow[0] = 1.0;
    for (int b = 1; b < 10; ++b) d_pow[b] = d_pow[b - 1] * d;
    std::array<double, 5> damp{};  // exp(-d^k)
    damp[0] = 1.0;
    for (int k = 1; k <= 4; ++k) damp[k] = std::exp(-d_pow[k]);

    for (int n = kFirstDensityTerm; n < kTerms; ++n) {
        const Term& tn = kTerms58[n];
        const double ckdk = tn.c ? tn.k * d_pow[tn.k] : 0.0;  // c k d^k
        const double f = d_pow[tn.b] * (tn.c ? damp[tn.k] : 1.0);
        const double bz = tn.b - ckdk;
        s.s50 += ec.c[n] * bz * f;
        s.s58 += ec.c[n] * (bz * (1.0 + bz) - ckdk * tn.k) * f;
        s.s60 += ec.c_t[n] * bz * f;
        s.s68 -= ec.c_tt[n] * f;
    }
    return s;
}

double IdealCpOverR(const std::array<double, kComponents>& x, double t_k) {
    double cp = 0.0;
    for (int i = 0; i < kComponents; ++i) {
        if (x[i] == 0.0) continue;
        const IdealCp& h = kIdealCp[i];
        double v = h.a;
        if (h.c != 0.0) {
            const double r = h.c / t_k;
            v += h.b * std::pow(r / std::sinh(r), 2);
        }
        {
            const double r = h.e / t_k;
            v += h.d * std::pow(r / std::cosh(r), 2);
        }
        if (h.g != 0.0) {
            const double r = h.g / t_k;
            v += h.f * std::pow(r / std::sinh(r), 2);
        }
        {
            const double r = h.i / t_k;
            v += h.h * std::pow(r / std::cosh(r), 2);
        }
        cp += x[i] * v;
    }
    return cp;
}

// Dynamic viscosity in µPa s at density rho (kg/m3) and T.
double ViscosityMicroPaS(const std::array<double, kComponents>& x, double m_mix, double rho, double t_k) {
    const double t = 0.01 * t_k;
    std::array<double, kComponents> mu0{};
    for (int i = 0; i < kComponents; ++i) {
        const auto& p = kDiluteViscosity[i];
        mu0[i] = p[0] + t * (p[1] + t * (p[2] + t * p[3]));
    }
    // Wilke's mixing rule for the dilute gas.
    double mu_dilute = 0.0;
    for (int i = 0; i < kComponents; ++i) {
        if (x[i] == 0.0) continue;
        const double mi = kComponentData[i].m_g_mol;
        double denominator = 0.0;
        for (int j = 0; j < kComponents; ++j) {
            if (x[j] == 0.0) continue;
            const double mj = kComponentData[j].m_g_mol;
            const double phi = std::pow(1.0 + std::sqrt(mu0[i] / mu0[j]) * std::pow(mj / mi, 0.25), 2) /
                               std::sqrt(8.0 * (1.0 + mi / mj));
            denominator += x[j] * phi;
        }
        mu_dilute += x[i] * mu0[i] / denominator;
    }

    // Pseudo-critical point of the mixture from the critical volumes.
    const PairTables& pt = Pairs();
    double vc = 0.0, tc_vc = 0.0, w = 0.0;
    for (int i = 0; i < kComponents; ++i) {
        if (x[i] == 0.0) continue;
        w += x[i] * kComponentData[i].acentric;
        for (int j = 0; j < kComponents; ++j) {
            if (x[j] == 0.0) continue;
            const double v = std::pow(pt.v13[i] + pt.v13[j], 3) * x[i] * x[j];
            vc += v;
            tc_vc += v * std::sqrt(kComponentData[i].tc_k * kComponentData[j].tc_k);
        }
    }
    vc /= 8.0;
    const double rho_c = 1.0 / static_cast<double>(static_cast<float>(vc));  // kmol/m3
    const double tc = tc_vc / 8.0 * rho_c;
    const double pc = (0.291 - 0.08 * w) * kGasConstant * 0.001 * rho_c * tc;  // MPa

    std::array<double, 6> m{};
    for (int j = 0; j < 6; ++j) {
        m[j] = kShapeFactors[j].c;
        for (int i = 0; i < kComponents; ++i) m[j] += x[i] * kShapeFactors[j].b[i];
    }
    const double dr = rho / m_mix / rho_c;
    const double tr = t_k / tc;
    const double base_r = m[0] * std::pow(dr, m[1]) * std::pow(tr, m[2]);
    const double base_s = m[3] * std::pow(dr, m[4]) * std::pow(tr, m[5]);
    double s = 0.0;
    for (const ResidualViscosityTerm& term : kResidualViscosity) {
        s += term.a * std::pow(base_r, term.r) * std::pow(base_s, -term.s);
    }
    return 2.63094 * std::sqrt(m_mix) * std::pow(pc, 2.0 / 3.0) / std::pow(tc, 1.0 / 6.0) * s + mu_dilute;
}

class Gost30319_3GasMethod final : public GasMethod {
public:
    GasSetup Setup(MediumInputs& inputs, MediumRecord& record) const override {
        const MediumState st = Gost30319_3State(inputs.gas_composition, kStandardPressureKpa,
                                                kStandardTemperatureK, inputs.composition_basis);
        inputs.composition_sum = st.composition_sum;
        record.name = "газ по ГОСТ30319.3";
        record.rho_st = st.rho;
        // A composition that cannot be computed leaves no density to divide by; its nodes all fail.
        record.r_gas = st.rho > 0.0f
                           ? static_cast<float>(101325.0 / (293.15 * static_cast<double>(st.rho)))
                           : 0.0f;
        record.k_adiabatic = st.k_adiabatic;
        return GasSetup{st.k_ratio};
    }

    GasNode Node(const MediumInputs& inputs, const GasSetup& setup, float p_kpa, float t_k) const override {
        const MediumState st = Gost30319_3State(inputs.gas_composition, p_kpa, t_k, inputs.composition_basis);
        GasNode node;
        if (setup.z_st > 0.0) node.k_ratio = static_cast<float>(st.k_ratio / setup.z_st);
        node.mu = st.mu;
        return node;
    }

    std::optional<MediumState> StateAt(const MediumInputs& inputs, float p_kpa, float t_k) const override {
        return Gost30319_3State(inputs.gas_composition, p_kpa, t_k, inputs.composition_basis);
    }
};

}  // namespace

Gost30319_3Result Gost30319_3Evaluate(const std::array<float, 24>& gas_composition, float p_kpa, float t_k,
                                      std::uint16_t basis, int max_passes) {
    Gost30319_3Result result;
    MediumState& st = result.state;
    const Composition comp = MolarFractions(gas_composition, basis);
    st.composition_sum = static_cast<float>(100.0 * comp.rounded_sum);
    st.k_ratio = -1.0;
    const double p = p_kpa;
    const double t = t_k;
    if (!comp.usable || !(p > 0.0) || !(t > 0.0) || !std::isfinite(p) || !std::isfinite(t)) return result;

    const EquationCoefficients ec = Coefficients(comp.x, t);
    const double p_red = 0.001 * p * ec.k3 / (0.001 * kGasConstant);  // P' = Z d T
    double d = 1000.0 * 0.001 * p * ec.k3 / (kGasConstant * t);
    double correction = 0.0;
    Sums s;
    while (result.newton_passes < max_passes) {
        ++result.newton_passes;
        d += correction;
        s = Evaluate(ec, d);
        correction = (p_red / t - (1.0 + s.s50) * d) / (1.0 + s.s58);
        if (std::fabs(((1.0 + s.s50) * d * t - p_red) / p_red) < 1e-6) {
            result.converged = true;
            break;
        }
    }
    const double z = 1.0 + static_cast<double>(static_cast<float>(s.s50));
    if (!result.converged || !(d > 0.0) || !(z > 0.0)) return result;

    double m_mix = 0.0;
    for (int i = 0; i < kComponents; ++i) m_mix += comp.x[i] * kComponentData[i].m_g_mol;
    const double rho = m_mix * d / ec.k3;
    const double cp0 = IdealCpOverR(comp.x, t);
    const double s60 = static_cast<double>(static_cast<float>(s.s60));
    const double w = 1.0 + s.s58 + (1.0 + s60) * (1.0 + s60) / (cp0 - 1.0 + s.s68);

    st.k_ratio = z;
    st.rho = static_cast<float>(rho);
    st.k_adiabatic = static_cast<float>(w / z);
    st.sound_speed = static_cast<float>(std::sqrt(1000.0 * kGasConstant / m_mix * t * w));
    st.mu = static_cast<float>(ViscosityMicroPaS(comp.x, m_mix, rho, t) * 1e-6);
    st.k_ratio_copy = 0.0;
    return result;
}

MediumState Gost30319_3State(const std::array<float, 24>& gas_composition, float p_kpa, float t_k,
                             std::uint16_t basis) {
    return Gost30319_3Evaluate(gas_composition, p_kpa, t_k, basis).state;
}

const GasMethod& Gost30319_3Method() {
    static const Gost30319_3GasMethod method;
    return method;
}

}  // namespace veltor
