/*
 * Turns a circular arc, given by two end points and an included angle, into points along it.
 * GenerateArcPoints finds radius and centre from the chord, asks AngleOnCircle for the positions
 * of the ends, and then walks round from the start in whole degrees. No state is kept between
 * calls. Positions grow clockwise, so a counter-clockwise arc counts down.
 */
#include "kalvix/prediction/board/outline_polygon.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kDegreesPerRadian = 57.29577951308232;
}  // namespace

double AngleOnCircle(double px, double py, double cx, double cy, double radius)
{
    double q = std::fabs(cy - py) / radius;
    // Negated so that 0/0 also becomes 0; the upper clamp keeps a point slightly off the circle
    // within the range of asin.
    if (!(q > 0.0))
        q = 0.0;
    else if (q >= 1.0)
        q = 1.0;
    const double r = std::asin(q) * kDegreesPerRadian;
    if (py < cy)
        return px >= cx ? r : 180.0 - r;
    if (px < cx)
        return 180.0 + r;
    return r > 0.0 ? 360.0 - r : 0.0;
}

int GenerateArcPoints(int x1, int y1, int x2, int y2, double angle, std::vector<CMillimetersSize>& out)
{
    if (angle == 0.0 || !(std::fabs(angle) <= 360.0))
        return 0;
    const double a = std::fabs(angle);
    const bool ccw = angle > 0.0;
    const double fx1 = x1;
    const double fy1 = y1;
    const double fx2 = x2;
    const double fy2 = y2;
    double chord = 0.0;
    if (x1 == x2)
        chord = std::fabs(fy1 - fy2);
    else if (y1 == y2)
        chord = std::fabs(fx1 - fx2);
    else
        chord = std::sqrt((fx2 - fx1) * (fx2 - fx1) + (fy2 - fy1) * (fy2 - fy1));
    const bool circle = a == 360.0;
    // Start and end in one place: no centre, no arc (a circle needs a radius).
    if (chord == 0.0)
        return 0;

    double radius = 0.0;
    if (a == 180.0)
        radius = chord / 2.0;
    else if (circle)
        radius = chord;
    else
        radius = (chord / 2.0) / std::sin(a / 2.0 / kDegreesPerRadian);

    double cx = fx1;
    double cy = fy1;
    if (!circle)
    {
        const double mx = std::min(fx1, fx2) + std::fabs(fx1 - fx2) / 2.0;
        const double my = std::min(fy1, fy2) + std::fabs(fy1 - fy2) / 2.0;
        // The distance from the chord's middle to the centre, at right angles to the chord; max
        // keeps rounding from handing sqrt a negative number. From (100, 0) to (0, 100) with angle
        // 90, radius is 100, h about 70.7 and the centre comes out at (0, 0).
        const double h = std::sqrt(std::max(0.0, radius * radius - (chord / 2.0) * (chord / 2.0)));
        const double t = std::asin(std::min(1.0, std::fabs(fy2 - fy1) / chord));
        const bool large = a >= 180.0;
        const bool below = (x1 < x2 && ((ccw && large) || (!ccw && !large))) ||
                           (x1 >= x2 && ((ccw && !large) || (!ccw && large)));
        cy = below ? my - std::cos(t) * h : my + std::cos(t) * h;
        const bool left = (y1 < y2 && ((ccw && !large) || (!ccw && large))) ||
                          (y1 >= y2 && ((ccw && large) || (!ccw && !large)));
        cx = left ? mx - std::sin(t) * h : mx + std::sin(t) * h;
    }

    const int s = static_cast<int>(AngleOnCircle(fx1, fy1, cx, cy, radius));
    const int e = circle ? s : static_cast<int>(AngleOnCircle(fx2, fy2, cx, cy, radius));
    int sweep = 0;
    if (ccw)
        sweep = s >= e ? s - e : s - e + 360;
    else
        sweep = e >= s ? e - s : e - s + 360;
    // A full circle has s = e = 0 and lands here, which gives 73 points with the last on top of
    // the first.
    if (sweep == 0)
        sweep = 360;
    // For s = 0 and e = 270 counter-clockwise, sweep is 90 and 19 points run from 0 through 355
    // down to 270.
    const int n = sweep / 5 + 1;
    out.resize(static_cast<std::size_t>(n));
    int p = s;
    for (int k = 0; k < n; ++k)
    {
        if (k > 0)
        {
            p += ccw ? -5 : 5;
            if (p > 360)
                p -= 360;
            else if (p < 0)
                p += 360;
        }
        const double radians = p / kDegreesPerRadian;
        out[static_cast<std::size_t>(k)].Set(cx + radius * std::cos(radians), cy - radius * std::sin(radians));
    }
    return n;
}
