// The result views as data: text views, colour grids and the chart.
#pragma once

#include <string>
#include <vector>

namespace veltor {

// The result views as data: text views, colour grids and the chart, filled by the calculation and
// shown by the window, the command line and the reports alike.

// Background of an input field. A rejected input is painted red; typing into it paints it back.
enum class Colour { kWindow, kRed, kGrey, kWhite };

// A read-only text view of lines; the lines listed in bold_lines are set in bold.
struct RichText {
    std::vector<std::string> lines;
    std::vector<std::size_t> bold_lines;
    bool visible = true;
    void Clear() { lines.clear(); bold_lines.clear(); }
    void Add(std::string line) { lines.push_back(std::move(line)); }
};

enum class Align { kLeft, kCenter, kRight };

// One cell of a colour grid. colour kWindow is the window background; fixed cells use the
// fixed-cell style regardless.
struct GridCell {
    std::string text;
    Align align = Align::kLeft;
    bool center_vertically = false;
    int font_size = 8;
    Colour colour = Colour::kWindow;
};

// A rectangle of merged cells: its top-left cell's text spans the whole rectangle.
struct GridSpan {
    int col = 0, row = 0, cols = 1, rows = 1;
    friend bool operator==(const GridSpan&, const GridSpan&) = default;
};

// Colour string grid: per-cell text, alignment, font size, background and merged rectangles.
struct Grid {
    int col_count = 0, row_count = 0, fixed_cols = 0, fixed_rows = 0;
    int default_col_width = 80, default_row_height = 24;
    std::vector<GridCell> cells;   // row-major
    std::vector<GridSpan> spans;
    bool visible = true;

    Grid() = default;
    Grid(int cols, int rows, int fixed_c, int fixed_r)
        : col_count(cols), row_count(rows), fixed_cols(fixed_c), fixed_rows(fixed_r),
          cells(static_cast<std::size_t>(cols * rows)) {}

    GridCell& Cell(int col, int row) { return cells[static_cast<std::size_t>(row * col_count + col)]; }
    const GridCell& Cell(int col, int row) const { return cells[static_cast<std::size_t>(row * col_count + col)]; }
    bool IsFixed(int col, int row) const { return col < fixed_cols || row < fixed_rows; }
    void Merge(int col, int row, int cols, int rows) { spans.push_back({col, row, cols, rows}); }
    // Empties every cell and forgets the merged rectangles.
    void Clear() {
        for (auto& c : cells) c = GridCell{};
        spans.clear();
    }
};

// One point of a chart series: flow, error, label on the flow axis, colour as 0xRRGGBB.
struct ChartPoint {
    double x = 0.0, y = 0.0;
    std::string label;
    unsigned colour = 0xFF0000;
};

// The colour a point of Series1 takes when it is drawn in the series' own colour.
inline constexpr unsigned kSeries1Colour = 0x008000;
// The colour of the calculation's own point.
inline constexpr unsigned kUserPointColour = 0x0050C8;

// The chart of error against flow. Both series keep their points in ascending order of flow; an
// axis maximum of 0 lets the view choose it.
struct Chart {
    std::vector<ChartPoint> SeriesError;   // the error characteristic
    std::vector<ChartPoint> Series1;       // the marker of the starting flow
    std::vector<ChartPoint> SeriesUser;    // the calculation's own point: its flow and its error
    double x_max = 0.0, y_max = 0.0;       // flow axis, error axis
    // A broken flow axis: flows up to x_break are drawn to scale; above it the axis is compressed so
    // that x_end stands for the flow q_end (Qнаиб), which end_label names. No break when x_break is 0.
    double x_break = 0.0, x_end = 0.0, q_end = 0.0;
    std::string end_label;
    std::string title = "График погрешности от расхода";
    std::string x_title = "Значение расхода";
    std::string y_title = "Значение погрешности";
    bool visible = true;

    // Where a flow lies on the drawn axis.
    double ChartX(double q) const {
        if (x_break <= 0.0 || q <= x_break || q_end <= x_break) return q;
        return x_break + (q - x_break) * (x_end - x_break) / (q_end - x_break);
    }
    // Everything a calculation draws goes, the axes with the series; the view's own state stays.
    void ClearData() { CopyData(Chart{}); }
    void CopyData(const Chart& from) {
        const bool shown = visible;
        *this = from;
        visible = shown;
    }
};

}  // namespace veltor
