#pragma once
// Furnace survey set points and the stabilisation settings of a survey, as
// far as the options file keeps a template of them.

#include <cstdint>
#include <vector>

class CFurnaceSurveyAnalysisSetPoint
{
public:
    double GetSetPointTemperature() const { return m_setPointTemperature; }
    void SetSetPointTemperature(double c) { m_setPointTemperature = c; }
    double GetUpperTolerance() const { return m_upperTolerance; }
    void SetUpperTolerance(double c) { m_upperTolerance = c; }
    double GetLowerTolerance() const { return m_lowerTolerance; }
    void SetLowerTolerance(double c) { m_lowerTolerance = c; }
    int GetStabiliseProbeCount() const { return m_stabiliseProbeCount; }
    void SetStabiliseProbeCount(int n) { m_stabiliseProbeCount = n; }
    double GetStabiliseTemperature() const { return m_stabiliseTemperature; }
    void SetStabiliseTemperature(double c) { m_stabiliseTemperature = c; }
    void SetAdvancedStabilizeByTempTemp(double c) { m_stabiliseTemperature = c; }
    std::int64_t GetStabiliseTime() const { return m_stabiliseTimeMs; }
    void SetStabiliseTime(std::int64_t ms) { m_stabiliseTimeMs = ms; }
    void SetAdvancedStabilizeByTempTime(std::int64_t ms) { m_stabiliseTimeMs = ms; }

    bool operator==(const CFurnaceSurveyAnalysisSetPoint&) const = default;

private:
    double m_setPointTemperature = 0.0; // degrees C
    double m_lowerTolerance = 0.0;      // signed offset, normally negative
    double m_upperTolerance = 0.0;
    int m_stabiliseProbeCount = 5;
    double m_stabiliseTemperature = 5.0;
    std::int64_t m_stabiliseTimeMs = 600000;
};

class CFurnaceSurveyAnalysisParameters
{
public:
    static constexpr int kCheckSurveyTime = 0x10;

    static double GetDefaultStabiliseTemperature() { return 5.0; }

    int GetStabiliseByTime() const { return m_stabiliseByTime; }
    void SetStabiliseByTime(int f) { m_stabiliseByTime = f; }
    std::int64_t GetStabilizeByTimeTime() const { return m_stabiliseByTimeTimeMs; }
    void SetStabilizeByTimeTime(std::int64_t ms) { m_stabiliseByTimeTimeMs = ms; }
    void SetStabiliseByTimeTime(std::int64_t ms) { m_stabiliseByTimeTimeMs = ms; }
    int GetStabiliseProbeCount() const { return m_stabiliseProbeCount; }
    void SetStabiliseProbeCount(int n) { m_stabiliseProbeCount = n; }
    double GetStabilizeByTempTemp() const { return m_stabiliseTemperature; }
    void SetStabilizeByTempTemp(double c) { m_stabiliseTemperature = c; }
    void SetStabiliseTemperature(double c) { m_stabiliseTemperature = c; }
    std::int64_t GetStabilizeByTempTime() const { return m_stabiliseByTempTimeMs; }
    void SetStabilizeByTempTime(std::int64_t ms) { m_stabiliseByTempTimeMs = ms; }
    void SetStabiliseByTempTime(std::int64_t ms) { m_stabiliseByTempTimeMs = ms; }
    int GetAdvancedStabilisation() const { return m_advancedStabilisation; }
    void SetAdvancedStabilisation(int f) { m_advancedStabilisation = f; }
    int GetIncludeToleranceInFurnaceClass() const { return m_includeTolerance; }
    void SetIncludeToleranceInFurnaceClass(int f) { m_includeTolerance = f; }
    int GetCheckFlags() const { return m_checkFlags; }
    std::int64_t GetMinimumSurveyTime() const { return m_minimumSurveyTimeMs; }
    void SetMinimumSurveyTime(std::int64_t ms) { m_minimumSurveyTimeMs = ms; }

    void SetOptionFlag(int mask, int flag)
    {
        m_checkFlags = flag ? (m_checkFlags | mask) : (m_checkFlags & ~mask);
    }
    bool HasOptionFlag(int mask) const { return m_checkFlags != 0 && (m_checkFlags & mask) != 0; }

    void RemoveAllSetPoints() { m_setPoints.clear(); }
    void AddSetPoint(const CFurnaceSurveyAnalysisSetPoint& p) { m_setPoints.push_back(p); }
    int GetSetPointCount() const { return static_cast<int>(m_setPoints.size()); }
    CFurnaceSurveyAnalysisSetPoint* GetSetPoint(int i)
    {
        return (i >= 0 && i < GetSetPointCount()) ? &m_setPoints[i] : nullptr;
    }
    const CFurnaceSurveyAnalysisSetPoint* GetSetPoint(int i) const
    {
        return (i >= 0 && i < GetSetPointCount()) ? &m_setPoints[i] : nullptr;
    }

private:
    std::vector<CFurnaceSurveyAnalysisSetPoint> m_setPoints;
    int m_checkFlags = 31;
    std::int64_t m_minimumSurveyTimeMs = 1800000;
    int m_stabiliseByTime = 1;
    std::int64_t m_stabiliseByTimeTimeMs = 600000;
    int m_stabiliseProbeCount = 5;
    double m_stabiliseTemperature = 5.0;
    std::int64_t m_stabiliseByTempTimeMs = 600000;
    int m_advancedStabilisation = 0;
    int m_includeTolerance = 0;
};
