/*
 * Builds two tables of a recipe's pass/fail limits: cure schedules with the limits of their value,
 * and temperature levels with the allowed times at each, beside the peak limit. Both builders take
 * the recipe from the pass/fail parameters, look up its analyses and return null when one they
 * need is absent. They then size the grid by the number of schedules or levels, write headings at
 * fixed cells and fill a row an entry, reading the limits through LimitsAlarm. An analysis without
 * entries gets one substitute row. Column 0 is hidden in both, so the visible cells begin at
 * column 1.
 */
#include "kalvix/reports/ui/printview/grids/pass_fail_limits_grids.h"

#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/recipes/oven_pass_fail_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "platform/ui/dc.h"

namespace {

// Type codes for FindAnalysisParameters. The value and level codes must agree with the classes
// their results are cast to below; otherwise the cast gives null and the grid is not built.
constexpr int kLimitsValueType = 7;
constexpr int kLimitsLevelType = 3;
constexpr int kLimitsPeakType = 2;
// Alarm ids, used alike for the value, level and peak analyses: the upper alarm supplies maximum
// limits, the lower one minimum limits.
constexpr int kLimitsUpperAlarm = 1;
constexpr int kLimitsLowerAlarm = 2;

constexpr UINT kCureGridHeading = 2824;
constexpr UINT kCureGridValueTitle = 33992;
constexpr UINT kCureGridLowPoint = 33953;
constexpr UINT kCureGridMidPoint = 33954;
constexpr UINT kCureGridHighPoint = 33955;
constexpr UINT kCureGridPointTemperature = 33957;
constexpr UINT kCureGridPointTime = 33958;
constexpr UINT kCureGridMinTemperature = 33959;
constexpr UINT kCureGridMaxTemperature = 33960;
constexpr UINT kCureGridLimitsTitle = 24135;
constexpr UINT kLimitsGridMinimum = 24114;
constexpr UINT kLimitsGridMaximum = 24113;
constexpr UINT kLimitsGridNone = 1060;
constexpr UINT kLevelGridTitle = 33715;
constexpr UINT kLevelGridPeakLimit = 689;
constexpr UINT kLevelGridLevelColumn = 442;
constexpr UINT kLevelGridTimeLimits = 24143;

// The formats are sums of bits: 1 centre, 2 right, 4 vertical centre, 16 word break, 32 single
// line. So 38 is 2 + 4 + 32, and 21 is 1 + 4 + 16. Headings with a line break in them use the
// wrapped format.
constexpr int kLimitsCentreLine = 33;          // centre, single line
constexpr int kLimitsMiddleLine = 36;          // vertical centre, single line
constexpr int kLimitsCentreMiddleLine = 37;    // centre, vertical centre, single line
constexpr int kLimitsRightMiddleLine = 38;     // right, vertical centre, single line
constexpr int kLimitsCentreWrapped = 21;       // centre, vertical centre, word break

// Column 0 is hidden, 1 to 6 hold three pairs of temperature and time, 7 is a spacer, 8 and 9 hold
// the temperature limits, 10 is a spacer, 11 and 12 hold the value limits.
constexpr int kCureGridColumns = 13;
// Column 0 is hidden, 1 holds the level's number, 2 its temperature, 3 is a spacer, 4 and 5 hold
// the time limits, 6 is a gap and 7 holds the peak limit.
constexpr int kLevelGridColumns = 8;

// The text of the id, or the fallback when the language pack lacks it; a
// "%1" in it takes the argument.
CString LimitsGridText(UINT id, const char* fallback = "", const std::string& argument = std::string())
{
    std::string text;
    // An entry that exists but is empty counts as lacking, so it cannot blank out a heading that
    // has a fallback.
    if (!CStringTable::Instance().Lookup(id, text) || text.empty())
        text = fallback;
    // The first "%1" is replaced, in a fallback too: "Time (%1)" with "s" gives "Time (s)". With
    // no argument the placeholder is simply removed.
    const std::size_t at = text.find("%1");
    if (at != std::string::npos)
        text.replace(at, 2, argument);
    return CString(text.c_str());
}

// Settings common to both tables. The header row count is left to the callers, as it differs: 1
// for the cure schedules, 0 for the levels.
std::unique_ptr<CReportGrid> MakeLimitsGrid(CDC* dc, int rows, int columns, const SPassFailLimitsFonts& fonts)
{
    auto grid = std::make_unique<CReportGrid>(dc);
    grid->SetSize(rows, columns);
    grid->SetNormalFont(fonts.text);
    grid->SetBoldFont(fonts.bold);
    grid->SetAlternateFont(fonts.title);
    grid->HideColumns(0, 0, 1);
    grid->SetDrawFrame(0);
    return grid;
}

// The limit of the alarm when it holds the kind asked for (a number, or a
// time); null otherwise.
const CAlarmParameters* LimitsAlarm(const CAnalysisParameters& parameters, int alarmId, int index, bool time)
{
    const CAlarmParameters* alarm = parameters.FindAlarmParametersForLevel(alarmId, index);
    // The kind is checked so that callers read GetDoubleValue from number alarms and GetTimeValue
    // from time alarms. An alarm of the other kind is treated like a missing one, and its cell
    // stays empty.
    if (alarm == nullptr || (alarm->IsTimeKind() != 0) != time)
        return nullptr;
    return alarm;
}

} // namespace

// The builders use this width to size their spacer columns. Without a device context or font it is
// 0, and so are the spacers.
int GetAverageCharWidth(CDC* dc, CFont* font)
{
    if (dc == nullptr || font == nullptr)
        return 0;
    // The font has to be selected to be measured; the previous one is put back afterwards so that
    // later drawing on the device context is unaffected.
    CFont* previous = dc->SelectObject(font);
    // Zeroed so that a failed query does not return an indeterminate width.
    TEXTMETRIC tm{};
    dc->GetTextMetrics(&tm);
    if (previous != nullptr)
        dc->SelectObject(previous);
    return tm.tmAveCharWidth;
}

std::unique_ptr<CReportGrid> BuildCureScheduleGrid(CDC* dc, const COvenPassFailParameters* limits,
                                                   const CUnitsFormatter* units, const SPassFailLimitsFonts& fonts)
{
    const CRecipe* recipe = limits != nullptr ? limits->GetRecipe() : nullptr;
    if (recipe == nullptr || units == nullptr)
        return nullptr;
    // The cast also covers a recipe without this analysis: a null pointer stays null through
    // dynamic_cast, and no grid is built.
    const auto* value =
        dynamic_cast<const CVantrelValueAnalysisParameters*>(recipe->FindAnalysisParameters(kLimitsValueType, 0));
    if (value == nullptr)
        return nullptr;
    const int schedules = value->GetCureScheduleCount();
    // Four rows come before the data: the heading, the value title and two rows of column
    // headings. Three schedules give 7 rows, with data in rows 4 to 6; none gives 5, row 4 being
    // the substitute row.
    const int rows = schedules > 0 ? schedules + 4 : 5;
    const int last = kCureGridColumns - 1;
    auto grid = MakeLimitsGrid(dc, rows, kCureGridColumns, fonts);
    grid->SetHeaderRowCount(1);
    const int w = GetAverageCharWidth(dc, fonts.text);
    const std::string temperatureUnit = units->GetTemperatureUnitText();
    auto put = [&grid](int row, int column, const CString& text, int format) {
        grid->SetCellText(row, column, text, 1, format);
    };

    grid->MergeCells(0, 1, 0, last);
    put(0, 1, LimitsGridText(kCureGridHeading, "Pass/fail limits"), kLimitsCentreLine);
    grid->SetCellBold(0, 1, 1);
    grid->SetRowHeight(0, grid->GetRowHeight(0) * 2);
    grid->MergeCells(1, 1, 1, last);
    put(1, 1, LimitsGridText(kCureGridValueTitle), kLimitsCentreMiddleLine);

    static constexpr struct {
        UINT id;
        const char* fallback;
    } kCurePoints[] = {{kCureGridLowPoint, "LOW"}, {kCureGridMidPoint, "MID"}, {kCureGridHighPoint, "HIGH"}};
    for (int p = 0; p < 3; ++p) {
        // Each point takes two columns: p = 0 gives 1 and 2, p = 1 gives 3 and 4, p = 2 gives 5
        // and 6. The point's name spans the pair, with temperature and time beneath it.
        const int column = 1 + 2 * p;
        grid->MergeCells(2, column, 2, column + 1);
        put(2, column, LimitsGridText(kCurePoints[p].id, kCurePoints[p].fallback), kLimitsCentreMiddleLine);
        put(3, column, LimitsGridText(kCureGridPointTemperature, "Temp", temperatureUnit), kLimitsCentreMiddleLine);
        put(3, column + 1, LimitsGridText(kCureGridPointTime, "Time"), kLimitsCentreMiddleLine);
    }
    // An empty merged column serves as a thin divider between the points and the temperature
    // limits. Its width is a quarter of a character in whole units, so an average width of 6 gives
    // 1.
    grid->MergeCells(2, 7, rows - 1, 7);
    put(2, 7, CString(), 0);
    grid->SetColumnWidth(7, w / 4, 0);
    grid->MergeCells(2, 8, 3, 8);
    put(2, 8, LimitsGridText(kCureGridMinTemperature, "Min\nTemp", temperatureUnit), kLimitsCentreWrapped);
    grid->MergeCells(2, 9, 3, 9);
    put(2, 9, LimitsGridText(kCureGridMaxTemperature, "Max\nTemp", temperatureUnit), kLimitsCentreWrapped);
    grid->MergeCells(2, 10, 4, 10);
    put(2, 10, CString(), 0);
    grid->SetColumnWidth(10, w / 4, 0);
    grid->MergeCells(2, 11, 2, 12);
    put(2, 11, LimitsGridText(kCureGridLimitsTitle, "Pass/Fail Limits"), kLimitsCentreMiddleLine);
    put(3, 11, LimitsGridText(kLimitsGridMinimum, "Minimum"), kLimitsCentreMiddleLine);
    put(3, 12, LimitsGridText(kLimitsGridMaximum, "Maximum"), kLimitsCentreMiddleLine);

    auto temperature = [units](const CDegreesC& t) { return CString(units->FormatTemperature(t.GetCelsius()).c_str()); };
    auto time = [units](const CMilliseconds& t) { return CString(units->FormatTime(t).c_str()); };
    for (int i = 0; i < schedules; ++i) {
        const CCureSchedule* schedule = value->GetCureSchedule(i);
        // A missing schedule leaves its row blank. Later ones do not move up, because i sets the
        // row and also picks the alarms below.
        if (schedule == nullptr)
            continue;
        const int row = 4 + i;
        // The schedule's numbering runs against the columns: its third temperature and time go
        // under the low point, the second under the middle and the first under the high point.
        put(row, 1, temperature(schedule->GetTemperature3()), kLimitsRightMiddleLine);
        put(row, 2, time(schedule->GetTime3()), kLimitsRightMiddleLine);
        put(row, 3, temperature(schedule->GetTemperature2()), kLimitsRightMiddleLine);
        put(row, 4, time(schedule->GetTime2()), kLimitsRightMiddleLine);
        put(row, 5, temperature(schedule->GetTemperature1()), kLimitsRightMiddleLine);
        put(row, 6, time(schedule->GetTime1()), kLimitsRightMiddleLine);
        put(row, 8, temperature(schedule->GetLowerTemperatureLimit()), kLimitsRightMiddleLine);
        put(row, 9, temperature(schedule->GetUpperTemperatureLimit()), kLimitsRightMiddleLine);
        // The value limits are plain numbers, so number alarms are asked for and shown without
        // decimals. A schedule may have one limit, both or neither.
        if (const CAlarmParameters* lower = LimitsAlarm(*value, kLimitsLowerAlarm, i, false))
            put(row, 11, CString(units->FormatValue(lower->GetDoubleValue(), 0).c_str()), kLimitsRightMiddleLine);
        if (const CAlarmParameters* upper = LimitsAlarm(*value, kLimitsUpperAlarm, i, false))
            put(row, 12, CString(units->FormatValue(upper->GetDoubleValue(), 0).c_str()), kLimitsRightMiddleLine);
    }
    if (schedules == 0) {
        grid->MergeCells(4, 1, 4, last);
        put(4, 1, LimitsGridText(kLimitsGridNone), kLimitsMiddleLine);
    }
    grid->SetLastRow(grid->GetRowCount() - 1);
    grid->SetLastColumn(last);
    return grid;
}

std::unique_ptr<CReportGrid> BuildTimeAtTemperatureGrid(CDC* dc, const COvenPassFailParameters* limits,
                                                        const CUnitsFormatter* units,
                                                        const SPassFailLimitsFonts& fonts)
{
    const CRecipe* recipe = limits != nullptr ? limits->GetRecipe() : nullptr;
    if (recipe == nullptr || units == nullptr)
        return nullptr;
    const auto* levels = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(
        recipe->FindAnalysisParameters(kLimitsLevelType, 0));
    // The peak analysis needs no cast, since just its alarm is read, through the base class. It is
    // still required: without it the whole table is dropped, levels included.
    const CAnalysisParameters* peak = recipe->FindAnalysisParameters(kLimitsPeakType, 0);
    if (levels == nullptr || peak == nullptr)
        return nullptr;
    const int count = levels->GetLevelCount();
    // Three rows come before the data: the title and two rows of column headings. Four levels give
    // 7 rows, with data in rows 3 to 6; none gives 4.
    const int rows = count > 0 ? count + 3 : 4;
    auto grid = MakeLimitsGrid(dc, rows, kLevelGridColumns, fonts);
    grid->SetHeaderRowCount(0);
    grid->SetDrawClosingEdges(0);
    const int w = GetAverageCharWidth(dc, fonts.text);
    const std::string temperatureUnit = units->GetTemperatureUnitText();
    auto put = [&grid](int row, int column, const CString& text, int format) {
        grid->SetCellText(row, column, text, 1, format);
    };

    grid->MergeCells(0, 1, 0, 5);
    put(0, 1, LimitsGridText(kLevelGridTitle, "Time At Temperature"), kLimitsCentreMiddleLine);
    // Column 6 sets the peak limit apart from the level table. Its cells are given a left border
    // alone, which runs down the full height as the level table's right edge.
    for (int row = 0; row < rows; ++row)
        grid->SetCellBorders(row, 6, REPORT_BORDER_LEFT);
    grid->SetColumnWidth(6, w, 0);
    put(0, 7, LimitsGridText(kLevelGridPeakLimit) + " (" + CString(temperatureUnit.c_str()) + ")",
        kLimitsCentreMiddleLine);
    grid->MergeCells(1, 1, 2, 1);
    put(1, 1, CString(), 0);
    grid->MergeCells(1, 2, 2, 2);
    put(1, 2, LimitsGridText(kLevelGridLevelColumn, "Level\n(%1)", temperatureUnit), kLimitsCentreWrapped);
    grid->MergeCells(1, 3, rows - 1, 3);
    put(1, 3, CString(), 0);
    grid->SetColumnWidth(3, w / 4, 0);
    // The time heading spans both limit columns and carries the unit, so the minimum and maximum
    // below it need none.
    grid->MergeCells(1, 4, 1, 5);
    put(1, 4, LimitsGridText(kLevelGridTimeLimits, "Time (%1)", TimeUnitLabel(*units)), kLimitsCentreMiddleLine);
    put(2, 4, LimitsGridText(kLimitsGridMinimum, "Minimum"), kLimitsCentreMiddleLine);
    put(2, 5, LimitsGridText(kLimitsGridMaximum, "Maximum"), kLimitsCentreMiddleLine);

    if (count > 0) {
        grid->SetColumnWidth(1, w, 0);
        // k counts from 0 for the level, its alarms and its row, while the printed number counts
        // from 1: k = 0 is shown as 1 in row 3.
        for (int k = 0; k < count; ++k) {
            const int row = 3 + k;
            CString number;
            number.Format(" %d", k + 1);
            put(row, 1, number, kLimitsMiddleLine);
            put(row, 2, CString(units->FormatTemperature(levels->GetLevel(k)).c_str()), kLimitsRightMiddleLine);
            // Time alarms are asked for here, unlike in the cure schedule table; a number alarm on
            // the same level is not shown.
            if (const CAlarmParameters* lower = LimitsAlarm(*levels, kLimitsLowerAlarm, k, true))
                put(row, 4, CString(units->FormatTime(lower->GetTimeValue()).c_str()), kLimitsRightMiddleLine);
            if (const CAlarmParameters* upper = LimitsAlarm(*levels, kLimitsUpperAlarm, k, true))
                put(row, 5, CString(units->FormatTime(upper->GetTimeValue()).c_str()), kLimitsRightMiddleLine);
        }
    } else {
        grid->MergeCells(3, 1, 3, 4);
        put(3, 1, LimitsGridText(kLimitsGridNone), kLimitsMiddleLine);
    }
    // There is one peak limit for the whole table, taken from the upper alarm at index 0. It
    // stands in row 1, right below its heading.
    if (const CAlarmParameters* maximum = LimitsAlarm(*peak, kLimitsUpperAlarm, 0, false))
        put(1, 7, CString(units->FormatTemperature(maximum->GetDoubleValue()).c_str()), kLimitsRightMiddleLine);
    // The peak column ends after its heading and value, so its cells beside the remaining rows are
    // hidden: with 7 rows, rows 2 to 6.
    for (int row = 2; row < rows; ++row)
        grid->SetCellHidden(row, 7, 1);
    grid->SetLastRow(rows - 1);
    grid->SetLastColumn(kLevelGridColumns - 1);
    return grid;
}
