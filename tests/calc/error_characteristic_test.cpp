/*
 * Tests the error characteristic of the flow meters. ErrorAtFlow turns a flow into the device's
 * error for each family, using records built from four flows and two error figures. FlowsAtError
 * is checked as its inverse, both on hand-built records and on records that Calculate fills in for
 * real media and sizes. A CalcRunTest fixture checks the texts and messages that FlowsAtError and
 * ShowErrorText leave in the run's results and sink. RegulatoryLimit and CoversRequiredFlows are
 * checked against tables of cases.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "calc_run_fixture.h"
#include "../core/separator_guard.h"
#include "../medium/recording_sink.h"
#include "calc/calculate.h"
#include "calc/error_characteristic.h"
#include "calc/lists.h"
#include "record_fixture.h"

namespace veltor::test {
namespace {

// err_base is the error the cases expect at and above Qпер, and err_at_min the error at the low
// end of the curve, for example 0.9 % and 2.0 % for the ВХ7 cases.
DeviceInfo Record(std::uint8_t type, std::uint8_t modification, Flows q, float err_base, float err_at_min) {
    return FlowRecord(type, modification, q, err_base, err_at_min);
}

// Only standard_conditions is set. Every other ErrorOptions field keeps its default, so the
// modification comes from the record alone.
ErrorOptions Conditions(bool standard) {
    ErrorOptions r;
    r.standard_conditions = standard;
    return r;
}

// The flows are Qпор, Qнаим, Qпер, Qнаиб, in the order the case names use: ВХ7 10 / 15 / 40 / 1000
// m3/h. The Т20 curve starts at Qнаим, so its Qпор is left at 0.
constexpr Flows kVortexFlows{10.0f, 15.0f, 40.0f, 1000.0f};
constexpr Flows kT20Flows{0.0f, 20.0f, 80.0f, 1200.0f};
constexpr Flows kSonarFlows{5.0f, 10.0f, 50.0f, 500.0f};

// expected −1 marks a flow with no characteristic. keep_low_flow keeps a flow below Qнаим where it
// is instead of raising it.
struct ErrorCase {
    const char* what;
    DeviceInfo rec;
    bool standard;
    float q;
    bool keep_low_flow;
    float expected;
};

// On the ВХ7 curve δ = 1.467·Qпор/Q + 0.533, which gives 2.0 at Qпор 10 and 0.9 at Qпер 40. So 20
// m3/h gives 1.2665 %. Т20 runs 2.67·Qнаим/Q + 0.33 from 3.0 at 20 to 1.0 at 80, giving 1.665 % at
// 40.
TEST(ErrorAtFlow, FollowsTheCharacteristicOfEachFamily) {
    const DeviceInfo vx7 = Record(kVortex, kVortexPps, kVortexFlows, 0.9f, 2.0f);
    const DeviceInfo vx7_ddp = Record(kVortex, kVortexDdp, kVortexFlows, 0.6f, 2.0f);
    const DeviceInfo t20 = Record(kT20, kVortexPps, kT20Flows, 1.0f, 3.0f);
    const DeviceInfo t20_ddp = Record(kT20, kVortexDdp, kT20Flows, 1.0f, 3.0f);
    const DeviceInfo sonar = Record(kSonar, kSonarFullBore, kSonarFlows, 0.6f, 2.0f);
    const DeviceInfo sonar_flat = Record(kSonarM, 0, {5.0f, 10.0f, 10.0f, 500.0f}, 0.6f, 2.0f);
    const DeviceInfo immersion = Record(kVortexSonar, kVortexSonarImmersion, kSonarFlows, 1.2f, 6.8f);
    const DeviceInfo full_bore = Record(kVortexSonar, kVortexSonarFullBore, kSonarFlows, 0.9f, 4.5f);
    // Т20 DN100 in air at 2.5 MPa: Qнаим 3.62 above Qпор 1.01, so Qпер = 4·Qпор = 4.04 < 4·Qнаим. The
    // curve runs through 3.0 % at Qнаим and 1.0 % at Qпер: δ = 1 + 2·(Qнаим/Q − r)/(1 − r) with
    // r = 3.62/4.04, 2.0887218 % at 3.8.
    const DeviceInfo t20_close = Record(kT20, kVortexPps, {1.01f, 3.62f, 4.04f, 1250.0f}, 1.0f, 3.0f);
    // In the ДДП case 5 m3/h is raised to Qнаим 15 and gives 1.378 %. With keep_low_flow it gives
    // err_base instead. Сонар at 25 m3/h gets 0.35 over its 0.6 %. Сонар-М with Qнаим equal to
    // Qпер has only err_base, and both ВХ7-Сонар kinds give err_at_min at Qнаим.
    const std::vector<ErrorCase> cases = {
        {"ВХ7 at Qпор", vx7, false, 10.0f, false, 2.0f},
        {"ВХ7 between", vx7, false, 20.0f, false, 1.467f * 0.5f + 0.533f},
        {"ВХ7 at Qпер", vx7, false, 40.0f, false, 0.9f},
        {"ВХ7 above Qпер", vx7, false, 500.0f, false, 0.9f},
        {"ВХ7 below Qпор", vx7, true, 5.0f, false, 0.9f},
        {"ВХ7 ДДП raised to Qнаим", vx7_ddp, false, 5.0f, false, 1.867f * 10.0f / 15.0f + 0.133f},
        {"ВХ7 ДДП kept low", vx7_ddp, false, 5.0f, true, 0.6f},
        {"Т20 at Qнаим", t20, false, 20.0f, false, 3.0f},
        {"Т20 between", t20, false, 40.0f, false, 2.67f / 2.0f + 0.33f},
        {"Т20 above Qпер", t20, false, 300.0f, false, 1.0f},
        {"Т20 at standard conditions", t20, true, 40.0f, false, -1.0f},
        {"Т20 close Qпер at Qнаим", t20_close, false, 3.62f, false, 3.0f},
        {"Т20 close Qпер between", t20_close, false, 3.8f, false, 2.0887218f},
        {"Т20 close Qпер at Qпер", t20_close, false, 4.04f, false, 1.0f},
        {"Т20 close Qпер just above Qпер", t20_close, false, 4.05f, false, 1.0f},
        {"Т20 ДДП at Qнаим", t20_ddp, false, 20.0f, false, 1.0f},
        {"Т20 ДДП between", t20_ddp, false, 40.0f, false, 1.0f},
        {"Сонар at Qнаим", sonar, false, 10.0f, false, 2.0f},
        {"Сонар between", sonar, false, 25.0f, false, 0.4f * 0.625f * 1.4f + 0.6f},
        {"Сонар at Qпер", sonar, false, 50.0f, false, 0.6f},
        {"Сонар above Qпер", sonar, false, 400.0f, false, 0.6f},
        {"Сонар-М with Qнаим = Qпер", sonar_flat, false, 10.0f, false, 0.6f},
        {"ВХ7-Сонар Погружной at Qнаим", immersion, false, 10.0f, false, 6.8f},
        {"ВХ7-Сонар Полнопроходной at Qнаим", full_bore, true, 10.0f, false, 4.5f},
    };
    // The tolerance is absolute, 1e-5 %, so the worked values above must match to float precision.
    for (const ErrorCase& c : cases)
        EXPECT_NEAR(ErrorAtFlow(Conditions(c.standard), c.rec, c.q, c.keep_low_flow), c.expected, 1e-5) << c.what;
}

TEST(ErrorAtFlow, WorksOnFlowsRoundedToTheSignificantDigits) {
    // Qпор 10.04 reads 10.0 with three digits: the error at 10 is the full 2.0 %.
    DeviceInfo rec = Record(kVortex, kVortexPps, {10.04f, 15.0f, 40.16f, 1000.0f}, 0.9f, 2.0f);
    // The flows are compared as printed with three significant digits, so Qпер 40.16 counts as
    // 40.2 and the error there is already err_base.
    EXPECT_NEAR(ErrorAtFlow(Conditions(false), rec, 10.0f), 2.0f, 1e-5);
    EXPECT_NEAR(ErrorAtFlow(Conditions(false), rec, 40.2f), 0.9f, 1e-5);   // above the rounded Qпер
}

// Errors are taken at shares 0.1 … 1.0 of the way from err_base to err_at_min. The flow solved for
// each must give that error back within 0.02 %, unless it sits at Qнаим.
TEST(FlowsAtError, IsTheInverseOfErrorAtFlowForEveryFamily) {
    const std::vector<DeviceInfo> records = {
        Record(kVortex, kVortexPps, {10.0f, 11.0f, 40.0f, 1000.0f}, 0.9f, 2.0f),
        Record(kVortex, kVortexDdp, {10.0f, 11.0f, 40.0f, 1000.0f}, 0.7f, 2.5f),
        Record(kT20, kVortexPps, kT20Flows, 1.0f, 3.0f),
        Record(kSonar, kSonarInsert, kSonarFlows, 1.1f, 4.5f),
        Record(kSonarM, 0, kSonarFlows, 0.9f, 4.5f),
        Record(kVortexSonar, kVortexSonarImmersion, kSonarFlows, 1.2f, 6.8f),
        Record(kVortexSonar, kVortexSonarFullBore, kSonarFlows, 1.0f, 3.5f),
    };
    for (const DeviceInfo& rec : records) {
        // Only the first range of the record is read. Its Qнаим decides whether a solved flow was
        // raised.
        const float qnaim = rec.ranges[0].q_naim().value;
        for (float share : {0.1f, 0.4f, 0.8f, 1.0f}) {
            const float delta = rec.err_base + share * (rec.err_at_min - rec.err_base);
            const float q = FlowsAtError(Conditions(false), rec, delta);
            const std::string what = "type " + std::to_string(rec.device_type) + " delta " + std::to_string(delta);
            ASSERT_GT(q, 0.0f) << what;
            // A solved flow at Qнаим may have been raised from a lower one, so there only "no
            // larger than δ" is required.
            if (q > qnaim + 1e-4f)
                EXPECT_NEAR(ErrorAtFlow(Conditions(false), rec, q), delta, 2e-4 * delta) << what;
            else   // a flow below Qнаим is raised to it, where the error is smaller still
                EXPECT_LE(ErrorAtFlow(Conditions(false), rec, q), delta + 1e-5f) << what;
        }
    }
}

// The inverse on the ranges the models give, which do not keep Qпер at four times the low end of
// the curve: Т20 has Qпер = 4·Qпор below 4·Qнаим once Qнаим is above Qпор.
struct ModelPoint {
    // Medium names must match the device's medium list exactly, case included: some families list
    // "Воздух" and others "воздух".
    const char* what;
    int device_type, modification;
    const char* medium;
    const char* dn;
    bool standard;
    float p_mpa, t_c;
};

// Linear search. A missing item records a non-fatal failure and returns −1, so the loop goes on to
// the next point.
int ItemIndex(const std::vector<std::string>& items, const std::string& text) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == text) return static_cast<int>(i);
    ADD_FAILURE() << "no item " << text;
    return -1;
}

// Each point runs a full FlowAtErrorCalc only to get the Device record for that medium, size and
// state. The curve is then checked on the flows that RoundedFlows prints.
TEST(FlowsAtError, IsTheInverseOfErrorAtFlowOnTheRangesOfTheModels) {
    const ModelPoint points[] = {
        {"ВХ7 ППС air", kVortex, kVortexPps, "Воздух", "100", true, 0.5f, 20.0f},
        {"ВХ7 ДДП nitrogen", kVortex, kVortexDdp, "Азот", "100", false, 1.6f, 20.0f},
        {"Т20 air 2.5 MPa", kT20, kVortexPps, "Воздух", "100", false, 2.5f, 20.0f},
        {"Т20 nitrogen 1.594 MPa", kT20, kVortexPps, "Азот", "100", false, 1.594f, 20.0f},
        {"Т20 nitrogen DN150 0.8 MPa", kT20, kVortexPps, "Азот", "150", false, 0.8f, 10.0f},
        {"Сонар air", kSonar, kSonarFullBore, "воздух", "100", true, 0.5f, 20.0f},
        {"Сонар-М nitrogen", kSonarM, 0, "азот", "50", false, 0.5f, 20.0f},
        {"ВХ7-Сонар full bore air", kVortexSonar, kVortexSonarFullBore, "воздух", "80", false, 0.5f, 20.0f},
        {"ВХ7-Сонар probe nitrogen", kVortexSonar, kVortexSonarImmersion, "азот", "300", false, 1.0f, 20.0f},
    };
    for (const ModelPoint& point : points) {
        SCOPED_TRACE(point.what);
        CalculationRequest req;
        req.type = FlowAtErrorCalc;
        req.device_type = point.device_type;
        req.modification = point.modification;
        req.medium = MediumCodeOf(point.device_type, point.modification,
                                  ItemIndex(MediumItems(point.device_type, point.modification), point.medium));
        req.dn_mm = DnMmOf(point.dn);
        req.standard_conditions = point.standard;
        req.p_mpa = point.p_mpa;
        req.t_c = point.t_c;
        // 10 % is above each err_at_min used here, so the calculation answers with the whole range
        // instead of refusing.
        req.setting = 10.0f;  // above every error of the devices: answered with the whole range
        CalcContext ctx;
        RecordingSink sink;
        const DeviceInfo rec = Calculate(req, ctx, sink).Device;
        const CharacteristicFlows f = RoundedFlows(rec);
        ASSERT_GT(f.q_naim, 0.0);
        ASSERT_GT(f.q_naib, f.q_per);
        // This is the Т20 case where Qпер = 4·Qпор falls below 4·Qнаим, which the curve must still
        // join at Qпер.
        if (rec.device_type == kT20) {
            EXPECT_LT(f.q_per, 4.0 * f.q_naim) << "the case the tabulated curve misses";
        }

        // The modification is carried in the options here because these records come from
        // Calculate rather than from FlowRecord.
        ErrorOptions window;
        window.standard_conditions = point.standard;
        window.modification = point.modification;
        // err_base at Qпер, and nothing drops there. ВХ7's Qпер is 4·Qпор by its model: its
        // tabulated curve meets err_base there but for the rounding of the printed Qпер, which
        // stays below a printed digit of the error.
        EXPECT_NEAR(ErrorAtFlow(window, rec, static_cast<float>(f.q_per)), rec.err_base,
                    rec.device_type == kVortex ? 5e-3 : 1e-6);
        // 0.01 % below Qпер the error may differ from err_base by at most 0.02 %, so the curve has
        // no step at Qпер.
        EXPECT_NEAR(ErrorAtFlow(window, rec, static_cast<float>(f.q_per * (1.0 - 1e-4))), rec.err_base, 2e-2);
        for (float share : {0.05f, 0.3f, 0.6f, 1.0f}) {
            const float delta = rec.err_base + share * (rec.err_at_min - rec.err_base);
            SCOPED_TRACE(delta);
            const float q = FlowsAtError(window, rec, delta);
            ASSERT_GT(q, 0.0f);
            // Every δ asked for is at least err_base, so the smallest flow that meets it never
            // lies above Qпер.
            EXPECT_LE(q, f.q_per * (1.0 + 1e-6));
            EXPECT_LE(ErrorAtFlow(window, rec, q), delta + 2e-4 * delta);
            // The smallest flow that meets the error: just below it the error is larger.
            if (q > f.q_naim * (1.0 + 1e-3)) {
                EXPECT_NEAR(ErrorAtFlow(window, rec, q), delta, 2e-4 * delta);
                // A flow 0.1 % lower must give a larger error, which shows the solved flow is the
                // smallest that meets δ.
                EXPECT_GT(ErrorAtFlow(window, rec, q * 0.999f), delta);
            }
        }
    }
}

// The fixture works on measured conditions by default. It empties the result views before each
// test so that only lines written by the call under test remain.
class FlowsAtErrorTexts : public CalcRunTest {
protected:

    void SetUp() override {
        req.standard_conditions = false;
        out.ResetViews();
    }
    // The first line is the heading "Результаты расчета:", so the line after it is the solved
    // range text.
    std::vector<std::string> Results() const { return {out.results.lines.begin() + 1, out.results.lines.end()}; }
};

TEST_F(FlowsAtErrorTexts, VortexAnswersWithTheRangeAndItsText) {
    const DeviceInfo rec = Record(kVortex, kVortexPps, kVortexFlows, 0.9f, 2.0f);
    struct Case {
        float delta, expected;
        std::string text;
        bool warned;
    };
    // 1.2 % gives 1.467·10 / (1.2 − 0.533) = 21.994 m3/h. At err_base the text changes to "больше
    // Qпер". Above err_at_min a warning is raised and the whole range from Qнаим is given.
    const std::vector<Case> cases = {
        // 1.467·Qпор/(2.0 - 0.533) is Qпор itself, raised to Qнаим.
        {2.0f, 15.0f, "Данная погрешность соответствует расходу\rбольше равно 15,000 м3/ч и меньше равно 1000 м3/ч", false},
        {1.2f, 1.467f * 10.0f / (1.2f - 0.533f), "Данная погрешность соответствует расходу\rбольше равно 21,994 м3/ч и меньше равно 1000 м3/ч", false},
        {0.9f, 40.0f, "Данная погрешность соответствует расходу\rбольше 40,0 м3/ч и меньше равно 1000 м3/ч", false},
        {2.5f, 15.0f, "Данная погрешность соответствует расходу\rот: 15,0 м3/ч до 1000 м3/ч", true},
    };
    for (const Case& c : cases) {
        // Both the results and the recorded messages are cleared before each case, so every
        // comparison sees that case's output only.
        out.ResetViews();
        sink.shown.clear();
        EXPECT_NEAR(FlowsAtError(run, rec, c.delta), c.expected, 1e-3) << c.delta;
        EXPECT_EQ(Results(), std::vector<std::string>{c.text}) << c.delta;
        const std::vector<ShownMessage> warning = {
            {"Внимание!", "Введенная погрешность больше максимальной погрешности прибора !", MessageIcon::kWarning}};
        EXPECT_EQ(sink.shown, c.warned ? warning : std::vector<ShownMessage>{}) << c.delta;
    }
}

TEST_F(FlowsAtErrorTexts, AnErrorBelowTheBasicErrorHasNoFlow) {
    const DeviceInfo rec = Record(kVortex, kVortexPps, kVortexFlows, 0.9f, 2.0f);
    // 0.5 % is below err_base 0.9: −1, with no text and no message.
    EXPECT_EQ(FlowsAtError(run, rec, 0.5f), -1.0f);
    EXPECT_TRUE(Results().empty());
    EXPECT_TRUE(sink.shown.empty());
}

// The Т20 ДДП error is err_base from Qнаим on, so 1 % and 2 % both answer with 20 m3/h and the
// range from Qнаим.
TEST_F(FlowsAtErrorTexts, T20DdpAnswersFromQnaimOrRefuses) {
    const DeviceInfo rec = Record(kT20, kVortexDdp, kT20Flows, 1.0f, 3.0f);
    for (float delta : {1.0f, 2.0f}) {
        out.ResetViews();
        EXPECT_EQ(FlowsAtError(run, rec, delta), 20.0f);
        EXPECT_EQ(Results(), std::vector<std::string>{"Данная погрешность соответствует расходу\rот: 20,0 м3/ч до 1200 м3/ч"});
    }
    EXPECT_TRUE(sink.shown.empty());

    // The stale line shows that a refusal clears the results before it raises its error message.
    out.results.Add("stale line");
    EXPECT_EQ(FlowsAtError(run, rec, 0.8f), -1.0f);
    EXPECT_TRUE(Results().empty()) << "the results are reset";
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0],
              (ShownMessage{"Внимание!", "При заданной погрешности расход меньше Qнаим.", MessageIcon::kError}));
}

TEST_F(FlowsAtErrorTexts, T20AtStandardConditionsHasNoCharacteristic) {
    req.standard_conditions = true;
    // At standard conditions Т20 has no characteristic: −1 and an information message in place of
    // a range.
    EXPECT_EQ(FlowsAtError(run, Record(kT20, kVortexPps, kT20Flows, 1.0f, 3.0f), 2.0f), -1.0f);
    EXPECT_TRUE(Results().empty());
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, "Особенность прибора Т20: погрешность при СУ не нормирована.");
    EXPECT_EQ(sink.shown[0].icon, MessageIcon::kInformation);
}

TEST_F(FlowsAtErrorTexts, AcousticSolvedFlowPrintsWithThreeDecimals) {
    // Δ = 1.4; δ = 1.3 gives 1.4·50·10 / (0.7·40 + 14) = 16.667.
    const DeviceInfo rec = Record(kSonar, kSonarFullBore, kSonarFlows, 0.6f, 2.0f);
    // 700/42 = 16.667 m3/h, printed with three decimals because it was solved rather than taken
    // from a table.
    EXPECT_NEAR(FlowsAtError(run, rec, 1.3f), 700.0f / 42.0f, 1e-3);
    EXPECT_EQ(Results(),
              std::vector<std::string>{"Данная погрешность соответствует расходу\rбольше равно 16,667 м3/ч и меньше равно 500 м3/ч"});
}

// ShowErrorText prints err_required, combined with the additional errors when they are asked for.
// Ambient 20…20 °C leaves only the fixed 0.14.
TEST_F(FlowsAtErrorTexts, ErrorTextAddsTheAdditionalErrorsBelowTheTransitionFlow) {
    req.standard_conditions = true;
    req.additional_errors = true;
    req.t_ambient_from_c = req.t_ambient_to_c = 20;
    out.Device = Record(kVortex, kVortexPps, kVortexFlows, 1.0f, 2.5f);
    out.Device.err_required = 1.0f;
    // √(1 + 0.14²) = 1.00975, and 0.1 more below Qпер (40).
    for (const auto& [flow, text] : std::vector<std::pair<float, std::string>>{
             {30.0f, "Погрешность измерения: 1,11 %"}, {50.0f, "Погрешность измерения: 1,01 %"}}) {
        req.setting = flow;
        ShowErrorText(run);
        EXPECT_EQ(out.results.lines, (std::vector<std::string>{"Результаты расчета:", text})) << flow;
    }
    req.additional_errors = false;
    // Without additional errors, err_required is printed with two decimals: 1.2345 reads "1,23".
    out.Device.err_required = 1.2345f;
    ShowErrorText(run);
    EXPECT_EQ(out.results.lines.back(), "Погрешность измерения: 1,23 %");
    EXPECT_TRUE(sink.shown.empty());

    // A negative err_required prints only the heading and raises the Т20 information message.
    out.Device.err_required = -1.0f;
    ShowErrorText(run);
    EXPECT_EQ(out.results.lines, std::vector<std::string>{"Результаты расчета:"});
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, "Особенность прибора Т20: погрешность при СУ не нормирована.");
}

// Each of the four bound flows gets a limit, and the smallest one is returned. For natural gas 100
// alone gives 4.0, as the 149.9 case shows, yet 100 / 200 / 300 / 400 gives 3.0 from the larger
// flows.
TEST(RegulatoryLimit, IsTheSmallestLimitOfTheFourBoundFlows) {
    struct Case {
        MeasurementKind kind;
        BoundFlowValues flows;
        float expected;
    };
    using K = MeasurementKind;
    const std::vector<Case> cases = {
        {K::kNaturalGas, {100, 200, 30000, 150000}, 1.5f},
        {K::kPetroleumGasProcessing, {100, 200, 300, 400}, 4.0f},
        {K::kNaturalGas, {100, 200, 300, 400}, 3.0f},
        {K::kNaturalGas, {149.9f, 100, 100, 100}, 4.0f},
        {K::kNaturalGas, {150, 150, 150, 150}, 3.0f},
        {K::kPetroleumGasProcessing, {1000, 999, 999, 999}, 2.5f},
        {K::kNaturalGas, {20000, 20000, 20000, 20000}, 2.0f},
        {K::kPetroleumGasProcessing, {99999, 100000, 500, 500}, 1.5f},
        {K::kPetroleumGasProduction, {100, 200, 300, 400}, 5.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegulatoryLimit(c.kind, c.flows), c.expected) << "kind " << static_cast<int>(c.kind) << " first " << c.flows[0];
    // No kind chosen: no limit to offer.
    EXPECT_EQ(RegulatoryLimit(std::nullopt, {100, 200, 300, 400}), 0.0f);
}

// A 10 % tolerance raises each required "from" flow by 10 % and lowers each "to" flow by 10 %: 100
// → 110, 1000 → 900, 200 → 220 and 2000 → 1800.
TEST(CoversRequiredFlows, TestsTheRequiredFlowsNarrowedByTheTolerance) {
    CalculationRequest req;
    req.bound_flows = {100, 1000, 200, 2000};
    req.tolerance_pct = 10;
    struct Case {
        bool tolerance;
        float low_from, low_to, high_from, high_to;
        bool covers;
    };
    // With 10 %: 110…900 at the lower pressure and 220…1800 at the upper.
    const std::vector<Case> cases = {
        {true, 110, 900, 220, 1800, true},  {true, 111, 900, 220, 1800, false}, {true, 110, 899, 220, 1800, false},
        {true, 110, 900, 221, 1800, false}, {true, 110, 900, 220, 1799, false}, {false, 110, 900, 220, 1800, false},
        {false, 100, 1000, 200, 2000, true}, {false, 50, 5000, 100, 9000, true},
    };
    // Each failing case moves one bound by one unit past the narrowed limit. Without the tolerance
    // the same 110…900 / 220…1800 no longer covers 100…1000 and 200…2000.
    for (const Case& c : cases) {
        req.tolerance = c.tolerance;
        EXPECT_EQ(CoversRequiredFlows(req, 3, c.low_from, c.low_to, c.high_from, c.high_to), c.covers)
            << c.tolerance << " " << c.low_from << " " << c.low_to << " " << c.high_from << " " << c.high_to;
    }
}

}  // namespace
}  // namespace veltor::test
