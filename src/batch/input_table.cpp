#include "batch/input_table.h"

#include <pugixml.hpp>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>
#include <map>
#include <set>
#include <utility>

#include "core/safe_file.h"
#include "core/text.h"
#include "reports/xlsx_writer.h"

namespace veltor {
namespace {

char DetectDelimiter(std::string_view text) {
    std::size_t commas = 0, semicolons = 0;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\n' || c == '\r') break;
        commas += c == ',';
        semicolons += c == ';';
    }
    return semicolons > commas ? ';' : ',';
}

void AddRow(InputTable& table, std::vector<std::string>&& fields, int line) {
    const bool empty = std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return f.empty(); });
    if (empty) return;
    if (table.header.empty()) {   // the first line that holds anything
        table.header = std::move(fields);
        return;
    }
    table.rows.push_back(std::move(fields));
    table.row_numbers.push_back(line);
}

std::optional<std::string> ReadMember(zip_t* archive, const std::string& name) {
    zip_stat_t st;
    if (zip_stat(archive, name.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return std::nullopt;
    // A workbook's parts are small; a member claiming more than 256 MiB is not one we read.
    if (st.size > (256u << 20)) return std::nullopt;
    zip_file_t* f = zip_fopen(archive, name.c_str(), 0);
    if (!f) return std::nullopt;
    std::string data(static_cast<std::size_t>(st.size), '\0');
    const zip_int64_t got = zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) return std::nullopt;
    return data;
}

std::string ReadFailure(const FileStatus& status) {
    return status.error == FileError::kMissing ? "файл не найден" : std::string(FileErrorText(status.error));
}

// The parts of a workbook are read by the XML rules and in the order a stream reader meets them: each
// element's start, then its content, then its end. No document type is read, so no entity but the five
// predefined ones is known and no outside file is opened. Blank text is kept (a cell of one space is a
// value); references are resolved by AppendXmlText, not by pugixml, which would keep an unknown one as
// literal text where XML makes it an error.
constexpr unsigned kXmlOptions =
    pugi::parse_cdata | pugi::parse_eol | pugi::parse_wconv_attribute | pugi::parse_ws_pcdata;

// The name without its namespace prefix: a writer may put the main namespace on a prefix ("x:c").
std::string_view LocalName(const char* qualified) {
    const std::string_view name(qualified);
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool IsNamespaceDeclaration(std::string_view attribute) {
    return attribute == "xmlns" || attribute.starts_with("xmlns:");
}

// Whether XML allows the character in a document at all.
bool IsXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The character a reference "#65" or "#x41" (without its & and ;) stands for, 0 when it is no character.
char32_t CharacterReference(std::string_view ref) {
    const bool hex = ref.starts_with("#x");
    ref.remove_prefix(hex ? 2 : 1);
    if (ref.empty()) return 0;
    char32_t c = 0;
    for (const char d : ref) {
        int digit = -1;
        if (d >= '0' && d <= '9') digit = d - '0';
        else if (hex && d >= 'a' && d <= 'f') digit = d - 'a' + 10;
        else if (hex && d >= 'A' && d <= 'F') digit = d - 'A' + 10;
        if (digit < 0) return 0;
        c = c * (hex ? 16 : 10) + static_cast<char32_t>(digit);
        if (c > 0x10FFFF) return 0;
    }
    return IsXmlChar(c) ? c : 0;
}

enum class XmlText { kCharacters, kCdata, kAttribute };

// Appends the raw text of a document as XML reads it: references to the predefined entities and to
// characters resolved, every character one XML allows. false with the reason for text it does not.
bool AppendXmlText(std::string_view raw, XmlText kind, std::string& out, std::string& reason) {
    for (std::size_t i = 0; i < raw.size();) {
        const char c = raw[i];
        if (c == '&' && kind != XmlText::kCdata) {
            const std::size_t end = raw.find(';', i);
            const std::string_view ref = raw.substr(i + 1, end == std::string_view::npos ? 0 : end - i - 1);
            if (ref.empty() || ref.find_first_of(" \t\r\n&<>\"'") != std::string_view::npos) {
                reason = "'&' that starts no reference";
                return false;
            }
            static constexpr std::pair<std::string_view, char> kPredefined[] = {
                {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
            const auto known = std::find_if(std::begin(kPredefined), std::end(kPredefined),
                                            [&](const auto& e) { return e.first == ref; });
            if (known != std::end(kPredefined)) {
                out += known->second;
            } else if (ref.starts_with('#')) {
                const char32_t character = CharacterReference(ref);
                if (character == 0) {
                    reason = "Invalid character reference '&" + std::string(ref) + ";'";
                    return false;
                }
                AppendUtf8(character, out);
            } else {
                reason = "Undeclared entity '&" + std::string(ref) + ";'";
                return false;
            }
            i = end + 1;
            continue;
        }
        if (c == '<' && kind == XmlText::kAttribute) {
            reason = "'<' in an attribute value";
            return false;
        }
        if (c == ']' && kind == XmlText::kCharacters && raw.substr(i).starts_with("]]>")) {
            reason = "']]>' in text";
            return false;
        }
        const std::size_t n = Utf8SequenceAt(raw, i);
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(raw[i + k]); };
        const bool allowed = n == 1   ? IsXmlChar(byte(0))
                             : n == 3 ? !(byte(0) == 0xEF && byte(1) == 0xBF && byte(2) >= 0xBE)   // U+FFFE, U+FFFF
                                      : n != 0;
        if (!allowed) {
            reason = n == 0 ? "Text that is not UTF-8" : "Character not allowed in XML";
            return false;
        }
        out.append(raw, i, n);
        i += n;
    }
    return true;
}

// The text without the start of a UTF-8 character that its end cuts off.
std::string_view WithoutCutCharacter(std::string_view text) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    std::size_t lead = text.size();
    while (lead > 0 && text.size() - lead < 3 && (byte(lead - 1) & 0xC0) == 0x80) --lead;
    if (lead == 0 || byte(lead - 1) < 0xC2 || byte(lead - 1) > 0xF4) return text;
    const std::size_t length = byte(lead - 1) >= 0xF0 ? 4 : byte(lead - 1) >= 0xE0 ? 3 : 2;
    return text.size() - (lead - 1) < length ? text.substr(0, lead - 1) : text;
}

// What a walk through a part does with an element it has come to.
enum class Step {
    kInto,   // goes through its content, then leaves it
    kOver,   // passes it by: its content has been taken already
    kStop,   // ends the walk
};

// One XML part of a workbook.
class XmlPart {
public:
    explicit XmlPart(std::string_view xml) : parsed_(document_.load_buffer(xml.data(), xml.size(), kXmlOptions)) {
        // Text that is not UTF-8 spoils the whole part, not just what follows it; a character cut by the
        // end of the part only leaves the part unfinished.
        if (parsed_.encoding == pugi::encoding_utf8 && FirstLineNotUtf8(WithoutCutCharacter(xml)) != 0) {
            error_ = "Text that is not UTF-8";
            return;
        }
        if (parsed_) return;
        const std::vector<pugi::xml_node> open = OpenAtBreak(xml);
        open_.insert(open.begin(), open.end());
        // An element whose start tag the break cut was never read.
        if (parsed_.status == pugi::status_bad_start_element || parsed_.status == pugi::status_bad_attribute) {
            unread_ = document_;
            while (unread_.last_child()) unread_ = unread_.last_child();
        }
    }

    // Calls visit(element) at the start of each element in document order and leave(element) at its
    // end. A broken part is walked up to its break, with no end for the elements the break left open.
    template <class Visit, class Leave>
    void Walk(Visit&& visit, Leave&& leave) {
        if (error_.empty() && WalkToEnd(visit, leave) && !parsed_) error_ = parsed_.description();
    }
    template <class Visit>
    void Walk(Visit&& visit) {
        Walk(visit, [](pugi::xml_node) {});
    }

    // Appends the text of an element that may hold nothing but text; false (the walk is to stop) when
    // it holds an element or text XML does not allow.
    bool AppendElementText(pugi::xml_node element, std::string& out) {
        for (const pugi::xml_node node : element.children()) {
            if (node.type() == pugi::node_element) {
                error_ = "Element <" + std::string(node.name()) + "> inside a value";
                return false;
            }
            if (!AppendContent(node, out)) return false;
        }
        return true;
    }

    // The value of the attribute, "" when there is none.
    std::string Value(pugi::xml_attribute attribute) const {
        std::string out, reason;
        AppendXmlText(attribute.value(), XmlText::kAttribute, out, reason);   // checked as the walk came to it
        return out;
    }
    std::string Attribute(pugi::xml_node element, const char* qualified_name) const {
        return Value(element.attribute(qualified_name));
    }

    // Why the part could not be read to its end; empty when it could or the walk was stopped before.
    const std::string& Error() const { return error_; }

private:
    // A broken part holds the elements read before its break, but not which of its last elements had
    // ended there. Those left open are the ones the text up to the break needs closed to parse; a part
    // of a workbook nests a few elements deep, and deeper ones are all taken as open.
    std::vector<pugi::xml_node> OpenAtBreak(std::string_view xml) const {
        constexpr std::size_t kDeepest = 16;
        std::vector<pugi::xml_node> last;   // the document element, its last child, that one's last child...
        for (pugi::xml_node n = document_.last_child(); n.type() == pugi::node_element; n = n.last_child())
            last.push_back(n);
        if (last.size() > kDeepest) return last;
        // At the end of the part the break is reported one short of it.
        const auto at = static_cast<std::size_t>(parsed_.offset);
        std::string_view before = at + 1 >= xml.size() ? xml : xml.substr(0, at);
        // What the break cut is dropped: an unfinished comment, instruction or CDATA section, else what
        // follows the last '>'.
        const std::string_view cut_opening = parsed_.status == pugi::status_bad_comment ? "<!--"
                                             : parsed_.status == pugi::status_bad_pi    ? "<?"
                                             : parsed_.status == pugi::status_bad_cdata ? "<![CDATA["
                                                                                        : "";
        const std::size_t opening = cut_opening.empty() ? std::string_view::npos : before.rfind(cut_opening);
        before = opening != std::string_view::npos ? before.substr(0, opening)
                                                   : before.substr(0, before.rfind('>') + 1);   // none: npos + 1 == 0
        for (std::size_t open = last.size() + 1; open-- > 0;) {
            std::string closed(before);
            for (std::size_t i = open; i-- > 0;) closed += "</" + std::string(last[i].name()) + ">";
            pugi::xml_document probe;
            if (probe.load_buffer(closed.data(), closed.size(), kXmlOptions)) {
                last.resize(open);
                break;
            }
        }
        return last;
    }

    bool AppendContent(pugi::xml_node node, std::string& out) {
        const XmlText kind = node.type() == pugi::node_cdata ? XmlText::kCdata : XmlText::kCharacters;
        return AppendXmlText(node.value(), kind, out, error_);
    }

    // Checks the element's name and attributes and takes in the namespace prefixes it declares.
    bool StartElement(pugi::xml_node element) {
        std::vector<std::string_view> names;
        for (const pugi::xml_attribute a : element.attributes()) {
            names.emplace_back(a.name());
            if (names.back().starts_with("xmlns:")) prefixes_.push_back(names.back().substr(6));
        }
        std::sort(names.begin(), names.end());
        if (const auto twice = std::adjacent_find(names.begin(), names.end()); twice != names.end()) {
            error_ = "Attribute '" + std::string(*twice) + "' given twice";
            return false;
        }
        std::string ignored;
        for (const pugi::xml_attribute a : element.attributes()) {
            if (!IsNamespaceDeclaration(a.name()) && !CheckName(a.name())) return false;
            if (!AppendXmlText(a.value(), XmlText::kAttribute, ignored, error_)) return false;
        }
        return CheckName(element.name());
    }

    // A name is a local name with at most one prefix, bound to a namespace here: "xml" always is,
    // others by an xmlns:prefix attribute of the element or of one around it.
    bool CheckName(std::string_view name) {
        const std::size_t colon = name.find(':');
        if (colon == std::string_view::npos) return true;
        if (colon == 0 || colon + 1 == name.size() || name.find(':', colon + 1) != std::string_view::npos) {
            error_ = "Invalid name '" + std::string(name) + "'";
            return false;
        }
        const std::string_view prefix = name.substr(0, colon);
        if (prefix != "xml" && std::find(prefixes_.begin(), prefixes_.end(), prefix) == prefixes_.end()) {
            error_ = "Namespace prefix of '" + std::string(name) + "' not declared";
            return false;
        }
        return true;
    }

    // Walks the document without recursion, so that no nesting can exhaust the stack; false when the
    // walk was stopped.
    template <class Visit, class Leave>
    bool WalkToEnd(Visit& visit, Leave& leave) {
        std::vector<std::size_t> outer_prefixes;   // of each element the walk is in
        const auto end = [&](pugi::xml_node element, bool entered) {
            if (entered && !open_.contains(element)) leave(element);
            prefixes_.resize(outer_prefixes.back());
            outer_prefixes.pop_back();
        };
        bool root_seen = false;
        pugi::xml_node node = document_.first_child();
        while (node) {
            if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
                std::string ignored;
                if (!AppendContent(node, ignored)) return false;
            } else if (node.type() == pugi::node_element) {
                if (node.parent() == document_ && std::exchange(root_seen, true)) {
                    error_ = "Extra content at end of document";
                    return false;
                }
                if (node == unread_) return true;
                outer_prefixes.push_back(prefixes_.size());
                if (!StartElement(node)) return false;
                const Step step = visit(node);
                if (step == Step::kStop) return false;
                if (step == Step::kInto && node.first_child()) {
                    node = node.first_child();
                    continue;
                }
                end(node, step == Step::kInto);
            }
            for (; !node.next_sibling(); end(node, true)) {
                node = node.parent();
                if (node == document_) return true;
            }
            node = node.next_sibling();
        }
        return true;
    }

    pugi::xml_document document_;
    pugi::xml_parse_result parsed_;
    std::set<pugi::xml_node> open_;      // elements the break of a broken part left without an end
    pugi::xml_node unread_;              // the element whose start tag the break cut, if it did
    std::vector<std::string_view> prefixes_;   // declared by the elements the walk is in
    std::string error_;
};

std::vector<std::string> SharedStrings(const std::optional<std::string>& xml_text) {
    std::vector<std::string> out;
    if (!xml_text) return out;
    XmlPart part(*xml_text);
    std::string current;
    bool in_item = false, in_phonetic = false;
    part.Walk(
        [&](pugi::xml_node element) {
            const std::string_view name = LocalName(element.name());
            if (name == "si") {
                in_item = true;
                current.clear();
            } else if (name == "rPh") {
                in_phonetic = true;   // the reading aid of East Asian text is not part of the value
            } else if (name == "t" && in_item && !in_phonetic) {
                return part.AppendElementText(element, current) ? Step::kOver : Step::kStop;
            }
            return Step::kInto;
        },
        [&](pugi::xml_node element) {
            const std::string_view name = LocalName(element.name());
            if (name == "rPh") {
                in_phonetic = false;
            } else if (name == "si") {
                out.push_back(current);
                in_item = false;
            }
        });
    return out;
}

// The path of the first sheet: workbook.xml names it, its relationships give the part.
std::string FirstSheetPath(zip_t* archive) {
    const auto workbook = ReadMember(archive, "xl/workbook.xml");
    const auto rels = ReadMember(archive, "xl/_rels/workbook.xml.rels");
    std::string path = "xl/worksheets/sheet1.xml";
    if (!workbook || !rels) return path;
    std::string id;
    XmlPart sheets(*workbook);
    sheets.Walk([&](pugi::xml_node element) {
        if (LocalName(element.name()) == "sheet")
            for (const pugi::xml_attribute a : element.attributes())
                if (!IsNamespaceDeclaration(a.name()) && LocalName(a.name()) == "id") id = sheets.Value(a);
        return id.empty() ? Step::kInto : Step::kStop;
    });
    XmlPart relationships(*rels);
    relationships.Walk([&](pugi::xml_node element) {
        if (LocalName(element.name()) != "Relationship" || relationships.Attribute(element, "Id") != id)
            return Step::kInto;
        const std::string target = relationships.Attribute(element, "Target");
        path = target.starts_with("/") ? target.substr(1) : "xl/" + target;
        return Step::kStop;
    });
    return path;
}

// A row's number as the sheet gives it: decimal digits with a plus sign and blanks around allowed; 0
// for anything else, a negative number included.
int RowNumber(std::string_view text) {
    text = TrimBlanks(text);
    if (text.starts_with('+')) text.remove_prefix(1);
    int number = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), number);
    const bool digits_only = !text.empty() && text.front() != '-' && end == text.data() + text.size();
    return failure == std::errc() && digits_only ? number : 0;
}

using SheetCells = std::map<int, std::map<int, std::string>>;   // row → column → text

// The cells of a sheet that hold anything, or nullopt with the reason when the sheet is broken.
std::optional<SheetCells> ReadSheet(std::string_view xml, const std::vector<std::string>& strings,
                                    std::string& reason) {
    SheetCells cells;
    XmlPart part(xml);
    int row = 0, col = -1;
    std::string type;
    std::string value;
    part.Walk(
        [&](pugi::xml_node element) {
            const std::string_view name = LocalName(element.name());
            if (name == "row") {
                row = RowNumber(part.Attribute(element, "r"));
                if (row <= 0) row = cells.empty() ? 1 : cells.rbegin()->first + 1;
                col = -1;
            } else if (name == "c") {
                const std::string ref = part.Attribute(element, "r");
                const auto cell = ParseRange(ref);
                col = ref.empty() ? col + 1 : cell ? cell->first.col : -1;
                type = part.Attribute(element, "t");
                value.clear();
            } else if (name == "v" || name == "t") {
                return part.AppendElementText(element, value) ? Step::kOver : Step::kStop;
            }
            return Step::kInto;
        },
        [&](pugi::xml_node element) {
            if (LocalName(element.name()) != "c" || col < 0) return;
            std::string text = value;
            if (type == "s") {
                const auto index = static_cast<std::size_t>(std::atol(value.c_str()));
                text = index < strings.size() ? strings[index] : std::string();
            } else if (type == "b") {
                text = value == "1" ? "true" : "false";
            }
            if (!text.empty()) cells[row][col] = std::move(text);
        });
    if (!part.Error().empty()) {
        reason = part.Error();
        return std::nullopt;
    }
    return cells;
}

}  // namespace

std::optional<InputTable> ParseCsv(std::string_view text, std::string& error) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    if (FirstLineNotUtf8(text) != 0) {
        error = "файл не в кодировке UTF-8";
        return std::nullopt;
    }
    const char delimiter = DetectDelimiter(text);
    InputTable table;
    std::vector<std::string> fields;
    std::string field;
    int line = 1, row_line = 1;
    bool quoted = false, was_quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                if (c == '\n') ++line;
                field += c;
            }
            continue;
        }
        if (c == '"' && field.empty() && !was_quoted) {
            quoted = was_quoted = true;
        } else if (c == delimiter) {
            fields.push_back(std::move(field));
            field.clear();
            was_quoted = false;
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            fields.push_back(std::move(field));
            field.clear();
            was_quoted = false;
            AddRow(table, std::move(fields), row_line);
            fields.clear();
            row_line = ++line;
        } else {
            field += c;
        }
    }
    if (quoted) {
        error = "строка " + std::to_string(row_line) + ": кавычка не закрыта";
        return std::nullopt;
    }
    if (!field.empty() || !fields.empty()) {
        fields.push_back(std::move(field));
        AddRow(table, std::move(fields), row_line);
    }
    return table;
}

std::optional<InputTable> ReadWorkbookTable(const std::filesystem::path& path, std::string& error) {
    const FileContent file = ReadRegularFile(path);
    if (!file.status.ok()) {
        error = ReadFailure(file.status);
        return std::nullopt;
    }
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* source = zip_source_buffer_create(file.data.data(), file.data.size(), 0, &zerr);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &zerr) : nullptr;
    if (!archive) {
        if (source) zip_source_free(source);
        zip_error_fini(&zerr);
        error = "файл не является книгой Excel (.xlsx)";
        return std::nullopt;
    }
    const std::vector<std::string> strings = SharedStrings(ReadMember(archive, "xl/sharedStrings.xml"));
    const auto sheet = ReadMember(archive, FirstSheetPath(archive));
    zip_close(archive);
    zip_error_fini(&zerr);
    if (!sheet) {
        error = "в книге нет листа";
        return std::nullopt;
    }
    std::string reason;
    const auto cells = ReadSheet(*sheet, strings, reason);
    if (!cells) {
        error = "лист книги поврежден: " + reason;
        return std::nullopt;
    }
    InputTable table;
    int width = 0;
    for (const auto& [r, columns] : *cells)
        if (!columns.empty()) width = std::max(width, columns.rbegin()->first + 1);
    for (const auto& [r, columns] : *cells) {
        std::vector<std::string> fields(static_cast<std::size_t>(width));
        for (const auto& [c, text] : columns) fields[static_cast<std::size_t>(c)] = text;
        AddRow(table, std::move(fields), r);
    }
    // Trailing empty header cells of the widest row are no columns.
    while (!table.header.empty() && table.header.back().empty()) table.header.pop_back();
    return table;
}

bool HasExtension(const std::filesystem::path& path, std::string_view lower_case) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == lower_case;
}

std::optional<InputTable> ReadInputTable(const std::filesystem::path& path, std::string& error) {
    if (HasExtension(path, ".xlsx")) return ReadWorkbookTable(path, error);
    const FileContent file = ReadRegularFile(path);
    if (!file.status.ok()) {
        error = ReadFailure(file.status);
        return std::nullopt;
    }
    return ParseCsv(file.data, error);
}

}  // namespace veltor
