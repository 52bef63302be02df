// Reading a table of calculations from CSV or a workbook's first sheet, a row at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltor {

// One cell of a table as read: its text (numbers of a workbook in their stored form, "0.5", "1E-3"),
// whether a workbook shows that number as a date or a time, and its name in the sheet ("C5"; empty
// for CSV).
struct InputCell {
    std::string text;
    bool date = false;
    std::string ref;
    friend bool operator==(const InputCell&, const InputCell&) = default;
};

// A row under the header: one cell per header column, and the cells that could not be read ("ячейка
// C5: формула без сохраненного значения; ..."), each of which refuses the row.
struct TableRow {
    int number = 0;   // the row's line (CSV) or row (workbook) number in the file, 1-based
    std::vector<InputCell> cells;
    std::vector<std::string> problems;
};

// A table read row by row, so that a table of any length is read in the same memory. The header is
// the first row that holds anything; a column whose header cell is empty is no column of the table
// (a note beside it), and its cells are not kept.
class TableReader {
public:
    virtual ~TableReader() = default;
    const std::vector<std::string>& Header() const { return header_; }
    // The next row that holds anything; false at the end of the table or when the file turns out to
    // be damaged there (Error() says why, and no row after it is read).
    virtual bool Next(TableRow& row) = 0;
    const std::string& Error() const { return error_; }
    // The columns without a header that held a value in a row read so far ("E", "столбец 12").
    const std::vector<std::string>& IgnoredColumns() const { return ignored_; }
    // The field separator of a CSV file, 0 for a workbook.
    char Delimiter() const { return delimiter_; }
    // How much of the file has been read, 0..1.
    virtual double Fraction() const = 0;

protected:
    void NoteIgnored(std::string name);
    std::vector<std::string> header_;
    std::string error_;
    std::vector<std::string> ignored_;
    char delimiter_ = 0;
};

// CSV as RFC 4180: fields separated by the comma or the semicolon, whichever the header line uses
// (the semicolon when it has more of them), quoted fields with doubled quotes, line breaks inside
// quotes, CRLF, LF or CR, a UTF-8 byte-order mark skipped. Empty lines are skipped. An unterminated
// quote, text that is not UTF-8 or a NUL byte stops the reading with the reason. `size` is the
// stream's length in bytes, for Fraction().
std::unique_ptr<TableReader> ReadCsvStream(std::unique_ptr<std::istream> in, std::uint64_t size, std::string& error);

// The first sheet of an .xlsx workbook, streamed from the archive. The reader refuses a part that is
// not well-formed XML, declares a document type or names a cell outside the sheet (A1..XFD1048576),
// with the part named. A merged range's value stands in every cell it covers; a number whose format
// shows a date or a time is marked as such; a formula without a stored value is a problem of its row.
std::unique_ptr<TableReader> ReadWorkbookStream(const std::filesystem::path& path, std::string& error);

// By the file's extension: ".xlsx" a workbook, anything else CSV. nullptr with the reason when the
// file cannot be opened or its header cannot be read.
std::unique_ptr<TableReader> OpenTable(const std::filesystem::path& path, std::string& error);

// Whether the file's extension, in any case, is `lower_case` (".xlsx").
bool HasExtension(const std::filesystem::path& path, std::string_view lower_case);

// A whole table in memory: for small tables and for checking the readers.
struct InputTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    std::vector<int> row_numbers;   // each row's line (CSV) or row (workbook) number in the file, 1-based
};
std::optional<InputTable> ParseCsv(std::string_view text, std::string& error);
std::optional<InputTable> ReadInputTable(const std::filesystem::path& path, std::string& error);

// "C5" for column index 2 (from 0) and row 5.
std::string CellName(int col, int row);

// A workbook holds a character that XML cannot as "_xHHHH_", the UTF-16 unit in hexadecimal ("_x000D_"
// for a carriage return), and the "_" of a text that only looks like such an escape as "_x005F_".
// The text a sheet's string stands for; an escape of NUL or of half a surrogate pair stays as written.
std::string DecodeSheetEscapes(std::string_view text);
// The text to store so that DecodeSheetEscapes gives it back, where the workbook library escapes the
// control characters itself: each look-alike of an escape gets its "_" escaped ("_x005F_x0041_").
std::string EscapeSheetLookalikes(std::string_view text);


}  // namespace veltor
