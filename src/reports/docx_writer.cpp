/*
 * Turns the in-memory Document, an ordered list of paragraph, table and chart blocks, into Office
 * Open XML and packs it as a .docx archive. The editing methods fill blocks_ and find paragraphs
 * and tables by counting only blocks of that kind, 1-based. DocumentXml walks blocks_ in order and
 * hands each block to AppendParagraph, AppendTable or AppendChart, numbering the charts as it
 * meets them. SaveFile numbers the charts in the same order, so each rIdChartN written in the body
 * matches a relationship and a chart part of the same N. It then writes every part through libzip
 * into a temporary file.
 */
#include "reports/docx_writer.h"

#include <zip.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "reports/xlsx_writer.h"


namespace veltor {
namespace {

// English Metric Units per point, for drawing extents: a 540-point chart is 6,858,000 EMU wide.
constexpr int kEmuPerPoint = 12700;
// Twentieths of a point (twips) are Word's page and table unit: the 25-point margin is 500 twips.
constexpr int kTwipsPerPoint = 20;
constexpr int kMarginPt = 25;
// A4 in twentieths of a point.
constexpr int kPageWidthTw = 11906, kPageHeightTw = 16838;

// Cuts UTF-8 into one string per character by its lead byte: below 0x80 one byte, 110xxxxx two,
// 1110xxxx three, 11110xxx four. Any other byte is taken alone, and a sequence cut short at the
// end keeps only the bytes that remain. A two-byte Cyrillic letter becomes one element, so
// SetScript positions count characters, not bytes.
std::vector<std::string> SplitCharacters(std::string_view utf8) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t len = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        if (i + len > utf8.size()) len = utf8.size() - i;
        out.emplace_back(utf8.substr(i, len));
        i += len;
    }
    return out;
}

// Bytes of 0x80 and above pass through unchanged, so multi-byte UTF-8 sequences arrive whole.
void AppendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default:
                // XML 1.0 admits no other control characters.
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n') out += c;
        }
    }
}

// Word sizes are in half points, so 12 pt is written as w:sz 24, with the complex-script size set
// to the same value. A baseline character writes no vertAlign.
std::string RunProperties(bool bold, int size_pt, VerticalPosition position) {
    std::string out = "<w:rPr>";
    if (bold) out += "<w:b/><w:bCs/>";
    const std::string half_points = std::to_string(size_pt * 2);
    out += "<w:sz w:val=\"" + half_points + "\"/><w:szCs w:val=\"" + half_points + "\"/>";
    if (position == VerticalPosition::kSuperscript) out += "<w:vertAlign w:val=\"superscript\"/>";
    if (position == VerticalPosition::kSubscript) out += "<w:vertAlign w:val=\"subscript\"/>";
    return out + "</w:rPr>";
}

std::string ParagraphProperties(ParagraphAlignment alignment, int size_pt, bool keep_with_next = false) {
    // Single spacing, no space before or after.
    return std::string("<w:pPr>") + (keep_with_next ? "<w:keepNext/>" : "") +
           "<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/><w:jc w:val=\"" +
           (alignment == ParagraphAlignment::kCentre ? "center" : "left") + "\"/>" +
           RunProperties(false, size_pt, VerticalPosition::kBaseline) + "</w:pPr>";
}

// Each tab becomes a w:tab element between w:t elements. The other characters go into w:t with
// xml:space="preserve", so leading and trailing spaces survive. Nothing is written for text that
// is empty.
void AppendRunText(std::string& out, std::string_view text) {
    std::string pending;
    auto flush = [&] {
        if (pending.empty()) return;
        out += "<w:t xml:space=\"preserve\">";
        AppendEscaped(out, pending);
        out += "</w:t>";
        pending.clear();
    };
    for (char c : text) {
        if (c == '\t') {
            flush();
            out += "<w:tab/>";
        } else {
            pending += c;
        }
    }
    flush();
}

// Gathers neighbouring characters with equal bold, size and position into one run. "H2O" with its
// "2" lowered makes three runs. A paragraph with no characters writes only its properties.
void AppendParagraph(std::string& out, const DocParagraph& p) {
    out += "<w:p>" + ParagraphProperties(p.alignment, p.size_pt, p.keep_with_next);
    for (std::size_t i = 0; i < p.chars.size();) {
        const DocChar& first = p.chars[i];
        std::string text;
        std::size_t j = i;
        for (; j < p.chars.size() && p.chars[j].bold == first.bold && p.chars[j].size_pt == first.size_pt &&
               p.chars[j].position == first.position;
             ++j)
            text += p.chars[j].text;
        out += "<w:r>" + RunProperties(first.bold, first.size_pt, first.position);
        AppendRunText(out, text);
        out += "</w:r>";
        i = j;
    }
    out += "</w:p>";
}

// w:sz is in eighths of a point, so a medium edge is 1.5 pt and a thin one 0.5 pt. "nil" removes
// the edge.
std::string EdgeXml(const char* side, DocEdge edge) {
    if (edge == DocEdge::kNone) return std::string("<w:") + side + " w:val=\"nil\"/>";
    return std::string("<w:") + side + " w:val=\"single\" w:sz=\"" + (edge == DocEdge::kMedium ? "12" : "4") +
           "\" w:space=\"0\" w:color=\"000000\"/>";
}

// Takes 1-based coordinates and searches linearly. MergeTableCells refuses overlapping spans, so
// at most one span can contain a cell.
const DocCellSpan* SpanAt(const DocTable& t, int row, int col) {
    for (const DocCellSpan& m : t.merges)
        if (row >= m.row && row < m.row + m.rows && col >= m.col && col < m.col + m.cols) return &m;
    return nullptr;
}

void AppendTable(std::string& out, const DocTable& t) {
    // A4 width minus two 500-twip margins gives 10,906 twips. With equal columns, three columns
    // get 3,635 each, and integer division drops the remainder.
    const int text_width_tw = kPageWidthTw - 2 * kMarginPt * kTwipsPerPoint;
    std::vector<int> widths(static_cast<std::size_t>(t.cols), text_width_tw / t.cols);
    // Weights are clamped to at least 1. With {2,1,1} the total is 4, giving widths of 5,453,
    // 2,726 and 2,726 twips.
    if (static_cast<int>(t.col_weights.size()) == t.cols) {
        int total = 0;
        for (int w : t.col_weights) total += std::max(w, 1);
        for (std::size_t c = 0; c < widths.size(); ++c) widths[c] = text_width_tw * std::max(t.col_weights[c], 1) / total;
    }
    auto span_width = [&](int first, int count) {
        int w = 0;
        for (int c = first; c < first + count; ++c) w += widths[static_cast<std::size_t>(c)];
        return w;
    };
    out += "<w:tbl><w:tblPr><w:tblW w:w=\"" + std::to_string(text_width_tw) + "\" w:type=\"dxa\"/><w:tblBorders>";
    // With cell_edges, the table-level borders are nil, so only each cell's tcBorders draw lines.
    // Otherwise a thin grid covers every edge.
    for (const char* edge : {"top", "left", "bottom", "right", "insideH", "insideV"})
        out += EdgeXml(edge, t.cell_edges ? DocEdge::kNone : DocEdge::kThin);
    out += "</w:tblBorders><w:tblLayout w:type=\"fixed\"/></w:tblPr><w:tblGrid>";
    for (int w : widths) out += "<w:gridCol w:w=\"" + std::to_string(w) + "\"/>";
    out += "</w:tblGrid>";
    // Takes 0-based row and column into the row-by-row cells.
    auto at = [&](int r, int c) -> const DocTableCell& { return t.cells[static_cast<std::size_t>(r * t.cols + c)]; };
    for (int r = 0; r < t.rows; ++r) {
        // A kept table: no row split over two pages, and every row held to the next one.
        const bool keep_next = t.keep_together && r + 1 < t.rows;
        // cantSplit keeps each row whole on one page.
        out += t.keep_together ? "<w:tr><w:trPr><w:cantSplit/></w:trPr>" : "<w:tr>";
        for (int c = 0; c < t.cols;) {
            // A joined range is one cell per row: its first column carries the span, the rows below
            // continue the vertical merge with an empty paragraph.
            const DocCellSpan* span = SpanAt(t, r + 1, c + 1);
            // SpanAt receives 1-based coordinates. Because c jumps by a span's full width, it only
            // ever meets a span at the span's first column. Example: span row 2, col 1, 2 rows, 3
            // cols. At r=1 it takes cell (1,0), writes gridSpan 3 and vMerge restart, and moves c
            // from 0 to 3. At r=2 it is continued: vMerge only, with an empty paragraph.
            const int cols = span ? span->cols : 1;
            const bool continued = span && r + 1 > span->row;
            const DocTableCell& cell = span && !continued ? at(span->row - 1, span->col - 1) : at(r, c);
            // A joined cell takes its top, left and bottom edges from its first cell in this row
            // and its right edge from the last column it covers.
            const DocTableCell& last = at(r, c + cols - 1);
            out += "<w:tc><w:tcPr><w:tcW w:w=\"" + std::to_string(span_width(c, cols)) + "\" w:type=\"dxa\"/>";
            if (cols > 1) out += "<w:gridSpan w:val=\"" + std::to_string(cols) + "\"/>";
            if (span && span->rows > 1) out += continued ? "<w:vMerge/>" : "<w:vMerge w:val=\"restart\"/>";
            if (t.cell_edges) {
                const DocTableCell& here = at(r, c);
                out += "<w:tcBorders>" + EdgeXml("top", here.top) + EdgeXml("left", here.left) +
                       EdgeXml("bottom", here.bottom) + EdgeXml("right", last.right) + "</w:tcBorders>";
            }
            out += "<w:vAlign w:val=\"center\"/></w:tcPr>";
            // Every cell writes a paragraph even when it has no text, since a table cell must end
            // with one. keepNext on every row but the last ties the rows of a kept table together.
            out += "<w:p>" + ParagraphProperties(cell.alignment, cell.size_pt, keep_next);
            if (!continued && !cell.text.empty()) {
                out += "<w:r>" + RunProperties(cell.bold, cell.size_pt, VerticalPosition::kBaseline);
                AppendRunText(out, cell.text);
                out += "</w:r>";
            }
            out += "</w:p></w:tc>";
            c += cols;
        }
        out += "</w:tr>";
    }
    out += "</w:tbl>";
}

// The extent comes from the chart's size in EMU. The docPr id is the chart's 1-based number, which
// keeps drawing ids distinct. The r:id rIdChartN must match the relationship that SaveFile writes
// for the same N.
void AppendChart(std::string& out, const DocChart& chart, int number) {
    const std::string n = std::to_string(number);
    const std::string cx = std::to_string(static_cast<long long>(chart.look.width_pt * kEmuPerPoint));
    const std::string cy = std::to_string(static_cast<long long>(chart.look.height_pt * kEmuPerPoint));
    out += "<w:p><w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent cx=\"" + cx +
           "\" cy=\"" + cy + "\"/><wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/><wp:docPr id=\"" + n +
           "\" name=\"Chart " + n + "\"/><wp:cNvGraphicFramePr/><a:graphic>"
           "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">"
           "<c:chart xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" r:id=\"rIdChart" + n +
           "\"/></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>";
}

// std::to_chars writes the shortest decimal that reads back as the same double and never uses the
// locale, so 0.1 becomes "0.1" with a dot. On failure it writes "0".
std::string NumberXml(double v) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// DrawingML sizes are in hundredths of a point: 10 pt is written as 1000. Bold and size go on both
// the paragraph default and the run.
void AppendRichText(std::string& out, const std::string& text, bool bold, int size_pt) {
    out += "<c:tx><c:rich><a:bodyPr/><a:lstStyle/><a:p><a:pPr><a:defRPr b=\"" + std::string(bold ? "1" : "0") +
           "\" sz=\"" + std::to_string(size_pt * 100) + "\"/></a:pPr><a:r><a:rPr lang=\"ru-RU\" b=\"" +
           (bold ? "1" : "0") + "\" sz=\"" + std::to_string(size_pt * 100) + "\"/><a:t>";
    AppendEscaped(out, text);
    out += "</a:t></a:r></a:p></c:rich></c:tx><c:overlay val=\"0\"/>";
}

// Writes the cell formula together with a cache of the values, so the editor can draw the series
// without opening the embedded workbook. Points are indexed from 0, and ptCount equals the number
// of values.
void AppendValues(std::string& out, const char* tag, const std::string& formula, const std::vector<double>& values) {
    out += std::string("<c:") + tag + "><c:numRef><c:f>";
    AppendEscaped(out, formula);
    out += "</c:f><c:numCache><c:formatCode>General</c:formatCode><c:ptCount val=\"" + std::to_string(values.size()) +
           "\"/>";
    for (std::size_t i = 0; i < values.size(); ++i)
        out += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>" + NumberXml(values[i]) + "</c:v></c:pt>";
    out += std::string("</c:numCache></c:numRef></c:") + tag + ">";
}

// Within scaling, max comes before min, as the schema orders them. Each axis names the other in
// crossAx, and majorUnit comes after crossBetween as the schema requires.
void AppendValueAxis(std::string& out, int id, int cross_id, bool bottom, const std::string& title,
                     const std::optional<double>& min, const std::optional<double>& max,
                     const std::optional<double>& major) {
    out += "<c:valAx><c:axId val=\"" + std::to_string(id) + "\"/><c:scaling><c:orientation val=\"minMax\"/>";
    if (max) out += "<c:max val=\"" + NumberXml(*max) + "\"/>";
    if (min) out += "<c:min val=\"" + NumberXml(*min) + "\"/>";
    out += std::string("</c:scaling><c:delete val=\"0\"/><c:axPos val=\"") + (bottom ? "b" : "l") + "\"/>";
    out += "<c:majorGridlines/>";
    if (!title.empty()) {
        out += "<c:title>";
        AppendRichText(out, title, true, 10);
        out += "</c:title>";
    }
    out += "<c:numFmt formatCode=\"General\" sourceLinked=\"0\"/><c:majorTickMark val=\"out\"/>"
           "<c:minorTickMark val=\"none\"/><c:tickLblPos val=\"nextTo\"/><c:crossAx val=\"" +
           std::to_string(cross_id) + "\"/><c:crosses val=\"autoZero\"/><c:crossBetween val=\"midCat\"/>";
    if (major) out += "<c:majorUnit val=\"" + NumberXml(*major) + "\"/>";
    out += "</c:valAx>";
}

// Writes one smoothed scatter series with diamond markers. The axis ids 1001 (x, bottom) and 1002
// (y, left) are fixed because each chart has its own part. autoTitleDeleted is 1 when there is no
// title, so the editor does not invent one.
std::string ChartXml(const DocChart& chart) {
    const ScatterChart& look = chart.look;
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    out += "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
           "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
           "<c:roundedCorners val=\"0\"/><c:chart>";
    if (!look.title.empty()) {
        out += "<c:title>";
        AppendRichText(out, look.title, true, 12);
        out += "</c:title>";
    }
    out += "<c:autoTitleDeleted val=\"" + std::string(look.title.empty() ? "1" : "0") + "\"/><c:plotArea><c:layout/>"
           "<c:scatterChart><c:scatterStyle val=\"smoothMarker\"/><c:varyColors val=\"0\"/>"
           "<c:ser><c:idx val=\"0\"/><c:order val=\"0\"/>"
           // The spreadsheet's first series colour, so that both charts look alike.
           "<c:spPr><a:ln w=\"28575\"><a:solidFill><a:srgbClr val=\"4F81BD\"/></a:solidFill></a:ln></c:spPr>"
           "<c:marker><c:symbol val=\"diamond\"/><c:size val=\"5\"/><c:spPr><a:solidFill><a:srgbClr val=\"4F81BD\"/>"
           "</a:solidFill><a:ln><a:solidFill><a:srgbClr val=\"4F81BD\"/></a:solidFill></a:ln></c:spPr></c:marker>";
    // The formulas name the look's ranges on sheet_name in the embedded workbook, and chart.x and
    // chart.y become their cached values.
    AppendValues(out, "xVal", SeriesReference(chart.sheet_name, look.x_range), chart.x);
    AppendValues(out, "yVal", SeriesReference(chart.sheet_name, look.y_range), chart.y);
    out += "<c:smooth val=\"1\"/></c:ser><c:axId val=\"1001\"/><c:axId val=\"1002\"/></c:scatterChart>";
    AppendValueAxis(out, 1001, 1002, true, look.x_axis_title, look.x_min, look.x_max, look.x_major);
    AppendValueAxis(out, 1002, 1001, false, look.y_axis_title, look.y_min, look.y_max, look.y_major);
    out += "</c:plotArea>";
    if (look.legend) out += "<c:legend><c:legendPos val=\"r\"/><c:overlay val=\"0\"/></c:legend>";
    out += "<c:plotVisOnly val=\"1\"/><c:dispBlanksAs val=\"gap\"/></c:chart>";
    // externalData rId1 is written only when a workbook exists, matching the chart relationship
    // that SaveFile writes only in that case.
    if (!chart.workbook.empty()) out += "<c:externalData r:id=\"rId1\"><c:autoUpdate val=\"0\"/></c:externalData>";
    out += "</c:chartSpace>";
    return out;
}

constexpr const char* kXmlHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

}  // namespace

// Joins the characters' UTF-8 text, dropping all formatting.
std::string DocParagraph::Text() const {
    std::string out;
    for (const auto& c : chars) out += c.text;
    return out;
}

// A carriage return is dropped, so CR LF breaks a paragraph only once. "a\nb" pushes two paragraph
// blocks with the same alignment, size and bold, yet paragraph_count_ grows by one. A trailing
// line feed leaves a final empty paragraph, and empty text gives one empty paragraph.
void Document::AddParagraph(std::string_view text, int font_size_pt, ParagraphAlignment alignment, bool bold) {
    DocParagraph p;
    p.alignment = alignment;
    p.size_pt = font_size_pt;
    for (auto& ch : SplitCharacters(text)) {
        if (ch == "\r") continue;
        if (ch == "\n") {
            blocks_.emplace_back(std::move(p));
            p = DocParagraph{};
            p.alignment = alignment;
            p.size_pt = font_size_pt;
            continue;
        }
        p.chars.push_back(DocChar{std::move(ch), bold, font_size_pt, VerticalPosition::kBaseline});
    }
    blocks_.emplace_back(std::move(p));
    ++paragraph_count_;
}

// Counts only paragraph blocks, 1-based. A number of 0, a negative number or one past the last
// paragraph gives nullptr.
DocParagraph* Document::MutableParagraph(int number) {
    int n = 0;
    for (auto& b : blocks_)
        if (auto* p = std::get_if<DocParagraph>(&b); p && ++n == number) return p;
    return nullptr;
}

// Reuses the search of the non-const overload and hands the result back as const.
const DocParagraph* Document::Paragraph(int number) const {
    return const_cast<Document*>(this)->MutableParagraph(number);
}

DocTable* Document::MutableTable(int number) {
    int n = 0;
    for (auto& b : blocks_)
        if (auto* t = std::get_if<DocTable>(&b); t && ++n == number) return t;
    return nullptr;
}

const DocTable* Document::Table(int number) const { return const_cast<Document*>(this)->MutableTable(number); }

// Nothing changes when the paragraph is missing or when count or position is below 1. The end is
// clamped to the paragraph: position 5 with count 3 in a six-character paragraph marks characters
// 5 and 6. A position past the end marks nothing.
void Document::SetScript(ScriptMode mode, int paragraph, int count, int position) {
    DocParagraph* p = MutableParagraph(paragraph);
    if (!p || position < 1 || count < 1) return;
    const auto begin = static_cast<std::size_t>(position - 1);
    const auto end = std::min(p->chars.size(), begin + static_cast<std::size_t>(count));
    for (std::size_t i = begin; i < end; ++i)
        p->chars[i].position = mode == ScriptMode::kSuperscript ? VerticalPosition::kSuperscript : VerticalPosition::kSubscript;
}

void Document::SubscriptFrom(std::string_view prefix, int count) {
    // The prefix is counted in characters through SplitCharacters, so each two-byte Cyrillic
    // letter counts once toward the starting position.
    SetScript(ScriptMode::kSubscript, LastParagraphNumber(), count, static_cast<int>(SplitCharacters(prefix).size()));
}

// Counting the paragraph blocks gives the number of the last one, because numbering counts exactly
// those blocks. The result is 0 when there is none.
int Document::LastParagraphNumber() const {
    return static_cast<int>(
        std::count_if(blocks_.begin(), blocks_.end(), [](const Block& b) { return std::holds_alternative<DocParagraph>(b); }));
}

int Document::AddTable(int rows, int cols) {
    // The new table's cells are default cells: no text, not bold, left-aligned, 12 pt, with no
    // edges.
    if (rows < 1 || cols < 1) throw std::invalid_argument("a table needs at least one row and one column");
    DocTable t;
    t.rows = rows;
    t.cols = cols;
    t.cells.resize(static_cast<std::size_t>(rows * cols));
    blocks_.emplace_back(std::move(t));
    // The number of tables after the append is the new table's 1-based number.
    int n = 0;
    for (const auto& b : blocks_) n += std::holds_alternative<DocTable>(b) ? 1 : 0;
    return n;
}

void Document::SetTableCell(int table, int row, int col, DocTableCell cell) {
    DocTable* t = MutableTable(table);
    if (!t || row < 1 || row > t->rows || col < 1 || col > t->cols) throw std::out_of_range("no such table cell");
    // Turns 1-based coordinates into a row-major index: in a three-column table, row 2, column 3
    // is index 5.
    t->cells[static_cast<std::size_t>((row - 1) * t->cols + (col - 1))] = std::move(cell);
}

void Document::MergeTableCells(int table, DocCellSpan span) {
    DocTable* t = MutableTable(table);
    if (!t || span.row < 1 || span.col < 1 || span.rows < 1 || span.cols < 1 || span.row + span.rows - 1 > t->rows ||
        span.col + span.cols - 1 > t->cols)
        throw std::out_of_range("no such table cells");
    // Two spans overlap when, on both axes, each one starts before the other ends. A 1×1 span is
    // still checked against the others, so one lying inside an existing span throws.
    for (const DocCellSpan& m : t->merges)
        if (span.row < m.row + m.rows && m.row < span.row + span.rows && span.col < m.col + m.cols &&
            m.col < span.col + span.cols)
            throw std::invalid_argument("table cells are already joined");
    // A single cell joins nothing, so it is not stored.
    if (span.rows > 1 || span.cols > 1) t->merges.push_back(span);
}

void Document::UseCellEdges(int table) {
    DocTable* t = MutableTable(table);
    if (!t) throw std::out_of_range("no such table");
    t->cell_edges = true;
}

void Document::SetColumnWeights(int table, std::vector<int> weights) {
    DocTable* t = MutableTable(table);
    if (!t || static_cast<int>(weights.size()) != t->cols) throw std::out_of_range("no such table columns");
    t->col_weights = std::move(weights);
}

void Document::KeepTogether(int table) {
    DocTable* t = MutableTable(table);
    if (!t) throw std::out_of_range("no such table");
    t->keep_together = true;
}

void Document::KeepWithNext() {
    // Walks back past any tables or charts to the last paragraph block. Without any paragraph,
    // nothing changes.
    for (auto it = blocks_.rbegin(); it != blocks_.rend(); ++it)
        if (auto* p = std::get_if<DocParagraph>(&*it)) {
            p->keep_with_next = true;
            return;
        }
}

// The chart gets its number from its position among the charts when the document is written.
void Document::AddChart(DocChart chart) { blocks_.emplace_back(std::move(chart)); }

std::string Document::DocumentXml() const {
    std::string out = kXmlHeader;
    // The root declares the w, r, wp and a prefixes that the appended paragraph, table and drawing
    // fragments use.
    out += "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
           "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
           "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><w:body>";
    int chart = 0;
    for (const auto& b : blocks_) {
        if (const auto* p = std::get_if<DocParagraph>(&b)) AppendParagraph(out, *p);
        else if (const auto* t = std::get_if<DocTable>(&b)) AppendTable(out, *t);
        else AppendChart(out, std::get<DocChart>(b), ++chart);
    }
    // A body must not end with a table: the editor needs a paragraph after it.
    if (!blocks_.empty() && std::holds_alternative<DocTable>(blocks_.back())) out += "<w:p/>";
    // sectPr is the last child of the body: an A4 page, 500-twip margins on every side, and header
    // and footer distances of 0.
    const std::string margin = std::to_string(kMarginPt * kTwipsPerPoint);
    out += "<w:sectPr><w:pgSz w:w=\"" + std::to_string(kPageWidthTw) + "\" w:h=\"" + std::to_string(kPageHeightTw) +
           "\"/><w:pgMar w:top=\"" + margin + "\" w:right=\"" + margin + "\" w:bottom=\"" + margin + "\" w:left=\"" +
           margin + "\" w:header=\"0\" w:footer=\"0\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>";
    return out;
}

FileStatus Document::SaveFile(const std::filesystem::path& path) const {
    // The parts must outlive the archive until it is closed.
    std::vector<std::pair<std::string, std::string>> parts;
    // Every part is built in memory before the archive is opened. Charts are numbered in block
    // order, as in DocumentXml, so chartN.xml, rIdChartN and the drawing's r:id agree.
    std::string rels = std::string(kXmlHeader) +
                       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    // The xlsx default content type covers the embedded workbooks, and each chart part gets its
    // own override.
    std::string types = std::string(kXmlHeader) +
                        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                        "<Default Extension=\"xlsx\" "
                        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet\"/>";
    int chart = 0;
    for (const auto& b : blocks_)
        if (const auto* c = std::get_if<DocChart>(&b)) {
            const std::string n = std::to_string(++chart);
            rels += "<Relationship Id=\"rIdChart" + n +
                    "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/chart\" "
                    "Target=\"charts/chart" + n + ".xml\"/>";
            types += "<Override PartName=\"/word/charts/chart" + n +
                     ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.drawingml.chart+xml\"/>";
            parts.emplace_back("word/charts/chart" + n + ".xml", ChartXml(*c));
            // The embedded workbook and the chart's own relationship to it are written only when
            // the chart holds workbook bytes.
            if (!c->workbook.empty()) {
                const std::string embedded = "Microsoft_Excel_Worksheet" + n + ".xlsx";
                parts.emplace_back("word/embeddings/" + embedded, c->workbook);
                parts.emplace_back("word/charts/_rels/chart" + n + ".xml.rels",
                                   std::string(kXmlHeader) +
                                       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                       "<Relationship Id=\"rId1\" "
                                       "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/package\" "
                                       "Target=\"../embeddings/" + embedded + "\"/></Relationships>");
            }
        }
    rels += "</Relationships>";
    types += "<Override PartName=\"/word/document.xml\" "
             "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";
    parts.emplace_back("[Content_Types].xml", std::move(types));
    parts.emplace_back("_rels/.rels",
                       std::string(kXmlHeader) +
                           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                           "<Relationship Id=\"rId1\" "
                           "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                           "Target=\"word/document.xml\"/></Relationships>");
    parts.emplace_back("word/document.xml", DocumentXml());
    parts.emplace_back("word/_rels/document.xml.rels", std::move(rels));

    // The callback fills the temporary path and returns the error text, or nullopt when the
    // archive was written.
    return WriteFileSafelyWith(path, [&](const std::filesystem::path& temp) -> std::optional<std::string> {
        int zip_error = 0;
        // The temporary file is empty: truncating makes it a new archive, not a damaged one.
        zip_t* archive = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &zip_error);
        if (!archive) {
            // Turns libzip's numeric open error into readable text.
            zip_error_t why;
            zip_error_init_with_code(&why, zip_error);
            std::string text = zip_error_strerror(&why);
            zip_error_fini(&why);
            return text;
        }
        for (const auto& [name, data] : parts) {
            zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
            // zip_file_add takes ownership of the source only on success, so on failure the source
            // is freed here.
            if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
                if (source) zip_source_free(source);
                std::string why = zip_strerror(archive);
                // zip_discard frees the archive without writing anything.
                zip_discard(archive);
                return why;
            }
        }
        // zip_close writes the archive; when it fails the archive stays open, so it is discarded
        // to free it.
        if (zip_close(archive) != 0) {
            std::string why = zip_strerror(archive);
            zip_discard(archive);
            return why;
        }
        return std::nullopt;
    });
}

bool Document::Save(const std::filesystem::path& path, std::string* error) const {
    // Keeps the message only when the caller passed somewhere to put it.
    auto status = SaveFile(path);
    if (!status.ok() && error) *error = std::move(status.message);
    return status.ok();
}

}  // namespace veltor
