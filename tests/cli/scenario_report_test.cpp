// The data-and-chart report of the point calculations as a scenario asks for it: both files in the
// output folder, each opened, the calculation number advanced; an unwritable folder writes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <map>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/scenario.h"
#include "session_helpers.h"
#include "forms/startup.h"
#include "reports/numbering.h"
#include "reports/report_output.h"
#include "../core/separator_guard.h"
#include "../core/temp_folder.h"
#include "../reports/package_reader.h"

namespace veltor::cli {
namespace {

using test::Messages;
using test::Opened;

namespace fs = std::filesystem;

const std::string kVortexError =
    "ComboBox_CalculationType = Расчет погрешности\nComboBox_DeviceType = ВЕЛТОР-ВХ7\n"
    "ComboBox_DeviceModification = Полнопроходной - ППС\nComboBox_Environment = Воздух\nComboBox_Dy = 100\n"
    "Edit_Pabs = 0,5\nEdit_T = 20\nEdit_Setting = 500\n";

// Everything under a folder, by relative name, with the size of each plain file.
std::map<std::string, std::uintmax_t> Contents(const fs::path& dir) {
    std::map<std::string, std::uintmax_t> contents;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        contents[fs::relative(entry.path(), dir).string()] = entry.is_regular_file() ? entry.file_size() : 0;
    return contents;
}

TEST(ChartReportScenario, AnInstalledCopyWritesIntoTheUsersFoldersWithoutAsking) {
    test::SeparatorGuard comma(',');
    const test::TempFolder folder;
    // The program's folder takes no file (it lies below a regular file, for the superuser too).
    std::ofstream(folder.path() / "usr") << "not a folder";
    ScenarioSession session;
    session.form.program_file = folder.path() / "usr" / "bin" / "veltor";
    session.form.user_data_folder = folder.path() / "config" / "veltor";
    session.form.user_reports_folder = folder.path() / "Документы" / "Велтор-ПК";
    std::string error;
    ASSERT_TRUE(session.ExecuteAll(kVortexError + "CheckBox_Report = 1\nclick Button_Calculate\nclick Button_Calculate\n",
                                   error))
        << error;
    for (const auto& e : session.prompter.Transcript()) {
        EXPECT_NE(e.kind, "folder") << "no folder to choose";
        EXPECT_NE(e.text, kOutputFolderClosed) << "no warning about the program's folder";
    }
    const fs::path reports = session.form.user_reports_folder;
    const std::vector<std::string> expected = {(reports / "calculation_1.docx").string(), (reports / "amount.xlsx").string(),
                                               (reports / "calculation_2.docx").string(), (reports / "amount.xlsx").string()};
    EXPECT_EQ(Opened(session), expected);
    EXPECT_EQ(ReadCalculationNumber(session.form.user_data_folder / "veltor_nr_uzv.ini"), 3);
}

TEST(ChartReportScenario, TheCommandWritesIntoTheOutputFolder) {
    test::SeparatorGuard comma(',');
    const test::TempFolder folder;
    const fs::path scenario = folder.path() / "report.txt";
    std::ofstream(scenario) << kVortexError << "CheckBox_Report = 1\nclick Button_Calculate\n";
    const fs::path out_dir = folder.path() / "reports";
    fs::create_directories(out_dir);
    const std::string scenario_arg = scenario.string(), dir_arg = out_dir.string();
    std::ostringstream out, err;
    const std::vector<std::string_view> args{scenario_arg, "--decimal-separator", ",", "--output-dir", dir_arg};
    ASSERT_EQ(RunScenarioCommand(args, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("open: " + (out_dir / "calculation_1.docx").string()), std::string::npos) << out.str();
    EXPECT_TRUE(fs::exists(out_dir / "amount.xlsx"));
    EXPECT_EQ(ReadCalculationNumber(out_dir / "veltor_nr_uzv.ini"), 2);

    // A folder that is not there is refused before anything runs.
    std::ostringstream out2, err2;
    const std::string missing = (folder.path() / "nowhere").string();
    const std::vector<std::string_view> bad{scenario_arg, "--output-dir", missing};
    EXPECT_EQ(RunScenarioCommand(bad, out2, err2), 2);
    EXPECT_NE(err2.str().find("is no folder"), std::string::npos) << err2.str();
}

TEST(ChartReportScenario, TickedReportWritesAndOpensBothFilesAndNumbersThem) {
    test::SeparatorGuard comma(',');
    const test::TempFolder folder;
    ScenarioSession session;
    session.form.program_file = folder.path() / "veltor";
    std::string error;
    ASSERT_TRUE(session.ExecuteAll(kVortexError + "CheckBox_Report = 1\nclick Button_Calculate\nclick Button_Calculate\n",
                                   error))
        << error;
    const std::vector<std::string> expected = {
        (folder.path() / "calculation_1.docx").string(), (folder.path() / "amount.xlsx").string(),
        (folder.path() / "calculation_2.docx").string(), (folder.path() / "amount.xlsx").string()};
    EXPECT_EQ(Opened(session), expected);
    for (const auto& file : expected) EXPECT_GT(fs::file_size(file), 1000u) << file;
    EXPECT_EQ(ReadCalculationNumber(folder.path() / "veltor_nr_uzv.ini"), 3);
    EXPECT_NE(ScenarioText(session).find("open: " + expected[1]), std::string::npos);
}

// The report says how its error is made up: the given flow, the device's error there, as the
// results state it (1,00 % at 500 m³/h above Qпер of ВЕЛТОР-ВХ7 DN 100).
TEST(ChartReportScenario, TheReportCarriesTheBudgetOfItsError) {
    test::SeparatorGuard comma(',');
    const test::TempFolder folder;
    ScenarioSession session;
    session.form.program_file = folder.path() / "veltor";
    std::string error;
    ASSERT_TRUE(session.ExecuteAll(kVortexError + "CheckBox_Report = 1\nclick Button_Calculate\n", error)) << error;
    const auto body = test::ReadBody(test::ReadPackage(folder.path() / "calculation_1.docx").at("word/document.xml"));
    EXPECT_NE(std::find(body.paragraphs.begin(), body.paragraphs.end(), "Составляющие погрешности"), body.paragraphs.end());
    const auto value_of = [&](const std::string& name) {
        const auto it = std::find(body.cells.begin(), body.cells.end(), name);
        return it == body.cells.end() || it + 1 == body.cells.end() ? std::string("(none)") : *(it + 1);
    };
    EXPECT_EQ(value_of("Расход"), "500 м3/ч");
    EXPECT_EQ(value_of("Погрешность прибора при расходе"), "1,00 %");
}

TEST(ChartReportScenario, UnwritableFolderWarnsAndLeavesNoFile) {
    test::SeparatorGuard comma(',');
    // The program's folder lies under a plain file: no one, the superuser included, can create it or
    // write into it, where a read-only folder would still take the superuser's files.
    const test::TempFolder temp;
    std::ofstream(temp.path() / "blocker") << "not a folder";
    const fs::path folder = temp.path() / "blocker" / "sub";
    const std::map<std::string, std::uintmax_t> untouched = {{"blocker", 12}};
    ASSERT_EQ(Contents(temp.path()), untouched);
    ScenarioSession session;
    session.form.program_file = folder / "veltor";
    std::string error;
    ASSERT_TRUE(session.ExecuteAll(kVortexError + "CheckBox_Report = 1\nclick Button_Calculate\n", error)) << error;
    bool warned = false, asked_for_place = false;
    for (const auto& e : session.prompter.Transcript()) {
        warned |= e.kind == "message" && e.caption == "Внимание!" && e.text == kOutputFolderClosed;
        asked_for_place |= e.kind == "folder" && e.caption == "Папка для отчетов";
    }
    EXPECT_TRUE(warned);
    EXPECT_TRUE(asked_for_place);
    EXPECT_TRUE(Opened(session).empty());
    EXPECT_EQ(Contents(temp.path()), untouched);

    // The same unwritable folder chosen: the first file says it was not written, and why, and the
    // report stops there.
    session.prompter.QueueFolder(folder.string());
    ASSERT_TRUE(session.ExecuteAll("click Button_Calculate\n", error)) << error;
    std::vector<std::string> errors;
    for (const auto& e : session.prompter.Transcript())
        if (e.kind == "message" && e.caption == "Ошибка") errors.push_back(e.text);
    const std::vector<std::string> expected_errors = {
        "Не удалось записать файл отчета " + (folder / "calculation_1.docx").string() + ": нет такой папки."};
    EXPECT_EQ(errors, expected_errors);
    EXPECT_TRUE(Opened(session).empty());
    EXPECT_EQ(Contents(temp.path()), untouched);
}

std::string FileText(const fs::path& path) {
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

std::string NumberNotStored(const fs::path& counter, std::string_view why, int number) {
    return "Не удалось сохранить номер расчета в файле " + counter.string() + ": " + std::string(why) +
           "; отчет записан под следующим свободным номером " + std::to_string(number) + ".";
}

// Whatever state the counter is in, each report gets a name no earlier report holds.
TEST(ChartReportScenario, AReportNeverReplacesAnEarlierOne) {
    test::SeparatorGuard comma(',');
    struct Case {
        const char* name;
        std::function<void(const fs::path& counter)> spoil;
        std::vector<std::string> warnings;   // with the counter's path in place of %
    };
    const Case cases[] = {
        // Read as 1, which calculation_1.docx holds; the counter itself can be written, and is repaired.
        {"DamagedValue", [](const fs::path& c) { std::ofstream(c) << "[namber]\nn=abc\n"; }, {}},
        {"FolderInItsPlace", [](const fs::path& c) { fs::create_directory(c); },
         {"файл не читается, это имя занято папкой или устройством|2",
          "файл не читается, это имя занято папкой или устройством|3"}},
        // Read-only by its mode, so that root is refused too: the number stays 1.
        {"ReadOnly",
         [](const fs::path& c) {
             std::ofstream(c) << "[namber]\nn=1\n";
             fs::permissions(c, fs::perms::owner_read);
         },
         {"файл только для чтения|2", "файл только для чтения|3"}},
    };
    for (const Case& c : cases) {
        const test::TempFolder folder;
        const fs::path counter = folder.path() / "veltor_nr_uzv.ini";
        c.spoil(counter);
        std::ofstream(folder.path() / "calculation_1.docx") << "the earlier report";
        ScenarioSession session;
        session.form.program_file = folder.path() / "veltor";
        std::string error;
        ASSERT_TRUE(session.ExecuteAll(kVortexError + "CheckBox_Report = 1\nclick Button_Calculate\nclick Button_Calculate\n",
                                       error))
            << error;
        EXPECT_EQ(FileText(folder.path() / "calculation_1.docx"), "the earlier report") << c.name;
        const std::vector<std::string> opened = {
            (folder.path() / "calculation_2.docx").string(), (folder.path() / "amount.xlsx").string(),
            (folder.path() / "calculation_3.docx").string(), (folder.path() / "amount.xlsx").string()};
        EXPECT_EQ(Opened(session), opened) << c.name;
        std::vector<std::string> warnings;
        for (const std::string& w : c.warnings) {
            const auto bar = w.find('|');
            warnings.push_back(NumberNotStored(counter, w.substr(0, bar), std::stoi(w.substr(bar + 1))));
        }
        std::vector<std::string> said;
        for (const std::string& m : Messages(session, "Внимание!"))
            if (m.find("номер расчета") != std::string::npos) said.push_back(m);
        EXPECT_EQ(said, warnings) << c.name;
        EXPECT_TRUE(Messages(session, "Ошибка").empty()) << c.name;
    }
}

// The program's folder takes no file (it lies under a plain file, which stops root as well); the
// reports go into the folder the user chose, each under its own number, and the user is told that
// the number could not be kept.
TEST(ChartReportScenario, ChosenFolderGetsNumberedReportsWhenTheCounterCannotBeKept) {
    test::SeparatorGuard comma(',');
    const test::TempFolder temp;
    std::ofstream(temp.path() / "blocker") << "not a folder";
    const fs::path program_folder = temp.path() / "blocker" / "sub";
    const fs::path chosen = temp.path() / "out";
    fs::create_directory(chosen);
    ScenarioSession session;
    session.form.program_file = program_folder / "veltor";
    std::string error;
    ASSERT_TRUE(session.ExecuteAll(kVortexError + "CheckBox_Report = 1\nfolder = " + chosen.string() +
                                       "\nclick Button_Calculate\n" + "folder = " + chosen.string() +
                                       "\nclick Button_Calculate\n",
                                   error))
        << error;
    const std::vector<std::string> opened = {(chosen / "calculation_1.docx").string(), (chosen / "amount.xlsx").string(),
                                             (chosen / "calculation_2.docx").string(), (chosen / "amount.xlsx").string()};
    EXPECT_EQ(Opened(session), opened);
    EXPECT_GT(fs::file_size(chosen / "calculation_1.docx"), 1000u);
    const fs::path counter = program_folder / "veltor_nr_uzv.ini";
    std::vector<std::string> said;
    for (const std::string& m : Messages(session, "Внимание!"))
        if (m.find("номер расчета") != std::string::npos) said.push_back(m);
    EXPECT_EQ(said, (std::vector<std::string>{NumberNotStored(counter, "нет доступа", 1),
                                              NumberNotStored(counter, "нет доступа", 2)}));
}

// Runs the test in a folder of its own and goes back afterwards.
class CurrentFolder {
public:
    explicit CurrentFolder(const fs::path& folder) : previous_(fs::current_path()) { fs::current_path(folder); }
    ~CurrentFolder() { fs::current_path(previous_); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    fs::path previous_;
};

TEST(ChartReportScenario, NamesWithoutAFolderLieInTheCurrentFolder) {
    test::SeparatorGuard comma(',');
    const test::TempFolder temp;
    const fs::path here = fs::canonical(temp.path());
    const CurrentFolder in_temp(here);
    {
        // A relative folder from the chooser after the warning about the program's folder.
        std::ofstream(here / "blocker") << "not a folder";
        ScenarioSession session;
        session.form.program_file = here / "blocker" / "veltor";
        std::string error;
        ASSERT_TRUE(session.ExecuteAll(kVortexError + "CheckBox_Report = 1\nfolder = .\nclick Button_Calculate\n",
                                       error))
            << error;
        EXPECT_EQ(Opened(session), (std::vector<std::string>{(here / "calculation_1.docx").string(),
                                                             (here / "amount.xlsx").string()}));
    }
    {
        // A program started by a bare name: its folder is the current one, never the root.
        ScenarioSession session;
        session.form.program_file = "veltor";
        std::string error;
        ASSERT_TRUE(session.ExecuteAll(kVortexError + "CheckBox_Report = 1\nclick Button_Calculate\n", error)) << error;
        EXPECT_EQ(Opened(session), (std::vector<std::string>{(here / "calculation_2.docx").string(),
                                                             (here / "amount.xlsx").string()}));
        EXPECT_EQ(ReadCalculationNumber(here / "veltor_nr_uzv.ini"), 3);
    }
}

// A file of the report that cannot be written is named with the reason, and takes the report's
// other files with it: a report is there whole or not at all, and its number stays free.
TEST(ChartReportScenario, AFileThatCannotBeWrittenIsNamedWithTheReasonAndNothingIsLeft) {
    test::SeparatorGuard comma(',');
    const test::TempFolder folder;
    fs::create_directory(folder.path() / "amount.xlsx");   // a folder holds the workbook's name
    ScenarioSession session;
    session.form.program_file = folder.path() / "veltor";
    std::string error;
    ASSERT_TRUE(session.ExecuteAll(kVortexError + "CheckBox_Report = 1\nclick Button_Calculate\n", error)) << error;
    EXPECT_EQ(Messages(session, "Ошибка"),
              (std::vector<std::string>{"Не удалось записать файл отчета " + (folder.path() / "amount.xlsx").string() +
                                        ": это имя занято папкой или устройством."}));
    // The document written before the workbook is gone again; nothing is opened.
    EXPECT_EQ(Contents(folder.path()), (std::map<std::string, std::uintmax_t>{{"amount.xlsx", 0}}));
    EXPECT_TRUE(Opened(session).empty());
    EXPECT_TRUE(session.prompter.Written().empty());
    EXPECT_EQ(ReadCalculationNumber(folder.path() / "veltor_nr_uzv.ini"), 1);
}

}  // namespace
}  // namespace veltor::cli
