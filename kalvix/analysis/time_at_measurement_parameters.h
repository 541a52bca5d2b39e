#pragma once
// The levels of a time-at-measurement analysis.

#include <vector>

class CTimeAtMeasurementAnalysisParameters
{
public:
    explicit CTimeAtMeasurementAnalysisParameters(int typeCode = 3) : m_typeCode(typeCode) {}

    int GetTypeCode() const { return m_typeCode; }
    void SetTypeCode(int code) { m_typeCode = code; }

    int AddLevel(double value, int above, int zone);
    int GetLevelCount() const { return static_cast<int>(m_levels.size()); }
    double GetLevel(int i) const { return (i >= 0 && i < GetLevelCount()) ? m_levels[i] : 0.0; }
    int GetLevelAbove(int i) const { return (i >= 0 && i < GetLevelCount()) ? m_above[i] : 0; }
    int GetLevelZone(int i) const { return (i >= 0 && i < GetLevelCount()) ? m_zones[i] : -1; }
    int RemoveLevel(int i);
    void TruncateLevels(int count);
    void ClearLevels();
    // Copies the levels (the type code stays).
    void CopyFrom(const CTimeAtMeasurementAnalysisParameters& other);

private:
    int m_typeCode;
    std::vector<double> m_levels; // degrees C
    std::vector<int> m_above;
    std::vector<int> m_zones;
};
