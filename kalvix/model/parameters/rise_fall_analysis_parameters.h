#pragma once
// Parameters of the rise/fall analysis (type code 4): the named temperature
// ranges, the range whose results the alarm rules check, whether each rule
// applies to a range of its own, and the default rules for the slopes and
// times of a rise and a fall.

#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/foundation/milliseconds.h"

#include <vector>

class CRiseFallAnalysisParameters : public CAnalysisParameters
{
    DECLARE_SERIAL(CRiseFallAnalysisParameters)
public:
    static constexpr short kTypeCode = 4;
    // The food recipe's chill set: one rule only.
    static constexpr int kChillVariant = 3;
    // Alarm ids: slopes are compared as magnitudes.
    enum AlarmId {
        alarmRisingSlopeAbove = 1, alarmRisingSlopeBelow = 2, alarmFallingSlopeAbove = 4,
        alarmFallingSlopeBelow = 8, alarmRiseTimeAbove = 16, alarmRiseTimeBelow = 32, alarmFallTimeAbove = 64,
        alarmFallTimeBelow = 128, alarmMaxPositiveSlopeAbove = 256, alarmMaxPositiveSlopeBelow = 512,
        alarmMaxNegativeSlopeAbove = 1024, alarmMaxNegativeSlopeBelow = 2048
    };

    // variant 3 makes the chill set's single rule; any other the full twelve.
    explicit CRiseFallAnalysisParameters(int variant = 0);
    CRiseFallAnalysisParameters(const CRiseFallAnalysisParameters& other);
    CRiseFallAnalysisParameters& operator=(const CRiseFallAnalysisParameters& other);
    ~CRiseFallAnalysisParameters() override = default;

    CAnalysisParameters* Clone() const override;
    void CopyTo(CAnalysisParameters* target) const override;
    void CopyFrom(const CAnalysisParameters* source) override;
    BOOL IsEqual(const CAnalysisParameters* other) const override;
    void ResetAlarmParameters(int variant) override;

    void Serialize(CArchive& ar) override;

    // Ranges. A negative index raises the invalid-argument exception, except
    // for GetRange, which answers none outside the list.
    int AddRange(const CRiseFallRange& range);
    int GetRangeCount() const { return static_cast<int>(m_ranges.size()); }
    CRiseFallRange* GetRange(int index);
    const CRiseFallRange* GetRange(int index) const;
    int SetRange(int index, const CRiseFallRange& range);
    int RemoveRange(int index);
    void TruncateRanges(int count);
    void ClearRanges() { m_ranges.clear(); }

    int GetAlarmRange() const { return m_nAlarmRange; }
    void SetAlarmRange(int range) { m_nAlarmRange = range; }
    int GetPerRangeAlarms() const { return m_bPerRangeAlarms; }
    void SetPerRangeAlarms(int value) { m_bPerRangeAlarms = value; }
    CMilliseconds GetTimeSetting() const { return m_timeSetting; }
    void SetTimeSetting(const CMilliseconds& time) { m_timeSetting = time; }

    // on = 0: the maximum-slope rules (ids 256 to 2048) become inactive.
    // on != 0: without per-range alarms, makes sure the full default list is
    // present, keeping the settings of the rules there were.
    void EnsureMaxSlopeAlarms(int on);

private:
    void CopyOwnFields(const CRiseFallAnalysisParameters& source);
    // The alarm range as a load leaves it: -1 without ranges or with
    // per-range alarms, 0 for an index outside the ranges.
    int EffectiveAlarmRange() const;

    std::vector<CRiseFallRange> m_ranges;
    int m_nAlarmRange = 0;
    int m_bPerRangeAlarms = 0;
    CMilliseconds m_timeSetting = CMilliseconds(1000);
};
