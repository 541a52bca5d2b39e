/*
 * Turns one set of process limits into a two-column list in the user's units, labels in column 0
 * and values in column 1. ShowLimits drops the former content, collects the rows in a vector in
 * display order and only then sizes and fills the grid, because the number of rows depends on
 * which limits are switched on. Small helpers load the string table texts and join values with
 * their units. Separator rows are marked by a push button cell, and IsSeparatorRow recognises them
 * by that same button.
 */
#include "kalvix/setup/ui/process/process_limits_grid.h"

#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/prediction/predictor/recipe_prediction_process_limits.h"

#include <string>
#include <vector>

namespace process_limits_grid {
constexpr UINT IDS_LIMITS_SLOPE_UNIT = 33809;
constexpr UINT IDS_LIMITS_RISING = 1577;
constexpr UINT IDS_LIMITS_FALLING = 1578;
constexpr UINT IDS_LIMITS_SECOND_RISING = 1579;
constexpr UINT IDS_LIMITS_RAMP = 1580;
constexpr UINT IDS_LIMITS_SOAK = 1581;
constexpr UINT IDS_LIMITS_HIGH_SLOPE = 1589;
constexpr UINT IDS_LIMITS_PEAK = 24061;
constexpr UINT IDS_LIMITS_LIQUIDUS = 1254;
constexpr UINT IDS_LIMITS_TIME_ABOVE_LIQUIDUS = 33465;
constexpr UINT IDS_LIMITS_SECOND_LEVEL = 1588;
constexpr UINT IDS_LIMITS_LINE_SPEED = 527;
constexpr int kLimitsSeparatorHeight = 5;
constexpr int kLimitsLabelMargin = 15;

// One line of the list before it is written. A separator leaves both texts empty, and its flag
// decides how the row is drawn.
struct SLimitsGridRow
{
    std::string label;
    std::string value;
    bool separator = false;
};

std::string LimitsText(UINT id)
{
    return LoadStringText(id);
}

// A printf-style label with its string arguments.
std::string LimitsLabel(UINT id, std::initializer_list<std::string> args)
{
    // An initializer_list has no index operator, so the arguments are copied into a vector. The
    // vector must outlive the Format calls, which get bare pointers into its strings.
    const std::vector<std::string> a(args);
    CString text;
    const CString pattern(LimitsText(id).c_str());
    // The pattern is filled with two or three strings; with another number of arguments it comes
    // back as loaded.
    switch (a.size()) {
    case 2: text.Format(pattern, a[0].c_str(), a[1].c_str()); break;
    case 3: text.Format(pattern, a[0].c_str(), a[1].c_str(), a[2].c_str()); break;
    default: text = pattern; break;
    }
    return text.GetString();
}

std::string WithUnit(const std::string& value, const std::string& unit)
{
    return value + " " + unit;
}

std::string RangeWithUnit(const std::string& low, const std::string& high, const std::string& unit)
{
    return low + " - " + high + " " + unit;
}
} // namespace process_limits_grid

CProcessLimitsGrid::CProcessLimitsGrid(CUnitsFormatter* formatter, QWidget* parent)
    : CGXGrid(parent), m_formatter(formatter)
{
}

// No list of separators is kept: ShowLimits puts a push button into column 1 of such a row, and
// the cell's control type is the mark. If the bar is ever drawn with another control, this test
// must change with it.
bool CProcessLimitsGrid::IsSeparatorRow(DWORD row) const
{
    const CGXStyle& style = LookupStyleRowCol(row, 1);
    return style.GetIncludeControl() && style.GetControl() == GX_IDS_CTRL_PUSHBTN;
}

void CProcessLimitsGrid::ShowLimits(const CRecipePredictionProcessLimits* limits)
{
    using namespace process_limits_grid;
    // Without limits or formatter the rows shown before stay as they are.
    if (limits == nullptr || m_formatter == nullptr)
        return;
    const CUnitsFormatter& f = *m_formatter;
    const CRecipePredictionProcessLimits& l = *limits;

    // The clearing takes in the header row and column, since the deletion below starts at row 1
    // and does not reach row 0.
    ClearCellsAll(0, 0, static_cast<DWORD>(GetRowCount()), static_cast<DWORD>(GetColCount()));
    if (GetRowCount() > 0)
        DeleteRows(1, static_cast<DWORD>(GetRowCount()));
    SetColCount(1);
    SetRowCount(1);
    EnableHeaders(TRUE, FALSE);
    int firstWidth = 0;
    int secondWidth = 0;
    GetResourceListInt(0, IDS_COLUMN_WIDTHS, &firstWidth);
    GetResourceListInt(1, IDS_COLUMN_WIDTHS, &secondWidth);
    SetColWidth(0, firstWidth);
    SetColWidth(1, firstWidth);
    SetColWidth(1, secondWidth);

    const std::string degrees = f.GetTemperatureUnitText();
    const std::string slopeUnit = FormatMessageText(LimitsText(IDS_LIMITS_SLOPE_UNIT), {degrees, f.GetSlopeUnitText()});
    const std::string timeUnit = TimeUnitLabel(f);
    const std::string speedUnit = f.GetSpeedUnitText();
    const auto temp = [&f](const CDegreesC& t) { return f.FormatDegreesC(t.GetCelsius()); };
    const auto time = [&f](const CMilliseconds& t) { return f.FormatTime(t.GetMilliseconds()); };
    const auto slope = [&f](double s) { return f.FormatSlope(s); };

    std::vector<SLimitsGridRow> rows;
    if (l.m_checkSlope) {
        rows.push_back({LimitsText(IDS_LIMITS_RISING), WithUnit(slope(l.m_maximumRisingSlope), slopeUnit)});
        rows.push_back({LimitsText(IDS_LIMITS_FALLING), WithUnit(slope(l.m_fallingSlopeLimit), slopeUnit)});
        // This row hangs on the slope check as well: with m_checkSlope off, m_useTargetRisingSlope
        // alone shows nothing.
        if (l.m_useTargetRisingSlope)
            rows.push_back({LimitsText(IDS_LIMITS_SECOND_RISING), WithUnit(slope(l.m_targetRisingSlope), slopeUnit)});
    }
    if (l.m_checkRamp)
        rows.push_back({LimitsLabel(IDS_LIMITS_RAMP,
                                    {temp(l.m_rampStartTemperature), temp(l.m_rampEndTemperature), degrees}),
                        WithUnit(slope(l.m_targetRampRate), slopeUnit)});
    if (l.m_checkSoak)
        rows.push_back({LimitsLabel(IDS_LIMITS_SOAK,
                                    {temp(l.m_soakStartTemperature), temp(l.m_soakEndTemperature), degrees}),
                        RangeWithUnit(time(l.m_minimumSoakTime), time(l.m_maximumSoakTime), timeUnit)});
    if (l.m_checkSpike)
        rows.push_back({LimitsLabel(IDS_LIMITS_HIGH_SLOPE, {temp(l.m_spikeStartTemperature), degrees}),
                        WithUnit(slope(l.m_targetSpikeRate), slopeUnit)});
    // The bar divides the optional slope, ramp, soak and spike rows from the peak rows. It is left
    // out when none of them was added, or the list would open with a bar.
    if (l.m_checkSlope || l.m_checkRamp || l.m_checkSoak || l.m_checkSpike)
        rows.push_back({{}, {}, true});
    rows.push_back({LimitsText(IDS_LIMITS_PEAK),
                    RangeWithUnit(temp(l.m_minimumPeakTemperature), temp(l.m_maximumPeakTemperature), degrees)});
    rows.push_back({LimitsText(IDS_LIMITS_LIQUIDUS), WithUnit(temp(l.m_liquidusTemperature), degrees)});
    rows.push_back({LimitsText(IDS_LIMITS_TIME_ABOVE_LIQUIDUS),
                    RangeWithUnit(time(l.m_minimumTimeAboveLiquidus), time(l.m_maximumTimeAboveLiquidus), timeUnit)});
    if (l.m_checkTimeAboveThreshold)
        rows.push_back({LimitsLabel(IDS_LIMITS_SECOND_LEVEL, {temp(l.m_thresholdTemperature), degrees}),
                        RangeWithUnit(time(l.m_minimumTimeAboveThreshold), time(l.m_maximumTimeAboveThreshold),
                                      timeUnit)});
    rows.push_back({{}, {}, true});
    rows.push_back({LimitsText(IDS_LIMITS_LINE_SPEED),
                    l.m_useConveyorSpeedRange
                        ? RangeWithUnit(f.FormatSpeed(l.m_minimumConveyorSpeed), f.FormatSpeed(l.m_maximumConveyorSpeed),
                                        speedUnit)
                        : WithUnit(f.FormatSpeed(l.m_conveyorSpeed), speedUnit)});

    // With no optional limit there are 5 rows: peak, liquidus, time above it, a separator and the
    // speed. With all of them on there are 3 slope rows, ramp, soak, spike, a separator, the 3
    // fixed rows, the second level, a separator and the speed: 13, which is just kMaxShownRows.
    const auto count = static_cast<DWORD>(rows.size());
    SetRowCount(count);
    ClearCellsData(1, 0, count, 0);
    for (DWORD r = 1; r <= count; ++r) {
        // Grid rows count from 1 below the header row, the vector from 0.
        const SLimitsGridRow& row = rows[r - 1];
        if (row.separator) {
            SetRowHeight(static_cast<int>(r), kLimitsSeparatorHeight);
            SetCoveredCellsRowCol(r, 0, r, 1);
            MakeCellAPushButton(r, 1, "");
            continue;
        }
        SetValueRange(CGXRange(r, 0), row.label.c_str());
        SetValueRange(CGXRange(r, 1), row.value.c_str());
    }

    // The label column fits its longest text plus a margin and the value column takes the rest, so
    // the total width is kept: widths 100 and 120 with a widest label of 130 become 145 and 75.
    // The total has to be read before the first width changes.
    const int widest = CalcGridColumnTextWidth(this, 0);
    if (widest >= 1) {
        const int total = GetColWidth(0) + GetColWidth(1);
        SetColWidth(0, widest + kLimitsLabelMargin);
        SetColWidth(1, total - GetColWidth(0));
    }
    EnableColSizing(FALSE);
    EnableRowSizing(FALSE);
    EnableCellSelection(FALSE);
    EnableAllCells(FALSE);
    EnableCells(DWORD{0}, DWORD{0}, count, DWORD{0}, FALSE);
    ResizeToFit(count < kMaxShownRows ? count : kMaxShownRows, 1);
}
