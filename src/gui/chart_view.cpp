#include "gui/chart_view.h"

#include <QChart>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "core/number_text.h"

namespace veltor {

namespace {

QColor ColourOf(unsigned rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// A round tick interval giving about `ticks` divisions of [0, max].
double NiceInterval(double max, int ticks) {
    if (!(max > 0.0) || !std::isfinite(max)) return 1.0;
    const double raw = max / ticks;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (raw <= m * mag) return m * mag;
    return 10.0 * mag;
}

void SetRange(QValueAxis* axis, double max, int ticks) {
    if (!(max > 0.0) || !std::isfinite(max)) max = 1.0;
    axis->setRange(0.0, max);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0.0);
    axis->setTickInterval(NiceInterval(max, ticks));
}

}  // namespace

// The chart is given to the view at construction: a view built without one makes a default chart of
// its own, and setChart only releases that one, never deletes it.
ChartView::ChartView(QWidget* parent) : QChartView(new QChart(), parent) {
    QChart* c = chart();
    c->legend()->hide();
    c->setBackgroundRoundness(0);
    c->setMargins(QMargins(4, 4, 8, 4));
    QFont title = c->titleFont();
    title.setBold(true);
    c->setTitleFont(title);
    x_axis_ = new QValueAxis(c);
    y_axis_ = new QValueAxis(c);
    c->setLocalizeNumbers(true);
    x_axis_->setLabelFormat(QStringLiteral("%.6g"));
    y_axis_->setLabelFormat(QStringLiteral("%.6g"));
    c->addAxis(x_axis_, Qt::AlignBottom);
    c->addAxis(y_axis_, Qt::AlignLeft);
    setRenderHint(QPainter::Antialiasing);
    setRubberBand(QChartView::NoRubberBand);
    QObject::connect(c, &QChart::plotAreaChanged, this, [this](const QRectF&) { PlaceLabels(); });
}

void ChartView::Render(const Chart& model) {
    QChart* c = chart();
    // Tick numbers with the decimal separator of every other number of the program.
    QLocale locale = DecimalSeparator() == ',' ? QLocale(QLocale::Russian) : QLocale(QLocale::C);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    c->setLocale(locale);
    c->setTitle(QString::fromStdString(model.title));
    x_axis_->setTitleText(QString::fromStdString(model.x_title));
    y_axis_->setTitleText(QString::fromStdString(model.y_title));

    for (QLineSeries* s : error_series_) {
        c->removeSeries(s);
        delete s;
    }
    error_series_.clear();
    if (marker_series_) {
        c->removeSeries(marker_series_);
        delete marker_series_;
        marker_series_ = nullptr;
    }
    for (AxisLabel& l : labels_) delete l.item;
    labels_.clear();

    const auto add_series = [&](unsigned colour, int width) {
        auto* s = new QLineSeries();
        QPen pen(ColourOf(colour));
        pen.setWidth(width);
        s->setPen(pen);
        s->setPointsVisible(false);
        s->setPointLabelsVisible(false);
        c->addSeries(s);
        s->attachAxis(x_axis_);
        s->attachAxis(y_axis_);
        return s;
    };
    // A segment takes the colour of the point it ends at; a change of colour starts a new line
    // that begins at the last point of the previous one.
    const std::vector<ChartPoint>& points = model.SeriesError;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (error_series_.empty() || points[i].colour != points[i - 1].colour) {
            QLineSeries* s = add_series(points[i].colour, 3);
            if (i > 0) s->append(points[i - 1].x, points[i - 1].y);
            error_series_.push_back(s);
        }
        error_series_.back()->append(points[i].x, points[i].y);
    }
    marker_series_ = add_series(model.Series1.empty() ? kSeries1Colour : model.Series1.front().colour, 1);
    for (const ChartPoint& p : model.Series1) marker_series_->append(p.x, p.y);

    double x_max = model.x_max, y_max = model.y_max;
    for (const auto* series : {&model.SeriesError, &model.Series1})
        for (const ChartPoint& p : *series) {
            if (model.x_max <= 0.0) x_max = std::max(x_max, p.x);
            if (model.y_max <= 0.0) y_max = std::max(y_max, p.y);
        }
    SetRange(x_axis_, x_max, 6);
    SetRange(y_axis_, y_max, 5);

    for (const auto* series : {&model.Series1, &model.SeriesError})
        for (const ChartPoint& p : *series) {
            if (p.label.empty()) continue;
            auto* item = new QGraphicsSimpleTextItem(QString::fromStdString(p.label), c);
            QFont f = item->font();
            f.setBold(true);
            item->setFont(f);
            item->setBrush(palette().text());
            item->setZValue(10);
            labels_.push_back({p.x, item});
        }
    std::stable_sort(labels_.begin(), labels_.end(), [](const AxisLabel& a, const AxisLabel& b) { return a.x < b.x; });
    PlaceLabels();
}

void ChartView::PlaceLabels() {
    QChart* c = chart();
    const QRectF plot = c->plotArea();
    // Labels sit on the flow axis at their flows, inside the plot where the curve (never below the
    // basic error) does not reach; a label that would touch its left neighbour goes one row up.
    std::vector<double> row_right;
    for (AxisLabel& l : labels_) {
        const QRectF box = l.item->boundingRect();
        const double centre = c->mapToPosition(QPointF(l.x, 0.0)).x();
        const double left = std::clamp(centre - box.width() / 2.0, plot.left() + 1.0, plot.right() - box.width() - 1.0);
        std::size_t row = 0;
        while (row < row_right.size() && left < row_right[row] + 3.0) ++row;
        if (row == row_right.size()) row_right.push_back(0.0);
        row_right[row] = left + box.width();
        l.item->setPos(left, plot.bottom() - (static_cast<double>(row) + 1.0) * box.height() - 1.0);
        l.item->setVisible(plot.width() > 0.0 && l.x <= x_axis_->max());
    }
}

QList<QPointF> ChartView::ErrorPoints() const {
    QList<QPointF> out;
    for (std::size_t i = 0; i < error_series_.size(); ++i) {
        QList<QPointF> pts = error_series_[i]->points();
        if (i > 0 && !pts.isEmpty()) pts.removeFirst();   // the joint repeated from the previous line
        out += pts;
    }
    return out;
}

QList<QPointF> ChartView::MarkerPoints() const { return marker_series_ ? marker_series_->points() : QList<QPointF>{}; }

QStringList ChartView::Labels() const {
    QStringList out;
    for (const AxisLabel& l : labels_) out << l.item->text();
    return out;
}

}  // namespace veltor
