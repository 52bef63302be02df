/*
 * Drives the main form through the FormTest fixture, which holds `form` and a ScriptedPrompter
 * `prompter`. The fixture offers helpers that act as the user: Type picks a calculation type,
 * Configure picks a device and modification, and Pick/PickIndex choose list items. Click, TypeText
 * and SelectItem return false when the control takes no action. Each test changes inputs the way a
 * user would, then checks the visibility and text of controls, the form's state, and the
 * prompter's transcript of messages. The tests cover the layout of each calculation type, the
 * rules tied to particular devices and media, and the way each input change clears results.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "calc/lists.h"
#include "../core/separator_guard.h"
#include "../core/temp_folder.h"
#include "forms/calculation_file.h"
#include "form_fixture.h"

namespace veltor::test {
namespace {

// The message expected each time ВЕЛТОР-Т20 is picked. Equality covers kind, caption, text and
// icon.
const PromptRecord kT20Message{PromptRecord::Kind::kMessage, "Внимание!",
                               "Особенность прибора Т20: погрешность при СУ не нормирована.", Icon::kInformation};

// ---- Layout of each calculation type -------------------------------------------------------------

struct LayoutCase {
    // Used both as the expected CalculationType label in output and as the suffix of the test's
    // name.
    const char* name;
    CalculationType type;
    // Expected visibility per type. range_inputs covers the five "до" controls, and choice covers
    // ResultChoice, BoundFlow and ApplicationType together.
    bool zq, zq2, zq3, error_qpor, range_inputs, point_ru_box, chart, flow_range, results, choice;
    // Expected HTML of HTMLabel_DimensionCalc. Only ErrorAtFlowCalc expects a flow unit; every
    // other type expects percent.
    const char* unit;
    // Expected captions of the pressure and temperature labels. The two point types use the short
    // captions without "Диапазон".
    const char* label_pabs;
    const char* label_t;
};

// One row for each calculation type, in the same field order as LayoutCase.
const LayoutCase kLayouts[] = {
    {"SelectDevice", SelectDevice, false, false, false, false, true, false, false, false, false, true,
     "<FONT face=\"Arial\">%</FONT>", "Диапазон измерения абсолютного давления:", "Диапазон измерения температуры:"},
    {"RangeCheckCalc", RangeCheckCalc, false, true, true, true, true, false, false, false, true, false,
     "<FONT face=\"Arial\">%</FONT>", "Диапазон измерения абсолютного давления:",
     "Диапазон измерения температуры газа:"},
    {"MetrologicalCalc", MetrologicalCalc, true, false, false, false, true, false, false, false, true, false,
     "<FONT face=\"Arial\">%</FONT>", "Диапазон измерения абсолютного давления:", "Диапазон измерения температуры:"},
    {"ExternalInputsCalc", ExternalInputsCalc, true, false, false, false, true, false, false, false, true, false,
     "<FONT face=\"Arial\">%</FONT>", "Диапазон измерения абсолютного давления:", "Диапазон измерения температуры:"},
    {"ErrorAtFlowCalc", ErrorAtFlowCalc, false, false, false, false, false, true, true, true, true, false,
     "<FONT face=\"Arial\">м<sup>3</sup>/ч</FONT>", "Абс. давление газа", "Температура газа"},
    {"FlowAtErrorCalc", FlowAtErrorCalc, false, false, false, false, false, true, true, true, true, false,
     "<FONT face=\"Arial\">%</FONT>", "Абс. давление газа", "Температура газа"},
};

class LayoutTest : public FormTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, EachTypeLaysOutTheWindowFromAnyOtherType) {
    const LayoutCase& c = GetParam();
    // Arrive from a type with a different layout and a configured device, results on screen.
    Type(c.type == ErrorAtFlowCalc ? FlowAtErrorCalc : ErrorAtFlowCalc);
    Configure("ВЕЛТОР-Сонар", "Полнопроходная");
    form.RichEdit_Results.Add("старый результат");
    Type(c.type);

    EXPECT_EQ(form.CalcType, c.type);
    EXPECT_EQ(form.ZTableQ.visible, c.zq);
    EXPECT_EQ(form.ZTableQ2.visible, c.zq2);
    EXPECT_EQ(form.ZTableQ3.visible, c.zq3);
    EXPECT_EQ(form.Label_TableName3.visible, c.zq3);
    EXPECT_EQ(form.Label_ErrorQpor.visible, c.error_qpor);
    // All five range controls share one expected value, so a type showing only some of them fails.
    for (bool shown : {form.Edit_Pabs_do.visible, form.Edit_T_do.visible, form.Label_P_do.visible,
                       form.Label_T_do.visible, form.Label_Celsiya_do.visible})
        EXPECT_EQ(shown, c.range_inputs);
    // The working-condition group: only the point box (caption "Коэффициент K", read-only grey field) where shown.
    EXPECT_EQ(form.Edit_Setting_RU.visible, c.point_ru_box);
    EXPECT_EQ(form.Label_SettingOptions_RU.visible, c.point_ru_box);
    EXPECT_FALSE(form.Label_SettingError_RU.visible);
    EXPECT_FALSE(form.HTMLabel_DimensionCalc_RU.visible);
    // The point box is a read-only grey field with an empty value, filled only by a calculation.
    if (c.point_ru_box) {
        EXPECT_EQ(form.Label_SettingOptions_RU.text, "Коэффициент K");
        EXPECT_TRUE(form.Edit_Setting_RU.read_only);
        EXPECT_EQ(form.Edit_Setting_RU.colour, Colour::kGrey);
        EXPECT_EQ(form.Edit_Setting_RU.text, "");
    }
    EXPECT_EQ(form.HTMLabel_DimensionCalc.text, c.unit);
    EXPECT_EQ(form.Label_Pabs.text, c.label_pabs);
    EXPECT_EQ(form.Label_GCelsiya.text, c.label_t);
    EXPECT_EQ(form.ChartError.visible, c.chart);
    EXPECT_FALSE(form.RichEdit_Legend.visible);
    EXPECT_EQ(form.CheckBox_FlowRange.visible, c.flow_range);
    EXPECT_FALSE(form.CheckBox_FlowRange.checked);
    EXPECT_FALSE(form.CheckBox_Speed.visible);   // СУ is checked
    EXPECT_EQ(form.RichEdit_Results.visible, c.results);
    EXPECT_EQ(form.RichEdit_Results.lines, std::vector<std::string>{"Результаты расчета:"});
    EXPECT_EQ(form.ResultChoice.visible, c.choice);
    EXPECT_EQ(form.BoundFlow.visible, c.choice);
    EXPECT_EQ(form.ApplicationType.visible, c.choice);
    EXPECT_FALSE(form.CB_Tolerance.visible);
    EXPECT_FALSE(form.Edit_Tolerance.visible);
    // Every type starts from empty selection lists below the device type.
    EXPECT_EQ(form.ComboBox_DeviceType.item_index, -1);
    EXPECT_TRUE(form.ComboBox_Dy.items.empty());
    EXPECT_EQ(form.Device, DeviceInfo{});
    // A layout change alone must raise no message.
    EXPECT_TRUE(prompter.Transcript().empty());
}

// The fourth argument names each instance after LayoutCase::name, so a failure names its type.
INSTANTIATE_TEST_SUITE_P(AllTypes, LayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(FormTest, SettingLabelsOfThePointTypes) {
    // Each point type has its own label. The rate and error labels swap visibility, and only the
    // error type shows "±".
    Type(ErrorAtFlowCalc);
    EXPECT_EQ(form.Label_SettingOptions.text, "Расход при стандартных усл.");
    EXPECT_TRUE(form.Label_SettingRate.visible);
    EXPECT_FALSE(form.Label_SettingError.visible);
    Type(FlowAtErrorCalc);
    EXPECT_EQ(form.Label_SettingOptions.text, "Погрешность измерений.");
    EXPECT_FALSE(form.Label_SettingRate.visible);
    EXPECT_TRUE(form.Label_SettingError.visible);
    EXPECT_TRUE(form.Label_PlusMinus.visible);
}

TEST_F(FormTest, DeviceSelectionOffersOnlyTheMediumAndFixedModification) {
    // With the fixture fresh, the form is in SelectDevice: the device type list is empty and
    // disabled, and only the medium list is filled.
    EXPECT_FALSE(form.ComboBox_DeviceType.enabled);
    EXPECT_TRUE(form.ComboBox_DeviceType.items.empty());
    EXPECT_FALSE(form.ComboBox_Dy.enabled);
    EXPECT_FALSE(form.ComboBox_DeviceModification.enabled);
    EXPECT_EQ(form.ComboBox_DeviceModification.text, "Полнопроходная");
    // With no device chosen, the medium list is whatever MediumItems gives for -1, -1, which is
    // seventeen entries.
    EXPECT_EQ(form.ComboBox_Environment.items, MediumItems(-1, -1));
    EXPECT_EQ(form.ComboBox_Environment.items.size(), 17u);
    EXPECT_FALSE(form.RadioButton_RU.visible);
    // Before any point type is chosen, Edit_Setting_RU is an editable white input with the error
    // caption, unlike the read-only grey box that the point types set.
    EXPECT_FALSE(form.Edit_Setting_RU.read_only);
    EXPECT_EQ(form.Edit_Setting_RU.colour, Colour::kWhite);
    EXPECT_EQ(form.Label_SettingOptions_RU.text, "Погрешность изм. при РУ");
    EXPECT_FALSE(form.Label_TableName.visible);
}

TEST_F(FormTest, SpeedCheckBoxFollowsWorkingConditionsInTheRangeTypes) {
    // CheckBox_Speed is shown only in the range types at working conditions.
    Type(RangeCheckCalc);
    Configure("ВЕЛТОР-Сонар", "Полнопроходная");
    ASSERT_TRUE(Click(form, prompter, "RadioButton_RU"));
    EXPECT_TRUE(form.CheckBox_Speed.visible);
    Type(MetrologicalCalc);   // the type change keeps РУ and shows the box again
    EXPECT_TRUE(form.CheckBox_Speed.visible);
    // A point type hides the box even though РУ is still checked.
    Type(ErrorAtFlowCalc);
    EXPECT_FALSE(form.CheckBox_Speed.visible);
    Type(RangeCheckCalc);
    // Configure is repeated after the type change, since the layout test shows that a type change
    // clears the device.
    Configure("ВЕЛТОР-Сонар", "Полнопроходная");
    ASSERT_TRUE(Click(form, prompter, "RadioButton_SU"));
    EXPECT_FALSE(form.CheckBox_Speed.visible);
}

// ---- Т20 ------------------------------------------------------------------------------------------

TEST_F(FormTest, T20ForcesWorkingConditionsWithItsMessageEachTime) {
    Type(ErrorAtFlowCalc);
    // DopError is ticked first, so picking Т20 can be seen to untick and hide it.
    ASSERT_TRUE(Click(form, prompter, "CheckBox_DopError"));
    Pick("ComboBox_DeviceType", "ВЕЛТОР-Т20");
    // Т20 forces working conditions and hides the standard-conditions button, so it cannot be
    // chosen.
    EXPECT_TRUE(form.RadioButton_RU.checked);
    EXPECT_FALSE(form.RadioButton_SU.checked);
    EXPECT_TRUE(form.RadioButton_RU.visible);
    EXPECT_FALSE(form.RadioButton_SU.visible);
    EXPECT_FALSE(form.CheckBox_DopError.checked);
    EXPECT_FALSE(form.CheckBox_DopError.visible);
    EXPECT_FALSE(form.Edit_TsredyOt.visible);
    EXPECT_EQ(form.Label_SettingOptions.text, "Расход при рабочих усл.");
    // Т20 offers the same two modifications as the vortex device.
    EXPECT_EQ(form.ComboBox_DeviceModification.items,
              (std::vector<std::string>{"Полнопроходной - ППС", "Полнопроходной - ДДП"}));
    // Going to another device and back shows the message again: one message for each pick of Т20,
    // not one per session.
    Pick("ComboBox_DeviceType", "ВЕЛТОР-Сонар");
    Pick("ComboBox_DeviceType", "ВЕЛТОР-Т20");
    EXPECT_EQ(prompter.Transcript(), (std::vector<PromptRecord>{kT20Message, kT20Message}));
}

TEST_F(FormTest, StandardButtonStaysHiddenAfterT20UntilAnotherDeviceIsChosen) {
    Type(MetrologicalCalc);
    Pick("ComboBox_DeviceType", "ВЕЛТОР-Т20");
    // The forced РУ and the hidden СУ button survive every type change as long as Т20 stays
    // picked.
    for (CalculationType next : {RangeCheckCalc, ErrorAtFlowCalc, SelectDevice, FlowAtErrorCalc}) {
        Type(next);
        EXPECT_FALSE(form.RadioButton_SU.visible) << next;
        EXPECT_TRUE(form.RadioButton_RU.checked) << next;
    }
    // Picking another device gives back both buttons, and a later type change keeps them.
    Pick("ComboBox_DeviceType", "ВЕЛТОР-ВХ7");
    EXPECT_TRUE(form.RadioButton_SU.visible);
    EXPECT_TRUE(form.RadioButton_RU.visible);
    Type(MetrologicalCalc);
    EXPECT_TRUE(form.RadioButton_SU.visible);
}

// ---- Beams, range variants, own DN ---------------------------------------------------------------

TEST_F(FormTest, FullBoreSonarBeamsFollowTheDn) {
    Type(MetrologicalCalc);
    Configure("ВЕЛТОР-Сонар", "Полнопроходная");
    EXPECT_TRUE(form.ComboBox_PEP.visible);
    EXPECT_TRUE(form.ComboBox_veracity.visible);
    EXPECT_TRUE(form.ComboBox_veracity.enabled);
    // DN maps to a fixed beam count. Only DN 50 shows the range-variant group and its two-line
    // caption. The last case returns to 50 to check that the group comes back after being hidden.
    const struct {
        const char* dn;
        const char* beams;
        bool variants;
    } cases[] = {{"50", "1", true},    {"80", "2", false},  {"100", "2", false}, {"150", "4", false},
                 {"300", "4", false},  {"400", "4", false}, {"50", "1", true}};
    for (const auto& c : cases) {
        Pick("ComboBox_Dy", c.dn);
        EXPECT_EQ(form.ComboBox_PEP.text, c.beams) << c.dn;
        // The beam count is set by the DN, and the list stays disabled for every DN.
        EXPECT_FALSE(form.ComboBox_PEP.enabled) << c.dn;
        EXPECT_EQ(form.AdvGroupBox_SetDiap.visible, c.variants) << c.dn;
        EXPECT_EQ(form.Label_errorORrate1.text, c.variants ? "  Расход при рабочих" : "") << c.dn;
        EXPECT_EQ(form.Label_errorORrate2.text, c.variants ? "       условиях" : "") << c.dn;
    }
    // The range variant defaults to RadioButton_Diap270 after the DN 50 picks.
    EXPECT_TRUE(form.RadioButton_Diap270.checked);
    // The beam list cannot be chosen by the user.
    EXPECT_FALSE(SelectItem(form, prompter, "ComboBox_PEP", 2));
}

TEST_F(FormTest, CompactSonarAndVortexSonarRangeVariants) {
    Type(RangeCheckCalc);
    Configure("ВЕЛТОР-Сонар-М", "Полнопроходная");
    EXPECT_FALSE(form.ComboBox_veracity.enabled);
    Pick("ComboBox_Dy", "50");
    // For Сонар-М at DN 50 the range variant group is AGB_SetDiap_UK, defaulting to RB_UK_Diap200,
    // rather than AdvGroupBox_SetDiap.
    EXPECT_TRUE(form.AGB_SetDiap_UK.visible);
    EXPECT_EQ(form.ComboBox_PEP.text, "1");
    EXPECT_TRUE(form.RB_UK_Diap200.checked);

    Configure("ВЕЛТОР-ВХ7-Сонар", "Полнопроходной");
    // A device change hides the Сонар-М group even before a DN is picked.
    EXPECT_FALSE(form.AGB_SetDiap_UK.visible);
    Pick("ComboBox_Dy", "50");
    // For ВЕЛТОР-ВХ7-Сонар the rate group appears at DN 50 and goes away at 80, together with the
    // caption.
    EXPECT_TRUE(form.AdvGroupBox_RateUzv.visible);
    Pick("ComboBox_Dy", "80");
    EXPECT_FALSE(form.AdvGroupBox_RateUzv.visible);
    EXPECT_EQ(form.Label_errorORrate1.text, "");
    Pick("ComboBox_DeviceModification", "Погружной");
    Pick("ComboBox_Dy", "100");   // index 0, but not the full-bore body
    EXPECT_FALSE(form.AdvGroupBox_RateUzv.visible);
}

TEST_F(FormTest, OwnDiameterFieldForTheOtherDn) {
    Type(ErrorAtFlowCalc);
    const struct {
        const char* modification;
        // Index of "Другой" in the DN list of each modification: 9 for Врезная and 12 for
        // Погружная.
        int own_index;
    } cases[] = {{"Врезная", 9}, {"Погружная", 12}};
    for (const auto& c : cases) {
        Configure("ВЕЛТОР-Сонар", c.modification);
        ASSERT_EQ(form.ComboBox_Dy.items[static_cast<std::size_t>(c.own_index)], "Другой");
        // The item just before "Другой" must not show the own-diameter field, so the field depends
        // on the item itself and not on any high index.
        PickIndex("ComboBox_Dy", c.own_index - 1);
        EXPECT_FALSE(form.Edit_SvoyDy.visible) << c.modification;
        PickIndex("ComboBox_Dy", c.own_index);
        EXPECT_TRUE(form.Edit_SvoyDy.visible) << c.modification;
        EXPECT_TRUE(form.HTMLabel_SvoyDy.visible) << c.modification;
        EXPECT_EQ(form.HTMLabel_SvoyDy.text, "мм.");
        ASSERT_TRUE(TypeText(form, prompter, "Edit_SvoyDy", "250"));
        Pick("ComboBox_DeviceModification", c.modification);   // choosing it again empties the field
        EXPECT_EQ(form.Edit_SvoyDy.text, "") << c.modification;
        EXPECT_FALSE(form.Edit_SvoyDy.visible) << c.modification;
    }
    // After the loop Погружная is still chosen, so index 12 is "Другой". This time a new device
    // type, not a modification, must empty and hide the field.
    PickIndex("ComboBox_Dy", 12);
    ASSERT_TRUE(TypeText(form, prompter, "Edit_SvoyDy", "250"));
    Pick("ComboBox_DeviceType", "ВЕЛТОР-Сонар");
    EXPECT_EQ(form.Edit_SvoyDy.text, "");
    EXPECT_FALSE(form.Edit_SvoyDy.visible);
    // The mono-probe execution has no "Другой".
    Configure("ВЕЛТОР-Сонар", "Моно-погружная");
    EXPECT_EQ(IndexOf(form.ComboBox_Dy, "Другой"), -1);
    // The mono-probe execution also hides the beam list.
    EXPECT_FALSE(form.ComboBox_PEP.visible);
}

// ---- Vortex error classes, steam ------------------------------------------------------------------

TEST_F(FormTest, VortexErrorClassesFollowTheConditions) {
    Type(ErrorAtFlowCalc);
    Configure("ВЕЛТОР-ВХ7", "Полнопроходной - ППС");
    // Lists the visible error-class buttons in a fixed order, each as its caption with "*" before
    // the checked one. "*± 1%;± 0,7%;" means 1% and 0,7% are shown and 1% is checked.
    const auto shown = [&] {
        std::string s;
        for (const RadioButton* b : {&form.RadioButton_1protsent, &form.RadioButton_07protsent,
                                     &form.RadioButton_09protsent, &form.RadioButton_06protsent,
                                     &form.RadioButton_05protsent})
            if (b->visible) s += (b->checked ? "*" : "") + b->caption + ";";
        return s;
    };
    // The full-bore ППС vortex shows the error-class group, headed by "Пределы погрешности" in the
    // caption label.
    EXPECT_TRUE(form.AdvGroupBox_ErrorUzv.visible);
    EXPECT_EQ(form.Label_errorORrate1.text, "Пределы погрешности");
    EXPECT_EQ(shown(), "*± 1%;± 0,7%;");
    // 0,7% is chosen and then РУ is clicked. The pair swaps to 0.9 and 0,6, and the check goes
    // back to the first button, so the earlier 0,7% choice does not carry over.
    ASSERT_TRUE(Click(form, prompter, "RadioButton_07protsent"));
    ASSERT_TRUE(Click(form, prompter, "RadioButton_RU"));
    EXPECT_EQ(shown(), "*± 0.9%;± 0,6%;");
    EXPECT_FALSE(form.RadioButton_07protsent.checked);
    // A modification chosen at РУ arranges the buttons the same way.
    Pick("ComboBox_DeviceModification", "Полнопроходной - ДДП");
    EXPECT_EQ(shown(), "*± 0.9%;± 0,6%;");
    // Returning to СУ brings back the 1% and 0,7% pair, with 1% checked.
    ASSERT_TRUE(Click(form, prompter, "RadioButton_SU"));
    EXPECT_EQ(shown(), "*± 1%;± 0,7%;");
}

TEST_F(FormTest, SteamOffersMassFlowAndForcesStandardConditions) {
    for (const char* device : {"ВЕЛТОР-ВХ7", "ВЕЛТОР-Т20"}) {
        Type(ErrorAtFlowCalc);
        Configure(device, "Полнопроходной - ДДП");
        // ВЕЛТОР-ВХ7 is put at РУ first, so that mass flow can be seen to force СУ. ВЕЛТОР-Т20 is
        // already at РУ.
        if (std::string(device) == "ВЕЛТОР-ВХ7") {
            ASSERT_TRUE(Click(form, prompter, "RadioButton_RU"));
        }
        ASSERT_TRUE(TypeText(form, prompter, "Edit_T", "20"));
        Pick("ComboBox_Environment", "Воздух");
        EXPECT_FALSE(form.VPAR_M.visible) << device;
        EXPECT_EQ(form.Edit_T.text, "20");
        Pick("ComboBox_Environment", "Водяной пар");
        EXPECT_TRUE(form.VPAR_V.visible) << device;
        EXPECT_TRUE(form.VPAR_M.visible) << device;
        EXPECT_TRUE(form.VPAR_V.checked) << device;
        EXPECT_EQ(form.Edit_T.text, "100") << device;
        // Mass flow changes the unit to "кг/ч", checks СУ and hides both condition buttons.
        ASSERT_TRUE(Click(form, prompter, "VPAR_M"));
        EXPECT_EQ(form.FlowUnit, "кг/ч") << device;
        EXPECT_TRUE(form.RadioButton_SU.checked) << device;
        EXPECT_FALSE(form.RadioButton_SU.visible) << device;
        EXPECT_FALSE(form.RadioButton_RU.visible) << device;
        // Going back to volume flow gives the unit "м3/ч" again.
        ASSERT_TRUE(Click(form, prompter, "VPAR_V"));
        EXPECT_EQ(form.FlowUnit, "м3/ч") << device;
        // Back at volume flow, ВЕЛТОР-Т20 is at working conditions again: it has no standard ones.
        const bool t20 = std::string(device) == "ВЕЛТОР-Т20";
        EXPECT_EQ(form.RadioButton_SU.visible, !t20) << device;
        EXPECT_EQ(form.RadioButton_RU.checked, t20) << device;
        EXPECT_TRUE(form.RadioButton_RU.visible) << device;
        // A new medium goes back to the volume flow.
        ASSERT_TRUE(Click(form, prompter, "VPAR_M"));
        Pick("ComboBox_Environment", "Азот");
        EXPECT_EQ(form.FlowUnit, "м3/ч") << device;
        EXPECT_FALSE(form.VPAR_V.visible) << device;
    }
    // Index 11 of the other lists is not steam.
    Configure("ВЕЛТОР-Сонар", "Врезная");
    // kSteamMediumIndex is steam only in the vortex and Т20 lists, so the same index in the Сонар
    // list must not show the mass-flow choice.
    PickIndex("ComboBox_Environment", kSteamMediumIndex);
    EXPECT_FALSE(form.VPAR_M.visible);
}

// Choosing steam puts a range in force that its tables cover, and the table's title names steam.
TEST_F(FormTest, SteamGetsARangeItsTablesCoverAndATitleOfItsOwn) {
    Type(MetrologicalCalc);
    Configure("ВЕЛТОР-ВХ7", "Полнопроходной - ДДП");
    // An upper temperature end of 30 is typed before steam is chosen. Choosing steam replaces it
    // and Edit_T with 100.
    ASSERT_TRUE(TypeText(form, prompter, "Edit_T_do", "30"));
    Pick("ComboBox_Environment", "Водяной пар");
    EXPECT_EQ(form.Edit_T.text, "100");
    EXPECT_EQ(form.Edit_T_do.text, "100");
    EXPECT_EQ(form.Label_TableName.text, "Относительная расширенная неопределенность измерения расхода пара");
    // 200 is typed while steam is chosen. Going through air and back keeps it, so only an end the
    // steam range does not accept is replaced.
    ASSERT_TRUE(TypeText(form, prompter, "Edit_T_do", "200"));
    Pick("ComboBox_Environment", "Воздух");
    Pick("ComboBox_Environment", "Водяной пар");
    EXPECT_EQ(form.Edit_T_do.text, "200") << "an upper end the tables cover stays";
    Pick("ComboBox_Environment", "Азот");
    // Leaving steam for another gas restores the gas title.
    EXPECT_EQ(form.Label_TableName.text, "Относительная расширенная неопределенность измерения расхода газа");
}

TEST_F(FormTest, MassFlowOfSteamAtWorkingConditionsGivesTheMassUnit) {
    Type(MetrologicalCalc);
    Configure("ВЕЛТОР-ВХ7", "Полнопроходной - ДДП");
    Pick("ComboBox_Environment", "Водяной пар");
    ASSERT_TRUE(Click(form, prompter, "VPAR_M"));
    // The condition buttons are hidden now; the handler still applies when the program runs it.
    RadioButton_RUClick(form, prompter);
    // Mass flow keeps its unit even at РУ, while the table caption follows the conditions.
    EXPECT_EQ(form.FlowUnit, "кг/ч");
    EXPECT_EQ(form.Label_TableName_RU_SU.text, "при рабочих условиях");
}

// ---- Setting labels by condition ------------------------------------------------------------------

TEST_F(FormTest, SettingLabelFollowsTheConditions) {
    // Expected caption of Label_SettingOptions for each type under РУ and under СУ.
    const struct {
        CalculationType type;
        const char* ru;
        const char* su;
    } cases[] = {
        {ErrorAtFlowCalc, "Расход при рабочих усл.", "Расход при стандартных усл."},
        {RangeCheckCalc, "Погрешность изм. при РУ", "Погрешность изм. при СУ"},
        {FlowAtErrorCalc, "Погрешность изм. при РУ", "Погрешность изм. при СУ"},
    };
    for (const auto& c : cases) {
        Type(c.type);
        Configure("ВЕЛТОР-Сонар", "Полнопроходная");
        ASSERT_TRUE(Click(form, prompter, "RadioButton_RU"));
        EXPECT_EQ(form.Label_SettingOptions.text, c.ru) << c.type;
        EXPECT_EQ(form.Label_TableName_RU_SU.text, "при рабочих условиях");
        // DopError is hidden at РУ and shown at СУ, for every type in the list.
        EXPECT_FALSE(form.CheckBox_DopError.visible);
        ASSERT_TRUE(Click(form, prompter, "RadioButton_SU"));
        EXPECT_EQ(form.Label_SettingOptions.text, c.su) << c.type;
        EXPECT_EQ(form.Label_TableName_RU_SU.text, "при стандартных условиях");
        EXPECT_TRUE(form.CheckBox_DopError.visible);
        // At СУ the flow type's unit is m3/h. This medium gives no mass choice.
        if (c.type == ErrorAtFlowCalc) {
            EXPECT_EQ(form.HTMLabel_DimensionCalc.text, "<FONT face=\"Arial\">м<sup>3</sup>/ч</FONT>");
        }
    }
    // "СУ" of the error label is Cyrillic, one space after "при".
    EXPECT_TRUE(form.Label_SettingOptions.text.ends_with(" при СУ")) << form.Label_SettingOptions.text;
}

// ---- Flows for the external program ---------------------------------------------------------------

TEST_F(FormTest, ExternalInputsUseTheShortListAndTheIsoErrors) {
    // At the start СУ is already checked, yet Click still returns true.
    ASSERT_TRUE(Click(form, prompter, "RadioButton_SU"));   // already checked: no click
    Type(ErrorAtFlowCalc);
    // РУ is put in force in another type, so the switch below can be seen to force СУ.
    ASSERT_TRUE(Click(form, prompter, "RadioButton_RU"));
    Type(ExternalInputsCalc);
    // ExternalInputsCalc offers only two devices, and the order of this short list differs from
    // the full one.
    EXPECT_EQ(form.ComboBox_DeviceType.items, (std::vector<std::string>{"ВЕЛТОР-Сонар", "ВЕЛТОР-ВХ7"}));
    EXPECT_TRUE(form.RadioButton_SU.checked);
    EXPECT_FALSE(form.RadioButton_SU.visible);
    EXPECT_FALSE(form.RadioButton_RU.visible);
    // The ambient inputs are forced on and locked: DopError is checked and disabled, and the
    // ambient temperature field is shown.
    EXPECT_TRUE(form.CheckBox_DopError.checked);
    EXPECT_FALSE(form.CheckBox_DopError.enabled);
    EXPECT_TRUE(form.Edit_TsredyOt.visible);
    EXPECT_TRUE(form.Label_Tsregy1.visible);
    EXPECT_EQ(form.Label_TableName.text, "Расчет расходов при рабочих условиях для подстановки в Флоукалк-СП");
    // The setting field is replaced by the ISO error list, and the conditions caption is hidden.
    EXPECT_FALSE(form.Label_TableName_RU_SU.visible);
    EXPECT_FALSE(form.Edit_Setting.visible);
    EXPECT_TRUE(form.ComboBox_ISO_Err.visible);

    // The short list's second item is the vortex device in every later step.
    Pick("ComboBox_DeviceType", "ВЕЛТОР-ВХ7");
    // The position in the short list maps back to kVortex, so the later lists use the vortex
    // tables.
    EXPECT_EQ(SelectedDeviceType(form), kVortex);
    EXPECT_FALSE(form.RadioButton_SU.visible);
    EXPECT_EQ(form.ComboBox_DeviceModification.items, ModificationItems(kVortex));
    Pick("ComboBox_DeviceModification", "Полнопроходной - ДДП");
    EXPECT_EQ(form.ComboBox_Environment.items, MediumItems(kVortex, kVortexDdp));
    EXPECT_EQ(form.ComboBox_Dy.items, DnItems(kVortex, kVortexDdp));
    EXPECT_TRUE(form.AdvGroupBox_ErrorUzv.visible);

    // Each ISO error picked is copied as text into the hidden Edit_Setting, which the calculation
    // reads.
    for (const char* error : {"0.75", "1.0", "1.5", "2.5", "4.0"}) {
        Pick("ComboBox_ISO_Err", error);
        EXPECT_EQ(form.Edit_Setting.text, error);
    }
    // Leaving the type gives the ambient inputs back to the user, unchecked.
    Type(MetrologicalCalc);
    EXPECT_FALSE(form.CheckBox_DopError.checked);
    EXPECT_TRUE(form.CheckBox_DopError.enabled);
    EXPECT_FALSE(form.Edit_TsredyOt.visible);
    EXPECT_TRUE(form.Edit_Setting.visible);
}

// ---- Other handlers -------------------------------------------------------------------------------

TEST_F(FormTest, SpeedAndReportWarnOnlyWhenTicked) {
    Type(RangeCheckCalc);
    Configure("ВЕЛТОР-Сонар", "Полнопроходная");
    ASSERT_TRUE(Click(form, prompter, "RadioButton_RU"));
    // A result line is added, so that ticking the box can be seen to clear results.
    form.RichEdit_Results.Add("Скорость ...");
    // Ticking the speed box warns and clears results. Unticking it with the second click adds no
    // message, and the report box likewise warns only when ticked.
    ASSERT_TRUE(Click(form, prompter, "CheckBox_Speed"));
    EXPECT_EQ(form.RichEdit_Results.lines, std::vector<std::string>{"Результаты расчета:"});
    ASSERT_TRUE(Click(form, prompter, "CheckBox_Speed"));
    ASSERT_TRUE(Click(form, prompter, "CheckBox_Report"));
    ASSERT_TRUE(Click(form, prompter, "CheckBox_Report"));
    // Exactly two messages for four clicks, one for each box when it is ticked.
    const std::vector<PromptRecord> expected{
        {PromptRecord::Kind::kMessage, "Внимание!",
         "Скорость потока не является ограничением к применению счетчика\r\n"
         "                               по п.3.38 СП42-101.",
         Icon::kWarning},
        {PromptRecord::Kind::kMessage, "Внимание!",
         "Отчет сохраняется в файлы Excel и Word (.xlsx, .docx) и открывается программой,\r"
         "установленной для них.",
         Icon::kInformation},
    };
    EXPECT_EQ(prompter.Transcript(), expected);
}

TEST_F(FormTest, TypingIntoARejectedInputClearsItsMark) {
    Type(SelectDevice);
    // Every input the selection type validates. Each is first marked red, the way a rejected value
    // is shown.
    for (const char* name : {"Edit_Pabs", "Edit_Pabs_do", "Edit_T", "Edit_T_do", "Edit_Setting", "EditPminOt",
                             "EditPminDo", "EditPmaxOt", "EditPmaxDo"}) {
        Edit* e = nullptr;
        // Finds the Edit with this name. ForEachControl passes controls of several types, so the
        // constexpr check keeps only the Edits.
        form.ForEachControl([&](std::string_view n, auto& c) {
            if constexpr (std::is_same_v<std::decay_t<decltype(c)>, Edit>)
                if (n == name) e = &c;
        });
        ASSERT_NE(e, nullptr);
        e->colour = Colour::kRed;
        // "1,5" is typed as raw text. The mark goes away on the change and the text is kept as
        // typed.
        ASSERT_TRUE(TypeText(form, prompter, name, "1,5")) << name;
        EXPECT_FALSE(e->invalid()) << name;
        EXPECT_EQ(e->text, "1,5");
    }
    Type(ErrorAtFlowCalc);
    form.Edit_Setting_RU.colour = Colour::kRed;
    EXPECT_FALSE(TypeText(form, prompter, "Edit_Setting_RU", "1"));   // read-only: results write it
    // A click is still accepted on the read-only box and clears its mark to kWindow, the normal
    // colour.
    ASSERT_TRUE(Click(form, prompter, "Edit_Setting_RU"));
    EXPECT_EQ(form.Edit_Setting_RU.colour, Colour::kWindow);
}

TEST_F(FormTest, ToleranceCheckBoxShowsItsField) {
    form.CB_Tolerance.visible = true;   // the selection run ticks it; the handler is the same
    ASSERT_TRUE(Click(form, prompter, "CB_Tolerance"));
    EXPECT_TRUE(form.Edit_Tolerance.visible);
    EXPECT_TRUE(form.L_Tolerance.visible);
    // Ticking the box shows the field with a default of 10. Unticking hides it again.
    EXPECT_EQ(form.Edit_Tolerance.text, "10");
    ASSERT_TRUE(Click(form, prompter, "CB_Tolerance"));
    EXPECT_FALSE(form.Edit_Tolerance.visible);
}

TEST_F(FormTest, EveryLevelOfTheCascadeDiscardsResultsAndTheLevelsBelow) {
    Type(MetrologicalCalc);
    // The setup reaches every level of the cascade: device, modification, medium and DN.
    Configure("ВЕЛТОР-ВХ7-Сонар", "Погружной");
    Pick("ComboBox_Environment", "азот");
    Pick("ComboBox_Dy", "300");
    // Fills each kind of result and each piece of derived state that a change must drop: results
    // text, chart series, legend, device data, model flows and a table cell.
    const auto stale = [&] {
        form.RichEdit_Results.Add("Q = 10");
        form.ChartError.SeriesError.push_back({1.0, 2.0, "A", 0xFF0000});
        form.RichEdit_Legend.visible = true;
        form.Device.dn_index = 3;
        form.model_flows.q_naib().value = 100.0f;
        form.ZTableQ.Cell(2, 2).text = "123";
    };
    // grids says whether the level also resets the device data, the model flows and the tables. It
    // is true for DN, modification and device, and false for medium.
    const auto expect_clean = [&](const char* step, bool grids) {
        EXPECT_EQ(form.RichEdit_Results.lines, std::vector<std::string>{"Результаты расчета:"}) << step;
        EXPECT_TRUE(form.ChartError.SeriesError.empty()) << step;
        EXPECT_FALSE(form.RichEdit_Legend.visible) << step;
        if (grids) {
            EXPECT_EQ(form.Device, DeviceInfo{}) << step;
            EXPECT_EQ(form.model_flows, ModelFlows{}) << step;
            EXPECT_EQ(form.ZTableQ.Cell(2, 2).text, "") << step;
        }
    };
    stale();
    Pick("ComboBox_Dy", "400");
    expect_clean("DN", true);
    stale();
    // A medium change clears results but keeps the DN picked below it, unlike the higher levels.
    Pick("ComboBox_Environment", "воздух");
    expect_clean("medium", false);
    EXPECT_EQ(form.ComboBox_Dy.text, "400");
    stale();
    // A modification change unselects the medium and reloads the DN list for the new body.
    Pick("ComboBox_DeviceModification", "Полнопроходной");
    expect_clean("modification", true);
    EXPECT_EQ(form.ComboBox_Environment.item_index, -1);
    EXPECT_EQ(form.ComboBox_Dy.items, DnItems(kVortexSonar, kVortexSonarFullBore));
    stale();
    // A device change empties both lists below it.
    Pick("ComboBox_DeviceType", "ВЕЛТОР-Сонар");
    expect_clean("device", true);
    EXPECT_TRUE(form.ComboBox_Environment.items.empty());
    EXPECT_TRUE(form.ComboBox_Dy.items.empty());
}

TEST_F(FormTest, EmptyTablesShowOnlyTheirFixedTexts) {
    Type(MetrologicalCalc);
    Configure("ВЕЛТОР-ВХ7", "Полнопроходной - ДДП");
    Pick("ComboBox_Environment", "Водяной пар");
    // Mass flow of steam is chosen, so the tables must show "кг/ч" once redrawn.
    ASSERT_TRUE(Click(form, prompter, "VPAR_M"));
    Pick("ComboBox_Dy", "100");   // redraws the tables with the unit now chosen
    const Grid& g = form.ZTableQ;
    // Eight rows by six columns. Only the label cells hold text; all value cells are empty.
    const std::vector<std::vector<std::string>> expected{
        {"Температура, °С", "", "", "", "", ""},  {"Абс. давление, МПа", "", "", "", "", ""},
        {"Q наиб.", "Q, кг/ч", "", "", "", ""},  {"", "δ, %", "", "", "", ""},
        {"Q перех.", "Q, кг/ч", "", "", "", ""}, {"", "δ, %", "", "", "", ""},
        {"Q наим.", "Q, кг/ч", "", "", "", ""},  {"", "δ, %", "", "", "", ""}};
    for (int r = 0; r < g.row_count; ++r)
        for (int c = 0; c < g.col_count; ++c) {
            // Cell takes column then row, while expected is indexed by row then column.
            EXPECT_EQ(g.Cell(c, r).text, expected[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])
                << c << "," << r;
            EXPECT_EQ(g.Cell(c, r).align, Align::kCenter);
            EXPECT_EQ(g.Cell(c, r).font_size, 10);
        }
    // Read as column, row, width, height, these match the texts above: "Температура" and "Абс.
    // давление" each span two columns, and each Q label spans its two rows.
    EXPECT_EQ(g.spans, (std::vector<GridSpan>{{0, 0, 2, 1}, {0, 1, 2, 1}, {0, 2, 1, 2}, {0, 4, 1, 2}, {0, 6, 1, 2}}));
    EXPECT_EQ(form.ZTableQ2.Cell(0, 4).text, "Q наим.");
    EXPECT_EQ(form.ZTableQ3.Cell(0, 0).text, "Q пор.");
    EXPECT_EQ(form.ZTableQ3.Cell(1, 1).text, "δ, %");
    // Redrawing does not pile up merged rectangles.
    Pick("ComboBox_Dy", "150");
    // Still five spans after a second redraw.
    EXPECT_EQ(form.ZTableQ.spans.size(), 5u);
    // The steam label and the Qpor error label stay hidden in this type.
    EXPECT_FALSE(form.Label_VlPar.visible);
    EXPECT_FALSE(form.Label_ErrorQpor.visible);
}

// ---- A condition in force, however it was set -----------------------------------------------------

TEST_F(FormTest, LeavingMassFlowGivesTheConditionButtonsBack) {
    // Two ways of leaving mass flow: another medium, or another modification.
    const std::vector<std::pair<const char*, const char*>> changes = {
        {"ComboBox_Environment", "Воздух"}, {"ComboBox_DeviceModification", "Полнопроходной - ППС"}};
    for (const auto& [combo, item] : changes) {
        Type(ErrorAtFlowCalc);
        Configure("ВЕЛТОР-ВХ7", "Полнопроходной - ДДП");
        Pick("ComboBox_Environment", "Водяной пар");
        ASSERT_TRUE(Click(form, prompter, "VPAR_M"));
        ASSERT_FALSE(form.RadioButton_RU.visible);
        Pick(combo, item);
        EXPECT_TRUE(form.RadioButton_SU.visible) << combo;
        EXPECT_TRUE(form.RadioButton_RU.visible) << combo;
        // Click returning true shows that the button is both visible and enabled again.
        EXPECT_TRUE(Click(form, prompter, "RadioButton_RU")) << combo;
    }
}

TEST_F(FormTest, ConditionsSetByTheProgramUpdateTheLabelsAsAClickWould) {
    // Т20 puts working conditions in force.
    Type(RangeCheckCalc);
    Pick("ComboBox_DeviceType", "ВЕЛТОР-Т20");
    // No condition button is clicked. Picking Т20 alone must update the caption, the setting label
    // and the speed box.
    EXPECT_EQ(form.Label_TableName_RU_SU.text, "при рабочих условиях");
    EXPECT_EQ(form.Label_SettingOptions.text, "Погрешность изм. при РУ");
    EXPECT_TRUE(form.CheckBox_Speed.visible);
    // The mass flow of steam puts standard conditions in force.
    Type(ErrorAtFlowCalc);
    Configure("ВЕЛТОР-ВХ7", "Полнопроходной - ДДП");
    ASSERT_TRUE(Click(form, prompter, "RadioButton_RU"));
    Pick("ComboBox_Environment", "Водяной пар");
    // Choosing steam keeps РУ until mass flow is chosen.
    ASSERT_EQ(form.Label_TableName_RU_SU.text, "при рабочих условиях");
    ASSERT_TRUE(Click(form, prompter, "VPAR_M"));
    EXPECT_EQ(form.Label_TableName_RU_SU.text, "при стандартных условиях");
    EXPECT_EQ(form.Label_SettingOptions.text, "Расход при стандартных усл.");
    // The unit label is HTML, so only the presence of "кг/ч" is checked.
    EXPECT_NE(form.HTMLabel_DimensionCalc.text.find("кг/ч"), std::string::npos) << form.HTMLabel_DimensionCalc.text;
    EXPECT_EQ(form.FlowUnit, "кг/ч");
}

// ---- No result outlives its inputs ------------------------------------------------------------------

TEST_F(FormTest, AChangeOfAnyInputClearsEveryResult) {
    // Comma separator, matching the "0,5" and "0,6" typed below.
    SeparatorGuard comma(',');
    // Each entry is one kind of input change: text, DN index, condition button and flow-range box.
    // Each is applied to a fresh calculation.
    const std::vector<std::function<bool()>> changes = {
        [&] { return TypeText(form, prompter, "Edit_Pabs", "0,6"); },
        [&] { return SelectItem(form, prompter, "ComboBox_Dy", 3); },
        [&] { return Click(form, prompter, "RadioButton_RU"); },
        [&] { return Click(form, prompter, "CheckBox_FlowRange"); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        Type(ErrorAtFlowCalc);
        Configure("ВЕЛТОР-ВХ7", "Полнопроходной - ППС");
        Pick("ComboBox_Environment", "Воздух");
        Pick("ComboBox_Dy", "100");
        for (auto [edit, text] : {std::pair{"Edit_Pabs", "0,5"}, {"Edit_T", "20"}, {"Edit_Setting", "500"}})
            ASSERT_TRUE(TypeText(form, prompter, edit, text));
        // The asserts after this make sure each kind of result exists before the change, so
        // clearing it is a real test.
        Button_CalculateClick(form, prompter);
        ASSERT_GT(form.RichEdit_Results.lines.size(), 1u);
        ASSERT_FALSE(form.ChartError.SeriesError.empty());
        ASSERT_FALSE(form.Edit_Setting_RU.text.empty());
        ASSERT_TRUE(changes[i]()) << i;
        EXPECT_EQ(form.RichEdit_Results.lines, std::vector<std::string>{"Результаты расчета:"}) << i;
        EXPECT_FALSE(form.RichEdit_Legend.visible) << i;
        EXPECT_TRUE(form.ChartError.SeriesError.empty()) << i;
        EXPECT_TRUE(form.Edit_Setting_RU.text.empty()) << i;
        // The device's computed flows are reset as well as the visible results.
        EXPECT_EQ(form.Device.ranges[0].q_naib().value, 0.0f) << i;
    }
}

TEST_F(FormTest, ARefusedSelectionLeavesNoListOfTheRunBefore) {
    SeparatorGuard comma(',');
    Pick("ComboBox_Environment", "воздух");
    // Set directly, not through an event, to a value the selection run accepts.
    form.ApplicationType.item_index = 2;
    for (auto [edit, text] : {std::pair{"Edit_Pabs", "0,2"}, {"Edit_Pabs_do", "0,4"}, {"Edit_T", "10"},
                              {"Edit_T_do", "20"}, {"Edit_Setting", "1,5"}, {"EditPminOt", "10"}, {"EditPminDo", "100"},
                              {"EditPmaxOt", "20"}, {"EditPmaxDo", "200"}})
        ASSERT_TRUE(TypeText(form, prompter, edit, text));
    Button_CalculateClick(form, prompter);
    // A first run with valid inputs fills the choice list and Candidates.
    ASSERT_GT(form.ResultChoice.lines.size(), 1u);
    ASSERT_FALSE(form.Candidates.empty());
    form.EditPminOt.text = "x";   // as left in the field, without a change event
    Button_CalculateClick(form, prompter);
    // The refused run must leave only the heading and no candidates, not the list of the run
    // before.
    EXPECT_EQ(form.ResultChoice.lines, std::vector<std::string>{"Результаты:"});
    EXPECT_TRUE(form.Candidates.empty());
}

TEST_F(FormTest, ControlsTakeNoActionWhenHiddenOrDisabled) {
    // The form is fresh in SelectDevice, so the device type list is disabled and the RU button
    // hidden.
    EXPECT_FALSE(SelectItem(form, prompter, "ComboBox_DeviceType", 0));   // disabled in device selection
    EXPECT_FALSE(Click(form, prompter, "RadioButton_RU"));                // hidden
    EXPECT_FALSE(Click(form, prompter, "Button1"));                       // nothing connected
    EXPECT_FALSE(SelectItem(form, prompter, "ComboBox_Nothing", 0));
    // The type list refuses this index, and CalcType stays at the SelectDevice it started with.
    EXPECT_FALSE(SelectItem(form, prompter, "ComboBox_CalculationType", 6));
    EXPECT_EQ(form.CalcType, SelectDevice);
}

TEST(ScriptedPrompter, AnswersInOrderThenCautiously) {
    ScriptedPrompter p;
    // One answer and one path are queued. After they are used, Ask returns No for yes/no and
    // Cancel for OK/cancel, and the save dialog returns nothing.
    p.QueueAnswer(Answer::kYes);
    p.QueueSaveFile("/tmp/a.log");
    EXPECT_EQ(p.Ask("Подтверждение", "?", Buttons::kYesNo), Answer::kYes);
    EXPECT_EQ(p.Ask("Подтверждение", "?", Buttons::kYesNo), Answer::kNo);
    EXPECT_EQ(p.Ask("Подтверждение", "?", Buttons::kOkCancel), Answer::kCancel);
    EXPECT_EQ(p.ChooseSaveFile("t", "f"), std::optional<std::string>("/tmp/a.log"));
    EXPECT_EQ(p.ChooseSaveFile("t", "f"), std::nullopt);
    // Five calls are recorded, including those answered without a script. UnusedAnswers being 0
    // shows both queued items were taken.
    EXPECT_EQ(p.Transcript().size(), 5u);
    EXPECT_EQ(p.UnusedAnswers(), 0u);
}

}  // namespace
}  // namespace veltor::test

namespace veltor::test {
namespace {

// A name typed without an extension takes the one of its filter; one with an extension keeps it.
TEST(SaveDialogs, ANameWithoutExtensionTakesTheFiltersExtension) {
    struct Case {
        const char* typed;
        const char* filter;
        const char* saved;
    };
    // With two filters, only the first one's extension is added. A typed extension that matches a
    // later filter is kept. The "*" filter adds nothing. The dot in the folder "u.d" is not taken
    // as an extension, so ".veltor.json" is still added.
    const Case cases[] = {
        {"/home/u/calc_select", "Расчет Велтор-ПК (*.veltor.json)", "/home/u/calc_select.veltor.json"},
        {"/home/u/results", "Книга Excel (*.xlsx);;Таблица CSV (*.csv)", "/home/u/results.xlsx"},
        {"/home/u/results", "Таблица CSV (*.csv)", "/home/u/results.csv"},
        {"/home/u/results.csv", "Книга Excel (*.xlsx);;Таблица CSV (*.csv)", "/home/u/results.csv"},
        {"/home/u.d/plain", "Все файлы (*)", "/home/u.d/plain"},
        {"/home/u.d/plain", "Расчет Велтор-ПК (*.veltor.json)", "/home/u.d/plain.veltor.json"},
    };
    for (const Case& c : cases) EXPECT_EQ(WithFilterExtension(c.typed, c.filter), c.saved) << c.typed << " " << c.filter;
}

TEST_F(FormTest, SavedCalculationGetsItsExtension) {
    const TempFolder folder;
    // The path is typed without an extension, as in the first case above.
    prompter.QueueSaveFile((folder.path() / "calc_select").string());
    SaveCalculationCommand(form, prompter);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "calc_select.veltor.json"));
    // Only the file with the extension must exist.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "calc_select"));
}

}  // namespace
}  // namespace veltor::test

namespace veltor::test {
namespace {

// After a flow of 200 m3/h for ВЕЛТОР-ВХ7 in "Расчет погрешности", each type shows only its own
// controls: no error-class group of a device no longer chosen, the setting's label of the type, and
// a flow never read as an error.
TEST_F(FormTest, EachTypeShowsItsOwnSettingAndNoControlsOfTheTypeBefore) {
    struct Case {
        CalculationType type;
        const char* label;
        const char* setting;   // what Edit_Setting holds after the switch
    };
    // Only ErrorAtFlowCalc keeps the typed 200 in Edit_Setting. Every other type starts with it
    // empty, so a flow is never read as an error.
    const Case cases[] = {
        {SelectDevice, "Погрешность изм. при СУ", ""},
        {RangeCheckCalc, "Погрешность изм. при СУ", ""},
        {MetrologicalCalc, "Погрешность изм. при СУ", ""},
        {ExternalInputsCalc, "Погрешность изм. при СУ", ""},
        {FlowAtErrorCalc, "Погрешность измерений.", ""},
        {ErrorAtFlowCalc, "Расход при стандартных усл.", "200"},
    };
    for (const Case& c : cases) {
        // Reruns the fixture's setup, so every case starts from the same state rather than from
        // the previous case's type.
        SetUp();
        Type(ErrorAtFlowCalc);
        Pick("ComboBox_DeviceType", "ВЕЛТОР-ВХ7");
        Pick("ComboBox_DeviceModification", "Полнопроходной - ППС");
        // The vortex error-class group is shown before the switch, so its absence afterwards is
        // tested.
        ASSERT_TRUE(form.AdvGroupBox_ErrorUzv.visible);
        ASSERT_TRUE(TypeText(form, prompter, "Edit_Setting", "200"));
        Type(c.type);
        EXPECT_FALSE(form.AdvGroupBox_ErrorUzv.visible) << c.type;
        EXPECT_FALSE(form.ComboBox_PEP.visible) << c.type;
        EXPECT_EQ(form.Label_SettingOptions.text, c.label) << c.type;
        EXPECT_EQ(form.Edit_Setting.text, c.setting) << c.type;
    }
}

}  // namespace
}  // namespace veltor::test
