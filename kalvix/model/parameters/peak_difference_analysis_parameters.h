// Parameters of the peak difference analysis (type code 6): which probes take
// part, the alarms-per-zone switch and the default alarm rules (the peak
// difference, its latest and its earliest time).
#pragma once

#include "kalvix/model/parameters/analysis_parameters.h"

#include <vector>

class CPeakDifferenceAnalysisParameters : public CAnalysisParameters
{
    DECLARE_SERIAL(CPeakDifferenceAnalysisParameters)
public:
    static constexpr short kTypeCode = 6;
    enum AlarmId { alarmDifference = 1, alarmLatest = 2, alarmEarliest = 4 };

    CPeakDifferenceAnalysisParameters();
    CPeakDifferenceAnalysisParameters(const CPeakDifferenceAnalysisParameters& other);
    CPeakDifferenceAnalysisParameters& operator=(const CPeakDifferenceAnalysisParameters& other);
    ~CPeakDifferenceAnalysisParameters() override = default;

    CAnalysisParameters* Clone() const override;
    void CopyTo(CAnalysisParameters* target) const override;
    void CopyFrom(const CAnalysisParameters* source) override;
    BOOL IsEqual(const CAnalysisParameters* other) const override;
    // Clears the rules, then adds the three defaults.
    void ClearAlarmParameters() override;

    void Serialize(CArchive& ar) override;

    // Probe flags: 0 leaves the probe out; a probe without a flag is included.
    int GetProbeFlagCount() const { return static_cast<int>(m_probeFlags.size()); }
    int IsProbeIncluded(int probe) const;
    bool SetProbeIncluded(int probe, int value);
    int SetProbeFlagCount(int count, int value);
    int AddProbeFlag(int value);
    // An index outside the list appends.
    void InsertProbeFlag(int index, int value);
    bool RemoveProbeFlag(int index);
    void ClearProbeFlags() { m_probeFlags.clear(); }

    int m_bAlarmsPerZone = 0;

private:
    std::vector<int> m_probeFlags;
};
