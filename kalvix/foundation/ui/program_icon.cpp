#include "kalvix/foundation/ui/program_icon.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

namespace kalvix::ui {
namespace {

// A temperature profile on a dark blue tile: a white trace rising through a
// soak to its peak, marked red, and cooling again, above a pale time axis.
QPixmap DrawProgramIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size / 32.0;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(22, 62, 120));
    p.drawRoundedRect(QRectF(0.5 * s, 0.5 * s, 31 * s, 31 * s), 6 * s, 6 * s);
    p.setPen(QPen(QColor(150, 180, 220), std::max(1.0, 1.2 * s)));
    p.drawLine(QPointF(5 * s, 26 * s), QPointF(27 * s, 26 * s));
    QPainterPath trace(QPointF(5 * s, 24 * s));
    trace.cubicTo(QPointF(8 * s, 22 * s), QPointF(9 * s, 16 * s), QPointF(12 * s, 15 * s));
    trace.lineTo(QPointF(16 * s, 14 * s));
    trace.cubicTo(QPointF(18 * s, 13 * s), QPointF(19 * s, 7 * s), QPointF(20.5 * s, 7 * s));
    trace.cubicTo(QPointF(22 * s, 7 * s), QPointF(23 * s, 14 * s), QPointF(27 * s, 21 * s));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, std::max(1.0, 2.2 * s), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(trace);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 50, 40));
    p.drawEllipse(QPointF(20.5 * s, 7 * s), 2.4 * s, 2.4 * s);
    return pixmap;
}

} // namespace

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(DrawProgramIcon(size));
    return icon;
}

} // namespace kalvix::ui
