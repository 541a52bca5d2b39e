// Searches over a trace: extremes with their tie rules, level crossings,
// counts within a zoom, readings at the ends and the statistics of missing
// samples.
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/tests/probe_result_fixture.h"
#include "kalvix/model/probes/zoom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace probe_result_search_test {

namespace {

using probe_result_fixture::Trace;
using probe_result_fixture::Timed;

}  // namespace

TEST(ProbeResultSearch, ExtremesAndTheirTies)
{
    const CProbeResult trace = Trace({5, 7, 7, 3});
    double value = 0;
    int index = -1;
    CMilliseconds t;
    // The last argument settles ties: with 0 a later equal value wins, so the 7s at samples 1 and
    // 2 give index 2; with 1 the first is kept and gives 1. Samples lie 1000 ms apart from zero,
    // hence 2000 ms for sample 2.
    ASSERT_TRUE(trace.GetMaximum(value, index, t, 0));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(t.GetMilliseconds(), 2000);
    ASSERT_TRUE(trace.GetMaximum(value, index, t, 1));
    EXPECT_EQ(index, 1);
    // The plateau covers samples 1 and 2, whose middle falls between them; the later one is
    // expected.
    ASSERT_TRUE(trace.GetMaximumPlateauCentre(value, index, t));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(value, 7.0);
    ASSERT_TRUE(trace.GetMinimum(value, index, t));
    EXPECT_EQ(index, 3);

    // Markers are never extremes; no readings at all is no result.
    const CProbeResult marked = Trace({kSampleNoReading, 4, kSampleEventMark, 2});
    // Markers keep their place in the numbering, so the reading 4 is still sample 1 although the
    // sample before it is passed over.
    ASSERT_TRUE(marked.GetMaximum(value, index, t, 1));
    EXPECT_EQ(value, 4.0);
    EXPECT_EQ(index, 1);
    const CProbeResult empty = Trace({kSampleNoReading});
    // With nothing but a marker all three searches report failure through their return value; what
    // they leave in the output arguments is not checked.
    EXPECT_FALSE(empty.GetMaximum(value, index, t, 1));
    EXPECT_FALSE(empty.GetMinimum(value, index, t));
    EXPECT_FALSE(empty.GetMaximumPlateauCentre(value, index, t));

    // Just the readings 4 and 2 of the marked trace may enter the range. The highest comes first
    // in the argument list.
    double high = 0, low = 0;
    marked.GetRunsValueRange(high, low);
    EXPECT_EQ(high, 4.0);
    EXPECT_EQ(low, 2.0);
}

// The run's value range of a trace: its readings' (markers left out);
// without readings, or without a time base, the largest double's negative
// and the largest; a temperature trace's over-range readings left out,
// other traces' kept; the same whether the values keep their range or find
// it.
TEST(ProbeResultSearch, RunsValueRangeOfTheReadings)
{
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        std::vector<double> values;
        int measurementType;
        double highest;
        double lowest;
    };
    // A row gives the values, the measurement type, then the highest before the lowest. The last
    // two rows hold the same values and differ in type alone: type 0 drops kMeasurementRangeTop
    // and gives 30, type 3 keeps it as the highest.
    const Case cases[] = {
        {"readings among markers", {kSampleNoReading, 4, kSampleEventMark, 2, 9, kSampleGap}, 0, 9, 2},
        {"markers only", {kSampleNoReading, kSampleGap}, 0, -kLargestDouble, kLargestDouble},
        {"minus infinity a reading", {-infinity, 3}, 0, 3, -infinity},
        {"a temperature's over-range reading left out", {20, kMeasurementRangeTop, 30}, 0, 30, 20},
        {"another type's kept", {20, kMeasurementRangeTop, 30}, 3, kMeasurementRangeTop, 20},
    };
    for (const Case& c : cases) {
        // Each row runs twice, once on fresh values and once after GetReadingsRange has already
        // been asked, so a range kept from that call has to give the same answer as one found on
        // demand.
        for (const bool rangeKept : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (rangeKept ? ", range kept" : ""));
            CProbeResult trace = Trace(c.values);
            trace.SetMeasurementType(c.measurementType);
            // Mind the order of the arguments: GetReadingsRange takes the lowest first,
            // GetRunsValueRange the highest first. Both are plain doubles, so a swap would still
            // compile.
            double lowest = 0.0;
            double highest = 0.0;
            if (rangeKept)
                trace.GetMeasurements()->GetReadingsRange(lowest, highest);
            // The return value is 1 even for the row with markers only; a caller recognises the
            // absence of readings by a highest that lies below the lowest.
            ASSERT_EQ(trace.GetRunsValueRange(highest, lowest), 1);
            EXPECT_EQ(highest, c.highest);
            EXPECT_EQ(lowest, c.lowest);
        }
    }
    // This trace gets its values through the raw measurements and no sample interval, so it has
    // readings 5 and 6 but no times for them. The result is the same inverted pair as for a trace
    // without readings.
    CProbeResult untimed(1);
    const double values[] = {5, 6};
    untimed.GetRawMeasurements()->AddValues(values, 2);
    // The values were added through the measurements and not through the trace, so the trace is
    // told to drop what it has cached before it is asked.
    untimed.InvalidateCache();
    double highest = 0.0;
    double lowest = 0.0;
    ASSERT_EQ(untimed.GetRunsValueRange(highest, lowest), 1);
    EXPECT_EQ(highest, -kLargestDouble);
    EXPECT_EQ(lowest, kLargestDouble);
}

// The extremes of long traces are those of a search reading by reading with
// the tolerance's rules (greater or less by 1e-9 or more; the last of equals
// within it when asked): chains of values closer than the tolerance that
// climb past it, the winner at either side of a border of 256 readings,
// markers and gaps among them, a NaN, and readings set only late.
TEST(ProbeResultSearch, ExtremesOfLongTracesFollowTheTolerance)
{
    // Reference search used for both extremes. It returns the winning index, or -1 without
    // readings, and leaves the winning value in best, which the caller starts at the far end of
    // the number range.
    auto plain = [](const std::vector<double>& v, bool highest, bool firstOfEquals, double& best) {
        int index = -1;
        for (int i = 0; i < static_cast<int>(v.size()); ++i) {
            const double x = v[static_cast<size_t>(i)];
            // Written as a negation so that a NaN is skipped too: every comparison with NaN is
            // false. Markers are skipped because they are not below kSampleNoReading.
            if (!(x < kSampleNoReading))
                continue;
            // The difference is taken from the current best, not from the first one. When a value
            // within the tolerance wins, best moves along with it, which is how a chain of tiny
            // steps can climb past the tolerance.
            const double d = x - best;
            const bool within = d > -1e-9 && d < 1e-9;
            // For the highest, a value wins when it is greater beyond the tolerance, or within it
            // when the last of equals is wanted. The lowest has no such choice: the first of
            // equals stays, whatever firstOfEquals says.
            const bool wins = highest ? (!within && x > best) || (!firstOfEquals && within)
                                      : !within && x < best;
            // The first reading is taken whatever its value, so the starting value of best cannot
            // decide the result.
            if (index < 0 || wins) {
                best = x;
                index = i;
            }
        }
        return index;
    };
    // Each case computes a reading from its index. In the climbing chain steps of 4e-10 are within
    // the tolerance, so with the first of equals kept the winner moves at every third sample
    // (1.2e-9 above the last winner), and otherwise at every sample. With 99.0 at 256 and 99.0 -
    // 5e-10 at 257, the first of equals is 256 and the last is 257, so the tie has to be settled
    // across the border.
    struct Case {
        const char* name;
        std::function<double(int)> value;
    } cases[] = {
        {"a chain climbing by less than the tolerance", [](int i) { return 50.0 + i * 4e-10; }},
        {"a chain falling by less than the tolerance", [](int i) { return 50.0 - i * 4e-10; }},
        {"equal plateaus, the last a hair higher",
         [](int i) { return i < 300 ? 10.0 * i / 300 : i < 700 ? 10.0 : 10.0 + 5e-10; }},
        // Blocks of 256 readings follow the first set one.
        {"the winner last before a block border", [](int i) { return i == 256 ? 99.0 : i == 257 ? 99.0 - 5e-10 : 1.0; }},
        {"the winner first after a block border", [](int i) { return i == 257 ? 99.0 : i == 256 ? 99.0 - 5e-10 : -1.0; }},
        {"lone extremes at odd and even places",
         [](int i) { return i == 131 ? 70.0 : i == 612 ? -70.0 : i == 613 ? 70.0 + 5e-10 : 0.0; }},
        {"markers and gaps among the readings",
         [](int i) { return i % 7 == 0 ? kSampleNoReading : i % 11 == 0 ? kSampleEventMark : (i * 37) % 101 * 0.5; }},
        {"a NaN among them", [](int i) { return i == 400 ? std::nan("") : (i * 53) % 97 - 40.0; }},
        {"readings set only late", [](int i) { return i < 600 ? kSampleNoReading : 3.0 + (i % 13) * 1e-10; }},
        {"negative readings of a freezer", [](int i) { return -40.0 + ((i * 7919) % 1000) * 1e-3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A thousand readings span several blocks of 256 and leave an incomplete one at the end.
        std::vector<double> v(1000);
        for (int i = 0; i < 1000; ++i)
            v[static_cast<size_t>(i)] = c.value(i);
        const CProbeResult trace = Trace(v);
        // Both tie rules run on the same trace; want is set afresh each time because the reference
        // search overwrites it.
        for (int firstOfEquals : {0, 1}) {
            double want = -kLargestDouble;
            const int at = plain(v, true, firstOfEquals != 0, want);
            double value = 0;
            int index = -1;
            CMilliseconds t;
            ASSERT_EQ(trace.GetMaximum(value, index, t, firstOfEquals) != 0, at >= 0);
            if (at >= 0) {
                EXPECT_EQ(index, at);
                // Compared exactly, without a tolerance: the value returned must be that of the
                // winning sample itself, not of a neighbour that counts as equal.
                EXPECT_EQ(value, want);
            }
        }
        // The search for the lowest starts from the largest double and runs once, since GetMinimum
        // takes no argument for ties.
        double want = kLargestDouble;
        const int at = plain(v, false, true, want);
        double value = 0;
        int index = -1;
        CMilliseconds t;
        ASSERT_EQ(trace.GetMinimum(value, index, t) != 0, at >= 0);
        if (at >= 0) {
            EXPECT_EQ(index, at);
            EXPECT_EQ(value, want);
        }
    }
}

// Sample i holds the value i, so the lowest and highest found name the first and last sample that
// the window took in.
TEST(ProbeResultSearch, ValueRangeInAWindow)
{
    std::vector<double> v;
    for (int i = 0; i < 20; ++i)
        v.push_back(i);
    CProbeResult trace = Trace(v);
    double high = 0, low = 0;
    // The end of the window is exclusive here: sample 10 lies exactly at 10000 ms and is left out,
    // so the highest is 9.
    trace.GetValueRangeInWindow(CZoom(CMilliseconds(0), CMilliseconds(10000), 0, 0), high, low, 0);
    EXPECT_EQ(low, 0.0);
    EXPECT_EQ(high, 9.0);
    // The window is relative: a start time and an alignment offset move it.
    trace.SetStartTime(CMilliseconds(3000));
    trace.SetAlignmentOffset(CMilliseconds(2000));
    // The start time and the offset add up to 5000 ms, which is added to the window's times to
    // reach the samples. 0 to 4000 becomes 5000 to 9000: samples 5 to 8, with 9 at the excluded
    // end.
    trace.GetValueRangeInWindow(CZoom(CMilliseconds(0), CMilliseconds(4000), 0, 0), high, low, 1);
    EXPECT_EQ(low, 5.0);
    EXPECT_EQ(high, 8.0);
    EXPECT_TRUE(trace.GetValueRangeInZoom(CZoom(CMilliseconds(0), CMilliseconds(4000), 0, 0), high, low, 1));
    // The last sample lies at 19000 ms, well before this window, and a zoom without readings is
    // reported by the return value.
    EXPECT_FALSE(trace.GetValueRangeInZoom(CZoom(CMilliseconds(90000), CMilliseconds(99000), 0, 0), high, low, 1));
}

TEST(ProbeResultSearch, ReadingsAtTheEnds)
{
    const CProbeResult trace = Trace({kSampleNoReading, 12, 14, kSampleNoValue});
    double value = 0;
    int index = -1;
    ASSERT_TRUE(trace.GetFirstValidValue(value, &index));
    EXPECT_EQ(value, 12.0);
    EXPECT_EQ(index, 1);
    ASSERT_TRUE(trace.GetLastValidValue(value));
    EXPECT_EQ(value, 14.0);
    // A window that opens at 2000 ms passes over the 12 at sample 1, so the first valid value
    // becomes the 14 at sample 2.
    ASSERT_TRUE(trace.GetFirstValidValueInWindow(value, &index, CMilliseconds(2000), CMilliseconds(9000)));
    EXPECT_EQ(index, 2);
    // The sample at 3000 ms holds a marker, so this window has no reading to offer.
    EXPECT_FALSE(trace.GetFirstValidValueInWindow(value, &index, CMilliseconds(3000), CMilliseconds(3000)));
    // The second index is subtracted from the first: 14 - 12. An index outside the four samples,
    // such as 4 or -1, gives kSampleOutside instead of a difference.
    EXPECT_EQ(trace.GetValueDifference(2, 1), 2.0);
    EXPECT_EQ(trace.GetValueDifference(2, 4), kSampleOutside);
    EXPECT_EQ(trace.GetValueDifference(-1, 1), kSampleOutside);
    double rise = 0;
    // The rise is measured from the first reading, 12 at sample 1, and not from sample 0. A sample
    // that holds a marker (0) or does not exist (9) has no rise.
    ASSERT_TRUE(trace.GetRiseFromFirstValid(2, rise));
    EXPECT_EQ(rise, 2.0);
    EXPECT_FALSE(trace.GetRiseFromFirstValid(0, rise));
    EXPECT_FALSE(trace.GetRiseFromFirstValid(9, rise));
}

TEST(ProbeResultSearch, ResolutionAndMissedSamples)
{
    // 20.5, -2.5 and 30.0 are all multiples of 0.5, which gives the coarse resolution; a single
    // 20.3 is enough for 0.1. Without readings or without samples 0.1 is the answer as well.
    EXPECT_EQ(Trace({20.5, -2.5, 30.0}).GetValueResolution(), 0.5);
    EXPECT_EQ(Trace({20.5, 20.3}).GetValueResolution(), 0.1);
    EXPECT_EQ(Trace({kSampleNoReading}).GetValueResolution(), 0.1);
    EXPECT_EQ(CProbeResult(0).GetValueResolution(), 0.1);

    const CProbeResult trace =
        Trace({1, kSampleNoValue, kSampleNoValue, 2, kSampleNoValue, kSampleNoValue, 3, kSampleNoValue});
    int count = 0, total = 0, start = -1, length = -1;
    // Five of the eight samples are kSampleNoValue, in runs of two, two and one. Start and length
    // describe the longest run, and of the two equally long ones the first, at sample 1.
    ASSERT_TRUE(trace.GetNoValueStatistics(count, total, start, length));
    EXPECT_EQ(count, 5);
    EXPECT_EQ(total, 8);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(length, 2);
    CProbeResult cleared(0);
    cleared.ClearData();
    EXPECT_FALSE(cleared.GetNoValueStatistics(count, total, start, length));
}

TEST(ProbeResultSearch, IndexesAndCountsAtALevel)
{
    const CProbeResult trace = Trace({10, kSampleNoReading, 30, 30, 50});
    int index = -1;
    // The marker at sample 1 is numerically larger than any reading, so a bare comparison with the
    // level would stop there instead of at sample 2.
    ASSERT_TRUE(trace.FindFirstIndexAtOrAbove(29.9999999999, index));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(trace.FindFirstIndexAtOrAbove(60, index));
    // Occurrences are counted from 1: the 30s at samples 2 and 3 are the first and second. Asking
    // for a third, or for number 0, gives -1.
    EXPECT_EQ(trace.FindNthIndexEqualTo(30, 2), 3);
    EXPECT_EQ(trace.FindNthIndexEqualTo(30, 3), -1);
    EXPECT_EQ(trace.FindNthIndexEqualTo(30, 0), -1);
    // A null zoom counts over the whole trace: 30, 30 and 50.
    EXPECT_EQ(trace.CountSamplesAtOrAbove(30, nullptr), 3);
    // The zoom covers samples 1 to 3 with its end included: the 30 at exactly 3000 ms counts,
    // unlike at the end of the window in GetValueRangeInWindow.
    const CZoom middle(CMilliseconds(1000), CMilliseconds(3000), 0, 100);
    EXPECT_EQ(trace.CountSamplesAtOrAbove(30, &middle), 2);
    const CZoom before(CMilliseconds(-5000), CMilliseconds(-1000), 0, 100);
    EXPECT_EQ(trace.CountSamplesAtOrAbove(0, &before), 0);
}

// The first sample at or above a level: a value within the numeric
// tolerance below it counts, samples without a reading (or NaN) never do,
// and an invalid level is never reached; the same where the samples are
// taken eight at a time (in the first eight, a later eight, after the last
// whole eight), and where the values keep the range of their readings.
TEST(ProbeResultSearch, FirstIndexAtOrAboveALevel)
{
    // Puts count readings of 10 in front of the given values, so that the first given value lands
    // on index count: tens(13, {30, 10, 10}) has its 30 at 13, inside the second eight.
    const auto tens = [](int count, std::vector<double> after) {
        std::vector<double> values(static_cast<size_t>(count), 10.0);
        values.insert(values.end(), after.begin(), after.end());
        return values;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* name;
        std::vector<double> values;
        double level;
        bool found;
        int index;
    };
    // For the level 30 a reading of 30 - 5e-10 counts as reached and 30 - 5e-9 does not. Rows that
    // find nothing expect index 0. The invalid level must stay unreached even though a sample of
    // 1e15 is present.
    const Case cases[] = {
        {"first of equal values", {10, 30, 30}, 30, true, 1},
        {"within the tolerance below", {10, 30 - 5e-10, 31}, 30, true, 1},
        {"just beyond the tolerance below", {10, 30 - 5e-9, 31}, 30, true, 2},
        {"no reading is passed over", {kSampleNoReading, 10, 40}, 20, true, 2},
        {"negative readings", {-40, -30, -20}, -30, true, 1},
        {"never reached", {10, 20}, 30, false, 0},
        {"the highest within the tolerance below", {10, 30 - 5e-10, 20}, 30, true, 1},
        {"the highest just beyond the tolerance below", {10, 30 - 5e-9, 20}, 30, false, 0},
        {"only markers", {kSampleNoReading, kSampleGap}, -1e6, false, 0},
        {"an invalid level", {10, kSampleNoReading, 1e15}, kUnsetValue, false, 0},
        {"no samples", {}, 10, false, 0},
        {"in a later eight", tens(13, {30, 10, 10}), 30, true, 13},
        {"the last of an eight", tens(15, {30}), 30, true, 15},
        {"within the tolerance in a later eight", tens(9, {30 - 5e-10, 10, 10, 10, 10, 10, 10}), 30, true, 9},
        {"no reading and NaN passed over in an eight",
         {kSampleNoReading, nan, 10, 10, 10, 10, 10, 10, 10, 10, 30}, 20, true, 10},
        {"after the last whole eight", tens(18, {40}), 20, true, 18},
        {"never reached over eights", tens(20, {}), 30, false, 0},
        {"an invalid level over eights", tens(8, {kSampleNoReading, kSampleNoReading, 1e15, 10, 10, 10, 10, 10, 1e15}),
         kUnsetValue, false, 0},
    };
    for (const Case& c : cases) {
        // With the range kept, the highest reading is known before the search. It may lie just
        // under the level and still count, so an early answer taken from it has to allow for the
        // tolerance.
        for (const bool rangeKept : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (rangeKept ? ", range kept" : ""));
            const CProbeResult trace = Trace(c.values);
            double lowest = 0.0;
            double highest = 0.0;
            if (rangeKept)
                trace.GetMeasurements()->GetReadingsRange(lowest, highest);
            // Starts at -1 so that the 0 expected after a failed search shows that the call has
            // written it.
            int index = -1;
            EXPECT_EQ(trace.FindFirstIndexAtOrAbove(c.level, index) != 0, c.found);
            EXPECT_EQ(index, c.index);
        }
    }
}

TEST(ProbeResultSearch, LevelTimes)
{
    const CProbeResult rising = Trace({120, 90, 80, 110, 130});
    struct Case
    {
        const char* name;
        double level;
        // atOrAbove selects the side looked for, 1 for above and 0 for below. Setting otherSide
        // does not rule out a trace that begins on the side asked for: 120 at the start answers
        // the level 100 with time 0.
        int atOrAbove, otherSide;
        int ok;
        long long time;
    } cases[] = {
        {"at or above", 100, 1, 0, 1, 0},
        {"at or below", 100, 0, 0, 1, 1000},
        {"above, run starts above", 100, 1, 1, 1, 0},
        {"below from above", 100, 0, 1, 1, 1000},
        {"above after being below", 125, 1, 1, 1, 4000},
        {"never", 200, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Starts at -1 because a level that is not reached is expected to set the time to 0.
        CMilliseconds t(-1);
        EXPECT_EQ(rising.FindLevelTime(c.level, t, c.atOrAbove, c.otherSide), c.ok) << c.name;
        EXPECT_EQ(t.GetMilliseconds(), c.time) << c.name;
    }
    // Crossing down from the other side, with the run starting below.
    const CProbeResult low = Trace({50, 150, 160, 90});
    CMilliseconds t;
    ASSERT_TRUE(low.FindLevelTime(100, t, 0, 1));
    EXPECT_EQ(t.GetMilliseconds(), 0);
    const CProbeResult high = Trace({150, 160, 90});
    ASSERT_TRUE(high.FindLevelTime(100, t, 0, 1));
    // The trace begins above 100, and the first sample below it is the 90 at index 2.
    EXPECT_EQ(t.GetMilliseconds(), 2000);

    // Only temperatures have level times.
    CProbeResult humidity = Trace({50, 60});
    humidity.SetMeasurementType(3);
    // The 60 at sample 1 would reach the level 55, so it is the type alone that makes this fail.
    EXPECT_FALSE(humidity.FindLevelTime(55, t, 1, 0));

    CMilliseconds t1, t2;
    const CProbeResult twoLevels = Trace({150, 80, 100, 120, 180, 210});
    // The first level counts only once the trace has been below it: the 150 at the start is passed
    // over, 80 goes under, and 100 at sample 2 gives 2000 ms. The second level is then reached by
    // the 210 at sample 5.
    ASSERT_TRUE(twoLevels.FindTwoLevelTimes(100, t1, 200, t2));
    EXPECT_EQ(t1.GetMilliseconds(), 2000);
    EXPECT_EQ(t2.GetMilliseconds(), 5000);
    // This trace is above 100 from the start and does not go below it, so there is no rise through
    // the first level to time.
    EXPECT_FALSE(Trace({150, 180, 210}).FindTwoLevelTimes(100, t1, 200, t2));
}

TEST(ProbeResultSearch, RiseToPeak)
{
    std::vector<double> v = {20, 25, 31, 29, 30, 32, 34, 36, 38, 39, 40, 35};
    const CProbeResult trace = Trace(v);
    CMilliseconds duration;
    int rise = 0, peak = 0;
    // The rise begins at the 31 of sample 2 and the dip to 29 after it does not restart it. The
    // peak is the 40 at sample 10, so the duration is (10 - 2) * 1000 ms.
    ASSERT_TRUE(trace.GetRiseToPeakTime(duration, rise, peak));
    EXPECT_EQ(rise, 2);
    EXPECT_EQ(peak, 10);
    EXPECT_EQ(duration.GetMilliseconds(), 8000);
    EXPECT_FALSE(Trace({20, 25, 29}).GetRiseToPeakTime(duration, rise, peak));
    // A failed search overwrites the rise index with -1; the 2 of the earlier call does not
    // linger.
    EXPECT_EQ(rise, -1);
}

TEST(ProbeResultSearch, TimeAboveALevelAroundAnIndex)
{
    // Excursion over 100 from sample 2 to 4; a second one at 7.
    CProbeResult trace = Trace({90, 95, 110, 120, 105, 80, 70, 130, 60});
    CMilliseconds above, first;
    double low = 0, high = 0;
    // From sample 3 the walk goes both ways while the values stay above 100 and takes in samples 2
    // to 4. Each counts a whole interval, giving 3000 ms. A lower bound of -1 and an upper limit
    // of 0 leave the walk unrestricted.
    ASSERT_TRUE(trace.GetTimeAboveLevelWindowEx(3, 100, above, first, low, high, -1, 0));
    EXPECT_EQ(above.GetMilliseconds(), 3000);
    EXPECT_EQ(first.GetMilliseconds(), 2000);
    EXPECT_EQ(high, 120.0);
    // The lower bound keeps the walk back from reaching the excursion start.
    ASSERT_TRUE(trace.GetTimeAboveLevelWindowEx(4, 100, above, first, low, high, 2, 0));
    // The bound itself is excluded: with 2 as the bound, samples 3 and 4 remain.
    EXPECT_EQ(above.GetMilliseconds(), 2000);
    EXPECT_EQ(first.GetMilliseconds(), 3000);
    // A bound below the first sample never walks past it.
    ASSERT_TRUE(trace.GetTimeAboveLevelWindowEx(3, 100, above, first, low, high, -50, 0));
    EXPECT_EQ(above.GetMilliseconds(), 3000);
    // An upper limit ends the walk.
    ASSERT_TRUE(trace.GetTimeAboveLevelWindowEx(2, 100, above, first, low, high, -1, 3));
    // The upper limit is excluded as well, so from sample 2 with limit 3 a single interval is
    // left.
    EXPECT_EQ(above.GetMilliseconds(), 1000);
    // Index 9 is one past the last sample, and in the next check the sample asked about holds a
    // marker; neither has an excursion around it.
    EXPECT_FALSE(trace.GetTimeAboveLevelWindowEx(9, 100, above, first, low, high, -1, 0));
    EXPECT_FALSE(Trace({kSampleNoReading, 5}).GetTimeAboveLevelWindowEx(0, 1, above, first, low, high, -1, 0));

    // Segments with another interval count with theirs.
    CProbeResult twoRates = Trace({110, 110, 110, 110, 90});
    // From sample 2 on the interval is 250 ms. The four samples above 100 therefore count 2 * 1000
    // + 2 * 250 = 2500 ms.
    const CSampleInterval fast(CMilliseconds(250), 2u, CMilliseconds(2000));
    twoRates.AddSampleInterval(&fast);
    ASSERT_TRUE(twoRates.GetTimeAboveLevelWindowEx(0, 100, above, first, low, high, -1, 0));
    EXPECT_EQ(above.GetMilliseconds(), 2500);
}

TEST(ProbeResultSearch, ExcursionOfATimedTrace)
{
    const CProbeResult trace = Timed({50, 150, 150, 50}, {0, 1000, 3000, 4000});
    CMilliseconds duration, start, end;
    // Start and end are interpolated between samples: 100 lies halfway from 50 to 150, so the
    // start is 500 ms, midway between 0 and 1000, and the end 3500 ms, midway between 3000 and
    // 4000.
    ASSERT_TRUE(trace.GetExcursionAboveLevel(100, duration, start, end));
    EXPECT_EQ(start.GetMilliseconds(), 500);
    EXPECT_EQ(end.GetMilliseconds(), 3500);
    EXPECT_EQ(duration.GetMilliseconds(), 3000);

    const CProbeResult endsAbove = Timed({150, 160}, {0, 2000});
    // Without a crossing at either end, the excursion is bounded by the times of the first and
    // last samples.
    ASSERT_TRUE(endsAbove.GetExcursionAboveLevel(100, duration, start, end));
    EXPECT_EQ(start.GetMilliseconds(), 0);
    EXPECT_EQ(end.GetMilliseconds(), 2000);

    // The values do cross 100, but a trace built by Trace and not by Timed yields no excursion.
    EXPECT_FALSE(Trace({50, 150}).GetExcursionAboveLevel(100, duration, start, end));
}

}  // namespace probe_result_search_test
