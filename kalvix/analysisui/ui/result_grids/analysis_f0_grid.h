// The result grid of the F0 analysis: per temperature probe the lethality
// (F0) of every lethality set with its decimal reductions, the C0 value and
// the ratios of C0 to each F0, over the whole run (or the first zone range)
// or per oven zone.
#pragma once

#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"

#include <vector>

class CAnalysisParameters;
class CF0AnalysisParameters;
class CF0Result;

class CAnalysisF0Grid : public CAnalysisGrid
{
    Q_OBJECT
public:
    static constexpr unsigned kControlId = 33951;
    // The largest value shown; above it the invalid text with a tooltip.
    static constexpr double kLargestShown = 1000000.0;

    CAnalysisF0Grid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours, CAnalysisViewOptions* viewOptions,
                    QObject* notifyWnd);

    void FillGrid() override;
    int UpdateValues() override;
    // An F0 value, or with cookValue the cook value, judged by its own
    // analysis's limits.
    bool WriteLethalityCell(CGXGrid* grid, int row, int col, const CF0Result* result, bool cookValue = false);
    void WriteDecimalReductionCell(CGXGrid* grid, int row, int col, const CF0Result* result, bool valueInRange);
    // The pass or fail colour of a judged value; a value no limit judges
    // (noLimit) keeps the grid's colour.
    void WriteJudgedStyle(CGXGrid* grid, int row, int col, bool failed, bool noLimit);
    void WriteRatioCell(CGXGrid* grid, int row, int col, const CF0Result* c0Result, bool c0InRange,
                        const CF0Result* f0Result, bool f0InRange);
    const CF0Result* GetF0Result(int probeOrder, int position, int zone, int set, int analysisType);
    const CString& GetOverLimitTip() const { return m_strOverLimitTip; }

private:
    enum ECellKind { kCellF0, kCellDecimal, kCellC0, kCellRatio };
    // One value line (a column with probes in rows, a row across) of the
    // layout: what it shows, of which set and zone.
    struct SValueLine
    {
        ECellKind kind;
        int set;
        int zone;
        int line;
    };
    bool Prepare();
    void Build(bool probesInRows, int groups, bool rangeMode, int rangeZone);
    void WriteValues(bool probesInRows, bool skipSeparators);
    // Probes across: widens the label column so that every title over the
    // columns 0 to lastColumn shows whole.
    void FitTitlesAcrossTheProbes(int lastColumn);
    CString Heading(ECellKind kind, bool probesInRows) const;
    CString SetTitle(int set, bool probesInRows) const;
    // The set's reference temperature, with its z value and, with the decimal
    // reductions shown, its D value: across the probes always with z, in
    // rows by the set's width (one column: the reference alone).
    CString FormatLethalityDescription(const CF0AnalysisParameters& parameters, int set, bool columnsLayout,
                                       int width) const;
    // The C0 set's reference temperature, with z across the probes or over a
    // block of three columns or more.
    CString FormatC0Description(bool columnsLayout, int width) const;
    CString C0Title(bool columnsLayout, int width) const;

    CF0AnalysisParameters* m_pF0Parameters = nullptr;
    CF0AnalysisParameters* m_pC0Parameters = nullptr;
    CAnalysis* m_pF0Analysis = nullptr;
    CAnalysis* m_pC0Analysis = nullptr;
    CString m_strOverLimitTip;
    // No limit of the F0 analysis is switched on: its values are judged by
    // nothing, and the grid says so rather than showing them passed.
    bool m_bNoLimit = false;
    // The same of the cook value's own limits.
    bool m_bC0NoLimit = false;
    int m_nProbeOrder = 1;
    int m_bDecimal = 1;
    int m_bC0 = 1;
    int m_bRatio = 1;
    std::vector<SValueLine> m_lines;
};
