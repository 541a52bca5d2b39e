#pragma once
// Parameters of the slope analysis (type code 5): how a slope is measured
// (over a slope period or a number of samples, with an optional period of
// its own for negative slopes), the temperature levels the results object
// searches a trace for, and the default rules for the steepest slopes and
// the times they are reached. The wave solder and solar parameters nest one.

#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/foundation/milliseconds.h"

class CSlopeAnalysisParameters : public CAnalysisParameters
{
    DECLARE_SERIAL(CSlopeAnalysisParameters)
public:
    static constexpr short kTypeCode = 5;
    // Alarm ids.
    enum AlarmId {
        alarmMaxPositiveSlope = 1, alarmMaxNegativeSlope = 2, alarmPositiveSlopeAfter = 4,
        alarmPositiveSlopeBefore = 8, alarmNegativeSlopeAfter = 16, alarmNegativeSlopeBefore = 32
    };
    // The period a record from before the slope period had, and the period
    // given to a zero one.
    static constexpr long long kDefaultPeriodMs = 10000;
    static constexpr long long kShortestPeriodMs = 50;

    CSlopeAnalysisParameters();
    CSlopeAnalysisParameters(const CSlopeAnalysisParameters& other);
    CSlopeAnalysisParameters& operator=(const CSlopeAnalysisParameters& other);
    ~CSlopeAnalysisParameters() override = default;

    CAnalysisParameters* Clone() const override;
    void CopyTo(CAnalysisParameters* target) const override;
    void CopyFrom(const CAnalysisParameters* source) override;
    BOOL IsEqual(const CAnalysisParameters* other) const override;
    // Clears the list, then adds the six default rules.
    void ClearAlarmParameters() override;

    void Serialize(CArchive& ar) override;

    int GetSampleCount() const { return m_nSampleCount; }
    void SetSampleCount(int count) { m_nSampleCount = count; }
    CMilliseconds GetSlopePeriod() const { return m_slopePeriod; }
    void SetSlopePeriod(const CMilliseconds& period) { m_slopePeriod = period; }
    CMilliseconds GetNegativeSlopePeriod() const { return m_negativeSlopePeriod; }
    void SetNegativeSlopePeriod(const CMilliseconds& period) { m_negativeSlopePeriod = period; }
    int GetSeparateNegativePeriod() const { return m_bSeparateNegativePeriod; }
    void SetSeparateNegativePeriod(int value) { m_bSeparateNegativePeriod = value; }
    double GetStoredValue1() const { return m_dStoredValue1; }
    void SetStoredValue1(double value) { m_dStoredValue1 = value; }
    // The first stored value is the target slope (value units per
    // millisecond) a prediction sets up.
    double GetTargetSlope() const { return m_dStoredValue1; }
    void SetTargetSlope(double slope) { m_dStoredValue1 = slope; }
    double GetStoredValue2() const { return m_dStoredValue2; }
    void SetStoredValue2(double value) { m_dStoredValue2 = value; }
    // Passed on to the slope computation; copied and compared, never stored.
    int GetCalculationSwitch() const { return m_nCalculationSwitch; }
    void SetCalculationSwitch(int value) { m_nCalculationSwitch = value; }
    double GetThresholdTemperature() const { return m_dThresholdTemperature; }   // degrees C
    void SetThresholdTemperature(double celsius) { m_dThresholdTemperature = celsius; }
    int GetPerZoneAlarms() const { return m_bPerZoneAlarms; }
    void SetPerZoneAlarms(int value) { m_bPerZoneAlarms = value; }
    double GetReferenceTemperature() const { return m_dReferenceTemperature; }   // degrees C
    void SetReferenceTemperature(double celsius) { m_dReferenceTemperature = celsius; }

    // Both periods 10 s, as recipes reset them.
    void SetDefaultPeriods();
    // The slope period, the separate-negative-period switch and the negative
    // period into another slope parameter set.
    void CopyPeriodsTo(CSlopeAnalysisParameters* target) const;
    // Keeps the sample count and the slope period consistent: force, or a
    // count without a period, gives the period (count - 1) x interval, at
    // least 50 ms; a period without a count gives the count period / interval
    // (10 without an interval).
    void SyncSamplesAndPeriod(const CMilliseconds& sampleInterval, int force);

private:
    void CopyOwnFields(const CSlopeAnalysisParameters& source);

    int m_nSampleCount = 0;
    CMilliseconds m_slopePeriod = CMilliseconds(kShortestPeriodMs);
    CMilliseconds m_negativeSlopePeriod = CMilliseconds(kShortestPeriodMs);
    double m_dStoredValue1 = 0.0;
    double m_dStoredValue2 = 0.0;
    int m_bSeparateNegativePeriod = 0;
    int m_nCalculationSwitch = 0;
    double m_dThresholdTemperature = 0.0;
    int m_bPerZoneAlarms = 0;
    double m_dReferenceTemperature = 183.0;
};
