#include "forms/pressure_and_budget.h"
#include "forms/main_form.h"

#include <algorithm>
#include <initializer_list>

#include "core/captions.h"
#include "core/number_text.h"
#include "calc/input_labels.h"
#include "calc/lists.h"
#include "calc/request_rules.h"
#include "calc/result.h"
#include "calc/result_grids.h"

namespace veltor {

namespace {

constexpr const char* kChoiceHeader = "Результаты:";
constexpr std::string_view kWarningCaption = kCaptionWarning;
constexpr std::string_view kErrorSettingSu = kLabelErrorSettingSu;
constexpr std::string_view kErrorSettingRu = kLabelErrorSettingRu;
constexpr std::string_view kFlowSettingSu = kLabelFlowSettingSu;
constexpr std::string_view kFlowSettingRu = kLabelFlowSettingRu;

std::string WithColon(std::string_view label) { return std::string(label) + ":"; }
constexpr std::string_view kTableTitleGas = "Относительная расширенная неопределенность измерения расхода газа";
constexpr std::string_view kTableTitleSteam = "Относительная расширенная неопределенность измерения расхода пара";

void Show(std::initializer_list<Label*> labels, bool visible) {
    for (auto* l : labels) l->visible = visible;
}

// Checks one radio button of a group and unchecks the others, as the toolkit does.
void Check(RadioButton& on, std::initializer_list<RadioButton*> group) {
    for (auto* b : group) b->checked = false;
    on.checked = true;
}

void CheckSu(MainForm& f) { Check(f.RadioButton_SU, {&f.RadioButton_SU, &f.RadioButton_RU}); }
void CheckRu(MainForm& f) { Check(f.RadioButton_RU, {&f.RadioButton_SU, &f.RadioButton_RU}); }
// The condition buttons as the chosen device lays them out: Т20 has no standard conditions, the
// external-inputs type calculates at standard conditions only.
void ShowConditionButtonsOfDevice(MainForm& f) {
    const int device = SelectedDeviceType(f);
    if (device < 0) return;
    const OfferedConditions offered = ConditionsOffered(f.CalcType, device, false);
    // A device of working conditions only shows the one button it has; a type of standard ones
    // shows none.
    f.RadioButton_RU.visible = offered.working;
    f.RadioButton_SU.visible = offered.standard && offered.working;
}

// Volume flow again; leaving the mass flow of steam gives the condition buttons back.
void CheckVolume(MainForm& f) {
    const bool was_mass = f.VPAR_M.checked || f.FlowUnit == kFlowUnitMass;
    Check(f.VPAR_V, {&f.VPAR_V, &f.VPAR_M});
    f.FlowUnit = kFlowUnitVolume;
    if (was_mass) ShowConditionButtonsOfDevice(f);
}

// The ambient-temperature inputs follow the state of "Учесть доп. погрешности" whoever changes it.
void SetDopError(MainForm& f, bool checked, Prompter& prompter) {
    const bool changed = f.CheckBox_DopError.checked != checked;
    f.CheckBox_DopError.checked = checked;
    if (changed) CheckBox_DopErrorClick(f, prompter);
}

class SilentPrompter final : public Prompter {
public:
    void Message(std::string_view, std::string_view, Icon) override {}
    Answer Ask(std::string_view, std::string_view, Buttons) override { return Answer::kCancel; }
    std::optional<std::string> ChooseSaveFile(std::string_view, std::string_view) override { return std::nullopt; }
    bool ShowGasDensityDialog(GasDensityForm&) override { return false; }
    bool ShowCompositionDialog(CompositionForm&) override { return false; }
};

// The ambient inputs never talk to the user; setups that toggle them need no prompter.
void SetDopError(MainForm& f, bool checked) {
    SilentPrompter silent;
    SetDopError(f, checked, silent);
}

void ShowConditionButtons(MainForm& f, bool visible) {
    f.RadioButton_SU.visible = visible;
    f.RadioButton_RU.visible = visible;
}

void ShowRangeInputs(MainForm& f, bool visible) {
    Show({&f.Label_P_ot, &f.Label_P_do, &f.Label_DimensionPabs_do, &f.Label_T_ot, &f.Label_T_do,
          &f.Label_Celsiya_do, &f.Label_Gradus_do},
         visible);
    f.Edit_Pabs_do.visible = visible;
    f.Edit_T_do.visible = visible;
}

void ShowRuGroup(MainForm& f, bool visible) {
    f.Edit_Setting_RU.visible = visible;
    Show({&f.Label_SettingOptions_RU, &f.HTMLabel_DimensionCalc_RU, &f.Label_PlusMinus_RU, &f.Label_SettingError_RU},
         visible);
}

}  // namespace

void ApplyPointRuBox(MainForm& f) {
    ShowRuGroup(f, false);
    f.Label_SettingOptions_RU.text = "Коэффициент K";
    f.Label_SettingOptions_RU.visible = true;
    f.Edit_Setting_RU.visible = true;
    f.Edit_Setting_RU.read_only = true;
    f.Edit_Setting_RU.text.clear();
    f.Edit_Setting_RU.colour = Colour::kGrey;
}

namespace {

void ShowTableTitles(MainForm& f, bool visible) {
    Show({&f.Label_TableName, &f.Label_TableName_RU_SU}, visible);
}

bool IsVortexDdpSteam(const MainForm& f) {
    const int device = SelectedDeviceType(f);
    return (device == kVortex || device == kT20) && f.ComboBox_DeviceModification.item_index == kVortexDdp &&
           f.ComboBox_Environment.item_index == kSteamMediumIndex;
}

std::string ConditionFlowUnit(const MainForm& f) {
    return f.VPAR_M.checked && IsVortexDdpSteam(f) ? kFlowUnitMass : kFlowUnitVolume;
}

// Unit label of the flow setting, with a second line for the mass flow of steam.
std::string FlowSettingUnitLabel(const MainForm& f) {
    std::string unit(kUnitMarkupStandard);
    if (f.FlowUnit == kFlowUnitMass) unit += "<br>" + std::string(kUnitMarkupMass);
    return UnitLabelText(unit);
}

// The error-class buttons of ВХ7: at working conditions ± 0.9 % and ± 0,6 %, at standard ± 1 % and ± 0,7 %.
void ArrangeErrorButtons(MainForm& f, bool working) {
    std::initializer_list<RadioButton*> group{&f.RadioButton_1protsent, &f.RadioButton_07protsent,
                                              &f.RadioButton_09protsent, &f.RadioButton_06protsent,
                                              &f.RadioButton_05protsent};
    Check(working ? f.RadioButton_09protsent : f.RadioButton_1protsent, group);
    f.RadioButton_1protsent.visible = !working;
    f.RadioButton_07protsent.visible = !working;
    f.RadioButton_05protsent.visible = false;
    f.RadioButton_09protsent.visible = working;
    f.RadioButton_06protsent.visible = working;
}

void ClearGrids(MainForm& f) {
    ResetErrorTable(f);
    ResetRangeTables(f);
}

void ClearSelectionLists(MainForm& f) {
    f.ComboBox_DeviceType.Clear();
    f.ComboBox_DeviceModification.Clear();
    f.ComboBox_Environment.Clear();
    f.ComboBox_Dy.Clear();
}

void ClearOwnDn(MainForm& f) {
    f.Edit_SvoyDy.text.clear();
    f.Edit_SvoyDy.visible = false;
    f.HTMLabel_SvoyDy.visible = false;
}

void HideRangeVariants(MainForm& f) {
    f.Label_errorORrate1.text.clear();
    f.Label_errorORrate2.text.clear();
    f.AdvGroupBox_ErrorUzv.visible = false;
    f.AdvGroupBox_RateUzv.visible = false;
    f.AdvGroupBox_SetDiap.visible = false;
    f.AGB_SetDiap_UK.visible = false;
}

// "Расход при рабочих условиях" over the range-variant group, or nothing.
void SetRangeVariantLabels(MainForm& f, bool shown) {
    f.Label_errorORrate1.text = shown ? "  Расход при рабочих" : "";
    f.Label_errorORrate2.text = shown ? "       условиях" : "";
}

void SetBeams(MainForm& f, int index) {
    f.ComboBox_PEP.Select(index);
    f.ComboBox_PEP.enabled = false;
}

// The parts of a layout every type but device selection shares: results, grids and blocks start empty.
void ResetForSetup(MainForm& f) {
    ResetResults(f);
    ClearGrids(f);
    f.ctx.Clear();
}

struct Layout {
    bool error_table, range_tables, error_qpor, range_inputs, point_ru_box, chart, flow_range;
    bool speed_when_ru, results, choice;
};

// The caption of an input as the layout of the calculation type shows it: a range's ends, which
// stand on the line below, after a colon.
std::string Caption(std::string_view label, CalculationType type) {
    return IsPointType(type) ? std::string(label) : WithColon(label);
}

void ApplyLayout(MainForm& f, const Layout& l) {
    f.ZTableQ.visible = l.error_table;
    f.ZTableQ2.visible = l.range_tables;
    f.ZTableQ3.visible = l.range_tables;
    f.Label_TableName3.visible = l.range_tables;
    ShowTableTitles(f, l.error_table || l.range_tables);
    f.Label_ErrorQpor.visible = l.error_qpor;
    ShowRangeInputs(f, l.range_inputs);
    if (l.point_ru_box)
        ApplyPointRuBox(f);
    else
        ShowRuGroup(f, false);
    f.Label_Pabs.text = Caption(PressureLabel(f.CalcType), f.CalcType);
    NamePressureKind(f);
    f.Label_GCelsiya.text = Caption(TemperatureLabel(f.CalcType), f.CalcType);
    f.ChartError.visible = l.chart;
    f.Label_Abbreviation.visible = l.chart;
    f.RichEdit_Legend.visible = false;
    f.CheckBox_FlowRange.visible = l.flow_range;
    f.CheckBox_FlowRange.checked = false;
    f.CheckBox_Speed.visible = l.speed_when_ru && f.RadioButton_RU.checked;
    if (!l.speed_when_ru) f.CheckBox_Speed.checked = false;
    f.RichEdit_Results.visible = l.results;
    f.ResultChoice.visible = l.choice;
    f.BoundFlow.visible = l.choice;
    f.ApplicationType.visible = l.choice;
    f.CB_Tolerance.visible = false;
    f.Edit_Tolerance.visible = false;
    f.L_Tolerance.visible = false;
}


// The setting of the range types is a required error: δ = ± before it, % after it, under the
// caption of an error at standard conditions ("Расчет расхода" names its own).
void ShowErrorSetting(MainForm& f) {
    f.Label_SettingOptions.text = kErrorSettingSu;
    f.Label_SettingRate.visible = false;
    f.Label_SettingError.visible = true;
    f.Label_PlusMinus.visible = true;
    f.HTMLabel_DimensionCalc.text = UnitLabelText("%");
}

void ShowFlowSetting(MainForm& f) {
    f.Label_SettingRate.visible = true;
    f.Label_SettingError.visible = false;
    f.Label_PlusMinus.visible = false;
}

}  // namespace

std::string UnitLabelText(std::string_view unit) {
    return "<FONT face=\"Arial\">" + std::string(unit) + "</FONT>";
}

int SelectedDeviceType(const MainForm& f) {
    const auto& box = f.ComboBox_DeviceType;
    if (box.item_index < 0 || box.item_index >= static_cast<int>(box.items.size())) return -1;
    const auto& text = box.items[static_cast<std::size_t>(box.item_index)];
    const auto it = std::find(kFullDeviceTypes.begin(), kFullDeviceTypes.end(), text);
    return it == kFullDeviceTypes.end() ? -1 : static_cast<int>(it - kFullDeviceTypes.begin());
}

MainForm::MainForm() {
    ComboBox_CalculationType.items = CalculationTypeItems();
    ComboBox_PEP.items = BeamItems();
    ComboBox_PEP.enabled = false;   // set from the DN, never chosen
    ComboBox_veracity.items = AccuracyGroupItems();
    ComboBox_ISO_Err.items = IsoErrorItems();
    ComboBox_ISO_Err.visible = false;

    Label_CalculationType.text = WithColon(kLabelCalculationType);
    Label_DeviceType.text = WithColon(kLabelDeviceType);
    Label_DeviceModification.text = WithColon(kLabelModification);
    Label_Environment.text = WithColon(kLabelMedium);
    Label_Dy1.text = WithColon(kLabelDn);
    HTMLabel_SvoyDy.text = "мм.";
    Label_PEP.text = " " + std::string(kLabelBeams);
    Label_veracity.text = kLabelAccuracy;

    Label_Pabs.text = WithColon(kLabelPressureRange);
    Label_P_ot.text = "от";
    Label_P_do.text = "до";
    Label_DimensionPabs.text = "МПа";
    Label_DimensionPabs_do.text = "МПа";
    Label_GCelsiya.text = WithColon(kLabelTemperatureRange);
    Label_T_ot.text = "от";
    Label_T_do.text = "до";
    // "°С" reads as one unit, as beside the ambient temperatures; the raised degree labels stay empty.
    Label_Gradus.text = "";
    Label_Celsiya.text = "°С";
    Label_Gradus_do.text = "";
    Label_Celsiya_do.text = "°С";

    Label_SettingOptions.text = kErrorSettingSu;
    Label_SettingRate.text = "Q =";
    // Drawn in a symbol font from "d = " in the original layout: the letter shown is δ.
    Label_SettingError.text = "δ = ";
    Label_PlusMinus.text = "±";
    Label_SettingOptions_RU.text = kErrorSettingRu;
    Label_SettingError_RU.text = "δ = ";
    Label_PlusMinus_RU.text = "±";
    HTMLabel_DimensionCalc_RU.text = UnitLabelText("%");

    RadioButton_SU = {std::string(kCaptionStandard), true};
    RadioButton_RU = {std::string(kCaptionWorking), false};
    RadioButton_G25 = {"G25", false};
    RadioButton_Diap100 = {"100 м3/ч", false};
    RadioButton_Diap270 = {"270 м3/ч", true};
    RB_UK_Diap100 = {"100 м3/ч", false};
    RB_UK_Diap200 = {"200 м3/ч", true};
    RadioButton_maxRate100 = {"100 м3/ч", false};
    RadioButton_maxRate270 = {"270 м3/ч", true};
    RadioButton_1protsent = {std::string(kCaptionClassSu), true};
    RadioButton_07protsent = {std::string(kCaptionFineClassSu), false};
    RadioButton_09protsent = {std::string(kCaptionClassRu), false};
    RadioButton_06protsent = {std::string(kCaptionFineClassRu), false};
    RadioButton_05protsent = {"± 0,5%", false, false};
    VPAR_V = {std::string(kCaptionVolumeFlow), true};
    VPAR_M = {std::string(kCaptionMassFlow), false};
    AdvGroupBox_SetDiap.caption = kLabelRangeGroup;
    AGB_SetDiap_UK.caption = kLabelRangeGroup;
    AdvGroupBox_RateUzv.caption = kLabelRangeGroup;
    AdvGroupBox_ErrorUzv.caption = kLabelErrorGroup;

    CheckBox_DopError.caption = kCaptionAdditionalErrors;
    CheckBox_Report.caption = kCaptionReport;
    CheckBox_FlowRange.caption = kCaptionFlowRanges;
    CheckBox_Speed.caption = kCaptionSpeed;
    CB_Tolerance.caption = "<p>Разрешить подбор </br> прибора с допуском</p>";
    CB_GAZStract.caption = kCaptionGasData;
    CB_TableConsumption.caption = "Таблицы расходов";
    CB_TableGOST2.caption = "ГОСТ.2";
    CB_TableGOST3.caption = "ГОСТ.3";
    CB_TableParDDP.caption = "Пар";

    Label_Tsregy1.text = kLabelAmbient;
    Label_Tsredy.text = "Т среды :";
    Label_TsredyOt.text = "от";
    Label_TsredyGC.text = "°С";
    Label_TsredyDo.text = "до";
    Label_TsredyC.text = "°С";
    for (Label* l : {&Label_Tsregy1, &Label_Tsredy, &Label_TsredyOt, &Label_TsredyGC, &Label_TsredyDo,
                     &Label_TsredyC, &Label_Sig, &Label_SigSost, &Label_SigDvoet})
        l->visible = false;
    Edit_TsredyOt.visible = false;
    Edit_TsredyDo.visible = false;
    // δсост, the fixed component of the additional error: read by the validation, never shown.
    Label_Sig.text = "δ";
    Label_SigSost.text = "сост =";
    Label_SigDvoet.text = "%";
    Edit_SigSost = {"0,5", false, true, true, Colour::kWindow, ""};

    BoundFlow.caption = kLabelBoundFlows;
    HTMLabel5.text = "<FONT face=\"Arial\">при Pmin.  Q <B>от:</B></FONT>";
    HTMLabel1.text = "<FONT face=\"Arial\">нм<sup>3</sup>/ч  <B>до</B> </FONT>";
    HTMLabel3.text = "<FONT face=\"Arial\">нм<sup>3</sup>/ч</FONT>";
    HTMLabel6.text = "<FONT face=\"Arial\">при Pmax.  Q <B>от:</B></FONT>";
    HTMLabel2.text = HTMLabel1.text;
    HTMLabel4.text = HTMLabel3.text;
    Edit_Tolerance.text = "10";
    L_Tolerance.text = "% ";
    ApplicationType.caption = "Наименование вида измерения";
    ApplicationType.items = ApplicationTypeItems();

    Label_ErrorQpor.text = "X - погрешность в данной точке не нормирована.";
    Label_Abbreviation.text = "Сокращения: РУ - рабочие условия, СУ - стандартные условия.";
    Button_Calculate.caption = "Рассчитать";
    Button1.caption = "Применить";

    ZTableQ = Grid(6, 8, 2, 2);
    ZTableQ2 = Grid(6, 6, 2, 2);
    ZTableQ3 = Grid(6, 2, 2, 0);
    SetUpPressureKind(*this);
}

void ClearResults(MainForm& f) {
    f.last_result.reset();
    f.Button_Budget.visible = false;
    f.Button_Compare.visible = false;
    ResetResults(f);
    ClearGrids(f);
    f.Label_VlPar.visible = false;
    f.Label_Abbreviation.text = "Сокращения: РУ - рабочие условия, СУ - стандартные условия.";
    if (f.Edit_Setting_RU.read_only) f.Edit_Setting_RU.text.clear();
    if (!f.Candidates.empty()) {
        f.Candidates.clear();
        f.ResultChoice.Clear();
        f.ResultChoice.Add(kChoiceHeader);
    }
}

void ResetResults(MainForm& f) {
    f.RichEdit_Results.Clear();
    f.RichEdit_Results.Add(kResultsHeader);
    // The axes go with the series: an empty chart shows none of an earlier calculation.
    f.ChartError.ClearData();
    f.RichEdit_Legend.visible = false;
}

namespace {

// The three tables with their fixed texts only, in the window's flow unit.
CalculationResult EmptyTables(const MainForm& f) {
    CalculationResult empty;
    empty.flow_unit = f.FlowUnit;
    FillEmptyTables(empty);
    return empty;
}

void CopyCells(Grid& to, const Grid& from) {
    to.cells = from.cells;
    to.spans = from.spans;
}

}  // namespace

void ResetErrorTable(MainForm& f) {
    CopyCells(f.ZTableQ, EmptyTables(f).error_table);
    f.Device = DeviceInfo{};
    f.model_flows = ModelFlows{};
    f.Label_VlPar.visible = false;
}

void ResetRangeTables(MainForm& f) {
    const CalculationResult empty = EmptyTables(f);
    CopyCells(f.ZTableQ2, empty.range_table);
    CopyCells(f.ZTableQ3, empty.threshold_table);
    f.Device = DeviceInfo{};
    f.model_flows = ModelFlows{};
    f.Label_VlPar.visible = false;
}

void FillDeviceTypes(MainForm& f, CalculationType type) {
    f.ComboBox_DeviceType.Clear();
    f.ComboBox_DeviceType.items = DeviceTypesOf(type);
}

void ShowAll(MainForm& f) {
    // Tables, range inputs and the working-conditions box shown again.
    f.ZTableQ.visible = f.ZTableQ2.visible = f.ZTableQ3.visible = true;
    ShowRangeInputs(f, true);
    ShowRuGroup(f, true);
    Show({&f.Label_SettingRate, &f.Label_SettingError, &f.Label_PlusMinus}, true);
    f.HTMLabel_DimensionCalc.text.clear();
    // Chart, legend and the switches of the results.
    f.ChartError.visible = true;
    f.RichEdit_Legend.visible = true;
    f.CheckBox_FlowRange.checked = true;
    f.CheckBox_FlowRange.visible = true;
    f.CheckBox_Speed.checked = false;
    f.CheckBox_Speed.visible = false;
    // Table titles.
    f.Label_TableName.text = kTableTitleGas;
    f.Label_TableName3.text = "               Предел чувствительности прибора -  Q пороговое (Q пор.):";
    f.Label_TableName_RU_SU.text = "при стандартных условиях";
    Show({&f.Label_TableName, &f.Label_TableName3, &f.Label_TableName_RU_SU}, true);
    // Т20 has no error at standard conditions: its buttons stay as its choice left them.
    if (f.chosen_device_type != kT20) ShowConditionButtons(f, true);
    f.Label_ErrorQpor.visible = true;
    // The lists enabled and emptied.
    f.ComboBox_Dy.enabled = f.ComboBox_DeviceType.enabled = f.ComboBox_DeviceModification.enabled = true;
    ClearSelectionLists(f);
    // With the lists emptied no device is chosen: nothing a device shows stays on screen.
    HideRangeVariants(f);
    f.ComboBox_PEP.visible = f.Label_PEP.visible = false;
    f.ComboBox_veracity.visible = f.Label_veracity.visible = false;
    f.VPAR_V.visible = f.VPAR_M.visible = false;
    ClearOwnDn(f);
    // Empty result views.
    f.RichEdit_Results.Clear();
    f.RichEdit_Results.visible = true;
    f.RichEdit_Results.Add(kResultsHeader);
    f.ResultChoice.Clear();
    f.ResultChoice.visible = true;
    f.ResultChoice.Add(kChoiceHeader);
    f.BoundFlow.visible = true;
    f.ApplicationType.visible = true;
    // The additional errors off; the typed setting instead of the list of the external inputs.
    SetDopError(f, false);
    f.CheckBox_DopError.enabled = true;
    f.ComboBox_ISO_Err.visible = false;
    f.Edit_Setting.visible = true;
}

void ChooseDevice(MainForm& f) {
    // HideShowChooseDevice
    ApplyLayout(f, {false, false, false, true, false, false, false, false, false, true});
    Show({&f.Label_TableName, &f.Label_TableName_RU_SU, &f.Label_TableName3}, false);
    ShowErrorSetting(f);
    f.CB_Tolerance.checked = false;
    f.ComboBox_Dy.enabled = false;
    f.ComboBox_DeviceType.enabled = false;
    // Device selection works at standard conditions: the working button it hides is not left checked
    // under a standard button the user sees unchecked.
    if (f.RadioButton_SU.visible) CheckSu(f);
    f.RadioButton_RU.visible = false;
    f.Edit_Setting_RU.read_only = false;
    f.Edit_Setting_RU.text.clear();
    f.Edit_Setting_RU.colour = Colour::kWhite;
    f.Label_SettingOptions_RU.text = kErrorSettingRu;
    f.ComboBox_DeviceModification.items = ModificationItems(kSonar);
    f.ComboBox_DeviceModification.Select(0);
    f.ComboBox_DeviceModification.enabled = false;
    // ChooseDeviceEnvironment
    f.ComboBox_Environment.items = MediumItems(-1, -1);
}

void RangeCheck(MainForm& f) {
    ResetForSetup(f);
    ApplyLayout(f, {false, true, true, true, false, false, false, true, true, false});
    ShowErrorSetting(f);
}

void CalcTableClick(MainForm& f) {
    ResetForSetup(f);
    ApplyLayout(f, {true, false, false, true, false, false, false, true, true, false});
    ShowErrorSetting(f);
}

void ExternalInputsSetup(MainForm& f) {
    ResetForSetup(f);
    ApplyLayout(f, {true, false, false, true, false, false, false, false, true, false});
    ShowErrorSetting(f);
    CheckSu(f);
    ShowConditionButtons(f, false);
    SetDopError(f, true);
    f.CheckBox_DopError.enabled = false;
    f.Label_TableName.text = "Расчет расходов при рабочих условиях для подстановки в Флоукалк-СП";
    f.Label_TableName_RU_SU.visible = false;
    f.ComboBox_ISO_Err.visible = true;
    f.Edit_Setting.visible = false;
}

void CalcErrorClick(MainForm& f) {
    ResetForSetup(f);
    ApplyLayout(f, {false, false, false, false, true, true, true, false, true, false});
    ShowFlowSetting(f);
    f.Label_SettingOptions.text = kFlowSettingSu;
    f.HTMLabel_DimensionCalc.text = UnitLabelText(kUnitMarkupStandard);
}

void CalcRateClick(MainForm& f) {
    ResetForSetup(f);
    ApplyLayout(f, {false, false, false, false, true, true, true, false, true, false});
    ShowErrorSetting(f);
    f.Label_SettingOptions.text = kLabelErrorOfFlow;
}

void SetCalculationType(MainForm& f, Prompter& prompter, CalculationType type) {
    f.ComboBox_CalculationType.Select(type);
    // A flow never stays to be read as an error, nor the reverse.
    if ((f.CalcType == ErrorAtFlowCalc) != (type == ErrorAtFlowCalc)) f.Edit_Setting.text.clear();
    f.CalcType = type;
    ShowAll(f);
    if (type != SelectDevice) FillDeviceTypes(f, type);
    switch (type) {
        case SelectDevice: ChooseDevice(f); break;
        case RangeCheckCalc: RangeCheck(f); break;
        case MetrologicalCalc: CalcTableClick(f); break;
        case ExternalInputsCalc: ExternalInputsSetup(f); break;
        case ErrorAtFlowCalc: CalcErrorClick(f); break;
        case FlowAtErrorCalc: CalcRateClick(f); break;
    }
    // Working conditions kept from the type before: the labels, unit and switches follow them.
    if (f.RadioButton_RU.checked && f.RadioButton_RU.visible) RadioButton_RUClick(f, prompter);
}

void ComboBox_CalculationTypeClick(MainForm& f, Prompter& prompter) {
    const int index = f.ComboBox_CalculationType.item_index;
    if (index < SelectDevice || index > FlowAtErrorCalc) return;
    SetCalculationType(f, prompter, static_cast<CalculationType>(index));
}

void ComboBox_DeviceTypeChange(MainForm& f, Prompter& prompter) {
    // Everything below the device type starts again.
    f.ComboBox_Dy.Clear();
    ClearOwnDn(f);
    f.ComboBox_DeviceModification.Clear();
    f.ComboBox_Environment.Clear();
    HideRangeVariants(f);
    ShowConditionButtons(f, false);
    ResetResults(f);
    ClearGrids(f);
    Show({&f.Label_PEP, &f.Label_veracity}, false);
    f.ComboBox_PEP.visible = f.ComboBox_veracity.visible = false;
    f.ComboBox_PEP.Select(0);
    f.ComboBox_veracity.Select(0);
    if (!f.RadioButton_RU.checked) f.CheckBox_DopError.visible = true;
    // The modifications and the conditions of the device.
    const int device = SelectedDeviceType(f);
    f.chosen_device_type = device;
    f.ComboBox_DeviceModification.items = ModificationItems(device);
    switch (device) {
        case kSonar:
        case kSonarM:
        case kVortex:
            if (f.CalcType != ExternalInputsCalc) ShowConditionButtons(f, true);
            break;
        case kVortexSonar:
            ShowConditionButtons(f, true);
            break;
        case kT20:
            // Working conditions in force change the labels, the unit and the switches as a click would.
            CheckRu(f);
            RadioButton_RUClick(f, prompter);
            prompter.Message(kWarningCaption, kTextT20NoStandard, Icon::kInformation);
            f.RadioButton_RU.visible = true;
            f.RadioButton_SU.visible = false;
            SetDopError(f, false, prompter);
            f.CheckBox_DopError.visible = false;
            break;
        default: break;
    }
    if (f.CalcType == ErrorAtFlowCalc) {
        f.Label_SettingOptions.text = f.RadioButton_RU.checked ? kFlowSettingRu : kFlowSettingSu;
        f.HTMLabel_DimensionCalc.text = UnitLabelText(kUnitMarkupStandard);
    }
    // A new choice starts from the volume flow.
    CheckVolume(f);
}

void ComboBox_DeviceModificationChange(MainForm& f, Prompter&) {
    // Everything below the modification starts again.
    f.ComboBox_Dy.Clear();
    ClearOwnDn(f);
    HideRangeVariants(f);
    ResetResults(f);
    if (f.CalcType != SelectDevice) {
        ClearGrids(f);
        f.ComboBox_Environment.Clear();
    }
    // The media and sizes of the execution, its error classes, beams and accuracy groups.
    const int device = SelectedDeviceType(f);
    const int modification = f.ComboBox_DeviceModification.item_index;
    if (device >= 0 && modification >= 0) {
        f.ComboBox_Environment.items = MediumItems(device, modification);
        f.ComboBox_Dy.items = DnItems(device, modification);
    }
    switch (device) {
        case kVortex:
            f.Label_errorORrate1.text = "Пределы погрешности";
            f.Label_errorORrate2.text = "измерения расхода";
            f.AdvGroupBox_ErrorUzv.visible = true;
            ArrangeErrorButtons(f, f.RadioButton_RU.checked);
            break;
        case kVortexSonar:
            f.ComboBox_Dy.visible = true;
            f.Label_Dy1.visible = true;
            break;
        case kSonar:
        case kSonarM:
            f.ComboBox_PEP.visible = f.Label_PEP.visible = BeamsShown(device, modification);
            f.ComboBox_veracity.visible = f.Label_veracity.visible = AccuracyGroupShown(device, modification);
            f.ComboBox_veracity.enabled = AccuracyGroupChosen(device, modification);
            f.ComboBox_PEP.Select(1);
            break;
        default: break;
    }
    // A new choice starts from the volume flow.
    CheckVolume(f);
}

void ComboBox_DyChange(MainForm& f, Prompter&) {
    ResetResults(f);
    ClearGrids(f);
    const int device = SelectedDeviceType(f);
    const int modification = f.ComboBox_DeviceModification.item_index;
    const int dn = f.ComboBox_Dy.item_index;
    if (device != kVortexSonar) f.AdvGroupBox_RateUzv.visible = false;
    if (dn < 0) return;
    const std::string& item = f.ComboBox_Dy.items[static_cast<std::size_t>(dn)];
    const int dn_mm = DnMmOf(item);
    const bool own = IsOwnDnItem(item);
    if (BeamsShown(device, modification)) SetBeams(f, BeamItemOf(BeamsOf(device, modification, dn_mm)));
    if (device == kSonar) f.Edit_SvoyDy.visible = f.HTMLabel_SvoyDy.visible = own;
    // The measuring ranges of a DN50, in the group of the family.
    const bool variants = !RangeVariantsOffered(device, modification, dn_mm, own).empty();
    GroupBox* group = device == kSonar ? &f.AdvGroupBox_SetDiap
                      : device == kSonarM ? &f.AGB_SetDiap_UK
                      : device == kVortexSonar ? &f.AdvGroupBox_RateUzv
                                                 : nullptr;
    if (group) {
        SetRangeVariantLabels(f, variants);
        group->visible = variants;
    }
}

void ComboBox_EnvironmentChange(MainForm& f, Prompter&) {
    ResetResults(f);
    f.VPAR_V.visible = f.VPAR_M.visible = false;
    // The table's title names what flows: steam, or gas (a type with a title of its own keeps it).
    const bool steam = IsVortexDdpSteam(f);
    if (f.Label_TableName.text == kTableTitleGas || f.Label_TableName.text == kTableTitleSteam)
        f.Label_TableName.text = steam ? kTableTitleSteam : kTableTitleGas;
    if (steam) {
        f.VPAR_V.visible = f.VPAR_M.visible =
            MassFlowOffered(f.CalcType, SelectedDeviceType(f), f.ComboBox_DeviceModification.item_index, kMediumSteam);
        f.Edit_T.text = "100";
        // The range in force stays one the steam tables cover (100..250 °C): an upper end below the
        // new lower one, or above the tables, becomes the lower one.
        const auto upper = ParseNumber(NormalizeDecimal(f.Edit_T_do.text));
        if (f.Edit_T_do.visible && (!upper || *upper < 100.0 || *upper > 250.0)) f.Edit_T_do.text = "100";
    }
    CheckVolume(f);
}

void RadioButton_RUClick(MainForm& f, Prompter& prompter) {
    ArrangeErrorButtons(f, true);
    SetDopError(f, false, prompter);
    f.CheckBox_DopError.visible = false;
    f.FlowUnit = ConditionFlowUnit(f);
    f.Label_TableName_RU_SU.text = "при рабочих условиях";
    if (f.CalcType == ErrorAtFlowCalc) {
        f.Label_SettingOptions.text = kFlowSettingRu;
        f.HTMLabel_DimensionCalc.text = FlowSettingUnitLabel(f);
    } else {
        f.Label_SettingOptions.text = kErrorSettingRu;
    }
    if (f.CalcType == RangeCheckCalc || f.CalcType == MetrologicalCalc) f.CheckBox_Speed.visible = true;
}

void RadioButton_SUClick(MainForm& f, Prompter& prompter) {
    ArrangeErrorButtons(f, false);
    f.CheckBox_DopError.visible = AdditionalErrorsOffered(f.CalcType, SelectedDeviceType(f), true);
    if (!f.CheckBox_DopError.visible) SetDopError(f, false, prompter);
    f.FlowUnit = ConditionFlowUnit(f);
    f.Label_TableName_RU_SU.text = "при стандартных условиях";
    if (f.CalcType == ErrorAtFlowCalc) {
        f.Label_SettingOptions.text = kFlowSettingSu;
        f.HTMLabel_DimensionCalc.text = FlowSettingUnitLabel(f);
    } else {
        f.Label_SettingOptions.text = kErrorSettingSu;
    }
    f.CheckBox_Speed.checked = false;
    f.CheckBox_Speed.visible = false;
}

void VPAR_MClick(MainForm& f, Prompter& prompter) {
    f.FlowUnit = kFlowUnitMass;
    // Mass flow is given at standard conditions: the labels and the unit follow as after a click.
    const bool was_working = f.RadioButton_RU.checked;
    CheckSu(f);
    if (was_working) RadioButton_SUClick(f, prompter);
    f.FlowUnit = kFlowUnitMass;
    ShowConditionButtons(f, false);
    if (f.CalcType == ErrorAtFlowCalc) f.HTMLabel_DimensionCalc.text = FlowSettingUnitLabel(f);
}

void VPAR_VClick(MainForm& f, Prompter& prompter) {
    f.FlowUnit = kFlowUnitVolume;
    ShowConditionButtonsOfDevice(f);
    // Back to volume flow, a device of working conditions only is at working conditions again.
    if (!ConditionsOffered(f.CalcType, SelectedDeviceType(f), false).standard && f.RadioButton_SU.checked) {
        CheckRu(f);
        RadioButton_RUClick(f, prompter);
    }
}

void CheckBox_DopErrorClick(MainForm& f, Prompter&) {
    const bool on = f.CheckBox_DopError.checked;
    Show({&f.Label_Tsregy1, &f.Label_Tsredy, &f.Label_TsredyOt, &f.Label_TsredyDo, &f.Label_TsredyC,
          &f.Label_TsredyGC},
         on);
    f.Edit_TsredyOt.visible = f.Edit_TsredyDo.visible = on;
    if (!on) {
        Show({&f.Label_Sig, &f.Label_SigSost, &f.Label_SigDvoet}, false);
        f.Edit_SigSost.visible = false;
    }
}

void CB_ToleranceClick(MainForm& f, Prompter&) {
    f.Edit_Tolerance.visible = f.CB_Tolerance.checked;
    f.L_Tolerance.visible = f.CB_Tolerance.checked;
}

void ComboBox_ISO_ErrChange(MainForm& f, Prompter&) {
    if (f.ComboBox_ISO_Err.item_index >= 0) f.Edit_Setting.text = f.ComboBox_ISO_Err.text;
}

void CheckBox_SpeedClick(MainForm& f, Prompter& prompter) {
    if (f.CheckBox_Speed.checked)
        prompter.Message(kWarningCaption,
                         "Скорость потока не является ограничением к применению счетчика"
                         "\r\n                               по п.3.38 СП42-101.",
                         Icon::kWarning);
    f.RichEdit_Results.Clear();
    f.RichEdit_Results.visible = true;
    f.RichEdit_Results.Add(kResultsHeader);
}

void CheckBox_ReportClick(MainForm& f, Prompter& prompter) {
    // Reports are files of our own writing here, opened by whatever program the desktop has for them.
    if (f.CheckBox_Report.checked)
        prompter.Message(kWarningCaption,
                         "Отчет сохраняется в файлы Excel и Word (.xlsx, .docx) и открывается программой,\r"
                         "установленной для них.",
                         Icon::kInformation);
}

}  // namespace veltor
