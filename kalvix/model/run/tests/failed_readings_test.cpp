// A failed thermocouple's readings left out while a run is analysed, and the
// logger's readings given back afterwards.
#include "kalvix/model/run/failed_readings.h"

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/worker_pool.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kFailedProbe = 1;
constexpr int kFailedSample = 20;

// Three probes of 30 readings; probe 2 reads the top of the logger's range
// from sample 20 and a sound-looking 210 again from sample 25.
std::unique_ptr<CVekfile> RunWithAFailedProbe()
{
    return MakeSampleRun(3, 30, [](int probe, int sample) {
        if (probe == kFailedProbe && sample >= kFailedSample)
            return sample < 25 ? kMeasurementRangeTop : 210.0;
        return 190.0 + probe + sample * 0.1;
    }, false);
}

std::vector<double> Readings(const CVekfile& run, int probe)
{
    std::vector<double> values;
    const CProbeResult* result = run.GetProbeResult(probe);
    for (int i = 0; i < result->GetSampleCount(); ++i)
        values.push_back(result->GetValue(static_cast<unsigned>(i)));
    return values;
}

}  // namespace

// Under the guard the failed probe holds no reading from its failure on (the
// sound-looking ones after it too), the others keep theirs; once it ends the
// logger's readings are back, in the run and in a copy sharing them, and a
// second guard over the same run (an overlay's own calculation inside its
// base run's) changes nothing and gives nothing back early.
TEST(FailedReadings, AreLeftOutWhileTheGuardLivesAndGivenBackAfter)
{
    const std::unique_ptr<CVekfile> run = RunWithAFailedProbe();
    CVekfile* overlay = RunWithAFailedProbe().release();
    ASSERT_GE(run->AddOverlay(overlay), 0);
    const std::vector<double> recorded = Readings(*run, kFailedProbe);
    const std::vector<double> sound = Readings(*run, 0);
    std::unique_ptr<CVekfile> sharing;
    {
        CMeasurements::CSharingCopies share;
        sharing.reset(CVekfile::CreateIndependentCopy(*run));
    }
    {
        const CFailedReadingsLeftOut leftOut(*run);
        {
            const CFailedReadingsLeftOut again(*overlay);
            for (const CVekfile* each : {run.get(), overlay}) {
                const std::vector<double> values = Readings(*each, kFailedProbe);
                for (int i = 0; i < static_cast<int>(values.size()); ++i)
                    EXPECT_EQ(values[static_cast<size_t>(i)],
                              i < kFailedSample ? recorded[static_cast<size_t>(i)] : kUnsetBadProbe)
                        << i;
                EXPECT_EQ(Readings(*each, 0), sound);
            }
        }
        EXPECT_EQ(Readings(*overlay, kFailedProbe)[kFailedSample], kUnsetBadProbe) << "the inner guard gave back nothing";
        EXPECT_EQ(Readings(*sharing, kFailedProbe), recorded) << "a copy sharing the readings keeps the logger's";
        // The failure is still found, at the same time, in the readings left out.
        EXPECT_EQ(FindFailedProbeReadings(*run).size(), 1u);
    }
    EXPECT_EQ(Readings(*run, kFailedProbe), recorded);
    EXPECT_EQ(Readings(*overlay, kFailedProbe), recorded);
    EXPECT_EQ(Readings(*run, 0), sound);
}

// What counts as a thermocouple's failure: a reading at the top of the
// logger's range wherever it comes, a failure marker after the probe's first
// reading; not the not-set samples that pad an aligned run in front, nor an
// open circuit's gap between sound readings.
TEST(FailedReadings, AFailureIsAnOverRangeReadingOrAMarkerAfterTheFirstReading)
{
    // Long traces are passed over many readings at a time while all are
    // sound: a failure is found wherever it falls among them.
    const auto longTrace = [](int count, std::initializer_list<std::pair<int, double>> at) {
        std::vector<double> readings(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            readings[static_cast<size_t>(i)] = 100.0 + 0.01 * i;
        for (const auto& [index, value] : at)
            readings[static_cast<size_t>(index)] = value;
        return readings;
    };
    const auto padded = [](int count, std::vector<double> readings) {
        std::fill(readings.begin(), readings.begin() + count, kUnsetBadProbe);
        return readings;
    };
    const struct
    {
        const char* name;
        std::vector<double> readings;
        int failedAt;   // -1: no failure
    } cases[] = {
        {"sound", {100, 101, 102, 103}, -1},
        {"padded in front", {kUnsetGap, kUnsetGap, 100, 101}, -1},
        {"a gap between readings", {100, kUnsetGap, 101, 102}, -1},
        {"over range", {100, 101, kMeasurementRangeTop, 102}, 2},
        {"over range from the start", {kMeasurementRangeTop, kMeasurementRangeTop, 100, 100}, 0},
        {"the bad-probe marker", {100, 101, kUnsetBadProbe, 102}, 2},
        {"padding, then a broken connection", {kUnsetBadProbe, 100, kUnsetBrokenConnection, 101}, 2},
        {"a long sound trace", longTrace(101, {}), -1},
        {"over range first in a later stretch", longTrace(101, {{16, kMeasurementRangeTop}}), 16},
        {"over range last in a stretch", longTrace(101, {{47, kMeasurementRangeTop}}), 47},
        {"over range among the last few", longTrace(101, {{99, kMeasurementRangeTop}}), 99},
        {"gaps in a long trace, then the bad-probe marker",
         longTrace(101, {{5, kUnsetGap}, {20, kUnsetGap}, {70, kUnsetBadProbe}}), 70},
        {"a padding longer than a stretch", padded(20, longTrace(101, {})), -1},
        {"a padding longer than a stretch, then a broken connection",
         padded(20, longTrace(101, {{40, kUnsetBrokenConnection}})), 40},
        {"over range in a later block of the store", longTrace(1300, {{1100, kMeasurementRangeTop}}), 1100},
        {"a padding longer than a block of the store, then the bad-probe marker",
         padded(600, longTrace(1300, {{900, kUnsetBadProbe}})), 900},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<CVekfile> run = MakeSampleRun(1, static_cast<int>(c.readings.size()),
            [&c](int, int sample) { return c.readings[static_cast<size_t>(sample)]; }, false);
        const std::vector<SFailedProbeReadings> failed = FindFailedProbeReadings(*run);
        if (c.failedAt < 0) {
            EXPECT_TRUE(failed.empty());
            continue;
        }
        ASSERT_EQ(failed.size(), 1u);
        CMilliseconds at;
        run->GetProbeResult(0)->GetSampleTime(c.failedAt, at);
        EXPECT_EQ(failed[0], (SFailedProbeReadings{1, at.GetMilliseconds()}));
    }
}

// The probes are searched side by side: on any number of threads the
// failures come in the probes' order, each at its own reading, and just
// those probes' readings are left out.
TEST(FailedReadings, ManyFailedProbesAreFoundInTheirOrderOnAnyNumberOfThreads)
{
    // Probe p of 24 fails at reading 3 * p when p is a multiple of 3 (probe
    // 0 from its first reading on), the others stay sound.
    constexpr int kProbes = 24;
    constexpr int kSamples = 80;
    auto failsAt = [](int probe) { return probe % 3 == 0 ? 3 * probe : -1; };
    const std::unique_ptr<CVekfile> run = MakeSampleRun(kProbes, kSamples, [&](int probe, int sample) {
        const int failure = failsAt(probe);
        return failure >= 0 && sample >= failure ? kMeasurementRangeTop : 150.0 + probe + sample * 0.5;
    }, false);
    std::vector<SFailedProbeReadings> expected;
    for (int p = 0; p < kProbes; ++p) {
        if (failsAt(p) < 0)
            continue;
        CMilliseconds at;
        run->GetProbeResult(p)->GetSampleTime(failsAt(p), at);
        expected.push_back({run->GetProbeResult(p)->GetProbeNumber(), at.GetMilliseconds()});
    }
    for (int threads : {1, 2, 5, 8}) {
        SCOPED_TRACE(threads);
        CWorkerPool::SetThreadLimit(threads);
        EXPECT_EQ(FindFailedProbeReadings(*run), expected);
        const CFailedReadingsLeftOut leftOut(*run);
        for (int p = 0; p < kProbes; ++p) {
            const std::vector<double> values = Readings(*run, p);
            const int failure = failsAt(p);
            for (int i = 0; i < kSamples; ++i)
                ASSERT_EQ(values[static_cast<size_t>(i)] == kUnsetBadProbe, failure >= 0 && i >= failure)
                    << "probe " << p << " reading " << i;
        }
    }
    CWorkerPool::SetThreadLimit(0);
}

// A run calculated again without an edit keeps the answer of its last
// search; whatever changes the readings afterwards makes the next search see
// the readings as they now are: each change follows a search whose answer
// was kept.
TEST(FailedReadings, EveryChangeOfTheReadingsIsSeenByTheNextSearch)
{
    constexpr int kSamples = 30;
    constexpr int kFailure = 20;
    const double top = kMeasurementRangeTop;
    // One probe rising from 190; with failed, reading 20 is over range.
    auto makeRun = [](bool failed) {
        return MakeSampleRun(1, kSamples, [failed](int, int sample) {
            return failed && sample == kFailure ? kMeasurementRangeTop : 190.0 + sample * 0.1;
        }, false);
    };
    const struct
    {
        const char* name;
        bool failed;   // the run before the change
        std::function<void(CVekfile&, CProbeResult&)> change;
        int failedAt;   // after it; -1: no failure
    } cases[] = {
        {"a point edited back to a reading", true, [](CVekfile&, CProbeResult& p) { p.SetValueAt(kFailure, 200.0); }, -1},
        {"an earlier point edited over range", true, [top](CVekfile&, CProbeResult& p) { p.SetValueAt(3, top); }, 3},
        {"trimmed before the failure", true, [](CVekfile&, CProbeResult& p) { p.TruncateAt(15); }, -1},
        {"a sample removed before it", true, [](CVekfile&, CProbeResult& p) { p.RemoveRawSample(2, 0); }, kFailure - 1},
        {"an offset", true, [](CVekfile&, CProbeResult& p) { p.AddOffsetWithinLimit(-10.0, -300.0); }, -1},
        {"a unit change", true, [](CVekfile& run, CProbeResult&) { run.ConvertProbeDataKelvinToCelsius(); }, -1},
        {"scaled over the range", false, [](CVekfile&, CProbeResult& p) { p.ScaleValues(40.0, 1); }, 0},
        {"imported readings", false, [top](CVekfile&, CProbeResult& p) {
             std::vector<double> values(kSamples, 150.0);
             values[7] = top;
             p.SetData(values.data(), kSamples, CMilliseconds(1000), 0);
         }, 7},
        {"readings taken from another store", false, [top](CVekfile&, CProbeResult& p) {
             CMeasurements other;
             other.Assign(std::vector<double>(kSamples, 150.0).data(), kSamples);
             other.SetValue(9, top);
             p.GetRawMeasurements()->ShareFrom(other);
         }, 9},
        {"a live sample", false, [top](CVekfile&, CProbeResult& p) { p.AppendValue(top); }, kSamples},
        {"written in place after Unshare", false, [top](CVekfile&, CProbeResult& p) {
             p.GetRawMeasurements()->Unshare();
             p.GetRawMeasurements()->GetValuePointer(0)[4] = top;
         }, 4},
        {"written through a pointer taken after a search, nothing dropped after", false, [top](CVekfile& run, CProbeResult& p) {
             p.GetRawMeasurements()->Unshare();
             ASSERT_TRUE(FindFailedProbeReadings(run).empty());
             p.GetRawMeasurements()->GetValuePointer(0)[5] = top;
         }, 5},
        {"written through its run, the caches dropped after", false, [top](CVekfile&, CProbeResult& p) {
             double* values = nullptr;
             CMilliseconds interval, start;
             ASSERT_GT(p.GetRun(0, values, interval, start), 6);
             values[6] = top;
             p.InvalidateCache();
         }, 6},
        {"an edited copy edited back", true, [](CVekfile&, CProbeResult& p) {
             p.CreateEditedCopy();
             p.GetEditedMeasurements()->SetValue(kFailure, 200.0);
         }, -1},
        {"the edits discarded", true, [](CVekfile& run, CProbeResult& p) {
             p.CreateEditedCopy();
             p.GetEditedMeasurements()->SetValue(kFailure, 200.0);
             ASSERT_TRUE(FindFailedProbeReadings(run).empty());
             p.DiscardEditedMeasurements();
         }, kFailure},
        {"left out for a calculation and given back", true, [](CVekfile& run, CProbeResult&) {
             const CFailedReadingsLeftOut leftOut(run);
         }, kFailure},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<CVekfile> run = makeRun(c.failed);
        CProbeResult& probe = *run->GetProbeResult(0);
        ASSERT_EQ(FindFailedProbeReadings(*run).size(), c.failed ? 1u : 0u);
        // A copy sharing the readings keeps its own answer.
        std::unique_ptr<CVekfile> sharing;
        {
            CMeasurements::CSharingCopies share;
            sharing.reset(CVekfile::CreateIndependentCopy(*run));
        }
        ASSERT_EQ(FindFailedProbeReadings(*sharing).size(), c.failed ? 1u : 0u);
        c.change(*run, probe);
        const std::vector<SFailedProbeReadings> failed = FindFailedProbeReadings(*run);
        EXPECT_EQ(FindFailedProbeReadings(*sharing).size(), c.failed ? 1u : 0u);
        if (c.failedAt < 0) {
            EXPECT_TRUE(failed.empty());
            continue;
        }
        ASSERT_EQ(failed.size(), 1u);
        CMilliseconds at;
        probe.GetSampleTime(c.failedAt, at);
        EXPECT_EQ(failed[0].failedAtMs, at.GetMilliseconds());
    }
}
