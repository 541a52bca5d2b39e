// The compact result grid of the run-file viewer's results set: per
// temperature probe the maximum and minimum with their run times, and the
// time above (or below) the first level of the set's time-at analysis with
// the run time it was reached. Probes in rows only.
#pragma once

#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"

class CAnalysisVekfileViewerResultsSetGrid : public CAnalysisGrid
{
    Q_OBJECT
public:
    static constexpr unsigned kControlId = 33756;

    CAnalysisVekfileViewerResultsSetGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                                         CAnalysisViewOptions* viewOptions, QObject* notifyWnd);
    ~CAnalysisVekfileViewerResultsSetGrid() override;

    void FillGrid() override;
    void BuildGrid(CGXGrid* grid, int probeCount);
    // The first analysis of the type in the owner's results set.
    CAnalysis* FindAnalysisOfType(int type) const;

private:
    const CUnitsFormatter* m_pViewerFormatter = nullptr;
};
