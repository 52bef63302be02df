#include "batch/input_table.h"

#include <zip.h>

#include <QXmlStreamReader>
#include <algorithm>
#include <cctype>
#include <map>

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

QXmlStreamReader Reader(const std::string& xml) { return QXmlStreamReader(QByteArray::fromStdString(xml)); }

std::vector<std::string> SharedStrings(const std::optional<std::string>& xml_text) {
    std::vector<std::string> out;
    if (!xml_text) return out;
    QXmlStreamReader xml = Reader(*xml_text);
    std::string current;
    bool in_item = false, in_phonetic = false;
    while (!xml.atEnd()) {
        xml.readNext();
        const auto name = xml.name();
        if (xml.isStartElement() && name == u"si") {
            in_item = true;
            current.clear();
        } else if (xml.isStartElement() && name == u"rPh") {
            in_phonetic = true;   // the reading aid of East Asian text is not part of the value
        } else if (xml.isEndElement() && name == u"rPh") {
            in_phonetic = false;
        } else if (xml.isStartElement() && name == u"t" && in_item && !in_phonetic) {
            current += xml.readElementText().toStdString();
        } else if (xml.isEndElement() && name == u"si") {
            out.push_back(current);
            in_item = false;
        }
    }
    return out;
}

// The path of the first sheet: workbook.xml names it, its relationships give the part.
std::string FirstSheetPath(zip_t* archive) {
    const auto workbook = ReadMember(archive, "xl/workbook.xml");
    const auto rels = ReadMember(archive, "xl/_rels/workbook.xml.rels");
    if (!workbook || !rels) return "xl/worksheets/sheet1.xml";
    std::string id;
    QXmlStreamReader wb = Reader(*workbook);
    while (!wb.atEnd() && id.empty()) {
        wb.readNext();
        if (wb.isStartElement() && wb.name() == u"sheet")
            for (const auto& a : wb.attributes())
                if (a.name() == u"id") id = a.value().toString().toStdString();
    }
    QXmlStreamReader r = Reader(*rels);
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement() || r.name() != u"Relationship") continue;
        const auto a = r.attributes();
        if (a.value("Id").toString().toStdString() != id) continue;
        std::string target = a.value("Target").toString().toStdString();
        if (target.starts_with("/")) return target.substr(1);
        return "xl/" + target;
    }
    return "xl/worksheets/sheet1.xml";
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
    std::map<int, std::map<int, std::string>> cells;   // row → column → text
    QXmlStreamReader xml = Reader(*sheet);
    int row = 0, col = -1;
    std::string type;
    std::string value;
    while (!xml.atEnd()) {
        xml.readNext();
        const auto name = xml.name();
        if (xml.isStartElement() && name == u"row") {
            row = xml.attributes().value("r").toInt();
            if (row <= 0) row = cells.empty() ? 1 : cells.rbegin()->first + 1;
            col = -1;
        } else if (xml.isStartElement() && name == u"c") {
            const auto ref = xml.attributes().value("r").toString().toStdString();
            const auto cell = ParseRange(ref);
            col = ref.empty() ? col + 1 : cell ? cell->first.col : -1;
            type = xml.attributes().value("t").toString().toStdString();
            value.clear();
        } else if (xml.isStartElement() && (name == u"v" || name == u"t")) {
            value += xml.readElementText().toStdString();
        } else if (xml.isEndElement() && name == u"c" && col >= 0) {
            std::string text = value;
            if (type == "s") {
                const auto index = static_cast<std::size_t>(std::atol(value.c_str()));
                text = index < strings.size() ? strings[index] : std::string();
            } else if (type == "b") {
                text = value == "1" ? "true" : "false";
            }
            if (!text.empty()) cells[row][col] = std::move(text);
        }
    }
    if (xml.hasError()) {
        error = "лист книги поврежден: " + xml.errorString().toStdString();
        return std::nullopt;
    }
    InputTable table;
    int width = 0;
    for (const auto& [r, columns] : cells)
        if (!columns.empty()) width = std::max(width, columns.rbegin()->first + 1);
    for (const auto& [r, columns] : cells) {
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
