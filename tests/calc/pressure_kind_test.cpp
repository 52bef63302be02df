// Pressure as the plant reads it: a gauge pressure over the atmospheric pressure stands for the
// absolute pressure p_gauge + p_atm in every check and every model run.
#include "calc/calculate.h"

#include <gtest/gtest.h>

#include "../core/separator_guard.h"
#include "../medium/recording_sink.h"
#include "air_requests.h"
#include "calc/saved_calculation.h"
#include "calc/validate.h"
#include "core/device_info.h"

namespace veltor::test {
namespace {

// ВЕЛТОР-ВХ7 "ППС" DN100 (rated to 2.5 MPa absolute), air at 20 °C, the error at 500 m3/h.
CalculationRequest Vx7(float p_mpa, bool gauge) {
    // Starts from ErrorAtFlowOnAir at 500 m3/h and only toggles gauge_pressure, so atmospheric_mpa
    // keeps the request's default, which the first test shows to be 0.101325 MPa.
    CalculationRequest r = ErrorAtFlowOnAir(kVortex, kVortexPps, 100, p_mpa, 500.0f);
    r.gauge_pressure = gauge;
    return r;
}

TEST(PressureKind, AGaugePressureIsComputedAtTheAbsolutePressureItStandsFor) {
    SeparatorGuard comma(',');
    CalcContext ctx;
    RecordingSink shown;
    const CalculationResult gauge = Calculate(Vx7(0.4f, true), ctx, shown);
    ASSERT_TRUE(gauge.completed);
    // p_work is in kPa: 0.4 MPa gauge + 0.101325 MPa = 0.501325 MPa = 501.325 kPa.
    EXPECT_NEAR(gauge.Device.p_work, 501.325f, 1e-3f);   // 0.4 + 0.101325 MPa
    const CalculationResult absolute = Calculate(Vx7(0.501325f, false), ctx, shown);
    // The absolute request of the same 0.501325 MPa must give identical ranges, so the gauge
    // reading is converted before the model runs.
    EXPECT_EQ(gauge.Device.ranges, absolute.Device.ranges);
    EXPECT_EQ(gauge.results.lines.back(), "Избыточное давление 0,4 МПа (абсолютное 0,501325 МПа)");
    // Typed as if absolute, the same reading would understate every flow limit.
    const CalculationResult misread = Calculate(Vx7(0.4f, false), ctx, shown);
    // Only Qнаиб of the first range is compared between the misread and the gauge run.
    EXPECT_LT(misread.Device.ranges[0].q_naib().value, gauge.Device.ranges[0].q_naib().value);
}

TEST(PressureKind, TheLimitsOfTheDeviceHoldForTheAbsolutePressureAndTheMessageNamesBoth) {
    SeparatorGuard comma(',');
    CalcContext ctx;
    RecordingSink shown;
    // 2.45 MPa absolute is under the 2.5 MPa limit and passes; as a gauge reading over 0.098 it
    // becomes 2.45 + 0.098 = 2.548 MPa and is refused.
    EXPECT_TRUE(Calculate(Vx7(2.45f, false), ctx, shown).completed);
    // Drops the messages of the accepted run, so the size check below counts only the refusal.
    shown.shown.clear();
    CalculationRequest r = Vx7(2.45f, true);
    r.atmospheric_mpa = 0.098f;
    const CalculationResult refused = Calculate(r, ctx, shown);
    EXPECT_FALSE(refused.completed);
    ASSERT_EQ(shown.shown.size(), 1u);
    EXPECT_EQ(shown.shown[0].text,
              "Введенное избыточное давление P= 2,45 МПа (абсолютное 2,548 МПа) больше максимального Pmax= 2,5 МПа");
}

// Runs only ValidateCalculationInputs; a refused case must leave its message last and mark the
// pressure field with true, even when the atmosphere is at fault.
TEST(PressureKind, TheChecksRefuseAVacuumBelowZeroAndAnImplausibleAtmosphere) {
    struct Case {
        const char* name;
        float p_mpa, atmospheric_mpa;
        const char* message;   // nullptr: accepted
    };
    // −0.2 gauge over 0.101325 is −0.098675 MPa absolute, below zero, so it is refused; 0 gauge is
    // the atmosphere itself and passes; atmospheres of 0 and of 1 MPa are both refused.
    const Case cases[] = {
        {"zero gauge is the atmosphere itself", 0.0f, 0.101325f, nullptr},
        {"a vacuum down to the absolute zero", -0.2f, 0.101325f, "Некорректно указано давление P! "},
        {"no atmosphere", 0.4f, 0.0f, "Некорректно указано атмосферное давление! "},
        {"an atmosphere of 1 MPa", 0.4f, 1.0f, "Некорректно указано атмосферное давление! "},
    };
    for (const Case& c : cases) {
        // Tags any failure inside the loop with the case's name.
        SCOPED_TRACE(c.name);
        CalculationRequest r = Vx7(c.p_mpa, true);
        r.atmospheric_mpa = c.atmospheric_mpa;
        RecordingSink shown;
        std::vector<FieldMark> marks;
        const bool ok = ValidateCalculationInputs(r, shown, marks);
        EXPECT_EQ(ok, c.message == nullptr);
        if (c.message) {
            ASSERT_FALSE(shown.shown.empty());
            EXPECT_EQ(shown.shown.back().text, c.message);
            EXPECT_NE(std::find(marks.begin(), marks.end(), FieldMark{InputField::kPressure, true}), marks.end());
        }
    }
}

// A file with no pressure_kind reads as absolute; "gauge" with an atmosphere survives a write and
// a re-read; the displayed word "избыточное" is refused as the kind.
TEST(PressureKind, AFileWithoutTheKindIsAbsoluteAndAGaugeOneKeepsItsAtmosphere) {
    // The object is left open, so each case appends its own fields and the closing brace.
    const std::string base = R"({"format": "veltor-calculation", "version": 1, "calculation_type": "error_at_flow",
        "pressure_mpa": 0.4)";
    SavedCalculationError error;
    const auto old = ParseSavedCalculation(base + "}", error);
    ASSERT_TRUE(old) << error.message;
    EXPECT_FALSE(old->gauge_pressure);
    const auto gauge =
        ParseSavedCalculation(base + R"(, "pressure_kind": "gauge", "atmospheric_pressure_mpa": 0.0987})", error);
    ASSERT_TRUE(gauge) << error.message;
    EXPECT_TRUE(gauge->gauge_pressure);
    EXPECT_FLOAT_EQ(gauge->atmospheric_mpa, 0.0987f);
    const auto again = ParseSavedCalculation(SavedCalculationText(*gauge), error);
    ASSERT_TRUE(again) << error.message;
    EXPECT_TRUE(again->gauge_pressure);
    EXPECT_FLOAT_EQ(again->atmospheric_mpa, 0.0987f);
    EXPECT_FALSE(ParseSavedCalculation(base + R"(, "pressure_kind": "избыточное"})", error));
}

}  // namespace
}  // namespace veltor::test
