#include "medium/medium_service.h"

#include <cmath>

#include "medium/flow_limits.h"
#include "medium/pure_substances.h"
#include "medium/saturation.h"

namespace veltor {
namespace {

constexpr double kGasConstantThreshold = 0.1;   // r_gas above it: a gas, otherwise a liquid
constexpr float kFailedNode = 1e-19f;           // a tabulated K below it was not computable

bool NodeFailed(float k) { return std::isnan(k) || k < kFailedNode; }

// A method that cannot compute a node leaves K = 0 there. Along each pressure row, walking down
// from the highest temperature, the first failed node is extrapolated linearly from the two nodes
// above it and copied into the lower columns; a failed second-highest node takes the highest
// column's values; a failed highest node stays as it is.
void RepairFailedNodes(MediumRecord& record, const std::array<float, kMediumGrid>& grid_t) {
    for (int j = 0; j < kMediumGrid; ++j) {
        auto& k = record.k_ratio[static_cast<std::size_t>(j)];
        auto& mu = record.mu[static_cast<std::size_t>(j)];
        for (int c = kMediumGrid - 1; c >= 0; --c) {
            const auto uc = static_cast<std::size_t>(c);
            if (!NodeFailed(k[uc]) || c == kMediumGrid - 1) continue;
            if (c == kMediumGrid - 2) {
                for (std::size_t x = 0; x < uc; ++x) {
                    k[x] = k[uc + 1];
                    mu[x] = mu[uc + 1];
                }
                k[uc] = k[uc + 1];
                mu[uc] = mu[uc + 1];
                continue;
            }
            const double t = (static_cast<double>(grid_t[uc]) - grid_t[uc + 2]) /
                             (static_cast<double>(grid_t[uc + 1]) - grid_t[uc + 2]);
            k[uc] = static_cast<float>((static_cast<double>(k[uc + 1]) - k[uc + 2]) * t + k[uc + 2]);
            mu[uc] = static_cast<float>((static_cast<double>(mu[uc + 1]) - mu[uc + 2]) * t + mu[uc + 2]);
            for (std::size_t x = 0; x < uc; ++x) {
                k[x] = k[uc];
                mu[x] = mu[uc];
            }
        }
    }
}

// A point without a state: the reason is shown and K is -1, nothing else is computed. A built-in
// gas condensed or water boiling at the point has no state in its table, so it is refused with
// that reason instead of a density computed for the other phase.
MediumState RefusePoint(CalcContext& ctx, MediumState state, std::string_view reason) {
    if (ctx.messages) ctx.messages->Message(kWarningCaption, reason, MessageIcon::kWarning);
    state.k_ratio = -1.0;
    ctx.medium_state = state;
    return state;
}

MediumState CompressibilityFailure(CalcContext& ctx, MediumState state) {
    return RefusePoint(ctx, state, kCompressibilityMessage);
}

bool UsableRatio(double k) { return std::isfinite(k) && k > 0.0; }

// A method that raises its calculation error ends the calculation: its message is shown, and the
// medium is left empty and marked so that no point is evaluated from it (and no second message
// about the compressibility follows).
bool MethodFailure(CalcContext& ctx, std::string_view message) {
    if (ctx.messages) ctx.messages->Message(kWarningCaption, message, MessageIcon::kError);
    ctx.CurrentMedium = MediumRecord{};
    ctx.medium_failed = true;
    return false;
}

// The set-up of the current gas by `method`, made once while the method and the gas stay the same.
// The inputs given are not changed; what the set-up writes is kept with it.
const KeptGasSetup& GasSetupOf(CalcContext& ctx, const GasMethod& method) {
    KeptGasSetup& kept = ctx.gas_setup;
    if (kept.Fits(&method, ctx.inputs)) return kept;
    kept = KeptGasSetup{};
    MediumInputs inputs = ctx.inputs;
    inputs.composition_sum = 0.0f;
    kept.setup = method.Setup(inputs, kept.constants);
    kept.method = &method;
    kept.gas = ctx.inputs;
    kept.composition_sum = inputs.composition_sum;
    return kept;
}

}  // namespace

bool SelectMedium(CalcContext& ctx) {
    const MediumCode code = ctx.inputs.medium_code;
    MediumRecord& record = ctx.CurrentMedium;
    ctx.medium_failed = false;
    if (code == 0 || code > kMediumSpare) {
        record = PureSubstance(kMediumAir);
        return true;
    }
    if (code == kMediumSpare) {
        record = MediumRecord{};
        return true;
    }
    if (code >= kFirstPureSubstance) {
        record = PureSubstance(code);
        return true;
    }

    record = MediumRecord{};
    const GasMethod* method = ctx.gas_method_for ? ctx.gas_method_for(code) : nullptr;
    if (method == nullptr) return false;

    MediumInputs& inputs = ctx.inputs;
    const KeptGasSetup& kept = GasSetupOf(ctx, *method);
    const GasSetup& setup = kept.setup;
    inputs.composition_sum = kept.composition_sum;
    record.name = kept.constants.name;
    record.rho_st = kept.constants.rho_st;
    record.r_gas = kept.constants.r_gas;
    record.k_adiabatic = kept.constants.k_adiabatic;
    record.t_grid = inputs.grid_t;
    record.p_grid = inputs.grid_p;
    if (!setup.calculation_error.empty()) return MethodFailure(ctx, setup.calculation_error);
    for (std::size_t i = 0; i < kMediumGrid; ++i) {
        const auto column = method->NodeColumn(inputs, setup, inputs.grid_p, inputs.grid_t[i]);
        for (std::size_t j = 0; j < kMediumGrid; ++j) {
            const GasNode& node = column[j];
            if (!node.calculation_error.empty()) return MethodFailure(ctx, node.calculation_error);
            record.k_ratio[j][i] = node.k_ratio;
            record.mu[j][i] = node.mu;
        }
    }
    RepairFailedNodes(record, inputs.grid_t);
    return true;
}

TableSample InterpolateMediumTables(const MediumRecord& record, float p_kpa, float t_k) {
    std::size_t i = 1;
    while (t_k > record.t_grid[i] && i < kMediumGrid - 1) ++i;
    std::size_t j = 1;
    while (p_kpa > record.p_grid[j] && j < kMediumGrid - 1) ++j;

    const double tt = (static_cast<double>(t_k) - record.t_grid[i - 1]) /
                      (static_cast<double>(record.t_grid[i]) - record.t_grid[i - 1]);
    const double tp = (static_cast<double>(p_kpa) - record.p_grid[j - 1]) /
                      (static_cast<double>(record.p_grid[j]) - record.p_grid[j - 1]);
    const auto bilinear = [&](const MediumTable& v) {
        const double a = v[j - 1][i - 1] + (static_cast<double>(v[j][i - 1]) - v[j - 1][i - 1]) * tp;
        const double b = v[j - 1][i] + (static_cast<double>(v[j][i]) - v[j - 1][i]) * tp;
        return static_cast<float>(a + (b - a) * tt);
    };
    return TableSample{bilinear(record.mu), bilinear(record.k_ratio)};
}

MediumState EvaluateMediumAt(CalcContext& ctx, float p_kpa, float t_k, std::uint8_t code, FlowPoint* point) {
    MediumState state;
    if (ctx.medium_failed) {
        state.k_ratio = -1.0;
        ctx.medium_state = state;
        return state;
    }
    const TableSample sample = InterpolateMediumTables(ctx.CurrentMedium, p_kpa, t_k);
    state.k_ratio = state.k_ratio_copy = sample.k_ratio;
    state.mu = sample.mu;
    if (!(sample.k_ratio > 0.0f)) return CompressibilityFailure(ctx, state);
    if (code >= kFirstPureSubstance && code <= kLastPureSubstance) {
        const auto reason = WrongPhaseText(code, p_kpa / 1000.0f, static_cast<float>(static_cast<double>(t_k) - 273.15));
        if (reason) return RefusePoint(ctx, state, *reason);
    }

    MediumRecord& record = ctx.CurrentMedium;
    const double p = p_kpa, t = t_k;
    double k = sample.k_ratio;
    float mu = sample.mu;
    float rho = 0.0f, c = 0.0f;
    const bool gas = record.r_gas > kGasConstantThreshold;
    if (gas) {
        rho = static_cast<float>(record.rho_st * kStandardFactor * p / (t * k));
        // The gas constant is brought into line with K at the point before the speed of sound.
        record.r_gas = static_cast<float>(101325.0 * k / (293.15 * record.rho_st));
        c = static_cast<float>(std::sqrt(static_cast<double>(record.k_adiabatic) * record.r_gas * t / k));
    } else {
        rho = static_cast<float>(record.rho_st / k);
        c = 1.0f;
    }

    // Methods with a routine of their own give K, viscosity and (ГОСТ 30319.2, 30319.3) the speed
    // of sound directly at the point; the working density stays the tabulated one.
    if (code == kMediumGerg91 || code == kMediumGost30319_3 || code == kMediumMr135 || code == kMediumMr118) {
        const GasMethod* method = ctx.gas_method_for ? ctx.gas_method_for(code) : nullptr;
        if (method == nullptr) return CompressibilityFailure(ctx, state);
        if (code == kMediumGerg91) {
            const auto direct = method->StateAt(ctx.inputs, p_kpa, t_k);
            if (!direct || !UsableRatio(direct->k_ratio)) return CompressibilityFailure(ctx, state);
            state = *direct;
            state.k_ratio_copy = direct->k_ratio;
        } else {
            // K = Z(p, T) / Z(standard conditions); the block keeps the state at the point. The
            // standard state comes with the set-up of the gas.
            const GasSetup& setup = GasSetupOf(ctx, *method).setup;
            const auto standard = method->StandardStateWith(ctx.inputs, setup);
            const auto direct = method->StateWith(ctx.inputs, setup, p_kpa, t_k);
            if (!standard || !direct) return CompressibilityFailure(ctx, state);
            const double ratio = direct->k_ratio / standard->k_ratio;
            if (!UsableRatio(ratio)) return CompressibilityFailure(ctx, state);
            state = *direct;
            state.k_ratio_copy = ratio;
        }
        k = state.k_ratio_copy;
        mu = state.mu;
        if (code != kMediumMr135 && code != kMediumMr118) c = state.sound_speed;
    }

    const FlowPoint working{p_kpa, t_k, k, rho, mu, c, gas};
    ConvertControlValues(ctx.e_uzv, working, ctx.kontr_q_ru, ctx.kontr_q_su);
    if (point) *point = working;
    ctx.medium_state = state;
    return state;
}

}  // namespace veltor
