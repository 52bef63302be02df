#include "reports/report_output.h"

#include <climits>
#include <system_error>

#include "calc/saved_calculation.h"
#include "core/captions.h"
#include "core/folders.h"
#include "reports/numbering.h"

namespace veltor {

bool ReportFileSaved(const FileStatus& status, const std::filesystem::path& path, ReportHost& host) {
    if (status.ok()) return true;
    host.Message(kCaptionError,
                     "Не удалось записать файл отчета " + path.string() + ": " + std::string(FileErrorText(status.error)) + ".",
                     MessageIcon::kError);
    return false;
}

bool ChooseReportFolder(std::string& output_folder, ReportHost& host, const std::filesystem::path& program_folder) {
    // Names without a folder lie in the current folder, never at the root of the file system.
    const auto absolute = [](const std::filesystem::path& p) {
        std::error_code ec;
        auto out = std::filesystem::absolute(p.empty() ? std::filesystem::path(".") : p, ec);
        return ec ? p : out.lexically_normal();
    };
    const std::filesystem::path folder_path = absolute(program_folder);
    if (FolderIsWritable(folder_path)) {
        std::string folder = folder_path.string();
        if (folder.empty() || folder.back() != '/') folder += '/';
        output_folder = folder;
        return true;
    }
    host.Message(kCaptionWarning, kOutputFolderClosed, MessageIcon::kWarning);
    const auto chosen = host.ChooseFolder(kReportFolderTitle);
    std::string folder = chosen && !chosen->empty() ? absolute(*chosen).string() : "";
    if (!folder.empty() && folder.back() != '/') folder += '/';
    output_folder = folder;
    return false;
}

std::optional<ReportOutput> PrepareReportOutput(ReportPlace& place, ReportHost& host,
                                                const std::vector<std::string>& also_free) {
    const std::filesystem::path program_folder =
        place.program_file.empty() ? std::filesystem::current_path() : place.program_file.parent_path();
    // One probe for the files and the numbering: the program's folder; for an installed copy the
    // user's documents; or the place the user chose in the save dialog after the warning. Our own
    // file names only go into it.
    const std::filesystem::path program = place.program_file.empty() ? program_folder / "veltor" : place.program_file;
    ReportOutput out;
    out.counter = SettingsFileFor(program, kNumberingSuffix);
    if (!place.user_reports_folder.empty() && !FolderIsWritable(program_folder) &&
        EnsureWritableFolder(place.user_reports_folder)) {
        out.folder = place.user_reports_folder;
        if (!place.user_data_folder.empty()) {
            out.counter = SettingsFileFor(place.user_data_folder / program.filename(), kNumberingSuffix);
            out.counter_writable = EnsureWritableFolder(place.user_data_folder);
        }
    } else {
        out.counter_writable = ChooseReportFolder(place.output_folder, host, program_folder);
        out.folder = place.output_folder;
    }
    if (out.folder.empty()) return std::nullopt;

    // The counter only proposes the number: a report already in the folder under that name (the
    // counter damaged, unreadable or kept unchanged in a read-only folder) is never replaced, nor is
    // any other file of the same number.
    std::optional<std::int32_t> number = FreeReportNumber(out.folder, ReadCalculationNumber(out.counter));
    auto taken = [&](std::int32_t n) {
        std::error_code ec;
        for (const std::string& pattern : also_free)
            if (std::filesystem::exists(out.folder / ReportFileName(pattern, n), ec) || ec) return true;
        // Every report writes its saved calculation under its number.
        return std::filesystem::exists(out.folder / ReportFileName(kReportCalculationPattern, n), ec) || bool(ec);
    };
    while (number && taken(*number))
        number = *number < INT32_MAX ? FreeReportNumber(out.folder, *number + 1) : std::nullopt;
    if (!number) {
        host.Message(kCaptionError, "Не удалось записать файл отчета: в папке " + out.folder.string() +
                                            " не осталось свободного номера расчета.",
                         MessageIcon::kError);
        return std::nullopt;
    }
    out.number = *number;
    return out;
}

std::string ReportFileName(std::string_view pattern, std::int32_t number) {
    std::string name(pattern);
    if (const auto at = name.find("<N>"); at != std::string::npos) name.replace(at, 3, std::to_string(number));
    return name;
}

StoredNumber AdvanceCalculationNumber(const ReportOutput& output) {
    StoredNumber stored;
    const bool writable = output.counter_writable;
    if (output.number < INT32_MAX)
        stored.status = StoreCalculationNumber(output.counter, output.number + 1, [&] { return writable; },
                                               &stored.unreadable);
    return stored;
}

void WarnNumberNotStored(ReportHost& host, const ReportOutput& output, const StoredNumber& stored) {
    if (stored.status.ok()) return;
    host.Message(kCaptionWarning,
                     "Не удалось сохранить номер расчета в файле " + output.counter.string() + ": " +
                         (stored.unreadable ? "файл не читается, " : "") +
                         std::string(FileErrorText(stored.status.error, stored.unreadable)) +
                         "; отчет записан под следующим свободным номером " + std::to_string(output.number) + ".",
                     MessageIcon::kWarning);
}

bool WriteReportFiles(ReportHost& host, const ReportOutput& output, const CalculationRequest& request,
                      const std::vector<ReportFile>& files) {
    std::vector<ReportFile> all = files;
    all.push_back({output.folder / ReportFileName(kReportCalculationPattern, output.number),
                   [&](const std::filesystem::path& path) { return SaveCalculationFile(path, request); }, false});
    // Each file goes through a temporary file and a rename, so a failure leaves no part of it; the
    // files before it go too, so that a report is there whole or not at all.
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (ReportFileSaved(all[i].save(all[i].path), all[i].path, host)) continue;
        for (std::size_t j = 0; j < i; ++j) {
            std::error_code ec;
            std::filesystem::remove(all[j].path, ec);
        }
        return false;
    }
    WarnNumberNotStored(host, output, AdvanceCalculationNumber(output));
    for (const ReportFile& file : all) host.Written(file.path);
    for (const ReportFile& file : all)
        if (file.open) host.Open(file.path);
    return true;
}

void ShowReportMessages(ReportHost& host, const std::vector<ReportMessage>& messages) {
    for (const ReportMessage& m : messages) host.Message(m.caption, m.text, m.warning ? MessageIcon::kWarning : MessageIcon::kNone);
}

void AppendCalculationInputs(Document& document, const CalculationRequest& request, const ReportContext& window,
                             std::int32_t number) {
    WriteCalculationInputs(document, request, window, ReportFileName(kReportCalculationPattern, number));
}

}  // namespace veltor
