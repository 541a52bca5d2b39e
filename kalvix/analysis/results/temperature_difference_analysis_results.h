// Results of the temperature difference analysis: a difference trace laid
// out like probe A whose samples are A minus B's value at the same time, and
// per calculation window the difference of largest magnitude (with its
// sign) and when it occurred. Only one run of a run set holds a difference
// trace at a time.
#pragma once

#include "kalvix/analysis/results/table_analysis_results.h"
#include "kalvix/analysis/results/result_entry.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"

#include <memory>

class CProbeResult;
class CTemperatureDifferenceAnalysisParameters;

class CTemperatureDifferenceResult : public CResultEntry<CTemperatureDifferenceResult>
{
public:
    // Difference and time not set, status pass.
    CTemperatureDifferenceResult();

    // The difference in degrees Celsius, whatever kind is asked.
    int GetValue(unsigned kind, double& value) const override;

    const CDegreesC& GetDifference() const { return m_difference; }
    void SetDifference(const CDegreesC& difference) { m_difference = difference; }
    const CMilliseconds& GetTime() const { return m_time; }
    void SetTime(const CMilliseconds& time) { m_time = time; }
    int GetStatus() const { return m_nStatus; }
    void SetStatus(int status) { m_nStatus = status; }
    // 0 with alarm flag 1 or status 0, 1 with alarm flag 2 or status 1,
    // else 2.
    int GetResultStatus() const;

private:
    CDegreesC m_difference;
    CMilliseconds m_time;
    int m_nStatus = 2;
};

class CTemperatureDifferenceAnalysisResults : public CTableAnalysisResults<CTemperatureDifferenceResult>
{
public:
    // Bit 0 of the analysis flags: track the largest difference and check
    // alarm id 1.
    static constexpr unsigned kTrackFlag = 0x1;
    static constexpr unsigned kAlarmDifference = 0x1;
    static constexpr int kMessageDifference = 34119;
    // Probe flag of a difference trace that is extended rather than rebuilt.
    static constexpr int kIncrementalTraceFlag = 0x2;

    explicit CTemperatureDifferenceAnalysisResults(CAnalysis* analysis);
    ~CTemperatureDifferenceAnalysisResults() override;

    // Both delete the difference trace when the calculation fails.
    int Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters, int extra) override;
    int CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned items, CAnalysisParameters* parameters,
                      int extra) override;

    // 0 when the calculation cannot run here: no run or parameters, a
    // missing, disabled or empty probe, another run of the set calculates,
    // no common time or no calculation window.
    int CalculateDifference(CVekfile* run, const CZoom* zoom, int probe, unsigned flags,
                            CAnalysisParameters* parameters);

    // Sizes the grid, empties every cell and starts a new empty difference
    // trace (probe number 1).
    void ResetResults(int rows, int columns);
    void DeleteDifferenceTrace();
    CProbeResult* GetDifferenceTrace() const { return m_pDifferenceTrace.get(); }
    // 1 when probe B's run was taken as the first side (the trace still
    // reads A - B).
    int IsSwapped() const { return m_bSwapped; }

    CTemperatureDifferenceResult* GetResultAt(int row, int column) { return GetTableEntry(row, column); }
    const CTemperatureDifferenceResult* GetResultAt(int row, int column) const { return GetTableEntry(row, column); }
    CTemperatureDifferenceResult* GetZoneResult(int column) { return GetResultAt(0, column); }
    // The worst cell status: 0, 1 or 2.
    int GetWorstStatus() const;

    // Clears the entry's alarm flags and raises alarm id 1 (only with the
    // tracking flag) when the difference exceeds the limit in magnitude.
    void CheckAlarms(CVekfile* run, const CTemperatureDifferenceAnalysisParameters* parameters,
                     CTemperatureDifferenceResult* entry, unsigned flags, int zone) const;

    // The first difference trace held in the run set (the base run when it
    // is shown, then the visible overlays) with its run's position (0 the
    // base run, k + 1 overlay k) and swapped flag; none and -1 without one.
    static CProbeResult* FindDifferenceTrace(const CVekfile* run, int& position, int& swapped);
    // Deletes the difference traces of every run of the set but keep.
    static void ClearOtherDifferenceTraces(const CVekfile* base, const CVekfile* keep);

private:
    struct DifferenceSides;

    // Probes A and B with their runs; false when either is missing,
    // disabled or holds no samples.
    static bool FindSides(CVekfile* run, const CTemperatureDifferenceAnalysisParameters& parameters,
                          DifferenceSides& sides);
    // Whether this run of the set calculates (the others leave it the
    // work). When the run of probe B takes over a live calculation it works
    // over the whole run: zoom becomes none.
    static bool IsCalculatingRun(const CVekfile* run, const CTemperatureDifferenceAnalysisParameters& parameters,
                                 const DifferenceSides& sides, int align, const CZoom*& zoom);
    // Swaps the sides (and sets the swapped flag) when probe B's run leads
    // a live run set; the first side is the one the trace is laid out like.
    void OrderSides(const CVekfile* base, const CTemperatureDifferenceAnalysisParameters& parameters,
                    DifferenceSides& sides);
    // The time both probes cover, each on its own aligned time base; false
    // when they share none.
    static bool FindCommonTime(DifferenceSides& sides);
    // Lays the trace out like the first side; samples not yet worked out
    // hold no value. False when the trace got no storage.
    static bool LayOutDifferenceTrace(CProbeResult& trace, const CProbeResult& first, bool incremental);
    // The differences of one window written into the trace, and the one of
    // largest magnitude when tracked, starting from existing (a live run's
    // stored entry) when there is one.
    CTemperatureDifferenceResult CalculateWindow(const CZoom& window, const DifferenceSides& sides, CProbeResult& trace,
                                                 const CTemperatureDifferenceResult* existing, bool track) const;

    std::unique_ptr<CProbeResult> m_pDifferenceTrace;
    int m_bSwapped = 0;
};
