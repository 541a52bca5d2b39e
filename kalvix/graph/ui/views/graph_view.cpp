#include "kalvix/graph/ui/views/graph_view.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/worker_pool.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/qt_convert.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <iterator>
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
    const int probes = run->GetProbeCount();
    double longest = 0.0;
    std::vector<SProbeLine> lines(static_cast<std::size_t>(std::max(probes, 0)));
    for (int p = 0; p < probes; ++p) {
        const CProbeResult* probe = run->GetProbeResult(p);
        const CMeasurements* values = probe ? probe->GetMeasurements() : nullptr;
        if (values == nullptr || values->GetCount() == 0)
            continue;
        SProbeLine& line = lines[static_cast<std::size_t>(p)];
        line.values = values->GetValuePointer(0);
        line.count = values->GetCount();
        CMilliseconds interval;
        probe->GetSampleInterval(0, interval);
        line.step = static_cast<double>(interval.GetMilliseconds());
        longest = std::max(longest, line.step * (line.count - 1));
    }
    if (!(t1 > t0)) {
        t0 = 0.0;
        t1 = std::max(longest, 1.0);
    }
    // One pass over each probe's readings, the probes side by side: the
    // value range and the line's points.
    CWorkerPool::Shared().ForEach(lines.size(), [&](std::size_t p) {
        if (lines[p].values != nullptr)
            BuildProbeLine(lines[p], plot, t0, t1);
    });
    double low = 1e300;
    double high = -1e300;
    for (const SProbeLine& line : lines)
        if (line.values != nullptr) {
            low = std::min(low, line.low);
            high = std::max(high, line.high);
        }
    if (low > high)
        return;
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
        SProbeLine& line = lines[static_cast<std::size_t>(p)];
        if (line.values == nullptr)
            continue;
        QPolygonF polygon;
        polygon.reserve(static_cast<int>(line.points.size()));
        for (const SLinePoint& point : line.points)
            polygon << QPointF(point.x, plot.bottom() - (point.value - low) / (high - low) * plot.height());
        QPen pen(kalvix::ui::ToQColor(GetProbeColour(p)));
        pen.setWidth(2);
        painter.setPen(pen);
        painter.drawPolyline(polygon);
    }
}

void CGraphView::BuildProbeLine(SProbeLine& line, const QRect& plot, double t0, double t1)
{
    // Every sample counts towards the value range. Of the samples falling in
    // one pixel column the line keeps the first, the last, the lowest and
    // the highest with the samples either side of them, in the order they
    // come: the line climbs to and falls from each extreme as the line
    // through every sample does. Left of the plot only the last sample
    // stays, right of it only the first.
    const double* v = line.values;
    const int n = line.count;
    const double left = plot.left() - 2.0;
    const double right = plot.right() + 3.0;
    double low = v[0];
    double high = v[0];
    std::vector<SLinePoint>& points = line.points;
    points.clear();
    points.reserve(static_cast<std::size_t>(std::min(n, 8 * (plot.width() + 6))));
    int emitted = -1;
    auto keep = [&](int i) {
        if (i <= emitted || i < 0 || i >= n)
            return;
        points.push_back({plot.left() + (i * line.step - t0) / (t1 - t0) * plot.width(), v[i], i});
        emitted = i;
    };
    bool open = false;
    long long column = 0;
    int first = 0, last = 0, lowest = 0, highest = 0;
    auto flush = [&] {
        if (!open)
            return;
        int kept[8] = {first, lowest - 1, lowest, lowest + 1, highest - 1, highest, highest + 1, last};
        std::sort(std::begin(kept), std::end(kept));
        for (const int i : kept)
            if (i <= last)
                keep(i);
        open = false;
    };
    int before = -1;
    for (int i = 0; i < n; ++i) {
        const double value = v[i];
        low = value < low ? value : low;
        high = value > high ? value : high;
        const double x = plot.left() + (i * line.step - t0) / (t1 - t0) * plot.width();
        if (x < left) {
            before = i;
            continue;
        }
        if (x > right) {
            flush();
            keep(i);
            // The rest counts towards the range only.
            for (int k = i + 1; k < n; ++k) {
                low = v[k] < low ? v[k] : low;
                high = v[k] > high ? v[k] : high;
            }
            break;
        }
        if (before >= 0) {
            keep(before);
            before = -1;
        }
        const long long at = static_cast<long long>(std::floor(x));
        if (!open || at != column) {
            flush();
            open = true;
            column = at;
            first = last = lowest = highest = i;
            continue;
        }
        if (value < v[lowest])
            lowest = i;
        if (value > v[highest])
            highest = i;
        last = i;
    }
    flush();
    keep(before);
    line.low = low;
    line.high = high;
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
