// The point list of a bake chart set-up: the iso-cure temperatures of the
// calculation (one column) or the time and temperature corners of the first
// cure window (two columns), shown in the user's units and stored back in
// degrees Celsius. An empty list shows one placeholder row.
#pragma once

#include "kalvix/analysisui/ui/bakechart/bake_chart_grid_cells.h"

class CBakeChartAnalysisParameters;
class CBakeChartCalculationParameters;
class CMilliseconds;
class CUnitsFormatter;

class CBCTempGrid : public CBakeChartPointsGridBase
{
public:
    CBCTempGrid();
    ~CBCTempGrid() override;

    void FillGrid();
    void AddPoint();
    BOOL InsertPoint();
    BOOL DeletePoint();
    BOOL MovePointUp();
    BOOL MovePointDown();
    void StorePoints();
    // One edited row written back (live update only).
    void OnPointChanged(int row);
    // The time (ms) and the temperature (degrees Celsius) of a data row.
    void ReadRow(int row, CMilliseconds& time, double& celsius);

    // Settings, written by the owner.
    const CUnitsFormatter* m_pUnitsFormatter = nullptr;
    CBakeChartCalculationParameters* m_pTemperatureList = nullptr;
    CBakeChartAnalysisParameters* m_pCureWindowSource = nullptr;
    int m_nRowLimit = 5;
    CRect m_fitRect;
    BOOL m_bEnabled = TRUE;
    BOOL m_bCureWindowMode = FALSE;
    BOOL m_bLiveUpdate = FALSE;

private:
    void FormatRow(int row);
    void WriteRow(int row, long long time, double celsius);
    void SwapRows(int first, int second);
    // A new row of time 0 and 0 degrees C, the rows renumbered and fitted.
    BOOL MakeZeroRow(int row);
    // The current row moved by step (-1 up, 1 down).
    BOOL MovePoint(int step);
    void FitToRows();
    int TemperatureColumn() const { return m_bCureWindowMode ? 2 : 1; }
    // Runs a change of the rows with notifications off and updates locked,
    // then moves the current cell and stores in live-update mode.
    template <class Change>
    BOOL ChangeRows(Change change);

};
