#include "reports/chart_report.h"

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

std::string UpTo(double x, int decimals) { return FormatFixed(x, DecimalsFor(x, decimals)); }

}  // namespace

RoundedFlows RoundedWorkingFlows(const DeviceInfo& rec) {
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
    const RoundedFlows q = RoundedWorkingFlows(rec);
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

Workbook BuildDataWorkbook(const DeviceInfo& rec, const std::vector<DataRow>& rows) {
    Workbook wb(kDataSheetName);
    wb.WriteText(6, 7, "График");
    wb.WriteText(2, 2, "Погрешность, %");
    wb.WriteText(2, 1, "Расход, " + rec.flow_unit);
    int r = 3;
    for (const DataRow& row : rows) {
        wb.SetNumberFormat(r, 2, "0.00");
        wb.SetHorizontalCentre(r, 2);
        wb.WriteNumber(r, 2, row.error);
        wb.SetHorizontalCentre(r, 1);
        wb.WriteNumber(r, 1, row.flow);
        ++r;
    }
    wb.AutoFitColumn(1);
    wb.AutoFitColumn(2);
    const std::string n = std::to_string(r);
    ScatterChart chart;
    // The "P" of "Pабс." is Latin in the caption the users know.
    chart.title = "График зависимости погрешности от расхода при Pабс.: " + UpTo(rec.p_work, 3) +
                  " кПа и T газа: " + UpTo(rec.t_work - 273.15, 2) + " град. С.";
    chart.x_axis_title = "Значения расхода, " + rec.flow_unit + ". Значение Qнаиб. условно не показано.";
    chart.y_axis_title = "Значения погрешности, %";
    chart.x_range = "A3:A" + n;
    chart.y_range = "B3:B" + n;
    chart.left_pt = 30;
    chart.top_pt = 30;
    chart.width_pt = 540;
    chart.height_pt = 400;
    wb.AddChart(std::move(chart));
    return wb;
}

}  // namespace veltor
