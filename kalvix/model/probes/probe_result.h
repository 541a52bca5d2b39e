// One probe's recorded series in a run: the values a channel delivered, the
// time base (segments) that places each value in time, and the settings of
// the probe within the run (number, enabled flag, start time, alignment
// offset). The run owns an array of them, stores them in its file and hands
// them to every analysis.
//
// Times are absolute on the run's clock: relative time = time - start time,
// aligned relative time = time - start time - alignment offset. Values are in
// the unit of the measurement type (degrees Celsius for temperatures).
//
// A sample is "set" when its value lies below kUnsetNoReading; "valid"
// means IsValidValue (magnitude below kUnsetInvalid). The marker values
// (unset.h) under the names the trace code uses: no reading, event mark,
// no value at a time, resampling gap, an index outside the trace.
//
// Arrays handed out through `double*&` are allocated with new[] and belong
// to the caller.
#pragma once

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/sample_interval.h"

#include <atomic>
#include <utility>
#include <vector>

class CArchive;
class CMeasurements;
class CZoom;
class IMeasurementCorrection;

constexpr double kSampleNoReading = kUnsetNoReading;
constexpr double kSampleEventMark = kUnsetEventMark;
constexpr double kSampleNoValue = kUnsetNoValueAtTime;
constexpr double kSampleGap = kUnsetGap;
constexpr double kSampleOutside = kUnsetValue;
// The time given for a sample that does not exist.
constexpr long long kSampleTimeNone = kUnsetTime;

// What identifies a probe among the probes of a run.
struct SProbeKey
{
    int probeNumber = 0;
    int enabled = 1;
    int measurementType = 0;
    bool operator==(const SProbeKey& o) const
    {
        return probeNumber == o.probeNumber && enabled == o.enabled && measurementType == o.measurementType;
    }
};

// A stretch of consecutive set samples: first sample index and length.
struct SProbeRun
{
    int first = 0;
    int length = 0;
};

// The segments of a trace: a vector of sample intervals that remembers
// whether the segments are in order (first sample indices and start times
// strictly rising, intervals above 0, no segment reaching past the start of
// the next), so that look-ups by index or time can search them by halving.
// Every access that can change a segment makes the order be checked again
// at the next look-up.
class CSampleIntervalList
{
public:
    using Items = std::vector<CSampleInterval>;
    using iterator = Items::iterator;
    using const_iterator = Items::const_iterator;

    CSampleIntervalList() = default;
    CSampleIntervalList(const CSampleIntervalList& other) : m_items(other.m_items) {}
    CSampleIntervalList& operator=(const CSampleIntervalList& other)
    {
        Changed().m_items = other.m_items;
        return *this;
    }
    CSampleIntervalList& operator=(const Items& items)
    {
        Changed().m_items = items;
        return *this;
    }
    operator const Items&() const { return m_items; }

    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    const CSampleInterval& operator[](std::size_t i) const { return m_items[i]; }
    CSampleInterval& operator[](std::size_t i) { return Changed().m_items[i]; }
    const CSampleInterval& back() const { return m_items.back(); }
    CSampleInterval& back() { return Changed().m_items.back(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }
    iterator begin() { return Changed().m_items.begin(); }
    iterator end() { return Changed().m_items.end(); }
    void clear() { Changed().m_items.clear(); }
    void push_back(const CSampleInterval& segment) { Changed().m_items.push_back(segment); }
    template <class... Args>
    void emplace_back(Args&&... args)
    {
        Changed().m_items.emplace_back(std::forward<Args>(args)...);
    }
    iterator insert(const_iterator at, const CSampleInterval& segment) { return Changed().m_items.insert(at, segment); }
    iterator erase(const_iterator at) { return Changed().m_items.erase(at); }

    // 1 when the segments are in order (see above).
    int IsOrdered() const;
    // True once a look-up has noted the order (until the segments change).
    bool IsOrderKnown() const { return m_nOrdered.load(std::memory_order_relaxed) >= 0; }

private:
    CSampleIntervalList& Changed()
    {
        m_nOrdered.store(-1, std::memory_order_relaxed);
        return *this;
    }

    Items m_items;
    // Noted by the first look-up: look-ups from threads side by side (the
    // analyses, an export's blocks) may note it at the same time.
    mutable std::atomic<int> m_nOrdered{-1};
};

class CProbeResult : public CProbe
{
    DECLARE_SERIAL(CProbeResult)
public:
    explicit CProbeResult(int probeNumber = 0);
    // A full copy; a value offset other than 0 is added to every valid value
    // of the copy (markers stay).
    CProbeResult(const CProbeResult& source, double valueOffset = 0.0);
    CProbeResult& operator=(const CProbeResult& source);
    ~CProbeResult() override;

    // ---- copies -------------------------------------------------------
    // Bit 0 of the copy option (set on the target before a copy, cleared
    // after it) makes CopyFrom take no measurement values.
    void SetCopyOption(unsigned char option) { m_nCopyOption = option; }
    unsigned char GetCopyOption() const { return m_nCopyOption; }
    void CopyFrom(const CProbeResult* source);
    void CopyData(const CProbeResult* source);
    void CopyDataFrom(const CProbeResult* source) { CopyData(source); }
    void CopySegments(const CProbeResult* source);
    void CopyTimingFrom(const CProbeResult* source) { CopySegments(source); }
    void SetData(const double* values, int count, const CMilliseconds& interval, int segmentPerSample);
    // SetData of count samples that all hold value, in one segment.
    void FillData(double value, int count, const CMilliseconds& interval);
    // SetData of count samples in one segment whose values the caller writes,
    // every one of them, through the pointer returned (none for count 0).
    double* SetDataForOverwrite(int count, const CMilliseconds& interval);
    void ClearData();
    void Reset();

    // ---- identity and settings -----------------------------------------
    int GetProbeNumber() const { return m_nProbeNumber; }
    void SetProbeNumber(int number) { m_nProbeNumber = number; }
    virtual int IsEnabled() const { return m_nEnabled; }
    virtual void SetEnabled(int enabled) { m_nEnabled = enabled; }
    int IsCalculated() const { return m_nCalculated; }
    void SetCalculated(int calculated) { m_nCalculated = calculated; }
    int GetProbeFlags() const { return m_nProbeFlags; }
    void SetProbeFlags(int flags) { m_nProbeFlags = flags; }
    // Bit 0 of the flags: the probe was pasted into a run after it was
    // recorded (a clipboard merge). Stored with the flags, so it survives a
    // save; the survey searches leave such probes out unless asked to take
    // every probe.
    static constexpr int kMergedProbeFlag = 0x01;
    bool IsMerged() const { return (m_nProbeFlags & kMergedProbeFlag) != 0; }
    void SetMerged(bool merged)
    {
        m_nProbeFlags = merged ? (m_nProbeFlags | kMergedProbeFlag) : (m_nProbeFlags & ~kMergedProbeFlag);
    }
    const CMilliseconds& GetStartTime() const { return m_startTime; }
    void SetStartTime(const CMilliseconds& t) { m_startTime = t; }
    const CMilliseconds& GetAlignmentOffset() const { return m_alignmentOffset; }
    void SetAlignmentOffset(const CMilliseconds& t) { m_alignmentOffset = t; }
    // Start time, plus the alignment offset when align is not 0.
    CMilliseconds GetAdjustedStartTime(int align) const;
    double GetAuxValue1() const { return m_dAux1; }
    double GetAuxValue2() const { return m_dAux2; }
    CString GetAuxText() const { return m_strAux; }
    void SetAuxValues(double v1, double v2, const CString& text);
    SProbeKey GetProbeKey() const;
    void GetBasicInfo(SProbeKey& key) const { key = GetProbeKey(); }
    int MatchesProbeKey(const SProbeKey& key) const;
    int IsProbeTypeCode7() const { return GetProbeType() == 7; }
    int IsProbeTypeCode17() const { return GetProbeType() == 17; }

    // Setting any bit sets the enabled flag; testing any bit gives it.
    void SetIntervalMaskBit(int bit, int on) override;
    int IsIntervalMaskBitSet(int bit) const override;
    virtual int IsDerived() const { return 0; }
    virtual int IsMean() const { return 0; }

    // ---- values -------------------------------------------------------
    // The edited measurements when they exist, else the raw ones.
    CMeasurements* GetMeasurements() const { return m_pEdited ? m_pEdited : m_pRaw; }
    CMeasurements* GetRawMeasurements() const { return m_pRaw; }
    CMeasurements* GetEditedMeasurements() const { return m_pEdited; }
    int HasEditedMeasurements() const { return m_pEdited != nullptr; }
    CMeasurements* CreateEditedCopy();
    void DiscardEditedMeasurements();

    int GetSampleCount() const;
    int GetUsableSampleCount() const { return GetSampleCount(); }
    int GetValidSampleCount() const;
    int GetValidValueCount() const { return GetValidSampleCount(); }
    double GetValue(unsigned index) const;
    int IsSampleNotSet(int index) const;
    int IsRawSampleSet(int index) const;
    int HasData(int requireSetValue) const;

    // ---- time base ------------------------------------------------------
    int GetSampleIntervalCount() const { return static_cast<int>(m_segments.size()); }
    CSampleInterval* GetSampleIntervalSegment(int index);
    const CSampleInterval* GetSampleIntervalSegment(int index) const;
    CMilliseconds GetSegmentInterval(int index) const;
    int AddSampleInterval(const CSampleInterval* segment);
    int AddSampleInterval(const CSampleInterval& segment) { return AddSampleInterval(&segment); }
    void SetSegment(int index, const CSampleInterval& segment);
    void RemoveAllSegments();
    void ClearSampleIntervals() { RemoveAllSegments(); }
    int GetSample(int index, double& value, CMilliseconds& time, CMilliseconds& interval) const;
    int GetSampleTime(int index, CMilliseconds& time) const;
    int GetSampleInterval(int index, CMilliseconds& interval) const;
    // GetSampleInterval of index, and the last index from index on that
    // GetSampleInterval gives the same segment's interval for (index itself
    // when the segments are not in order), so that a scan looks up once per
    // segment.
    int GetSampleIntervalRun(int index, CMilliseconds& interval, int& lastIndex) const;
    int CalculateSampleTime(int index, CMilliseconds& time) const;
    int GetLastSample(double& value, CMilliseconds& time) const;
    int GetEndTime(CMilliseconds& time) const;
    // The sample lying exactly at the time.
    int GetValueAtTime(const CMilliseconds& time, double& value, int& index) const;
    int FindNearestSample(const CMilliseconds& time, double& value, int& index, CMilliseconds& sampleTime,
                          int& exact) const;
    int LookUpValueAtTime(const CMilliseconds& time, double& value, int& index, CMilliseconds& sampleTime,
                          int& exact) const
    {
        return FindNearestSample(time, value, index, sampleTime, exact);
    }
    int FindSegmentOfIndex(int index) const;
    int GetSegmentBounds(int segment, int& firstIndex, CMilliseconds& start, int& lastIndex, CMilliseconds& end,
                         int relative, int align) const;
    int GetSegmentSampleCount(int segment) const;
    int GetTimeSpan(CMilliseconds& start, CMilliseconds& end, int relative, int align) const;
    // Relative to the start time: out end first, then start.
    int GetTimeRange(CMilliseconds& end, CMilliseconds& start, int align) const;
    // Time of the first and of the last raw sample (GetTimeSpan order and flags).
    int GetTimeRange(CMilliseconds& start, CMilliseconds& end, int relative, int align) const
    {
        return GetTimeSpan(start, end, relative, align);
    }
    int GetRunsTimeRange(CMilliseconds& start, CMilliseconds& end) const;
    int IsTimedPerSample() const;
    int HasPositiveIntervals() const;

    // ---- runs and caches ------------------------------------------------
    int GetRunCount() const;
    int GetRunBounds(int run, int& firstIndex, int& length) const;
    int GetDataRange(int run, int& firstIndex, int& length) const { return GetRunBounds(run, firstIndex, length); }
    int GetRunLength(int run) const;
    // The run's values in place; a caller that writes through them calls
    // InvalidateCache afterwards.
    int GetRun(int run, double*& values, CMilliseconds& interval, CMilliseconds& startTime) const;
    int IsSingleCompleteRun() const;
    // Drops what is kept about the readings (the runs, the valid ends, the
    // stores' failed-reading search).
    void InvalidateCache();
    // Fills the caches lookups otherwise fill on first use (the runs of set
    // samples, the order of the segments), so that threads reading the probe
    // side by side only read them.
    void PrepareCaches() const;
    // True when PrepareCaches has nothing left to fill.
    bool AreCachesPrepared() const;
    int ComputeFirstValidIndex(int start) const;
    int ComputeLastValidIndex(int start) const;
    int GetLastValidIndex() const;
    void ExtendRunsForAppend(int index);

    // ---- lookups and interpolation ----------------------------------------
    // Fills the validity caches, which are derived data.
    int LookupValueNearTime(const CMilliseconds& time, double& value, int& isSample, int& index,
                            int allowExtrapolation, int bridgeGaps, int noteDataEnds) const;
    // What GetProbeValueAtTime-style look-ups give at the times first +
    // j * step (j from 0 to count - 1): a time outside the segments
    // (IsTimeInSegments with relative and align) gives none, any other is
    // looked up shifted by offset (LookupValueNearTime without bridging gaps
    // or noting data ends). values[j] is kSampleNoValue where there is none.
    // Times falling on readings of a single-segment trace are read straight
    // from the samples.
    void LookupValuesAtSteps(const CMilliseconds& first, const CMilliseconds& step, int count,
                             const CMilliseconds& offset, int relative, int align, int allowExtrapolation,
                             double* values) const;
    // Where every time of LookupValuesAtSteps falls on a sample of a
    // single-segment trace, one interval apart and within the valid range:
    // the stored samples of those times (count of them, in order), else
    // null. A sample that is not below kSampleNoReading (a marker, or not a
    // number) stands for a time without a value; the others are the values
    // LookupValuesAtSteps gives.
    const double* GetStoredValuesAtSteps(const CMilliseconds& first, const CMilliseconds& step, int count,
                                         const CMilliseconds& offset, int relative, int align) const;
    int FindFirstTimeAtOrAbove(double level, CMilliseconds& time, int& index) const;
    int IsBetweenSamples(const CMilliseconds& time) const;
    int IsTimeInSegments(const CMilliseconds& time, int relative, int align) const;
    int IsTimeInRange(const CMilliseconds& time, int relative, int align) const
    {
        return IsTimeInSegments(time, relative, align);
    }
    int GetSegmentRangeForTimes(const CMilliseconds& t1, const CMilliseconds& t2, int& firstSegment) const;
    int GetCommonInterval(CMilliseconds& interval) const;
    int GetBaseSampleInterval(CMilliseconds& interval) const { return GetCommonInterval(interval); }
    int GetCommonIntervalInWindow(const CMilliseconds& t1, const CMilliseconds& t2, CMilliseconds& interval) const;
    int GetBaseSampleIntervalInWindow(const CMilliseconds& t1, const CMilliseconds& t2, CMilliseconds& interval) const
    {
        return GetCommonIntervalInWindow(t1, t2, interval);
    }
    void GetMinimumInterval(CMilliseconds& interval, const CZoom* zoom, int align) const;
    void GetSmallestSegmentInterval(CMilliseconds& interval, const CZoom* zoom, int align) const
    {
        GetMinimumInterval(interval, zoom, align);
    }
    int HasUniformIntervals() const;
    int IsUniformTimeBase() const;
    int HasSameRuns(const CProbeResult* other) const;
    static int HasSameSegmentIntervals(const CProbeResult* a, const CProbeResult* b);
    int HasSameIntervals(const CProbeResult* other) const { return HasSameSegmentIntervals(this, other); }
    int GetSamplePair(int index, double& value1, CMilliseconds& time1, double& value2, CMilliseconds& time2) const;
    // Copies of the values of one segment or run (the count returned,
    // values empty when there are none).
    int GetSegmentValues(int segment, std::vector<double>& values, CMilliseconds& interval,
                         CMilliseconds& startTime) const;
    int GetRunValues(int run, std::vector<double>& values, CMilliseconds& interval, CMilliseconds& startTime) const;
    // The means of neighbouring readings; 0 (values empty) unless every entry
    // is a reading and there are two or more.
    int GetMidpointValues(std::vector<double>& values) const;

    // ---- searches and level crossings -------------------------------------
    int GetMaximum(double& maximum, int& index, CMilliseconds& time, int firstOfEquals) const;
    int FindMaximum(double& maximum, int& index, CMilliseconds& time, int firstOfEquals) const
    {
        return GetMaximum(maximum, index, time, firstOfEquals);
    }
    int GetMinimum(double& minimum, int& index, CMilliseconds& time) const;
    int GetMaximumPlateauCentre(double& maximum, int& index, CMilliseconds& time) const;
    int FindPeak(double& maximum, int& index, CMilliseconds& time) const
    {
        return GetMaximumPlateauCentre(maximum, index, time);
    }
    int GetRunsValueRange(double& maximum, double& minimum) const;
    int GetValueRangeInWindow(const CZoom& window, double& maximum, double& minimum, int align) const;
    // 1 when the trace has a value in the window.
    int GetValueRangeInZoom(const CZoom& window, double& maximum, double& minimum, int align) const;
    // No zoom: the whole trace.
    int GetValueRangeInZoom(const CZoom* window, double& maximum, double& minimum, int align) const;
    int GetFirstValidValue(double& value, int* index = nullptr) const;
    int GetFirstValidValue(double& value, int& index) const { return GetFirstValidValue(value, &index); }
    int GetLastValidValue(double& value) const;
    int GetFirstValidValueInWindow(double& value, int* index, const CMilliseconds& t1, const CMilliseconds& t2) const;
    double GetValueDifference(int a, int b) const;
    int GetRiseFromFirstValid(int index, double& difference) const;
    double GetValueResolution() const;
    double GetResolution() const { return GetValueResolution(); }
    int GetNoValueStatistics(int& count, int& total, int& longestStart, int& longestLength) const;
    int GetMissedSampleStatistics(int& count, int& total, int& longestStart, int& longestLength) const
    {
        return GetNoValueStatistics(count, total, longestStart, longestLength);
    }
    int FindFirstIndexAtOrAbove(double level, int& index) const;
    // As FindFirstIndexAtOrAbove among the samples from..to only (clipped to
    // the samples); index is left alone when none answers.
    int FindFirstIndexAtOrAboveIn(double level, int from, int to, int& index) const;
    int FindNthIndexEqualTo(double value, int n) const;
    int CountSamplesAtOrAbove(double level, const CZoom* zoom) const;
    int FindLevelTime(double level, CMilliseconds& time, int atOrAbove, int fromOtherSide) const;
    int GetTimeAtValue(double level, CMilliseconds& time, int rising, int fromOtherSide) const
    {
        return FindLevelTime(level, time, rising, fromOtherSide);
    }
    int FindTwoLevelTimes(double level1, CMilliseconds& time1, double level2, CMilliseconds& time2) const;
    int GetRiseToPeakTime(CMilliseconds& duration, int& riseIndex, int& peakIndex) const;
    int GetTimeAboveLevelWindowEx(int startIndex, double level, CMilliseconds& timeAbove, CMilliseconds& firstTime,
                                  double& minimum, double& maximum, int lowerBound, int upperLimit) const;
    int GetExcursionAboveLevel(double level, CMilliseconds& duration, CMilliseconds& start, CMilliseconds& end) const;
    // The largest and smallest set sample whose time, relative to the probe's
    // start (and alignment offset with align), lies inside the window; they
    // stay at the lowest and the largest double when none does. Always 1.
    int GetMinMaxInWindow(const CZoom& window, double& maximum, double& minimum, int align) const;

    // ---- signal analysis -------------------------------------------------
    int FindPeaksAndValleys(std::vector<int>& rises, std::vector<int>& falls, double*& derivative,
                            int& derivativeCount, int& sampleCount, int slow) const;
    int FindPeaks(int firstDerivative, int window, int peakWidth, std::vector<int>& positions, double level) const;
    // Rise starts: peaks of the second derivative (window in samples, peak
    // width) where the first derivative reaches the threshold.
    int FindRiseStarts(int firstDerivative, int window, int peakWidth, std::vector<int>& positions,
                       double threshold) const
    {
        return FindPeaks(firstDerivative, window, peakWidth, positions, threshold);
    }
    // The peaks (maxima not 0) or troughs of the values, taken at the common
    // interval when the trace is not one even run. The four lists hold one
    // entry per peak (empty when nothing was found); gives the number of
    // peaks.
    int FindPeaks(int maxima, int window, int maxCount, double heightLimit, double minimumRise,
                  double slopeTolerance, int smoothing, std::vector<int>& peakIndexes, std::vector<int>& startIndexes,
                  std::vector<int>& endIndexes, std::vector<double>& peakValues) const;
    int GetPeakAndMaxRise(double& maximum, double& riseRate) const;
    // As above, with the values ReadAtCommonInterval gave already (count
    // of them at the interval): they are not read again.
    int GetPeakAndMaxRise(double& maximum, double& riseRate, const double* values, int count,
                          const CMilliseconds& interval) const;
    CDegreesC EstimateNoise() const;
    CDegreesC GetNoiseLevel() const { return EstimateNoise(); }
    int FindSteepSteps(double upperSlope, double lowerSlope, const CMilliseconds& minimumStep,
                       std::vector<int>& indexes, std::vector<double>& slopes) const;
    CDegreesC CalculateAdjustedTemperature(double factor) const;

    // ---- appending and editing values ---------------------------------------
    void AppendValues(const double* values, const double* editedValues, int count, int keepRuns);
    void AppendRawValues(const double* values, int count, int keepRuns);
    void AppendValue(double value);
    // Overwrites one stored value (raw and edited); nothing outside the samples.
    void SetValueAt(int index, double value);
    void AppendSegment(const double* values, const CMilliseconds& interval, const CMilliseconds& startTime,
                       int count);
    int AppendTrace(const CProbeResult* other, int sameProbe);
    int AppendProbeData(const CProbeResult* other, int sameProbe) { return AppendTrace(other, sameProbe); }
    void SetSampleValues(int index, double rawValue, double editedValue, int keepRuns);
    void SetSampleValue(int index, double rawValue, int keepRuns);
    int ClearRawSample(int index);
    int ClearSampleAtTime(const CMilliseconds& time);
    void RemoveRawSample(int index, int recompute);
    void TruncateAt(int index);
    int RemoveSamplesAbove(double level);
    int RemoveSpanAboveBeforeLevel(double level);
    void ScaleValues(double factor, int editedToo);
    void AddOffsetWithinLimit(double offset, double limit);
    void FillEnds();
    void ApplyMeasurementCorrection(const IMeasurementCorrection* correction, int argument1, int argument2);
    void RoundEditedValues(int celsius);
    // The display unit as the units formatter gives it: 0 Celsius, 1 Fahrenheit.
    void RoundValues(int displayUnit) { RoundEditedValues(displayUnit == 0 ? 1 : 0); }
    void RoundRawValues(int celsius, int halfToEven);
    void SetEventMarks(int index1, int index2);
    void SetEventMarksAtTimes(const CMilliseconds& t1, const CMilliseconds& t2);
    int FindFirstEventMark(int& index, int inclusive) const;
    int FindEventMarkPair(int& first, int& second, int inclusive, double factor) const;
    int GetEventMarkSpan() const;
    void ReplaceEventMarks();
    void MoveEventMarks(const CMilliseconds& time);

    // ---- editing the time base -------------------------------------------
    int Crop(int first, int last);
    // Gives the trace one segment from sample 0 at its first segment's start
    // time and interval, so that sample i lies i intervals after the start.
    // Segments that share that interval are joined as they stand (a gap
    // between them closes); when their intervals differ the values are first
    // resampled to the same count over the trace's time range. 1 when the
    // segments changed.
    int NormaliseIntervals();
    int CropToSamples(int first, int last) { return Crop(first, last); }
    void PrependValues(const double* values, const double* editedValues, int count, int shift);
    void PrependSample(double value, const CMilliseconds& interval, int shift);
    void InsertRawValue(int index, double value);
    void InsertSegment(int index, const CSampleInterval* segment, int shift);
    void RemoveSegment(int index);
    void InsertSampleAtTime(const CMilliseconds& time, double value);
    void SetSampleAtSegment(int index, const CMilliseconds& time, double value);
    void SetSampleAtTime(int index, const CMilliseconds& time, double value);
    int MoveSample(int index, const CMilliseconds& newTime, int reinterpolate);
    int SetSampleTime(int index, const CMilliseconds& newTime, int reinterpolate)
    {
        return MoveSample(index, newTime, reinterpolate);
    }
    int MoveSampleTime(int index, const CMilliseconds& newTime, int shiftFollowing);
    int RemoveOvertakenSamples(int index, const CMilliseconds& newTime, const CMilliseconds& oldTime);
    void RecomputeTimedIntervals();
    int RebuildPerSampleSegments();
    int SplitIntoPointSegments() { return RebuildPerSampleSegments(); }
    void ChainTimedSamples();
    int ScaleTimeBase(const CMilliseconds& newEnd);
    void AddToSegmentInterval(int index, const CMilliseconds& delta);
    int RoundAlignmentOffset(const CMilliseconds& step);
    int ApplyAlignment(const CMilliseconds& step) { return RoundAlignmentOffset(step); }

    // ---- resampling and smoothing ------------------------------------------
    CProbeResult* ResampleToPoints(int points, const CMilliseconds& interval, int allowGaps,
                                   int useComputedStep) const;
    void ResampleToPointsInPlace(int points, const CMilliseconds& interval, int allowGaps);
    void ResampleInPlace(int points, const CMilliseconds& interval, int allowGaps)
    {
        ResampleToPointsInPlace(points, interval, allowGaps);
    }
    void ResampleAtInterval(const CMilliseconds& interval, int allowGaps);
    void Resample(const CMilliseconds& interval, int allowGaps) { ResampleAtInterval(interval, allowGaps); }
    double* SampleAtCommonInterval(int& count, CMilliseconds& interval, CMilliseconds& startTime,
                                   int relativeToFirst) const;
    // The values SampleAtCommonInterval (not relative) gives, read in place
    // where the readings are those values already; otherwise sampled into an
    // array handed out through owned (null when nothing was allocated). Null
    // when there are none. The values in place last while the trace is not
    // changed.
    const double* ReadAtCommonInterval(int& count, CMilliseconds& interval, CMilliseconds& startTime,
                                       double*& owned) const;
    double* GetResampledValues(int& count, CMilliseconds& interval, CMilliseconds& startTime) const
    {
        return SampleAtCommonInterval(count, interval, startTime, 0);
    }
    void ExtendEndsAndResample(int fillEnds);
    void Smooth(const CMilliseconds& window);
    void SmoothInto(double* values, int count, const CMilliseconds& window) const;
    void SmoothTrace(const CMeasurements* measurements, double* values, int count,
                     const CMilliseconds& window) const;

    // ---- storage ----------------------------------------------------------
    void Serialize(CArchive& ar) override;

protected:
    int BuildRuns() const;
    // The value at a time on the line through two samples (times taken in
    // seconds). False when a coordinate is not valid or the two times
    // coincide.
    static bool InterpolateSamples(double firstValue, const CMilliseconds& firstTime, double secondValue,
                                   const CMilliseconds& secondTime, const CMilliseconds& time, double& value);
    // The segment GetSample places a sample in: the first whose successor
    // starts after the index, else the last one.
    int FindSegmentPlacingIndex(long long index) const;
    // The first segment starting at or before the time whose successor
    // starts after it, else the last one (the time lies at or after the
    // first start).
    int FindSegmentPlacingTime(const CMilliseconds& time) const;

    double m_dAux1 = 0.0;
    double m_dAux2 = 0.0;
    CString m_strAux;
    int m_nProbeNumber = 0;
    int m_nEnabled = 1;
    int m_nCalculated = 0;
    CMilliseconds m_alignmentOffset;
    CMilliseconds m_startTime;
    CMeasurements* m_pRaw = nullptr;
    CMeasurements* m_pEdited = nullptr;
    CSampleIntervalList m_segments;
    mutable std::vector<SProbeRun> m_runs;
    mutable int m_nRunsDirty = 1;
    // Noted by lookups that meet the ends of the valid samples: lookups of
    // analyses running side by side may note them at the same time.
    mutable std::atomic<int> m_nFirstValidCache{-1};
    mutable std::atomic<int> m_nLastValidCache{0};
    int m_nProbeFlags = 0;
    unsigned char m_nCopyOption = 0;
};

// Rounds n values in place to p decimals of the display unit (Celsius when
// celsius is not 0, else Fahrenheit; difference marks a temperature
// difference). See CProbeResult::RoundRawValues.
void RoundValues(int celsius, double* values, int count, int skipInvalid, int halfToEven, int difference,
                 int decimals);

// The centre time of the peak (or valley) of an evenly sampled series, found
// from the centres at eleven levels; the values are smoothed in place.
int FindPeakCentreTime(double* values, int count, const CMilliseconds& interval, int peak, CMilliseconds& time,
                       double& slope);
int FitSeriesShape(double* values, int count, const CMilliseconds& interval, int peak, CMilliseconds& time,
                   double& slope);
// The middle between the last sample below the level at or before index and
// the first one below it at or after index.
int FindPeakCentreIndex(const double* values, int count, double level, int index);
