// The result grid of the peak-difference analysis: per block of probe lines
// (one per shown run, or one per probe number over several runs) the
// largest difference between the selected probes, when it occurred and
// which probes were lowest and highest, over the whole run or per zone.
#pragma once

#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"

class CPeakDifferenceAnalysisParameters;
class CPeakDifferenceResult;

class CAnalysisPeakDifferenceGrid : public CAnalysisGrid
{
    Q_OBJECT
public:
    static constexpr unsigned kControlId = 33752;

    CAnalysisPeakDifferenceGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                                CAnalysisViewOptions* viewOptions, QObject* notifyWnd);

    void FillGrid() override;
    int UpdateValues() override;
    void FillRunRows(CGXGrid* grid, int probeCount);
    void FillZoneRows(CGXGrid* grid, int probeCount, int ovenZoneCount);
    void WriteRunValues(CGXGrid* grid, int probeCount, bool separatorsPresent);
    // byRun 1: index a run (-1 the base run); 0: a row of the own results.
    const CPeakDifferenceResult* GetPeakDifferenceResult(int index, int byRun, int zone);
    void MarkUnselectedProbes(CGXGrid* grid, int probeCount, int firstLine, int probeOrder);
    void CoverProbeNumberGroups(int firstRow, int column, CGXGrid* grid);

private:
    bool Prepare();
    bool ByRun() const;
    // The shown runs in order with their temperature-probe counts.
    std::vector<std::pair<int, int>> ShownRunBlocks() const;
    void CoverBlocks(int firstRow, int firstColumn);
    // Writes a result into the three cells from column at the line. With a
    // block's run the result compares that run's probes (the range ends are
    // the probes' places in the run); without, it compares one probe number
    // across the runs (the ends are the runs' places in the number's group).
    void WriteResult(int line, int at, const CPeakDifferenceResult* result, const CVekfile* blockRun);
    // The run of a block: the base run (-1) or an overlay.
    const CVekfile* BlockRun(int index) const;

    CPeakDifferenceAnalysisParameters* m_pPeakDifferenceParameters = nullptr;
    int m_nProbeOrder = 1;
    int m_nCalculationType = 1;
};
