// The grid of a trend analysis over many runs: per probe the maximum,
// minimum, mean and standard deviation of the trended value, the capability
// indices per probe and over all probes, and whether the probe is within
// its specification. It reads the trend, not a run; its probe buttons take
// probes in and out of the trend.
#pragma once

#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"

class CTrendAnalysisDisplayOptions;
class CTrendAnalysisResult;

class CTrendAnalysisGrid : public CAnalysisGrid
{
    Q_OBJECT
public:
    static constexpr unsigned kControlId = 33778;

    CTrendAnalysisGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                       CAnalysisViewOptions* viewOptions, QObject* notifyWnd);

    void FillGrid() override;
    int UpdateValues() override { return 1; }
    int GetOrientation() override;
    BOOL OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;
    BOOL OnRButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;

    // The display options of the trend (those the trend keeps, else the
    // owner's analysis's); null when there are none.
    CTrendAnalysisDisplayOptions* GetTrendOptions() const;

protected:
    CAnalysisDisplayOptions* GetOrientationOptions() const override;

private:
    // Each statistic's line (column with probes in rows, row across).
    struct SStatisticLine
    {
        int rowsColumn;
        int columnsRow;
    };
    void Fill(bool probesInRows, CTrendAnalysisDisplayOptions& options);
    void AddTrendProbeButtons(bool probesInRows);
    void WriteValues(bool probesInRows);
    // The trend's probe of a probe button; -1 for another cell.
    int ClickedProbe(ROWCOL row, ROWCOL col) const;
    // Whether a present probe other than this one is included.
    bool AnotherIncluded(int probe) const;
    void NotifyChange();

    int m_nParameterSet = 0;
    int m_nAnalysisType = 2;
    int m_nValueSelector = 1;
    int m_nPresent = 0;
};
