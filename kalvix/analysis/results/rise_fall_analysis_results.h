// Results of the rise/fall analysis: per probe and temperature range how long
// the trace takes to rise through the range and to fall back through it, the
// rates of both (value units per millisecond), and optionally the steepest
// rising slope during the rise and the steepest falling slope during the
// fall, found by an inner slope analysis over the rise and fall windows.
// With the run's loggers shown on separate tabs each calculation continues
// the search from the stored entries.
#pragma once

#include "kalvix/analysis/results/table_analysis_results.h"
#include "kalvix/analysis/results/result_entry.h"
#include "kalvix/foundation/milliseconds.h"

#include <memory>
#include <vector>

class CProbeResult;
class CRiseFallAnalysisParameters;
class CRiseFallRange;
class CSlopeAnalysis;

// One point where the trace's place against a range changed.
struct CRiseFallSearch
{
    // Where the trace lies against the range.
    enum State { stateAbove = 0, stateWithin = 1, stateBelow = 2 };

    int m_nState = stateBelow;
    CMilliseconds m_time;   // relative to the probe's start
    double m_dValue = 0.0;
};

class CRiseFallResult : public CResultEntry<CRiseFallResult>
{
public:
    CRiseFallResult();

    // Items tested in the order 0x20, 0x40, 1, 2, 4, 8; the first set one
    // answers. A rise item needs a rise, a fall item a fall; a missing
    // value answers 0 with kUnsetValue.
    int GetValue(unsigned kind, double& value) const override;

    int IsRiseFound() const { return m_bRiseFound; }
    void SetRiseFound(int found) { m_bRiseFound = found; }
    const CMilliseconds& GetRiseTime() const { return m_riseTime; }
    void SetRiseTime(const CMilliseconds& time) { m_riseTime = time; }
    double GetRiseRate() const { return m_dRiseRate; }
    void SetRiseRate(double rate) { m_dRiseRate = rate; }
    double GetRiseSlope() const { return m_dRiseSlope; }
    void SetRiseSlope(double slope) { m_dRiseSlope = slope; }

    int IsFallFound() const { return m_bFallFound; }
    void SetFallFound(int found) { m_bFallFound = found; }
    const CMilliseconds& GetFallTime() const { return m_fallTime; }
    void SetFallTime(const CMilliseconds& time) { m_fallTime = time; }
    double GetFallRate() const { return m_dFallRate; }
    void SetFallRate(double rate) { m_dFallRate = rate; }
    double GetFallSlope() const { return m_dFallSlope; }
    void SetFallSlope(double slope) { m_dFallSlope = slope; }

    // Both durations added when both were found.
    const CMilliseconds& GetRisePlusFallTime() const { return m_risePlusFall; }
    void SetRisePlusFallTime(const CMilliseconds& time) { m_risePlusFall = time; }

    int IsPartial() const { return m_bPartial; }
    void SetPartial(int partial) { m_bPartial = partial; }
    int IsRiseFromPeak() const { return m_bRiseFromPeak; }
    void SetRiseFromPeak(int value) { m_bRiseFromPeak = value; }
    int IsFallFromValley() const { return m_bFallFromValley; }
    void SetFallFromValley(int value) { m_bFallFromValley = value; }
    // The marks the result grids show as "*" after a time: the rise (or
    // fall) found, and the common marker (partial) or its own (from a peak,
    // from a valley) set.
    int IsRiseMarked() const { return m_bRiseFound && (m_bPartial || m_bRiseFromPeak) ? 1 : 0; }
    int IsFallMarked() const { return m_bFallFound && (m_bPartial || m_bFallFromValley) ? 1 : 0; }

    // Search state carried from one calculation to the next while the
    // loggers are shown on separate tabs.
    const CMilliseconds& GetHighestTime() const { return m_highestTime; }
    double GetHighestValue() const { return m_dHighestValue; }
    void SetHighest(double value, const CMilliseconds& time)
    {
        m_dHighestValue = value;
        m_highestTime = time;
    }
    int IsDipRecorded() const { return m_bDipRecorded; }
    double GetDipValue() const { return m_dDipValue; }
    const CMilliseconds& GetDipTime() const { return m_dipTime; }
    void SetDip(int recorded, double value, const CMilliseconds& time)
    {
        m_bDipRecorded = recorded;
        m_dDipValue = value;
        m_dipTime = time;
    }
    int IsInValley() const { return m_bInValley; }
    double GetValleyValue() const { return m_dValleyValue; }
    const CMilliseconds& GetValleyTime() const { return m_valleyTime; }
    void SetValley(int inValley, double value, const CMilliseconds& time)
    {
        m_bInValley = inValley;
        m_dValleyValue = value;
        m_valleyTime = time;
    }

    const std::vector<CRiseFallSearch>& GetSearchPoints() const { return m_points; }
    std::vector<CRiseFallSearch>& GetSearchPoints() { return m_points; }

    const CMilliseconds& GetRiseStartTime() const { return m_riseStart; }
    void SetRiseStartTime(const CMilliseconds& time) { m_riseStart = time; }
    const CMilliseconds& GetRiseEndTime() const { return m_riseEnd; }
    void SetRiseEndTime(const CMilliseconds& time) { m_riseEnd = time; }
    const CMilliseconds& GetFallEndTime() const { return m_fallEnd; }
    void SetFallEndTime(const CMilliseconds& time) { m_fallEnd = time; }
    const CMilliseconds& GetFallStartTime() const { return m_fallStart; }
    void SetFallStartTime(const CMilliseconds& time) { m_fallStart = time; }

private:
    int m_bRiseFound = 0;
    CMilliseconds m_riseTime;
    double m_dRiseRate;
    double m_dRiseSlope;
    int m_bFallFound = 0;
    CMilliseconds m_fallTime;
    double m_dFallRate;
    double m_dFallSlope;
    CMilliseconds m_risePlusFall;
    int m_bPartial = 0;
    int m_bRiseFromPeak = 0;
    int m_bFallFromValley = 0;
    CMilliseconds m_highestTime;
    double m_dHighestValue;
    int m_bDipRecorded = 0;
    double m_dDipValue;
    CMilliseconds m_dipTime;
    int m_bInValley = 0;
    double m_dValleyValue;
    CMilliseconds m_valleyTime;
    std::vector<CRiseFallSearch> m_points;
    CMilliseconds m_riseStart;
    CMilliseconds m_riseEnd;
    CMilliseconds m_fallEnd;
    CMilliseconds m_fallStart;
};

class CRiseFallAnalysisResults : public CTableAnalysisResults<CRiseFallResult>
{
public:
    // Items of the analysis's flags.
    enum Item : unsigned { itemRiseRate = 0x1, itemFallRate = 0x2, itemRiseTime = 0x4, itemFallTime = 0x8,
                           itemPeakAndValley = 0x10, itemRiseSlope = 0x20, itemFallSlope = 0x40 };
    // Alarm ids (the alarm rule types); they are also the entry's mask bits.
    enum AlarmId : unsigned { alarmRiseRateAbove = 0x1, alarmRiseRateBelow = 0x2, alarmFallRateAbove = 0x4,
                              alarmFallRateBelow = 0x8, alarmRiseTimeAbove = 0x10, alarmRiseTimeBelow = 0x20,
                              alarmFallTimeAbove = 0x40, alarmFallTimeBelow = 0x80, alarmRiseSlopeAbove = 0x100,
                              alarmRiseSlopeBelow = 0x200, alarmFallSlopeAbove = 0x400,
                              alarmFallSlopeBelow = 0x800 };

    explicit CRiseFallAnalysisResults(CAnalysis* analysis);
    ~CRiseFallAnalysisResults() override;

    int Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters, int extra) override;
    // The probe and extra arguments are not used: every probe of the
    // measurement type is calculated over the zoom.
    int CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned items, CAnalysisParameters* parameters,
                      int extra) override;

    // None when either index is out of range.
    using CTableAnalysisResults::GetResult;
    CRiseFallResult* GetResult(int probe, int range) { return GetTableEntry(probe, range); }
    const CRiseFallResult* GetResult(int probe, int range) const { return GetTableEntry(probe, range); }
    int GetRangeCount() const { return GetColumnCount(); }
    // Sizes the table and gives every cell a default entry.
    void ResetTable(int probes, int ranges) { ResetTableEntries(probes, ranges); }

    // Whether any valid entry holds a rise or fall the grids mark with "*"
    // (found only partly within its range, or from a peak or valley): over
    // the whole table, or over one range (0 for a range out of the table).
    int HasFlaggedResult() const;
    int HasFlaggedResultInColumn(int column) const;

    // The inner slope analysis of the rise and fall slopes.
    CSlopeAnalysis* GetSlopeAnalysis() const { return m_pSlopeAnalysis.get(); }

private:
    struct SearchState;
    struct RangeCrossing;

    int CalculateInternal(CVekfile* run, const CZoom* zoom, unsigned items, CAnalysisParameters* parameters);
    // Classifies the samples of the probe inside the window against the
    // range and finds the rise and the fall among the changes. 0 without
    // a probe or an entry.
    int SearchRange(CRiseFallResult* entry, const CRiseFallRange& range, const CProbeResult* probe,
                    const CMilliseconds& start, const CMilliseconds& origin, const CZoom* window, unsigned items,
                    bool continuing) const;
    // The rise (or the fall) through the range among the search points:
    // first a full passage, then the partial ones and, with peaks and
    // valleys, one from the dip (into the valley).
    static RangeCrossing FindRise(const std::vector<CRiseFallSearch>& points, const SearchState& s, double low,
                                  double high, bool peaks);
    static RangeCrossing FindFall(const std::vector<CRiseFallSearch>& points, const SearchState& s, double low,
                                  double high, bool peaks);
    // The times and rates of the rise and the fall into the entry; a step
    // without duration or change has no rate and is not counted.
    static void StoreCrossings(CRiseFallResult& entry, const RangeCrossing& rise, const RangeCrossing& fall);
    void CalculateSlopes(CVekfile* run, unsigned items, const CRiseFallAnalysisParameters* parameters, bool given,
                         const std::vector<unsigned>& probes, bool tableReset, bool checkAlarms);
    // Whether the entry of the range may raise alarms, and the probe number
    // the rules are matched with.
    bool CanRaiseAlarms(const CVekfile* run, const CRiseFallAnalysisParameters* parameters, int probe, int range,
                        int& globalProbe) const;
    void RaiseAlarms(CVekfile* run, const CRiseFallAnalysisParameters* parameters, CRiseFallResult& entry,
                     unsigned items, int probe, int range) const;
    void RaiseSlopeAlarms(CVekfile* run, const CRiseFallAnalysisParameters* parameters, CRiseFallResult& entry,
                          unsigned item, int probe, int range) const;

    std::unique_ptr<CSlopeAnalysis> m_pSlopeAnalysis;
};
