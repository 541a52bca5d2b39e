/*
 * Fills a grid with up to four values per temperature probe, with the probes either in rows or in
 * columns. Prepare has to succeed first, because the other methods use the parameters, analysis
 * and formatter it checks. Fill sizes the grid, writes headings and probe buttons, and then lets
 * WriteValues fill the cells; a refresh calls WriteValues alone. Both take their list of value
 * groups from ShownGroups, so a change in the display switches needs a new fill before the cells
 * match their headings again.
 */
#include "kalvix/analysisui/ui/result_grids/analysis_qi_grid.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/qi_analysis_results.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/result_grids/grid_formatting.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/qi_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"

namespace {
constexpr unsigned IDS_QI_UNIT = 33809;
constexpr unsigned IDS_QI_ROW_WIDTHS = 33807;
constexpr unsigned IDS_QI_COLUMN_WIDTHS = 33817;
constexpr unsigned IDS_QI_RANGE_TO = 33677;
// In degrees Celsius; the low and high settings are distances from this point, not temperatures of
// their own.
constexpr double kQuartzTransition = 573.0;
// Describes one value group. A slope group has the unit put into its heading and its value
// formatted as a slope; the others are shown as an index. Any one of the alarm bits is enough to
// mark the cell.
struct SQIGroup
{
    unsigned rowsHeading;
    unsigned columnsHeading;
    bool slope;
    unsigned alarmBits;
};
// The position in this table is the group number used everywhere: for the display switch, the
// width list and the values array in WriteValues. Reordering one means reordering all of them.
constexpr SQIGroup kQIGroups[4] = {
    {33810, 33813, true, 1 | 2}, {33812, 33815, true, 4 | 8}, {33838, 33842, false, 32}, {33840, 33844, false, 16}};
} // namespace

CAnalysisQIGrid::CAnalysisQIGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                                 CAnalysisViewOptions* viewOptions, QObject* notifyWnd)
    : CAnalysisGrid(owner, probeColours, viewOptions, notifyWnd)
{
    m_bProbeLabels = 1;
}

bool CAnalysisQIGrid::Prepare()
{
    const CAnalysis* analysis = m_pOwner != nullptr ? m_pOwner->GetAnalysis() : nullptr;
    if (analysis == nullptr || m_pVekfile == nullptr || m_pUnitsFormatter == nullptr)
        return false;
    m_pParameters = dynamic_cast<CQIAnalysisParameters*>(FindRecipeParameters(9));
    // Without display options the probe order falls back to 1.
    m_nProbeOrder = analysis->GetDisplayOptions() != nullptr ? analysis->GetDisplayOptions()->GetSortBy() : 1;
    return m_pParameters != nullptr;
}

std::vector<int> CAnalysisQIGrid::ShownGroups() const
{
    std::vector<int> groups;
    const CAnalysisDisplayOptions* options = m_pOwner->GetAnalysis()->GetDisplayOptions();
    for (int g = 0; g < 4; ++g)
        if (options != nullptr && options->GetSwitch(g) != 0)
            groups.push_back(g);
    // With every switch off, or no options at all, group 0 is shown, so there is at least one
    // value line. Switches 1 and 3 alone give the list 1, 3.
    if (groups.empty())
        groups.push_back(0);
    return groups;
}

CString CAnalysisQIGrid::FormatIndex(double value) const
{
    // Values below zero or above the largest index are shown as the invalid text instead of a
    // number.
    if (value < 0.0 || value > kLargestIndex)
        return CString(m_pUnitsFormatter->GetInvalidValueText().c_str());
    return CString(m_pUnitsFormatter->FormatValue(value, 2).c_str());
}

CString CAnalysisQIGrid::BandTitle() const
{
    // A low setting of 20 and a high one of 30 give a band from 553 to 603 degrees Celsius, shown
    // in the user's unit. The unit text is added once, after the second temperature.
    CString title(m_pUnitsFormatter->FormatTemperature(kQuartzTransition - m_pParameters->GetLowTemperature().GetCelsius()).c_str());
    title += " " + LoadText(IDS_QI_RANGE_TO) + " ";
    title += m_pUnitsFormatter->FormatTemperature(kQuartzTransition + m_pParameters->GetHighTemperature().GetCelsius()).c_str();
    title += m_pUnitsFormatter->GetTemperatureUnitText().c_str();
    return title;
}

const CQIResult* CAnalysisQIGrid::GetResultForProbe(int position)
{
    int runIndex = -1, resultIndex = 0;
    // The probe may belong to an overlay, so both the analysis and the row in its results come
    // from the lookup. A missing analysis, results of another kind or a missing row all end in
    // null.
    const CAnalysis* analysis = FindPositionAnalysis(position, m_nProbeOrder, runIndex, resultIndex);
    auto* results = analysis != nullptr ? dynamic_cast<CQIAnalysisResults*>(analysis->GetResults()) : nullptr;
    return results != nullptr ? dynamic_cast<const CQIResult*>(results->GetResult(resultIndex)) : nullptr;
}

void CAnalysisQIGrid::FillGrid()
{
    // Only calculation type 1 is laid out; for other types the grid is left untouched.
    if (!Prepare() || m_pParameters->GetZoneCalculation().GetCalculationType() != 1)
        return;
    FillUnderLock([&] { Fill(GetOrientation() == 1); });
}

int CAnalysisQIGrid::UpdateValues()
{
    if (!Prepare())
        return 0;
    RefreshForCalculation(*m_pParameters, {1, 2}, [&](bool probesInRows) { WriteValues(probesInRows, true); });
    return 1;
}

void CAnalysisQIGrid::Fill(bool probesInRows)
{
    const std::vector<int> groups = ShownGroups();
    const int n = static_cast<int>(groups.size());
    const int t = m_pVekfile->CountProbesOfType(0, true);
    SetRowCount(0, 0);
    SetColCount(0, 0);
    // Probes in rows need heading rows 0 and 1; probes in columns need row 0 for the probes and
    // row 1 for the band title. Four probes and two groups give 5 rows by 2 columns, or 3 rows by
    // 4 columns, besides row 0 and column 0.
    SetRowCount(static_cast<ROWCOL>(probesInRows ? t + 1 : n + 1), 0);
    SetColCount(static_cast<ROWCOL>(probesInRows ? n : t), 0);
    ClearGrid(this);
    HideAllCells(this, false);
    MakeCellStatic(0, 0, LoadText(IDS_RESULT_GRID_PROBE_HEADER).GetString());
    // The unit text names its two parts %1 (temperature) and %2 (slope time).
    CString unit = LoadText(IDS_QI_UNIT);
    unit.Replace("%1", m_pUnitsFormatter->GetTemperatureUnitText().c_str());
    unit.Replace("%2", m_pUnitsFormatter->GetSlopeUnitText().c_str());
    auto heading = [&](int group) {
        const SQIGroup& entry = kQIGroups[group];
        CString text = LoadText(probesInRows ? entry.rowsHeading : entry.columnsHeading);
        if (entry.slope)
            text.Replace("%s", unit.GetString());
        return text;
    };
    if (probesInRows) {
        SetCoveredCellsRowCol(0, 0, 1, 0, 0);
        MakeCellStatic(0, 1, BandTitle().GetString());
        SetCoveredCellsRowCol(0, 1, 0, static_cast<ROWCOL>(n), 0);
        SetCellHorizontalAlignment(0, 1, 1);
        SetRowHeight(0, 15);
        SetRowHeight(1, 35);
        SetColWidth(0, ResourceListInt(IDS_QI_ROW_WIDTHS, 0, 70));
        for (int i = 0; i < n; ++i) {
            MakeCellAHeader(1, static_cast<DWORD>(i + 1), heading(groups[static_cast<size_t>(i)]).GetString());
            SetCellTextFormatting(1, static_cast<DWORD>(i + 1), 1);
            SetCellHorizontalAlignment(1, static_cast<DWORD>(i + 1), 1);
            // The width is looked up by group number, not by column, so a group keeps its width
            // whichever others are shown. Groups 1 and 3 use entries 2 and 4.
            SetColWidth(i + 1, ResourceListInt(IDS_QI_ROW_WIDTHS, 1 + groups[static_cast<size_t>(i)], 95));
        }
    } else {
        SetRowHeight(0, 50);
        SetColWidth(0, ResourceListInt(IDS_QI_COLUMN_WIDTHS, 0, 150));
        for (int c = 1; c <= t; ++c)
            SetColWidth(c, ResourceListInt(IDS_QI_COLUMN_WIDTHS, 1, 80));
        MakeCellStatic(1, 0, BandTitle().GetString());
        SetCoveredCellsRowCol(1, 0, 1, static_cast<ROWCOL>(t), 0);
        SetCellHorizontalAlignment(1, 0, 1);
        SetCellTextFormatting(1, 0, 1);
        SetRowHeight(1, 15);
        for (int i = 0; i < n; ++i)
            MakeCellStatic(static_cast<DWORD>(i + 2), 0, heading(groups[static_cast<size_t>(i)]).GetString());
    }
    // With no probes the block would end before it starts, so the alignment is skipped.
    if (t > 0)
        SetCellsHorizontalAlignment(2, 1, static_cast<DWORD>(GetRowCount()), static_cast<DWORD>(GetColCount()), 2);
    AddProbeButtons({.grid = this, .probesInRows = probesInRows ? 1 : 0, .firstRow = probesInRows ? 2 : 0,
                     .firstCol = probesInRows ? 0 : 1, .probeOrder = m_nProbeOrder, .includeOverlays = 1,
                     .measurementType = 0, .unitKind = 0, .unitOnSecondLine = 0});
    WriteValues(probesInRows, false);
    FinishProbeLayout(probesInRows, probesInRows ? 2 : 1, m_nProbeOrder, probesInRows);
    // In this orientation column 0 holds the group headings, so it is fitted once they have all
    // been written.
    if (!probesInRows)
        AutoSizeColumn(this, 0);
}

void CAnalysisQIGrid::WriteValues(bool probesInRows, bool refreshing)
{
    const std::vector<int> groups = ShownGroups();
    const CString invalid(m_pUnitsFormatter->GetInvalidValueText().c_str());
    const int lastLine = probesInRows ? GetRowCount() : GetColCount();
    ForEachProbeLine(m_nProbeOrder, 0, probesInRows ? 2 : 1, lastLine, refreshing, [&](int position, int line, CProbeResult* probe) {
        // The value cells of a disabled probe are left as they are, without even the invalid text.
        if (!probe->IsEnabled())
            return;
        const CQIResult* result = GetResultForProbe(position);
        const bool valid = result != nullptr && result->IsValid();
        for (size_t i = 0; i < groups.size(); ++i) {
            const int g = groups[i];
            const int row = probesInRows ? line : static_cast<int>(i) + 2;
            const int col = probesInRows ? static_cast<int>(i) + 1 : line;
            CString text = invalid;
            if (valid) {
                // Listed in the order of kQIGroups and indexed by group number, not by the place
                // among the shown groups.
                const double values[4] = {result->GetHeatingRate(), result->GetCoolingRate(), result->GetHeatingIndex(),
                                          result->GetCoolingIndex()};
                text = kQIGroups[g].slope ? CString(m_pUnitsFormatter->FormatSlope(values[g]).c_str()) : FormatIndex(values[g]);
            }
            SetValueRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col)), text, gxOverride, 0);
            // The validity test comes first because the result may be null. The style is set for
            // either outcome, not just for an alarm.
            SetPassFailStyle(this, row, col, valid && (result->GetAlarmFlags() & kQIGroups[g].alarmBits) != 0);
        }
    });
}
