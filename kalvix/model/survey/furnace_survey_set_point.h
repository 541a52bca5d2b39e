#pragma once
// One set point of a furnace survey: the nominal temperature with its
// tolerance band, the survey window and the detected set-point range in the
// run, the approach start, and the stabilisation criteria that may replace
// the survey's own for this set point.

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"
#include "platform/afx/object.h"

class CFurnaceSurveyAnalysisParameters;
class CProbeResult;
class CVekfile;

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
    // The second (inner) window and approach start (the lead-in) are placed
    // by the run's detection; the graph's survey cursors move them too.
    CMilliseconds GetSecondStartTime() const { return m_secondStartTime; }
    void SetSecondStartTime(const CMilliseconds& t) { m_secondStartTime = t; }
    CMilliseconds GetSecondEndTime() const { return m_secondEndTime; }
    void SetSecondEndTime(const CMilliseconds& t) { m_secondEndTime = t; }
    CMilliseconds GetApproachStart() const { return m_approachStart; }
    void SetApproachStart(const CMilliseconds& t) { m_approachStart = t; }
    CDegreesC GetStabilisationBand() const { return m_stabilisationBand; }
    void SetAdvancedStabilizeByTempTemp(const CDegreesC& band) { m_stabilisationBand = band; }
    CMilliseconds GetStabilisationTime() const { return m_stabilisationTime; }
    void SetAdvancedStabilizeByTempTime(const CMilliseconds& t) { m_stabilisationTime = t; }
    // Takes the shift off the window, the range and the approach start (a
    // start never calculated stays so).
    void ShiftTimes(const CMilliseconds& shift);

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

    // ----- placing the set point in a recorded run -----
    // Every search needs a run that is no overlay, with a product and the
    // recipe's survey parameters; otherwise it answers 0 and changes nothing.
    // Probes are visited by global index over the run's loggers.
    // Whether the probe takes part: enabled, a temperature probe, without
    // its exclusion flag (unless acceptFlagged) and, on an overlay, one of
    // the run's loggers; runIndex 0 the run itself, k + 1 overlay k.
    static bool IsSurveyProbe(const CVekfile* run, const CProbeResult* probe, int globalIndex, int& runIndex,
                              int& probeIndex, bool acceptFlagged);
    // The index of the probe's first failed reading (the logger's
    // open-circuit or out-of-range value, or a reading at or beyond the top
    // of its range); -1 when it never failed. A failed thermocouple stays
    // failed: from that sample on none of its readings takes part in the
    // searches or in the survey's figures.
    static int FindProbeFailure(const CProbeResult* probe);
    // The dwell at the set point: from the arrival of the last selected probe
    // in the band to the first departure from the doubled band. departure,
    // when given, tells how the dwell ended: 1 a probe rose out of the
    // doubled band, -1 one fell out of it, 0 the run ended first.
    int FindSetPointRange(const CVekfile* run, CMilliseconds& start, CMilliseconds& end, bool hasPrevious,
                          const CMilliseconds& previousEnd, bool risingFromPrevious, bool risingToNext,
                          int* departure = nullptr) const;
    // Moves start to the first time from which `count` probes hold inside
    // the limits with a spread of at most bandWidth for the hold time, plus
    // the hold time. 1 when such a time was found; 0 when none was (the
    // start then still moves by the hold time) or the search cannot run (the
    // start unchanged).
    int FindStabilisedStart(const CVekfile* run, CMilliseconds& start, const CMilliseconds& end, double bandWidth,
                            int count, const CMilliseconds& hold, bool byTime) const;
    // Places range and survey window; 1 when a stabilised start was found.
    // The window runs from the stabilised start to the last reading before
    // the first probe leaves the tolerance for good on its way out of the
    // dwell: the ramp to the next set point or the cooling is no part of it.
    int DetectWindow(const CVekfile* run, const CFurnaceSurveyAnalysisParameters* parameters, bool hasPrevious,
                     const CMilliseconds& previousEnd, bool fixedDuration, bool risingFromPrevious,
                     bool risingToNext);
    // Where the approach to the set point began.
    void CalculateApproachStart(const CVekfile* run, bool hasPrevious, const CMilliseconds& previousEnd,
                                const CDegreesC& previousTemperature);

    // Read and written directly by the owning parameters and the editors.
    int m_nRemovable = 0;
    int m_nStabilisationProbeCount = 5;

private:
    // The end of the dwell before a departure: the last run time in [from,
    // departure] at which every selected probe that was inside the tolerance
    // on the side it leaves by still was, and no later than where a probe's
    // steady climb (or fall) out of the band began: the readings of the ramp
    // are the next set point's, not this one's.
    CMilliseconds FindToleranceExit(const CVekfile* run, const CMilliseconds& from, const CMilliseconds& departure,
                                    bool upwards) const;

    CMilliseconds m_startTime;
    CMilliseconds m_endTime;
    CDegreesC m_setPointTemperature;
    CDegreesC m_lowerTolerance;
    CDegreesC m_upperTolerance;
    CMilliseconds m_secondStartTime;
    CMilliseconds m_secondEndTime;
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
// One of those values as the editors show it: in Fahrenheit display the
// round Fahrenheit number (hundredths), a temperature with the offset, a
// tolerance or step without; in Celsius display the value itself.
double GetSetPointDisplayValue(const CDegreesC& value, int celsiusDisplay, bool temperature);
