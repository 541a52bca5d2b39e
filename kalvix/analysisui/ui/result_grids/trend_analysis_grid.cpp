/*
 * Lays out a trend analysis as a grid with one line for each probe that has values, down the rows
 * or across the columns, and lets probe buttons take probes in and out of the trend. FillGrid
 * keeps the formatter, parameter set and probe count in members, then runs Fill for the layout,
 * AddTrendProbeButtons for the buttons and WriteValues for the numbers, in that order. The three
 * share one numbering of lines, so a change to it in one has to be made in the others. The click
 * handlers change the trend itself and post a message through NotifyChange; they write no values
 * into the grid.
 */
#include "kalvix/analysisui/ui/result_grids/trend_analysis_grid.h"

#include "kalvix/controls/ui/grids/grid_text_measure.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/analysis_value_text.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/result_grids/grid_formatting.h"
#include "kalvix/analysisui/ui/texts/trend_value_texts.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "kalvix/spc/trend_analysis.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/registered_message.h"

namespace trend_analysis_grid {
constexpr unsigned IDS_TREND_MAXIMUM = 33466;
constexpr unsigned IDS_TREND_MINIMUM = 33467;
constexpr unsigned IDS_TREND_MEAN = 33468;
constexpr unsigned IDS_TREND_PER_PROBE = 33469;
constexpr unsigned IDS_TREND_OVERALL = 33470;
constexpr unsigned IDS_TREND_CP = 33471;
constexpr unsigned IDS_TREND_CPK = 33472;
constexpr unsigned IDS_TREND_PP = 33473;
constexpr unsigned IDS_TREND_PPK = 33474;
// One list of widths, read by position: 0 to 4 for the probe and statistic columns, 5 for the
// index columns, 6 or 9 for the within column, 7 and 8 for the heading and probe columns when
// probes run across.
constexpr unsigned IDS_TREND_WIDTHS = 33475;
constexpr unsigned IDS_TREND_WITHIN_ROW = 33476;
constexpr unsigned IDS_TREND_WITHIN_COLUMN = 33477;
constexpr unsigned IDS_TREND_SD_ROW = 33780;
constexpr unsigned IDS_TREND_SD_COLUMN = 33611;
constexpr unsigned IDS_TREND_ALTERNATIVE_WITHIN = 24063;
// A probe button in this state answers no click: ClickedProbe returns -1 for it as for an ordinary
// cell.
constexpr int kTrendInertButton = 3;
constexpr int kTrendIndexDecimals = 2;

// The four indices: their heading (with the text shown when the language
// pack lacks it), their statistic and display switch.
struct STrendIndex
{
    unsigned heading;
    const char* fallback;
    CTrendAnalysisResult::EStatistic statistic;
    int show;
};
// The place in this table decides the line: Fill and WriteValues both turn i into a column or row,
// so Cpk at i = 1 has columns 7 and 8, or rows 8 to 10. The loops count to 4 themselves and the
// within line follows directly after the last index, so a further entry needs all of these
// changed.
constexpr STrendIndex kTrendIndices[] = {
    {IDS_TREND_CP, "Cp", CTrendAnalysisResult::kCp, CTrendAnalysisDisplayOptions::kShowCp},
    {IDS_TREND_CPK, "Cpk", CTrendAnalysisResult::kCpk, CTrendAnalysisDisplayOptions::kShowCpk},
    {IDS_TREND_PP, "Pp", CTrendAnalysisResult::kPp, CTrendAnalysisDisplayOptions::kShowPp},
    {IDS_TREND_PPK, "Ppk", CTrendAnalysisResult::kPpk, CTrendAnalysisDisplayOptions::kShowPpk},
};
// The four statistics: headings across and down, statistic, switch.
struct STrendStatistic
{
    unsigned rowsHeading;
    unsigned columnsHeading;
    bool unit;
    CTrendAnalysisResult::EStatistic statistic;
    int show;
};
constexpr STrendStatistic kTrendStatistics[] = {
    {IDS_TREND_MAXIMUM, IDS_TREND_MAXIMUM, true, CTrendAnalysisResult::kMaximum, CTrendAnalysisDisplayOptions::kShowMax},
    {IDS_TREND_MINIMUM, IDS_TREND_MINIMUM, true, CTrendAnalysisResult::kMinimum, CTrendAnalysisDisplayOptions::kShowMin},
    {IDS_TREND_MEAN, IDS_TREND_MEAN, true, CTrendAnalysisResult::kMean, CTrendAnalysisDisplayOptions::kShowMean},
    {IDS_TREND_SD_ROW, IDS_TREND_SD_COLUMN, false, CTrendAnalysisResult::kStandardDeviation,
     CTrendAnalysisDisplayOptions::kShowSD},
};
// Index i's per-probe and overall lines: columns 5 + 2i and 6 + 2i with
// probes in rows, rows 6 + 3i and 7 + 3i (title 5 + 3i) across.
constexpr int kTrendWithinColumn = 13;
// One past the last overall row, 7 + 3 * 3 = 16, just as 13 is one past the last overall column, 6
// + 2 * 3 = 12.
constexpr int kTrendWithinRow = 17;

CString TextOr(unsigned id, const char* fallback)
{
    CString text = kalvix::ui::LoadKitString(id);
    return text.IsEmpty() ? CString(fallback) : text;
}
} // namespace trend_analysis_grid

using namespace trend_analysis_grid;

CTrendAnalysisGrid::CTrendAnalysisGrid(CAnalysisViewPageItem* owner, const CProbeColors* probeColours,
                                       CAnalysisViewOptions* viewOptions, QObject* notifyWnd)
    : CAnalysisGrid(owner, probeColours, viewOptions, notifyWnd)
{
}

// A simple trend's own options come first; the owner's analysis is asked only when the trend is of
// another kind or has none. Both casts yield null for a null pointer or another type, so callers
// have to expect null.
CTrendAnalysisDisplayOptions* CTrendAnalysisGrid::GetTrendOptions() const
{
    if (const auto* simple = dynamic_cast<const CSimpleTrendAnalysis*>(m_pTrendAnalysis);
        simple != nullptr && simple->GetDisplayOptions() != nullptr)
        return simple->GetDisplayOptions();
    const CAnalysis* analysis = m_pOwner != nullptr ? m_pOwner->GetAnalysis() : nullptr;
    return analysis != nullptr ? dynamic_cast<CTrendAnalysisDisplayOptions*>(analysis->GetDisplayOptions()) : nullptr;
}

int CTrendAnalysisGrid::GetOrientation()
{
    const CTrendAnalysisDisplayOptions* options = GetTrendOptions();
    return options != nullptr ? options->GetGridOrientation() : 1;
}

CAnalysisDisplayOptions* CTrendAnalysisGrid::GetOrientationOptions() const
{
    return GetTrendOptions();
}

// Returns with the grid untouched when the owner, view, units formatter or trend is missing.
// Without display options it still goes through the lock but lays out nothing.
void CTrendAnalysisGrid::FillGrid()
{
    const CAnalysisView* view = GetAnalysisView();
    if (m_pOwner == nullptr || view == nullptr || view->GetUnitsFormatter() == nullptr || m_pTrendAnalysis == nullptr)
        return;
    m_pUnitsFormatter = view->GetUnitsFormatter();
    // A negative analysis index falls back to the first parameter set. The click handlers use the
    // same member later, so they act on the set last filled.
    m_nParameterSet = std::max(0, m_pOwner->GetAnalysisIndex());
    if (const CTrendAnalysisParameters* parameters = m_pTrendAnalysis->GetParameters(m_nParameterSet)) {
        m_nValueSelector = parameters->GetValueSelector();
        if (const CAnalysis* trended = parameters->GetAnalysis())
            m_nAnalysisType = trended->GetType();
    }
    if (const CAnalysis* analysis = m_pOwner->GetAnalysis())
        m_nAnalysisType = analysis->GetType();
    // Sizes the grid in Fill, while AddTrendProbeButtons and WriteValues count their own lines
    // from the results that have values. The two counts have to agree, or lines end up empty or
    // outside the grid.
    m_nPresent = m_pTrendAnalysis->GetPresentProbeCount(false);
    CTrendAnalysisDisplayOptions* options = GetTrendOptions();
    FillUnderLock([&] {
        if (options != nullptr) {
            const bool probesInRows = options->GetGridOrientation() != 0;
            // Fill clears the cells and sets the counts, so it comes before anything else is
            // written; the column is fitted last because its width depends on the texts.
            Fill(probesInRows, *options);
            AddTrendProbeButtons(probesInRows);
            WriteValues(probesInRows);
            // Across the columns the headings stand in column 0: it takes
            // the width of the longest.
            if (!probesInRows)
                AutoSizeColumn(this, 0);
        }
    });
}

// Lays out headings, widths, merged cells and hidden lines, and writes no result. Every line
// exists whatever the display switches say, and they only hide it, so the line numbers used by the
// other methods hold for any choice of switches.
void CTrendAnalysisGrid::Fill(bool probesInRows, CTrendAnalysisDisplayOptions& options)
{
    const int present = m_nPresent;
    // The unit on a line of its own over a column, after a blank on a row.
    const CString unitSuffix = GetTrendUnitText(m_pTrendAnalysis, *m_pUnitsFormatter, probesInRows, true, m_nParameterSet);
    // Nothing shown at all: the maximum is.
    bool any = false;
    // The overall switch does not count, as it only adds lines to indices that are shown by their
    // own switches.
    for (int s = CTrendAnalysisDisplayOptions::kShowMax; s < CTrendAnalysisDisplayOptions::kSwitches; ++s)
        any = any || (s != CTrendAnalysisDisplayOptions::kShowOverall && options.GetSwitch(s) != 0);
    // Written to the options themselves, so the maximum stays switched on after this fill.
    if (!any)
        options.SetSwitch(CTrendAnalysisDisplayOptions::kShowMax, 1);
    const bool overall = options.GetSwitch(CTrendAnalysisDisplayOptions::kShowOverall) != 0;
    // The headings go by overall, the overall line itself by this: with a single probe the Per
    // Probe headings still appear while the overall line is hidden.
    const bool overallShown = overall && present >= 2;
    const CTrendAnalysisParameters* parameters = m_pTrendAnalysis->GetParameters(m_nParameterSet);
    const bool probeColumn = parameters == nullptr || parameters->GetProbeUsage().GetShowProbeColumn() != 0;
    const bool alternative = m_pTrendAnalysis->GetAlternativeHeading() != 0;
    const CString within = LoadText(alternative ? IDS_TREND_ALTERNATIVE_WITHIN
                                                : (probesInRows ? IDS_TREND_WITHIN_ROW : IDS_TREND_WITHIN_COLUMN));

    SetRowCount(0, 0);
    SetColCount(0, 0);
    SetRowCount(static_cast<ROWCOL>(probesInRows ? present + 1 : kTrendWithinRow), 0);
    SetColCount(static_cast<ROWCOL>(probesInRows ? kTrendWithinColumn : present), 0);
    ClearGrid(this);
    // hideLine below can only hide, so lines hidden by an earlier fill have to be shown again
    // first.
    HideAllCells(this, false);
    EnableGridTooltips(TRUE);
    auto hideLine = [&](int line, bool hide) {
        if (!hide)
            return;
        if (probesInRows)
            HideCols(static_cast<ROWCOL>(line), static_cast<ROWCOL>(line), TRUE);
        else
            HideRows(static_cast<ROWCOL>(line), static_cast<ROWCOL>(line), TRUE);
    };
    if (probesInRows) {
        const int lastRow = present + 1;
        SetRowHeight(0, 15);
        SetRowHeight(1, 35);
        MakeCellStatic(0, 0, LoadText(TrendColumnsTitleId(m_pTrendAnalysis)).GetString());
        SetCoveredCellsRowCol(0, 0, 1, 0);
        for (int c = 0; c <= 4; ++c)
            SetColWidth(c, ResourceListInt(IDS_TREND_WIDTHS, c, 90));
        hideLine(0, !probeColumn);
        for (int i = 0; i < 4; ++i) {
            const STrendStatistic& statistic = kTrendStatistics[i];
            const int col = 1 + i;
            MakeCellStatic(0, static_cast<DWORD>(col),
                           (LoadText(statistic.rowsHeading) + (statistic.unit ? unitSuffix : CString())).GetString());
            SetCoveredCellsRowCol(0, static_cast<ROWCOL>(col), 1, static_cast<ROWCOL>(col));
            hideLine(col, options.GetSwitch(statistic.show) == 0);
        }
        for (int i = 0; i < 4; ++i) {
            const STrendIndex& index = kTrendIndices[i];
            const int perProbe = 5 + 2 * i, all = perProbe + 1;
            SetColWidth(perProbe, ResourceListInt(IDS_TREND_WIDTHS, 5, 70));
            SetColWidth(all, ResourceListInt(IDS_TREND_WIDTHS, 5, 70));
            MakeCellStatic(0, static_cast<DWORD>(perProbe), TextOr(index.heading, index.fallback).GetString());
            SetCellHorizontalAlignment(0, static_cast<DWORD>(perProbe), 1);
            // With the overall switch on, the index name spans two columns in row 0 and row 1
            // tells them apart; with it off, one cell covers both rows and both columns. For Pp, i
            // = 2, these are columns 9 and 10.
            if (overall) {
                SetCoveredCellsRowCol(0, static_cast<ROWCOL>(perProbe), 0, static_cast<ROWCOL>(all));
                MakeCellStatic(1, static_cast<DWORD>(perProbe), TextOr(IDS_TREND_PER_PROBE, "Per Probe").GetString());
                MakeCellStatic(1, static_cast<DWORD>(all), TextOr(IDS_TREND_OVERALL, "Overall").GetString());
                // There is one overall value for all probes, so its cells merge into one;
                // WriteValues fills only the first of them.
                if (present >= 2)
                    SetCoveredCellsRowCol(2, static_cast<ROWCOL>(all), static_cast<ROWCOL>(lastRow), static_cast<ROWCOL>(all));
            } else {
                SetCoveredCellsRowCol(0, static_cast<ROWCOL>(perProbe), 1, static_cast<ROWCOL>(all));
            }
            const bool shown = options.GetSwitch(index.show) != 0;
            hideLine(perProbe, !shown);
            hideLine(all, !shown || !overallShown);
        }
        MakeCellAHeader(0, kTrendWithinColumn, within.GetString());
        SetCellTextFormatting(0, kTrendWithinColumn, 1);
        SetCellHorizontalAlignment(0, kTrendWithinColumn, 1);
        SetCoveredCellsRowCol(0, kTrendWithinColumn, 1, kTrendWithinColumn);
        SetColWidth(kTrendWithinColumn, ResourceListInt(IDS_TREND_WIDTHS, alternative ? 9 : 6, 90));
        // Its heading's longest word whole: the listed width was measured
        // for another font, and a narrower column broke "specification".
        GrowGridColumnsToHeadings(this, kTrendWithinColumn, kTrendWithinColumn, 2);
        hideLine(kTrendWithinColumn, options.GetSwitch(CTrendAnalysisDisplayOptions::kShowWithinSpec) == 0);
        if (present > 0)
            SetCellsHorizontalAlignment(2, 1, static_cast<DWORD>(lastRow), kTrendWithinColumn - 1, 2);
        SetFrozenRows(1);
    } else {
        const int lastCol = present;
        SetRowHeight(0, 50);
        MakeCellStatic(0, 0, LoadText(TrendColumnsTitleId(m_pTrendAnalysis)).GetString());
        hideLine(0, !probeColumn);
        for (int i = 0; i < 4; ++i) {
            const STrendStatistic& statistic = kTrendStatistics[i];
            const int row = 1 + i;
            MakeCellStatic(static_cast<DWORD>(row), 0,
                           (LoadText(statistic.columnsHeading) + (statistic.unit ? unitSuffix : CString())).GetString());
            hideLine(row, options.GetSwitch(statistic.show) == 0);
        }
        for (int i = 0; i < 4; ++i) {
            const STrendIndex& index = kTrendIndices[i];
            const int title = 5 + 3 * i, perProbe = title + 1, all = title + 2;
            const CString heading = TextOr(index.heading, index.fallback);
            MakeCellStatic(static_cast<DWORD>(title), 0, heading.GetString());
            SetCellTextFormatting(static_cast<DWORD>(title), 0, 1);
            SetCellHorizontalAlignment(static_cast<DWORD>(title), 0, 1);
            if (overall)
                SetCoveredCellsRowCol(static_cast<ROWCOL>(title), 0, static_cast<ROWCOL>(title), static_cast<ROWCOL>(lastCol));
            // Without the overall switch the title row is hidden, so this row has to carry the
            // name of the index itself.
            MakeCellStatic(static_cast<DWORD>(perProbe), 0,
                           (overall ? TextOr(IDS_TREND_PER_PROBE, "Per Probe") : heading).GetString());
            MakeCellStatic(static_cast<DWORD>(all), 0, TextOr(IDS_TREND_OVERALL, "Overall").GetString());
            if (present >= 2)
                SetCoveredCellsRowCol(static_cast<ROWCOL>(all), 1, static_cast<ROWCOL>(all), static_cast<ROWCOL>(lastCol));
            const bool shown = options.GetSwitch(index.show) != 0;
            hideLine(title, !shown || !overall);
            hideLine(perProbe, !shown);
            hideLine(all, !shown || !overallShown);
        }
        MakeCellStatic(kTrendWithinRow, 0, within.GetString());
        hideLine(kTrendWithinRow, options.GetSwitch(CTrendAnalysisDisplayOptions::kShowWithinSpec) == 0);
        SetColWidth(0, ResourceListInt(IDS_TREND_WIDTHS, 7, 150));
        for (int c = 1; c <= lastCol; ++c)
            SetColWidth(c, ResourceListInt(IDS_TREND_WIDTHS, 8, 90));
        if (present > 0)
            SetCellsHorizontalAlignment(1, 1, kTrendWithinRow - 1, static_cast<DWORD>(lastCol), 2);
    }
    MakeReadOnly(probesInRows);
}

// n counts the probes that have a line, j is the trend's own number. If probe 1 of 0 to 3 has no
// values, probe 2 becomes n = 1 and stands in row 3, or in column 2 across. An excluded probe
// keeps its line, so that it can be switched back on.
void CTrendAnalysisGrid::AddTrendProbeButtons(bool probesInRows)
{
    int n = 0;
    for (int j = 0; j < m_pTrendAnalysis->GetProbeCount(); ++j) {
        const CTrendAnalysisResult* result = m_pTrendAnalysis->GetResult(m_nParameterSet, j);
        if (result == nullptr || !result->HasValues())
            continue;
        const auto row = static_cast<DWORD>(probesInRows ? n + 2 : 0);
        const auto col = static_cast<DWORD>(probesInRows ? 0 : n + 1);
        ++n;
        const CString label = TrendColumnHeading(m_pTrendAnalysis, j, *m_pUnitsFormatter, true);
        // The button stores j, not its line, and ClickedProbe hands that number back. State 0
        // means included and 1 excluded, the same pair the left click sets.
        MakeCellAProbeButton(row, col, label.GetString(), j, GX_PROBE_STATE(result->IsIncluded() ? 0 : 1),
                             m_pProbeColours != nullptr ? m_pProbeColours->GetProbeColour(j, -1) : 0);
        if (!result->IsIncluded()) {
            if (probesInRows)
                ShadeDisabledProbeRow(this, static_cast<int>(row));
            else
                ShadeDisabledProbeColumn(this, static_cast<int>(col));
        }
    }
}

// Writes the numbers into the layout Fill has made, skipping the same results as
// AddTrendProbeButtons so that values and button share a line. Probes outside the trend get no
// values.
void CTrendAnalysisGrid::WriteValues(bool probesInRows)
{
    const CString invalid(m_pUnitsFormatter->GetInvalidValueText().c_str());
    auto put = [&](int line, int item, const CString& text) {
        const auto row = static_cast<ROWCOL>(probesInRows ? line : item);
        const auto col = static_cast<ROWCOL>(probesInRows ? item : line);
        SetValueRange(CGXRange(row, col), text, gxOverride, 0);
        SetPassFailStyle(this, static_cast<int>(row), static_cast<int>(col), false);
    };
    // The unset value of either sign gives the invalid text, and so does a NaN, since comparing it
    // yields false.
    auto indexText = [&](double value) {
        return value < kUnsetValue && value > -kUnsetValue ? CString(m_pUnitsFormatter->FormatValue(value, kTrendIndexDecimals).c_str())
                                                           : invalid;
    };
    // Lines of the statistics and indices.
    auto statisticItem = [&](int i) { return 1 + i; };
    auto perProbeItem = [&](int i) { return probesInRows ? 5 + 2 * i : 6 + 3 * i; };
    auto overallItem = [&](int i) { return probesInRows ? 6 + 2 * i : 7 + 3 * i; };
    const int withinItem = probesInRows ? kTrendWithinColumn : kTrendWithinRow;
    int n = 0;
    bool anyIncluded = false;
    for (int j = 0; j < m_pTrendAnalysis->GetProbeCount(); ++j) {
        const CTrendAnalysisResult* result = m_pTrendAnalysis->GetResult(m_nParameterSet, j);
        if (result == nullptr || !result->HasValues())
            continue;
        const int line = probesInRows ? n + 2 : n + 1;
        // Counted before the check for inclusion, or the probes after an excluded one would move
        // up beside the wrong button.
        ++n;
        if (!result->IsIncluded())
            continue;
        anyIncluded = true;
        const int withinRow = probesInRows ? line : withinItem, withinCol = probesInRows ? withinItem : line;
        // An included probe without statistics shows the invalid text in all eight value cells and
        // counts as failed in the within cell, rather than staying blank like an excluded one.
        if (!result->HasStatistics()) {
            for (int i = 0; i < 4; ++i) {
                put(line, statisticItem(i), invalid);
                put(line, perProbeItem(i), invalid);
            }
            MakeCellATickToggle(static_cast<DWORD>(withinRow), static_cast<DWORD>(withinCol), FALSE, TRUE);
            SetCellHorizontalAlignment(static_cast<DWORD>(withinRow), static_cast<DWORD>(withinCol), 1);
            SetStatusStyle(this, withinRow, withinCol, kResultFailed);
            continue;
        }
        for (int i = 0; i < 4; ++i) {
            const STrendStatistic& statistic = kTrendStatistics[i];
            put(line, statisticItem(i),
                FormatAnalysisValue(m_nAnalysisType, m_nValueSelector, result->GetStatistic(statistic.statistic),
                                    *m_pUnitsFormatter, statistic.statistic == CTrendAnalysisResult::kStandardDeviation));
        }
        for (int i = 0; i < 4; ++i)
            put(line, perProbeItem(i), result->HasIndices() ? indexText(result->GetStatistic(kTrendIndices[i].statistic)) : invalid);
        const int state = result->GetSpecificationState();
        MakeCellATickToggle(static_cast<DWORD>(withinRow), static_cast<DWORD>(withinCol), state == kResultPassed,
                            state == kResultFailed || state == kResultWarning);
        SetCellHorizontalAlignment(static_cast<DWORD>(withinRow), static_cast<DWORD>(withinCol), 1);
        SetStatusStyle(this, withinRow, withinCol, state);
    }
    if (!anyIncluded)
        return;
    const CTrendAnalysisResult* overall = m_pTrendAnalysis->GetOverallResult(m_nParameterSet);
    const int firstLine = probesInRows ? 2 : 1;
    for (int i = 0; i < 4; ++i) {
        // Goes to the first probe's line even if that probe is excluded, because the merged
        // overall cell begins there. That line may have been shaded as disabled, so the text
        // colour is set to black below.
        put(firstLine, overallItem(i),
            overall != nullptr && overall->HasIndices() ? indexText(overall->GetStatistic(kTrendIndices[i].statistic)) : invalid);
        const DWORD row = probesInRows ? DWORD(firstLine) : static_cast<DWORD>(overallItem(i));
        const DWORD col = probesInRows ? static_cast<DWORD>(overallItem(i)) : DWORD(firstLine);
        SetCellTextColor(row, col, RGB(0, 0, 0));
    }
}

int CTrendAnalysisGrid::ClickedProbe(ROWCOL row, ROWCOL col) const
{
    int index = -1;
    GX_PROBE_STATE state{};
    if (!IsProbeButton(row, col) || !GetProbeButtonIndex(row, col, index) || !GetProbeButtonState(row, col, state) ||
        static_cast<int>(state) == kTrendInertButton)
        return -1;
    return index;
}

bool CTrendAnalysisGrid::AnotherIncluded(int probe) const
{
    for (int j = 0; j < m_pTrendAnalysis->GetProbeCount(); ++j)
        if (const CTrendAnalysisResult* result = m_pTrendAnalysis->GetResult(m_nParameterSet, j);
            j != probe && result != nullptr && result->IsIncluded())
            return true;
    return false;
}

// Posted rather than sent, so the click handler can finish before the receiver acts on the change.
// Without a window to notify, the trend changes silently.
void CTrendAnalysisGrid::NotifyChange()
{
    if (m_pNotifyWnd != nullptr)
        PostMessage(m_pNotifyWnd, RegisterWindowMessage(kOptionsChangedMessage), 0, 1);
}

// FALSE goes back when the trend has not changed: on another cell, which the base grid handles, or
// on the last included probe. Otherwise the trend is changed first, then the button and, when
// switching off, the shading; the message goes out at the end.
BOOL CTrendAnalysisGrid::OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt)
{
    const int probe = m_pTrendAnalysis != nullptr && m_pOwner != nullptr ? ClickedProbe(row, col) : -1;
    const CTrendAnalysisResult* result = probe >= 0 ? m_pTrendAnalysis->GetResult(m_nParameterSet, probe) : nullptr;
    if (result == nullptr) {
        CGXGrid::OnLButtonClickedRowCol(row, col, flags, pt);
        return FALSE;
    }
    if (result->IsIncluded()) {
        // The last included probe stays in the trend.
        if (!AnotherIncluded(probe)) {
            SetProbeButtonState(row, col, GX_PROBE_STATE(0));
            return FALSE;
        }
        m_pTrendAnalysis->SetProbeIncluded(probe, false);
        SetProbeButtonState(row, col, GX_PROBE_STATE(1));
        ShadeSwitchedOffLine(row, col);
    } else {
        m_pTrendAnalysis->SetProbeIncluded(probe, true);
        SetProbeButtonState(row, col, GX_PROBE_STATE(0));
    }
    NotifyChange();
    return TRUE;
}

// With probes 0, 1 and 2 included, a right click on 1 leaves only 1, and a second one on it brings
// back all three. A click on an excluded probe while others are included makes it the only one.
BOOL CTrendAnalysisGrid::OnRButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt)
{
    const int probe = m_pTrendAnalysis != nullptr ? ClickedProbe(row, col) : -1;
    if (probe < 0) {
        CGXGrid::OnRButtonClickedRowCol(row, col, flags, pt);
        if (!IsProbeButton(row, col))
            ShowCommandMenu(pt);
        return FALSE;
    }
    // Shown alone: every probe again; otherwise this one alone.
    const bool alone = !AnotherIncluded(probe);
    // The clicked probe ends up included in either case, so this loop cannot leave the trend
    // without a probe.
    for (int j = 0; j < m_pTrendAnalysis->GetProbeCount(); ++j)
        m_pTrendAnalysis->SetProbeIncluded(j, alone || j == probe);
    NotifyChange();
    return TRUE;
}
