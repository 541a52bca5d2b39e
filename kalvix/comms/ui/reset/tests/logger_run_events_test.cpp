// A logger's data packets into a run, sample by sample: the places a live
// stream holds for frames it missed go to every probe of the frames, so the
// probes of one logger keep their readings side by side.
#include "kalvix/comms/ui/reset/logger_run_events.h"

#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/logger/packet_data.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"

#include <gtest/gtest.h>

#include <memory>

namespace logger_run_events_test {

// A packet of `samples` samples of the first `channels` channels, each
// sample listing where its readings are, as the live stream fills the
// frames it missed and a download lists a block.
CLoggerDataPacket SamplesPacket(int kind, int samples, int channels, double value)
{
    CLoggerDataPacket packet;
    packet.m_Header.SetReadingLayout(CPacketHeader::kLayoutParallel);
    packet.m_Readings.SetPacketKind(kind);
    packet.m_Readings.SetChannel(0);
    for (int s = 0; s < samples; ++s) {
        _SParallelDataMask sample;
        for (int c = 0; c < channels; ++c)
            sample.SetProbe(c, static_cast<std::int16_t>(packet.m_Readings.AddReading(value + c)));
        packet.m_Header.m_ParallelData.push_back(sample);
    }
    return packet;
}

TEST(LoggerRunEvents, EachSampleOfAPacketGoesToTheProbesOfItsChannels)
{
    const struct
    {
        const char* name;
        int kind;
        double value;
    } cases[] = {
        {"three frames missed by a live stream", CPacketData::kindFiller, kUnsetNoValueAtTime},
        {"a downloaded block of three samples", CPacketData::kindDataBlock, 40.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CVekfile> run = MakeSampleRun(3, 2, [](int p, int) { return 20.0 + p; }, false);
        run->SetRealTime(1, false);
        const CLoggerDataPacket packet = SamplesPacket(c.kind, 3, 3, c.value);
        ASSERT_TRUE(AppendLoggerDataPacket(run.get(), packet, 1));
        for (int p = 0; p < 3; ++p) {
            SCOPED_TRACE(p);
            const CProbeResult* probe = run->GetProbeResult(p);
            ASSERT_EQ(probe->GetSampleCount(), 5);
            EXPECT_DOUBLE_EQ(probe->GetValue(1), 20.0 + p);
            if (c.kind == CPacketData::kindDataBlock) {
                EXPECT_DOUBLE_EQ(probe->GetValue(4), c.value + p);
            }
        }
    }
}

} // namespace logger_run_events_test
