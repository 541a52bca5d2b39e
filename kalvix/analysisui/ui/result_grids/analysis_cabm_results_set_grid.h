// The result grid of a controlled-atmosphere-brazing survey results set:
// per temperature probe the peak temperature and the time at temperature,
// each graded against the recipe's temperature and time limits (alarm,
// warning, valid) on a survey run.
#pragma once

#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"

class CMaximumMinimumResult;
class CTimeAtMeasurementAnalysisParameters;
class CTimeAtMeasurementResult;

class CAnalysisCABMResultsSetGrid : public CAnalysisGrid
{
    Q_OBJECT
public:
    static constexpr unsigned kControlId = 33773;
    // The run type of a survey run, the only one graded against the limits.
    static constexpr int kSurveyRunType = 5;

    CAnalysisCABMResultsSetGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                                CAnalysisViewOptions* viewOptions, QObject* notifyWnd);

    void FillGrid() override;
    int UpdateValues() override;
    int GetOrientation() override;

private:
    bool Prepare();
    void Fill(bool probesInRows);
    // Steps over the run separators when refreshing, as the other grids do.
    void WriteValues(bool probesInRows, bool refreshing);
    const CAnalysis* FindSetAnalysis(int runIndex, int type) const;

    CAnalysis* m_pMaxMinAnalysis = nullptr;
    CAnalysis* m_pTimeAtAnalysis = nullptr;
    const CTimeAtMeasurementAnalysisParameters* m_pTimeAtParameters = nullptr;
    CAnalysisDisplayOptions* m_pOptions = nullptr;
    int m_nProbeOrder = 1;
};
