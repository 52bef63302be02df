// The data-and-chart report of the point calculations as a scenario asks for it: both files in the
// output folder, each opened, the calculation number advanced; an unwritable folder writes nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/scenario.h"
#include "reports/numbering.h"
#include "../core/separator_guard.h"

namespace veltor::cli {
namespace {

namespace fs = std::filesystem;

const std::string kVortexError =
    "ComboBox_CalculationType = Расчет погрешности\nComboBox_DeviceType = ВЕЛТОР-ВХ7\n"
    "ComboBox_DeviceModification = Полнопроходной - ППС\nComboBox_Environment = Воздух\nComboBox_Dy = 100\n"
    "Edit_Pabs = 0,5\nEdit_T = 20\nEdit_Setting = 500\n";

struct ReportFolder {
    fs::path dir;
    explicit ReportFolder(const char* name) : dir(fs::temp_directory_path() / name) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~ReportFolder() {
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
};

std::vector<std::string> Opened(const ScenarioSession& session) {
    std::vector<std::string> opened;
    for (const auto& e : session.prompter.Transcript())
        if (e.kind == "open") opened.push_back(e.text);
    return opened;
}

TEST(ChartReportScenario, TickedReportWritesAndOpensBothFilesAndNumbersThem) {
    test::SeparatorGuard comma(',');
    ReportFolder folder("veltor_report_scenario");
    ScenarioSession session;
    session.form.program_file = folder.dir / "veltor";
    std::string error;
    ASSERT_TRUE(session.ExecuteAll(kVortexError + "CheckBox_Report = 1\nclick Button_Calculate\nclick Button_Calculate\n",
                                   error))
        << error;
    const std::vector<std::string> expected = {
        (folder.dir / "amount.xlsx").string(), (folder.dir / "calculation_1.docx").string(),
        (folder.dir / "amount.xlsx").string(), (folder.dir / "calculation_2.docx").string()};
    EXPECT_EQ(Opened(session), expected);
    for (const auto& file : expected) EXPECT_GT(fs::file_size(file), 1000u) << file;
    EXPECT_EQ(ReadCalculationNumber(folder.dir / "veltor_nr_uzv.ini"), 3);
    EXPECT_NE(ScenarioText(session).find("open: " + expected[1]), std::string::npos);
}

TEST(ChartReportScenario, UnwritableFolderWarnsAndLeavesNoFile) {
    if (geteuid() == 0) GTEST_SKIP() << "the superuser writes into any folder";
    test::SeparatorGuard comma(',');
    ReportFolder folder("veltor_report_readonly");
    fs::permissions(folder.dir, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    ScenarioSession session;
    session.form.program_file = folder.dir / "veltor";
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
    EXPECT_TRUE(fs::is_empty(folder.dir));

    // A place chosen in the same read-only folder: each file says it was not written.
    session.prompter.QueueSaveFile((folder.dir / "report").string());
    ASSERT_TRUE(session.ExecuteAll("click Button_Calculate\n", error)) << error;
    int errors = 0;
    for (const auto& e : session.prompter.Transcript())
        errors += e.kind == "message" && e.caption == "Ошибка" && e.text.find("Не удалось сохранить") == 0 ? 1 : 0;
    EXPECT_EQ(errors, 2);
    EXPECT_TRUE(Opened(session).empty());
    EXPECT_TRUE(fs::is_empty(folder.dir));
}

}  // namespace
}  // namespace veltor::cli
