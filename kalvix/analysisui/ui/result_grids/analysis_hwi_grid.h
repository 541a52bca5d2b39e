// The result grid of the HWI analysis: one value per temperature probe, the
// probe's HWI, with a zone title when the analysis covers a zone range.
#pragma once

#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"

class CHWIAnalysisParameters;
class CHWIResult;

class CAnalysisHWIGrid : public CAnalysisGrid
{
    Q_OBJECT
public:
    static constexpr unsigned kControlId = 33762;
    static constexpr double kLargestValue = 1000000.0;

    CAnalysisHWIGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours, CAnalysisViewOptions* viewOptions,
                     QObject* notifyWnd);

    void FillGrid() override;
    int UpdateValues() override;
    const CHWIResult* GetResultForProbe(int position);
    // The HWI with 2 decimals between 0 and 1,000,000, else the invalid text.
    CString FormatHWI(double value) const;

private:
    bool Prepare();
    void Fill(bool probesInRows, bool title);
    void WriteValues(bool probesInRows, bool title, bool refreshing);

    CHWIAnalysisParameters* m_pParameters = nullptr;
    int m_nProbeOrder = 1;
};
