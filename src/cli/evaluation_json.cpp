/*
 * Turns an Evaluation into the public result JSON document. It writes the request, rule changes,
 * any refusal, the raised messages and the answered questions. A selection then adds its candidate
 * devices and their comparison; another type adds the figures of a completed calculation. Every
 * float figure passes through Figure, so the JSON holds the shortest decimal of the
 * single-precision value. Enum values map to fixed lower-case names. Lines, Flows, Curve and Grid
 * flatten texts, flow blocks, chart series and tables into arrays and objects for Figures,
 * BudgetJson and ComparisonJson.
 */
#include "cli/evaluation_json.h"

#include <array>
#include <string_view>

#include "calc/error_budget.h"
#include "calc/lists.h"
#include "calc/result_texts.h"
#include "calc/saved_calculation.h"
#include "core/number_text.h"
#include "core/text.h"
#include "selection/device_selection.h"

namespace veltor::cli {
namespace {

// The figures are single precision: written as the shortest decimal of the float they are, so that
// 25.1 is 25.1 and not the double nearest to that float.
double Figure(double v) { return ShortestDecimal(static_cast<float>(v)); }

// These names are schema values of "outcome"; changing one changes a field's meaning, which
// kResultSchemaVersion says must raise the version.
const char* OutcomeName(Outcome o) {
    switch (o) {
        case Outcome::kRefused: return "refused";
        case Outcome::kCancelled: return "cancelled";
        case Outcome::kCompleted: return "completed";
        case Outcome::kNoDevice: return "no_device";
    }
    // Reached only for a value outside the enumerators; an empty name then goes into the document.
    return "";
}

// The JSON names differ from the enumerators in places (kRules is "not_allowed"), so this switch
// is the mapping.
const char* KindName(Evaluation::Refusal::Kind k) {
    using Kind = Evaluation::Refusal::Kind;
    switch (k) {
        case Kind::kRules: return "not_allowed";
        case Kind::kInputs: return "inputs";
        case Kind::kCalculation: return "calculation";
        case Kind::kNoDevice: return "no_device";
        case Kind::kCancelled: return "cancelled";
    }
    return "";
}


// The lines a text shows, its own line breaks ("\r", "\r\n") making lines of their own.
Json Lines(const RichText& text) {
    Json out = Json::array();
    const std::string shown = VisibleText(text);
    // Runs while from <= size, so a trailing newline yields a final empty line and an empty text
    // one empty line: "a\nb\n" gives ["a", "b", ""].
    for (std::size_t from = 0; from <= shown.size();) {
        const std::size_t end = shown.find('\n', from);
        out.push_back(shown.substr(from, end == std::string::npos ? std::string::npos : end - from));
        if (end == std::string::npos) break;
        from = end + 1;
    }
    return out;
}

// The four characteristic flows of a block; a flow that is not defined is left out.
Json Flows(const ModelFlows& block) {
    // Names follow entries[0..3] of the block in order; a negative value marks a flow that is not
    // defined.
    static constexpr std::array<const char*, 4> kNames{"q_por", "q_naim", "q_per", "q_naib"};
    Json out = Json::object();
    // wet_steam is written once per block, true when any defined flow carries the flag, and left
    // out otherwise.
    bool wet = false;
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        const FlowEntry& e = block.entries[i];
        if (e.value < 0.0f) continue;
        out[kNames[i]] = Figure(e.value);
        wet = wet || e.wet_steam;
    }
    if (wet) out["wet_steam"] = true;
    return out;
}

// Points of the drawn chart: x is the place on the flow axis, which is the flow itself up to the
// axis's break (the axis says where it is compressed and what flow its end stands for).
Json Curve(const std::vector<ChartPoint>& points) {
    Json out = Json::array();
    for (const ChartPoint& p : points) {
        Json point = {{"x", Figure(p.x)}, {"error_pct", Figure(p.y)}};
        // A label is written only for points that have one.
        if (!p.label.empty()) point["label"] = p.label;
        out.push_back(std::move(point));
    }
    return out;
}

Json Grid(const veltor::Grid& g) {
    Json rows = Json::array();
    // Written row by row, each row's cells left to right, although Cell takes the column first.
    for (int row = 0; row < g.row_count; ++row) {
        Json cells = Json::array();
        for (int col = 0; col < g.col_count; ++col) cells.push_back(g.Cell(col, row).text);
        rows.push_back(std::move(cells));
    }
    return rows;
}

Json Figures(const CalculationRequest& req, const CalculationResult& r) {
    Json out = Json::object();
    out["flow_unit"] = r.flow_unit;
    if (r.stated_error_pct) out["error_pct"] = Figure(*r.stated_error_pct);
    if (r.basic_error_pct) out["basic_error_pct"] = Figure(*r.basic_error_pct);
    // from_included is false only when the range starts above q_per; the upper bound is always
    // written as included.
    if (r.flow_range) {
        const FlowRange& f = *r.flow_range;
        out["flow_range"] = {{"from", Figure(f.from)},
                             {"from_included", f.from_kind != FlowRange::From::kAboveQPer},
                             {"to", Figure(f.to)},
                             {"to_included", true}};
    }
    const DeviceInfo& d = r.Device;
    // ranges[0] becomes "flows"; for point types ranges[1..3] are the blocks at p_min, p_work and
    // p_max, in that order.
    out["flows"] = Flows(d.ranges[0]);
    if (IsPointType(req.type)) {
        // The characteristic at the lowest, the working and the highest pressure the device admits.
        const std::array<std::pair<const char*, float>, 3> at{
            {{"p_min", d.p_min_allowed}, {"p_work", d.p_work}, {"p_max", d.p_max_allowed}}};
        Json pressures = Json::array();
        for (std::size_t b = 0; b < at.size(); ++b) {
            Json block = Flows(d.ranges[b + 1]);
            block["at"] = at[b].first;
            block["pressure_abs_kpa"] = Figure(at[b].second);
            pressures.push_back(std::move(block));
        }
        out["flows_at_pressures"] = std::move(pressures);
        Json axis = {{"x_max", Figure(r.chart.x_max)}};
        // The axis break is written only when x_break is positive.
        if (r.chart.x_break > 0.0)
            axis["break"] = {{"x", Figure(r.chart.x_break)}, {"x_end", Figure(r.chart.x_end)}, {"q_end", Figure(r.chart.q_end)}};
        out["chart"] = {{"axis", std::move(axis)},
                        {"curve", Curve(r.chart.SeriesError)},
                        {"threshold", Curve(r.chart.Series1)},
                        {"point", Curve(r.chart.SeriesUser)}};
        if (r.legend.visible) out["legend"] = Lines(r.legend);
    }
    out["results"] = Lines(r.results);
    if (r.working_compressibility) out["k_work"] = Figure(r.model_flows.k_work);
    if (IsRangeType(req.type)) {
        Json tables = Json::object();
        // An unset flag falls back to the type: errors for every range type but RangeCheckCalc,
        // ranges and threshold only for RangeCheckCalc.
        if (r.error_table_shown.value_or(req.type != RangeCheckCalc)) tables["errors"] = Grid(r.error_table);
        if (r.range_table_shown.value_or(req.type == RangeCheckCalc)) tables["ranges"] = Grid(r.range_table);
        if (r.threshold_table_shown.value_or(req.type == RangeCheckCalc)) tables["threshold"] = Grid(r.threshold_table);
        out["tables"] = std::move(tables);
        Json corners = Json::array();
        // One entry per pressure and temperature corner, each carrying the full budget behind its
        // error.
        for (const CalculationResult::CornerBudget& c : r.corner_budgets)
            corners.push_back({{"pressure_abs_mpa", Figure(c.p_mpa)},
                               {"temperature_c", Figure(c.t_c)},
                               {"flow_name", c.flow},
                               {"flow", Figure(c.budget.flow)},
                               {"error_pct", Figure(c.budget.total)},
                               {"budget", BudgetJson(c.budget)}});
        out["corners"] = std::move(corners);
    }
    if (r.budget) out["budget"] = BudgetJson(*r.budget);
    return out;
}

}  // namespace

// The name is empty only for a value outside the enumerators.
const char* IconName(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::kNone: return "none";
        case MessageIcon::kInformation: return "information";
        case MessageIcon::kWarning: return "warning";
        case MessageIcon::kError: return "error";
        case MessageIcon::kQuestion: return "question";
    }
    return "";
}

Json BudgetJson(const ErrorBudget& b) {
    // The flow is written only for an added budget; both directions carry the characteristic's
    // flows and errors.
    const bool added = b.direction == ErrorBudget::Direction::kAdded;
    Json out = Json::object();
    out["direction"] = added ? "added" : "taken_out";
    if (added) out["flow"] = Figure(b.flow);
    out["flow_unit"] = b.flow_unit;
    out["characteristic_from"] = Figure(b.q_low);
    out["transition_flow"] = Figure(b.q_per);
    out["max_flow"] = Figure(b.q_naib);
    out["err_base_pct"] = Figure(b.err_base);
    out["err_at_min_pct"] = Figure(b.err_at_min);
    out["on_curve"] = b.on_curve;
    out["basic_pct"] = Figure(b.basic);
    // The parts of the additional error and the ambient range appear only when b.additional is
    // set.
    if (b.additional) {
        out["additional_errors"] = {{"fixed_pct", Figure(b.parts.fixed)},
                                    {"size_pct", Figure(b.parts.size)},
                                    {"ambient_a_pct", Figure(b.parts.ambient_a)},
                                    {"ambient_b_pct", Figure(b.parts.ambient_b)},
                                    {"ambient_from_c", Figure(b.ambient_from_c)},
                                    {"ambient_to_c", Figure(b.ambient_to_c)},
                                    {"addition_pct", Figure(b.parts.addition)},
                                    {"addition_applies", b.addition_applies}};
    }
    out["total_pct"] = Figure(b.total);
    Json rows = Json::array();
    // Besides the numbers, the budget's rows as BudgetRows gives them, each a name and value pair.
    for (const BudgetRow& row : BudgetRows(b)) rows.push_back({{"name", row.name}, {"value", row.value}});
    out["rows"] = std::move(rows);
    return out;
}

Json ComparisonJson(const std::vector<CandidateFigures>& figures) {
    // Builds the block for one pressure: its characteristic flows, errors at the required flows
    // when defined, and the error curve as q and error pairs.
    const auto at = [](const CandidateFigures::AtPressure& a) {
        Json curve = Json::array();
        for (const auto& p : a.curve) curve.push_back({{"q", Figure(p.q)}, {"error_pct", Figure(p.error)}});
        Json out = {{"pressure_abs_mpa", Figure(a.p_mpa)}, {"q_naim", Figure(a.q_naim)}, {"q_per", Figure(a.q_per)},
                    {"q_naib", Figure(a.q_naib)}};
        // An error that is not defined at a required flow is left out.
        if (a.error_from >= 0.0f) out["error_at_required_from_pct"] = Figure(a.error_from);
        if (a.error_to >= 0.0f) out["error_at_required_to_pct"] = Figure(a.error_to);
        out["curve"] = std::move(curve);
        return out;
    };
    Json out = Json::array();
    for (const CandidateFigures& c : figures) {
        Json device = {{"device", c.device},
                       {"family", c.device_type >= 0 ? kFullDeviceTypes[static_cast<std::size_t>(c.device_type)] : ""},
                       {"modification", c.modification >= 0 && c.device_type >= 0
                                            ? ModificationItems(c.device_type)[static_cast<std::size_t>(c.modification)]
                                            : ""},
                       {"dn_mm", c.dn_mm}};
        // beams is written only when positive.
        if (c.beams > 0) device["beams"] = c.beams;
        device["at_lower_pressure"] = at(c.low);
        device["at_upper_pressure"] = at(c.high);
        device["margin_pct"] = Figure(c.margin_pct);
        device["temperature_at_upper_flow_c"] = Figure(c.t_upper_c);
        device["required_error_budget"] = BudgetJson(c.required);
        out.push_back(std::move(device));
    }
    return out;
}

Json EvaluationJson(const Evaluation& e, const std::vector<std::string>& written) {
    Json doc = Json::object();
    doc["schema_version"] = kResultSchemaVersion;
    doc["calculation_type"] = CalculationTypeName(e.request.type);
    doc["outcome"] = OutcomeName(e.outcome);
    doc["request"] = SavedCalculationJson(e.request);
    // Each rule change is listed with the key of the field it changed.
    Json changes = Json::array();
    for (const RuleNote& n : e.rule_changes) changes.push_back({{"field", FieldKey(n.field)}, {"text", n.text}});
    doc["changes"] = std::move(changes);
    if (e.refusal) {
        Json refusal = {{"kind", KindName(e.refusal->kind)}, {"text", e.refusal->text}};
        // The refusal names a field only when it has one.
        if (e.refusal->field) refusal["field"] = FieldKey(*e.refusal->field);
        doc["refusal"] = std::move(refusal);
    }
    Json messages = Json::array();
    for (const RaisedMessage& m : e.result.messages)
        messages.push_back({{"caption", m.caption}, {"icon", IconName(m.icon)}, {"text", m.text}});
    doc["messages"] = std::move(messages);
    Json questions = Json::array();
    for (const Evaluation::Question& q : e.questions) questions.push_back({{"text", q.text}, {"answer", q.yes ? "yes" : "no"}});
    doc["questions"] = std::move(questions);
    // A selection writes its devices and comparison whenever it was calculated, whatever the
    // outcome; other types write figures only when completed.
    if (e.calculated && e.request.type == SelectDevice) {
        Json devices = Json::array();
        for (const DeviceInfo& d : e.result.candidates) devices.push_back(OneLine(CandidateText(d)));
        doc["devices"] = std::move(devices);
        doc["comparison"] = ComparisonJson(e.result.comparison);
    } else if (e.calculated && e.outcome == Outcome::kCompleted) {
        doc["result"] = Figures(e.request, e.result);
    }
    // The report paths are copied as given, an empty array when none were written.
    doc["written"] = written;
    return doc;
}

}  // namespace veltor::cli
