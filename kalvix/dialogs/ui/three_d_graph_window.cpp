#include "kalvix/dialogs/ui/three_d_graph_window.h"

#include "platform/ui/qt_convert.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

C3DGraphWindow::C3DGraphWindow(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);
}

void C3DGraphWindow::SetLines(std::vector<C3DGraphLine> lines)
{
    m_lines = std::move(lines);
    ComputeLineExtents();
    update();
}

BOOL C3DGraphWindow::ComputeLineExtents()
{
    const S3DDataRange range = Compute3DDataRange(m_lines);
    m_timeMin = range.timeMin;
    m_timeMax = range.timeMax;
    m_valueMin = range.valueMin;
    m_valueMax = range.valueMax;
    if (m_timeMax <= m_timeMin)
        m_timeMax = m_timeMin + 1.0;
    if (m_valueMax <= m_valueMin)
        m_valueMax = m_valueMin + 1.0;
    return range.anySample ? TRUE : FALSE;
}

void C3DGraphWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawText(QRect(0, 4, width(), 20), Qt::AlignHCenter, kalvix::ui::ToQString(std::string_view(m_title)));
    // The box: the front face low left, the back face up and right by the
    // depth; each line a step deeper than the one before.
    const int depth = std::min(width(), height()) / 4;
    const QRectF front(50, 30 + depth, std::max(10, width() - 70 - depth), std::max(10, height() - 70 - depth));
    const size_t count = std::max<size_t>(m_lines.size(), 1);
    auto project = [&](double t, double v, size_t line) {
        const double d = count > 1 ? static_cast<double>(line) / static_cast<double>(count - 1) : 0.0;
        const double x = front.left() + (t - m_timeMin) / (m_timeMax - m_timeMin) * front.width() + d * depth;
        const double y = front.bottom() - (v - m_valueMin) / (m_valueMax - m_valueMin) * front.height() - d * depth;
        return QPointF(x, y);
    };
    painter.setPen(QColor(160, 160, 160));
    painter.drawRect(front);
    painter.drawRect(front.translated(depth, -depth));
    for (const QPointF& corner : {front.topLeft(), front.topRight(), front.bottomLeft(), front.bottomRight()})
        painter.drawLine(corner, corner + QPointF(depth, -depth));
    // Back to front, so the nearest line is drawn last.
    for (size_t l = m_lines.size(); l-- > 0;) {
        const C3DGraphLine& line = m_lines[l];
        QPainterPath path;
        const size_t points = std::min(line.times.size(), line.values.size());
        for (size_t i = 0; i < points; ++i) {
            const QPointF p = project(line.times[i], line.values[i], l);
            if (i == 0)
                path.moveTo(p);
            else
                path.lineTo(p);
        }
        painter.setPen(QPen(kalvix::ui::ToQColor(line.colour), 1.5));
        painter.drawPath(path);
    }
}
