#include "calc/record_builder.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/captions.h"
#include "core/compare.h"
#include "core/decimals.h"
#include "core/number_text.h"
#include "devices/acoustic_models.h"
#include "devices/vortex_model.h"
#include "calc/error_budget.h"
#include "calc/lists.h"
#include "calc/pressure_kind.h"
#include "medium/medium_summary.h"
#include "medium/method_limits.h"

namespace veltor {
namespace {

constexpr std::string_view kWarning = kCaptionWarning;

std::string Mpa(float p_mpa) { return FormatFixed(p_mpa, DecimalsFor(p_mpa, 6)); }

void Warn(MessageSink& messages, const std::string& text) { messages.Message(kWarning, text, MessageIcon::kWarning); }

// Decimals of a flow by its size, for the insertion ВХ7-Сонар.
std::uint8_t DigitsBySize(float q) { return q < 10.0f ? 2 : q < 100.0f ? 1 : 0; }

// The measuring range of a DN50 variant, only where the device has one.
std::uint32_t RangeVariant(const CalculationRequest& req, const DeviceInfo& rec) {
    if (rec.dn_index != 0) return 0;
    const bool has_variants = (rec.device_type == kSonar && rec.modification == kSonarFullBore) ||
                              rec.device_type == kSonarM ||
                              (rec.device_type == kVortexSonar && rec.modification == kVortexSonarFullBore);
    return has_variants ? req.range_variant : 0;
}

bool HasOwnDn(const DeviceInfo& rec) {
    return rec.device_type == kSonar && ((rec.modification == kSonarInsert && rec.dn_index == kOwnDnIndexInsert) ||
                                         (rec.modification == kSonarImmersion && rec.dn_index == kOwnDnIndexImmersion));
}

// The additional errors taken out of a total required error (the 0.1 % addition always).
float RequiredBasicError(const CalculationRequest& req, const DeviceInfo& rec, float total) {
    return RequiredErrorBudget(ReadErrorReadings(req), rec, total, req.additional_errors).basic;
}

// The stated range of the gas method at one point (p MPa, T K), with the marks on the point's edits.
bool CheckMethodPoint(CalcRun& run, float p_mpa, float t_k, InputField field_p, InputField field_t) {
    const auto limits = LimitsOfMethod(run.out.Device.medium_code);
    if (!limits) return true;
    const bool t_out = LessThan(t_k, limits->t_min_k) || GreaterThan(t_k, limits->t_max_k);
    run.Mark(field_t, t_out);
    if (t_out) {
        Warn(run.messages, std::string(limits->temperature_text));
        return false;
    }
    const bool p_out =
        (limits->refuses_low_pressure && LessThan(p_mpa, limits->p_min_mpa)) || GreaterThan(p_mpa, limits->p_max_mpa);
    run.Mark(field_p, p_out);
    if (p_out) {
        Warn(run.messages, std::string(limits->pressure_text));
        return false;
    }
    return true;
}

bool CheckSteamPoint(CalcRun& run, float p_mpa, float t_k, float typed_p_mpa, float typed_t_c, InputField field_p,
                     InputField field_t) {
    return CheckSteamLimits(run, p_mpa, t_k, typed_p_mpa, typed_t_c, field_p, field_t) == SteamLimit::kWithin;
}

// The block of one model run as the ranges keep it.
ModelFlows RangeBlock(const ModelFlows& m) {
    ModelFlows b;
    b.q_por() = m.q_por();
    b.q_naim() = m.q_naim();
    b.q_per() = m.q_per();
    if (LessThan(b.q_per().value, b.q_naim().value)) b.q_per().value = b.q_naim().value;
    b.q_naib() = m.q_naib2();
    return b;
}

// A range that could not be computed: every flow undefined.
ModelFlows UndefinedBlock() {
    ModelFlows b;
    for (auto& e : b.entries) e.value = -1.0f;
    return b;
}

// The messages of a model run nobody asked about.
class QuietSink final : public MessageSink {
public:
    void Message(std::string_view, std::string_view, MessageIcon) override {}
};

bool RunsOnceOrAtWorkingPressure(std::uint8_t code, bool& once) {
    once = code == kMediumPetroleumVnic || code == kMediumPetroleumGsssd || code == kMediumMr135;
    return once || code == kMediumMr118 || code == kMediumEthane || code == kMediumAmmonia || code == kMediumAcetylene;
}

}  // namespace

void ReadConditionRanges(const CalculationRequest& req, DeviceInfo& rec) {
    rec.p_from = AbsolutePressure(req);
    rec.p_to = AbsolutePressureTo(req);
    rec.p_mid = (rec.p_from + rec.p_to) / 2.0f;
    rec.t_from = req.t_c;
    rec.t_to = req.t_to_c;
    rec.t_mid = (rec.t_from + rec.t_to) / 2.0f;
}

PressureLimits DeviceLimits(const DeviceInfo& rec) {
    const bool su = rec.standard_conditions == 1;
    switch (rec.device_type) {
        case kVortex:
        case kT20: return {50.0f, rec.modification == kVortexDdp ? 10000.0f : 2500.0f};
        case kVortexSonar: return {50.0f, rec.modification == kVortexSonarFullBore ? 6300.0f : 16000.0f};
        default: return {su ? 50.0f : 100.0f, 16000.0f};  // Сонар, Сонар-М
    }
}

// The methods narrow the device's pressure range, never widen it.
void ApplyMethodLimits(DeviceInfo& rec) {
    auto narrow = [&rec](float min_kpa, float max_kpa) {
        rec.p_min_allowed = std::max(rec.p_min_allowed, min_kpa);
        rec.p_max_allowed = std::min(rec.p_max_allowed, max_kpa);
    };
    if (const auto limits = LimitsOfMethod(rec.medium_code)) narrow(limits->p_min_mpa * 1000.0f, limits->p_max_mpa * 1000.0f);
    // The vortex bodies measure steam up to 2.5 MPa.
    if (rec.medium_code == kMediumSteam && (rec.device_type == kVortex || rec.device_type == kT20))
        rec.p_max_allowed = std::min(rec.p_max_allowed, 2500.0f);
}

void SetFlowDigits(DeviceInfo& rec) {
    const bool su = rec.standard_conditions == 1;
    switch (rec.device_type) {
        case kVortex:
        case kT20:
            if (su)
                rec.flow_digits = {0, 0, 0, 0};
            else
                rec.flow_digits = rec.modification == kVortexDdp ? std::array<std::uint8_t, 4>{2, 3, 3, 0}
                                                                 : std::array<std::uint8_t, 4>{3, 3, 3, 0};
            break;
        case kVortexSonar:
            if (rec.modification == kVortexSonarFullBore) {
                rec.flow_digits = su ? std::array<std::uint8_t, 4>{2, 1, 1, 0} : std::array<std::uint8_t, 4>{2, 2, 2, 0};
            } else {
                const ModelFlows& r = rec.ranges[0];
                const std::uint8_t per = rec.dn_index <= 2 ? DigitsBySize(r.q_per().value) : 0;
                if (rec.dn_index == 0)
                    rec.flow_digits = {2, 2, 2, 0};
                else if (su)
                    rec.flow_digits = {DigitsBySize(r.q_por().value), DigitsBySize(r.q_naim().value), per, 0};
                else
                    rec.flow_digits = {2, 2, per, 0};
            }
            break;
        default: rec.flow_digits = {2, 2, 2, 0}; break;
    }
}

ModelWindow ModelReadings(const CalcRun& run) {
    ModelWindow w;
    w.calc_type = run.req.type;
    w.record_p_work = run.out.Device.p_work;
    w.record_medium_code = run.out.Device.medium_code;
    w.mass_flow = run.out.flow_unit == kFlowUnitMass;
    w.beam_item = BeamItemOf(run.req.beams);
    return w;
}

ErrorReadings ReadErrorReadings(const CalculationRequest& req) {
    ErrorReadings r;
    r.beam_item = BeamItemOf(req.beams);
    r.vx7_fine_class = req.vx7_fine_class;
    r.modification_item = std::max(0, req.modification);
    r.standard_conditions = req.standard_conditions;
    // Without the additional errors the ambient range is not an input and keeps its default.
    if (req.additional_errors) {
        r.t_ambient_from = static_cast<float>(req.t_ambient_from_c);
        r.t_ambient_to = static_cast<float>(req.t_ambient_to_c);
    }
    return r;
}

namespace {

// The display side effects of a model run, kept in the result.
class RunObserver final : public ModelObserver {
public:
    explicit RunObserver(CalcRun& run) : run_(run) {}
    void ShowWorkingCompressibility(double value) override { run_.out.working_compressibility = FormatFixed(value, 7); }
    void ShowMediumSummary(const MediumState& state) override {
        if (run_.req.show_medium_summary)
            run_.Say(kMediumSummaryCaption, MediumSummaryText(state), MessageIcon::kInformation);
    }

private:
    CalcRun& run_;
};

}  // namespace

bool RunDeviceModel(CalcRun& run, const DeviceInfo& rec, float t_k, float p_kpa) {
    RunObserver observer(run);
    MessageSink* const before = run.ctx.messages;
    run.ctx.messages = &run.messages;
    ModelEnv env{run.ctx, ModelReadings(run), &observer};
    bool ok = false;
    switch (rec.device_type) {
        case kSonar: ok = ModelSonar(env, rec, t_k, p_kpa); break;
        case kSonarM: ok = ModelSonarM(env, rec, t_k, p_kpa); break;
        case kVortex:
        case kT20: ok = ModelVortex(env, rec, t_k, p_kpa); break;
        case kVortexSonar: ok = ModelVortexSonar(env, rec, t_k, p_kpa); break;
        default: break;
    }
    run.ctx.messages = before;
    run.out.model_flows = run.ctx.model_flows;
    return ok;
}

void ApplyGasData(const CalculationRequest& req, DeviceInfo& rec) {
    if (req.gas_density) {
        rec.rho_st = req.gas_density->rho_st;
        rec.composition[0] = req.gas_density->n2_pct;
        rec.composition[1] = req.gas_density->co2_pct;
    }
    if (req.gas_composition) {
        rec.composition_basis = req.gas_composition->basis;
        rec.composition = req.gas_composition->values;
    }
}

void BuildDeviceRecord(CalcRun& run, bool fresh) {
    const CalculationRequest& req = run.req;
    DeviceInfo& rec = run.out.Device;
    if (fresh) rec = DeviceInfo{};
    // The device, the working point and the conditions.
    rec.device_type = static_cast<std::uint8_t>(std::max(0, req.device_type));
    rec.sig_digits = 3;
    rec.t_work = req.t_c + 273.15f;
    rec.p_work = AbsolutePressure(req) * 1000.0f;
    rec.dn_index = static_cast<std::uint8_t>(std::max(0, DnIndexOf(req.device_type, req.modification, req.dn_mm, req.own_dn)));
    rec.standard_conditions = req.standard_conditions ? 1 : 0;
    rec.flow_unit = kFlowUnitVolume;
    if (rec.device_type == kSonar || rec.device_type == kSonarM)
        rec.accuracy_group = static_cast<std::uint8_t>(std::max(0, req.accuracy_group));
    // The admissible pressures and the error figures of the execution.
    rec.modification = static_cast<std::uint8_t>(std::max(0, req.modification));
    const PressureLimits limits = DeviceLimits(rec);
    rec.p_min_allowed = limits.min_kpa;
    rec.p_max_allowed = limits.max_kpa;
    SetErrorParams(ReadErrorReadings(req), rec);
    if (rec.device_type == kSonarM) {
        // One beam; the accuracy group decides.
        const bool fine = rec.accuracy_group == 1;
        if (rec.standard_conditions == 1) {
            rec.err_base = fine ? 0.9f : 1.0f;
            rec.err_at_min = fine ? 4.5f : 5.0f;
        } else {
            rec.err_base = fine ? 0.8f : 0.9f;
            rec.err_at_min = fine ? 4.0f : 4.5f;
        }
    }
    rec.range_variant = RangeVariant(req, rec);
    if (HasOwnDn(rec)) {
        rec.own_dn_mm = req.own_dn_mm;
        run.ctx.e_uzv.d20 = rec.own_dn_mm * 0.001f;
    }
    SetFlowDigits(rec);
    // The medium, its method's limits and the mass flow of steam.
    rec.medium_code = req.medium;
    ApplyMethodLimits(rec);
    if (rec.medium_code == kMediumSteam && (rec.device_type == kVortex || rec.device_type == kT20) && req.mass_flow) {
        rec.flow_unit = kFlowUnitMass;
        rec.sig_digits = 5;
    }
    if (fresh) ApplyGasData(req, rec);
    // The setting of the type: the required error less the additional errors, or the given flow.
    if (req.type == FlowAtErrorCalc) rec.err_required = RequiredBasicError(req, rec, req.setting);
    if (req.type == ErrorAtFlowCalc) rec.flow_given = req.setting;
    if (IsRangeType(req.type)) {
        ReadConditionRanges(req, rec);
        rec.setting = RequiredBasicError(req, rec, req.setting);
        rec.setting_copy = rec.setting;
    }
}

SteamLimit CheckSteamLimits(CalcRun& run, float p_mpa, float t_k, float typed_p_mpa, float typed_t_c,
                            InputField field_p, InputField field_t) {
    MessageSink& prompter = run.messages;
    // The limits are single-precision like the temperatures they are compared with, so that 100 °C
    // typed in the window is the lower end and not just below it.
    constexpr float kTMaxK = 523.15f, kTLowK = 373.15f, kTHighK = 573.15f;
    constexpr float kPMaxMpa = 2.5f, kPLowMpa = 0.05f, kPHighMpa = 10.0f;
    if (GreaterThan(t_k, kTMaxK)) {
        run.Mark(field_t, true);
        Warn(prompter, "Введенная T= " + ShortestText(typed_t_c) + " град. больше Tmax=" + FormatFixed(250.0, 0) +
                           " град.");
        run.out.ResetViews();
        return SteamLimit::kTemperatureOut;
    }
    if (GreaterThan(p_mpa, kPMaxMpa)) {
        run.Mark(field_p, true);
        Warn(prompter, "Введенное " + TypedPressureText(run.req, typed_p_mpa) + " больше максимального Pmax= " +
                           FormatFixed(2.5, 1) + " МПа");
        run.out.ResetViews();
        return SteamLimit::kPressureOut;
    }
    if (LessThan(t_k, kTLowK) || AtLeast(t_k, kTHighK)) {
        run.Mark(field_t, true);
        Warn(prompter, "T вне диапазона " + FormatFixed(100.0, 0) + " ... " + FormatFixed(250.0, 0) + " гр. Цельсия");
        return SteamLimit::kTemperatureOut;
    }
    if (LessThan(p_mpa, kPLowMpa) || AtLeast(p_mpa, kPHighMpa)) {
        run.Mark(field_p, true);
        Warn(prompter, "P вне диапазона " + FormatFixed(0.05, 2) + " ... " + FormatFixed(2.5, 2) + " МПа");
        return SteamLimit::kPressureOut;
    }
    return SteamLimit::kWithin;
}

bool CheckConditionLimits(CalcRun& run) {
    MessageSink& prompter = run.messages;
    const CalculationRequest& req = run.req;
    const DeviceInfo& rec = run.out.Device;
    const CalculationType type = req.type;
    const bool point_type = type == RangeCheckCalc || IsPointType(type);
    const bool range_type = IsRangeType(type);
    using F = InputField;
    // The pressures against the device and the method: the working point, and for the range types
    // both ends of the range. The message echoes the pressure as it was typed.
    const auto pressure_in_range = [&](float p_kpa, float typed_mpa, F field) {
        const bool low = LessThan(p_kpa, rec.p_min_allowed);
        if (!low && !GreaterThan(p_kpa, rec.p_max_allowed)) return true;
        run.Mark(field, true);
        if (low) {
            Warn(prompter, "Введенное " + TypedPressureText(req, typed_mpa) + " меньше минимального Pmin= " +
                               Mpa(rec.p_min_allowed / 1000.0f) + " МПа");
        } else {
            Warn(prompter, "Введенное " + TypedPressureText(req, typed_mpa) + " больше максимального Pmax= " +
                               Mpa(rec.p_max_allowed / 1000.0f) + " МПа");
        }
        run.out.ResetViews();
        return false;
    };
    if (!pressure_in_range(rec.p_work, req.p_mpa, F::kPressure)) return false;
    if (range_type && !pressure_in_range(rec.p_to * 1000.0f, req.p_to_mpa, F::kPressureTo)) return false;
    // The required error against the basic error of the device, with what the additional errors take.
    if (type == FlowAtErrorCalc && LessThan(rec.err_required, rec.err_base)) {
        const std::string typed = ShortestText(req.setting);
        const std::string minimum = FormatFixed(rec.err_base, DecimalsFor(rec.err_base, 4));
        if (!req.additional_errors) {
            Warn(prompter, "Введенная погрешность " + typed + "% меньше минимального значения " + minimum + "%.");
        } else if (!GreaterThan(rec.err_required, 0.0f)) {
            Warn(prompter, "Введенная погрешность " + typed +
                               "% не превышает дополнительных погрешностей: на основную погрешность прибора ничего не "
                               "остается.");
        } else {
            Warn(prompter, "Введенная погрешность " + typed + "% за вычетом дополнительных погрешностей (" +
                               FormatFixed(rec.err_required, DecimalsFor(rec.err_required, rec.sig_digits + 1)) +
                               "%) меньше минимального значения " + minimum + "%.");
        }
        run.out.ResetViews();
        return false;
    }
    const float t_from_k = rec.t_from + 273.15f;
    const float t_to_k = rec.t_to + 273.15f;
    // The method's limits at the working point and at both ends of the ranges.
    if (point_type && !CheckMethodPoint(run, rec.p_work / 1000.0f, rec.t_work, F::kPressure, F::kTemperature)) return false;
    if (range_type && (!CheckMethodPoint(run, rec.p_from, t_from_k, F::kPressure, F::kTemperature) ||
                       !CheckMethodPoint(run, rec.p_to, t_to_k, F::kPressureTo, F::kTemperatureTo)))
        return false;
    // Water steam at the working point and at the upper ends.
    if (rec.medium_code == kMediumSteam) {
        if (!CheckSteamPoint(run, rec.p_work / 1000.0f, rec.t_work, req.p_mpa, req.t_c, F::kPressure, F::kTemperature))
            return false;
        if (range_type &&
            !CheckSteamPoint(run, rec.p_to, t_to_k, req.p_to_mpa, req.t_to_c, F::kPressureTo, F::kTemperatureTo))
            return false;
    }
    return true;
}

bool CheckFlowRange(CalcRun& run) {
    MessageSink& prompter = run.messages;
    DeviceInfo& rec = run.out.Device;
    bool once = false;
    const bool working_only = RunsOnceOrAtWorkingPressure(rec.medium_code, once);
    const std::array<float, 3> pressures = working_only ? std::array<float, 3>{rec.p_work, rec.p_work, rec.p_work}
                                                        : std::array<float, 3>{rec.p_min_allowed, rec.p_work, rec.p_max_allowed};
    for (std::size_t k = 0; k < pressures.size(); ++k) {
        // Only the working point may refuse the calculation. The lowest and the highest admissible
        // pressure are computed quietly; where the medium has no state there, that range is not
        // defined (-1, printed "X") rather than a reason to stop.
        const bool auxiliary = !working_only && k != 1;
        if (auxiliary) {
            QuietSink quiet;
            CalcRun aside{run.req, run.ctx, quiet, run.out};
            rec.ranges[k + 1] = RunDeviceModel(aside, rec, rec.t_work, pressures[k]) ? RangeBlock(run.ctx.model_flows)
                                                                                       : UndefinedBlock();
            continue;
        }
        if (!RunDeviceModel(run, rec, rec.t_work, pressures[k])) return false;
        rec.ranges[k + 1] = RangeBlock(run.ctx.model_flows);
        if (once) {
            rec.ranges[2] = ModelFlows{};
            for (std::size_t e = 0; e < ModelFlows::kEntries; ++e) rec.ranges[2].entries[e].value = rec.ranges[1].entries[e].value;
            rec.ranges[3] = ModelFlows{};
            break;
        }
    }
    // The working pressure's range is the range of the calculation.
    rec.ranges[0] = rec.ranges[2];
    // The given flow against the limits as they are printed.
    if (run.req.type == ErrorAtFlowCalc) {
        const int s = rec.sig_digits;
        const float q = rec.flow_given;
        const float q_naim = static_cast<float>(RoundToSignificant(rec.ranges[0].q_naim().value, s));
        const float q_naib = static_cast<float>(RoundToSignificant(rec.ranges[0].q_naib().value, s));
        const std::string given = "Введенный расход Q= " + ShortestText(run.req.setting) + " " + rec.flow_unit;
        if (LessThan(q, q_naim)) {
            Warn(prompter, given + " меньше Qнаим.= " + FormatFixed(q_naim, DecimalsForSignificant(q_naim, s)) + " " + rec.flow_unit);
            run.out.ResetViews();
            return false;
        }
        if (GreaterThan(q, q_naib)) {
            Warn(prompter, given + " больше максимального Qнаиб.= " + FormatFixed(q_naib, DecimalsForSignificant(q_naib, s)) +
                               " " + rec.flow_unit);
            run.out.ResetViews();
            return false;
        }
    }
    return true;
}

bool CheckSelectionConditions(CalcRun& run, float p_from_mpa, float p_to_mpa, float t_from_c, float t_to_c) {
    MessageSink& prompter = run.messages;
    const std::uint8_t medium = run.req.medium;
    const float t_from_k = t_from_c + 273.15f;
    const float t_to_k = t_to_c + 273.15f;
    // The gas methods as ВЕЛТОР-Сонар, which knows them all, computes the selection's medium.
    if (const auto limits = LimitsOfMethod(SelectionMediumCode(kSonar, kSonarFullBore, medium))) {
        const auto p_out = [&](float p) {
            return (limits->refuses_low_pressure && LessThan(p, limits->p_min_mpa)) || GreaterThan(p, limits->p_max_mpa);
        };
        const auto t_out = [&](float t) { return LessThan(t, limits->t_min_k) || GreaterThan(t, limits->t_max_k); };
        const std::array<std::pair<InputField, bool>, 4> checks{{{InputField::kPressure, p_out(p_from_mpa)},
                                                                 {InputField::kPressureTo, p_out(p_to_mpa)},
                                                                 {InputField::kTemperature, t_out(t_from_k)},
                                                                 {InputField::kTemperatureTo, t_out(t_to_k)}}};
        for (std::size_t i = 0; i < checks.size(); ++i) {
            if (!checks[i].second) continue;
            run.Mark(checks[i].first, true);
            Warn(prompter, std::string(i < 2 ? limits->pressure_text : limits->temperature_text));
            return false;
        }
        return true;
    }
    if (medium == kMediumSteam) {
        return CheckSteamPoint(run, p_from_mpa, t_from_k, p_from_mpa, t_from_c, InputField::kPressure,
                               InputField::kTemperature) &&
               CheckSteamPoint(run, p_to_mpa, t_to_k, p_to_mpa, t_to_c, InputField::kPressureTo, InputField::kTemperatureTo);
    }
    return true;
}

}  // namespace veltor
