// "Подобрать прибор" as a user runs it: the candidates listed, the regulatory question, the
// tolerance run offered when nothing fits, the media a family does not measure, the gas dialog.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "cli/scenario.h"
#include "forms/calculation_file.h"
#include "../core/separator_guard.h"

namespace veltor::cli {
namespace {

// Air, 0,3 ... 0,6 MPa, 10 ... 30 °C, measurement kind 0 (decree limit 5 %).
std::string Inputs(const std::string& medium, const std::string& error, const std::string& pmin_to = "1000") {
    // Inputs sets the medium, kind 0, the pressure and temperature ranges and the required error,
    // then the four required flows 100, pmin_to, 150 and 2000. The comparison test reads these
    // back in that order, with 1000 as the default pmin_to.
    return "ComboBox_Environment = " + medium + "\nApplicationType = 0\nEdit_Pabs = 0,3\nEdit_Pabs_do = 0,6\n" +
           "Edit_T = 10\nEdit_T_do = 30\nEdit_Setting = " + error + "\nEditPminOt = 100\nEditPminDo = " + pmin_to +
           "\nEditPmaxOt = 150\nEditPmaxDo = 2000\n";
}

struct Selection {
    ScenarioSession session;
    // Boxes and Lines read the live prompter transcript and result list, not a snapshot. A test
    // that runs Execute again on the same session sees every box recorded so far.
    const std::vector<TranscriptEntry>& Boxes() const { return session.prompter.Transcript(); }
    const std::vector<std::string>& Lines() const { return session.form.ResultChoice.lines; }
};

void Execute(Selection& run, const std::string& scenario) {
    std::string error;
    // Unlike the point-results helper, this one takes no copy, because the accessors above read
    // the session directly.
    ASSERT_TRUE(run.session.ExecuteAll(scenario, error)) << error;
}

const std::string kDecreeQuestion =
    "Введенная погрешность не соответствует \"Постановлению правительства Российской Федерации от 16 ноября 2020г. "
    "№ 1847\". Изменить значение погрешности?";
const std::string kNearestQuestion = "Не удалось подобрать прибор, попробовать найти ближайший подходящий по расходу?";
const std::string kMarketing = "Не удалось подобрать прибор, обратитесь в отдел маркетинга за консультацией.";

TEST(DeviceSelection, FittingDevicesAreListedInOrderOnceEachWithTheGroupOnlyWhenOneFits) {
    test::SeparatorGuard comma(',');
    Selection run;
    // The queued "answer = no" is the reply to the decree question raised by the required error of
    // 1,2 %.
    Execute(run, Inputs("воздух", "1,2") + "answer = no\nclick Button_Calculate\n");
    ASSERT_EQ(run.Boxes().size(), 1u);
    EXPECT_EQ(run.Boxes()[0].text, kDecreeQuestion);
    EXPECT_EQ(run.session.form.Edit_Setting.text, "1,2");   // "No" keeps the typed error
    // The first entry is a header. Only the largest fitting size of each execution carries the
    // accuracy-group note here.
    EXPECT_EQ(run.Lines(), (std::vector<std::string>{
                               "Результаты расчета:",
                               "ВЕЛТОР-Сонар Полнопроходной; DN80;",
                               "ВЕЛТОР-Сонар Полнопроходной; DN100;",
                               "ВЕЛТОР-Сонар Полнопроходной; DN150;",
                               "ВЕЛТОР-Сонар Полнопроходной; DN200; группа точности: повышенная;",
                               "ВЕЛТОР-ВХ7 Полнопроходной-ППС; DN80;",
                               "ВЕЛТОР-ВХ7 Полнопроходной-ДДП; DN80;",
                               "ВЕЛТОР-ВХ7 Полнопроходной-ППС; DN100;",
                               "ВЕЛТОР-ВХ7 Полнопроходной-ППС; DN150; группа точности: повышенная;",
                           }));
    const auto& candidates = run.session.form.Candidates;
    // There are 8 candidates for the 9 lines, because the header line has no record.
    ASSERT_EQ(candidates.size(), 8u);
    // Each kept record is the swept candidate: its flows at the required error cover the request.
    for (const DeviceInfo& c : candidates) {
        // Row 8 of column 2 in the sweep must not exceed the lowest requested flow of 100, and row
        // 0 must reach at least 1000, the upper end of the first requested flow pair.
        EXPECT_LE(c.sweep[8][2].value, 100.0f);
        EXPECT_GE(c.sweep[0][2].value, 1000.0f);
        EXPECT_FLOAT_EQ(c.setting, 1.2f);
    }
}

// A device of the comparison opened from the window: "Расчет погрешности" of the ВЕЛТОР-Сонар DN200
// at the upper required flow, 2000 m3/h, at 0,6 MPa and 30 °C, calculated at once (0,65 % above
// its Qпер), a new calculation that saves as it is shown.
TEST(DeviceSelection, ADeviceOpenedFromTheComparisonIsCalculatedAtTheUpperRequiredFlow) {
    test::SeparatorGuard comma(',');
    Selection run;
    Execute(run, Inputs("воздух", "1,2") + "answer = no\nclick Button_Calculate\n");
    // Lines index 4 is the DN200 entry. Without the header it is candidate 3, which is why the
    // comparison choice queued below is 3.
    ASSERT_EQ(run.Lines().at(4), "ВЕЛТОР-Сонар Полнопроходной; DN200; группа точности: повышенная;");
    // A file name is set first so the check further down can show that opening a device from the
    // comparison clears it.
    run.session.form.calculation_file = "/tmp/selection.veltor.json";
    run.session.prompter.QueueComparisonChoice(3);
    Execute(run, "click Button_Compare\n");
    ASSERT_EQ(run.session.prompter.Compared().size(), 1u);
    const ComparedFlows& required = run.session.prompter.Compared()[0].required;
    // The required flows come straight from Inputs, in order: 100, 1000, 150, 2000.
    EXPECT_EQ(required.bound_flows, (std::array<double, 4>{100.0, 1000.0, 150.0, 2000.0}));
    EXPECT_FLOAT_EQ(required.required_error, 1.2f);

    const MainForm& f = run.session.form;
    EXPECT_EQ(f.ComboBox_CalculationType.item_index, static_cast<int>(ErrorAtFlowCalc));
    EXPECT_EQ(f.ComboBox_DeviceType.text, "ВЕЛТОР-Сонар");
    EXPECT_EQ(f.ComboBox_Dy.text, "200");
    EXPECT_EQ(f.Edit_Pabs.text, "0,6");
    EXPECT_EQ(f.Edit_T.text, "30");
    // The setting becomes 2000, the largest required flow, which the error calculation is run at.
    EXPECT_EQ(f.Edit_Setting.text, "2000");
    EXPECT_EQ(f.RichEdit_Results.lines.back(), "Погрешность измерения: 0,65 %");
    EXPECT_TRUE(f.calculation_file.empty()) << "not the file the selection came from";
    EXPECT_EQ(f.Caption, f.BaseCaption);
    const CalculationRequest saved = RequestToSave(f);
    EXPECT_EQ(saved.type, ErrorAtFlowCalc);
    EXPECT_EQ(saved.dn_mm, 200);
    // The saved request keeps the higher accuracy group shown on the DN200 line.
    EXPECT_EQ(saved.accuracy_group, AccuracyGroup::kHigher);
}

TEST(DeviceSelection, AcceptingTheDecreeLimitSelectsWithIt) {
    test::SeparatorGuard comma(',');
    Selection accepted;
    Execute(accepted, Inputs("воздух", "1,2") + "answer = yes\nclick Button_Calculate\n");
    // Answering yes replaces the typed 1,2 with the limit, written with two decimals.
    EXPECT_EQ(accepted.session.form.Edit_Setting.text, "5,00");
    Selection typed;
    Execute(typed, Inputs("воздух", "5") + "click Button_Calculate\n");
    EXPECT_TRUE(typed.Boxes().empty());   // the limit itself asks nothing
    // Selecting with the accepted limit and selecting with 5 typed directly must give identical
    // lists.
    EXPECT_EQ(accepted.Lines(), typed.Lines());
    // 5 % is looser than 1,2 %: more sizes fit, every one in both groups.
    EXPECT_GT(accepted.Lines().size(), 9u);
    for (const DeviceInfo& c : accepted.session.form.Candidates) EXPECT_EQ(c.accuracy_group, kBothAccuracyGroups);
}

TEST(DeviceSelection, NothingFitsOffersTheToleranceRunWhichAcceptsFlowsJustOutside) {
    test::SeparatorGuard comma(',');
    // DN300 measures up to about 29 660 m3/h at the lower pressure: 32 000 is out, 28 800 (-10 %) in.
    Selection run;
    // The upper end of the first flow pair is raised to 32000, and the queued yes accepts the
    // search for the nearest device.
    Execute(run, Inputs("воздух", "5", "32000") + "answer = yes\nclick Button_Calculate\n");
    ASSERT_EQ(run.Boxes().size(), 1u);
    EXPECT_EQ(run.Boxes()[0].caption, "Подтверждение");
    EXPECT_EQ(run.Boxes()[0].text, kNearestQuestion);
    // Accepting the question turns the tolerance checkbox on, and the run is repeated with it.
    EXPECT_TRUE(run.session.form.CB_Tolerance.checked);
    EXPECT_EQ(run.Lines(), (std::vector<std::string>{"Результаты расчета:", "ВЕЛТОР-Сонар Полнопроходной; DN300;"}));
}

TEST(DeviceSelection, AnsweringNoEndsTheRunAndASecondFailureIsNotAskedAgain) {
    test::SeparatorGuard comma(',');
    Selection declined;
    Execute(declined, Inputs("воздух", "5", "32000") + "answer = no\nclick Button_Calculate\n");
    ASSERT_EQ(declined.Boxes().size(), 1u);
    EXPECT_FALSE(declined.session.form.CB_Tolerance.checked);
    EXPECT_TRUE(declined.session.form.Candidates.empty());
    // When no device is selected, the list holds only this shorter header.
    EXPECT_EQ(declined.Lines(), (std::vector<std::string>{"Результаты:"}));

    Selection again;
    // 40000 fails even with the tolerance, so the second failure shows the marketing message in
    // place of the question, and the list is left empty.
    Execute(again, Inputs("воздух", "5", "40000") + "answer = yes\nclick Button_Calculate\n");
    ASSERT_EQ(again.Boxes().size(), 2u);
    EXPECT_EQ(again.Boxes()[0].text, kNearestQuestion);
    EXPECT_EQ(again.Boxes()[1].kind, "message");
    EXPECT_EQ(again.Boxes()[1].caption, "Подтверждение");
    EXPECT_EQ(again.Boxes()[1].text, kMarketing);
    EXPECT_TRUE(again.Lines().empty());

    // The next press starts without the tolerance and asks again.
    Execute(again, "answer = no\nclick Button_Calculate\n");
    ASSERT_EQ(again.Boxes().size(), 3u);
    EXPECT_EQ(again.Boxes()[2].text, kNearestQuestion);
}

TEST(DeviceSelection, AFamilyThatDoesNotMeasureTheMediumIsSkipped) {
    test::SeparatorGuard comma(',');
    struct Case {
        const char* medium;
        // These flags say, per medium, whether lines of the acoustic family, the ППС execution and
        // the ДДП execution are expected in the result.
        bool sonar, vortex_pps, vortex_ddp;
    };
    const Case cases[] = {
        {"этан", true, false, false},
        {"углекислый газ", false, true, true},
        {"кислород", true, false, false},
        {"Водяной пар", false, false, true},
    };
    for (const Case& c : cases) {
        Selection run;
        std::string scenario = Inputs(c.medium, "5") + "click Button_Calculate\n";
        if (std::string(c.medium) == "Водяной пар") {
            // Steam needs higher temperatures. The lengths 11 and 14 are exactly those of "Edit_T
            // = 10" and "Edit_T_do = 30", so only the values are replaced.
            scenario.replace(scenario.find("Edit_T = 10"), 11, "Edit_T = 150");
            scenario.replace(scenario.find("Edit_T_do = 30"), 14, "Edit_T_do = 200");
        }
        Execute(run, scenario);
        ASSERT_GE(run.Lines().size(), 2u) << c.medium;
        bool sonar = false, pps = false, ddp = false;
        for (const std::string& line : run.Lines()) {
            // The trailing space keeps longer family names that merely begin with the same text
            // from matching.
            sonar |= line.starts_with("ВЕЛТОР-Сонар ");
            pps |= line.find("ППС") != std::string::npos;
            ddp |= line.find("ДДП") != std::string::npos;
        }
        EXPECT_EQ(sonar, c.sonar) << c.medium;
        EXPECT_EQ(pps, c.vortex_pps) << c.medium;
        EXPECT_EQ(ddp, c.vortex_ddp) << c.medium;
    }
}

TEST(DeviceSelection, AnotherExecutionInTheModificationListTriesOnlyThatExecution) {
    test::SeparatorGuard comma(',');
    Selection run;
    // The inputs are applied without pressing Calculate, so the modification list is filled before
    // an item is chosen from it.
    Execute(run, Inputs("воздух", "5"));
    // Select is called on the control directly, not through a scenario line, so the choice made is
    // the one the next press uses.
    run.session.form.ComboBox_DeviceModification.Select(1);   // "Врезная"
    Execute(run, "click Button_Calculate\n");
    // On failure, ScenarioText prints the session as scenario text to help diagnose the list.
    ASSERT_GE(run.Lines().size(), 2u) << ScenarioText(run.session);
    for (std::size_t i = 1; i < run.Lines().size(); ++i) EXPECT_TRUE(run.Lines()[i].starts_with("ВЕЛТОР-Сонар Врезной; DN"));
    for (const DeviceInfo& c : run.session.form.Candidates) EXPECT_EQ(c.device_type, kSonar);
}

TEST(DeviceSelection, NaturalGasAsksItsDataOnceAndACancelledDialogEndsTheRun) {
    test::SeparatorGuard comma(',');
    const std::string gas = Inputs("газ природный, метод расчета ГОСТ 30319.2-2015", "5");
    Selection run;
    // "TForm2 = ok" accepts the gas dialog with its current data. The dialog is asked once per
    // run, not once per candidate.
    Execute(run, gas + "TForm2 = ok\nclick Button_Calculate\n");
    ASSERT_EQ(run.Boxes().size(), 1u);
    EXPECT_EQ(run.Boxes()[0].kind, "dialog");
    EXPECT_FALSE(run.session.form.Candidates.empty());
    // Every candidate carries the same standard density taken from the dialog.
    for (const DeviceInfo& c : run.session.form.Candidates) EXPECT_FLOAT_EQ(c.rho_st, 0.6833f);

    Selection cancelled;
    Execute(cancelled, gas + "TForm2 = cancel\nclick Button_Calculate\n");
    ASSERT_EQ(cancelled.Boxes().size(), 1u);   // no failing point, no question
    EXPECT_EQ(cancelled.Boxes()[0].answer, "cancel");
    EXPECT_TRUE(cancelled.session.form.Candidates.empty());
}

}  // namespace
}  // namespace veltor::cli
