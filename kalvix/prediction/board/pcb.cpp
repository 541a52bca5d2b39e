/*
 * Holds a circuit board in memory: it owns nine collections of entities, a library of component
 * definitions and a table of material records, and copies, searches, stores and reloads them. Raw
 * pointers accepted by the adding methods become owned here; the getters only lend them out. Small
 * templates do the list work for the collections, and assignment, GetAllEntities and Serialize go
 * through these in the same order. A placement leads to its definition through its library key, an
 * entity to its material record through its material class.
 */
#include "kalvix/prediction/board/pcb.h"

#include "kalvix/prediction/board/board_archive.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

IMPLEMENT_SERIAL(CPcb, CObject, VERSIONABLE_SCHEMA | 2)

namespace
{
// Bytes a stored entity takes at the least: an object tag, the entity's
// class reference and its fixed fields.
constexpr int kMinEntityBytes = 2 + 2 + 2 + 2 + 4 * 4 + 8 + 4 * 4 + 4 * 8 + 4 + 4;
// Bytes of a stored material record without its class reference.
constexpr int kMaterialRecordBytes = 4 + 3 * 8 + 4;

// Position -1 or size() raises the exception, while a valid slot without an entity gives NULL, so
// callers can tell the two apart. The list keeps ownership.
template <class T> T* AtIndex(const std::vector<std::unique_ptr<T>>& list, int index)
{
    if (index < 0 || index >= static_cast<int>(list.size()))
        AfxThrowInvalidArgException();
    return list[static_cast<std::size_t>(index)].get();
}

// Removes and deletes the entity at index: FALSE when the slot holds none;
// an index outside the list raises the invalid-argument exception.
template <class T> BOOL DeleteAtIndex(std::vector<std::unique_ptr<T>>& list, int index)
{
    if (!AtIndex(list, index))
        return FALSE;
    // Deletes the entity and moves the later ones down: after index 1 of four is deleted, the old
    // index 2 is found at 1. A loop that deletes several has to run from the back.
    list.erase(list.begin() + index);
    return TRUE;
}

// Each entity is copied by its run-time class. An empty slot is copied as an empty slot, so
// indexes mean the same in both lists.
template <class T> void CloneList(std::vector<std::unique_ptr<T>>& target, const std::vector<std::unique_ptr<T>>& source)
{
    target.clear();
    target.reserve(source.size());
    for (const auto& entity : source)
        target.emplace_back(static_cast<T*>(CloneBoardEntity(entity.get())));
}

// Storing and loading must mirror each other: a count, then that many objects. Loading appends, so
// the caller has to empty the list first, as CPcb::Serialize does through Clear.
template <class T> void SerializeOwnedList(CArchive& ar, std::vector<std::unique_ptr<T>>& list)
{
    if (ar.IsStoring())
    {
        ar << static_cast<int>(list.size());
        for (const auto& entity : list)
            ar.WriteObject(entity.get());
        return;
    }
    const int count = board_archive::ReadCount(ar, kMinEntityBytes);
    for (int i = 0; i < count; ++i)
        list.push_back(board_archive::ReadOwned<T>(ar));
}

template <class T> void AddAll(std::vector<const CEntity*>& all, const std::vector<std::unique_ptr<T>>& list)
{
    for (const auto& entity : list)
        all.push_back(entity.get());
}

// The cast is unchecked: the caller must have found with IsKindOf that the entity is a T. The copy
// belongs to the caller.
template <class T> T* CloneAs(const CEntity* entity)
{
    return new T(*static_cast<const T*>(entity));
}

// One row of the default material table.
struct MaterialRow
{
    int id;
    double emissivity;
    double density;
    double conductivity;
    const double (*curve)[2];
    // Must equal the number of pairs in the curve, since the pointer carries no length: 11 for
    // kCurveL, 16 for kCurveM and kCurveN, 1 for the single-pair curves.
    int points;
};

constexpr double kCurveL[][2] = {{20, 810},   {40, 850},   {60, 890},   {80, 930},   {100, 970},  {120, 1010},
                                 {140, 1110}, {160, 1140}, {180, 1150}, {200, 1150}, {220, 1150}};
constexpr double kCurveM[][2] = {{20, 850},  {40, 720},  {60, 775},  {80, 810},   {100, 820}, {120, 820},
                                 {140, 835}, {160, 920}, {180, 920}, {200, 930},  {215, 1000}, {220, 910},
                                 {240, 890}, {260, 875}, {280, 855}, {300, 790}};
constexpr double kCurveN[][2] = {{20, 719.24},  {40, 625.64},  {60, 665.24},  {80, 690.44},  {100, 697.64},
                                 {120, 697.64}, {140, 708.44}, {160, 769.64}, {180, 769.64}, {200, 776.84},
                                 {215, 827.24}, {220, 762.44}, {240, 748.04}, {260, 737.24}, {280, 722.84},
                                 {300, 676.04}};
constexpr double kCurveAlumina[][2] = {{20, 765}};
constexpr double kCurveCopper[][2] = {{20, 383}};

// Row order matters, because MaterialPositionFor returns positions in this table: id 3 stands at
// position 0 and id 0 at position 3. Moving a row means changing that switch too.
const MaterialRow kDefaultMaterials[CPcb::kMaterialCount] = {
    {3, 0.9, 1885.0, 0.31, kCurveL, 11},       {2, 1.0, 1000.0, 0.31, kCurveM, 16},
    {1, 0.94, 3970.0, 0.31, kCurveAlumina, 1}, {0, 0.1, 8954.0, 0.386, kCurveCopper, 1},
    {4, 1.0, 1313.0, 0.386, kCurveL, 11},      {5, 0.1, 3732.5, 0.386, kCurveL, 11},
    {6, 1.0, 2700.0, 0.386, kCurveN, 16},
};
}  // namespace

// IsKindOf is also true for derived classes, so a class has to be tested before any of its bases;
// otherwise the copy would be cut down to the base part.
CEntity* CloneBoardEntity(const CEntity* entity)
{
    if (!entity)
        return nullptr;
    if (entity->IsKindOf(RUNTIME_CLASS(CBoardOutline)))
        return CloneAs<CBoardOutline>(entity);
    if (entity->IsKindOf(RUNTIME_CLASS(CPlaceOutline)))
        return CloneAs<CPlaceOutline>(entity);
    if (entity->IsKindOf(RUNTIME_CLASS(CRouteKeepout)))
        return CloneAs<CRouteKeepout>(entity);
    if (entity->IsKindOf(RUNTIME_CLASS(CRouteOutline)))
        return CloneAs<CRouteOutline>(entity);
    if (entity->IsKindOf(RUNTIME_CLASS(CDrilledHole)))
        return CloneAs<CDrilledHole>(entity);
    if (entity->IsKindOf(RUNTIME_CLASS(CViaKeepout)))
        return CloneAs<CViaKeepout>(entity);
    if (entity->IsKindOf(RUNTIME_CLASS(CPlaceKeepout)))
        return CloneAs<CPlaceKeepout>(entity);
    if (entity->IsKindOf(RUNTIME_CLASS(CPlaceRegion)))
        return CloneAs<CPlaceRegion>(entity);
    if (entity->IsKindOf(RUNTIME_CLASS(CComponentDefinition)))
        return CloneAs<CComponentDefinition>(entity);
    if (entity->IsKindOf(RUNTIME_CLASS(CComponentPlacement)))
        return CloneAs<CComponentPlacement>(entity);
    // A new entity class needs its own branch above, or copying a board would leave an empty slot
    // in its place.
    return nullptr;
}

// m_walk can be set from m_library because the class declares the map first. Standing at the end,
// it makes a walk that was never started return NULL.
CPcb::CPcb() : m_walk(m_library.end())
{
    BuildDefaultMaterials();
}

// The walk must refer to this board's own map, never to the other's. Default materials are not
// built here, as the assignment copies the records.
CPcb::CPcb(const CPcb& other) : CObject(other), m_walk(m_library.end())
{
    *this = other;
}

CPcb::~CPcb() = default;

// The material records stay, and loading relies on that: Serialize reads stored records into
// positions that already exist.
void CPcb::Clear()
{
    m_library.clear();
    m_walk = m_library.end();
    m_boardOutlines.clear();
    m_placeOutlines.clear();
    m_routeKeepouts.clear();
    m_routeOutlines.clear();
    m_drilledHoles.clear();
    m_viaKeepouts.clear();
    m_placeKeepouts.clear();
    m_placeRegions.clear();
    m_componentPlacements.clear();
}

CPcb& CPcb::operator=(const CPcb& other)
{
    // Without this test, Clear would delete the very entities that are about to be copied.
    if (this == &other)
        return *this;
    Clear();
    m_materials.clear();
    for (const auto& [key, definition] : other.m_library)
        m_library.emplace(key, std::make_unique<CComponentDefinition>(*definition));
    m_walk = m_library.end();
    CloneList(m_boardOutlines, other.m_boardOutlines);
    CloneList(m_placeOutlines, other.m_placeOutlines);
    CloneList(m_routeKeepouts, other.m_routeKeepouts);
    CloneList(m_routeOutlines, other.m_routeOutlines);
    CloneList(m_drilledHoles, other.m_drilledHoles);
    CloneList(m_viaKeepouts, other.m_viaKeepouts);
    CloneList(m_placeKeepouts, other.m_placeKeepouts);
    CloneList(m_placeRegions, other.m_placeRegions);
    CloneList(m_componentPlacements, other.m_componentPlacements);
    m_orientation = other.m_orientation;
    m_hasComponentData = other.m_hasComponentData;
    m_materials = other.m_materials;
    return *this;
}

// Appends one record per row, so it must run once on an empty table, as it does from the
// constructor.
void CPcb::BuildDefaultMaterials()
{
    CEntityProperties working;
    for (const MaterialRow& row : kDefaultMaterials)
    {
        working.SetMaterialId(row.id);
        // The working record is reused, so without this a row would also carry the points of the
        // rows before it.
        working.ClearSpecificHeats();
        working.SetEmissivity(row.emissivity);
        working.SetConductivity(row.conductivity);
        working.SetDensity(row.density);
        // The pair is handed over in reverse: {20, 810} becomes CSpecificHeatCapacity(810, 20).
        for (int i = 0; i < row.points; ++i)
            working.AddSpecificHeat(CSpecificHeatCapacity(row.curve[i][1], row.curve[i][0]));
        m_materials.push_back(working);
    }
}

BOOL CPcb::AddComponentDefinition(const CString& key, CComponentDefinition* definition)
{
    // Tested before the pointer is wrapped, so a refused definition is not deleted here.
    if (!definition || m_library.count(key.str()))
        return FALSE;
    m_library.emplace(key.str(), std::unique_ptr<CComponentDefinition>(definition));
    return TRUE;
}

// The first R1 is kept as it is with count 1. A second one becomes "R1 2" and the first is then
// renamed "R1 1"; a third becomes "R1 3". The index keeps the designator as it came in, so later
// duplicates still match it.
void CPcb::AddComponentPlacement(CComponentPlacement* placement)
{
    if (!placement)
        return;
    CString designator;
    placement->GetRefDes(designator);
    SPartNoIndexEntry* found = nullptr;
    for (SPartNoIndexEntry& entry : m_refDesIndex)
        if (entry.name.str() == designator.str())
        {
            found = &entry;
            break;
        }
    if (!found)
    {
        m_refDesIndex.push_back({designator, 1, placement});
    }
    else
    {
        CString renamed;
        renamed.Format("%s %d", designator.GetString(), found->count + 1);
        placement->SetRefDes(renamed);
        // Only the second occurrence renames the first one. The pointer is NULL if that placement
        // has been deleted meanwhile.
        if (found->count == 1 && found->first)
            found->first->SetRefDes(designator + " 1");
        ++found->count;
    }
    m_componentPlacements.emplace_back(placement);
}

BOOL CPcb::SetBoardOutline(CBoardOutline* outline)
{
    if (!outline || !m_boardOutlines.empty())
        return FALSE;
    m_boardOutlines.emplace_back(outline);
    return TRUE;
}

CBoardOutline* CPcb::GetBoardOutline() const
{
    return m_boardOutlines.empty() ? nullptr : m_boardOutlines.front().get();
}

CComponentPlacement* CPcb::GetComponentPlacement(int index) const
{
    return AtIndex(m_componentPlacements, index);
}

// Does not use DeleteAtIndex because the designator index may point to the placement. That pointer
// is cleared before the erase, or AddComponentPlacement could rename a deleted object. The count
// is left alone, so a freed number is not given out again.
BOOL CPcb::DeleteComponentPlacement(int index)
{
    if (!AtIndex(m_componentPlacements, index))
        return FALSE;
    CComponentPlacement* placement = m_componentPlacements[static_cast<std::size_t>(index)].get();
    for (SPartNoIndexEntry& entry : m_refDesIndex)
        if (entry.first == placement)
            entry.first = nullptr;
    m_componentPlacements.erase(m_componentPlacements.begin() + index);
    return TRUE;
}

BOOL CPcb::DeleteBoardOutline(int index)
{
    return DeleteAtIndex(m_boardOutlines, index);
}

BOOL CPcb::DeleteDrilledHole(int index)
{
    return DeleteAtIndex(m_drilledHoles, index);
}

BOOL CPcb::DeletePlaceOutline(int index)
{
    return DeleteAtIndex(m_placeOutlines, index);
}

BOOL CPcb::DeleteRouteKeepout(int index)
{
    return DeleteAtIndex(m_routeKeepouts, index);
}

BOOL CPcb::DeleteRouteOutline(int index)
{
    return DeleteAtIndex(m_routeOutlines, index);
}

BOOL CPcb::DeleteViaKeepout(int index)
{
    return DeleteAtIndex(m_viaKeepouts, index);
}

BOOL CPcb::DeletePlaceKeepout(int index)
{
    return DeleteAtIndex(m_placeKeepouts, index);
}

BOOL CPcb::DeletePlaceRegion(int index)
{
    return DeleteAtIndex(m_placeRegions, index);
}

CDrilledHole* CPcb::GetDrilledHole(int index) const
{
    return AtIndex(m_drilledHoles, index);
}


CRouteKeepout* CPcb::GetRouteKeepout(int index) const
{
    return AtIndex(m_routeKeepouts, index);
}

CRouteOutline* CPcb::GetRouteOutline(int index) const
{
    return AtIndex(m_routeOutlines, index);
}


CPlaceKeepout* CPcb::GetPlaceKeepout(int index) const
{
    return AtIndex(m_placeKeepouts, index);
}

CPlaceRegion* CPcb::GetPlaceRegion(int index) const
{
    return AtIndex(m_placeRegions, index);
}

// The pointers are borrowed and end with their entities. An empty slot gives a NULL entry.
std::vector<const CEntity*> CPcb::GetAllEntities() const
{
    std::vector<const CEntity*> all;
    AddAll(all, m_boardOutlines);
    AddAll(all, m_placeOutlines);
    AddAll(all, m_routeKeepouts);
    AddAll(all, m_routeOutlines);
    AddAll(all, m_drilledHoles);
    AddAll(all, m_viaKeepouts);
    AddAll(all, m_placeKeepouts);
    AddAll(all, m_placeRegions);
    AddAll(all, m_componentPlacements);
    return all;
}

// Goes through the library in key order. The board has a single walk position, so two interleaved
// loops would disturb each other. Once at the end, it keeps returning NULL until 0 is passed.
CComponentDefinition* CPcb::GetNextComponentDefinition(int continueWalk)
{
    if (continueWalk == 0)
        m_walk = m_library.begin();
    else if (m_walk != m_library.end())
        ++m_walk;
    return m_walk == m_library.end() ? nullptr : m_walk->second.get();
}

CComponentDefinition* CPcb::FindComponentDefinition(const CString& key) const
{
    const auto found = m_library.find(key.str());
    return found == m_library.end() ? nullptr : found->second.get();
}

CComponentDefinition* CPcb::GetComponentDefinition(const CComponentPlacement* placement) const
{
    CString key;
    if (!placement || !placement->GetLibraryKey(key))
        return nullptr;
    return FindComponentDefinition(key);
}

CEntityProperties* CPcb::GetMaterial(int position)
{
    // The cast turns a negative position into a huge one (-1 becomes 4294967295), so one
    // comparison covers both ends.
    if (static_cast<unsigned>(position) >= m_materials.size())
        return nullptr;
    return &m_materials[static_cast<std::size_t>(position)];
}

const CEntityProperties* CPcb::GetMaterial(int position) const
{
    return const_cast<CPcb*>(this)->GetMaterial(position);
}

// Gives the row of kDefaultMaterials whose id equals the class. Class 2 has no case because its
// row is at position 1, the default, which unknown classes such as 9 share.
int CPcb::MaterialPositionFor(int materialClass)
{
    switch (materialClass)
    {
    case 0:
        return 3;
    case 1:
        return 2;
    case 3:
        return 0;
    case 4:
        return 4;
    case 5:
        return 5;
    case 6:
        return 6;
    default:
        return 1;
    }
}

CEntityProperties* CPcb::GetMaterialFor(const CEntity* entity)
{
    if (!entity)
        return nullptr;
    return GetMaterial(MaterialPositionFor(entity->GetMaterialClassValue()));
}

void CPcb::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CPcb));
    if (ar.IsStoring())
    {
        ar << static_cast<int>(m_library.size());
        for (const auto& [key, definition] : m_library)
            ar.WriteObject(definition.get());
    }
    else
    {
        // Must come before any reading, since the list helpers append to what is there.
        Clear();
        const int count = board_archive::ReadCount(ar, kMinEntityBytes);
        for (int i = 0; i < count; ++i)
        {
            std::unique_ptr<CComponentDefinition> definition = board_archive::ReadOwned<CComponentDefinition>(ar);
            CString key;
            // Keys are not stored; each is worked out again from its definition. A definition
            // added under some other key therefore comes back under its own.
            definition->GetLibraryKey(key);
            // A key stored twice keeps its first definition.
            m_library.emplace(key.str(), std::move(definition));
        }
        m_walk = m_library.end();
    }
    SerializeOwnedList(ar, m_boardOutlines);
    SerializeOwnedList(ar, m_placeOutlines);
    SerializeOwnedList(ar, m_routeKeepouts);
    SerializeOwnedList(ar, m_routeOutlines);
    SerializeOwnedList(ar, m_drilledHoles);
    SerializeOwnedList(ar, m_viaKeepouts);
    SerializeOwnedList(ar, m_placeKeepouts);
    SerializeOwnedList(ar, m_placeRegions);
    SerializeOwnedList(ar, m_componentPlacements);
    if (ar.IsStoring())
    {
        // The 0 is the count of material records, so loading such a board keeps the defaults made
        // by the constructor.
        ar << m_orientation << 0 << m_hasComponentData;
        return;
    }
    ar >> m_orientation;
    const int materials = board_archive::ReadCount(ar, kMaterialRecordBytes);
    // Has to precede the loop, whose indexing is unchecked. Records that are present replace the
    // table from position 0 on.
    if (materials > kMaterialCount)
        AfxThrowInvalidArgException();
    for (int i = 0; i < materials; ++i)
        ar >> m_materials[static_cast<std::size_t>(i)];
    ar >> m_hasComponentData;
    // The index is not stored, and its old entries would point to placements that Clear has
    // deleted.
    m_refDesIndex.clear();
}
