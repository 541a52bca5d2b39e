// CBCOverlayGrid: the overlays of a bake chart, one row each: the name of
// the overlay's first cure window and a button that replaces the overlay
// from another file. Without overlays a grey placeholder row.
#pragma once

#include "grid/grid.h"

class CBakeChartAnalysisParameters;

class CBCOverlayGrid : public CGXGrid
{
    Q_OBJECT
public:
    // One row per overlay after the chart's own windows, or the placeholder.
    void FillGrid();
    // The placeholder replaced when shown; a row with the name appended,
    // made current.
    void AddOverlayRow(const CString& name);
    // The current row deleted (the last when the current one lies beyond);
    // its number, or -1 when nothing went.
    int DeleteCurrentOverlay();
    bool IsPlaceholderShown() const { return m_bPlaceholderShown != 0; }
    int GetOverlayRowCount() const { return m_bPlaceholderShown ? 0 : static_cast<int>(GetRowCount()); }

    int m_bEditable = 1;
    CBakeChartAnalysisParameters* m_pParameters = nullptr;
    int m_nMaxVisibleRows = 5;
    // 1: the wider name column of the overlay page.
    int m_nNameColumnMode = 0;

private:
    void ShowPlaceholder();
    void SetOverlayRow(int row, const CString& name);
    void Fit();

    int m_bPlaceholderShown = 0;
};
