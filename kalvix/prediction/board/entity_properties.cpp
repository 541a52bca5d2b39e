/*
 * Moves material records to and from an archive and answers queries on their values. Storing and
 * reading share SerializeFields, whose branch follows the archive's direction; Serialize puts the
 * class record in front while the stream operators leave it out, so a record must be read back by
 * the same route it was written. The getters go through one helper that tells set values from
 * unset ones.
 */
#include "kalvix/prediction/board/entity_properties.h"

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/prediction/board/board_archive.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

IMPLEMENT_DYNAMIC(CSpecificHeatCapacity, CObject)
IMPLEMENT_SERIAL(CEntityProperties, CObject, VERSIONABLE_SCHEMA | 2)

CArchive& operator<<(CArchive& ar, const CSpecificHeatCapacity& point)
{
    return ar << point.GetValue() << point.GetTemperature().GetCelsius();
}

CArchive& operator>>(CArchive& ar, CSpecificHeatCapacity& point)
{
    double value = 0.0;
    double celsius = 0.0;
    ar >> value >> celsius;
    point.Set(value, CDegreesC(celsius, kUnitCelsius));
    return ar;
}

CEntityProperties::CEntityProperties() : m_emissivity(kUnsetInvalid), m_density(kUnsetInvalid), m_conductivity(kUnsetInvalid)
{
}

// The held value is handed out even when it is the unset mark, so callers must test the result
// before using it.
static BOOL CopyIfSetEntityProperty(double held, double& value)
{
    value = held;
    return held != kUnsetInvalid;
}

BOOL CEntityProperties::GetEmissivity(double& value) const
{
    return CopyIfSetEntityProperty(m_emissivity, value);
}

BOOL CEntityProperties::GetDensity(double& value) const
{
    return CopyIfSetEntityProperty(m_density, value);
}

BOOL CEntityProperties::GetConductivity(double& value) const
{
    return CopyIfSetEntityProperty(m_conductivity, value);
}

double CEntityProperties::GetSpecificHeatAt(const CDegreesC& t) const
{
    if (m_specificHeats.empty())
        return 0.0;
    // Relies on points having been added in rising temperature. Nothing is interpolated: with
    // points at 20 and 100 degrees, t = 20 gives the value at 100, and so does t = 150.
    for (const CSpecificHeatCapacity& point : m_specificHeats)
        if (point.GetTemperature().GetCelsius() > t.GetCelsius())
            return point.GetValue();
    return m_specificHeats.back().GetValue();
}

void CEntityProperties::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CEntityProperties));
    SerializeFields(ar);
}

void CEntityProperties::SerializeFields(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << m_materialId << m_emissivity << m_density << m_conductivity << 0;
        return;
    }
    ar >> m_materialId >> m_emissivity >> m_density >> m_conductivity;
    // Points stored by other writers are read past.
    const int count = board_archive::ReadCount(ar, CSpecificHeatCapacity::kStoredSize);
    // Reading them keeps the archive in step for whatever follows; points already in this record's
    // curve stay.
    for (int i = 0; i < count; ++i)
    {
        CSpecificHeatCapacity dropped;
        ar >> dropped;
    }
}

CArchive& operator<<(CArchive& ar, const CEntityProperties& record)
{
    const_cast<CEntityProperties&>(record).SerializeFields(ar);
    return ar;
}

CArchive& operator>>(CArchive& ar, CEntityProperties& record)
{
    record.SerializeFields(ar);
    return ar;
}
