// Parameters of the reflow survey analysis (type code 17): one alarm and one
// warning limit for every zone (the two default rules), or four limits per
// zone: an alarm and a warning limit above the reference and a warning and
// an alarm limit below it (degrees C).
#pragma once

#include "kalvix/model/parameters/analysis_parameters.h"

#include <vector>

class CReflowMarquonAnalysisParameters : public CAnalysisParameters
{
    DECLARE_SERIAL(CReflowMarquonAnalysisParameters)
public:
    static constexpr short kTypeCode = 17;
    enum AlarmId { alarmLimit = 1, warningLimit = 2 };
    static constexpr double kDefaultAlarmLimit = 5.0;
    static constexpr double kDefaultWarningLimit = 3.0;

    explicit CReflowMarquonAnalysisParameters(int mode = 0);
    CReflowMarquonAnalysisParameters(const CReflowMarquonAnalysisParameters& other);
    CReflowMarquonAnalysisParameters& operator=(const CReflowMarquonAnalysisParameters& other);
    ~CReflowMarquonAnalysisParameters() override = default;

    CAnalysisParameters* Clone() const override;
    void CopyTo(CAnalysisParameters* target) const override;
    void CopyFrom(const CAnalysisParameters* source) override;
    BOOL IsEqual(const CAnalysisParameters* other) const override;
    // The mode is not used: alarm limit 5.0 (id 1) and warning limit 3.0 (id 2).
    void ResetAlarmParameters(int mode) override;

    void Serialize(CArchive& ar) override;

    // 1 when the lists hold more than one zone and all four are as long.
    int HasZoneLimits() const;
    // Brings the four lists to n zones (see the source for the fill rules).
    void SetZoneCount(int n);
    void CopyZoneLimitsTo(CReflowMarquonAnalysisParameters* target) const;
    // The active switches of the warning (id 2) and alarm (id 1) rules; an
    // output keeps its value when there is no such rule.
    void GetAlarmSwitches(int& warningActive, int& alarmActive) const;
    // Whether the alarm limits above and below are not all one value.
    int AlarmZoneLimitsDiffer() const;
    // The same over the alarm and then the warning limits.
    int ZoneLimitsDiffer() const;

    int m_bPerZoneLimits = 0;
    std::vector<double> m_alarmLimitsAbove;
    std::vector<double> m_warningLimitsAbove;
    std::vector<double> m_warningLimitsBelow;
    std::vector<double> m_alarmLimitsBelow;

private:
    double DefaultLimit(int alarmId, double fallback) const;
};
