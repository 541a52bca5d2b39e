// The result grid of the maximum/minimum analysis: per temperature probe of
// the run and its shown overlays the highest and lowest temperature with
// their times, the mean, the deviation from the reference, the standard
// deviation and the spread between the probes (delta T), over the whole run
// or one block per zone (or zone range).
#pragma once

#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"

class CAnalysis;
class CAnalysisParameters;

class CAnalysisMaximumMinimumGrid : public CAnalysisGrid
{
    Q_OBJECT
public:
    static constexpr unsigned kControlId = 33750;

    CAnalysisMaximumMinimumGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                                CAnalysisViewOptions* viewOptions, QObject* notifyWnd);

    void FillGrid() override;
    int UpdateValues() override;
    void ReadDisplayFlags();
    // The analysis whose results hold the probe at a position of the probe
    // order, and the probe's row in them; null when there is none.
    CAnalysis* FindProbeAnalysis(int position, int probeOrder, int& runIndex, int& resultIndex);

    void BuildWholeRunByRows();
    void BuildWholeRunByColumns();
    void BuildZonesByRows();
    void BuildZonesByColumns();
    void FillWholeRunValuesByRows(CGXGrid* grid, int probeCount, bool updating);
    void FillWholeRunValuesByColumns(CGXGrid* grid, int probeCount, bool updating);

    // The eight values of a block, in block order.
    static constexpr int kValues = 8;
    int IsValueShown(int value) const { return value >= 0 && value < kValues ? m_show[value] : 0; }

private:
    // Finds the parameters and what the fill needs; false when something is
    // missing.
    bool Prepare();
    int ZoneBlockCount() const;
    CString ZoneBlockLabel(int block);
    CString HeaderText(int value, bool probesInRows) const;
    // Writes the values of every probe: cell (firstRow + k * stepRow + value
    // * valueRow, ...) — the layouts place a probe's value v at
    // ValueCell(k, block, v).
    void FillValues(bool probesInRows, int firstProbeIndex, int blockStride, int blocks, bool updating);
    void WriteValue(int row, int col, int value, const class CMaximumMinimumResult& result, const CVekfile* probeRun);
    void WriteDeltaT(int row, int col, bool probesInRows, const class CMaximumMinimumAnalysisResults& results,
                     int block, const CVekfile* probeRun, int runLines);

    double m_ReferenceTemperature = 0.0;
    CAnalysisParameters* m_pParameters = nullptr;
    int m_nShownRuns = 0;
    int m_show[kValues] = {1, 1, 1, 1, 1, 1, 1, 1};
    int m_nCalculationType = 1;
    int m_nProbeOrder = 1;
};
