/*
 * Draws a Grid model into a QTableWidget for display only. The constructor hides the headers and
 * turns off editing, selection, focus and scroll bars. Render then reshapes the table to the model
 * on every call, reusing existing items.
 */
#include "gui/grid_view.h"

#include <QHeaderView>

namespace veltor {

GridView::GridView(QWidget* parent) : QTableWidget(parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void GridView::Render(const Grid& g) {
    // Spans from the previous grid would otherwise survive into the new one.
    clearSpans();
    setColumnCount(g.col_count);
    setRowCount(g.row_count);
    for (int c = 0; c < g.col_count; ++c) setColumnWidth(c, g.default_col_width);
    for (int r = 0; r < g.row_count; ++r) setRowHeight(r, g.default_row_height);
    const QPalette pal = palette();
    for (int r = 0; r < g.row_count; ++r)
        for (int c = 0; c < g.col_count; ++c) {
            // Note the argument order: the model takes column then row, the table row then column.
            const GridCell& cell = g.Cell(c, r);
            auto* item = this->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                setItem(r, c, item);
            }
            item->setText(QString::fromStdString(cell.text));
            Qt::Alignment align = cell.align == Align::kCenter  ? Qt::AlignHCenter
                                  : cell.align == Align::kRight ? Qt::AlignRight
                                                                : Qt::AlignLeft;
            align |= cell.center_vertically ? Qt::AlignVCenter : Qt::AlignTop;
            item->setTextAlignment(align);
            QFont font(QStringLiteral("Tahoma"));
            // A font size of zero or less falls back to 8 points.
            font.setPointSize(cell.font_size > 0 ? cell.font_size : 8);
            const bool fixed = g.IsFixed(c, r);
            font.setBold(fixed);
            item->setFont(font);
            item->setBackground(fixed ? pal.button() : pal.window());
        }
    for (const GridSpan& s : g.spans)
        if (s.cols > 1 || s.rows > 1) setSpan(s.row, s.col, s.rows, s.cols);
}

}  // namespace veltor
