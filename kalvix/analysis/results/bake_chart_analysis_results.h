// Results of the bake chart: for every probe (and for the mean of the
// probes) the time spent above each of a series of temperature levels, in
// each calculation window. An inner time-at-measurement analysis computes
// the times with the levels as above-levels. The mean is formed across the
// probes of the run, or, when overlaid runs are shown together, across the
// runs for each probe number, of the curves that reached each level (a
// curve with no time above a level takes no part in that level's mean);
// every curve then carries its deviation from the mean.
#pragma once

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results/table_analysis_results.h"
#include "kalvix/analysis/results/result_entry.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"

#include <vector>

class CAnalysisDisplayOptions;
class CBakeChartAnalysisParameters;
class CCureWindow;
class CTimeMeasurementPair;

class CBakeChartResult : public CResultEntry<CBakeChartResult>
{
public:
    // Whether the curve runs through the chart's own cure windows.
    enum ECureWindowVerdict { kCureWindowNotJudged = -1, kCureWindowMissed = 0, kCureWindowThrough = 1 };

    explicit CBakeChartResult(int levels = 0);

    int GetLevelCount() const { return static_cast<int>(m_times.size()); }
    // 0 ms past the end; a negative level is a caller error.
    CMilliseconds GetTime(int level) const;
    CMilliseconds GetMeanTime(int level) const;
    CMilliseconds GetDeviation(int level) const;
    // 0 past the end, else 1.
    int SetTime(int level, const CMilliseconds& time);
    int SetMeanTime(int level, const CMilliseconds& time);
    int SetDeviation(int level, const CMilliseconds& time);

    // How many curves took part in the mean of a level (those with a time
    // above it), and how many curves the mean was formed over; 0 past the
    // end. In the mean row for its own times, in every curve for its
    // MeanTimes across the runs.
    int GetReachedCount(int level) const;
    void SetReachedCount(int level, int count);
    int GetCurveCount() const { return m_curveCount; }
    void SetCurveCount(int count) { m_curveCount = count; }

    int GetCureWindowVerdict() const { return m_cureWindowVerdict; }
    void SetCureWindowVerdict(int verdict) { m_cureWindowVerdict = verdict; }

private:
    std::vector<CMilliseconds> m_times;        // time above each level
    std::vector<CMilliseconds> m_meanTimes;    // mean across the runs shown together
    std::vector<CMilliseconds> m_deviations;   // time minus the mean
    std::vector<int> m_reached;                // curves in each level's mean
    int m_curveCount = 0;
    int m_cureWindowVerdict = kCureWindowNotJudged;
};

class CBakeChartAnalysisResults : public CTableAnalysisResults<CBakeChartResult>
{
public:
    // Flag bits: calculate, and with both bits the mean curve.
    enum Flag : unsigned { flagCalculate = 0x1, flagMean = 0x2 };
    static constexpr short kParametersType = 11;

    explicit CBakeChartAnalysisResults(CAnalysis* analysis);
    ~CBakeChartAnalysisResults() override;

    int Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters, int extra) override;
    int CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned items, CAnalysisParameters* parameters,
                      int extra) override;
    // Forms the means across the run and its visible overlays; 1 when it did.
    int IsApplicable(CVekfile* run) override;

    CBakeChartResult* GetResult(int row, int column) { return GetTableEntry(row, column); }
    const CBakeChartResult* GetResult(int row, int column) const { return GetTableEntry(row, column); }
    // None whatever probe is asked for: a bake chart offers no entry per
    // probe through the common interface.
    CResult* GetResult(int probe) override { return CAnalysisResults::GetResult(probe); }
    // The last row's result (the mean row when there is one).
    const CBakeChartResult* GetMeanResult(int column) const;
    // Every cell an empty result; a size of 0 empties the table.
    void ResizeResults(int rows, int columns);

    int GetLevelCount() const { return static_cast<int>(m_levelTemperatures.size()); }
    // 0 °C past the end; a negative index is a caller error.
    CDegreesC GetLevelTemperature(int index) const;
    int GetInnerLevelCount() const;
    double GetInnerLevel(int index) const;
    // The inner total time; 0 ms when missing or not valid.
    CMilliseconds GetInnerTime(int row, int level, int column) const;
    int FindProbeRow(unsigned probeNumber) const;
    int GetProbeNumberCount() const { return static_cast<int>(m_probeNumbers.size()); }
    unsigned GetProbeNumber(int row) const;

    CTimeAtMeasurementAnalysis& GetInnerAnalysis() { return m_inner; }

    // Where the means are formed for a run shown with that display
    // setting: 1 across each run's probes (each run's mean after its
    // probes), 0 across the runs shown together (each probe number's mean);
    // another value, none. The page, the chart, the print and the tolerance
    // wizard group the curves by it, as the calculation forms them.
    static int GetMeanGrouping(const CAnalysisDisplayOptions* options, const CVekfile& run);

    // The cure windows the curves are judged by: the chart's own (the first
    // group), each of at least three points.
    static std::vector<const CCureWindow*> GetJudgedCureWindows(const CBakeChartAnalysisParameters& parameters);

    // The points a chart draws for a result, (time above, level in °C),
    // from the lowest level up: every level with a time above 0, its own
    // times or (acrossRuns) its means across the runs. A time at a level is
    // never shorter than the time at a level above it (walking down from the
    // highest level, a shorter time is raised to the one above), so that a
    // mean over fewer curves at the higher levels does not bend the curve
    // back.
    std::vector<CTimeMeasurementPair> CurveOf(const CBakeChartResult& result, bool acrossRuns = false) const;

private:
    int CalculateInternal(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                          CAnalysisParameters* parameters);
    // New inner parameters with one above-level per bake chart level. A
    // range that stops short of the chart's own cure windows goes on in its
    // steps across them, upwards as far as the probes reached (reach, the
    // highest reading).
    void RebuildLevels(const CBakeChartAnalysisParameters& parameters, const CZoneCalculation& zones, double reach);
    // Each curve, the mean's too, against the chart's own cure windows (the
    // first group); with a mean row (the last), the mean misses a window
    // that any probe's curve misses. The verdict is shown beside the times;
    // it raises no alarm, so the run's status stays what its limits make it.
    void JudgeCureWindows(const CBakeChartAnalysisParameters& parameters, bool meanRow);
    void FillProbeNumbers(const CVekfile* run, const std::vector<unsigned>& selection);

    CTimeAtMeasurementAnalysis m_inner;
    std::vector<CDegreesC> m_levelTemperatures;
    std::vector<unsigned> m_probeNumbers;
};
