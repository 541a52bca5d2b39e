// Rasterising a board into the node grid: plan areas, board masses and the
// placements covering each node.
#include "kalvix/foundation/maths/degree_table.h"
#include "kalvix/prediction/board/outline_polygon.h"
#include "kalvix/prediction/nodes/node_holder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Pixel scales tried in turn (pixels per 100 mm, in hundreds).
constexpr int kPixelScales[] = {500, 200, 100, 50};

// A point turned counter-clockwise (y up) about a centre by whole degrees.
// A drawing coordinate from a length: damaged boards can carry values far
// beyond any board, which must not overflow the integer coordinates (they
// are clamped well inside the range, so sums of a few stay exact).
long long DrawingCoordinate(double value)
{
    constexpr double kLimit = 1e15;
    // NaN passes through std::clamp unchanged, and casting it to an integer is undefined, so a
    // non-finite value becomes 0 first.
    if (!std::isfinite(value))
        return 0;
    return static_cast<long long>(std::clamp(value, -kLimit, kLimit));
}

// Turns in place about (cx, cy) and rounds with floor(v + 0.5), so halves go upwards for negative
// values too: -2.5 becomes -2. About (0, 0), the point (100, 0) turned by 90 degrees becomes (0,
// 100).
void TurnPoint(long long& x, long long& y, double cx, double cy, double degrees)
{
    const double c = CosDegrees(degrees, false);
    const double s = SinDegrees(degrees, false);
    // Both offsets are taken before x is overwritten, since the new y depends on the old x.
    const double dx = static_cast<double>(x) - cx;
    const double dy = static_cast<double>(y) - cy;
    x = DrawingCoordinate(std::floor(cx + dx * c - dy * s + 0.5));
    y = DrawingCoordinate(std::floor(cy + dx * s + dy * c + 0.5));
}
}  // namespace

// First step of Build: the drawing places each point relative to these extents, so stale values
// would shift the picture. A failure leaves m_extents as they were.
BOOL CNodeHolder::ComputeBoardExtents(const CPcb* board)
{
    const CBoardOutline* outline = board ? board->GetBoardOutline() : nullptr;
    if (!outline)
        return FALSE;
    double minX = 0;
    double minY = 0;
    double maxX = 0;
    double maxY = 0;
    outline->GetMinCorner(minX, minY);
    outline->GetMaxCorner(maxX, maxY);
    // Lengths are limited by the readers; a stored board is checked here.
    for (double v : {minX, minY, maxX, maxY})
        if (!std::isfinite(v) || std::fabs(v) > 1.0e7)
            return FALSE;
    // Hundredths of a millimetre, cut towards zero: 12.347 mm is kept as 1234. The limit above
    // holds the products to 1e9, inside a 32-bit int.
    m_extents[0] = static_cast<int>(minX * 100);
    m_extents[1] = static_cast<int>(minY * 100);
    m_extents[2] = static_cast<int>(maxX * 100);
    m_extents[3] = static_cast<int>(maxY * 100);
    return TRUE;
}

// Fixes the scale between board and picture before a canvas is made: m_squareExtent is the longer
// grid side in 1/100 mm, m_bitmapSide the same length in pixels. The board pass and the component
// passes each call it and get the same result while the grid is unchanged, so their pixel
// positions agree.
BOOL CNodeHolder::ChooseBitmapScale()
{
    RefreshGridShape();
    m_displayCellSize = m_cellSize;
    // Cells of a stored grid are checked: they size the picture.
    for (double cell : {m_cellSize.GetWidth(), m_cellSize.GetHeight()})
        if (!(cell > 0.0) || cell > 1.0e6)
            return FALSE;
    // Rows run along X, so the row count goes with the cell width. The product is formed in 64
    // bits and range-checked below before it is narrowed to int.
    const long long width = static_cast<long long>(m_gridRows) * static_cast<int>(m_cellSize.GetWidth() * 100);
    const long long height = static_cast<long long>(m_gridColumns) * static_cast<int>(m_cellSize.GetHeight() * 100);
    const long long extent = std::max(width, height);
    if (extent <= 0 || extent > std::numeric_limits<int>::max())
        return FALSE;
    m_boardWidth = static_cast<int>(width);
    m_boardHeight = static_cast<int>(height);
    m_squareExtent = static_cast<int>(extent);
    // The picture is made coarser while it would not fit in memory.
    for (int scale : kPixelScales)
    {
        // The extent is in 1/100 mm and the scale in pixels per 100 mm, hence the division: a 160
        // mm side gives 16000 * 500 / 10000 = 800 pixels.
        const long long side = extent * scale / 10000;
        if (side <= 0 || side > std::numeric_limits<int>::max())
            continue;
        if (CBitmapBuffer::ImageBytes(static_cast<int>(side), static_cast<int>(side)) <= CBitmapBuffer::kMaxBytes)
        {
            m_pixelScale = scale;
            m_bitmapSide = static_cast<int>(side);
            return TRUE;
        }
    }
    return FALSE;
}

// Board units with y up become pixels with y down. With an extent of 16000 and a side of 800, k is
// 0.05 and (2000, 16000) lands on (100, 0). ChooseBitmapScale must have succeeded before, as
// m_squareExtent is the divisor.
std::pair<double, double> CNodeHolder::ToDevice(double logicalX, double logicalY) const
{
    const double k = static_cast<double>(m_bitmapSide) / m_squareExtent;
    return {logicalX * k, m_bitmapSide - logicalY * k};
}

// Moves xmin to 0 and ymax to m_squareExtent, the upper edge of the picture, so that node (0, 0)
// starts in the top left corner whatever the board's height.
void CNodeHolder::ToBitmapCoordinates(long long& x, long long& y) const
{
    x = x - m_extents[0];
    y = y + m_squareExtent - m_extents[3];
}

// Both sizes are 0 until a scale has been chosen, and the coverage methods stop on that. A 10 mm
// cell at k = 0.05 gives 1000 * 0.05 = 50 pixels.
void CNodeHolder::GetNodePixelSize(int& w, int& h) const
{
    if (m_squareExtent <= 0)
    {
        w = h = 0;
        return;
    }
    const double k = static_cast<double>(m_bitmapSide) / m_squareExtent;
    w = static_cast<int>(std::lround(std::fabs(static_cast<int>(m_cellSize.GetWidth()) * 100.0 * k)));
    h = static_cast<int>(std::lround(std::fabs(static_cast<int>(m_cellSize.GetHeight()) * 100.0 * k)));
}

BOOL CNodeHolder::IsPlacementOnSide(const CComponentPlacement* placement, int side)
{
    if (!placement)
        return FALSE;
    const int status = placement->GetPlacementStatusValue();
    const int placed = placement->GetSideValue();
    if (status == 0 || status == 2 || placed == 0)
        return FALSE;
    return placed == side || placed == 3 ? TRUE : FALSE;
}

// Scales, mirrors and turns a point about the entity's own origin, and adds the offset after that,
// so the turn does not move the entity itself. The offset is multiplied by scale: points in
// millimetres come with scale 100, points already in 1/100 mm with scale 1 and an offset in the
// same unit.
void CNodeHolder::AddOutlinePoint(double x, double y, double rotation, double scale, long long ox, long long oy,
                                  int mirror, std::vector<std::pair<long long, long long>>& points) const
{
    long long px = DrawingCoordinate(x * scale);
    long long py = DrawingCoordinate(y * scale);
    // Negating y and turning by 180 - rotation flips the part left to right: at rotation 0 the
    // point (300, 100) becomes (300, -100) and, after the half turn, (-300, 100).
    if (mirror)
    {
        py = -py;
        rotation = 180 - rotation;
    }
    if (rotation != 0)
        TurnPoint(px, py, 0, 0, rotation);
    const long long k = static_cast<long long>(scale);
    long long lx = px + ox * k;
    long long ly = py + oy * k;
    ToBitmapCoordinates(lx, ly);
    points.emplace_back(lx, ly);
}

// Collects the points of one loop, turns them with the board and fills the shape white, or black
// to take material away. When no point can be read it returns false without writing rect, so a
// caller that uses rect must test the result.
bool CNodeHolder::DrawEntity(CBitmapBuffer& canvas, long long ox, long long oy, double rotation, const CEntity& entity,
                             bool mainLoop, int loop, int mirror, bool white, long long rect[4])
{
    const bool hole = entity.IsKindOf(RUNTIME_CLASS(CDrilledHole));
    const int count = mainLoop ? entity.GetPointCount() : entity.GetCutoutPointCount(loop);
    std::vector<std::pair<long long, long long>> points;
    std::vector<CMillimetersSize> arc;
    double previousX = 0;
    double previousY = 0;
    double diameter = 0;
    for (int i = 0; i < count; ++i)
    {
        double x = 0;
        double y = 0;
        double a = 0;
        const BOOL read = mainLoop ? entity.GetPoint(i, x, y, a) : entity.GetCutoutPoint(i, x, y, a, loop);
        if (!read)
            continue;
        // A drilled hole carries its diameter where an outline point carries its arc angle. It is
        // given in board coordinates, so offset, rotation and mirroring are not applied.
        if (hole)
        {
            long long lx = DrawingCoordinate(x * 100);
            long long ly = DrawingCoordinate(y * 100);
            ToBitmapCoordinates(lx, ly);
            points.emplace_back(lx, ly);
            diameter = a;
            continue;
        }
        if (a == 0)
        {
            AddOutlinePoint(x, y, rotation, 100, ox, oy, mirror, points);
        }
        else
        {
            const int n = GenerateArcPoints(static_cast<int>(previousX * 100), static_cast<int>(previousY * 100),
                                            static_cast<int>(x * 100), static_cast<int>(y * 100), a, arc);
            for (int k = 0; k < n; ++k)
                AddOutlinePoint(arc[static_cast<std::size_t>(k)].GetWidth(), arc[static_cast<std::size_t>(k)].GetHeight(),
                                rotation, 1, ox * 100, oy * 100, mirror, points);
        }
        previousX = x;
        previousY = y;
    }
    if (points.empty())
        return false;

    // Quarter turns go about the board's centre; subtracting shift then brings the turned board
    // back to the top left corner. For a 160 x 100 mm board with an extent of 16000 the centre is
    // (8000, 11000) and shift is 3000: the corner (16000, 16000) turns to (3000, 19000) and ends
    // at (0, 16000).
    const double theta = 90.0 * m_orientation;
    const double cx = (m_extents[2] - m_extents[0]) / 2;
    const double cy = m_squareExtent - (m_extents[3] - m_extents[1]) / 2;
    const long long shift = (m_extents[2] - m_extents[0]) / 2 - (m_extents[3] - m_extents[1]) / 2;
    long long minX = 32767;
    long long minY = 32767;
    long long maxX = -32768;
    long long maxY = -32768;
    for (auto& [x, y] : points)
    {
        if (theta != 0)
            TurnPoint(x, y, cx, cy, theta);
        if (m_orientation == 1 || m_orientation == 3)
        {
            x -= shift;
            y -= shift;
        }
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    if (hole)
    {
        const long long r = DrawingCoordinate(diameter * 0.5 * 100);
        const auto [left, top] = ToDevice(static_cast<double>(points[0].first - r), static_cast<double>(points[0].second + r));
        const auto [right, bottom] =
            ToDevice(static_cast<double>(points[0].first + r), static_cast<double>(points[0].second - r));
        canvas.FillEllipse(left, top, right, bottom, false);
        minX = points[0].first - r;
        maxX = points[0].first + r;
        minY = points[0].second - r;
        maxY = points[0].second + r;
    }
    else
    {
        std::vector<std::pair<double, double>> device;
        device.reserve(points.size());
        for (const auto& [x, y] : points)
            device.push_back(ToDevice(static_cast<double>(x), static_cast<double>(y)));
        canvas.FillPolygon(device, white);
    }
    // Top is the larger y. A shape wholly beside the picture gives a reversed rectangle, which
    // ComputeComponentCoverage rejects: x from -500 to -100 gives left 0 and right -100.
    rect[0] = std::max(minX, 0LL);
    rect[1] = std::min(maxY, static_cast<long long>(m_squareExtent));
    rect[2] = std::min(maxX, static_cast<long long>(m_squareExtent));
    rect[3] = std::max(minY, 0LL);
    return true;
}

// Draws the outline in white, then cutouts and holes in black. The order matters, as filling the
// outline later would close the openings again.
BOOL CNodeHolder::RasteriseBoard(CPcb* board)
{
    if (!ChooseBitmapScale())
        return FALSE;
    CBitmapBuffer canvas(m_bitmapSide, m_bitmapSide);
    if (!canvas.HasBits())
        return FALSE;
    if (const CBoardOutline* outline = board->GetBoardOutline())
    {
        // DrawEntity reads m_orientation, so it is set before the first loop is drawn.
        m_orientation = board->GetOrientation();
        long long rect[4];
        DrawEntity(canvas, 0, 0, 0, *outline, true, 0, 0, true, rect);
        for (int loop = 0; loop < outline->GetCutoutCount(); ++loop)
            DrawEntity(canvas, 0, 0, 0, *outline, false, loop, 0, false, rect);
        for (int i = 0; i < board->GetDrilledHoleCount(); ++i)
            DrawEntity(canvas, 0, 0, 0, *board->GetDrilledHole(i), true, 0, 0, false, rect);
    }
    ComputeBoardCoverage(board, canvas);
    return TRUE;
}

void CNodeHolder::ComputeBoardCoverage(const CPcb* board, const CBitmapBuffer& canvas)
{
    int w = 0;
    int h = 0;
    GetNodePixelSize(w, h);
    m_nodePixelWidth = w;
    const double cellArea = m_cellSize.GetWidth() * m_cellSize.GetHeight();
    double thickness = 0;
    CMillimeters t;
    if (const CBoardOutline* outline = board->GetBoardOutline(); outline && outline->GetThickness(t))
        thickness = t.GetMillimeters();
    double density = 0;
    if (const CEntityProperties* laminate = board->GetMaterial(0); !laminate || !laminate->GetDensity(density))
        density = 0;
    if (w <= 0 || h <= 0)
        return;
    for (int r = 0; r < m_grid.GetRowCount(); ++r)
        for (int c = 0; c < m_grid.GetColumnCount(); ++c)
        {
            CLogicalNode* node = GetNode(r, c);
            if (!node)
                continue;
            // Grid rows run across the picture and grid columns down it, so r goes with the pixel
            // x and c with the pixel y.
            const double f = static_cast<double>(canvas.CountSetPixels(r * w, c * h, w, h)) / (static_cast<double>(w) * h);
            // Both faces count, hence the factor 2: a 10 x 10 mm cell that is half white gets 2 *
            // 0.5 * 100 = 100 square millimetres.
            node->SetPlanArea(2.0 * f * cellArea);
            CGram mass;
            // Cubic millimetres times kg per cubic metre, divided by 1e6, give grams: 1.6 * 100 *
            // 1900 / 1e6 = 0.304 g for a full cell.
            mass.SetGrams(thickness * cellArea * f / 1000000.0 * density);
            node->SetBoardMass(mass);
        }
}

// Components share one canvas in turn: draw, count, clear. Counting has to come between the other
// two, since a white pixel does not tell which component it belongs to.
BOOL CNodeHolder::RasteriseComponents(CPcb* board, int side)
{
    if (!ChooseBitmapScale())
        return FALSE;
    CBitmapBuffer canvas(m_bitmapSide, m_bitmapSide);
    if (!canvas.HasBits())
        return FALSE;
    // The side's old entries go first, or a repeated build would list the same component twice in
    // a node.
    for (int r = 0; r < m_grid.GetRowCount(); ++r)
        for (int c = 0; c < m_grid.GetColumnCount(); ++c)
            if (CLogicalNode* node = GetNode(r, c))
                node->RemoveAllPlacements(side);
    for (int i = 0; i < board->GetComponentPlacementCount(); ++i)
    {
        CComponentPlacement* placement = board->GetComponentPlacement(i);
        if (!IsPlacementOnSide(placement, side))
            continue;
        const CComponentDefinition* definition = board->GetComponentDefinition(placement);
        if (!definition)
            continue;
        double x = 0;
        double y = 0;
        double rotation = 0;
        placement->GetPoint(0, x, y, rotation);
        const long long ox = DrawingCoordinate(x);
        const long long oy = DrawingCoordinate(y);
        m_orientation = board->GetOrientation();
        if (definition->GetPointCount() == 0)
            continue;
        long long rect[4];
        const int mirror = side == 2 ? 1 : 0;
        if (!DrawEntity(canvas, ox, oy, rotation, *definition, true, 0, mirror, true, rect))
            continue;
        long long unused[4];
        // The opening is blackened before the count, so it adds nothing to cover or share. Its
        // rectangle is dropped, because counting and clearing need that of the main loop.
        if (definition->GetCutoutPointCount(0) > 0)
            DrawEntity(canvas, ox, oy, rotation, *definition, false, 0, mirror, false, unused);
        ComputeComponentCoverage(canvas, board, placement, side, rect);
        // The next component starts on black: only the rows this one can
        // have drawn are cleared (its points lie inside the rectangle).
        const double top = ToDevice(0, static_cast<double>(rect[1])).second;
        const double bottom = ToDevice(0, static_cast<double>(rect[3])).second;
        const double rows = canvas.GetHeight();
        // Clamping comes before the cast, as a double outside the int range cannot be converted.
        // The two spare rows at each end allow for rounding at the edges.
        if (std::isfinite(top) && std::isfinite(bottom))
            canvas.ClearRows(static_cast<int>(std::clamp(std::floor(top), -2.0, rows + 2.0)) - 2,
                             static_cast<int>(std::clamp(std::ceil(bottom), -2.0, rows + 2.0)) + 2);
        else
            canvas.ClearRows(0, canvas.GetHeight() - 1);
    }
    return TRUE;
}

// Turns the pixels of the component on the canvas into two percentages per node: cover relates
// them to the node's square, share to the whole component.
void CNodeHolder::ComputeComponentCoverage(const CBitmapBuffer& canvas, CPcb* board, CComponentPlacement* placement,
                                           int side, const long long rect[4])
{
    const CComponentDefinition* definition = board->GetComponentDefinition(placement);
    CMillimeters height;
    if (!definition || !definition->GetHeight(height))
        height = CMillimeters(0.0, kLengthMillimeters);
    placement->SetHeight(height);
    int w = 0;
    int h = 0;
    GetNodePixelSize(w, h);
    m_nodePixelWidth = w;
    const long long cellX = static_cast<long long>(static_cast<int>(m_cellSize.GetWidth()) * 100);
    const long long cellY = static_cast<long long>(static_cast<int>(m_cellSize.GetHeight()) * 100);
    if (w <= 0 || h <= 0 || cellX <= 0 || cellY <= 0 || rect[0] > rect[2] || rect[3] > rect[1])
        return;
    // With 10 mm cells, cellX is 1000 and a rectangle from 2500 to 4200 touches rows 2 to 4.
    // Columns count down from the upper edge, so the first one comes from the rectangle's top:
    // (16000 - 15500) / 1000 = 0.
    const int firstRow = static_cast<int>(rect[0] / cellX);
    const int firstColumn = static_cast<int>((m_squareExtent - rect[1]) / cellY);
    const int lastRow = static_cast<int>(std::min<long long>(rect[2] / cellX, m_grid.GetRowCount() - 1));
    const int lastColumn = static_cast<int>(std::min<long long>((m_squareExtent - rect[3]) / cellY, m_grid.GetColumnCount() - 1));

    const auto [left, top] = ToDevice(static_cast<double>(rect[0]), static_cast<double>(rect[1]));
    const auto [right, bottom] = ToDevice(static_cast<double>(rect[2]), static_cast<double>(rect[3]));
    // One more pixel on each side keeps edge pixels, cut off by the casts, in the total that the
    // shares are divided by.
    const int l = static_cast<int>(left) - 1;
    const int t = static_cast<int>(top) - 1;
    const int rr = static_cast<int>(right) + 1;
    const int b = static_cast<int>(bottom) + 1;
    double total = (right - left) * (bottom - top);
    if (rr > l && b > t)
        total = canvas.CountSetPixels(l, t, rr - l + 1, b - t + 1);
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = firstColumn; c <= lastColumn; ++c)
        {
            CLogicalNode* node = GetNode(r, c);
            if (!node || total <= 0)
                continue;
            // With 2500 pixels per node, 500 of them white, and 2000 for the whole component,
            // cover is 20 and share 25. A node in the rectangle that the shape itself misses gets
            // the placement too, with 0 for both.
            const int n = canvas.CountSetPixels(r * w, c * h, w, h);
            placement->SetNodeCover(static_cast<double>(n) / (static_cast<double>(w) * h) * 100.0);
            placement->SetComponentShare(static_cast<double>(n) / total * 100.0);
            node->AddPlacement(side, placement);
        }
}

// Runs the stages in the order they feed each other. When m_nodesCreated is not 1 it reports
// success after the extents, without drawing anything.
int CNodeHolder::Build(CPcb* board, int mode, int withTop, int withBottom)
{
    if (!ComputeBoardExtents(board))
        return 0;
    m_buildMode = mode;
    m_buildPlacementCount = board->GetComponentPlacementCount();
    if (m_nodesCreated != 1)
        return 1;
    // A board whose picture does not fit even at the coarsest scale is not
    // built: its nodes would hold no areas.
    if (!RasteriseBoard(board))
        return 0;
    if (withTop == 1 && !RasteriseComponents(board, 1))
        return 0;
    if (withBottom == 1 && !RasteriseComponents(board, 2))
        return 0;
    // Kind 3 stores the conductance that kinds 4 and 5 read back, so it must run before them. The
    // kinds also build on the plan areas and placements left by the pictures.
    for (int kind : {0, 2, 3, 4, 5})
        ComputeNodeProperty(board, kind);
    if (!ComputeNodeMasses(board))
        return 0;
    // Recorded after the last stage that can fail, so a failed run does not set m_built.
    m_built = 1;
    m_buildBoard = board;
    m_buildMode = mode;
    m_buildTop = withTop;
    m_buildBottom = withBottom;
    return 1;
}
