/*
 * Keeps one sheet's cells, styles, merges, column widths, charts and print setup in memory inside
 * Workbook, filled by its Write, Set and Add calls, and turns them into an .xlsx only when WriteTo
 * runs. WriteTo builds the file with libxlsxwriter, adding one format per distinct CellStyle, then
 * reopens the finished zip with libzip to rewrite the stored number values as shortest decimals.
 * SaveFile and Save send WriteTo through WriteFileSafelyWith, while Bytes writes to an mkstemp
 * file and reads it back. SavePlainWorkbook is a separate path that streams several plain sheets
 * straight to the library, without the in-memory model.
 */
#include "reports/xlsx_writer.h"

#include <xlsxwriter.h>
#include <zip.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cctype>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "core/text.h"


namespace veltor {
namespace {

// 96 pixels per inch over 72 points per inch, so 1 pt is about 1.333 px and a 540 pt wide chart is
// 720 px.
constexpr double kPixelsPerPoint = 96.0 / 72.0;
// libxlsxwriter's default chart size in pixels, which the scales below are relative to.
constexpr double kDefaultChartWidthPx = 480, kDefaultChartHeightPx = 288;
// Excel's default column width in characters, for an empty column.
constexpr double kDefaultColumnWidth = 8.43;

// Letters count in bijective base 26 (A=1 … Z=26, AA=27) and digits give a 1-based row; "C5" gives
// column 3 and row 5, returned 0-based as {4, 2}.
std::optional<CellRef> ParseCell(std::string_view text) {
    std::size_t i = 0;
    long col = 0;
    while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) {
        col = col * 26 + (std::toupper(static_cast<unsigned char>(text[i])) - 'A' + 1);
        // Checked after every letter, and the row after every digit, so a long run stops before
        // the long can overflow.
        if (col > 16384) return std::nullopt;
        ++i;
    }
    // Empty text, digits with no letters, or letters with no digits ("AB") are not a cell.
    if (i == 0 || i == text.size()) return std::nullopt;
    long row = 0;
    for (std::size_t j = i; j < text.size(); ++j) {
        if (!std::isdigit(static_cast<unsigned char>(text[j]))) return std::nullopt;
        row = row * 10 + (text[j] - '0');
        if (row > 1048576) return std::nullopt;
    }
    // "A0" and "A00" are refused, since rows start at 1.
    if (row == 0) return std::nullopt;
    return CellRef{static_cast<int>(row - 1), static_cast<int>(col - 1)};
}


// The default style gets nullptr, so the library's default format is used; every other style is
// added to the workbook once and reused through the cache, keyed by CellStyle's defaulted
// ordering, so equal styles share one format record.
lxw_format* FormatFor(lxw_workbook* wb, const CellStyle& s, std::map<CellStyle, lxw_format*>& cache) {
    if (s == CellStyle{}) return nullptr;
    if (const auto it = cache.find(s); it != cache.end()) return it->second;
    lxw_format* f = workbook_add_format(wb);
    auto edge = [](EdgeWeight w) -> uint8_t {
        return w == EdgeWeight::kMedium ? LXW_BORDER_MEDIUM : w == EdgeWeight::kThin ? LXW_BORDER_THIN : LXW_BORDER_NONE;
    };
    if (s.left != EdgeWeight::kNone) format_set_left(f, edge(s.left));
    if (s.right != EdgeWeight::kNone) format_set_right(f, edge(s.right));
    if (s.top != EdgeWeight::kNone) format_set_top(f, edge(s.top));
    if (s.bottom != EdgeWeight::kNone) format_set_bottom(f, edge(s.bottom));
    if (s.bold) format_set_bold(f);
    if (s.h_center) format_set_align(f, LXW_ALIGN_CENTER);
    // Horizontal and vertical centring are separate align values, so a style with both makes two
    // align calls.
    if (s.v_center) format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    if (s.orientation != 0) format_set_rotation(f, static_cast<int16_t>(s.orientation));
    if (!s.number_format.empty()) format_set_num_format(f, s.number_format.c_str());
    cache.emplace(s, f);
    return f;
}


// The shortest decimal that reads back to the same double, with a point whatever the locale.
std::string ShortestDouble(double v) {
    // 32 bytes holds any double's shortest form; if to_chars still fails, "0" is stored.
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// Rewrites the stored values of the sheet's number cells as their shortest decimals: the library
// writes 16 significant digits with the C library's formatting ("97.59999999999999" for the 97.6 a
// table prints), which is not the number as printed and follows the process's locale.
std::optional<std::string> StoreShortestNumbers(const std::filesystem::path& file,
                                                const std::map<CellRef, CellContent>& cells) {
    // Workbook adds exactly one worksheet, which the library stores under this part name.
    constexpr const char* kSheetPart = "xl/worksheets/sheet1.xml";
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), 0, &error);
    if (!archive) return "cannot reopen the workbook to store its numbers";
    // Discarding leaves the file on disk as the library wrote it, with its long numbers, so every
    // failure below changes nothing.
    auto fail = [&](std::string why) {
        zip_discard(archive);
        return std::optional<std::string>(std::move(why));
    };
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The size is needed to size the buffer and to check the read below for completeness.
    if (zip_stat(archive, kSheetPart, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) return fail("the sheet is missing");
    std::string xml(static_cast<std::size_t>(stat.size), '\0');
    zip_file_t* part = zip_fopen(archive, kSheetPart, 0);
    if (!part) return fail("the sheet cannot be read");
    const zip_int64_t read = zip_fread(part, xml.data(), stat.size);
    zip_fclose(part);
    if (read != static_cast<zip_int64_t>(stat.size)) return fail("the sheet cannot be read");

    // copied marks how much of xml is already in out, and from is where the next search starts;
    // e.g. <c r="B3" s="1"><v>97.59999999999999</v></c> for a cell holding 97.6 becomes
    // <v>97.6</v>, the rest copied unchanged.
    std::string out;
    out.reserve(xml.size());
    std::size_t copied = 0, from = 0;
    for (std::size_t at = xml.find("<c r=\"", from); at != std::string::npos; at = xml.find("<c r=\"", from)) {
        const std::size_t ref_begin = at + 6, ref_end = xml.find('"', ref_begin);
        const std::size_t tag_end = xml.find('>', at);
        // A cut-off tag ends the scan; everything not yet copied is appended unchanged below.
        if (ref_end == std::string::npos || tag_end == std::string::npos) break;
        from = tag_end + 1;
        const auto ref = ParseCell(std::string_view(xml).substr(ref_begin, ref_end - ref_begin));
        const auto cell = ref ? cells.find(*ref) : cells.end();
        // Cells not in the map, text cells, empty self-closing cells and cells whose first child
        // is not <v> keep their bytes.
        if (cell == cells.end() || !cell->second.number || xml[tag_end - 1] == '/' ||
            xml.compare(tag_end + 1, 3, "<v>") != 0)
            continue;
        // tag_end + 4 steps over the ">" and the "<v>" after it.
        const std::size_t value_begin = tag_end + 4, value_end = xml.find("</v>", value_begin);
        if (value_end == std::string::npos) break;
        out.append(xml, copied, value_begin - copied);
        out += ShortestDouble(*cell->second.number);
        // The "</v>" and what follows are copied by the next append, not here.
        copied = value_end;
        from = value_end;
    }
    // The tail after the last replaced value, or the whole part when nothing was replaced.
    out.append(xml, copied, std::string::npos);

    // With freep 0 libzip does not take out's buffer; out stays alive in this scope until
    // zip_close has written it.
    zip_source_t* source = zip_source_buffer(archive, out.data(), out.size(), 0);
    const zip_int64_t index = zip_name_locate(archive, kSheetPart, 0);
    if (!source || index < 0 || zip_file_replace(archive, static_cast<zip_uint64_t>(index), source, 0) < 0) {
        // A source that was not handed to the archive must be freed here.
        if (source) zip_source_free(source);
        return fail("the sheet cannot be replaced");
    }
    // zip_close writes the replaced part; when it fails the archive stays open, so its error text
    // is copied before it is discarded.
    if (zip_close(archive) != 0) {
        std::string why = zip_strerror(archive);
        zip_discard(archive);
        return why;
    }
    return std::nullopt;
}

// The text AutoFitColumn measures: text as it is, a "0.00" number with two decimals, others with
// up to 10 significant digits; 3.14159 under "0.00" gives "3.14", four code points. A cell with
// neither gives empty text.
std::string DisplayText(const CellContent& c) {
    if (c.text) return *c.text;
    if (!c.number) return {};
    char buf[64];
    if (c.style.number_format == "0.00") std::snprintf(buf, sizeof buf, "%.2f", *c.number);
    else std::snprintf(buf, sizeof buf, "%.10g", *c.number);
    return buf;
}

}  // namespace

// Corners are put in order so first is the top-left: "C6:B3" gives rows 2..5 and columns 1..2.
// With no colon, substr takes the whole text as one cell.
std::optional<CellRange> ParseRange(std::string_view address) {
    const auto colon = address.find(':');
    const auto first = ParseCell(address.substr(0, colon));
    if (!first) return std::nullopt;
    if (colon == std::string_view::npos) return CellRange{*first, *first};
    const auto last = ParseCell(address.substr(colon + 1));
    if (!last) return std::nullopt;
    return CellRange{{std::min(first->row, last->row), std::min(first->col, last->col)},
                     {std::max(first->row, last->row), std::max(first->col, last->col)}};
}

// Quotes in the sheet name are doubled, so it's becomes 'it''s'.
std::string SeriesReference(std::string_view sheet, std::string_view address) {
    const auto range = ParseRange(address);
    if (!range) throw std::invalid_argument("chart range is not in A1 notation: " + std::string(address));
    std::string quoted;
    for (char c : sheet) {
        quoted += c;
        if (c == '\'') quoted += '\'';
    }
    char buf[96];
    lxw_rowcol_to_range_abs(buf, static_cast<lxw_row_t>(range->first.row), static_cast<lxw_col_t>(range->first.col),
                            static_cast<lxw_row_t>(range->last.row), static_cast<lxw_col_t>(range->last.col));
    std::string ref = buf;
    // A single cell such as $B$4 becomes $B$4:$B$4.
    if (ref.find(':') == std::string::npos) ref += ":" + ref;   // a chart series always wants a range
    return "'" + quoted + "'!" + ref;
}

Workbook::Workbook(std::string sheet_name) : sheet_name_(std::move(sheet_name)) {}

// Every cell of the range loses its number; with merged only the top-left gets the text, so the
// hidden cells write as blanks.
void Workbook::SetRangeValue(const CellRange& range, std::string_view text, bool merged) {
    for (int r = range.first.row; r <= range.last.row; ++r)
        for (int c = range.first.col; c <= range.last.col; ++c) {
            auto& cell = At({r, c});
            cell.number.reset();
            // A merged range shows its top-left cell only; the others hold nothing.
            if (merged && (r != range.first.row || c != range.first.col)) cell.text.reset();
            else cell.text = std::string(text);
        }
}

void Workbook::AddMerge(const CellRange& range) {
    // A range of one cell is not recorded as a merge.
    if (range.first == range.last) return;
    // A merge swallows any merge it overlaps, as in the spreadsheet.
    std::erase_if(merges_, [&](const CellRange& m) {
        return m.first.row <= range.last.row && range.first.row <= m.last.row && m.first.col <= range.last.col &&
               range.first.col <= m.last.col;
    });
    merges_.push_back(range);
}

// Fields not set here keep ExcelFont's default values.
void Workbook::WriteCell(std::string_view address, std::string_view text, bool borders, int orientation, bool merge) {
    ExcelFont f;
    f.address = std::string(address);
    f.text = std::string(text);
    f.borders = borders;
    f.orientation = orientation;
    f.merge = merge;
    f.h_center = f.v_center = true;
    WriteStyledCell(f);
}

void Workbook::WriteStyledCell(const ExcelFont& s) {
    const auto range = ParseRange(s.address);
    if (!range) throw std::invalid_argument("cell address is not in A1 notation: " + s.address);
    // AddMerge runs first so that merged holds for a range this call merges, or one an earlier
    // call merged with the same corners; a range lying inside a larger merge counts as unmerged
    // and each of its cells gets the text.
    if (s.merge) AddMerge(*range);
    const bool merged = std::any_of(merges_.begin(), merges_.end(), [&](const CellRange& m) {
        return m.first == range->first && m.last == range->last;
    });
    for (int r = range->first.row; r <= range->last.row; ++r)
        for (int c = range->first.col; c <= range->last.col; ++c) {
            CellStyle& st = At({r, c}).style;
            if (s.borders) {
                // Only the outer edges of the range: inner cell edges stay as they were.
                auto mark = [](bool outer, bool medium, EdgeWeight& e) {
                    if (outer) e = medium ? EdgeWeight::kMedium : EdgeWeight::kThin;
                };
                mark(c == range->first.col, s.medium_left, st.left);
                mark(c == range->last.col, s.medium_right, st.right);
                mark(r == range->first.row, s.medium_top, st.top);
                mark(r == range->last.row, s.medium_bottom, st.bottom);
            }
            // Orientation is always overwritten, while centring and bold are only ever switched
            // on.
            st.orientation = s.orientation;
            if (s.h_center) st.h_center = true;
            if (s.v_center) st.v_center = true;
            if (s.bold) st.bold = true;
        }
    // The text comes last and replaces any number in the range.
    SetRangeValue(*range, s.text, merged);
    if (s.set_width)
        for (int c = range->first.col; c <= range->last.col; ++c) widths_[c] = s.width;
}

// Text and number exclude each other, so a cell never holds both.
void Workbook::WriteText(int row, int col, std::string_view text) {
    auto& cell = At({row - 1, col - 1});
    cell.text = std::string(text);
    cell.number.reset();
}

void Workbook::WriteNumber(int row, int col, double value) {
    auto& cell = At({row - 1, col - 1});
    cell.number = value;
    cell.text.reset();
}

void Workbook::SetNumberFormat(int row, int col, std::string_view format_code) {
    At({row - 1, col - 1}).style.number_format = std::string(format_code);
}

void Workbook::SetHorizontalCentre(int row, int col) { At({row - 1, col - 1}).style.h_center = true; }

// Width is the longest display length in code points plus one: a longest "12.50" gives 6.0, a
// column with no cells or only empty ones gives 8.43. It is taken once; later writes do not change
// it.
void Workbook::AutoFitColumn(int col) {
    std::size_t longest = 0;
    for (const auto& [ref, cell] : cells_)
        if (ref.col == col - 1) longest = std::max(longest, CodePoints(DisplayText(cell)));
    widths_[col - 1] = longest == 0 ? kDefaultColumnWidth : static_cast<double>(longest) + 1.0;
}

void Workbook::SetPrintSetup(int title_first_row, int title_last_row) {
    print_ = PrintSetup{title_first_row, title_last_row};
}


// Checking here means the SeriesReference calls in WriteTo cannot throw while the library's
// workbook is open.
void Workbook::AddChart(ScatterChart chart) {
    if (!ParseRange(chart.x_range) || !ParseRange(chart.y_range))
        throw std::invalid_argument("chart range is not in A1 notation");
    charts_.push_back(std::move(chart));
}

const CellContent* Workbook::Cell(int row, int col) const {
    const auto it = cells_.find({row - 1, col - 1});
    return it == cells_.end() ? nullptr : &it->second;
}

std::optional<double> Workbook::ColumnWidth(int col) const {
    const auto it = widths_.find(col - 1);
    if (it == widths_.end()) return std::nullopt;
    return it->second;
}

FileStatus Workbook::SaveFile(const std::filesystem::path& path) const {
    return WriteFileSafelyWith(path, [&](const std::filesystem::path& temp) { return WriteTo(temp); });
}

// mkstemp makes a unique file whose descriptor is closed at once, since WriteTo reopens it by
// name; the file is removed whether or not writing worked, and error is left untouched on success.
std::optional<std::string> Workbook::Bytes(std::string* error) const {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec) {
        if (error) *error = ec.message();
        return std::nullopt;
    }
    std::string name = (folder / "workbook-XXXXXX").string();
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        if (error) *error = std::generic_category().message(errno);
        return std::nullopt;
    }
    close(fd);
    std::optional<std::string> bytes;
    if (auto why = WriteTo(name)) {
        if (error) *error = std::move(*why);
    } else {
        FileContent written = ReadRegularFile(name);
        if (written.status.ok()) bytes = std::move(written.data);
        else if (error) *error = written.status.message;
    }
    // A failed removal is ignored through ec and does not change the result.
    std::filesystem::remove(name, ec);
    return bytes;
}

// Each column starts at width 8 and widens to a text's code points plus two, capped at 60: a
// header "Name" (6) stays 8, a 70-character text gives 60. Numbers do not widen columns, since
// only text is measured.
FileStatus SavePlainWorkbook(const std::filesystem::path& path, const std::vector<PlainSheet>& sheets) {
    return WriteFileSafelyWith(path, [&](const std::filesystem::path& file) -> std::optional<std::string> {
        std::string folder = file.has_parent_path() ? file.parent_path().string() : std::string(".");
        lxw_workbook_options options{};
        // options keeps only this pointer, so folder must outlive workbook_close, which it does
        // within the lambda.
        options.tmpdir = folder.data();
        // Rows are written in order, so the library may keep only the current one in memory.
        options.constant_memory = LXW_TRUE;
        lxw_workbook* wb = workbook_new_opt(file.c_str(), &options);
        if (!wb) return "cannot create the workbook";
        lxw_format* bold = workbook_add_format(wb);
        format_set_bold(bold);
        for (const PlainSheet& sheet : sheets) {
            // On a refused name the workbook is closed before returning, so the library's handle
            // is released.
            if (const lxw_error rc = workbook_validate_sheet_name(wb, sheet.name.c_str()); rc != LXW_NO_ERROR) {
                workbook_close(wb);
                return "the sheet name is not valid: " + sheet.name;
            }
            lxw_worksheet* ws = workbook_add_worksheet(wb, sheet.name.c_str());
            // Rows wider than the header grow this through widen.
            std::vector<std::size_t> widths(sheet.header.size(), 8);
            auto widen = [&](std::size_t col, std::string_view text) {
                if (col >= widths.size()) widths.resize(col + 1, 8);
                widths[col] = std::min<std::size_t>(60, std::max(widths[col], CodePoints(text) + 2));
            };
            for (std::size_t c = 0; c < sheet.header.size(); ++c) widen(c, sheet.header[c]);
            for (const auto& row : sheet.rows)
                for (std::size_t c = 0; c < row.size(); ++c) widen(c, row[c].text);
            for (std::size_t c = 0; c < widths.size(); ++c)
                worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                     static_cast<double>(widths[c]), nullptr);
            // Keeps the header row in view while scrolling.
            worksheet_freeze_panes(ws, 1, 0);
            for (std::size_t c = 0; c < sheet.header.size(); ++c)
                worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c), sheet.header[c].c_str(), bold);
            for (std::size_t r = 0; r < sheet.rows.size(); ++r)
                for (std::size_t c = 0; c < sheet.rows[r].size(); ++c) {
                    const PlainCell& cell = sheet.rows[r][c];
                    const auto row = static_cast<lxw_row_t>(r + 1);
                    const auto col = static_cast<lxw_col_t>(c);
                    // A number wins over text; an empty text with no number writes nothing.
                    if (cell.number) worksheet_write_number(ws, row, col, *cell.number, nullptr);
                    else if (!cell.text.empty()) worksheet_write_string(ws, row, col, cell.text.c_str(), nullptr);
                }
        }
        if (const lxw_error rc = workbook_close(wb); rc != LXW_NO_ERROR) return std::string(lxw_strerror(rc));
        return std::nullopt;
    });
}

bool Workbook::Save(const std::filesystem::path& path, std::string* error) const {
    auto status = SaveFile(path);
    if (!status.ok() && error) *error = std::move(status.message);
    return status.ok();
}

// Widths, merges, cells, charts and print setup are handed to the library in that order, then the
// file is closed and its numbers rewritten.
std::optional<std::string> Workbook::WriteTo(const std::filesystem::path& file) const {
    // The library writes its parts into temporary files before packing them; they go beside the
    // file, into a folder known to take files, rather than into the system's temporary folder,
    // which may be closed or full and would make the library print its own errors.
    std::string folder = file.has_parent_path() ? file.parent_path().string() : std::string(".");
    lxw_workbook_options options{};
    options.tmpdir = folder.data();
    lxw_workbook* wb = workbook_new_opt(file.c_str(), &options);
    if (!wb) return "cannot create the workbook";
    // Checked first: the library would print its own warning on a name it refuses.
    if (const lxw_error rc = workbook_validate_sheet_name(wb, sheet_name_.c_str()); rc != LXW_NO_ERROR) {
        workbook_close(wb);
        return "the sheet name is not valid: " + sheet_name_ + " (" + lxw_strerror(rc) + ")";
    }
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheet_name_.c_str());
    if (!ws) {
        workbook_close(wb);
        return "the sheet name is not valid: " + sheet_name_;
    }
    std::map<CellStyle, lxw_format*> formats;
    for (const auto& [col, width] : widths_)
        worksheet_set_column(ws, static_cast<lxw_col_t>(col), static_cast<lxw_col_t>(col), width, nullptr);
    // Merges go in with empty text before the cells, so the cell writes below give the merged
    // cells their values and formats.
    for (const auto& m : merges_)
        worksheet_merge_range(ws, static_cast<lxw_row_t>(m.first.row), static_cast<lxw_col_t>(m.first.col),
                              static_cast<lxw_row_t>(m.last.row), static_cast<lxw_col_t>(m.last.col), "", nullptr);
    // cells_ is ordered by row, then column, through CellRef's defaulted ordering.
    for (const auto& [ref, cell] : cells_) {
        lxw_format* f = FormatFor(wb, cell.style, formats);
        const auto r = static_cast<lxw_row_t>(ref.row);
        const auto c = static_cast<lxw_col_t>(ref.col);
        if (cell.number) worksheet_write_number(ws, r, c, *cell.number, f);
        else if (cell.text && !cell.text->empty()) worksheet_write_string(ws, r, c, cell.text->c_str(), f);
        else worksheet_write_blank(ws, r, c, f);
    }
    for (const auto& plot : charts_) {
        lxw_chart* chart = workbook_add_chart(wb, LXW_CHART_SCATTER_SMOOTH_WITH_MARKERS);
        const std::string x = "=" + SeriesReference(sheet_name_, plot.x_range);
        const std::string y = "=" + SeriesReference(sheet_name_, plot.y_range);
        chart_add_series(chart, x.c_str(), y.c_str());
        if (!plot.title.empty()) chart_title_set_name(chart, plot.title.c_str());
        if (!plot.x_axis_title.empty()) chart_axis_set_name(chart->x_axis, plot.x_axis_title.c_str());
        if (!plot.y_axis_title.empty()) chart_axis_set_name(chart->y_axis, plot.y_axis_title.c_str());
        if (!plot.legend) chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
        if (plot.x_min) chart_axis_set_min(chart->x_axis, *plot.x_min);
        if (plot.x_max) chart_axis_set_max(chart->x_axis, *plot.x_max);
        if (plot.x_major) chart_axis_set_major_unit(chart->x_axis, *plot.x_major);
        if (plot.y_min) chart_axis_set_min(chart->y_axis, *plot.y_min);
        if (plot.y_max) chart_axis_set_max(chart->y_axis, *plot.y_max);
        if (plot.y_major) chart_axis_set_major_unit(chart->y_axis, *plot.y_major);
        lxw_chart_options opt{};
        // Points become pixels, and size becomes a scale of the library's default: 540 pt is 720
        // px, a scale of 1.5; 400 pt is about 533 px, a scale of about 1.85.
        opt.x_offset = static_cast<int32_t>(plot.left_pt * kPixelsPerPoint);
        opt.y_offset = static_cast<int32_t>(plot.top_pt * kPixelsPerPoint);
        opt.x_scale = plot.width_pt * kPixelsPerPoint / kDefaultChartWidthPx;
        opt.y_scale = plot.height_pt * kPixelsPerPoint / kDefaultChartHeightPx;
        worksheet_insert_chart_opt(ws, static_cast<lxw_row_t>(plot.anchor_row), static_cast<lxw_col_t>(plot.anchor_col),
                                   chart, &opt);
    }
    if (print_) {
        worksheet_set_landscape(ws);
        worksheet_set_paper(ws, 9);   // A4
        worksheet_fit_to_pages(ws, 1, 0);   // one page wide, as many long as it takes
        worksheet_center_horizontally(ws);
        // Title rows are repeated only for a valid 1-based span, converted to 0-based.
        if (print_->title_first_row > 0 && print_->title_last_row >= print_->title_first_row)
            worksheet_repeat_rows(ws, static_cast<lxw_row_t>(print_->title_first_row - 1),
                                  static_cast<lxw_row_t>(print_->title_last_row - 1));
    }
    if (const lxw_error rc = workbook_close(wb); rc != LXW_NO_ERROR) return std::string(lxw_strerror(rc));
    // Numbers can be rewritten only once the close has packed the complete file.
    return StoreShortestNumbers(file, cells_);
}

}  // namespace veltor
