#include "kalvix/graph/ui/views/graph_view.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/qt_convert.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

const CProbeColors& DefaultProbeColors()
{
    static const CProbeColors colors;
    return colors;
}

} // namespace

CGraphView::CGraphView(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);
    setMinimumSize(200, 120);
}

CGraphView::~CGraphView() = default;

void CGraphView::OnDocumentUpdate(int hint)
{
    (void)hint;
    update();
}

COLORREF CGraphView::GetProbeColour(int probe) const
{
    return (m_colors ? *m_colors : DefaultProbeColors()).GetProbeColour(probe, -1);
}

void CGraphView::SetTopMargin(int pixels)
{
    m_topMargin = std::max(0, pixels);
    update();
}

QRect CGraphView::PlotRect() const
{
    return rect().adjusted(48, m_topMargin + 12, -16, -28);
}

void CGraphView::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    const QRect plot = PlotRect();
    if (plot.width() < 10 || plot.height() < 10)
        return;
    painter.setPen(QColor(160, 160, 160));
    painter.drawRect(plot.adjusted(0, 0, -1, -1));
    const CVekfile* run = m_runSource ? m_runSource() : nullptr;
    if (run == nullptr)
        return;

    // The user's zoom (a saved zoom, a tool's) gives the time span and the
    // scale; the whole run shows the full zoom scaled to its values.
    const CZoom& user = run->GetUserZoom();
    const bool zoomed = run->GetZoomMode() != 0 && user.GetEndTime().GetMilliseconds() > user.GetStartTime().GetMilliseconds()
                        && user.GetHighValue() > user.GetLowValue();
    const CZoom& zoom = zoomed ? user : run->GetFullZoom();
    double t0 = static_cast<double>(zoom.GetStartTime().GetMilliseconds());
    double t1 = static_cast<double>(zoom.GetEndTime().GetMilliseconds());
    double low = 1e300;
    double high = -1e300;
    const int probes = run->GetProbeCount();
    double longest = 0.0;
    for (int p = 0; p < probes; ++p) {
        const CProbeResult* probe = run->GetProbeResult(p);
        const CMeasurements* values = probe ? probe->GetMeasurements() : nullptr;
        if (values == nullptr || values->GetCount() == 0)
            continue;
        const double* v = values->GetValuePointer(0);
        const auto [mn, mx] = std::minmax_element(v, v + values->GetCount());
        low = std::min(low, *mn);
        high = std::max(high, *mx);
        CMilliseconds interval;
        probe->GetSampleInterval(0, interval);
        longest = std::max(longest, static_cast<double>(interval.GetMilliseconds()) * (values->GetCount() - 1));
    }
    if (low > high)
        return;
    if (!(t1 > t0)) {
        t0 = 0.0;
        t1 = std::max(longest, 1.0);
    }
    if (high - low < 1e-9) {
        low -= 1.0;
        high += 1.0;
    }
    const double margin = (high - low) * 0.05;
    low -= margin;
    high += margin;
    if (zoomed) {
        low = user.GetLowValue();
        high = user.GetHighValue();
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawText(QRect(0, plot.top() - 6, plot.left() - 4, 14), Qt::AlignRight | Qt::AlignVCenter,
                     QString::number(high, 'f', 0));
    painter.drawText(QRect(0, plot.bottom() - 6, plot.left() - 4, 14), Qt::AlignRight | Qt::AlignVCenter,
                     QString::number(low, 'f', 0));
    painter.setClipRect(plot.adjusted(1, 1, -1, -1));
    for (int p = 0; p < probes; ++p) {
        const CProbeResult* probe = run->GetProbeResult(p);
        const CMeasurements* values = probe ? probe->GetMeasurements() : nullptr;
        if (values == nullptr || values->GetCount() == 0)
            continue;
        CMilliseconds interval;
        probe->GetSampleInterval(0, interval);
        const double step = static_cast<double>(interval.GetMilliseconds());
        const double* v = values->GetValuePointer(0);
        const int n = values->GetCount();
        // At most a few points per pixel column: the line keeps its shape.
        const int stride = std::max(1, n / std::max(1, plot.width() * 2));
        QPolygonF line;
        line.reserve(n / stride + 2);
        for (int i = 0; i < n; i += stride) {
            const double x = plot.left() + (i * step - t0) / (t1 - t0) * plot.width();
            const double y = plot.bottom() - (v[i] - low) / (high - low) * plot.height();
            line << QPointF(x, y);
        }
        QPen pen(kalvix::ui::ToQColor(GetProbeColour(p)));
        pen.setWidth(2);
        painter.setPen(pen);
        painter.drawPolyline(line);
    }
}

void CGraphView::SetProbeWindowCursorCallback(int window, DataCursorCallback callback)
{
    m_probeWindowCursor[window & 1] = std::move(callback);
}

void CGraphView::ClearProbeWindowCursorCallback(int window)
{
    m_probeWindowCursor[window & 1] = nullptr;
}

bool CGraphView::HasProbeWindowCursorCallback(int window) const
{
    return static_cast<bool>(m_probeWindowCursor[window & 1]);
}

void CGraphView::OnDataCursorMoved(const CMilliseconds& time)
{
    // A callback may clear itself (its window closes): call copies.
    for (const DataCursorCallback& held : m_probeWindowCursor)
        if (DataCursorCallback callback = held)
            callback(time);
}
