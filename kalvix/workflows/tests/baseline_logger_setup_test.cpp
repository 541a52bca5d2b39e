// The baseline survey's fixed logger set-up.
#include "kalvix/workflows/baseline_logger_setup.h"

#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"

#include <gtest/gtest.h>

namespace baseline_logger_setup_test {
namespace {

// Builds the state before the set-up: masks of 0, so that a recorded probe found later was
// switched on by the set-up, and two start conditions of type 2, which show whether the first is
// changed and the second kept. The default index -1 matches no probe, leaving them at type 0.
CResetParameters LoggerWithProbes(int count, int unrecordedTypeAt = -1)
{
    CResetParameters parameters;
    for (int i = 0; i < count; ++i) {
        CProbe probe;
        probe.SetMeasurementType(i == unrecordedTypeAt ? 3 : 0);
        probe.SetIntervalMask(0);
        parameters.GetProbeProfile()->AddProbe(probe);
    }
    CTriggerDefinitions start;
    CTriggerQuantity rising;
    rising.SetTriggerType(2);
    start.AddTriggerQuantity(rising);
    start.AddTriggerQuantity(rising);
    parameters.GetTriggerProfile()->AddTriggerDefinitions(start);
    return parameters;
}

// A probe counts as recorded when bit 0 of its interval mask is set.
int RecordedProbes(const CResetParameters& parameters)
{
    int recorded = 0;
    for (int i = 0; i < parameters.GetProbeProfile()->GetProbeCount(); ++i)
        recorded += parameters.GetProbeProfile()->GetProbe(i)->IsIntervalMaskBitSet(0) ? 1 : 0;
    return recorded;
}

TEST(BaselineLoggerSetup, IntervalNeverBelowThreeSeconds)
{
    EXPECT_EQ(BaselineSampleInterval(500), 3000);
    EXPECT_EQ(BaselineSampleInterval(0), 3000);
    EXPECT_EQ(BaselineSampleInterval(5000), 5000);
    // The bound itself belongs to the hours: 59 minutes are still below it, 60 minutes are not.
    EXPECT_FALSE(IsBaselineDurationInHours(59 * 60000));
    EXPECT_TRUE(IsBaselineDurationInHours(60 * 60000));
}

TEST(BaselineLoggerSetup, Type19GetsSixtyFourEntriesOfWhichSixAreRecorded)
{
    CResetParameters parameters = LoggerWithProbes(8);
    ApplyBaselineLoggerSetup(parameters, 19, 3000);
    // The list of 8 is padded to 64, and the intervals follow it entry by entry; index 6, the
    // first one not recorded, gets 0 ms. Of the two start conditions one is left, now of type 0.
    ASSERT_EQ(parameters.GetProbeProfile()->GetProbeCount(), 64);
    EXPECT_EQ(RecordedProbes(parameters), 6);
    const CProbeSampleIntervals* intervals = parameters.GetSampleProfile()->GetProbeSampleIntervals(0);
    ASSERT_NE(intervals, nullptr);
    ASSERT_EQ(intervals->GetIntervalCount(), 64);
    EXPECT_EQ(intervals->GetInterval(0)->GetInterval().GetMilliseconds(), 3000);
    EXPECT_EQ(intervals->GetInterval(6)->GetInterval().GetMilliseconds(), 0);
    const CTriggerDefinitions* start = parameters.GetTriggerProfile()->GetTriggerDefinitions(0);
    ASSERT_EQ(start->GetCount(), 1);
    EXPECT_EQ(start->GetTriggerQuantity(0)->GetTriggerType(), 0);
}

TEST(BaselineLoggerSetup, ProbesOfMeasurementType3AreNeverRecorded)
{
    CResetParameters parameters = LoggerWithProbes(10, 2);
    ApplyBaselineLoggerSetup(parameters, 21, 4000);
    // The probe of type 3 at index 2 falls within the first six and is not made up for by the
    // seventh, so five are recorded. The ten probes are not padded here, and skipped ones get an
    // interval of 0.
    EXPECT_EQ(RecordedProbes(parameters), 5) << "probes 1, 2, 4, 5 and 6";
    const CProbeSampleIntervals* intervals = parameters.GetSampleProfile()->GetProbeSampleIntervals(0);
    ASSERT_EQ(intervals->GetIntervalCount(), 10);
    EXPECT_EQ(intervals->GetInterval(2)->GetInterval().GetMilliseconds(), 0);
    EXPECT_EQ(intervals->GetInterval(5)->GetInterval().GetMilliseconds(), 4000);
    EXPECT_EQ(intervals->GetInterval(6)->GetInterval().GetMilliseconds(), 0);
}

TEST(BaselineLoggerSetup, OtherLoggersRecordSixAtOneIntervalAndKeepTheirFurtherConditions)
{
    CResetParameters parameters = LoggerWithProbes(8);
    ApplyBaselineLoggerSetup(parameters, 4, 3000);
    EXPECT_EQ(RecordedProbes(parameters), 6);
    const CProbeSampleIntervals* intervals = parameters.GetSampleProfile()->GetProbeSampleIntervals(0);
    // One shared interval stands for the recorded probes here. The type 0 start condition takes
    // the place of the first one, and the second keeps type 2.
    ASSERT_EQ(intervals->GetIntervalCount(), 1);
    EXPECT_EQ(intervals->GetInterval(0)->GetInterval().GetMilliseconds(), 3000);
    const CTriggerDefinitions* start = parameters.GetTriggerProfile()->GetTriggerDefinitions(0);
    ASSERT_EQ(start->GetCount(), 2);
    EXPECT_EQ(start->GetTriggerQuantity(0)->GetTriggerType(), 0);
    EXPECT_EQ(start->GetTriggerQuantity(1)->GetTriggerType(), 2);
}

} // namespace
} // namespace baseline_logger_setup_test
