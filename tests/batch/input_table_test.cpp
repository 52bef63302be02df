#include "batch/input_table.h"

#include <gtest/gtest.h>

#include <fstream>

#include "../core/temp_folder.h"
#include "reports/xlsx_writer.h"

namespace veltor {
namespace {

using Rows = std::vector<std::vector<std::string>>;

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
        // Quotes with a doubled quote, the other delimiter and a line break inside; the row after
        // the quoted line break keeps its own line number.
        {"quoted", "a,b\n\"x, \"\"y\"\"\",\"two\nlines\"\n3,4\n", {"a", "b"}, {{"x, \"y\"", "two\nlines"}, {"3", "4"}}, {2, 4}},
        {"empty lines and short rows", "a,b\n\n1\n,\n5,6\n", {"a", "b"}, {{"1"}, {"5", "6"}}, {3, 5}},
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

}  // namespace
}  // namespace veltor
