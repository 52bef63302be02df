#pragma once

#include <QWidget>

#include "forms/controls.h"

namespace veltor {

// The chart of error against flow: two line series without markers, point labels on the flow axis,
// axis titles, no legend, no zoom.
class ChartView final : public QWidget {
public:
    explicit ChartView(QWidget* parent = nullptr) : QWidget(parent) {}
    void Render(const Chart& chart);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Chart chart_;
};

}  // namespace veltor
