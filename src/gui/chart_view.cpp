#include "gui/chart_view.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace veltor {

namespace {

// A round step for about `ticks` divisions of [0, max].
double NiceStep(double max, int ticks) {
    const double raw = max / ticks;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * mag) return m * mag;
    return 10.0 * mag;
}

QColor ColourOf(unsigned rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

}  // namespace

void ChartView::Render(const Chart& chart) {
    chart_ = chart;
    update();
}

void ChartView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette().base());
    p.setPen(palette().mid().color());
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    QFont title = font();
    title.setBold(true);
    p.setFont(title);
    p.setPen(palette().text().color());
    p.drawText(QRect(0, 4, width(), 20), Qt::AlignCenter, QStringLiteral("График погрешности от расхода"));
    p.setFont(font());

    const QRect plot(58, 30, width() - 74, height() - 82);
    double x_max = 1.0, y_max = 1.0;
    for (const auto* series : {&chart_.SeriesError, &chart_.Series1})
        for (const auto& pt : *series) {
            x_max = std::max(x_max, pt.x);
            y_max = std::max(y_max, pt.y);
        }
    const double x_step = NiceStep(x_max, 6), y_step = NiceStep(y_max * 1.1, 5);
    x_max = std::ceil(x_max / x_step) * x_step;
    y_max = std::ceil(y_max * 1.1 / y_step) * y_step;
    const auto to_screen = [&](double x, double y) {
        return QPointF(plot.left() + x / x_max * plot.width(), plot.bottom() - y / y_max * plot.height());
    };

    // Grid and tick labels.
    p.setPen(QPen(palette().midlight().color(), 1));
    for (double x = 0; x <= x_max + x_step / 2; x += x_step) {
        const QPointF a = to_screen(x, 0);
        p.setPen(QPen(palette().midlight().color(), 1));
        p.drawLine(a, to_screen(x, y_max));
        p.setPen(palette().text().color());
        p.drawText(QRectF(a.x() - 30, plot.bottom() + 2, 60, 16), Qt::AlignCenter, QString::number(x, 'g', 6));
    }
    for (double y = 0; y <= y_max + y_step / 2; y += y_step) {
        const QPointF a = to_screen(0, y);
        p.setPen(QPen(palette().midlight().color(), 1));
        p.drawLine(a, to_screen(x_max, y));
        p.setPen(palette().text().color());
        p.drawText(QRectF(plot.left() - 56, a.y() - 8, 52, 16), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(y, 'g', 6));
    }
    p.setPen(palette().text().color());
    p.drawRect(plot);
    p.drawText(QRect(plot.left(), height() - 20, plot.width(), 18), Qt::AlignCenter,
               QStringLiteral("Значение расхода"));
    p.save();
    p.translate(12, plot.center().y());
    p.rotate(-90);
    p.drawText(QRect(-plot.height() / 2, -8, plot.height(), 16), Qt::AlignCenter, QStringLiteral("Значение погрешности"));
    p.restore();

    // Series: each segment in the colour of its end point, labels at the flow axis.
    const auto draw = [&](const std::vector<ChartPoint>& points, int width) {
        for (std::size_t i = 1; i < points.size(); ++i) {
            p.setPen(QPen(ColourOf(points[i].colour), width));
            p.drawLine(to_screen(points[i - 1].x, points[i - 1].y), to_screen(points[i].x, points[i].y));
        }
        p.setPen(palette().text().color());
        for (const auto& pt : points)
            if (!pt.label.empty())
                p.drawText(QPointF(to_screen(pt.x, 0).x() + 2, plot.bottom() - 4), QString::fromStdString(pt.label));
    };
    p.setClipRect(plot.adjusted(-1, -1, 1, 1));
    draw(chart_.SeriesError, 3);
    draw(chart_.Series1, 1);
}

}  // namespace veltor
