#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/request.h"
#include "core/device_info.h"
#include "core/safe_file.h"
#include "forms/main_form.h"
#include "forms/prompter.h"
#include "reports/docx_writer.h"
#include "reports/report_document.h"

namespace veltor {

// Names of the written report files in the output folder.
inline constexpr const char* kAmountWorkbookName = "amount.xlsx";

// Where a report goes and under which number: the folder (the program's, the user's documents for an
// installed copy, or the one chosen after the warning) and the counter file beside the settings.
struct ReportOutput {
    std::filesystem::path folder;
    std::filesystem::path counter;
    bool counter_writable = false;
    std::int32_t number = 1;
};

// The saved calculation written beside every report, so that anyone can open it and recompute.
inline constexpr const char* kReportCalculationPattern = "calculation_<N>.veltor.json";

// The output folder and the next calculation number no report in it holds: neither the numbered
// calculation report, its saved calculation, nor any of `also_free` ("calculation_<N>.xlsx", <N>
// standing for the number).
// nullopt, after its message, when there is no folder or no number left.
std::optional<ReportOutput> PrepareReportOutput(MainForm& form, Prompter& prompter,
                                                const std::vector<std::string>& also_free);
// The name of `pattern` for a number: "<N>" replaced by it.
std::string ReportFileName(std::string_view pattern, std::int32_t number);

// One file of a report: where it goes, how it is written, whether it is opened for the user.
struct ReportFile {
    std::filesystem::path path;
    std::function<FileStatus(const std::filesystem::path&)> save;
    bool open = true;
};

// Writes the report's files in order and the saved calculation of `request` after them. A file that
// cannot be written is said in a message ("Ошибка"), takes the files of the report written before it
// with it and leaves the number as it was. When all are written the number advances (a number that
// cannot be stored is warned of) and the files are opened. True when written.
bool WriteReportFiles(Prompter& prompter, const ReportOutput& output, const CalculationRequest& request,
                      const std::vector<ReportFile>& files);

// The messages a report document raised, in message boxes.
void ShowReportMessages(Prompter& prompter, const std::vector<ReportMessage>& messages);

// The closing section of the document: the inputs and the saved calculation's name for this number.
void AppendCalculationInputs(Document& document, const CalculationRequest& request, const ReportWindow& window,
                             std::int32_t number);

// Stores the number after the one the report took; why not, when it could not.
struct StoredNumber {
    FileStatus status;
    bool unreadable = false;
};
StoredNumber AdvanceCalculationNumber(const ReportOutput& output);
// The warning that the report is written but its number is not stored.
void WarnNumberNotStored(Prompter& prompter, const ReportOutput& output, const StoredNumber& stored);
// True when written; otherwise the message that names the file and says why.
bool ReportFileSaved(const FileStatus& status, const std::filesystem::path& path, Prompter& prompter);

// What the report documents read from the window besides the record.
ReportWindow ReportWindowOf(const MainForm& form, const CalculationRequest& request, const DeviceInfo& rec);

inline constexpr const char* kNoT20StandardReport =
    "Отчет с графиком погрешности для ВЕЛТОР-Т20 при стандартных условиях не формируется.";

// The data-and-chart report of an error-at-flow or flow-at-error calculation when "Сформировать
// отчет" is ticked: the workbook of flows and uncertainties with its chart and the document with the
// device, the flow ranges and the chart picture, written into the output folder and opened. A folder
// that takes no file, or a file that cannot be written, is said in a message and leaves no file
// behind. The calculation number advances only when the program's folder is writable.
void BuildDataAndChartReport(MainForm& form, Prompter& prompter, const CalculationRequest& request,
                             const DeviceInfo& rec);

}  // namespace veltor
