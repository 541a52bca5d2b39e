#include "kalvix/analysis/time_at_measurement_parameters.h"

int CTimeAtMeasurementAnalysisParameters::AddLevel(double value, int above, int zone)
{
    m_levels.push_back(value);
    m_above.push_back(above);
    m_zones.push_back(zone);
    return GetLevelCount() - 1;
}

int CTimeAtMeasurementAnalysisParameters::RemoveLevel(int i)
{
    if (i < 0 || i >= GetLevelCount())
        return 0;
    m_levels.erase(m_levels.begin() + i);
    m_above.erase(m_above.begin() + i);
    m_zones.erase(m_zones.begin() + i);
    return 1;
}

void CTimeAtMeasurementAnalysisParameters::TruncateLevels(int count)
{
    if (count < 0 || count >= GetLevelCount())
        return;
    m_levels.resize(count);
    m_above.resize(count);
    m_zones.resize(count);
}

void CTimeAtMeasurementAnalysisParameters::ClearLevels()
{
    m_levels.clear();
    m_above.clear();
    m_zones.clear();
}

void CTimeAtMeasurementAnalysisParameters::CopyFrom(const CTimeAtMeasurementAnalysisParameters& other)
{
    if (this == &other)
        return;
    m_levels = other.m_levels;
    m_above = other.m_above;
    m_zones = other.m_zones;
}
