#pragma once
// CNodeHolder: a board cut into a grid of square thermal nodes. Row r runs
// along the board's X from its minimum, column c along Y from its maximum
// downwards: node (r, c) covers X in [xmin + r·cellX, xmin + (r+1)·cellX)
// and Y in (ymax − (c+1)·cellY, ymax − c·cellY] of the board as turned by
// its orientation (0..3 quarter turns counter-clockwise).
//
// Build draws the board outline and then each placed component into a
// 1-bit picture (CBitmapBuffer) of about 5 pixels per millimetre and counts
// the white pixels of each node's square: plan area, board mass and copies
// of the covering placements with their share and cover; the thermal
// quantities follow from them (node_holder_thermal.cpp). The picture is
// made smaller (2, 1 or 0.5 pixels per millimetre) while it would exceed
// 64 MiB; a board that does not fit even then fails the build.
//
// Stored form: class record (schema 4), reserved int, cell size X and Y,
// sub-cell size X and Y, rows and columns, the nodes row by row (null for an
// empty cell), orientation (from schema 3), profile-fitted flag (from 4).

#include "kalvix/foundation/c2d_array.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/millimeters_size.h"
#include "kalvix/prediction/board/pcb.h"
#include "kalvix/prediction/nodes/bitmap_buffer.h"
#include "kalvix/prediction/nodes/logical_node.h"

#include <memory>
#include <utility>
#include <vector>

// A rectangle of the board in millimetres, y up.
struct SBoardRect
{
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

struct SBoardPoint
{
    double x = 0;
    double y = 0;
};

BOOL IsPointInRectangle(const SBoardRect& rect, const SBoardPoint& point);
BOOL IntersectSegments(const SBoardPoint& a1, const SBoardPoint& a2, const SBoardPoint& b1, const SBoardPoint& b2,
                       SBoardPoint& out);
// Up to two crossings of p-q with the edges top (1), bottom (2), left (3),
// right (4); returns how many.
int IntersectSegmentWithRectangle(const SBoardPoint& p, const SBoardPoint& q, const SBoardRect& rect,
                                  SBoardPoint* points, int* edges);
void NearestPointOnEdge(const SBoardPoint& p, const SBoardRect& rect, int edge, SBoardPoint& out);
// The rectangle the placed component covers, relative to the offset.
BOOL GetPlacedRectangle(const CPcb* pcb, const CComponentPlacement* placement, const CEntity* definition,
                        double offsetX, double offsetY, BOOL bottom, SBoardRect& rect);

class CNodeHolder : public CObject
{
    DECLARE_SERIAL(CNodeHolder)
public:
    explicit CNodeHolder(int nodesCreated = 0);
    CNodeHolder(const CNodeHolder& other) = delete;
    CNodeHolder& operator=(const CNodeHolder& other);
    ~CNodeHolder() override;

    // Sizing, in the order the import uses them.
    static BOOL ClampCellSize(double& cell, double length, double width);
    void SetCellSize(const CMillimetersSize& size);
    void SetSubCellSize(const CMillimetersSize& size) { m_subCellSize = size; }
    void SetGridSize(int rows, int columns);
    int ChooseDisplayBlockSize(double length, double width);
    int SetDisplayBlockSize(int size);
    int CreateNodes();

    CLogicalNode* GetNode(int row, int column) const;
    BOOL SetNode(int row, int column, CLogicalNode* node);
    void GetGridSize(int& rows, int& columns) const;
    void GetCellSize(CMillimetersSize& size) const { size = m_cellSize; }
    void GetSubCellSize(CMillimetersSize& size) const { size = m_subCellSize; }
    int AreNodesCreated() const { return m_nodesCreated; }
    void SetNodesCreated(int created) { m_nodesCreated = created; }
    int IsProfileFitted() const { return m_profileFitted; }
    void SetProfileFitted(int fitted) { m_profileFitted = fitted; }
    int GetNodePixelWidth() const { return m_nodePixelWidth; }
    int GetOrientation() const { return m_orientation; }
    int GetDisplayBlockSize() const { return m_blockSize; }
    int GetDisplayBlocksPerRow() const { return m_blocksPerRow; }
    int GetDisplayBlocksPerColumn() const { return m_blocksPerColumn; }
    BOOL IsNodeOnBoard(int row, int column) const;
    BOOL HasComponentsInAnyNode(const CPcb* pcb) const;
    void SetBuildParameters(CPcb* board, int mode, int withTop, int withBottom);
    int GetBitmapSide() const { return m_bitmapSide; }
    int GetSquareExtent() const { return m_squareExtent; }
    int GetPixelScale() const { return m_pixelScale; }

    BOOL NodeToDisplayBlock(int row, int column, int& blockRow, int& blockColumn) const;
    BOOL GetDisplayBlockCentre(int blockRow, int blockColumn, int& row, int& column) const;
    BOOL DisplayBlockIndexToNode(int index, int& row, int& column) const;

    // Turns the grid to the orientation and rebuilds a recorded build;
    // its result, or 0 when nothing was turned or built.
    int SetOrientation(int orientation);

    // Rasterising (node_holder_build.cpp). Nonzero on success.
    int Build(CPcb* board, int mode, int withTop, int withBottom);
    void GetNodePixelSize(int& w, int& h) const;
    static BOOL IsPlacementOnSide(const CComponentPlacement* placement, int side);

    // Thermal quantities (node_holder_thermal.cpp).
    void ComputeNodeProperty(CPcb* board, int kind);
    BOOL ComputeNodeMasses(CPcb* board);
    double GetComponentSideArea(CPcb* board, const CLogicalNode* node, int side) const;
    double GetComponentMass(CPcb* board, const CLogicalNode* node, int side) const;
    double GetNodeEmissivity(CPcb* board, const CLogicalNode* node, double boardFraction) const;
    double GetComponentConductance(CPcb* board, const CLogicalNode* node, double thickness, int side) const;
    double GetHeatCapacity(CPcb* board, int row, int column, const CDegreesC& t, const CLogicalNode* explicitNode,
                           int perArea) const;
    // The heat capacity of a node as masses (kg) of materials: C(t) is the
    // sum of mass x specific heat of the material at t, one term per
    // material. FALSE (no terms) where GetHeatCapacity gives 0.
    struct SHeatCapacityTerm
    {
        double mass = 0;
        const CEntityProperties* material = nullptr;
    };
    BOOL GetHeatCapacityTerms(CPcb* board, int row, int column, const CLogicalNode* explicitNode, int perArea,
                              std::vector<SHeatCapacityTerm>& terms) const;
    static double EvaluateHeatCapacity(const std::vector<SHeatCapacityTerm>& terms, const CDegreesC& t);
    std::unique_ptr<CLogicalNode> MakeExplicitNode(CPcb* board, int row, int column) const;
    double GetMinimumArealMass(CPcb* board) const;
    double GetMaximumArealMass(CPcb* board) const;

    // Nearest component search.
    BOOL GetNodeCentre(int row, int column, double& x, double& y) const;
    BOOL PositionToNode(double x, double y, int& row, int& column) const;
    BOOL FindNearestComponent(int row, int column, int side, CComponentPlacement*& placement,
                              CMillimeters& distance) const;
    // The same from a position on the board (mm): the node under it first;
    // false off the grid or when no placement is found.
    BOOL FindNearestPlacement(double x, double y, int side, CComponentPlacement*& placement,
                              CMillimeters& distance) const;

    void Serialize(CArchive& ar) override;

private:
    struct Candidate
    {
        CComponentPlacement* placement;
        int side;
    };
    void DeleteNodes();
    void RefreshGridShape();
    void RotateGrid(int turn);
    BOOL CollectNodePlacements(int row, int column, int side, std::vector<Candidate>& list) const;
    BOOL CollectRing(int row, int column, int ring, int side, std::vector<Candidate>& list) const;

    // Drawing (node_holder_build.cpp).
    BOOL ComputeBoardExtents(const CPcb* board);
    BOOL ChooseBitmapScale();
    std::pair<double, double> ToDevice(double logicalX, double logicalY) const;
    void ToBitmapCoordinates(long long& x, long long& y) const;
    void AddOutlinePoint(double x, double y, double rotation, double scale, long long ox, long long oy, int mirror,
                         std::vector<std::pair<long long, long long>>& points) const;
    // Draws one loop of an entity; the drawn rectangle in logical units
    // (left, top, right, bottom) is returned, with the rows touched.
    bool DrawEntity(CBitmapBuffer& canvas, long long ox, long long oy, double rotation, const CEntity& entity,
                    bool mainLoop, int loop, int mirror, bool white, long long rect[4]);
    BOOL RasteriseBoard(CPcb* board);
    BOOL RasteriseComponents(CPcb* board, int side);
    void ComputeBoardCoverage(const CPcb* board, const CBitmapBuffer& canvas);
    void ComputeComponentCoverage(const CBitmapBuffer& canvas, CPcb* board, CComponentPlacement* placement, int side,
                                  const long long rect[4]);

    int m_extents[4] = {0, 0, 0, 0};  // xmin, ymin, xmax, ymax in 1/100 mm
    int m_reserved = 0;
    CMillimetersSize m_cellSize;
    CMillimetersSize m_subCellSize;
    int m_buildMode = 1;
    int m_nodesCreated = 0;
    int m_nodePixelWidth = 0;
    int m_orientation = 0;
    C2DArray<CLogicalNode*> m_grid;
    int m_profileFitted = 0;
    int m_gridRows = 0;
    int m_gridColumns = 0;
    CMillimetersSize m_displayCellSize;
    int m_boardWidth = 0;
    int m_boardHeight = 0;
    int m_squareExtent = 0;
    int m_pixelScale = 5;
    int m_bitmapSide = 0;
    int m_built = 0;
    CPcb* m_buildBoard = nullptr;
    int m_buildTop = 1;
    int m_buildBottom = 1;
    int m_blockSize = 3;
    int m_blocksPerRow = 0;
    int m_blocksPerColumn = 0;
    int m_buildPlacementCount = 0;
};
