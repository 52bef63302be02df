// The window's port to message boxes, questions and file dialogs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/candidate_figures.h"

namespace veltor {

struct GasDensityForm;
struct CompositionForm;

enum class Icon { kNone, kInformation, kWarning, kError, kQuestion };

// A file name typed in a save dialog without an extension takes the one its filter names: the first
// pattern of `filter` ("Расчет (*.veltor.json)", "Книга Excel (*.xlsx);;Таблица CSV (*.csv)") gives
// ".veltor.json" or ".xlsx". A name with an extension, or a filter without one, stays as it is.
inline std::string WithFilterExtension(std::string path, std::string_view filter) {
    const std::size_t star = filter.find("*.");
    if (star == std::string_view::npos) return path;
    const std::size_t end = filter.find_first_of(" ;)", star);
    const std::string_view extension = filter.substr(star + 1, end == std::string_view::npos ? end : end - star - 1);
    const std::size_t name = path.find_last_of('/') + 1;
    if (path.find('.', name) == std::string::npos && name < path.size()) path += extension;
    return path;
}

// Every open dialog also lists every file, whatever the filter of its kind.
inline constexpr std::string_view kAllFilesFilter = ";;Все файлы (*)";
enum class Buttons { kOk, kOkCancel, kYesNo };
enum class Answer { kOk, kCancel, kYes, kNo };

// Everything the windows say to the user or ask of them goes through this port: message boxes,
// questions, the save dialog and the two gas dialogs. The desktop program answers with real dialogs, tests and the
// scenario runner with a script.
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual void Message(std::string_view caption, std::string_view text, Icon icon) = 0;
    // A longer text to read (a budget with the points of a range): a message unless the prompter
    // has a window that scrolls.
    virtual void ShowText(std::string_view caption, std::string_view text) { Message(caption, text, Icon::kInformation); }
    virtual Answer Ask(std::string_view caption, std::string_view text, Buttons buttons) = 0;
    // The save dialog; nullopt when cancelled.
    virtual std::optional<std::string> ChooseSaveFile(std::string_view title, std::string_view filter) = 0;
    // The folder chooser; nullopt when cancelled.
    virtual std::optional<std::string> ChooseFolder(std::string_view /*title*/) { return std::nullopt; }
    // The open dialog; nullopt when cancelled.
    virtual std::optional<std::string> ChooseOpenFile(std::string_view /*title*/, std::string_view /*filter*/) {
        return std::nullopt;
    }
    // The modal gas dialogs; true when the user closes them with "Применить значения".
    virtual bool ShowGasDensityDialog(GasDensityForm& dialog) = 0;
    virtual bool ShowCompositionDialog(CompositionForm& dialog) = 0;
    // Opens a written report file with the desktop's application for it. A prompter without a
    // desktop leaves the file where it is.
    virtual void OpenDocument(const std::string& /*path*/) {}
    // The fitting devices of a selection side by side, for the user to sort, compare and chart; the
    // one the user chose to open as a calculation of its own (its index), nullopt when closed.
    virtual std::optional<std::size_t> ShowComparison(const std::vector<CandidateFigures>& /*candidates*/,
                                                      const ComparedFlows& /*required*/) {
        return std::nullopt;
    }
    // A report file has been written (every file of a report, opened or not).
    virtual void ReportWritten(const std::string& /*path*/) {}
    // A report is complete: every file written, and the documents among them a reader opens. The
    // desktop says where they are and offers to open the folder or the report.
    virtual void ReportFinished(const std::vector<std::string>& /*written*/,
                                const std::vector<std::string>& /*documents*/) {}
};

}  // namespace veltor
