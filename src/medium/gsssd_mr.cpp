#include "medium/gsssd_mr.h"


#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "medium/gsssd_mr_data.h"
#include "medium/half_powers.h"
#include "medium/rounded_fraction.h"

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
    PairArray<double> mu_factor{};   // 2.6693 (2 Mi Mj / (Mi + Mj))^0.5 / sigma_v,ij^2
    PairArray<double> sqrt_ev{};     // eps_v,ij^0.5, K^0.5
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
            g.mu_factor[i][j] = 2.6693 * std::sqrt(2.0 * ci.m_g_mol * cj.m_g_mol / (ci.m_g_mol + cj.m_g_mol)) / g.sv2[i][j];
            g.sqrt_ev[i][j] = std::sqrt(g.ev[i][j]);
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

// The series of the method run over T^(h/2) for h within -12..10.
using SeriesPowers = HalfPowers<12, 10>;

// The initial-density series take T*^(h/2) for h within -10..8.
constexpr int kEtaLow = -10, kEtaHigh = 8;
constexpr int kEtaPowers = kEtaHigh - kEtaLow + 1;

// What a gas by these methods derives from its composition alone. The virial coefficients are sums
// over the pairs and triples present of a weight times a series in T*^(-1/2) = (eps / T)^(1/2); taken
// power by power, each is a series in T^(-1/2) whose coefficients depend on the composition alone.
struct MrGas {
    const MethodTraits* method = nullptr;
    Composition comp;
    float composition_sum = 0.0f;  // %
    double m_mix = 0.0;            // g/mol
    // B = sum b_coef[k] T^(-k/2), cm3/mol, and C = sum c_coef[k] T^(-k/2), cm6/mol2.
    std::array<double, kVirialTerms> b_coef{}, c_coef{};
    // The initial-density viscosity coefficients: sum eta_coef[h] T^(h/2), h = -10..8, Å^3 and Å^6.
    std::array<double, kEtaPowers> b_eta_coef{}, c_eta_coef{};
    // The dilute-gas viscosity over the pairs present (compact indices): eps_v^0.5, the collision
    // integral Omega(2,2) used, the pair viscosity over T^(1/2) Omega(2,2), and the weights of the
    // Chapman-Enskog matrix: 2 xi xj Mi Mj / (Mi + Mj)^2 and xi^2, each over that pair factor.
    PairArray<double> sqrt_ev{}, mu_factor{}, weight{};
    PairArray<const OmegaSeries*> omega22{};
    PairArray<double> mass_quotient{};  // Mj / Mi
};

// Adds weight * sum over k of series[k] (eps^(1/2))^k T^(-k/2) to coef.
void AddSeries(std::array<double, kVirialTerms>& coef, const VirialSeries& series, double weight, double eps) {
    const double root = std::sqrt(eps);
    double e = 1.0;
    for (int k = 0; k < kVirialTerms; ++k) {
        coef[k] += weight * series[k] * e;
        e *= root;
    }
}

// Adds weight * sum of a T*^(h/2) = a eps^(-h/2) T^(h/2) over the terms to coef.
template <std::size_t N>
void AddPowerSeries(std::array<double, kEtaPowers>& coef, const std::array<PowerTerm, N>& terms, double weight,
                    double eps) {
    const SeriesPowers e(eps);
    for (const PowerTerm& t : terms) coef[t.half_power - kEtaLow] += weight * t.a * e.Of(-t.half_power);
}

MrGas Prepare(const MethodTraits& m, const std::array<float, 24>& gas_composition, std::uint16_t basis) {
    MrGas gas;
    gas.method = &m;
    gas.comp = MolarFractions(m, gas_composition, basis);
    gas.composition_sum = static_cast<float>(100.0 * gas.comp.rounded_sum);
    const Composition& comp = gas.comp;
    const Geometry& g = GeometryOf(m);
    const Fractions& x = comp.x;
    const int n = comp.count;
    for (int a = 0; a < n; ++a) gas.m_mix += x[comp.present[a]] * m.table[comp.present[a]].m_g_mol;

    for (int a = 0; a < n; ++a) {
        const int i = comp.present[a];
        for (int c = a; c < n; ++c) {
            const int j = comp.present[c];
            const double xx = (i == j ? 1.0 : 2.0) * x[i] * x[j];
            AddSeries(gas.b_coef, (i == kPolar && j == kPolar) ? *m.polar_b : kB, xx * g.b_size[i][j], g.eps[i][j]);
            const bool water = m.water_viscosity && i == kPolar && j == kPolar;
            if (water) {
                AddPowerSeries(gas.b_eta_coef, kEtaPairWater, xx * g.sv3[i][j], g.ev[i][j]);
            } else {
                AddPowerSeries(gas.b_eta_coef, kEtaPair, xx * g.sv3[i][j], g.ev[i][j]);
            }
            for (int e = c; e < n; ++e) {
                const int k = comp.present[e];
                const double xxx = TripleWeight(i, j, k) * x[i] * x[j] * x[k];
                const bool polar = i == kPolar && j == kPolar && k == kPolar;
                AddSeries(gas.c_coef, polar ? *m.polar_c : kC, xxx * g.c_size[i][j][k], g.eps3[i][j][k]);
                if (m.water_viscosity && polar) {
                    AddPowerSeries(gas.c_eta_coef, kEtaTripleWater, xxx * g.sv6[i][j][k], g.ev3[i][j][k]);
                } else {
                    AddPowerSeries(gas.c_eta_coef, kEtaTriple, xxx * g.sv6[i][j][k], g.ev3[i][j][k]);
                }
            }
        }
    }

    for (int a = 0; a < n; ++a) {
        const int i = comp.present[a];
        for (int b = 0; b < n; ++b) {
            const int j = comp.present[b];
            gas.sqrt_ev[a][b] = g.sqrt_ev[i][j];
            gas.mu_factor[a][b] = g.mu_factor[i][j];
            const OmegaSeries* o22 = &kOmega22;
            if (i == j && i == kPolar && m.water_viscosity) o22 = &kOmega22Water;
            if (i == j && i == kHelium && m.helium_omega) o22 = &kOmega22Helium;
            gas.omega22[a][b] = o22;
            gas.weight[a][b] = (a == b ? x[i] * x[i] : 2.0 * x[i] * x[j] * g.mass_ratio[i][j]) / g.mu_factor[i][j];
            gas.mass_quotient[a][b] = m.table[j].m_g_mol / m.table[i].m_g_mol;
        }
    }
    return gas;
}

// Sum of a_m y^m, m = 0..9.
double OmegaSum(const OmegaSeries& a, double y) {
    double sum = a[kOmegaTerms - 1];
    for (int m = kOmegaTerms - 2; m >= 0; --m) sum = sum * y + a[m];
    return sum;
}

// Mixture viscosity of the dilute gas, µPa s, by the first Chapman-Enskog approximation x^T H^-1 x.
double DiluteViscosity(const MrGas& gas, double inv_root_t) {
    const Composition& comp = gas.comp;
    const int n = comp.count;
    // The matrix with the fractions as its border row and column, the corner last. With
    // T* = T / eps_v, the pair viscosity is mu_factor T^(1/2) / Omega22(T*).
    std::array<std::array<double, kMaxComponents + 1>, kMaxComponents + 1> h;
    std::array<double, kMaxComponents> diag{};
    for (int a = 0; a < n; ++a) {
        for (int b = a; b < n; ++b) {
            const double y = gas.sqrt_ev[a][b] * inv_root_t;  // T*^(-1/2)
            const double omega22 = OmegaSum(*gas.omega22[a][b], y);
            const double scale = omega22 * inv_root_t;  // mu_factor over the pair viscosity
            if (a == b) {
                diag[a] += gas.weight[a][a] * scale;
                continue;
            }
            const double a_ratio = 5.0 * OmegaSum(kOmega11, y) / (3.0 * omega22);
            const double common_ab = gas.weight[a][b] * scale;
            const double common_ba = gas.weight[b][a] * scale;
            diag[a] += common_ab * (a_ratio + gas.mass_quotient[a][b]);
            diag[b] += common_ba * (a_ratio + gas.mass_quotient[b][a]);
            h[a][b] = -common_ab * (a_ratio - 1.0);
            h[b][a] = -common_ba * (a_ratio - 1.0);
        }
    }
    for (int a = 0; a < n; ++a) {
        const double xi = comp.x[comp.present[a]];
        h[a][a] = diag[a];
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

MediumState Evaluate(const MrGas& gas, float p_kpa, float t_k) {
    MediumState st;
    st.composition_sum = gas.composition_sum;
    st.k_ratio = -1.0;
    const double p_mpa = static_cast<double>(p_kpa) / 1000.0;
    const double t = t_k;
    const Composition& comp = gas.comp;
    if (comp.count == 0 || !(p_mpa > 0.0) || !(t > 0.0) || !std::isfinite(p_mpa) || !std::isfinite(t)) return st;
    const MethodTraits& m = *gas.method;
    const SeriesPowers tp(t);

    // The second and third virial coefficients and T d/dT, T^2 d2/dT2 of each.
    double b = 0.0, tdb = 0.0, t2d2b = 0.0, cc = 0.0, tdc = 0.0, t2d2c = 0.0;
    for (int k = 0; k < kVirialTerms; ++k) {
        const double half = 0.5 * k;
        const double bk = gas.b_coef[k] * tp.Of(-k);
        const double ck = gas.c_coef[k] * tp.Of(-k);
        b += bk;
        tdb += -half * bk;
        t2d2b += half * (half + 1.0) * bk;
        cc += ck;
        tdc += -half * ck;
        t2d2c += half * (half + 1.0) * ck;
    }

    const double rt_p = kGasConstant * t / p_mpa;
    const double v = LargestRoot(-rt_p, -rt_p * b, -rt_p * cc);
    if (!(v > 0.0) || !std::isfinite(v)) return st;
    const double z = 1.0 + b / v + cc / (v * v);
    if (!(z > 0.0)) return st;

    double cp0 = 0.0;
    const double tt = 0.01 * t;
    for (int a = 0; a < comp.count; ++a) {
        const int i = comp.present[a];
        const Component& ci = m.table[i];
        cp0 += comp.x[i] * (ci.cp0[0] + tt * (ci.cp0[1] + tt * (ci.cp0[2] + tt * ci.cp0[3])));
    }
    const double m_mix = gas.m_mix;
    const double rho = 1000.0 * m_mix / v;

    const double v2 = v * v;
    const double d1 = 2.0 * b / v + 3.0 * cc / v2;
    const double d2 = (b + tdb) / v + (cc + tdc) / v2;
    const double d3 = -((2.0 * tdb + t2d2b) / v + (2.0 * tdc + t2d2c) / (2.0 * v2));
    const double kappa = ((1.0 + d2) * (1.0 + d2) / (cp0 - 1.0 + d3) + 1.0 + d1) / z;

    // Initial-density viscosity coefficients, Å^3 and Å^6.
    double b_eta = 0.0, c_eta = 0.0;
    for (int h = kEtaLow; h <= kEtaHigh; ++h) {
        b_eta += gas.b_eta_coef[h - kEtaLow] * tp.Of(h);
        c_eta += gas.c_eta_coef[h - kEtaLow] * tp.Of(h);
    }
    const double mu0 = DiluteViscosity(gas, tp.Of(-1));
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

MediumState Evaluate(const MethodTraits& m, const std::array<float, 24>& gas_composition, float p_kpa, float t_k,
                     std::uint16_t basis) {
    return Evaluate(Prepare(m, gas_composition, basis), p_kpa, t_k);
}

// The set-up the property service keeps: the composition terms and the state at standard conditions.
struct MrTerms final : GasTerms {
    MrGas gas;
    MediumState standard;
};

class MrGasMethod final : public GasMethod {
public:
    MrGasMethod(const MethodTraits& traits, const char* name) : traits_(traits), name_(name) {}

    GasSetup Setup(MediumInputs& inputs, MediumRecord& record) const override {
        auto terms = std::make_shared<MrTerms>();
        terms->gas = Prepare(traits_, inputs.gas_composition, inputs.composition_basis);
        terms->standard = Evaluate(terms->gas, kStandardPressureKpa, kStandardTemperatureK);
        // The sum of the composition stays with the state at the point; the record set-up keeps only
        // the standard-condition constants.
        const MediumState& st = terms->standard;
        record.name = name_;
        record.rho_st = st.rho;
        // A composition that cannot be computed leaves no density to divide by; its nodes all fail.
        record.r_gas = st.rho > 0.0f ? static_cast<float>(101325.0 / (293.15 * static_cast<double>(st.rho))) : 0.0f;
        record.k_adiabatic = st.k_adiabatic;
        GasSetup setup{st.k_ratio};
        setup.terms = std::move(terms);
        return setup;
    }

    GasNode Node(const MediumInputs& inputs, const GasSetup& setup, float p_kpa, float t_k) const override {
        const MediumState st = *StateWith(inputs, setup, p_kpa, t_k);
        GasNode node;
        if (setup.z_st > 0.0 && st.k_ratio > 0.0) node.k_ratio = static_cast<float>(st.k_ratio / setup.z_st);
        node.mu = st.mu;
        return node;
    }

    std::optional<MediumState> StateAt(const MediumInputs& inputs, float p_kpa, float t_k) const override {
        return Evaluate(traits_, inputs.gas_composition, p_kpa, t_k, inputs.composition_basis);
    }

    std::optional<MediumState> StateWith(const MediumInputs& inputs, const GasSetup& setup, float p_kpa,
                                         float t_k) const override {
        const auto* terms = dynamic_cast<const MrTerms*>(setup.terms.get());
        if (!terms || terms->gas.method != &traits_) return StateAt(inputs, p_kpa, t_k);
        return Evaluate(terms->gas, p_kpa, t_k);
    }

    std::optional<MediumState> StandardStateWith(const MediumInputs& inputs, const GasSetup& setup) const override {
        const auto* terms = dynamic_cast<const MrTerms*>(setup.terms.get());
        if (!terms || terms->gas.method != &traits_) return StateAt(inputs, kStandardPressureKpa, kStandardTemperatureK);
        return terms->standard;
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
