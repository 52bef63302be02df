// Inputs no physical system can have, and inputs outside what the device or the method covers, are
// refused before anything is computed; an auxiliary pressure the medium has no state at is not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../core/separator_guard.h"
#include "cli/scenario.h"
#include "session_helpers.h"

namespace veltor::cli {
namespace {

using test::EditNamed;

// Base scenario for the error calculation of a full-bore ВЕЛТОР-ВХ7 in air at Dy 100. Each case
// appends assignments and a click, and a later line sets the same control again: Edit_T = 20 here,
// then Edit_T = -300 in the case, and the refusal names T.
const std::string kErrorAtFlowVx7Air =
    "ComboBox_CalculationType = Расчет погрешности\nComboBox_DeviceType = ВЕЛТОР-ВХ7\n"
    "ComboBox_DeviceModification = Полнопроходной - ППС\nComboBox_Environment = Воздух\nComboBox_Dy = 100\n"
    "Edit_Pabs = 0,5\nEdit_T = 20\nEdit_Setting = 500\n";

// Base scenario for the range check, with lower and upper bounds given through the "_do" edits:
// 0,3..0,6 MPa and 10..30 °C. Cases widen these bounds or push them past the device.
const std::string kRangeCheckVx7Air =
    "ComboBox_CalculationType = Проверка диапазонов\nComboBox_DeviceType = ВЕЛТОР-ВХ7\n"
    "ComboBox_DeviceModification = Полнопроходной - ППС\nComboBox_Environment = Воздух\nComboBox_Dy = 100\n"
    "Edit_Pabs = 0,3\nEdit_Pabs_do = 0,6\nEdit_T = 10\nEdit_T_do = 30\nEdit_Setting = 2\n";

// Air over 0,2..0,4 MPa and 10..20 °C; flows of 10 to 200 m3/h, for which the decree limit of the
// natural-gas measurement is 3 %.
const std::string kSelectionAir =
    "ComboBox_Environment = воздух\nApplicationType = 2\nEdit_Pabs = 0,2\nEdit_Pabs_do = 0,4\nEdit_T = 10\n"
    "Edit_T_do = 20\nEdit_Setting = 3\nEditPminOt = 10\nEditPminDo = 100\nEditPmaxOt = 20\nEditPmaxDo = 200\n";

// One parameterized refusal. name becomes the gtest case name, so it must stay a valid identifier.
// text and caption are compared exactly with the single message box the run must show, trailing
// spaces included.
struct Refusal {
    const char* name;
    std::string scenario;
    const char* text;
    const char* caption;
    const char* red;   // the control painted red; nullptr: none
    bool after_models = false;   // refused on the flows the models gave
};

// Boundary cases sit on both sides of each limit. -273,15 °C is absolute zero itself and is
// refused like -300. 1e39 lies beyond the largest float, about 3,4e38. 100 MPa is refused for the
// Sonar against its 16 MPa. Only FlowEchoedAsTyped is checked after the models ran: it echoes
// 6178,4 as typed while the maximum shows as 6178.
const Refusal kRefusals[] = {
    {"TemperatureBelowAbsoluteZero", kErrorAtFlowVx7Air + "Edit_T = -300\nclick Button_Calculate\n",
     "Некорректно указана температура T!", "Внимание!", "Edit_T"},
    {"TemperatureAtAbsoluteZero", kErrorAtFlowVx7Air + "Edit_T = -273,15\nclick Button_Calculate\n",
     "Некорректно указана температура T!", "Внимание!", "Edit_T"},
    {"UpperTemperatureBelowAbsoluteZero",
     kRangeCheckVx7Air + "Edit_T = -300\nEdit_T_do = -280\nclick Button_Calculate\n",
     "Некорректно указана температура T!", "Внимание!", "Edit_T"},
    {"PressureBeyondSinglePrecision", kErrorAtFlowVx7Air + "Edit_Pabs = 1e39\nclick Button_Calculate\n",
     "Некорректно указано давление P! ", "Внимание!", "Edit_Pabs"},
    {"FlowBeyondSinglePrecision", kErrorAtFlowVx7Air + "Edit_Setting = -1e39\nclick Button_Calculate\n",
     "Некорректно указан параметр расхода или погрешности! ", "Внимание!", "Edit_Setting"},
    {"UpperPressureAboveTheDevice", kRangeCheckVx7Air + "Edit_Pabs = 1\nEdit_Pabs_do = 5\nclick Button_Calculate\n",
     "Введенное давление P= 5 МПа больше максимального Pmax= 2,5 МПа", "Внимание!", "Edit_Pabs_do"},
    {"SonarRangeUpTo100MPa",
     "ComboBox_CalculationType = Метрологический расчет\nComboBox_DeviceType = ВЕЛТОР-Сонар\n"
     "ComboBox_DeviceModification = Полнопроходная\nComboBox_Environment = воздух\nComboBox_Dy = 100\n"
     "Edit_Pabs = 10\nEdit_Pabs_do = 100\nEdit_T = 20\nEdit_T_do = 20\nEdit_Setting = 2\nclick Button_Calculate\n",
     "Введенное давление P= 100 МПа больше максимального Pmax= 16 МПа", "Внимание!", "Edit_Pabs_do"},
    {"FlowEchoedAsTyped", kErrorAtFlowVx7Air + "RadioButton_SU = 1\nEdit_Setting = 6178,4\nclick Button_Calculate\n",
     "Введенный расход Q= 6178,4 м3/ч больше максимального Qнаиб.= 6178 м3/ч", "Внимание!", nullptr, true},
    {"RequiredErrorTakenByTheAdditionalErrors",
     "ComboBox_CalculationType = Расчет расхода\nComboBox_DeviceType = ВЕЛТОР-Сонар\n"
     "ComboBox_DeviceModification = Полнопроходная\nComboBox_Environment = воздух\nComboBox_Dy = 100\n"
     "CheckBox_DopError = 1\nEdit_TsredyOt = -20\nEdit_TsredyDo = 40\nEdit_Pabs = 0,5\nEdit_T = 20\n"
     "Edit_Setting = 0,2\nclick Button_Calculate\n",
     "Введенная погрешность 0,2% не превышает дополнительных погрешностей: на основную погрешность прибора ничего не "
     "остается.",
     "Внимание!", nullptr},
    {"SelectionZeroPressure", kSelectionAir + "Edit_Pabs = 0\nclick Button_Calculate\n",
     "Необходимо корректно указать значения параметров! ", "Внимание!", "Edit_Pabs"},
    {"SelectionTemperatureBelowAbsoluteZero", kSelectionAir + "Edit_T = -300\nclick Button_Calculate\n",
     "Необходимо корректно указать значения параметров! ", "Внимание!", "Edit_T"},
    {"SelectionZeroFlow", kSelectionAir + "EditPmaxOt = 0\nclick Button_Calculate\n",
     "Необходимо корректно указать значения параметров! ", "Внимание!", "EditPmaxOt"},
    {"SelectionNoRequiredError", kSelectionAir + "Edit_Setting = 0\nclick Button_Calculate\n",
     "Необходимо корректно указать значения параметров! ", "Внимание!", "Edit_Setting"},
    // A number beyond any integer never reaches the whole-degree conversion of the ambient range.
    {"SelectionAmbientBeyondAnyNumber",
     kSelectionAir + "CheckBox_DopError = 1\nEdit_TsredyOt = 1e300\nEdit_TsredyDo = 20\nclick Button_Calculate\n",
     "Необходимо корректно указать значения параметров! ", "Внимание!", "Edit_TsredyOt"},
    {"PointAmbientBeyondAnyNumber",
     kErrorAtFlowVx7Air + "CheckBox_DopError = 1\nEdit_TsredyOt = 1e300\nEdit_TsredyDo = 20\nclick Button_Calculate\n",
     "Некорректно указана T!", "Внимание!", "Edit_TsredyOt"},
    {"SelectionOutsideTheMethod",
     "ComboBox_Environment = газ, метод расчета ГСССД МР 135-07\nApplicationType = 2\nEdit_Pabs = 6\n"
     "Edit_Pabs_do = 8\nEdit_T = 10\nEdit_T_do = 20\nEdit_Setting = 3\nEditPminOt = 10\nEditPminDo = 100\n"
     "EditPmaxOt = 20\nEditPmaxDo = 200\nclick Button_Calculate\n",
     "В соответствии с ГСССД МР 135-07 допустимый диапазон давлений до 5МПа.", "Внимание!", "Edit_Pabs"},
};

// The parameter is a whole Refusal, so every row of kRefusals runs the same checks.
class ImpossibleInputTest : public ::testing::TestWithParam<Refusal> {};

// A refusal must leave the form as if no calculation had started. There is exactly one message
// box, the named control is red and shown, the results hold only their heading, and no candidates
// are listed. The first range has a flow only when the models ran before the refusal.
TEST_P(ImpossibleInputTest, RefusesBeforeComputing) {
    // Decimal comma for the test's duration, so that values such as 0,5 in the scenarios read as
    // decimals.
    test::SeparatorGuard comma(',');
    const Refusal& c = GetParam();
    ScenarioSession s;
    std::string error;
    // A false result means the scenario itself could not be executed. That is distinct from a
    // refusal, which is a message box in the transcript.
    ASSERT_TRUE(s.ExecuteAll(c.scenario, error)) << error;
    std::vector<TranscriptEntry> boxes;
    // Boxes captioned "Параметры среды." are left out of the count. Every other message counts
    // towards the single refusal.
    for (const auto& e : s.prompter.Transcript())
        if (e.kind == "message" && e.caption != "Параметры среды.") boxes.push_back(e);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.text);
    EXPECT_EQ(boxes[0].caption, c.caption);
    if (c.red) {
        const Edit* e = EditNamed(s.form, c.red);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->invalid()) << c.red;
        // A control that is red but hidden would point the user at nothing, so visibility is
        // checked as well.
        EXPECT_TRUE(e->visible) << c.red;
    }
    EXPECT_EQ(s.form.RichEdit_Results.lines, std::vector<std::string>{"Результаты расчета:"});
    EXPECT_TRUE(s.form.Candidates.empty());
    // Compared as a bool with after_models. A positive Qнаиб on the first range where none was
    // expected means something was computed before the refusal.
    EXPECT_EQ(s.form.Device.ranges[0].q_naib().value > 0.0f, c.after_models);
}

// The case name comes from Refusal::name.
INSTANTIATE_TEST_SUITE_P(Impossible, ImpossibleInputTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Five tolerances are tried, each in a new session. 100 and 0 are the excluded bounds, 150 and -5
// lie outside them, and "abc" is no number. Every one must give the same message, a red
// Edit_Tolerance and no candidates.
TEST(Tolerance, MustLieBetweenZeroAndAHundredPercent) {
    test::SeparatorGuard comma(',');
    // Flows no device measures: the first press asks for the tolerance run, which finds nothing.
    const std::string nothing_fits =
        "ComboBox_Environment = воздух\nApplicationType = 2\nEdit_Pabs = 0,2\nEdit_Pabs_do = 0,4\nEdit_T = 10\n"
        "Edit_T_do = 20\nEdit_Setting = 1,5\nEditPminOt = 10000000\nEditPminDo = 20000000\n"
        "EditPmaxOt = 10000000\nEditPmaxDo = 20000000\nanswer = yes\nclick Button_Calculate\n";
    // The scenario is the first press with its answer, then the tolerance, a second answer and a
    // second press. The refusal is therefore the last transcript entry.
    for (const char* tolerance : {"100", "150", "0", "-5", "abc"}) {
        ScenarioSession s;
        std::string error;
        ASSERT_TRUE(s.ExecuteAll(nothing_fits + "Edit_Tolerance = " + tolerance + "\nanswer = yes\nclick Button_Calculate\n",
                                 error))
            << error;
        const auto& t = s.prompter.Transcript();
        ASSERT_FALSE(t.empty());
        EXPECT_EQ(t.back().text, "Некорректно указан допуск подбора прибора! Допуск должен быть больше 0% и меньше 100%.")
            << tolerance;
        EXPECT_TRUE(s.form.Edit_Tolerance.invalid()) << tolerance;
        EXPECT_TRUE(s.form.Candidates.empty()) << tolerance;
    }
}

// The same flows and temperatures are run at two pressure ranges. The lambda reports whether a
// vortex device is among the candidates.
TEST(SelectionRating, OffersOnlyDevicesRatedForThePressureRange) {
    test::SeparatorGuard comma(',');
    // ВЕЛТОР-ВХ7 "ППС" is rated to 2,5 MPa: it fits these flows at 0,2..0,4 MPa, not at 3..5 MPa.
    const auto listed = [](const std::string& pressures) {
        ScenarioSession s;
        std::string error;
        EXPECT_TRUE(s.ExecuteAll("ComboBox_Environment = воздух\nApplicationType = 2\n" + pressures +
                                     "Edit_T = 10\nEdit_T_do = 20\nEdit_Setting = 3\nEditPminOt = 100\n"
                                     "EditPminDo = 200\nEditPmaxOt = 100\nEditPmaxDo = 200\nclick Button_Calculate\n",
                                 error))
            << error;
        bool vx7 = false;
        // vx7 becomes true as soon as any candidate has device_type kVortex. A single match is
        // enough.
        for (const DeviceInfo& d : s.form.Candidates) vx7 = vx7 || d.device_type == kVortex;
        for (const DeviceInfo& d : s.form.Candidates) {
            // Every candidate in both runs must have p_min_allowed no greater than 1000 × 0,2 =
            // 200. The 1e-3 absorbs float rounding of that product.
            EXPECT_LE(d.p_min_allowed, 1000.0f * 0.2f + 1e-3f);
        }
        return vx7;
    };
    EXPECT_TRUE(listed("Edit_Pabs = 0,2\nEdit_Pabs_do = 0,4\n"));
    EXPECT_FALSE(listed("Edit_Pabs = 3\nEdit_Pabs_do = 5\n"));
}

// The working point at 0,2 MPa must compute with no message at all. Only the range at the
// auxiliary pressure is left undefined.
TEST(AuxiliaryPressure, AMediumWithoutStateThereLeavesThatRangeUndefined) {
    test::SeparatorGuard comma(',');
    // Ethylene's table, extrapolated to 16 MPa, gives no compressibility: the working point is fine.
    ScenarioSession s;
    std::string error;
    ASSERT_TRUE(s.ExecuteAll("ComboBox_CalculationType = Расчет погрешности\nComboBox_DeviceType = ВЕЛТОР-Сонар\n"
                             "ComboBox_DeviceModification = Полнопроходная\nComboBox_Environment = этилен\n"
                             "ComboBox_Dy = 100\nEdit_Pabs = 0,2\nEdit_T = 20\nEdit_Setting = 50\n"
                             "click Button_Calculate\n",
                             error))
        << error;
    for (const auto& e : s.prompter.Transcript()) EXPECT_NE(e.kind, "message") << e.text;
    // The heading plus one line of results.
    EXPECT_EQ(s.form.RichEdit_Results.lines.size(), 2u);
    EXPECT_GT(s.form.Device.ranges[0].q_naib().value, 0.0f);
    EXPECT_GT(s.form.Device.ranges[1].q_naib().value, 0.0f);   // the lowest admissible pressure
    // Each flow entry of range 3 holds -1, the mark of a value not computed. An entry computed
    // anyway would show as a number other than -1.
    for (const FlowEntry& e : s.form.Device.ranges[3].entries) EXPECT_EQ(e.value, -1.0f);
}

}  // namespace
}  // namespace veltor::cli
