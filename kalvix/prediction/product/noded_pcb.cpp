/*
 * Ties each probe of a circuit board product to a node of the thermal grid, and keeps positions,
 * nodes, board size and fitted data in step. Adding, removing or restoring map entries, or
 * installing a grid or board, ends in MapProbesToNodes, which turns positions into nodes;
 * MapNodesToProbes goes the other way. Grid and board are used through raw pointers, with a
 * unique_ptr beside each that is set only while this object owns it. Mass queries reach the nodes
 * through GetProbeNode, which can spread probes sharing one node along a row.
 */
#include "kalvix/prediction/product/noded_pcb.h"

#include "kalvix/foundation/owned_part.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/board/board_archive.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <algorithm>
#include <cmath>

// VERSIONABLE_SCHEMA lets records of earlier schemas be read, and Serialize then picks the fields
// by the number it finds. A new stored field needs a higher number here and its own schema test at
// the end of the loading branch.
IMPLEMENT_SERIAL(CNodedPcb, CProduct, VERSIONABLE_SCHEMA | 5)

// --- CNodedProduct -----------------------------------------------------------------------

BOOL CNodedProduct::GetProbePosition(int i, CMillimeters& x, CMillimeters& y, CMillimeters& z) const
{
    // On FALSE the three outputs keep whatever the caller had in them.
    const CProbeMapEntry* entry = i >= 0 ? GetProbeMapEntry(i) : nullptr;
    if (!entry)
        return FALSE;
    x = entry->GetX();
    y = entry->GetY();
    z = entry->GetZ();
    return TRUE;
}

// The result is not a plain success flag: 1 means stored, 0 a negative index or missing entry, and
// an index past the end gives the entry count. With 2 entries, index 5 returns 2 and stores
// nothing, so callers should check the index themselves.
int CNodedProduct::SetProbePosition(int i, const CMillimeters& x, const CMillimeters& y, const CMillimeters& z)
{
    if (i < 0)
        return 0;
    if (i >= GetProbeMapEntryCount())
        return GetProbeMapEntryCount();
    CProbeMapEntry* entry = GetProbeMapEntry(i);
    if (!entry)
        return 0;
    entry->SetX(x);
    entry->SetY(y);
    entry->SetZ(z);
    return 1;
}

// --- CNodedPcb ---------------------------------------------------------------------------

CNodedPcb::CNodedPcb() = default;

// The member initialisers leave the pointers null before the assignment runs, so the deletes in
// operator= have nothing to free. All copying of grid, board and profile is kept there, in one
// place.
CNodedPcb::CNodedPcb(const CNodedPcb& other) : CNodedProduct(other)
{
    m_nodeModelEnabled = 0;
    *this = other;
}

CNodedPcb::~CNodedPcb()
{
    DeleteOwned();
    delete m_fitProfile;
}

// Drops borrowed parts too: their pointers are cleared but the objects live on, while owned ones
// are destroyed. Afterwards the object has neither grid nor board until new ones are installed.
void CNodedPcb::DeleteOwned()
{
    m_ownedGrid.reset();
    m_ownedBoard.reset();
    m_grid = nullptr;
    m_board = nullptr;
}

namespace
{
// Installs next in place of current, deleting the owned one unless it is
// next, which is not owned afterwards.
template <class T> void ReplaceNodedPart(std::unique_ptr<T>& owned, T*& current, T* next)
{
    // The test comes before the reset because resetting first would destroy the very object about
    // to be installed.
    if (owned.get() == next)
        (void)owned.release();
    else
        owned.reset();
    current = next;
}
}  // namespace

void CNodedPcb::SetOwnership(int ownsGrid, int ownsBoard)
{
    KeepOwnedPart(m_ownedGrid, m_grid, ownsGrid);
    KeepOwnedPart(m_ownedBoard, m_board, ownsBoard);
}

// Copies ownership as well as content: a part the source owns is duplicated and owned here, while
// a borrowed part is shared by pointer and must outlive both objects. Probe nodes are not copied
// but worked out again from the copied probe map.
CNodedPcb& CNodedPcb::operator=(const CNodedPcb& other)
{
    if (this == &other)
        return *this;
    // This skips CNodedProduct's own assignment, so the one field of that class has to be copied
    // by hand on the next line.
    CProduct::operator=(other);
    m_nodeModelEnabled = other.m_nodeModelEnabled;
    DeleteOwned();
    if (other.m_ownedGrid)
    {
        m_ownedGrid = std::make_unique<CNodeHolder>(0);
        *m_ownedGrid = *other.m_grid;
        m_grid = m_ownedGrid.get();
    }
    else
    {
        m_grid = other.m_grid;
    }
    if (other.m_ownedBoard)
    {
        m_ownedBoard = std::make_unique<CPcb>(*other.m_board);
        m_board = m_ownedBoard.get();
    }
    else
    {
        m_board = other.m_board;
    }
    // A duplicated grid must work with this object's board, not the source's. A borrowed grid is
    // left alone, since others may be using it.
    if (m_grid && m_board && m_ownedGrid)
        m_grid->SetBuildParameters(m_board, 1, 1, 1);
    m_fileName = other.m_fileName;
    m_probesToPlace = other.m_probesToPlace;
    delete m_fitProfile;
    m_fitProfile = other.m_fitProfile ? new CVekfile(*other.m_fitProfile) : nullptr;
    // Has to follow the grid, board and node-model flag, because the mapping reads all three.
    MapProbesToNodes(-1);
    m_probeArealMasses = other.m_probeArealMasses;
    m_probesShareOneNode = other.m_probesShareOneNode;
    return *this;
}

CProduct* CNodedPcb::Clone() const
{
    return new CNodedPcb(*this);
}

// Nodes of probes that remain are kept and added ones start at {0, 0}; no position is mapped here.
void CNodedPcb::SetProbeCount(int n, int renumberAll)
{
    CProduct::SetProbeCount(n, renumberAll);
    SetProbeNodeCount(n);
}

int CNodedPcb::AddProbeMapEntry(const CProbeMapEntry& entry)
{
    // The base call comes first because the mapping reads the entry count and the entries as they
    // are after the change.
    const int result = CProduct::AddProbeMapEntry(entry);
    MapProbesToNodes(-1);
    return result;
}

int CNodedPcb::InsertProbeMapEntry(int index, const CProbeMapEntry& entry)
{
    const int result = CProduct::InsertProbeMapEntry(index, entry);
    MapProbesToNodes(index);
    return result;
}

int CNodedPcb::RemoveProbeMapEntry(int index)
{
    const int result = CProduct::RemoveProbeMapEntry(index);
    MapProbesToNodes(-1);
    return result;
}

void CNodedPcb::RemoveDisabledProbeMapEntries()
{
    CProduct::RemoveDisabledProbeMapEntries();
    MapProbesToNodes(-1);
}

void CNodedPcb::RestoreProbeMapBackup()
{
    CProduct::RestoreProbeMapBackup();
    MapProbesToNodes(-1);
}

// Spreading needs both the shared-node flag and a consistent fit. With component data and a grid
// present, a missing fit profile turns it off.
bool CNodedPcb::IsSpreadActive() const
{
    return m_probesShareOneNode && IsFitConsistent();
}

// Returns the stored node, except while spreading is active, when probe i reports column i of the
// stored row. Probes 0, 1 and 2 all stored on {4, 7} in a grid of 10 columns are reported as {4,
// 0}, {4, 1} and {4, 2}. A probe whose index is not below the column count keeps its stored
// column. Without a grid the column count stays 0, so nothing is spread.
BOOL CNodedPcb::GetProbeNode(int i, int& row, int& column) const
{
    if (i < 0 || i >= static_cast<int>(m_probeNodes.size()))
        return FALSE;
    row = m_probeNodes[static_cast<std::size_t>(i)].first;
    column = m_probeNodes[static_cast<std::size_t>(i)].second;
    int rows = 0;
    int columns = 0;
    GetGridSize(rows, columns);
    if (IsSpreadActive() && i < columns)
        column = i;
    return TRUE;
}

// Compares against GetProbeNode rather than the stored list, so spread probes are found where they
// are reported. When several probes sit on the node, the lowest index wins; i is -1 on FALSE.
BOOL CNodedPcb::FindProbeAtNode(int row, int column, int& i) const
{
    i = -1;
    int rows = 0;
    int columns = 0;
    GetGridSize(rows, columns);
    if (row < 0 || column < 0 || row >= rows || column >= columns)
        return FALSE;
    for (int k = 0; k < static_cast<int>(m_probeNodes.size()); ++k)
    {
        int r = 0;
        int c = 0;
        if (GetProbeNode(k, r, c) && r == row && c == column)
        {
            i = k;
            return TRUE;
        }
    }
    return FALSE;
}

// Leaves both outputs untouched without a grid, which is why callers set them to 0 beforehand.
void CNodedPcb::GetGridSize(int& rows, int& columns) const
{
    if (m_grid)
        m_grid->GetGridSize(rows, columns);
}

BOOL CNodedPcb::IsModelReady() const
{
    int rows = 0;
    int columns = 0;
    GetGridSize(rows, columns);
    return m_grid != nullptr && rows > 0 && columns > 0 ? TRUE : FALSE;
}

CLogicalNode* CNodedPcb::GetNode(int row, int column) const
{
    return m_grid ? m_grid->GetNode(row, column) : nullptr;
}

// For a valid index the result says whether the position falls on the grid, not whether it was
// stored: the base call has already written x, y and z. When it falls outside, the probe keeps its
// former node.
int CNodedPcb::SetProbePosition(int i, const CMillimeters& x, const CMillimeters& y, const CMillimeters& z)
{
    const int result = CNodedProduct::SetProbePosition(i, x, y, z);
    if (i < 0 || i >= GetProbeMapEntryCount())
        return result;
    int row = 0;
    int column = 0;
    const BOOL found = PositionToNode(x, y, row, column);
    if (found && i < static_cast<int>(m_probeNodes.size()))
        m_probeNodes[static_cast<std::size_t>(i)] = {row, column};
    return found;
}

double CNodedPcb::GetNodeHeatCapacity(int row, int column, const CDegreesC& t, const CLogicalNode* explicitNode,
                                      int perArea) const
{
    return m_grid ? m_grid->GetHeatCapacity(m_board, row, column, t, explicitNode, perArea) : 0.0;
}

BOOL CNodedPcb::GetNodeHeatCapacityTerms(int row, int column, const CLogicalNode* explicitNode, int perArea,
                                         std::vector<CNodeHolder::SHeatCapacityTerm>& terms) const
{
    // Cleared before the grid is tested, so terms from an earlier call cannot survive a FALSE
    // result.
    terms.clear();
    return m_grid ? m_grid->GetHeatCapacityTerms(m_board, row, column, explicitNode, perArea, terms) : FALSE;
}

std::unique_ptr<CLogicalNode> CNodedPcb::MakeExplicitNode(int row, int column) const
{
    return m_grid ? m_grid->MakeExplicitNode(m_board, row, column) : nullptr;
}

int CNodedPcb::HasComponentData() const
{
    return m_board ? m_board->HasComponentData() : 0;
}

// Without component data or without a grid there is nothing a fit could disagree with, so the
// answer is 1. Otherwise both the kept run and the grid's fitted mark are required; SetFitProfile
// and ClearFitProfile change the two together.
int CNodedPcb::IsFitConsistent() const
{
    if (!HasComponentData() || !m_grid)
        return 1;
    return m_fitProfile && m_grid->IsProfileFitted() ? 1 : 0;
}

// Applies only to boards without component data; otherwise the earlier values stay. A probe with
// no node, or whose node has no areal mass, keeps the kUnsetInvalid marker, so indices still match
// the probe map.
void CNodedPcb::StoreProbeArealMasses()
{
    if (HasComponentData())
        return;
    m_probeArealMasses.assign(static_cast<std::size_t>(GetProbeMapEntryCount()), kUnsetInvalid);
    for (int i = 0; i < GetProbeMapEntryCount(); ++i)
    {
        int row = 0;
        int column = 0;
        double value = 0;
        if (GetProbeNode(i, row, column))
            if (const CLogicalNode* node = GetNode(row, column); node && node->GetArealMass(value))
                m_probeArealMasses[static_cast<std::size_t>(i)] = value;
    }
}

// TRUE means only that the index exists; the value may still be the unset marker.
BOOL CNodedPcb::GetProbeArealMass(int i, double& value) const
{
    if (i < 0 || i >= static_cast<int>(m_probeArealMasses.size()))
        return FALSE;
    value = m_probeArealMasses[static_cast<std::size_t>(i)];
    return TRUE;
}

BOOL CNodedPcb::GetCellSize(CMillimetersSize& size) const
{
    if (!m_grid)
        return FALSE;
    m_grid->GetCellSize(size);
    return TRUE;
}

// Works from the outline and needs created nodes, unlike MapProbesToNodes, and rejects positions
// off the grid instead of storing them. The outputs are set only on TRUE.
BOOL CNodedPcb::PositionToNode(const CMillimeters& x, const CMillimeters& y, int& row, int& column) const
{
    if (!m_board || !m_grid || !m_grid->AreNodesCreated() || !m_board->GetBoardOutline())
        return FALSE;
    const CBoardOutline& outline = *m_board->GetBoardOutline();
    const int orientation = m_board->GetOrientation();
    const double length = orientation == 1 || orientation == 3 ? outline.GetMaxY() - outline.GetMinY()
                                                               : outline.GetMaxX() - outline.GetMinX();
    CMillimetersSize cell;
    m_grid->GetCellSize(cell);
    if (cell.GetWidth() <= 0 || cell.GetHeight() <= 0)
        return FALSE;
    const double r = (length - x.GetMillimeters()) / cell.GetWidth();
    const double c = y.GetMillimeters() / cell.GetHeight();
    int rows = 0;
    int columns = 0;
    m_grid->GetGridSize(rows, columns);
    // The casts below cut towards zero, so up to one cell before the first row or column still
    // counts as index 0. With length 100 and cell width 10, X = 105 gives r = -0.5 and row 0,
    // while X = 110 gives -1 and is refused. Writing the tests as !(r > -1.0) also turns away NaN.
    if (!(r > -1.0) || !(c > -1.0) || r >= rows || c >= columns)
        return FALSE;
    row = static_cast<int>(r);
    column = static_cast<int>(c);
    return TRUE;
}

// Gives the quantity probes are ranked by: total grams when there is component data or no board,
// areal mass otherwise. The counted flag separates a probe without a node, which must be skipped,
// from one that really has the value 0; a node lacking an areal mass counts as 0.
double CNodedPcb::ProbeValue(int i, bool& counted) const
{
    counted = false;
    int row = 0;
    int column = 0;
    if (!GetProbeNode(i, row, column))
        return 0;
    const CLogicalNode* node = GetNode(row, column);
    if (!node)
        return 0;
    counted = true;
    if (!m_board || m_board->HasComponentData())
        return node->GetTotalMass()->GetGrams();
    double areal = 0;
    return node->GetArealMass(areal) ? areal : 0.0;
}

BOOL CNodedPcb::FindProbeWithLargestMass(int& i) const
{
    i = -1;
    double best = -kLargestDouble;
    for (int k = 0; k < GetProbeMapEntryCount(); ++k)
    {
        bool counted = false;
        const double value = ProbeValue(k, counted);
        if (counted && value > best)
        {
            best = value;
            i = k;
        }
    }
    return i >= 0 ? TRUE : FALSE;
}

// Two passes, since the mean must be known before distances to it can be compared. Values 2, 3 and
// 10 give a mean of 5, so lightest is probe 0, nearestMean probe 1 at distance 2, and heaviest
// probe 2. Strict comparisons let the lowest index win a tie, and one probe may fill all three
// places.
BOOL CNodedPcb::FindProbeMassRange(int& lightest, int& nearestMean, int& heaviest) const
{
    lightest = nearestMean = heaviest = -1;
    if (GetProbeMapEntryCount() == 0)
        return FALSE;
    double low = kLargestDouble;
    double high = -kLargestDouble;
    double sum = 0;
    int count = 0;
    for (int k = 0; k < GetProbeMapEntryCount(); ++k)
    {
        bool counted = false;
        const double value = ProbeValue(k, counted);
        if (!counted)
            continue;
        sum += value;
        ++count;
        if (value < low)
        {
            low = value;
            lightest = k;
        }
        if (value > high)
        {
            high = value;
            heaviest = k;
        }
    }
    if (count == 0)
        return FALSE;
    const double mean = sum / count;
    double nearest = kLargestDouble;
    for (int k = 0; k < GetProbeMapEntryCount(); ++k)
    {
        bool counted = false;
        const double value = ProbeValue(k, counted);
        if (counted && std::fabs(value - mean) < nearest)
        {
            nearest = std::fabs(value - mean);
            nearestMean = k;
        }
    }
    return lightest >= 0 && nearestMean >= 0 && heaviest >= 0 ? TRUE : FALSE;
}

BOOL CNodedPcb::FindProbeNearestMeanMass(int& i) const
{
    int lightest = -1;
    int heaviest = -1;
    // The result can be ignored because the call sets i to -1 before anything can fail.
    FindProbeMassRange(lightest, i, heaviest);
    return i >= 0 ? TRUE : FALSE;
}

CLogicalNode* CNodedPcb::GetNodeBefore(int row, int column) const
{
    return column == 0 ? nullptr : GetNode(row, column - 1);
}

CLogicalNode* CNodedPcb::GetNodeAbove(int row, int column) const
{
    return row == 0 ? nullptr : GetNode(row - 1, column);
}

// A board without component data answers TRUE as soon as there is a probe, without looking at the
// nodes. Only a board with such data has its grid searched.
BOOL CNodedPcb::HasNodeComponents() const
{
    if (GetProbeMapEntryCount() == 0)
        return FALSE;
    if (m_board && !m_board->HasComponentData())
        return TRUE;
    return m_board && m_grid ? m_grid->HasComponentsInAnyNode(m_board) : FALSE;
}

BOOL CNodedPcb::GetDisplayBlockInfo(int& blocksPerRow, int& blocksPerColumn, int& blockSize) const
{
    blocksPerRow = blocksPerColumn = blockSize = 0;
    if (!m_grid)
        return FALSE;
    blocksPerRow = m_grid->GetDisplayBlocksPerRow();
    blocksPerColumn = m_grid->GetDisplayBlocksPerColumn();
    blockSize = m_grid->GetDisplayBlockSize();
    return TRUE;
}

BOOL CNodedPcb::NodeToDisplayBlock(int row, int column, int& blockRow, int& blockColumn) const
{
    blockRow = blockColumn = 0;
    return m_grid ? m_grid->NodeToDisplayBlock(row, column, blockRow, blockColumn) : FALSE;
}

BOOL CNodedPcb::DisplayBlockIndexToNode(int index, int& row, int& column) const
{
    row = column = 0;
    return m_grid ? m_grid->DisplayBlockIndexToNode(index, row, column) : FALSE;
}

// Reads the position first to carry Z over unchanged; an index that cannot be read moves nothing.
// SetProbePosition then updates the probe's node too.
void CNodedPcb::MoveProbe(int i, const CMillimeters& x, const CMillimeters& y)
{
    CMillimeters oldX;
    CMillimeters oldY;
    CMillimeters z;
    if (GetProbePosition(i, oldX, oldY, z))
        SetProbePosition(i, x, y, z);
}

// The caller keeps ownership, so the grid must live as long as it is installed here. After a null
// the mapping returns early and the old probe nodes remain.
void CNodedPcb::SetNodeHolder(CNodeHolder* grid)
{
    ReplaceNodedPart(m_ownedGrid, m_grid, grid);
    MapProbesToNodes(-1);
}

void CNodedPcb::SetPcb(CPcb* board)
{
    ReplaceNodedPart(m_ownedBoard, m_board, board);
    MapProbesToNodes(-1);
}

// Keeps a private copy, so the caller's run may go away afterwards. Passing the profile already
// held copies nothing but still marks the grid as fitted; null is ignored.
void CNodedPcb::SetFitProfile(const CVekfile* run)
{
    if (!run)
        return;
    if (run != m_fitProfile)
    {
        // Copying before deleting keeps the old profile in place if the copy throws.
        CVekfile* copy = new CVekfile(*run);
        delete m_fitProfile;
        m_fitProfile = copy;
    }
    if (m_grid)
        m_grid->SetProfileFitted(1);
}

void CNodedPcb::ClearFitProfile()
{
    delete m_fitProfile;
    m_fitProfile = nullptr;
    if (m_grid)
        m_grid->SetProfileFitted(0);
}

int CNodedPcb::RebuildNodeModel()
{
    return m_grid ? m_grid->Build(m_board, 1, 1, 1) : 0;
}

// The outline counts only with a grid, component data and the node model enabled; otherwise the
// product's own length and width are used. Orientations 1 and 3 swap the axes: an outline of 160
// by 100 then gives length 100 and width 160.
void CNodedPcb::GetBoardSize(double& length, double& width) const
{
    const CBoardOutline* outline = m_board ? m_board->GetBoardOutline() : nullptr;
    if (m_grid && outline && m_board->HasComponentData() && m_nodeModelEnabled)
    {
        const int orientation = m_board->GetOrientation();
        const double x = outline->GetMaxX() - outline->GetMinX();
        const double y = outline->GetMaxY() - outline->GetMinY();
        length = orientation == 1 || orientation == 3 ? y : x;
        width = orientation == 1 || orientation == 3 ? x : y;
        return;
    }
    length = GetLength().GetMillimeters();
    width = GetWidth().GetMillimeters();
}

void CNodedPcb::SizeProductFromBoard()
{
    double length = 10;
    double width = 10;
    GetBoardSize(length, width);
    // One non-finite side replaces both, so the product never takes a half-valid size from the
    // board.
    if (!std::isfinite(length) || !std::isfinite(width))
        length = width = 10;
    SetLength(CMillimeters(length, kLengthMillimeters));
    SetWidth(CMillimeters(width, kLengthMillimeters));
}

// A negative probe maps all entries, any other value just that one. Without board, grid or a
// positive cell size the node list is left as it was, not emptied.
void CNodedPcb::MapProbesToNodes(int probe)
{
    if (!m_board || !m_grid)
        return;
    double length = 0;
    double width = 0;
    GetBoardSize(length, width);
    CMillimetersSize cell;
    m_grid->GetCellSize(cell);
    if (cell.GetWidth() <= 0 || cell.GetHeight() <= 0)
        return;
    m_probeNodes.resize(static_cast<std::size_t>(GetProbeMapEntryCount()), {0, 0});
    for (int i = 0; i < GetProbeMapEntryCount(); ++i)
    {
        if (probe >= 0 && i != probe)
            continue;
        const CProbeMapEntry* entry = GetProbeMapEntry(i);
        const double r = (length - entry->GetX().GetMillimeters()) / cell.GetWidth();
        const double c = entry->GetY().GetMillimeters() / cell.GetHeight();
        // Positions far outside the board land on its nearest node.
        const auto clampIndex = [](double v) {
            // Casting a double outside the int range is undefined, hence the clamp before the
            // cast; NaN and infinity become 0. The limits are not those of the grid, so a stored
            // index can lie outside it.
            return std::isfinite(v) ? static_cast<int>(std::clamp(v, -1.0e6, 1.0e6)) : 0;
        };
        m_probeNodes[static_cast<std::size_t>(i)] = {clampIndex(r), clampIndex(c)};
    }
}

// Puts each probe at the centre of its node. With length 100 and cells of 10 by 5, node {2, 3}
// gives X = 100 - 25 = 75 and Y = 17.5, and mapping back yields 2.5 and 3.5, hence {2, 3} again.
// The half cell keeps rounding errors from tipping a probe into the next node.
void CNodedPcb::MapNodesToProbes(BOOL clamp)
{
    if (!m_board || !m_grid)
        return;
    double length = 0;
    double width = 0;
    GetBoardSize(length, width);
    CMillimetersSize cell;
    m_grid->GetCellSize(cell);
    for (int i = 0; i < static_cast<int>(m_probeNodes.size()) && i < GetProbeMapEntryCount(); ++i)
    {
        const auto [row, column] = m_probeNodes[static_cast<std::size_t>(i)];
        double y = column * cell.GetHeight() + 0.5 * cell.GetHeight();
        double x = length - (row * cell.GetWidth() + 0.5 * cell.GetWidth());
        if (clamp)
        {
            y = std::clamp(y, 0.0, width);
            x = std::clamp(x, 0.0, length);
        }
        CProbeMapEntry entry = *GetProbeMapEntry(i);
        entry.SetX(CMillimeters(x, kLengthMillimeters));
        entry.SetY(CMillimeters(y, kLengthMillimeters));
        SetProbeMapEntry(i, entry);
    }
}

// Comparing neighbours in the list is enough, since equality carries along it. Fewer than two
// probes never count as sharing. The stored nodes are compared, not the spread ones GetProbeNode
// may report.
void CNodedPcb::CheckProbesShareOneNode()
{
    m_probesShareOneNode = 0;
    if (m_probeNodes.size() < 2)
        return;
    for (std::size_t i = 1; i < m_probeNodes.size(); ++i)
        if (m_probeNodes[i] != m_probeNodes[i - 1])
            return;
    m_probesShareOneNode = 1;
}

void CNodedPcb::SetProbeNodeCount(int n)
{
    m_probesToPlace = n;
    m_probeNodes.resize(static_cast<std::size_t>(std::max(n, 0)), {0, 0});
}

void CNodedPcb::SetProbeNode(int i, int row, int column)
{
    if (i >= 0 && i < static_cast<int>(m_probeNodes.size()))
        m_probeNodes[static_cast<std::size_t>(i)] = {row, column};
}

void CNodedPcb::TurnProbeNodes()
{
    int rows = 0;
    int columns = 0;
    GetGridSize(rows, columns);
    for (auto& [row, column] : m_probeNodes)
        std::tie(row, column) = std::pair{rows - 1 - column, row};
    MapNodesToProbes(TRUE);
}

void CNodedPcb::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        // Must precede the base call, so that the product record is written with the size taken
        // from the board model.
        SizeProductFromBoard();
        CProduct::Serialize(ar);
        ar.WriteClass(RUNTIME_CLASS(CNodedPcb));
        ar.WriteObject(m_grid);
        ar.WriteObject(m_board);
        ar << m_nodeModelEnabled << (m_fitProfile ? 1 : 0);
        if (m_fitProfile)
            ar.WriteObject(m_fitProfile);
        ar << static_cast<int>(m_probeArealMasses.size());
        for (double value : m_probeArealMasses)
            ar << value;
        ar << m_probesShareOneNode;
        return;
    }
    // Read outside the try block: a failure in the product record reaches the caller, and only the
    // node part below is allowed to fail quietly.
    CProduct::Serialize(ar);
    DeleteOwned();
    delete m_fitProfile;
    m_fitProfile = nullptr;
    m_probeArealMasses.clear();
    m_probesShareOneNode = 0;
    m_nodeModelDropReason.Empty();
    try
    {
        UINT schema = 0;
        ar.ReadClass(RUNTIME_CLASS(CNodedPcb), &schema);
        m_ownedGrid = board_archive::ReadOwnedOrNull<CNodeHolder>(ar);
        m_grid = m_ownedGrid.get();
        m_ownedBoard = board_archive::ReadOwnedOrNull<CPcb>(ar);
        m_board = m_ownedBoard.get();
        ar >> m_nodeModelEnabled;
        if (m_grid)
        {
            m_grid->SetNodesCreated(1);
            if (m_board)
                m_grid->SetBuildParameters(m_board, 1, 1, 1);
        }
        if (schema >= 3)
        {
            int hasProfile = 0;
            ar >> hasProfile;
            if (hasProfile)
                m_fitProfile = board_archive::ReadOwned<CVekfile>(ar).release();
        }
        if (schema >= 4)
        {
            const int count = board_archive::ReadCount(ar, 8);
            m_probeArealMasses.resize(static_cast<std::size_t>(count));
            for (double& value : m_probeArealMasses)
                ar >> value;
        }
        // Probe nodes are not stored but derived here, once grid, board and the node-model flag
        // are in place; GetBoardSize depends on that flag.
        MapProbesToNodes(-1);
        if (schema >= 5)
            ar >> m_probesShareOneNode;
    }
    catch (CException* e)
    {
        // The product stays; the node model goes, and why is kept.
        m_nodeModelDropReason = e->GetErrorMessage();
        // The message is copied out first because the exception object is gone after this call.
        // The clean-up that follows also removes parts that had already been read, so no
        // half-loaded model remains.
        e->Delete();
        DeleteOwned();
        delete m_fitProfile;
        m_fitProfile = nullptr;
        m_nodeModelEnabled = 0;
        m_probeArealMasses.clear();
        m_probeNodes.clear();
    }
}
