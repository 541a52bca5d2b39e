#pragma once
// CNodedProduct: a product simulated through a grid of thermal nodes, and
// CNodedPcb, the printed-circuit board of that kind: the product record
// with its probe map, the board model read from IDF files, the node grid
// over it, the node each probe sits on, the areal masses fitted per probe
// and the measured run they were fitted to.
//
// Probe frame: a probe's X is measured from the board end the grid's last
// row touches and its Y from the edge of column 0, so row = int((L − X) /
// cell X) and column = int(Y / cell Y), L being the board length.
//
// Stored form of CNodedPcb: the product record, the class record (schema
// 5), the node grid and the board model as objects (null when missing), the
// node-model flag, the fit-profile flag and run (from schema 3), the probe
// areal masses (count, doubles; from schema 4), the shared-node flag (from
// schema 5). A damaged node part drops grid and board; the product stays.

#include "kalvix/model/process/product.h"
#include "kalvix/prediction/board/pcb.h"
#include "kalvix/prediction/nodes/node_holder.h"

#include <memory>
#include <utility>
#include <vector>

class CVekfile;

class CNodedProduct : public CProduct
{
public:
    int IsNodeModelEnabled() const { return m_nodeModelEnabled; }
    void SetNodeModelEnabled(int enabled) { m_nodeModelEnabled = enabled; }

    virtual BOOL GetProbeNode(int i, int& row, int& column) const = 0;
    virtual BOOL FindProbeAtNode(int row, int column, int& i) const = 0;
    virtual void GetGridSize(int& rows, int& columns) const = 0;
    virtual CLogicalNode* GetNode(int row, int column) const = 0;
    virtual BOOL GetProbePosition(int i, CMillimeters& x, CMillimeters& y, CMillimeters& z) const;
    virtual int SetProbePosition(int i, const CMillimeters& x, const CMillimeters& y, const CMillimeters& z);
    virtual double GetNodeHeatCapacity(int row, int column, const CDegreesC& t, const CLogicalNode* explicitNode,
                                       int perArea) const = 0;
    virtual std::unique_ptr<CLogicalNode> MakeExplicitNode(int, int) const { return nullptr; }
    // The node's heat capacity as material masses (see CNodeHolder); FALSE
    // when the product cannot give them (GetNodeHeatCapacity is then asked).
    virtual BOOL GetNodeHeatCapacityTerms(int, int, const CLogicalNode*, int,
                                          std::vector<CNodeHolder::SHeatCapacityTerm>&) const
    {
        return FALSE;
    }
    virtual int HasComponentData() const { return 1; }
    virtual BOOL GetCellSize(CMillimetersSize& size) const = 0;
    virtual double GetDefaultEmissivity() const = 0;
    virtual BOOL PositionToNode(const CMillimeters& x, const CMillimeters& y, int& row, int& column) const = 0;

protected:
    CNodedProduct() = default;
    CNodedProduct(const CNodedProduct& other) = default;
    CNodedProduct& operator=(const CNodedProduct& other) = default;

    int m_nodeModelEnabled = 0;
};

class CNodedPcb : public CNodedProduct
{
    DECLARE_SERIAL(CNodedPcb)
public:
    CNodedPcb();
    CNodedPcb(const CNodedPcb& other);
    CNodedPcb& operator=(const CNodedPcb& other);
    ~CNodedPcb() override;

    // Product operations that keep the probe nodes in step.
    CProduct* Clone() const override;
    void SetProbeCount(int n, int renumberAll) override;
    int AddProbeMapEntry(const CProbeMapEntry& entry) override;
    int InsertProbeMapEntry(int index, const CProbeMapEntry& entry) override;
    int RemoveProbeMapEntry(int index) override;
    void RemoveDisabledProbeMapEntries() override;
    void RestoreProbeMapBackup() override;

    BOOL GetProbeNode(int i, int& row, int& column) const override;
    BOOL FindProbeAtNode(int row, int column, int& i) const override;
    void GetGridSize(int& rows, int& columns) const override;
    CLogicalNode* GetNode(int row, int column) const override;
    int SetProbePosition(int i, const CMillimeters& x, const CMillimeters& y, const CMillimeters& z) override;
    double GetNodeHeatCapacity(int row, int column, const CDegreesC& t, const CLogicalNode* explicitNode,
                               int perArea) const override;
    std::unique_ptr<CLogicalNode> MakeExplicitNode(int row, int column) const override;
    BOOL GetNodeHeatCapacityTerms(int row, int column, const CLogicalNode* explicitNode, int perArea,
                                  std::vector<CNodeHolder::SHeatCapacityTerm>& terms) const override;
    int HasComponentData() const override;
    int IsFitConsistent() const;
    void StoreProbeArealMasses();
    BOOL GetProbeArealMass(int i, double& value) const;
    BOOL GetCellSize(CMillimetersSize& size) const override;
    double GetDefaultEmissivity() const override { return 0.9; }
    BOOL PositionToNode(const CMillimeters& x, const CMillimeters& y, int& row, int& column) const override;
    BOOL FindProbeWithLargestMass(int& i) const;
    BOOL FindProbeNearestMeanMass(int& i) const;
    BOOL FindProbeMassRange(int& lightest, int& nearestMean, int& heaviest) const;
    // Neighbours of a node; NULL outside the grid.
    CLogicalNode* GetNodeBefore(int row, int column) const;
    CLogicalNode* GetNodeAfter(int row, int column) const { return GetNode(row, column + 1); }
    CLogicalNode* GetNodeBelow(int row, int column) const { return GetNode(row + 1, column); }
    CLogicalNode* GetNodeAbove(int row, int column) const;
    BOOL HasNodeComponents() const;
    BOOL GetDisplayBlockInfo(int& blocksPerRow, int& blocksPerColumn, int& blockSize) const;
    BOOL NodeToDisplayBlock(int row, int column, int& blockRow, int& blockColumn) const;
    BOOL DisplayBlockIndexToNode(int index, int& row, int& column) const;
    void MoveProbe(int i, const CMillimeters& x, const CMillimeters& y);

    CNodeHolder* GetNodeHolder() const { return m_grid; }
    // Whether the board has a node model to work with: a node grid of at
    // least one row and one column.
    BOOL IsModelReady() const;
    CPcb* GetPcb() const { return m_board; }
    CVekfile* GetFitProfile() const { return m_fitProfile; }
    // Installs a grid or board the noded board does not own (the earlier
    // one deleted when owned) and maps all probes.
    void SetNodeHolder(CNodeHolder* grid);
    void SetPcb(CPcb* board);
    // Takes the grid and board it holds into its ownership, or lets them
    // go without deleting them.
    void SetOwnership(int ownsGrid, int ownsBoard);
    int OwnsGrid() const { return m_ownedGrid ? 1 : 0; }
    int OwnsBoard() const { return m_ownedBoard ? 1 : 0; }
    void SetFileName(const char* path) { m_fileName = path ? path : ""; }
    CString GetFileName() const { return m_fileName; }
    void SetFitProfile(const CVekfile* run);
    void ClearFitProfile();
    int RebuildNodeModel();
    void MapProbesToNodes(int probe);
    void MapNodesToProbes(BOOL clamp);
    void GetBoardSize(double& length, double& width) const;
    void SizeProductFromBoard();
    void CheckProbesShareOneNode();
    int GetProbesShareOneNode() const { return m_probesShareOneNode; }
    void SetProbeNodeCount(int n);
    int GetProbeNodeCount() const { return static_cast<int>(m_probeNodes.size()); }
    void SetProbeNode(int i, int row, int column);
    void TurnProbeNodes();

    // Automatic probe placement (noded_pcb_placement.cpp).
    BOOL PlaceProbesAutomatically();

    void Serialize(CArchive& ar) override;
    // Why the last load dropped the node model (the archive error's
    // message; empty when it was read whole).
    const CString& GetNodeModelDropReason() const { return m_nodeModelDropReason; }

private:
    using Node = std::pair<int, int>;
    double NodeMassOf(int row, int column) const;
    double ProbeValue(int i, bool& counted) const;
    bool IsSpreadActive() const;
    void DeleteOwned();
    BOOL FindMassExtremes(Node& lightest, Node& heaviest) const;
    BOOL FindWidestRow(Node& leftEnd, Node& rightEnd, Node& extent) const;
    BOOL FindBlockExtreme(int rows, int columns, Node& centre, BOOL heaviest) const;
    BOOL GetBlockMass(int rows, int columns, int row, int column, double& sum) const;
    BOOL IsNodeTaken(int row, int column, int exceptProbe, int& probe) const;
    BOOL FindDuplicateProbe(int& probe, int& other) const;
    BOOL DistributeProbes(int a, int b);
    bool IsOnBoard(int row, int column) const;

    // The grid and board, and those of them the noded board owns.
    CNodeHolder* m_grid = nullptr;
    CPcb* m_board = nullptr;
    std::unique_ptr<CNodeHolder> m_ownedGrid;
    std::unique_ptr<CPcb> m_ownedBoard;
    int m_probesToPlace = 0;
    CVekfile* m_fitProfile = nullptr;
    CString m_fileName;
    std::vector<Node> m_probeNodes;
    std::vector<double> m_probeArealMasses;
    int m_probesShareOneNode = 0;
    CString m_nodeModelDropReason;
};
