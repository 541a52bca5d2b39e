/*
 * Maps measured values linearly from a sensor type's input range onto a scale the user chose, and
 * stores, compares and copies the records that hold such scales. GetSensorInputRange is the one
 * source of ranges: Convert asks it with the record itself, GetDefaultLimits without one.
 * Formatting checks the value first and then goes through Convert. Both record classes write their
 * fields in a fixed order that loading repeats, so a new field has to go into assignment,
 * comparison and both archive branches.
 */
#include "kalvix/model/run/records/custom_units.h"

#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/humidity_analysis_parameters.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

IMPLEMENT_SERIAL(CAxisCustomUnits, CObject, 2 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CCustomUnits, CObject, 1 | VERSIONABLE_SCHEMA)

void GetSensorInputRange(int sensorType, int humidityUnit, const CAxisCustomUnits* record, double& lower,
                         double& upper)
{
    switch (sensorType) {
    case 3:
        lower = 0.0;
        upper = GetHumidityRangeMaximum(humidityUnit);
        break;
    case 4:
        lower = -10.0;
        upper = 10.0;
        break;
    case 5:
        lower = record ? record->LimitMin : 0.0;
        upper = record ? record->LimitMax : 11000.0;
        break;
    case 6:
        lower = record ? record->LimitMin : 0.0;
        upper = record ? record->LimitMax : 24000.0;
        break;
    case 7:
        lower = -2000.0;
        upper = 2000.0;
        break;
    default:
        // Nothing is written here, so callers must preset both ends. GetDefaultLimits and Convert
        // preset 0, which turns an unknown type into a range of zero width.
        break;
    }
}

CAxisCustomUnits::CAxisCustomUnits(const CAxisCustomUnits& other) : CObject()
{
    *this = other;
}

CAxisCustomUnits& CAxisCustomUnits::operator=(const CAxisCustomUnits& other)
{
    if (this == &other)
        return *this;
    SensorType = other.SensorType;
    Use = other.Use;
    Name = other.Name;
    Unit = other.Unit;
    Min = other.Min;
    Max = other.Max;
    LimitMin = other.LimitMin;
    LimitMax = other.LimitMax;
    return *this;
}

bool CAxisCustomUnits::IsEqual(const CAxisCustomUnits& other) const
{
    return SensorType == other.SensorType && Use == other.Use && Name == other.Name && Unit == other.Unit &&
           Min == other.Min && Max == other.Max && LimitMin == other.LimitMin && LimitMax == other.LimitMax;
}

void CAxisCustomUnits::GetDefaultLimits(int sensorType, double& limitMin, double& limitMax)
{
    limitMin = 0.0;
    limitMax = 0.0;
    GetSensorInputRange(sensorType, 0, nullptr, limitMin, limitMax);
}

double CAxisCustomUnits::Convert(double value) const
{
    // An unset value has to leave unscaled, or it could turn into an ordinary-looking number that
    // later validity checks accept.
    if (Use == 0 || !IsValidValue(value))
        return value;
    double lower = 0.0;
    double upper = 0.0;
    GetSensorInputRange(SensorType, 0, this, lower, upper);
    // A zero width comes from a type without a range or from equal limits in a record of type 5 or
    // 6; the division below needs it ruled out.
    if (upper - lower == 0.0)
        return value;
    // With type 4, Min 0 and Max 100, a value of 5 gives (5 + 10) / 20 * 100 + 0 = 75. Nothing is
    // clamped: 12 gives 110.
    return (value - lower) / (upper - lower) * (Max - Min) + Min;
}

void CAxisCustomUnits::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.SerializeClass(RUNTIME_CLASS(CAxisCustomUnits));
        ar << SensorType << Use << Name << Unit << Min << Max << LimitMin << LimitMax;
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CAxisCustomUnits), &schema);
    if (schema < 1 || schema > 2)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> SensorType >> Use >> Name >> Unit >> Min >> Max;
    // Schema 1 records end after Max. Their limits are derived from SensorType, which must
    // therefore have been read already: type 5 gets 0 and 11000.
    if (schema >= 2)
        ar >> LimitMin >> LimitMax;
    else
        GetDefaultLimits(SensorType, LimitMin, LimitMax);
}

// The pointer goes into the vector itself, so it must not be kept once the list grows or
// CopyAxisCustomUnitsList replaces its records.
CAxisCustomUnits* FindAxisCustomUnits(std::vector<CAxisCustomUnits>* list, int sensorType)
{
    if (!list)
        return nullptr;
    for (CAxisCustomUnits& units : *list)
        if (units.SensorType == sensorType)
            return &units;
    return nullptr;
}

const CAxisCustomUnits* FindAxisCustomUnits(const std::vector<CAxisCustomUnits>* list, int sensorType)
{
    // The cast picks the other overload; without it this call would resolve to itself and recurse
    // without end. The search changes nothing in the list.
    return FindAxisCustomUnits(const_cast<std::vector<CAxisCustomUnits>*>(list), sensorType);
}

void CopyAxisCustomUnitsList(const std::vector<CAxisCustomUnits>* source, std::vector<CAxisCustomUnits>* target)
{
    // A list copied onto itself must stop here, because clear() would empty the source before the
    // loop reads it.
    if (!source || !target || source == target)
        return;
    target->clear();
    for (const CAxisCustomUnits& units : *source)
        target->push_back(units);
}

// ---------------------------------------------------------------------------

CCustomUnits::CCustomUnits(const CCustomUnits& other) : CObject()
{
    *this = other;
}

CCustomUnits& CCustomUnits::operator=(const CCustomUnits& other)
{
    if (this == &other)
        return *this;
    m_nUse = other.m_nUse;
    m_strName = other.m_strName;
    m_nSetting1 = other.m_nSetting1;
    m_nSetting2 = other.m_nSetting2;
    m_nSetting3 = other.m_nSetting3;
    m_nSetting4 = other.m_nSetting4;
    return *this;
}

bool CCustomUnits::IsEqual(const CCustomUnits& other) const
{
    return m_nUse == other.m_nUse && m_strName == other.m_strName && m_nSetting1 == other.m_nSetting1 &&
           m_nSetting2 == other.m_nSetting2 && m_nSetting3 == other.m_nSetting3 && m_nSetting4 == other.m_nSetting4;
}

void CCustomUnits::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.SerializeClass(RUNTIME_CLASS(CCustomUnits));
        ar << m_nUse << m_strName << m_nSetting1 << m_nSetting2 << m_nSetting3 << m_nSetting4;
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CCustomUnits), &schema);
    if (schema != 1)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> m_nUse >> m_strName >> m_nSetting1 >> m_nSetting2 >> m_nSetting3 >> m_nSetting4;
}

CString FormatCustomUnitValue(const CUnitsFormatter* formatter, double value, const CAxisCustomUnits& units)
{
    if (formatter == nullptr)
        return CString();
    // Checked before Convert, which hands an unset value back unchanged.
    if (!IsValidFiniteValue(value))
        return CString(formatter->GetInvalidValueText().c_str());
    return CString(formatter->FormatValue(units.Convert(value), 1).c_str());
}
