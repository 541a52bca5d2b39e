// The running telemetry state of a logger and the data packets the
// protocols hand on.
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/comms/telemetry/telemetry_status.h"
#include "platform/win/clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace telemetry_status_test {

// The first block pins the values of a new status. The second moves them away from those values,
// so that after Reset a match can come only from the reset itself.
TEST(TelemetryStatus, ResetValuesAndWhatResetKeeps)
{
    CTelemetryStatus status;
    EXPECT_EQ(status.GetBatteryLevel(), -10);
    EXPECT_EQ(status.GetMemoryUsed(), -1);
    EXPECT_EQ(status.GetLoggerStatus(), 21);
    EXPECT_EQ(status.GetDisplayFlags(), 3);
    EXPECT_EQ(status.GetLastRpc(), 257);
    EXPECT_EQ(status.GetRunIndex(), -1);
    EXPECT_EQ(status.GetFrameLayout(), 1);
    EXPECT_EQ(status.GetLastSequence(), -1);
    EXPECT_FALSE(status.HasSequence());
    EXPECT_EQ(status.GetWindowSize(), 1);

    status.SetBatteryLevel(55);
    status.SetMemoryUsed(40);
    status.SetLoggerStatus(3);
    status.SetDisplayFlags(1);
    status.SetLastRpc(9);
    // From here to the limit, values that must survive Reset are mixed with ones that must not.
    // The two groups are checked apart below.
    status.SetStatusWord(0x8001);
    status.SetFrameLayout(2);
    status.SetMessage("Checksum invalid.");
    status.SetTemperatureLimit(CDegreesC(70.0, kUnitCelsius));
    status.MarkSequence(12);
    status.AddMissedPackets(4);
    status.Reset();
    EXPECT_EQ(status.GetBatteryLevel(), -10);
    EXPECT_EQ(status.GetMemoryUsed(), -1);
    EXPECT_EQ(status.GetLoggerStatus(), 21);
    EXPECT_EQ(status.GetDisplayFlags(), 3);
    EXPECT_EQ(status.GetLastRpc(), 257);
    EXPECT_EQ(status.GetMissedPackets(), 0);
    EXPECT_FALSE(status.HasSequence());
    // Kept: the status word, frame layout, message and a known limit.
    EXPECT_EQ(status.GetStatusWord(), 0x8001);
    EXPECT_EQ(status.GetFrameLayout(), 2);
    EXPECT_EQ(status.GetMessage(), "Checksum invalid.");
    // Starts at 0, so the 1 expected afterwards shows that the call reported the limit as set.
    int known = 0;
    EXPECT_DOUBLE_EQ(status.GetTemperatureLimit(&known).GetCelsius(), 70.0);
    EXPECT_EQ(known, 1);
}

TEST(TelemetryStatus, BatteryAndCounters)
{
    CTelemetryStatus status;
    const struct {
        int level;
        // Levels above 100 are cut to 100, but there is no lower bound: -5 and -2 are stored as
        // given, so a negative level can still be told from an empty battery at 0.
        int stored;
    } levels[] = {{150, 100}, {100, 100}, {0, 0}, {-5, -5}, {-2, -2}};
    for (const auto& l : levels) {
        status.SetBatteryLevel(l.level);
        EXPECT_EQ(status.GetBatteryLevel(), l.stored) << l.level;
    }
    // Removing from a count of zero leaves zero; the count does not go negative.
    status.RemoveMissedPackets(1);
    EXPECT_EQ(status.GetMissedPackets(), 0);
    status.AddMissedPackets(3);
    // The newly missed count is kept beside the total: clearing it below leaves the total of 2
    // alone.
    EXPECT_EQ(status.GetNewlyMissed(), 3);
    status.RemoveMissedPackets(1);
    EXPECT_EQ(status.GetMissedPackets(), 2);
    status.ClearNewlyMissed();
    EXPECT_EQ(status.GetNewlyMissed(), 0);
    status.ResetPacketCounts();
    EXPECT_EQ(status.GetMissedPackets(), 0);
    // The expected count restarts at 1, not 0, while the missed count goes back to 0.
    EXPECT_EQ(status.GetExpectedPackets(), 1);

    status.SetInternalTemperature(CDegreesC(40.0, kUnitCelsius));
    // The second reading is lower on purpose: the current temperature follows it down to 35 while
    // the maximum stays at 40.
    status.SetInternalTemperature(CDegreesC(35.0, kUnitCelsius));
    EXPECT_DOUBLE_EQ(status.GetInternalTemperature().GetCelsius(), 35.0);
    EXPECT_DOUBLE_EQ(status.GetMaxInternalTemperature().GetCelsius(), 40.0);
}

TEST(TelemetryStatus, MissedPacketShare)
{
    const struct {
        long missed;
        long expected;
        // The share is a whole percentage held between bounds. 5 missed with 51 expected gives 10;
        // 1 with 1001 is about a tenth of a percent but shows as 1, so a loss is not hidden as 0;
        // 300 with 11 stops at 100. One missed with a single expected packet gives 1, not 100.
        int share;
    } cases[] = {{0, 50, 0}, {5, 51, 10}, {1, 1, 1}, {1, 1001, 1}, {300, 11, 100}};
    for (const auto& c : cases) {
        // A new status for each case, because both Add calls accumulate.
        CTelemetryStatus status;
        status.AddMissedPackets(c.missed);
        status.AddExpectedPackets(c.expected);
        EXPECT_EQ(status.GetMissedPacketShare(), c.share) << c.missed << "/" << c.expected;
    }
}

TEST(TelemetryStatus, RateText)
{
    // The clock starts at 5000 rather than 0, so a rate worked out from the clock's absolute time
    // would come out wrong: 5 packets over 7 seconds would be 0.71.
    kalvix::win::FakeClock clock(5000);
    kalvix::win::ScopedTestClock scoped(&clock);
    CTelemetryStatus status;
    EXPECT_EQ(status.GetRateText(), "0.00");
    status.CountReceivedPackets(1);
    EXPECT_EQ(status.GetRateText(), "0.00");  // no time has passed
    status.CountReceivedPackets(4);
    clock.Advance(2000);
    // 1 + 4 packets over 2000 ms make 2.50 a second. After another 498000 ms the same 5 packets
    // are spread over 500 seconds, which gives 0.01.
    EXPECT_EQ(status.GetRateText(), "2.50");
    clock.Advance(498000);
    EXPECT_EQ(status.GetRateText(), "0.01");
}

TEST(TelemetryStatus, SequenceBookkeepingAndWindowSize)
{
    CTelemetryStatus status;
    status.SetWindowSize(4, 0);  // from 1: taken
    EXPECT_EQ(status.GetWindowSize(), 4);
    status.SetWindowSize(8, 0);  // no longer 1 and not forced
    EXPECT_EQ(status.GetWindowSize(), 4);
    // A size of zero is refused even when forced, so the window keeps its 4.
    status.SetWindowSize(0, 1);
    EXPECT_EQ(status.GetWindowSize(), 4);
    status.SetWindowSize(8, 1);
    EXPECT_EQ(status.GetWindowSize(), 8);

    // With no sequence marked yet, number 0 already counts as the newest.
    EXPECT_TRUE(status.IsNewest(0));
    status.MarkSequence(10);
    // The gap is the distance from the last marked number: 13 - 10 = 3. Setting it does not mark
    // 13; the last sequence is still 10 in the checks below.
    status.SetSequenceGap(13);
    EXPECT_EQ(status.GetSequenceGap(), 3);
    EXPECT_TRUE(status.IsNewest(10));
    EXPECT_FALSE(status.IsNewest(9));
    // IsNewest and IsNewSequence answer different questions: 9 is older than the last number, so
    // it is not the newest, yet it counts as new because it is not the last number itself. For 10
    // both answers are the other way round.
    EXPECT_TRUE(status.IsNewSequence(9));
    EXPECT_FALSE(status.IsNewSequence(10));

    // Numbers down to the window's size below the highest one are in it.
    EXPECT_TRUE(status.IsSequenceInWindow(3));
    // With 10 as the highest number and a size of 8, the window covers 3 to 10, so 2 is the first
    // one out. A number ahead of the highest, such as 11, is accepted as well.
    EXPECT_FALSE(status.IsSequenceInWindow(2));
    EXPECT_TRUE(status.IsSequenceInWindow(11));

    // Declared first and assigned afterwards, so this goes through the assignment operator and not
    // the copy constructor.
    CTelemetryStatus copy;
    copy = status;
    EXPECT_EQ(copy.GetLastSequence(), 10);
    EXPECT_EQ(copy.GetWindowSize(), 8);
}

TEST(TelemetryStatus, LoggerInfoKeepsTheFirstFrame)
{
    std::vector<unsigned char> first(41, 0);
    first[3] = 0x12;
    first[4] = 0x34;
    first[6] = 5;
    first[31] = 0x0F;
    first[16] = 2;
    first[25] = 15;
    // Filled with a value the first frame does not use, so a byte read back tells which of the two
    // frames it came from.
    std::vector<unsigned char> second(41, 0x77);

    CTelemetryStatus status;
    // A null frame is ignored even with the full flag set: it must not count as the first frame,
    // or the bytes of the next call would be turned away.
    status.UpdateLoggerInfo(nullptr, 1);
    status.UpdateLoggerInfo(first.data(), 0);
    EXPECT_EQ(status.GetLoggerInfo()[3], 0x12);
    EXPECT_EQ(status.GetLoggerInfo()[16], 0);  // not full: state bytes wait
    status.UpdateLoggerInfo(second.data(), 1);
    // Bytes 3, 6 and 31 were settled by the first frame although it was not full, so the full one
    // does not replace them. Byte 16 was still open and is taken from it.
    EXPECT_EQ(status.GetLoggerInfo()[3], 0x12);
    EXPECT_EQ(status.GetLoggerInfo()[6], 5);
    EXPECT_EQ(status.GetLoggerInfo()[31], 0x0F);
    EXPECT_EQ(status.GetLoggerInfo()[16], 0x77);  // the first full frame
    status.Reset();
    EXPECT_EQ(status.GetLoggerInfo()[3], 0x12);   // kept by reset

    status.SetTransmitter(0x0201);
    EXPECT_TRUE(status.IsTransmitter(0x0201));
    // The same two bytes swapped are another transmitter, so the byte order of the id matters.
    EXPECT_FALSE(status.IsTransmitter(0x0102));
}

TEST(LoggerDataPacket, DefaultsAndParallelEntries)
{
    CLoggerDataPacket packet;
    EXPECT_EQ(packet.m_Header.GetReadingLayout(), 3U);
    EXPECT_EQ(packet.m_Header.GetHeaderCode1(), 2U);
    EXPECT_EQ(packet.m_Header.GetHeaderCode2(), 4);
    EXPECT_EQ(packet.m_Header.GetScope(), 2U);
    // All bits set stands for no particular probe; probe 0 is a real one, as the entry below
    // shows.
    EXPECT_EQ(packet.m_Header.GetProbe(), 0xFFFFFFFFU);
    EXPECT_EQ(packet.m_Header.m_nHeaderCode4, 0xFFFFFFFFU);
    EXPECT_EQ(packet.m_Readings.GetPacketKind(), 4);
    EXPECT_EQ(packet.m_Readings.GetReadingCount(), 0);

    _SParallelDataMask entry;
    entry.SetProbe(0, 0);
    // The second argument is the position of the probe's reading, which GetParallelProbeReading
    // gives back below. Probe 40 lands in the high mask as bit 40 - 32 = 8.
    entry.SetProbe(40, 1);
    packet.m_Header.m_ParallelData.push_back(entry);
    EXPECT_TRUE(entry.HasProbe(40));
    EXPECT_FALSE(entry.HasProbe(39));
    EXPECT_EQ(entry.m_dwMaskHigh, 1U << 8);
    EXPECT_EQ(packet.m_Header.GetParallelProbeReading(0, 40), 1);
    // A probe number past the masks, an entry past the end and a negative entry all give -1.
    // Reading position 0 is valid, so 0 could not serve as the answer for none.
    EXPECT_EQ(packet.m_Header.GetParallelProbeReading(0, 64), -1);
    EXPECT_EQ(packet.m_Header.GetParallelProbeReading(1, 0), -1);
    EXPECT_EQ(packet.m_Header.GetParallelProbeReading(-1, 0), -1);
    ASSERT_NE(packet.m_Header.GetParallelEntry(0), nullptr);
    // An entry that is not in the list is none, not a read past the list.
    EXPECT_EQ(packet.m_Header.GetParallelEntry(1), nullptr);
    EXPECT_EQ(packet.m_Header.GetParallelEntry(-1), nullptr);
}

}  // namespace telemetry_status_test
