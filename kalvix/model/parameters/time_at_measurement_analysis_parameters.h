// Parameters of the time-at-measurement analysis (type code 3, and 21 in the
// simplified configurations): the levels with their above/below switch and
// zone, the hysteresis levels, the selected level and the alarms-per-level
// switch.
#pragma once

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/foundation/milliseconds.h"

#include <vector>

class CTimeAtMeasurementAnalysisParameters : public CAnalysisParameters
{
    DECLARE_SERIAL(CTimeAtMeasurementAnalysisParameters)
public:
    static constexpr short kTypeCode = 3;
    // A hysteresis level asked for outside the list.
    static constexpr double kNoHysteresis = kLargestDouble;

    // mode 3 gives the rules of ids 1, 2, 4 and 8 only.
    explicit CTimeAtMeasurementAnalysisParameters(int mode = 0);
    CTimeAtMeasurementAnalysisParameters(const CTimeAtMeasurementAnalysisParameters& other);
    CTimeAtMeasurementAnalysisParameters& operator=(const CTimeAtMeasurementAnalysisParameters& other);
    ~CTimeAtMeasurementAnalysisParameters() override = default;

    CAnalysisParameters* Clone() const override;
    void CopyTo(CAnalysisParameters* target) const override;
    void CopyFrom(const CAnalysisParameters* source) override;
    BOOL IsEqual(const CAnalysisParameters* other) const override;
    void ResetAlarmParameters(int mode) override;

    void Serialize(CArchive& ar) override;

    // Levels. Indices at or past the end give the neutral value (0, or zone
    // -1) and make a change return 0.
    int AddLevel(double value, int above, int zone);
    int GetLevelCount() const { return static_cast<int>(m_levels.size()); }
    double GetLevel(int index) const;
    int SetLevel(int index, double value);
    int IsLevelAbove(int index) const;
    int SetLevelAbove(int index, int above);
    int GetLevelZone(int index) const;
    int SetLevelZone(int index, int zone);
    int RemoveLevel(int index);
    // Removes the levels from index count on.
    void TruncateLevels(int count);
    // Also empties the hysteresis levels.
    void ClearLevels();

    int AddHysteresisLevel(double value);
    double GetHysteresisLevel(int index) const;   // kNoHysteresis outside the list
    int GetHysteresisLevelCount() const { return static_cast<int>(m_hysteresis.size()); }

    int GetSelectedLevel() const { return m_nSelectedLevel; }
    void SetSelectedLevel(int level) { m_nSelectedLevel = level; }
    int GetAlarmsPerLevel() const { return m_bAlarmsPerLevel; }
    void SetAlarmsPerLevel(int value) { m_bAlarmsPerLevel = value; }
    // The reference time is the target time above the first level a
    // prediction sets up.
    const CMilliseconds& GetTargetTime() const { return m_referenceTime; }
    void SetTargetTime(const CMilliseconds& time) { m_referenceTime = time; }
    const CMilliseconds& GetReferenceTime() const { return m_referenceTime; }
    void SetReferenceTime(const CMilliseconds& time) { m_referenceTime = time; }

private:
    void CopyOwnFields(const CTimeAtMeasurementAnalysisParameters& source);
    // The selected level as a load leaves it: -1 without levels or with
    // alarms per level, 0 for one outside the levels.
    int EffectiveSelectedLevel() const;
    void CheckIndex(int index) const;

    std::vector<double> m_levels;      // degrees C, or the measurement's unit
    std::vector<int> m_above;          // 1 = time at or above the level counts
    std::vector<double> m_hysteresis;  // not stored
    std::vector<int> m_zones;          // -1 = every zone
    CMilliseconds m_referenceTime;
    int m_nSelectedLevel = 0;
    int m_bAlarmsPerLevel = 0;
};
