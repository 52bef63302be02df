// Record building, the steam limits and the readers of the selection inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "../core/separator_guard.h"
#include "form_fixture.h"
#include "forms/calculate.h"
#include "calc/record_builder.h"

namespace veltor::test {
namespace {

// ---- Device-dependent figures of the record ---------------------------------------------------------

struct RecordCase {
    // One row of the parameterized table: the window choices to make (device, modification, medium
    // text, DN, standard or working conditions) and the figures RecordFromWindow must put in the
    // record for them.
    const char* name;
    const char* device;
    const char* modification;
    const char* medium;
    const char* dn;
    bool su;
    // The code the medium text must map to; codes 3 to 7 also make the test queue a composition
    // dialog.
    std::uint8_t medium_code;
    float p_min, p_max, err_base, err_at_min;
    std::array<std::uint8_t, 4> digits;
    // Compared with d.range_variant; in this table only the full-bore Sonar cases at DN50 expect a
    // nonzero value.
    std::uint32_t range_variant;
};

// Every case types 0,5 MPa, 20 °C and a setting of 12,5, so the differing expectations come only
// from the device, modification, medium, DN and conditions.
const RecordCase kRecords[] = {
    {"Vx7PpsAirDn100Standard",
     "ВЕЛТОР-ВХ7", "Полнопроходной - ППС", "Воздух", "100", true, 8, 50, 2500, 1.0f, 2.5f, {0, 0, 0, 0}, 0},
    {"Vx7PpsAmmoniaDn100Working",
     "ВЕЛТОР-ВХ7", "Полнопроходной - ППС", "Аммиак", "100", false, 14, 50, 2500, 0.9f, 2.0f, {3, 3, 3, 0}, 0},
    {"Vx7DdpSteamDn50Working",
     "ВЕЛТОР-ВХ7", "Полнопроходной - ДДП", "Водяной пар", "50", false, 12, 50, 2500, 0.9f, 2.0f, {2, 3, 3, 0}, 0},
    {"Vx7DdpNaturalGasGost3Dn80Standard",
     "ВЕЛТОР-ВХ7", "Полнопроходной - ДДП", "Газ природный, Метод расчета ГОСТ30319.3-2015", "80", true, 5, 100, 10000,
     1.0f, 2.5f, {0, 0, 0, 0}, 0},
    {"T20DdpOxygenDn80Working",
     "ВЕЛТОР-Т20", "Полнопроходной - ДДП", "Кислород", "80", false, 17, 50, 10000, 1.0f, 3.0f, {2, 3, 3, 0}, 0},
    {"Vx7SonarFullBoreAirDn50Standard",
     "ВЕЛТОР-ВХ7-Сонар", "Полнопроходной", "воздух", "50", true, 8, 50, 6300, 1.0f, 5.0f, {2, 1, 1, 0}, 270},
    {"Vx7SonarFullBoreHeliumDn80Working",
     "ВЕЛТОР-ВХ7-Сонар", "Полнопроходной", "гелий", "80", false, 19, 50, 6300, 0.9f, 3.0f, {2, 2, 2, 0}, 0},
    {"Vx7SonarProbeEthaneDn100Standard",
     "ВЕЛТОР-ВХ7-Сонар", "Погружной", "этан", "100", true, 13, 50, 16000, 1.5f, 7.0f, {2, 2, 2, 0}, 0},
    {"Vx7SonarProbeNitrogenDn300Working",
     "ВЕЛТОР-ВХ7-Сонар", "Погружной", "азот", "300", false, 9, 50, 16000, 1.2f, 6.8f, {2, 2, 0, 0}, 0},
    {"SonarFullBoreAirDn50Standard",
     "ВЕЛТОР-Сонар", "Полнопроходная", "воздух", "50", true, 8, 50, 16000, 1.0f, 5.0f, {2, 2, 2, 0}, 270},
    {"SonarFullBoreGasMr135Dn150Working",
     "ВЕЛТОР-Сонар", "Полнопроходная", "газ, Метод расчета ГСССД МР 135-07", "150", false, 6, 100, 5000, 0.6f, 2.0f,
     {2, 2, 2, 0}, 0},
    {"SonarInsertOxygenDn80Standard",
     "ВЕЛТОР-Сонар", "Врезная", "кислород", "80", true, 17, 50, 16000, 1.5f, 7.0f, {2, 2, 2, 0}, 0},
    {"SonarProbeArgonDn300Working",
     "ВЕЛТОР-Сонар", "Погружная", "аргон", "300", false, 11, 100, 16000, 1.4f, 6.5f, {2, 2, 2, 0}, 0},
    {"SonarMFullBoreNitrogenDn50Standard",
     "ВЕЛТОР-Сонар-М", "Полнопроходная", "азот", "50", true, 9, 50, 16000, 1.0f, 5.0f, {2, 2, 2, 0}, 200},
    {"SonarMFullBoreNitrogenDn50Working",
     "ВЕЛТОР-Сонар-М", "Полнопроходная", "азот", "50", false, 9, 100, 16000, 0.9f, 4.5f, {2, 2, 2, 0}, 200},
};

// Joins the form fixture with a RecordCase parameter; the test body runs once per table row.
class RecordTest : public FormTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(RecordTest, TakesTheFiguresOfTheDeviceAndTheMethod) {
    // The inputs below use comma decimals, the separator this guard sets for the test's scope.
    SeparatorGuard comma(',');
    const RecordCase& c = GetParam();
    Type(ErrorAtFlowCalc);
    Configure(c.device, c.modification);
    Pick("ComboBox_Environment", c.medium);
    Pick("ComboBox_Dy", c.dn);
    // Standard conditions are the window's starting choice, because only the working-conditions
    // cases click RadioButton_RU and yet every case gets its expected flag.
    if (!c.su) {
        ASSERT_TRUE(Click(form, prompter, "RadioButton_RU"));
    }
    ASSERT_TRUE(TypeText(form, prompter, "Edit_Pabs", "0,5"));
    ASSERT_TRUE(TypeText(form, prompter, "Edit_T", "20"));
    ASSERT_TRUE(TypeText(form, prompter, "Edit_Setting", "12,5"));
    // For medium codes 3 to 7 the record build asks for a gas composition, so an accepted dialog
    // with 95 + 3 + 2 = 100 % is queued before RecordFromWindow needs it.
    if (c.medium_code >= 3 && c.medium_code <= 7) {
        prompter.QueueCompositionDialog({{{"EditG1", "95"}, {"EditG2", "3"}, {"EditG4", "2"}}, true});
    }

    const DeviceInfo d = RecordFromWindow();
    EXPECT_EQ(d.medium_code, c.medium_code);
    EXPECT_EQ(d.standard_conditions, c.su ? 1 : 0);
    EXPECT_FLOAT_EQ(d.p_min_allowed, c.p_min);
    EXPECT_FLOAT_EQ(d.p_max_allowed, c.p_max);
    EXPECT_FLOAT_EQ(d.err_base, c.err_base);
    EXPECT_FLOAT_EQ(d.err_at_min, c.err_at_min);
    EXPECT_EQ(d.flow_digits, c.digits);
    EXPECT_EQ(d.range_variant, c.range_variant);
    // The typed 0,5 MPa arrives in kPa and 20 °C in kelvin.
    EXPECT_FLOAT_EQ(d.p_work, 500.0f);
    EXPECT_FLOAT_EQ(d.t_work, 293.15f);
    EXPECT_FLOAT_EQ(d.flow_given, 12.5f);
    EXPECT_EQ(d.sig_digits, 3);
}

// The case name becomes the suffix of the test name, so each must be unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Calculate, RecordTest, ::testing::ValuesIn(kRecords),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(FormTest, ARebuildThatIsNotFreshKeepsTheGasDataAndRereadsTheRequest) {
    SeparatorGuard comma(',');
    Type(RangeCheckCalc);
    Configure("ВЕЛТОР-ВХ7", "Полнопроходной - ППС");
    Pick("ComboBox_Environment", "Газ природный, Метод расчета ГОСТ30319.2-2015");
    Pick("ComboBox_Dy", "100");
    for (auto [edit, text] : {std::pair{"Edit_Pabs", "0,5"}, {"Edit_Pabs_do", "1,5"}, {"Edit_T", "10"}, {"Edit_T_do", "30"},
                              {"Edit_Setting", "2,5"}})
        ASSERT_TRUE(TypeText(form, prompter, edit, text));
    // Gas density 0,7 and two more fields; the 2 in Edit2 is the value that later shows up as
    // composition[0].
    prompter.QueueGasDensityDialog({{{"Edit1", "0,7"}, {"Edit2", "2"}, {"Edit3", "1"}}, true});
    CalculationRequest req = ReadRequest(form);
    ASSERT_TRUE(AskGasData(form, prompter, req));
    CalculationResult out;
    CalcContext ctx;
    PrompterMessageSink sink(prompter);
    CalcRun run{req, ctx, sink, out};
    // The first build is fresh: it reads the request and the gas data just asked for.
    BuildDeviceRecord(run, true);
    // The midpoints of the typed ranges: (0,5 + 1,5) / 2 = 1.0 MPa and (10 + 30) / 2 = 20 °C.
    EXPECT_FLOAT_EQ(out.Device.p_mid, 1.0f);
    EXPECT_FLOAT_EQ(out.Device.t_mid, 20.0f);
    EXPECT_FLOAT_EQ(out.Device.setting, 2.5f);
    EXPECT_FLOAT_EQ(out.Device.setting_copy, 2.5f);
    // A marker: it would not survive a rebuild that recomputed or cleared the ranges.
    out.Device.ranges[0].q_naib().value = 123.0f;

    // Once gas_density is reset, the rebuild that is not fresh can only get rho_st 0.7 from what
    // the first build kept, while the new pressure must show as p_work 700 kPa and p_mid (0.7 +
    // 1.5) / 2 = 1.1.
    req.p_mpa = 0.7f;
    req.gas_density.reset();
    BuildDeviceRecord(run, false);
    EXPECT_FLOAT_EQ(out.Device.rho_st, 0.7f);
    EXPECT_FLOAT_EQ(out.Device.composition[0], 2.0f);
    EXPECT_FLOAT_EQ(out.Device.ranges[0].q_naib().value, 123.0f);
    EXPECT_FLOAT_EQ(out.Device.p_work, 700.0f);
    EXPECT_FLOAT_EQ(out.Device.p_mid, 1.1f);
}

TEST_F(FormTest, TheRequiredErrorLosesTheAdditionalErrorsWhenTheyAreTakenIntoAccount) {
    SeparatorGuard comma(',');
    Type(FlowAtErrorCalc);
    Configure("ВЕЛТОР-ВХ7", "Полнопроходной - ППС");
    Pick("ComboBox_Environment", "Воздух");
    Pick("ComboBox_Dy", "100");
    // Additional errors taken into account reduce the required error that remains for the device.
    ASSERT_TRUE(Click(form, prompter, "CheckBox_DopError"));
    for (auto [edit, text] : {std::pair{"Edit_Pabs", "0,5"}, {"Edit_T", "20"}, {"Edit_Setting", "1,5"},
                              {"Edit_TsredyOt", "20"}, {"Edit_TsredyDo", "20"}})
        ASSERT_TRUE(TypeText(form, prompter, edit, text));
    // The expected value removes 0.1 % by subtraction and 0.14 % in quadrature: 1.5 − 0.1 = 1.4,
    // then √(1.96 − 0.0196) ≈ 1.393 %.
    const DeviceInfo d = RecordFromWindow();
    // ВХ7 has no size component and 20 °C no ambient one: only 0.1 % and the fixed 0.14 % come out.
    EXPECT_NEAR(d.err_required, std::sqrt(1.4 * 1.4 - 0.14 * 0.14), 1e-6);
}

// ---- Water steam limits -----------------------------------------------------------------------------

struct SteamCase {
    // The check receives the pressure twice and the temperature both in kelvin and as typed; the
    // messages quote the typed figures, so 250.004 appears as "250,004" under the comma separator.
    float p_mpa, t_k, t_c;   // t_c: as typed
    SteamLimit result;
    const char* text;   // nullptr: admissible, no message
    // Whether the result lines are cut back to their heading, seen as their count dropping from 2
    // to 1.
    bool resets;
};

// Values above 250 °C or 2,5 MPa get their own message and clear earlier results, while values
// below the range get the range message and leave the results alone.
const SteamCase kSteam[] = {
    {0.05f, 373.15f, 100.0f, SteamLimit::kWithin, nullptr, false},
    {2.5f, 523.15f, 250.0f, SteamLimit::kWithin, nullptr, false},
    {0.3f, 524.15f, 251.0f, SteamLimit::kTemperatureOut, "Введенная T= 251 град. больше Tmax=250 град.", true},
    // Just above the limit: the typed value shows why it is refused.
    {0.3f, 250.004f + 273.15f, 250.004f, SteamLimit::kTemperatureOut, "Введенная T= 250,004 град. больше Tmax=250 град.", true},
    {2.6f, 473.15f, 200.0f, SteamLimit::kPressureOut, "Введенное давление P= 2,6 МПа больше максимального Pmax= 2,5 МПа", true},
    {0.3f, 372.15f, 99.0f, SteamLimit::kTemperatureOut, "T вне диапазона 100 ... 250 гр. Цельсия", false},
    {0.04f, 423.15f, 150.0f, SteamLimit::kPressureOut, "P вне диапазона 0,05 ... 2,50 МПа", false},
};

TEST_F(FormTest, SteamLimitsTellTheTemperatureFromThePressure) {
    SeparatorGuard comma(',');
    // A default request is enough, because the figures to check are passed directly; ctx and sink
    // are shared by all cases, while out is fresh for each.
    const CalculationRequest req;
    CalcContext ctx;
    PrompterMessageSink sink(prompter);
    for (const SteamCase& c : kSteam) {
        prompter.ClearTranscript();
        CalculationResult out;
        // A heading and a stale line, so that a reset shows as only the heading remaining.
        out.results.lines = {"Результаты расчета:", "старое"};
        CalcRun run{req, ctx, sink, out};
        // The last two arguments name the input fields that belong to the pressure and the
        // temperature.
        EXPECT_EQ(CheckSteamLimits(run, {c.p_mpa, c.t_k, c.p_mpa, c.t_c, InputField::kPressure, InputField::kTemperature}), c.result) << c.p_mpa << " " << c.t_k;
        if (c.text) {
            ASSERT_EQ(prompter.Transcript().size(), 1u);
            EXPECT_EQ(prompter.Transcript()[0].text, c.text);
            EXPECT_EQ(prompter.Transcript()[0].icon, Icon::kWarning);
        } else {
            EXPECT_TRUE(prompter.Transcript().empty());
        }
        EXPECT_EQ(out.results.lines.size(), c.resets ? 1u : 2u) << c.p_mpa << " " << c.t_k;
    }
}

// ---- The selection inputs on the window -------------------------------------------------------------

TEST_F(FormTest, BoundFlowsStopAtTheFirstBadPair) {
    SeparatorGuard comma(',');
    Type(SelectDevice);
    Pick("ComboBox_Environment", "воздух");
    form.ApplicationType.item_index = 0;
    // The pressure is typed with a dot under the comma separator and is still accepted; Pmin from
    // 10 to 5 is reversed, and Pmax "x" cannot be read.
    for (auto [edit, text] : {std::pair{"Edit_Pabs", "0.2"}, {"Edit_Pabs_do", "0,4"}, {"Edit_T", "10"},
                              {"Edit_T_do", "20"}, {"Edit_Setting", "5"}, {"EditPminOt", "10"}, {"EditPminDo", "5"},
                              {"EditPmaxOt", "x"}, {"EditPmaxDo", "50"}})
        ASSERT_TRUE(TypeText(form, prompter, edit, text)) << edit;
    prompter.ClearTranscript();
    // The click's result is not asserted; the outcome is judged from the transcript and the field
    // marks.
    Click(form, prompter, "Button_Calculate");
    ASSERT_EQ(prompter.Transcript().size(), 1u);
    EXPECT_EQ(prompter.Transcript()[0].text, "Необходимо корректно указать значения параметров! ");
    // Both boxes of the reversed pair are marked, not only one of them.
    EXPECT_TRUE(form.EditPminOt.invalid());
    EXPECT_TRUE(form.EditPminDo.invalid());
    EXPECT_FALSE(form.EditPmaxOt.invalid());   // the upper pair was never read
    EXPECT_EQ(form.Edit_Pabs.text, "0,2") << "written back with the separator of the system";
}

}  // namespace
}  // namespace veltor::test

namespace veltor::test {
namespace {

// A refused input is red while the box that says why is open: the checks below the window and the
// limits of the device both mark the field before their message.
TEST(RefusedInput, IsRedWhileItsMessageIsShown) {
    // Notes, at each message, whether the watched field is already marked invalid, then hands the
    // message on so the transcript still fills.
    struct WatchingPrompter final : ScriptedPrompter {
        const Edit* watched = nullptr;
        std::vector<bool> red_when_shown;
        void Message(std::string_view caption, std::string_view text, Icon icon) override {
            // watched is set right after construction, before any message can arrive.
            red_when_shown.push_back(watched->invalid());
            ScriptedPrompter::Message(caption, text, icon);
        }
    };
    SeparatorGuard comma(',');
    for (const char* pressure : {"", "abc", "5"}) {   // empty, malformed, above the device's 2,5 MPa
        // A new form and prompter for each input, so no mark or selection carries over from the
        // previous case.
        MainForm form;
        WatchingPrompter prompter;
        prompter.watched = &form.Edit_Pabs;
        FormCreate(form, prompter, ThisBuildVersion(), 1920, 1080);
        // SelectItem takes an index, so each wanted text is looked up among the items the combo
        // holds at that moment, in the order the window is filled.
        for (auto [control, item] : {std::pair{"ComboBox_CalculationType", "Расчет погрешности"},
                                     {"ComboBox_DeviceType", "ВЕЛТОР-ВХ7"},
                                     {"ComboBox_DeviceModification", "Полнопроходной - ППС"},
                                     {"ComboBox_Environment", "Воздух"}, {"ComboBox_Dy", "100"}}) {
            std::vector<std::string> items;
            // ForEachControl visits every control; the compile-time type test keeps only combo
            // boxes, and the one with the matching name has its items copied.
            form.ForEachControl([&](std::string_view n, const auto& c) {
                if constexpr (std::is_same_v<std::decay_t<decltype(c)>, ComboBox>)
                    if (n == control) items = c.items;
            });
            const auto it = std::find(items.begin(), items.end(), item);
            ASSERT_NE(it, items.end()) << control;
            ASSERT_TRUE(SelectItem(form, prompter, control, static_cast<int>(it - items.begin())));
        }
        for (auto [edit, text] : {std::pair{"Edit_Pabs", pressure}, {"Edit_T", "20"}, {"Edit_Setting", "500"}})
            ASSERT_TRUE(TypeText(form, prompter, edit, text));
        prompter.ClearTranscript();
        prompter.red_when_shown.clear();
        Click(form, prompter, "Button_Calculate");
        // At least one message must have been shown; the last one is the refusal whose moment of
        // display is checked.
        ASSERT_FALSE(prompter.red_when_shown.empty()) << pressure;
        EXPECT_TRUE(prompter.red_when_shown.back()) << pressure;
        // The mark also stays once the message is closed.
        EXPECT_TRUE(form.Edit_Pabs.invalid()) << pressure;
    }
}

}  // namespace
}  // namespace veltor::test
