// Water steam of the vortex bodies: its compressibility and saturation.
#pragma once

#include <optional>

namespace veltor {

// Compressibility factor of water steam at T (K) and P (MPa, absolute) by bilinear interpolation
// in the device's table. Outside the table the nearest edge row or column is used.
double SteamZ(double t_k, double p_mpa);

// Saturation pressure of water at T (K), MPa: IAPWS revised supplementary release on saturation
// properties of ordinary water substance (1992).
double SaturationPressureMpa(double t_k);

// Steam at or below its saturation temperature (p at or above the saturation pressure) is wet.
bool IsWetSteam(double t_k, double p_kpa);

// Density of water steam at standard conditions (293.15 K, 101.325 kPa), kg/m3: the device's mass
// flows are its standard volume flows times this density.
inline constexpr double kSteamDensityStandard = 0.74891;

// Density of water steam at t (°C) and p (MPa, absolute) with the compressibility factor z there,
// kg/m3, on the same basis as the mass flows.
double SteamWorkingDensity(double t_c, double p_mpa, double z);

// Steam limits of the vortex body by DN row: maximum flow (m3/h) and minimum velocity (m/s).
struct SteamDnRow {
    int dn_mm = 0;
    float q_naib = 0.0f;
    float v_min = 0.0f;
};
std::optional<SteamDnRow> FindSteamRow(int dn_index);

}  // namespace veltor
