/*
 * Tests for the Document writer, both in memory and on disk: paragraphs, character scripts,
 * tables, one chart and the saved package. Paragraphs and table cells are addressed from 1, and a
 * line feed inside added text splits it into two paragraphs while the count rises by only one.
 * Saved files are read back into zip parts with ReadPackage. Each XML part is checked to parse
 * with XmlError before its text is searched for fixed fragments.
 */
#include "reports/docx_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "../core/temp_folder.h"
#include "package_reader.h"

namespace veltor {
namespace {

using test::ReadPackage;
using test::XmlError;

// Lists each character's vertical position in order, so that a whole paragraph can be compared at
// once.
std::vector<VerticalPosition> Positions(const DocParagraph& p) {
    std::vector<VerticalPosition> out;
    for (const auto& c : p.chars) out.push_back(c.position);
    return out;
}

// The second text holds a line feed, so ParagraphCount is 2 yet Paragraph(3) exists, with the tab
// kept at its start. Bold and size apply to every character.
TEST(DocumentTest, LineFeedMakesTwoParagraphsButCountsOne) {
    Document doc;
    doc.AddParagraph("Расчет № 7", 14, ParagraphAlignment::kCentre, true);
    doc.AddParagraph("Первая\n\tвторая", 12, ParagraphAlignment::kLeft, false);
    EXPECT_EQ(doc.ParagraphCount(), 2);
    ASSERT_NE(doc.Paragraph(3), nullptr);
    EXPECT_EQ(doc.Paragraph(2)->Text(), "Первая");
    EXPECT_EQ(doc.Paragraph(3)->Text(), "\tвторая");
    EXPECT_EQ(doc.Paragraph(1)->alignment, ParagraphAlignment::kCentre);
    EXPECT_TRUE(doc.Paragraph(1)->chars[0].bold);
    EXPECT_EQ(doc.Paragraph(3)->chars[1].size_pt, 12);
}

TEST(DocumentTest, ScriptsMarkCharactersCountedInLettersNotBytes) {
    using enum VerticalPosition;
    Document doc;
    doc.AddParagraph("oС", 12, ParagraphAlignment::kLeft, false);
    // After the mode, the checks here bear out paragraph, count and first character: paragraph 1,
    // one character from character 1, so 'o' is raised and 'С' stays.
    doc.SetScript(ScriptMode::kSuperscript, 1, 1, 1);
    EXPECT_EQ(Positions(*doc.Paragraph(1)), (std::vector{kSuperscript, kBaseline}));

    doc.AddParagraph("Азот (N2)", 12, ParagraphAlignment::kLeft, false);
    // Only the 8th of the nine letters, the '2', is lowered; positions count each Cyrillic letter
    // as one, though in UTF-8 each takes two bytes.
    doc.SubscriptFrom("Азот (N2", 1);
    EXPECT_EQ(Positions(*doc.Paragraph(2)),
              (std::vector{kBaseline, kBaseline, kBaseline, kBaseline, kBaseline, kBaseline, kBaseline, kSubscript,
                           kBaseline}));

    // The last character, and a count that runs past the end, mark only what is there.
    doc.AddParagraph("м3", 12, ParagraphAlignment::kLeft, false);
    // Paragraph 3, five characters from the second: 'м3' has only two, so just the '3' is raised.
    doc.SetScript(ScriptMode::kSuperscript, 3, 5, 2);
    EXPECT_EQ(Positions(*doc.Paragraph(3)), (std::vector{kBaseline, kSuperscript}));
}

// A kept table prints on one page where it fits: its heading stays with it, no row splits, each row
// stays with the next; its columns share the text width by their weights.
TEST(DocumentTest, KeptTableHoldsItsRowsTogetherAndWeighsItsColumns) {
    Document doc;
    doc.AddParagraph("Исходные данные расчета", 12, ParagraphAlignment::kLeft, true);
    // Applies to the heading just added, so it stays on the table's page; it is the 1 in the
    // keepNext count below.
    doc.KeepWithNext();
    const int t = doc.AddTable(3, 3);
    doc.SetColumnWeights(t, {2, 1, 1});
    doc.KeepTogether(t);
    // The body XML is taken from memory without saving. Text width 10906 twips split 2:1:1 gives
    // 10906 × 2 / 4 = 5453 and 10906 / 4 = 2726.5, written as 2726.
    const std::string xml = doc.DocumentXml();
    const auto count = [&](const std::string& what) {
        std::size_t n = 0;
        for (auto at = xml.find(what); at != std::string::npos; at = xml.find(what, at + 1)) ++n;
        return n;
    };
    // One cantSplit for each of the three rows.
    EXPECT_EQ(count("<w:cantSplit/>"), 3u);
    // Row 3 is last and has no next row, so its cells carry no keepNext.
    EXPECT_EQ(count("<w:keepNext/>"), 1u + 2u * 3u);   // the heading and the cells of rows 1 and 2
    // The text width (A4 less two margins of 25 points: 11906 − 1000 twips) in halves and quarters.
    EXPECT_NE(xml.find("<w:gridCol w:w=\"5453\"/><w:gridCol w:w=\"2726\"/><w:gridCol w:w=\"2726\"/>"),
              std::string::npos);
    // Two weights for three columns throw std::out_of_range.
    EXPECT_THROW(doc.SetColumnWeights(t, {1, 1}), std::out_of_range);
}

// SetTableCell takes table, row and column from 1: row 5, column 4 of a four-column table is cell
// (5 − 1) × 4 + 3 = 19.
TEST(DocumentTest, TableCellsAreAddressedFromOne) {
    Document doc;
    const int t = doc.AddTable(5, 4);
    doc.SetTableCell(t, 1, 2, {"P мин.: 100 кПа", true, ParagraphAlignment::kCentre});
    doc.SetTableCell(t, 5, 4, {"12,5*", false, ParagraphAlignment::kCentre});
    EXPECT_EQ(doc.Table(1)->cells[1].text, "P мин.: 100 кПа");
    EXPECT_EQ(doc.Table(1)->cells[19].text, "12,5*");
    // Row 6, column 0 and table 2 (only one table exists) all throw.
    EXPECT_THROW(doc.SetTableCell(t, 6, 1, {}), std::out_of_range);
    EXPECT_THROW(doc.SetTableCell(t, 1, 0, {}), std::out_of_range);
    EXPECT_THROW(doc.SetTableCell(2, 1, 1, {}), std::out_of_range);
}

TEST(DocumentFileTest, SavedDocumentHoldsRunsTableChartAndRelationships) {
    Document doc;
    doc.AddParagraph("Температура 20 oС & <ниже>", 12, ParagraphAlignment::kLeft, true);
    // Counting letters, 'Температура 20 oС' puts 'o' at 16: eleven letters, a space, '20' and a
    // space come before it.
    doc.SetScript(ScriptMode::kSuperscript, 1, 1, 16);
    doc.AddParagraph("\tотступ", 12, ParagraphAlignment::kCentre, false);
    doc.SetTableCell(doc.AddTable(2, 2), 2, 2, {"Q наиб.", true, ParagraphAlignment::kCentre});
    DocChart chart;
    // The apostrophe in the sheet name is doubled inside the quoted reference, as the <c:f> checks
    // show.
    chart.sheet_name = "Лист 'А'";
    chart.look.title = "Q & δ";
    chart.look.x_axis_title = "Расход";
    chart.look.y_axis_title = "Погрешность, %";
    chart.look.x_range = "A3:A5";
    chart.look.y_range = "B3:B5";
    chart.look.x_min = 0;
    chart.look.x_max = 300;
    chart.look.x_major = 50;
    chart.look.width_pt = 540;
    chart.x = {10, 100.5, 250};
    chart.y = {3.25, 1.5, 1};
    // These bytes are stored unchanged as the embedded xlsx part.
    chart.workbook = "PK-embedded";
    doc.AddChart(chart);

    const test::TempFolder dir;
    const auto path = dir.path() / "report.docx";
    std::string error;
    // The second argument receives the error text, which is printed if saving fails.
    ASSERT_TRUE(doc.Save(path, &error)) << error;
    const auto parts = ReadPackage(path);

    // Each of these parts must exist and parse as XML; the embedded workbook is only compared byte
    // for byte.
    for (const char* name : {"[Content_Types].xml", "_rels/.rels", "word/document.xml", "word/_rels/document.xml.rels",
                             "word/charts/chart1.xml", "word/charts/_rels/chart1.xml.rels"}) {
        ASSERT_TRUE(parts.count(name)) << name;
        EXPECT_EQ(XmlError(parts.at(name)), "") << name;
    }
    EXPECT_EQ(parts.at("word/embeddings/Microsoft_Excel_Worksheet1.xlsx"), "PK-embedded");
    const std::string& types = parts.at("[Content_Types].xml");
    EXPECT_NE(types.find("PartName=\"/word/charts/chart1.xml\" "
                         "ContentType=\"application/vnd.openxmlformats-officedocument.drawingml.chart+xml\""),
              std::string::npos);
    EXPECT_NE(types.find("Extension=\"xlsx\""), std::string::npos);
    EXPECT_NE(types.find("PartName=\"/word/document.xml\""), std::string::npos);
    EXPECT_NE(parts.at("_rels/.rels").find("Target=\"word/document.xml\""), std::string::npos);
    const std::string& rels = parts.at("word/_rels/document.xml.rels");
    EXPECT_NE(rels.find("Id=\"rIdChart1\""), std::string::npos);
    EXPECT_NE(rels.find("Target=\"charts/chart1.xml\""), std::string::npos);
    EXPECT_NE(parts.at("word/charts/_rels/chart1.xml.rels").find("Target=\"../embeddings/Microsoft_Excel_Worksheet1.xlsx\""),
              std::string::npos);

    // A smoothed scatter, its values cached, its cells named on the quoted sheet, its scales fixed.
    const std::string& c = parts.at("word/charts/chart1.xml");
    // In the scale fragment max comes before min, so the element order is part of the check; rId1
    // refers to the chart's own relationships, which point at the embedded workbook.
    for (const char* part : {
             "<c:scatterStyle val=\"smoothMarker\"/>",
             "<c:f>'Лист ''А'''!$A$3:$A$5</c:f>",
             "<c:f>'Лист ''А'''!$B$3:$B$5</c:f>",
             "<c:ptCount val=\"3\"/><c:pt idx=\"0\"><c:v>10</c:v></c:pt><c:pt idx=\"1\"><c:v>100.5</c:v>",
             "<c:pt idx=\"0\"><c:v>3.25</c:v></c:pt>",
             "<a:t>Q &amp; δ</a:t>",
             "<a:t>Расход</a:t>",
             "<a:t>Погрешность, %</a:t>",
             "<c:max val=\"300\"/><c:min val=\"0\"/>",
             "<c:majorUnit val=\"50\"/>",
             "<c:externalData r:id=\"rId1\">",
         })
        EXPECT_NE(c.find(part), std::string::npos) << part;

    const std::string& xml = parts.at("word/document.xml");
    // The raised 'o' splits the first paragraph into three runs: the text before it, the 'o', and
    // the rest, with &, < and > escaped.
    EXPECT_NE(xml.find("<w:t xml:space=\"preserve\">Температура 20 </w:t>"), std::string::npos);
    EXPECT_NE(xml.find("<w:vertAlign w:val=\"superscript\"/></w:rPr><w:t xml:space=\"preserve\">o</w:t>"),
              std::string::npos);
    EXPECT_NE(xml.find("С &amp; &lt;ниже&gt;"), std::string::npos);
    // A leading tab becomes a <w:tab/> element before the text run.
    EXPECT_NE(xml.find("<w:tab/><w:t xml:space=\"preserve\">отступ</w:t>"), std::string::npos);
    EXPECT_NE(xml.find("<w:jc w:val=\"center\"/>"), std::string::npos);
    EXPECT_NE(xml.find("Q наиб."), std::string::npos);
    EXPECT_NE(xml.find("<c:chart xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" r:id=\"rIdChart1\"/>"),
              std::string::npos);
    // At 12700 EMU per point, 540 × 12700 = 6858000.
    EXPECT_NE(xml.find("cx=\"6858000\""), std::string::npos);   // 540 pt
    // 25 pt at 20 twips per point is 500 twips, the margin also taken off the text width above.
    EXPECT_NE(xml.find("w:top=\"500\""), std::string::npos);     // 25 pt margins
}

}  // namespace
}  // namespace veltor
