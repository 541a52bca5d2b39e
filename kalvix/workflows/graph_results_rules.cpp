/*
 * Works out limits, margins and axis lengths for a chart from plain numbers, and edits a tolerance
 * band held in a CProbeResult. The band edits share one path: ReadGraphBandPoints copies the trace
 * into a point list, the edit checks its index and changes the list, and WriteGraphBandPoints
 * rebuilds the trace from it. No state is kept between calls, so an index refers to the trace as
 * it stands at the call and later points shift after a split or merge. A refused edit returns
 * before the write and leaves the trace as it was.
 */
#include "kalvix/workflows/graph_results_rules.h"

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/probes/probe_result.h"

#include <algorithm>
#include <cmath>

namespace graph_results_rules {
namespace {
constexpr double kGraphZoomMinimumWidthMs = 100.0;
constexpr double kGraphZoomMinimumHeight = 0.1;
constexpr double kGraphValueMarginShare = 5.0 / 100.0;
constexpr double kGraphTimeMarginShare = 3.0 / 100.0;
} // namespace
} // namespace graph_results_rules

bool IsAcceptedGraphZoom(const SGraphResultsRange& zoom)
{
    using namespace graph_results_rules;
    // Both bounds are inclusive. A rectangle with its ends swapped gives a negative difference and
    // is refused.
    return zoom.end - zoom.start >= kGraphZoomMinimumWidthMs && zoom.high - zoom.low >= kGraphZoomMinimumHeight;
}

std::vector<int> GraphLevelLineIndices(int levels)
{
    std::vector<int> lines;
    // 3 levels give 17, 18, 19 and 25 levels give 0 to 19; zero or fewer give an empty list.
    for (int i = 0; i < levels && i < kGraphLevelLines; ++i)
        lines.push_back(levels < kGraphLevelLines ? i + kGraphLevelLines - levels : i);
    return lines;
}

SGraphResultsRange WidenGraphRange(const SGraphResultsRange& range, bool limitRaisedTop)
{
    using namespace graph_results_rules;
    SGraphResultsRange widened = range;
    // Both margins come from the range as passed in, not from the widened copy. A range of 0 to
    // 200 has a margin of 10 and becomes -10 to 210, or -10 to 220 with a raised top.
    const double valueMargin = (range.high - range.low) * kGraphValueMarginShare;
    const double timeMargin = (range.end - range.start) * kGraphTimeMarginShare;
    widened.low -= valueMargin;
    widened.high += limitRaisedTop ? 2.0 * valueMargin : valueMargin;
    widened.start -= timeMargin;
    widened.end += timeMargin;
    return widened;
}

double ClampGraphPointValue(double value, double productMinimum, double productMaximum)
{
    return std::max(productMinimum, std::min(value, productMaximum));
}

long long ClampGraphPointTime(long long time, long long previous, long long next)
{
    // The limit against the previous point is applied last. When the neighbours are less than 2000
    // ms apart the two limits cannot both hold, and that last one decides.
    if (next >= 0)
        time = std::min(time, next - kGraphPointClearanceMs);
    if (previous >= 0)
        time = std::max(time, previous + kGraphPointClearanceMs);
    return time;
}

long long ExtendGraphTimeAxis(long long time, long long axisEnd)
{
    // With the axis ending at 10000, a point at 12000 moves the end to 13000, while one at exactly
    // 10000 leaves it.
    return time > axisEnd ? time + kGraphPointClearanceMs : axisEnd;
}

bool CanSplitGraphSegment(long long lengthMs)
{
    return lengthMs > kGraphShortestSplitMs;
}

bool CanMergeGraphSegment(int points)
{
    return points > 2;
}

long long GraphSegmentMiddle(long long start, long long end)
{
    // The half is cut to whole milliseconds before it is added: 1000 to 4001 gives 1000 + 1500 =
    // 2500.
    return start + static_cast<long long>(static_cast<double>(end - start) * 0.5);
}

namespace graph_results_rules {
namespace {
constexpr long long kGraphBandLastInterval = 1000;
} // namespace
} // namespace graph_results_rules

std::vector<SGraphBandPoint> ReadGraphBandPoints(const CProbeResult& trace)
{
    std::vector<SGraphBandPoint> points;
    const int count = trace.GetSampleCount();
    // A negative count cast to size_t would ask for a huge reservation, hence the lower bound of
    // 0.
    points.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        CMilliseconds time;
        // Reading stops at the first sample without a time instead of skipping it, so list
        // positions stay equal to sample numbers.
        if (!trace.GetSampleTime(i, time))
            break;
        points.push_back({time.GetMilliseconds(), trace.GetValue(static_cast<unsigned>(i))});
    }
    return points;
}

void WriteGraphBandPoints(CProbeResult& trace, const std::vector<SGraphBandPoint>& points)
{
    using namespace graph_results_rules;
    trace.ClearData();
    for (size_t i = 0; i < points.size(); ++i) {
        // Points at 0, 3000 and 5000 get the intervals 3000, 2000 and 2000: the last point has no
        // successor and repeats the gap before it. A lone point gets 1000.
        const long long interval = i + 1 < points.size() ? points[i + 1].time - points[i].time
                                   : i > 0              ? points[i].time - points[i - 1].time
                                                        : kGraphBandLastInterval;
        // A gap of zero or less is replaced by 1000 ms, but the interval still starts at the
        // point's own time.
        trace.AddSampleInterval(CSampleInterval(CMilliseconds(interval > 0 ? interval : kGraphBandLastInterval),
                                                static_cast<unsigned>(i), CMilliseconds(points[i].time)));
        trace.AppendValue(points[i].value);
    }
}

bool GetGraphBandSegment(const CProbeResult& trace, int segment, SGraphBandPoint& start, SGraphBandPoint& end)
{
    const std::vector<SGraphBandPoint> points = ReadGraphBandPoints(trace);
    // The sign is tested before the cast, and n points have n - 1 segments. On failure the outputs
    // are left untouched.
    if (segment < 0 || static_cast<size_t>(segment) + 1 >= points.size())
        return false;
    start = points[static_cast<size_t>(segment)];
    end = points[static_cast<size_t>(segment) + 1];
    return true;
}

bool InterpolateGraphSegmentMiddle(const CProbeResult& trace, int segment, long long& middle, double& value)
{
    using namespace graph_results_rules;
    SGraphBandPoint start, end;
    if (!GetGraphBandSegment(trace, segment, start, end))
        return false;
    if (IsInvalidValue(start.value) || IsInvalidValue(end.value))
        return false;
    middle = GraphSegmentMiddle(start.time, end.time);
    const long long span = end.time - start.time;
    // The value is taken at the whole-millisecond middle: 100 at 0 ms and 200 at 5000 ms give 150
    // at 2500 ms. The span test avoids dividing by zero when both points share a time.
    value = span > 0 ? start.value + (end.value - start.value) * static_cast<double>(middle - start.time) /
                                         static_cast<double>(span)
                     : start.value;
    return true;
}

bool SplitGraphBandSegment(CProbeResult& trace, int segment, long long middle, double value)
{
    std::vector<SGraphBandPoint> points = ReadGraphBandPoints(trace);
    if (segment < 0 || static_cast<size_t>(segment) + 1 >= points.size())
        return false;
    const SGraphBandPoint& start = points[static_cast<size_t>(segment)];
    const SGraphBandPoint& end = points[static_cast<size_t>(segment) + 1];
    // The middle comes from the caller and must lie strictly between the two points, or the times
    // would no longer rise.
    if (!CanSplitGraphSegment(end.time - start.time) || middle <= start.time || middle >= end.time)
        return false;
    // The insertion may move the vector's storage, so the references start and end must not be
    // used from here on.
    points.insert(points.begin() + segment + 1, SGraphBandPoint{middle, value});
    WriteGraphBandPoints(trace, points);
    return true;
}

int MergeGraphBandSegment(CProbeResult& trace, int segment)
{
    std::vector<SGraphBandPoint> points = ReadGraphBandPoints(trace);
    if (!CanMergeGraphSegment(static_cast<int>(points.size())) || segment < 0 ||
        static_cast<size_t>(segment) + 1 >= points.size())
        return -1;
    // Taking the second point keeps the band's first time in place. With 4 points, segment 0
    // removes point 1 and returns 0, and segment 2 removes point 2 and returns 1; the two end
    // points of the band survive either way.
    if (segment == 0)
        segment = 1;
    points.erase(points.begin() + segment);
    WriteGraphBandPoints(trace, points);
    return segment - 1;
}

long long MoveGraphBandPoint(CProbeResult& trace, int point, long long time)
{
    std::vector<SGraphBandPoint> points = ReadGraphBandPoints(trace);
    if (point < 0 || static_cast<size_t>(point) >= points.size())
        return -1;
    const size_t at = static_cast<size_t>(point);
    // -1 tells ClampGraphPointTime that there is no neighbour on that side, as at either end of
    // the band.
    const long long previous = at > 0 ? points[at - 1].time : -1;
    const long long next = at + 1 < points.size() ? points[at + 1].time : -1;
    points[at].time = ClampGraphPointTime(time, previous, next);
    WriteGraphBandPoints(trace, points);
    return points[at].time;
}
