#pragma once
// Parameters of the solar analysis: the calculation window, the temperature
// band whose slope the results measure, and the parameter sets of its three
// sub-analyses (peak, time above a level, slopes), which hold every alarm
// rule of the kind.

#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"

class CVekfile;
class CZoom;

class CSolarAnalysisParameters : public CAnalysisParameters
{
    DECLARE_SERIAL(CSolarAnalysisParameters)
public:
    static constexpr short kTypeCode = 28;
    // The solar uniformity results set reads the parameters of code 28.
    static constexpr short kUniformityTypeCode = 27;

    CSolarAnalysisParameters();
    CSolarAnalysisParameters(const CSolarAnalysisParameters& other);
    CSolarAnalysisParameters& operator=(const CSolarAnalysisParameters& other);
    ~CSolarAnalysisParameters() override = default;

    CAnalysisParameters* Clone() const override;
    void CopyTo(CAnalysisParameters* target) const override;
    void CopyFrom(const CAnalysisParameters* source) override;
    BOOL IsEqual(const CAnalysisParameters* other) const override;
    BOOL IsDifferent(const CAnalysisParameters* other) const override;
    // Clears the record's own rules and gives each sub-record its defaults.
    void ClearAlarmParameters() override;

    void Serialize(CArchive& ar) override;

    CMilliseconds GetStartTime() const { return StartTime; }
    CMilliseconds GetEndTime() const { return EndTime; }
    CDegreesC GetLowTemperature() const { return LowTemperature; }
    CDegreesC GetHighTemperature() const { return HighTemperature; }
    CMaximumMinimumAnalysisParameters& GetMaximumMinimumParameters() { return MaximumMinimumParameters; }
    const CMaximumMinimumAnalysisParameters& GetMaximumMinimumParameters() const { return MaximumMinimumParameters; }
    CTimeAtMeasurementAnalysisParameters& GetTimeAtParameters() { return TimeAtParameters; }
    const CTimeAtMeasurementAnalysisParameters& GetTimeAtParameters() const { return TimeAtParameters; }
    CSlopeAnalysisParameters& GetSlopeParameters() { return SlopeParameters; }
    const CSlopeAnalysisParameters& GetSlopeParameters() const { return SlopeParameters; }

    // The calculation window in the window's start and end (its values are
    // left alone): the stored times, or with both 0 the time span of the
    // run's probes (of its base run for an overlay); while the run shows the
    // user's zoom, the window is narrowed to it. Always 1.
    int GetCalculationWindow(const CVekfile* run, CZoom& window) const;

    // Start and end 0 = the whole run.
    CMilliseconds StartTime;
    CMilliseconds EndTime;
    CDegreesC LowTemperature{300.0, kUnitCelsius};
    CDegreesC HighTemperature{400.0, kUnitCelsius};
    CMaximumMinimumAnalysisParameters MaximumMinimumParameters;
    CTimeAtMeasurementAnalysisParameters TimeAtParameters;
    CSlopeAnalysisParameters SlopeParameters;

private:
    void CopyOwnFields(const CSolarAnalysisParameters& other);
};
