// The target points of a bake chart: time, temperature, a symbol chosen from
// a bitmap drop-down (0 none) and a text per target, shown in the user's
// units and stored back as target-point memos in degrees Celsius.
#pragma once

#include "kalvix/analysisui/ui/bakechart/bake_chart_grid_cells.h"

#include <vector>

class CBakeChartAnalysisParameters;
class CUnitsFormatter;

class CBCTargetPointsGrid : public CBakeChartPointsGridBase
{
public:
    CBCTargetPointsGrid();
    ~CBCTargetPointsGrid() override;

    void FillGrid();
    void AddTarget();
    BOOL DeleteTarget();
    void StoreTargets();
    // The symbol bitmaps that loaded (their resource ids, drop-down item n
    // is entry n - 1).
    const std::vector<UINT>& GetSymbolIds() const { return m_symbolIds; }

    const CUnitsFormatter* m_pUnitsFormatter = nullptr;
    CBakeChartAnalysisParameters* m_pParameters = nullptr;
    int m_nRowLimit = 5;
    CRect m_fitRect;
    BOOL m_bEnabled = TRUE;

private:
    int LoadSymbolBitmaps(const std::vector<UINT>& ids);
    void FormatRow(int row);
    void FitToRows(WORD theme);

    std::vector<UINT> m_symbolIds;
};
