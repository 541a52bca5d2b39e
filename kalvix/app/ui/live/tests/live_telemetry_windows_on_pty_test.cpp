// Live telemetry from the simulator program on a pseudo-terminal into the
// live windows, as the document's handlers will feed them: the statuses and
// readings reach the one-logger tool and the radio tool, the run check's
// alarms and alerts pop up (the alarm acknowledged into the run's audit
// trail), and after the live run is dropped unsaved the document's start-up
// recovery brings back an equal run from the auto-save file.
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/checks/run_check.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/tests/live_telemetry_harness.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/comms/layer/test_telemetry_replay.h"
#include "kalvix/comms/telemetry/radio_receiver_network.h"
#include "kalvix/comms/ui/live/logger_info_mimic.h"
#include "kalvix/comms/ui/live/real_time_alarm_windows.h"
#include "kalvix/comms/ui/live/tests/live_alarm_fixture.h"
#include "kalvix/comms/ui/live/real_time_tool_dlg.h"
#include "kalvix/comms/ui/live/real_time_tool_rax21_dlg.h"
#include "kalvix/comms/vek21/vek21_protocol.h"
#include "kalvix/controls/ui/displays/real_time_control_bank.h"
#include "kalvix/controls/ui/displays/real_time_led_control.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/ramp_up_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/records/audit_trail.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>
#include "vek21_telemetry_stream.h"

#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

namespace live_telemetry_windows_on_pty_test {

using namespace app_ui_fixture;

constexpr int kWindowsTelemetryPort = 1;
constexpr int kLiveRunId = 7;
constexpr int kMaximumAnalysisType = 2;

using live_alarm_fixture::AlarmAcknowledgements;

// The live run's set-up: a recipe whose maximum rule alarms once a probe's
// trace goes past 40 degrees, and whose rising-temperature rule alerts when
// the first probe crosses 45 degrees, both watched live; the maximum is
// calculated on the live run as it grows.
void WatchTheRise(CVekfile& run)
{
    auto* file = new CProcessFile;
    auto* oven = new COven;
    oven->SetOvenTypeCode(1);
    oven->AddZone(CZone());
    file->SetOven(oven, 0);
    auto* recipe = new CReflowRecipe;
    file->SetRecipe(recipe, 0);
    // Each analysis gets one live rule at its level.
    const auto watch = [recipe](CAnalysisParameters* analysis, double level) {
        analysis->DeleteAlarmParameters();
        auto* rule = new CAlarmParametersDouble(1, level, 1);
        rule->SetRealTime(1);
        analysis->AddAlarmParameters(rule);
        recipe->AddAnalysisParameters(analysis);
    };
    watch(new CRisingTempAnalysisParameters, 45.0);
    watch(new CMaximumMinimumAnalysisParameters, 40.0);
    run.SetProcessFile(file);
    CResultsSet set;
    CMaximumMinimumAnalysis maximumAnalysis;
    set.AddAnalysis(&maximumAnalysis);
    run.AddResultsSet(set);
    run.GetResultsSet(0)->SetVekfile(&run);
    run.SetLoggerName("LIVE-1");
}

class LiveTelemetryWindowsOnPty : public ::testing::Test
{
protected:
    LiveTelemetryWindowsOnPty()
    {
        options.SetIniFile(folder.Path("Vantrel.ini"));
        options.SetVekfileDir(Dir().c_str());
        options.SetCreateAutosaveTelemetryFile(1);
        services.options = &options;
        services.unitsFormatter = &units;
    }
    std::string Dir() const { return std::filesystem::path(folder.Path("x")).parent_path().string(); }
    void TearDown() override
    {
        simulator.reset();
        SetSerialDevicePath(kWindowsTelemetryPort, "");
        CVek21Protocol::m_bStaticCancelOperation = 0;
    }

    QApplication& app = kalvix::ui::test::App();
    CScopedStringTable texts{
        {{134, "Logger #%s"}, {149, "Untitled"}, {1557, "Runs were recovered."}, {39308, "Mains powered"}}};
    kalvix::ui::CScopedMessageBoxHandler boxes{[](const kalvix::ui::SMessageBoxRequest&) { return IDOK; }};
    kalvix::ui::CScopedBeepHandler beeps{[this](UINT) { ++alarmSounds; }};
    kalvix::ui::CScopedToneHandler tones{[](UINT, UINT) {}};
    int alarmSounds = 0;
    ScratchFolder folder;
    CGlobalOptions options{kProductOven};
    CUnitsFormatter units;
    CFakeAppServices services;
    std::unique_ptr<SimulatorProcess> simulator;
    CCommsManager manager{0, nullptr};
};

TEST_F(LiveTelemetryWindowsOnPty, TheWindowsShowTheStreamAndTheAutoSaveFileRestoresTheRun)
{
    struct Case {
        const char* name;
        std::vector<std::string> settings;
        bool vek21;
        int probes;
        long stopAt;
    };
    // The radio stream's first probe rises by 5 degrees a sequence from the
    // one after the first packet received (whenever a slow machine begins to
    // listen) and so crosses the rule's 40 degrees a few sequences later;
    // the session stops once it is past 55 degrees. The CM burst ends by
    // itself.
    const Case cases[] = {
        {"CM over the cable", {"--persona", "cm"}, false, 6, 1000},
        {"21-series radio through the receiver", {"--telemetry", "Y", "--interleave", "2", "--rise", "signal:50"},
         true, 4, std::numeric_limits<long>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        for (const std::string& name : ListAutoSaveFiles(Dir()))
            std::remove(name.c_str());
        simulator = StartTelemetrySimulator(manager, kWindowsTelemetryPort, c.settings, c.vek21);
        ASSERT_NE(simulator, nullptr);

        CRealTimeToolDlg cable(&units);
        cable.EnsureInitialised();
        cable.ToggleLayout();   // the full layout, with the packet list
        cable.show();
        cable.Reset();
        cable.SetSingleLogger(c.probes, 1000);
        CRadioReceiverNetwork network;
        CRealTimeToolRax21Dlg radio(&units, &network);
        radio.EnsureInitialised();
        radio.show();
        radio.ResetLoggers();
        CRealTimeAlarmQueue alarms(&units, nullptr);

        std::vector<SProbeTrace> live;
        {
            CLiveTelemetryHarness harness(manager, units, options, c.probes, c.stopAt);
            WatchTheRise(*harness.run);
            CRunCheck check;
            check.BuildChecks(harness.run.get(), -1);
            SRealTimeAlarmHost host;
            host.findRun = [&harness](int id) { return id == kLiveRunId ? harness.run.get() : nullptr; };
            host.userName = [] { return CString("OP"); };
            alarms.SetHost(host);
            const auto raise = [&] {
                std::vector<CAlarm> raised;
                for (CAlarm* alarm : check.TakePendingAlarms()) {
                    raised.push_back(*alarm);
                    delete alarm;
                }
                alarms.RaiseRealTimeAlarms(raised, harness.run.get(), kLiveRunId);
            };
            harness.onStatus = [&](CTelemetryStatus* status) {
                if (radio.GetLoggerId(0) == 0) {
                    radio.SetLoggerId(0, status->GetTransmitter());
                    radio.SetLoggerName("LIVE-1", status->GetTransmitter());
                    radio.SetLoggerInterval(1000, status->GetTransmitter());
                }
                radio.UpdateLoggerStatus(status, false);
                cable.UpdateTelemetryStatus(nullptr, status);
                if (check.CheckTelemetryStatus(harness.run.get(), status))
                    raise();
            };
            harness.onData = [&](CLoggerDataPacket* packet) {
                if (c.vek21 && harness.received.size() == 1)
                    simulator->StartRiseAtNextSequence();
                double first = 0;
                if (c.vek21 && packet->m_Readings.GetReading(0, &first) && first > 55.0)
                    manager.GetLogger()->StopTelemetry();
                cable.AddReadings(nullptr, packet);
                // The live graph follows the run, and so do its analyses.
                harness.run->UpdateFullZoom();
                harness.run->SetUserZoom(harness.run->GetFullZoom());
                harness.run->CalculateRun(false, true, kMaximumAnalysisType);
                if (check.CheckAnalysisAlarms(harness.run.get()) +
                    check.CheckTelemetryData(harness.run.get(), CMilliseconds(0), nullptr))
                    raise();
            };
            for (int attempt = 0; attempt < 3 && harness.received.empty(); ++attempt)
                manager.GetLogger()->Download(0, CString(), 1);
            ASSERT_FALSE(harness.received.empty());
            EXPECT_EQ(harness.samplesAfterPacket.back(), static_cast<int>(harness.received.size()))
                << "one sample a packet";

            // The one-logger tool shows the last packet's readings.
            const std::vector<double>& last = harness.received.back();
            ASSERT_EQ(cable.GetBank()->GetControlCount(), c.probes);
            for (int p = 0; p < c.probes; ++p) {
                CString text;
                double value = 0;
                cable.GetBank()->GetControl(p)->GetValue(text, value);
                EXPECT_EQ(text.str(), units.FormatTemperature(last[static_cast<std::size_t>(p)])) << p;
            }
            if (c.vek21) {
                EXPECT_LT(harness.received.front().front(), 40.0) << "the stream was not heard from before the rise";
                // Both windows show the latest sequence, and the packet list
                // its status lines (the CM burst over the cable carries
                // readings only).
                const CString sequence(std::to_string(harness.lastSequence).c_str());
                EXPECT_EQ(cable.GetSequenceDisplay()->GetText().str(), sequence.str());
                EXPECT_GT(cable.GetPacketRows(), 0);
                EXPECT_EQ(radio.GetPanel(0)->m_strRow4Value.str(), sequence.str());
                EXPECT_EQ(radio.GetPanel(0)->m_strHeaderValue.str(), "LIVE-1");
                // The trace went past the maximum rule's 40 degrees: the
                // alarm's window opened with its sound, and the crossing of
                // 45 degrees a packet later waits behind it as an alert.
                ASSERT_NE(alarms.GetAlarmWindow(), nullptr);
                const CAlarm* shown = alarms.GetAlarmWindow()->GetAlarm();
                ASSERT_NE(shown, nullptr);
                EXPECT_EQ(shown->GetAnalysisType(), kMaximumAnalysisType);
                EXPECT_EQ(shown->m_nProbe, 0);
                EXPECT_GT(shown->GetMeasuredValue(), 40.0);
                EXPECT_EQ(alarmSounds, 1);
                EXPECT_GE(alarms.GetQueuedCount(), 1);
                // OK acknowledges the alarm in the live run's audit trail,
                // once, and the queued alert comes next.
                alarms.GetAlarmWindow()->OnOK();
                EXPECT_EQ(AlarmAcknowledgements(*harness.run), 1);
                ASSERT_NE(alarms.GetAlertWindow(), nullptr);
                EXPECT_GE(alarms.GetAlertWindow()->GetAlertCount(), 1);
            }
            ASSERT_TRUE(harness.Flush());
            live = TracesOf(*harness.run);
            alarms.SetHost(SRealTimeAlarmHost());
            // The live run is dropped unsaved.
        }
        QApplication::processEvents();

        // The document's start-up recovery gives back the run and deletes
        // the file it read.
        FakeFrame frame;
        CKalvixDoc doc;
        doc.SetFrame(&frame);
        doc.SetOptions(&options);
        EXPECT_EQ(doc.RecoverAutoSavedRuns(), 1);
        ASSERT_EQ(doc.GetEntryCount(), 1);
        ASSERT_NE(doc.GetVekfile(0, 0), nullptr);
        EXPECT_EQ(TracesOf(*doc.GetVekfile(0, 0)), live);
        doc.SetFrame(nullptr);
        EXPECT_TRUE(ListAutoSaveFiles(Dir()).empty());
    }
}

// A mains-powered type 15 on the radio: the variant its frames carry gives
// both windows the mains text in place of the battery level, the one-logger
// tool the 115 degrees scale, and the radio tool no temperature warning at
// 25 degrees.
TEST_F(LiveTelemetryWindowsOnPty, TheMainsPoweredVariantReachesBothWindows)
{
    simulator = StartTelemetrySimulator(manager, kWindowsTelemetryPort,
                                        {"--telemetry", "Y", "--interleave", "2", "--condition", "15:15"}, true);
    ASSERT_NE(simulator, nullptr);
    CRealTimeToolDlg cable(&units);
    cable.EnsureInitialised();
    cable.show();
    cable.Reset();
    cable.SetSingleLogger(4, 1000);
    CRadioReceiverNetwork network;
    CRealTimeToolRax21Dlg radio(&units, &network);
    radio.EnsureInitialised();
    radio.show();
    radio.ResetLoggers();
    CLiveTelemetryHarness harness(manager, units, options, 4, 30);
    harness.onStatus = [&](CTelemetryStatus* status) {
        if (radio.GetLoggerId(0) == 0) {
            radio.SetLoggerId(0, status->GetTransmitter());
            radio.SetLoggerInterval(1000, status->GetTransmitter());
        }
        radio.UpdateLoggerStatus(status, false);
        cable.UpdateTelemetryStatus(nullptr, status);
    };
    for (int attempt = 0; attempt < 3 && harness.received.empty(); ++attempt)
        manager.GetLogger()->Download(0, CString(), 1);
    ASSERT_FALSE(harness.received.empty());

    CString text;
    double value = 0;
    cable.GetBatteryBar()->GetValue(text, value);
    EXPECT_EQ(text.str(), "Mains powered");
    EXPECT_EQ(value, 100);
    EXPECT_EQ(cable.GetTemperatureBar()->GetMaximum(), 115);
    EXPECT_EQ(cable.GetTemperatureBar()->GetAlarmLevel(), 100);
    EXPECT_EQ(cable.GetTemperatureBar()->GetWarningLevel(), 80);
    EXPECT_EQ(radio.GetPanel(0)->m_strRow1Value.str(), "Mains powered");
    EXPECT_EQ(radio.GetPanel(0)->m_bRow2Warning, 0);
}

// A service user replays a file of radio frames, as the raw telemetry
// window writes them, instead of listening to a receiver: the packets reach
// the radio tool as if a logger had sent them, and the replay ends with the
// session.
TEST_F(LiveTelemetryWindowsOnPty, AReplayedTelemetryFileReachesTheRadioTool)
{
    constexpr long kLastReplayed = 5;
    loggersim::TelemetrySettings settings;
    settings.kind = 'Y';
    loggersim::Vek21TelemetryStream stream;
    stream.Configure(settings);
    const std::string path = folder.Path("Replay.txt");
    {
        std::ofstream file(path, std::ios::binary);
        static const char* const digits = "0123456789abcdef";
        for (long sequence = 1; sequence <= kLastReplayed; ++sequence) {
            for (const std::string& frame :
                 stream.RadioFrames(stream.FrameAt(sequence), static_cast<unsigned char>(sequence))) {
                for (const char c : frame) {
                    const auto byte = static_cast<unsigned char>(c);
                    file << digits[byte >> 4] << digits[byte & 0x0F] << ' ';
                }
                file << "\r\n---\r\n";
            }
        }
    }
    // The replay needs no port: its port names no device here, whatever
    // serial ports the machine has or other programs hold.
    SetSerialDevicePath(kWindowsTelemetryPort, folder.Path("no-such-port"));
    CLogger* logger = manager.GetLogger();
    logger->SetPortSettings(kWindowsTelemetryPort, 9600, 0, 0, 0, 8, 2);
    logger->SetLookForVek21First(1);
    logger->SetRealTimeReceiverMode(1);

    CRadioReceiverNetwork network;
    CRealTimeToolRax21Dlg radio(&units, &network);
    radio.EnsureInitialised();
    radio.show();
    radio.ResetLoggers();
    CLiveTelemetryHarness harness(manager, units, options, 4, kLastReplayed);
    harness.onStatus = [&radio](CTelemetryStatus* status) {
        if (radio.GetLoggerId(0) == 0) {
            radio.SetLoggerId(0, status->GetTransmitter());
            radio.SetLoggerName("REPLAY", status->GetTransmitter());
            radio.SetLoggerInterval(1000, status->GetTransmitter());
        }
        radio.UpdateLoggerStatus(status, false);
    };
    ASSERT_GE(StartTelemetryReplay(&manager, CString(path.c_str()), 0), 0);
    logger->Download(0, CString(), 1);
    StopTelemetryReplay(&manager);

    ASSERT_EQ(harness.received.size(), static_cast<size_t>(kLastReplayed));
    EXPECT_EQ(harness.sequences, (std::vector<long>{1, 2, 3, 4, 5}));
    for (int channel = 0; channel < 4; ++channel)
        EXPECT_DOUBLE_EQ(harness.received.back()[static_cast<size_t>(channel)],
                         (loggersim::TelemetryReadingCode(channel, kLastReplayed) - 2000) / 10.0)
            << channel;
    EXPECT_EQ(radio.GetPanel(0)->m_strRow4Value.str(), "5");
    EXPECT_EQ(radio.GetPanel(0)->m_strHeaderValue.str(), "REPLAY");
    for (int i = 0; i < manager.GetHandlerSlotCount(); ++i) {
        const int mask = manager.GetHandlerMask(i);
        EXPECT_TRUE((mask & kCommsSlotFree) != 0 || (mask & kCommsEventTestTelemetry) == 0) << i;
    }
}

}  // namespace live_telemetry_windows_on_pty_test
