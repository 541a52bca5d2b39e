/*
 * Shows a circuit board as a 3D scene in a Qt widget and turns mouse and keyboard input into
 * navigation, selection, probe dragging and cell clicks. Many setters store a flag and end in
 * UpdateScene, which builds everything through RebuildScene the first time and later refreshes
 * what is marked as changed. RebuildScene frames the board with ComputeCamera and adds one node
 * group per kind of content; hidden groups stay empty until SetSetting first shows them.
 * ComputeCamera sets the sizes that mouse handling and drawing rely on, and ApplyCamera passes the
 * framing to the scene. Callbacks can refuse a selection or a probe move.
 */
#include "kalvix/prediction/ui/g_pcb_window.h"

#include "kalvix/foundation/member_ptr.h"
#include "kalvix/graph/calculated_palette.h"
#include "kalvix/prediction/ui/g_pcb_board.h"
#include "kalvix/prediction/ui/g_pcb_utils.h"
#include "platform/scene3d/scene3d.h"
#include "platform/ui/wait_cursor.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kPcbNameLength = 99;
constexpr const char* kPcbComponentPrefix = "Comp ";
constexpr const char* kPcbProbePrefix = "Probe: ";
constexpr double kPcbPi = 3.14159265358979323846;

// A node name without its prefix, compared with an object's name.
bool PcbNameMatches(const char* nodeName, const char* prefix, const CString& objectName)
{
    // The prefix must match in case but the rest need not: "Comp R10$U3" matches the object name
    // "r10$u3". A node name without the prefix is compared whole.
    const size_t n = std::strlen(prefix);
    const char* bare = std::strncmp(nodeName, prefix, n) == 0 ? nodeName + n : nodeName;
    return objectName.CompareNoCase(bare) == 0;
}

} // namespace

const char* CGPcbWindow::GroupName(int group)
{
    // The order must follow the kGroup constants, as must the kFillers table in SetSetting.
    static const char* const kNames[kGroupCount] = {"PCBoard", "PCBoardOutline", "Components",
                                                    "ComponentOutlines", "ComponentLabels", "Grid",
                                                    "Holes", "Probes", "3DArrow"};
    return group >= 0 && group < kGroupCount ? kNames[group] : "";
}

CGPcbWindow::CGPcbWindow()
    : m_utils(std::make_unique<CGPCBUtils>()), m_palette(std::make_unique<CCalculatedPalette>())
{
    ResetSettings();
    // Strong focus lets the window receive keys after a click or a Tab. With mouse tracking off,
    // Qt sends moves only while a button is held.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    m_scene = std::make_unique<CScene3D>("PCB Window", m_sceneStyle);
    // A redraw request from the scene becomes update(), so the painting happens in a later paint
    // event and not inside the call.
    m_scene->SetRedrawHandler([this] { update(); });
    m_labelFont = m_scene->CreateFont("Arial", 400);
    m_dpiX = logicalDpiX() > 0 ? logicalDpiX() : 96;
    m_dpiY = logicalDpiY() > 0 ? logicalDpiY() : 96;
}

CGPcbWindow::~CGPcbWindow()
{
    // A new callback slot has to be added to this list as well as getting its setter.
    for (CMemberPtrBase** slot : {&m_cellValue, &m_componentSelect, &m_probeSelect, &m_probeMove, &m_cellClick,
                                  &m_lButtonUp})
        ReplaceMemberPtr(*slot, nullptr);
}

void CGPcbWindow::ResetSettings()
{
    m_showComponents = 1, m_componentOutlinesOnly = 0, m_showComponentLabels = 0, m_showProbes = 0;
    m_showHoles = 0, m_showBoard = 1, m_boardOutlineOnly = 0, m_showGrid = 0, m_viewFromAbove = 1;
    m_colourByValue = 0, m_showArrow = 1, m_navigationLocked = 0, m_pickMode = 0, m_contextMenu = 0;
    m_viewOption = 0, m_displayOption = 0;
    // All three marks start set, so that the first pass treats arrow, colours and camera as out of
    // date.
    m_arrowChanged = m_coloursChanged = m_cameraChanged = 1;
    m_fieldOfView = 20, m_nearPlane = 1, m_farPlane = 10000;
    m_zoomOffset = 0;
}

bool CGPcbWindow::IsReady() const
{
    return m_board != nullptr && m_scene != nullptr;
}

SScene3DNode* CGPcbWindow::GetGroup(int group) const
{
    return group >= 0 && group < kGroupCount ? m_groups[group] : nullptr;
}

int CGPcbWindow::IsGroupBuilt(int group) const
{
    return group >= 0 && group < kGroupCount ? m_built[group] : 0;
}

void CGPcbWindow::SetBoard(CGPCBoard* board, int rebuild)
{
    // The scene is cleared while m_board is still the old board, since its nodes and cells were
    // built from that one. The old board is not deleted here. With rebuild 0 on an initialised
    // scene the groups stay missing until RebuildScene runs, because neither UpdateScene nor
    // SetSetting creates them.
    if (m_board != nullptr)
        ClearScene();
    m_board = board;
    if (m_board != nullptr && rebuild)
        RebuildScene();
    update();
}

// Callbacks.

void CGPcbWindow::SetCellValueCallback(CMemberPtrBase* callback)
{
    ReplaceMemberPtr(m_cellValue, callback);
    // The cell colours may depend on the callback, so they are marked before the update.
    m_coloursChanged = 1;
    UpdateScene(0);
}

void CGPcbWindow::SetComponentSelectCallback(CMemberPtrBase* callback)
{
    ReplaceMemberPtr(m_componentSelect, callback);
}

void CGPcbWindow::SetProbeSelectCallback(CMemberPtrBase* callback)
{
    ReplaceMemberPtr(m_probeSelect, callback);
}

void CGPcbWindow::SetProbeMoveCallback(CMemberPtrBase* callback)
{
    ReplaceMemberPtr(m_probeMove, callback);
}

void CGPcbWindow::SetCellClickCallback(CMemberPtrBase* callback)
{
    ReplaceMemberPtr(m_cellClick, callback);
}

void CGPcbWindow::SetLButtonUpCallback(CMemberPtrBase* callback)
{
    ReplaceMemberPtr(m_lButtonUp, callback);
}

// Settings.

int CGPcbWindow::GroupVisible(int group) const
{
    switch (group) {
    // The filled and the outline form of the board exclude each other, and so do those of the
    // components. Labels go with either form of the components but vanish when components are off.
    case kGroupBoard: return m_showBoard && !m_boardOutlineOnly;
    case kGroupBoardOutline: return m_showBoard && m_boardOutlineOnly;
    case kGroupComponents: return m_showComponents && !m_componentOutlinesOnly;
    case kGroupComponentOutlines: return m_showComponents && m_componentOutlinesOnly;
    case kGroupComponentLabels: return m_showComponents && m_showComponentLabels;
    case kGroupGrid: return m_showGrid;
    case kGroupHoles: return m_showHoles;
    case kGroupProbes: return m_showProbes;
    case kGroupArrow: return m_showArrow;
    default: return 0;
    }
}

void CGPcbWindow::ApplyGroupVisibility()
{
    for (int g = 0; g < kGroupCount; ++g)
        if (m_groups[g] != nullptr)
            m_scene->SetGroupVisible(m_groups[g], GroupVisible(g));
}

void CGPcbWindow::SetSetting(int& member, int on)
{
    // Any non-zero value becomes 1, so the comparison with the stored flag is reliable.
    on = on ? 1 : 0;
    if (member == on)
        return;
    member = on;
    // Without a board UpdateScene returns at once and the flag waits for the first build. With a
    // board but no scene yet, it builds the whole scene with the new setting already in force.
    if (!IsReady() || !m_sceneInitialised) {
        UpdateScene(0);
        return;
    }
    // A group shown for the first time is built now; the others are only
    // shown or hidden.
    static const Filler kFillers[kGroupCount] = {
        &CGPcbWindow::FillBoardCells,       &CGPcbWindow::FillBoardOutline, &CGPcbWindow::FillComponents,
        &CGPcbWindow::FillComponentOutlines, &CGPcbWindow::FillComponentLabels, &CGPcbWindow::FillGrid,
        &CGPcbWindow::FillHoles,            &CGPcbWindow::FillProbes,       &CGPcbWindow::FillArrow};
    // Hiding a group keeps its content, so a group is filled only when it is first shown after a
    // rebuild.
    for (int g = 0; g < kGroupCount; ++g)
        if (GroupVisible(g) && !m_built[g])
            BuildIfNeeded(g, kFillers[g]);
    ApplyGroupVisibility();
    UpdateScene(0);
}

void CGPcbWindow::BuildIfNeeded(int group, Filler filler)
{
    // Without a node RebuildGroup would make one at the current insertion point, which need not be
    // in the right frame. Whether the group is already built is for the caller to test.
    if (m_groups[group] == nullptr)
        return;
    // Components and holes lie in the board's frame, behind the rotate
    // and translate nodes; rebuilding in place keeps them there.
    RebuildGroup(group, true, filler);
}

void CGPcbWindow::SetShowBoard(int on) { SetSetting(m_showBoard, on); }
void CGPcbWindow::SetBoardOutlineOnly(int on) { SetSetting(m_boardOutlineOnly, on); }
void CGPcbWindow::SetShowComponents(int on) { SetSetting(m_showComponents, on); }
void CGPcbWindow::SetComponentOutlinesOnly(int on) { SetSetting(m_componentOutlinesOnly, on); }
void CGPcbWindow::SetShowComponentLabels(int on) { SetSetting(m_showComponentLabels, on); }
void CGPcbWindow::SetShowGrid(int on) { SetSetting(m_showGrid, on); }
void CGPcbWindow::SetShowHoles(int on) { SetSetting(m_showHoles, on); }
void CGPcbWindow::SetShowProbes(int on) { SetSetting(m_showProbes, on); }
void CGPcbWindow::SetShowArrow(int on) { SetSetting(m_showArrow, on); }

void CGPcbWindow::SetColourCellsByValue(int on)
{
    on = on ? 1 : 0;
    if (m_colourByValue == on)
        return;
    m_colourByValue = on;
    m_coloursChanged = 1;
    UpdateScene(0);
}

void CGPcbWindow::SetViewFromAbove(int on)
{
    on = on ? 1 : 0;
    if (m_viewFromAbove == on)
        return;
    m_viewFromAbove = on;
    m_cameraChanged = 1;
    UpdateScene(0);
}

void CGPcbWindow::SetViewSetting(int setting)
{
    m_navigationLocked = setting ? 1 : 0;
    ResetView();
}

void CGPcbWindow::SetViewSettingAndRebuild(int setting)
{
    // The scene learns the pick mode in ClearScene, which is why a rebuild follows. The selection
    // is dropped without a call to the select callback.
    m_pickMode = m_navigationLocked = setting ? 1 : 0;
    m_zoomOffset = 0;
    m_selected = nullptr;
    if (IsReady())
        RebuildScene();
}

void CGPcbWindow::SetBackgroundColour(COLORREF colour)
{
    if (m_backgroundColour == colour)
        return;
    // The scene takes the background when it is first set up.
    m_backgroundColour = colour;
    if (IsReady())
        RebuildScene();
}

void CGPcbWindow::SetComponentColour(COLORREF colour)
{
    if (m_componentColour == colour)
        return;
    m_componentColour = colour;
    if (IsReady())
        RebuildScene();
}

void CGPcbWindow::SetPalette(CCalculatedPalette* palette)
{
    // The window takes ownership, so the palette must come from new and the caller must not delete
    // it. Null brings back a default palette.
    m_palette.reset(palette != nullptr ? palette : new CCalculatedPalette);
    m_coloursChanged = 1;
    UpdateScene(0);
}

void CGPcbWindow::SetContextMenu(int on)
{
    m_contextMenu = on ? 1 : 0;
    // ClearScene sets the same option by the same rule; keep the two in step.
    m_scene->SetOption(kScene3DOptionNavigation, m_contextMenu ? 0 : 1);
}

void CGPcbWindow::SetViewOption(int option)
{
    m_viewOption = option;
    m_cameraChanged = 1;
    UpdateScene(0);
}

void CGPcbWindow::SetDisplayOption(int option)
{
    m_displayOption = option;
    UpdateScene(0);
}

void CGPcbWindow::SetCellGrid(int pitch, int columns, int rows)
{
    // A pitch of 0 or less becomes 1 and negative counts become 0. The values are only stored; the
    // scene is not updated here.
    m_cellPitch = std::max(1, pitch);
    m_cellColumns = std::max(0, columns);
    m_cellRows = std::max(0, rows);
}

// Scene.

void CGPcbWindow::ApplyStateToScene()
{
    float rgba[4];
    CGPCBUtils::ColourToRGBA(m_backgroundColour, rgba);
    m_scene->SetBackground(rgba[0], rgba[1], rgba[2]);
    static const float kLightPositions[3][4] = {{200, -200, 100, 1}, {200, 200, -150, 1}, {-200, 200, 100, 1}};
    static const float kLightDiffuse[3][4] = {{0.4f, 0.4f, 0.4f, 1}, {0.27f, 0.27f, 0.2f, 1}, {0.76f, 0.76f, 0.76f, 1}};
    const float none[4] = {0, 0, 0, 1};
    for (int i = 0; i < 3; ++i) {
        m_scene->SetLightPosition(i, kLightPositions[i]);
        m_scene->SetLightColours(i, none, kLightDiffuse[i], none);
    }
    m_scene->SetOption(kScene3DOptionDepthTest, 0);
    m_scene->FaceMode(kScene3DFaceFront);
    m_scene->SetPerspective(m_fieldOfView, m_nearPlane, m_farPlane);
    m_scene->SetOption(kScene3DOptionLighting, 1);
}

void CGPcbWindow::ClearScene()
{
    if (m_scene == nullptr)
        return;
    // Background, lights and perspective are set before the first clear only. The flag then tells
    // UpdateScene, SetSetting and resizeEvent that they can work on an existing scene.
    if (!m_sceneInitialised) {
        ApplyStateToScene();
        m_sceneInitialised = 1;
    }
    m_scene->ClearScene();
    // The stored node pointers refer to nodes of the scene just cleared, so they must all be
    // forgotten here. A new member that holds a node belongs in this list.
    std::fill(m_groups, m_groups + kGroupCount, nullptr);
    std::fill(m_built, m_built + kGroupCount, 0);
    m_rotateNode = m_translateNode = nullptr;
    m_selected = nullptr;
    m_selectedIsProbe = 0;
    // The saved colours belong to materials that went with the scene, so they are discarded, not
    // put back.
    m_highlightSaved.clear();
    m_highlightText.Empty();
    m_cells.clear();
    m_scene->SetOption(kScene3DOptionPicking, m_pickMode);
    m_scene->SetOption(kScene3DOptionNavigation, m_contextMenu ? 0 : 1);
}

void CGPcbWindow::RebuildGroup(int group, bool build, Filler filler)
{
    SScene3DNode* node = m_groups[group];
    // The filler adds nodes at the insertion point, so the caller's point is kept here and put
    // back at the end.
    SScene3DNode* saved = m_scene->GetInsertionPoint();
    if (node != nullptr) {
        // Emptying the group in place keeps its node, and with it its position and frame in the
        // scene.
        m_scene->ClearGroup(node);
        m_built[group] = 0;
        m_scene->SetInsertionPoint(node);
    } else {
        node = m_scene->BeginGroup();
        m_groups[group] = node;
    }
    m_scene->SetNodeName(node, GroupName(group));
    m_scene->SetGroupVisible(node, GroupVisible(group));
    // A group that is not built still gets its node, name and visibility, which hold its place
    // until SetSetting fills it.
    if (build && m_board != nullptr) {
        const CWaitCursor wait;
        (this->*filler)();
        m_built[group] = 1;
    }
    // If the insertion point was this very group, it moves to the parent; otherwise the next group
    // would end up inside this one.
    m_scene->SetInsertionPoint(saved != node ? saved : m_scene->GetParent(node));
}

void CGPcbWindow::RebuildScene()
{
    if (!IsReady())
        return;
    ++m_sceneBuilds;
    ClearScene();
    // This must come first: it sets m_viewCentre and m_sceneDepth, which the translations below
    // use.
    ComputeCamera(width(), height());
    m_cameraChanged = 1;
    // Moves the middle of the scene to the origin, since ApplyCamera places the eye on the z axis.
    m_scene->Translate(-m_viewCentre[0], -m_viewCentre[1], 0);
    const float ambient[4] = {0.2f, 0.2f, 0.2f, 1}, diffuse[4] = {0.8f, 0.8f, 0.8f, 1}, specular[3] = {0.5f, 0.5f, 0.5f};
    m_scene->SetMaterialProperties(ambient, diffuse, specular, 30);
    // These five groups use the node grid's frame, so they are added before the Rotate node.
    RebuildGroup(kGroupArrow, GroupVisible(kGroupArrow), &CGPcbWindow::FillArrow);
    RebuildGroup(kGroupBoard, GroupVisible(kGroupBoard), &CGPcbWindow::FillBoardCells);
    RebuildGroup(kGroupBoardOutline, GroupVisible(kGroupBoardOutline), &CGPcbWindow::FillBoardOutline);
    RebuildGroup(kGroupGrid, GroupVisible(kGroupGrid), &CGPcbWindow::FillGrid);
    RebuildGroup(kGroupProbes, GroupVisible(kGroupProbes), &CGPcbWindow::FillProbes);
    // The board's own frame: turned, its outline's lower-left corner at
    // the node grid's.
    double minX, maxX, minY, maxY;
    m_board->GetOutlineExtents(minX, maxX, minY, maxY);
    // The offsets depend on the quarter turn. With a depth of 100, an x extent of 60 and a y
    // extent of 80, the shift is (0, 20) at 0 degrees, (40, -80) at 90, (-60, -100) at 180 and
    // (-100, 0) at 270.
    const double xExtent = maxX - minX, yExtent = maxY - minY, r = m_board->GetRotation(), d = m_sceneDepth;
    m_rotateNode = m_scene->Rotate(r, 0, 0, 1);
    if (r < 90)
        m_translateNode = m_scene->Translate(0, d - yExtent, 0);
    else if (r < 180)
        m_translateNode = m_scene->Translate(d - xExtent, -yExtent, 0);
    else if (r < 270)
        m_translateNode = m_scene->Translate(-xExtent, -d, 0);
    else
        m_translateNode = m_scene->Translate(-d, 0, 0);
    // These four groups use the board's own coordinates and must follow the rotate and translate
    // nodes.
    RebuildGroup(kGroupComponents, GroupVisible(kGroupComponents), &CGPcbWindow::FillComponents);
    RebuildGroup(kGroupComponentOutlines, GroupVisible(kGroupComponentOutlines), &CGPcbWindow::FillComponentOutlines);
    RebuildGroup(kGroupComponentLabels, GroupVisible(kGroupComponentLabels), &CGPcbWindow::FillComponentLabels);
    RebuildGroup(kGroupHoles, GroupVisible(kGroupHoles), &CGPcbWindow::FillHoles);
    // The fresh groups already show the current arrow and colours, so the next UpdateScene need
    // not redo them.
    m_arrowChanged = 0;
    m_coloursChanged = 0;
    ApplyCamera();
    update();
}

void CGPcbWindow::UpdateScene(int force)
{
    if (!IsReady())
        return;
    // A full build covers whatever the change marks ask for, so nothing else is left to do.
    if (!m_sceneInitialised) {
        RebuildScene();
        return;
    }
    // This refreshes the stored sizes; the scene's camera moves only if m_cameraChanged is set.
    ComputeCamera(width(), height());
    // With force the cells are recoloured even when no setter has marked them.
    if (m_coloursChanged || force)
        RecolourCells();
    m_coloursChanged = 0;
    if (m_arrowChanged && m_groups[kGroupArrow] != nullptr)
        RebuildGroup(kGroupArrow, GroupVisible(kGroupArrow), &CGPcbWindow::FillArrow);
    m_arrowChanged = 0;
    ApplyCamera();
    update();
}

void CGPcbWindow::RefreshProbes()
{
    // Probes that were never built are skipped; SetSetting fills them when they are first shown.
    if (IsReady() && m_built[kGroupProbes])
        RebuildGroup(kGroupProbes, true, &CGPcbWindow::FillProbes);
}

void CGPcbWindow::Redraw()
{
    m_scene->Redraw();
}

void CGPcbWindow::ComputeCamera(int clientWidth, int clientHeight)
{
    m_clientWidth = clientWidth;
    m_clientHeight = clientHeight;
    // A window without height or width gets an aspect of 1, which keeps the divisions below valid.
    m_aspect = clientHeight > 0 ? static_cast<double>(clientWidth) / clientHeight : 1.0;
    if (m_aspect <= 0)
        m_aspect = 1.0;
    // Dividing by 360 halves the field of view as well as converting it: 20 degrees gives tan(10)
    // = 0.176.
    const double t = std::tan(m_fieldOfView * kPcbPi / 360.0);
    if (m_board == nullptr) {
        m_cameraDistance = 100;
        m_viewHeight = 2 * m_cameraDistance * t;
        m_viewWidth = m_aspect * m_viewHeight;
        return;
    }
    int nx, ny;
    double sx, sy;
    m_board->GetNodeGrid(nx, ny);
    m_board->GetNodeSize(sx, sy);
    // The larger of board and node grid is framed, so that neither is cut off.
    m_sceneWidth = std::max(m_board->GetWidth(), nx * sx);
    m_sceneDepth = std::max(m_board->GetHeight(), ny * sy);
    m_viewCentre[0] = m_sceneWidth / 2;
    m_viewCentre[1] = m_sceneDepth / 2;
    // Chosen so that the visible height is 1.05 times the scene depth.
    m_cameraDistance = m_sceneDepth * 1.05 * 0.5 / t;
    m_viewHeight = 2 * m_cameraDistance * t;
    m_viewWidth = m_aspect * m_viewHeight;
    // The width needs more room. A scene of 100 by 80 in a window of 800 by 600 first gives a view
    // of 112 by 84; as 112 is less than 130, the camera moves back to about 276 and the view
    // becomes 130 by 97.5.
    if (m_viewWidth < 1.3 * m_sceneWidth) {
        m_cameraDistance = (1.3 * m_sceneWidth / m_aspect) * 0.5 / t;
        m_viewHeight = 2 * m_cameraDistance * t;
        m_viewWidth = m_aspect * m_viewHeight;
    }
    // A board of no size would put the camera at distance 0, so the distance used without a board
    // applies.
    if (m_cameraDistance <= 0) {
        m_cameraDistance = 100;
        m_viewHeight = 2 * m_cameraDistance * t;
        m_viewWidth = m_aspect * m_viewHeight;
    }
}

void CGPcbWindow::ApplyCamera()
{
    if (!m_cameraChanged)
        return;
    // From below, the eye sits at negative z and looks up. A positive zoom offset brings it nearer
    // to the board from either side.
    const double z = m_viewFromAbove ? m_cameraDistance - m_zoomOffset : m_zoomOffset - m_cameraDistance;
    const double eye[3] = {0, 0, z}, dir[3] = {0, 0, m_viewFromAbove ? -1.0 : 1.0}, up[3] = {0, 1, 0};
    m_scene->SetCamera(eye, dir, up);
    m_scene->StoreView("Centered");
    m_scene->SelectView("Centered");
    m_scene->SetPerspective(m_fieldOfView, m_nearPlane, m_farPlane);
    m_cameraChanged = 0;
    // Draw sets m_painting. Without this test, a paint event would ask for the next one through
    // the redraw handler.
    if (!m_painting)
        Redraw();
}

void CGPcbWindow::ResetView()
{
    m_zoomOffset = 0;
    m_cameraChanged = 1;
    ApplyCamera();
}

void CGPcbWindow::SetZoomOffset(int offset)
{
    // The offset is stored as well as applied, so a later ApplyCamera, after a resize for
    // instance, keeps the zoom.
    m_zoomOffset = offset;
    const double z = m_viewFromAbove ? m_cameraDistance - m_zoomOffset : m_zoomOffset - m_cameraDistance;
    m_scene->MoveCameraTo(0, 0, z);
    Redraw();
}

void CGPcbWindow::ZoomIn()
{
    // The limits here and in ZoomOut differ by one so that zooming in retraces the steps out: out
    // from -40 goes to -65, and in from -65 returns to -40, then to -35.
    SetZoomOffset(m_zoomOffset + (m_zoomOffset < -40 ? 25 : 5));
}

void CGPcbWindow::ZoomOut()
{
    SetZoomOffset(m_zoomOffset - (m_zoomOffset < -39 ? 25 : 5));
}

double CGPcbWindow::GetProbeMarkerSize() const
{
    double sx = 0, sy = 0;
    if (m_board != nullptr)
        m_board->GetNodeSize(sx, sy);
    // Before the first framing there is no pixel scale, so the node width serves, but at least 1.
    if (m_clientWidth <= 0 || m_viewWidth <= 0)
        return std::max(sx, 1.0);
    // The result is in scene units: the node width, but at least 14 pixels at 96 dpi. With 130
    // units across 650 pixels, 14 pixels are 2.8 units, so a node width of 2 gives 2.8 and one of
    // 4 gives 4.
    return (m_viewWidth / m_clientWidth) * std::max(m_dpiX / 96.0 * 14.0, (m_clientWidth / m_viewWidth) * sx);
}

// Highlight and selection.

SScene3DNode* CGPcbWindow::FirstMaterialOf(SScene3DNode* group) const
{
    for (SScene3DNode* n = m_scene->GroupGetFirstNode(group); n != nullptr; n = m_scene->GetNextSibling(n))
        if (m_scene->GetNodeKind(n) == kScene3DMaterial)
            return n;
    return nullptr;
}

void CGPcbWindow::HighlightComponents(const CString& partNumber)
{
    // Selection and old highlight go first because both recolour materials. Otherwise the colour
    // saved below could be a highlight colour and would be put back as the original.
    Deselect(true);
    ClearHighlight();
    if (m_groups[kGroupComponents] == nullptr)
        return;
    float rgba[4];
    CGPCBUtils::ColourToRGBA(m_selectedComponentColour, rgba);
    for (SScene3DNode* group : CGPCBUtils::FindGroupsByPartNumber(*m_scene, partNumber, m_groups[kGroupComponents])) {
        SScene3DNode* material = FirstMaterialOf(group);
        if (material == nullptr)
            continue;
        std::vector<float> saved(4);
        m_scene->ColourEnquire(material, saved.data());
        m_highlightSaved.emplace_back(material, std::move(saved));
        m_scene->SetColour(material, rgba[0], rgba[1], rgba[2]);
    }
    // The text is kept even when no component matches.
    m_highlightText = partNumber;
    if (!m_highlightSaved.empty())
        Redraw();
}

void CGPcbWindow::ClearHighlight()
{
    for (const auto& [material, colour] : m_highlightSaved)
        m_scene->SetColour(material, colour[0], colour[1], colour[2]);
    // Noted before the list is emptied, so that a call with nothing highlighted causes no redraw.
    const bool any = !m_highlightSaved.empty();
    m_highlightSaved.clear();
    m_highlightText.Empty();
    if (any)
        Redraw();
}

int CGPcbWindow::FindComponentIndex(const char* name) const
{
    // The first match wins, so names that differ only in case lead to the same component. The
    // result is also -1 without a board.
    for (int i = 0; m_board != nullptr && i < m_board->GetComponentCount(); ++i)
        if (PcbNameMatches(name, kPcbComponentPrefix, m_board->GetComponent(i)->GetName()))
            return i;
    return -1;
}

int CGPcbWindow::FindProbeIndex(const char* name) const
{
    for (int i = 0; m_board != nullptr && i < m_board->GetProbeCount(); ++i)
        if (PcbNameMatches(name, kPcbProbePrefix, m_board->GetProbe(i)->GetLabel()))
            return i;
    return -1;
}

void CGPcbWindow::ClearSelection()
{
    // Puts the colour back without telling the callback. A group without a material had no colour
    // saved, and the same test skips it here.
    if (m_selected != nullptr)
        if (SScene3DNode* material = FirstMaterialOf(m_selected))
            m_scene->SetColour(material, m_savedColour[0], m_savedColour[1], m_savedColour[2]);
    m_selected = nullptr;
    m_selectedIsProbe = 0;
}

void CGPcbWindow::Deselect(bool tell)
{
    if (m_selected == nullptr)
        return;
    // Name, kind and index are read first because ClearSelection resets the members they come
    // from.
    const char* name = m_scene->GetNodeName(m_selected);
    const bool probe = m_selectedIsProbe != 0;
    const int index = probe ? FindProbeIndex(name) : FindComponentIndex(name);
    ClearSelection();
    CMemberPtrBase* callback = probe ? m_probeSelect : m_componentSelect;
    // The last two arguments are 0 for deselected (1 means a request to select) and 1 for the left
    // button (2 is the right). The answer is ignored, so a callback cannot prevent a deselection.
    if (tell && callback != nullptr)
        callback->Invoke(kEventSelect, this, m_board, index, 0, 1);
}

void CGPcbWindow::OnLButtonDown(int, int x, int y)
{
    // While a button-up callback is set, a press does none of the work below: no navigation,
    // selection or cell click.
    if (m_lButtonUp == nullptr && m_scene != nullptr) {
        const SScene3DPick pick = m_scene->Pick(x, y, width(), height());
        if (!m_navigationLocked)
            m_scene->OnLeftButtonDown(x, y);
        bool changed = false;
        if (m_pickMode && pick.hit && IsReady()) {
            ClearHighlight();
            // The old selection goes on any hit, even on something that cannot be selected; a
            // click that hits nothing keeps it.
            SScene3DNode* previous = m_selected;
            if (previous != nullptr) {
                Deselect(true);
                changed = true;
            }
            const std::string name = std::string(m_scene->GetNodeName(pick.node)).substr(0, kPcbNameLength);
            if (!name.empty()) {
                // Only items on the side facing the viewer can be selected: 1 for the top when
                // seen from above, 0 for the bottom.
                const int side = m_viewFromAbove ? 1 : 0;
                SScene3DNode* group = m_groups[kGroupComponents] != nullptr
                                          ? m_scene->FindNodeByName(name.c_str(), m_groups[kGroupComponents])
                                          : nullptr;
                // The name may belong to a node deeper in the tree; only a direct child of the
                // group stands for a whole component.
                if (group != nullptr && m_scene->GetParent(group) != m_groups[kGroupComponents])
                    group = nullptr;
                bool probe = false;
                if (group == nullptr && m_groups[kGroupProbes] != nullptr) {
                    group = m_scene->FindNodeByName(name.c_str(), m_groups[kGroupProbes]);
                    if (group != nullptr && m_scene->GetParent(group) != m_groups[kGroupProbes])
                        group = nullptr;
                    probe = group != nullptr;
                }
                int allowed = 0;
                if (probe) {
                    const int index = FindProbeIndex(name.c_str());
                    const CGProbeLocation* location = m_board->GetProbe(index);
                    // The callback runs before any recolouring, and a return value of 0 refuses
                    // the selection.
                    if (location != nullptr && location->IsTop() == side && m_probeSelect != nullptr)
                        allowed = m_probeSelect->Invoke(kEventSelect, this, m_board, index, 1, 1);
                } else if (group != nullptr && group != previous) {
                    // The component selected before the click does not get here, so a second click
                    // just deselects it. A probe has no such test and is selected again, ready for
                    // a drag.
                    const int index = FindComponentIndex(name.c_str());
                    const CGComponent* component = m_board->GetComponent(index);
                    if (component != nullptr && (component->IsTop() ? 1 : 0) == side && m_componentSelect != nullptr)
                        allowed = m_componentSelect->Invoke(kEventSelect, this, m_board, index, 1, 1);
                }
                if (allowed) {
                    if (SScene3DNode* material = FirstMaterialOf(group)) {
                        // The colour is read before it is overwritten; ClearSelection needs it to
                        // undo the change.
                        m_scene->ColourEnquire(material, m_savedColour);
                        float rgba[4];
                        CGPCBUtils::ColourToRGBA(probe ? m_selectedProbeColour : m_selectedComponentColour, rgba);
                        m_scene->SetColour(material, rgba[0], rgba[1], rgba[2]);
                    }
                    m_selected = group;
                    m_selectedIsProbe = probe ? 1 : 0;
                    // A drag is measured from the point of the press.
                    if (probe)
                        m_dragStart[0] = x, m_dragStart[1] = y;
                    changed = true;
                }
            }
        }
        if (m_cellClick != nullptr && IsReady() && m_viewWidth > 0 && m_clientWidth > 0) {
            const double perUnit = m_clientWidth / m_viewWidth;
            // The scene sits in the middle of the view, so half the spare width is the margin.
            // With 650 pixels for 130 units and a scene width of 100, the scale is 5 and the
            // margin 75 pixels.
            const double left = (m_viewWidth - m_sceneWidth) / 2 * perUnit;
            const double top = (m_viewHeight - m_sceneDepth) / 2 * perUnit;
            double sx, sy;
            m_board->GetNodeSize(sx, sy);
            if (x >= left && x < left + m_sceneWidth * perUnit && y >= top && y < top + m_sceneDepth * perUnit &&
                sx > 0 && sy > 0) {
                // Pixels become scene units, then a node index from 0. With that margin and a node
                // width of 2, x = 200 gives 125 pixels, 25 units and node 12. Rows count down from
                // the top of the window.
                const int nodeX = static_cast<int>((x - left) / perUnit / sx);
                const int nodeY = static_cast<int>((y - top) / perUnit / sy);
                m_cellClick->Invoke(kEventCellClick, this, m_board, nodeX, nodeY, nodeX, nodeY);
            }
        }
        if (changed)
            Redraw();
    }
}

void CGPcbWindow::OnLButtonUp(int, int x, int y)
{
    if (!m_navigationLocked)
        m_scene->OnLeftButtonUp(x, y);
    if (m_lButtonUp != nullptr)
        m_lButtonUp->Invoke(kEventLButtonUp, this);
}

void CGPcbWindow::OnRButtonDown(int, int x, int y)
{
    if (m_pickMode && IsReady()) {
        const SScene3DPick pick = m_scene->Pick(x, y, width(), height());
        const char* name = pick.hit ? m_scene->GetNodeName(pick.node) : "";
        if (pick.hit && *name != '\0') {
            // Components are tried before probes, so a name that fits both reports the component.
            // The selection does not change, and the side of the board is not tested.
            const int component = FindComponentIndex(name);
            const int probe = component < 0 ? FindProbeIndex(name) : -1;
            if (component >= 0 && m_componentSelect != nullptr)
                m_componentSelect->Invoke(kEventSelect, this, m_board, component, 0, 2);
            else if (probe >= 0 && m_probeSelect != nullptr)
                m_probeSelect->Invoke(kEventSelect, this, m_board, probe, 0, 2);
        }
    }
}

void CGPcbWindow::OnMouseMove(int, int x, int y)
{
    m_lastPoint[0] = x, m_lastPoint[1] = y;
    // A probe can be dragged only while navigation is locked; otherwise the movement belongs to
    // the scene.
    if (!m_navigationLocked) {
        m_scene->OnMouseMove(x, y, m_leftHeld ? 1 : 0, width(), height());
        return;
    }
    if (m_probeMove == nullptr || !m_pickMode || m_selected == nullptr || !m_selectedIsProbe || !m_leftHeld ||
        m_clientWidth <= 0 || m_clientHeight <= 0)
        return;
    // Pixels become scene units through the view size: 65 of 650 pixels in a view 130 wide are 13
    // units. Seen from below, left and right are swapped.
    double dx = (x - m_dragStart[0]) / m_clientWidth * m_viewWidth;
    if (!m_viewFromAbove)
        dx = -dx;
    // Window y grows downwards and scene y upwards, hence the minus sign.
    const double dy = -(y - m_dragStart[1]) / m_clientHeight * m_viewHeight;
    SScene3DNode* move = nullptr;
    // The probe is moved by its first translate node; without one the drag does nothing.
    for (SScene3DNode* n = m_scene->GroupGetFirstNode(m_selected); n != nullptr && move == nullptr;
         n = m_scene->GetNextSibling(n))
        if (m_scene->GetNodeKind(n) == kScene3DTranslate)
            move = n;
    double xyz[3];
    if (move == nullptr || !m_scene->TranslateEnquire(move, xyz))
        return;
    const int index = FindProbeIndex(m_scene->GetNodeName(m_selected));
    CGProbeLocation* probe = m_board->GetProbe(index);
    // The translate node holds the probe's position with both signs reversed, so they are turned
    // here and turned back in SetTranslate.
    double px = -(xyz[0] + dx), py = -(xyz[1] + dy);
    // The callback gets pointers to the new position and may change it; whatever it leaves there
    // is used. A return value of 0 refuses the move, and as m_dragStart then stays put, the next
    // move is measured from the last accepted point.
    if (probe != nullptr && m_probeMove->Invoke(kEventProbeMove, this, m_board, index, &px, &py, 0)) {
        probe->SetPosition(px, py);
        m_scene->SetTranslate(move, -px, -py, xyz[2]);
        m_dragStart[0] = x, m_dragStart[1] = y;
        Redraw();
    }
}

int CGPcbWindow::OnChar(int character, int, int)
{
    return !m_navigationLocked && m_scene->OnKey(character) != 0 ? 1 : 0;
}

// Qt events.

QColor CGPcbWindow::BackgroundColour() const
{
    // Before the scene is set up (no board yet) the window's own colour,
    // so that an empty window shows its background, not black.
    if (m_scene == nullptr || !m_sceneInitialised) {
        float rgba[4];
        CGPCBUtils::ColourToRGBA(m_backgroundColour, rgba);
        return QColor::fromRgbF(rgba[0], rgba[1], rgba[2]);
    }
    float rgb[3];
    m_scene->GetBackground(rgb);
    return QColor::fromRgbF(rgb[0], rgb[1], rgb[2]);
}

void CGPcbWindow::Draw(QPainter& painter, const QRect& area) const
{
    if (!IsReady() || area.isEmpty())
        return;
    auto* self = const_cast<CGPcbWindow*>(this);
    // Compares with the size ComputeCamera last used, which is not necessarily the widget's own.
    const bool otherSize = area.width() != static_cast<int>(m_clientWidth) || area.height() != static_cast<int>(m_clientHeight);
    if (otherSize) {
        // A picture of another size (a printed one) gets its own framing.
        self->ComputeCamera(area.width(), area.height());
        self->m_cameraChanged = 1;
        // Set before ApplyCamera so that changing the camera does not request another paint.
        self->m_painting = 1;
        self->ApplyCamera();
    }
    QImage picture(area.size(), QImage::Format_RGB32);
    m_scene->Render(picture);
    painter.drawImage(area.topLeft(), picture);
    // After a picture of a foreign size the widget's framing is restored, because mouse positions
    // are converted with the same view and client sizes. If the area has the widget's size, the
    // new framing is already right.
    if (otherSize && (width() != area.width() || height() != area.height())) {
        self->ComputeCamera(width(), height());
        self->m_cameraChanged = 1;
        self->ApplyCamera();
    }
    self->m_painting = 0;
}

void CGPcbWindow::resizeEvent(QResizeEvent* event)
{
    COffscreenPictureWindow::resizeEvent(event);
    if (!IsReady())
        return;
    // With a board set but no scene yet, the first resize does the full build.
    if (!m_sceneInitialised) {
        RebuildScene();
        return;
    }
    m_arrowChanged = 1;
    m_cameraChanged = 1;
    // Comes before the probes are refreshed, since GetProbeMarkerSize depends on the view and
    // client widths set here.
    ComputeCamera(event->size().width(), event->size().height());
    RefreshProbes();
    ApplyCamera();
}

namespace {

// Builds the bit values of the Windows mouse messages: 1 left button, 2 right button, 4 Shift, 8
// Control.
int PcbKeyFlags(const QMouseEvent* event)
{
    int flags = 0;
    if (event->buttons() & Qt::LeftButton)
        flags |= 0x1;
    if (event->buttons() & Qt::RightButton)
        flags |= 0x2;
    if (event->modifiers() & Qt::ShiftModifier)
        flags |= 0x4;
    if (event->modifiers() & Qt::ControlModifier)
        flags |= 0x8;
    return flags;
}

} // namespace

void CGPcbWindow::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->pos();
    if (event->button() == Qt::LeftButton) {
        // OnMouseMove relies on this flag and not on the key flags, so it must follow every press
        // and release of the left button.
        m_leftHeld = true;
        OnLButtonDown(PcbKeyFlags(event), p.x(), p.y());
        COffscreenPictureWindow::mousePressEvent(event);
    } else if (event->button() == Qt::RightButton) {
        OnRButtonDown(PcbKeyFlags(event), p.x(), p.y());
    }
    event->accept();
}

void CGPcbWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_leftHeld = false;
        OnLButtonUp(PcbKeyFlags(event), event->pos().x(), event->pos().y());
    }
    event->accept();
}

void CGPcbWindow::mouseMoveEvent(QMouseEvent* event)
{
    OnMouseMove(PcbKeyFlags(event), event->pos().x(), event->pos().y());
    event->accept();
}

void CGPcbWindow::keyPressEvent(QKeyEvent* event)
{
    // The arrow keys use the Windows virtual key codes; other keys use their first character. A
    // key without text, such as Shift alone, stays 0 and is ignored.
    int key = 0;
    switch (event->key()) {
    case Qt::Key_Left: key = 0x25; break;
    case Qt::Key_Up: key = 0x26; break;
    case Qt::Key_Right: key = 0x27; break;
    case Qt::Key_Down: key = 0x28; break;
    default: key = event->text().isEmpty() ? 0 : event->text().at(0).toLatin1(); break;
    }
    // A key the view does not turn or zoom with goes on to the window that
    // holds the view (the Delete key of the board page).
    if (key != 0 && OnChar(key, event->isAutoRepeat() ? 2 : 1, 0))
        event->accept();
    else
        event->ignore();
}

void CGPcbWindow::wheelEvent(QWheelEvent* event)
{
    // One wheel notch is 120. Smaller turns are dropped: 60 gives no step, while -240 zooms out
    // twice.
    const int steps = event->angleDelta().y() / 120;
    for (int i = 0; i < std::abs(steps); ++i)
        steps > 0 ? ZoomIn() : ZoomOut();
    event->accept();
}
