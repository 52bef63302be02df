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

std::vector<VerticalPosition> Positions(const DocParagraph& p) {
    std::vector<VerticalPosition> out;
    for (const auto& c : p.chars) out.push_back(c.position);
    return out;
}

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
    doc.SetScript(ScriptMode::kSuperscript, 1, 1, 1);
    EXPECT_EQ(Positions(*doc.Paragraph(1)), (std::vector{kSuperscript, kBaseline}));

    doc.AddParagraph("Азот (N2)", 12, ParagraphAlignment::kLeft, false);
    doc.SubscriptFrom("Азот (N2", 1);
    EXPECT_EQ(Positions(*doc.Paragraph(2)),
              (std::vector{kBaseline, kBaseline, kBaseline, kBaseline, kBaseline, kBaseline, kBaseline, kSubscript,
                           kBaseline}));

    // The last character, and a count that runs past the end, mark only what is there.
    doc.AddParagraph("м3", 12, ParagraphAlignment::kLeft, false);
    doc.SetScript(ScriptMode::kSuperscript, 3, 5, 2);
    EXPECT_EQ(Positions(*doc.Paragraph(3)), (std::vector{kBaseline, kSuperscript}));
}

TEST(DocumentTest, TableCellsAreAddressedFromOne) {
    Document doc;
    const int t = doc.AddTable(5, 4);
    doc.SetTableCell(t, 1, 2, {"P мин.: 100 кПа", true, ParagraphAlignment::kCentre});
    doc.SetTableCell(t, 5, 4, {"12,5*", false, ParagraphAlignment::kCentre});
    EXPECT_EQ(doc.Table(1)->cells[1].text, "P мин.: 100 кПа");
    EXPECT_EQ(doc.Table(1)->cells[19].text, "12,5*");
    EXPECT_THROW(doc.SetTableCell(t, 6, 1, {}), std::out_of_range);
    EXPECT_THROW(doc.SetTableCell(t, 1, 0, {}), std::out_of_range);
    EXPECT_THROW(doc.SetTableCell(2, 1, 1, {}), std::out_of_range);
}

// The smallest valid PNG: one transparent pixel.
const std::string kPixelPng(
    "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89\0\0\0\rIDATx\x9c"
    "c\xf8\x0f\0\0\x01\x01\0\x05\x18\xd8N\0\0\0\0IEND\xae\x42\x60\x82",
    67);

TEST(DocumentFileTest, SavedDocumentHoldsRunsTablePictureAndRelationships) {
    Document doc;
    doc.AddParagraph("Температура 20 oС & <ниже>", 12, ParagraphAlignment::kLeft, true);
    doc.SetScript(ScriptMode::kSuperscript, 1, 1, 16);
    doc.AddParagraph("\tотступ", 12, ParagraphAlignment::kCentre, false);
    doc.SetTableCell(doc.AddTable(2, 2), 2, 2, {"Q наиб.", true, ParagraphAlignment::kCentre});
    doc.AddPicture(kPixelPng, 540, 400);

    const test::TempFolder dir;
    const auto path = dir.path() / "report.docx";
    std::string error;
    ASSERT_TRUE(doc.Save(path, &error)) << error;
    const auto parts = ReadPackage(path);

    for (const char* name :
         {"[Content_Types].xml", "_rels/.rels", "word/document.xml", "word/_rels/document.xml.rels"}) {
        ASSERT_TRUE(parts.count(name)) << name;
        EXPECT_EQ(XmlError(parts.at(name)), "") << name;
    }
    ASSERT_TRUE(parts.count("word/media/image1.png"));
    EXPECT_EQ(parts.at("word/media/image1.png"), kPixelPng);
    EXPECT_NE(parts.at("[Content_Types].xml").find("Extension=\"png\""), std::string::npos);
    EXPECT_NE(parts.at("[Content_Types].xml").find("PartName=\"/word/document.xml\""), std::string::npos);
    EXPECT_NE(parts.at("_rels/.rels").find("Target=\"word/document.xml\""), std::string::npos);
    EXPECT_NE(parts.at("word/_rels/document.xml.rels").find("Id=\"rIdImage1\""), std::string::npos);
    EXPECT_NE(parts.at("word/_rels/document.xml.rels").find("Target=\"media/image1.png\""), std::string::npos);

    const std::string& xml = parts.at("word/document.xml");
    EXPECT_NE(xml.find("<w:t xml:space=\"preserve\">Температура 20 </w:t>"), std::string::npos);
    EXPECT_NE(xml.find("<w:vertAlign w:val=\"superscript\"/></w:rPr><w:t xml:space=\"preserve\">o</w:t>"),
              std::string::npos);
    EXPECT_NE(xml.find("С &amp; &lt;ниже&gt;"), std::string::npos);
    EXPECT_NE(xml.find("<w:tab/><w:t xml:space=\"preserve\">отступ</w:t>"), std::string::npos);
    EXPECT_NE(xml.find("<w:jc w:val=\"center\"/>"), std::string::npos);
    EXPECT_NE(xml.find("Q наиб."), std::string::npos);
    EXPECT_NE(xml.find("r:embed=\"rIdImage1\""), std::string::npos);
    EXPECT_NE(xml.find("cx=\"6858000\""), std::string::npos);   // 540 pt
    EXPECT_NE(xml.find("w:top=\"500\""), std::string::npos);     // 25 pt margins
}

}  // namespace
}  // namespace veltor
