/*
 * Formats the pieces of `run` and `calc` results. Text writers append lines to a string: grids, a
 * curve's chosen points, the transcript. The JSON writers emit a device record, flows, charts,
 * transcripts and uncertainty budgets into a JsonWriter in a fixed key order. Every text written
 * into a line passes through Escaped, so line breaks and control characters appear as escapes and
 * each item stays on one output line.
 */
#include "cli/output_text.h"

#include <algorithm>
#include <cstdio>
#include <type_traits>

#include "cli/evaluation_json.h"
#include "core/number_text.h"
#include "core/text.h"

namespace veltor::cli {
namespace {

// Picks at compile time how elements are written: Number for floating types, Int for every other
// type.
template <class T, std::size_t N>
void WriteArray(JsonWriter& j, std::string_view key, const std::array<T, N>& values) {
    j.Key(key);
    j.BeginArray();
    for (const T& v : values) {
        if constexpr (std::is_floating_point_v<T>)
            j.Number(v);
        else
            j.Int(v);
    }
    j.EndArray();
}

}  // namespace

// "\r" and "\n" as the texts' line breaks, every other control character as \xHH.
std::string Escaped(std::string_view text) {
    // The loop runs one past the end so the last segment is flushed. For "a\nb", "a" and "b" each
    // go through EscapeControls with the two characters "\n" between them.
    std::string out;
    std::size_t from = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
        out += EscapeControls(text.substr(from, i - from));
        if (i < text.size()) out += text[i] == '\r' ? "\\r" : "\\n";
        from = i + 1;
    }
    return out;
}

void WriteGridText(std::string& out, std::string_view name, const Grid& g) {
    out += name;
    out += ":\n";
    // Rows come outer and cells are read as Cell(column, row). Cells are joined with " | " and
    // each row is indented two spaces.
    for (int r = 0; r < g.row_count; ++r) {
        std::string row;
        for (int c = 0; c < g.col_count; ++c) {
            if (c > 0) row += " | ";
            row += Escaped(g.Cell(c, r).text);
        }
        out += "  " + row + "\n";
    }
}

// A curve has about a thousand points: the text lists the first, the labelled and the last ones
// (the JSON output has them all).
void WriteChartText(std::string& out, std::string_view name, const std::vector<ChartPoint>& points) {
    // An empty series prints nothing at all, not even its heading line.
    if (points.empty()) return;
    out += "ChartError." + std::string(name) + ": " + std::to_string(points.size()) + " points\n";
    for (std::size_t i = 0; i < points.size(); ++i) {
        const ChartPoint& p = points[i];
        // Keeps the first point, the last point and every labelled one. A 1000-point curve with
        // three labels inside gives at most five lines; x and y are printed with four decimals.
        if (i != 0 && i + 1 != points.size() && p.label.empty()) continue;
        out += "  " + FormatFixed(p.x, 4) + " ; " + FormatFixed(p.y, 4) + " ; " + Escaped(p.label) + "\n";
    }
}

void WriteFlows(JsonWriter& j, const ModelFlows& flows) {
    j.BeginObject();
    j.Key("entries");
    j.BeginArray();
    for (const FlowEntry& e : flows.entries) {
        j.BeginObject();
        j.Field("value", e.value);
        j.Field("wet_steam", e.wet_steam);
        j.EndObject();
    }
    j.EndArray();
    j.Field("k_work", flows.k_work);
    j.EndObject();
}

// Keys come out in the record's field order. Each block of `ranges` is written as a bare array of
// its entries, without the k_work that WriteFlows adds.
void WriteDevice(JsonWriter& j, const DeviceInfo& d) {
    j.BeginObject();
    WriteArray(j, "flow_digits", d.flow_digits);
    j.Field("device_type", d.device_type);
    j.Field("modification", d.modification);
    j.Field("medium_code", d.medium_code);
    j.Field("composition_basis", d.composition_basis);
    j.Field("flow_unit", d.flow_unit);
    j.Field("dn_index", d.dn_index);
    j.Field("standard_conditions", d.standard_conditions);
    j.Field("accuracy_group", d.accuracy_group);
    j.Field("sig_digits", d.sig_digits);
    j.Field("p_work", d.p_work);
    j.Field("p_min_allowed", d.p_min_allowed);
    j.Field("p_max_allowed", d.p_max_allowed);
    WriteArray(j, "reserved1", d.reserved1);
    j.Field("err_base", d.err_base);
    j.Field("err_at_min", d.err_at_min);
    j.Field("err_required", d.err_required);
    j.Field("flow_given", d.flow_given);
    j.Field("range_variant", d.range_variant);
    j.Field("rho_st", d.rho_st);
    j.Field("t_work", d.t_work);
    WriteArray(j, "composition", d.composition);
    j.Field("own_dn_mm", d.own_dn_mm);
    j.Field("reserved2", d.reserved2);
    j.Key("ranges");
    j.BeginArray();
    for (const ModelFlows& block : d.ranges) {
        j.BeginArray();
        for (const FlowEntry& e : block.entries) {
            j.BeginObject();
            j.Field("value", e.value);
            j.Field("wet_steam", e.wet_steam);
            j.EndObject();
        }
        j.EndArray();
    }
    j.EndArray();
    j.Field("setting_copy", d.setting_copy);
    j.Field("setting", d.setting);
    j.Field("p_from", d.p_from);
    j.Field("p_mid", d.p_mid);
    j.Field("p_to", d.p_to);
    j.Field("t_from", d.t_from);
    j.Field("t_mid", d.t_mid);
    j.Field("t_to", d.t_to);
    j.Key("sweep");
    j.BeginArray();
    // `sweep` becomes an array of rows, each an array of value/flag objects.
    for (const auto& row : d.sweep) {
        j.BeginArray();
        for (const SweepEntry& e : row) {
            j.BeginObject();
            j.Field("value", e.value);
            j.Field("flag", e.flag);
            j.EndObject();
        }
        j.EndArray();
    }
    j.EndArray();
    j.Field("reserved3", d.reserved3);
    j.EndObject();
}

void WriteStrings(JsonWriter& j, std::string_view key, const std::vector<std::string>& items) {
    j.Key(key);
    j.BeginArray();
    for (const auto& s : items) j.String(s);
    j.EndArray();
}

void WriteChartSeries(JsonWriter& j, std::string_view key, const std::vector<ChartPoint>& points) {
    j.Key(key);
    j.BeginArray();
    for (const ChartPoint& p : points) {
        j.BeginObject();
        j.Field("x", p.x);
        j.Field("y", p.y);
        j.Field("label", p.label);
        char colour[8];
        // Only the low 24 bits are kept, as six upper-case hex digits: 0x12FF8000 gives "#FF8000".
        // The 8-byte buffer holds those six digits and the terminator.
        std::snprintf(colour, sizeof colour, "%06X", p.colour & 0xFFFFFFu);
        j.Field("colour", std::string("#") + colour);
        j.EndObject();
    }
    j.EndArray();
}

void WriteTranscriptText(std::string& out, const std::vector<TranscriptLine>& transcript) {
    for (const TranscriptLine& e : transcript) {
        // The kinds are matched by their exact text. Any kind not listed is printed as a "dialog"
        // line with its text first.
        if (e.kind == "message") {
            out += "message: caption=" + Escaped(e.caption) + " icon=" + e.icon + " text=" + Escaped(e.text) + "\n";
        } else if (e.kind == "question") {
            out += "question: caption=" + Escaped(e.caption) + " text=" + Escaped(e.text) + " answer=" + e.answer + "\n";
        } else if (e.kind == "open") {
            out += "open: " + Escaped(e.text) + "\n";
        } else if (e.kind == "folder") {
            out += "folder: caption=" + Escaped(e.caption) + " answer=" + e.answer + "\n";
        } else if (e.kind == "openfile") {
            out += "openfile: caption=" + Escaped(e.caption) + " filter=" + Escaped(e.text) + " answer=" + e.answer + "\n";
        } else if (e.kind == "savefile") {
            out += "savefile: caption=" + Escaped(e.caption) + " filter=" + Escaped(e.text) + " answer=" + e.answer + "\n";
        } else {
            out += "dialog: " + e.text + " caption=" + Escaped(e.caption) + " answer=" + e.answer + "\n";
        }
    }
}

void WriteTranscriptJson(JsonWriter& j, const std::vector<TranscriptLine>& transcript) {
    j.BeginArray();
    for (const TranscriptLine& e : transcript) {
        j.BeginObject();
        j.Field("kind", e.kind);
        j.Field("caption", e.caption);
        j.Field("icon", e.icon);
        j.Field("text", e.text);
        j.Field("answer", e.answer);
        j.EndObject();
    }
    j.EndArray();
}

// The budget's JSON text from BudgetJson is embedded as it stands.
void WriteBudget(JsonWriter& j, const ErrorBudget& b) { j.Embed(BudgetJson(b)); }

void WriteBudgets(JsonWriter& j, const CalculationResult& result) {
    // "budget" is written only when the result has one, and "corner_budgets" only when the list is
    // not empty.
    if (result.budget) {
        j.Key("budget");
        WriteBudget(j, *result.budget);
    }
    if (result.corner_budgets.empty()) return;
    j.Key("corner_budgets");
    j.BeginArray();
    for (const CalculationResult::CornerBudget& c : result.corner_budgets) {
        j.BeginObject();
        j.Field("pressure_abs_mpa", c.p_mpa);
        j.Field("temperature_c", c.t_c);
        j.Field("flow_name", c.flow);
        j.Key("budget");
        WriteBudget(j, c.budget);
        j.EndObject();
    }
    j.EndArray();
}

void WriteComparison(JsonWriter& j, const std::vector<CandidateFigures>& figures) { j.Embed(ComparisonJson(figures)); }

}  // namespace veltor::cli
