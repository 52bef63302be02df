/*
 * Relates measurement error to flow for each device family and checks the inputs of the selection.
 * ErrorAtFlow maps a flow to an error along a family curve between the characteristic flows from
 * RoundedFlows. SolveFlows inverts the same curves to find the smallest flow that meets a given
 * error, and writes texts and messages only when FlowsAtError passes it a form and prompter. -1
 * stands for an error or flow that is not defined, and callers such as CandidateBoundFlows test
 * for it. ValidateSelection, RegulatoryLimit and CoversRequiredFlows read the form's edits to set
 * the required error and to test a candidate's bounds.
 */
#include "forms/error_calc.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/compare.h"
#include "core/decimals.h"
#include "core/number_text.h"

namespace veltor {

namespace {

constexpr std::string_view kAttention = "Внимание!";
constexpr std::string_view kT20NoStandard = "Особенность прибора Т20: погрешность при СУ не нормирована.";
constexpr std::string_view kFlowIntro = "Данная погрешность соответствует расходу\r";
constexpr std::string_view kBelowThreshold = "При заданной погрешности расход меньше Q порогового.";
constexpr std::string_view kBelowMinimum = "При заданной погрешности расход меньше Qнаим.";
constexpr std::string_view kAboveWorst = "Введенная погрешность больше максимальной погрешности прибора !";

// These helpers read CompareFloat as 0 for equal, 3 when the first is smaller and 1 when it is
// larger; AtMost means "not greater".
bool Equal(double a, double b) { return CompareFloat(a, b) == 0; }
bool Less(double a, double b) { return CompareFloat(a, b) == 3; }
bool Greater(double a, double b) { return CompareFloat(a, b) == 1; }
bool AtMost(double a, double b) { return CompareFloat(a, b) != 1; }

// The hyperbola delta = a·Q0/Q + b of the vortex bodies, by the basic error of the class; the curve
// meets err_at_min at Q0 and err_base at 4·Q0 (Qпер).
struct Hyperbola {
    double a = 0.0, b = 0.0;
    bool defined = false;
};

// The basic error is matched exactly against the table; an unlisted class gives an undefined
// curve. Example: 0.9 gives 1.467·Q0/Q + 0.533, which is 2.0 % at Q0 and about 0.9 % at 4·Q0.
Hyperbola VortexHyperbola(float err_base) {
    struct Row { double base, a, b; };
    static constexpr Row kRows[] = {{0.9, 1.467, 0.533}, {0.6, 1.867, 0.133}, {1.0, 2.0, 0.5}, {0.7, 2.4, 0.1}};
    for (const Row& r : kRows)
        if (Equal(err_base, r.base)) return {r.a, r.b, true};
    return {};
}

// Here Q0 is Qнаим. Class 1.0 gives 2.67 + 0.33 = 3.0 % at Qнаим and about 1.0 % at 4·Qнаим.
Hyperbola T20Hyperbola(float err_base) {
    struct Row { double base, a, b; };
    static constexpr Row kRows[] = {{1.0, 2.67, 0.33}, {0.5, 2.5, 0.5}, {1.5, 3.33, 0.67}};
    for (const Row& r : kRows)
        if (Equal(err_base, r.base)) return {r.a, r.b, true};
    return {};
}

// The families that share the acoustic curve of ErrorAtFlow.
bool IsAcoustic(int device_type) { return device_type == kSonar || device_type == kSonarM || device_type == kVortexSonar; }

// The span of the acoustic curve between Qнаим and Qпер: err_at_min - err_base for ВЕЛТОР-Сонар
// and ВЕЛТОР-Сонар-М, the coefficient of the pair for ВЕЛТОР-ВХ7-Сонар.
double AcousticSpan(const DeviceInfo& rec) {
    if (rec.device_type == kVortexSonar) return VortexSonarCoefficient(rec);
    return static_cast<double>(rec.err_at_min) - static_cast<double>(rec.err_base);
}

// Where FlowsAtError writes when it is asked for texts.
struct TextSink {
    MainForm& form;
    Prompter& prompter;
};

// Returns the smallest flow from which the error delta holds up to Qнаиб, or -1 when no flow meets
// it. Every text and message goes through sink, so a null sink makes the solve silent. In each
// family the same order applies: delta below the basic error gives -1, equal to it gives Qпер, and
// above the worst error gives the whole range from Qнаим with a warning.
float SolveFlows(const ErrorReadings& window, const DeviceInfo& rec, float delta_in, TextSink* sink) {
    const CharacteristicFlows f = RoundedFlows(rec);
    const double delta = delta_in;
    const double base = rec.err_base, worst = rec.err_at_min;
    const auto add = [&](const std::string& line) {
        if (sink) sink->form.RichEdit_Results.Add(line);
    };
    const auto refuse = [&](std::string_view text) {
        if (!sink) return;
        sink->prompter.Message(kAttention, text, Icon::kError);
        ResetResults(sink->form);
    };
    const auto from_minimum = [&]() -> float {
        add(std::string(kFlowIntro) + "от: " + FlowText(rec, f.q_naim) + " до " + FlowText(rec, f.q_naib));
        return static_cast<float>(f.q_naim);
    };
    const auto whole_range = [&]() -> float {
        if (sink) sink->prompter.Message(kAttention, kAboveWorst, Icon::kWarning);
        return from_minimum();
    };
    const auto above_transition = [&]() -> float {
        add(std::string(kFlowIntro) + "больше " + FlowText(rec, f.q_per) + " и меньше равно " + FlowText(rec, f.q_naib));
        return static_cast<float>(f.q_per);
    };
    const auto solved = [&](double q, int decimals) -> float {
        add(std::string(kFlowIntro) + "больше равно " + FormatFixed(q, decimals) + " " + rec.flow_unit +
            " и меньше равно " + FlowText(rec, f.q_naib));
        return static_cast<float>(q);
    };

    switch (rec.device_type) {
        case kVortex: {
            if (Less(delta, base)) return -1.0f;
            if (Equal(delta, base)) return above_transition();
            if (Greater(delta, worst)) return whole_range();
            const Hyperbola h = VortexHyperbola(rec.err_base);
            if (!h.defined) return from_minimum();
            // Example: class 1.0 (a 2.0, b 0.5), Qпор 10 and delta 1.5 give Q = 20 / 1.0 = 20.
            // There ErrorAtFlow returns 2·10/20 + 0.5 = 1.5.
            double q = h.a * f.q_por / (delta - h.b);
            if (Less(q, f.q_por)) {
                refuse(kBelowThreshold);
                return -1.0f;
            }
            // A flow between Qпор and Qнаим is raised to Qнаим, the lowest flow the text reports.
            if (Less(q, f.q_naim)) q = f.q_naim;
            return solved(q, rec.sig_digits);
        }
        case kT20: {
            // At standard conditions T20 has no defined error, so the result is -1 with an
            // information message.
            if (window.standard_conditions) {
                if (sink) sink->prompter.Message(kAttention, kT20NoStandard, Icon::kInformation);
                return -1.0f;
            }
            // "ДДП" T20 has a flat error, so any delta from the basic error upward covers the
            // range from Qнаим.
            if (rec.modification == kVortexDdp) {
                if (Less(delta, base)) {
                    refuse(kBelowMinimum);
                    return -1.0f;
                }
                if (Greater(delta, worst)) return whole_range();
                return from_minimum();
            }
            if (Less(delta, base)) return -1.0f;
            if (Equal(delta, base)) return above_transition();
            if (Greater(delta, worst)) return whole_range();
            const Hyperbola h = T20Hyperbola(rec.err_base);
            if (!h.defined) return from_minimum();
            // Same inverse as the vortex case, but anchored at Qнаим instead of Qпор.
            double q = h.a * f.q_naim / (delta - h.b);
            if (Less(q, f.q_naim)) {
                refuse(kBelowMinimum);
                return -1.0f;
            }
            return solved(q, rec.sig_digits);
        }
        default: {
            // A family without an error curve gives -1 silently.
            if (!IsAcoustic(rec.device_type)) return -1.0f;
            if (Less(delta, base)) return -1.0f;
            if (Equal(delta, base)) return above_transition();
            if (Greater(delta, worst)) return whole_range();
            // The inverse of the acoustic curve of ErrorAtFlow.
            const double span = AcousticSpan(rec);
            // Example: Qнаим 10, Qпер 50, span 4 and base 1 with delta 2.5 give 4·50·10 / (1.5·40
            // + 4·10) = 2000 / 100 = 20. At 20, ErrorAtFlow gives 0.5·0.75·4 + 1 = 2.5.
            const double q = span * f.q_per * f.q_naim / ((delta - base) * (f.q_per - f.q_naim) + span * f.q_naim);
            // isfinite catches a zero denominator, e.g. a zero span with equal Qнаим and Qпер.
            if (!std::isfinite(q) || Less(q, f.q_por)) {
                refuse(kBelowThreshold);
                return -1.0f;
            }
            // The acoustic result is always printed with three decimals, whatever sig_digits is.
            return solved(q, 3);
        }
    }
}

// A number typed into an edit, read as the validation reads it; nothing when it is no number.
std::optional<double> NumberOf(const Edit& edit) { return ParseNumber(NormalizeDecimal(edit.text)); }

// ReadNumber of the input validation: an empty or unreadable text is painted red; a readable one
// is written back normalised.
std::optional<double> ReadNumberOf(Edit& edit) {
    // Even an unreadable text is written back normalised before it is painted red.
    if (edit.text.empty()) {
        edit.colour = Colour::kRed;
        return std::nullopt;
    }
    edit.text = NormalizeDecimal(edit.text);
    const auto value = ParseNumber(edit.text);
    if (!value) edit.colour = Colour::kRed;
    return value;
}

}  // namespace

ErrorReadings ErrorReadingsOf(const MainForm& form) {
    ErrorReadings r;
    r.beam_item = form.ComboBox_PEP.item_index;
    r.vx7_fine_class = form.RadioButton_06protsent.checked || form.RadioButton_07protsent.checked;
    // Nothing selected (-1) is read as item 0.
    r.modification_item = std::max(form.ComboBox_DeviceModification.item_index, 0);
    r.standard_conditions = form.RadioButton_SU.checked;
    // The validation has accepted the ambient temperatures as whole numbers when they are used.
    if (const auto t = NumberOf(form.Edit_TsredyOt)) r.t_ambient_from = static_cast<float>(*t);
    if (const auto t = NumberOf(form.Edit_TsredyDo)) r.t_ambient_to = static_cast<float>(*t);
    return r;
}

CharacteristicFlows RoundedFlows(const DeviceInfo& rec) {
    // Only the first model range of the record is used.
    const ModelFlows& r = rec.ranges[0];
    const int s = rec.sig_digits;
    // The rounded flows are single-precision like the flows of the record, so that a flow passed
    // back as a float meets its own bound exactly.
    auto rounded = [s](float q) { return static_cast<double>(static_cast<float>(RoundToSignificant(q, s))); };
    return {rounded(r.q_por().value), rounded(r.q_naim().value), rounded(r.q_per().value), rounded(r.q_naib().value)};
}

double VortexSonarCoefficient(const DeviceInfo& rec) {
    struct Row { double base, at_min, c; };
    // Pairs of error figures of the executions; 1.2 / 6.8 ("Погружной" at working conditions)
    // spans 5.6 so that the curve meets 6.8 % at Qнаим as the figures say.
    static constexpr Row kPairs[] = {{1.0, 5.0, 4.0}, {1.0, 3.5, 2.5}, {0.9, 4.5, 3.6}, {0.9, 3.0, 2.1}};
    // Pairs are matched on both figures first, then on the basic error alone. Any other pair falls
    // back to the plain difference, e.g. 1.0 / 5.0 gives 4.0 either way.
    for (const Row& r : kPairs)
        if (Equal(rec.err_base, r.base) && Equal(rec.err_at_min, r.at_min)) return r.c;
    if (Equal(rec.err_base, 1.5)) return 5.5;
    if (Equal(rec.err_base, 1.2)) return 5.6;
    return static_cast<double>(rec.err_at_min) - static_cast<double>(rec.err_base);
}

float ErrorAtFlow(const ErrorReadings& window, const DeviceInfo& rec, float q_in, bool keep_low_flow) {
    return ErrorAtFlow(window, rec, RoundedFlows(rec), q_in, keep_low_flow);
}

float ErrorAtFlow(const ErrorReadings& window, const DeviceInfo& rec, const CharacteristicFlows& f, float q_in,
                  bool keep_low_flow) {
    double q = q_in;
    double delta = 0.0;
    const double base = rec.err_base;
    switch (rec.device_type) {
        case kVortex: {
            // Below Qнаим a "ДДП" body takes the error at Qнаим unless keep_low_flow asks for the
            // curve itself.
            if (rec.modification == kVortexDdp && !keep_low_flow && Less(q, f.q_naim)) q = f.q_naim;
            const Hyperbola h = VortexHyperbola(rec.err_base);
            // Outside Qпор..Qнаиб, or with an unlisted class, delta stays 0 and the clamp below
            // returns the basic error.
            if (AtMost(f.q_por, q) && AtMost(q, f.q_per)) {
                if (h.defined) delta = h.a * f.q_por / q + h.b;
            } else if (Greater(q, f.q_per) && AtMost(q, f.q_naib)) {
                delta = base;
            }
            break;
        }
        case kT20: {
            if (window.standard_conditions) return -1.0f;
            if (rec.modification == kVortexDdp) {
                delta = base;
            } else if (Equal(f.q_naim, f.q_per) || (Greater(q, f.q_per) && AtMost(q, f.q_naib))) {
                delta = base;
            } else if (AtMost(f.q_naim, q) && AtMost(q, f.q_per)) {
                const Hyperbola h = T20Hyperbola(rec.err_base);
                if (h.defined) delta = h.a * f.q_naim / q + h.b;
            }
            break;
        }
        case kSonar:
        case kSonarM:
        case kVortexSonar: {
            if (Equal(f.q_naim, f.q_per)) {
                delta = base;
            } else if (AtMost(f.q_naim, q) && AtMost(q, f.q_per)) {
                // Example: Qнаим 10, Qпер 50, span 4 and base 1 at Q 20 give 0.5 · 0.75 · 4 + 1 =
                // 2.5. At Qнаим the curve gives span + base, and at Qпер it gives base.
                delta = (f.q_naim / q) * ((f.q_per - q) / (f.q_per - f.q_naim)) * AcousticSpan(rec) + base;
            } else if (Greater(q, f.q_per) && AtMost(q, f.q_naib)) {
                delta = base;
            }
            break;
        }
        default: break;
    }
    // No result is ever below the basic error.
    if (delta < base) delta = base;
    return static_cast<float>(delta);
}

float ErrorAtFlow(const MainForm& form, const DeviceInfo& rec, float q, bool keep_low_flow) {
    return ErrorAtFlow(ErrorReadingsOf(form), rec, q, keep_low_flow);
}

void ShowErrorText(MainForm& form, Prompter& prompter) {
    ResetResults(form);
    float error = form.Device.err_required;
    // The additional errors are defined at standard conditions only, where an error always exists.
    if (form.CheckBox_DopError.checked && error != -1.0f) {
        const auto typed = NumberOf(form.Edit_Setting);
        // The typed value is used as the flow when it reads, otherwise the record's given flow.
        const float flow = typed ? static_cast<float>(*typed) : form.Device.flow_given;
        const float q_per = static_cast<float>(RoundedFlows(form.Device).q_per);
        error = CombineErrors(ErrorReadingsOf(form), 1, q_per, flow, error, form.Device);
    }
    if (error == -1.0f) {
        prompter.Message(kAttention, kT20NoStandard, Icon::kInformation);
        return;
    }
    form.RichEdit_Results.Add("Погрешность измерения: " + FormatFixed(error, 2) + " %");
}

float FlowsAtError(const ErrorReadings& window, const DeviceInfo& rec, float delta) {
    return SolveFlows(window, rec, delta, nullptr);
}

float FlowsAtError(MainForm& form, Prompter& prompter, const DeviceInfo& rec, float delta) {
    TextSink sink{form, prompter};
    return SolveFlows(ErrorReadingsOf(form), rec, delta, &sink);
}

bool ValidateSelection(MainForm& form, Prompter& prompter, const SelectionInputsCheck& check_inputs) {
    // The tolerance is cleared on every validation, so a new selection starts without it.
    form.CB_Tolerance.checked = false;
    if (form.ComboBox_DeviceModification.item_index < 0 || form.ComboBox_Environment.item_index < 0) {
        prompter.Message(kAttention, "Не указаны данные прибора! ", Icon::kWarning);
        return false;
    }
    if (form.ApplicationType.item_index < 0) {
        prompter.Message(kAttention, "Не выбран вид измерения! ", Icon::kWarning);
        return false;
    }
    // An empty check function counts as failed input.
    const std::optional<BoundFlowValues> flows = check_inputs ? check_inputs(form, prompter) : std::nullopt;
    if (!flows) return false;
    const float limit = RegulatoryLimit(form, *flows);
    const auto required = ReadNumberOf(form.Edit_Setting);
    if (!required) return false;
    // A differing error is only offered for replacement; a No keeps the typed value and the
    // validation still passes.
    if (CompareFloat(*required, limit) != 0) {
        const Answer a = prompter.Ask(
            "Подтверждение",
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

// Kind 0 is always 5 %, and kinds other than 0, 1 and 2 give 0. Otherwise each flow maps to 1.5 %
// from 100000, 2.0 % from 20000, 2.5 % from 1000, 3.0 % from 150 (kind 2 only) and 4.0 % below.
// The strictest value wins: kind 2 with flows 500 and 25000 gives min(3.0, 2.0) = 2.0. With no
// flows the result is 0.
float RegulatoryLimit(int measurement_kind, const BoundFlowValues& flows) {
    if (measurement_kind == 0) return 5.0f;
    if (measurement_kind != 1 && measurement_kind != 2) return 0.0f;
    const auto at_least = [](double q, double bound) { return CompareFloat(q, bound) != 3; };
    float limit = 0.0f;
    for (std::size_t i = 0; i < flows.size(); ++i) {
        const double q = flows[i];
        float l = 4.0f;
        if (at_least(q, 100000.0)) l = 1.5f;
        else if (at_least(q, 20000.0)) l = 2.0f;
        else if (at_least(q, 1000.0)) l = 2.5f;
        else if (measurement_kind == 2 && at_least(q, 150.0)) l = 3.0f;
        limit = i == 0 ? l : std::min(limit, l);
    }
    return limit;
}

float RegulatoryLimit(const MainForm& form, const BoundFlowValues& flows) {
    return RegulatoryLimit(form.ApplicationType.item_index, flows);
}

bool CoversRequiredFlows(MainForm& form, float low_from, float low_to, float high_from, float high_to) {
    const auto pmin_from = NumberOf(form.EditPminOt), pmin_to = NumberOf(form.EditPminDo);
    const auto pmax_from = NumberOf(form.EditPmaxOt), pmax_to = NumberOf(form.EditPmaxDo);
    // The selection validation has read them; a field changed since cannot be covered.
    if (!pmin_from || !pmin_to || !pmax_from || !pmax_to) return false;
    std::array<double, 4> required{*pmin_from, *pmin_to, *pmax_from, *pmax_to};
    if (form.CB_Tolerance.checked) {
        const auto t = ReadNumberOf(form.Edit_Tolerance);
        if (!t) return false;
        for (std::size_t i = 0; i < required.size(); ++i) {
            const double x = required[i];
            // The tolerance narrows the required range by its percentage: with 5 %, a "from" of
            // 100 becomes 105 and a "to" of 200 becomes 190.
            required[i] = i % 2 == 0 ? x + 0.01 * x * *t : x - 0.01 * x * *t;
        }
    }
    // Rounded to the record's digits, as CandidateBoundFlows rounds the bounds.
    for (double& x : required) x = RoundToSignificant(x, form.Device.sig_digits);
    // Covered when, at each pressure, the required "from" is not below the candidate's lower bound
    // and the required "to" is not above its upper bound.
    if (Less(required[0], low_from) || Less(required[2], high_from)) return false;
    if (Greater(required[1], low_to) || Greater(required[3], high_to)) return false;
    return true;
}

std::string FlowText(const DeviceInfo& rec, double q, bool wet) {
    // The number of decimals follows the significant digits of the record; wet adds a "*" mark
    // before the unit.
    return FormatFixed(q, DecimalsForSignificant(q, rec.sig_digits)) + (wet ? "*" : "") + " " + rec.flow_unit;
}

}  // namespace veltor
