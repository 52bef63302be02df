#include "reports/chart_report.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/decimals.h"
#include "core/number_text.h"

namespace veltor {
namespace {

// The bands of Qнаиб shared by the acoustic families at higher pressure and the vortex at standard
// conditions from 500 kPa.
int DivisorByFiveBands(float q_naib) {
    if (q_naib <= 400) return 1;
    if (q_naib <= 1000) return 5;
    if (q_naib <= 3000) return 20;
    if (q_naib <= 6000) return 30;
    return 40;
}

}  // namespace

WorkingFlows RoundedWorkingFlows(const DeviceInfo& rec) {
    const ModelFlows& working = rec.ranges[0];
    auto round = [&](float q) { return static_cast<float>(RoundToSignificant(q, rec.sig_digits)); };
    return {round(working.q_naim().value), round(working.q_per().value), round(working.q_naib().value)};
}

int DataStepDivisor(const DeviceInfo& rec, float q_naib) {
    const bool standard = rec.standard_conditions == 1;
    switch (rec.device_type) {
        case kVortex:
            if (standard) {
                if (rec.p_work >= 500) return DivisorByFiveBands(q_naib);
                if (q_naib <= 200) return 30;
                return q_naib <= 1000 ? 1 : 5;
            }
            if (rec.p_work >= 100) return q_naib >= 500 ? 20 : 10;
            return 1;
        case kT20:
            if (q_naib <= 400) return 1;
            if (q_naib <= 1000) return 5;
            return q_naib <= 6000 ? 15 : 40;
        default:   // the acoustic families and the vortex-sonar
            if (standard) return rec.p_work <= 500 ? 30 : DivisorByFiveBands(q_naib);
            return rec.p_work >= 500 ? 40 : 50;
    }
}

std::vector<DataRow> ErrorDataRows(const DeviceInfo& rec, const std::function<float(float)>& error_at_flow) {
    const WorkingFlows q = RoundedWorkingFlows(rec);
    const auto divisor = static_cast<float>(DataStepDivisor(rec, q.q_naib));
    const float step = 0.001f * (q.q_per + (q.q_naib - q.q_per) / divisor);
    std::vector<DataRow> rows;
    int at_base = 0;
    for (float x = q.q_naim; x <= q.q_naib;) {
        const float e = error_at_flow(x);
        rows.push_back({x, e});
        if (e == rec.err_base && ++at_base > 200) break;
        const float next = x + step;
        if (!(next > x)) break;
        x = next;
    }
    return rows;
}

DataSeries SheetSeries(const DeviceInfo& rec, const std::vector<DataRow>& rows) {
    DataSeries s;
    // Enough decimals to show two digits of the step, so that neighbouring rows differ.
    if (rows.size() >= 2 && rows[1].flow > rows[0].flow) {
        const double step = static_cast<double>(rows[1].flow) - static_cast<double>(rows[0].flow);
        s.flow_decimals = std::clamp(1 - static_cast<int>(std::floor(std::log10(step))), 0, 6);
    } else if (!rows.empty()) {
        s.flow_decimals = DecimalsForSignificant(rows[0].flow, rec.sig_digits);
    }
    // The flow at which the error was computed, as the shortest decimal that reads back to that
    // float; the number format shows the chosen decimals, the cell keeps the rest.
    for (const DataRow& row : rows) {
        s.flow.push_back(ShortestDecimal(row.flow));
        s.error.push_back(ParseNumber(ShortestText(row.error)).value_or(row.error));
    }
    return s;
}

Workbook BuildDataWorkbook(const DeviceInfo& rec, const DataSeries& series) {
    Workbook wb(kDataSheetName);
    wb.WriteText(6, 7, "График");
    wb.WriteText(2, 2, "Погрешность, %");
    wb.WriteText(2, 1, "Расход, " + rec.flow_unit);
    const std::string flow_format =
        series.flow_decimals > 0 ? "0." + std::string(static_cast<std::size_t>(series.flow_decimals), '0') : "0";
    int r = 3;
    for (std::size_t i = 0; i < series.flow.size(); ++i, ++r) {
        wb.SetNumberFormat(r, 2, "0.00");
        wb.SetHorizontalCentre(r, 2);
        wb.WriteNumber(r, 2, series.error[i]);
        wb.SetNumberFormat(r, 1, flow_format);
        wb.SetHorizontalCentre(r, 1);
        wb.WriteNumber(r, 1, series.flow[i]);
    }
    wb.AutoFitColumn(1);
    wb.AutoFitColumn(2);
    const std::string n = std::to_string(r);
    ScatterChart chart;
    // The "P" of "Pабс." is Latin in the caption the users know.
    chart.title = "График зависимости погрешности от расхода при Pабс.: " + FormatUpTo(rec.p_work, 3) +
                  " кПа и T газа: " + FormatUpTo(rec.t_work - 273.15, 2) + " град. С.";
    chart.x_axis_title = "Значения расхода, " + rec.flow_unit + ". Значение Qнаиб. условно не показано.";
    chart.y_axis_title = "Значения погрешности, %";
    chart.x_range = "A3:A" + n;
    chart.y_range = "B3:B" + n;
    if (!series.flow.empty()) {
        const auto [flow_lo, flow_hi] = std::minmax_element(series.flow.begin(), series.flow.end());
        if (const auto x = RoundAxisScale(*flow_lo, *flow_hi)) {
            chart.x_min = x->min;
            chart.x_max = x->max;
            chart.x_major = x->major;
        }
        // Uncertainty from zero, so that curves of different calculations compare at a glance.
        const double error_hi = *std::max_element(series.error.begin(), series.error.end());
        if (const auto y = RoundAxisScale(0, error_hi)) {
            chart.y_min = y->min;
            chart.y_max = y->max;
            chart.y_major = y->major;
        }
    }
    // Beside the data, from D3, so that no row is hidden under it and the heading rows printed on
    // every page carry none of it.
    chart.anchor_row = 2;
    chart.anchor_col = 3;
    chart.width_pt = kChartWidthPt;
    chart.height_pt = kChartHeightPt;
    wb.AddChart(std::move(chart));
    // The headings over the columns on every page; the chart beside the first rows prints on the first.
    wb.SetPrintSetup(1, 2);
    return wb;
}

DocChart DocumentChart(const Workbook& sheet, const DataSeries& series) {
    DocChart chart;
    chart.look = sheet.Charts().at(0);
    chart.sheet_name = sheet.SheetName();
    chart.x = series.flow;
    chart.y = series.error;
    chart.workbook = sheet.Bytes().value_or(std::string());
    return chart;
}

Document BuildChartDocument(const DeviceInfo& rec, const ReportContext& window, std::int32_t number, DocChart chart,
                            std::vector<ReportMessage>& messages) {
    Document doc;
    WriteReportHeading(doc, window, number);
    WriteDeviceSection(doc, rec, window, messages);
    doc.AddParagraph("", 12, ParagraphAlignment::kLeft, false);
    doc.AddParagraph("", 12, ParagraphAlignment::kLeft, false);
    // The composition-only and the tabulated media have no flow ranges by pressure to show.
    const int m = rec.medium_code;
    const bool range_table = !(m == 3 || m == 4 || m == 6 || m == 7 || m == 13 || m == 14 || m == 15);
    const bool t20_table = window.device_type == kT20;
    if (range_table) {
        const std::string heading =
            "Диапазон расходов при температуре измеряемой среды " + FormatUpTo(rec.t_work - 273.15, 2) + " °С.";
        doc.AddParagraph(heading, 12, ParagraphAlignment::kLeft, true);
    }
    const bool steam = window.device_type == kVortex || window.device_type == kT20 || m == 12;
    const bool wet = rec.ranges[1].q_por().wet_steam || rec.ranges[2].q_por().wet_steam || rec.ranges[3].q_por().wet_steam;
    int table = 0;
    if (range_table) {
        table = doc.AddTable(t20_table ? 4 : 5, 4);
        auto bold = [&](int row, int col, std::string text) {
            doc.SetTableCell(table, row, col, {std::move(text), true, ParagraphAlignment::kLeft, 12});
        };
        bold(1, 2, "P мин.: " + FormatUpTo(rec.p_min_allowed, 3) + " кПа");
        bold(1, 3, "P расч.: " + FormatUpTo(rec.p_work, 3) + " кПа");
        bold(1, 4, "P макс.: " + FormatUpTo(rec.p_max_allowed, 3) + " кПа");
        auto flow = [&](int row, int col, const FlowEntry& q) {
            std::string text = FormatFixed(q.value, DecimalsForSignificant(q.value, rec.sig_digits));
            if (q.wet_steam) text += "*";
            doc.SetTableCell(table, row, col, {std::move(text), false, ParagraphAlignment::kCentre, 12});
        };
        if (t20_table) {
            bold(2, 1, "Q наим., " + rec.flow_unit);
            bold(4, 1, "Q наиб., " + rec.flow_unit);
            for (int k = 2; k <= 4; ++k) {
                const ModelFlows& block = rec.ranges[static_cast<std::size_t>(k - 1)];
                flow(2, k, block.q_naim());
                flow(4, k, block.q_naib());
            }
        } else {
            bold(2, 1, "Q пор., " + rec.flow_unit);
            bold(3, 1, "Q наим., " + rec.flow_unit);
            bold(4, 1, "Q перех., " + rec.flow_unit);
            bold(5, 1, "Q наиб., " + rec.flow_unit);
            for (int k = 2; k <= 4; ++k) {
                const ModelFlows& block = rec.ranges[static_cast<std::size_t>(k - 1)];
                for (int row = 2; row <= 5; ++row) flow(row, k, block.entries[static_cast<std::size_t>(row - 2)]);
            }
        }
    }
    if (steam && wet) doc.AddParagraph("* - влажный пар.", 12, ParagraphAlignment::kLeft, false);
    // The chart follows the table on the page rather than at a fixed paragraph count.
    doc.AddParagraph("", 12, ParagraphAlignment::kLeft, false);
    doc.AddChart(std::move(chart));
    return doc;
}

}  // namespace veltor
