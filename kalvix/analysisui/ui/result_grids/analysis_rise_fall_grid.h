// The result grid of the rise/fall analysis: per temperature probe and
// temperature range how long the probe took to rise through the range and
// to fall back, at what rates, and the two together; one block of values
// per range, "*" after a value the analysis marked.
#pragma once

#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"

#include <vector>

class CRiseFallAnalysisParameters;
class CRiseFallResult;

class CAnalysisRiseFallGrid : public CAnalysisGrid
{
    Q_OBJECT
public:
    static constexpr unsigned kControlId = 33758;
    static constexpr int kValues = 7;

    CAnalysisRiseFallGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                          CAnalysisViewOptions* viewOptions, QObject* notifyWnd);

    void FillGrid() override;
    int UpdateValues() override;
    void BuildByRows(CGXGrid* grid, int probeCount);
    void BuildByColumns(CGXGrid* grid, int probeCount);
    const CRiseFallResult* FindProbeResult(int position, int probeOrder, int rangeIndex);

    int ShowsNoRanges() const { return m_bNoRanges; }

private:
    struct SBlock
    {
        int range = -1;                  // -1 the default block
        std::vector<int> values;         // value numbers 0..6 shown
        int first = 0;                   // first value line (column or row)
    };
    bool Prepare();
    void PlanBlocks();
    CString RangeLabel(const SBlock& block) const;
    CString HeaderText(int value, bool probesInRows) const;
    int ValueWidth(int value, int blockWidth) const;
    void FillValues(bool probesInRows, bool updating);
    CString ValueText(int value, const CRiseFallResult& result) const;

    CRiseFallAnalysisParameters* m_pParameters = nullptr;
    int m_bNoRanges = 0;
    int m_bSecondRiseValue = 0;
    int m_bSecondFallValue = 0;
    int m_nProbeOrder = 1;
    std::vector<SBlock> m_blocks;
};
