// The Qt view of a colour grid.
#pragma once

#include <QTableWidget>

#include "forms/controls.h"

namespace veltor {

// A colour string grid drawn from its model: per-cell text, alignment, font size, background and
// merged rectangles; fixed cells in bold Tahoma on the button face.
class GridView final : public QTableWidget {
public:
    explicit GridView(QWidget* parent = nullptr);
    void Render(const Grid& grid);
};

}  // namespace veltor
