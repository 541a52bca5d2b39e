#include "kalvix/prediction/board/entity.h"

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/prediction/board/board_archive.h"
#include "kalvix/prediction/board/outline_polygon.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_SERIAL(CEntity, CObject, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CBoardOutline, CEntity, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CComponentPlacement, CEntity, VERSIONABLE_SCHEMA | 3)
IMPLEMENT_SERIAL(CDrilledHole, CEntity, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CPlaceRegion, CEntity, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CRouteOutline, CEntity, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CRouteKeepout, CRouteOutline, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CPlaceKeepout, CEntity, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CPlaceOutline, CEntity, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CViaKeepout, CEntity, VERSIONABLE_SCHEMA | 2)

namespace
{
constexpr double kEmptyExtent = 1000000.0;

BOOL CopyTextIfAny(const CString& held, CString& out)
{
    out = held;
    return held.IsEmpty() ? FALSE : TRUE;
}

BOOL CopyIntIfAny(int held, int& out)
{
    out = held;
    return held != 0 ? TRUE : FALSE;
}

}  // namespace

// --- CEntity -----------------------------------------------------------------

CEntity::CEntity() : m_extentMax(-kEmptyExtent, -kEmptyExtent), m_extentMin(kEmptyExtent, kEmptyExtent)
{
    m_labelList.fill(-1);
}

CEntity::CEntity(const CEntity& other) : CObject(other)
{
    *this = other;
}

CEntity::~CEntity() = default;

void CEntity::CopyList(PointList& target, const PointList& source)
{
    target.clear();
    target.reserve(source.size());
    for (const auto& point : source)
        target.push_back(std::make_unique<CBoardPointSpecification>(*point));
}

CEntity& CEntity::operator=(const CEntity& other)
{
    if (this == &other)
        return *this;
    m_owner = other.m_owner;
    m_name = other.m_name;
    m_kind = other.m_kind;
    m_shapeClass = other.m_shapeClass;
    m_notRightCount = other.m_notRightCount;
    m_cutoutCount = other.m_cutoutCount;
    m_has270 = other.m_has270;
    m_height = other.m_height;
    m_side = other.m_side;
    m_flag = other.m_flag;
    m_units = other.m_units;
    m_materialClass = other.m_materialClass;
    CopyList(m_points, other.m_points);
    for (int i = 0; i < kMaxCutouts; ++i)
        CopyList(m_cutouts[i], other.m_cutouts[i]);
    m_labelList = other.m_labelList;
    m_extentMax = other.m_extentMax;
    m_extentMin = other.m_extentMin;
    return *this;
}

BOOL CEntity::GetOwner(CString& owner) const
{
    return CopyTextIfAny(m_owner, owner);
}

BOOL CEntity::GetKind(int& kind) const
{
    return CopyIntIfAny(m_kind, kind);
}

BOOL CEntity::GetName(CString& name) const
{
    return CopyTextIfAny(m_name, name);
}

BOOL CEntity::GetHeight(CMillimeters& height) const
{
    height = m_height;
    return std::fabs(m_height.GetMillimeters()) > 1e-7 ? TRUE : FALSE;
}

BOOL CEntity::GetSide(int& side) const
{
    return CopyIntIfAny(m_side, side);
}

BOOL CEntity::GetUnits(int& units) const
{
    return CopyIntIfAny(m_units, units);
}

BOOL CEntity::GetMaterialClass(int& materialClass) const
{
    materialClass = m_materialClass;
    return TRUE;
}

void CEntity::UpdateShapeClass()
{
    if (m_points.empty())
        return;
    if (m_has270 == 1)
        m_shapeClass = 1;
    else if (m_notRightCount > 0)
        m_shapeClass = 3;
    else
        m_shapeClass = 2;
}

BOOL CEntity::GetShapeClass(int& shapeClass) const
{
    return CopyIntIfAny(m_shapeClass, shapeClass);
}

void CEntity::Widen(double x, double y)
{
    m_extentMax.Set(std::max(m_extentMax.GetWidth(), x), std::max(m_extentMax.GetHeight(), y));
    m_extentMin.Set(std::min(m_extentMin.GetWidth(), x), std::min(m_extentMin.GetHeight(), y));
}

void CEntity::AddPoint(const CMillimetersSize& xy, double angle)
{
    if (angle == 270.0)
        m_has270 = 1;
    if (angle != 90.0)
        ++m_notRightCount;
    m_points.push_back(std::make_unique<CBoardPointSpecification>(xy, angle));
    Widen(xy.GetWidth(), xy.GetHeight());
}

BOOL CEntity::GetPoint(int index, double& x, double& y, double& angle) const
{
    if (index < 0 || index >= GetPointCount())
        return FALSE;
    const CBoardPointSpecification& point = *m_points[static_cast<std::size_t>(index)];
    x = point.GetX();
    y = point.GetY();
    angle = point.GetAngle();
    return TRUE;
}

BOOL CEntity::GetPoint(int index, CMillimetersSize& xy, double& angle) const
{
    double x = 0.0;
    double y = 0.0;
    if (!GetPoint(index, x, y, angle))
        return FALSE;
    xy.Set(x, y);
    return TRUE;
}

void CEntity::AddCutoutPoint(const CMillimetersSize& xy, double angle, int label)
{
    int list = -1;
    if (label == -1)
    {
        // Points of sections without loop numbers: one list, counted so it
        // is stored with the board.
        list = 0;
        if (m_cutoutCount == 0)
        {
            m_cutoutCount = 1;
            m_labelList[1] = 0;
        }
    }
    else if (label >= 1 && label <= kMaxCutouts)
    {
        list = m_labelList[static_cast<std::size_t>(label)];
        if (list < 0)
        {
            if (m_cutoutCount >= kMaxCutouts)
                return;
            list = m_cutoutCount++;
            m_labelList[static_cast<std::size_t>(label)] = list;
        }
    }
    else
    {
        return;
    }
    m_cutouts[static_cast<std::size_t>(list)].push_back(std::make_unique<CBoardPointSpecification>(xy, angle));
    Widen(xy.GetWidth(), xy.GetHeight());
}

BOOL CEntity::GetCutoutPoint(int index, double& x, double& y, double& angle, int list) const
{
    if (list == -1)
        list = 0;
    if (list < 0 || list >= kMaxCutouts)
        return FALSE;
    const PointList& points = m_cutouts[static_cast<std::size_t>(list)];
    if (index < 0 || index >= static_cast<int>(points.size()))
        return FALSE;
    const CBoardPointSpecification& point = *points[static_cast<std::size_t>(index)];
    x = point.GetX();
    y = point.GetY();
    angle = point.GetAngle();
    return TRUE;
}

BOOL CEntity::GetCutoutPoint(int index, CMillimetersSize& xy, double& angle, int list) const
{
    double x = 0.0;
    double y = 0.0;
    if (!GetCutoutPoint(index, x, y, angle, list))
        return FALSE;
    xy.Set(x, y);
    return TRUE;
}

int CEntity::GetCutoutPointCount(int list) const
{
    if (list == -1)
        list = 0;
    if (list < 0 || list >= kMaxCutouts)
        return 0;
    return static_cast<int>(m_cutouts[static_cast<std::size_t>(list)].size());
}

double CEntity::GetExtentX() const
{
    return IsExtentEmpty() ? 0.0 : GetMaxX() - GetMinX();
}

double CEntity::GetExtentY() const
{
    return IsExtentEmpty() ? 0.0 : GetMaxY() - GetMinY();
}

void CEntity::GetExtent(double& minX, double& minY, double& maxX, double& maxY) const
{
    if (IsExtentEmpty())
    {
        minX = minY = maxX = maxY = 0.0;
        return;
    }
    minX = GetMinX();
    minY = GetMinY();
    maxX = GetMaxX();
    maxY = GetMaxY();
}

BOOL CEntity::GetPolygon(CDoubleArray& polygon) const
{
    polygon.RemoveAll();
    double previousX = 0.0;
    double previousY = 0.0;
    std::vector<CMillimetersSize> arc;
    for (const auto& point : m_points)
    {
        const double x = point->GetX();
        const double y = point->GetY();
        const double angle = point->GetAngle();
        if (std::fabs(angle) >= 10.0)
        {
            const int n = GenerateArcPoints(static_cast<int>(previousX * 10.0), static_cast<int>(previousY * 10.0),
                                            static_cast<int>(x * 10.0), static_cast<int>(y * 10.0), angle, arc);
            for (int k = 0; k < n; ++k)
            {
                polygon.Add(arc[static_cast<std::size_t>(k)].GetWidth() / 10.0);
                polygon.Add(arc[static_cast<std::size_t>(k)].GetHeight() / 10.0);
            }
        }
        else
        {
            polygon.Add(x);
            polygon.Add(y);
        }
        previousX = x;
        previousY = y;
    }
    return m_points.empty() ? FALSE : TRUE;
}

void CEntity::UpdateExtentFromPolygon()
{
    CDoubleArray polygon;
    if (!GetPolygon(polygon))
        return;
    for (int i = 0; i + 1 < polygon.GetSize(); i += 2)
        Widen(polygon[i], polygon[i + 1]);
}

void CEntity::SerializeList(CArchive& ar, PointList& list)
{
    if (ar.IsStoring())
    {
        ar << static_cast<int>(list.size());
        for (const auto& point : list)
            ar.WriteObject(point.get());
        return;
    }
    const int count = board_archive::ReadCount(ar, CBoardPointSpecification::kMinStoredSize);
    PointList read;
    read.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        read.push_back(board_archive::ReadOwned<CBoardPointSpecification>(ar));
    list = std::move(read);
}

void CEntity::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CEntity));
    if (ar.IsStoring())
    {
        ar << m_owner << m_name << m_kind << m_shapeClass << m_notRightCount << m_has270 << m_height.GetMillimeters()
           << m_side << m_flag << m_units << m_materialClass << m_extentMax.GetWidth() << m_extentMax.GetHeight()
           << m_extentMin.GetWidth() << m_extentMin.GetHeight();
        SerializeList(ar, m_points);
        ar << m_cutoutCount;
        for (int i = 0; i < m_cutoutCount; ++i)
            SerializeList(ar, m_cutouts[static_cast<std::size_t>(i)]);
        return;
    }
    double height = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    double minX = 0.0;
    double minY = 0.0;
    ar >> m_owner >> m_name >> m_kind >> m_shapeClass >> m_notRightCount >> m_has270 >> height >> m_side >> m_flag >>
        m_units >> m_materialClass >> maxX >> maxY >> minX >> minY;
    m_height.SetValue(height, kLengthMillimeters);
    m_extentMax.Set(maxX, maxY);
    m_extentMin.Set(minX, minY);
    SerializeList(ar, m_points);
    int cutouts = 0;
    ar >> cutouts;
    if (cutouts < 0 || cutouts > kMaxCutouts)
        AfxThrowArchiveException(CArchiveException::genericException);
    for (auto& list : m_cutouts)
        list.clear();
    m_labelList.fill(-1);
    for (int i = 0; i < cutouts; ++i)
    {
        SerializeList(ar, m_cutouts[static_cast<std::size_t>(i)]);
        m_labelList[static_cast<std::size_t>(i + 1)] = i;
    }
    m_cutoutCount = cutouts;
}

// --- CBoardOutline ---------------------------------------------------------------

CBoardOutline::CBoardOutline() : m_thickness(kUnsetInvalid, kLengthMillimeters)
{
}

BOOL CBoardOutline::GetThickness(CMillimeters& thickness) const
{
    thickness = m_thickness;
    return std::fabs(m_thickness.GetMillimeters() - kUnsetInvalid) > 1e-7 ? TRUE : FALSE;
}

void CBoardOutline::Serialize(CArchive& ar)
{
    CEntity::Serialize(ar);
    ar.SerializeClass(RUNTIME_CLASS(CBoardOutline));
    if (ar.IsStoring())
    {
        ar << m_thickness.GetMillimeters();
    }
    else
    {
        double thickness = 0.0;
        ar >> thickness;
        m_thickness.SetValue(thickness, kLengthMillimeters);
    }
}

// --- CComponentPlacement ----------------------------------------------------------

CComponentPlacement::CComponentPlacement() : m_componentShare(kUnsetInvalid), m_nodeCover(kUnsetInvalid)
{
}

BOOL CComponentPlacement::GetPlacementStatus(int& status) const
{
    return CopyIntIfAny(m_placementStatus, status);
}

BOOL CComponentPlacement::GetPartNumber(CString& partNumber) const
{
    return CopyTextIfAny(m_partNumber, partNumber);
}

BOOL CComponentPlacement::GetRefDes(CString& refDes) const
{
    return CopyTextIfAny(m_refDes, refDes);
}

BOOL CComponentPlacement::GetLibraryKey(CString& key) const
{
    return CopyTextIfAny(m_libraryKey, key);
}

BOOL CComponentPlacement::BuildLibraryKey(BOOL withPartNumber)
{
    CString name;
    GetName(name);
    if (withPartNumber && !name.IsEmpty() && !m_partNumber.IsEmpty())
        m_libraryKey = name + "." + m_partNumber;
    else
        m_libraryKey = name;
    return TRUE;
}

BOOL CComponentPlacement::GetComponentShare(double& share) const
{
    share = m_componentShare;
    return m_componentShare != kUnsetInvalid ? TRUE : FALSE;
}

BOOL CComponentPlacement::GetNodeCover(double& cover) const
{
    cover = m_nodeCover;
    return m_nodeCover != kUnsetInvalid ? TRUE : FALSE;
}

void CComponentPlacement::Serialize(CArchive& ar)
{
    CEntity::Serialize(ar);
    if (ar.IsStoring())
    {
        ar.WriteClass(RUNTIME_CLASS(CComponentPlacement));
        ar << m_placementStatus << m_partNumber << m_refDes << m_libraryKey << m_componentShare << m_nodeCover;
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CComponentPlacement), &schema);
    ar >> m_placementStatus >> m_partNumber >> m_refDes >> m_libraryKey >> m_componentShare;
    if (schema > 2)
        ar >> m_nodeCover;
}

// --- CDrilledHole, CPlaceRegion, CRouteOutline --------------------------------------

BOOL CDrilledHole::GetPlating(CString& text) const
{
    return CopyTextIfAny(m_plating, text);
}

BOOL CDrilledHole::GetAssociatedPart(CString& text) const
{
    return CopyTextIfAny(m_associatedPart, text);
}

BOOL CDrilledHole::GetHoleType(CString& text) const
{
    return CopyTextIfAny(m_holeType, text);
}

BOOL CDrilledHole::GetSpareText(CString& text) const
{
    return CopyTextIfAny(m_spareText, text);
}

void CDrilledHole::Serialize(CArchive& ar)
{
    CEntity::Serialize(ar);
    ar.SerializeClass(RUNTIME_CLASS(CDrilledHole));
    if (ar.IsStoring())
        ar << m_plating << m_associatedPart << m_holeType << m_spareText;
    else
        ar >> m_plating >> m_associatedPart >> m_holeType >> m_spareText;
}

BOOL CPlaceRegion::GetRegionText(CString& text) const
{
    return CopyTextIfAny(m_regionText, text);
}

void CPlaceRegion::Serialize(CArchive& ar)
{
    CEntity::Serialize(ar);
    ar.SerializeClass(RUNTIME_CLASS(CPlaceRegion));
    if (ar.IsStoring())
        ar << m_regionText;
    else
        ar >> m_regionText;
}

void CRouteOutline::Serialize(CArchive& ar)
{
    CEntity::Serialize(ar);
    ar.SerializeClass(RUNTIME_CLASS(CRouteOutline));
    if (ar.IsStoring())
        ar << m_layers;
    else
        ar >> m_layers;
}
