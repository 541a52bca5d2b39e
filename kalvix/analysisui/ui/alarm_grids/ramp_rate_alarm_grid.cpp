/*
 * Shows one ramp-rate alarm per row, with a time period, a tick, a rate and its probes. The
 * periods are not part of the alarms: they sit in a list of their own in the ramp-up parameters
 * and are matched to the alarms by row order. FillGrid and AddAlarm both build rows through
 * InsertAlarmRow. StoreGrid changes the alarms in place but writes the period list anew.
 */
#include "kalvix/analysisui/ui/alarm_grids/ramp_rate_alarm_grid.h"

#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/ramp_up_analysis_parameters.h"

namespace {

constexpr int kRampPeriodCol = 1, kRampCheckCol = 2, kRampRateCol = 3, kRampProbeCol = 4;
// In milliseconds, so a new row starts at one minute.
constexpr long long kRampNewPeriod = 60000;

// Gives null for parameters of another class; the rows then show a period of 0 and StoreGrid saves
// no periods.
CRampUpAnalysisParameters* RampUp(CAnalysisParameters* parameters)
{
    return dynamic_cast<CRampUpAnalysisParameters*>(parameters);
}

} // namespace

CRampRateAlarmGrid::CRampRateAlarmGrid()
{
    m_nPlaceholderTextId = 33493;
}

CString CRampRateAlarmGrid::GetTypeText(int type) const
{
    if (!m_pUnitsFormatter)
        return CString();
    switch (type) {
    case 1: return AlarmGridFormat1(33492, m_pUnitsFormatter->GetSlopeDisplayUnitText().c_str());
    case 2: return AlarmGridFormat1(33490, TimeUnitLabel(*m_pUnitsFormatter).c_str());
    default: return CString();
    }
}

// Rebuilds the whole grid with updates and notifications off, so that filling the cells is not
// taken for editing by the user. Both are switched on again at the end, and the checks for missing
// objects come before the lock so that an early return cannot leave it on.
void CRampRateAlarmGrid::FillGrid()
{
    if (!m_pAnalysisParameters || !m_pUnitsFormatter || !m_pProbeColours)
        return;
    LockUpdate(TRUE);
    EnableAlarmNotifications(FALSE);
    SetRowCount(0);
    SetColCount(4);
    EnableHeaders(TRUE, TRUE);
    SetCellValue(0, 0, AlarmGridText(33491).GetString());
    SetCellValue(0, kRampPeriodCol, AlarmGridFormat1(33649, TimeUnitLabel(*m_pUnitsFormatter).c_str()).GetString());
    SetCellValue(0, kRampCheckCol, AlarmGridText(33659).GetString());
    SetCellValue(0, kRampRateCol, AlarmGridText(33660).GetString());
    SetCellValue(0, kRampProbeCol, AlarmGridText(33661).GetString());
    for (int col = 0; col <= kRampProbeCol; ++col) {
        // The present width goes in as the starting value of the lookup, as the 20 does for the
        // row height further down.
        int width = GetColWidth(col);
        GetResourceListInt(col + 3, 33489, &width);
        SetColWidth(col, width);
    }
    // Headings the layout's widths would cut widen their columns.
    GrowGridColumnsToHeadings(this, 0, GetColCount());
    int height = 20;
    GetResourceListInt(0, 33680, &height);
    SetRowHeight(0, height);
    // At most ten: 6 probes give 6, 32 give 10.
    m_nBankSize = std::min(m_nProbeCount, 10);
    SetProbeButtonColours();
    m_bPlaceholderShown = 0;
    for (int i = 0; i < m_pAnalysisParameters->GetAlarmParametersCount(); ++i)
        InsertAlarmRow(m_pAnalysisParameters->GetAlarmParameters(i));
    if (!m_pAnalysisParameters->HasAlarms())
        AddPlaceholderRow();
    ResizeToRows();
    EnableColSizing(FALSE);
    EnableRowSizing(FALSE);
    EnableCellSelection(FALSE);
    EnableCells(0, 0, 0, kRampProbeCol, FALSE);
    // Locks the row-number column, which has to wait until the rows exist because the range runs
    // to the last one.
    EnableCells(0, 0, GetRowCount(), 0, FALSE);
    if (!m_bEditable)
        EnableAllCells(FALSE);
    LockUpdate(FALSE);
    setFocus();
    if (!m_bPlaceholderShown)
        SetCurrentCell(GetRowCount(), 1);
    ResizeToRows();
    Redraw();
    EnableAlarmNotifications(TRUE);
}

// Appends at the end, so alarms must be passed in list order: the new row's index also picks its
// time period.
void CRampRateAlarmGrid::InsertAlarmRow(CAlarmParameters* alarm)
{
    if (!m_pAnalysisParameters || !alarm || !m_pProbeColours || !m_pUnitsFormatter)
        return;
    const int row = GetRowCount() + 1;
    SetRowCount(row);
    long long minimum = 0, maximum = 0;
    GetTimeLimits(minimum, maximum);
    const CRampUpAnalysisParameters* rampUp = RampUp(m_pAnalysisParameters);
    // A row beyond the stored periods shows 0, which is also what a newly added alarm would get.
    const long long period = rampUp && row - 1 < rampUp->GetTimePeriodCount()
                                 ? rampUp->GetTimePeriod(row - 1).GetMilliseconds()
                                 : 0;
    SetCellValue(row, 0, row);
    MakeCellATime(row, kRampPeriodCol, 1, TimeFormatToGridTimeType(m_pUnitsFormatter->GetTimeUnit()));
    SetTimeEditRange(row, kRampPeriodCol, minimum, maximum);
    SetCellValue(row, kRampPeriodCol, period, 0LL, 0LL);
    MakeCellACheckBox(row, kRampCheckCol, GetTypeText(alarm->GetAlarmType()).GetString(), alarm->IsEnabled());
    MakeCellANumberEdit(row, kRampRateCol, 3, GX_NUMBER_DOUBLE);
    SetNumberEditRange(row, kRampRateCol, m_pUnitsFormatter->ConvertSlopeForDisplay(-2.0, false, 0, false, 0),
                       m_pUnitsFormatter->ConvertSlopeForDisplay(2.0, false, 0, false, 0));
    SetNumberEditDecimalPlaces(row, kRampRateCol, static_cast<WORD>(m_pUnitsFormatter->GetSlopeDecimals()));
    SetCellValue(row, kRampRateCol,
                 m_pUnitsFormatter->ConvertSlopeForDisplay(alarm->IsDoubleKind() ? alarm->GetDoubleValue() : 0.0,
                                                          false, 0, false, 0));
    MakeProbeCell(row, kRampProbeCol, alarm->IsEnabled());
}

void CRampRateAlarmGrid::AddAlarm()
{
    if (!m_pAnalysisParameters)
        return;
    BeginAddAlarm();
    // The row count is taken before the new row exists, so it equals that row's index from 0: with
    // 2 rows it is 2, the same number StoreGrid later sets as the level of row 3.
    auto* alarm = new CAlarmParametersDouble(1, 0.0, 0, GetRowCount(), 0);
    m_pAnalysisParameters->AddAlarmParameters(alarm);
    InsertAlarmRow(alarm);
    // Replaces the period that InsertAlarmRow has just written. The new one lives only in the cell
    // until StoreGrid adds it to the parameters.
    SetCellValue(GetRowCount(), kRampPeriodCol, kRampNewPeriod, 0LL, 0LL);
    EndAddAlarm();
}

void CRampRateAlarmGrid::StoreGrid()
{
    if (!m_pAnalysisParameters || !m_pUnitsFormatter)
        return;
    CRampUpAnalysisParameters* rampUp = RampUp(m_pAnalysisParameters);
    // Cleared before the placeholder test, so a grid without alarms also leaves no periods behind.
    if (rampUp)
        rampUp->ClearTimePeriods();
    if (m_bPlaceholderShown)
        return;
    for (int row = 1; row <= GetRowCount(); ++row) {
        CAlarmParameters* alarm = GetAlarm(row - 1);
        if (!alarm)
            continue;
        // Added in row order, which keeps period i with alarm i for the next FillGrid.
        if (rampUp)
            rampUp->AddTimePeriod(CMilliseconds(ReadCellTime(row, kRampPeriodCol)));
        alarm->SetEnabled(IsChecked(row, kRampCheckCol));
        if (alarm->IsDoubleKind())
            alarm->SetDoubleValue(m_pUnitsFormatter->ConvertSlopeFromDisplay(ReadCellDouble(row, kRampRateCol), false, 0));
        StoreProbeSelection(row, kRampProbeCol, row - 1);
        // Renumbers the levels from 0 in row order; GetAlarmText puts this level in front of the
        // type text.
        alarm->SetLevelIndex(row - 1);
    }
}

CString CRampRateAlarmGrid::GetAlarmText(const CAlarmParameters* alarm, int)
{
    if (!alarm)
        return CString();
    const CString text = GetTypeText(alarm->GetAlarmType());
    return PrefixLevel(alarm->GetLevelIndex(), text);
}

// Type and kind must agree, a rate held as a double or a time held as a time; other pairings give
// an empty text.
CString CRampRateAlarmGrid::GetValueText(const CAlarmParameters* alarm, int)
{
    if (!alarm || !m_pUnitsFormatter)
        return CString();
    if (alarm->GetAlarmType() == 1 && alarm->IsDoubleKind())
        return CString(m_pUnitsFormatter->FormatSlope(alarm->GetDoubleValue()).c_str());
    if (alarm->GetAlarmType() == 2 && alarm->IsTimeKind())
        return CString(m_pUnitsFormatter->FormatTime(alarm->GetTimeValue().GetMilliseconds()).c_str());
    return CString();
}

CString CRampRateAlarmGrid::GetAlarmKindText(int)
{
    return AlarmGridText(33588);
}
