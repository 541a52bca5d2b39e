/*
 * Holds the statistics of a logger in columns: 0 and 1 are full periods with a temperature, two
 * durations and counters, while column 2 has only a temperature and a second duration. Getters
 * answer a default value, and setters do nothing, for a column or counter that does not exist.
 * Copying, comparing, storing and loading each name the fields one by one, so a new field has to
 * be added to all of them.
 */
#include "kalvix/logger/logger_statistics.h"

#include "platform/afx/archive.h"

// VERSIONABLE_SCHEMA lets ReadClass accept a schema number other than 1 instead of throwing.
IMPLEMENT_SERIAL(CLoggerStatistics, CObject, 1 | VERSIONABLE_SCHEMA)

CLoggerStatistics::CLoggerStatistics(const CLoggerStatistics& other) : CObject()
{
    CopyFrom(other);
}

CLoggerStatistics& CLoggerStatistics::operator=(const CLoggerStatistics& other)
{
    CopyFrom(other);
    return *this;
}

// Loading ends here too, so a field left out would be lost when reading a file as well as when
// copying.
void CLoggerStatistics::CopyFrom(const CLoggerStatistics& other)
{
    if (this == &other)
        return;
    for (int c = 0; c < 2; ++c)
        m_periods[c] = other.m_periods[c];
    m_thirdTemperature = other.m_thirdTemperature;
    m_thirdDuration = other.m_thirdDuration;
}

CDegreesC CLoggerStatistics::GetTemperature(int column) const
{
    if (IsPeriod(column))
        return m_periods[column].temperature;
    return column == 2 ? m_thirdTemperature : CDegreesC();
}

void CLoggerStatistics::SetTemperature(int column, const CDegreesC& temperature)
{
    if (IsPeriod(column))
        m_periods[column].temperature = temperature;
    else if (column == 2)
        m_thirdTemperature = temperature;
}

CMilliseconds CLoggerStatistics::GetSecondDuration(int column) const
{
    if (IsPeriod(column))
        return m_periods[column].secondDuration;
    return column == 2 ? m_thirdDuration : CMilliseconds();
}

void CLoggerStatistics::SetSecondDuration(int column, const CMilliseconds& duration)
{
    if (IsPeriod(column))
        m_periods[column].secondDuration = duration;
    else if (column == 2)
        m_thirdDuration = duration;
}

// Column 2 has no first duration and gives the default value, although it does have a second one.
CMilliseconds CLoggerStatistics::GetFirstDuration(int column) const
{
    return IsPeriod(column) ? m_periods[column].firstDuration : CMilliseconds();
}

void CLoggerStatistics::SetFirstDuration(int column, const CMilliseconds& duration)
{
    if (IsPeriod(column))
        m_periods[column].firstDuration = duration;
}

int CLoggerStatistics::GetCounter(int number, int column) const
{
    if (!IsPeriod(column) || number < 1 || number > kCounterCount)
        return 0;
    // Counters are numbered from 1 and the array from 0, so number 1 is counters[0].
    return m_periods[column].counters[number - 1];
}

void CLoggerStatistics::SetCounter(int number, int column, int value)
{
    if (IsPeriod(column) && number >= 1 && number <= kCounterCount)
        m_periods[column].counters[number - 1] = value;
}

// Temperatures are compared by their exact Celsius values, without any tolerance.
bool CLoggerStatistics::operator==(const CLoggerStatistics& other) const
{
    for (int c = 0; c < 2; ++c) {
        const Period& a = m_periods[c];
        const Period& b = other.m_periods[c];
        if (a.temperature.GetCelsius() != b.temperature.GetCelsius() || a.firstDuration != b.firstDuration ||
            a.secondDuration != b.secondDuration)
            return false;
        for (int i = 0; i < kCounterCount; ++i)
            if (a.counters[i] != b.counters[i])
                return false;
    }
    return m_thirdTemperature.GetCelsius() == other.m_thirdTemperature.GetCelsius() &&
           m_thirdDuration == other.m_thirdDuration;
}

void CLoggerStatistics::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The class record goes first because the loading half reads it before any value.
        ar.WriteClass(RUNTIME_CLASS(CLoggerStatistics));
        for (const Period& p : m_periods) {
            ar << p.temperature;
            // The counters are written without a count, so kCounterCount is part of the layout:
            // another value would shift everything read after them.
            for (int v : p.counters)
                ar << v;
            ar << p.firstDuration << p.secondDuration;
        }
        ar << m_thirdTemperature << m_thirdDuration;
        return;
    }
    // One layout for every schema.
    ar.ReadClass(RUNTIME_CLASS(CLoggerStatistics));
    // Read into a temporary object, so an archive that throws halfway leaves this one as it was.
    CLoggerStatistics read;
    for (Period& p : read.m_periods) {
        ar >> p.temperature;
        for (int& v : p.counters)
            ar >> v;
        ar >> p.firstDuration >> p.secondDuration;
    }
    ar >> read.m_thirdTemperature >> read.m_thirdDuration;
    CopyFrom(read);
}
