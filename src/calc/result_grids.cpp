/*
 * Fills the three corner grids of the range calculations from a record's sweep and writes into the
 * results text the flow range that holds over the whole temperature range. Each public Fill
 * function first draws its grid through FillTable or FillThresholdGrid, which always write the
 * fixed titles and write the corner values only when full. For a full table it then replaces the
 * results text through ShowBoundaryFlows or its working-condition variant, and the former may
 * append the flow speed. Corner i of a grid reads sweep column 2 + kCornerPoints[i], so the middle
 * sweep point never reaches a grid. Every grid fill sets wet_steam_note, so the last fill called
 * decides it.
 */
#include "calc/result_grids.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "core/decimals.h"
#include "core/number_text.h"
#include "calc/lists.h"
#include "core/table_format.h"
#include "devices/steam.h"

namespace veltor {

namespace {

// One flow row and the error row beneath it: row holds the flows of sweep row flow_base, row + 1
// the errors of error_base, and the label is merged over both.
struct FlowRows {
    int row;
    const char* label;
    int flow_base;
    int error_base;
};

// The sweep point of each corner column.
constexpr std::array<std::size_t, 4> kCornerPoints{0, 1, 3, 4};

// Every cell centred in both directions at font size 10; the value cells of the error and range
// tables on the window colour.
void StyleCells(Grid& g, bool background) {
    for (int r = 0; r < g.row_count; ++r)
        for (int c = 0; c < g.col_count; ++c) {
            auto& cell = g.Cell(c, r);
            cell.align = Align::kCenter;
            cell.center_vertically = true;
            cell.font_size = 10;
            // Fixed cells keep their own colour; only value cells take the window colour, and only
            // when background is set.
            if (background && !g.IsFixed(c, r)) cell.colour = Colour::kWindow;
        }
}

// How the flows of a table are written: plain, or converted to working conditions.
enum class FlowView { kAsSwept, kWorking };

// The frame, the corner conditions and the row pairs; the flows as `view` says.
void FillTable(CalculationResult& f, Grid& g, bool full, const DeviceInfo& rec, std::initializer_list<FlowRows> rows,
               FlowView view, TableOfNote note_under) {
    const int s = rec.sig_digits;
    StyleCells(g, true);
    g.Cell(0, 0).text = "Температура, °С";
    g.Merge(0, 0, 2, 1);
    g.Cell(0, 1).text = "Абс. давление, МПа";
    g.Merge(0, 1, 2, 1);
    // The corner conditions are written only for a full table; an empty one keeps just the merged
    // titles.
    if (full)
        for (int i = 0; i < 4; ++i) {
            g.Cell(2 + i, 0).text = FormatTableTemperature(CornerTemperature(rec, i), 2, s);
            g.Cell(2 + i, 1).text = FormatTableValue(CornerPressure(rec, i), 6, false, s);
        }
    bool wet = false;
    for (const auto& pair : rows) {
        const int r = pair.row;
        g.Cell(0, r).text = pair.label;
        g.Merge(0, r, 1, 2);
        // A working view prints converted flows, so it is labelled in kExternalInputsFlowUnit
        // rather than in the result's unit.
        g.Cell(1, r).text = "Q, " + std::string(view == FlowView::kWorking ? kExternalInputsFlowUnit : f.flow_unit);
        g.Cell(1, r + 1).text = "δ, %";
        const auto marks = CornerFlags(rec, pair.flow_base);
        const auto errors = CornerValues(rec, pair.error_base);
        for (int i = 0; i < 4; ++i) {
            const auto k = static_cast<std::size_t>(i);
            // The wet flags are read before the full check, so an empty table still sets
            // wet_steam_note from the record it was given.
            wet = wet || marks[k] != 0;
            if (!full) continue;
            g.Cell(2 + i, r).text = CornerFlowText(rec, f.SweepK, pair.flow_base, i, view == FlowView::kWorking);
            g.Cell(2 + i, r + 1).text = FormatTableValue(errors[k], 2, false, s);
        }
    }
    f.wet_steam_note = wet;
    // The position moves only when a mark is found, so a table without marks leaves the position
    // an earlier table chose.
    if (wet) f.wet_steam_note_under = note_under;
}

std::string Printed(double x, int sig_digits) { return FormatFixed(x, DecimalsForSignificant(x, sig_digits)); }

struct Bounds {
    float l1, h1, l2, h2;
    bool defined;
};

// At each pressure the range between the highest Qδ and the lowest Qнаиб over the two temperatures;
// value(row, point) gives the sweep value. A corner without Qδ or Qнаиб leaves no range that holds
// over the whole temperature range, even where the other corner has one.
template <class Value>
Bounds BoundsOf(std::size_t lower, std::size_t upper, Value value) {
    // defined turns false once any of the eight values read is negative, that is undefined.
    bool defined = true;
    auto v = [&](std::size_t row, std::size_t m) {
        const float x = value(row, m);
        defined = defined && x >= 0.0f;
        return x;
    };
    // Points 0 and 3 are the p_from corners at the two temperatures. For example, Qδ of 2.0 and
    // 2.5 and Qнаиб of 100 and 90 give l1 = 2.5 and h1 = 90.
    const float l1 = std::max(v(lower, 0), v(lower, 3)), h1 = std::min(v(upper, 0), v(upper, 3));
    const float l2 = std::max(v(lower, 1), v(lower, 4)), h2 = std::min(v(upper, 1), v(upper, 4));
    return {l1, h1, l2, h2, defined};
}

// The five sweep points start at column 2 of a sweep row.
float PointValue(const DeviceInfo& rec, std::size_t row, std::size_t point) { return rec.sweep[row][2 + point].value; }

void AddPressureLines(CalculationResult& f, const Bounds& b, int s, const std::string& unit) {
    // The Pmin line uses the p_from bounds (l1, h1) and the Pmax line the p_to bounds (l2, h2).
    f.results.Add("при Pmin.  Q= " + Printed(b.l1, s) + " - " + Printed(b.h1, s) + " " + unit);
    f.results.Add("при Pmax. Q= " + Printed(b.l2, s) + " - " + Printed(b.h2, s) + " " + unit);
}

void FillErrorGrid(CalculationResult& out, bool full, const DeviceInfo& rec) {
    // Flow rows 2, 4 and 6 pair with error rows 3, 5 and 7.
    FillTable(out, out.error_table, full, rec, {{2, "Q наиб.", kSweepQNaib, kSweepQNaibError}, {4, "Q перех.", kSweepSecond, kSweepSecondError}, {6, "Q наим.", kSweepQDelta, kSweepQDeltaError}},
              FlowView::kAsSwept, TableOfNote::kErrorTable);
}

void FillRangeGrid(CalculationResult& out, bool full, const DeviceInfo& rec) {
    FillTable(out, out.range_table, full, rec, {{2, "Q наиб.", kSweepQNaib, kSweepQNaibError}, {4, "Q наим.", kSweepQDelta, kSweepQDeltaError}}, FlowView::kAsSwept, TableOfNote::kRangeTable);
}

void FillThresholdGrid(CalculationResult& f, bool full, const DeviceInfo& rec) {
    Grid& g = f.threshold_table;
    StyleCells(g, false);
    g.Cell(0, 0).text = "Q пор.";
    g.Merge(0, 0, 1, 2);
    g.Cell(1, 0).text = "Q, " + f.flow_unit;
    g.Cell(1, 1).text = "δ, %";
    if (full) {
        // The threshold reads row kSweepSecond, the row the error table titles "Q перех.". It
        // prints no "*" because its flags are never read.
        const auto flows = CornerValues(rec, kSweepSecond);
        const auto errors = CornerValues(rec, kSweepSecondError);
        for (int i = 0; i < 4; ++i) {
            const auto k = static_cast<std::size_t>(i);
            g.Cell(2 + i, 0).text = FormatTableValue(flows[k], 0, false, rec.sig_digits);
            g.Cell(2 + i, 1).text = FormatTableValue(errors[k], 2, false, rec.sig_digits);
        }
    }
    // The note is always cleared here, which is why FillEmptyTables, calling this last, leaves no
    // wet-steam note.
    f.wet_steam_note = false;
}

constexpr const char* kBoundaryHeader = "Результаты расчета для граничных условий";

}  // namespace

float CornerTemperature(const DeviceInfo& rec, int corner) { return corner < 2 ? rec.t_from : rec.t_to; }
float CornerPressure(const DeviceInfo& rec, int corner) { return corner % 2 == 0 ? rec.p_from : rec.p_to; }

std::string CornerFlowText(const DeviceInfo& rec, const std::array<float, 5>& sweep_k, int flow_base, int corner,
                           bool working) {
    const auto k = static_cast<std::size_t>(corner);
    const float flow = CornerValues(rec, flow_base)[k];
    const bool mark = CornerFlags(rec, flow_base)[k] != 0;
    const int s = rec.sig_digits;
    // Unconverted flows are printed whole, with "*" when the corner is marked.
    if (!working) return FormatTableValue(flow, 0, mark, s);
    // K is taken at the corner's own sweep point, so corner 2 uses SweepK[3].
    const float q = ExternalInputsFlow(rec, sweep_k[kCornerPoints[k]], CornerTemperature(rec, corner),
                                       CornerPressure(rec, corner), flow);
    // Qнаиб with one decimal, the others whole.
    return flow_base == kSweepQNaib ? FormatTableValueFixed(q, 1, mark, s) : FormatTableValue(q, 0, mark, s);
}

std::array<float, 4> CornerValues(const DeviceInfo& rec, int base) {
    // The record's standard_conditions flag selects the standard or the working row for base.
    const std::size_t row = SweepRowAt(static_cast<SweepRow>(base), rec.standard_conditions == 1);
    std::array<float, 4> out{};
    for (std::size_t i = 0; i < 4; ++i) out[i] = rec.sweep[row][2 + kCornerPoints[i]].value;
    return out;
}

std::array<std::uint8_t, 4> CornerFlags(const DeviceInfo& rec, int base) {
    const std::size_t row = SweepRowAt(static_cast<SweepRow>(base), rec.standard_conditions == 1);
    std::array<std::uint8_t, 4> out{};
    for (std::size_t i = 0; i < 4; ++i) out[i] = rec.sweep[row][2 + kCornerPoints[i]].flag;
    return out;
}

void FillEmptyTables(CalculationResult& out) {
    // A default record with full = false draws only the fixed texts; the grids are cleared first
    // so no earlier values stay behind.
    const DeviceInfo none;
    out.error_table.Clear();
    out.range_table.Clear();
    out.threshold_table.Clear();
    FillErrorGrid(out, false, none);
    FillRangeGrid(out, false, none);
    FillThresholdGrid(out, false, none);
}

void FillErrorTable(CalcRun& run, bool full, const DeviceInfo& rec) {
    FillErrorGrid(run.out, full, rec);
    // Only a full table rewrites the results text.
    if (full) ShowBoundaryFlows(run, rec);
}

void FillExternalInputsTable(CalcRun& run, const DeviceInfo& rec) {
    FillTable(run.out, run.out.error_table, true, rec,
              {{2, "Q наиб.", kSweepQNaib, kSweepQNaibError}, {4, "Q перех.", kSweepSecond, kSweepSecondError}, {6, "Q наим.", kSweepQDelta, kSweepQDeltaError}}, FlowView::kWorking, TableOfNote::kErrorTable);
    // The external-inputs table is always full, so it always writes its boundary lines.
    ShowBoundaryFlowsWorking(run, rec);
}

void FillRangeTable(CalcRun& run, bool full, const DeviceInfo& rec) {
    FillRangeGrid(run.out, full, rec);
    if (full) ShowBoundaryFlows(run, rec);
}

void FillThresholdTable(CalcRun& run, bool full, const DeviceInfo& rec) {
    FillThresholdGrid(run.out, full, rec);
    // The "X" note explains a filled threshold table; over an empty one the layout of the
    // calculation type decides whether it is shown.
    if (full) {
        run.out.threshold_note = true;
        ShowBoundaryFlows(run, rec);
    }
}

void ShowBoundaryFlows(CalcRun& run, const DeviceInfo& rec) {
    CalculationResult& f = run.out;
    // The results text is replaced, not appended to, so the header ResetViews wrote is dropped.
    f.results.Clear();
    f.results.Add(kBoundaryHeader);
    const bool standard = rec.standard_conditions == 1;
    f.results.Add(standard ? "эксплуатации при СУ:" : "эксплуатации при РУ:");
    const std::size_t lower = SweepRowAt(kSweepQDelta, standard);
    const std::size_t upper = SweepRowAt(kSweepQNaib, standard);
    const Bounds b = BoundsOf(lower, upper, [&](std::size_t row, std::size_t m) { return PointValue(rec, row, m); });
    // With an undefined corner the results keep only the header and the conditions line.
    if (!b.defined) return;
    const int s = rec.sig_digits;
    // At standard conditions both pressure lines are written. At working conditions only the
    // p_from range is written, followed by the speed.
    if (standard) {
        AddPressureLines(f, b, s, f.flow_unit);
        return;
    }
    const std::string q1 = Printed(b.l1, s);
    const std::string q2 = Printed(b.h1, s);
    f.results.Add("Q= " + q1 + " - " + q2 + " " + f.flow_unit);
    // The speed is parsed back from the printed texts, so it works from the rounded flows.
    CalcFlowSpeed(run, q1, q2);
}

void ShowBoundaryFlowsWorking(CalcRun& run, const DeviceInfo& rec) {
    CalculationResult& f = run.out;
    f.results.Clear();
    f.results.Add(kBoundaryHeader);
    f.results.Add(" эксплуатации");
    // The rows are passed as they are, not through SweepRowAt, so they are always the
    // standard-condition rows. Each point is converted with its own K, t and p before the max/min,
    // and negative flows stay negative, so defined still marks undefined flows.
    const Bounds b = BoundsOf(kSweepQDelta, kSweepQNaib, [&](std::size_t row, std::size_t m) {
        // Points 0 and 3 lie at p_from, 1 and 4 at p_to; 0 and 1 at t_from, 3 and 4 at t_to.
        const float t = m < 2 ? rec.t_from : rec.t_to;
        const float p = (m == 0 || m == 3) ? rec.p_from : rec.p_to;
        return ExternalInputsFlow(rec, f.SweepK[m], t, p, PointValue(rec, row, m));
    });
    if (!b.defined) return;
    AddPressureLines(f, b, rec.sig_digits, kExternalInputsFlowUnit);
}

void CalcFlowSpeed(CalcRun& run, const std::string& q1_text, const std::string& q2_text) {
    if (!run.req.show_speed) return;
    // Text that does not parse counts as 0, giving a speed of 0 m/s.
    const double q1 = ParseNumber(q1_text).value_or(0.0);
    const double q2 = ParseNumber(q2_text).value_or(0.0);
    // The nominal diameter of the list; an own diameter ("Другой") is the one typed for the record.
    const double d_m = (run.req.own_dn ? static_cast<double>(run.out.Device.own_dn_mm) : run.req.dn_mm) * 0.001;
    // A zero, negative or NaN diameter writes no speed line.
    if (!(d_m > 0.0)) return;
    const double area = d_m * d_m * 3.14 * 0.25;
    // The flows are in m3/h, so dividing by 3600 gives m/s. For example, DN100 gives an area of
    // 0.00785 m², and 100 m3/h gives 100 / 28.26 ≈ 3.54 m/s.
    const double w1 = q1 / (area * 3600.0);
    const double w2 = q2 / (area * 3600.0);
    const int s = run.out.Device.sig_digits;
    run.out.results.Add("Скорость потока W= " + Printed(w1, s) + " - " + Printed(w2, s) + " м/с");
}

float StandardToWorking(float k, float t_c, float p_mpa, float q) {
    // An undefined flow (-1) stays undefined whatever K is.
    if (q < 0.0f) return q;
    // For example, q = 100, p = 1.01325 MPa, t = 20 °C and k = 1 give 100 · 0.1 · 1 · 293.15 /
    // 293.15 = 10.
    const long double x = static_cast<long double>(q) * (0.101325L / static_cast<long double>(p_mpa)) *
                          static_cast<long double>(k) * (static_cast<long double>(t_c) + 273.15L) / 293.15L;
    return static_cast<float>(x);
}

float ExternalInputsFlow(const DeviceInfo& rec, float k, float t_c, float p_mpa, float q) {
    // A volume flow goes through the standard-to-working conversion; only a mass flow goes the
    // density way.
    if (rec.flow_unit != kFlowUnitMass) return StandardToWorking(k, t_c, p_mpa, q);
    if (q < 0.0f) return q;
    // K of steam is its Z: the working density the mass flow was built on.
    return static_cast<float>(q / SteamWorkingDensity(t_c, p_mpa, k));
}

}  // namespace veltor
