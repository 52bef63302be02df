/*
 * Reads a saved .xlsx back into plain values so tests can check cells, styles and print settings
 * without a spreadsheet program. ReadSheet unzips the package with ReadPackage and parses its
 * members in a fixed order: the shared strings, then styles.xml into format, font, border and
 * cell-format tables, then sheet1.xml, where each cell's style index is resolved through those
 * tables, and last the print titles in workbook.xml. The tables must be complete before the sheet
 * is read, because a cell is styled as soon as its <c> element opens. Sheet keeps the result keyed
 * by address.
 */
#pragma once

// The first sheet of a written .xlsx as a spreadsheet program reads it: each cell's value (the shared
// string or the stored number text), its number format code, edges and bold; the merged ranges and
// the column widths.

#include <QXmlStreamReader>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "package_reader.h"

namespace veltor::test {

// Fields stay at their defaults when the cell's style index lies beyond the cellXfs list, so
// format is then empty rather than "General".
struct SheetCell {
    std::string value;          // the text, or the number as stored ("97.2")
    bool number = false;
    std::string format;         // number format code; "General" when none
    std::string left, top, bottom, right;   // "", "thin", "medium"
    bool bold = false;
    std::string h_align;        // "", "center"
};

// How the sheet prints: <pageSetup>, <pageSetUpPr fitToPage>, <printOptions> and the print titles
// of the workbook's defined names.
struct SheetPrint {
    // The two fit values stay "1" unless <pageSetup> carries the attribute.
    std::string orientation, paper, fit_to_width = "1", fit_to_height = "1";
    bool fit_to_page = false, centred = false;
    std::string titles;   // "'Лист'!$1:$4"
};

struct Sheet {
    std::map<std::string, SheetCell> cells;   // by address, "E5"
    SheetPrint print;
    std::set<std::string> merges;             // "C5:C6"
    // A <col> covering several columns gives each of them the same width.
    std::map<int, double> widths;             // 1-based column
    // An address never seen returns one shared default cell (empty value, not a number, no edges),
    // so the reference stays valid for any address.
    const SheetCell& At(const std::string& address) const {
        static const SheetCell none;
        const auto it = cells.find(address);
        return it == cells.end() ? none : it->second;
    }
};

// Gives an empty string when the attribute is absent; std::stoi on that result throws
// std::invalid_argument.
inline std::string Attr(const QXmlStreamReader& xml, const char* name) {
    return xml.attributes().value(QString::fromLatin1(name)).toString().toStdString();
}

inline Sheet ReadSheet(const std::filesystem::path& file) {
    const auto parts = ReadPackage(file);
    Sheet sheet;
    // Without a first sheet the result is an empty Sheet, and styles and workbook are not read.
    if (!parts.count("xl/worksheets/sheet1.xml")) return sheet;

    std::vector<std::string> strings;
    if (parts.count("xl/sharedStrings.xml")) {
        QXmlStreamReader xml(QByteArray::fromStdString(parts.at("xl/sharedStrings.xml")));
        while (!xml.atEnd()) {
            xml.readNext();
            // Each <si> opens a new entry and every <t> inside it, including the runs of rich
            // text, is appended to it, so an entry's position is the index a cell's <v> refers to.
            if (xml.isStartElement() && xml.name() == u"si") strings.emplace_back();
            if (xml.isStartElement() && xml.name() == u"t") strings.back() += xml.readElementText().toStdString();
        }
    }

    // Styles: the built-in codes the library maps "0" and "0.00" to, the custom codes, fonts, borders, xfs.
    std::map<int, std::string> formats = {{0, "General"}, {1, "0"}, {2, "0.00"}};
    // One flag per <font>, true when the font holds <b>.
    std::vector<bool> fonts;
    // One map per <border>, edge name to its style attribute; an edge without an element reads
    // back as "" through operator[].
    std::vector<std::map<std::string, std::string>> borders;
    // The three ints index into formats, fonts and borders; h_align is "" when the xf has no
    // <alignment>.
    struct Xf { int format = 0, font = 0, border = 0; std::string h_align; };
    std::vector<Xf> xfs;
    {
        // parts.at throws std::out_of_range when styles.xml is absent, and the same holds for
        // workbook.xml below.
        QXmlStreamReader xml(QByteArray::fromStdString(parts.at("xl/styles.xml")));
        std::string section, edge;
        while (!xml.atEnd()) {
            xml.readNext();
            const auto name = xml.name();
            if (xml.isStartElement()) {
                // section records which list is open, so <font>, <border> and <xf> count only
                // inside their own list; cellStyleXfs is tracked so its <xf> entries are not taken
                // for cell formats.
                if (name == u"fonts" || name == u"borders" || name == u"cellXfs" || name == u"cellStyleXfs")
                    section = name.toString().toStdString();
                // Custom codes add to, or replace, the built-in entries by id.
                if (name == u"numFmt") formats[std::stoi(Attr(xml, "numFmtId"))] = Attr(xml, "formatCode");
                if (section == "fonts" && name == u"font") fonts.push_back(false);
                if (section == "fonts" && name == u"b") fonts.back() = true;
                if (section == "borders" && name == u"border") borders.emplace_back();
                if (section == "borders" && (name == u"left" || name == u"right" || name == u"top" || name == u"bottom"))
                    borders.back()[name.toString().toStdString()] = Attr(xml, "style");
                if (section == "cellXfs" && name == u"xf") {
                    Xf xf;
                    xf.format = std::stoi(Attr(xml, "numFmtId"));
                    xf.font = std::stoi(Attr(xml, "fontId"));
                    xf.border = std::stoi(Attr(xml, "borderId"));
                    xfs.push_back(xf);
                }
                // An <alignment> belongs to the xf pushed last.
                if (section == "cellXfs" && name == u"alignment") xfs.back().h_align = Attr(xml, "horizontal");
            }
            // Closing a list clears section so later lists that also hold <font> or <border>
            // elements do not extend these tables.
            if (xml.isEndElement() && (name == u"fonts" || name == u"borders" || name == u"cellXfs")) section.clear();
        }
    }

    QXmlStreamReader xml(QByteArray::fromStdString(parts.at("xl/worksheets/sheet1.xml")));
    // These carry the attributes of the latest <c> to its <v> child.
    std::string address, type;
    int style = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        const auto name = xml.name();
        if (name == u"pageSetUpPr") {
            sheet.print.fit_to_page = Attr(xml, "fitToPage") == "1";
        } else if (name == u"printOptions") {
            sheet.print.centred = Attr(xml, "horizontalCentered") == "1";
        } else if (name == u"pageSetup") {
            sheet.print.orientation = Attr(xml, "orientation");
            sheet.print.paper = Attr(xml, "paperSize");
            if (xml.attributes().hasAttribute(QStringLiteral("fitToWidth"))) sheet.print.fit_to_width = Attr(xml, "fitToWidth");
            if (xml.attributes().hasAttribute(QStringLiteral("fitToHeight"))) sheet.print.fit_to_height = Attr(xml, "fitToHeight");
        } else if (name == u"col") {
            // For example min 2, max 4, width 20 sets columns 2, 3 and 4 to 20.
            for (int c = std::stoi(Attr(xml, "min")); c <= std::stoi(Attr(xml, "max")); ++c)
                sheet.widths[c] = std::stod(Attr(xml, "width"));
        } else if (name == u"mergeCell") {
            sheet.merges.insert(Attr(xml, "ref"));
        } else if (name == u"c") {
            address = Attr(xml, "r");
            type = Attr(xml, "t");
            const std::string s = Attr(xml, "s");
            // A cell without an s attribute uses xf 0.
            style = s.empty() ? 0 : std::stoi(s);
            // The entry is made here, so a styled cell with no <v> still appears, with an empty
            // value.
            SheetCell& cell = sheet.cells[address];
            if (style < static_cast<int>(xfs.size())) {
                const Xf& xf = xfs[static_cast<std::size_t>(style)];
                // "?" marks a format id found neither among the built-in ids 0, 1, 2 nor the
                // custom codes, such as built-in id 14.
                cell.format = formats.count(xf.format) ? formats[xf.format] : "?";
                cell.bold = xf.font < static_cast<int>(fonts.size()) && fonts[static_cast<std::size_t>(xf.font)];
                cell.h_align = xf.h_align;
                if (xf.border < static_cast<int>(borders.size())) {
                    auto& b = borders[static_cast<std::size_t>(xf.border)];
                    cell.left = b["left"];
                    cell.top = b["top"];
                    cell.bottom = b["bottom"];
                    cell.right = b["right"];
                }
            }
        } else if (name == u"v") {
            const std::string v = xml.readElementText().toStdString();
            SheetCell& cell = sheet.cells[address];
            // A missing t or t="n" is a number; "s" turns the stored index into its shared string,
            // and any other type keeps the raw text with number false.
            cell.number = type.empty() || type == "n";
            // strings.at throws std::out_of_range for an index beyond the table.
            cell.value = type == "s" ? strings.at(std::stoul(v)) : v;
        }
    }
    QXmlStreamReader book(QByteArray::fromStdString(parts.at("xl/workbook.xml")));
    while (!book.atEnd()) {
        book.readNext();
        // Only the print-titles name is read; if it appears more than once, the last one is kept.
        if (book.isStartElement() && book.name() == u"definedName" && Attr(book, "name") == "_xlnm.Print_Titles")
            sheet.print.titles = book.readElementText().toStdString();
    }
    return sheet;
}

}  // namespace veltor::test
