/*
 * Lays a run's readings out as report cells and draws zone-number badges over the time cells.
 * AttachRun comes first, since it reads the zone windows and custom units the later steps use, and
 * options such as the zoom and formatter must be set before SetupRows. SetupRows works out start,
 * step and row count for LayOutRows, which sizes the grid and fills headers, column widths and
 * cells in that order. ProbeAt turns a column's probe number into a run and local index, and
 * EnabledValueAt decides whether a cell has a reading. Draw later works from the same row times.
 */
#include "kalvix/analysisui/ui/pages/view_data_report_grid.h"

#include "kalvix/analysisui/ui/pages/view_data_grid.h"
#include "kalvix/analysisui/ui/pages/view_data_position.h"
#include "kalvix/reports/export/view_data_table.h"

#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/kit_text.h"

#include <algorithm>

namespace view_data_report_grid {

constexpr UINT IDS_REPORT_VIEW_DATA = 33647;
constexpr UINT IDS_REPORT_TIME = 33649;
constexpr UINT IDS_REPORT_OVERLAY_RUN = 33653;
constexpr UINT IDS_REPORT_BASE_RUN = 33846;
constexpr int kTimeColumn = 0;
constexpr int kPositionColumn = 1;
constexpr int kCyclicOvenType = 2;
constexpr int kLastZoneEnd = -99;

CString ReportText(UINT id)
{
    return kalvix::ui::LoadKitString(id);
}

} // namespace view_data_report_grid

CViewDataReportGrid::CViewDataReportGrid(CDC* dc) : CReportGrid(dc)
{
    SetHeaderRowCount(kHeaderRows);
}

CViewDataReportGrid::~CViewDataReportGrid() = default;

// Drops what was read from the run before, so that attaching null leaves no zones or units of an
// earlier run behind. The run is kept as a plain pointer and read again on filling and drawing, so
// it must outlive both.
void CViewDataReportGrid::AttachRun(CVekfile* run, int overlaysShown)
{
    m_run = run;
    m_nOverlaysShown = overlaysShown;
    m_zoneWindows.clear();
    m_stoppedZoneWindows.clear();
    m_customUnits.clear();
    if (run == nullptr)
        return;
    // An overlay listed on its own takes the custom units of its base run, so it reads in the same
    // units as its set.
    m_customUnits = ViewDataCustomUnits(run->GetBaseRun() != nullptr ? run->GetBaseRun() : run);
    if (!run->GetZoneWindows(m_zoneWindows, 0))
        m_zoneWindows.clear();
    if (!run->GetTimedZoneZooms(m_stoppedZoneWindows, 0, false))
        m_stoppedZoneWindows.clear();
}

// With overlays shown the index comes from LocateProbe. Without them the columns all belong to
// m_run, so that run is looked up among its base's overlays: the third overlay, listed alone,
// gives 2. A probe that is not found gives -1, the same as the base run.
int CViewDataReportGrid::ProbeRunIndex(int probe) const
{
    if (m_run == nullptr)
        return -1;
    if (m_nOverlaysShown) {
        int local = 0, runIndex = -1;
        return m_run->LocateProbe(local, runIndex, probe, true) ? runIndex : -1;
    }
    // A logger listed on its own keeps its place in its set.
    const CVekfile* base = m_run->GetBaseRun();
    for (int i = 0; base != nullptr && i < base->GetOverlayCount(); ++i)
        if (base->GetOverlay(i) == m_run)
            return i;
    return -1;
}

int CViewDataReportGrid::GetZoneBadgeNumber(int dataRow) const
{
    CMilliseconds time;
    if (!m_bZoneNumbers || m_zoneWindows.empty() || !GetDataRowTime(dataRow, time))
        return -1;
    int number = 0;
    if (!CVekfile::FindZoneBoundary(time, m_zoneWindows, number))
        return -1;
    if (number == view_data_report_grid::kLastZoneEnd)
        return 0;
    const COven* oven = m_run != nullptr && m_run->GetProcessFile() != nullptr ? m_run->GetProcessFile()->GetOven()
                                                                              : nullptr;
    // Heated-zone numbers start at 0 and the badge's at 1, so 2 prints as 3. A missing oven gives
    // -1 and so a blank badge, not none.
    const int heated = oven != nullptr ? oven->GetHeatedZoneNumber(number) : -1;
    return heated >= 0 ? heated + 1 : 0;
}

CString CViewDataReportGrid::GetPositionText(const CMilliseconds& time) const
{
    // The conveyor stands still in a stopped zone: its position is printed
    // where the stop starts only.
    bool atStart = false;
    if (m_run != nullptr && m_run->IsInZone(time, m_stoppedZoneWindows, atStart) && !atStart)
        return CString();
    const COven* oven = m_run != nullptr ? m_run->GetOven() : nullptr;
    // The test is strictly greater, so the end of the last zone still prints its position. It
    // relies on the last window in the list being the latest.
    if (oven != nullptr && oven->GetOvenTypeCode() == view_data_report_grid::kCyclicOvenType && !m_zoneWindows.empty() &&
        time > m_zoneWindows.back().GetEndTime())
        return CString();
    return ViewDataPositionText(m_run, m_formatter, time);
}

void CViewDataReportGrid::Draw()
{
    // The badges go on after the cells, or the cells would be drawn over them.
    CReportGrid::Draw();
    CDC* dc = GetDC();
    if (dc == nullptr || !m_bZoneNumbers || m_zoneWindows.empty() || !IsColumnVisible(view_data_report_grid::kTimeColumn))
        return;
    const int last = std::min(GetLastRow(), GetRowCount() - 1);
    for (int row = std::max(GetFirstRow(), static_cast<int>(kHeaderRows)); row <= last; ++row) {
        if (!IsRowVisible(row))
            continue;
        const int number = GetZoneBadgeNumber(row - kHeaderRows);
        if (number < 0)
            continue;
        // A black rounded box at the right of the time cell, a tenth of the
        // cell's height inside it, with the number in white.
        CRect cell;
        GetCellRect(&cell, row, view_data_report_grid::kTimeColumn, 0);
        CString text;
        if (number > 0)
            text.Format("%d", number);
        CFont* oldFont = GetNormalFont() != nullptr ? dc->SelectObject(GetNormalFont()) : nullptr;
        // A cell 20 high has an inset of 2 and a badge 16 high; the inset is at least 1, however
        // low the cell.
        const int inset = std::max(1, cell.Height() / 10);
        // The width is measured on fixed digits and not on the number, so badges below 10 are
        // equally wide and a blank one matches them.
        const int width = dc->GetTextExtent(number >= 10 ? CString("88") : CString("8")).cx + 2 * inset;
        const CRect badge(cell.right - inset - width, cell.top + inset, cell.right - inset, cell.bottom - inset);
        CBrush black(RGB(0, 0, 0));
        CPen outline(PS_SOLID, 1, RGB(0, 0, 0));
        CBrush* oldBrush = dc->SelectObject(&black);
        CPen* oldPen = dc->SelectObject(&outline);
        dc->RoundRect(badge.left, badge.top, badge.right, badge.bottom, 2, 2);
        // The old pen and brush go back before the local ones are destroyed, since a GDI object
        // must not be deleted while a device context has it selected.
        dc->SelectObject(oldPen);
        dc->SelectObject(oldBrush);
        const COLORREF oldText = dc->SetTextColor(RGB(255, 255, 255));
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        CRect at = badge;
        dc->DrawText(text, &at, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        dc->SetBkMode(oldMode);
        dc->SetTextColor(oldText);
        if (oldFont != nullptr)
            dc->SelectObject(oldFont);
    }
}

// LocateProbe writes the probe's index within its own run to local and that run's overlay index to
// runIndex, below 0 for the base. The outputs may be set even on false, so callers test the result
// first. On true, the owner and its result for local are not null, and callers dereference both
// without a further check.
bool CViewDataReportGrid::ProbeAt(int probe, const CVekfile*& owner, int& local) const
{
    owner = m_run;
    local = probe;
    if (m_run == nullptr)
        return false;
    if (m_nOverlaysShown) {
        int runIndex = -1;
        if (!m_run->LocateProbe(local, runIndex, probe, true))
            return false;
        owner = runIndex < 0 ? m_run : m_run->GetOverlay(runIndex);
    }
    return owner != nullptr && owner->GetProbeResult(local) != nullptr;
}

bool CViewDataReportGrid::EnabledValueAt(int probe, const CMilliseconds& time, double& value,
                                         SReadingPlace* place) const
{
    const CVekfile* owner = nullptr;
    int local = 0;
    if (!ProbeAt(probe, owner, local) || !owner->GetProbeResult(local)->IsEnabled())
        return false;
    int sample = 0, isSample = 0;
    // A value between samples is refused unless FindMarkedViewDataReading finds a reading for this
    // time. With probes of 2 s and 3 s and no offsets, the row at 3 s fills only the second one's
    // cell from its samples.
    if ((!owner->GetProbeValueAtTime(local, time, value, sample, isSample, false, true) || !isSample) &&
        !FindMarkedViewDataReading(owner, local, time, value, sample))
        return false;
    if (place != nullptr)
        *place = {owner, local, sample};
    return true;
}

bool CViewDataReportGrid::GetDataRowTime(int dataRow, CMilliseconds& time) const
{
    if (dataRow < 0 || dataRow >= m_nDataRows)
        return false;
    // The flag must be the same as when the rows were laid out, because m_rowTimes is filled only
    // with it on. Otherwise the time is computed: a start of 4000 and a step of 2000 put row 3 at
    // 10000 ms.
    if (m_bOnlyRowsWithSamples) {
        time = CMilliseconds(m_rowTimes[static_cast<size_t>(dataRow)]);
        return true;
    }
    time = CMilliseconds(m_start.GetMilliseconds() + static_cast<std::int64_t>(dataRow) * m_step.GetMilliseconds());
    return true;
}

int CViewDataReportGrid::SetupRows(int everyN)
{
    // The filter in LayOutRows drops rows itself; taking every N-th step as well could pass over
    // the only time at which a probe has a sample.
    if (m_bOnlyRowsWithSamples)
        everyN = 1;
    everyN = std::max(everyN, 1);
    m_nDataRows = 0;
    m_rowTimes.clear();
    m_nProbes = m_run == nullptr ? 0 : m_nOverlaysShown ? m_run->GetProbeCount(false, true) : m_run->GetProbeCount();
    // A step that meets every probe's samples (the greatest common divisor
    // of their intervals: probes of 2 s and 3 s give rows every second), up
    // to the end of the longest.
    std::int64_t step = 0, last = 0;
    for (int p = 0; p < m_nProbes; ++p) {
        const CVekfile* owner = nullptr;
        int local = 0;
        if (!ProbeAt(p, owner, local))
            continue;
        CMilliseconds offset(0);
        owner->GetProbeTimeOffset(local, offset);
        AddViewDataRowSteps(*owner->GetProbeResult(local), offset, step, last);
    }
    std::int64_t first = 0;
    if (m_bZoomed && step != 0) {
        // The sample times inside the window.
        const std::int64_t from = std::max<std::int64_t>(0, m_zoom.GetStartTime().GetMilliseconds());
        // The window's start is rounded up to a whole step so that rows stay on the same time
        // raster: 2500 ms at a step of 1000 gives 3000. A negative start counts as 0.
        first = (from + step - 1) / step * step;
        last = std::min<std::int64_t>(last, m_zoom.GetEndTime().GetMilliseconds());
    }
    // Both ends count, so 3000 to 8000 by 1000 is 6 rows. A step of 0, or a window that starts
    // after the last sample, gives none.
    const int rows = step != 0 && last >= first ? static_cast<int>((last - first) / step + 1) : 0;
    LayOutRows(CMilliseconds(first), CMilliseconds(step * everyN), rows / everyN);
    return 0;
}

void CViewDataReportGrid::LayOutRows(const CMilliseconds& start, const CMilliseconds& step, int rows)
{
    m_start = start;
    m_step = step;
    m_rowTimes.clear();
    // The probes are counted here again because a derived class can call this method without
    // SetupRows.
    m_nProbes = m_run == nullptr ? 0 : m_nOverlaysShown ? m_run->GetProbeCount(false, true) : m_run->GetProbeCount();
    if (m_bOnlyRowsWithSamples) {
        // Only the times at which an enabled probe has a sample.
        for (int r = 0; r < rows; ++r) {
            // The time is computed here and not by GetDataRowTime, which would read m_rowTimes
            // while it is still being filled.
            const CMilliseconds time(m_start.GetMilliseconds() + static_cast<std::int64_t>(r) * m_step.GetMilliseconds());
            double value = 0.0;
            for (int p = 0; p < m_nProbes; ++p)
                if (EnabledValueAt(p, time, value, nullptr)) {
                    m_rowTimes.push_back(time.GetMilliseconds());
                    break;
                }
        }
        rows = static_cast<int>(m_rowTimes.size());
    }
    // The count is stored before the calls below, because SizeColumns asks for the last row's
    // time, FillCells loops by it and GetDataRowTime refuses rows beyond it. Time and position
    // take the first two columns, so probe p stands in column p + 2.
    m_nDataRows = rows;
    SetSize(kHeaderRows + rows, m_nProbes + 2);
    SetLastRow(kHeaderRows + rows - 1);
    SetLastColumn(m_nProbes + 1);
    FillHeaders();
    SizeColumns();
    // The sizing texts made the columns wide enough; a cell without a
    // reading must not keep one.
    if (rows > 0)
        for (int c = 0; c < m_nProbes + 2; ++c)
            SetCellText(kHeaderRows, c, CString(), 0);
    FillCells();
}

CString CViewDataReportGrid::RowTimeText(const CMilliseconds& time) const
{
    if (m_formatter == nullptr)
        return CString();
    if (m_run == nullptr)
        return CString(m_formatter->FormatTime(time.GetMilliseconds()).c_str());
    // Elapsed, or the time of day when the user reads times so.
    return CString(m_formatter
                       ->FormatRunTime(m_run->GetStartDateTime(), m_run->GetFirstStartTime().GetMilliseconds(),
                                       m_run->GetRunDuration().GetMilliseconds(), time.GetMilliseconds(), false, 0)
                       .c_str());
}

void CViewDataReportGrid::SizeColumns()
{
    if (m_formatter == nullptr || GetRowCount() <= kHeaderRows)
        return;
    // The sizing texts borrow the first data row, which LayOutRows clears before the real cells
    // are filled.
    const int row = kHeaderRows;
    CString time(m_formatter->FormatTime(99LL * 3600000 + 59 * 60000 + 59999).c_str());
    if (m_bZoneNumbers)
        time += "   ";
    if (m_run != nullptr) {
        // The time of the last row as the cells give it, with room for a
        // zone's badge.
        CMilliseconds end;
        if (!GetDataRowTime(m_nDataRows - 1, end))
            end = CMilliseconds(0);
        time = RowTimeText(end);
        const COven* oven = m_run->GetProcessFile() != nullptr ? m_run->GetProcessFile()->GetOven() : nullptr;
        // The badge covers the right end of the time cell, so the text is padded for its digits:
        // two when the oven has ten zones or more, else one.
        if (m_bZoneNumbers)
            time += oven != nullptr && oven->GetZoneCount() >= 10 ? "  88 " : "  8 ";
    }
    m_timeSizingText = time;
    SetCellText(row, view_data_report_grid::kTimeColumn, time);
    SetCellText(row, view_data_report_grid::kPositionColumn, CString(m_formatter->FormatLength(999999.0, true).c_str()));
    const CString temperature(m_formatter->FormatTemperature(m_widestValue).c_str());
    for (int p = 0; p < m_nProbes; ++p)
        SetCellText(row, p + 2, temperature);
}

CString CViewDataReportGrid::GetProbeHeaderText(int probe) const
{
    const CVekfile* owner = nullptr;
    int local = 0;
    CString text;
    if (!ProbeAt(probe, owner, local)) {
        text.Format("#%d", probe + 1);
        return text;
    }
    const CProbeResult* result = owner->GetProbeResult(local);
    const int number = result->GetProbeNumber();
    const CString label = owner->GetProbeLabel(local);
    const std::string unit(ViewDataUnitText(m_formatter, m_customUnits, result->GetMeasurementType()).GetString());
    // Without parameters, header style 3 is used. If the style yields no text, the column's own
    // number stands in, "#1" for probe 0.
    text = FormatProbeHeader(m_parameters != nullptr ? m_parameters->m_headerStyle : 3, label, number, unit);
    if (text.IsEmpty())
        text.Format("#%d", probe + 1);
    if (!m_bRunLines || !m_nOverlaysShown)
        return text;
    // The run a probe is from: an overlay by its number, the base of a
    // set of loggers (or of a compared run) as the base.
    const bool setOfLoggers = m_run->IsMultiLoggerRun() || m_run->GetSourceType() == 1;
    const int runIndex = ProbeRunIndex(probe);
    // Only some columns get a run line: in a comparison the overlays, with index 1 printed as 2,
    // and in a set of loggers the base run.
    if (runIndex >= 0 && !setOfLoggers) {
        CString overlay;
        overlay.Format("%d", runIndex + 1);
        text += "\r\n" + FillViewDataText(view_data_report_grid::IDS_REPORT_OVERLAY_RUN, overlay);
    } else if (runIndex < 0 && setOfLoggers) {
        text += "\r\n" + view_data_report_grid::ReportText(view_data_report_grid::IDS_REPORT_BASE_RUN);
    }
    return text;
}

void CViewDataReportGrid::FillHeaders()
{
    using namespace view_data_report_grid;
    if (m_formatter == nullptr || GetRowCount() < kHeaderRows)
        return;
    const int columns = GetColumnCount();
    // The column headers go in row 1 under a title and in row 0 without one, when row 1 is hidden.
    // Data rows start at row 2 either way.
    int header = 0;
    if (m_bTitleRowShown) {
        CString title = ReportText(IDS_REPORT_VIEW_DATA);
        if (m_bTitleAlone)
            title = m_title;
        else if (!m_title.IsEmpty() && columns > 3)
            title += CString(" - ") + m_title;
        MergeCells(0, 0, 0, columns - 1);
        SetCellText(0, 0, title, 0);
        SetCellBold(0, 0, 1);
        header = 1;
    }
    // The header row not used is left out of the page.
    HideRows(1, 1, m_bTitleRowShown ? 0 : 1);
    SetCellText(header, kTimeColumn,
                ReportText(IDS_REPORT_TIME) + " (" + CString(TimeUnitLabel(*m_formatter).c_str()) + ")", 0);
    SetCellBold(header, kTimeColumn, 1);
    const bool timeShown = m_parameters == nullptr || m_parameters->m_rowHeaderTime != 0;
    HideColumns(kTimeColumn, kTimeColumn, timeShown ? 0 : 1);
    const bool position = (m_parameters == nullptr || m_parameters->m_showDistance != 0) && ViewDataRunHasPositions(m_run);
    if (position) {
        SetCellText(header, kPositionColumn, ViewDataPositionHeader(m_run, m_formatter, m_bKilnPushes), 0);
        SetCellBold(header, kPositionColumn, 1);
    }
    HideColumns(kPositionColumn, kPositionColumn, position ? 0 : 1);
    for (int p = 0; p < m_nProbes; ++p) {
        const CVekfile* owner = nullptr;
        int local = 0;
        const bool shown = ProbeAt(p, owner, local) && owner->GetProbeResult(local)->IsEnabled();
        // A disabled probe's column is hidden and not removed, so the columns after it keep their
        // p + 2 numbering.
        HideColumns(p + 2, p + 2, shown ? 0 : 1);
        if (!shown)
            continue;
        SetCellText(header, p + 2, GetProbeHeaderText(p), 0);
        SetCellBold(header, p + 2, 1);
        const int runIndex = ProbeRunIndex(p);
        if (m_probeColours != nullptr)
            SetCellTextColour(header, p + 2,
                              m_probeColours->GetProbeColour(owner->GetProbeResult(local)->GetProbeNumber() - 1, runIndex));
        if (owner->IsMultiLoggerRun()) {
            // The logger's badge, as on the screen's headers.
            SetCellKind(header, p + 2, REPORT_CELL_NUMBER_BOX);
            // The base run's index of -1 prints as 1 and overlay 0 as 2. The colour index is one
            // less, so the base takes colour 0.
            SetCellNumber(header, p + 2, runIndex + 2);
            if (m_loggerColours != nullptr)
                SetCellNumberBoxColour(header, p + 2, m_loggerColours->GetLoggerColour(runIndex + 1));
        }
    }
}

void CViewDataReportGrid::FillCells()
{
    if (m_formatter == nullptr || m_run == nullptr)
        return;
    const bool alarms = m_parameters == nullptr || m_parameters->m_showAlarms != 0;
    for (int r = 0; r < m_nDataRows; ++r) {
        CMilliseconds time;
        if (!GetDataRowTime(r, time))
            continue;
        const int row = kHeaderRows + r;
        SetCellText(row, 0, RowTimeText(time), 0);
        SetCellText(row, view_data_report_grid::kPositionColumn, GetPositionText(time), 0);
        for (int p = 0; p < m_nProbes; ++p) {
            double value = 0.0;
            SReadingPlace at;
            // A probe without a reading leaves its cell untouched, which is why the sizing texts
            // have to be gone by now.
            if (!EnabledValueAt(p, time, value, &at))
                continue;
            // As View Data shows it: custom units, a humidity with its own
            // temperatures.
            SetCellText(row, p + 2,
                        FormatViewDataReading(m_formatter, m_customUnits, at.owner, at.owner->GetProbeResult(at.local),
                                              value, at.local, at.sample),
                        0);
            // A reading can be there without being a valid finite number. Its cell is highlighted,
            // while a missing sample just leaves the cell empty.
            if (alarms && !IsValidFiniteValue(value))
                SetCellHighlight(row, p + 2, 1);
        }
    }
}
