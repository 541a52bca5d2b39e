/*
 * Fills two read-only tables about a reflow survey: three figures for each temperature probe of
 * the run, and a short description of a run by file name, oven and recipe. For the profile grid,
 * Prepare looks up the survey analysis and the recipe's parameters, Fill builds the layout for the
 * current orientation, and WriteValues then reads the survey's results into it. The baseline grid
 * has a fixed layout and needs only the run and its process file. Both do their cell work inside
 * FillUnderLock, after the checks on their data.
 */
#include "kalvix/analysisui/ui/result_grids/analysis_reflow_marquon_grids.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/reflow_marquon_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/result_grids/grid_formatting.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/reflow_marquon_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"

namespace analysis_reflow_marquon_grids {
constexpr unsigned IDS_MARQUON_LARGEST_COLUMN = 24095;
constexpr unsigned IDS_MARQUON_LARGEST_ROW = 24096;
constexpr unsigned IDS_MARQUON_TIME_ROW = 24097;
constexpr unsigned IDS_MARQUON_MEAN_ROW = 24098;
// One width list serves both grids. Entries 0 to 3 are the profile grid's columns with probes in
// rows, 4 and 5 its heading and probe columns with probes in columns, 6 and 7 the two columns of
// the baseline grid.
constexpr unsigned IDS_MARQUON_WIDTHS = 24099;
constexpr unsigned IDS_MARQUON_TIME_COLUMN = 24100;
constexpr unsigned IDS_MARQUON_MEAN_COLUMN = 24110;
constexpr unsigned IDS_BASELINE_RUN = 24101;
constexpr unsigned IDS_BASELINE_OVEN = 24102;
constexpr unsigned IDS_BASELINE_RECIPE = 24103;
} // namespace analysis_reflow_marquon_grids

using namespace analysis_reflow_marquon_grids;

// --- the profile grid

CAnalysisReflowMarquonProfileGrid::CAnalysisReflowMarquonProfileGrid(CAnalysisViewPageItem* owner,
                                                                     const CProbeColors* probeColours,
                                                                     CAnalysisViewOptions* viewOptions,
                                                                     QObject* notifyWnd)
    : CAnalysisGrid(owner, probeColours, viewOptions, notifyWnd)
{
    m_bProbeLabels = 1;
}

// Missing parameters do not make this return false: they leave m_pParameters null, and FillGrid
// then skips Fill. A missing survey analysis does return false, since WriteValues reads its
// results through the pointer unchecked.
bool CAnalysisReflowMarquonProfileGrid::Prepare()
{
    const CResultsSet* set = m_pOwner != nullptr ? m_pOwner->GetResultsSet() : nullptr;
    if (m_pVekfile == nullptr || set == nullptr)
        return false;
    m_pSurveyAnalysis = set->FindAnalysis(kReflowSurveyType, 0);
    const CAnalysis* own = m_pOwner->GetAnalysis();
    if (m_pSurveyAnalysis == nullptr || own == nullptr || own->GetDisplayOptions() == nullptr)
        return false;
    const CProcessFile* file = m_pVekfile->GetProcessFile();
    // Cleared first so that a run without a recipe cannot keep the pointer found by an earlier
    // fill.
    m_pParameters = nullptr;
    if (file != nullptr && file->GetRecipe() != nullptr)
        m_pParameters = dynamic_cast<const CReflowMarquonAnalysisParameters*>(
            file->GetRecipe()->FindAnalysisParameters(own->GetType(), own->GetInstance()));
    return m_pUnitsFormatter != nullptr;
}

void CAnalysisReflowMarquonProfileGrid::FillGrid()
{
    if (!Prepare())
        return;
    FillUnderLock([&] {
        if (m_pParameters != nullptr)
            Fill(GetOrientation() == 1);
    });
}

void CAnalysisReflowMarquonProfileGrid::Fill(bool probesInRows)
{
    // The survey run's own probes only.
    const int t = m_pVekfile->CountProbesOfType(0, false);
    // Both counts go to zero before the new size is set, so the cells of a previous orientation
    // are not carried over.
    SetRowCount(0, 0);
    SetColCount(0, 0);
    SetRowCount(static_cast<ROWCOL>(probesInRows ? t : 3), 0);
    SetColCount(static_cast<ROWCOL>(probesInRows ? 3 : t), 0);
    ClearGrid(this);
    HideAllCells(this, false);
    MakeCellStatic(0, 0, LoadText(IDS_RESULT_GRID_PROBE_HEADER).GetString());
    SetRowHeight(0, 50);
    const CString unit(m_pUnitsFormatter->GetTemperatureUnitText().c_str());
    const CString time(TimeUnitLabel(*m_pUnitsFormatter).c_str());
    // The first index is the orientation and the second the item. The items have the same order as
    // the texts in WriteValues: largest difference, its time, mean difference; the second
    // therefore takes the time unit and the others the temperature unit.
    const unsigned headers[2][3] = {{IDS_MARQUON_LARGEST_COLUMN, IDS_MARQUON_TIME_COLUMN, IDS_MARQUON_MEAN_COLUMN},
                                    {IDS_MARQUON_LARGEST_ROW, IDS_MARQUON_TIME_ROW, IDS_MARQUON_MEAN_ROW}};
    for (int item = 1; item <= 3; ++item) {
        const CString text = FormatText(headers[probesInRows ? 1 : 0][item - 1], item == 2 ? time : unit);
        if (probesInRows)
            MakeCellStatic(0, static_cast<DWORD>(item), text.GetString());
        else
            MakeCellStatic(static_cast<DWORD>(item), 0, text.GetString());
    }
    if (probesInRows) {
        for (int c = 0; c <= 3; ++c)
            SetColWidth(c, ResourceListInt(IDS_MARQUON_WIDTHS, c, 95));
    } else {
        SetColWidth(0, ResourceListInt(IDS_MARQUON_WIDTHS, 4, 150));
        for (int c = 1; c <= t; ++c)
            SetColWidth(c, ResourceListInt(IDS_MARQUON_WIDTHS, 5, 90));
    }
    if (t > 0)
        SetCellsHorizontalAlignment(1, 1, static_cast<DWORD>(GetRowCount()), static_cast<DWORD>(GetColCount()), 2);
    // Overlays are left out and the probe order is fixed at 1, to match the count t above and the
    // plain walk through the run's probes in WriteValues.
    AddProbeButtons({.grid = this, .probesInRows = probesInRows ? 1 : 0, .firstRow = probesInRows ? 1 : 0,
                     .firstCol = probesInRows ? 0 : 1, .probeOrder = 1, .includeOverlays = 0, .measurementType = 0,
                     .unitKind = 0, .unitOnSecondLine = 0,
                     .minProbeColumnWidth = probesInRows ? static_cast<int>(GetColWidth(0)) : -1});
    WriteValues(probesInRows);
    MakeReadOnly(probesInRows);
    // Shading comes after the values, because writing a value also sets the style of its cell.
    if (probesInRows) {
        ShadeDisabledProbeRows(this, m_pVekfile, 1, 1, 0);
    } else {
        ShadeDisabledProbeColumns(this, m_pVekfile, 1, 1, 0);
        AutoSizeColumn(this, 0);
    }
}

// Walks the run's probes in their stored order and keeps two counters: the row in the survey
// results, from 0, and the line in the grid, from 1. Without results of the expected type, each
// enabled probe gets the invalid text in its three cells.
void CAnalysisReflowMarquonProfileGrid::WriteValues(bool probesInRows)
{
    const CString invalid(m_pUnitsFormatter->GetInvalidValueText().c_str());
    const auto* results =
        dynamic_cast<const CReflowMarquonAnalysisResults*>(m_pSurveyAnalysis->GetResults());
    const COleDateTime start = m_pVekfile->GetStartDateTime();
    const long long firstStart = m_pVekfile->GetFirstStartTime().GetMilliseconds();
    const long long duration = m_pVekfile->GetRunDuration().GetMilliseconds();
    const int count = m_pVekfile->GetProbeCount();
    const int lastLine = probesInRows ? GetRowCount() : GetColCount();
    int line = 1, row = 0;
    for (int local = 0; local < count && line <= lastLine; ++local) {
        const CProbeResult* probe = m_pVekfile->GetProbeResult(local);
        if (probe == nullptr || probe->GetMeasurementType() != 0)
            continue;
        // Both counters advance before the test for a disabled probe, so its line stays empty and
        // the probes after it still meet their own results.
        const int resultRow = row++;
        const int at = line++;
        if (!probe->IsEnabled())
            continue;
        const CReflowMarquonResult* result = results != nullptr ? results->GetEntry(resultRow, 0) : nullptr;
        const bool valid = result != nullptr && result->IsValid();
        // The survey holds differences from the baseline: they are shown as
        // differences, without the offset of a Fahrenheit temperature.
        const CString texts[3] = {
            valid ? CString(m_pUnitsFormatter->FormatTemperatureDifference(result->GetLargestDifference()).c_str()) : invalid,
            valid ? CString(m_pUnitsFormatter
                                ->FormatRunTime(start, firstStart, duration,
                                                result->GetLargestDifferenceTime().GetMilliseconds(), false, 0)
                                .c_str())
                  : invalid,
            valid ? CString(m_pUnitsFormatter->FormatTemperatureDifference(result->GetMeanDifferenceDegrees()).c_str()) : invalid};
        for (int item = 1; item <= 3; ++item) {
            const int r = probesInRows ? at : item;
            const int c = probesInRows ? item : at;
            SetValueRange(CGXRange(static_cast<ROWCOL>(r), static_cast<ROWCOL>(c)), texts[item - 1], gxOverride, 0);
            // The grade is read only from a valid result. The other branch gives the cell the
            // plain style, so no colour suggests a grade.
            if (valid)
                SetStatusStyle(this, r, c, result->GetStatus());
            else
                SetPassFailStyle(this, r, c, false);
        }
    }
}

// --- the baseline grid

CAnalysisReflowMarquonBaselineGrid::CAnalysisReflowMarquonBaselineGrid(CAnalysisViewPageItem* owner,
                                                                       const CProbeColors* probeColours,
                                                                       CAnalysisViewOptions* viewOptions,
                                                                       QObject* notifyWnd)
    : CAnalysisGrid(owner, probeColours, viewOptions, notifyWnd)
{
}

void CAnalysisReflowMarquonBaselineGrid::FillGrid()
{
    if (m_pVekfile == nullptr || m_pOwner == nullptr)
        return;
    // The bare file name: no folder, no extension.
    CString name = m_pVekfile->GetFilename();
    // With one kind of separator a single search finds the last folder. The folder goes before the
    // extension, so a dot in a folder name cannot cut the text: runs.old/base gives base.
    name.Replace('\\', '/');
    if (const int slash = name.ReverseFind('/'); slash >= 0)
        name = name.Mid(slash + 1);
    // Only the last extension is removed, so base.v1.dat becomes base.v1. A dot in first place is
    // kept, as cutting there would leave an empty name.
    if (const int dot = name.ReverseFind('.'); dot > 0)
        name = name.Left(dot);
    const CProcessFile* file = m_pVekfile->GetProcessFile();
    // A run without process file, recipe or oven still gets its three lines, with an empty text
    // for what is absent.
    const CString recipe = file != nullptr && file->GetRecipe() != nullptr ? file->GetRecipe()->GetName() : CString();
    const CString oven = file != nullptr && file->GetOven() != nullptr ? file->GetOven()->GetManufacturer() : CString();

    FillUnderLock([&] {
        SetRowCount(0, 0);
        SetColCount(0, 0);
        // The counts leave out row 0 and column 0, so this makes a label column 0, a value column
        // 1 and the text rows 1 to 3 below the header row.
        SetColCount(1, 0);
        SetRowCount(3, 0);
        ClearGrid(this);
        HideAllCells(this, false);
        SetColWidth(0, ResourceListInt(IDS_MARQUON_WIDTHS, 6, 120));
        SetColWidth(1, ResourceListInt(IDS_MARQUON_WIDTHS, 7, 250));
        const std::pair<unsigned, CString> lines[3] = {
            {IDS_BASELINE_RUN, name}, {IDS_BASELINE_OVEN, oven}, {IDS_BASELINE_RECIPE, recipe}};
        for (int i = 0; i < 3; ++i) {
            MakeCellStatic(static_cast<DWORD>(i + 1), 0, LoadText(lines[i].first).GetString());
            SetValueRange(CGXRange(static_cast<ROWCOL>(i + 1), 1), lines[i].second, gxOverride, 0);
        }
        EnableAllCells(FALSE);
        EnableColSizing(FALSE);
        EnableRowSizing(FALSE);
        EnableCellSelection(FALSE);
        EnableHeaders(TRUE, FALSE);
        EnableCells(DWORD(0), DWORD(0), DWORD(3), DWORD(1), FALSE);
    });
}
