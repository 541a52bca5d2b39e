/*
 * Edits the alarms of a rise/fall analysis in a column layout that depends on m_bCustomAlarms and
 * m_bChill. FillGrid first collects the offered types in m_arrIds, which translates between
 * drop-down choices and type values, then adds a row for each alarm through InsertAlarmRow. Row r
 * stands for alarm r - 1, and the storing code relies on that. StoreGrid builds new alarms from
 * the rows in a temporary parameters object and copies them over at the end, because a changed
 * type can need another alarm class.
 */
#include "kalvix/analysisui/ui/alarm_grids/rise_fall_alarm_grid.h"

#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"

#include <algorithm>
#include <memory>

namespace {

// The order of the entries in the type drop-down. Each value is a single bit, so it can be tested
// against m_nAlarmTypeMask.
constexpr UINT kRiseFallTypeOrder[] = {1, 2, 256, 512, 4, 8, 1024, 2048, 16, 32, 64, 128};
constexpr int kRiseFallChillType = 64;
constexpr int kRiseFallLabelMargin = 30;

} // namespace

CRiseFallAlarmGrid::CRiseFallAlarmGrid()
{
    m_nPlaceholderTextId = 33541;
}

// Takes one type bit; a combination of bits or an unknown value gives an empty text.
CString CRiseFallAlarmGrid::GetTypeText(int type) const
{
    switch (type) {
    case 1: return AlarmGridText(33685);
    case 2: return AlarmGridText(33686);
    case 256: return AlarmGridText(24185);
    case 512: return AlarmGridText(24186);
    case 4: return AlarmGridText(33687);
    case 8: return AlarmGridText(33688);
    case 1024: return AlarmGridText(24187);
    case 2048: return AlarmGridText(24188);
    case 16: return AlarmGridText(33689);
    case 32: return AlarmGridText(33690);
    case 64: return AlarmGridText(33691);
    case 128: return AlarmGridText(33692);
    default: return CString();
    }
}

// Entry n is the text of m_arrIds[n], so a choice can be turned back into a type with GetIdAt. The
// list is only right once m_arrIds has been filled, and must be rebuilt when that changes.
CString CRiseFallAlarmGrid::BuildTypeChoiceList() const
{
    CString list;
    for (int i = 0; i < static_cast<int>(m_arrIds.GetSize()); ++i)
        list += GetTypeText(static_cast<int>(m_arrIds[i])) + "\r\n";
    return list;
}

void CRiseFallAlarmGrid::FillGrid()
{
    if (!m_pAnalysisParameters || !m_pUnitsFormatter || !m_pProbeColours)
        return;
    LockUpdate(TRUE);
    EnableAlarmNotifications(FALSE);
    // Gives 6 columns for custom chill alarms, 5 for custom, 4 for plain chill and 3 for plain
    // ones. The last column is thus RunCheckCol(), 6 or 4, whenever m_bChill is set.
    const int columns = 6 - (m_bChill ? 0 : 1) - (m_bCustomAlarms ? 0 : 2);
    SetRowCount(0);
    SetColCount(0);
    SetColCount(columns);
    EnableHeaders(FALSE, TRUE);
    SetCellValue(0, CheckCol(), AlarmGridText(33659).GetString());
    if (m_bCustomAlarms) {
        SetCellValue(0, TypeCol(), "");
        // In the custom layout one heading spans the check box and the type, which the plain
        // layout shows together in a single cell.
        SetCoveredCellsRowCol(0, CheckCol(), 0, TypeCol());
        SetCellValue(0, RangeCol(), AlarmGridText(33544).GetString());
    }
    SetCellValue(0, LimitCol(), AlarmGridText(33660).GetString());
    SetCellValue(0, ProbeCol(), AlarmGridText(33661).GetString());
    if (m_bChill)
        SetCellValue(0, RunCheckCol(), AlarmGridText(33941).GetString());
    SetColumnWidths(m_bCustomAlarms ? 33545 : 33693, columns, 0);
    if (m_bChill) {
        int height = 20;
        GetResourceListInt(0, 33945, &height);
        SetRowHeight(0, height);
    }
    m_nBankSize = std::min(m_nProbeCount, 10);
    SetProbeButtonColours();
    // This has to come before the type list is built and before rows are inserted, since both look
    // types up in m_arrIds.
    m_arrIds.RemoveAll();
    for (UINT type : kRiseFallTypeOrder)
        if (m_nAlarmTypeMask & type)
            m_arrIds.Add(type);
    m_bPlaceholderShown = 0;
    const CString typeList = m_bCustomAlarms ? BuildTypeChoiceList() : CString();
    // Parameters of another class have no ranges to offer, so the list is then built for a count
    // of 0.
    const auto* riseFall = dynamic_cast<const CRiseFallAnalysisParameters*>(m_pAnalysisParameters);
    const CString rangeList = BuildRangeChoiceList(riseFall ? riseFall->GetRangeCount() : 0);
    for (int i = 0; i < m_pAnalysisParameters->GetAlarmParametersCount(); ++i)
        InsertAlarmRow(m_pAnalysisParameters->GetAlarmParameters(i), typeList, rangeList);

    const int labelCol = m_bCustomAlarms ? TypeCol() : CheckCol();
    int width = 0;
    if (CountVisibleRows() > 1) {
        width = CalcGridColumnTextWidth(this, labelCol);
    } else {
        // Measured on a row of the widest texts, then the placeholder.
        CAlarmParametersDouble measuring(0);
        const int row = GetRowCount() + 1;
        SetRowCount(row);
        if (m_bCustomAlarms)
            MakeCellADropDownList(row, TypeCol(), typeList.GetString(), 0);
        else
            MakeCellACheckBox(row, CheckCol(), "", FALSE);
        width = CalcGridColumnTextWidth(this, labelCol);
        DeleteRows(row, row);
        AddPlaceholderRow();
    }
    // The margin is added to the widest text found; a measured width of 0 keeps the width set
    // earlier.
    if (width > 0)
        SetColWidth(labelCol, width + kRiseFallLabelMargin);
    ResizeToVisibleRows();
    EndFill(columns);
    if (!m_bEditable)
        EnableGrid(FALSE);
    LockUpdate(FALSE);
    Redraw();
    EnableAlarmNotifications(TRUE);
}

// Appends the row for one alarm. typeList must come from the current m_arrIds, because the
// selected entry is found by the type's index there.
void CRiseFallAlarmGrid::InsertAlarmRow(CAlarmParameters* alarm, const CString& typeList, const CString& rangeList)
{
    if (!alarm || !m_pProbeColours)
        return;
    const int row = GetRowCount() + 1;
    SetRowCount(row);
    const int type = alarm->GetAlarmType();
    if (m_bCustomAlarms) {
        MakeCellACheckBox(row, CheckCol(), "", alarm->IsEnabled());
        MakeCellADropDownList(row, TypeCol(), typeList.GetString(), FindIdIndex(static_cast<UINT>(type)));
        SetCellBackgroundColor(row, TypeCol(), kAlarmTypeColour);
    } else {
        MakeCellACheckBox(row, CheckCol(), GetTypeText(type).GetString(), alarm->IsEnabled());
    }
    // The alarm's own kind decides between a time and a rate cell. MakeValueCell leaves a zero in
    // it, so the real value has to be written afterwards.
    if (alarm->IsTimeKind()) {
        MakeValueCell(row, LimitCol(), true);
        SetCellValue(row, LimitCol(), alarm->GetTimeValue().GetMilliseconds(), 0LL, 0LL);
    } else {
        MakeValueCell(row, LimitCol(), false);
        SetCellValue(row, LimitCol(), m_pUnitsFormatter->ConvertSlopeForDisplay(alarm->GetDoubleValue(), false, 0, false, 0));
    }
    MakeProbeCell(row, ProbeCol(), alarm->IsEnabled());
    // A level of -1 means no particular range and selects entry 0; level 2 selects entry 3.
    // StoreGrid takes the 1 off again.
    if (m_bCustomAlarms)
        MakeCellADropDownList(row, RangeCol(), rangeList.GetString(), alarm->GetLevelIndex() + 1);
    if (m_bChill) {
        // Only the chill type has a real-time setting, so other types get an inapplicable cell in
        // this column.
        if (type == kRiseFallChillType) {
            MakeCellACheckBox(row, RunCheckCol(), "", alarm->GetRealTime());
            SetCellHorizontalAlignment(row, RunCheckCol(), GX_CENTER);
            EnableCells(row, RunCheckCol(), row, RunCheckCol(), m_bEditable);
        } else {
            MakeInapplicableCell(row, RunCheckCol());
        }
    }
    // The row is hidden instead of left out, so that the rows after it still match their alarms by
    // index.
    if (!(m_nAlarmTypeMask & static_cast<UINT>(type)))
        HideRows(row, row);
}

// Sets up the limit cell for a time or a rate and resets it to zero. Rates may run from -2.0 to
// 2.0 in stored units, converted here to the display unit; the negative half is needed for falling
// types.
void CRiseFallAlarmGrid::MakeValueCell(int row, int col, bool isTime)
{
    if (isTime) {
        long long minimum = 0, maximum = 0;
        GetTimeLimits(minimum, maximum);
        MakeCellATime(row, col, 1, TimeFormatToGridTimeType(m_pUnitsFormatter->GetTimeUnit()));
        SetTimeEditRange(row, col, minimum, maximum);
        SetCellValue(row, col, 0LL, 0LL, 0LL);
    } else {
        MakeCellANumberEdit(row, col, 3, GX_NUMBER_DOUBLE);
        SetNumberEditRange(row, col, m_pUnitsFormatter->ConvertSlopeForDisplay(-2.0, false, 0, false, 0),
                           m_pUnitsFormatter->ConvertSlopeForDisplay(2.0, false, 0, false, 0));
        SetNumberEditDecimalPlaces(row, col, static_cast<WORD>(m_pUnitsFormatter->GetSlopeDecimals()));
        SetCellValue(row, col, 0.0);
    }
}

// The new alarm goes into the parameters at once, which take over the object, and at the end of
// both list and grid, so row and index still agree. A chill grid adds a time alarm of type 64,
// others a rate alarm of type 1.
void CRiseFallAlarmGrid::AddAlarm()
{
    if (!m_pAnalysisParameters)
        return;
    BeginAddAlarm();
    CAlarmParameters* alarm = m_bChill ? static_cast<CAlarmParameters*>(new CAlarmParametersTime(kRiseFallChillType))
                                       : new CAlarmParametersDouble(1);
    m_pAnalysisParameters->AddAlarmParameters(alarm);
    InsertAlarmRow(alarm, BuildTypeChoiceList(), BuildRangeChoiceList(1));
    EndAddAlarm(TRUE);
}

// Changes only the limit cell; the alarm itself is replaced when the grid is stored. The limit
// returns to zero on each type change, even between two rate types, because MakeValueCell sets the
// cell up anew.
void CRiseFallAlarmGrid::OnAlarmTypeChanged()
{
    if (!m_bCustomAlarms || m_bChill || !m_pAnalysisParameters || m_bPlaceholderShown)
        return;
    ROWCOL row = 0, col = 0;
    if (!GetCurrentCell(row, col) || row < 1 || static_cast<int>(col) != TypeCol())
        return;
    const DWORD notifications = GetNotifications();
    EnableAlarmNotifications(FALSE);
    MakeValueCell(row, LimitCol(), IsTimeType(static_cast<int>(GetIdAt(GetControlChoice(row, TypeCol())))));
    SetNotifications(notifications);
}

void CRiseFallAlarmGrid::StoreGrid()
{
    if (!m_pAnalysisParameters || !m_pUnitsFormatter || m_bPlaceholderShown)
        return;
    // The range list is the same in all rows, so row 1 can tell whether it begins with an entry
    // for no range. If it does, choice 3 means level 2; if not, choice 3 is level 3.
    const int rangeOffset =
        m_bCustomAlarms && GetRowCount() >= 1 && ChoiceListHasNoneEntry(GetControlChoiceList(1, RangeCol())) ? 1 : 0;
    // The new alarms are gathered apart from the old list because GetAlarm still reads the old
    // alarms by index while the loop runs. The temporary object is emptied first so that it ends
    // up with nothing but the rows' alarms.
    CRiseFallAnalysisParameters rebuilt;
    rebuilt.DeleteAlarmParameters();
    for (int row = 1; row <= GetRowCount(); ++row) {
        CAlarmParameters* old = GetAlarm(row - 1);
        if (!old)
            continue;
        // An alarm of a type that is not offered is cloned, so its values never pass through cells
        // and unit conversion.
        if (IsRowHidden(row)) {
            rebuilt.AddAlarmParameters(old->Clone());
            continue;
        }
        const int type = m_bCustomAlarms ? static_cast<int>(GetIdAt(GetControlChoice(row, TypeCol())))
                                         : old->GetAlarmType();
        std::unique_ptr<CAlarmParameters> alarm;
        if (IsTimeType(type)) {
            alarm = std::make_unique<CAlarmParametersTime>(type, CMilliseconds(ReadCellTime(row, LimitCol())));
        } else {
            // Falling limits are stored as negative rates whichever sign was typed: for type 4
            // both 1.5 and -1.5 become -1.5 before conversion. Other rate types keep the sign as
            // typed.
            double value = ReadCellDouble(row, LimitCol());
            if (IsFallingType(type) && value > 0)
                value = -value;
            alarm = std::make_unique<CAlarmParametersDouble>(type, m_pUnitsFormatter->ConvertSlopeFromDisplay(value, false, 0));
        }
        alarm->SetEnabled(IsChecked(row, CheckCol()));
        // The selection is stored by index, which means the old alarm at row - 1, so this must
        // come before its probes are copied to the new one.
        StoreProbeSelection(row, ProbeCol(), row - 1);
        if (old->GetProbes() && alarm->GetProbes())
            alarm->GetProbes()->CopyFrom(*old->GetProbes());
        // Choice 0 with an offset of 1 gives -1, no particular range; the lower bound keeps a
        // missing choice from going below that.
        if (m_bCustomAlarms)
            alarm->SetLevelIndex(std::max(-1, GetControlChoice(row, RangeCol()) - rangeOffset));
        if (m_bChill && type == kRiseFallChillType)
            alarm->SetRealTime(IsChecked(row, RunCheckCol()));
        // The temporary object takes ownership here, hence the release.
        rebuilt.AddAlarmParameters(alarm.release());
    }
    rebuilt.CopyAlarmParametersTo(m_pAnalysisParameters, TRUE);
}

// A grid that is not editable stays disabled even when enable is TRUE. Enabling makes the heading
// row active as well, so that is switched off again. Notifications follow the enable argument,
// which is why FillGrid turns them back on after calling this.
void CRiseFallAlarmGrid::EnableGrid(BOOL enable)
{
    EnableAlarmNotifications(FALSE);
    if (!m_bPlaceholderShown) {
        EnableAllCells(m_bEditable && enable);
        if (m_bEditable && enable)
            EnableCells(0, 0, 0, GetColCount(), FALSE);
    } else if (!enable) {
        EnableAllCells(FALSE);
    }
    EnableAlarmNotifications(enable);
}

void CRiseFallAlarmGrid::SetRangeCount(int count)
{
    if (m_bCustomAlarms)
        RefillNumberedChoices(RangeCol(), count);
}

// Custom alarms each carry their own range; in the plain list one range, taken from the analysis,
// applies to all of them.
CString CRiseFallAlarmGrid::GetAlarmText(const CAlarmParameters* alarm, int)
{
    if (!alarm)
        return CString();
    const CString text = GetTypeText(alarm->GetAlarmType());
    int level = alarm->GetLevelIndex();
    if (!m_bCustomAlarms)
        if (const auto* riseFall = dynamic_cast<const CRiseFallAnalysisParameters*>(m_pAnalysisParameters))
            level = riseFall->GetAlarmRange();
    return PrefixLevel(level, text);
}

// Rates go through the same conversion and decimals as the limit cell, so the text agrees with the
// grid.
CString CRiseFallAlarmGrid::GetValueText(const CAlarmParameters* alarm, int)
{
    if (!alarm || !m_pUnitsFormatter)
        return CString();
    if (alarm->IsTimeKind())
        return CString(m_pUnitsFormatter->FormatTime(alarm->GetTimeValue().GetMilliseconds()).c_str());
    return CString(m_pUnitsFormatter
                       ->FormatValue(m_pUnitsFormatter->ConvertSlopeForDisplay(alarm->GetDoubleValue(), false, 0, false, 0),
                                     m_pUnitsFormatter->GetSlopeDecimals())
                       .c_str());
}

CString CRiseFallAlarmGrid::GetAlarmKindText(int)
{
    return AlarmGridText(m_bChill ? 33516 : 33716);
}
