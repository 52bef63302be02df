#include "selection/device_selection.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/compare.h"
#include "core/number_text.h"
#include "devices/catalogue.h"
#include "devices/error_params.h"
#include "calc/error_characteristic.h"
#include "calc/lists.h"
#include "calc/pressure_kind.h"
#include "calc/record_builder.h"
#include "calc/sweeps.h"
#include "selection/comparison.h"

namespace veltor {
namespace {

std::optional<AcousticTable> SonarTable(int modification) {
    switch (modification) {
        case kSonarFullBore: return AcousticTable::SonarFullBore;
        case kSonarInsert: return AcousticTable::SonarInsert;
        case kSonarImmersion: return AcousticTable::SonarImmersion;
        case kSonarMonoImmersion: return AcousticTable::SonarMonoImmersion;
        default: return std::nullopt;
    }
}

std::string SonarSize(const DeviceInfo& rec) {
    if (rec.modification == kSonarFullBore && rec.dn_index == 0) {
        switch (rec.range_variant) {
            case 25: return " DN50-G25;";
            case 100: return " DN50-G100;";
            case 270: return " DN50-G270;";
            default: break;
        }
    }
    const auto table = SonarTable(rec.modification);
    const auto row = table ? FindAcousticRow(*table, rec.dn_index, rec.range_variant) : std::nullopt;
    return row ? " DN" + std::to_string(row->dn_mm) + ";" : std::string();
}

std::string GroupText(const DeviceInfo& rec) {
    const auto& groups = AccuracyGroupItems();
    if (rec.accuracy_group >= groups.size()) return {};
    return " группа точности: " + groups[rec.accuracy_group] + ";";
}

bool SameDeviceButGroup(const DeviceInfo& a, const DeviceInfo& b) {
    return a.dn_index == b.dn_index && a.device_type == b.device_type && a.modification == b.modification &&
           a.range_variant == b.range_variant;
}

}  // namespace

CalculationRequest CandidateRequest(const CalculationRequest& selection, int device_type, int dn, int group,
                                    int variant) {
    CalculationRequest c = selection;
    c.device_type = device_type;
    const int modification = device_type == kVortex ? variant : selection.modification;
    const auto& sizes = DnItems(device_type, modification);
    c.dn_mm = dn >= 0 && dn < static_cast<int>(sizes.size()) ? DnMmOf(sizes[static_cast<std::size_t>(dn)]) : 0;
    c.own_dn = false;
    // A vortex candidate's "group" is its error class: the selection lists the two as one device when
    // both fit, as it does ВЕЛТОР-Сонар's accuracy groups.
    c.accuracy_group = group == 1 ? AccuracyGroup::kHigher : AccuracyGroup::kOrdinary;
    c.range_variant = 0;
    if (device_type == kVortex) {
        c.modification = variant;
        c.vx7_fine_class = group == 1;
        c.beams = 0;
    } else {
        c.modification = selection.modification;
        const auto ranges = Dn50Ranges(kSonar);
        const bool dn50_ranges = c.modification == kSonarFullBore && dn == 0 && variant >= 0 &&
                                 variant < static_cast<int>(ranges.size());
        if (dn50_ranges) c.range_variant = ranges[static_cast<std::size_t>(variant)];
        c.beams = SonarBeams(c.modification, c.dn_mm);
        c.vx7_fine_class = false;
    }
    return c;
}

void BuildSelectionRecord(CalcRun& run) {
    const CalculationRequest& req = run.req;
    DeviceInfo& rec = run.out.Device;
    rec = DeviceInfo{};
    ApplyGasData(req, rec);
    // The lower ends of the ranges are the working point of the record.
    ReadConditionRanges(req, rec);
    rec.t_work = rec.t_from + 273.15f;
    rec.p_work = rec.p_from * 1000.0f;
    rec.sig_digits = 3;
    rec.dn_index = static_cast<std::uint8_t>(std::max(0, DnIndexOf(req.device_type, req.modification, req.dn_mm, false)));
    rec.accuracy_group = static_cast<std::uint8_t>(req.accuracy_group);
    rec.standard_conditions = req.standard_conditions ? 1 : 0;
    rec.flow_unit = kFlowUnitVolume;
    const ErrorOptions window = ErrorOptionsOf(req);
    const std::uint8_t medium = req.medium;
    rec.device_type = static_cast<std::uint8_t>(req.device_type);
    rec.modification = static_cast<std::uint8_t>(std::max(0, req.modification));
    rec.range_variant = req.range_variant;
    const PressureLimits limits = DeviceLimits(rec);
    rec.p_min_allowed = limits.min_kpa;
    rec.p_max_allowed = limits.max_kpa;
    SetErrorParams(window, rec);
    SetFlowDigits(rec);
    if (rec.device_type == kVortex) {
        rec.medium_code = SelectionMediumCode(kVortex, rec.modification, medium);
        ApplyMethodLimits(rec);
        if (rec.medium_code == kMediumSteam && req.mass_flow) {
            rec.flow_unit = kFlowUnitMass;
            rec.sig_digits = 5;
        }
    } else {
        rec.medium_code = SelectionMediumCode(kSonar, rec.modification, medium);
        ApplyMethodLimits(rec);
    }
    // The required error less the additional errors of this candidate: taken once its size, group
    // and execution are in the record, which the additional errors depend on.
    rec.setting = req.setting;
    if (req.additional_errors) rec.setting = CombineErrors(window, Combine::kTakeOut, true, rec.setting, rec);
    rec.setting_copy = rec.setting;
}

std::optional<BoundFlowValues> CandidateBoundFlows(const DeviceInfo& rec) {
    constexpr std::size_t kQDeltaSu = kSweepQDelta, kQNaibSu = kSweepQNaib;
    const auto at = [&rec](std::size_t row, std::size_t point) { return rec.sweep[row][2 + point].value; };
    // On equality the first point's value is taken.
    const auto larger = [](float first, float second) { return GreaterThan(second, first) ? second : first; };
    const auto smaller = [](float first, float second) { return LessThan(second, first) ? second : first; };
    // Points 0 and 3 are at the lower pressure, 1 and 4 at the upper one.
    BoundFlowValues b{larger(at(kQDeltaSu, 0), at(kQDeltaSu, 3)), smaller(at(kQNaibSu, 0), at(kQNaibSu, 3)),
                      larger(at(kQDeltaSu, 1), at(kQDeltaSu, 4)), smaller(at(kQNaibSu, 1), at(kQNaibSu, 4))};
    for (const float q : b)
        if (NearlyEqual(q, -1.0f)) return std::nullopt;
    for (float& q : b) q = static_cast<float>(RoundToSignificant(q, rec.sig_digits));
    return b;
}

std::optional<DeviceInfo> TryCandidate(const CalculationRequest& candidate, CalcContext& ctx, MessageSink& messages) {
    CalculationResult out;
    CalcRun run{candidate, ctx, messages, out};
    BuildSelectionRecord(run);
    if (out.Device.medium_code == kMediumNotAllowed) return std::nullopt;
    // A device is offered only for pressures it is rated for and its medium's method covers, as the
    // range calculations require of both ends of the range.
    const DeviceInfo& rec = out.Device;
    if (LessThan(AbsolutePressure(candidate) * 1000.0f, rec.p_min_allowed) ||
        GreaterThan(AbsolutePressureTo(candidate) * 1000.0f, rec.p_max_allowed))
        return std::nullopt;
    SweepRanges(run);
    // A bound flow that is not defined (the required error is not met, or the model had no answer,
    // at a corner of the range) cannot cover a required flow.
    const auto b = CandidateBoundFlows(out.Device);
    if (!b) return std::nullopt;
    if (!CoversRequiredFlows(candidate, out.Device.sig_digits, (*b)[0], (*b)[1], (*b)[2], (*b)[3])) return std::nullopt;
    return out.Device;
}

CalculationResult SelectDevices(const CalculationRequest& req, CalcContext& ctx, MessageSink& shown) {
    CalculationResult out;
    KeepingSink messages(shown, out.messages);
    out.selection_ran = true;
    ctx.Clear();
    std::vector<DeviceInfo>& list = out.candidates;
    const auto attempt = [&](int device_type, int dn, int group, int variant) {
        if (auto fit = TryCandidate(CandidateRequest(req, device_type, dn, group, variant), ctx, messages))
            list.push_back(std::move(*fit));
    };
    // ВЕЛТОР-Сонар in the execution of the request.
    const int execution = std::max(0, req.modification);
    // The standard sizes of the DN list; an own diameter is never offered.
    const auto sizes = [](int family, int modification) {
        const auto& items = DnItems(family, modification);
        return static_cast<int>(std::count_if(items.begin(), items.end(), [](const std::string& i) { return !IsOwnDnItem(i); }));
    };
    if (execution <= kSonarMonoImmersion) {
        for (int row = 0; row < sizes(kSonar, execution); ++row) {
            const int variants = execution == kSonarFullBore && row == 0 ? static_cast<int>(Dn50Ranges(kSonar).size()) : 1;
            for (int group = 0; group <= 1; ++group)
                for (int variant = 0; variant < variants; ++variant) attempt(kSonar, row, group, variant);
        }
    }
    // ВЕЛТОР-ВХ7, both error classes and both executions, with the first execution of the list.
    if (req.modification == 0) {
        for (int row = 0; row < sizes(kVortex, kVortexPps); ++row)
            for (int group = 0; group <= 1; ++group)
                for (int modification : {kVortexPps, kVortexDdp}) attempt(kVortex, row, group, modification);
    }
    MergeAccuracyGroups(list);
    out.comparison = CompareCandidates(req, list, ctx);
    // The required error as the first device of the list (the one the report describes) takes it apart.
    if (!out.comparison.empty()) out.budget = out.comparison.front().required;
    if (!list.empty()) {
        out.choice = CandidateList(list);
        if (req.gauge_pressure) {
            out.choice.Add(GaugePressureStatement(req, req.p_mpa));
            out.choice.Add(GaugePressureStatement(req, req.p_to_mpa));
        }
        out.completed = true;
    }
    return out;
}

void MergeAccuracyGroups(std::vector<DeviceInfo>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        for (std::size_t j = i + 1; j < list.size(); ++j) {
            if (!SameDeviceButGroup(list[i], list[j])) continue;
            list[i].accuracy_group = kBothAccuracyGroups;
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(j));
            break;
        }
    }
}

RichText CandidateList(const std::vector<DeviceInfo>& list) {
    RichText text;
    text.Add("Результаты расчета:");
    for (const DeviceInfo& c : list) text.Add(CandidateText(c));
    return text;
}

std::string CandidateText(const DeviceInfo& rec) {
    switch (rec.device_type) {
        case kSonar: {
            static constexpr std::array<const char*, 4> kExecutions{" Полнопроходной;", " Врезной;", " Погружная;",
                                                                    " Моно-погружная;"};
            if (rec.modification >= kExecutions.size()) return {};
            return std::string("ВЕЛТОР-Сонар") + kExecutions[rec.modification] + SonarSize(rec) + GroupText(rec);
        }
        case kVortex: {
            const auto row = FindVortexRow(rec.dn_index);
            if (!row || rec.modification > kVortexDdp) return {};
            return std::string("ВЕЛТОР-ВХ7") + (rec.modification == kVortexPps ? " Полнопроходной-ППС;" : " Полнопроходной-ДДП;") +
                   " DN" + std::to_string(row->dn_mm) + ";" + GroupText(rec);
        }
        default: return {};
    }
}

}  // namespace veltor
