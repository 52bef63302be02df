// What a user reads after "Рассчитать" in the point calculations: the range box, the error or flow
// text, the legend, the abbreviation line and the chart, for every family and execution.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cli/scenario.h"
#include "core/build_version.h"
#include "forms/scripted_prompter.h"
#include "forms/startup.h"
#include "core/number_text.h"
#include "../core/separator_guard.h"
#include "../core/temp_folder.h"

namespace veltor::cli {
namespace {

struct UserSession {
    ScenarioSession session;
    std::vector<TranscriptEntry> boxes;   // every message box and dialog of the calculation
};

// Execute runs the whole scenario through ExecuteAll and then copies the prompter transcript into
// boxes. The ASSERT inside this void helper only returns from the helper, so a failing scenario is
// reported with its error, the copy is skipped and the calling test goes on with boxes left as
// they were.
void Execute(UserSession& run, const std::string& scenario) {
    std::string error;
    ASSERT_TRUE(run.session.ExecuteAll(scenario, error)) << error;
    run.boxes = run.session.prompter.Transcript();
}

// Device builds the five selection lines every scenario here starts with, each as "Name = value"
// ending in a newline, in the order calculation type, device, modification, medium, diameter. For
// example, Device("A", "B", "C", "D", "100") ends with "ComboBox_Dy = 100\n".
std::string Device(const char* type, const char* device, const char* modification, const char* medium, const char* dn) {
    return std::string("ComboBox_CalculationType = ") + type + "\nComboBox_DeviceType = " + device +
           "\nComboBox_DeviceModification = " + modification + "\nComboBox_Environment = " + medium +
           "\nComboBox_Dy = " + dn + "\n";
}

// Count matches the caption exactly and ignores kind and text, so two boxes with the same caption
// count as two, and an empty transcript gives 0.
int Count(const std::vector<TranscriptEntry>& boxes, std::string_view caption) {
    int n = 0;
    for (const auto& b : boxes) n += b.caption == caption ? 1 : 0;
    return n;
}

// kRangeBox is the exact caption of the flow-range information box that Count and the loops below
// look for.
const std::string kRangeBox = "Диапазоны измеряемых расходов!";

TEST(PointResults, TheRangeBoxAppearsOncePerCalculationOnlyWhenAsked) {
    // Scenario inputs such as "0,5" and the expected texts use a comma as the decimal separator,
    // so each test runs under a comma separator guard.
    test::SeparatorGuard comma(',');
    const std::string vx7 = Device("Расчет погрешности", "ВЕЛТОР-ВХ7", "Полнопроходной - ППС", "Воздух", "100") +
                            "Edit_Pabs = 0,5\nEdit_T = 20\nEdit_Setting = 500\n";
    UserSession plain;
    // Without CheckBox_FlowRange the calculation must show no range box at all.
    Execute(plain, vx7 + "click Button_Calculate\n");
    EXPECT_EQ(Count(plain.boxes, kRangeBox), 0);

    UserSession asked;
    // The checkbox is set once and Calculate is pressed twice, so the expected count of 2 shows
    // that the setting stays on between presses and that each press shows its own box.
    Execute(asked, vx7 + "CheckBox_FlowRange = 1\nclick Button_Calculate\nclick Button_Calculate\n");
    EXPECT_EQ(Count(asked.boxes, kRangeBox), 2);   // one for each of the two calculations
    for (const auto& b : asked.boxes) {
        if (b.caption != kRangeBox) continue;
        EXPECT_EQ(b.icon, Icon::kInformation);
        // rfind with position 0 tests that the text begins with the four flows. The lines are
        // separated by "\n\r" in that order.
        EXPECT_EQ(b.text.rfind("Q пор.= 25,1 м3/ч;\n\rQ наим.= 25,2 м3/ч;\n\rQ перех.= 100 м3/ч;\n\rQ наиб.= 6178 м3/ч;", 0), 0u)
            << b.text;
        // The working conditions follow the flows in the same box, with the pressure given to six
        // decimals and the temperature to two.
        EXPECT_NE(b.text.find("P абс.= 0,500000 MПа.\n\rT газа= 20,00 град. С."), std::string::npos) << b.text;
    }
}

TEST(PointResults, WetSteamIsStarredAndExplained) {
    test::SeparatorGuard comma(',');
    UserSession run;
    Execute(run, Device("Расчет погрешности", "ВЕЛТОР-ВХ7", "Полнопроходной - ДДП", "Водяной пар", "100") +
                     "CheckBox_FlowRange = 1\nEdit_Pabs = 0,6\nEdit_T = 150\nEdit_Setting = 300\nclick Button_Calculate\n");
    // An ASSERT is used here so that the star check below runs against exactly one range box.
    ASSERT_EQ(Count(run.boxes, kRangeBox), 1);
    for (const auto& b : run.boxes) {
        if (b.caption == kRangeBox) {
            EXPECT_NE(b.text.find("*"), std::string::npos) << b.text;
        }
    }
    const MainForm& f = run.session.form;
    // The star in the range box is tied to the wet-steam entry of this abbreviation line.
    EXPECT_EQ(f.Label_Abbreviation.text, "Сокращения: РУ - рабочие условия, СУ - стандартные условия, * - влажный пар.");
    EXPECT_FALSE(f.ChartError.SeriesError.empty());
}

TEST(PointResults, DialogRefusalsStandInTheTranscriptBeforeTheDialogCloses) {
    test::SeparatorGuard comma(',');
    UserSession run;
    Execute(run, Device("Расчет погрешности", "ВЕЛТОР-ВХ7", "Полнопроходной - ППС",
                        "Газ природный, Метод расчета ГОСТ30319.2-2015", "100") +
                     "Edit_Pabs = 0,5\nEdit_T = 20\nEdit_Setting = 500\nTForm2.Edit1 = 0,5\nclick Button_Calculate\n");
    // Exactly two entries are expected: the refusal message is recorded first, and the dialog
    // follows as a cancelled entry.
    ASSERT_EQ(run.boxes.size(), 2u);
    EXPECT_EQ(run.boxes[0].text,
              "       В соответствии с ГОСТ 30319.2 плотность газа\r\n должна удовлетворять диапазону от 0.66 до 1.05 кг/м3");
    EXPECT_EQ(run.boxes[1].kind, "dialog");
    EXPECT_EQ(run.boxes[1].answer, "cancel");
    // An upper flow still at zero shows that no range was calculated after the cancelled dialog.
    EXPECT_EQ(run.session.form.Device.ranges[0].q_naib().value, 0.0f);   // the calculation ended there
}

// One size of every family and execution, through both point calculations.
struct FamilyCase {
    // name only names the instantiated test (see the generator below). The other four fields are
    // passed unchanged to Device.
    const char* name;
    const char* device;
    const char* modification;
    const char* medium;
    const char* dn;
};

// Each entry is run twice by FamilyTest, once for the flow calculation and once for the error
// calculation.
const FamilyCase kFamilies[] = {
    {"SonarFullBoreAirDn100", "ВЕЛТОР-Сонар", "Полнопроходная", "воздух", "100"},
    {"SonarInsertNitrogenDn200", "ВЕЛТОР-Сонар", "Врезная", "азот", "200"},
    {"SonarProbeAirDn500", "ВЕЛТОР-Сонар", "Погружная", "воздух", "500"},
    {"SonarMonoProbeOxygenDn300", "ВЕЛТОР-Сонар", "Моно-погружная", "кислород", "300"},
    {"SonarMFullBoreAirDn50", "ВЕЛТОР-Сонар-М", "Полнопроходная", "воздух", "50"},
    {"Vx7SonarFullBoreAirDn80", "ВЕЛТОР-ВХ7-Сонар", "Полнопроходной", "воздух", "80"},
    {"Vx7SonarProbeNitrogenDn1000", "ВЕЛТОР-ВХ7-Сонар", "Погружной", "азот", "1000"},
    {"Vx7DdpNitrogenDn150", "ВЕЛТОР-ВХ7", "Полнопроходной - ДДП", "Азот", "150"},
    {"T20PpsAirDn80", "ВЕЛТОР-Т20", "Полнопроходной - ППС", "Воздух", "80"},
};

class FamilyTest : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(FamilyTest, ErrorAtFlowAndFlowAtErrorGiveTheirTextsLegendAndChart) {
    test::SeparatorGuard comma(',');
    const FamilyCase& c = GetParam();
    // For this family both scenarios leave out the RadioButton_RU line. Every other family
    // computes at working conditions.
    const bool t20 = std::string(c.device) == "ВЕЛТОР-Т20";

    UserSession flow_run;
    // Edit_Setting = 3 is the error this flow calculation works from.
    Execute(flow_run, Device("Расчет расхода", c.device, c.modification, c.medium, c.dn) +
                          (t20 ? "" : "RadioButton_RU = 1\n") +
                          "CheckBox_FlowRange = 1\nEdit_Pabs = 0,4\nEdit_T = 20\nEdit_Setting = 3\nclick Button_Calculate\n");
    const MainForm& f = flow_run.session.form;
    const DeviceInfo& d = f.Device;
    // This is an ASSERT because the midpoint flow below is only meaningful when the range is
    // positive.
    ASSERT_GT(d.ranges[0].q_naib().value, 0.0f) << c.device << " " << c.modification;
    EXPECT_LE(d.ranges[0].q_naim().value, d.ranges[0].q_naib().value);
    EXPECT_EQ(Count(flow_run.boxes, kRangeBox), 1);
    EXPECT_FALSE(f.ChartError.SeriesError.empty());
    EXPECT_TRUE(f.RichEdit_Legend.visible);
    ASSERT_GE(f.RichEdit_Results.lines.size(), 2u);

    // The error at the middle of the range lies between the two error figures.
    const float q_mid = (d.ranges[0].q_naim().value + d.ranges[0].q_naib().value) / 2;
    UserSession error_run;
    Execute(error_run, Device("Расчет погрешности", c.device, c.modification, c.medium, c.dn) +
                           (t20 ? "" : "RadioButton_RU = 1\n") + "Edit_Pabs = 0,4\nEdit_T = 20\nEdit_Setting = " +
                           FormatFixed(q_mid, 1) + "\nclick Button_Calculate\n");
    const DeviceInfo& e = error_run.session.form.Device;
    // The required error must lie between the base error and the error at the minimum flow. A
    // slack of 1e-6 absorbs float rounding at either end.
    EXPECT_GE(e.err_required, e.err_base - 1e-6f) << c.device << " " << c.modification;
    EXPECT_LE(e.err_required, e.err_at_min + 1e-6f) << c.device << " " << c.modification;
    EXPECT_FALSE(error_run.session.form.ChartError.SeriesError.empty());
}

// The generator turns each case's name into the test-name suffix. gtest accepts only letters,
// digits and underscores there, and each name must be unique.
INSTANTIATE_TEST_SUITE_P(Families, FamilyTest, ::testing::ValuesIn(kFamilies),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(PointResults, AGaugePressureChosenBesideTheInputIsStatedAndTheBudgetShownOnDemand) {
    test::SeparatorGuard comma(',');
    // ВЕЛТОР-ВХ7 DN100, air; 0,4 MPa gauge over 0,101325 MPa; 500 m3/h is above Qпер, so 1,0 %;
    // ambient 20..20 °C: sqrt(1,0² + 0,14²) = 1,0098 %.
    const std::string vx7 = Device("Расчет погрешности", "ВЕЛТОР-ВХ7", "Полнопроходной - ППС", "Воздух", "100") +
                            "ComboBox_PressureKind = избыточное\nEdit_Pabs = 0,4\nEdit_T = 20\nEdit_Setting = 500\n"
                            "CheckBox_DopError = 1\nEdit_TsredyOt = 20\nEdit_TsredyDo = 20\n";
    UserSession run;
    // Button_Budget is pressed after Calculate, so the budget box describes the calculation just
    // made.
    Execute(run, vx7 + "click Button_Calculate\nclick Button_Budget\n");
    const auto& f = run.session.form;
    EXPECT_TRUE(f.Edit_Patm.visible);
    // Choosing the gauge kind renames the pressure label and shows the atmospheric-pressure field.
    EXPECT_EQ(f.Label_Pabs.text, "Изб. давление газа");
    ASSERT_GE(f.RichEdit_Results.lines.size(), 3u);
    EXPECT_EQ(f.RichEdit_Results.lines[1], "Погрешность измерения: 1,01 %");
    // The last results line gives both figures: gauge 0,4 MPa and absolute 0,4 + 0,101325 =
    // 0,501325 MPa.
    EXPECT_EQ(f.RichEdit_Results.lines.back(), "Избыточное давление 0,4 МПа (абсолютное 0,501325 МПа)");
    // p_work is held in kPa: 0,501325 MPa is 501.325. The comparison is exact float equality.
    EXPECT_EQ(f.Device.p_work, 501.325f);
    ASSERT_EQ(Count(run.boxes, "Составляющие погрешности"), 1);
    for (const auto& b : run.boxes) {
        if (b.caption != "Составляющие погрешности") continue;
        EXPECT_NE(b.text.find("Постоянная составляющая: 0,14 %"), std::string::npos) << b.text;
        EXPECT_NE(b.text.find("Добавка 0,1 %: не учитывается"), std::string::npos) << b.text;
        EXPECT_NE(b.text.find("Суммарная погрешность: 1,01 %"), std::string::npos) << b.text;
    }
    // A change of an input takes the budget away with the results.
    UserSession changed;
    // Editing the temperature after a calculation must hide the budget button again.
    Execute(changed, vx7 + "click Button_Calculate\nEdit_T = 25\n");
    EXPECT_FALSE(changed.session.form.Button_Budget.visible);
}

// The range check's budget lists, under the required error taken apart, the errors its table states
// at each point: ВЕЛТОР-ВХ7 DN100 on air, 0,3 ... 0,6 MPa, 10 ... 30 °C, 1,5 % over ambient −20 ...
// 10 °C (A = 0,6): Qнаиб at 1,0 % gives sqrt(1 + 0,14² + 0,6²) = 1,17 %.
TEST(RangeResults, TheBudgetListsTheErrorsOfTheTableAtEachPoint) {
    test::SeparatorGuard comma(',');
    UserSession run;
    Execute(run, Device("Метрологический расчет", "ВЕЛТОР-ВХ7", "Полнопроходной - ППС", "Воздух", "100") +
                     "Edit_Pabs = 0,3\nEdit_Pabs_do = 0,6\nEdit_T = 10\nEdit_T_do = 30\nEdit_Setting = 1,5\n"
                     "CheckBox_DopError = 1\nEdit_TsredyOt = -20\nEdit_TsredyDo = 10\nclick Button_Calculate\n"
                     "click Button_Budget\n");
    ASSERT_EQ(Count(run.boxes, "Составляющие погрешности"), 1);
    for (const auto& b : run.boxes) {
        if (b.caption != "Составляющие погрешности") continue;
        EXPECT_NE(b.text.find("Требуемая погрешность: 1,50 %"), std::string::npos) << b.text;
        // The surrounding newlines make this match a whole line of the box rather than part of
        // one.
        EXPECT_NE(b.text.find("\nPабс. 0,3 МПа, t 10 °C, Q наиб. 3837 м3/ч: δ прибора 1,00 %, суммарная 1,17 %\n"),
                  std::string::npos)
            << b.text;
        // At the lower flow of the high-pressure, high-temperature corner, the total reaches
        // exactly the required 1,50 % only with the addition, as the suffix states.
        EXPECT_NE(b.text.find("Pабс. 0,6 МПа, t 30 °C, Q наим. 64,5 м3/ч: δ прибора 1,26 %, суммарная 1,50 % (с добавкой)"),
                  std::string::npos)
            << b.text;
    }
}

TEST(PointResults, TheAtmosphericPressureOfAGaugeCalculationIsOfferedAgainNextTime) {
    test::SeparatorGuard comma(',');
    // The temp folder gives each run its own settings file, so what the first session stores is
    // read back only by the second session of this test.
    test::TempFolder folder;
    const std::string settings = (folder.path() / "veltor_p.ini").string();
    const std::string vx7 = Device("Расчет погрешности", "ВЕЛТОР-ВХ7", "Полнопроходной - ППС", "Воздух", "100") +
                            "Edit_Pabs = 0,4\nEdit_T = 20\nEdit_Setting = 500\n";
    UserSession first;
    first.session.form.pressure_settings_file = settings;
    Execute(first, vx7 + "ComboBox_PressureKind = избыточное\nEdit_Patm = 0,0987\nclick Button_Calculate\n");
    EXPECT_NEAR(first.session.form.Device.p_work, 498.7f, 1e-3f);   // 400 + 98.7 kPa
    UserSession next;
    next.session.form.pressure_settings_file = settings;
    // A session that has not run any scenario line keeps the atmospheric field hidden, even though
    // the settings file already holds a value.
    EXPECT_FALSE(next.session.form.Edit_Patm.visible);
    Execute(next, vx7 + "ComboBox_PressureKind = избыточное\n");
    // Selecting the gauge kind fills the field with the value stored by the first session, written
    // with its four significant decimals.
    EXPECT_EQ(next.session.form.Edit_Patm.text, "0,0987");
}

// The next start offers the kind of pressure last calculated with; an absolute calculation after
// a gauge one makes absolute the kind offered again.
TEST(PointResults, TheNextStartOffersThePressureKindLastCalculatedWith) {
    test::SeparatorGuard comma(',');
    test::TempFolder folder;
    const std::string settings = (folder.path() / "veltor_p.ini").string();
    const std::string vx7 = Device("Расчет погрешности", "ВЕЛТОР-ВХ7", "Полнопроходной - ППС", "Воздух", "100") +
                            "Edit_Pabs = 0,4\nEdit_T = 20\nEdit_Setting = 500\n";
    // started imitates a program start: it builds a fresh form on the shared settings file and
    // runs FormCreate with this build's version and a 1920 by 1080 screen. The prompter is local
    // and thrown away.
    const auto started = [&settings] {
        auto form = std::make_unique<MainForm>();
        form->pressure_settings_file = settings;
        ScriptedPrompter prompter;
        FormCreate(*form, prompter, ThisBuildVersion(), 1920, 1080);
        return form;
    };
    UserSession gauge;
    gauge.session.form.pressure_settings_file = settings;
    Execute(gauge, vx7 + "ComboBox_PressureKind = избыточное\nEdit_Patm = 0,0987\nclick Button_Calculate\n");
    const auto after_gauge = started();
    // Index 1 is the gauge kind; the absolute start below expects index 0.
    EXPECT_EQ(after_gauge->ComboBox_PressureKind.item_index, 1);
    EXPECT_TRUE(after_gauge->Edit_Patm.visible);
    EXPECT_EQ(after_gauge->Edit_Patm.text, "0,0987");
    EXPECT_NE(after_gauge->Label_Pabs.text.find("избыточного"), std::string::npos) << after_gauge->Label_Pabs.text;

    UserSession absolute;
    absolute.session.form.pressure_settings_file = settings;
    // This scenario never touches the pressure kind, so it calculates with absolute pressure and
    // overwrites the kind stored by the gauge run.
    Execute(absolute, vx7 + "click Button_Calculate\n");
    const auto after_absolute = started();
    EXPECT_EQ(after_absolute->ComboBox_PressureKind.item_index, 0);
    EXPECT_FALSE(after_absolute->Edit_Patm.visible);
}

}  // namespace
}  // namespace veltor::cli
