/*
 * Converts between positions and times on the oven line, makes zone labels and paints the oven
 * pictures straight onto a chart canvas. Each routine works out its geometry from the plot box,
 * canvas rectangle or lengths passed to it, and nothing is kept between calls. The block and base
 * arrows both end in one closed-outline helper, and the furnace belt uses the arc routine for its
 * wraps. The arrows and the arc draw with the pen the caller has set, while the larger pictures
 * set their own pen and brush under a CCanvasStateSaver. Within a picture the drawing order
 * matters, since later fills and lines cover earlier ones.
 */
#include "kalvix/graph/ui/editors/oven_chart_drawing.h"

#include "kalvix/foundation/millimeters.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/model/process/oven.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace {

// The list must hold at least one point, because the first is read before the loop. The last
// segment runs back to that point, so callers list each corner once.
void DrawClosedOutline(CTCanvas canvas, std::initializer_list<CPoint> points, long z)
{
    const CPoint first = *points.begin();
    canvas.MoveTo3D(first.x, first.y, z);
    for (auto it = points.begin() + 1; it != points.end(); ++it)
        canvas.LineTo3D(it->x, it->y, z);
    canvas.LineTo3D(first.x, first.y, z);
}

} // namespace

CMilliseconds OvenDistanceToTime(double speed, const CMillimeters& distance)
{
    // Dividing by a zero speed would give infinity or NaN, and casting either to an integer is
    // undefined. Otherwise the fraction is dropped: 1000 mm at 3 mm/ms gives 333 ms.
    if (speed == 0)
        return CMilliseconds(static_cast<__int64>(0));
    return CMilliseconds(static_cast<__int64>(distance.GetMillimeters() / speed));
}

// Undoes OvenDistanceToTime except for the fraction lost there: 333 ms at 3 mm/ms gives 999 mm,
// not 1000. Speed 0 needs no test here, since the product is simply 0.
CMillimeters OvenTimeToDistance(double speed, const CMilliseconds& time)
{
    return CMillimeters(static_cast<double>(time.GetMilliseconds()) * speed, kLengthMillimeters);
}

std::string MakeOvenZoneLabel(const COven& oven, int index, int useNames)
{
    std::string label;
    const CZone* zone = oven.GetZone(index);
    const int heated = oven.GetHeatedZoneNumber(index);
    if (!zone || heated < 0)
        return label;
    if (useNames)
        label = static_cast<const char*>(zone->GetName());
    // Reached with names off, and also for a heated zone whose name is empty. The heated number
    // counts from 0, so the second heated zone has 1 and is labelled "#2".
    if (label.empty()) {
        char text[32];
        std::snprintf(text, sizeof text, "#%d", heated + 1);
        label = text;
    }
    return label;
}

void DrawOvenArc(CTCanvas canvas, long left, long top, long right, long bottom, long xs, long ys, long xe, long ye)
{
    // Callers may give the corners in either order; the belt's right-hand wrap passes its right
    // edge first. Without the swap the radius would be negative and the arc would be dropped
    // below.
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    // The ellipse the canvas's Ellipse draws in the same box.
    const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
    const double rx = (right - left - 1) / 2.0, ry = (bottom - top - 1) / 2.0;
    if (rx <= 0 || ry <= 0)
        return;
    constexpr double kTurn = 2.0 * 3.14159265358979323846;
    // Angles anticlockwise on the screen, whose y axis points down.
    const double start = std::atan2(cy - ys, xs - cx);
    double sweep = std::atan2(cy - ye, xe - cx) - start;
    // Brings the sweep above 0 and up to one full turn, which keeps the direction anticlockwise.
    // From 90 to -90 degrees the difference is -180, which becomes 180 and runs through the left
    // side. Equal angles give the whole ellipse.
    if (sweep <= 0)
        sweep += kTurn;
    // About one segment for every two pixels of arc, and at least four. A half turn with a larger
    // radius of 20 gives 31.4, so 32 segments.
    const int steps = std::max(4, static_cast<int>(std::ceil(sweep * std::max(rx, ry) / 2.0)));
    auto at = [&](double angle) {
        return CPoint(static_cast<long>(std::lround(cx + rx * std::cos(angle))),
                      static_cast<long>(std::lround(cy - ry * std::sin(angle))));
    };
    const CPoint first = at(start);
    canvas.MoveTo(first.x, first.y);
    for (int n = 1; n <= steps; ++n) {
        const CPoint p = at(start + sweep * n / steps);
        canvas.LineTo(p.x, p.y);
    }
}

// The head takes the front half of the length and the shaft is half as high as the head. With tip
// (100, 50) and a = 20 the head's corners are (90, 60) and (90, 40), and the shaft fills x 80 to
// 90, y 45 to 55.
void DrawOvenBlockArrow(CTCanvas canvas, long xt, long yc, long a, long z)
{
    DrawClosedOutline(canvas,
                      {CPoint(xt, yc), CPoint(xt - a / 2, yc + a / 2), CPoint(xt - a / 2, yc + a / 4), CPoint(xt - a, yc + a / 4),
                       CPoint(xt - a, yc - a / 4), CPoint(xt - a / 2, yc - a / 4), CPoint(xt - a / 2, yc - a / 2)},
                      z);
}

void DrawOvenBaseArrow(CTCanvas canvas, const SPixelBox& box, bool picture, long x0, long h)
{
    const long L = box.left, T = box.top, B = box.bottom;
    // The small arrow has a fixed size and hangs on the plot's top left corner, so x0 and h play
    // no part in it.
    if (picture) {
        DrawClosedOutline(canvas,
                          {CPoint(L + 33, T - 14), CPoint(L + 26, T - 7), CPoint(L + 26, T - 10), CPoint(L + 17, T - 10),
                           CPoint(L + 17, T - 18), CPoint(L + 26, T - 18), CPoint(L + 26, T - 21)},
                          box.front);
        return;
    }
    if (box.right - box.left <= 0)
        return;
    // The shaft starts 2 pixels from the canvas edge and the head begins at half of x0. With x0 =
    // 40 and h = 10 the head starts at x 20 and reaches 12 pixels above and below the middle, the
    // shaft 6.
    const long y0 = T + (B - T) / 2, xm = x0 / 2;
    DrawClosedOutline(canvas,
                      {CPoint(x0, y0), CPoint(xm, y0 + h + 2), CPoint(xm, y0 + h / 2 + 1), CPoint(2, y0 + h / 2 + 1),
                       CPoint(2, y0 - h / 2 - 1), CPoint(xm, y0 - h / 2 - 1), CPoint(xm, y0 - h - 2)},
                      box.front);
}

void DrawOvenSchematic(CTCanvas canvas, const SPixelBox& box, long C, COLORREF back, bool productBox, bool entryLine)
{
    const long L = box.left, T = box.top, R = box.right, B = box.bottom;
    // The body fills the lower three quarters of the space between canvas top and plot: with T =
    // 100 and C = 0 it runs from y 25 to 99.
    const long yb = T - 1, yt = T - ((T - C) * 3) / 4;
    CCanvasStateSaver saver(canvas);
    canvas.GetPen().SetColor(RGB(0, 0, 0));
    canvas.GetPen().SetWidth(1);
    canvas.GetBrush().SetColor(back);
    canvas.GetBrush().SetStyle(bsSolid);
    canvas.TriangleWithZ(CPoint(L + 35, yb), CPoint(L + 47, yt), CPoint(L + 47, yb), box.back);
    canvas.Rectangle(L + 47, yt, L + 58, yb);
    canvas.TriangleWithZ(CPoint(R - 9, yb), CPoint(R - 21, yt), CPoint(R - 21, yb), box.back);
    canvas.Rectangle(R - 32, yt, R - 21, yb);
    canvas.Rectangle(L + 58, yt, R - 32, yb);
    if (productBox)
        canvas.Rectangle(L + 3, T + 4, L + 33, T + 13);
    if (entryLine)
        canvas.Line(L + 35, B, L + 35, T);
    // Paints out the upright edges between the ramps and the body, so that they look like one
    // shape. This has to follow all the black outlines, and starting at yt + 1 leaves the top line
    // whole.
    canvas.GetPen().SetColor(back);
    canvas.Line(L + 47, yt + 1, L + 47, yb);
    canvas.Line(R - 21, yt + 1, R - 21, yb);
}

void DrawOvenKilnCar(CTCanvas canvas, long l, long t, long r, long b, double loadTop)
{
    CCanvasStateSaver saver(canvas);
    canvas.GetPen().SetColor(RGB(128, 128, 128));
    canvas.GetPen().SetWidth(1);
    canvas.GetBrush().SetStyle(bsClear);
    // The parts are fractions of the rectangle. For a height of 100 and loadTop 0.2 the load spans
    // 20 to 58 below t, the platform 57 to 67 and the wheels 67 to 79. Together they take about
    // 0.6 of the height, so a loadTop above about 0.4 pushes the wheels below b.
    const long f = (r - l) / 16, D = b - t, gl = l + 4 * f, gr = r - 4 * f;
    const long y1 = t + static_cast<long>(D * loadTop), y2 = y1 + static_cast<long>(D * 0.38);
    const long y3 = y2 - 1 + static_cast<long>(D * 0.1), o = static_cast<long>(D * 0.12);
    canvas.Rectangle(gl, y1, gr, y2);
    canvas.Rectangle(l + f, y2 - 1, r - f, y3);
    canvas.Ellipse(gl - o / 2, y3, gl - o / 2 + o, y3 + o);
    canvas.Ellipse(gr - o / 2, y3, gr - o / 2 + o, y3 + o);
}

void DrawOvenWaveSolderMachine(CTCanvas canvas, const SPixelBox& box, const CRect& canvasRect, COLORREF back,
                               bool floorLine)
{
    const long T = box.top, R = box.right, B = box.bottom, z = box.back;
    CRect P = canvasRect;
    P.DeflateRect(10, 10);
    CCanvasStateSaver saver(canvas);
    const long H = B - T;
    const long h = static_cast<long>(H * 0.14 + 0.5);
    const long xEnd = static_cast<long>((P.right - P.left) * 0.99);
    const long w = static_cast<long>((xEnd - R) * 0.65 + 0.5);
    const long x0 = R + static_cast<long>((xEnd - R) * 0.1 + 0.5);
    const long g = static_cast<long>(H * 0.48 + 0.5);
    const long r = w / 3, t = r / 2, xc = x0 + w / 2;
    // The grey lines thicken with the canvas, by a thirtieth of the shrunk height, held between 1
    // and 4 pixels.
    const long lw = std::clamp(static_cast<long>((P.bottom - P.top) / 30.0 + 0.5), 1L, 4L);
    canvas.GetPen().SetColor(RGB(0, 0, 0));
    canvas.GetPen().SetWidth(floorLine ? 1 : 2);
    canvas.GetBrush().SetColor(back);
    canvas.GetBrush().SetStyle(bsSolid);
    canvas.Rectangle(R, T, xEnd, B + 1);
    if (floorLine) {
        canvas.GetPen().SetWidth(2);
        canvas.Line(R, B, xEnd, B);
    }
    canvas.GetPen().SetColor(RGB(192, 192, 192));
    canvas.GetPen().SetWidth(lw);
    // Goes over the housing's black left edge in light grey, so it must come after the rectangle.
    canvas.LineWithZ(R, T + 1, R, B - 2, z);
    canvas.GetPen().SetColor(RGB(210, 210, 210));
    canvas.GetPen().SetWidth(1);
    canvas.GetBrush().SetColor(RGB(210, 210, 210));
    canvas.Rectangle(x0, B - g + 1, x0 + w + 1, B - 1);
    // Centred on the top edge of the grey block and filled in the same colour, so its upper half
    // shows as a hump on the block.
    canvas.Ellipse(xc - t, B - t - g, xc + t, B + t - g);
    canvas.GetPen().SetColor(RGB(192, 192, 192));
    canvas.GetPen().SetWidth(lw);
    // The slope of a line that starts at B - h on the left and passes r / 4 below the top of the
    // hump at xc. The test avoids a division by zero.
    const double s = xc != P.left ? static_cast<double>(r / 4 + h - t - g) / static_cast<double>(xc - P.left) : 0.0;
    canvas.LineWithZ(P.left, B - h, P.right, static_cast<long>(P.right * s + B - h), z);
}

void DrawOvenFurnaceBelt(CTCanvas canvas, const SPixelBox& box, const CRect& C, COLORREF back, long leftInset,
                         long rightInset)
{
    const long B = box.bottom, z = box.back;
    // All heights come from the space below the plot. With C.bottom = 400 and B = 339, c is 369, d
    // 14 and r 10: the drums span y 369 to 389 and the belt runs at 367 and 391, two pixels clear
    // of them.
    const long c = (C.bottom - B - 1) / 2 + B, d = (C.bottom - c - 2) / 2, r = d - 4;
    const long xl = C.left + d + leftInset, xr = C.right - d - rightInset, yTop = c - 2, yBot = 2 * d + c - 6;
    CCanvasStateSaver saver(canvas);
    canvas.GetPen().SetColor(RGB(0, 0, 0));
    canvas.GetPen().SetWidth(1);
    canvas.GetBrush().SetColor(back);
    canvas.GetBrush().SetStyle(bsSolid);
    canvas.LineWithZ(xl, yTop, xr, yTop, z);
    canvas.LineWithZ(xl, yBot, xr, yBot, z);
    canvas.Ellipse(xl - r, c, xl + r, yBot - 2);
    canvas.Ellipse(xr - r, c, C.right - rightInset - 4, yBot - 2);
    canvas.SetPixel(xl, yTop + (2 * d - 4) / 2, RGB(0, 0, 0));
    canvas.SetPixel(xr, yTop + (2 * d - 4) / 2, RGB(0, 0, 0));
    // The belt wraps round the drums: the left half of the one, the right
    // half of the other.
    DrawOvenArc(canvas, xl - r - 2, yTop, xl + r + 3, yBot + 1, xl, yTop, xl + 1, yBot);
    // The arc goes from the bottom up to the top, anticlockwise through the right side.
    DrawOvenArc(canvas, C.right - rightInset - 1, yTop, xr - r - 3, yBot + 1, xr - 1, yBot, xr, yTop);
}
