#include "calc/error_characteristic.h"
#include "calc/record_builder.h"
#include "calc/error_budget.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/captions.h"
#include "core/compare.h"
#include "core/decimals.h"
#include "core/number_text.h"

namespace veltor {

namespace {

constexpr std::string_view kAttention = kCaptionWarning;
constexpr std::string_view kT20NoStandard = kTextT20NoStandard;
constexpr std::string_view kFlowIntro = "Данная погрешность соответствует расходу\r";
constexpr std::string_view kBelowThreshold = "При заданной погрешности расход меньше Q порогового.";
constexpr std::string_view kBelowMinimum = "При заданной погрешности расход меньше Qнаим.";
constexpr std::string_view kAboveWorst = "Введенная погрешность больше максимальной погрешности прибора !";

// The hyperbola delta = a·Q0/Q + b of the vortex bodies between the low end Q0 of the curve (Qпор
// of ВЕЛТОР-ВХ7, Qнаим of ВЕЛТОР-Т20) and Qпер: err_at_min at Q0, err_base at Qпер.
struct Hyperbola {
    double a = 0.0, b = 0.0;
    bool defined = false;
};

// The tabulated a, b of a class were drawn for Qпер = 4·Q0: they give err_at_min at Q0 and reach
// err_base by 4·Q0, beyond which the error is held at err_base. They are kept wherever they reach
// err_base by the Qпер of the range (b + a·Q0/Qпер ≤ err_base). A Qпер nearer to Q0 (ВЕЛТОР-Т20
// once Qнаим is above Qпор, its Qпер being 4·Qпор) would leave them above err_base up to Qпер and
// make the error drop there; the curve is then drawn through its two points instead:
//   a = (err_at_min − err_base) / (1 − Q0/Qпер),  b = err_base − a·Q0/Qпер,
// which is the tabulated curve itself where b + a·Q0/Qпер = err_base, so nothing jumps between the
// two. With Qпер at or below Q0 there is no curve: the whole range is above the transition.
Hyperbola AnchoredAtTransition(const Hyperbola& tabulated, double q0, double q_per, double err_base,
                               double err_at_min) {
    if (!tabulated.defined || !(q0 > 0.0) || AtLeast(q0, q_per)) return {};
    const double ratio = q0 / q_per;
    if (NearlyEqual(tabulated.a + tabulated.b, err_at_min) && AtMost(tabulated.b + tabulated.a * ratio, err_base))
        return tabulated;
    const double a = (err_at_min - err_base) / (1.0 - ratio);
    return {a, err_base - a * ratio, true};
}

Hyperbola VortexHyperbola(float err_base) {
    struct Row { double base, a, b; };
    static constexpr Row kRows[] = {{0.9, 1.467, 0.533}, {0.6, 1.867, 0.133}, {1.0, 2.0, 0.5}, {0.7, 2.4, 0.1}};
    for (const Row& r : kRows)
        if (NearlyEqual(err_base, r.base)) return {r.a, r.b, true};
    return {};
}

Hyperbola T20Hyperbola(float err_base) {
    struct Row { double base, a, b; };
    static constexpr Row kRows[] = {{1.0, 2.67, 0.33}, {0.5, 2.5, 0.5}, {1.5, 3.33, 0.67}};
    for (const Row& r : kRows)
        if (NearlyEqual(err_base, r.base)) return {r.a, r.b, true};
    return {};
}

// The curves of the record's range: ВЕЛТОР-ВХ7 from Qпор, ВЕЛТОР-Т20 "ППС" from Qнаим. The vortex
// meter's Qпер is 4·Qпор by its model, so its tabulated curve meets err_base there as drawn (within
// the rounding of the printed Qпер, which moves the error by less than a printed digit); only Т20,
// whose curve starts at Qнаим, needs the curve anchored at its Qпер.
Hyperbola VortexCurve(const DeviceInfo& rec, const CharacteristicFlows&) { return VortexHyperbola(rec.err_base); }

Hyperbola T20Curve(const DeviceInfo& rec, const CharacteristicFlows& f) {
    return AnchoredAtTransition(T20Hyperbola(rec.err_base), f.q_naim, f.q_per, rec.err_base, rec.err_at_min);
}

bool IsAcoustic(int device_type) { return device_type == kSonar || device_type == kSonarM || device_type == kVortexSonar; }

// The span of the acoustic curve between Qнаим and Qпер: err_at_min - err_base for ВЕЛТОР-Сонар
// and ВЕЛТОР-Сонар-М, the coefficient of the pair for ВЕЛТОР-ВХ7-Сонар.
double AcousticSpan(const DeviceInfo& rec) {
    if (rec.device_type == kVortexSonar) return VortexSonarCoefficient(rec);
    return static_cast<double>(rec.err_at_min) - static_cast<double>(rec.err_base);
}

}  // namespace

std::string FlowRangeText(const FlowRange& range, const DeviceInfo& rec) {
    const std::string to = " и меньше равно " + FlowText(rec, range.to);
    switch (range.from_kind) {
        case FlowRange::From::kQNaim: return "от: " + FlowText(rec, range.from) + " до " + FlowText(rec, range.to);
        case FlowRange::From::kAboveQPer: return "больше " + FlowText(rec, range.from) + to;
        case FlowRange::From::kSolved: return "больше равно " + FormatFixed(range.from, range.from_decimals) + " " + rec.flow_unit + to;
    }
    return {};
}

namespace {

// Where FlowsAtError writes when it is asked for texts.
struct TextSink {
    CalcRun& run;
};

float SolveFlows(const ErrorOptions& window, const DeviceInfo& rec, float delta_in, TextSink* sink) {
    const CharacteristicFlows f = RoundedFlows(rec);
    const double delta = delta_in;
    const double base = rec.err_base, worst = rec.err_at_min;
    const auto add = [&](const std::string& line) {
        if (sink) sink->run.out.results.Add(line);
    };
    const auto refuse = [&](std::string_view text) {
        if (!sink) return;
        sink->run.Say(kAttention, text, MessageIcon::kError);
        sink->run.out.ResetViews();
    };
    // The range is part of the result, and its sentence is rendered from it.
    const auto state = [&](const FlowRange& range) -> float {
        if (sink) sink->run.out.flow_range = range;
        add(std::string(kFlowIntro) + FlowRangeText(range, rec));
        return static_cast<float>(range.from);
    };
    const auto from_minimum = [&]() -> float { return state({FlowRange::From::kQNaim, f.q_naim, 0, f.q_naib}); };
    const auto whole_range = [&]() -> float {
        if (sink) sink->run.Say(kAttention, kAboveWorst, MessageIcon::kWarning);
        return from_minimum();
    };
    const auto above_transition = [&]() -> float { return state({FlowRange::From::kAboveQPer, f.q_per, 0, f.q_naib}); };
    const auto solved = [&](double q, int decimals) -> float {
        return state({FlowRange::From::kSolved, q, decimals, f.q_naib});
    };

    switch (rec.device_type) {
        case kVortex: {
            if (LessThan(delta, base)) return -1.0f;
            if (NearlyEqual(delta, base)) return above_transition();
            if (GreaterThan(delta, worst)) return whole_range();
            const Hyperbola h = VortexCurve(rec, f);
            if (!h.defined) return from_minimum();
            double q = h.a * f.q_por / (delta - h.b);
            if (LessThan(q, f.q_por)) {
                refuse(kBelowThreshold);
                return -1.0f;
            }
            if (LessThan(q, f.q_naim)) q = f.q_naim;
            return solved(q, rec.sig_digits);
        }
        case kT20: {
            if (window.standard_conditions) {
                if (sink) sink->run.Say(kAttention, kT20NoStandard, MessageIcon::kInformation);
                return -1.0f;
            }
            if (rec.modification == kVortexDdp) {
                if (LessThan(delta, base)) {
                    refuse(kBelowMinimum);
                    return -1.0f;
                }
                if (GreaterThan(delta, worst)) return whole_range();
                return from_minimum();
            }
            if (LessThan(delta, base)) return -1.0f;
            if (NearlyEqual(delta, base)) return above_transition();
            if (GreaterThan(delta, worst)) return whole_range();
            const Hyperbola h = T20Curve(rec, f);
            if (!h.defined) return from_minimum();
            double q = h.a * f.q_naim / (delta - h.b);
            if (LessThan(q, f.q_naim)) {
                refuse(kBelowMinimum);
                return -1.0f;
            }
            return solved(q, rec.sig_digits);
        }
        default: {
            if (!IsAcoustic(rec.device_type)) return -1.0f;
            if (LessThan(delta, base)) return -1.0f;
            if (NearlyEqual(delta, base)) return above_transition();
            if (GreaterThan(delta, worst)) return whole_range();
            // The inverse of the acoustic curve of ErrorAtFlow.
            const double span = AcousticSpan(rec);
            const double q = span * f.q_per * f.q_naim / ((delta - base) * (f.q_per - f.q_naim) + span * f.q_naim);
            if (!std::isfinite(q) || LessThan(q, f.q_por)) {
                refuse(kBelowThreshold);
                return -1.0f;
            }
            return solved(q, 3);
        }
    }
}

}  // namespace

CharacteristicFlows RoundedFlows(const DeviceInfo& rec) {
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
    for (const Row& r : kPairs)
        if (NearlyEqual(rec.err_base, r.base) && NearlyEqual(rec.err_at_min, r.at_min)) return r.c;
    if (NearlyEqual(rec.err_base, 1.5)) return 5.5;
    if (NearlyEqual(rec.err_base, 1.2)) return 5.6;
    return static_cast<double>(rec.err_at_min) - static_cast<double>(rec.err_base);
}

float ErrorAtFlow(const ErrorOptions& window, const DeviceInfo& rec, float q_in, bool keep_low_flow) {
    return ErrorAtFlow(window, rec, RoundedFlows(rec), q_in, keep_low_flow);
}

float ErrorAtFlow(const ErrorOptions& window, const DeviceInfo& rec, const CharacteristicFlows& f, float q_in,
                  bool keep_low_flow) {
    double q = q_in;
    double delta = 0.0;
    const double base = rec.err_base;
    switch (rec.device_type) {
        case kVortex: {
            if (rec.modification == kVortexDdp && !keep_low_flow && LessThan(q, f.q_naim)) q = f.q_naim;
            const Hyperbola h = VortexCurve(rec, f);
            if (AtMost(f.q_por, q) && AtMost(q, f.q_per)) {
                if (h.defined) delta = h.a * f.q_por / q + h.b;
            } else if (GreaterThan(q, f.q_per) && AtMost(q, f.q_naib)) {
                delta = base;
            }
            break;
        }
        case kT20: {
            if (window.standard_conditions) return -1.0f;
            if (rec.modification == kVortexDdp) {
                delta = base;
            } else if (NearlyEqual(f.q_naim, f.q_per) || (GreaterThan(q, f.q_per) && AtMost(q, f.q_naib))) {
                delta = base;
            } else if (AtMost(f.q_naim, q) && AtMost(q, f.q_per)) {
                const Hyperbola h = T20Curve(rec, f);
                if (h.defined) delta = h.a * f.q_naim / q + h.b;
            }
            break;
        }
        case kSonar:
        case kSonarM:
        case kVortexSonar: {
            if (NearlyEqual(f.q_naim, f.q_per)) {
                delta = base;
            } else if (AtMost(f.q_naim, q) && AtMost(q, f.q_per)) {
                delta = (f.q_naim / q) * ((f.q_per - q) / (f.q_per - f.q_naim)) * AcousticSpan(rec) + base;
            } else if (GreaterThan(q, f.q_per) && AtMost(q, f.q_naib)) {
                delta = base;
            }
            break;
        }
        default: break;
    }
    if (delta < base) delta = base;
    return static_cast<float>(delta);
}

float ShowErrorText(CalcRun& run) {
    run.out.ResetViews();
    const DeviceInfo& rec = run.out.Device;
    // The additional errors are defined at standard conditions only, where an error always exists.
    run.out.budget = ErrorAtFlowBudget(ErrorOptionsOf(run.req), rec, run.req.setting, rec.err_required,
                                       run.req.additional_errors);
    const float error = run.out.budget->total;
    if (error == -1.0f) {
        run.Say(kAttention, kT20NoStandard, MessageIcon::kInformation);
        return -1.0f;
    }
    run.out.stated_error_pct = error;
    run.out.basic_error_pct = run.out.budget->basic;
    run.out.results.Add("Погрешность измерения: " + FormatFixed(error, 2) + " %");
    return error;
}

float FlowsAtError(const ErrorOptions& window, const DeviceInfo& rec, float delta) {
    return SolveFlows(window, rec, delta, nullptr);
}

float FlowsAtError(CalcRun& run, const DeviceInfo& rec, float delta) {
    TextSink sink{run};
    return SolveFlows(ErrorOptionsOf(run.req), rec, delta, &sink);
}

float RegulatoryLimit(std::optional<MeasurementKind> kind, const BoundFlowValues& flows) {
    if (!kind) return 0.0f;
    if (*kind == MeasurementKind::kPetroleumGasProduction) return 5.0f;
    float limit = 0.0f;
    for (std::size_t i = 0; i < flows.size(); ++i) {
        const double q = flows[i];
        float l = 4.0f;
        if (AtLeast(q, 100000.0)) l = 1.5f;
        else if (AtLeast(q, 20000.0)) l = 2.0f;
        else if (AtLeast(q, 1000.0)) l = 2.5f;
        else if (*kind == MeasurementKind::kNaturalGas && AtLeast(q, 150.0)) l = 3.0f;
        limit = i == 0 ? l : std::min(limit, l);
    }
    return limit;
}

bool CoversRequiredFlows(const CalculationRequest& req, int sig_digits, float low_from, float low_to, float high_from,
                         float high_to) {
    std::array<double, 4> required{};
    for (std::size_t i = 0; i < required.size(); ++i) required[i] = req.bound_flows[i];
    // The tolerance narrows the required range from both ends.
    if (req.tolerance) {
        const double t = req.tolerance_pct;
        for (std::size_t i = 0; i < required.size(); ++i) {
            const double x = required[i];
            required[i] = i % 2 == 0 ? x + 0.01 * x * t : x - 0.01 * x * t;
        }
    }
    for (double& x : required) x = RoundToSignificant(x, sig_digits);
    if (LessThan(required[0], low_from) || LessThan(required[2], high_from)) return false;
    if (GreaterThan(required[1], low_to) || GreaterThan(required[3], high_to)) return false;
    return true;
}

std::string FlowText(const DeviceInfo& rec, double q, bool wet) {
    return FormatFixed(q, DecimalsForSignificant(q, rec.sig_digits)) + (wet ? "*" : "") + " " + rec.flow_unit;
}

}  // namespace veltor
