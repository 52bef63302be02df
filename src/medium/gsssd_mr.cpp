#include "medium/gsssd_mr.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <numbers>
#include <system_error>

#include "medium/gsssd_mr_data.h"

namespace veltor {

namespace {

using namespace gsssd_mr;

using Fractions = std::array<double, kMaxComponents>;
template <class T>
using PairArray = std::array<std::array<T, kMaxComponents>, kMaxComponents>;
template <class T>
using TripleArray = std::array<PairArray<T>, kMaxComponents>;

// What tells the two methods apart.
struct MethodTraits {
    int components;
    const Component* table;
    const VirialSeries* polar_b;  // B series of the polar component with itself
    const VirialSeries* polar_c;  // C series of the polar component with itself (the pure triple)
    bool water_viscosity;         // water-water collision integral and initial-density series
    bool helium_omega;            // helium-helium collision integral
};

constexpr MethodTraits kMr135Traits{kMr135Components, kMr135.data(), &kBWater, &kCWater, true, false};
constexpr MethodTraits kMr118Traits{kMr118Components, kMr118.data(), &kBAmmonia, &kCAmmonia, false, true};

// Mixing-rule quantities that depend on the constants alone, built once per method.
struct Geometry {
    PairArray<double> b_size{};      // 1.26127 sigma_ij^3, cm3/mol
    PairArray<double> eps{};         // eps_ij, K
    TripleArray<double> c_size{};    // 1.26127^2 sigma_ijk^6, cm6/mol2
    TripleArray<double> eps3{};      // eps_ijk, K
    PairArray<double> sv2{};         // sigma_v,ij^2, Å^2
    PairArray<double> sv3{};         // sigma_v,ij^3, Å^3
    PairArray<double> ev{};          // eps_v,ij, K
    PairArray<double> pair_mass{};   // 2 Mi Mj / (Mi + Mj), g/mol
    PairArray<double> mass_ratio{};  // Mi Mj / (Mi + Mj)^2
    TripleArray<double> sv6{};       // sigma_v,ijk^6, Å^6
    TripleArray<double> ev3{};       // eps_v,ijk, K
};

std::unique_ptr<const Geometry> BuildGeometry(const MethodTraits& m) {
    auto built = std::make_unique<Geometry>();
    Geometry& g = *built;
    const int n = m.components;
    PairArray<double> sigma{}, sigma_v{};
    for (int i = 0; i < n; ++i) {
        const Component& ci = m.table[i];
        for (int j = 0; j < n; ++j) {
            const Component& cj = m.table[j];
            sigma[i][j] = (ci.sigma_a + cj.sigma_a) / 2.0;
            g.eps[i][j] = std::sqrt(ci.eps_k * cj.eps_k);
            g.b_size[i][j] = kBFactor * sigma[i][j] * sigma[i][j] * sigma[i][j];
            sigma_v[i][j] = (ci.sigma_v_a + cj.sigma_v_a) / 2.0;
            g.ev[i][j] = std::sqrt(ci.eps_v_k * cj.eps_v_k);
            g.sv2[i][j] = sigma_v[i][j] * sigma_v[i][j];
            g.sv3[i][j] = g.sv2[i][j] * sigma_v[i][j];
            g.pair_mass[i][j] = 2.0 * ci.m_g_mol * cj.m_g_mol / (ci.m_g_mol + cj.m_g_mol);
            g.mass_ratio[i][j] = ci.m_g_mol * cj.m_g_mol / ((ci.m_g_mol + cj.m_g_mol) * (ci.m_g_mol + cj.m_g_mol));
        }
    }
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            for (int k = 0; k < n; ++k) {
                const double s = std::cbrt(sigma[i][j] * sigma[i][k] * sigma[j][k]);
                const double s3 = s * s * s;
                g.c_size[i][j][k] = kBFactor * kBFactor * s3 * s3;
                g.eps3[i][j][k] = std::cbrt(g.eps[i][j] * g.eps[i][k] * g.eps[j][k]);
                const double sv = std::cbrt(sigma_v[i][j] * sigma_v[i][k] * sigma_v[j][k]);
                const double sv3 = sv * sv * sv;
                g.sv6[i][j][k] = sv3 * sv3;
                g.ev3[i][j][k] = std::cbrt(g.ev[i][j] * g.ev[i][k] * g.ev[j][k]);
            }
        }
    }
    return built;
}

const Geometry& GeometryOf(const MethodTraits& m) {
    static const std::unique_ptr<const Geometry> mr135 = BuildGeometry(kMr135Traits);
    static const std::unique_ptr<const Geometry> mr118 = BuildGeometry(kMr118Traits);
    return &m == &kMr135Traits ? *mr135 : *mr118;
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
    Fractions x{};              // molar fractions by component
    double rounded_sum = 0.0;   // sum of the rounded entered fractions
    std::array<int, kMaxComponents> present{};  // components with a non-zero fraction, ascending
    int count = 0;
};

Composition MolarFractions(const MethodTraits& m, const std::array<float, 24>& gas_composition,
                           std::uint16_t basis) {
    Composition out;
    Fractions entered{};
    for (int slot = 0; slot < m.components; ++slot) {
        const double x = RoundedFraction(gas_composition[slot]);
        entered[kCompositionSlot[slot]] = x;
        out.rounded_sum += x;
    }
    if (basis == 0) {
        // Volume fractions of the real components at standard conditions to molar fractions.
        double weighted = 0.0;
        for (int i = 0; i < m.components; ++i) weighted += entered[i] / m.table[i].z_st;
        if (weighted != 0.0) {
            for (int i = 0; i < m.components; ++i) out.x[i] = entered[i] / m.table[i].z_st / weighted;
        }
    } else if (basis == 2) {
        out.x = entered;
    }
    // Any other basis (the mass basis among them) leaves the molar row empty.
    for (int i = 0; i < m.components; ++i) {
        if (out.x[i] != 0.0) out.present[out.count++] = i;
    }
    return out;
}

// A reduced virial series and its temperature derivatives: v = sum a_k T*^(-k/2),
// t1 = T dv/dT, t2 = T^2 d2v/dT2.
struct SeriesValue {
    double v = 0.0, t1 = 0.0, t2 = 0.0;
};

SeriesValue VirialSum(const VirialSeries& a, double t_reduced) {
    const double r = 1.0 / std::sqrt(t_reduced);
    SeriesValue s;
    double rk = 1.0;
    for (int k = 0; k < kVirialTerms; ++k) {
        const double term = a[k] * rk;
        const double half = 0.5 * k;
        s.v += term;
        s.t1 += -half * term;
        s.t2 += half * (half + 1.0) * term;
        rk *= r;
    }
    return s;
}

double OmegaSum(const OmegaSeries& a, double t_reduced) {
    const double r = 1.0 / std::sqrt(t_reduced);
    double sum = 0.0;
    double rm = 1.0;
    for (int m = 0; m < kOmegaTerms; ++m) {
        sum += a[m] * rm;
        rm *= r;
    }
    return sum;
}

// Sum of a T*^(half_power / 2) over the terms; half powers lie within -10..8.
template <std::size_t N>
double PowerSum(const std::array<PowerTerm, N>& terms, double t_reduced) {
    constexpr int kLow = -10, kHigh = 8;
    std::array<double, kHigh - kLow + 1> powers{};
    const double h = std::sqrt(t_reduced);
    powers[-kLow] = 1.0;
    for (int e = 1; e <= kHigh; ++e) powers[e - kLow] = powers[e - 1 - kLow] * h;
    for (int e = -1; e >= kLow; --e) powers[e - kLow] = powers[e + 1 - kLow] / h;
    double sum = 0.0;
    for (const PowerTerm& t : terms) sum += t.a * powers[t.half_power - kLow];
    return sum;
}

int TripleWeight(int i, int j, int k) {
    if (i == j && j == k) return 1;
    if (i == j || j == k) return 3;
    return 6;
}

// Largest real root of V^3 + a1 V^2 + a2 V + a3 = 0.
double LargestRoot(double a1, double a2, double a3) {
    const double q = (a1 * a1 - 3.0 * a2) / 9.0;
    const double s = (2.0 * a1 * a1 * a1 - 9.0 * a1 * a2 + 27.0 * a3) / 54.0;
    const double d = q * q * q - s * s;
    const double shift = -a1 / 3.0;
    if (d > 0.0) {
        // Three real roots; rounding may carry the cosine a hair past 1.
        const double theta = std::acos(std::clamp(s / std::pow(q, 1.5), -1.0, 1.0)) / 3.0;
        const double amp = -2.0 * std::sqrt(q);
        double v = -HUGE_VAL;
        for (int n = 0; n < 3; ++n) v = std::max(v, amp * std::cos(theta + 2.0 * std::numbers::pi * n / 3.0) + shift);
        return v;
    }
    if (d == 0.0) {
        const double c = std::cbrt(s);
        return std::max(-2.0 * c, c) + shift;
    }
    const double sign = s < 0.0 ? -1.0 : 1.0;
    if (q > 0.0) return -2.0 * sign * std::sqrt(q) * std::cosh(std::acosh(std::fabs(s) / std::pow(q, 1.5)) / 3.0) + shift;
    if (q < 0.0) return -2.0 * std::sqrt(-q) * std::sinh(std::asinh(s / std::pow(-q, 1.5)) / 3.0) + shift;
    return -std::cbrt(2.0 * s) + shift;
}

// Mixture viscosity of the dilute gas, µPa s, by the first Chapman-Enskog approximation x^T H^-1 x.
double DiluteViscosity(const MethodTraits& m, const Geometry& g, const Composition& comp, double t_k) {
    const int n = comp.count;
    std::array<std::array<double, kMaxComponents>, kMaxComponents> mu{}, a_ratio{};  // compact indices
    for (int a = 0; a < n; ++a) {
        const int i = comp.present[a];
        for (int b = a; b < n; ++b) {
            const int j = comp.present[b];
            const double t_red = t_k / g.ev[i][j];
            const OmegaSeries* o22 = &kOmega22;
            if (i == j && i == kPolar && m.water_viscosity) o22 = &kOmega22Water;
            if (i == j && i == kHelium && m.helium_omega) o22 = &kOmega22Helium;
            const double omega22 = OmegaSum(*o22, t_red);
            const double omega11 = OmegaSum(kOmega11, t_red);
            mu[a][b] = mu[b][a] = 2.6693 * std::sqrt(g.pair_mass[i][j] * t_k) / (g.sv2[i][j] * omega22);
            a_ratio[a][b] = a_ratio[b][a] = 5.0 * omega11 / (3.0 * omega22);
        }
    }
    // The matrix with the fractions as its border row and column, the corner last.
    std::array<std::array<double, kMaxComponents + 1>, kMaxComponents + 1> h{};
    for (int a = 0; a < n; ++a) {
        const int i = comp.present[a];
        const double xi = comp.x[i];
        const double mi = m.table[i].m_g_mol;
        double diag = xi * xi / mu[a][a];
        for (int b = 0; b < n; ++b) {
            if (b == a) continue;
            const int j = comp.present[b];
            const double xj = comp.x[j];
            const double mj = m.table[j].m_g_mol;
            const double common = 2.0 * xi * xj / mu[a][b] * g.mass_ratio[i][j];
            diag += common * (a_ratio[a][b] + mj / mi);
            h[a][b] = -common * (a_ratio[a][b] - 1.0);
        }
        h[a][a] = diag;
        h[a][n] = xi;
        h[n][a] = xi;
    }
    h[n][n] = 0.0;
    for (int p = 0; p < n; ++p) {
        for (int r = p + 1; r <= n; ++r) {
            const double f = h[r][p] / h[p][p];
            for (int c = p; c <= n; ++c) h[r][c] -= f * h[p][c];
        }
    }
    return -h[n][n];
}

MediumState Evaluate(const MethodTraits& m, const std::array<float, 24>& gas_composition, float p_kpa, float t_k,
                     std::uint16_t basis) {
    MediumState st;
    const Composition comp = MolarFractions(m, gas_composition, basis);
    st.composition_sum = static_cast<float>(100.0 * comp.rounded_sum);
    st.k_ratio = -1.0;
    const double p_mpa = static_cast<double>(p_kpa) / 1000.0;
    const double t = t_k;
    if (comp.count == 0 || !(p_mpa > 0.0) || !(t > 0.0) || !std::isfinite(p_mpa) || !std::isfinite(t)) return st;

    const Geometry& g = GeometryOf(m);
    const Fractions& x = comp.x;
    const int n = comp.count;

    // Second virial coefficient and its derivatives, cm3/mol.
    double b = 0.0, tdb = 0.0, t2d2b = 0.0;
    for (int a = 0; a < n; ++a) {
        const int i = comp.present[a];
        for (int c = a; c < n; ++c) {
            const int j = comp.present[c];
            const VirialSeries& series = (i == kPolar && j == kPolar) ? *m.polar_b : kB;
            const SeriesValue s = VirialSum(series, t / g.eps[i][j]);
            const double w = (i == j ? 1.0 : 2.0) * x[i] * x[j] * g.b_size[i][j];
            b += w * s.v;
            tdb += w * s.t1;
            t2d2b += w * s.t2;
        }
    }
    // Third virial coefficient and its derivatives, cm6/mol2.
    double cc = 0.0, tdc = 0.0, t2d2c = 0.0;
    for (int a = 0; a < n; ++a) {
        const int i = comp.present[a];
        for (int c = a; c < n; ++c) {
            const int j = comp.present[c];
            for (int e = c; e < n; ++e) {
                const int k = comp.present[e];
                const bool polar = i == kPolar && j == kPolar && k == kPolar;
                const SeriesValue s = VirialSum(polar ? *m.polar_c : kC, t / g.eps3[i][j][k]);
                const double w = TripleWeight(i, j, k) * x[i] * x[j] * x[k] * g.c_size[i][j][k];
                cc += w * s.v;
                tdc += w * s.t1;
                t2d2c += w * s.t2;
            }
        }
    }

    const double rt_p = kGasConstant * t / p_mpa;
    const double v = LargestRoot(-rt_p, -rt_p * b, -rt_p * cc);
    if (!(v > 0.0) || !std::isfinite(v)) return st;
    const double z = 1.0 + b / v + cc / (v * v);
    if (!(z > 0.0)) return st;

    double m_mix = 0.0;
    double cp0 = 0.0;
    const double tt = 0.01 * t;
    for (int a = 0; a < n; ++a) {
        const int i = comp.present[a];
        const Component& ci = m.table[i];
        m_mix += x[i] * ci.m_g_mol;
        cp0 += x[i] * (ci.cp0[0] + tt * (ci.cp0[1] + tt * (ci.cp0[2] + tt * ci.cp0[3])));
    }
    const double rho = 1000.0 * m_mix / v;

    const double v2 = v * v;
    const double d1 = 2.0 * b / v + 3.0 * cc / v2;
    const double d2 = (b + tdb) / v + (cc + tdc) / v2;
    const double d3 = -((2.0 * tdb + t2d2b) / v + (2.0 * tdc + t2d2c) / (2.0 * v2));
    const double kappa = ((1.0 + d2) * (1.0 + d2) / (cp0 - 1.0 + d3) + 1.0 + d1) / z;

    // Initial-density viscosity coefficients, Å^3 and Å^6.
    double b_eta = 0.0;
    for (int a = 0; a < n; ++a) {
        const int i = comp.present[a];
        for (int c = a; c < n; ++c) {
            const int j = comp.present[c];
            const double t_red = t / g.ev[i][j];
            const double series = (m.water_viscosity && i == kPolar && j == kPolar) ? PowerSum(kEtaPairWater, t_red)
                                                                                   : PowerSum(kEtaPair, t_red);
            b_eta += (i == j ? 1.0 : 2.0) * x[i] * x[j] * g.sv3[i][j] * series;
        }
    }
    double c_eta = 0.0;
    for (int a = 0; a < n; ++a) {
        const int i = comp.present[a];
        for (int c = a; c < n; ++c) {
            const int j = comp.present[c];
            for (int e = c; e < n; ++e) {
                const int k = comp.present[e];
                const double t_red = t / g.ev3[i][j][k];
                const bool water = m.water_viscosity && i == kPolar && j == kPolar && k == kPolar;
                const double series = water ? PowerSum(kEtaTripleWater, t_red) : PowerSum(kEtaTriple, t_red);
                c_eta += TripleWeight(i, j, k) * x[i] * x[j] * x[k] * g.sv6[i][j][k] * series;
            }
        }
    }
    const double mu0 = DiluteViscosity(m, g, comp, t);
    const double number_density = 6.0221367e-4 * rho;  // molecules per Å^3 times g/mol
    const double mu = mu0 * (1.0 + b_eta * number_density / m_mix +
                             c_eta * number_density * number_density / (m_mix * m_mix));
    if (!std::isfinite(rho) || !std::isfinite(kappa) || !std::isfinite(mu) || !(mu > 0.0)) return st;

    st.k_ratio = z;
    st.rho = static_cast<float>(rho);
    st.k_adiabatic = static_cast<float>(kappa);
    st.mu = static_cast<float>(mu * 1e-6);
    st.sound_speed = 0.0f;
    st.k_ratio_copy = 0.0;
    return st;
}

class MrGasMethod final : public GasMethod {
public:
    MrGasMethod(const MethodTraits& traits, const char* name) : traits_(traits), name_(name) {}

    GasSetup Setup(MediumInputs& inputs, MediumRecord& record) const override {
        // The sum of the composition stays with the state at the point; the record set-up keeps only
        // the standard-condition constants.
        const MediumState st =
            Evaluate(traits_, inputs.gas_composition, kStandardPressureKpa, kStandardTemperatureK, inputs.composition_basis);
        record.name = name_;
        record.rho_st = st.rho;
        // A composition that cannot be computed leaves no density to divide by; its nodes all fail.
        record.r_gas = st.rho > 0.0f ? static_cast<float>(101325.0 / (293.15 * static_cast<double>(st.rho))) : 0.0f;
        record.k_adiabatic = st.k_adiabatic;
        return GasSetup{st.k_ratio};
    }

    GasNode Node(const MediumInputs& inputs, const GasSetup& setup, float p_kpa, float t_k) const override {
        const MediumState st = Evaluate(traits_, inputs.gas_composition, p_kpa, t_k, inputs.composition_basis);
        GasNode node;
        if (setup.z_st > 0.0 && st.k_ratio > 0.0) node.k_ratio = static_cast<float>(st.k_ratio / setup.z_st);
        node.mu = st.mu;
        return node;
    }

    std::optional<MediumState> StateAt(const MediumInputs& inputs, float p_kpa, float t_k) const override {
        return Evaluate(traits_, inputs.gas_composition, p_kpa, t_k, inputs.composition_basis);
    }

private:
    const MethodTraits& traits_;
    const char* name_;
};

}  // namespace

MediumState Mr135State(const std::array<float, 24>& gas_composition, float p_kpa, float t_k, std::uint16_t basis) {
    return Evaluate(kMr135Traits, gas_composition, p_kpa, t_k, basis);
}

MediumState Mr118State(const std::array<float, 24>& gas_composition, float p_kpa, float t_k, std::uint16_t basis) {
    return Evaluate(kMr118Traits, gas_composition, p_kpa, t_k, basis);
}

const GasMethod& Mr135Method() {
    static const MrGasMethod method(kMr135Traits, "газ по ГСССД МР135");
    return method;
}

const GasMethod& Mr118Method() {
    static const MrGasMethod method(kMr118Traits, "газ по ГСССД МР118");
    return method;
}

}  // namespace veltor
