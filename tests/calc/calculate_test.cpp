// The calculation as a value: a request in, a result out, its messages kept with it.
#include "calc/calculate.h"

#include <gtest/gtest.h>

#include "../core/separator_guard.h"
#include "../medium/recording_sink.h"
#include "air_requests.h"
#include "core/device_info.h"
#include "core/number_text.h"
#include "medium/medium_types.h"

namespace veltor::test {
namespace {

// ВЕЛТОР-ВХ7 "ППС" DN100 with air at standard conditions, "Расчет погрешности" at 500 m3/h.
CalculationRequest Vx7Air(float p_mpa) { return ErrorAtFlowOnAir(kVortex, kVortexPps, 100, p_mpa, 500.0f); }

TEST(Calculate, KeepsEveryMessageItRaisedWithTheResult) {
    SeparatorGuard comma(',');
    CalcContext ctx;
    RecordingSink shown;
    const CalculationResult refused = Calculate(Vx7Air(3.0f), ctx, shown);
    EXPECT_FALSE(refused.completed);
    const std::vector<ShownMessage> expected = {
        {"Внимание!", "Введенное давление P= 3 МПа больше максимального Pmax= 2,5 МПа", MessageIcon::kWarning}};
    EXPECT_EQ(shown.shown, expected);
    ASSERT_EQ(refused.messages.size(), 1u);
    EXPECT_EQ(refused.messages[0].text, expected[0].text);
    EXPECT_EQ(refused.marks, (std::vector<FieldMark>{{InputField::kPressure, true}}));
}

TEST(Calculate, TheSameRequestGivesTheSameResultWhateverCameBefore) {
    SeparatorGuard comma(',');
    CalcContext ctx;
    RecordingSink shown;
    const CalculationResult first = Calculate(Vx7Air(0.5f), ctx, shown);
    ASSERT_TRUE(first.completed);
    Calculate(Vx7Air(3.0f), ctx, shown);   // a refused one in between, in the same context
    const CalculationResult again = Calculate(Vx7Air(0.5f), ctx, shown);
    EXPECT_EQ(again.Device, first.Device);
    EXPECT_EQ(again.results.lines, first.results.lines);
    EXPECT_EQ(again.legend.lines, first.legend.lines);
}

// ВЕЛТОР-ВХ7 "ДДП" DN100 with water steam as mass flow, 0,5 ... 1 MPa, 200 ... 250 °C.
CalculationRequest Vx7SteamMass(CalculationType type) {
    CalculationRequest r;
    r.type = type;
    r.device_type = kVortex;
    r.modification = kVortexDdp;
    r.medium = kMediumSteam;
    r.dn_mm = 100;
    r.mass_flow = true;
    r.p_mpa = 0.5f;
    r.p_to_mpa = 1.0f;
    r.t_c = 200.0f;
    r.t_to_c = 250.0f;
    r.setting = 4.0f;
    r.additional_errors = type == ExternalInputsCalc;
    return r;
}

// The external flow program takes working volume flows: a mass flow of steam is divided by the working
// density, not converted as if it were a standard volume. At Qнаиб that gives back the maximum working
// flow of the DN100 steam table, 1250 m3/h, at every corner; at 200 °C and 1 MPa, the mass flow of the
// range check over the density of IAPWS-IF97 there (4,8543 kg/m3) gives the same within the device's
// compressibility table.
TEST(Calculate, SteamMassFlowForTheExternalProgramIsItsWorkingVolumeFlow) {
    SeparatorGuard comma(',');
    CalcContext ctx;
    RecordingSink shown;
    const CalculationResult external = Calculate(Vx7SteamMass(ExternalInputsCalc), ctx, shown);
    ASSERT_TRUE(external.completed);
    const Grid& g = external.error_table;
    for (int row : {2, 4, 6}) EXPECT_EQ(g.Cell(1, row).text, "Q, м3/ч") << row;
    for (int col = 2; col <= 5; ++col) {
        const auto q = ParseNumber(g.Cell(col, 2).text);
        ASSERT_TRUE(q) << g.Cell(col, 2).text;
        EXPECT_NEAR(*q, 1250.0, 1.25) << col;
    }
    ASSERT_GE(external.results.lines.size(), 4u);
    EXPECT_TRUE(external.results.lines[3].ends_with(" м3/ч")) << external.results.lines[3];

    const CalculationResult range = Calculate(Vx7SteamMass(RangeCheckCalc), ctx, shown);
    ASSERT_TRUE(range.completed);
    EXPECT_EQ(range.range_table.Cell(1, 2).text, "Q, кг/ч");
    // Column 3 is the corner at 200 °C and 1 MPa.
    const auto mass = ParseNumber(range.range_table.Cell(3, 2).text);
    const auto volume = ParseNumber(g.Cell(3, 2).text);
    ASSERT_TRUE(mass && volume);
    EXPECT_NEAR(*volume, *mass / 4.8543, 0.002 * *volume);
}

}  // namespace
}  // namespace veltor::test
