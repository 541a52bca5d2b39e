/*
 * Lays out and fills a grid of cure results, one group of lines per cure schedule and, when
 * calculating per zone, per zone too. FillGrid picks the layout from the zone calculation type and
 * hands it to Build, which records each group's schedule, zone and first value line in m_groups,
 * draws the headings and then calls WriteValues. UpdateValues writes through the same WriteValues,
 * so m_groups is the shared map from results to cells. Both entry points run Prepare first,
 * because the other methods use the owner, run file, formatter and parameters it checks.
 */
#include "kalvix/analysisui/ui/result_grids/analysis_vantrel_value_grid.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/vantrel_value_analysis_results.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/result_grids/grid_formatting.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"

namespace {
constexpr unsigned IDS_CURE_GROUP_TITLE = 33972;
constexpr unsigned IDS_CURE_VALUE_TITLE = 33977;
constexpr unsigned IDS_CURE_TIME_HEADING = 33974;
constexpr unsigned IDS_CURE_VALUE_HEADING = 33975;
constexpr unsigned IDS_CURE_TIME_ROW = 33980;
constexpr unsigned IDS_CURE_VALUE_ROW = 33748;
// The three width ids name lists that ResourceListInt reads by index, while the ids above are
// loaded as text.
constexpr unsigned IDS_CURE_ROW_WIDTHS = 33971;
constexpr unsigned IDS_CURE_VALUE_WIDTHS = 33976;
constexpr unsigned IDS_CURE_COLUMN_WIDTHS = 33978;
// The mask is 7, and one matching bit in a result's alarm flags is enough to mark its value as
// failed.
constexpr unsigned kCureAlarmBits = 1 | 2 | 4;
} // namespace

CAnalysisVantrelValueGrid::CAnalysisVantrelValueGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                                                     CAnalysisViewOptions* viewOptions, QObject* notifyWnd)
    : CAnalysisGrid(owner, probeColours, viewOptions, notifyWnd)
{
    m_bProbeLabels = 1;
}

// Looks the parameters and probe order up again on each call, so a recipe or display option
// changed since the last fill is picked up. It returns false when something needed is absent, and
// callers then leave the grid as it is.
bool CAnalysisVantrelValueGrid::Prepare()
{
    const CAnalysis* analysis = m_pOwner != nullptr ? m_pOwner->GetAnalysis() : nullptr;
    if (analysis == nullptr || m_pVekfile == nullptr || m_pUnitsFormatter == nullptr)
        return false;
    // The cast gives null when the recipe's parameters are of another kind, which makes Prepare
    // fail.
    m_pParameters = dynamic_cast<CVantrelValueAnalysisParameters*>(FindRecipeParameters());
    m_nProbeOrder = analysis->GetDisplayOptions() != nullptr ? analysis->GetDisplayOptions()->GetSortBy() : 1;
    return m_pParameters != nullptr;
}

// Returns the kinds of time to show as 0 for low, 1 for middle and 2 for high. These numbers also
// select the heading temperature, the column width and the result getter, so they must keep their
// meaning. It uses the owner and its analysis unchecked and relies on Prepare having succeeded.
std::vector<int> CAnalysisVantrelValueGrid::ShownTimes() const
{
    std::vector<int> shown;
    // Missing options, or options of another type, give null here, and then all three times are
    // shown.
    const auto* options =
        dynamic_cast<const CVantrelValueAnalysisDisplayOptions*>(m_pOwner->GetAnalysis()->GetDisplayOptions());
    // Low, middle and high in that order.
    if (options == nullptr || options->GetTimeAboveLowShown())
        shown.push_back(0);
    if (options == nullptr || options->GetTimeAboveMidShown())
        shown.push_back(1);
    if (options == nullptr || options->GetTimeAboveHighShown())
        shown.push_back(2);
    return shown;
}

// The upper limit itself still shows: -3 is formatted as 0, 9999 as a number, and 9999.5 becomes
// the invalid text.
CString CAnalysisVantrelValueGrid::FormatValue(double value) const
{
    if (value < 0.0)
        value = 0.0;
    if (value > kLargestValue)
        return CString(m_pUnitsFormatter->GetInvalidValueText().c_str());
    return CString(m_pUnitsFormatter->FormatValue(value, 0).c_str());
}

// Finds the analysis that holds the probe at this position, then reads its result for the zone and
// schedule. It returns null when no analysis is found or its results are of another type, so
// callers must check.
const CVantrelValueResult* CAnalysisVantrelValueGrid::GetResultForProbe(int position, int probeOrder, int schedule,
                                                                       int zone)
{
    int runIndex = -1, resultIndex = 0;
    const CAnalysis* analysis = FindPositionAnalysis(position, probeOrder, runIndex, resultIndex);
    const auto* results =
        analysis != nullptr ? dynamic_cast<const CVantrelValueAnalysisResults*>(analysis->GetResults()) : nullptr;
    return results != nullptr ? results->GetResultAt(resultIndex, zone, schedule) : nullptr;
}

void CAnalysisVantrelValueGrid::FillGrid()
{
    if (!Prepare())
        return;
    // The previous lock state is kept and put back below. Build may return early, but control
    // still comes back here, so the grid is not left locked.
    const BOOL locked = LockUpdate(TRUE);
    const CZoneCalculation& zones = m_pParameters->GetZoneCalculation();
    const bool rows = GetOrientation() == 1;
    if (zones.GetCalculationType() == 1) {
        // Zero zones with index -1 means the whole run: one group per schedule and no zone in the
        // titles.
        Build(rows, 0, -1);
    } else if (zones.GetCalculationType() == 2) {
        int first = 0, last = 0;
        zones.GetRange(first, last, 0);
        // The zone index only affects the titles. Build stores zone 0 in the groups of a range,
        // and results are looked up with that.
        Build(rows, 0, m_pVekfile->GetOven()->GetHeatedZoneIndex(first) - 1);
    } else if (zones.GetCalculationType() == 0) {
        // Here each schedule is repeated for every zone, so the group count is zones times
        // schedules.
        Build(rows, m_pVekfile->GetOven()->GetZoneCount(0, 1), -1);
    }
    LockUpdate(locked);
    ResizeToParent(this, 0, 0);
    Redraw();
}

// Returns 0 when Prepare fails and 1 otherwise. The values are written with refreshing set to
// true, whereas Build passes false.
int CAnalysisVantrelValueGrid::UpdateValues()
{
    if (!Prepare())
        return 0;
    RefreshForCalculation(*m_pParameters, {1, 2}, [&](bool probesInRows) { WriteValues(probesInRows, true); });
    return 1;
}

// Rebuilds the whole grid. A positive zones gives one set of groups per zone; with zones at 0
// there is a single set, and zoneIndex names the zone for the titles, or is -1 for none.
void CAnalysisVantrelValueGrid::Build(bool probesInRows, int zones, int zoneIndex)
{
    const int schedules = m_pParameters->GetCureScheduleCount();
    // A per-zone calculation with no zones would otherwise look like a whole run, since both
    // arrive as 0 and -1. On this return the earlier contents stay.
    if (schedules == 0 || (zones == 0 && zoneIndex == -1 && m_pParameters->GetZoneCalculation().GetCalculationType() == 0))
        return;
    const std::vector<int> times = ShownTimes();
    const int s = static_cast<int>(times.size());
    const int t = m_pVekfile->CountProbesOfType(0, true);
    const int zoneGroups = zones > 0 ? zones : 1;
    m_groups.clear();
    int at = 1;
    for (int z = 0; z < zoneGroups; ++z)
        for (int k = 0; k < schedules; ++k) {
            m_groups.push_back({k, zones > 0 ? z : 0, probesInRows ? at : at + 1});
            at += s + 2;
        }
    // In that example at ends at 11. Probes in rows need 9 columns, as no spacer follows the last
    // group; probes in columns need 10 rows.
    const int lines = at - (probesInRows ? 2 : 1);
    SetRowCount(0, 0);
    SetColCount(0, 0);
    if (probesInRows) {
        // One row more than the probes, because rows 0 and 1 both hold headings and the probes
        // start at row 2.
        SetRowCount(static_cast<ROWCOL>(t + 1), 0);
        SetColCount(static_cast<ROWCOL>(lines), 0);
    } else {
        SetRowCount(static_cast<ROWCOL>(lines), 0);
        SetColCount(static_cast<ROWCOL>(t), 0);
    }
    ClearGrid(this);
    HideAllCells(this, false);
    MakeCellStatic(0, 0, LoadText(IDS_RESULT_GRID_PROBE_HEADER).GetString());
    const CString temperatureUnit(m_pUnitsFormatter->GetTemperatureUnitText().c_str());
    const CString timeUnit(TimeUnitLabel(*m_pUnitsFormatter).c_str());
    // Builds a time heading from the schedule's matching temperature. The schedule numbers its
    // temperatures the other way round: low (0) is GetTemperature3 and high (2) is
    // GetTemperature1. The order must agree with the getters chosen in WriteValues, or times would
    // stand under the wrong temperature.
    auto timeText = [&](unsigned id, const CCureSchedule& schedule, int which) {
        const CDegreesC temperature = which == 0   ? schedule.GetTemperature3()
                                      : which == 1 ? schedule.GetTemperature2()
                                                   : schedule.GetTemperature1();
        return FillArguments(LoadText(id), {CString(m_pUnitsFormatter->FormatTemperature(temperature.GetCelsius()).c_str()),
                                            temperatureUnit, timeUnit});
    };
    if (probesInRows) {
        SetCoveredCellsRowCol(0, 0, 1, 0, 0);
        SetColWidth(0, ResourceListInt(IDS_CURE_ROW_WIDTHS, 0, 70));
        SetRowHeight(0, 15);
        SetRowHeight(1, 35);
    } else {
        SetRowHeight(0, 50);
        SetColWidth(0, ResourceListInt(IDS_CURE_COLUMN_WIDTHS, 0, 150));
        for (int c = 1; c <= t; ++c)
            SetColWidth(c, ResourceListInt(IDS_CURE_COLUMN_WIDTHS, 1, 80));
    }
    for (size_t g = 0; g < m_groups.size(); ++g) {
        const SGroup& group = m_groups[g];
        const CCureSchedule* schedule = m_pParameters->GetCureSchedule(group.schedule);
        const int zone = zones > 0 ? group.zone : zoneIndex;
        CString title;
        title.Format("%d", group.schedule + 1);
        // A narrow group over a row of probes (the value alone, or one time
        // beside it) takes the short title and the short zone label; a
        // title row over the probe columns always has room for the long ones.
        const bool narrow = probesInRows && (zone >= 0 ? s < 2 : s == 0);
        CString format = LoadText(narrow ? IDS_CURE_VALUE_TITLE : IDS_CURE_GROUP_TITLE);
        // The one-based schedule number is put in by replacing the placeholder, so schedule 0 is
        // titled 1.
        format.Replace("%d", title.GetString());
        if (zone >= 0)
            format += " " + GetZoneText(zone, narrow ? 1 : 0, 1, -1);
        if (probesInRows) {
            MakeCellStatic(0, static_cast<DWORD>(group.first), format.GetString());
            SetCellHorizontalAlignment(0, static_cast<DWORD>(group.first), 1);
            // The title spans the group's times and its value, which is s + 1 columns: first 6
            // with three times covers columns 6 to 9.
            SetCoveredCellsRowCol(0, static_cast<ROWCOL>(group.first), 0, static_cast<ROWCOL>(group.first + s), 0);
            for (int i = 0; i <= s; ++i) {
                const auto col = static_cast<DWORD>(group.first + i);
                const CString heading = i < s && schedule != nullptr ? timeText(IDS_CURE_TIME_HEADING, *schedule, times[static_cast<size_t>(i)])
                                                                     : LoadText(IDS_CURE_VALUE_HEADING);
                MakeCellAHeader(1, col, heading.GetString());
                SetCellTextFormatting(1, col, 1);
                SetCellHorizontalAlignment(1, col, 1);
                // The width is picked by the kind of time and not by its place, with 3 for the
                // value. Hiding the low time therefore leaves the other columns their own widths.
                SetColWidth(group.first + i, ResourceListInt(IDS_CURE_VALUE_WIDTHS, i < s ? times[static_cast<size_t>(i)] : 3, 90));
            }
            if (g + 1 < m_groups.size())
                MakeSpacerBlock(0, group.first + s + 1, t + 1, group.first + s + 1, this);
        } else {
            // In this layout first already points below the title, so the title row is the line
            // before it.
            const auto title_row = static_cast<DWORD>(group.first - 1);
            MakeCellStatic(title_row, 0, format.GetString());
            SetCoveredCellsRowCol(title_row, 0, title_row, static_cast<ROWCOL>(t), 0);
            SetCellHorizontalAlignment(title_row, 0, 1);
            SetCellTextFormatting(title_row, 0, 1);
            SetRowHeight(static_cast<int>(title_row), 15);
            for (int i = 0; i <= s; ++i) {
                const CString heading = i < s && schedule != nullptr ? timeText(IDS_CURE_TIME_ROW, *schedule, times[static_cast<size_t>(i)])
                                                                     : LoadText(IDS_CURE_VALUE_ROW);
                MakeCellStatic(static_cast<DWORD>(group.first + i), 0, heading.GetString());
            }
        }
    }
    if (t > 0 && lines > 0)
        SetCellsHorizontalAlignment(probesInRows ? 2 : 1, 1, static_cast<DWORD>(GetRowCount()),
                                    static_cast<DWORD>(GetColCount()), 2);
    AddProbeButtons({.grid = this, .probesInRows = probesInRows ? 1 : 0, .firstRow = probesInRows ? 2 : 0,
                     .firstCol = probesInRows ? 0 : 1, .probeOrder = m_nProbeOrder, .includeOverlays = 1,
                     .measurementType = 0, .unitKind = 0, .unitOnSecondLine = 0});
    // Must come after m_groups and the grid size are set, since the cells are addressed through
    // both.
    WriteValues(probesInRows, false);
    FinishProbeLayout(probesInRows, probesInRows ? 2 : 1, m_nProbeOrder, probesInRows);
    // Column 0 holds the long row headings here, so it is sized once they are all written.
    if (!probesInRows)
        AutoSizeColumn(this, 0);
}

// Writes each enabled probe's results into the cells that m_groups assigns. Cells of a disabled
// probe, or of a group without a result, are not touched.
void CAnalysisVantrelValueGrid::WriteValues(bool probesInRows, bool refreshing)
{
    if (m_pParameters == nullptr || m_pParameters->GetCureScheduleCount() == 0 || m_groups.empty())
        return;
    // The number of times sets the offset of the value within a group, so it must equal the number
    // Build used for the layout.
    const std::vector<int> times = ShownTimes();
    const int s = static_cast<int>(times.size());
    const CString invalid(m_pUnitsFormatter->GetInvalidValueText().c_str());
    const int lastLine = probesInRows ? GetRowCount() : GetColCount();
    ForEachProbeLine(m_nProbeOrder, 0, probesInRows ? 2 : 1, lastLine, refreshing, [&](int position, int line, CProbeResult* probe) {
        if (!probe->IsEnabled())
            return;
        for (const SGroup& group : m_groups) {
            const CVantrelValueResult* result = GetResultForProbe(position, m_nProbeOrder, group.schedule, group.zone);
            if (result == nullptr)
                continue;
            for (int i = 0; i <= s; ++i) {
                const int row = probesInRows ? line : group.first + i;
                const int col = probesInRows ? group.first + i : line;
                const auto range = CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col));
                // An invalid result puts the invalid text in all of the group's cells, times
                // included, and sets no pass or fail style.
                if (!result->IsValid()) {
                    SetValueRange(range, invalid, gxOverride, 0);
                    continue;
                }
                if (i < s) {
                    const int which = times[static_cast<size_t>(i)];
                    const CMilliseconds time = which == 0   ? result->GetTimeAboveLow()
                                               : which == 1 ? result->GetTimeAboveMid()
                                                            : result->GetTimeAboveHigh();
                    SetValueRange(range, CString(m_pUnitsFormatter->FormatTime(time.GetMilliseconds()).c_str()), gxOverride, 0);
                    SetPassFailStyle(this, row, col, false);
                } else {
                    SetValueRange(range, FormatValue(result->GetCureValue()), gxOverride, 0);
                    // Only the value reflects the alarm flags; the times above pass false whatever
                    // the flags hold.
                    SetPassFailStyle(this, row, col, (result->GetAlarmFlags() & kCureAlarmBits) != 0);
                }
            }
        }
    });
}
