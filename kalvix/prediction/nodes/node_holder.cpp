/*
 * Keeps a grid of CLogicalNode pointers, which it owns, over a board: it fills the grid, turns it
 * by quarter turns, groups nodes into display blocks, stores it, and finds the placement nearest
 * to a position. SetGridSize comes before CreateNodes, which ends in RefreshGridShape so that the
 * cached row, column and block counts match the grid. The search uses the board given to
 * SetBuildParameters; it starts at one node, widens in square rings and measures to placement
 * rectangles with the free geometry functions. Positions map rows to x and columns to y.
 */
#include "kalvix/prediction/nodes/node_holder.h"

#include "kalvix/foundation/maths/degree_table.h"
#include "kalvix/prediction/board/board_archive.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <algorithm>
#include <cmath>
#include <strings.h>

// The schema number decides which trailing fields Serialize reads: the orientation came with 3 and
// the fitted flag with 4. A further stored field needs a higher number here and its own schema
// check on loading.
IMPLEMENT_SERIAL(CNodeHolder, CObject, VERSIONABLE_SCHEMA | 4)

namespace
{
constexpr double kTolerance = 1e-9;
// Nodes of a stored grid: a null cell takes two bytes.
constexpr int kMinStoredNodeBytes = 2;
}  // namespace

// --- Geometry of the nearest component search -----------------------------------------

BOOL IsPointInRectangle(const SBoardRect& rect, const SBoardPoint& point)
{
    // The rectangle must have left <= right and bottom <= top, with y growing upwards. The
    // tolerance lets a point on an edge count as inside even when rounding has moved it slightly;
    // IntersectSegments relies on this, because its boxes around vertical or horizontal segments
    // have no width or no height.
    if (point.x < rect.left - kTolerance || point.x > rect.right + kTolerance)
        return FALSE;
    if (point.y < rect.bottom - kTolerance || point.y > rect.top + kTolerance)
        return FALSE;
    return TRUE;
}

// Intersects the two infinite lines first and then accepts the point only if it lies in the
// bounding boxes of both segments. For (0,0)-(4,4) and (0,4)-(4,0) the slopes are 1 and -1 and the
// intercepts 0 and 4, so x = 4 / 2 = 2 and y = 2. out is written only on TRUE.
BOOL IntersectSegments(const SBoardPoint& a1, const SBoardPoint& a2, const SBoardPoint& b1, const SBoardPoint& b2,
                       SBoardPoint& out)
{
    const bool aVertical = std::fabs(a1.x - a2.x) <= kTolerance;
    const bool bVertical = std::fabs(b1.x - b2.x) <= kTolerance;
    // Two vertical segments give no single crossing, so even overlapping ones return FALSE. The
    // same holds for equal slopes below, where the division by ma - mb would otherwise be by zero.
    if (aVertical && bVertical)
        return FALSE;
    // A vertical line has no slope; the 0 is only a placeholder that avoids dividing by zero, and
    // the branches below never use the slope or intercept of a vertical segment.
    const double ma = aVertical ? 0 : (a1.y - a2.y) / (a1.x - a2.x);
    const double ca = a1.y - a1.x * ma;
    const double mb = bVertical ? 0 : (b1.y - b2.y) / (b1.x - b2.x);
    const double cb = b1.y - b1.x * mb;
    SBoardPoint p;
    if (aVertical)
    {
        p.x = a1.x;
        p.y = p.x * mb + cb;
    }
    else if (bVertical)
    {
        p.x = b1.x;
        p.y = p.x * ma + ca;
    }
    else
    {
        if (ma == mb)
            return FALSE;
        p.x = (cb - ca) / (ma - mb);
        p.y = p.x * ma + ca;
    }
    const SBoardRect ra{std::min(a1.x, a2.x), std::max(a1.y, a2.y), std::max(a1.x, a2.x), std::min(a1.y, a2.y)};
    const SBoardRect rb{std::min(b1.x, b2.x), std::max(b1.y, b2.y), std::max(b1.x, b2.x), std::min(b1.y, b2.y)};
    if (!IsPointInRectangle(ra, p) || !IsPointInRectangle(rb, p))
        return FALSE;
    out = p;
    return TRUE;
}

// Tests the sides in the fixed order top, bottom, left, right and reports them as edges 1 to 4,
// the numbering NearestPointOnEdge expects. Both arrays need room for two entries, and the loop
// stops at two. A segment through a corner can report the same point twice, once for each side
// that meets there.
int IntersectSegmentWithRectangle(const SBoardPoint& p, const SBoardPoint& q, const SBoardRect& rect,
                                  SBoardPoint* points, int* edges)
{
    if (!points || !edges)
        return 0;
    const SBoardPoint topLeft{rect.left, rect.top};
    const SBoardPoint topRight{rect.right, rect.top};
    const SBoardPoint bottomLeft{rect.left, rect.bottom};
    const SBoardPoint bottomRight{rect.right, rect.bottom};
    const std::pair<SBoardPoint, SBoardPoint> sides[4] = {
        {topLeft, topRight}, {bottomLeft, bottomRight}, {bottomLeft, topLeft}, {bottomRight, topRight}};
    int found = 0;
    for (int edge = 0; edge < 4 && found < 2; ++edge)
    {
        SBoardPoint crossing;
        if (IntersectSegments(p, q, sides[edge].first, sides[edge].second, crossing))
        {
            points[found] = crossing;
            edges[found] = edge + 1;
            ++found;
        }
    }
    return found;
}

void NearestPointOnEdge(const SBoardPoint& p, const SBoardRect& rect, int edge, SBoardPoint& out)
{
    if (edge == 1 || edge == 2)
    {
        out.x = std::clamp(p.x, rect.left, rect.right);
        out.y = edge == 1 ? rect.top : rect.bottom;
    }
    else
    {
        out.y = std::clamp(p.y, rect.bottom, rect.top);
        out.x = edge == 3 ? rect.left : rect.right;
    }
}

// Gives the rectangle a placement covers, measured from (offsetX, offsetY). The definition's two
// extent corners are turned about the origin, moved to the placement's point and then sorted. With
// extent (0,0)-(4,2) and 90 degrees, (4,2) becomes (-2,4), so before the shift left is -2, right
// 0, bottom 0 and top 4.
BOOL GetPlacedRectangle(const CPcb* pcb, const CComponentPlacement* placement, const CEntity* definition,
                        double offsetX, double offsetY, BOOL bottom, SBoardRect& rect)
{
    if (!pcb || !placement || !definition)
        return FALSE;
    double x[2] = {0, 0};
    double y[2] = {0, 0};
    definition->GetExtent(x[0], y[0], x[1], y[1]);
    double lx = 0;
    double ly = 0;
    double rotation = 0;
    placement->GetPoint(0, lx, ly, rotation);
    // On the bottom side a rotation other than 0 is replaced by its supplement, so 30 becomes 150
    // while 90 stays 90.
    if (bottom && rotation != 0)
        rotation = 180 - rotation;
    if (rotation != 0)
    {
        const double c = CosDegrees(rotation, false);
        const double s = SinDegrees(rotation, false);
        for (int k = 0; k < 2; ++k)
        {
            // Both products need the corner's old x and y, so the results go into temporaries
            // before either coordinate is overwritten.
            const double tx = x[k] * c - y[k] * s;
            const double ty = x[k] * s + y[k] * c;
            x[k] = tx;
            y[k] = ty;
        }
    }
    for (int k = 0; k < 2; ++k)
    {
        x[k] += lx - offsetX;
        y[k] += ly - offsetY;
    }
    // Turning can exchange the order of the two corners; sorting restores left <= right and bottom
    // <= top, which IsPointInRectangle and the std::clamp calls in NearestPointOnEdge require.
    rect.left = std::min(x[0], x[1]);
    rect.right = std::max(x[0], x[1]);
    rect.bottom = std::min(y[0], y[1]);
    rect.top = std::max(y[0], y[1]);
    return TRUE;
}

// --- The grid ----------------------------------------------------------------------

CNodeHolder::CNodeHolder(int nodesCreated) : m_nodesCreated(nodesCreated)
{
}

CNodeHolder::~CNodeHolder()
{
    DeleteNodes();
}

// The grid array holds plain pointers, so each node is deleted here before the array is emptied.
// Emptying it also keeps a later call, such as the one in the destructor, from deleting the same
// nodes again.
void CNodeHolder::DeleteNodes()
{
    for (int r = 0; r < m_grid.GetRowCount(); ++r)
        for (int c = 0; c < m_grid.GetColumnCount(); ++c)
            delete m_grid.GetAt(r, c);
    m_grid.RemoveAll();
}

CNodeHolder& CNodeHolder::operator=(const CNodeHolder& other)
{
    // Without this check, assigning a holder to itself would delete the very nodes that are to be
    // copied.
    if (this == &other)
        return *this;
    DeleteNodes();
    m_reserved = other.m_reserved;
    m_buildMode = other.m_buildMode;
    m_nodesCreated = other.m_nodesCreated;
    m_subCellSize = other.m_subCellSize;
    m_cellSize = other.m_cellSize;
    std::copy(std::begin(other.m_extents), std::end(other.m_extents), std::begin(m_extents));
    m_orientation = other.m_orientation;
    m_gridRows = other.m_gridRows;
    m_gridColumns = other.m_gridColumns;
    m_displayCellSize = other.m_displayCellSize;
    m_boardWidth = other.m_boardWidth;
    m_boardHeight = other.m_boardHeight;
    m_squareExtent = other.m_squareExtent;
    m_pixelScale = other.m_pixelScale;
    m_bitmapSide = other.m_bitmapSide;
    m_blockSize = other.m_blockSize;
    m_blocksPerRow = other.m_blocksPerRow;
    m_blocksPerColumn = other.m_blocksPerColumn;
    m_buildPlacementCount = other.m_buildPlacementCount;
    m_profileFitted = other.m_profileFitted;
    // Each node is copied into a new object, because both holders delete their own nodes. When the
    // source has no created nodes the grid here stays empty.
    if (other.m_nodesCreated && other.m_grid.GetRowCount() > 0)
    {
        m_grid.SetSize(other.m_grid.GetRowCount(), other.m_grid.GetColumnCount());
        for (int r = 0; r < m_grid.GetRowCount(); ++r)
            for (int c = 0; c < m_grid.GetColumnCount(); ++c)
                if (const CLogicalNode* node = other.m_grid.GetAt(r, c))
                    m_grid.SetAt(r, c, new CLogicalNode(*node));
    }
    return *this;
}

// Raises the cell size to at least 4.0 and then keeps the cell count near 20000. A 1000 by 1000
// board with cell 2 goes to 4, which gives 62500 cells, so the cell becomes sqrt(1000000 / 20000),
// about 7.07. The return value tells the caller that its size was changed.
BOOL CNodeHolder::ClampCellSize(double& cell, double length, double width)
{
    BOOL changed = FALSE;
    if (cell < 4.0)
    {
        cell = 4.0;
        changed = TRUE;
    }
    const double cells = length * width / (cell * cell);
    if (cells >= 20001.0)
    {
        cell = std::sqrt(length * width / 20000.0);
        changed = TRUE;
    }
    return changed;
}

void CNodeHolder::SetCellSize(const CMillimetersSize& size)
{
    m_cellSize = size;
    m_displayCellSize = size;
}

void CNodeHolder::SetGridSize(int rows, int columns)
{
    m_grid.SetSize(rows, columns);
}

// Has to run whenever the grid's shape changes: the display block functions check against the
// cached m_gridRows and m_gridColumns, not against the grid itself. Passing the current block size
// back in recomputes the block counts too.
void CNodeHolder::RefreshGridShape()
{
    m_gridRows = m_grid.GetRowCount();
    m_gridColumns = m_grid.GetColumnCount();
    SetDisplayBlockSize(m_blockSize);
}

// Tries the odd sizes 3, 5, 7 and so on until at most 200 remains, dividing what the previous step
// left. For 5000 nodes, 5000 / 9 gives 555 and 555 / 25 gives 22, so the size is 5. Only
// m_blockSize is set; the block counts follow in SetDisplayBlockSize.
int CNodeHolder::ChooseDisplayBlockSize(double length, double width)
{
    if (length < 4.0 || width < 4.0)
        return m_blockSize;
    long long n = static_cast<long long>(m_grid.GetRowCount()) * m_grid.GetColumnCount();
    m_blockSize = 1;
    if (n <= 200)
        return 1;
    int d = 1;
    do
    {
        d += 2;
        n /= static_cast<long long>(d) * d;
    } while (n > 200);
    m_blockSize = d;
    return d;
}

// Forces the size to be odd and at least 1, so that a block has a middle node. The counts round up
// to include a partly filled last block: 11 rows with size 4 become size 5 and (11 + 4) / 5 = 3
// block rows.
int CNodeHolder::SetDisplayBlockSize(int size)
{
    if (size < 2)
        size = 1;
    if (size % 2 == 0)
        ++size;
    m_blockSize = size;
    m_blocksPerRow = (m_gridRows + size - 1) / size;
    m_blocksPerColumn = (m_gridColumns + size - 1) / size;
    return size;
}

// Puts a new node with a full sub-grid of blank graphical nodes into every cell of the current
// grid, deleting the node that was there. The sub-grid size is the cell size over the sub-cell
// size, rounded down, with the divisor held at 1.0 or more: a cell of 4 and a sub-cell of 0.5 give
// 4 sub-rows, not 8.
int CNodeHolder::CreateNodes()
{
    const int subRows = static_cast<int>(m_cellSize.GetWidth() / std::max(1.0, m_subCellSize.GetWidth()));
    const int subColumns = static_cast<int>(m_cellSize.GetHeight() / std::max(1.0, m_subCellSize.GetHeight()));
    for (int r = 0; r < m_grid.GetRowCount(); ++r)
        for (int c = 0; c < m_grid.GetColumnCount(); ++c)
        {
            auto* node = new CLogicalNode;
            node->SetSubGridSize(subRows, subColumns);
            int rows = 0;
            int columns = 0;
            node->GetSubGridSize(rows, columns);
            for (int j = 0; j < rows; ++j)
                for (int k = 0; k < columns; ++k)
                    node->SetGraphicalNode(j, k, new CGraphicalNode);
            delete m_grid.GetAt(r, c);
            m_grid.SetAt(r, c, node);
        }
    m_nodesCreated = 1;
    RefreshGridShape();
    return 1;
}

// Returns a pointer that stays owned by the grid, so it is no longer valid once the nodes are
// deleted, rotated or created again. Until the nodes are marked as created the result is null for
// every cell.
CLogicalNode* CNodeHolder::GetNode(int row, int column) const
{
    if (m_nodesCreated != 1)
        return nullptr;
    return m_grid.GetAt(row, column);
}

// On TRUE the grid takes over the node and deletes it with the others; on FALSE the node still
// belongs to the caller.
BOOL CNodeHolder::SetNode(int row, int column, CLogicalNode* node)
{
    if (row < 0 || column < 0 || row >= m_grid.GetRowCount() || column >= m_grid.GetColumnCount())
        return FALSE;
    m_grid.SetAt(row, column, node);
    return TRUE;
}

void CNodeHolder::GetGridSize(int& rows, int& columns) const
{
    rows = m_grid.GetRowCount();
    columns = m_grid.GetColumnCount();
}

BOOL CNodeHolder::IsNodeOnBoard(int row, int column) const
{
    const CLogicalNode* node = GetNode(row, column);
    if (!node)
        return FALSE;
    double plan = 0;
    node->GetPlanArea(plan);
    const double cellArea = m_cellSize.GetWidth() * m_cellSize.GetHeight();
    // The plan area is compared with twice the cell area, so it must exceed 1.5 cells. For a 4 by
    // 4 cell the limit is 24: exactly 24 gives 75 percent and is still FALSE.
    return plan / (2.0 * cellArea) * 100.0 > 75.0 ? TRUE : FALSE;
}

BOOL CNodeHolder::HasComponentsInAnyNode(const CPcb* pcb) const
{
    if (!pcb)
        return FALSE;
    // A board without placements counts as TRUE, since there is nothing that the nodes could lack.
    if (pcb->GetComponentPlacementCount() == 0)
        return TRUE;
    for (int r = 0; r < m_grid.GetRowCount(); ++r)
        for (int c = 0; c < m_grid.GetColumnCount(); ++c)
            if (const CLogicalNode* node = GetNode(r, c))
                if (node->GetPlacementCount(1) > 0 || node->GetPlacementCount(2) > 0)
                    return TRUE;
    return FALSE;
}

// Remembers the arguments so that SetOrientation can repeat the build after a turn. The board is
// kept as a plain pointer and not deleted by this class, so it must outlive later searches and
// turns. A null board leaves the placement count at 0, which makes FindNearestComponent return
// FALSE at once.
void CNodeHolder::SetBuildParameters(CPcb* board, int mode, int withTop, int withBottom)
{
    m_built = 1;
    m_buildBoard = board;
    m_buildMode = mode;
    m_buildTop = withTop;
    m_buildBottom = withBottom;
    m_buildPlacementCount = board ? board->GetComponentPlacementCount() : 0;
}

BOOL CNodeHolder::NodeToDisplayBlock(int row, int column, int& blockRow, int& blockColumn) const
{
    if (row < 0 || column < 0 || row >= m_gridRows || column >= m_gridColumns)
        return FALSE;
    blockRow = row / m_blockSize;
    blockColumn = column / m_blockSize;
    return TRUE;
}

BOOL CNodeHolder::GetDisplayBlockCentre(int blockRow, int blockColumn, int& row, int& column) const
{
    if (blockRow < 0 || blockColumn < 0 || blockRow >= m_blocksPerRow || blockColumn >= m_blocksPerColumn)
        return FALSE;
    row = blockRow * m_blockSize + m_blockSize / 2;
    column = blockColumn * m_blockSize + m_blockSize / 2;
    return TRUE;
}

// Block indices run row by row, and m_blocksPerColumn is the number of blocks in one such row. The
// centre of a partly filled last block can lie past the grid, hence the clamping: with 11 rows and
// block size 5, block row 2 has its centre at 12 and yields row 10.
BOOL CNodeHolder::DisplayBlockIndexToNode(int index, int& row, int& column) const
{
    row = -1;
    column = -1;
    if (index < 0 || index >= m_blocksPerRow * m_blocksPerColumn)
        return FALSE;
    int r = 0;
    int c = 0;
    GetDisplayBlockCentre(index / m_blocksPerColumn, index % m_blocksPerColumn, r, c);
    row = std::min(r, m_gridRows - 1);
    column = std::min(c, m_gridColumns - 1);
    return TRUE;
}

// Builds a second grid of new nodes and then swaps it in. Only the sub-grid layer codes are
// carried over; masses, areas and placements are left for a following build. At 90 degrees cell
// (r, c) moves to (columns - c - 1, r), so in a grid of 2 rows and 3 columns (0,2) goes to (0,0)
// and (0,0) to (2,0).
void CNodeHolder::RotateGrid(int turn)
{
    const int rows = m_grid.GetRowCount();
    const int columns = m_grid.GetColumnCount();
    const bool swap = turn == 90 || turn == 270;
    C2DArray<CLogicalNode*> fresh;
    fresh.SetSize(swap ? columns : rows, swap ? rows : columns);
    const int quarters = turn / 90;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            const CLogicalNode* old = m_grid.GetAt(r, c);
            if (!old)
                continue;
            int subRows = 0;
            int subColumns = 0;
            old->GetSubGridSize(subRows, subColumns);
            auto* node = new CLogicalNode;
            const bool subSwap = swap;
            node->SetSubGridSize(subSwap ? subColumns : subRows, subSwap ? subRows : subColumns);
            for (int j = 0; j < subColumns; ++j)
                for (int k = 0; k < subRows; ++k)
                {
                    const CGraphicalNode* graphical = old->GetGraphicalNode(k, j);
                    if (!graphical)
                        continue;
                    auto* turned = new CGraphicalNode;
                    for (int layer = 0; layer < 3; ++layer)
                    {
                        int code = 0;
                        graphical->GetLayerCode(layer, code);
                        // Moving the cell does not turn what its code describes, so the code gets
                        // one TurnCode per quarter turn, three of them for 270.
                        for (int q = 0; q < quarters; ++q)
                            code = CGraphicalNode::TurnCode(code);
                        turned->SetLayerCode(layer, code);
                    }
                    int nr = k;
                    int nc = j;
                    if (turn == 90)
                    {
                        nr = subColumns - j - 1;
                        nc = k;
                    }
                    else if (turn == 180)
                    {
                        nr = subRows - k - 1;
                        nc = subColumns - j - 1;
                    }
                    else if (turn == 270)
                    {
                        nr = j;
                        nc = subRows - k - 1;
                    }
                    if (!node->SetGraphicalNode(nr, nc, turned))
                        delete turned;
                }
            int tr = r;
            int tc = c;
            if (turn == 90)
            {
                tr = columns - c - 1;
                tc = r;
            }
            else if (turn == 180)
            {
                tr = rows - r - 1;
                tc = columns - c - 1;
            }
            else if (turn == 270)
            {
                tr = c;
                tc = rows - r - 1;
            }
            fresh.SetAt(tr, tc, node);
        }
    // The old nodes are read throughout the loop above, so they can go only now. The new pointers
    // are then handed over to m_grid, which becomes their owner.
    DeleteNodes();
    m_grid.SetSize(fresh.GetRowCount(), fresh.GetColumnCount());
    for (int r = 0; r < fresh.GetRowCount(); ++r)
        for (int c = 0; c < fresh.GetColumnCount(); ++c)
            m_grid.SetAt(r, c, fresh.GetAt(r, c));
}

int CNodeHolder::SetOrientation(int orientation)
{
    if (!m_nodesCreated || orientation == m_orientation)
        return 0;
    // Adding 360 before the second remainder keeps the turn positive: going from orientation 1 to
    // 0 gives -90 and so 270. RotateGrid handles only 0, 90, 180 and 270.
    const int turn = (((orientation - m_orientation) * 90) % 360 + 360) % 360;
    RotateGrid(turn);
    m_orientation = orientation;
    // A quarter turn exchanges rows and columns, so the cached counts must be renewed before a
    // build or a display call uses them.
    RefreshGridShape();
    if (m_built == 1)
        return Build(m_buildBoard, m_buildMode, m_buildTop, m_buildBottom);
    return 0;
}

// --- Nearest component search -----------------------------------------------------------

BOOL CNodeHolder::GetNodeCentre(int row, int column, double& x, double& y) const
{
    if (row < 0 || column < 0 || row >= m_grid.GetRowCount() || column >= m_grid.GetColumnCount())
        return FALSE;
    x = m_cellSize.GetWidth() * row + m_cellSize.GetWidth() / 2.0;
    y = m_cellSize.GetHeight() * column + m_cellSize.GetHeight() / 2.0;
    return TRUE;
}

BOOL CNodeHolder::PositionToNode(double x, double y, int& row, int& column) const
{
    if (m_cellSize.GetWidth() <= 0 || m_cellSize.GetHeight() <= 0)
        return FALSE;
    const double r = x / m_cellSize.GetWidth();
    const double c = y / m_cellSize.GetHeight();
    // The negated comparisons also reject NaN, which would pass a plain r < 0 test. A position on
    // the border between two cells belongs to the higher one: with width 4, x = 12 is row 3.
    if (!(r >= 0) || !(c >= 0) || r >= m_grid.GetRowCount() || c >= m_grid.GetColumnCount())
        return FALSE;
    row = static_cast<int>(r);
    column = static_cast<int>(c);
    return TRUE;
}

BOOL CNodeHolder::FindNearestPlacement(double x, double y, int side, CComponentPlacement*& placement,
                                       CMillimeters& distance) const
{
    int row = 0, column = 0;
    return PositionToNode(x, y, row, column) && FindNearestComponent(row, column, side, placement, distance);
}

// Appends the node's placements that have a height and are not yet listed. Neighbouring nodes hold
// separate copies of one placement, so duplicates are recognised by reference designator, ignoring
// case, and not by pointer. TRUE means that the node exists, even if nothing was added; the listed
// pointers still belong to the node.
BOOL CNodeHolder::CollectNodePlacements(int row, int column, int side, std::vector<Candidate>& list) const
{
    const CLogicalNode* node = GetNode(row, column);
    if (!node)
        return FALSE;
    const int count = node->GetPlacementCount(side);
    for (int i = 0; i < count; ++i)
    {
        CComponentPlacement* placement = node->GetPlacement(side, i);
        if (!placement || placement->GetHeightMm() == 0.0)
            continue;
        CString refDes;
        placement->GetRefDes(refDes);
        bool seen = false;
        for (const Candidate& entry : list)
        {
            CString other;
            entry.placement->GetRefDes(other);
            if (strcasecmp(other, refDes) == 0)
            {
                seen = true;
                break;
            }
        }
        if (!seen)
            list.push_back({placement, side});
    }
    return TRUE;
}

// Rings that reach past the grid are searched in their inside part: the
// result tells whether any node of the ring lies in the grid.
BOOL CNodeHolder::CollectRing(int row, int column, int ring, int side, std::vector<Candidate>& list) const
{
    BOOL any = FALSE;
    const auto collect = [&](int r, int c) {
        if (CollectNodePlacements(r, c, side, list))
            any = TRUE;
    };
    for (int r = row - ring; r <= row + ring; ++r)
        collect(r, column - ring);
    // Ring 0 is the single node already visited above. Without this test it would be visited
    // again; for ring 1 the two parts together visit 8 nodes, each once.
    if (ring > 0)
    {
        for (int c = column - ring + 1; c <= column + ring - 1; ++c)
        {
            collect(row - ring, c);
            collect(row + ring, c);
        }
        for (int r = row - ring; r <= row + ring; ++r)
            collect(r, column + ring);
    }
    return any;
}

BOOL CNodeHolder::FindNearestComponent(int row, int column, int side, CComponentPlacement*& placement,
                                       CMillimeters& distance) const
{
    const CPcb* board = m_buildBoard;
    if (m_buildPlacementCount == 0 || !board || !board->GetBoardOutline())
        return FALSE;
    double x = 0;
    double y = 0;
    if (!GetNodeCentre(row, column, x, y))
        return FALSE;
    const CBoardOutline& outline = *board->GetBoardOutline();
    double minX = 0;
    double minY = 0;
    double maxX = 0;
    double maxY = 0;
    outline.GetMinCorner(minX, minY);
    outline.GetMaxCorner(maxX, maxY);
    const double w = maxX - minX;
    const double h = maxY - minY;
    SBoardPoint p{x, y};
    // Converts the grid position into board coordinates measured from the outline's minimum
    // corner, the same origin that GetPlacedRectangle gets as its offset. With w = 100 and h = 60,
    // the centre (10, 6) becomes (10, 54) for orientation 0 and (90, 6) for orientation 2.
    switch (board->GetOrientation())
    {
    case 0:
        p = {x, h - y};
        break;
    case 1:
        p = {w - y, h - x};
        break;
    case 2:
        p = {w - x, y};
        break;
    case 3:
        p = {y, x};
        break;
    default:
        break;
    }
    SBoardPoint best{1000000, 1000000};
    CComponentPlacement* found = nullptr;
    // The reach is about 5 mm beyond the starting node: a cell width of 4 searches rings 0 and 1,
    // a width of 2 rings 0 to 2, and anything above 5 only the node itself.
    const int rings = 1 + static_cast<int>(5.0 / m_cellSize.GetWidth());
    std::vector<Candidate> list;
    for (int k = 0; k < rings; ++k)
    {
        if (!CollectRing(row, column, k, side, list))
            break;
        if (list.empty())
            continue;
        for (const Candidate& entry : list)
        {
            const CComponentDefinition* definition = board->GetComponentDefinition(entry.placement);
            SBoardRect rect;
            if (!GetPlacedRectangle(board, entry.placement, definition, minX, minY, entry.side == 2, rect))
                continue;
            // A placement that covers the point has distance 0, and no later edge distance can be
            // smaller. If several cover it, the last one in the list is returned.
            if (IsPointInRectangle(rect, p))
            {
                best = p;
                found = entry.placement;
                continue;
            }
            const SBoardPoint centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
            SBoardPoint crossings[2];
            int edges[2] = {0, 0};
            if (IntersectSegmentWithRectangle(p, centre, rect, crossings, edges) > 0)
            {
                SBoardPoint nearest;
                // The edge crossed on the way to the centre contains the nearest point, so
                // clamping p to that edge is enough. For a rectangle from (0,0) to (10,4) and p =
                // (13,8), the line to (5,2) crosses the top edge, clamping gives the corner
                // (10,4), and the distance is 5.
                NearestPointOnEdge(p, rect, edges[0], nearest);
                const double d = (nearest.x - p.x) * (nearest.x - p.x) + (nearest.y - p.y) * (nearest.y - p.y);
                const double bestD = (best.x - p.x) * (best.x - p.x) + (best.y - p.y) * (best.y - p.y);
                if (d < bestD)
                {
                    best = nearest;
                    found = entry.placement;
                }
            }
        }
        // The first ring that brings in a candidate ends the search, so placements found only in
        // wider rings are not compared.
        break;
    }
    if (!found)
        return FALSE;
    placement = found;
    distance = CMillimeters(std::hypot(best.x - p.x, best.y - p.y), kLengthMillimeters);
    return TRUE;
}

// --- Storage -----------------------------------------------------------------------

void CNodeHolder::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteClass(RUNTIME_CLASS(CNodeHolder));
        // The order here is the file format and must match the reading below. The cached counts
        // are not written, as RefreshGridShape derives them after loading.
        ar << m_reserved << m_cellSize.GetWidth() << m_cellSize.GetHeight() << m_subCellSize.GetWidth()
           << m_subCellSize.GetHeight() << m_grid.GetRowCount() << m_grid.GetColumnCount();
        for (int r = 0; r < m_grid.GetRowCount(); ++r)
            for (int c = 0; c < m_grid.GetColumnCount(); ++c)
                ar.WriteObject(m_grid.GetAt(r, c));
        ar << m_orientation << m_profileFitted;
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CNodeHolder), &schema);
    double cell[4] = {};
    int rows = 0;
    int columns = 0;
    ar >> m_reserved >> cell[0] >> cell[1] >> cell[2] >> cell[3] >> rows >> columns;
    SetCellSize(CMillimetersSize(cell[0], cell[1]));
    m_subCellSize.Set(cell[2], cell[3]);
    DeleteNodes();
    // A size of zero or less leaves the grid empty. The product is formed in 64 bits, where two
    // positive ints times 2 cannot overflow; a 100 by 100 grid needs at least 20000 remaining
    // bytes.
    if (rows > 0 && columns > 0)
    {
        // A grid the rest of the stream cannot hold is damage.
        if (static_cast<ULONGLONG>(rows) * static_cast<ULONGLONG>(columns) * kMinStoredNodeBytes > ar.GetBytesLeft())
            AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
        m_grid.SetSize(rows, columns);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
            {
                BOOL created = FALSE;
                CObject* node = ar.ReadObject(RUNTIME_CLASS(CLogicalNode), &created);
                // An archive can refer back to an object it has already read. Such a node would
                // sit in two cells and be deleted twice by DeleteNodes, so it is refused.
                if (node && !created)
                    AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
                m_grid.SetAt(r, c, static_cast<CLogicalNode*>(node));
            }
    }
    RefreshGridShape();
    // Streams of older schemas lack these fields, so both are reset first and do not keep values
    // from before the load.
    m_orientation = 0;
    m_profileFitted = 0;
    if (schema >= 3)
        ar >> m_orientation;
    if (schema >= 4)
        ar >> m_profileFitted;
}
