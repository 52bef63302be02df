#include "reports/chart_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../core/separator_guard.h"
#include "../core/temp_folder.h"
#include "sheet_reader.h"

namespace veltor {
namespace {

DeviceInfo Record(std::uint8_t device_type, std::uint8_t standard, float p_work_kpa, float q_naim, float q_per,
                  float q_naib) {
    DeviceInfo rec;
    rec.device_type = device_type;
    rec.standard_conditions = standard;
    rec.p_work = p_work_kpa;
    rec.t_work = 293.15f;
    rec.sig_digits = 3;
    rec.flow_unit = "м3/ч";
    rec.err_base = 1.5f;
    rec.ranges[0].q_naim().value = q_naim;
    rec.ranges[0].q_per().value = q_per;
    rec.ranges[0].q_naib().value = q_naib;
    return rec;
}

struct DivisorCase {
    std::uint8_t device_type, standard;
    float p_work_kpa, q_naib;
    int divisor;
};

TEST(DataStepDivisorTest, FollowsFamilyConditionsPressureAndMaximumFlow) {
    const DivisorCase cases[] = {
        // acoustic, standard conditions: low pressure fixed, otherwise five bands of Qнаиб
        {kSonar, 1, 500, 9000, 30}, {kSonar, 1, 501, 400, 1}, {kSonarM, 1, 501, 401, 5}, {kVortexSonar, 1, 600, 3000, 20},
        {kSonar, 1, 600, 6000, 30}, {kSonar, 1, 600, 6001, 40},
        // acoustic, working conditions
        {kSonar, 0, 500, 10, 40}, {kSonar, 0, 499, 10, 50},
        // vortex, standard conditions
        {kVortex, 1, 500, 3001, 30}, {kVortex, 1, 499, 200, 30}, {kVortex, 1, 499, 201, 1}, {kVortex, 1, 499, 1001, 5},
        // vortex, working conditions
        {kVortex, 0, 100, 499, 10}, {kVortex, 0, 100, 500, 20}, {kVortex, 0, 99, 5000, 1},
        // Т20
        {kT20, 0, 300, 400, 1}, {kT20, 1, 300, 1000, 5}, {kT20, 0, 300, 6000, 15}, {kT20, 0, 300, 6001, 40},
    };
    for (const auto& c : cases) {
        const DeviceInfo rec = Record(c.device_type, c.standard, c.p_work_kpa, 1, 2, c.q_naib);
        EXPECT_EQ(DataStepDivisor(rec, c.q_naib), c.divisor)
            << "type " << int(c.device_type) << " standard " << int(c.standard) << " p " << c.p_work_kpa << " Qнаиб "
            << c.q_naib;
    }
}

TEST(ErrorDataRowsTest, AcousticRowsRunFromRoundedMinimumToMaximumInSinglePrecisionSteps) {
    // Working conditions below 500 kPa: D = 50; Qнаим 1.234 prints as 1.23 with three digits.
    const DeviceInfo rec = Record(kSonar, 0, 300, 1.234f, 5, 60);
    const float step = 0.001f * (5.0f + (60.0f - 5.0f) / 50.0f);
    const auto rows = ErrorDataRows(rec, [](float q) { return 1.0f + 1.0f / q; });
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().flow, 1.23f);
    EXPECT_EQ(rows.front().error, 1.0f + 1.0f / 1.23f);
    for (std::size_t i = 1; i < rows.size(); ++i) ASSERT_EQ(rows[i].flow, rows[i - 1].flow + step) << i;
    EXPECT_LE(rows.back().flow, 60.0f);
    EXPECT_GT(rows.back().flow + step, 60.0f);
}

TEST(ErrorDataRowsTest, VortexStopsAfter201RowsAtTheBaseError) {
    // Working conditions from 100 kPa with Qнаиб >= 500: D = 20.
    const DeviceInfo rec = Record(kVortex, 0, 600, 10.04f, 25, 600);
    const auto rows = ErrorDataRows(rec, [](float q) { return q < 12.0f ? 3.0f : 1.5f; });
    const auto at_base = std::count_if(rows.begin(), rows.end(), [](const DataRow& r) { return r.error == 1.5f; });
    EXPECT_EQ(at_base, 201);
    EXPECT_EQ(rows.back().error, 1.5f);
    EXPECT_EQ(rows.front().flow, 10.0f);
    EXPECT_LT(rows.back().flow, 600.0f);
}

TEST(ErrorDataRowsTest, NoRowsWhenMinimumExceedsMaximumAndNoEndlessLoopWithoutAStep) {
    int calls = 0;
    auto count = [&](float) { return ++calls, 2.0f; };
    EXPECT_TRUE(ErrorDataRows(Record(kSonar, 0, 300, 70, 5, 60), count).empty());
    EXPECT_EQ(calls, 0);
    // An empty record gives a zero step: one row at zero flow, then the rows end.
    EXPECT_EQ(ErrorDataRows(Record(kSonar, 0, 300, 0, 0, 0), count).size(), 1u);
}

TEST(BuildDataWorkbookTest, SheetHoldsHeadingsRoundedRowsAndTheChartBesideThem) {
    test::SeparatorGuard comma(',');
    DeviceInfo rec = Record(kVortex, 0, 612.5f, 10, 25, 600);
    rec.t_work = 253.15f + 0.5f;
    // Single-precision steps of 0.0534 from 26.7: the sheet shows three decimals and holds the flow
    // each error was computed at (the float sums 26.7534008 and 26.8068008, worked out apart from
    // this code), as the shortest decimal that reads back to it, not the float's 26.70000076.
    const std::vector<DataRow> rows = {{26.7f, 3.25f}, {26.7f + 0.0534f, 3.1f}, {26.7f + 2 * 0.0534f, 1.3f}};
    const DataSeries series = SheetSeries(rec, rows);
    EXPECT_EQ(series.flow_decimals, 3);
    EXPECT_EQ(series.flow, (std::vector<double>{26.7, 26.7534, 26.8068}));
    EXPECT_EQ(series.error, (std::vector<double>{3.25, 3.1, 1.3}));

    const Workbook wb = BuildDataWorkbook(rec, series);
    EXPECT_EQ(wb.SheetName(), "Данные для рассчета");
    EXPECT_EQ(wb.Cell(6, 7)->text, "График");
    EXPECT_EQ(wb.Cell(2, 1)->text, "Расход, м3/ч");
    EXPECT_EQ(wb.Cell(2, 2)->text, "Погрешность, %");
    EXPECT_EQ(wb.Cell(4, 1)->number, 26.7534);
    EXPECT_EQ(wb.Cell(4, 1)->style.number_format, "0.000");
    EXPECT_EQ(wb.Cell(4, 2)->number, 3.1);
    EXPECT_EQ(wb.Cell(4, 2)->style.number_format, "0.00");
    EXPECT_TRUE(wb.Cell(4, 1)->style.h_center);
    EXPECT_EQ(wb.Cell(6, 1), nullptr);
    EXPECT_EQ(wb.ColumnWidth(2), 15.0);   // the heading is the longest text
    {
        // On A4 across at one page width, so that the chart beside the first rows prints on the first
        // page; the column headings repeat on every page.
        const test::TempFolder dir;
        ASSERT_TRUE(wb.Save(dir.path() / "amount.xlsx"));
        const test::Sheet saved = test::ReadSheet(dir.path() / "amount.xlsx");
        EXPECT_EQ(saved.At("A4").value, "26.7534");
        EXPECT_EQ(saved.At("A4").format, "0.000");
        const test::SheetPrint& print = saved.print;
        EXPECT_EQ(print.orientation, "landscape");
        EXPECT_EQ(print.paper, "9");
        EXPECT_TRUE(print.fit_to_page);
        EXPECT_EQ(print.fit_to_width, "1");
        EXPECT_EQ(print.fit_to_height, "0");
        EXPECT_EQ(print.titles, "'Данные для рассчета'!$1:$2");
    }
    ASSERT_EQ(wb.Charts().size(), 1u);
    const ScatterChart& chart = wb.Charts()[0];
    EXPECT_EQ(chart.title, "График зависимости погрешности от расхода при Pабс.: 612,5 кПа и T газа: -19,5 град. С.");
    EXPECT_EQ(chart.x_axis_title, "Значения расхода, м3/ч. Значение Qнаиб. условно не показано.");
    EXPECT_EQ(chart.y_axis_title, "Значения погрешности, %");
    EXPECT_EQ(chart.x_range, "A3:A6");
    EXPECT_EQ(chart.y_range, "B3:B6");
    // Beside the two data columns, not over them, and below the heading rows that every page repeats.
    EXPECT_EQ(chart.anchor_row, 2);
    EXPECT_GE(chart.anchor_col, 2);
    // Flows 26.7 to 26.807 on steps of 0.02; uncertainty from 0 to 3.5 on steps of 0.5.
    EXPECT_NEAR(*chart.x_min, 26.7, 1e-9);
    EXPECT_NEAR(*chart.x_max, 26.82, 1e-9);
    EXPECT_NEAR(*chart.x_major, 0.02, 1e-12);
    EXPECT_EQ(*chart.y_min, 0);
    EXPECT_EQ(*chart.y_max, 3.5);
    EXPECT_EQ(*chart.y_major, 0.5);

    // The document's chart is this chart: the same cells, values, titles and scales, with the
    // workbook embedded for editing.
    const DocChart in_document = DocumentChart(wb, series);
    EXPECT_EQ(in_document.sheet_name, wb.SheetName());
    EXPECT_EQ(in_document.look.title, chart.title);
    EXPECT_EQ(in_document.look.x_range, chart.x_range);
    EXPECT_EQ(in_document.look.y_max, chart.y_max);
    EXPECT_EQ(in_document.x, series.flow);
    EXPECT_EQ(in_document.y, series.error);
    EXPECT_EQ(in_document.workbook.substr(0, 2), "PK");

    const Workbook empty = BuildDataWorkbook(rec, SheetSeries(rec, {}));
    EXPECT_EQ(empty.Charts()[0].x_range, "A3:A3");
    EXPECT_EQ(empty.Charts()[0].y_range, "B3:B3");
    EXPECT_FALSE(empty.Charts()[0].x_min.has_value());
}

TEST(RoundAxisScaleTest, RoundEndsAndAboutFiveSteps) {
    struct Case {
        double lo, hi, min, max, major;
    };
    const Case cases[] = {
        {0, 4.3, 0, 5, 1}, {26.7, 1000, 0, 1000, 200}, {0, 1.1, 0, 1.2, 0.2}, {-3, 7, -4, 8, 2}, {150, 160, 150, 160, 2},
    };
    for (const Case& c : cases) {
        const auto scale = RoundAxisScale(c.lo, c.hi);
        ASSERT_TRUE(scale) << c.lo << " " << c.hi;
        EXPECT_NEAR(scale->min, c.min, 1e-9) << c.lo << " " << c.hi;
        EXPECT_NEAR(scale->max, c.max, 1e-9) << c.lo << " " << c.hi;
        EXPECT_NEAR(scale->major, c.major, 1e-12) << c.lo << " " << c.hi;
    }
    EXPECT_FALSE(RoundAxisScale(5, 5));
    EXPECT_FALSE(RoundAxisScale(0, std::nan("")));
}

}  // namespace
}  // namespace veltor
