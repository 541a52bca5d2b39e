// Live telemetry end to end: the simulator program on a pseudo-terminal
// streams telemetry (CM over the cable, 21-series radio frames through the
// simulated receiver), the communications manager relays it to handlers
// that stand where the document's will (a live run that grows packet by
// packet and the telemetry auto-save file), and after the live run is
// dropped unsaved the auto-save file gives back a run equal to it.
#include "kalvix/app/telemetry_auto_save_file.h"

#include "kalvix/app/tests/app_test_folder.h"
#include "kalvix/app/tests/live_telemetry_harness.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/comms/telemetry/telemetry_status.h"
#include "kalvix/comms/tests/support/simulator_process.h"
#include "kalvix/comms/transport/serial_port.h"
#include "kalvix/comms/vek21/vek21_protocol.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/afx/datetime.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace live_telemetry_on_pty_test {

constexpr int kLiveTelemetryPort = 1;

class LiveTelemetryOnPty : public ::testing::Test
{
protected:
    LiveTelemetryOnPty() { options.SetVekfileDir(folder.Folder().c_str()); }
    void TearDown() override
    {
        simulator.reset();
        SetSerialDevicePath(kLiveTelemetryPort, "");
        CVek21Protocol::m_bStaticCancelOperation = 0;
    }
    void Start(const std::vector<std::string>& settings, bool vek21)
    {
        simulator = StartTelemetrySimulator(manager, kLiveTelemetryPort, settings, vek21);
        ASSERT_NE(simulator, nullptr);
    }

    CScopedStringTable texts{{{134, "Logger #%s"}}};
    AppTestFolder folder;
    CGlobalOptions options;
    CUnitsFormatter units;
    std::unique_ptr<SimulatorProcess> simulator;
    CCommsManager manager{0, nullptr};
};

// What the simulator sends: CM probe p of packet n at 25 + p + n / 10; the
// 21-series probe p at 20 + p + (sequence % 100) / 10, the first probe
// rising by a degree a sequence from the first sequence on (whichever
// sequence the reception begins with, its readings rise).
double CmTelemetryReading(int probe, long sequence)
{
    return 25.0 + probe + static_cast<double>(sequence) / 10.0;
}

double RadioTelemetryReading(int probe, long sequence)
{
    const double base = 20.0 + probe + static_cast<double>(sequence % 100) / 10.0;
    return probe == 0 && sequence >= 1 ? base + static_cast<double>(sequence) : base;
}

TEST_F(LiveTelemetryOnPty, TheAutoSaveFileGivesBackTheRunThatWasReceived)
{
    struct Case {
        const char* name;
        std::vector<std::string> settings;
        bool vek21;
        int probes;
        long stopAt;     // the sequence after which the session is stopped
                         // (radio: the sequences past the lost one)
        double (*reading)(int probe, long sequence);
    };
    // The radio stream runs from the simulator's start, two sequences every
    // 100 ms, and the reception begins when the program listens (on a busy
    // machine seconds later): once the first packet is in, the simulator
    // leaves out its next sequence and sends the fourth after it twice, and
    // the session stops 8 sequences past the lost one.
    const Case cases[] = {
        {"CM over the cable", {"--persona", "cm"}, false, 6, 1000, CmTelemetryReading},
        {"21-series radio, a rise, a dropped and a repeated sequence",
         {"--telemetry", "Y", "--interleave", "2", "--rise", "1:10", "--repeat-after-drop", "4"}, true, 4, 8,
         RadioTelemetryReading},
    };
    // A stream that shows no lost packet is given up after this many.
    constexpr std::size_t kMostPackets = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        for (const std::string& name : ListAutoSaveFiles(folder.Folder()))
            std::remove(name.c_str());
        Start(c.settings, c.vek21);
        if (HasFatalFailure())
            return;
        std::vector<SProbeTrace> live;
        long first = 0;
        long dropped = -1;
        std::size_t packets = 0;
        {
            CLiveTelemetryHarness harness(manager, units, options, c.probes,
                                          c.vek21 ? std::numeric_limits<long>::max() : c.stopAt);
            if (c.vek21)
                harness.onData = [&](CLoggerDataPacket* packet) {
                    const long sequence = harness.sequences.front() + static_cast<long>(harness.received.size()) - 1;
                    if (harness.received.size() == 1)
                        simulator->DropNextSequence();
                    double value = 0;
                    if (dropped < 0 && packet->m_Readings.GetReading(0, &value) && value == kUnsetNoValueAtTime)
                        dropped = sequence;
                    if ((dropped >= 0 && sequence >= dropped + c.stopAt) || harness.received.size() >= kMostPackets)
                        manager.GetLogger()->StopTelemetry();
                };
            // A simulator slow to start on a busy machine may miss the first
            // attempt.
            for (int attempt = 0; attempt < 3 && harness.received.empty(); ++attempt)
                manager.GetLogger()->Download(0, CString(), 1);
            ASSERT_FALSE(harness.received.empty());
            packets = harness.received.size();
            // The run grew by one sample a packet, the missed sequence's
            // packet included.
            for (std::size_t i = 0; i < harness.samplesAfterPacket.size(); ++i)
                EXPECT_EQ(harness.samplesAfterPacket[i], static_cast<int>(i) + 1) << i;
            for (const std::vector<double>& readings : harness.received)
                EXPECT_EQ(static_cast<int>(readings.size()), c.probes);
            if (c.vek21) {
                first = harness.sequences.front();
                ASSERT_GT(dropped, first) << "no packet of the " << packets << " received was the lost one";
                // One packet a sequence: the last is the one its count says.
                EXPECT_EQ(harness.lastSequence, first + static_cast<long>(packets) - 1);
                EXPECT_GE(harness.lastSequence, dropped + c.stopAt);
            }
            ASSERT_TRUE(harness.Flush());
            live = TracesOf(*harness.run);
            // The live run is dropped unsaved.
        }
        ASSERT_EQ(static_cast<int>(live.size()), c.probes);
        // One sample a second for every sequence from the first received
        // on: the dropped one without a value, the repeated one once.
        const std::size_t samples = c.vek21 ? packets : 3u;
        for (int p = 0; p < c.probes; ++p) {
            ASSERT_EQ(live[static_cast<std::size_t>(p)].size(), samples) << p;
            for (std::size_t s = 0; s < samples; ++s) {
                const long sequence = first + static_cast<long>(s);
                const std::pair<long long, double>& sample = live[static_cast<std::size_t>(p)][s];
                EXPECT_EQ(sample.first, static_cast<long long>(s) * 1000) << p << "/" << s;
                if (sequence == dropped)
                    EXPECT_EQ(sample.second, kUnsetNoValueAtTime) << p << "/" << s;
                else
                    EXPECT_NEAR(sample.second, c.reading(p, sequence), 1e-9) << p << "/" << s;
            }
        }

        std::vector<CVekfile*> runs;
        ASSERT_EQ(RecoverAutoSaveFile(0, options, units, runs), EAutoSaveRecovery::kRecovered);
        ASSERT_EQ(runs.size(), 1u);
        std::unique_ptr<CVekfile> restored(runs[0]);
        const std::vector<SProbeTrace> recovered = TracesOf(*restored);
        EXPECT_EQ(recovered, live);
    }
}

// Stop Monitoring, then Start Monitoring again on the same receiver: the
// second session hears the stream again, from later sequences on.
TEST_F(LiveTelemetryOnPty, ASecondSessionOnTheSameReceiverHearsTheStreamAgain)
{
    Start({"--telemetry", "Y", "--interleave", "2"}, true);
    if (HasFatalFailure())
        return;
    long lastOfFirst = -1;
    for (int session = 1; session <= 2; ++session) {
        SCOPED_TRACE(session);
        CLiveTelemetryHarness harness(manager, units, options, 4, std::numeric_limits<long>::max());
        harness.onData = [&](CLoggerDataPacket*) {
            if (harness.received.size() == 3)
                manager.GetLogger()->StopTelemetry();
        };
        for (int attempt = 0; attempt < 3 && harness.received.empty(); ++attempt)
            manager.GetLogger()->Download(0, CString(), 1);
        ASSERT_GE(harness.received.size(), 3u);
        if (session == 2) {
            EXPECT_GT(harness.sequences.front(), lastOfFirst);
        }
        lastOfFirst = harness.sequences.back();
    }
}

}  // namespace live_telemetry_on_pty_test
