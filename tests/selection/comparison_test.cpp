// The fitting devices side by side, checked against the error curve worked by hand from each row's
// own flows, and the selection at a gauge pressure against the same selection typed absolute.
#include "selection/comparison.h"

#include <gtest/gtest.h>

#include "../core/separator_guard.h"
#include "../medium/recording_sink.h"
#include "calc/lists.h"
#include "selection/device_selection.h"

namespace veltor {
namespace {

// Air, 0.3 ... 0.6 MPa absolute, 10 ... 30 °C, 1.2 %; 100 ... 1000 m3/h at the lower pressure and
// 150 ... 2000 m3/h at the upper one; ВЕЛТОР-Сонар "Полнопроходная" and ВЕЛТОР-ВХ7.
CalculationRequest AirSelection() {
    CalculationRequest r;
    r.type = SelectDevice;
    r.modification = kSonarFullBore;
    r.medium = SelectionMediumKey(3);   // air
    r.standard_conditions = true;
    r.p_mpa = 0.3f;
    r.p_to_mpa = 0.6f;
    r.t_c = 10.0f;
    r.t_to_c = 30.0f;
    r.setting = 1.2f;
    r.measurement_kind = 0;
    r.bound_flows = {100.0, 1000.0, 150.0, 2000.0};
    return r;
}

TEST(CandidateComparison, EachListedDeviceHasItsRowWithTheErrorOfItsOwnCurveAtTheRequiredFlows) {
    CalcContext ctx;
    test::RecordingSink shown;
    const CalculationResult r = SelectDevices(AirSelection(), ctx, shown);
    ASSERT_FALSE(r.candidates.empty());
    ASSERT_EQ(r.comparison.size(), r.candidates.size());
    bool sonar_on_curve = false;
    for (std::size_t i = 0; i < r.candidates.size(); ++i) {
        const CandidateFigures& c = r.comparison[i];
        SCOPED_TRACE(c.device);
        EXPECT_EQ(c.device, CandidateText(r.candidates[i]));
        EXPECT_FLOAT_EQ(c.low.p_mpa, 0.3f);
        EXPECT_FLOAT_EQ(c.high.p_mpa, 0.6f);
        // A fitting device measures more at the higher pressure, and the required flows lie in its range.
        EXPECT_GT(c.high.q_naib, c.low.q_naib);
        EXPECT_LE(c.low.q_naim, 100.0f);
        EXPECT_GE(c.low.q_naib, 1000.0f);
        EXPECT_GE(c.margin_pct, 0.0f);
        EXPECT_LE(c.low.error_from, 1.2f + 1e-4f);
        EXPECT_LE(c.high.error_to, 1.2f + 1e-4f);
        // ВЕЛТОР-Сонар DN200 of the fine group (0.65 / 2.0 % at standard conditions): 100 m3/h is
        // below its Qпер, where δ = (Qнаим/Q)·((Qпер − Q)/(Qпер − Qнаим))·(2.0 − 0.65) + 0.65.
        if (c.device_type == kSonar && c.dn_mm == 200) {
            const double q = 100.0, q_naim = c.low.q_naim, q_per = c.low.q_per;
            ASSERT_LT(q, q_per);
            const double expected = (q_naim / q) * ((q_per - q) / (q_per - q_naim)) * 1.35 + 0.65;
            EXPECT_NEAR(c.low.error_from, expected, 1e-4);
            EXPECT_NEAR(c.low.error_to, 0.65, 1e-6);   // 1000 m3/h is above Qпер
            EXPECT_EQ(c.beams, 4);
            sonar_on_curve = true;
        }
    }
    EXPECT_TRUE(sonar_on_curve);
    // The best is the one with the widest margin.
    const int best = BestCandidate(r.comparison);
    ASSERT_GE(best, 0);
    for (const CandidateFigures& c : r.comparison) EXPECT_LE(c.margin_pct, r.comparison[static_cast<std::size_t>(best)].margin_pct);
}

TEST(CandidateComparison, ASelectionAtGaugePressuresIsTheSelectionAtTheirAbsolutePressures) {
    test::SeparatorGuard comma(',');
    CalcContext ctx;
    test::RecordingSink shown;
    CalculationRequest gauge = AirSelection();
    gauge.gauge_pressure = true;
    gauge.atmospheric_mpa = 0.1f;
    gauge.p_mpa = 0.2f;
    gauge.p_to_mpa = 0.5f;
    const CalculationResult absolute = SelectDevices(AirSelection(), ctx, shown);
    const CalculationResult from_gauge = SelectDevices(gauge, ctx, shown);
    EXPECT_EQ(from_gauge.candidates, absolute.candidates);
    ASSERT_FALSE(from_gauge.comparison.empty());
    EXPECT_FLOAT_EQ(from_gauge.comparison[0].low.p_mpa, 0.3f);
    EXPECT_EQ(from_gauge.choice.lines.back(), "Избыточное давление 0,5 МПа (абсолютное 0,6 МПа)");
}

}  // namespace
}  // namespace veltor
