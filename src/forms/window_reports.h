#pragma once

#include "calc/request.h"
#include "calc/result.h"
#include "forms/main_form.h"
#include "forms/prompter.h"
#include "reports/report_output.h"

namespace veltor {

// The reports as the window writes them: into the program's folder, an installed copy's documents
// or the folder the user chooses (remembered for the next report), with the report's messages in
// message boxes and the written files opened.
void BuildWindowReport(MainForm& form, Prompter& prompter, const CalculationRequest& request,
                       const CalculationResult& result);

// The window's report host over its prompter.
class PrompterReportHost final : public ReportHost {
public:
    explicit PrompterReportHost(Prompter& prompter) : prompter_(prompter) {}
    void Message(std::string_view caption, std::string_view text, MessageIcon icon) override;
    std::optional<std::string> ChooseFolder(std::string_view title) override { return prompter_.ChooseFolder(title); }
    void Written(const std::filesystem::path& path) override { prompter_.ReportWritten(path.string()); }
    void Open(const std::filesystem::path& path) override { prompter_.OpenDocument(path.string()); }

private:
    Prompter& prompter_;
};

}  // namespace veltor
