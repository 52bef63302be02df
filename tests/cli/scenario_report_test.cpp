// The data-and-chart report of the point calculations as a scenario asks for it: both files in the
// output folder, each opened, the calculation number advanced; an unwritable folder writes nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "cli/scenario.h"
#include "reports/numbering.h"
#include "../core/separator_guard.h"
#include "../core/temp_folder.h"

namespace veltor::cli {
namespace {

namespace fs = std::filesystem;

const std::string kVortexError =
    "ComboBox_CalculationType = Расчет погрешности\nComboBox_DeviceType = ВЕЛТОР-ВХ7\n"
    "ComboBox_DeviceModification = Полнопроходной - ППС\nComboBox_Environment = Воздух\nComboBox_Dy = 100\n"
    "Edit_Pabs = 0,5\nEdit_T = 20\nEdit_Setting = 500\n";

std::vector<std::string> Opened(const ScenarioSession& session) {
    std::vector<std::string> opened;
    for (const auto& e : session.prompter.Transcript())
        if (e.kind == "open") opened.push_back(e.text);
    return opened;
}

// Everything under a folder, by relative name, with the size of each plain file.
std::map<std::string, std::uintmax_t> Contents(const fs::path& dir) {
    std::map<std::string, std::uintmax_t> contents;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        contents[fs::relative(entry.path(), dir).string()] = entry.is_regular_file() ? entry.file_size() : 0;
    return contents;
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
        (folder.path() / "amount.xlsx").string(), (folder.path() / "calculation_1.docx").string(),
        (folder.path() / "amount.xlsx").string(), (folder.path() / "calculation_2.docx").string()};
    EXPECT_EQ(Opened(session), expected);
    for (const auto& file : expected) EXPECT_GT(fs::file_size(file), 1000u) << file;
    EXPECT_EQ(ReadCalculationNumber(folder.path() / "veltor_nr_uzv.ini"), 3);
    EXPECT_NE(ScenarioText(session).find("open: " + expected[1]), std::string::npos);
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
        warned |= e.kind == "message" && e.caption == "Внимание!" && e.text.find("Log-файл") != std::string::npos;
        asked_for_place |= e.kind == "savefile";
    }
    EXPECT_TRUE(warned);
    EXPECT_TRUE(asked_for_place);
    EXPECT_TRUE(Opened(session).empty());
    EXPECT_EQ(Contents(temp.path()), untouched);

    // A place chosen in the same unwritable folder: each file says it was not written.
    session.prompter.QueueSaveFile((folder / "report").string());
    ASSERT_TRUE(session.ExecuteAll("click Button_Calculate\n", error)) << error;
    int errors = 0;
    for (const auto& e : session.prompter.Transcript())
        errors += e.kind == "message" && e.caption == "Ошибка" && e.text.find("Не удалось сохранить") == 0 ? 1 : 0;
    EXPECT_EQ(errors, 2);
    EXPECT_TRUE(Opened(session).empty());
    EXPECT_EQ(Contents(temp.path()), untouched);
}

}  // namespace
}  // namespace veltor::cli
