/*
 * Tests the gas composition dialog. ValidateComposition is checked for its sum, all-zero,
 * malformed-input and ГОСТ 30319.3 share checks, with their messages and red rows. FormShow is
 * checked for the rows, names and kinds it lays out for medium codes 3 to 7. Rows are saved to and
 * loaded from an ini file through RadioButton7, Button1 and RadioButton8. AskGasComposition is
 * driven through a ScriptedPrompter that rejects inputs the layout hides; one dialog object is
 * reused across showings, so what one method leaves in its rows must not leak into another
 * method's data.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../core/separator_guard.h"
#include "../core/occupied_names.h"
#include "../core/temp_folder.h"
#include "core/ini_file.h"
#include "forms/composition_form.h"
#include "forms/gas_dialogs.h"
#include "forms/scripted_prompter.h"

namespace veltor {
namespace {

namespace fs = std::filesystem;

// Compared character for character, so the leading spaces and \r\n are part of each expected text.
constexpr const char* kMethane =
    "  В соответствии с ГОСТ 30319.3 молярная доля метана\r\n должна удовлетворять диапазону 70%<=CH4<100%";
constexpr const char* kEthane =
    "  В соответствии с ГОСТ 30319.3 молярная доля этана\r\n должна удовлетворять диапазону C2H6<=10%";
constexpr const char* kButanes =
    "В соответствии с ГОСТ 30319.3 молярная доля бутанов в сумме\r\n должна удовлетворять диапазону C4H10<=1,5%";
constexpr const char* kPentanes =
    "В соответствии с ГОСТ 30319.3 доля пентанов в сумме\r\n должна удовлетворять диапазону C5H12<=0,5%";
constexpr const char* kHelium =
    "  В соответствии с ГОСТ 30319.3 молярная доля гелия\r\n должна удовлетворять диапазону Не<=0,5%";
constexpr const char* kHydrogen =
    "  В соответствии с ГОСТ 30319.3 молярная доля водорода\r\n должна удовлетворять диапазону Н2<=10%";
constexpr const char* kBadInput = "Введены неправильные данные!";

// Gathers the message texts from the transcript, skipping dialog records, and checks along the way
// that each message carries the warning caption and icon.
std::vector<std::string> Messages(const ScriptedPrompter& prompter) {
    std::vector<std::string> texts;
    for (const auto& r : prompter.Transcript()) {
        if (r.kind != PromptRecord::Kind::kMessage) continue;
        EXPECT_EQ(r.caption, "Внимание!");
        EXPECT_EQ(r.icon, Icon::kWarning);
        texts.push_back(r.text);
    }
    return texts;
}

// The numbers, from 1 to kCompositionRows, of the rows whose edit box is marked invalid.
std::set<int> RedRows(const CompositionForm& f) {
    std::set<int> rows;
    for (int n = 1; n <= kCompositionRows; ++n)
        if (f.EditG(n).invalid()) rows.insert(n);
    return rows;
}

TEST(CompositionForm, ValidationAcceptsOrRefusesWithItsMessageAndMarks) {
    // code is the medium code, rows maps a row number to its typed text, separator is the decimal
    // separator for the case, an empty message means accepted, and red lists the rows expected to
    // be marked.
    struct Case {
        int code;
        const char* kind;   // the kind button clicked after the dialog is shown
        std::map<int, const char*> rows;   // row -> text; the others "0"
        char separator;
        std::string message;   // empty: accepted
        std::set<int> red;
    };
    // 99.999 + 0.001 passes, but 99.99 and even 100.00001 are refused, and the sum is echoed with
    // the case's separator. The pentane entry passes for code 3 and fails for code 5, so the ГОСТ
    // 30319.3 ranges apply to code 5 only.
    const Case cases[] = {
        {3, "RadioButton3", {{1, "99.999"}, {2, "0,001"}}, '.', "", {}},
        {3, "RadioButton3", {{1, "99.99"}}, '.', "Cумма введенных значений 99.99% не равна 100%!", {}},
        {4, "RadioButton3", {{1, "99,99"}}, ',', "Cумма введенных значений 99,99% не равна 100%!", {}},
        {6, "RadioButton3", {{1, "60"}, {8, "40.00001"}}, '.', "Cумма введенных значений 100.00001% не равна 100%!", {}},
        {3, "RadioButton3", {{1, "90"}, {4, "9.4"}, {12, "0.3"}, {13, "0.3"}}, '.', "", {}},
        {7, "RadioButton1", {{1, "0"}}, '.', "Все введенные значения нулевые!", {}},
        {7, "RadioButton1", {{9, "-100"}}, '.', kBadInput, {}},
        {7, "RadioButton1", {{9, "100"}}, '.', "", {}},   // no ranges beyond ГОСТ 30319.3
        {5, "RadioButton3", {{1, "100"}}, '.', kMethane, {1}},
        {5, "RadioButton3", {{1, "69.99"}, {4, "30.01"}}, '.', kMethane, {1}},
        {5, "RadioButton3", {{1, "85"}, {2, "10"}, {4, "5"}}, '.', "", {}},
        // By volume the ethane share grows past 10 % on the way to molar fractions.
        {5, "RadioButton1", {{1, "85"}, {2, "10"}, {4, "5"}}, '.', kEthane, {2}},
        {5, "RadioButton3", {{1, "90"}, {4, "8.4"}, {10, "1"}, {11, "0.6"}}, '.', kButanes, {10, 11}},
        {5, "RadioButton3", {{1, "90"}, {4, "9.4"}, {12, "0.3"}, {13, "0.3"}}, '.', kPentanes, {12, 13}},
        {5, "RadioButton3", {{1, "90"}, {4, "9.4"}, {15, "0.6"}}, '.', kHelium, {15}},
        {5, "RadioButton3", {{1, "89.99"}, {6, "10.01"}}, '.', kHydrogen, {6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code) + " " + c.kind + " " + c.message);
        // Set for each case before the form exists, so both the parsing of typed text and the sum
        // in the message use that separator.
        test::SeparatorGuard separator(c.separator);
        CompositionForm f;
        ScriptedPrompter prompter;
        f.medium_code = c.code;
        FormCreate(f, 1920, 1080);
        FormShow(f);
        for (const auto& [row, text] : c.rows) ASSERT_TRUE(TypeText(f, prompter, "EditG" + std::to_string(row), text));
        // The kind is clicked after typing; the next line confirms the click took effect.
        Click(f, prompter, c.kind);
        ASSERT_TRUE(f.RadioButton1.checked == (std::string(c.kind) == "RadioButton1"));
        // The result is true exactly when no message is expected.
        EXPECT_EQ(ValidateComposition(f, prompter), c.message.empty());
        if (c.message.empty()) {
            EXPECT_TRUE(Messages(prompter).empty());
        } else {
            EXPECT_EQ(Messages(prompter), std::vector<std::string>{c.message});
        }
        // Sum and all-zero failures mark no row, while range failures mark every row that makes up
        // the refused share, for example both butane rows, 10 and 11.
        EXPECT_EQ(RedRows(f), c.red);
    }
}

TEST(CompositionForm, MarksClearWhenTheRowIsCorrectedOrTheDialogCloses) {
    CompositionForm f;
    ScriptedPrompter prompter;
    f.medium_code = 5;
    FormShow(f);
    f.EditG1.text = "90";
    f.EditG10.text = "1";
    f.EditG11.text = "1";
    f.EditG4.text = "8";
    // 90 + 8 + 1 + 1 = 100, so only the butanes fail, at 1 + 1 = 2 % against the 1,5 % limit.
    ASSERT_FALSE(ValidateComposition(f, prompter));
    ASSERT_EQ(RedRows(f), (std::set<int>{10, 11}));
    ASSERT_TRUE(TypeText(f, prompter, "EditG10", "0.5"));
    EXPECT_EQ(RedRows(f), std::set<int>{11});
    // Typing into row 18 answers for row 17, whose handler it shares.
    f.EditG17.colour = Colour::kRed;
    // Switching to code 7 and showing again makes row 18 visible so it can be typed into; row 11's
    // mark survives the new showing.
    f.medium_code = 7;
    FormShow(f);
    ASSERT_TRUE(TypeText(f, prompter, "EditG18", "0"));
    EXPECT_EQ(RedRows(f), std::set<int>{11});
    // Closing the dialog clears every remaining mark.
    FormClose(f);
    EXPECT_TRUE(RedRows(f).empty());
}

TEST(CompositionForm, EachMethodShowsItsLayout) {
    struct Case {
        int code;
        int variant;
        std::set<int> visible;
        std::map<int, std::string> names;
        bool mass_shown;
        int kind;   // 1 volume, 2 mass, 3 molar
    };
    // One dialog through all methods in turn: no layout may leave anything behind for the next.
    const Case cases[] = {
        {7, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18},
         {{6, "Сероводород (H2S)"}, {7, "Водород (Н2)"}, {9, "Гелий (Не-4)"}, {17, "Оксид углерода (СО)"}, {18, "Аммиак (NH3)"}},
         false, 1},
        {5, 1, {1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15}, {{6, "Водород (H2)"}, {15, "Гелий (He)"}}, false, 3},
        {6, 2, {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17},
         {{6, "Водород (H2)"}, {7, "Этилен (C2H4)"}, {8, "Сероводород (H2S)"}, {15, "Аргон (Ar)"}, {16, "Кислород (O2)"}, {17, "Водяной пар"}},
         false, 3},
        {3, 0, {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15},
         {{6, "Сероводород (H2S)"}, {7, "н-Октан (н-С8Н18)"}, {15, "н-Гептан (н-C7H16)"}, {1, "Метан (CH4)"}},
         true, 3},
        {4, 0, {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16},
         {{7, "Кислород (O2)"}, {15, "н-Гептан (н-C7H16)"}, {16, "Водяной пар"}}, true, 3},
        {7, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18},
         {{8, "Этилен (C2H4)"}, {15, "Аргон (Ar)"}, {16, "Кислород (O2)"}}, false, 1},
    };
    // One form is created once and shown for each code in turn; before each showing every row is
    // filled with 1, so hidden rows can be seen reset to 0.
    CompositionForm f;
    ScriptedPrompter prompter;
    FormCreate(f, 1920, 1080);
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        for (int n = 1; n <= kCompositionRows; ++n) f.EditG(n).text = "1";
        f.medium_code = c.code;
        FormShow(f);
        EXPECT_EQ(f.variant, c.variant);
        for (int n = 1; n <= kCompositionRows; ++n) {
            const bool shown = c.visible.count(n) > 0;
            EXPECT_EQ(f.NameG(n).visible, shown) << "row " << n;
            EXPECT_EQ(f.EditG(n).visible, shown) << "row " << n;
            EXPECT_EQ(f.LabelG(n).visible, shown) << "row " << n;
        }
        for (const auto& [row, name] : c.names) EXPECT_EQ(f.NameG(row).text, name) << "row " << row;
        // A hidden row is cleared, a shown one keeps its entry.
        for (int n = 1; n <= kCompositionRows; ++n)
            EXPECT_EQ(f.EditG(n).text, c.visible.count(n) ? "1" : "0") << "row " << n;
        EXPECT_EQ(f.RadioButton2.visible, c.mass_shown);
        // Maps the checked radio button to the kind number, or 0 if none is checked.
        const int kind = f.RadioButton1.checked ? 1 : f.RadioButton2.checked ? 2 : f.RadioButton3.checked ? 3 : 0;
        EXPECT_EQ(kind, c.kind);
        // Code 7 keeps the kind as it was unless it hides its button: then volume, as designed.
        if (c.code == 4) {
            ASSERT_TRUE(Click(f, prompter, "RadioButton2"));
        }
    }
}

// Each test gets its own temporary folder with the settings file path inside it; no file exists
// there until a dialog saves one.
class CompositionSettingsTest : public ::testing::Test {
protected:

    // A dialog of the method's layout, as the main window opens it.
    CompositionForm Opened(int code) {
        CompositionForm f;
        // The path is set before FormCreate and FormShow, as the dialog is opened in use.
        f.settings_file = file;
        f.medium_code = code;
        FormCreate(f, 1920, 1080);
        FormShow(f);
        return f;
    }

    test::TempFolder temp;
    fs::path folder = temp.path();
    std::string file = (folder / "veltor_gz.ini").string();
    ScriptedPrompter prompter;
};

TEST_F(CompositionSettingsTest, SavedRowsComeBackIntoTheRowsTheLayoutShows) {
    // Saved under МР 118-05: row n holds n/10 % and methane the rest.
    test::SeparatorGuard separator('.');
    CompositionForm saver = Opened(7);
    double rest = 100.0;
    // Rows 2 to 18 get n/10 % written with an explicit decimal tail, for example "1.0" for row 10
    // and "1.8" for row 18; together they make 17.0, which leaves 83 for methane.
    for (int n = 2; n <= kCompositionRows; ++n) {
        saver.EditG(n).text = std::to_string(n / 10) + "." + std::to_string(n % 10);
        rest -= n / 10.0;
    }
    saver.EditG1.text = "83";
    ASSERT_NEAR(rest, 83.0, 1e-9);
    // With RadioButton7 chosen, Button1 saves the rows under section gaz, with keys such as gz1
    // and gz18.
    ASSERT_TRUE(Click(saver, prompter, "RadioButton7"));
    ASSERT_TRUE(Click(saver, prompter, "Button1"));
    ASSERT_TRUE(Messages(prompter).empty());
    const IniFile ini = IniFile::Load(file);
    // The rows are read back as floats, so 1.8 is compared in float precision.
    EXPECT_FLOAT_EQ(static_cast<float>(ini.ReadFloat("gaz", "gz18", 0)), 1.8f);
    EXPECT_FLOAT_EQ(static_cast<float>(ini.ReadFloat("gaz", "gz1", 0)), 83.0f);

    struct Case {
        int code;
        std::set<int> hidden;
    };
    // Rows hidden per code, matching the layouts above: code 5 hides 7, 8, 9, 16, 17 and 18, and
    // code 7 hides none.
    const Case cases[] = {
        {3, {8, 9, 16, 17, 18}}, {4, {8, 9, 17, 18}}, {5, {7, 8, 9, 16, 17, 18}}, {6, {9, 18}}, {7, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        CompositionForm f = Opened(c.code);
        // Loading happens on the click; hidden rows stay 0 both in the edits and in saved.
        ASSERT_TRUE(Click(f, prompter, "RadioButton8"));
        EXPECT_EQ(f.EditG1.text, "83");
        for (int n = 2; n <= kCompositionRows; ++n) {
            const bool hidden = c.hidden.count(n) > 0;
            // As typed: 0.2, 1, 1.1 (no trailing zeros).
            const std::string shown = std::to_string(n / 10) + (n % 10 ? "." + std::to_string(n % 10) : "");
            EXPECT_EQ(f.EditG(n).text, hidden ? "0" : shown) << "row " << n;
            // saved is indexed from zero: row n is at n − 1.
            EXPECT_EQ(f.saved[static_cast<std::size_t>(n - 1)], hidden ? 0.0f : n / 10.0f) << "row " << n;
        }
    }
    EXPECT_TRUE(Messages(prompter).empty());
}

TEST_F(CompositionSettingsTest, EachMethodGetsBackWhatItsUserSaved) {
    test::SeparatorGuard separator('.');
    struct Row {
        int n;
        const char* typed;
        const char* loaded;
    };
    struct Case {
        int code;
        std::vector<Row> rows;   // the others typed as "0"
    };
    const Case cases[] = {
        {3, {{1, "90", "90"}, {7, "4", "4"}, {15, "6", "6"}}},   // n-octane, n-heptane
        {4, {{1, "90", "90"}, {7, "3", "3"}, {16, "7", "7"}}},   // oxygen, water vapour
        {5, {{1, "95", "95"}, {4, "3.6", "3.6"}, {6, "1", "1"}, {15, "0.4", "0.4"}}},
        // Ethylene, hydrogen sulphide, oxygen and water vapour.
        {6, {{1, "90", "90"}, {7, "2", "2"}, {8, "1", "1"}, {16, "3", "3"}, {17, "4", "4"}}},
        {7, {{1, "80", "80"}, {7, "6", "6"}, {8, "4", "4"}, {9, "2", "2"}, {17, "3", "3"},
             {18, "5", "5"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        CompositionForm saver = Opened(c.code);
        for (const Row& r : c.rows) ASSERT_TRUE(TypeText(saver, prompter, "EditG" + std::to_string(r.n), r.typed));
        ASSERT_TRUE(Click(saver, prompter, "RadioButton7"));
        ASSERT_TRUE(Click(saver, prompter, "Button1"));

        CompositionForm f = Opened(c.code);   // the next start of the program
        ASSERT_TRUE(Click(f, prompter, "RadioButton8"));
        for (int n = 1; n <= kCompositionRows; ++n) {
            std::string expected = "0";
            for (const Row& r : c.rows)
                if (r.n == n) expected = r.loaded;
            EXPECT_EQ(f.EditG(n).text, expected) << "row " << n;
        }
        // The loaded rows must also pass validation; each case adds up to 100.
        EXPECT_TRUE(BitBtn1Click(f, prompter));
    }
    EXPECT_TRUE(Messages(prompter).empty());
}

TEST_F(CompositionSettingsTest, AnEntryForARowTheLayoutHidesIsNotLoaded) {
    // Saved for petroleum gas by ГСССД with water vapour in row 16, loaded for the ВНИЦ СМВ method,
    // which has no row 16: the user sees the shares that do not add up.
    test::SeparatorGuard separator('.');
    CompositionForm saver = Opened(4);
    saver.EditG1.text = "90";
    saver.EditG7.text = "3";
    saver.EditG16.text = "7";
    ASSERT_TRUE(Click(saver, prompter, "RadioButton7"));
    ASSERT_TRUE(Click(saver, prompter, "Button1"));

    CompositionForm f = Opened(3);
    ASSERT_TRUE(Click(f, prompter, "RadioButton8"));
    // Row 16 stays 0 although the file holds 7, so the shown 90 + 3 = 93 fails the sum check.
    EXPECT_EQ(f.EditG16.text, "0");
    EXPECT_EQ(f.EditG7.text, "3");
    EXPECT_FALSE(BitBtn1Click(f, prompter));
    EXPECT_EQ(Messages(prompter), std::vector<std::string>{"Cумма введенных значений 93% не равна 100%!"});
    // The file keeps what the other method saved.
    EXPECT_FLOAT_EQ(static_cast<float>(IniFile::Load(file).ReadFloat("gaz", "gz16", 0)), 7.0f);
}

TEST_F(CompositionSettingsTest, MissingFileAndUnwritableFolder) {
    CompositionForm f = Opened(5);
    f.EditG1.text = "95";
    f.EditG4.text = "5";
    // Nothing has been saved in this fresh folder, so the load below finds no file.
    ASSERT_TRUE(Click(f, prompter, "RadioButton7"));
    EXPECT_TRUE(f.Button1.visible);
    ASSERT_TRUE(Click(f, prompter, "RadioButton8"));
    EXPECT_FALSE(f.Button1.visible);
    EXPECT_FALSE(f.RadioButton7.checked);
    EXPECT_EQ(Messages(prompter), std::vector<std::string>{"Файл настроек не существует!"});
    // The failed load leaves the typed rows as they were.
    EXPECT_EQ(f.EditG1.text, "95");

    prompter.ClearTranscript();
    // A path under a folder that does not exist: the save must fail without creating that folder
    // or any file, which leaves the temporary folder empty.
    f.settings_file = (folder / "gone" / "veltor_gz.ini").string();
    ASSERT_TRUE(Click(f, prompter, "RadioButton7"));
    ASSERT_TRUE(Click(f, prompter, "Button1"));
    EXPECT_EQ(Messages(prompter), std::vector<std::string>{"Не удалось сохранить настройки программы!"});
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(CompositionSettingsTest, ANameTakenByAPipeOrAFolderIsReportedUnreadable) {
    for (const test::OccupiedName& c : test::kOccupiedNames) {
        SCOPED_TRACE(c.what);
        // Removes whatever the previous occupant left at the name before the next one is made.
        fs::remove_all(file);
        ASSERT_TRUE(c.make(file));
        CompositionForm f = Opened(6);
        f.EditG1.text = "95";
        f.EditG17.text = "5";
        prompter.ClearTranscript();
        ::alarm(10);   // a hang ends the test program instead of the whole run
        // Opening a named pipe that has no writer can block a read, which is what the alarm
        // bounds.
        ASSERT_TRUE(Click(f, prompter, "RadioButton8"));
        ::alarm(0);
        EXPECT_EQ(Messages(prompter), std::vector<std::string>{"Не удалось прочитать файл настроек!"});
        EXPECT_EQ(f.EditG1.text, "95");
        EXPECT_EQ(f.EditG17.text, "5");
        // Nothing was read, so saved keeps its zero, as slot 0 shows.
        EXPECT_EQ(f.saved[0], 0.0f);
    }
}

TEST(CompositionDialogRun, TheScriptedUserWorksOnlyWhatTheLayoutShows) {
    CompositionForm dialog;
    ScriptedPrompter prompter;
    // The mass kind and row 7 are not offered for ГОСТ 30319.3.
    prompter.QueueCompositionDialog(
        {{{"RadioButton2", "1"}, {"EditG7", "5"}, {"EditG1", "97"}, {"EditG5", "3"}}, true});
    // Code 5 hides the mass kind and row 7, so the prompter records those two inputs as rejected
    // and applies only the rest.
    const auto data = AskGasComposition(dialog, prompter, 5);
    ASSERT_TRUE(data);
    EXPECT_EQ(prompter.RejectedInputs(), (std::vector<std::string>{"RadioButton2=1", "EditG7=5"}));
    EXPECT_EQ(data->basis, CompositionBasis::kMolar);
    // The data are ordered by method slot, not by row: row 1 goes to values[4] and row 5 to
    // values[1].
    EXPECT_FLOAT_EQ(data->values[4], 97.0f);
    EXPECT_FLOAT_EQ(data->values[1], 3.0f);

    // A refusal: the messages, then the dialog closed as cancelled.
    prompter.QueueCompositionDialog({{{"EditG1", "50"}}, true});
    // The dialog is the same one, so row 5 still holds 3, and 50 + 3 = 53 is refused.
    EXPECT_FALSE(AskGasComposition(dialog, prompter, 5));
    const auto& t = prompter.Transcript();
    // Three records: the message at index 1, and closing as cancel last.
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[1].text, "Cумма введенных значений 53% не равна 100%!");
    EXPECT_EQ(t[2].kind, PromptRecord::Kind::kDialog);
    EXPECT_EQ(t[2].text, "cancel");
}

// The dialog as the main window keeps it: one for the whole session, its rows keeping what was
// typed from one showing to the next.
class CompositionDialogRuns : public ::testing::Test {
protected:
    // Queues one accepted showing with the given inputs and runs the shared dialog for the code,
    // so rows keep what earlier runs typed.
    std::optional<GasCompositionData> Run(int code, std::vector<std::pair<std::string, std::string>> inputs) {
        prompter.QueueCompositionDialog({std::move(inputs), true});
        return AskGasComposition(dialog, prompter, static_cast<std::uint8_t>(code));
    }
    // Before each calculation the main window clears every row but 9 and 18.
    void Calculate() {
        for (int n = 1; n <= 17; ++n)
            if (n != 9) dialog.EditG(n).text = "0";
    }

    // Declared first, so the dot separator is in place before the dialog is constructed and lasts
    // until after it is gone.
    test::SeparatorGuard separator{'.'};
    CompositionForm dialog;
    ScriptedPrompter prompter;
};

TEST_F(CompositionDialogRuns, RowsAnotherMethodLeftBehindNeitherCountNorReachTheMethod) {
    // Helium and ammonia entered for МР 118-05 stay in rows 9 and 18 through the calculation; no
    // other method shows those rows. Methane and nitrogen go to slots 4 and 0 in every layout.
    for (int code : {3, 4, 5, 6}) {
        SCOPED_TRACE("code " + std::to_string(code));
        // A new dialog for each code, so only the code-7 leftovers carry into the run under test.
        dialog = CompositionForm{};
        prompter.ClearTranscript();
        ASSERT_TRUE(Run(7, {{"EditG1", "95"}, {"EditG9", "3"}, {"EditG18", "2"}}));
        Calculate();
        // Rows 9 and 18 still hold 3 and 2 but are hidden under codes 3 to 6; the shown 95 + 5 =
        // 100 passes, and the data hold only methane and nitrogen.
        const auto data = Run(code, {{"EditG1", "95"}, {"EditG4", "5"}});
        EXPECT_TRUE(Messages(prompter).empty());
        ASSERT_TRUE(data);
        GasCompositionData expected;
        expected.basis = CompositionBasis::kMolar;
        expected.values[4] = 95.0f;
        expected.values[0] = 5.0f;
        EXPECT_EQ(*data, expected);
    }

    // Water vapour of the ГСССД petroleum method, hidden by the ВНИЦ СМВ one: what the user sees
    // no longer adds up, and the dialog says so instead of passing on 98 %.
    dialog = CompositionForm{};
    prompter.ClearTranscript();
    ASSERT_TRUE(Run(4, {{"EditG1", "90"}, {"EditG4", "8"}, {"EditG16", "2"}}));
    // Row 16 still holds 2 but code 3 hides it; the shown rows give 90 + 8 = 98, which is refused.
    EXPECT_FALSE(Run(3, {}));
    EXPECT_EQ(Messages(prompter), std::vector<std::string>{"Cумма введенных значений 98% не равна 100%!"});
}

TEST_F(CompositionDialogRuns, AKindTheLayoutHidesGivesWayToTheMethodsDefault) {
    struct Case {
        int first_code;
        const char* kind;   // clicked in the first showing
        int code;
        CompositionBasis basis;
    };
    using B = CompositionBasis;
    const Case cases[] = {
        {3, "RadioButton2", 7, B::kVolume},   // mass, not offered by МР 118-05: its design-time volume
        {4, "RadioButton2", 7, B::kVolume},
        {7, "RadioButton3", 7, B::kMolar},    // offered: kept
        {4, "RadioButton2", 4, B::kMolar},    // the petroleum methods start from molar each time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.first_code) + " " + c.kind + ", then code " + std::to_string(c.code));
        dialog = CompositionForm{};
        prompter.ClearTranscript();
        // Each clicked kind is one the first code offers: mass is clicked only under codes 3 and
        // 4.
        const auto first = Run(c.first_code, {{c.kind, "1"}, {"EditG1", "100"}});
        ASSERT_TRUE(first);
        ASSERT_EQ(first->basis, c.kind == std::string("RadioButton2") ? B::kMass : B::kMolar);
        const auto data = Run(c.code, {});
        ASSERT_TRUE(data);
        EXPECT_EQ(data->basis, c.basis);
        // No input was rejected: every clicked kind was offered, and the second run types nothing.
        EXPECT_TRUE(prompter.RejectedInputs().empty());
    }
}

TEST(CompositionForm, MassSharesNeverReachTheNaturalGasMethod) {
    CompositionForm f;
    ScriptedPrompter prompter;
    f.medium_code = 5;
    FormShow(f);
    f.EditG1.text = "100";
    // Mass is set behind the layout's back under code 5. The refusal uses the bad-input message,
    // not the methane range message that 100 % molar methane gets in the table above.
    f.RadioButton3.checked = false;
    f.RadioButton2.checked = true;   // set by other means than the layout offers
    EXPECT_FALSE(ValidateComposition(f, prompter));
    EXPECT_EQ(Messages(prompter), std::vector<std::string>{kBadInput});
}

}  // namespace
}  // namespace veltor
