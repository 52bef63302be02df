/*
 * Reads an input table from a CSV file, or from the first sheet of an .xlsx workbook, as a stream
 * of rows through the TableReader interface. CsvReader takes its delimiter from the header line,
 * then hands out one record per Next call, with each field placed in its header slot and values in
 * columns without a header noted as ignored. WorkbookReader opens the zip archive and reads the
 * date styles, shared strings, first sheet's path and merged ranges up front. It then parses the
 * sheet with expat chunk by chunk, building rows in the element handlers and queueing them in
 * ready_ for Next. Start must succeed before Next is called; OpenTable picks the reader by
 * extension, and Collect drains a reader into an in-memory InputTable.
 */
#include "batch/input_table.h"

#include <expat.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <unordered_map>
#include <utility>

#include "core/text.h"

namespace veltor {
namespace {

// Row numbers and cell names beyond these limits are refused, and so is a CSV header with more
// fields than a sheet has columns.
constexpr int kSheetRows = 1048576;   // the rows and columns a sheet can have: A1..XFD1048576
constexpr int kSheetColumns = 16384;
// 16u << 20 is 16 777 216 bytes; a record that grows past it ends the reading with an error
// instead of being buffered further.
constexpr std::size_t kRowBytes = 16u << 20;          // a CSV line or a workbook row; more is no table of inputs
// The cap is in bytes, at 4 bytes per UTF-8 character. Text past it sets the cell's too-long flag
// and is not appended, so value_ never grows beyond the cap.
constexpr std::size_t kCellBytes = 32767 * 4;         // a sheet's cell holds at most 32 767 characters
// Passed to XmlStream as its cap: a part that yields more uncompressed bytes than this fails.
constexpr std::uint64_t kSmallPartBytes = 16u << 20;  // the workbook, its relationships and styles
constexpr std::uint64_t kSharedStringBytes = 64u << 20;
// The number of mergeCell entries a sheet may have; one more fails the merged-range pass.
constexpr std::size_t kMergedRanges = 65536;
// The size of each read: a CSV refill of buffer_, and the stack buffer handed to expat in
// XmlStream::Step.
constexpr std::size_t kChunk = 64 * 1024;

std::string Trim(std::string_view s) { return std::string(TrimBlanks(s)); }

// A column name of a CSV header without the blanks around it nor a byte-order mark before it: a mark
// that does not start the file (files joined, an empty line above the header) is no part of a name.
std::string HeaderName(std::string_view field) {
    // The UTF-8 encoding of U+FEFF.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::string_view name = TrimBlanks(field);
    while (name.starts_with(kByteOrderMark)) name = TrimBlanks(name.substr(kByteOrderMark.size()));
    return std::string(name);
}

// Groups the decimal digits by threes from the right with spaces, e.g. 65536: the digit string has
// 5 characters, a space goes before index 2 because (5 - 2) % 3 == 0, giving "65 536".
std::string Thousands(long long n) {
    std::string digits = std::to_string(n), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return out;
}

// Bijective base 26 from a 0-based column. Col 0 gives c = 1, so "A". Col 26 gives c = 27: (27 -
// 1) % 26 = 0 is 'A', then c = 26 / 26 = 1 prepends 'A', so "AA". Col 16383 gives "XFD".
std::string ColumnLetters(int col) {
    std::string letters;
    for (int c = col + 1; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters;
}

}  // namespace

// A 0-based column and a 1-based row, e.g. CellName(1, 3) is "B3".
std::string CellName(int col, int row) { return ColumnLetters(col) + std::to_string(row); }

namespace {

// The UTF-16 unit of the escape "_xHHHH_" at text[i].
std::optional<unsigned> SheetEscapeAt(std::string_view text, std::size_t i) {
    if (i + 7 > text.size() || text[i] != '_' || text[i + 1] != 'x' || text[i + 6] != '_') return std::nullopt;
    unsigned unit = 0;
    for (std::size_t k = i + 2; k < i + 6; ++k) {
        const char c = text[k];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) return std::nullopt;
        unit = unit * 16 + static_cast<unsigned>(digit);
    }
    return unit;
}

// Writes one code point in 1 to 4 bytes by its range, e.g. 0x41 as one byte, 0x44F as two, and
// 0x1F600 as four. DecodeSheetEscapes never passes it a lone surrogate.
void AppendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

// Without "_x" the text is returned as is. Otherwise each valid escape becomes its character in
// UTF-8. A surrogate pair takes two escapes, e.g. "_xD83D__xDE00_" gives 0x10000 + (0x3D << 10) +
// 0x200 = 0x1F600 and consumes 14 characters. The unit 0, a lone low surrogate, and a high
// surrogate without a low one are left as literal text.
std::string DecodeSheetEscapes(std::string_view text) {
    if (text.find("_x") == std::string_view::npos) return std::string(text);
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (const auto unit = SheetEscapeAt(text, i); unit && *unit != 0) {
            unsigned cp = *unit;
            std::size_t length = 7;
            // A high surrogate only counts with a low one in the next 7 characters; otherwise cp
            // becomes 0 and the escape falls through to be copied as plain text.
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                const auto low = SheetEscapeAt(text, i + 7);
                cp = low && *low >= 0xDC00 && *low <= 0xDFFF ? 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00) : 0;
                length = 14;
            } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                cp = 0;
            }
            if (cp != 0) {
                AppendUtf8(out, cp);
                i += length;
                continue;
            }
        }
        // Anything that is not a usable escape is copied one byte at a time, so the scan restarts
        // at the very next byte.
        out += text[i++];
    }
    return out;
}

// Puts "_x005F" before every spot that would read as an escape, so DecodeSheetEscapes gives the
// original back. "_x0041_" becomes "_x005F_x0041_", which decodes to '_' (0x5F) followed by the
// untouched "x0041_".
std::string EscapeSheetLookalikes(std::string_view text) {
    if (text.find("_x") == std::string_view::npos) return std::string(text);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (SheetEscapeAt(text, i)) out += "_x005F";
        out += text[i];
    }
    return out;
}


// Keeps first-seen order and drops duplicates by a linear search of ignored_.
void TableReader::NoteIgnored(std::string name) {
    if (std::find(ignored_.begin(), ignored_.end(), name) == ignored_.end()) ignored_.push_back(std::move(name));
}

namespace {

// ---------------------------------------------------------------------------------------------- CSV

class CsvReader final : public TableReader {
public:
    // `size` only feeds Fraction; 0 makes the progress 1.0 at once.
    CsvReader(std::unique_ptr<std::istream> in, std::uint64_t size) : in_(std::move(in)), size_(size) {}

    // The header line is scanned inside buffer_ without moving at_, so Record reads the same bytes
    // again afterwards. Quotes toggle the counting off, so "a,b";c counts one semicolon. A tie, or
    // neither separator, gives ','; "a;b;c" has 2 semicolons and no comma, so it gives ';'.
    bool Start(std::string& error) {
        // The delimiter is the one the header line uses most (outside quotes); the line is looked at
        // before it is read. A byte-order mark holds neither.
        std::size_t scanned = 0, commas = 0, semicolons = 0;
        bool quoted = false, line_end = false;
        while (!line_end && Fill(scanned)) {
            for (; scanned < buffer_.size() && !line_end; ++scanned) {
                const char c = buffer_[scanned];
                if (c == '"') {
                    quoted = !quoted;
                } else if (!quoted) {
                    line_end = c == '\n' || c == '\r';
                    commas += c == ',';
                    semicolons += c == ';';
                }
            }
            // Stops looking once a line runs past kRowBytes, so a file without line breaks is not
            // buffered whole; the first Record call then reports the overlong line.
            if (scanned > kRowBytes) break;
        }
        // Skips a leading mark by starting at byte 3; consumed_ counts those bytes as well, so
        // Fraction can reach 1.0.
        if (std::string_view(buffer_).starts_with("\xEF\xBB\xBF")) at_ = consumed_ = 3;
        delimiter_ = semicolons > commas ? ';' : ',';
        std::vector<std::string> fields;
        int line = 0;
        // Records whose fields are all empty (blank lines, ";;") are passed over, and the first
        // record with a value becomes the header. For "a;;b", slot_ is {0, -1, 1} and header_ is
        // {a, b}.
        while (Record(fields, line, true)) {
            if (std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return f.empty(); })) continue;
            for (std::size_t i = 0; i < fields.size(); ++i) {
                std::string name = HeaderName(fields[i]);
                slot_.push_back(name.empty() ? -1 : static_cast<int>(header_.size()));
                if (!name.empty()) header_.push_back(std::move(name));
            }
            return true;
        }
        // A reading error Record set (encoding, NUL, long line, open quote) takes the place of the
        // "no header" message.
        error = error_.empty() ? "в таблице нет заголовка" : error_;
        return false;
    }

    // Each call reads records until one holds a value in a header column. row.number gets the
    // record's first line from Record. The cells are reset to the header's width on every row, so
    // a short line leaves its later columns empty.
    bool Next(TableRow& row) override {
        std::vector<std::string> fields;
        while (error_.empty() && Record(fields, row.number, false)) {
            // any_value_ is set by Record's end_field, so a line of empty fields is skipped here.
            if (!any_value_) continue;
            row.cells.assign(header_.size(), InputCell{});
            row.problems.clear();
            bool in_table = false;
            for (std::size_t i = 0; i < fields.size() && i < slot_.size(); ++i) {
                if (slot_[i] >= 0) {
                    in_table = in_table || !fields[i].empty();
                    row.cells[static_cast<std::size_t>(slot_[i])].text = std::move(fields[i]);
                } else if (!fields[i].empty()) {
                    // Columns are numbered from 1 in the note, by field position.
                    NoteIgnored("столбец " + std::to_string(i + 1));
                }
            }
            // A line with notes beside the table only is no row of it, as in a workbook.
            if (in_table) return true;
        }
        return false;
    }

    double Fraction() const override {
        return size_ ? std::min(1.0, static_cast<double>(consumed_) / static_cast<double>(size_)) : 1.0;
    }

private:
    // Makes the buffer hold more than `keep` bytes (reading on); false at the end of the input.
    bool Fill(std::size_t keep) {
        // Appends one chunk and reports whether the buffer now holds more than `keep` bytes. Once
        // the stream has failed or hit its end, nothing more is read.
        if (buffer_.size() > keep) return true;
        if (!*in_) return false;
        const std::size_t old = buffer_.size();
        buffer_.resize(old + kChunk);
        in_->read(buffer_.data() + old, static_cast<std::streamsize>(kChunk));
        buffer_.resize(old + static_cast<std::size_t>(in_->gcount()));
        return buffer_.size() > keep;
    }

    // Like Get but does not move at_ or count consumed_. An exhausted buffer is dropped and
    // refilled, so a quote at the end of one chunk can see the first byte of the next.
    bool Peek(char& c) {
        if (at_ >= buffer_.size()) {
            buffer_.clear();
            at_ = 0;
            if (!Fill(0)) return false;
        }
        c = buffer_[at_];
        return true;
    }

    // The next character, or false at the end of the input.
    bool Get(char& c) {
        if (at_ >= buffer_.size()) {
            buffer_.clear();
            at_ = 0;
            if (!Fill(0)) return false;
        }
        c = buffer_[at_++];
        ++consumed_;
        return true;
    }

    // One record (a line, with the line breaks of its quoted fields) into `fields`: all of them for
    // the header, those of the header's columns otherwise (the others are noted when they hold a
    // value). `line` gets the record's first line. false at the end of the input or on an error.
    bool Record(std::vector<std::string>& fields, int& line, bool header) {
        fields.clear();
        any_value_ = false;
        std::size_t index = 0, bytes = 0;
        std::string field;
        bool quoted = false, was_quoted = false, started = false;
        line = line_;
        auto keep = [&] { return header || index < slot_.size(); };
        auto end_field = [&] {
            if (!field.empty()) {
                any_value_ = true;
                // Only non-empty fields are checked; one that FirstLineNotUtf8 flags stops the
                // whole reading with the encoding error.
                if (FirstLineNotUtf8(field) != 0) {
                    error_ = "файл не в кодировке UTF-8";
                    return false;
                }
            }
            // A header of more than kSheetColumns fields is refused when its field with index
            // 16384 ends.
            if (header && index >= static_cast<std::size_t>(kSheetColumns)) {
                error_ = "в заголовке больше 16 384 столбцов";
                return false;
            }
            if (keep()) {
                if (fields.size() <= index) fields.resize(index + 1);
                fields[index] = std::move(field);
            } else if (!field.empty()) {
                NoteIgnored("столбец " + std::to_string(index + 1));
            }
            field.clear();
            ++index;
            was_quoted = false;
            return true;
        };
        char c = 0;
        while (Get(c)) {
            // CRLF, LF and CR each end one line, inside quotes too.
            const bool lf_after_cr = c == '\n' && after_cr_;
            after_cr_ = c == '\r';
            if (lf_after_cr && !quoted) continue;
            started = true;
            // A NUL ends the reading; the message uses line_, the line the NUL is on, which can be
            // later than the record's first line inside quotes.
            if (c == '\0') {
                error_ = "строка " + std::to_string(line_) + ": символ NUL";
                return false;
            }
            // Counts every byte of the record, quoted ones and line breaks inside quotes included.
            if (++bytes > kRowBytes) {
                error_ = "строка " + std::to_string(line) + " длиннее 16 МБ";
                return false;
            }
            // Inside quotes, "" gives one quote and a lone quote ends the quoting. Text after the
            // closing quote is appended unquoted, so "ab"c gives abc.
            if (quoted) {
                if (c == '"') {
                    char next = 0;
                    if (Peek(next) && next == '"') {
                        Get(next);
                        field += '"';
                    } else {
                        quoted = false;
                    }
                    continue;
                }
                // A break inside a quoted field advances the line count, but the LF of a CR LF
                // pair does not, so the pair counts once.
                if (c == '\r' || (c == '\n' && !lf_after_cr)) ++line_;
                field += c;
                continue;
            }
            // A quote opens quoting only at the start of an empty field and only once per field; a
            // quote elsewhere is literal, so a"b stays a"b.
            if (c == '"' && field.empty() && !was_quoted) {
                quoted = was_quoted = true;
            } else if (c == delimiter_) {
                if (!end_field()) return false;
            } else if (c == '\n' || c == '\r') {
                ++line_;
                return end_field();
            } else if (keep()) {
                field += c;
            } else {
                field = "x";   // a value in a column without a header: only that it holds one counts
            }
        }
        // The input ended inside quotes; the message gives the line the record started on.
        if (quoted) {
            error_ = "строка " + std::to_string(line) + ": кавычка не закрыта";
            return false;
        }
        // No character was read, so the input has ended. A last line without a break still ends
        // its last field below.
        if (!started) return false;
        return end_field();
    }

    // consumed_ counts the bytes Get has handed out. line_ is the line of the next character.
    // slot_ is set once by Start and used by keep() for every later record.
    std::unique_ptr<std::istream> in_;
    std::uint64_t size_ = 0, consumed_ = 0;
    std::string buffer_;
    std::size_t at_ = 0;
    int line_ = 1;
    bool after_cr_ = false;
    bool any_value_ = false;
    std::vector<int> slot_;   // the header position of each field of a line, -1 for a column without a header
};

// ---------------------------------------------------------------------------------------- workbook

// A part of the workbook read as a stream of XML events by expat. No document type is accepted, so
// no entity beyond the five predefined ones is known and nothing outside the part is read.
class XmlStream {
public:
    // Called from inside Step by the expat handlers; they must be set before the first Step.
    std::function<void(std::string_view name, const XML_Char** attributes)> on_start;
    std::function<void(std::string_view name)> on_end;
    std::function<void(std::string_view text)> on_text;

    // A part missing from the archive leaves file_ null without an error, so Exists() is false. A
    // cap of 0 means no cap. The namespace separator '\x01' makes expat pass names as
    // "uri\x01local", and LocalName keeps the part after it.
    XmlStream(zip_t* archive, std::string part, std::uint64_t cap = 0) : part_(std::move(part)) {
        zip_stat_t st;
        if (zip_stat(archive, part_.c_str(), 0, &st) != 0) return;
        size_ = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        cap_ = cap;
        file_ = zip_fopen(archive, part_.c_str(), 0);
        if (!file_) {
            Fail("не открывается");
            return;
        }
        parser_ = XML_ParserCreateNS(nullptr, '\x01');
        XML_SetUserData(parser_, this);
        XML_SetElementHandler(
            parser_,
            [](void* self, const XML_Char* name, const XML_Char** atts) {
                auto* s = static_cast<XmlStream*>(self);
                if (s->on_start) s->on_start(LocalName(name), atts);
            },
            [](void* self, const XML_Char* name) {
                auto* s = static_cast<XmlStream*>(self);
                if (s->on_end) s->on_end(LocalName(name));
            });
        XML_SetCharacterDataHandler(parser_, [](void* self, const XML_Char* text, int length) {
            auto* s = static_cast<XmlStream*>(self);
            if (s->on_text) s->on_text(std::string_view(text, static_cast<std::size_t>(length)));
        });
        // Any DOCTYPE stops the parse, so entity declarations are never reached.
        XML_SetStartDoctypeDeclHandler(parser_, [](void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
            static_cast<XmlStream*>(self)->Fail("объявление типа документа (DOCTYPE) не допускается");
        });
    }
    // The parser is freed before the zip file is closed.
    ~XmlStream() {
        if (parser_) XML_ParserFree(parser_);
        if (file_) zip_fclose(file_);
    }
    XmlStream(const XmlStream&) = delete;
    XmlStream& operator=(const XmlStream&) = delete;

    // True also when the part exists but failed to open, so callers report its error instead of
    // treating it as missing.
    bool Exists() const { return file_ != nullptr || !error_.empty(); }
    bool Done() const { return done_; }
    bool Failed() const { return !error_.empty(); }
    // "часть книги xl/sharedStrings.xml повреждена: undefined entity (строка 1, столбец 40)".
    std::string Error() const { return "часть книги " + part_ + " повреждена: " + error_; }
    const std::string& Part() const { return part_; }
    double Fraction() const {
        return size_ ? std::min(1.0, static_cast<double>(read_) / static_cast<double>(size_)) : 1.0;
    }

    // Stops the reading with the reason; the handlers call it for content the reader refuses.
    void Fail(std::string reason) {
        if (error_.empty()) error_ = std::move(reason);
        if (parser_) XML_StopParser(parser_, XML_FALSE);
    }

    // Reads and parses the next piece of the part; false when it is done or failed.
    bool Step() {
        if (done_ || Failed() || !file_) return false;
        char buffer[kChunk];
        const zip_int64_t got = zip_fread(file_, buffer, sizeof buffer);
        if (got < 0) {
            Fail(std::string("архив поврежден: ") + zip_error_strerror(zip_file_get_error(file_)));
            return false;
        }
        read_ += static_cast<std::uint64_t>(got);
        if (cap_ && read_ > cap_) {
            Fail("часть больше " + std::to_string(cap_ >> 20) + " МБ");
            return false;
        }
        const bool last = got == 0;
        // Only expat's own errors get the position; the column is 0-based in expat, hence + 1.
        if (XML_Parse(parser_, buffer, static_cast<int>(got), last) != XML_STATUS_OK && error_.empty())
            error_ = std::string(XML_ErrorString(XML_GetErrorCode(parser_))) + " (строка " +
                     std::to_string(XML_GetCurrentLineNumber(parser_)) + ", столбец " +
                     std::to_string(XML_GetCurrentColumnNumber(parser_) + 1) + ")";
        if (Failed()) return false;
        done_ = last;
        return !done_;
    }

    // Reads the whole part; false with Error() when it could not.
    bool ReadAll() {
        while (Step()) {
        }
        return !Failed();
    }

    // "uri\x01row" gives "row"; a name without a namespace is returned whole.
    static std::string_view LocalName(const XML_Char* qualified) {
        const std::string_view name(qualified);
        const std::size_t sep = name.rfind('\x01');
        return sep == std::string_view::npos ? name : name.substr(sep + 1);
    }
    // The attributes come as name/value pairs ending with a null name. The match is on the local
    // name, so "r:id" is found as "id". An absent attribute and an empty one both give "".
    static std::string Attribute(const XML_Char** atts, std::string_view local) {
        for (; atts && *atts; atts += 2)
            if (LocalName(atts[0]) == local) return atts[1];
        return {};
    }
    static bool HasAttribute(const XML_Char** atts, std::string_view local) {
        for (; atts && *atts; atts += 2)
            if (LocalName(atts[0]) == local) return true;
        return false;
    }

private:
    std::string part_;
    zip_file_t* file_ = nullptr;
    XML_Parser parser_ = nullptr;
    // size_ is the uncompressed size from zip_stat, 0 when unknown, and Fraction is read_ out of
    // it.
    std::uint64_t size_ = 0, read_ = 0, cap_ = 0;
    bool done_ = false;
    std::string error_;
};

// A cell name read: its column (from 0) and row; kOutside when it names a cell beyond XFD1048576.
enum class RefRead { kCell, kNotACell, kOutside };
// Letters, then digits, matched case-insensitively, with nothing after them. The sums stop growing
// once past the limits, so a long name cannot overflow and is still kOutside. "b3" gives col 1,
// row 3; "XFE1" (c = 16385) and "A0" give kOutside; "$A$1" and "3B" give kNotACell.
RefRead ReadCellRef(std::string_view s, int& col, int& row) {
    std::size_t i = 0;
    long long c = 0, r = 0;
    for (; i < s.size() && std::isalpha(static_cast<unsigned char>(s[i])); ++i)
        if (c <= kSheetColumns) c = c * 26 + (std::toupper(static_cast<unsigned char>(s[i])) - 'A' + 1);
    const std::size_t letters = i;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i)
        if (r <= kSheetRows) r = r * 10 + (s[i] - '0');
    if (letters == 0 || i == letters || i != s.size()) return RefRead::kNotACell;
    if (c > kSheetColumns || r < 1 || r > kSheetRows) return RefRead::kOutside;
    col = static_cast<int>(c - 1);
    row = static_cast<int>(r);
    return RefRead::kCell;
}

// Whether a number format shows a date or a time: a built-in date format, or a format code with a
// date or time part outside its quoted texts, escaped characters and [colour] sections.
bool IsDateFormat(int id, const std::string& code) {
    if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58)) return true;
    if (code.empty()) return false;
    bool quoted = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(code[i])));
        if (quoted) {
            quoted = c != '"';
        } else if (c == '"') {
            quoted = true;
        } else if (c == '\\' || c == '_' || c == '*') {
            // The character after a backslash, '_' or '*' is literal or padding and is skipped.
            ++i;
        } else if (c == '[') {
            const std::size_t close = code.find(']', i);
            const std::string inside = code.substr(i + 1, close == std::string::npos ? 0 : close - i - 1);
            // [h], [mm], [ss]: elapsed time
            if (!inside.empty() && std::all_of(inside.begin(), inside.end(), [](char k) {
                    return k == 'h' || k == 'H' || k == 'm' || k == 'M' || k == 's' || k == 'S';
                }))
                return true;
            // An unclosed '[' ends the scan with no date part found after it.
            if (close == std::string::npos) break;
            i = close;
        } else if (c == 'y' || c == 'm' || c == 'd' || c == 'h' || c == 's') {
            return true;
        }
    }
    return false;
}

// Rows are 1-based and columns 0-based, both bounds inclusive. has_value and value are set when
// the sheet reaches the top-left cell.
struct MergedRange {
    int row1, col1, row2, col2;
    bool has_value = false;
    InputCell value;
};

class WorkbookReader final : public TableReader {
public:
    // The sheet stream holds a file opened from the archive, so it is destroyed before the archive
    // is discarded.
    ~WorkbookReader() override {
        sheet_.reset();
        if (archive_) zip_discard(archive_);
    }

    // The order matters. Styles and shared strings come first because cells refer to them by
    // index, and the merged ranges need their own pass before streaming. The loop then stops at
    // the header row; data rows parsed in the same chunk wait in ready_.
    bool Start(const std::filesystem::path& path, std::string& error) {
        int code = 0;
        archive_ = zip_open(path.c_str(), ZIP_RDONLY, &code);
        if (!archive_) {
            error = "файл не является книгой Excel (.xlsx)";
            return false;
        }
        if (!ReadStyles(error) || !ReadSharedStrings(error)) return false;
        const std::string part = FirstSheetPath(error);
        if (!error.empty()) return false;
        if (!ReadMergedRanges(part, error)) return false;
        sheet_ = std::make_unique<XmlStream>(archive_, part);
        if (!sheet_->Exists()) {
            error = "в книге нет листа " + Excerpt(part);
            return false;
        }
        sheet_->on_start = [this](std::string_view name, const XML_Char** atts) { StartElement(name, atts); };
        sheet_->on_end = [this](std::string_view name) { EndElement(name); };
        // Text is kept only while capture_ is on. Past kCellBytes the flag is set and the text
        // dropped, and EndCell turns the flag into a problem on the row.
        sheet_->on_text = [this](std::string_view text) {
            if (!capture_) return;
            if (value_.size() + text.size() > kCellBytes) too_long_ = true;
            else value_.append(text);
        };
        // The header is the first row that holds anything.
        while (!header_found_ && sheet_->Step()) {
        }
        if (sheet_->Failed()) {
            error = sheet_->Error();
            return false;
        }
        if (!header_found_) {
            error = "в таблице нет заголовка";
            return false;
        }
        return true;
    }

    // Steps until EndRow has queued a row. A sheet failure becomes this reader's error_ and ends
    // the reading even when rows are still queued.
    bool Next(TableRow& row) override {
        while (ready_.empty() && sheet_->Step()) {
        }
        if (sheet_->Failed()) {
            error_ = sheet_->Error();
            return false;
        }
        if (ready_.empty()) return false;
        row = std::move(ready_.front());
        ready_.pop_front();
        return true;
    }

    double Fraction() const override { return sheet_ ? sheet_->Fraction() : 1.0; }

private:
    // Without a styles part, no style is a date. Each numFmt maps an id to its code. Each xf
    // inside cellXfs, in order, gives the format id of the cell style whose index is its position,
    // and date_styles_ holds the date flag for each position. A missing numFmtId reads as 0.
    bool ReadStyles(std::string& error) {
        XmlStream styles(archive_, "xl/styles.xml", kSmallPartBytes);
        if (!styles.Exists()) return true;
        std::unordered_map<int, std::string> codes;
        std::vector<int> xf_formats;
        bool in_cell_xfs = false;
        styles.on_start = [&](std::string_view name, const XML_Char** atts) {
            if (name == "numFmt") {
                codes[std::atoi(XmlStream::Attribute(atts, "numFmtId").c_str())] = XmlStream::Attribute(atts, "formatCode");
            } else if (name == "cellXfs") {
                in_cell_xfs = true;
            } else if (name == "xf" && in_cell_xfs) {
                xf_formats.push_back(std::atoi(XmlStream::Attribute(atts, "numFmtId").c_str()));
            }
        };
        styles.on_end = [&](std::string_view name) {
            if (name == "cellXfs") in_cell_xfs = false;
        };
        if (!styles.ReadAll()) {
            error = styles.Error();
            return false;
        }
        for (const int id : xf_formats) date_styles_.push_back(IsDateFormat(id, codes.count(id) ? codes[id] : ""));
        return true;
    }

    // Each si joins the texts of all its t elements, runs included, except those under rPh. An
    // item's index in strings_ is its position in the part, which is what a cell of type "s"
    // refers to.
    bool ReadSharedStrings(std::string& error) {
        XmlStream sst(archive_, "xl/sharedStrings.xml", kSharedStringBytes);
        if (!sst.Exists()) return true;
        std::string current;
        bool in_item = false, capture = false;
        int phonetic = 0;
        sst.on_start = [&](std::string_view name, const XML_Char**) {
            // Any element opened inside a captured t fails the part.
            if (capture) sst.Fail("элемент <" + std::string(name) + "> внутри текста");
            if (name == "si") {
                in_item = true;
                current.clear();
            } else if (name == "rPh") {
                ++phonetic;   // the reading aid of East Asian text is not part of the value
            } else if (name == "t") {
                capture = in_item && phonetic == 0;
            }
        };
        sst.on_end = [&](std::string_view name) {
            if (name == "t") capture = false;
            else if (name == "rPh") --phonetic;
            else if (name == "si") {
                strings_.push_back(DecodeSheetEscapes(current));
                in_item = false;
            }
        };
        sst.on_text = [&](std::string_view text) {
            if (capture) current.append(text);
        };
        if (!sst.ReadAll()) {
            error = sst.Error();
            return false;
        }
        return true;
    }

    // The part of the first sheet: the workbook names it, its relationships give the part.
    std::string FirstSheetPath(std::string& error) {
        std::string path = "xl/worksheets/sheet1.xml", id;
        XmlStream workbook(archive_, "xl/workbook.xml", kSmallPartBytes);
        workbook.on_start = [&](std::string_view name, const XML_Char** atts) {
            if (name == "sheet" && id.empty()) id = XmlStream::Attribute(atts, "id");
        };
        if (!workbook.ReadAll()) {
            error = workbook.Error();
            return path;
        }
        XmlStream rels(archive_, "xl/_rels/workbook.xml.rels", kSmallPartBytes);
        rels.on_start = [&](std::string_view name, const XML_Char** atts) {
            if (name != "Relationship" || id.empty() || XmlStream::Attribute(atts, "Id") != id) return;
            const std::string target = XmlStream::Attribute(atts, "Target");
            path = target.starts_with("/") ? target.substr(1) : "xl/" + target;
        };
        if (!rels.ReadAll()) error = rels.Error();
        return path;
    }

    // The merged ranges stand after the cells in the sheet, so they are read first, in a pass of their
    // own; it also finds a sheet that is damaged before any row of it is computed.
    bool ReadMergedRanges(const std::string& part, std::string& error) {
        XmlStream pass(archive_, part);
        pass.on_start = [&](std::string_view name, const XML_Char** atts) {
            if (name != "mergeCell") return;
            const std::string ref = XmlStream::Attribute(atts, "ref");
            const std::size_t colon = ref.find(':');
            MergedRange m{};
            if (colon == std::string::npos ||
                ReadCellRef(std::string_view(ref).substr(0, colon), m.col1, m.row1) != RefRead::kCell ||
                ReadCellRef(std::string_view(ref).substr(colon + 1), m.col2, m.row2) != RefRead::kCell) {
                pass.Fail("объединенные ячейки \"" + Excerpt(ref) + "\" вне листа");
                return;
            }
            if (m.row1 > m.row2) std::swap(m.row1, m.row2);
            if (m.col1 > m.col2) std::swap(m.col1, m.col2);
            if (merged_.size() == kMergedRanges) {
                pass.Fail("объединенных диапазонов больше " + Thousands(kMergedRanges));
                return;
            }
            merged_.push_back(std::move(m));
        };
        if (!pass.ReadAll()) {
            error = pass.Error();
            return false;
        }
        std::sort(merged_.begin(), merged_.end(), [](const MergedRange& a, const MergedRange& b) {
            return std::tie(a.row1, a.col1) < std::tie(b.row1, b.col1);
        });
        for (std::size_t i = 0; i < merged_.size(); ++i)
            top_left_[Key(merged_[i].col1, merged_[i].row1)] = i;
        return true;
    }

    // Unique for every in-sheet cell, e.g. B3 is 3 * 16384 + 1 = 49153.
    static std::uint64_t Key(int col, int row) {
        return static_cast<std::uint64_t>(row) * kSheetColumns + static_cast<std::uint64_t>(col);
    }

    // Any element that opens inside a captured v or t fails the sheet.
    void StartElement(std::string_view name, const XML_Char** atts) {
        if (capture_) {
            sheet_->Fail("элемент <" + std::string(name) + "> внутри значения");
            return;
        }
        if (name == "row") {
            // A missing r means the row after the previous one. A present one must be 1..1048576
            // with at most 9 digits, so std::stoll cannot overflow. Rows must strictly increase.
            const std::string r = Trim(XmlStream::Attribute(atts, "r"));
            int number = row_ + 1;
            if (!r.empty()) {
                long long n = 0;
                bool digits = r.size() <= 9;
                for (const char c : r) digits = digits && std::isdigit(static_cast<unsigned char>(c));
                if (digits) n = std::stoll(r);
                if (!digits || n < 1 || n > kSheetRows) {
                    sheet_->Fail("строка \"" + Excerpt(r) + "\" вне листа (1..1 048 576)");
                    return;
                }
                number = static_cast<int>(n);
            }
            if (number <= row_) {
                sheet_->Fail("строка " + std::to_string(number) + " после строки " + std::to_string(row_));
                return;
            }
            // Reached only by a row without r after row 1048576.
            if (number > kSheetRows) {
                sheet_->Fail("строк больше 1 048 576");
                return;
            }
            // Rows skipped in the XML but covered by merged ranges are emitted before this one.
            MergedRowsBefore(number);
            row_ = number;
            in_row_ = true;
            col_ = -1;
            cells_.clear();
            problems_.clear();
        } else if (name == "c") {
            if (!in_row_) {
                sheet_->Fail("ячейка вне строки");
                return;
            }
            const std::string r = XmlStream::Attribute(atts, "r");
            // A cell without r takes the column after the previous cell; one with r must name a
            // cell on this row.
            if (r.empty()) {
                ++col_;
            } else {
                int col = 0, row = 0;
                const RefRead read = ReadCellRef(r, col, row);
                if (read == RefRead::kOutside) {
                    sheet_->Fail("ячейка " + Excerpt(r) + " вне листа (A1:XFD1048576)");
                    return;
                }
                if (read == RefRead::kNotACell || row != row_) {
                    sheet_->Fail("\"" + Excerpt(r) + "\" не ячейка строки " + std::to_string(row_));
                    return;
                }
                col_ = col;
            }
            if (col_ >= kSheetColumns) {
                sheet_->Fail("ячейка после столбца XFD в строке " + std::to_string(row_));
                return;
            }
            type_ = XmlStream::Attribute(atts, "t");
            const std::string style = XmlStream::Attribute(atts, "s");
            // The style index selects the date flag; a missing style, or one past the styles read,
            // is no date.
            const auto s = static_cast<std::size_t>(std::atol(style.c_str()));
            date_style_ = !style.empty() && s < date_styles_.size() && date_styles_[s];
            value_.clear();
            has_value_ = has_formula_ = too_long_ = false;
            phonetic_ = 0;
        } else if (name == "v") {
            capture_ = has_value_ = true;
        } else if (name == "f") {
            has_formula_ = true;
        } else if (name == "rPh") {
            ++phonetic_;
        } else if (name == "t") {
            capture_ = phonetic_ == 0;
            has_value_ = true;
        }
    }

    void EndElement(std::string_view name) {
        if (name == "v" || name == "t") {
            capture_ = false;
        } else if (name == "rPh") {
            --phonetic_;
        } else if (name == "c") {
            EndCell();
        } else if (name == "row") {
            EndRow();
            in_row_ = false;
        } else if (name == "sheetData") {
            // The end of the sheet data flushes every merged-only row left after the last row
            // read.
            MergedRowsBefore(kSheetRows + 1);
        }
    }

    // Before the header is found, the slot is the sheet column itself. Afterwards a binary search
    // of columns_ gives the header position or -1: with columns_ {0, 2, 5}, column 2 gives 1 and
    // column 3 gives -1.
    int Slot(int col) const {
        if (!header_found_) return col;
        const auto at = std::lower_bound(columns_.begin(), columns_.end(), col);
        return at != columns_.end() && *at == col ? static_cast<int>(at - columns_.begin()) : -1;
    }

    // The text depends on the type. "s" looks up a shared string by an index of at most 9 digits.
    // "b" gives "true" or "false". "str" and "inlineStr" are decoded. "d" keeps the text with the
    // date flag on, and a number takes the flag from its style. Any other type keeps the raw text.
    void EndCell() {
        const std::string ref = CellName(col_, row_);
        InputCell cell{value_, false, ref};
        std::string problem;
        if (too_long_) {
            problem = "ячейка " + ref + ": текст длиннее 32 767 знаков";
        } else if (has_formula_ && !has_value_) {
            problem = "ячейка " + ref + ": формула без сохраненного значения; откройте и сохраните файл в табличном редакторе";
        } else if (type_ == "s") {
            const bool digits = !value_.empty() && value_.size() < 10 &&
                                std::all_of(value_.begin(), value_.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
            const std::size_t index = digits ? std::stoul(value_) : strings_.size();
            if (index < strings_.size()) cell.text = strings_[index];
            else problem = "ячейка " + ref + ": нет общей строки \"" + Excerpt(value_) + "\" книги";
        } else if (type_ == "b") {
            if (value_ == "1" || value_ == "0") cell.text = value_ == "1" ? "true" : "false";
            else problem = "ячейка " + ref + ": \"" + Excerpt(value_) + "\" не логическое значение";
        } else if (type_ == "inlineStr" || type_ == "str") {
            cell.text = DecodeSheetEscapes(value_);
        } else if (type_ == "d") {
            cell.date = true;
        } else if (type_.empty() || type_ == "n") {
            cell.date = date_style_;
        }
        // A top-left cell stores its value in its range even when its own column is not in the
        // header, so the range can fill other columns.
        if (const auto m = top_left_.find(Key(col_, row_)); m != top_left_.end()) {
            merged_[m->second].has_value = true;
            merged_[m->second].value = cell;
        }
        const int slot = Slot(col_);
        // Cells outside the header columns only note their column letters, and only when they hold
        // text or a problem.
        if (slot < 0) {
            if (!cell.text.empty() || !problem.empty()) NoteIgnored(ColumnLetters(col_));
            return;
        }
        // A cell with a problem adds the problem to the row instead of a value; empty cells are
        // left out.
        if (!problem.empty()) problems_.push_back(std::move(problem));
        else if (!cell.text.empty()) cells_.emplace_back(slot, std::move(cell));
    }

    // The rows between the last one read and `next` that only merged ranges fill.
    void MergedRowsBefore(int next) {
        if (!header_found_) return;
        for (int r = row_ + 1; r < next; ++r) {
            Activate(r);
            if (active_.empty()) {
                if (next_merged_ >= merged_.size()) return;
                r = std::max(r, std::min(next, merged_[next_merged_].row1) - 1);
                continue;
            }
            row_ = r;
            cells_.clear();
            problems_.clear();
            EndRow();
        }
    }

    // Ranges enter when their top row is reached; this works because merged_ is sorted by row1.
    // They leave once their bottom row is passed.
    void Activate(int row) {
        while (next_merged_ < merged_.size() && merged_[next_merged_].row1 <= row) active_.push_back(next_merged_++);
        std::erase_if(active_, [&](std::size_t i) { return merged_[i].row2 < row; });
    }

    // Until a header exists, a row with a non-blank cell becomes the header, its names in
    // ascending column order, so columns_ stays sorted for Slot. A row of blank names leaves
    // header_found_ false, and the next row is tried.
    void EndRow() {
        if (!header_found_) {
            std::sort(cells_.begin(), cells_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            for (auto& [col, cell] : cells_) {
                std::string name = Trim(cell.text);
                if (name.empty()) continue;
                columns_.push_back(col);
                header_.push_back(std::move(name));
            }
            header_found_ = !header_.empty();
            header_row_ = row_;
            return;
        }
        TableRow row;
        row.number = row_;
        row.cells.resize(header_.size());
        for (auto& [slot, cell] : cells_) row.cells[static_cast<std::size_t>(slot)] = std::move(cell);
        // A merged range below the header shows its value in every cell it covers.
        Activate(row_);
        for (const std::size_t i : active_) {
            const MergedRange& m = merged_[i];
            // Ranges that start on or above the header row are not copied, so a merged header cell
            // does not spill into data. A cell that already has text keeps it.
            if (!m.has_value || m.row1 <= header_row_) continue;
            for (int col = m.col1; col <= m.col2; ++col) {
                const int slot = Slot(col);
                if (slot < 0 || !row.cells[static_cast<std::size_t>(slot)].text.empty()) continue;
                row.cells[static_cast<std::size_t>(slot)] = {m.value.text, m.value.date, CellName(col, row_)};
            }
        }
        row.problems = std::move(problems_);
        problems_.clear();
        // A row with neither text nor problems is dropped, as blank rows are.
        const bool any = !row.problems.empty() ||
                         std::any_of(row.cells.begin(), row.cells.end(), [](const InputCell& c) { return !c.text.empty(); });
        if (any) ready_.push_back(std::move(row));
    }

    zip_t* archive_ = nullptr;
    std::unique_ptr<XmlStream> sheet_;
    std::vector<std::string> strings_;
    std::vector<bool> date_styles_;
    std::vector<MergedRange> merged_;
    std::unordered_map<std::uint64_t, std::size_t> top_left_;
    std::size_t next_merged_ = 0;
    std::vector<std::size_t> active_;

    bool header_found_ = false;
    int header_row_ = 0;
    std::vector<int> columns_;   // the sheet column of each header column, ascending
    std::deque<TableRow> ready_;

    // The row and the cell being read.
    int row_ = 0, col_ = -1;
    bool in_row_ = false;
    std::vector<std::pair<int, InputCell>> cells_;
    std::vector<std::string> problems_;
    std::string type_, value_;
    bool date_style_ = false, has_value_ = false, has_formula_ = false, capture_ = false, too_long_ = false;
    int phonetic_ = 0;
};

// Maps errno values to the messages shown; any other error is a read error.
std::string ReadFailure(int e) {
    if (e == ENOENT || e == ENOTDIR) return "файл не найден";
    if (e == EACCES || e == EPERM) return "нет доступа";
    return "ошибка чтения";
}

// The file's size when it is a regular file; nullopt with the reason otherwise. Pipes and devices are
// refused without being opened, so that one in place of a table cannot hang the program.
std::optional<std::uint64_t> RegularFileSize(const std::filesystem::path& path, std::string& error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        error = ReadFailure(errno);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "не является файлом";
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(st.st_size);
}

// A null reader means the opener already set `error`. The error is checked after the loop because
// Next returns false both at the end and on an error. Trailing empty cells are trimmed, so rows
// may be shorter than the header.
std::optional<InputTable> Collect(std::unique_ptr<TableReader> reader, std::string& error) {
    if (!reader) return std::nullopt;
    InputTable table;
    table.header = reader->Header();
    TableRow row;
    while (reader->Next(row)) {
        std::vector<std::string> texts;
        for (InputCell& c : row.cells) texts.push_back(std::move(c.text));
        while (!texts.empty() && texts.back().empty()) texts.pop_back();
        table.rows.push_back(std::move(texts));
        table.row_numbers.push_back(row.number);
    }
    if (!reader->Error().empty()) {
        error = reader->Error();
        return std::nullopt;
    }
    return table;
}

}  // namespace

std::unique_ptr<TableReader> ReadCsvStream(std::unique_ptr<std::istream> in, std::uint64_t size, std::string& error) {
    auto reader = std::make_unique<CsvReader>(std::move(in), size);
    if (!reader->Start(error)) return nullptr;
    return reader;
}

// The size is only used to refuse what is not a regular file; libzip then opens the path itself.
std::unique_ptr<TableReader> ReadWorkbookStream(const std::filesystem::path& path, std::string& error) {
    if (!RegularFileSize(path, error)) return nullptr;
    auto reader = std::make_unique<WorkbookReader>();
    if (!reader->Start(path, error)) return nullptr;
    return reader;
}

// Compares case-insensitively in ASCII, e.g. "T.XLSX" matches ".xlsx".
bool HasExtension(const std::filesystem::path& path, std::string_view lower_case) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == lower_case;
}

// Anything without the .xlsx extension is read as CSV. Binary mode passes CR bytes unchanged to
// Record, which handles the line breaks itself.
std::unique_ptr<TableReader> OpenTable(const std::filesystem::path& path, std::string& error) {
    if (HasExtension(path, ".xlsx")) return ReadWorkbookStream(path, error);
    const auto size = RegularFileSize(path, error);
    if (!size) return nullptr;
    auto in = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!*in) {
        error = ReadFailure(errno);
        return nullptr;
    }
    return ReadCsvStream(std::move(in), *size, error);
}

// The text is copied into the stream, and its byte count is the size used for progress.
std::optional<InputTable> ParseCsv(std::string_view text, std::string& error) {
    return Collect(ReadCsvStream(std::make_unique<std::istringstream>(std::string(text)), text.size(), error), error);
}

std::optional<InputTable> ReadInputTable(const std::filesystem::path& path, std::string& error) {
    return Collect(OpenTable(path, error), error);
}

}  // namespace veltor
