#include "medium/petroleum_gsssd.h"

#include <cmath>

namespace veltor {

namespace {

constexpr double kGasConstantJ = 8314.441;          // J/(kmol K), of the specific gas constant
constexpr double kGasConstantReduced = 8.31451;     // kJ/(kmol K), of the pseudo-critical pressure
constexpr double kAvogadroPerCubicAngstrom = 6.0221367e-4;  // N_A * 1e-30 m3, in m3/kmol

// Group substances: molar mass (kg/kmol), critical temperature (K), critical density (kg/m3),
// acentric factor, Lennard-Jones diameter (Å) and well depth over Boltzmann's constant (K).
struct GsssdGroup {
    double m;
    double tc;
    double rho_c;
    double w;
    double sigma;
    double eps;
};
constexpr std::array<GsssdGroup, kPetroleumGroups> kGroups{{
    {28.0135, 126.2, 313.1, 0.04, 3.628, 99.55},      // nitrogen (28.0135, not the table's slip 28.135)
    {44.01, 304.2, 468, 0.225, 3.894, 214.4},         // carbon dioxide
    {34.082, 373.4, 347.616, 0.1, 3.795, 301.9},      // hydrogen sulphide
    {16.043, 190.564, 162.66, 0.008, 3.829, 127.5},   // methane
    {30.07, 305.33, 204.46, 0.098, 4.559, 189.4},     // ethane
    {44.097, 369.85, 220.49, 0.152, 5.242, 216.2},    // propane
    {58.123, 425.16, 227.85, 0.193, 5.911, 201.7},    // n-butane
    {58.123, 407.85, 224.36, 0.176, 5.825, 208.3},    // i-butane
    {72.15, 469.65, 232, 0.251, 6.078, 283.3},        // n-pentane
    {72.15, 460.39, 236, 0.227, 6.089, 260.4},        // i-pentane
    {86.177, 507.85, 233.6, 0.296, 6.396, 218.9},     // n-hexane
    {100.204, 540.16, 235, 0.351, 6.312, 459.6},      // n-heptane
}};

// Binary corrections: A on the pseudo-critical volume, B on the pseudo-critical temperature.
struct GsssdPair {
    int i;
    int j;
    double a;
    double b;
};
constexpr GsssdPair kPairs[] = {
    {0, 1, 0.9966382, 1.087326}, {0, 3, 1.0158, 0.9756714},    {1, 3, 1.017094, 0.9690212},
    {0, 4, 1.051319, 0.9899678}, {1, 4, 0.8174294, 0.9685934}, {3, 4, 1.020806, 0.9994621},
    {0, 5, 1.09676, 0.9527788},  {3, 5, 1.076958, 0.9753664},  {0, 6, 1.13723, 0.9325496},
    {3, 6, 1.103734, 0.9491476}, {3, 7, 1.296998, 0.9114115},  {3, 8, 1, 0.9358438},
};

// Shape coefficients c_jk; the mixture's r_k = a_k + sum x_j c_jk.
constexpr std::array<double, 6> kShapeBase{1, 1, 0, 1, 0, 1};
constexpr std::array<std::array<double, 6>, kPetroleumGroups> kShape{{
    {0.007986618, -0.004883496, 0.01680903, 0.008516472, -0.005169956, 0.02528444},
    {0.03439584, -0.03461522, 0.003553421, -0.01170489, -0.004313793, 0.1537664},
    {0.008583941, 0.006095611, -0.4108268, 0, 0.001867914, -0.08387657},
    {0, 0, 0, 0, 0, 0},
    {0.02456077, -0.03165762, 0.03564686, -0.001375345, -0.008945883, 0.07307668},
    {0.07136654, -0.06174131, 0.04038523, 0.004842747, -0.02154781, 0.1067543},
    {0.03934594, -0.04131773, 0.06069281, -0.01115159, -0.006890598, 0.1559718},
    {0.0426293, -0.04605458, 0.05996364, -0.004794906, -0.0109224, 0.1420716},
    {0.01792795, -0.01888598, 0.09965198, -0.02280011, 0.00291644, 0.2098695},
    {0.03124069, -0.01969977, 0.02665646, -0.01777108, 0, 0.1909737},
    {0.004935177, -0.009173505, 0.03414393, -0.03832721, 0.01507947, 0.2772469},
    {0.05454612, -0.04761098, 0.02013432, -0.02961158, -0.001586834, 0.2853771},
}};

// Reference equation for methane (Setzmann and Wagner 1991), residual part. Terms 1..13 are
// polynomial, 14..36 exponential with exp(-delta^l), 37..40 Gaussian.
struct MethaneTerm {
    double n;
    double d;
    double t;
    double l;
};
constexpr int kPolynomialTerms = 13;
constexpr int kExponentialTerms = 23;
constexpr MethaneTerm kMethaneTerms[kPolynomialTerms + kExponentialTerms] = {
    {0.04367901028, 1, -0.5, 0},    {0.6709236199, 1, 0.5, 0},       {-1.765577859, 1, 1, 0},
    {0.8582330241, 2, 0.5, 0},      {-1.206513052, 2, 1, 0},         {0.512046722, 2, 1.5, 0},
    {-0.0004000010791, 2, 4.5, 0},  {-0.01247842423, 3, 0, 0},       {0.03100269701, 4, 1, 0},
    {0.001754748522, 4, 3, 0},      {-3.171921605e-06, 8, 1, 0},     {-2.24034684e-06, 9, 3, 0},
    {2.947056156e-07, 10, 3, 0},    {0.1830487909, 1, 0, 1},         {0.1511883679, 1, 1, 1},
    {-0.4289363877, 1, 2, 1},       {0.06894002446, 2, 0, 1},        {-0.01408313996, 4, 0, 1},
    {-0.0306305483, 5, 2, 1},       {-0.02969906708, 6, 2, 1},       {-0.01932040831, 1, 5, 2},
    {-0.1105739959, 2, 5, 2},       {0.09952548995, 3, 5, 2},        {0.008548437825, 4, 2, 2},
    {-0.06150555662, 4, 4, 2},      {-0.04291792423, 3, 12, 3},      {-0.0181320729, 5, 8, 3},
    {0.0344590476, 5, 10, 3},       {-0.00238591945, 8, 10, 3},      {-0.01159094939, 2, 10, 4},
    {0.06641693602, 3, 14, 4},      {-0.0237154959, 4, 12, 4},       {-0.03961624905, 4, 18, 4},
    {-0.01387292044, 4, 22, 4},     {0.03389489599, 5, 18, 4},       {-0.002927378753, 6, 14, 4},
};
struct GaussianTerm {
    double n;
    double d;
    double t;
    double alpha;  // negative, enters the exponent with its sign
    double beta;   // negative, likewise
    double gamma;
};
constexpr GaussianTerm kGaussianTerms[] = {
    {9.324799946e-05, 2, 2, -20, -200, 1.07},
    {-6.287171518, 0, 0, -40, -250, 1.11},
    {12.71069467, 0, 1, -40, -250, 1.11},
    {-6.423953466, 0, 2, -40, -250, 1.11},
};

// Collision integrals as series in T*^(-1/2), and the viscosity virial series.
constexpr std::array<double, 10> kOmega22{0.420510042, 2.12332473, -4.06932031, 5.03187618, -1.99158509,
                                          0, 0, 0.0961678443, -0.0238535616, 0};
constexpr std::array<double, 10> kOmega11{0.371707812, 1.79834639, -2.50311805, 0, 9.14312065,
                                          -16.3545896, 14.7131276, -7.63627031, 2.16650266, -0.259560601};
struct VirialTerm {
    int half_power;  // the term is coefficient * T*^(-half_power / 2)
    double c;
};
constexpr VirialTerm kSecondVirial[] = {{1, -1.89415951}, {2, 8.31382559},  {4, -25.9235125}, {5, 66.4628541},
                                        {6, -91.3406318}, {7, 60.9183272}, {8, -16.6615964}};
constexpr VirialTerm kThirdVirial[] = {{1, 0.912701647}, {2, 17.759007},   {3, -91.9128935}, {4, 218.097949},
                                       {5, -263.737998}, {6, 160.408943}, {7, -39.2749566}, {10, 0.342967926}};

using GroupMatrix = std::array<std::array<double, kPetroleumGroups>, kPetroleumGroups>;

struct PairCoefficients {
    GroupMatrix a;
    GroupMatrix b;
    // Of the viscosity: the pair's diameter (Å), eps^(1/2) (K^(1/2)), 2.6693 (2 Mi Mj / (Mi + Mj))^(1/2)
    // / sigma^2, Mi Mj / (Mi + Mj)^2 and Mj / Mi.
    GroupMatrix sigma, sqrt_eps, eta_factor, mass_term, mass_quotient;
};

const PairCoefficients& Pairs() {
    static const PairCoefficients pairs = [] {
        PairCoefficients p{};
        for (auto& row : p.a) row.fill(1.0);
        for (auto& row : p.b) row.fill(1.0);
        for (const GsssdPair& q : kPairs) {
            p.a[q.i][q.j] = p.a[q.j][q.i] = q.a;
            p.b[q.i][q.j] = p.b[q.j][q.i] = q.b;
        }
        for (int i = 0; i < kPetroleumGroups; ++i) {
            const GsssdGroup& gi = kGroups[i];
            for (int j = 0; j < kPetroleumGroups; ++j) {
                const GsssdGroup& gj = kGroups[j];
                p.sigma[i][j] = (gi.sigma + gj.sigma) / 2.0;
                p.sqrt_eps[i][j] = std::sqrt(std::sqrt(gi.eps * gj.eps));
                p.eta_factor[i][j] =
                    2.6693 * std::sqrt(2.0 * gi.m * gj.m / (gi.m + gj.m)) / (p.sigma[i][j] * p.sigma[i][j]);
                p.mass_term[i][j] = gi.m * gj.m / ((gi.m + gj.m) * (gi.m + gj.m));
                p.mass_quotient[i][j] = gj.m / gi.m;
            }
        }
        return p;
    }();
    return pairs;
}

struct Residual {
    double rz = 0.0;  // z - 1
    double s = 0.0;   // d(delta Rz) / d delta
};

// The residual function of the mapped reference equation at the reduced density delta. The exponents
// of the reference equation are whole powers of delta0 and whole or half powers of 1/theta, so the
// terms are built from two power tables and six exponentials.
Residual EvaluateResidual(const GsssdPetroleumMixture& m, double delta, const GsssdPetroleumTemperature& tm) {
    constexpr int kMaxDensityPower = 10;
    constexpr int kMaxHalfTemperaturePower = 44;  // t up to 22
    const std::array<double, 6>& r = m.r;
    const double delta0 = r[0] * std::pow(delta, r[1]) * tm.tr_r2;
    const double theta = r[3] * std::pow(delta, r[4]) * tm.tr_r5;
    const double inv_theta = 1.0 / theta;

    std::array<double, kMaxDensityPower + 1> d_pow{};
    d_pow[0] = 1.0;
    for (int k = 1; k <= kMaxDensityPower; ++k) d_pow[k] = d_pow[k - 1] * delta0;
    // inv_theta^(k/2), and inv_theta^(-1/2) for the one negative exponent
    std::array<double, kMaxHalfTemperaturePower + 1> t_pow{};
    const double root = std::sqrt(inv_theta);
    t_pow[0] = 1.0;
    for (int k = 1; k <= kMaxHalfTemperaturePower; ++k) t_pow[k] = t_pow[k - 1] * root;
    auto inv_theta_pow = [&](double t) { return t < 0.0 ? 1.0 / root : t_pow[static_cast<int>(2.0 * t)]; };
    std::array<double, 5> damping{};  // exp(-delta0^l)
    for (int l = 1; l <= 4; ++l) damping[l] = std::exp(-d_pow[l]);

    Residual out;
    for (int i = 0; i < kPolynomialTerms + kExponentialTerms; ++i) {
        const MethaneTerm& term = kMethaneTerms[i];
        double phi = term.n * d_pow[static_cast<int>(term.d)] * inv_theta_pow(term.t);
        double big_d = term.d * r[1] - term.t * r[4];
        double big_e = 0.0;
        if (i >= kPolynomialTerms) {
            const int l = static_cast<int>(term.l);
            const double delta0_l = d_pow[l];
            phi *= damping[l];
            big_d -= term.l * r[1] * delta0_l;
            big_e = -term.l * term.l * r[1] * r[1] * delta0_l;
        }
        out.rz += phi * big_d;
        out.s += phi * (big_d * (big_d + 1.0) + big_e);
    }
    for (const GaussianTerm& term : kGaussianTerms) {
        const double dd = delta0 - 1.0;
        const double dt = inv_theta - term.gamma;
        const double phi = term.n * d_pow[static_cast<int>(term.d)] * inv_theta_pow(term.t) *
                           std::exp(term.alpha * dd * dd + term.beta * dt * dt);
        const double big_d =
            term.d * r[1] - term.t * r[4] + 2.0 * (term.alpha * r[1] * delta0 * dd - term.beta * r[4] * dt * inv_theta);
        const double big_e = 2.0 * (term.alpha * r[1] * r[1] * delta0 * (2.0 * delta0 - 1.0) +
                                    term.beta * r[4] * r[4] * (2.0 * inv_theta - term.gamma) * inv_theta);
        out.rz += phi * big_d;
        out.s += phi * (big_d * (big_d + 1.0) + big_e);
    }
    return out;
}

// sum of c_k y^k
double SeriesIn(const std::array<double, 10>& c, double y) {
    double sum = 0.0;
    double y_power = 1.0;
    for (double ck : c) {
        sum += ck * y_power;
        y_power *= y;
    }
    return sum;
}

// y^h for h = 0..10.
std::array<double, 11> PowersOf(double y) {
    std::array<double, 11> p{};
    p[0] = 1.0;
    for (int k = 1; k <= 10; ++k) p[k] = p[k - 1] * y;
    return p;
}

// sum of c_h sums_h y^h over the terms of a viscosity virial series.
template <std::size_t N>
double VirialSeries(const VirialTerm (&terms)[N], const std::array<double, 11>& sums, const std::array<double, 11>& y_power) {
    double sum = 0.0;
    for (const VirialTerm& term : terms) sum += term.c * sums[term.half_power] * y_power[term.half_power];
    return sum;
}

constexpr int kMaxOrder = kPetroleumGroups + 1;
using SquareMatrix = std::array<std::array<double, kMaxOrder>, kMaxOrder>;

// Determinant by elimination, the pivot being the first non-zero element of the remaining block
// (rows in order, each row's columns in order); every row or column exchange flips the sign.
double Determinant(SquareMatrix a, int n) {
    double det = 1.0;
    for (int k = 0; k < n; ++k) {
        int pivot_row = -1;
        int pivot_col = -1;
        for (int i = k; i < n && pivot_row < 0; ++i) {
            for (int j = k; j < n; ++j) {
                if (a[i][j] != 0.0) {
                    pivot_row = i;
                    pivot_col = j;
                    break;
                }
            }
        }
        if (pivot_row < 0) return 0.0;
        if (pivot_row != k) {
            std::swap(a[pivot_row], a[k]);
            det = -det;
        }
        if (pivot_col != k) {
            for (int i = 0; i < n; ++i) std::swap(a[i][pivot_col], a[i][k]);
            det = -det;
        }
        det *= a[k][k];
        for (int i = k + 1; i < n; ++i) {
            const double f = a[i][k] / a[k][k];
            if (f == 0.0) continue;
            for (int j = k; j < n; ++j) a[i][j] -= f * a[k][j];
        }
    }
    return det;
}

// det(bordered) / det(h), h being the leading n x n block of the bordered matrix. While every pivot
// is on the diagonal, the elimination of the bordered matrix performs that of h on its leading block
// and its first n pivots are those of h: one elimination gives both determinants as Determinant does.
double BorderedRatio(const SquareMatrix& bordered, const SquareMatrix& h, int n) {
    SquareMatrix a = bordered;
    double det_h = 1.0;
    for (int k = 0; k < n; ++k) {
        if (a[k][k] == 0.0) return Determinant(bordered, n + 1) / Determinant(h, n);
        det_h *= a[k][k];
        for (int i = k + 1; i <= n; ++i) {
            const double f = a[i][k] / a[k][k];
            if (f == 0.0) continue;
            for (int j = k; j <= n; ++j) a[i][j] -= f * a[k][j];
        }
    }
    const double det_bordered = a[n][n] == 0.0 ? 0.0 : det_h * a[n][n];
    return det_bordered / det_h;
}

}  // namespace

GsssdPetroleumMixture GsssdPetroleumSetup(const PetroleumComposition& composition) {
    const PairCoefficients& pairs = Pairs();
    GsssdPetroleumMixture m;
    m.x = composition.x;
    std::array<double, kPetroleumGroups> v_cbrt{};
    double m_sum = 0.0;
    for (int i = 0; i < kPetroleumGroups; ++i) {
        v_cbrt[i] = std::cbrt(kGroups[i].m / kGroups[i].rho_c);
        m_sum += m.x[i] * kGroups[i].m;
        m.w += m.x[i] * kGroups[i].w;
    }
    m.m_g_mol = static_cast<float>(m_sum);
    m.r_j_kg_k = kGasConstantJ / static_cast<double>(m.m_g_mol);
    m.z_pc = 0.291 - 0.08 * m.w;
    double t_sum = 0.0;
    for (int i = 0; i < kPetroleumGroups; ++i) {
        for (int j = 0; j < kPetroleumGroups; ++j) {
            const double v_mean = (v_cbrt[i] + v_cbrt[j]) / 2.0;
            const double v = m.x[i] * m.x[j] * pairs.a[i][j] * v_mean * v_mean * v_mean;
            m.v_pc += v;
            t_sum += v * pairs.b[i][j] * std::sqrt(kGroups[i].tc * kGroups[j].tc);
        }
    }
    m.rho_pc = static_cast<double>(m.m_g_mol) / m.v_pc;
    m.t_pc = t_sum / m.v_pc;
    m.p_pc = 0.001 * kGasConstantReduced * m.z_pc * m.t_pc / m.v_pc;
    for (int k = 0; k < 6; ++k) {
        m.r[k] = kShapeBase[k];
        for (int j = 0; j < kPetroleumGroups; ++j) m.r[k] += m.x[j] * kShape[j][k];
    }

    for (int i = 0; i < kPetroleumGroups; ++i) {
        if (m.x[i] != 0.0) m.present[m.count++] = i;
    }
    // Gamma of a triple does not depend on the order of its members: each unordered triple stands
    // for its 1, 3 or 6 orderings; sigma_abc^3 is the product of the pairs' diameters and
    // eps_abc = (eps_a eps_b eps_c)^(1/3).
    for (int a = 0; a < m.count; ++a) {
        const int ga = m.present[a];
        for (int b = 0; b < m.count; ++b) {
            const int gb = m.present[b];
            const double s = pairs.sigma[ga][gb];
            const std::array<double, 11> e = PowersOf(pairs.sqrt_eps[ga][gb]);
            const double w = m.x[ga] * m.x[gb] * s * s * s;
            for (int h = 0; h <= 10; ++h) m.b_sums[h] += w * e[h];
        }
    }
    for (int a = 0; a < m.count; ++a) {
        const int ga = m.present[a];
        for (int b = a; b < m.count; ++b) {
            const int gb = m.present[b];
            for (int c = b; c < m.count; ++c) {
                const int gc = m.present[c];
                const double orderings = (a == c) ? 1.0 : (a == b || b == c) ? 3.0 : 6.0;
                const double s_prod = pairs.sigma[ga][gb] * pairs.sigma[gb][gc] * pairs.sigma[ga][gc];
                const std::array<double, 11> e =
                    PowersOf(std::pow(kGroups[ga].eps * kGroups[gb].eps * kGroups[gc].eps, 1.0 / 6.0));
                const double w = orderings * m.x[ga] * m.x[gb] * m.x[gc] * s_prod * s_prod;
                for (int h = 0; h <= 10; ++h) m.c_sums[h] += w * e[h];
            }
        }
    }
    return m;
}

GsssdPetroleumSolution GsssdPetroleumZ(const GsssdPetroleumMixture& mixture, const GsssdPetroleumTemperature& tm,
                                       double p_mpa) {
    constexpr int kMaxCorrections = 100;
    GsssdPetroleumSolution out;
    const double tr = tm.tr;
    const double pr = p_mpa / mixture.p_pc;
    const double target = pr * mixture.z_pc / tr;  // delta z of the state sought
    double delta = (tr >= 1.0 && pr >= 1.0) ? 9.0 * pr * mixture.z_pc / (tr * (1.1 * pr + 0.7)) : target;
    auto correction = [&](double at) {
        const Residual res = EvaluateResidual(mixture, at, tm);
        return (target - (1.0 + res.rz) * at) / (1.0 + res.s);
    };
    double c = correction(delta);
    out.corrections = 1;
    while (std::fabs(c / (delta + c)) > 1e-6 && out.corrections < kMaxCorrections) {
        delta += c;
        // A negative density has no powers to map it with, whatever the shape coefficients.
        if (!(delta >= 0.0)) {
            out.failed = true;
            return out;
        }
        c = correction(delta);
        ++out.corrections;
    }
    delta += c;
    const double z = 1.0 + EvaluateResidual(mixture, delta, tm).rz;
    if (!(delta >= 0.0) || !std::isfinite(z)) {
        out.failed = true;
        return out;
    }
    out.z = z;
    out.rho = delta * mixture.rho_pc;
    return out;
}

namespace {

// The dilute-gas viscosity, µPa s.
double DiluteViscosity(const GsssdPetroleumMixture& mixture, double t_k) {
    const PairCoefficients& pairs = Pairs();
    const int n = mixture.count;
    const auto& present = mixture.present;
    // Pair quantities over the groups present; with T* = T / eps, T*^(-1/2) = eps^(1/2) T^(-1/2).
    const double root_t = std::sqrt(t_k);
    const double inv_root_t = 1.0 / root_t;
    std::array<std::array<double, kPetroleumGroups>, kPetroleumGroups> eta{}, ratio{};
    for (int a = 0; a < n; ++a) {
        for (int b = a; b < n; ++b) {  // symmetric in the pair
            const int i = present[a], j = present[b];
            const double y = pairs.sqrt_eps[i][j] * inv_root_t;
            const double omega22 = SeriesIn(kOmega22, y);
            eta[a][b] = eta[b][a] = pairs.eta_factor[i][j] * root_t / omega22;
            ratio[a][b] = ratio[b][a] = 5.0 * SeriesIn(kOmega11, y) / (3.0 * omega22);
        }
    }

    // Dilute-gas mixture viscosity, first Chapman-Enskog approximation.
    SquareMatrix h{};
    for (int a = 0; a < n; ++a) {
        const double xi = mixture.x[present[a]];
        h[a][a] = xi * xi / eta[a][a];
        for (int b = 0; b < n; ++b) {
            if (b == a) continue;
            const double xk = mixture.x[present[b]];
            const double common = 2.0 * xi * xk / eta[a][b] * pairs.mass_term[present[a]][present[b]];
            h[a][a] += common * (ratio[a][b] + pairs.mass_quotient[present[a]][present[b]]);
            h[a][b] = -common * (ratio[a][b] - 1.0);
        }
    }
    SquareMatrix bordered = h;
    for (int a = 0; a < n; ++a) bordered[a][n] = bordered[n][a] = mixture.x[present[a]];
    bordered[n][n] = 0.0;
    return -BorderedRatio(bordered, h, n);
}

}  // namespace

GsssdPetroleumTemperature GsssdPetroleumAt(const GsssdPetroleumMixture& mixture, double t_k) {
    GsssdPetroleumTemperature at;
    at.t_k = t_k;
    at.tr = t_k / mixture.t_pc;
    at.tr_r2 = std::pow(at.tr, mixture.r[2]);
    at.tr_r5 = std::pow(at.tr, mixture.r[5]);
    at.eta0 = DiluteViscosity(mixture, t_k);
    // Second and third viscosity virial coefficients of the mixture from the sums of the set-up.
    const std::array<double, 11> y_power = PowersOf(1.0 / std::sqrt(t_k));
    at.b_mix = VirialSeries(kSecondVirial, mixture.b_sums, y_power);
    at.c_mix = VirialSeries(kThirdVirial, mixture.c_sums, y_power);
    return at;
}

GsssdPetroleumSolution GsssdPetroleumZ(const GsssdPetroleumMixture& mixture, double p_mpa, double t_k) {
    GsssdPetroleumTemperature at;  // the state takes only the temperature factors of the mapping
    at.t_k = t_k;
    at.tr = t_k / mixture.t_pc;
    at.tr_r2 = std::pow(at.tr, mixture.r[2]);
    at.tr_r5 = std::pow(at.tr, mixture.r[5]);
    return GsssdPetroleumZ(mixture, at, p_mpa);
}

double GsssdPetroleumViscosity(const GsssdPetroleumMixture& mixture, const GsssdPetroleumTemperature& at,
                               double rho_kg_m3) {
    const double nu = kAvogadroPerCubicAngstrom * rho_kg_m3;
    const double m = mixture.m_g_mol;
    return at.eta0 * (1.0 + at.b_mix * nu / m + at.c_mix * nu * nu / (m * m));
}

double GsssdPetroleumViscosity(const GsssdPetroleumMixture& mixture, double t_k, double rho_kg_m3) {
    return GsssdPetroleumViscosity(mixture, GsssdPetroleumAt(mixture, t_k), rho_kg_m3);
}

namespace {

struct Gsssd {
    static constexpr PetroleumGrouping kGrouping = PetroleumGrouping::kGsssd;
    static constexpr const char* kName = "газ нефтяной ГСССД";
    static GsssdPetroleumMixture Prepare(const PetroleumComposition& comp) { return GsssdPetroleumSetup(comp); }
    static double GasConstant(const PetroleumComposition&, const GsssdPetroleumMixture& m) { return m.r_j_kg_k; }
    static GsssdPetroleumSolution Solve(const GsssdPetroleumMixture& m, double p_mpa, double t_k) {
        return GsssdPetroleumZ(m, p_mpa, t_k);
    }
    static GsssdPetroleumTemperature At(const GsssdPetroleumMixture& m, double t_k) { return GsssdPetroleumAt(m, t_k); }
    static GsssdPetroleumSolution SolveAt(const GsssdPetroleumMixture& m, const GsssdPetroleumTemperature& at,
                                          double p_mpa) {
        return GsssdPetroleumZ(m, at, p_mpa);
    }
    static constexpr std::string_view kCalculationError = kGsssdCalculationError;
    static bool Failed(const GsssdPetroleumSolution& s) { return s.failed; }
    static double Viscosity(const GsssdPetroleumMixture& m, const GsssdPetroleumTemperature& at,
                            const GsssdPetroleumSolution& s) {
        return GsssdPetroleumViscosity(m, at, s.rho);
    }
};

}  // namespace

const GasMethod& PetroleumGsssdMethod() {
    static const TabulatedPetroleumMethod<Gsssd> method;
    return method;
}

}  // namespace veltor
