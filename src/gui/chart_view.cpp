/*
 * Draws the window's error chart with Qt Charts. Render rebuilds the chart from a Chart model: it
 * deletes the previous series and labels, splits the error curve into runs of one colour, and adds
 * the marker line and a scatter series for the calculated point. It also sets both axis ranges and
 * creates text items for the labelled points. PlaceLabels positions those items, the label of the
 * calculated point and the axis-break mark in the chart's pixel coordinates. It runs at the end of
 * Render and again whenever the plot area changes. The accessors at the end return what was drawn,
 * with the error curve reassembled without its joints.
 */
#include "gui/chart_view.h"

#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsPathItem>
#include <QScatterSeries>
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

// Unpacks a 0xRRGGBB value; bits above the low 24 are ignored. Example: 0x123456 gives red 0x12,
// green 0x34 and blue 0x56.
QColor ColourOf(unsigned rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// A round tick interval giving about `ticks` divisions of [0, max].
double NiceInterval(double max, int ticks) {
    // A non-positive, NaN or infinite max gives an interval of 1.
    if (!(max > 0.0) || !std::isfinite(max)) return 1.0;
    const double raw = max / ticks;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    // Takes the smallest of 1, 2, 2.5, 5 or 10 times the power of ten below raw that is at least
    // raw. Example: max 120 with 5 ticks gives raw 24 and mag 10, so the interval is 25.
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (raw <= m * mag) return m * mag;
    return 10.0 * mag;
}

// Invalid or non-positive maxima fall back to a 0 to 1 range.
void SetRange(QValueAxis* axis, double max, int ticks) {
    if (!(max > 0.0) || !std::isfinite(max)) max = 1.0;
    axis->setRange(0.0, max);
    axis->setTickType(QValueAxis::TicksDynamic);
    // Dynamic ticks anchored at 0 fall on whole multiples of the interval from the origin.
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
    // The flow axis writes its own tick numbers, so that a compressed end can carry Qнаиб.
    x_axis_ = new QCategoryAxis(c);
    // Each category label sits on its value, not between category bounds, so tick numbers mark
    // exact flows.
    x_axis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    y_axis_ = new QValueAxis(c);
    // Numbers are written in the chart's locale, which Render sets before each drawing.
    c->setLocalizeNumbers(true);
    y_axis_->setLabelFormat(QStringLiteral("%.6g"));
    c->addAxis(x_axis_, Qt::AlignBottom);
    c->addAxis(y_axis_, Qt::AlignLeft);
    setRenderHint(QPainter::Antialiasing);
    setRubberBand(QChartView::NoRubberBand);
    // These items have the chart as their parent, so setPos works in the same coordinates as
    // plotArea. Z values 10, 11 and 12 put point labels under the calculated point's label and
    // both under the break mark.
    user_label_ = new QGraphicsSimpleTextItem(c);
    user_label_->setZValue(11);
    user_label_->setBrush(QColor(0x00, 0x50, 0xC8));
    user_label_->hide();
    break_mark_ = new QGraphicsPathItem(c);
    break_mark_->setZValue(12);
    break_mark_->setPen(QPen(palette().text().color(), 1.5));
    break_mark_->setBrush(palette().base());
    break_mark_->hide();
    // Label positions are pixels derived from the plot area, so every resize or relayout must
    // place them again.
    QObject::connect(c, &QChart::plotAreaChanged, this, [this](const QRectF&) { PlaceLabels(); });
}

// QCategoryAxis derives from QValueAxis, so callers get the value-axis interface.
QValueAxis* ChartView::FlowAxis() const { return x_axis_; }

void ChartView::SetFlowTicks(const Chart& model, double x_max) {
    // Previous categories are removed by label before the new ones are appended.
    for (const QString& label : x_axis_->categoriesLabels()) x_axis_->remove(label);
    x_axis_->setStartValue(0.0);
    if (!(x_max > 0.0) || !std::isfinite(x_max)) x_max = 1.0;
    x_axis_->setRange(0.0, x_max);
    const QLocale& locale = chart()->locale();
    // Round numbers to scale; where the axis is broken they stop short of the break and the end
    // names Qнаиб.
    const bool broken = model.x_break > 0.0 && model.x_end > model.x_break && !model.end_label.empty();
    const double step = NiceInterval(broken ? model.x_break : x_max, broken ? 5 : 6);
    // Broken case: x_break 100 gives a step of 20 and a last of 90, so ticks run 0 to 80. Unbroken
    // case: x_max 120 gives step 20, and the tiny margin keeps the 120 tick despite summing
    // errors.
    const double last = broken ? model.x_break - 0.5 * step : x_max * (1.0 + 1e-9);
    for (double v = 0.0; v <= last; v += step) {
        // A value within a billionth of a step of zero is written as exactly 0.
        const double tick = std::abs(v) < step * 1e-9 ? 0.0 : v;
        x_axis_->append(locale.toString(tick, 'g', 6), tick);
    }
    if (broken) x_axis_->append(QString::fromStdString(model.end_label), model.x_end);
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

    // removeSeries hands each series back to the caller, so each one is deleted here. Deleting the
    // text items also takes them off the chart.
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

    // addSeries comes before attachAxis, because a series can only attach to axes of the chart it
    // belongs to.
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
    // Colours A, A, B, B make one A line through points 0 and 1. They then make a B line that
    // starts at point 1 and goes on through 2 and 3. The short-circuit skips points[i - 1] when i
    // is 0.
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (error_series_.empty() || points[i].colour != points[i - 1].colour) {
            QLineSeries* s = add_series(points[i].colour, 3);
            if (i > 0) s->append(points[i - 1].x, points[i - 1].y);
            error_series_.push_back(s);
        }
        error_series_.back()->append(points[i].x, points[i].y);
    }
    // The marker line takes the colour of its first point, or kSeries1Colour when it has none;
    // later points' colours are not used.
    marker_series_ = add_series(model.Series1.empty() ? kSeries1Colour : model.Series1.front().colour, 1);
    for (const ChartPoint& p : model.Series1) marker_series_->append(p.x, p.y);
    if (user_series_) {
        c->removeSeries(user_series_);
        delete user_series_;
    }
    user_series_ = new QScatterSeries();
    user_series_->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    user_series_->setMarkerSize(9.0);
    user_series_->setColor(QColor(0x00, 0x50, 0xC8));
    // The border in the background colour rings the marker so it stands out on the curve.
    user_series_->setBorderColor(palette().base().color());
    c->addSeries(user_series_);
    user_series_->attachAxis(x_axis_);
    user_series_->attachAxis(y_axis_);
    for (const ChartPoint& p : model.SeriesUser) user_series_->append(p.x, p.y);
    // Only the first calculated point's label is shown.
    user_label_->setText(model.SeriesUser.empty() ? QString() : QString::fromStdString(model.SeriesUser.front().label));
    x_break_ = model.x_break > 0.0 && model.x_end > model.x_break ? model.x_break : 0.0;

    // A positive x_max or y_max from the model is used as given. Otherwise the largest coordinate
    // over all three series is used. Example: x_max 0 and points up to x 140 give an axis from 0
    // to 140.
    double x_max = model.x_max, y_max = model.y_max;
    for (const auto* series : {&model.SeriesError, &model.Series1, &model.SeriesUser})
        for (const ChartPoint& p : *series) {
            if (model.x_max <= 0.0) x_max = std::max(x_max, p.x);
            if (model.y_max <= 0.0) y_max = std::max(y_max, p.y);
        }
    SetFlowTicks(model, x_max);
    SetRange(y_axis_, y_max, 5);

    // Only marker and error points carry axis labels; calculated points are labelled by
    // user_label_.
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
    // Sorting by flow lets PlaceLabels stack labels from left to right. The stable sort keeps
    // marker labels ahead of error labels at equal flows.
    std::stable_sort(labels_.begin(), labels_.end(), [](const AxisLabel& a, const AxisLabel& b) { return a.x < b.x; });
    PlaceLabels();
}

void ChartView::PlaceLabels() {
    QChart* c = chart();
    const QRectF plot = c->plotArea();
    // Labels sit on the flow axis at their flows, inside the plot where the curve (never below the
    // basic error) does not reach; a label that would touch its left neighbour goes one row up.
    std::vector<double> row_right;
    // row_right holds the right edge of the last label placed in each row.
    for (AxisLabel& l : labels_) {
        const QRectF box = l.item->boundingRect();
        const double centre = c->mapToPosition(QPointF(l.x, 0.0)).x();
        // The label is centred on its flow but kept 1 pixel inside the plot on either side.
        const double left = std::clamp(centre - box.width() / 2.0, plot.left() + 1.0, plot.right() - box.width() - 1.0);
        std::size_t row = 0;
        while (row < row_right.size() && left < row_right[row] + 3.0) ++row;
        if (row == row_right.size()) row_right.push_back(0.0);
        row_right[row] = left + box.width();
        // Row 0 sits just above the bottom of the plot, and each further row sits one label height
        // higher.
        l.item->setPos(left, plot.bottom() - (static_cast<double>(row) + 1.0) * box.height() - 1.0);
        // A label is hidden while the plot has no width or when its flow lies beyond the axis
        // maximum.
        l.item->setVisible(plot.width() > 0.0 && l.x <= x_axis_->max());
    }
    // The calculation's own values beside its point, inside the plot.
    if (user_series_ && !user_series_->points().isEmpty() && plot.width() > 0.0) {
        // Mapping with the series uses the axes that series is attached to.
        const QPointF at = c->mapToPosition(user_series_->points().front(), user_series_);
        const QRectF box = user_label_->boundingRect();
        // The label goes 8 pixels right of the point, moves to the left side when it would leave
        // the plot, and never starts closer than 2 pixels to the plot's left edge.
        double left = at.x() + 8.0;
        if (left + box.width() > plot.right() - 2.0) left = at.x() - 8.0 - box.width();
        left = std::max(left, plot.left() + 2.0);
        // The label goes 4 pixels above the point, clamped to keep 2 pixels from the top and
        // bottom of the plot.
        const double top = std::clamp(at.y() - box.height() - 4.0, plot.top() + 2.0, plot.bottom() - box.height() - 2.0);
        user_label_->setPos(left, top);
        user_label_->show();
    } else {
        user_label_->hide();
    }
    // Two slanted strokes across the flow axis where its scale stops.
    if (x_break_ > 0.0 && plot.width() > 0.0) {
        const double x = c->mapToPosition(QPointF(x_break_, 0.0)).x();
        const double y = plot.bottom();
        QPainterPath mark;
        // The four points form a slanted band 12 pixels tall across the axis line. The base-colour
        // brush covers the line inside it, leaving two strokes.
        mark.moveTo(x - 7.0, y + 6.0);
        mark.lineTo(x - 1.0, y - 6.0);
        mark.lineTo(x + 5.0, y - 6.0);
        mark.lineTo(x - 1.0, y + 6.0);
        mark.closeSubpath();
        break_mark_->setPath(mark);
        break_mark_->show();
    } else {
        break_mark_->hide();
    }
}

QList<QPointF> ChartView::CalculatedPoints() const {
    return user_series_ ? user_series_->points() : QList<QPointF>{};
}

QStringList ChartView::FlowTicks() const { return x_axis_->categoriesLabels(); }

bool ChartView::AxisBreakShown() const { return x_break_ > 0.0; }

QList<QPointF> ChartView::ErrorPoints() const {
    QList<QPointF> out;
    for (std::size_t i = 0; i < error_series_.size(); ++i) {
        QList<QPointF> pts = error_series_[i]->points();
        // Without this, each joint that Render repeats would appear twice. The returned points
        // then match the model's error curve point for point.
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
