#include <gtest/gtest.h>

#include <string>

#include "core/number_text.h"
#include "medium/medium_service.h"
#include "medium/saturation.h"
#include "recording_sink.h"
#include "reference_data.h"

namespace veltor {
namespace {

using test::Number;
using test::ReadTable;
using test::RecordingSink;
using test::ReferenceNode;
using test::ReferenceNodes;

TEST(Saturation, ReproducesTheLineAtItsPointsAndFollowsItBetweenThem) {
    for (const auto& row : ReadTable("reference_saturation.csv")) {
        const auto code = static_cast<MediumCode>(*Number(row, "code"));
        const double t_k = *Number(row, "T_K");
        // Acetylene's line runs past its critical point (308.3 K); there it does not condense.
        if (code == kMediumAcetylene && t_k > 308.3) continue;
        const auto p = SaturationPressure(code, t_k);
        ASSERT_TRUE(p) << code << " at " << t_k << " K";
        EXPECT_NEAR(*p / *Number(row, "p_sat_kPa"), 1.0, 1e-4) << code << " at " << t_k << " K";
    }
    // Between the points and past the water line's gap, against the published saturation tables:
    // carbon dioxide at -30 °C 1428 kPa (Span-Wagner), water at 120 °C 198.67 kPa and at 200 °C
    // 1554.9 kPa (IAPWS-IF97).
    EXPECT_NEAR(*SaturationPressure(kMediumCarbonDioxide, 243.15) / 1428.0, 1.0, 0.002);
    EXPECT_NEAR(*SaturationPressure(kMediumWater, 393.15) / 198.67, 1.0, 0.002);
    EXPECT_NEAR(*SaturationPressure(kMediumSteam, 473.15) / 1554.9, 1.0, 0.002);
    // Boiling point of water at 100 kPa: 99.61 °C; at 1 MPa: 179.88 °C.
    EXPECT_NEAR(*SaturationTemperature(kMediumWater, 100.0), 372.76, 0.05);
    EXPECT_NEAR(*SaturationTemperature(kMediumWater, 1000.0), 453.03, 0.05);
    // Above the critical temperature a gas does not condense at any pressure.
    EXPECT_FALSE(SaturationPressure(kMediumCarbonDioxide, 305.0));
    EXPECT_FALSE(SaturationPressure(kMediumEthylene, 283.15));
    // Gases far from their critical points have no line.
    EXPECT_FALSE(SaturationPressure(kMediumNitrogen, 230.0));
    EXPECT_FALSE(SaturationPressure(kMediumAir, 233.0));
}

// Every node of the reference lies on the side of the saturation line its phase says: the table's
// own phase is computed, the other refused with the reason, steam excepted (wet steam is computed).
TEST(Saturation, PointsOutsideTheTablesPhaseAreRefusedAtEveryNode) {
    const ScopedDecimalSeparator comma(',');
    for (const ReferenceNode& n : ReferenceNodes()) {
        SCOPED_TRACE("code " + std::to_string(n.code) + " at " + std::to_string(n.p_kpa) + " kPa, " +
                     std::to_string(n.t_k) + " K");
        const bool own_phase = n.code == kMediumWater ? !n.vapour : n.vapour;
        const bool refused = !own_phase && n.code != kMediumSteam;
        RecordingSink sink;
        CalcContext ctx;
        ctx.messages = &sink;
        ctx.inputs.medium_code = n.code;
        ASSERT_TRUE(SelectMedium(ctx));
        ctx.kontr_q_ru.fill(7.0f);
        const MediumState s = EvaluateMediumAt(ctx, n.p_kpa, n.t_k, static_cast<std::uint8_t>(n.code));
        EXPECT_EQ(s.k_ratio == -1.0, refused);
        ASSERT_EQ(sink.shown.size(), refused ? 1u : 0u);
        if (refused) {
            EXPECT_EQ(sink.shown[0].caption, "Внимание!");
            EXPECT_EQ(ctx.kontr_q_ru[0], 7.0f);  // nothing converted
        }
    }
}

TEST(Saturation, TheReasonNamesTheMediumThePointAndTheBoundary) {
    const ScopedDecimalSeparator comma(',');
    struct Case {
        MediumCode code;
        float p_mpa, t_c;
        const char* text;  // empty: the point is in the table's phase
    };
    const Case cases[] = {
        {kMediumCarbonDioxide, 1.5f, -30.0f,
         "При T = -30 °C углекислый газ конденсируется при P ≥ 1,43 МПа; расчет для газа невозможен."},
        {kMediumCarbonDioxide, 1.42f, -30.0f, ""},
        {kMediumAmmonia, 0.1f, -40.0f,
         "При T = -40 °C аммиак конденсируется при P ≥ 0,0716 МПа; расчет для газа невозможен."},
        {kMediumAmmonia, 0.8f, 20.0f, ""},
        {kMediumAmmonia, 0.86f, 20.0f,
         "При T = 20 °C аммиак конденсируется при P ≥ 0,857 МПа; расчет для газа невозможен."},
        {kMediumEthylene, 3.0f, 15.0f, ""},  // above the critical temperature, 9.2 °C
        {kMediumWater, 0.1f, 100.0f, "При P = 0,1 МПа вода кипит при T ≥ 99,6 °C; расчет для жидкости невозможен."},
        {kMediumWater, 0.1f, 99.5f, ""},
        {kMediumWater, 0.5f, 150.0f, ""},  // boils at 151.8 °C
        {kMediumSteam, 1.7f, 140.0f, ""},  // wet steam, computed with its mark
        {kMediumAir, 1.2f, -40.0f, ""},
    };
    for (const Case& c : cases) {
        const auto text = WrongPhaseText(c.code, c.p_mpa, c.t_c);
        EXPECT_EQ(text.value_or(""), c.text) << c.code << " at " << c.p_mpa << " MPa, " << c.t_c << " °C";
    }
}

}  // namespace
}  // namespace veltor
