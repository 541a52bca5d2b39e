// Parameters of the temperature difference analysis (type code 25): the two
// probes whose difference A - B is followed, each in the run itself (-1) or
// in one of its overlays, and the alarm rule on the largest difference.
#pragma once

#include "kalvix/model/parameters/analysis_parameters.h"

class CTemperatureDifferenceAnalysisParameters : public CAnalysisParameters
{
    DECLARE_SERIAL(CTemperatureDifferenceAnalysisParameters)
public:
    static constexpr short kTypeCode = 25;
    static constexpr double kDefaultLimit = 4.0;

    // The mode is not used: every record starts with the one default rule.
    explicit CTemperatureDifferenceAnalysisParameters(int mode = 0);
    CTemperatureDifferenceAnalysisParameters(const CTemperatureDifferenceAnalysisParameters& other);
    CTemperatureDifferenceAnalysisParameters& operator=(const CTemperatureDifferenceAnalysisParameters& other);
    ~CTemperatureDifferenceAnalysisParameters() override = default;

    CAnalysisParameters* Clone() const override;
    void CopyTo(CAnalysisParameters* target) const override;
    void CopyFrom(const CAnalysisParameters* source) override;
    BOOL IsEqual(const CAnalysisParameters* other) const override;
    // Clears the rules, then adds alarm id 1 with the limit 4.0, inactive.
    void ResetAlarmParameters(int mode) override;

    void Serialize(CArchive& ar) override;

    int GetProbeA() const { return m_nProbeA; }
    void SetProbeA(int probe) { m_nProbeA = probe; }
    int GetRunA() const { return m_nRunA; }
    void SetRunA(int run) { m_nRunA = run; }
    int GetProbeB() const { return m_nProbeB; }
    void SetProbeB(int probe) { m_nProbeB = probe; }
    int GetRunB() const { return m_nRunB; }
    void SetRunB(int run) { m_nRunB = run; }

    int m_nProbeA = 0;
    int m_nRunA = -1;   // -1 the run itself, else the overlay at that index
    int m_nProbeB = 1;
    int m_nRunB = -1;
};
