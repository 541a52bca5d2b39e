/*
 * Converts probe positions between millimetres on the probe map and a scene box centred on the
 * origin, and derives shelf heights, marker translations and viewing distances from that box.
 * MakeProbeSceneBox comes first, since its layout decides between shelf geometry (0 and 2) and the
 * trolley (1), whose positions pass through unscaled. The editor keeps one place per marker:
 * DragTo and StepLevel alter a copy of the selected one, and Propose converts it, asks the owner
 * and stores the answer. Without a selection nothing moves.
 */
#include "kalvix/dialogs/probe_scene_geometry.h"

#include <algorithm>
#include <cmath>

namespace probe_scene_geometry {
constexpr double kPi = 3.14159265358979323846;

bool IsShelfLayout(const SProbeSceneBox& box)
{
    return box.layout == 0 || box.layout == 2;
}

double Length(const ProbeSceneVector& v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// Kiln shelves between the bottom, the middle and the top hold their
// probes at the centre.
bool IsCentredKilnLevel(const SProbeSceneBox& box, int level)
{
    // Of five levels, 0, 2 and 4 are bottom, middle and top, so this holds for 1 and 3.
    return box.layout == 2 && level > 0 && level < box.levels - 1 && level != (box.levels - 1) / 2;
}
} // namespace probe_scene_geometry

SProbeSceneBox MakeProbeSceneBox(int layout, double productLength, int productLevels, int columns, int rows,
                                 int shelfShape)
{
    SProbeSceneBox box;
    box.layout = layout;
    box.shelfShape = shelfShape;
    // The trolley has a fixed size; the product length is ignored and scale stays 1.
    if (layout == 1) {
        box.width = 4.0;
        box.depth = 2.0;
        box.height = 3.0;
        box.columns = std::max(1, columns);
        box.rows = std::max(1, rows);
        return box;
    }
    box.width = box.depth = productLength;
    box.height = 1.5 * productLength;
    // Scales any product to 100 x 100 x 150: a length of 400 gives scale 0.25, and its height of
    // 600 becomes 150. A length of 0 skips the division and leaves a box without size.
    if (productLength != 0.0) {
        box.scale = 100.0 / productLength;
        box.width *= box.scale;
        box.depth *= box.scale;
        box.height *= box.scale;
    }
    box.levels = layout == 2 ? 5 : std::max(1, productLevels);
    return box;
}

double ProbeSceneShelfThickness(const SProbeSceneBox& box)
{
    // The max avoids dividing by zero for a single level. Five levels in a height of 150 are 37.5
    // apart, so a kiln shelf is 4.5 thick and a rack shelf 1.875.
    const double spacing = box.height / std::max(1, box.levels - 1);
    return (box.layout == 2 ? 0.12 : 0.05) * spacing;
}

std::vector<double> ProbeSceneLevelHeights(const SProbeSceneBox& box)
{
    const int levels = std::max(1, box.levels);
    const double thickness = ProbeSceneShelfThickness(box);
    std::vector<double> heights(static_cast<size_t>(levels), -box.height / 2.0);
    if (levels == 1) {
        heights[0] += thickness;
        return heights;
    }
    const double even = box.height / (levels - 1);
    const int middle = (levels - 1) / 2;
    const double b = box.height / 2.0;
    const double d = 0.2 * b;
    // Number of steps in each half, 2 for five levels. At height 150, b is 75 and d is 15, so the
    // lower steps are 90 / 2 = 45 and the upper ones 60 / 2 = 30: levels -75, -30, 15, 45, 75. The
    // middle shelf moves up by d while the top stays at b.
    const double e = (levels - 3) / 2.0 + 1.0;
    double level = -box.height / 2.0;
    for (int i = 0; i < levels; ++i) {
        // Only the stored bottom height is raised by the thickness; the running level is not, so
        // the shelves above keep their spacing.
        heights[static_cast<size_t>(i)] = i == 0 ? level + thickness : level;
        if (box.layout == 2 && box.shelfShape == 2)
            level += i < middle ? (d + b) / e : (b - d) / e;
        else
            level += even;
    }
    return heights;
}

double ProbeSceneColumnPitch(const SProbeSceneBox& box)
{
    const double c = std::max(1, box.columns);
    // Returns early because the formula divides by c - 1. Three columns give 0.2 + 1 = 1.2.
    if (c < 2)
        return 3.0;
    return 3.0 / c * 0.4 / (c - 1) + 3.0 / c;
}

SProbeScenePlace ProbeToScene(const SProbeSceneBox& box, double probeX, double probeY, int level)
{
    if (!probe_scene_geometry::IsShelfLayout(box))
        return {probeX, probeY, level};
    // Both axes run against the probe map: 0 lands on the positive edge. With width 100 and scale
    // 0.25, a probeX of 100 lands at 50 - 25 = 25.
    return {box.width / 2.0 - box.scale * probeX, box.depth / 2.0 - box.scale * probeY, level};
}

void SceneToProbe(const SProbeSceneBox& box, const SProbeScenePlace& place, double& probeX, double& probeY)
{
    if (!probe_scene_geometry::IsShelfLayout(box)) {
        probeX = place.x;
        probeY = place.y;
        return;
    }
    // Exact reverse of ProbeToScene, (50 - 25) / 0.25 = 100; it needs a scale other than 0.
    probeX = (box.width / 2.0 - place.x) / box.scale;
    probeY = (box.depth / 2.0 - place.y) / box.scale;
}

SProbeScenePlace PlaceProbeMarker(const SProbeSceneBox& box, double probeX, double probeY, double level)
{
    if (!probe_scene_geometry::IsShelfLayout(box)) {
        const int column = std::clamp(static_cast<int>(level), -1, box.columns - 1);
        return {std::clamp(probeX, 0.0, 2.0), std::clamp(probeY, 0.0, 1.0), column};
    }
    // The cast drops the fraction, so 2.9 is shelf 2. The clamp needs at least one level, which
    // MakeProbeSceneBox ensures.
    const int shelf = std::clamp(static_cast<int>(level), 0, box.levels - 1);
    if (probe_scene_geometry::IsCentredKilnLevel(box, shelf))
        return {0.0, 0.0, shelf};
    return ProbeToScene(box, probeX, probeY, shelf);
}

ProbeSceneVector ProbeMarkerTranslation(const SProbeSceneBox& box, const SProbeScenePlace& place)
{
    if (!probe_scene_geometry::IsShelfLayout(box)) {
        if (place.level < 0)
            return {-1.0, -1.35, 0.0};
        // Trolley columns run along negative z: column 2 of three stands at -2.4.
        return {-place.x, -place.y, -place.level * ProbeSceneColumnPitch(box)};
    }
    const std::vector<double> heights = ProbeSceneLevelHeights(box);
    const int shelf = std::clamp(place.level, 0, static_cast<int>(heights.size()) - 1);
    return {place.x, place.y, heights[static_cast<size_t>(shelf)]};
}

void StartProbeSceneView(int layout, ProbeSceneVector& eye, ProbeSceneVector& second)
{
    // A stored eye of length 0.01 or more is kept, and the second vector with it.
    if (layout != 2 || probe_scene_geometry::Length(eye) >= 0.01)
        return;
    eye = {-112.0, -311.0, 150.0};
    second = {0.17, 0.37, 0.9};
}

ProbeSceneVector DefaultProbeSceneEye(const SProbeSceneBox& box)
{
    if (box.layout == 1)
        return {-2.0, 2.0, 6.0};
    return {-1.6 * box.width, -box.height, 0.7 * box.depth};
}

double ProbeSceneFramingDistance(const SProbeSceneBox& box, double fieldOfViewDegrees)
{
    const double q = box.layout == 0 ? 1.1 : 1.0;
    const double r = box.layout == 0 ? 1.5 : box.layout == 2 ? 1.4 : 1.0;
    const double vertical = box.layout == 1 ? box.depth : box.height;
    // Dividing by 360 rather than 180 gives half the angle in radians. At 90 degrees the tangent
    // is 1, so a 100 x 150 rack box needs max(110, 225) * 0.5 = 112.5.
    const double half = std::tan(fieldOfViewDegrees * probe_scene_geometry::kPi / 360.0);
    return std::max(box.width * q, vertical * r) * 0.5 / half;
}

void CProbeSceneEditor::AddMarker(double probeX, double probeY, double level)
{
    m_places.push_back(PlaceProbeMarker(m_box, probeX, probeY, level));
}

bool CProbeSceneEditor::Select(int index)
{
    // A refused index leaves the earlier selection in force.
    if (index < 0 || index >= GetMarkerCount())
        return false;
    m_selected = index;
    return true;
}

bool CProbeSceneEditor::DragTo(double hitX, double hitY)
{
    if (m_selected < 0)
        return false;
    // Works on a copy, so a refusal leaves the stored place untouched.
    SProbeScenePlace place = GetPlace(m_selected);
    if (probe_scene_geometry::IsShelfLayout(m_box)) {
        place.x = std::clamp(hitX, -m_box.width / 2.0, m_box.width / 2.0);
        place.y = std::clamp(hitY, -m_box.depth / 2.0, m_box.depth / 2.0);
        if (probe_scene_geometry::IsCentredKilnLevel(m_box, place.level))
            place.x = place.y = 0.0;
    } else {
        // A probe beside the trolley only steps onto a column.
        if (place.level < 0)
            return false;
        place.x = std::clamp(hitX, 0.0, 2.0);
        place.y = std::clamp(hitY, 0.0, 1.0);
    }
    return Propose(place, kDrag);
}

bool CProbeSceneEditor::StepLevel(int step)
{
    if (m_selected < 0)
        return false;
    SProbeScenePlace place = GetPlace(m_selected);
    if (probe_scene_geometry::IsShelfLayout(m_box)) {
        // A step past either end is held at the end shelf and still put to the owner as a move.
        place.level = std::clamp(place.level + step, 0, m_box.levels - 1);
        // The former position is not remembered, so stepping on from a centred shelf starts at the
        // centre.
        if (probe_scene_geometry::IsCentredKilnLevel(m_box, place.level))
            place.x = place.y = 0.0;
    } else {
        place.level = std::clamp(place.level + step, -1, m_box.columns - 1);
    }
    return Propose(place, kLevelStep);
}

bool CProbeSceneEditor::Propose(SProbeScenePlace place, int kind)
{
    double x = 0.0;
    double y = 0.0;
    SceneToProbe(m_box, place, x, y);
    int level = place.level;
    // Without a check every move is accepted. The owner may rewrite x, y and level, and these are
    // stored as returned, with no further clamping.
    if (m_check && !m_check(m_selected, x, y, level, kind))
        return false;
    // The owner's answer is in probe-map coordinates; the kept place is in
    // scene coordinates like every other marker's.
    m_places[static_cast<size_t>(m_selected)] = ProbeToScene(m_box, x, y, level);
    return true;
}
