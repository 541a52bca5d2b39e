#pragma once
// The thermal nodes of a board: CLogicalNode, one square node of the grid
// with its masses, areas, emissivity, conductance, resistances, fitted areal
// mass and its own copies of the placements covering it (one list per board
// side: 1 top, 2 bottom), and CGraphicalNode, a cell of the node's drawing
// sub-grid with three layer codes (board, top, bottom).
//
// Stored form of CLogicalNode: class record (schema 2); top, bottom, board
// and total mass (g); surface area, plan area, emissivity, conductance,
// resistance X and Y, areal mass; sub-grid rows and columns and that many
// graphical node objects row by row; the outline object (or null); the top
// and the bottom list (count, placement objects). CGraphicalNode: class
// record (schema 2), its three codes.

#include "kalvix/foundation/c2d_array.h"
#include "kalvix/foundation/gram.h"
#include "kalvix/prediction/board/entity.h"

#include <memory>
#include <vector>

class CGraphicalNode : public CObject
{
    DECLARE_SERIAL(CGraphicalNode)
public:
    CGraphicalNode() = default;
    CGraphicalNode(const CGraphicalNode& other) = default;
    CGraphicalNode& operator=(const CGraphicalNode& other) = default;
    ~CGraphicalNode() override = default;

    void SetLayerCode(int layer, int code);
    // TRUE when the code is not 0; layer 0..2.
    BOOL GetLayerCode(int layer, int& code) const;
    // A layer code turned by one quarter turn.
    static int TurnCode(int code);

    void Serialize(CArchive& ar) override;

private:
    int m_codes[3] = {0, 0, 0};
};

class CLogicalNode : public CObject
{
    DECLARE_SERIAL(CLogicalNode)
public:
    CLogicalNode();
    CLogicalNode(const CLogicalNode& other);
    CLogicalNode& operator=(const CLogicalNode& other);
    ~CLogicalNode() override;

    CGram* GetTopMass() { return &m_topMass; }
    CGram* GetBottomMass() { return &m_bottomMass; }
    CGram* GetBoardMass() { return &m_boardMass; }
    CGram* GetTotalMass() { return &m_totalMass; }
    const CGram* GetTotalMass() const { return &m_totalMass; }
    const CGram* GetBoardMass() const { return &m_boardMass; }
    const CGram* GetTopMass() const { return &m_topMass; }
    const CGram* GetBottomMass() const { return &m_bottomMass; }
    void SetTopMass(const CGram& mass) { m_topMass = mass; }
    void SetBottomMass(const CGram& mass) { m_bottomMass = mass; }
    void SetBoardMass(const CGram& mass) { m_boardMass = mass; }
    void UpdateTotalMass();

    BOOL GetSurfaceArea(double& value) const { return Held(m_surfaceArea, value); }
    BOOL GetPlanArea(double& value) const { return Held(m_planArea, value); }
    BOOL GetEmissivity(double& value) const { return Held(m_emissivity, value); }
    BOOL GetConductance(double& value) const { return Held(m_conductance, value); }
    BOOL GetResistanceX(double& value) const { return Held(m_resistanceX, value); }
    BOOL GetResistanceY(double& value) const { return Held(m_resistanceY, value); }
    BOOL GetArealMass(double& value) const { return Held(m_arealMass, value); }
    void SetSurfaceArea(double value) { m_surfaceArea = value; }
    void SetPlanArea(double value) { m_planArea = value; }
    void SetEmissivity(double value) { m_emissivity = value; }
    void SetConductance(double value) { m_conductance = value; }
    void SetResistanceX(double value) { m_resistanceX = value; }
    void SetResistanceY(double value) { m_resistanceY = value; }
    void SetArealMass(double value) { m_arealMass = value; }
    void ClearArealMass();

    // -1 for a side other than 1 (top) or 2 (bottom).
    int GetPlacementCount(int side) const;
    // NULL for another side; an index outside the list raises the
    // invalid-argument exception.
    CComponentPlacement* GetPlacement(int side, int index) const;
    void AddPlacement(int side, const CComponentPlacement* placement);
    void RemoveAllPlacements(int side);

    void GetSubGridSize(int& rows, int& columns) const;
    void SetSubGridSize(int rows, int columns) { m_subGrid.SetSize(rows, columns); }
    CGraphicalNode* GetGraphicalNode(int row, int column) const;
    // The node takes the graphical node; FALSE (not taken) outside the grid.
    BOOL SetGraphicalNode(int row, int column, CGraphicalNode* node);

    void Serialize(CArchive& ar) override;

private:
    using Placements = std::vector<std::unique_ptr<CComponentPlacement>>;
    static BOOL Held(double held, double& value);
    Placements* List(int side);
    const Placements* List(int side) const;
    void DeleteGraphicalNodes();

    CGram m_topMass;
    CGram m_bottomMass;
    CGram m_boardMass;
    CGram m_totalMass;
    double m_surfaceArea;
    double m_planArea;
    double m_emissivity;
    double m_conductance;
    double m_resistanceX;
    double m_resistanceY;
    double m_arealMass;
    C2DArray<CGraphicalNode*> m_subGrid;
    Placements m_bottom;
    Placements m_top;
    std::unique_ptr<CBoardOutline> m_outline;
};
