/*
 * Turns a pointer style into plain geometry first and paints it second, so other drawing code can
 * take the same shape without a painter; the kind chosen in the first step decides whether the box
 * or the points are read in the second.
 */
#include "platform/chart/pointer_shape.h"

#include <QPainter>

SChartPointerShape ChartPointerShape(int style, const QPoint& p, int r)
{
    const int x = p.x();
    const int y = p.y();
    SChartPointerShape shape;
    // With r = 4 at (10, 10) the box starts at 6 and is 8 wide, so a one-pixel outline reaches 14,
    // as far as the x + r corners below.
    shape.box = QRect(x - r, y - r, 2 * r, 2 * r);
    switch (style) {
    case 1:
        shape.kind = SChartPointerShape::kEllipse;
        break;
    case 2:
        shape.kind = SChartPointerShape::kPolygon;
        // Pixel y grows downwards, so y - r is the tip at the top.
        shape.points = {QPoint(x - r, y + r), QPoint(x + r, y + r), QPoint(x, y - r)};
        break;
    case 3:
        shape.kind = SChartPointerShape::kPolygon;
        shape.points = {QPoint(x - r, y - r), QPoint(x + r, y - r), QPoint(x, y + r)};
        break;
    case 4:
    case 5:
    case 6:
        shape.kind = SChartPointerShape::kLines;
        // Style 6 passes both this test and the next, giving eight points, four lines; 4 and 5
        // give two lines each.
        if (style != 5)
            shape.points.insert(shape.points.end(),
                                {QPoint(x - r, y), QPoint(x + r, y), QPoint(x, y - r), QPoint(x, y + r)});
        if (style != 4)
            shape.points.insert(shape.points.end(), {QPoint(x - r, y - r), QPoint(x + r, y + r), QPoint(x - r, y + r),
                                                     QPoint(x + r, y - r)});
        break;
    case 7:
        shape.kind = SChartPointerShape::kPolygon;
        shape.points = {QPoint(x - r, y), QPoint(x, y - r), QPoint(x + r, y), QPoint(x, y + r)};
        break;
    default:
        break;
    }
    return shape;
}

void DrawChartPointer(QPainter& painter, int style, const QPoint& p, int r)
{
    const SChartPointerShape shape = ChartPointerShape(style, p, r);
    switch (shape.kind) {
    case SChartPointerShape::kEllipse:
        painter.drawEllipse(shape.box);
        break;
    case SChartPointerShape::kPolygon:
        painter.drawPolygon(shape.points.data(), static_cast<int>(shape.points.size()));
        break;
    case SChartPointerShape::kLines:
        // Comparing i + 1 with the size avoids unsigned wrap-around when there are no points.
        for (std::size_t i = 0; i + 1 < shape.points.size(); i += 2)
            painter.drawLine(shape.points[i], shape.points[i + 1]);
        break;
    default:
        painter.drawRect(shape.box);
        break;
    }
}
