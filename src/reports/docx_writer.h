// Word documents (.docx) written as Office Open XML.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/safe_file.h"
#include "reports/scatter_chart.h"

namespace veltor {

enum class ParagraphAlignment { kLeft = 0, kCentre = 1 };
enum class ScriptMode { kSuperscript = 0, kSubscript = 1 };
enum class VerticalPosition : unsigned char { kBaseline, kSuperscript, kSubscript };

// One character of a paragraph (a UTF-8 sequence) with its look.
struct DocChar {
    std::string text;
    bool bold = false;
    int size_pt = 12;
    VerticalPosition position = VerticalPosition::kBaseline;
};

struct DocParagraph {
    std::vector<DocChar> chars;
    ParagraphAlignment alignment = ParagraphAlignment::kLeft;
    int size_pt = 12;   // the height of an empty paragraph
    bool keep_with_next = false;   // printed on the page of what follows
    std::string Text() const;
};

enum class DocEdge : unsigned char { kNone, kThin, kMedium };

struct DocTableCell {
    std::string text;
    bool bold = false;
    ParagraphAlignment alignment = ParagraphAlignment::kLeft;
    int size_pt = 12;
    // The cell's own edges; they count only in a table drawn with its cells' edges.
    DocEdge left = DocEdge::kNone, top = DocEdge::kNone, bottom = DocEdge::kNone, right = DocEdge::kNone;
};

// Cells joined into one, 1-based: the top-left cell holds the text.
struct DocCellSpan {
    int row = 1, col = 1, rows = 1, cols = 1;
    friend bool operator==(const DocCellSpan&, const DocCellSpan&) = default;
};

struct DocTable {
    int rows = 0, cols = 0;
    std::vector<DocTableCell> cells;   // row by row
    std::vector<DocCellSpan> merges;
    bool cell_edges = false;           // false: a thin grid around every cell; true: each cell's own edges
    std::vector<int> col_weights;      // relative column widths; empty: equal columns
    bool keep_together = false;        // no row split, and the whole table on one page where it fits
};

// A chart drawn by the editor itself: vector, editable, with its values kept in the document. The
// series' ranges name the cells of `workbook`, which is embedded so that the data can be edited
// there; without it the chart still shows its cached values.
struct DocChart {
    ScatterChart look;
    std::string sheet_name;
    std::vector<double> x, y;
    std::string workbook;             // the bytes of an .xlsx file, or empty
};

// A report document kept in memory and written as .docx (Office Open XML) on Save: paragraphs of
// characters with bold, size and super-/subscript, tables, and charts; margins of 25 points.
class Document {
public:
    using Block = std::variant<DocParagraph, DocTable, DocChart>;

    // Appends the text as a paragraph (a line feed starts a second paragraph with the same look) and
    // counts one paragraph. A tab stays a tab.
    void AddParagraph(std::string_view text, int font_size_pt, ParagraphAlignment alignment, bool bold);
    // Marks `count` characters of paragraph `paragraph` (1-based, counting every paragraph of the
    // document) beginning at the 1-based character `position`. Characters beyond the paragraph are
    // ignored.
    void SetScript(ScriptMode mode, int paragraph, int count, int position);
    // Lowers `count` characters of the last paragraph, starting at the last character of the prefix:
    // SubscriptFrom("Азот (N2", 1) lowers the "2".
    void SubscriptFrom(std::string_view prefix, int count);

    // Appends an empty table; returns its 1-based number.
    int AddTable(int rows, int cols);
    // 1-based table, row and column. Throws std::out_of_range for a cell that is not there.
    void SetTableCell(int table, int row, int col, DocTableCell cell);
    // Joins the cells of the span (1-based). Throws std::out_of_range for a span outside the table
    // and std::invalid_argument for one that overlaps an earlier span.
    void MergeTableCells(int table, DocCellSpan span);
    // Draws the table with each cell's own edges instead of the thin grid.
    void UseCellEdges(int table);
    // Shares the text width among the columns by these weights (one per column).
    void SetColumnWeights(int table, std::vector<int> weights);
    // Keeps the table on one page where it fits: no row is split and each row stays with the next.
    void KeepTogether(int table);
    // Keeps the last paragraph on the page of what follows it (a heading with its table).
    void KeepWithNext();

    void AddChart(DocChart chart);

    // The paragraphs written by AddParagraph in this document (a line feed does not count).
    int ParagraphCount() const { return paragraph_count_; }
    // The number of the last paragraph as SetScript counts them (every line feed starts one).
    int LastParagraphNumber() const;
    // The document's paragraphs, 1-based numbering as SetScript uses it.
    const DocParagraph* Paragraph(int number) const;
    const DocTable* Table(int number) const;

    // The word/document.xml part, for inspection.
    std::string DocumentXml() const;
    // Writes the .docx through a temporary file beside the target and a rename, so that a failure
    // leaves the old file as it was. The status tells the caller why it could not, for its own message.
    FileStatus SaveFile(const std::filesystem::path& path) const;
    // The same, false with the system's or the library's reason.
    bool Save(const std::filesystem::path& path, std::string* error = nullptr) const;

private:
    DocParagraph* MutableParagraph(int number);
    DocTable* MutableTable(int number);

    std::vector<Block> blocks_;
    int paragraph_count_ = 0;
};

}  // namespace veltor
