// Live telemetry end to end: the simulator program on a pseudo-terminal
// streams telemetry (CM over the cable, 21-series radio frames through the
// simulated receiver), the communications manager relays it to handlers
// that stand where the document's will (a live run that grows packet by
// packet and the telemetry auto-save file), and after the live run is
// dropped unsaved the auto-save file gives back a run equal to it.
#include "kalvix/app/telemetry_auto_save_file.h"

#include "kalvix/app/tests/app_test_folder.h"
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
#include <memory>
#include <string>
#include <vector>

namespace live_telemetry_on_pty_test {

constexpr int kLiveTelemetryPort = 1;

// One probe's samples: (milliseconds, value).
using SProbeTrace = std::vector<std::pair<long long, double>>;

std::vector<SProbeTrace> TracesOf(const CVekfile& run)
{
    std::vector<SProbeTrace> traces;
    for (int p = 0; p < run.GetProbeCount(); ++p) {
        const CProbeResult* probe = const_cast<CVekfile&>(run).GetProbeResult(p);
        SProbeTrace trace;
        for (int s = 0; s < probe->GetSampleCount(); ++s) {
            CMilliseconds time;
            probe->GetSampleTime(s, time);
            trace.emplace_back(time.GetMilliseconds(), probe->GetValue(static_cast<unsigned>(s)));
        }
        traces.push_back(trace);
    }
    return traces;
}

// What the document's live handlers will do, reduced to the run and the
// auto-save file: every data packet the manager relays grows the live run
// and is queued for the file; the session is stopped once it reaches a
// given sequence (a CM burst ends by itself).
class CLiveTelemetryHarness
{
public:
    CLiveTelemetryHarness(CCommsManager& manager, CUnitsFormatter& units, CGlobalOptions& options, int probes,
                          long stopAt)
        : m_manager(manager), m_autoSave(&units, &options, SAutoSaveDocumentSettings()), m_stopAt(stopAt)
    {
        run = MakeSampleRun(probes, 0, [](int, int) { return 0.0; }, false);
        run->SetLoggerNumber(1);
        run->SetRealTime(1, false);
        m_statusId = manager.RegisterEventHandler(kCommsEventTelemetryStatus, [this](const SCommsManagerEvent& e) {
            lastSequence = static_cast<CTelemetryStatus*>(e.first)->GetSequenceId();
            return 1;
        });
        m_dataId = manager.RegisterEventHandler(kCommsEventDataRecord, [this](const SCommsManagerEvent& e) {
            return OnData(e);
        });
    }
    ~CLiveTelemetryHarness()
    {
        m_manager.RemoveEventHandler(m_statusId);
        m_manager.RemoveEventHandler(m_dataId);
    }
    bool Flush() { return m_autoSave.Flush(); }

    std::unique_ptr<CVekfile> run;
    std::vector<std::vector<double>> received;
    std::vector<int> samplesAfterPacket;
    std::vector<long> sequences;
    long lastSequence = -1;

private:
    int OnData(const SCommsManagerEvent& e)
    {
        auto* packet = static_cast<CLoggerDataPacket*>(e.first);
        // The end of a CM burst comes as a packet without readings.
        if (packet->m_Readings.GetReadingCount() == 0)
            return 1;
        if (received.empty()) {
            CLoggerAttributes attributes(*m_manager.GetLogger()->GetCapabilities()->GetAttributes());
            m_autoSave.AddLoggerInfo(attributes, COleDateTime(2026, 12, 19, 10, 0, 0), 1);
            m_autoSave.AddSampleInterval(1000, 1);
            m_autoSave.AddRealTimeSampleInterval(run.get(), 0);
        }
        std::vector<double> readings;
        for (int i = 0; i < packet->m_Readings.GetReadingCount(); ++i) {
            double value = 0;
            packet->m_Readings.GetReading(i, &value);
            readings.push_back(value);
        }
        received.push_back(readings);
        sequences.push_back(lastSequence);
        run->AppendLivePacket(&packet->m_Readings, 0);
        m_autoSave.AddData(packet, 1, run.get());
        samplesAfterPacket.push_back(run->GetProbeResult(0)->GetSampleCount());
        if (lastSequence >= m_stopAt)
            m_manager.GetLogger()->StopTelemetry();
        return 1;
    }

    CCommsManager& m_manager;
    CTelemetryAutoSaveFile m_autoSave;
    long m_stopAt;
    int m_statusId = 0;
    int m_dataId = 0;
};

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
        simulator = std::make_unique<SimulatorProcess>(settings);
        ASSERT_FALSE(simulator->SlavePath().empty());
        SetSerialDevicePath(kLiveTelemetryPort, simulator->SlavePath());
        CLogger* logger = manager.GetLogger();
        logger->SetPortSettings(kLiveTelemetryPort, 9600, 0, 0, 0, 8, 2);
        logger->SetLookForVek21First(vek21 ? 1 : 0);
        // CM telemetry comes over the cable; 21-series radio frames through
        // the receiver.
        if (vek21)
            logger->SetRealTimeReceiverMode(1);
        else
            logger->SetTelemetryMode(1);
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
// rising by 5 degrees a sequence from sequence 120 on.
double CmTelemetryReading(int probe, long sequence)
{
    return 25.0 + probe + static_cast<double>(sequence) / 10.0;
}

double RadioTelemetryReading(int probe, long sequence)
{
    const double base = 20.0 + probe + static_cast<double>(sequence % 100) / 10.0;
    return probe == 0 && sequence >= 120 ? base + 5.0 * static_cast<double>(sequence - 119) : base;
}

TEST_F(LiveTelemetryOnPty, TheAutoSaveFileGivesBackTheRunThatWasReceived)
{
    struct Case {
        const char* name;
        std::vector<std::string> settings;
        bool vek21;
        int probes;
        long stopAt;     // the sequence after which the session is stopped
        long dropped;    // the sequence the simulator leaves out (-1: none)
        double (*reading)(int probe, long sequence);
    };
    // The radio stream runs from the simulator's start, two sequences every
    // 100 ms; the reception begins a few sequences in (on a busy machine
    // seconds later: the sequences looked at come 7 s after the start).
    const Case cases[] = {
        {"CM over the cable", {"--persona", "cm"}, false, 6, 1000, -1, CmTelemetryReading},
        {"21-series radio, a rise, a dropped and a repeated sequence",
         {"--telemetry", "Y", "--interleave", "2", "--rise", "120:50", "--drop-sequence", "150", "--repeat-sequence",
          "154"},
         true, 4, 158, 150, RadioTelemetryReading},
    };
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
        {
            CLiveTelemetryHarness harness(manager, units, options, c.probes, c.stopAt);
            // A simulator slow to start on a busy machine may miss the first
            // attempt.
            for (int attempt = 0; attempt < 3 && harness.received.empty(); ++attempt)
                manager.GetLogger()->Download(0, CString(), 1);
            ASSERT_FALSE(harness.received.empty());
            // The run grew by one sample a packet, the missed sequence's
            // packet included.
            for (std::size_t i = 0; i < harness.samplesAfterPacket.size(); ++i)
                EXPECT_EQ(harness.samplesAfterPacket[i], static_cast<int>(i) + 1) << i;
            for (const std::vector<double>& readings : harness.received)
                EXPECT_EQ(static_cast<int>(readings.size()), c.probes);
            if (c.vek21) {
                first = harness.sequences.front();
                ASSERT_LT(first, c.dropped) << "the reception began after the dropped sequence";
                EXPECT_EQ(harness.lastSequence, c.stopAt);
            }
            ASSERT_TRUE(harness.Flush());
            live = TracesOf(*harness.run);
            // The live run is dropped unsaved.
        }
        ASSERT_EQ(static_cast<int>(live.size()), c.probes);
        // One sample a second for every sequence from the first received
        // on: the dropped one without a value, the repeated one once.
        const std::size_t samples = c.vek21 ? static_cast<std::size_t>(c.stopAt - first + 1) : 3u;
        for (int p = 0; p < c.probes; ++p) {
            ASSERT_EQ(live[static_cast<std::size_t>(p)].size(), samples) << p;
            for (std::size_t s = 0; s < samples; ++s) {
                const long sequence = first + static_cast<long>(s);
                const std::pair<long long, double>& sample = live[static_cast<std::size_t>(p)][s];
                EXPECT_EQ(sample.first, static_cast<long long>(s) * 1000) << p << "/" << s;
                if (sequence == c.dropped)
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

}  // namespace live_telemetry_on_pty_test
