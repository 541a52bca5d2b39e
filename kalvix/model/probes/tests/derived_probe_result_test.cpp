/*
 * Pins the calculated probe traces: their kind numbers, their two lists of source probes, their
 * stored bytes and the values they work out. The helpers build plain recorded traces and read raw
 * values back as vectors, so whole results can be compared at once. Slopes come from one Calculate
 * call over a source trace, while means and spreads grow by one AppendStep a time step. The
 * storage tests set a hand-written byte tail behind the record of a plain trace and read the same
 * bytes back. Where no result can be formed, a filler value is expected in its place.
 */
#include "kalvix/model/probes/derived_probe_result.h"

#include "kalvix/testing/model_b_fixture.h"

#include "kalvix/logger/measurements.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/foundation/maths/unset.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace derived_probe_result_test {

using model_a::ArchiveBytes;
using model_a::Bytes;
using model_b::FromBytes;
using model_b::ToBytes;

namespace {

// The largest finite double. It fills a slot of a slope, a mean or a spread that has no result,
// and it lies at or above kUnsetNoReading, which the segment test below uses to tell filler from
// slopes.
constexpr double kNoSlope = 1.7976931348623157e308;

// One segment from 0 at the interval.
CProbeResult Trace(const std::vector<double>& values, long long intervalMs)
{
    // The last argument 0 asks for one segment over all values; 1 would give each sample a segment
    // of its own.
    CProbeResult trace(3);
    trace.SetData(values.data(), static_cast<int>(values.size()), CMilliseconds(intervalMs), 0);
    return trace;
}

std::vector<double> RawOf(const CProbeResult& trace)
{
    // Reads the raw list and not an edited copy, so the tests see what was stored in the trace. A
    // trace without a list gives an empty vector.
    std::vector<double> out;
    const CMeasurements* raw = trace.GetRawMeasurements();
    for (int i = 0; raw && i < raw->GetCount(); ++i)
        out.push_back(raw->GetValue(i));
    return out;
}

// t^2 with t the sample time in seconds.
std::vector<double> Squares(int count, double stepSeconds)
{
    // Each time is worked out from its index instead of being summed up, so no rounding error
    // builds along the series. A step of 2 s gives 0, 4, 16, 36.
    std::vector<double> v;
    for (int i = 0; i < count; ++i)
        v.push_back((i * stepSeconds) * (i * stepSeconds));
    return v;
}

}  // namespace

TEST(DerivedProbeResult, KindsAndDefaults)
{
    // The probe is held by unique_ptr, so a case can't be copied and the loop below has to take it
    // by reference.
    struct Case {
        std::unique_ptr<CDerivedProbeResult> probe;
        int kind;
        int combines;
        int mean;
    };
    // The kind numbers are written into stored records, so a changed number would make existing
    // records read as another kind. Here 5 is a probe number; the three cases made without an
    // argument start at 0.
    Case cases[4] = {
        {std::make_unique<CDerivedProbeResult>(5), 16, 0, 0},
        {std::make_unique<CFirstDerivativeDerivedProbeResult>(), 1, 0, 0},
        {std::make_unique<CMeanDerivedProbeResult>(), 2, 1, 1},
        {std::make_unique<CMaximumPeakDifferenceDerivedProbeResult>(), 11, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(c.probe->GetDerivedKind(), c.kind);
        EXPECT_EQ(c.probe->CombinesProbes(), c.combines);
        // Checked against the same column as CombinesProbes: for these four kinds the two
        // questions have one answer.
        EXPECT_EQ(c.probe->IsMultiProbe(), c.combines);
        EXPECT_EQ(c.probe->IsMean(), c.mean);
        EXPECT_EQ(c.probe->IsDerived(), 1);
        EXPECT_EQ(c.probe->GetStoredSetting1(), 1);
        EXPECT_EQ(c.probe->GetStoredSetting2(), 8);
        EXPECT_EQ(c.probe->GetSourceProbeCount(0), 0);
        EXPECT_EQ(c.probe->GetSourceProbeCount(1), 0);
        // Every kind is stored under the one class record.
        EXPECT_EQ(c.probe->GetRuntimeClass(), RUNTIME_CLASS(CDerivedProbeResult));
    }
    EXPECT_EQ(cases[0].probe->GetProbeNumber(), 5);
    EXPECT_EQ(cases[1].probe->GetProbeNumber(), 0);

    // CreateObject hands over a new object that the caller must delete, so the unique_ptr takes it
    // at once. An object made this way starts as kind 16 with probe number 0, until a record is
    // read into it.
    std::unique_ptr<CObject> created(RUNTIME_CLASS(CDerivedProbeResult)->CreateObject());
    auto* fromFile = dynamic_cast<CDerivedProbeResult*>(created.get());
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->GetProbeNumber(), 0);
    EXPECT_EQ(fromFile->GetDerivedKind(), 16);
}

TEST(DerivedProbeResult, SourceListsAnswerOutsideTheirRange)
{
    CDerivedProbeResult probe;
    // List 1 becomes 4, 7, 9. The next call puts 2 into list 0 through AddSourceIndex, which fills
    // the same lists as AddSourceProbe.
    for (int p : {4, 7, 9})
        probe.AddSourceProbe(p, 1);
    probe.AddSourceIndex(2, 0);
    probe.AddSourceProbe(8, 5);   // no such list
    EXPECT_EQ(probe.GetSourceProbeCount(1), 3);
    EXPECT_EQ(probe.GetSourceProbeCount(0), 1);
    EXPECT_EQ(probe.GetSourceProbeCount(5), 0);

    struct Case {
        // An index past the end, a negative index and an unknown list all answer -1. Since -1 can
        // also be a stored entry, as in the storage test below, the count is what tells whether an
        // entry exists.
        int index, list, expected;
    } cases[] = {{0, 1, 4}, {2, 1, 9}, {3, 1, -1}, {-1, 1, -1}, {0, 0, 2}, {1, 0, -1}, {0, 2, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(probe.GetSourceProbe(c.index, c.list), c.expected) << c.index << "," << c.list;

    // Removal goes by position, not by probe number, and reports 0 when the position doesn't
    // exist. Taking out position 1 turns 4, 7, 9 into 4, 9, so position 1 then reads 9.
    EXPECT_EQ(probe.RemoveSourceProbe(3, 1), 0);
    EXPECT_EQ(probe.RemoveSourceProbe(-1, 1), 0);
    EXPECT_EQ(probe.RemoveSourceProbe(1, 1), 1);
    EXPECT_EQ(probe.GetSourceProbe(1, 1), 9);
    // These two getters answer from the same list as GetSourceProbe.
    EXPECT_EQ(probe.GetSourceChannel(0, 1), 4);
    EXPECT_EQ(probe.GetSourceProbeIndex(1, 1), 9);
}

TEST(DerivedProbeResult, CopiesCarryTheDerivedFields)
{
    // The source is of a subclass while the copies are of the base class, which shows that kind 11
    // travels as a field and doesn't depend on the class of the copy.
    CMaximumPeakDifferenceDerivedProbeResult source(4);
    const double values[] = {10.0, kUnsetNoReading, -2.5};
    source.SetData(values, 3, CMilliseconds(1000), 0);
    source.AddSourceProbe(1, 0);
    source.AddSourceProbe(2, 1);
    source.SetStoredSetting2(0);
    source.SetCalculated(1);

    // The offset is added to readings and not to markers: 10.0 becomes 15.0 and -2.5 becomes 2.5,
    // while kUnsetNoReading must stay exactly as it is or it would no longer be recognised.
    CDerivedProbeResult shifted(source, 5.0);
    EXPECT_EQ(RawOf(shifted), (std::vector<double>{15.0, kUnsetNoReading, 2.5}));
    EXPECT_EQ(shifted.GetDerivedKind(), 11);
    EXPECT_EQ(shifted.GetStoredSetting2(), 0);
    EXPECT_EQ(shifted.GetSourceProbe(0, 0), 1);
    EXPECT_EQ(shifted.GetSourceProbe(0, 1), 2);
    EXPECT_EQ(shifted.IsCalculated(), 1);
    EXPECT_EQ(shifted.GetProbeNumber(), 4);
    EXPECT_EQ(RawOf(source), (std::vector<double>{10.0, kUnsetNoReading, -2.5}));

    CDerivedProbeResult assigned;
    assigned = source;
    // Assigning to itself must not empty the lists or the values before they are read.
    assigned = assigned;
    EXPECT_EQ(assigned.GetDerivedKind(), 11);
    EXPECT_EQ(assigned.GetSourceProbeCount(1), 1);
    EXPECT_EQ(RawOf(assigned), RawOf(source));

    // From a recorded trace only the trace part comes over.
    CDerivedProbeResult fromPlain;
    // Kind and list are set before the copy, so that the checks after it can tell kept fields from
    // defaults.
    fromPlain.SetDerivedKind(2);
    fromPlain.AddSourceProbe(6, 0);
    CProbeResult plain = Trace({1.0, 2.0}, 500);
    fromPlain.CopyFrom(&plain);
    EXPECT_EQ(RawOf(fromPlain), (std::vector<double>{1.0, 2.0}));
    EXPECT_EQ(fromPlain.GetDerivedKind(), 2);
    EXPECT_EQ(fromPlain.GetSourceProbe(0, 0), 6);
    // From a derived source the lists are replaced, not added to: entry 0 changes from 6 to 1.
    fromPlain.CopyFrom(&source);
    EXPECT_EQ(fromPlain.GetDerivedKind(), 11);
    EXPECT_EQ(fromPlain.GetSourceProbe(0, 0), 1);
}

TEST(DerivedProbeResult, StoredAfterTheTraceAndReadBackAsTheBaseKind)
{
    CMeanDerivedProbeResult mean(7);
    const double values[] = {20.0, 21.5, 23.0};
    mean.SetData(values, 3, CMilliseconds(2000), 0);
    mean.SetStoredSetting2(0);
    mean.AddSourceProbe(0, 0);
    mean.AddSourceProbe(2, 0);
    mean.AddSourceProbe(-1, 1);

    // Constructing a plain trace from the mean takes its trace part alone, which gives the bytes
    // that must come before the tail.
    CProbeResult trace(mean);   // the same trace part as a recorded trace
    ArchiveBytes tail;
    // After the class record come the kind 2, the two settings 1 and 0, then list 0 as a count of
    // 2 with entries 0 and 2, and list 1 as a count of 1 with entry -1.
    tail.Class("CDerivedProbeResult", 3).I32(2).I32(1).I32(0).I32(2).I32(0).I32(2).I32(1).I32(-1);
    Bytes expected = ToBytes(trace);
    expected.insert(expected.end(), tail.bytes.begin(), tail.bytes.end());
    EXPECT_EQ(ToBytes(mean), expected);

    CDerivedProbeResult back;
    // Reads the hand-built bytes rather than fresh output, so the reader is held to the pinned
    // layout and not just to what the writer happens to produce.
    ASSERT_TRUE(FromBytes(expected, back));
    EXPECT_EQ(back.GetDerivedKind(), 2);
    EXPECT_EQ(back.CombinesProbes(), 0);   // the kind's class is not restored
    EXPECT_EQ(back.GetProbeNumber(), 7);
    EXPECT_EQ(RawOf(back), (std::vector<double>{20.0, 21.5, 23.0}));
    EXPECT_EQ(back.GetStoredSetting1(), 1);
    EXPECT_EQ(back.GetStoredSetting2(), 0);
    EXPECT_EQ(back.GetSourceProbeCount(0), 2);
    EXPECT_EQ(back.GetSourceProbe(1, 0), 2);
    EXPECT_EQ(back.GetSourceProbe(0, 1), -1);
}

TEST(DerivedProbeResult, OlderSchemasLeaveListsAlone)
{
    CProbeResult trace = Trace({1.0}, 1000);
    const Bytes head = ToBytes(trace);
    // Schema 1 ends after the kind and the two settings, schema 2 adds list 0 and schema 3 adds
    // list 1. The tail 2, 5, 6 in the second case is a count followed by two entries.
    struct Case {
        int schema;
        ArchiveBytes fields;
        int countA, countB;
    } cases[] = {
        {1, ArchiveBytes().I32(1).I32(3).I32(0), 0, 0},
        {2, ArchiveBytes().I32(1).I32(3).I32(0).I32(2).I32(5).I32(6), 2, 0},
        {3, ArchiveBytes().I32(11).I32(3).I32(0).I32(0).I32(1).I32(9), 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.schema);
        Bytes bytes = head;
        ArchiveBytes cls;
        cls.Class("CDerivedProbeResult", c.schema);
        bytes.insert(bytes.end(), cls.bytes.begin(), cls.bytes.end());
        bytes.insert(bytes.end(), c.fields.bytes.begin(), c.fields.bytes.end());
        // A new object for each schema, so a list that the record lacks must be found empty.
        CDerivedProbeResult back;
        ASSERT_TRUE(FromBytes(bytes, back));
        EXPECT_EQ(back.GetStoredSetting1(), 3);
        EXPECT_EQ(back.GetSourceProbeCount(0), c.countA);
        EXPECT_EQ(back.GetSourceProbeCount(1), c.countB);
    }

    // A later schema, a cut list and a damaged count are refused.
    Bytes later = head, cut = head, damaged = head;
    // The fields are a complete schema 3 layout, so the number 4 is the one reason to refuse it.
    // The cut record promises three entries and holds one; the damaged one has a count of -4.
    const Bytes l = ArchiveBytes().Class("CDerivedProbeResult", 4).I32(1).I32(1).I32(0).I32(0).I32(0).bytes;
    const Bytes c = ArchiveBytes().Class("CDerivedProbeResult", 3).I32(1).I32(1).I32(0).I32(3).I32(1).bytes;
    const Bytes d = ArchiveBytes().Class("CDerivedProbeResult", 3).I32(1).I32(1).I32(0).I32(-4).bytes;
    later.insert(later.end(), l.begin(), l.end());
    cut.insert(cut.end(), c.begin(), c.end());
    damaged.insert(damaged.end(), d.begin(), d.end());
    CDerivedProbeResult back;
    EXPECT_FALSE(FromBytes(later, back));
    EXPECT_FALSE(FromBytes(cut, back));
    EXPECT_FALSE(FromBytes(damaged, back));
}

TEST(FirstDerivative, SlopeOverCentredWindows)
{
    // t^2 sampled every 2 s: a centred least-squares slope is exactly 2t.
    const CProbeResult source = Trace(Squares(12, 2.0), 2000);
    struct Case {
        long long window;
        int half;       // samples on each side
        bool forward;   // the window is a sample and the next one
    } cases[] = {
        {10000, 3, false},   // 10 s / 2 s + 1 = 6 samples, half 3: seven samples
        {4000, 1, false},    // 3 samples, half 1
        {1000, 0, true},     // shorter than the interval: the next sample
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        CFirstDerivativeDerivedProbeResult derived;
        ASSERT_EQ(derived.Calculate(&source, CMilliseconds(c.window)), 1);
        const std::vector<double> got = RawOf(derived);
        ASSERT_EQ(got.size(), 12u);
        for (int i = 0; i < 12; ++i) {
            const double t = 2.0 * i;
            // With 12 samples, half 3 fits at samples 3 to 8, half 1 at 1 to 10, and the forward
            // window at 0 to 10. The others must hold the filler, not a slope from a shortened
            // window.
            const bool fits = c.forward ? i + 1 < 12 : (i - c.half >= 0 && i + c.half < 12);
            // The forward slope is ((t + 2)^2 - t^2) / 2 = 2t + 2, which is 2 above the slope at
            // the sample itself.
            if (!fits)
                EXPECT_EQ(got[static_cast<std::size_t>(i)], kNoSlope) << i;
            else
                EXPECT_NEAR(got[static_cast<std::size_t>(i)], c.forward ? 2.0 * t + 2.0 : 2.0 * t, 1e-9) << i;
        }
        // The result takes over the time model of the source, so slope i belongs to the time of
        // source sample i.
        EXPECT_EQ(derived.GetSampleIntervalCount(), 1);
        EXPECT_EQ(derived.GetSegmentInterval(0).GetMilliseconds(), 2000);
    }
}

TEST(FirstDerivative, EachSegmentOnItsOwnAcrossAMissingReading)
{
    // A ramp of 3 per second with a missing reading in the middle, then a
    // second segment at 1 s with a ramp of -1 per second.
    std::vector<double> values = {0, 6, 12, 18, kUnsetNoReading, 30, 36, 42};
    CProbeResult source(2);
    source.SetData(values.data(), static_cast<int>(values.size()), CMilliseconds(2000), 0);
    const double more[] = {100, 99, 98, 97};
    // The new segment starts at 16000 ms, where a ninth sample at 2000 ms would fall: 8 * 2000.
    source.AppendSegment(more, CMilliseconds(1000), CMilliseconds(16000), 4);
    // Edited values are not what the slope is taken of.
    source.CreateEditedCopy();
    // A slope taken of these equal values would be 0 throughout, so using the edited list would
    // show at once.
    source.GetEditedMeasurements()->SetAll(1.0);

    CFirstDerivativeDerivedProbeResult derived;
    // Calculate replaces the values but must leave the result's own probe number; the source has
    // number 2.
    derived.SetProbeNumber(9);
    ASSERT_EQ(derived.Calculate(&source, CMilliseconds(2000)), 1);
    EXPECT_FALSE(derived.HasEditedMeasurements());
    EXPECT_EQ(derived.GetProbeNumber(), 9);
    const std::vector<double> got = RawOf(derived);
    // First segment: window 2 samples, half 1, so three samples a window;
    // the fit leaves the missing reading out, so the windows next to it,
    // and its own, still have two readings and the ramp's slope. Second
    // segment: 3 samples, half 1; no window reaches across the change of
    // interval.
    const std::vector<double> expected = {kNoSlope, 3.0, 3.0, 3.0, 3.0, 3.0, 3.0, kNoSlope,
                                          kNoSlope, -1.0, -1.0, kNoSlope};
    // The missing sample 4 is fitted on 18 and 30, which lie 4 s apart: 12 / 4 = 3. Samples 7 and
    // 8 meet at the change of interval and get the filler.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        // Filler is a mark and must match exactly; a fitted slope is allowed rounding.
        if (expected[i] >= kUnsetNoReading)
            EXPECT_EQ(got[i], expected[i]) << i;
        else
            EXPECT_NEAR(got[i], expected[i], 1e-9) << i;
    }
    // The source is untouched.
    EXPECT_EQ(RawOf(source)[1], 6.0);
}

TEST(FirstDerivative, NothingToDifferentiate)
{
    CFirstDerivativeDerivedProbeResult derived;
    EXPECT_EQ(derived.Calculate(nullptr, CMilliseconds(1000)), 0);
    // No samples and no list are two different states: a new trace has an empty list, while
    // ClearData takes the list away. Both must return 0.
    CProbeResult empty(1);
    EXPECT_EQ(derived.Calculate(&empty, CMilliseconds(1000)), 0);
    CProbeResult cleared(1);
    cleared.ClearData();
    EXPECT_EQ(derived.Calculate(&cleared, CMilliseconds(1000)), 0);
    // A stretch too short for any window: every sample gets the filler.
    const CProbeResult one = Trace({5.0}, 1000);
    // The return value 1 says that there were samples to work on, not that a slope was found.
    ASSERT_EQ(derived.Calculate(&one, CMilliseconds(1000)), 1);
    EXPECT_EQ(RawOf(derived), (std::vector<double>{kNoSlope}));
}

TEST(CombinedProbes, StepsOfMeanAndSpread)
{
    // Low and high are entries of positions, not indices into values. In the first case 90 is at
    // index 2, so low is position 5, and 140 gives position 2; the mean is 330 / 3 and the spread
    // 140 - 90. Markers are left out of both, and on a tie the first position is taken for both
    // ends.
    struct Case {
        const char* name;
        std::vector<double> values;
        std::vector<int> positions;
        double mean, spread;
        int low, high;
    } cases[] = {
        {"three", {100.0, 140.0, 90.0}, {0, 2, 5}, 110.0, 50.0, 5, 2},
        {"one valid", {kUnsetNoReading, 75.0, kUnsetValue}, {1, 3, 4}, 75.0, 0.0, 3, 3},
        {"ties", {60.0, 60.0, 60.0}, {4, 5, 6}, 60.0, 0.0, 4, 4},
        {"none", {kUnsetNoReading, kUnsetNoReading}, {0, 1}, kNoSlope, kNoSlope, -1, -1},
        {"empty", {}, {}, kNoSlope, kNoSlope, -1, -1},
    };
    // Both objects live through all the cases, so each case adds one step and step i belongs to
    // case i.
    CMeanDerivedProbeResult mean;
    CMaximumPeakDifferenceDerivedProbeResult spread;
    for (const Case& c : cases) {
        mean.AppendStep(c.values.data(), static_cast<int>(c.values.size()));
        spread.AppendStep(c.values.data(), c.positions.data(), static_cast<int>(c.values.size()));
    }
    const std::vector<double> means = RawOf(mean);
    const std::vector<double> spreads = RawOf(spread);
    // Stops here on a wrong count, because the loop below indexes by case.
    ASSERT_EQ(means.size(), std::size(cases));
    ASSERT_EQ(spreads.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_DOUBLE_EQ(means[i], cases[i].mean);
        EXPECT_DOUBLE_EQ(spreads[i], cases[i].spread);
        // List 0 receives the position of the lowest reading of each step and list 1 that of the
        // highest; -1 stands for a step without a reading.
        EXPECT_EQ(spread.GetSourceProbe(static_cast<int>(i), 0), cases[i].low);
        EXPECT_EQ(spread.GetSourceProbe(static_cast<int>(i), 1), cases[i].high);
    }
}

}  // namespace derived_probe_result_test
