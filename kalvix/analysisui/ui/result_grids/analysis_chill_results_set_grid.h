// The result grid of the chill results set: per temperature probe and range
// of the chill (rise/fall) analysis the time the probe took to cool through
// the range, marked when the fall alarm was raised.
#pragma once

#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"

class CRiseFallAnalysisParameters;
class CRiseFallResult;

class CAnalysisChillResultsSetGrid : public CAnalysisGrid
{
    Q_OBJECT
public:
    static constexpr unsigned kControlId = 33772;
    // The alarm bit of the fall time.
    static constexpr unsigned kFallAlarm = 64;

    CAnalysisChillResultsSetGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                                 CAnalysisViewOptions* viewOptions, QObject* notifyWnd);

    void FillGrid() override;
    int UpdateValues() override;
    int GetOrientation() override;
    const CRiseFallResult* GetResultForProbe(int position, int probeOrder, int range);

private:
    bool Prepare();
    int RangeCount() const;
    CString RangeHeader(int range) const;
    void Fill(bool probesInRows);
    void WriteValues(bool probesInRows, bool refreshing);

    const CRiseFallAnalysisParameters* m_pParameters = nullptr;
    CAnalysis* m_pChillAnalysis = nullptr;
    CAnalysisDisplayOptions* m_pOptions = nullptr;
    int m_nProbeOrder = 1;
};
