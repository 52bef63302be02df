// The Calculate command as a user runs it: validation, record building, condition limits and the
// flow ranges, driven line by line through the scenario runner.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cli/scenario.h"
#include "session_helpers.h"
#include "core/decimals.h"
#include "core/number_text.h"
#include "devices/vortex_model.h"
#include "../core/separator_guard.h"

namespace veltor::cli {
namespace {

using test::EditNamed;
using test::RunScenarioText;
using test::UserRun;

// A point calculation at 0,5 MPa, 20 °C and 500; cases append their own edits and the press, and
// later lines override earlier ones.
const std::string kVx7Air =
    "ComboBox_CalculationType = Расчет погрешности\n"
    "ComboBox_DeviceType = ВЕЛТОР-ВХ7\n"
    "ComboBox_DeviceModification = Полнопроходной - ППС\n"
    "ComboBox_Environment = Воздух\n"
    "ComboBox_Dy = 100\n"
    "Edit_Pabs = 0,5\n"
    "Edit_T = 20\n"
    "Edit_Setting = 500\n";

// No pressure or temperature here; each steam case supplies both.
const std::string kVx7Steam =
    "ComboBox_CalculationType = Расчет погрешности\n"
    "ComboBox_DeviceType = ВЕЛТОР-ВХ7\n"
    "ComboBox_DeviceModification = Полнопроходной - ДДП\n"
    "ComboBox_Environment = Водяной пар\n"
    "ComboBox_Dy = 100\n"
    "Edit_Setting = 300\n";

// Only the required error is set; cases type both ends of the pressure and temperature ranges.
const std::string kRangeCheckVx7Air =
    "ComboBox_CalculationType = Проверка диапазонов\n"
    "ComboBox_DeviceType = ВЕЛТОР-ВХ7\n"
    "ComboBox_DeviceModification = Полнопроходной - ППС\n"
    "ComboBox_Environment = Воздух\n"
    "ComboBox_Dy = 100\n"
    "Edit_Setting = 2\n";

// Choosing Другой for Dy makes the calculation read Edit_SvoyDy, which cases append.
const std::string kSonarInsertOwnDn =
    "ComboBox_CalculationType = Расчет погрешности\n"
    "ComboBox_DeviceType = ВЕЛТОР-Сонар\n"
    "ComboBox_DeviceModification = Врезная\n"
    "ComboBox_Environment = воздух\n"
    "ComboBox_Dy = Другой\n"
    "Edit_Pabs = 0,5\n"
    "Edit_T = 20\n"
    "Edit_Setting = 500\n";

// Temperature is left to each case; the composition comes through the TForm3 edits.
const std::string kGost3Vx7 =
    "ComboBox_CalculationType = Расчет погрешности\n"
    "ComboBox_DeviceType = ВЕЛТОР-ВХ7\n"
    "ComboBox_DeviceModification = Полнопроходной - ППС\n"
    "ComboBox_Environment = Газ природный, Метод расчета ГОСТ30319.3-2015\n"
    "ComboBox_Dy = 100\n"
    "Edit_Pabs = 0,5\n"
    "Edit_Setting = 500\n"
    "TForm3.EditG1 = 95\n"
    "TForm3.EditG2 = 3\n"
    "TForm3.EditG4 = 2\n";

// Only true when all four range blocks have a positive q_naib. Because it is written as !(x > 0),
// a NaN also counts as unfilled. Tests use this as the sign that the models ran.
bool RangesFilled(const DeviceInfo& d) {
    for (std::size_t k = 0; k < 4; ++k)
        if (!(d.ranges[k].q_naib().value > 0.0f)) return false;
    return true;
}

// ---- Refusals: the message, its caption and icon, the edit painted red ---------------------------------

struct RefusalCase {
    const char* name;
    std::string scenario;
    const char* text;
    // When red_edit is set, the named edit must be marked invalid after the refusal; nullptr skips
    // that check.
    const char* red_edit;   // nullptr: none
    const char* caption = "Внимание!";
    Icon icon = Icon::kWarning;
    // This is compared with RangesFilled, so false also asserts the refusal came before any range
    // block was filled.
    bool after_models = false;   // refused on the flows the models gave
};

// Near-limit pairs with kAccepted: −23,25 °C is 249.9 K and is refused, while −23,15 °C, that is
// 250 K, passes. Steam at 99 °C is refused, while 100 °C is accepted. Only FlowAboveMaximum sets
// after_models, because Qнаиб is known only once the models have run.
const RefusalCase kRefusals[] = {
    {"ZeroPressure", kVx7Air + "Edit_Pabs = 0\nclick Button_Calculate\n", "Некорректно указано давление P! ", "Edit_Pabs"},
    {"EmptyPressure", kVx7Air + "Edit_Pabs =\nclick Button_Calculate\n", "Не указано давление P! ", "Edit_Pabs"},
    {"MalformedTemperature", kVx7Air + "Edit_T = 2o\nclick Button_Calculate\n", "Некорректно указана температура газа! ",
     "Edit_T"},
    {"EmptyFlow", kVx7Air + "Edit_Setting =\nclick Button_Calculate\n", "Не указан расход Q!", "Edit_Setting"},
    {"EmptyRequiredError",
     kRangeCheckVx7Air + "Edit_Pabs = 0,5\nEdit_Pabs_do = 0,6\nEdit_T = 20\nEdit_T_do = 20\nEdit_Setting =\nclick Button_Calculate\n",
     "Не указана погрешность δ!",
     "Edit_Setting"},
    {"NegativeFlow", kVx7Air + "Edit_Setting = -5\nclick Button_Calculate\n",
     "Некорректно указан параметр расхода или погрешности! ", "Edit_Setting"},
    {"PressureRangeReversed",
     kRangeCheckVx7Air + "Edit_Pabs = 0,6\nEdit_Pabs_do = 0,5\nEdit_T = 20\nEdit_T_do = 20\nclick Button_Calculate\n",
     "Некорректно задан диапазон давлений! ", "Edit_Pabs_do"},
    {"TemperatureRangeReversed",
     kRangeCheckVx7Air + "Edit_Pabs = 0,5\nEdit_Pabs_do = 0,5\nEdit_T = 21\nEdit_T_do = 20\nclick Button_Calculate\n",
     "Некорректно задан диапазон температур! ", "Edit_T_do"},
    {"OwnDnAboveInsertRange", kSonarInsertOwnDn + "Edit_SvoyDy = 600.5\nclick Button_Calculate\n",
     "Указанный Dy вне диапазона: 50 мм. - 600 мм.", nullptr},
    {"OwnDnMalformed", kSonarInsertOwnDn + "Edit_SvoyDy = 6x\nclick Button_Calculate\n", "  Некорректно указан Dy! ", nullptr},
    // Refused for the medium before the missing pressure is noticed.
    {"VortexSonarWithWater",
     "ComboBox_CalculationType = Расчет погрешности\nComboBox_DeviceType = ВЕЛТОР-ВХ7-Сонар\n"
     "ComboBox_DeviceModification = Полнопроходной\nComboBox_Environment = вода\nComboBox_Dy = 50\n"
     "click Button_Calculate\n",
     "                       Расчет невозможен!\r\nОтсутствуют настройки для данного газа или жидкости! ", nullptr},
    {"AmbientRangeReversed",
     kVx7Air + "CheckBox_DopError = 1\nEdit_TsredyOt = 10\nEdit_TsredyDo = 5\nclick Button_Calculate\n",
     "Некорректно указана T!", "Edit_TsredyOt", "Внимание!", Icon::kWarning},
    {"AmbientNotWhole",
     kVx7Air + "CheckBox_DopError = 1\nEdit_TsredyOt = 5,5\nEdit_TsredyDo = 10\nclick Button_Calculate\n",
     "Некорректно указана T!", "Edit_TsredyDo", "Внимание!", Icon::kWarning},
    {"Gost2BelowMethodPressure",
     "ComboBox_CalculationType = Расчет погрешности\nComboBox_DeviceType = ВЕЛТОР-ВХ7\n"
     "ComboBox_DeviceModification = Полнопроходной - ППС\n"
     "ComboBox_Environment = Газ природный, Метод расчета ГОСТ30319.2-2015\nComboBox_Dy = 100\n"
     "Edit_Pabs = 0,05\nEdit_T = 20\nEdit_Setting = 500\nclick Button_Calculate\n",
     "Введенное давление P= 0,05 МПа меньше минимального Pmin= 0,1 МПа", nullptr},
    {"Gost3BelowTemperatureRange", kGost3Vx7 + "Edit_T = -23,25\nclick Button_Calculate\n",
     "В соответствии с ГОСТ 30319.3 допустимый диапазон температур от 250K до 350K.", "Edit_T"},
    // The message names 200 K, the check uses 200.15 K.
    {"Mr118At200K",
     "ComboBox_CalculationType = Расчет погрешности\nComboBox_DeviceType = ВЕЛТОР-Сонар\n"
     "ComboBox_DeviceModification = Полнопроходная\nComboBox_Environment = газ, Метод расчета ГСССД МР 118-05\n"
     "ComboBox_Dy = 100\nEdit_Pabs = 0,5\nEdit_T = -73,15\nEdit_Setting = 500\nTForm3.EditG1 = 100\n"
     "click Button_Calculate\n",
     "В соответствии с ГСССД МР 118-05 допустимый диапазон температур от 200 до 400 гр. Кельвина.", nullptr},
    {"SteamBelow100C", kVx7Steam + "Edit_Pabs = 0,3\nEdit_T = 99\nclick Button_Calculate\n",
     "T вне диапазона 100 ... 250 гр. Цельсия", "Edit_T"},
    {"SteamAbove250C", kVx7Steam + "Edit_Pabs = 0,3\nEdit_T = 251\nclick Button_Calculate\n",
     "Введенная T= 251 град. больше Tmax=250 град.", "Edit_T"},
    {"SteamAbove2_5MPa", kVx7Steam + "Edit_Pabs = 2,6\nEdit_T = 200\nclick Button_Calculate\n",
     "Введенное давление P= 2,6 МПа больше максимального Pmax= 2,5 МПа", nullptr},
    {"RequiredErrorBelowBasicError",
     "ComboBox_CalculationType = Расчет расхода\nComboBox_DeviceType = ВЕЛТОР-ВХ7\n"
     "ComboBox_DeviceModification = Полнопроходной - ППС\nComboBox_Environment = Воздух\nComboBox_Dy = 100\n"
     "Edit_Pabs = 0,5\nEdit_T = 20\nEdit_Setting = 0,5\nclick Button_Calculate\n",
     "Введенная погрешность 0,5% меньше минимального значения 1%.", nullptr},
    {"FlowAboveMaximum", kVx7Air + "Edit_Setting = 100000\nclick Button_Calculate\n",
     "Введенный расход Q= 100000 м3/ч больше максимального Qнаиб.= 6178 м3/ч", nullptr, "Внимание!", Icon::kWarning,
     true},
};

class RefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTest, ShowsOneMessageAndStops) {
    test::SeparatorGuard comma(',');
    const RefusalCase& c = GetParam();
    UserRun run;
    RunScenarioText(run, c.scenario);
    // ASSERT first, so warnings[0] below is known to exist.
    ASSERT_EQ(run.warnings.size(), 1u);
    EXPECT_EQ(run.warnings[0].text, c.text);
    EXPECT_EQ(run.warnings[0].caption, c.caption);
    EXPECT_EQ(run.warnings[0].icon, c.icon);
    if (c.red_edit) {
        EXPECT_TRUE(EditNamed(run.session.form, c.red_edit)->invalid()) << c.red_edit;
    }
    // A refusal before the models leaves the range blocks unfilled; FlowAboveMaximum expects them
    // filled.
    EXPECT_EQ(RangesFilled(run.session.form.Device), c.after_models);
    // Only the header line: a refused calculation writes no results below it.
    EXPECT_EQ(run.session.form.RichEdit_Results.lines, std::vector<std::string>{"Результаты расчета:"});
}

INSTANTIATE_TEST_SUITE_P(Calculate, RefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// ---- What the user cannot see decides nothing ---------------------------------------------------------

TEST(HiddenInputs, AnUpperPressureLeftFromARangeTypeDoesNotReachAPointCalculation) {
    // A plain run fixes the reference results and ranges that the hidden-input runs must
    // reproduce.
    test::SeparatorGuard comma(',');
    UserRun plain;
    RunScenarioText(plain, kVx7Air + "click Button_Calculate\n");
    ASSERT_TRUE(plain.warnings.empty());
    // Both values would be refused if checked, like a zero pressure in ZeroPressure, so any
    // warning means the hidden edit was read.
    for (const char* hidden : {"0", "abc"}) {
        UserRun run;
        // The range-check type is chosen first to type the upper pressure, then kVx7Air switches
        // to a point type, leaving that edit hidden but filled.
        RunScenarioText(run, kRangeCheckVx7Air + "Edit_Pabs_do = " + hidden + "\n" + kVx7Air + "click Button_Calculate\n");
        EXPECT_TRUE(run.warnings.empty()) << hidden << ": " << run.warnings[0].text;
        EXPECT_FALSE(run.session.form.Edit_Pabs_do.invalid()) << hidden;
        // Results and ranges must match the plain run exactly, so the hidden value changed
        // nothing.
        EXPECT_EQ(run.session.form.RichEdit_Results.lines, plain.session.form.RichEdit_Results.lines) << hidden;
        EXPECT_EQ(run.session.form.Device.ranges, plain.session.form.Device.ranges) << hidden;
    }
}

// The error 2,5 is typed while the metrological type is chosen, then the type is switched; no
// ComboBox_ISO_Err item is picked.
const std::string kExternalInputsVx7Air =
    "ComboBox_CalculationType = Метрологический расчет\n"
    "Edit_Setting = 2,5\n"
    "ComboBox_CalculationType = Для Флоукалка-СП\n"
    "ComboBox_DeviceType = ВЕЛТОР-ВХ7\n"
    "ComboBox_DeviceModification = Полнопроходной - ППС\n"
    "ComboBox_Environment = Воздух\n"
    "ComboBox_Dy = 100\n"
    "Edit_Pabs = 0,3\nEdit_Pabs_do = 0,6\nEdit_T = 10\nEdit_T_do = 30\nEdit_TsredyOt = 20\nEdit_TsredyDo = 20\n";

TEST(HiddenInputs, TheExternalInputsTypeTakesItsErrorFromItsListOnly) {
    test::SeparatorGuard comma(',');
    // The error typed under the metrological type stays in the hidden edit: it is not the setting.
    UserRun unchosen;
    // Without a list choice the calculation stops on the missing error, even though Edit_Setting
    // holds 2,5.
    RunScenarioText(unchosen, kExternalInputsVx7Air + "click Button_Calculate\n");
    ASSERT_EQ(unchosen.warnings.size(), 1u);
    EXPECT_EQ(unchosen.warnings[0].text, "Не указана погрешность δ!");
    // The mark goes on the list that is missing its value, not on the hidden edit.
    EXPECT_EQ(unchosen.session.form.ComboBox_ISO_Err.colour, Colour::kRed);
    EXPECT_FALSE(unchosen.session.form.Edit_Setting.invalid()) << "no mark on a hidden edit";
    EXPECT_FALSE(RangesFilled(unchosen.session.form.Device));

    UserRun chosen;
    RunScenarioText(chosen, kExternalInputsVx7Air + "ComboBox_ISO_Err = 4.0\nclick Button_Calculate\n");
    EXPECT_TRUE(chosen.warnings.empty());
    // A list item is chosen, so the list returns to the window colour.
    EXPECT_EQ(chosen.session.form.ComboBox_ISO_Err.colour, Colour::kWindow);
    // ВХ7 at standard conditions, 10..30 °C ambient 20 °C: 4 % less the fixed 0.1 % and 0.14 %.
    EXPECT_NEAR(chosen.session.form.Device.setting, std::sqrt(3.9 * 3.9 - 0.14 * 0.14), 1e-5);
}

TEST(OwnDiameterTest, ARefusedDiameterIsEmptiedAndTheRangeEndsAreAccepted) {
    test::SeparatorGuard comma(',');
    UserRun refused;
    RunScenarioText(refused, kSonarInsertOwnDn + "Edit_SvoyDy = 600.5\nclick Button_Calculate\n");
    // A refused diameter is cleared from the edit.
    EXPECT_EQ(refused.session.form.Edit_SvoyDy.text, "");

    // Both ends of 50..600 mm are accepted, so the range is inclusive.
    for (const char* dn : {"50", "600"}) {
        UserRun run;
        RunScenarioText(run, kSonarInsertOwnDn + "Edit_SvoyDy = " + dn + "\nclick Button_Calculate\n");
        EXPECT_TRUE(run.warnings.empty()) << dn << ": " << run.warnings[0].text;
        // own_dn_mm holds the typed value, here 50 or 600.
        EXPECT_FLOAT_EQ(run.session.form.Device.own_dn_mm, std::stof(dn));
        EXPECT_TRUE(RangesFilled(run.session.form.Device)) << dn;
    }
    UserRun immersion;
    // The immersion modification takes a 2000 mm diameter and a 100000 flow with no warning. The
    // 50..600 mm limit in OwnDnAboveInsertRange belongs to the insert modification.
    RunScenarioText(immersion,
                    "ComboBox_CalculationType = Расчет погрешности\nComboBox_DeviceType = ВЕЛТОР-Сонар\n"
                    "ComboBox_DeviceModification = Погружная\nComboBox_Environment = воздух\nComboBox_Dy = Другой\n"
                    "Edit_SvoyDy = 2000\nEdit_Pabs = 0,5\nEdit_T = 20\nEdit_Setting = 100000\nclick Button_Calculate\n");
    EXPECT_TRUE(immersion.warnings.empty());
    EXPECT_TRUE(RangesFilled(immersion.session.form.Device));
}

// ---- Accepted inputs -------------------------------------------------------------------------------------

struct AcceptedCase {
    const char* name;
    std::string scenario;
};

// Each case sits on a limit: equal range ends, equal ambient ends, 250 K and 350 K for the method
// (−23,15 and 76,85 °C), and steam at its lower pressure and temperature ends.
const AcceptedCase kAccepted[] = {
    {"EqualRangeEnds", kRangeCheckVx7Air + "Edit_Pabs = 0,5\nEdit_Pabs_do = 0,5\nEdit_T = 20\nEdit_T_do = 20\nclick Button_Calculate\n"},
    {"AmbientEqualEnds", kVx7Air + "CheckBox_DopError = 1\nEdit_TsredyOt = 5\nEdit_TsredyDo = 5\nclick Button_Calculate\n"},
    {"Gost3At250K", kGost3Vx7 + "Edit_T = -23,15\nclick Button_Calculate\n"},
    {"Gost3At350K", kGost3Vx7 + "Edit_T = 76,85\nclick Button_Calculate\n"},
    {"SteamAtTheLowerEnds", kVx7Steam + "Edit_Pabs = 0,05\nEdit_T = 100\nclick Button_Calculate\n"},
};

class AcceptedTest : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedTest, RunsTheModelWithoutAWarning) {
    test::SeparatorGuard comma(',');
    UserRun run;
    RunScenarioText(run, GetParam().scenario);
    EXPECT_TRUE(run.warnings.empty()) << run.warnings[0].text;
    // Filled ranges show the models really ran, not just that no warning appeared.
    EXPECT_TRUE(RangesFilled(run.session.form.Device));
}

INSTANTIATE_TEST_SUITE_P(Calculate, AcceptedTest, ::testing::ValuesIn(kAccepted),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(NormalisedNumbersTest, EitherSeparatorIsAcceptedAndWrittenBackWithTheProcessSeparator) {
    // Each pass sets the process separator and types numbers with the other one.
    for (char separator : {',', '.'}) {
        test::SeparatorGuard guard(separator);
        const std::string typed_other = separator == ',' ? "0.5" : "0,5";
        UserRun run;
        // With a comma separator this types "20" + ".5", that is 20.5, written with the other
        // separator.
        RunScenarioText(run, kVx7Air + "Edit_Pabs = " + typed_other + "\nEdit_T = 20" + (separator == ',' ? ".5" : ",5") +
                                 "\nclick Button_Calculate\n");
        EXPECT_TRUE(run.warnings.empty());
        // Accepted text is written back with the process separator, so "0.5" becomes "0,5" under a
        // comma.
        EXPECT_EQ(run.session.form.Edit_Pabs.text, std::string("0") + separator + "5");
        EXPECT_EQ(run.session.form.Edit_T.text, std::string("20") + separator + "5");
        // 0,5 MPa is stored as 500, the kPa figure the other checks use.
        EXPECT_FLOAT_EQ(run.session.form.Device.p_work, 500.0f);
    }
}

TEST(GasDialogTest, ACancelledDialogEndsTheCalculationWithANoticeAndNoMessageBox) {
    test::SeparatorGuard comma(',');
    UserRun run;
    // TForm3 = cancel answers the gas dialog with cancel when the press opens it.
    RunScenarioText(run, kGost3Vx7 + "Edit_T = 20\nTForm3 = cancel\nclick Button_Calculate\n");
    // The transcript holds only the dialog; a cancel ends the calculation without a message box.
    ASSERT_EQ(run.session.prompter.Transcript().size(), 1u);
    EXPECT_EQ(run.session.prompter.Transcript()[0].kind, "dialog");
    EXPECT_EQ(run.session.prompter.Transcript()[0].answer, "cancel");
    EXPECT_FALSE(RangesFilled(run.session.form.Device));
    // The notice appears as a results line under the header, with no warning.
    EXPECT_EQ(run.session.form.RichEdit_Results.lines,
              (std::vector<std::string>{"Результаты расчета:", "Расчет отменен: не заданы параметры газа."}));
}

// A new pressure needs no retyping: each dialog opens with what the last calculation of its method
// applied, and OK takes it again.
TEST(GasDialogTest, TheDialogsOpenWithTheDataTheLastCalculationApplied) {
    test::SeparatorGuard comma(',');
    UserRun density;
    // The second press changes only the pressure and answers TForm2 with ok and no new values, so
    // density and composition must come from the first calculation.
    RunScenarioText(density,
                    "ComboBox_CalculationType = Расчет погрешности\nComboBox_DeviceType = ВЕЛТОР-ВХ7\n"
                    "ComboBox_DeviceModification = Полнопроходной - ППС\n"
                    "ComboBox_Environment = Газ природный, Метод расчета ГОСТ30319.2-2015\nComboBox_Dy = 100\n"
                    "Edit_Pabs = 0,5\nEdit_T = 20\nEdit_Setting = 500\n"
                    "TForm2.Edit1 = 0,7\nTForm2.Edit2 = 1,5\nTForm2.Edit3 = 0,5\nclick Button_Calculate\n"
                    "Edit_Pabs = 0,6\nTForm2 = ok\nclick Button_Calculate\n");
    EXPECT_TRUE(density.warnings.empty());
    // The new pressure 0,6 MPa took effect as 600.
    EXPECT_FLOAT_EQ(density.session.form.Device.p_work, 600.0f);
    EXPECT_FLOAT_EQ(density.session.form.Device.rho_st, 0.7f);
    EXPECT_FLOAT_EQ(density.session.form.Device.composition[0], 1.5f);
    EXPECT_FLOAT_EQ(density.session.form.Device.composition[1], 0.5f);

    UserRun composition;
    // The second press changes only the temperature and accepts TForm3 as it opens, so the
    // composition checked below is carried over.
    RunScenarioText(composition, kGost3Vx7 +
                                     "Edit_T = 20\nTForm3.RadioButton3 = 1\nTForm3.EditG1 = 95\nTForm3.EditG2 = 3\n"
                                     "TForm3.EditG4 = 1\nTForm3.EditG5 = 1\nclick Button_Calculate\n"
                                     "Edit_T = 25\nTForm3 = ok\nclick Button_Calculate\n");
    EXPECT_TRUE(composition.warnings.empty());
    // last_request is optional and gas_composition inside it too, so both are asserted before use.
    ASSERT_TRUE(composition.session.form.last_request);
    const auto& gas = composition.session.form.last_request->gas_composition;
    ASSERT_TRUE(gas);
    EXPECT_EQ(gas->basis, CompositionBasis::kMolar);   // molar, as chosen
    EXPECT_FLOAT_EQ(gas->values[4], 95.0f);   // CH4
    EXPECT_FLOAT_EQ(gas->values[5], 3.0f);    // C2H6
    EXPECT_FLOAT_EQ(gas->values[0], 1.0f);    // N2
    EXPECT_FLOAT_EQ(gas->values[1], 1.0f);    // CO2
    // 25 shows the checked request is the second calculation's.
    EXPECT_FLOAT_EQ(composition.session.form.last_request->t_c, 25.0f);
}

TEST(GasDialogTest, TheDensityDialogValuesGoIntoTheRecord) {
    test::SeparatorGuard comma(',');
    UserRun run;
    RunScenarioText(run,
                    "ComboBox_CalculationType = Расчет погрешности\nComboBox_DeviceType = ВЕЛТОР-ВХ7\n"
                    "ComboBox_DeviceModification = Полнопроходной - ППС\n"
                    "ComboBox_Environment = Газ природный, Метод расчета ГОСТ30319.2-2015\nComboBox_Dy = 100\n"
                    "Edit_Pabs = 0,5\nEdit_T = 20\nEdit_Setting = 500\n"
                    "TForm2.Edit1 = 0,7\nTForm2.Edit2 = 1,5\nTForm2.Edit3 = 0,5\nclick Button_Calculate\n");
    EXPECT_TRUE(run.warnings.empty());
    const DeviceInfo& d = run.session.form.Device;
    EXPECT_FLOAT_EQ(d.rho_st, 0.7f);
    EXPECT_FLOAT_EQ(d.composition[0], 1.5f);
    EXPECT_FLOAT_EQ(d.composition[1], 0.5f);
    // The device's 2500 kPa is below the method's 7500 kPa; the method raises the lower limit.
    EXPECT_FLOAT_EQ(d.p_min_allowed, 100.0f);
    // The upper limit stays the device's 2500 kPa, the smaller of the two.
    EXPECT_FLOAT_EQ(d.p_max_allowed, 2500.0f);
    EXPECT_TRUE(RangesFilled(d));
}

// ---- The flow ranges -------------------------------------------------------------------------------------

TEST(FlowRangeTest, TheModelRunsAtTheLowestWorkingAndHighestAdmissiblePressure) {
    test::SeparatorGuard comma(',');
    UserRun run;
    // With 0,5 MPa typed, the working-point block ranges[0] equals ranges[2], the block of the 500
    // kPa run.
    RunScenarioText(run, kVx7Air + "RadioButton_SU = 1\nclick Button_Calculate\n");
    ASSERT_TRUE(run.warnings.empty());
    const DeviceInfo& d = run.session.form.Device;
    EXPECT_EQ(d.ranges[0], d.ranges[2]);

    // Each pressure k here feeds block ranges[k+1].
    const float pressures[] = {50.0f, 500.0f, 2500.0f};
    for (std::size_t k = 0; k < 3; ++k) {
        // Each pass runs the model again in a fresh context at the working temperature, to obtain
        // the flows the block should hold.
        CalcContext ctx;
        ModelEnv env{ctx, {}, nullptr};
        ASSERT_TRUE(ModelVortex(env, d, d.t_work, pressures[k]));
        const ModelFlows& block = d.ranges[k + 1];
        EXPECT_EQ(block.q_por().value, ctx.model_flows.q_por().value) << k;
        EXPECT_EQ(block.q_naim().value, ctx.model_flows.q_naim().value) << k;
        // The block's q_per is never below its q_naim; the larger of the model's two values is
        // kept.
        EXPECT_EQ(block.q_per().value, std::max(ctx.model_flows.q_per().value, ctx.model_flows.q_naim().value)) << k;
        // A block's q_naib is the model's q_naib2.
        EXPECT_EQ(block.q_naib().value, ctx.model_flows.q_naib2().value) << k;
        // The fifth entry stays default and k_work stays zero in every pressure block.
        EXPECT_EQ(block.entries[4], FlowEntry{}) << k;
        EXPECT_EQ(block.k_work, 0.0f) << k;
    }
    // The last run, at the highest pressure, stays in the window's model flows.
    EXPECT_EQ(run.session.form.model_flows.q_naib2().value, d.ranges[3].q_naib().value);
    // The compressibility at the working point is shown with seven decimals.
    EXPECT_EQ(run.session.form.Edit_Setting_RU.text.size(), std::string("0,9981560").size());
}

TEST(FlowRangeTest, SubstancesOfTheWorkingPressureOnlyGiveThreeEqualBlocks) {
    test::SeparatorGuard comma(',');
    UserRun run;
    std::string scenario = kVx7Air;
    // The preset medium is swapped for Аммиак in place, keeping every other line.
    scenario.replace(scenario.find("Воздух"), std::string("Воздух").size(), "Аммиак");
    RunScenarioText(run, scenario + "Edit_Setting = 100\nclick Button_Calculate\n");
    ASSERT_TRUE(run.warnings.empty()) << run.warnings[0].text;
    const DeviceInfo& d = run.session.form.Device;
    EXPECT_EQ(d.medium_code, 14);
    EXPECT_TRUE(RangesFilled(d));
    // For this medium all three pressure blocks come out equal.
    EXPECT_EQ(d.ranges[1], d.ranges[2]);
    EXPECT_EQ(d.ranges[2], d.ranges[3]);
}

TEST(FlowRangeTest, AFlowEqualToThePrintedMinimumIsAcceptedAndOneDigitLessIsNot) {
    test::SeparatorGuard comma(',');
    UserRun first;
    RunScenarioText(first, kVx7Air + "click Button_Calculate\n");
    // q_naim is taken from the working-point block of a first run.
    const float q_naim = first.session.form.Device.ranges[0].q_naim().value;
    const std::string printed = FormatFixed(q_naim, DecimalsForSignificant(q_naim, 3));
    // This proves three-significant-digit rounding changes the text here; otherwise the test could
    // not tell the printed minimum from the exact one.
    ASSERT_NE(printed, FormatFixed(q_naim, 6));   // the rounding matters at this point

    UserRun equal;
    // The check uses the rounded figure the user sees, so typing it back is accepted whichever way
    // the rounding went.
    RunScenarioText(equal, kVx7Air + "Edit_Setting = " + printed + "\nclick Button_Calculate\n");
    EXPECT_TRUE(equal.warnings.empty()) << equal.warnings[0].text;

    // One tenth below the printed minimum, shown with one decimal, must be refused.
    const double below = *ParseNumber(printed) - 0.1;
    UserRun refused;
    RunScenarioText(refused, kVx7Air + "Edit_Setting = " + FormatFixed(below, 1) + "\nclick Button_Calculate\n");
    ASSERT_EQ(refused.warnings.size(), 1u);
    // The message quotes the typed value and the printed minimum.
    EXPECT_EQ(refused.warnings[0].text,
              "Введенный расход Q= " + FormatFixed(below, 1) + " м3/ч меньше Qнаим.= " + printed + " м3/ч");
}

TEST(FlowRangeTest, SteamMassFlowIsInKilogramsPerHourWithFiveSignificantDigits) {
    test::SeparatorGuard comma(',');
    UserRun run;
    // VPAR_M = 1 makes the flows mass flows, so the unit and digit count below change.
    RunScenarioText(run, kVx7Steam + "VPAR_M = 1\nEdit_Pabs = 0,6\nEdit_T = 150\nclick Button_Calculate\n");
    ASSERT_TRUE(run.warnings.empty()) << run.warnings[0].text;
    const DeviceInfo& d = run.session.form.Device;
    EXPECT_EQ(d.flow_unit, "кг/ч");
    EXPECT_EQ(d.sig_digits, 5);
    EXPECT_EQ(d.medium_code, 12);
    EXPECT_FLOAT_EQ(d.p_max_allowed, 2500.0f);
    // 0.6 MPa at 150 °C is below saturation: every flow of the working point is marked wet.
    for (const FlowEntry& e : d.ranges[0].entries) EXPECT_EQ(e.wet_steam, e.value > 0.0f ? 1 : 0);
}

}  // namespace
}  // namespace veltor::cli
