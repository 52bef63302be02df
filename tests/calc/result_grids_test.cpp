// The result grids and the boundary texts from a hand-made sweep.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "calc_run_fixture.h"
#include "../core/separator_guard.h"
#include "calc/lists.h"
#include "calc/result_grids.h"
#include "../medium/recording_sink.h"

namespace veltor::test {
namespace {

using Row = std::array<float, 5>;  // the five sweep points

// The five points go to columns 2 to 6 of the row, each paired with a flag; flags default to zero,
// and a flag of 1 shows as a star on the value (see the wet-corner test).
void SetRow(DeviceInfo& rec, std::size_t row, const Row& points, std::array<std::uint8_t, 5> flags = {}) {
    for (std::size_t m = 0; m < 5; ++m) rec.sweep[row][2 + m] = {points[m], flags[m]};
}

// 0,3 ... 0,6 MPa, 10 ... 30 °C. Points 0..4: (0,3; 10), (0,6; 10), middle, (0,3; 30), (0,6; 30).
DeviceInfo Record(bool standard) {
    // Standard records use rows 0 to 9 and working ones the same rows shifted by b = 2; the error
    // table reads row b+0 as Qнаиб, b+4 as Qперех and b+8 as Qнаим, each followed by its δ row.
    DeviceInfo rec;
    rec.sig_digits = 3;
    rec.standard_conditions = standard ? 1 : 0;
    rec.p_from = 0.3f, rec.p_mid = 0.45f, rec.p_to = 0.6f;
    rec.t_from = 10.0f, rec.t_mid = 20.0f, rec.t_to = 30.0f;
    const std::size_t b = standard ? 0 : 2;
    // The middle point's value (5000) reaches no table, since the tables show only the four
    // corners.
    SetRow(rec, b + 0, {3837, 7684, 5000, 3581, 7169});
    SetRow(rec, b + 1, {1, 1, 1, 1.02f, 1});
    SetRow(rec, b + 4, {100, 100, 98, 97.2f, 97.6f});
    SetRow(rec, b + 5, {1, 1, 1, 1, 1});
    // 50.25 shows as "50,3" at three significant digits.
    SetRow(rec, b + 8, {50.2f, 50.25f, 49, 48.6f, 48.8f});
    SetRow(rec, b + 9, {1.5f, 1.5f, 1.5f, 1.5f, 1.5f});
    return rec;
}

// Collects one row's cell texts from left to right; Cell takes the column first, then the row.
std::vector<std::string> RowTexts(const Grid& g, int row) {
    std::vector<std::string> out;
    for (int c = 0; c < g.col_count; ++c) out.push_back(g.Cell(c, row).text);
    return out;
}

using Texts = std::vector<std::string>;

// The CalcRunTest fixture supplies run, req, out and sink; the Fill* calls write into out.
class ResultGridsTest : public CalcRunTest {};

TEST_F(ResultGridsTest, ErrorTableShowsTheCornersAtStandardConditions) {
    FillErrorTable(run, true, Record(true));
    const Grid& g = out.error_table;
    EXPECT_EQ(RowTexts(g, 0), (Texts{"Температура, °С", "", "10", "10", "30", "30"}));
    EXPECT_EQ(RowTexts(g, 1), (Texts{"Абс. давление, МПа", "", "0,3", "0,6", "0,3", "0,6"}));
    // The middle point (entry 4) is not a corner.
    EXPECT_EQ(RowTexts(g, 2), (Texts{"Q наиб.", "Q, м3/ч", "3837", "7684", "3581", "7169"}));
    EXPECT_EQ(RowTexts(g, 3), (Texts{"", "δ, %", "1", "1", "1,02", "1"}));
    EXPECT_EQ(RowTexts(g, 4), (Texts{"Q перех.", "Q, м3/ч", "100", "100", "97,2", "97,6"}));
    EXPECT_EQ(RowTexts(g, 6), (Texts{"Q наим.", "Q, м3/ч", "50,2", "50,3", "48,6", "48,8"}));
    EXPECT_EQ(RowTexts(g, 7), (Texts{"", "δ, %", "1,5", "1,5", "1,5", "1,5"}));
    const GridCell& value = g.Cell(3, 4);
    EXPECT_EQ(value.align, Align::kCenter);
    EXPECT_TRUE(value.center_vertically);
    EXPECT_EQ(value.font_size, 10);
    EXPECT_EQ(value.colour, Colour::kWindow);
    EXPECT_NE(std::find(g.spans.begin(), g.spans.end(), GridSpan{0, 6, 1, 2}), g.spans.end());
    // No flag is set, so there is no wet-steam note. Pmin uses points 0 and 3: the highest Qδ is
    // max(50.2, 48.6) = 50,2 and the lowest Qнаиб is min(3837, 3581) = 3581; Pmax uses points 1
    // and 4: 50,3 and 7169.
    EXPECT_EQ(out.wet_steam_note, false);
    // At each pressure: the highest Qδ and the lowest Qнаиб over the two temperatures.
    EXPECT_EQ(out.results.lines, (Texts{"Результаты расчета для граничных условий", "эксплуатации при СУ:",
                                                  "при Pmin.  Q= 50,2 - 3581 м3/ч", "при Pmax. Q= 50,3 - 7169 м3/ч"}));
}

// Point 0 is set to −1 for both Qнаиб and its δ, so those cells print "X"; the Pmin line needs
// point 0, and the text stops after its header, dropping the Pmax line as well, even though points
// 1 and 4 are defined.
TEST_F(ResultGridsTest, UndefinedCornerPrintsXAndStopsTheBoundaryText) {
    DeviceInfo rec = Record(true);
    // sweep[row][2] is point 0, because SetRow puts point m at column 2 + m.
    rec.sweep[0][2] = {-1.0f, 0};  // Qнаиб and its error at (t_from, p_from)
    rec.sweep[1][2] = {-1.0f, 0};
    FillErrorTable(run, true, rec);
    EXPECT_EQ(out.error_table.Cell(2, 2).text, "X");
    EXPECT_EQ(out.error_table.Cell(2, 3).text, "X");
    EXPECT_EQ(out.error_table.Cell(3, 2).text, "7684");
    EXPECT_EQ(out.results.lines, (Texts{"Результаты расчета для граничных условий", "эксплуатации при СУ:"}));
}

// In the working record (b = 2), a flag at point 1 of row 2 stars "7684*". The note goes under the
// table filled last, and refilling from a record without flags clears it.
TEST_F(ResultGridsTest, WetCornersAreStarredAndTheNoteMovesUnderItsTable) {
    DeviceInfo rec = Record(false);
    SetRow(rec, 2, {3837, 7684, 5000, 3581, 7169}, {0, 1, 0, 0, 0});
    FillErrorTable(run, true, rec);
    EXPECT_EQ(out.error_table.Cell(3, 2).text, "7684*");
    EXPECT_EQ(out.error_table.Cell(3, 3).text, "1");   // errors carry no mark
    EXPECT_EQ(out.wet_steam_note, true);
    EXPECT_EQ(out.wet_steam_note_under, TableOfNote::kErrorTable);
    FillRangeTable(run, true, rec);
    EXPECT_EQ(out.range_table.Cell(3, 2).text, "7684*");
    EXPECT_EQ(out.wet_steam_note_under, TableOfNote::kRangeTable);
    FillRangeTable(run, true, Record(false));
    EXPECT_EQ(out.wet_steam_note, false);
}

// At working conditions a single line gives the highest Qнаим over all points (10) and the lowest
// Qнаиб (100), with no Pmin/Pmax split; Qнаим cells keep three significant digits ("10,0",
// "9,00"), and the speed prints with two decimals.
TEST_F(ResultGridsTest, RangeTableAtWorkingConditionsReadsTheWorkingRowsAndAddsTheSpeed) {
    DeviceInfo rec = Record(false);
    SetRow(rec, 10, {10, 9, 9, 8, 8});
    SetRow(rec, 2, {120, 120, 120, 100, 100});
    req.show_speed = true;
    req.device_type = kSonar;
    req.modification = kSonarFullBore;
    req.dn_mm = 100;
    out.Device = rec;
    FillRangeTable(run, true, rec);
    const Grid& g = out.range_table;
    EXPECT_EQ(RowTexts(g, 2), (Texts{"Q наиб.", "Q, м3/ч", "120", "120", "100", "100"}));
    EXPECT_EQ(RowTexts(g, 4), (Texts{"Q наим.", "Q, м3/ч", "10,0", "9,00", "8,00", "8,00"}));
    // A = 0,1² · 3,14 / 4 = 0,00785 m²: 10 and 100 m3/h are 0,354 and 3,54 m/s.
    EXPECT_EQ(out.results.lines,
              (Texts{"Результаты расчета для граничных условий", "эксплуатации при РУ:", "Q= 10,0 - 100 м3/ч",
                     "Скорость потока W= 0,35 - 3,54 м/с"}));
    // Without show_speed the text stops after the Q line, at three lines.
    req.show_speed = false;
    FillRangeTable(run, true, rec);
    EXPECT_EQ(out.results.lines.size(), 3u);
}

// With own_dn the speed comes from rec.own_dn_mm (100 mm); req.dn_mm is not set in this test, and
// the result matches the DN100 case: 0,35 - 3,54 m/s.
TEST_F(ResultGridsTest, OwnDiameterGivesTheSpeedFromTheTypedDiameter) {
    DeviceInfo rec = Record(false);
    SetRow(rec, 10, {10, 9, 9, 8, 8});
    SetRow(rec, 2, {120, 120, 120, 100, 100});
    rec.own_dn_mm = 100.0f;
    req.show_speed = true;
    req.device_type = kSonar;
    req.modification = kSonarInsert;
    req.own_dn = true;   // "Другой"
    out.Device = rec;
    ShowBoundaryFlows(run, rec);
    EXPECT_EQ(out.results.lines.back(), "Скорость потока W= 0,35 - 3,54 м/с");
}

// Row 4 here holds Qпор and row 5 its δ; all δ are −1, so every cell is "X" and threshold_note is
// set. wet_steam_note is set beforehand and comes out false, because no flag is set.
TEST_F(ResultGridsTest, ThresholdTableShowsFlowsAndExplainsTheX) {
    DeviceInfo rec = Record(true);
    SetRow(rec, 4, {0.46f, 0.46f, 0.47f, 0.49f, 0.49f});
    SetRow(rec, 5, {-1, -1, -1, -1, -1});
    out.wet_steam_note = true;
    FillThresholdTable(run, true, rec);
    EXPECT_EQ(RowTexts(out.threshold_table, 0), (Texts{"Q пор.", "Q, м3/ч", "0,46", "0,46", "0,49", "0,49"}));
    EXPECT_EQ(RowTexts(out.threshold_table, 1), (Texts{"", "δ, %", "X", "X", "X", "X"}));
    EXPECT_EQ(out.threshold_note, true);
    EXPECT_EQ(out.wet_steam_note, false);
}

// Columns 0 and 1 keep the fixed row labels, every data column from 2 on is empty, and the results
// hold only the header.
TEST_F(ResultGridsTest, EmptyTablesHoldOnlyTheFixedTexts) {
    FillEmptyTables(out);
    for (const Grid* g : {&out.error_table, &out.range_table, &out.threshold_table})
        for (int r = 0; r < g->row_count; ++r)
            for (int c = 2; c < g->col_count; ++c) EXPECT_EQ(g->Cell(c, r).text, "") << c << "," << r;
    EXPECT_EQ(RowTexts(out.range_table, 4), (Texts{"Q наим.", "Q, м3/ч", "", "", "", ""}));
    EXPECT_EQ(RowTexts(out.range_table, 5), (Texts{"", "δ, %", "", "", "", ""}));
    EXPECT_EQ(out.results.lines, Texts{kResultsHeader});
}

// The cases fit q · k · (t + 273,15)/293,15 · 0,101325/p: doubling p halves q, k = 0,9 gives 900,
// and a negative q is returned unchanged.
TEST(StandardToWorking, ConvertsByPressureTemperatureAndCompressibility) {
    struct Case {
        float k, t_c, p_mpa, q, expected;
    } const cases[] = {
        {1.0f, 20.0f, 0.101325f, 1000.0f, 1000.0f},
        {1.0f, 20.0f, 0.20265f, 1000.0f, 500.0f},
        {0.9f, 20.0f, 0.101325f, 1000.0f, 900.0f},
        {1.0f, 313.15f, 0.101325f, 1000.0f, 2000.0f},   // (313,15 + 273,15) / 293,15 = 2
        {1.2f, 20.0f, 0.5f, -1.0f, -1.0f},               // undefined stays undefined
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(StandardToWorking(c.k, c.t_c, c.p_mpa, c.q), c.expected) << c.q;
}

// The external-inputs table is written into out.error_table. Point 0 is moved to 0,101325 MPa and
// 20 °C, so its factor is 1 and its flows stay as swept.
TEST_F(ResultGridsTest, ExternalInputsTableConvertsTheFlowsToWorkingConditions) {
    DeviceInfo rec = Record(true);
    rec.p_from = 0.101325f;
    rec.t_from = 20.0f;
    rec.sweep[8][3] = {-1.0f, 0};  // no Qδ at point 1
    // One k per sweep point; the 0,98 applies only at point 1.
    out.SweepK = {1.0f, 0.98f, 1.0f, 1.0f, 1.0f};
    FillExternalInputsTable(run, rec);
    const Grid& g = out.error_table;
    // Point 0 lies at standard conditions: the flows as swept; Qнаиб with exactly one decimal.
    EXPECT_EQ(g.Cell(2, 2).text, "3837,0");
    EXPECT_EQ(g.Cell(2, 4).text, "100");
    EXPECT_EQ(g.Cell(2, 6).text, "50,2");
    // Point 1 at (0,6 MPa; 20 °C): 7684 · 0,101325/0,6 · 0,98 = 1271,7.
    EXPECT_EQ(g.Cell(3, 2).text, "1271,7");
    // The undefined Qδ at point 1 prints "X" rather than a converted number.
    EXPECT_EQ(g.Cell(3, 6).text, "X");
    EXPECT_EQ(g.Cell(3, 3).text, "1");  // errors are not converted
    EXPECT_EQ(out.results.lines[1], " эксплуатации");
    // Pmax: Qδ undefined at point 1 stays negative: no range holds over both temperatures there, and
    // the text ends after its header lines.
    EXPECT_EQ(out.results.lines.size(), 2u);
}

// The boundary text takes the highest converted Qδ and the lowest converted Qнаиб per pressure,
// rounded to three significant digits: Pmin max(16,38; 16,97) = "17,0" and min(1251,7; 1250,7) =
// "1251"; Pmax "8,52" and min(1253,3; 1251,9) = "1252".
TEST_F(ResultGridsTest, ExternalInputsBoundaryTextConvertsEachCorner) {
    DeviceInfo rec = Record(true);
    out.SweepK = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    FillExternalInputsTable(run, rec);
    // Pmin (0,3 MPa): Qδ 50,2 at 10 °C is 16,38 and 48,6 at 30 °C is 16,97 m3/h; Qнаиб 3837 is 1251,7
    // and 3581 is 1250,7 m3/h. Pmax (0,6 MPa): Qδ 50,25 and 48,8 are 8,19 and 8,52; Qнаиб 7684 and
    // 7169 are 1253,3 and 1251,9.
    EXPECT_EQ(out.results.lines,
              (Texts{"Результаты расчета для граничных условий", " эксплуатации", "при Pmin.  Q= 17,0 - 1251 м3/ч",
                     "при Pmax. Q= 8,52 - 1252 м3/ч"}));
}

}  // namespace
}  // namespace veltor::test
