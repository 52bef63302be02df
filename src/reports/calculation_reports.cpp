/*
 * Turns a finished calculation into report files. BuildCalculationReport chooses by request type:
 * a selection goes to the selection report; otherwise only a completed result is reported, point
 * types through the data-and-chart report and range types through the error-table report. Each
 * builder stops when the request asks for no report. It then takes its folder and number from
 * PrepareReportOutput, prints the request's choices through ReportContextFor, and shows the
 * messages gathered while the document is built. Finally it appends the calculation inputs and
 * hands WriteReportFiles one save callback per file.
 */
#include "reports/calculation_reports.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "calc/error_characteristic.h"
#include "calc/lists.h"
#include "calc/record_builder.h"
#include "calc/request_rules.h"
#include "calc/result_texts.h"
#include "core/build_version.h"
#include "core/captions.h"
#include "core/compare.h"
#include "core/number_text.h"
#include "devices/error_params.h"
#include "reports/chart_report.h"
#include "reports/error_table_report.h"
#include "reports/numbering.h"
#include "selection/device_selection.h"

namespace veltor {
namespace {

// Today's local date as day.month.year with leading zeros. The tm struct counts months from 0 and
// years from 1900, hence the corrections. localtime_r is the POSIX form that fills the caller's
// tm.
std::string Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[48];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
    return text;
}

// The setting as typed; a request that was not typed prints the value as a user would type it (the
// error chosen from the list of the external flow program as the list shows it).
std::string SettingText(const CalculationRequest& r) {
    if (!r.setting_text.empty()) return r.setting_text;
    // For the external-program inputs, a setting that matches a list item prints that item's text
    // with its decimal separator normalised. Any other setting prints as the shortest text of the
    // number.
    if (r.type == ExternalInputsCalc)
        if (const auto item = ExternalInputsErrorItem(r.setting)) return NormalizeDecimal(IsoErrorItems()[*item]);
    return ShortestText(r.setting);
}

}  // namespace

ReportContext ReportContextFor(const CalculationRequest& req, const CalculationResult& result,
                             const std::string& version_text) {
    ReportContext w;
    w.type = req.type;
    w.device_type = req.device_type;
    w.additional_errors = req.additional_errors;
    w.setting_text = SettingText(req);
    // A typed ambient temperature wins. When none was typed, the number is printed through
    // std::to_string.
    w.ambient_from = req.ambient_from_text.empty() ? std::to_string(req.t_ambient_from_c) : req.ambient_from_text;
    w.ambient_to = req.ambient_to_text.empty() ? std::to_string(req.t_ambient_to_c) : req.ambient_to_text;
    w.medium = req.medium;
    w.beams = req.beams;
    w.higher_accuracy = req.accuracy_group == AccuracyGroup::kHigher;
    w.measurement_kind = req.measurement_kind;
    w.range_variant = req.range_variant;
    // The basis is stored only when the request carries a gas composition.
    if (req.gas_composition) w.composition_basis = static_cast<std::uint8_t>(req.gas_composition->basis);
    // The flow line exists only when the result has a flow range.
    if (result.flow_range) w.result_flow_text = FlowRangeText(*result.flow_range, result.Device);
    w.stated_error_pct = result.stated_error_pct;
    w.version_text = version_text;
    w.release_date = ThisBuildVersion().release_date;
    w.today = Today();
    return w;
}

void BuildDataAndChartReport(const CalculationRequest& req, const CalculationResult& result, ReportPlace& place,
                             ReportHost& host) {
    const DeviceInfo& rec = result.Device;
    if (!req.report) return;
    // Each row of the sweep asks ErrorAtFlow for the error at its flow under these request
    // options. The workbook is built before an output number is taken.
    const ErrorOptions readings = ErrorOptionsOf(req);
    const std::vector<DataRow> rows = ErrorDataRows(rec, [&](float q) { return ErrorAtFlow(readings, rec, q); });
    const DataSeries series = SheetSeries(rec, rows);
    const Workbook workbook = BuildDataWorkbook(rec, series);

    const auto output = PrepareReportOutput(place, host, {});
    // Without an output place, no document is built and nothing is written.
    if (!output) return;
    const ReportContext window = ReportContextFor(req, result, place.version_text);
    std::vector<ReportMessage> messages;
    DocChart chart = DocumentChart(workbook, series);
    // The workbook embedded in the document is amount.xlsx itself: written once, saved as it is.
    const std::string workbook_file = chart.workbook;
    // The chart, with its workbook bytes, is moved into the document here, which is why those
    // bytes were copied on the line above.
    Document document = BuildChartDocument(rec, window, output->number, std::move(chart), messages);
    ShowReportMessages(host, messages);
    // The budget table is added only when the result has a budget.
    if (result.budget) AppendBudgetTable(document, *result.budget);
    AppendCalculationInputs(document, req, window, output->number);
    WriteReportFiles(host, *output, req,
                     {{output->folder / CalculationReportName(output->number),
                       [&](const auto& path) { return document.SaveFile(path); }},
                      {output->folder / kAmountWorkbookName, [&](const auto& path) {
                           // Empty bytes mean the workbook gave none, so it is saved anew.
                           // Otherwise the very bytes embedded in the chart are written, so both
                           // copies match.
                           return workbook_file.empty() ? workbook.SaveFile(path) : WriteFileSafely(path, workbook_file);
                       }}});
}

void BuildErrorTableReport(const CalculationRequest& req, const CalculationResult& result, ReportPlace& place,
                           ReportHost& host) {
    if (!req.report) return;
    const auto variant = ErrorTableVariantFor(req.type, result.Device.device_type);
    // With no table variant for this calculation type and device type, no report is made.
    if (!variant) return;
    ErrorTableSource source;
    source.variant = *variant;
    source.rec = result.Device;
    source.flow_unit = result.flow_unit;
    source.sweep_k = result.SweepK;
    const Workbook workbook = BuildErrorTableWorkbook(source);

    // Only this report passes its workbook's name pattern to PrepareReportOutput. The workbook and
    // the document then share the one number.
    const auto output = PrepareReportOutput(place, host, {kErrorTableWorkbookPattern});
    if (!output) return;
    const ReportContext window = ReportContextFor(req, result, place.version_text);
    std::vector<ReportMessage> messages;
    Document document = BuildErrorTableDocument(source, workbook, window, output->number, messages);
    ShowReportMessages(host, messages);
    AppendCalculationInputs(document, req, window, output->number);
    WriteReportFiles(host, *output, req,
                     {{output->folder / ReportFileName(kErrorTableWorkbookPattern, output->number),
                       [&](const auto& path) { return workbook.SaveFile(path); }},
                      {output->folder / CalculationReportName(output->number),
                       [&](const auto& path) { return document.SaveFile(path); }}});
}

void BuildSelectionReport(const CalculationRequest& req, const CalculationResult& result, ReportPlace& place,
                          ReportHost& host) {
    if (!req.report || result.candidates.empty()) return;
    // The first candidate is the device the report describes, and every candidate, including it,
    // is listed by its text.
    const DeviceInfo& selection = result.candidates.front();
    const ReportContext window = ReportContextFor(req, result, place.version_text);
    std::vector<std::string> lines;
    for (const DeviceInfo& candidate : result.candidates) lines.push_back(CandidateText(candidate));
    const auto output = PrepareReportOutput(place, host, {});
    if (!output) return;
    std::vector<ReportMessage> messages;
    Document document;
    const bool whole = WriteSelectionReport(document, selection, lines, window, output->number, messages);
    ShowReportMessages(host, messages);
    // A medium without a line ends the report: nothing is written and the number stays free.
    if (!whole) return;
    AppendComparisonTable(document, result.comparison, result.flow_unit);
    AppendSelectionBudgetTable(document, result.comparison);
    AppendCalculationInputs(document, req, window, output->number);
    WriteReportFiles(host, *output, req,
                     {{output->folder / CalculationReportName(output->number),
                       [&](const auto& path) { return document.SaveFile(path); }}});
}

void BuildCalculationReport(const CalculationRequest& req, const CalculationResult& result, ReportPlace& place,
                            ReportHost& host) {
    // A selection is reported by its candidates; the completed flag is not checked for it.
    if (req.type == SelectDevice) {
        BuildSelectionReport(req, result, place, host);
        return;
    }
    if (!result.completed) return;
    // Т20 at standard conditions with a report asked only gets the warning. Without a report
    // asked, it falls to the next branch, whose builder returns at once.
    const bool t20_standard = result.Device.device_type == kT20 && req.standard_conditions;
    if (IsPointType(req.type) && t20_standard && req.report)
        host.Message(kCaptionWarning, kNoT20StandardReport, MessageIcon::kWarning);
    else if (IsPointType(req.type))
        BuildDataAndChartReport(req, result, place, host);
    // This test is separate from the point branches, so the error-table report depends only on its
    // own type test.
    if (IsRangeType(req.type)) BuildErrorTableReport(req, result, place, host);
}

}  // namespace veltor
