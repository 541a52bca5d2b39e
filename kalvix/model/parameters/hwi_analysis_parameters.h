// Parameters of the heat work index analysis (type code 8): the threshold
// temperature above which samples add to the heat work sum.
#pragma once

#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/foundation/degrees_c.h"

class CHWIAnalysisParameters : public CAnalysisParameters
{
    DECLARE_SERIAL(CHWIAnalysisParameters)
public:
    static constexpr short kTypeCode = 8;
    static constexpr double kDefaultThreshold = 750.0;   // degrees C

    CHWIAnalysisParameters();
    CHWIAnalysisParameters(const CHWIAnalysisParameters& other);
    CHWIAnalysisParameters& operator=(const CHWIAnalysisParameters& other);
    ~CHWIAnalysisParameters() override = default;

    CAnalysisParameters* Clone() const override;
    void CopyTo(CAnalysisParameters* target) const override;
    void CopyFrom(const CAnalysisParameters* source) override;
    // Thresholds compare with the temperature tolerance (1e-7).
    BOOL IsEqual(const CAnalysisParameters* other) const override;
    // Clears the rules, then adds number rules 1 and 2, inactive.
    void ClearAlarmParameters() override;

    void Serialize(CArchive& ar) override;

    const CDegreesC& GetThresholdTemperature() const { return m_threshold; }
    void SetThresholdTemperature(const CDegreesC& threshold) { m_threshold = threshold; }

private:
    CDegreesC m_threshold{kDefaultThreshold, kUnitCelsius};
};
