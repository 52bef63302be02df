/*
 * Turns rows of an input table into calculation requests and computes them on several threads.
 * Each row's outcome is a list of named result values or a refusal, with the messages raised on
 * the way. A row's cells are laid over the saved JSON fields of a base calculation, matched by
 * column name, with each cell read by its column's kind. The document is then read back as a
 * request by the saved-calculation reader. RunRows hands row indices out from one atomic counter
 * to one RowComputer per thread. RunBatchStream reads the table chunk by chunk and passes each
 * chunk's rows, in table order, to the finished callback.
 */
#include "batch/batch.h"

#include <algorithm>
#include <memory>
#include <array>
#include <charconv>
#include <exception>
#include <thread>

#include "calc/saved_calculation.h"
#include "core/captions.h"
#include "core/decimals.h"
#include "core/number_text.h"
#include "core/text.h"
#include "selection/comparison.h"
#include "selection/device_selection.h"
#include "selection/evaluate.h"

namespace veltor {
namespace {

// An owning copy of the trimmed view, so the result can be stored and concatenated.
std::string Trim(std::string_view s) { return std::string(TrimBlanks(s)); }

// One input column the batch knows: its dotted path in the saved calculation's JSON and the way
// its cell text is read.
struct KnownColumn {
    std::string_view name;
    ColumnKind kind;
    // A number the user types in the window: a cell that does not read as one is taken as typed,
    // and the checks refuse it as the window refuses its edit.
    bool typed = false;
};

// Each name here is also the path SetField writes the cell to, and ColumnOf finds a name by a
// linear search of this list.
constexpr KnownColumn kColumns[] = {
    {"calculation_type", ColumnKind::kText},
    {"device.family", ColumnKind::kText},
    {"device.modification", ColumnKind::kText},
    {"device.dn", ColumnKind::kText},
    {"device.own_dn_mm", ColumnKind::kNumber, true},
    {"device.beams", ColumnKind::kWhole},
    {"device.accuracy_group", ColumnKind::kText},
    {"device.measuring_range_m3h", ColumnKind::kWhole},
    {"device.fine_error_class", ColumnKind::kFlag},
    {"medium", ColumnKind::kText},
    {"conditions", ColumnKind::kText},
    {"mass_flow", ColumnKind::kFlag},
    {"pressure_kind", ColumnKind::kText},
    {"atmospheric_pressure_mpa", ColumnKind::kNumber},
    {"pressure_mpa", ColumnKind::kNumber, true},
    {"pressure_to_mpa", ColumnKind::kNumber, true},
    {"temperature_c", ColumnKind::kNumber, true},
    {"temperature_to_c", ColumnKind::kNumber, true},
    {"setting", ColumnKind::kNumber, true},
    {"additional_errors.ambient_from_c", ColumnKind::kWhole, true},
    {"additional_errors.ambient_to_c", ColumnKind::kWhole, true},
    {"selection.flows_at_pmin_m3h[0]", ColumnKind::kNumber, true},
    {"selection.flows_at_pmin_m3h[1]", ColumnKind::kNumber, true},
    {"selection.flows_at_pmax_m3h[0]", ColumnKind::kNumber, true},
    {"selection.flows_at_pmax_m3h[1]", ColumnKind::kNumber, true},
    {"selection.tolerance_pct", ColumnKind::kNumber, true},
    {"selection.measurement_kind", ColumnKind::kWhole},
    {"report", ColumnKind::kFlag},
    {"show_flow_ranges", ColumnKind::kFlag},
    {"show_speed", ColumnKind::kFlag},
    {"show_medium_summary", ColumnKind::kFlag},
    {"gas_density.density_kg_m3", ColumnKind::kNumber},
    {"gas_density.nitrogen_pct", ColumnKind::kNumber},
    {"gas_density.carbon_dioxide_pct", ColumnKind::kNumber},
    {"gas_composition.basis", ColumnKind::kText},
};
// A column named with this prefix and exactly one more plain segment (no '.' or '[') is a gas
// component, read as a number.
constexpr std::string_view kComponentPrefix = "gas_composition.components_pct.";

// Latin words and digits are matched in any ASCII case, since tolower lowers them byte by byte.
// Cyrillic да and нет are compared on the original text, so only the lower-case and capitalised
// forms match. Any other text gives no value, which the caller refuses.
std::optional<bool> CellFlag(const std::string& text) {
    std::string t;
    for (const unsigned char c : text) t += static_cast<char>(std::tolower(c));
    if (t == "true" || t == "1" || text == "да" || text == "Да") return true;
    if (t == "false" || t == "0" || text == "нет" || text == "Нет") return false;
    return std::nullopt;
}

// Sets the field of `path` ("a.b[1].c") in `doc`, creating the objects and arrays on the way.
void SetField(Json& doc, std::string_view path, Json value) {
    Json* at = &doc;
    // Each pass takes one key up to the next '.' or '['. For "a.b[1].c" the keys are a, then b,
    // then index 1, which pads b with zeros to two elements, then c inside element 1.
    while (!path.empty()) {
        const std::size_t cut = path.find_first_of(".[");
        std::string key(path.substr(0, cut));
        path = cut == std::string_view::npos ? std::string_view() : path.substr(cut);
        if (!key.empty()) {
            // A node of another type on the way is replaced, so the path always wins over whatever
            // the base held there.
            if (!at->is_object()) *at = Json::object();
            at = &(*at)[key];
        }
        if (path.starts_with('.')) {
            path.remove_prefix(1);
        } else if (path.starts_with('[')) {
            const std::size_t close = path.find(']');
            // The digits between the brackets give the element index.
            const std::size_t index = static_cast<std::size_t>(std::stoul(std::string(path.substr(1, close - 1))));
            path.remove_prefix(close + 1);
            if (path.starts_with('.')) path.remove_prefix(1);
            if (!at->is_array()) *at = Json::array();
            while (at->size() <= index) at->push_back(0);
            at = &(*at)[index];
        }
    }
    *at = std::move(value);
}

// A row's messages as they arise, and its questions, answered "Нет": a row has no one to ask.
class RowMessages final : public MessageSink, public Interaction {
public:
    // Messages are appended to the outcome's own list, which must live as long as this object;
    // Compute keeps both in one scope.
    explicit RowMessages(std::vector<RowMessage>& kept) : kept_(kept) {}
    void Message(std::string_view caption, std::string_view text, MessageIcon) override {
        kept_.push_back({std::string(caption), OneLine(text)});
    }
    bool Confirm(std::string_view text) override {
        // The question is recorded together with the answer given, and returning false takes the
        // calculation down its "no" branch.
        kept_.push_back({std::string(kCaptionConfirm), OneLine(text) + " — " + std::string(kAnswerNo)});
        return false;
    }

private:
    std::vector<RowMessage>& kept_;
};

// A result cell is either a number with its printed text or a text alone, with no numeric value.
ResultValue Number(double v, std::string text) { return {v, std::move(text)}; }
ResultValue Text(std::string text) { return {std::nullopt, std::move(text)}; }

// The flow is rounded to the device's significant digits and printed with the decimals those
// digits need. A wet-steam mark turns the cell into a text.
ResultValue Flow(const FlowEntry& q, int sig_digits) {
    const double v = RoundToSignificant(q.value, sig_digits);
    std::string text = FormatFixed(v, DecimalsForSignificant(v, sig_digits));
    if (q.wet_steam) return Text(text + "*");   // a mark makes it a text, as in the window's tables
    return Number(v, std::move(text));
}

// The stored value is the printed text read back, so number and text agree after rounding; if the
// text does not read, the unrounded value is kept.
ResultValue Plain(double v, int decimals) {
    std::string text = FormatUpTo(v, decimals);
    return Number(ParseNumber(text).value_or(v), std::move(text));
}

// A grid cell as a value: a number when its text is one, else the text ("X", "97,6*").
ResultValue CellValue(const std::string& text) {
    if (const auto v = ParseNumber(text)) return Number(*v, text);
    return Text(text);
}

// The corner tables of the range types, one column per data cell: "<table>: <flow> <quantity>, <corner>".
void AddGrid(std::vector<std::pair<std::string, ResultValue>>& out, const char* title, const Grid& g) {
    // Exactly four data columns are named by the temperature and pressure corners; any other count
    // gets numbered columns instead.
    static constexpr std::array<const char*, 4> kCorners{"Tмин Pмин", "Tмин Pмакс", "Tмакс Pмин", "Tмакс Pмакс"};
    std::string group;
    for (int row = g.fixed_rows; row < g.row_count; ++row) {
        // A row whose first cell is empty continues the group of the row above.
        if (!g.Cell(0, row).text.empty()) group = Trim(g.Cell(0, row).text);
        // The label joins the group with the second fixed column when the grid has one.
        const std::string label = Trim(group + " " + (g.fixed_cols > 1 ? Trim(g.Cell(1, row).text) : ""));
        for (int col = g.fixed_cols; col < g.col_count; ++col) {
            const std::string& text = g.Cell(col, row).text;
            // An empty data cell gives no result column at all.
            if (text.empty()) continue;
            const int k = col - g.fixed_cols;
            const std::string corner =
                g.col_count - g.fixed_cols == 4 ? kCorners[static_cast<std::size_t>(k)] : "столбец " + std::to_string(k + 1);
            out.emplace_back(std::string(title) + ": " + label + ", " + corner, CellValue(text));
        }
    }
}

// Flattens the results text to one line. A first line starting with the results header is dropped,
// line breaks inside a line become spaces, and lines that end up empty are skipped.
std::string JoinedResults(const RichText& text) {
    std::string out;
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        std::string line = text.lines[i];
        if (i == 0 && line.starts_with(kResultsHeader)) continue;
        std::replace(line.begin(), line.end(), '\r', ' ');
        std::replace(line.begin(), line.end(), '\n', ' ');
        line = Trim(line);
        if (line.empty()) continue;
        if (!out.empty()) out += " ";
        out += line;
    }
    return out;
}

// The budget of the stated error, a column per component.
void AddBudget(std::vector<std::pair<std::string, ResultValue>>& out, const ErrorBudget& b) {
    // An added budget lists the device's basic error first and the total last, and leaves out a
    // negative basic error. Any other budget lists the required total first and the basic error
    // last.
    const bool added = b.direction == ErrorBudget::Direction::kAdded;
    if (added && b.basic >= 0.0f) out.emplace_back("Погрешность прибора при расходе, %", Plain(b.basic, 2));
    // Without additional errors the list stops here: an added budget has shown only its basic
    // error, and any other budget shows nothing.
    if (!b.additional) return;
    if (!added) out.emplace_back("Требуемая погрешность, %", Plain(b.total, 2));
    out.emplace_back("Постоянная составляющая, %", Plain(b.parts.fixed, 3));
    out.emplace_back("Составляющая δd, %", Plain(b.parts.size, 3));
    out.emplace_back("Составляющая A, %", Plain(b.parts.ambient_a, 3));
    out.emplace_back("Составляющая B, %", Plain(b.parts.ambient_b, 3));
    out.emplace_back("Добавка 0,1 %", Text(b.addition_applies ? "да" : "нет"));
    if (added) out.emplace_back("Суммарная погрешность, %", Plain(b.total, 2));
    else out.emplace_back("Основная погрешность прибора, %", Plain(b.basic, 2));
}

void Results(const CalculationRequest& req, const CalculationResult& r, std::vector<std::pair<std::string, ResultValue>>& out) {
    // A selection lists every candidate, then, when one is best, its figures at both pressure
    // limits and the budget of its required error.
    if (req.type == SelectDevice) {
        std::string devices;
        for (const DeviceInfo& d : r.candidates) devices += (devices.empty() ? "" : "; ") + Trim(CandidateText(d));
        out.emplace_back("Число приборов", Number(static_cast<double>(r.candidates.size()),
                                                  std::to_string(r.candidates.size())));
        out.emplace_back("Подходящие приборы", Text(devices));
        // The best of them (the widest margin of the required flows) in figures.
        const int best = BestCandidate(r.comparison);
        // A negative index means there is no best candidate; the count and the list are still
        // written.
        if (best < 0) return;
        const CandidateFigures& c = r.comparison[static_cast<std::size_t>(best)];
        out.emplace_back("Лучший прибор", Text(Trim(c.device)));
        out.emplace_back("Запас по расходу, %", Plain(c.margin_pct, 1));
        // The same five figures at Pмин and at Pмакс, with the suffix naming which limit.
        for (const auto& [at, figures] : {std::pair{"Pмин", &c.low}, std::pair{"Pмакс", &c.high}}) {
            const std::string suffix = std::string(" при ") + at;
            out.emplace_back("Qнаим" + suffix, Plain(figures->q_naim, 3));
            out.emplace_back("Qпер" + suffix, Plain(figures->q_per, 3));
            out.emplace_back("Qнаиб" + suffix, Plain(figures->q_naib, 3));
            out.emplace_back("Погрешность при Q от" + suffix + ", %", Plain(figures->error_from, 2));
            out.emplace_back("Погрешность при Q до" + suffix + ", %", Plain(figures->error_to, 2));
        }
        // Why it fits: the required error taken apart by this device's components.
        AddBudget(out, c.required);
        return;
    }
    // Every other type describes a single device, starting with its flow unit.
    const DeviceInfo& d = r.Device;
    out.emplace_back("Единица расхода", Text(r.flow_unit));
    static constexpr std::array<const char*, 4> kNames{"Qпор", "Qнаим", "Qпер", "Qнаиб"};
    // The four flows of the first range; the point types add ranges 1 to 3 below, one per
    // pressure.
    for (std::size_t i = 0; i < 4; ++i) out.emplace_back(kNames[i], Flow(d.ranges[0].entries[i], d.sig_digits));
    // The error the result states (with the additional errors when they are counted) and the
    // device's own beside it; an error not defined at the point is an empty cell.
    const auto optional = [](const std::optional<float>& v) { return v ? Plain(*v, 2) : Text(""); };
    if (req.type == ErrorAtFlowCalc) {
        out.emplace_back("Погрешность, %", optional(r.stated_error_pct));
        out.emplace_back("Основная погрешность, %", optional(r.basic_error_pct));
    }
    // The flows the required error holds over.
    if (req.type == FlowAtErrorCalc) {
        const auto& range = r.flow_range;
        // The flows as stated: a solved one with its decimals, the characteristic's already rounded.
        const bool solved = range && range->from_kind == FlowRange::From::kSolved;
        out.emplace_back("Q от", range ? Plain(range->from, solved ? range->from_decimals : 6) : Text(""));
        out.emplace_back("Q до", range ? Plain(range->to, 6) : Text(""));
    }
    // Every non-selection type gets this column, even when the joined text is empty.
    out.emplace_back("Результат", Text(JoinedResults(r.results)));
    if (r.budget) AddBudget(out, *r.budget);
    if (IsPointType(req.type)) {
        static constexpr std::array<const char*, 3> kAt{"Pмин", "Pраб", "Pмакс"};
        // The pressures line up with kAt by index, and pressure b reads range b + 1.
        const std::array<float, 3> pressures{d.p_min_allowed, d.p_work, d.p_max_allowed};
        for (std::size_t b = 0; b < 3; ++b) {
            out.emplace_back(std::string(kAt[b]) + ", кПа", Plain(pressures[b], 3));
            for (std::size_t i = 0; i < 4; ++i)
                out.emplace_back(std::string(kNames[i]) + " при " + kAt[b], Flow(d.ranges[b + 1].entries[i], d.sig_digits));
        }
    }
    // The tables the calculation filled (a range type fills one or two of them).
    if (IsRangeType(req.type)) {
        // All three grids are tried; a grid whose data cells are empty adds no columns.
        AddGrid(out, "Погрешность", r.error_table);
        AddGrid(out, "Диапазоны", r.range_table);
        AddGrid(out, "Порог", r.threshold_table);
    }
}

}  // namespace

// Accepts either decimal mark and an optional leading '+', and the whole text must be consumed. So
// "1,5" gives 1.5, while "1.5 m", "" and "+" give no value. from_chars also accepts inf and nan,
// which callers filter with isfinite.
std::optional<double> CellNumber(std::string text) {
    std::replace(text.begin(), text.end(), ',', '.');
    double v = 0;
    const char* end = text.data() + text.size();
    const char* begin = text.data() + (text.starts_with('+') ? 1 : 0);
    const auto [ptr, ec] = std::from_chars(begin, end, v);
    if (ec != std::errc() || ptr != end || begin == end) return std::nullopt;
    return v;
}

namespace {

// Gives nullptr for a gas component name as well as for an unknown one.
const KnownColumn* ColumnOf(std::string_view name) {
    for (const KnownColumn& c : kColumns)
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace

// A known column keeps its kind and a component column is a number. Anything else is not an input
// column, including a component name with a nested path.
std::optional<ColumnKind> InputColumnKind(std::string_view name) {
    if (const KnownColumn* c = ColumnOf(name)) return c->kind;
    if (name.starts_with(kComponentPrefix) && name.size() > kComponentPrefix.size() &&
        name.find_first_of(".[", kComponentPrefix.size()) == std::string_view::npos)
        return ColumnKind::kNumber;
    return std::nullopt;
}

// Names are trimmed for the lookup but reported as written.
std::vector<std::string> UnknownColumns(const std::vector<std::string>& header) {
    std::vector<std::string> unknown;
    for (const std::string& name : header)
        if (!InputColumnKind(Trim(name))) unknown.push_back(name);
    return unknown;
}

// Wraps plain texts as non-date cells with no cell reference and drops cells beyond the header; a
// shorter row is left short.
RowRequest MakeRowRequest(const Json& base, const std::vector<std::string>& header, const std::vector<std::string>& cells) {
    TableRow row;
    for (const std::string& c : cells) row.cells.push_back({c, false, ""});
    if (cells.size() > header.size()) row.cells.resize(header.size());
    return MakeRowRequest(base, header, row);
}

// A row the reader already found faulty is refused with all its problems joined by "; ", before
// any cell is read.
RowRequest MakeRowRequest(const Json& base, const std::vector<std::string>& header, const TableRow& row) {
    RowRequest out;
    if (!row.problems.empty()) {
        for (const std::string& p : row.problems) out.refusal += (out.refusal.empty() ? "" : "; ") + p;
        return out;
    }
    // The cells override a copy of the base fields, so a blank cell keeps the base calculation's
    // value.
    Json doc = base;
    for (std::size_t i = 0; i < row.cells.size() && i < header.size(); ++i) {
        const std::string value = Trim(row.cells[i].text);
        if (value.empty()) continue;   // the base calculation's value
        const std::string name = Trim(header[i]);
        const auto kind = InputColumnKind(name);
        if (!kind) continue;   // refused for the whole batch before any row
        const KnownColumn* column = ColumnOf(name);
        const bool typed = column && column->typed;
        // The refusal names the column and an excerpt of the cell; it is returned at once, so the
        // first bad cell decides the row.
        auto refuse = [&](const char* what) {
            out.refusal = "столбец " + name + ": \"" + Excerpt(value) + "\" " + what;
            return out;
        };
        // A date cell in a numeric column is refused with its cell reference before its text is
        // read.
        if (row.cells[i].date && (*kind == ColumnKind::kNumber || *kind == ColumnKind::kWhole)) {
            out.refusal = "столбец " + name + ": ячейка " + row.cells[i].ref + " содержит дату, а не число";
            return out;
        }
        switch (*kind) {
            case ColumnKind::kText: SetField(doc, name, value); break;
            case ColumnKind::kNumber: {
                // An untyped column refuses a text that is not a finite number. A typed column
                // passes it on as text, for the request checks to refuse it.
                const auto v = CellNumber(value);
                if (v && std::isfinite(*v)) SetField(doc, name, *v);
                else if (typed) SetField(doc, name, value);
                else return refuse("не число");
                break;
            }
            case ColumnKind::kWhole: {
                const auto v = CellNumber(value);
                // A whole number must be finite and within ±1e9 before it is cast to long long.
                // "12" sets 12, while "12,5" (as 12.5) and "x" (as text) are set only in a typed
                // column. A typed "1e12" is refused.
                const bool in_range = v && std::isfinite(*v) && std::abs(*v) <= 1e9;
                // A typed whole number keeps its fraction or its text, which the checks refuse as the
                // window does.
                if (in_range && *v == std::floor(*v)) SetField(doc, name, static_cast<long long>(*v));
                else if (typed && in_range) SetField(doc, name, *v);
                else if (typed && !v) SetField(doc, name, value);
                else return refuse("не целое число");
                break;
            }
            case ColumnKind::kFlag: {
                const auto v = CellFlag(value);
                if (!v) return refuse("не true/false");
                SetField(doc, name, *v);
                break;
            }
        }
    }
    std::string reason;
    // The whole document is turned back into a request, and the reader's reason becomes the row's
    // refusal.
    out.request = RequestFromSavedJson(doc, reason);
    if (!out.request) out.refusal = reason;
    return out;
}

// Every row is built against the same base fields, taken from a new calculation when there is no
// base, in table order.
std::vector<RowRequest> MakeRowRequests(const InputTable& table, const std::optional<CalculationRequest>& base) {
    const Json base_fields = SavedCalculationJson(base.value_or(NewCalculation()));
    std::vector<RowRequest> out;
    out.reserve(table.rows.size());
    for (const auto& cells : table.rows) out.push_back(MakeRowRequest(base_fields, table.header, cells));
    return out;
}

namespace {

// One computer a thread, kept from chunk to chunk of a batch: each keeps the medium it computed last.
using Computers = std::vector<std::unique_ptr<RowComputer>>;
// At least one computer is made, even when jobs is zero or negative.
Computers MakeComputers(int jobs, char separator) {
    Computers out;
    for (int j = 0; j < std::max(1, jobs); ++j) out.push_back(std::make_unique<RowComputer>(separator));
    return out;
}

// Workers take the next index from the shared counter until the rows run out or cancel is set.
// Each slot of outcomes is written only by the worker that took its index, and a slot left empty
// means cancellation.
std::vector<std::optional<RowOutcome>> RunRows(const std::vector<RowRequest>& rows, Computers& computers,
                                               BatchProgress& progress) {
    std::vector<std::optional<RowOutcome>> outcomes(rows.size());
    std::atomic<std::size_t> next{0};
    auto work = [&](RowComputer& computer) {
        for (;;) {
            if (progress.cancel.load()) return;
            const std::size_t i = next.fetch_add(1);
            if (i >= rows.size()) return;
            // A row refused while its request was built keeps that refusal; a computation that
            // throws replaces it with the exception's text.
            std::string refusal = rows[i].refusal;
            if (rows[i].request) {
                // A fault in one row is that row's refusal; the others go on.
                try {
                    outcomes[i] = computer.Compute(*rows[i].request);
                } catch (const std::exception& e) {
                    refusal = std::string("Ошибка расчета строки: ") + e.what();
                }
            }
            // Every index taken gets an outcome, and a refused one carries its reason both as the
            // refusal and as an error message.
            if (!outcomes[i]) {
                RowOutcome refused;
                refused.refusal = refusal;
                refused.messages.push_back({std::string(kCaptionError), refusal});
                outcomes[i] = std::move(refused);
            }
            // Counts each finished row, refused or not, for the progress shown.
            progress.done.fetch_add(1);
        }
    };
    // No more threads than computers or rows, and at least one. The calling thread works with
    // computer 0 and each extra thread with the next computer.
    const std::size_t threads = std::max<std::size_t>(1, std::min(computers.size(), rows.size()));
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work, std::ref(*computers[t]));
    work(*computers[0]);
    // Joining before returning means every slot not left by cancellation is filled.
    for (std::thread& t : pool) t.join();
    return outcomes;
}

}  // namespace

void RunBatchStream(TableReader& reader, const std::optional<CalculationRequest>& base, int jobs, char separator,
                    BatchProgress& progress, const FinishedRow& finished) {
    const Json base_fields = SavedCalculationJson(base.value_or(NewCalculation()));
    // A chunk keeps every thread busy for a while and holds a few thousand rows at most.
    const std::size_t chunk = 512 * static_cast<std::size_t>(std::clamp(jobs, 1, 256));
    std::vector<TableRow> rows;
    std::vector<RowRequest> requests;
    Computers computers = MakeComputers(std::clamp(jobs, 1, 256), separator);
    bool more = true;
    while (more && !progress.cancel.load()) {
        rows.clear();
        requests.clear();
        TableRow row;
        // Reading stops when the chunk is full or the reader has no more rows. If the chunk
        // filled, more stays true and the next pass reads on. Each row gets its request before it
        // is moved into rows.
        while (rows.size() < chunk && (more = reader.Next(row))) {
            requests.push_back(MakeRowRequest(base_fields, reader.Header(), row));
            rows.push_back(std::move(row));
            // The moved-from row is reset before the reader fills it again.
            row = TableRow{};
        }
        progress.read.store(reader.Fraction());
        if (!reader.Error().empty()) return;   // nothing of a damaged table is computed past the damage
        const auto outcomes = RunRows(requests, computers, progress);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // An empty outcome means RunRows stopped on cancel; the rows before it in this chunk
            // have already been handed on, in order.
            if (!outcomes[i]) return;   // cancelled
            finished(rows[i], *outcomes[i]);
        }
    }
}

RowComputer::RowComputer(char separator) : separator_(separator) {}

RowComputer::~RowComputer() = default;

// Works on a copy of the request, with the decimal separator set for this call only and restored
// when scoped ends.
RowOutcome RowComputer::Compute(const CalculationRequest& request) {
    const ScopedDecimalSeparator scoped(separator_);
    RowOutcome outcome;
    CalculationRequest req = request;
    req.report = false;   // a batch writes its table, not a report per row
    // One object takes both the messages and the questions, so both land in outcome.messages in
    // the order they arise.
    RowMessages messages(outcome.messages);
    // A row prints neither the legend nor the chart of the window.
    const Evaluation e = Evaluate(req, context_, messages, messages, ResultParts{.legend_and_chart = false});
    // A calculation that did not complete is a refusal with no results, with a generic reason when
    // the evaluation gives none.
    if (e.outcome != Outcome::kCompleted) {
        outcome.refusal = e.refusal ? OneLine(e.refusal->text) : "Расчет не выполнен.";
        return outcome;
    }
    // The columns are built from the evaluation's own request and result.
    Results(e.request, e.result, outcome.results);
    return outcome;
}

// Makes a fresh set of computers for this call, unlike RunBatchStream, which keeps its set across
// chunks.
std::vector<std::optional<RowOutcome>> RunBatch(const std::vector<RowRequest>& rows, int jobs, char separator,
                                                BatchProgress& progress) {
    Computers computers = MakeComputers(jobs, separator);
    return RunRows(rows, computers, progress);
}

}  // namespace veltor
