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
#include "forms/data_chart_report.h"
#include "forms/error_table_report.h"
#include "forms/gas_dialogs.h"
#include "selection/device_selection.h"

namespace veltor {
namespace {

constexpr std::string_view kWarning = kCaptionWarning;

void Warn(Prompter& prompter, std::string_view text) { prompter.Message(kWarning, text, Icon::kWarning); }

// The edit's text with either separator made the process's one, written back into the edit.
void Normalize(Edit& edit) { edit.text = NormalizeDecimal(edit.text); }

// A number the calculation can keep: a text beyond the float range is no number either.
std::optional<float> Number(const Edit& edit) { return ParseFloatNumber(edit.text); }

// Absolute zero, °C: no temperature lies at or below it.
constexpr float kAbsoluteZeroC = -273.15f;
bool Physical(float t_c) { return GreaterThan(t_c, kAbsoluteZeroC); }
constexpr std::string_view kImpossibleTemperature = "Некорректно указана температура T!";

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
constexpr const char* kBadTolerance = "Некорректно указан допуск подбора прибора! Допуск должен быть больше 0% и меньше 100%.";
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
    if (LessThan(*d, lo) || GreaterThan(*d, hi)) {
        Warn(prompter, "Указанный Dy вне диапазона: " + FormatFixed(lo, 0) + " мм. - " + FormatFixed(hi, 0) + " мм.");
        e.text.clear();
        return false;
    }
    return true;
}

}  // namespace

namespace {

bool ValidateRangeInputs(MainForm& f, Prompter& prompter, float t_from_k, float p_from_kpa) {
    Normalize(f.Edit_Pabs_do);
    Normalize(f.Edit_T_do);
    const auto p_to = Required(prompter, f.Edit_Pabs_do, kNoPressure, kBadPressure);
    if (!p_to) return false;
    const float p_to_kpa = *p_to * 1000.0f;
    const auto t_to = Required(prompter, f.Edit_T_do, kNoTemperature, kBadTemperature);
    if (!t_to) return false;
    if (!Physical(*t_to)) {
        prompter.Message(kCaptionError, kImpossibleTemperature, Icon::kNone);
        f.Edit_T_do.colour = Colour::kRed;
        return false;
    }
    const float t_to_k = *t_to + 273.15f;
    // Equal ends are a range too.
    if (GreaterThan(p_from_kpa, p_to_kpa)) {
        Warn(prompter, "Некорректно задан диапазон давлений! ");
        f.Edit_Pabs.colour = f.Edit_Pabs_do.colour = Colour::kRed;
        return false;
    }
    if (GreaterThan(t_from_k, t_to_k)) {
        Warn(prompter, "Некорректно задан диапазон температур! ");
        f.Edit_T.colour = f.Edit_T_do.colour = Colour::kRed;
        return false;
    }
    return true;
}

// The gas dialogs are filled again when the record is built.
void ResetGasDialogFields(MainForm& f) {
    for (Edit* e : {&f.Form2.Edit1, &f.Form2.Edit2, &f.Form2.Edit3}) e->text = "0";
    for (int row : {4, 5, 6, 1, 2, 3, 11, 10, 13, 12, 14, 15, 7, 17, 8, 16}) f.Form3.EditG(row).text = "0";
}

// A number of a visible edit as the validation has accepted it; 0 when it holds none.
float Value(const Edit& edit) { return ParseFloatNumber(NormalizeDecimal(edit.text)).value_or(0.0f); }

double WideValue(const Edit& edit) { return ParseNumber(NormalizeDecimal(edit.text)).value_or(0.0); }

// One edit of the selection inputs: the text normalised and written back, red when it is no number.
std::optional<float> ReadNumber(Edit& edit) {
    if (edit.text.empty()) {
        edit.colour = Colour::kRed;
        return std::nullopt;
    }
    Normalize(edit);
    const auto v = Number(edit);
    if (!v) edit.colour = Colour::kRed;
    return v;
}


// The calculation's marks of refused inputs on the window's edits.
Edit* EditOf(MainForm& f, InputField field) {
    switch (field) {
        case InputField::kPressure: return &f.Edit_Pabs;
        case InputField::kPressureTo: return &f.Edit_Pabs_do;
        case InputField::kTemperature: return &f.Edit_T;
        case InputField::kTemperatureTo: return &f.Edit_T_do;
        case InputField::kSetting: return &f.Edit_Setting;
        case InputField::kOwnDn: return &f.Edit_SvoyDy;
        case InputField::kAmbientFrom: return &f.Edit_TsredyOt;
        case InputField::kAmbientTo: return &f.Edit_TsredyDo;
        case InputField::kTolerance: return &f.Edit_Tolerance;
    }
    return nullptr;
}

void ApplyMarks(MainForm& f, const std::vector<FieldMark>& marks) {
    for (const FieldMark& m : marks)
        if (Edit* e = EditOf(f, m.field)) e->colour = m.refused ? Colour::kRed : Colour::kWindow;
}

// The inputs of device selection that the validation reads: the pressure, temperature and ambient
// ranges, the bound flows and the limits of the method.
std::optional<BoundFlowValues> SelectionInputs(MainForm& f, Prompter& prompter) {
    ResetGasDialogFields(f);
    // A pair that reads but no physical system can have: refused like an unreadable one.
    const auto refuse = [&](std::initializer_list<Edit*> edits) {
        for (Edit* e : edits) e->colour = Colour::kRed;
        Warn(prompter, kTextBadParameters);
        return std::nullopt;
    };
    const auto p = ReadFlowPair(prompter, f.Edit_Pabs, f.Edit_Pabs_do);
    if (!p) return std::nullopt;
    if (!GreaterThan(p->first, 0.0f)) return refuse({&f.Edit_Pabs});
    const auto t = ReadFlowPair(prompter, f.Edit_T, f.Edit_T_do);
    if (!t) return std::nullopt;
    if (!Physical(t->first)) return refuse({&f.Edit_T});
    if (f.CheckBox_DopError.checked && f.CheckBox_DopError.visible) {
        if (!ReadFlowPair(prompter, f.Edit_TsredyOt, f.Edit_TsredyDo)) return std::nullopt;
        // The additional errors take whole degrees.
        const bool whole = Whole(f.Edit_TsredyOt) && Whole(f.Edit_TsredyDo);
        if (!whole) {
            f.Edit_TsredyOt.colour = f.Edit_TsredyDo.colour = Colour::kRed;
            prompter.Message(kCaptionError, kTextBadAmbientTemperature, Icon::kNone);
            return std::nullopt;
        }
    }
    const auto lower = ReadFlowPair(prompter, f.EditPminOt, f.EditPminDo);
    if (!lower) return std::nullopt;
    if (!GreaterThan(lower->first, 0.0f)) return refuse({&f.EditPminOt});
    const auto upper = ReadFlowPair(prompter, f.EditPmaxOt, f.EditPmaxDo);
    if (!upper) return std::nullopt;
    if (!GreaterThan(upper->first, 0.0f)) return refuse({&f.EditPmaxOt});
    CalculationRequest req;
    req.type = SelectDevice;
    req.medium_item = f.ComboBox_Environment.item_index;
    CalculationResult marks;
    CalcContext ctx;
    PrompterMessageSink sink(prompter);
    CalcRun run{req, ctx, sink, marks};
    const bool admissible = CheckSelectionConditions(run, p->first, p->second, t->first, t->second);
    ApplyMarks(f, marks.marks);
    if (!admissible) return std::nullopt;
    return BoundFlowValues{lower->first, lower->second, upper->first, upper->second};
}

bool ValidateOwnDnIfShown(MainForm& f, Prompter& prompter, int device, int modification) {
    if (device != kSonar || !f.Edit_SvoyDy.visible) return true;
    const int dn = f.ComboBox_Dy.item_index;
    const bool own = (modification == kSonarInsert && dn == kOwnDnIndexInsert) ||
                     (modification == kSonarImmersion && dn == kOwnDnIndexImmersion);
    return !own || ValidateOwnDn(f, prompter, modification);
}

}  // namespace

std::optional<std::pair<float, float>> ReadFlowPair(Prompter& prompter, Edit& from, Edit& to) {
    const auto a = ReadNumber(from);
    const auto b = ReadNumber(to);
    if (!a || !b || GreaterThan(*a, *b)) {
        Warn(prompter, kTextBadParameters);
        if (a && b) from.colour = to.colour = Colour::kRed;
        return std::nullopt;
    }
    return std::pair{*a, *b};
}

void PrompterMessageSink::Message(std::string_view caption, std::string_view text, MessageIcon icon) {
    Icon shown = Icon::kInformation;
    switch (icon) {
        case MessageIcon::kInformation: shown = Icon::kInformation; break;
        case MessageIcon::kWarning: shown = Icon::kWarning; break;
        case MessageIcon::kError: shown = Icon::kError; break;
        case MessageIcon::kQuestion: shown = Icon::kQuestion; break;
    }
    prompter_.Message(caption, text, shown);
}

bool ValidateInputs(MainForm& f, Prompter& prompter) {
    ResetGasDialogFields(f);
    for (Edit* e : {&f.Edit_Pabs, &f.Edit_T, &f.Edit_Setting, &f.Edit_TsredyOt, &f.Edit_TsredyDo}) Normalize(*e);
    const int device = SelectedDeviceType(f);
    const int modification = f.ComboBox_DeviceModification.item_index;
    const int medium = f.ComboBox_Environment.item_index;
    if (device < 0 || modification < 0 || medium < 0) {
        Warn(prompter, kTextNoDeviceData);
        return false;
    }
    if (device == kVortexSonar && (medium == kVortexSonarLiquefiedGas || medium == kVortexSonarWater)) {
        Warn(prompter, "                       Расчет невозможен!\r\nОтсутствуют настройки для данного газа или жидкости! ");
        return false;
    }
    if (f.ComboBox_Dy.item_index < 0) {
        Warn(prompter, kNoDn);
        return false;
    }
    const auto p = Required(prompter, f.Edit_Pabs, kNoPressure, kBadPressure);
    if (!p) return false;
    const auto t = Required(prompter, f.Edit_T, kNoTemperature, kBadTemperature);
    if (!t) return false;
    if (!Physical(*t)) {
        prompter.Message(kCaptionError, kImpossibleTemperature, Icon::kNone);
        f.Edit_T.colour = Colour::kRed;
        return false;
    }
    // The setting: the typed flow or error, or for "Для Флоукалка-СП" the error chosen in its list.
    if (f.CalcType == ExternalInputsCalc) {
        f.ComboBox_ISO_Err.colour = Colour::kWindow;
        if (f.ComboBox_ISO_Err.item_index < 0) {
            Warn(prompter, "Не указан параметр расхода или погрешности! ");
            f.ComboBox_ISO_Err.colour = Colour::kRed;
            return false;
        }
    } else if (!Required(prompter, f.Edit_Setting, "Не указан параметр расхода или погрешности! ",
                         "Некорректно указан параметр расхода или погрешности! ")) {
        return false;
    }
    if (device == kVortexSonar && medium == kAcousticCarbonDioxide) Warn(prompter, kLimitedMedium);
    if (device == kSonar) {
        if (!ValidateOwnDnIfShown(f, prompter, device, modification)) return false;
        if (medium == kAcousticCarbonDioxide) Warn(prompter, kLimitedMedium);
    }
    // The upper ends of the ranges, where the type shows them.
    const bool ranges = f.Edit_Pabs_do.visible && f.Edit_T_do.visible;
    if (ranges && !ValidateRangeInputs(f, prompter, *t + 273.15f, *p * 1000.0f)) return false;
    if (NearlyEqual(*p, 0.0f)) {
        Warn(prompter, kBadPressure);
        f.Edit_Pabs.colour = Colour::kRed;
        return false;
    }
    if (ranges && NearlyEqual(Value(f.Edit_Pabs_do), 0.0f)) {
        Warn(prompter, kBadPressure);
        f.Edit_Pabs_do.colour = Colour::kRed;
        return false;
    }
    // The ambient temperatures of the additional errors, whole degrees, "от" not above "до".
    if (f.CheckBox_DopError.checked && f.Edit_TsredyOt.visible) {
        const auto from = Whole(f.Edit_TsredyOt);
        const auto to = Whole(f.Edit_TsredyDo);
        const bool bad = !from || !to || *to < *from || !Physical(static_cast<float>(*from));
        f.Edit_TsredyOt.colour = f.Edit_TsredyDo.colour = bad ? Colour::kRed : Colour::kWindow;
        if (bad) {
            prompter.Message(kCaptionError, kTextBadAmbientTemperature, Icon::kNone);
            return false;
        }
    }
    return true;
}

bool ValidateSelection(MainForm& form, Prompter& prompter) {
    form.CB_Tolerance.checked = false;
    if (form.ComboBox_DeviceModification.item_index < 0 || form.ComboBox_Environment.item_index < 0) {
        Warn(prompter, kTextNoDeviceData);
        return false;
    }
    if (form.ApplicationType.item_index < 0) {
        Warn(prompter, "Не выбран вид измерения! ");
        return false;
    }
    const std::optional<BoundFlowValues> flows = SelectionInputs(form, prompter);
    if (!flows) return false;
    const float limit = RegulatoryLimit(form.ApplicationType.item_index, *flows);
    const auto required = ReadNumber(form.Edit_Setting);
    if (!required) return false;
    if (!GreaterThan(*required, 0.0f)) {
        form.Edit_Setting.colour = Colour::kRed;
        Warn(prompter, kTextBadParameters);
        return false;
    }
    if (!NearlyEqual(*required, limit)) {
        const Answer a = prompter.Ask(
            kCaptionConfirm,
            "Введенная погрешнось не соответствует \"Постановлению правительства Российской Федерации от 16 ноября "
            "2020г. № 1847\". Изменить значение погрешности?",
            Buttons::kYesNo);
        if (a == Answer::kYes) {
            form.Edit_Setting.text = FormatFixed(limit, 2);
            form.Edit_Setting.colour = Colour::kWindow;
        }
    }
    return true;
}

CalculationRequest ReadRequest(const MainForm& f) {
    CalculationRequest r;
    r.type = f.CalcType;
    r.device_type = f.CalcType == SelectDevice ? -1 : SelectedDeviceType(f);
    r.modification = f.ComboBox_DeviceModification.item_index;
    r.medium_item = f.ComboBox_Environment.item_index;
    r.dn_index = f.ComboBox_Dy.item_index;
    if (f.Edit_SvoyDy.visible) r.own_dn_mm = Value(f.Edit_SvoyDy);
    r.beam_item = f.ComboBox_PEP.visible ? f.ComboBox_PEP.item_index : -1;
    r.accuracy_group = f.ComboBox_veracity.visible ? std::max(0, f.ComboBox_veracity.item_index) : 0;
    // The measuring range of a DN50 variant, from the group the window shows.
    if (f.AdvGroupBox_SetDiap.visible)
        r.range_variant = f.RadioButton_G25.checked ? 25 : f.RadioButton_Diap100.checked ? 100 : 270;
    else if (f.AGB_SetDiap_UK.visible)
        r.range_variant = f.RB_UK_Diap100.checked ? 100 : 200;
    else if (f.AdvGroupBox_RateUzv.visible)
        r.range_variant = f.RadioButton_maxRate100.checked ? 100 : 270;
    const auto shown_and_checked = [](const RadioButton& b) { return b.visible && b.checked; };
    r.vx7_fine_class = f.AdvGroupBox_ErrorUzv.visible &&
                       (shown_and_checked(f.RadioButton_06protsent) || shown_and_checked(f.RadioButton_07protsent));
    // Device selection offers no working conditions: a working button it hides does not count.
    r.standard_conditions = f.RadioButton_SU.checked || (f.CalcType == SelectDevice && !f.RadioButton_RU.visible);
    r.mass_flow = f.VPAR_M.visible && f.VPAR_M.checked;
    r.p_mpa = Value(f.Edit_Pabs);
    r.t_c = Value(f.Edit_T);
    if (f.Edit_Pabs_do.visible) r.p_to_mpa = Value(f.Edit_Pabs_do);
    if (f.Edit_T_do.visible) r.t_to_c = Value(f.Edit_T_do);
    if (f.CalcType == ExternalInputsCalc) {
        const auto v = ParseNumber(NormalizeDecimal(f.ComboBox_ISO_Err.text));
        r.setting = v ? static_cast<float>(*v) : 0.0f;
    } else {
        r.setting = Value(f.Edit_Setting);
    }
    r.additional_errors = f.CheckBox_DopError.visible && f.CheckBox_DopError.checked;
    if (r.additional_errors) {
        r.t_ambient_from_c = Whole(f.Edit_TsredyOt).value_or(20);
        r.t_ambient_to_c = Whole(f.Edit_TsredyDo).value_or(20);
    }
    if (f.CalcType == SelectDevice) {
        r.bound_flows = {WideValue(f.EditPminOt), WideValue(f.EditPminDo), WideValue(f.EditPmaxOt),
                         WideValue(f.EditPmaxDo)};
        r.tolerance = f.CB_Tolerance.checked;
        if (r.tolerance) r.tolerance_pct = WideValue(f.Edit_Tolerance);
        r.measurement_kind = f.ApplicationType.item_index;
    }
    r.report = f.CheckBox_Report.visible && f.CheckBox_Report.checked;
    r.show_flow_ranges = f.CheckBox_FlowRange.visible && f.CheckBox_FlowRange.checked;
    r.show_speed = f.CheckBox_Speed.visible && f.CheckBox_Speed.checked;
    r.show_medium_summary = f.CB_GAZStract.visible && f.CB_GAZStract.checked;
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
    const bool selection = req.type == SelectDevice;
    // Device selection asks as ВЕЛТОР-Сонар, which knows every gas method, takes them.
    const std::uint8_t code = selection ? SelectionMediumCode(kSonar, kSonarFullBore, req.medium_item)
                                        : RequestMediumCode(req);
    const bool density = selection ? code == kMediumGerg91 : NeedsGasDensity(req);
    const bool composition = selection ? code >= kMediumPetroleumVnic && code <= kMediumMr118 : NeedsGasComposition(req);
    if (density) {
        req.gas_density = AskGasDensityData(f.Form2, prompter, code);
        return req.gas_density.has_value();
    }
    if (composition) {
        req.gas_composition = AskGasComposition(f.Form3, prompter, code);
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
    f.ChartError.SeriesError = r.chart.SeriesError;
    f.ChartError.Series1 = r.chart.Series1;
    f.ChartError.x_max = r.chart.x_max;
    f.ChartError.y_max = r.chart.y_max;
    CopyGrid(f.ZTableQ, r.error_table);
    CopyGrid(f.ZTableQ2, r.range_table);
    CopyGrid(f.ZTableQ3, r.threshold_table);
    if (r.working_compressibility) f.Edit_Setting_RU.text = *r.working_compressibility;
    if (r.abbreviation) f.Label_Abbreviation.text = *r.abbreviation;
    if (r.wet_steam_note) {
        f.Label_VlPar.visible = *r.wet_steam_note;
        if (*r.wet_steam_note && r.wet_steam_note_top >= 0) f.Label_VlPar.top = r.wet_steam_note_top;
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


// The selection with its nearest-fit re-run; the request and result of a selection that found
// devices, for the report.
std::optional<std::pair<CalculationRequest, CalculationResult>> RunSelection(MainForm& f, Prompter& prompter) {
    f.Candidates.clear();
    f.ResultChoice.Clear();
    f.ResultChoice.Add("Результаты:");
    if (!ValidateSelection(f, prompter)) return std::nullopt;
    CalculationRequest req = ReadRequest(f);
    // Without its gas data no candidate can be computed.
    if (!AskGasData(f, prompter, req)) return std::nullopt;
    f.last_request = req;
    PrompterMessageSink sink(prompter);
    constexpr std::string_view kConfirm = kCaptionConfirm;
    for (;;) {
        CalculationResult r = SelectDevices(req, f.ctx, sink);
        ShowResult(f, r);
        if (!r.candidates.empty()) return std::pair{req, std::move(r)};
        if (req.tolerance) {
            prompter.Message(kConfirm, "Не удалось подобрать прибор, обратитесь в отдел маркетинга за консультацией.",
                             Icon::kInformation);
            f.ResultChoice.Clear();
            return std::nullopt;
        }
        if (prompter.Ask(kConfirm, "Не удалось подобрать прибор, попробовать найти ближайший подходящий по расходу?",
                         Buttons::kYesNo) != Answer::kYes)
            return std::nullopt;
        f.CB_Tolerance.checked = true;
        CB_ToleranceClick(f, prompter);
        // The tolerance run takes the tolerance the window now shows; the rest of the request stays.
        // A tolerance of 100 % or more would lower every required flow to nothing.
        Normalize(f.Edit_Tolerance);
        const auto t = Number(f.Edit_Tolerance);
        if (!t || !GreaterThan(*t, 0.0f) || !LessThan(*t, 100.0f)) {
            f.Edit_Tolerance.colour = Colour::kRed;
            Warn(prompter, kBadTolerance);
            return std::nullopt;
        }
        req.tolerance = true;
        req.tolerance_pct = WideValue(f.Edit_Tolerance);
    }
}

}  // namespace

void Button_CalculateClick(MainForm& f, Prompter& prompter) {
    // Every press starts from empty results: nothing of an earlier calculation survives a refusal.
    ClearResults(f);
    f.ctx.Clear();
    if (f.CalcType == SelectDevice) {
        if (auto selection = RunSelection(f, prompter)) {
            BuildSelectionReport(f, prompter, selection->first, selection->second);
            f.last_result = std::move(selection->second);
        }
        return;
    }
    ResetErrorTable(f);
    ResetRangeTables(f);
    if (!ValidateInputs(f, prompter)) return;
    CalculationRequest req = ReadRequest(f);
    if (!AskGasData(f, prompter, req)) return;
    f.last_request = req;
    PrompterMessageSink sink(prompter);
    CalculationResult result = Calculate(req, f.ctx, sink);
    ShowResult(f, result);
    if (!result.completed) {
        f.last_result = std::move(result);
        return;
    }
    // The data-and-chart report of the point types; Т20 has none at standard conditions, which the
    // user is told rather than left waiting for a file.
    const bool t20_standard = result.Device.device_type == kT20 && req.standard_conditions;
    if (IsPointType(req.type) && t20_standard && req.report)
        prompter.Message(kCaptionWarning, kNoT20StandardReport, Icon::kWarning);
    else if (IsPointType(req.type))
        BuildDataAndChartReport(f, prompter, req, result.Device);
    if (IsRangeType(req.type)) BuildErrorTableReport(f, prompter, req, result);
    f.last_result = std::move(result);
}

}  // namespace veltor
