/*
 * Builds the data-and-chart report and provides the steps other reports share: choosing the output
 * folder and a free calculation number, collecting what the documents read from the main window,
 * and writing a report's files so that they exist whole or not at all. PrepareReportOutput runs
 * first and fixes the folder, the counter file and the number. The document is then built under
 * that number. WriteReportFiles writes each file and then the saved calculation, and only after
 * all of them succeed does it advance the counter and open the files. BuildDataAndChartReport runs
 * this sequence for one calculation.
 */
#include "forms/data_chart_report.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <string>
#include <vector>

#include "core/captions.h"
#include "core/decimals.h"
#include "core/number_text.h"
#include "devices/error_params.h"
#include "calc/error_characteristic.h"
#include "calc/record_builder.h"
#include "calc/result_texts.h"
#include "calc/saved_calculation.h"
#include "forms/startup.h"
#include "reports/chart_report.h"
#include "reports/numbering.h"

namespace veltor {
namespace {

// Today's local date as zero-padded day.month.year. tm_mon counts from zero and tm_year from 1900,
// hence the +1 and +1900. localtime_r fills the caller's struct rather than a shared static one.
std::string Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[48];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
    return text;
}

}  // namespace

// Copies the window's choices into plain values for the documents. The measurement kind comes from
// the request, not from a control.
ReportWindow ReportWindowOf(const MainForm& f, const CalculationRequest& req, const DeviceInfo& rec) {
    ReportWindow w;
    w.calc_type = f.CalcType;
    w.device_type_item = f.ComboBox_DeviceType.item_index;
    w.additional_errors = f.CheckBox_DopError.checked;
    w.setting_text = f.Edit_Setting.text;
    w.ambient_from = f.Edit_TsredyOt.text;
    w.ambient_to = f.Edit_TsredyDo.text;
    w.medium_item = f.ComboBox_Environment.item_index;
    w.beams_item = f.ComboBox_PEP.item_index;
    w.accuracy_item = f.ComboBox_veracity.item_index;
    w.measurement_kind_item = req.measurement_kind;
    w.range_g25 = f.RadioButton_G25.checked;
    w.range_100 = f.RadioButton_Diap100.checked;
    w.range_270 = f.RadioButton_Diap270.checked;
    w.range_m100 = f.RB_UK_Diap100.checked;
    w.range_m200 = f.RB_UK_Diap200.checked;
    w.max_rate_100 = f.RadioButton_maxRate100.checked;
    w.max_rate_270 = f.RadioButton_maxRate270.checked;
    // The last of the three that is on wins, as the dialog's buttons are read in order.
    if (f.Form3.RadioButton1.checked) w.composition_basis_item = 1;
    if (f.Form3.RadioButton2.checked) w.composition_basis_item = 2;
    if (f.Form3.RadioButton3.checked) w.composition_basis_item = 3;
    // The flow sentence is one entry with a line break inside ("…соответствует расходу\r больше…"):
    // the flow is the third line as the view shows it.
    const std::string shown = VisibleText(f.RichEdit_Results);
    // Splits the shown text at each '\n'. Text without one gives a single line, and a trailing
    // '\n' gives an empty last line.
    std::vector<std::string> shown_lines;
    for (std::size_t from = 0;;) {
        const std::size_t end = shown.find('\n', from);
        shown_lines.push_back(shown.substr(from, end == std::string::npos ? std::string::npos : end - from));
        if (end == std::string::npos) break;
        from = end + 1;
    }
    // With fewer than three lines the flow text keeps its default.
    if (shown_lines.size() > 2) w.result_flow_text = shown_lines[2];
    // The combined error is computed only for an error-at-flow calculation with additional errors
    // ticked. The first range's q_per is first rounded to the record's significant digits.
    if (f.CalcType == ErrorAtFlowCalc && w.additional_errors) {
        const float q_per = static_cast<float>(RoundToSignificant(rec.ranges[0].q_per().value, rec.sig_digits));
        w.combined_error = CombineErrors(ReadErrorReadings(req), 1, q_per, req.setting, rec.err_required, rec);
    }
    w.version_text = f.VersionText;
    w.release_date = ThisBuildVersion().release_date;
    w.today = Today();
    return w;
}

// Shows no message on success. On failure the message names the path and the file error.
bool ReportFileSaved(const FileStatus& status, const std::filesystem::path& path, Prompter& prompter) {
    if (status.ok()) return true;
    prompter.Message(kCaptionError,
                     "Не удалось записать файл отчета " + path.string() + ": " + std::string(FileErrorText(status.error)) + ".",
                     Icon::kError);
    return false;
}

std::optional<ReportOutput> PrepareReportOutput(MainForm& f, Prompter& prompter,
                                                const std::vector<std::string>& also_free) {
    // An empty program path falls back to the current working directory.
    const std::filesystem::path program_folder =
        f.program_file.empty() ? std::filesystem::current_path() : f.program_file.parent_path();
    // One probe for the files and the numbering: the program's folder; for an installed copy the
    // user's documents; or the place the user chose in the save dialog after the warning. Our own
    // file names only go into it.
    const std::filesystem::path program = f.program_file.empty() ? program_folder / "veltor" : f.program_file;
    ReportOutput out;
    out.counter = SettingsFileFor(program, kNumberingSuffix);
    // The user's folders are used only when the program folder is not writable and the reports
    // folder can be made writable. The counter moves only if a user data folder is set; otherwise
    // it stays beside the program with counter_writable false.
    if (!f.user_reports_folder.empty() && !FolderIsWritable(program_folder) &&
        EnsureWritableFolder(f.user_reports_folder)) {
        out.folder = f.user_reports_folder;
        if (!f.user_data_folder.empty()) {
            out.counter = SettingsFileFor(f.user_data_folder / program.filename(), kNumberingSuffix);
            out.counter_writable = EnsureWritableFolder(f.user_data_folder);
        }
    } else {
        // The folder is then read from f.OutputFolder after the call.
        out.counter_writable = ChooseOutputFolder(f, prompter, program_folder);
        out.folder = f.OutputFolder;
    }
    // An empty folder means there is nowhere to write, so no number is chosen.
    if (out.folder.empty()) return std::nullopt;

    // The counter only proposes the number: a report already in the folder under that name (the
    // counter damaged, unreadable or kept unchanged in a read-only folder) is never replaced, nor is
    // any other file of the same number.
    std::optional<std::int32_t> number = FreeReportNumber(out.folder, ReadCalculationNumber(out.counter));
    // A name counts as taken when it exists or when the existence check itself fails (ec set).
    // Either way, an existing file is never overwritten.
    auto taken = [&](std::int32_t n) {
        std::error_code ec;
        for (const std::string& pattern : also_free)
            if (std::filesystem::exists(out.folder / ReportFileName(pattern, n), ec) || ec) return true;
        // Every report writes its saved calculation under its number.
        return std::filesystem::exists(out.folder / ReportFileName(kReportCalculationPattern, n), ec) || bool(ec);
    };
    // Each taken number restarts the search from the next one. For example, with number 7 and
    // calculation_7.veltor.json present, the search continues at FreeReportNumber(folder, 8). At
    // INT32_MAX the loop stops with nullopt instead of overflowing.
    while (number && taken(*number))
        number = *number < INT32_MAX ? FreeReportNumber(out.folder, *number + 1) : std::nullopt;
    if (!number) {
        prompter.Message(kCaptionError, "Не удалось записать файл отчета: в папке " + out.folder.string() +
                                            " не осталось свободного номера расчета.",
                         Icon::kError);
        return std::nullopt;
    }
    out.number = *number;
    return out;
}

// Only the first "<N>" is replaced. For example, "calculation_<N>.veltor.json" with 12 gives
// "calculation_12.veltor.json". A pattern without "<N>" comes back unchanged.
std::string ReportFileName(std::string_view pattern, std::int32_t number) {
    std::string name(pattern);
    if (const auto at = name.find("<N>"); at != std::string::npos) name.replace(at, 3, std::to_string(number));
    return name;
}

// Stores number + 1. At INT32_MAX nothing is stored and the status keeps its default. The writable
// flag reaches StoreCalculationNumber through the lambda.
StoredNumber AdvanceCalculationNumber(const ReportOutput& output) {
    StoredNumber stored;
    const bool writable = output.counter_writable;
    if (output.number < INT32_MAX)
        stored.status = StoreCalculationNumber(output.counter, output.number + 1, [&] { return writable; },
                                               &stored.unreadable);
    return stored;
}

// Silent when the number was stored. Otherwise the warning names the counter file and the number
// the report took.
void WarnNumberNotStored(Prompter& prompter, const ReportOutput& output, const StoredNumber& stored) {
    if (stored.status.ok()) return;
    prompter.Message(kCaptionWarning,
                     "Не удалось сохранить номер расчета в файле " + output.counter.string() + ": " +
                         (stored.unreadable ? "файл не читается, " : "") +
                         std::string(FileErrorText(stored.status.error, stored.unreadable)) +
                         "; отчет записан под следующим свободным номером " + std::to_string(output.number) + ".",
                     Icon::kWarning);
}

bool WriteReportFiles(Prompter& prompter, const ReportOutput& output, const CalculationRequest& request,
                      const std::vector<ReportFile>& files) {
    // The saved calculation goes last with open false, so it is written and reported but not
    // opened.
    std::vector<ReportFile> all = files;
    all.push_back({output.folder / ReportFileName(kReportCalculationPattern, output.number),
                   [&](const std::filesystem::path& path) { return SaveCalculationFile(path, request); }, false});
    // Each file goes through a temporary file and a rename, so a failure leaves no part of it; the
    // files before it go too, so that a report is there whole or not at all.
    for (std::size_t i = 0; i < all.size(); ++i) {
        // On a failure the files written before it are removed, ignoring their errors, and the
        // number is not advanced.
        if (ReportFileSaved(all[i].save(all[i].path), all[i].path, prompter)) continue;
        for (std::size_t j = 0; j < i; ++j) {
            std::error_code ec;
            std::filesystem::remove(all[j].path, ec);
        }
        return false;
    }
    // The counter advances only after every file is written.
    WarnNumberNotStored(prompter, output, AdvanceCalculationNumber(output));
    // Every file is reported first, and only then are the ones marked open opened.
    for (const ReportFile& file : all) prompter.ReportWritten(file.path.string());
    for (const ReportFile& file : all)
        if (file.open) prompter.OpenDocument(file.path.string());
    return true;
}

void ShowReportMessages(Prompter& prompter, const std::vector<ReportMessage>& messages) {
    // Warnings get the warning icon; all other messages get none.
    for (const ReportMessage& m : messages) prompter.Message(m.caption, m.text, m.warning ? Icon::kWarning : Icon::kNone);
}

void AppendCalculationInputs(Document& document, const CalculationRequest& request, const ReportWindow& window,
                             std::int32_t number) {
    WriteCalculationInputs(document, request, window, ReportFileName(kReportCalculationPattern, number));
}

void BuildDataAndChartReport(MainForm& f, Prompter& prompter, const CalculationRequest& req, const DeviceInfo& rec) {
    // Nothing is built or written unless the request asks for a report.
    if (!req.report) return;
    const ErrorReadings readings = ReadErrorReadings(req);
    // One data row per flow, each holding the error ErrorAtFlow gives at that flow.
    const std::vector<DataRow> rows = ErrorDataRows(rec, [&](float q) { return ErrorAtFlow(readings, rec, q); });
    const DataSeries series = SheetSeries(rec, rows);
    const Workbook workbook = BuildDataWorkbook(rec, series);

    // With no extra patterns, only the saved calculation's name is checked here beyond what
    // FreeReportNumber checks.
    const auto output = PrepareReportOutput(f, prompter, {});
    if (!output) return;
    const ReportWindow window = ReportWindowOf(f, req, rec);
    std::vector<ReportMessage> messages;
    DocChart chart = DocumentChart(workbook, series);
    // The workbook embedded in the document is amount.xlsx itself: written once, saved as it is.
    const std::string workbook_file = chart.workbook;
    Document document = BuildChartDocument(rec, window, output->number, std::move(chart), messages);
    ShowReportMessages(prompter, messages);
    AppendCalculationInputs(document, req, window, output->number);
    WriteReportFiles(prompter, *output, req,
                     {{output->folder / CalculationReportName(output->number),
                       [&](const auto& path) { return document.SaveFile(path); }},
                      {output->folder / kAmountWorkbookName, [&](const auto& path) {
                           // When the chart carries no workbook text, the workbook is saved fresh;
                           // otherwise the chart's text is written as it is.
                           return workbook_file.empty() ? workbook.SaveFile(path) : WriteFileSafely(path, workbook_file);
                       }}});
}

}  // namespace veltor
