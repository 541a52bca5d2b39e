// The tolerance page of the bake chart overlays: the one bake chart
// tolerance curve of the recipe's bake chart, added from a file, replaced or
// removed, written back on OK. Its grid lists the curves by file title with a
// button that replaces the curve of its row.
#pragma once

#include "kalvix/analysisui/ui/bakechart/bake_chart_grid_cells.h"
#include "platform/ui/property_sheet.h"

#include <memory>

class CAnalysisView;
class CBakeChartAnalysisParameters;
class CBakeChartToleranceCurve;

class CBCToleranceGrid : public CBakeChartPointsGridBase
{
public:
    void FillGrid();
    void AddCurveRow(const CString& title);
    // The deleted row's number, -1 when none.
    int DeleteCurrentRow();
    void ShowEmptyRow();

    CBakeChartAnalysisParameters* m_pParameters = nullptr;
    BOOL m_bEditable = TRUE;
    int m_nMaxVisibleRows = 5;
    BOOL m_bWideNameColumn = FALSE;

private:
    void FitRows();
};

class CBakeChartToleranceDlg : public CPropertyPage
{
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 24129;
    enum { IDC_ADD = 33953, IDC_REMOVE = 33995, IDC_READ_ONLY_NOTE = 33918, IDC_GRID = 33521 };

    CBakeChartToleranceDlg();
    ~CBakeChartToleranceDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnAdd();
    void OnRemove();
    // The button of a row: its curve replaced from a file.
    void OnReplace(int row);

    CBCToleranceGrid* GetGrid() const { return m_grid.get(); }
    const CBakeChartAnalysisParameters* GetWorkingParameters() const { return m_working.get(); }

    CBakeChartAnalysisParameters* m_pSource = nullptr;
    int m_bEditable = 1;
    CAnalysisView* m_pAnalysisView = nullptr;
    // A live run's sheet: the file dialog closes itself after a while, and
    // the sheet then ends as cancelled.
    int m_bAutoClose = 0;

private:
    // A curve loaded through the analysis view, or none.
    std::unique_ptr<CBakeChartToleranceCurve> LoadCurve();
    void UpdateButtons();
    void OnGridClicked(int row, int col);

    std::unique_ptr<CBakeChartAnalysisParameters> m_working;
    std::unique_ptr<CBCToleranceGrid> m_grid;
};

// The file title of a tolerance curve (its file name without folder and
// extension).
CString ToleranceCurveFileTitle(const CBakeChartToleranceCurve& curve);
