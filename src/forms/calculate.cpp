#include "forms/calculate.h"

#include <initializer_list>
#include <optional>
#include <string>

#include "core/compare.h"
#include "core/number_text.h"
#include "forms/data_chart_report.h"
#include "forms/device_selection.h"
#include "forms/error_calc.h"
#include "forms/main_form_lists.h"
#include "forms/range_checks.h"
#include "forms/result_grids.h"
#include "forms/result_texts.h"
#include "forms/sweeps.h"

namespace veltor {
namespace {

constexpr const char* kWarning = "Внимание!";

void Warn(Prompter& prompter, std::string_view text) { prompter.Message(kWarning, text, Icon::kWarning); }

// The edit's text with either separator made the process's one, written back into the edit.
void Normalize(Edit& edit) { edit.text = NormalizeDecimal(edit.text); }

std::optional<float> Number(const Edit& edit) {
    const auto v = ParseNumber(edit.text);
    if (!v) return std::nullopt;
    return static_cast<float>(*v);
}

// A whole number as the integer conversion reads it: an optional sign and digits, nothing else.
std::optional<int> Whole(const Edit& edit) {
    const std::string& t = edit.text;
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (i == t.size() || t.size() - i > 9) return std::nullopt;
    for (std::size_t k = i; k < t.size(); ++k)
        if (t[k] < '0' || t[k] > '9') return std::nullopt;
    return std::stoi(t);
}

// An edit that must hold a number: the empty and the malformed text each have their message, and
// the edit is painted red.
std::optional<float> Required(Prompter& prompter, Edit& edit, std::string_view missing, std::string_view malformed) {
    if (edit.text.empty()) {
        Warn(prompter, missing);
        edit.colour = Colour::kRed;
        return std::nullopt;
    }
    const auto v = Number(edit);
    if (!v) {
        Warn(prompter, malformed);
        edit.colour = Colour::kRed;
    }
    return v;
}

constexpr const char* kNoPressure = "Не указано давление P! ";
constexpr const char* kBadPressure = "Некорректно указано давление P! ";
constexpr const char* kNoTemperature = "Не указана температура газа! ";
constexpr const char* kBadTemperature = "Некорректно указана температура газа! ";
constexpr const char* kNoDn = "Не указан диаметр условного прохода (Dy)! ";
constexpr const char* kLimitedMedium =
    "Работа прибора в данной среде имеет ограничения,\n\rуточните возможность применения в НПП \"ВЕЛТОР\"!";

constexpr int kVortexSonarLiquefiedGas = 4;  // "сжиженный углеводородный газ"
constexpr int kVortexSonarWater = 16;        // "вода"
constexpr int kAcousticCarbonDioxide = 7;    // "углекислый газ"

// The own diameter of Сонар "Врезная" and "Погружная" at "Другой".
bool ValidateOwnDn(MainForm& f, Prompter& prompter, int modification) {
    Edit& e = f.Edit_SvoyDy;
    Normalize(e);
    if (e.text.empty()) {
        Warn(prompter, kNoDn);
        return false;
    }
    const auto d = Number(e);
    if (!d) {
        Warn(prompter, "  Некорректно указан Dy! ");
        e.text.clear();
        return false;
    }
    const bool insert = modification == kSonarInsert;
    const float lo = insert ? 50.0f : 100.0f;
    const float hi = insert ? 600.0f : 2000.0f;
    if (CompareFloat(*d, lo) == 3 || CompareFloat(*d, hi) == 1) {
        Warn(prompter, "Указанный Dy вне диапазона: " + FormatFixed(lo, 0) + " мм. - " + FormatFixed(hi, 0) + " мм.");
        e.text.clear();
        return false;
    }
    return true;
}

}  // namespace

bool ValidateRangeInputs(MainForm& f, Prompter& prompter, float t_from_k, float p_from_kpa) {
    Normalize(f.Edit_Pabs_do);
    Normalize(f.Edit_T_do);
    // 1.
    const auto p_to = Required(prompter, f.Edit_Pabs_do, kNoPressure, kBadPressure);
    if (!p_to) return false;
    const float p_to_kpa = *p_to * 1000.0f;
    // 2.
    const auto t_to = Required(prompter, f.Edit_T_do, kNoTemperature, kBadTemperature);
    if (!t_to) return false;
    const float t_to_k = *t_to + 273.15f;
    // 3., 4. Equal ends are a range too.
    if (CompareFloat(p_from_kpa, p_to_kpa) == 1) {
        Warn(prompter, "Некорректно задан диапазон давлений! ");
        f.Edit_Pabs.colour = f.Edit_Pabs_do.colour = Colour::kRed;
        return false;
    }
    if (CompareFloat(t_from_k, t_to_k) == 1) {
        Warn(prompter, "Некорректно задан диапазон температур! ");
        f.Edit_T.colour = f.Edit_T_do.colour = Colour::kRed;
        return false;
    }
    return true;
}

namespace {

// The gas dialogs are filled again when the record is built.
void ResetGasDialogFields(MainForm& f) {
    for (Edit* e : {&f.Form2.Edit1, &f.Form2.Edit2, &f.Form2.Edit3}) e->text = "0";
    for (int row : {4, 5, 6, 1, 2, 3, 11, 10, 13, 12, 14, 15, 7, 17, 8, 16}) f.Form3.EditG(row).text = "0";
}

// The inputs of device selection that the validation reads: the pressure, temperature and ambient
// ranges, the bound flows and the limits of the method.
std::optional<BoundFlowValues> SelectionInputs(MainForm& f, Prompter& prompter) {
    ResetGasDialogFields(f);
    const FlowPair p = ReadFlowPair(prompter, f.Edit_Pabs, f.Edit_Pabs_do);
    if (p.status != kReadOk) return std::nullopt;
    const FlowPair t = ReadFlowPair(prompter, f.Edit_T, f.Edit_T_do);
    if (t.status != kReadOk) return std::nullopt;
    if (f.CheckBox_DopError.checked && ReadFlowPair(prompter, f.Edit_TsredyOt, f.Edit_TsredyDo).status != kReadOk)
        return std::nullopt;
    const BoundFlows bounds = ReadBoundFlows(f, prompter);
    if (bounds.status != kReadOk) return std::nullopt;
    if (!CheckSelectionConditions(f, prompter, p.from, p.to, t.from, t.to)) return std::nullopt;
    return BoundFlowValues{bounds.pmin_from, bounds.pmin_to, bounds.pmax_from, bounds.pmax_to};
}

}  // namespace

bool ValidateInputs(MainForm& f, Prompter& prompter) {
    // 1.
    ResetGasDialogFields(f);
    // 2.
    for (Edit* e : {&f.Edit_Pabs, &f.Edit_T, &f.Edit_Setting, &f.Edit_SigSost, &f.Edit_TsredyOt, &f.Edit_TsredyDo})
        Normalize(*e);
    const int device = SelectedDeviceType(f);
    const int modification = f.ComboBox_DeviceModification.item_index;
    const int medium = f.ComboBox_Environment.item_index;
    // 3.
    if (device < 0 || modification < 0 || medium < 0) {
        Warn(prompter, "Не указаны данные прибора! ");
        return false;
    }
    // 4.
    if (device == kVortexSonar && (medium == kVortexSonarLiquefiedGas || medium == kVortexSonarWater)) {
        Warn(prompter, "                       Расчет невозможен!\r\nОтсутствуют настройки для данного газа или жидкости! ");
        return false;
    }
    // 5.
    if (f.ComboBox_Dy.item_index < 0) {
        Warn(prompter, kNoDn);
        return false;
    }
    // 6., 7., 8.
    const auto p = Required(prompter, f.Edit_Pabs, kNoPressure, kBadPressure);
    if (!p) return false;
    const auto t = Required(prompter, f.Edit_T, kNoTemperature, kBadTemperature);
    if (!t) return false;
    if (!Required(prompter, f.Edit_Setting, "Не указан параметр расхода или погрешности! ",
                  "Некорректно указан параметр расхода или погрешности! "))
        return false;
    // 9.
    if (device == kVortexSonar && medium == kAcousticCarbonDioxide) Warn(prompter, kLimitedMedium);
    // 10.
    if (device == kSonar) {
        const int dn = f.ComboBox_Dy.item_index;
        if ((modification == kSonarInsert && dn == kOwnDnIndexInsert) ||
            (modification == kSonarImmersion && dn == kOwnDnIndexImmersion)) {
            if (!ValidateOwnDn(f, prompter, modification)) return false;
        }
        if (medium == kAcousticCarbonDioxide) Warn(prompter, kLimitedMedium);
    }
    // 11.
    if ((f.CalcType == RangeCheckCalc || f.CalcType == MetrologicalCalc || f.CalcType == ExternalInputsCalc) &&
        !ValidateRangeInputs(f, prompter, *t + 273.15f, *p * 1000.0f))
        return false;
    // 12.
    if (CompareFloat(*p, 0.0f) == 0) {
        Warn(prompter, kBadPressure);
        f.Edit_Pabs.colour = Colour::kRed;
        return false;
    }
    // 13. The "до" pressure may be hidden and hold anything: no number there is refused as well.
    if (!f.Edit_Pabs_do.text.empty()) {
        Normalize(f.Edit_Pabs_do);
        const auto p_to = Number(f.Edit_Pabs_do);
        if (!p_to || CompareFloat(*p_to, 0.0f) == 0) {
            Warn(prompter, kBadPressure);
            f.Edit_Pabs_do.colour = Colour::kRed;
            return false;
        }
    }
    // 14.
    if (f.CheckBox_DopError.checked) {
        const auto from = Whole(f.Edit_TsredyOt);
        const auto to = Whole(f.Edit_TsredyDo);
        const bool bad = !from || !to || *to < *from;
        f.Edit_TsredyOt.colour = f.Edit_TsredyDo.colour = bad ? Colour::kRed : Colour::kWindow;
        if (bad) {
            prompter.Message("Ошибка", "Некорректно указана T!", Icon::kNone);
            return false;
        }
        const auto sig = Number(f.Edit_SigSost);
        const bool bad_sig = !sig || CompareFloat(*sig, 0.0f) == 0;
        f.Edit_SigSost.colour = bad_sig ? Colour::kRed : Colour::kWindow;
        if (bad_sig) {
            Warn(prompter, "Некорректно указана погрешность! ");
            return false;
        }
    }
    return true;
}

NumberField ReadNumber(Edit& edit) {
    if (edit.text.empty()) {
        edit.colour = Colour::kRed;
        return {0.0f, kReadFailed};
    }
    Normalize(edit);
    const auto v = Number(edit);
    if (!v) {
        edit.colour = Colour::kRed;
        return {0.0f, kReadFailed};
    }
    return {*v, kReadOk};
}

FlowPair ReadFlowPair(Prompter& prompter, Edit& from, Edit& to) {
    const NumberField a = ReadNumber(from);
    const NumberField b = ReadNumber(to);
    const bool read = a.status == kReadOk && b.status == kReadOk;
    if (!read || CompareFloat(a.value, b.value) == 1) {
        Warn(prompter, "Необходимо корректно указать значения параметров! ");
        if (read) from.colour = to.colour = Colour::kRed;
        return {};
    }
    return {a.value, b.value, -1.0f, -1.0f, kReadOk};
}

BoundFlows ReadBoundFlows(MainForm& f, Prompter& prompter) {
    const FlowPair lower = ReadFlowPair(prompter, f.EditPminOt, f.EditPminDo);
    if (lower.status != kReadOk) return {};
    const FlowPair upper = ReadFlowPair(prompter, f.EditPmaxOt, f.EditPmaxDo);
    if (upper.status != kReadOk) return {};
    return {lower.from, lower.to, upper.from, upper.to, kReadOk};
}

void Button_CalculateClick(MainForm& f, Prompter& prompter) {
    // 1.
    ResetResults(f);
    // 2.
    f.ctx.Clear();
    // 3. Device selection shows its own results.
    if (f.CalcType == SelectDevice) {
        if (ValidateSelection(f, prompter, SelectionInputs)) RunDeviceSelection(f, prompter);
        return;
    }
    // 4.
    ResetErrorTable(f);
    ResetRangeTables(f);
    // 5.
    if (!ValidateInputs(f, prompter) || !BuildDeviceRecord(f, prompter, true) || !CheckConditionLimits(f, prompter) ||
        !CheckFlowRange(f, prompter))
        return;
    // 6. The flow ranges as text, from the record rebuilt from the window.
    BuildDeviceRecord(f, prompter, false);
    if (const auto abbreviation = ShowRangeTexts(f, prompter)) f.Label_Abbreviation.text = *abbreviation;
    // 7.
    if (f.CalcType == ErrorAtFlowCalc) {
        const DeviceInfo copy = f.Device;
        f.Device.err_required = ErrorAtFlow(f, copy, copy.flow_given);
        ShowErrorText(f, prompter);
    }
    // 8.
    if (f.CalcType == FlowAtErrorCalc) {
        const DeviceInfo copy = f.Device;
        FlowsAtError(f, prompter, copy, copy.err_required);
    }
    // 9.
    if (f.CalcType == ExternalInputsCalc) {
        SweepErrors(f, prompter);
        const DeviceInfo copy = f.Device;
        FillExternalInputsTable(f, copy);
    }
    // 10. Т20 has no error at standard conditions: its metrological table is the flow-range table.
    const bool t20 = f.Device.device_type == kT20;
    if (f.CalcType == MetrologicalCalc && !t20) ShowErrorTable(f, prompter);
    if (f.CalcType == RangeCheckCalc || (f.CalcType == MetrologicalCalc && t20)) {
        ShowRangeTables(f, prompter);
        if (t20) {
            f.ZTableQ.visible = false;
            f.ZTableQ2.visible = true;
            f.Label_TableName3.visible = false;
        }
    }
    // 11.
    if (f.CalcType == ErrorAtFlowCalc || f.CalcType == FlowAtErrorCalc) {
        BuildDeviceRecord(f, prompter, false);
        const DeviceInfo copy = f.Device;
        f.Label_Abbreviation.text = ShowLegendAndChart(f, copy);
    }
    // 12. The report of the type when "Сформировать отчет" is ticked: BuildErrorTableReport A
    //     (metrological, not Т20), C (range check, metrological Т20), B (external inputs);
    //     BuildDataAndChartReport for the point types; none for Т20 at standard conditions.
    const bool t20_standard = t20 && f.RadioButton_SU.checked;
    if ((f.CalcType == ErrorAtFlowCalc || f.CalcType == FlowAtErrorCalc) && !t20_standard) {
        const DeviceInfo copy = f.Device;
        BuildDataAndChartReport(f, prompter, copy);
    }
}

}  // namespace veltor
