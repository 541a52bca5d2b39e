#include "platform/ui/wide_segments.h"

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace wide_segments {

// Coordinates beyond this many pixels outside the picture only decide which
// rows and columns are touched; they are clamped before becoming integers.
constexpr double kFar = 1.0e6;

// The painter's rasteriser works in fixed point and lands its slanted edges
// about this much above and left of where they lie; level and upright
// segments it fills as the exact rectangles.
constexpr double kSlantedShift = -1.0 / 128.0;

// The first and last pixel whose centre lies in (from, to], clamped.
int FirstCentreAfter(double from) { return static_cast<int>(std::floor(std::max(from, -kFar) - 0.5)) + 1; }
int LastCentreUpTo(double to) { return static_cast<int>(std::floor(std::min(to, kFar) - 0.5)); }

// The pixels whose centres lie inside the segment widened by 'half' on each
// side, flat at its ends: each row's run between the quad's edges.
void FillSegment(QRgb* pixels, int stride, int width, int height, const QLineF& segment, double half, QRgb colour)
{
    double ax = segment.x1(), ay = segment.y1(), bx = segment.x2(), by = segment.y2();
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by))
        return;
    if (ax != bx && ay != by) {
        ax += kSlantedShift;
        ay += kSlantedShift;
        bx += kSlantedShift;
        by += kSlantedShift;
    }
    const double dx = bx - ax, dy = by - ay;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0.0))
        return;
    const double nx = -dy / length * half, ny = dx / length * half;
    if (!std::isfinite(nx) || !std::isfinite(ny))
        return;   // ends so far apart that their distance overflows
    const double cx[4] = {ax + nx, bx + nx, bx - nx, ax - nx};
    const double cy[4] = {ay + ny, by + ny, by - ny, ay - ny};
    const double left = std::min({cx[0], cx[1], cx[2], cx[3]});
    const double right = std::max({cx[0], cx[1], cx[2], cx[3]});
    const double top = std::min({cy[0], cy[1], cy[2], cy[3]});
    const double bottom = std::max({cy[0], cy[1], cy[2], cy[3]});
    if (right < 0.0 || left > width || bottom < 0.0 || top > height)
        return;
    const int firstRow = std::max(0, FirstCentreAfter(top));
    const int lastRow = std::min(height - 1, LastCentreUpTo(bottom));
    double slope[4];
    for (int e = 0; e < 4; ++e) {
        const int f = (e + 1) & 3;
        slope[e] = cy[f] != cy[e] ? (cx[f] - cx[e]) / (cy[f] - cy[e]) : 0.0;
    }
    for (int row = firstRow; row <= lastRow; ++row) {
        const double y = row + 0.5;
        double from = kFar * 2.0, to = -kFar * 2.0;
        for (int e = 0; e < 4; ++e) {
            const int f = (e + 1) & 3;
            if ((cy[e] < y && y <= cy[f]) || (cy[f] < y && y <= cy[e])) {
                const double x = cx[e] + (y - cy[e]) * slope[e];
                from = std::min(from, x);
                to = std::max(to, x);
            }
        }
        if (!(to >= from))
            continue;
        const int firstColumn = std::max(0, FirstCentreAfter(from));
        const int lastColumn = std::min(width - 1, LastCentreUpTo(to));
        QRgb* line = pixels + static_cast<std::ptrdiff_t>(row) * stride;
        for (int x = firstColumn; x <= lastColumn; ++x)
            line[x] = colour;
    }
}

} // namespace wide_segments

namespace kalvix::ui {

bool CanFillWideSegmentsDirectly(const QPainter& painter, double width, const QColor& colour)
{
    const QPaintDevice* device = painter.device();
    if (device == nullptr || device->devType() != QInternal::Image || !painter.isActive())
        return false;
    const QImage::Format format = static_cast<const QImage*>(device)->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        return false;
    const QPainter::CompositionMode mode = painter.compositionMode();
    return width > 1.0 && colour.alpha() == 255 && painter.opacity() >= 1.0 &&
           !painter.testRenderHint(QPainter::Antialiasing) && !painter.hasClipping() &&
           painter.deviceTransform().isIdentity() &&
           (mode == QPainter::CompositionMode_SourceOver || mode == QPainter::CompositionMode_Source);
}

void DrawWideSegments(QPainter& painter, const QLineF* segments, int count, double width, const QColor& colour)
{
    if (count <= 0)
        return;
    if (!CanFillWideSegmentsDirectly(painter, width, colour)) {
        const QPen pen = painter.pen();
        painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
        painter.drawLines(segments, count);
        painter.setPen(pen);
        return;
    }
    // The painter writes into the picture as it draws, so what it drew
    // before lies under these pixels and what it draws next over them.
    auto* picture = static_cast<QImage*>(painter.device());
    auto* pixels = reinterpret_cast<QRgb*>(picture->bits());
    const int stride = static_cast<int>(picture->bytesPerLine() / 4);
    const QRgb rgb = colour.rgba();
    for (int i = 0; i < count; ++i)
        wide_segments::FillSegment(pixels, stride, picture->width(), picture->height(), segments[i], width / 2.0, rgb);
}

} // namespace kalvix::ui
