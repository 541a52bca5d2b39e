/*
 * Reads the bounds of a specification curve as lists of corner points, edits them and measures
 * them. An edit reads the points of one bound, changes the list and writes it back to every trace
 * that carries the bound, so that those traces stay equal. Both directions go through
 * ReadSpecificationPoints and WriteSpecificationPoints, which turn samples with their start times
 * into points and back. The measuring functions work on the point lists alone and expect them in
 * time order.
 */
#include "kalvix/model/curves/specification_curve.h"

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/probe_result.h"

#include <algorithm>
#include <cmath>

namespace specification_curve_local {
// Also the interval given to a trace of a single point, which has no neighbour to take one from.
constexpr long long kShortestSpecificationSegment = 1000;
constexpr double kSpecificationInvalidPeak = -kUnsetInvalid;

// Fractions and temperatures pair up by index, so the arrays of a bound must keep the same length
// and order.
const double kOuterFractions[7] = {0.0, 0.1621, 0.486, 0.54, 0.702, 0.756, 1.0};
const double kOuterTemperatures[7] = {25.0, 150.0, 200.0, 250.0, 250.0, 200.0, 25.0};
const double kInnerFractions[7] = {0.1621, 0.2297, 0.5135, 0.581, 0.6621, 0.7162, 0.8783};
const double kInnerTemperatures[7] = {25.0, 100.0, 150.0, 220.0, 220.0, 150.0, 25.0};

// The traces that carry a bound: its own first, the ones that follow it.
std::vector<int> SpecificationBoundTraces(int bound)
{
    if (bound == kSpecificationLower)
        return {4, 3};
    // Any value other than the lower bound is taken as the upper one.
    return {0, 1, 2};
}

int SpecificationOtherBound(int bound)
{
    return bound == kSpecificationLower ? kSpecificationUpper : kSpecificationLower;
}

void WriteSpecificationBound(CToleranceCurve& curve, int bound, const SpecificationPoints& points)
{
    for (int trace : SpecificationBoundTraces(bound)) {
        CProbeResult* target = curve.GetTrace(trace);
        // A trace the curve does not have is skipped; the others are still written.
        if (target != nullptr)
            WriteSpecificationPoints(*target, points);
    }
}

// The crossing time of the line through two points at a value.
bool SpecificationTimeAtValue(const SSpecificationPoint& a, const SSpecificationPoint& b, double value, double& time)
{
    // A flat segment has no single crossing time, and the division below would be by zero.
    if (a.value == b.value)
        return false;
    // From 150 at 1000 ms to 250 at 3000 ms, the value 200 gives 1000 + 50 * 2000 / 100 = 2000 ms.
    time = static_cast<double>(a.time) +
           (value - a.value) * static_cast<double>(b.time - a.time) / (b.value - a.value);
    return true;
}
} // namespace specification_curve_local

SpecificationPoints ReadSpecificationPoints(const CProbeResult* trace)
{
    SpecificationPoints points;
    if (trace == nullptr)
        return points;
    const int count = trace->GetSampleCount();
    points.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        CMilliseconds time;
        // Reading ends at the first sample without a time, so the list can be shorter than the
        // sample count.
        if (!trace->CalculateSampleTime(i, time))
            break;
        points.push_back({time.GetMilliseconds(), trace->GetValue(static_cast<unsigned>(i))});
    }
    return points;
}

void WriteSpecificationPoints(CProbeResult& trace, const SpecificationPoints& points)
{
    std::vector<double> values;
    values.reserve(points.size());
    for (const SSpecificationPoint& point : points)
        values.push_back(point.value);
    const int count = static_cast<int>(points.size());
    // The single interval passed here is provisional; the loop below sets a segment for each point
    // with its real start time.
    trace.SetData(values.data(), count, CMilliseconds(specification_curve_local::kShortestSpecificationSegment), 1);
    long long lastInterval = specification_curve_local::kShortestSpecificationSegment;
    for (int i = 0; i < count; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        // The last point keeps the interval of the one before it: times 0, 4000 and 9000 give
        // intervals 4000, 5000 and 5000.
        if (i + 1 < count)
            lastInterval = points[at + 1].time - points[at].time;
        trace.SetSegment(i, CSampleInterval(CMilliseconds(lastInterval), static_cast<unsigned>(i),
                                            CMilliseconds(points[at].time)));
    }
}

int SetTracePointTime(CProbeResult& trace, int point, long long timeMs)
{
    SpecificationPoints points = ReadSpecificationPoints(&trace);
    if (point < 0 || point >= static_cast<int>(points.size()))
        return 0;
    // The new time is not compared with the neighbours; keeping the points in time order is up to
    // the caller.
    points[static_cast<std::size_t>(point)].time = timeMs;
    WriteSpecificationPoints(trace, points);
    return 1;
}

void FillSpecificationWindow(CToleranceCurve& curve, long long durationMs)
{
    using namespace specification_curve_local;
    SpecificationPoints outer;
    SpecificationPoints inner;
    const double duration = static_cast<double>(durationMs);
    for (int i = 0; i < 7; ++i) {
        // The cast drops the fraction: 0.54 of 100001 ms is 54000.54 and becomes 54000.
        outer.push_back({static_cast<long long>(kOuterFractions[i] * duration), kOuterTemperatures[i]});
        inner.push_back({static_cast<long long>(kInnerFractions[i] * duration), kInnerTemperatures[i]});
    }
    curve.RemoveAllProbes();
    for (int trace = 0; trace < 5; ++trace) {
        auto* made = new CProbeResult(0);
        // Each trace is a separate object filled from the same list, so a later change to one of
        // them has to be written to the others as well.
        WriteSpecificationPoints(*made, trace <= 2 ? outer : inner);
        curve.SetTrace(made, trace);
    }
    curve.SetPointCount(7);
    curve.SetCurveKind(CToleranceCurve::kindReflowPointwise);
    curve.SetValid(1);
}

int SpecificationSegmentOfColumn(int column, int segmentCount)
{
    if (column < 1 || column % 2 == 0)
        return -1;
    // Column 5 is segment 2, provided there are at least three segments.
    const int segment = (column - 1) / 2;
    return segment < segmentCount ? segment : -1;
}

int SpecificationSegmentCount(const CToleranceCurve& curve)
{
    // n points make n - 1 segments. A missing trace gives -1 here, which the 0 in the maximum
    // below covers.
    const int upper = static_cast<int>(ReadSpecificationPoints(curve.GetTrace(kSpecificationUpper)).size()) - 1;
    const int lower = static_cast<int>(ReadSpecificationPoints(curve.GetTrace(kSpecificationLower)).size()) - 1;
    return std::max({upper, lower, 0});
}

bool InterpolateSpecificationPoints(const SpecificationPoints& points, double time, double& value, bool clamp,
                                    int* segment)
{
    const int n = static_cast<int>(points.size());
    if (n < 2)
        return false;
    if (time < static_cast<double>(points.front().time)) {
        if (!clamp)
            return false;
        value = points.front().value;
        if (segment != nullptr)
            *segment = 0;
        return true;
    }
    if (time > static_cast<double>(points.back().time)) {
        if (!clamp)
            return false;
        value = points.back().value;
        if (segment != nullptr)
            *segment = n - 2;
        return true;
    }
    // Binary search for the last segment that starts at or before the time. It ends at n - 2, so
    // the time of the last point falls into the last segment and yields its end value.
    int low = 0;
    int high = n - 2;
    while (low < high) {
        // Rounded up so that the range shrinks: with low 2 and high 3 the middle is 3, whereas 2
        // would set low to itself forever.
        const int middle = (low + high + 1) / 2;
        if (static_cast<double>(points[static_cast<std::size_t>(middle)].time) <= time)
            low = middle;
        else
            high = middle - 1;
    }
    const SSpecificationPoint& a = points[static_cast<std::size_t>(low)];
    const SSpecificationPoint& b = points[static_cast<std::size_t>(low) + 1];
    const double span = static_cast<double>(b.time - a.time);
    // Two points at the same time have no line between them; the first one's value is used instead
    // of dividing by zero.
    value = span > 0.0 ? a.value + (b.value - a.value) * (time - static_cast<double>(a.time)) / span : a.value;
    if (segment != nullptr)
        *segment = low;
    return true;
}

double SpecificationTimeAboveLiquidus(const SpecificationPoints& points, double liquidus)
{
    int crossings[2] = {-1, -1};
    int found = 0;
    for (std::size_t i = 0; i + 1 < points.size() && found < 2; ++i) {
        const double low = std::min(points[i].value, points[i + 1].value);
        const double high = std::max(points[i].value, points[i + 1].value);
        // The range includes its lower end but not its upper, so a chain passing through a corner
        // exactly at the liquidus counts once there, and a flat segment does not count. The
        // built-in outer bound over 100 s crosses 217 at about 50.4 s and 73.8 s, which gives
        // about 23.3 s.
        if (low <= liquidus && liquidus < high)
            crossings[found++] = static_cast<int>(i);
    }
    if (found < 2)
        return 0.0;
    double entry = 0.0;
    double exit = 0.0;
    const auto e = static_cast<std::size_t>(crossings[0]);
    const auto x = static_cast<std::size_t>(crossings[1]);
    if (!specification_curve_local::SpecificationTimeAtValue(points[e], points[e + 1], liquidus, entry) ||
        !specification_curve_local::SpecificationTimeAtValue(points[x], points[x + 1], liquidus, exit))
        return 0.0;
    return exit - entry;
}

double SpecificationPeak(const SpecificationPoints& points)
{
    double peak = specification_curve_local::kSpecificationInvalidPeak;
    bool any = false;
    for (const SSpecificationPoint& point : points) {
        if (!IsValidFiniteValue(point.value))
            continue;
        // The first valid value replaces the marker instead of being compared with it, so the
        // marker cannot win over a real temperature.
        peak = any ? std::max(peak, point.value) : point.value;
        any = true;
    }
    return peak;
}

int SetSpecificationTemperature(CToleranceCurve& curve, int bound, int point, double celsius, double& applied)
{
    using namespace specification_curve_local;
    // The values of the bound enumeration are themselves trace indices, 0 and 4.
    SpecificationPoints own = ReadSpecificationPoints(curve.GetTrace(bound));
    const SpecificationPoints other = ReadSpecificationPoints(curve.GetTrace(SpecificationOtherBound(bound)));
    if (point < 0 || point >= static_cast<int>(own.size()))
        return 0;
    double limit = 0.0;
    // The limit is the other bound's value at this corner's time. Clamping gives corners before or
    // after the other bound its end value as the limit, as both bounds need not span the same
    // time.
    if (!InterpolateSpecificationPoints(other, static_cast<double>(own[static_cast<std::size_t>(point)].time), limit,
                                        true))
        return 0;
    double value = celsius;
    // With a lower bound of 220 at that time, 210 typed for the upper bound is stored as 220.
    if (bound == kSpecificationLower ? value > limit : value < limit)
        value = limit;
    own[static_cast<std::size_t>(point)].value = value;
    WriteSpecificationBound(curve, bound, own);
    applied = value;
    return 1;
}

int SetSpecificationDuration(CToleranceCurve& curve, int bound, int segment, long long durationMs)
{
    using namespace specification_curve_local;
    SpecificationPoints own = ReadSpecificationPoints(curve.GetTrace(bound));
    if (segment < 0 || segment + 1 >= static_cast<int>(own.size()))
        return 0;
    const long long duration = std::max(durationMs, kShortestSpecificationSegment);
    const auto at = static_cast<std::size_t>(segment);
    // For a segment from 10000 to 40000 ms set to 20000 ms the change is -10000, and all later
    // points move 10 s earlier with their spacing kept.
    const long long change = own[at].time + duration - own[at + 1].time;
    for (std::size_t i = at + 1; i < own.size(); ++i)
        own[i].time += change;
    WriteSpecificationBound(curve, bound, own);
    return 1;
}

int SetSpecificationSlope(CToleranceCurve& curve, int bound, int segment, double slopePerMs)
{
    using namespace specification_curve_local;
    const SpecificationPoints own = ReadSpecificationPoints(curve.GetTrace(bound));
    if (slopePerMs == 0.0 || segment < 0 || segment + 1 >= static_cast<int>(own.size()))
        return 0;
    const auto at = static_cast<std::size_t>(segment);
    const double rise = own[at + 1].value - own[at].value;
    // Without a rise no duration could produce the slope asked for.
    if (std::fabs(rise) < 1e-9)
        return 0;
    // The temperatures stay and the time gives way: a rise of 50 at 0.002 per ms takes about 25000
    // ms. When the quotient falls below 1000 ms the minimum applies, and the resulting slope
    // differs from the typed one.
    const auto duration = static_cast<long long>(std::trunc(rise / slopePerMs));
    return SetSpecificationDuration(curve, bound, segment, std::max(duration, kShortestSpecificationSegment));
}
