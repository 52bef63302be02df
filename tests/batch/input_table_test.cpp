#include "batch/input_table.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>
#include <map>

#include "../core/temp_folder.h"
#include "reports/xlsx_writer.h"

namespace veltor {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// A workbook of the given parts, written as another spreadsheet program might write them.
void WriteWorkbook(const std::filesystem::path& path, const std::map<std::string, std::string>& parts) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, text] : parts)
        ASSERT_GE(zip_file_add(archive, name.c_str(), zip_source_buffer(archive, text.data(), text.size(), 0), 0), 0);
    ASSERT_EQ(zip_close(archive), 0);
}

struct CsvCase {
    const char* name;
    std::string text;
    std::vector<std::string> header;
    Rows rows;
    std::vector<int> lines;
};

TEST(CsvTable, DelimiterQuotesLineBreaksAndEmptyLines) {
    const CsvCase cases[] = {
        {"comma", "a,b\n1,2\n", {"a", "b"}, {{"1", "2"}}, {2}},
        // Decimal commas in a semicolon file stay in their cell.
        {"semicolon", "a;b\r\n0,5;2,25\r\n", {"a", "b"}, {{"0,5", "2,25"}}, {2}},
        {"byte order mark, no last line break", "\xEF\xBB\xBF" "a,b\n1,2", {"a", "b"}, {{"1", "2"}}, {2}},
        // A mark that does not start the file is no part of a column's name either.
        {"byte order marks inside the header", "\n\xEF\xBB\xBF" "a, \xEF\xBB\xBF" "b\n1,2\n", {"a", "b"}, {{"1", "2"}}, {3}},
        // Quotes with a doubled quote, the other delimiter and a line break inside; the row after
        // the quoted line break keeps its own line number.
        {"quoted", "a,b\n\"x, \"\"y\"\"\",\"two\nlines\"\n3,4\n", {"a", "b"}, {{"x, \"y\"", "two\nlines"}, {"3", "4"}}, {2, 4}},
        {"empty lines and short rows", "a,b\n\n1\n,\n5,6\n", {"a", "b"}, {{"1"}, {"5", "6"}}, {3, 5}},
        // A line holding only a note beside the table (a column without a header) is no row to compute.
        {"notes beside the table", "a,,b\n1,,2\n,note,\n,,,more\n3\n", {"a", "b"}, {{"1", "2"}, {"3"}}, {2, 5}},
    };
    for (const CsvCase& c : cases) {
        std::string error;
        const auto table = ParseCsv(c.text, error);
        ASSERT_TRUE(table) << c.name << ": " << error;
        EXPECT_EQ(table->header, c.header) << c.name;
        EXPECT_EQ(table->rows, c.rows) << c.name;
        EXPECT_EQ(table->row_numbers, c.lines) << c.name;
    }
}

TEST(CsvTable, UnterminatedQuoteAndForeignEncodingAreRefused) {
    std::string error;
    EXPECT_FALSE(ParseCsv("a,b\n1,\"open\n2,3\n", error));
    EXPECT_EQ(error, "строка 2: кавычка не закрыта");
    EXPECT_FALSE(ParseCsv("a,b\n\xE4\xE0,1\n", error));   // cp1251 "да"
    EXPECT_EQ(error, "файл не в кодировке UTF-8");
}

TEST(WorkbookTable, FirstSheetNumbersTextsAndGapsAsTheSpreadsheetWroteThem) {
    const test::TempFolder dir;
    const auto path = dir.path() / "in.xlsx";
    PlainSheet sheet{"Входные", {"pressure_mpa", "medium", "setting"}, {}};
    sheet.rows.push_back({{0.5, ""}, {std::nullopt, "Воздух"}, {500, ""}});
    sheet.rows.push_back({{std::nullopt, ""}, {std::nullopt, "азот"}, {0.25, ""}});
    PlainSheet other{"Второй", {"x"}, {{{1, ""}}}};
    ASSERT_TRUE(SavePlainWorkbook(path, {sheet, other}).ok());
    std::string error;
    const auto table = ReadInputTable(path, error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(table->header, (std::vector<std::string>{"pressure_mpa", "medium", "setting"}));
    EXPECT_EQ(table->rows, (Rows{{"0.5", "Воздух", "500"}, {"", "азот", "0.25"}}));
    EXPECT_EQ(table->row_numbers, (std::vector<int>{2, 3}));

    std::ofstream(dir.path() / "not.xlsx") << "a,b\n";
    EXPECT_FALSE(ReadInputTable(dir.path() / "not.xlsx", error));
    EXPECT_EQ(error, "файл не является книгой Excel (.xlsx)");
    EXPECT_FALSE(ReadInputTable(dir.path() / "missing.csv", error));
    EXPECT_EQ(error, "файл не найден");
}

// Other writers put the main namespace on a prefix, split shared strings into runs, add the reading of
// East Asian text, keep blank strings, escape and quote text their own way and name the sheet parts as
// they like.
TEST(WorkbookTable, PartsAsOtherSpreadsheetProgramsWriteThem) {
    const std::string ns = R"(xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";
    const std::map<std::string, std::string> parts = {
        {"xl/workbook.xml",
         R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
         "<x:workbook " + ns + R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
         R"(<x:sheets><x:sheet name="Данные" sheetId="1" r:id="rId3"/></x:sheets></x:workbook>)"},
        {"xl/_rels/workbook.xml.rels",
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="rId1" Type="styles" Target="styles.xml"/>)"
         R"(<Relationship Id="rId3" Type="worksheet" Target="/xl/worksheets/data.xml"/></Relationships>)"},
        {"xl/sharedStrings.xml",
         "<x:sst " + ns + R"( count="4" uniqueCount="4">)"
         "<x:si><x:t>medium</x:t></x:si>"
         R"(<x:si><x:r><x:t>Tom &amp; </x:t></x:r><x:r><x:rPr><x:b/></x:rPr><x:t xml:space="preserve">Jerry</x:t></x:r></x:si>)"
         R"(<x:si><x:t>漢字</x:t><x:rPh sb="0" eb="2"><x:t>かんじ</x:t></x:rPh><x:phoneticPr fontId="1"/></x:si>)"
         R"(<x:si><x:t xml:space="preserve"> </x:t></x:si></x:sst>)"},
        {"xl/worksheets/sheet1.xml", "<x:worksheet " + ns + "><x:sheetData/></x:worksheet>"},
        {"xl/worksheets/data.xml",
         "<x:worksheet " + ns + "><x:sheetData>\r\n"
         R"(<x:row r="1"><x:c r="A1" t="s"><x:v>0</x:v></x:c><x:c r="B1" t="s"><x:v>1</x:v></x:c></x:row>)"
         R"(<x:row r="3"><x:c r="A3" t="s"><x:v>2</x:v></x:c><x:c r="B3" t="inlineStr"><x:is><x:t>a &lt; b</x:t></x:is></x:c>)"
         R"(<x:c r="C3" t="s"><x:v>3</x:v></x:c></x:row>)"
         R"(<x:row r="4"><x:c r="A4"><x:v>&#49;.5</x:v></x:c><x:c r="B4" t="str"><x:f>A1</x:f><x:v><![CDATA[<none>]]></x:v></x:c></x:row>)"
         "</x:sheetData></x:worksheet>"},
    };
    const test::TempFolder dir;
    const auto path = dir.path() / "other.xlsx";
    WriteWorkbook(path, parts);
    std::string error;
    const auto table = ReadInputTable(path, error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(table->header, (std::vector<std::string>{"medium", "Tom & Jerry"}));
    // C3 has no header: a note beside the table, not a column of it.
    EXPECT_EQ(table->rows, (Rows{{"漢字", "a < b"}, {"1.5", "<none>"}}));
    EXPECT_EQ(table->row_numbers, (std::vector<int>{3, 4}));
}

// A sheet that is not well-formed XML, or needs an entity XML does not predefine, is refused and says
// why; none of it is read.
TEST(WorkbookTable, BrokenSheetIsRefusedWithTheReason) {
    const std::string row = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>";
    const std::string end = "</t></is></c></row></sheetData></worksheet>";
    const std::pair<const char*, std::string> cases[] = {
        {"cut short", row + "medium"},
        {"undeclared entity", row + "a&nbsp;b" + end},
        {"bare ampersand", row + "Tom & Jerry" + end},
        {"element inside a value", row + "a<b/>c" + end},
        {"entity the sheet declares itself", "<!DOCTYPE worksheet [<!ENTITY e \"medium\">]>" + row + "&e;" + end},
    };
    const test::TempFolder dir;
    const auto path = dir.path() / "broken.xlsx";
    for (const auto& [name, sheet] : cases) {
        WriteWorkbook(path, {{"xl/worksheets/sheet1.xml", sheet}});
        std::string error;
        EXPECT_FALSE(ReadInputTable(path, error)) << name;
        const std::string_view damaged = "часть книги xl/worksheets/sheet1.xml повреждена: ";
        EXPECT_TRUE(error.starts_with(damaged) && error.size() > damaged.size()) << name << ": " << error;
    }
}

}  // namespace
}  // namespace veltor
