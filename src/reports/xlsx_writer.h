// Excel workbooks (.xlsx) written through libxlsxwriter.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/safe_file.h"
#include "reports/excel_font.h"
#include "reports/scatter_chart.h"

namespace veltor {

// A cell position, 0-based, as libxlsxwriter counts them.
struct CellRef {
    int row = 0, col = 0;
    friend auto operator<=>(const CellRef&, const CellRef&) = default;
};
struct CellRange {
    CellRef first, last;
};

// "B3" or "C5:C6" (letters in either case). nullopt for anything else.
std::optional<CellRange> ParseRange(std::string_view address);

// A range of a sheet as a formula names it for a chart series: 'Лист'!$A$3:$A$10, the sheet name
// always quoted (its quotes doubled), a single cell as a range of one. Throws std::invalid_argument
// for an address that is not A1 notation.
std::string SeriesReference(std::string_view sheet, std::string_view address);

enum class EdgeWeight : unsigned char { kNone, kThin, kMedium };

// What a cell looks like; the writers change only the parts they touch, as writes to a range do.
struct CellStyle {
    EdgeWeight left = EdgeWeight::kNone, top = EdgeWeight::kNone, bottom = EdgeWeight::kNone,
               right = EdgeWeight::kNone;
    bool bold = false, h_center = false, v_center = false;
    int orientation = 0;
    std::string number_format;   // Excel format code with "." as the decimal point, as the file stores it
    friend auto operator<=>(const CellStyle&, const CellStyle&) = default;
};

struct CellContent {
    std::optional<std::string> text;
    std::optional<double> number;
    CellStyle style;
};

// A single-sheet workbook kept in memory and written as .xlsx on Save.
class Workbook {
public:
    explicit Workbook(std::string sheet_name);

    // Writes the text into every cell of the range (the top-left one when merged), centred both ways;
    // thin outer borders when asked. Throws std::invalid_argument for an address that is not A1 notation.
    void WriteCell(std::string_view address, std::string_view text, bool borders, int orientation, bool merge);
    // The format record's write: merge, borders with medium edges (only with `borders`), value,
    // orientation, centring, bold (never unset), column width.
    void WriteStyledCell(const ExcelFont& style);

    // 1-based row and column, as the sheet's Cells(row, column) addresses them.
    void WriteText(int row, int col, std::string_view text);
    void WriteNumber(int row, int col, double value);
    void SetNumberFormat(int row, int col, std::string_view format_code);
    void SetHorizontalCentre(int row, int col);
    // Fits the column to its longest content.
    void AutoFitColumn(int col);

    void AddChart(ScatterChart chart);
    // Prints the sheet on A4 across, scaled to one page width, centred, with rows first..last
    // (1-based) at the top of every printed page.
    void SetPrintSetup(int title_first_row, int title_last_row);
    struct PrintSetup {
        int title_first_row = 0, title_last_row = 0;
    };

    // Writes the .xlsx through a temporary file beside the target and a rename, so that a failure
    // leaves the old file as it was. The status tells the caller why it could not, for its own message.
    FileStatus SaveFile(const std::filesystem::path& path) const;
    // The same, false with the system's or the library's reason.
    bool Save(const std::filesystem::path& path, std::string* error = nullptr) const;
    // The .xlsx file's bytes, to embed in another document; nullopt with the reason when it cannot.
    std::optional<std::string> Bytes(std::string* error = nullptr) const;

    const std::string& SheetName() const { return sheet_name_; }
    const CellContent* Cell(int row, int col) const;   // 1-based; nullptr for an untouched cell
    const std::vector<CellRange>& Merges() const { return merges_; }
    std::optional<double> ColumnWidth(int col) const;  // 1-based
    const std::vector<ScatterChart>& Charts() const { return charts_; }

private:
    // Writes the workbook into `file`; the library's reason when it cannot.
    std::optional<std::string> WriteTo(const std::filesystem::path& file) const;

    CellContent& At(CellRef ref) { return cells_[ref]; }
    void SetRangeValue(const CellRange& range, std::string_view text, bool merged);
    void AddMerge(const CellRange& range);

    std::string sheet_name_;
    std::map<CellRef, CellContent> cells_;
    std::vector<CellRange> merges_;
    std::map<int, double> widths_;   // 0-based column
    std::vector<ScatterChart> charts_;
    std::optional<PrintSetup> print_;
};

// A plain table for a sheet of its own: a bold header row kept in view, then rows of numbers and
// texts, the columns wide enough for their texts.
struct PlainCell {
    std::optional<double> number;
    std::string text;   // shown when there is no number
};
struct PlainSheet {
    std::string name;
    std::vector<std::string> header;
    std::vector<std::vector<PlainCell>> rows;
};
// Writes the sheets into one workbook through a temporary file and a rename.
FileStatus SavePlainWorkbook(const std::filesystem::path& path, const std::vector<PlainSheet>& sheets);

}  // namespace veltor
