/*
 * Fills a grid with one row per time alarm, lets the user edit the rows, and writes them back into
 * the alarm parameters. FillGrid sets the column numbers that the other methods rely on, then
 * appends rows through AddTimeAtRow; StoreGrid reads the same cells back, pairing row r with alarm
 * r - 1. UpdateRowState decides which cells of a row are open for editing, and the handlers for
 * type, zone and conditional changes end in it. While the placeholder row is shown there is no
 * alarm behind it, so storing and the row updates leave it alone. The text methods work from an
 * alarm instead of a row and describe its type, time, level and zone.
 */
#include "kalvix/analysisui/ui/alarm_grids/time_at_alarm_grid.h"

#include "kalvix/analysisui/ui/alarm_grids/conditional_alarm_dlg.h"
#include "kalvix/analysisui/ui/alarm_grids/threshold_grid.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/time_at_conditional_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"

#include <algorithm>
#include <memory>

namespace {

// Entry i is the text of type 1 << i, so the order matters, not the ids: the type with value 16
// uses entry 4, id 33670.
constexpr UINT kTimeAtTypeTexts[6] = {33668, 33669, 33695, 33696, 33670, 33671};

// Gives null for a null pointer and for parameters of another analysis, so callers test the result
// before using it.
const CTimeAtMeasurementAnalysisParameters* TimeAtLevels(const CAnalysisParameters* parameters)
{
    return dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(parameters);
}

} // namespace

CTimeAtAlarmGrid::CTimeAtAlarmGrid()
{
    m_nPlaceholderTextId = 33541;
}

// Types are single bits while list choices count from 0: index 3 gives 1 << 3 = 8. An index
// outside 0 to 5, such as -1 for no choice, falls back to type 1.
int CTimeAtAlarmGrid::TypeFromChoiceIndex(int index)
{
    return index >= 0 && index < 6 ? 1 << index : 1;
}

// The inverse of TypeFromChoiceIndex: type 8 gives 3. A value that is not one of the six bits,
// such as 3, gives 0, the same result as type 1.
int CTimeAtAlarmGrid::ChoiceIndexFromType(int type)
{
    for (int i = 0; i < 6; ++i)
        if (type == 1 << i)
            return i;
    return 0;
}

// An unknown type gives an empty text here, whereas ChoiceIndexFromType falls back to the first
// entry.
CString CTimeAtAlarmGrid::GetTypeText(int type) const
{
    for (int i = 0; i < 6; ++i)
        if (type == 1 << i)
            return AlarmGridText(kTimeAtTypeTexts[i]);
    return CString();
}

// The entries follow the order of kTimeAtTypeTexts, which keeps a choice's position equal to the
// bit number that TypeFromChoiceIndex expects.
CString CTimeAtAlarmGrid::BuildTypeChoiceList() const
{
    CString list;
    for (UINT id : kTimeAtTypeTexts)
        list += AlarmGridText(id) + "\r\n";
    return list;
}

// The fixed list has no type drop-down, so the row's position stands for the type: row 1 is type
// 1, row 4 is type 8. That holds only while the default alarms are kept in the order of their
// bits.
int CTimeAtAlarmGrid::RowType(int row) const
{
    return TypeFromChoiceIndex(m_bCustomAlarms ? GetControlChoice(row, m_nTypeCol) : row - 1);
}


// Rebuilds the whole grid from the parameters, so cell edits not yet stored with StoreGrid are
// lost. Without parameters, units formatter or probe colours it returns before touching the
// present contents.
void CTimeAtAlarmGrid::FillGrid()
{
    if (!m_pAnalysisParameters || !m_pUnitsFormatter || !m_pProbeColours)
        return;
    const int columns = m_bCustomAlarms ? 9 : 7;
    LockUpdate(TRUE);
    EnableAlarmNotifications(FALSE);
    SetRowCount(0);
    SetColCount(0);
    SetColCount(columns);
    EnableHeaders(FALSE, TRUE);
    // The custom list has a type column of its own, which moves the next columns one to the right:
    // time is column 2 in the fixed list and 3 in the custom one. In the fixed list the check box
    // and the type share column 1.
    const int custom = m_bCustomAlarms ? 1 : 0;
    m_nCheckCol = 1;
    m_nTypeCol = 1 + custom;
    m_nTimeCol = 2 + custom;
    m_nConditionalCol = 3 + custom;
    m_nConditionsButtonCol = 4 + custom;
    m_nProbeCol = 5 + custom;
    // Column 0 means that the fixed list has no level column; code that uses m_nLevelCol must test
    // m_bCustomAlarms first.
    m_nLevelCol = m_bCustomAlarms ? 7 : 0;
    m_nZoneCol = m_bCustomAlarms ? 8 : 6;
    m_nRunCheckCol = m_bCustomAlarms ? 9 : 7;
    SetCellValue(0, m_nCheckCol, AlarmGridText(33659).GetString());
    if (m_bCustomAlarms) {
        SetCellValue(0, m_nTypeCol, "");
        SetCoveredCellsRowCol(0, m_nCheckCol, 0, m_nTypeCol);
        SetCellValue(0, m_nLevelCol, AlarmGridText(33540).GetString());
    }
    SetCellValue(0, m_nTimeCol, AlarmGridText(33660).GetString());
    SetCellValue(0, m_nConditionalCol, AlarmGridText(24210).GetString());
    SetCoveredCellsRowCol(0, m_nConditionalCol, 0, m_nConditionsButtonCol);
    SetCellValue(0, m_nProbeCol, AlarmGridText(33661).GetString());
    SetCellValue(0, m_nZoneCol, AlarmGridText(33736).GetString());
    SetCellValue(0, m_nRunCheckCol, AlarmGridText(33941).GetString());
    SetColumnWidths(m_bCustomAlarms ? 33535 : 33667, columns, 0);
    int height = GetRowHeight(0);
    GetResourceListInt(0, 33945, &height);
    SetRowHeight(0, height);
    // A bank holds at most ten probes: 16 probes give 10, 4 give 4.
    m_nBankSize = std::min(m_nProbeCount, 10);
    SetProbeButtonColours();
    m_bPlaceholderShown = 0;
    if (m_pAnalysisParameters->HasAlarms()) {
        const CTimeAtMeasurementAnalysisParameters* levels = TimeAtLevels(m_pAnalysisParameters);
        const CString typeList = m_bCustomAlarms ? BuildTypeChoiceList() : CString();
        const CString levelList = BuildLevelChoiceList(levels ? levels->GetLevelCount() : 0);
        const CString zoneList = m_strZoneChoices;
        for (int i = 0; i < m_pAnalysisParameters->GetAlarmParametersCount(); ++i)
            AddTimeAtRow(m_pAnalysisParameters->GetAlarmParameters(i), typeList, levelList, zoneList);
    } else {
        // The flag tells StoreGrid, EnableGrid and the row loops that row 1 is not an alarm.
        m_bPlaceholderShown = 1;
        AddPlaceholderRow();
    }
    // Columns are hidden, not removed, so the column numbers stay valid and StoreGrid can still
    // read the hidden cells.
    if (!m_bCustomAlarms || !m_bOption1)
        HideCols(m_nZoneCol, m_nZoneCol);
    if (!m_bCustomAlarms || !m_bOption4)
        HideCols(m_nConditionalCol, m_nConditionsButtonCol);
    ResizeToRows();
    EndFill(columns);
    // EnableGrid(FALSE) also leaves the notifications off, so they have to be turned on after it,
    // as the last step.
    if (!m_bEditable)
        EnableGrid(FALSE);
    LockUpdate(FALSE);
    Redraw();
    EnableAlarmNotifications(TRUE);
}

// Appends the row at the end. Since StoreGrid finds the alarm by row number, rows must be added in
// the order of the alarms in the parameters.
void CTimeAtAlarmGrid::AddTimeAtRow(CAlarmParameters* alarm, const CString& typeChoices, const CString& levelChoices,
                                    const CString& zoneChoices)
{
    if (!alarm || !m_pProbeColours || !m_pUnitsFormatter)
        return;
    const int row = GetRowCount() + 1;
    SetRowCount(row);
    long long minimum = 0, maximum = 0;
    GetTimeLimits(minimum, maximum);
    const int type = alarm->GetAlarmType();
    if (m_bCustomAlarms) {
        MakeCellACheckBox(row, m_nCheckCol, "", alarm->IsEnabled());
        MakeCellADropDownList(row, m_nTypeCol, typeChoices.GetString(), ChoiceIndexFromType(type));
        SetCellBackgroundColor(row, m_nTypeCol, kAlarmTypeColour);
    } else {
        MakeCellACheckBox(row, m_nCheckCol, GetTypeText(type).GetString(), alarm->IsEnabled());
    }
    MakeCellATime(row, m_nTimeCol, 1, TimeFormatToGridTimeType(m_pUnitsFormatter->GetTimeUnit()));
    SetTimeEditRange(row, m_nTimeCol, minimum, maximum);
    // An alarm that is not of the time kind shows a time of 0.
    SetCellValue(row, m_nTimeCol, alarm->IsTimeKind() ? alarm->GetTimeValue().GetMilliseconds() : 0LL, 0LL, 0LL);
    MakeConditionalCells(row, type, alarm->GetConditional());
    MakeProbeCell(row, m_nProbeCol, alarm->IsEnabled());
    // Entry 0 stands for no particular level: index -1 selects entry 0 and index 2 entry 3.
    // StoreGrid takes the one off again.
    if (m_bCustomAlarms)
        MakeCellADropDownList(row, m_nLevelCol, levelChoices.GetString(), alarm->GetLevelIndex() + 1);
    // Zone -1 becomes choice 0 and zone 1 choice 2. A zone past the list falls onto the last
    // entry: zone 4 with three choices gives 5, cut to 2.
    int zone = std::max(0, alarm->GetZone() + 1);
    if (zone >= m_nZoneChoiceCount)
        zone = m_nZoneChoiceCount - 1;
    MakeZoneCell(row, m_nZoneCol, zoneChoices, zone, type, m_bOption2);
    // Read from the check box that MakeConditionalCells has just made, so this must stay after
    // that call. A conditional row gets no run check.
    const BOOL conditional = m_bCustomAlarms && m_bOption4 && IsChecked(row, m_nConditionalCol);
    MakeRunCheckCell(row, m_nRunCheckCol, type, alarm->GetRealTime(), !m_bOption2 && !conditional);
}

// Only type 1 can be conditional. The other types show one inapplicable cell across both columns.
void CTimeAtAlarmGrid::MakeConditionalCells(int row, int type, BOOL conditional)
{
    if (type == 1) {
        // Covering a cell with itself undoes the joined cell left by another type; otherwise the
        // button would stay hidden after a change back to type 1.
        SetCoveredCellsRowCol(row, m_nConditionalCol, row, m_nConditionalCol);
        MakeCellA3DCheckBox(row, m_nConditionalCol, "", conditional);
        EnableCells(row, m_nConditionalCol, row, m_nConditionalCol, m_bEditable);
        MakeCellAPushButton(row, m_nConditionsButtonCol, AlarmGridText(33760).GetString());
        EnableCells(row, m_nConditionsButtonCol, row, m_nConditionsButtonCol, m_bEditable);
    } else {
        MakeInapplicableCell(row, m_nConditionalCol);
        MakeInapplicableCell(row, m_nConditionsButtonCol);
        SetCoveredCellsRowCol(row, m_nConditionalCol, row, m_nConditionsButtonCol);
    }
}

// The run check exists only for type 1. Callers pass allowed as FALSE while zones are enabled or
// the row is conditional.
void CTimeAtAlarmGrid::MakeRunCheckCell(int row, int col, int type, BOOL checked, BOOL allowed)
{
    if (type == 1 && allowed) {
        SetCoveredCellsRowCol(row, col, row, col);
        MakeCellA3DCheckBox(row, col, "", checked);
        SetCellHorizontalAlignment(row, col, GX_CENTER);
        EnableCells(row, col, row, col, m_bEditable);
    } else {
        MakeInapplicableCell(row, col);
    }
}

// The zone is open to every type, so the type argument is not used. The cell can be edited only
// when both enabled and m_bEditable are set.
void CTimeAtAlarmGrid::MakeZoneCell(int row, int col, const CString& choices, int selection, int, BOOL enabled)
{
    SetCoveredCellsRowCol(row, col, row, col);
    MakeCellADropDownList(row, col, choices.GetString(), selection);
    SetCellBackgroundColor(row, col, 0xFFFFFF);
    EnableCells(row, col, row, col, enabled && m_bEditable);
}

// Settles which cells of a row can be edited, from its type, conditional tick and zone. Pass
// remakeRunCheck as TRUE when a change may make the run check applicable or inapplicable, and
// FALSE when that cell is already right.
void CTimeAtAlarmGrid::UpdateRowState(int row, BOOL remakeRunCheck)
{
    const int type = RowType(row);
    BOOL editable = m_bEditable, timeAndLevel = m_bEditable, zone = m_bEditable && m_bOption2, conditional = FALSE;
    if (m_bCustomAlarms) {
        if (m_bOption4) {
            conditional = IsChecked(row, m_nConditionalCol);
            // A conditional alarm takes its times and levels from its conditions, so the row's own
            // time and level are closed while its probe and type stay open.
            if (conditional)
                timeAndLevel = FALSE;
        }
        // With zones switched off, a row that still has a zone chosen is locked completely. Choice
        // 0 is no zone and does not lock the row.
        if (!m_bOption2 && GetControlChoice(row, m_nZoneCol) > 0)
            editable = timeAndLevel = zone = FALSE;
    }
    EnableCells(row, m_nConditionalCol, row, m_nConditionsButtonCol, type == 1 && editable);
    if (remakeRunCheck)
        MakeRunCheckCell(row, m_nRunCheckCol, type, IsChecked(row, m_nRunCheckCol), !m_bOption2 && !conditional);
    // Must follow the remake, because MakeRunCheckCell looks only at m_bEditable and would leave
    // the check open in a locked row.
    EnableCells(row, m_nRunCheckCol, row, m_nRunCheckCol, type == 1 && !m_bOption2 && timeAndLevel);
    auto apply = [this, row](int col, BOOL on) {
        EnableCells(row, col, row, col, on);
        SetCellTextColor(row, col, on ? 0 : kAlarmGreyText);
    };
    EnableCells(row, m_nCheckCol, row, m_nCheckCol, editable);
    // In the fixed list this is the check box column, so the call also greys the type text beside
    // the box.
    apply(m_nTypeCol, editable);
    apply(m_nTimeCol, timeAndLevel);
    apply(m_nProbeCol, editable);
    if (m_bCustomAlarms) {
        apply(m_nLevelCol, timeAndLevel);
        apply(m_nZoneCol, zone);
    }
}

// Puts the new alarm into the parameters before its row is made, so that the last row and the last
// alarm belong together.
void CTimeAtAlarmGrid::AddAlarm()
{
    if (!m_pAnalysisParameters)
        return;
    BeginAddAlarm();
    setUpdatesEnabled(false);
    auto* alarm = new CAlarmParametersTime(1, CMilliseconds(0), 0, -1, 0);
    alarm->SetZone(-1);
    // The analysis parameters keep the pointer from here on; it is not deleted in this class.
    m_pAnalysisParameters->AddAlarmParameters(alarm);
    AddTimeAtRow(alarm, BuildTypeChoiceList(), BuildLevelChoiceList(1), m_strZoneChoices);
    ResizeToRows();
    EnableCells(GetRowCount(), 0, GetRowCount(), 0, FALSE);
    LockUpdate(FALSE);
    setFocus();
    SetCurrentCell(GetRowCount(), 1);
    setUpdatesEnabled(true);
    Redraw();
    EnableAlarmNotifications(TRUE);
}

// Remakes the cells that depend on the type. It acts only when the current cell is the type cell
// of an alarm row in the custom list.
void CTimeAtAlarmGrid::OnAlarmTypeChanged()
{
    if (!m_bCustomAlarms || m_bPlaceholderShown || GetRowCount() == 0)
        return;
    ROWCOL current = 0, col = 0;
    if (!GetCurrentCell(current, col) || current < 1 || static_cast<int>(col) != m_nTypeCol)
        return;
    const int row = static_cast<int>(current);
    const int type = TypeFromChoiceIndex(GetControlChoice(row, m_nTypeCol));
    LockUpdate(TRUE);
    // The earlier notification state is saved and put back, not simply turned on, so a caller that
    // has switched notifications off keeps them off.
    const DWORD notifications = GetNotifications();
    EnableAlarmNotifications(FALSE);
    // Both ticks must be read before the cells are remade, since remaking replaces the check boxes
    // that hold them.
    const BOOL conditional = m_bOption4 && IsChecked(row, m_nConditionalCol);
    const BOOL runCheck = IsChecked(row, m_nRunCheckCol);
    MakeConditionalCells(row, type, conditional);
    MakeZoneCell(row, m_nZoneCol, m_strZoneChoices, GetControlChoice(row, m_nZoneCol), type, m_bOption2);
    MakeRunCheckCell(row, m_nRunCheckCol, type, runCheck, !m_bOption2 && !conditional);
    // FALSE, because the run check cell was made just above with the saved tick.
    UpdateRowState(row, FALSE);
    LockUpdate(FALSE);
    RedrawRowCol(CGXRange(row, m_nCheckCol, row, m_nRunCheckCol));
    SetNotifications(notifications);
}

// Writes each row into its alarm, reversing the offsets that AddTimeAtRow applied. The placeholder
// row is never stored.
void CTimeAtAlarmGrid::StoreGrid()
{
    if (!m_pAnalysisParameters || !m_pUnitsFormatter || m_bPlaceholderShown)
        return;
    // Only row 1's list is examined and the answer is used for every row, so the level lists of
    // all rows must agree on having a none entry.
    const BOOL noneEntry =
        m_bCustomAlarms && GetRowCount() >= 1 && ChoiceListHasNoneEntry(GetControlChoiceList(1, m_nLevelCol));
    for (int row = 1; row <= GetRowCount(); ++row) {
        CAlarmParameters* alarm = GetAlarm(row - 1);
        if (!alarm)
            continue;
        // The type is stored first because the steps below depend on it. In the fixed list the
        // alarm keeps its own type.
        if (m_bCustomAlarms)
            alarm->SetAlarmType(TypeFromChoiceIndex(GetControlChoice(row, m_nTypeCol)));
        const int type = alarm->GetAlarmType();
        alarm->SetEnabled(IsChecked(row, m_nCheckCol));
        alarm->SetTimeValue(CMilliseconds(ReadCellTime(row, m_nTimeCol)));
        // Other types keep the run-check flag they had, whereas the conditional flag below is
        // cleared for them.
        if (type == 1)
            alarm->SetRealTime(IsChecked(row, m_nRunCheckCol));
        alarm->SetConditional(type == 1 ? IsChecked(row, m_nConditionalCol) : 0);
        StoreProbeSelection(row, m_nProbeCol, row - 1);
        if (m_bCustomAlarms) {
            // A choice beyond the level list (levels deleted since) keeps no
            // level that does not exist.
            const int choice = GetControlChoice(row, m_nLevelCol);
            // With a none entry, choice 3 is level 2 and choice 0 is -1; without one, choice 0 is
            // level 0. The lower bound turns a missing choice into -1 as well.
            alarm->SetLevelIndex(std::max(-1, noneEntry ? choice - 1 : choice));
        }
        const int zone = GetControlChoice(row, m_nZoneCol);
        // Choice 3 is zone 2; choice 0 and no choice both become -1.
        alarm->SetZone(zone <= 0 ? -1 : zone - 1);
    }
}

// Opens or closes the whole grid. Before the first fill there are no cells and the call does
// nothing, not even to the notifications.
void CTimeAtAlarmGrid::EnableGrid(BOOL enable)
{
    if (GetRowCount() == 0 && GetColCount() == 0)
        return;
    EnableAlarmNotifications(FALSE);
    if (m_bPlaceholderShown) {
        if (!enable)
            EnableAllCells(FALSE);
    } else if (m_bEditable && enable) {
        EnableAllCells(TRUE);
        // Enabling all cells also opened the heading row, which is closed again here.
        EnableCells(0, 0, 0, GetColCount(), FALSE);
        // Resets the text to black first; UpdateRowState then greys the cells that must stay
        // closed.
        SetCellsTextColor(1, m_nTypeCol, GetRowCount(), m_nZoneCol, 0);
        for (int row = 1; row <= GetRowCount(); ++row) {
            if (m_bCustomAlarms) {
                UpdateRowState(row, FALSE);
            } else {
                const BOOL first = RowType(row) == 1;
                EnableCells(row, m_nConditionalCol, row, m_nConditionsButtonCol, first);
                EnableCells(row, m_nRunCheckCol, row, m_nRunCheckCol, first && !m_bOption2);
            }
        }
    } else {
        EnableAllCells(FALSE);
        SetCellsTextColor(1, m_nTypeCol, GetRowCount(), m_nZoneCol, kAlarmGreyText);
    }
    // The notifications follow enable: after a call with FALSE they stay off until someone turns
    // them on, as FillGrid does.
    EnableAlarmNotifications(enable);
}

// The option is kept even when there are no rows, so the next FillGrid applies it.
void CTimeAtAlarmGrid::SetZoneColumnEnabled(BOOL enable)
{
    m_bOption2 = enable;
    if (GetRowCount() == 0)
        return;
    ColourZoneColumn(m_nZoneCol, m_nRunCheckCol);
    if (m_bPlaceholderShown)
        return;
    LockUpdate(TRUE);
    const DWORD notifications = GetNotifications();
    EnableAlarmNotifications(FALSE);
    // The run check is remade because it applies only while zones are off.
    for (int row = 1; row <= GetRowCount(); ++row)
        UpdateRowState(row, TRUE);
    LockUpdate(FALSE);
    Redraw();
    SetNotifications(notifications);
}

// With the option off, UpdateRowState ignores the conditional ticks, so those rows get their time
// and level back. The ticks stay in the hidden cells and count again when the columns return.
void CTimeAtAlarmGrid::ShowConditionalColumns(BOOL show)
{
    const DWORD notifications = GetNotifications();
    EnableAlarmNotifications(FALSE);
    m_bOption4 = show;
    HideCols(m_nConditionalCol, m_nConditionsButtonCol, !show);
    ResizeToRows();
    if (!m_bPlaceholderShown)
        for (int row = 1; row <= GetRowCount(); ++row)
            UpdateRowState(row, TRUE);
    Redraw();
    SetNotifications(notifications);
}

// A conditional alarm has no run check, so that cell is remade together with the row's enabled
// state.
void CTimeAtAlarmGrid::OnConditionalCheckChanged(int row)
{
    const DWORD notifications = GetNotifications();
    EnableAlarmNotifications(FALSE);
    UpdateRowState(row, TRUE);
    SetNotifications(notifications);
}

// Does nothing for the fixed list, for a grid without its columns yet, or for an unchanged list
// unless force is set.
void CTimeAtAlarmGrid::UpdateZoneChoices(const CString& choices, int count, BOOL keepSelection, BOOL force)
{
    if (!m_bCustomAlarms || GetColCount() < m_nZoneCol || (!force && choices == m_strZoneChoices))
        return;
    ReplaceZoneChoices(choices, count, keepSelection, m_nZoneCol, [this, &choices](int row, int choice) {
        MakeZoneCell(row, m_nZoneCol, choices, choice, RowType(row), m_bOption2);
    });
}

void CTimeAtAlarmGrid::SetLevelCount(int count)
{
    if (m_bCustomAlarms)
        RefillNumberedChoices(m_nLevelCol, count);
}

// Measures the custom list's layout. The indexes are column numbers less one: 7 is the zone column
// 8, added only when zones are shown.
int CTimeAtAlarmGrid::CalcFullWidth() const
{
    return SumLayoutWidths(33535, {0, 1, 2, 5, 6, 8}) + (m_bOption3 ? SumLayoutWidths(33535, {3, 4}) : 0) +
           (m_bOption1 ? SumLayoutWidths(33535, {7}) : 0);
}

// The dialog edits a copy, so cancelling leaves the alarm's conditions as they were. An alarm
// without conditions starts from a fresh set.
void CTimeAtAlarmGrid::EditConditions(int row, int, const std::vector<double>& levels)
{
    CAlarmParameters* alarm = GetAlarm(row - 1);
    if (!m_pAnalysisParameters || !alarm)
        return;
    auto conditions = std::make_unique<CTimeAtConditionalParameters>();
    if (const CTimeAtConditionalParameters* present = alarm->GetConditionalParameters())
        conditions->CopyFrom(present);
    CConditionalAlarmDlg dialog(this, m_pUnitsFormatter);
    dialog.m_pConditions = conditions.get();
    // The dialog holds a pointer to the caller's vector, which stays valid because DoModal returns
    // before the caller goes on.
    dialog.m_pLevels = &levels;
    // On OK the alarm receives the copy through release; otherwise the unique_ptr deletes it.
    if (dialog.DoModal() == IDOK)
        alarm->SetConditionalParameters(conditions.release());
}

// Call this once per grid: a second call would connect the lambdas again and open the dialog twice
// per click. The levels pointer is captured as it is, so that grid must live as long as the
// connection.
void CTimeAtAlarmGrid::ForwardConditionNotifications(QObject* receiver, CThresholdGrid* levels)
{
    connect(this, &CGXGrid::mouseNotification, receiver, [this, levels](UINT msg, WPARAM, GX_MOUSE* mouse, LRESULT* result) {
        if (msg != GXN_LBUTTONCLICKED || mouse == nullptr || mouse->nRow == 0)
            return;
        const int row = static_cast<int>(mouse->nRow);
        const int col = static_cast<int>(mouse->nCol);
        if (col != m_nConditionsButtonCol || !m_bEditable || !IsCellEnabled(row, col))
            return;
        // Ends a running edit in the level grid, so that a value just typed is among those read
        // below.
        levels->TransferCurrentCell();
        std::vector<double> values;
        // The placeholder is not a level, so the dialog then gets an empty list.
        if (!levels->IsPlaceholderShown())
            levels->GetLevelValues(values);
        EditConditions(row, col, values);
        if (result != nullptr)
            *result = 1;
    });
    connect(this, &CGXGrid::buttonNotification, receiver, [this](UINT, WPARAM, GX_BUTTON* button, LRESULT* result) {
        if (button == nullptr || button->nRow == 0 || static_cast<int>(button->nCol) != m_nConditionalCol)
            return;
        OnConditionalCheckChanged(static_cast<int>(button->nRow));
        if (result != nullptr)
            *result = 1;
    });
}

// TRUE means the alarm counts as conditional, not that levels were found: without time-at
// conditions both indexes are -1. On FALSE the two arguments are left unchanged. The alarm must
// not be null.
BOOL CTimeAtAlarmGrid::GetConditionLevels(const CAlarmParameters* alarm, int& first, int& second) const
{
    if (!m_bCustomAlarms || !m_bOption4 || !alarm->GetConditional())
        return FALSE;
    const CTimeAtConditionalParameters* conditions = alarm->GetConditionalParameters();
    first = second = -1;
    if (conditions && conditions->GetKind() == CConditionalParameters::kindTimeAt) {
        first = conditions->GetThresholdIndexCount() > 0 ? conditions->GetLevelIndex(0) : -1;
        second = conditions->GetThresholdIndexCount() > 1 ? conditions->GetLevelIndex(1) : -1;
    }
    return TRUE;
}

// Returns -1 when no particular level applies, or when the fixed list has no time-at parameters to
// ask.
int CTimeAtAlarmGrid::AlarmLevel(const CAlarmParameters* alarm) const
{
    if (m_bCustomAlarms)
        return alarm->GetLevelIndex();
    const CTimeAtMeasurementAnalysisParameters* levels = TimeAtLevels(m_pAnalysisParameters);
    return levels ? levels->GetSelectedLevel() : -1;
}

CString CTimeAtAlarmGrid::ListSeparator() const
{
    CString separator(m_pUnitsFormatter ? m_pUnitsFormatter->GetListSeparator() : ',');
    return separator;
}

// Levels count from 0 inside and from 1 in the text: level 0 is shown as 1.
CString CTimeAtAlarmGrid::LevelLabel(int level) const
{
    CString number;
    number.Format("%d", level + 1);
    return AlarmGridFormat1(33886, number);
}

// Needs m_pUnitsFormatter, which GetLevelText tests before calling. Without time-at parameters the
// temperature shown is that of 0.0.
CString CTimeAtAlarmGrid::LevelTemperature(int level) const
{
    const CTimeAtMeasurementAnalysisParameters* levels = TimeAtLevels(m_pAnalysisParameters);
    CString text;
    text.Format("%s%s", m_pUnitsFormatter->FormatTemperature(levels ? levels->GetLevel(level) : 0.0).c_str(),
                m_pUnitsFormatter->GetTemperatureUnitText().c_str());
    return text;
}

// Puts the level labels before the type text. Conditions on levels 0 and 2 give the labels for 1
// and 3, parted by the list separator, then a colon and the type.
CString CTimeAtAlarmGrid::GetAlarmText(const CAlarmParameters* alarm, int)
{
    if (!m_pUnitsFormatter || !alarm)
        return CString();
    const CString text = GetTypeText(alarm->GetAlarmType());
    int first = -1, second = -1;
    if (GetConditionLevels(alarm, first, second)) {
        if (first >= 0 && second >= 0)
            return LevelLabel(first) + ListSeparator() + " " + LevelLabel(second) + ": " + text;
        // The missing index is -1, so the larger one is the level that is set: -1 and 2 give 2.
        if (first >= 0 || second >= 0)
            return LevelLabel(std::max(first, second)) + ": " + text;
        return text;
    }
    const int level = AlarmLevel(alarm);
    return level >= 0 ? LevelLabel(level) + ": " + text : text;
}

// A conditional alarm shows the times of its conditions instead of its own time, and nothing when
// it has no time-at conditions.
CString CTimeAtAlarmGrid::GetValueText(const CAlarmParameters* alarm, int)
{
    if (!m_pAnalysisParameters || !alarm || !m_pUnitsFormatter)
        return CString();
    auto time = [this](const CMilliseconds& value) {
        return CString(m_pUnitsFormatter->FormatTime(value.GetMilliseconds()).c_str());
    };
    int first = -1, second = -1;
    if (GetConditionLevels(alarm, first, second)) {
        const CTimeAtConditionalParameters* conditions = alarm->GetConditionalParameters();
        if (!conditions || conditions->GetKind() != CConditionalParameters::kindTimeAt)
            return CString();
        const CMilliseconds t0 = conditions->GetTimeCount() > 0 ? conditions->GetTime(0) : CMilliseconds(0);
        const CMilliseconds t1 = conditions->GetTimeCount() > 1 ? conditions->GetTime(1) : CMilliseconds(0);
        if (first >= 0 && second >= 0)
            return time(t0) + ListSeparator() + " " + time(t1);
        // Each time belongs to the level at the same position, so a lone second level shows the
        // second time.
        if (first >= 0)
            return time(t0);
        if (second >= 0)
            return time(t1);
        return CString();
    }
    return time(alarm->IsTimeKind() ? alarm->GetTimeValue() : CMilliseconds(0));
}

// The text starts with a space and is bracketed, ready to be appended to another text.
CString CTimeAtAlarmGrid::GetLevelText(const CAlarmParameters* alarm) const
{
    if (!m_pAnalysisParameters || !alarm || !m_pUnitsFormatter)
        return CString();
    int first = -1, second = -1;
    if (GetConditionLevels(alarm, first, second)) {
        if (first >= 0 && second >= 0)
            return " (" + LevelTemperature(first) + ListSeparator() + " " + LevelTemperature(second) + ")";
        if (first >= 0 || second >= 0)
            return " (" + LevelTemperature(std::max(first, second)) + ")";
        return CString();
    }
    const CTimeAtMeasurementAnalysisParameters* levels = TimeAtLevels(m_pAnalysisParameters);
    const int count = levels ? levels->GetLevelCount() : 0;
    const int level = AlarmLevel(alarm);
    // Level -1 stands for all levels, so every temperature is listed.
    if (level == -1) {
        CString all;
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                all += ListSeparator() + " ";
            all += LevelTemperature(i);
        }
        return " (" + all + ")";
    }
    // An index past the present levels gives an empty text instead of reading beyond the list.
    if (level >= 0 && level < count)
        return " (" + LevelTemperature(level) + ")";
    return CString();
}

CString CTimeAtAlarmGrid::GetAlarmKindText(int)
{
    return AlarmGridText(33715);
}

// Only custom alarms have a zone to show; for the fixed list the text is empty.
CString CTimeAtAlarmGrid::GetZoneText(const CAlarmParameters* alarm)
{
    if (!m_bCustomAlarms || !m_pAnalysisParameters || !alarm)
        return CString();
    return FormatZoneOrRange(alarm->GetZone());
}
