// Parameters of the area-under-curve analysis (type code 12): an optional
// fixed base temperature and an optional fixed time window.
#pragma once

#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/foundation/milliseconds.h"

class CAreaUnderCurveAnalysisParameters : public CAnalysisParameters
{
    DECLARE_SERIAL(CAreaUnderCurveAnalysisParameters)
public:
    static constexpr short kTypeCode = 12;

    CAreaUnderCurveAnalysisParameters();
    CAreaUnderCurveAnalysisParameters(const CAreaUnderCurveAnalysisParameters& other);
    CAreaUnderCurveAnalysisParameters& operator=(const CAreaUnderCurveAnalysisParameters& other);
    ~CAreaUnderCurveAnalysisParameters() override = default;

    CAnalysisParameters* Clone() const override;
    void CopyTo(CAnalysisParameters* target) const override;
    void CopyFrom(const CAnalysisParameters* source) override;
    BOOL IsEqual(const CAnalysisParameters* other) const override;
    // Clears the rules, then adds number rules 1 and 2, inactive.
    void ClearAlarmParameters() override;

    void Serialize(CArchive& ar) override;

    CMilliseconds GetStartTime() const { return StartTime; }
    CMilliseconds GetEndTime() const { return EndTime; }
    void SetStartTime(const CMilliseconds& time) { StartTime = time; }
    void SetEndTime(const CMilliseconds& time) { EndTime = time; }

    int UseBaseTemperature = 0;        // 1 = BaseTemperature is the base level
    double BaseTemperature = 20.0;     // degrees C
    int UseTimeLimits = 0;             // 1 = only StartTime to EndTime is covered
    CMilliseconds StartTime{0};
    CMilliseconds EndTime{60000};

private:
    void CopyOwnFields(const CAreaUnderCurveAnalysisParameters& source);
};
