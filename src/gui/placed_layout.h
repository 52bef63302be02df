// A layout that keeps controls at their drawn places and gives extra room to the large ones.
#pragma once

#include <QLayout>
#include <QRect>
#include <QSize>
#include <vector>

namespace veltor {

// A layout that keeps each child at its place on a drawing sheet of a given size and, when the
// pane is larger than the sheet, spreads the children over the extra room in proportion: places
// and widths scale with the pane's width, places and the heights of the tall children (charts,
// tables, texts) with its height. Rows of one line (labels, fields, buttons) keep their height, so
// text never stretches. At the sheet's size every child sits exactly at its place.
class PlacedLayout final : public QLayout {
public:
    PlacedLayout(QWidget* pane, QSize sheet, QSize minimum);
    ~PlacedLayout() override;

    // Puts a child of the pane at its place on the sheet (again, if it has one already).
    void Place(QWidget* child, QRect at);
    // Moves a placed child to another row of the sheet, keeping its column.
    void MoveTop(QWidget* child, int top);

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override { return sheet_; }
    QSize minimumSize() const override { return minimum_; }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }
    void setGeometry(const QRect& rect) override;

    // Where a place of the sheet lands in a pane of the given size.
    static QRect Spread(QRect at, QSize sheet, QSize pane);

private:
    struct Item {
        QLayoutItem* item;
        QRect at;
    };
    std::vector<Item> items_;
    QSize sheet_;
    QSize minimum_;
};

}  // namespace veltor
