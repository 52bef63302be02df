/*
 * Checks the texts and chart built from one device record: the flow-range message box, the legend,
 * the abbreviation line and the error characteristic. Each fixture test builds a record at 0,4 MPa
 * and 20 °C with FlowRecord, passes it through out.Device or directly, calls ShowRangeTexts or
 * ShowLegendAndChart on the fixture's run, and reads what lands in sink and out. SetUp clears
 * standard_conditions, so these tests run at working conditions unless one sets it back.
 * ChartDivisor is checked on its own, against a table of families, conditions, pressures and
 * maximum flows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calc_run_fixture.h"
#include "../core/separator_guard.h"
#include "../medium/recording_sink.h"
#include "calc/error_characteristic.h"
#include "calc/record_builder.h"
#include "calc/result_texts.h"
#include "record_fixture.h"

namespace veltor::test {
namespace {

class ResultTextsTest : public CalcRunTest {
protected:

    void SetUp() override { req.standard_conditions = false; }

    // At 0,4 MPa and 20 °C.
    static DeviceInfo Record(std::uint8_t type, std::uint8_t modification, Flows q, float err_base, float err_at_min) {
        DeviceInfo rec = FlowRecord(type, modification, q, err_base, err_at_min);
        // p_work is in kPa (400 = 0,4 MPa) and t_work in kelvin (293,15 = 20 °C); the range
        // message prints them as "0,400000 MПа" and "20,00 град. С".
        rec.p_work = 400.0f;
        rec.t_work = 293.15f;
        return rec;
    }

    // Keeps only the labelled points, in series order, so a comparison checks both which flows are
    // named and the order they come in.
    static std::vector<std::string> Labels(const std::vector<ChartPoint>& series) {
        std::vector<std::string> labels;
        for (const ChartPoint& p : series)
            if (!p.label.empty()) labels.push_back(p.label);
        return labels;
    }
    static const ChartPoint& Labelled(const std::vector<ChartPoint>& series, const std::string& label) {
        const auto it = std::find_if(series.begin(), series.end(), [&](const ChartPoint& p) { return p.label == label; });
        // Throws rather than returning end(), so a missing label fails the test instead of reading
        // past the series.
        if (it == series.end()) throw std::runtime_error("no point labelled " + label);
        return *it;
    }
    static void ExpectAscending(const std::vector<ChartPoint>& series) {
        // The comparator accepts equal neighbouring x values; only a drop in x fails.
        EXPECT_TRUE(std::is_sorted(series.begin(), series.end(),
                                   [](const ChartPoint& a, const ChartPoint& b) { return a.x < b.x; }));
    }
};

// With show_flow_ranges off, nothing is shown and nullopt comes back. When on, the message appears
// but the return stays nullopt, as no flow carries a wet mark. Values keep three significant
// digits: 5 → "5,00", 10 → "10,0", 500 → "500".
TEST_F(ResultTextsTest, RangeBoxOnlyWhenAskedWithTheFamilyText) {
    out.Device = Record(kSonar, kSonarFullBore, {5, 10, 50, 500}, 0.6f, 2.0f);
    req.show_flow_ranges = false;
    EXPECT_EQ(ShowRangeTexts(run), std::nullopt);
    EXPECT_TRUE(sink.shown.empty());

    req.show_flow_ranges = true;
    EXPECT_EQ(ShowRangeTexts(run), std::nullopt) << "acoustic meters mark no wet steam";
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0],
              (ShownMessage{"Диапазоны измеряемых расходов!",
                            "Q пор.= 5,00 м3/ч;\n\r Q наим.= 10,0 м3/ч;\n\rQ перех.= 50,0 м3/ч;\n\rQ наиб.= 500 м3/ч;"
                            "\n\rпри\n\rP абс.= 0,400000 MПа.\n\rT газа= 20,00 град. С.",
                            MessageIcon::kInformation}));
}

// One wet flag on Qнаим stars that flow in the message and the legend, and makes both calls return
// the abbreviation line with "* - влажный пар."; clearing the flag drops that clause. 1234,5 kPa
// prints as "1,234500 MПа" and 473,15 K as "200,00".
TEST_F(ResultTextsTest, WetSteamIsStarredInTheRangesTheLegendAndTheAbbreviations) {
    req.show_flow_ranges = true;
    out.Device = Record(kVortex, kVortexDdp, {10, 15, 40, 1000}, 0.9f, 2.0f);
    out.Device.flow_unit = "кг/ч";
    out.Device.ranges[0].q_naim().wet_steam = 1;
    out.Device.p_work = 1234.5f;
    out.Device.t_work = 473.15f;
    const std::string abbreviation = "Сокращения: РУ - рабочие условия, СУ - стандартные условия, * - влажный пар.";
    EXPECT_EQ(ShowRangeTexts(run), abbreviation);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text,
              "Q пор.= 10,0 кг/ч;\n\rQ наим.= 15,0* кг/ч;\n\rQ перех.= 40,0 кг/ч;\n\rQ наиб.= 1000 кг/ч;"
              "\n\rпри\n\rP абс.= 1,234500 MПа.\n\rT газа= 200,00 град. С.");

    EXPECT_EQ(ShowLegendAndChart(run, out.Device), abbreviation);
    EXPECT_EQ(out.legend.lines,
              (std::vector<std::string>{" Условные обозначения:", "", " А = Q пор.: 10,0 кг/ч", " B = Q наим.: 15,0* кг/ч",
                                        " C = Q перех.: 40,0 кг/ч", " D = Q наиб.: 1000 кг/ч"}));
    EXPECT_EQ(out.legend.bold_lines, std::vector<std::size_t>{0});
    EXPECT_TRUE(out.legend.visible);

    out.Device.ranges[0].q_naim().wet_steam = 0;
    EXPECT_EQ(AbbreviationLine(out.Device), "Сокращения: РУ - рабочие условия, СУ - стандартные условия.");
}

// For kT20 both the message and the legend list only Qнаим and Qнаиб, and the legend keeps their
// letters B and D.
TEST_F(ResultTextsTest, T20RangesAndLegendNameOnlyQnaimAndQnaib) {
    req.show_flow_ranges = true;
    out.Device = Record(kT20, kVortexPps, {0, 20, 80, 1200}, 1.0f, 3.0f);
    ASSERT_TRUE(ShowRangeTexts(run).has_value());
    EXPECT_EQ(sink.shown.at(0).text,
              "Q наим.= 20,0 м3/ч;\n\rQ наиб.= 1200 м3/ч;\n\rпри\n\rP абс.= 0,400000 MПа.\n\rT газа= 20,00 град. С.");
    ShowLegendAndChart(run, out.Device);
    EXPECT_EQ(out.legend.lines,
              (std::vector<std::string>{" Условные обозначения:", "", " B = Q наим.: 20,0 м3/ч", " D = Q наиб.: 1200 м3/ч"}));
    EXPECT_TRUE(out.legend.bold_lines.empty());
}

TEST(ChartDivisor, ByFamilyConditionsPressureAndMaximumFlow) {
    struct Case {
        std::uint8_t type;
        bool standard;
        float p_kpa, q_naib;
        double divisor;
    };
    // The cases read as steps: kSonar at standard conditions and 600 kPa gives 5 at Qнаиб 1000, 20
    // at 3000, 30 at 6000 and 40 at 6001; kVortex at working conditions gives 1 below 100 kPa,
    // then at 100 kPa 10 at Qнаиб 499 and 20 at 500.
    const std::vector<Case> cases = {
        {kSonar, false, 400, 500, 50},       {kSonar, false, 500, 500, 40},      {kVortexSonar, true, 500, 9000, 30},
        {kSonarM, true, 600, 400, 1},        {kSonar, true, 600, 1000, 5},       {kSonar, true, 600, 3000, 20},
        {kSonar, true, 600, 6000, 30},       {kSonar, true, 600, 6001, 40},      {kVortex, false, 99, 5000, 1},
        {kVortex, false, 100, 499, 10},      {kVortex, false, 100, 500, 20},     {kVortex, true, 499, 200, 30},
        {kVortex, true, 499, 1000, 1},       {kVortex, true, 499, 1001, 5},      {kVortex, true, 500, 9000, 30},
        {kVortex, true, 501, 9000, 40},      {kT20, false, 400, 400, 1},         {kT20, true, 400, 1000, 5},
        {kT20, false, 5000, 6000, 15},       {kT20, false, 5000, 6001, 40},
    };
    for (const Case& c : cases) {
        DeviceInfo rec;
        rec.device_type = c.type;
        rec.standard_conditions = c.standard;
        rec.p_work = c.p_kpa;
        EXPECT_EQ(ChartDivisor(rec, c.q_naib), c.divisor)
            << int(c.type) << (c.standard ? " СУ " : " РУ ") << c.p_kpa << " kPa, Qнаиб " << c.q_naib;
    }
}

TEST_F(ResultTextsTest, SonarAtWorkingConditionsAndFourHundredKpaEndsTheAxisNearQper) {
    const DeviceInfo rec = Record(kSonar, kSonarFullBore, {5, 10, 50, 550}, 0.6f, 2.0f);
    ShowLegendAndChart(run, rec);
    // The checked value is Qперех + (Qнаиб − Qперех)/divisor = 50 + 500/50 = 60, where 50 is the
    // divisor for kSonar at working conditions and 400 kPa in the table above.
    EXPECT_DOUBLE_EQ(out.chart.x_max, 50.0 + 500.0 / 50.0);
    EXPECT_DOUBLE_EQ(out.chart.y_max, 3.0);
    ExpectAscending(out.chart.SeriesError);
    for (const ChartPoint& p : out.chart.SeriesError) {
        // Each chart point must lie on ErrorAtFlow at its own x, so the curve is the
        // characteristic itself, drawn in 0xFF0000.
        EXPECT_NEAR(p.y, ErrorAtFlow(ErrorOptionsOf(req), rec, static_cast<float>(p.x)), 1e-5) << p.x;
        EXPECT_EQ(p.colour, 0xFF0000u);
    }
}

// Series1 holds the single threshold point at Qпор/2 = 5/2 = 2,5, labelled "A" and drawn at y 0.
// The characteristic starts at or above Qнаим, holds a point exactly at 10 with y = err_at_min =
// 2, and places D within 40 · 0,001 = 4% of x_max.
TEST_F(ResultTextsTest, AcousticSweepStartsAtHalfOfQporAndKeepsAPointAtQnaim) {
    const DeviceInfo rec = Record(kSonar, kSonarFullBore, {5, 10, 50, 550}, 0.6f, 2.0f);
    ShowLegendAndChart(run, rec);
    const Chart& chart = out.chart;
    ASSERT_EQ(chart.Series1.size(), 1u);
    EXPECT_DOUBLE_EQ(chart.Series1[0].x, 2.5);
    EXPECT_EQ(chart.Series1[0].y, 0.0);
    EXPECT_EQ(chart.Series1[0].label, "A");
    EXPECT_EQ(chart.Series1[0].colour, kSeries1Colour);
    EXPECT_EQ(Labels(chart.SeriesError), (std::vector<std::string>{"B", "C", "D"}));
    EXPECT_GE(Labelled(chart.SeriesError, "B").x, 10.0);
    EXPECT_GE(Labelled(chart.SeriesError, "C").x, 50.0);
    EXPECT_GE(Labelled(chart.SeriesError, "D").x, chart.x_max - 40 * 0.001 * chart.x_max - 1e-9);
    const auto at_qnaim = std::find_if(chart.SeriesError.begin(), chart.SeriesError.end(),
                                       [](const ChartPoint& p) { return p.x == 10.0; });
    ASSERT_NE(at_qnaim, chart.SeriesError.end());
    EXPECT_NEAR(at_qnaim->y, 2.0, 1e-6);
    EXPECT_GE(chart.SeriesError.front().x, 10.0) << "nothing of the characteristic below Qнаим";
    ExpectAscending(chart.SeriesError);
}

TEST_F(ResultTextsTest, AcousticSweepWithQporAtQnaimStartsThere) {
    // Here Qпор equals Qнаим (both 10), so the threshold is not halved and carries both letters.
    ShowLegendAndChart(run, Record(kVortexSonar, kVortexSonarFullBore, {10, 10, 10, 110}, 0.9f, 3.0f));
    const Chart& chart = out.chart;
    ASSERT_EQ(chart.Series1.size(), 1u);
    EXPECT_EQ(chart.Series1[0].x, 10.0);
    EXPECT_EQ(chart.Series1[0].label, "A,B");
    // B is named once, at the threshold it shares with Qнаим.
    EXPECT_EQ(Labels(chart.SeriesError), (std::vector<std::string>{"C", "D"}));
}

TEST_F(ResultTextsTest, VortexStartLabelDependsOnTheGapToQnaimBySize) {
    struct Case {
        std::uint8_t dn_index;
        float q_naim;
        const char* label;
    };
    // The threshold stays at Qпор = 10 and joins B when Qнаим is close enough; the allowed gap
    // grows with dn_index: at index 0 a gap of 4 joins and 6 does not, at index 3 a gap of 10
    // joins and 12 does not.
    for (const Case& c : std::vector<Case>{{0, 14, "A,B"}, {0, 16, "A"}, {3, 20, "A,B"}, {3, 22, "A"}}) {
        DeviceInfo rec = Record(kVortex, kVortexPps, {10, c.q_naim, 40, 1000}, 0.9f, 2.0f);
        rec.dn_index = c.dn_index;
        ShowLegendAndChart(run, rec);
        const Chart& chart = out.chart;
        ASSERT_EQ(chart.Series1.size(), 1u) << c.q_naim;
        EXPECT_EQ(chart.Series1[0].x, 10.0);
        EXPECT_EQ(chart.Series1[0].label, c.label) << "DN index " << int(c.dn_index) << " Qнаим " << c.q_naim;
        // The vortex threshold is drawn in 0xFF0000, while the acoustic one above uses
        // kSeries1Colour.
        EXPECT_EQ(chart.Series1[0].colour, 0xFF0000u);
        ASSERT_FALSE(chart.SeriesError.empty());
        EXPECT_GE(chart.SeriesError.front().x, c.q_naim - 1e-9) << "no point of the characteristic below Qнаим";
        // Each flow is named once: B stands at the threshold when it shares the label there.
        const std::vector<std::string> rest = std::string(c.label) == "A,B" ? std::vector<std::string>{"C", "D"}
                                                                             : std::vector<std::string>{"B", "C", "D"};
        EXPECT_EQ(Labels(chart.SeriesError), rest) << c.q_naim;
    }
}

TEST_F(ResultTextsTest, T20ChartLabelsItsStartBAndItsEndD) {
    ShowLegendAndChart(run, Record(kT20, kVortexPps, {0, 20, 80, 1200}, 1.0f, 3.0f));
    const Chart& chart = out.chart;
    // With Qпор 0 there is no threshold point; B stands at Qнаим 20 with y = err_at_min = 3.
    EXPECT_TRUE(chart.Series1.empty());
    EXPECT_EQ(Labels(chart.SeriesError), (std::vector<std::string>{"B", "D"}));
    EXPECT_EQ(Labelled(chart.SeriesError, "B").x, 20.0);
    EXPECT_NEAR(Labelled(chart.SeriesError, "B").y, 3.0, 1e-5);
    // 80 + (1200 − 80)/15: the divisor in effect here is 15.
    EXPECT_DOUBLE_EQ(chart.x_max, 80.0 + 1120.0 / 15.0);

    // At standard conditions there is no characteristic to draw.
    req.standard_conditions = true;
    // With standard_conditions set back, the same record draws no characteristic.
    ShowLegendAndChart(run, Record(kT20, kVortexPps, {0, 20, 80, 1200}, 1.0f, 3.0f));
    EXPECT_TRUE(out.chart.SeriesError.empty());
}

}  // namespace
}  // namespace veltor::test
