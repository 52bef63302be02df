// The fitting devices side by side, checked against the error curve worked by hand from each row's
// own flows, and the selection at a gauge pressure against the same selection typed absolute.
#include "selection/comparison.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "../calc/air_requests.h"
#include "../core/separator_guard.h"
#include "../medium/recording_sink.h"
#include "calc/calculate.h"
#include "calc/lists.h"
#include "selection/device_selection.h"

namespace veltor {
namespace {

using test::AirSelection;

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

// Each row's curve follows the characteristic from Qнаим to Qнаиб; the ВЕЛТОР-Сонар DN200 of the fine
// group on the formula worked by hand, the error at the required flows read off the same curve.
TEST(CandidateComparison, EachRowCarriesItsErrorCurveAtBothPressures) {
    CalcContext ctx;
    test::RecordingSink shown;
    const CalculationResult r = SelectDevices(AirSelection(), ctx, shown);
    bool checked = false;
    for (const CandidateFigures& c : r.comparison) {
        SCOPED_TRACE(c.device);
        for (const CandidateFigures::AtPressure* at : {&c.low, &c.high}) {
            ASSERT_GE(at->curve.size(), 2u);   // Qнаим and Qнаиб where the error is flat from Qнаим
            EXPECT_FLOAT_EQ(at->curve.front().q, at->q_naim);
            EXPECT_FLOAT_EQ(at->curve.back().q, at->q_naib);
            for (std::size_t i = 1; i < at->curve.size(); ++i) {
                EXPECT_GE(at->curve[i].q, at->curve[i - 1].q);
                EXPECT_LE(at->curve[i].error, at->curve[i - 1].error) << "the error falls as the flow grows";
            }
            if (c.device_type != kSonar || c.dn_mm != 200) continue;
            const double q_naim = at->q_naim, q_per = at->q_per;
            for (const auto& p : at->curve) {
                const double q = p.q;
                const double expected =
                    q < q_per ? (q_naim / q) * ((q_per - q) / (q_per - q_naim)) * 1.35 + 0.65 : 0.65;
                EXPECT_NEAR(p.error, expected, 1e-4) << "at " << q;
            }
            EXPECT_NEAR(at->curve.front().error, 2.0, 1e-4);
            checked = true;
        }
    }
    EXPECT_TRUE(checked);
}

// With the additional errors (ambient 10 ... 30 °C: A = 0.15, B = 0.06) the required 1.2 % is taken
// apart per device: sqrt((1.2 − 0.1)² − 0.14² − A²) for ВЕЛТОР-ВХ7, and B too for the ВЕЛТОР-Сонар
// DN200 (its fine group has no size component); the first device's budget is the selection's.
TEST(CandidateComparison, EachDeviceTakesTheRequiredErrorApartByItsOwnComponents) {
    CalculationRequest req = AirSelection();
    req.additional_errors = true;
    req.t_ambient_from_c = 10;
    req.t_ambient_to_c = 30;
    CalcContext ctx;
    test::RecordingSink shown;
    const CalculationResult r = SelectDevices(req, ctx, shown);
    ASSERT_FALSE(r.comparison.empty());
    ASSERT_TRUE(r.budget);
    EXPECT_EQ(*r.budget, r.comparison.front().required);
    int checked = 0;
    for (const CandidateFigures& c : r.comparison) {
        SCOPED_TRACE(c.device);
        EXPECT_EQ(c.required.direction, ErrorBudget::Direction::kTakenOut);
        EXPECT_FLOAT_EQ(c.required.total, 1.2f);
        EXPECT_TRUE(c.required.addition_applies);
        EXPECT_NEAR(c.required.parts.ambient_a, 0.15, 1e-9);
        if (c.device_type == kVortex) {
            EXPECT_NEAR(c.required.basic, std::sqrt(1.21 - 0.0196 - 0.0225), 1e-5);
            ++checked;
        } else if (c.dn_mm == 200 && c.device.find("повышенная") != std::string::npos) {
            EXPECT_NEAR(c.required.basic, std::sqrt(1.21 - 0.0196 - 0.0225 - 0.0036), 1e-5);
            ++checked;
        }
        // The flows of the characteristic are those of the upper pressure.
        EXPECT_NEAR(c.required.q_naib, c.high.q_naib, 1e-3 * c.high.q_naib);
    }
    EXPECT_GT(checked, 0);
}

// A candidate opened as its own calculation: "Расчет погрешности" of the ВЕЛТОР-Сонар DN200 at the
// upper required flow, 2000 m3/h, at 0.6 MPa and 30 °C (where air at standard conditions gives the
// smaller Qнаиб); above Qпер its error is 0.65 %.
TEST(CandidateComparison, ACandidateOpensAsTheErrorAtTheUpperRequiredFlow) {
    test::SeparatorGuard comma(',');
    CalcContext ctx;
    test::RecordingSink shown;
    const CalculationRequest selection = AirSelection();
    const CalculationResult r = SelectDevices(selection, ctx, shown);
    std::size_t i = 0;
    while (i < r.comparison.size() && !(r.comparison[i].device_type == kSonar && r.comparison[i].dn_mm == 200)) ++i;
    ASSERT_LT(i, r.comparison.size());
    const CandidateFigures& c = r.comparison[i];
    EXPECT_FLOAT_EQ(c.t_upper_c, 30.0f);
    const CalculationRequest opened = CandidateErrorRequest(selection, r.candidates[i], c);
    EXPECT_EQ(opened.type, ErrorAtFlowCalc);
    EXPECT_EQ(opened.device_type, kSonar);
    EXPECT_EQ(opened.dn_mm, 200);
    EXPECT_EQ(opened.beams, 4);
    EXPECT_FLOAT_EQ(opened.p_mpa, 0.6f);
    EXPECT_FLOAT_EQ(opened.t_c, 30.0f);
    EXPECT_FLOAT_EQ(opened.setting, 2000.0f);
    EXPECT_FALSE(opened.report);
    const CalculationResult e = Calculate(opened, ctx, shown);
    ASSERT_TRUE(e.completed);
    EXPECT_EQ(e.results.lines.back(), "Погрешность измерения: 0,65 %");
}

// Every device of a selection opens as a calculation the program completes, and a device that fits
// states at the upper required flow no more than the required error: over the gases whose methods
// need no gas data, both families and all their executions and sizes.
TEST(CandidateComparison, EveryFittingDeviceOpensAsACalculationThatMeetsTheRequiredError) {
    test::SeparatorGuard comma(',');
    CalcContext ctx;
    test::RecordingSink shown;
    int opened = 0;
    for (const int medium : {3, 4, 5, 6, 7, 8, 11, 12, 13}) {
        CalculationRequest selection = AirSelection();
        selection.medium = SelectionMediumKey(medium);
        selection.p_mpa = 0.3f;
        selection.p_to_mpa = 0.5f;
        selection.t_c = 20.0f;
        selection.t_to_c = 40.0f;
        selection.setting = 2.0f;
        const CalculationResult r = SelectDevices(selection, ctx, shown);
        for (std::size_t i = 0; i < r.comparison.size(); ++i) {
            SCOPED_TRACE(std::to_string(medium) + ": " + r.comparison[i].device);
            const CalculationRequest request = CandidateErrorRequest(selection, r.candidates[i], r.comparison[i]);
            const CalculationResult e = Calculate(request, ctx, shown);
            ASSERT_TRUE(e.completed);
            ASSERT_TRUE(e.budget);
            EXPECT_LE(e.budget->total, 2.0f + 0.005f);
            ++opened;
        }
    }
    EXPECT_GT(opened, 20);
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
    // A device opened from it keeps the kind: its upper pressure, gauge over the same atmosphere.
    const CalculationRequest opened =
        CandidateErrorRequest(gauge, from_gauge.candidates[0], from_gauge.comparison[0]);
    EXPECT_TRUE(opened.gauge_pressure);
    EXPECT_FLOAT_EQ(opened.p_mpa, 0.5f);
    EXPECT_FLOAT_EQ(opened.atmospheric_mpa, 0.1f);
    const CalculationResult e = Calculate(opened, ctx, shown);
    ASSERT_TRUE(e.completed);
    EXPECT_NE(std::find(e.results.lines.begin(), e.results.lines.end(),
                        "Избыточное давление 0,5 МПа (абсолютное 0,6 МПа)"),
              e.results.lines.end());
}

}  // namespace
}  // namespace veltor
