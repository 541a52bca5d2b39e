// The bake chart results as a printed table: one row per iso-cure
// temperature, one column per enabled temperature probe of the run and its
// shown overlays (and, when both times are calculated, one combined column
// per group), each cell the time the probe's result gives.
#pragma once

#include "kalvix/controls/ui/grids/report_grid.h"

#include <vector>

class CLoggerColors;
class CProbeColors;
class CUnitsFormatter;
class CVekfile;

class CBakeChartReportGrid : public CReportGrid
{
public:
    struct SColumnInfo
    {
        CString title;
        COLORREF colour = 0;
        int probeIndex = 0;
        // The probe's row of its run's results: its place among the run's
        // temperature probes (a humidity probe before it has no row).
        int resultRow = 0;
        int runIndex = -1;
        BOOL combined = FALSE;
        BOOL loggerStyle = FALSE;
        int loggerValue = 0;
        COLORREF loggerColour = 0;
    };

    explicit CBakeChartReportGrid(CDC* dc);

    void Fill();
    const std::vector<SColumnInfo>& GetColumns() const { return m_columns; }

    CVekfile* m_pVekfile = nullptr;
    const CUnitsFormatter* m_pUnitsFormatter = nullptr;
    const CProbeColors* m_pProbeColours = nullptr;
    const CLoggerColors* m_pLoggerColours = nullptr;

private:
    void BuildCells();
    void AddProbeColumns(int count);
    void AddCombinedColumns(bool combineByRun, bool bothTimes);

    std::vector<SColumnInfo> m_columns;
    std::vector<int> m_combinedPositions;
};
