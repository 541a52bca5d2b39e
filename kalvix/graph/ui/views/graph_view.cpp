#include "kalvix/graph/ui/views/graph_view.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/worker_pool.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/qt_convert.h"

#include <QImage>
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
    const QRect clip = plot.adjusted(1, 1, -1, -1);
    painter.setClipRect(clip);
    std::vector<QColor> colours;
    std::vector<int> drawn;
    for (int p = 0; p < probes; ++p)
        if (lines[static_cast<std::size_t>(p)].values != nullptr) {
            drawn.push_back(p);
            colours.push_back(kalvix::ui::ToQColor(GetProbeColour(p)));
        }
    // Draws the probes drawn[first..end) in order, the painter clipped to
    // the plot, moved by offset.
    auto drawLines = [&](QPainter& on, std::size_t first, std::size_t end, const QPointF& offset) {
        for (std::size_t d = first; d < end; ++d) {
            const SProbeLine& line = lines[static_cast<std::size_t>(drawn[d])];
            QPolygonF polygon;
            polygon.reserve(static_cast<int>(line.points.size()));
            for (const SLinePoint& point : line.points)
                polygon << QPointF(point.x, plot.bottom() - (point.value - low) / (high - low) * plot.height()) + offset;
            QPen pen(colours[d]);
            pen.setWidth(2);
            on.setPen(pen);
            on.drawPolyline(polygon);
        }
    };
    // The probes in consecutive groups, each group drawn side by side on a
    // clear picture of its own and the pictures laid on the plot in order:
    // the lines are not smoothed, so a later probe covers an earlier one
    // pixel for pixel as drawn on the view.
    const std::size_t groups = std::min<std::size_t>(
        drawn.size(), static_cast<std::size_t>(CWorkerPool::Shared().GetThreadsFor(drawn.size())));
    if (groups <= 1 || clip.isEmpty()) {
        drawLines(painter, 0, drawn.size(), QPointF());
        return;
    }
    std::vector<QImage> pictures(groups);
    CWorkerPool::Shared().ForEach(groups, [&](std::size_t g) {
        QImage& picture = pictures[g];
        picture = QImage(clip.size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter on(&picture);
        on.setRenderHint(QPainter::Antialiasing, false);
        drawLines(on, drawn.size() * g / groups, drawn.size() * (g + 1) / groups, -QPointF(clip.topLeft()));
    });
    for (const QImage& picture : pictures)
        painter.drawImage(clip.topLeft(), picture);
}

void CGraphView::BuildProbeLine(SProbeLine& line, const QRect& plot, double t0, double t1)
{
    // Every sample counts towards the value range. Of the samples falling in
    // one pixel column the line keeps the first, the last, the lowest and
    // the highest, and the samples either side of an extreme inside the
    // column, in the order they come: the line climbs to and falls from
    // each extreme as the line through every sample does. Left of the plot
    // only the last sample stays, right of it only the first.
    const double* v = line.values;
    const int n = line.count;
    double low = v[0];
    double high = v[0];
    WidenRange(n, v, false, low, high);
    line.low = low;
    line.high = high;

    std::vector<SLinePoint>& points = line.points;
    points.clear();
    const double span = t1 - t0;
    auto xOf = [&](long long i) { return plot.left() + (static_cast<double>(i) * line.step - t0) / span * plot.width(); };
    int kept = -1;
    auto keep = [&](int i) {
        if (i <= kept || i < 0 || i >= n)
            return;
        points.push_back({xOf(i), v[i], i});
        kept = i;
    };
    if (!(line.step > 0.0) || !(span > 0.0)) {
        for (int i = 0; i < n; ++i)
            keep(i);
        return;
    }
    // The first sample from `from` on drawn at or right of x (the samples
    // go left to right), or n.
    auto firstFrom = [&](double x, int from) {
        const double guess = std::floor(((x - plot.left()) / plot.width() * span + t0) / line.step);
        long long i = guess < from ? from : (guess > n ? n : static_cast<long long>(guess));
        while (i < n && xOf(i) < x)
            ++i;
        while (i > from && xOf(i - 1) >= x)
            --i;
        return static_cast<int>(i);
    };
    points.reserve(static_cast<std::size_t>(std::min(n, 8 * (plot.width() + 6))));
    const double right = plot.right() + 3.0;
    int i = firstFrom(plot.left() - 2.0, 0);
    keep(i - 1);
    while (i < n) {
        const double x = xOf(i);
        if (x > right) {
            keep(i);
            break;
        }
        const int next = std::max(firstFrom(std::floor(x) + 1.0, i + 1), i + 1);
        const int last = next - 1;
        int lowest = i;
        int highest = i;
        for (int k = i + 1; k <= last; ++k) {
            if (v[k] < v[lowest])
                lowest = k;
            if (v[k] > v[highest])
                highest = k;
        }
        int column[8] = {i, lowest, highest, last, -1, -1, -1, -1};
        if (lowest != i && lowest != last) {
            column[4] = lowest - 1;
            column[5] = lowest + 1;
        }
        if (highest != i && highest != last) {
            column[6] = highest - 1;
            column[7] = highest + 1;
        }
        std::sort(std::begin(column), std::end(column));
        for (const int k : column)
            keep(k);
        i = next;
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
