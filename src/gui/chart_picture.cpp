/*
 * Draws the chart in a new offscreen ChartView of the requested pixel size, grabs the widget as a
 * pixmap and returns its PNG encoding as the bytes of a std::string.
 */
#include "gui/chart_picture.h"

#include <QBuffer>
#include <QPixmap>

#include "gui/chart_view.h"

namespace veltor {

std::string ChartViewPicture::Png(int width_px, int height_px) const {
    ChartView view;
    view.resize(width_px, height_px);
    view.Render(chart_);
    const QPixmap picture = view.grab();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes.toStdString();
}

}  // namespace veltor
