#include "medium/petroleum_gas.h"

#include <cmath>

namespace veltor {

namespace {

// Molar gas constant of the specific gas constant and of the ВНИЦ СМВ state equation.
constexpr double kGasConstantJ = 8314.441;       // J/(kmol K)
constexpr double kGasConstantMpa = 0.00831441;   // MPa dm3/(mol K)
constexpr double kIdealMolarDensity = 120.27312; // 1000 / 8.31441: rho = this * p / T, mol/dm3 for p in MPa
// Ideal-gas density at 293.15 K and 101.325 kPa per unit molar mass: 101325 / (8314.441 * 293.15).
constexpr double kIdealDensityPerMolarMass = 0.04157130499997937;

constexpr std::uint16_t kVolumeBasis = 0;
constexpr std::uint16_t kMassBasis = 1;

// The ВНИЦ СМВ components: their group, critical pressure (MPa, not used by the equations),
// critical density (kg/m3), critical temperature (K) and acentric factor.
struct VnicComponent {
    int group;
    double pc_mpa;
    double rho_c_kg_m3;
    double tc_k;
    double w;
};
constexpr std::array<VnicComponent, kVnicComponents> kVnicComponentData{{
    {3, 4.5988, 163.03, 190.67, 0.0006467},  // methane
    {4, 4.88, 205.53, 305.57, 0.1103},       // ethane
    {5, 4.25, 218.54, 369.96, 0.1767},       // propane
    {6, 3.784, 226.69, 425.4, 0.2213},       // n-butane
    {7, 3.648, 225.64, 407.96, 0.2162},      // i-butane
    {0, 3.39, 315.36, 125.65, 0.04185},      // nitrogen
    {1, 7.386, 466.74, 304.11, 0.2203},      // carbon dioxide
    {2, 8.94, 349.37, 373.18, 0.042686},     // hydrogen sulphide
}};

struct PairValue {
    int i;
    int j;
    double value;
};
// Binary corrections of the pseudo-critical temperature (k) and volume (l); zero where not listed.
constexpr PairValue kVnicK[] = {
    {0, 1, 0.036}, {0, 2, 0.076}, {0, 3, 0.121}, {0, 4, 0.129}, {0, 5, 0.06},  {0, 6, 0.074}, {0, 7, 0.089},
    {1, 5, 0.106}, {1, 6, 0.093}, {1, 7, 0.079}, {5, 6, 0.022}, {5, 7, 0.211}, {6, 7, 0.089},
};
constexpr PairValue kVnicL[] = {
    {0, 1, -0.074}, {0, 2, -0.146}, {0, 3, -0.258}, {0, 4, -0.222},
    {0, 5, -0.023}, {0, 6, -0.086}, {5, 6, -0.064}, {6, 7, -0.062},
};

using CoefficientTable = std::array<std::array<double, kVnicColumns>, kVnicRows>;
// brs = b0rs + w b1rs; r is the row (power r + 1 of the reduced density), s the column (power of tau).
constexpr CoefficientTable kVnicB0{{
    {0.608777, -1.83292, 1.31714, -2.83791, 2.60688, -1.15575, 0.0906057, 0.0450714},
    {-0.459689, 4.17576, -10.7366, 15.3427, -11.0672, 3.60132, -0.515191, 0},
    {1.14934, -9.40455, 23.9581, -27.7188, 12.7999, -0.732604, 0.0762208, 0},
    {-0.607501, 10.6271, -31.4793, 35.1141, -12.1155, -1.15168, 0, 0},
    {-0.894094, -3.08059, 18.4285, -23.485, 7.58067, 0.540344, 0, 0},
    {1.1444, -2.12252, -4.09269, 7.7678, -1.89409, 0, 0, 0},
    {-0.34579, 1.78147, -0.190659, -1.67798, 0, 0, 0, 0},
    {-0.123568, -0.430358, 0.401507, 0.315796, 0, 0, 0, 0},
    {0.109888, -0.0496332, -0.101626, 0.00400858, 0, 0, 0, 0},
    {-0.0219306, 0.0347496, -0.00912905, 0, 0, 0, 0, 0},
}};
constexpr CoefficientTable kVnicB1{{
    {-0.718786, 6.05702, -12.9535, 15.7196, -13.7596, 6.46608, -0.977524, -0.229883},
    {10.6718, -79.4769, 220.839, -302.06, 205.541, -57.3922, 2.61234, 0},
    {-25.7687, 216.789, -586.46, 684.597, -325.275, 36.9479, -0.405963, 0},
    {17.1339, -244.732, 744.402, -828.148, 284.652, 20.7768, 0, 0},
    {16.173, 78.0475, -447.07, 560.089, -180.817, -12.5678, 0, 0},
    {-24.3895, 48.706, 99.6537, -185.958, 46.0564, 0, 0, 0},
    {7.15603, -41.9272, 5.13601, 39.9106, 0, 0, 0, 0},
    {3.35029, 10.0071, -9.5769, -7.56752, 0, 0, 0, 0},
    {-2.8062, 1.23787, 2.41965, -0.10626, 0, 0, 0, 0},
    {0.572854, -0.861027, 0.227504, 0, 0, 0, 0, 0},
}};

using PairMatrix = std::array<std::array<double, kVnicComponents>, kVnicComponents>;

PairMatrix SymmetricPairs(const PairValue* first, const PairValue* last) {
    PairMatrix m{};
    for (const PairValue* p = first; p != last; ++p) m[p->i][p->j] = m[p->j][p->i] = p->value;
    return m;
}

// The group that takes the entry, or -1 for an entry the method does not read.
int GroupOfEntry(int entry, PetroleumGrouping grouping) {
    if (entry < 8) return entry;
    if (entry < 12) return grouping == PetroleumGrouping::kVnic ? 6 : entry;
    if (entry == 12) return grouping == PetroleumGrouping::kVnic ? 6 : -1;
    if (entry == 13) return 3;  // water vapour counts as methane
    if (entry == 14) return 0;  // oxygen counts as nitrogen
    return -1;
}

// z - 1 at the reduced density d and tau = Tpc / T.
double VnicResidual(const VnicMixture& m, double d, double tau) {
    double sum = 0.0;
    double d_power = d;
    for (int r = 0; r < kVnicRows; ++r) {
        double row = 0.0;
        double tau_power = 1.0;
        for (int s = 0; s < kVnicColumns; ++s) {
            row += m.b[r][s] * tau_power;
            tau_power *= tau;
        }
        sum += row * d_power;
        d_power *= d;
    }
    return sum;
}

double VnicZAtDensity(const VnicMixture& m, double rho, double t_k) {
    return 1.0 + VnicResidual(m, rho / m.rho_pc, m.t_pc / t_k);
}

}  // namespace

PetroleumComposition PreparePetroleumComposition(const std::array<float, 24>& gas_composition,
                                                 PetroleumGrouping grouping, std::uint16_t basis) {
    PetroleumComposition out;
    std::array<double, kPetroleumGroups> f{};
    double sum = 0.0;
    for (int entry = 0; entry < 15; ++entry) {
        const int group = GroupOfEntry(entry, grouping);
        if (group < 0) continue;
        const double fraction = static_cast<double>(gas_composition[entry]) * 0.01;
        f[group] += fraction;
        sum += fraction;
    }
    out.sum_pct = sum * 100.0;
    // Nothing entered leaves no group to close the sum on; such a gas is not computed at all.
    if (!(sum > 0.0) || !std::isfinite(sum)) return out;

    int largest = 0;
    for (int g = 1; g < kPetroleumGroups; ++g) {
        if (f[g] > f[largest]) largest = g;
    }
    f[largest] += 1.0 - sum;
    for (double v : f) {
        if (v < 0.0) return out;  // a composition far above 100 % cannot be closed to a gas
    }

    if (basis == kVolumeBasis) {
        double mass = 0.0;
        for (int g = 0; g < kPetroleumGroups; ++g) mass += f[g] * kPetroleumGroupData[g].rho_st_kg_m3;
        for (int g = 0; g < kPetroleumGroups; ++g) f[g] = f[g] * kPetroleumGroupData[g].rho_st_kg_m3 / mass;
    }
    if (basis == kVolumeBasis || basis == kMassBasis) {
        double moles = 0.0;
        for (int g = 0; g < kPetroleumGroups; ++g) moles += f[g] / kPetroleumGroupData[g].m_g_mol;
        for (int g = 0; g < kPetroleumGroups; ++g) f[g] = f[g] / kPetroleumGroupData[g].m_g_mol / moles;
    }
    out.x = f;
    for (int g = 0; g < kPetroleumGroups; ++g) out.m_g_mol += f[g] * kPetroleumGroupData[g].m_g_mol;
    out.r_j_kg_k = kGasConstantJ / out.m_g_mol;
    out.rho_ideal_st = out.m_g_mol * kIdealDensityPerMolarMass;
    out.usable = out.m_g_mol > 0.0;
    return out;
}

VnicMixture VnicSetup(const PetroleumComposition& composition) {
    static const PairMatrix k = SymmetricPairs(std::begin(kVnicK), std::end(kVnicK));
    static const PairMatrix l = SymmetricPairs(std::begin(kVnicL), std::end(kVnicL));

    VnicMixture m;
    m.m_g_mol = composition.m_g_mol;
    std::array<double, kVnicComponents> v{};
    for (int i = 0; i < kVnicComponents; ++i) {
        const VnicComponent& c = kVnicComponentData[i];
        m.x[i] = composition.x[c.group];
        v[i] = kPetroleumGroupData[c.group].m_g_mol / c.rho_c_kg_m3;
    }
    double v_sum = 0.0, t_sum = 0.0, w_sum = 0.0;
    for (int i = 0; i < kVnicComponents; ++i) {
        const VnicComponent& ci = kVnicComponentData[i];
        for (int j = i; j < kVnicComponents; ++j) {
            const VnicComponent& cj = kVnicComponentData[j];
            const double v_mean = (std::cbrt(v[i]) + std::cbrt(v[j])) / 2.0;
            const double v_ij = v_mean * v_mean * v_mean;
            const double t_ij = std::sqrt(ci.tc_k * cj.tc_k) * (1.0 - k[i][j]);
            const double w_ij = (ci.w * v[i] + cj.w * v[j]) / (v[i] + v[j]);
            double u = m.x[i] * m.x[j] * (1.0 - l[i][j]) * v_ij;
            if (i < j) u *= 2.0;
            v_sum += u;
            t_sum += u * t_ij * t_ij;
            w_sum += u * w_ij;
        }
    }
    m.rho_pc = 1.0 / v_sum;
    m.t_pc = std::sqrt(m.rho_pc * t_sum);
    m.w = m.rho_pc * w_sum;
    for (int r = 0; r < kVnicRows; ++r) {
        for (int s = 0; s < kVnicColumns; ++s) m.b[r][s] = kVnicB0[r][s] + m.w * kVnicB1[r][s];
    }
    return m;
}

VnicSolution VnicZ(const VnicMixture& mixture, double p_mpa, double t_k) {
    constexpr int kMaxPasses = 21;
    double rho0 = kIdealMolarDensity * p_mpa / t_k;
    double z0 = VnicZAtDensity(mixture, rho0, t_k);
    double p0 = kGasConstantMpa * t_k * rho0 * z0;
    double rho1 = 2.0 * rho0;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        const double z1 = VnicZAtDensity(mixture, rho1, t_k);
        const double p1 = kGasConstantMpa * t_k * rho1 * z1;
        if (p1 < 0.0) return {};
        const double slope = std::log(rho1 / rho0) / std::log(p1 / p0);
        // A negative slope means the isotherm turned back (two phases); an undefined one that the
        // last two pressures coincide: no density of the gas can be found either way.
        if (!(slope >= 0.0)) return {};
        rho0 = rho1;
        rho1 = rho1 * std::pow(p_mpa / p1, slope);
        if (std::fabs(z1 - z0) < 1e-4) return {z1, rho1 / mixture.rho_pc};
        z0 = z1;
        p0 = p1;
    }
    return {};
}

double VnicViscosity(const VnicMixture& mixture, double t_k, double d) {
    const double tr = t_k / mixture.t_pc;
    const double w = mixture.w;
    const double zc = 0.28707 - 0.05559 * w;
    const double pc = kGasConstantMpa * mixture.rho_pc * mixture.t_pc * zc;
    const double xi = std::pow(mixture.t_pc, 1.0 / 6.0) / (std::sqrt(mixture.m_g_mol) * std::pow(pc, 2.0 / 3.0));
    const double d2 = d * d;
    const double d3 = d2 * d;
    const double d5 = d3 * d2;
    const double tr2 = tr * tr;
    const double tr3 = tr2 * tr;
    const double bracket = 0.519623 * d5 / tr2 + 17.1027 * w * d3 + (11.7452 - 95.7215 * w * w / tr) * d2 +
                           6.57895 * d + 145.519 / tr2 + 3.85612 * w + 78.037 - 29.0053 * w * w - 156.728 / tr -
                           51.1082 / tr3;
    return bracket / (10.0 * xi);
}

namespace {

struct Vnic {
    static constexpr PetroleumGrouping kGrouping = PetroleumGrouping::kVnic;
    static constexpr const char* kName = "газ нефтян ВНИЦ СМВ";
    static VnicMixture Prepare(const PetroleumComposition& comp) { return VnicSetup(comp); }
    static double GasConstant(const PetroleumComposition& comp, const VnicMixture&) { return comp.r_j_kg_k; }
    static VnicSolution Solve(const VnicMixture& m, double p_mpa, double t_k) { return VnicZ(m, p_mpa, t_k); }
    // A failed iteration gives z 0, hence K 0, a node the service repairs: the method raises no error.
    static constexpr std::string_view kCalculationError{};
    static bool Failed(const VnicSolution&) { return false; }
    static double At(const VnicMixture&, double t_k) { return t_k; }  // nothing to share between pressures
    static VnicSolution SolveAt(const VnicMixture& m, double t_k, double p_mpa) { return VnicZ(m, p_mpa, t_k); }
    static double Viscosity(const VnicMixture& m, double t_k, const VnicSolution& s) { return VnicViscosity(m, t_k, s.d); }
};

}  // namespace

const GasMethod& PetroleumVnicMethod() {
    static const TabulatedPetroleumMethod<Vnic> method;
    return method;
}

}  // namespace veltor
