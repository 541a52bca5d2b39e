#pragma once
// CPcb: a printed-circuit board as read from an IDF board file and its
// library file: nine collections of shapes (board outline, placement
// outlines, routing keep-outs, routing outlines, drilled holes, via
// keep-outs, placement keep-outs, placement regions, placed components, in
// this order everywhere), the component library keyed by library key, the
// seven material records, the orientation on the conveyor and whether
// component data came with it.
//
// Stored form: the class record (schema 2), the library (count, definition
// objects), the nine collections (count, objects each), the orientation, a
// count of material records (written 0; the defaults are rebuilt) and the
// component-data flag.

#include "kalvix/prediction/board/component_definition.h"
#include "kalvix/prediction/board/entity.h"
#include "kalvix/prediction/board/entity_properties.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// A reference designator seen while a board is filled, and how often.
struct SPartNoIndexEntry
{
    CString name;
    int count = 0;
    CComponentPlacement* first = nullptr;
};

class CPcb : public CObject
{
    DECLARE_SERIAL(CPcb)
public:
    static constexpr int kMaterialCount = 7;

    CPcb();
    CPcb(const CPcb& other);
    CPcb& operator=(const CPcb& other);
    ~CPcb() override;

    // FALSE, the definition staying with the caller, when the key is taken.
    BOOL AddComponentDefinition(const CString& key, CComponentDefinition* definition);
    // Makes the reference designator unique ("R1 1", "R1 2", ...), then
    // takes the placement.
    void AddComponentPlacement(CComponentPlacement* placement);
    // Takes the outline only while the board has none; FALSE (the outline
    // staying with the caller) otherwise.
    BOOL SetBoardOutline(CBoardOutline* outline);
    void AddPlaceOutline(CPlaceOutline* entity) { m_placeOutlines.emplace_back(entity); }
    void AddRouteKeepout(CRouteKeepout* entity) { m_routeKeepouts.emplace_back(entity); }
    void AddRouteOutline(CRouteOutline* entity) { m_routeOutlines.emplace_back(entity); }
    void AddDrilledHole(CDrilledHole* entity) { m_drilledHoles.emplace_back(entity); }
    void AddViaKeepout(CViaKeepout* entity) { m_viaKeepouts.emplace_back(entity); }
    void AddPlaceKeepout(CPlaceKeepout* entity) { m_placeKeepouts.emplace_back(entity); }
    void AddPlaceRegion(CPlaceRegion* entity) { m_placeRegions.emplace_back(entity); }
    void SetOrientation(int orientation) { m_orientation = orientation; }
    int GetOrientation() const { return m_orientation; }
    void SetHasComponentData(int flag) { m_hasComponentData = flag; }
    int HasComponentData() const { return m_hasComponentData; }

    CBoardOutline* GetBoardOutline() const;
    int GetBoardOutlineCount() const { return static_cast<int>(m_boardOutlines.size()); }
    // Index outside the collection: CInvalidArgException.
    int GetComponentPlacementCount() const { return static_cast<int>(m_componentPlacements.size()); }
    CComponentPlacement* GetComponentPlacement(int index) const;
    BOOL DeleteComponentPlacement(int index);
    int GetDrilledHoleCount() const { return static_cast<int>(m_drilledHoles.size()); }
    CDrilledHole* GetDrilledHole(int index) const;
    int GetPlaceOutlineCount() const { return static_cast<int>(m_placeOutlines.size()); }
    int GetRouteKeepoutCount() const { return static_cast<int>(m_routeKeepouts.size()); }
    CRouteKeepout* GetRouteKeepout(int index) const;
    int GetRouteOutlineCount() const { return static_cast<int>(m_routeOutlines.size()); }
    CRouteOutline* GetRouteOutline(int index) const;
    int GetViaKeepoutCount() const { return static_cast<int>(m_viaKeepouts.size()); }
    int GetPlaceKeepoutCount() const { return static_cast<int>(m_placeKeepouts.size()); }
    CPlaceKeepout* GetPlaceKeepout(int index) const;
    int GetPlaceRegionCount() const { return static_cast<int>(m_placeRegions.size()); }
    CPlaceRegion* GetPlaceRegion(int index) const;
    // The other collections delete by index as the placements do.
    BOOL DeleteBoardOutline(int index);
    BOOL DeleteDrilledHole(int index);
    BOOL DeletePlaceOutline(int index);
    BOOL DeleteRouteKeepout(int index);
    BOOL DeleteRouteOutline(int index);
    BOOL DeleteViaKeepout(int index);
    BOOL DeletePlaceKeepout(int index);
    BOOL DeletePlaceRegion(int index);
    // Every entity of the nine collections, in their order.
    std::vector<const CEntity*> GetAllEntities() const;

    int GetComponentDefinitionCount() const { return static_cast<int>(m_library.size()); }
    // 0 restarts the walk at the first definition, anything else goes on.
    CComponentDefinition* GetNextComponentDefinition(int continueWalk);
    CComponentDefinition* FindComponentDefinition(const CString& key) const;
    // NULL for an empty library key or one not in the library.
    CComponentDefinition* GetComponentDefinition(const CComponentPlacement* placement) const;

    // The material record at a table position 0..6; NULL outside.
    CEntityProperties* GetMaterial(int position);
    const CEntityProperties* GetMaterial(int position) const;
    // The record for an entity's material class.
    CEntityProperties* GetMaterialFor(const CEntity* entity);
    // The table position of a material class.
    static int MaterialPositionFor(int materialClass);

    const std::vector<SPartNoIndexEntry>& GetRefDesIndex() const { return m_refDesIndex; }

    void Serialize(CArchive& ar) override;

private:
    template <class T> using Owned = std::vector<std::unique_ptr<T>>;
    void BuildDefaultMaterials();
    void Clear();

    Owned<CBoardOutline> m_boardOutlines;
    Owned<CPlaceOutline> m_placeOutlines;
    Owned<CRouteKeepout> m_routeKeepouts;
    Owned<CRouteOutline> m_routeOutlines;
    Owned<CDrilledHole> m_drilledHoles;
    Owned<CViaKeepout> m_viaKeepouts;
    Owned<CPlaceKeepout> m_placeKeepouts;
    Owned<CPlaceRegion> m_placeRegions;
    Owned<CComponentPlacement> m_componentPlacements;
    std::map<std::string, std::unique_ptr<CComponentDefinition>> m_library;
    std::vector<CEntityProperties> m_materials;
    std::map<std::string, std::unique_ptr<CComponentDefinition>>::iterator m_walk;
    int m_orientation = 0;
    int m_hasComponentData = 0;
    std::vector<SPartNoIndexEntry> m_refDesIndex;
};

// A new object of the entity's own class copied from it (board entity
// classes only; NULL for any other).
CEntity* CloneBoardEntity(const CEntity* entity);
