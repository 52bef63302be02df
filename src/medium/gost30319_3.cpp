#include "medium/gost30319_3.h"

#include <cmath>
#include <memory>

#include "medium/aga8_92dc_data.h"
#include "medium/half_powers.h"
#include "medium/rounded_fraction.h"

namespace veltor {

namespace {

using namespace aga8;

constexpr int kMaxTwiceU = 25;  // 2 un of the virial terms lies within -12..25

// A term of the second virial coefficient that a pair of components contributes to.
struct PairTerm {
    int n;
    double e_pow;  // Eij^un
    double bnij;   // the product of the pair's orientation, quadrupole, ... factors the term carries
};

// Pair quantities that depend on the constants alone, built once.
struct PairTables {
    std::array<std::array<double, kComponents>, kComponents> k15{};      // (Ki Kj)^1.5
    std::array<std::array<double, kComponents>, kComponents> k5_term{};  // (Kij*^5 - 1) (Ki Kj)^2.5
    std::array<std::array<double, kComponents>, kComponents> u5_term{};  // (Uij*^5 - 1) (Ei Ej)^2.5
    std::array<std::array<double, kComponents>, kComponents> g_term{};   // (Gij* - 1) (Gi + Gj) / 2
    // The virial terms with a non-zero Bnij for each pair i <= j.
    std::array<std::array<std::array<PairTerm, kVirialTerms>, kComponents>, kComponents> terms{};
    std::array<std::array<int, kComponents>, kComponents> term_count{};
    std::array<double, kComponents> k25{};                               // Ki^2.5
    std::array<double, kComponents> e25{};                               // Ei^2.5
    std::array<std::array<double, kComponents>, kComponents> v3{};       // ((Mi/rho_c,i)^(1/3) + (Mj/rho_c,j)^(1/3))^3
    std::array<std::array<double, kComponents>, kComponents> tc{};       // (Tc,i Tc,j)^0.5
    std::array<std::array<double, kComponents>, kComponents> wilke_m{};  // (Mj / Mi)^0.25
    std::array<std::array<double, kComponents>, kComponents> wilke_inv_d{};  // (8 (1 + Mi / Mj))^-0.5
    // For each term, the first term with the same temperature exponent un.
    std::array<int, kTerms> same_u{};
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
        std::array<double, kComponents> v13{};
        for (int i = 0; i < kComponents; ++i) {
            const CharParams& ci = kCharParams[i];
            t.k25[i] = std::pow(ci.k, 2.5);
            t.e25[i] = std::pow(ci.e, 2.5);
            v13[i] = std::cbrt(kComponentData[i].m_g_mol / kComponentData[i].rho_c_kg_m3);
        }
        for (int i = 0; i < kComponents; ++i) {
            const CharParams& ci = kCharParams[i];
            const double mi = kComponentData[i].m_g_mol;
            for (int j = 0; j < kComponents; ++j) {
                const CharParams& cj = kCharParams[j];
                const double mj = kComponentData[j].m_g_mol;
                t.k15[i][j] = std::pow(ci.k * cj.k, 1.5);
                t.k5_term[i][j] = (std::pow(k_star[i][j], 5) - 1.0) * std::pow(ci.k * cj.k, 2.5);
                t.u5_term[i][j] = (std::pow(u_star[i][j], 5) - 1.0) * std::pow(ci.e * cj.e, 2.5);
                t.g_term[i][j] = (g_star[i][j] - 1.0) * (ci.g + cj.g) / 2.0;
                t.v3[i][j] = std::pow(v13[i] + v13[j], 3);
                t.tc[i][j] = std::sqrt(kComponentData[i].tc_k * kComponentData[j].tc_k);
                t.wilke_m[i][j] = std::pow(mj / mi, 0.25);
                t.wilke_inv_d[i][j] = 1.0 / std::sqrt(8.0 * (1.0 + mi / mj));

                // The virial exponents un are multiples of 1/2 up to 12.5: powers of Eij^0.5 by products.
                const double sqrt_e = std::sqrt(e_star[i][j] * std::sqrt(ci.e * cj.e));
                std::array<double, kMaxTwiceU + 1> e_half_pow{};
                e_half_pow[0] = 1.0;
                for (int h = 1; h <= kMaxTwiceU; ++h) e_half_pow[h] = e_half_pow[h - 1] * sqrt_e;
                const double g = g_star[i][j] * (ci.g + cj.g) / 2.0;
                for (int n = 0; n < kVirialTerms; ++n) {
                    const Term& tn = kTerms58[n];
                    double bnij = 1.0;
                    if (tn.g) bnij *= g;
                    if (tn.q) bnij *= ci.q * cj.q;
                    if (tn.f) bnij *= std::sqrt(ci.f * cj.f);
                    if (tn.s) bnij *= ci.s * cj.s;
                    if (tn.w) bnij *= ci.w * cj.w;
                    if (bnij == 0.0) continue;
                    const int twice_u = static_cast<int>(2.0 * tn.u);
                    const double e_pow = twice_u >= 0 ? e_half_pow[twice_u] : 1.0 / e_half_pow[-twice_u];
                    t.terms[i][j][t.term_count[i][j]++] = PairTerm{n, e_pow, bnij};
                }
            }
        }
        for (int n = 0; n < kTerms; ++n) {
            t.same_u[n] = n;
            for (int m = 0; m < n; ++m) {
                if (kTerms58[m].u == kTerms58[n].u) {
                    t.same_u[n] = m;
                    break;
                }
            }
        }
        return t;
    }();
    return tables;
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

// The mixture parameters K, U, G, Q, F and the composition sums B*n of the second virial
// coefficient (sum over i, j of xi xj Eij^un (Ki Kj)^1.5 Bnij*), then what the coefficients take of them.
void MixtureTerms(Gost30319_3Gas& gas) {
    const PairTables& pt = Pairs();
    const auto& x = gas.x;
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

    std::array<double, kVirialTerms> b_star{};
    for (int a = 0; a < gas.count; ++a) {
        const int i = gas.present[a];
        for (int b = a; b < gas.count; ++b) {
            const int j = gas.present[b];
            const double xij = (i == j ? 1.0 : 2.0) * x[i] * x[j];
            k5 += xij * pt.k5_term[i][j];
            u5 += xij * pt.u5_term[i][j];
            g += xij * pt.g_term[i][j];
            const double k15 = pt.k15[i][j];
            for (int h = 0; h < pt.term_count[i][j]; ++h) {
                const PairTerm& term = pt.terms[i][j][h];
                b_star[term.n] += xij * term.e_pow * k15 * term.bnij;
            }
        }
    }
    gas.k3 = std::pow(k5, 0.6);
    gas.g = g;
    gas.q2 = q * q;
    gas.f = f;
    const double log_u = 0.2 * std::log(u5);
    for (int n = 0; n < kVirialTerms; ++n) gas.virial_ab[n] = kTerms58[n].a * b_star[n];
    // U^un once for each distinct exponent.
    std::array<double, kTerms> u_pow{};
    for (int n = kFirstDensityTerm; n < kTerms; ++n) {
        const int m = pt.same_u[n];
        u_pow[n] = m < n && m >= kFirstDensityTerm ? u_pow[m] : std::exp(kTerms58[n].u * log_u);
        gas.density_au[n] = kTerms58[n].a * u_pow[n];
    }
}

// Pseudo-critical point of the mixture from the critical volumes, and the shape factors.
void ViscosityTerms(Gost30319_3Gas& gas) {
    const PairTables& pt = Pairs();
    const auto& x = gas.x;
    double vc = 0.0, tc_vc = 0.0, w = 0.0;
    for (int a = 0; a < gas.count; ++a) {
        const int i = gas.present[a];
        w += x[i] * kComponentData[i].acentric;
        for (int b = 0; b < gas.count; ++b) {
            const int j = gas.present[b];
            const double v = pt.v3[i][j] * x[i] * x[j];
            vc += v;
            tc_vc += v * pt.tc[i][j];
        }
    }
    vc /= 8.0;
    gas.rho_c = 1.0 / static_cast<double>(static_cast<float>(vc));  // kmol/m3
    gas.tc = tc_vc / 8.0 * gas.rho_c;
    const double pc = (0.291 - 0.08 * w) * kGasConstant * 0.001 * gas.rho_c * gas.tc;  // MPa
    for (int j = 0; j < 6; ++j) {
        gas.shape[j] = kShapeFactors[j].c;
        for (int i = 0; i < kComponents; ++i) gas.shape[j] += x[i] * kShapeFactors[j].b[i];
    }
    gas.residual_factor = 2.63094 * std::sqrt(gas.m_mix) * std::pow(pc, 2.0 / 3.0) / std::pow(gas.tc, 1.0 / 6.0);
}

// The temperature factors T^-un of the terms: 2 un lies within -26..46.
using TermPowers = HalfPowers<46, 26>;

// Temperature-dependent coefficients of the reduced Helmholtz energy for one mixture and T, grouped so
// that a Newton pass costs four exponentials.
struct EquationCoefficients {
    // Terms linear in the reduced density (virial terms 1..18 less the linear part of 13..18):
    // sums of coefficient, (1 - u) coefficient and u (u - 1) coefficient.
    double lin = 0.0, lin_t = 0.0, lin_tt = 0.0;
    std::array<double, kTerms> c{};     // Cn* T^-un for the density series
    std::array<double, kTerms> c_t{};   // (1 - un) Cn* T^-un
    std::array<double, kTerms> c_tt{};  // un (un - 1) Cn* T^-un
};

EquationCoefficients Coefficients(const Gost30319_3Gas& gas, double t_k) {
    EquationCoefficients out;
    const TermPowers powers(t_k);
    for (int n = 0; n < kTerms; ++n) {
        const Term& tn = kTerms58[n];
        const double t_pow = powers.Of(-static_cast<int>(2.0 * tn.u));   // T^-u
        double lin_n = 0.0;
        if (n < kVirialTerms) lin_n += gas.virial_ab[n] * t_pow / gas.k3;
        if (n >= kFirstDensityTerm) {
            double cn = gas.density_au[n] * t_pow;
            if (tn.g) cn *= gas.g;
            if (tn.q) cn *= gas.q2;
            if (tn.f) cn *= gas.f;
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

// The density factors of the series terms at the reduced density d: d^bn exp(-cn d^kn), bn - cn kn d^kn
// and cn kn d^kn.
struct DensityTerms {
    std::array<double, kTerms> f, bz, ckdk;  // filled from the first series term on
};

void DensityFactors(double d, DensityTerms& out) {
    std::array<double, 10> d_pow;
    d_pow[0] = 1.0;
    for (int b = 1; b < 10; ++b) d_pow[b] = d_pow[b - 1] * d;
    std::array<double, 5> damp;  // exp(-d^k)
    damp[0] = 1.0;
    for (int k = 1; k <= 4; ++k) damp[k] = std::exp(-d_pow[k]);
    for (int n = kFirstDensityTerm; n < kTerms; ++n) {
        const Term& tn = kTerms58[n];
        out.ckdk[n] = tn.c ? tn.k * d_pow[tn.k] : 0.0;
        out.f[n] = d_pow[tn.b] * (tn.c ? damp[tn.k] : 1.0);
        out.bz[n] = tn.b - out.ckdk[n];
    }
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

double S50(const EquationCoefficients& ec, const DensityTerms& dt, double d) {
    double s = ec.lin * d;
    for (int n = kFirstDensityTerm; n < kTerms; ++n) s += ec.c[n] * dt.bz[n] * dt.f[n];
    return s;
}

double S58(const EquationCoefficients& ec, const DensityTerms& dt, double d) {
    double s = 2.0 * ec.lin * d;
    for (int n = kFirstDensityTerm; n < kTerms; ++n) {
        const double bz = dt.bz[n];
        s += ec.c[n] * (bz * (1.0 + bz) - dt.ckdk[n] * kTerms58[n].k) * dt.f[n];
    }
    return s;
}

void TemperatureSums(const EquationCoefficients& ec, const DensityTerms& dt, double d, Sums& s) {
    s.s60 = ec.lin_t * d;
    s.s68 = -ec.lin_tt * d;
    for (int n = kFirstDensityTerm; n < kTerms; ++n) {
        s.s60 += ec.c_t[n] * dt.bz[n] * dt.f[n];
        s.s68 -= ec.c_tt[n] * dt.f[n];
    }
}

// (r / sinh r)^2 and (r / cosh r)^2, each from one exponential.
double SinhTerm(double r) {
    const double e = std::exp(r);
    const double v = 2.0 * r / (e - 1.0 / e);
    return v * v;
}
double CoshTerm(double r) {
    const double e = std::exp(r);
    const double v = 2.0 * r / (e + 1.0 / e);
    return v * v;
}

double IdealCpOverR(const Gost30319_3Gas& gas, double t_k) {
    const double inv_t = 1.0 / t_k;
    double cp = 0.0;
    for (int a = 0; a < gas.count; ++a) {
        const int i = gas.present[a];
        const IdealCp& h = kIdealCp[i];
        double v = h.a;
        // A term with a zero coefficient adds nothing.
        if (h.c != 0.0 && h.b != 0.0) v += h.b * SinhTerm(h.c * inv_t);
        if (h.d != 0.0) v += h.d * CoshTerm(h.e * inv_t);
        if (h.g != 0.0 && h.f != 0.0) v += h.f * SinhTerm(h.g * inv_t);
        if (h.h != 0.0) v += h.h * CoshTerm(h.i * inv_t);
        cp += gas.x[i] * v;
    }
    return cp;
}

// The dilute-gas viscosity in µPa s at T.
double DiluteViscosity(const Gost30319_3Gas& gas, double t_k) {
    const PairTables& pt = Pairs();
    const auto& x = gas.x;
    const double t = 0.01 * t_k;
    std::array<double, kComponents> mu0, root, inv_root;
    for (int a = 0; a < gas.count; ++a) {
        const auto& p = kDiluteViscosity[gas.present[a]];
        mu0[a] = p[0] + t * (p[1] + t * (p[2] + t * p[3]));
        root[a] = std::sqrt(mu0[a]);
        inv_root[a] = 1.0 / root[a];
    }
    // Wilke's mixing rule for the dilute gas.
    double mu_dilute = 0.0;
    for (int a = 0; a < gas.count; ++a) {
        const int i = gas.present[a];
        double denominator = 0.0;
        for (int b = 0; b < gas.count; ++b) {
            const int j = gas.present[b];
            const double v = 1.0 + root[a] * inv_root[b] * pt.wilke_m[i][j];
            denominator += x[j] * (v * v * pt.wilke_inv_d[i][j]);
        }
        mu_dilute += x[i] * mu0[a] / denominator;
    }
    return mu_dilute;
}

// Dynamic viscosity in µPa s at density rho (kg/m3) and T, the dilute-gas part given; the exponents
// rk, sk of the residual part are whole numbers.
double ViscosityMicroPaS(const Gost30319_3Gas& gas, double mu_dilute, double rho, double t_k) {
    const auto& m = gas.shape;
    const double dr = rho / gas.m_mix / gas.rho_c;
    const double tr = t_k / gas.tc;
    const double base_r = m[0] * std::pow(dr, m[1]) * std::pow(tr, m[2]);
    const double base_s = m[3] * std::pow(dr, m[4]) * std::pow(tr, m[5]);
    const double inv_s = 1.0 / base_s;
    const std::array<double, 6> r_pow{1.0, base_r, base_r * base_r, base_r * base_r * base_r, 0.0,
                                      base_r * base_r * base_r * base_r * base_r};
    const std::array<double, 5> s_pow{1.0, inv_s, inv_s * inv_s, inv_s * inv_s * inv_s, inv_s * inv_s * inv_s * inv_s};
    double s = 0.0;
    for (const ResidualViscosityTerm& term : kResidualViscosity) {
        s += term.a * r_pow[static_cast<int>(term.r)] * s_pow[static_cast<int>(term.s)];
    }
    return gas.residual_factor * s + mu_dilute;
}

// What the states at one temperature share.
struct AtTemperature {
    EquationCoefficients ec;
    double mu_dilute = 0.0;  // µPa s
};

AtTemperature TemperatureTerms(const Gost30319_3Gas& gas, double t_k) {
    return {Coefficients(gas, t_k), DiluteViscosity(gas, t_k)};
}

bool Computable(const Gost30319_3Gas& gas, double p, double t) {
    return gas.usable && p > 0.0 && t > 0.0 && std::isfinite(p) && std::isfinite(t);
}

// The state at (p, T) from the terms at T; without `full`, only what a grid node takes (Z, density,
// viscosity).
Gost30319_3Result SolveAt(const Gost30319_3Gas& gas, const AtTemperature& at, float p_kpa, float t_k, int max_passes,
                          bool full) {
    Gost30319_3Result result;
    MediumState& st = result.state;
    st.composition_sum = gas.composition_sum;
    st.k_ratio = -1.0;
    const double p = p_kpa;
    const double t = t_k;
    if (!Computable(gas, p, t)) return result;

    const EquationCoefficients& ec = at.ec;
    const double p_red = 0.001 * p * gas.k3 / (0.001 * kGasConstant);  // P' = Z d T
    double d = 1000.0 * 0.001 * p * gas.k3 / (kGasConstant * t);
    double correction = 0.0;
    Sums s;
    DensityTerms dt;  // filled by each pass
    while (result.newton_passes < max_passes) {
        ++result.newton_passes;
        d += correction;
        DensityFactors(d, dt);
        s.s50 = S50(ec, dt, d);
        s.s58 = S58(ec, dt, d);
        if (std::fabs(((1.0 + s.s50) * d * t - p_red) / p_red) < 1e-6) {
            result.converged = true;
            break;
        }
        correction = (p_red / t - (1.0 + s.s50) * d) / (1.0 + s.s58);
    }
    const double z = 1.0 + static_cast<double>(static_cast<float>(s.s50));
    if (!result.converged || !(d > 0.0) || !(z > 0.0)) return result;

    const double rho = gas.m_mix * d / gas.k3;
    st.k_ratio = z;
    st.rho = static_cast<float>(rho);
    st.mu = static_cast<float>(ViscosityMicroPaS(gas, at.mu_dilute, rho, t) * 1e-6);
    st.k_ratio_copy = 0.0;
    if (!full) return result;

    TemperatureSums(ec, dt, d, s);
    const double cp0 = IdealCpOverR(gas, t);
    const double s60 = static_cast<double>(static_cast<float>(s.s60));
    const double w = 1.0 + s.s58 + (1.0 + s60) * (1.0 + s60) / (cp0 - 1.0 + s.s68);
    st.k_adiabatic = static_cast<float>(w / z);
    st.sound_speed = static_cast<float>(std::sqrt(1000.0 * kGasConstant / gas.m_mix * t * w));
    return result;
}

Gost30319_3Result Solve(const Gost30319_3Gas& gas, float p_kpa, float t_k, int max_passes, bool full) {
    if (!Computable(gas, p_kpa, t_k)) return SolveAt(gas, AtTemperature{}, p_kpa, t_k, max_passes, full);
    return SolveAt(gas, TemperatureTerms(gas, t_k), p_kpa, t_k, max_passes, full);
}

// The set-up the property service keeps: the composition terms and the state at standard conditions.
struct Gost30319_3Terms final : GasTerms {
    Gost30319_3Gas gas;
    MediumState standard;
};

class Gost30319_3GasMethod final : public GasMethod {
public:
    GasSetup Setup(MediumInputs& inputs, MediumRecord& record) const override {
        auto terms = std::make_shared<Gost30319_3Terms>();
        terms->gas = Gost30319_3Prepare(inputs.gas_composition, inputs.composition_basis);
        terms->standard = Gost30319_3Evaluate(terms->gas, kStandardPressureKpa, kStandardTemperatureK).state;
        const MediumState& st = terms->standard;
        inputs.composition_sum = st.composition_sum;
        record.name = "газ по ГОСТ30319.3";
        record.rho_st = st.rho;
        // A composition that cannot be computed leaves no density to divide by; its nodes all fail.
        record.r_gas = st.rho > 0.0f
                           ? static_cast<float>(101325.0 / (293.15 * static_cast<double>(st.rho)))
                           : 0.0f;
        record.k_adiabatic = st.k_adiabatic;
        GasSetup setup{st.k_ratio};
        setup.terms = std::move(terms);
        return setup;
    }

    GasNode Node(const MediumInputs& inputs, const GasSetup& setup, float p_kpa, float t_k) const override {
        const auto* terms = dynamic_cast<const Gost30319_3Terms*>(setup.terms.get());
        const MediumState st =
            terms ? Solve(terms->gas, p_kpa, t_k, kGost30319_3MaxPasses, false).state
                  : Gost30319_3State(inputs.gas_composition, p_kpa, t_k, inputs.composition_basis);
        GasNode node;
        if (setup.z_st > 0.0) node.k_ratio = static_cast<float>(st.k_ratio / setup.z_st);
        node.mu = st.mu;
        return node;
    }

    std::array<GasNode, kMediumGrid> NodeColumn(const MediumInputs& inputs, const GasSetup& setup,
                                                const std::array<float, kMediumGrid>& p_kpa, float t_k) const override {
        const auto* terms = dynamic_cast<const Gost30319_3Terms*>(setup.terms.get());
        if (!terms) return GasMethod::NodeColumn(inputs, setup, p_kpa, t_k);
        const Gost30319_3Gas& gas = terms->gas;
        const AtTemperature at = Computable(gas, 1.0, t_k) ? TemperatureTerms(gas, t_k) : AtTemperature{};
        std::array<GasNode, kMediumGrid> column;
        for (std::size_t j = 0; j < column.size(); ++j) {
            const MediumState st = SolveAt(gas, at, p_kpa[j], t_k, kGost30319_3MaxPasses, false).state;
            if (setup.z_st > 0.0) column[j].k_ratio = static_cast<float>(st.k_ratio / setup.z_st);
            column[j].mu = st.mu;
        }
        return column;
    }

    std::optional<MediumState> StateAt(const MediumInputs& inputs, float p_kpa, float t_k) const override {
        return Gost30319_3State(inputs.gas_composition, p_kpa, t_k, inputs.composition_basis);
    }

    std::optional<MediumState> StateWith(const MediumInputs& inputs, const GasSetup& setup, float p_kpa,
                                         float t_k) const override {
        const auto* terms = dynamic_cast<const Gost30319_3Terms*>(setup.terms.get());
        if (!terms) return StateAt(inputs, p_kpa, t_k);
        return Gost30319_3Evaluate(terms->gas, p_kpa, t_k).state;
    }

    std::optional<MediumState> StandardStateWith(const MediumInputs& inputs, const GasSetup& setup) const override {
        const auto* terms = dynamic_cast<const Gost30319_3Terms*>(setup.terms.get());
        if (!terms) return StateAt(inputs, kStandardPressureKpa, kStandardTemperatureK);
        return terms->standard;
    }
};

}  // namespace

Gost30319_3Gas Gost30319_3Prepare(const std::array<float, 24>& gas_composition, std::uint16_t basis) {
    Gost30319_3Gas gas;
    const Composition comp = MolarFractions(gas_composition, basis);
    gas.composition_sum = static_cast<float>(100.0 * comp.rounded_sum);
    gas.usable = comp.usable;
    if (!gas.usable) return gas;
    gas.x = comp.x;
    for (int i = 0; i < kComponents; ++i) {
        if (gas.x[i] != 0.0) gas.present[gas.count++] = i;
    }
    for (int i = 0; i < kComponents; ++i) gas.m_mix += gas.x[i] * kComponentData[i].m_g_mol;
    MixtureTerms(gas);
    ViscosityTerms(gas);
    return gas;
}

Gost30319_3Result Gost30319_3Evaluate(const Gost30319_3Gas& gas, float p_kpa, float t_k, int max_passes) {
    return Solve(gas, p_kpa, t_k, max_passes, true);
}

Gost30319_3Result Gost30319_3Evaluate(const std::array<float, 24>& gas_composition, float p_kpa, float t_k,
                                      std::uint16_t basis, int max_passes) {
    return Solve(Gost30319_3Prepare(gas_composition, basis), p_kpa, t_k, max_passes, true);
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
