/*
 * Turns board outlines into plain x, y lists for drawing and takes component node names apart.
 * BuildOutline reads an entity's points, hands its arcs to AppendArcPoints, and may pass the
 * result through TraceBoundary before IsConvex helps decide whether the shape needs tessellating.
 * The only state is the tessellator made in the constructor; the static helpers work on their
 * arguments alone.
 */
#include "kalvix/prediction/ui/g_pcb_utils.h"

#include "kalvix/prediction/board/entity.h"
#include "platform/scene3d/scene3d.h"
#include "platform/scene3d/tessellator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kArcAngle = 10.0;   // angle values from this magnitude end an arc
constexpr int kArcStep = 20;         // degrees between arc points

// Positive for a left turn at b with y pointing up: (0,0), (1,0), (1,1) gives 1. A repeated point
// gives 0.
double Cross(const std::vector<double>& xy, size_t a, size_t b, size_t c)
{
    return (xy[2 * b] - xy[2 * a]) * (xy[2 * c + 1] - xy[2 * b + 1]) -
           (xy[2 * b + 1] - xy[2 * a + 1]) * (xy[2 * c] - xy[2 * b]);
}

} // namespace

CGPCBUtils::CGPCBUtils() : m_tessellator(std::make_unique<CScene3DTessellator>())
{
    // A tessellator that did not set up is dropped, so TraceBoundary and callers of GetTessellator
    // only have a null pointer to test.
    if (!m_tessellator->IsValid())
        m_tessellator.reset();
}

CGPCBUtils::~CGPCBUtils() = default;

std::vector<double> CGPCBUtils::TraceBoundary(const std::vector<double>& xy) const
{
    std::vector<double> result;
    // Fewer than three points enclose nothing; BuildOutline takes the empty result as a sign to
    // keep the points it has.
    if (m_tessellator == nullptr || xy.size() < 6)
        return result;
    CScene3DTessellator::Contour contour;
    contour.reserve(xy.size() / 2 * 3);
    for (size_t i = 0; i + 1 < xy.size(); i += 2)
        contour.insert(contour.end(), {xy[i], xy[i + 1], 0.0});
    const double up[3] = {0, 0, 1};
    const std::vector<CScene3DTessellator::Contour> contours = m_tessellator->Boundary({contour}, kTessWindingOdd, up);
    if (contours.empty())
        return result;
    const CScene3DTessellator::Contour& last = contours.back();
    for (size_t i = 0; i + 2 < last.size(); i += 3) {
        result.push_back(last[i]);
        result.push_back(last[i + 1]);
    }
    return result;
}

std::vector<SScene3DNode*> CGPCBUtils::FindGroupsByPartNumber(const CScene3D& scene, const CString& text,
                                                             SScene3DNode* group)
{
    std::vector<SScene3DNode*> found;
    // Both sides are cut down to the part number, so "R10$U3" finds "Comp R10$U3" and "Comp
    // R10$U7" alike.
    const CString wanted = PartNumberOf(text);
    for (SScene3DNode* child = scene.GroupGetFirstNode(group); child != nullptr; child = scene.GetNextSibling(child))
        if (PartNumberOf(scene.GetNodeName(child)) == wanted)
            found.push_back(child);
    return found;
}

int CGPCBUtils::BuildOutline(const CEntity& entity, std::vector<double>& xy, BOOL traceBoundary,
                             int* needsTessellation) const
{
    xy.clear();
    const int count = entity.GetPointCount();
    bool arcs = false;
    double px = 0.0, py = 0.0;
    for (int i = 0; i < count; ++i) {
        double x = 0.0, y = 0.0, angle = 0.0;
        // A point that cannot be read is skipped but still counts in the return value, and px, py
        // stay at the last point read.
        if (!entity.GetPoint(i, x, y, angle))
            continue;
        // The angle belongs to the segment that ends at this point, so the arc runs from px, py to
        // x, y.
        if (std::fabs(angle) >= kArcAngle) {
            AppendArcPoints(px, py, x, y, angle, xy);
            arcs = true;
        } else {
            xy.push_back(x);
            xy.push_back(y);
        }
        px = x;
        py = y;
    }
    // An entity without points leaves needsTessellation untouched, so the caller must give it a
    // value first.
    if (count == 0)
        return 0;
    if (traceBoundary) {
        std::vector<double> contour = TraceBoundary(xy);
        if (!contour.empty()) {
            // The first point is repeated at the end unless the boundary already ends on it.
            if (contour[0] != contour[contour.size() - 2] || contour[1] != contour.back()) {
                contour.push_back(contour[0]);
                contour.push_back(contour[1]);
            }
            xy = std::move(contour);
        }
    }
    if (needsTessellation != nullptr)
        *needsTessellation = arcs || IsConvex(xy) != 1 ? 1 : 0;
    return count;
}

int CGPCBUtils::AppendArcPoints(double x1, double y1, double x2, double y2, double angle, std::vector<double>& xy)
{
    const double magnitude = std::fabs(angle);
    if (angle == 0.0 || magnitude > 360.0)
        return 0;
    const double chord = x1 == x2 ? std::fabs(y2 - y1) : y1 == y2 ? std::fabs(x2 - x1) : std::hypot(x2 - x1, y2 - y1);
    const double rad = std::numbers::pi / 180.0;
    // Half the chord is radius times the sine of half the angle: 90 degrees from (10,0) to (0,10)
    // has a chord of 14.14 and a radius of 10. At 360 degrees that sine is about 0, and the chord
    // itself is the radius, because the first point is the centre.
    double radius = magnitude == 180.0 ? chord / 2 : magnitude == 360.0 ? chord : (chord / 2) / std::sin(magnitude / 2 * rad);
    double cx = x1, cy = y1;
    if (magnitude != 360.0) {
        // The centre lies off the chord's middle, on the side about which
        // the arc turns the given way.
        const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
        const double off = std::sqrt(std::max(0.0, radius * radius - chord * chord / 4));
        const double ux = chord > 0 ? (x2 - x1) / chord : 0.0, uy = chord > 0 ? (y2 - y1) / chord : 0.0;
        // Left of the chord for a counter-clockwise arc under 180 degrees.
        const double side = ((angle > 0) == (magnitude < 180.0)) ? 1.0 : -1.0;
        cx = mx - uy * off * side;
        cy = my + ux * off * side;
    }
    const int start = static_cast<int>(AngleOfPoint(x1, y1, cx, cy, radius));
    const int end = magnitude == 360.0 ? start : static_cast<int>(AngleOfPoint(x2, y2, cx, cy, radius));
    // Angles grow clockwise, so a counter-clockwise arc runs downwards from start: from 0 to 270
    // gives -270, and adding 360 makes it 90.
    int sweep = angle < 0 ? end - start : start - end;
    if (sweep < 0)
        sweep += 360;
    if (sweep == 0)
        sweep = 360;
    // A sweep of 90 gives 5 steps. Step 0 is the start point, which the caller already has, so 4
    // points are added, 20 to 80 degrees on. A full circle adds all 19, the last on top of the
    // first.
    const int steps = sweep / kArcStep + 1;
    int a = start;
    for (int step = 0; step < steps; ++step) {
        if (step > 0 || magnitude == 360.0) {
            xy.push_back(cx + radius * std::cos(a * rad));
            xy.push_back(cy - radius * std::sin(a * rad));
        }
        a += angle > 0 ? -kArcStep : kArcStep;
        if (a < 0)
            a += 360;
    }
    return steps;
}

double CGPCBUtils::AngleOfPoint(double x, double y, double cx, double cy, double radius)
{
    // Rounding can push the ratio just above 1, where asin would return NaN.
    const double s = radius > 0 ? std::clamp(std::fabs(cy - y) / radius, 0.0, 1.0) : 0.0;
    const double a = std::asin(s) * 180.0 / std::numbers::pi;
    // The lower side is the one with the smaller y; a point straight below the centre gives 90.
    const bool below = y < cy;
    const bool left = x < cx;
    if (below && !left)
        return a;
    if (below)
        return 180.0 - a;
    if (left)
        return 180.0 + a;
    return a == 0.0 ? 0.0 : 360.0 - a;
}

int CGPCBUtils::IsConvex(const std::vector<double>& xy)
{
    const size_t n = xy.size() / 2;
    if (n < 3)
        return 0;
    bool positive = false, negative = false;
    for (size_t i = 0; i < n; ++i) {
        const double c = Cross(xy, i, (i + 1) % n, (i + 2) % n);
        // Zero turns set neither flag, so extra points along a straight edge do not make an
        // outline concave.
        positive = positive || c > 0;
        negative = negative || c < 0;
    }
    if (positive && negative)
        return -1;
    return positive || negative ? 1 : 0;
}

int CGPCBUtils::Orientation(const std::vector<double>& xy)
{
    const size_t n = xy.size() / 2;
    if (n < 3)
        return 0;
    int total = 0;
    for (size_t i = 0; i < n; ++i) {
        const double c = Cross(xy, i, (i + 1) % n, (i + 2) % n);
        // Turns are counted, not weighed by size: a square run counter-clockwise totals 4 and
        // returns -1.
        total += c > 0 ? 1 : c < 0 ? -1 : 0;
    }
    return total > 0 ? -1 : total < 0 ? 1 : 0;
}

void CGPCBUtils::ColourToRGBA(COLORREF colour, float rgba[4])
{
    // COLORREF keeps red in the lowest byte, so 0x00FF8000 becomes red 0, green about 0.5 and blue
    // 1.
    rgba[0] = static_cast<float>(colour & 0xFF) / 255.0f;
    rgba[1] = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
    rgba[2] = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
    rgba[3] = 1.0f;
}

CString CGPCBUtils::LabelTextOf(const CString& name)
{
    const int dollar = name.Find('$');
    // "R10$U3" gives "U3".
    return dollar < 0 ? name : name.Mid(dollar + 1);
}

CString CGPCBUtils::PartNumberOf(const CString& name)
{
    // "Comp R10$U3" gives "R10"; the prefix must match in case and include the space.
    CString text = name.Left(5) == "Comp " ? name.Mid(5) : name;
    const int dollar = text.Find('$');
    return dollar < 0 ? text : text.Left(dollar);
}
