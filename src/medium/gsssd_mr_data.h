// Constants of the ГСССД МР 135-07 and МР 118-05 methods.
#pragma once

// Constants of the ГСССД МР 135-07 (16 components) and ГСССД МР 118-05 (18 components) methods for
// gas mixtures: Lennard-Jones potential parameters of the virial equation of state, the molar data,
// ideal-gas heat capacities and the potential parameters and series of the dilute-gas and
// initial-density viscosity.

#include <array>

namespace veltor::gsssd_mr {

struct Component {
    double sigma_a;     // potential size, Å (virial coefficients)
    double eps_k;       // potential energy / Boltzmann constant, K (virial coefficients)
    double m_g_mol;     // molar mass, g/mol
    double tc_k;        // critical temperature, K
    double rho_c;       // critical density, kg/m3
    double z_st;        // compressibility factor at 101.325 kPa, 293.15 K (volume to molar fractions)
    std::array<double, 4> cp0;  // cp0/R = c0 + c1 t + c2 t^2 + c3 t^3, t = T / 100 K
    double sigma_v_a;   // potential size for the viscosity, Å
    double eps_v_k;     // potential energy for the viscosity, K
};

inline constexpr int kMr135Components = 16;
inline constexpr int kMr118Components = 18;
inline constexpr int kMaxComponents = kMr118Components;

// Component 15 is the polar one of the method: water vapour in МР 135-07, ammonia in МР 118-05.
inline constexpr int kPolar = 15;
inline constexpr int kHelium = 17;  // МР 118-05 only

// Rows 0..14 are shared by both methods.
inline constexpr std::array<Component, kMr135Components> kMr135 = {{
    {3.816, 146.1, 16.0428, 190.66, 161.0, 0.9981, {4.97129, -1.10031, 0.361499, -0.0229506}, 3.829, 127.5},      // methane
    {4.736, 213.5, 30.0694, 305.33, 204.5, 0.992, {4.91274, -1.06517, 0.699197, -0.0619304}, 4.559, 189.4},       // ethane
    {5.497, 247.9, 44.098, 369.85, 220.49, 0.9834, {5.04127, -0.579123, 0.887406, -0.0879485}, 5.242, 216.2},     // propane
    {6.229, 272.7, 58.125, 425.16, 227.85, 0.9682, {7.76182, -1.4026, 1.30999, -0.127124}, 5.911, 201.7},         // n-butane
    {5.983, 274.2, 58.125, 407.85, 224.36, 0.971, {5.82164, -0.319708, 1.07874, -0.106856}, 5.825, 208.3},        // i-butane
    {7.766, 248.4, 72.1503, 469.65, 232.0, 0.945, {11.6125, -3.75847, 2.21612, -0.214029}, 6.078, 283.3},         // n-pentane
    {7.062, 272.4, 72.1503, 460.39, 236.0, 0.953, {1.99901, 3.94626, 0.126107, -0.0221053}, 6.089, 260.4},        // i-pentane
    {9.868, 224.0, 86.172, 507.85, 233.6, 0.919, {11.1245, -2.49431, 2.18276, -0.222068}, 6.396, 318.9},          // n-hexane
    {3.701, 95.04, 28.0134, 126.2, 313.1, 0.9997, {3.45951, 0.052159, -0.0221115, 0.00318013}, 3.628, 99.55},     // nitrogen
    {4.306, 202.8, 44.009, 304.13, 467.8, 0.9947, {2.82429, 0.424744, 0.0814001, -0.0133579}, 3.894, 214.4},      // carbon dioxide
    {2.929, 28.41, 2.0159, 33.2, 30.1, 1.0006, {1.67272, 1.40164, -0.362853, 0.0318051}, 2.807, 62.59},           // hydrogen
    {3.44, 118.2, 31.9988, 154.58, 436.2, 0.9993, {3.61402, -0.11742, 0.0320648, -0.000568018}, 3.423, 113.2},    // oxygen
    {3.39, 118.1, 39.948, 150.68, 530.91, 0.9993, {2.5, 0.0, 0.0, 0.0}, 3.405, 122.2},                           // argon
    {4.541, 197.9, 28.0536, 282.35, 214.2, 0.994, {5.24598, -1.94383, 0.890336, -0.0833617}, 4.375, 168.4},       // ethylene
    {4.986, 204.7, 34.08, 373.4, 347.616, 0.99, {4.23753, -0.299826, 0.113673, -0.00898372}, 3.465, 375.1},       // hydrogen sulphide
    {2.65, 380.0, 18.0153, 647.096, 322.0, 0.952, {4.08432, -0.0777267, 0.0193248, 0.000594835}, 2.52, 775.0},    // water vapour
}};

inline constexpr std::array<Component, kMr118Components> kMr118 = [] {
    std::array<Component, kMr118Components> t{};
    for (int i = 0; i < kPolar; ++i) t[i] = kMr135[i];
    t[15] = {2.5967, 320.36, 17.0303, 405.5, 235.0, 0.989, {4.35261, -0.494773, 0.205561, -0.0157159}, 3.389, 317.5};  // ammonia
    t[16] = {3.722, 99.63, 28.01, 132.85, 303.91, 0.9996, {3.46181, 0.0559508, -0.0260723, 0.00406263}, 3.594, 102.1};  // carbon monoxide
    t[17] = {2.602, 9.079, 4.0026, 5.19, 69.64, 1.0005, {2.5, 0.0, 0.0, 0.0}, 2.512, 13.31};                          // helium
    return t;
}();

// Component of each composition entry: N2, CO2, H2, methane, ethane, propane, n-butane, i-butane,
// n-pentane, i-pentane, n-hexane, Ar, ethylene, the polar component, O2, H2S, CO, He. МР 135-07 reads
// the first 16 entries.
inline constexpr std::array<int, kMaxComponents> kCompositionSlot = {8, 9, 10, 0, 1, 2, 3, 4, 5,
                                                                     6, 7, 12, 13, 15, 11, 14, 16, 17};

// 2/3 pi N_A in cm3/(mol Å^3): B = kBFactor sigma^3 B*(T*), C = kBFactor^2 sigma^6 C*(T*).
inline constexpr double kBFactor = 1.26127;
inline constexpr double kGasConstant = 8.31448;  // J/(mol K)

inline constexpr int kVirialTerms = 13;  // k = 0..12, term coefficient * T*^(-k/2)
using VirialSeries = std::array<double, kVirialTerms>;

inline constexpr VirialSeries kB = {0.191293403506279, 4.45396, -22.8178, 70.7815, -179.577, 316.715, -386.119,
                                    315.98, -165.494, 49.9632, -6.61459, 0.0, 0.0};
inline constexpr VirialSeries kC = {0.0, 1.72862, -3.2042, 1.62637, 0.71216, 0.0, 0.0,
                                    15.3428, -59.3086, 104.192, -101.175, 52.2988, -11.7833};
// The polar component with itself.
inline constexpr VirialSeries kBWater = {0.0, 0.0, 0.0, -9.83145, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, -8.17653};
inline constexpr VirialSeries kCWater = {0.0, 0.0, -56.6574, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 4468.6, -5055.28};
inline constexpr VirialSeries kBAmmonia = {0.0, 113.409, -207.732, 0.0, 0.0, 225.574, 0.0, -245.472, 104.785,
                                           0.0, 0.0, 0.0, 0.0};
inline constexpr VirialSeries kCAmmonia = {0.0, -121.678, 154.345, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
                                           -19.3126};

// Reduced collision integrals, sum of a_m T*^(-m/2), m = 0..9.
inline constexpr int kOmegaTerms = 10;
using OmegaSeries = std::array<double, kOmegaTerms>;
inline constexpr OmegaSeries kOmega22 = {0.362490805, 3.04225816, -9.96806883, 25.3400235, -43.6583922,
                                         53.2410093, -42.6661039, 20.9057209, -5.66103563, 0.649505677};
inline constexpr OmegaSeries kOmega11 = {0.307478729, 2.78627337, -8.6792157, 20.7829497, -32.6893145,
                                         36.2685631, -26.9352543, 12.4806645, -3.24300901, 0.360324299};
inline constexpr OmegaSeries kOmega22Water = {1.58866711, -1.93914596, 2.13297058, 0.0, 0.0,
                                              0.0, -0.0434158698, 0.0, 0.0, -0.00168287818};
inline constexpr OmegaSeries kOmega22Helium = {0.0977158558, 7.01669064, -31.8851676, 65.0714587, 0.0,
                                               0.0, -389.943486, 0.0, 0.0, 0.0};

// Initial-density dependence of the viscosity: terms coefficient * T*^(half_power / 2).
struct PowerTerm {
    int half_power;
    double a;
};

inline constexpr std::array<PowerTerm, 7> kEtaPair = {{
    {-1, -1.89415951}, {-2, 8.31382559}, {-4, -25.9235125}, {-5, 66.4628541},
    {-6, -91.3406318}, {-7, 60.9183272}, {-8, -16.6615964},
}};
inline constexpr std::array<PowerTerm, 4> kEtaPairWater = {{
    {-1, 9.75830042}, {-2, -8.25073471}, {-9, -1.252375}, {-10, 0.399273947},
}};
inline constexpr std::array<PowerTerm, 12> kEtaTriple = {{
    {-1, -1.02041791}, {-4, 7.30475413}, {-7, -41.5593959}, {-8, 67.4443706},
    {-9, -38.6812462}, {-10, 7.63100094}, {0, 1.83808184}, {1, -0.395164391},
    {2, 0.033326248}, {4, -0.000117613303}, {7, 5.89858277e-08}, {8, -2.99167632e-09},
}};
inline constexpr std::array<PowerTerm, 2> kEtaTripleWater = {{
    {-4, 11.5489937}, {-10, 9.83040876},
}};

}  // namespace veltor::gsssd_mr
