// The conditions over which each gas method is stated.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace veltor {

// The conditions over which a gas method is stated, with the texts that tell the user its range.
// Pressures absolute, MPa; temperatures K; both ends admissible.
struct MethodLimits {
    float p_min_mpa, p_max_mpa;
    float t_min_k, t_max_k;
    // Whether a point below p_min is refused by the method itself (otherwise only the range of
    // the device's admissible pressures starts there).
    bool refuses_low_pressure;
    std::string_view pressure_text;
    std::string_view temperature_text;
};

// The limits of the methods that state them (natural gas by ГОСТ 30319.2 and 30319.3, gases by
// ГСССД МР 135-07 and МР 118-05), by medium code; nothing for the other media.
std::optional<MethodLimits> LimitsOfMethod(std::uint8_t medium_code);

// Water steam as its table computes it and the vortex bodies measure it: 100 ... 250 °C and
// 0.05 ... 2.5 MPa absolute, both ends admissible.
inline constexpr double kSteamTMinC = 100.0;
inline constexpr double kSteamTMaxC = 250.0;
inline constexpr double kSteamPMinMpa = 0.05;
inline constexpr double kSteamPMaxMpa = 2.5;

}  // namespace veltor
