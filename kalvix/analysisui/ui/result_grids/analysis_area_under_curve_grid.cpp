/*
 * Lays out and refreshes a grid of areas under the temperature curves, one line per probe, with a
 * second value for each probe when a shown run has one. FillGrid and UpdateValues both start with
 * Prepare, which looks up the analysis, the probe order and the second-area flag that the later
 * steps read from members. Fill then builds headings, sizes and widths, while UpdateValues goes
 * straight to WriteValues and keeps the layout. WriteValues serves both paths and is told by a
 * flag whether it is refreshing a grid that is already laid out.
 */
#include "kalvix/analysisui/ui/result_grids/analysis_area_under_curve_grid.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/area_under_curve_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/result_grids/grid_formatting.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"

#include <algorithm>
#include <vector>

namespace {
constexpr int kAreaType = 12;
constexpr unsigned IDS_AREA_WIDTHS = 24059;
// Either bit is enough to mark a cell as failed, as WriteValues tests the flags against both at
// once.
constexpr unsigned kAreaAlarmBits = 1 | 2;
} // namespace

CAnalysisAreaUnderCurveGrid::CAnalysisAreaUnderCurveGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                                                         CAnalysisViewOptions* viewOptions, QObject* notifyWnd)
    : CAnalysisGrid(owner, probeColours, viewOptions, notifyWnd)
{
    m_bProbeLabels = 1;
}

// Must succeed before any other method here touches the formatter, the order or the flags. Missing
// recipe parameters do not make it fail: they only clear m_bParameters, and FillGrid then skips
// the layout but still resizes and redraws.
bool CAnalysisAreaUnderCurveGrid::Prepare()
{
    const CResultsSet* set = m_pOwner != nullptr ? m_pOwner->GetResultsSet() : nullptr;
    if (m_pVekfile == nullptr || set == nullptr || m_pUnitsFormatter == nullptr)
        return false;
    // The areas come from the set's analysis of this type, whereas the sort order and the key for
    // the recipe parameters come from the page item's own analysis. m_pOwner needs no second test,
    // since a set was obtained through it.
    m_pAreaAnalysis = set->FindAnalysis(kAreaType, 0);
    const CAnalysis* own = m_pOwner->GetAnalysis();
    if (m_pAreaAnalysis == nullptr || own == nullptr || own->GetDisplayOptions() == nullptr)
        return false;
    const CProcessFile* file = m_pVekfile->GetProcessFile();
    m_bParameters = file != nullptr && file->GetRecipe() != nullptr &&
                    file->GetRecipe()->FindAnalysisParameters(own->GetType(), own->GetInstance()) != nullptr;
    m_nProbeOrder = own->GetDisplayOptions()->GetSortBy();
    // A second area when any shown run's results hold one.
    m_bSecondArea = false;
    // A run without the analysis, or with results of another class, counts as having no second
    // area.
    auto holdsSecond = [](const CVekfile* run) {
        const CAnalysis* analysis = run != nullptr ? run->FindAnalysis(kAreaType, 0, 0) : nullptr;
        const auto* results =
            analysis != nullptr ? dynamic_cast<const CAreaUnderCurveAnalysisResults*>(analysis->GetResults()) : nullptr;
        return results != nullptr && results->IsUserZoomColumnFilled() != 0;
    };
    if (m_pVekfile->IsBaseRunShown())
        m_bSecondArea = holdsSecond(m_pVekfile);
    // The search stops at the first visible overlay that has a second area, because one such run
    // is enough to give the whole grid the extra line. Hidden overlays have no say.
    for (int i = 0; !m_bSecondArea && i < m_pVekfile->GetOverlayCount(); ++i)
        if (m_pVekfile->IsOverlayVisible(i))
            m_bSecondArea = holdsSecond(m_pVekfile->GetOverlay(i));
    return true;
}

// The position counts probes in m_nProbeOrder, so it fits only the order that Prepare last stored.
// FindPositionAnalysis turns it into the analysis of the probe's run and an index into that run's
// results; area is 0 or 1. Returns null when the run has no area results.
const CAreaUnderCurveResult* CAnalysisAreaUnderCurveGrid::GetResultForProbe(int position, int area)
{
    int runIndex = -1, resultIndex = 0;
    const CAnalysis* analysis = FindPositionAnalysis(position, m_nProbeOrder, runIndex, resultIndex);
    auto* results = analysis != nullptr ? dynamic_cast<CAreaUnderCurveAnalysisResults*>(analysis->GetResults()) : nullptr;
    return results != nullptr ? results->GetEntry(resultIndex, area) : nullptr;
}

// WriteValues recognises a missing area by comparing with this same invalid text, so both must
// keep taking it from the formatter.
CString CAnalysisAreaUnderCurveGrid::FormatAreaCell(const CAreaUnderCurveResult* result) const
{
    if (result == nullptr || !result->HasArea())
        return CString(m_pUnitsFormatter->GetInvalidValueText().c_str());
    return CString(m_pUnitsFormatter->FormatTemperatureTime(result->GetArea()).c_str());
}

void CAnalysisAreaUnderCurveGrid::FillGrid()
{
    if (!Prepare())
        return;
    // The earlier lock state is put back afterwards instead of a plain unlock, so a caller that
    // already holds the lock keeps it.
    const BOOL locked = LockUpdate(TRUE);
    if (m_bParameters)
        Fill(GetOrientation() == 1);
    LockUpdate(locked);
    ResizeToParent(this, 0, 0);
    Redraw();
}

int CAnalysisAreaUnderCurveGrid::UpdateValues()
{
    if (!Prepare())
        return 0;
    RefreshUnderLock([&] { WriteValues(GetOrientation() == 1, true); });
    return 1;
}

void CAnalysisAreaUnderCurveGrid::Fill(bool probesInRows)
{
    const int t = m_pVekfile->CountProbesOfType(0, true);
    const int values = m_bSecondArea ? 2 : 1;
    // Both counts go to zero first, so nothing of the previous orientation carries over into the
    // new size. The counts leave out heading row 0 and heading column 0, so probes and areas start
    // at 1.
    SetRowCount(0, 0);
    SetColCount(0, 0);
    SetRowCount(static_cast<ROWCOL>(probesInRows ? t : values), 0);
    SetColCount(static_cast<ROWCOL>(probesInRows ? values : t), 0);
    ClearGrid(this);
    HideAllCells(this, false);
    MakeCellStatic(0, 0, LoadText(IDS_RESULT_GRID_PROBE_HEADER).GetString());
    SetRowHeight(0, 50);
    const CString unit(m_pUnitsFormatter->GetTemperatureTimeUnitText().c_str());
    // Each shown run's areas are measured above its own level.
    std::vector<SAreaRunResults> runs;
    // Yields null for a run without area results; such a run still gets its entry in the list,
    // paired with its index, where -1 stands for the base run.
    auto areaResults = [](const CAnalysis* analysis) {
        return analysis != nullptr ? dynamic_cast<const CAreaUnderCurveAnalysisResults*>(analysis->GetResults())
                                   : nullptr;
    };
    if (m_pVekfile->IsBaseRunShown())
        runs.push_back({areaResults(m_pAreaAnalysis), -1});
    for (int i = 0; i < m_pVekfile->GetOverlayCount(); ++i)
        if (m_pVekfile->IsOverlayVisible(i))
            runs.push_back({areaResults(GetRunAnalysis(i)), i});
    // Two lines are assumed as the least. With probes in rows the levels are joined by line breaks
    // and can raise this; in the other orientation they are joined by semicolons.
    int headingLines = 2;
    for (int v = 0; v < values; ++v) {
        const unsigned id = probesInRows ? (v == 0 ? 24057 : 24069) : (v == 0 ? 24058 : 24070);
        // The level the areas are measured above goes with them.
        CString heading = FormatText(id, unit);
        const std::string separator = probesInRows ? "\n" : "; ";
        if (const std::string base = FormatAreaBaseLevels(runs, v, *m_pUnitsFormatter, separator); !base.empty()) {
            heading += CString(((probesInRows ? "\n" : " ") + base).c_str());
            // Lines are the line breaks plus one, and the tallest heading wins. A heading with
            // four breaks makes 5 lines, and the row height becomes 50 * 5 / 3 = 83.
            headingLines = std::max(headingLines, 1 + static_cast<int>(std::count(heading.GetString(),
                                                                                heading.GetString() + heading.GetLength(), '\n')));
        }
        if (probesInRows)
            MakeCellStatic(0, static_cast<DWORD>(v + 1), heading.GetString());
        else
            MakeCellStatic(static_cast<DWORD>(v + 1), 0, heading.GetString());
    }
    // A heading of more lines than the row holds (a level for each run)
    // gets the room it needs.
    if (headingLines > 3)
        SetRowHeight(0, 50 * headingLines / 3);
    // One resource list serves both orientations: entries 0 and 1 are the probe and area columns
    // here, entries 2 and 3 the heading and probe columns of the other layout.
    if (probesInRows) {
        SetColWidth(0, ResourceListInt(IDS_AREA_WIDTHS, 0, 70));
        for (int v = 1; v <= values; ++v)
            SetColWidth(v, ResourceListInt(IDS_AREA_WIDTHS, 1, 110));
    } else {
        SetColWidth(0, ResourceListInt(IDS_AREA_WIDTHS, 2, 150));
        for (int c = 1; c <= t; ++c)
            SetColWidth(c, ResourceListInt(IDS_AREA_WIDTHS, 3, 90));
    }
    FinishSingleHeadingLayout(probesInRows, t, m_nProbeOrder, [&] { WriteValues(probesInRows, false); });
}

void CAnalysisAreaUnderCurveGrid::WriteValues(bool probesInRows, bool refreshing)
{
    const CString invalid(m_pUnitsFormatter->GetInvalidValueText().c_str());
    const int lastLine = probesInRows ? GetRowCount() : GetColCount();
    ForEachProbeLine(m_nProbeOrder, 0, 1, lastLine, refreshing, [&](int position, int line, CProbeResult* probe) {
        if (!probe->IsEnabled())
            return;
        // The second area depends on the first: if area 0 has no valid text, area 1 shows the
        // invalid text too, even when it holds a value.
        bool firstShown = false;
        for (int area = 0; area < (m_bSecondArea ? 2 : 1); ++area) {
            const CAreaUnderCurveResult* result = GetResultForProbe(position, area);
            CString text = FormatAreaCell(result);
            const bool shown = text != invalid && (area == 0 || firstShown);
            if (area == 0)
                firstShown = shown;
            if (!shown)
                text = invalid;
            const int row = probesInRows ? line : area + 1;
            const int col = probesInRows ? area + 1 : line;
            SetValueRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col)), text, gxOverride, 0);
            // A null result formats as the invalid text, which makes shown false, so the test of
            // shown must stay ahead of the access to result. The style is set for passing cells as
            // well, which clears a failure mark left by an earlier refresh.
            SetPassFailStyle(this, row, col, shown && (result->GetAlarmFlags() & kAreaAlarmBits) != 0);
        }
    });
}
