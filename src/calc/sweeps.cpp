#include "calc/sweeps.h"

#include <algorithm>
#include <array>

#include "core/compare.h"
#include "core/decimals.h"
#include "core/number_text.h"
#include "calc/error_budget.h"
#include "calc/error_characteristic.h"
#include "calc/record_builder.h"
#include "calc/result_grids.h"

namespace veltor {
namespace {

enum class SecondFlow { kTransition, kThreshold };

constexpr int kPoints = 5;
constexpr float kUndefined = -1.0f;

// x with d digits after the point, the way it would be printed and read back.
double RoundToDecimals(double x, int d) {
    const auto v = ParseNumber(FormatFixed(x, d));
    return v ? *v : x;
}

float RoundError(float e) { return static_cast<float>(RoundToDecimals(e, 2)); }

struct PointPair {
    float q = kUndefined;
    std::uint8_t flag = 0;
    float e = kUndefined;
    float basic = kUndefined;   // the device's own error at q, before the additional errors
};

struct PointResult {
    PointPair max_flow, second, at_required;
};

struct Point {
    float p_mpa, t_c;
};

std::array<Point, kPoints> SweepPoints(const DeviceInfo& rec) {
    return {{{rec.p_from, rec.t_from}, {rec.p_to, rec.t_from}, {rec.p_mid, rec.t_mid}, {rec.p_from, rec.t_to},
             {rec.p_to, rec.t_to}}};
}

// One point at one conditions from the flows the model left.
PointResult EvaluatePoint(const ErrorOptions& window, bool additional_errors, SecondFlow kind, DeviceInfo& local,
                          const ModelFlows& flows, bool standard) {
    ModelFlows& r = local.ranges[0];
    for (std::size_t i = 0; i < 4; ++i) r.entries[i] = flows.entries[i];
    r.entries[ModelFlows::kQNaib2] = FlowEntry{};
    const int s = local.sig_digits;
    for (std::size_t i = 0; i < 4; ++i)
        local.flow_digits[i] = static_cast<std::uint8_t>(DecimalsForSignificant(r.entries[i].value, s));
    if (r.q_per().value < r.q_naim().value) r.q_per().value = r.q_naim().value;

    const CharacteristicFlows rounded = RoundedFlows(local);
    const float q_per = static_cast<float>(rounded.q_per);
    const float required = standard ? local.setting : local.setting_copy;
    const bool t20 = local.device_type == kT20;
    // The additional errors of a measurement at standard conditions on top of a defined error.
    auto with_additional = [&](float q, float e) {
        if (!additional_errors || e < 0.0f) return e;
        return RoundError(CombineErrors(window, Combine::kAdd, GreaterThan(q_per, q), e, local));
    };
    auto error_at = [&](float q, bool keep_low_flow) {
        return RoundError(ErrorAtFlow(window, local, rounded, q, keep_low_flow));
    };

    PointResult out;
    // Maximum flow.
    {
        const float q = static_cast<float>(rounded.q_naib);
        const float e = error_at(q, false);
        if (AtLeast(required, e)) {
            out.max_flow = {q, r.q_naib().wet_steam, with_additional(q, e), e};
            if (t20 && standard) out.max_flow.e = out.max_flow.basic = kUndefined;
        }
    }
    // Second characteristic flow.
    if (kind == SecondFlow::kThreshold) {
        const float q = static_cast<float>(rounded.q_por);
        out.second = {q, r.q_por().wet_steam, kUndefined};
        // Only the vortex body has an error at its threshold; it is not raised to Qнаим there.
        if (local.device_type == kVortex) {
            out.second.basic = error_at(q, true);
            out.second.e = with_additional(q, out.second.basic);
        }
    } else if (!t20) {
        const float q = q_per;
        const float e = error_at(q, false);
        if (AtLeast(required, e)) out.second = {q, r.q_per().wet_steam, with_additional(q, e), e};
    }
    // The lower flow at which the required error is met.
    const float q_delta = FlowsAtError(window, local, required);
    if (q_delta > 0.0f) {
        const float q = static_cast<float>(RoundToSignificant(q_delta, s));
        const std::uint8_t flag = r.q_por().wet_steam | r.q_naim().wet_steam | r.q_naib().wet_steam;
        const float e = error_at(q, false);
        out.at_required = {q, flag, with_additional(q, e), e};
        if (t20 && standard) out.at_required.e = out.at_required.basic = kUndefined;
    }
    return out;
}

void Store(SweepTable& sweep, std::size_t row, int m, float value, std::uint8_t flag) {
    sweep[row][static_cast<std::size_t>(2 + m)] = {value, flag};
}

// Entries 0 and 1: the smallest and the largest of the five points, with the mark of the first
// point that has it.
void StoreExtremes(SweepTable& sweep) {
    for (auto& row : sweep) {
        SweepEntry lo = row[2], hi = row[2];
        for (std::size_t i = 3; i < kSweepEntries; ++i) {
            if (row[i].value < lo.value) lo = row[i];
            if (row[i].value > hi.value) hi = row[i];
        }
        row[0] = lo;
        row[1] = hi;
    }
}

void Sweep(CalcRun& run, SecondFlow kind) {
    const ErrorOptions window = ErrorOptionsOf(run.req);
    const bool additional_errors = run.req.additional_errors;
    const auto points = SweepPoints(run.out.Device);
    SweepTable sweep{};
    // The tables of the range types state these errors; a selection only tests its candidates.
    const bool budgets = IsRangeType(run.req.type);
    run.out.corner_budgets.clear();
    for (const bool standard : {false, true}) {
        for (int m = 0; m < kPoints; ++m) {
            DeviceInfo local = run.out.Device;
            local.standard_conditions = standard ? 1 : 0;
            SetErrorParams(window, local);
            const Point& pt = points[static_cast<std::size_t>(m)];
            const float p_mpa = static_cast<float>(RoundToDecimals(pt.p_mpa, DecimalsFor(pt.p_mpa, 6)));
            local.p_work = p_mpa * 1000.0f;
            const float t_c = static_cast<float>(RoundToDecimals(pt.t_c, DecimalsFor(pt.t_c, 2)));
            const float t_k = t_c + 273.15f;
            const bool ok = RunDeviceModel(run, local, t_k, local.p_work);
            if (kind == SecondFlow::kTransition && ok) run.out.SweepK[static_cast<std::size_t>(m)] = run.out.model_flows.k_work;
            // A point whose model failed has no flows of its own: all its quantities are undefined
            // rather than those of the point before.
            const PointResult res =
                ok ? EvaluatePoint(window, additional_errors, kind, local, run.out.model_flows, standard) : PointResult{};
            const std::array<std::pair<SweepRow, const PointPair*>, 3> pairs{
                {{kSweepQNaib, &res.max_flow}, {kSweepSecond, &res.second}, {kSweepQDelta, &res.at_required}}};
            for (const auto& [row, pair] : pairs) {
                Store(sweep, SweepRowAt(row, standard), m, pair->q, pair->flag);
                Store(sweep, SweepRowAt(row, standard) + 1, m, pair->e, 0);
            }
            // How each error the tables state at this point is made up, at the conditions they show.
            if (budgets && standard == (run.out.Device.standard_conditions == 1)) {
                const std::array<std::pair<const char*, const PointPair*>, 3> named{
                    {{"Q наиб.", &res.max_flow},
                     {kind == SecondFlow::kThreshold ? "Q пор." : "Q перех.", &res.second},
                     {"Q наим.", &res.at_required}}};
                for (const auto& [name, pair] : named) {
                    if (pair->basic < 0.0f || pair->q < 0.0f) continue;
                    run.out.corner_budgets.push_back(
                        // The point as stated, not taken back from kilopascals and kelvins.
                        {p_mpa, t_c, name,
                         ErrorAtFlowBudget(window, local, pair->q, pair->basic, additional_errors)});
                }
            }
        }
    }
    StoreExtremes(sweep);
    run.out.Device.sweep = sweep;
}

bool IsAcoustic(int device_type) { return device_type == kSonar || device_type == kSonarM || device_type == kVortexSonar; }

}  // namespace

void SweepErrors(CalcRun& run) { Sweep(run, SecondFlow::kTransition); }

void SweepRanges(CalcRun& run) { Sweep(run, SecondFlow::kThreshold); }

void ShowErrorTable(CalcRun& run) {
    SweepErrors(run);
    const DeviceInfo copy = run.out.Device;
    FillErrorTable(run, true, copy);
}

void ShowRangeTables(CalcRun& run) {
    SweepRanges(run);
    const DeviceInfo copy = run.out.Device;
    FillRangeTable(run, true, copy);
    if (IsAcoustic(copy.device_type)) {
        FillThresholdTable(run, true, copy);
    } else {
        run.out.threshold_table_shown = false;
        run.out.threshold_note = false;
    }
}

}  // namespace veltor
