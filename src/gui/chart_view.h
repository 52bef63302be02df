// The Qt view of the error chart.
#pragma once

#include <QChartView>
#include <QList>
#include <QPointF>
#include <QStringList>
#include <vector>

#include "forms/controls.h"

class QCategoryAxis;
class QGraphicsPathItem;
class QGraphicsSimpleTextItem;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace veltor {

// The chart of error against flow drawn by Qt Charts: the characteristic as thick lines in the
// colours of its points, the marker of the starting flow, point labels on the flow axis at their
// flows, the calculation's own point with its values, axis titles with their units, and a break
// mark where the flow axis is compressed up to Qнаиб; no legend entries, no zoom, no panning.
class ChartView final : public QChartView {
public:
    explicit ChartView(QWidget* parent = nullptr);
    void Render(const Chart& chart);

    // What is drawn, for checks: the points of the characteristic and of the marker series in
    // order of flow, and the texts of the labels on the flow axis.
    QList<QPointF> ErrorPoints() const;
    QList<QPointF> MarkerPoints() const;
    QList<QPointF> CalculatedPoints() const;
    QStringList Labels() const;
    // The numbers written under the flow axis, and whether its break is drawn.
    QStringList FlowTicks() const;
    bool AxisBreakShown() const;
    QValueAxis* FlowAxis() const;
    QValueAxis* ErrorAxis() const { return y_axis_; }

private:
    void PlaceLabels();

    void SetFlowTicks(const Chart& model, double x_max);

    QCategoryAxis* x_axis_ = nullptr;
    QValueAxis* y_axis_ = nullptr;
    std::vector<QLineSeries*> error_series_;   // one per run of points of one colour
    QLineSeries* marker_series_ = nullptr;
    QScatterSeries* user_series_ = nullptr;
    QGraphicsSimpleTextItem* user_label_ = nullptr;
    QGraphicsPathItem* break_mark_ = nullptr;
    double x_break_ = 0.0;
    struct AxisLabel {
        double x = 0.0;
        QGraphicsSimpleTextItem* item = nullptr;
    };
    std::vector<AxisLabel> labels_;
};

}  // namespace veltor
