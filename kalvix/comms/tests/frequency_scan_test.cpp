// The search for the quietest receiver channel: ratings of the mean signal,
// the worst rating kept, busy channels skipped until all are, a failed
// measurement repeated, and Stop (deferred during a measurement) and Cancel
// both tuning the receivers back.
#include "kalvix/comms/telemetry/frequency_scan.h"
#include "kalvix/comms/telemetry/radio_receiver.h"
#include "kalvix/comms/tests/support/logger_session.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace frequency_scan_test {
namespace {

// Consecutive channels from first, with frequencies 0.1 apart from 434.0 up, whatever first is:
// Channels(20, 3) gives 20, 21 and 22 at 434.0, 434.1 and 434.2. The ratings keep their default.
std::vector<SFrequencyRating> Channels(int first, int count)
{
    std::vector<SFrequencyRating> ratings;
    for (int i = 0; i < count; ++i) {
        SFrequencyRating rating;
        rating.channel = first + i;
        rating.frequency = 434.0 + 0.1 * i;
        ratings.push_back(rating);
    }
    return ratings;
}

TEST(FrequencyScan, MeanSignalsRateFromQuietToBusy)
{
    // The values sit on both sides of each limit: 27 still rates 5 and 28 rates 4, then the rating
    // drops by one every 8, down to 1 at 52.
    const int means[] = {20, 27, 28, 35, 36, 43, 44, 51, 52};
    const int ratings[] = {5, 5, 4, 4, 3, 3, 2, 2, 1};
    for (size_t i = 0; i < std::size(means); ++i)
        EXPECT_EQ(CFrequencyScan::RatingOfSignal(means[i]), ratings[i]) << means[i];
}

TEST(FrequencyScan, AChannelKeepsItsWorstRatingAndBusyOnesAreSkipped)
{
    CFrequencyScan scan(Channels(20, 3), 21);
    scan.Start();
    // Channel 21 is busy (36 → 3) the first time and quiet later.
    std::map<int, int> measured;
    const auto measure = [&](int channel, int* mean) {
        *mean = channel == 21 && measured[21] == 0 ? 36 : 20;
        ++measured[channel];
        return true;
    };
    std::vector<int> restored;
    const auto restore = [&](int channel) { restored.push_back(channel); };
    std::vector<int> visited;
    for (int i = 0; i < 6; ++i) {
        scan.Step(measure, restore);
        // After a successful step the position is the index of the entry just measured.
        visited.push_back(scan.GetRatings()[static_cast<size_t>(scan.GetPosition())].channel);
    }
    // The first pass takes 20, 21 and 22. By then 21 is rated 3 and is passed over, which gives
    // 20, 22 and round again to 20.
    EXPECT_EQ(visited, (std::vector<int>{20, 21, 22, 20, 22, 20})) << "21 skipped once rated 3";
    EXPECT_EQ(scan.GetRatings()[1].rating, 3);
    EXPECT_EQ(scan.GetRatings()[0].rating, 5);
    EXPECT_TRUE(restored.empty());
}

TEST(FrequencyScan, WhenAllAreBusyAllAreMeasuredAgain)
{
    CFrequencyScan scan(Channels(0, 2), 0);
    scan.Start();
    std::vector<int> channels;
    const auto measure = [&](int channel, int* mean) {
        channels.push_back(channel);
        *mean = 60;
        return true;
    };
    // A mean of 60 rates 1, so after two steps no quiet channel is left and the third step starts
    // over. The restore callback can be null here because no stop is requested.
    for (int i = 0; i < 4; ++i)
        scan.Step(measure, nullptr);
    EXPECT_EQ(channels, (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(scan.GetRatings()[0].rating, 1);
}

TEST(FrequencyScan, AFailedMeasurementIsRepeated)
{
    CFrequencyScan scan(Channels(10, 3), 10);
    scan.Start();
    const auto failing = [](int, int*) { return false; };
    scan.Step(failing, nullptr);
    // Index 0 has no entry before it, so the position stays and the next step measures channel 11.
    EXPECT_EQ(scan.GetPosition(), 0);
    EXPECT_EQ(scan.GetRatings()[0].rating, 5) << "never measured: shown quiet";
    const auto ok = [](int, int* mean) {
        *mean = 44;
        return true;
    };
    // Measures channel 11, where 44 rates 2; that rating must still stand after channel 12 has
    // failed.
    scan.Step(ok, nullptr);
    EXPECT_EQ(scan.GetPosition(), 1) << "the first entry stays; the next step moves on";
    scan.Step(failing, nullptr);
    EXPECT_EQ(scan.GetPosition(), 1) << "channel 12 failed: one back, so that the next step takes it again";
    EXPECT_EQ(scan.GetRatings()[1].rating, 2) << "a rated entry keeps its rating";
}

TEST(FrequencyScan, StopAndCancelTuneTheReceiversBack)
{
    std::vector<int> restored;
    const auto restore = [&](int channel) { restored.push_back(channel); };
    {
        // 23 is not among the scanned channels 20 to 22, so finding it in restored shows that the
        // starting channel was used and not the last one measured.
        CFrequencyScan scan(Channels(20, 3), 23);
        scan.Start();
        // Stop pressed while the measurement runs: carried out at the next
        // step.
        const auto measure = [&](int, int* mean) {
            // Called from inside Step, where retuning would move the receivers under the running
            // measurement. After the first step the scan therefore still runs and nothing is
            // restored; the second step ends it.
            scan.Stop(restore);
            *mean = 20;
            return true;
        };
        scan.Step(measure, restore);
        EXPECT_TRUE(scan.IsScanning());
        EXPECT_TRUE(restored.empty());
        scan.Step(measure, restore);
        EXPECT_FALSE(scan.IsScanning());
        EXPECT_EQ(scan.GetPosition(), -1);
        EXPECT_EQ(restored, (std::vector<int>{23}));
    }
    {
        CFrequencyScan scan(Channels(20, 3), 25);
        scan.Start();
        scan.Step([](int, int* mean) { *mean = 20; return true; }, restore);
        // No measurement is running, so Cancel acts at once. Both blocks share restored, which
        // then holds 23 from the first and 25 from this one.
        scan.Cancel(restore);
        EXPECT_FALSE(scan.IsScanning());
        EXPECT_EQ(restored, (std::vector<int>{23, 25})) << "giving up leaves no receiver on a measured channel";
    }
}

// Against the simulated receivers: three receivers tuned channel by
// channel, each channel rated by what they hear, and all of them back on
// the starting channel after Stop.
TEST(FrequencyScanOnReceivers, TheReceiversAreTunedRatedAndSetBack)
{
    // Set before the session is created, so that the simulated logger starts with these receivers.
    // The signals 52, 20 and 36 lead to the ratings 1, 5 and 3 checked below.
    CSessionTransport::s_setup = [](loggersim::LoggerSimulator& logger) {
        logger.Telemetry().SetReceivers({11, 12, 13});
        logger.Telemetry().SetChannelSignal(20, 52);
        logger.Telemetry().SetChannelSignal(21, 20);
        logger.Telemetry().SetChannelSignal(22, 36);
    };
    CLoggerSession session{"vek21-16"};
    ASSERT_EQ(session.logger.ReadAttributes(session.logger.GetCapabilities(), CString()), 1);
    std::vector<CRadioReceiver> receivers;
    ASSERT_EQ(session.logger.GetReceivers(&receivers, 1, 0, 20), 1);
    ASSERT_EQ(receivers.size(), 3u);
    CFrequencyScan scan(Channels(20, 3), 23);
    scan.Start();
    const auto measure = [&](int channel, int* mean) {
        return MeasureReceiverChannel(&session.logger, &receivers, channel, mean);
    };
    const auto restore = [&](int channel) { RestoreReceiverChannel(&session.logger, &receivers, channel); };
    for (int i = 0; i < 3; ++i)
        scan.Step(measure, restore);
    EXPECT_EQ(scan.GetRatings()[0].rating, 1);
    EXPECT_EQ(scan.GetRatings()[1].rating, 5);
    EXPECT_EQ(scan.GetRatings()[2].rating, 3);
    loggersim::Vek21TelemetryStream& simulated = session.Transport()->Logger().Telemetry();
    // Scanning leaves the receivers on the last channel measured; going back is up to Stop.
    for (int number : {1, 2, 3})
        EXPECT_EQ(simulated.ReceiverChannel(number), 22) << number;
    // Between steps there is no measurement to wait for, so this restores without a further step.
    scan.Stop(restore);
    for (int number : {1, 2, 3})
        EXPECT_EQ(simulated.ReceiverChannel(number), 23) << "set back: " << number;
    // Three receivers, each tuned four times: to 20, 21, 22 and back to 23.
    EXPECT_EQ(simulated.ChannelWrites().size(), 12u);
}

} // namespace
} // namespace frequency_scan_test
