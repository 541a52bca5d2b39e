/*
 * Builds and edits the profile of a tolerance curve as a list of points with absolute times in
 * milliseconds. An edit reads the ideal trace into a list, changes that copy and writes it to all
 * five traces, so shapes the other traces had of their own are lost. Refused edits return 0 before
 * anything is written and leave the curve as it was. Point and segment numbers start at 0.
 */
#include "kalvix/model/curves/profile_curve_edits.h"

#include "kalvix/model/curves/bell_profile.h"
#include "kalvix/model/curves/specification_curve.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/probe_result.h"

#include <algorithm>
#include <cmath>

namespace profile_curve_edits_local {
SpecificationPoints IdealPoints(const CToleranceCurve& curve)
{
    return ReadSpecificationPoints(curve.GetTrace(CToleranceCurve::traceIdeal));
}

void WriteAllProfileTraces(CToleranceCurve& curve, const SpecificationPoints& points)
{
    for (int trace = 0; trace < 5; ++trace) {
        CProbeResult* target = curve.GetTrace(trace);
        if (target == nullptr) {
            target = new CProbeResult(0);
            curve.SetTrace(target, trace);
            // Fetched again so that the points go into the trace the curve now holds.
            target = curve.GetTrace(trace);
        }
        WriteSpecificationPoints(*target, points);
    }
    curve.SetPointCount(static_cast<int>(points.size()));
}
} // namespace profile_curve_edits_local

std::unique_ptr<CToleranceCurve> MakeBellProfileCurve(int segments, long long durationMs, double peakCelsius)
{
    const std::vector<double> values = MakeBellProfileValues(segments, static_cast<double>(durationMs), peakCelsius);
    // No values means the bell could not be made from these arguments; callers must expect a null
    // curve.
    if (values.empty())
        return nullptr;
    const long long spacing = BellProfileSpacing(segments, static_cast<double>(durationMs));
    SpecificationPoints points;
    // Points are evenly spaced from 0: with a spacing of 60000 they lie at 0, 60000, 120000 and so
    // on.
    for (std::size_t i = 0; i < values.size(); ++i)
        points.push_back({static_cast<long long>(i) * spacing, values[i]});
    auto curve = std::make_unique<CToleranceCurve>();
    profile_curve_edits_local::WriteAllProfileTraces(*curve, points);
    curve->SetValid(1);
    return curve;
}

int GetProfilePointCount(const CToleranceCurve& curve)
{
    return static_cast<int>(profile_curve_edits_local::IdealPoints(curve).size());
}

long long GetProfileDuration(const CToleranceCurve& curve)
{
    const SpecificationPoints points = profile_curve_edits_local::IdealPoints(curve);
    return points.empty() ? 0 : points.back().time;
}

int SplitProfileSegment(CToleranceCurve& curve, int segment)
{
    SpecificationPoints points = profile_curve_edits_local::IdealPoints(curve);
    const int n = static_cast<int>(points.size());
    if (n < 2)
        return 0;
    // A segment out of range becomes the nearest real one: with 4 points, 9 becomes 2, the stretch
    // between points 2 and 3. The check above matters here, as clamp needs an upper bound not
    // below the lower one.
    const auto i = static_cast<std::size_t>(std::clamp(segment, 0, n - 2));
    const SSpecificationPoint middle{(points[i].time + points[i + 1].time) / 2,
                                     (points[i].value + points[i + 1].value) / 2.0};
    points.insert(points.begin() + static_cast<std::ptrdiff_t>(i) + 1, middle);
    profile_curve_edits_local::WriteAllProfileTraces(curve, points);
    return 1;
}

int AppendProfilePoint(CToleranceCurve& curve)
{
    SpecificationPoints points = profile_curve_edits_local::IdealPoints(curve);
    if (points.size() < 2)
        return 0;
    const SSpecificationPoint& last = points.back();
    const long long interval = last.time - points[points.size() - 2].time;
    // Repeats the last interval at the same temperature: after 100000 and 120000 comes 140000. The
    // new point is built before the list can grow, so reading through last is still valid at that
    // moment.
    points.push_back({last.time + interval, last.value});
    profile_curve_edits_local::WriteAllProfileTraces(curve, points);
    return 1;
}

int DeleteProfilePoint(CToleranceCurve& curve, int& selection)
{
    SpecificationPoints points = profile_curve_edits_local::IdealPoints(curve);
    const int n = static_cast<int>(points.size());
    // The first point cannot be deleted, and at least two points remain.
    if (selection <= 0 || n < 3)
        return 0;
    // A selection at or past the end removes the last point and selects the new last one. With 5
    // points, selection 4 becomes 3.
    if (selection >= n - 1) {
        points.pop_back();
        selection = n - 2;
    } else {
        // Later points keep their times, so the two intervals around the deleted point merge into
        // one.
        points.erase(points.begin() + selection);
        --selection;
    }
    profile_curve_edits_local::WriteAllProfileTraces(curve, points);
    return 1;
}

int SetProfilePointTime(CToleranceCurve& curve, int point, long long timeMs)
{
    SpecificationPoints points = profile_curve_edits_local::IdealPoints(curve);
    const int n = static_cast<int>(points.size());
    if (timeMs <= 0 || point < 0 || point >= n)
        return 0;
    points[static_cast<std::size_t>(point)].time = timeMs;
    // Works outwards from the changed point, so a push carries on to the next neighbour only as
    // far as it is needed; points with enough room keep their times. The floor of 0 takes
    // precedence over the gap.
    for (int i = point - 1; i >= 0; --i) {
        auto& p = points[static_cast<std::size_t>(i)];
        const long long next = points[static_cast<std::size_t>(i) + 1].time;
        if (p.time > next - kProfilePointGap)
            p.time = std::max<long long>(0, next - kProfilePointGap);
    }
    for (int i = point + 1; i < n; ++i) {
        auto& p = points[static_cast<std::size_t>(i)];
        const long long previous = points[static_cast<std::size_t>(i) - 1].time;
        if (p.time < previous + kProfilePointGap)
            p.time = previous + kProfilePointGap;
    }
    profile_curve_edits_local::WriteAllProfileTraces(curve, points);
    return 1;
}

int SetProfileInterval(CToleranceCurve& curve, int point, long long intervalMs)
{
    SpecificationPoints points = profile_curve_edits_local::IdealPoints(curve);
    const int n = static_cast<int>(points.size());
    if (point <= 0 || point >= n || intervalMs < kProfilePointGap)
        return 0;
    const auto at = static_cast<std::size_t>(point);
    // The point and those after it move together, keeping their own intervals. For times 0, 10000,
    // 30000 and a new interval of 15000 at point 1, the shift is 5000 and the result 0, 15000,
    // 35000.
    const long long shift = points[at - 1].time + intervalMs - points[at].time;
    for (std::size_t i = at; i < points.size(); ++i)
        points[i].time += shift;
    profile_curve_edits_local::WriteAllProfileTraces(curve, points);
    return 1;
}

int SetProfilePointTemperature(CToleranceCurve& curve, int point, double celsius)
{
    SpecificationPoints points = profile_curve_edits_local::IdealPoints(curve);
    // Written as a negated comparison so that a NaN is refused as well.
    if (point < 0 || point >= static_cast<int>(points.size()) || !(celsius >= 0.0) ||
        celsius > kHighestProfileTemperature)
        return 0;
    points[static_cast<std::size_t>(point)].value = celsius;
    profile_curve_edits_local::WriteAllProfileTraces(curve, points);
    return 1;
}

int RescaleProfileDuration(CToleranceCurve& curve, long long durationMs)
{
    SpecificationPoints points = profile_curve_edits_local::IdealPoints(curve);
    // The last time is the divisor below, so it must be above zero.
    if (points.empty() || points.back().time <= 0 || durationMs <= 0)
        return 0;
    const double factor = static_cast<double>(durationMs) / static_cast<double>(points.back().time);
    long long time = 0;
    SpecificationPoints scaled = points;
    scaled[0].time = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        // Intervals are scaled and rounded one by one, then summed. Stretching 0, 1000, 2000, 3000
        // to 10000 gives 3333, 6666 and 9999.
        time += std::llround(static_cast<double>(points[i].time - points[i - 1].time) * factor);
        scaled[i].time = time;
    }
    // Replaces the rounded sum, 9999 in that example, with the exact duration asked for.
    scaled.back().time = durationMs;
    profile_curve_edits_local::WriteAllProfileTraces(curve, scaled);
    return 1;
}

void CopyIdealToProfileTraces(CToleranceCurve& curve)
{
    const SpecificationPoints points = profile_curve_edits_local::IdealPoints(curve);
    // An empty ideal trace leaves the other traces alone instead of clearing them.
    if (!points.empty())
        profile_curve_edits_local::WriteAllProfileTraces(curve, points);
}
