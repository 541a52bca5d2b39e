// Dragging the points of a tolerance curve: value mode moves a point up and
// down, time mode left and right, grouped mode one point of a group of
// bands to the mouse. The bands keep their order while a point moves; every
// changed point is reported to the owner.
#include "kalvix/graph/ui/editors/g_tolerance_curve.h"

#include "platform/chart/graph.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The pair whose fill a band bounds: 0 outer, 1 inner, -1 none.
int PairOfBand(int band)
{
    return band == 0 || band == 4 ? 0 : band == 1 || band == 3 ? 1 : -1;
}

// Binary search for the sample whose pixel position is nearest the target, so the positions must
// not fall as the index rises. Positions 0, 10, 20, 30, 40 and target 27: the ends give distances
// 27 and 13, sample 2 gives 7, sample 3 gives 3, and 3 is returned. An empty series also gives 0,
// so callers must check the count before they use the index.
template <class Position>
long NearestPoint(const CTSeries& series, long target, Position position)
{
    const long count = series.GetCount();
    if (count <= 0)
        return 0;
    long best = 0;
    long bestDistance = std::labs(position(0) - target);
    const long lastDistance = std::labs(position(count - 1) - target);
    // Both ends are measured before the search because the loop only probes samples between them;
    // a target beyond either end is answered by these two distances.
    if (lastDistance < bestDistance) {
        best = count - 1;
        bestDistance = lastDistance;
        if (lastDistance == 0)
            return best;
    }
    long low = 0, high = count - 1, size = count;
    // size counts the samples from low to high, both included. At two samples both have already
    // been measured, so nothing nearer can be left between them.
    while (size > 2 && low <= high) {
        const long mid = low + size / 2;
        const long p = position(mid);
        const long distance = std::labs(p - target);
        if (distance < bestDistance) {
            best = mid;
            bestDistance = distance;
        }
        if (distance == 0)
            return mid;
        if (target < p) {
            high = mid;
            size = mid - low + 1;
        } else {
            low = mid;
            size = high - mid + 1;
        }
    }
    return best;
}

} // namespace

// Compares pixels, not times, so the result follows the chart's current zoom. It relies on the
// series' times not falling from point to point; where several points share the pixel, the first
// one the search hits is returned.
long CGToleranceCurve::NearestPointByX(const CTSeries& series, long pixel, const CTAxis& axis)
{
    return NearestPoint(series, pixel, [&](long i) { return axis.CalcXPosValue(series.GetXValue(i)); });
}

// Measures every point, since the distance in two directions neither rises nor falls steadily
// along a curve and a binary search could miss the nearest one. An empty series gives 0.
long CGToleranceCurve::NearestPointAt(const CTSeries& series, long x, long y, const CTAxis& bottom, const CTAxis& left,
                                      long preferred)
{
    long best = 0;
    double bestDistance = -1;
    for (long i = 0; i < series.GetCount(); ++i) {
        // The differences are squared as doubles, which keeps large pixel distances from
        // overflowing a long. The root is not needed to compare them.
        const double dx = static_cast<double>(bottom.CalcXPosValue(series.GetXValue(i)) - x);
        const double dy = static_cast<double>(left.CalcYPosValue(series.GetYValue(i)) - y);
        const double distance = dx * dx + dy * dy;
        // A negative bestDistance marks that nothing has been measured yet. On equal distances
        // only the preferred point replaces an earlier one, and no later point then displaces it.
        if (bestDistance < 0 || distance < bestDistance || (distance == bestDistance && i == preferred)) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// Linear interpolation between the two points around the time; the times must not fall along the
// series. With points (0, 20) and (60, 80), time 15 gives 20 + 60 * 15 / 60 = 35 in segment 0.
// When it returns false, value and segment are left unwritten.
bool CGToleranceCurve::InterpolateAt(const CTSeries& series, double time, bool holdEnds, double& value, int& segment)
{
    const long count = series.GetCount();
    if (count < 2)
        return false;
    if (time < series.GetXValue(0)) {
        if (!holdEnds)
            return false;
        value = series.GetYValue(0);
        segment = 0;
        return true;
    }
    if (time > series.GetXValue(count - 1)) {
        if (!holdEnds)
            return false;
        value = series.GetYValue(count - 1);
        // A segment is named by its first point, so the last of count points begins none and the
        // last segment is count - 2.
        segment = static_cast<int>(count - 2);
        return true;
    }
    long low = 0, high = count - 1;
    // Keeps the time of low at or before the wanted time and ends with neighbouring points.
    // Because high starts at the last point, low never reaches it, and high stays a valid index
    // even when the time equals the last one.
    while (high - low > 1) {
        const long mid = (low + high) / 2;
        if (series.GetXValue(mid) <= time)
            low = mid;
        else
            high = mid;
    }
    const double t0 = series.GetXValue(low), t1 = series.GetXValue(high);
    const double v0 = series.GetYValue(low), v1 = series.GetYValue(high);
    // Two points at one time form a vertical step with no slope; the first one's value is taken
    // instead of dividing by zero.
    value = t1 != t0 ? v0 + (v1 - v0) * (time - t0) / (t1 - t0) : v0;
    segment = static_cast<int>(low);
    return true;
}

// Matches by the key of each band's series, so series belonging to other elements of the chart
// give false. band is written only on a match.
bool CGToleranceCurve::FindBandOfSeries(long seriesIndex, int& band) const
{
    if (!IsAttached() || !m_curve)
        return false;
    const int order[] = {0, 1, 2, 3, 4};
    for (int b : order)
        if (PiGetSeriesIndex(SeriesKey(b)) == seriesIndex) {
            band = b;
            return true;
        }
    return false;
}

// A band outside 0 to 4 gives a default-constructed series; callers test IsEmpty before they use
// the result.
CTSeries CGToleranceCurve::FindBandSeries(int band) const
{
    CTSeries series;
    if (band >= 0 && band < kBandCount)
        PiGetSeries(SeriesKey(band), series);
    return series;
}

bool CGToleranceCurve::FindNearestBand(double time, double value, int& band, int& segment) const
{
    bool found = false;
    double nearest = 0;
    for (int b = 0; b < kBandCount; ++b) {
        const CTSeries series = FindBandSeries(b);
        double v;
        int s;
        // Hidden bands take no part, and the ends are not held, so a curve that stops before the
        // time cannot win with its last value.
        if (series.IsEmpty() || !series.GetActive() || !InterpolateAt(series, time, false, v, s))
            continue;
        const double distance = std::fabs(v - value);
        if (!found || distance < nearest) {
            found = true;
            nearest = distance;
            band = b;
            segment = s;
        }
    }
    return found;
}

// Gates the click, move and release events alike, so switching the element to read-only or hiding
// it also stops a running drag from changing points.
bool CGToleranceCurve::CanEdit() const
{
    return IsAttached() && m_curve && IsVisible() && IsEnabled() && IsEditable();
}

// Reads the series cached at the last pick, not the chart. False for a missing or inactive band or
// a point it does not have, which lets the limits skip such bands. The band itself is not checked
// and must be 0 to 4.
bool CGToleranceCurve::BandValue(int band, long point, double& value) const
{
    const CTSeries& series = m_series[static_cast<size_t>(band)];
    if (series.IsEmpty() || !series.GetActive() || point < 0 || point >= series.GetCount())
        return false;
    value = series.GetYValue(point);
    return true;
}

bool CGToleranceCurve::BandTime(int band, long point, double& time) const
{
    const CTSeries& series = m_series[static_cast<size_t>(band)];
    if (series.IsEmpty() || !series.GetActive() || point < 0 || point >= series.GetCount())
        return false;
    time = series.GetXValue(point);
    return true;
}

// --- the chart's events ----------------------------------------------------------------

int CGToleranceCurve::DoOnClickSeries(CGraph* chart, long seriesIndex, long valueIndex, long, long, long x, long y)
{
    if (!CanEdit())
        return 0;
    return OnSeriesClicked(chart, seriesIndex, valueIndex, x, y);
}

int CGToleranceCurve::DoOnMouseMove(CGraph* chart, long shift, long x, long y)
{
    if (!CanEdit() || !m_dragging)
        return 0;
    return OnDragMove(chart, shift, x, y);
}

int CGToleranceCurve::DoOnMouseUp(CGraph* chart, long button, long shift, long x, long y)
{
    if (!CanEdit() || !m_dragging)
        return 0;
    return OnDragEnd(chart, button, shift, x, y);
}

// Does not ask CanEdit, so the drag ends even if editing was switched off meanwhile. Clearing the
// flag is enough to make later moves and releases be ignored.
int CGToleranceCurve::DoOnMouseCaptureLost(CGraph*)
{
    if (!m_dragging)
        return 0;
    m_dragging = FALSE;
    return 1;
}

int CGToleranceCurve::OnSeriesClicked(CGraph* chart, long seriesIndex, long valueIndex, long x, long y)
{
    int band = 0;
    if (!FindBandOfSeries(seriesIndex, band))
        return 0;
    // All five bands are cached, not just the picked one, because ConstrainPoint compares the
    // moving point with the other bands and may move them too. This has to happen before the first
    // move of a drag.
    for (int b = 0; b < kBandCount; ++b)
        m_series[static_cast<size_t>(b)] = FindBandSeries(b);
    // The flags collect the bands touched by this drag; OnDragEnd uses them to choose the fills to
    // rebuild, so those of the previous drag must go.
    m_changed.fill(false);
    m_band = band;
    const CTSeries& series = m_series[static_cast<size_t>(band)];
    if (series.IsEmpty() || series.GetCount() <= 0)
        return 2;
    // Time mode moves a point sideways: the point under the pointer, not the
    // first one at its time or value.
    if (m_editMode == kEditGrouped)
        m_point = valueIndex;
    else if (m_editMode == kEditTime)
        m_point = NearestPointAt(series, x, y, chart->GetAxis(atBottom), chart->GetAxis(atLeft), valueIndex);
    else
        m_point = NearestPointByX(series, x, chart->GetAxis(atBottom));
    // The chart's index may lie outside the series. The count was checked above, so the upper
    // bound is at least 0, as std::clamp requires.
    m_point = std::clamp(m_point, 0L, series.GetCount() - 1);
    m_pickedTime = series.GetXValue(m_point);
    m_pickedValue = series.GetYValue(m_point);
    if (m_editMode == kEditGrouped && m_pointPicked)
        m_pointPicked({.element = this, .curve = m_curve, .band = band, .time = m_pickedTime, .value = m_pickedValue});
    chart->ChartStopMouse();
    PiGrabMouseEvents();
    m_dragging = TRUE;
    return 2;
}

// Serves the value and time modes; grouped mode calls the handler itself because it also passes
// the old position. The pointers are valid only during the call. Without a handler the caller's
// value and time stay as they were.
void CGToleranceCurve::ReportMoved(int band, long point, double chartTime, double* value, double* time)
{
    if (!m_pointMoved)
        return;
    if (m_editMode == kEditTime) {
        m_pointMoved({.element = this, .curve = m_curve, .band = band, .mode = kEditTime, .point = static_cast<int>(point),
                      .time = time, .value = value});
        return;
    }
    // The handler gets the address of a local copy, so what it writes to the time is dropped,
    // while a corrected value reaches the caller through its own pointer.
    double absolute = chartTime + m_origin;
    m_pointMoved({.element = this, .curve = m_curve, .band = band, .mode = kEditValue, .point = static_cast<int>(point),
                  .time = &absolute, .value = value});
}

int CGToleranceCurve::OnDragMove(CGraph* chart, long shift, long x, long y)
{
    chart->ChartStopMouse();
    CTSeries series = m_series[static_cast<size_t>(m_band)];
    if (series.IsEmpty())
        return 1;
    const double mouseTime = chart->GetAxis(atBottom).CalcPosPoint(x);
    const double mouseValue = chart->GetAxis(atLeft).CalcPosPoint(y);
    const int b = m_band;
    long p = m_point;
    if (m_editMode == kEditValue) {
        // Unless shift equals 4, the point nearest the pointer takes over, so one drag can sweep
        // along the curve. With 4 the drag stays on the current point however far the mouse moves
        // sideways.
        if (shift != 4) {
            const long n = NearestPointByX(series, x, chart->GetAxis(atBottom));
            // A fast mouse can pass over points between two events; these are filled in on a
            // straight line. From point 2 at 100 to point 5 with the mouse at 130 the step is 10,
            // so points 3 and 4 aim for 110 and 120, and point 5 is set below.
            if (std::labs(n - p) > 1) {
                const double step = (mouseValue - series.GetYValue(p)) / static_cast<double>(std::labs(n - p));
                const long direction = n > p ? 1 : -1;
                double previous = series.GetYValue(p);
                for (long j = p + direction; j != n; j += direction) {
                    double value = previous + step;
                    double time = series.GetXValue(j);
                    // The order matters: limit first, then let the owner correct the result, then
                    // store what came back. The time is passed only because ConstrainPoint does
                    // nothing without both pointers.
                    ConstrainPoint(b, j, &time, &value, nullptr);
                    ReportMoved(b, j, series.GetXValue(j), &value, nullptr);
                    series.SetXYValue(j, series.GetXValue(j), value);
                    // The next step starts from the value actually stored, so a limit or a
                    // correction by the owner carries on to the following points.
                    previous = value;
                }
            }
            p = n;
        }
        double value = mouseValue;
        double time = series.GetXValue(p);
        ConstrainPoint(b, p, &time, &value, nullptr);
        ReportMoved(b, p, series.GetXValue(p), &value, nullptr);
        series.SetXYValue(p, series.GetXValue(p), value);
        m_changed[static_cast<size_t>(b)] = true;
    } else if (m_editMode == kEditTime) {
        // The point now under the pointer: by value alone a profile that
        // rises and falls would give a point on its other side.
        const long n = NearestPointAt(series, x, y, chart->GetAxis(atBottom), chart->GetAxis(atLeft), p);
        if (std::labs(n - p) > 1) {
            // As in value mode, but the skipped points are spread evenly in time and keep their
            // values.
            const double step = (mouseTime - series.GetXValue(p)) / static_cast<double>(std::labs(n - p));
            const long direction = n > p ? 1 : -1;
            double previous = series.GetXValue(p);
            for (long j = p + direction; j != n; j += direction) {
                double time = previous + step;
                double value = series.GetYValue(j);
                ConstrainPoint(b, j, &time, &value, nullptr);
                double absolute = time + m_origin;
                ReportMoved(b, j, time, &value, &absolute);
                // The owner works in absolute time and the series in time from the origin. With
                // origin 5000 a chart time of 200 is reported as 5200; if the owner makes it 5250,
                // the series gets 250.
                time = absolute - m_origin;
                series.SetXYValue(j, time, series.GetYValue(j));
                previous = time;
            }
        }
        p = n;
        double time = mouseTime;
        double value = series.GetYValue(p);
        ConstrainPoint(b, p, &time, &value, nullptr);
        double absolute = time + m_origin;
        ReportMoved(b, p, time, &value, &absolute);
        series.SetXYValue(p, absolute - m_origin, series.GetYValue(p));
        m_changed[static_cast<size_t>(b)] = true;
    } else {
        std::array<std::pair<double, double>, kBandCount> positions{};
        std::array<std::pair<double, double>, kBandCount> old{};
        for (int k = 0; k < kBandCount; ++k) {
            double t, v;
            // Starts from where each band's point is now, so a position the limits leave alone is
            // reported and stored unchanged. The copy in old keeps the place before this move for
            // the handler.
            if (BandTime(k, p, t) && BandValue(k, p, v))
                old[static_cast<size_t>(k)] = positions[static_cast<size_t>(k)] = {t, v};
        }
        double time = mouseTime, value = mouseValue;
        ConstrainPoint(b, p, &time, &value, &positions);
        const SToleranceBandEdit& rule = m_bandRules[static_cast<size_t>(b)];
        // The group's limits are set from outside through SetBandGroup; the bounds here keep an
        // odd range from indexing past the five bands.
        for (int k = rule.firstBand; k <= rule.lastBand && k < kBandCount; ++k) {
            if (k < 0)
                continue;
            // The handler writes straight into positions, so its corrections are what the series
            // receives below.
            auto& at = positions[static_cast<size_t>(k)];
            if (m_pointMoved)
                m_pointMoved({.element = this, .curve = m_curve, .band = k, .mode = kEditGrouped, .point = static_cast<int>(p),
                              .oldTime = old[static_cast<size_t>(k)].first, .oldValue = old[static_cast<size_t>(k)].second,
                              .time = &at.first, .value = &at.second});
            CTSeries& band = m_series[static_cast<size_t>(k)];
            // Bands can differ in length, so one that lacks this point is left alone.
            if (!band.IsEmpty() && band.GetActive() && p < band.GetCount())
                band.SetXYValue(p, at.first, at.second);
            m_changed[static_cast<size_t>(k)] = true;
        }
    }
    // The next move measures its gap and its step from this point.
    m_point = p;
    const int result = m_mouseMove ? m_mouseMove({.element = this, .shift = shift, .x = x, .y = y}) : 1;
    chart->Repaint();
    return result;
}

int CGToleranceCurve::OnDragEnd(CGraph* chart, long button, long shift, long x, long y)
{
    chart->ChartStopMouse();
    PiReleaseMouseEvents();
    // Cleared before the mouse-up handler runs, so a handler that asks IsDragging already gets
    // FALSE.
    m_dragging = FALSE;
    bool rebuilt[2] = {false, false};
    for (int b = 0; b < kBandCount; ++b) {
        const int pair = PairOfBand(b);
        // The initial profile bounds no fill and is passed over. If both limits of a pair changed,
        // the pair is built once: with bands 0 and 4 flagged, band 0 builds the outer fill and
        // band 4 finds it done.
        if (!m_changed[static_cast<size_t>(b)] || pair < 0 || rebuilt[pair])
            continue;
        rebuilt[pair] = true;
        // The outline is built from the curve's traces, not from the dragged series, so the owner
        // is expected to have written the reported points by now.
        BuildBandFill(pair, GetBandTrace(pair == 0 ? 0 : 1), GetBandTrace(pair == 0 ? 4 : 3));
    }
    const int result = m_mouseUp ? m_mouseUp({.element = this, .button = button, .shift = shift, .x = x, .y = y}) : 2;
    chart->Repaint();
    return result;
}

// --- limits -------------------------------------------------------------------------------------

void CGToleranceCurve::ConstrainPoint(int b, long p, double* time, double* value,
                                      std::array<std::pair<double, double>, kBandCount>* positions)
{
    if (!m_constrain || !time || !value)
        return;
    // Each helper narrows the value or time by one band and does nothing when that band is
    // missing, inactive or too short.
    auto atLeastValue = [&](int k) { double v; if (BandValue(k, p, v)) *value = std::max(*value, v); };
    auto atMostValue = [&](int k) { double v; if (BandValue(k, p, v)) *value = std::min(*value, v); };
    auto atLeastTime = [&](int k) { double t; if (BandTime(k, p, t)) *time = std::max(*time, t); };
    auto atMostTime = [&](int k) { double t; if (BandTime(k, p, t)) *time = std::min(*time, t); };
    // Keeps the band's own times in order, on which the binary searches depend. For the first and
    // last point BandTime refuses the index outside the series, leaving a single neighbour.
    auto ownNeighbours = [&] {
        double t;
        if (BandTime(b, p - 1, t))
            *time = std::max(*time, t);
        if (BandTime(b, p + 1, t))
            *time = std::min(*time, t);
    };
    if (positions) {
        const SToleranceBandEdit& rule = m_bandRules[static_cast<size_t>(b)];
        const CTSeries& own = m_series[static_cast<size_t>(b)];
        if ((p > 0 || !rule.firstPointFixed) && !own.IsEmpty() && own.GetActive()) {
            // An end point has just one neighbour, so 0 or m_maximumTime stands in for the other.
            // With neighbours at 100 and 200, a mouse at 230 gives 200.
            double lower = 0, upper = m_maximumTime;
            if (p > 0)
                lower = own.GetXValue(p - 1);
            if (p + 1 < own.GetCount())
                upper = own.GetXValue(p + 1);
            *time = std::min(std::max(*time, lower), upper);
            for (int k = rule.firstBand; k <= rule.lastBand && k < kBandCount; ++k)
                if (k >= 0)
                    (*positions)[static_cast<size_t>(k)].first = *time;
        }
        auto& at = *positions;
        if (m_limitByBand) {
            const CTSeries limit = m_series[static_cast<size_t>(std::clamp(rule.limitBand, 0, kBandCount - 1))];
            double v;
            int s;
            // Compares with the limit band's curve at the new time instead of with its point p,
            // and holds its end values so that a shorter curve still limits. Only the outer bands
            // are limited this way.
            if (!limit.IsEmpty() && InterpolateAt(limit, *time, true, v, s)) {
                if (b == 0)
                    *value = std::max(*value, v);
                else if (b == 4)
                    *value = std::min(*value, v);
            }
        } else {
            switch (b) {
            case 0: atLeastValue(1); break;
            case 1: atMostValue(0); atLeastValue(2); break;
            case 2:
                for (int k : {1, 0})
                    if (double v; BandValue(k, p, v) && v < *value)
                        at[static_cast<size_t>(k)].second = *value;
                for (int k : {3, 4})
                    if (double v; BandValue(k, p, v) && v > *value)
                        at[static_cast<size_t>(k)].second = *value;
                break;
            case 3: atMostValue(2); atLeastValue(4); break;
            case 4: atMostValue(3); break;
            default: break;
            }
        }
        // Has to come after the limits, as the value is final only here. The whole group takes
        // this one value, just as it took one time above.
        for (int k = rule.firstBand; k <= rule.lastBand && k < kBandCount; ++k)
            if (k >= 0)
                at[static_cast<size_t>(k)].second = *value;
        return;
    }
    if (m_editMode == kEditTime) {
        // In time the bands are ordered like the values: a point of band 0 is never earlier than
        // that of band 1, and so on down to band 4. The neighbours are applied last, so they win
        // where the two rules conflict.
        switch (b) {
        case 0: atLeastTime(1); atLeastTime(2); ownNeighbours(); break;
        case 1: atMostTime(0); atLeastTime(2); ownNeighbours(); break;
        case 2: {
            ownNeighbours();
            // The profile is not held back by the limit bands but takes them along. Moved to 150
            // with band 1 at 140 and band 0 at 160, it pushes band 1 to 150 and leaves band 0.
            auto push = [&](int k, bool earlier) {
                double t;
                if (!BandTime(k, p, t) || (earlier ? !(t < *time) : !(t > *time)))
                    return;
                CTSeries& series = m_series[static_cast<size_t>(k)];
                double v = series.GetYValue(p);
                double absolute = *time + m_origin;
                if (m_pointMoved)
                    m_pointMoved({.element = this, .curve = m_curve, .band = k, .mode = kEditTime, .point = static_cast<int>(p),
                                  .time = &absolute, .value = &v});
                series.SetXYValue(p, *time, series.GetYValue(p));
                m_changed[static_cast<size_t>(k)] = true;
            };
            push(1, true);
            push(0, true);
            push(3, false);
            push(4, false);
            break;
        }
        case 3: atMostTime(2); atLeastTime(4); ownNeighbours(); break;
        case 4: *time = std::max(*time, 0.0); atMostTime(3); atMostTime(2); ownNeighbours(); break;
        default: break;
        }
        return;
    }
    switch (b) {
    // Bands further away are checked as well as the adjacent one, so the order still holds when
    // the band between is hidden or has no such point.
    case 0: atLeastValue(1); atLeastValue(2); atLeastValue(4); break;
    case 1: atMostValue(0); atLeastValue(3); atLeastValue(2); break;
    case 2: {
        auto push = [&](int k, bool below) {
            double v;
            if (!BandValue(k, p, v) || (below ? !(v < *value) : !(v > *value)))
                return;
            CTSeries& series = m_series[static_cast<size_t>(k)];
            double absolute = series.GetXValue(p) + m_origin;
            // The handler gets the dragged value itself, so a correction made for a pushed band
            // also applies to the pushes after it and to the profile's own point.
            if (m_pointMoved)
                m_pointMoved({.element = this, .curve = m_curve, .band = k, .mode = kEditValue, .point = static_cast<int>(p),
                              .time = &absolute, .value = value});
            series.SetXYValue(p, series.GetXValue(p), *value);
            // Without this flag the fill of the pushed band's pair would not be rebuilt at the end
            // of the drag, since the profile itself belongs to no pair.
            m_changed[static_cast<size_t>(k)] = true;
        };
        push(1, true);
        push(0, true);
        push(3, false);
        push(4, false);
        break;
    }
    case 3: atMostValue(2); atMostValue(1); atLeastValue(4); break;
    case 4: atMostValue(3); atMostValue(2); atMostValue(0); break;
    default: break;
    }
}
