/*
 * Keeps each child with its rectangle on the drawing sheet and maps those rectangles into the pane
 * through Spread on every geometry pass. Place adds or re-places a child, and MoveTop moves one at
 * once without a layout pass. The QLayout overrides let Qt walk and take the items, which the
 * layout owns.
 */
#include "gui/placed_layout.h"

#include <QWidget>
#include <QWidgetItem>
#include <cmath>

namespace veltor {

namespace {

// Taller than this a child is a pane of its own and takes a share of the extra height.
constexpr int kOneLine = 36;

// Rounds to the nearest pixel: 101 × 1.5 gives 152, not 151.
int Scaled(int v, double factor) { return static_cast<int>(std::lround(v * factor)); }

}  // namespace

PlacedLayout::PlacedLayout(QWidget* pane, QSize sheet, QSize minimum)
    : QLayout(pane), sheet_(sheet), minimum_(minimum) {
    setContentsMargins(0, 0, 0, 0);
}

PlacedLayout::~PlacedLayout() {
    for (Item& i : items_) delete i.item;
}

void PlacedLayout::Place(QWidget* child, QRect at) {
    for (Item& i : items_)
        if (i.item->widget() == child) {
            i.at = at;
            invalidate();
            return;
        }
    // addChildWidget makes the child a child of the pane; the new QWidgetItem is owned by items_
    // and deleted in the destructor.
    addChildWidget(child);
    items_.push_back({new QWidgetItem(child), at});
    invalidate();
}

void PlacedLayout::MoveTop(QWidget* child, int top) {
    for (Item& i : items_)
        if (i.item->widget() == child && i.at.top() != top) {
            i.at.moveTop(top);
            // Sets the new geometry right away from the current pane geometry, so only this child
            // moves.
            child->setGeometry(Spread(i.at, sheet_, geometry().size()).translated(geometry().topLeft()));
        }
}

// Items added through the generic QLayout path have no drawn place, so they sit at the sheet's
// top-left at their size hint.
void PlacedLayout::addItem(QLayoutItem* item) { items_.push_back({item, QRect(QPoint(0, 0), item->sizeHint())}); }

QLayoutItem* PlacedLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)].item : nullptr;
}

QLayoutItem* PlacedLayout::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = items_[static_cast<std::size_t>(index)].item;
    items_.erase(items_.begin() + index);
    return item;
}

QRect PlacedLayout::Spread(QRect at, QSize sheet, QSize pane) {
    const double sx = sheet.width() > 0 ? static_cast<double>(pane.width()) / sheet.width() : 1.0;
    const double sy = sheet.height() > 0 ? static_cast<double>(pane.height()) / sheet.height() : 1.0;
    const int left = Scaled(at.left(), sx);
    const int right = Scaled(at.left() + at.width(), sx);
    const int top = Scaled(at.top(), sy);
    // Edges are scaled, not sizes, so neighbours still meet after rounding. Example: an 800×600
    // sheet in a 1200×900 pane gives 1.5; a 20-high field at top 100 moves to 150 and stays 20
    // high, while a 200-high chart at top 100 spans 150 to 450.
    const int height = at.height() > kOneLine ? Scaled(at.top() + at.height(), sy) - top : at.height();
    return {left, top, right - left, height};
}

void PlacedLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    // Hidden children are placed too: the model shows them again without a new layout pass.
    for (const Item& i : items_) {
        const QRect r = Spread(i.at, sheet_, rect.size()).translated(rect.topLeft());
        if (QWidget* w = i.item->widget())
            w->setGeometry(r);
        else
            i.item->setGeometry(r);
    }
}

}  // namespace veltor
