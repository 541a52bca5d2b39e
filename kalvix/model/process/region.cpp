/*
 * Copies, clones and stores the regions of a target profile and the small value records inside
 * them. Each Serialize runs in both directions: it writes a class record followed by the fields,
 * or reads them back in the same order once ReadSchema has accepted the schema number. A derived
 * region handles its CRegion part first, under that class's own record, and then its own fields.
 * Copy constructors go through operator=, so a new field has to be added there and in Serialize,
 * with a higher schema number.
 */
#include "kalvix/model/process/region.h"

#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <new>

// VERSIONABLE_SCHEMA leaves older schema numbers to Serialize instead of having the archive refuse
// them. Each number must agree with the newest one passed to ReadSchema for that class; raise it
// here alone and newly written records are refused on loading.
IMPLEMENT_SERIAL(CDuration, CObject, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CTimeAboveLiquidus, CObject, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CSlope, CObject, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CRegion, CObject, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CSlopeRegion, CRegion, 2 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CReflowRegion, CRegion, 2 | VERSIONABLE_SCHEMA)

namespace {

// Reads the class record that precedes the fields and returns its schema, which must lie in
// 1..newest. With newest 2, schemas 1 and 2 pass, while 0 and 3 throw badSchema before a field of
// that record is read.
UINT ReadSchema(CArchive& ar, const CRuntimeClass* cls, UINT newest)
{
    UINT schema = 0;
    ar.ReadClass(cls, &schema);
    if (schema < 1 || schema > newest)
        AfxThrowArchiveException(CArchiveException::badSchema);
    return schema;
}

}  // namespace

CDuration::CDuration(const CDuration& other) : CObject() { *this = other; }

CDuration& CDuration::operator=(const CDuration& other)
{
    if (this != &other) {
        m_maximum = other.m_maximum;
        m_minimum = other.m_minimum;
        m_duration = other.m_duration;
    }
    return *this;
}

void CDuration::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CDuration));
        ar << m_maximum << m_minimum << m_duration;
        return;
    }
    ReadSchema(ar, RUNTIME_CLASS(CDuration), 1);
    ar >> m_maximum >> m_minimum >> m_duration;
}

CTimeAboveLiquidus::CTimeAboveLiquidus(const CTimeAboveLiquidus& other) : CObject() { *this = other; }

CTimeAboveLiquidus& CTimeAboveLiquidus::operator=(const CTimeAboveLiquidus& other)
{
    if (this != &other) {
        m_maximum = other.m_maximum;
        m_minimum = other.m_minimum;
        m_target = other.m_target;
    }
    return *this;
}

void CTimeAboveLiquidus::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CTimeAboveLiquidus));
        ar << m_maximum << m_minimum << m_target;
        return;
    }
    ReadSchema(ar, RUNTIME_CLASS(CTimeAboveLiquidus), 1);
    ar >> m_maximum >> m_minimum >> m_target;
}

CSlope::CSlope(const CSlope& other) : CObject() { *this = other; }

CSlope& CSlope::operator=(const CSlope& other)
{
    if (this != &other) {
        m_dMaximum = other.m_dMaximum;
        m_dSecond = other.m_dSecond;
        m_dSlope = other.m_dSlope;
    }
    return *this;
}

void CSlope::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CSlope));
        ar << m_dMaximum << m_dSecond << m_dSlope;
        return;
    }
    ReadSchema(ar, RUNTIME_CLASS(CSlope), 1);
    ar >> m_dMaximum >> m_dSecond >> m_dSlope;
}

// ---------------------------------------------------------------------------

CRegion::CRegion(const CRegion& other) : CObject() { *this = other; }

CRegion& CRegion::operator=(const CRegion& other)
{
    if (this != &other) {
        m_nKind = other.m_nKind;
        m_strName = other.m_strName;
        m_duration = other.m_duration;
    }
    return *this;
}

// The caller owns the result, which is null if the object's memory can't be allocated. Derived
// regions override this so that a copy made through a CRegion pointer keeps their type and fields.
CRegion* CRegion::Clone() const
{
    return new (std::nothrow) CRegion(*this);
}

void CRegion::Serialize(CArchive& ar)
{
    // The base part is the same in every kind of region and is written under
    // this class's own record.
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CRegion));
        ar << m_nKind << m_strName;
    } else {
        ReadSchema(ar, RUNTIME_CLASS(CRegion), 1);
        ar >> m_nKind >> m_strName;
    }
    // Outside the branch because CDuration::Serialize chooses the direction itself; its record
    // follows the name in both.
    m_duration.Serialize(ar);
}

CSlopeRegion::CSlopeRegion()
{
    m_nKind = kindSlope;
}

CSlopeRegion::CSlopeRegion(const CSlopeRegion& other) : CRegion(other)
{
    *this = other;
}

CSlopeRegion& CSlopeRegion::operator=(const CSlopeRegion& other)
{
    if (this != &other) {
        // The base assignment copies kind, name and duration; without it only the slope fields
        // would change.
        CRegion::operator=(other);
        m_startTemperature = other.m_startTemperature;
        m_endTemperature = other.m_endTemperature;
        m_slope = other.m_slope;
        m_nSlopeKind = other.m_nSlopeKind;
    }
    return *this;
}

CRegion* CSlopeRegion::Clone() const
{
    return new (std::nothrow) CSlopeRegion(*this);
}

void CSlopeRegion::Serialize(CArchive& ar)
{
    CRegion::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CSlopeRegion));
        ar << m_startTemperature << m_endTemperature;
        m_slope.Serialize(ar);
        ar << m_nSlopeKind;
        return;
    }
    const UINT schema = ReadSchema(ar, RUNTIME_CLASS(CSlopeRegion), 2);
    ar >> m_startTemperature >> m_endTemperature;
    m_slope.Serialize(ar);
    // A schema-1 record ends after the slope, so m_nSlopeKind keeps the value it had, 5 in a new
    // object. Reading it regardless would consume bytes of whatever follows.
    if (schema >= 2)
        ar >> m_nSlopeKind;
}

CReflowRegion::CReflowRegion()
{
    m_nKind = kindReflow;
}

CReflowRegion::CReflowRegion(const CReflowRegion& other) : CRegion(other)
{
    *this = other;
}

CReflowRegion& CReflowRegion::operator=(const CReflowRegion& other)
{
    if (this != &other) {
        CRegion::operator=(other);
        m_liquidus = other.m_liquidus;
        m_maximumPeak = other.m_maximumPeak;
        m_minimumPeak = other.m_minimumPeak;
        m_targetPeak = other.m_targetPeak;
        m_timeAboveLiquidus = other.m_timeAboveLiquidus;
    }
    return *this;
}

CRegion* CReflowRegion::Clone() const
{
    return new (std::nothrow) CReflowRegion(*this);
}

void CReflowRegion::Serialize(CArchive& ar)
{
    CRegion::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CReflowRegion));
        ar << m_liquidus << m_maximumPeak << m_targetPeak;
        m_timeAboveLiquidus.Serialize(ar);
        // The minimum peak comes last, away from the other peaks, because schema-1 records stop
        // before it; loading one into a new object leaves it at 20 degC.
        ar << m_minimumPeak;
        return;
    }
    const UINT schema = ReadSchema(ar, RUNTIME_CLASS(CReflowRegion), 2);
    ar >> m_liquidus >> m_maximumPeak >> m_targetPeak;
    m_timeAboveLiquidus.Serialize(ar);
    if (schema >= 2)
        ar >> m_minimumPeak;
}
