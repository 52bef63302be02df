// The geometry and control values of one device size, as its catalogue row holds them.
#pragma once

#include <array>
#include <cstdint>

namespace veltor {

// One acoustic beam: conventional path length without the cavities (m) and the conventional
// cosine of the beam-to-axis angle.
struct Beam {
    float L_usl = 0.0f;
    float cos_fi = 0.0f;

    friend bool operator==(const Beam&, const Beam&) = default;
};

// Control-value kinds: a slot code c != 0 names kind |c| - 1; a negative code marks a lower limit.
enum ControlKind : int {
    kKindTemperature = 0,     // K, no flow
    kKindPressure = 1,        // kPa, no flow
    kKindReynolds = 10,
    kKindVelocity = 11,       // m/s
    kKindMach = 12,           // fraction of the speed of sound
    kKindTransitTime = 13,    // smallest resolvable transit-time difference, µs
    kKindDynamicPressure = 26 // Pa
};

inline constexpr std::size_t kControlSlots = 32;
inline constexpr std::size_t kCurvePoints = 16;
inline constexpr std::size_t kProfilePoints = 6;

// The device block the models fill from the DN tables before the medium service turns its control
// values into flows. Cleared before every calculation; lengths in m.
struct DeviceBlock {
    float d20 = 0.0f;            // conventional bore diameter at 20 °C
    float b20 = 0.0f;            // conventional bore between the transducers at 20 °C
    float reserved = 0.0f;
    float dtr_pogr = 0.0f;       // insertion executions: conventional pipe diameter at 20 °C
    float alf_dtr_pogr = 0.0f;   // insertion executions: thermal expansion of the pipe, 1/°C
    float y_pogr = 0.0f;         // relative immersion depth (distance from the wall / radius)
    std::array<std::int8_t, 64> kontr_kod{};   // only [0..31] are evaluated
    std::array<float, kControlSlots> kontr_zn{};
    std::array<Beam, 8> luch{};
    // Correction curves of the transit-time criterion (abscissa Reynolds number, ordinate factor):
    // kind 13 abscissas, kind 13 ordinates, kind 17 abscissas, kind 17 ordinates.
    std::array<float, 4 * kCurvePoints> curves{};
    std::array<float, kProfilePoints> profile_re{};   // insertion profile curve: Reynolds numbers
    std::array<float, kProfilePoints> profile_n{};    // and profile exponents

    const float* curve13_x() const { return curves.data(); }
    const float* curve13_y() const { return curves.data() + kCurvePoints; }
    const float* curve17_x() const { return curves.data() + 2 * kCurvePoints; }
    const float* curve17_y() const { return curves.data() + 3 * kCurvePoints; }

    friend bool operator==(const DeviceBlock&, const DeviceBlock&) = default;
};

// Decodes a slot code into its kind, or -1 for an empty slot.
constexpr int ControlKindOf(std::int8_t code) { return code == 0 ? -1 : (code < 0 ? -code : code) - 1; }

}  // namespace veltor
