/*
 * Keeps a named range of zones with a flag, and copies, compares and stores these four values.
 * Serialize writes a class reference ahead of them and, when loading, accepts records whose
 * reference does not match.
 */
#include "kalvix/model/process/profile_zone.h"

#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

IMPLEMENT_SERIAL(CProfileZone, CObject, 1 | VERSIONABLE_SCHEMA)

CProfileZone::CProfileZone(const CString& name, int firstZone, int lastZone, int zoneFlag)
    : m_strName(name), m_nFirstZone(firstZone), m_nLastZone(lastZone), m_nZoneFlag(zoneFlag)
{
}

CProfileZone::CProfileZone(const CProfileZone& other) : CObject()
{
    *this = other;
}

CProfileZone& CProfileZone::operator=(const CProfileZone& other)
{
    // A field added to the class has to be copied here, which also serves the copy constructor,
    // and be compared in IsEqual.
    if (this != &other) {
        m_strName = other.m_strName;
        m_nFirstZone = other.m_nFirstZone;
        m_nLastZone = other.m_nLastZone;
        m_nZoneFlag = other.m_nZoneFlag;
    }
    return *this;
}

bool CProfileZone::IsEqual(const CProfileZone& other) const
{
    return m_strName == other.m_strName && m_nFirstZone == other.m_nFirstZone &&
           m_nLastZone == other.m_nLastZone && m_nZoneFlag == other.m_nZoneFlag;
}

void CProfileZone::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CProfileZone));
        ar << m_strName << m_nFirstZone << m_nLastZone << m_nZoneFlag;
        return;
    }
    // Zones written under an earlier class name still carry the same fields:
    // a class reference that does not match is passed over.
    try {
        ar.ReadClass(RUNTIME_CLASS(CProfileZone));
    } catch (CArchiveException* e) {
        // AFX exceptions are caught by pointer, so the handler has to release them itself.
        e->Delete();
    }
    // Runs whether or not the class matched, and must keep the order used when storing.
    ar >> m_strName >> m_nFirstZone >> m_nLastZone >> m_nZoneFlag;
}
