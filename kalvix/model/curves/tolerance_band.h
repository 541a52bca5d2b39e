// The arithmetic of tolerance bands: resampling a source trace onto the even
// grid of a curve, the five band traces made from offsets or per-segment
// offsets, traces made from a profile shape, and the judgement of a probe
// against a band.
//
// A tolerance curve keeps its traces as probe results of a run; the routines
// here reach a trace only through the small read interface CBandTraceSource,
// so they work on any trace that can answer it and stay testable alone.
// Times are milliseconds, temperatures degrees Celsius.
#pragma once

#include "kalvix/foundation/maths/unset.h"

#include <cstdint>
#include <vector>

// What a band routine needs to read of one trace.
class CBandTraceSource
{
public:
    virtual ~CBandTraceSource() = default;

    virtual int GetSampleCount() const = 0;
    // Sample `index`: its value and its time on the trace's own time base.
    // False when the sample does not exist.
    virtual bool GetSample(int index, double& value, std::int64_t& time) const = 0;
    // The value at `time` on the trace's own time base: the sample at that
    // time, or the straight line between the neighbouring valid samples.
    // False when the time lies outside the valid samples.
    virtual bool LookupValueNearTime(std::int64_t time, double& value) const = 0;
    // Start time of the trace, plus its alignment offset when the mode is not 0.
    virtual std::int64_t GetAdjustedStartTime(int alignmentMode) const = 0;

    // Bulk reads; a trace that cannot answer one gives null and is then
    // read sample by sample.
    // The samples from `index` on that lie on one even time base, in place:
    // how many (count, at least 1), the time of sample `index` and the step;
    // GetSample gives the same values and times.
    virtual const double* GetSampleRun(int /*index*/, int& /*count*/, std::int64_t& /*time*/,
                                       std::int64_t& /*step*/) const
    {
        return nullptr;
    }
    // The samples lying exactly at time, time + step, ... (count of them),
    // in place, where the look-up at each of those times answers with its
    // sample whenever the sample holds a reading (below kUnsetNoReading).
    virtual const double* GetSamplesAtSteps(std::int64_t /*time*/, std::int64_t /*step*/, int /*count*/) const
    {
        return nullptr;
    }
};

// Values of the five band traces, in trace position order.
struct CBandValues
{
    enum Position { outerUpper = 0, innerUpper = 1, ideal = 2, innerLower = 3, outerLower = 4 };
    std::vector<double> traces[5];
};

// One sample of a trace built from a shape.
struct CBandShapePoint
{
    std::int64_t time = 0;
    double value = 0.0;
};

// The five band traces of a shape, in trace position order.
struct CBandShape
{
    std::vector<CBandShapePoint> traces[5];
};

// The limit traces a probe is judged against, and the curve's first start
// time that places its relative times on the probe's axis. A null trace does
// not constrain.
struct CBandLimits
{
    const CBandTraceSource* outerUpper = nullptr;
    const CBandTraceSource* innerUpper = nullptr;
    const CBandTraceSource* innerLower = nullptr;
    const CBandTraceSource* outerLower = nullptr;
    int bandCount = 2;
    std::int64_t curveStart = 0;
};

// Options of CToleranceBand::CheckProbe; every pointer may be null.
struct CBandCheckOptions
{
    int alignmentMode = 0;
    const std::int64_t* timeOffset = nullptr;
    bool waitForStart = false;
    std::int64_t* firstFailure = nullptr;
    std::int64_t* lastFailure = nullptr;
    const std::int64_t* windowStart = nullptr;
    const std::int64_t* windowEnd = nullptr;
};

// A probe taking part in a band-state timeline, with the alignment offset
// that places it on the run's time axis.
struct CBandTimelineProbe
{
    const CBandTraceSource* probe = nullptr;
    std::int64_t alignmentOffset = 0;
};

// One change of the band state along a run: 2 all probes inside the inner
// band, 1 inside the outer band only, 0 at least one outside.
struct CBandTimelineEntry
{
    std::int64_t time = 0;
    unsigned state = 2;
    bool operator==(const CBandTimelineEntry& other) const
    {
        return time == other.time && state == other.state;
    }
};

class CToleranceBand
{
public:
    static constexpr double kNotSet = kUnsetValue;
    static constexpr double kAbsoluteZero = -273.0;

    // Grades of CheckProbe.
    enum Grade { gradeOutside = 0, gradeInner = 1, gradeOuterOnly = 2 };

    // A number below kUnsetInvalid in magnitude (IsValidFiniteValue).
    static bool IsValidMeasurement(double value);

    // Interval of `pointCount` evenly spaced points over `span`, truncated to
    // whole milliseconds. False (interval untouched) for fewer than 2 points
    // or a negative span: there is no grid to speak of.
    static bool ComputeInterval(std::int64_t span, int pointCount, std::int64_t& interval);

    // `pointCount` values of `source` from `start` in steps of `interval`.
    // Past the source's last sample the previous value repeats (0.0 before any
    // value); a time the source cannot answer takes its first valid value.
    // False with an empty list when the source holds no valid value, or
    // when the point count is negative.
    static bool Resample(const CBandTraceSource& source, int pointCount, std::int64_t start,
                         std::int64_t interval, std::vector<double>& values);

    // Band around `ideal`: upper traces ideal + offset, lower traces
    // ideal - offset floored at -273 °C.
    static CBandValues FromOffsets(const std::vector<double>& ideal, double innerUpper,
                                   double innerLower, double outerUpper, double outerLower);
    // Band between an upper and a lower source (the ideal is the upper one).
    // False when the two lists differ in length.
    static bool FromSources(const std::vector<double>& upper, const std::vector<double>& lower,
                            double innerUpper, double innerLower, double outerUpper,
                            double outerLower, CBandValues& band);
    // As FromSources with offsets per segment: point i lies at i x interval
    // and takes the offsets of the first segment whose range holds it
    // (segment k holds [S[k], S[k+1]], the last one everything from S[k]);
    // points outside the window [windowStart, windowEnd] have no limits.
    // False when the segment list is empty, the four offset lists do not
    // match it in length, or the sources differ in length.
    static bool FromSourcesAndSegments(const std::vector<double>& upper,
                                       const std::vector<double>& lower, std::int64_t interval,
                                       const std::vector<double>& innerUpper,
                                       const std::vector<double>& innerLower,
                                       const std::vector<double>& outerUpper,
                                       const std::vector<double>& outerLower,
                                       const std::vector<std::int64_t>& segmentStarts,
                                       const std::int64_t* windowStart,
                                       const std::int64_t* windowEnd, CBandValues& band);

    // Samples of a trace made from a profile shape: value k = Ts + Q[k] x
    // (Tp - Ts) / 100 plus or minus `offset`, at time D x P[k] / 100
    // (truncated). Empty for fewer than 2 points or lists of unequal length.
    static std::vector<CBandShapePoint> ShapeTrace(const std::vector<double>& timePercent,
                                                   const std::vector<double>& tempPercent,
                                                   std::int64_t duration, double startTemp,
                                                   double peakTemp, double offset, bool add);

    // As ShapeTrace with temperatures taken as they are from `temps`.
    static std::vector<CBandShapePoint> AbsoluteShapeTrace(const std::vector<double>& timePercent,
                                                           const std::vector<double>& temps,
                                                           std::int64_t duration, double offset,
                                                           bool add);
    // The five traces of a shape: the ideal, and the limits with each offset
    // (a negative offset counts as 0) added above or taken off below. No
    // floor applies to shapes.
    static CBandShape BandFromShape(const std::vector<double>& timePercent,
                                    const std::vector<double>& tempPercent, std::int64_t duration,
                                    double startTemp, double peakTemp, double innerUpper,
                                    double innerLower, double outerUpper, double outerLower);
    // The same from absolute temperature lists: upper limits above `upper`,
    // the ideal `middle`, lower limits below `lower`.
    static CBandShape BandFromAbsoluteShape(const std::vector<double>& timePercent,
                                            const std::vector<double>& upper,
                                            const std::vector<double>& middle,
                                            const std::vector<double>& lower,
                                            std::int64_t duration, double innerUpper,
                                            double innerLower, double outerUpper,
                                            double outerLower);

    // 1 when `value` at `time` lies between the two traces (a limit equal to
    // the value, a missing trace or a limit that cannot be looked up does not
    // exclude it); 0 outside, and 0 for a value that is not a number.
    static int IsInBand(double value, std::int64_t time, const CBandTraceSource* upper,
                        const CBandTraceSource* lower);

    // Grade of `probe` over its whole trace: 1 inside the inner band (or the
    // outer band of a one-band curve), 2 inside the outer band only, 0
    // outside, and 0 as well when no sample at all was compared (no samples,
    // none in the window, none valid, or the probe never came up to the curve).
    static int CheckProbe(const CBandLimits& band, const CBandTraceSource* probe,
                          const CBandCheckOptions& options = CBandCheckOptions());

    // Band states of `probes` from `extentStart` to `extentEnd` in steps of
    // `step`, over the span of the curve's outer upper trace: an entry at the
    // first step in the span and at each change, and state 2 again after the
    // span. A probe is read where it has a sample exactly at the step's time
    // (plus `runStart` and its alignment offset); steps where no probe has a
    // valid value are passed over. A step that is not positive (a run with
    // no usable sample interval) is taken as 2147483647 ms: one evaluation
    // at the first step in the span. False with no entries when there are
    // no probes.
    static bool BandStateTimeline(const CBandLimits& band,
                                  const std::vector<CBandTimelineProbe>& probes,
                                  std::int64_t extentStart, std::int64_t extentEnd,
                                  std::int64_t step, std::int64_t runStart,
                                  std::vector<CBandTimelineEntry>& entries);
};
