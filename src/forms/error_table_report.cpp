/*
 * Builds the two reports a finished calculation can produce and passes them to the shared output
 * steps. Each function returns at once when the request asks for no report or there is nothing to
 * report. Otherwise it builds the content in memory, takes an output number from
 * PrepareReportOutput and shows the messages raised while building. It then appends the
 * calculation's inputs to the document and gives WriteReportFiles each file's path with a callback
 * that saves it. The error-table report writes a workbook and a document under one number; the
 * selection report writes only the document.
 */
#include "forms/error_table_report.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/captions.h"
#include "forms/data_chart_report.h"
#include "reports/error_table_report.h"
#include "reports/numbering.h"
#include "selection/device_selection.h"

namespace veltor {

void BuildErrorTableReport(MainForm& f, Prompter& prompter, const CalculationRequest& req,
                           const CalculationResult& result) {
    if (!req.report) return;
    const auto variant = ErrorTableVariantFor(req.type, result.Device.device_type);
    // ErrorTableVariantFor gives nothing for a pair of calculation type and device type that has
    // no error-table variant; then no report is made.
    if (!variant) return;
    ErrorTableSource source;
    source.variant = *variant;
    source.rec = result.Device;
    source.flow_unit = result.flow_unit;
    source.sweep_k = result.SweepK;
    const Workbook workbook = BuildErrorTableWorkbook(source);

    const auto output = PrepareReportOutput(f, prompter, {kErrorTableWorkbookPattern});
    if (!output) return;
    const ReportWindow window = ReportWindowOf(f, req, result.Device);
    std::vector<ReportMessage> messages;
    // The document takes the workbook built above and the number reserved for this output, the
    // same number both file names carry.
    Document document = BuildErrorTableDocument(source, workbook, window, output->number, messages);
    ShowReportMessages(prompter, messages);
    AppendCalculationInputs(document, req, window, output->number);
    // The save lambdas capture the workbook and the document by reference; both live until this
    // function returns, after WriteReportFiles has run them.
    WriteReportFiles(prompter, *output, req,
                     {{output->folder / ReportFileName(kErrorTableWorkbookPattern, output->number),
                       [&](const auto& path) { return workbook.SaveFile(path); }},
                      {output->folder / CalculationReportName(output->number),
                       [&](const auto& path) { return document.SaveFile(path); }}});
}

void BuildSelectionReport(MainForm& f, Prompter& prompter, const CalculationRequest& req,
                          const CalculationResult& result) {
    if (!req.report || result.candidates.empty()) return;
    // The first candidate stands for the selection when the window is worked out, while every
    // candidate, the first included, becomes one line of the report.
    const DeviceInfo& selection = result.candidates.front();
    const ReportWindow window = ReportWindowOf(f, req, selection);
    std::vector<std::string> lines;
    for (const DeviceInfo& candidate : result.candidates) lines.push_back(CandidateText(candidate));
    // No file pattern is passed, since this report writes only the document and no workbook.
    const auto output = PrepareReportOutput(f, prompter, {});
    if (!output) return;
    std::vector<ReportMessage> messages;
    Document document;
    const bool whole = WriteSelectionReport(document, selection, lines, window, output->number, messages);
    ShowReportMessages(prompter, messages);
    // A medium without a line ends the report: nothing is written and the number stays free.
    if (!whole) return;
    AppendCalculationInputs(document, req, window, output->number);
    WriteReportFiles(prompter, *output, req,
                     {{output->folder / CalculationReportName(output->number),
                       [&](const auto& path) { return document.SaveFile(path); }}});
}

}  // namespace veltor
