/*
 * Collects a batch's outcomes row by row into two unnamed spill files, then writes them out once
 * as a CSV (optionally with a separate messages CSV) or as a two-sheet workbook through
 * libxlsxwriter. ResultsTable::Add appends each row's non-empty input cells, its joined messages
 * and its result cells as length-prefixed records, adding a column the first time a result name
 * appears and tracking display widths. Save rewinds the spill and reads the records back in the
 * order they were written. RunBatchFile feeds RunBatchStream's rows into a ResultsTable and saves
 * only when the input read without error and the batch was not cancelled.
 */
#include "batch/batch_output.h"

#include <fcntl.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstring>

#include "core/text.h"

namespace veltor {
namespace {

namespace fs = std::filesystem;

// Counted in code points, since Overlong compares against CodePoints rather than bytes.
constexpr std::size_t kCellChars = 32767;    // what a workbook's cell holds
// Sheet limits; SaveWorkbook adds one to the row counts for the header row and sends larger
// results to .csv instead.
constexpr std::size_t kSheetRows = 1048576;
constexpr std::size_t kSheetColumns = 16384;

// A number as the table prints it: fixed-point with either separator ("-12", "0,90"). Its decimals,
// for the number format that shows it as printed; nullopt for any other text.
std::optional<int> PrintedDecimals(std::string_view text) {
    // Traced: "-12" skips the sign, reads two digits, reaches the end and gives 0; "0,90" stops at
    // the comma, reads "90" and gives 2.
    std::size_t i = text.starts_with('-') ? 1 : 0;
    const std::size_t digits_from = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (i == digits_from) return std::nullopt;
    if (i == text.size()) return 0;
    if (text[i] != '.' && text[i] != ',') return std::nullopt;
    const std::size_t point = i++;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    // A trailing separator ("5.") or trailing non-digits ("1e5") is not printed fixed-point, so no
    // format is chosen.
    if (i != text.size() || i == point + 1) return std::nullopt;
    return static_cast<int>(i - point - 1);
}

// The text cut to `chars` characters.
// A text as a workbook's cell holds it: a longer one is cut and ends with "…".
bool Overlong(std::string_view text) { return CodePoints(text) > kCellChars; }
// Keeps kCellChars - 1 code points and adds the one-character ellipsis, so a cut text is exactly
// at the limit.
std::string FitCell(std::string_view text) {
    return Overlong(text) ? std::string(Utf8Prefix(text, kCellChars - 1)) + "…" : std::string(text);
}

// Appends one field to `out`; `number` is set only for cells known to be numbers, so a negative
// number such as "-12" is not mistaken for a formula.
void CsvField(std::string& out, const std::string& text, bool number, char delimiter) {
    // A text a spreadsheet would take for a formula is written with an apostrophe before it.
    const bool formula_like = !number && !text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos;
    // For example, the text "-5 kPa" is written as "'-5 kPa".
    const std::string value = formula_like ? "'" + text : text;
    // Either separator is quoted, so that a reader that guesses the separator from the header line
    // guesses right.
    if (value.find_first_of(std::string{'"', '\r', '\n', ',', ';', delimiter}) == std::string::npos) {
        out += value;
        return;
    }
    // Inside quotes each quote is doubled: a"b becomes "a""b".
    out += '"';
    for (const char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// A file written by plain appends; remembers the first failure.
class OutFile {
public:
    // A failed open is remembered in error_ and later writes do nothing, so the failure surfaces
    // from Close.
    explicit OutFile(const fs::path& path) : f_(std::fopen(path.c_str(), "wb")) {
        if (!f_) error_ = errno;
    }
    ~OutFile() {
        if (f_) std::fclose(f_);
    }
    void Write(std::string_view s) {
        // After the first failed write, further writes are skipped; when fwrite leaves errno at
        // zero, EIO stands in so the failure is still recorded.
        if (f_ && !error_ && std::fwrite(s.data(), 1, s.size(), f_) != s.size()) error_ = errno ? errno : EIO;
    }
    std::optional<WriterFailure> Close() {
        // Close also reports a failure of fclose itself, which is where buffered data reaches the
        // disk.
        if (f_ && std::fclose(f_) != 0 && !error_) error_ = errno ? errno : EIO;
        f_ = nullptr;
        if (!error_) return std::nullopt;
        // A full disk is said as for any file; another failure in the system's words.
        const FileError kind = FileErrorOf(error_);
        // Only the no-space kind is passed on as a kind; every other errno is reported by its text
        // alone.
        return kind == FileError::kNoSpace ? WriterFailure(kind, std::strerror(error_)) : WriterFailure(std::strerror(error_));
    }

private:
    std::FILE* f_;
    int error_ = 0;
};

// A file without a name in `folder` (or in the temporary folder), gone with the process.
std::FILE* AnonymousFile(const fs::path& folder) {
    // O_TMPFILE makes a file with no directory entry; when the folder is empty, the open fails or
    // fdopen fails, std::tmpfile is used instead.
    const int fd = folder.empty() ? -1 : ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) {
        if (std::FILE* f = ::fdopen(fd, "w+b")) return f;
        ::close(fd);
    }
    return std::tmpfile();
}

// Lengths and tags are stored as raw native uint32 values, readable only by this same process.
bool SpillGet(std::FILE* f, std::uint32_t& n) { return std::fread(&n, sizeof n, 1, f) == 1; }
bool SpillGet(std::FILE* f, std::string& s) {
    std::uint32_t n = 0;
    if (!SpillGet(f, n)) return false;
    s.resize(n);
    // A zero-length string needs no read; otherwise a short read counts as the end.
    return n == 0 || std::fread(s.data(), 1, n, f) == n;
}

struct SpilledCell {
    std::uint32_t column = 0;
    bool number = false;
    std::string text;
};

// One row back from the spill: its cells by column, "Сообщение" among them.
bool ReadRow(std::FILE* f, std::vector<SpilledCell>& cells) {
    // Reading stops at the first incomplete record, which also ends the reading loops in the
    // savers.
    std::uint32_t count = 0;
    if (!SpillGet(f, count)) return false;
    cells.resize(count);
    for (SpilledCell& c : cells) {
        std::uint32_t tag = 0;
        if (!SpillGet(f, tag) || !SpillGet(f, c.text)) return false;
        // The tag packs the column index above a low bit that marks a number cell, as written by
        // ResultsTable::Add.
        c.column = tag >> 1;
        c.number = (tag & 1) != 0;
    }
    return true;
}

struct SpilledMessage {
    std::uint32_t row = 0;
    std::string caption, text;
};
bool ReadMessage(std::FILE* f, SpilledMessage& m) {
    return SpillGet(f, m.row) && SpillGet(f, m.caption) && SpillGet(f, m.text);
}

}  // namespace

// The rows and the messages as they came, each text with its length, in files without a name.
struct ResultsTable::Spill {
    // Either pointer is null when no temporary file could be made; Put then marks the spill as
    // failed instead of writing.
    std::FILE* rows = nullptr;
    std::FILE* messages = nullptr;
    bool failed = false;

    explicit Spill(const fs::path& folder) : rows(AnonymousFile(folder)), messages(AnonymousFile(folder)) {}
    ~Spill() {
        if (rows) std::fclose(rows);
        if (messages) std::fclose(messages);
    }
    // Any failed write sets `failed`, and Save then refuses to write output from an incomplete
    // spill.
    void Put(std::FILE* f, std::uint32_t n) {
        if (!f || std::fwrite(&n, sizeof n, 1, f) != 1) failed = true;
    }
    void Put(std::FILE* f, std::string_view s) {
        Put(f, static_cast<std::uint32_t>(s.size()));
        if (!s.empty() && (!f || std::fwrite(s.data(), 1, s.size(), f) != s.size())) failed = true;
    }
    bool Rewind() {
        // Flushing before rewinding makes everything written through the buffers readable again
        // from the start.
        if (failed || !rows || !messages || std::fflush(rows) != 0 || std::fflush(messages) != 0) return false;
        std::rewind(rows);
        std::rewind(messages);
        return true;
    }
};

// Input columns keep their header positions, "Сообщение" takes index inputs_ (the number of input
// columns), and result columns follow in the order they first appear.
ResultsTable::ResultsTable(std::vector<std::string> input_columns, const fs::path& folder)
    : columns_(std::move(input_columns)), inputs_(columns_.size()), spill_(std::make_unique<Spill>(folder)) {
    columns_.push_back("Сообщение");
    // Widths start as the header's length in code points and only grow as cells are added.
    for (const std::string& c : columns_) widths_.push_back(CodePoints(c));
}

ResultsTable::~ResultsTable() = default;

void ResultsTable::Add(const TableRow& row, const RowOutcome& outcome) {
    ++rows_;
    if (!outcome.refusal.empty()) ++refused_;
    std::vector<std::pair<std::uint32_t, const ResultValue*>> results;
    for (const auto& [name, value] : outcome.results) {
        // A new result name gets the next free column index; a known one reuses its index, so a
        // row may fill result columns in any order.
        const auto [at, added] = result_columns_.try_emplace(name, static_cast<std::uint32_t>(columns_.size()));
        if (added) {
            columns_.push_back(name);
            widths_.push_back(CodePoints(name));
        }
        results.emplace_back(at->second, &value);
    }
    std::string joined;
    // The row's message texts are joined with " | " into the single "Сообщение" cell; captions
    // appear only in the messages list.
    for (const RowMessage& m : outcome.messages) joined += (joined.empty() ? "" : " | ") + m.text;
    // One record per cell: the messages cell (always written, even when empty), each result and
    // each non-empty input cell, matching the put calls below.
    std::uint32_t count = 1 + static_cast<std::uint32_t>(results.size());
    for (const InputCell& c : row.cells) count += c.text.empty() ? 0 : 1;
    spill_->Put(spill_->rows, count);
    auto put = [&](std::size_t column, bool number, std::string_view text) {
        spill_->Put(spill_->rows, static_cast<std::uint32_t>(column << 1 | (number ? 1 : 0)));
        spill_->Put(spill_->rows, text);
        // Each cell widens its column by at most 60 code points, so one long text cannot stretch a
        // column without limit.
        widths_[column] = std::max(widths_[column], std::min<std::size_t>(CodePoints(text), 60));
    };
    // Cells beyond the header's columns are dropped.
    for (std::size_t c = 0; c < row.cells.size() && c < inputs_; ++c) {
        const std::string& text = row.cells[c].text;
        if (text.empty()) continue;
        const auto v = CellNumber(text);
        // An input cell is marked as a number only when it reads as a finite number and is not a
        // date, so dates and texts stay text in the output.
        put(c, v && std::isfinite(*v) && !row.cells[c].date, text);
    }
    put(inputs_, false, joined);
    for (const auto& [column, value] : results) put(column, value->number.has_value(), value->text);
    for (const RowMessage& m : outcome.messages) {
        // Each message is also kept separately with the input row's number, for the messages CSV
        // or sheet.
        spill_->Put(spill_->messages, static_cast<std::uint32_t>(row.number));
        spill_->Put(spill_->messages, m.caption);
        spill_->Put(spill_->messages, m.text);
        ++messages_;
    }
}

fs::path ResultsTable::MessagesPath(const fs::path& output) {
    // For example, "out/results.csv" gives "out/results-messages.csv".
    return output.parent_path() / (output.stem().string() + "-messages" + output.extension().string());
}

FileStatus ResultsTable::Save(const fs::path& path, const OutputFormat& format) {
    // A spill that could not be written in full is reported as no space, since nothing usable can
    // be read back.
    if (!spill_->Rewind()) return {FileError::kNoSpace, "the temporary results could not be kept"};
    // Any name not ending in .csv is written as a workbook.
    if (!HasExtension(path, ".csv")) return SaveWorkbook(path);
    FileStatus status = SaveCsv(path, format);
    // The messages file is written only after the main CSV succeeded.
    if (status.ok() && format.messages_csv) status = SaveMessagesCsv(MessagesPath(path), format);
    return status;
}

FileStatus ResultsTable::SaveCsv(const fs::path& path, const OutputFormat& format) {
    return WriteFileSafelyWith(path, [&](const fs::path& file) -> std::optional<WriterFailure> {
        OutFile out(file);
        std::string line;
        auto end_line = [&] {
            line += "\r\n";
            out.Write(line);
            line.clear();
        };
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            if (c) line += format.delimiter;
            CsvField(line, columns_[c], false, format.delimiter);
        }
        end_line();
        std::vector<SpilledCell> cells;
        // Cells are placed by column so that columns a row lacks become empty fields; an index
        // outside the columns is ignored.
        std::vector<const SpilledCell*> by_column(columns_.size());
        while (ReadRow(spill_->rows, cells)) {
            std::fill(by_column.begin(), by_column.end(), nullptr);
            for (const SpilledCell& c : cells)
                if (c.column < by_column.size()) by_column[c.column] = &c;
            for (std::size_t c = 0; c < columns_.size(); ++c) {
                if (c) line += format.delimiter;
                if (by_column[c]) CsvField(line, by_column[c]->text, by_column[c]->number, format.delimiter);
            }
            end_line();
        }
        return out.Close();
    });
}

FileStatus ResultsTable::SaveMessagesCsv(const fs::path& path, const OutputFormat& format) {
    return WriteFileSafelyWith(path, [&](const fs::path& file) -> std::optional<WriterFailure> {
        OutFile out(file);
        std::string line;
        auto add = [&](const std::vector<std::pair<std::string, bool>>& fields) {
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (i) line += format.delimiter;
                CsvField(line, fields[i].first, fields[i].second, format.delimiter);
            }
            line += "\r\n";
            out.Write(line);
            line.clear();
        };
        add({{"Строка", false}, {"Заголовок", false}, {"Сообщение", false}});
        SpilledMessage m;
        while (ReadMessage(spill_->messages, m)) add({{std::to_string(m.row), true}, {m.caption, false}, {m.text, false}});
        return out.Close();
    });
}

FileStatus ResultsTable::SaveWorkbook(const fs::path& path) {
    // messages_ counts only the spilled messages; the header takes one row on each sheet.
    if (rows_ + 1 > kSheetRows || messages_ + 1 > kSheetRows)
        return {FileError::kWriterFailed, "в листе книги Excel не больше 1 048 576 строк; сохраните результаты в .csv"};
    if (columns_.size() > kSheetColumns)
        return {FileError::kWriterFailed, "в листе книги Excel не больше 16 384 столбцов; сохраните результаты в .csv"};
    return WriteFileSafelyWith(path, [&](const fs::path& file) -> std::optional<WriterFailure> {
        const std::string folder = file.has_parent_path() ? file.parent_path().string() : std::string(".");
        lxw_workbook_options options{};
        // libxlsxwriter keeps its own temporary files in the output's folder rather than the
        // system's temporary folder.
        options.tmpdir = const_cast<char*>(folder.c_str());
        // Rows are written in order, so the library keeps only the current one in memory.
        options.constant_memory = LXW_TRUE;
        lxw_workbook* wb = workbook_new_opt(file.c_str(), &options);
        if (!wb) return WriterFailure("cannot create the workbook");
        lxw_error failure = LXW_NO_ERROR;
        // Keeps the first error from any write; the workbook is still closed before it is
        // reported.
        auto check = [&](lxw_error rc) {
            if (rc != LXW_NO_ERROR && failure == LXW_NO_ERROR) failure = rc;
        };
        lxw_format* bold = workbook_add_format(wb);
        format_set_bold(bold);
        // A number is stored as the table prints it, with a format that shows its printed decimals.
        std::vector<lxw_format*> decimals;
        for (int d = 0; d <= 15; ++d) {
            lxw_format* f = workbook_add_format(wb);
            // Formats "0" and "0.0" up to fifteen decimals are made once and shared by every
            // number cell.
            format_set_num_format(f, d == 0 ? "0" : ("0." + std::string(static_cast<std::size_t>(d), '0')).c_str());
            decimals.push_back(f);
        }
        auto header = [&](lxw_worksheet* ws, const std::vector<std::string>& names, const std::vector<std::size_t>& widths) {
            for (std::size_t c = 0; c < names.size(); ++c) {
                // Width is the tracked width plus two, held between 8 and 60; a header name longer
                // than 60 is not widened past that.
                const double width = static_cast<double>(std::clamp<std::size_t>(widths[c] + 2, 8, 60));
                check(worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), width, nullptr));
                check(worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c), EscapeSheetLookalikes(names[c]).c_str(), bold));
            }
            worksheet_freeze_panes(ws, 1, 0);
        };
        auto text_cell = [&](lxw_worksheet* ws, lxw_row_t r, lxw_col_t c, const std::string& text) {
            if (!text.empty()) check(worksheet_write_string(ws, r, c, EscapeSheetLookalikes(text).c_str(), nullptr));
        };
        auto number_cell = [&](lxw_worksheet* ws, lxw_row_t r, lxw_col_t c, const std::string& text) {
            const auto v = CellNumber(text);
            // A number cell whose text does not read as a finite number is written as text
            // instead.
            if (!v || !std::isfinite(*v)) return text_cell(ws, r, c, text);
            const auto d = PrintedDecimals(text);
            // So "0,90" is stored as 0.9 with format "0.00" and shown as 0.90; more than 15
            // decimals use the 15-decimal format.
            check(worksheet_write_number(ws, r, c, *v, d ? decimals[static_cast<std::size_t>(std::min(*d, 15))] : nullptr));
        };

        lxw_worksheet* results = workbook_add_worksheet(wb, "Результаты");
        header(results, columns_, widths_);
        std::vector<SpilledCell> cells;
        std::vector<SpilledMessage> cut_notes;
        for (lxw_row_t r = 1; ReadRow(spill_->rows, cells); ++r) {
            std::string* messages = nullptr;
            for (SpilledCell& c : cells)
                if (c.column == inputs_) messages = &c.text;
            std::string notes;
            for (SpilledCell& c : cells) {
                // Number cells and the messages cell are skipped here; the messages cell is cut
                // below after the notes are added to it.
                if (c.number || !Overlong(c.text) || &c.text == messages) continue;
                c.text = FitCell(c.text);
                notes += (notes.empty() ? "" : " | ") + std::string("столбец ") + columns_[c.column] +
                         ": значение длиннее 32 767 знаков записано не полностью";
            }
            if (!notes.empty()) {
                // r is the zero-based sheet row with the header at 0, which is why the note text
                // below says r + 1.
                cut_notes.push_back({static_cast<std::uint32_t>(r), "Внимание!", notes});
                if (messages) *messages += (messages->empty() ? "" : " | ") + notes;
            }
            if (messages) *messages = FitCell(*messages);
            for (const SpilledCell& c : cells) {
                if (c.number) number_cell(results, r, static_cast<lxw_col_t>(c.column), c.text);
                else text_cell(results, r, static_cast<lxw_col_t>(c.column), c.text);
            }
        }
        // The messages sheet lists the spilled messages first, then the notes about cut cells,
        // continuing the same row counter.
        lxw_worksheet* list = workbook_add_worksheet(wb, "Сообщения");
        header(list, {"Строка", "Заголовок", "Сообщение"}, {6, 10, 60});
        SpilledMessage m;
        lxw_row_t r = 1;
        auto message_row = [&](const SpilledMessage& message) {
            check(worksheet_write_number(list, r, 0, message.row, nullptr));
            text_cell(list, r, 1, message.caption);
            text_cell(list, r, 2, FitCell(message.text));
            ++r;
        };
        while (ReadMessage(spill_->messages, m)) message_row(m);
        for (SpilledMessage& note : cut_notes) {
            // The row in the input file is not kept with the note: the row of the results sheet is named.
            note.text = "строка " + std::to_string(note.row + 1) + " листа \"Результаты\": " + note.text;
            message_row(note);
        }
        const lxw_error closed = workbook_close(wb);
        if (failure != LXW_NO_ERROR) return WriterFailure(lxw_strerror(failure));
        if (closed != LXW_NO_ERROR) {
            std::error_code ec;
            const auto space = fs::space(folder, ec);
            // When closing fails and less than 1 MiB is free in the output's folder, the failure
            // is reported as no space.
            if (!ec && space.available < (1u << 20)) return WriterFailure(FileError::kNoSpace, "no space left on the device");
            return WriterFailure(lxw_strerror(closed));
        }
        return std::nullopt;
    });
}

OutputFormat FormatFor(const TableReader& input, std::optional<char> chosen_decimal, char default_decimal) {
    OutputFormat f;
    // With no decimal chosen and a delimiter reported by the reader, the input's delimiter is kept
    // and the decimal follows it: ';' gives ',', anything else gives '.'.
    if (!chosen_decimal && input.Delimiter() != 0) {
        f.delimiter = input.Delimiter();
        f.decimal = f.delimiter == ';' ? ',' : '.';
        return f;
    }
    f.decimal = chosen_decimal.value_or(default_decimal);
    // A comma decimal gets ';' as delimiter so numbers and field breaks do not share a character.
    f.delimiter = f.decimal == ',' ? ';' : ',';
    return f;
}

std::string OutputProblem(const fs::path& output) {
    // An empty result means the path can be used.
    if (output.empty()) return "имя файла не указано";
    std::error_code ec;
    const auto link = fs::symlink_status(output, ec);
    // A link whose target does not exist is reported with the target's path.
    if (fs::is_symlink(link) && !fs::exists(fs::status(output, ec))) {
        const fs::path target = fs::read_symlink(output, ec);
        return "ссылка на несуществующий файл " + target.string();
    }
    if (fs::is_directory(fs::status(output, ec))) return "это папка";
    return {};
}

BatchFileRun RunBatchFile(TableReader& reader, const std::optional<CalculationRequest>& base, const fs::path& output,
                          const OutputFormat& format, int jobs, BatchProgress& progress) {
    BatchFileRun run;
    // The spill files are made in the output's folder, the current folder when the output names
    // none.
    ResultsTable table(reader.Header(), output.has_parent_path() ? output.parent_path() : fs::path("."));
    RunBatchStream(reader, base, jobs, format.decimal, progress,
                   [&](const TableRow& row, const RowOutcome& outcome) { table.Add(row, outcome); });
    run.rows = table.Rows();
    run.refused = table.Refused();
    run.input_error = reader.Error();
    run.cancelled = progress.cancel.load();
    // A damaged input or a cancelled batch writes no output file, but the counts are still
    // returned.
    if (!run.input_error.empty() || run.cancelled) return run;
    // A batch killed halfway left its hidden output (".results.xlsx.Ab12Cd"); a running one writes on.
    RemoveLeftoverTemporaries(output, std::chrono::minutes(1));
    run.saved = table.Save(output, format);
    return run;
}

std::string BatchSummary(std::size_t rows, std::size_t refused, double seconds, char decimal_separator) {
    const std::size_t last2 = rows % 100, last = rows % 10;
    // Russian plural of "расчет": 11 to 14 take "расчетов", a last digit of 1 takes "расчет", 2 to
    // 4 take "расчета", the rest "расчетов"; so 21 gives "расчет" and 112 gives "расчетов".
    const char* noun = (last2 >= 11 && last2 <= 14) ? "расчетов" : last == 1 ? "расчет" : (last >= 2 && last <= 4) ? "расчета" : "расчетов";
    char time[32];
    std::snprintf(time, sizeof time, "%.1f", seconds);
    std::string t = time;
    // Seconds are printed with one decimal and the chosen separator, so 3.14159 with ',' gives
    // "3,1".
    std::replace(t.begin(), t.end(), '.', decimal_separator);
    return std::to_string(rows) + " " + noun + ", " + std::to_string(refused) + " с ошибками, " + t + " с";
}

std::string SaveFailureText(const FileStatus& saved) {
    // The writer's own text is shown only for kWriterFailed with a message; any other failure uses
    // the generic text for its kind.
    if (saved.error == FileError::kWriterFailed && !saved.message.empty()) return saved.message;
    return std::string(FileErrorText(saved.error));
}

std::string IgnoredColumnsText(const TableReader& table) {
    std::string out;
    // Ignored column names joined with ", "; empty when the reader ignored none.
    for (const std::string& column : table.IgnoredColumns()) out += (out.empty() ? "" : ", ") + column;
    return out;
}

}  // namespace veltor
