#include "kalvix/analysisui/ui/pages/view_data_grid.h"

#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"
#include "platform/ui/sys_colors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace view_data_grid {

constexpr UINT IDS_LABEL_ELLIPSIS = 33760;
constexpr int kLabelLimit = 10;
constexpr int kWideNumberExtra = 6;
constexpr int kHumidityProbe = 3;

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace view_data_grid

using namespace view_data_grid;

CViewDataGrid::CViewDataGrid(QWidget* owner) : QWidget(owner)
{
    m_windowColour = GetSysColor(COLOR_WINDOW);
    m_cellColour = m_windowColour;
    m_alternateColour = m_cellColour;
    m_vertical = new QScrollBar(Qt::Vertical, this);
    m_vertical->hide();
    connect(m_vertical, &QScrollBar::actionTriggered, this, [this](int action) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            OnVScroll(0, 0);
            break;
        case QAbstractSlider::SliderSingleStepAdd:
            OnVScroll(1, 0);
            break;
        case QAbstractSlider::SliderPageStepSub:
            OnVScroll(2, 0);
            break;
        case QAbstractSlider::SliderPageStepAdd:
            OnVScroll(3, 0);
            break;
        case QAbstractSlider::SliderMove:
            OnVScroll(5, m_vertical->sliderPosition());
            break;
        default:
            break;
        }
    });
}

CViewDataGrid::~CViewDataGrid() = default;

void CViewDataGrid::SetPalettes(const CProbeColors* probes, const CLoggerColors* loggers)
{
    m_probeColours = probes;
    m_loggerColours = loggers;
}

void CViewDataGrid::SetColours(COLORREF cell, COLORREF alarm)
{
    m_cellColour = cell;
    m_alarmColour = alarm;
    if (m_alternateColour == m_windowColour)
        m_alternateColour = cell;
}

void CViewDataGrid::SetGridTheme(bool on, COLORREF shaded, COLORREF lines)
{
    m_alternateColour = on ? shaded : m_cellColour;
    m_lineColour = on ? lines : kViewDataLineColour;
}

void CViewDataGrid::SetPositionColumn(bool show)
{
    m_bPositionColumn = show && m_bPositionFeatures;
    if (m_columnShown.size() > 1)
        m_columnShown[1] = m_bPositionColumn ? 1 : 0;
}

void CViewDataGrid::SetShowZoneMarkers(bool on)
{
    m_bZoneMarkers = on && m_bPositionFeatures;
}

int CViewDataGrid::AttachRun(CVekfile* run, int overlaysShown, int rebuildColumns)
{
    m_nOverlaysShown = overlaysShown;
    m_run = run;
    if (run == nullptr)
        return 0;
    m_bSingleRun = overlaysShown == 0;
    m_nRowCount = 0;
    CMilliseconds start, end, step;
    if (GetTimeRange(start, end, step) && step.GetMilliseconds() != 0)
        m_nRowCount = (end.GetMilliseconds() - start.GetMilliseconds()) / step.GetMilliseconds() + 1;
    m_start = start;
    m_end = end;
    m_step = step;
    const int probes = m_bSingleRun ? run->GetProbeCount() : run->GetProbeCount(false, true);
    if (m_columnWidths.empty() || rebuildColumns) {
        m_columnWidths.assign(static_cast<size_t>(probes + 2), kViewDataProbeColumnWidth);
        m_columnWidths[0] = m_columnWidths[1] = kViewDataDefaultColumnWidth;
        m_columnShown.assign(static_cast<size_t>(probes + 2), 0);
        m_columnShown[0] = 1;
        m_columnShown[1] = m_bPositionColumn ? 1 : 0;
        m_visibleColumns = {0, 1};
        m_columnProbes.assign(static_cast<size_t>(probes + 2), -1);
        int widest = kViewDataProbeColumnWidth;
        for (int p = 0; p < probes; ++p) {
            const int column = p + 2;
            m_columnProbes[static_cast<size_t>(column)] = p;
            const CProbeResult* probe = ColumnProbe(column, nullptr, nullptr);
            if (probe == nullptr)
                continue;
            if (m_bOnlyWithData && (!probe->IsEnabled() || probe->GetSampleCount() <= 0))
                continue;
            m_columnShown[static_cast<size_t>(column)] = 1;
            m_visibleColumns.push_back(column);
            if (probe->GetProbeNumber() > 9)
                widest = std::max(widest, kViewDataProbeColumnWidth + kWideNumberExtra);
        }
        for (int column = 2; column < probes + 2; ++column)
            m_columnWidths[static_cast<size_t>(column)] = widest;
    }
    // The zones' entries, marked only on exact sample times.
    m_zoneStarts.clear();
    const COven* oven = run->GetProcessFile() != nullptr ? run->GetProcessFile()->GetOven() : nullptr;
    std::vector<CZoom> windows;
    if (oven != nullptr && run->GetRunType() != 4 && run->GetRunType() != 5 && run->GetZoneWindows(windows, 0))
        for (const CZoom& window : windows)
            m_zoneStarts.push_back(window.GetStartTime());
    m_nTopRow = std::clamp<int>(m_nTopRow, 0, static_cast<int>(std::max<std::int64_t>(m_nRowCount - 1, 0)));
    UpdateScrollBars();
    update();
    return 1;
}

bool CViewDataGrid::GetTimeRange(CMilliseconds& start, CMilliseconds& end, CMilliseconds& step) const
{
    start = end = step = CMilliseconds(0);
    if (m_run == nullptr)
        return false;
    // The finest sample interval of the probes shown, over their extent.
    std::int64_t finest = 0, last = 0;
    const int count = m_bSingleRun ? m_run->GetProbeCount() : m_run->GetProbeCount(false, true);
    for (int p = 0; p < count; ++p) {
        int local = p;
        const CVekfile* owner = m_run;
        const CProbeResult* probe = nullptr;
        if (m_bSingleRun) {
            probe = m_run->GetProbeResult(p);
        } else {
            int runIndex = -1;
            if (m_run->LocateProbe(local, runIndex, p, true)) {
                owner = runIndex < 0 ? m_run : m_run->GetOverlay(runIndex);
                probe = owner != nullptr ? owner->GetProbeResult(local) : nullptr;
            }
        }
        CMilliseconds interval;
        if (probe == nullptr || probe->GetSampleCount() <= 0 || !probe->GetSampleInterval(0, interval)
            || interval.GetMilliseconds() <= 0)
            continue;
        CMilliseconds offset(0);
        owner->GetProbeTimeOffset(local, offset);
        finest = finest == 0 ? static_cast<std::int64_t>(interval.GetMilliseconds())
                            : std::min<std::int64_t>(finest, interval.GetMilliseconds());
        last = std::max<std::int64_t>(last, offset.GetMilliseconds()
                                  + interval.GetMilliseconds() * static_cast<std::int64_t>(probe->GetSampleCount() - 1));
    }
    step = CMilliseconds(finest);
    end = CMilliseconds(last);
    return finest != 0;
}

bool CViewDataGrid::GetRowTime(std::int64_t row, CMilliseconds& time) const
{
    time = m_start;
    if (m_step.GetMilliseconds() == 0)
        return row == 0;
    time = CMilliseconds(m_start.GetMilliseconds() + row * m_step.GetMilliseconds());
    return true;
}

int CViewDataGrid::GetColumnWidth(int column) const
{
    return column >= 0 && column < GetColumnCount() ? m_columnWidths[static_cast<size_t>(column)]
                                                     : kViewDataDefaultColumnWidth;
}

bool CViewDataGrid::IsColumnShown(int column) const
{
    return column >= 0 && column < static_cast<int>(m_columnShown.size()) && m_columnShown[static_cast<size_t>(column)];
}

int CViewDataGrid::GetVisibleColumn(int ordinal) const
{
    return ordinal >= 0 && ordinal < GetVisibleColumnCount() ? m_visibleColumns[static_cast<size_t>(ordinal)] : 0;
}

int CViewDataGrid::GetProbeForColumn(int column) const
{
    if (m_run == nullptr || column < 2 || column >= static_cast<int>(m_columnProbes.size()))
        return -1;
    return m_columnProbes[static_cast<size_t>(column)];
}

const CProbeResult* CViewDataGrid::ColumnProbe(int column, const CVekfile** owner, int* local) const
{
    const int global = GetProbeForColumn(column);
    if (global < 0)
        return nullptr;
    int index = global, runIndex = -1;
    const CVekfile* run = m_run;
    if (!m_bSingleRun) {
        if (!m_run->LocateProbe(index, runIndex, global, true))
            return nullptr;
        run = runIndex < 0 ? m_run : m_run->GetOverlay(runIndex);
    }
    if (owner != nullptr)
        *owner = run;
    if (local != nullptr)
        *local = index;
    return run != nullptr ? run->GetProbeResult(index) : nullptr;
}

CString FormatProbeHeader(int style, const CString& label, int number, const std::string& unit)
{
    CString text;
    const char* unitText = unit.c_str();
    switch (style) {
    case 0:
        text.Format("#%d", number);
        break;
    case 1:
        text = label;
        break;
    case 2:
        text.Format("%s\n(#%d)", static_cast<const char*>(label), number);
        break;
    case 3:
        if (unit.empty())
            text.Format("#%d", number);
        else
            text.Format("#%d (%s)", number, unitText);
        break;
    case 4:
        if (unit.empty())
            text = label;
        else
            text.Format("%s\n(%s)", static_cast<const char*>(label), unitText);
        break;
    default:
        if (unit.empty())
            text.Format("%s\n(#%d)", static_cast<const char*>(label), number);
        else
            text.Format("%s\n(#%d) - %s", static_cast<const char*>(label), number, unitText);
        break;
    }
    return text;
}

CString CViewDataGrid::AbbreviateLabel(const CString& label)
{
    if (label.GetLength() <= kLabelLimit)
        return label;
    return label.Left(3) + kalvix::ui::LoadKitString(IDS_LABEL_ELLIPSIS) + label.Right(3);
}

CString CViewDataGrid::GetProbeHeaderText(int column) const
{
    const CVekfile* owner = nullptr;
    int local = 0;
    const CProbeResult* probe = ColumnProbe(column, &owner, &local);
    CString text;
    if (probe == nullptr) {
        text.Format("#%d", column - 1);
        return text;
    }
    const int number = probe->GetProbeNumber();
    const CString label = AbbreviateLabel(owner->GetProbeLabel(local));
    const std::string unit =
        m_formatter != nullptr ? m_formatter->GetQuantityUnitText(probe->GetMeasurementType()) : std::string();
    text = FormatProbeHeader(m_nHeaderStyle, label, number, unit);
    if (text.IsEmpty())
        text.Format("#%d", column - 1);
    return text;
}

int CViewDataGrid::GetZoneMarker(std::int64_t row) const
{
    if (!m_bZoneMarkers)
        return 0;
    CMilliseconds time;
    if (!GetRowTime(row, time))
        return 0;
    for (size_t z = 0; z < m_zoneStarts.size(); ++z)
        if (m_zoneStarts[z].GetMilliseconds() == time.GetMilliseconds())
            return static_cast<int>(z) + 1;
    return 0;
}

CString CViewDataGrid::PositionText(const CMilliseconds& time) const
{
    double position = 0.0;
    if (m_formatter == nullptr || m_run == nullptr || !m_run->GetPositionAtTime(time, nullptr, position))
        return CString();
    return CString(m_formatter->FormatLength(position).c_str());
}

void CViewDataGrid::CellContent(std::int64_t row, int column, int marker, CString& text, COLORREF& colour) const
{
    text.Empty();
    const COLORREF rowColour =
        (row % 2 == 1 && m_cellColour == m_windowColour && m_alternateColour != m_cellColour) ? m_alternateColour
                                                                                                : m_cellColour;
    CMilliseconds time;
    if (m_run == nullptr || row < 0 || row >= m_nRowCount || !GetRowTime(row, time)) {
        colour = kViewDataNoDataColour;
        return;
    }
    if (column <= 1) {
        colour = marker ? kViewDataZoneRowColour : rowColour;
        text = GetCellText(row, column);
        return;
    }
    const CVekfile* owner = nullptr;
    int local = 0;
    const CProbeResult* probe = ColumnProbe(column, &owner, &local);
    if (probe == nullptr) {
        colour = marker ? kViewDataZoneRowColour : m_cellColour;
        return;
    }
    if (!probe->IsEnabled()) {
        colour = marker ? kViewDataZoneRowColour : kViewDataNoDataColour;
        return;
    }
    colour = marker ? kViewDataZoneRowColour : rowColour;
    double value = 0.0;
    int sample = 0, isSample = 0;
    if (!owner->GetProbeValueAtTime(local, time, value, sample, isSample, false, true) || !isSample)
        return;
    if (!IsValidFiniteValue(value) && !marker)
        colour = m_bShowAlarms ? m_alarmColour : m_cellColour;
    text = FormatValue(owner, probe, value);
}

CString CViewDataGrid::FormatValue(const CVekfile* owner, const CProbeResult* probe, double value) const
{
    // A run without oven shows no values.
    if (m_formatter == nullptr || owner->GetProcessFile() == nullptr || owner->GetProcessFile()->GetOven() == nullptr)
        return CString();
    const int type = probe->GetMeasurementType();
    if (!IsValidFiniteValue(value))
        return CString(m_formatter->FormatTemperature(value, true).c_str());
    if (type == kHumidityProbe)
        return CString(m_formatter->FormatMeasurement(value, type, true, 25.0, 0.0, false, false, 0).c_str());
    return CString(m_formatter->FormatMeasurement(value, type, false, 0.0, 0.0, type == 7, false, 0).c_str());
}

CString CViewDataGrid::GetCellText(std::int64_t row, int column) const
{
    CMilliseconds time;
    if (m_run == nullptr || row < 0 || row >= m_nRowCount || !GetRowTime(row, time))
        return CString();
    if (column == 0) {
        if (m_formatter == nullptr)
            return CString();
        if (!m_bRowHeaderTime) {
            CString text;
            text.Format("%lld", static_cast<long long>(row));
            return text;
        }
        return CString(m_formatter->FormatTime(time.GetMilliseconds()).c_str());
    }
    if (column == 1)
        return PositionText(time);
    CString text;
    COLORREF colour = 0;
    CellContent(row, column, GetZoneMarker(row), text, colour);
    return text;
}

COLORREF CViewDataGrid::GetCellColour(std::int64_t row, int column) const
{
    CString text;
    COLORREF colour = 0;
    CellContent(row, column, GetZoneMarker(row), text, colour);
    return colour;
}

int CViewDataGrid::GetRowsOnPage() const
{
    return std::max((height() - kViewDataHeaderHeight) / kViewDataRowHeight, 0);
}

void CViewDataGrid::UpdateScrollBars()
{
    const int maximum = static_cast<int>(std::max<std::int64_t>(m_nRowCount - 1, 0));
    const QSignalBlocker block(m_vertical);
    m_vertical->setRange(0, maximum);
    m_vertical->setPageStep(std::max(GetRowsOnPage(), 1));
    m_vertical->setValue(m_nTopRow);
    const int bar = m_vertical->sizeHint().width();
    m_vertical->setGeometry(width() - bar, 0, bar, height());
    m_vertical->setVisible(m_nRowCount > 0 && GetRowsOnPage() > 0);
}

void CViewDataGrid::SendTopRowChanged(WPARAM wParam)
{
    static const UINT topRowChanged = RegisterWindowMessage("Analysis View: Top Row Changed");
    if (m_notify == nullptr)
        return;
    CMilliseconds time;
    GetRowTime(m_nTopRow, time);
    m_topRowTime = time;
    // Sent, not posted: the time lives on this stack.
    SendMessage(m_notify, topRowChanged, wParam, reinterpret_cast<LPARAM>(&time));
}

int CViewDataGrid::SetTopRow(int row, bool notify)
{
    m_nTopRow = std::max(row, 0);
    GetRowTime(m_nTopRow, m_topRowTime);
    {
        const QSignalBlocker block(m_vertical);
        m_vertical->setValue(m_nTopRow);
    }
    if (notify)
        SendTopRowChanged(0);
    update();
    return 1;
}

void CViewDataGrid::ScrollToTime(const CMilliseconds& time, bool notify)
{
    const std::int64_t step = m_step.GetMilliseconds();
    std::int64_t row = 0;
    if (step != 0)
        row = (time.GetMilliseconds() - m_start.GetMilliseconds()) / step;
    row = std::clamp<std::int64_t>(row, 0, std::max<std::int64_t>(m_nRowCount - 1, 0));
    SetTopRow(static_cast<int>(row), notify);
    m_topRowTime = time;
}

int CViewDataGrid::OnCursorMoved(const CMilliseconds& time)
{
    // The grid's own message moved the cursor here: nothing to follow.
    if (time.GetMilliseconds() == m_topRowTime.GetMilliseconds())
        return 0;
    ScrollToTime(time, false);
    SendTopRowChanged(0);
    m_topRowTime = time;
    return 1;
}

void CViewDataGrid::OnVScroll(int code, int position)
{
    const int maximum = static_cast<int>(std::max<std::int64_t>(m_nRowCount - 1, 0));
    const int page = std::max(GetRowsOnPage(), 1);
    int row = m_nTopRow;
    switch (code) {
    case 0:
        row -= 1;
        break;
    case 1:
        row += 1;
        break;
    case 2:
        row -= page;
        break;
    case 3:
        row += page;
        break;
    case 4:
    case 5:
        row = position;
        break;
    case 6:
        row = 0;
        break;
    case 7:
        row = maximum;
        break;
    default:
        break;
    }
    row = std::clamp(row, 0, maximum);
    SetTopRow(row, false);
    SendTopRowChanged(1);
}

bool CViewDataGrid::HitTest(const QPoint& point, int& row, int& column) const
{
    row = column = -1;
    int x = 0;
    for (int ordinal = 0; ordinal < GetVisibleColumnCount(); ++ordinal) {
        const int candidate = GetVisibleColumn(ordinal);
        if (ordinal >= 2 && ordinal < m_nFirstScrolledColumn)
            continue;
        if (!IsColumnShown(candidate))
            continue;
        const int width = GetColumnWidth(candidate);
        if (point.x() >= x && point.x() < x + width) {
            column = candidate;
            break;
        }
        x += width;
    }
    if (column < 0)
        return false;
    row = point.y() < kViewDataHeaderHeight ? 0 : 1 + (point.y() - kViewDataHeaderHeight) / kViewDataRowHeight;
    return true;
}

void CViewDataGrid::PostOptionsChanged() const
{
    static const UINT optionsChanged = RegisterWindowMessage("Analysis View: Options Changed");
    for (QWidget* up = parentWidget(); up != nullptr; up = up->parentWidget())
        if (qobject_cast<CAnalysisView*>(up) != nullptr) {
            if (up->parentWidget() != nullptr)
                PostMessage(up->parentWidget(), optionsChanged, 2, 1);
            return;
        }
}

void CViewDataGrid::OnHeaderLeftClick(const QPoint& point)
{
    int row = 0, column = 0;
    if (!HitTest(point, row, column) || row != 0 || column < 2)
        return;
    const CVekfile* owner = nullptr;
    int local = 0;
    auto* probe = const_cast<CProbeResult*>(ColumnProbe(column, &owner, &local));
    if (probe == nullptr)
        return;
    const CVekfile* base = m_run->IsOverlay() && m_run->GetBaseRun() != nullptr ? m_run->GetBaseRun() : m_run;
    if (probe->IsEnabled() && base->IsOnlyEnabledProbe(probe))
        return;
    probe->SetEnabled(probe->IsEnabled() ? 0 : 1);
    PostOptionsChanged();
    update();
}

void CViewDataGrid::OnHeaderRightClick(const QPoint& point)
{
    int row = 0, column = 0;
    if (!HitTest(point, row, column) || row != 0 || column < 2)
        return;
    const CProbeResult* clicked = ColumnProbe(column, nullptr, nullptr);
    if (clicked == nullptr)
        return;
    const int number = clicked->GetProbeNumber();
    std::vector<CVekfile*> runs{m_run};
    for (int o = 0; o < m_run->GetOverlayCount(); ++o)
        if (CVekfile* overlay = m_run->GetOverlay(o))
            runs.push_back(overlay);
    // Shown alone already: every probe comes back; else only that number.
    bool solo = true;
    for (const CVekfile* run : runs)
        for (int p = 0; p < run->GetProbeCount(); ++p)
            if (const CProbeResult* probe = run->GetProbeResult(p))
                solo = solo && ((probe->GetProbeNumber() == number) == (probe->IsEnabled() != 0));
    for (CVekfile* run : runs)
        for (int p = 0; p < run->GetProbeCount(); ++p)
            if (CProbeResult* probe = run->GetProbeResult(p))
                probe->SetEnabled(solo || probe->GetProbeNumber() == number ? 1 : 0);
    if (solo)
        m_run->SetCursorTime(m_run->GetCursorTime(), m_run->GetCursorValue());
    PostOptionsChanged();
    update();
}

void CViewDataGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kalvix::ui::ToQColor(GetSysColor(COLOR_BTNFACE)));
    if (m_run == nullptr || m_formatter == nullptr)
        return;
    const QColor line = kalvix::ui::ToQColor(m_lineColour);
    const QColor header = kalvix::ui::ToQColor(GetSysColor(COLOR_BTNFACE));
    const QColor text = kalvix::ui::ToQColor(GetSysColor(COLOR_WINDOWTEXT));
    const int rows = GetRowsOnPage();
    QFont normal = font();
    QFont bold = normal;
    bold.setBold(true);
    // The zone markers of the rows on the page, once per paint.
    std::vector<int> markers(static_cast<size_t>(std::max(rows, 0)));
    for (int r = 0; r < rows; ++r)
        markers[static_cast<size_t>(r)] = GetZoneMarker(static_cast<std::int64_t>(m_nTopRow) + r);
    int x = 0;
    for (int ordinal = 0; ordinal < GetVisibleColumnCount(); ++ordinal) {
        if (ordinal >= 2 && ordinal < m_nFirstScrolledColumn)
            continue;
        const int column = GetVisibleColumn(ordinal);
        if (!IsColumnShown(column))
            continue;
        const int width = GetColumnWidth(column);
        if (x >= this->width())
            break;
        const QRect head(x, 0, width, kViewDataHeaderHeight);
        painter.fillRect(head, header);
        painter.setPen(line);
        painter.drawRect(head.adjusted(0, 0, -1, -1));
        painter.setFont(bold);
        COLORREF headerText = GetSysColor(COLOR_WINDOWTEXT);
        if (column >= 2) {
            const CProbeResult* probe = ColumnProbe(column, nullptr, nullptr);
            if (probe != nullptr && !probe->IsEnabled())
                headerText = kViewDataLineColour;
            else if (probe != nullptr && m_probeColours != nullptr)
                headerText = m_probeColours->GetProbeColour(probe->GetProbeNumber() - 1, 0);
        }
        painter.setPen(kalvix::ui::ToQColor(headerText == 0xFFFFFF ? 0 : headerText));
        const CString title = column == 0 ? CString() : column == 1 ? CString() : GetProbeHeaderText(column);
        painter.drawText(head, Qt::AlignCenter | Qt::TextWordWrap, kalvix::ui::ToQString(title));
        for (int r = 0; r < rows; ++r) {
            const std::int64_t row = static_cast<std::int64_t>(m_nTopRow) + r;
            const QRect cell(x, kViewDataHeaderHeight + r * kViewDataRowHeight, width, kViewDataRowHeight);
            const int zone = markers[static_cast<size_t>(r)];
            const bool marker = zone != 0;
            CString value;
            COLORREF colour = 0;
            CellContent(row, column, zone, value, colour);
            painter.fillRect(cell, column == 0 ? header : kalvix::ui::ToQColor(colour));
            painter.setPen(line);
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
            painter.setFont(marker ? bold : normal);
            painter.setPen(text);
            painter.drawText(cell.adjusted(2, 0, -2, 0),
                             (column == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignBottom,
                             kalvix::ui::ToQString(value));
            if (column == 0 && marker) {
                CString number;
                number.Format("%d", zone);
                const QRect badge(cell.right() - (zone < 10 ? 14 : 24), cell.top() + 1, zone < 10 ? 10 : 20,
                                  cell.height() - 2);
                painter.setBrush(Qt::black);
                painter.drawRoundedRect(badge, 2, 2);
                painter.setPen(Qt::white);
                painter.drawText(badge, Qt::AlignCenter, kalvix::ui::ToQString(number));
                painter.setBrush(Qt::NoBrush);
            }
        }
        x += width;
    }
}

void CViewDataGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    UpdateScrollBars();
}

void CViewDataGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnHeaderLeftClick(event->pos());
    else if (event->button() == Qt::RightButton)
        OnHeaderRightClick(event->pos());
}

void CViewDataGrid::wheelEvent(QWheelEvent* event)
{
    OnVScroll(event->angleDelta().y() > 0 ? 0 : 1, 0);
    event->accept();
}
