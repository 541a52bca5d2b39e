#pragma once
// The shapes of a board as the IDF readers bring them in: CEntity, with a
// name, an owner, a side, a height, a material class, a main list of outline
// points and up to twenty numbered cutout lists with a running extent, and
// the subclasses of the IDF sections: board outline, placed component,
// drilled hole, placement region, routing outline and keep-out, placement
// keep-out and outline, via keep-out.
//
// Stored form of CEntity (whatever the object's own class): the class record
// of CEntity (schema 2), owner, name, kind, shape class, count of points not
// at right angles, has-270 flag, height, side, flag, units, material class,
// the extent (maximum x, y, minimum x, y), the main points (count, point
// objects) and the first cutoutCount cutout lists (count, then each list's
// count and point objects). A subclass then writes its own class record and
// fields (see each class).

#include "kalvix/foundation/maths/double_array.h"
#include "kalvix/foundation/millimeters_size.h"
#include "kalvix/prediction/board/board_point_specification.h"
#include "platform/afx/afxstring.h"

#include <array>
#include <memory>
#include <vector>

class CEntity : public CObject
{
    DECLARE_SERIAL(CEntity)
public:
    static constexpr int kMaxCutouts = 20;

    CEntity();
    CEntity(const CEntity& other);
    CEntity& operator=(const CEntity& other);
    ~CEntity() override;

    BOOL GetOwner(CString& owner) const;
    void SetOwner(const CString& owner) { m_owner = owner; }
    void SetKind(int kind) { m_kind = kind; }
    BOOL GetKind(int& kind) const;
    BOOL GetName(CString& name) const;
    void SetName(const CString& name) { m_name = name; }
    void SetHeight(const CMillimeters& height) { m_height = height; }
    double GetHeightMm() const { return m_height.GetMillimeters(); }
    BOOL GetHeight(CMillimeters& height) const;
    void SetSide(int side) { m_side = side; }
    BOOL GetSide(int& side) const;
    int GetSideValue() const { return m_side; }
    void SetFlag(int flag) { m_flag = flag; }
    int GetFlag() const { return m_flag; }
    void SetUnits(int units) { m_units = units; }
    BOOL GetUnits(int& units) const;
    void SetMaterialClass(int materialClass) { m_materialClass = materialClass; }
    BOOL GetMaterialClass(int& materialClass) const;
    int GetMaterialClassValue() const { return m_materialClass; }
    void UpdateShapeClass();
    BOOL GetShapeClass(int& shapeClass) const;

    // The main list as x, y pairs in mm, arcs replaced by points 5 degrees
    // apart (outline_polygon.h); TRUE when there was a main point.
    virtual BOOL GetPolygon(CDoubleArray& polygon) const;
    // Widens the extent to the polygon, so that arcs bulging past their end
    // points are covered.
    virtual void UpdateExtentFromPolygon();

    void AddPoint(const CMillimetersSize& xy, double angle);
    BOOL GetPoint(int index, double& x, double& y, double& angle) const;
    BOOL GetPoint(int index, CMillimetersSize& xy, double& angle) const;
    int GetPointCount() const { return static_cast<int>(m_points.size()); }
    // Label n in 1..20 fills list n-1 (counted when it is a new list; a
    // label that skips a number is closed up onto the next list); -1 fills
    // list 0, which is then counted too, so its points are stored. Other
    // labels are ignored.
    void AddCutoutPoint(const CMillimetersSize& xy, double angle, int label);
    BOOL GetCutoutPoint(int index, double& x, double& y, double& angle, int list) const;
    BOOL GetCutoutPoint(int index, CMillimetersSize& xy, double& angle, int list) const;
    int GetCutoutCount() const { return m_cutoutCount; }
    int GetCutoutPointCount(int list) const;

    // Extent: 0 (all zero) while it is empty.
    double GetExtentX() const;
    double GetExtentY() const;
    void GetExtentX(CMillimeters& extent) const { extent = CMillimeters(GetExtentX(), kLengthMillimeters); }
    void GetExtentY(CMillimeters& extent) const { extent = CMillimeters(GetExtentY(), kLengthMillimeters); }
    double GetMinX() const { return m_extentMin.GetWidth(); }
    double GetMinY() const { return m_extentMin.GetHeight(); }
    double GetMaxX() const { return m_extentMax.GetWidth(); }
    double GetMaxY() const { return m_extentMax.GetHeight(); }
    void GetMinCorner(double& x, double& y) const { m_extentMin.Get(x, y); }
    void GetMaxCorner(double& x, double& y) const { m_extentMax.Get(x, y); }
    void GetExtent(double& minX, double& minY, double& maxX, double& maxY) const;
    bool IsExtentEmpty() const { return !(GetMinX() < GetMaxX()); }

    void Serialize(CArchive& ar) override;

private:
    using PointList = std::vector<std::unique_ptr<CBoardPointSpecification>>;
    static void CopyList(PointList& target, const PointList& source);
    static void SerializeList(CArchive& ar, PointList& list);
    void Widen(double x, double y);

    CString m_owner;
    CString m_name;
    int m_kind = 0;
    int m_shapeClass = 0;
    int m_notRightCount = 0;
    int m_cutoutCount = 0;
    int m_has270 = 0;
    CMillimeters m_height;
    int m_side = 0;
    int m_flag = 1;
    int m_units = 0;
    int m_materialClass = 2;
    PointList m_points;
    std::array<PointList, kMaxCutouts> m_cutouts;
    // Which list each loop label (1..20) fills: labels are closed up in the
    // order they first arrive. Rebuilt as 1..count after reading.
    std::array<int, kMaxCutouts + 1> m_labelList;
    CMillimetersSize m_extentMax;
    CMillimetersSize m_extentMin;
};

class CBoardOutline : public CEntity
{
    DECLARE_SERIAL(CBoardOutline)
public:
    CBoardOutline();
    CBoardOutline(const CBoardOutline& other) = default;
    CBoardOutline& operator=(const CBoardOutline& other) = default;
    ~CBoardOutline() override = default;

    BOOL GetThickness(CMillimeters& thickness) const;
    void SetThickness(const CMillimeters& thickness) { m_thickness = thickness; }

    void Serialize(CArchive& ar) override;

private:
    CMillimeters m_thickness;
};

class CComponentPlacement : public CEntity
{
    DECLARE_SERIAL(CComponentPlacement)
public:
    CComponentPlacement();
    CComponentPlacement(const CComponentPlacement& other) = default;
    CComponentPlacement& operator=(const CComponentPlacement& other) = default;
    ~CComponentPlacement() override = default;

    BOOL GetPlacementStatus(int& status) const;
    void SetPlacementStatus(int status) { m_placementStatus = status; }
    int GetPlacementStatusValue() const { return m_placementStatus; }
    BOOL GetPartNumber(CString& partNumber) const;
    void SetPartNumber(const CString& partNumber) { m_partNumber = partNumber; }
    BOOL GetRefDes(CString& refDes) const;
    void SetRefDes(const CString& refDes) { m_refDes = refDes; }
    BOOL GetLibraryKey(CString& key) const;
    // name.partNumber when asked and both are there, else the name alone.
    BOOL BuildLibraryKey(BOOL withPartNumber);
    BOOL GetComponentShare(double& share) const;
    void SetComponentShare(double share) { m_componentShare = share; }
    BOOL GetNodeCover(double& cover) const;
    void SetNodeCover(double cover) { m_nodeCover = cover; }

    void Serialize(CArchive& ar) override;

private:
    int m_placementStatus = 0;
    CString m_partNumber;
    CString m_refDes;
    CString m_libraryKey;
    double m_componentShare;
    double m_nodeCover;
};

class CDrilledHole : public CEntity
{
    DECLARE_SERIAL(CDrilledHole)
public:
    CDrilledHole() = default;
    CDrilledHole(const CDrilledHole& other) = default;
    CDrilledHole& operator=(const CDrilledHole& other) = default;
    ~CDrilledHole() override = default;

    BOOL GetPlating(CString& text) const;
    void SetPlating(const CString& text) { m_plating = text; }
    BOOL GetAssociatedPart(CString& text) const;
    void SetAssociatedPart(const CString& text) { m_associatedPart = text; }
    BOOL GetHoleType(CString& text) const;
    void SetHoleType(const CString& text) { m_holeType = text; }
    BOOL GetSpareText(CString& text) const;
    void SetSpareText(const CString& text) { m_spareText = text; }

    void Serialize(CArchive& ar) override;

private:
    CString m_plating;
    CString m_associatedPart;
    CString m_holeType;
    CString m_spareText;
};

class CPlaceRegion : public CEntity
{
    DECLARE_SERIAL(CPlaceRegion)
public:
    CPlaceRegion() = default;
    CPlaceRegion(const CPlaceRegion& other) = default;
    CPlaceRegion& operator=(const CPlaceRegion& other) = default;
    ~CPlaceRegion() override = default;

    BOOL GetRegionText(CString& text) const;
    void SetRegionText(const CString& text) { m_regionText = text; }

    void Serialize(CArchive& ar) override;

private:
    CString m_regionText;
};

// Routing layers: 1 TOP, 2 BOTTOM, 3 BOTH, 4 INNER, 5 ALL, 0 other.
class CRouteOutline : public CEntity
{
    DECLARE_SERIAL(CRouteOutline)
public:
    CRouteOutline() = default;
    CRouteOutline(const CRouteOutline& other) = default;
    CRouteOutline& operator=(const CRouteOutline& other) = default;
    ~CRouteOutline() override = default;

    BOOL GetLayers(int& layers) const
    {
        layers = m_layers;
        return TRUE;
    }
    void SetLayers(int layers) { m_layers = layers; }

    // Stores the class record of CRouteOutline for keep-outs too.
    void Serialize(CArchive& ar) override;

private:
    int m_layers = 0;
};

class CRouteKeepout : public CRouteOutline
{
    DECLARE_SERIAL(CRouteKeepout)
public:
    CRouteKeepout() = default;
    ~CRouteKeepout() override = default;
};

class CPlaceKeepout : public CEntity
{
    DECLARE_SERIAL(CPlaceKeepout)
public:
    CPlaceKeepout() = default;
    ~CPlaceKeepout() override = default;
};

class CPlaceOutline : public CEntity
{
    DECLARE_SERIAL(CPlaceOutline)
public:
    CPlaceOutline() = default;
    ~CPlaceOutline() override = default;
};

class CViaKeepout : public CEntity
{
    DECLARE_SERIAL(CViaKeepout)
public:
    CViaKeepout() = default;
    ~CViaKeepout() override = default;
};
