/*
 * Keeps three cure points, each a time with a temperature, and a lower and an upper temperature
 * limit. It supplies two sets of defaults, compares and sorts the points, and stores them in an
 * archive.
 */
#include "kalvix/model/curves/cure_schedule.h"

#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <utility>

IMPLEMENT_SERIAL(CCureSchedule, CObject, 1 | VERSIONABLE_SCHEMA)

CCureSchedule::CCureSchedule(int celsius)
    : m_time1(540000), m_time2(600000), m_time3(720000), m_temperature1(210.0, kUnitCelsius),
      m_lowerLimit(160.0, kUnitCelsius)
{
    // 410 and 320 degrees F are exactly 210 and 160 degrees C, so the initialiser list serves both
    // cases and only the other three values differ.
    if (celsius) {
        m_temperature2.SetValue(200.0, kUnitCelsius);
        m_temperature3.SetValue(190.0, kUnitCelsius);
        m_upperLimit.SetValue(220.0, kUnitCelsius);
    } else {
        // 410, 390, 370, 320 and 430 degrees F, kept to the tenth of a
        // degree C as shown.
        m_temperature2.SetValue(198.9, kUnitCelsius);
        m_temperature3.SetValue(187.8, kUnitCelsius);
        m_upperLimit.SetValue(221.1, kUnitCelsius);
    }
}

// The fields are copied by operator=, so a new field has to be added there, and in operator== and
// both branches of Serialize.
CCureSchedule::CCureSchedule(const CCureSchedule& other) : CObject()
{
    *this = other;
}

CCureSchedule& CCureSchedule::operator=(const CCureSchedule& other)
{
    if (this == &other)
        return *this;
    m_time1 = other.m_time1;
    m_time2 = other.m_time2;
    m_time3 = other.m_time3;
    m_temperature1 = other.m_temperature1;
    m_temperature2 = other.m_temperature2;
    m_temperature3 = other.m_temperature3;
    m_lowerLimit = other.m_lowerLimit;
    m_upperLimit = other.m_upperLimit;
    return *this;
}

// Compares slot by slot: the same points held in a different order count as unequal.
bool CCureSchedule::operator==(const CCureSchedule& other) const
{
    return m_temperature1 == other.m_temperature1 && m_temperature2 == other.m_temperature2 &&
           m_temperature3 == other.m_temperature3 && m_time1 == other.m_time1 && m_time2 == other.m_time2 &&
           m_time3 == other.m_time3 && m_lowerLimit == other.m_lowerLimit && m_upperLimit == other.m_upperLimit;
}

// Afterwards point 1 is the hottest and point 3 the coolest, each time moving with its
// temperature. Temperatures 190, 210, 200 in slots 1 to 3 become 210, 200, 190.
void CCureSchedule::SortCurePoints()
{
    SVANTREL_VALUE_TIMEAT_TEMP points[3] = {
        {m_time3, m_temperature3}, {m_time2, m_temperature2}, {m_time1, m_temperature1}};
    // Ascending temperature by exchanges; equal temperatures keep their order.
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j)
            if (points[i].temperature.GetCelsius() > points[j].temperature.GetCelsius())
                std::swap(points[i], points[j]);
    m_time3 = points[0].time;
    m_temperature3 = points[0].temperature;
    m_time2 = points[1].time;
    m_temperature2 = points[1].temperature;
    m_time1 = points[2].time;
    m_temperature1 = points[2].temperature;
}

void CCureSchedule::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CCureSchedule));
        ar << m_time1 << m_time2 << m_time3;
        ar << m_temperature1 << m_temperature2 << m_temperature3 << m_lowerLimit << m_upperLimit;
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CCureSchedule), &schema);
    if (schema != 1)
        AfxThrowArchiveException(CArchiveException::badSchema);
    // Must follow the order of writing exactly, since the stream holds no field names.
    ar >> m_time1 >> m_time2 >> m_time3;
    ar >> m_temperature1 >> m_temperature2 >> m_temperature3 >> m_lowerLimit >> m_upperLimit;
}
