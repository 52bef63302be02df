#include "selection/evaluate.h"

#include <utility>
#include <vector>

#include "calc/calc_run.h"
#include "calc/calculate.h"
#include "calc/error_characteristic.h"
#include "calc/request_rules.h"
#include "calc/validate.h"
#include "core/captions.h"
#include "core/compare.h"
#include "core/number_text.h"
#include "selection/device_selection.h"

namespace veltor {

bool Interaction::Confirm(std::string_view) { return false; }
Interaction::GasData Interaction::AskGasData(CalculationRequest&) { return GasData::kNoOneToAsk; }
Interaction::Tolerance Interaction::NearestFitTolerance() { return {}; }

namespace {

// The gas data of the request's method: those it holds, or those the interaction asks for; then
// checked as their dialog checks them.
bool TakeGasData(CalculationRequest& req, MessageSink& messages, Interaction& interaction, Evaluation& e) {
    const std::uint8_t method = GasDataMethod(req);
    const bool needed = (NeedsDensityData(method) && !req.gas_density) ||
                        (NeedsCompositionData(method) && !req.gas_composition);
    if (needed) {
        switch (interaction.AskGasData(req)) {
            case Interaction::GasData::kGiven: break;
            case Interaction::GasData::kCancelled: e.outcome = Outcome::kCancelled; return false;
            case Interaction::GasData::kNoOneToAsk:
                messages.Message(kCaptionError, kNoGasDataText, MessageIcon::kError);
                return false;
        }
    }
    return ValidateGasData(req, messages, e.result.marks);
}

// The required error the Government decree sets for the measurement kind, offered when the typed
// one differs; the window shows it with two decimals.
void OfferRegulatoryError(CalculationRequest& req, Interaction& interaction, Evaluation& e) {
    const auto& q = req.bound_flows;
    const BoundFlowValues flows{static_cast<float>(q[0]), static_cast<float>(q[1]), static_cast<float>(q[2]),
                                static_cast<float>(q[3])};
    const float limit = RegulatoryLimit(req.measurement_kind, flows);
    if (NearlyEqual(req.setting, limit) || !interaction.Confirm(kRegulatoryQuestion)) return;
    req.setting_text = FormatFixed(limit, 2);
    req.setting = ParseFloatNumber(req.setting_text).value_or(limit);
    e.regulatory_error_taken = true;
}

void SelectWithNearestFit(CalcContext& ctx, MessageSink& messages, Interaction& interaction, Evaluation& e) {
    CalculationRequest& req = e.request;
    std::vector<FieldMark> marks = std::move(e.result.marks);
    for (;;) {
        e.result = SelectDevices(req, ctx, messages);
        e.result.marks.insert(e.result.marks.begin(), marks.begin(), marks.end());
        if (!e.result.candidates.empty()) {
            e.outcome = Outcome::kCompleted;
            return;
        }
        e.outcome = Outcome::kNoDevice;
        if (req.tolerance) {
            messages.Message(kCaptionConfirm, kNoDeviceEvenNearest, MessageIcon::kInformation);
            return;
        }
        if (!interaction.Confirm(kNearestFitQuestion)) return;
        const Interaction::Tolerance t = interaction.NearestFitTolerance();
        req.tolerance = true;
        req.tolerance_pct = t.pct;
        req.SetEntry(InputField::kTolerance, t.entry);
        if (!ValidateTolerance(req, messages, e.result.marks)) {
            e.outcome = Outcome::kRefused;
            return;
        }
    }
}

}  // namespace

namespace {

// Why an evaluation ended short of its result: the selection that found no device, the gas data
// the user cancelled, or the last thing said (never a question) with the first input it refused.
std::optional<Evaluation::Refusal> RefusalOf(const Evaluation& e) {
    using Kind = Evaluation::Refusal::Kind;
    switch (e.outcome) {
        case Outcome::kCompleted: return std::nullopt;
        case Outcome::kNoDevice: return Evaluation::Refusal{Kind::kNoDevice, std::nullopt, std::string(kNoDeviceFits)};
        case Outcome::kCancelled: return Evaluation::Refusal{Kind::kCancelled, std::nullopt, std::string(kGasDataCancelled)};
        case Outcome::kRefused: break;
    }
    Evaluation::Refusal r{e.calculated ? Kind::kCalculation : Kind::kInputs, std::nullopt, "Расчет не выполнен."};
    for (auto m = e.result.messages.rbegin(); m != e.result.messages.rend(); ++m)
        if (m->caption != kCaptionConfirm) {
            r.text = m->text;
            break;
        }
    for (const FieldMark& m : e.result.marks)
        if (m.refused) {
            r.field = m.field;
            break;
        }
    return r;
}

// The caller's interaction, with every question kept beside the answer it got.
class RecordingInteraction final : public Interaction {
public:
    RecordingInteraction(Interaction& inner, std::vector<Evaluation::Question>& questions)
        : inner_(inner), questions_(questions) {}
    bool Confirm(std::string_view text) override {
        const bool yes = inner_.Confirm(text);
        questions_.push_back({std::string(text), yes});
        return yes;
    }
    GasData AskGasData(CalculationRequest& request) override { return inner_.AskGasData(request); }
    Tolerance NearestFitTolerance() override { return inner_.NearestFitTolerance(); }

private:
    Interaction& inner_;
    std::vector<Evaluation::Question>& questions_;
};

}  // namespace

Evaluation Evaluate(const CalculationRequest& request, CalcContext& ctx, MessageSink& shown, Interaction& asked,
                    ResultParts parts) {
    Evaluation e;
    RecordingInteraction interaction(asked, e.questions);
    e.request = request;
    CalculationRequest& req = e.request;
    // Every message of the evaluation, in order: the checks', the calculation's, the selection runs'.
    std::vector<RaisedMessage> kept;
    KeepingSink messages(shown, kept);
    const auto done = [&]() -> Evaluation {
        e.result.messages = std::move(kept);
        e.refusal = RefusalOf(e);
        return std::move(e);
    };
    // The request held to what its device and calculation type allow, as the window holds its
    // controls: every change said, a value nothing can stand for refused.
    RuleOutcome rules = ApplyRequestRules(req);
    for (const RuleNote& n : rules.changes) messages.Message(kCaptionWarning, n.text, MessageIcon::kInformation);
    e.rule_changes = std::move(rules.changes);
    if (rules.refusal) {
        MarkField(messages, e.result.marks, {rules.refusal->field, true});
        messages.Message(kCaptionError, rules.refusal->text, MessageIcon::kError);
        Evaluation refused = done();
        refused.refusal->kind = Evaluation::Refusal::Kind::kRules;
        return refused;
    }
    if (req.type == SelectDevice) {
        if (!ValidateSelectionInputs(req, messages, e.result.marks)) return done();
        OfferRegulatoryError(req, interaction, e);
        if (!TakeGasData(req, messages, interaction, e)) return done();
        e.calculated = true;
        SelectWithNearestFit(ctx, messages, interaction, e);
        return done();
    }
    if (!ValidateCalculationInputs(req, messages, e.result.marks) || !TakeGasData(req, messages, interaction, e))
        return done();
    e.calculated = true;
    std::vector<FieldMark> marks = std::move(e.result.marks);
    e.result = Calculate(req, ctx, messages, parts);
    e.result.marks.insert(e.result.marks.begin(), marks.begin(), marks.end());
    e.outcome = e.result.completed ? Outcome::kCompleted : Outcome::kRefused;
    return done();
}

}  // namespace veltor
