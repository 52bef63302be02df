#include "devices/vortex_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/compare.h"
#include "core/number_text.h"
#include "devices/catalogue.h"
#include "devices/steam.h"
#include "medium/medium_service.h"

namespace veltor {
namespace {

constexpr std::int8_t kVortexCodes[11] = {-11, -12, -27, -11, -12, -27, -11, -12, -27, 12, 12};
constexpr float kLimitValues[4] = {233.0f, 333.0f, 70.0f, 10000.0f};  // K, K, kPa, kPa: no flow

constexpr double kAtmospheresPerMpa = 9.869232667;
constexpr double kSteamDensitySt = kSteamDensityStandard;
constexpr double kAirDensitySt = 1.204;

float Rounded(float q, int sig_digits) { return static_cast<float>(RoundToSignificant(q, sig_digits)); }

// The property service could not compute K at the point (it has said so, or the gas method has).
bool FailedK(const MediumState& s) { return NearlyEqual(s.k_ratio, -1.0); }

}  // namespace

float Max3(float a, float b, float c) {
    float m = a;
    if (LessThan(m, b)) m = b;
    if (LessThan(m, c)) m = c;
    return m;
}

void SetupVortex(CalcContext& ctx, const DeviceInfo& rec, float t_k, float p_kpa) {
    std::copy(std::begin(kVortexCodes), std::end(kVortexCodes), ctx.e_uzv.kontr_kod.begin());
    CopyGasData(rec, ctx.inputs, false);
    ctx.e_uzv.curves.fill(1.0f);
    SetMediumGrid(ctx.inputs, t_k, p_kpa);
    std::copy(std::begin(kLimitValues), std::end(kLimitValues), ctx.e_uzv.kontr_zn.begin());
}

void LoadVortexDn(CalcContext& ctx, const DeviceInfo& rec) {
    const auto row = FindVortexRow(rec.dn_index);
    if (!row) return;
    ctx.e_uzv.d20 = row->d20_m;
    std::copy(row->kontr_zn.begin(), row->kontr_zn.end(), ctx.e_uzv.kontr_zn.begin());
}

bool ModelVortex(ModelEnv& env, DeviceInfo rec, float t_k, float p_kpa) {
    if (rec.medium_code == kMediumSteam) return ModelVortexSteam(env, rec, t_k, p_kpa);

    CalcContext& ctx = env.ctx;
    auto& flows = ctx.model_flows;
    const bool ddp = rec.modification == kVortexDdp;
    const int sig = rec.sig_digits;

    ctx.inputs.medium_code = rec.medium_code;
    SetupVortex(ctx, rec, t_k, p_kpa);
    LoadVortexDn(ctx, rec);
    SelectMedium(ctx);
    const MediumState state = EvaluateMediumAt(ctx, p_kpa, t_k, rec.medium_code);
    if (FailedK(state)) return false;

    if (env.observer && p_kpa == env.options.record_p_work && env.options.shows_working_compressibility) {
        env.observer->ShowWorkingCompressibility(state.k_ratio_copy);
    }

    // The slot flows at the working pressure and 20 °C from the medium tables; without a K there
    // the slots still hold the flows of the working temperature, so the run fails.
    if (FailedK(EvaluateMediumAt(ctx, p_kpa, kStandardTemperatureK, kStandardConditionsCall))) return false;
    {
        const auto& q = ctx.kontr_q_ru;
        flows.q_naim().value = Max3(q[3], q[4], ddp ? q[5] : 0.0f);
        flows.q_naib().value = ddp ? q[10] : q[9];
    }

    // Compressibility ratio at the working point. For natural gas by ГОСТ 30319.2 (GERG-91 mod.) and
    // by ГОСТ 30319.3 the property service has already taken it from the method's own routine at
    // this point (Z/Zc, and Z at the point over Z at standard conditions), the ratio wanted here.
    const double k = state.k_ratio_copy;
    // K of the point, kept for the conversion of standard-condition flows back to working ones.
    flows.k_work = static_cast<float>(k);
    const double f = (293.15 / t_k) * (p_kpa / 101.325) / k;
    if (rec.standard_conditions == 1) {
        flows.q_naim().value = static_cast<float>(flows.q_naim().value * f);
        flows.q_naib().value = static_cast<float>(flows.q_naib().value * f);
    }

    // Second pass at standard conditions for the threshold flow.
    SetupVortex(ctx, rec, kStandardTemperatureK, kStandardPressureKpa);
    LoadVortexDn(ctx, rec);
    SelectMedium(ctx);
    if (FailedK(EvaluateMediumAt(ctx, kStandardPressureKpa, kStandardTemperatureK, kStandardConditionsCall))) return false;
    {
        const auto& q = ctx.kontr_q_ru;
        flows.q_por().value = Max3(q[0], q[1], ddp ? q[2] : 0.0f);
    }

    double q_per = Rounded(flows.q_por().value, sig) * 4.0;
    if (rec.standard_conditions == 0) q_per = q_per * 101.325 / p_kpa * k;
    flows.q_per().value = static_cast<float>(q_per);
    flows.q_por().value = static_cast<float>(flows.q_per().value * 0.25);

    if (GreaterThan(flows.q_por().value, flows.q_naim().value)) {
        flows.q_por().value = flows.q_naim().value;
        flows.q_per().value = static_cast<float>(Rounded(flows.q_por().value, sig) * 4.0);
    }
    flows.q_naib2().value = flows.q_naib().value;
    return true;
}

bool ModelVortexSteam(ModelEnv& env, DeviceInfo rec, float t_k, float p_kpa) {
    CalcContext& ctx = env.ctx;
    auto& flows = ctx.model_flows;
    const double t_c = t_k - 273.15;
    const double p_mpa = p_kpa * 0.001;

    // The air limits at working conditions give the threshold and transition flows.
    DeviceInfo air = rec;
    air.standard_conditions = 0;
    air.medium_code = kMediumAir;
    ModelVortex(env, air, t_k, p_kpa);

    double d_m = 0.0, v_min = 0.0;
    if (const auto row = FindSteamRow(rec.dn_index)) {
        flows.q_naib().value = row->q_naib;
        d_m = row->dn_mm / 1000.0;
        v_min = row->v_min;
    } else {
        flows.q_naib().value = 0.0f;  // a size the steam table does not list has no range
    }
    const double rho = kSteamDensitySt * (kAtmospheresPerMpa * p_mpa) * 293.15 / (t_c + 283.15);
    flows.q_naim().value =
        static_cast<float>((std::numbers::pi / 4.0 * d_m * d_m * v_min * 3600.0) * std::sqrt(kAirDensitySt / rho));

    const double z = SteamZ(t_c + 273.15, p_mpa);
    if (z == 0.0) return false;
    flows.k_work = static_cast<float>(z);
    if (env.observer && p_kpa == rec.p_work && env.options.shows_working_compressibility) {
        env.observer->ShowWorkingCompressibility(z);
    }

    if (rec.standard_conditions == 1) {
        const double fs = (293.15 / (t_c + 273.15)) * kAtmospheresPerMpa * p_mpa / z;
        for (auto* e : {&flows.q_por(), &flows.q_naim(), &flows.q_per(), &flows.q_naib()}) {
            e->value = static_cast<float>(e->value * fs);
        }
    }
    if (GreaterThan(flows.q_por().value, flows.q_naim().value)) flows.q_por().value = flows.q_naim().value;
    if (env.options.mass_flow) {
        for (auto* e : {&flows.q_por(), &flows.q_naim(), &flows.q_per(), &flows.q_naib()}) {
            e->value = static_cast<float>(Rounded(e->value, 3) * kSteamDensitySt);
        }
    }
    flows.q_naib2().value = flows.q_naib().value;
    CheckWetSteam(env, static_cast<float>(t_c + 273.15), p_kpa);
    return true;
}

void CheckWetSteam(ModelEnv& env, float t_k, float p_kpa) {
    if (env.options.record_medium_code != kMediumSteam) return;
    const std::uint8_t wet = IsWetSteam(t_k, p_kpa) ? 1 : 0;
    for (auto& e : env.ctx.model_flows.entries) e.wet_steam = wet;
}

}  // namespace veltor
