// The scenario runner itself: reading the lines, the scripted user, the two outputs and the command.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cli/commands.h"
#include "cli/scenario.h"
#include "../core/separator_guard.h"
#include "../core/temp_folder.h"

namespace veltor::cli {
namespace {

struct MalformedCase {
    const char* name;
    const char* scenario;
    const char* error;
};

const MalformedCase kMalformed[] = {
    {"UnknownControl", "# start\nComboBox_Nothing = 1\n", "line 2: unknown control 'ComboBox_Nothing'"},
    {"ComboBoxItemNotInTheList", "ComboBox_CalculationType = Расчет\n",
     "line 1: ComboBox_CalculationType has no item 'Расчет' now"},
    {"ComboBoxIndexPastTheEnd", "ComboBox_CalculationType = #6\n",
     "line 1: ComboBox_CalculationType has no item '#6' now"},
    // Device selection leaves the device list empty and disabled.
    {"DeviceBeforeCalculationType", "ComboBox_DeviceType = ВЕЛТОР-ВХ7\n",
     "line 1: ComboBox_DeviceType has no item 'ВЕЛТОР-ВХ7' now"},
    {"HiddenEdit", "ComboBox_CalculationType = Расчет погрешности\n\nEdit_Pabs_do = 1\n",
     "line 3: Edit_Pabs_do is hidden, disabled or read-only"},
    {"CheckBoxTakesNoWord", "CheckBox_Report = yes\n", "line 1: CheckBox_Report takes 1 or 0"},
    {"RadioButtonCleared", "RadioButton_SU = 0\n",
     "line 1: RadioButton_SU is cleared by choosing another button of its group"},
    {"UnknownButton", "click Button_Nothing\n", "line 1: unknown control 'Button_Nothing'"},
    {"LabelGivenAValue", "Label_Pabs = x\n", "line 1: Label_Pabs takes no value"},
    {"UnknownDialogEdit", "TForm2.Edit9 = 1\n", "line 1: TForm2 has no edit or radio button 'Edit9'"},
    {"DialogAnswerNotOkOrCancel", "TForm3 = maybe\n", "line 1: TForm3 takes ok or cancel"},
    {"UnknownAnswer", "answer = perhaps\n", "line 1: answer takes yes, no, ok or cancel"},
    {"LineWithoutEquals", "Edit_Pabs 0,5\n", "line 1: expected 'CONTROL = VALUE' or 'click CONTROL'"},
    {"ApplicationTypePastTheEnd", "ApplicationType = 7\n", "line 1: ApplicationType has no item 7"},
    // Text that is not UTF-8 is refused before anything runs, naming its first line.
    {"InvalidByte", "# start\nEdit_Pabs = 0,5\xff\n", "line 2: the text is not valid UTF-8"},
    {"OverlongSlash", "Edit_Pabs = \xc0\xaf\n", "line 1: the text is not valid UTF-8"},
    {"Surrogate", "\nEdit_Pabs = \xed\xa0\x80\n", "line 2: the text is not valid UTF-8"},
    {"CutSequenceAtTheEnd", "Edit_Pabs = \xd0", "line 1: the text is not valid UTF-8"},
    // A quoted control name or value never carries a terminal's commands into the error line.
    {"EscapeInControlName", "ComboBox_\x1b[2J = 1\n", "line 1: unknown control 'ComboBox_\\x1b[2J'"},
    {"C1CommandInValue", "ComboBox_CalculationType = \xc2\x9b" "31m\x07\n",
     "line 1: ComboBox_CalculationType has no item '\\xc2\\x9b31m\\x07' now"},
    // Т20 unchecks and hides the additional errors.
    {"T20AdditionalErrorsHidden",
     "ComboBox_CalculationType = Расчет погрешности\nComboBox_DeviceType = ВЕЛТОР-Т20\nCheckBox_DopError = 1\n",
     "line 3: CheckBox_DopError is hidden or disabled"},
};

class MalformedTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedTest, StopsWithTheLineAndTheReason) {
    const ScenarioResult r = RunScenario(GetParam().scenario, {});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, GetParam().error);
    EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(Scenario, MalformedTest, ::testing::ValuesIn(kMalformed),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(ScenarioTest, ControlsTakeTheirValuesAsAUserSetsThem) {
    ScenarioSession s;
    std::string error;
    ASSERT_TRUE(s.ExecuteAll("\xEF\xBB\xBF# comment\r\n"
                             "ComboBox_CalculationType = #4\r\n"
                             "ComboBox_DeviceType = ВЕЛТОР-ВХ7\n"
                             "  TForm1.ComboBox_DeviceModification = Полнопроходной - ДДП  \n"
                             "Edit_Pabs = \n"
                             "CheckBox_DopError = 1\n"
                             "CheckBox_DopError = 1\n",
                             error))
        << error;
    EXPECT_EQ(s.form.CalcType, ErrorAtFlowCalc);
    EXPECT_EQ(s.form.ComboBox_DeviceModification.item_index, 1);
    EXPECT_EQ(s.form.Edit_Pabs.text, "");
    // The box was clicked once (its handler showed the ambient inputs); the second line changed nothing.
    EXPECT_TRUE(s.form.CheckBox_DopError.checked);
    EXPECT_TRUE(s.form.Edit_TsredyOt.visible);
    EXPECT_TRUE(s.prompter.Transcript().empty());
}

TEST(ScenarioTest, DialogScriptsApplyToTheNextOpeningInOrder) {
    test::SeparatorGuard comma(',');
    ScenarioSession s;
    std::string error;
    const std::string gost2 =
        "ComboBox_CalculationType = Расчет погрешности\nComboBox_DeviceType = ВЕЛТОР-ВХ7\n"
        "ComboBox_DeviceModification = Полнопроходной - ППС\n"
        "ComboBox_Environment = Газ природный, Метод расчета ГОСТ30319.2-2015\nComboBox_Dy = 100\n"
        "Edit_Pabs = 0,5\nEdit_T = 20\nEdit_Setting = 500\n";
    ASSERT_TRUE(s.ExecuteAll(gost2 + "TForm2.Edit1 = 0,75\nTForm2 = cancel\nclick Button_Calculate\n"
                                     "TForm2.Edit1 = 0,72\nclick Button_Calculate\n",
                             error))
        << error;
    const auto& t = s.prompter.Transcript();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].answer, "cancel");
    EXPECT_EQ(t[1].answer, "ok");
    EXPECT_FLOAT_EQ(s.form.Device.rho_st, 0.72f);
}

TEST(ScenarioTest, ADialogInputTheDialogDoesNotTakeIsMalformedAtItsOwnLine) {
    test::SeparatorGuard comma(',');
    const std::string gost2 =
        "ComboBox_CalculationType = Расчет погрешности\nComboBox_DeviceType = ВЕЛТОР-ВХ7\n"
        "ComboBox_DeviceModification = Полнопроходной - ППС\n"
        "ComboBox_Environment = Газ природный, Метод расчета ГОСТ30319.2-2015\nComboBox_Dy = 100\n"
        "Edit_Pabs = 0,5\nEdit_T = 20\nEdit_Setting = 500\n";   // lines 1..8
    const std::string gost3 =
        "ComboBox_CalculationType = Расчет погрешности\nComboBox_DeviceType = ВЕЛТОР-ВХ7\n"
        "ComboBox_DeviceModification = Полнопроходной - ППС\n"
        "ComboBox_Environment = Газ природный, Метод расчета ГОСТ30319.3-2015\nComboBox_Dy = 100\n"
        "Edit_Pabs = 0,5\nEdit_T = 20\nEdit_Setting = 500\n";   // lines 1..8
    struct Case {
        std::string scenario, error;
    };
    const Case cases[] = {
        // A radio button is chosen by 1; 0 is nothing the user can do to it.
        {gost2 + "TForm2.Edit1 = 0,7\nTForm2.RadioButton1 = 0\n# the dialog opens below\nclick Button_Calculate\n",
         "line 10: TForm2 did not take RadioButton1 = 0 (hidden, disabled or not given such a value)"},
        // ГОСТ 30319.3 takes no mass basis: its button is hidden. The dialog opens at the second click.
        {gost3 + "TForm3.EditG1 = 95\nTForm3.EditG2 = 3\nTForm3.EditG4 = 2\nclick Button_Calculate\n"
                 "TForm3.RadioButton2 = 1\nclick Button_Calculate\n",
         "line 13: TForm3 did not take RadioButton2 = 1 (hidden, disabled or not given such a value)"},
    };
    for (const Case& c : cases) {
        const ScenarioResult r = RunScenario(c.scenario, {});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.error);
        EXPECT_EQ(r.out, "");
    }
    // The same dialogs with inputs they take run to the end.
    EXPECT_EQ(RunScenario(gost2 + "TForm2.Edit1 = 0,7\nTForm2.RadioButton1 = 1\nclick Button_Calculate\n", {}).status, 0);
}

TEST(ScenarioTest, QuestionsAndTheSaveDialogTakeQueuedAnswersThenTheCautiousOne) {
    ScenarioPrompter p;
    p.QueueAnswer(Answer::kYes);
    p.QueueSaveFile(std::string("/tmp/report.xlsx"));
    EXPECT_EQ(p.Ask("Подтверждение", "Сохранить?", Buttons::kYesNo), Answer::kYes);
    EXPECT_EQ(p.Ask("Подтверждение", "Сохранить?", Buttons::kYesNo), Answer::kNo);
    EXPECT_EQ(p.Ask("Подтверждение", "Продолжить?", Buttons::kOkCancel), Answer::kCancel);
    EXPECT_EQ(p.ChooseSaveFile("Отчет", "*.xlsx"), std::optional<std::string>("/tmp/report.xlsx"));
    EXPECT_EQ(p.ChooseSaveFile("Отчет", "*.xlsx"), std::nullopt);
    const std::array<const char*, 5> answers{"yes", "no (not scripted)", "cancel (not scripted)", "/tmp/report.xlsx",
                                             "cancel (not scripted)"};
    ASSERT_EQ(p.Transcript().size(), answers.size());
    for (std::size_t i = 0; i < answers.size(); ++i) EXPECT_EQ(p.Transcript()[i].answer, answers[i]) << i;
}

TEST(ScenarioTest, TextOutputEscapesLineBreaksAndShowsTheVisibleResults) {
    const ScenarioResult r = RunScenario(
        "ComboBox_CalculationType = Расчет погрешности\nComboBox_DeviceType = ВЕЛТОР-ВХ7-Сонар\n"
        "ComboBox_DeviceModification = Полнопроходной\nComboBox_Environment = вода\nComboBox_Dy = 50\n"
        "click Button_Calculate\n",
        {});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "message: caption=Внимание! icon=warning text=                       Расчет невозможен!\\r\\n"
              "Отсутствуют настройки для данного газа или жидкости! \n"
              "RichEdit_Results:\n"
              "  Результаты расчета:\n");
}

TEST(ScenarioTest, JsonOutputHoldsTheTranscriptTheControlsAndTheRecord) {
    test::SeparatorGuard keep('.');
    ScenarioOptions json;
    json.json = true;
    json.decimal_separator = ',';
    const ScenarioResult r = RunScenario(
        "ComboBox_CalculationType = Расчет погрешности\nComboBox_DeviceType = ВЕЛТОР-ВХ7\n"
        "ComboBox_DeviceModification = Полнопроходной - ППС\nComboBox_Environment = Воздух\nComboBox_Dy = 100\n"
        "Edit_Pabs = 0\nEdit_T = 20\nEdit_Setting = 500\nclick Button_Calculate\n",
        json);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("{\"transcript\":[{\"kind\":\"message\",\"caption\":\"Внимание!\",\"icon\":\"warning\","
                          "\"text\":\"Некорректно указано давление P! \",\"answer\":\"\"}],\"form\":{",
                          0),
              0u);
    EXPECT_NE(r.out.find("\"Edit_Pabs\":{\"kind\":\"edit\",\"text\":\"0\",\"visible\":true,\"enabled\":true,"
                         "\"read_only\":false,\"invalid\":true,\"colour\":\"red\"}"),
              std::string::npos);
    EXPECT_NE(r.out.find("\"ranges\":[[{\"value\":0,\"wet_steam\":0},"), std::string::npos);
    EXPECT_NE(r.out.find("\"model_flows\":{\"entries\":["), std::string::npos);
    EXPECT_EQ(r.out.back(), '\n');
}

TEST(ExamplesTest, EveryExampleScenarioRunsWithoutAnUnscriptedAnswer) {
    int examples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VELTOR_EXAMPLES_DIR)) {
        if (entry.path().extension() != ".txt") continue;   // scenarios; the tables are batches
        std::ifstream file(entry.path());
        std::ostringstream text;
        text << file.rdbuf();
        ScenarioOptions options;
        options.decimal_separator = ',';
        test::SeparatorGuard keep('.');
        const ScenarioResult r = RunScenario(text.str(), options);
        EXPECT_EQ(r.status, 0) << entry.path() << ": " << r.err;
        EXPECT_EQ(r.out.find("not scripted"), std::string::npos) << entry.path();
        ++examples;
    }
    EXPECT_GE(examples, 3);
}

TEST(RunCommandTest, ReadsTheFileAndReportsMalformedScenariosAndBadArguments) {
    const test::TempFolder temp;
    const std::filesystem::path& dir = temp.path();
    const auto good = dir / "good.txt";
    const auto bad = dir / "bad.txt";
    std::ofstream(good) << "ComboBox_CalculationType = Расчет расхода\n";
    std::ofstream(bad) << "ComboBox_CalculationType = Расчет расхода\nclick Nothing\n";
    // Names that are no regular file: each would have run as an empty or a cut scenario.
    const auto fifo = dir / "fifo.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);   // opening it for reading would wait for a writer
    const auto link = dir / "link.txt";
    std::filesystem::create_symlink(good, link);   // a link to a scenario reads as the scenario
    const auto below_file = good / "scenario.txt";

    struct Case {
        std::vector<std::string> args;
        int status;
        const char* err;
    };
    const Case cases[] = {
        {{good.string(), "--decimal-separator", ","}, 0, ""},
        {{bad.string()}, 2, ": line 2: unknown control 'Nothing'\n"},
        {{(dir / "missing.txt").string()}, 2, "cannot read"},
        {{dir.string()}, 2, "': not a regular file\n"},
        {{fifo.string()}, 2, "': not a regular file\n"},
        {{below_file.string()}, 2, "': no such file\n"},
        {{link.string()}, 0, ""},
        // Looks like a regular file, but no byte of it can be read.
        {{"/proc/self/mem"}, 2, "cannot read '/proc/self/mem': read error\n"},
        {{good.string(), "--decimal-separator", "0"}, 2, "--decimal-separator: '0' is neither ',' nor '.'; see"},
        {{good.string(), "--decimal-separator", ",,"}, 2, "--decimal-separator: ',,' is neither ',' nor '.'; see"},
        {{good.string(), "--decimal-separator"}, 2, "--decimal-separator: 1 required ,|. missing; see"},
        {{}, 2, "SCENARIO is required; see veltor-calc run --help\n"},
        {{good.string(), "--verbose"}, 2, "unknown option '--verbose'; see veltor-calc run --help\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string_view> args(c.args.begin(), c.args.end());
        std::ostringstream out, err;
        test::SeparatorGuard keep('.');
        EXPECT_EQ(RunScenarioCommand(args, out, err), c.status) << err.str();
        EXPECT_NE(err.str().find(c.err), std::string::npos) << err.str();
        EXPECT_EQ(out.str().empty(), c.status != 0);
        const std::string said = err.str();
        if (c.status != 0) {
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        }
    }
}

}  // namespace
}  // namespace veltor::cli
