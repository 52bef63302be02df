#include "forms/pressure_and_budget.h"
#include "forms/calculate.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "core/captions.h"
#include "calc/calculate.h"
#include "calc/error_characteristic.h"
#include "calc/lists.h"
#include "calc/record_builder.h"
#include "calc/result_texts.h"
#include "core/compare.h"
#include "core/number_text.h"
#include "forms/window_reports.h"
#include "medium/medium_types.h"
#include "forms/gas_dialogs.h"
#include "calc/validate.h"
#include "selection/device_selection.h"
#include "selection/evaluate.h"

namespace veltor {
namespace {

// The edit's text with either separator made the process's one, written back into the edit.
void Normalize(Edit& edit) { edit.text = NormalizeDecimal(edit.text); }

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

// A number of an edit; 0 when it holds none (its entry says why). A text beyond the float range is
// no number either.
float Value(const Edit& edit) { return ParseFloatNumber(NormalizeDecimal(edit.text)).value_or(0.0f); }
double WideValue(const Edit& edit) {
    return ParseFloatNumber(NormalizeDecimal(edit.text)) ? ParseNumber(NormalizeDecimal(edit.text)).value_or(0.0) : 0.0;
}

Entry EntryOf(const Edit& edit) {
    if (edit.text.empty()) return Entry::kEmpty;
    return ParseFloatNumber(NormalizeDecimal(edit.text)) ? Entry::kGiven : Entry::kMalformed;
}
// A whole number due: a number that is not whole is told apart from no number at all.
Entry WholeEntryOf(const Edit& edit) {
    const Entry e = EntryOf(edit);
    return e == Entry::kGiven && !Whole(edit) ? Entry::kNotWhole : e;
}

// The gas dialogs are filled again when the record is built.
void ResetGasDialogFields(MainForm& f) {
    for (Edit* e : {&f.Form2.Edit1, &f.Form2.Edit2, &f.Form2.Edit3}) e->text = "0";
    for (int row : {4, 5, 6, 1, 2, 3, 11, 10, 13, 12, 14, 15, 7, 17, 8, 16}) f.Form3.EditG(row).text = "0";
}

// The edit a typed number is read from; nothing for the inputs without an edit of their own.
template <typename Form>
auto EditOf(Form& f, InputField field) -> decltype(&f.Edit_Pabs) {
    using F = InputField;
    switch (field) {
        case F::kPressure: return &f.Edit_Pabs;
        case F::kPressureTo: return &f.Edit_Pabs_do;
        case F::kTemperature: return &f.Edit_T;
        case F::kTemperatureTo: return &f.Edit_T_do;
        case F::kSetting: return f.CalcType == ExternalInputsCalc ? nullptr : &f.Edit_Setting;
        case F::kOwnDn: return &f.Edit_SvoyDy;
        case F::kAmbientFrom: return &f.Edit_TsredyOt;
        case F::kAmbientTo: return &f.Edit_TsredyDo;
        case F::kTolerance: return &f.Edit_Tolerance;
        case F::kFlowAtPminFrom: return &f.EditPminOt;
        case F::kFlowAtPminTo: return &f.EditPminDo;
        case F::kFlowAtPmaxFrom: return &f.EditPmaxOt;
        case F::kFlowAtPmaxTo: return &f.EditPmaxDo;
        case F::kGasDensity: return &f.Form2.Edit1;
        case F::kNitrogen: return &f.Form2.Edit2;
        case F::kCarbonDioxide: return &f.Form2.Edit3;
        default: return nullptr;
    }
}

// The colour of the control that shows an input; nothing for the inputs the window has no control of
// its own for (the gas dialogs paint theirs).
Colour* ColourOf(MainForm& f, InputField field) {
    if (field == InputField::kSetting && f.CalcType == ExternalInputsCalc) return &f.ComboBox_ISO_Err.colour;
    Edit* edit = EditOf(f, field);
    return edit ? &edit->colour : nullptr;
}

}  // namespace

std::vector<RangeVariantButton> ShownRangeVariants(const MainForm& f) {
    struct Group {
        const GroupBox& box;
        int family;
        std::array<std::pair<const RadioButton*, const char*>, 3> buttons;
    };
    const Group groups[] = {
        {f.AdvGroupBox_SetDiap, kSonar,
         {{{&f.RadioButton_G25, "RadioButton_G25"}, {&f.RadioButton_Diap100, "RadioButton_Diap100"},
           {&f.RadioButton_Diap270, "RadioButton_Diap270"}}}},
        {f.AGB_SetDiap_UK, kSonarM, {{{&f.RB_UK_Diap100, "RB_UK_Diap100"}, {&f.RB_UK_Diap200, "RB_UK_Diap200"}, {}}}},
        {f.AdvGroupBox_RateUzv, kVortexSonar,
         {{{&f.RadioButton_maxRate100, "RadioButton_maxRate100"}, {&f.RadioButton_maxRate270, "RadioButton_maxRate270"}, {}}}},
    };
    std::vector<RangeVariantButton> out;
    for (const Group& g : groups) {
        if (!g.box.visible) continue;
        const auto ranges = Dn50Ranges(g.family);
        for (std::size_t i = 0; i < ranges.size(); ++i) out.push_back({g.buttons[i].first, g.buttons[i].second, ranges[i]});
        break;
    }
    return out;
}

namespace {

void ApplyMarks(MainForm& f, const std::vector<FieldMark>& marks) {
    for (const FieldMark& m : marks)
        if (Colour* c = ColourOf(f, m.field)) *c = m.refused ? Colour::kRed : Colour::kWindow;
}

// The edits whose numbers the press reads, written back with the process's separator.
void NormalizeTypedNumbers(MainForm& f) {
    for (Edit* e : {&f.Edit_Pabs, &f.Edit_Pabs_do, &f.Edit_T, &f.Edit_T_do, &f.Edit_Setting, &f.Edit_TsredyOt,
                    &f.Edit_TsredyDo, &f.Edit_SvoyDy, &f.EditPminOt, &f.EditPminDo, &f.EditPmaxOt, &f.EditPmaxDo})
        if (!e->text.empty()) Normalize(*e);
}

}  // namespace

void PrompterMessageSink::Message(std::string_view caption, std::string_view text, MessageIcon icon) {
    Icon shown = Icon::kInformation;
    switch (icon) {
        case MessageIcon::kNone: shown = Icon::kNone; break;
        case MessageIcon::kInformation: shown = Icon::kInformation; break;
        case MessageIcon::kWarning: shown = Icon::kWarning; break;
        case MessageIcon::kError: shown = Icon::kError; break;
        case MessageIcon::kQuestion: shown = Icon::kQuestion; break;
    }
    prompter_.Message(caption, text, shown);
}

CalculationRequest ReadRequest(const MainForm& f) {
    CalculationRequest r;
    r.type = f.CalcType;
    r.device_type = f.CalcType == SelectDevice ? -1 : SelectedDeviceType(f);
    r.modification = f.ComboBox_DeviceModification.item_index;
    // The lists' items as the keys they stand for.
    const int medium = f.ComboBox_Environment.item_index;
    if (medium >= 0)
        r.medium = f.CalcType == SelectDevice ? SelectionMediumKey(medium) : MediumCodeOf(r.device_type, r.modification, medium);
    const auto& sizes = f.ComboBox_Dy.items;
    const int dn = f.ComboBox_Dy.item_index;
    if (f.CalcType != SelectDevice && dn >= 0 && dn < static_cast<int>(sizes.size())) {
        r.own_dn = IsOwnDnItem(sizes[static_cast<std::size_t>(dn)]);
        r.dn_mm = DnMmOf(sizes[static_cast<std::size_t>(dn)]);
    }
    using F = InputField;
    if (f.Edit_SvoyDy.visible) {
        r.own_dn_mm = Value(f.Edit_SvoyDy);
        r.SetEntry(F::kOwnDn, EntryOf(f.Edit_SvoyDy));
    }
    r.beams = f.ComboBox_PEP.visible ? BeamsOfItem(f.ComboBox_PEP.item_index) : 0;
    r.accuracy_group = f.ComboBox_veracity.visible && f.ComboBox_veracity.item_index == 1 ? AccuracyGroup::kHigher
                                                                                          : AccuracyGroup::kOrdinary;
    // The measuring range of a DN50 variant, from the group the window shows; the last button when
    // none is checked.
    if (const auto group = ShownRangeVariants(f); !group.empty()) {
        r.range_variant = group.back().range_m3h;
        for (const RangeVariantButton& b : group)
            if (b.button->checked) {
                r.range_variant = b.range_m3h;
                break;
            }
    }
    const auto shown_and_checked = [](const RadioButton& b) { return b.visible && b.checked; };
    r.vx7_fine_class = f.AdvGroupBox_ErrorUzv.visible &&
                       (shown_and_checked(f.RadioButton_06protsent) || shown_and_checked(f.RadioButton_07protsent));
    // Device selection offers no working conditions: a working button it hides does not count.
    r.standard_conditions = f.RadioButton_SU.checked || (f.CalcType == SelectDevice && !f.RadioButton_RU.visible);
    r.mass_flow = f.VPAR_M.visible && f.VPAR_M.checked;
    const auto read = [&](const Edit& edit, F field, float& value) {
        value = Value(edit);
        r.SetEntry(field, EntryOf(edit));
    };
    read(f.Edit_Pabs, F::kPressure, r.p_mpa);
    ReadPressureKind(f, r);
    read(f.Edit_T, F::kTemperature, r.t_c);
    if (f.Edit_Pabs_do.visible) read(f.Edit_Pabs_do, F::kPressureTo, r.p_to_mpa);
    if (f.Edit_T_do.visible) read(f.Edit_T_do, F::kTemperatureTo, r.t_to_c);
    if (f.CalcType == ExternalInputsCalc) {
        const auto v = ParseNumber(NormalizeDecimal(f.ComboBox_ISO_Err.text));
        r.setting = v ? static_cast<float>(*v) : 0.0f;
        r.SetEntry(F::kSetting, f.ComboBox_ISO_Err.item_index < 0 ? Entry::kEmpty : Entry::kGiven);
    } else {
        read(f.Edit_Setting, F::kSetting, r.setting);
    }
    r.setting_text = f.Edit_Setting.text;
    r.additional_errors = f.CheckBox_DopError.visible && f.CheckBox_DopError.checked;
    if (r.additional_errors) {
        r.t_ambient_from_c = Whole(f.Edit_TsredyOt).value_or(20);
        r.t_ambient_to_c = Whole(f.Edit_TsredyDo).value_or(20);
        r.SetEntry(F::kAmbientFrom, WholeEntryOf(f.Edit_TsredyOt));
        r.SetEntry(F::kAmbientTo, WholeEntryOf(f.Edit_TsredyDo));
        r.ambient_from_text = f.Edit_TsredyOt.text;
        r.ambient_to_text = f.Edit_TsredyDo.text;
    }
    if (f.CalcType == SelectDevice) {
        const std::array<std::pair<const Edit*, F>, 4> flows{{{&f.EditPminOt, F::kFlowAtPminFrom},
                                                              {&f.EditPminDo, F::kFlowAtPminTo},
                                                              {&f.EditPmaxOt, F::kFlowAtPmaxFrom},
                                                              {&f.EditPmaxDo, F::kFlowAtPmaxTo}}};
        for (std::size_t i = 0; i < flows.size(); ++i) {
            r.bound_flows[i] = WideValue(*flows[i].first);
            r.SetEntry(flows[i].second, EntryOf(*flows[i].first));
        }
        r.tolerance = f.CB_Tolerance.checked;
        if (r.tolerance) {
            r.tolerance_pct = WideValue(f.Edit_Tolerance);
            r.SetEntry(F::kTolerance, EntryOf(f.Edit_Tolerance));
        }
        const int kind = f.ApplicationType.item_index;
        if (kind >= 0 && kind < static_cast<int>(f.ApplicationType.items.size()))
            r.measurement_kind = static_cast<MeasurementKind>(kind);
    }
    r.report = f.CheckBox_Report.visible && f.CheckBox_Report.checked;
    r.show_flow_ranges = f.CheckBox_FlowRange.visible && f.CheckBox_FlowRange.checked;
    r.show_speed = f.CheckBox_Speed.visible && f.CheckBox_Speed.checked;
    r.show_medium_summary = f.CB_GAZStract.visible && f.CB_GAZStract.checked;
    for (std::size_t i = 0; i < kTypedFields; ++i) {
        const auto field = static_cast<InputField>(i);
        const Entry e = r.EntryOf(field);
        if (e != Entry::kMalformed && e != Entry::kNotWhole) continue;
        if (const Edit* edit = EditOf(f, field)) r.unread_text[i] = edit->text;
    }
    return r;
}

bool AskGasData(MainForm& f, Prompter& prompter, CalculationRequest& req) {
    // The gas data of an opened calculation serve its first press, when the method is the same.
    if (f.opened_request && SameGasMethod(*f.opened_request, req) &&
        (f.opened_request->gas_density || f.opened_request->gas_composition)) {
        req.gas_density = f.opened_request->gas_density;
        req.gas_composition = f.opened_request->gas_composition;
        f.opened_request.reset();
        return true;
    }
    f.opened_request.reset();
    // The dialogs open with the gas data the last calculation of the same method applied.
    const bool same = f.last_request && SameGasMethod(*f.last_request, req);
    const std::uint8_t method = GasDataMethod(req);
    if (NeedsDensityData(method)) {
        req.gas_density = AskGasDensityData(f.Form2, prompter, method, same ? f.last_request->gas_density : std::nullopt);
        return req.gas_density.has_value();
    }
    if (NeedsCompositionData(method)) {
        req.gas_composition =
            AskGasComposition(f.Form3, prompter, method, same ? f.last_request->gas_composition : std::nullopt);
        return req.gas_composition.has_value();
    }
    return true;
}

namespace {

void CopyGrid(Grid& to, const Grid& from) {
    const bool visible = to.visible;
    to = from;
    to.visible = visible;
}

void CopyText(RichText& to, const RichText& from) {
    to.lines = from.lines;
    to.bold_lines = from.bold_lines;
}

}  // namespace

void ShowResult(MainForm& f, const CalculationResult& r) {
    f.Device = r.Device;
    f.model_flows = r.model_flows;
    f.SweepK = r.SweepK;
    CopyText(f.RichEdit_Results, r.results);
    CopyText(f.RichEdit_Legend, r.legend);
    f.RichEdit_Legend.visible = r.legend.visible;
    f.ChartError.CopyData(r.chart);
    CopyGrid(f.ZTableQ, r.error_table);
    CopyGrid(f.ZTableQ2, r.range_table);
    CopyGrid(f.ZTableQ3, r.threshold_table);
    if (r.working_compressibility) {
        f.Edit_Setting_RU.text = *r.working_compressibility;
        // What K is for the medium in force: a liquid's density ratio, a gas's compressibility ratio.
        f.Edit_Setting_RU.hint = r.Device.medium_code == kMediumWater
                                     ? "K = ρст/ρ: плотность жидкости при стандартных условиях к плотности в рабочих"
                                     : "K = Z/Zст: коэффициент сжимаемости газа в рабочих условиях к его значению при "
                                       "стандартных";
    }
    if (r.abbreviation) f.Label_Abbreviation.text = *r.abbreviation;
    if (r.wet_steam_note) {
        f.Label_VlPar.visible = *r.wet_steam_note;
        // The note stands under the table it marks.
        if (*r.wet_steam_note) f.Label_VlPar.top = r.wet_steam_note_under == TableOfNote::kRangeTable ? 220 : 280;
    }
    if (r.threshold_table_shown) f.ZTableQ3.visible = f.Label_TableName3.visible = *r.threshold_table_shown;
    if (r.threshold_note) f.Label_ErrorQpor.visible = *r.threshold_note;
    if (r.error_table_shown) f.ZTableQ.visible = *r.error_table_shown;
    if (r.range_table_shown) f.ZTableQ2.visible = *r.range_table_shown;
    ApplyMarks(f, r.marks);
    if (r.selection_ran) {
        f.Candidates = r.candidates;
        if (!r.candidates.empty()) CopyText(f.ResultChoice, r.choice);
    }
}

namespace {

// What the window answers for a calculation: its questions through the prompter, the gas data through
// the gas dialogs (or the opened calculation's), the tolerance of a nearest-fit run from its edit.
class WindowInteraction final : public Interaction {
public:
    WindowInteraction(MainForm& f, Prompter& prompter) : f_(f), prompter_(prompter) {}
    bool Confirm(std::string_view text) override {
        return prompter_.Ask(kCaptionConfirm, text, Buttons::kYesNo) == Answer::kYes;
    }
    GasData AskGasData(CalculationRequest& request) override {
        return veltor::AskGasData(f_, prompter_, request) ? GasData::kGiven : GasData::kCancelled;
    }
    Tolerance NearestFitTolerance() override {
        f_.CB_Tolerance.checked = true;
        CB_ToleranceClick(f_, prompter_);
        if (!f_.Edit_Tolerance.text.empty()) Normalize(f_.Edit_Tolerance);
        return {WideValue(f_.Edit_Tolerance), EntryOf(f_.Edit_Tolerance)};
    }

private:
    MainForm& f_;
    Prompter& prompter_;
};

// The request of the press: the edits written back normalised, the gas dialogs emptied, the
// request read from the controls the user can see.
CalculationRequest PressRequest(MainForm& f) {
    NormalizeTypedNumbers(f);
    ResetGasDialogFields(f);
    return ReadRequest(f);
}

// Device selection: the list starts with its header; a nearest-fit run that found nothing leaves it
// empty; the required error the user took from the decree is shown.
void ShowSelection(MainForm& f, const Evaluation& e) {
    if (e.regulatory_error_taken) {
        f.Edit_Setting.text = e.request.setting_text;
        f.Edit_Setting.colour = Colour::kWindow;
    }
    ShowResult(f, e.result);
    if (e.outcome == Outcome::kNoDevice && e.request.tolerance) f.ResultChoice.Clear();
}

}  // namespace

void Button_CalculateClick(MainForm& f, Prompter& prompter) {
    // Every press starts from empty results: nothing of an earlier calculation survives a refusal.
    ClearResults(f);
    f.ctx.Clear();
    const bool selection = f.CalcType == SelectDevice;
    if (selection) {
        f.Candidates.clear();
        f.ResultChoice.Clear();
        f.ResultChoice.Add("Результаты:");
        f.CB_Tolerance.checked = false;
    } else {
        ResetErrorTable(f);
        ResetRangeTables(f);
    }
    const CalculationRequest req = PressRequest(f);
    PaintingMessageSink sink(prompter, [&f](const FieldMark& m) { ApplyMarks(f, {m}); });
    WindowInteraction interaction(f, prompter);
    Evaluation e = Evaluate(req, f.ctx, sink, interaction);
    // A refusal before the calculation leaves the emptied results as they are; its fields are
    // painted already, as they were marked.
    if (e.calculated && selection)
        ShowSelection(f, e);
    else if (e.calculated)
        ShowResult(f, e.result);
    // An own diameter the checks refused is typed again.
    for (const FieldMark& m : e.result.marks)
        if (m.field == InputField::kOwnDn && m.refused && req.EntryOf(InputField::kOwnDn) != Entry::kEmpty)
            f.Edit_SvoyDy.text.clear();
    // A calculation the user ended in a gas dialog says so rather than ending in silence.
    if (e.outcome == Outcome::kCancelled) (selection ? f.ResultChoice : f.RichEdit_Results).Add(std::string(kGasDataCancelled));
    if (!e.calculated) return;
    f.last_request = e.request;
    KeepAtmosphere(f, e.request);
    if (selection && e.outcome != Outcome::kCompleted) return;
    BuildWindowReport(f, prompter, e.request, e.result);
    f.last_result = std::move(e.result);
    // An error that is not defined (Т20 at standard conditions) has nothing to take apart. A
    // selection's flows box covers the button's place; its comparison shows each device's budget.
    f.Button_Budget.visible = !selection && f.last_result->budget && f.last_result->budget->total >= 0.0f;
    f.Button_Compare.visible = !f.last_result->comparison.empty();
}

}  // namespace veltor
