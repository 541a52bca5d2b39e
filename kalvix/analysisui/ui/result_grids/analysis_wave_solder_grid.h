// The result grid of the wave solder analysis. A pallet run (oven type 3)
// shows each run's three board probes with the preheat results beside its
// wave probes with the contact results of the main and the chip wave, the
// parallelism and line speed merged over the run's wave probes; a run
// without pallet (oven type 5) shows every probe with every result in one
// fixed layout, probes left out of the analysis marked.
#pragma once

#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"

class CWaveSolderAnalysisParameters;
class CWaveSolderAnalysisResults;

class CAnalysisWaveSolderGrid : public CAnalysisGrid
{
    Q_OBJECT
public:
    static constexpr unsigned kControlId = 33756;
    static constexpr int kWaveSolderType = 23;
    static constexpr int kNoPalletOvenType = 5;
    // The board probes at the start of each pallet run.
    static constexpr int kBoardProbes = 3;

    CAnalysisWaveSolderGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                            CAnalysisViewOptions* viewOptions, QObject* notifyWnd);

    void FillGrid() override;
    int UpdateValues() override;

    bool IsNoPallet() const { return m_bNoPallet; }

    // The kinds of the lines (columns with probes in rows, rows across).
    enum ELine {
        kBoardButtons, kWaveButtons, kSeparator, kPreheatTitle, kMainTitle, kChipTitle,
        kMaxSlope, kMeanSlope, kPeak, kDeltaT, kRiseTime, kPCBPeak,
        kContactTime, kContactLength, kParallelism, kWaveDeltaT, kTotalContact, kLineSpeed
    };
    // The line of a kind (of a wave); -1 when the layout has none.
    int FindLine(ELine kind, int wave = 0) const;

private:
    struct SLine
    {
        ELine kind;
        int wave = 0;
        bool shown = true;
        int group = 0;   // the title over it with probes in rows: 1 preheat, 2 main, 3 chip
    };
    // Where a probe stands: its line across the items, and on which side.
    struct SSlot
    {
        int position = -1;   // in the probe order
        int line = 0;
        bool board = false;  // a pallet run's board probe
        bool wave = false;   // a wave probe (every probe without pallet)
        int runIndex = -1;
        int resultRow = 0;
        int runWaveProbes = 0;
        bool firstWave = false;
    };
    bool Prepare();
    bool HasChipWaveResults() const;
    void ReadDisplayFlags();
    void BuildLines(bool probesInRows);
    void PlaceProbes(bool probesInRows);
    void Fill(bool probesInRows);
    void WriteHeadings(bool probesInRows);
    void AddProbeButtonCells(bool probesInRows);
    // "#n", with a pallet board's marker probes named.
    CString GetWaveProbeLabel(int probeNumber, int indexInRun, const CVekfile* run) const;
    void MarkExcludedProbes(bool probesInRows);
    int InsertRunSeparators(bool probesInRows);
    void CoverSeparatorBlocks(int at, bool probesInRows);
    void WriteValues(bool probesInRows);
    CString LineText(const SLine& line, bool probesInRows) const;
    const CWaveSolderAnalysisResults* ResultsOf(const SSlot& slot);

    const CWaveSolderAnalysisParameters* m_pParameters = nullptr;
    bool m_bNoPallet = false;
    bool m_bChipWaveResults = false;
    int m_nProbeOrder = 1;
    // The display switches in force (see the display options).
    bool m_sp = false, m_mx = false, m_mn = false, m_pk = false, m_dt = false, m_rt = false, m_pcb = false;
    bool m_mw = false, m_cw = false, m_ct = false, m_cl = false, m_pa = false, m_wd = false, m_tc = false,
         m_ls = false;
    std::vector<SLine> m_lines;
    std::vector<SSlot> m_slots;
    int m_nFirstProbeLine = 2;
    int m_nProbeLines = 0;
};
