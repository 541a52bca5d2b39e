// Parameters of the maximum/minimum analysis (type code 2, and 20 in the
// simplified configurations): the nominal value the deviations are measured
// from, the spread mode with its threshold and the alarms-per-zone switch.
#pragma once

#include "kalvix/model/parameters/analysis_parameters.h"

class CMaximumMinimumAnalysisParameters : public CAnalysisParameters
{
    DECLARE_SERIAL(CMaximumMinimumAnalysisParameters)
public:
    static constexpr short kTypeCode = 2;
    // Alarm ids with a default rule.
    // The alarm ids of the kind: maximum above and minimum below their
    // limits, the deviations, the mean, the standard deviation, the maximum
    // below its limit, the spread of a window and the delta T.
    enum AlarmId { alarmMaximumAbove = 1, alarmMinimumBelow = 2, alarmDeviation = 4, alarmMaximumDeviation = 8,
                   alarmMinimumDeviation = 16, alarmMeanAbove = 32, alarmMeanBelow = 64,
                   alarmStandardDeviation = 128, alarmMaximumBelow = 256, alarmWindowSpread = 512,
                   alarmDeltaT = 2048 };

    // mode 3 gives only the maximum and minimum rules.
    explicit CMaximumMinimumAnalysisParameters(int mode = 0);
    CMaximumMinimumAnalysisParameters(const CMaximumMinimumAnalysisParameters& other);
    CMaximumMinimumAnalysisParameters& operator=(const CMaximumMinimumAnalysisParameters& other);
    ~CMaximumMinimumAnalysisParameters() override = default;

    CAnalysisParameters* Clone() const override;
    void CopyTo(CAnalysisParameters* target) const override;
    void CopyFrom(const CAnalysisParameters* source) override;
    BOOL IsEqual(const CAnalysisParameters* other) const override;
    // Ids 1, 2, 4, 128, 256 and 512: an inactive number rule for all levels.
    void AddDefaultAlarmParameters(int alarmId) override;
    void ResetAlarmParameters(int mode) override;

    void Serialize(CArchive& ar) override;

    double GetTargetPeak() const { return m_dSecondReference; }
    void SetTargetPeak(double celsius) { m_dSecondReference = celsius; }

    double m_dNominal = 0.0;           // degrees C
    // The second reference: the target peak temperature (degrees C) a
    // prediction sets up, shown beside the results as their target.
    double m_dSecondReference = 0.0;
    int m_nSpreadMode = 0;             // 0 spread of the probe maxima, else at the first threshold crossing
    double m_dThreshold = 0.0;         // degrees C
    int m_bAlarmsPerZone = 0;

private:
    void CopyOwnFields(const CMaximumMinimumAnalysisParameters& source);
};
