// The format of one styled cell write of a workbook report.
#pragma once

#include <cstdint>
#include <string>

namespace veltor {

// The format of one styled cell write: the range, its text and how it looks. The report builders
// keep one instance, edit it field by field between writes and pass a copy.
struct ExcelFont {
    std::string address;      // A1 notation: "B1:I1", "C5"
    std::string text;
    bool merge = false;
    int orientation = 0;      // degrees
    bool borders = false;     // thin outer edges; the medium flags only count together with it
    bool medium_left = false;
    bool medium_top = false;
    bool medium_bottom = false;
    bool medium_right = false;
    bool bold = false;
    bool h_center = false;
    bool v_center = false;
    bool set_width = false;
    std::uint8_t width = 0;   // column width in characters
};

}  // namespace veltor
