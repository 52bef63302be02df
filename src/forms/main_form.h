// The main window as data: its controls and the handlers of every choice.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/lists.h"
#include "calc/request.h"
#include "calc/result.h"
#include "core/device_block.h"
#include "core/device_info.h"
#include "core/model_flows.h"
#include "forms/composition_form.h"
#include "forms/controls.h"
#include "forms/gas_density_form.h"
#include "forms/prompter.h"
#include "medium/calc_context.h"
#include "medium/medium_types.h"

namespace veltor {


// The controls of the main window, by kind. Each becomes a member of that name.
#define VELTOR_MAIN_FORM_COMBOBOXES(X)                                                              \
    X(ComboBox_CalculationType) X(ComboBox_DeviceType) X(ComboBox_DeviceModification)                \
    X(ComboBox_Environment) X(ComboBox_Dy) X(ComboBox_PEP) X(ComboBox_veracity) X(ComboBox_ISO_Err)  \
    X(ComboBox_PressureKind)

#define VELTOR_MAIN_FORM_EDITS(X)                                                                   \
    X(Edit_Pabs) X(Edit_Pabs_do) X(Edit_T) X(Edit_T_do) X(Edit_Setting) X(Edit_Setting_RU)           \
    X(Edit_TsredyOt) X(Edit_TsredyDo) X(Edit_SvoyDy) X(Edit_SigSost) X(Edit_Tolerance)              \
    X(EditPminOt) X(EditPminDo) X(EditPmaxOt) X(EditPmaxDo)                                          \
    X(Edit1) X(Edit2) X(Edit3) X(Edit4) X(Edit5) X(Edit6) X(Edit7) X(Edit8) X(Edit9) X(Edit10)        \
    X(Edit11) X(Edit12) X(Edit13) X(Edit14) X(Edit15) X(Edit16) X(Edit17) X(Edit18) X(Edit19)         \
    X(Edit20) X(Edit21) X(Edit_Patm)

#define VELTOR_MAIN_FORM_CHECKBOXES(X)                                                              \
    X(CheckBox_DopError) X(CheckBox_Report) X(CheckBox_FlowRange) X(CheckBox_Speed) X(CB_Tolerance)  \
    X(CB_GAZStract) X(CB_TableConsumption) X(CB_TableGOST2) X(CB_TableGOST3) X(CB_TableParDDP)

#define VELTOR_MAIN_FORM_RADIOBUTTONS(X)                                                            \
    X(RadioButton_SU) X(RadioButton_RU) X(RadioButton_G25) X(RadioButton_Diap100)                   \
    X(RadioButton_Diap270) X(RB_UK_Diap100) X(RB_UK_Diap200) X(RadioButton_maxRate100)               \
    X(RadioButton_maxRate270) X(RadioButton_1protsent) X(RadioButton_07protsent)                     \
    X(RadioButton_09protsent) X(RadioButton_06protsent) X(RadioButton_05protsent) X(VPAR_V) X(VPAR_M)

#define VELTOR_MAIN_FORM_LABELS(X)                                                                  \
    X(Label_CalculationType) X(Label_DeviceType) X(Label_DeviceModification) X(Label_Environment)    \
    X(Label_Dy1) X(HTMLabel_SvoyDy) X(Label_PEP) X(Label_veracity)                                   \
    X(Label_errorORrate1) X(Label_errorORrate2)                                                      \
    X(Label_Pabs) X(Label_P_ot) X(Label_DimensionPabs) X(Label_P_do) X(Label_DimensionPabs_do)        \
    X(Label_GCelsiya) X(Label_T_ot) X(Label_Gradus) X(Label_Celsiya) X(Label_T_do) X(Label_Gradus_do) \
    X(Label_Celsiya_do)                                                                              \
    X(Label_SettingOptions) X(Label_SettingRate) X(Label_SettingError) X(Label_PlusMinus)            \
    X(HTMLabel_DimensionCalc)                                                                        \
    X(Label_SettingOptions_RU) X(Label_SettingError_RU) X(Label_PlusMinus_RU)                        \
    X(HTMLabel_DimensionCalc_RU)                                                                     \
    X(Label_Tsregy1) X(Label_Tsredy) X(Label_TsredyOt) X(Label_TsredyGC) X(Label_TsredyDo)           \
    X(Label_TsredyC) X(Label_Sig) X(Label_SigSost) X(Label_SigDvoet)                                 \
    X(HTMLabel5) X(HTMLabel1) X(HTMLabel3) X(HTMLabel6) X(HTMLabel2) X(HTMLabel4) X(L_Tolerance)    \
    X(Label_TableName) X(Label_TableName_RU_SU) X(Label_TableName3) X(Label_ErrorQpor) X(Label_VlPar)    \
    X(Label_Abbreviation) X(Label_Patm)

#define VELTOR_MAIN_FORM_GROUPS(X)                                                                  \
    X(AdvGroupBox_SetDiap) X(AGB_SetDiap_UK) X(AdvGroupBox_RateUzv) X(AdvGroupBox_ErrorUzv) X(BoundFlow)

#define VELTOR_MAIN_FORM_RADIOGROUPS(X) X(ApplicationType)
#define VELTOR_MAIN_FORM_BUTTONS(X) X(Button_Calculate) X(Button1) X(Button_Budget) X(Button_Compare)
#define VELTOR_MAIN_FORM_RICHTEXTS(X) X(RichEdit_Results) X(ResultChoice) X(RichEdit_Legend)
#define VELTOR_MAIN_FORM_GRIDS(X) X(ZTableQ) X(ZTableQ2) X(ZTableQ3)
#define VELTOR_MAIN_FORM_CHARTS(X) X(ChartError)

// The main window (TForm1) as data: every control with the state its handlers change, and the
// window's calculation state. Constructed in its designed state; FormCreate finishes it.
struct MainForm {
    static constexpr int kClientWidth = 1029;
    static constexpr int kClientHeight = 625;

#define VELTOR_DECLARE(type, name) type name;
#define VELTOR_DECLARE_COMBOBOX(n) VELTOR_DECLARE(ComboBox, n)
#define VELTOR_DECLARE_EDIT(n) VELTOR_DECLARE(Edit, n)
#define VELTOR_DECLARE_CHECKBOX(n) VELTOR_DECLARE(CheckBox, n)
#define VELTOR_DECLARE_RADIOBUTTON(n) VELTOR_DECLARE(RadioButton, n)
#define VELTOR_DECLARE_LABEL(n) VELTOR_DECLARE(Label, n)
#define VELTOR_DECLARE_GROUP(n) VELTOR_DECLARE(GroupBox, n)
#define VELTOR_DECLARE_RADIOGROUP(n) VELTOR_DECLARE(RadioGroup, n)
#define VELTOR_DECLARE_BUTTON(n) VELTOR_DECLARE(Button, n)
#define VELTOR_DECLARE_RICHTEXT(n) VELTOR_DECLARE(RichText, n)
#define VELTOR_DECLARE_GRID(n) VELTOR_DECLARE(Grid, n)
#define VELTOR_DECLARE_CHART(n) VELTOR_DECLARE(Chart, n)
    VELTOR_MAIN_FORM_COMBOBOXES(VELTOR_DECLARE_COMBOBOX)
    VELTOR_MAIN_FORM_EDITS(VELTOR_DECLARE_EDIT)
    VELTOR_MAIN_FORM_CHECKBOXES(VELTOR_DECLARE_CHECKBOX)
    VELTOR_MAIN_FORM_RADIOBUTTONS(VELTOR_DECLARE_RADIOBUTTON)
    VELTOR_MAIN_FORM_LABELS(VELTOR_DECLARE_LABEL)
    VELTOR_MAIN_FORM_GROUPS(VELTOR_DECLARE_GROUP)
    VELTOR_MAIN_FORM_RADIOGROUPS(VELTOR_DECLARE_RADIOGROUP)
    VELTOR_MAIN_FORM_BUTTONS(VELTOR_DECLARE_BUTTON)
    VELTOR_MAIN_FORM_RICHTEXTS(VELTOR_DECLARE_RICHTEXT)
    VELTOR_MAIN_FORM_GRIDS(VELTOR_DECLARE_GRID)
    VELTOR_MAIN_FORM_CHARTS(VELTOR_DECLARE_CHART)
#undef VELTOR_DECLARE_COMBOBOX
#undef VELTOR_DECLARE_EDIT
#undef VELTOR_DECLARE_CHECKBOX
#undef VELTOR_DECLARE_RADIOBUTTON
#undef VELTOR_DECLARE_LABEL
#undef VELTOR_DECLARE_GROUP
#undef VELTOR_DECLARE_RADIOGROUP
#undef VELTOR_DECLARE_BUTTON
#undef VELTOR_DECLARE_RICHTEXT
#undef VELTOR_DECLARE_GRID
#undef VELTOR_DECLARE_CHART
#undef VELTOR_DECLARE

    // Window state.
    std::string Caption;
    int Left = 0, Top = 0;
    CalculationType CalcType = SelectDevice;
    DeviceInfo Device;
    std::vector<DeviceInfo> Candidates;
    ModelFlows model_flows;
    // K = Z/Zst of the medium at the five sweep points, left by the last transition-flow sweep.
    std::array<float, 5> SweepK{};
    std::string FlowUnit = kFlowUnitVolume;
    std::string OutputFolder;
    // Whether a written report opens in the desktop's reader by itself (a setting of the user's).
    bool open_reports = true;
    std::string VersionText;
    // The caption as the program starts it; an opened or saved calculation adds its file name.
    std::string BaseCaption;
    std::string calculation_file;
    // The request of the last press (with the gas data its dialogs gave), and an opened calculation
    // whose gas data wait for the next press of the same gas method.
    std::optional<CalculationRequest> last_request;
    // What the last press computed, while the window shows it (batches read their results here).
    std::optional<CalculationResult> last_result;
    std::optional<CalculationRequest> opened_request;
    // Where the atmospheric pressure of gauge pressures is kept between runs (nothing kept when empty).
    std::string pressure_settings_file;
    // What that file holds, once read: the kind last calculated with and the kept atmosphere.
    struct KeptPressure {
        bool read = false;
        bool gauge = false;
        float atmosphere_mpa = 0.0f;
    } kept_pressure;
    // The program's file: its folder takes the reports and the calculation numbering (the current
    // folder when empty).
    std::filesystem::path program_file;
    // An installed copy (its folder not writable) keeps its settings and the calculation number in
    // the user's configuration folder and its reports in the user's documents; empty for a portable
    // copy, which keeps everything beside the program.
    std::filesystem::path user_data_folder;
    std::filesystem::path user_reports_folder;
    // The device block, the medium state and the flows of the model runs of the current calculation.
    CalcContext ctx;
    // The two gas dialogs the application creates with the main window.
    GasDensityForm Form2;
    CompositionForm Form3;
    // The device type chosen last, kept across type changes that empty the list: Т20 keeps the
    // standard-conditions button hidden until another device is chosen.
    int chosen_device_type = -1;

    MainForm();

    // Calls visit(name, control) for every control, in declaration order.
    template <class Visit>
    void ForEachControl(Visit&& visit) {
#define VELTOR_VISIT(n) visit(std::string_view(#n), n);
        VELTOR_MAIN_FORM_COMBOBOXES(VELTOR_VISIT)
        VELTOR_MAIN_FORM_EDITS(VELTOR_VISIT)
        VELTOR_MAIN_FORM_CHECKBOXES(VELTOR_VISIT)
        VELTOR_MAIN_FORM_RADIOBUTTONS(VELTOR_VISIT)
        VELTOR_MAIN_FORM_LABELS(VELTOR_VISIT)
        VELTOR_MAIN_FORM_GROUPS(VELTOR_VISIT)
        VELTOR_MAIN_FORM_RADIOGROUPS(VELTOR_VISIT)
        VELTOR_MAIN_FORM_BUTTONS(VELTOR_VISIT)
        VELTOR_MAIN_FORM_RICHTEXTS(VELTOR_VISIT)
        VELTOR_MAIN_FORM_GRIDS(VELTOR_VISIT)
        VELTOR_MAIN_FORM_CHARTS(VELTOR_VISIT)
#undef VELTOR_VISIT
    }
};

// Unit texts of the unit label.
inline constexpr std::string_view kUnitMarkupStandard = "м<sup>3</sup>/ч";
inline constexpr std::string_view kUnitMarkupWorking = "м<sup>3</sup>/ч";
inline constexpr std::string_view kUnitMarkupMass = kFlowUnitMass;
std::string UnitLabelText(std::string_view unit);   // "<FONT face=\"Arial\">" + unit + "</FONT>"

// The device type of the selected item of ComboBox_DeviceType, -1 when none. The short list of the
// external-inputs type is mapped to the full list by the item's text, so "ВЕЛТОР-ВХ7" is the vortex
// device wherever it is chosen.
int SelectedDeviceType(const MainForm& form);

// Calculation type and the cascade.
void SetCalculationType(MainForm& form, Prompter& prompter, CalculationType type);
void ComboBox_CalculationTypeClick(MainForm& form, Prompter& prompter);
void FillDeviceTypes(MainForm& form, CalculationType type);
void ShowAll(MainForm& form);
void ChooseDevice(MainForm& form);
void RangeCheck(MainForm& form);
void CalcTableClick(MainForm& form);
void ExternalInputsSetup(MainForm& form);
void CalcErrorClick(MainForm& form);
void CalcRateClick(MainForm& form);

void ComboBox_DeviceTypeChange(MainForm& form, Prompter& prompter);
void ComboBox_DeviceModificationChange(MainForm& form, Prompter& prompter);
void ComboBox_DyChange(MainForm& form, Prompter& prompter);
void ComboBox_EnvironmentChange(MainForm& form, Prompter& prompter);
void RadioButton_RUClick(MainForm& form, Prompter& prompter);
void RadioButton_SUClick(MainForm& form, Prompter& prompter);
void VPAR_MClick(MainForm& form, Prompter& prompter);
void VPAR_VClick(MainForm& form, Prompter& prompter);
void CheckBox_DopErrorClick(MainForm& form, Prompter& prompter);
void CB_ToleranceClick(MainForm& form, Prompter& prompter);
void ComboBox_ISO_ErrChange(MainForm& form, Prompter& prompter);
void CheckBox_SpeedClick(MainForm& form, Prompter& prompter);
void CheckBox_ReportClick(MainForm& form, Prompter& prompter);

// Resets of the results: the results text, the chart and the legend; the grids with the record and
// the model flows; the working blocks.
void ResetResults(MainForm& form);
// Every result of the window: texts, chart, legend, grids, the compressibility box, the selection
// list. A change of any input starts from here, so that no result outlives its inputs.
void ClearResults(MainForm& form);
// The working-condition box of the point calculations: only its caption (" ") and a read-only, empty,
// grey field that the results fill.
void ApplyPointRuBox(MainForm& form);
void ResetErrorTable(MainForm& form);
void ResetRangeTables(MainForm& form);

// What a user does to a control, as the view and the scenario runner report it: the control's state
// changes as the toolkit would change it, then its handler runs. False for an unknown control or an
// action the control does not take (a hidden or disabled control takes none).
bool SelectItem(MainForm& form, Prompter& prompter, std::string_view combo_box, int index);
bool TypeText(MainForm& form, Prompter& prompter, std::string_view edit, std::string text);
bool Click(MainForm& form, Prompter& prompter, std::string_view control);

}  // namespace veltor
