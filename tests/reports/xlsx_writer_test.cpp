/*
 * Tests Workbook in two ways: in memory through Cell, Merges and ColumnWidth, and on disk by
 * saving and reading the package back with ReadPackage and XmlError. A parameterised suite checks
 * which outer edges, bold and centring WriteStyledCell leaves on one chosen cell of a range. The
 * other tests cover repeated writes to one range, WriteCell, rejected addresses, column auto-fit,
 * the members and content of a saved file, and a save that fails without touching the file already
 * on disk.
 */
#include "reports/xlsx_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "../core/temp_folder.h"
#include "package_reader.h"

namespace veltor {
namespace {

using test::ReadPackage;
using test::XmlError;
// Short names for the edge weights compared in the cases below.
constexpr auto kNone = EdgeWeight::kNone, kThin = EdgeWeight::kThin, kMedium = EdgeWeight::kMedium;

// Only address and text are set; every other field keeps its default until a case switches it on
// through With.
ExcelFont Font(std::string address, std::string text) {
    ExcelFont f;
    f.address = std::move(address);
    f.text = std::move(text);
    return f;
}

// One cell of one record with the edges and flags expected there; name becomes the test name.
struct StyledCase {
    const char* name;
    ExcelFont font;
    int row, col;   // the cell to look at, 1-based
    EdgeWeight left, top, bottom, right;
    bool bold, h_center;
};

class StyledCellTest : public ::testing::TestWithParam<StyledCase> {};

// The cases show that medium flags draw nothing without borders, and that in the B2:C3 box the
// corner B2 has only its outer left and top edges set, medium where a medium flag asks for it and
// thin otherwise.
TEST_P(StyledCellTest, SetsOnlyWhatTheRecordAsksForOnTheRangeOuterEdges) {
    const StyledCase& c = GetParam();
    Workbook wb("Лист");
    wb.WriteStyledCell(c.font);
    // Row and column here are 1-based, as in the case.
    const CellContent* cell = wb.Cell(c.row, c.col);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->style.left, c.left);
    EXPECT_EQ(cell->style.top, c.top);
    EXPECT_EQ(cell->style.bottom, c.bottom);
    EXPECT_EQ(cell->style.right, c.right);
    EXPECT_EQ(cell->style.bold, c.bold);
    EXPECT_EQ(cell->style.h_center, c.h_center);
}

// The record is taken by value, edited and returned, so each case builds its own record inline;
// the auto&& parameter makes this a function template.
ExcelFont With(ExcelFont f, auto&& edit) {
    edit(f);
    return f;
}

// The last argument names each instance by its case's name, so a failure is reported as, for
// example, ThinBox.
INSTANTIATE_TEST_SUITE_P(
    Cases, StyledCellTest,
    ::testing::Values(
        StyledCase{"MediumWithoutBordersDrawsNothing",
                   With(Font("C5", "a"), [](ExcelFont& f) { f.medium_bottom = f.medium_left = true; }), 5, 3, kNone,
                   kNone, kNone, kNone, false, false},
        StyledCase{"ThinBox", With(Font("C5", "a"), [](ExcelFont& f) { f.borders = true; }), 5, 3, kThin, kThin,
                   kThin, kThin, false, false},
        StyledCase{"TopLeftCornerOfMediumBox",
                   With(Font("B2:C3", "a"),
                        [](ExcelFont& f) { f.borders = f.medium_left = f.medium_bottom = f.bold = f.h_center = true; }),
                   2, 2, kMedium, kThin, kNone, kNone, true, true},
        StyledCase{"BottomRightCornerOfMediumBox",
                   With(Font("B2:C3", "a"), [](ExcelFont& f) { f.borders = f.medium_left = f.medium_bottom = true; }),
                   3, 3, kNone, kNone, kMedium, kThin, false, false},
        StyledCase{"ReversedAddressIsTheSameRange",
                   With(Font("C3:B2", "a"), [](ExcelFont& f) { f.borders = f.medium_right = true; }), 2, 3, kNone,
                   kThin, kNone, kMedium, false, false}),
    [](const ::testing::TestParamInfo<StyledCase>& param_info) { return std::string(param_info.param.name); });

TEST(WorkbookTest, RepeatedWritesToARangeKeepBoldAndMergeAndWidth) {
    Workbook wb("Лист");
    ExcelFont f = Font("B1:I1", "Заголовок");
    f.merge = f.bold = true;
    wb.WriteStyledCell(f);
    f.bold = false;   // a later write without bold leaves the font bold
    f.text = "Заголовок 2";
    f.set_width = true;
    f.width = 20;
    wb.WriteStyledCell(f);

    // Writing the same merged range a second time leaves a single merge entry.
    ASSERT_EQ(wb.Merges().size(), 1u);
    EXPECT_EQ(wb.Merges()[0].first, (CellRef{0, 1}));
    EXPECT_EQ(wb.Merges()[0].last, (CellRef{0, 8}));
    EXPECT_EQ(wb.Cell(1, 2)->text, "Заголовок 2");
    // Only the first cell of a merge holds the text.
    EXPECT_FALSE(wb.Cell(1, 3)->text.has_value());   // hidden under the merge
    EXPECT_TRUE(wb.Cell(1, 5)->style.bold);
    // The width lands on column 9, the range's last column I, and column 10 keeps none.
    EXPECT_EQ(wb.ColumnWidth(9), 20.0);
    EXPECT_EQ(wb.ColumnWidth(10), std::nullopt);
}

// Every cell of the unmerged range A1:A2 gets the text and the centring; only the range's outer
// bottom edge, on row 2, is drawn.
TEST(WorkbookTest, WriteCellCentresBothWaysAndFillsAnUnmergedRange) {
    Workbook wb("Лист");
    wb.WriteCell("A1:A2", "x", true, 0, false);
    for (int row : {1, 2}) {
        EXPECT_EQ(wb.Cell(row, 1)->text, "x");
        EXPECT_TRUE(wb.Cell(row, 1)->style.h_center);
        EXPECT_TRUE(wb.Cell(row, 1)->style.v_center);
        EXPECT_FALSE(wb.Cell(row, 1)->style.bold);
    }
    EXPECT_EQ(wb.Cell(1, 1)->style.bottom, kNone);   // inner edge
    EXPECT_EQ(wb.Cell(2, 1)->style.bottom, kThin);
}

TEST(WorkbookTest, RejectsAddressesThatAreNotA1) {
    Workbook wb("Лист");
    // Each address must throw: empty, digits first, row 0, no row, an open range, a wrong
    // separator, one column past XFD and one row past 1048576.
    for (const char* bad : {"", "1A", "A0", "A", "B2:", "A1;B2", "XFE1", "A1048577"})
        EXPECT_THROW(wb.WriteCell(bad, "x", false, 0, false), std::invalid_argument) << bad;
    // Chart ranges are checked too; "A3:A" has no row number.
    ScatterChart bad_chart;
    bad_chart.x_range = "A3:A";
    bad_chart.y_range = "B3:B4";
    EXPECT_THROW(wb.AddChart(bad_chart), std::invalid_argument);
}

// The width is the longest shown text in characters plus one: "Расход, м3/ч" has 12 characters, so
// 13, and 12345.678 shown as "12345.68" has 8, so 9.
TEST(WorkbookTest, AutoFitTakesTheLongestShownText) {
    Workbook wb("Лист");
    wb.WriteText(2, 1, "Расход, м3/ч");   // 12 characters, 20 bytes
    wb.WriteNumber(3, 1, 1.5);
    wb.WriteNumber(3, 2, 12345.678);
    wb.SetNumberFormat(3, 2, "0.00");
    wb.AutoFitColumn(1);
    wb.AutoFitColumn(2);
    EXPECT_EQ(wb.ColumnWidth(1), 13.0);
    EXPECT_EQ(wb.ColumnWidth(2), 9.0);   // "12345.68"
}

// Each test gets its own temporary folder; dir is initialised after temp because members are built
// in declaration order.
class WorkbookFileTest : public ::testing::Test {
protected:
    test::TempFolder temp;
    std::filesystem::path dir = temp.path();
};

// The sheet name holds spaces and the text holds & and <, so the saved parts must quote and escape
// them.
TEST_F(WorkbookFileTest, SavedWorkbookHoldsCellsMergesStylesAndTheChart) {
    Workbook wb("Данные для рассчета");
    ExcelFont f = Font("B1:D1", "Итог & <сумма>");
    f.merge = f.borders = f.medium_top = f.bold = true;
    wb.WriteStyledCell(f);
    wb.WriteText(2, 1, "Расход, м3/ч");
    wb.WriteNumber(3, 1, 2.5);
    wb.WriteNumber(3, 2, 1.234);
    wb.SetNumberFormat(3, 2, "0.00");
    ScatterChart chart_spec;
    chart_spec.title = "График";
    chart_spec.x_axis_title = "Q";
    chart_spec.y_axis_title = "δ";
    chart_spec.x_range = "A3:A4";
    chart_spec.y_range = "B3:B4";
    wb.AddChart(chart_spec);
    const auto path = dir / "amount.xlsx";
    std::string error;
    ASSERT_TRUE(wb.Save(path, &error)) << error;
    // One entry in the folder means the save leaves no other file next to the workbook.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);

    const auto parts = ReadPackage(path);
    // Each member must exist and parse as well-formed XML.
    for (const char* name : {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                             "xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/styles.xml",
                             "xl/charts/chart1.xml", "xl/drawings/drawing1.xml",
                             "xl/worksheets/_rels/sheet1.xml.rels"}) {
        ASSERT_TRUE(parts.count(name)) << name;
        EXPECT_EQ(XmlError(parts.at(name)), "") << name;
    }
    EXPECT_NE(parts.at("xl/workbook.xml").find("name=\"Данные для рассчета\""), std::string::npos);
    const std::string& sheet = parts.at("xl/worksheets/sheet1.xml");
    EXPECT_NE(sheet.find("<mergeCell ref=\"B1:D1\"/>"), std::string::npos);
    // A plain number with no style is written without an s attribute.
    EXPECT_NE(sheet.find("<c r=\"A3\"><v>2.5</v></c>"), std::string::npos);
    EXPECT_NE(parts.at("xl/sharedStrings.xml").find("Итог &amp; &lt;сумма&gt;"), std::string::npos);
    EXPECT_NE(parts.at("xl/styles.xml").find("formatCode=\"0.00\""), std::string::npos);
    EXPECT_NE(parts.at("xl/styles.xml").find("style=\"medium\""), std::string::npos);
    const std::string& chart = parts.at("xl/charts/chart1.xml");
    EXPECT_NE(chart.find("<c:scatterStyle val=\"smoothMarker\"/>"), std::string::npos);
    // Chart series refer to the quoted sheet name with absolute ranges.
    EXPECT_NE(chart.find("'Данные для рассчета'!$A$3:$A$4"), std::string::npos);
    EXPECT_NE(chart.find("'Данные для рассчета'!$B$3:$B$4"), std::string::npos);
    // The chart is saved without a legend.
    EXPECT_EQ(chart.find("<c:legend>"), std::string::npos);
}

// A failed save must keep the earlier file's bytes, put the sheet name into the error text and add
// no file to the folder.
TEST_F(WorkbookFileTest, FailedSaveLeavesTheOldFileAndSaysWhy) {
    const auto path = dir / "amount.xlsx";
    std::ofstream(path, std::ios::binary) << "the old workbook";
    // The library refuses brackets in a sheet name after it has begun the file; its own warning on
    // stderr is not for the user.
    std::string error;
    ::testing::internal::CaptureStderr();
    // The workbook is a temporary that is never written to; only the failure of Save is looked at.
    EXPECT_FALSE(Workbook("Лист [1]").Save(path, &error));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_NE(error.find("Лист [1]"), std::string::npos) << error;
    // SaveFile reports the same failure as a code.
    EXPECT_EQ(Workbook("Лист [1]").SaveFile(path).error, FileError::kWriterFailed);
    std::ostringstream old;
    old << std::ifstream(path, std::ios::binary).rdbuf();
    EXPECT_EQ(old.str(), "the old workbook");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);

    // A target whose parent folder does not exist gives kMissingFolder, and the folder is not
    // created.
    const auto status = Workbook("Лист").SaveFile(dir / "missing" / "amount.xlsx");
    EXPECT_EQ(status.error, FileError::kMissingFolder);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

}  // namespace
}  // namespace veltor
