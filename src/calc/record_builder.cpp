#include "calc/record_builder.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/captions.h"
#include "core/compare.h"
#include "core/number_text.h"
#include "devices/acoustic_models.h"
#include "devices/vortex_model.h"
#include "calc/error_budget.h"
#include "calc/lists.h"
#include "calc/pressure_kind.h"
#include "calc/validate.h"
#include "medium/medium_summary.h"
#include "medium/method_limits.h"

namespace veltor {
namespace {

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
    const auto& items = DnItems(rec.device_type, rec.modification);
    return rec.dn_index < items.size() && IsOwnDnItem(items[rec.dn_index]);
}

// The additional errors taken out of a total required error (the 0.1 % addition always).
float RequiredBasicError(const CalculationRequest& req, const DeviceInfo& rec, float total) {
    return RequiredErrorBudget(ErrorOptionsOf(req), rec, total, req.additional_errors).basic;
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
    // The vortex bodies measure steam up to its highest pressure.
    if (rec.medium_code == kMediumSteam && (rec.device_type == kVortex || rec.device_type == kT20))
        rec.p_max_allowed = std::min(rec.p_max_allowed, static_cast<float>(kSteamPMaxMpa * 1000.0));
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

ModelOptions ModelOptionsOf(const CalcRun& run) {
    ModelOptions w;
    // The range tables show no value box: they state their K nowhere.
    w.shows_working_compressibility = run.req.type != RangeCheckCalc && run.req.type != MetrologicalCalc;
    w.record_p_work = run.out.Device.p_work;
    w.record_medium_code = run.out.Device.medium_code;
    w.mass_flow = run.out.flow_unit == kFlowUnitMass;
    w.beams = run.req.beams;
    return w;
}

ErrorOptions ErrorOptionsOf(const CalculationRequest& req) {
    ErrorOptions r;
    r.beams = req.beams;
    r.fine_class = req.vx7_fine_class;
    r.modification = std::max(0, req.modification);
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
    ModelEnv env{run.ctx, ModelOptionsOf(run), &observer};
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
        rec.composition_basis = static_cast<std::uint8_t>(req.gas_composition->basis);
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
        rec.accuracy_group = req.accuracy_group == AccuracyGroup::kHigher ? 1 : 0;
    // The admissible pressures and the error figures of the execution.
    rec.modification = static_cast<std::uint8_t>(std::max(0, req.modification));
    const PressureLimits limits = DeviceLimits(rec);
    rec.p_min_allowed = limits.min_kpa;
    rec.p_max_allowed = limits.max_kpa;
    SetErrorParams(ErrorOptionsOf(req), rec);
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

SteamLimit CheckSteamLimits(CalcRun& run, const ConditionPoint& point) {
    const SteamLimit above = CheckSteamMaxima(run.req, point, run.messages, run.out.marks);
    if (above != SteamLimit::kWithin) {
        run.out.ResetViews();
        return above;
    }
    return CheckSteamMinima(point, run.messages, run.out.marks);
}

bool CheckConditionLimits(CalcRun& run) {
    const CalculationRequest& req = run.req;
    const DeviceInfo& rec = run.out.Device;
    if (!CheckDeviceLimits(req, rec, run.messages, run.out.marks)) {
        run.out.ResetViews();
        return false;
    }
    if (!CheckMethodLimits(req, rec, run.messages, run.out.marks)) return false;
    // Water steam at the working point and at the upper ends.
    if (rec.medium_code != kMediumSteam) return true;
    using F = InputField;
    if (CheckSteamLimits(run, {rec.p_work / 1000.0f, rec.t_work, req.p_mpa, req.t_c, F::kPressure, F::kTemperature}) !=
        SteamLimit::kWithin)
        return false;
    return !IsRangeType(req.type) ||
           CheckSteamLimits(run, {rec.p_to, rec.t_to + 273.15f, req.p_to_mpa, req.t_to_c, F::kPressureTo, F::kTemperatureTo}) ==
               SteamLimit::kWithin;
}

bool CheckFlowRange(CalcRun& run) {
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
    if (!CheckGivenFlow(run.req, rec, run.messages)) {
        run.out.ResetViews();
        return false;
    }
    return true;
}

}  // namespace veltor
