#include "platform/chart/series.h"

#include "platform/chart/pointer_shape.h"

#include "platform/ui/qt_convert.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QLine>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

// --- the point store and its index ----------------------------------------

void ChartSeriesState::Clear()
{
    x.clear();
    y.clear();
    z.clear();
    colours.clear();
    kinds.clear();
    labels.clear();
    cuts.clear();
    for (int level = 0; level < kLevels; ++level) {
        levelMin[level].clear();
        levelMax[level].clear();
    }
    xSorted = true;
}

void ChartSeriesState::Add(double px, double py, COLORREF colour, unsigned char kind)
{
    const size_t index = x.size();
    if (index > 0 && px < x.back())
        xSorted = false;
    if (colour == clNone && kind == Normal)
        kind = BreakBefore;
    x.push_back(px);
    y.push_back(py);
    colours.push_back(colour);
    kinds.push_back(kind);
    if (index > 0 && (kind != Normal || kinds[index - 1] == Null))
        cuts.push_back(index);
    const bool drawn = kind != Null && std::isfinite(py);
    for (int level = 0; level < kLevels; ++level) {
        const size_t block = index >> (kFanShift * (level + 1));
        if (block >= levelMin[level].size()) {
            levelMin[level].push_back(std::numeric_limits<double>::infinity());
            levelMax[level].push_back(-std::numeric_limits<double>::infinity());
        }
        if (drawn) {
            levelMin[level][block] = std::min(levelMin[level][block], py);
            levelMax[level][block] = std::max(levelMax[level][block], py);
        }
    }
}

void ChartSeriesState::SetPointColour(size_t index, COLORREF colour)
{
    if (index >= x.size())
        return;
    colours[index] = colour;
    const unsigned char wanted = colour == clNone ? BreakBefore : Normal;
    if (kinds[index] != Null && kinds[index] != wanted) {
        // Neither kind is Null, so the drawn points and the min/max levels
        // stay as they are; only whether a line is cut before this point
        // changes. Filling a long series with gaps sets many colours: a
        // rebuild each time would make the fill quadratic.
        kinds[index] = wanted;
        if (index == 0 || kinds[index - 1] == Null)
            return;
        const auto at = std::lower_bound(cuts.begin(), cuts.end(), index);
        const bool cut = at != cuts.end() && *at == index;
        if (wanted != Normal && !cut)
            cuts.insert(at, index);
        else if (wanted == Normal && cut)
            cuts.erase(at);
    }
}

void ChartSeriesState::RebuildIndex()
{
    cuts.clear();
    for (int level = 0; level < kLevels; ++level) {
        const size_t shift = kFanShift * (level + 1);
        levelMin[level].assign((x.size() + (size_t(1) << shift) - 1) >> shift, std::numeric_limits<double>::infinity());
        levelMax[level].assign(levelMin[level].size(), -std::numeric_limits<double>::infinity());
    }
    xSorted = true;
    for (size_t i = 0; i < x.size(); ++i) {
        if (i > 0 && x[i] < x[i - 1])
            xSorted = false;
        if (i > 0 && (kinds[i] != Normal || kinds[i - 1] == Null))
            cuts.push_back(i);
        if (kinds[i] != Null && std::isfinite(y[i]))
            for (int level = 0; level < kLevels; ++level) {
                const size_t block = i >> (kFanShift * (level + 1));
                levelMin[level][block] = std::min(levelMin[level][block], y[i]);
                levelMax[level][block] = std::max(levelMax[level][block], y[i]);
            }
    }
}

bool ChartSeriesState::RangeMinMax(size_t first, size_t last, double& lo, double& hi) const
{
    lo = std::numeric_limits<double>::infinity();
    hi = -lo;
    last = std::min(last, x.size());
    size_t i = first;
    auto scan = [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
            if (kinds[k] == Null || !std::isfinite(y[k]))
                continue;
            lo = std::min(lo, y[k]);
            hi = std::max(hi, y[k]);
        }
    };
    // Points up to the first whole block at each end, then the blocks of
    // each level up to the first whole block of the level above.
    constexpr size_t fan = size_t(1) << kFanShift;
    auto roundUp = [](size_t v) { return (v + fan - 1) & ~(fan - 1); };
    size_t from = roundUp(i), to = last & ~(fan - 1);
    if (from >= to) {
        scan(i, last);
        return lo <= hi;
    }
    scan(i, from);
    scan(to, last);
    from >>= kFanShift;
    to >>= kFanShift;
    for (int level = 0; level < kLevels && from < to; ++level) {
        const std::vector<double>& mins = levelMin[level];
        const std::vector<double>& maxs = levelMax[level];
        auto take = [&](size_t a, size_t b) {
            for (size_t k = a; k < b; ++k) {
                lo = std::min(lo, mins[k]);
                hi = std::max(hi, maxs[k]);
            }
        };
        const size_t up = roundUp(from), down = to & ~(fan - 1);
        if (level == kLevels - 1 || up >= down) {
            take(from, to);
            break;
        }
        take(from, up);
        take(down, to);
        from = up >> kFanShift;
        to = down >> kFanShift;
    }
    return lo <= hi;
}

size_t ChartSeriesState::LowerBound(double value) const
{
    return static_cast<size_t>(std::lower_bound(x.begin(), x.end(), value) - x.begin());
}

bool ChartSeriesState::Extent(double& xMin, double& xMax, double& yMin, double& yMax) const
{
    bool any = false;
    xMin = yMin = std::numeric_limits<double>::infinity();
    xMax = yMax = -xMin;
    for (size_t i = 0; i < x.size(); ++i) {
        if (kinds[i] == Null || !std::isfinite(x[i]) || !std::isfinite(y[i]))
            continue;
        any = true;
        xMin = std::min(xMin, x[i]);
        xMax = std::max(xMax, x[i]);
        yMin = std::min(yMin, y[i]);
        yMax = std::max(yMax, y[i]);
    }
    return any;
}

// --- the handle -------------------------------------------------------------

CTPen CTSeries::GetBarPen() const
{
    if (!m_state)
        return CTPen::Empty();
    return CTPen(m_state->barPen);
}

void CTSeries::SetShapeBounds(double x0, double y0, double x1, double y1)
{
    if (!m_state)
        return;
    m_state->Clear();
    m_state->Add(x0, y0, clTeeColor, ChartSeriesState::Normal);
    m_state->Add(x1, y1, clTeeColor, ChartSeriesState::Normal);
}

void CTSeries::SetShapeY(double y0, double y1)
{
    if (!m_state || m_state->Count() < 2)
        return;
    m_state->y[0] = y0;
    m_state->y[1] = y1;
    m_state->RebuildIndex();
}

void CTSeries::SetPointLabel(long index, const std::string& label)
{
    if (!m_state || index < 0 || static_cast<size_t>(index) >= m_state->Count())
        return;
    if (m_state->labels.size() < m_state->Count())
        m_state->labels.resize(m_state->Count());
    m_state->labels[static_cast<size_t>(index)] = label;
}

std::string CTSeries::GetPointLabel(long index) const
{
    if (!m_state || index < 0 || static_cast<size_t>(index) >= m_state->labels.size())
        return {};
    return m_state->labels[static_cast<size_t>(index)];
}

std::string CTSeries::GetMarkText(long index, char decimalSeparator) const
{
    if (!m_state || index < 0 || static_cast<size_t>(index) >= m_state->Count())
        return {};
    if (m_state->marksStyle == 1)
        return static_cast<size_t>(index) < m_state->labels.size() ? m_state->labels[static_cast<size_t>(index)] : std::string();
    char text[64];
    std::snprintf(text, sizeof text, "%g", m_state->y[static_cast<size_t>(index)]);
    std::string mark = text;
    std::replace(mark.begin(), mark.end(), '.', decimalSeparator);
    return mark;
}

CTPen CTSeries::GetLinePen() const
{
    if (!m_state)
        return CTPen::Empty();
    return CTPen(m_state->linePen);
}

CTPen CTSeries::GetOutlinePen() const
{
    if (!m_state || m_state->seriesClass != scLine)
        return CTPen::Empty();
    return CTPen(m_state->outlinePen);
}

double CTSeries::GetXValue(long index) const
{
    return m_state && index >= 0 && static_cast<size_t>(index) < m_state->Count() ? m_state->x[index] : 0.0;
}

double CTSeries::GetYValue(long index) const
{
    return m_state && index >= 0 && static_cast<size_t>(index) < m_state->Count() ? m_state->y[index] : 0.0;
}

double CTSeries::GetZValue(long index) const
{
    return m_state && index >= 0 && static_cast<size_t>(index) < m_state->z.size() ? m_state->z[index] : 0.0;
}

COLORREF CTSeries::GetPointColor(long index) const
{
    return m_state && index >= 0 && static_cast<size_t>(index) < m_state->Count() ? m_state->colours[index] : 0;
}

BOOL CTSeries::IsNull(long index) const
{
    return m_state && index >= 0 && static_cast<size_t>(index) < m_state->Count() &&
           m_state->kinds[index] == ChartSeriesState::Null;
}

void CTSeries::SetPointColor(long index, COLORREF colour)
{
    if (m_state && index >= 0)
        m_state->SetPointColour(static_cast<size_t>(index), colour);
}

long CTSeries::AddLabelled(double x, double y, const std::string& label, COLORREF colour, unsigned char kind)
{
    if (!m_state)
        return -1;
    m_state->Add(x, y, colour, kind);
    if (!label.empty()) {
        m_state->labels.resize(m_state->Count());
        m_state->labels.back() = label;
    }
    return static_cast<long>(m_state->Count()) - 1;
}

long CTSeries::AddXY(double x, double y, const std::string& label, COLORREF colour)
{
    return AddLabelled(x, y, label, colour, ChartSeriesState::Normal);
}

long CTSeries::AddNullXY(double x, double y, const std::string& label)
{
    return AddLabelled(x, y, label, clNone, ChartSeriesState::Null);
}

long CTSeries::AddXYZ(double x, double y, double z, COLORREF colour)
{
    if (!m_state)
        return -1;
    m_state->z.resize(m_state->Count());
    m_state->Add(x, y, colour, ChartSeriesState::Normal);
    m_state->z.push_back(z);
    return static_cast<long>(m_state->Count()) - 1;
}

void CTSeries::AddArray(long count, const double* yValues, const double* xValues)
{
    if (!m_state || count <= 0 || !yValues)
        return;
    ChartSeriesState& s = *m_state;
    const size_t start = s.Count();
    const size_t end = start + static_cast<size_t>(count);
    s.x.reserve(end);
    s.y.reserve(end);
    if (xValues)
        s.x.insert(s.x.end(), xValues, xValues + count);
    else
        for (long i = 0; i < count; ++i)
            s.x.push_back(static_cast<double>(start + static_cast<size_t>(i)));
    s.y.insert(s.y.end(), yValues, yValues + count);
    s.colours.resize(end, clTeeColor);
    s.kinds.resize(end, ChartSeriesState::Normal);
    for (size_t i = std::max<size_t>(start, 1); i < end; ++i)
        if (s.x[i] < s.x[i - 1]) {
            s.xSorted = false;
            break;
        }
    if (start > 0 && s.kinds[start - 1] == ChartSeriesState::Null)
        s.cuts.push_back(start);
    // The min/max index: the lowest level from the points, each level above
    // from the blocks below it.
    for (int level = 0; level < ChartSeriesState::kLevels; ++level) {
        const size_t shift = ChartSeriesState::kFanShift * (level + 1);
        const size_t blocks = ((end - 1) >> shift) + 1;
        s.levelMin[level].resize(blocks, std::numeric_limits<double>::infinity());
        s.levelMax[level].resize(blocks, -std::numeric_limits<double>::infinity());
    }
    for (size_t i = start; i < end; ++i) {
        const double v = s.y[i];
        if (!std::isfinite(v))
            continue;
        const size_t block = i >> ChartSeriesState::kFanShift;
        s.levelMin[0][block] = std::min(s.levelMin[0][block], v);
        s.levelMax[0][block] = std::max(s.levelMax[0][block], v);
    }
    for (int level = 1; level < ChartSeriesState::kLevels; ++level) {
        const size_t fan = size_t(1) << ChartSeriesState::kFanShift;
        const auto& lowMin = s.levelMin[level - 1];
        const auto& lowMax = s.levelMax[level - 1];
        const size_t first = start >> (ChartSeriesState::kFanShift * (level + 1));
        for (size_t b = first; b < s.levelMin[level].size(); ++b) {
            double lo = std::numeric_limits<double>::infinity(), hi = -lo;
            for (size_t c = b * fan; c < std::min(lowMin.size(), b * fan + fan); ++c) {
                lo = std::min(lo, lowMin[c]);
                hi = std::max(hi, lowMax[c]);
            }
            s.levelMin[level][b] = lo;
            s.levelMax[level][b] = hi;
        }
    }
}

void CTSeries::SetXYValue(long index, double x, double y)
{
    if (!m_state || index < 0 || static_cast<size_t>(index) >= m_state->Count())
        return;
    m_state->x[static_cast<size_t>(index)] = x;
    m_state->y[static_cast<size_t>(index)] = y;
    m_state->RebuildIndex();
}

void CTSeries::Delete(long index)
{
    if (!m_state || index < 0 || static_cast<size_t>(index) >= m_state->Count())
        return;
    auto& s = *m_state;
    s.x.erase(s.x.begin() + index);
    s.y.erase(s.y.begin() + index);
    s.colours.erase(s.colours.begin() + index);
    s.kinds.erase(s.kinds.begin() + index);
    if (static_cast<size_t>(index) < s.z.size())
        s.z.erase(s.z.begin() + index);
    if (static_cast<size_t>(index) < s.labels.size())
        s.labels.erase(s.labels.begin() + index);
    s.RebuildIndex();
}

long CTSeries::LocateX(double x) const
{
    if (!m_state)
        return -1;
    const auto& s = *m_state;
    if (s.xSorted) {
        size_t i = s.LowerBound(x);
        return i < s.Count() && s.x[i] == x ? static_cast<long>(i) : -1;
    }
    for (size_t i = 0; i < s.Count(); ++i)
        if (s.x[i] == x)
            return static_cast<long>(i);
    return -1;
}

namespace {

double ExtentOf(const ChartSeriesState* s, int which)
{
    double v[4];
    if (!s || !s->Extent(v[0], v[1], v[2], v[3]))
        return 0.0;
    return v[which];
}

} // namespace

double CTSeries::MinXValue() const { return ExtentOf(m_state.get(), 0); }
double CTSeries::MaxXValue() const { return ExtentOf(m_state.get(), 1); }
double CTSeries::MinYValue() const { return ExtentOf(m_state.get(), 2); }
double CTSeries::MaxYValue() const { return ExtentOf(m_state.get(), 3); }

// --- drawing ------------------------------------------------------------------

namespace {

constexpr double kPixelLimit = 1 << 24;

inline int SeriesPixel(double px)
{
    if (!std::isfinite(px))
        return 0;
    // Rounded half away from zero as lround does, without the library call:
    // the fraction left after the whole part is exact in this range.
    const double clamped = std::clamp(px, -kPixelLimit, kPixelLimit);
    const int whole = static_cast<int>(clamped);
    const double fraction = clamped - whole;
    return whole + static_cast<int>(fraction >= 0.5) - static_cast<int>(fraction <= -0.5);
}

} // namespace

Qt::PenStyle ChartQtPenStyle(int style)
{
    switch (style) {
    case psDash: return Qt::DashLine;
    case psDot: return Qt::DotLine;
    case psDashDot: return Qt::DashDotLine;
    case psDashDotDot: return Qt::DashDotDotLine;
    case psClear: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

namespace {

QPen SeriesLinePen(const ChartSeriesState& s)
{
    if (!s.linePen->visible)
        return QPen(Qt::NoPen);
    QPen pen(kalvix::ui::ToQColor(s.colour));
    pen.setWidth(std::max(1, s.linePen->width));
    pen.setStyle(ChartQtPenStyle(s.linePen->style));
    pen.setCapStyle(s.linePen->endStyle == 1 ? Qt::FlatCap : Qt::RoundCap);
    return pen;
}

// The index range of the points that may reach the plot horizontally.
void VisibleRange(const ChartSeriesState& s, const ChartAxisMap& h, size_t& first, size_t& last)
{
    first = 0;
    last = s.Count();
    if (!s.xSorted || last == 0)
        return;
    const double a = std::min(h.minimum, h.maximum), b = std::max(h.minimum, h.maximum);
    first = s.LowerBound(a);
    if (first > 0)
        --first;
    last = std::min(s.Count(), static_cast<size_t>(std::upper_bound(s.x.begin(), s.x.end(), b) - s.x.begin()) + 1);
}

// The first index in [from, last) whose x is at or above the value. The
// columns of a redraw advance through the points by about `expected` points
// each, so the search looks there first and narrows the range by
// interpolation: evenly sampled traces need one or two reads, and every
// search stays near the previous one (and in the cache) instead of bisecting
// the whole series.
size_t AdvanceLowerBound(const std::vector<double>& xs, size_t from, size_t last, double value, size_t expected)
{
    if (from >= last || xs[from] >= value)
        return from;
    // xs[lo] < value; the answer lies in (lo, hi].
    size_t lo = from;
    size_t hi = std::min(last, from + std::max<size_t>(expected, 1));
    size_t step = std::max<size_t>(expected, 1);
    while (hi < last && xs[hi] < value) {
        lo = hi;
        step *= 2;
        hi = std::min(last, hi + step);
    }
    // Interpolate while the range is long.
    while (hi - lo > 16) {
        const size_t top = hi < last ? hi : last - 1;
        const double span = xs[top] - xs[lo];
        size_t guess = lo + 1;
        if (span > 0 && std::isfinite(span))
            guess = lo + static_cast<size_t>(std::clamp((value - xs[lo]) / span, 0.0, 1.0) * static_cast<double>(top - lo));
        guess = std::clamp(guess, lo + 1, hi - 1);
        if (xs[guess] < value)
            lo = guess;
        else
            hi = guess;
        if (hi - lo > 16) {
            // Keep the range shrinking fast when the samples are uneven.
            const size_t mid = lo + (hi - lo) / 2;
            if (xs[mid] < value)
                lo = mid;
            else
                hi = mid;
        }
    }
    return static_cast<size_t>(std::lower_bound(xs.begin() + lo + 1, xs.begin() + hi, value) - xs.begin());
}

bool IsCut(const ChartSeriesState& s, size_t index)
{
    return std::binary_search(s.cuts.begin(), s.cuts.end(), index);
}

// Each unbroken run of points as one polyline: drawn segment by segment, a
// run of steps shorter than a pixel or two (a fast trace at this scale) lost
// pixels at every joint and showed as dots.
void DrawLineSegments(QPainter& painter, const ChartSeriesState& s, const ChartAxisMap& h,
                      const ChartAxisMap& v, size_t first, size_t last)
{
    std::vector<QPoint> run;
    run.reserve(last - first);
    auto flush = [&] {
        if (run.size() >= 2)
            painter.drawPolyline(run.data(), static_cast<int>(run.size()));
        run.clear();
    };
    auto cut = std::lower_bound(s.cuts.begin(), s.cuts.end(), first + 1);
    for (size_t i = first; i < last; ++i) {
        if (i > first && cut != s.cuts.end() && *cut == i) {
            ++cut;
            flush();
        }
        const QPoint point(SeriesPixel(h.ToPixel(s.x[i])), SeriesPixel(v.ToPixel(s.y[i])));
        // A point on the pixel of the one before adds nothing to the line
        // (kept once, so that a run on one pixel is still drawn as before).
        if (run.size() < 2 || run.back() != point)
            run.push_back(point);
    }
    flush();
}

// True when a line of one step drawn with this painter sets only its
// leftmost pixel and a vertical line from top to bottom sets top to one above
// bottom, each pixel drawn once or twice alike: pixels (not a printer's or a
// file's vectors) of a solid, opaque one-pixel pen with flat ends, no
// smoothing and no transformation.
bool SetsStepPixelsOnce(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster)
        return false;
    const QPen pen = painter.pen();
    return pen.style() == Qt::SolidLine && pen.capStyle() == Qt::FlatCap && pen.width() <= 1
           && pen.brush().style() == Qt::SolidPattern && pen.color().alpha() == 255
           && painter.compositionMode() == QPainter::CompositionMode_SourceOver
           && !painter.testRenderHint(QPainter::Antialiasing) && painter.transform().type() == QTransform::TxNone;
}

// The lines of DrawLineDecimated for a series of a few points a column (one
// filled per column): the points stream in order, so the column's end, its
// cuts and its lowest and highest come from one walk without searches. With
// `dropCovered` a connection of one pixel step to the next column is left
// out when the previous column's stroke holds the one pixel it sets.
void DrawFewPerColumn(std::vector<QLine>& lines, const ChartSeriesState& s, const ChartAxisMap& h,
                      const ChartAxisMap& v, size_t first, size_t last, bool dropCovered)
{
    // The last vertical stroke: its column and the rows it sets.
    int strokeColumn = std::numeric_limits<int>::min();
    int strokeTop = 0;
    int strokeBottom = 0;
    auto covered = [&](const QPoint& from, const QPoint& to) {
        return dropCovered && to.x() == from.x() + 1 && std::abs(to.y() - from.y()) <= 1 && from.x() == strokeColumn
               && from.y() >= strokeTop && from.y() <= strokeBottom;
    };
    auto point = [&](size_t k) {
        return QPoint(SeriesPixel(h.ToPixel(s.x[k])), SeriesPixel(v.ToPixel(s.y[k])));
    };
    // The next cut after the column's first point.
    auto cut = std::upper_bound(s.cuts.begin(), s.cuts.end(), first);
    const auto cutsEnd = s.cuts.end();
    bool firstIsCut = IsCut(s, first);
    size_t i = first;
    while (i < last) {
        const int column = SeriesPixel(h.ToPixel(s.x[i]));
        const double edge = h.ToValue(column + 0.5);
        size_t end = i;
        while (end < last && s.x[end] < edge)
            ++end;
        if (end <= i)
            end = i + 1;
        size_t runStart = i;
        bool startIsCut = firstIsCut;
        while (runStart < end) {
            size_t runEnd = end;
            if (cut != cutsEnd && *cut < end)
                runEnd = *cut++;
            if (runStart == i && runStart > 0 && !startIsCut) {
                const QPoint from = point(runStart - 1);
                const QPoint to = point(runStart);
                if (!covered(from, to))
                    lines.emplace_back(from, to);
            }
            if (runEnd - runStart >= 2) {
                double lo = std::numeric_limits<double>::infinity(), hi = -lo;
                for (size_t k = runStart; k < runEnd; ++k) {
                    if (s.kinds[k] == ChartSeriesState::Null || !std::isfinite(s.y[k]))
                        continue;
                    lo = std::min(lo, s.y[k]);
                    hi = std::max(hi, s.y[k]);
                }
                if (lo <= hi) {
                    const int top = SeriesPixel(v.ToPixel(hi));
                    const int bottom = SeriesPixel(v.ToPixel(lo));
                    lines.emplace_back(QPoint(column, top), QPoint(column, bottom));
                    // Top down the stroke sets its rows but the last; one
                    // of a single row sets that row.
                    if (top <= bottom) {
                        strokeColumn = column;
                        strokeTop = top;
                        strokeBottom = top == bottom ? top : bottom - 1;
                    } else {
                        strokeColumn = std::numeric_limits<int>::min();
                    }
                }
            }
            runStart = runEnd;
        }
        i = end;
        // The walk took the cuts before the next column: is its first one?
        firstIsCut = false;
        while (cut != cutsEnd && *cut == i) {
            firstIsCut = true;
            ++cut;
        }
    }
}

// Per pixel column: the connection from the previous column's last point to
// this column's first point, then one vertical stroke over the lowest and
// highest value of every unbroken run of points inside the column.
void DrawLineDecimated(QPainter& painter, const ChartSeriesState& s, const ChartAxisMap& h,
                       const ChartAxisMap& v, size_t first, size_t last)
{
    auto point = [&](size_t k) {
        return QPoint(SeriesPixel(h.ToPixel(s.x[k])), SeriesPixel(v.ToPixel(s.y[k])));
    };
    std::vector<QLine> lines;
    // Points per column: the data two columns ahead is fetched early, as
    // long series do not fit in the cache.
    const double columns = std::max(1.0, std::fabs(h.endPx - h.startPx));
    const size_t ahead = 2 * std::max<size_t>(1, (last - first) / static_cast<size_t>(columns));
    // With a few points a column (a series already held per column) the
    // next column starts within a few steps and the data streams in order.
    if (ahead <= 16) {
        lines.reserve(2 * static_cast<size_t>(columns) + 16);
        DrawFewPerColumn(lines, s, h, v, first, last, SetsStepPixelsOnce(painter));
        painter.drawLines(lines.data(), static_cast<int>(lines.size()));
        return;
    }
    size_t i = first;
    while (i < last) {
        const int column = SeriesPixel(h.ToPixel(s.x[i]));
        size_t end = AdvanceLowerBound(s.x, i, last, h.ToValue(column + 0.5), ahead / 2);
        if (end + ahead < last) {
            __builtin_prefetch(&s.x[end + ahead]);
            __builtin_prefetch(&s.y[end + ahead]);
            __builtin_prefetch(&s.kinds[end + ahead]);
            if (end + ahead + 8 < last)
                __builtin_prefetch(&s.y[end + ahead + 8]);
            for (int level = 0; level < ChartSeriesState::kLevels; ++level) {
                const size_t block = (end + ahead) >> (ChartSeriesState::kFanShift * (level + 1));
                if (block < s.levelMin[level].size()) {
                    __builtin_prefetch(&s.levelMin[level][block]);
                    __builtin_prefetch(&s.levelMax[level][block]);
                }
            }
        }
        if (end <= i)
            end = i + 1;
        size_t runStart = i;
        auto cut = std::upper_bound(s.cuts.begin(), s.cuts.end(), i);
        while (runStart < end) {
            size_t runEnd = end;
            if (cut != s.cuts.end() && *cut < end)
                runEnd = *cut++;
            const bool connected = runStart == i && runStart > 0 && !IsCut(s, runStart);
            if (connected)
                lines.emplace_back(point(runStart - 1), point(runStart));
            double lo, hi;
            if (runEnd - runStart >= 2 && s.RangeMinMax(runStart, runEnd, lo, hi))
                lines.emplace_back(QPoint(column, SeriesPixel(v.ToPixel(hi))), QPoint(column, SeriesPixel(v.ToPixel(lo))));
            runStart = runEnd;
        }
        i = end;
    }
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
}

// What every bar of a series shares: its width in pixels and the pixel of
// the base it grows from (the origin when used, else the axis' bottom); the
// painter takes the bars' outline pen.
struct SBarLayout
{
    int width = 1;
    int base = 0;
};

SBarLayout LayOutBars(QPainter& painter, const ChartSeriesState& s, const ChartAxisMap& v, const QRect& plot,
                      size_t first, size_t last)
{
    const size_t n = std::max<size_t>(1, last - first);
    const double percent = std::clamp(s.barWidthPercent, 1, 100) / 100.0;
    SBarLayout layout;
    layout.width = s.barWidthPixels > 0 ? s.barWidthPixels
                                        : std::max(1, static_cast<int>(plot.width() * percent / static_cast<double>(n)));
    const double baseValue = s.barUseOrigin ? s.barOrigin
                                            : std::clamp(0.0, std::min(v.minimum, v.maximum), std::max(v.minimum, v.maximum));
    layout.base = SeriesPixel(v.ToPixel(baseValue));
    QPen pen(kalvix::ui::ToQColor(s.barPen->colour));
    pen.setWidth(std::max(1, s.barPen->width));
    painter.setPen(s.barPen->visible ? pen : QPen(Qt::NoPen));
    return layout;
}

void DrawBars(QPainter& painter, const ChartSeriesState& s, const ChartAxisMap& h, const ChartAxisMap& v,
              const QRect& plot, size_t first, size_t last)
{
    const SBarLayout layout = LayOutBars(painter, s, v, plot, first, last);
    const int width = layout.width, base = layout.base;
    for (size_t i = first; i < last; ++i) {
        if (s.kinds[i] == ChartSeriesState::Null || s.colours[i] == clNone)
            continue;
        const COLORREF c = s.colours[i] == clTeeColor ? s.colour : s.colours[i];
        const int cx = SeriesPixel(h.ToPixel(s.x[i]));
        const int top = SeriesPixel(v.ToPixel(s.y[i]));
        painter.setBrush(kalvix::ui::ToQColor(c));
        if (s.barWidthPixels > 0 && width <= 2) {
            // A thin bar is a line of the bar's width in its colour.
            painter.fillRect(QRect(QPoint(cx - width / 2, std::min(top, base)), QPoint(cx - width / 2 + width - 1, std::max(top, base))),
                             kalvix::ui::ToQColor(c));
            continue;
        }
        painter.drawRect(QRect(QPoint(cx - width / 2, std::min(top, base)), QPoint(cx - width / 2 + width - 1, std::max(top, base))));
    }
}

// The front of a bar and where it stands: its left and right pixel, its top
// and the base it grows from.
struct SBarBox
{
    int left = 0, right = 0, top = 0, base = 0;
};

} // namespace

void DrawChartBars3D(QPainter& painter, const ChartSeriesState& s, const ChartAxisMap& h, const ChartAxisMap& v,
                     const QRect& plot, const QPoint& depth)
{
    if (!s.active || s.Count() == 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The tops and sides go back into the depth above and right of the plot.
    painter.setClipRect(plot.adjusted(0, -depth.y(), depth.x(), 0));
    size_t first, last;
    VisibleRange(s, h, first, last);
    const SBarLayout layout = LayOutBars(painter, s, v, plot, first, last);
    const int width = layout.width, base = layout.base;
    const int dx = depth.x(), dy = depth.y();
    for (size_t i = first; i < last; ++i) {
        if (s.kinds[i] == ChartSeriesState::Null || s.colours[i] == clNone)
            continue;
        const QColor front = kalvix::ui::ToQColor(s.colours[i] == clTeeColor ? s.colour : s.colours[i]);
        const int cx = SeriesPixel(h.ToPixel(s.x[i]));
        const int valueTop = SeriesPixel(v.ToPixel(s.y[i]));
        SBarBox box{cx - width / 2, cx - width / 2 + width - 1, std::min(valueTop, base), std::max(valueTop, base)};
        // The side in shadow, the top in light: darker than the front with
        // dark 3-D, else the front's own colour.
        const QColor side = s.dark3D ? front.darker(160) : front;
        const QColor top = s.dark3D ? front.darker(125) : front;
        const QPoint sideFace[4] = {QPoint(box.right, box.top), QPoint(box.right + dx, box.top - dy),
                                    QPoint(box.right + dx, box.base - dy), QPoint(box.right, box.base)};
        const QPoint topFace[4] = {QPoint(box.left, box.top), QPoint(box.left + dx, box.top - dy),
                                   QPoint(box.right + dx, box.top - dy), QPoint(box.right, box.top)};
        painter.setBrush(side);
        painter.drawPolygon(sideFace, 4);
        painter.setBrush(top);
        painter.drawPolygon(topFace, 4);
        painter.setBrush(front);
        painter.drawRect(QRect(QPoint(box.left, box.top), QPoint(box.right, box.base)));
    }
    painter.restore();
}

namespace {

// Every drawEvery-th point's mark, armLength pixels above it.
void DrawMarks(QPainter& painter, const ChartSeriesState& s, const ChartAxisMap& h, const ChartAxisMap& v,
               size_t first, size_t last)
{
    const CTSeries handle(std::shared_ptr<ChartSeriesState>(const_cast<ChartSeriesState*>(&s), [](ChartSeriesState*) {}));
    painter.setPen(Qt::black);
    const size_t every = static_cast<size_t>(std::max(1, s.marksDrawEvery));
    for (size_t i = first; i < last; ++i) {
        if (i % every != 0 || s.kinds[i] == ChartSeriesState::Null)
            continue;
        // A value is written as the axis writes its numbers.
        const QString text =
            kalvix::ui::ToQString(std::string_view(handle.GetMarkText(static_cast<long>(i), v.decimalSeparator)));
        const int px = SeriesPixel(h.ToPixel(s.x[i]));
        const int py = SeriesPixel(v.ToPixel(s.y[i])) - s.marksArrowLength;
        const int w = painter.fontMetrics().horizontalAdvance(text);
        const QRect box(px - w / 2 - 2, py - painter.fontMetrics().height(), w + 4, painter.fontMetrics().height());
        painter.fillRect(box, QColor(255, 255, 225));
        painter.drawRect(box);
        painter.drawText(box, Qt::AlignCenter, text);
    }
}

void DrawPoints(QPainter& painter, const ChartSeriesState& s, const ChartAxisMap& h, const ChartAxisMap& v,
                size_t first, size_t last)
{
    const int r = std::max(1, s.pointerSize);
    for (size_t i = first; i < last; ++i) {
        if (s.kinds[i] == ChartSeriesState::Null || s.colours[i] == clNone)
            continue;
        const COLORREF c = s.colours[i] == clTeeColor ? s.colour : s.colours[i];
        // A pointer of lines only is drawn in the point's colour.
        const bool linesOnly = s.pointerStyle >= 4 && s.pointerStyle <= 6;
        painter.setPen(QPen(kalvix::ui::ToQColor(s.pointerPenColour == clTeeColor || linesOnly ? c : s.pointerPenColour)));
        if (s.pointerClear)
            painter.setBrush(Qt::NoBrush);
        else
            painter.setBrush(kalvix::ui::ToQColor(c));
        const QPoint p(SeriesPixel(h.ToPixel(s.x[i])), SeriesPixel(v.ToPixel(s.y[i])));
        DrawChartPointer(painter, s.pointerStyle, p, r);
    }
}

// A colour grid in 2-D: the points lie column by column, gridDepth Z values
// per column; each point fills the cell from its column's time to the next
// and from its Z to the next Z (on the vertical axis) in its own colour.
// Points without a colour (clNone or the automatic colour) stay empty.
void DrawColourGrid(QPainter& painter, const ChartSeriesState& s, const ChartAxisMap& h, const ChartAxisMap& v)
{
    const size_t depth = static_cast<size_t>(s.gridDepth);
    if (depth == 0 || s.z.size() != s.Count() || s.Count() < depth)
        return;
    const size_t columns = s.Count() / depth;
    painter.setPen(Qt::NoPen);
    for (size_t c = 0; c < columns; ++c) {
        const double x0 = h.ToPixel(s.x[c * depth]);
        double x1;
        if (c + 1 < columns)
            x1 = h.ToPixel(s.x[(c + 1) * depth]);
        else
            x1 = columns > 1 ? x0 + (x0 - h.ToPixel(s.x[(c - 1) * depth])) : x0 + 1;
        for (size_t k = 0; k < depth; ++k) {
            const size_t i = c * depth + k;
            const COLORREF colour = s.colours[i];
            if (colour == clNone || colour == clTeeColor)
                continue;
            const double y0 = v.ToPixel(s.z[i]);
            double y1;
            if (k + 1 < depth)
                y1 = v.ToPixel(s.z[i + 1]);
            else
                y1 = depth > 1 ? y0 + (y0 - v.ToPixel(s.z[i - 1])) : y0 - 1;
            const QRectF cell(QPointF(std::min(x0, x1), std::min(y0, y1)), QPointF(std::max(x0, x1), std::max(y0, y1)));
            painter.fillRect(cell.toAlignedRect(), kalvix::ui::ToQColor(colour));
        }
    }
}

void DrawShape(QPainter& painter, const ChartSeriesState& s, const ChartAxisMap& h, const ChartAxisMap& v)
{
    if (s.Count() < 2)
        return;
    const QPoint a(SeriesPixel(h.ToPixel(s.x[0])), SeriesPixel(v.ToPixel(s.y[0])));
    const QPoint b(SeriesPixel(h.ToPixel(s.x[1])), SeriesPixel(v.ToPixel(s.y[1])));
    if (s.brush->style == bsClear)
        painter.setBrush(Qt::NoBrush);
    else
        painter.setBrush(QBrush(kalvix::ui::ToQColor(s.brush->colour),
                                s.brush->style == bsHatch ? Qt::DiagCrossPattern : Qt::SolidPattern));
    QPen pen(kalvix::ui::ToQColor(s.linePen->colour));
    pen.setWidth(std::max(1, s.linePen->width));
    if (!s.linePen->visible)
        pen = QPen(Qt::NoPen);
    painter.setPen(pen);
    if (s.shapeStyle == 6) {
        painter.drawLine(a, b);
        return;
    }
    if (s.shapeTransparent)
        painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(a, b).normalized());
}

} // namespace

namespace {

void DrawChartSeriesWith(QPainter& painter, const ChartSeriesState& s, const ChartAxisMap& h, const ChartAxisMap& v,
                         const QRect& plot, bool decimate)
{
    if (!s.active || s.Count() == 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(plot);
    size_t first, last;
    VisibleRange(s, h, first, last);
    switch (s.seriesClass) {
    case scLine:
    case scFastLine: {
        painter.setPen(SeriesLinePen(s));
        const int width = std::max(1, plot.width());
        if (!decimate || !s.xSorted || h.inverted || last - first <= static_cast<size_t>(2 * width))
            DrawLineSegments(painter, s, h, v, first, last);
        else
            DrawLineDecimated(painter, s, h, v, first, last);
        if (s.pointerVisible && s.seriesClass == scLine)
            DrawPoints(painter, s, h, v, first, last);
        break;
    }
    case scBar:
        DrawBars(painter, s, h, v, plot, first, last);
        break;
    case scPoint:
        DrawPoints(painter, s, h, v, first, last);
        break;
    case scShape:
        DrawShape(painter, s, h, v);
        break;
    case scColorGrid:
        DrawColourGrid(painter, s, h, v);
        break;
    default:
        break;   // surfaces are drawn by the chart's 3-D pass
    }
    if (s.marksVisible && s.seriesClass != scShape)
        DrawMarks(painter, s, h, v, first, last);
    painter.restore();
}

} // namespace

void DrawChartSeries(QPainter& painter, const ChartSeriesState& s, const ChartAxisMap& h,
                     const ChartAxisMap& v, const QRect& plot)
{
    DrawChartSeriesWith(painter, s, h, v, plot, true);
}

void DrawChartSeriesAllSegments(QPainter& painter, const ChartSeriesState& s, const ChartAxisMap& h,
                                const ChartAxisMap& v, const QRect& plot)
{
    DrawChartSeriesWith(painter, s, h, v, plot, false);
}
