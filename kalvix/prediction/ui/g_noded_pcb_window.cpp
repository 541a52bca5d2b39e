/*
 * Turns a noded board product into a 3-D display board and colours its cells with values asked
 * from providers. SetProduct stores the product; BuildSceneObjects reads its outline, node grid,
 * components, holes and probe map into a new CGPCBoard, which this window owns and hands to its
 * base class. The base asks for cell values through GetCellValue, whose one-entry cache has to be
 * dropped when the step, the node provider or the board changes. Turns are written to the product
 * and then rebuilt from it, while removals touch the display board alone. Markers are matched to
 * probe-map entries through m_boardProbeEntries.
 */
#include "kalvix/prediction/ui/g_noded_pcb_window.h"

#include "kalvix/foundation/member_ptr.h"
#include "kalvix/foundation/millimeters_size.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/prediction/board/component_definition.h"
#include "kalvix/prediction/board/entity.h"
#include "kalvix/prediction/board/pcb.h"
#include "kalvix/prediction/nodes/logical_node.h"
#include "kalvix/prediction/nodes/node_holder.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/prediction/ui/g_pcb_board.h"
#include "kalvix/prediction/ui/g_pcb_utils.h"
#include "platform/scene3d/scene3d.h"

#include <QPoint>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Both in millimetres: a thinner board is drawn this thick, and markers get the second size when
// there is no outline to scale them from.
constexpr double kNodedMinThickness = 0.5;
constexpr double kNodedMarkerWithoutOutline = 5.0;

// A function behind the member-pointer callback the window asks.
class CNodedHandlerCallback : public CMemberPtrBase
{
public:
    explicit CNodedHandlerCallback(CGNodedPcbWindow::NodeValueHandler handler) : m_handler(std::move(handler)) {}
    int InvokeV(int event, va_list args) override
    {
        if (event != CGNodedPcbWindow::kValueRequest)
            return 0;
        // The arguments have to be read in the order GetCellValue passes them: x, y, then the
        // place for the value.
        const int x = va_arg(args, int);
        const int y = va_arg(args, int);
        double* value = va_arg(args, double*);
        // NaN marks "not set": a handler that answers 1 but leaves the value alone is treated as
        // having no value, and the caller's double stays untouched.
        double v = std::numeric_limits<double>::quiet_NaN();
        // The handler counts blocks across the board first.
        if (m_handler(event, y, x, &v) < 1 || std::isnan(v))
            return 0;
        *value = v;
        return 1;
    }

private:
    CGNodedPcbWindow::NodeValueHandler m_handler;
};

} // namespace

CGNodedPcbWindow::CGNodedPcbWindow(BOOL useOpenGLBuffer) : m_useOpenGLBuffer(useOpenGLBuffer)
{
    SetSceneStyle(useOpenGLBuffer);
    SetCellValueCallback(new CMemberPtr<CGNodedPcbWindow>(this, &CGNodedPcbWindow::GetCellValue));
    // Same order as the cases of SetDisplaySwitch, so that GetDisplaySwitch is right before any
    // switch has been set. Entries 7 and 11 both concern the view setting.
    const int defaults[kSwitchCount] = {m_showArrow,     m_showBoard, m_boardOutlineOnly, m_showComponentLabels,
                                        m_showComponents, m_showGrid, m_showHoles,        GetViewSetting(),
                                        m_showProbes,    m_colourByValue, m_viewFromAbove, IsPickMode()};
    for (int i = 0; i < kSwitchCount; ++i)
        m_switches[static_cast<size_t>(i)] = defaults[i] ? TRUE : FALSE;
}

// Only stores the product; nothing is displayed until BuildSceneObjects is called. The probe count
// stays 0, which makes that build take the whole probe map.
CGNodedPcbWindow::CGNodedPcbWindow(CNodedPcb* product, int owner) : CGNodedPcbWindow(FALSE)
{
    m_product = product;
    m_owner = owner;
}

CGNodedPcbWindow::~CGNodedPcbWindow()
{
    // The base window has to let go of the board before it is deleted, or it would keep a pointer
    // to freed memory.
    SetBoard(nullptr, 0);
    delete m_ownedBoard;
    ReplaceMemberPtr(m_cellProvider, nullptr);
    ReplaceMemberPtr(m_nodeProvider, nullptr);
}

void CGNodedPcbWindow::SetDisplaySwitch(int index, BOOL on)
{
    if (index < 0 || index >= kSwitchCount)
        return;
    m_switches[static_cast<size_t>(index)] = on ? TRUE : FALSE;
    const int v = on ? 1 : 0;
    // The range check above leaves only 11 for the default case. Cases 7 and 11 set the same view
    // setting, but 11 also rebuilds the scene.
    switch (index) {
    case 0: SetShowArrow(v); break;
    case 1: SetShowBoard(v); break;
    case 2: SetBoardOutlineOnly(v); break;
    case 3: SetShowComponentLabels(v); break;
    case 4: SetShowComponents(v); break;
    case 5: SetShowGrid(v); break;
    case 6: SetShowHoles(v); break;
    case 7: SetViewSetting(v); break;
    case 8: SetShowProbes(v); break;
    case 9: SetColourCellsByValue(v); break;
    case 10: SetViewFromAbove(v); break;
    default: SetViewSettingAndRebuild(v); break;
    }
}

BOOL CGNodedPcbWindow::GetDisplaySwitch(int index) const
{
    // Answers from the recorded states, which start as the constructor's defaults and change only
    // in SetDisplaySwitch. Setters called directly, as SetMarkerDragging does, are not reflected
    // here.
    return index >= 0 && index < kSwitchCount ? m_switches[static_cast<size_t>(index)] : FALSE;
}

void CGNodedPcbWindow::ReleaseBoard()
{
    SetBoard(nullptr, 0);
    delete m_ownedBoard;
    // Cleared so that a second release, or the destructor, deletes nothing.
    m_ownedBoard = nullptr;
}

void CGNodedPcbWindow::SetProduct(CNodedPcb* product, int rebuild, int probeCount)
{
    m_product = product;
    // Each product starts out writable; the const overload sets the flag again after this call
    // returns, so the order there matters.
    m_readOnly = false;
    // With 0 the count is taken from the product's probe map; another number is kept as given, and
    // entries the product lacks are skipped in the build.
    m_probeCount = probeCount == 0 && product != nullptr ? product->GetProbeMapEntryCount() : probeCount;
    if (product == nullptr) {
        ReleaseBoard();
        update();
        return;
    }
    // The product is already replaced at this point, even if the build returns 0 and the earlier
    // board stays on display.
    BuildSceneObjects(rebuild);
}

void CGNodedPcbWindow::SetProduct(const CNodedPcb* product)
{
    // Only read here: the turning operations leave a const board alone.
    SetProduct(const_cast<CNodedPcb*>(product), 1, 0);
    m_readOnly = true;
}

int CGNodedPcbWindow::BuildSceneObjects(int rebuild)
{
    CPcb* pcb = m_product != nullptr ? m_product->GetPcb() : nullptr;
    CNodeHolder* holder = m_product != nullptr ? m_product->GetNodeHolder() : nullptr;
    // Checked before anything is released, so a product that cannot be shown leaves the current
    // board in place.
    if (pcb == nullptr || !pcb->HasComponentData() || holder == nullptr || !holder->AreNodesCreated())
        return 0;
    ReleaseBoard();
    ClearSelection();
    auto board = std::make_unique<CGPCBoard>();

    // The outline's lower corner becomes 0, 0 of the display board. With a corner at (10, 20), a
    // point at (15, 30) is drawn at (5, 10). Components and holes are shifted by the same origin;
    // without an outline it stays 0, 0.
    double originX = 0, originY = 0;
    if (const CBoardOutline* outline = pcb->GetBoardOutline()) {
        CMillimeters thickness;
        if (outline->GetThickness(thickness))
            board->SetThickness(std::max(kNodedMinThickness, thickness.GetMillimeters()));
        outline->GetMinCorner(originX, originY);
        std::vector<double> xy;
        Utils().BuildOutline(*outline, xy, TRUE, nullptr);
        for (size_t i = 0; i + 1 < xy.size(); i += 2)
            xy[i] -= originX, xy[i + 1] -= originY;
        board->SetOutline(&xy);
    }

    int rows = 0, columns = 0;
    holder->GetGridSize(rows, columns);
    // The holder's rows run along the display's x axis and its columns along y, which is why the
    // cell columns below are computed from the rows.
    board->SetNodeGrid(rows, columns);
    CMillimetersSize cell, subCell;
    holder->GetCellSize(cell);
    board->SetNodeSize(cell.GetWidth(), cell.GetHeight());
    int subRows = 0, subColumns = 0;
    if (const CLogicalNode* first = holder->GetNode(0, 0))
        first->GetSubGridSize(subRows, subColumns);
    board->SetSubGrid(subRows, subColumns);
    holder->GetSubCellSize(subCell);
    board->SetSubCellSize(subCell.GetWidth(), subCell.GetHeight());
    // At least 1, because the pitch divides below. The division rounds up so that a partly filled
    // block still gets a cell: 50 rows at pitch 4 give (50 + 3) / 4 = 13 cell columns.
    const int pitch = std::max(1, holder->GetDisplayBlockSize());
    const int cellColumns = holder->GetDisplayBlocksPerRow() > 0 ? holder->GetDisplayBlocksPerRow() : (rows + pitch - 1) / pitch;
    const int cellRows = holder->GetDisplayBlocksPerColumn() > 0 ? holder->GetDisplayBlocksPerColumn() : (columns + pitch - 1) / pitch;
    SetCellGrid(pitch, cellColumns, cellRows);
    m_fallbackWidth = cellColumns, m_fallbackHeight = cellRows;
    // Zeros for each cell, which GetCellValue gives out while no provider is set.
    m_fallback.assign(static_cast<size_t>(cellColumns) * static_cast<size_t>(cellRows), 0.0);

    for (int i = 0; i < pcb->GetComponentPlacementCount(); ++i) {
        const CComponentPlacement* placement = pcb->GetComponentPlacement(i);
        int status = 0;
        // Only placements with status 1 are displayed.
        if (placement == nullptr || !placement->GetPlacementStatus(status) || status != 1)
            continue;
        CComponentDefinition* definition = pcb->GetComponentDefinition(placement);
        if (definition == nullptr || definition->GetPointCount() < 1)
            continue;
        CString partNumber, refDes;
        placement->GetPartNumber(partNumber);
        placement->GetRefDes(refDes);
        int side = 0, kind = 0, shapeClass = 0;
        placement->GetSide(side);
        definition->GetKind(kind);
        // Colour references hold blue in the high byte: kind 1 is grey, kind 2 is blue and the
        // rest are red.
        const COLORREF colour = kind == 1 ? 0x808080 : kind == 2 ? 0xFF0000 : 0x0000FF;
        definition->UpdateShapeClass();
        definition->GetShapeClass(shapeClass);
        const double height = definition->GetHeightMm();
        int shape = CGComponent::kBox, needs = 0;
        double d0 = 0, d1 = 0, d2 = 0;
        std::vector<double> outline;
        // The dimensions follow CGComponent's order for each shape. A cylinder's radius is half
        // the larger extent, so 8 by 6 gives 4. Shape classes other than 0 and 1 are extruded from
        // the definition's own outline, with the point count, half the number of values, as second
        // dimension.
        if (shapeClass == 0) {
            d0 = definition->GetExtentX(), d1 = definition->GetExtentY(), d2 = height;
        } else if (shapeClass == 1) {
            shape = CGComponent::kVerticalCylinder;
            d0 = std::max(definition->GetExtentX(), definition->GetExtentY()) / 2, d1 = height;
        } else {
            shape = CGComponent::kExtrudedOutline;
            Utils().BuildOutline(*definition, outline, TRUE, &needs);
            d0 = height, d1 = static_cast<double>(outline.size() / 2);
        }
        double x = 0, y = 0, angle = 0;
        // A placement without a point is put at the display origin, unturned; the origin is not
        // taken off then, as that would move it away from the corner.
        if (placement->GetPoint(0, x, y, angle))
            x -= originX, y -= originY;
        else
            x = y = angle = 0;
        auto* component = new CGComponent(CGPCBUtils::JoinName(partNumber, refDes), x, y, angle, side != 2 ? 1 : 0,
                                          colour, shape, d0, d1, d2, 0, outline.empty() ? nullptr : &outline);
        // The constructor leaves this flag at 0, so the answer from BuildOutline has to be set
        // separately.
        component->SetNeedsTessellation(needs);
        board->AddComponent(component);
    }

    for (int i = 0; i < pcb->GetDrilledHoleCount(); ++i) {
        const CDrilledHole* hole = pcb->GetDrilledHole(i);
        double x = 0, y = 0, diameter = 0;
        if (hole != nullptr && hole->GetPoint(0, x, y, diameter))
            board->AddHole(new CGDrilledHole(x - originX, y - originY, diameter / 2));
    }

    // Reached with 0 when the product came through the constructor and SetProduct was never
    // called.
    if (m_probeCount == 0)
        m_probeCount = m_product->GetProbeMapEntryCount();
    double minX, maxX, minY, maxY;
    board->GetOutlineExtents(minX, maxX, minY, maxY);
    // Six hundredths of the longer side: a 100 by 60 board gets markers of 6. The point count is
    // tested first because an outline set from an empty list has inverted extents, with the
    // maximum below the minimum.
    const double marker = board->GetOutlinePointCount() > 0 ? 0.06 * std::max(maxX - minX, maxY - minY)
                                                            : kNodedMarkerWithoutOutline;
    m_boardProbeEntries.clear();
    for (int i = 0; i < m_probeCount; ++i) {
        const CProbeMapEntry* entry = m_product->GetProbeMapEntry(i);
        if (entry == nullptr || !entry->IsIntervalMaskBitSet(0))
            continue;
        // Pushed together with AddProbe, so position n in this list belongs to display probe n.
        // With entries 0 and 3 shown the list is {0, 3}. OnMarkerMoved and FindMarkerPoint rely on
        // this pairing, and it has to be kept if probes are added or removed elsewhere.
        m_boardProbeEntries.push_back(i);
        CString label;
        // An entry without a positive probe number is labelled by its place in the map, counted
        // from 1.
        label.Format("%d", entry->GetProbeNumber() > 0 ? entry->GetProbeNumber() : i + 1);
        board->AddProbe(new CGProbeLocation(label, entry->GetX().GetMillimeters(), entry->GetY().GetMillimeters(),
                                            marker, marker, 1, 0xFFFF00));
    }

    const int orientation = pcb->GetOrientation();
    board->SetRotation(orientation == 1 ? 90 : orientation == 2 ? 180 : orientation == 3 ? 270 : 0);
    // Until here the unique_ptr owns the board; from now on ReleaseBoard or the destructor deletes
    // it.
    m_ownedBoard = board.release();
    m_cachedNode[0] = m_cachedNode[1] = -1;
    SetBoard(m_ownedBoard, rebuild);
    return 1;
}

// Looks for a value in a fixed order: the node provider, then the cell provider, then the zero
// grid made by the build. A cell provider is therefore not asked while a node provider is set.
int CGNodedPcbWindow::GetCellValue(int event, va_list args)
{
    if (event != kValueRequest)
        return 0;
    const int x = va_arg(args, int);
    const int y = va_arg(args, int);
    double* value = va_arg(args, double*);
    if (m_nodeProvider != nullptr) {
        // The node that stands for the cell; a node asked again is not
        // asked twice.
        int nodeX = x, nodeY = y;
        GetCellNode(x, y, nodeX, nodeY);
        // Several cells can stand for one node, so neighbours in a row often repeat the last
        // question. The pair -1, -1 means nothing is cached.
        if (nodeX == m_cachedNode[0] && nodeY == m_cachedNode[1]) {
            *value = m_cachedValue;
            return 1;
        }
        double v = 0.0;
        m_nodeProvider->Invoke(kValueRequest, nodeX, nodeY, &v);
        m_cachedNode[0] = nodeX, m_cachedNode[1] = nodeY;
        m_cachedValue = *value = v;
        return 1;
    }
    if (m_cellProvider != nullptr)
        return m_cellProvider->Invoke(kValueRequest, x, y, value);
    if (x >= 0 && y >= 0 && x < m_fallbackWidth && y < m_fallbackHeight) {
        *value = m_fallback[static_cast<size_t>(y) * m_fallbackWidth + x];
        return 1;
    }
    return 0;
}

void CGNodedPcbWindow::SetCellValueProvider(CMemberPtrBase* provider)
{
    ReplaceMemberPtr(m_cellProvider, provider);
    // Setting the current step again leaves the animation where it is but recolours the cells from
    // the new provider.
    SetAnimationStep(m_animationStep);
}

void CGNodedPcbWindow::SetNodeValueProvider(CMemberPtrBase* provider)
{
    ReplaceMemberPtr(m_nodeProvider, provider);
    m_cachedNode[0] = m_cachedNode[1] = -1;
    SetAnimationStep(m_animationStep);
}

void CGNodedPcbWindow::SetNodeValueHandler(NodeValueHandler handler)
{
    // The function becomes the cell provider and replaces an earlier one; it is still outranked by
    // a node provider.
    SetCellValueProvider(handler ? new CNodedHandlerCallback(std::move(handler)) : nullptr);
}

void CGNodedPcbWindow::SetAnimationStep(int step)
{
    m_animationStep = step;
    // The same node has another value at another step. Providers are asked by position only, so
    // one that needs the step can take it from GetTimeIndex, which already gives the new step when
    // the scene is updated.
    m_cachedNode[0] = m_cachedNode[1] = -1;
    UpdateScene(1);
}

int CGNodedPcbWindow::GetOrientation() const
{
    const CPcb* pcb = m_product != nullptr ? m_product->GetPcb() : nullptr;
    return pcb != nullptr ? pcb->GetOrientation() : 0;
}

void CGNodedPcbWindow::SetOrientation(int orientation, int rebuild)
{
    // A product given as const must not be changed, and turning writes to both its board and its
    // nodes.
    if (m_product == nullptr || m_readOnly)
        return;
    // Board and node holder get the same turn, since the build reads the components from one and
    // the grid from the other. With rebuild 0 the display stays behind until the caller builds it.
    if (CPcb* pcb = m_product->GetPcb())
        pcb->SetOrientation(orientation);
    if (CNodeHolder* holder = m_product->GetNodeHolder())
        holder->SetOrientation(orientation);
    if (rebuild)
        BuildSceneObjects(1);
}

void CGNodedPcbWindow::RotateBoard()
{
    if (m_product == nullptr || m_readOnly)
        return;
    // Adding 3 steps back by one without going negative: 0 gives 3 and 2 gives 5 % 4 = 1. The
    // rebuild is held back until the probe nodes are turned too, so the board is built once, from
    // a product that is turned throughout.
    SetOrientation((GetOrientation() + 3) % 4, 0);
    m_product->TurnProbeNodes();
    BuildSceneObjects(1);
}

void CGNodedPcbWindow::AfterRemoval()
{
    ClearSelection();
    // RebuildScene and not BuildSceneObjects: the latter would read the components from the
    // product again and bring back those just removed.
    RebuildScene();
}

int CGNodedPcbWindow::RemoveComponentByLabel(const CString& refDes)
{
    CGPCBoard* board = GetBoard();
    if (board == nullptr)
        return 0;
    // Only the first component with this label is removed. The answer 1 says that there was a
    // board, not that a component matched.
    for (int i = 0; i < board->GetComponentCount(); ++i)
        if (board->GetComponent(i)->GetLabelText() == refDes) {
            board->RemoveComponent(i);
            break;
        }
    AfterRemoval();
    return 1;
}

int CGNodedPcbWindow::RemoveComponentAt(int index)
{
    CGPCBoard* board = GetBoard();
    if (board == nullptr)
        return 0;
    board->RemoveComponent(index);
    AfterRemoval();
    return 1;
}

void CGNodedPcbWindow::RemoveComponentsByPartNumber(const CString& partNumber)
{
    CGPCBoard* board = GetBoard();
    if (board == nullptr)
        return;
    // From the end, because a removal moves the later components down by one index; those have
    // been looked at already.
    for (int i = board->GetComponentCount() - 1; i >= 0; --i)
        if (board->GetComponent(i)->GetPartNumber() == partNumber)
            board->RemoveComponent(i);
    AfterRemoval();
}

void CGNodedPcbWindow::RemoveComponentsOnSide(int top)
{
    CGPCBoard* board = GetBoard();
    if (board == nullptr)
        return;
    for (int i = board->GetComponentCount() - 1; i >= 0; --i)
        if ((board->GetComponent(i)->IsTop() ? 1 : 0) == (top ? 1 : 0))
            board->RemoveComponent(i);
    AfterRemoval();
}

// --- dragging probe markers

void CGNodedPcbWindow::SetMarkerDragging(int on)
{
    if (on) {
        SetProbeSelectCallback(new CMemberPtr<CGNodedPcbWindow>(this, &CGNodedPcbWindow::OnMarkerSelected));
        SetProbeMoveCallback(new CMemberPtr<CGNodedPcbWindow>(this, &CGNodedPcbWindow::OnMarkerMoved));
    } else {
        SetProbeSelectCallback(nullptr);
        SetProbeMoveCallback(nullptr);
    }
    SetViewSettingAndRebuild(on ? 1 : 0);
}

int CGNodedPcbWindow::OnMarkerSelected(int event, va_list)
{
    // Selections are answered with 0 for a product given as const; OnMarkerMoved tests the same
    // flag again before it reports a move.
    return event == kEventSelect && !m_readOnly ? 1 : 0;
}

int CGNodedPcbWindow::OnMarkerMoved(int event, va_list args)
{
    if (event != kEventProbeMove || m_readOnly)
        return 0;
    // The window and the board are not used, but they have to be read to get to the arguments
    // behind them.
    va_arg(args, CGPcbWindow*);
    va_arg(args, CGPCBoard*);
    const int index = va_arg(args, int);
    const double* x = va_arg(args, double*);
    const double* y = va_arg(args, double*);
    if (index < 0 || index >= static_cast<int>(m_boardProbeEntries.size()) || x == nullptr || y == nullptr)
        return 0;
    // The display index is translated to the probe-map entry: with {0, 3}, display probe 1 is
    // entry 3. The product is not changed here; storing the new place is up to the handler.
    if (m_markerDragged)
        m_markerDragged(m_boardProbeEntries[static_cast<size_t>(index)], *x, *y);
    return 1;
}

// Finds the marker by picking: every second pixel is tried, row by row from the top, until a pick
// hits the scene node with the marker's name. A covered marker, or one too small for this grid,
// gives false. The cost grows with the window: 400 by 300 can take 200 * 150 = 30000 picks.
bool CGNodedPcbWindow::FindMarkerPoint(int probe, QPoint& point) const
{
    const auto at = std::find(m_boardProbeEntries.begin(), m_boardProbeEntries.end(), probe);
    CGPCBoard* board = GetBoard();
    CScene3D* scene = GetScene();
    if (at == m_boardProbeEntries.end() || board == nullptr || scene == nullptr)
        return false;
    const CGProbeLocation* location = board->GetProbe(static_cast<int>(at - m_boardProbeEntries.begin()));
    if (location == nullptr)
        return false;
    // Cut to 19 characters: 7 for the prefix, which leaves 12 for the label. Labels that agree in
    // their first 12 characters cannot be told apart here.
    const std::string name = (std::string("Probe: ") + location->GetLabel().GetString()).substr(0, 19);
    for (int y = 1; y < height(); y += 2)
        for (int x = 1; x < width(); x += 2) {
            const SScene3DPick pick = scene->Pick(x, y, width(), height());
            if (pick.hit && name == scene->GetNodeName(pick.node)) {
                point = QPoint(x, y);
                return true;
            }
        }
    return false;
}
