#pragma once

#include <QChartView>
#include <QList>
#include <QPointF>
#include <QStringList>
#include <vector>

#include "forms/controls.h"

class QGraphicsSimpleTextItem;
class QLineSeries;
class QValueAxis;

namespace veltor {

// The chart of error against flow drawn by Qt Charts: the characteristic as thick lines in the
// colours of its points, the marker of the starting flow, point labels on the flow axis at their
// flows, axis titles; no legend entries, no zoom, no panning.
class ChartView final : public QChartView {
public:
    explicit ChartView(QWidget* parent = nullptr);
    void Render(const Chart& chart);

    // What is drawn, for checks: the points of the characteristic and of the marker series in
    // order of flow, and the texts of the labels on the flow axis.
    QList<QPointF> ErrorPoints() const;
    QList<QPointF> MarkerPoints() const;
    QStringList Labels() const;
    QValueAxis* FlowAxis() const { return x_axis_; }
    QValueAxis* ErrorAxis() const { return y_axis_; }

private:
    void PlaceLabels();

    QValueAxis* x_axis_ = nullptr;
    QValueAxis* y_axis_ = nullptr;
    std::vector<QLineSeries*> error_series_;   // one per run of points of one colour
    QLineSeries* marker_series_ = nullptr;
    struct AxisLabel {
        double x = 0.0;
        QGraphicsSimpleTextItem* item = nullptr;
    };
    std::vector<AxisLabel> labels_;
};

}  // namespace veltor
