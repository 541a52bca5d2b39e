#include "kalvix/analysisui/ui/pages/view_data_report_grid.h"

#include "kalvix/analysisui/ui/pages/view_data_grid.h"
#include "kalvix/analysisui/ui/pages/view_data_position.h"

#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/kit_text.h"

#include <algorithm>
#include <numeric>

namespace view_data_report_grid {

constexpr UINT IDS_REPORT_VIEW_DATA = 33647;
constexpr UINT IDS_REPORT_TIME = 33649;
constexpr int kTimeColumn = 0;
constexpr int kPositionColumn = 1;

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

void CViewDataReportGrid::AttachRun(CVekfile* run, int overlaysShown)
{
    m_run = run;
    m_nOverlaysShown = overlaysShown;
}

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

bool CViewDataReportGrid::EnabledValueAt(int probe, const CMilliseconds& time, double& value, int* type) const
{
    const CVekfile* owner = nullptr;
    int local = 0;
    if (!ProbeAt(probe, owner, local) || !owner->GetProbeResult(local)->IsEnabled())
        return false;
    int sample = 0, isSample = 0;
    if (!owner->GetProbeValueAtTime(local, time, value, sample, isSample, false, true) || !isSample)
        return false;
    if (type != nullptr)
        *type = owner->GetProbeResult(local)->GetMeasurementType();
    return true;
}

bool CViewDataReportGrid::GetDataRowTime(int dataRow, CMilliseconds& time) const
{
    if (dataRow < 0 || dataRow >= m_nDataRows)
        return false;
    if (m_bOnlyRowsWithSamples) {
        time = CMilliseconds(m_rowTimes[static_cast<size_t>(dataRow)]);
        return true;
    }
    time = CMilliseconds(m_start.GetMilliseconds() + static_cast<std::int64_t>(dataRow) * m_step.GetMilliseconds());
    return true;
}

int CViewDataReportGrid::SetupRows(int everyN)
{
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
        const CProbeResult* probe = owner->GetProbeResult(local);
        CMilliseconds interval, offset(0);
        if (probe->GetSampleCount() <= 0 || !probe->GetSampleInterval(0, interval) || interval.GetMilliseconds() <= 0)
            continue;
        owner->GetProbeTimeOffset(local, offset);
        step = std::gcd(step, static_cast<std::int64_t>(interval.GetMilliseconds()));
        last = std::max<std::int64_t>(last, offset.GetMilliseconds()
                                                + interval.GetMilliseconds() * (probe->GetSampleCount() - 1));
    }
    std::int64_t first = 0;
    if (m_bZoomed && step != 0) {
        // The sample times inside the window.
        const std::int64_t from = std::max<std::int64_t>(0, m_zoom.GetStartTime().GetMilliseconds());
        first = (from + step - 1) / step * step;
        last = std::min<std::int64_t>(last, m_zoom.GetEndTime().GetMilliseconds());
    }
    const int rows = step != 0 && last >= first ? static_cast<int>((last - first) / step + 1) : 0;
    LayOutRows(CMilliseconds(first), CMilliseconds(step * everyN), rows / everyN);
    return 0;
}

void CViewDataReportGrid::LayOutRows(const CMilliseconds& start, const CMilliseconds& step, int rows)
{
    m_start = start;
    m_step = step;
    m_rowTimes.clear();
    m_nProbes = m_run == nullptr ? 0 : m_nOverlaysShown ? m_run->GetProbeCount(false, true) : m_run->GetProbeCount();
    if (m_bOnlyRowsWithSamples) {
        // Only the times at which an enabled probe has a sample.
        for (int r = 0; r < rows; ++r) {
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

void CViewDataReportGrid::SizeColumns()
{
    if (m_formatter == nullptr || GetRowCount() <= kHeaderRows)
        return;
    const int row = kHeaderRows;
    CString time(m_formatter->FormatTime(99LL * 3600000 + 59 * 60000 + 59999).c_str());
    if (m_run != nullptr) {
        const COven* oven = m_run->GetProcessFile() != nullptr ? m_run->GetProcessFile()->GetOven() : nullptr;
        if (m_bZoneNumbers)
            time += oven != nullptr && oven->GetZoneCount() >= 10 ? "  88 " : "  8 ";
    } else if (m_bZoneNumbers) {
        time += "   ";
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
    const std::string unit =
        m_formatter != nullptr ? m_formatter->GetQuantityUnitText(result->GetMeasurementType()) : std::string();
    text = FormatProbeHeader(m_parameters != nullptr ? m_parameters->m_headerStyle : 3, label, number, unit);
    if (text.IsEmpty())
        text.Format("#%d", probe + 1);
    return text;
}

void CViewDataReportGrid::FillHeaders()
{
    using namespace view_data_report_grid;
    if (m_formatter == nullptr || GetRowCount() < kHeaderRows)
        return;
    const int columns = GetColumnCount();
    CString title = ReportText(IDS_REPORT_VIEW_DATA);
    if (!m_title.IsEmpty() && columns > 3)
        title += CString(" - ") + m_title;
    MergeCells(0, 0, 0, columns - 1);
    SetCellText(0, 0, title, 0);
    SetCellBold(0, 0, 1);
    const int header = 1;
    SetCellText(header, kTimeColumn,
                ReportText(IDS_REPORT_TIME) + " (" + CString(m_formatter->GetTimeUnitText().c_str()) + ")", 0);
    SetCellBold(header, kTimeColumn, 1);
    const bool timeShown = m_parameters == nullptr || m_parameters->m_rowHeaderTime != 0;
    HideColumns(kTimeColumn, kTimeColumn, timeShown ? 0 : 1);
    const bool position = m_parameters == nullptr || m_parameters->m_showDistance != 0;
    if (position) {
        SetCellText(header, kPositionColumn, ViewDataPositionHeader(m_run, m_formatter, m_bKilnPushes), 0);
        SetCellBold(header, kPositionColumn, 1);
    }
    HideColumns(kPositionColumn, kPositionColumn, position ? 0 : 1);
    for (int p = 0; p < m_nProbes; ++p) {
        const CVekfile* owner = nullptr;
        int local = 0;
        const bool shown = ProbeAt(p, owner, local) && owner->GetProbeResult(local)->IsEnabled();
        HideColumns(p + 2, p + 2, shown ? 0 : 1);
        if (!shown)
            continue;
        SetCellText(header, p + 2, GetProbeHeaderText(p), 0);
        SetCellBold(header, p + 2, 1);
        if (m_probeColours != nullptr) {
            int runIndex = -1, index = 0;
            if (m_nOverlaysShown)
                m_run->LocateProbe(index, runIndex, p, true);
            SetCellTextColour(header, p + 2,
                              m_probeColours->GetProbeColour(owner->GetProbeResult(local)->GetProbeNumber() - 1, runIndex));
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
        SetCellText(row, 0, CString(m_formatter->FormatTime(time.GetMilliseconds()).c_str()), 0);
        SetCellText(row, view_data_report_grid::kPositionColumn, ViewDataPositionText(m_run, m_formatter, time), 0);
        for (int p = 0; p < m_nProbes; ++p) {
            double value = 0.0;
            int type = 0;
            if (!EnabledValueAt(p, time, value, &type))
                continue;
            const std::string text = IsValidFiniteValue(value)
                                         ? m_formatter->FormatMeasurement(value, type, type == 3, 25.0, 0.0, type == 7,
                                                                          false, 0)
                                         : m_formatter->FormatTemperature(value, true);
            SetCellText(row, p + 2, CString(text.c_str()), 0);
            if (alarms && !IsValidFiniteValue(value))
                SetCellHighlight(row, p + 2, 1);
        }
    }
}
