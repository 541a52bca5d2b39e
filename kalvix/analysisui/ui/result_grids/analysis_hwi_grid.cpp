/*
 * Shows one HWI value per temperature probe, with the probes in rows or in columns and an extra
 * title line when the analysis covers a zone range. FillGrid and UpdateValues both run Prepare
 * first, which caches the parameters and the probe order that the helpers read. FillGrid then
 * rebuilds the whole layout and finishes with WriteValues, while UpdateValues rewrites the values
 * in the layout already there. Fill and WriteValues each derive the same one-line shift from the
 * title, so both have to be told the same about it.
 */
#include "kalvix/analysisui/ui/result_grids/analysis_hwi_grid.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/hwi_analysis_results.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/result_grids/grid_formatting.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/hwi_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"

namespace {
constexpr unsigned IDS_HWI_HEADING = 33819;
constexpr unsigned IDS_HWI_ROW_WIDTHS = 33821;
constexpr unsigned IDS_HWI_COLUMN_WIDTHS = 33823;
constexpr unsigned IDS_HWI_VALUE_ROW = 33825;
// Either bit is enough to mark a value as failed, as the mask is tested for a non-zero overlap.
constexpr unsigned kHWIAlarmBits = 1 | 2;
} // namespace

CAnalysisHWIGrid::CAnalysisHWIGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                                   CAnalysisViewOptions* viewOptions, QObject* notifyWnd)
    : CAnalysisGrid(owner, probeColours, viewOptions, notifyWnd)
{
    m_bProbeLabels = 1;
}

// Fill, WriteValues and FormatHWI use the members checked or set here without testing them again,
// so they may run only after this has returned true.
bool CAnalysisHWIGrid::Prepare()
{
    const CAnalysis* analysis = m_pOwner != nullptr ? m_pOwner->GetAnalysis() : nullptr;
    if (analysis == nullptr || m_pVekfile == nullptr || m_pUnitsFormatter == nullptr)
        return false;
    m_pParameters = dynamic_cast<CHWIAnalysisParameters*>(FindRecipeParameters(8));
    // Without display options the probe order falls back to 1.
    m_nProbeOrder = analysis->GetDisplayOptions() != nullptr ? analysis->GetDisplayOptions()->GetSortBy() : 1;
    return m_pParameters != nullptr;
}

CString CAnalysisHWIGrid::FormatHWI(double value) const
{
    // Both limits belong to the range: 0 and 1000000 are formatted, while -0.5 gives the invalid
    // text.
    if (value < 0.0 || value > kLargestValue)
        return CString(m_pUnitsFormatter->GetInvalidValueText().c_str());
    return CString(m_pUnitsFormatter->FormatValue(value, 2).c_str());
}

// The position is read in the order cached by Prepare, so it has to come from a walk over the
// probes in that same order. A failed lookup, or a result of another type, gives null.
const CHWIResult* CAnalysisHWIGrid::GetResultForProbe(int position)
{
    int runIndex = -1, resultIndex = 0;
    const CAnalysis* analysis = FindPositionAnalysis(position, m_nProbeOrder, runIndex, resultIndex);
    auto* results = analysis != nullptr ? dynamic_cast<CHWIAnalysisResults*>(analysis->GetResults()) : nullptr;
    return results != nullptr ? dynamic_cast<const CHWIResult*>(results->GetResult(resultIndex)) : nullptr;
}

void CAnalysisHWIGrid::FillGrid()
{
    if (!Prepare())
        return;
    const int type = m_pParameters->GetZoneCalculation().GetCalculationType();
    // Calculation types other than 1 and 2 leave the grid as it stands.
    if (type != 1 && type != 2)
        return;
    FillUnderLock([&] { Fill(GetOrientation() == 1, type == 2); });
}

int CAnalysisHWIGrid::UpdateValues()
{
    if (!Prepare())
        return 0;
    // This has to be the same test as in FillGrid, or the values would land one row away from the
    // cells laid out for them.
    const bool range = m_pParameters->GetZoneCalculation().GetCalculationType() == 2;
    RefreshForCalculation(*m_pParameters, {1, 2},
                          [&](bool probesInRows) { WriteValues(probesInRows, range, true); });
    return 1;
}

void CAnalysisHWIGrid::Fill(bool probesInRows, bool title)
{
    const int t = m_pVekfile->CountProbesOfType(0, true);
    const int extra = title ? 1 : 0;
    SetRowCount(0, 0);
    SetColCount(0, 0);
    // Row 0 and column 0 are headers and not part of these counts. Six probes with a title give 7
    // rows and 1 column, or 2 rows and 6 columns.
    SetRowCount(static_cast<ROWCOL>(probesInRows ? t + extra : 1 + extra), 0);
    SetColCount(static_cast<ROWCOL>(probesInRows ? 1 : t), 0);
    ClearGrid(this);
    HideAllCells(this, false);
    MakeCellStatic(0, 0, LoadText(IDS_RESULT_GRID_PROBE_HEADER).GetString());
    CString zone;
    if (title) {
        int first = 0, last = 0;
        m_pParameters->GetZoneCalculation().GetRange(first, last, 0);
        // The title names the first zone of range 0, and the closing -1 stands for no second zone.
        zone = GetZoneText(m_pVekfile->GetOven()->GetHeatedZoneIndex(first) - 1, 0, 1, -1);
    }
    const int firstLine = probesInRows ? 1 + extra : 1;
    if (probesInRows) {
        if (title) {
            MakeCellAHeader(0, 1, zone.GetString());
            SetCellTextFormatting(0, 1, 1);
            SetRowHeight(0, 15);
            // The probe heading spans both header rows, as the title takes row 0 and the value
            // heading moves to row 1.
            SetCoveredCellsRowCol(0, 0, 1, 0, 0);
        }
        MakeCellAHeader(static_cast<DWORD>(extra), 1, LoadText(IDS_HWI_HEADING).GetString());
        SetCellTextFormatting(static_cast<DWORD>(extra), 1, 1);
        // With a title the two header rows are 15 and 35 high, together the 50 of the single
        // header row.
        SetRowHeight(extra, title ? 35 : 50);
        SetColWidth(0, ResourceListInt(IDS_HWI_ROW_WIDTHS, 0, 70));
        SetColWidth(1, ResourceListInt(IDS_HWI_ROW_WIDTHS, 1, 95));
    } else {
        SetRowHeight(0, 50);
        if (title) {
            MakeCellStatic(1, 0, zone.GetString());
            SetCoveredCellsRowCol(1, 0, 1, static_cast<ROWCOL>(t), 0);
            SetCellTextFormatting(1, 0, 1);
            SetRowHeight(1, 15);
        }
        MakeCellStatic(static_cast<DWORD>(1 + extra), 0, LoadText(IDS_HWI_VALUE_ROW).GetString());
        SetColWidth(0, ResourceListInt(IDS_HWI_COLUMN_WIDTHS, 0, 150));
        for (int c = 1; c <= t; ++c)
            SetColWidth(c, ResourceListInt(IDS_HWI_COLUMN_WIDTHS, 1, 80));
    }
    // With no probes the range would end before its first line, so the alignment is skipped.
    if (t > 0)
        SetCellsHorizontalAlignment(static_cast<DWORD>(probesInRows ? firstLine : 1 + extra), 1,
                                    static_cast<DWORD>(GetRowCount()), static_cast<DWORD>(GetColCount()), 2);
    AddProbeButtons({.grid = this, .probesInRows = probesInRows ? 1 : 0, .firstRow = probesInRows ? firstLine : 0,
                     .firstCol = probesInRows ? 0 : 1, .probeOrder = m_nProbeOrder, .includeOverlays = 1,
                     .measurementType = 0, .unitKind = 0, .unitOnSecondLine = 0});
    WriteValues(probesInRows, title, false);
    if (probesInRows && title)
        EnableCells(DWORD(1), DWORD(0), DWORD(1), DWORD(1), FALSE);
    FinishProbeLayout(probesInRows, probesInRows ? firstLine : 1, m_nProbeOrder, probesInRows && title);
    if (!probesInRows)
        AutoSizeColumn(this, 0);
}

void CAnalysisHWIGrid::WriteValues(bool probesInRows, bool title, bool refreshing)
{
    const int extra = title ? 1 : 0;
    const CString invalid(m_pUnitsFormatter->GetInvalidValueText().c_str());
    const int lastLine = probesInRows ? GetRowCount() : GetColCount();
    // With probes in rows the title pushes the first probe line from 1 to 2. With probes in
    // columns the lines still start at 1 and the value row moves instead.
    ForEachProbeLine(m_nProbeOrder, 0, probesInRows ? 1 + extra : 1, lastLine, refreshing,
                     [&](int position, int line, CProbeResult* probe) {
        if (!probe->IsEnabled())
            return;
        const CHWIResult* result = GetResultForProbe(position);
        const bool valid = result != nullptr && result->IsValid();
        const int row = probesInRows ? line : 1 + extra;
        const int col = probesInRows ? 1 : line;
        // A missing or invalid result is written as the invalid text and is not marked as failed,
        // whatever its flags say.
        SetValueRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col)),
                      valid ? FormatHWI(result->GetHeatWork()) : invalid, gxOverride, 0);
        SetPassFailStyle(this, row, col, valid && (result->GetAlarmFlags() & kHWIAlarmBits) != 0);
    });
}
