// The point list of a bake chart set-up: the iso-cure temperatures of the
// calculation (one column) or the time and temperature corners of the first
// cure window (two columns), shown in the user's units and stored back in
// degrees Celsius. An empty list shows one placeholder row.
#pragma once

#include "kalvix/analysisui/ui/bakechart/bake_chart_grid_cells.h"

class CBakeChartAnalysisParameters;
class CBakeChartCalculationParameters;
class CDataExchange;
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
    // A click on a row's number makes that row's point the one the buttons
    // act on (the grid selects no cells), not the cell last typed into.
    BOOL OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;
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

// The ids of the lowest level, highest level and step edits of a page that
// sets a bake chart's levels.
struct SBakeChartRangeIds
{
    int minimum;
    int maximum;
    int step;
};

// A bake chart's levels exchanged with a page. Loading shows the range (a
// step below 1 degree shown as 1 when the user works in Celsius). Saving in
// range mode reads the range and checks it against the product limits (a
// step of 0 is not checked); with store it then writes the range in order:
// a lowest level above the highest swapped, equal ones 1 degree apart, a
// step of 0 taken as 1 degree. Saving in list mode with store writes the
// grid's levels, sorted. exchangeRange off leaves the range edits alone.
void ExchangeBakeChartLevels(CDataExchange* pDX, const SBakeChartRangeIds& ids,
                             CBakeChartCalculationParameters& calculation, CBCTempGrid* grid, bool listMode,
                             bool exchangeRange, bool store);
