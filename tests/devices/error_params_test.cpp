/*
 * Tests SetErrorParams, which writes err_base and err_at_min into a DeviceInfo according to
 * family, execution, beam count, accuracy group, conditions and class. It also tests
 * CombineErrors, which adds additional error components to an error, or takes them back out, and
 * does so only at standard conditions. Record builds a minimal record from the fields these two
 * functions read.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "devices/error_params.h"

namespace veltor {
namespace {

DeviceInfo Record(std::uint8_t type, std::uint8_t modification, bool su, std::uint8_t group = 0, std::uint8_t dn = 0) {
    DeviceInfo rec;
    rec.device_type = type;
    rec.modification = modification;
    rec.standard_conditions = su ? 1 : 0;
    rec.accuracy_group = group;
    rec.dn_index = dn;
    return rec;
}

TEST(SetErrorParams, PairsByFamilyExecutionBeamsGroupAndConditions) {
    struct Case {
        const char* what;
        DeviceInfo rec;
        ErrorOptions window;
        float base, at_min;
    };
    // The expected pairs differ by beam count (0, 1, 2 or 4), accuracy group, working or standard
    // conditions and, for the vortex type, the fine class flag. The vortex-sonar cases pick the
    // execution through the window's modification and the size through dn_index.
    const Case cases[] = {
        {"Сонар full bore, 2 beams, повышенная, РУ", Record(kSonar, kSonarFullBore, false, 1), {.beams = 2}, 0.6f, 2.5f},
        {"Сонар full bore, 1 beam, обычная, СУ", Record(kSonar, kSonarFullBore, true, 0), {.beams = 1}, 1.0f, 5.0f},
        {"Сонар full bore, 4 beams, обычная, РУ", Record(kSonar, kSonarFullBore, false, 0), {.beams = 4}, 0.6f, 2.0f},
        {"Сонар full bore, no beams, повышенная, СУ", Record(kSonar, kSonarFullBore, true, 1), {.beams = 0}, 0.7f, 2.5f},
        {"Сонар insert, 4 beams, РУ", Record(kSonar, kSonarInsert, false, 1), {.beams = 4}, 0.75f, 3.5f},
        {"Сонар insert, 4 beams, СУ: smaller error at min", Record(kSonar, kSonarInsert, true, 0), {.beams = 4}, 0.9f, 3.0f},
        {"Сонар immersion, СУ", Record(kSonar, kSonarImmersion, true), {}, 1.8f, 7.0f},
        {"Сонар mono immersion, РУ", Record(kSonar, kSonarMonoImmersion, false), {}, 1.4f, 6.5f},
        {"ВХ7 ± 0.9%, РУ", Record(kVortex, kVortexPps, false), {.fine_class = false}, 0.9f, 2.0f},
        {"ВХ7 ± 0,6%, РУ", Record(kVortex, kVortexPps, false), {.fine_class = true}, 0.6f, 2.0f},
        {"ВХ7 ± 1%, СУ", Record(kVortex, kVortexDdp, true), {.fine_class = false}, 1.0f, 2.5f},
        {"ВХ7 ± 0,7%, СУ", Record(kVortex, kVortexDdp, true), {.fine_class = true}, 0.7f, 2.5f},
        {"ВХ7-Сонар full bore DN50, РУ", Record(kVortexSonar, 0, false, 0, 0), {.modification = 0}, 0.9f, 4.5f},
        {"ВХ7-Сонар full bore DN80, СУ", Record(kVortexSonar, 0, true, 0, 1), {.modification = 0}, 1.0f, 3.5f},
        {"ВХ7-Сонар immersion, РУ", Record(kVortexSonar, 1, false), {.modification = 1}, 1.2f, 6.8f},
        {"ВХ7-Сонар immersion, СУ", Record(kVortexSonar, 1, true), {.modification = 1}, 1.5f, 7.0f},
        {"Т20 ignores conditions and class", Record(kT20, kVortexPps, true), {.fine_class = true}, 1.0f, 3.0f},
    };
    // Each case is copied because SetErrorParams writes into the record, and cases is const.
    for (auto c : cases) {
        SetErrorParams(c.window, c.rec);
        EXPECT_EQ(c.rec.err_base, c.base) << c.what;
        EXPECT_EQ(c.rec.err_at_min, c.at_min) << c.what;
    }
}

TEST(SetErrorParams, SonarAlsoSetsTheUnitAndKeepsThePressuresSonarMKeepsTheRecord) {
    auto sonar = Record(kSonar, kSonarFullBore, true);
    sonar.p_min_allowed = 100.0f;   // narrowed by a gas method: not widened again here
    // A sonar record also gets its flow unit, and a pressure limit set before the call must not be
    // widened again.
    SetErrorParams({}, sonar);
    EXPECT_EQ(sonar.flow_unit, "м3/ч");
    EXPECT_EQ(sonar.p_min_allowed, 100.0f);

    auto sonar_m = Record(kSonarM, 0, true);
    sonar_m.err_base = 0.9f;
    sonar_m.err_at_min = 4.5f;
    const auto before = sonar_m;
    SetErrorParams({.beams = 4}, sonar_m);
    // A SonarM record must come back equal in every field, even when the window asks for four
    // beams.
    EXPECT_EQ(sonar_m, before);
}

TEST(CombineErrors, AddsAndRemovesTheAdditionalErrorsAtStandardConditionsOnly) {
    const auto vortex = Record(kVortex, kVortexPps, true);
    const ErrorOptions at20{.standard_conditions = true, .t_ambient_from = 20, .t_ambient_to = 20};

    // At working conditions the function returns -1 instead of a combined error.
    EXPECT_EQ(CombineErrors({.standard_conditions = false}, Combine::kAdd, true, 1.0f, vortex), -1.0f);

    // At 20 °C the base error 1 is combined in quadrature with 0.14, and 0.1 is added linearly
    // only when the flag is true: sqrt(1 + 0.0196) + 0.1.
    EXPECT_NEAR(CombineErrors(at20, Combine::kAdd, true, 1.0f, vortex), std::sqrt(1 + 0.14 * 0.14) + 0.1, 1e-6);
    EXPECT_NEAR(CombineErrors(at20, Combine::kAdd, false, 1.0f, vortex), std::sqrt(1 + 0.14 * 0.14), 1e-6);
    // Taking the additions back out of an error smaller than them gives zero or less.
    EXPECT_LE(CombineErrors(at20, Combine::kTakeOut, true, 0.2f, vortex), 0.0f);
    // Mode 0 undoes mode 1.
    const float total = CombineErrors(at20, Combine::kAdd, true, 1.3f, vortex);
    // Taking out what was added returns 1.3, so the two modes are inverses for equal options and
    // flag.
    EXPECT_NEAR(CombineErrors(at20, Combine::kTakeOut, true, total, vortex), 1.3f, 1e-6);
}

TEST(CombineErrors, SizeAndAmbientComponents) {
    struct Case {
        const char* what;
        DeviceInfo rec;
        ErrorOptions window;
        // Each component enters squared: 0.0196 is 0.14², 0.09 is 0.3², 0.0225 is 0.15², 0.01 is
        // 0.1² and 0.0144 is 0.12².
        double expected;  // mode 1, delta 1, no 0.1 addition
    };
    const Case cases[] = {
        {"Сонар обычная DN50: 0.3 size part", Record(kSonar, 0, true, 0, 0), {.t_ambient_from = 20, .t_ambient_to = 20},
         std::sqrt(1 + 0.0196 + 0.09)},
        {"Сонар повышенная DN80: 0.15", Record(kSonar, 0, true, 1, 1), {.t_ambient_from = 20, .t_ambient_to = 20},
         std::sqrt(1 + 0.0196 + 0.0225)},
        {"Сонар both groups DN80: none", Record(kSonar, 0, true, kBothAccuracyGroups, 1), {.t_ambient_from = 20, .t_ambient_to = 20},
         std::sqrt(1 + 0.0196)},
        {"Сонар повышенная DN150, 0..40 °C: 0.1, A 0.3, B 0.12", Record(kSonar, 0, true, 1, 3), {.t_ambient_from = 0, .t_ambient_to = 40},
         std::sqrt(1 + 0.0196 + 0.01 + 0.09 + 0.0144)},
        {"Сонар DN100: no B below row 3", Record(kSonar, 0, true, 1, 2), {.t_ambient_from = 0, .t_ambient_to = 40},
         std::sqrt(1 + 0.0196 + 0.09)},
        // Above 20 °C the farther end counts as below it: 35 °C gives A = 15·0.015 = 0.225, and
        // 20..50 °C the 0.45 of its hot end (its nearer end would give none).
        {"ВХ7 30..35 °C: A of the hotter end", Record(kVortex, 0, true), {.t_ambient_from = 30, .t_ambient_to = 35},
         std::sqrt(1 + 0.0196 + 0.225 * 0.225)},
        {"ВХ7 20..50 °C: A of the hot end", Record(kVortex, 0, true), {.t_ambient_from = 20, .t_ambient_to = 50},
         std::sqrt(1 + 0.0196 + 0.45 * 0.45)},
        {"Сонар повышенная DN150, 25..40 °C: A 0.3, B 0.12", Record(kSonar, 0, true, 1, 3),
         {.t_ambient_from = 25, .t_ambient_to = 40}, std::sqrt(1 + 0.0196 + 0.01 + 0.09 + 0.0144)},
    };
    // Every case uses the add mode, a base of 1.0 and no linear 0.1, so only the components under
    // the square root differ.
    for (const auto& c : cases) EXPECT_NEAR(CombineErrors(c.window, Combine::kAdd, false, 1.0f, c.rec), c.expected, 1e-6) << c.what;
}

}  // namespace
}  // namespace veltor
