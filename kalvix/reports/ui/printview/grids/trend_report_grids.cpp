/*
 * Builds three printed tables for one trend item: the results per probe, the limits with their
 * target, and the files the trend is made of. Each builder checks its source first and returns
 * null when it lacks what the table needs, otherwise a new grid that the caller owns. All three
 * size and style the grid through SetUpTrendGrid, fill it below two heading rows, and end with
 * FinishTrendGrid, which sets the printed range from the final size. Columns that are not wanted
 * are hidden and not left out, so column numbers stay fixed.
 */
#include "kalvix/reports/ui/printview/grids/trend_report_grids.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/texts/trend_value_texts.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/reports/ui/printview/report_probe_labels.h"
#include "kalvix/spc/spc_selections.h"
#include "kalvix/spc/trend_analysis.h"
#include "kalvix/storage/path_functions.h"
#include "platform/afx/file.h"
#include "platform/ui/dc.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace trend_report_grids {

// Maximum, minimum, mean and standard deviation, in the order of kTrendStatisticSwitches. The
// results table also casts the same index to EStatistic, so the three orders must agree.
constexpr UINT kTrendStatisticHeadings[4] = {33466, 33467, 33468, 33780};
constexpr UINT kTrendPerProbeHeading = 33469;
constexpr UINT kTrendOverallHeading = 33470;
constexpr UINT kTrendWithinHeading = 33476;
constexpr UINT kTrendAlternativeWithinHeading = 24063;
constexpr UINT kTrendLimitsTitle = 700;
// One caption for each value, top to bottom, in the order in which BuildTrendStatisticsGrid lists
// the limits; the middle caption, 707, is the target in both tables.
constexpr UINT kTrendFourLimitRows[5] = {709, 711, 707, 713, 715};
constexpr UINT kTrendTwoLimitRows[3] = {702, 707, 705};
constexpr UINT kTrendFilesTitle = 33438;
constexpr UINT kTrendFilesHeadings[3] = {33434, 33435, 33437};

// Column 0 names the probe, 1 to 4 hold the statistics, 5 to 12 the four index pairs and 13 the
// verdict. Index i uses columns 5 + 2 * i and 6 + 2 * i, so a fifth index would run into the
// verdict.
constexpr int kTrendResultColumns = 14;
constexpr int kPrintedTrendWithinColumn = 13;
constexpr int kTrendHeadingRows = 2;
constexpr int kPrintedTrendIndexDecimals = 2;

constexpr int kTrendCentredWrapped = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX;
constexpr int kTrendRightLine = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr int kTrendLeftLine = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr int kTrendLeftWrapped = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX;

// The four capability indices in their column pairs, with the display
// switch of each.
constexpr struct
{
    UINT heading;
    const char* fallback;
    CTrendAnalysisResult::EStatistic statistic;
    int show;
} kTrendIndexColumns[4] = {
    {33471, "Cp", CTrendAnalysisResult::kCp, CTrendAnalysisDisplayOptions::kShowCp},
    {33472, "Cpk", CTrendAnalysisResult::kCpk, CTrendAnalysisDisplayOptions::kShowCpk},
    {33473, "Pp", CTrendAnalysisResult::kPp, CTrendAnalysisDisplayOptions::kShowPp},
    {33474, "Ppk", CTrendAnalysisResult::kPpk, CTrendAnalysisDisplayOptions::kShowPpk},
};
constexpr int kTrendStatisticSwitches[4] = {CTrendAnalysisDisplayOptions::kShowMax,
                                            CTrendAnalysisDisplayOptions::kShowMin,
                                            CTrendAnalysisDisplayOptions::kShowMean,
                                            CTrendAnalysisDisplayOptions::kShowSD};

CString TrendText(UINT id, const char* fallback = "")
{
    // With the default fallback, an id without a text gives an empty caption.
    const std::string text = LoadStringText(id);
    return CString(text.empty() ? fallback : text.c_str());
}

void SetUpTrendGrid(CReportGrid& grid, const STrendGridSource& source, int rows, int columns)
{
    // The size must already count the two heading rows; the callers add them to their data rows.
    grid.SetSize(rows, columns);
    grid.SetHeaderRowCount(kTrendHeadingRows);
    grid.SetDrawFrame(1);
    grid.SetFramePenWidth(source.thickPen);
    grid.SetNormalFont(source.text);
    grid.SetBoldFont(source.bold);
    grid.SetAlternateFont(source.title);
    grid.SetHighlightColour(source.alarmColour);
    grid.SetWarningColour(source.warningColour);
    grid.SetMonochrome(source.monochrome ? 1 : 0);
}

void FinishTrendGrid(CReportGrid& grid)
{
    // The last row and column are taken from the grid's current size, so this belongs after
    // SetSize.
    grid.SetFirstRow(0);
    grid.SetFirstColumn(0);
    grid.SetLastRow(grid.GetRowCount() - 1);
    grid.SetLastColumn(grid.GetColumnCount() - 1);
}

// A limit or target in the units of the value kind the item follows.
CString FormatTrendLimit(const CUnitsFormatter& units, int kind, double value)
{
    // Tested before the switch, so that an invalid marker is neither converted to an integer for a
    // time nor printed as a number.
    if (IsInvalidValue(value))
        return CString(units.GetInvalidValueText().c_str());
    // Must agree with GetSelectionValueKindUnit, which supplies the unit in the caption for the
    // same kind. A kind not listed here is formatted as a temperature-time value.
    switch (kind) {
    case 0: return CString(units.FormatTemperature(value).c_str());
    case 1: return CString(units.FormatTemperatureDifference(value).c_str());
    case 2: return CString(units.FormatTime(static_cast<std::int64_t>(value)).c_str());
    case 3:
    case 4: return CString(units.FormatSlope(value).c_str());
    case 5: return CString(units.FormatSpeed(value).c_str());
    case 6: return CString(units.FormatLength(value).c_str());
    case 7:
    case 8: return CString(units.FormatValue(value, 0).c_str());
    // The limit is held in milliseconds and printed in minutes: 90000 prints as 1.5 minutes with
    // two decimals.
    case 9: return CString(units.FormatValue(MillisecondsToMinutes(value), 2).c_str());
    default: return CString(units.FormatTemperatureTime(value).c_str());
    }
}

} // namespace trend_report_grids

std::unique_ptr<CReportGrid> BuildTrendResultsGrid(CDC* dc, const STrendGridSource& source, int* usedProbes)
{
    using namespace trend_report_grids;
    // Set before the checks, so a caller reads 0 and not an old count when null is returned.
    if (usedProbes != nullptr)
        *usedProbes = 0;
    const CTrendAnalysis* trend = source.trend;
    const CTrendAnalysisParameters* parameters = trend != nullptr ? trend->GetParameters(source.item) : nullptr;
    const CAnalysis* analysis = parameters != nullptr ? parameters->GetAnalysis() : nullptr;
    if (analysis == nullptr || source.units == nullptr)
        return nullptr;
    const CUnitsFormatter& units = *source.units;
    std::vector<int> used;
    for (int j = 0; j < trend->GetProbeCount(); ++j)
        if (const CTrendAnalysisResult* result = trend->GetResult(source.item, j); result != nullptr && result->IsUsed())
            used.push_back(j);
    // Counted before the list is cut, so the caller can tell that more probes were used than the
    // table prints.
    if (usedProbes != nullptr)
        *usedProbes = static_cast<int>(used.size());
    if (used.size() > static_cast<std::size_t>(kMaxPrintedTrendProbes))
        used.resize(static_cast<std::size_t>(kMaxPrintedTrendProbes));
    const int probes = static_cast<int>(used.size());

    CTrendAnalysisDisplayOptions fallbackDisplay;
    // A reference, so the SetSwitch below changes the caller's own options when the source has
    // them, and the local defaults otherwise.
    CTrendAnalysisDisplayOptions& display = source.display != nullptr ? *source.display : fallbackDisplay;
    bool anyShown = false;
    // The overall switch is not counted, because it merely adds a column beside a visible index;
    // on its own it would leave a table without values.
    for (int s = 0; s < CTrendAnalysisDisplayOptions::kSwitches; ++s)
        anyShown = anyShown || (s != CTrendAnalysisDisplayOptions::kShowOverall && display.GetSwitch(s) != 0);
    if (!anyShown)
        display.SetSwitch(CTrendAnalysisDisplayOptions::kShowMax, 1);
    const bool overall = display.GetSwitch(CTrendAnalysisDisplayOptions::kShowOverall) != 0;

    auto grid = std::make_unique<CReportGrid>(dc);
    SetUpTrendGrid(*grid, source, probes + kTrendHeadingRows, kTrendResultColumns);
    // Spans both heading rows, for columns that have no "Per Probe" and "Overall" split beneath
    // them.
    auto heading = [&grid](int column, const CString& text, bool bold) {
        grid->SetCellBold(0, column, bold ? 1 : 0);
        grid->SetCellText(0, column, text, 1, kTrendCentredWrapped);
        grid->MergeCells(0, column, 1, column);
    };
    grid->SetCellAlternateFont(0, 0, 1);
    heading(0, TrendText(TrendColumnsTitleId(trend)), false);
    const CString unit = BuildTrendUnitSuffix(trend, &units, true, true, source.item);
    // The fourth heading, the standard deviation, goes without the unit suffix.
    for (int i = 0; i < 4; ++i)
        heading(1 + i, TrendText(kTrendStatisticHeadings[i]) + (i < 3 ? unit : CString()), true);
    for (int i = 0; i < 4; ++i) {
        // For i = 1, Cpk, this is column 7, with its overall value in column 8.
        const int perProbe = 5 + 2 * i;
        grid->SetCellBold(0, perProbe, 1);
        grid->SetCellText(0, perProbe, TrendText(kTrendIndexColumns[i].heading, kTrendIndexColumns[i].fallback), 1,
                          kTrendCentredWrapped);
        grid->SetCellBold(1, perProbe, 1);
        grid->SetCellText(1, perProbe, TrendText(kTrendPerProbeHeading, "Per Probe"), 1, kTrendCentredWrapped);
        grid->SetCellBold(1, perProbe + 1, 1);
        grid->SetCellText(1, perProbe + 1, TrendText(kTrendOverallHeading, "Overall"), 1, kTrendCentredWrapped);
        // With overall values the index name spans its pair and the second row tells the two
        // apart. Without them the name takes the whole two by two block, covering the second row's
        // captions.
        if (overall)
            grid->MergeCells(0, perProbe, 0, perProbe + 1);
        else
            grid->MergeCells(0, perProbe, 1, perProbe + 1);
    }
    heading(kPrintedTrendWithinColumn,
            TrendText(trend->GetAlternativeHeading() != 0 ? kTrendAlternativeWithinHeading : kTrendWithinHeading),
            false);

    const CString invalid(units.GetInvalidValueText().c_str());
    const int type = analysis->GetType();
    const unsigned flags = parameters->GetValueFlags();
    // A capability index with two decimals, invalid without indices.
    auto indexText = [&units, &invalid](const CTrendAnalysisResult& result, int i) {
        return result.HasCapability()
                   ? FormatTrendNumber(result.GetStatistic(kTrendIndexColumns[i].statistic), &units,
                                       kPrintedTrendIndexDecimals)
                   : invalid;
    };
    bool anyData = false;
    for (int n = 0; n < probes; ++n) {
        const int row = kTrendHeadingRows + n;
        const int probe = used[static_cast<std::size_t>(n)];
        const CTrendAnalysisResult* result = trend->GetResult(source.item, probe);
        // The row is hidden but still counted, so row numbers keep following the position in the
        // list. The result needs no null test, since used holds probes that had one.
        if (!result->IsActive()) {
            grid->HideRows(row, row, 1);
            continue;
        }
        anyData = true;
        const CString label = TrendColumnHeading(trend, probe, units, true);
        grid->SetCellText(row, 0, label, 1, kTrendLeftLine);
        // The probe's colour as its other printed labels take it: white
        // prints black, a light colour darkened until it reads.
        if (source.probeColours != nullptr && !source.monochrome)
            grid->SetCellTextColour(row, 0, GetProbeTextColour(source.probeColours, probe, -1));
        // A probe that is active but has no statistics keeps its row, with the invalid text in
        // columns 1 to 12 and neither tick nor mark in the last.
        if (!result->HasStatistics()) {
            for (int c = 1; c < kPrintedTrendWithinColumn; ++c)
                grid->SetCellText(row, c, invalid, 1, kTrendRightLine);
            grid->SetCellTick(row, kPrintedTrendWithinColumn, 0);
            grid->SetResultMark(row, kPrintedTrendWithinColumn, 0);
            continue;
        }
        for (int i = 0; i < 4; ++i)
            grid->SetCellText(row, 1 + i,
                              FormatTrendValue(type, flags, result->GetStatistic(static_cast<CTrendAnalysisResult::EStatistic>(i)),
                                               &units, i == 3),
                              1, kTrendRightLine);
        for (int i = 0; i < 4; ++i)
            grid->SetCellText(row, 5 + 2 * i, indexText(*result, i), 1, kTrendRightLine);
        const int state = result->GetSpecificationState();
        // States 0 and 1 leave the tick off and other states set it; the mark receives the state
        // itself.
        grid->SetCellTick(row, kPrintedTrendWithinColumn, state != 0 && state != 1 ? 1 : 0);
        grid->SetResultMark(row, kPrintedTrendWithinColumn, state);
    }
    // The overall values belong to the item and not to a probe, so they are written once, in the
    // first data row. This must follow the probe loop, which may have put the invalid text in the
    // same cells.
    const CTrendAnalysisResult* whole = trend->GetOverallResult(source.item);
    if (anyData && whole != nullptr)
        for (int i = 0; i < 4; ++i)
            grid->SetCellText(kTrendHeadingRows, 6 + 2 * i, indexText(*whole, i), 1, kTrendRightLine);
    // One tall cell beside the probes: with three probes it covers rows 2 to 4. A merge needs at
    // least two rows.
    if (probes >= 2)
        for (int i = 0; i < 4; ++i)
            grid->MergeCells(kTrendHeadingRows, 6 + 2 * i, kTrendHeadingRows + probes - 1, 6 + 2 * i);

    for (int i = 0; i < 4; ++i)
        grid->HideColumns(1 + i, 1 + i, display.GetSwitch(kTrendStatisticSwitches[i]) == 0 ? 1 : 0);
    for (int i = 0; i < 4; ++i) {
        const bool shown = display.GetSwitch(kTrendIndexColumns[i].show) != 0;
        grid->HideColumns(5 + 2 * i, 5 + 2 * i, shown ? 0 : 1);
        // An overall column needs its index shown, the overall switch on and at least two probes,
        // since with one probe there is nothing to sum up.
        grid->HideColumns(6 + 2 * i, 6 + 2 * i, shown && overall && probes >= 2 ? 0 : 1);
    }
    grid->HideColumns(kPrintedTrendWithinColumn, kPrintedTrendWithinColumn,
                      display.GetSwitch(CTrendAnalysisDisplayOptions::kShowWithinSpec) == 0 ? 1 : 0);
    // Done last among the columns and apart from the display options: the item's own probe usage
    // decides whether the names are printed.
    if (parameters->GetProbeUsage().GetShowProbeColumn() == 0)
        grid->HideColumns(0, 0, 1);
    FinishTrendGrid(*grid);
    return grid;
}

std::unique_ptr<CReportGrid> BuildTrendStatisticsGrid(CDC* dc, const STrendGridSource& source)
{
    using namespace trend_report_grids;
    const CTrendAnalysis* trend = source.trend;
    const CTrendAnalysisParameters* parameters = trend != nullptr ? trend->GetParameters(source.item) : nullptr;
    if (parameters == nullptr || source.units == nullptr)
        return nullptr;
    const CUnitsFormatter& units = *source.units;
    int limitRows = 0;
    int limitColumns = 0;
    parameters->GetLimitDimensions(limitRows, limitColumns);
    // Four limit columns give two heading rows and five values, 7 rows in all; other counts are
    // treated as two limits, which gives 5 rows.
    const bool fourLimits = limitColumns == 4;
    const int rows = fourLimits ? 7 : 5;
    auto grid = std::make_unique<CReportGrid>(dc);
    SetUpTrendGrid(*grid, source, rows, 3);
    // The table starts at column 1, with captions there and values in column 2.
    grid->HideColumns(0, 0, 1);
    grid->SetCellAlternateFont(0, 1, 1);
    grid->SetCellText(0, 1, TrendText(kTrendLimitsTitle), 1, kTrendCentredWrapped);
    grid->MergeCells(0, 1, 1, 2);
    const int kind = GetSelectionValueKind(GetTrendSelectionId(trend));
    const std::string unit = GetSelectionValueKindUnit(units, kind);
    const double target = parameters->GetTarget(0);
    // The order is the printed order, with the target between the two groups of limits. It must
    // stay in step with the caption arrays, which are read with the same index.
    const std::vector<double> values =
        fourLimits ? std::vector<double>{parameters->GetLimit(3, 0), parameters->GetLimit(1, 0), target,
                                         parameters->GetLimit(0, 0), parameters->GetLimit(2, 0)}
                   : std::vector<double>{parameters->GetLimit(1, 0), target, parameters->GetLimit(0, 0)};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int row = kTrendHeadingRows + static_cast<int>(i);
        CString caption = TrendText(fourLimits ? kTrendFourLimitRows[i] : kTrendTwoLimitRows[i]);
        // The test avoids a trailing space after the caption when the kind has no unit.
        if (!unit.empty())
            caption += CString((" " + unit).c_str());
        grid->SetCellBold(row, 1, 1);
        grid->SetCellText(row, 1, caption, 1, kTrendLeftLine);
        grid->SetCellText(row, 2, FormatTrendLimit(units, kind, values[i]), 1, kTrendRightLine);
    }
    FinishTrendGrid(*grid);
    return grid;
}

std::unique_ptr<CReportGrid> BuildTrendFilesGrid(CDC* dc, const STrendGridSource& source, int width,
                                                 int titleRowHeight)
{
    using namespace trend_report_grids;
    const CTrendAnalysis* trend = source.trend;
    // A trend without files gets no table, so the code below can count on at least one data row.
    if (trend == nullptr || source.units == nullptr || trend->GetFileCount() <= 0)
        return nullptr;
    const CUnitsFormatter& units = *source.units;
    const int files = trend->GetFileCount();
    auto grid = std::make_unique<CReportGrid>(dc);
    SetUpTrendGrid(*grid, source, files + kTrendHeadingRows, 4);
    grid->HideColumns(0, 0, 1);
    grid->SetDrawUnfittingText(1);
    // The two heading rows are repeated when the list runs on to another page.
    grid->SetRepeatHeaders(0, 1);
    grid->SetCellAlternateFont(0, 1, 1);
    grid->SetCellText(0, 1, TrendText(kTrendFilesTitle), 1, kTrendCentredWrapped);
    grid->MergeCells(0, 1, 0, 3);
    for (int c = 0; c < 3; ++c) {
        grid->SetCellBold(1, 1 + c, 1);
        grid->SetCellText(1, 1 + c, TrendText(kTrendFilesHeadings[c]), 1, kTrendCentredWrapped);
    }
    for (int i = 0; i < files; ++i) {
        const int row = kTrendHeadingRows + i;
        const CString path = trend->GetFilePathAt(i);
        // The added space keeps the text off the next column; the same is done for the folder and
        // the date.
        grid->SetCellText(row, 1, RemoveFileExtension(GetFileNameFromPath(path)) + " ", 1, kTrendLeftLine);
        // The folder wraps, unlike the name and the date, because its column is the one narrowed
        // below when the table is too wide.
        grid->SetCellText(row, 2, GetDirectoryFromPath(path) + " ", 1, kTrendLeftWrapped);
        // The trend's own date of the run (its start once calculated), else
        // the file's time.
        CString date;
        if (const CFileStatus* status = trend->GetFileAt(i)) {
            const long long seconds =
                status->m_ctime.GetTime() > 0 ? status->m_ctime.GetTime() : status->m_mtime.GetTime();
            // A missing status or two zero times leave the date blank instead of printing the
            // start of the calendar.
            if (seconds > 0) {
                const COleDateTime when(seconds);
                date = CString((units.FormatDate(when) + " " + units.FormatClockTime(when, false)).c_str());
            }
        }
        grid->SetCellText(row, 3, date + " ", 1, kTrendLeftLine);
    }
    FinishTrendGrid(*grid);
    grid->SetRowHeight(0, titleRowHeight);
    // The bottom is placed very far down so that the width is what limits the table; the rectangle
    // must then be updated before it is read.
    grid->SetPageArea(0, 0, width, 0x3FFFFFFF);
    grid->UpdateTableRect();
    CRect whole;
    grid->GetTableRect(&whole);
    if (whole.Width() > width) {
        // The name and date keep their widths and the folder takes the rest: a width of 1000 with
        // 200 and 150 leaves 650. The lower bound of 1 covers a page narrower than the other two.
        const int others = grid->GetColumnWidth(1) + grid->GetColumnWidth(3);
        grid->SetColumnWidth(2, std::max(1, width - others), 1);
        // Set again after the width change, so the title row ends at the requested height even if
        // the heights were worked out anew.
        grid->SetRowHeight(0, titleRowHeight);
    }
    return grid;
}
