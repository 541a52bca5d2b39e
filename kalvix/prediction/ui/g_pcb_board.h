// The board windows' display model: the board outline, thickness, turn and
// thermal node grid (with a map of node sub-cells), and the components,
// drilled holes and probe markers on it. Millimetres and degrees; colours
// are colour references (0x00BBGGRR). The board owns what it lists.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"
#include "platform/afx/types.h"

#include <memory>
#include <vector>

// Holds what a board window displays as plain data: components, probe markers and drilled holes,
// gathered in a CGPCBoard that owns them and adds the outline and the node grid. The window's
// build fills a fresh board, passing each item over with an Add call and addressing it by index
// from then on. The setters only store values and refresh derived ones, such as extents and the
// sub-cell map, so the window has to update its scene itself after a change.
class CGComponent
{
public:
    // The shape decides what the four dimensions mean, so both are set together through SetShape.
    enum EShape : int { kBox = 0, kHorizontalCylinder = 1, kVerticalCylinder = 2, kExtrudedOutline = 3 };

    CGComponent() = default;
    // The dimensions by shape: box (length along x, width along y, height);
    // horizontal cylinder (radius, length along x); vertical cylinder
    // (radius, height); extruded outline (height, number of outline points).
    CGComponent(const CString& name, double x, double y, double rotation, int top, COLORREF colour, int shape,
                double d0, double d1, double d2, double d3, const std::vector<double>* outline);
    // Virtual because the board deletes its components through this type; a derived component is
    // then destroyed completely.
    virtual ~CGComponent() = default;

    void GetPosition(double& x, double& y) const { x = m_x, y = m_y; }
    void GetColour(float rgba[4]) const;
    COLORREF GetColourRef() const { return m_colour; }
    // The shape, its dimensions and its outline (x, y pairs about the
    // placement point) copied when there is one.
    int GetShape(double dims[4], std::vector<double>* outline) const;
    int GetShape() const { return m_shape; }
    // Null without an outline. The pointer holds until the next SetShape, which replaces the
    // vector.
    const std::vector<double>* GetOutline() const { return m_outline.get(); }
    // Relative to the placement point and without the rotation; the order is minimum x, minimum y,
    // maximum x, maximum y.
    void GetExtents(double& minX, double& minY, double& maxX, double& maxY) const;
    double GetComponentHeight() const;
    double GetRotation() const { return m_rotation; }
    int IsTop() const { return m_top; }
    int NeedsTessellation() const { return m_needsTessellation; }
    const CString& GetName() const { return m_name; }
    CString GetLabelText() const;
    CString GetPartNumber() const;

    // Label and part number are both taken from the name, so a new name changes both.
    void SetName(const CString& name) { m_name = name; }
    void SetPosition(double x, double y) { m_x = x, m_y = y; }
    void SetRotation(double rotation);
    void SetTop(int top) { m_top = top; }
    void SetColour(COLORREF colour) { m_colour = colour; }
    // Independent of the shape: SetShape leaves it as it is, so it has to be set anew when the
    // outline changes.
    void SetNeedsTessellation(int needs) { m_needsTessellation = needs; }
    void SetShape(int shape, double d0, double d1, double d2, double d3, const std::vector<double>* outline);

private:
    void UpdateExtents();

    CString m_name;
    double m_x = 0, m_y = 0, m_rotation = 0;
    int m_top = 1;
    int m_needsTessellation = 0;
    // Blue and red at full strength, which is magenta; a component made with the full constructor
    // gets its own colour.
    COLORREF m_colour = 0xFF00FF;
    int m_shape = kBox;
    double m_dims[4] = {0, 0, 0, 0};
    // Set only when SetShape was given an outline. Being a unique_ptr, it also makes components
    // impossible to copy.
    std::unique_ptr<std::vector<double>> m_outline;
    // Derived from shape, dimensions and outline by UpdateExtents; a change to any of these has to
    // run it again.
    double m_extents[4] = {0, 0, 0, 0};
};

// One probe marker on the display board. It does not know its entry in the product's probe map;
// the window keeps that link by the marker's index.
class CGProbeLocation
{
public:
    CGProbeLocation() = default;
    CGProbeLocation(const CString& label, double x, double y, double width, double depth, int top, COLORREF colour)
        : m_label(label), m_x(x), m_y(y), m_width(width), m_depth(depth), m_top(top), m_colour(colour)
    {
    }
    virtual ~CGProbeLocation() = default;

    void GetPosition(double& x, double& y) const { x = m_x, y = m_y; }
    void SetPosition(double x, double y) { m_x = x, m_y = y; }
    void GetMarkerSize(double& width, double& depth) const { width = m_width, depth = m_depth; }
    void SetMarkerSize(double width, double depth) { m_width = width, m_depth = depth; }
    void GetColour(float rgba[4]) const;
    void SetColour(COLORREF colour) { m_colour = colour; }
    // CGNodedPcbWindow builds the scene name it searches for from this label, so a changed label
    // is found only once the scene carries it too.
    const CString& GetLabel() const { return m_label; }
    void SetLabel(const CString& label) { m_label = label; }
    int IsTop() const { return m_top; }
    void SetTop(int top) { m_top = top; }

private:
    CString m_label;
    double m_x = 0, m_y = 0, m_width = 0, m_depth = 0;
    int m_top = 1;
    // Blue and green at full strength, which is cyan, the same colour the noded board window gives
    // its markers.
    COLORREF m_colour = 0xFFFF00;
};

// A hole through the board, kept by its radius: a diameter of 3 has to be handed in as 1.5.
class CGDrilledHole
{
public:
    CGDrilledHole() = default;
    CGDrilledHole(double x, double y, double radius) : m_x(x), m_y(y), m_radius(radius) {}
    virtual ~CGDrilledHole() = default;

    void GetPosition(double& x, double& y) const { x = m_x, y = m_y; }
    void GetHole(double& x, double& y, double& radius) const { x = m_x, y = m_y, radius = m_radius; }
    void SetPosition(double x, double y) { m_x = x, m_y = y; }
    void SetHole(double x, double y, double radius) { m_x = x, m_y = y, m_radius = radius; }
    void SetRadius(double radius) { m_radius = radius; }

private:
    double m_x = 0, m_y = 0, m_radius = 0;
};

// The board itself. Its lists own their items, and indices are the handles used from outside; they
// shift when an earlier item is removed. Grid and sizes should be complete before map cells are
// written, since each change to them empties the map.
class CGPCBoard : public CObject
{
public:
    CGPCBoard() = default;
    // Destroys all components, holes and probes, so a window showing the board has to let go of it
    // first.
    ~CGPCBoard() override;
    // Not copyable: each item in the lists has exactly one owner.
    CGPCBoard(const CGPCBoard&) = delete;
    CGPCBoard& operator=(const CGPCBoard&) = delete;

    // Stored without a check; the noded board window raises it to at least 0.5 before it calls
    // this.
    void SetThickness(double thickness) { m_thickness = thickness; }
    double GetThickness() const { return m_thickness; }
    void SetRotation(double rotation) { m_rotation = rotation; }
    double GetRotation() const { return m_rotation; }

    // Each of these rebuilds the sub-cell map.
    void SetNodeGrid(int x, int y);
    // Changes one direction and keeps the other, but the whole map is still rebuilt.
    void SetNodeGridX(int x) { SetNodeGrid(x, m_nodesY); }
    void SetNodeGridY(int y) { SetNodeGrid(m_nodesX, y); }
    void SetNodeSize(double x, double y);
    // The counts are only kept for GetSubGrid. The map's size follows from the node size and the
    // sub-cell size.
    void SetSubGrid(int x, int y);
    void SetSubCellSize(double x, double y);
    void GetNodeGrid(int& x, int& y) const { x = m_nodesX, y = m_nodesY; }
    void GetNodeSize(double& x, double& y) const { x = m_nodeSizeX, y = m_nodeSizeY; }
    void GetSubGrid(int& x, int& y) const { x = m_subX, y = m_subY; }
    void GetSubCellSize(double& x, double& y) const { x = m_subSizeX, y = m_subSizeY; }
    // The number worked out from the sizes, which can differ from what SetSubGrid was given; it is
    // the range for subX and subY in the map calls.
    void GetSubCellsPerNode(int& x, int& y) const { x = m_perNodeX, y = m_perNodeY; }
    // Node count times node size; 0 while the sub-cell map is empty.
    double GetWidth() const;
    double GetHeight() const;

    // The outline as x, y pairs and its extents.
    int SetOutline(const std::vector<double>* xy);
    int AddOutlinePoint(double x, double y);
    int GetOutlinePoint(int index, double& x, double& y);
    void RemoveOutlinePoint(int index);
    void ClearOutline();
    int GetOutlinePointCount() const { return static_cast<int>(m_outline.size() / 2); }
    const std::vector<double>& GetOutline() const { return m_outline; }
    // Mind the order, both x values first and then both y values; CGComponent::GetExtents gives
    // the two minimums first.
    void GetOutlineExtents(double& minX, double& maxX, double& minY, double& maxY) const;

    // Ownership passes to the board; the index, -1 for null.
    int AddComponent(CGComponent* component);
    int AddHole(CGDrilledHole* hole);
    int AddProbe(CGProbeLocation* probe);
    CGComponent* GetComponent(int index) const;
    CGDrilledHole* GetHole(int index) const;
    CGProbeLocation* GetProbe(int index) const;
    // Returns 1 when an item was removed and 0 for an index out of range. The removed item is
    // deleted, so pointers to it must not be used afterwards.
    int RemoveComponent(int index);
    int RemoveHole(int index);
    int RemoveProbe(int index);
    int GetComponentCount() const { return static_cast<int>(m_components.size()); }
    int GetHoleCount() const { return static_cast<int>(m_holes.size()); }
    int GetProbeCount() const { return static_cast<int>(m_probes.size()); }

    // The sub-cell map: 1 outside it.
    int GetMapCell(int nodeX, int nodeY, int subX, int subY) const;
    int GetMapPixel(int mapX, int mapY) const;
    void SetMapCell(int nodeX, int nodeY, int subX, int subY, int value);
    void SetMapPixel(int mapX, int mapY, int value);
    int GetMapSize() const { return static_cast<int>(m_map.size()); }

private:
    void RebuildMap();
    void Widen(double x, double y);
    void RecomputeExtents();
    int MapIndex(int nodeX, int nodeY, int subX, int subY) const;

    double m_thickness = 0, m_rotation = 0;
    int m_nodesX = 0, m_nodesY = 0;
    double m_nodeSizeX = 0, m_nodeSizeY = 0;
    int m_subX = 0, m_subY = 0;
    double m_subSizeX = 0, m_subSizeY = 0;
    // Worked out by RebuildMap. They are 0 on a new board, so until a grid setter has run, map
    // reads give 1 and map writes are ignored.
    int m_perNodeX = 0, m_perNodeY = 0, m_mapWidth = 0, m_mapHeight = 0;
    // Row by row, m_mapWidth cells to a row.
    std::vector<signed char> m_map;
    std::vector<std::unique_ptr<CGComponent>> m_components;
    std::vector<std::unique_ptr<CGDrilledHole>> m_holes;
    std::vector<std::unique_ptr<CGProbeLocation>> m_probes;
    // x and y alternate, so the length is even; SetOutline cuts off a single value left over.
    std::vector<double> m_outline;
    // All 0 without an outline. After SetOutline with an empty list they hold the inverted start
    // values instead, so check the point count before using them.
    double m_minX = 0, m_maxX = 0, m_minY = 0, m_maxY = 0;
};
