// Results of the time-at-measurement analysis: per probe, level and zone (or
// window) how long the probe met the level, when it first and last met it,
// and the time alarms raised against the parameters' limits. Times are summed
// sample by sample: a sample that meets a level adds its sample interval.
#pragma once

#include "kalvix/analysis/results/table_analysis_results.h"
#include "kalvix/analysis/results/result_entry.h"
#include "kalvix/foundation/milliseconds.h"

#include <utility>
#include <vector>

class CProbeResult;
class CTimeAtMeasurementAnalysisParameters;
class CZoneCalculation;

class CTimeAtMeasurementResult : public CResultEntry<CTimeAtMeasurementResult>
{
public:
    CTimeAtMeasurementResult();

    // The total time in milliseconds, for every value kind.
    int GetValue(unsigned kind, double& value) const override;

    CMilliseconds GetTime() const { return m_total; }
    void SetTime(const CMilliseconds& time) { m_total = time; }
    CMilliseconds GetFirstTime() const { return m_first; }
    void SetFirstTime(const CMilliseconds& time) { m_first = time; }
    CMilliseconds GetLastTime() const { return m_last; }
    void SetLastTime(const CMilliseconds& time) { m_last = time; }
    // The last sample value seen in a live run, carried to its next
    // calculation.
    double GetLastValue() const { return m_dLastValue; }
    void SetLastValue(double value) { m_dLastValue = value; }
    // A below level the probe started below and never came down through:
    // the probe was never at or above it in the window, so the level is not
    // reached (no first time).
    bool IsNeverAboveLevel() const { return m_bNeverAbove; }
    void SetNeverAboveLevel(bool never) { m_bNeverAbove = never; }

    // Adds a live run's newly calculated entry to this stored one.
    void MergeInto(CTimeAtMeasurementResult& fresh) const;

private:
    CMilliseconds m_total;
    CMilliseconds m_first;
    CMilliseconds m_last;
    double m_dLastValue;
    bool m_bNeverAbove = false;
};

class CTimeAtMeasurementAnalysisResults : public CTableAnalysisResults<CTimeAtMeasurementResult, 3>
{
public:
    // Flag bits the calculation reads.
    enum Flag : unsigned { flagStopWhenAllMet = 0x8, flagLevelFromMaximum = 0x10, flagCountGaps = 0x20 };
    // Alarm ids.
    enum AlarmId : unsigned { alarmAboveTooLong = 0x1, alarmAboveTooShort = 0x2, alarmBelowTooLong = 0x4,
                              alarmBelowTooShort = 0x8, alarmReachedTooLate = 0x10, alarmReachedTooEarly = 0x20 };

    explicit CTimeAtMeasurementAnalysisResults(CAnalysis* analysis);
    ~CTimeAtMeasurementAnalysisResults() override;

    int Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters, int extra) override;
    int CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned items, CAnalysisParameters* parameters,
                      int extra) override;

    using CTableAnalysisResults::GetResult;
    CTimeAtMeasurementResult* GetResult(int row, int level, int window) { return GetTableEntry(row, level, window); }
    const CTimeAtMeasurementResult* GetResult(int row, int level, int window) const
    {
        return GetTableEntry(row, level, window);
    }
    void SetResult(int row, int level, int window, const CTimeAtMeasurementResult& entry)
    {
        if (CTimeAtMeasurementResult* cell = GetResult(row, level, window))
            *cell = entry;
    }
    // Sizes the table (keeping what the sizes allow) and empties every entry.
    void Reset(int rows, int levels, int windows)
    {
        // A table of those sizes already is only emptied.
        if (rows != m_table.GetSize1() || levels != m_table.GetSize2() || windows != m_table.GetSize3())
            m_table.SetSize(rows, levels, windows);
        const CTimeAtMeasurementResult empty;
        for (int a = 0; a < m_table.GetSize1(); ++a)
            for (int b = 0; b < m_table.GetSize2(); ++b)
                for (int c = 0; c < m_table.GetSize3(); ++c)
                    *m_table.GetAt(a, b, c) = empty;
    }
    int GetLevelCount() const { return m_table.GetSize2(); }
    int GetWindowCount() const { return m_table.GetSize3(); }
    // Only the first time each level is met is worked out: the walk of a
    // probe ends once it has met every level, and the entries' totals and
    // last times are left unset. For a caller that asks no more (the
    // furnace survey's arrivals).
    void SetFirstTimesOnly(bool only) { m_bFirstTimesOnly = only; }
    // With first times only, per probe of the run (by its index): the
    // sample before which none of its readings meets a level (one the
    // caller has already passed over); the search for the first meeting
    // starts there. A probe without one is searched from its first sample.
    void SetFirstTimesFrom(std::vector<int> from) { m_firstTimesFrom = std::move(from); }

private:
    struct LevelState;
    struct ProbeWalk;

    int CalculateInternal(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                          CAnalysisParameters* parameters);
    // The level a sample is compared with (hysteresis, or the level taken
    // from the probe's maximum).
    double LevelFor(const ProbeWalk& walk, int level) const;
    void WalkWindow(ProbeWalk& walk) const;
    // How a below level is reached in the walk's window. A probe that starts
    // above it reaches it when it first falls below (the walk's first time:
    // kept). A probe that starts below it (a cold start before a cooling
    // check) reaches it when it comes back below after having been at or
    // above it; one that never was above, or never came back below, does not
    // reach it.
    enum class CoolingReach { startsAbove, fallsBelow, neverAbove, notBackBelow };
    CoolingReach FindCoolingReach(const ProbeWalk& walk, int level, CMilliseconds& reached) const;
    // Whether the samples first.. of a run can be taken level by level, each
    // level in one scan.
    bool CanWalkLevelByLevel(const ProbeWalk& walk, const CMilliseconds& interval, long long first) const;
    // The samples first..last of a run (start: the time of sample 0 on the
    // window's clock), each level in one scan.
    // A level not yet met is searched for from sample `searchFrom` on (the
    // samples before it known to meet none).
    void WalkRunLevelByLevel(ProbeWalk& walk, const double* values, long long last, long long first,
                             const CMilliseconds& start, const CMilliseconds& interval,
                             long long searchFrom = 0) const;
    // Whether many levels share one scan of the samples: every level met at
    // or above it, none taking a hysteresis level once met.
    bool CanWalkLevelsTogether(const ProbeWalk& walk) const;
    // The levels of such a scan by their thresholds, lowest first (a level
    // no value meets left out), each with its index.
    std::vector<std::pair<double, int>> LevelsInOrder(const ProbeWalk& walk) const;
    // As WalkRunLevelByLevel, every level in one scan (and a short one back
    // from the end), with the same times.
    void WalkRunLevelsTogether(ProbeWalk& walk, const double* values, long long last, long long first,
                               const CMilliseconds& start, const CMilliseconds& interval) const;
    void CheckEntryAlarms(CVekfile* run, const CTimeAtMeasurementAnalysisParameters* parameters,
                          CTimeAtMeasurementResult& entry, int level, int above, int probe, int window,
                          double trackedMaximum, const CZoneCalculation& zones) const;

    bool m_bFirstTimesOnly = false;
    std::vector<int> m_firstTimesFrom;
};
