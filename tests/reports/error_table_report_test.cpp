// The error-table report as written to disk and read back: the sheet's cells, formats, joins and
// edges for each table, and the document with the same table.
#include "reports/error_table_report.h"

#include <gtest/gtest.h>

#include <QXmlStreamReader>
#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <map>
#include <string>
#include <vector>

#include "../core/separator_guard.h"
#include "../core/temp_folder.h"
#include "package_reader.h"
#include "sheet_reader.h"
#include "medium/medium_types.h"

namespace veltor {
namespace {

using test::Sheet;

// Writes the four corner points of one sweep row. values[i] goes to column 2 + {0, 1, 3, 4}[i], so
// columns 2, 3, 5 and 6 are set and column 4, the middle point, keeps its filler. The four values
// land in sheet columns E to H in order. The working-flow test shows that order is (t_from,
// p_from), (t_from, p_to), (t_to, p_from), (t_to, p_to). A flag of 1 turns the value into a text
// cell with "*" and the comma separator, as "97,2*".
void SetCorners(DeviceInfo& rec, std::size_t row, std::array<float, 4> values, std::array<std::uint8_t, 4> flags = {}) {
    constexpr std::array<std::size_t, 4> kPoints{0, 1, 3, 4};
    for (std::size_t i = 0; i < 4; ++i) rec.sweep[row][2 + kPoints[i]] = {values[i], flags[i]};
}

// A vortex meter over -10..30 °C and 0,3..0,6 MPa at standard conditions. The rows at working
// conditions, the middle point and the min/max entries hold values no table may show.
DeviceInfo Vortex() {
    DeviceInfo rec;
    rec.device_type = kVortex;
    rec.modification = kVortexPps;
    rec.dn_index = 2;
    rec.medium_code = 8;
    rec.flow_unit = "м3/ч";
    rec.sig_digits = 3;
    // At standard conditions the tables read sweep rows 0/1, 4/5 and 8/9 as the flow/error pairs
    // of Q наиб., Q перех. and Q наим.; at working conditions the same pairs come from rows 2/3,
    // 6/7 and 10/11.
    rec.standard_conditions = 1;
    rec.t_from = -10;
    rec.t_to = 30;
    rec.p_from = 0.3f;
    rec.p_to = 0.6f;
    rec.setting_copy = 1.5f;
    // Every entry starts as 555, so a table that reads a row or point it should not shows 555, as
    // E8 does in the working-conditions test, where row 7 is left unset.
    for (auto& row : rec.sweep) row.fill({555.0f, 0});
    // 3837,4 prints as "3837" with format "0", and the -1 at the third corner prints as "X" in G5.
    SetCorners(rec, 0, {3837.4f, 7684.2f, -1.0f, 7169.0f});
    SetCorners(rec, 1, {1.0f, 1.25f, 1.0f, 1.0f});
    // The flag on the second corner makes F7 the text "97,2*" instead of a number.
    SetCorners(rec, 4, {100.0f, 97.24f, 97.6f, 100.0f}, {0, 1, 0, 0});
    // The -1 at the last corner makes H8 "X".
    SetCorners(rec, 5, {1.0f, 1.0f, 1.0f, -1.0f});
    SetCorners(rec, 8, {50.2f, 50.2f, 48.6f, 48.8f});
    SetCorners(rec, 9, {1.5f, 1.5f, 1.5f, 1.5f});
    return rec;
}

// sweep_k holds one factor per sweep point, with index 2 the middle point. All ones leave only the
// pressure and temperature ratios in the working-flow conversion.
ErrorTableSource Source(ErrorTableVariant variant, const DeviceInfo& rec) {
    ErrorTableSource s;
    s.variant = variant;
    s.rec = rec;
    s.flow_unit = "м3/ч";
    s.sweep_k = {1, 1, 1, 1, 1};
    return s;
}

// Saves the workbook under the name the reports use and parses it back while dir is still in
// scope. A failed save is recorded by EXPECT_TRUE, and reading still runs.
Sheet WrittenSheet(const ErrorTableSource& source) {
    const test::TempFolder dir;
    const auto file = dir.path() / "calculation_1.xlsx";
    EXPECT_TRUE(BuildErrorTableWorkbook(source).Save(file));
    return test::ReadSheet(file);
}

// One expected cell: a non-null format means a numeric cell whose stored text and number format
// must both match.
struct Expected {
    const char* address;
    const char* value;        // "" for an empty or missing cell
    const char* format;       // nullptr: text
};

// Checks the cells in list order. ASSERT_TRUE in this void helper returns on the first cell that
// is not a number, so later cells in the list go unchecked. A text expectation with an empty value
// skips the type check, so it passes for any cell whose read value is empty.
void ExpectCells(const Sheet& sheet, const std::vector<Expected>& cells) {
    for (const Expected& e : cells) {
        const test::SheetCell& c = sheet.At(e.address);
        if (e.format) {
            // Stored as printed: "97.6", not the 16 digits "97.59999999999999" of its double.
            ASSERT_TRUE(c.number) << e.address;
            EXPECT_EQ(c.value, e.value) << e.address;
            EXPECT_EQ(c.format, e.format) << e.address;
        } else {
            EXPECT_EQ(c.value, e.value) << e.address;
            if (*e.value) {
                EXPECT_FALSE(c.number) << e.address;
            }
        }
    }
}

TEST(ErrorTableSheet, TransitionTableCellsFormatsJoinsAndEdges) {
    // The guard sets the decimal separator to a comma while it lives. Numeric cells still store
    // ".", as E4 "0.3" shows, while text cells such as "97,2*" carry the comma.
    test::SeparatorGuard comma(',');
    // Transition variant at standard conditions: rows 5 to 10 hold the three flow/error pairs, and
    // the notes follow in rows 11 and 12.
    const Sheet sheet = WrittenSheet(Source(ErrorTableVariant::kTransition, Vortex()));
    ExpectCells(sheet, {
        {"B1", "Относительная расширенная неопределенность измерения расхода газа", nullptr},
        {"B2", "при стандартных условиях.", nullptr},
        {"C3", "Температура, °С", nullptr}, {"C4", "Абс. давление, МПа", nullptr},
        // Negative temperatures are numbers; pressures with the decimals they need.
        {"E3", "-10", "0"}, {"F3", "-10", "0"}, {"G3", "30", "0"}, {"H3", "30", "0"},
        {"E4", "0.3", "0.0"}, {"F4", "0.6", "0.0"},
        {"C5", "Q наиб.", nullptr}, {"D5", "Q, м3/ч", nullptr}, {"D6", "δ, %", nullptr},
        // Flows with three significant digits, errors with up to two decimals; "X" where undefined.
        {"E5", "3837", "0"}, {"F5", "7684", "0"}, {"G5", "X", nullptr}, {"H5", "7169", "0"},
        {"E6", "1", "0"}, {"F6", "1.25", "0.00"},
        {"C7", "Q перех.", nullptr}, {"E7", "100", "0"}, {"F7", "97,2*", nullptr}, {"G7", "97.6", "0.0"},
        {"H8", "X", nullptr},
        {"C9", "Q наим.", nullptr}, {"E9", "50.2", "0.0"}, {"G9", "48.6", "0.0"}, {"E10", "1.5", "0.0"},
        {"C11", "X - погрешность в данной точке не нормирована.", nullptr},
        {"C12", "* - влажный пар.", nullptr},
    });
    // Each flow label spans its pair of rows, the corner labels join C with D, and the title and
    // note rows span C or B through I.
    const std::set<std::string> merges = {"B1:I1", "B2:I2", "C3:D3", "C4:D4", "C5:C6",
                                          "C7:C8", "C9:C10", "C11:I11", "C12:I12"};
    // For the widths checked next: (9 · 7 + 5) / 7 = 9,714 characters, and 9,714 · 256 = 2486,9,
    // truncated to 2486 steps, so the stored width is 2486 / 256 = 9,7109.
    EXPECT_EQ(sheet.merges, merges);
    // A width of 9 characters is stored with the cell padding: (9 · 7 + 5) / 7, in 1/256 steps.
    for (int col = 2; col <= 9; ++col) EXPECT_DOUBLE_EQ(sheet.widths.at(col), 2486.0 / 256) << col;

    // Bold headings and labels, regular values; medium edges under the pressures and between the
    // pairs, thin under the last pair; the notes left-aligned without edges.
    struct Look {
        const char* address;
        bool bold;
        const char* bottom;
        const char* h_align;
    };
    // Walks the transition table's edges top to bottom. C4 and E4 are medium under the pressure
    // row, and D6 and E6 medium closing the first pair. H8 is medium after the second pair, and
    // C10, D10 and H10 are thin after the last. C5, the top of the C5:C6 join, has no bottom edge.
    for (const Look& l : {Look{"B1", false, "", "center"}, Look{"E3", true, "thin", "center"},
                          Look{"E4", true, "medium", "center"}, Look{"C4", true, "medium", "center"},
                          Look{"C5", true, "", "center"}, Look{"C6", true, "medium", "center"},
                          Look{"D5", true, "thin", "center"}, Look{"D6", true, "medium", "center"},
                          Look{"E5", false, "thin", "center"}, Look{"E6", false, "medium", "center"},
                          Look{"H8", false, "medium", "center"}, Look{"C10", true, "thin", "center"},
                          Look{"D10", true, "thin", "center"}, Look{"H10", false, "thin", "center"},
                          Look{"C11", false, "", ""}}) {
        const test::SheetCell& c = sheet.At(l.address);
        EXPECT_EQ(c.bold, l.bold) << l.address;
        EXPECT_EQ(c.bottom, l.bottom) << l.address;
        EXPECT_EQ(c.h_align, l.h_align) << l.address;
    }
    // Value cells also carry a thin left edge; the note in C11 has none.
    EXPECT_EQ(sheet.At("E5").left, "thin");
    EXPECT_EQ(sheet.At("C11").left, "");

    // Printed on A4 across, one page wide and centred, the title and corner rows on every page.
    EXPECT_EQ(sheet.print.orientation, "landscape");
    // Paper code 9 is A4 in the sheet format's page setup. fit_to_height "0" leaves the height
    // unlimited, so only the width is fitted to one page.
    EXPECT_EQ(sheet.print.paper, "9");
    EXPECT_TRUE(sheet.print.fit_to_page);
    EXPECT_EQ(sheet.print.fit_to_width, "1");
    EXPECT_EQ(sheet.print.fit_to_height, "0");
    EXPECT_TRUE(sheet.print.centred);
    EXPECT_EQ(sheet.print.titles, "'Погрешность измерения'!$1:$4");
}

TEST(ErrorTableSheet, WorkingConditionsReadTheirOwnSweepRows) {
    test::SeparatorGuard comma(',');
    DeviceInfo rec = Vortex();
    // Clearing standard_conditions switches the heading to "при рабочих условиях." and the pairs
    // to sweep rows 2/3, 6/7 and 10/11.
    rec.standard_conditions = 0;
    SetCorners(rec, 2, {4100, 4200, 4300, 4400});
    SetCorners(rec, 3, {0.75f, 0.75f, 0.75f, 0.75f});
    SetCorners(rec, 6, {120, 130, 140, 150});
    // The flag on the last corner makes H9 "64,5*". Row 7 is never set, so E8 shows the filler
    // 555, which proves the second pair's error comes from row 7.
    SetCorners(rec, 10, {61.5f, 62.5f, 63.5f, 64.5f}, {0, 0, 0, 1});
    SetCorners(rec, 11, {2, 2, 2, 2});
    const Sheet sheet = WrittenSheet(Source(ErrorTableVariant::kTransition, rec));
    ExpectCells(sheet, {{"B2", "при рабочих условиях.", nullptr}, {"E5", "4100", "0"}, {"H5", "4400", "0"},
                        {"E6", "0.75", "0.00"}, {"F7", "130", "0"}, {"E8", "555", "0"}, {"E9", "61.5", "0.0"},
                        {"H9", "64,5*", nullptr}, {"E10", "2", "0"},
                        // No "X" in this table: no note to explain one, the wet-steam note first.
                        {"C11", "* - влажный пар.", nullptr}, {"C12", "", nullptr}});
}

// The range table: notes below it, or the threshold block for the acoustic families.
TEST(ErrorTableSheet, RangeTableNotesAndThresholdBlockByFamily) {
    test::SeparatorGuard comma(',');
    // All cases share the top rows. They differ in device family, in an optional wet mark on row
    // 8, in the cells expected below and in the joins from row 10 down.
    struct Case {
        const char* name;
        std::uint8_t device_type;
        bool wet;   // a flow of the table carries the wet-steam mark
        std::vector<Expected> cells;
        std::set<std::string> merges_below;   // joins from row 10 on
    };
    const char* kX = "X - погрешность в данной точке не нормирована.";
    const std::vector<Case> cases = {
        {"T20WetSteam", kT20, true,
         {{"C7", "Q наим.", nullptr}, {"E7", "50.2", "0.0"}, {"C10", kX, nullptr}, {"C11", "* - влажный пар.", nullptr}},
         {"C10:H10", "C11:H11"}},
        {"VortexDry", kVortex, false,
         {{"C10", kX, nullptr}, {"C11", "", nullptr}},
         {"C10:H10"}},
        {"AcousticWetSteamGetsNoNote", kSonar, true,
         {{"B10", "Предел чувствительности прибора - Q пороговое (Qпор.):", nullptr},
          {"C11", "Q пор.", nullptr}, {"D11", "Q, м3/ч", nullptr}, {"D12", "δ, %", nullptr},
          {"E11", "100", "0"}, {"F11", "97.2", "0.0"}, {"E12", "1", "0"}, {"H12", "X", nullptr},
          {"C13", kX, nullptr}, {"C14", "", nullptr}},
         {"B10:I10", "C11:C12", "C13:H13"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceInfo rec = Vortex();
        rec.device_type = c.device_type;
        // The modification is cleared so each case differs only by device_type.
        rec.modification = 0;
        // Row 4 is rewritten without flags, so only the wet case's mark on row 8 can bring a "*".
        SetCorners(rec, 4, {100.0f, 97.24f, 97.6f, 100.0f});
        // The flag sits on the third corner, sheet column G of the Q наим. pair.
        if (c.wet) SetCorners(rec, 8, {50.2f, 50.2f, 48.6f, 48.8f}, {0, 0, 1, 0});
        const Sheet sheet = WrittenSheet(Source(ErrorTableVariant::kRange, rec));
        // The range table keeps only Q наиб. and Q наим.: Q наим. moves up to rows 7/8 and row 9
        // stays empty. Its notes start at row 10, joined over C:H rather than C:I.
        ExpectCells(sheet, {{"C5", "Q наиб.", nullptr}, {"E6", "1", "0"}, {"C9", "", nullptr}});
        ExpectCells(sheet, c.cells);
        std::set<std::string> below;
        for (const std::string& m : sheet.merges)
            if (std::stoi(m.substr(1, m.find(':') - 1)) >= 10) below.insert(m);
        EXPECT_EQ(below, c.merges_below);
        EXPECT_EQ(sheet.At("C8").bottom, "thin");   // the last pair closes with a thin edge
        // The acoustic threshold block shows sweep rows 4/5 as sheet rows 11/12, so E11 is 100,
        // F11 is 97,2 and H12 is "X" from the -1. Its label is bold, its values regular, with a
        // thin edge below.
        if (c.device_type == kSonar) {
            EXPECT_TRUE(sheet.At("C11").bold);
            EXPECT_FALSE(sheet.At("E11").bold);
            EXPECT_EQ(sheet.At("E12").bottom, "thin");
        }
    }
}

// The inputs of the external flow program: the flows at working conditions, q · (0,101325 / p) ·
// K · (t + 273,15) / 293,15, Qнаиб with one decimal; the errors as they are.
TEST(ErrorTableSheet, WorkingFlowsForTheExternalProgram) {
    test::SeparatorGuard comma(',');
    DeviceInfo rec = Vortex();
    // t = 20 °C makes (t + 273,15) / 293,15 exactly 1, so only the pressure ratio and K change the
    // flows.
    rec.t_from = 20;
    rec.t_to = 20;
    rec.p_from = 0.20265f;   // two atmospheres: the flow halves
    rec.p_to = 0.4053f;      // four: a quarter, times K = 2 at this corner
    // E5 = 1000 · 0,5 = 500. F5 = 2000 · 0,25 · K 2 = 1000. G5 = 3000 · 0,5 = 1500, so column G is
    // at p_from. The -1 stays "X".
    SetCorners(rec, 0, {1000, 2000, 3000, -1});
    // E7 = 200 · 0,5 = 100, F7 = 400 · 0,25 · 2 = 200, and H7 = 800 · 0,25 = 200. G7 = 600 · 0,5 =
    // 300 becomes the text "300*" because of the flag, which also puts the wet-steam note in row
    // 12, below the X note.
    SetCorners(rec, 4, {200, 400, 600, 800}, {0, 0, 1, 0});
    ErrorTableSource source = Source(ErrorTableVariant::kWorking, rec);
    source.sweep_k = {1, 2, 7, 1, 1};   // point 2, the middle, is not a corner
    const Sheet sheet = WrittenSheet(source);
    ExpectCells(sheet, {{"B2", "при рабочих условиях.", nullptr}, {"E5", "500", "0.0"}, {"F5", "1000", "0.0"},
                        {"G5", "1500", "0.0"}, {"H5", "X", nullptr}, {"F6", "1.25", "0.00"},
                        {"E7", "100", "0"}, {"F7", "200", "0"}, {"G7", "300*", nullptr}, {"H7", "200", "0"},
                        {"C12", "* - влажный пар.", nullptr}});
}

// A mass flow of steam has no working-condition conversion: the external program takes the working
// volume flow M / ρ, with ρ = 0,74891 kg/m3 · (p / 0,101325 MPa) · (293,15 K / T) / Z at each corner
// (worked by hand: 1000 kg/h at 200 °C, 0,5 MPa, Z = 0,95 is 414,906 m3/h), under "Q, м3/ч".
TEST(ErrorTableSheet, SteamMassFlowGoesToTheExternalProgramAsWorkingVolumeFlow) {
    test::SeparatorGuard comma(',');
    DeviceInfo rec = Vortex();
    rec.modification = kVortexDdp;
    rec.medium_code = kMediumSteam;
    rec.flow_unit = "кг/ч";
    rec.t_from = 200;
    rec.t_to = 250;
    rec.p_from = 0.5f;
    rec.p_to = 1.0f;
    // E5 is the hand-worked 414,9. F5 doubles both mass and pressure, so it is 414,9 again. G5 at
    // 250 °C with Z 0,98 is 414,906 · (523,15 / 473,15) · (0,98 / 0,95) = 473,2.
    SetCorners(rec, 0, {1000, 2000, 1000, -1});
    // Row 4's 100 kg/h gives E7 41,5, F7 20,7 and G7 47,3. H7, at 250 °C, 1,0 MPa and Z 0,95, is
    // 20,745 · 523,15 / 473,15 = 22,9.
    SetCorners(rec, 4, {100, 100, 100, 100});
    ErrorTableSource source = Source(ErrorTableVariant::kWorking, rec);
    source.flow_unit = "кг/ч";
    // Corners 0, 1 and 4 use Z 0,95 and corner 3 uses 0,98; the middle 7 shows in no value.
    source.sweep_k = {0.95f, 0.95f, 7, 0.98f, 0.95f};
    const Sheet sheet = WrittenSheet(source);
    // Every pair is labelled in м3/ч although the device unit is kg/h.
    ExpectCells(sheet, {{"D5", "Q, м3/ч", nullptr}, {"D7", "Q, м3/ч", nullptr}, {"D9", "Q, м3/ч", nullptr},
                        {"E5", "414.9", "0.0"}, {"F5", "414.9", "0.0"}, {"G5", "473.2", "0.0"}, {"H5", "X", nullptr},
                        {"E7", "41.5", "0.0"}, {"F7", "20.7", "0.0"}, {"G7", "47.3", "0.0"}, {"H7", "22.9", "0.0"}});
}

// The document body as the test sees it: each cell's text joined across its runs, its horizontal
// span, its vertical-merge state, bold and its bottom edge.
struct WordTable {
    struct Cell {
        std::string text;
        int span = 1;
        std::string vmerge;   // "", "restart", "continue"
        bool bold = false;
        // The size is in eighths of a point, as WordprocessingML stores border widths: "4" is the
        // thin edge and "12" the medium one.
        std::string bottom;   // the bottom edge's size, "" when none
    };
    std::vector<std::vector<Cell>> rows;
    std::vector<std::string> paragraphs_before;   // outside the table, before it
};

// Saves the document, takes word/document.xml out of the package and walks it as an XML stream.
// Rows and cells are appended as w:tr and w:tc start, and the properties that follow apply to the
// last cell. Paragraph text is gathered only outside tables and only before the first table, so
// paragraphs_before holds the heading block.
WordTable ReadWordTable(const Document& doc) {
    const test::TempFolder dir;
    const auto file = dir.path() / "calculation_1.docx";
    EXPECT_TRUE(doc.Save(file));
    QXmlStreamReader xml(QByteArray::fromStdString(test::ReadPackage(file).at("word/document.xml")));
    WordTable out;
    // in_borders keeps a w:bottom outside a cell's w:tcBorders from setting the edge. seen_table
    // stays true once the first table has started.
    bool in_table = false, in_borders = false, seen_table = false;
    std::string paragraph;
    while (!xml.atEnd()) {
        xml.readNext();
        const auto name = xml.qualifiedName();
        if (xml.isStartElement()) {
            if (name == u"w:tbl") in_table = seen_table = true;
            else if (name == u"w:tr") out.rows.emplace_back();
            else if (name == u"w:tc") out.rows.back().emplace_back();
            else if (name == u"w:p" && !in_table) paragraph.clear();
            else if (name == u"w:tcBorders") in_borders = true;
            else if (in_table && name == u"w:gridSpan") out.rows.back().back().span = std::stoi(test::Attr(xml, "w:val"));
            else if (in_table && name == u"w:vMerge") {
                const std::string v = test::Attr(xml, "w:val");
                // A w:vMerge without w:val continues the join from the cell above, as
                // WordprocessingML defines it.
                out.rows.back().back().vmerge = v.empty() ? "continue" : v;
            } else if (in_table && in_borders && name == u"w:bottom") {
                // A "nil" value means the cell has no bottom edge.
                out.rows.back().back().bottom = test::Attr(xml, "w:val") == "nil" ? "" : test::Attr(xml, "w:sz");
            } else if (in_table && name == u"w:b") out.rows.back().back().bold = true;
            else if (name == u"w:t") {
                // readElementText leaves the reader on the end of w:t while name still reads
                // "w:t", so none of the end checks below fire for it.
                const std::string t = xml.readElementText().toStdString();
                if (in_table) out.rows.back().back().text += t;
                else paragraph += t;
            }
        }
        if (xml.isEndElement()) {
            if (name == u"w:tbl") in_table = false;
            if (name == u"w:tcBorders") in_borders = false;
            // A paragraph is complete at its end tag; any after the first table are dropped.
            if (name == u"w:p" && !in_table && !seen_table) out.paragraphs_before.push_back(paragraph);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return out;
}

// The report context for the heading. setting_text is printed as given in the required-error line.
ReportContext Window(CalculationType type) {
    ReportContext w;
    w.type = type;
    w.version_text = "1.2.3.4";
    w.release_date = "01.02.26";
    w.today = "13.12.2026";
    w.setting_text = "1,5";
    return w;
}

TEST(ErrorTableDocument, HeadingDeviceRequiredErrorAndTheSameTable) {
    test::SeparatorGuard comma(',');
    const ErrorTableSource source = Source(ErrorTableVariant::kTransition, Vortex());
    std::vector<ReportMessage> messages;
    // 7 is the calculation number shown in the third heading paragraph. The workbook built from
    // the same source supplies the table.
    const Document doc = BuildErrorTableDocument(source, BuildErrorTableWorkbook(source), Window(MetrologicalCalc), 7, messages);
    EXPECT_TRUE(messages.empty());
    const WordTable t = ReadWordTable(doc);

    const auto& p = t.paragraphs_before;
    ASSERT_GE(p.size(), 5u);
    EXPECT_EQ(p[2], "Расчет № 7 от 13.12.2026 ");
    EXPECT_NE(std::find(p.begin(), p.end(), "Тип прибора: ВЕЛТОР-ВХ7"), p.end());
    EXPECT_NE(std::find(p.begin(), p.end(), "Заданный диапазон абс. давлений измеряемой среды: от 0,3 МПа до 0,6 МПа"),
              p.end());
    // The last three paragraphs before the table are the required-error line and two blank lines.
    const std::vector<std::string> tail(p.end() - 3, p.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Заданная погрешность при стандартных условиях: 1,5 %", "", ""}));

    // Rows B..I of the sheet, 1 to 12: joined cells are one cell of the row (continued below).
    ASSERT_EQ(t.rows.size(), 12u);
    // Row 1 is a single cell covering B..I, span 8.
    ASSERT_EQ(t.rows[0].size(), 1u);
    EXPECT_EQ(t.rows[0][0].text, "Относительная расширенная неопределенность измерения расхода газа");
    EXPECT_EQ(t.rows[0][0].span, 8);
    EXPECT_EQ(t.rows[0][0].bottom, "");
    // Row 3 holds B, the C:D join as one cell of span 2, then E..I: 7 cells.
    ASSERT_EQ(t.rows[2].size(), 7u);
    EXPECT_EQ(t.rows[2][1].text, "Температура, °С");
    EXPECT_EQ(t.rows[2][1].span, 2);
    EXPECT_EQ(t.rows[2][2].text, "-10");
    ASSERT_EQ(t.rows[4].size(), 8u);
    std::vector<std::string> texts;
    for (const auto& c : t.rows[4]) texts.push_back(c.text);
    // Row 5 has all eight columns B..I; the empty first and last entries are B and I.
    EXPECT_EQ(texts, (std::vector<std::string>{"", "Q наиб.", "Q, м3/ч", "3837", "7684", "X", "7169", ""}));
    EXPECT_EQ(t.rows[4][1].vmerge, "restart");
    EXPECT_TRUE(t.rows[4][1].bold);
    EXPECT_FALSE(t.rows[4][3].bold);
    EXPECT_EQ(t.rows[5][1].vmerge, "continue");
    // The document uses the comma separator where the sheet stored "1.25".
    EXPECT_EQ(t.rows[5][4].text, "1,25");
    EXPECT_EQ(t.rows[5][4].bottom, "12");   // medium between the pairs
    // The edge inside a pair is thin, eighths-of-a-point size 4.
    EXPECT_EQ(t.rows[4][4].bottom, "4");
    EXPECT_EQ(t.rows[6][4].text, "97,2*");
    EXPECT_EQ(t.rows[9][4].bottom, "4");    // thin under the last pair
    ASSERT_EQ(t.rows[10].size(), 2u);
    EXPECT_EQ(t.rows[10][1].text, "X - погрешность в данной точке не нормирована.");
    EXPECT_EQ(t.rows[10][1].span, 7);
    EXPECT_EQ(t.rows[11][1].text, "* - влажный пар.");
}

TEST(ErrorTableDocument, RequiredErrorLineByVariantAndAdditionalErrors) {
    test::SeparatorGuard comma(',');
    struct Case {
        ErrorTableVariant variant;
        bool standard, additional;
        const char* setting_text;
        std::string line;
    };
    // The line depends on variant, conditions and additional_errors. kWorking carries "(с учетом
    // дополнительной)" even with additional_errors false. setting_text is printed as given, so
    // "2,50" keeps its zero.
    const Case cases[] = {
        {ErrorTableVariant::kRange, false, false, "1,5", "Заданная погрешность при рабочих условиях: 1,5 %"},
        {ErrorTableVariant::kTransition, true, true, "2,50",
         "Заданная погрешность (с учетом дополнительной) при стандартных условиях: 2,50 %"},
        {ErrorTableVariant::kRange, false, true, "2,5",
         "Заданная погрешность (с учетом дополнительной) при рабочих условиях: 2,5 %"},
        {ErrorTableVariant::kWorking, true, false, "1,5",
         "Заданная погрешность (с учетом дополнительной) при стандартных условиях: 1,5 %"},
    };
    for (const Case& c : cases) {
        DeviceInfo rec = Vortex();
        rec.standard_conditions = c.standard ? 1 : 0;
        const ErrorTableSource source = Source(c.variant, rec);
        // The kWorking variant is paired with the external-inputs calculation type.
        ReportContext w = Window(c.variant == ErrorTableVariant::kWorking ? ExternalInputsCalc : MetrologicalCalc);
        w.additional_errors = c.additional;
        w.setting_text = c.setting_text;
        std::vector<ReportMessage> messages;
        const WordTable t = ReadWordTable(BuildErrorTableDocument(source, BuildErrorTableWorkbook(source), w, 1, messages));
        ASSERT_GE(t.paragraphs_before.size(), 3u);
        // The required-error line is third from the end, before the two blank paragraphs.
        EXPECT_EQ(t.paragraphs_before[t.paragraphs_before.size() - 3], c.line);
    }
}

// Calculation types 1 to 3 choose a variant: 1 gives range for the acoustic family, 2 gives
// transition for vortex but range for T20, and 3 gives working. Types 0 and 4 give none.
TEST(ErrorTableVariant, ByCalculationTypeAndFamily) {
    EXPECT_EQ(ErrorTableVariantFor(1, kSonar), ErrorTableVariant::kRange);
    EXPECT_EQ(ErrorTableVariantFor(2, kVortex), ErrorTableVariant::kTransition);
    EXPECT_EQ(ErrorTableVariantFor(2, kT20), ErrorTableVariant::kRange);
    EXPECT_EQ(ErrorTableVariantFor(3, kVortex), ErrorTableVariant::kWorking);
    EXPECT_EQ(ErrorTableVariantFor(4, kVortex), std::nullopt);
    EXPECT_EQ(ErrorTableVariantFor(0, kSonar), std::nullopt);
}

}  // namespace
}  // namespace veltor
