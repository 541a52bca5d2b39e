/*
 * Shows humidity limits and time limits at a level as one list of alarms and writes the edited
 * list back. A row's meaning is an index into kHumidityChoices, which pairs a value kind with an
 * alarm type. With custom alarms the user picks that index in the type column; otherwise the row's
 * position fixes it. FillGrid and AddAlarm make rows through InsertAlarmRow, OnTypeChoiceChanged
 * and SetLevelCount remake cells of existing rows, and StoreGrid turns the rows into new alarms.
 * Row n stands for alarm n - 1, and the column methods depend on m_bCustomAlarms, so a change of
 * that flag needs a new FillGrid.
 */
#include "kalvix/analysisui/ui/alarm_grids/humidity_alarm_grid.h"

#include "kalvix/analysisui/ui/alarm_grids/threshold_grid.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/humidity_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"

#include <algorithm>
#include <memory>

namespace {

// The six choices: (value kind, type) and their texts.
struct SHumidityChoice
{
    int kind;
    int type;
    UINT text;
};
// The order matters beyond the list on screen: choices 0 and 1 are humidity limits, 2 to 5 are
// times, and 0 and 2 are those of type 1. Other methods test these index numbers directly, and
// without custom alarms row 3 is taken as choice 2.
constexpr SHumidityChoice kHumidityChoices[6] = {{0, 1, 33752}, {0, 2, 33750}, {1, 1, 33668},
                                                 {1, 2, 33669}, {1, 4, 33695}, {1, 8, 33696}};
constexpr int kHumidityMeasurementType = 3;
constexpr int kHumidityTemperatureUnit = 4;

} // namespace

CHumidityAlarmGrid::CHumidityAlarmGrid()
{
    m_nMeasurementType = kHumidityMeasurementType;
    m_nPlaceholderTextId = 33541;
}

// Both kind and type have to match, since type 1 occurs under each kind: (0, 1) gives 0 and (1, 1)
// gives 2. A pair that is not in the table counts as choice 0.
int CHumidityAlarmGrid::ChoiceOf(const CAlarmParameters* alarm)
{
    for (int i = 0; i < 6; ++i)
        if (kHumidityChoices[i].kind == alarm->GetValueKind() && kHumidityChoices[i].type == alarm->GetAlarmType())
            return i;
    return 0;
}

// True only when the humidity unit is the temperature one and temperatures are in Fahrenheit. The
// alarm keeps Celsius, so filling, storing, the value range and the value text all have to ask
// here and convert alike.
BOOL CHumidityAlarmGrid::ShowsAsTemperature() const
{
    return m_pUnitsFormatter && m_pUnitsFormatter->GetHumidityUnit() == kHumidityTemperatureUnit && IsFahrenheit();
}

CString CHumidityAlarmGrid::GetTypeText(int type, int valueKind) const
{
    for (const SHumidityChoice& choice : kHumidityChoices)
        if (choice.kind == valueKind && choice.type == type)
            return AlarmGridText(choice.text);
    return CString();
}

// Entries are in table order, so the index chosen in the drop-down can be used on kHumidityChoices
// directly.
CString CHumidityAlarmGrid::BuildTypeChoiceList() const
{
    CString list;
    for (const SHumidityChoice& choice : kHumidityChoices)
        list += AlarmGridText(choice.text) + "\r\n";
    return list;
}

void CHumidityAlarmGrid::FillGrid()
{
    if (!m_pAnalysisParameters || !m_pUnitsFormatter || !m_pProbeColours)
        return;
    const int columns = m_bCustomAlarms ? 6 : 4;
    LockUpdate(TRUE);
    EnableAlarmNotifications(FALSE);
    SetRowCount(0);
    SetColCount(0);
    SetColCount(columns);
    EnableHeaders(FALSE, TRUE);
    SetCellValue(0, CheckCol(), AlarmGridText(33659).GetString());
    if (m_bCustomAlarms) {
        SetCellValue(0, TypeCol(), "");
        // The check box and type columns share one heading, so the type heading is left empty and
        // covered by its neighbour.
        SetCoveredCellsRowCol(0, CheckCol(), 0, TypeCol());
        SetCellValue(0, LevelCol(), AlarmGridText(33540).GetString());
    }
    SetCellValue(0, LimitCol(), AlarmGridText(33660).GetString());
    SetCellValue(0, ProbeCol(), AlarmGridText(33661).GetString());
    SetCellValue(0, RunCheckCol(), AlarmGridText(33941).GetString());
    SetColumnWidths(m_bCustomAlarms ? 33915 : 33914, columns, 0);
    int height = 20;
    GetResourceListInt(0, 33945, &height);
    SetRowHeight(0, height);
    // At most ten probes per bank: 25 probes give 10, 6 probes give 6.
    m_nBankSize = std::min(m_nProbeCount, 10);
    SetProbeButtonColours();
    m_bPlaceholderShown = 0;
    if (m_pAnalysisParameters->HasAlarms()) {
        // Parameters of another class have no levels to offer, and the list is then built for a
        // count of 0.
        const auto* levels = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(m_pAnalysisParameters);
        const CString typeList = m_bCustomAlarms ? BuildTypeChoiceList() : CString();
        const CString levelList = BuildLevelChoiceList(levels ? levels->GetLevelCount() : 0);
        for (int i = 0; i < m_pAnalysisParameters->GetAlarmParametersCount(); ++i)
            InsertAlarmRow(m_pAnalysisParameters->GetAlarmParameters(i), typeList, levelList);
    } else {
        AddPlaceholderRow();
    }
    ResizeToRows();
    EndFill(columns);
    // Follows the making of the rows, because it works on cells that exist. It leaves
    // notifications off, and the end of FillGrid switches them back on.
    if (!m_bEditable)
        EnableGrid(FALSE);
    LockUpdate(FALSE);
    Redraw();
    EnableAlarmNotifications(TRUE);
}

void CHumidityAlarmGrid::InsertAlarmRow(CAlarmParameters* alarm, const CString& typeList, const CString& levelList)
{
    if (!alarm || !m_pProbeColours || !m_pUnitsFormatter)
        return;
    const int row = GetRowCount() + 1;
    SetRowCount(row);
    const int choice = ChoiceOf(alarm);
    if (m_bCustomAlarms) {
        MakeCellACheckBox(row, CheckCol(), "", alarm->IsEnabled());
        MakeCellADropDownList(row, TypeCol(), typeList.GetString(), choice);
        SetCellBackgroundColor(row, TypeCol(), kAlarmTypeColour);
    } else {
        MakeCellACheckBox(row, CheckCol(), GetTypeText(alarm->GetAlarmType(), alarm->GetValueKind()).GetString(),
                          alarm->IsEnabled());
    }
    // Makes the cell with its range and a zero in it, so the alarm's value has to be written after
    // this call. Times go in as milliseconds, humidity as a double.
    MakeValueCell(row, LimitCol(), alarm->IsTimeKind());
    if (alarm->IsTimeKind())
        SetCellValue(row, LimitCol(), alarm->GetTimeValue().GetMilliseconds(), 0LL, 0LL);
    else
        SetCellValue(row, LimitCol(),
                     ShowsAsTemperature() ? CelsiusToFahrenheit(alarm->GetDoubleValue(), 1) : alarm->GetDoubleValue());
    MakeProbeCell(row, ProbeCol(), alarm->IsEnabled());
    if (m_bCustomAlarms) {
        if (alarm->IsTimeKind()) {
            // Entry 0 stands for no level, so level index -1 selects entry 0 and index 2 selects
            // entry 3. StoreGrid subtracts the 1 again.
            MakeCellADropDownList(row, LevelCol(), levelList.GetString(), alarm->GetLevelIndex() + 1);
            SetCellBackgroundColor(row, LevelCol(), 0xFFFFFF);
            EnableCells(row, LevelCol(), row, LevelCol(), m_bEditable);
        } else {
            MakeInapplicableCell(row, LevelCol());
        }
    }
    // Type 1 occurs under both kinds, so this covers choices 0 and 2, the same pair
    // OnTypeChoiceChanged and EnableGrid test by index.
    MakeRunCheckCell(row, alarm->GetAlarmType() == 1, alarm->GetRealTime());
}

void CHumidityAlarmGrid::MakeRunCheckCell(int row, BOOL applies, BOOL state)
{
    if (applies) {
        // The cell may have been inapplicable for the former choice, so its covered range is set
        // back to itself before the check box is made.
        SetCoveredCellsRowCol(row, RunCheckCol(), row, RunCheckCol());
        MakeCellACheckBox(row, RunCheckCol(), "", state);
        SetCellHorizontalAlignment(row, RunCheckCol(), GX_CENTER);
        SetCellBackgroundColor(row, RunCheckCol(), 0xFFFFFF);
        EnableCells(row, RunCheckCol(), row, RunCheckCol(), m_bEditable);
    } else {
        MakeInapplicableCell(row, RunCheckCol());
    }
}

// Replaces the cell's editor, range and content. The value restarts at zero because a time and a
// humidity cannot stand for one another.
void CHumidityAlarmGrid::MakeValueCell(int row, int col, bool isTime)
{
    if (isTime) {
        long long minimum = 0, maximum = 0;
        GetTimeLimits(minimum, maximum);
        MakeCellATime(row, col, 1, TimeFormatToGridTimeType(m_pUnitsFormatter->GetTimeUnit()));
        SetTimeEditRange(row, col, minimum, maximum);
        SetCellValue(row, col, 0LL, 0LL, 0LL);
        return;
    }
    const int unit = m_pUnitsFormatter->GetHumidityUnit();
    double minimum = GetHumidityRangeMinimum(), maximum = GetHumidityRangeMaximum(unit);
    // The limits are converted along with the value; with limits left in Celsius, the range would
    // be checked against a number shown in Fahrenheit.
    if (ShowsAsTemperature()) {
        minimum = CelsiusToFahrenheit(minimum, 1);
        maximum = CelsiusToFahrenheit(maximum, 1);
    }
    MakeCellANumberEdit(row, col, 3, GX_NUMBER_DOUBLE);
    SetNumberEditRange(row, col, minimum, maximum);
    SetNumberEditDecimalPlaces(row, col, static_cast<WORD>(m_pUnitsFormatter->GetHumidityDecimals(false, 0)));
    SetCellValue(row, col, 0.0);
}

void CHumidityAlarmGrid::AddAlarm()
{
    if (!m_pAnalysisParameters)
        return;
    BeginAddAlarm();
    // A new alarm starts as choice 0, a humidity limit. Such a row gets an inapplicable level
    // cell, so the level list passed below is not shown in it.
    auto* alarm = new CAlarmParametersDouble(1);
    m_pAnalysisParameters->AddAlarmParameters(alarm);
    InsertAlarmRow(alarm, BuildTypeChoiceList(), BuildLevelChoiceList(1));
    EndAddAlarm();
}

// Acts only when the current cell lies in the type column of an alarm row. Without custom alarms
// that column number is the limit column's, so the mode is checked first.
void CHumidityAlarmGrid::OnTypeChoiceChanged(int levelCount)
{
    if (!m_bCustomAlarms || m_bPlaceholderShown || !m_pAnalysisParameters)
        return;
    ROWCOL current = 0, col = 0;
    if (!GetCurrentCell(current, col) || current < 1 || static_cast<int>(col) != TypeCol())
        return;
    const int row = static_cast<int>(current);
    const int choice = GetControlChoice(row, TypeCol());
    // Remaking cells must not report further changes. The earlier state is put back at the end, so
    // notifications that were already off stay off.
    const DWORD notifications = GetNotifications();
    EnableAlarmNotifications(FALSE);
    MakeValueCell(row, LimitCol(), choice > 1);
    if (choice <= 1) {
        MakeInapplicableCell(row, LevelCol());
    } else {
        // Read before the drop-down is remade, so a change between two time choices keeps the
        // level. A row that was a humidity limit may give -1, which becomes entry 0.
        const int previous = GetControlChoice(row, LevelCol());
        SetCoveredCellsRowCol(row, LevelCol(), row, LevelCol());
        MakeCellADropDownList(row, LevelCol(), BuildLevelChoiceList(levelCount).GetString(), std::max(0, previous));
        SetCellBackgroundColor(row, LevelCol(), 0xFFFFFF);
        EnableCells(row, LevelCol(), row, LevelCol(), m_bEditable);
    }
    // The tick is read as an argument, before the cell is remade, and so survives a change from
    // choice 0 to choice 2.
    MakeRunCheckCell(row, choice == 0 || choice == 2, IsChecked(row, RunCheckCol()));
    SetNotifications(notifications);
}

void CHumidityAlarmGrid::SetLevelCount(int levelCount)
{
    if (!m_bCustomAlarms || m_bPlaceholderShown)
        return;
    const CString list = BuildLevelChoiceList(levelCount);
    const DWORD notifications = GetNotifications();
    EnableAlarmNotifications(FALSE);
    for (int row = 1; row <= GetRowCount(); ++row) {
        const int choice = GetControlChoice(row, LevelCol());
        // A humidity limit without a level choice stays closed. Giving it the new list would offer
        // a level to an alarm that has none.
        if (choice == -1 && GetControlChoice(row, TypeCol()) <= 1) {
            EnableCells(row, LevelCol(), row, LevelCol(), FALSE);
            continue;
        }
        // The old choice is fitted to the new count, so it does not point past the end of a
        // shortened list.
        MakeCellADropDownList(row, LevelCol(), list.GetString(), ClampNumberedChoice(choice, levelCount));
        EnableCells(row, LevelCol(), row, LevelCol(), m_bEditable);
    }
    SetNotifications(notifications);
}

// While the placeholder is shown, enabling changes no cells and disabling closes them all.
// Notifications follow the argument in either case.
void CHumidityAlarmGrid::EnableGrid(BOOL enable)
{
    EnableAlarmNotifications(FALSE);
    if (m_bPlaceholderShown) {
        if (!enable)
            EnableAllCells(FALSE);
    } else if (m_bEditable && enable) {
        EnableAllCells(TRUE);
        EnableCells(0, 0, 0, GetColCount(), FALSE);
        for (int row = 1; row <= GetRowCount(); ++row) {
            // After all cells are opened, those that do not apply are closed again by choice.
            // Without custom alarms row 1 is choice 0 and row 3 is choice 2, so only these two
            // keep their last check box open.
            const int choice = m_bCustomAlarms ? GetControlChoice(row, TypeCol()) : row - 1;
            if (m_bCustomAlarms)
                EnableCells(row, LevelCol(), row, LevelCol(), choice >= 2 && choice <= 5);
            EnableCells(row, RunCheckCol(), row, RunCheckCol(), choice == 0 || choice == 2);
        }
    } else {
        EnableAllCells(FALSE);
    }
    EnableAlarmNotifications(enable);
}

// Leaves the parameters alone while the placeholder is shown. New alarms are gathered in a
// separate object and copied over in one step after the loop, so looking up old alarms by row
// stays valid meanwhile.
void CHumidityAlarmGrid::StoreGrid()
{
    if (!m_pAnalysisParameters || !m_pUnitsFormatter || m_bPlaceholderShown)
        return;
    CTimeAtMeasurementAnalysisParameters rebuilt(3);
    rebuilt.DeleteAlarmParameters();
    for (int row = 1; row <= GetRowCount(); ++row) {
        CAlarmParameters* old = GetAlarm(row - 1);
        if (!old)
            continue;
        // The clamp keeps the index inside the six-entry table: a type cell without a choice (-1)
        // becomes 0, and a seventh fixed row becomes 5.
        const int choice = std::clamp(m_bCustomAlarms ? GetControlChoice(row, TypeCol()) : row - 1, 0, 5);
        const SHumidityChoice& kind = kHumidityChoices[choice];
        std::unique_ptr<CAlarmParameters> alarm;
        if (kind.kind == CAlarmParameters::kindTime) {
            alarm = std::make_unique<CAlarmParametersTime>(kind.type, CMilliseconds(ReadCellTime(row, LimitCol())));
        } else {
            // Undoes the conversion made for display, so the alarm is stored in Celsius again.
            const double shown = ReadCellDouble(row, LimitCol());
            alarm = std::make_unique<CAlarmParametersDouble>(kind.type,
                                                             ShowsAsTemperature() ? FahrenheitToCelsius(shown, 1) : shown);
        }
        alarm->SetEnabled(IsChecked(row, CheckCol()));
        // Goes before the copy below, which takes the probes from the old alarm with this same
        // index.
        StoreProbeSelection(row, ProbeCol(), row - 1);
        if (old->GetProbes() && alarm->GetProbes())
            alarm->GetProbes()->CopyFrom(*old->GetProbes());
        // Without levels a time alarm has no level: -1, never below.
        if (m_bCustomAlarms && alarm->IsTimeKind())
            alarm->SetLevelIndex(std::max(-1, GetControlChoice(row, LevelCol()) - 1));
        if (kind.type == 1)
            alarm->SetRealTime(IsChecked(row, RunCheckCol()));
        // release() hands the alarm over to the list; from here on the unique_ptr no longer
        // deletes it.
        rebuilt.AddAlarmParameters(alarm.release());
    }
    rebuilt.CopyAlarmParametersTo(m_pAnalysisParameters, TRUE);
}

CString CHumidityAlarmGrid::GetAlarmText(const CAlarmParameters* alarm, int)
{
    if (!alarm)
        return CString();
    const CString text = GetTypeText(alarm->GetAlarmType(), alarm->GetValueKind());
    int level = alarm->GetLevelIndex();
    // Without custom alarms a time limit has no level choice of its own, so the level selected in
    // the analysis is named instead.
    if (alarm->IsTimeKind() && !m_bCustomAlarms)
        if (const auto* levels = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(m_pAnalysisParameters))
            level = levels->GetSelectedLevel();
    return PrefixLevel(level, text);
}

CString CHumidityAlarmGrid::GetValueText(const CAlarmParameters* alarm, int)
{
    if (!alarm || !m_pUnitsFormatter)
        return CString();
    const int type = alarm->GetAlarmType();
    // Types 4 and 8 exist only as times, so a humidity alarm with one of them gets an empty text,
    // as does a time alarm of an unlisted type.
    if (alarm->IsDoubleKind() && (type == 1 || type == 2)) {
        const double value = ShowsAsTemperature() ? CelsiusToFahrenheit(alarm->GetDoubleValue(), 1) : alarm->GetDoubleValue();
        return CString(m_pUnitsFormatter->FormatValue(value, m_pUnitsFormatter->GetHumidityDecimals(false, 0)).c_str());
    }
    if (alarm->IsTimeKind() && (type == 1 || type == 2 || type == 4 || type == 8))
        return CString(m_pUnitsFormatter->FormatTime(alarm->GetTimeValue().GetMilliseconds()).c_str());
    return CString();
}

CString CHumidityAlarmGrid::GetAlarmKindText(int)
{
    return AlarmGridText(33517);
}
