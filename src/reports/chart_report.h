// The report of a point calculation: its description, chart and data.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/device_info.h"
#include "reports/docx_writer.h"
#include "reports/report_document.h"
#include "reports/xlsx_writer.h"

namespace veltor {

// The sheet of the data-and-chart report.
inline constexpr const char* kDataSheetName = "Данные для рассчета";

// Qнаим, Qпер, Qнаиб of the working-pressure ranges, rounded as they are printed (sig_digits).
struct WorkingFlows {
    float q_naim = 0, q_per = 0, q_naib = 0;
};
WorkingFlows RoundedWorkingFlows(const DeviceInfo& rec);

// The divisor of the reference flow that sets the data step, by family, conditions, working
// pressure and Qнаиб.
int DataStepDivisor(const DeviceInfo& rec, float q_naib);

struct DataRow {
    float flow = 0;
    float error = 0;   // %
};

// Flows from Qнаим up to Qнаиб in steps of 0.1 % of Qпер + (Qнаиб - Qпер) / D, each with its
// uncertainty; at most 201 rows lie on the base error. Single precision throughout. A step that does
// not move the flow on (zero, negative or lost in rounding) ends the rows instead of never ending.
std::vector<DataRow> ErrorDataRows(const DeviceInfo& rec, const std::function<float(float)>& error_at_flow);

// The sheet's columns as written: the flows at which the uncertainties were computed, shown with the
// decimals that tell one step from the next; uncertainties as their single-precision values read.
struct DataSeries {
    std::vector<double> flow, error;
    int flow_decimals = 0;
};
DataSeries SheetSeries(const DeviceInfo& rec, const std::vector<DataRow>& rows);

// The data sheet: headings, the rows from row 3 with the number formats that show them, the fitted
// columns and, beside the data, the smoothed scatter chart of uncertainty against flow; printed
// across A4 at one page width.
Workbook BuildDataWorkbook(const DeviceInfo& rec, const DataSeries& series);

// The workbook's chart for the document: the same series, titles, scales and size, its values kept
// in the document and the workbook embedded for editing (left out when it cannot be written).
DocChart DocumentChart(const Workbook& sheet, const DataSeries& series);

// The document of the data-and-chart report: heading, device section, the flow ranges at the lowest
// admissible, working and highest admissible pressures (not for the composition-only and tabulated
// media), the wet-steam note and the chart below.
Document BuildChartDocument(const DeviceInfo& rec, const ReportContext& window, std::int32_t number, DocChart chart,
                            std::vector<ReportMessage>& messages);

// The chart's size, points.
inline constexpr double kChartWidthPt = 540, kChartHeightPt = 400;

}  // namespace veltor
