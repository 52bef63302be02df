/*
 * Decides which inputs a calculation type and device offer, and brings a request into line with
 * them. ApplyRequestRules runs Rules over the request in place: an input that is not offered is
 * reset, usually with a "было X, стало Y" note for its field. An input that cannot be corrected
 * gives a refusal, and only the first refusal is kept. The steps run in a fixed order because
 * later rules read inputs that earlier ones settle: conditions depend on mass flow, and the
 * additional errors depend on the conditions.
 */
#include "calc/request_rules.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "calc/gas_components.h"
#include "calc/lists.h"
#include "calc/validate.h"
#include "core/device_info.h"
#include "core/number_text.h"
#include "medium/medium_types.h"

namespace veltor {

// Returns {standard, working}. Device selection, Флоукалк-СП and mass flow allow only standard
// conditions, and that test comes first, so kT20 with mass flow also gets {true, false}. Otherwise
// kT20 allows only working conditions, and every other family allows both.
OfferedConditions ConditionsOffered(CalculationType type, int device_type, bool mass_flow) {
    if (type == SelectDevice || type == ExternalInputsCalc || mass_flow) return {true, false};
    if (device_type == kT20) return {false, true};
    return {true, true};
}

// Mass flow needs a type other than selection, a kVortex or kT20 body in execution kVortexDdp, and
// steam as the medium.
bool MassFlowOffered(CalculationType type, int device_type, int modification, std::uint8_t medium) {
    return type != SelectDevice && (device_type == kVortex || device_type == kT20) && modification == kVortexDdp &&
           medium == kMediumSteam;
}

// The type is ignored: every family but kT20 offers the additional errors at standard conditions
// only.
bool AdditionalErrorsOffered(CalculationType, int device_type, bool standard_conditions) {
    return standard_conditions && device_type != kT20;
}

bool AdditionalErrorsRequired(CalculationType type) { return type == ExternalInputsCalc; }

bool BeamsShown(int device_type, int modification) {
    return (device_type == kSonar && (modification == kSonarFullBore || modification == kSonarInsert)) ||
           device_type == kSonarM;
}

// Returns 0 where no count is shown. Otherwise kSonar takes its count from SonarBeams by execution
// and size, and kSonarM always has 1.
int BeamsOf(int device_type, int modification, int dn_mm) {
    if (!BeamsShown(device_type, modification)) return 0;
    return device_type == kSonar ? SonarBeams(modification, dn_mm) : 1;
}

bool AccuracyGroupChosen(int device_type, int modification) {
    return device_type == kSonar && modification == kSonarFullBore;
}

// kSonarM shows the group, but only kSonar full bore lets it be chosen, so Device() resets a
// higher group on kSonarM to ordinary.
bool AccuracyGroupShown(int device_type, int modification) {
    return AccuracyGroupChosen(device_type, modification) || device_type == kSonarM;
}

bool FineClassOffered(int device_type) { return device_type == kVortex; }

// Variants exist only for the listed executions at list index 0 of the standard sizes; an own
// diameter always gets an empty span.
std::span<const std::uint32_t> RangeVariantsOffered(int device_type, int modification, int dn_mm, bool own_dn) {
    const bool with_variants = (device_type == kSonar && modification == kSonarFullBore) || device_type == kSonarM ||
                               (device_type == kVortexSonar && modification == kVortexSonarFullBore);
    // The variants belong to the first size of the list, DN50.
    if (!with_variants || own_dn || DnIndexOf(device_type, modification, dn_mm, false) != 0) return {};
    return Dn50Ranges(device_type);
}

// Speed is offered only at working conditions, for range check and metrological calculations.
bool SpeedOffered(CalculationType type, bool standard_conditions) {
    return !standard_conditions && (type == RangeCheckCalc || type == MetrologicalCalc);
}

bool FlowRangesOffered(CalculationType type) { return IsPointType(type); }

const std::vector<std::string>& DeviceTypesOf(CalculationType type) {
    return type == ExternalInputsCalc ? kShortDeviceTypes : kFullDeviceTypes;
}

// Parses each listed item after NormalizeDecimal and returns the first index within 1e-6 of
// error_pct. Items that do not parse are skipped, and no match gives nullopt.
std::optional<std::size_t> ExternalInputsErrorItem(float error_pct) {
    const auto& items = IsoErrorItems();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (const auto v = ParseFloatNumber(NormalizeDecimal(items[i])); v && std::fabs(*v - error_pct) < 1e-6f) return i;
    return std::nullopt;
}

namespace {

using F = InputField;

// Formats the value as its shortest float text, as the notes and refusals print it.
std::string Number(double v) { return ShortestText(static_cast<float>(v)); }

class Rules {
public:
    explicit Rules(CalculationRequest& r) : r_(r) {}

    RuleOutcome Apply() {
        // A family outside the type's list returns at once, with the refusal and no other
        // correction.
        if (!FamilyOffered()) return std::move(out_);
        if (r_.type != SelectDevice) Device();
        Conditions();
        Switches();
        Selection();
        // Gas data are judged only when nothing has been refused yet, so at most one refusal comes
        // out.
        if (!out_.refusal) GasData();
        return std::move(out_);
    }

private:
    // "<why>: было X, стало Y."
    void Note(F field, std::string_view why, const std::string& was, const std::string& now) {
        // Notes accumulate, so one request can collect several changes.
        out_.changes.push_back({field, std::string(why) + ": было " + was + ", стало " + now + "."});
    }
    void Refuse(F field, std::string text) {
        // Later refusals are dropped, so the message names the first reason found.
        if (!out_.refusal) out_.refusal = RuleNote{field, std::move(text)};
    }

    // The inputs of Флоукалк-СП exist for the families of its short list only.
    bool FamilyOffered() {
        // Selection sweeps families, and no family or an index outside the full list is not judged
        // here, so these pass.
        if (r_.type == SelectDevice || r_.device_type < 0 ||
            r_.device_type >= static_cast<int>(kFullDeviceTypes.size()))
            return true;
        const auto& offered = DeviceTypesOf(r_.type);
        const std::string& family = kFullDeviceTypes[static_cast<std::size_t>(r_.device_type)];
        if (std::find(offered.begin(), offered.end(), family) != offered.end()) return true;
        Refuse(F::kDevice, "Прибор " + family + " не рассчитывается этим видом расчета.");
        return false;
    }

    void Device() {
        const int device = r_.device_type, mod = r_.modification;
        // Example: beams 2 where the size gives 4 is noted as 2 → 4; beams 0 where the size gives
        // 4 becomes 4 silently; a count on an execution without beams is noted as «не задано».
        const int beams = BeamsOf(device, mod, r_.dn_mm);
        // A request without a beam count takes the size's; one with another count is the window's
        // list, which follows the size and cannot be chosen.
        if (r_.beams != beams) {
            if (r_.beams != 0 && beams != 0)
                Note(F::kBeams, "Число лучей задается условным диаметром прибора", Number(r_.beams), Number(beams));
            else if (r_.beams != 0)
                Note(F::kBeams, "Число лучей у этого исполнения не выбирается", Number(r_.beams), "«не задано»");
            r_.beams = beams;
        }
        if (r_.accuracy_group != AccuracyGroup::kOrdinary && !AccuracyGroupChosen(device, mod)) {
            const auto& groups = AccuracyGroupItems();
            // The note uses list items 1 and 0 as the higher and the ordinary group names.
            Note(F::kAccuracyGroup, "Группа точности этого исполнения не выбирается", "«" + groups[1] + "»",
                 "«" + groups[0] + "»");
            r_.accuracy_group = AccuracyGroup::kOrdinary;
        }
        if (r_.vx7_fine_class && !FineClassOffered(device)) {
            Note(F::kFineClass, "Класс погрешности выбирается только для ВЕЛТОР-ВХ7", "«уточненный»", "«основной»");
            r_.vx7_fine_class = false;
        }
        // Three cases: a variant given where none exist is cleared with a note; no variant where
        // some exist takes the last listed one silently; an unlisted variant is refused, listing
        // the offered ones joined by ", ".
        const auto variants = RangeVariantsOffered(device, mod, r_.dn_mm, r_.own_dn);
        if (variants.empty() && r_.range_variant != 0) {
            Note(F::kRangeVariant, "Диапазон измерений выбирается только для DN 50", Number(r_.range_variant) + " м3/ч",
                 "«не задан»");
            r_.range_variant = 0;
        } else if (!variants.empty() && r_.range_variant == 0) {
            r_.range_variant = variants.back();
        } else if (!variants.empty() && std::find(variants.begin(), variants.end(), r_.range_variant) == variants.end()) {
            std::string listed;
            for (std::uint32_t v : variants) listed += (listed.empty() ? "" : ", ") + std::to_string(v);
            Refuse(F::kRangeVariant, "Диапазон измерений " + std::to_string(r_.range_variant) +
                                         " м3/ч у прибора DN 50 не предусмотрен; возможны " + listed + " м3/ч.");
        }
        // The own diameter is typed only beside "Другой".
        if (!r_.own_dn && r_.own_dn_mm != 0.0f) {
            r_.own_dn_mm = 0.0f;
            // The entry is reset with the value, so an empty or malformed own-diameter entry no
            // longer counts once "Другой" is not chosen.
            r_.SetEntry(F::kOwnDn, Entry::kGiven);
        }
    }

    void Conditions() {
        // Mass flow is settled first because ConditionsOffered reads it.
        if (r_.mass_flow && !MassFlowOffered(r_.type, r_.device_type, r_.modification, r_.medium)) {
            Note(F::kMassFlow, "Массовый расход задается только для водяного пара (ДДП)", "«массовый»", "«объемный»");
            r_.mass_flow = false;
        }
        const OfferedConditions offered = ConditionsOffered(r_.type, r_.device_type, r_.mass_flow);
        if (r_.standard_conditions && !offered.standard) {
            Note(F::kConditions, "ВЕЛТОР-Т20 рассчитывается при рабочих условиях", "«стандартные»", "«рабочие»");
            r_.standard_conditions = false;
        } else if (!r_.standard_conditions && !offered.working) {
            // The reason shown depends on the cause: mass flow or the type itself.
            Note(F::kConditions,
                 r_.mass_flow ? "Массовый расход задается при стандартных условиях"
                              : "Этот вид расчета выполняется при стандартных условиях",
                 "«рабочие»", "«стандартные»");
            r_.standard_conditions = true;
        }
        // Read only after the conditions above are corrected, since the offer depends on them.
        const bool offered_errors = AdditionalErrorsOffered(r_.type, r_.device_type, r_.standard_conditions);
        if (r_.additional_errors && !offered_errors) {
            Note(F::kAdditionalErrors,
                 r_.device_type == kT20 ? "У ВЕЛТОР-Т20 дополнительные погрешности не учитываются"
                                        : "Дополнительные погрешности учитываются только при стандартных условиях",
                 "«да»", "«нет»");
            r_.additional_errors = false;
        } else if (!r_.additional_errors && offered_errors && AdditionalErrorsRequired(r_.type)) {
            // Флоукалк-СП takes the additional errors always; their ambient range is then still to
            // be given.
            Note(F::kAdditionalErrors, "Для Флоукалка-СП дополнительные погрешности учитываются всегда", "«нет»", "«да»");
            r_.additional_errors = true;
            r_.SetEntry(F::kAmbientFrom, Entry::kEmpty);
            r_.SetEntry(F::kAmbientTo, Entry::kEmpty);
        }
        // Checked only for a typed setting. An unlisted error is refused with the whole list
        // joined by "; ".
        if (r_.type == ExternalInputsCalc && r_.Given(F::kSetting)) {
            if (!ExternalInputsErrorItem(r_.setting)) {
                std::string list;
                for (const std::string& item : IsoErrorItems()) list += (list.empty() ? "" : "; ") + NormalizeDecimal(item);
                Refuse(F::kSetting, "Погрешность " + Number(r_.setting) + " % не входит в перечень Флоукалк-СП: " +
                                        list + " %.");
            }
        }
    }

    // Display switches the calculation type does not show are off; they change no number.
    void Switches() {
        // These resets add no note.
        if (r_.show_speed && !SpeedOffered(r_.type, r_.standard_conditions)) r_.show_speed = false;
        if (r_.show_flow_ranges && !FlowRangesOffered(r_.type)) r_.show_flow_ranges = false;
    }

    // A selection first runs without a tolerance; the tolerance is for the nearest-fit run the user
    // agrees to, and is the one offered there.
    void Selection() { r_.tolerance = false; }

    // Gas data belong to the method of the medium: density data to the density methods, a
    // composition to the composition methods, with a kind of percentage the method takes.
    void GasData() {
        // Composition is checked first, then density, then the basis, and each of the first two
        // stops at its refusal. The reason text depends on whether the method takes the other kind
        // of gas data or neither.
        const std::uint8_t method = GasDataMethod(r_);
        if (r_.gas_composition && !NeedsCompositionData(method)) {
            Refuse(F::kGasComposition, std::string("Состав газа (gas_composition) не применяется: ") +
                                           (NeedsDensityData(method) ? "газ этого метода расчета задается плотностью, N2 и CO2."
                                                                     : "у выбранной среды нет метода расчета по составу."));
            return;
        }
        if (r_.gas_density && !NeedsDensityData(method)) {
            Refuse(F::kGasDensity, std::string("Плотность газа, N2 и CO2 (gas_density) не применяются: ") +
                                       (NeedsCompositionData(method) ? "газ этого метода расчета задается составом."
                                                                     : "у выбранной среды нет метода расчета по плотности."));
            return;
        }
        // Reached only when any composition applies to the method, so only the basis can still
        // refuse it.
        if (r_.gas_composition && !CompositionBasisOffered(method, r_.gas_composition->basis))
            Refuse(F::kGasComposition, "Массовый процентный состав не применяется в этом методе расчета; "
                                       "задайте объемный или молярный.");
    }

    CalculationRequest& r_;
    RuleOutcome out_;
};

}  // namespace

// A fresh Rules per call corrects the request in place and returns its notes and at most one
// refusal.
RuleOutcome ApplyRequestRules(CalculationRequest& request) { return Rules(request).Apply(); }

}  // namespace veltor
