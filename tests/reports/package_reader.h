#pragma once

#include <zip.h>

#include <QXmlStreamReader>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace veltor::test {

// Every member of a zip package by name; empty when the file is not a zip archive.
inline std::map<std::string, std::string> ReadPackage(const std::filesystem::path& path) {
    std::map<std::string, std::string> out;
    int error = 0;
    zip_t* archive = zip_open(path.string().c_str(), ZIP_RDONLY, &error);
    if (!archive) return out;
    const zip_int64_t n = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0) continue;
        zip_file_t* f = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        if (!f) continue;
        std::string data(static_cast<std::size_t>(st.size), '\0');
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        out[st.name] = std::move(data);
    }
    zip_close(archive);
    return out;
}

// Empty when the text is well-formed XML; otherwise the parser's complaint.
inline std::string XmlError(const std::string& xml) {
    QXmlStreamReader reader(QByteArray::fromStdString(xml));
    while (!reader.atEnd()) reader.readNext();
    return reader.hasError() ? reader.errorString().toStdString() : std::string();
}

// The texts of a document body, a tab as "\t": its paragraphs outside tables, in order, and its table
// cells, row by row; `error` is the parser's complaint, empty for well-formed XML.
struct DocumentBody {
    std::vector<std::string> paragraphs;
    std::vector<std::string> cells;
    std::string error;
};

inline DocumentBody ReadBody(const std::string& document_xml) {
    DocumentBody out;
    QXmlStreamReader xml(QByteArray::fromStdString(document_xml));
    int table_depth = 0;
    std::string text;
    while (!xml.atEnd()) {
        xml.readNext();
        const auto name = xml.qualifiedName();
        if (xml.isStartElement() && name == u"w:tbl") ++table_depth;
        if (xml.isEndElement() && name == u"w:tbl") --table_depth;
        if (xml.isStartElement() && (name == u"w:p" || name == u"w:tc")) text.clear();
        if (xml.isStartElement() && name == u"w:t") text += xml.readElementText().toStdString();
        if (xml.isStartElement() && name == u"w:tab") text += "\t";
        if (xml.isEndElement() && name == u"w:p" && table_depth == 0) out.paragraphs.push_back(text);
        if (xml.isEndElement() && name == u"w:tc") out.cells.push_back(text);
    }
    if (xml.hasError()) out.error = xml.errorString().toStdString();
    return out;
}

}  // namespace veltor::test
