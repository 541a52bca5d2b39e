/*
 * Runs SampledDownloadRun against a simulated logger and checks the probes, intervals and readings
 * it leaves in a CVekfile. The first tests set up an event whose readings are picked by position;
 * the ThumbnailRuns tests put a Thumbnail.csv in a run directory and expect the samples to come
 * from it. In both, the simulator is configured through the function given to Connect, so the
 * run's content has to be decided before connecting. The return value is 1 for a read run and 0
 * for none or a failed one.
 */
#include "kalvix/app/comms/sampled_download.h"
#include "kalvix/comms/tests/support/comms_session.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "scripts/loggersim/vek21_event_logger.h"
#include "scripts/loggersim/vek21_service.h"

#include <gtest/gtest.h>

namespace sampled_download_test {
namespace {

using loggersim::Vek21EventLogger;

// A null probe gives an empty list, so a missing probe shows up as a failed comparison in the
// caller instead of a crash.
std::vector<double> Readings(const CProbeResult* probe)
{
    std::vector<double> values;
    for (int i = 0; probe != nullptr && i < probe->GetSampleCount(); ++i) {
        double value = 0;
        CMilliseconds time;
        CMilliseconds interval;
        probe->GetSample(i, value, time, interval);
        values.push_back(value);
    }
    return values;
}

// One run of four channels at 1 s holding points readings per channel.
std::function<void(loggersim::LoggerSimulator&)> RunOf(long points)
{
    return [points](loggersim::LoggerSimulator& logger) {
        std::vector<loggersim::SimulatedEvent> events(1);
        for (int c = 0; c < 4; ++c)
            events[0].periods[c] = 10;
        // The event counts values over all four channels: 7 points are 28 values.
        events[0].values = static_cast<std::uint32_t>(points * 4);
        logger.Events().SetEvents(events);
    };
}

TEST(SampledDownload, AShortRunIsReadWholeALongOneIn20PointsSpreadOverIt)
{
    struct SCase {
        long points;
        int read;
        long long step;
    };
    for (const SCase& c : {SCase{7, 7, 1000}, SCase{100, 20, 4950}}) {
        CCommsSession session;
        ASSERT_TRUE(session.Connect(RunOf(c.points)));
        CVekfile run(0);
        ASSERT_EQ(SampledDownloadRun(session.manager.GetLogger(), 0, &run, nullptr, {}), 1) << c.points;
        ASSERT_EQ(run.GetProbeCount(), 4) << c.points;
        // Index 1 is the second channel, numbered 2. A channel other than the first also shows
        // whether the interleaved values are taken apart correctly.
        const CProbeResult* probe = run.GetProbeResult(1);
        EXPECT_EQ(probe->GetProbeNumber(), 2);
        EXPECT_EQ(probe->GetSampleIntervalSegment(0)->GetInterval().GetMilliseconds(), c.step) << c.points;
        const std::vector<double> values = Readings(probe);
        ASSERT_EQ(values.size(), static_cast<size_t>(c.read)) << c.points;
        for (int i = 0; i < c.read; ++i) {
            // The time of point i, cut to whole seconds, is the index of the reading expected
            // there, as the run has one per second. With a step of 4950 ms point 1 is at 4 and
            // point 19 at 94 (94050 / 1000).
            const long step = static_cast<long>(i * c.step / 1000);
            // Values are interleaved by channel, so reading 4 of channel 1 is value 4 * 4 + 1 =
            // 17. A code becomes a reading by taking off 2000 and dividing by 10: 2250 would be
            // 25.0.
            EXPECT_DOUBLE_EQ(values[static_cast<size_t>(i)], (Vek21EventLogger::ValueCode(0, step * 4 + 1) - 2000) / 10.0)
                << c.points << " point " << i;
        }
    }
}

TEST(SampledDownload, AnEmptyRunIsNotRead)
{
    CCommsSession session;
    ASSERT_TRUE(session.Connect(RunOf(0)));
    CVekfile run(0);
    EXPECT_EQ(SampledDownloadRun(session.manager.GetLogger(), 0, &run, nullptr, {}), 0);
    // A null logger gives the same 0 as an empty run.
    EXPECT_EQ(SampledDownloadRun(nullptr, 0, &run, nullptr, {}), 0);
}

// Fixture for a logger that keeps its runs as directories. Connect fills slot 2 and the matching
// directory /Run02, so the tests download run 2; the flags and the thumbnail text are what differ
// between them.
class ThumbnailRuns : public ::testing::Test
{
protected:
    ThumbnailRuns() : session("vek21-23") {}
    void Connect(const std::string& thumbnail, unsigned flags)
    {
        ASSERT_TRUE(session.Connect([thumbnail, flags](loggersim::LoggerSimulator& logger) {
            auto& service = logger.Service();
            service.RunSlots()[2] =
                loggersim::Vek21Service::RunSlotAnswer(2, flags, "240303140500", "240303150600");
            service.Directories().insert("/Run02");
            service.Files()["/Run02/Thumbnail.csv"] = thumbnail;
        }));
    }
    CCommsSession session;
    CVekfile run{0};
};

TEST_F(ThumbnailRuns, AThumbnailGivesOneSampleASecondPerProbe)
{
    // These flags contain 0x4000, which the slot without a run below lacks, and 8, which makes the
    // second date-time (hour 15) the run's date-time while the start keeps the first (hour 14).
    Connect("0,2\r\n400,-4800\r\n416,432", 0x4009);
    ASSERT_EQ(session.manager.GetLogger()->GetCapabilities()->GetAttributes()->GetLoggerType(), 23);
    ASSERT_EQ(SampledDownloadRun(session.manager.GetLogger(), 2, &run, nullptr, {}), 1);
    ASSERT_EQ(run.GetProbeCount(), 2);
    EXPECT_EQ(Readings(run.GetProbeResult(0)), (std::vector<double>{25.0, 26.0}));
    // The marker -4800 passes through the download unchanged as its special value, next to an
    // ordinary 432 / 16 = 27.
    EXPECT_EQ(Readings(run.GetProbeResult(1)), (std::vector<double>{8999999999999992.0, 27.0}));
    EXPECT_EQ(run.GetProbeResult(0)->GetProbeNumber(), 1);
    EXPECT_EQ(run.GetProbeResult(1)->GetProbeNumber(), 2);
    EXPECT_EQ(run.GetStartDateTime().GetHour(), 14);
    EXPECT_EQ(run.GetRunDateTime().GetHour(), 15) << "flag 8: the second date-time";
}

TEST_F(ThumbnailRuns, ASlotWithoutARunReadsAsAnEmptyRun)
{
    // The thumbnail here is well formed, so the missing probes come from the slot's flags. The
    // result is still 1, unlike the damaged file below.
    Connect("0,2\r\n400,400", 0x0001);
    EXPECT_EQ(SampledDownloadRun(session.manager.GetLogger(), 2, &run, nullptr, {}), 1);
    EXPECT_EQ(run.GetProbeCount(), 0);
}

TEST_F(ThumbnailRuns, ADamagedThumbnailIsAFailedRead)
{
    // 65 probes is one above the parser's limit of 64. The download has to report 0 and leave the
    // run without probes.
    Connect("0,65\r\n400,400", 0x4001);
    EXPECT_EQ(SampledDownloadRun(session.manager.GetLogger(), 2, &run, nullptr, {}), 0);
    EXPECT_EQ(run.GetProbeCount(), 0);
}

} // namespace
} // namespace sampled_download_test
