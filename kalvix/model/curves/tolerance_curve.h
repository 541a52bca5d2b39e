// A tolerance curve: an ideal curve with an inner and an outer band around
// it. A run judged against it is good inside the inner band, a warning
// between the bands and a failure outside the outer band.
//
// The traces are the run's probe results at fixed positions: 0 outer upper,
// 1 inner upper, 2 ideal, 3 inner lower, 4 outer lower, and for curves made
// from two source traces 5 upper source, 6 lower source. A value of kUnsetValue
// or more in a limit trace means no limit at that point.
#pragma once

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/model/curves/ideal_curve.h"

#include <vector>

class CProbeResult;
class CProcessFile;
class CToleranceCurveAdditionalParameters;
class CToleranceCurveAdvancedBandInformation;
class CStructuredStorage;

class CToleranceCurve : public CIdealCurve
{
    DECLARE_SERIAL(CToleranceCurve)
public:
    static constexpr int kSchema = 4;
    static constexpr double kNotSet = kUnsetValue;

    enum TracePosition {
        traceOuterUpper = 0,
        traceInnerUpper = 1,
        traceIdeal = 2,
        traceInnerLower = 3,
        traceOuterLower = 4,
        traceUpperSource = 5,
        traceLowerSource = 6,
    };
    enum CurveKind { kindOrdinary = 0, kindBakeChart = 1, kindReflowPointwise = 2 };

    // The class name of the curve stored as child object childName of
    // parent, read from the record: the common curve part is read and the
    // class record after it names the kind ("CToleranceCurve" when none
    // follows). Empty when the record is missing or is not a tolerance curve.
    static CString ReadStoredKindName(CStructuredStorage* parent, const char* childName);

    CToleranceCurve();
    CToleranceCurve(const CToleranceCurve& other);
    CToleranceCurve(int pointCount, const CMilliseconds& interval);
    // The kind's default shape (BuildBandFromTemplate of this class).
    CToleranceCurve(const CMilliseconds& duration, const CDegreesC& startTemp, const CDegreesC& peakTemp,
                    const CDegreesC& innerUpper, const CDegreesC& innerLower, const CDegreesC& outerUpper,
                    const CDegreesC& outerLower);
    // Two sources with offsets per segment; either window end may be null.
    CToleranceCurve(const CProbeResult* upper, const CProbeResult* lower, int pointCount,
                    const std::vector<double>& innerUpper, const std::vector<double>& innerLower,
                    const std::vector<double>& outerUpper, const std::vector<double>& outerLower,
                    const std::vector<CMilliseconds>& segmentStarts, CProcessFile* processFile,
                    const CMilliseconds* windowStart, const CMilliseconds* windowEnd);
    // Two sources with constant offsets.
    CToleranceCurve(const CProbeResult* upper, const CProbeResult* lower, int pointCount,
                    const CDegreesC& innerUpper, const CDegreesC& innerLower, const CDegreesC& outerUpper,
                    const CDegreesC& outerLower, CProcessFile* processFile);
    // An ideal and four limit traces.
    CToleranceCurve(const CProbeResult* ideal, int pointCount, const CProbeResult* innerUpper,
                    const CProbeResult* innerLower, const CProbeResult* outerUpper,
                    const CProbeResult* outerLower, CProcessFile* processFile);
    // An ideal with constant offsets.
    CToleranceCurve(const CProbeResult* ideal, int pointCount, const CDegreesC& innerUpper,
                    const CDegreesC& innerLower, const CDegreesC& outerUpper, const CDegreesC& outerLower,
                    CProcessFile* processFile);
    // Keeps the build status: a copy of a built curve is a built curve.
    CToleranceCurve& operator=(const CToleranceCurve& other);
    ~CToleranceCurve() override;

    void Serialize(CArchive& ar) override;
    // The traces held, disabled ones included; overlays never count.
    int GetProbeCount(bool includeUnnumbered = false, bool allRuns = false, bool ignoreShown = false,
                      bool multiLogger = false) const override;
    CIdealCurve* Clone() const override;
    // Fills the curve from the kind's default shape; the build status.
    virtual int BuildBandFromTemplate(const CMilliseconds& duration, const CDegreesC& startTemp,
                                      const CDegreesC& peakTemp, const CDegreesC& innerUpper,
                                      const CDegreesC& innerLower, const CDegreesC& outerUpper,
                                      const CDegreesC& outerLower);

    // Everything of another curve: the run, the curve fields, the build
    // status and the companion records.
    void CopyFrom(const CToleranceCurve& other);

    // ----- state -----
    int GetBuildStatus() const { return m_nBuildStatus; }
    void SetValid(int status) { m_nBuildStatus = status; }
    int GetBandCount() const { return m_nBandCount; }
    void SetBandCount(int count) { m_nBandCount = count; }
    int GetCurveKind() const { return m_nCurveKind; }
    void SetCurveKind(int kind) { m_nCurveKind = kind; }
    CToleranceCurveAdditionalParameters* GetAdditionalParameters() const { return m_pAdditionalParameters; }
    // Takes ownership; the old record is deleted.
    void SetAdditionalParameters(CToleranceCurveAdditionalParameters* parameters);
    CToleranceCurveAdvancedBandInformation* GetAdvancedBandInfo() const { return m_pAdvancedBandInfo; }
    void SetAdvancedBandInfo(CToleranceCurveAdvancedBandInformation* info);

    // ----- traces -----
    CProbeResult* GetTrace(int position) const;
    CProbeResult* GetOuterUpperTrace() const { return GetTrace(traceOuterUpper); }
    CProbeResult* GetInnerUpperTrace() const { return GetTrace(traceInnerUpper); }
    CProbeResult* GetIdealTrace() const { return GetTrace(traceIdeal); }
    CProbeResult* GetInnerLowerTrace() const { return GetTrace(traceInnerLower); }
    CProbeResult* GetOuterLowerTrace() const { return GetTrace(traceOuterLower); }
    // Replaces the trace at the position (taking ownership): the old one is
    // deleted and removed, the new one numbered position + 1 and appended.
    void SetTrace(CProbeResult* trace, int position);
    void SetOuterUpperTrace(CProbeResult* trace) { SetTrace(trace, traceOuterUpper); }
    void SetInnerUpperTrace(CProbeResult* trace) { SetTrace(trace, traceInnerUpper); }
    void SetIdealTrace(CProbeResult* trace);
    void SetInnerLowerTrace(CProbeResult* trace) { SetTrace(trace, traceInnerLower); }
    void SetOuterLowerTrace(CProbeResult* trace) { SetTrace(trace, traceOuterLower); }
    // Level 0 the ideal, 1 the inner band, 2 the outer band.
    void SetBandTrace(int level, int upper, CProbeResult* trace);
    // One segment from 0 ms at the curve's interval with the first
    // point-count values of the list (fewer when the list is shorter).
    void MakeTraceFromValues(const std::vector<double>& values, CProbeResult* trace) const;
    void AddBandTrace(int level, int upper, const std::vector<double>& values);

    // ----- building the band (1 built, 0 not) -----
    // Grid over a source: start and interval of point-count points. False
    // when the point count is below 2 (no grid).
    bool ComputeResampleGrid(const CProbeResult* source, int pointCount, CMilliseconds& start,
                             CMilliseconds& interval) const;
    bool ResampleTrace(const CProbeResult* source, std::vector<double>& values, const CMilliseconds& start) const;
    int BuildBandFromTraces(const CProbeResult* ideal, int pointCount, const CProbeResult* innerUpper,
                            const CProbeResult* innerLower, const CProbeResult* outerUpper,
                            const CProbeResult* outerLower);
    int BuildBandFromOffsets(const CProbeResult* ideal, int pointCount, const CDegreesC& innerUpper,
                             const CDegreesC& innerLower, const CDegreesC& outerUpper,
                             const CDegreesC& outerLower);
    int BuildBandFromSources(const CProbeResult* upper, const CProbeResult* lower, int pointCount,
                             const CDegreesC& innerUpper, const CDegreesC& innerLower,
                             const CDegreesC& outerUpper, const CDegreesC& outerLower);
    int BuildBandFromSourcesAndSegments(const CProbeResult* upper, const CProbeResult* lower, int pointCount,
                                        const std::vector<double>& innerUpper,
                                        const std::vector<double>& innerLower,
                                        const std::vector<double>& outerUpper,
                                        const std::vector<double>& outerLower,
                                        const std::vector<CMilliseconds>& segmentStarts,
                                        const CMilliseconds* windowStart, const CMilliseconds* windowEnd);
    int BuildBandFromShape(const CMilliseconds& duration, const CDegreesC& startTemp, const CDegreesC& peakTemp,
                           const CDegreesC& innerUpper, const CDegreesC& innerLower, const CDegreesC& outerUpper,
                           const CDegreesC& outerLower, const std::vector<double>& timePercent,
                           const std::vector<double>& tempPercent);
    int BuildBandFromAbsoluteShape(const CMilliseconds& duration, const std::vector<double>& timePercent,
                                   const std::vector<double>& upper, const std::vector<double>& middle,
                                   const std::vector<double>& lower, const CDegreesC& innerUpper,
                                   const CDegreesC& innerLower, const CDegreesC& outerUpper,
                                   const CDegreesC& outerLower);
    int LoadBandFromRun(CVekfile* run);
    void RecomputeBandOffsets(const CDegreesC& innerUpper, const CDegreesC& innerLower,
                              const CDegreesC& outerUpper, const CDegreesC& outerLower);
    void BuildIdealFromOvenSettings(CVekfile* run, int pointCount, const CDegreesC& innerUpper,
                                    const CDegreesC& innerLower, const CDegreesC& outerUpper,
                                    const CDegreesC& outerLower);

    // ----- judging runs -----
    // 1 when the value at the time lies between the traces (a missing trace
    // or a limit that cannot be looked up does not exclude it).
    int IsInBand(double value, const CMilliseconds& time, const CProbeResult* upper, const CProbeResult* lower,
                 int unused = 0) const;
    // 1 inside the inner band (or the outer band of a one-band curve), 2
    // inside the outer band only, 0 outside or never compared.
    int CheckProbe(const CProbeResult* probe, int alignmentMode, const CMilliseconds* timeOffset = nullptr,
                   int waitForStart = 0, CMilliseconds* firstFailure = nullptr,
                   CMilliseconds* lastFailure = nullptr, const CMilliseconds* windowStart = nullptr,
                   const CMilliseconds* windowEnd = nullptr) const;
    bool IsProbeInBand(const CProbeResult* probe, int alignmentMode) const;
    // Band states (2 inner, 1 outer only, 0 outside) of the run's shown
    // temperature probes along its extent; the two lists are parallel.
    void GetBandStateTimeline(const CVekfile* run, std::vector<CMilliseconds>* times,
                              std::vector<unsigned>* states) const;

    int m_nBuildStatus = 0;
    int m_nBandCount = 2;
    CToleranceCurveAdditionalParameters* m_pAdditionalParameters = nullptr;
    int m_nCurveKind = kindOrdinary;
    CToleranceCurveAdvancedBandInformation* m_pAdvancedBandInfo = nullptr;

protected:
    // Sets the traces 0..4 of a band of equal-length value lists, in order.
    void SetBandValues(const std::vector<double> (&traces)[5]);
    // Applies the start time of a source as the curve's oven-start offset.
    void ApplyStartOffset(const CMilliseconds& start);
    // Replaces the trace at a source position (5 or 6) with one made from values.
    void StoreSourceTrace(int position, const std::vector<double>& values);
    // Copies the companion records of another curve (deep).
    void CopyCompanionsFrom(const CToleranceCurve& other);
};
