// The result grid of the easy recipe prediction results set: per
// temperature probe of the run and its shown overlays the overall profile
// slopes, the ramp, soak and spike of three rise/fall ranges, two times
// above a level and the peak, with rows (columns) for the recipe's alarm
// limits and targets of each figure.
#pragma once

#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"

class CEasyRecipePredictionReflowAnalysisDisplayOptions;

class CAnalysisEasyRecipePredictionResultsSetGrid : public CAnalysisGrid
{
    Q_OBJECT
public:
    static constexpr unsigned kControlId = 33756;

    CAnalysisEasyRecipePredictionResultsSetGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                                                CAnalysisViewOptions* viewOptions, QObject* notifyWnd);

    void FillGrid() override;
    int UpdateValues() override;
    int GetOrientation() override;

    // The analysis of a type (the instance-th of that type in the set) of
    // the run that holds the probe at a position; its result row comes back.
    CAnalysis* FindAnalysisForProbe(int position, int& resultRow, int type, int probeOrder, int instance);
    // Whether item n (1 to 8) is shown, and the rise/fall instance of items
    // 2 to 4.
    bool IsItemPresent(int item) const;
    int ItemInstance(int item) const;

private:
    bool Prepare();
    void Fill(bool probesInRows);
    // The heading and summary cells of an item; whether a target was written.
    bool WriteItemSummary(int item, bool probesInRows, int d);
    void WriteValues(bool probesInRows, bool refreshing);

    CEasyRecipePredictionReflowAnalysisDisplayOptions* m_pOptions = nullptr;
    int m_nProbeOrder = 1;
};
