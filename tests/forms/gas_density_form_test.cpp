/*
 * Tests the gas density dialog: validation of its three entries (density, N2, CO2) under the ГОСТ
 * 30319.2 or NX19 choice, and the decimal separator in those entries. They also cover which field
 * is marked red or emptied, how closing resets the dialog, and saving to and loading from the
 * settings file, including read-only, missing, damaged, pipe- or folder-occupied and unwritable
 * cases. A scripted user is driven through the prompter's queue. Each fixture has its own
 * temporary folder, and Messages reads the prompter's transcript, so tests clear the transcript
 * before the step whose warnings they check.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../core/separator_guard.h"
#include "../core/occupied_names.h"
#include "../core/temp_folder.h"
#include "core/ini_file.h"
#include "forms/gas_density_form.h"
#include "forms/gas_dialogs.h"
#include "forms/scripted_prompter.h"
#include "forms/startup.h"

namespace veltor {
namespace {

namespace fs = std::filesystem;

// Expected for entries the character check refuses (a minus sign, an exponent, a trailing space,
// an empty field, a second point), and under NX19 for a zero density or N2 plus CO2 above 100.
constexpr const char* kBadInput = "Введены неправильные данные!";
constexpr const char* kAllZero = "Все введенные значения нулевые!";
// The leading spaces and the CRLF are part of the compared text, so they must match the dialog's
// message exactly.
constexpr const char* kDensityRange =
    "       В соответствии с ГОСТ 30319.2 плотность газа\r\n должна удовлетворять диапазону от 0.66 до 1.05 кг/м3";
constexpr const char* kN2Range =
    "В соответствии с ГОСТ 30319.2 количество азота\r\n должно удовлетворять диапазону от 0% до 20%";
constexpr const char* kCo2Range =
    "В соответствии с ГОСТ 30319.2 количество СО2\r\n должно удовлетворять диапазону от 0% до 20%";

// A dialog as the main window creates it, with its settings file in a folder of its own.
class GasDensityFormTest : public ::testing::Test {
protected:
    // The settings path is set before FormCreate and points into the fixture's own folder, so each
    // test starts with no settings file unless it writes one.
    void SetUp() override {
        form.settings_file = (folder / "veltor_pg.ini").string();
        FormCreate(form, 1920, 1080);
    }
    // Only the texts are set; nothing is validated until a handler or ValidateGasInputs runs.
    void Fill(const char* density, const char* n2, const char* co2) {
        form.Edit1.text = density;
        form.Edit2.text = n2;
        form.Edit3.text = co2;
    }
    // Keeps only message records and checks as it goes that each carries the warning caption and
    // icon; records of other kinds are skipped.
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& r : prompter.Transcript()) {
            if (r.kind != PromptRecord::Kind::kMessage) continue;
            EXPECT_EQ(r.caption, "Внимание!");
            EXPECT_EQ(r.icon, Icon::kWarning);
            texts.push_back(r.text);
        }
        return texts;
    }

    // temp is declared before folder because members are initialized in declaration order, and
    // folder reads temp.path().
    test::TempFolder temp;
    fs::path folder = temp.path();
    GasDensityForm form;
    ScriptedPrompter prompter;
};

// Each case builds a fresh dialog under its own separator, so a mark or text from one case cannot
// carry into the next.
TEST_F(GasDensityFormTest, ValidationAcceptsOrRefusesWithItsMessageAndMark) {
    struct Case {
        const char* density;
        const char* n2;
        const char* co2;
        bool gost;
        char separator;
        const char* message;   // nullptr: accepted
        int red;               // 1..3: the field painted red, 0: none
        int emptied;           // 1..3: the field the character check empties, 0: none
        const char* density_after;
    };
    // Worked cases: "0.6599" is just under 0.66 and fails the ГОСТ range, marking field 1. Under
    // NX19, "60" and "40" sum to 100 and are accepted, while "60" and "60" sum to 120 and are
    // refused, marking field 2. "0,75" with '.' as separator comes back as "0.75".
    const Case cases[] = {
        {"0,75", "1", "1", true, '.', nullptr, 0, 0, "0.75"},
        {"0.75", "1", "1", true, ',', nullptr, 0, 0, "0,75"},
        {"-0.7", "1", "1", true, '.', kBadInput, 0, 1, ""},
        {"0.7", "1e1", "1", false, '.', kBadInput, 0, 2, "0.7"},
        {"0.7", "1", "2 ", false, '.', kBadInput, 0, 3, "0.7"},
        {"0.7", "", "1", false, '.', kBadInput, 0, 0, "0.7"},
        {"0.7.1", "1", "1", false, '.', kBadInput, 0, 1, ""},
        {"0", "0", "0", false, '.', kAllZero, 0, 0, "0"},
        {"0,0", "0", "0", true, '.', kAllZero, 0, 0, "0.0"},
        {"0.66", "0", "0", true, '.', nullptr, 0, 0, "0.66"},
        {"1.05", "0", "0", true, '.', nullptr, 0, 0, "1.05"},
        {"0.6599", "0", "0", true, '.', kDensityRange, 1, 0, "0.6599"},
        {"1.0501", "0", "0", true, '.', kDensityRange, 1, 0, "1.0501"},
        {"0.7", "20", "20", true, '.', nullptr, 0, 0, "0.7"},
        {"0.7", "20.01", "0", true, '.', kN2Range, 2, 0, "0.7"},
        {"0.7", "1", "20.01", true, '.', kCo2Range, 3, 0, "0.7"},
        // NX19: no ranges of the method, but a gas has a density and holds no more than all of itself.
        {"0.5", "20.01", "35", false, '.', nullptr, 0, 0, "0.5"},
        {"0", "1", "1", false, '.', kBadInput, 1, 0, "0"},
        {"0.7", "60", "60", false, '.', kBadInput, 2, 0, "0.7"},
        {"0.7", "60", "40", false, '.', nullptr, 0, 0, "0.7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.density) + " " + c.n2 + " " + c.co2 + (c.gost ? " ГОСТ 30319.2" : " NX19"));
        // Sets the decimal separator that validation converts the density to, for the scope of
        // this case.
        test::SeparatorGuard separator(c.separator);
        GasDensityForm f;
        f.gost30319_2_selected = c.gost;
        f.Edit1.text = c.density;
        f.Edit2.text = c.n2;
        f.Edit3.text = c.co2;
        // Kept so that any field the case does not empty can be checked to still hold text, even
        // if its text was rewritten.
        const std::string before[3] = {c.density, c.n2, c.co2};
        // Cleared so Messages sees only this case's warning.
        prompter.ClearTranscript();
        EXPECT_EQ(ValidateGasInputs(f, prompter), c.message == nullptr);
        if (c.message) {
            ASSERT_EQ(Messages(), std::vector<std::string>{c.message});
        } else {
            EXPECT_TRUE(Messages().empty());
        }
        const Edit* edits[3] = {&f.Edit1, &f.Edit2, &f.Edit3};
        for (int i = 0; i < 3; ++i) {
            // At most one field is marked per case, and only the one named by red.
            EXPECT_EQ(edits[i]->invalid(), c.red == i + 1) << "Edit" << i + 1;
            if (c.emptied == i + 1) {
                EXPECT_EQ(edits[i]->text, "") << "Edit" << i + 1;
            } else if (!before[i].empty()) {
                EXPECT_FALSE(edits[i]->text.empty()) << "Edit" << i + 1;
            }
        }
        EXPECT_EQ(f.Edit1.text, c.density_after);
    }
}

// The second fill corrects N2 (15 is within 0 to 20) but breaks CO2 (25 is above 20), so the mark
// moves from Edit2 to Edit3. Closing then clears the mark and all three choices.
TEST_F(GasDensityFormTest, CorrectedFieldLosesItsMarkAndClosingResetsTheDialog) {
    form.gost30319_2_selected = true;
    Fill("0.7", "25", "1");
    ASSERT_FALSE(ValidateGasInputs(form, prompter));
    ASSERT_TRUE(form.Edit2.invalid());
    Fill("0.7", "15", "25");
    ASSERT_FALSE(ValidateGasInputs(form, prompter));
    EXPECT_FALSE(form.Edit2.invalid());
    EXPECT_TRUE(form.Edit3.invalid());

    ASSERT_TRUE(Click(form, prompter, "RadioButton2"));
    FormClose(form);
    EXPECT_FALSE(form.Edit3.invalid());
    EXPECT_FALSE(form.RadioButton1.checked || form.RadioButton2.checked || form.RadioButton3.checked);
}

TEST_F(GasDensityFormTest, ChoicesShowTheFootnoteOrTheSaveButton) {
    EXPECT_FALSE(form.Button1.visible);
    // Click returns false for a hidden control, so this shows the button is not reachable yet.
    EXPECT_FALSE(Click(form, prompter, "Button1"));   // hidden: nothing to click
    ASSERT_TRUE(Click(form, prompter, "RadioButton2"));
    EXPECT_TRUE(form.Button1.visible);
    EXPECT_FALSE(form.Label8.visible);
    ASSERT_TRUE(Click(form, prompter, "RadioButton1"));
    EXPECT_FALSE(form.Button1.visible);
    EXPECT_TRUE(form.Label8.visible);
    // Choosing RadioButton1 unchecks RadioButton2, hides the save button again and shows Label8.
    EXPECT_FALSE(form.RadioButton2.checked);
    EXPECT_TRUE(prompter.Transcript().empty());
}

TEST_F(GasDensityFormTest, SavedValuesComeBackAsTyped) {
    // With ',' as separator, "0.7" typed with a point and "2,5" typed with a comma are both saved
    // as numbers. They are loaded back with ',' as "0,7" and "2,5".
    test::SeparatorGuard separator(',');
    Fill("0.7", "2,5", "0.125");
    ASSERT_TRUE(Click(form, prompter, "RadioButton2"));
    ASSERT_TRUE(Click(form, prompter, "Button1"));
    EXPECT_TRUE(prompter.Transcript().empty());
    const IniFile ini = IniFile::Load(folder / "veltor_pg.ini");
    EXPECT_FLOAT_EQ(static_cast<float>(ini.ReadFloat("prir_gaz", "p", 0)), 0.7f);
    EXPECT_FLOAT_EQ(static_cast<float>(ini.ReadFloat("prir_gaz", "n2", 0)), 2.5f);
    EXPECT_FLOAT_EQ(static_cast<float>(ini.ReadFloat("prir_gaz", "co2", 0)), 0.125f);
    // The settings file is the only entry left in the folder, so saving leaves no temporary file
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);   // no probe left

    // A new dialog on the same file stands for a restart; RadioButton3 loads the file into the
    // fields and into saved_n2.
    GasDensityForm next;   // the next start of the program
    next.settings_file = form.settings_file;
    FormCreate(next, 1920, 1080);
    ASSERT_TRUE(Click(next, prompter, "RadioButton3"));
    EXPECT_EQ(next.Edit1.text, "0,7");
    EXPECT_EQ(next.Edit2.text, "2,5");
    EXPECT_EQ(next.Edit3.text, "0,125");
    EXPECT_FLOAT_EQ(next.saved_n2, 2.5f);
    EXPECT_TRUE(prompter.Transcript().empty());
}

TEST_F(GasDensityFormTest, AReadOnlySettingsFileIsRespected) {
    test::SeparatorGuard separator(',');
    // The file holds another section as well; after the failed save, the whole file must be
    // unchanged byte for byte and keep its permissions.
    std::ofstream(form.settings_file) << "[prir_gaz]\r\np=0,71\r\n[other]\r\nkeep=1\r\n";
    fs::permissions(form.settings_file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                    fs::perm_options::replace);
    Fill("0.7", "2,5", "0.125");
    ASSERT_TRUE(Click(form, prompter, "RadioButton2"));
    ASSERT_TRUE(Click(form, prompter, "Button1"));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Не удалось сохранить настройки программы!"});
    std::ifstream in(form.settings_file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[prir_gaz]\r\np=0,71\r\n[other]\r\nkeep=1\r\n");
    EXPECT_EQ(fs::status(form.settings_file).permissions(),
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

// Validation runs before saving: a density of 0.5 is under the ГОСТ range, so no file is written
// and saved_density stays 0.
TEST_F(GasDensityFormTest, SaveRefusesEntriesThatDoNotValidate) {
    form.gost30319_2_selected = true;
    Fill("0.5", "1", "1");
    ASSERT_TRUE(Click(form, prompter, "RadioButton2"));
    ASSERT_TRUE(Click(form, prompter, "Button1"));
    EXPECT_EQ(Messages(), std::vector<std::string>{kDensityRange});
    EXPECT_FALSE(fs::exists(form.settings_file));
    EXPECT_EQ(form.saved_density, 0.0f);
}

TEST_F(GasDensityFormTest, MissingOrDamagedSettingsFile) {
    Fill("0.6833", "0.12", "1.01");
    // With no file, loading warns and leaves the typed density as it was.
    ASSERT_TRUE(Click(form, prompter, "RadioButton3"));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Файл настроек не существует!"});
    EXPECT_EQ(form.Edit1.text, "0.6833");

    // A damaged file: what can be read is read, the rest keeps the dialog's saved values.
    test::SeparatorGuard separator('.');
    // A stray control byte, a non-numeric n2 and an unclosed section. p still reads as 0.71, n2
    // falls back to saved_n2 (3, shown as "3"), and co2, which has no line, shows "0".
    std::ofstream(form.settings_file) << "\x01garbage\n[prir_gaz]\np=0.71\nn2=много\n[other\n";
    form.saved_n2 = 3.0f;
    prompter.ClearTranscript();
    // RadioButton1 is clicked first so that RadioButton3 is chosen again, not already checked,
    // when the load runs.
    ASSERT_TRUE(Click(form, prompter, "RadioButton1"));
    ASSERT_TRUE(Click(form, prompter, "RadioButton3"));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(form.Edit1.text, "0.71");
    EXPECT_EQ(form.Edit2.text, "3");
    EXPECT_EQ(form.Edit3.text, "0");
}

TEST_F(GasDensityFormTest, ANameTakenByAPipeOrAFolderIsReportedUnreadable) {
    // Each kind of occupied name replaces whatever the previous case left at the path. Reading it
    // must report the file unreadable, keep the typed fields and leave the save button hidden.
    for (const test::OccupiedName& c : test::kOccupiedNames) {
        SCOPED_TRACE(c.what);
        fs::remove_all(form.settings_file);
        ASSERT_TRUE(c.make(form.settings_file));
        Fill("0.6833", "0.12", "1.01");
        prompter.ClearTranscript();
        ASSERT_TRUE(Click(form, prompter, "RadioButton1"));
        ::alarm(10);   // a hang ends the test program instead of the whole run
        ASSERT_TRUE(Click(form, prompter, "RadioButton3"));
        ::alarm(0);
        EXPECT_EQ(Messages(), std::vector<std::string>{"Не удалось прочитать файл настроек!"});
        EXPECT_EQ(form.Edit1.text, "0.6833");
        EXPECT_EQ(form.Edit3.text, "1.01");
        // Only RadioButton2 shows the save button, and loading must not show it.
        EXPECT_FALSE(form.Button1.visible);
    }
}

TEST_F(GasDensityFormTest, UnwritableFolderSavesNothing) {
    // The folder "gone" does not exist, so the save fails. The checks after it show that no folder
    // or file is created.
    form.settings_file = (folder / "gone" / "veltor_pg.ini").string();
    Fill("0.7", "1", "1");
    ASSERT_TRUE(Click(form, prompter, "RadioButton2"));
    ASSERT_TRUE(Click(form, prompter, "Button1"));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Не удалось сохранить настройки программы!"});
    EXPECT_FALSE(fs::exists(folder / "gone"));
    EXPECT_TRUE(fs::is_empty(folder));

    // A folder that takes files but a settings file that cannot be replaced.
    form.settings_file = (folder / "veltor_pg.ini").string();
    // A directory with a child at the settings path cannot be replaced by a file, so this save
    // fails while the folder itself is writable.
    fs::create_directories(fs::path(form.settings_file) / "blocked");
    prompter.ClearTranscript();
    ASSERT_TRUE(Click(form, prompter, "Button1"));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Не удалось сохранить настройки программы!"});
}

TEST_F(GasDensityFormTest, ScriptedUserRunsTheHandlersAndGivesUpOnARefusal) {
    // AskGasDensityData creates the dialog on first use and centers it: Left is (1920 -
    // kClientWidth) / 2 on the 1920-wide screen.
    GasDensityForm dialog;   // not created yet: the first showing creates it
    // Edit2 = 25 is above the N2 limit of 20, so the scripted user meets the range warning, then
    // gives up. The transcript holds that warning and then "cancel", and the call returns nothing.
    prompter.QueueGasDensityDialog({{{"RadioButton2", "1"}, {"Edit2", "25"}}, true});
    EXPECT_FALSE(AskGasDensityData(dialog, prompter, 2));
    EXPECT_TRUE(dialog.created);
    EXPECT_EQ(dialog.Left, (1920 - GasDensityForm::kClientWidth) / 2);
    ASSERT_EQ(prompter.Transcript().size(), 2u);
    EXPECT_EQ(prompter.Transcript()[0].text, kN2Range);
    EXPECT_EQ(prompter.Transcript()[1].text, "cancel");
    // Closing reset the choices and the mark; the save button the user opened stays.
    EXPECT_FALSE(dialog.RadioButton2.checked);
    EXPECT_FALSE(dialog.Edit2.invalid());
    EXPECT_TRUE(dialog.Button1.visible);

    prompter.ClearTranscript();
    // RadioButton9 names no control, so it is rejected and recorded as "name=value"; the other
    // entries still apply, giving rho_st 0.7 from "0,7" and co2_pct 2.
    prompter.QueueGasDensityDialog({{{"Edit1", "0,7"}, {"RadioButton9", "1"}, {"Edit3", "2"}}, true});
    const auto data = AskGasDensityData(dialog, prompter, 2);
    ASSERT_TRUE(data);
    EXPECT_FLOAT_EQ(data->rho_st, 0.7f);
    EXPECT_FLOAT_EQ(data->co2_pct, 2.0f);
    EXPECT_EQ(prompter.RejectedInputs(), std::vector<std::string>{"RadioButton9=1"});
}

// The program's extension is replaced by the suffix, or the suffix is appended when there is none;
// a point in a folder name, as in "v.1", is not taken as an extension.
TEST(SettingsFileFor, ReplacesTheProgramsExtensionBesideIt) {
    EXPECT_EQ(SettingsFileFor("C:/Велтор/prog.exe", "_pg.ini"), fs::path("C:/Велтор/prog_pg.ini"));
    EXPECT_EQ(SettingsFileFor("/opt/veltor/veltor", "_gz.ini"), fs::path("/opt/veltor/veltor_gz.ini"));
    EXPECT_EQ(SettingsFileFor("/opt/v.1/veltor", "_pg.ini"), fs::path("/opt/v.1/veltor_pg.ini"));
}

}  // namespace
}  // namespace veltor
