// What a device, its medium and the calculation type allow of a request: the choices that are
// offered, forced or derived from others.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "calc/request.h"

namespace veltor {

// The window lays its controls out by these questions, and Evaluate holds every request to the same
// answers before its checks, so that a request written by hand, a batch row or a script gets the
// answer the window gives for the same inputs.

// The conditions the flows of a calculation can be stated at. ВЕЛТОР-Т20 has no error at standard
// conditions; device selection, the inputs of Флоукалк-СП and the mass flow of steam are at standard
// conditions only.
struct OfferedConditions {
    bool standard = true;
    bool working = true;
};
OfferedConditions ConditionsOffered(CalculationType type, int device_type, bool mass_flow);

// Mass flow is a choice for steam through a ВЕЛТОР-ВХ7 or ВЕЛТОР-Т20 "ДДП" only.
bool MassFlowOffered(CalculationType type, int device_type, int modification, std::uint8_t medium);

// The additional errors over the ambient temperature belong to a measurement at standard conditions
// (never ВЕЛТОР-Т20's); the inputs of Флоукалк-СП always carry them.
bool AdditionalErrorsOffered(CalculationType type, int device_type, bool standard_conditions);
bool AdditionalErrorsRequired(CalculationType type);

// The beams of a ВЕЛТОР-Сонар or ВЕЛТОР-Сонар-М follow from the execution and the size; 0 for a
// device without a beam count.
int BeamsOf(int device_type, int modification, int dn_mm);
// Whether the beam count is shown for the execution at all.
bool BeamsShown(int device_type, int modification);

// The accuracy group is chosen for ВЕЛТОР-Сонар "Полнопроходная" only; every other device is of the
// ordinary group (ВЕЛТОР-Сонар-М shows it fixed).
bool AccuracyGroupChosen(int device_type, int modification);
bool AccuracyGroupShown(int device_type, int modification);

// The finer error class is one of ВЕЛТОР-ВХ7's.
bool FineClassOffered(int device_type);

// The measuring ranges a DN50 offers (empty for any other size and family), in the window's order;
// the last is the one in force when none is chosen.
std::span<const std::uint32_t> RangeVariantsOffered(int device_type, int modification, int dn_mm, bool own_dn);

// The families a calculation type computes, in the window's list: Флоукалк-СП takes ВЕЛТОР-Сонар
// and ВЕЛТОР-ВХ7 only.
const std::vector<std::string>& DeviceTypesOf(CalculationType type);

// The display switches: the flow speed of a range at working conditions, the flow ranges of a point.
bool SpeedOffered(CalculationType type, bool standard_conditions);
bool FlowRangesOffered(CalculationType type);

// The item of the list of required errors Флоукалк-СП takes that is `error_pct`; nothing when the
// list has no such error.
std::optional<std::size_t> ExternalInputsErrorItem(float error_pct);

// A value of a request changed to what the device allows, or one refused because nothing the
// device allows can stand for it; the field it concerns and the sentence that says so.
struct RuleNote {
    InputField field;
    std::string text;
    friend bool operator==(const RuleNote&, const RuleNote&) = default;
};
struct RuleOutcome {
    std::vector<RuleNote> changes;
    std::optional<RuleNote> refusal;
};

// Holds the request to the rules above: a value the window would change when it opens the request
// is changed the same way, with a note; a value the window cannot hold at all refuses the request.
// Values that are derived (the beams of a size, the range of a DN50 left unchosen) are filled in
// without a note when the request leaves them out. Applying the rules twice changes nothing more.
RuleOutcome ApplyRequestRules(CalculationRequest& request);

}  // namespace veltor
