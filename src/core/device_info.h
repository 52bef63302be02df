// The device record: configuration, medium, conditions, flow ranges and sweeps of one calculation.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/model_flows.h"

namespace veltor {

// Device families, by their position in the device-type list of the main window.
enum DeviceType : std::uint8_t {
    kSonar = 0,         // ВЕЛТОР-Сонар, transit-time acoustic
    kSonarM = 1,        // ВЕЛТОР-Сонар-М, compact transit-time acoustic
    kVortex = 2,        // ВЕЛТОР-ВХ7, vortex
    kVortexSonar = 3,   // ВЕЛТОР-ВХ7-Сонар, vortex body with transit-time measurement
    kT20 = 4,           // ВЕЛТОР-Т20, vortex DN table
};

// Modifications within a family.
enum SonarModification : std::uint8_t { kSonarFullBore = 0, kSonarInsert = 1, kSonarImmersion = 2, kSonarMonoImmersion = 3 };
enum VortexModification : std::uint8_t { kVortexPps = 0, kVortexDdp = 1 };
enum VortexSonarModification : std::uint8_t { kVortexSonarFullBore = 0, kVortexSonarImmersion = 1 };

// The flow units of the record: volume flow, and mass flow of steam.
inline constexpr const char* kFlowUnitVolume = "м3/ч";
inline constexpr const char* kFlowUnitMass = "кг/ч";
inline constexpr std::uint8_t kMediumNotAllowed = 255;   // medium_code of a medium the device cannot measure
inline constexpr std::uint8_t kBothAccuracyGroups = 255; // accuracy_group of a selection candidate

// One value of a pressure-temperature sweep with its wet-steam mark.
struct SweepEntry {
    float value = 0.0f;
    std::uint8_t flag = 0;

    friend bool operator==(const SweepEntry&, const SweepEntry&) = default;
};

// Sweep rows: entry 0 the minimum over the five points, entry 1 the maximum, entries 2..6 the points.
// Each quantity has a flow row and the row of its error, at standard conditions; the same quantity
// at working conditions lies kSweepWorking rows further.
enum SweepRow : std::size_t {
    kSweepQNaib = 0,          // Qнаиб
    kSweepQNaibError = 1,
    kSweepSecond = 4,         // Qпер (transition-flow sweep) or Qпор (threshold sweep)
    kSweepSecondError = 5,
    kSweepQDelta = 8,         // Qδ, the lower flow at which the required error is met
    kSweepQDeltaError = 9,
};
inline constexpr std::size_t kSweepWorking = 2;
// The row of a quantity at the conditions of the record.
inline constexpr std::size_t SweepRowAt(SweepRow row, bool standard) { return standard ? row : row + kSweepWorking; }
inline constexpr std::size_t kSweepRows = 12;
inline constexpr std::size_t kSweepEntries = 7;
using SweepTable = std::array<std::array<SweepEntry, kSweepEntries>, kSweepRows>;

// The calculation record: device configuration, medium choice, conditions and the user's settings,
// with the results of the range check and the sweeps. A plain value: models receive copies.
// Pressures in kPa (p_from/p_mid/p_to in MPa as typed), temperatures in K (t_from/t_mid/t_to in °C).
struct DeviceInfo {
    std::array<std::uint8_t, 4> flow_digits{};  // decimals of Qпор, Qнаим, Qпер, Qнаиб
    std::uint8_t device_type = 0;
    std::uint8_t modification = 0;
    std::uint8_t medium_code = 0;
    std::uint8_t composition_basis = 0;
    std::string flow_unit;                      // "м3/ч" or "кг/ч"
    std::uint8_t dn_index = 0;
    std::uint8_t standard_conditions = 0;       // 1: flows at 101.325 kPa, 293.15 K
    std::uint8_t accuracy_group = 0;
    std::uint8_t sig_digits = 0;
    float p_work = 0.0f;                        // kPa
    float p_min_allowed = 0.0f;                 // kPa
    float p_max_allowed = 0.0f;                 // kPa
    std::array<float, 2> reserved1{};
    float err_base = 0.0f;                      // % above the transition flow
    float err_at_min = 0.0f;                    // % at the minimum (or threshold) flow
    float err_required = 0.0f;                  // %
    float flow_given = 0.0f;
    std::uint32_t range_variant = 0;            // 25, 100, 200 or 270
    float rho_st = 0.0f;                        // kg/m3 at standard conditions
    float t_work = 0.0f;                        // K
    std::array<float, 22> composition{};        // gas data in the layout of the gas dialogs
    float own_dn_mm = 0.0f;
    float reserved2 = 0.0f;
    std::array<ModelFlows, 4> ranges{};         // range-check results
    float setting_copy = 0.0f;
    float setting = 0.0f;
    float p_from = 0.0f, p_mid = 0.0f, p_to = 0.0f;  // MPa
    float t_from = 0.0f, t_mid = 0.0f, t_to = 0.0f;  // °C
    SweepTable sweep{};
    std::uint8_t reserved3 = 0;

    friend bool operator==(const DeviceInfo&, const DeviceInfo&) = default;
};

}  // namespace veltor
