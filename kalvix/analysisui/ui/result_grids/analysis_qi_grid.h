// The result grid of the QI analysis: per temperature probe the heating and
// cooling slopes through the QI band and the heating and cooling indices,
// each as the display options ask.
#pragma once

#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"

#include <vector>

class CQIAnalysisParameters;
class CQIResult;

class CAnalysisQIGrid : public CAnalysisGrid
{
    Q_OBJECT
public:
    static constexpr unsigned kControlId = 33761;
    static constexpr double kLargestIndex = 1000000.0;

    CAnalysisQIGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours, CAnalysisViewOptions* viewOptions,
                    QObject* notifyWnd);

    void FillGrid() override;
    int UpdateValues() override;
    const CQIResult* GetResultForProbe(int position);
    // An index with 2 decimals between 0 and 1,000,000, else the invalid text.
    CString FormatIndex(double value) const;
    // The groups shown, in column order (0 heating slope ... 3 cooling index).
    std::vector<int> ShownGroups() const;

private:
    bool Prepare();
    void Fill(bool probesInRows);
    void WriteValues(bool probesInRows, bool refreshing);
    CString BandTitle() const;

    CQIAnalysisParameters* m_pParameters = nullptr;
    int m_nProbeOrder = 1;
};
