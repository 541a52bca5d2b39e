#pragma once

// The shape of a series' pointer (the marker at each of its points), for the
// chart and for whatever draws the same marker elsewhere (a printed key).
// Styles: 0 square, 1 circle, 2 triangle up, 3 triangle down, 4 cross,
// 5 diagonal cross, 6 star, 7 diamond; any other style is a square.
#include <QPoint>
#include <QRect>

#include <vector>

class QPainter;

struct SChartPointerShape
{
    enum EKind
    {
        kRectangle,   // box, filled
        kEllipse,     // box, filled
        kPolygon,     // points, a closed shape, filled
        kLines        // points in pairs, the ends of each line
    };
    EKind kind = kRectangle;
    QRect box;
    std::vector<QPoint> points;
};

// The pointer of radius r centred on p.
SChartPointerShape ChartPointerShape(int style, const QPoint& p, int r);
// Draws it: shapes filled with the painter's brush, lines in its pen.
void DrawChartPointer(QPainter& painter, int style, const QPoint& p, int r);
