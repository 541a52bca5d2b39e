/*
 * Shows two figures per probe, the maximum and the time at the first level, as two columns or two
 * rows depending on the orientation. FillGrid and UpdateValues both start with Prepare, which
 * fetches the analyses, options and probe order again from the owner's results set; when it fails
 * the grid is left as it was. Fill then lays out the headings and hands WriteValues on as a
 * callback, while a refresh calls WriteValues alone. For an overlay's probe the figures come from
 * the overlay's own results set, but the limits come from the base run's recipe.
 */
#include "kalvix/analysisui/ui/result_grids/analysis_cabm_results_set_grid.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/result_grids/grid_formatting.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/temperature_limits.h"
#include "kalvix/model/recipes/furnace_recipe.h"
#include "kalvix/model/run/vekfile.h"

namespace analysis_cabm_results_set_grid {
constexpr int kCabmMaxMinType = 2;
constexpr int kCabmTimeAtType = 3;
constexpr unsigned IDS_CABM_PEAK_ROW_HEADER = 24060;
constexpr unsigned IDS_CABM_PEAK_COLUMN_HEADER = 33735;
constexpr unsigned IDS_CABM_TIME_ROW_HEADER = 33479;
constexpr unsigned IDS_CABM_TIME_COLUMN_HEADER = 33482;
constexpr unsigned IDS_CABM_ROW_WIDTHS = 33483;
constexpr unsigned IDS_CABM_COLUMN_WIDTHS = 33484;
} // namespace analysis_cabm_results_set_grid

using namespace analysis_cabm_results_set_grid;

CAnalysisCABMResultsSetGrid::CAnalysisCABMResultsSetGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                                                         CAnalysisViewOptions* viewOptions, QObject* notifyWnd)
    : CAnalysisGrid(owner, probeColours, viewOptions, notifyWnd)
{
}

int CAnalysisCABMResultsSetGrid::GetOrientation()
{
    return GetResultsSetOrientation();
}

// Renews the pointers and the probe order that the other methods rely on, so it has to succeed
// before Fill or WriteValues runs. On false some members may already have changed, which is why
// both callers stop at once.
bool CAnalysisCABMResultsSetGrid::Prepare()
{
    const CResultsSet* set = m_pOwner != nullptr ? m_pOwner->GetResultsSet() : nullptr;
    if (m_pVekfile == nullptr || set == nullptr)
        return false;
    m_pMaxMinAnalysis = set->FindAnalysis(kCabmMaxMinType, 0);
    m_pTimeAtAnalysis = set->FindAnalysis(kCabmTimeAtType, 0);
    m_pOptions = set->GetDisplayOptions(-1);
    if (m_pMaxMinAnalysis == nullptr || m_pTimeAtAnalysis == nullptr || m_pOptions == nullptr ||
        m_pMaxMinAnalysis->GetParameters() == nullptr || m_pUnitsFormatter == nullptr)
        return false;
    // Fill asks these parameters for the level named in the heading, so parameters of another
    // class count as a failure here.
    m_pTimeAtParameters = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(m_pTimeAtAnalysis->GetParameters());
    if (m_pTimeAtParameters == nullptr)
        return false;
    m_nProbeOrder = m_pOptions->GetSortBy();
    return true;
}

void CAnalysisCABMResultsSetGrid::FillGrid()
{
    if (!Prepare())
        return;
    FillUnderLock([&] {
        Fill(GetOrientation() == 1);
    });
}

int CAnalysisCABMResultsSetGrid::UpdateValues()
{
    const CResultsSet* set = m_pOwner != nullptr ? m_pOwner->GetResultsSet() : nullptr;
    if (m_pVekfile == nullptr || set == nullptr || m_pUnitsFormatter == nullptr || !Prepare())
        return 0;
    RefreshUnderLock([&] { WriteValues(GetOrientation() == 1, true); });
    return 1;
}

void CAnalysisCABMResultsSetGrid::Fill(bool probesInRows)
{
    const int t = m_pVekfile->CountProbesOfType(0, true);
    // Going down to zero first drops the previous layout, which may have had the other
    // orientation.
    SetRowCount(0, 0);
    SetColCount(0, 0);
    // The heading row and column have index 0 and are not counted: 6 probes make 6 rows by 2
    // columns, or 2 rows by 6 columns.
    SetRowCount(static_cast<ROWCOL>(probesInRows ? t : 2), 0);
    SetColCount(static_cast<ROWCOL>(probesInRows ? 2 : t), 0);
    ClearGrid(this);
    HideAllCells(this, false);
    MakeCellStatic(0, 0, LoadText(IDS_RESULT_GRID_PROBE_HEADER).GetString());
    SetRowHeight(0, 50);
    const CString unit(m_pUnitsFormatter->GetTemperatureUnitText().c_str());
    const int levels = m_pTimeAtParameters->GetLevelCount();
    CString level;
    // WriteValues reads the time for level 0 too, so heading and figures belong together. Without
    // a level the heading is filled with an empty text.
    if (levels > 0)
        level = CString(m_pUnitsFormatter->FormatTemperature(m_pTimeAtParameters->GetLevel(0)).c_str()) + unit;
    if (probesInRows) {
        MakeCellStatic(0, 1, FormatText(IDS_CABM_PEAK_ROW_HEADER, unit).GetString());
        MakeCellStatic(0, 2, FormatText(IDS_CABM_TIME_ROW_HEADER, level).GetString());
        for (int c = 0; c <= 2; ++c)
            SetColWidth(c, ResourceListInt(IDS_CABM_ROW_WIDTHS, c, 95));
    } else {
        MakeCellStatic(1, 0, FormatText(IDS_CABM_PEAK_COLUMN_HEADER, unit).GetString());
        MakeCellStatic(2, 0, FormatText(IDS_CABM_TIME_COLUMN_HEADER, level).GetString());
        SetColWidth(0, ResourceListInt(IDS_CABM_COLUMN_WIDTHS, 0, 150));
        for (int c = 1; c <= t; ++c)
            SetColWidth(c, ResourceListInt(IDS_CABM_COLUMN_WIDTHS, 1, 90));
    }
    FinishSingleHeadingLayout(probesInRows, t, m_nProbeOrder, [&] { WriteValues(probesInRows, false); });
}

// A negative run index stands for the base run, whose analyses Prepare has stored. For an overlay
// the set with the page's index is searched in that run. Null comes back when the overlay, its set
// or the analysis is missing, and WriteValues then shows the invalid text.
const CAnalysis* CAnalysisCABMResultsSetGrid::FindSetAnalysis(int runIndex, int type) const
{
    if (runIndex < 0)
        return type == kCabmMaxMinType ? m_pMaxMinAnalysis : m_pTimeAtAnalysis;
    const CVekfile* overlay = m_pVekfile->GetOverlay(runIndex);
    const int setIndex = m_pOwner->GetPage() != nullptr ? m_pOwner->GetPage()->GetResultsSetIndex() : -1;
    const CResultsSet* set = overlay != nullptr ? overlay->GetResultsSet(setIndex) : nullptr;
    return set != nullptr ? set->FindAnalysis(type, 0) : nullptr;
}

void CAnalysisCABMResultsSetGrid::WriteValues(bool probesInRows, bool refreshing)
{
    const CString invalid(m_pUnitsFormatter->GetInvalidValueText().c_str());
    // Limits are taken from a furnace recipe of the base run. With another recipe or none both
    // pointers stay null, and valid figures then count as passed.
    const CProcessFile* file = m_pVekfile->GetProcessFile();
    const auto* recipe = file != nullptr ? dynamic_cast<const CFurnaceRecipe*>(file->GetRecipe()) : nullptr;
    // A recipe keeps its limits always; left at their defaults they grade
    // nothing.
    const CTemperatureLimits* temperatureLimits = recipe != nullptr ? recipe->GetTemperatureLimits() : nullptr;
    const CTimeLimits* timeLimits = recipe != nullptr ? recipe->GetTimeLimits() : nullptr;
    if (const CTemperatureLimits unset; temperatureLimits != nullptr && temperatureLimits->IsEqual(&unset))
        temperatureLimits = nullptr;
    if (const CTimeLimits unset; timeLimits != nullptr && timeLimits->IsEqual(&unset))
        timeLimits = nullptr;
    const bool graded = m_pVekfile->GetRunType() == kSurveyRunType;
    // Read from the grid, so that on a refresh the run separators lying between the probe lines
    // are counted in.
    const int lastLine = probesInRows ? GetRowCount() : GetColCount();
    auto cell = [&](int line, int item, const CString& text) {
        const auto row = static_cast<ROWCOL>(probesInRows ? line : item);
        const auto col = static_cast<ROWCOL>(probesInRows ? item : line);
        SetValueRange(CGXRange(row, col), text, gxOverride, 0);
        return std::pair<int, int>(static_cast<int>(row), static_cast<int>(col));
    };
    ForEachProbeLine(m_nProbeOrder, 0, 1, lastLine, refreshing, [&](int position, int line, CProbeResult* probe) {
        // A disabled probe's cells are not written at all, not even with the invalid text.
        if (!probe->IsEnabled())
            return;
        const SProbePlace* place = FindPlace(position, m_nProbeOrder);
        if (place == nullptr)
            return;
        const CAnalysis* maxMin = FindSetAnalysis(place->runIndex, kCabmMaxMinType);
        const CAnalysis* timeAt = FindSetAnalysis(place->runIndex, kCabmTimeAtType);
        const auto* maxMinResults =
            maxMin != nullptr ? dynamic_cast<const CMaximumMinimumAnalysisResults*>(maxMin->GetResults()) : nullptr;
        const auto* timeAtResults =
            timeAt != nullptr ? dynamic_cast<const CTimeAtMeasurementAnalysisResults*>(timeAt->GetResults()) : nullptr;
        const CMaximumMinimumResult* peak = maxMinResults != nullptr ? maxMinResults->GetResult(place->resultIndex, 0) : nullptr;
        const CTimeAtMeasurementResult* time =
            timeAtResults != nullptr ? timeAtResults->GetResult(place->resultIndex, 0, 0) : nullptr;

        if (peak != nullptr && peak->IsValid()) {
            const double maximum = peak->GetMaximum();
            const auto [row, col] = cell(line, 1, CString(m_pUnitsFormatter->FormatTemperature(maximum).c_str()));
            // Grading needs three things: limits that differ from the defaults, a run of type 5
            // and a set value. If one is missing the state is kResultPassed, so on a run of type 4
            // even a very high maximum is shown as passed.
            const int state = temperatureLimits != nullptr && graded && !IsUnsetValue(maximum)
                                  ? temperatureLimits->Classify(maximum)
                                  : kResultPassed;
            SetStatusStyle(this, row, col, state);
        } else {
            const auto [row, col] = cell(line, 1, invalid);
            // False means no alarm: a probe without a usable result shows the invalid text but is
            // not marked as failed.
            SetPassFailStyle(this, row, col, false);
        }
        if (time != nullptr && time->IsValid()) {
            const CMilliseconds spent = time->GetTime();
            const auto [row, col] = cell(line, 2, CString(m_pUnitsFormatter->FormatTime(spent.GetMilliseconds()).c_str()));
            const int state = timeLimits != nullptr && graded && spent.GetMilliseconds() != kUnsetTime
                                  ? timeLimits->Classify(spent)
                                  : kResultPassed;
            SetStatusStyle(this, row, col, state);
        } else {
            const auto [row, col] = cell(line, 2, invalid);
            SetPassFailStyle(this, row, col, false);
        }
    });
}
