// The result grid of the bake chart: per temperature probe of the run and
// its shown overlays the time spent above each temperature level. With the
// analysis's mean items on, every cell also shows the difference from the
// mean of the probe's group, and each group (a run, or one probe number
// across the runs) ends with its mean row (column).
#pragma once

#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"

class CBakeChartAnalysisParameters;
class CBakeChartAnalysisResults;
class CBakeChartResult;

class CAnalysisBakeChartGrid : public CAnalysisGrid
{
    Q_OBJECT
public:
    static constexpr unsigned kControlId = 33775;
    static constexpr int kBakeChartType = 11;

    CAnalysisBakeChartGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                           CAnalysisViewOptions* viewOptions, QObject* notifyWnd);

    void FillGrid() override;
    int UpdateValues() override;

    // The results that give the levels: the owner's when they have a level,
    // else the first shown overlay's that has one; null when none has.
    const CBakeChartAnalysisResults* GetLevelResults() const;
    const CBakeChartResult* GetResultForProbe(int position, int probeOrder, int column);
    const CBakeChartResult* GetRunMeanResult(int runIndex, int column) const;
    bool IsSplit() const;
    // Whether the curves were judged against cure windows: a line (column or
    // row) after the levels then gives each curve's verdict.
    bool ShowsCureWindowVerdicts() const;

private:
    // One line (row or column) of the layout: a probe at a position of the
    // probe order, or the mean of a group (a run, or a probe number).
    struct SLine
    {
        int position = -1;          // the probe's position; -1 a mean line
        int runIndex = -1;          // a run's mean: the run (-1 the base run)
        int meanOfPosition = -1;    // a probe number's mean: a probe of the group
        bool hidden = false;
    };
    bool Prepare();
    void BuildLines();
    void Fill(bool probesInRows);
    void AddMeanHeaderCells(bool probesInRows);
    void WriteValues(bool probesInRows, bool refreshing);

    const CBakeChartAnalysisParameters* m_pParameters = nullptr;
    const CBakeChartAnalysisResults* m_pLevelResults = nullptr;
    int m_nProbeOrder = 1;
    std::vector<SLine> m_lines;
};
