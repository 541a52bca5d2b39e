/*
 * Keeps the data the board windows draw: component shapes with their extents, the board outline
 * with its extents, and a map of sub-cells laid over the node grid. Changes to the grid or to the
 * cell sizes go through RebuildMap, which sizes the map afresh and sets it to 0, so map cells have
 * to be written after the grid is complete. Components, holes and probes share three templates
 * that take ownership, look up and remove by index.
 */
#include "kalvix/prediction/ui/g_pcb_board.h"

#include "kalvix/prediction/ui/g_pcb_utils.h"

#include <algorithm>
#include <cmath>

namespace {

// The minimum starts at plus this value and the maximum at minus it, so the first point replaces
// both; coordinates are expected to lie within that range.
constexpr double kBoardExtentStart = 1000000.0;
// Sizes closer than this count as equal, and a size below it counts as 0.
constexpr double kBoardSameSize = 1e-9;

template <class T>
int RemoveOwnedAt(std::vector<std::unique_ptr<T>>& items, int index)
{
    if (index < 0 || index >= static_cast<int>(items.size()))
        return 0;
    // Erasing destroys the item and moves the later ones down by one index. Pointers to the
    // remaining items stay valid, as only their owners move.
    items.erase(items.begin() + index);
    return 1;
}

template <class T>
int AddOwned(std::vector<std::unique_ptr<T>>& items, T* item)
{
    if (item == nullptr)
        return -1;
    // The list deletes the item later, so it must come from new and must not be added a second
    // time.
    items.emplace_back(item);
    return static_cast<int>(items.size()) - 1;
}

template <class T>
T* OwnedAt(const std::vector<std::unique_ptr<T>>& items, int index)
{
    // The pointer is only lent: it ends with the item's removal or with the board.
    return index >= 0 && index < static_cast<int>(items.size()) ? items[static_cast<size_t>(index)].get() : nullptr;
}

} // namespace

CGComponent::CGComponent(const CString& name, double x, double y, double rotation, int top, COLORREF colour,
                         int shape, double d0, double d1, double d2, double d3, const std::vector<double>* outline)
    : m_name(name), m_x(x), m_y(y), m_rotation(rotation), m_top(top), m_colour(colour)
{
    SetShape(shape, d0, d1, d2, d3, outline);
}

void CGComponent::GetColour(float rgba[4]) const
{
    CGPCBUtils::ColourToRGBA(m_colour, rgba);
}

int CGComponent::GetShape(double dims[4], std::vector<double>* outline) const
{
    std::copy(m_dims, m_dims + 4, dims);
    // The caller's vector is left as it was when the shape has no outline.
    if (outline != nullptr && m_outline != nullptr)
        *outline = *m_outline;
    return m_shape;
}

void CGComponent::GetExtents(double& minX, double& minY, double& maxX, double& maxY) const
{
    minX = m_extents[0], minY = m_extents[1], maxX = m_extents[2], maxY = m_extents[3];
}

double CGComponent::GetComponentHeight() const
{
    // Picks the dimension that points upwards: a horizontal cylinder lies on its side, so a radius
    // of 3 gives a height of 6, while a vertical one has its height in the second dimension.
    switch (m_shape) {
    case kBox: return m_dims[2];
    case kHorizontalCylinder: return 2 * m_dims[0];
    case kVerticalCylinder: return m_dims[1];
    case kExtrudedOutline: return m_dims[0];
    default: return 0.0;
    }
}

CString CGComponent::GetLabelText() const
{
    return CGPCBUtils::LabelTextOf(m_name);
}

CString CGComponent::GetPartNumber() const
{
    return CGPCBUtils::PartNumberOf(m_name);
}

void CGComponent::SetRotation(double rotation)
{
    m_rotation = rotation;
    UpdateExtents();
}

void CGComponent::SetShape(int shape, double d0, double d1, double d2, double d3, const std::vector<double>* outline)
{
    m_shape = shape;
    m_dims[0] = d0, m_dims[1] = d1, m_dims[2] = d2, m_dims[3] = d3;
    // The outline is copied, so the caller's vector may go away. The copy is made before the old
    // outline is freed, which allows passing the component's own GetOutline. Null drops the old
    // outline.
    m_outline = outline != nullptr ? std::make_unique<std::vector<double>>(*outline) : nullptr;
    UpdateExtents();
}

// Works in the component's own frame, before rotation and position are applied. A box runs from 0,
// 0 to its length and width. An outline through (2, 1), (8, 1) and (8, 5) gives 0, 0, 8, 5, since
// the start value 0 takes part in the comparison. Other shapes keep zeros.
void CGComponent::UpdateExtents()
{
    std::fill(m_extents, m_extents + 4, 0.0);
    if (m_shape == kBox) {
        m_extents[2] = m_dims[0];
        m_extents[3] = m_dims[1];
    } else if (m_shape == kExtrudedOutline && m_outline != nullptr) {
        // The outline's bounding box together with the placement point.
        for (size_t i = 0; i + 1 < m_outline->size(); i += 2) {
            m_extents[0] = std::min(m_extents[0], (*m_outline)[i]);
            m_extents[1] = std::min(m_extents[1], (*m_outline)[i + 1]);
            m_extents[2] = std::max(m_extents[2], (*m_outline)[i]);
            m_extents[3] = std::max(m_extents[3], (*m_outline)[i + 1]);
        }
    }
}

void CGProbeLocation::GetColour(float rgba[4]) const
{
    CGPCBUtils::ColourToRGBA(m_colour, rgba);
}

CGPCBoard::~CGPCBoard() = default;

// Like the other grid setters, this clears what was written to the sub-cell map.
void CGPCBoard::SetNodeGrid(int x, int y)
{
    m_nodesX = x, m_nodesY = y;
    RebuildMap();
}

void CGPCBoard::SetNodeSize(double x, double y)
{
    m_nodeSizeX = x, m_nodeSizeY = y;
    RebuildMap();
}

void CGPCBoard::SetSubGrid(int x, int y)
{
    m_subX = x, m_subY = y;
    RebuildMap();
}

void CGPCBoard::SetSubCellSize(double x, double y)
{
    m_subSizeX = x, m_subSizeY = y;
    RebuildMap();
}

void CGPCBoard::RebuildMap()
{
    // Sub-cells along one node, with fractions cut off: 5 / 2.5 gives 2, and 5 / 2 gives 2 as
    // well. Equal sizes give 1, and so does a sub-cell size of 0, which also avoids the division
    // by zero. A sub-cell larger than the node gives 0 and with it an empty map.
    auto perNode = [](double node, double sub) {
        if (std::fabs(node - sub) < kBoardSameSize || std::fabs(sub) < kBoardSameSize)
            return 1;
        return static_cast<int>(node / sub);
    };
    m_perNodeX = perNode(m_nodeSizeX, m_subSizeX);
    m_perNodeY = perNode(m_nodeSizeY, m_subSizeY);
    // 4 nodes with 2 sub-cells each make a map 8 wide; negative node counts are taken as 0.
    m_mapWidth = std::max(0, m_nodesX * m_perNodeX);
    m_mapHeight = std::max(0, m_nodesY * m_perNodeY);
    m_map.assign(static_cast<size_t>(m_mapWidth) * static_cast<size_t>(m_mapHeight), 0);
}

double CGPCBoard::GetWidth() const
{
    // The map is empty as soon as one direction has no cells, so a grid of 50 by 0 nodes has width
    // 0 too.
    return m_map.empty() ? 0.0 : m_nodesX * m_nodeSizeX;
}

double CGPCBoard::GetHeight() const
{
    return m_map.empty() ? 0.0 : m_nodesY * m_nodeSizeY;
}

void CGPCBoard::Widen(double x, double y)
{
    m_minX = std::min(m_minX, x), m_maxX = std::max(m_maxX, x);
    m_minY = std::min(m_minY, y), m_maxY = std::max(m_maxY, y);
}

void CGPCBoard::RecomputeExtents()
{
    m_minX = m_minY = kBoardExtentStart;
    m_maxX = m_maxY = -kBoardExtentStart;
    for (size_t i = 0; i + 1 < m_outline.size(); i += 2)
        Widen(m_outline[i], m_outline[i + 1]);
}

int CGPCBoard::SetOutline(const std::vector<double>* xy)
{
    if (xy == nullptr)
        return 0;
    // Whole pairs only: of 7 values, 7 / 2 * 2 = 6 are kept. Null returns earlier and leaves the
    // present outline alone.
    m_outline.assign(xy->begin(), xy->begin() + static_cast<long>(xy->size() / 2 * 2));
    RecomputeExtents();
    return GetOutlinePointCount();
}

int CGPCBoard::AddOutlinePoint(double x, double y)
{
    // The extents of a new or cleared board are 0, which would count as a point. Without this
    // reset, a first point at (10, 20) would leave the minimum at 0, 0.
    if (m_outline.empty())
        RecomputeExtents();
    m_outline.push_back(x);
    m_outline.push_back(y);
    Widen(x, y);
    return GetOutlinePointCount();
}

int CGPCBoard::GetOutlinePoint(int index, double& x, double& y)
{
    if (index < 0 || index >= GetOutlinePointCount())
        return 0;
    x = m_outline[static_cast<size_t>(2 * index)];
    y = m_outline[static_cast<size_t>(2 * index + 1)];
    // Reading a point also widens the extents by it, which is why this getter is not const.
    Widen(x, y);
    return 1;
}

void CGPCBoard::RemoveOutlinePoint(int index)
{
    if (index < 0 || index >= GetOutlinePointCount())
        return;
    // A point takes two values: point 3 is erased as values 6 and 7.
    m_outline.erase(m_outline.begin() + 2 * index, m_outline.begin() + 2 * index + 2);
}

void CGPCBoard::ClearOutline()
{
    m_outline.clear();
    m_minX = m_maxX = m_minY = m_maxY = 0.0;
}

void CGPCBoard::GetOutlineExtents(double& minX, double& maxX, double& minY, double& maxY) const
{
    minX = m_minX, maxX = m_maxX, minY = m_minY, maxY = m_maxY;
}

int CGPCBoard::AddComponent(CGComponent* component)
{
    return AddOwned(m_components, component);
}

int CGPCBoard::AddHole(CGDrilledHole* hole)
{
    return AddOwned(m_holes, hole);
}

int CGPCBoard::AddProbe(CGProbeLocation* probe)
{
    return AddOwned(m_probes, probe);
}

CGComponent* CGPCBoard::GetComponent(int index) const
{
    return OwnedAt(m_components, index);
}

CGDrilledHole* CGPCBoard::GetHole(int index) const
{
    return OwnedAt(m_holes, index);
}

CGProbeLocation* CGPCBoard::GetProbe(int index) const
{
    return OwnedAt(m_probes, index);
}

int CGPCBoard::RemoveComponent(int index)
{
    return RemoveOwnedAt(m_components, index);
}

int CGPCBoard::RemoveHole(int index)
{
    return RemoveOwnedAt(m_holes, index);
}

int CGPCBoard::RemoveProbe(int index)
{
    return RemoveOwnedAt(m_probes, index);
}

// Gives the place in the map, or -1 when a node or sub-cell index is out of range; the four
// accessors below depend on these bounds or on their own. With 2 by 2 sub-cells per node and a map
// 8 wide, node (3, 1) with sub-cell (1, 0) is column 7 of row 2: 6 + 2 * 8 + 1 = 23.
int CGPCBoard::MapIndex(int nodeX, int nodeY, int subX, int subY) const
{
    if (nodeX < 0 || nodeY < 0 || subX < 0 || subY < 0 || subX >= m_perNodeX || subY >= m_perNodeY ||
        nodeX >= m_nodesX || nodeY >= m_nodesY)
        return -1;
    return nodeX * m_perNodeX + (nodeY * m_perNodeY + subY) * m_mapWidth + subX;
}

int CGPCBoard::GetMapCell(int nodeX, int nodeY, int subX, int subY) const
{
    const int i = MapIndex(nodeX, nodeY, subX, subY);
    // Outside answers 1, whereas a cell inside starts as 0 after each rebuild.
    return i >= 0 ? m_map[static_cast<size_t>(i)] : 1;
}

int CGPCBoard::GetMapPixel(int mapX, int mapY) const
{
    if (mapX < 0 || mapY < 0 || mapX >= m_mapWidth || mapY >= m_mapHeight)
        return 1;
    // The same map addressed by sub-cells across the whole board: pixel (7, 2) is the cell that
    // node (3, 1), sub-cell (1, 0) names.
    return m_map[static_cast<size_t>(mapY) * m_mapWidth + mapX];
}

void CGPCBoard::SetMapCell(int nodeX, int nodeY, int subX, int subY, int value)
{
    const int i = MapIndex(nodeX, nodeY, subX, subY);
    // Kept as a signed char, so only values from -128 to 127 come back unchanged.
    if (i >= 0)
        m_map[static_cast<size_t>(i)] = static_cast<signed char>(value);
}

void CGPCBoard::SetMapPixel(int mapX, int mapY, int value)
{
    if (mapX >= 0 && mapY >= 0 && mapX < m_mapWidth && mapY < m_mapHeight)
        m_map[static_cast<size_t>(mapY) * m_mapWidth + mapX] = static_cast<signed char>(value);
}
