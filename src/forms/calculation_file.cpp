/*
 * Moves a calculation between a saved file and the main window. Saving reads the request from the
 * visible controls and takes its gas data from the opened file or the last calculation when the
 * gas method matches. Opening reads the file, holds it to the request rules and reports each
 * change. It then replays every choice through the same selecting, typing and clicking the user
 * would do, so each control's cascade runs in order. A successful open or save records the path in
 * the form and puts the file name in the caption.
 */
#include "forms/pressure_and_budget.h"
#include "forms/calculation_file.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <string_view>
#include <tuple>

#include "core/captions.h"
#include "calc/calculate.h"
#include "calc/request_rules.h"
#include "calc/saved_calculation.h"
#include "core/number_text.h"
#include "core/device_info.h"
#include "forms/calculate.h"

namespace veltor {
namespace {

constexpr std::string_view kError = kCaptionError;

// A number as a user types it: the shortest text that reads back to the same float; what was typed
// where no number reads; nothing for a number that was not entered.
std::string Typed(const CalculationRequest& r, InputField field, double v) {
    // Any entry other than kGiven gives back the text kept for it, so a field that was empty or
    // unreadable when saved returns as it was instead of as a number.
    if (r.EntryOf(field) != Entry::kGiven) return r.unread_text[static_cast<std::size_t>(field)];
    return ShortestText(static_cast<float>(v));
}
std::string Typed(const CalculationRequest& r, InputField field, int v) {
    if (r.EntryOf(field) != Entry::kGiven) return r.unread_text[static_cast<std::size_t>(field)];
    return std::to_string(v);
}

bool Choose(MainForm& f, Prompter& p, std::string_view combo, int index, const char* what, std::string& reason) {
    // A negative index means there is nothing to choose: the combo keeps its item and this counts
    // as success.
    if (index < 0) return true;
    if (SelectItem(f, p, combo, index)) return true;
    reason = std::string(what) + " не может быть выбран";
    return false;
}

void Type(MainForm& f, Prompter& p, std::string_view edit, const std::string& text) { TypeText(f, p, edit, text); }

void Press(MainForm& f, Prompter& p, const RadioButton& button, std::string_view name) {
    // A hidden button is never forced, and a checked one is not clicked again, so its cascade does
    // not run twice.
    if (button.visible && !button.checked) Click(f, p, name);
}

std::string FileName(const std::filesystem::path& path) { return path.filename().string(); }

void ShowFileInCaption(MainForm& f, const std::filesystem::path& path) {
    f.calculation_file = path.string();
    f.Caption = f.BaseCaption + " - " + FileName(path);
}

}  // namespace

CalculationRequest RequestToSave(const MainForm& f) {
    CalculationRequest r = ReadRequest(f);
    // The opened file is tried before the last calculation, and only the first source with the
    // same gas method gives its density and composition.
    for (const auto* source : {&f.opened_request, &f.last_request}) {
        if (!*source || !SameGasMethod(**source, r)) continue;
        r.gas_density = (*source)->gas_density;
        r.gas_composition = (*source)->gas_composition;
        break;
    }
    // Gas data the method does not need are dropped, except in SelectDevice, where both are kept
    // as they are.
    if (!NeedsGasDensity(r) && r.type != SelectDevice) r.gas_density.reset();
    if (!NeedsGasComposition(r) && r.type != SelectDevice) r.gas_composition.reset();
    return r;
}

bool ApplyRequest(MainForm& f, Prompter& p, const CalculationRequest& r, std::string& reason) {
    if (!Choose(f, p, "ComboBox_CalculationType", r.type, "Вид расчета", reason)) return false;
    if (r.type != SelectDevice) {
        const auto& items = f.ComboBox_DeviceType.items;
        int index = -1;
        // A device type outside kFullDeviceTypes leaves the index at -1, so the device combo is
        // left unchanged.
        if (r.device_type >= 0 && r.device_type < static_cast<int>(kFullDeviceTypes.size())) {
            for (std::size_t i = 0; i < items.size(); ++i)
                if (items[i] == kFullDeviceTypes[static_cast<std::size_t>(r.device_type)]) index = static_cast<int>(i);
            // The device list depends on the calculation type chosen above, so a known device may
            // be missing from it; that refuses the whole file.
            if (index < 0) {
                reason = "прибор " + kFullDeviceTypes[static_cast<std::size_t>(r.device_type)] +
                         " не рассчитывается этим видом расчета";
                return false;
            }
        }
        if (!Choose(f, p, "ComboBox_DeviceType", index, "Тип прибора", reason)) return false;
        if (!Choose(f, p, "ComboBox_DeviceModification", r.modification, "Модификация", reason)) return false;
    } else if (r.modification >= 0 && f.ComboBox_DeviceModification.item_index != r.modification &&
               !Choose(f, p, "ComboBox_DeviceModification", r.modification, "Модификация", reason)) {
        return false;
    }
    // SelectDevice passes -1 as the device type, so the medium index is found without a device.
    const int medium = MediumIndexOf(r.type == SelectDevice ? -1 : r.device_type, r.modification, r.medium);
    if (!Choose(f, p, "ComboBox_Environment", medium, "Измеряемая среда", reason)) return false;
    const int dn = DnIndexOf(r.device_type, r.modification, r.dn_mm, r.own_dn);
    if (r.type != SelectDevice && !Choose(f, p, "ComboBox_Dy", dn, "Условный диаметр", reason)) return false;

    // Conditions, then what they lay out: mass flow, the error class, the ranges of DN50.
    Press(f, p, r.standard_conditions ? f.RadioButton_SU : f.RadioButton_RU,
          r.standard_conditions ? "RadioButton_SU" : "RadioButton_RU");
    if (r.mass_flow) Press(f, p, f.VPAR_M, "VPAR_M");
    // The error class has two buttons for each kind of conditions; vx7_fine_class picks the finer
    // one of the pair that the conditions choose.
    if (f.AdvGroupBox_ErrorUzv.visible) {
        if (r.standard_conditions)
            Press(f, p, r.vx7_fine_class ? f.RadioButton_07protsent : f.RadioButton_1protsent,
                  r.vx7_fine_class ? "RadioButton_07protsent" : "RadioButton_1protsent");
        else
            Press(f, p, r.vx7_fine_class ? f.RadioButton_06protsent : f.RadioButton_09protsent,
                  r.vx7_fine_class ? "RadioButton_06protsent" : "RadioButton_09protsent");
    }
    // Only the shown range button whose m3/h value equals range_variant is pressed; with no match,
    // the group keeps its choice.
    for (const RangeVariantButton& b : ShownRangeVariants(f))
        if (b.range_m3h == r.range_variant) Press(f, p, *b.button, b.name);
    if (f.ComboBox_veracity.visible && f.ComboBox_veracity.enabled)
        Choose(f, p, "ComboBox_veracity", r.accuracy_group == AccuracyGroup::kHigher ? 1 : 0, "Группа точности", reason);
    if (f.Edit_SvoyDy.visible) Type(f, p, "Edit_SvoyDy", Typed(r, InputField::kOwnDn, r.own_dn_mm));

    // The typed values.
    ShowPressureKind(f, r);
    Type(f, p, "Edit_Pabs", Typed(r, InputField::kPressure, r.p_mpa));
    Type(f, p, "Edit_T", Typed(r, InputField::kTemperature, r.t_c));
    if (f.Edit_Pabs_do.visible) Type(f, p, "Edit_Pabs_do", Typed(r, InputField::kPressureTo, r.p_to_mpa));
    if (f.Edit_T_do.visible) Type(f, p, "Edit_T_do", Typed(r, InputField::kTemperatureTo, r.t_to_c));
    if (f.ComboBox_ISO_Err.visible) {
        // A setting that gives no item of ComboBox_ISO_Err leaves the combo on its current item.
        if (const auto item = ExternalInputsErrorItem(r.setting)) SelectItem(f, p, "ComboBox_ISO_Err", static_cast<int>(*item));
    } else {
        Type(f, p, "Edit_Setting", Typed(r, InputField::kSetting, r.setting));
    }
    // A click toggles the box, so it is clicked only when its state differs from the request.
    if (f.CheckBox_DopError.visible && f.CheckBox_DopError.enabled && f.CheckBox_DopError.checked != r.additional_errors)
        Click(f, p, "CheckBox_DopError");
    if (f.Edit_TsredyOt.visible && r.additional_errors) {
        Type(f, p, "Edit_TsredyOt", Typed(r, InputField::kAmbientFrom, r.t_ambient_from_c));
        Type(f, p, "Edit_TsredyDo", Typed(r, InputField::kAmbientTo, r.t_ambient_to_c));
    }
    if (r.type == SelectDevice) {
        using F = InputField;
        // The four flows go in the order of bound_flows: at Pmin from and to, then at Pmax from
        // and to.
        const std::array<std::tuple<const char*, F, double>, 4> bounds{{{"EditPminOt", F::kFlowAtPminFrom, r.bound_flows[0]},
                                                                       {"EditPminDo", F::kFlowAtPminTo, r.bound_flows[1]},
                                                                       {"EditPmaxOt", F::kFlowAtPmaxFrom, r.bound_flows[2]},
                                                                       {"EditPmaxDo", F::kFlowAtPmaxTo, r.bound_flows[3]}}};
        for (const auto& [edit, field, value] : bounds) Type(f, p, edit, Typed(r, field, value));
        if (f.ApplicationType.visible)
            f.ApplicationType.item_index = r.measurement_kind ? static_cast<int>(*r.measurement_kind) : -1;
        // The tolerance edit is filled only when the request has a tolerance entry or a nonzero
        // value.
        if (r.tolerance || r.tolerance_pct != 0.0) f.Edit_Tolerance.text = Typed(r, InputField::kTolerance, r.tolerance_pct);
    }
    // Switches whose clicks only inform: their state, without the notice.
    f.CheckBox_Report.checked = r.report;
    if (f.CheckBox_FlowRange.visible) f.CheckBox_FlowRange.checked = r.show_flow_ranges;
    if (f.CheckBox_Speed.visible) f.CheckBox_Speed.checked = r.show_speed;

    // Kept so that RequestToSave can take the gas data of the file while the gas method stays the
    // same.
    f.opened_request = r;
    return true;
}

bool OpenCalculation(MainForm& f, Prompter& p, const std::filesystem::path& path) {
    SavedCalculationError error;
    auto request = OpenSavedCalculation(path, error);
    if (!request) {
        p.Message(kError, error.message, Icon::kError);
        return false;
    }
    // The file is held to what its device allows before the controls take it, so that the window
    // says what it changes, as a calculation of the file without the window does.
    const RuleOutcome rules = ApplyRequestRules(*request);
    // A refusal by the rules stops the opening before any control changes.
    if (rules.refusal) {
        p.Message(kError, "Расчет из файла " + FileName(path) + " не может быть открыт. " + rules.refusal->text,
                  Icon::kError);
        return false;
    }
    // Each change the rules made is shown as information before the controls take the request.
    for (const RuleNote& n : rules.changes) p.Message(kCaptionWarning, n.text, Icon::kInformation);
    std::string reason;
    if (!ApplyRequest(f, p, *request, reason)) {
        p.Message(kError, "Расчет из файла " + FileName(path) + " не может быть открыт: " + reason + ".", Icon::kError);
        return false;
    }
    ShowFileInCaption(f, path);
    return true;
}

bool SaveCalculation(MainForm& f, Prompter& p, const std::filesystem::path& path) {
    // The request comes from the window as it is now, not from the opened file.
    const FileStatus status = SaveCalculationFile(path, RequestToSave(f));
    if (!status.ok()) {
        p.Message(kError, "Не удалось сохранить расчет в файл " + path.string() + ": " + std::string(FileErrorText(status.error)) + ".",
                  Icon::kError);
        return false;
    }
    // The caption changes only after the file is written; a failed save keeps the previous path.
    ShowFileInCaption(f, path);
    return true;
}

void OpenCalculationCommand(MainForm& f, Prompter& p) {
    if (const auto path = p.ChooseOpenFile("Открыть расчет", kCalculationFileFilter)) OpenCalculation(f, p, *path);
}

void SaveCalculationCommand(MainForm& f, Prompter& p) {
    if (const auto path = p.ChooseSaveFile("Сохранить расчет", kCalculationFileFilter))
        SaveCalculation(f, p, WithFilterExtension(*path, kCalculationFileFilter));
}

}  // namespace veltor
