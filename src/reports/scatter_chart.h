// A scatter chart drawn alike in a workbook and a document.
#pragma once

#include <optional>
#include <string>

namespace veltor {

// A smoothed scatter chart with markers and one series, as the workbook and the document both draw
// it: the same titles, the same axis scales, the same size.
struct ScatterChart {
    std::string title, x_axis_title, y_axis_title;
    std::string x_range, y_range;   // the series' cells on the workbook's sheet, "A3:A10"
    // Axis scales; left to the drawing program when not set.
    std::optional<double> x_min, x_max, x_major, y_min, y_max, y_major;
    // On the sheet the chart's top-left corner lies at this cell (0-based) moved by the offsets.
    int anchor_row = 0, anchor_col = 0;
    double left_pt = 0, top_pt = 0, width_pt = 540, height_pt = 400;
    bool legend = false;
};

// An axis scale that holds [lo, hi] with round ends and about five steps of 1, 2 or 5 times a power
// of ten. Both ends equal (or not finite) give nothing, leaving the scale to the drawing program.
struct AxisScale {
    double min = 0, max = 0, major = 0;
};
std::optional<AxisScale> RoundAxisScale(double lo, double hi);

}  // namespace veltor
