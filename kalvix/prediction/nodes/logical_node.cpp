/*
 * Holds one logical node and copies, saves and restores it with all it owns: masses, surface
 * values, an outline, a grid of graphical nodes and two placement lists. The outline and
 * placements sit in smart pointers, but the grid holds bare pointers, so the destructor,
 * assignment and loading go through DeleteGraphicalNodes before the old grid is given up. Surface
 * values start at kUnsetInvalid, which Held reports as not set. The two halves of Serialize must
 * keep the same order of fields.
 */
#include "kalvix/prediction/nodes/logical_node.h"

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/prediction/board/board_archive.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

IMPLEMENT_SERIAL(CGraphicalNode, CObject, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CLogicalNode, CObject, VERSIONABLE_SCHEMA | 2)

namespace
{
// Bytes a stored graphical node and a stored placement take at the least.
constexpr int kMinGraphicalNodeBytes = 2 + 2 + 3 * 4;
constexpr int kMinPlacementBytes = 2 + 2 + 2 + 4 * 4 + 8 + 4 * 4 + 4 * 8 + 4 + 4;
}  // namespace

void CGraphicalNode::SetLayerCode(int layer, int code)
{
    if (layer >= 0 && layer < 3)
        m_codes[layer] = code;
}

BOOL CGraphicalNode::GetLayerCode(int layer, int& code) const
{
    if (layer < 0 || layer >= 3)
        return FALSE;
    code = m_codes[layer];
    // Code 0 stands for no code: it is still written to the output, but the result is FALSE. A bad
    // layer leaves the output untouched.
    return code != 0 ? TRUE : FALSE;
}

int CGraphicalNode::TurnCode(int code)
{
    if (code == 1 || code == 18)
        return code;
    // Codes 2 to 17 form four groups of four, and a turn steps to the next code within its group:
    // 3 gives 2 + 2 % 4 = 4, and 5 gives 2 + 4 % 4 = 2. Codes 1 and 18 stay as they are; anything
    // else becomes 1.
    for (int first : {2, 6, 10, 14})
        if (code >= first && code < first + 4)
            return first + (code - first + 1) % 4;
    return 1;
}

void CGraphicalNode::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CGraphicalNode));
    if (ar.IsStoring())
        ar << m_codes[0] << m_codes[1] << m_codes[2];
    else
        ar >> m_codes[0] >> m_codes[1] >> m_codes[2];
}

CLogicalNode::CLogicalNode()
    : m_surfaceArea(kUnsetInvalid), m_planArea(kUnsetInvalid), m_emissivity(kUnsetInvalid),
      m_conductance(kUnsetInvalid), m_resistanceX(kUnsetInvalid), m_resistanceY(kUnsetInvalid),
      m_arealMass(kUnsetInvalid)
{
}

// The default constructor runs first because assignment begins by deleting the target's graphical
// nodes and needs a constructed, empty grid for that.
CLogicalNode::CLogicalNode(const CLogicalNode& other) : CLogicalNode()
{
    *this = other;
}

CLogicalNode::~CLogicalNode()
{
    DeleteGraphicalNodes();
}

void CLogicalNode::DeleteGraphicalNodes()
{
    for (int r = 0; r < m_subGrid.GetRowCount(); ++r)
        for (int c = 0; c < m_subGrid.GetColumnCount(); ++c)
            delete m_subGrid.GetAt(r, c);
    m_subGrid.RemoveAll();
}

CLogicalNode& CLogicalNode::operator=(const CLogicalNode& other)
{
    // Without this test a self-assignment would delete the graphical nodes it is about to copy.
    if (this == &other)
        return *this;
    DeleteGraphicalNodes();
    m_topMass = other.m_topMass;
    m_bottomMass = other.m_bottomMass;
    m_boardMass = other.m_boardMass;
    m_totalMass = other.m_totalMass;
    m_outline.reset(other.m_outline ? new CBoardOutline(*other.m_outline) : nullptr);
    m_surfaceArea = other.m_surfaceArea;
    m_planArea = other.m_planArea;
    m_emissivity = other.m_emissivity;
    m_conductance = other.m_conductance;
    m_resistanceX = other.m_resistanceX;
    m_resistanceY = other.m_resistanceY;
    m_arealMass = other.m_arealMass;
    // Graphical nodes are cloned, as a shared pointer value would be deleted by both owners. Empty
    // cells are passed over.
    m_subGrid.SetSize(other.m_subGrid.GetRowCount(), other.m_subGrid.GetColumnCount());
    for (int r = 0; r < m_subGrid.GetRowCount(); ++r)
        for (int c = 0; c < m_subGrid.GetColumnCount(); ++c)
            if (const CGraphicalNode* source = other.m_subGrid.GetAt(r, c))
                m_subGrid.SetAt(r, c, new CGraphicalNode(*source));
    m_top.clear();
    m_bottom.clear();
    for (const auto& placement : other.m_top)
        m_top.push_back(std::make_unique<CComponentPlacement>(*placement));
    for (const auto& placement : other.m_bottom)
        m_bottom.push_back(std::make_unique<CComponentPlacement>(*placement));
    return *this;
}

BOOL CLogicalNode::Held(double held, double& value)
{
    // The value is written even when unset, so callers must go by the result.
    value = held;
    return held != kUnsetInvalid ? TRUE : FALSE;
}

void CLogicalNode::UpdateTotalMass()
{
    // The total is a stored field, not a sum taken on reading, so it has to be refreshed after a
    // part changes. Loading restores the saved total without calling this.
    m_totalMass.SetGrams(m_topMass.GetGrams() + m_bottomMass.GetGrams() + m_boardMass.GetGrams());
}

void CLogicalNode::ClearArealMass()
{
    m_arealMass = kUnsetInvalid;
}

CLogicalNode::Placements* CLogicalNode::List(int side)
{
    // Side 1 is the top and 2 the bottom. For another number the null result makes the count -1
    // and the placement null, and adding or removing does nothing.
    return side == 1 ? &m_top : side == 2 ? &m_bottom : nullptr;
}

const CLogicalNode::Placements* CLogicalNode::List(int side) const
{
    return side == 1 ? &m_top : side == 2 ? &m_bottom : nullptr;
}

int CLogicalNode::GetPlacementCount(int side) const
{
    const Placements* list = List(side);
    return list ? static_cast<int>(list->size()) : -1;
}

CComponentPlacement* CLogicalNode::GetPlacement(int side, int index) const
{
    const Placements* list = List(side);
    if (!list)
        return nullptr;
    if (index < 0 || index >= static_cast<int>(list->size()))
        AfxThrowInvalidArgException();
    return (*list)[static_cast<std::size_t>(index)].get();
}

void CLogicalNode::AddPlacement(int side, const CComponentPlacement* placement)
{
    Placements* list = List(side);
    if (list && placement)
        list->push_back(std::make_unique<CComponentPlacement>(*placement));
}

void CLogicalNode::RemoveAllPlacements(int side)
{
    if (Placements* list = List(side))
        list->clear();
}

void CLogicalNode::GetSubGridSize(int& rows, int& columns) const
{
    rows = m_subGrid.GetRowCount();
    columns = m_subGrid.GetColumnCount();
}

CGraphicalNode* CLogicalNode::GetGraphicalNode(int row, int column) const
{
    return m_subGrid.GetAt(row, column);
}

// On TRUE the node belongs to the grid, which deletes it later, and the cell's former node is
// gone. On FALSE nothing has changed and the node still belongs to the caller.
BOOL CLogicalNode::SetGraphicalNode(int row, int column, CGraphicalNode* node)
{
    if (row < 0 || column < 0 || row >= m_subGrid.GetRowCount() || column >= m_subGrid.GetColumnCount())
        return FALSE;
    delete m_subGrid.GetAt(row, column);
    m_subGrid.SetAt(row, column, node);
    return TRUE;
}

void CLogicalNode::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CLogicalNode));
    // One array serves both directions, so the values are written and read in the same order;
    // changing it would misread streams already saved.
    double* values[] = {&m_surfaceArea, &m_planArea,    &m_emissivity, &m_conductance,
                        &m_resistanceX, &m_resistanceY, &m_arealMass};
    if (ar.IsStoring())
    {
        ar << m_topMass.GetGrams() << m_bottomMass.GetGrams() << m_boardMass.GetGrams() << m_totalMass.GetGrams();
        for (double* value : values)
            ar << *value;
        ar << m_subGrid.GetRowCount() << m_subGrid.GetColumnCount();
        for (int r = 0; r < m_subGrid.GetRowCount(); ++r)
            for (int c = 0; c < m_subGrid.GetColumnCount(); ++c)
                ar.WriteObject(m_subGrid.GetAt(r, c));
        ar.WriteObject(m_outline.get());
        for (const Placements* list : {&m_top, &m_bottom})
        {
            ar << static_cast<int>(list->size());
            for (const auto& placement : *list)
                ar.WriteObject(placement.get());
        }
        return;
    }
    double grams[4] = {};
    ar >> grams[0] >> grams[1] >> grams[2] >> grams[3];
    m_topMass.SetGrams(grams[0]);
    m_bottomMass.SetGrams(grams[1]);
    m_boardMass.SetGrams(grams[2]);
    m_totalMass.SetGrams(grams[3]);
    for (double* value : values)
        ar >> *value;
    int rows = 0;
    int columns = 0;
    ar >> rows >> columns;
    DeleteGraphicalNodes();
    if (rows > 0 && columns > 0)
    {
        // A sub-grid the rest of the stream cannot hold is damage.
        if (static_cast<ULONGLONG>(rows) * static_cast<ULONGLONG>(columns) * kMinGraphicalNodeBytes > ar.GetBytesLeft())
            AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
        m_subGrid.SetSize(rows, columns);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
            {
                BOOL created = FALSE;
                CObject* object = ar.ReadObject(RUNTIME_CLASS(CGraphicalNode), &created);
                // An archive hands back an object it has already read when the stream refers to it
                // again. Storing such a pointer would give it two owners and delete it twice, so
                // only a newly created object is accepted; a null one leaves the cell empty.
                if (object && !created)
                    AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
                m_subGrid.SetAt(r, c, static_cast<CGraphicalNode*>(object));
            }
    }
    BOOL created = FALSE;
    CObject* outline = ar.ReadObject(RUNTIME_CLASS(CBoardOutline), &created);
    if (outline && !created)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    m_outline.reset(static_cast<CBoardOutline*>(outline));
    for (Placements* list : {&m_top, &m_bottom})
    {
        // The top list precedes the bottom one, each as a count and then its placements, matching
        // the storing branch.
        const int count = board_archive::ReadCount(ar, kMinPlacementBytes);
        for (int i = 0; i < count; ++i)
            list->push_back(board_archive::ReadOwned<CComponentPlacement>(ar));
    }
}
