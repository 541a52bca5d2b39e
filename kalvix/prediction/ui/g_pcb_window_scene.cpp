// What the board window's groups hold: the board cells and outline, the
// components as solids, outlines and labels, the node grid, the drilled
// holes, the probe markers and the arrow; and the recolouring of the cells.
#include "kalvix/graph/calculated_palette.h"
#include "kalvix/foundation/member_ptr.h"
#include "kalvix/prediction/ui/g_pcb_board.h"
#include "kalvix/prediction/ui/g_pcb_utils.h"
#include "kalvix/prediction/ui/g_pcb_window.h"
#include "platform/scene3d/scene3d.h"
#include "platform/scene3d/tessellator.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPcbPickTag = 1;
// Lower limit for side walls: a board or an extruded component this thin or thinner gets its faces
// but no wall between them.
constexpr double kPcbThinBoard = 0.01;
// Serves both as an area tolerance, when a clipped cell is compared with a full one, and as a
// tolerance in degrees, when a rotation is tested for a quarter turn.
constexpr double kPcbSameLength = 1e-9;
constexpr double kPcbPiValue = 3.14159265358979323846;
constexpr COLORREF kPcbCellGreen = 0x00FF00;
constexpr COLORREF kPcbCellNoCallback = 0xFFFFFF;
// A COLORREF holds red in its lowest byte, so this value is cyan, whereas kPcbYellow below is in
// red, green, blue order.
constexpr COLORREF kPcbCellNoValue = 0xFFFF00;

const float kPcbWhite[4] = {1, 1, 1, 0};
const float kPcbGreen[4] = {0, 1, 0, 0};
const float kPcbYellow[4] = {1, 1, 0, 0};
const float kPcbBlack[4] = {0, 0, 0, 0};

// Limits node names. The prefix counts towards the length: "Probe: " takes 7 of the 19 characters
// and leaves 12 for the label, "Comp " takes 5 of 99 and leaves 94.
CString PcbTruncated(const CString& text, int length)
{
    return text.GetLength() > length ? text.Left(length) : text;
}

// Whether a point lies inside a polygon of x, y pairs (even-odd).
bool PcbInside(const std::vector<double>& xy, double x, double y)
{
    // Counts the polygon edges met by a ray going from the point towards larger x; an odd count
    // means inside. For the square (0,0)-(10,10) and the point (5,5) just the right edge lies
    // ahead, so the result is true. A polygon without points gives false.
    bool inside = false;
    const size_t n = xy.size() / 2;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const double xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
        // The two strict comparisons count a vertex lying exactly at height y for one side only,
        // and they skip horizontal edges, so the division never meets yj == yi. In consequence a
        // point at the polygon's greatest y counts as outside, while one at its smallest y can
        // count as inside.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

// Whether the segment (ax, ay)-(bx, by) passes through the open rectangle.
bool PcbCrossesRect(double ax, double ay, double bx, double by, double x0, double y0, double x1, double y1)
{
    // Liang-Barsky clipping: t0 and t1 bound the part of the segment within the four sides, and
    // the midpoint of that part decides. For the rectangle (0,0)-(3,3) and the segment
    // (-1,1)-(5,1), t0 becomes 1/6 and t1 2/3; the midpoint is (1.5,1), so it crosses.
    double t0 = 0.0, t1 = 1.0;
    const double dx = bx - ax, dy = by - ay;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax - x0, x1 - ax, ay - y0, y1 - ay};
    for (int k = 0; k < 4; ++k) {
        // The segment runs parallel to this side, or has no length: there is nothing to divide by,
        // and it is either wholly beyond the side or not limited by it.
        if (p[k] == 0.0) {
            if (q[k] < 0.0)
                return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // The part inside the closed rectangle; one along its edge stays out.
    const double mx = ax + dx * (t0 + t1) / 2, my = ay + dy * (t0 + t1) / 2;
    // The strict comparisons also reject a segment that just touches a corner, where t0 equals t1
    // and the midpoint is the corner itself.
    return mx > x0 && mx < x1 && my > y0 && my < y1;
}

// Turns x, y pairs into x, y, z floats at one height. With reverse the points come out in the
// opposite order, which flips the winding so that a face laid out to be seen from above faces down
// instead.
std::vector<float> PcbFloats(const std::vector<double>& xy, double z, bool reverse = false)
{
    std::vector<float> out;
    const size_t n = xy.size() / 2;
    out.reserve(n * 3);
    for (size_t k = 0; k < n; ++k) {
        const size_t i = reverse ? n - 1 - k : k;
        out.push_back(static_cast<float>(xy[2 * i]));
        out.push_back(static_cast<float>(xy[2 * i + 1]));
        out.push_back(static_cast<float>(z));
    }
    return out;
}

// Builds a triangle strip of alternating top and bottom vertices along the line. With close the
// first pair is repeated at the end: a rectangle gives 10 vertices instead of 8. A closed wall
// needs at least one point, because the index is taken modulo n; the cell polygons passed here
// have three or more.
std::vector<float> PcbWall(const std::vector<double>& xy, double zTop, double zBottom, bool close)
{
    std::vector<float> out;
    const size_t n = xy.size() / 2;
    for (size_t k = 0; k < n + (close ? 1 : 0); ++k) {
        const size_t i = k % n;
        const float x = static_cast<float>(xy[2 * i]), y = static_cast<float>(xy[2 * i + 1]);
        out.insert(out.end(), {x, y, static_cast<float>(zTop), x, y, static_cast<float>(zBottom)});
    }
    return out;
}

} // namespace

void CGPcbWindow::SetMaterial(const float rgba[4])
{
    m_scene->Material(rgba);
}

// Fills one contour of x, y, z triples by the odd winding rule. The tessellator may answer with
// several primitives of different modes, so each goes into the scene as its own vertex list.
// normalZ is 1 for faces that look up and -1 for faces that look down. Without a tessellator
// nothing is added.
void CGPcbWindow::EmitPolygonFill(const std::vector<double>& xyz, double normalZ)
{
    CScene3DTessellator* tess = m_utils->GetTessellator();
    if (tess == nullptr)
        return;
    const double normal[3] = {0, 0, normalZ};
    for (const CScene3DTessellator::SPrimitive& p : tess->Fill({xyz}, kTessWindingOdd, normal)) {
        std::vector<float> f(p.xyz.begin(), p.xyz.end());
        m_scene->VertexList(p.mode, f.data(), static_cast<int>(f.size() / 3));
    }
}

void CGPcbWindow::EmitTessellated(const std::vector<double>& xy, double z, double normalZ)
{
    std::vector<double> xyz;
    xyz.reserve(xy.size() / 2 * 3);
    for (size_t i = 0; i + 1 < xy.size(); i += 2)
        xyz.insert(xyz.end(), {xy[i], xy[i + 1], z});
    EmitPolygonFill(xyz, normalZ);
}

// Picks the colour in three steps: plain green when values are not shown, white when no callback
// is set, and otherwise the palette's colour for the value. A callback result below 1 means the
// cell has no value. The callback receives the cell's column and row, not node numbers.
COLORREF CGPcbWindow::CellColour(int column, int row) const
{
    if (!m_colourByValue)
        return kPcbCellGreen;
    if (m_cellValue == nullptr)
        return kPcbCellNoCallback;
    double value = 0.0;
    if (m_cellValue->Invoke(kEventCellValue, column, row, &value) >= 1)
        return m_palette->GetColour(value);
    return kPcbCellNoValue;
}

bool CGPcbWindow::GetCellNode(int column, int row, int& nodeX, int& nodeY) const
{
    // The size check covers a grid whose counts were set while the cells are not built, or are
    // built for a smaller grid. On false the output arguments are left untouched.
    if (column < 0 || row < 0 || column >= m_cellColumns || row >= m_cellRows ||
        m_cells.size() < static_cast<size_t>(m_cellColumns * m_cellRows))
        return false;
    const SCell& cell = m_cells[static_cast<size_t>(row * m_cellColumns + column)];
    nodeX = cell.nodeX, nodeY = cell.nodeY;
    return true;
}

bool CGPcbWindow::GetCellColour(int column, int row, COLORREF& colour) const
{
    if (column < 0 || row < 0 || column >= m_cellColumns || row >= m_cellRows ||
        m_cells.size() < static_cast<size_t>(m_cellColumns * m_cellRows))
        return false;
    colour = m_cells[static_cast<size_t>(row * m_cellColumns + column)].colour;
    return true;
}

// Gives 0 for a cell that lies wholly off the board as well as for one outside the grid, 1 for a
// full cell, and more when the outline cuts the cell into separate pieces.
int CGPcbWindow::GetCellPolygonCount(int column, int row) const
{
    if (column < 0 || row < 0 || column >= m_cellColumns || row >= m_cellRows ||
        m_cells.size() < static_cast<size_t>(m_cellColumns * m_cellRows))
        return 0;
    return static_cast<int>(m_cells[static_cast<size_t>(row * m_cellColumns + column)].polygons.size());
}

// Changes the colour nodes in place, so the geometry need not be built again. The value callback
// is asked once per cell on every call, even for cells that have nothing drawn.
void CGPcbWindow::RecolourCells()
{
    if (m_cells.empty() || m_cellColumns <= 0)
        return;
    for (int row = 0; row < m_cellRows; ++row)
        for (int column = 0; column < m_cellColumns; ++column) {
            SCell& cell = m_cells[static_cast<size_t>(row * m_cellColumns + column)];
            const COLORREF colour = CellColour(column, row);
            // Cells off the board have no colour node; they are skipped and keep the colour they
            // were given when built.
            if (colour == cell.colour || cell.colourNode == nullptr)
                continue;
            cell.colour = colour;
            float rgba[4];
            CGPCBUtils::ColourToRGBA(colour, rgba);
            m_scene->SetColour(cell.colourNode, rgba[0], rgba[1], rgba[2]);
        }
}

void CGPcbWindow::FillBoardCells()
{
    // The old cells hold pointers to colour nodes of an earlier build, so they go first. If the
    // board data is then found unusable the list stays empty, and the cell getters report that
    // there is no cell.
    m_cells.clear();
    // A copy, because the rotation below changes the points and the board's own outline must stay
    // as it is.
    std::vector<double> outline = m_board->GetOutline();
    int nodesX, nodesY;
    double nodeW, nodeH;
    m_board->GetNodeGrid(nodesX, nodesY);
    m_board->GetNodeSize(nodeW, nodeH);
    // Six numbers are three points, the fewest that enclose an area.
    if (outline.size() < 6 || nodesX <= 0 || nodesY <= 0 || nodeW <= 0 || nodeH <= 0)
        return;
    auto extents = [&outline](double& minX, double& maxX, double& minY, double& maxY) {
        minX = minY = 1e300, maxX = maxY = -1e300;
        for (size_t i = 0; i + 1 < outline.size(); i += 2) {
            minX = std::min(minX, outline[i]), maxX = std::max(maxX, outline[i]);
            minY = std::min(minY, outline[i + 1]), maxY = std::max(maxY, outline[i + 1]);
        }
    };
    double minX, maxX, minY, maxY;
    extents(minX, maxX, minY, maxY);
    const double rotation = m_board->GetRotation();
    if (rotation > 0) {
        // The node grid is already turned: so is the outline it is cut to.
        const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2, a = rotation * kPcbPiValue / 180.0;
        // Turns the outline counter-clockwise about the centre of its bounding box. A 100 by 60
        // board at the origin turned by 90 degrees has its centre at (50,30); its corner (0,0)
        // goes to (80,-20) and (100,60) to (20,80), so it now spans 20 to 80 in x and -20 to 80 in
        // y.
        const double c = std::cos(a), s = std::sin(a);
        for (size_t i = 0; i + 1 < outline.size(); i += 2) {
            const double x = outline[i] - cx, y = outline[i + 1] - cy;
            outline[i] = cx + c * x - s * y;
            outline[i + 1] = cy + s * x + c * y;
        }
        // The bounding box has changed with the turn, and the cell positions and the shift to the
        // origin are both taken from it.
        extents(minX, maxX, minY, maxY);
    }
    const int pitch = m_cellPitch;
    int columns = m_cellColumns, rows = m_cellRows;
    // Without a preset grid the counts are rounded up so that leftover nodes get a cell: 100 nodes
    // at a pitch of 3 give 34 columns, the last covering one node. The counts are stored in the
    // members because the getters and RecolourCells index by them. The pitch must be above zero.
    if (columns <= 0 || rows <= 0) {
        columns = m_cellColumns = (nodesX + pitch - 1) / pitch;
        rows = m_cellRows = (nodesY + pitch - 1) / pitch;
    }
    const double cellW = pitch * nodeW, cellH = pitch * nodeH;
    const double thickness = m_board->GetThickness();
    const double boardHeight = nodesY * nodeH;
    std::vector<double> outlineXyz;
    for (size_t i = 0; i + 1 < outline.size(); i += 2)
        outlineXyz.insert(outlineXyz.end(), {outline[i], outline[i + 1], 0.0});
    CScene3DTessellator* tess = m_utils->GetTessellator();
    const double up[3] = {0, 0, 1};

    // Cells are stored row by row with columns, not columns + 1, as the stride, so indices end at
    // columns * rows - 1 and the further entries keep their defaults.
    m_cells.resize(static_cast<size_t>((columns + 1) * (rows + 1)));
    // Moves the left edge of the outline to x = 0 and its top edge to the height of the node grid,
    // which FillGrid draws from the origin. With an outline from y = 10 to 70 and a grid 60 high
    // the shift is -10.
    m_scene->Translate(-minX, boardHeight - maxY, 0);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            SCell& cell = m_cells[static_cast<size_t>(j * columns + i)];
            // The middle node of the cell stands for it. At a pitch of 3 column 0 gives node 1; in
            // a grid of 100 nodes column 33 would give node 100 and is held at 99.
            cell.nodeX = std::clamp(pitch * i + pitch / 2, 0, nodesX - 1);
            cell.nodeY = std::clamp(pitch * j + pitch / 2, 0, nodesY - 1);
            cell.colour = CellColour(i, j);
            // Row 0 lies along the top edge and rows run downwards, against the y axis. The
            // rectangle's corners go counter-clockwise, which the upward faces rely on.
            const double x0 = minX + i * cellW, x1 = x0 + cellW, y1 = maxY - j * cellH, y0 = y1 - cellH;
            const std::vector<double> rect = {x0, y0, x1, y0, x1, y1, x0, y1};
            // A cell wholly inside the outline needs no clipping.
            bool inside = PcbInside(outline, x0, y0) && PcbInside(outline, x1, y0) && PcbInside(outline, x1, y1) &&
                          PcbInside(outline, x0, y1);
            // Nor may an edge of the outline (a slot narrower than the cell)
            // pass through it.
            const size_t points = outline.size() / 2;
            for (size_t k = 0; inside && k < points; ++k) {
                const size_t next = (k + 1) % points;
                if (PcbCrossesRect(outline[2 * k], outline[2 * k + 1], outline[2 * next], outline[2 * next + 1], x0,
                                   y0, x1, y1))
                    inside = false;
            }
            // Passing both tests, corners inside and no outline edge through the middle, makes the
            // cell full without the cost of a clip.
            if (inside) {
                cell.polygons.push_back(rect);
                cell.full = true;
            } else if (tess != nullptr) {
                const std::vector<double> rectXyz = {x0, y0, 0, x1, y0, 0, x1, y1, 0, x0, y1, 0};
                // Where the rectangle and the outline overlap, their winding numbers add up to two
                // in size if both run the same way round, so this rule returns their intersection.
                // The boundary is wanted here rather than triangles, since the walls are built
                // from it.
                for (const auto& contour : tess->Boundary({rectXyz, outlineXyz}, kTessWindingAbsGeqTwo, up)) {
                    std::vector<double> xy;
                    for (size_t k = 0; k + 2 < contour.size(); k += 3)
                        xy.insert(xy.end(), {contour[k], contour[k + 1]});
                    // Fewer than three points enclose nothing and are dropped.
                    if (xy.size() >= 6)
                        cell.polygons.push_back(std::move(xy));
                }
                // A clip that gives back the whole rectangle is a full cell.
                if (cell.polygons.size() == 1 && cell.polygons[0].size() == 8) {
                    // Cells of the top row come this way even on a rectangular board, because
                    // PcbInside counts points at the greatest y as outside. The shoelace sum gives
                    // twice the area: a 3 by 3 cell yields 18, halved to 9, equal to cellW *
                    // cellH. Having four points matters as well, because full cells are drawn as
                    // fans of exactly 4 vertices.
                    double a = 0;
                    const auto& p = cell.polygons[0];
                    for (size_t k = 0; k < 4; ++k)
                        a += p[2 * k] * p[(2 * k + 3) % 8] - p[(2 * k + 2) % 8] * p[2 * k + 1];
                    cell.full = std::fabs(std::fabs(a) / 2 - cellW * cellH) < kPcbSameLength;
                }
            }
            // Off the board: no nodes are made and colourNode stays null, which RecolourCells
            // checks for.
            if (cell.polygons.empty())
                continue;
            float rgba[4];
            CGPCBUtils::ColourToRGBA(cell.colour, rgba);
            // One colour node stands before the cell's primitives and covers them together, so
            // changing it later recolours top, walls and bottom at once.
            cell.colourNode = m_scene->Colour(rgba[0], rgba[1], rgba[2]);
            CString name;
            // The name carries the representative node, not the column and row: at a pitch of 3
            // the cell in column 2, row 0 is "Cell 7,1".
            name.Format("Cell %d,%d", cell.nodeX, cell.nodeY);
            m_scene->SetNodeName(cell.colourNode, name);
            m_scene->SetNodeTag(cell.colourNode, kPcbPickTag);
            const bool border = i == 0 || j == 0 || i == columns - 1 || j == rows - 1;
            for (const std::vector<double>& polygon : cell.polygons) {
                if (cell.full) {
                    const std::vector<float> top = PcbFloats(polygon, 0);
                    m_scene->SetNodeName(m_scene->VertexList(kScene3DTriangleFan, top.data(), 4), "PCBoard");
                } else {
                    EmitTessellated(polygon, 0, 1);
                }
                // A full cell in the interior has neighbours or clipped cells' walls at its sides,
                // so its own walls are left out. Clipped cells and those at the rim of the grid
                // get a wall around the whole polygon.
                if (thickness > kPcbThinBoard && (border || !cell.full)) {
                    const std::vector<float> wall = PcbWall(polygon, 0, -thickness, true);
                    m_scene->SetNodeName(m_scene->VertexList(kScene3DTriangleStrip, wall.data(),
                                                             static_cast<int>(wall.size() / 3)),
                                         "PCBoard");
                }
                // The bottom is built even for a thin board that has no walls; its points are
                // reversed so that it faces down.
                if (cell.full) {
                    const std::vector<float> bottom = PcbFloats(polygon, -thickness, true);
                    m_scene->SetNodeName(m_scene->VertexList(kScene3DTriangleFan, bottom.data(), 4), "PCBoard");
                } else {
                    EmitTessellated(polygon, -thickness, -1);
                }
            }
        }
    // Primitives the tessellator gave carry the board's name as well.
    for (SScene3DNode* n = m_scene->GroupGetFirstNode(m_groups[kGroupBoard]); n != nullptr;
         n = m_scene->GetNextSibling(n))
        if (m_scene->GetNodeKind(n) == kScene3DVertexList)
            m_scene->SetNodeName(n, "PCBoard");
}

void CGPcbWindow::FillBoardOutline()
{
    const std::vector<double>& outline = m_board->GetOutline();
    // Two points are enough here, as a line is drawn and not an area.
    if (outline.size() < 4)
        return;
    double minX, maxX, minY, maxY;
    m_board->GetOutlineExtents(minX, maxX, minY, maxY);
    int nodesX, nodesY;
    double nodeW, nodeH;
    m_board->GetNodeGrid(nodesX, nodesY);
    m_board->GetNodeSize(nodeW, nodeH);
    m_scene->Translate(-minX, nodesY * nodeH - maxY, 0);
    SetMaterial(kPcbGreen);
    const double thickness = m_board->GetThickness();
    if (thickness > kPcbThinBoard) {
        // Neither the wall nor the line strip below joins its last point to the first, so the ring
        // is closed only when the outline repeats its first point at the end.
        const std::vector<float> wall = PcbWall(outline, 0, -thickness, false);
        // There is no top or bottom face in this group, so the inner side of the wall can be seen
        // and must be drawn too. The mode is set back straight after, for whatever follows.
        m_scene->FaceMode(kScene3DFaceBoth);
        m_scene->VertexList(kScene3DTriangleStrip, wall.data(), static_cast<int>(wall.size() / 3));
        m_scene->FaceMode(kScene3DFaceFront);
    }
    const std::vector<float> line = PcbFloats(outline, 0);
    m_scene->VertexList(kScene3DLineStrip, line.data(), static_cast<int>(line.size() / 3));
}

void CGPcbWindow::FillComponents()
{
    FillComponentGroups(0);
}

void CGPcbWindow::FillComponentOutlines()
{
    FillComponentGroups(1);
}

void CGPcbWindow::FillComponentLabels()
{
    FillComponentGroups(2);
}

// Shared by the three component groups: mode 0 makes solids, 1 outlines and 2 labels. Each
// component gets a group of its own with the same name in every mode, even if nothing is put into
// it, as for a component too small for a label.
void CGPcbWindow::FillComponentGroups(int mode)
{
    for (int i = 0; i < m_board->GetComponentCount(); ++i) {
        const CGComponent& component = *m_board->GetComponent(i);
        const CString name = PcbTruncated("Comp " + component.GetName(), 99);
        SScene3DNode* group = m_scene->BeginGroup();
        m_scene->SetNodeName(group, name);
        if (mode == 2)
            EmitComponentLabel(component);
        else
            EmitComponent(component, mode);
        // The primitives are named like their group; solids are picked.
        for (SScene3DNode* n = m_scene->GroupGetFirstNode(group); n != nullptr; n = m_scene->GetNextSibling(n)) {
            // Colour and transform nodes stay unnamed. The pick tag is given in mode 0 alone, so
            // outlines and labels do not carry it.
            const int kind = m_scene->GetNodeKind(n);
            if (kind == kScene3DBox || kind == kScene3DCylinder || kind == kScene3DVertexList || kind == kScene3DText) {
                m_scene->SetNodeName(n, name);
                if (mode == 0)
                    m_scene->SetNodeTag(n, kPcbPickTag);
            }
        }
        m_scene->EndGroup();
    }
}

void CGPcbWindow::EmitComponent(const CGComponent& component, int mode)
{
    // What dims holds depends on the shape: width, depth and height for a box, radius and length
    // for a cylinder, and the height first for an extruded outline. The board's top is at z = 0
    // and its underside at -t.
    double dims[4];
    std::vector<double> outline;
    const int shape = component.GetShape(dims, &outline);
    double x, y;
    component.GetPosition(x, y);
    const double t = m_board->GetThickness(), angle = component.GetRotation();
    const bool top = component.IsTop() != 0;
    float rgba[4];
    component.GetColour(rgba);
    // Components without height are drawn in the window's component colour in place of their own;
    // horizontal cylinders keep theirs in either case.
    const bool flat = component.GetComponentHeight() == 0.0 && shape != CGComponent::kHorizontalCylinder;
    if (flat)
        CGPCBUtils::ColourToRGBA(m_componentColour, rgba);
    m_scene->Colour(rgba[0], rgba[1], rgba[2]);
    switch (shape) {
    case CGComponent::kBox: {
        const double h = dims[2];
        m_scene->Translate(x, y, 0);
        m_scene->Rotate(angle, 0, 0, 1);
        // A box underneath starts at the underside and grows down: with t = 1.6 and h = 2 it
        // reaches from -1.6 to -3.6.
        if (top)
            m_scene->Box(0, 0, 0, dims[0], dims[1], h);
        else
            m_scene->Box(0, 0, -t, dims[0], dims[1], -(h + t));
        break;
    }
    case CGComponent::kHorizontalCylinder:
        // The axis is set one radius away from the surface, so the cylinder lies on the board
        // instead of being sunk into it.
        m_scene->Translate(x, y, top ? dims[0] : -(dims[0] + t));
        m_scene->Rotate(90, 0, 1, 0);
        m_scene->Rotate(angle, 0, 0, 1);
        m_scene->Cylinder(dims[1], dims[0]);
        break;
    case CGComponent::kVerticalCylinder:
        if (top) {
            m_scene->Translate(x, y, 0);
        } else {
            m_scene->Translate(x, y, -t);
            // The half turn about x makes the cylinder grow downwards from the underside.
            m_scene->Rotate(180, 1, 0, 0);
        }
        m_scene->Cylinder(dims[1], dims[0]);
        break;
    case CGComponent::kExtrudedOutline: {
        if (outline.size() < 6)
            break;
        const double h = dims[0];
        m_scene->Translate(x, y, 0.1);
        // After the half turn about y the local z axis points down, so the second shift lowers the
        // part: 0.1 - (t + 0.2) is -(t + 0.1), again 0.1 clear of the board. With t = 1.6 the base
        // lies at -1.7.
        if (!top) {
            m_scene->Rotate(180, 0, 1, 0);
            m_scene->Translate(0, 0, t + 0.2);
        }
        if (std::fabs(angle) > 0.1)
            m_scene->Rotate(angle, 0, 0, 1);
        // Only this shape looks at the mode, drawing just its contour at height h; boxes and
        // cylinders come out the same in modes 0 and 1.
        if (mode == 1) {
            const std::vector<float> line = PcbFloats(outline, h);
            m_scene->VertexList(kScene3DLineStrip, line.data(), static_cast<int>(line.size() / 3));
            break;
        }
        const int n = static_cast<int>(outline.size() / 2);
        // A fan from the first point is right only if it stays within the outline, so shapes that
        // need it go through the tessellator.
        if (component.NeedsTessellation()) {
            EmitTessellated(outline, h, 1);
        } else {
            const std::vector<float> face = PcbFloats(outline, h);
            m_scene->VertexList(kScene3DTriangleFan, face.data(), n);
        }
        if (h > kPcbThinBoard) {
            const std::vector<float> wall = PcbWall(outline, h, 0, false);
            m_scene->VertexList(kScene3DTriangleStrip, wall.data(), static_cast<int>(wall.size() / 3));
        }
        if (component.NeedsTessellation()) {
            EmitTessellated(outline, 0, -1);
        } else {
            const std::vector<float> face = PcbFloats(outline, 0, true);
            m_scene->VertexList(kScene3DTriangleFan, face.data(), n);
        }
        break;
    }
    default: break;
    }
}

void CGPcbWindow::EmitComponentLabel(const CGComponent& component)
{
    double dims[4];
    const int shape = component.GetShape(dims, nullptr);
    if (shape != CGComponent::kBox && shape != CGComponent::kExtrudedOutline)
        return;
    double minX, minY, maxX, maxY;
    component.GetExtents(minX, minY, maxX, maxY);
    const double w = std::fabs(maxX - minX), d = std::fabs(maxY - minY);
    // The lower bound keeps the divisions below valid when the zoom offset reaches or passes the
    // camera distance.
    const double dist = std::max(m_cameraDistance - m_zoomOffset, 1e-6);
    const double threshold = 3.0 * kPcbPiValue / 180.0;
    // Leaves out labels of components seen at 3 degrees or less in either direction. From a
    // distance of 100 a width of 5 spans about 2.9 degrees and gets none, a width of 6 about 3.4
    // and does. The zoom enters here, so a change of zoom shows only once the labels are filled
    // again.
    if (2 * std::atan(w / 2 / dist) <= threshold || 2 * std::atan(d / 2 / dist) <= threshold)
        return;
    double x, y;
    component.GetPosition(x, y);
    const double t = m_board->GetThickness(), angle = component.GetRotation();
    const bool top = component.IsTop() != 0;
    const CString text = component.GetLabelText();
    SetMaterial(kPcbWhite);
    if (shape == CGComponent::kBox) {
        const double h = dims[2];
        m_scene->Translate(x, y, 0);
        m_scene->Rotate(angle, 0, 0, 1);
        if (top) {
            m_scene->Translate(0.2 * dims[0], 0.8 * dims[1], h + 0.03);
        } else {
            // The turn about y mirrors x, so the text starts at -0.8 of the width: for a box 10
            // wide that is local -8, which is 8 on the box. The extra 0.03 keeps the text off the
            // face.
            m_scene->Rotate(180, 0, 1, 0);
            m_scene->Translate(-0.8 * dims[0], 0.8 * dims[1], h + t + 0.03);
        }
    } else {
        const double h = dims[0];
        m_scene->Translate(x, y, 0.1);
        if (!top) {
            m_scene->Rotate(180, 0, 1, 0);
            m_scene->Translate(0, 0, t + 0.2);
        }
        if (std::fabs(angle) > 0.1)
            m_scene->Rotate(angle, 0, 0, 1);
        m_scene->Translate(minX + 0.2 * w, minY + 0.2 * d, h + 0.03);
    }
    m_scene->Text(text, m_labelFont, 0.6 * w, 0.01, 0.6 * d);
}

void CGPcbWindow::FillGrid()
{
    int nodesX, nodesY;
    double nodeW, nodeH;
    m_board->GetNodeGrid(nodesX, nodesY);
    m_board->GetNodeSize(nodeW, nodeH);
    const double t = m_board->GetThickness();
    // The grid floats above the board by a share of its thickness, or by a fixed small gap if the
    // board has none.
    const double z = t > 0 ? 0.3 * t : 0.04;
    SScene3DNode* top = m_scene->BeginGroup();
    m_scene->SetNodeName(top, "GridTop");
    SetMaterial(kPcbBlack);
    for (int j = 0; j <= nodesY; ++j)
        m_scene->Line(0, j * nodeH, z, nodesX * nodeW, j * nodeH, z);
    for (int i = 0; i <= nodesX; ++i)
        m_scene->Line(i * nodeW, 0, z, i * nodeW, nodesY * nodeH, z);
    m_scene->EndGroup();
    // Draws the same lines a second time below the board. The shift takes them from z to -(z + t):
    // with t = 1.6, z is 0.48 and the copy lies at -2.08, 0.48 under the underside.
    m_scene->Translate(0, 0, -(2 * z + t));
    m_scene->Instance(top);
}

void CGPcbWindow::FillHoles()
{
    double minX, maxX, minY, maxY;
    m_board->GetOutlineExtents(minX, maxX, minY, maxY);
    // Half a percent of the board's shorter side: on a 100 by 60 board, holes with a radius below
    // 0.3 become a line with a point at each end.
    const double rmin = std::min(maxX - minX, maxY - minY) * 0.01 * 0.5;
    const double t = m_board->GetThickness();
    SetMaterial(kPcbBlack);
    for (int i = 0; i < m_board->GetHoleCount(); ++i) {
        double x, y, r;
        m_board->GetHole(i)->GetHole(x, y, r);
        // Push and Pop keep one hole's shift from adding to the next.
        m_scene->Push();
        // Starts 0.04 t under the board; the cylinder's length of 1.08 t then brings it out 0.04 t
        // above the top, so its ends do not coincide with the board's faces.
        m_scene->Translate(x, y, -1.04 * t);
        if (r < rmin) {
            m_scene->Line(0, 0, 0, 0, 0, t + 0.02);
            m_scene->Point(0, 0, 0, 1);
            m_scene->Point(0, 0, t + 0.02, 1);
        } else {
            m_scene->Cylinder(1.08 * t, r);
        }
        m_scene->Pop();
    }
}

void CGPcbWindow::FillProbes()
{
    // The marker size follows the view, so markers keep the size of the view in which they were
    // filled until they are built again.
    const double s = GetProbeMarkerSize();
    double minX, maxX, minY, maxY;
    m_board->GetOutlineExtents(minX, maxX, minY, maxY);
    int nodesX, nodesY;
    double nodeW, nodeH;
    m_board->GetNodeGrid(nodesX, nodesY);
    m_board->GetNodeSize(nodeW, nodeH);
    const double r = m_board->GetRotation();
    // At a quarter turn the board's extent along x is the outline's extent in y.
    const bool quarter = std::fabs(r - 90) < kPcbSameLength || std::fabs(r - 270) < kPcbSameLength;
    const double e = m_board->GetOutlinePointCount() > 0 ? (quarter ? maxY - minY : maxX - minX) : 0.0;
    // Probe positions count back from the far corner, hence the negated shift for each probe
    // below. With e = 100 and a grid 60 high, a probe at (10,20) stands at (90,40).
    m_scene->Translate(e, nodesY * nodeH, 0);
    double m = 4.0;
    for (int i = 0; i < m_board->GetComponentCount(); ++i)
        m = std::max(m, m_board->GetComponent(i)->GetComponentHeight());
    const double step = std::max(0.4, 0.025 * m);
    const double t = m_board->GetThickness();
    for (int i = 0; i < m_board->GetProbeCount(); ++i) {
        const CGProbeLocation& probe = *m_board->GetProbe(i);
        double x, y;
        probe.GetPosition(x, y);
        const bool top = probe.IsTop() != 0;
        const double base = top ? 0.0 : -t;
        // Markers rise above the tallest component, taken as at least 4, and each is one step
        // longer than the one before, so heads on one side differ in height. With m = 4 and a step
        // of 0.4 the first two are 4.4 and 4.8 long. Underneath, the same lengths are negative.
        const double zTop = top ? i * step + m + step : -(i * step + m + step);
        const CString name = PcbTruncated("Probe: " + probe.GetLabel(), 19);
        SScene3DNode* group = m_scene->BeginGroup();
        m_scene->SetNodeName(group, name);
        SetMaterial(kPcbYellow);
        m_scene->Translate(-x, -y, base);
        SScene3DNode* box = m_scene->Box(-s / 2, -s / 2, 0, s / 2, s / 2, zTop);
        m_scene->SetNodeName(box, name);
        // The box and both texts carry the probe's name and the pick tag; the black square does
        // not.
        m_scene->SetNodeTag(box, kPcbPickTag);
        SetMaterial(kPcbBlack);
        const float zo = static_cast<float>(top ? zTop + 0.8 * step : zTop - 0.8 * step);
        const float h = static_cast<float>(s / 2);
        const float square[] = {-h, -h, zo, h, -h, zo, h, h, zo, -h, h, zo};
        m_scene->VertexList(kScene3DLineLoop, square, 4);
        SetMaterial(kPcbWhite);
        // This is -0.3 s, which centres a text 0.6 s wide on the marker.
        const double corner = 0.2 * s - s / 2;
        const double first = top ? 0.8 * step + base : 0.8 * step;
        const double second = top ? 0.8 * step + zTop : std::fabs(zTop) + 0.8 * step;
        // Writes the label twice, near the foot and beyond the head, with the one meant to be read
        // from below turned over. A turned text has its z axis reversed, so its distance is given
        // as positive: a lower marker with zTop = -4.4 and a step of 0.4 gets 4.72, which lands at
        // -4.72, level with the square.
        for (int k = 0; k < 2; ++k) {
            const bool turned = top ? k == 0 : k == 1;
            m_scene->Push();
            if (turned)
                m_scene->Rotate(180, 0, 1, 0);
            m_scene->Translate(corner, corner, k == 0 ? first : second);
            SScene3DNode* text = m_scene->Text(probe.GetLabel(), m_labelFont, 0.6 * s, 0.01, 0.6 * s);
            m_scene->SetNodeName(text, name);
            m_scene->SetNodeTag(text, kPcbPickTag);
            m_scene->Pop();
        }
        m_scene->EndGroup();
    }
}

void CGPcbWindow::FillArrow()
{
    const double w = m_sceneWidth, d = m_sceneDepth;
    // The length is 12 percent of the scene's width, cut to 90 percent of the margin beside the
    // board if that is less. For a width of 100, a view of 130 gives 12, and a view of 110 gives
    // 4.5.
    const double g = std::min(0.12 * w, 0.9 * std::fabs(m_viewWidth / 2 - w / 2));
    SetMaterial(kPcbWhite);
    m_scene->Push();
    // The shape spans x from -1 to 0, so after scaling its tail is g / 20 from the board's edge
    // and its tip points to larger x: for a width of 100 and g = 12 it reaches from 100.6 to
    // 112.6.
    m_scene->Translate(w + g + g / 20, d / 2, 0);
    m_scene->Scale(g, 0.4 * d, m_board->GetThickness());
    // Starts and ends at the tip, so the wall closes without the close flag, and a fan from the
    // tip stays within the shape although it is not convex. The vertex counts 8 and 16 below are
    // fixed and must change with this list.
    const std::vector<double> arrow = {0, 0, -0.5, 0.5, -0.5, 0.2, -1, 0.2, -1, -0.2, -0.5, -0.2, -0.5, -0.5, 0, 0};
    const std::vector<float> topFace = PcbFloats(arrow, 0);
    m_scene->VertexList(kScene3DTriangleFan, topFace.data(), 8);
    const std::vector<float> wall = PcbWall(arrow, 0, -1, false);
    m_scene->VertexList(kScene3DTriangleStrip, wall.data(), 16);
    const std::vector<float> bottomFace = PcbFloats(arrow, -1, true);
    m_scene->VertexList(kScene3DTriangleFan, bottomFace.data(), 8);
    m_scene->Pop();
}
