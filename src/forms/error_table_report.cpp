#include "forms/error_table_report.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/captions.h"
#include "forms/data_chart_report.h"
#include "reports/error_table_report.h"
#include "reports/numbering.h"

namespace veltor {

void BuildErrorTableReport(MainForm& f, Prompter& prompter, const CalculationRequest& req,
                           const CalculationResult& result) {
    if (!req.report) return;
    const auto variant = ErrorTableVariantFor(req.type, result.Device.device_type);
    if (!variant) return;
    ErrorTableSource source;
    source.variant = *variant;
    source.rec = result.Device;
    source.flow_unit = result.flow_unit;
    source.sweep_k = result.SweepK;
    const Workbook workbook = BuildErrorTableWorkbook(source);

    const auto output = PrepareReportOutput(f, prompter, {kErrorTableWorkbookPattern});
    if (!output) return;
    std::vector<ReportMessage> messages;
    const Document document =
        BuildErrorTableDocument(source, workbook, ReportWindowOf(f, req, result.Device), output->number, messages);
    for (const ReportMessage& m : messages) prompter.Message(m.caption, m.text, m.warning ? Icon::kWarning : Icon::kNone);

    // Both files or none: a document that cannot be written takes its workbook with it, and the
    // number stays free for the next report.
    const std::filesystem::path workbook_path = output->folder / ReportFileName(kErrorTableWorkbookPattern, output->number);
    const std::filesystem::path document_path = output->folder / CalculationReportName(output->number);
    if (!ReportFileSaved(workbook.SaveFile(workbook_path), workbook_path, prompter)) return;
    if (!ReportFileSaved(document.SaveFile(document_path), document_path, prompter)) {
        std::error_code ec;
        std::filesystem::remove(workbook_path, ec);
        return;
    }
    WarnNumberNotStored(prompter, *output, AdvanceCalculationNumber(*output));
    prompter.OpenDocument(workbook_path.string());
    prompter.OpenDocument(document_path.string());
}

void TellSelectionReportMissing(MainForm& f, Prompter& prompter) {
    if (!f.CheckBox_Report.visible || !f.CheckBox_Report.checked || f.Candidates.empty()) return;
    prompter.Message(kCaptionWarning, "Отчет подбора прибора не формируется этой версией программы.", Icon::kWarning);
}

}  // namespace veltor
