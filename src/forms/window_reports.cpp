/*
 * Connects the report builder to the window. BuildWindowReport puts the window's folders and
 * version into a ReportPlace and lets BuildCalculationReport write through a PrompterReportHost.
 * It then takes back the output folder, opens the collected documents when open_reports is set,
 * and announces the written files.
 */
#include "forms/window_reports.h"

#include "forms/calculate.h"
#include "reports/calculation_reports.h"

namespace veltor {

void PrompterReportHost::Message(std::string_view caption, std::string_view text, MessageIcon icon) {
    PrompterMessageSink(prompter_).Message(caption, text, icon);
}

void BuildWindowReport(MainForm& f, Prompter& prompter, const CalculationRequest& request,
                       const CalculationResult& result) {
    if (!request.report) return;
    ReportPlace place{f.program_file, f.user_reports_folder, f.user_data_folder, f.OutputFolder, f.VersionText};
    PrompterReportHost host(prompter);
    BuildCalculationReport(request, result, place, host);
    // The folder is taken back even when nothing was written, so a folder chosen during a failed
    // report is kept.
    f.OutputFolder = place.output_folder;
    if (host.WrittenFiles().empty()) return;
    if (f.open_reports)
        for (const std::string& document : host.Documents()) prompter.OpenDocument(document);
    prompter.ReportFinished(host.WrittenFiles(), host.Documents());
}

}  // namespace veltor
