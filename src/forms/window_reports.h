// The reports as the window writes them, into the folder it chooses.
#pragma once

#include "calc/request.h"
#include "calc/result.h"
#include "forms/main_form.h"
#include "forms/prompter.h"
#include "reports/report_output.h"

namespace veltor {

// The reports as the window writes them: into the program's folder, an installed copy's documents
// or the folder the user chooses (remembered for the next report), with the report's messages in
// message boxes. A complete report is said with the list of its files; its documents open in the
// desktop's reader unless the user turned that off.
void BuildWindowReport(MainForm& form, Prompter& prompter, const CalculationRequest& request,
                       const CalculationResult& result);

// The window's report host over its prompter.
class PrompterReportHost final : public ReportHost {
public:
    explicit PrompterReportHost(Prompter& prompter) : prompter_(prompter) {}
    void Message(std::string_view caption, std::string_view text, MessageIcon icon) override;
    std::optional<std::string> ChooseFolder(std::string_view title) override { return prompter_.ChooseFolder(title); }
    void Written(const std::filesystem::path& path) override {
        prompter_.ReportWritten(path.string());
        written_.push_back(path.string());
    }
    void Open(const std::filesystem::path& path) override { documents_.push_back(path.string()); }

    const std::vector<std::string>& WrittenFiles() const { return written_; }
    const std::vector<std::string>& Documents() const { return documents_; }

private:
    Prompter& prompter_;
    std::vector<std::string> written_;
    std::vector<std::string> documents_;
};

}  // namespace veltor
