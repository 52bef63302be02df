// Tables as spreadsheets and other programs really write them, and tables made to break a reader.
#include <gtest/gtest.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <sstream>

#include "../core/separator_guard.h"
#include "../core/temp_folder.h"
#include "../reports/package_reader.h"
#include "batch/batch.h"
#include "batch/batch_output.h"
#include "calc/saved_calculation.h"
#include "cli/commands.h"

namespace veltor {
namespace {

namespace fs = std::filesystem;

// Writes a package holding only the given parts; ZIP_TRUNCATE replaces a file already at the path,
// which the loop over hostile cases needs. With freep 0 libzip does not free the buffers; it reads
// them at zip_close, while parts is still alive. No workbook part or content types are written,
// yet the reader finds xl/worksheets/sheet1.xml, as these tests expect.
void WriteParts(const fs::path& path, const std::map<std::string, std::string>& parts) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, text] : parts)
        ASSERT_GE(zip_file_add(archive, name.c_str(), zip_source_buffer(archive, text.data(), text.size(), 0), 0), 0);
    ASSERT_EQ(zip_close(archive), 0);
}

// Wraps rows in a worksheet and its sheetData, in the main spreadsheet namespace.
std::string Sheet(const std::string& rows) {
    return R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" + rows +
           "</sheetData></worksheet>";
}

// Error() is read after the loop because Next returns false both at the end and when the reading
// stops, and only the error text tells the two apart; ignored, if given, receives the columns
// dropped from the table.
std::vector<TableRow> ReadAll(const fs::path& path, std::string& error, std::vector<std::string>* ignored = nullptr) {
    std::vector<TableRow> rows;
    auto reader = OpenTable(path, error);
    if (!reader) return rows;
    TableRow row;
    while (reader->Next(row)) rows.push_back(row);
    error = reader->Error();
    if (ignored) *ignored = reader->IgnoredColumns();
    return rows;
}

// A point calculation every row of these tables shares: only the cells under test vary.
const char* const kPointHeader[] = {"calculation_type", "device.family", "device.modification", "device.dn", "medium",
                                    "pressure_mpa", "temperature_c", "setting"};
// An error_at_flow point for air, in the column order of kPointHeader; column 1 is the family.
const char* const kPointRow[] = {"error_at_flow", "ВЕЛТОР-ВХ7", "Полнопроходной - ППС", "100", "Воздух", "0.5", "20", "400"};

TEST(OfficeWorkbook, DatesNotesMergedCellsAndFormulasAsAReaderOfTheSheetSeesThem) {
    const test::TempFolder dir;
    const fs::path path = dir.path() / "office.xlsx";
    lxw_workbook* wb = workbook_new(path.c_str());
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "dd.mm.yyyy");
    lxw_format* time = workbook_add_format(wb);
    format_set_num_format(time, "[h]:mm");
    lxw_format* fixed = workbook_add_format(wb);
    format_set_num_format(fixed, "0.00");
    // Header in sheet row 1; data in rows 2..6.
    for (int c = 0; c < 8; ++c) worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c), kPointHeader[c], nullptr);
    // Every data cell except the family is written as text; the family comes from a merge over
    // B2:B4, whose value the file keeps only in B2, so the reader must fill B3 and B4.
    for (int r = 1; r <= 5; ++r)
        for (int c = 0; c < 8; ++c)
            if (c != 1) worksheet_write_string(ws, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), kPointRow[c], nullptr);
    // The family merged over rows 2..4, as a reader of the sheet sees it in each of them.
    worksheet_merge_range(ws, 1, 1, 3, 1, "ВЕЛТОР-ВХ7", nullptr);
    worksheet_write_string(ws, 4, 1, "ВЕЛТОР-ВХ7", nullptr);
    worksheet_write_string(ws, 5, 1, "ВЕЛТОР-ВХ7", nullptr);
    // F2 becomes a number in a two-decimal format, and its row is accepted.
    worksheet_write_number(ws, 1, 5, 0.5, fixed);   // a number shown with two decimals is a number
    // F3 holds serial 1 in a date format and is refused as a date, though its stored value is a
    // plain number.
    worksheet_write_number(ws, 2, 5, 1, date);      // 01.01.1900
    // H4, the setting, holds 0.5 in an hours format and is refused as a date too.
    worksheet_write_number(ws, 3, 7, 0.5, time);    // 12:00
    worksheet_write_string(ws, 4, 9, "проверить позже", nullptr);   // a note two columns beside the table
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);

    std::string error;
    std::vector<std::string> ignored;
    const auto rows = ReadAll(path, error, &ignored);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(ignored, std::vector<std::string>{"J"});
    for (const TableRow& r : rows) EXPECT_EQ(r.cells[1].text, "ВЕЛТОР-ВХ7") << r.number;

    const Json base = SavedCalculationJson(NewCalculation());
    std::vector<std::string> header(std::begin(kPointHeader), std::end(kPointHeader));
    // One expected refusal for each data row, sheet rows 2..6 in order.
    const std::string refusals[] = {
        "",
        "столбец pressure_mpa: ячейка F3 содержит дату, а не число",
        "столбец setting: ячейка H4 содержит дату, а не число",
        "",
        "",
    };
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(MakeRowRequest(base, header, rows[i]).refusal, refusals[i]) << rows[i].number;
}

TEST(OfficeWorkbook, AFormulaWithoutItsValueRefusesItsRowAndSaysWhatToDo) {
    const test::TempFolder dir;
    const fs::path path = dir.path() / "formula.xlsx";
    // Rows 2..4 are absent from the sheet and give no rows, so only rows 5 and 6 are read.
    WriteParts(path, {{"xl/worksheets/sheet1.xml",
                       Sheet(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>pressure_mpa</t></is></c></row>)"
                             R"(<row r="5"><c r="A5"><f>B5*2</f></c></row>)"
                             R"(<row r="6"><c r="A6"><f>B6*2</f><v>1.6</v></c></row>)")}});
    std::string error;
    const auto rows = ReadAll(path, error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(rows.size(), 2u);
    const Json base = SavedCalculationJson(NewCalculation());
    // Reading accepts the formula cell; the refusal comes only when a request is made from its
    // row.
    EXPECT_EQ(MakeRowRequest(base, {"pressure_mpa"}, rows[0]).refusal,
              "ячейка A5: формула без сохраненного значения; откройте и сохраните файл в табличном редакторе");
    // A formula with a stored value reads as that value.
    EXPECT_EQ(rows[1].cells[0].text, "1.6");
}

// Sheets that once cost gigabytes, crashed or were read as blanks.
TEST(HostileWorkbook, DamageAndCellsOutsideTheSheetStopTheReadingWithThePartNamed) {
    // Header cell A1 names pressure_mpa through shared string 0.
    const std::string header = R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)";
    const std::string sst = R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
    struct Case {
        const char* name;
        std::map<std::string, std::string> parts;
        std::string error;
    };
    // 2147483648 is one past the largest 32-bit int; XFE is the column after XFD; the rows must
    // rise; &nbsp; is not an entity XML defines, so the shared strings fail to parse and the
    // message gives the parser's position.
    const Case cases[] = {
        {"row number past int",
         {{"xl/sharedStrings.xml", sst + "<si><t>pressure_mpa</t></si></sst>"},
          {"xl/worksheets/sheet1.xml", Sheet(header + R"(<row r="2147483648"><c><v>1</v></c></row>)")}},
         "часть книги xl/worksheets/sheet1.xml повреждена: строка \"2147483648\" вне листа (1..1 048 576)"},
        {"column past XFD",
         {{"xl/sharedStrings.xml", sst + "<si><t>pressure_mpa</t></si></sst>"},
          {"xl/worksheets/sheet1.xml", Sheet(header + R"(<row r="2"><c r="XFE2"><v>1</v></c></row>)")}},
         "часть книги xl/worksheets/sheet1.xml повреждена: ячейка XFE2 вне листа (A1:XFD1048576)"},
        {"rows out of order",
         {{"xl/sharedStrings.xml", sst + "<si><t>pressure_mpa</t></si></sst>"},
          {"xl/worksheets/sheet1.xml", Sheet(header + R"(<row r="3"/><row r="2"/>)")}},
         "часть книги xl/worksheets/sheet1.xml повреждена: строка 2 после строки 3"},
        // Damaged shared strings once read as blanks, which took the base calculation's values.
        {"damaged shared strings",
         {{"xl/sharedStrings.xml", sst + "<si><t>pressure_mpa</t></si><si><t>1,6</t></si><si><t>a &nbsp; b</t></si></sst>"},
          {"xl/worksheets/sheet1.xml", Sheet(header + R"(<row r="2"><c r="A2" t="s"><v>1</v></c></row>)")}},
         "часть книги xl/sharedStrings.xml повреждена: undefined entity (строка 1, столбец 128)"},
    };
    const test::TempFolder dir;
    for (const Case& c : cases) {
        // One path serves all cases, since WriteParts truncates it each time.
        const fs::path path = dir.path() / "hostile.xlsx";
        WriteParts(path, c.parts);
        std::string error;
        const auto rows = ReadAll(path, error);
        // None of these errors comes with any rows.
        EXPECT_TRUE(rows.empty()) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

TEST(HostileWorkbook, AWideSparseSheetIsReadInLittleMemoryAndAnUnreadableCellIsAMessage) {
    // Row 2 holds only XFD2, a cell with no header above it; rows 3..10002 hold 1 under
    // pressure_mpa.
    std::string rows = R"(<row r="1"><c r="A1" t="inlineStr"><is><t>pressure_mpa</t></is></c></row>)"
                       R"(<row r="2"><c r="XFD2" t="inlineStr"><is><t>x</t></is></c></row>)";
    for (int r = 3; r < 10003; ++r) rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\"><v>1</v></c></row>";
    // Row 10003 points at shared string 7 in a workbook with no shared strings part.
    rows += R"(<row r="10003"><c r="A10003" t="s"><v>7</v></c></row>)";
    const test::TempFolder dir;
    const fs::path path = dir.path() / "wide.xlsx";
    WriteParts(path, {{"xl/worksheets/sheet1.xml", Sheet(rows)}});
    std::string error;
    std::vector<std::string> ignored;
    const auto read = ReadAll(path, error, &ignored);
    ASSERT_TRUE(error.empty()) << error;
    // 10 000 rows of ones plus row 10003.
    ASSERT_EQ(read.size(), 10001u);   // the row of XFD2 holds nothing of the table
    EXPECT_EQ(ignored, std::vector<std::string>{"XFD"});
    // Each row is as wide as the header, not as its widest cell, which keeps a sheet reaching XFD
    // small in memory.
    for (const TableRow& r : read) EXPECT_EQ(r.cells.size(), 1u);
    // A missing shared string marks only its own row with a problem and the reading goes on,
    // unlike the damage above.
    EXPECT_EQ(read.back().problems, std::vector<std::string>{"ячейка A10003: нет общей строки \"7\" книги"});
}

// A workbook holds a character XML cannot (a carriage return) as "_x000D_", and the "_" of a text that
// only looks like such an escape as "_x005F_": read as the characters, written back the same way.
TEST(WorkbookText, EscapedCharactersReadAsThemselvesAndWriteBackTheSame) {
    const test::TempFolder dir;
    const fs::path in = dir.path() / "escaped.xlsx";
    // An inline string cell with no cell reference, which the reader places by its order in the
    // row.
    auto text = [](const char* t) { return std::string(R"(<c t="inlineStr"><is><t>)") + t + "</t></is></c>"; };
    // The header's first cell comes from the shared string medium and row 2's first from one whose
    // _x0009_ is a tab; a..d name the other columns.
    WriteParts(in, {{"xl/sharedStrings.xml", R"(<sst><si><t>medium</t></si><si><t>tab_x0009_end</t></si></sst>)"},
                    {"xl/worksheets/sheet1.xml",
                     Sheet(R"(<row r="1"><c t="s"><v>0</v></c>)" + text("a") + text("b") + text("c") + text("d") + "</row>" +
                           R"(<row r="2"><c t="s"><v>1</v></c>)" + text("1_x000D_2") + text("_x005F_x0041_") +
                           text("_xD83D__xDE00_ _x41_") + text("_x0000_ _xD800_") + "</row>")}});
    std::string error;
    const auto table = ReadInputTable(in, error);
    ASSERT_TRUE(table) << error;
    // A lone half of a surrogate pair and NUL are no characters of a cell: their escapes stay text.
    const std::vector<std::string> expected = {"tab\tend", "1\r2", "_x0041_", "\xF0\x9F\x98\x80 _x41_", "_x0000_ _xD800_"};
    // _xD83D_ and _xDE00_ join into one four-byte UTF-8 character; _x41_ has only two hex digits
    // and stays text.
    ASSERT_EQ(table->rows, std::vector<std::vector<std::string>>{expected});

    // The expected texts go back as the input cells of a results row with an empty outcome.
    ResultsTable results(table->header, dir.path());
    TableRow row;
    for (const std::string& cell : expected) row.cells.push_back({cell, false, ""});
    results.Add(row, RowOutcome{});
    const fs::path out = dir.path() / "out.xlsx";
    ASSERT_TRUE(results.Save(out, OutputFormat{}).ok());
    const std::string sheet = test::ReadPackage(out).at("xl/worksheets/sheet1.xml");
    // The carriage return is escaped again, and the underscore of text that looks like an escape
    // gets its _x005F_ back.
    EXPECT_NE(sheet.find(">1_x000D_2<"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find(">_x005F_x0041_<"), std::string::npos) << sheet;
    const auto back = ReadInputTable(out, error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->rows.size(), 1u);
    // Only the first five columns are inputs; the result columns after them are not compared.
    EXPECT_EQ(std::vector<std::string>(back->rows[0].begin(), back->rows[0].begin() + 5), expected);
}

// The command line over a CSV: one results table, read back by a CSV reader, text that a spreadsheet
// would run as a formula defused, the input's separators kept.
TEST(BatchCsvOutput, OneTableWithFormulaTextDefusedAndTheInputsSeparators) {
    // Point separator, so the numbers of the output must carry points like the input.
    test::SeparatorGuard point('.');
    const test::TempFolder dir;
    const fs::path in = dir.path() / "in.csv";
    // The header ends in a comma, which gives a ninth column with no header; the second row's note
    // there draws the warning on column 9, and its medium is formula text.
    std::ofstream(in) << "calculation_type,device.family,device.modification,device.dn,medium,pressure_mpa,"
                         "temperature_c,setting,\n"
                         "error_at_flow,ВЕЛТОР-ВХ7,Полнопроходной - ППС,100,Воздух,0.5,-5,400,\n"
                         "error_at_flow,ВЕЛТОР-ВХ7,Полнопроходной - ППС,100,=HYPERLINK(\"http://x\"),0.5,20,400,заметка\n";
    const std::string input = in.string(), output = (dir.path() / "out.csv").string();
    // --messages-csv also writes out-messages.csv beside the output, checked at the end.
    std::vector<std::string_view> args = {input, "-o", output, "--messages-csv"};
    std::ostringstream out, err;
    ASSERT_EQ(cli::RunBatchCommand(args, out, err), 0) << err.str();
    EXPECT_NE(err.str().find("warning: values in columns without a header ignored: столбец 9"), std::string::npos)
        << err.str();
    std::ifstream f(output);
    std::stringstream text;
    text << f.rdbuf();
    // Fields with "," and decimal points, as the input; no second table after a blank line.
    EXPECT_EQ(text.str().find("\r\n\r\n"), std::string::npos);
    EXPECT_NE(text.str().find("\r\nerror_at_flow,ВЕЛТОР-ВХ7,Полнопроходной - ППС,100,Воздух,0.5,-5,400,,"),
              std::string::npos)
        << text.str().substr(0, 2000);
    // The formula text is quoted, its inner quotes doubled and an apostrophe put before it, so a
    // spreadsheet shows it as text.
    EXPECT_NE(text.str().find(",\"'=HYPERLINK(\"\"http://x\"\")\","), std::string::npos);
    std::string error;
    // Reading the output back with the CSV parser proves it is one table holding both input rows.
    const auto table = ParseCsv(text.str(), error);
    ASSERT_TRUE(table) << error;
    ASSERT_EQ(table->rows.size(), 2u);
    const auto at = std::find(table->header.begin(), table->header.end(), "Погрешность, %");
    ASSERT_NE(at, table->header.end());
    const auto column = static_cast<std::size_t>(at - table->header.begin());
    // The error of the air row at -5 °C is a number written with a point.
    EXPECT_TRUE(CellNumber(table->rows[0][column])) << table->rows[0][column];
    EXPECT_EQ(table->rows[0][column].find(','), std::string::npos) << table->rows[0][column];
    EXPECT_TRUE(fs::exists(dir.path() / "out-messages.csv"));
}

TEST(BatchXlsxOutput, NumbersAsPrintedAndAnOverLongCellIsCutWithAMessage) {
    const test::TempFolder dir;
    const fs::path in = dir.path() / "in.csv";
    {
        std::ofstream f(in);
        // Semicolons separate the fields and commas mark the decimals; the second row's medium is
        // 40 000 characters long.
        f << "calculation_type;device.family;device.modification;device.dn;medium;pressure_mpa;temperature_c;setting\n"
             "error_at_flow;ВЕЛТОР-ВХ7;Полнопроходной - ППС;100;Воздух;0,50;20;400\n"
             "error_at_flow;ВЕЛТОР-ВХ7;Полнопроходной - ППС;100;"
          << std::string(40000, 'x') << ";0,5;20;400\n";
    }
    std::string error;
    const auto table = OpenTable(in, error);
    ASSERT_TRUE(table) << error;
    BatchProgress progress;
    const fs::path out = dir.path() / "out.xlsx";
    // FormatFor takes the output format from the input table, with ',' as the decimal separator.
    const BatchFileRun run = RunBatchFile(*table, std::nullopt, out, FormatFor(*table, std::nullopt, ','), 1, progress);
    ASSERT_TRUE(run.saved.ok()) << run.saved.message;
    const auto parts = test::ReadPackage(out);
    const std::string& sheet = parts.at("xl/worksheets/sheet1.xml");
    // 0,50 is stored as 0.5 with a format of two decimals; the long text, cut, stays in its cell.
    EXPECT_NE(sheet.find("<v>0.5</v>"), std::string::npos);
    EXPECT_NE(parts.at("xl/styles.xml").find("formatCode=\"0.00\""), std::string::npos);
    // 32 766 characters plus the ellipsis fill the 32 767 that a spreadsheet cell can hold.
    EXPECT_NE(sheet.find(std::string(32766, 'x') + "…"), std::string::npos);
    EXPECT_NE(sheet.find("столбец medium: значение длиннее 32 767 знаков записано не полностью"), std::string::npos);
    // The refusal quotes at most 80 characters of the value.
    EXPECT_NE(sheet.find("неизвестное значение \"" + std::string(80, 'x') + "…\""), std::string::npos);
}

TEST(BatchCommand, OutputsThatCannotBeWrittenAreSaidBeforeAnyRow) {
    const test::TempFolder dir;
    const fs::path in = dir.path() / "in.csv";
    std::ofstream(in) << "pressure_mpa\n0.5\n";
    // A link into a folder that does not exist, so its target cannot be written.
    fs::create_symlink(dir.path() / "missing" / "r.xlsx", dir.path() / "dangling.xlsx");
    const std::string input = in.string(), dangling = (dir.path() / "dangling.xlsx").string();
    std::ostringstream out, err;
    std::vector<std::string_view> args = {input, "-o", ""};
    // An empty output name is a usage error with exit code 2; the dangling link below fails with
    // 1, and both are reported before any row.
    EXPECT_EQ(cli::RunBatchCommand(args, out, err), 2);
    EXPECT_NE(err.str().find("--output: the file name is empty"), std::string::npos) << err.str();
    args = {input, "-o", dangling};
    err.str("");
    EXPECT_EQ(cli::RunBatchCommand(args, out, err), 1);
    EXPECT_NE(err.str().find("ссылка на несуществующий файл"), std::string::npos) << err.str();

    // A hidden temporary output that a killed batch left is removed by the next batch writing there.
    const fs::path stale = dir.path() / ".r.xlsx.Ab12Cd";
    std::ofstream(stale) << "half a workbook";
    // Dated an hour back, as a file left by an earlier run would be.
    fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(1));
    const std::string output = (dir.path() / "r.xlsx").string();
    args = {input, "-o", output};
    err.str("");
    EXPECT_EQ(cli::RunBatchCommand(args, out, err), 0) << err.str();
    EXPECT_FALSE(fs::exists(stale));
}

TEST(CsvTable, LineNumbersStayRightAfterAQuotedLineBreakInACrOnlyFile) {
    std::string error;
    const auto table = ParseCsv("a,b\r1,\"two\rlines\"\r3,4\r", error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(table->row_numbers, (std::vector<int>{2, 4}));
    EXPECT_FALSE(ParseCsv(std::string("a,b\n1,\0\n", 8), error));
    EXPECT_EQ(error, "строка 2: символ NUL");
}

}  // namespace
}  // namespace veltor
