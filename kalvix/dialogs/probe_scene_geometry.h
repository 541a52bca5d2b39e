// The geometry of the 3-D probe-position scene, without the window: the
// scene's box for a product and a layout (0 racks of shelves, 1 a wheeled
// trolley of trays, 2 a kiln's five shelves of a shape), the heights of its
// levels, where each probe's marker stands, and how a selected marker is
// dragged or stepped between levels with the owner's consent.
#pragma once

#include <array>
#include <functional>
#include <vector>

using ProbeSceneVector = std::array<double, 3>;

struct SProbeSceneBox
{
    int layout = 0;
    double width = 100.0;
    double depth = 100.0;
    double height = 150.0;
    double scale = 1.0;       // scene units per millimetre (layouts 0 and 2)
    int levels = 1;           // shelves (layouts 0 and 2)
    int columns = 1;          // trolley columns (layout 1)
    int rows = 1;             // trolley rows (layout 1)
    int shelfShape = 0;       // layout 2: 0 rectangular, 1 round, 2 hexagonal
};
// The box of a product of the length (millimetres) in the layout; a length
// of 0 keeps scale 1. Levels and columns below 1 count as 1.
SProbeSceneBox MakeProbeSceneBox(int layout, double productLength, int productLevels, int columns, int rows,
                                 int shelfShape);

// Shelf thickness and level heights (layouts 0 and 2); a single level lies
// at the bottom.
double ProbeSceneShelfThickness(const SProbeSceneBox& box);
std::vector<double> ProbeSceneLevelHeights(const SProbeSceneBox& box);
// The distance between trolley columns (layout 1); one column has none.
double ProbeSceneColumnPitch(const SProbeSceneBox& box);

// A marker's place: scene x and y (layouts 0 and 2) or the tray position
// (layout 1), and its level (layout 1: the column, -1 beside the trolley).
struct SProbeScenePlace
{
    double x = 0.0;
    double y = 0.0;
    int level = 0;
    bool operator==(const SProbeScenePlace& other) const
    {
        return x == other.x && y == other.y && level == other.level;
    }
};
// Probe-map coordinates (millimetres) and scene coordinates.
SProbeScenePlace ProbeToScene(const SProbeSceneBox& box, double probeX, double probeY, int level);
void SceneToProbe(const SProbeSceneBox& box, const SProbeScenePlace& place, double& probeX, double& probeY);
// Where a probe-map entry's marker stands: its level clamped, a kiln
// probe between the bottom, middle and top shelves at the shelf's centre.
SProbeScenePlace PlaceProbeMarker(const SProbeSceneBox& box, double probeX, double probeY, double level);
// The translation of a marker standing at the place.
ProbeSceneVector ProbeMarkerTranslation(const SProbeSceneBox& box, const SProbeScenePlace& place);

// The view a kiln window (layout 2) starts from when the product stores
// none: eye (-112, -311, 150), second vector (0.17, 0.37, 0.9); other
// layouts keep what is stored.
void StartProbeSceneView(int layout, ProbeSceneVector& eye, ProbeSceneVector& second);
// The eye a window starts from when the product stores none (length below
// 0.01), and the distance from the scene's centre that frames the box.
ProbeSceneVector DefaultProbeSceneEye(const SProbeSceneBox& box);
double ProbeSceneFramingDistance(const SProbeSceneBox& box, double fieldOfViewDegrees);

// The markers of a built scene and the moving of the selected one. The
// owner is asked before every move with the probe's new place in probe-map
// coordinates (kind 0 a drag, 1 a level step) and may change it; a refusal
// leaves the marker. Places are kept in scene coordinates, so a rebuild
// from them draws a moved probe where it was dropped.
class CProbeSceneEditor
{
public:
    enum EMoveKind { kDrag = 0, kLevelStep = 1 };
    // index, probe x and y, level (in and out), kind: true accepts.
    using MoveCheck = std::function<bool(int index, double& x, double& y, int& level, int kind)>;

    explicit CProbeSceneEditor(const SProbeSceneBox& box) : m_box(box) {}

    void AddMarker(double probeX, double probeY, double level);
    int GetMarkerCount() const { return static_cast<int>(m_places.size()); }
    const SProbeScenePlace& GetPlace(int index) const { return m_places[static_cast<size_t>(index)]; }
    const SProbeSceneBox& GetBox() const { return m_box; }
    void SetMoveCheck(MoveCheck check) { m_check = std::move(check); }

    bool Select(int index);
    int GetSelected() const { return m_selected; }
    void Deselect() { m_selected = -1; }
    // A drag to the point where the mouse ray meets the drag plane (scene
    // coordinates; layout 1: the tray position). False when nothing moved.
    bool DragTo(double hitX, double hitY);
    // One level up (+1) or down (-1).
    bool StepLevel(int step);

private:
    bool Propose(SProbeScenePlace place, int kind);

    SProbeSceneBox m_box;
    std::vector<SProbeScenePlace> m_places;
    int m_selected = -1;
    MoveCheck m_check;
};
