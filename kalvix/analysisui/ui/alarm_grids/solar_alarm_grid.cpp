/*
 * Flattens the alarms of three separate parameter parts into one list and writes the edits back.
 * BuildAlarmList clones the wanted alarms and notes the row of each in a member; it must run
 * first, and its list must become the grid's parameters, or the rows cannot be matched to table
 * entries. FillGrid, the text methods and StoreAlarms then use those row members to find the table
 * entry behind a row. The parts themselves stay unchanged until StoreAlarms copies the edited
 * clones into them.
 */
#include "kalvix/analysisui/ui/alarm_grids/solar_alarm_grid.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/run/vekfile.h"

#include <algorithm>

// One gatherable alarm: the flag that asks for it, its part and type, its
// label and value kind.
struct SSolarAlarm
{
    // The part is needed besides the type, because type numbers repeat: type 1 occurs in all three
    // parts and type 2 in two of them.
    enum EPart { kSlope, kTimeAt, kMaxMin };
    unsigned flag;
    EPart part;
    int type;
    UINT label;
    int valueType;
};

namespace {

// In the order they are gathered.
constexpr SSolarAlarm kSolarAlarms[] = {
    {0x20, SSolarAlarm::kSlope, 1, 33699, CAlarmGrid::kValueSlope},
    {0x04, SSolarAlarm::kTimeAt, 1, 33668, CAlarmGrid::kValueTime},
    {0x04, SSolarAlarm::kTimeAt, 2, 33669, CAlarmGrid::kValueTime},
    {0x08, SSolarAlarm::kMaxMin, 1, 24152, CAlarmGrid::kValueTemperature},
    {0x10, SSolarAlarm::kMaxMin, 512, 24151, CAlarmGrid::kValueDifference},
    {0x100, SSolarAlarm::kSlope, 2, 33700, CAlarmGrid::kValueSlope},
    {0x01, SSolarAlarm::kMaxMin, 2048, 24151, CAlarmGrid::kValueDifference},
};
// The order rows are stored in: slope 1, uniformity, max/min 1, 512,
// time-at 1 and 2, slope 2.
constexpr int kSolarStoreOrder[] = {0, 6, 3, 4, 1, 2, 5};
constexpr int kSolarUniformityType = 2048;
// This alarm has no row of its own; MirrorUniformityAlarm keeps its limit equal to that of type
// 2048.
constexpr int kSolarUniformityMirror = 4096;
constexpr int kSolarZoneWideType = 512;
constexpr short kSolarAnalysisType = 28;

CAnalysisParameters& SolarPart(CSolarAnalysisParameters& solar, SSolarAlarm::EPart part)
{
    switch (part) {
    case SSolarAlarm::kSlope: return solar.GetSlopeParameters();
    case SSolarAlarm::kTimeAt: return solar.GetTimeAtParameters();
    default: return solar.GetMaximumMinimumParameters();
    }
}

const CAnalysisParameters& SolarPart(const CSolarAnalysisParameters& solar, SSolarAlarm::EPart part)
{
    return SolarPart(const_cast<CSolarAnalysisParameters&>(solar), part);
}

} // namespace

CSolarAlarmGrid::CSolarAlarmGrid() = default;

// The array must keep the order of kSolarAlarms, since the index is the distance of the entry from
// the start of the table: type 512 is at index 4 and gives m_nMaxMin512Row. The entry must
// therefore be a reference into the table, not a copy.
int& CSolarAlarmGrid::RowMember(const SSolarAlarm& entry)
{
    int* members[] = {&m_nSlope1Row, &m_nTimeAt1Row, &m_nTimeAt2Row, &m_nMaxMin1Row,
                      &m_nMaxMin512Row, &m_nSlope2Row, &m_nMaxMin2048Row};
    return *members[&entry - kSolarAlarms];
}

int CSolarAlarmGrid::RowMember(const SSolarAlarm& entry) const
{
    return const_cast<CSolarAlarmGrid*>(this)->RowMember(entry);
}

// Expects a row of 1 or more; entries that were not gathered hold -1, so they match no real row.
const SSolarAlarm* CSolarAlarmGrid::AlarmOfRow(int row) const
{
    for (const SSolarAlarm& entry : kSolarAlarms)
        if (RowMember(entry) == row)
            return &entry;
    return nullptr;
}

// Time labels are complete as they are, while the others have the slope or temperature unit put
// in.
CString CSolarAlarmGrid::RowLabel(const SSolarAlarm& entry) const
{
    if (!m_pUnitsFormatter)
        return CString();
    if (entry.valueType == kValueSlope)
        return AlarmGridFormat1(entry.label, m_pUnitsFormatter->GetSlopeDisplayUnitText().c_str());
    if (entry.valueType == kValueTime)
        return AlarmGridText(entry.label);
    return AlarmGridFormat1(entry.label, m_pUnitsFormatter->GetTemperatureUnitText().c_str());
}

// A flag can ask for more than one alarm: 0x04 brings both time-at types. With flags 0x24 and all
// alarms present and accepted, slope 1 gets row 1 and the two time-at alarms rows 2 and 3. An
// alarm that is absent, or disabled when only enabled ones are wanted, takes no row.
std::unique_ptr<CAnalysisParameters> CSolarAlarmGrid::BuildAlarmList(unsigned flags,
                                                                     const CSolarAnalysisParameters* solar,
                                                                     BOOL enabledOnly)
{
    // Cleared even when solar is null, so that no row numbers remain from an earlier list.
    for (const SSolarAlarm& entry : kSolarAlarms)
        RowMember(entry) = -1;
    if (!solar)
        return nullptr;
    auto list = std::make_unique<CAnalysisParameters>();
    for (const SSolarAlarm& entry : kSolarAlarms) {
        if (!(flags & entry.flag))
            continue;
        const CAlarmParameters* alarm = SolarPart(*solar, entry.part).FindAlarmParameters(entry.type);
        if (!alarm || (enabledOnly && !alarm->IsEnabled()))
            continue;
        // The clone keeps edits away from the solar parameters until they are stored. The returned
        // index counts from 0 and rows from 1, hence the + 1.
        RowMember(entry) = list->AddAlarmParameters(alarm->Clone()) + 1;
    }
    return list;
}

void CSolarAlarmGrid::FillGrid()
{
    if (!m_pAnalysisParameters || !m_pUnitsFormatter || !m_pProbeColours)
        return;
    LockUpdate(TRUE);
    EnableAlarmNotifications(FALSE);
    SetRowCount(0);
    SetColCount(3);
    EnableHeaders(FALSE, TRUE);
    SetCellValue(0, 1, AlarmGridText(33659).GetString());
    SetCellValue(0, 2, AlarmGridText(33660).GetString());
    SetCellValue(0, 3, AlarmGridText(33661).GetString());
    SetColWidth(1, m_nFirstColWidth);
    for (int col = 2; col <= 3; ++col) {
        int width = GetColWidth(col);
        GetResourceListInt(col, 33497, &width);
        SetColWidth(col, width);
    }
    m_nBankSize = std::min(m_nProbeCount, 10);
    SetProbeButtonColours();
    for (int row = 1; row <= m_pAnalysisParameters->GetAlarmParametersCount(); ++row) {
        const SSolarAlarm* entry = AlarmOfRow(row);
        if (!entry)
            continue;
        AddAlarmRow(1, RowLabel(*entry), 2, entry->valueType, 3, row - 1);
        // This alarm takes no probe choice, and FormatProbeRangeText leaves its probe text empty
        // to match.
        if (entry->type == kSolarZoneWideType && entry->part == SSolarAlarm::kMaxMin)
            MakeInapplicableCell(row, 3);
    }
    ResizeToFit(std::min(m_nMaxVisibleRows, m_pAnalysisParameters->GetAlarmParametersCount()), 3);
    EnableColSizing(FALSE);
    EnableRowSizing(FALSE);
    EnableCellSelection(FALSE);
    EnableCells(0, 0, 0, 3, FALSE);
    if (!m_bEditable)
        EnableAllCells(FALSE);
    LockUpdate(FALSE);
    Redraw();
    EnableAlarmNotifications(TRUE);
}

// Each row is first read from its cells into the gathered clone, and only then is the clone copied
// into its part. Alarms without a row are skipped, so their settings in the parts stay as they
// were.
void CSolarAlarmGrid::StoreAlarms(CSolarAnalysisParameters* solar)
{
    if (!m_pAnalysisParameters || !m_pUnitsFormatter || !solar)
        return;
    for (int index : kSolarStoreOrder) {
        const SSolarAlarm& entry = kSolarAlarms[index];
        const int row = RowMember(entry);
        if (row < 1)
            continue;
        StoreAlarmRow(1, 2, entry.valueType, 3, row - 1);
        CopyBackAlarm(row - 1, SolarPart(*solar, entry.part), entry.type);
        if (entry.type == kSolarUniformityType)
            MirrorUniformityAlarm(solar);
    }
}

// Copies only if the alarm exists on both sides; a missing target is not created.
void CSolarAlarmGrid::CopyBackAlarm(int index, CAnalysisParameters& part, int type)
{
    const CAlarmParameters* edited = GetAlarm(index);
    if (CAlarmParameters* target = part.FindAlarmParameters(type); target && edited)
        target->CopyFrom(edited);
}

// Reads the uniformity alarm from the part rather than the grid, so it must run after
// CopyBackAlarm has written that alarm. Only the limit is passed on, through CopyLimitFrom.
void CSolarAlarmGrid::MirrorUniformityAlarm(CSolarAnalysisParameters* solar)
{
    CAnalysisParameters& maxMin = solar->GetMaximumMinimumParameters();
    const CAlarmParameters* uniformity = maxMin.FindAlarmParameters(kSolarUniformityType);
    if (CAlarmParameters* mirror = maxMin.FindAlarmParameters(kSolarUniformityMirror); mirror && uniformity)
        mirror->CopyLimitFrom(uniformity);
}

CString CSolarAlarmGrid::GetAlarmText(const CAlarmParameters* alarm, int row)
{
    const SSolarAlarm* entry = AlarmOfRow(row);
    return alarm && entry ? RowLabel(*entry) : CString();
}

// The table entry of the row picks the format, and an alarm of the wrong kind is shown as 0.
CString CSolarAlarmGrid::GetValueText(const CAlarmParameters* alarm, int row)
{
    const SSolarAlarm* entry = AlarmOfRow(row);
    if (!alarm || !entry || !m_pUnitsFormatter)
        return CString();
    const double number = alarm->IsDoubleKind() ? alarm->GetDoubleValue() : 0.0;
    switch (entry->valueType) {
    case kValueSlope: return CString(m_pUnitsFormatter->FormatSlope(number).c_str());
    case kValueTime:
        return CString(m_pUnitsFormatter->FormatTime(alarm->IsTimeKind() ? alarm->GetTimeValue().GetMilliseconds() : 0).c_str());
    case kValueDifference: {
        std::string text;
        return CString(m_pUnitsFormatter->FormatTemperatureDifferenceEx(text, number).c_str());
    }
    case kValueTemperature: return CString(m_pUnitsFormatter->FormatTemperature(number).c_str());
    default: return CString();
    }
}

// The uniformity alarm has a text of its own. The others take the name of the first analysis in
// the results set of type 28, or an empty text if there is no run, set or analysis.
CString CSolarAlarmGrid::GetAlarmKindText(int row)
{
    if (!m_pVekfile)
        return CString();
    if (const SSolarAlarm* entry = AlarmOfRow(row); entry && entry->type == kSolarUniformityType)
        return AlarmGridText(24165);
    const CResultsSet* set = m_pVekfile->FindResultsSet(0, 0, kSolarAnalysisType);
    const CAnalysis* analysis = set && set->GetAnalysisCount() > 0 ? set->GetAnalysis(0) : nullptr;
    return analysis ? analysis->GetName() : CString();
}

CString CSolarAlarmGrid::FormatProbeRangeText(const CAlarmParameters* alarm, int row)
{
    if (const SSolarAlarm* entry = AlarmOfRow(row); entry && entry->type == kSolarZoneWideType)
        return CString();
    return CAlarmGrid::FormatProbeRangeText(alarm, row);
}
