/*
 * Keeps the settings that define a start point, compares two of them, and reduces them to one kind
 * and number. The mode decides whether a value counts at all, and the type then picks the member
 * holding it; the other members are still copied, compared and stored. Loading accepts two stored
 * forms and brings the older one to the current members.
 */
#include "kalvix/model/process/oven_start.h"

#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <cmath>

IMPLEMENT_SERIAL(COvenStart, CObject, 2 | VERSIONABLE_SCHEMA)

namespace {
// COleDateTime counts in days, so half a second is 0.5 / 86400.
constexpr double kHalfSecondInDays = 5.787037037037037e-6;
}

int CompareDateTimes(const COleDateTime& a, const COleDateTime& b)
{
    if (a.GetStatus() != b.GetStatus())
        return 1;
    // Two null times are equal, but two invalid ones fall through to the next test and count as
    // different.
    if (a.GetStatus() == COleDateTime::null)
        return 0;
    if (a.GetStatus() != COleDateTime::valid)
        return 1;
    return std::fabs(static_cast<double>(a) - static_cast<double>(b)) < kHalfSecondInDays ? 0 : 1;
}

COvenStart::COvenStart(const COvenStart& other) : CObject()
{
    *this = other;
}

COvenStart& COvenStart::operator=(const COvenStart& other)
{
    if (this == &other)
        return *this;
    m_nStartMode = other.m_nStartMode;
    m_nStartType = other.m_nStartType;
    m_distance = other.m_distance;
    m_time = other.m_time;
    m_clockTime = other.m_clockTime;
    m_temperature = other.m_temperature;
    return *this;
}

bool COvenStart::IsEqual(const COvenStart& other) const
{
    if (this == &other)
        return true;
    return m_nStartMode == other.m_nStartMode && m_nStartType == other.m_nStartType &&
           m_distance == other.m_distance && m_time.GetMilliseconds() == other.m_time.GetMilliseconds() &&
           CompareDateTimes(m_clockTime, other.m_clockTime) == 0 && m_temperature == other.m_temperature;
}

bool COvenStart::GetStartValue(int& kind, double& value) const
{
    value = 0.0;
    if (m_nStartMode == modeValue) {
        switch (m_nStartType) {
        case typeDistance: kind = typeDistance; value = m_distance.GetMillimeters(); return true;
        case typeTime: kind = typeTime; value = m_time.GetMillisecondsAsDouble(); return true;
        case typeClockTime: kind = typeClockTime; value = static_cast<double>(m_clockTime); return true;
        // An unlisted type leaves the switch and ends as typeNone with value 0.0, the same result
        // as a mode without a value.
        default: break;
        }
    } else if (m_nStartMode == modeTemperature) {
        kind = typeTemperature;
        value = m_temperature.GetCelsius();
        return true;
    }
    kind = typeNone;
    return false;
}

void COvenStart::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(COvenStart));
        // The load branch must read in exactly this order.
        ar << m_nStartMode << m_nStartType << m_distance << m_time << m_clockTime << m_temperature;
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(COvenStart), &schema);
    if (schema < 1 || schema > 2)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> m_nStartMode >> m_nStartType;
    // Schema 1 held the distance as a whole number of millimetres, so a stored 250 becomes 250.0
    // mm.
    if (schema == 1) {
        int mm = 0;
        ar >> mm;
        m_distance.SetValue(static_cast<double>(mm), kLengthMillimeters);
    } else {
        ar >> m_distance;
    }
    ar >> m_time >> m_clockTime >> m_temperature;
}
