#include "forms/result_grids.h"

#include <string>

namespace veltor {

namespace {

struct FlowRows {
    int row;
    const char* label;
};

// Every cell centred in both directions at font size 10; the value cells of the error and range
// tables on the window colour.
void StyleCells(Grid& g, bool background) {
    for (int r = 0; r < g.row_count; ++r)
        for (int c = 0; c < g.col_count; ++c) {
            auto& cell = g.Cell(c, r);
            cell.align = Align::kCenter;
            cell.center_vertically = true;
            cell.font_size = 10;
            if (background && !g.IsFixed(c, r)) cell.colour = Colour::kWindow;
        }
}

void FillFrame(Grid& g, const std::string& flow_unit, std::initializer_list<FlowRows> rows) {
    StyleCells(g, true);
    g.Cell(0, 0).text = "Температура,  С";
    g.Merge(0, 0, 2, 1);
    g.Cell(0, 1).text = "Абс. давление, МПа";
    g.Merge(0, 1, 2, 1);
    for (const auto& pair : rows) {
        g.Cell(0, pair.row).text = pair.label;
        g.Merge(0, pair.row, 1, 2);
        g.Cell(1, pair.row).text = "Q, " + flow_unit;
        g.Cell(1, pair.row + 1).text = "δ, %";
    }
}

}  // namespace

void FillErrorTableFrame(MainForm& f) {
    FillFrame(f.ZTableQ, f.FlowUnit, {{2, "Q наиб."}, {4, "Q перех."}, {6, "Q наим."}});
    f.Label_VlPar.visible = false;   // no wet-steam mark in an empty table
}

void FillRangeTableFrame(MainForm& f) {
    FillFrame(f.ZTableQ2, f.FlowUnit, {{2, "Q наиб."}, {4, "Q наим."}});
    f.Label_VlPar.visible = false;
}

void FillThresholdTableFrame(MainForm& f) {
    Grid& g = f.ZTableQ3;
    StyleCells(g, false);
    g.Cell(0, 0).text = "Q пор.";
    g.Merge(0, 0, 1, 2);
    g.Cell(1, 0).text = "Q, " + f.FlowUnit;
    g.Cell(1, 1).text = "δ, %";
    // The "X" note belongs to a filled threshold table; over an empty one the layout of the
    // calculation type decides whether it is shown.
    f.Label_VlPar.visible = false;
}

}  // namespace veltor
