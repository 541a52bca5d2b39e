// The two grids of the reflow survey: the profile grid shows per temperature
// probe of the survey run its largest difference from the baseline, when it
// happened and its mean difference, coloured by the probe's grade; the
// baseline grid shows the baseline run's name, oven and recipe.
#pragma once

#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"

class CReflowMarquonAnalysisParameters;
class CReflowMarquonResult;

class CAnalysisReflowMarquonProfileGrid : public CAnalysisGrid
{
    Q_OBJECT
public:
    static constexpr unsigned kControlId = 33776;
    static constexpr int kReflowSurveyType = 17;

    CAnalysisReflowMarquonProfileGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                                      CAnalysisViewOptions* viewOptions, QObject* notifyWnd);

    // Only the fill writes cells: a refresh leaves them as they are.
    void FillGrid() override;

private:
    bool Prepare();
    void Fill(bool probesInRows);
    void WriteValues(bool probesInRows);

    const CReflowMarquonAnalysisParameters* m_pParameters = nullptr;
    CAnalysis* m_pSurveyAnalysis = nullptr;
};

class CAnalysisReflowMarquonBaselineGrid : public CAnalysisGrid
{
    Q_OBJECT
public:
    static constexpr unsigned kControlId = 33777;
    // The run type of a baseline run.
    static constexpr int kBaselineRunType = 6;

    CAnalysisReflowMarquonBaselineGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                                       CAnalysisViewOptions* viewOptions, QObject* notifyWnd);

    void FillGrid() override;
};
