/*
 * Fills a grid with the cure schedules of a parameter object and writes the cells back on request.
 * FillSchedules builds header rows and one row per schedule; adding, deleting and editing change
 * only cells until StoreSchedules replaces the stored list. ValidateSchedules checks that stored
 * list, so cell edits count only after storing. Without schedules a single placeholder row
 * replaces headers and rows, and m_bPlaceholderShown tells the methods which layout they face. The
 * pass/fail grid adds two limit columns to filling, storing and validating; a third grid shows
 * just the points of the first schedule.
 */
#include "kalvix/analysisui/ui/alarm_grids/cure_schedule_grid.h"

#include "grid/number_edit_control.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/edit_cure_schedule_dlg.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "platform/ui/message_box.h"

#include <algorithm>

namespace {

// Columns: the three point pairs (lowest temperature first), the
// separators, the limits and the edit button.
constexpr int kCureFirstTemp = 2, kCureFirstTime = 3, kCureSep1 = 4, kCureSecondTemp = 5, kCureSecondTime = 6,
              kCureSep2 = 7, kCureThirdTemp = 8, kCureThirdTime = 9, kCureSep3 = 10, kCureLower = 11, kCureUpper = 12,
              kCureEdit = 13;
// Row 0 and two more header rows come before the schedules, so row 3 holds schedule index 0 and
// shows number 1: the index is row - 3, the number row - 2.
constexpr int kCureFirstRow = 3;
// The pass/fail grid uses column 13, otherwise the edit button's, as a separator;
// OnScheduleRowAdded would turn an edit button there into a static cell.
constexpr int kCureLimitSep = 13, kCureLowerLimit = 14, kCureUpperLimit = 15;

// The value starts as the fallback, so that comes back when the list call writes nothing. Callers
// pass the previous width as the next fallback, so a column without an entry takes the width of
// the one before it.
int CureLayout(UINT id, int index, int fallback)
{
    int value = fallback;
    GetResourceListInt(index, id, &value);
    return value;
}

CString CureNumber(int number)
{
    CString text;
    text.Format("%d", number);
    return text;
}

} // namespace

CCureScheduleGrid::CCureScheduleGrid() = default;
CCureScheduleGrid::~CCureScheduleGrid() = default;

// Temperature unit 1 shows whole degrees Fahrenheit; otherwise the Celsius value passes through
// unrounded. The rounding loses precision: 177 °C is 350.6 °F and shows as 351, which
// StoreTemperature turns back into about 177.2 °C.
double CCureScheduleGrid::ShowTemperature(double celsius) const
{
    if (m_pUnitsFormatter && m_pUnitsFormatter->GetTemperatureUnit() == 1)
        return RoundToDecimals(CelsiusToFahrenheit(celsius, 1), 0);
    return celsius;
}

// Must test the same unit as ShowTemperature, or a cell would be stored in the wrong scale. It
// rounds before converting, so 350.4 in a Fahrenheit cell counts as 350.
double CCureScheduleGrid::StoreTemperature(double shown) const
{
    if (m_pUnitsFormatter && m_pUnitsFormatter->GetTemperatureUnit() == 1)
        return FahrenheitToCelsius(RoundToDecimals(shown, 0), 1);
    return shown;
}

// Needs a units formatter, which FillSchedules and AddSchedule check before calling. It leaves the
// header rows without schedule rows and cuts the columns back to the edit button or the upper
// limit, so a subclass with further columns has to add them again after each build.
void CCureScheduleGrid::BuildHeaderRows()
{
    SetRowCount(0);
    SetColCount(m_bShowEditButtons ? kCureEdit : kCureUpper);
    SetRowCount(2);
    EnableHeaders(TRUE, TRUE);
    HideCols(1, 1);
    // The separators are left out because they become shaded static cells further down.
    for (int col = 0; col <= GetColCount(); ++col)
        if (col != kCureSep1 && col != kCureSep2 && col != kCureSep3)
            for (int row = 1; row <= 2; ++row)
                MakeCellAHeader(row, col, "");

    SetCellValue(0, kCureFirstTemp, AlarmGridText(33953).GetString());
    SetCellValue(0, kCureSecondTemp, AlarmGridText(33954).GetString());
    SetCellValue(0, kCureThirdTemp, AlarmGridText(33955).GetString());
    for (int col : {kCureSep1, kCureSep2, kCureSep3, kCureLower})
        SetCellValue(0, col, "");
    const CString unit(m_pUnitsFormatter->GetTemperatureUnitText().c_str());
    // With the check boxes shown, row 1 holds them and the headings move to row 2. Without them
    // the headings sit in row 1 and stretch over row 2, so the header keeps its height either way.
    const int headingRow = PointFlagsShown() ? 2 : 1;
    if (PointFlagsShown()) {
        // Low, mid and high follow the columns from the coolest point upwards; StoreSchedules
        // reads the boxes back with the same pairing.
        const int flags[3] = {m_pDisplayOptions->GetTimeAboveLowShown(), m_pDisplayOptions->GetTimeAboveMidShown(),
                              m_pDisplayOptions->GetTimeAboveHighShown()};
        int index = 0;
        for (int col : {kCureFirstTemp, kCureSecondTemp, kCureThirdTemp}) {
            MakeCellACheckBox(1, col, AlarmGridText(33956).GetString(), flags[index++]);
            SetCoveredCellsRowCol(1, col, 1, col + 1);
        }
    }
    for (int col : {kCureFirstTemp, kCureSecondTemp, kCureThirdTemp}) {
        SetCellValue(headingRow, col, AlarmGridFormat1(33957, unit).GetString());
        SetCellValue(headingRow, col + 1, AlarmGridText(33958).GetString());
        if (!PointFlagsShown()) {
            SetCoveredCellsRowCol(1, col, 2, col);
            SetCoveredCellsRowCol(1, col + 1, 2, col + 1);
        }
        SetCoveredCellsRowCol(0, col, 0, col + 1);
    }
    SetCellValue(1, kCureLower, AlarmGridFormat1(33959, unit).GetString());
    SetCellValue(1, kCureUpper, AlarmGridFormat1(33960, unit).GetString());
    SetCoveredCellsRowCol(0, kCureLower, 0, kCureUpper);
    SetCoveredCellsRowCol(1, kCureLower, 2, kCureLower);
    SetCoveredCellsRowCol(1, kCureUpper, 2, kCureUpper);

    int width = 100;
    width = CureLayout(33961, 0, width);
    SetColWidth(0, width);
    width = CureLayout(33961, 1, width);
    for (int col : {kCureFirstTemp, kCureSecondTemp, kCureThirdTemp})
        SetColWidth(col, width);
    width = CureLayout(33961, 2, width);
    for (int col : {kCureFirstTime, kCureSecondTime, kCureThirdTime})
        SetColWidth(col, width);
    width = CureLayout(33961, 3, width);
    SetColWidth(kCureLower, width);
    width = CureLayout(33961, 4, width);
    SetColWidth(kCureUpper, width);
    if (m_bShowEditButtons) {
        width = CureLayout(33961, 5, width);
        SetColWidth(kCureEdit, width);
        SetCoveredCellsRowCol(0, kCureEdit, 2, kCureEdit);
        SetCellValue(0, kCureEdit, "");
    }
    for (int col : {kCureSep1, kCureSep2, kCureSep3}) {
        SetColWidth(col, 3);
        for (int row = 0; row <= 2; ++row) {
            MakeCellStatic(row, col, "");
            SetCellBackgroundColor(row, col, kAlarmInapplicableColour);
        }
    }
    SetCoveredCellsRowCol(0, 0, 2, 0);
    SetCellsHorizontalAlignment(1, 0, 1, GetColCount(), GX_CENTER);
    SetFrozenRows(2);
    // The stored widths were measured for another font.
    GrowGridColumnsToHeadings(this, 0, GetColCount(), 3);
}

// The spans end at the last row, so they have to be laid again whenever rows are added. The floor
// of 2 keeps the header rows covered.
void CCureScheduleGrid::CoverSeparators()
{
    for (int col : {kCureSep1, kCureSep2, kCureSep3})
        SetCoveredCellsRowCol(0, col, std::max(2, GetRowCount()), col);
}

// Rebuilds the grid from the parameters, so cell edits that were not stored are lost. Without
// parameters or a formatter the grid stays as it is.
void CCureScheduleGrid::FillSchedules()
{
    if (!m_pCureParameters || !m_pUnitsFormatter)
        return;
    LockUpdate(TRUE);
    BuildHeaderRows();
    if (m_pCureParameters->GetCureScheduleCount() > 0) {
        m_bPlaceholderShown = 0;
        for (int i = 0; i < m_pCureParameters->GetCureScheduleCount(); ++i) {
            const int row = GetRowCount() + 1;
            SetRowCount(row);
            MakeScheduleRow(row, *m_pCureParameters->GetCureSchedule(i));
        }
    } else {
        AddPlaceholderRow();
    }
    CoverSeparators();
    // The limits are hidden, not removed: MakeScheduleRow still fills their cells and
    // ReadScheduleRow still reads them, so a schedule keeps its limits while they are out of
    // sight.
    if (!m_bShowLimits)
        HideCols(kCureLower, kCureUpper);
    // The third separator divides the points from the limits or the button, so it goes only when
    // neither follows it.
    if (!m_bShowLimits && !m_bShowEditButtons)
        HideCols(kCureSep3, kCureSep3);
    // Comes before OnSchedulesFilled, because the pass/fail grid disables separator cells there
    // and a later general enabling would open them again.
    SetEditable(m_bEditable);
    OnSchedulesFilled();
    ResizeToRows();
    EnableColSizing(FALSE);
    EnableRowSizing(FALSE);
    EnableCellSelection(FALSE);
    LockUpdate(FALSE);
    setFocus();
    // The placeholder layout has no row 3 to select.
    if (!m_bPlaceholderShown)
        SetCurrentCell(kCureFirstRow, kCureFirstTemp);
    Redraw();
    EnableNotification(GXNB_BUTTONCLICKED, m_bEditable);
}

// Serves new rows and, from EditScheduleRow, the refresh of an existing one; the row must already
// be in the grid. Cell type and range are set before the value goes in.
void CCureScheduleGrid::MakeScheduleRow(int row, const CCureSchedule& schedule)
{
    double minimum = 0, maximum = 0;
    long long minimumTime = 0, maximumTime = 0;
    if (const CProductLimits* limits = m_pUnitsFormatter->GetProductLimits()) {
        minimum = limits->GetMinimumTemperature();
        maximum = limits->GetMaximumTemperature();
        minimumTime = limits->GetMinimumTime();
        maximumTime = limits->GetMaximumTime();
    }
    // The product limits are in Celsius while the cells hold display values, so the range has to
    // change scale with them.
    if (m_pUnitsFormatter->GetTemperatureUnit() == 1) {
        minimum = CelsiusToFahrenheit(minimum, 1);
        maximum = CelsiusToFahrenheit(maximum, 1);
    }
    SetCellValue(row, 0, CureNumber(row - 2).GetString());
    EnableCells(row, 0, row, 0, FALSE);
    // Point 3, the coolest, comes first. The array order must match the column list of the loop
    // below, because the index merely counts along; the times further down follow the same rule.
    const double temperatures[5] = {schedule.GetTemperature3().GetCelsius(), schedule.GetTemperature2().GetCelsius(),
                                    schedule.GetTemperature1().GetCelsius(),
                                    schedule.GetLowerTemperatureLimit().GetCelsius(),
                                    schedule.GetUpperTemperatureLimit().GetCelsius()};
    int index = 0;
    for (int col : {kCureFirstTemp, kCureSecondTemp, kCureThirdTemp, kCureLower, kCureUpper}) {
        MakeCellANumberEdit(row, col, 3, GX_NUMBER_DOUBLE);
        SetNumberEditRange(row, col, minimum, maximum);
        SetNumberEditDecimalPlaces(row, col, static_cast<WORD>(m_pUnitsFormatter->GetTemperatureDecimals()));
        SetCellValue(row, col, ShowTemperature(temperatures[index++]));
    }
    const long long times[3] = {schedule.GetTime3().GetMilliseconds(), schedule.GetTime2().GetMilliseconds(),
                                schedule.GetTime1().GetMilliseconds()};
    index = 0;
    for (int col : {kCureFirstTime, kCureSecondTime, kCureThirdTime}) {
        MakeCellATime(row, col, 1, TimeFormatToGridTimeType(m_pUnitsFormatter->GetTimeUnit()));
        SetTimeEditRange(row, col, minimumTime, maximumTime);
        SetCellValue(row, col, times[index++], 0LL, 0LL);
    }
    for (int col : {kCureSep1, kCureSep2, kCureSep3}) {
        MakeCellStatic(row, col, "");
        SetCellBackgroundColor(row, col, kAlarmInapplicableColour);
    }
    if (m_bShowEditButtons)
        MakeCellAPushButton(row, kCureEdit, AlarmGridText(33985).GetString());
}

// Reverses MakeScheduleRow, including its point order, and overwrites the five temperatures and
// three times of the given schedule. It takes the values as they stand; their order is judged by
// ValidateSchedule.
void CCureScheduleGrid::ReadScheduleRow(int row, CCureSchedule& schedule)
{
    int error = 0;
    auto temperature = [&](int col) { return CDegreesC(StoreTemperature(GetCellDoubleValue(row, col, error)), kUnitCelsius); };
    auto time = [&](int col) {
        long long ms = 0;
        GetCellTimeValue(row, col, ms);
        return CMilliseconds(ms);
    };
    schedule.SetTemperature3(temperature(kCureFirstTemp));
    schedule.SetTemperature2(temperature(kCureSecondTemp));
    schedule.SetTemperature1(temperature(kCureThirdTemp));
    schedule.SetLowerTemperatureLimit(temperature(kCureLower));
    schedule.SetUpperTemperatureLimit(temperature(kCureUpper));
    schedule.SetTime3(time(kCureFirstTime));
    schedule.SetTime2(time(kCureSecondTime));
    schedule.SetTime1(time(kCureThirdTime));
}

// Going down to 0 rows removes the header rows as well, so row 1 becomes the message across the
// full width. Row 1 then has no check boxes, which is why the flag is tested before they are read.
void CCureScheduleGrid::AddPlaceholderRow()
{
    m_bPlaceholderShown = 1;
    SetRowCount(0);
    SetRowCount(1);
    SetCellBackgroundColor(1, 0, kAlarmPlaceholderColour);
    SetCoveredCellsRowCol(1, 0, 1, GetColCount());
    SetCellValue(1, 0, AlarmGridText(33676).GetString());
    SetCurrentCell(1, 0);
}

// Leaves the grid without its header rows, so BuildHeaderRows has to run before a schedule row is
// added. The span is undone first, while row 1 still exists.
void CCureScheduleGrid::RemovePlaceholderRow()
{
    m_bPlaceholderShown = 0;
    SetCoveredCellsRowCol(1, 0, 1, 0);
    DeleteRows(1, 1);
}

// The new schedule lives only in its row until StoreSchedules copies it to the parameters.
void CCureScheduleGrid::AddSchedule()
{
    if (!m_pUnitsFormatter)
        return;
    LockUpdate(TRUE);
    if (m_bPlaceholderShown) {
        // The placeholder took the place of the header rows: build them
        // again so that the schedule comes in row 3.
        RemovePlaceholderRow();
        BuildHeaderRows();
        if (!m_bShowLimits)
            HideCols(kCureLower, kCureUpper);
        if (!m_bShowLimits && !m_bShowEditButtons)
            HideCols(kCureSep3, kCureSep3);
        // Only the header rows exist here, so the pass/fail grid sets up its columns but restores
        // no stored limits. The limit cells of the new row come from OnScheduleRowAdded below.
        OnSchedulesFilled();
    }
    const int row = GetRowCount() + 1;
    SetRowCount(row);
    MakeScheduleRow(row, CCureSchedule(m_pUnitsFormatter->GetTemperatureUnit() == 1 ? 0 : 1));
    OnScheduleRowAdded(row);
    CoverSeparators();
    ResizeToRows();
    LockUpdate(FALSE);
    setFocus();
    SetCurrentCell(row, kCureFirstTemp);
    Redraw();
}

// Returns 0 and changes nothing when the placeholder is shown or the current cell lies in the
// header rows. The stored list keeps the schedule until the next StoreSchedules.
int CCureScheduleGrid::DeleteCurrentSchedule()
{
    if (m_bPlaceholderShown || GetRowCount() == 0)
        return 0;
    ROWCOL current = 0, col = 0;
    if (!GetCurrentCell(current, col) || current < static_cast<ROWCOL>(kCureFirstRow))
        return 0;
    const int row = static_cast<int>(current);
    DeleteRows(row, row);
    // The rows below have moved up, so their numbers are written again to stay without gaps.
    for (int r = kCureFirstRow; r <= GetRowCount(); ++r)
        SetCellValue(r, 0, CureNumber(r - 2).GetString());
    if (GetRowCount() < kCureFirstRow)
        AddPlaceholderRow();
    ResizeToRows();
    // Selects the schedule that moved up, or the new last one: with rows 3 to 5, deleting row 5
    // selects row 4, while deleting row 3 selects row 3 again.
    if (!m_bPlaceholderShown)
        SetCurrentCell(std::min(GetRowCount(), row), col);
    return 1;
}

// The stored list is emptied and refilled in row order, which ValidateSchedules relies on to find
// the row of a failing schedule. With the placeholder shown the list stays empty.
void CCureScheduleGrid::StoreSchedules()
{
    if (!m_pCureParameters || !m_pUnitsFormatter)
        return;
    // A temperature or a time still being typed counts as typed.
    TransferCurrentCell();
    m_pCureParameters->RemoveAllCureSchedules();
    // Under the placeholder, row 1 is the message cell, so the display options keep their earlier
    // flags.
    if (PointFlagsShown() && !m_bPlaceholderShown) {
        m_pDisplayOptions->SetTimeAboveLowShown(IsChecked(1, kCureFirstTemp));
        m_pDisplayOptions->SetTimeAboveMidShown(IsChecked(1, kCureSecondTemp));
        m_pDisplayOptions->SetTimeAboveHighShown(IsChecked(1, kCureThirdTemp));
    }
    if (m_bPlaceholderShown)
        return;
    for (int row = kCureFirstRow; row <= GetRowCount(); ++row) {
        CCureSchedule schedule;
        ReadScheduleRow(row, schedule);
        m_pCureParameters->AddCureSchedule(schedule);
    }
}

// Point 1 must be the hottest with the shortest time, point 3 the coolest with the longest: 200,
// 180 and 160 °C with 10, 15 and 20 minutes pass. Equal temperatures or equal times fail. The
// column is written only on failure.
int CCureScheduleGrid::ValidateSchedule(const CCureSchedule& schedule, int index, int& column)
{
    const double t1 = schedule.GetTemperature1().GetCelsius(), t2 = schedule.GetTemperature2().GetCelsius(),
                 t3 = schedule.GetTemperature3().GetCelsius();
    const long long m1 = schedule.GetTime1().GetMilliseconds(), m2 = schedule.GetTime2().GetMilliseconds(),
                    m3 = schedule.GetTime3().GetMilliseconds();
    const double lower = schedule.GetLowerTemperatureLimit().GetCelsius();
    const double upper = schedule.GetUpperTemperatureLimit().GetCelsius();
    struct SCheck
    {
        bool fails;
        UINT message;
        int column;
    };
    // The first failing check alone is reported, so the order decides which message wins. The
    // limits may touch the outer points: for 160 to 200 °C, a lower limit of 160 and an upper
    // limit of 200 pass. With the limit columns hidden their checks are off, as the user could not
    // reach the cells.
    const SCheck checks[] = {
        {t2 <= t3, 33962, kCureFirstTemp},
        {t3 >= t1, 33963, kCureFirstTemp},
        {t2 >= t1, 33964, kCureSecondTemp},
        {m1 >= m2, 33965, kCureThirdTime},
        {m1 >= m3, 33966, kCureThirdTime},
        {m2 >= m3, 33967, kCureSecondTime},
        {m_bShowLimits && lower >= upper, 33968, kCureLower},
        {m_bShowLimits && lower > t3, 33969, kCureLower},
        {m_bShowLimits && upper < t1, 33970, kCureUpper},
    };
    for (const SCheck& check : checks) {
        if (check.fails) {
            ShowMessageBoxText(AlarmGridFormat1(check.message, CureNumber(index + 1)), MB_ICONEXCLAMATION);
            column = check.column;
            return 0;
        }
    }
    return 1;
}

// Looks at the stored schedules and not at the cells, so StoreSchedules has to run first for new
// input to be checked. An empty list counts as valid.
int CCureScheduleGrid::ValidateSchedules()
{
    if (!m_pCureParameters || m_pCureParameters->GetCureScheduleCount() == 0)
        return 1;
    for (int i = 0; i < m_pCureParameters->GetCureScheduleCount(); ++i) {
        int column = 0;
        if (!ValidateSchedule(*m_pCureParameters->GetCureSchedule(i), i, column)) {
            setFocus();
            // Index and row match only while the rows stand in stored order: index 1 selects row
            // 4.
            SetCurrentCell(i + kCureFirstRow, column, 10);
            return 0;
        }
    }
    return 1;
}

// Works on a local copy that goes into the dialog by pointer. Only OK writes the copy back to the
// row, so cancelling drops whatever the dialog changed in it.
void CCureScheduleGrid::EditScheduleRow(int row)
{
    if (!m_pCureParameters || !m_pUnitsFormatter || row < kCureFirstRow || row > GetRowCount())
        return;
    CCureSchedule schedule;
    ReadScheduleRow(row, schedule);
    int column = 0;
    // An invalid row is refused before the dialog opens, with the cursor put on the failing cell.
    if (!ValidateSchedule(schedule, row - kCureFirstRow, column)) {
        setFocus();
        SetCurrentCell(row, column, 10);
        return;
    }
    CEditCureScheduleDlg editor;
    editor.m_pSchedule = &schedule;
    editor.m_pUnitsFormatter = m_pUnitsFormatter;
    editor.m_pVekfile = m_pVekfile;
    editor.m_clrGraph = m_clrEditor;
    if (editor.DoModal() != IDOK)
        return;
    MakeScheduleRow(row, schedule);
}

// Opens the whole grid first and then closes the header rows and the number column, so the order
// of the calls matters.
void CCureScheduleGrid::SetEditable(BOOL editable)
{
    m_bEditable = editable;
    EnableAllCells(editable);
    if (editable) {
        EnableCells(0, 0, 2, GetColCount(), FALSE);
        // Has to follow the header lock above, which also closed the check boxes in row 1.
        if (PointFlagsShown())
            EnableCells(1, 0, 1, kCureSep3, TRUE);
        for (int row = kCureFirstRow; row <= GetRowCount(); ++row)
            EnableCells(row, 0, row, 0, FALSE);
    }
    EnableNotification(GXNB_BUTTONCLICKED, editable);
}

// Without a row limit the grid fits into m_rcFit. Otherwise the height stops at the limit plus two
// header rows: 8 schedules make 10 rows, and with a limit of 5 the size is taken for 7. The
// placeholder's single row gives 2.
void CCureScheduleGrid::ResizeToRows()
{
    if (m_nMaxScheduleRows <= 0)
        ResizeToFit(GetRowCount(), GetColCount(), m_rcFit, GX_MAXIMUM_BOTH);
    else
        ResizeToFit(std::min(m_nMaxScheduleRows, std::max(0, GetRowCount() - 2)) + 2, GetColCount());
}

// ---------------------------------------------------------------------------
// Product value limits per schedule

void CPassFailLimitsCureScheduleGrid::OnSchedulesFilled()
{
    if (!m_pCureParameters)
        return;
    HideCols(0, 0);
    // BuildHeaderRows has cut the columns back, so the limit columns are added again on each fill.
    SetColCount(kCureUpperLimit);
    MakeCellStatic(0, kCureLimitSep, "");
    SetCellBackgroundColor(0, kCureLimitSep, kAlarmInapplicableColour);
    SetCoveredCellsRowCol(0, kCureLimitSep, std::max(2, GetRowCount()), kCureLimitSep);
    EnableCells(0, kCureLimitSep, GetRowCount(), kCureLimitSep, FALSE);
    SetCellValue(0, kCureLowerLimit, AlarmGridText(24135).GetString());
    SetCoveredCellsRowCol(0, kCureLowerLimit, 0, kCureUpperLimit);
    EnableCells(0, kCureLowerLimit, 0, kCureUpperLimit, FALSE);
    // The placeholder layout has only one row, and that holds the message, so the check boxes wait
    // for real header rows.
    if (GetRowCount() >= 2) {
        MakeCellACheckBox(1, kCureLowerLimit, AlarmGridText(24133).GetString(), FALSE);
        SetCoveredCellsRowCol(1, kCureLowerLimit, 2, kCureLowerLimit);
        MakeCellACheckBox(1, kCureUpperLimit, AlarmGridText(24134).GetString(), FALSE);
        SetCoveredCellsRowCol(1, kCureUpperLimit, 2, kCureUpperLimit);
    }
    SetColWidth(kCureLimitSep, CureLayout(33961, 6, 30));
    SetColWidth(kCureLowerLimit, CureLayout(33961, 7, 80));
    SetColWidth(kCureUpperLimit, CureLayout(33961, 8, GetColWidth(kCureLowerLimit)));
    // Gives the rows limit cells of 0 first; stored alarms then replace values below.
    for (int row = kCureFirstRow; row <= GetRowCount(); ++row)
        OnScheduleRowAdded(row);
    for (int i = 0; i < m_pCureParameters->GetAlarmParametersCount(); ++i) {
        const CAlarmParameters* alarm = m_pCureParameters->GetAlarmParameters(i);
        if (alarm->GetLevelIndex() != -1 && alarm->GetLevelIndex() != 0)
            continue;
        // Type 1 is the upper limit and type 2 the lower, the same codes StoreSchedules writes.
        // Other types yield column 0 and are skipped.
        const int col = alarm->GetAlarmType() == 1 ? kCureUpperLimit : alarm->GetAlarmType() == 2 ? kCureLowerLimit : 0;
        if (col == 0 || GetRowCount() < kCureFirstRow)
            continue;
        SetCellValue(1, col, alarm->IsEnabled() ? "1" : "0");
        MakeLimitCell(kCureFirstRow, col, alarm->GetDoubleValue());
    }
}

void CPassFailLimitsCureScheduleGrid::OnScheduleRowAdded(int row)
{
    MakeCellStatic(row, kCureLimitSep, "");
    SetCellBackgroundColor(row, kCureLimitSep, kAlarmInapplicableColour);
    MakeLimitCell(row, kCureLowerLimit, 0.0);
    MakeLimitCell(row, kCureUpperLimit, 0.0);
}

// The value is clamped to the range of the edit cell, so -5 shows as 0 and 12000 as 10000. Calling
// it again on a cell replaces the value, as happens when a stored alarm takes over from the
// initial 0.
void CPassFailLimitsCureScheduleGrid::MakeLimitCell(int row, int col, double value)
{
    MakeCellANumberEdit(row, col, 3, GX_NUMBER_DOUBLE);
    SetNumberEditRange(row, col, 0.0, 10000.0);
    SetNumberEditDecimalPlaces(row, col, 0);
    SetCellBackgroundColor(row, col, 0xFFFFFF);
    SetCellValue(row, col, std::clamp(value, 0.0, 10000.0));
}

void CPassFailLimitsCureScheduleGrid::StoreSchedules()
{
    if (!m_pCureParameters || !m_pUnitsFormatter)
        return;
    m_pCureParameters->DeleteAlarmParameters();
    // Has to come before the limits are read, since the base method also transfers a cell still
    // being typed.
    CCureScheduleGrid::StoreSchedules();
    if (m_bPlaceholderShown)
        return;
    // One alarm is made per limit and row, even with the box unchecked, so a disabled limit keeps
    // its number. Two schedules give four alarms, the lower limits first.
    for (int col : {kCureLowerLimit, kCureUpperLimit}) {
        for (int row = kCureFirstRow; row <= GetRowCount(); ++row) {
            int error = 0;
            auto* alarm = new CAlarmParametersDouble(col == kCureLowerLimit ? 2 : 1, GetCellDoubleValue(row, col, error),
                                                     IsChecked(1, col), row - kCureFirstRow, 0);
            m_pCureParameters->AddAlarmParameters(alarm);
        }
    }
}

// The base check reads the stored schedules, while the limits are read straight from the cells. At
// least one limit must be switched on, unless the placeholder is shown.
int CPassFailLimitsCureScheduleGrid::ValidateSchedules()
{
    if (!CCureScheduleGrid::ValidateSchedules())
        return 0;
    if (m_bPlaceholderShown)
        return 1;
    const BOOL lower = IsChecked(1, kCureLowerLimit);
    const BOOL upper = IsChecked(1, kCureUpperLimit);
    if (!lower && !upper) {
        ShowMessageBoxText(AlarmGridFormat1(33495, AlarmGridText(33748)), MB_ICONEXCLAMATION);
        setFocus();
        SetCurrentCell(1, kCureLowerLimit);
        return 0;
    }
    // The limits are compared only when both are in use. Equal values fail too: 50 and 50 leave no
    // range between them.
    if (lower && upper) {
        for (int row = kCureFirstRow; row <= GetRowCount(); ++row) {
            int error = 0;
            if (GetCellDoubleValue(row, kCureUpperLimit, error) <= GetCellDoubleValue(row, kCureLowerLimit, error)) {
                ShowMessageBoxText(AlarmGridFormat1(24137, CureNumber(row - 2)), MB_ICONEXCLAMATION);
                setFocus();
                SetCurrentCell(row, kCureLowerLimit);
                return 0;
            }
        }
    }
    return 1;
}

// The placeholder test comes first, because the check boxes exist only with the real header rows.
BOOL CPassFailLimitsCureScheduleGrid::IsLimited()
{
    return !m_bPlaceholderShown && (IsChecked(1, kCureLowerLimit) || IsChecked(1, kCureUpperLimit));
}

void CPassFailLimitsCureScheduleGrid::SetLimitChecks(BOOL on)
{
    if (m_bPlaceholderShown)
        return;
    SetCellValue(1, kCureLowerLimit, on ? "1" : "0");
    SetCellValue(1, kCureUpperLimit, on ? "1" : "0");
}

// ---------------------------------------------------------------------------
// The points of one schedule

CCureScheduleParametersGrid::CCureScheduleParametersGrid(CVantrelValueAnalysisParameters* parameters,
                                                         CUnitsFormatter* formatter)
    : m_pCureParameters(parameters), m_pUnitsFormatter(formatter)
{
}

// Shows schedule index 0 only, and leaves the grid untouched when there is none. The rows argument
// may be below 3, in which case the hotter points are dropped first.
void CCureScheduleParametersGrid::FillPoints(int rows)
{
    if (!m_pCureParameters || !m_pUnitsFormatter || m_pCureParameters->GetCureScheduleCount() == 0)
        return;
    const CCureSchedule& schedule = *m_pCureParameters->GetCureSchedule(0);
    LockUpdate(TRUE);
    SetRowCount(rows);
    SetColCount(2);
    SetCellValue(0, 1, AlarmGridFormat1(33957, m_pUnitsFormatter->GetTemperatureUnitText().c_str()).GetString());
    SetCellValue(0, 2, AlarmGridText(33958).GetString());
    int width = 60;
    for (int col = 0; col <= 2; ++col) {
        width = CureLayout(24139, col, width);
        SetColWidth(col, width);
    }
    // Row 1 shows point 3, the coolest, as in the schedule grid; both arrays have to keep the same
    // order.
    const CDegreesC temperatures[3] = {schedule.GetTemperature3(), schedule.GetTemperature2(),
                                       schedule.GetTemperature1()};
    const CMilliseconds times[3] = {schedule.GetTime3(), schedule.GetTime2(), schedule.GetTime1()};
    for (int i = 0; i < 3 && i < rows; ++i) {
        const int row = i + 1;
        MakeCellANumberEdit(row, 1, 3, GX_NUMBER_DOUBLE);
        SetNumberEditDecimalPlaces(row, 1, static_cast<WORD>(m_pUnitsFormatter->GetTemperatureDecimals()));
        SetCellValue(row, 1, m_pUnitsFormatter->ConvertTemperatureForDisplay(temperatures[i].GetCelsius()));
        MakeCellATime(row, 2, 1, TimeFormatToGridTimeType(m_pUnitsFormatter->GetTimeUnit()));
        SetCellValue(row, 2, static_cast<long long>(times[i].GetMilliseconds()), 0LL, 0LL);
    }
    EnableCells(0, 0, 0, 2, FALSE);
    EnableCells(0, 0, rows, 0, FALSE);
    // The temperatures are locked in both cases; the flag decides about the time column alone.
    if (m_bTimesEditable)
        EnableCells(1, 1, rows, 1, FALSE);
    else
        EnableCells(1, 0, rows, 2, FALSE);
    ResizeToFit(rows, 2);
    EnableColSizing(FALSE);
    EnableRowSizing(FALSE);
    EnableCellSelection(FALSE);
    LockUpdate(FALSE);
    setFocus();
    Redraw();
}
