/*
 * Shows limits of several physical kinds in one grid column and turns the edited cells back into
 * alarm objects. LimitKind sorts an alarm type into a kind, which decides the cell control, the
 * unit conversion and the printed text. FillGrid builds the rows through AddWaveSolderRow;
 * StoreGrid reads them into a fresh list and copies that over the old one. Stored numbers are
 * converted on their way into a cell and converted back on their way out, so the two directions
 * must stay paired. In custom mode a type drop-down is added, whose entries follow the order of
 * the available alarm ids.
 */
#include "kalvix/analysisui/ui/alarm_grids/wave_solder_alarm_grid.h"

#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int kWaveSolderRecipeKind = 7;
// Zero-based: probes 0 to 2 belong to the ordinary alarms, probes from 3 on to the wave sensors.
constexpr int kWaveFirstSensorProbe = 3;

// Gives null for a null pointer and for parameters of another class, so callers test the result.
const CWaveSolderAnalysisParameters* WaveSolder(const CAnalysisParameters* parameters)
{
    return dynamic_cast<const CWaveSolderAnalysisParameters*>(parameters);
}

} // namespace

CWaveSolderAlarmGrid::CWaveSolderAlarmGrid()
{
    // The probe rules in RestrictProbeButtons and SetRecipeProbes apply from the start, until this
    // member gets another value.
    m_nRecipeKind = kWaveSolderRecipeKind;
}

// MakeValueCell, StoreGrid and GetValueText all branch on this result. A new alarm type has to be
// recognised here, or it gets no limit cell and no value text.
CWaveSolderAlarmGrid::ELimitKind CWaveSolderAlarmGrid::LimitKind(int type)
{
    const auto id = static_cast<std::uint32_t>(type);
    if (IsWaveSolderTemperatureAlarm(id))
        return kTemperature;
    if (IsWaveSolderTemperatureDifferenceAlarm(id))
        return kDifference;
    if (IsWaveSolderTimeAlarm(id))
        return kTime;
    if (IsWaveSolderSpeedAlarm(id))
        return kSpeed;
    return id == 1 ? kSlope : kNoLimit;
}

// Turns a position in the type drop-down into an alarm type, the reverse of the
// FindAvailableAlarmId call in AddWaveSolderRow. Gives 0 if the parameters are not wave-solder
// ones.
int CWaveSolderAlarmGrid::TypeAt(int choice) const
{
    const CWaveSolderAnalysisParameters* wave = WaveSolder(m_pAnalysisParameters);
    return wave ? static_cast<int>(wave->GetAvailableAlarmId(choice)) : 0;
}

// The lines follow the index of the available ids, so a selected line can be passed straight to
// TypeAt. The list is empty in the fixed layout, which has no drop-down.
CString CWaveSolderAlarmGrid::BuildTypeChoiceList() const
{
    const CWaveSolderAnalysisParameters* wave = WaveSolder(m_pAnalysisParameters);
    if (!m_bCustomAlarms || !wave)
        return CString();
    CString list;
    for (int i = 0; i < wave->GetAvailableAlarmIdCount(); ++i) {
        // A temporary alarm that carries nothing but the type, as GetAlarmText picks its text by
        // type alone. The cast below is needed because GetAlarmText is not a const method.
        const CAlarmParametersDouble probe(static_cast<int>(wave->GetAvailableAlarmId(i)));
        list += const_cast<CWaveSolderAlarmGrid*>(this)->GetAlarmText(&probe, 0) + "\r\n";
    }
    return list;
}

void CWaveSolderAlarmGrid::FillGrid()
{
    if (!m_pAnalysisParameters || !m_pUnitsFormatter || !m_pProbeColours)
        return;
    LockUpdate(TRUE);
    EnableAlarmNotifications(FALSE);
    // Cleared completely first, as the number and meaning of the columns differ between the two
    // layouts.
    SetRowCount(0);
    SetColCount(0);
    SetColCount(m_bCustomAlarms ? 4 : 3);
    EnableHeaders(FALSE, TRUE);
    SetCellValue(0, 1, AlarmGridText(33659).GetString());
    if (m_bCustomAlarms) {
        SetCellValue(0, 2, "");
        // One heading spans the check box and the type drop-down.
        SetCoveredCellsRowCol(0, 1, 0, 2);
    }
    SetCellValue(0, LimitCol(), AlarmGridText(33660).GetString());
    SetCellValue(0, ProbeCol(), AlarmGridText(33661).GetString());
    // Reads one number from a resource list and keeps the fallback if the call leaves the variable
    // alone.
    auto layout = [](int index, UINT id, int fallback) {
        int value = fallback;
        GetResourceListInt(index, id, &value);
        return value;
    };
    if (m_bCustomAlarms) {
        SetColWidth(1, layout(0, 33662, GetColWidth(1)));
        // The type column gets the listed width less 8: an entry of 200 gives 192. The fallback
        // has 8 added beforehand, so without an entry the column keeps its width.
        SetColWidth(2, layout(0, 33546, GetColWidth(2) + 8) - 8);
    } else {
        SetColWidth(1, layout(0, 33546, GetColWidth(1)));
    }
    SetColWidth(LimitCol(), layout(1, 33546, GetColWidth(LimitCol())));
    SetColWidth(ProbeCol(), layout(2, 33546, GetColWidth(ProbeCol())));
    m_nBankSize = std::min(m_nProbeCount, 10);
    SetProbeButtonColours();
    m_bPlaceholderShown = 0;
    if (m_pAnalysisParameters->HasAlarms()) {
        // Built once, since all rows share the same choices.
        const CString typeList = BuildTypeChoiceList();
        for (int i = 0; i < m_pAnalysisParameters->GetAlarmParametersCount(); ++i)
            AddWaveSolderRow(m_pAnalysisParameters->GetAlarmParameters(i), typeList);
    } else {
        // Set before the row is made; StoreGrid, OnAlarmTypeChanged and EnableGrid read this flag
        // to leave the row out of alarm handling.
        m_bPlaceholderShown = 1;
        AddPlaceholderRow();
    }
    ResizeToRows();
    EndFill(GetColCount());
    if (!m_bEditable)
        EnableGrid(FALSE);
    LockUpdate(FALSE);
    Redraw();
    // EnableGrid(FALSE) above leaves notifications off, so this turns them on again for a
    // read-only grid too.
    EnableAlarmNotifications(TRUE);
}

// Appends a row at the bottom for an alarm that is already in the parameters' list, where later
// calls look it up at row - 1.
void CWaveSolderAlarmGrid::AddWaveSolderRow(CAlarmParameters* alarm, const CString& typeChoices)
{
    if (!m_pAnalysisParameters || !alarm || !m_pProbeColours || !m_pUnitsFormatter)
        return;
    const int row = GetRowCount() + 1;
    SetRowCount(row);
    const int type = alarm->GetAlarmType();
    if (m_bCustomAlarms) {
        const CWaveSolderAnalysisParameters* wave = WaveSolder(m_pAnalysisParameters);
        MakeCellACheckBox(row, 1, "", alarm->IsEnabled());
        // An index of -1 is passed if the parameters are not wave-solder ones, so no choice is
        // preselected.
        MakeCellADropDownList(row, 2, typeChoices.GetString(),
                              wave ? wave->FindAvailableAlarmId(static_cast<std::uint32_t>(type)) : -1);
        SetCellBackgroundColor(row, 2, kAlarmTypeColour);
    } else {
        MakeCellACheckBox(row, 1, GetAlarmText(alarm, row).GetString(), alarm->IsEnabled());
    }
    MakeValueCell(row, LimitCol(), alarm);
    MakeProbeCell(row, ProbeCol(), alarm->IsEnabled());
    // Has to follow MakeProbeCell, which makes the buttons that are switched off here.
    RestrictProbeButtons(row, ProbeCol(), type);
}

// Makes the limit cell that suits the alarm's type and fills it in display units. It is used both
// for new rows and after a change of type, when the alarm may still hold a limit of the former
// kind.
void CWaveSolderAlarmGrid::MakeValueCell(int row, int col, const CAlarmParameters* alarm)
{
    double minimum = 0, maximum = 0;
    GetTemperatureLimits(minimum, maximum);
    // An alarm of another kind, such as a time alarm just switched to a temperature type, has no
    // number to offer and starts at 0.
    const double number = alarm->IsDoubleKind() ? alarm->GetDoubleValue() : 0.0;
    const WORD temperatureDecimals = static_cast<WORD>(m_pUnitsFormatter->GetTemperatureDecimals());
    switch (LimitKind(alarm->GetAlarmType())) {
    case kTemperature:
        MakeCellANumberEdit(row, col, 3, GX_NUMBER_DOUBLE);
        SetNumberEditDecimalPlaces(row, col, temperatureDecimals);
        SetNumberEditRange(row, col, m_pUnitsFormatter->ConvertTemperatureForDisplay(minimum),
                           m_pUnitsFormatter->ConvertTemperatureForDisplay(maximum));
        SetCellValue(row, col, m_pUnitsFormatter->ConvertTemperatureForDisplay(number));
        break;
    // Differences have their own conversion, because a difference of 10 °C is 18 °F while a
    // temperature of 10 °C is 50 °F. The range starts at 0, and StoreGrid uses the matching
    // reverse helper.
    case kDifference:
        MakeCellANumberEdit(row, col, 3, GX_NUMBER_DOUBLE);
        SetNumberEditDecimalPlaces(row, col, temperatureDecimals);
        SetNumberEditRange(row, col, 0.0, CelsiusToFahrenheitIf(maximum));
        SetCellValue(row, col, CelsiusToFahrenheitIf(number));
        break;
    case kTime: {
        long long shortest = 0, longest = 0;
        GetTimeLimits(shortest, longest);
        MakeCellATime(row, col, 1, TimeFormatToGridTimeType(m_pUnitsFormatter->GetTimeUnit()));
        SetTimeEditRange(row, col, shortest, longest);
        // The cell takes milliseconds. An alarm that is not of the time kind shows 0.
        SetCellValue(row, col, alarm->IsTimeKind() ? alarm->GetTimeValue().GetMilliseconds() : 0LL, 0LL, 0LL);
        break;
    }
    case kSlope:
        MakeCellANumberEdit(row, col, 3, GX_NUMBER_DOUBLE);
        SetNumberEditDecimalPlaces(row, col, static_cast<WORD>(m_pUnitsFormatter->GetSlopeDecimals()));
        // The bounds are -2 and 2 in the stored unit; they are converted like the value, so the
        // range follows the display unit.
        SetNumberEditRange(row, col, m_pUnitsFormatter->ConvertSlopeForDisplay(-2.0, false, 0, false, 0),
                           m_pUnitsFormatter->ConvertSlopeForDisplay(2.0, false, 0, false, 0));
        SetCellValue(row, col, m_pUnitsFormatter->ConvertSlopeForDisplay(number, false, 0, false, 0));
        break;
    case kSpeed: {
        const CProductLimits* limits = m_pUnitsFormatter->GetProductLimits();
        MakeCellANumberEdit(row, col, 3, GX_NUMBER_DOUBLE);
        SetNumberEditDecimalPlaces(row, col, static_cast<WORD>(m_pUnitsFormatter->GetLineSpeedDecimals(false, 0)));
        // Without product limits the cell keeps its default range, but the speed is still shown.
        if (limits)
            SetNumberEditRange(row, col, m_pUnitsFormatter->ConvertLineSpeedForDisplay(limits->GetMinimumLineSpeed(), false, 0),
                               m_pUnitsFormatter->ConvertLineSpeedForDisplay(limits->GetMaximumLineSpeed(), false, 0));
        SetCellValue(row, col, m_pUnitsFormatter->ConvertLineSpeedForDisplay(number, false, 0));
        break;
    }
    // The cell is left without an editor.
    case kNoLimit:
        break;
    }
}

// Switches off and disables the buttons of probes that the type does not watch. With 8 probes all
// shown, a sensor alarm loses buttons 0 to 2 and any other alarm loses 3 to 7. This changes the
// grid alone; the alarm's own probe set is the business of SetRecipeProbes.
void CWaveSolderAlarmGrid::RestrictProbeButtons(int row, int col, int type)
{
    if (m_nRecipeKind != kWaveSolderRecipeKind)
        return;
    const bool sensor = IsWaveSensorAlarmType(static_cast<std::uint32_t>(type));
    // The bank may show fewer buttons than there are probes, so the loop stops at the smaller
    // number.
    const int shown = GetNumberOfButtonBankVisibleProbes(row, col);
    const int from = sensor ? 0 : kWaveFirstSensorProbe;
    const int to = sensor ? kWaveFirstSensorProbe : m_nProbeCount;
    for (int probe = from; probe < to && probe < shown; ++probe) {
        SetButtonBankProbeOn(row, col, probe, FALSE);
        EnableButtonBankProbe(row, col, probe, FALSE);
    }
}

// Replaces the alarm's probe set with the one its type calls for. In recipes of another kind the
// present selection is kept.
void CWaveSolderAlarmGrid::SetRecipeProbes(CAlarmParameters* alarm, int type) const
{
    CAlarmProbes* probes = alarm->GetProbes();
    if (!probes || m_nRecipeKind != kWaveSolderRecipeKind)
        return;
    // Emptied first, because AddProbe below adds to what is there. With 6 probes a sensor alarm
    // ends up with 3, 4 and 5; with 3 or fewer it ends up with none.
    probes->RemoveAll();
    if (IsWaveSensorAlarmType(static_cast<std::uint32_t>(type)))
        for (int probe = kWaveFirstSensorProbe; probe < m_nProbeCount; ++probe)
            probes->AddProbe(probe);
    else
        probes->SelectFirst(std::min(kWaveFirstSensorProbe, std::max(m_nProbeCount, kWaveFirstSensorProbe)));
}

void CWaveSolderAlarmGrid::AddAlarm()
{
    if (!m_pAnalysisParameters)
        return;
    BeginAddAlarm();
    auto* alarm = new CAlarmParametersDouble(1, 0.0, 0, -1, 0);
    // Done before the row exists, so that the row is built from an alarm whose probes already fit
    // type 1.
    SetRecipeProbes(alarm, 1);
    // The list receives the pointer before the row is added, so the new row and the last list
    // index belong together.
    m_pAnalysisParameters->AddAlarmParameters(alarm);
    AddWaveSolderRow(alarm, BuildTypeChoiceList());
    EndAddAlarm();
}

// Brings the rest of the current row into line with the type just chosen in column 2. The type is
// written to the alarm at once, because MakeValueCell works from the alarm and not from the
// drop-down.
void CWaveSolderAlarmGrid::OnAlarmTypeChanged()
{
    if (!m_bCustomAlarms || m_bPlaceholderShown || GetRowCount() == 0)
        return;
    ROWCOL current = 0, col = 0;
    if (!GetCurrentCell(current, col) || current < 1 || col != 2)
        return;
    const int row = static_cast<int>(current);
    CAlarmParameters* alarm = GetAlarm(row - 1);
    if (!alarm)
        return;
    const int type = TypeAt(GetControlChoice(row, 2));
    alarm->SetAlarmType(type);
    LockUpdate(TRUE);
    // Remembered so that the last line can restore the state found here, whether it was on or off.
    const DWORD notifications = GetNotifications();
    EnableAlarmNotifications(FALSE);
    MakeValueCell(row, LimitCol(), alarm);
    // The order matters: the alarm's probes are replaced, then the cell is rebuilt, then the
    // unsuitable buttons are disabled. In recipes of kind 7 this drops the probe selection made
    // for the former type.
    SetRecipeProbes(alarm, type);
    // The tick comes from the grid, since it may not have been stored in the alarm yet.
    MakeProbeCell(row, ProbeCol(), IsChecked(row, 1));
    RestrictProbeButtons(row, ProbeCol(), type);
    LockUpdate(FALSE);
    // Updates were locked while the cells changed, so the row's four columns are redrawn
    // explicitly.
    RedrawRowCol(CGXRange(row, 1, row, 4));
    SetNotifications(notifications);
}

// Builds new alarms instead of editing the old ones, because a time limit and a numeric limit need
// objects of different classes and the type may have moved from one to the other.
void CWaveSolderAlarmGrid::StoreGrid()
{
    if (!m_pAnalysisParameters || !m_pUnitsFormatter || m_bPlaceholderShown)
        return;
    CWaveSolderAnalysisParameters rebuilt;
    // Empties the list of anything the constructor put there, so it ends up with the grid's rows
    // alone.
    rebuilt.DeleteAlarmParameters();
    for (int row = 1; row <= GetRowCount(); ++row) {
        CAlarmParameters* old = GetAlarm(row - 1);
        if (!old)
            continue;
        const int type = m_bCustomAlarms ? TypeAt(GetControlChoice(row, 2)) : old->GetAlarmType();
        const ELimitKind kind = LimitKind(type);
        std::unique_ptr<CAlarmParameters> alarm;
        if (kind == kTime) {
            alarm = std::make_unique<CAlarmParametersTime>(type, CMilliseconds(ReadCellTime(row, LimitCol())));
        } else {
            // Undoes the conversion MakeValueCell applied for the same kind. A type without a
            // limit keeps the number as read.
            const double shown = ReadCellDouble(row, LimitCol());
            double value = shown;
            if (kind == kTemperature)
                value = m_pUnitsFormatter->ConvertTemperatureFromDisplay(shown);
            else if (kind == kDifference)
                value = FahrenheitToCelsiusIf(shown);
            else if (kind == kSlope)
                value = m_pUnitsFormatter->ConvertSlopeFromDisplay(shown, false, 0);
            else if (kind == kSpeed)
                value = m_pUnitsFormatter->ConvertLineSpeedFromDisplay(shown, false, 0);
            alarm = std::make_unique<CAlarmParametersDouble>(type, value);
        }
        alarm->SetEnabled(IsChecked(row, 1));
        // The selection is stored by list index, so it lands in the old alarm; from there it is
        // copied to the new one.
        StoreProbeSelection(row, ProbeCol(), row - 1);
        if (old->GetProbes() && alarm->GetProbes())
            alarm->GetProbes()->CopyFrom(*old->GetProbes());
        // Ownership passes from the unique_ptr to the rebuilt list.
        rebuilt.AddAlarmParameters(alarm.release());
    }
    // Comes after the loop, which still reads the old alarms from the list being overwritten here.
    rebuilt.CopyAlarmParametersTo(m_pAnalysisParameters, TRUE);
}

// Disabling leaves notifications off as well. A read-only grid stays disabled even if enabling is
// asked for, and a placeholder row is only ever disabled here.
void CWaveSolderAlarmGrid::EnableGrid(BOOL enable)
{
    EnableAlarmNotifications(FALSE);
    if (!m_bPlaceholderShown) {
        EnableAllCells(m_bEditable && enable);
        if (m_bEditable && enable)
            EnableCells(0, 0, 0, GetColCount(), FALSE);
    } else if (!enable) {
        EnableAllCells(FALSE);
    }
    if (enable)
        EnableAlarmNotifications(TRUE);
}

// Serves both as the label of the check box in the fixed layout and as the line of the type
// drop-down. An unknown type gives an empty text.
CString CWaveSolderAlarmGrid::GetAlarmText(const CAlarmParameters* alarm, int)
{
    if (!m_pUnitsFormatter || !m_pAnalysisParameters || !alarm)
        return CString();
    const CString slope(m_pUnitsFormatter->GetSlopeDisplayUnitText().c_str());
    const CString temperature(m_pUnitsFormatter->GetTemperatureUnitText().c_str());
    const CString time(TimeUnitLabel(*m_pUnitsFormatter).c_str());
    const CString speed(m_pUnitsFormatter->GetSpeedUnitText().c_str());
    switch (alarm->GetAlarmType()) {
    case 1: return AlarmGridFormat1(33547, slope);
    case 2: return AlarmGridFormat1(33548, temperature);
    case 4: return AlarmGridFormat1(33549, temperature);
    case 8: return AlarmGridFormat1(33551, time);
    case 16: return AlarmGridFormat1(33552, time);
    case 32: return AlarmGridFormat1(33553, temperature);
    case 64: return AlarmGridFormat1(33554, temperature);
    case 128: return AlarmGridFormat1(33550, temperature);
    // Two types share this text, and the next case does the same, so a type cannot be told from
    // its text; the drop-down is therefore read by index.
    case 256: case 16384: return AlarmGridFormat1(33555, time);
    case 512: case 32768: return AlarmGridFormat1(33556, time);
    case 1024: return AlarmGridFormat1(33557, speed);
    case 2048: return AlarmGridFormat1(33558, speed);
    // The one text with two insertions: the degree sign and the time unit.
    case 4096: return AlarmGridFormat2(33559, m_pUnitsFormatter->GetDegreeSignText().c_str(), time);
    case 8192: return AlarmGridFormat1(24085, temperature);
    default: return CString();
    }
}

// The formatters receive the stored number, not the converted one that MakeValueCell puts into the
// cell. An alarm whose object does not match its kind prints as 0.
CString CWaveSolderAlarmGrid::GetValueText(const CAlarmParameters* alarm, int)
{
    if (!m_pUnitsFormatter || !m_pAnalysisParameters || !alarm)
        return CString();
    const double number = alarm->IsDoubleKind() ? alarm->GetDoubleValue() : 0.0;
    switch (LimitKind(alarm->GetAlarmType())) {
    case kTemperature: return CString(m_pUnitsFormatter->FormatTemperature(number).c_str());
    case kDifference: {
        std::string text;
        return CString(m_pUnitsFormatter->FormatTemperatureDifferenceEx(text, number).c_str());
    }
    case kTime:
        return CString(m_pUnitsFormatter->FormatTime(alarm->IsTimeKind() ? alarm->GetTimeValue().GetMilliseconds() : 0).c_str());
    case kSlope: return CString(m_pUnitsFormatter->FormatSlope(number).c_str());
    case kSpeed: return CString(m_pUnitsFormatter->FormatSpeed(number).c_str());
    default: return CString();
    }
}

CString CWaveSolderAlarmGrid::GetAlarmKindText(int)
{
    return AlarmGridText(33581);
}
