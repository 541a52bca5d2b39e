#pragma once
// One set point of a furnace survey: the nominal temperature with its
// tolerance band, the survey window and the detected set-point range in the
// run, the approach start, and the stabilisation criteria that may replace
// the survey's own for this set point.

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"
#include "platform/afx/object.h"

class CFurnaceSurveyAnalysisSetPoint : public CObject
{
    DECLARE_SERIAL(CFurnaceSurveyAnalysisSetPoint)
public:
    // The approach start of a set point whose approach was never calculated.
    static constexpr long long kApproachNotCalculated = -2147483648LL;

    CFurnaceSurveyAnalysisSetPoint();
    CFurnaceSurveyAnalysisSetPoint(const CFurnaceSurveyAnalysisSetPoint& other);
    CFurnaceSurveyAnalysisSetPoint& operator=(const CFurnaceSurveyAnalysisSetPoint& other);
    ~CFurnaceSurveyAnalysisSetPoint() override = default;

    // Times and integers exactly, temperatures within 1e-7 degrees.
    bool IsEqual(const CFurnaceSurveyAnalysisSetPoint& other) const;
    bool operator==(const CFurnaceSurveyAnalysisSetPoint& other) const { return IsEqual(other); }
    bool operator!=(const CFurnaceSurveyAnalysisSetPoint& other) const { return !IsEqual(other); }

    CMilliseconds GetStartTime() const { return m_startTime; }
    void SetStartTime(const CMilliseconds& t) { m_startTime = t; }
    CMilliseconds GetEndTime() const { return m_endTime; }
    void SetEndTime(const CMilliseconds& t) { m_endTime = t; }
    CDegreesC GetSetPointTemperature() const { return m_setPointTemperature; }
    void SetSetPointTemperature(const CDegreesC& t) { m_setPointTemperature = t; }
    CDegreesC GetLowerTolerance() const { return m_lowerTolerance; }
    void SetLowerTolerance(const CDegreesC& t) { m_lowerTolerance = t; }
    CDegreesC GetUpperTolerance() const { return m_upperTolerance; }
    void SetUpperTolerance(const CDegreesC& t) { m_upperTolerance = t; }
    // Range and approach start are placed by the run's detection.
    CMilliseconds GetRangeStart() const { return m_rangeStart; }
    CMilliseconds GetRangeEnd() const { return m_rangeEnd; }
    CMilliseconds GetApproachStart() const { return m_approachStart; }
    CDegreesC GetStabilisationBand() const { return m_stabilisationBand; }
    void SetStabilisationBand(const CDegreesC& band) { m_stabilisationBand = band; }
    CMilliseconds GetStabilisationTime() const { return m_stabilisationTime; }
    // Takes the shift off the window, the range and the approach start (a
    // start never calculated stays so).
    void ShiftTimes(const CMilliseconds& shift);
    void SetStabilisationTime(const CMilliseconds& t) { m_stabilisationTime = t; }

    // Tolerance operations; the limits are the set point temperature plus
    // each tolerance.
    CMilliseconds GetDuration() const { return m_endTime - m_startTime; }
    void GetLimits(CDegreesC& lower, CDegreesC& upper) const;
    bool HasSymmetricTolerance() const;
    CDegreesC GetSmallerTolerance() const;
    CDegreesC GetLargerTolerance() const;
    bool IsAboveUpperLimit(const CDegreesC& t) const;
    // above: 0 when t lies below the set point temperature, else 1.
    bool IsWithinLimits(const CDegreesC& t, int& above) const;
    bool IsDeviationWithinTolerance(const CDegreesC& deviation) const;

    void Serialize(CArchive& ar) override;

    // Read and written directly by the owning parameters and the editors.
    int m_nRemovable = 0;
    int m_nStabilisationProbeCount = 5;

private:
    CMilliseconds m_startTime;
    CMilliseconds m_endTime;
    CDegreesC m_setPointTemperature;
    CDegreesC m_lowerTolerance;
    CDegreesC m_upperTolerance;
    CMilliseconds m_rangeStart;
    CMilliseconds m_rangeEnd;
    CMilliseconds m_approachStart{kApproachNotCalculated};
    CDegreesC m_stabilisationBand{5.0, kUnitCelsius};
    CMilliseconds m_stabilisationTime{600000};
};

// Defaults and limits the set point editors offer. The flag is set for
// display in Celsius; in Fahrenheit display the values are round Fahrenheit
// numbers held in Celsius.
CDegreesC GetDefaultSetPointStep(int celsiusDisplay);
CDegreesC GetDefaultFirstSetPoint(int celsiusDisplay);
CDegreesC GetMaximumSetPoint(int celsiusDisplay);
CDegreesC GetMinimumSetPoint(int celsiusDisplay);
CDegreesC GetDefaultTolerance(int celsiusDisplay);
CDegreesC GetMaximumTolerance(int celsiusDisplay);
CDegreesC GetMinimumTolerance(int celsiusDisplay);
