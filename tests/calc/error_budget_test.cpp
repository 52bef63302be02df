// How a stated uncertainty is made up, recomputed by hand from the device's error figures and the
// combination of the additional errors: sqrt(δ² + 0.14² + δd² + A² + B²), + 0.1 below Qпер, with
// A = |20 − t|·0.1·0.15 and B = |20 − t|·0.002·3 at the end of the ambient range farther from 20 °C.
#include "calc/calculate.h"

#include <cmath>

#include <gtest/gtest.h>

#include "../core/separator_guard.h"
#include "../medium/recording_sink.h"
#include "air_requests.h"
#include "calc/error_budget.h"
#include "core/device_info.h"

namespace veltor::test {
namespace {

CalculationRequest ErrorAtFlow(int family, int modification, int dn_mm, float q) {
    return ErrorAtFlowOnAir(family, modification, dn_mm, 0.5f, q);
}

CalculationRequest WithAmbient(CalculationRequest r, int from_c, int to_c) {
    r.additional_errors = true;
    r.t_ambient_from_c = from_c;
    r.t_ambient_to_c = to_c;
    return r;
}

// ВЕЛТОР-ВХ7 "ППС" DN100, class ± 1 % at standard conditions: 1.0 % above Qпер, 2.0·Qпор/Q + 0.5
// below it; air at 0.5 MPa and 20 °C gives Qпор 25.1 and Qпер 100 m3/h.
CalculationRequest Vx7(float q) { return ErrorAtFlow(kVortex, kVortexPps, 100, q); }

// ВЕЛТОР-Сонар "Полнопроходная": DN50 G100 with one beam in the ordinary group (1.0 / 5.0 %,
// δd 0.3 %), DN150 with four beams in the fine group (0.65 / 2.0 %, δd 0.1 %, B counted).
CalculationRequest SonarDn50(float q) {
    CalculationRequest r = ErrorAtFlow(kSonar, kSonarFullBore, 50, q);
    r.beams = 1;
    r.range_variant = 100;
    return r;
}
CalculationRequest SonarDn150(float q) {
    CalculationRequest r = ErrorAtFlow(kSonar, kSonarFullBore, 150, q);
    r.beams = 4;
    r.accuracy_group = AccuracyGroup::kHigher;
    return r;
}

struct BudgetCase {
    const char* name;
    CalculationRequest request;
    double basic;                      // the device's error at the flow
    bool additional;
    double size, a, b;                 // δd, A, B
    bool addition;
    double total;
    const char* printed;               // as "Погрешность измерения" prints it
};

TEST(ErrorBudget, EveryComponentAndTheTotalAsWorkedByHand) {
    SeparatorGuard comma(',');
    const double vx7_curve = 2.0 * 25.1 / 50.0 + 0.5;   // 1.504 % at 50 m3/h
    const BudgetCase cases[] = {
        {"ВХ7 above Qпер, no additional errors", Vx7(500.0f), 1.0, false, 0, 0, 0, false, 1.0, "1,00"},
        {"ВХ7 on the curve, no additional errors", Vx7(50.0f), vx7_curve, false, 0, 0, 0, false, vx7_curve, "1,50"},
        // Ambient −20..10 °C: A = 40·0.015 = 0.6 (B is not counted for ВХ7).
        {"ВХ7 above Qпер, ambient below 20 °C", WithAmbient(Vx7(500.0f), -20, 10), 1.0, true, 0, 0.6, 0, false,
         std::sqrt(1.0 + 0.0196 + 0.36), "1,17"},
        {"ВХ7 on the curve, ambient 20 °C, the addition", WithAmbient(Vx7(50.0f), 20, 20), vx7_curve, true, 0, 0, 0,
         true, std::sqrt(vx7_curve * vx7_curve + 0.0196) + 0.1, "1,61"},
        // Ambient 10..30 °C: A = 10·0.015 = 0.15; DN50 of the ordinary group: δd = 0.3.
        {"Сонар DN50 with its size component", WithAmbient(SonarDn50(80.0f), 10, 30), 1.0, true, 0.3, 0.15, 0,
         false, std::sqrt(1.0 + 0.0196 + 0.09 + 0.0225), "1,06"},
        // Ambient −10..30 °C: A = 30·0.015 = 0.45, B = 30·0.006 = 0.18; δd = 0.1.
        {"Сонар DN150 with A and B", WithAmbient(SonarDn150(1500.0f), -10, 30), 0.65, true, 0.1, 0.45, 0.18, false,
         std::sqrt(0.4225 + 0.0196 + 0.01 + 0.2025 + 0.0324), "0,83"},
    };
    for (const BudgetCase& c : cases) {
        SCOPED_TRACE(c.name);
        CalcContext ctx;
        RecordingSink shown;
        const CalculationResult r = Calculate(c.request, ctx, shown);
        ASSERT_TRUE(r.completed);
        ASSERT_TRUE(r.budget);
        const ErrorBudget& b = *r.budget;
        EXPECT_EQ(b.direction, ErrorBudget::Direction::kAdded);
        EXPECT_NEAR(b.flow, c.request.setting, 1e-3);
        EXPECT_NEAR(b.basic, c.basic, 1e-3);
        EXPECT_EQ(b.on_curve, c.basic > b.err_base + 1e-3);
        EXPECT_EQ(b.additional, c.additional);
        if (c.additional) {
            EXPECT_DOUBLE_EQ(b.parts.fixed, 0.14);
            EXPECT_NEAR(b.parts.size, c.size, 1e-9);
            EXPECT_NEAR(b.parts.ambient_a, c.a, 1e-9);
            EXPECT_NEAR(b.parts.ambient_b, c.b, 1e-9);
            EXPECT_EQ(b.addition_applies, c.addition);
            EXPECT_EQ(b.ambient_from_c, static_cast<float>(c.request.t_ambient_from_c));
        }
        EXPECT_NEAR(b.total, c.total, 1e-4);
        // The budget's total is the number the results state, to the printed digit.
        EXPECT_EQ(r.results.lines.back(), std::string("Погрешность измерения: ") + c.printed + " %");
    }
}

TEST(ErrorBudget, TheVortexCurveIsFixedByItsThresholdAndTransitionFlows) {
    CalcContext ctx;
    RecordingSink shown;
    const CalculationResult r = Calculate(Vx7(50.0f), ctx, shown);
    ASSERT_TRUE(r.budget);
    EXPECT_NEAR(r.budget->q_low, 25.1, 1e-4);   // Qпор, not Qнаим (25.2)
    EXPECT_NEAR(r.budget->q_per, 100.0, 1e-4);
    EXPECT_EQ(r.budget->err_base, 1.0);
    EXPECT_EQ(r.budget->err_at_min, 2.5);
    EXPECT_TRUE(r.budget->on_curve);
}

TEST(ErrorBudget, ARequiredErrorIsTakenApartIntoTheBasicErrorTheDeviceMustShow) {
    SeparatorGuard comma(',');
    CalculationRequest req = WithAmbient(Vx7(0.0f), -20, 10);
    req.type = FlowAtErrorCalc;
    req.setting = 1.8f;
    CalcContext ctx;
    RecordingSink shown;
    const CalculationResult r = Calculate(req, ctx, shown);
    ASSERT_TRUE(r.completed);
    ASSERT_TRUE(r.budget);
    const ErrorBudget& b = *r.budget;
    EXPECT_EQ(b.direction, ErrorBudget::Direction::kTakenOut);
    EXPECT_FLOAT_EQ(b.total, 1.8f);
    EXPECT_TRUE(b.addition_applies);
    // sqrt((1.8 − 0.1)² − 0.14² − 0.6²) = sqrt(2.89 − 0.0196 − 0.36)
    const double basic = std::sqrt(2.89 - 0.0196 - 0.36);
    EXPECT_NEAR(b.basic, basic, 1e-5);
    // The flows are solved for that basic error: 2.0·25.1/(1.58442 − 0.5) = 46.292 m3/h.
    EXPECT_NEAR(r.Device.err_required, basic, 1e-5);
    EXPECT_NE(r.results.lines.back().find("больше равно 46,292 м3/ч"), std::string::npos) << r.results.lines.back();
}

TEST(ErrorBudget, ItsRowsNameEachComponentAndTheTotal) {
    SeparatorGuard comma(',');
    CalcContext ctx;
    RecordingSink shown;
    const CalculationResult r = Calculate(WithAmbient(SonarDn150(1500.0f), -10, 30), ctx, shown);
    ASSERT_TRUE(r.budget);
    const auto rows = BudgetRows(*r.budget);
    const auto value = [&](std::string_view name) {
        for (const BudgetRow& row : rows)
            if (row.name.starts_with(name)) return row.value;
        return std::string("(нет строки)");
    };
    EXPECT_EQ(value("Расход"), "1500 м3/ч");
    EXPECT_EQ(value("Составляющая типоразмера δd"), "0,1 %");
    EXPECT_EQ(value("Составляющая A"), "0,45 %");
    EXPECT_EQ(value("Составляющая B"), "0,18 %");
    EXPECT_EQ(value("Добавка"), "не учитывается");
    EXPECT_EQ(value("Суммарная погрешность"), "0,83 %");
    bool names_range = false;
    for (const BudgetRow& row : rows) names_range |= row.name.find("-10...30 °C") != std::string::npos;
    EXPECT_TRUE(names_range);
}

// The range check of ВЕЛТОР-ВХ7 "ППС" DN100 on air, 0.4 ... 0.6 MPa and 10 ... 30 °C, 1.5 % with the
// additional errors over ambient −20 ... 10 °C (A = 0.6): at every point of the range the table's
// Qнаиб has the device's 1.0 % and a total of sqrt(1 + 0.14² + 0.6²) = 1.1747 %; its Qпор has the
// curve's 2.0·Qпор/Qпор + 0.5 = 2.5 % and, below Qпер, the addition: sqrt(2.5² + 0.14² + 0.6²) + 0.1
// = 2.6748 %; its Qнаим the total of its own error, which meets the 1.5 % required.
TEST(ErrorBudget, EachPointOfTheRangeTablesHasTheBudgetOfTheErrorsItStates) {
    CalculationRequest req = WithAmbient(Vx7(0.0f), -20, 10);
    req.type = RangeCheckCalc;
    req.p_mpa = 0.4f;
    req.p_to_mpa = 0.6f;
    req.t_c = 10.0f;
    req.t_to_c = 30.0f;
    req.setting = 1.5f;
    CalcContext ctx;
    RecordingSink shown;
    const CalculationResult r = Calculate(req, ctx, shown);
    ASSERT_TRUE(r.completed);
    ASSERT_EQ(r.corner_budgets.size(), 15u) << "three flows at each of the five points";
    // The points: (p_from, t_from), (p_to, t_from), the middle, (p_from, t_to), (p_to, t_to).
    const float p[] = {0.4f, 0.6f, 0.5f, 0.4f, 0.6f}, t[] = {10.0f, 10.0f, 20.0f, 30.0f, 30.0f};
    for (std::size_t i = 0; i < r.corner_budgets.size(); ++i) {
        const auto& c = r.corner_budgets[i];
        const ErrorBudget& b = c.budget;
        SCOPED_TRACE(c.flow + " at point " + std::to_string(i / 3));
        EXPECT_NEAR(c.p_mpa, p[i / 3], 1e-6);
        EXPECT_NEAR(c.t_c, t[i / 3], 1e-4);
        ASSERT_TRUE(b.additional);
        EXPECT_NEAR(b.parts.ambient_a, 0.6, 1e-9);
        if (c.flow == "Q наиб.") {
            EXPECT_FLOAT_EQ(b.basic, 1.0f);
            EXPECT_FALSE(b.addition_applies);
            EXPECT_NEAR(b.total, std::sqrt(1.0 + 0.0196 + 0.36), 1e-5);
        } else if (c.flow == "Q пор.") {
            EXPECT_FLOAT_EQ(b.basic, 2.5f);
            EXPECT_TRUE(b.addition_applies);
            EXPECT_NEAR(b.total, std::sqrt(6.25 + 0.0196 + 0.36) + 0.1, 1e-5);
        } else {
            EXPECT_EQ(c.flow, "Q наим.");
            EXPECT_LE(b.total, 1.5f + 0.005f);
            EXPECT_NEAR(b.total, std::sqrt(b.basic * b.basic + 0.0196 + 0.36) + (b.addition_applies ? 0.1 : 0.0), 1e-5);
        }
    }
}

}  // namespace
}  // namespace veltor::test
