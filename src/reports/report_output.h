// Where a report goes and how its writing is told to whoever asked for it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/request.h"
#include "core/safe_file.h"
#include "medium/message_sink.h"
#include "reports/docx_writer.h"
#include "reports/report_document.h"

namespace veltor {

// Whom a report talks to while it is written: its messages, the folder chooser after the warning
// that the program's folder takes no file, and the files written and to be opened. The window shows
// them; the command line lists them.
class ReportHost : public MessageSink {
public:
    virtual std::optional<std::string> ChooseFolder(std::string_view /*title*/) { return std::nullopt; }
    virtual void Written(const std::filesystem::path& /*path*/) {}
    virtual void Open(const std::filesystem::path& /*path*/) {}
};

// Where the reports of a program go: its folder first; an installed copy's documents and data
// folders; the folder chosen earlier (kept for the next report, with its trailing separator); and
// the version the reports name.
struct ReportPlace {
    std::filesystem::path program_file;
    std::filesystem::path user_reports_folder;
    std::filesystem::path user_data_folder;
    std::string output_folder;
    std::string version_text;
};

// Names of the written report files in the output folder.
inline constexpr const char* kAmountWorkbookName = "amount.xlsx";
inline constexpr const char* kErrorTableWorkbookPattern = "calculation_<N>.xlsx";
// The saved calculation written beside every report, so that anyone can open it and recompute.
inline constexpr const char* kReportCalculationPattern = "calculation_<N>.veltor.json";

// Where a report goes and under which number: the folder (the program's, the user's documents for an
// installed copy, or the one chosen after the warning) and the counter file beside the settings.
struct ReportOutput {
    std::filesystem::path folder;
    std::filesystem::path counter;
    bool counter_writable = false;
    std::int32_t number = 1;
};

// Probes the program's folder with "temp.tp". True and `output_folder` = the folder with its
// trailing separator when it is writable; otherwise the warning, the folder chooser, `output_folder`
// = the folder chosen there with its trailing separator (empty when cancelled), and false.
inline constexpr const char* kOutputFolderClosed =
    "В папку с программой сохранить отчет нельзя.\nВыберите папку для сохранения отчетов.";
inline constexpr const char* kReportFolderTitle = "Папка для отчетов";
bool ChooseReportFolder(std::string& output_folder, ReportHost& host, const std::filesystem::path& program_folder);

// The output folder and the next calculation number no report in it holds: neither the numbered
// calculation report, its saved calculation, nor any of `also_free` ("calculation_<N>.xlsx", <N>
// standing for the number).
// nullopt, after its message, when there is no folder or no number left.
std::optional<ReportOutput> PrepareReportOutput(ReportPlace& place, ReportHost& host,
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
bool WriteReportFiles(ReportHost& host, const ReportOutput& output, const CalculationRequest& request,
                      const std::vector<ReportFile>& files);

// The messages a report document raised, in message boxes.
void ShowReportMessages(ReportHost& host, const std::vector<ReportMessage>& messages);

// The closing section of the document: the inputs and the saved calculation's name for this number.
void AppendCalculationInputs(Document& document, const CalculationRequest& request, const ReportContext& window,
                             std::int32_t number);

// Stores the number after the one the report took; why not, when it could not.
struct StoredNumber {
    FileStatus status;
    bool unreadable = false;
};
StoredNumber AdvanceCalculationNumber(const ReportOutput& output);
// The warning that the report is written but its number is not stored.
void WarnNumberNotStored(ReportHost& host, const ReportOutput& output, const StoredNumber& stored);
// True when written; otherwise the message that names the file and says why.
bool ReportFileSaved(const FileStatus& status, const std::filesystem::path& path, ReportHost& host);

}  // namespace veltor
