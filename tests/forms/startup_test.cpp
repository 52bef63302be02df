/*
 * Checks the state the main window starts in and how start-up settles its caption, screen
 * position, report folder and settings file. The window case reads a form built by FormTest
 * together with the prompter's transcript. CentreOnScreen, ChooseOutputFolder and
 * AdoptOlderSettings are called directly with screen sizes and with temporary folders and files
 * made for each test, and their effects are read back from the form and the file system.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../core/temp_folder.h"
#include "form_fixture.h"

namespace veltor::test {
namespace {

namespace fs = std::filesystem;

TEST_F(FormTest, StartsInDeviceSelectionWithItsCaption) {
    EXPECT_EQ(form.Caption, "Велтор-ПК. Расчет погрешности. V1.0.0.0 от 01.02.26");
    EXPECT_EQ(form.VersionText, "1.0.0.0");
    EXPECT_EQ(form.CalcType, SelectDevice);
    EXPECT_EQ(form.ComboBox_CalculationType.text, "Подобрать прибор");
    EXPECT_EQ(form.FlowUnit, "м3/ч");
    // The form's 1029×625 client area is centred with integer halving: (1920 − 1029) / 2 = 445 and
    // (1080 − 625) / 2 = 227, matching the first case of WindowIsCentredOrPutInTheCorner.
    EXPECT_EQ(form.Left, (1920 - 1029) / 2);
    EXPECT_EQ(form.Top, (1080 - 625) / 2);
    EXPECT_EQ(form.ResultChoice.lines, std::vector<std::string>{"Результаты:"});
    EXPECT_EQ(form.RichEdit_Results.lines, std::vector<std::string>{"Результаты расчета:"});
    EXPECT_EQ(form.Label_SettingOptions.text, "Погрешность изм. при СУ");
    EXPECT_EQ(form.Label_VlPar.text, "* - влажный пар.");
    EXPECT_FALSE(form.Label_VlPar.visible);
    EXPECT_TRUE(form.RadioButton_SU.checked);
    EXPECT_TRUE(form.RadioButton_SU.visible);
    EXPECT_FALSE(form.RadioButton_RU.visible);
    EXPECT_FALSE(form.CB_GAZStract.visible);
    EXPECT_FALSE(form.Edit_SigSost.visible);
    EXPECT_EQ(form.Edit_SigSost.text, "0,5");
    int developer_controls = 0;
    form.ForEachControl([&](std::string_view name, const auto& control) {
        // A developer control is named "Edit" followed by a digit, or "Button1", or starts with
        // "CB_Table"; the size test keeps name[4] inside the string.
        const bool developer = (name.size() > 4 && name.starts_with("Edit") && std::isdigit(static_cast<unsigned char>(name[4]))) ||
                               name == "Button1" || name.starts_with("CB_Table");
        if (developer) {
            ++developer_controls;
            EXPECT_FALSE(control.visible) << name;
        }
    });
    // The count must match exactly, so a hidden control that is added or renamed, and so escapes
    // the predicate, fails the test.
    EXPECT_EQ(developer_controls, 21 + 1 + 4);
    for (const ComboBox* box : {&form.ComboBox_Dy, &form.ComboBox_Environment})
        EXPECT_EQ(box->item_index, -1);
    EXPECT_TRUE(prompter.Transcript().empty());
}

TEST(Startup, VersionTextAndCaption) {
    const struct {
        const char* file_version;
        const char* caption;
    } cases[] = {
        {"1.0.0.0", "Велтор-ПК. Расчет погрешности. V1.0.0.0 от 31.12.25"},
        {"12.345.6.789", "Велтор-ПК. Расчет погрешности. V12.345.6.7 от 31.12.25"},   // 10 characters kept
        {"", "Велтор-ПК. Расчет погрешности. V от 31.12.25"},
    };
    for (const auto& c : cases) {
        MainForm form;
        ScriptedPrompter prompter;
        FormCreate(form, prompter, {c.file_version, "31.12.25"}, 1920, 1080);
        EXPECT_EQ(form.Caption, c.caption);
    }
}

// Only the shape is checked: three points give four numbers, and the date has eight characters
// with points at positions 2 and 5.
TEST(Startup, BuildVersionHasFourNumbersAndADate) {
    const BuildVersion v = ThisBuildVersion();
    int points = 0;
    for (char ch : v.file_version) points += ch == '.';
    EXPECT_EQ(points, 3) << v.file_version;
    ASSERT_EQ(v.release_date.size(), 8u);
    EXPECT_EQ(v.release_date[2], '.');
    EXPECT_EQ(v.release_date[5], '.');
}

// A screen smaller than the window puts that side at 0. For 1024×768, x is clamped because 1024 <
// 1029, and y is (768 − 625) / 2 = 71. For 1280×600, x is (1280 − 1029) / 2 = 125 and y is
// clamped.
TEST(Startup, WindowIsCentredOrPutInTheCorner) {
    const struct {
        int sw, sh;
        Position at;
    } cases[] = {{1920, 1080, {445, 227}}, {1029, 625, {0, 0}}, {800, 600, {0, 0}}, {1024, 768, {0, 71}},
                 {1280, 600, {125, 0}}};
    for (const auto& c : cases)
        EXPECT_EQ(CentreOnScreen(c.sw, c.sh, MainForm::kClientWidth, MainForm::kClientHeight), c.at)
            << c.sw << "x" << c.sh;
}

class OutputFolderTest : public FormTest {
protected:
    TempFolder temp;
    // Initialised from temp, which is declared first; members are initialised in declaration
    // order, so this order must stay.
    fs::path folder = temp.path();
};

// The writability probe is removed again, the folder stays empty, and the stored folder ends in
// "/".
TEST_F(OutputFolderTest, WritableFolderLeavesNoProbeBehind) {
    EXPECT_TRUE(ChooseOutputFolder(form, prompter, folder));
    EXPECT_EQ(form.OutputFolder, folder.string() + "/");
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_TRUE(prompter.Transcript().empty());
}

// A file of the user's that has the probe's name keeps its content, and no second file is left
// beside it.
TEST_F(OutputFolderTest, UsersOwnProbeNamedFileIsKept) {
    std::ofstream(folder / "temp.tp") << "заметки";
    EXPECT_TRUE(ChooseOutputFolder(form, prompter, folder));
    std::ifstream in(folder / "temp.tp");
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), "заметки");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// The function returns false because the folder it was given was not used; the queued dialog
// answer becomes the output folder with a "/" added.
TEST_F(OutputFolderTest, UnwritableFolderWarnsAndAsksForAFolder) {
    // A folder that cannot take a file whoever runs the program: it does not exist.
    const fs::path missing = folder / "missing";
    const PromptRecord warning{PromptRecord::Kind::kMessage, "Внимание!",
                               "В папку с программой сохранить отчет нельзя.\nВыберите папку для сохранения отчетов.",
                               Icon::kWarning};
    prompter.QueueFolder("/home/user/reports");
    EXPECT_FALSE(ChooseOutputFolder(form, prompter, missing));
    EXPECT_EQ(form.OutputFolder, "/home/user/reports/");
    ASSERT_EQ(prompter.Transcript().size(), 2u);
    EXPECT_EQ(prompter.Transcript()[0], warning);
    EXPECT_EQ(prompter.Transcript()[1], (PromptRecord{PromptRecord::Kind::kFolder, "Папка для отчетов", "", Icon::kNone}));

    // With no folder queued, the folder dialog counts as cancelled and leaves OutputFolder empty,
    // after the same warning.
    prompter.ClearTranscript();   // cancelled dialog: no folder at all
    EXPECT_FALSE(ChooseOutputFolder(form, prompter, missing));
    EXPECT_EQ(form.OutputFolder, "");
    EXPECT_EQ(prompter.Transcript()[0], warning);

    // A relative folder lies in the current folder, never at the root.
    prompter.QueueFolder("reports");
    // A relative answer is resolved against the current folder.
    EXPECT_FALSE(ChooseOutputFolder(form, prompter, missing));
    EXPECT_EQ(form.OutputFolder, (fs::current_path() / "reports").string() + "/");
}

TEST_F(OutputFolderTest, NoFolderIsTheCurrentFolderNotTheRoot) {
    // An empty path stands for the current folder.
    EXPECT_TRUE(ChooseOutputFolder(form, prompter, fs::path()));
    EXPECT_EQ(form.OutputFolder, fs::current_path().string() + "/");
}

// The old file is copied byte for byte, including its "\r\n", only when the user's file does not
// exist yet. The parent folder "config/veltor" is never created by the test, so the function
// itself must create it.
TEST(AdoptOlderSettings, AnInstalledCopyFindsWhatAPortableOneSaved) {
    const TempFolder folder;
    const fs::path old_file = folder.path() / "portable" / "veltor_pg.ini";
    const fs::path users = folder.path() / "config" / "veltor" / "veltor_pg.ini";
    fs::create_directories(old_file.parent_path());
    std::ofstream(old_file) << "[prir_gaz]\r\np=0,71\r\n";
    AdoptOlderSettings(old_file, users);
    std::ifstream in(users, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[prir_gaz]\r\np=0,71\r\n");
    // What the user keeps now is never replaced by the old file.
    std::ofstream(users) << "[prir_gaz]\r\np=0,8\r\n";
    AdoptOlderSettings(old_file, users);
    std::ifstream again(users, std::ios::binary);
    std::ostringstream kept;
    kept << again.rdbuf();
    EXPECT_EQ(kept.str(), "[prir_gaz]\r\np=0,8\r\n");
    // Nothing to adopt: nothing written.
    AdoptOlderSettings(folder.path() / "none.ini", folder.path() / "config" / "other.ini");
    EXPECT_FALSE(fs::exists(folder.path() / "config" / "other.ini"));
}

}  // namespace
}  // namespace veltor::test
