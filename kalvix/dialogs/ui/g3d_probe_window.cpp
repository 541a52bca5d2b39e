/*
 * Draws a product with its numbered probe markers in 3-D and lets the user turn the view or move
 * the markers. SetModel or SetRun picks the product, and BuildScene makes the node tree: a shelf
 * scene through m_shelves, or a plain box when that is null. m_scene and m_markers run parallel,
 * indexed by probe. Draw, picking and dragging each place the camera from the two view angles
 * before they use it. Mouse and key moves pass through the m_probeMoved callback, which may refuse
 * them, and then through MoveMarker, which shifts one node without a rebuild.
 */
#include "kalvix/dialogs/ui/g3d_probe_window.h"

#include "kalvix/dialogs/probe_scene_geometry.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/scene3d/scene3d.h"
#include "platform/ui/message_box.h"
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

// Degrees and radians of the view.
constexpr double kProbeViewDegree = std::numbers::pi / 180.0;
// How far GetView's eye stands from the product's centre, in millimetres.
constexpr double kProbeViewEyeDistance = 1000.0;
// The camera's field of view (degrees) and its near and far planes.
constexpr double kProbeWindowFieldOfView = 30.0;
constexpr double kProbeWindowNear = 0.1;
constexpr double kProbeWindowFar = 10000.0;
// The load kinds of a product: 2 a trolley of upright trays, 3 the
// conveyor's flat load, 4 a kiln's shelves.
constexpr int kProbeWindowTrolleyLoad = 2;
constexpr int kProbeWindowFlatLoad = 3;
constexpr int kProbeWindowKilnLoad = 4;

// The message when a window gets no 3-D view, its caption, and the face of
// the probe numbers' font.
constexpr std::uint32_t kProbeWindowNoViewTextId = 34027;
constexpr std::uint32_t kProbeWindowNoViewCaptionId = 34026;
constexpr std::uint32_t kProbeWindowFontFaceId = 34028;

// The surface flags of a view: drawn to the window or to a bitmap.
constexpr int kProbeWindowDrawToWindow = 4;
constexpr int kProbeWindowDrawToBitmap = 8;

// A product with a 3-D load: the racks', the trolley's or the kiln's scene
// layout (0, 1 or 2), -1 for a flat product. A furnace load (mode 2) is
// always seen in its five shelves, shaped as the product's view style.
int ProbeWindowShelfLayout(const CProduct* product, int mode)
{
    // Asked before the product's own kind, so a furnace load gets the shelves even when the
    // product has no 3-D model.
    if (product != nullptr && mode == CG3DProbeWindow::kFurnaceMode)
        return 2;
    if (product == nullptr || !product->Has3DModel() || product->Get3DObjectKind() == kProbeWindowFlatLoad)
        return -1;
    if (product->Get3DObjectKind() == kProbeWindowTrolleyLoad)
        return 1;
    // A kind other than the three named ones falls through to the rack, layout 0.
    return product->Get3DObjectKind() == kProbeWindowKilnLoad ? 2 : 0;
}

// A trolley's columns and rows are the product's row-and-column layout.
SProbeSceneBox ProbeWindowBox(const CProduct& product, int layout, int shelfShape)
{
    return MakeProbeSceneBox(layout, product.GetLength().GetMillimeters(), product.GetLayerCount(),
                             product.GetGridLayerCount(), product.GetGridSize(), shelfShape);
}

// The trolley is laid out with y up; the window's world has z up.
CG3DProbeWindow::Vector3 TrolleyToWorld(double x, double y, double z)
{
    // The same quarter turn about x that BuildScene puts at the head of a trolley's content group:
    // the trolley's up (0, 1, 0) becomes the world's up (0, 0, 1). The two must stay in step, or
    // picking and drawing disagree.
    return {x, -z, y};
}

double VectorLength(const CG3DProbeWindow::Vector3& v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

void SetNodeColour(CScene3D& scene, SScene3DNode* node, COLORREF colour)
{
    scene.SetColour(node, GetRValue(colour) / 255.0f, GetGValue(colour) / 255.0f, GetBValue(colour) / 255.0f);
}

void AddColour(CScene3D& scene, float r, float g, float b)
{
    const float rgba[4] = {r, g, b, 1.0f};
    scene.Material(rgba);
}

// The band of a shelf's outline: a strip between the outline at the level
// height and the same outline one band lower (the first point repeated to
// close it), then the outline itself as a loop.
void AddShelfBand(CScene3D& scene, const std::vector<std::array<double, 2>>& outline, double top, double band)
{
    std::vector<float> strip;
    for (size_t i = 0; i <= outline.size(); ++i) {
        const auto& p = outline[i % outline.size()];
        for (const double z : {top, top - band})
            strip.insert(strip.end(), {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(z)});
    }
    // The strip is open above and below, so its inner side can be seen as well and both faces are
    // drawn. The face mode is left at front when the function ends.
    scene.FaceMode(kScene3DFaceBoth);
    scene.VertexList(kScene3DTriangleStrip, strip.data(), static_cast<int>(strip.size() / 3));
    std::vector<float> loop;
    for (const auto& p : outline)
        loop.insert(loop.end(), {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(top)});
    scene.FaceMode(kScene3DFaceFront);
    scene.VertexList(kScene3DLineLoop, loop.data(), static_cast<int>(outline.size()));
}

// The points start on the +x axis and run counter-clockwise. For 6 segments they lie at 0, 60, 120
// degrees and so on, the angles at which BuildRack sets the hexagon's braces.
std::vector<std::array<double, 2>> RegularOutline(int segments, double radius)
{
    std::vector<std::array<double, 2>> outline;
    for (int i = 0; i < segments; ++i) {
        const double a = 2.0 * std::numbers::pi * i / segments;
        outline.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return outline;
}

void AddShelfColour(CScene3D& scene, size_t level)
{
    if (level == 0)
        AddColour(scene, 0.6f, 1.0f, 0.6f);
    else
        AddColour(scene, 1.0f, 1.0f, 1.0f);
}

// One source for all windows, asked by Create. An empty one means that a window has its view.
CG3DProbeWindow::SceneViewSource& ProbeWindowSceneViewSource()
{
    static CG3DProbeWindow::SceneViewSource source;
    return source;
}

}  // namespace

CG3DProbeWindow::CG3DProbeWindow(BOOL useOpenGLBuffer)
    : m_useOpenGLBuffer(useOpenGLBuffer),
      m_scene3D(std::make_unique<CScene3D>("3DProbe Window",
                                           useOpenGLBuffer ? kProbeWindowDrawToWindow : kProbeWindowDrawToBitmap))
{
    m_font = m_scene3D->CreateFont(LoadStringText(kProbeWindowFontFaceId).c_str(), 400);
}

CG3DProbeWindow::~CG3DProbeWindow() = default;

// Hands back the source it replaces, so that a caller can put it back afterwards.
CG3DProbeWindow::SceneViewSource CG3DProbeWindow::SetSceneViewSource(SceneViewSource source)
{
    SceneViewSource previous = std::move(ProbeWindowSceneViewSource());
    ProbeWindowSceneViewSource() = std::move(source);
    return previous;
}

BOOL CG3DProbeWindow::Create(const QString& name, const CRect& rect, QWidget* parent, int id)
{
    const BOOL created = COffscreenPictureWindow::Create(name, rect, parent, id);
    const SceneViewSource& source = ProbeWindowSceneViewSource();
    // Without a view the window still exists and the result of the base call is returned.
    // m_hasView then keeps Draw from painting, PrintScene from giving a picture and
    // mousePressEvent from picking.
    m_hasView = !source || source(*this) ? TRUE : FALSE;
    if (!m_hasView) {
        const std::string text = LoadStringText(kProbeWindowNoViewTextId);
        const std::string caption = LoadStringText(kProbeWindowNoViewCaptionId);
        kalvix::ui::SMessageBoxRequest request;
        request.parent = parent;
        request.text = text.c_str();
        request.caption = caption.c_str();
        request.type = MB_OK;
        kalvix::ui::ShowMessageBoxRequest(request);
    }
    return created;
}

// A model set with SetModel goes before the product of the run's process file. Null means that
// there is nothing to show.
const CProduct* CG3DProbeWindow::ShownProduct() const
{
    if (m_model != nullptr)
        return m_model;
    const CProcessFile* file = m_run != nullptr ? m_run->GetProcessFile() : nullptr;
    return file != nullptr ? file->GetProduct() : nullptr;
}

void CG3DProbeWindow::SetRun(const CVekfile* run)
{
    m_run = run;
    // Without a model the product comes from the run, so everything is rebuilt. With one, the run
    // affects just the markers, and those are rebuilt only if a scene exists.
    if (m_model == nullptr) {
        BuildScene(0);
    } else if (m_probesGroup != nullptr) {
        // Must come before BuildMarkers: it recolours through m_markers, and that list is about to
        // be emptied.
        Deselect();
        BuildMarkers();
    }
}

void CG3DProbeWindow::SetRunFile(const CVekfile* run, int display)
{
    // Set before SetRun, because BuildMarkers reads it to decide which probes to leave out or
    // grey.
    m_runDisplay = display ? 1 : 0;
    SetRun(run);
}

void CG3DProbeWindow::SetKiln(BOOL kiln)
{
    if (m_kiln == kiln)
        return;
    m_kiln = kiln;
    // The flag changes nothing but the frame colour of the flat box, so a shelf scene needs no
    // rebuild.
    if (m_shelves == nullptr)
        BuildScene(0);
}

void CG3DProbeWindow::SetModel(CProduct* model, int mode, int rebuild)
{
    m_model = model;
    m_mode = mode;
    // The shape is taken over before the layout's box is made below, since the fallback view is
    // computed from that box.
    if (model != nullptr && mode == CG3DProbeWindow::kFurnaceMode)
        m_shelfShape = std::clamp(model->GetShelfShape(), 0, 2);
    const int layout = ProbeWindowShelfLayout(model, mode);
    if (layout >= 0) {
        // The view kept with the product; a rack that keeps none is seen
        // from its layout's start view, looking at its centre.
        CProduct::Vector3 storedEye{}, storedDirection{};
        model->Get3DView(storedEye, storedDirection);
        ProbeSceneVector eye{storedEye[0], storedEye[1], storedEye[2]};
        ProbeSceneVector second{storedDirection[0], storedDirection[1], storedDirection[2]};
        StartProbeSceneView(layout, eye, second);
        Vector3 start{eye[0], eye[1], eye[2]};
        // An eye practically at the centre gives no direction to look in, so it counts as no
        // stored view. The trolley's default is in its own y-up axes and has to be turned into the
        // world's.
        if (VectorLength(start) < 0.01) {
            const ProbeSceneVector fallback = DefaultProbeSceneEye(ProbeWindowBox(*model, layout, m_shelfShape));
            start = layout == 1 ? TrolleyToWorld(fallback[0], fallback[1], fallback[2])
                                : Vector3{fallback[0], fallback[1], fallback[2]};
        }
        // The window always looks at the scene's centre.
        SetView(start, {-start[0], -start[1], -start[2]});
    }
    if (rebuild)
        BuildScene(0);
}

void CG3DProbeWindow::SetFixedView(BOOL fixed)
{
    fixed = fixed ? TRUE : FALSE;
    if (fixed == m_fixedView)
        return;
    m_fixedView = fixed;
    update();
}

void CG3DProbeWindow::SetProbeMoving(int on)
{
    m_probeMoving = on ? 1 : 0;
    // The markers can be picked only while probes may be moved.
    for (const SMarkerNodes& marker : m_markers)
        for (HSCENENODE node = m_scene3D->GroupGetFirstNode(marker.group); node != nullptr;
             node = m_scene3D->GetNextSibling(node))
            if (m_scene3D->GetNodeKind(node) == kScene3DBox || m_scene3D->GetNodeKind(node) == kScene3DText)
                m_scene3D->SetNodeTag(node, m_probeMoving);
    if (!m_probeMoving)
        Deselect();
}

// Clearing the scene ends every node made so far, so the stored handles are emptied with it. The
// selection is reset directly rather than by Deselect, which would recolour a marker that is gone.
void CG3DProbeWindow::BuildScene(int)
{
    m_scene.clear();
    m_shelves.reset();
    m_markers.clear();
    m_selectedProbe = -1;
    m_scene3D->ClearScene();
    m_contentGroup = m_probesGroup = m_outlineGroup = m_solidGroup = m_arrowGroup = nullptr;
    const CProduct* product = ShownProduct();
    if (product == nullptr) {
        update();
        return;
    }
    CScene3D& scene = *m_scene3D;
    // Read again because the product may have changed since SetModel. In furnace mode the
    // product's shape therefore wins over one given to SetShelfShape.
    if (m_model != nullptr && m_mode == CG3DProbeWindow::kFurnaceMode)
        m_shelfShape = std::clamp(m_model->GetShelfShape(), 0, 2);
    // Asked of m_model and not of the shown product: a product that comes from a run alone is
    // drawn as the flat box.
    const int layout = ProbeWindowShelfLayout(m_model, m_mode);
    if (layout >= 0) {
        m_shelves = std::make_unique<CProbeSceneEditor>(ProbeWindowBox(*m_model, layout, m_shelfShape));
        // Drags and level steps in a shelf scene ask the owner through this check. The flat box
        // has no editor, so MoveSelectedProbe and keyPressEvent ask m_probeMoved themselves. With
        // no callback set, a move is accepted.
        m_shelves->SetMoveCheck([this](int index, double& x, double& y, int& level, int) {
            return !m_probeMoved || m_probeMoved(index, x, y, level);
        });
    }

    // Three lights (the trolley's third one nearer and brighter), seen
    // without shading: the scene's faces keep their own colours.
    const float none[4] = {0, 0, 0, 1};
    const float positions[3][4] = {{200, -200, 100, 1}, {200, 200, -150, 1},
                                   {layout == 1 ? -100.0f : -200.0f, layout == 1 ? 100.0f : 200.0f, 100, 1}};
    const float colours[3][4] = {{0.34f, 0.34f, 0.34f, 1}, {0.37f, 0.37f, 0.5f, 1},
                                 {layout == 1 ? 0.95f : 0.7f, layout == 1 ? 0.95f : 0.7f, layout == 1 ? 0.95f : 0.7f, 1}};
    for (int i = 0; i < 3; ++i) {
        scene.SetLightPosition(i, positions[i]);
        scene.SetLightColours(i, colours[i], none, none);
    }
    scene.SetOption(kScene3DOptionDepthTest, 1);
    scene.SetOption(kScene3DOptionLighting, 0);
    scene.SetPerspective(kProbeWindowFieldOfView, kProbeWindowNear, kProbeWindowFar);

    // m_probeCount limits a model's probes only when it is above zero: 8 entries with a count of 6
    // show 6, while a count of 0 shows all 8.
    int count = product->GetProbeMapEntryCount();
    if (m_model != nullptr && m_probeCount > 0)
        count = std::min(count, m_probeCount);
    const COLORREF colour = m_model != nullptr ? kProbeColour : RGB(0xD3, 0x2F, 0x2F);
    for (int i = 0; i < count; ++i) {
        const CProbeMapEntry* entry = product->GetProbeMapEntry(i);
        const double x = entry->GetX().GetMillimeters();
        const double y = entry->GetY().GetMillimeters();
        const double z = entry->GetZ().GetMillimeters();
        if (m_shelves != nullptr)
            // The level is the shelf's number, rounded as it was typed.
            m_shelves->AddMarker(x, y, std::round(z));
        m_scene.push_back({{x, y, z}, colour});
    }
    // From here on the meaning of position depends on the scene. In a shelf scene it is the
    // marker's point in the world; for a flat product it stays in the product's own coordinates,
    // measured from a corner.
    if (m_shelves != nullptr)
        for (int i = 0; i < count; ++i)
            m_scene[static_cast<size_t>(i)].position = MarkerWorldPoint(i);

    // The group is opened and closed at once; the later builders add to it by setting it as their
    // insertion point. The turn for a trolley goes in first, so that it applies to all that
    // follows.
    m_contentGroup = scene.BeginGroup();
    scene.SetNodeName(m_contentGroup, "3DProbeScene");
    scene.FaceMode(kScene3DFaceFront);
    if (layout == 1)
        scene.Rotate(90.0, 1.0, 0.0, 0.0);
    scene.EndGroup();
    if (m_shelves != nullptr) {
        const SProbeSceneBox& box = m_shelves->GetBox();
        m_sceneSize = {box.width, box.depth, box.height};
        BuildRack();
        BuildArrow();
    } else {
        BuildFlatBox(*product);
    }
    // Comes last, since markers need the sizes set above and, for a flat product, the m_flatCentre
    // that BuildFlatBox works out.
    BuildMarkers();
    update();
}

void CG3DProbeWindow::BuildFlatBox(const CProduct& product)
{
    CScene3D& scene = *m_scene3D;
    // A missing dimension becomes a thousandth of a millimetre, so the box never has size zero and
    // PlaceCamera gets a distance above zero.
    const double length = std::max(product.GetLength().GetMillimeters(), 1e-3);
    const double width = std::max(product.GetWidth().GetMillimeters(), 1e-3);
    const double thickness = std::max(product.GetThickness().GetMillimeters(), 1e-3);
    // The box is drawn around the origin, while probes are measured from a corner. For a length of
    // 300 and a width of 200 the centre is (150, 100), so a probe at (0, 0) appears at (-150,
    // -100).
    m_flatCentre = {length / 2.0, width / 2.0, thickness / 2.0};
    m_sceneSize = {length, width, thickness};
    scene.SetInsertionPoint(m_contentGroup);
    HSCENENODE group = scene.BeginGroup();
    scene.SetNodeName(group, "Rack");
    if (m_kiln)
        AddColour(scene, 0x8D / 255.0f, 0x6E / 255.0f, 0x63 / 255.0f);
    else
        AddColour(scene, 0x42 / 255.0f, 0x42 / 255.0f, 0x42 / 255.0f);
    const double x = length / 2.0, y = width / 2.0, z = thickness / 2.0;
    // Four sign pairs with one line along each axis give the twelve edges of the box.
    for (const double a : {-1.0, 1.0})
        for (const double b : {-1.0, 1.0}) {
            scene.Line(-x, a * y, b * z, x, a * y, b * z);
            scene.Line(a * x, -y, b * z, a * x, y, b * z);
            scene.Line(a * x, b * y, -z, a * x, b * y, z);
        }
    scene.EndGroup();
}

// Needs m_shelves and m_contentGroup. Both looks of the shelves, outlined and solid, are built at
// once in two groups, so SetAlternateView can switch between them by visibility alone.
void CG3DProbeWindow::BuildRack()
{
    CScene3D& scene = *m_scene3D;
    const SProbeSceneBox& box = m_shelves->GetBox();
    scene.SetInsertionPoint(m_contentGroup);
    const double w = box.width / 2.0, d = box.depth / 2.0, bottom = -box.height / 2.0;
    const std::vector<double> heights = ProbeSceneLevelHeights(box);
    const double thickness = ProbeSceneShelfThickness(box);

    if (box.layout == 1) {
        // A wheeled trolley of trays in columns and rows.
        HSCENENODE rack = scene.BeginGroup();
        scene.SetNodeName(rack, "Rack");
        AddColour(scene, 0.6f, 0.6f, 0.6f);
        scene.Box(-1.7, -0.5, 1.2, 1.7, -0.7, -1.2);
        AddColour(scene, 0.3f, 0.3f, 0.3f);
        for (const double wx : {-1.3, 1.3})
            for (const double wz : {0.8, -1.0}) {
                scene.Push();
                scene.Translate(wx, -0.8, wz);
                scene.Cylinder(0.2, 0.2, 32);
                scene.Pop();
            }
        AddColour(scene, 0.6f, 0.6f, 0.6f);
        for (const double px : {-1.3, 1.3}) {
            scene.Push();
            scene.Translate(px, -0.8, -0.9);
            scene.Cylinder(1.8, 0.05, 16);
            scene.Pop();
        }
        scene.EndGroup();
        const int columns = box.columns, rows = box.rows;
        const double pitch = ProbeSceneColumnPitch(box);
        // A tray takes 0.6 of its share of the 3-unit length and 0.9 of its share of the 2-unit
        // height range. With 3 columns and 2 rows, a is 0.6 and b is 0.9.
        const double a = 0.6 * 3.0 / columns, b = 0.9 * 2.0 / rows;
        for (const bool outline : {true, false}) {
            HSCENENODE group = scene.BeginGroup();
            scene.SetNodeName(group, outline ? "ShelfOutline" : "ShelfSolid");
            AddColour(scene, 0.95f, 0.87f, 0.64f);
            // Declared inside the loop over the two looks, so each group builds its own first
            // tray. With 4 columns and 3 rows that is one tray built and 11 drawn as instances of
            // it.
            HSCENENODE tray = nullptr;
            for (int i = 1; i <= rows; ++i)
                for (int j = 0; j < columns; ++j) {
                    scene.Push();
                    // The column's start, -1.5 + j * pitch, is also what mousePressEvent uses for
                    // the drag plane; change both together. With 2 rows the trays start at 0.04
                    // and -0.96.
                    scene.Translate(-1.5 + j * pitch, -0.5, 1.04 - i * 2.0 / rows);
                    if (tray != nullptr) {
                        scene.Instance(tray);
                    } else {
                        // The first tray is built; the others draw it again.
                        tray = scene.BeginGroup();
                        if (outline) {
                            const float loop[] = {0, 0.01f, 0, 0, 0.01f, static_cast<float>(b), 0, 1, static_cast<float>(b), 0, 1, 0};
                            scene.FaceMode(kScene3DFaceFront);
                            scene.VertexList(kScene3DLineLoop, loop, 4);
                            std::vector<float> strip;
                            // The four points of the loop are drawn out from x = 0 to x = a. The
                            // fifth round repeats the first pair to close the strip: 5 pairs, 10
                            // vertices.
                            for (int k = 0; k <= 4; ++k)
                                for (const double x : {0.0, a})
                                    strip.insert(strip.end(), {static_cast<float>(x), loop[3 * (k % 4) + 1], loop[3 * (k % 4) + 2]});
                            scene.FaceMode(kScene3DFaceBoth);
                            scene.VertexList(kScene3DTriangleStrip, strip.data(), 10);
                        } else {
                            scene.Box(0, 0, 0, a, 1, b);
                        }
                        scene.EndGroup();
                    }
                    scene.Pop();
                }
            scene.EndGroup();
            (outline ? m_outlineGroup : m_solidGroup) = group;
        }
    } else {
        const bool shaped = box.layout == 2 && (box.shelfShape == 1 || box.shelfShape == 2);
        // For a rack 100 wide and 200 high this is 0.8 * min(5, 10) = 4. Post centres are then set
        // in by half of it, 2, so that the posts end flush with the rack's sides.
        const double postSize = 0.8 * std::min((shaped ? 0.03 : 0.05) * box.width, (shaped ? 0.03 : 0.05) * box.height);
        const double t = postSize / 2.0;
        const double wp = w - t, dp = d - t;
        // A round kiln (shape 1) has its posts where the axes cross the outline. The hexagon
        // (shape 2) leaves the list empty: no posts are drawn, and the braces below carry its
        // shape.
        std::vector<std::array<double, 2>> corners;
        if (box.layout == 0 || box.shelfShape == 0)
            corners = {{wp, dp}, {wp, -dp}, {-wp, -dp}, {-wp, dp}};
        else if (box.shelfShape == 1)
            corners = {{0, dp}, {wp, 0}, {0, -dp}, {-wp, 0}};
        HSCENENODE rack = scene.BeginGroup();
        scene.SetNodeName(rack, "Rack");
        AddColour(scene, 0.6f, 0.6f, 0.6f);
        for (const auto& corner : corners) {
            scene.Push();
            scene.Translate(corner[0], corner[1], bottom);
            scene.Cylinder(box.height, postSize / 2.0, 16);
            scene.Pop();
        }
        scene.EndGroup();

        m_outlineGroup = scene.BeginGroup();
        scene.SetNodeName(m_outlineGroup, "ShelfOutline");
        const std::vector<std::array<double, 2>> rectangle = {{-w, -d}, {w, -d}, {w, d}, {-w, d}};
        const double hexRadius = 1.3 * box.width / 2.0;
        // The level list must not be empty here, as its first and last entries are read.
        const double lowest = heights.front(), highest = heights.back();
        // The hexagon narrows evenly from the full radius at the lowest shelf to 0.7 of it at the
        // highest; halfway up the factor is 0.85. A single level would divide by zero, so it gets
        // the full radius.
        auto hexagonRadius = [&](double height) {
            const double f = highest > lowest ? (height - lowest) / (highest - lowest) : 0.0;
            return hexRadius * (1.0 - 0.3 * f);
        };
        for (size_t level = 0; level < heights.size(); ++level) {
            AddShelfColour(scene, level);
            const bool end = level == 0 || level + 1 == heights.size();
            // In a kiln the shelves between the lowest and the highest get a band a fifth as
            // thick: with a thickness of 5 the end shelves show 5 and the others 1.
            const double band = box.layout == 2 && !end ? 0.2 * thickness : thickness;
            if (box.layout == 2 && box.shelfShape == 1)
                AddShelfBand(scene, RegularOutline(32, w), heights[level], band);
            else if (box.layout == 2 && box.shelfShape == 2)
                AddShelfBand(scene, RegularOutline(6, hexagonRadius(heights[level])), heights[level], band);
            else
                AddShelfBand(scene, rectangle, heights[level], band);
        }
        if (box.layout == 2) {
            // The braces, flat and black.
            AddColour(scene, 0, 0, 0);
            std::vector<float> lines;
            auto add = [&lines](double x, double y, double z) {
                lines.insert(lines.end(), {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
            };
            if (box.shelfShape == 2) {
                // The same 0.7 as in hexagonRadius, so that the braces meet the corners of the
                // highest shelf.
                const double top = 0.7 * hexRadius;
                auto corner = [](double degrees, double radius, int xy) {
                    const double a = degrees * kProbeViewDegree;
                    return xy == 0 ? radius * std::cos(a) : radius * std::sin(a);
                };
                // Each two points make one line: six uprights and the two diagonals below give 16
                // points, 8 lines.
                for (int k = 0; k < 6; ++k) {
                    add(corner(60.0 * k, hexRadius, 0), corner(60.0 * k, hexRadius, 1), lowest);
                    add(corner(60.0 * k, top, 0), corner(60.0 * k, top, 1), highest);
                }
                for (const auto& [from, to] : {std::pair{60.0, 240.0}, std::pair{120.0, 300.0}}) {
                    add(corner(from, top, 0), corner(from, top, 1), highest);
                    add(corner(to, hexRadius, 0), corner(to, hexRadius, 1), lowest);
                }
            } else if (corners.size() == 4) {
                // Two crossing diagonals, each from the foot of one post to the head of the
                // opposite one.
                add(corners[2][0], corners[2][1], bottom);
                add(corners[0][0], corners[0][1], bottom + box.height);
                add(corners[1][0], corners[1][1], bottom);
                add(corners[3][0], corners[3][1], bottom + box.height);
            }
            scene.VertexList(kScene3DLines, lines.data(), static_cast<int>(lines.size() / 3));
        }
        scene.EndGroup();

        m_solidGroup = scene.BeginGroup();
        scene.SetNodeName(m_solidGroup, "ShelfSolid");
        for (size_t level = 0; level < heights.size(); ++level) {
            AddShelfColour(scene, level);
            scene.Box(-w, -d, heights[level], w, d, heights[level] - thickness);
        }
        scene.EndGroup();
    }
    // Applies the kept setting to the new groups, as a rebuild would otherwise lose the view
    // chosen earlier.
    scene.SetGroupVisible(m_outlineGroup, m_alternateView);
    scene.SetGroupVisible(m_solidGroup, !m_alternateView);

    // The axes, kept hidden.
    HSCENENODE axes = scene.BeginGroup();
    scene.SetNodeName(axes, "3DAxes");
    const double length = box.layout == 1 ? 5.0 : 100.0, across = box.layout == 1 ? 4.0 : 100.0;
    scene.Line(0, 0, 0, length, 0, 0);
    scene.Line(0, 0, 0, 0, across, 0);
    scene.Line(0, 0, 0, 0, 0, across);
    scene.EndGroup();
    scene.SetGroupVisible(axes, 0);
}

void CG3DProbeWindow::BuildArrow()
{
    CScene3D& scene = *m_scene3D;
    const SProbeSceneBox& box = m_shelves->GetBox();
    scene.SetInsertionPoint(m_contentGroup);
    m_arrowGroup = scene.BeginGroup();
    scene.SetNodeName(m_arrowGroup, "3DArrow");
    // A unit arrow with its tip at the origin pointing along +x, one deep.
    const double L = (box.layout == 1 ? 0.15 : 0.4) * box.width;
    const double G = (box.layout == 1 ? 0.1 : 0.12) * L;
    const double W = 0.2 * box.depth, T = 0.025 * box.height;
    AddColour(scene, 1.0f, 0.5f, 0.5f);
    // The shift is given before the scale, so it is not scaled itself. For a rack 100 wide, L is
    // 40 and G is 4.8: the tip stands at 94.8 and the tail at 54.8, a gap of 4.8 from the rack's
    // side at 50. Half of T centres the arrow on the middle height.
    scene.Translate(box.width / 2.0 + L + G, 0.0, T / 2.0);
    scene.Scale(L, W, T);
    static constexpr float kOutline[8][2] = {{0, 0},     {-0.5f, 0.5f},   {-0.5f, 0.2f},  {-1, 0.2f},
                                             {-1, -0.2f}, {-0.5f, -0.2f}, {-0.5f, -0.5f}, {0, 0}};
    std::vector<float> front, strip, back;
    for (int i = 0; i < 8; ++i) {
        front.insert(front.end(), {kOutline[i][0], kOutline[i][1], 0.0f});
        strip.insert(strip.end(), {kOutline[i][0], kOutline[i][1], 0.0f, kOutline[i][0], kOutline[i][1], -1.0f});
        // The back takes the points in reverse order, so that it is wound to face away from the
        // front. The strip between them has 8 pairs, 16 vertices.
        back.insert(back.end(), {kOutline[7 - i][0], kOutline[7 - i][1], -1.0f});
    }
    scene.VertexList(kScene3DTriangleFan, front.data(), 8);
    scene.VertexList(kScene3DTriangleStrip, strip.data(), 16);
    scene.VertexList(kScene3DTriangleFan, back.data(), 8);
    scene.EndGroup();
    scene.SetGroupVisible(m_arrowGroup, m_arrowVisible);
}

// Replaces the whole marker group and leaves m_selectedProbe alone, so callers either let go of
// the selection first or show it again afterwards, as RebuildMarkers does.
void CG3DProbeWindow::BuildMarkers()
{
    CScene3D& scene = *m_scene3D;
    if (m_probesGroup != nullptr)
        scene.DeleteNode(m_probesGroup);
    m_markers.clear();
    scene.SetInsertionPoint(m_contentGroup);
    m_probesGroup = scene.BeginGroup();
    scene.SetNodeName(m_probesGroup, "Probes");
    // The markers and their numbers are never lost behind a solid shelf:
    // where one stands in front of them they show through it, faded.
    scene.SetGroupSeenThrough(m_probesGroup, 1);
    const bool trolley = m_shelves != nullptr && m_shelves->GetBox().layout == 1;
    // On a flat product of 300 by 200 a marker is 30 wide, or 37.5 with large markers.
    const double size = m_shelves != nullptr ? m_shelves->GetBox().width / 8.0
                                             : std::max(m_sceneSize[0], m_sceneSize[1]) / 10.0;
    const double s = size * (m_largeMarkers ? 1.25 : 1.0);
    const CProduct* product = ShownProduct();
    for (int i = 0; i < static_cast<int>(m_scene.size()); ++i) {
        const CProbeMapEntry* entry = product != nullptr && i < product->GetProbeMapEntryCount()
                                          ? product->GetProbeMapEntry(i)
                                          : nullptr;
        // A probe without an entry or without a positive number goes by its place: the first one
        // is shown as 1.
        const int number = entry != nullptr && entry->GetProbeNumber() > 0 ? entry->GetProbeNumber() : i + 1;
        // With the run shown, a probe it does not have is left out and a
        // disabled one is drawn grey.
        const CProbeResult* measured = m_run != nullptr && m_runDisplay && m_model != nullptr
                                           ? m_run->FindProbeByNumber(number)
                                           : nullptr;
        const bool disabled = measured != nullptr && !measured->IsEnabled();
        if (m_run != nullptr && m_runDisplay && m_model != nullptr && measured == nullptr) {
            // An empty entry keeps m_markers parallel to m_scene. Its null group tells MoveMarker
            // and GetProbeScreenPoint that the probe is not drawn.
            m_markers.push_back({});
            continue;
        }
        char name[32];
        // FindProbeAt reads the index back out of this name. It is the index from 0, not the
        // number shown on the marker, so the format must be the same in both places.
        std::snprintf(name, sizeof name, "Probe: %d", i);
        SMarkerNodes marker;
        marker.disabled = disabled;
        marker.group = scene.BeginGroup();
        scene.SetNodeName(marker.group, name);
        if (trolley) {
            // MarkerWorldPoint repeats this turn and shift in numbers, and the two have to agree.
            scene.Rotate(-90.0, 0.0, 1.0, 0.0);
            scene.Translate(1.0, 0.5, 1.5);
        }
        // Zero for now; the handle is kept so that MoveMarker can move the marker later by
        // changing this one node.
        marker.move = scene.Translate(0, 0, 0);
        marker.colour = scene.Colour(1, 1, 1);
        SetNodeColour(scene, marker.colour, disabled ? kDisabledProbeColour : m_scene[static_cast<size_t>(i)].colour);
        // A slab with black top edges and the probe's number on it.
        const double half = trolley ? 0.15 : s / 2.0;
        const double top = trolley ? 0.05 : 0.3 * s;
        HSCENENODE slab = trolley ? scene.Box(-0.15, 0.15, 0.05, 0.15, -0.15, 0) : scene.Box(-half, -half, 0, half, half, top);
        scene.SetNodeName(slab, name);
        scene.SetNodeTag(slab, m_probeMoving);
        AddColour(scene, 0, 0, 0);
        // On a rack or a flat product the edges lie slightly above the slab and the number higher
        // still, so neither sinks into its top face. For s = 30 the top is at 9, the edges at 9.45
        // and the number at 10.8.
        const double edge = trolley ? 0.05 : 1.05 * top;
        scene.Line(-half, -half, edge, half, -half, edge);
        scene.Line(half, -half, edge, half, half, edge);
        scene.Line(half, half, edge, -half, half, edge);
        scene.Line(-half, half, edge, -half, -half, edge);
        // This flag hides the numbers alone; the slabs are drawn either way.
        if (m_groupVisible) {
            if (trolley)
                scene.Translate(-0.09, -0.09, 0.06);
            else
                scene.Translate(0.2 * s - 0.5 * s, 0.2 * s - 0.5 * s, 1.2 * top);
            const std::string text = std::to_string(number);
            const double letters = trolley ? 0.18 : 0.6 * s;
            HSCENENODE label = scene.Text(text.c_str(), m_font, letters, 0.01, letters);
            scene.SetNodeName(label, name);
            scene.SetNodeTag(label, m_probeMoving);
        }
        scene.EndGroup();
        // Added before MoveMarker is called, because that looks the marker up in m_markers by its
        // index.
        m_markers.push_back(marker);
        MoveMarker(i);
    }
    scene.EndGroup();
    scene.SetInsertionPoint(scene.GetRoot());
}

CG3DProbeWindow::Vector3 CG3DProbeWindow::MarkerWorldPoint(int probe) const
{
    if (m_shelves == nullptr) {
        // The stored position of a flat product counts from a corner, while the box is drawn about
        // its centre.
        const Vector3& at = m_scene[static_cast<size_t>(probe)].position;
        return {at[0] - m_flatCentre[0], at[1] - m_flatCentre[1], at[2] - m_flatCentre[2]};
    }
    const SProbeSceneBox& box = m_shelves->GetBox();
    const ProbeSceneVector t = ProbeMarkerTranslation(box, m_shelves->GetPlace(probe));
    if (box.layout != 1)
        return {t[0], t[1], t[2]};
    // The trolley's marker groups are turned a quarter about y and moved
    // beside the trolley's first column before their own translation.
    const double vx = 1.0 + t[0], vy = 0.5 + t[1], vz = 1.5 + t[2];
    // A quarter turn of -90 degrees about y takes (vx, vy, vz) to (-vz, vy, vx), and
    // TrolleyToWorld then gives (-vz, -vx, vy). MoveSelectedProbe undoes exactly this.
    return TrolleyToWorld(-vz, vy, vx);
}

void CG3DProbeWindow::MoveMarker(int probe)
{
    if (probe < 0 || probe >= static_cast<int>(m_markers.size()) || m_markers[static_cast<size_t>(probe)].group == nullptr)
        return;
    if (m_shelves != nullptr) {
        const ProbeSceneVector t = ProbeMarkerTranslation(m_shelves->GetBox(), m_shelves->GetPlace(probe));
        // A trolley's node gets the translation inside its turned group, not the world point.
        m_scene3D->SetTranslate(m_markers[static_cast<size_t>(probe)].move, t[0], t[1], t[2]);
    } else {
        const Vector3 at = MarkerWorldPoint(probe);
        m_scene3D->SetTranslate(m_markers[static_cast<size_t>(probe)].move, at[0], at[1], at[2]);
    }
    // In a shelf scene the editor holds the marker's place, and the position here is a copy to be
    // refreshed. For a flat product the position is itself the source, so it stays as it is.
    m_scene[static_cast<size_t>(probe)].position =
        m_shelves != nullptr ? MarkerWorldPoint(probe) : m_scene[static_cast<size_t>(probe)].position;
}

std::vector<double> CG3DProbeWindow::GetShelfHeights() const
{
    return m_shelves != nullptr ? ProbeSceneLevelHeights(m_shelves->GetBox()) : std::vector<double>{};
}

void CG3DProbeWindow::SetProbeColour(int probe, COLORREF colour)
{
    if (probe < 0 || probe >= static_cast<int>(m_scene.size()))
        return;
    m_scene[static_cast<size_t>(probe)].colour = colour;
    // The new colour is stored in any case, but a selected or disabled marker keeps the colour of
    // its state. ShowSelection uses the stored one when the marker is let go.
    if (probe != m_selectedProbe && probe < static_cast<int>(m_markers.size()) &&
        m_markers[static_cast<size_t>(probe)].colour != nullptr && !m_markers[static_cast<size_t>(probe)].disabled)
        SetNodeColour(*m_scene3D, m_markers[static_cast<size_t>(probe)].colour, colour);
    update();
}

void CG3DProbeWindow::SetAlternateView(int on)
{
    m_alternateView = on ? 1 : 0;
    m_scene3D->SetGroupVisible(m_outlineGroup, m_alternateView);
    m_scene3D->SetGroupVisible(m_solidGroup, !m_alternateView);
    update();
}

void CG3DProbeWindow::SetBackgroundColour(COLORREF colour)
{
    m_background = colour;
    update();
}

void CG3DProbeWindow::SetShelfShape(int shape)
{
    const int kept = std::clamp(shape, 0, 2);
    if (kept == m_shelfShape)
        return;
    m_shelfShape = kept;
    // Only a kiln's scene depends on the shape; for the others the value is just kept.
    if (m_shelves != nullptr && m_shelves->GetBox().layout == 2)
        BuildScene(0);
}

void CG3DProbeWindow::SetArrowVisible(int on)
{
    m_arrowVisible = on ? 1 : 0;
    m_scene3D->SetGroupVisible(m_arrowGroup, m_arrowVisible);
    update();
}

void CG3DProbeWindow::SetGroupVisible(int on)
{
    if (m_groupVisible == (on ? 1 : 0))
        return;
    m_groupVisible = on ? 1 : 0;
    // The numbers are nodes made along with the markers, so switching them means building the
    // markers anew.
    RebuildMarkers();
}

void CG3DProbeWindow::RebuildMarkers()
{
    if (m_probesGroup == nullptr)
        return;
    // The selection stays while its marker is still drawn.
    const int selected = m_selectedProbe;
    BuildMarkers();
    const bool drawn = selected >= 0 && selected < static_cast<int>(m_markers.size()) &&
                       m_markers[static_cast<size_t>(selected)].group != nullptr;
    m_selectedProbe = drawn ? selected : -1;
    // New markers come in their plain colour, so the selected one has to be coloured again.
    ShowSelection(true);
    update();
}

void CG3DProbeWindow::GetView(Vector3& eye, Vector3& direction) const
{
    const double yaw = m_viewAngle[0] * kProbeViewDegree;
    const double pitch = m_viewAngle[1] * kProbeViewDegree;
    // Both angles at 0 look along -y. A yaw of 0 and a pitch of 30 give the direction (0, -0.866,
    // -0.5) and so the eye (0, 866, 500).
    direction = {std::sin(yaw) * std::cos(pitch), -std::cos(yaw) * std::cos(pitch), -std::sin(pitch)};
    eye = {-direction[0] * kProbeViewEyeDistance, -direction[1] * kProbeViewEyeDistance, -direction[2] * kProbeViewEyeDistance};
}

// Keeps the direction as two angles and drops the distance, which PlaceCamera works out from the
// scene. The direction (0, 5, 0) gives a yaw of 180 and a pitch of 0. An eye at the origin or a
// direction without length leaves the view unchanged.
void CG3DProbeWindow::SetView(const Vector3& eye, const Vector3& direction)
{
    const double length = std::hypot(direction[0], direction[1], direction[2]);
    if ((eye[0] == 0.0 && eye[1] == 0.0 && eye[2] == 0.0) || !(length > 0.0))
        return;
    m_viewAngle[0] = std::atan2(direction[0], -direction[1]) / kProbeViewDegree;
    // Rounding can push the quotient just past 1, where asin has no value, hence the clamp.
    m_viewAngle[1] = std::asin(std::clamp(-direction[2] / length, -1.0, 1.0)) / kProbeViewDegree;
    update();
}


// Has to run before each projection, pick, ray or drawing, with the size in question: a drawing of
// another size leaves its own distance in the shared scene.
void CG3DProbeWindow::PlaceCamera(int width, int height) const
{
    const double aspect = height > 0 ? static_cast<double>(width) / height : 1.0;
    double distance;
    if (m_shelves != nullptr) {
        distance = ProbeSceneFramingDistance(m_shelves->GetBox(), kProbeWindowFieldOfView);
    } else {
        // The whole box in view from any side.
        const double radius = VectorLength(m_sceneSize) / 2.0;
        // Half the diagonal is the radius of a ball around the box, and dividing by the sine of
        // half the field of view makes the ball touch the view's edge. A flat product of 300 by
        // 200 has a radius of about 180, so the distance is about 731, with 5 percent to spare.
        distance = 1.05 * radius / std::sin(kProbeWindowFieldOfView * kProbeViewDegree / 2.0);
    }
    // A view narrower than high would cut off the sides, so the camera steps back: at a ratio of
    // 0.5 it stands twice as far away.
    if (aspect > 0.0 && aspect < 1.0)
        distance /= aspect;
    Vector3 eye{}, direction{};
    GetView(eye, direction);
    const double pos[3] = {-direction[0] * distance, -direction[1] * distance, -direction[2] * distance};
    const double dir[3] = {direction[0], direction[1], direction[2]};
    // Looking along z, the usual up vector would be parallel to the view and define no upright, so
    // y takes its place. The limit is reached at a pitch of about 87.4 degrees, which dragging
    // allows.
    const bool straightDown = std::fabs(direction[2]) > 0.999;
    const double up[3] = {0.0, straightDown ? 1.0 : 0.0, straightDown ? 0.0 : 1.0};
    m_scene3D->SetPerspective(kProbeWindowFieldOfView, kProbeWindowNear, kProbeWindowFar);
    m_scene3D->SetCamera(pos, dir, up);
}

bool CG3DProbeWindow::GetProbeScreenPoint(int probe, QPointF& point) const
{
    if (probe < 0 || probe >= static_cast<int>(m_scene.size()) || width() <= 0 || height() <= 0 ||
        (probe < static_cast<int>(m_markers.size()) && m_markers[static_cast<size_t>(probe)].group == nullptr))
        return false;
    PlaceCamera(width(), height());
    const Vector3 at = MarkerWorldPoint(probe);
    const double xyz[3] = {at[0], at[1], at[2]};
    double x = 0.0, y = 0.0;
    if (!m_scene3D->ProjectPoint(xyz, width(), height(), x, y))
        return false;
    point = QPointF(x, y);
    return true;
}

int CG3DProbeWindow::FindProbeAt(const QPointF& point) const
{
    if (m_probesGroup == nullptr || width() <= 0 || height() <= 0)
        return -1;
    PlaceCamera(width(), height());
    const SScene3DPick pick = m_scene3D->Pick(static_cast<int>(std::floor(point.x())),
                                              static_cast<int>(std::floor(point.y())), width(), height(), 1);
    if (!pick.hit || m_scene3D->GetNodeTag(pick.node) == 0)
        return -1;
    // The marker's group is named after the probe's index.
    const HSCENENODE group = m_scene3D->GetParent(pick.node);
    if (m_scene3D->GetParent(group) != m_probesGroup)
        return -1;
    int index = -1;
    if (std::sscanf(m_scene3D->GetNodeName(group), "Probe: %d", &index) != 1 || index < 0 ||
        index >= static_cast<int>(m_scene.size()))
        return -1;
    return index;
}

void CG3DProbeWindow::ShowSelection(bool selected)
{
    if (m_selectedProbe < 0 || m_selectedProbe >= static_cast<int>(m_markers.size()))
        return;
    const SMarkerNodes& marker = m_markers[static_cast<size_t>(m_selectedProbe)];
    // The selection colour goes before the grey of a disabled probe, and that before the probe's
    // own colour.
    SetNodeColour(*m_scene3D, marker.colour,
                  selected        ? kSelectionColour
                  : marker.disabled ? kDisabledProbeColour
                                    : m_scene[static_cast<size_t>(m_selectedProbe)].colour);
}

void CG3DProbeWindow::Deselect()
{
    // The marker is recoloured while the index still points to it. The owner is not called here;
    // mousePressEvent does that itself.
    ShowSelection(false);
    m_selectedProbe = -1;
    update();
}

bool CG3DProbeWindow::DragPlaneHit(const QPointF& at, Vector3& hit) const
{
    PlaceCamera(width(), height());
    double origin[3], direction[3];
    m_scene3D->GetRay(at.x(), at.y(), width(), height(), origin, direction);
    // A trolley's probes move in the upright plane of their column, the
    // others on the horizontal plane of their level.
    const int axis = m_shelves != nullptr && m_shelves->GetBox().layout == 1 ? 0 : 2;
    // A ray along the plane never meets it, and a t of zero or less would be a point at or behind
    // the eye. With the eye at a height of 500, a direction of -0.5 and the plane at 0, t is 1000.
    if (std::fabs(direction[axis]) < 1e-12)
        return false;
    const double t = (m_dragPlane - origin[axis]) / direction[axis];
    if (t <= 0.0)
        return false;
    hit = {origin[0] + t * direction[0], origin[1] + t * direction[1], origin[2] + t * direction[2]};
    return true;
}

void CG3DProbeWindow::MoveSelectedProbe(const QPointF& to)
{
    const int probe = m_selectedProbe;
    Vector3 hit{};
    if (m_model == nullptr || probe < 0 || probe >= static_cast<int>(m_scene.size()) || !DragPlaneHit(to, hit))
        return;
    if (m_shelves != nullptr) {
        m_shelves->Select(probe);
        bool moved;
        if (m_shelves->GetBox().layout == 1)
            // Back from the window's world to the tray's place.
            moved = m_shelves->DragTo(1.0 + hit[1], 0.5 - hit[2]);
        else
            moved = m_shelves->DragTo(hit[0], hit[1]);
        // The editor did not take the move, so the marker stays where it was.
        if (!moved)
            return;
    } else {
        Vector3& at = m_scene[static_cast<size_t>(probe)].position;
        // The hit counts from the centre, the position from a corner. On a length of 300, a hit at
        // -170 becomes -20 and is held at 0, so a probe cannot leave the product.
        const double x = std::clamp(hit[0] + m_flatCentre[0], 0.0, m_sceneSize[0]);
        const double y = std::clamp(hit[1] + m_flatCentre[1], 0.0, m_sceneSize[1]);
        if (m_probeMoved && !m_probeMoved(probe, x, y, at[2]))
            return;
        at[0] = x;
        at[1] = y;
    }
    MoveMarker(probe);
    update();
}

void CG3DProbeWindow::keyPressEvent(QKeyEvent* event)
{
    if (!m_probeMoving || m_model == nullptr || m_selectedProbe < 0 ||
        m_selectedProbe >= static_cast<int>(m_scene.size()) ||
        (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down)) {
        COffscreenPictureWindow::keyPressEvent(event);
        return;
    }
    const int step = event->key() == Qt::Key_Up ? 1 : -1;
    if (m_shelves != nullptr) {
        // At the top or bottom shelf (a trolley's last column or beside
        // it) the marker stays where it is and nobody is asked.
        const SProbeSceneBox& box = m_shelves->GetBox();
        const int level = m_shelves->GetPlace(m_selectedProbe).level;
        const int lowest = box.layout == 1 ? -1 : 0;
        const int highest = box.layout == 1 ? box.columns - 1 : box.levels - 1;
        m_shelves->Select(m_selectedProbe);
        // The clamp is tested before StepLevel, because that call may ask the owner. With 4
        // levels, Up on level 3 clamps 4 back to 3 and ends here.
        if (std::clamp(level + step, lowest, highest) == level || !m_shelves->StepLevel(step))
            return;
    } else {
        // A shelf (a kiln's level) up or down, within the load's shelves.
        const int shelves = std::max(1, m_mode == 1 ? m_model->GetGridLayerCount() : m_model->GetLayerCount());
        Vector3& at = m_scene[static_cast<size_t>(m_selectedProbe)].position;
        const double shelf = std::clamp(std::round(at[2]) + step, 0.0, static_cast<double>(shelves - 1));
        // With 4 shelves, Up on shelf 3 gives 3 again and returns without asking the owner.
        if (shelf == at[2] || (m_probeMoved && !m_probeMoved(m_selectedProbe, at[0], at[1], shelf)))
            return;
        at[2] = shelf;
    }
    MoveMarker(m_selectedProbe);
    update();
}

void CG3DProbeWindow::mousePressEvent(QMouseEvent* event)
{
    m_dragFrom = event->pos();
    // A window with m_lButtonUp set leaves clicks to that callback, and no probe is picked in it.
    if (m_probeMoving && !m_lButtonUp && m_hasView && event->button() == Qt::LeftButton) {
        // The marker selected so far is let go, and its owner told.
        if (m_selectedProbe >= 0) {
            // Kept because Deselect sets the index to -1 before the owner is told.
            const int released = m_selectedProbe;
            Deselect();
            if (m_probeClicked)
                m_probeClicked(released, false);
        }
        const int probe = FindProbeAt(event->localPos());
        // The owner may refuse the pick by returning false. A click on the marker already selected
        // reports it first as released and then as picked again.
        if (probe >= 0 && (!m_probeClicked || m_probeClicked(probe, true))) {
            m_selectedProbe = probe;
            ShowSelection(true);
            // Dragged on the plane of its level (a trolley's: its column).
            if (m_shelves != nullptr && m_shelves->GetBox().layout == 1)
                m_dragPlane = m_shelves->GetPlace(probe).level * ProbeSceneColumnPitch(m_shelves->GetBox()) - 1.5;
            else
                m_dragPlane = MarkerWorldPoint(probe)[2];
            // Takes the keyboard as well, so that the Up and Down keys reach keyPressEvent.
            setFocus(Qt::MouseFocusReason);
        }
        update();
    }
    COffscreenPictureWindow::mousePressEvent(event);
}

void CG3DProbeWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint delta = event->pos() - m_dragFrom;
    // A picked probe follows the mouse.
    if (m_probeMoving && m_selectedProbe >= 0) {
        // Moved along during a probe drag too, so the view does not jump if a later move turns it
        // instead.
        m_dragFrom = event->pos();
        MoveSelectedProbe(event->localPos());
        return;
    }
    // Dragging turns a view that is not fixed: across about the vertical,
    // up and down about the cross axis.
    if (m_fixedView)
        return;
    m_dragFrom = event->pos();
    // Half a degree for each pixel: 20 pixels across turn the view by 10 degrees. The pitch stops
    // short of 90 degrees, so dragging never brings the view quite upright, while the yaw may run
    // on without a limit.
    m_viewAngle[0] += delta.x() * 0.5;
    m_viewAngle[1] = std::clamp(m_viewAngle[1] + delta.y() * 0.5, -89.0, 89.0);
    update();
}

void CG3DProbeWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_lButtonUp)
        m_lButtonUp(*this);
    COffscreenPictureWindow::mouseReleaseEvent(event);
}

void CG3DProbeWindow::resizeEvent(QResizeEvent* event)
{
    // A new size frames the scene again; the selection is let go.
    if (m_selectedProbe >= 0)
        Deselect();
    COffscreenPictureWindow::resizeEvent(event);
}

QColor CG3DProbeWindow::BackgroundColour() const
{
    if (m_printMode)
        return QColor(Qt::white);
    return QColor(GetRValue(m_background), GetGValue(m_background), GetBValue(m_background));
}

QImage CG3DProbeWindow::PrintScene(int width, int height) const
{
    // A null image tells the caller that there is no product or no view to print.
    if (ShownProduct() == nullptr || !m_hasView)
        return QImage();
    return RenderToImage(width, height);
}

void CG3DProbeWindow::Draw(QPainter& painter, const QRect& area) const
{
    if (!m_hasView || ShownProduct() == nullptr || area.width() <= 0 || area.height() <= 0)
        return;
    // The camera is placed for the area being drawn, not for the window, so a picture of another
    // shape is framed for its own size.
    PlaceCamera(area.width(), area.height());
    const QColor background = BackgroundColour();
    m_scene3D->SetBackground(background.redF(), background.greenF(), background.blueF());
    QImage picture(area.size(), QImage::Format_RGB32);
    m_scene3D->Render(picture);
    painter.drawImage(area.topLeft(), picture);
    // The view of this frame: the eye and the point one unit above it.
    double eye[3], direction[3], up[3];
    m_scene3D->GetCamera(eye, direction, up);
    m_lastEye = {eye[0], eye[1], eye[2]};
    m_lastAbove = {eye[0] + up[0], eye[1] + up[1], eye[2] + up[2]};
}
