// The result grid of the area-under-curve analysis: per temperature probe
// the area under its curve, and a second area when the results hold one.
#pragma once

#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"

class CAreaUnderCurveResult;

class CAnalysisAreaUnderCurveGrid : public CAnalysisGrid
{
    Q_OBJECT
public:
    static constexpr unsigned kControlId = 33763;

    CAnalysisAreaUnderCurveGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                                CAnalysisViewOptions* viewOptions, QObject* notifyWnd);

    void FillGrid() override;
    int UpdateValues() override;
    const CAreaUnderCurveResult* GetResultForProbe(int position, int area);
    // The text of an area: only a valid area above 0 is shown.
    CString FormatAreaCell(const CAreaUnderCurveResult* result) const;
    bool HasSecondArea() const { return m_bSecondArea; }

private:
    bool Prepare();
    void Fill(bool probesInRows);
    void WriteValues(bool probesInRows, bool refreshing);

    CAnalysis* m_pAreaAnalysis = nullptr;
    bool m_bParameters = false;
    bool m_bSecondArea = false;
    int m_nProbeOrder = 1;
};
