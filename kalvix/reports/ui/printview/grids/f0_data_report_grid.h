// The F0 report's data pages as a printable table: per time step the time,
// the position and, for every probe, its accumulated F0 time in minutes
// (page mode 1) or its decimal reductions (page mode 0), a value that
// breaks the F0 alarms of the lethality set marked as failed.
#pragma once

#include "kalvix/analysisui/ui/pages/view_data_report_grid.h"

#include <cstdint>

class CF0AnalysisParameters;
class CF0AnalysisResults;
class CMilliseconds;
class CZoom;

class CF0DataReportGrid : public CViewDataReportGrid
{
public:
    explicit CF0DataReportGrid(CDC* dc);
    ~CF0DataReportGrid() override;

    // 1: F0 times in minutes against the time alarms; 0: decimal
    // reductions against the value alarms.
    void SetPageMode(int mode) { m_nPageMode = mode; }
    int GetPageMode() const { return m_nPageMode; }
    // The run whose F0 analysis gives the recipe parameters and alarm
    // limits (not owned).
    void SetF0SourceRun(CVekfile* run) { m_pF0SourceRun = run; }
    void SetLethalityIndex(int index) { m_nLethalityIndex = index; }
    // The window the rows cover instead of the runs' whole time range (a
    // zoom of no length: none). Kept by the grid.
    void SetWindow(const CZoom* zoom);
    int GetLethalityIndex() const { return m_nLethalityIndex; }

    // The rows: over the displayed run's time range (or the window), a step
    // that meets every sample of the source run and of its shown overlays
    // (their smallest intervals' greatest common divisor), widened to the
    // shown overlays' ranges, every n-th kept (every one when only the times
    // with a sample are kept). Returns everyN unchanged
    // (nothing laid out) without the source run or the displayed run; 0
    // when laid out.
    int SetupRows(int everyN) override;
    // The title row in the grid's alternate (large bold) font when it has one.
    void FillHeaders() override;
    void FillCells() override;
    CString GetProbeHeaderText(int probe) const override;
    // The unit of the value columns: minutes in page mode 1, none else.
    CString GetValueUnitText() const;

    // The speed the position column is printed at: the displayed run's own
    // (an overlay's stored speed), else its recipe's first line speed; 0
    // without either.
    double GetLineSpeed() const;
    // The distance travelled at that speed by a run time, in millimetres.
    double GetDistanceForTime(const CMilliseconds& time) const;

    // The F0 results of a run's first results set holding an F0 analysis.
    static const CF0AnalysisResults* FindF0Results(const CVekfile* run);

private:
    const CF0AnalysisParameters* FindF0Parameters() const;

    int m_nPageMode = 1;
    CVekfile* m_pF0SourceRun = nullptr;
    int m_nLethalityIndex = 0;
    std::int64_t m_windowStart = 0;
    std::int64_t m_windowEnd = 0;
};
