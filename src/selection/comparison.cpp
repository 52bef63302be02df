/*
 * Compares the candidates a selection found by rebuilding each one's request and record, then
 * running its device model at both ends of the temperature range, once at the lower and once at
 * the upper pressure. At each pressure it keeps the flow range both temperatures share, reads the
 * error at the two required flows there, and samples an error curve over that range. A candidate's
 * margin is the smallest relative gap between its bound flows and the required ones. The results
 * feed the choice of the best candidate and a standalone error calculation for any one candidate.
 */
#include "selection/comparison.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "calc/calc_run.h"
#include "calc/error_budget.h"
#include "calc/error_characteristic.h"
#include "calc/lists.h"
#include "calc/pressure_kind.h"
#include "calc/record_builder.h"
#include "core/compare.h"
#include "core/number_text.h"
#include "devices/catalogue.h"
#include "selection/device_selection.h"

namespace veltor {
namespace {

// The request a listed candidate was tried with: a merged one (both groups) as its ordinary group.
CalculationRequest RequestOf(const CalculationRequest& selection, const DeviceInfo& rec) {
    // A merged candidate (kBothAccuracyGroups) is retried as group 0, the ordinary one.
    const int group = rec.accuracy_group == kBothAccuracyGroups ? 0 : rec.accuracy_group;
    int variant = 0;
    if (rec.device_type == kVortex) {
        variant = rec.modification;
    } else {
        // For ВЕЛТОР-Сонар the variant is the position of range_variant in the DN50 ranges; a
        // value not in that list leaves it at 0.
        const auto ranges = Dn50Ranges(kSonar);
        const auto at = std::find(ranges.begin(), ranges.end(), rec.range_variant);
        if (at != ranges.end()) variant = static_cast<int>(at - ranges.begin());
    }
    return CandidateRequest(selection, rec.device_type, rec.dn_index, group, variant);
}

// The flows at one pressure over both temperatures, and the errors at the required flows there.
// The error against flow over the characteristic: points spaced evenly on a logarithmic flow scale
// from Qнаим to Qпер, where the curve bends, and Qнаиб, above which the error stays.
std::vector<CandidateFigures::AtPressure::Point> ErrorCurve(const std::function<float(float)>& error, double q_naim,
                                                           double q_per, double q_naib) {
    constexpr int kCurvePoints = 32;
    std::vector<CandidateFigures::AtPressure::Point> curve;
    // A non-positive Qнаим, a range that does not rise, or NaN gives an empty curve.
    if (!(q_naim > 0.0) || !(q_naib > q_naim)) return curve;
    const auto add = [&](float q) {
        // Flows where the error function returns a negative value are left out of the curve.
        if (const float e = error(q); e >= 0.0f) curve.push_back({q, e});
    };
    // The exponent runs from 0 to 31/32, so q_per itself is not reached here; with Qнаим 1 and
    // Qпер 16, point 8 lies at 16^0.25 = 2.
    if (q_per > q_naim) {
        const double ratio = q_per / q_naim;
        for (int i = 0; i < kCurvePoints; ++i)
            add(static_cast<float>(q_naim * std::pow(ratio, static_cast<double>(i) / kCurvePoints)));
        add(std::nextafter(static_cast<float>(q_per), 0.0f));
    }
    add(static_cast<float>(std::max(q_naim, q_per)));
    add(static_cast<float>(q_naib));
    return curve;
}

CandidateFigures::AtPressure AtPressure(CalcRun& run, const DeviceInfo& built, float p_mpa, float q_from, float q_to,
                                        DeviceInfo* narrowest = nullptr, float* t_least_c = nullptr) {
    CandidateFigures::AtPressure out;
    out.p_mpa = p_mpa;
    DeviceInfo rec = built;
    rec.standard_conditions = 1;
    const ErrorOptions window = ErrorOptionsOf(run.req);
    SetErrorParams(window, rec);
    ModelFlows narrow;
    bool first = true;
    for (const float t_c : {built.t_from, built.t_to}) {
        // Temperatures go in as kelvin and pressure as kPa; if either model run fails, only p_mpa
        // is filled in.
        if (!RunDeviceModel(run, rec, t_c + 273.15f, p_mpa * 1000.0f)) return out;
        const ModelFlows& m = run.out.model_flows;
        // This runs before `narrow` is updated, so on the second pass it compares against the
        // first temperature's Qнаиб; on equality the first temperature stays.
        if (t_least_c && (first || LessThan(m.q_naib().value, narrow.q_naib().value))) *t_least_c = t_c;
        // The shared range keeps the smaller Qнаиб and the larger of the other entries; Qнаим 2
        // and 3 give 3, Qнаиб 100 and 80 give 80.
        for (std::size_t i = 0; i < 4; ++i) {
            float& q = narrow.entries[i].value;
            const float v = m.entries[i].value;
            q = first ? v : (i == ModelFlows::kQNaib ? std::min(q, v) : std::max(q, v));
        }
        first = false;
    }
    // Narrowing can push Qпер below Qнаим, so it is raised back to Qнаим.
    if (LessThan(narrow.q_per().value, narrow.q_naim().value)) narrow.q_per().value = narrow.q_naim().value;
    rec.ranges[0] = narrow;
    const CharacteristicFlows f = RoundedFlows(rec);
    out.q_naim = static_cast<float>(f.q_naim);
    out.q_per = static_cast<float>(f.q_per);
    out.q_naib = static_cast<float>(f.q_naib);
    // The error at a flow is the basic error combined with the additional errors into the budget
    // total.
    const auto error = [&](float q) {
        const float basic = ErrorAtFlow(window, rec, f, q);
        return ErrorAtFlowBudget(window, rec, q, basic, run.req.additional_errors).total;
    };
    out.error_from = error(q_from);
    out.error_to = error(q_to);
    out.curve = ErrorCurve(error, f.q_naim, f.q_per, f.q_naib);
    if (narrowest) *narrowest = rec;
    return out;
}

}  // namespace

std::vector<CandidateFigures> CompareCandidates(const CalculationRequest& selection,
                                                const std::vector<DeviceInfo>& candidates, CalcContext& ctx) {
    // The candidates were already tried with their messages shown, so these reruns are silent.
    class Silent final : public MessageSink {
        void Message(std::string_view, std::string_view, MessageIcon) override {}
    } messages;
    std::vector<CandidateFigures> out;
    out.reserve(candidates.size());
    const auto& q = selection.bound_flows;
    for (const DeviceInfo& listed : candidates) {
        const CalculationRequest req = RequestOf(selection, listed);
        CalculationResult scratch;
        CalcRun run{req, ctx, messages, scratch};
        BuildSelectionRecord(run);
        const DeviceInfo built = scratch.Device;
        CandidateFigures c;
        c.device = CandidateText(listed);
        c.device_type = listed.device_type;
        c.modification = listed.modification;
        c.dn_mm = req.dn_mm;
        c.beams = listed.device_type == kSonar ? req.beams : 0;
        // The lower pressure is checked at required flows 0 and 1, and the upper pressure at flows
        // 2 and 3.
        c.low = AtPressure(run, built, AbsolutePressure(req), static_cast<float>(q[0]), static_cast<float>(q[1]));
        DeviceInfo at_upper = built;
        c.high = AtPressure(run, built, AbsolutePressureTo(req), static_cast<float>(q[2]), static_cast<float>(q[3]),
                            &at_upper, &c.t_upper_c);
        // The required budget comes from the record narrowed at the upper pressure.
        c.required = RequiredErrorBudget(ErrorOptionsOf(req), at_upper, req.setting, req.additional_errors);
        // The gaps against the flows the selection tested, at the required error.
        if (const auto b = CandidateBoundFlows(listed)) {
            // A gap is positive when the candidate's range reaches past the required flow; with q
            // 10/100 and bounds 8/90 the gaps are 0.2 and -0.1, so the margin is -10 %. Without
            // bound flows, margin_pct is left unset.
            const std::array<double, 4> gaps{(q[0] - (*b)[0]) / q[0], ((*b)[1] - q[1]) / q[1], (q[2] - (*b)[2]) / q[2],
                                             ((*b)[3] - q[3]) / q[3]};
            c.margin_pct = static_cast<float>(100.0 * *std::min_element(gaps.begin(), gaps.end()));
        }
        out.push_back(std::move(c));
    }
    return out;
}

CalculationRequest CandidateErrorRequest(const CalculationRequest& selection, const DeviceInfo& candidate,
                                         const CandidateFigures& figures) {
    CalculationRequest c = RequestOf(selection, candidate);
    c.type = ErrorAtFlowCalc;
    c.medium = SelectionMediumCode(c.device_type, c.modification, selection.medium);
    c.p_mpa = selection.p_to_mpa;
    c.t_c = figures.t_upper_c;
    // The setting is the upper required flow, taken at the upper pressure and at the temperature
    // where Qнаиб was smallest.
    c.setting = static_cast<float>(selection.bound_flows[3]);
    // What only the selection reads goes back to its defaults, and nothing is typed yet but these.
    const CalculationRequest blank;
    c.p_to_mpa = blank.p_to_mpa;
    c.t_to_c = blank.t_to_c;
    c.bound_flows = blank.bound_flows;
    c.tolerance = blank.tolerance;
    c.tolerance_pct = blank.tolerance_pct;
    c.measurement_kind = blank.measurement_kind;
    c.report = false;
    c.show_flow_ranges = false;
    c.entries = blank.entries;
    c.setting_text.clear();
    return c;
}

int BestCandidate(const std::vector<CandidateFigures>& figures) {
    int best = -1;
    for (std::size_t i = 0; i < figures.size(); ++i)
        if (best < 0 || figures[i].margin_pct > figures[static_cast<std::size_t>(best)].margin_pct) best = static_cast<int>(i);
    return best;
}

}  // namespace veltor
