// A failed thermocouple's readings left out while a run is analysed, and the
// logger's readings given back afterwards.
#include "kalvix/model/run/failed_readings.h"

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"

#include <gtest/gtest.h>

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
