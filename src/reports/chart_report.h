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

// The data sheet: headings, the rows from row 3, the fitted columns and the smoothed scatter chart
// of uncertainty against flow placed on the sheet.
Workbook BuildDataWorkbook(const DeviceInfo& rec, const std::vector<DataRow>& rows);

// The chart of the calculation as a picture for the report document: PNG bytes at the given size in
// pixels. The desktop program draws its chart view; elsewhere any valid PNG will do.
class ChartPicture {
public:
    virtual ~ChartPicture() = default;
    virtual std::string Png(int width_px, int height_px) const = 0;
};

// The document of the data-and-chart report: heading, device section, the flow ranges at the lowest
// admissible, working and highest admissible pressures (not for the composition-only and tabulated
// media), the wet-steam note and the chart picture below.
Document BuildChartDocument(const DeviceInfo& rec, const ReportWindow& window, std::int32_t number,
                            std::string chart_png, std::vector<ReportMessage>& messages);

// The chart picture's size on the page, points.
inline constexpr double kChartWidthPt = 540, kChartHeightPt = 400;

}  // namespace veltor
