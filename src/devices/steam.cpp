/*
 * Supplies the vortex bodies' steam properties. SteamZ interpolates the compressibility table over
 * its temperature and pressure nodes, and SaturationPressureMpa drives the wet-steam test.
 * SteamWorkingDensity turns a point into a density, and FindSteamRow looks up the size limits by
 * row position.
 */
#include "devices/steam.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace veltor {
namespace {

constexpr std::array<double, 7> kSteamT = {373.15, 403.15, 433.15, 463.15, 493.15, 525.15, 573.15};
constexpr std::array<double, 8> kSteamP = {0.05, 0.1, 0.2, 0.4, 1.0, 2.0, 2.5, 10.0};
constexpr double kSteamZTable[8][7] = {
    {0.9847, 0.9896, 0.9925, 0.9944, 0.9957, 0.9966, 0.9966},
    {0.9847, 0.9896, 0.9925, 0.9944, 0.9957, 0.9966, 0.9966},
    {0.9666, 0.9786, 0.9847, 0.9886, 0.9913, 0.9931, 0.9931},
    {0.9666, 0.9534, 0.9767, 0.9788, 0.9822, 0.9861, 0.9861},
    {0.9666, 0.9534, 0.9045, 0.9372, 0.9534, 0.964, 0.964},
    {0.9666, 0.9534, 0.9045, 0.8412, 0.8979, 0.9236, 0.9236},
    {0.9666, 0.9534, 0.9045, 0.8412, 0.865, 0.9014, 0.9014},
    {0.9666, 0.9534, 0.9045, 0.8412, 0.865, 0.9014, 0.9014},
};

constexpr SteamDnRow kSteamRows[] = {
    {50, 250.0f, 2.99f}, {80, 800.0f, 2.8f}, {100, 1250.0f, 2.8f},
    {150, 2800.0f, 2.8f}, {200, 5000.0f, 2.8f}, {300, 12000.0f, 2.8f},
};

// Index of the first node greater than x, kept inside 1..n-1 so that a point outside the table uses
// the edge interval; the fraction is then clamped so that the edge value holds there.
template <std::size_t N>
std::size_t UpperNode(const std::array<double, N>& nodes, double x) {
    // Below the first node the loop stops at 0 and the function returns 1; above the last node it
    // runs to N and returns N - 1. For x = 600 K, i = 6, and Fraction clamps (600 - 525.15) / 48
    // to 1, which gives the 573.15 K column.
    std::size_t i = 0;
    while (i < N && !(nodes[i] > x)) ++i;
    if (i == 0) return 1;
    if (i == N) return N - 1;
    return i;
}

double Fraction(double x, double lo, double hi) {
    const double f = (x - lo) / (hi - lo);
    return f < 0.0 ? 0.0 : (f > 1.0 ? 1.0 : f);
}

}  // namespace

double SteamZ(double t_k, double p_mpa) {
    const std::size_t i = UpperNode(kSteamT, t_k);
    const std::size_t j = UpperNode(kSteamP, p_mpa);
    const double fp = Fraction(p_mpa, kSteamP[j - 1], kSteamP[j]);
    const double ft = Fraction(t_k, kSteamT[i - 1], kSteamT[i]);
    // Pressure is interpolated first, along both temperature columns, and temperature second,
    // between the two results. A point on a node, such as 373.15 K and 0.05 MPa, yields
    // table[0][0] because both fractions are 0.
    const double z_lo = kSteamZTable[j - 1][i - 1] + (kSteamZTable[j][i - 1] - kSteamZTable[j - 1][i - 1]) * fp;
    const double z_hi = kSteamZTable[j - 1][i] + (kSteamZTable[j][i] - kSteamZTable[j - 1][i]) * fp;
    return z_lo + (z_hi - z_lo) * ft;
}

double SaturationPressureMpa(double t_k) {
    constexpr double kTc = 647.096;   // K
    constexpr double kPc = 22.064;    // MPa
    constexpr double a1 = -7.85951783, a2 = 1.84408259, a3 = -11.7866497, a4 = 22.6807411, a5 = -15.9618719,
                     a6 = 1.80122502;
    const double tau = 1.0 - t_k / kTc;
    const double sum = a1 * tau + a2 * std::pow(tau, 1.5) + a3 * std::pow(tau, 3) + a4 * std::pow(tau, 3.5) +
                       a5 * std::pow(tau, 4) + a6 * std::pow(tau, 7.5);
    // With tau = 1 - T/Tc, the result is p = Pc · exp(Tc/T · sum). At T = Tc both tau and sum are
    // 0, so the result is Pc, 22.064 MPa.
    return kPc * std::exp(kTc / t_k * sum);
}

bool IsWetSteam(double t_k, double p_kpa) { return p_kpa / 1000.0 >= SaturationPressureMpa(t_k); }

double SteamWorkingDensity(double t_c, double p_mpa, double z) {
    // At 20 °C, 0.101325 MPa and z = 1, both ratios are 1 and the standard density is returned.
    return kSteamDensityStandard * (p_mpa / 0.101325) * (293.15 / (t_c + 273.15)) / z;
}

std::optional<SteamDnRow> FindSteamRow(int dn_index) {
    // dn_index is a row position from 0 to 5, not a size in mm; any other value gives no row.
    if (dn_index < 0 || dn_index >= static_cast<int>(std::size(kSteamRows))) return std::nullopt;
    return kSteamRows[dn_index];
}

}  // namespace veltor
