// The result grid of the solar analysis: per temperature probe of the run
// and its shown overlays up to nine columns (a temperature difference, the
// spread across the run, the steepest rise and its time, the time above a
// level, the peak, the slope between two temperatures, the spread of the
// peaks and the steepest fall), chosen by the analysis's flags and the
// solar display options, in an order that depends on the oven type.
#pragma once

#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"

#include <array>
#include <vector>

class CSolarAnalysisParameters;

class CAnalysisSolarGrid : public CAnalysisGrid
{
    Q_OBJECT
public:
    static constexpr unsigned kControlId = 9999;
    // The column kinds, 1 to 9.
    enum EKind { kDeltaT = 1, kRunSpread, kRisingSlope, kRisingSlopeTime, kTimeAbove, kPeak, kBandSlope, kPeakSpread,
                 kFallingSlope, kKinds = 9 };

    CAnalysisSolarGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                       CAnalysisViewOptions* viewOptions, QObject* notifyWnd);

    void FillGrid() override;
    int UpdateValues() override;
    // The inputs, the column flags and the column order; false when an
    // input is missing.
    bool PrepareColumns();
    bool IsKindShown(int kind) const { return kind >= 1 && kind <= kKinds && m_shown[kind - 1]; }
    // The column (probes in rows) or row of a kind, 1 to 9.
    int GetKindLine(int kind) const { return kind >= 1 && kind <= kKinds ? m_line[kind - 1] : 0; }

private:
    void Fill(bool probesInRows);
    void WriteValues(bool probesInRows, bool refreshing);
    CString KindHeading(int kind, bool probesInRows) const;
    // A spread cell over the probes at both ends of a group (probes in
    // rows), or the spread as text (probes in columns).
    void WriteSpread(int row, int col, bool probesInRows, const std::vector<int>& highs, const std::vector<int>& lows,
                     double spread, bool failed, bool distinctEnds);

    CSolarAnalysisParameters* m_pParameters = nullptr;
    std::array<bool, kKinds> m_shown{};
    std::array<int, kKinds> m_line{1, 2, 3, 4, 5, 6, 7, 8, 9};
    int m_nRunCount = 0;
    int m_nProbeOrder = 1;
};
