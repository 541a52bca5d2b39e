// Parameters of the QI analysis (type code 9): the temperature band around
// the quartz inversion at 573 degrees C and the relative-slopes switch.
#pragma once

#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/foundation/degrees_c.h"

class CQIAnalysisParameters : public CAnalysisParameters
{
    DECLARE_SERIAL(CQIAnalysisParameters)
public:
    static constexpr short kTypeCode = 9;
    static constexpr double kInversionTemperature = 573.0;   // degrees C
    enum AlarmId { alarmHeatingSlope = 1, alarmCoolingSlope = 4, alarmCoolingIndex = 16, alarmHeatingIndex = 32 };

    // celsius 1: a band of 10 degrees C each side; otherwise 20 degrees F.
    explicit CQIAnalysisParameters(int celsius = 1);
    CQIAnalysisParameters(const CQIAnalysisParameters& other);
    CQIAnalysisParameters& operator=(const CQIAnalysisParameters& other);
    ~CQIAnalysisParameters() override = default;

    CAnalysisParameters* Clone() const override;
    void CopyTo(CAnalysisParameters* target) const override;
    void CopyFrom(const CAnalysisParameters* source) override;
    BOOL IsEqual(const CAnalysisParameters* other) const override;
    // Clears the rules, then adds number rules 1, 4, 32 and 16, inactive.
    void ClearAlarmParameters() override;

    void Serialize(CArchive& ar) override;

    // The band below and above the inversion temperature (differences).
    const CDegreesC& GetLowTemperature() const { return m_bandBelow; }
    void SetLowTemperature(const CDegreesC& band) { m_bandBelow = band; }
    const CDegreesC& GetHighTemperature() const { return m_bandAbove; }
    void SetHighTemperature(const CDegreesC& band) { m_bandAbove = band; }
    int GetRelativeSlopes() const { return m_bRelativeSlopes; }
    void SetRelativeSlopes(int value) { m_bRelativeSlopes = value; }

private:
    void CopyOwnFields(const CQIAnalysisParameters& source);

    CDegreesC m_bandBelow;
    CDegreesC m_bandAbove;
    int m_bRelativeSlopes = 0;
};
