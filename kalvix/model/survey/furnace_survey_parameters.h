#pragma once
// Everything a furnace survey is configured with: its set points in survey
// order, the result checks, the minimum survey time, how stabilisation at a
// set point is recognised, the furnace classes the results are classified
// against, the approach settings and which probes of which logger run take
// part. The options file keeps a template copy of it.

#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"

#include <cstdint>
#include <vector>

class CFurnaceClassSpecification;
class CVekfile;
class CZoom;

class CFurnaceSurveyAnalysisParameters : public CAnalysisParameters
{
    DECLARE_SERIAL(CFurnaceSurveyAnalysisParameters)
public:
    static constexpr short kTypeCode = 18;

    // Result checks (bits of the check flags).
    enum Check {
        kCheckMinimum = 1,           // each probe's minimum within the limits
        kCheckMaximum = 2,           // each probe's maximum within the limits
        kCheckMean = 4,              // each probe's mean within the limits
        kCheckDeviation = 8,         // deviations from the set point within the tolerances
        kCheckSurveyTime = 16,       // the survey time against the minimum survey time
        kCheckAll = 31,
    };
    // Report flag: the approach and overshoot row is shown even with both
    // approach settings off.
    static constexpr int kReportApproachRow = 16;

    CFurnaceSurveyAnalysisParameters();
    CFurnaceSurveyAnalysisParameters(const CFurnaceSurveyAnalysisParameters& other);
    CFurnaceSurveyAnalysisParameters& operator=(const CFurnaceSurveyAnalysisParameters& other);
    ~CFurnaceSurveyAnalysisParameters() override;

    CAnalysisParameters* Clone() const override;
    BOOL IsEqual(const CAnalysisParameters* other) const override;
    BOOL IsDifferent(const CAnalysisParameters* other) const override;

    void Serialize(CArchive& ar) override;

    // Set points.
    int GetSetPointCount() const { return static_cast<int>(m_setPoints.size()); }
    CFurnaceSurveyAnalysisSetPoint* GetSetPoint(int index);
    const CFurnaceSurveyAnalysisSetPoint* GetSetPoint(int index) const;
    CFurnaceSurveyAnalysisSetPoint* AddSetPoint(const CFurnaceSurveyAnalysisSetPoint& setPoint);
    void RemoveSetPoint(int index);
    void ClearSetPoints() { m_setPoints.clear(); }
    void RemoveMarkedSetPoints();
    int GetSelectedSetPoint() const { return m_nSelectedSetPoint; }
    void SetSelectedSetPoint(int index) { m_nSelectedSetPoint = index; }
    // -1 without set points, else the selection kept inside the list.
    void FixSelectedSetPoint();
    int AreSetPointsInOrder(int ascending) const;
    int GetSetPointTemperatureRange(CDegreesC& lowest, CDegreesC& highest) const;
    int GetLimitRange(CDegreesC& lowest, CDegreesC& highest) const;
    // The set point's window as a new zoom owned by the caller; null out of range.
    CZoom* CreateSetPointZoom(int index) const;

    // Checks and settings.
    int IsCheckEnabled(int bits) const { return m_nCheckFlags != 0 && (bits & m_nCheckFlags) != 0; }
    void SetCheckEnabled(int bits, int on) { m_nCheckFlags = on ? (m_nCheckFlags | bits) : (m_nCheckFlags & ~bits); }
    int GetCheckFlags() const { return m_nCheckFlags; }
    void SetCheckFlags(int flags) { m_nCheckFlags = flags; }
    int HasActiveChecks() const;
    CMilliseconds GetMinimumSurveyTime() const { return m_minimumSurveyTime; }
    void SetMinimumSurveyTime(const CMilliseconds& t) { m_minimumSurveyTime = t; }
    CMilliseconds GetStabilizeByTimeTime() const { return m_stabiliseByTimeTime; }
    void SetStabilizeByTimeTime(const CMilliseconds& t) { m_stabiliseByTimeTime = t; }
    CDegreesC GetStabilizeByTempTemp() const { return m_stabiliseByTempBand; }
    void SetStabilizeByTempTemp(const CDegreesC& band) { m_stabiliseByTempBand = band; }
    CMilliseconds GetStabilizeByTempTime() const { return m_stabiliseByTempTime; }
    void SetStabilizeByTempTime(const CMilliseconds& t) { m_stabiliseByTempTime = t; }
    CDegreesC GetApproachBand() const { return m_approachBand; }
    void SetApproachBand(const CDegreesC& band) { m_approachBand = band; }
    // The set point's own criteria with advanced stabilisation on and an
    // index that names a set point; the survey's otherwise.
    void GetStabilisationCriteria(int& count, CDegreesC& band, CMilliseconds& time, int setPointIndex) const;
    void SetStabilisationCriteria(int count, const CDegreesC& band, const CMilliseconds& time, int setPointIndex);

    static CDegreesC GetDefaultStabilisationBand(int celsiusDisplay);
    static CDegreesC GetDefaultApproachBand(int celsiusDisplay);

    // Class specifications (copies owned here).
    void AddClassSpecification(const CFurnaceClassSpecification* specification);
    CFurnaceClassSpecification* GetClassSpecification(int index) const;
    int GetClassSpecificationCount() const { return static_cast<int>(m_classSpecifications.size()); }
    void ClearClassSpecifications();

    // Probe selection: run index 0 is the run itself, k + 1 overlay k.
    int IsProbeSelected(int run, int probe) const;
    void SetProbeSelected(int run, int probe, int value);
    int GetRunProbeCount(int run) const;
    int GetProbeSelectionRunCount() const { return static_cast<int>(m_probeSelection.size()); }
    int GetProbeSelectionTotal() const;
    void CreateProbeSelection(int runCount);
    void ResetProbeSelection(int run, int probeCount);
    // The selection grown or cut to runCount runs and run's list to
    // probeCount probes; what was there stays, new probes are selected.
    void FitProbeSelection(int runCount);
    void FitRunProbeSelection(int run, int probeCount);
    void RemoveProbeSelectionEntry(int run, int probe);
    void RemoveProbeSelectionRun(int run);
    void ClearProbeSelection();
    // One list per run of the run set (the run and its overlays), every
    // probe of the run and of its loggers selected; other overlays' lists
    // stay empty, so all their probes count as selected.
    void InitialiseProbeSelection(CVekfile* run);
    // Each set point's approach start, from the end and temperature of the
    // set point before it.
    void CalculateApproachStarts(const CVekfile* run);

    // Settings read and written directly by their users.
    int m_nStabiliseByTime = 1;
    int m_nStabiliseByTempProbeCount = 5;
    int m_nApproachBandMode = 1;
    int m_nOvershootCheck = 1;
    int m_nShowApproachStart = 0;
    int m_nReportFlags = 0;
    int m_nAdvancedStabilisation = 0;
    int m_nIncludeToleranceInFurnaceClass = 0;

private:
    using ByteList = std::vector<std::uint8_t>;

    void CopyOwnFieldsFrom(const CFurnaceSurveyAnalysisParameters& other);
    const ByteList* RunList(int run) const;

    std::vector<CFurnaceSurveyAnalysisSetPoint> m_setPoints;
    int m_nCheckFlags = kCheckAll;
    CMilliseconds m_minimumSurveyTime{1800000};
    int m_nSelectedSetPoint = 0;
    CMilliseconds m_stabiliseByTimeTime{600000};
    CDegreesC m_stabiliseByTempBand{5.0, kUnitCelsius};
    CMilliseconds m_stabiliseByTempTime{600000};
    std::vector<CFurnaceClassSpecification*> m_classSpecifications;   // owned
    CDegreesC m_approachBand{55.0, kUnitCelsius};
    std::vector<ByteList*> m_probeSelection;                           // owned
};

// Replaces the target's set points by copies of the source's and keeps the
// target's selection inside its list; nothing when either is missing.
void CopySetPoints(const CFurnaceSurveyAnalysisParameters* source, CFurnaceSurveyAnalysisParameters* target);

// Bounds and default of the minimum survey time offered to editors.
CMilliseconds GetMinimumSurveyTimeUpperBound();
CMilliseconds GetMinimumSurveyTimeLowerBound();
CMilliseconds GetDefaultMinimumSurveyTime();
