/*
 * Computes the flow limits of the transit-time acoustic meters at one temperature and pressure.
 * Each model runs in this order: SetupAcoustic fills the control codes, limit values and medium
 * grid; a loader lays the catalogue row of the record's size over them; then the medium is
 * evaluated and PickLimits takes five limits from the slot flows. A model fails when a loader
 * rejects an own diameter or when K comes back as -1.
 */
#include "devices/acoustic_models.h"

#include <algorithm>
#include <string>

#include "core/compare.h"
#include "core/number_text.h"
#include "devices/catalogue.h"
#include "medium/medium_service.h"

namespace veltor {
namespace {

// SetupAcoustic copies these over the first eleven entries of kontr_kod on every acoustic run.
constexpr std::int8_t kAcousticCodes[11] = {-1, 1, -2, 2, -13, 0, 13, -12, -11, 13, -14};
constexpr float kLimitValues[4] = {233.0f, 333.0f, 70.0f, 10000.0f};  // K, K, kPa, kPa: no flow

enum class Bore { D20, Pipe };

// Writes a size row: the diameter, Mmin [4], U [7], Re [8], Mmax [6] and [9], Δt [10], beams 0 and 1.
void ApplyRow(DeviceBlock& b, const AcousticDnRow& row, Bore bore) {
    (bore == Bore::D20 ? b.d20 : b.dtr_pogr) = row.d_m;
    b.kontr_zn[4] = row.m_min;
    b.kontr_zn[7] = row.velocity;
    b.kontr_zn[8] = row.reynolds;
    // Mmax fills both slot 6 and slot 9, which PickLimits turns into q_naib and q_naib2.
    b.kontr_zn[6] = row.m_max;
    b.kontr_zn[9] = row.m_max;
    b.kontr_zn[10] = row.dt_us;
    b.luch[0] = row.beam;
    b.luch[1] = row.beam;
}

// Returns true even when the table has no row for the index; the block then keeps what
// SetupAcoustic and earlier loaders left.
bool ApplyTableRow(CalcContext& ctx, AcousticTable table, const DeviceInfo& rec, Bore bore) {
    if (const auto row = FindAcousticRow(table, rec.dn_index, rec.range_variant)) ApplyRow(ctx.e_uzv, *row, bore);
    return true;
}

// dtr_pogr must be set first. y_pogr is 0.1 m over the pipe, e.g. 0.25 for a 0.4 m pipe. The bore
// is replaced by the probe's own whatever the row wrote.
void SetProbeGeometry(DeviceBlock& b) {
    b.d20 = kInsertionProbe.d20;
    b.b20 = kInsertionProbe.b20;
    b.alf_dtr_pogr = kInsertionProbe.alf_dtr_pogr;
    b.y_pogr = kInsertionProbe.immersion_m / b.dtr_pogr;
}

// The flows of the five limits from the slot flows.
void PickLimits(ModelFlows& flows, const std::array<float, kControlSlots>& q) {
    flows.q_por().value = q[10];
    flows.q_naim().value = q[4];
    // Qпер takes the larger of the velocity flow [7] and the Reynolds flow [8]; e.g. 2.0 and 3.1
    // give 3.1.
    flows.q_per().value = GreaterThan(q[7], q[8]) ? q[7] : q[8];
    flows.q_naib().value = q[6];
    flows.q_naib2().value = q[9];
}

// Always false, so `Load…(…) || ReportOwnDiameter(…)` warns and then fails the load. No warning is
// shown without a message sink.
bool ReportOwnDiameter(ModelEnv& env, AcousticTable table) {
    if (env.ctx.messages) env.ctx.messages->Message(kWarningCaption, OwnDiameterOutText(table), MessageIcon::kWarning);
    return false;
}

bool LoadForModel(ModelEnv& env, const DeviceInfo& rec) {
    CalcContext& ctx = env.ctx;
    // kSonarM loads a row only for modification 0; any other modification keeps the setup values
    // and succeeds.
    if (rec.device_type == kSonarM) return rec.modification == 0 ? LoadSonarMDn(ctx, rec) : true;
    if (rec.device_type == kVortexSonar) {
        return rec.modification == kVortexSonarFullBore ? LoadVortexSonarFullBore(ctx, rec) : LoadVortexSonarImmersion(ctx, rec);
    }
    switch (rec.modification) {
        case kSonarFullBore: return LoadSonarFullBore(ctx, rec, env.options.beams);
        case kSonarInsert: return LoadSonarInsert(ctx, rec) || ReportOwnDiameter(env, AcousticTable::SonarInsert);
        case kSonarImmersion: return LoadSonarImmersion(ctx, rec) || ReportOwnDiameter(env, AcousticTable::SonarImmersion);
        case kSonarMonoImmersion: return LoadSonarMonoImmersion(ctx, rec);
        default: return true;
    }
}

// -1 is how the medium evaluation marks K as not computable at the point.
bool FailedK(const MediumState& s) { return NearlyEqual(s.k_ratio, -1.0); }

bool AtWorkingPoint(const ModelEnv& env, float p_kpa) {
    // Uses exact float equality: only the point whose pressure is the recorded working pressure
    // reaches the observer, and only when one is attached.
    return env.observer && p_kpa == env.options.record_p_work && env.options.shows_working_compressibility;
}

bool ModelSonarFamily(ModelEnv& env, const DeviceInfo& rec, float t_k, float p_kpa) {
    CalcContext& ctx = env.ctx;
    ctx.inputs.medium_code = rec.medium_code;
    SetupAcoustic(ctx, rec, t_k, p_kpa);
    if (!LoadForModel(env, rec)) return false;
    SelectMedium(ctx);
    const MediumState s = EvaluateMediumAt(ctx, p_kpa, t_k, rec.medium_code);
    if (FailedK(s)) return false;
    ctx.model_flows.k_work = static_cast<float>(s.k_ratio);
    if (AtWorkingPoint(env, p_kpa)) {
        env.observer->ShowWorkingCompressibility(s.k_ratio_copy);
        env.observer->ShowMediumSummary(s);
    }
    PickLimits(ctx.model_flows, rec.standard_conditions == 0 ? ctx.kontr_q_ru : ctx.kontr_q_su);
    auto& flows = ctx.model_flows;
    // Qпор is capped at Qнаим; e.g. Qнаим 0.5 and Qпор 0.7 leave both at 0.5.
    if (LessThan(flows.q_naim().value, flows.q_por().value)) flows.q_por().value = flows.q_naim().value;
    return true;
}

}  // namespace

// Codes and limit values go in before any loader, which then overwrites the size slots. Curves are
// reset to 1 on every run.
void SetupAcoustic(CalcContext& ctx, const DeviceInfo& rec, float t_k, float p_kpa) {
    std::copy(std::begin(kAcousticCodes), std::end(kAcousticCodes), ctx.e_uzv.kontr_kod.begin());
    CopyGasData(rec, ctx.inputs, true);
    ctx.e_uzv.curves.fill(1.0f);
    SetMediumGrid(ctx.inputs, t_k, p_kpa);
    std::copy(std::begin(kLimitValues), std::end(kLimitValues), ctx.e_uzv.kontr_zn.begin());
}

bool LoadSonarFullBore(CalcContext& ctx, const DeviceInfo& rec, int beams) {
    const bool four_beams = beams == 4;
    if (const auto row = FindAcousticRow(AcousticTable::SonarFullBore, rec.dn_index, rec.range_variant, four_beams)) {
        ApplyRow(ctx.e_uzv, *row, Bore::D20);
    }
    return true;
}

std::optional<AcousticTable> OwnDiameterTable(int device_type, int modification) {
    if (device_type != kSonar) return std::nullopt;
    if (modification == kSonarInsert) return AcousticTable::SonarInsert;
    if (modification == kSonarImmersion) return AcousticTable::SonarImmersion;
    return std::nullopt;
}

bool LoadSonarInsert(CalcContext& ctx, const DeviceInfo& rec) {
    // A standard size loads directly. For "Другой", the typed diameter picks the row of its size
    // range; one recursive call loads it (its index is below OwnDiameterIndex), then the bore
    // becomes the diameter in metres. E.g. 250 mm loads row 4 (DN200) with d20 0.25.
    if (rec.dn_index != OwnDiameterIndex(AcousticTable::SonarInsert)) return ApplyTableRow(ctx, AcousticTable::SonarInsert, rec, Bore::D20);
    const auto row = OwnDiameterRow(AcousticTable::SonarInsert, rec.own_dn_mm);
    if (!row) return false;
    DeviceInfo standard = rec;
    standard.dn_index = static_cast<std::uint8_t>(*row);
    LoadSonarInsert(ctx, standard);
    ctx.e_uzv.d20 = rec.own_dn_mm / 1000.0f;
    return true;
}

bool LoadSonarMonoImmersion(CalcContext& ctx, const DeviceInfo& rec) {
    // A 1 m pipe keeps SetProbeGeometry's division finite when the table lists no row for the
    // index.
    ctx.e_uzv.dtr_pogr = 1.0f;
    ApplyTableRow(ctx, AcousticTable::SonarMonoImmersion, rec, Bore::Pipe);
    SetProbeGeometry(ctx.e_uzv);
    return true;
}

bool LoadSonarImmersion(CalcContext& ctx, const DeviceInfo& rec) {
    // Like LoadSonarInsert but for the pipe. E.g. 350 mm picks row 3 (DN300); its mono-probe
    // values stay, since the immersion table starts at row 4. Then dtr_pogr becomes 0.35.
    if (rec.dn_index == OwnDiameterIndex(AcousticTable::SonarImmersion)) {
        const auto row = OwnDiameterRow(AcousticTable::SonarImmersion, rec.own_dn_mm);
        if (!row) return false;
        DeviceInfo standard = rec;
        standard.dn_index = static_cast<std::uint8_t>(*row);
        LoadSonarImmersion(ctx, standard);
        ctx.e_uzv.dtr_pogr = rec.own_dn_mm / 1000.0f;
    } else {
        LoadSonarMonoImmersion(ctx, rec);
        // Rows 4..11 of the full immersion probe over the mono-probe rows (the whole row, so that the
        // larger pipes also get their velocity, Reynolds and transit-time criteria and beams).
        ApplyTableRow(ctx, AcousticTable::SonarImmersion, rec, Bore::Pipe);
    }
    // Recomputed because the pipe may have changed after SetProbeGeometry ran, either by the
    // immersion row or by the own diameter.
    ctx.e_uzv.y_pogr = kInsertionProbe.immersion_m / ctx.e_uzv.dtr_pogr;
    return true;
}

bool LoadSonarMDn(CalcContext& ctx, const DeviceInfo& rec) {
    return ApplyTableRow(ctx, AcousticTable::SonarM, rec, Bore::D20);
}

bool LoadVortexSonarFullBore(CalcContext& ctx, const DeviceInfo& rec) {
    return ApplyTableRow(ctx, AcousticTable::VortexSonarFullBore, rec, Bore::D20);
}

bool LoadVortexSonarImmersion(CalcContext& ctx, const DeviceInfo& rec) {
    ctx.e_uzv.dtr_pogr = 1.0f;
    ApplyTableRow(ctx, AcousticTable::VortexSonarImmersion, rec, Bore::Pipe);
    SetProbeGeometry(ctx.e_uzv);
    return true;
}

bool ModelSonar(ModelEnv& env, DeviceInfo rec, float t_k, float p_kpa) { return ModelSonarFamily(env, rec, t_k, p_kpa); }

bool ModelSonarM(ModelEnv& env, DeviceInfo rec, float t_k, float p_kpa) { return ModelSonarFamily(env, rec, t_k, p_kpa); }

bool ModelVortexSonar(ModelEnv& env, DeviceInfo rec, float t_k, float p_kpa) {
    CalcContext& ctx = env.ctx;
    ctx.inputs.medium_code = rec.medium_code;
    SetupAcoustic(ctx, rec, t_k, p_kpa);
    if (!LoadForModel(env, rec)) return false;
    SelectMedium(ctx);
    const MediumState s = EvaluateMediumAt(ctx, p_kpa, t_k, rec.medium_code);
    if (FailedK(s)) return false;
    const double k = s.k_ratio_copy;
    if (AtWorkingPoint(env, p_kpa)) env.observer->ShowWorkingCompressibility(k);

    // The slot flows at the working pressure and 20 °C from the medium tables. Where the tables
    // give no K there (a steep K(T) extrapolated far from the working temperature), the flows of
    // the working temperature left in the slots are not those of 20 °C: the run fails.
    if (FailedK(EvaluateMediumAt(ctx, p_kpa, kStandardTemperatureK, kStandardConditionsCall))) return false;
    auto& flows = ctx.model_flows;
    // Always takes the working-condition slot flows, whatever standard_conditions says; the
    // conversion below produces standard conditions.
    PickLimits(flows, ctx.kontr_q_ru);
    if (LessThan(flows.q_naim().value, flows.q_por().value)) {
        // Here Qпор becomes 0.8 of Qнаим, e.g. Qнаим 0.5 gives Qпор 0.4.
        flows.q_por().value = static_cast<float>(0.8 * flows.q_naim().value);
    }
    if (rec.standard_conditions == 1) {
        // For GERG-91 mod. K is already that of the method's own routine at the point (the service
        // took it from there).
        const double f = (293.15 / t_k) * (p_kpa / 101.325) / k;
        for (auto& e : flows.entries) {
            e.value = static_cast<float>(RoundToSignificant(e.value, rec.sig_digits) * f);
        }
    }
    return true;
}

}  // namespace veltor
