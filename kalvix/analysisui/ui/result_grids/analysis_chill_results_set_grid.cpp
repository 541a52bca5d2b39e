/*
 * Shows per probe the fall time through each range, with one column per range or, turned round, a
 * title row and a value row per range. FillGrid and UpdateValues both run Prepare first; Fill
 * builds the headings, probe buttons and values, while a refresh rewrites the values alone.
 * WriteValues asks GetResultForProbe for each enabled probe and range, which looks in the base
 * run's stored analysis or in the matching results set of an overlay. RangeCount gives both Fill
 * and WriteValues the number of ranges, so the layout and the values agree.
 */
#include "kalvix/analysisui/ui/result_grids/analysis_chill_results_set_grid.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/rise_fall_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/result_grids/grid_formatting.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/vekfile.h"

namespace {
constexpr unsigned IDS_CHILL_RANGE_TO = 33677;
constexpr unsigned IDS_CHILL_NO_RANGES = 33630;
constexpr unsigned IDS_CHILL_ROW_HEADING = 33615;
constexpr unsigned IDS_CHILL_COLUMN_HEADING = 33623;
constexpr unsigned IDS_CHILL_WIDTHS = 33618;
constexpr unsigned IDS_CHILL_RANGE_WIDTHS = 33514;
constexpr unsigned IDS_CHILL_TITLE_WIDTHS = 33533;
} // namespace

CAnalysisChillResultsSetGrid::CAnalysisChillResultsSetGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                                                           CAnalysisViewOptions* viewOptions, QObject* notifyWnd)
    : CAnalysisGrid(owner, probeColours, viewOptions, notifyWnd)
{
    m_bProbeLabels = 1;
}

int CAnalysisChillResultsSetGrid::GetOrientation()
{
    return GetResultsSetOrientation();
}

// Has to succeed before RangeCount, RangeHeader or Fill is called, since these use the parameters
// and the units formatter without a check.
bool CAnalysisChillResultsSetGrid::Prepare()
{
    const CResultsSet* set = m_pOwner != nullptr ? m_pOwner->GetResultsSet() : nullptr;
    if (m_pVekfile == nullptr || set == nullptr || m_pUnitsFormatter == nullptr)
        return false;
    m_pChillAnalysis = set->FindAnalysis(4, 0);
    m_pOptions = set->GetDisplayOptions(-1);
    if (m_pChillAnalysis == nullptr || m_pOptions == nullptr)
        return false;
    m_pParameters = dynamic_cast<const CRiseFallAnalysisParameters*>(m_pChillAnalysis->GetParameters());
    const CProcessFile* file = m_pVekfile->GetProcessFile();
    // The oven and the recipe are not read in this grid, but a run without them gets no chill
    // figures: a fill or a refresh stops here.
    if (m_pParameters == nullptr || file == nullptr || file->GetOven() == nullptr || file->GetRecipe() == nullptr)
        return false;
    m_nProbeOrder = m_pOptions->GetSortBy();
    return true;
}

int CAnalysisChillResultsSetGrid::RangeCount() const
{
    // At least 1, so that a set without ranges still has a place for the heading that says so: 0
    // ranges give 1, 3 give 3.
    return std::max(m_pParameters->GetRangeCount(), 1);
}

CString CAnalysisChillResultsSetGrid::RangeHeader(int index) const
{
    const CRiseFallRange* range = m_pParameters->GetRange(index);
    // Index 0 of an empty list gets the text for no ranges; a null range in a list that has some
    // gets an empty heading.
    if (range == nullptr)
        return m_pParameters->GetRangeCount() == 0 ? LoadText(IDS_CHILL_NO_RANGES) : CString();
    // The high end comes first, as the probe cools, and the unit stands once at the end: a range
    // from 600 down to 200 shows 600, the joining text, 200 and the unit in brackets after the
    // name.
    CString text = range->GetName() + " (";
    text += m_pUnitsFormatter->FormatTemperature(range->GetHigh()).c_str();
    text += " " + LoadText(IDS_CHILL_RANGE_TO) + " ";
    text += m_pUnitsFormatter->FormatTemperature(range->GetLow()).c_str();
    text += m_pUnitsFormatter->GetTemperatureUnitText().c_str();
    return text + ")";
}

// Returns null when the position has no place, the overlay or its results set is missing, or the
// results are not rise/fall results. WriteValues treats null like an invalid result. The base
// run's analysis comes from Prepare, so that must have run.
const CRiseFallResult* CAnalysisChillResultsSetGrid::GetResultForProbe(int position, int probeOrder, int range)
{
    const SProbePlace* place = FindPlace(position, probeOrder);
    if (place == nullptr)
        return nullptr;
    const CAnalysis* analysis = m_pChillAnalysis;
    if (place->runIndex >= 0) {
        const CVekfile* overlay = m_pVekfile->GetOverlay(place->runIndex);
        const int setIndex = m_pOwner->GetPage() != nullptr ? m_pOwner->GetPage()->GetResultsSetIndex() : -1;
        const CResultsSet* set = overlay != nullptr ? overlay->GetResultsSet(setIndex) : nullptr;
        analysis = set != nullptr ? set->GetAnalysis(0) : nullptr;
    }
    const auto* results = analysis != nullptr ? dynamic_cast<const CRiseFallAnalysisResults*>(analysis->GetResults()) : nullptr;
    return results != nullptr ? results->GetResult(place->resultIndex, range) : nullptr;
}

void CAnalysisChillResultsSetGrid::FillGrid()
{
    if (!Prepare())
        return;
    FillUnderLock([&] { Fill(GetOrientation() == 1); });
}

int CAnalysisChillResultsSetGrid::UpdateValues()
{
    if (!Prepare())
        return 0;
    RefreshUnderLock([&] { WriteValues(GetOrientation() == 1, true); });
    return 1;
}

void CAnalysisChillResultsSetGrid::Fill(bool probesInRows)
{
    const int ranges = RangeCount();
    const int t = m_pVekfile->CountProbesOfType(0, true);
    SetRowCount(0, 0);
    SetColCount(0, 0);
    // With probes in rows there are two heading rows, 0 and 1, and row 0 is not counted: 5 probes
    // need a count of 6 and lie in rows 2 to 6. The other layout takes two rows per range.
    SetRowCount(static_cast<ROWCOL>(probesInRows ? t + 1 : 2 * ranges), 0);
    SetColCount(static_cast<ROWCOL>(probesInRows ? ranges : t), 0);
    ClearGrid(this);
    HideAllCells(this, false);
    MakeCellStatic(0, 0, LoadText(IDS_RESULT_GRID_PROBE_HEADER).GetString());
    const CString time(TimeUnitLabel(*m_pUnitsFormatter).c_str());
    if (probesInRows) {
        SetCoveredCellsRowCol(0, 0, 1, 0, 0);
        SetColWidth(0, ResourceListInt(IDS_CHILL_WIDTHS, 0, 70));
        SetRowHeight(0, 15);
        SetRowHeight(1, 35);
        for (int i = 0; i < ranges; ++i) {
            const auto col = static_cast<DWORD>(i + 1);
            MakeCellStatic(0, col, RangeHeader(i).GetString());
            SetCellHorizontalAlignment(0, col, 1);
            MakeCellAHeader(1, col, FormatText(IDS_CHILL_ROW_HEADING, time).GetString());
            SetCellTextFormatting(1, col, 1);
            SetCellHorizontalAlignment(1, col, 1);
            SetColWidth(i + 1, ResourceListInt(IDS_CHILL_RANGE_WIDTHS, 0, 150));
        }
    } else {
        SetRowHeight(0, 50);
        for (int i = 0; i < ranges; ++i) {
            // Title rows are odd and value rows even: range index 1 has its title in row 3 and its
            // times in row 4. WriteValues uses the same sum, so both must change together.
            const auto title = static_cast<DWORD>(1 + 2 * i);
            MakeCellStatic(title, 0, RangeHeader(i).GetString());
            SetCoveredCellsRowCol(title, 0, title, static_cast<ROWCOL>(t), 0);
            SetCellHorizontalAlignment(title, 0, 1);
            SetCellTextFormatting(title, 0, 1);
            MakeCellStatic(title + 1, 0, FormatText(IDS_CHILL_COLUMN_HEADING, time).GetString());
        }
        SetColWidth(0, ResourceListInt(IDS_CHILL_TITLE_WIDTHS, 0, 150));
        for (int c = 1; c <= t; ++c)
            SetColWidth(c, ResourceListInt(IDS_CHILL_WIDTHS, 9, 75));
    }
    // Without probes there is no cell at or beyond row 2, column 1, to align.
    if (t > 0)
        SetCellsHorizontalAlignment(2, 1, static_cast<DWORD>(GetRowCount()), static_cast<DWORD>(GetColCount()), 2);
    AddProbeButtons({.grid = this, .probesInRows = probesInRows ? 1 : 0, .firstRow = probesInRows ? 2 : 0,
                     .firstCol = probesInRows ? 0 : 1, .probeOrder = m_nProbeOrder, .includeOverlays = 1,
                     .measurementType = 0, .unitKind = 0, .unitOnSecondLine = 0});
    WriteValues(probesInRows, false);
    FinishProbeLayout(probesInRows, probesInRows ? 2 : 1, m_nProbeOrder, probesInRows);
    // Column 0 holds the headings in this layout, and its width is fitted to their text once all
    // are in place.
    if (!probesInRows)
        AutoSizeColumn(this, 0);
}

void CAnalysisChillResultsSetGrid::WriteValues(bool probesInRows, bool refreshing)
{
    const int ranges = RangeCount();
    const CString invalid(m_pUnitsFormatter->GetInvalidValueText().c_str());
    const int lastLine = probesInRows ? GetRowCount() : GetColCount();
    ForEachProbeLine(m_nProbeOrder, 0, probesInRows ? 2 : 1, lastLine, refreshing, [&](int position, int line, CProbeResult* probe) {
        if (!probe->IsEnabled())
            return;
        for (int i = 0; i < ranges; ++i) {
            const CRiseFallResult* result = GetResultForProbe(position, m_nProbeOrder, i);
            const bool valid = result != nullptr && result->IsValid();
            const int row = probesInRows ? line : 2 + 2 * i;
            const int col = probesInRows ? i + 1 : line;
            SetValueRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col)),
                          valid ? CString(m_pUnitsFormatter->FormatTime(result->GetFallTime().GetMilliseconds()).c_str())
                                : invalid,
                          gxOverride, 0);
            // Bit 64 alone decides: alarm flags of 65 mark the cell, flags of 1 do not. An invalid
            // result is not marked, whatever its flags.
            SetPassFailStyle(this, row, col, valid && (result->GetAlarmFlags() & kFallAlarm) != 0);
        }
    });
}
