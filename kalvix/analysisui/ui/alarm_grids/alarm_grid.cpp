/*
 * Lays out alarms as grid rows with a check box, a value or type and a bank of probe buttons, and
 * carries the user's choices back into the alarm parameters. Row 0 is the header and row r stands
 * for alarm r - 1, except while the placeholder row shows that there are no alarms. A fill runs
 * from BeginFill through the rows to FillAlarmRows' closing steps. Code that changes cells turns
 * the notifications off meanwhile, so that its own writes do not come back as user input.
 * ForwardAlarmGridNotifications then leads clicks to the probe dialog, the check box handling and
 * the type change.
 */
#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/alarm_grid_notifications.h"

#include "kalvix/analysisui/ui/alarm_grids/probe_list_dlg.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/probe.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/data_exchange.h"

#include <algorithm>

namespace {

// Upper limit of the probes handed to the probe dialog. EditAlarmProbes carries the choice of
// later probes past the dialog unchanged.
constexpr int kAlarmGridDialogProbes = 408;
// Number of characters kept before the continuation text 33760 is added, so a shortened text ends
// up longer than this by that addition.
constexpr int kAlarmGridProbeTextLimit = 50;
// Probes of this type cannot be selected and do not appear in the texts made by
// CollectProbeNumbers.
constexpr int kAlarmGridSpecialSensorType = 7;

// Looks a probe up by its position in run order, counting across the loggers when the run has
// several. The result can be null, and the callers test for it.
CProbeResult* AlarmGridProbeAt(const CVekfile* run, int index)
{
    return run->GetProbeResultGlobal(index, {.runOrder = true, .multiLogger = run->IsMultiLoggerRun()});
}

} // namespace

CString AlarmGridText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

CString AlarmGridFormat1(UINT id, const CString& first)
{
    const CString inserts[1] = {first};
    return FormatInserts(AlarmGridText(id), inserts, 1);
}

CString AlarmGridFormat2(UINT id, const CString& first, const CString& second)
{
    const CString inserts[2] = {first, second};
    return FormatInserts(AlarmGridText(id), inserts, 2);
}

// Builds the entries of a drop-down list, each ended by a line break. A count of 3 gives text
// 33542 followed by 1, 2 and 3, so choice 0 is the leading text and choice n is the number n. With
// no numbers to offer, the list is text 33543 alone.
CString BuildNumberedChoiceList(int count)
{
    if (count <= 0)
        return AlarmGridText(33543);
    CString list = AlarmGridText(33542);
    for (int i = 1; i <= count; ++i) {
        CString entry;
        entry.Format("%d\r\n", i);
        list += entry;
    }
    return list;
}

// Text 33542 carries its own line break in a list, so that is stripped before the search. An empty
// text counts as not found, since a search for nothing could otherwise match.
BOOL ChoiceListHasNoneEntry(const CString& list)
{
    CString none = AlarmGridText(33542);
    none.Remove('\r');
    none.Remove('\n');
    return !none.IsEmpty() && list.Find(none) >= 0;
}

// Keeps a choice inside a list from BuildNumberedChoiceList. A count of 3 makes 4 entries, so
// choice 5 becomes 3. With a count of 0, a choice of 0 or more becomes -1, meaning no choice; a
// negative choice passes through unchanged.
int ClampNumberedChoice(int choice, int count)
{
    const int entries = count > 0 ? count + 1 : 0;
    return choice >= entries ? entries - 1 : choice;
}

CAlarmGrid::CAlarmGrid()
{
    SetThemeMask(2);
}

CAlarmGrid::~CAlarmGrid() = default;

// The base grid has no wording for an alarm and gives an empty text. StartAlarmRow uses the result
// as the check box's label when the list is not a custom one.
CString CAlarmGrid::GetAlarmText(const CAlarmParameters*, int)
{
    return CString();
}

CString CAlarmGrid::GetValueText(const CAlarmParameters*, int)
{
    return CString();
}

CString CAlarmGrid::GetAlarmKindText(int)
{
    return CString();
}

CString CAlarmGrid::GetZoneText(const CAlarmParameters*)
{
    return CString();
}

// Gives null without parameters or for a negative index, which is what a caller gets when it
// passes row 0 minus 1. Callers therefore test the pointer instead of the row.
CAlarmParameters* CAlarmGrid::GetAlarm(int index) const
{
    if (!m_pAnalysisParameters || index < 0)
        return nullptr;
    return m_pAnalysisParameters->GetAlarmParameters(index);
}

// Switches clicks, buttons and style changes together. Code that must leave the caller's setting
// alone saves GetNotifications first and restores it with SetNotifications.
void CAlarmGrid::EnableAlarmNotifications(BOOL on)
{
    EnableNotification(GXNB_LBUTTONCLICKED | GXNB_BUTTONCLICKED | GXNB_STYLECHANGED, on);
}

// A run with several loggers sets the probe count afresh. Otherwise the run's own count is used
// only when no count is known yet. Passing null clears the run but leaves the count as it was.
void CAlarmGrid::SetVekfile(CVekfile* run)
{
    m_pVekfile = run;
    if (!run)
        return;
    if (run->IsMultiLoggerRun())
        m_nProbeCount = run->CountMultiLoggerProbes(false);
    if (m_nProbeCount == 0)
        m_nProbeCount = run->GetProbeCount();
}

// The product supplies the probe count only if it is still 0, so a count already taken from a run
// has priority over the product's map.
void CAlarmGrid::SetProduct(CProduct* product)
{
    m_pProduct = product;
    if (product && m_nProbeCount == 0)
        m_nProbeCount = product->GetProbeMapEntryCount();
}

void CAlarmGrid::SetZoneChoiceList(const CString& text, int count)
{
    m_strZoneChoices = text;
    m_nZoneChoiceCount = count;
}

// Same layout as BuildNumberedChoiceList, with zones counted from 1: entry 0 is text 33542 and
// entry n is zone n.
CString CAlarmGrid::BuildZoneChoiceList() const
{
    if (m_nZoneCount == 0)
        return AlarmGridText(33543);
    CString list = AlarmGridText(33542);
    for (int zone = 1; zone <= m_nZoneCount; ++zone) {
        CString entry;
        entry.Format("%d\r\n", zone);
        list += entry;
    }
    return list;
}

// Zones are numbered from 0 inside and from 1 on screen, so zone 4 reads "#5". The value -1 stands
// for no particular zone and shows text 33542 without its line break.
CString CAlarmGrid::FormatZoneNumber(int zone)
{
    if (zone == -1) {
        CString text = AlarmGridText(33542);
        text.Remove('\r');
        text.Remove('\n');
        return text;
    }
    CString text;
    text.Format("#%d", zone + 1);
    return text;
}

// Type 0 shows the single zone. Type 2 looks up the range that belongs to the index and prefers
// the name of a matching zone group. Without a name, a range from 1 to 3 reads "#2-#4", and a
// range of one zone reads "#2". Other types give an empty text.
CString CAlarmGrid::FormatZoneOrRange(int zone) const
{
    if (!m_pAnalysisParameters)
        return CString();
    const CZoneCalculation& calculation = m_pAnalysisParameters->GetZoneCalculation();
    switch (calculation.GetCalculationType()) {
    case 0:
        return FormatZoneNumber(zone);
    case 2: {
        if (zone == -1)
            return FormatZoneNumber(-1);
        int first = 0, last = 0;
        calculation.GetRange(first, last, zone);
        CString name;
        // The group names are looked up by zone numbers counted from 1, whereas GetRange works
        // from 0.
        if (FindZoneGroupName(m_pZoneGroups, first + 1, last + 1, name) && !name.IsEmpty())
            return name;
        CString text = FormatZoneNumber(first);
        if (first < last)
            text += "-" + FormatZoneNumber(last);
        return text;
    }
    default:
        return CString();
    }
}

// Gives -1 when the grid has no current cell, so that it cannot be mistaken for the header row 0.
int CAlarmGrid::CurrentRow() const
{
    ROWCOL row = 0, col = 0;
    if (!GetCurrentCell(row, col))
        return -1;
    return static_cast<int>(row);
}

// Adds a row with one cell across all columns to say that there are no alarms. The flag tells the
// other methods that this row has no alarm behind it; they must not read controls from it or store
// it.
void CAlarmGrid::AddPlaceholderRow()
{
    m_bPlaceholderShown = 1;
    const DWORD row = GetRowCount() + 1;
    SetRowCount(row);
    SetCellBackgroundColor(row, 0, kAlarmPlaceholderColour);
    SetCoveredCellsRowCol(row, 0, row, GetColCount());
    SetCellValue(row, 0, AlarmGridText(m_nPlaceholderTextId).GetString());
    SetCurrentCell(row, 0);
}

// Looks for the first row that is visible, since hidden rows may stand before the placeholder. The
// covered range is reduced to a single cell before the row is deleted. Call it only while the
// placeholder is shown, because it would otherwise delete the first visible alarm row.
void CAlarmGrid::RemovePlaceholderRow()
{
    m_bPlaceholderShown = 0;
    for (int row = 1; row <= GetRowCount(); ++row) {
        if (!IsRowHidden(row)) {
            SetCoveredCellsRowCol(row, 0, row, 0);
            DeleteRows(row, row, GX_UPDATENOW, TRUE);
            return;
        }
    }
}

// Counts the header row too, so a result of 1 means that no alarm row is visible.
// DeleteCurrentAlarm relies on this.
int CAlarmGrid::CountVisibleRows() const
{
    int visible = 0;
    for (int row = 0; row <= GetRowCount(); ++row)
        if (!IsRowHidden(row))
            ++visible;
    return visible;
}

bool CAlarmGrid::FillsItsWindow() const
{
    // No row limit and no rectangle to fit in: the page's layout gives the
    // grid its size, and a fit to nothing would shrink it to a sliver.
    return m_nMaxVisibleRows <= 0 && (m_rcFit.Width() <= 0 || m_rcFit.Height() <= 0);
}

// Fits into the given rectangle when there is no row limit, otherwise to the limit or the row
// count, whichever is smaller. Hidden rows count here; ResizeToVisibleRows leaves them out.
void CAlarmGrid::ResizeToRows()
{
    if (FillsItsWindow())
        return;
    if (m_nMaxVisibleRows <= 0)
        ResizeToFit(GetRowCount(), GetColCount(), m_rcFit, GX_MAXIMUM_BOTH);
    else
        ResizeToFit(std::min(m_nMaxVisibleRows, GetRowCount()), GetColCount());
}

void CAlarmGrid::ResizeToVisibleRows()
{
    if (FillsItsWindow())
        return;
    if (m_nMaxVisibleRows <= 0) {
        ResizeToFit(GetRowCount(), GetColCount(), m_rcFit, GX_MAXIMUM_BOTH);
        return;
    }
    int counted = 0;
    for (int row = 0; row < GetRowCount(); ++row) {
        if (!IsRowHidden(row))
            ++counted;
        // The header is counted as well, hence the 1 added. With a limit of 3 and row 1 hidden,
        // rows 0, 2, 3 and 4 make 4, and the grid is fitted as far as row 4.
        if (counted == m_nMaxVisibleRows + 1) {
            ResizeToFit(row, GetColCount());
            return;
        }
    }
    ResizeToFit(GetRowCount(), GetColCount());
}

// A run is asked first, then the product, and with neither every index passes. For a run the probe
// must exist, have the grid's measurement type and, if so set, be enabled. A product's probes
// qualify only for measurement type 0 and within its map.
BOOL CAlarmGrid::IsProbeSelectable(int index) const
{
    if (m_pVekfile) {
        const CProbeResult* probe = AlarmGridProbeAt(m_pVekfile, index);
        return probe && probe->GetProbeType() != kAlarmGridSpecialSensorType &&
               probe->GetMeasurementType() == m_nMeasurementType && (!m_bEnabledProbesOnly || probe->IsEnabled());
    }
    if (m_pProduct)
        return m_nMeasurementType == 0 && index < m_pProduct->GetProbeMapEntryCount();
    return TRUE;
}

// The order matters: the bank has to exist before buttons are added to it, and UpdateProbeCell can
// switch on only buttons that FillProbeButtons has made and enabled. The alarm is taken to be row
// - 1.
void CAlarmGrid::MakeProbeCell(int row, int col, BOOL enabled)
{
    MakeCellAProbeButtonBank(row, col, m_nProbeCount, m_nBankSize, AlarmGridText(33536).GetString(),
                             AlarmGridText(33537).GetString());
    FillProbeButtons(row, col, m_nBankSize);
    UpdateProbeCell(row, col, row - 1, enabled);
}

// Labels the buttons with the probes' own numbers, falling back to the position plus 1 where no
// probe is found. Buttons of unselectable probes are still added but disabled, so button i keeps
// standing for probe i.
void CAlarmGrid::FillProbeButtons(int row, int col, int count)
{
    if (!m_pVekfile && !m_pProduct)
        return;
    SetMinimumButtonBankOnProbes(row, col, 0);
    for (int i = 0; i < count; ++i) {
        int number = i + 1;
        if (m_pVekfile) {
            if (const CProbeResult* probe = AlarmGridProbeAt(m_pVekfile, i))
                number = probe->GetProbeNumber();
        } else if (const CProbeMapEntry* entry = m_pProduct->GetProbeMapEntry(i)) {
            number = entry->GetProbeNumber();
        }
        AddButtonBankProbeNumber(row, col, static_cast<UINT>(number));
        EnableButtonBankProbe(row, col, i, IsProbeSelectable(i));
    }
}

void CAlarmGrid::SetProbeButtonColours()
{
    SetButtonBankHashCharacter(AlarmGridText(33658).GetString());
    // A product position without a map entry, or without a colour table, repeats the colour of the
    // button before it. The first button starts from 0, which is black.
    COLORREF previous = 0;
    for (int i = 0; i < m_nBankSize; ++i) {
        COLORREF colour = previous;
        if (m_pVekfile) {
            colour = GetProbeButtonColour(i, m_pVekfile, m_pProbeColours, TRUE);
        } else if (m_pProduct) {
            // Probe numbers count from 1 and the colour table from 0. The button therefore gets
            // the colour of its probe's number, not of its position in the map.
            if (const CProbeMapEntry* entry = m_pProduct->GetProbeMapEntry(i); entry && m_pProbeColours)
                colour = m_pProbeColours->GetProbeColour(entry->GetProbeNumber() - 1, -1);
        } else if (m_pProbeColours) {
            colour = m_pProbeColours->GetProbeColour(i, -1);
        }
        SetButtonBankProbeTextColor(i, colour);
        previous = colour;
    }
}

// Loads the alarm's probes into the buttons, overwriting what they show. Clicks not yet stored are
// lost, so callers that want to keep them run StoreProbeSelection first.
void CAlarmGrid::UpdateProbeCell(int row, int col, int alarmIndex, BOOL enabled)
{
    const CAlarmParameters* alarm = GetAlarm(alarmIndex);
    const CAlarmProbes* probes = alarm ? alarm->GetProbes() : nullptr;
    const int shown = GetNumberOfButtonBankVisibleProbes(row, col);
    if (probes) {
        if (probes->IsAllProbes()) {
            SetButtonBankAllProbesOn(row, col, TRUE, FALSE);
        } else {
            for (int i = 0; i < shown; ++i)
                if (GetButtonBankProbeEnabled(row, col, i))
                    SetButtonBankProbeOn(row, col, i, FALSE);
            for (int probe : probes->GetProbes()) {
                // Later probes have no button. Stopping here instead of skipping needs the alarm's
                // list to be in ascending order, or a shown probe listed after a higher one would
                // stay off.
                if (probe >= shown)
                    break;
                if (probe >= 0 && GetButtonBankProbeEnabled(row, col, probe))
                    SetButtonBankProbeOn(row, col, probe, TRUE);
            }
        }
        BOOL partial = FALSE;
        const int total = (m_pVekfile || m_pProduct) ? m_nProbeCount : GetNumberOfButtonBankProbes(row, col);
        // Goes over all probes, not just the shown ones. For shown probes it switches off those
        // that cannot be selected, which turning on the whole bank may have included. For the rest
        // it looks for a selectable probe that the alarm leaves out.
        for (int i = 0; i < total; ++i) {
            const BOOL selectable = (m_pVekfile || m_pProduct) ? IsProbeSelectable(i) : TRUE;
            if (i < shown) {
                if (!selectable)
                    SetButtonBankProbeOn(row, col, i, FALSE);
            } else if (selectable && !probes->IncludesProbe(i)) {
                partial = TRUE;
                break;
            }
        }
        // Summary mode marks that the hidden part is not fully chosen. With 12 probes and 10
        // buttons, leaving out probe 11 gives the summary; having it and probe 10 chosen gives the
        // partial bank. With 8 probes and 8 buttons all are visible.
        SetButtonBankMode(row, col, partial ? GX_BANK_SUMMARY : (shown >= total ? GX_BANK_ALL_VISIBLE : GX_BANK_PARTIAL));
    }
    if (m_pAnalysisParameters)
        SetButtonBankEnabled(row, col, enabled);
}

// Rebuilds the alarm's probe list from the buttons. Probes without a button cannot be changed in
// the cell, so their choice is put aside first and added again after the list has been emptied.
void CAlarmGrid::StoreProbeSelection(int row, int col, int alarmIndex)
{
    CAlarmParameters* alarm = GetAlarm(alarmIndex);
    CAlarmProbes* probes = alarm ? alarm->GetProbes() : nullptr;
    if (!probes)
        return;
    const int shown = GetNumberOfButtonBankVisibleProbes(row, col);
    const int total = (m_pVekfile || m_pProduct) ? m_nProbeCount : GetNumberOfButtonBankProbes(row, col);
    std::vector<int> beyond;
    // The list of an alarm for all probes does not name them one by one, so the hidden ones are
    // written out. With 12 probes and 10 buttons, 10 and 11 are kept; switching off button 3 then
    // leaves 11 named probes.
    if (probes->IsAllProbes()) {
        for (int i = shown; i < total; ++i)
            beyond.push_back(i);
    } else {
        for (int probe : probes->GetProbes())
            if (probe >= shown)
                beyond.push_back(probe);
    }
    probes->RemoveAll();
    for (int i = 0; i < shown; ++i)
        if (GetButtonBankProbeEnabled(row, col, i) && GetButtonBankProbeOn(row, col, i))
            probes->AddProbe(i);
    for (int probe : beyond)
        probes->AddProbe(probe);
    // A complete list goes back to the single entry -1, which stands for all probes. In the
    // example above, switching button 3 on again gives 12 of 12 and so -1.
    if (total > 0 && probes->GetCount() == total) {
        probes->RemoveAll();
        probes->AddProbe(-1);
    }
}

// When the alarm is switched off, the buttons are stored before UpdateProbeCell loads them again
// from the alarm; otherwise clicks made since the last store would be undone.
void CAlarmGrid::OnAlarmCheckChanged(int row, int checkCol, int probeCol)
{
    const BOOL checked = IsChecked(row, checkCol);
    if (!checked)
        StoreProbeSelection(row, probeCol, row - 1);
    // Loading the buttons changes the cell's style, so the notifications are off meanwhile and
    // then return to exactly what they were.
    const DWORD notifications = GetNotifications();
    EnableAlarmNotifications(FALSE);
    UpdateProbeCell(row, probeCol, row - 1, checked);
    SetNotifications(notifications);
}

// Chooses which probes the dialog lets the user pick. Outside one pairing of recipe kind and
// analysis type there is no rule; within it, the five listed alarm types exclude the first three
// probes and the others allow just those. The alarm must not be null.
int CAlarmGrid::ProbeRestriction(const CAlarmParameters* alarm) const
{
    if (m_nRecipeKind == 7 && m_pAnalysisParameters && m_pAnalysisParameters->GetType() == 23) {
        switch (alarm->GetAlarmType()) {
        case 256: case 512: case 1024: case 2048: case 4096:
            return CProbeListDlg::kNotFirstThree;
        default:
            return CProbeListDlg::kOnlyFirstThree;
        }
    }
    return CProbeListDlg::kNoRule;
}

void CAlarmGrid::EditAlarmProbes(int row, int checkCol, int probeCol)
{
    // The dialog's help goes through the application's services: a grid
    // given no help utility (the process editor's and recipe wizard's
    // pages have none to give) still lets the user choose the probes.
    if (!m_pAnalysisParameters || !m_pProbeColours || !IsChecked(row, checkCol))
        return;
    CAlarmParameters* alarm = GetAlarm(row - 1);
    if (!alarm || !alarm->GetProbes())
        return;
    // The dialog starts from the alarm's list, so clicks in the cell are stored first. They stay
    // stored even if the dialog is then cancelled.
    StoreProbeSelection(row, probeCol, row - 1);
    CAlarmProbes* probes = alarm->GetProbes();
    const int n = std::min(m_nProbeCount, kAlarmGridDialogProbes);
    // One flag per probe offered, which the dialog receives by address. The flags are read again
    // only after OK in an editable grid; a read-only grid still shows the dialog but takes nothing
    // from it.
    std::vector<int> selection(n, 0);
    for (int i = 0; i < n; ++i)
        if (probes->IsAllProbes() || probes->IncludesProbe(i))
            selection[i] = 1;
    int rows = 0, perRow = 0;
    GetProbeButtonLayout(n, rows, perRow);
    CProbeListDlg dialog(this, rows, perRow, n, m_pProbeColours, m_pVekfile, m_pProduct, &selection, m_bEditable,
                         m_pHelpUtility, -1, 0);
    dialog.m_nSelectableMeasurementType = m_nMeasurementType;
    dialog.m_bUseProbeEnabledState = m_bEnabledProbesOnly;
    dialog.m_nFirstProbesRule = ProbeRestriction(alarm);
    if (dialog.DoModal() != IDOK || !m_bEditable)
        return;
    // The dialog shows at most 408 probes; the choice of those beyond stays.
    std::vector<int> beyond;
    for (int i = n; i < m_nProbeCount; ++i)
        if (probes->IsAllProbes() || probes->IncludesProbe(i))
            beyond.push_back(i);
    probes->RemoveAll();
    const bool all = std::all_of(selection.begin(), selection.end(), [](int v) { return v != 0; });
    // All probes are chosen only if every flag is set and no later probe is missing. With 420
    // probes the dialog holds 408, so 12 kept ones are needed for the list to become the single
    // entry -1.
    if (all && static_cast<int>(beyond.size()) == m_nProbeCount - n) {
        probes->AddProbe(-1);
    } else {
        for (int i = 0; i < static_cast<int>(selection.size()); ++i)
            if (selection[i])
                probes->AddProbe(i);
        for (int i : beyond)
            probes->AddProbe(i);
    }
    const DWORD notifications = GetNotifications();
    EnableAlarmNotifications(FALSE);
    UpdateProbeCell(row, probeCol, row - 1, TRUE);
    SetNotifications(notifications);
}

// Joins runs of consecutive numbers. With "#" as the prefix, 1, 2, 3 and 5 read "#1 - #3, #5", and
// two neighbours already form a range. The numbers should come in ascending order, as a range is
// found only between adjacent entries.
CString CAlarmGrid::FormatProbeNumbers(const std::vector<int>& numbers) const
{
    const CString prefix = AlarmGridText(33658);
    auto number = [&prefix](int n) {
        CString text;
        text.Format("%s%d", prefix.GetString(), n);
        return text;
    };
    CString text;
    for (std::size_t i = 0; i < numbers.size();) {
        // Moves j to the last number of the run that begins at i. The next pass starts after j, so
        // no number is written twice.
        std::size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1)
            ++j;
        if (!text.IsEmpty())
            text += ", ";
        text += number(numbers[i]);
        if (j > i)
            text += " - " + number(numbers[j]);
        i = j + 1;
    }
    // An empty list gets text 33543, the same one an alarm without probes shows in
    // FormatProbeRangeText.
    if (text.IsEmpty())
        return AlarmGridText(33543);
    if (text.GetLength() > kAlarmGridProbeTextLimit)
        text = text.Left(kAlarmGridProbeTextLimit) + AlarmGridText(33760);
    return text;
}

// With a run the real probe numbers are shown, filtered by CollectProbeNumbers. An alarm without a
// probe list gives an empty text, whereas an empty probe list gives text 33543.
CString CAlarmGrid::FormatProbeRangeText(const CAlarmParameters* alarm, int)
{
    if (!alarm || !alarm->GetProbes())
        return CString();
    const CAlarmProbes* probes = alarm->GetProbes();
    if (probes->GetCount() == 0)
        return AlarmGridText(33543);
    if (!m_pVekfile) {
        // Without a run (a process file's alarms) the probes go by position.
        std::vector<int> numbers;
        if (probes->IsAllProbes())
            for (int i = 0; i < m_nProbeCount; ++i)
                numbers.push_back(i + 1);
        else
            for (int probe : probes->GetProbes())
                numbers.push_back(probe + 1);
        return FormatProbeNumbers(numbers);
    }
    return FormatProbeNumbers(
        CollectProbeNumbers([probes](int index) { return probes->IsAllProbes() || probes->IncludesProbe(index); }));
}

// Applies the caller's choice to the run's probes and gives their numbers. Disabled probes, the
// special sensor type and other measurement types are left out even if the alarm names them.
// Without a run the result is empty.
std::vector<int> CAlarmGrid::CollectProbeNumbers(const std::function<bool(int)>& chosen) const
{
    std::vector<int> numbers;
    if (!m_pVekfile)
        return numbers;
    const bool multiLogger = m_pVekfile->IsMultiLoggerRun();
    for (int t = 0; t < m_nProbeCount; ++t) {
        const CProbeResult* probe = AlarmGridProbeAt(m_pVekfile, t);
        if (!probe || !probe->IsEnabled() || probe->GetProbeType() == kAlarmGridSpecialSensorType ||
            probe->GetMeasurementType() != m_nMeasurementType || !chosen(t))
            continue;
        int local = -1, runIndex = -1;
        m_pVekfile->LocateProbe(local, runIndex, t, true, false, false, multiLogger);
        // A probe located in one of the run's parts is listed only for a multi-logger run, and
        // then only if that part's overlay is visible. An index still at -1 skips this test.
        if (runIndex >= 0 && !(multiLogger && m_pVekfile->IsOverlayVisible(runIndex)))
            continue;
        numbers.push_back(probe->GetProbeNumber());
    }
    return numbers;
}

// Unit 1 is Fahrenheit. Without a formatter the answer is no, so differences then stay in Celsius.
BOOL CAlarmGrid::IsFahrenheit() const
{
    return m_pUnitsFormatter && m_pUnitsFormatter->GetTemperatureUnit() == 1;
}

// Both limits are 0 when there is no formatter or it has no product limits. AddAlarmRow tests for
// that beforehand, so that it does not give an edit field a range from 0 to 0.
void CAlarmGrid::GetTemperatureLimits(double& minimum, double& maximum) const
{
    minimum = maximum = 0.0;
    if (const CProductLimits* limits = m_pUnitsFormatter ? m_pUnitsFormatter->GetProductLimits() : nullptr) {
        minimum = limits->GetMinimumTemperature();
        maximum = limits->GetMaximumTemperature();
    }
}

void CAlarmGrid::GetTimeLimits(long long& minimum, long long& maximum) const
{
    minimum = maximum = 0;
    if (const CProductLimits* limits = m_pUnitsFormatter ? m_pUnitsFormatter->GetProductLimits() : nullptr) {
        minimum = limits->GetMinimumTime();
        maximum = limits->GetMaximumTime();
    }
}

// Separates the cell from any covered range first, then makes it plain, coloured and disabled, so
// that the user can neither enter a value nor open a control there.
void CAlarmGrid::MakeInapplicableCell(int row, int col)
{
    SetCoveredCellsRowCol(row, col, row, col);
    MakeCellStatic(row, col, "");
    SetCellBackgroundColor(row, col, kAlarmInapplicableColour);
    EnableCells(row, col, row, col, FALSE);
}

// Appends a row and fills it from the alarm. The new row has to be alarmIndex + 1, because the
// probe cell finds its alarm by the row and StoreAlarmRow finds the row by the alarm. Add the
// alarms in order and without gaps.
void CAlarmGrid::AddAlarmRow(int checkCol, const CString& label, int valueCol, int valueType, int probeCol,
                             int alarmIndex)
{
    CAlarmParameters* alarm = GetAlarm(alarmIndex);
    // Everything needed is tested before the row count grows, so a call that cannot go on leaves
    // no half-made row behind.
    if (!m_pAnalysisParameters || !m_pProbeColours || !m_pUnitsFormatter || !alarm ||
        !m_pUnitsFormatter->GetProductLimits())
        return;
    const int row = GetRowCount() + 1;
    SetRowCount(row);
    double minimum = 0, maximum = 0;
    GetTemperatureLimits(minimum, maximum);
    long long minimumTime = 0, maximumTime = 0;
    GetTimeLimits(minimumTime, maximumTime);
    MakeCellACheckBox(row, checkCol, label.GetString(), alarm->IsEnabled());
    const double value = alarm->GetDoubleValue();
    const int decimals = m_pUnitsFormatter->GetTemperatureDecimals();
    switch (valueType) {
    case kValueTemperature:
        MakeCellANumberEdit(row, valueCol, 3, GX_NUMBER_DOUBLE);
        SetNumberEditDecimalPlaces(row, valueCol, static_cast<WORD>(decimals));
        SetNumberEditRange(row, valueCol, m_pUnitsFormatter->ConvertTemperatureForDisplay(minimum),
                           m_pUnitsFormatter->ConvertTemperatureForDisplay(maximum));
        SetCellValue(row, valueCol, m_pUnitsFormatter->ConvertTemperatureForDisplay(value));
        break;
    case kValueDifference:
        MakeCellANumberEdit(row, valueCol, 3, GX_NUMBER_DOUBLE);
        SetNumberEditDecimalPlaces(row, valueCol, static_cast<WORD>(decimals));
        // A difference has no lower product limit, so it runs from 0 up to the maximum
        // temperature, converted as a difference and not as a temperature.
        SetNumberEditRange(row, valueCol, 0.0, CelsiusToFahrenheitIf(maximum));
        SetCellValue(row, valueCol, CelsiusToFahrenheitIf(value));
        break;
    case kValueTime:
        MakeCellATime(row, valueCol, 1, TimeFormatToGridTimeType(m_pUnitsFormatter->GetTimeUnit()));
        SetTimeEditRange(row, valueCol, minimumTime, maximumTime);
        SetCellValue(row, valueCol, static_cast<long long>(alarm->GetTimeValue().GetMilliseconds()), 0LL, 0LL);
        break;
    case kValueSlope:
        MakeCellANumberEdit(row, valueCol, 3, GX_NUMBER_DOUBLE);
        SetNumberEditDecimalPlaces(row, valueCol, 2);
        // The limits are -2 and 2 in the stored unit and are converted like the value itself, so
        // the range stays the same whichever unit is displayed.
        SetNumberEditRange(row, valueCol, m_pUnitsFormatter->ConvertSlopeForDisplay(-2.0, false, 0, false, 0),
                           m_pUnitsFormatter->ConvertSlopeForDisplay(2.0, false, 0, false, 0));
        SetCellValue(row, valueCol, m_pUnitsFormatter->ConvertSlopeForDisplay(value, false, 0, false, 0));
        break;
    default:
        break;
    }
    MakeProbeCell(row, probeCol, alarm->IsEnabled());
}

// Converts temperature differences for display; FahrenheitToCelsiusIf is its counterpart when
// storing. Absolute temperatures go through the units formatter instead, and the two ways must not
// be mixed for one value.
double CAlarmGrid::CelsiusToFahrenheitIf(double difference) const
{
    return IsFahrenheit() ? CelsiusToFahrenheit(difference, 0) : difference;
}

double CAlarmGrid::FahrenheitToCelsiusIf(double difference) const
{
    return IsFahrenheit() ? FahrenheitToCelsius(difference, 0) : difference;
}

double CAlarmGrid::ReadCellDouble(int row, int col)
{
    int error = 0;
    return GetCellDoubleValue(row, col, error);
}

// The result starts at 0, so that is what comes back if the grid writes no time.
long long CAlarmGrid::ReadCellTime(int row, int col)
{
    long long milliseconds = 0;
    GetCellTimeValue(row, col, milliseconds);
    return milliseconds;
}

// The reverse of AddAlarmRow and to be called with the same columns and value type, since the type
// decides how the displayed number is turned back into the stored unit. Probes are stored even for
// an alarm that is switched off, so its choice survives.
void CAlarmGrid::StoreAlarmRow(int checkCol, int valueCol, int valueType, int probeCol, int alarmIndex)
{
    const int row = alarmIndex + 1;
    CAlarmParameters* alarm = GetAlarm(alarmIndex);
    if (!m_pAnalysisParameters || !m_pUnitsFormatter || !alarm)
        return;
    alarm->SetEnabled(IsChecked(row, checkCol));
    const double value = ReadCellDouble(row, valueCol);
    switch (valueType) {
    case kValueTemperature:
        alarm->SetDoubleValue(m_pUnitsFormatter->ConvertTemperatureFromDisplay(value));
        break;
    case kValueDifference:
        alarm->SetDoubleValue(FahrenheitToCelsiusIf(value));
        break;
    case kValueTime:
        alarm->SetTimeValue(CMilliseconds(ReadCellTime(row, valueCol)));
        break;
    case kValueSlope:
        alarm->SetDoubleValue(m_pUnitsFormatter->ConvertSlopeFromDisplay(
            alarm->GetAlarmType() == 2 && value > 0 ? -value : value, false, 0));
        break;
    default:
        break;
    }
    StoreProbeSelection(row, probeCol, alarmIndex);
}

// Removes the current row and its alarm together, which keeps row r on alarm r - 1. It does
// nothing while the placeholder is shown, as there is no alarm behind that row, or while the
// header is current.
void CAlarmGrid::DeleteCurrentAlarm(BOOL renumber)
{
    if (!m_pAnalysisParameters || m_bPlaceholderShown || GetRowCount() == 0)
        return;
    ROWCOL currentRow = 0, currentCol = 0;
    if (!GetCurrentCell(currentRow, currentCol) || currentRow == 0)
        return;
    const int row = static_cast<int>(currentRow);
    const DWORD notifications = GetNotifications();
    EnableAlarmNotifications(FALSE);
    LockUpdate(TRUE);
    DeleteRows(row, row, GX_UPDATENOW, TRUE);
    m_pAnalysisParameters->DeleteAlarmParametersAt(row - 1);
    if (renumber)
        for (int r = 1; r <= GetRowCount(); ++r)
            SetCellValue(r, 0, r);
    // Only the header is left visible. Hidden rows may still exist, so the row count alone would
    // not show this.
    if (CountVisibleRows() == 1)
        AddPlaceholderRow();
    ResizeToVisibleRows();
    LockUpdate(FALSE);
    setFocus();
    // The row that moved up takes the place of the deleted one: after deleting row 2 of 4, the
    // search starts at 2, the former row 3. After deleting row 4 it starts at 3. It looks
    // downwards for a visible row first, then upwards.
    const int start = std::min(row, GetRowCount());
    int next = start;
    bool found = false;
    for (int r = start; r <= GetRowCount() && !found; ++r)
        if (r >= 1 && !IsRowHidden(r)) {
            next = r;
            found = true;
        }
    for (int r = start; r >= 1 && !found; --r)
        if (!IsRowHidden(r)) {
            next = r;
            found = true;
        }
    // AddPlaceholderRow has already made its own row current.
    if (!m_bPlaceholderShown)
        SetCurrentCell(next, currentCol);
    Redraw();
    SetNotifications(notifications);
    EnableAlarmNotifications(TRUE);
}

// Prepares a grid of three columns for a fixed set of alarms. It comes before the rows are added,
// because it sets the bank size that MakeProbeCell uses.
void CAlarmGrid::SetUpFixedAlarmColumns(UINT widths, int rows)
{
    SetRowCount(rows);
    SetColCount(3);
    EnableHeaders(FALSE, TRUE);
    SetCellValue(0, 1, AlarmGridText(33659).GetString());
    SetCellValue(0, 2, AlarmGridText(33660).GetString());
    SetCellValue(0, 3, AlarmGridText(33661).GetString());
    for (int col = 1; col <= 3; ++col)
        SetColWidth(col, GetResourceListWidth(col - 1, widths, GetColWidth(col)));
    SetRowHeight(0, 19);
    // At most ten probes get a button. The size has to be known before the next call, which
    // colours exactly that many buttons.
    m_nBankSize = std::min(m_nProbeCount, 10);
    SetProbeButtonColours();
}

// Comes after the last row, as it fits the grid to the rows present. Clicks and buttons are
// reported afterwards, but style changes are not.
void CAlarmGrid::FinishFixedAlarmGrid()
{
    ResizeToFit(std::min(m_nMaxVisibleRows, GetRowCount()), 3);
    EnableColSizing(FALSE);
    EnableRowSizing(FALSE);
    EnableCellSelection(FALSE);
    EnableCells(0, 0, 0, 3, FALSE);
    if (!m_bEditable)
        EnableAllCells(FALSE);
    EnableNotification(GXNB_LBUTTONCLICKED | GXNB_BUTTONCLICKED, TRUE);
    EnableNotification(GXNB_STYLECHANGED, FALSE);
}

// Starts a fill and leaves drawing locked and the notifications off. FillAlarmRows releases both
// at its end; a caller that fills the rows in another way has to do so itself.
void CAlarmGrid::BeginFill(int columns, int checkCol, int typeCol, BOOL customList)
{
    LockUpdate(TRUE);
    EnableAlarmNotifications(FALSE);
    // Rows and columns go down to 0 first, so that cells, controls and covered ranges of the last
    // fill do not carry over into the new layout.
    SetRowCount(0);
    SetColCount(0);
    SetColCount(columns);
    EnableHeaders(FALSE, TRUE);
    SetCellValue(0, checkCol, AlarmGridText(33659).GetString());
    // In a custom list the check box and the type stand in two columns, which share one heading.
    if (customList) {
        SetCellValue(0, typeCol, "");
        SetCoveredCellsRowCol(0, checkCol, 0, typeCol);
    }
}

void CAlarmGrid::EndFill(int columns)
{
    EnableColSizing(FALSE);
    EnableRowSizing(FALSE);
    EnableCellSelection(FALSE);
    EnableCells(0, 0, 0, columns, FALSE);
}

// Alarm types are single bits. With an offered mask of 6, type 8 gives 6 & 8 = 0, so the alarm
// becomes type 1 and is switched off. This changes the alarm itself, not just its row.
void CAlarmGrid::MakeOfferedType(CAlarmParameters* alarm, UINT offeredMask)
{
    if (!(offeredMask & static_cast<UINT>(alarm->GetAlarmType()))) {
        alarm->SetAlarmType(1);
        alarm->SetEnabled(0);
    }
}

CTypedAlarmGrid::CTypedAlarmGrid(std::initializer_list<UINT> typeOrder, UINT offeredMask)
    : m_nOfferedTypeMask(offeredMask), m_typeOrder(typeOrder)
{
}

// Goes through the types in the same order and with the same mask as CollectOfferedTypes, so entry
// n of the list is the type at m_arrTypes[n]. A change to one of the two has to be made in the
// other.
CString CTypedAlarmGrid::BuildTypeChoiceList() const
{
    CString list;
    for (UINT type : m_typeOrder)
        if (m_nOfferedTypeMask & type)
            list += GetTypeText(static_cast<int>(type)) + "\r\n";
    return list;
}

// Has to run before rows are made or choices are read, and again when the mask changes, since
// m_arrTypes turns types into list positions and back.
void CTypedAlarmGrid::CollectOfferedTypes()
{
    m_arrTypes.RemoveAll();
    for (UINT type : m_typeOrder)
        if (m_nOfferedTypeMask & type)
            m_arrTypes.Add(type);
}

// A choice outside the list, such as -1 for none, gives type 1, the same type that MakeOfferedType
// falls back to.
int CTypedAlarmGrid::TypeOfChoice(int choice) const
{
    if (choice < 0 || choice >= static_cast<int>(m_arrTypes.GetSize()))
        return 1;
    return static_cast<int>(m_arrTypes[choice]);
}

// Completes a fill begun with BeginFill. The caller's function makes one row for each alarm;
// without alarms the placeholder takes their place. The analysis parameters must be set, as they
// are used here without a test.
void CTypedAlarmGrid::FillAlarmRows(int columns,
                                    const std::function<void(CAlarmParameters*, const CString& typeList)>& insert)
{
    m_bPlaceholderShown = 0;
    if (m_pAnalysisParameters->HasAlarms()) {
        const CString typeList = m_bCustomAlarms ? BuildTypeChoiceList() : CString();
        for (int i = 0; i < m_pAnalysisParameters->GetAlarmParametersCount(); ++i)
            insert(m_pAnalysisParameters->GetAlarmParameters(i), typeList);
        FitAlarmNameColumn();
    } else {
        AddPlaceholderRow();
    }
    // The zone column is hidden before the grid is resized, so the fit does not include its width.
    if (!m_bCustomAlarms || !m_bOption1)
        HideCols(m_nZoneCol, m_nZoneCol);
    ResizeToRows();
    EndFill(columns);
    if (!m_bEditable)
        EnableGrid(FALSE);
    LockUpdate(FALSE);
    Redraw();
    EnableAlarmNotifications(TRUE);
}

void CTypedAlarmGrid::FitAlarmNameColumn()
{
    // Named alarms sit beside their check box ("Deviation from reference
    // abo" was cut); chosen types show in a drop-down of their own, as wide
    // as its longest entry.
    const int column = m_bCustomAlarms ? m_nTypeCol : m_nCheckCol;
    const int before = CGXGridCore::GetColWidth(static_cast<ROWCOL>(column));
    GrowGridColumnsToText(this, static_cast<DWORD>(column), static_cast<DWORD>(column));
    // The probes' column gives up what the type's took, as far as its own
    // texts allow, so that the grid keeps its width on the page (the run
    // check's column went past its edge).
    const int grown = CGXGridCore::GetColWidth(static_cast<ROWCOL>(column)) - before;
    // Column 0 is never the probes' column, so 0 means not found. The column is recognised by its
    // heading, text 33661, and is looked for only in a custom list whose type column has grown.
    ROWCOL probes = 0;
    for (ROWCOL c = 1; c <= CGXGridCore::GetColCount() && probes == 0 && m_bCustomAlarms && grown > 0; ++c)
        if (c != static_cast<ROWCOL>(column) && !IsColHidden(c) && GetValueRowCol(0, c) == AlarmGridText(33661))
            probes = c;
    if (probes > 0) {
        const int least = CalcGridColumnTextWidth(this, static_cast<DWORD>(probes)) + 10;
        const int width = CGXGridCore::GetColWidth(probes);
        // If the type column grew by 30 and the probes' column is 120 wide with a least width of
        // 100, it gets max(100, 90) = 100. A column already at or below its least width is left
        // alone.
        if (width > least)
            SetColWidth(probes, std::max(least, width - grown));
    }
}

// Makes the part of a row that typed grids have in common and gives back its number, so that the
// caller can fill the other columns. The type is corrected first, because both the drop-down's
// choice and the check box are read from the alarm.
int CTypedAlarmGrid::StartAlarmRow(CAlarmParameters* alarm, const CString& typeList)
{
    const int row = GetRowCount() + 1;
    SetRowCount(row);
    MakeOfferedType(alarm, m_nOfferedTypeMask);
    if (m_bCustomAlarms) {
        const int choice = IndexOfType(m_arrTypes, alarm->GetAlarmType());
        MakeCellACheckBox(row, m_nCheckCol, "", alarm->IsEnabled());
        MakeCellADropDownList(row, m_nTypeCol, typeList.GetString(), choice);
        SetCellBackgroundColor(row, m_nTypeCol, kAlarmTypeColour);
    } else {
        MakeCellACheckBox(row, m_nCheckCol, GetAlarmText(alarm, row).GetString(), alarm->IsEnabled());
    }
    return row;
}

// An enabled grid still keeps its header disabled. ApplyRowState runs after all cells have been
// enabled, as that step would otherwise undo what it sets for single rows. A grid that is not
// editable stays disabled even when asked to enable.
void CTypedAlarmGrid::EnableGrid(BOOL enable)
{
    if (GetRowCount() == 0 && GetColCount() == 0)
        return;
    EnableAlarmNotifications(FALSE);
    if (m_bPlaceholderShown) {
        if (!enable)
            EnableAllCells(FALSE);
    } else if (m_bEditable && enable) {
        EnableAllCells(TRUE);
        EnableCells(0, 0, 0, GetColCount(), FALSE);
        for (int row = 1; row <= GetRowCount(); ++row)
            ApplyRowState(row);
    } else {
        EnableAllCells(FALSE);
    }
    EnableAlarmNotifications(enable);
}

// A type that is not in the list gives 0, the first entry, so the result alone does not prove that
// the type was found.
int CAlarmGrid::IndexOfType(const CUIntArray& types, int type)
{
    for (int i = 0; i < static_cast<int>(types.GetSize()); ++i)
        if (static_cast<int>(types[i]) == type)
            return i;
    return 0;
}

// With m_bOption2 set, the zone heading is black and the run check's heading grey; without it, the
// other way round. The zone cells are black only if the grid can also be edited. A runCheckCol of
// 0 or less means that there is no such column.
void CAlarmGrid::ColourZoneColumn(int zoneCol, int runCheckCol)
{
    SetCellTextColor(0, zoneCol, m_bOption2 ? 0 : kAlarmGreyText);
    SetCellsTextColor(1, zoneCol, GetRowCount(), zoneCol, m_bOption2 && m_bEditable ? 0 : kAlarmGreyText);
    if (runCheckCol > 0)
        SetCellTextColor(0, runCheckCol, m_bOption2 ? kAlarmGreyText : 0);
}

// Opens a change that EndAddAlarm must close, since drawing stays locked and the notifications
// stay off in between. The placeholder goes first, so that the new alarm's row number matches its
// index.
void CAlarmGrid::BeginAddAlarm()
{
    EnableAlarmNotifications(FALSE);
    if (m_bPlaceholderShown)
        RemovePlaceholderRow();
    LockUpdate(TRUE);
}

void CAlarmGrid::EndAddAlarm(BOOL visibleRows)
{
    if (visibleRows)
        ResizeToVisibleRows();
    else
        ResizeToRows();
    // Takes the new alarm to be the last row: its first column is closed to input and column 1
    // becomes current.
    EnableCells(GetRowCount(), 0, GetRowCount(), 0, FALSE);
    LockUpdate(FALSE);
    setFocus();
    SetCurrentCell(GetRowCount(), 1);
    Redraw();
    EnableAlarmNotifications(TRUE);
}

void CAlarmGrid::SetColumnWidths(UINT listId, int columns, int offset)
{
    // A list without an entry for a column (or without the list) keeps the
    // column's width: a width of 0 drew the grid as an empty strip.
    for (int col = 1; col <= columns; ++col)
        SetColWidth(col, GetResourceListWidth(col - 1 + offset, listId, GetColWidth(col)));
}

int CAlarmGrid::SumLayoutWidths(UINT listId, std::initializer_list<int> entries)
{
    int total = 0;
    for (int index : entries) {
        // Set to 0 for each entry, so that one the call leaves unset adds nothing instead of the
        // previous width again.
        int width = 0;
        GetResourceListInt(index, listId, &width);
        total += width;
    }
    return total;
}

// Levels count from 0 and are shown from 1, so level 0 puts a 1 into text 33886. A negative level
// means none and leaves the text as it is.
CString CAlarmGrid::PrefixLevel(int level, const CString& text)
{
    if (level < 0)
        return text;
    CString number;
    number.Format("%d", level + 1);
    return AlarmGridFormat1(33886, number) + ": " + text;
}

// Stores the list even while the placeholder is shown, so that rows made later can use it. For
// existing rows the caller's function builds the control again, with the old choice or with the
// first entry.
void CAlarmGrid::ReplaceZoneChoices(const CString& list, int count, BOOL keepChoices, int zoneCol,
                                    const std::function<void(int row, int choice)>& make)
{
    m_strZoneChoices = list;
    m_nZoneChoiceCount = count;
    if (m_bPlaceholderShown)
        return;
    const DWORD notifications = GetNotifications();
    EnableAlarmNotifications(FALSE);
    for (int row = 1; row <= GetRowCount(); ++row) {
        int choice = keepChoices ? GetControlChoice(row, zoneCol) : 0;
        // A choice beyond the new list moves to its last entry: choice 4 in a list of 3 becomes 2.
        // With a count of 0 the result is -1, no choice.
        if (choice >= count)
            choice = count - 1;
        make(row, choice);
    }
    SetNotifications(notifications);
}

void CAlarmGrid::RefillNumberedChoices(int col, int count)
{
    if (m_bPlaceholderShown)
        return;
    const CString list = BuildNumberedChoiceList(count);
    const DWORD notifications = GetNotifications();
    EnableAlarmNotifications(FALSE);
    for (int row = 1; row <= GetRowCount(); ++row)
        MakeCellADropDownList(row, col, list.GetString(), ClampNumberedChoice(GetControlChoice(row, col), count));
    SetNotifications(notifications);
}

// Gives 0 both for the first entry and for a value that is not there. GetIdAt is the reverse and
// gives 0 for an index outside the list.
int CAlarmGrid::FindIdIndex(UINT value) const
{
    for (int i = 0; i < static_cast<int>(m_arrIds.GetSize()); ++i)
        if (m_arrIds[i] == value)
            return i;
    return 0;
}

UINT CAlarmGrid::GetIdAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_arrIds.GetSize()))
        return 0;
    return m_arrIds[index];
}

namespace kalvix::settings {

// Connects the grid's three kinds of notification to its handlers, with the receiver as context,
// so the connections end when either object is destroyed. The columns and the kind of list are
// asked for at each event, so a later change of layout needs no new connection.
void ForwardAlarmGridNotifications(QObject* receiver, CAlarmGrid* grid,
                                   std::function<SAlarmGridColumns()> columns, std::function<bool()> customList,
                                   std::function<void()> typeChanged)
{
    if (!typeChanged)
        typeChanged = [grid] { grid->OnAlarmTypeChanged(); };
    QObject::connect(grid, &CGXGrid::mouseNotification, receiver,
                     [grid, columns](UINT msg, WPARAM, GX_MOUSE* mouse, LRESULT* result) {
                         const SAlarmGridColumns cols = columns();
                         // Only a left click on a probe cell below the header, in an editable
                         // grid, opens the dialog. The result is set to 1 just for events handled
                         // here; others keep the value they came with.
                         if (msg != GXN_LBUTTONCLICKED || mouse == nullptr || mouse->nRow == 0 || !grid->m_bEditable
                             || static_cast<int>(mouse->nCol) != cols.probe)
                             return;
                         grid->EditAlarmProbes(static_cast<int>(mouse->nRow), cols.check, cols.probe);
                         if (result != nullptr)
                             *result = 1;
                     });
    QObject::connect(grid, &CGXGrid::buttonNotification, receiver,
                     [grid, columns](UINT, WPARAM, GX_BUTTON* button, LRESULT* result) {
                         const SAlarmGridColumns cols = columns();
                         if (button == nullptr || button->nRow == 0 || static_cast<int>(button->nCol) != cols.check)
                             return;
                         grid->OnAlarmCheckChanged(static_cast<int>(button->nRow), cols.check, cols.probe);
                         if (result != nullptr)
                             *result = 1;
                     });
    QObject::connect(grid, &CGXGrid::styleChangeNotification, receiver,
                     [columns, customList, typeChanged](UINT, WPARAM, GX_STYLECHANGE* change, LRESULT* result) {
                         // Style changes also come from other columns, so only those in the type
                         // column of a custom list count as a new type. Code that fills rows has
                         // to keep the notifications off, or its writes to that column would
                         // arrive here too.
                         if (change == nullptr || change->nRow == 0 || !customList()
                             || static_cast<int>(change->nCol) != columns().type)
                             return;
                         typeChanged();
                         if (result != nullptr)
                             *result = 1;
                     });
}

} // namespace kalvix::settings
