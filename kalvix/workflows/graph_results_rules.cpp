#include "kalvix/workflows/graph_results_rules.h"

#include <algorithm>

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
    return zoom.end - zoom.start >= kGraphZoomMinimumWidthMs && zoom.high - zoom.low >= kGraphZoomMinimumHeight;
}

std::vector<int> GraphLevelLineIndices(int levels)
{
    std::vector<int> lines;
    for (int i = 0; i < levels && i < kGraphLevelLines; ++i)
        lines.push_back(levels < kGraphLevelLines ? i + kGraphLevelLines - levels : i);
    return lines;
}

int PickNearestGraphTrace(const std::vector<double>& distances)
{
    int best = -1;
    for (size_t i = 0; i < distances.size(); ++i)
        if (best < 0 || distances[i] < distances[static_cast<size_t>(best)])
            best = static_cast<int>(i);
    return best >= 0 && distances[static_cast<size_t>(best)] <= kGraphNearestTraceLimit ? best : -1;
}

SGraphResultsRange WidenGraphRange(const SGraphResultsRange& range, bool limitRaisedTop)
{
    using namespace graph_results_rules;
    SGraphResultsRange widened = range;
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
    if (next >= 0)
        time = std::min(time, next - kGraphPointClearanceMs);
    if (previous >= 0)
        time = std::max(time, previous + kGraphPointClearanceMs);
    return time;
}

long long ExtendGraphTimeAxis(long long time, long long axisEnd)
{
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
    return start + static_cast<long long>(static_cast<double>(end - start) * 0.5);
}
