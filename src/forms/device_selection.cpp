/*
 * Searches the device catalogue for meters that fit the form's inputs. RunDeviceSelection builds
 * one DeviceInfo record in f.Device for each size, accuracy group and variant through
 * BuildSelectionRecord. It sweeps each record with SweepRanges and reduces the sweep to four bound
 * flows in CandidateBoundFlows. It keeps copies of the records whose bounds cover the required
 * flows in f.Candidates. The first BuildSelectionRecord call clears the record and collects the
 * gas data that later calls reuse, so it has to come before any TryCandidate. ShowCandidates then
 * merges duplicates and fills ResultChoice, or restarts the run with the flow tolerance.
 */
#include "forms/device_selection.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/compare.h"
#include "core/number_text.h"
#include "devices/catalogue.h"
#include "devices/error_params.h"
#include "forms/error_calc.h"
#include "forms/gas_dialogs.h"
#include "forms/range_checks.h"
#include "forms/sweeps.h"

namespace veltor {
namespace {

// Marks a list item whose medium the family cannot measure; TryCandidate drops any candidate whose
// record gets this code.
constexpr std::uint8_t kNo = kMediumNotAllowed;

// Medium code of each item of the selection medium list, by family and execution.
constexpr std::array<std::uint8_t, 17> kSonarCodes{2, 5, 4, 8, 9, kNo, 11, 13, 14, 15, 16, 17, 18, 19, kNo, 6, 7};
// The "ППС" list differs from the "ДДП" list below only at items 2 and 14, where "ППС" has no
// medium.
constexpr std::array<std::uint8_t, 17> kVortexPpsCodes{2,  5,  kNo, 8,   9,   10,  11,  kNo, 14,
                                                       15, kNo, kNo, 18, 19, kNo, kNo, kNo};
constexpr std::array<std::uint8_t, 17> kVortexDdpCodes{2,  5,  4,   8,  9,  10, 11,  kNo, 14,
                                                       15, kNo, kNo, 18, 19, 12, kNo, kNo};

// Maps the medium combo index to a code. An index outside 0..16, such as -1 when nothing is
// selected, gives kNo instead of reading outside the array.
std::uint8_t SelectionMediumCode(const std::array<std::uint8_t, 17>& codes, int index) {
    return index >= 0 && index < static_cast<int>(codes.size()) ? codes[static_cast<std::size_t>(index)] : kNo;
}

// DN rows tried for each ВЕЛТОР-Сонар execution: "Полнопроходная", "Врезная", "Погружная",
// "Моно-погружная" (the own-diameter items are not sizes of the catalogue).
constexpr std::array<int, 4> kSonarRows{7, 9, 12, 5};
// Number of DN rows tried for each vortex execution and accuracy group.
constexpr int kVortexRows = 6;
// Measuring ranges of the full-bore DN50 row, picked by variant 0..2 in BuildSelectionRecord and
// printed by SonarSize as G25, G100 and G270.
constexpr std::array<std::uint32_t, 3> kFullBoreDn50Ranges{25, 100, 270};

// Beam-count list item for a "Полнопроходная" row: one beam at DN50, two at DN80 and DN100, four above.
int FullBoreBeamItem(int row) { return row == 0 ? 0 : row <= 2 ? 1 : 2; }

// Sets the vortex error class from the accuracy group. The other three buttons are cleared so that
// only one class button stays checked; ErrorReadingsOf counts 07 or 06 as the fine class.
void SelectVortexClass(MainForm& f, bool fine) {
    f.RadioButton_1protsent.checked = !fine;
    f.RadioButton_07protsent.checked = fine;
    f.RadioButton_09protsent.checked = false;
    f.RadioButton_06protsent.checked = false;
    f.RadioButton_05protsent.checked = false;
}

// False when the user cancels the dialog.
bool AskGasData(MainForm& f, Prompter& prompter, DeviceInfo& rec) {
    // A GERG-91 medium asks for density data, and the codes from kMediumPetroleumVnic to
    // kMediumMr118 ask for a composition. Any other medium opens no dialog and counts as not
    // cancelled.
    if (rec.medium_code == kMediumGerg91) return AskGasDensityData(f.Form2, prompter, rec);
    if (rec.medium_code >= kMediumPetroleumVnic && rec.medium_code <= kMediumMr118)
        return AskGasComposition(f.Form3, prompter, rec);
    return true;
}

// An execution with no table of its own gives nullopt, and SonarSize then prints no size.
std::optional<AcousticTable> SonarTable(int modification) {
    switch (modification) {
        case kSonarFullBore: return AcousticTable::SonarFullBore;
        case kSonarInsert: return AcousticTable::SonarInsert;
        case kSonarImmersion: return AcousticTable::SonarImmersion;
        case kSonarMonoImmersion: return AcousticTable::SonarMonoImmersion;
        default: return std::nullopt;
    }
}

// Full-bore DN50 is told apart by its range, e.g. range_variant 100 gives " DN50-G100;". Other
// sizes print the DN in mm of the catalogue row found by table, DN row and range, or nothing when
// no row matches.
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
    switch (rec.accuracy_group) {
        case 0: return " группа точности: обычная;";
        case 1: return " группа точности: повышенная;";
        // Groups other than 0 and 1 print no group text.
        default: return {};
    }
}

// Compares only these four fields and ignores the accuracy group and the rest of the record;
// ShowCandidates uses it to merge the two group entries of one device.
bool SameDeviceButGroup(const DeviceInfo& a, const DeviceInfo& b) {
    return a.dn_index == b.dn_index && a.device_type == b.device_type && a.modification == b.modification &&
           a.range_variant == b.range_variant;
}

}  // namespace

// The order of the steps matters: DeviceLimits needs modification and range_variant, and the
// medium code is chosen from the list of the family already fixed. ApplyMethodLimits runs once
// that code is set. With first false the gas dialog is never opened, so the result is always true.
bool BuildSelectionRecord(MainForm& f, Prompter& prompter, bool first, int dn, int group, int variant) {
    DeviceInfo& rec = f.Device;
    // 1.
    if (first) rec = DeviceInfo{};
    // 2., 3.
    ReadConditionRanges(f, rec);
    // Working temperature is the lower bound plus 273.15, i.e. kelvin from degrees Celsius;
    // working pressure is 1000 times the lower bound, e.g. 0.5 gives 500.
    rec.t_work = rec.t_from + 273.15f;
    rec.p_work = rec.p_from * 1000.0f;
    // Three significant digits by default; only steam in mass units raises this to 5 below.
    rec.sig_digits = 3;
    rec.dn_index = static_cast<std::uint8_t>(dn);
    rec.accuracy_group = static_cast<std::uint8_t>(group);
    rec.standard_conditions = f.RadioButton_SU.checked ? 1 : 0;
    rec.flow_unit = "м3/ч";
    const ErrorReadings window = ReadErrorReadings(f);
    const int medium = f.ComboBox_Environment.item_index;
    if (rec.device_type == kVortex) {
        // For the vortex family the variant is the execution, and there is no range variant.
        rec.modification = static_cast<std::uint8_t>(variant);
        rec.range_variant = 0;
        const PressureLimits limits = DeviceLimits(rec);
        rec.p_min_allowed = limits.min_kpa;
        rec.p_max_allowed = limits.max_kpa;
        SetErrorParams(window, rec);
        SetFlowDigits(rec);
        // The "ДДП" execution has its own medium list; every other modification uses the "ППС"
        // list.
        rec.medium_code = SelectionMediumCode(rec.modification == kVortexDdp ? kVortexDdpCodes : kVortexPpsCodes, medium);
        ApplyMethodLimits(rec);
        // Steam with mass flow ticked is computed in кг/ч with five significant digits.
        if (rec.medium_code == kMediumSteam && f.VPAR_M.checked) {
            rec.flow_unit = "кг/ч";
            rec.sig_digits = 5;
        }
    } else {
        // Any family other than vortex, including the cleared record of the first call, is built
        // as the acoustic family.
        rec.device_type = kSonar;
        // Nothing selected (-1) is treated as execution 0.
        rec.modification = static_cast<std::uint8_t>(std::max(0, f.ComboBox_DeviceModification.item_index));
        // Only the full-bore DN50 row has range variants; a variant outside 0..2, or any other
        // row, gives range 0.
        const bool dn50_ranges = rec.modification == kSonarFullBore && dn == 0 && variant >= 0 &&
                                 variant < static_cast<int>(kFullBoreDn50Ranges.size());
        rec.range_variant = dn50_ranges ? kFullBoreDn50Ranges[static_cast<std::size_t>(variant)] : 0;
        const PressureLimits limits = DeviceLimits(rec);
        rec.p_min_allowed = limits.min_kpa;
        rec.p_max_allowed = limits.max_kpa;
        SetErrorParams(window, rec);
        SetFlowDigits(rec);
        rec.medium_code = SelectionMediumCode(kSonarCodes, medium);
        ApplyMethodLimits(rec);
    }
    // The required error less the additional errors of this candidate: taken once its size, group
    // and execution are in the record, which the additional errors depend on.
    rec.setting = EditValue(f.Edit_Setting);
    // With additional errors ticked, the typed error is replaced by what CombineErrors gives for
    // this record; setting_copy keeps the same value.
    if (f.CheckBox_DopError.checked) rec.setting = CombineErrors(window, 0, 2.0f, 1.0f, rec.setting, rec);
    rec.setting_copy = rec.setting;
    // Short-circuit: only the first call asks for gas data.
    return !first || AskGasData(f, prompter, rec);
}

BoundFlows CandidateBoundFlows(const DeviceInfo& rec) {
    // Row kQDeltaSu holds Qδ and row kQNaibSu holds Qнаиб; point p of a row is cell 2 + p.
    constexpr std::size_t kQDeltaSu = 8, kQNaibSu = 0;
    const auto at = [&rec](std::size_t row, std::size_t point) { return rec.sweep[row][2 + point].value; };
    // On equality the first point's value is taken.
    const auto larger = [](float first, float second) { return CompareFloat(second, first) == 1 ? second : first; };
    const auto smaller = [](float first, float second) { return CompareFloat(second, first) == 3 ? second : first; };
    // Points 0 and 3 are at the lower pressure, 1 and 4 at the upper one.
    BoundFlows b;
    b.pmin_from = larger(at(kQDeltaSu, 0), at(kQDeltaSu, 3));
    b.pmin_to = smaller(at(kQNaibSu, 0), at(kQNaibSu, 3));
    b.pmax_from = larger(at(kQDeltaSu, 1), at(kQDeltaSu, 4));
    b.pmax_to = smaller(at(kQNaibSu, 1), at(kQNaibSu, 4));
    std::array<float*, 4> flows{&b.pmin_from, &b.pmin_to, &b.pmax_from, &b.pmax_to};
    for (const float* q : flows) {
        // -1 marks a flow the sweep could not define. It is tested before rounding so that
        // rounding cannot move it off -1.
        if (CompareFloat(*q, -1.0f) == 0) {
            b.status = kReadFailed;
            return b;
        }
    }
    // The same rounding to the record's digits that CoversRequiredFlows applies to the required
    // flows, so both sides compare at equal precision.
    for (float* q : flows) *q = static_cast<float>(RoundToSignificant(*q, rec.sig_digits));
    b.status = kReadOk;
    return b;
}

void TryCandidate(MainForm& f, Prompter& prompter, int dn, int variant, int group) {
    // The result is ignored because with first false it is always true.
    BuildSelectionRecord(f, prompter, false, dn, group, variant);
    if (f.Device.medium_code == kMediumNotAllowed) return;
    SweepRanges(f, prompter);
    const BoundFlows b = CandidateBoundFlows(f.Device);
    // A bound flow that is not defined (the required error is not met, or the model had no answer,
    // at a corner of the range) cannot cover a required flow.
    if (b.status != kReadOk) return;
    // push_back stores a copy, so the next candidate overwriting f.Device leaves the kept one
    // unchanged.
    if (CoversRequiredFlows(f, b.pmin_from, b.pmin_to, b.pmax_from, b.pmax_to)) f.Candidates.push_back(f.Device);
}

void RunDeviceSelection(MainForm& f, Prompter& prompter) {
    // 1.
    f.Candidates.clear();
    // Without its gas data no candidate can be computed: every point of every sweep would fail with
    // its own message. The run ends as the other calculations end on a cancelled dialog.
    if (!BuildSelectionRecord(f, prompter, true, 0, 0, 0)) return;
    // 2. ВЕЛТОР-Сонар in the execution of the modification list.
    const int execution = std::max(0, f.ComboBox_DeviceModification.item_index);
    // An execution past the four in kSonarRows tries no acoustic sizes.
    if (execution < static_cast<int>(kSonarRows.size())) {
        for (int row = 0; row < kSonarRows[static_cast<std::size_t>(execution)]; ++row) {
            // The beam count of a full-bore size is chosen on the form before its record is built;
            // "Врезная" always uses item 0.
            if (execution == kSonarFullBore) f.ComboBox_PEP.Select(FullBoreBeamItem(row));
            if (execution == kSonarInsert) f.ComboBox_PEP.Select(0);
            // Full-bore row 0 tries 3 ranges in each of 2 groups and rows 1..6 one each, so that
            // execution tries 6 + 6 × 2 = 18 candidates.
            const int variants = execution == kSonarFullBore && row == 0 ? 3 : 1;
            for (int group = 0; group <= 1; ++group) {
                for (int variant = 0; variant < variants; ++variant) {
                    // Set before each build because BuildSelectionRecord picks the family from
                    // device_type, and the previous candidate may have left the other family
                    // there.
                    f.Device.device_type = kSonar;
                    TryCandidate(f, prompter, row, variant, group);
                }
            }
        }
    }
    // 3. ВЕЛТОР-ВХ7, both error classes and both executions.
    if (f.ComboBox_DeviceModification.item_index == 0) {
        // Runs only with the modification list at its first item: 6 rows × 2 groups × 2 executions
        // = 24 candidates.
        for (int row = 0; row < kVortexRows; ++row) {
            for (int group = 0; group <= 1; ++group) {
                // The class buttons are set before the records of this group are built.
                SelectVortexClass(f, group == 1);
                for (int modification : {kVortexPps, kVortexDdp}) {
                    f.Device.device_type = kVortex;
                    TryCandidate(f, prompter, row, modification, group);
                }
            }
        }
    }
    // 4.
    ShowCandidates(f, prompter);
}

void ShowCandidates(MainForm& f, Prompter& prompter) {
    constexpr const char* kConfirm = "Подтверждение";
    if (!f.Candidates.empty()) {
        // 1. A device that fits in both accuracy groups is listed once, without its group.
        auto& list = f.Candidates;
        // Each entry is merged with at most its first later twin. The break after erase keeps j
        // from passing a shifted element.
        for (std::size_t i = 0; i < list.size(); ++i) {
            for (std::size_t j = i + 1; j < list.size(); ++j) {
                if (!SameDeviceButGroup(list[i], list[j])) continue;
                list[i].accuracy_group = kBothAccuracyGroups;
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(j));
                break;
            }
        }
        // 2.
        f.ResultChoice.Clear();
        // A header line, then one line per candidate.
        f.ResultChoice.Add("Результаты расчета:");
        for (const DeviceInfo& c : list) f.ResultChoice.Add(CandidateText(c));
        // 3. The Word report of the selection (BuildSelectionReport) when "Сформировать отчет" is ticked.
        return;
    }
    // A failure with the tolerance already applied ends with a message and an empty list, without
    // offering another run.
    if (f.CB_Tolerance.checked) {
        prompter.Message(kConfirm, "Не удалось подобрать прибор, обратитесь в отдел маркетинга за консультацией.",
                         Icon::kInformation);
        f.ResultChoice.Clear();
        return;
    }
    // Any answer but Yes ends the run without a list.
    if (prompter.Ask(kConfirm, "Не удалось подобрать прибор, попробовать найти ближайший подходящий по расходу?",
                     Buttons::kYesNo) != Answer::kYes)
        return;
    // The tolerance is ticked before the rerun, so a second failure reaches the message branch
    // above instead of asking again; the recursion is one level deep.
    f.CB_Tolerance.checked = true;
    CB_ToleranceClick(f, prompter);
    RunDeviceSelection(f, prompter);
}

std::string CandidateText(const DeviceInfo& rec) {
    switch (rec.device_type) {
        case kSonar: {
            static constexpr std::array<const char*, 4> kExecutions{" Полнопроходной;", " Врезной;", " Погружная;",
                                                                    " Моно-погружная;"};
            // An execution past the four names gives an empty line.
            if (rec.modification >= kExecutions.size()) return {};
            return std::string("ВЕЛТОР-Сонар") + kExecutions[rec.modification] + SonarSize(rec) + GroupText(rec);
        }
        case kVortex: {
            const auto row = FindVortexRow(rec.dn_index);
            // A DN with no catalogue row, or an execution past "ДДП", gives an empty line.
            if (!row || rec.modification > kVortexDdp) return {};
            return std::string("ВЕЛТОР-ВХ7") + (rec.modification == kVortexPps ? " Полнопроходной-ППС;" : " Полнопроходной-ДДП;") +
                   " DN" + std::to_string(row->dn_mm) + ";" + GroupText(rec);
        }
        default: return {};
    }
}

}  // namespace veltor
