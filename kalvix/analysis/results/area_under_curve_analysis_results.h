// Results of the area-under-curve analysis: per probe the area between its
// trace and a base level over time, where the trace is above the level
// (trapezoid rule on the recorded samples; an interval in which the trace
// crosses the level counts its part above it, the crossing interpolated; in
// value units x milliseconds). The base level is a fixed temperature of the
// parameters or the lowest value of the analysed probes over the run.
// Column 0 covers the whole run (or, while a live run grows, the window
// being added); column 1 the user's zoom, its time span and its value band.
#pragma once

#include "kalvix/analysis/results/table_analysis_results.h"
#include "kalvix/analysis/results/result_entry.h"

#include <array>
#include <string>
#include <vector>

class CAreaUnderCurveAnalysisParameters;
class CUnitsFormatter;

class CAreaUnderCurveResult : public CResultEntry<CAreaUnderCurveResult>
{
public:
    static constexpr double kNoLastValue = kUnsetValue;

    CAreaUnderCurveResult() = default;

    // The area for every item, with 1.
    int GetValue(unsigned kind, double& value) const override;

    double GetArea() const { return m_dArea; }
    // A valid entry with an area to show: 0 too, for a trace that never
    // rose above the base level.
    bool HasArea() const { return IsValid() && !IsUnsetValue(m_dArea) && m_dArea >= 0.0; }
    void SetArea(double area) { m_dArea = area; }
    // The last accepted sample above the base level, where a live run's
    // next calculation continues the trapezoid; kNoLastValue when none.
    double GetLastValue() const { return m_dLastValue; }
    void SetLastValue(double value) { m_dLastValue = value; }

private:
    double m_dArea = 0.0;
    double m_dLastValue = kNoLastValue;
};

class CAreaUnderCurveAnalysisResults : public CTableAnalysisResults<CAreaUnderCurveResult>
{
public:
    enum Column { columnWhole = 0, columnUserZoom = 1 };
    // Alarm ids (the alarm rule types) and the entry's alarm bits.
    enum AlarmId : unsigned { alarmAreaAbove = 0x1, alarmAreaBelow = 0x2 };

    explicit CAreaUnderCurveAnalysisResults(CAnalysis* analysis);
    ~CAreaUnderCurveAnalysisResults() override;

    int Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters, int extra) override;
    // The items are not used by this kind.
    int CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned items, CAnalysisParameters* parameters,
                      int extra) override;

    // None without an owning analysis or past the table.
    CAreaUnderCurveResult* GetEntry(int probe, int column);
    // 1 when the last calculation filled the user-zoom column.
    int IsUserZoomColumnFilled() const { return m_bUserZoomColumn; }
    double GetRunMinimum() const { return m_dRunMinimum; }
    // The base level the last calculation measured a column's areas above;
    // kUnsetValue for a column it did not fill.
    double GetBaseLevel(int column) const
    {
        return column >= 0 && column < 2 ? m_bases[static_cast<size_t>(column)] : kUnsetValue;
    }
    // Whether the last calculation took only the parameters' time window,
    // and that window (ms from the run's start).
    bool IsTimeLimited() const { return m_bTimeLimited; }
    long long GetLimitStart() const { return m_limitStart; }
    long long GetLimitEnd() const { return m_limitEnd; }

    // The lowest sample of the listed probes inside zoom, starting from
    // start (returned when nothing is lower). Sample times are relative to
    // each probe's start, with its alignment when aligned is set.
    static double FindMinimum(double start, const CVekfile* run, const std::vector<unsigned>& probes,
                              const CZoom& zoom, bool aligned);

private:
    int CalculateInternal(CVekfile* run, const CZoom* zoom, int probe, CAnalysisParameters* parameters);
    void ResetTable(int probes);
    void RaiseAlarms(CVekfile* run, const CAreaUnderCurveAnalysisParameters* parameters,
                     CAreaUnderCurveResult& entry, int probe);

    int m_bUserZoomColumn = 0;
    double m_dRunMinimum = kUnsetValue;
    std::array<double, 2> m_bases{kUnsetValue, kUnsetValue};
    bool m_bTimeLimited = false;
    long long m_limitStart = 0;
    long long m_limitEnd = 0;
};

// The base level a column's areas were measured above as the result grids,
// the report and the export show it under the area's heading ("above
// 180.0 °C"), with the time window when only that was taken ("above
// 180.0 °C from 600.00 s to 1800.00 s"); empty without results or for a
// column not filled.
std::string FormatAreaBaseLevel(const CAreaUnderCurveAnalysisResults* results, int column,
                                const CUnitsFormatter& units);

// One shown run's results for the heading: the run's own (overlay -1) or
// its overlay's at that index.
struct SAreaRunResults
{
    const CAreaUnderCurveAnalysisResults* results = nullptr;
    int overlay = -1;
};
// The base levels of the shown runs under one heading: the one level when
// every run was measured above the same, else each run's, the overlays'
// named as their rows are ("above 27.0 °C", then "(run 1) above 22.0 °C"),
// apart by the separator.
std::string FormatAreaBaseLevels(const std::vector<SAreaRunResults>& runs, int column, const CUnitsFormatter& units,
                                 const std::string& separator);
