// Medium codes and the inputs and tables of a medium.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace veltor {

// Medium and method codes. 1..7 are calculation methods of a gas, 8..20 tabulated substances,
// 21 a spare all-zero record; 0 and anything above 21 fall back to air.
using MediumCode = std::uint16_t;
inline constexpr MediumCode kMediumNx19 = 1;            // natural gas by density, N2, CO2: NX19 mod.
inline constexpr MediumCode kMediumGerg91 = 2;          // natural gas by density, N2, CO2: GERG-91 mod. (ГОСТ 30319.2)
inline constexpr MediumCode kMediumPetroleumVnic = 3;   // petroleum gas by composition, ВНИЦ СМВ
inline constexpr MediumCode kMediumPetroleumGsssd = 4;  // petroleum gas by composition, ГСССД
inline constexpr MediumCode kMediumGost30319_3 = 5;     // natural gas by composition, ГОСТ 30319.3
inline constexpr MediumCode kMediumMr135 = 6;           // gas by composition, ГСССД МР 135-07
inline constexpr MediumCode kMediumMr118 = 7;           // gas by composition, ГСССД МР 118-05
inline constexpr MediumCode kMediumAir = 8;
inline constexpr MediumCode kMediumNitrogen = 9;
inline constexpr MediumCode kMediumCarbonDioxide = 10;
inline constexpr MediumCode kMediumArgon = 11;
inline constexpr MediumCode kMediumSteam = 12;
inline constexpr MediumCode kMediumEthane = 13;
inline constexpr MediumCode kMediumAmmonia = 14;
inline constexpr MediumCode kMediumAcetylene = 15;
inline constexpr MediumCode kMediumEthylene = 16;
inline constexpr MediumCode kMediumOxygen = 17;
inline constexpr MediumCode kMediumHydrogen = 18;
inline constexpr MediumCode kMediumHelium = 19;
inline constexpr MediumCode kMediumWater = 20;
inline constexpr MediumCode kMediumSpare = 21;
inline constexpr std::uint8_t kStandardConditionsCall = 255;  // EvaluateMediumAt at 101.325 kPa, 293.15 K

// Standard conditions and the factor of every working-to-standard conversion (293.15 / 101.325).
inline constexpr float kStandardPressureKpa = 101.325f;
inline constexpr float kStandardTemperatureK = 293.15f;
inline constexpr double kStandardFactor = 2.8931655563779914;

inline constexpr int kMediumGrid = 6;
using MediumTable = std::array<std::array<float, kMediumGrid>, kMediumGrid>;  // [pressure node][temperature node]

// Properties of the current medium: constants and 6 x 6 tables of K = Z/Zst and viscosity.
struct MediumRecord {
    std::string name;
    float rho_st = 0.0f;       // kg/m3 at standard conditions
    float r_gas = 0.0f;        // J/(kg K); 0 for a liquid
    float k_adiabatic = 0.0f;
    std::array<float, kMediumGrid> p_grid{};   // kPa absolute, ascending
    std::array<float, kMediumGrid> t_grid{};   // K, ascending
    MediumTable k_ratio{};
    MediumTable mu{};          // Pa s

    friend bool operator==(const MediumRecord&, const MediumRecord&) = default;
};

// The medium at one point. -1 in k_ratio marks a failed computation.
struct MediumState {
    float composition_sum = 0.0f;  // %
    double k_ratio = 0.0;
    float rho = 0.0f;              // kg/m3
    float k_adiabatic = 0.0f;
    float mu = 0.0f;               // Pa s
    float sound_speed = 0.0f;      // m/s
    double k_ratio_copy = 0.0;     // K = Z/Zst as used by the flow conversion

    friend bool operator==(const MediumState&, const MediumState&) = default;
};

// Inputs of the medium written by the device set-ups and the gas dialogs.
struct MediumInputs {
    MediumCode medium_code = 0;
    std::uint16_t composition_basis = 0;    // kind of the percentages in gas_composition
    float gas_density_st = 0.0f;            // kg/m3 (codes 1 and 2)
    std::array<float, 24> gas_composition{};  // codes 1, 2: [0] N2 mol %, [1] CO2 mol %; 3..7: the method's order
    std::array<float, kMediumGrid> grid_t{};  // K, ascending, gas methods
    std::array<float, kMediumGrid> grid_p{};  // kPa absolute, ascending, gas methods
    float composition_sum = 0.0f;

    friend bool operator==(const MediumInputs&, const MediumInputs&) = default;
};

}  // namespace veltor
