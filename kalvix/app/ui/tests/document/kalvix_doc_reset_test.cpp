// The reset command of the document: how it reaches the logger (silent
// retries while a USB logger is plugged in, then the connect prompt; the
// Bluetooth logger chosen once), that it does nothing while busy, and
// which reset screen serves which logger type.
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/comms/protocol/raw_telemetry_tap.h"
#include "kalvix/app/command_rules.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/opc/opc_logger_tags.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/document/kalvix_doc_survey_state.h"
#include "kalvix/app/ui/kalvix_view.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/model/run/records/audit_trail.h"
#include "kalvix/app/ui/main_frame.h"
#include "platform/ui/command.h"
#include "kalvix/comms/protocol/protocol_supervisor.h"
#include "kalvix/comms/layer/comms_layer.h"
#include "kalvix/comms/vek21/vek21_protocol.h"
#include "platform/ui/popup_menu.h"
#include "kalvix/app/ui/document/kalvix_doc_realtime_alarms.h"
#include "kalvix/dialogs/runfile/run_properties_rows.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_results.h"
#include "kalvix/analysis/result.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysis/checks/internal_logger_temperature_check.h"
#include "kalvix/analysis/checks/run_check.h"
#include "kalvix/comms/telemetry/telemetry_status.h"
#include "kalvix/comms/bluetooth/bluetooth_device.h"
#include "kalvix/comms/layer/comms_layer.h"
#include "kalvix/comms/ui/live/real_time_alarm_windows.h"
#include "kalvix/comms/ui/live/tests/live_alarm_fixture.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/records/custom_units.h"
#include "platform/ui/message_box.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/app/ui/tests/doc_units_services.h"
#include "kalvix/app/ui/tests/live_packet_fixture.h"
#include "kalvix/app/ui/tests/pty_session_fixture.h"
#include "kalvix/app/ui/tests/real_time_tool_refresh_counter.h"
#include "kalvix/app/ui/live/live_tools_runner.h"
#include "kalvix/comms/ui/live/logger_info_mimic.h"
#include "kalvix/comms/ui/live/real_time_tool_rax21_dlg.h"
#include "kalvix/app/tests/app_test_folder.h"
#include "kalvix/app/telemetry_auto_save_file.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/options/program_options.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/packet_data.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/comms/layer/comms_event_handler.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/comms/layer/comms_manager_link.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/tests/support/simulator_process.h"
#include "kalvix/comms/tests/support/pty_usb_device.h"
#include "kalvix/logger/rax21.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/comms/ui/retry_dlg.h"
#include "kalvix/logger/logger_types.h"
#include "kalvix/comms/telemetry/radio_receiver_network.h"
#include "kalvix/comms/telemetry/radio_receiver.h"
#include "kalvix/comms/protocol/protocol.h"
#include "kalvix/comms/transport/low_level_comms.h"
#include "kalvix/comms/transport/serial_port.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/dialogs/ui/runfile/archive_manager.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/ui/tuvel_message_box.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/comms/ui/reset/reset_screen_dlg.h"
#include "kalvix/comms/ui/ready_to_reset_or_download_dlg.h"
#include "platform/ui/tests/wait_for_events.h"
#include "kalvix/comms/ui/reset/reset_screen_orbix2.h"
#include "kalvix/comms/ui/reset/reset_screen_quorlin.h"
#include "kalvix/comms/ui/reset/reset_screens_vek21.h"
#include "kalvix/comms/usb/usb_devices.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/interval_change.h"
#include "kalvix/comms/ui/reset/logger_run_events.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/recipes/oven_recipe.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/registered_message.h"
#include "platform/afx/datetime.h"
#include "platform/win/clock.h"
#include "kalvix/app/window_message_names.h"
#include "platform/ui/tests/test_app.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QDialog>
#include <QTimer>
#include <QElapsedTimer>
#include <QMessageBox>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <stdlib.h>
#include <thread>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace kalvix_doc_reset_test {
namespace {

using namespace app_ui_fixture;

// One USB logger plugged in, or none.
class CResetTestUsbDevices : public CAttachedUsbDevices
{
public:
    void PlugLogger() { paths = {LoggerPath("1")}; }
    // The radio receiver plugged in (beside whatever is there).
    void PlugReceiver() { paths.push_back(ReceiverPath()); }
};

// An oven installation's options and features on the document for as long
// as the object lives.
struct SDocOvenInstallation
{
    explicit SDocOvenInstallation(CKalvixDoc& document) : doc(document)
    {
        doc.SetOptions(&options);
        doc.SetCustomizeableFeatures(&features);
    }
    ~SDocOvenInstallation()
    {
        doc.SetCustomizeableFeatures(nullptr);
        doc.SetOptions(nullptr);
    }
    SDocOvenInstallation(const SDocOvenInstallation&) = delete;
    SDocOvenInstallation& operator=(const SDocOvenInstallation&) = delete;

    CKalvixDoc& doc;
    CGlobalOptions options;
    CCustomizeableFeatures features{kProductOven};
};

// The program started again after a kill: a document of its own whose
// options keep the run files (and the auto-save files) in the folder given,
// for as long as the object lives.
struct SRestartedDocument
{
    SRestartedDocument(const std::string& folder, CCustomizeableFeatures& features)
    {
        options.SetVekfileDir(folder.c_str());
        options.SetCreateAutosaveTelemetryFile(1);
        doc.SetFrame(&frame);
        doc.SetOptions(&options);
        doc.SetCustomizeableFeatures(&features);
    }
    ~SRestartedDocument()
    {
        doc.CloseAllEntries();
        doc.SetCustomizeableFeatures(nullptr);
        doc.SetOptions(nullptr);
        doc.SetFrame(nullptr);
    }
    SRestartedDocument(const SRestartedDocument&) = delete;
    SRestartedDocument& operator=(const SRestartedDocument&) = delete;

    CGlobalOptions options;
    FakeFrame frame;
    CKalvixDoc doc;
};

// An oven set-up whose maximum/minimum rule alarms above 40 degrees, while
// the run is live or at its end only.
CProcessFile* OvenSetUpAlarmingAbove40(bool live)
{
    auto* file = new CProcessFile;
    auto* oven = new COven;
    oven->AddZone(CZone());
    file->SetOven(oven, 0);
    auto* recipe = new COvenRecipe;
    file->SetRecipe(recipe, 0);
    auto* maxMin = dynamic_cast<CMaximumMinimumAnalysisParameters*>(recipe->FindAnalysisParameters(2, 0));
    if (maxMin == nullptr) {
        maxMin = new CMaximumMinimumAnalysisParameters;
        recipe->AddAnalysisParameters(maxMin);
    }
    maxMin->DeleteAlarmParameters();
    maxMin->AddAlarmParameters(new CAlarmParametersDouble(1, 40.0, 1, -1, live ? 1 : 0));
    return file;
}

class DocumentReset : public ::testing::Test
{
protected:
    DocumentReset()
    {
        kalvix::ui::test::App();
        SetUsbDeviceEnumerator(&usb);
        doc.SetFrame(&frame);
        doc.RegisterCommsEventHandlers(&manager);
        // A Bluetooth logger: every pass of the connection loop waits for
        // it, so the passes can be counted.
        host.settings.enableBluetooth = 1;
        host.settings.connectionMethod = 1;
        host.settings.bluetoothAddress = "00:11:22:33:44:55";
        host.settings.alwaysOverrideWithUsb = 0;
        doc.m_bluetoothLoggerChoice = [this](CString& device, int& number) {
            ++choices;
            device = "66:77:88:99:AA:BB";
            number = 1;
            return chooserAnswer;
        };
        doc.m_bluetoothWait = [this](CLogger*, CLoggerCapabilities*, const CString&) {
            ++passes;
            return waitAnswer;
        };
        doc.m_loggerNotReadyPrompt = [this](bool, CCommsManager*) {
            EXPECT_TRUE(doc.IsBusy());
            passesAtPrompt.push_back(passes);
            const int answer = promptAnswers.empty() ? IDCANCEL : promptAnswers.front();
            if (!promptAnswers.empty())
                promptAnswers.erase(promptAnswers.begin());
            return answer;
        };
        doc.m_programConnectedLogger = [this](CCommsManager* used, CLogger* logger) {
            EXPECT_EQ(used, &manager);
            EXPECT_EQ(logger, manager.GetLogger());
            EXPECT_TRUE(doc.IsBusy());
            ++programmed;
            if (whileProgramming)
                whileProgramming();
            return IDOK;
        };
    }
    ~DocumentReset() override
    {
        doc.UnregisterCommsEventHandlers();
        doc.SetFrame(nullptr);
        SetUsbDeviceEnumerator(nullptr);
    }

    // The logger is found at the first wait and programmed with sampling
    // mode 1, so the reset goes on into its live session.
    void ProgramTheLoggerForALiveSession()
    {
        waitAnswer = 1;
        doc.m_programConnectedLogger = [](CCommsManager*, CLogger* logger) {
            logger->GetResetParameters()->GetSampleProfile()->SetSamplingMode(1);
            return IDOK;
        };
    }

    // Runs a monitoring session through its command until it ends; the one
    // run it leaves (null, and a failure, when it leaves none or several).
    const CVekfile* MonitorUntilOneRunIsLeft()
    {
        doc.OnCmdMsg(ID_START_MONITORING, nullptr);
        EXPECT_FALSE(doc.IsRealTimeModeActive());
        EXPECT_EQ(doc.GetEntryCount(), 1);
        return doc.GetEntryCount() == 1 ? doc.GetEntryRun(0) : nullptr;
    }

    // The current run is a finished live run of that many probes, one of
    // them holding that many samples and that value at a sample.
    void ExpectKeptLiveRun(int probes, int probe, int samples, unsigned sample, double value)
    {
        CVekfile* run = doc.GetVekfile();
        ASSERT_NE(run, nullptr);
        ASSERT_EQ(run->GetProbeCount(), probes);
        EXPECT_EQ(run->GetProbeResult(probe)->GetSampleCount(), samples);
        EXPECT_DOUBLE_EQ(run->GetProbeResult(probe)->GetValue(sample), value);
        EXPECT_FALSE(run->IsRealTime());
    }
    // A telemetry packet of several probes, as the logger's relay hands it
    // to the document.
    void SendLivePacket(std::initializer_list<double> values) { DispatchLivePacket(manager, values); }
    // A live session the user starts (Start Monitoring, or a reset followed
    // live): its loop runs the test's step, then the user stops it.
    void RunLiveSession(bool monitoring, const std::function<void(CLogger&)>& step)
    {
        bool looped = false;
        doc.m_runLiveLoop = [&](CLogger* logger) {
            looped = true;
            step(*logger);
            doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
            return 1;
        };
        if (monitoring)
            doc.OnCmdMsg(ID_START_MONITORING, nullptr);
        else
            doc.ResetLogger();
        EXPECT_TRUE(looped);
        EXPECT_FALSE(doc.IsRealTimeModeActive());
    }
    // Loggers 1 and 2 (serials 1001 and 1002, type 23), two probes at 5 s,
    // heard one after the other: their profiles, a packet, their details;
    // after each one the test's own step.
    void HearTwoLoggersOfTwoProbes(CLogger& logger, const std::function<void()>& afterEach = {})
    {
        for (WORD id : {1, 2}) {
            logger.ReportNewTransmitter(id);
            ReportLiveLoggerProfiles(logger, 2, 5000);
            SendLivePacket({20.0 + id, 30.0 + id});
            CLoggerAttributes attributes;
            attributes.SetIdentityString(id == 1 ? "1001" : "1002", 0);
            attributes.SetLoggerType(23);
            logger.ReportAttributesAndTrigger(&attributes, nullptr);
            if (afterEach)
                afterEach();
        }
    }
    // Live checks that watch the loggers' internal temperature (60 degrees
    // C), without a beep.
    static void WatchInternalTemperature(CGlobalOptions& options)
    {
        options.SetAlarmBeep(0);
        options.SetInternalTempCheckCount(1);
        options.SetInternalTempCheck(0, 60.0, 0);
    }
    // A telemetry status of the session's logger with that internal
    // temperature.
    void SendStatus(double celsius)
    {
        CTelemetryStatus status;
        status.SetInternalTemperature(CDegreesC(celsius, kUnitCelsius));
        DispatchTelemetryStatus(manager, status);
    }
    // The logger as the reset left it: two probes sampled at the interval.
    void ProgramTwoProbes(long long intervalMs)
    {
        CResetParameters* parameters = manager.GetLogger()->GetResetParameters();
        parameters->GetProbeProfile()->RemoveAllProbes();
        CProbeSampleIntervals intervals;
        for (int p = 0; p < 2; ++p) {
            parameters->GetProbeProfile()->AddProbe(CProbe());
            intervals.AddInterval(CSampleInterval(CMilliseconds(intervalMs), 0, CMilliseconds(0)));
        }
        parameters->GetSampleProfile()->RemoveAll();
        parameters->GetSampleProfile()->AddProbeSampleIntervals(intervals);
    }
    // An offsets file for probe 1 in the folder: its path, empty when it
    // could not be saved.
    static std::string SaveProbeOneOffsets(AppTestFolder& folder, const char* name = "offsets.tcf")
    {
        const std::string path = folder.Path(name);
        CMeasurementCorrection file;
        CMeasurementCorrectionProbes set;
        set.AddProbe(1);
        file.AddCorrectionProbes(&set);
        return SaveMeasurementCorrection(&file, path.c_str()) ? path : std::string();
    }
    // No entry and no tab, as before a session.
    void ClearEntriesAndTabs()
    {
        doc.CloseAllEntries();
        frame.tabs.clear();
    }
    // The logger object speaks the two-way protocol from now on.
    static void SpeakTwoWay(CLogger& logger)
    {
        logger.GetCommsLayer()->GetSupervisor()->CreateProtocol(kProtocolVek21, nullptr, 0, nullptr);
    }
    // An oven installation whose options check the logger's internal
    // temperature against 60 degrees, without beeping, and a reset that
    // programs the logger reached (on the first pass) to send its one probe
    // live.
    void UseOneProbeLiveLoggerCheckingTheInternalTemperature(CGlobalOptions& options, CCustomizeableFeatures& features)
    {
        options.SetAlarmBeep(0);
        options.SetInternalTempCheckCount(1);
        options.SetInternalTempCheck(0, 60.0, 1);
        doc.SetOptions(&options);
        doc.SetCustomizeableFeatures(&features);
        doc.SetProductFamily(kProductOven);
        doc.BuildAnalysisCatalogue();
        waitAnswer = 1;
        ProgramOneProbeLiveLogger();
    }
    // The reset programs the logger to send its one probe over its lead.
    void ProgramOneProbeLiveLogger()
    {
        doc.m_programConnectedLogger = [](CCommsManager*, CLogger* logger) {
            CResetParameters* parameters = logger->GetResetParameters();
            parameters->GetSampleProfile()->SetSamplingMode(1);
            parameters->GetProbeProfile()->RemoveAllProbes();
            parameters->GetProbeProfile()->AddProbe(CProbe());
            return IDOK;
        };
    }
    // The options and customisation of an oven installation whose live runs
    // are kept in the folder, each with its auto-save file (both the test's
    // own).
    void UseAutoSavingOptions(CGlobalOptions& options, CCustomizeableFeatures& features, const std::string& folder)
    {
        options.SetVekfileDir(folder.c_str());
        options.SetCreateAutosaveTelemetryFile(1);
        doc.SetOptions(&options);
        doc.SetCustomizeableFeatures(&features);
    }
    // The options and customisation of an oven installation for a live
    // session, with the alarm beep off (both the test's own).
    void UseLiveSessionOptions(CGlobalOptions& options, CCustomizeableFeatures& features, const std::string& iniFile)
    {
        options.SetIniFile(iniFile);
        options.SetAlarmBeep(0);
        doc.SetOptions(&options);
        doc.SetCustomizeableFeatures(&features);
    }
    // A live session's own settings (as above), every question answered No
    // and no beeps.
    struct SQuietLiveSession
    {
        explicit SQuietLiveSession(DocumentReset& test)
        {
            test.UseLiveSessionOptions(options, features, folder.Path("Vantrel.ini"));
        }
        AppTestFolder folder;
        CGlobalOptions options;
        CCustomizeableFeatures features{kProductOven};
        kalvix::ui::CScopedMessageBoxHandler answer{[](const kalvix::ui::SMessageBoxRequest&) { return IDNO; }};
        kalvix::ui::CScopedBeepHandler beeps{[](UINT) {}};
    };
    // An oven installation on the document for a monitoring session with
    // no Bluetooth logger, every question given the one answer.
    struct SLiveOvenInstallation : SDocOvenInstallation
    {
        explicit SLiveOvenInstallation(DocumentReset& test, int reply = IDNO)
            : SDocOvenInstallation(test.doc), answer{[reply](const kalvix::ui::SMessageBoxRequest&) { return reply; }}
        {
            test.host.settings.enableBluetooth = 0;
        }
        kalvix::ui::CScopedMessageBoxHandler answer;
    };
    // That installation with a recording view on the document, for the
    // graph's redraws.
    struct SWatchedLiveOvenInstallation : SLiveOvenInstallation
    {
        explicit SWatchedLiveOvenInstallation(DocumentReset& test) : SLiveOvenInstallation(test) { doc.AddView(&view); }
        ~SWatchedLiveOvenInstallation() { doc.RemoveView(&view); }
        RecordingView view;
    };

    CResetTestUsbDevices usb;
    CFakeCommsHost host;
    CCommsManager manager{0, &host};
    FakeFrame frame;
    CKalvixDoc doc;
    int chooserAnswer = IDOK;
    int waitAnswer = 0;
    int choices = 0;
    int passes = 0;
    int programmed = 0;
    std::vector<int> promptAnswers;
    std::vector<int> passesAtPrompt;
    std::function<void()> whileProgramming;
};

// A logger that does not answer: with a USB logger plugged in, three
// silent retries and the connect prompt from the fourth failure on;
// without one, the prompt after the first. The Bluetooth logger is chosen
// on the first pass only; the reset ends, not busy, when the prompt is
// cancelled.
TEST_F(DocumentReset, AnUnansweringLoggerIsRetriedThenPromptedFor)
{
    struct SCase
    {
        const char* name;
        bool usbLogger;
        std::vector<int> passesAtPrompt;
    };
    const SCase cases[] = {
        {"USB logger plugged in", true, {4, 5, 6}},
        {"no USB logger", false, {1, 2, 3}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        usb.paths.clear();
        if (c.usbLogger)
            usb.PlugLogger();
        passes = choices = programmed = 0;
        passesAtPrompt.clear();
        promptAnswers = {IDOK, IDOK, IDCANCEL};
        doc.ResetLogger();
        EXPECT_EQ(passesAtPrompt, c.passesAtPrompt);
        EXPECT_EQ(passes, c.passesAtPrompt.back());
        EXPECT_EQ(choices, 1);
        EXPECT_EQ(programmed, 0);
        EXPECT_FALSE(doc.IsBusy());
        EXPECT_FALSE(manager.GetLogger() != nullptr && manager.GetLogger()->IsConnected());
    }
}

// With no logger answering, F8 in the ready prompt opens the screen of the
// last-used type on a simulated logger, whose empty status shows as a
// battery of 73 (of the type's usual kind) and 25 degrees C inside; Cancel
// there ends the simulation and programs nothing.
TEST_F(DocumentReset, F8AfterThreeFailedTriesOpensTheLastUsedTypesScreenOnASimulatedLogger)
{
    struct SCase
    {
        int lastType, screenType;
    } cases[] = {{27, 16}, {25, 25}, {19, 19}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.lastType);
        bool orbix2Shown = false;
        CGlobalOptions options;
        options.SetLastLoggerType(c.lastType);
        doc.SetOptions(&options);
        usb.paths.clear();
        passes = programmed = 0;
        passesAtPrompt.clear();
        promptAnswers = {IDOK, IDOK, kReadyPromptSimulatedLogger};
        int screens = 0;
        int shownBattery = -1, modeFlag = -1, type = -1, operatingMode = -1;
        double shownTemperature = -1;
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
            auto* screen = dynamic_cast<CResetScreenDlg*>(&dialog);
            if (screen == nullptr)
                return static_cast<int>(IDCANCEL);
            ++screens;
            // Its status is polled once it is up.
            screen->show();
            EXPECT_TRUE(kalvix::ui::test::ProcessEventsUntil([&] { return screen->GetBatteryLevel() != 0; }));
            shownBattery = screen->GetBatteryLevel();
            shownTemperature = screen->GetLoggerTemperature();
            // Its battery is the type's usual one, not a missing pack: it
            // may record in the logger.
            EXPECT_EQ(screen->GetBatteryType(), GetDefaultBatteryType(c.screenType));
            QWidget* recordInLogger = screen->GetDlgItem(IDC_RESET_MODE0);
            EXPECT_TRUE(recordInLogger != nullptr && recordInLogger->isEnabled());
            modeFlag = screen->m_nModeFlag;
            type = screen->GetLoggerType();
            // One event held: the Quorlin screen opens on its single layout.
            if (auto* quorlin = dynamic_cast<CResetScreenQuorlinDlg*>(screen)) {
                EXPECT_EQ(quorlin->m_bMultiEvent, 0);
            }
            // The Orbix2 cannot be asked for its interfaces here: it counts
            // as having one, so its live readings and temperature show.
            if (auto* orbix2 = dynamic_cast<CResetScreenMemvekOrbix2Dlg*>(screen)) {
                orbix2Shown = true;
                EXPECT_EQ(orbix2->GetNumberOfTIs(), 1);
                QWidget* temperature = screen->GetDlgItem(IDC_RESET_LOGGER_TEMPERATURE);
                EXPECT_TRUE(temperature != nullptr && temperature->isVisibleTo(screen));
            }
            operatingMode = manager.GetLogger()->GetOperatingMode();
            screen->OnCancel();
            return static_cast<int>(IDCANCEL);
        });
        doc.ResetLogger();
        EXPECT_EQ(passesAtPrompt, (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(screens, 1);
        EXPECT_EQ(type, c.screenType);
        EXPECT_EQ(orbix2Shown, c.screenType == 19);
        EXPECT_EQ(modeFlag, 1);
        EXPECT_EQ(shownBattery, 73);
        EXPECT_DOUBLE_EQ(shownTemperature, 25.0);
        EXPECT_EQ(operatingMode, 4);
        EXPECT_EQ(programmed, 0);
        EXPECT_FALSE(doc.IsBusy());
        ASSERT_NE(manager.GetLogger(), nullptr);
        EXPECT_EQ(manager.GetLogger()->GetOperatingMode(), 0);
        doc.SetOptions(nullptr);
    }
}

// OK on the simulated logger's screen programs it through the programming
// dialog, which finishes without a device; a live mode chosen there is
// followed at once, on the simulated logger, until the user stops it. The
// simulation ends with the reset.
TEST_F(DocumentReset, OkOnTheSimulatedLoggersScreenProgramsItAndFollowsItLiveWhenAsked)
{
    for (const bool live : {false, true}) {
        SCOPED_TRACE(live ? "live now" : "logging only");
        SQuietLiveSession quiet(*this);
        quiet.options.SetLastLoggerType(16);
        usb.paths.clear();
        passes = programmed = 0;
        passesAtPrompt.clear();
        promptAnswers = {IDOK, IDOK, kReadyPromptSimulatedLogger};
        int screens = 0, programmingEnd = -1;
        bool retryShown = false;
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
            if (auto* screen = dynamic_cast<CResetScreenDlg*>(&dialog)) {
                ++screens;
                if (live) {
                    auto* mode1 = dynamic_cast<QAbstractButton*>(screen->GetDlgItem(IDC_RESET_MODE1));
                    EXPECT_TRUE(mode1 != nullptr && mode1->isEnabled());
                    if (mode1 != nullptr)
                        mode1->click();
                }
                screen->OnOK();
                return static_cast<int>(screen->GetEndCode());
            }
            auto* programming = dynamic_cast<CResetLoggerProgressDlg*>(&dialog);
            if (programming == nullptr)
                return static_cast<int>(IDCANCEL);
            // The dialog runs for real; a retry panel would mean it failed.
            auto* poll = new QTimer(&dialog);
            QObject::connect(poll, &QTimer::timeout, &dialog, [programming, &retryShown] {
                if (CRetryDlg* panel = programming->GetRetryPanel(); panel != nullptr && !panel->isHidden()) {
                    retryShown = true;
                    panel->GetCancelButton()->click();
                }
            });
            poll->start(20);
            QTimer::singleShot(10000, &dialog, [programming] { programming->EndDialog(-1); });
            programmingEnd = dialog.exec();
            return programmingEnd;
        });
        // Once the live session runs, its run is looked at and the user
        // stops it.
        bool liveSeen = false, liveRunShown = false;
        QElapsedTimer sinceStop;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!doc.IsRealTimeModeActive() || liveSeen)
                return;
            liveSeen = true;
            liveRunShown = doc.GetEntryCount() == 1 && doc.GetVekfile() != nullptr && doc.GetVekfile()->IsRealTime();
            sinceStop.start();
            doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
        });
        watch.start(50);
        doc.ResetLogger();
        watch.stop();
        EXPECT_EQ(screens, 1);
        EXPECT_EQ(programmingEnd, IDOK);
        EXPECT_FALSE(retryShown);
        EXPECT_EQ(liveSeen, live);
        EXPECT_EQ(liveRunShown, live);
        if (live) {
            EXPECT_LT(sinceStop.elapsed(), 1000) << "the session ends promptly when stopped";
        }
        EXPECT_FALSE(doc.IsRealTimeModeActive());
        EXPECT_FALSE(doc.IsBusy());
        EXPECT_EQ(programmed, 0) << "no connected logger was programmed";
        ASSERT_NE(manager.GetLogger(), nullptr);
        EXPECT_EQ(manager.GetLogger()->GetOperatingMode(), 0);
        EXPECT_EQ(manager.GetLogger()->GetResetParameters()->GetSampleProfile()->GetSamplingMode(), live ? 1 : 0);
        ClearEntriesAndTabs();
        doc.SetOptions(nullptr);
    }
}

// Giving up in the Bluetooth chooser or in the wait for the logger ends the
// reset at once, without the connect prompt.
TEST_F(DocumentReset, GivingUpOnTheBluetoothLoggerEndsTheReset)
{
    chooserAnswer = IDCANCEL;
    doc.ResetLogger();
    EXPECT_EQ(passes, 0);
    chooserAnswer = IDOK;
    waitAnswer = -1;
    doc.ResetLogger();
    EXPECT_EQ(passes, 1);
    EXPECT_TRUE(passesAtPrompt.empty());
    EXPECT_EQ(programmed, 0);
    EXPECT_FALSE(doc.IsBusy());
}

// A logger that answers is programmed once; while that runs, a second
// reset or a download does nothing at all.
TEST_F(DocumentReset, AReachedLoggerIsProgrammedAndNothingElseRunsMeanwhile)
{
    waitAnswer = 1;
    whileProgramming = [this] {
        const int before = passes;
        doc.ResetLogger();
        doc.DownloadLogger();
        EXPECT_EQ(passes, before);
        EXPECT_TRUE(doc.IsBusy());
    };
    doc.ResetLogger();
    EXPECT_EQ(programmed, 1);
    EXPECT_EQ(passes, 1);
    EXPECT_TRUE(passesAtPrompt.empty());
    EXPECT_FALSE(doc.IsBusy());
}

// The screen of each logger family and the answers that accept it: the
// screens of some families are cancelled by anything but OK, those of
// others by Cancel only. The live interval is the screen's (2 s for zero on
// some), or stays for a screen without one; a type without a screen shows
// nothing. The screens that edit the logger's oven pass/fail parameters
// write them back when accepted; a logger that does not take them gets
// the warning and the reset goes on.
// The profile wizard command: the wizard gets a process file to fill only
// with the option; after OK the live session starts with what it chose (a
// file without an oven is dropped), after a cancel nothing starts.
TEST_F(DocumentReset, TheProfileWizardStartsTheLiveSessionOnlyAfterOk)
{
    CGlobalOptions options;
    doc.SetOptions(&options);
    struct SStarted
    {
        int multiple = -1;
        bool withFile = false;
        std::string setup, correction;
    };
    std::vector<SStarted> started;
    doc.m_startLiveSessionAfterReset = [&](int multiple, CProcessFile* file, const CString& setup,
                                           const CString& correction) {
        started.push_back({multiple, file != nullptr, setup.str(), correction.str()});
        delete file;
    };
    const struct
    {
        const char* name;
        int option;
        int result;
        bool giveOven;
        bool expectFile;  // the wizard was handed a file
        bool started;
        bool startedWithFile;
    } cases[] = {
        {"cancelled", 1, IDCANCEL, true, true, false, false},
        {"no option", 0, IDOK, false, false, true, false},
        {"file without oven", 1, IDOK, false, true, true, false},
        {"file with oven", 1, IDOK, true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        started.clear();
        options.SetSpecifyOvenProductAndRecipeWhenDownloading(c.option);
        bool handed = false;
        CScopedCommandRunner<SProfileWizardRequest> wizard([&](SProfileWizardRequest& request) {
            handed = request.processFile != nullptr;
            if (request.processFile != nullptr && c.giveOven)
                request.processFile->SetOven(new COven, TRUE);
            request.multipleLoggers = 1;
            request.setupName = "Line 3";
            request.correctionFile = "offsets.cal";
            return c.result;
        });
        doc.OnCmdMsg(ID_RESET_WIZARD, nullptr);
        EXPECT_EQ(handed, c.expectFile);
        ASSERT_EQ(started.size(), c.started ? 1u : 0u);
        if (c.started) {
            EXPECT_EQ(started[0].multiple, 1);
            EXPECT_EQ(started[0].withFile, c.startedWithFile);
            EXPECT_EQ(started[0].setup, "Line 3");
            EXPECT_EQ(started[0].correction, "offsets.cal");
        }
    }
    doc.SetOptions(nullptr);
}

// The reset-and-download wizard chosen on the start-up screen programs the
// logger itself; on OK the live session its sampling mode asks for starts
// with the calibration offsets the wizard named. An offsets file that
// cannot be read is reported and the session starts without it; Cancel
// starts nothing.
TEST_F(DocumentReset, TheResetAndDownloadWizardsResetIsFollowedLiveWithItsOffsets)
{
    SDocOvenInstallation installation{doc};
    doc.SetProductTitle("Kalvix");
    AppTestFolder folder;
    const std::string offsets = SaveProbeOneOffsets(folder);
    ASSERT_FALSE(offsets.empty());
    std::vector<std::string> boxes;
    kalvix::ui::CScopedMessageBoxHandler answer{[&](const kalvix::ui::SMessageBoxRequest& request) {
        boxes.emplace_back(request.text);
        return IDNO;
    }};
    CScopedStringTable texts({{2480, "The calibration file cannot be read."}});
    CScopedCommandRunner<SStartupDlgRequest> screen([](SStartupDlgRequest&) { return 5401; });
    const struct
    {
        const char* name;
        int result;
        std::string correction;
        bool live;
        bool corrected;
        std::vector<std::string> boxes;
    } cases[] = {
        {"offsets", IDOK, offsets, true, true, {}},
        {"unreadable offsets", IDOK, folder.Path("missing.tcf"), true, false, {"The calibration file cannot be read."}},
        {"cancelled", IDCANCEL, offsets, false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc.CloseAllEntries();
        frame.tabs.clear();
        boxes.clear();
        CScopedCommandRunner<SResetAndDownloadWizardRequest> wizard([&](SResetAndDownloadWizardRequest& request) {
            // The wizard leaves the logger programmed to send over its lead.
            manager.CreateLogger();
            CResetParameters* parameters = manager.GetLogger()->GetResetParameters();
            parameters->GetSampleProfile()->SetSamplingMode(1);
            parameters->GetProbeProfile()->RemoveAllProbes();
            for (int p = 0; p < 2; ++p)
                parameters->GetProbeProfile()->AddProbe(CProbe());
            request.task = 1;
            request.correctionFile = c.correction.c_str();
            return c.result;
        });
        bool live = false, corrected = false;
        doc.m_runLiveLoop = [&](CLogger* logger) {
            live = doc.IsRealTimeModeActive();
            const CVekfile* run = doc.GetLiveRun();
            corrected = run != nullptr && run->GetProbeCalibrationOffsets() != nullptr;
            // Readings a second apart, so that the thermocouples were used.
            ReportLiveLoggerProfiles(*logger, 1, 1000);
            for (int i = 0; i < 3; ++i)
                SendLivePacket({20.0 + i, 21.0 + i});
            doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
            return 1;
        };
        doc.ShowStartupScreen();
        EXPECT_EQ(live, c.live);
        EXPECT_EQ(corrected, c.corrected);
        // The session's use of the thermocouples is counted in the offsets
        // file it ran with.
        if (c.corrected) {
            const CVekfile* run = doc.GetVekfile(0, 0);
            ASSERT_NE(run, nullptr);
            ASSERT_NE(run->GetProbeCalibrationOffsets(), nullptr);
            EXPECT_EQ(run->GetProbeCalibrationOffsets()->m_nUsed, 1);
        }
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_FALSE(doc.IsRealTimeModeActive());
    }
    doc.CloseAllEntries();
}

// A reset that programmed the logger to send over its connection starts a
// live session at once: a live run in a tab of its own grows with every
// packet, the commands see real-time mode, "Stop Monitoring" ends the loop
// and the run stays open with what it received (later packets ignored). A
// session that received nothing closes its run without a question; a reset
// without telemetry starts nothing.
TEST_F(DocumentReset, ATelemetryResetIsFollowedLiveUntilStopped)
{
    SDocOvenInstallation installation{doc};
    std::vector<std::string> boxes;
    kalvix::ui::CScopedMessageBoxHandler answer{[&](const kalvix::ui::SMessageBoxRequest& request) {
        boxes.emplace_back(request.text);
        return IDNO;
    }};
    waitAnswer = 1;
    int samplingMode = 1;
    doc.m_programConnectedLogger = [&](CCommsManager*, CLogger* logger) {
        CResetParameters* parameters = logger->GetResetParameters();
        parameters->GetSampleProfile()->SetSamplingMode(samplingMode);
        CProbeProfile* probes = parameters->GetProbeProfile();
        probes->RemoveAllProbes();
        for (int p = 1; p <= 3; ++p)
            probes->AddProbe(CProbe());
        return IDOK;
    };
    const auto sendPacket = [this](std::initializer_list<double> values) { SendLivePacket(values); };
    RecordingView view;
    doc.AddView(&view);
    const struct
    {
        const char* name;
        int mode;
        int packets;
        bool loopRuns;
        std::size_t tabsAfter;
        int samplesAfter;
    } cases[] = {
        {"no telemetry", 0, 0, false, 0, 0},
        {"three packets, then stopped", 1, 3, true, 1, 3},
        {"stopped before any packet", 3, 0, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc.CloseAllEntries();   // the earlier case's live run, unsaved
        frame.tabs.clear();
        boxes.clear();
        samplingMode = c.mode;
        bool looped = false;
        doc.m_runLiveLoop = [&](CLogger*) {
            looped = true;
            EXPECT_TRUE(doc.IsRealTimeModeActive());
            EXPECT_FALSE(doc.IsBusy());
            CVekfile* run = doc.GetLiveRun();
            EXPECT_NE(run, nullptr);
            EXPECT_EQ(frame.tabs.size(), 1u);
            const SCommandState state = doc.GetCommandState();
            EXPECT_EQ(EvaluateCommandRule(ID_STOP_MONITORING, state).enable, ECommandEnable::Enabled);
            EXPECT_EQ(EvaluateCommandRule(ID_START_MONITORING, state).enable, ECommandEnable::Disabled);
            // The main window is in live mode: the oven installation leaves
            // the logger offset wizard off.
            EXPECT_TRUE(frame.liveMode);
            EXPECT_NE(std::find(frame.liveCommands.begin(), frame.liveCommands.end(), ID_REAL_TIME_TOOL),
                      frame.liveCommands.end());
            EXPECT_EQ(std::find(frame.liveCommands.begin(), frame.liveCommands.end(), ID_LOGGER_OFFSET_WIZARD),
                      frame.liveCommands.end());
            for (int i = 0; i < c.packets; ++i) {
                view.Clear();
                sendPacket({20.0 + i, 21.0 + i, 22.0 + i});
                EXPECT_EQ(run->GetProbeResult(0)->GetSampleCount(), i + 1);
                // The graph of the run shown follows its newest readings.
                EXPECT_EQ(view.Count(kHintLiveRunChanged), 1) << i;
            }
            doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
            sendPacket({99.0, 99.0, 99.0});
            return 1;
        };
        doc.ResetLogger();
        EXPECT_EQ(looped, c.loopRuns);
        EXPECT_FALSE(doc.IsRealTimeModeActive());
        EXPECT_FALSE(frame.liveMode);
        EXPECT_FALSE(doc.IsBusy());
        EXPECT_EQ(doc.GetLiveRun(), nullptr);
        EXPECT_TRUE(boxes.empty()) << boxes.front();
        ASSERT_EQ(frame.tabs.size(), c.tabsAfter);
        if (c.tabsAfter == 1)
            ExpectKeptLiveRun(3, 2, c.samplesAfter, 2u, 24.0);
    }
    doc.RemoveView(&view);
    doc.CloseAllEntries();
}

// A live run keeps how it ended, in the file: the user's stop, the logger
// stopping on its temperature limit (whatever the connection says after),
// or the code the logger stopped with. A limit that was only passed, or a
// session that just ends, leaves the run's code alone.
TEST_F(DocumentReset, ALiveRunKeepsHowItEndedWhenSavedAndReopened)
{
    SDocOvenInstallation installation{doc};
    kalvix::ui::CScopedMessageBoxHandler answer{[](const kalvix::ui::SMessageBoxRequest&) { return IDNO; }};
    waitAnswer = 1;
    ProgramOneProbeLiveLogger();
    AppTestFolder folder;
    SetVekfileSaveOptions(&installation.options);
    const struct
    {
        const char* name;
        int limit;        // the limit flag reported (-1: none)
        int loggerCode;   // the stop code the logger reports (0: none)
        bool userStops;
        int code;
        const char* reason;
    } cases[] = {
        {"the user stops", -1, 0, true, 6, "UI Stop"},
        {"stopped on the temperature limit", 1, 0, false, 2, "Over Temperature"},
        {"the limit, then the connection closes", 1, 3, false, 2, "Over Temperature"},
        {"the limit, then the user stops", 1, 0, true, 6, "UI Stop"},
        {"the logger's battery is flat", -1, 1, false, 1, "Battery Flat"},
        {"the limit passed, the battery flat", 0, 1, false, 1, "Battery Flat"},
        {"the session just ends", -1, 0, false, 21, "Unknown (Max Error Code)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearEntriesAndTabs();
        doc.m_runLiveLoop = [&](CLogger* logger) {
            SendLivePacket({20.0});
            SendLivePacket({21.0});
            if (c.limit >= 0)
                logger->ReportLoggerAlarm(c.limit);
            if (c.loggerCode != 0)
                logger->ReportStatusCode(c.loggerCode, nullptr);
            if (c.userStops)
                doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
            return 1;
        };
        doc.ResetLogger();
        EXPECT_FALSE(doc.IsRealTimeModeActive());
        CVekfile* run = doc.GetVekfile();
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->GetStopReason(), c.code);
        const std::string path = folder.Path("ended.vek");
        run->SetFilename(path.c_str());
        ASSERT_EQ(SaveVekfile(run, 0, 0, 0, nullptr), 1);
        CVekfile reread;
        CString error;
        ASSERT_EQ(LoadVekfile(&reread, path.c_str(), error, 0), 1) << error.GetString();
        EXPECT_EQ(reread.GetStopReason(), c.code);
        EXPECT_EQ(std::string(CVekfile::StopReasonText(reread.GetStopReason()).GetString()), c.reason);
        EXPECT_EQ(reread.GetProbeResult(0)->GetSampleCount(), 2);
    }
    SetVekfileSaveOptions(nullptr);
    doc.CloseAllEntries();
}

// A recorded run's tab chosen during a live session: the graph is told it
// no longer shows a live run before it hears of the entry (it titles and
// zooms the run as a recorded one); the live run's tab chosen again is live.
// Outside a session no entry is live.
TEST_F(DocumentReset, TheGraphIsToldWhetherTheEntryChosenIsTheLiveRun)
{
    SDocOvenInstallation installation{doc};
    kalvix::ui::CScopedMessageBoxHandler answer{[](const kalvix::ui::SMessageBoxRequest&) { return IDNO; }};
    ProgramTheLoggerForALiveSession();
    std::unique_ptr<CVekfile> made = MakeRun(2, 20);
    doc.AddVekfile(made.get());
    ASSERT_EQ(doc.GetEntryCount(), 1);
    std::vector<bool> toldWhileLive;
    doc.m_runLiveLoop = [&](CLogger*) {
        SendLivePacket({20.0, 21.0});
        EXPECT_EQ(doc.GetEntryCount(), 2);
        frame.graphToldLive.clear();
        EXPECT_TRUE(doc.SetCurrentEntry(0));
        EXPECT_TRUE(doc.SetCurrentEntry(1));
        toldWhileLive = frame.graphToldLive;
        doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
        return 1;
    };
    doc.ResetLogger();
    EXPECT_EQ(toldWhileLive, (std::vector<bool>{false, true}));
    frame.graphToldLive.clear();
    EXPECT_TRUE(doc.SetCurrentEntry(0));
    EXPECT_EQ(frame.graphToldLive, (std::vector<bool>{false}));
    doc.CloseAllEntries();
}

// A reset that goes on into a live session: while the session is being
// started (the live run made, the logger told to send) another reset waits;
// once the session's transfer runs the start is over, and after the session
// nothing is being started.
TEST_F(DocumentReset, AnotherResetWaitsWhileTheLiveSessionIsBeingStarted)
{
    SDocOvenInstallation installation{doc};
    kalvix::ui::CScopedMessageBoxHandler answer{[](const kalvix::ui::SMessageBoxRequest&) { return IDNO; }};
    ProgramTheLoggerForALiveSession();
    RecordingView view;
    doc.AddView(&view);
    const auto resetEnabled = [this] {
        CCmdUI ui(ID_RESET_LOGGER);
        doc.OnCmdMsg(ID_RESET_LOGGER, &ui);
        return ui.m_enabled;
    };
    bool looping = false;
    std::vector<bool> startingSeen;
    std::vector<bool> resetWhileStarting;
    view.onHint = [&](int) {
        if (!doc.IsRealTimeModeActive() || looping)
            return;
        startingSeen.push_back(doc.GetCommandState().sessionStarting);
        resetWhileStarting.push_back(resetEnabled());
    };
    bool startingInLoop = true;
    doc.m_runLiveLoop = [&](CLogger*) {
        looping = true;
        startingInLoop = doc.GetCommandState().sessionStarting;
        doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
        return 1;
    };
    doc.ResetLogger();
    view.onHint = nullptr;
    doc.RemoveView(&view);
    ASSERT_TRUE(looping);
    ASSERT_FALSE(startingSeen.empty());
    EXPECT_EQ(startingSeen, std::vector<bool>(startingSeen.size(), true));
    EXPECT_EQ(resetWhileStarting, std::vector<bool>(resetWhileStarting.size(), false));
    EXPECT_FALSE(startingInLoop);
    EXPECT_FALSE(doc.GetCommandState().sessionStarting);
    doc.CloseAllEntries();
}

// The user's stop closes the logger through the communications manager: a
// Bluetooth recovery poll still running stops, every listener to the
// logger's status hears the user's reason (6) once, and the transfer loop
// is cancelled.
TEST_F(DocumentReset, StoppingTheLiveSessionClosesTheLoggerWithTheUsersReason)
{
    SDocOvenInstallation installation{doc};
    kalvix::ui::CScopedMessageBoxHandler answer{[](const kalvix::ui::SMessageBoxRequest&) { return IDNO; }};
    ProgramTheLoggerForALiveSession();
    std::vector<long> reasons;
    manager.RegisterEventHandler(kCommsEventLoggerStatus, [&reasons](const SCommsManagerEvent& event) {
        reasons.push_back(static_cast<long>(event.value));
        return 1;
    });
    int cancelled = -1;
    bool polling = true;
    doc.m_runLiveLoop = [&](CLogger* logger) {
        SendLivePacket({20.0, 21.0});
        reasons.clear();
        if (host.timer != nullptr)
            host.timer->Start(500);
        doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
        cancelled = logger->GetCancel();
        polling = host.timer != nullptr && host.timer->IsRunning();
        return 1;
    };
    doc.ResetLogger();
    EXPECT_EQ(reasons, (std::vector<long>{6}));
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(polling);
    EXPECT_FALSE(doc.IsRealTimeModeActive());
    doc.CloseAllEntries();
}

// The statuses of a live session go to the run's check: an internal
// temperature past the limit of the options ("CheckInternalTemp0", shown in
// the alarm window) opens the alarm window, once, above every other window
// until the session ends; after the session no status reaches the document.
TEST_F(DocumentReset, ALiveStatusPastTheLoggersTemperatureLimitOpensTheAlarmWindow)
{
    AppTestFolder folder;
    CGlobalOptions options;
    options.SetIniFile(folder.Path("Vantrel.ini"));
    options.SetAlarmBeep(0);
    options.SetInternalTempCheckCount(1);
    options.SetInternalTempCheck(0, 60.0, 1);
    CCustomizeableFeatures features{kProductOven};
    doc.SetOptions(&options);
    doc.SetCustomizeableFeatures(&features);
    kalvix::ui::CScopedMessageBoxHandler answer{[](const kalvix::ui::SMessageBoxRequest&) { return IDNO; }};
    kalvix::ui::CScopedBeepHandler beeps{[](UINT) {}};
    waitAnswer = 1;
    ProgramOneProbeLiveLogger();
    doc.m_runLiveLoop = [&](CLogger*) {
        SendLivePacket({20.0});
        SendStatus(40.0);
        EXPECT_TRUE(doc.GetRealTimeAlarms() == nullptr || doc.GetRealTimeAlarms()->queue->GetAlarmWindow() == nullptr);
        SendStatus(70.0);
        SendStatus(75.0);   // raised once for the run
        // Above every other window while the session runs.
        const CRealTimeAlarmDlg* window = doc.GetRealTimeAlarms()->queue->GetAlarmWindow();
        EXPECT_TRUE(window != nullptr && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
        return 1;
    };
    doc.ResetLogger();
    const SKalvixDocRealTimeAlarms* popUps = doc.GetRealTimeAlarms();
    ASSERT_NE(popUps, nullptr);
    ASSERT_NE(popUps->queue->GetAlarmWindow(), nullptr);
    // The session is over: the window stays open as an ordinary one.
    EXPECT_TRUE(popUps->queue->GetAlarmWindow()->isVisible());
    EXPECT_FALSE(popUps->queue->GetAlarmWindow()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_DOUBLE_EQ(popUps->queue->GetAlarmWindow()->GetAlarm()->GetMeasuredValue(), 70.0);
    EXPECT_EQ(popUps->queue->GetQueuedCount(), 0);
    EXPECT_EQ(popUps->statusHandlerId, -1);
    SendStatus(90.0);
    EXPECT_EQ(popUps->queue->GetQueuedCount(), 0);
    // The acknowledgement goes into the run's audit trail with the name of
    // the user logged on.
    const CVekfile* run = doc.GetVekfile();
    ASSERT_NE(run, nullptr);
    const int before = run->GetAuditTrail() != nullptr ? run->GetAuditTrail()->GetCount() : 0;
    popUps->queue->GetAlarmWindow()->OnOK();
    ASSERT_NE(run->GetAuditTrail(), nullptr);
    ASSERT_EQ(run->GetAuditTrail()->GetCount(), before + 1);
    const CAuditTrailEntry* entry = run->GetAuditTrail()->GetEntry(before);
    EXPECT_EQ(entry->GetEventCode(), CAuditTrailEntry::eventAlarm);
    EXPECT_EQ(entry->GetUserName(), CVekfile::GetUserName());
    EXPECT_FALSE(entry->GetUserName().IsEmpty());
    QApplication::processEvents();
    doc.CloseAllEntries();
    doc.SetCustomizeableFeatures(nullptr);
    doc.SetOptions(nullptr);
}

// A reset whose logger sends while it records asks for the live run's
// set-up as a download asks for its run's, unless the options always use
// a set-up file; the profile wizard's own live start asks nothing (the
// wizard chose the set-up).
TEST_F(DocumentReset, TheLiveRunAfterAResetAsksForItsSetUpAsADownloadDoes)
{
    struct SCase
    {
        const char* name;
        int useProcessFile;
        bool throughReset;  // else the profile wizard's live start
        int asked;
    };
    const SCase cases[] = {
        {"reset", 0, true, 1},
        {"reset, set-up files always used", 1, true, 0},
        {"profile wizard", 0, false, 0},
    };
    AppTestFolder folder;
    CGlobalOptions options;
    CCustomizeableFeatures features{kProductOven};
    UseLiveSessionOptions(options, features, folder.Path("Vantrel.ini"));
    kalvix::ui::CScopedMessageBoxHandler answer{[](const kalvix::ui::SMessageBoxRequest&) { return IDNO; }};
    waitAnswer = 1;
    ProgramOneProbeLiveLogger();
    int asked = 0;
    doc.GetSetUpHooks().selectProcessFile = [&](SProcessChoice&) {
        ++asked;
        return IDCANCEL;
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClearEntriesAndTabs();
        options.SetUseProcessFile(c.useProcessFile);
        asked = 0;
        int sessions = 0;
        doc.m_runLiveLoop = [&](CLogger*) {
            ++sessions;
            doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
            return 1;
        };
        if (c.throughReset) {
            doc.ResetLogger();
        } else {
            manager.GetLogger()->GetResetParameters()->GetSampleProfile()->SetSamplingMode(1);
            doc.StartLiveSessionAfterReset(0, nullptr, CString(), CString());
        }
        EXPECT_EQ(sessions, 1);
        EXPECT_EQ(asked, c.asked);
    }
    doc.GetSetUpHooks().selectProcessFile = nullptr;
    ClearEntriesAndTabs();
    doc.SetCustomizeableFeatures(nullptr);
    doc.SetOptions(nullptr);
}

// The battery levels the live run's status packets report reach the run's
// properties: the latest level, and the sample at which the logger first
// said its battery was low (a later low report moves nothing).
TEST_F(DocumentReset, TheLiveRunsBatteryReachesItsProperties)
{
    SQuietLiveSession session{*this};
    waitAnswer = 1;
    ProgramOneProbeLiveLogger();
    const auto sendBattery = [this](int level) {
        CTelemetryStatus status;
        status.SetBatteryLevel(level);
        DispatchTelemetryStatus(manager, status);
    };
    SRunBatteryRecord before, after;
    doc.m_runLiveLoop = [&](CLogger*) {
        SendLivePacket({20.0});
        const CVekfile* run = doc.GetLiveRun();
        EXPECT_NE(run, nullptr);
        if (run == nullptr)
            return 1;
        before = doc.RunPropertiesContext(*run, false).battery.at(0);
        sendBattery(77);
        SendLivePacket({21.0});
        sendBattery(-5);
        SendLivePacket({22.0});
        sendBattery(-5);
        sendBattery(60);
        after = doc.RunPropertiesContext(*run, false).battery.at(0);
        doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
        return 1;
    };
    doc.ResetLogger();
    EXPECT_LT(before.usedPercent, 0.0) << "nothing reported yet";
    EXPECT_FALSE(before.lowBattery);
    EXPECT_DOUBLE_EQ(after.usedPercent, 40.0);
    EXPECT_TRUE(after.lowBattery);
    EXPECT_EQ(after.lowBatterySample, 1);
    doc.CloseAllEntries();
    doc.SetCustomizeableFeatures(nullptr);
    doc.SetOptions(nullptr);
}

// The installation's run check takes the loggers' internal-temperature
// limits of the options ("CheckInternalTemp%d"): a live status past one
// gives the live run its alarm; a limit changed in the options reaches the
// check when the options are applied.
TEST_F(DocumentReset, TheOptionsLoggerTemperatureLimitsReachTheRunCheck)
{
    AppTestFolder folder;
    CGlobalOptions options;
    options.SetIniFile(folder.Path("Vantrel.ini"));
    CCustomizeableFeatures features{kProductOven};
    UseOneProbeLiveLoggerCheckingTheInternalTemperature(options, features);
    kalvix::ui::CScopedMessageBoxHandler answer{[](const kalvix::ui::SMessageBoxRequest&) { return IDNO; }};
    kalvix::ui::CScopedBeepHandler beeps{[](UINT) {}};
    for (const double limit : {60.0, 80.0}) {
        SCOPED_TRACE(limit);
        if (limit != 60.0) {
            // Changed on the options sheet: the check holds the new limit.
            CScopedCommandRunner<SOptionsSheetRequest> sheet([&](SOptionsSheetRequest& request) {
                request.options->SetInternalTempCheck(0, limit, 1);
                return IDOK;
            });
            doc.OnCmdMsg(ID_GLOBAL_OPTIONS, nullptr);
        }
        std::vector<double> limitsRaised;
        doc.m_runLiveLoop = [&](CLogger*) {
            SendLivePacket({20.0});
            SendStatus(70.0);
            const CVekfile* run = doc.GetLiveRun();
            for (int i = 0; run != nullptr && i < run->GetAlarmCount(); ++i)
                limitsRaised.push_back(run->GetAlarm(i)->GetLimit());
            doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
            return 1;
        };
        doc.ResetLogger();
        EXPECT_EQ(limitsRaised, limit == 60.0 ? std::vector<double>{60.0} : std::vector<double>{});
        doc.CloseAllEntries();
    }
    doc.SetCustomizeableFeatures(nullptr);
    doc.SetOptions(nullptr);
}

// A live run saved with "SaveDataPeriodically" hands its check to the
// fresh run that records on, which starts without the saved run's alarms
// and is watched afresh: the internal temperature past the options' limit
// alarms once in each run.
TEST_F(DocumentReset, TheFreshRunOfAPeriodicSaveAlarmsAfresh)
{
    AppTestFolder folder;
    CGlobalOptions options;
    options.SetIniFile(folder.Path("Vantrel.ini"));
    options.SetVekfileDir(folder.Folder().c_str());
    options.SetSaveDataPeriodically(1);
    options.SetSaveDataEvery(60000);
    SetVekfileSaveOptions(&options);
    CCustomizeableFeatures features{kProductOven};
    UseOneProbeLiveLoggerCheckingTheInternalTemperature(options, features);
    kalvix::ui::CScopedMessageBoxHandler answer{[](const kalvix::ui::SMessageBoxRequest&) { return IDNO; }};
    kalvix::ui::CScopedBeepHandler beeps{[](UINT) {}};
    const auto temperatureAlarms = [](const CVekfile* run) {
        int count = 0;
        for (int i = 0; run != nullptr && i < run->GetAlarmCount(); ++i)
            count += run->GetAlarm(i)->GetTextCode() == CRunCheck::codeTelemetryTemperature ? 1 : 0;
        return count;
    };
    int recordedAlarms = -1, freshBefore = -1, freshAlarms = -1, freshRepeated = -1;
    bool archived = false;
    doc.m_runLiveLoop = [&](CLogger*) {
        SendLivePacket({20.0});
        SendStatus(70.0);
        recordedAlarms = temperatureAlarms(doc.GetLiveRun());
        CArchiveManager& archive = doc.GetArchiveManager();
        for (int tick = 0; archive.IsRunning() && !archived && tick < archive.GetTicksPerArchive(); ++tick)
            archived = archive.OnTimer() != 0;
        const CVekfile* fresh = doc.GetLiveRun();
        freshBefore = temperatureAlarms(fresh);
        SendLivePacket({21.0});
        SendStatus(70.0);
        freshAlarms = temperatureAlarms(fresh);
        SendStatus(71.0);
        freshRepeated = temperatureAlarms(fresh);
        doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
        return 1;
    };
    doc.ResetLogger();
    ASSERT_TRUE(archived);
    EXPECT_EQ(recordedAlarms, 1);
    EXPECT_EQ(freshBefore, 0) << "the saved run's alarm stays in the saved run";
    EXPECT_EQ(freshAlarms, 1) << "the fresh run's logger is armed again";
    EXPECT_EQ(freshRepeated, 1) << "and alarms once in it";
    doc.CloseAllEntries();
    SetVekfileSaveOptions(nullptr);
    doc.SetCustomizeableFeatures(nullptr);
    doc.SetOptions(nullptr);
}

// A live run that ends is checked as a downloaded run is: with the ALARMS
// options on, the logger's low-battery warning raises its alarm at the end
// (shown as the session's alarms are) and invalid readings are noted on the
// run; the run is stamped with whoever was at the program. Nothing is raised
// while the run is still live, and nothing at all with the options off. A
// logger stopped alone on its tab is finished the same way.
TEST_F(DocumentReset, AFinishedLiveRunGetsItsEndOfRunChecks)
{
    AppTestFolder folder;
    CGlobalOptions options;
    CCustomizeableFeatures features{kProductOven};
    UseLiveSessionOptions(options, features, folder.Path("Vantrel.ini"));
    doc.SetProductFamily(kProductOven);
    kalvix::ui::CScopedMessageBoxHandler answer{[](const kalvix::ui::SMessageBoxRequest&) { return IDNO; }};
    kalvix::ui::CScopedBeepHandler beeps{[](UINT) {}};
    const auto codes = [](const CVekfile& run) {
        std::vector<int> found;
        for (int i = 0; i < run.GetAlarmCount(); ++i)
            found.push_back(run.GetAlarm(i)->GetTextCode());
        std::sort(found.begin(), found.end());
        return found;
    };
    waitAnswer = 1;
    ProgramOneProbeLiveLogger();
    for (const bool checks : {true, false}) {
        SCOPED_TRACE(checks);
        options.SetCheckBatteryCharge(checks ? 1 : 0);
        options.SetCheckInvalidResults(checks ? 1 : 0);
        doc.BuildAnalysisCatalogue();
        std::vector<int> codesWhileLive{-1};
        doc.m_runLiveLoop = [&](CLogger*) {
            SendLivePacket({20.0});
            SendLivePacket({kUnsetBrokenConnection});
            SendLivePacket({22.0});
            // The logger said its battery is low.
            doc.GetLiveRun()->SetLoggerWarning(1);
            codesWhileLive = codes(*doc.GetLiveRun());
            doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
            return 1;
        };
        doc.ResetLogger();
        EXPECT_EQ(codesWhileLive, std::vector<int>{});
        const CVekfile* run = doc.GetVekfile();
        ASSERT_NE(run, nullptr);
        EXPECT_FALSE(run->IsRealTime());
        EXPECT_EQ(run->GetOperatorName(), CVekfile::GetUserName().Left(256));
        const SKalvixDocRealTimeAlarms* popUps = doc.GetRealTimeAlarms();
        if (checks) {
            EXPECT_EQ(codes(*run), (std::vector<int>{CRunCheck::codeBattery, CRunCheck::codeInvalidValues}));
            ASSERT_NE(popUps, nullptr);
            ASSERT_NE(popUps->queue->GetAlertWindow(), nullptr) << "the battery alarm is shown";
            EXPECT_EQ(popUps->queue->GetAlertWindow()->GetAlertCount(), 1);
            popUps->queue->GetAlertWindow()->OnCancel();
        } else {
            EXPECT_EQ(codes(*run), std::vector<int>{});
            EXPECT_TRUE(popUps == nullptr || popUps->queue->GetAlertWindow() == nullptr);
        }
        doc.CloseAllEntries();
    }

    // Separate tabs: the logger stopped alone gets its own check's alarms.
    options.SetCheckInvalidResults(1);
    options.SetShowMultipleLoggersOnSeparateTabs(1);
    host.settings.enableBluetooth = 0;
    doc.BuildAnalysisCatalogue();
    doc.m_runLiveLoop = [&](CLogger* logger) {
        logger->ReportNewTransmitter(11);
        SendLivePacket({20.0, 21.0});
        logger->ReportNewTransmitter(22);
        SendLivePacket({30.0, kUnsetBrokenConnection});
        doc.SetCurrentEntry(1);
        doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
        EXPECT_TRUE(doc.IsRealTimeModeActive());
        EXPECT_EQ(codes(*doc.GetEntryRun(1)), std::vector<int>{CRunCheck::codeInvalidValues});
        EXPECT_EQ(doc.GetEntryRun(1)->GetOperatorName(), CVekfile::GetUserName().Left(256));
        doc.SetCurrentEntry(0);
        doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
        return 1;
    };
    doc.OnCmdMsg(ID_START_MONITORING, nullptr);
    ASSERT_EQ(doc.GetEntryCount(), 2);
    EXPECT_EQ(codes(*doc.GetEntryRun(0)), std::vector<int>{});
    EXPECT_EQ(codes(*doc.GetEntryRun(1)), std::vector<int>{CRunCheck::codeInvalidValues});
    doc.CloseAllEntries();
    doc.SetCustomizeableFeatures(nullptr);
    doc.SetOptions(nullptr);
}

// A live run that ends shown, recorded through an oven with zones inside,
// is recalculated in its analysis zoom and marks the graph view; one whose
// oven has no zone inside does not.
TEST_F(DocumentReset, AFinishedLiveRunInItsAnalysisZoomMarksTheGraph)
{
    SQuietLiveSession session{*this};
    doc.SetProductFamily(kProductOven);
    waitAnswer = 1;
    ProgramOneProbeLiveLogger();
    doc.BuildAnalysisCatalogue();
    for (const bool zoneInside : {true, false}) {
        SCOPED_TRACE(zoneInside);
        doc.m_runLiveLoop = [&](CLogger*) {
            SendLivePacket({20.0});
            SendLivePacket({22.0});
            if (COven* oven = doc.GetLiveRun()->GetOven(); oven != nullptr && zoneInside) {
                CZone inner;
                inner.SetInsideOven(1);
                oven->InsertZone(1, inner);
            }
            frame.zoomMarks = 0;
            doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
            return 1;
        };
        doc.ResetLogger();
        ASSERT_NE(doc.GetVekfile(), nullptr);
        EXPECT_FALSE(doc.GetVekfile()->IsRealTime());
        EXPECT_EQ(frame.zoomMarks, zoneInside ? 1 : 0);
        doc.CloseAllEntries();
    }
    doc.SetCustomizeableFeatures(nullptr);
    doc.SetOptions(nullptr);
}

// With "SaveDataPeriodically" a live session's run is saved at the options'
// period into the run-file folder, named by "ArchiveFilenamePrefix", and a
// fresh run records on in its place; the saving stops with the session.
// Without the option nothing is saved.
TEST_F(DocumentReset, ALiveRunIsSavedPeriodicallyAndRecordedAfresh)
{
    AppTestFolder folder;
    SDocUnitsServices app;
    CGlobalOptions options;
    options.SetIniFile(folder.Path("Vantrel.ini"));
    options.SetVekfileDir(folder.Folder().c_str());
    options.SetSaveDataEvery(60000);
    options.SetArchiveFilenamePrefix("Oven A");
    // Runs are saved with the program's save options, as the application
    // installs them.
    SetVekfileSaveOptions(&options);
    CCustomizeableFeatures features{kProductOven};
    doc.SetOptions(&options);
    doc.SetCustomizeableFeatures(&features);
    kalvix::ui::CScopedMessageBoxHandler answer{[](const kalvix::ui::SMessageBoxRequest&) { return IDNO; }};
    waitAnswer = 1;
    ProgramOneProbeLiveLogger();
    const auto savedRuns = [&folder] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Folder()))
            if (entry.path().extension() == ".vek")
                names.push_back(entry.path().filename().string());
        return names;
    };
    for (const bool periodic : {true, false}) {
        SCOPED_TRACE(periodic);
        options.SetSaveDataPeriodically(periodic ? 1 : 0);
        bool running = false, archived = false;
        int freshSamples = -1;
        std::string title;
        doc.m_runLiveLoop = [&](CLogger*) {
            CArchiveManager& archive = doc.GetArchiveManager();
            running = archive.IsRunning();
            title = doc.GetLiveRun()->GetFilename().GetString();
            SendLivePacket({20.0});
            SendLivePacket({21.0});
            const CVekfile* recorded = doc.GetLiveRun();
            for (int tick = 0; running && tick < archive.GetTicksPerArchive(); ++tick)
                archived = archive.OnTimer() != 0;
            if (archived) {
                EXPECT_NE(doc.GetLiveRun(), recorded) << "a fresh run records on";
                SendLivePacket({22.0});
                freshSamples = doc.GetLiveRun()->GetProbeResult(0)->GetSampleCount();
            }
            doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
            return 1;
        };
        doc.ResetLogger();
        EXPECT_EQ(running, periodic);
        EXPECT_EQ(archived, periodic);
        EXPECT_EQ(title.rfind(periodic ? "Oven A " : "Live Run ", 0), 0u) << title;
        EXPECT_FALSE(doc.GetArchiveManager().IsRunning()) << "stopped with the session";
        const std::vector<std::string> saved = savedRuns();
        if (periodic) {
            ASSERT_EQ(saved.size(), 1u);
            EXPECT_EQ(saved[0].rfind("Oven A ", 0), 0u) << saved[0];
            CVekfile reread;
            CString error;
            ASSERT_EQ(LoadVekfile(&reread, (folder.Folder() + "/" + saved[0]).c_str(), error, 0), 1) << error.GetString();
            EXPECT_EQ(reread.GetProbeResult(0)->GetSampleCount(), 2);
            // Saved as a finished recording: no longer live, downloaded from
            // its logger, recorded by the user at the program.
            EXPECT_EQ(reread.IsRealTime(), 0);
            EXPECT_EQ(reread.GetSourceType(), 0);
            CString user = CVekfile::GetUserName();
            user.MakeUpper();
            if (!user.IsEmpty()) {
                EXPECT_EQ(reread.GetOperatorName(), user.Left(256));
            }
            EXPECT_EQ(options.GetRecentFilePath(0), CString((folder.Folder() + "/" + saved[0]).c_str()));
            EXPECT_EQ(freshSamples, 1);
            std::filesystem::remove(folder.Folder() + "/" + saved[0]);
        } else {
            EXPECT_TRUE(saved.empty());
        }
        doc.CloseAllEntries();
    }
    SetVekfileSaveOptions(nullptr);
    doc.SetCustomizeableFeatures(nullptr);
    doc.SetOptions(nullptr);
}

// A live run after a reset writes the telemetry auto-save file about every
// 5 s of readings (at once for the first packet, then once the packets since
// the last write exceed 5000 ms / interval; every packet from 5 s on; every
// 11th while the interval is unknown), and hands each packet's readings to
// the OPC server only while "EnableOPC" is on.
TEST_F(DocumentReset, ALiveRunWritesTheAutoSaveFileAboutEveryFiveSeconds)
{
    AppTestFolder folder;
    SDocUnitsServices app;
    CGlobalOptions options;
    CCustomizeableFeatures features{kProductOven};
    UseAutoSavingOptions(options, features, folder.Folder());
    kalvix::ui::CScopedMessageBoxHandler answer{[](const kalvix::ui::SMessageBoxRequest&) { return IDNO; }};
    waitAnswer = 1;
    int published = 0;
    doc.GetApplicationHooks().publishOpcReadings = [&](int, const CPacketData& packet) {
        EXPECT_EQ(packet.GetReadingCount(), 2);
        ++published;
    };
    long long intervalMs = 0;
    doc.m_programConnectedLogger = [&](CCommsManager*, CLogger* logger) {
        CResetParameters* parameters = logger->GetResetParameters();
        CSampleProfile* samples = parameters->GetSampleProfile();
        samples->SetSamplingMode(1);
        samples->RemoveAll();
        if (intervalMs > 0) {
            CProbeSampleIntervals intervals;
            intervals.AddInterval(CSampleInterval(CMilliseconds(intervalMs), 0, CMilliseconds(0)));
            samples->AddProbeSampleIntervals(intervals);
        }
        CProbeProfile* probes = parameters->GetProbeProfile();
        probes->RemoveAllProbes();
        probes->AddProbe(CProbe());
        probes->AddProbe(CProbe());
        return IDOK;
    };
    const struct
    {
        long long intervalMs;
        int packets;
        bool opc;
        std::vector<int> written;   // the packets after which the file grew
    } cases[] = {
        {4000, 8, true, {1, 3, 5, 7}},
        {5000, 4, false, {1, 2, 3, 4}},
        {250, 25, true, {1, 22}},
        {0, 23, false, {1, 12, 23}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.intervalMs << " ms");
        doc.CloseAllEntries();
        frame.tabs.clear();
        for (const std::string& name : ListAutoSaveFiles(folder.Folder()))
            std::filesystem::remove(name);
        intervalMs = c.intervalMs;
        options.SetEnableOPC(c.opc ? 1 : 0);
        published = 0;
        std::vector<int> written;
        doc.m_runLiveLoop = [&](CLogger*) {
            std::uintmax_t size = 0;
            for (int i = 1; i <= c.packets; ++i) {
                SendLivePacket({20.0 + i, 21.0 + i});
                const std::vector<std::string> files = ListAutoSaveFiles(folder.Folder());
                const std::uintmax_t now = files.empty() ? 0 : std::filesystem::file_size(files.front());
                if (now != size)
                    written.push_back(i);
                size = now;
            }
            doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
            return 1;
        };
        doc.ResetLogger();
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(published, c.opc ? c.packets : 0);
    }
    doc.GetApplicationHooks().publishOpcReadings = nullptr;
    doc.CloseAllEntries();
    doc.SetCustomizeableFeatures(nullptr);
    doc.SetOptions(nullptr);
}

// "Start Monitoring" listens through the radio receiver (here Bluetooth, or
// a serial port that is not there, which answers nothing): a monitoring
// session whose live run takes its probes from the first packet and is kept
// when stopped, or closed without a question when nothing came. It starts
// nothing while busy, while live, or when the Bluetooth choice or wait is
// cancelled, and leaves busy cleared on every way out.
TEST_F(DocumentReset, StartMonitoringListensThroughTheReceiverUntilStopped)
{
    CScopedStringTable texts{{{2421, "stopped empty"}}};
    std::vector<int> stoppedOnOpc;
    doc.GetApplicationHooks().publishOpcStopped = [&](int transmitter) { stoppedOnOpc.push_back(transmitter); };
    SDocOvenInstallation installation{doc};
    std::vector<std::string> boxes;
    kalvix::ui::CScopedMessageBoxHandler answer{[&](const kalvix::ui::SMessageBoxRequest& request) {
        boxes.emplace_back(request.text);
        return IDNO;
    }};
    bool looped = false;
    doc.m_runLiveLoop = [&](CLogger*) {
        looped = true;
        return 1;
    };
    doc.SetBusy(true);
    doc.OnCmdMsg(ID_START_MONITORING, nullptr);
    EXPECT_FALSE(looped);
    EXPECT_TRUE(doc.IsBusy());
    EXPECT_EQ(choices, 0);
    doc.SetBusy(false);

    const struct
    {
        const char* name;
        bool bluetooth;
        int chooser;
        int wait;
        int packets;
        bool loopRuns;
        std::size_t tabsAfter;
        int loggerStopCode;   // 0: the user stops
    } cases[] = {
        {"Bluetooth device choice cancelled", true, IDCANCEL, 1, 0, false, 0, 0},
        {"Bluetooth wait given up", true, IDOK, -1, 0, false, 0, 0},
        {"Bluetooth, two packets, then stopped", true, IDOK, 1, 2, true, 1, 0},
        {"serial port not there, stopped before any packet", false, IDOK, 1, 0, true, 0, 0},
        {"serial port not there, one packet", false, IDOK, 1, 1, true, 1, 0},
        {"the logger stops by itself before any packet", false, IDOK, 1, 0, true, 0, 3},
        {"the logger stops by itself after a packet", false, IDOK, 1, 1, true, 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc.CloseAllEntries();
        frame.tabs.clear();
        boxes.clear();
        host.settings.enableBluetooth = c.bluetooth ? 1 : 0;
        host.settings.alwaysOverrideWithUsb = 0;
        chooserAnswer = c.chooser;
        waitAnswer = c.wait;
        looped = false;
        doc.m_runLiveLoop = [&](CLogger* logger) {
            looped = true;
            EXPECT_TRUE(doc.IsMonitoringSession());
            EXPECT_TRUE(doc.IsRealTimeModeActive());
            EXPECT_FALSE(doc.IsBusy());
            EXPECT_EQ(logger, manager.GetLogger());
            // Listening: the receiver's connection in listen mode.
            EXPECT_EQ(logger->GetOperatingMode(), 1);
            EXPECT_EQ(logger->GetConnectMode(), 2);
            EXPECT_EQ(logger->GetTransportType(), c.bluetooth ? 1 : 2);
            EXPECT_EQ(frame.tabs.size(), 1u);
            const SCommandState state = doc.GetCommandState();
            EXPECT_EQ(EvaluateCommandRule(ID_START_MONITORING, state).enable, ECommandEnable::Disabled);
            // A second start while live does nothing.
            doc.StartMonitoring();
            EXPECT_EQ(logger, manager.GetLogger());
            for (int i = 0; i < c.packets; ++i)
                SendLivePacket({30.0 + i, 31.0 + i, 32.0 + i, 33.0 + i});
            if (c.loggerStopCode != 0) {
                // The logger reports its stop; its transfer loop ends.
                logger->ReportStatusCode(c.loggerStopCode, nullptr);
                return 1;
            }
            doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
            return 1;
        };
        stoppedOnOpc.clear();
        doc.OnCmdMsg(ID_START_MONITORING, nullptr);
        EXPECT_EQ(looped, c.loopRuns);
        EXPECT_FALSE(doc.IsRealTimeModeActive());
        EXPECT_FALSE(doc.IsBusy());
        // An empty run of a logger that stopped by itself is explained.
        const std::vector<std::string> expectedBoxes =
            c.loggerStopCode == 3 && c.packets == 0 ? std::vector<std::string>{"stopped empty"}
                                                    : std::vector<std::string>{};
        EXPECT_EQ(boxes, expectedBoxes);
        // A session that ran leaves its logger stopped on OPC.
        EXPECT_EQ(stoppedOnOpc, c.loopRuns ? std::vector<int>{0} : std::vector<int>{});
        ASSERT_EQ(frame.tabs.size(), c.tabsAfter);
        if (c.tabsAfter == 1)
            ExpectKeptLiveRun(4, 3, c.packets, 0u, 33.0);
    }
    doc.CloseAllEntries();
}

// Start Monitoring first offers a uniformity survey left unfinished: an
// offer resumed or cancelled listens to nothing; one declined (or not made)
// goes on to listen. Busy, nothing is offered.
TEST_F(DocumentReset, StartMonitoringOffersAnUnfinishedSurveyFirst)
{
    SLiveOvenInstallation installation{*this};
    host.settings.alwaysOverrideWithUsb = 0;
    const struct
    {
        const char* name;
        bool busy;
        bool tookOver;
        int offers;
        bool listens;
    } cases[] = {
        {"resumed or cancelled", false, true, 1, false},
        {"declined", false, false, 1, true},
        {"busy", true, false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int offers = 0;
        doc.GetSurvey().offerResume = [&] {
            ++offers;
            EXPECT_FALSE(doc.IsBusy());
            return c.tookOver;
        };
        bool looped = false;
        doc.m_runLiveLoop = [&](CLogger*) {
            looped = true;
            doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
            return 1;
        };
        doc.SetBusy(c.busy);
        doc.OnCmdMsg(ID_START_MONITORING, nullptr);
        EXPECT_EQ(offers, c.offers);
        EXPECT_EQ(looped, c.listens);
        EXPECT_FALSE(doc.IsRealTimeModeActive());
        EXPECT_EQ(doc.IsBusy(), c.busy);
        doc.SetBusy(false);
        doc.CloseAllEntries();
        frame.tabs.clear();
    }
    doc.GetSurvey().offerResume = nullptr;
}

// Every way a live session over Bluetooth with several loggers starts
// listens to every logger the options know: Start Monitoring (without
// asking for a device), and the profile wizard's live view of the loggers
// it programmed; after a series of Bluetooth loggers the live view listens
// to the loggers of the series. A session over a logger's lead keeps the
// one device it has; with one logger at a time Start Monitoring asks for
// the device.
TEST_F(DocumentReset, EveryWayALiveSessionStartsListensToEveryKnownBluetoothLogger)
{
    SDocOvenInstallation installation{doc};
    kalvix::ui::CScopedMessageBoxHandler answer{[](const kalvix::ui::SMessageBoxRequest&) { return IDNO; }};
    SBluetoothDevice first, second;
    first.m_address = "00:11:22:33:44:55";
    second.m_address = "00:11:22:33:44:77";
    installation.options.GetBluetoothDevices() = {first, second};
    const std::vector<std::string> known{first.m_address, second.m_address};
    waitAnswer = 1;
    struct SCase
    {
        const char* name;
        bool profileWizard;   // else Start Monitoring
        int transport;        // the programmed logger's (profile wizard)
        int several;          // several loggers allowed
        bool everyKnown;
        int deviceChoices;    // the user was asked for the device
        bool series = false;  // the wizard programmed a series of Bluetooth loggers
    };
    const SCase cases[] = {
        {"Start Monitoring, several loggers", false, 1, 1, true, 0},
        {"Start Monitoring, one logger", false, 1, 0, false, 1},
        {"profile wizard over Bluetooth, several loggers", true, 1, 1, true, 0},
        {"profile wizard over Bluetooth, a series programmed", true, 1, 1, false, 0, true},
        {"profile wizard over Bluetooth, one logger allowed", true, 1, 0, false, 0},
        {"profile wizard over the lead, several loggers", true, 2, 1, false, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        installation.options.SetAllowBluetoothMultipleLogger(c.several);
        host.settings.enableBluetooth = 1;
        choices = 0;
        std::vector<std::string> listened{"not listened"};
        CString deviceName = "not listened";
        doc.m_runLiveLoop = [&](CLogger* logger) {
            listened = logger->GetCommsLayer()->GetBluetoothDeviceNames();
            deviceName = logger->GetDeviceName();
            doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
            return 1;
        };
        CScopedCommandRunner<SProfileWizardRequest> wizard([&](SProfileWizardRequest& request) {
            // The wizard programmed its loggers over the transport of the
            // case, for the live view, and asks for them to be heard together.
            CLogger* logger = manager.GetLogger();
            logger->SetTransportType(c.transport);
            logger->SetDeviceName("66:77:88:99:AA:BB");
            logger->GetCommsLayer()->SetBluetoothDeviceNames({});
            // A series' program pages leave the loggers they programmed.
            logger->SetProgrammedLoggerList(c.series ? std::vector<CString>{CString(second.m_address.c_str())}
                                                     : std::vector<CString>{});
            logger->GetResetParameters()->GetSampleProfile()->SetSamplingMode(1);
            request.multipleLoggers = 1;
            return IDOK;
        });
        doc.OnCmdMsg(c.profileWizard ? ID_RESET_WIZARD : ID_START_MONITORING, nullptr);
        ASSERT_NE(listened, std::vector<std::string>{"not listened"});
        EXPECT_EQ(choices, c.deviceChoices);
        if (c.series) {
            EXPECT_EQ(listened, std::vector<std::string>{second.m_address}) << "the series' loggers only";
            EXPECT_TRUE(deviceName.IsEmpty());
        } else if (c.everyKnown) {
            EXPECT_EQ(listened, known);
            EXPECT_TRUE(deviceName.IsEmpty());
        } else {
            EXPECT_TRUE(listened.empty());
            EXPECT_FALSE(deviceName.IsEmpty());
        }
        doc.CloseAllEntries();
    }
}

// A new live session starts without the pop-ups of the one before: its
// alarm and alert windows close and what they still had queued is dropped,
// so that no earlier run's alarm turns up during the new session.
TEST_F(DocumentReset, ANewSessionStartsWithoutTheEarlierSessionsPopUps)
{
    SDocOvenInstallation installation{doc};
    kalvix::ui::CScopedMessageBoxHandler answer{[](const kalvix::ui::SMessageBoxRequest&) { return IDNO; }};
    std::unique_ptr<CVekfile> earlier = MakeRun(2, 20);
    CVekfile* kept = earlier.get();
    doc.AppendEntry(CString(), earlier.release());
    frame.AddRunTab("earlier", "", TRUE, FALSE, -1);
    doc.SetCurrentEntry(0);
    doc.RaiseRealTimeAlarms(kept, {live_alarm_fixture::MakeLiveAlarm(CAlarm::notifyAlarmWindow, "a1"),
                                   live_alarm_fixture::MakeLiveAlarm(CAlarm::notifyAlarmWindow, "a2"),
                                   live_alarm_fixture::MakeLiveAlarm(CAlarm::notifyAlertWindow, "b")});
    CRealTimeAlarmQueue& queue = *doc.GetRealTimeAlarms()->queue;
    ASSERT_NE(queue.GetAlarmWindow(), nullptr);
    ASSERT_EQ(queue.GetQueuedCount(), 2);
    bool looped = false;
    doc.m_runLiveLoop = [&](CLogger*) {
        looped = true;
        EXPECT_EQ(queue.GetAlarmWindow(), nullptr);
        EXPECT_EQ(queue.GetAlertWindow(), nullptr);
        EXPECT_EQ(queue.GetQueuedCount(), 0);
        doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
        return 1;
    };
    doc.OnCmdMsg(ID_START_MONITORING, nullptr);
    EXPECT_TRUE(looped);
    doc.CloseAllEntries();
}

// A monitoring session stopped before anything was heard takes its empty
// tab away; the run that was open before is shown again as it was, with its
// results pages, not as an empty window.
TEST_F(DocumentReset, AnEmptyMonitoringSessionGivesTheViewBackToTheRunBeforeIt)
{
    AppTestFolder folder;
    SDocOvenInstallation installation{doc};
    installation.options.SetIniFile(folder.Path("Vantrel.ini"));
    installation.features.BuildDefaults();
    kalvix::ui::CScopedMessageBoxHandler answer{[](const kalvix::ui::SMessageBoxRequest&) { return IDNO; }};
    SFrameContext context;
    context.options = &installation.options;
    context.features = &installation.features;
    context.productFamily = kProductOven;
    CMainFrame mainFrame(&doc, context);
    ASSERT_EQ(mainFrame.OnCreate(), 0);
    doc.CreateViewDataParameters();
    doc.BuildAnalysisCatalogue();
    CAnalysisView* analysis = mainFrame.GetKalvixView()->GetAnalysisView();
    ASSERT_NE(analysis, nullptr);
    const std::string path = app_ui_fixture::WriteRunFile(folder.Path("before.vek"), 3, 40);
    ASSERT_EQ(doc.OpenVekfile(path.c_str()), 1);
    CVekfile* before = doc.GetVekfile();
    ASSERT_EQ(analysis->GetVekfile(), before);
    const int pages = analysis->GetPageCount();
    ASSERT_GT(pages, 0);

    host.settings.enableBluetooth = 0;
    bool looped = false;
    doc.m_runLiveLoop = [&](CLogger*) {
        looped = true;
        EXPECT_EQ(doc.GetEntryCount(), 2);
        doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
        return 1;
    };
    doc.OnCmdMsg(ID_START_MONITORING, nullptr);
    doc.m_runLiveLoop = nullptr;
    ASSERT_TRUE(looped);
    EXPECT_FALSE(doc.IsRealTimeModeActive());
    ASSERT_EQ(doc.GetEntryCount(), 1);
    EXPECT_EQ(doc.GetVekfile(), before);
    EXPECT_EQ(analysis->GetVekfile(), before);
    EXPECT_EQ(analysis->GetPageCount(), pages);
    doc.CloseAllEntries();
}

// A radio monitoring session: the logger's profiles, announced before its
// first readings, give the live run the logger's sample interval, so the
// run grows at the logger's pace; and the auto-save file holds what a
// restart needs. The program is killed after seven packets (the file as it
// was then is what the next start finds): the start rebuilds the run with
// its readings at their times.
TEST_F(DocumentReset, ARadioMonitoringRunKeepsTheLoggersIntervalAndComesBackAfterAKill)
{
    AppTestFolder folder;
    const std::filesystem::path restartFolder = std::filesystem::path(folder.Folder()) / "after the kill";
    std::filesystem::create_directories(restartFolder);
    SDocUnitsServices app;
    CGlobalOptions options;
    CCustomizeableFeatures features{kProductOven};
    UseAutoSavingOptions(options, features, folder.Folder());
    kalvix::ui::CScopedMessageBoxHandler answer{[](const kalvix::ui::SMessageBoxRequest&) { return IDOK; }};
    host.settings.enableBluetooth = 0;
    constexpr WORD kTransmitter = 1234;
    constexpr int kPackets = 7;
    constexpr long long kIntervalMs = 2000;
    std::vector<long long> timesWhileLive;
    doc.m_runLiveLoop = [&](CLogger* logger) {
        logger->ReportNewTransmitter(kTransmitter);
        ReportLiveLoggerProfiles(*logger, 3, kIntervalMs);
        for (int i = 0; i < kPackets; ++i)
            SendLivePacket({20.0 + i, 30.0 + i, 40.0 + i});
        const CProbeResult* probe = doc.GetLiveRun()->GetProbeResult(2);
        for (int i = 0; i < probe->GetSampleCount(); ++i) {
            CMilliseconds time;
            probe->GetSampleTime(i, time);
            timesWhileLive.push_back(time.GetMilliseconds());
        }
        // Killed here: the next start finds the file as it is now.
        for (const std::string& name : ListAutoSaveFiles(folder.Folder()))
            std::filesystem::copy_file(name, restartFolder / std::filesystem::path(name).filename());
        doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
        return 1;
    };
    doc.OnCmdMsg(ID_START_MONITORING, nullptr);
    std::vector<long long> expectedTimes;
    for (int i = 0; i < kPackets; ++i)
        expectedTimes.push_back(i * kIntervalMs);
    EXPECT_EQ(timesWhileLive, expectedTimes);
    doc.CloseAllEntries();
    doc.SetCustomizeableFeatures(nullptr);
    doc.SetOptions(nullptr);

    SRestartedDocument restart{restartFolder.string(), features};
    CKalvixDoc& restarted = restart.doc;
    ASSERT_EQ(restarted.RecoverAutoSavedRuns(), 1);
    const CVekfile* run = restarted.GetVekfile(0, 0);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->GetLoggerNumber(), kTransmitter);
    ASSERT_EQ(run->GetProbeCount(), 3);
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        const CProbeResult* probe = run->GetProbeResult(p);
        ASSERT_EQ(probe->GetSampleCount(), kPackets);
        for (int i = 0; i < kPackets; ++i) {
            EXPECT_NEAR(probe->GetValue(static_cast<unsigned>(i)), 20.0 + 10 * p + i, 1e-6) << i;
            CMilliseconds time;
            probe->GetSampleTime(i, time);
            EXPECT_EQ(time.GetMilliseconds(), i * kIntervalMs) << i;
        }
    }
}

// A monitoring session's run counts the use of its thermocouples once the
// session is over, in the offsets file it was corrected with.
TEST_F(DocumentReset, AMonitoredRunCountsItsThermocouplesUse)
{
    SLiveOvenInstallation installation{*this};
    AppTestFolder folder;
    const std::string offsets = SaveProbeOneOffsets(folder);
    ASSERT_FALSE(offsets.empty());
    doc.m_runLiveLoop = [&](CLogger* logger) {
        auto correction = std::make_unique<CMeasurementCorrection>();
        EXPECT_EQ(LoadMeasurementCorrection(correction.get(), offsets.c_str(), 1), 1);
        doc.GetLiveRun()->SetMeasurementCorrection(correction.release(), true);
        // Readings a second apart, so that the thermocouples were used.
        ReportLiveLoggerProfiles(*logger, 1, 1000);
        for (int i = 0; i < 3; ++i)
            SendLivePacket({20.0 + i});
        doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
        return 1;
    };
    doc.OnCmdMsg(ID_START_MONITORING, nullptr);
    const CVekfile* run = doc.GetVekfile(0, 0);
    ASSERT_NE(run, nullptr);
    ASSERT_NE(run->GetProbeCalibrationOffsets(), nullptr);
    EXPECT_EQ(run->GetProbeCalibrationOffsets()->m_nUsed, 1);
    doc.CloseAllEntries();
}

// Closing the program while a live session runs: the window stays at that
// attempt; the user's Yes (or, with "EnterPasswordWhenClosingRealTime" and a
// real-time password, the password) stops the session, and the close that
// comes again once it has ended goes through. A No keeps the session.
TEST_F(DocumentReset, ClosingDuringALiveSessionStopsItFirst)
{
    SDocUnitsServices app;
    SDocOvenInstallation installation{doc};
    CGlobalOptions& options = installation.options;
    host.settings.enableBluetooth = 0;
    struct SCase {
        const char* name;
        bool password;
        int answer;   // to the question or the password prompt
        bool stops;
    };
    const SCase cases[] = {{"Yes", false, IDYES, true},
                           {"No", false, IDNO, false},
                           {"the password", true, IDOK, true},
                           {"no password", true, IDCANCEL, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        options.SetEnterPasswordWhenClosingRealTime(c.password ? 1 : 0);
        options.SetPasswordRT(c.password ? CString("rt") : CString());
        std::vector<std::string> questions;
        kalvix::ui::CScopedMessageBoxHandler answer{[&](const kalvix::ui::SMessageBoxRequest& r) {
            questions.emplace_back(r.text);
            return questions.size() == 1 && !c.password ? c.answer : IDNO;
        }};
        std::vector<int> prompts;
        CScopedCommandRunner<SPasswordRequest> prompt([&](SPasswordRequest& r) {
            prompts.push_back(r.promptKind);
            return c.answer;
        });
        BOOL closedWhileLive = TRUE;
        bool liveAfterAnswer = false;
        doc.m_runLiveLoop = [&](CLogger* logger) {
            logger->ReportNewTransmitter(11);
            closedWhileLive = doc.CanCloseFrame();
            liveAfterAnswer = doc.IsRealTimeModeActive();
            if (!c.stops)
                doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
            return 1;
        };
        doc.OnCmdMsg(ID_START_MONITORING, nullptr);
        EXPECT_FALSE(closedWhileLive);
        EXPECT_TRUE(liveAfterAnswer) << "the session ends when its loop returns";
        EXPECT_EQ(prompts, c.password ? std::vector<int>{5} : std::vector<int>{});
        EXPECT_EQ(questions.size(), c.password ? 0u : 1u);
        EXPECT_EQ(doc.IsCloseRetryPending(), c.stops);
        EXPECT_FALSE(doc.IsRealTimeModeActive());
        // The close asked again after the session: it goes through.
        EXPECT_TRUE(doc.CanCloseFrame());
        EXPECT_FALSE(doc.IsCloseRetryPending());
        doc.CloseAllEntries();
    }
}

// With "RealTimeExport" on, every packet of a monitoring session leaves the
// latest readings in "RealTimeExport.txt" in the run-file folder; with it
// off no such file is written.
TEST_F(DocumentReset, TheRealTimeExportFollowsTheLiveReadings)
{
    SDocUnitsServices app;
    SLiveOvenInstallation installation{*this};
    CGlobalOptions& options = installation.options;
    ScratchFolder runs;
    options.SetVekfileDir(runs.Folder().c_str());
    const std::string exported = runs.Path("RealTimeExport.txt");
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        std::filesystem::remove(exported);
        options.SetRealTimeExport(on ? 1 : 0);
        std::string whileLive;
        doc.m_runLiveLoop = [&](CLogger* logger) {
            IdentifyLiveLogger(*logger);
            ReportLiveLoggerProfiles(*logger, 1, 1000);
            SendLivePacket({20.0, 21.5});
            SendLivePacket({22.0, 23.5});
            std::ifstream in(exported);
            whileLive.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
            return 1;
        };
        doc.OnCmdMsg(ID_START_MONITORING, nullptr);
        if (on) {
            EXPECT_NE(whileLive.find("4711"), std::string::npos) << whileLive;
            EXPECT_NE(whileLive.find("22"), std::string::npos) << whileLive;
        } else {
            EXPECT_FALSE(std::filesystem::exists(exported));
        }
        doc.CloseAllEntries();
    }
}

// With "ShowLoggerSerialDuringTelemetry" on, the main window's title names
// the logger a monitoring session hears from its details until the session
// ends; with it off the title stays the program's.
TEST_F(DocumentReset, TheTitleNamesTheLiveLoggerWhenTheOptionsSaySo)
{
    SDocUnitsServices app;
    SLiveOvenInstallation installation{*this};
    CGlobalOptions& options = installation.options;
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        options.SetShowLoggerSerialDuringTelemetry(shown ? 1 : 0);
        frame.title = "Kalvix";
        CString titleWhileLive;
        doc.m_runLiveLoop = [&](CLogger* logger) {
            IdentifyLiveLogger(*logger);
            titleWhileLive = frame.title;
            doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
            return 1;
        };
        doc.OnCmdMsg(ID_START_MONITORING, nullptr);
        if (shown) {
            EXPECT_NE(titleWhileLive.Find("4711"), -1) << titleWhileLive.str();
            EXPECT_EQ(frame.title.Find("4711"), -1) << frame.title.str();
        } else {
            EXPECT_EQ(titleWhileLive, "Kalvix");
        }
        doc.CloseAllEntries();
    }
}

// With "EnableOPC" on, a monitoring session keeps each radio logger's OPC
// items up to date as it reports: the items made when it is first heard,
// its firmware, serial number, type and battery pack (type 23's) from its
// details, its interval from its profiles, and per status its sequence
// (once past the sequence window's first numbers), internal temperature and
// battery. Nothing with the option off.
TEST_F(DocumentReset, ARadioLoggersReportsReachItsOpcItems)
{
    SDocUnitsServices app;
    CUnitsFormatter& units = app.units;
    SLiveOvenInstallation installation{*this};
    CGlobalOptions& options = installation.options;
    std::vector<std::string> items;   // "transmitter property value"
    doc.GetApplicationHooks().addOpcLoggerTags = [&items](int transmitter) {
        items.push_back(std::to_string(transmitter) + " tags");
    };
    doc.GetApplicationHooks().publishOpcLoggerValue = [&items](int transmitter, int property, const void* value) {
        const bool text = property == kOpcInternalTemperature || property == kOpcSerialNumber ||
                          property == kOpcFirmwareVersion;
        items.push_back(std::to_string(transmitter) + " " + std::to_string(property) + " " +
                        (text ? std::string(static_cast<const char*>(value))
                              : std::to_string(*static_cast<const std::int32_t*>(value))));
    };
    const auto sendStatus = [this](long sequence) {
        CTelemetryStatus status;
        status.SetTransmitter(11);
        status.SetSequenceId(sequence);
        status.SetBatteryLevel(80);
        status.SetInternalTemperature(CDegreesC(31.5, kUnitCelsius));
        DispatchTelemetryStatus(manager, status);
    };
    for (const bool opc : {true, false}) {
        SCOPED_TRACE(opc);
        options.SetEnableOPC(opc ? 1 : 0);
        items.clear();
        doc.m_runLiveLoop = [&](CLogger* logger) {
            CLoggerAttributes firmware;
            firmware.SetFirmwareMajor(2);
            firmware.SetFirmwareMinor(5);
            IdentifyLiveLogger(*logger, firmware);
            ReportLiveLoggerProfiles(*logger, 1, 1000);
            sendStatus(0);
            sendStatus(7);
            doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
            return 1;
        };
        doc.OnCmdMsg(ID_START_MONITORING, nullptr);
        const std::string temperature = "11 8 " + units.FormatTemperature(31.5);
        const std::vector<std::string> expected =
            opc ? std::vector<std::string>{"11 tags", "11 13 2.5", "11 11 4711", "11 1 23",   "11 9 15",
                                           "11 12 1000", temperature, "11 10 80",  "11 7 7", temperature,
                                           "11 10 80"}
                : std::vector<std::string>{};
        EXPECT_EQ(items, expected);
        doc.CloseAllEntries();
    }
    doc.GetApplicationHooks().addOpcLoggerTags = nullptr;
    doc.GetApplicationHooks().publishOpcLoggerValue = nullptr;
}

// Separate logger tabs: every transmitter announced in a monitoring
// session fills a live run on a tab of its own, appended without taking the
// view; a logger that sent nothing leaves no tab when the session ends.
TEST_F(DocumentReset, SeparateLoggerTabsGiveEachTransmitterALiveRunOfItsOwn)
{
    CGlobalOptions options;
    CCustomizeableFeatures features{kProductOven};
    options.SetShowMultipleLoggersOnSeparateTabs(1);
    doc.SetOptions(&options);
    doc.SetCustomizeableFeatures(&features);
    kalvix::ui::CScopedMessageBoxHandler answer{[](const kalvix::ui::SMessageBoxRequest&) { return IDNO; }};
    host.settings.enableBluetooth = 0;
    std::vector<int> entriesWhileLive;
    std::vector<int> runIdsWhileLive;
    doc.m_runLiveLoop = [&](CLogger* logger) {
        for (const WORD id : {WORD{11}, WORD{22}, WORD{11}, WORD{22}}) {
            logger->ReportNewTransmitter(id);
            SendLivePacket({20.0 + id, 21.0 + id});
        }
        logger->ReportNewTransmitter(33);
        entriesWhileLive = {doc.GetEntryCount(), doc.GetCurrentIndex()};
        // Each run's id is the number its tab shows, and finds it.
        for (int i = 0; i < doc.GetEntryCount(); ++i) {
            runIdsWhileLive.push_back(doc.GetEntryRun(i)->GetRunId());
            EXPECT_EQ(doc.FindVekfileById(i + 1), doc.GetEntryRun(i)) << i;
        }
        EXPECT_EQ(doc.FindVekfileById(4), nullptr);
        EXPECT_EQ(doc.FindVekfileById(-1), nullptr) << "no run has the id 0";
        // Each further logger's alarms come from a check of its own.
        for (int i = 1; i < 3; ++i) {
            SCOPED_TRACE(i);
            const CRunCheck* own = doc.GetRunCheckFor(doc.GetEntryRun(i));
            EXPECT_NE(own, nullptr);
            EXPECT_NE(own, doc.GetRunCheckFor(doc.GetEntryRun(0)));
            EXPECT_NE(own, doc.GetRunCheckFor(doc.GetEntryRun(3 - i)));
        }
        // Every live run knows it is on a tab of its own and which check
        // watches it (what its printed report's lamps go by).
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const CVekfile* run = doc.GetEntryRun(i);
            EXPECT_TRUE(run->IsSeparateLoggerTabs());
            EXPECT_NE(run->GetRunCheck(), nullptr);
            EXPECT_EQ(run->GetRunCheck(), doc.GetRunCheckFor(run));
        }
        doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
        return 1;
    };
    frame.loggerMarks.clear();
    doc.OnCmdMsg(ID_START_MONITORING, nullptr);
    EXPECT_EQ(entriesWhileLive, (std::vector<int>{3, 0})) << "three tabs, the first still shown";
    EXPECT_EQ(runIdsWhileLive, (std::vector<int>{1, 2, 3}));
    // Every mark cleared, then each tab numbered by its logger's arrival.
    EXPECT_EQ(frame.loggerMarks, (std::vector<std::pair<int, int>>{{-1, 0}, {0, 1}, {1, 2}, {2, 3}}));
    ASSERT_EQ(doc.GetEntryCount(), 2);
    EXPECT_EQ(frame.tabs.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const CVekfile* run = doc.GetEntryRun(i);
        ASSERT_NE(run, nullptr);
        const WORD id = i == 0 ? 11 : 22;
        EXPECT_EQ(run->GetLoggerNumber(), id);
        EXPECT_FALSE(run->IsRealTimeRun());
        EXPECT_EQ(doc.GetRunCheckFor(run), doc.GetRunCheck(0));
        EXPECT_EQ(run->GetRunCheck(), nullptr) << "its live check went with the session";
        ASSERT_EQ(run->GetProbeCount(), 2);
        ASSERT_EQ(run->GetProbeResult(0)->GetSampleCount(), 2);
        EXPECT_NEAR(run->GetProbeResult(1)->GetValue(1), 21.0 + id, 1e-6);
    }
    doc.CloseAllEntries();
    doc.SetCustomizeableFeatures(nullptr);
    doc.SetOptions(nullptr);
}

// A logger of the two-way protocol that begins another profile during a
// session after a reset: its readings so far stay in a finished run and the
// new profile's go on in a run of its own on a new tab, with the run's id
// and live check, while the tab shown stays. A slot-list logger keeps its
// profiles in one run, and a run without readings yet simply goes on.
TEST_F(DocumentReset, ALoggersNextProfileGoesOnInARunOfItsOwn)
{
    SDocOvenInstallation installation{doc};
    kalvix::ui::CScopedMessageBoxHandler answer{[](const kalvix::ui::SMessageBoxRequest&) { return IDNO; }};
    waitAnswer = 1;
    ProgramOneProbeLiveLogger();
    const struct
    {
        const char* name;
        int loggerType;
        int readingsBefore;
        bool newRun;
    } cases[] = {
        {"the next profile in a run of its own", 21, 2, true},
        {"a slot-list logger keeps one run", 24, 2, false},
        {"no readings yet: the run goes on", 21, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearEntriesAndTabs();
        doc.m_runLiveLoop = [&](CLogger* logger) {
            SpeakTwoWay(*logger);
            CVekfile* first = doc.GetLiveRun();
            first->SetLoggerType(c.loggerType);
            for (int i = 0; i < c.readingsBefore; ++i)
                SendLivePacket({20.0 + i});
            const COleDateTime start = COleDateTime::GetCurrentTime();
            logger->ReportRunStart(1, nullptr, &start, nullptr);
            SendLivePacket({30.0});
            CVekfile* next = doc.GetLiveRun();
            EXPECT_EQ(next != first, c.newRun);
            EXPECT_EQ(doc.GetCurrentIndex(), 0) << "the tab shown stays";
            if (c.newRun && next != nullptr) {
                EXPECT_EQ(frame.tabs.size(), 2u);
                EXPECT_FALSE(first->IsRealTime()) << "the run so far is finished";
                EXPECT_EQ(first->GetProbeResult(0)->GetSampleCount(), c.readingsBefore);
                EXPECT_TRUE(next->IsRealTime());
                if (next->GetProbeCount() == 0) {
                    ADD_FAILURE() << "the new run has the logger's probes";
                    return 1;
                }
                EXPECT_EQ(next->GetProbeResult(0)->GetSampleCount(), 1);
                EXPECT_NEAR(next->GetProbeResult(0)->GetValue(0), 30.0, 1e-6);
                EXPECT_EQ(next->GetRunId(), first->GetRunId());
                EXPECT_NE(doc.GetRunCheckFor(next), doc.GetRunCheck(0)) << "the live check goes on with it";
                EXPECT_TRUE(doc.IsLiveEntry(1));
                EXPECT_FALSE(doc.IsLiveEntry(0));
            }
            doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
            return 1;
        };
        doc.ResetLogger();
        EXPECT_FALSE(doc.IsRealTimeModeActive());
        ASSERT_EQ(frame.tabs.size(), c.newRun ? 2u : 1u);
        ASSERT_EQ(doc.GetEntryCount(), c.newRun ? 2 : 1);
        int samples = 0;
        for (int i = 0; i < doc.GetEntryCount(); ++i) {
            const CVekfile* run = doc.GetEntryRun(i);
            EXPECT_FALSE(run->IsRealTime()) << i;
            EXPECT_TRUE(doc.IsEntryModified(i)) << i;
            samples += run->GetProbeResult(0)->GetSampleCount();
        }
        EXPECT_EQ(samples, c.readingsBefore + 1) << "every reading kept once";
    }
    doc.CloseAllEntries();
}

// The live run after a reset is laid out from what the logger was
// programmed with: three probes, the second not recorded at the first
// interval, sampled at 1, 2 and 3 s. Heard by radio (sampling mode 2) a
// two-way logger's run takes each probe's own interval and, with
// "DownloadInternalTemperature", every probe and the logger's internal
// temperature as the channel after them; a one-way logger's run the first
// interval for all. Over the logger's lead the run takes the recorded
// probes, with the first interval unless the logger is two-way (it tells
// its own). Either way the logger is told whether to send its internal
// temperature, and a two-way logger's lead session shows that channel
// once the logger's profile names it.
TEST_F(DocumentReset, TheLiveRunIsLaidOutAsTheLoggerWasProgrammed)
{
    SDocOvenInstallation installation{doc};
    kalvix::ui::CScopedMessageBoxHandler answer{[](const kalvix::ui::SMessageBoxRequest&) { return IDNO; }};
    waitAnswer = 1;
    const struct
    {
        const char* name;
        int mode;
        bool twoWay;
        int option;
        std::vector<int> numbers;          // the run's probes at the start
        std::vector<long long> intervals;  // each one's first interval (0: none yet)
        int perProbe;
    } cases[] = {
        {"radio, one-way", 2, false, 1, {1, 3}, {1000, 1000}, 0},
        {"radio, two-way", 2, true, 0, {1, 3}, {1000, 3000}, 1},
        {"radio, two-way, internal temperature", 2, true, 1, {1, 2, 3, 4}, {1000, 2000, 3000, 1000}, 1},
        {"lead, one-way", 1, false, 1, {1, 3}, {1000, 1000}, 1},
        {"lead, two-way", 1, true, 0, {1, 3}, {0, 0}, 0},
        {"lead, two-way, internal temperature", 1, true, 1, {1, 3}, {0, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearEntriesAndTabs();
        installation.options.SetDownloadInternalTemperature(c.option);
        doc.m_programConnectedLogger = [&](CCommsManager*, CLogger* logger) {
            CResetParameters* parameters = logger->GetResetParameters();
            parameters->GetSampleProfile()->SetSamplingMode(c.mode);
            CProbeProfile* probes = parameters->GetProbeProfile();
            probes->RemoveAllProbes();
            CProbeSampleIntervals intervals;
            for (int p = 0; p < 3; ++p) {
                CProbe probe;
                if (p == 1)
                    probe.SetIntervalMask(0x2);
                probes->AddProbe(probe);
                intervals.AddInterval(CSampleInterval(CMilliseconds(1000 * (p + 1)), 0, CMilliseconds(0)));
            }
            parameters->GetSampleProfile()->RemoveAll();
            parameters->GetSampleProfile()->AddProbeSampleIntervals(intervals);
            if (c.twoWay)
                SpeakTwoWay(*logger);
            return IDOK;
        };
        bool listened = false;
        doc.m_runLiveLoop = [&](CLogger* logger) {
            listened = true;
            CVekfile* run = doc.GetLiveRun();
            EXPECT_EQ(doc.IsMonitoringSession(), c.mode == 2);
            std::vector<int> numbers;
            std::vector<long long> intervals;
            for (int p = 0; p < run->GetProbeCount(); ++p) {
                const CProbeResult* probe = run->GetProbeResult(p);
                numbers.push_back(probe->GetProbeNumber());
                intervals.push_back(probe->GetSampleIntervalCount() > 0 ? probe->GetSegmentInterval(0).GetMilliseconds()
                                                                        : 0);
            }
            EXPECT_EQ(numbers, c.numbers);
            EXPECT_EQ(intervals, c.intervals);
            EXPECT_EQ(run->HasPerProbeIntervals(), c.perProbe);
            // The logger sends its internal temperature as the options say,
            // never its battery.
            EXPECT_EQ(logger->GetDownloadInternalTemperature(), c.option);
            EXPECT_EQ(logger->GetDownloadBatteryVoltage(), 0);
            if (auto* protocol = dynamic_cast<CVek21Protocol*>(logger->GetProtocol())) {
                EXPECT_EQ(protocol->GetInternalChannelFlag(), c.option);
            }
            if (c.mode == 2 && c.twoWay && c.option && run->GetProbeCount() == 4) {
                const CProbeResult* channel = run->GetProbeResult(3);
                EXPECT_EQ(channel->GetProbeType(), 7);
                EXPECT_EQ(channel->GetMeasurementType(), 0);
                SendLivePacket({20.0, 21.0, 22.0, 35.0});
                EXPECT_EQ(channel->GetSampleCount(), 1);
                if (channel->GetSampleCount() == 1) {
                    EXPECT_NEAR(channel->GetValue(0), 35.0, 1e-6);
                }
            }
            if (c.mode == 1 && c.twoWay) {
                // The logger's own profile: its three probes and its
                // internal temperature after them.
                CProbeProfile probes;
                CProbeSampleIntervals each;
                for (int p = 0; p < 4; ++p) {
                    CProbe probe;
                    if (p == 3)
                        probe.SetProbeType(7);
                    probes.AddProbe(probe);
                    each.AddInterval(CSampleInterval(CMilliseconds(1000), 0, CMilliseconds(0)));
                }
                CSampleProfile samples;
                samples.AddProbeSampleIntervals(each);
                logger->ReportProfiles(&samples, &probes);
                EXPECT_EQ(run->FindNthProbeOfProbeType(1, 7, true) >= 0, c.option != 0);
            }
            doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
            return 1;
        };
        doc.ResetLogger();
        EXPECT_TRUE(listened);
        EXPECT_FALSE(doc.IsRealTimeModeActive());
    }
    doc.CloseAllEntries();
}

// Stop Monitoring with separate logger tabs ends the logger of the tab shown
// while another one still collects: a logger that sent nothing loses its
// tab without a question, one that did keeps its run, finished, and is
// heard no more; the stop with one logger left ends the session. Without
// the option every logger joins the session's run.
TEST_F(DocumentReset, StopMonitoringOnALoggerTabStopsThatLoggerAlone)
{
    CGlobalOptions options;
    CCustomizeableFeatures features{kProductOven};
    options.SetShowMultipleLoggersOnSeparateTabs(1);
    options.SetEnableOPC(1);
    doc.SetOptions(&options);
    doc.SetCustomizeableFeatures(&features);
    std::vector<int> stoppedOnOpc;
    doc.GetApplicationHooks().publishOpcStopped = [&](int transmitter) { stoppedOnOpc.push_back(transmitter); };
    std::vector<int> readingsOnOpc;
    doc.GetApplicationHooks().publishOpcReadings = [&](int transmitter, const CPacketData&) {
        readingsOnOpc.push_back(transmitter);
    };
    int questions = 0;
    kalvix::ui::CScopedMessageBoxHandler answer{[&](const kalvix::ui::SMessageBoxRequest&) {
        ++questions;
        return IDNO;
    }};
    host.settings.enableBluetooth = 0;
    struct SLiveState
    {
        bool live;
        int entries;
        int current;
        bool operator==(const SLiveState&) const = default;
    };
    std::vector<SLiveState> states;
    const auto note = [&] { states.push_back({doc.IsRealTimeModeActive(), doc.GetEntryCount(), doc.GetCurrentIndex()}); };
    doc.m_runLiveLoop = [&](CLogger* logger) {
        for (const WORD id : {WORD{11}, WORD{22}}) {
            logger->ReportNewTransmitter(id);
            SendLivePacket({20.0 + id, 21.0 + id});
        }
        logger->ReportNewTransmitter(33);
        // The silent logger's tab goes; the session goes on.
        doc.SetCurrentEntry(2);
        doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
        note();
        // Logger 22 stops with its one sample; what it sends later is
        // no longer collected.
        doc.SetCurrentEntry(1);
        doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
        note();
        EXPECT_FALSE(doc.GetEntryRun(1)->IsRealTimeRun());
        logger->ReportNewTransmitter(22);
        SendLivePacket({50.0, 51.0});
        logger->ReportNewTransmitter(11);
        SendLivePacket({60.0, 61.0});
        // A stopped tab stops nothing more.
        doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
        note();
        // The last logger collecting ends the session.
        doc.SetCurrentEntry(0);
        doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
        return 1;
    };
    doc.OnCmdMsg(ID_START_MONITORING, nullptr);
    EXPECT_EQ(states, (std::vector<SLiveState>{{true, 2, 1}, {true, 2, 1}, {true, 2, 1}}));
    EXPECT_FALSE(doc.IsRealTimeModeActive());
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(stoppedOnOpc, (std::vector<int>{33, 22, 11}));
    // Each logger's readings reach its own items; a stopped one's no more.
    EXPECT_EQ(readingsOnOpc, (std::vector<int>{11, 22, 11}));
    ASSERT_EQ(doc.GetEntryCount(), 2);
    EXPECT_EQ(frame.tabs.size(), 2u);
    const struct
    {
        WORD id;
        int samples;
        double last;
    } kept[] = {{11, 2, 61.0}, {22, 1, 43.0}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const CVekfile* run = doc.GetEntryRun(i);
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->GetLoggerNumber(), kept[i].id);
        EXPECT_FALSE(run->IsRealTimeRun());
        ASSERT_EQ(run->GetProbeCount(), 2);
        ASSERT_EQ(run->GetProbeResult(1)->GetSampleCount(), kept[i].samples);
        EXPECT_NEAR(run->GetProbeResult(1)->GetValue(kept[i].samples - 1), kept[i].last, 1e-6);
    }
    doc.CloseAllEntries();

    // The option off: the loggers share the session's run; its end reports
    // each of them stopped.
    options.SetShowMultipleLoggersOnSeparateTabs(0);
    stoppedOnOpc.clear();
    doc.m_runLiveLoop = [&](CLogger* logger) {
        for (const WORD id : {WORD{11}, WORD{22}}) {
            logger->ReportNewTransmitter(id);
            SendLivePacket({20.0 + id, 21.0 + id});
        }
        doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
        return 1;
    };
    doc.OnCmdMsg(ID_START_MONITORING, nullptr);
    ASSERT_EQ(doc.GetEntryCount(), 1);
    ASSERT_EQ(doc.GetEntryRun(0)->GetOverlayCount(), 1);
    // The second logger's overlay shares the session run's id.
    EXPECT_EQ(doc.GetEntryRun(0)->GetRunId(), 1);
    EXPECT_EQ(doc.GetEntryRun(0)->GetOverlay(0)->GetRunId(), 1);
    EXPECT_EQ(doc.FindVekfileById(1), doc.GetEntryRun(0));
    EXPECT_EQ(stoppedOnOpc, (std::vector<int>{11, 22}));
    doc.GetApplicationHooks().publishOpcReadings = nullptr;
    doc.CloseAllEntries();
    doc.GetApplicationHooks().publishOpcStopped = nullptr;
    doc.SetCustomizeableFeatures(nullptr);
    doc.SetOptions(nullptr);
}

// The logger tool bar's commands during a monitoring session whose loggers
// share the session's run (value 1 the run's own logger, n the overlay
// n - 2): discarding the run's own logger hands the run to the next one and
// what it sends is dropped; each stop asks first, is heard on OPC and ends
// that logger's collecting; the last one stopped ends the session, which
// keeps the two loggers left as one recorded set.
TEST_F(DocumentReset, TheLoggerToolBarCommandsActOnTheLoggersOfALiveSession)
{
    CScopedStringTable texts{{{1525, "stop?"}, {1526, "discard?"}}};
    CGlobalOptions options;
    // The loggers' internal temperature is watched, so the run's check keeps
    // a state per logger name.
    WatchInternalTemperature(options);
    kalvix::ui::CScopedBeepHandler beeps{[](UINT) {}};
    CCustomizeableFeatures features{kProductOven};
    options.SetEnableOPC(1);
    doc.SetOptions(&options);
    doc.SetCustomizeableFeatures(&features);
    SFrameContext context;
    context.options = &options;
    CMainFrame mainFrame(&doc, context);
    std::vector<int> stoppedOnOpc;
    doc.GetApplicationHooks().publishOpcStopped = [&](int transmitter) { stoppedOnOpc.push_back(transmitter); };
    std::vector<std::string> questions;
    std::vector<int> answers;
    kalvix::ui::CScopedMessageBoxHandler answer{[&](const kalvix::ui::SMessageBoxRequest& request) {
        questions.emplace_back(request.text);
        const int given = answers.empty() ? IDNO : answers.front();
        if (!answers.empty())
            answers.erase(answers.begin());
        return given;
    }};
    host.settings.enableBluetooth = 0;
    const auto samplesOf = [](const CVekfile* run) { return run->GetProbeResult(0)->GetSampleCount(); };
    doc.m_runLiveLoop = [&](CLogger* logger) {
        const auto send = [&](WORD id) {
            logger->ReportNewTransmitter(id);
            SendLivePacket({20.0 + id, 21.0 + id});
        };
        for (const WORD id : {WORD{11}, WORD{22}, WORD{33}})
            send(id);
        CVekfile* run = doc.GetVekfile();
        if (run == nullptr || run->GetOverlayCount() != 2) {
            ADD_FAILURE() << "the session's run holds the other two loggers";
            return 1;
        }
        EXPECT_EQ(doc.GetCollectingLoggerCount(), 3);

        // Each logger tells its serial number, which names its run.
        const auto identify = [&](WORD id, const char* serial) {
            logger->ReportNewTransmitter(id);
            CLoggerAttributes attributes;
            attributes.SetIdentityString(serial, 0);
            logger->ReportAttributesAndTrigger(&attributes, nullptr);
        };
        identify(11, "4711");
        identify(22, "4722");
        identify(33, "4733");
        logger->ReportNewTransmitter(11);
        // A status past the limit: the check notes it under the run's name.
        SendStatus(70.0);
        const CInternalLoggerTemperatureCheck* watched =
            run->GetRunCheck() != nullptr ? run->GetRunCheck()->GetInternalTemperatureCheck(0) : nullptr;
        if (watched == nullptr) {
            ADD_FAILURE() << "the live run's check watches the internal temperature";
            return 1;
        }
        const std::string firstName = run->GetLoggerName().GetString();
        EXPECT_EQ(watched->IsAlarmRaised(firstName), 1);

        // Discarding the run's own logger: No keeps it, Yes hands the run
        // to logger 22; 11 is heard no more.
        mainFrame.OnDiscardLoggerData(1);
        EXPECT_EQ(run->GetLoggerNumber(), 11);
        answers = {IDYES};
        mainFrame.OnDiscardLoggerData(1);
        EXPECT_EQ(doc.GetVekfile(), run);
        EXPECT_EQ(run->GetLoggerNumber(), 22);
        // The run goes by logger 22's name now: its check forgot logger 11
        // and takes the new name's entry as the run's own, so the status
        // past the limit alarms for the new leader once.
        const std::string leaderName = run->GetLoggerName().GetString();
        EXPECT_NE(leaderName, firstName);
        EXPECT_EQ(watched->FindLoggerAlarm(firstName), -1);
        SendStatus(70.0);
        EXPECT_EQ(watched->IsAlarmRaised(leaderName), 1);
        EXPECT_EQ(watched->GetCurrentLoggerIndex(), watched->FindLoggerAlarm(leaderName));
        // The logger now leading tells another serial number: the run and
        // its check go by that name.
        identify(22, "4799");
        const std::string renamed = run->GetLoggerName().GetString();
        EXPECT_NE(renamed, leaderName);
        EXPECT_EQ(watched->FindLoggerAlarm(leaderName), -1);
        SendStatus(70.0);
        EXPECT_EQ(watched->GetCurrentLoggerIndex(), watched->FindLoggerAlarm(renamed));
        EXPECT_EQ(watched->IsAlarmRaised(renamed), 1);
        if (run->GetOverlayCount() != 1) {
            ADD_FAILURE() << "logger 22's data took the run's place";
            return 1;
        }
        EXPECT_EQ(run->GetOverlay(0)->GetLoggerNumber(), 33);
        EXPECT_NEAR(run->GetProbeResult(1)->GetValue(0), 43.0, 1e-6);
        EXPECT_EQ(doc.GetCollectingLoggerCount(), 2);
        send(11);
        send(22);
        EXPECT_EQ(run->GetOverlayCount(), 1) << "the discarded logger joins no more";
        EXPECT_EQ(samplesOf(run), 2);

        // Stopping logger 33: asked, then its packets are dropped.
        mainFrame.OnStopLoggerDataCollection(2);
        EXPECT_EQ(doc.GetCollectingLoggerCount(), 2);
        answers = {IDYES};
        mainFrame.OnStopLoggerDataCollection(2);
        EXPECT_EQ(doc.GetCollectingLoggerCount(), 1);
        EXPECT_TRUE(doc.IsRealTimeModeActive());
        send(33);
        EXPECT_EQ(samplesOf(run->GetOverlay(0)), 1);
        // Values naming no logger do nothing, without a question.
        const std::size_t asked = questions.size();
        mainFrame.OnStopLoggerDataCollection(0);
        mainFrame.OnStopLoggerDataCollection(5);
        mainFrame.OnDiscardLoggerData(7);
        EXPECT_EQ(questions.size(), asked);

        // The last logger collecting stops: the session ends.
        answers = {IDYES};
        mainFrame.OnStopLoggerDataCollection(1);
        EXPECT_EQ(doc.GetCollectingLoggerCount(), 0);
        return 1;
    };
    doc.OnCmdMsg(ID_START_MONITORING, nullptr);
    EXPECT_FALSE(doc.IsRealTimeModeActive());
    EXPECT_EQ(questions, (std::vector<std::string>{"discard?", "discard?", "stop?", "stop?", "stop?"}));
    EXPECT_EQ(stoppedOnOpc, (std::vector<int>{33, 22}));
    ASSERT_EQ(doc.GetEntryCount(), 1);
    const CVekfile* run = doc.GetEntryRun(0);
    EXPECT_FALSE(run->IsRealTimeRun());
    EXPECT_TRUE(run->IsMultiLoggerRun());
    EXPECT_EQ(run->CountMultiLoggerRuns(false), 2);
    EXPECT_EQ(run->GetLoggerNumber(), 22);
    doc.GetApplicationHooks().publishOpcStopped = nullptr;
    doc.CloseAllEntries();
    doc.SetCustomizeableFeatures(nullptr);
    doc.SetOptions(nullptr);
}

// A radio status names its logger: the internal-temperature check of a
// session whose loggers share one run alarms under that logger's name, a
// logger the user stopped raises nothing any more, and a status naming no
// transmitter is the session's own logger's.
TEST_F(DocumentReset, ATelemetryStatusIsCheckedAgainstTheLoggerThatSentIt)
{
    CScopedStringTable texts{{{1525, "stop?"}}};
    CGlobalOptions options;
    WatchInternalTemperature(options);
    kalvix::ui::CScopedBeepHandler beeps{[](UINT) {}};
    CCustomizeableFeatures features{kProductOven};
    doc.SetOptions(&options);
    doc.SetCustomizeableFeatures(&features);
    SFrameContext context;
    context.options = &options;
    CMainFrame mainFrame(&doc, context);
    kalvix::ui::CScopedMessageBoxHandler answer{[](const kalvix::ui::SMessageBoxRequest&) { return IDYES; }};
    host.settings.enableBluetooth = 0;
    bool looped = false;
    doc.m_runLiveLoop = [&](CLogger* logger) {
        looped = true;
        for (const WORD id : {WORD{11}, WORD{22}, WORD{33}}) {
            logger->ReportNewTransmitter(id);
            SendLivePacket({20.0 + id, 21.0 + id});
            CLoggerAttributes attributes;
            attributes.SetIdentityString(std::to_string(4700 + id).c_str(), 0);
            logger->ReportAttributesAndTrigger(&attributes, nullptr);
        }
        CVekfile* run = doc.GetVekfile();
        if (run == nullptr || run->GetOverlayCount() != 2 || run->GetRunCheck() == nullptr ||
            run->GetRunCheck()->GetInternalTemperatureCheck(0) == nullptr) {
            ADD_FAILURE() << "the session's run holds the other two loggers and watches their temperature";
            return 1;
        }
        const CInternalLoggerTemperatureCheck* watched = run->GetRunCheck()->GetInternalTemperatureCheck(0);
        const std::string first = run->GetLoggerName().GetString();
        const std::string second = run->GetOverlay(0)->GetLoggerName().GetString();
        const std::string third = run->GetOverlay(1)->GetLoggerName().GetString();
        EXPECT_EQ(std::set<std::string>({first, second, third}).size(), 3u);
        const auto sendStatus = [&](WORD transmitter, double celsius) {
            CTelemetryStatus status;
            status.SetTransmitter(transmitter);
            status.SetInternalTemperature(CDegreesC(celsius, kUnitCelsius));
            DispatchTelemetryStatus(manager, status);
        };
        const auto raised = [&] {
            std::vector<std::string> names;
            for (const std::string& name : {first, second, third})
                if (watched->FindLoggerAlarm(name) >= 0 && watched->IsAlarmRaised(name) == 1)
                    names.push_back(name);
            return names;
        };
        // Logger 22 stopped by the user: its hot status alarms for nobody.
        mainFrame.OnStopLoggerDataCollection(2);
        EXPECT_EQ(doc.GetCollectingLoggerCount(), 2);
        sendStatus(22, 75.0);
        EXPECT_TRUE(raised().empty());
        // Logger 33 runs hot: its own alarm, the first logger's stays clear.
        sendStatus(33, 70.0);
        EXPECT_EQ(raised(), (std::vector<std::string>{third}));
        EXPECT_EQ(run->GetOverlay(1)->GetAlarmCount(), 1);
        EXPECT_EQ(run->GetAlarmCount(), 0);
        // A status naming no transmitter: the session's own logger.
        sendStatus(0, 70.0);
        EXPECT_EQ(raised(), (std::vector<std::string>{first, third}));
        doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
        return 1;
    };
    doc.OnCmdMsg(ID_START_MONITORING, nullptr);
    EXPECT_TRUE(looped);
    EXPECT_FALSE(doc.IsRealTimeModeActive());
    doc.CloseAllEntries();
    doc.SetCustomizeableFeatures(nullptr);
    doc.SetOptions(nullptr);
}

// The units the graph options give a kind of channel reach every live run
// of a monitoring session from its first packet, the session's own run and
// each further logger's, whether laid over it or on a tab of its own.
TEST_F(DocumentReset, EveryLiveRunShowsItsChannelsInTheGraphOptionsUnits)
{
    constexpr int kPressureKind = 8;
    SDocOvenInstallation installation{doc};
    CGlobalOptions& options = installation.options;
    CAxisCustomUnits bar;
    bar.SensorType = kPressureKind;
    bar.Use = 1;
    bar.Name = "Pressure";
    bar.Unit = "bar";
    options.GetGraphOptions().AxisCustomUnitsList = {bar};
    kalvix::ui::CScopedMessageBoxHandler answer{[](const kalvix::ui::SMessageBoxRequest&) { return IDNO; }};
    host.settings.enableBluetooth = 0;
    const auto inBar = [&](const CVekfile* run) {
        const CAxisCustomUnits* units = run != nullptr ? run->FindAxisCustomUnits(kPressureKind) : nullptr;
        return units != nullptr && units->Unit == "bar";
    };
    for (const int separateTabs : {0, 1}) {
        SCOPED_TRACE(separateTabs);
        options.SetShowMultipleLoggersOnSeparateTabs(separateTabs);
        options.SetAllowMultipleFilesInRealTime(separateTabs);
        bool looped = false;
    doc.m_runLiveLoop = [&](CLogger* logger) {
        looped = true;
            for (const WORD id : {WORD{11}, WORD{22}}) {
                logger->ReportNewTransmitter(id);
                SendLivePacket({20.0 + id, 21.0 + id});
            }
            const CVekfile* first = doc.GetLiveRun();
            EXPECT_TRUE(inBar(first));
            const CVekfile* second = nullptr;
            for (int i = 0; i < doc.GetEntryCount(); ++i)
                if (const CVekfile* run = doc.GetEntryRun(i); run != nullptr && run->GetLoggerNumber() == 22)
                    second = run;
            if (separateTabs == 0 && first != nullptr && first->GetOverlayCount() == 1)
                second = first->GetOverlay(0);
            EXPECT_NE(second, nullptr);
            EXPECT_TRUE(inBar(second));
            doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
            return 1;
        };
        doc.OnCmdMsg(ID_START_MONITORING, nullptr);
        EXPECT_TRUE(looped);
    EXPECT_TRUE(looped);
        EXPECT_FALSE(doc.IsRealTimeModeActive());
        doc.CloseAllEntries();
        frame.tabs.clear();
    }
}

// With "PromptForCorrectionFactorsWhenDownloading" a monitoring session on
// one tab asks for the live run's corrections as soon as the logger's
// probes are known, once per run: the offer names the logger and its probe
// count, and a correction chosen is the run's before its first readings.
// A cancelled offer leaves the run as it was. With a tab per logger each
// logger's run is asked about once the logger has named itself.
TEST_F(DocumentReset, AMonitoringSessionAsksForTheLiveRunsCorrectionsOnceItsProbesAreKnown)
{
    SDocOvenInstallation installation{doc};
    installation.options.SetPromptForCorrectionFactorsWhenDownloading(1);
    kalvix::ui::CScopedMessageBoxHandler answer{[](const kalvix::ui::SMessageBoxRequest&) { return IDNO; }};
    host.settings.enableBluetooth = 0;
    AppTestFolder folder;
    const std::string correctionPath = folder.Path("probes.tcf");
    {
        CMeasurementCorrection empty;
        ASSERT_TRUE(SaveMeasurementCorrection(&empty, correctionPath.c_str()));
    }
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept);
        std::vector<SApplyCorrectionFactorsRequest> offers;
        CScopedCommandRunner<SApplyCorrectionFactorsRequest> offer([&](SApplyCorrectionFactorsRequest& request) {
            offers.push_back(request);
            if (!accept)
                return IDCANCEL;
            request.measurementCorrectionFile = correctionPath.c_str();
            return IDOK;
        });
        bool looped = false;
        doc.m_runLiveLoop = [&](CLogger* logger) {
            looped = true;
            logger->ReportNewTransmitter(11);
            EXPECT_TRUE(offers.empty()) << "nothing is asked before the probes are known";
            ReportLiveLoggerProfiles(*logger, 3, 2000);
            const CVekfile* run = doc.GetLiveRun();
            if (offers.size() != 1 || run == nullptr) {
                ADD_FAILURE() << "one offer for the live run";
                return 1;
            }
            EXPECT_EQ(offers[0].probeCounts, std::vector<int>{3});
            EXPECT_EQ(offers[0].presetLogger, run->GetLoggerName());
            EXPECT_EQ(run->GetProbeCalibrationOffsets() != nullptr, accept);
            // The logger's profiles again, and after its first readings:
            // nothing more is asked.
            ReportLiveLoggerProfiles(*logger, 3, 2000);
            SendLivePacket({20.0, 21.0, 22.0});
            ReportLiveLoggerProfiles(*logger, 3, 2000);
            EXPECT_EQ(offers.size(), 1u);
            doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
            return 1;
        };
        doc.OnCmdMsg(ID_START_MONITORING, nullptr);
        EXPECT_TRUE(looped);
        EXPECT_FALSE(doc.IsRealTimeModeActive());
        ASSERT_EQ(doc.GetEntryCount(), 1);
        EXPECT_EQ(doc.GetEntryRun(0)->GetProbeCalibrationOffsets() != nullptr, accept);
        doc.CloseAllEntries();
        frame.tabs.clear();
    }

    installation.options.SetShowMultipleLoggersOnSeparateTabs(1);
    installation.options.SetAllowMultipleFilesInRealTime(1);
    std::vector<std::string> askedFor;
    CScopedCommandRunner<SApplyCorrectionFactorsRequest> offer([&](SApplyCorrectionFactorsRequest& request) {
        askedFor.emplace_back(request.presetLogger.GetString());
        request.measurementCorrectionFile = correctionPath.c_str();
        return IDOK;
    });
    bool looped = false;
    doc.m_runLiveLoop = [&](CLogger* logger) {
        looped = true;
        for (const WORD id : {WORD{11}, WORD{22}}) {
            logger->ReportNewTransmitter(id);
            ReportLiveLoggerProfiles(*logger, 2, 2000);
            SendLivePacket({20.0 + id, 21.0 + id});
        }
        EXPECT_TRUE(askedFor.empty()) << "nothing is asked before a logger names itself";
        const auto identify = [&](WORD id, const char* serial) {
            logger->ReportNewTransmitter(id);
            CLoggerAttributes attributes;
            attributes.SetIdentityString(serial, 0);
            logger->ReportAttributesAndTrigger(&attributes, nullptr);
        };
        identify(11, "4711");
        identify(22, "4722");
        identify(22, "4799");
        EXPECT_EQ(askedFor, (std::vector<std::string>{"Logger #4711", "Logger #4722"}));
        for (int i = 0; i < doc.GetEntryCount(); ++i)
            EXPECT_NE(doc.GetEntryRun(i)->GetProbeCalibrationOffsets(), nullptr) << i;
        doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
        return 1;
    };
    doc.OnCmdMsg(ID_START_MONITORING, nullptr);
    EXPECT_TRUE(looped);
    EXPECT_EQ(doc.GetEntryCount(), 2);
    doc.CloseAllEntries();
    frame.tabs.clear();
}

// While the radio module reports packets still queued, the graph does not
// follow each packet: the backlog is worked off without redrawing, and the
// graph follows again once the queue is down to one.
TEST_F(DocumentReset, ATelemetryBacklogIsWorkedOffWithoutRedrawingTheGraph)
{
    SWatchedLiveOvenInstallation installation{*this};
    RecordingView& view = installation.view;
    bool looped = false;
    doc.m_runLiveLoop = [&](CLogger* logger) {
        looped = true;
        logger->ReportNewTransmitter(11);
        SendLivePacket({20.0, 21.0});
        const CVekfile* run = doc.GetLiveRun();
        if (run == nullptr) {
            ADD_FAILURE() << "the session has its run";
            return 1;
        }
        const struct
        {
            long queued;
            int redraws;
        } cases[] = {{0, 1}, {5, 0}, {2, 0}, {1, 1}, {0, 1}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.queued);
            CTelemetryStatus status;
            status.SetTransmitter(11);
            status.SetQueuedPackets(c.queued);
            DispatchTelemetryStatus(manager, status);
            const int before = run->GetProbeResult(0)->GetSampleCount();
            view.Clear();
            SendLivePacket({22.0, 23.0});
            // The readings are kept either way.
            EXPECT_EQ(run->GetProbeResult(0)->GetSampleCount(), before + 1);
            EXPECT_EQ(view.Count(kHintLiveRunChanged), c.redraws);
        }
        doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
        return 1;
    };
    doc.OnCmdMsg(ID_START_MONITORING, nullptr);
    EXPECT_TRUE(looped);
    EXPECT_FALSE(doc.IsRealTimeModeActive());
    doc.CloseAllEntries();
}

// A logger that changes a channel's interval while it is listened to
// starts a new interval on that probe of its live run; the run a reset
// programmed keeps the intervals it was programmed with.
TEST_F(DocumentReset, ALiveLoggersChannelChangeReachesOnlyAMonitoredRun)
{
    SDocOvenInstallation installation{doc};
    kalvix::ui::CScopedMessageBoxHandler answer{[](const kalvix::ui::SMessageBoxRequest&) { return IDNO; }};
    ProgramTheLoggerForALiveSession();
    for (const bool monitoring : {false, true}) {
        SCOPED_TRACE(monitoring);
        // The reset reaches the fixture's Bluetooth logger; monitoring
        // listens on the port.
        host.settings.enableBluetooth = monitoring ? 0 : 1;
        RunLiveSession(monitoring, [&](CLogger& logger) {
            if (monitoring) {
                logger.ReportNewTransmitter(11);
                ReportLiveLoggerProfiles(logger, 2, 2000);
            }
            SendLivePacket({20.0, 21.0});
            SendLivePacket({22.0, 23.0});
            const CVekfile* run = doc.GetLiveRun();
            ASSERT_TRUE(run != nullptr && run->GetProbeCount() >= 2);
            const int before[] = {run->GetProbeResult(0)->GetSampleIntervalCount(),
                                  run->GetProbeResult(1)->GetSampleIntervalCount()};
            CChannelChangeInformation changes;
            changes.AddChange(CIntervalChange(1, CMilliseconds(500), CMilliseconds(0)));
            logger.ReportChannelChange(&changes);
            EXPECT_EQ(run->GetProbeResult(0)->GetSampleIntervalCount(), before[0]);
            EXPECT_EQ(run->GetProbeResult(1)->GetSampleIntervalCount(), before[1] + (monitoring ? 1 : 0));
        });
        doc.CloseAllEntries();
        frame.tabs.clear();
    }
}

// With "DisableProbesOnDownload" a live run switches off the probes that
// brought no readings once the logger's profiles come again after its
// first readings. Before its first readings every probe is still empty,
// and none is switched off. Without the option every probe stays on.
TEST_F(DocumentReset, ALiveRunSwitchesOffItsSilentProbesOnceItHasReadings)
{
    SWatchedLiveOvenInstallation installation{*this};
    RecordingView& view = installation.view;
    for (const int option : {1, 0}) {
        SCOPED_TRACE(option);
        installation.options.SetDisableProbesOnDownload(option);
        RunLiveSession(true, [&](CLogger& logger) {
            logger.ReportNewTransmitter(11);
            ReportLiveLoggerProfiles(logger, 3, 2000);
            const CVekfile* run = doc.GetLiveRun();
            ASSERT_TRUE(run != nullptr && run->GetProbeCount() == 3) << "the live run has the logger's three probes";
            EXPECT_EQ(run->CountEnabledProbes(), 3) << "no readings yet: nothing is switched off";
            // The third probe brings nothing.
            SendLivePacket({20.0, 21.0});
            SendLivePacket({22.0, 23.0});
            EXPECT_EQ(run->GetProbeResult(2)->GetSampleCount(), 0);
            view.Clear();
            ReportLiveLoggerProfiles(logger, 3, 2000);
            EXPECT_EQ(run->CountEnabledProbes(), option != 0 ? 2 : 3);
            EXPECT_NE(run->IsProbeEnabled(0), 0);
            EXPECT_EQ(run->IsProbeEnabled(2) != 0, option == 0);
            // The graph shows the change at once.
            EXPECT_EQ(view.Count(kHintLiveRunChanged), option != 0 ? 1 : 0);
            // The readings go on reaching the probes still on.
            SendLivePacket({24.0, 25.0});
            EXPECT_EQ(run->GetProbeResult(0)->GetSampleCount(), 3);
        });
        ASSERT_EQ(doc.GetEntryCount(), 1);
        EXPECT_EQ(doc.GetEntryRun(0)->CountEnabledProbes(), option != 0 ? 2 : 3) << "the kept run as it was shown";
        doc.CloseAllEntries();
        frame.tabs.clear();
    }
}

// A live logger's details give its run the readings the logger's memory
// holds, and the graph's first zoom of the run shown spans them; a logger
// that gives no memory leaves the graph no span. A type 26 logger gives its
// memory in kilobytes: the run holds the records of its channels that fit
// (two channels make 32-byte records). A run downloaded keeps its logger's
// memory too.
TEST_F(DocumentReset, ALiveLoggersMemoryReachesItsRunAndTheGraphsFirstZoom)
{
    SDocOvenInstallation installation{doc};
    kalvix::ui::CScopedMessageBoxHandler answer{[](const kalvix::ui::SMessageBoxRequest&) { return IDNO; }};
    host.settings.enableBluetooth = 0;
    struct Case {
        int type, memory, readings;
    };
    for (const Case c : {Case{23, 130048, 130048}, Case{23, 0, 0}, Case{26, 25000, 800000}}) {
        SCOPED_TRACE(c.type * 1000000 + c.memory);
        frame.graphLoggerAttributes.clear();
        RunLiveSession(true, [&](CLogger& logger) {
            logger.ReportNewTransmitter(11);
            ReportLiveLoggerProfiles(logger, 2, 2000);
            CLoggerAttributes attributes;
            attributes.SetIdentityString("4711", 0);
            attributes.SetLoggerType(c.type);
            attributes.SetProbeCount(2);
            attributes.SetMemoryCapacity(c.memory);
            logger.ReportAttributesAndTrigger(&attributes, nullptr);
            const CVekfile* run = doc.GetLiveRun();
            EXPECT_EQ(run != nullptr ? run->GetLoggerMemory() : -1, c.readings);
            EXPECT_EQ(frame.graphLoggerAttributes, (std::vector<std::pair<int, long long>>{{c.readings, 0}}));
        });
        doc.CloseAllEntries();
        frame.tabs.clear();
    }
    // A downloaded run: the details fill it without a session.
    for (const Case c : {Case{9, 57336, 57336}, Case{26, 25000, 800000}}) {
        CVekfile downloaded(0);
        CLoggerAttributes attributes;
        attributes.SetLoggerType(c.type);
        attributes.SetProbeCount(2);
        attributes.SetMemoryCapacity(c.memory);
        SCommsManagerEvent event;
        event.count = 5;
        event.second = &attributes;
        EXPECT_EQ(ApplyRunLoggerDetails(&downloaded, event), 0);
        EXPECT_EQ(downloaded.GetLoggerMemory(), c.readings) << c.type;
    }
}

// With loggers on separate tabs, the run tab's menu brings back a logger
// the user stopped during a monitoring session: on another logger's tab
// "resume stopped loggers" takes every stopped one back, on the stopped
// logger's own tab "resume this logger" takes it back; either way its
// readings reach its run again.
TEST_F(DocumentReset, TheRunTabMenuResumesTheLoggersTheUserStopped)
{
    CScopedStringTable texts{{{1525, "stop?"}, {1161, "Close"}, {2027, "Resume this logger"}, {2028, "Resume stopped loggers"}}};
    SDocOvenInstallation installation{doc};
    CGlobalOptions& options = installation.options;
    options.SetShowMultipleLoggersOnSeparateTabs(1);
    options.SetAllowMultipleFilesInRealTime(1);
    // The logger's OPC item "Stopped" follows the stop and the resume.
    options.SetEnableOPC(1);
    std::vector<std::pair<int, int>> stoppedOnOpc;
    doc.GetApplicationHooks().publishOpcStopped = [&](int transmitter) { stoppedOnOpc.emplace_back(transmitter, 1); };
    doc.GetApplicationHooks().publishOpcLoggerValue = [&](int transmitter, int property, const void* value) {
        if (property == kOpcStopped)
            stoppedOnOpc.emplace_back(transmitter, *static_cast<const int16_t*>(value));
    };
    SFrameContext context;
    context.options = &options;
    context.productFamily = kProductOven;
    CMainFrame mainFrame(&doc, context);
    CCommandRouter::Instance().SetTarget(CCommandRouter::Document, &doc);
    kalvix::ui::CScopedMessageBoxHandler answer{[](const kalvix::ui::SMessageBoxRequest& request) {
        return std::string(request.text) == "stop?" ? IDYES : IDNO;
    }};
    host.settings.enableBluetooth = 0;
    // Right-clicks the tab shown and picks the item of that text (none:
    // nothing); answers the items offered.
    const auto tabMenu = [&mainFrame](const char* pick) {
        std::vector<std::string> offered;
        kalvix::ui::CScopedPopupMenuHandler menus([&](QMenu& menu, const QPoint&) -> QAction* {
            QAction* chosen = nullptr;
            for (QAction* action : menu.actions()) {
                offered.push_back(action->text().toStdString());
                if (pick != nullptr && action->text() == QString::fromLatin1(pick))
                    chosen = action;
            }
            return chosen;
        });
        mainFrame.OnRunTabClicked(true, QPoint(5, 5));
        return offered;
    };
    const auto entryOf = [this](WORD id) {
        for (int i = 0; i < doc.GetEntryCount(); ++i)
            if (doc.GetEntryRun(i) != nullptr && doc.GetEntryRun(i)->GetLoggerNumber() == id)
                return i;
        return -1;
    };
    const auto samplesOf = [this, &entryOf](WORD id) {
        return doc.GetEntryRun(entryOf(id))->GetProbeResult(0)->GetSampleCount();
    };
    doc.m_runLiveLoop = [&](CLogger* logger) {
        // The loggers speak the two-way protocol.
        logger->GetCommsLayer()->GetSupervisor()->CreateProtocol(kProtocolVek21, nullptr, 0, nullptr);
        const auto send = [&](WORD id) {
            logger->ReportNewTransmitter(id);
            SendLivePacket({20.0 + id, 21.0 + id});
        };
        send(11);
        send(22);
        if (entryOf(11) < 0 || entryOf(22) < 0 || entryOf(11) == entryOf(22)) {
            ADD_FAILURE() << "each logger has a tab of its own";
            return 1;
        }
        for (const bool ownTab : {false, true}) {
            SCOPED_TRACE(ownTab ? "the stopped logger's tab" : "another logger's tab");
            doc.SetCurrentEntry(entryOf(22));
            EXPECT_EQ(tabMenu(nullptr), std::vector<std::string>{"Close"}) << "nothing stopped yet";
            mainFrame.OnStopLoggerDataCollection(1);
            EXPECT_TRUE(doc.IsTransmitterIgnored(22));
            send(22);
            EXPECT_EQ(samplesOf(22), ownTab ? 2 : 1) << "a stopped logger is not heard";
            doc.SetCurrentEntry(entryOf(ownTab ? 22 : 11));
            const char* item = ownTab ? "Resume this logger" : "Resume stopped loggers";
            stoppedOnOpc.clear();
            EXPECT_EQ(tabMenu(item), (std::vector<std::string>{"Close", item}));
            EXPECT_FALSE(doc.IsTransmitterIgnored(22));
            EXPECT_EQ(stoppedOnOpc, (std::vector<std::pair<int, int>>{{22, 0}})) << "heard again";
            send(22);
            EXPECT_EQ(samplesOf(22), ownTab ? 3 : 2) << "its readings reach its run again";
            EXPECT_TRUE(doc.IsRealTimeModeActive());
        }
        doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
        doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
        return 1;
    };
    doc.OnCmdMsg(ID_START_MONITORING, nullptr);
    EXPECT_FALSE(doc.IsRealTimeModeActive());
    CCommandRouter::Instance().SetTarget(CCommandRouter::Document, nullptr);
    doc.CloseAllEntries();
    doc.GetApplicationHooks().publishOpcStopped = nullptr;
    doc.GetApplicationHooks().publishOpcLoggerValue = nullptr;
}

// The logger a reset session follows over its cable is never heard as a
// transmitter: with "EnableOPC" on its items are made as the session
// starts, named by its serial number and with its programmed interval, so
// that an OPC client sees it before and while its readings come.
TEST_F(DocumentReset, AResetSessionsLoggerHasItsOpcItemsFromTheStart)
{
    SDocUnitsServices app;
    SLiveOvenInstallation installation{*this};
    CGlobalOptions& options = installation.options;
    std::vector<std::string> items;
    doc.GetApplicationHooks().addOpcLoggerTags = [&items](int transmitter) {
        items.push_back(std::to_string(transmitter) + " tags");
    };
    doc.GetApplicationHooks().publishOpcLoggerValue = [&items](int transmitter, int property, const void* value) {
        if (property == kOpcSampleInterval)
            items.push_back(std::to_string(transmitter) + " interval " +
                            std::to_string(*static_cast<const std::int32_t*>(value)));
    };
    doc.GetApplicationHooks().publishOpcReadings = [&items](int transmitter, const CPacketData&) {
        items.push_back(std::to_string(transmitter) + " readings");
    };
    CLogger* logger = manager.GetLogger();
    logger->GetCapabilities()->GetAttributes()->SetIdentityString("123456", 0);
    ProgramTwoProbes(2000);
    for (const bool opc : {true, false}) {
        SCOPED_TRACE(opc);
        options.SetEnableOPC(opc ? 1 : 0);
        items.clear();
        std::vector<std::string> atStart;
        std::string name;
        doc.m_runLiveLoop = [&](CLogger*) {
            atStart = items;
            name = doc.GetVekfile() != nullptr ? doc.GetVekfile()->GetLoggerName().str() : "";
            SendLivePacket({20.0, 30.0});
            doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
            return 1;
        };
        EXPECT_EQ(doc.StartRealTimeAfterReset(nullptr, CString(), false), 1);
        EXPECT_EQ(name, "Logger #123456");
        EXPECT_EQ(atStart, opc ? (std::vector<std::string>{"0 tags", "0 interval 2000"}) : std::vector<std::string>{});
        EXPECT_EQ(items.size(), opc ? 3u : 0u);
        if (opc) {
            EXPECT_EQ(items.back(), "0 readings");
        }
        doc.CloseAllEntries();
    }
    doc.GetApplicationHooks() = {};
}

// The live run of a reset session records the mains rejection the reset
// just programmed ("Vek21-60HzRejection"), whatever the logger's details
// still say; the run of a monitored logger records the logger's own.
TEST_F(DocumentReset, ALiveRunRecordsTheMainsRejectionItWasProgrammedWith)
{
    SDocUnitsServices app;
    SLiveOvenInstallation installation{*this};
    installation.options.SetVek21NoiseRejection60Hz(1);
    CResetParameters* parameters = manager.GetLogger()->GetResetParameters();
    parameters->GetProbeProfile()->RemoveAllProbes();
    parameters->GetProbeProfile()->AddProbe(CProbe());
    for (const bool monitoring : {false, true}) {
        SCOPED_TRACE(monitoring);
        int recorded = -1;
        doc.m_runLiveLoop = [&](CLogger* logger) {
            CLoggerAttributes attributes;
            attributes.SetIdentityString("4711", 0);
            attributes.SetLoggerType(23);
            attributes.SetMainsRejection(0);
            logger->ReportAttributesAndTrigger(&attributes, nullptr);
            SendLivePacket({20.0});
            recorded = doc.GetLiveRun() != nullptr ? doc.GetLiveRun()->GetNoiseRejection() : -1;
            doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
            return 1;
        };
        if (monitoring)
            doc.OnCmdMsg(ID_START_MONITORING, nullptr);
        else
            EXPECT_EQ(doc.StartRealTimeAfterReset(nullptr, CString(), false), 1);
        EXPECT_EQ(recorded, monitoring ? 0 : 1);
        doc.CloseAllEntries();
    }
}

// The results of a live run follow its readings during the session: with
// its first packet, then about every 5 s of readings (here every 3rd packet
// of 2 s, every packet from 5 s on), each calculation going on from the
// last; they are not left unset until the session ends.
TEST_F(DocumentReset, ALiveRunsResultsFollowItsReadingsDuringTheSession)
{
    SDocUnitsServices app;
    SLiveOvenInstallation installation{*this};
    installation.features.BuildDefaults();
    doc.SetProductFamily(kProductOven);
    doc.BuildAnalysisCatalogue();
    // The maximum and the minimum of the first probe that the run's
    // maximum/minimum analysis reports (unset: 9e15).
    const auto reported = [this] {
        std::pair<double, double> shown{9e15, 9e15};
        const CVekfile* run = doc.GetVekfile();
        for (int i = 0; run != nullptr && i < run->GetResultsSetCount(); ++i) {
            const CResultsSet* set = run->GetResultsSet(i);
            const CAnalysis* analysis = set != nullptr && set->GetAnalysisCount() > 0 ? set->GetAnalysis(0) : nullptr;
            CAnalysisResults* results = analysis != nullptr && analysis->GetType() == 2 ? analysis->GetResults() : nullptr;
            if (const CResult* result = results != nullptr ? results->GetResult(0) : nullptr) {
                result->GetValue(0x1, shown.first);
                result->GetValue(0x2, shown.second);
            }
        }
        return shown;
    };
    const struct
    {
        long long intervalMs;
        std::vector<int> calculated;   // the packets after which the run was calculated
    } cases[] = {
        {2000, {1, 4, 7}},
        {5000, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intervalMs);
        ProgramTwoProbes(c.intervalMs);
        std::vector<int> calculated;
        std::vector<std::pair<double, double>> values;
        doc.m_runLiveLoop = [&](CLogger*) {
            for (int i = 1; i <= 8; ++i) {
                const int before = doc.GetRecalculationCount();
                SendLivePacket({20.0 + 10.0 * i, 21.0});
                if (doc.GetRecalculationCount() != before)
                    calculated.push_back(i);
                values.push_back(reported());
            }
            doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
            return 1;
        };
        EXPECT_EQ(doc.StartRealTimeAfterReset(nullptr, CString(), false), 1);
        EXPECT_EQ(calculated, c.calculated);
        ASSERT_EQ(values.size(), 8u);
        // The results shown after each packet are those of the readings up
        // to the last calculation: the highest its newest reading, the
        // lowest the first.
        int last = 0;
        for (int i = 1; i <= 8; ++i) {
            SCOPED_TRACE(i);
            if (std::find(calculated.begin(), calculated.end(), i) != calculated.end())
                last = i;
            EXPECT_DOUBLE_EQ(values[static_cast<std::size_t>(i - 1)].first, 20.0 + 10.0 * last);
            EXPECT_DOUBLE_EQ(values[static_cast<std::size_t>(i - 1)].second, 30.0);
        }
        doc.CloseAllEntries();
    }
}

// An oven installation whose live alarms are watched quietly: every
// question answered No, no beep, no Bluetooth, the analyses catalogued.
struct SQuietOvenLiveAlarms
{
    template <class Host>
    SQuietOvenLiveAlarms(CKalvixDoc& doc, Host& host) : installation{doc}
    {
        installation.options.SetAlarmBeep(0);
        host.settings.enableBluetooth = 0;
        installation.features.BuildDefaults();
        doc.SetProductFamily(kProductOven);
        doc.BuildAnalysisCatalogue();
    }
    SDocUnitsServices app;
    SDocOvenInstallation installation;
    kalvix::ui::CScopedMessageBoxHandler answer{[](const kalvix::ui::SMessageBoxRequest&) { return IDNO; }};
    kalvix::ui::CScopedBeepHandler beeps{[](UINT) {}};
};

// A live run is watched by the live alarm rules of its own recipe from its
// first packet: a maximum past the rule's limit raises the alarm once, while
// the run is still live, and a rule not marked for live use raises nothing
// until the end. A rule made live on the set-up sheet while the run records
// is watched from then on.
TEST_F(DocumentReset, ALiveRunsRecipeRulesRaiseTheirAlarmsWhileItIsLive)
{
    SQuietOvenLiveAlarms quiet{doc, host};
    ProgramTwoProbes(5000);
    const auto setUp = [](bool live) { return OvenSetUpAlarmingAbove40(live); };
    // The run check's live maximum alarms on the run: (probe, limit).
    const auto liveMaximumAlarms = [this] {
        std::vector<std::pair<int, double>> raised;
        const CVekfile* run = doc.GetLiveRun();
        for (int i = 0; run != nullptr && i < run->GetAlarmCount(); ++i)
            if (const CAlarm* alarm = run->GetAlarm(i); alarm->GetSource() == 1 && alarm->GetTextCode() == 6)
                raised.push_back({alarm->m_nProbe, alarm->GetLimit()});
        return raised;
    };
    // The set-up sheet makes the rule live.
    doc.GetSetUpHooks().editProcessFile = [](CProcessFile& copy, int, bool) {
        auto* maxMin = copy.GetRecipe()->FindAnalysisParameters(2, 0);
        maxMin->GetAlarmParameters(0)->SetRealTime(1);
        return true;
    };
    const struct
    {
        const char* name;
        bool liveRule;      // the set-up given at the start
        bool editedLive;    // the set-up sheet confirmed after the first packet
        std::vector<std::pair<int, double>> raised;
    } cases[] = {
        {"live rule", true, false, {{0, 40.0}}},
        {"rule for the end only", false, false, {}},
        {"rule made live while recording", false, true, {{0, 40.0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<int, double>> raised;
        doc.m_runLiveLoop = [&](CLogger*) {
            for (int i = 1; i <= 8; ++i) {
                if (i == 2 && c.editedLive)
                    doc.OnCmdMsg(ID_EDIT_PROCESS_FILE, nullptr);
                SendLivePacket({20.0 + 10.0 * i, 21.0});
            }
            raised = liveMaximumAlarms();
            doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
            return 1;
        };
        EXPECT_EQ(doc.StartRealTimeAfterReset(setUp(c.liveRule), CString(), false), 1);
        EXPECT_EQ(raised, c.raised);
        doc.CloseAllEntries();
    }
    doc.GetSetUpHooks().editProcessFile = nullptr;
}

// Two loggers heard in one monitoring session share the session's run: each
// one past the live maximum rule of the run's recipe raises its own alarm,
// on its own run of the set, and the alarm window names the logger.
TEST_F(DocumentReset, EveryLoggerOfALiveSetRaisesItsOwnLiveAlarm)
{
    SQuietOvenLiveAlarms quiet{doc, host};
    // The run check's live maximum alarms on a run: (probe, the reading that
    // first passed the limit).
    const auto liveMaximumAlarms = [](const CVekfile* run) {
        std::vector<std::pair<int, double>> raised;
        for (int i = 0; run != nullptr && i < run->GetAlarmCount(); ++i)
            if (const CAlarm* alarm = run->GetAlarm(i); alarm->GetSource() == 1 && alarm->GetTextCode() == 6)
                raised.push_back({alarm->m_nProbe, alarm->GetMeasuredValue()});
        return raised;
    };
    const struct
    {
        const char* name;
        double first;    // the hottest reading of each logger's probe 1, reached in
        double second;   // eight even steps from 20 degrees
        std::vector<std::pair<int, double>> firstRaised;
        std::vector<std::pair<int, double>> secondRaised;
    } cases[] = {
        {"both past the limit", 60.0, 70.0, {{0, 45.0}}, {{0, 45.0}}},
        {"only the further logger past it", 30.0, 70.0, {}, {{0, 45.0}}},
        {"only the leading logger past it", 60.0, 30.0, {{0, 45.0}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<int, double>> firstRaised, secondRaised;
        doc.m_runLiveLoop = [&](CLogger* logger) {
            for (const auto& [id, serial] : {std::pair<WORD, const char*>{1234, "1234"}, {5678, "5678"}}) {
                logger->ReportNewTransmitter(id);
                CLoggerAttributes attributes;
                attributes.SetIdentityString(serial, 0);
                attributes.SetLoggerType(23);
                logger->ReportAttributesAndTrigger(&attributes, nullptr);
                ReportLiveLoggerProfiles(*logger, 2, 1000);
            }
            for (int i = 0; i <= 8; ++i)
                for (const WORD id : {WORD{1234}, WORD{5678}}) {
                    logger->ReportNewTransmitter(id);
                    const double hottest = id == 1234 ? c.first : c.second;
                    SendLivePacket({20.0 + (hottest - 20.0) * i / 8.0, 21.0});
                }
            const CVekfile* base = doc.GetLiveRun();
            firstRaised = liveMaximumAlarms(base);
            secondRaised = liveMaximumAlarms(base != nullptr && base->GetOverlayCount() == 1 ? base->GetOverlay(0) : nullptr);
            doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
            return 1;
        };
        EXPECT_EQ(doc.StartRealTimeAfterReset(OvenSetUpAlarmingAbove40(true), CString(), true), 1);
        EXPECT_EQ(firstRaised, c.firstRaised);
        EXPECT_EQ(secondRaised, c.secondRaised);
        doc.CloseAllEntries();
    }
}

// When a live run's results are due: only for a live run with analyses and
// readings; at once, then after 5 s more of readings of the run or of a
// live logger laid over it, and whenever its readings start again.
TEST_F(DocumentReset, ALiveRunSaysWhenItsResultsAreDue)
{
    std::unique_ptr<CVekfile> run = MakeSampleRun(1, 1, [](int, int) { return 20.0; }, false);
    CVekfile* member = MakeSampleRun(1, 1, [](int, int) { return 20.0; }, false).release();
    run->AddOverlay(member);
    const auto append = [](CVekfile& logger, int readings) {
        for (int i = 0; i < readings; ++i)
            logger.GetProbeResult(0)->AppendValue(25.0);
    };
    EXPECT_FALSE(run->NeedsRecalculation());   // not live
    run->SetRealTime(1, false);
    member->SetRealTime(1, false);
    EXPECT_FALSE(run->NeedsRecalculation());   // nothing to calculate
    run->AddResultsSet(CResultsSet());
    EXPECT_TRUE(run->NeedsRecalculation());    // its first readings
    run->CalculateRun(true, false, 99);
    const struct
    {
        const char* step;
        std::function<void()> change;
        bool due;
    } steps[] = {
        {"4 s more", [&] { append(*run, 4); }, false},
        {"5 s more", [&] { append(*run, 1); }, true},
        {"a logger laid over it 5 s on", [&] { append(*member, 10); }, true},
        {"readings started again", [&] {
             run->GetProbeResult(0)->SetData(nullptr, 0, CMilliseconds(1000), 0);
             member->GetProbeResult(0)->SetData(nullptr, 0, CMilliseconds(1000), 0);
             append(*run, 1);
         }, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        step.change();
        EXPECT_EQ(run->NeedsRecalculation(), step.due);
        if (step.due) {
            run->CalculateRun(true, false, 99);
            EXPECT_FALSE(run->NeedsRecalculation());
        }
    }
    run->SetRealTime(0, true);
    append(*run, 10);
    EXPECT_FALSE(run->NeedsRecalculation());   // the session is over
}

namespace {
long long g_appendTestWallClock = 0;
long long AppendTestWallClock()
{
    return g_appendTestWallClock;
}
struct SScopedAppendTestWallClock
{
    SScopedAppendTestWallClock()
    {
        g_appendTestWallClock = kalvix::afx::DaysFromCivil(2026, 3, 2) * 86400LL * 1000000LL + 8LL * 3600 * 1000000;
        kalvix::afx::SetWallClockForTesting(&AppendTestWallClock);
    }
    ~SScopedAppendTestWallClock() { kalvix::afx::SetWallClockForTesting(nullptr); }
    static void Advance(long long ms) { g_appendTestWallClock += ms * 1000; }
    // After the wait, that many packets of two probes, the clock moved on by
    // the interval after each.
    static void SendPackets(CCommsManager& manager, long long waitMs, int packets, long long intervalMs)
    {
        Advance(waitMs);
        for (int i = 0; i < packets; ++i) {
            DispatchLivePacket(manager, {20.0 + i, 30.0 + i});
            Advance(intervalMs);
        }
    }
};
} // namespace

// With loggers on separate tabs a logger that reports its stop ends its own
// run: kept with the logger's code, its thermocouples counted at once, its
// later packets no longer collected, while the other logger goes on. The
// session's end counts that run's thermocouples no second time.
TEST_F(DocumentReset, ALoggerStoppingOnItsOwnTabEndsItsRunAlone)
{
    SScopedAppendTestWallClock wallClock;
    SLiveOvenInstallation installation{*this};
    installation.options.SetShowMultipleLoggersOnSeparateTabs(1);
    // Each logger's run is corrected with an offsets file of its own.
    AppTestFolder folder;
    const std::string offsets[2] = {SaveProbeOneOffsets(folder, "first.tcf"), SaveProbeOneOffsets(folder, "second.tcf")};
    ASSERT_FALSE(offsets[0].empty() || offsets[1].empty());
    const auto useCounts = [&offsets] {
        std::vector<int> counts;
        for (const std::string& path : offsets) {
            CMeasurementCorrection file;
            EXPECT_EQ(LoadMeasurementCorrection(&file, path.c_str(), 0), 1);
            counts.push_back(file.m_nUseCount);
        }
        return counts;
    };
    const auto correct = [&](int entry) {
        CVekfile* run = doc.GetEntryRun(entry);
        if (run == nullptr || run->GetProbeCalibrationOffsets() != nullptr)
            return;
        auto correction = std::make_unique<CMeasurementCorrection>();
        EXPECT_EQ(LoadMeasurementCorrection(correction.get(), offsets[entry].c_str(), 1), 1);
        run->SetMeasurementCorrection(correction.release(), true);
    };
    const auto samplesOf = [this](int entry) { return doc.GetEntryRun(entry)->GetProbeResult(0)->GetSampleCount(); };
    doc.m_runLiveLoop = [&](CLogger* logger) {
        for (const WORD id : {WORD{11}, WORD{22}}) {
            logger->ReportNewTransmitter(id);
            ReportLiveLoggerProfiles(*logger, 1, 1000);
            for (const double value : {20.0 + id, 21.0 + id}) {
                SendLivePacket({value});
                SScopedAppendTestWallClock::Advance(1000);
            }
        }
        if (doc.GetEntryCount() != 2) {
            ADD_FAILURE() << "each logger has a tab of its own";
            return 1;
        }
        correct(0);
        correct(1);
        logger->ReportStatusCode(3, nullptr);
        EXPECT_TRUE(doc.IsRealTimeModeActive());
        EXPECT_FALSE(doc.GetEntryRun(1)->IsRealTimeRun());
        EXPECT_TRUE(doc.GetEntryRun(0)->IsRealTimeRun());
        EXPECT_EQ(useCounts(), (std::vector<int>{0, 1}));
        // A stopped logger's packets and a second stop change nothing.
        SendLivePacket({50.0});
        logger->ReportStatusCode(3, nullptr);
        EXPECT_TRUE(doc.IsRealTimeModeActive());
        EXPECT_EQ(samplesOf(1), 2);
        logger->ReportNewTransmitter(11);
        SendLivePacket({60.0});
        EXPECT_EQ(samplesOf(0), 3);
        doc.SetCurrentEntry(0);
        doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
        return 1;
    };
    doc.OnCmdMsg(ID_START_MONITORING, nullptr);
    EXPECT_FALSE(doc.IsRealTimeModeActive());
    ASSERT_EQ(doc.GetEntryCount(), 2);
    const struct
    {
        WORD id;
        int samples;
        int code;
    } kept[] = {{11, 3, 6}, {22, 2, 3}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const CVekfile* run = doc.GetEntryRun(i);
        EXPECT_EQ(run->GetLoggerNumber(), kept[i].id);
        EXPECT_FALSE(run->IsRealTimeRun());
        EXPECT_EQ(samplesOf(i), kept[i].samples);
        EXPECT_EQ(run->GetStopReason(), kept[i].code);
    }
    EXPECT_EQ(useCounts(), (std::vector<int>{1, 1}));
    doc.CloseAllEntries();
}

// With loggers on separate tabs, a logger's tab that received nothing goes
// without a question when that logger stops; a monitored logger that
// stopped by itself says so, the user's stop of that tab does not. The run
// kept is the signed-in user's, of the installation's site and company.
TEST_F(DocumentReset, AnEmptyLoggerTabGoesWhenItsLoggerStops)
{
    CScopedStringTable texts{{{2421, "stopped empty"}}};
    SLiveOvenInstallation installation{*this};
    installation.options.SetShowMultipleLoggersOnSeparateTabs(1);
    installation.options.SetDefaultSite("Line 4");
    installation.options.SetDefaultCompanyName("Ovenworks");
    std::vector<std::string> boxes;
    kalvix::ui::CScopedMessageBoxHandler answer{[&](const kalvix::ui::SMessageBoxRequest& request) {
        boxes.emplace_back(request.text);
        return IDNO;
    }};
    const struct
    {
        const char* name;
        bool userStops;
        std::vector<std::string> boxes;
    } cases[] = {
        {"the logger stops by itself", false, {"stopped empty"}},
        {"the user stops its tab", true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        doc.m_runLiveLoop = [&](CLogger* logger) {
            logger->ReportNewTransmitter(11);
            ReportLiveLoggerProfiles(*logger, 1, 1000);
            SendLivePacket({21.0});
            logger->ReportNewTransmitter(22);
            if (doc.GetEntryCount() != 2) {
                ADD_FAILURE() << "each logger has a tab of its own";
                return 1;
            }
            if (c.userStops) {
                doc.SetCurrentEntry(1);
                doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
            } else {
                logger->ReportStatusCode(3, nullptr);
            }
            EXPECT_TRUE(doc.IsRealTimeModeActive());
            EXPECT_EQ(doc.GetEntryCount(), 1);
            EXPECT_EQ(boxes, c.boxes);
            doc.SetCurrentEntry(0);
            doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
            return 1;
        };
        const CVekfile* kept = MonitorUntilOneRunIsLeft();
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->GetLoggerNumber(), 11);
        EXPECT_EQ(kept->m_strSite, CString("Line 4"));
        EXPECT_EQ(kept->m_strCompany, CString("Ovenworks"));
        EXPECT_EQ(kept->GetOperatorName(), CVekfile::GetUserName());
        EXPECT_EQ(boxes, c.boxes);
        doc.CloseAllEntries();
    }
}

// Loggers laid over one run: a logger that ends alone (the user's stop
// from the logger toolbar, or its own stop while others still collect)
// keeps its own code, its later packets are not collected, and the session
// goes on; the session's end gives its code to the loggers still
// collecting, and a stop of the last one ends it with that one's code.
// OPC clients hear of every logger's stop once.
TEST_F(DocumentReset, ALoggerThatEndsAloneKeepsItsOwnCodeWhenTheSessionEndsOtherwise)
{
    constexpr int kUnknownStopCode = 21;   // a session that just ends
    SLiveOvenInstallation installation{*this};
    installation.options.SetEnableOPC(1);
    std::vector<int> stoppedOnOpc;
    doc.GetApplicationHooks().publishOpcStopped = [&](int transmitter) { stoppedOnOpc.push_back(transmitter); };
    // The user confirms stopping a logger; the runs are closed unsaved.
    int reply = IDYES;
    kalvix::ui::CScopedMessageBoxHandler answer{[&reply](const kalvix::ui::SMessageBoxRequest&) { return reply; }};
    SFrameContext context;
    context.options = &installation.options;
    CMainFrame mainFrame(&doc, context);
    struct SStop
    {
        WORD id;
        int code;   // 6: the user stops that logger from the toolbar
    };
    const struct
    {
        const char* name;
        std::vector<SStop> stops;
        bool userEndsSession;
        std::vector<std::pair<int, int>> codes;   // logger, end code
    } cases[] = {
        {"the user stops one, another stops itself, the loop ends",
         {{33, 6}, {22, 3}},
         false,
         {{11, kUnknownStopCode}, {22, 3}, {33, 6}}},
        {"two stop themselves, the user ends the session",
         {{22, 3}, {33, 1}},
         true,
         {{11, 6}, {22, 3}, {33, 1}}},
        {"every logger stops itself: the last one ends the session",
         {{22, 3}, {33, 1}, {11, 1}},
         false,
         {{11, 1}, {22, 3}, {33, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reply = IDNO;
        ClearEntriesAndTabs();
        reply = IDYES;
        stoppedOnOpc.clear();
        doc.m_runLiveLoop = [&](CLogger* logger) {
            for (const WORD id : {WORD{11}, WORD{22}, WORD{33}}) {
                logger->ReportNewTransmitter(id);
                SendLivePacket({20.0 + id});
            }
            int collecting = 3;
            for (const SStop& stop : c.stops) {
                if (stop.code == 6) {
                    mainFrame.OnStopLoggerDataCollection(stop.id == 33 ? 3 : stop.id == 22 ? 2 : 1);
                } else {
                    logger->ReportNewTransmitter(stop.id);
                    logger->ReportStatusCode(stop.code, nullptr);
                    // A second stop of the same logger changes nothing.
                    logger->ReportStatusCode(5, nullptr);
                }
                --collecting;
                EXPECT_EQ(doc.GetCollectingLoggerCount(), collecting);
                if (collecting > 0) {
                    EXPECT_TRUE(doc.IsRealTimeModeActive());
                }
                // Its packets are no longer collected.
                logger->ReportNewTransmitter(stop.id);
                SendLivePacket({90.0});
            }
            if (c.userEndsSession)
                doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
            return 1;
        };
        const CVekfile* run = MonitorUntilOneRunIsLeft();
        ASSERT_NE(run, nullptr);
        ASSERT_EQ(run->GetOverlayCount(), 2);
        std::vector<std::pair<int, int>> codes{{run->GetLoggerNumber(), run->GetStopReason()}};
        std::vector<int> samples{run->GetProbeResult(0)->GetSampleCount()};
        for (int i = 0; i < run->GetOverlayCount(); ++i) {
            codes.emplace_back(run->GetOverlay(i)->GetLoggerNumber(), run->GetOverlay(i)->GetStopReason());
            samples.push_back(run->GetOverlay(i)->GetProbeResult(0)->GetSampleCount());
        }
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(samples, (std::vector<int>{1, 1, 1}));
        // OPC clients hear of each logger's stop once.
        std::sort(stoppedOnOpc.begin(), stoppedOnOpc.end());
        EXPECT_EQ(stoppedOnOpc, (std::vector<int>{11, 22, 33}));
    }
    reply = IDNO;
    doc.CloseAllEntries();
}

// In a monitoring session a new profile opens a segment of the run's time
// base where its readings start: at the run's interval, or, after a
// skipped profile of a slot-list logger, at no more than 1 s.
TEST_F(DocumentReset, AMonitoredLoggersNextProfileStartsASegment)
{
    SScopedAppendTestWallClock wallClock;
    SLiveOvenInstallation installation{*this};
    const auto lastInterval = [](const CVekfile* run) {
        const CProbeResult* probe = run->GetProbeResult(0);
        return probe->GetSegmentInterval(probe->GetSampleIntervalCount() - 1).GetMilliseconds();
    };
    const struct
    {
        const char* name;
        int loggerType;
        int nextProfile;
        long long interval;
    } cases[] = {
        {"the next profile", 24, 1, 2000},
        {"a profile skipped by a slot-list logger", 24, 3, 1000},
        {"a profile skipped by another logger of a run of several", 21, 3, 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearEntriesAndTabs();
        doc.m_runLiveLoop = [&](CLogger* logger) {
            SpeakTwoWay(*logger);
            logger->ReportNewTransmitter(11);
            ReportLiveLoggerProfiles(*logger, 1, 2000);
            SendLivePacket({20.0});
            SScopedAppendTestWallClock::Advance(2000);
            SendLivePacket({21.0});
            CVekfile* run = doc.GetLiveRun();
            run->SetLoggerType(c.loggerType);
            // A second logger makes the run one of several loggers.
            if (c.loggerType != 24) {
                logger->ReportNewTransmitter(22);
                SendLivePacket({40.0});
                logger->ReportNewTransmitter(11);
            }
            const int segments = run->GetProbeResult(0)->GetSampleIntervalCount();
            SScopedAppendTestWallClock::Advance(30000);
            const COleDateTime start = COleDateTime::GetCurrentTime();
            logger->ReportRunStart(c.nextProfile, nullptr, &start, nullptr);
            EXPECT_EQ(doc.GetLiveRun(), run) << "the run goes on";
            EXPECT_EQ(run->GetProbeResult(0)->GetSampleIntervalCount(), segments + 1);
            EXPECT_EQ(lastInterval(run), c.interval);
            EXPECT_EQ(run->GetProbeResult(0)->GetSampleIntervalSegment(segments)->GetFirstSampleIndex(), 2u);
            doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
            return 1;
        };
        doc.OnCmdMsg(ID_START_MONITORING, nullptr);
        EXPECT_EQ(frame.tabs.size(), 1u);
    }
    doc.CloseAllEntries();
}

// With "AllowContinuousRealTimeAppend" a monitoring session may carry on in
// the runs an earlier one left. Yes to the question appends: no new tab, a
// new interval segment starting when the readings resume (the pause a gap
// in the run's time), the earlier readings kept; an appending session that
// hears nothing leaves the run as it was. No starts a new run, and with two
// such runs open the question names several. Without the option nothing is
// asked.
TEST_F(DocumentReset, AMonitoringSessionAppendsToTheRunsAnEarlierOneLeft)
{
    SScopedAppendTestWallClock wallClock;
    CScopedStringTable texts{{{1915, "append to one"}, {1917, "append to several"}}};
    CGlobalOptions options;
    options.SetAllowContinuousRealTimeAppend(1);
    CCustomizeableFeatures features{kProductOven};
    doc.SetOptions(&options);
    doc.SetCustomizeableFeatures(&features);
    host.settings.enableBluetooth = 0;
    std::vector<std::string> boxes;
    int appendAnswer = IDYES;
    kalvix::ui::CScopedMessageBoxHandler answer{[&](const kalvix::ui::SMessageBoxRequest& request) {
        boxes.emplace_back(request.text);
        return appendAnswer;
    }};
    constexpr WORD kTransmitter = 321;
    constexpr long long kIntervalMs = 2000;
    struct SSeenWhileLive
    {
        bool appending = false;
        int entries = 0;
    } seen;
    int packets = 0;
    long long waitBeforeFirstMs = 0;
    doc.m_runLiveLoop = [&](CLogger* logger) {
        seen.appending = doc.IsAppendingLiveRuns();
        seen.entries = doc.GetEntryCount();
        logger->ReportNewTransmitter(kTransmitter);
        ReportLiveLoggerProfiles(*logger, 2, kIntervalMs);
        SScopedAppendTestWallClock::SendPackets(manager, waitBeforeFirstMs, packets, kIntervalMs);
        doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
        return 1;
    };
    const auto monitor = [&](int sessionPackets, long long waitMs) {
        boxes.clear();
        packets = sessionPackets;
        waitBeforeFirstMs = waitMs;
        doc.OnCmdMsg(ID_START_MONITORING, nullptr);
        EXPECT_FALSE(doc.IsRealTimeModeActive());
        EXPECT_FALSE(doc.IsAppendingLiveRuns());
    };
    const auto sampleTimes = [](const CVekfile* run) {
        std::vector<long long> times;
        const CProbeResult* probe = run->GetProbeResult(1);
        for (int i = 0; i < probe->GetSampleCount(); ++i) {
            CMilliseconds time;
            probe->GetSampleTime(i, time);
            times.push_back(time.GetMilliseconds());
        }
        return times;
    };

    // The first session: a new run, nothing asked.
    monitor(3, 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(seen.appending);
    ASSERT_EQ(doc.GetEntryCount(), 1);
    EXPECT_EQ(doc.CountLiveRuns(), 1);
    const CVekfile* run = doc.GetEntryRun(0);
    EXPECT_FALSE(run->IsRealTimeRun());

    // A minute later (and 0.4 s: whole seconds, on the interval's steps),
    // appended to; its readings come 10 s into the session.
    SScopedAppendTestWallClock::Advance(60400);
    monitor(2, 10000);
    EXPECT_EQ(boxes, std::vector<std::string>{"append to one"});
    EXPECT_TRUE(seen.appending);
    EXPECT_EQ(seen.entries, 1) << "no new run while appending";
    ASSERT_EQ(doc.GetEntryCount(), 1);
    ASSERT_EQ(doc.GetEntryRun(0), run);
    EXPECT_EQ(frame.tabs.size(), 1u);
    EXPECT_FALSE(run->IsRealTimeRun());
    // 6 s of the first session, 60.4 s of pause, 10 s of waiting: 76.4 s.
    EXPECT_EQ(sampleTimes(run), (std::vector<long long>{0, 2000, 4000, 76000, 78000}));
    EXPECT_NEAR(run->GetProbeResult(1)->GetValue(3), 30.0, 1e-6);
    EXPECT_EQ(run->GetProbeResult(0)->GetSampleIntervalCount(), 2);

    // An appending session that hears nothing leaves the run as it was.
    monitor(0, 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"append to one"});
    ASSERT_EQ(doc.GetEntryCount(), 1);
    EXPECT_EQ(sampleTimes(run), (std::vector<long long>{0, 2000, 4000, 76000, 78000}));
    EXPECT_EQ(run->GetProbeResult(0)->GetSampleIntervalCount(), 2);
    EXPECT_EQ(doc.CountLiveRuns(), 1);

    // No: a new run of its own; then two runs may be appended to.
    appendAnswer = IDNO;
    monitor(1, 0);
    EXPECT_FALSE(seen.appending);
    ASSERT_EQ(doc.GetEntryCount(), 2);
    EXPECT_EQ(doc.GetEntryRun(0)->GetProbeResult(1)->GetSampleCount(), 5);
    EXPECT_EQ(doc.GetEntryRun(1)->GetProbeResult(1)->GetSampleCount(), 1);
    EXPECT_EQ(doc.CountLiveRuns(), 2);
    monitor(0, 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"append to several"});
    EXPECT_EQ(doc.GetEntryCount(), 2) << "the new run that heard nothing closed";

    // A run closed is not offered again; without the option a session's
    // run is not offered at all.
    doc.CloseAllEntries();
    EXPECT_EQ(doc.CountLiveRuns(), 0);
    options.SetAllowContinuousRealTimeAppend(0);
    monitor(1, 0);
    EXPECT_EQ(doc.CountLiveRuns(), 0);
    monitor(1, 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(doc.GetEntryCount(), 2);
    doc.CloseAllEntries();
    doc.SetCustomizeableFeatures(nullptr);
    doc.SetOptions(nullptr);
}

// A monitoring session that appends to a run counts that run's
// thermocouple use again once it is over: the same use, now as long as the
// whole run, in the offsets file the run was corrected with.
TEST_F(DocumentReset, AnAppendingSessionCountsTheThermocouplesOfTheRunItAppendedTo)
{
    SScopedAppendTestWallClock wallClock;
    SLiveOvenInstallation installation{*this, IDYES};
    installation.options.SetAllowContinuousRealTimeAppend(1);
    AppTestFolder folder;
    const std::string offsets = SaveProbeOneOffsets(folder);
    ASSERT_FALSE(offsets.empty());
    constexpr long long kIntervalMs = 1000;
    doc.m_runLiveLoop = [&](CLogger* logger) {
        logger->ReportNewTransmitter(321);
        ReportLiveLoggerProfiles(*logger, 1, kIntervalMs);
        CVekfile* run = doc.GetLiveRun();
        if (run != nullptr && run->GetProbeCalibrationOffsets() == nullptr) {
            auto correction = std::make_unique<CMeasurementCorrection>();
            EXPECT_EQ(LoadMeasurementCorrection(correction.get(), offsets.c_str(), 1), 1);
            run->SetMeasurementCorrection(correction.release(), true);
        }
        for (int i = 0; i < 3; ++i) {
            SendLivePacket({20.0 + i});
            SScopedAppendTestWallClock::Advance(kIntervalMs);
        }
        doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
        return 1;
    };
    const auto counted = [&offsets] {
        CMeasurementCorrection file;
        EXPECT_EQ(LoadMeasurementCorrection(&file, offsets.c_str(), 0), 1);
        return std::make_pair(file.m_nUseCount, file.m_usageTime.GetMilliseconds());
    };
    doc.OnCmdMsg(ID_START_MONITORING, nullptr);
    ASSERT_EQ(doc.GetEntryCount(), 1);
    const CVekfile* run = doc.GetEntryRun(0);
    EXPECT_EQ(counted(), std::make_pair(1, 2000LL));

    // A minute later the next session carries on in the same run.
    SScopedAppendTestWallClock::Advance(60000);
    doc.OnCmdMsg(ID_START_MONITORING, nullptr);
    ASSERT_EQ(doc.GetEntryCount(), 1);
    ASSERT_EQ(doc.GetEntryRun(0), run);
    const CProbeResult* probe = run->GetProbeResult(0);
    ASSERT_EQ(probe->GetSampleCount(), 6);
    CMilliseconds first, last;
    ASSERT_TRUE(probe->GetTimeSpan(first, last, 0, 0));
    EXPECT_GT((last - first).GetMilliseconds(), 60000);
    EXPECT_EQ(counted(), std::make_pair(1, (last - first).GetMilliseconds()));
    doc.CloseAllEntries();
}

// The program killed while a session appends to the run an earlier one
// left: the session's auto-save file holds the earlier readings as well as
// the new ones, so the next start rebuilds the whole run, the pause
// included, rather than only what came after the killed session began.
TEST_F(DocumentReset, AnAppendingSessionKilledComesBackWithItsEarlierReadings)
{
    SScopedAppendTestWallClock wallClock;
    AppTestFolder folder;
    const std::filesystem::path restartFolder = std::filesystem::path(folder.Folder()) / "after the kill";
    std::filesystem::create_directories(restartFolder);
    SDocUnitsServices app;
    CGlobalOptions options;
    options.SetAllowContinuousRealTimeAppend(1);
    CCustomizeableFeatures features{kProductOven};
    UseAutoSavingOptions(options, features, folder.Folder());
    host.settings.enableBluetooth = 0;
    kalvix::ui::CScopedMessageBoxHandler answer{[](const kalvix::ui::SMessageBoxRequest&) { return IDYES; }};
    constexpr WORD kTransmitter = 321;
    constexpr long long kIntervalMs = 2000;
    int packets = 0;
    long long waitBeforeFirstMs = 0;
    bool kill = false;
    doc.m_runLiveLoop = [&](CLogger* logger) {
        logger->ReportNewTransmitter(kTransmitter);
        ReportLiveLoggerProfiles(*logger, 2, kIntervalMs);
        SScopedAppendTestWallClock::SendPackets(manager, waitBeforeFirstMs, packets, kIntervalMs);
        if (kill) {
            // The file as it is when the program dies.
            for (const std::string& name : ListAutoSaveFiles(folder.Folder()))
                std::filesystem::copy_file(name, restartFolder / std::filesystem::path(name).filename());
        }
        doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
        return 1;
    };
    packets = 3;
    doc.OnCmdMsg(ID_START_MONITORING, nullptr);
    SScopedAppendTestWallClock::Advance(60400);
    // Its first new reading is written at once, the fourth when the
    // packets since then pass 5 s of readings.
    packets = 4;
    waitBeforeFirstMs = 10000;
    kill = true;
    doc.OnCmdMsg(ID_START_MONITORING, nullptr);
    ASSERT_EQ(doc.GetEntryCount(), 1);
    const auto samples = [](const CVekfile* run) {
        std::vector<std::pair<long long, double>> points;
        const CProbeResult* probe = run->GetProbeResult(1);
        for (int i = 0; i < probe->GetSampleCount(); ++i) {
            CMilliseconds time;
            probe->GetSampleTime(i, time);
            points.emplace_back(time.GetMilliseconds(), probe->GetValue(static_cast<unsigned>(i)));
        }
        return points;
    };
    const auto kept = samples(doc.GetEntryRun(0));
    ASSERT_EQ(kept.size(), 7u);
    doc.CloseAllEntries();
    doc.SetCustomizeableFeatures(nullptr);
    doc.SetOptions(nullptr);

    SRestartedDocument restart{restartFolder.string(), features};
    CKalvixDoc& restarted = restart.doc;
    // The first session's file (kept once it ended) and the killed one's.
    ASSERT_EQ(restarted.RecoverAutoSavedRuns(), 2);
    const CVekfile* run = restarted.GetEntryRun(1);
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(run->GetProbeCount(), 2);
    const auto recovered = samples(run);
    ASSERT_EQ(recovered.size(), kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(recovered[i].first, kept[i].first) << i;
        EXPECT_NEAR(recovered[i].second, kept[i].second, 1e-6) << i;
    }
}

// An appending session announces the loggers of the runs it carries on
// as it starts: the real-time tool has their lines and OPC clients their
// items before the loggers are heard again, and hearing them adds nothing.
TEST_F(DocumentReset, AnAppendingSessionAnnouncesItsLoggersBeforeTheyAreHeard)
{
    SScopedAppendTestWallClock wallClock;
    CGlobalOptions options;
    options.SetAllowContinuousRealTimeAppend(1);
    options.SetEnableOPC(1);
    CCustomizeableFeatures features{kProductOven};
    doc.SetOptions(&options);
    doc.SetCustomizeableFeatures(&features);
    host.settings.enableBluetooth = 0;
    int appendAnswer = IDNO;
    kalvix::ui::CScopedMessageBoxHandler answer{[&](const kalvix::ui::SMessageBoxRequest&) { return appendAnswer; }};
    std::vector<int> opcLoggers;
    doc.GetApplicationHooks().addOpcLoggerTags = [&opcLoggers](int transmitter) { opcLoggers.push_back(transmitter); };
    std::vector<int> toolLines;
    CScopedCommandRunner<SLiveToolsUpdate> tools([&toolLines](SLiveToolsUpdate& update) {
        if (update.kind == SLiveToolsUpdate::kTransmitter)
            toolLines.push_back(update.transmitter);
        return 1;
    });
    std::vector<WORD> heard;
    std::vector<int> opcAtStart;
    std::vector<int> toolAtStart;
    doc.m_runLiveLoop = [&](CLogger* logger) {
        opcAtStart = opcLoggers;
        toolAtStart = toolLines;
        for (const WORD transmitter : heard) {
            logger->ReportNewTransmitter(transmitter);
            ReportLiveLoggerProfiles(*logger, 2, 1000);
            SendLivePacket({20.0, 30.0});
        }
        doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
        return 1;
    };
    // Two sessions leave a run each; the third carries both on.
    for (const WORD transmitter : {WORD{321}, WORD{654}}) {
        heard = {transmitter};
        doc.OnCmdMsg(ID_START_MONITORING, nullptr);
        SScopedAppendTestWallClock::Advance(60000);
    }
    ASSERT_EQ(doc.CountLiveRuns(), 2);
    opcLoggers.clear();
    toolLines.clear();
    appendAnswer = IDYES;
    heard = {654, 321};
    doc.OnCmdMsg(ID_START_MONITORING, nullptr);
    EXPECT_EQ(doc.GetEntryCount(), 2) << "appended";
    EXPECT_EQ(opcAtStart, (std::vector<int>{321, 654}));
    EXPECT_EQ(toolAtStart, (std::vector<int>{321, 654}));
    EXPECT_EQ(opcLoggers, opcAtStart) << "hearing them again adds nothing";
    EXPECT_EQ(toolLines, toolAtStart);
    doc.GetApplicationHooks().addOpcLoggerTags = nullptr;
    doc.CloseAllEntries();
    doc.SetCustomizeableFeatures(nullptr);
    doc.SetOptions(nullptr);
}

// The raw telemetry window, once shown, gets each frame the telemetry
// reader takes during a live session, on the user-interface thread, with
// the frame's start and end; the session's end hides it and stops the
// frames, and the next session feeds the hidden window again. Never shown,
// it gets nothing.
TEST_F(DocumentReset, TheRawTelemetryWindowGetsTheSessionsFrames)
{
    SLiveOvenInstallation installation{*this};
    std::vector<std::string> window;   // "show", "hide" or the frame's bytes with its start and end
    CScopedCommandRunner<SRawTelemetryWindowRequest> raw([&window](SRawTelemetryWindowRequest& request) {
        if (request.bytes != nullptr)
            window.push_back(std::string(request.bytes->begin(), request.bytes->end()) + " " +
                             std::to_string(request.start) + " " + std::to_string(request.end));
        else
            window.push_back(request.show ? "show" : "hide");
        return 1;
    });
    // The reader's frames, as its thread hands them over.
    doc.m_runLiveLoop = [&](CLogger*) {
        const std::string frames[] = {"~Y12~", "noise"};
        const std::size_t before = window.size();
        TapRawTelemetry(reinterpret_cast<const unsigned char*>(frames[0].data()), 5, 0, 4);
        TapRawTelemetry(reinterpret_cast<const unsigned char*>(frames[1].data()), 5, -1, -1);
        EXPECT_EQ(window.size(), before) << "nothing on the reader's thread";
        host.RunUiTasks();
        doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
        return 1;
    };
    doc.OnCmdMsg(ID_START_MONITORING, nullptr);
    EXPECT_TRUE(window.empty()) << "never shown";
    EXPECT_FALSE(manager.IsRawTelemetryEnabled());

    doc.ShowRawTelemetryWindow(1);
    EXPECT_EQ(window, std::vector<std::string>{"show"});
    for (int session = 0; session < 2; ++session) {
        SCOPED_TRACE(session);
        window.clear();
        doc.OnCmdMsg(ID_START_MONITORING, nullptr);
        EXPECT_EQ(window, (std::vector<std::string>{"~Y12~ 0 4", "noise -1 -1", "hide"}));
        EXPECT_FALSE(manager.IsRawTelemetryEnabled());
        EXPECT_FALSE(HasRawTelemetrySink());
    }
    doc.CloseAllEntries();
}

// The raw telemetry window's status row follows the live logger: once the
// window was opened, each telemetry status reaches it with the name of the
// run file that receives the logger's data; before, none is sent.
TEST_F(DocumentReset, TheRawTelemetryWindowShowsEachTelemetryStatus)
{
    SQuietLiveSession session{*this};
    std::vector<std::pair<const CTelemetryStatus*, CString>> rows;
    CScopedCommandRunner<SRawTelemetryWindowRequest> raw([&rows](SRawTelemetryWindowRequest& request) {
        if (request.status != nullptr)
            rows.emplace_back(request.status, request.runFileName);
        return 1;
    });
    CString runName;
    CTelemetryStatus status;
    const auto runSession = [&] {
        waitAnswer = 1;
        ProgramOneProbeLiveLogger();
        doc.m_runLiveLoop = [&](CLogger*) {
            SendLivePacket({20.0});
            if (CVekfile* run = doc.GetLiveRun()) {
                run->SetFilename("/runs/Line 3 oven.vek");
                runName = "Line 3 oven.vek";
            }
            status.SetBatteryLevel(80);
            DispatchTelemetryStatus(manager, status);
            doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
            return 1;
        };
        doc.ResetLogger();
    };
    runSession();
    EXPECT_TRUE(rows.empty()) << "the window was never opened";
    doc.ShowRawTelemetryWindow(1);
    runSession();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].first, &status);
    EXPECT_FALSE(runName.IsEmpty());
    EXPECT_EQ(rows[0].second, runName);
    doc.CloseAllEntries();
    doc.SetCustomizeableFeatures(nullptr);
    doc.SetOptions(nullptr);
}

// A live run's set holds ten further loggers: a twelfth transmitter is
// told of once and then not collected; the others are kept.
TEST_F(DocumentReset, ALoggerBeyondAFullLiveSetIsReportedOnceAndIgnored)
{
    SDocOvenInstallation installation{doc};
    int boxes = 0;
    kalvix::ui::CScopedMessageBoxHandler answer{[&](const kalvix::ui::SMessageBoxRequest&) {
        ++boxes;
        return IDOK;
    }};
    host.settings.enableBluetooth = 0;
    int boxesWhileLive = -1;
    doc.m_runLiveLoop = [&](CLogger* logger) {
        for (int pass = 0; pass < 2; ++pass)
            for (WORD id = 1; id <= 12; ++id) {
                logger->ReportNewTransmitter(id);
                SendLivePacket({20.0 + id});
            }
        boxesWhileLive = boxes;
        EXPECT_EQ(doc.LiveRunForTransmitter(12, true), nullptr);
        doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
        return 1;
    };
    doc.OnCmdMsg(ID_START_MONITORING, nullptr);
    EXPECT_EQ(boxesWhileLive, 1);
    ASSERT_EQ(doc.GetEntryCount(), 1);
    const CVekfile* run = doc.GetEntryRun(0);
    EXPECT_EQ(run->GetLoggerNumber(), 1);
    ASSERT_EQ(run->GetOverlayCount(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(run->GetOverlay(i)->GetLoggerNumber(), i + 2);
    doc.CloseAllEntries();
}

// Two loggers heard into one live run, the first started 10 s before the
// second: with "AlignVekfilesInRealTime" the second lines up on the first
// logger's start once it has readings too; without it, it keeps its own.
TEST_F(DocumentReset, TheLoggersOfALiveRunLineUpOnTheFirstLoggersStart)
{
    SLiveOvenInstallation installation{*this};
    CGlobalOptions& options = installation.options;
    SDocUnitsServices app;
    for (const int align : {1, 0}) {
        SCOPED_TRACE(align);
        options.SetAlignVekfilesInRealTime(align);
        long long before = 1, after = 1;
        doc.m_runLiveLoop = [&](CLogger* logger) {
            logger->ReportNewTransmitter(1);
            ReportLiveLoggerProfiles(*logger, 2, 5000);
            SendLivePacket({21.0, 31.0});
            CVekfile* first = doc.GetLiveRun();
            first->SetStartDateTime(first->GetStartDateTime() - COleDateTimeSpan(0, 0, 0, 10));
            logger->ReportNewTransmitter(2);
            ReportLiveLoggerProfiles(*logger, 2, 5000);
            const CVekfile* second = first->GetOverlay(0);
            before = second != nullptr ? second->GetFirstStartTime().GetMilliseconds() : 1;
            SendLivePacket({22.0, 32.0});
            after = second != nullptr ? second->GetFirstStartTime().GetMilliseconds() : 1;
            doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
            return 1;
        };
        doc.OnCmdMsg(ID_START_MONITORING, nullptr);
        EXPECT_EQ(before, 0);
        EXPECT_EQ(after, align ? -10000 : 0);
        doc.CloseAllEntries();
    }
}

// Two loggers heard into one live run: once the second tells its details,
// its probes are numbered on from the first logger's ("Renumber multiple
// logger probes sequentially"), and the auto-save file writes that
// logger's probe header again with the numbers the run now has: the
// program killed after the session comes back with the same numbers.
TEST_F(DocumentReset, TheSecondLoggerOfALiveRunNumbersItsProbesOnFromTheFirst)
{
    SLiveOvenInstallation installation{*this};
    CGlobalOptions& options = installation.options;
    AppTestFolder folder;
    SDocUnitsServices app;
    options.SetVekfileDir(folder.Folder().c_str());
    options.SetCreateAutosaveTelemetryFile(1);
    for (const int renumber : {1, 0}) {
        SCOPED_TRACE(renumber);
        options.SetRenumberMultipleLoggerProbesSequentially(renumber);
        const std::filesystem::path restartFolder =
            std::filesystem::path(folder.Folder()) / ("after the kill " + std::to_string(renumber));
        std::filesystem::create_directories(restartFolder);
        for (const std::string& name : ListAutoSaveFiles(folder.Folder()))
            std::filesystem::remove(name);
        std::vector<int> numbers;
        std::optional<CRealTimeToolRefreshCounter> tool;
        tool.emplace(doc);
        doc.m_runLiveLoop = [&](CLogger* logger) {
            // At the loggers' 5 s each packet is written at once.
            HearTwoLoggersOfTwoProbes(*logger);
            for (WORD id : {1, 2}) {
                logger->ReportNewTransmitter(id);
                SendLivePacket({40.0 + id, 50.0 + id});
            }
            const CVekfile* run = doc.GetLiveRun();
            for (const CVekfile* member : std::vector<const CVekfile*>{run, run->GetOverlay(0)})
                for (int p = 0; member != nullptr && p < member->GetProbeCount(); ++p)
                    numbers.push_back(member->GetProbeResult(p)->GetProbeNumber());
            // Killed here: the next start finds the file as it is now.
            for (const std::string& name : ListAutoSaveFiles(folder.Folder()))
                std::filesystem::copy_file(name, restartFolder / std::filesystem::path(name).filename());
            doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
            return 1;
        };
        doc.OnCmdMsg(ID_START_MONITORING, nullptr);
        // Each logger's header says where it stands in the run.
        const std::vector<std::string> files = ListAutoSaveFiles(restartFolder.string());
        ASSERT_EQ(files.size(), 1u);
        const std::string saved = AppTestFolder::Read(files[0]);
        EXPECT_NE(saved.find("<<1>>#MultipleLoggerNumber = 1\r\n"), std::string::npos);
        EXPECT_NE(saved.find("<<2>>#MultipleLoggerNumber = 2\r\n"), std::string::npos);
        EXPECT_EQ(saved.find("<<2>>#MultipleLoggerNumber = 1\r\n"), std::string::npos);
        const std::vector<int> expected = renumber ? std::vector<int>{1, 2, 3, 4} : std::vector<int>{1, 2, 1, 2};
        EXPECT_EQ(numbers, expected);
        // The real-time tool shows the numbers the probes were given.
        QCoreApplication::processEvents();
        EXPECT_EQ(tool->refreshes > 0, renumber != 0);
        tool.reset();
        ASSERT_EQ(doc.GetEntryCount(), 1);
        const CVekfile* second = doc.GetEntryRun(0)->GetOverlay(0);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->GetProbeResult(0)->GetProbeNumber(), renumber ? 3 : 1);
        doc.CloseAllEntries();

        SRestartedDocument restart{restartFolder.string(), installation.features};
        CKalvixDoc& restarted = restart.doc;
        ASSERT_EQ(restarted.RecoverAutoSavedRuns(), 1);
        std::vector<int> recovered;
        for (int e = 0; e < restarted.GetEntryCount(); ++e) {
            const CVekfile* run = restarted.GetEntryRun(e);
            for (const CVekfile* member : std::vector<const CVekfile*>{run, run->GetOverlay(0)})
                for (int p = 0; member != nullptr && p < member->GetProbeCount(); ++p)
                    recovered.push_back(member->GetProbeResult(p)->GetProbeNumber());
        }
        EXPECT_EQ(recovered, expected);
    }
}

// A session that appends to the runs an earlier one left keeps their
// probes' numbers: with "Renumber multiple logger probes sequentially"
// turned on since, the second logger's probes stay numbered as the run
// stored them.
TEST_F(DocumentReset, AnAppendingSessionKeepsTheProbeNumbersOfTheRunItAppendsTo)
{
    SScopedAppendTestWallClock wallClock;
    SLiveOvenInstallation installation{*this, IDYES};
    CGlobalOptions& options = installation.options;
    options.SetAllowContinuousRealTimeAppend(1);
    const auto numbersOf = [](const CVekfile* run) {
        std::vector<int> numbers;
        for (const CVekfile* member : std::vector<const CVekfile*>{run, run->GetOverlay(0)})
            for (int p = 0; member != nullptr && p < member->GetProbeCount(); ++p)
                numbers.push_back(member->GetProbeResult(p)->GetProbeNumber());
        return numbers;
    };
    std::vector<int> whileLive;
    bool appending = false;
    doc.m_runLiveLoop = [&](CLogger* logger) {
        appending = doc.IsAppendingLiveRuns();
        HearTwoLoggersOfTwoProbes(*logger, [] { SScopedAppendTestWallClock::Advance(5000); });
        whileLive = numbersOf(doc.GetLiveRun());
        doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
        return 1;
    };
    options.SetRenumberMultipleLoggerProbesSequentially(0);
    doc.OnCmdMsg(ID_START_MONITORING, nullptr);
    ASSERT_EQ(doc.GetEntryCount(), 1);
    EXPECT_FALSE(appending);
    EXPECT_EQ(whileLive, (std::vector<int>{1, 2, 1, 2}));

    options.SetRenumberMultipleLoggerProbesSequentially(1);
    SScopedAppendTestWallClock::Advance(60000);
    doc.OnCmdMsg(ID_START_MONITORING, nullptr);
    EXPECT_TRUE(appending);
    ASSERT_EQ(doc.GetEntryCount(), 1);
    EXPECT_EQ(whileLive, (std::vector<int>{1, 2, 1, 2}));
    EXPECT_EQ(numbersOf(doc.GetEntryRun(0)), (std::vector<int>{1, 2, 1, 2}));
    EXPECT_EQ(doc.GetEntryRun(0)->GetOverlay(0)->GetProbeResult(0)->GetSampleCount(), 2);
    doc.CloseAllEntries();
}

// A radio receiver plugged in while a monitoring session still waits for
// its first packet suspends the session, its run kept live, waits 2 s and
// asks the main window to resume: the session listens again into the same
// run. With no session its arrival changes nothing; pulled out once data
// came and plugged in again, it restores the session's telemetry without
// ending it.
TEST_F(DocumentReset, AReceiverPluggedInBeforeTheFirstPacketSuspendsAndResumesTheSession)
{
    SLiveOvenInstallation installation{*this};
    CGlobalOptions& options = installation.options;
    kalvix::win::FakeClock clock;
    kalvix::win::ScopedTestClock useClock{&clock};
    int resumed = 0;
    kalvix::ui::OnWindowMessage(&frame.window, RegisterWindowMessage(std::string(kMsgResumeTelemetryOnUsb).c_str()),
                    [&](CWindowMessageEvent&) -> LRESULT {
                        ++resumed;
                        return doc.ResumeRealTimeModeOnUSBReceiver();
                    });

    // No session: the receiver's arrival is only noted.
    usb.PlugReceiver();
    doc.HandleDeviceChange();
    EXPECT_EQ(doc.ResumeRealTimeModeOnUSBReceiver(), 0);
    usb.paths.clear();
    doc.HandleDeviceChange();

    std::vector<int> restored;
    doc.m_restoreLiveTelemetry = [&restored](int device) { restored.push_back(device); };
    int loops = 0;
    ULONGLONG waited = 0;
    doc.m_runLiveLoop = [&](CLogger* logger) {
        ++loops;
        if (loops == 1) {
            EXPECT_NE(doc.GetLiveRun()->GetProcessFile(), nullptr);
            usb.PlugReceiver();
            const ULONGLONG before = clock.TickCount64();
            doc.HandleDeviceChange();
            waited = clock.TickCount64() - before;
            return 1;
        }
        // Resumed: listening again, on a fresh logger object.
        EXPECT_TRUE(doc.IsMonitoringSession());
        EXPECT_EQ(logger->GetOperatingMode(), 1);
        SendLivePacket({40.0, 41.0});
        // Unplugged and plugged again once data came: the session goes on,
        // its telemetry restored on the receiver, once.
        usb.paths.clear();
        doc.HandleDeviceChange();
        EXPECT_TRUE(restored.empty());
        usb.PlugReceiver();
        doc.HandleDeviceChange();
        EXPECT_TRUE(doc.IsRealTimeModeActive());
        EXPECT_EQ(restored, std::vector<int>{1});
        doc.HandleDeviceChange();
        SendLivePacket({42.0, 43.0});
        EXPECT_EQ(restored, std::vector<int>{1});
        // Without a receiver, a USB logger that comes back takes up its
        // telemetry only with "AttemptToRecoverUSBCommsDuringTelemetry".
        usb.paths.clear();
        doc.HandleDeviceChange();
        restored.clear();
        for (const int attempt : {0, 1}) {
            options.SetAttemptToRecoverUSBCommsDuringTelemetry(attempt);
            usb.PlugLogger();
            doc.HandleDeviceChange();
            usb.paths.clear();
        }
        EXPECT_EQ(restored, std::vector<int>{0});
        EXPECT_TRUE(doc.IsRealTimeModeActive());
        doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
        return 1;
    };
    doc.OnCmdMsg(ID_START_MONITORING, nullptr);
    EXPECT_EQ(waited, 2000u);
    // Suspended: the live run waits, a new start is refused.
    ASSERT_TRUE(doc.IsLiveSessionSuspended());
    EXPECT_FALSE(doc.IsRealTimeModeActive());
    ASSERT_EQ(doc.GetEntryCount(), 1);
    EXPECT_TRUE(doc.GetEntryRun(0)->IsRealTimeRun());
    doc.OnCmdMsg(ID_START_MONITORING, nullptr);
    EXPECT_EQ(loops, 1);
    // The main window hears the posted request.
    QApplication::processEvents();
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(loops, 2);
    EXPECT_FALSE(doc.IsLiveSessionSuspended());
    EXPECT_FALSE(doc.IsRealTimeModeActive());
    ASSERT_EQ(doc.GetEntryCount(), 1);
    ExpectKeptLiveRun(2, 1, 2, 0u, 41.0);
    doc.CloseAllEntries();
}

// Reset Logger during a radio session heard through the receiver: the
// other logger is reached and programmed through a manager of its own
// while the session goes on (nothing busy meanwhile); the session keeps
// its logger object and its run, and no live session of the reset starts.
// The reading before the screen is given the radio settings of the
// network's first receiver, its flag byte clear, rather than asking the
// receiver the session listens through.
TEST_F(DocumentReset, AResetDuringAReceiverSessionLeavesTheSessionListening)
{
    SLiveOvenInstallation installation{*this};
    waitAnswer = 1;
    CRadioReceiverNetwork* network = GetLiveReceiverNetwork();
    ASSERT_NE(network, nullptr);
    auto* first = new CRadioReceiver(3, 0);
    first->SetBand(7);
    first->SetBaseFrequency(433.1);
    first->SetFrequencyOffset(0.2);
    first->SetModuleValue(12);
    first->m_bOnline = 1;
    network->AddReceiver(first);
    network->AddReceiver(new CRadioReceiver(9, 0));   // in the network, never heard
    struct SPass
    {
        CCommsManager* manager = nullptr;
        CLogger* logger = nullptr;
        bool busy = true;
    };
    std::vector<SPass> passes;
    std::vector<CRax21> settingsRead;
    int readings = 0;
    // The screen of a logger that could send over its lead: beside the
    // session no live session follows the reset, so none is offered.
    std::vector<bool> liveOffered;
    kalvix::ui::CScopedModalLoopHandler dialogs([&](QDialog& dialog) {
        if (auto* reading = dynamic_cast<CResetLoggerProgressDlg*>(&dialog)) {
            ++readings;
            if (reading->m_pRadioSettings != nullptr)
                settingsRead.push_back(*reading->m_pRadioSettings);
            return IDOK;
        }
        if (auto* screen = dynamic_cast<CResetScreenDlg*>(&dialog)) {
            QWidget* mode1 = screen->GetDlgItem(IDC_RESET_MODE1);
            liveOffered.push_back(mode1 != nullptr && mode1->isEnabled());
        }
        return IDCANCEL;
    });
    doc.m_programConnectedLogger = [&](CCommsManager* used, CLogger* logger) {
        passes.push_back({used, logger, doc.IsBusy()});
        if (passes.size() == 1) {
            logger->GetCapabilities()->GetAttributes()->SetLoggerType(17);
            logger->GetCapabilities()->GetCommunicationCapabilities()->SetCanCommunicate(1);
            return doc.ProgramConnectedLogger(used, logger);
        }
        // Programmed to send over its lead as it records.
        CResetParameters* parameters = logger->GetResetParameters();
        parameters->GetSampleProfile()->SetSamplingMode(1);
        parameters->GetProbeProfile()->RemoveAllProbes();
        parameters->GetProbeProfile()->AddProbe(CProbe());
        return IDOK;
    };
    CLogger* sessionLogger = nullptr;
    doc.m_runLiveLoop = [&](CLogger* logger) {
        sessionLogger = logger;
        EXPECT_TRUE(doc.IsReceiverSessionActive());
        EXPECT_TRUE(std::count(frame.liveCommands.begin(), frame.liveCommands.end(), ID_RESET_LOGGER) == 0)
            << "the reset button waits for the first readings";
        SendLivePacket({40.0, 41.0});
        EXPECT_TRUE(std::count(frame.liveCommands.begin(), frame.liveCommands.end(), ID_RESET_LOGGER) > 0)
            << "the tool bar's reset button is on beside the receiver session";
        host.settings.enableBluetooth = 1;
        for (int reset = 0; reset < 2; ++reset) {
            SCOPED_TRACE(reset);
            doc.OnCmdMsg(ID_RESET_LOGGER, nullptr);
            EXPECT_EQ(manager.GetLogger(), sessionLogger) << "the session's logger object stays";
            EXPECT_TRUE(doc.IsRealTimeModeActive());
            EXPECT_FALSE(doc.IsBusy());
            EXPECT_EQ(doc.GetEntryCount(), 1);
        }
        host.settings.enableBluetooth = 0;
        SendLivePacket({42.0, 43.0});
        doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
        return 1;
    };
    doc.OnCmdMsg(ID_START_MONITORING, nullptr);
    network->RemoveAll();
    ASSERT_EQ(passes.size(), 2u);
    for (const SPass& pass : passes) {
        EXPECT_NE(pass.manager, &manager);
        EXPECT_NE(pass.logger, sessionLogger);
        EXPECT_FALSE(pass.busy);
    }
    EXPECT_EQ(readings, 1);
    EXPECT_EQ(liveOffered, std::vector<bool>{false});
    ASSERT_EQ(settingsRead.size(), 1u);
    EXPECT_EQ(settingsRead[0].m_nChannel, 7);
    EXPECT_DOUBLE_EQ(settingsRead[0].m_dBaseFrequency, 433.1);
    EXPECT_DOUBLE_EQ(settingsRead[0].m_dChannelSpacing, 0.2);
    EXPECT_EQ(settingsRead[0].m_nWordSetting, 12);
    EXPECT_EQ(settingsRead[0].m_nMode, 0);
    EXPECT_FALSE(doc.IsRealTimeModeActive());
    ASSERT_EQ(doc.GetEntryCount(), 1);
    ExpectKeptLiveRun(2, 1, 2, 1u, 43.0);
    // The kept run records the receivers' radio settings and the receiver
    // it was heard through.
    const CVekfile* kept = doc.GetEntryRun(0);
    ASSERT_NE(kept->GetTelemetryParameters(), nullptr);
    EXPECT_EQ(kept->GetTelemetryParameters()->m_nChannel, 7);
    EXPECT_DOUBLE_EQ(kept->GetTelemetryParameters()->m_dBaseFrequency, 433.1);
    EXPECT_EQ(kept->GetTelemetryParameters()->m_nMode, 0);
    ASSERT_EQ(kept->GetTelemetryRxCount(), 1);
    EXPECT_EQ(kept->GetTelemetryRx(0), 3);
    doc.CloseAllEntries();
}

// The CM simulator on the serial port where the radio receiver belongs, met
// by "Start Monitoring" and by a reset that programmed radio telemetry (the
// logger must be unplugged before its radio is heard): No to the question
// starts nothing; Yes with the logger still there says so and starts
// nothing; Yes after the logger was taken away listens on the port, the
// reset's live run with the programmed probes.
class StartMonitoringOnPty : public DocumentReset
{
protected:
    static constexpr int kMonitoringPtyPort = 7;
    StartMonitoringOnPty()
    {
        ListenOnPtyPort(host, kMonitoringPtyPort);
        doc.SetOptions(&options);
        doc.SetCustomizeableFeatures(&features);
    }
    ~StartMonitoringOnPty() override
    {
        doc.SetCustomizeableFeatures(nullptr);
        doc.SetOptions(nullptr);
        simulator.reset();
        SetSerialDevicePath(kMonitoringPtyPort, "");
    }
    CGlobalOptions options;
    CCustomizeableFeatures features{kProductOven};
    std::unique_ptr<SimulatorProcess> simulator;
    CScopedStringTable texts{{{2470, "logger found"}, {2471, "not started"}, {2472, "logger still there"}}};

    // A type-23 logger sending radio telemetry every 50 ms on the session's
    // serial port; false when the simulator did not start.
    bool StartRadioLogger()
    {
        simulator = std::make_unique<SimulatorProcess>(std::vector<std::string>{
            "--persona", "vek21-23", "--telemetry", "Y", "--interleave", "2", "--telemetry-interval", "50"});
        if (simulator->SlavePath().empty())
            return false;
        SetSerialDevicePath(kMonitoringPtyPort, simulator->SlavePath());
        return true;
    }
};

TEST_F(StartMonitoringOnPty, ALoggerWhereTheReceiverBelongsStartsNothing)
{
    const struct
    {
        const char* name;
        int answer;          // to "logger found"
        bool unplugOnYes;    // the user takes the logger away before Yes
        std::vector<std::string> boxes;
        bool listens;
    } cases[] = {
        {"No", IDNO, false, {"logger found", "not started"}, false},
        {"Yes, logger still there", IDYES, false, {"logger found", "logger still there"}, false},
        {"Yes, logger taken away", IDYES, true, {"logger found"}, true},
    };
    doc.m_programConnectedLogger = [](CCommsManager*, CLogger* logger) {
        CResetParameters* parameters = logger->GetResetParameters();
        parameters->GetSampleProfile()->SetSamplingMode(2);
        CProbeProfile* probes = parameters->GetProbeProfile();
        probes->RemoveAllProbes();
        for (int p = 1; p <= 3; ++p)
            probes->AddProbe(CProbe());
        return IDOK;
    };
    // The kept live run of a case is dropped unsaved.
    kalvix::ui::CScopedMessageBoxHandler dropUnsaved{[](const kalvix::ui::SMessageBoxRequest&) { return IDNO; }};
    for (const auto& c : cases) {
        for (const bool afterReset : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (afterReset ? ", after a reset" : ", Start Monitoring"));
            doc.CloseAllEntries();
            frame.tabs.clear();
            simulator = std::make_unique<SimulatorProcess>(std::vector<std::string>{"--persona", "cm"});
            ASSERT_FALSE(simulator->SlavePath().empty());
            SetSerialDevicePath(kMonitoringPtyPort, simulator->SlavePath());
            std::vector<std::string> boxes;
            std::vector<std::string> windows;
            const auto answerBox = [&](const char* text) {
                boxes.emplace_back(text);
                if (boxes.size() == 1 && c.unplugOnYes)
                    simulator.reset();
                return boxes.size() == 1 ? c.answer : IDOK;
            };
            // The program's own message box answers the same; no other
            // window may open.
            kalvix::ui::CScopedModalLoopHandler noWindows([&](QDialog& dialog) {
                if (auto* box = dynamic_cast<CTuvelMessageBox*>(&dialog))
                    return answerBox(box->GetMessageText().GetString());
                windows.emplace_back(dialog.metaObject()->className());
                return IDCANCEL;
            });
            kalvix::ui::CScopedMessageBoxHandler answer{
                [&](const kalvix::ui::SMessageBoxRequest& request) { return answerBox(request.text); }};
            bool listened = false;
            doc.m_runLiveLoop = [&](CLogger* logger) {
                listened = true;
                EXPECT_TRUE(doc.IsMonitoringSession());
                EXPECT_EQ(logger->GetTransportType(), 2);
                EXPECT_EQ(logger->GetOperatingMode(), 1);
                SendLivePacket({40.0, 41.0});
                doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
                return 1;
            };
            if (afterReset)
                doc.ResetLogger();
            else
                doc.OnCmdMsg(ID_START_MONITORING, nullptr);
            EXPECT_EQ(boxes, c.boxes);
            EXPECT_TRUE(windows.empty()) << windows.front();
            EXPECT_EQ(listened, c.listens);
            EXPECT_FALSE(doc.IsRealTimeModeActive());
            EXPECT_FALSE(doc.IsBusy());
            ASSERT_EQ(frame.tabs.size(), c.listens ? 1u : 0u);
            if (c.listens)
                ExpectKeptLiveRun(afterReset ? 3 : 2, 1, 1, 0u, 41.0);
            simulator.reset();
            SetSerialDevicePath(kMonitoringPtyPort, "");
        }
    }
    doc.CloseAllEntries();
}

// On a port where nothing answers yet the session listens for its first
// packet; meanwhile the window keeps working (a timer of the window fires)
// and Stop Monitoring ends the listening session, its empty run closed.
TEST_F(StartMonitoringOnPty, StopMonitoringEndsASessionStillWaitingForItsFirstPacket)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    SetSerialDevicePath(kMonitoringPtyPort, ptsname(master));
    kalvix::ui::CScopedMessageBoxHandler answer{[](const kalvix::ui::SMessageBoxRequest&) { return IDOK; }};
    bool stopped = false;
    bool wasLive = false;
    QTimer::singleShot(1500, [&] {
        wasLive = doc.IsRealTimeModeActive();
        stopped = true;
        doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
    });
    // Should the window's events not be handled, the listening is given up
    // after a while and the test fails rather than hangs.
    WhileLoggerWatched(manager, [&] { doc.OnCmdMsg(ID_START_MONITORING, nullptr); });
    EXPECT_TRUE(stopped) << "the window's timer never fired while the session listened";
    EXPECT_TRUE(wasLive);
    EXPECT_FALSE(doc.IsRealTimeModeActive());
    EXPECT_FALSE(doc.IsBusy());
    EXPECT_TRUE(frame.tabs.empty());
    close(master);
}

// Start Monitoring against the simulated receiver-kind logger sending radio
// frames that declare a 5 s interval: the live run grows at that interval
// while the radio tool, open, shows the logger; and when the program is
// killed after a few packets (the auto-save file as it was then), the next
// start rebuilds those readings at their times.
TEST_F(StartMonitoringOnPty, ARadioSessionGrowsAtTheLoggersIntervalAndComesBackAfterAKill)
{
    constexpr long long kIntervalMs = 5000;
    constexpr int kKilledAfter = 4;
    AppTestFolder folder;
    const std::filesystem::path restartFolder = std::filesystem::path(folder.Folder()) / "after the kill";
    std::filesystem::create_directories(restartFolder);
    SDocUnitsServices app;
    options.SetVekfileDir(folder.Folder().c_str());
    options.SetCreateAutosaveTelemetryFile(1);
    kalvix::ui::CScopedMessageBoxHandler answer{[](const kalvix::ui::SMessageBoxRequest&) { return IDOK; }};
    ASSERT_TRUE(StartRadioLogger());
    // The live tools as the program has them: the radio tool is opened as
    // soon as the session runs, and its line follows the logger.
    RegisterLiveToolsRunner(&frame.window, [this] { return &doc; });
    std::vector<std::vector<double>> atTheKill;
    CString sequenceShown;
    long long intervalShown = 0;
    bool toolShown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const CVekfile* run = doc.GetLiveRun();
        if (run != nullptr && !toolShown) {
            toolShown = true;
            doc.OnCmdMsg(ID_REAL_TIME_TOOL, nullptr);
        }
        if (run == nullptr || run->GetProbeCount() == 0 || run->GetProbeResult(0)->GetSampleCount() < kKilledAfter ||
            !atTheKill.empty())
            return;
        if (auto* radio = static_cast<CRealTimeToolRax21Dlg*>(GetLiveRealTimeTool(true));
            radio != nullptr && radio->isVisible() && radio->GetPanel(0) != nullptr) {
            sequenceShown = radio->GetPanel(0)->m_strRow4Value;
            intervalShown = radio->GetLoggerInterval(0);
        }
        for (int p = 0; p < run->GetProbeCount(); ++p) {
            const CProbeResult* probe = run->GetProbeResult(p);
            std::vector<double>& values = atTheKill.emplace_back();
            for (int i = 0; i < probe->GetSampleCount(); ++i)
                values.push_back(probe->GetValue(static_cast<unsigned>(i)));
        }
        for (const std::string& name : ListAutoSaveFiles(folder.Folder()))
            std::filesystem::copy_file(name, restartFolder / std::filesystem::path(name).filename());
        doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
    });
    watch.start(20);
    WhileLoggerWatched(manager, [&] { doc.OnCmdMsg(ID_START_MONITORING, nullptr); });
    watch.stop();
    UnregisterLiveToolsRunner();
    doc.SetLiveMeasurementsWindow(nullptr);
    ASSERT_FALSE(atTheKill.empty()) << "the session never reached its packets with the radio tool open";
    // The open radio tool showed the logger's interval and latest sequence.
    EXPECT_EQ(intervalShown, kIntervalMs);
    EXPECT_FALSE(sequenceShown.IsEmpty());
    const CVekfile* kept = doc.GetVekfile();
    ASSERT_NE(kept, nullptr);
    const CProbeResult* first = kept->GetProbeResult(0);
    ASSERT_GE(first->GetSampleCount(), kKilledAfter);
    for (int i = 0; i < first->GetSampleCount(); ++i) {
        CMilliseconds time;
        first->GetSampleTime(i, time);
        EXPECT_EQ(time.GetMilliseconds(), i * kIntervalMs) << i;
    }
    doc.CloseAllEntries();

    SRestartedDocument restart{restartFolder.string(), features};
    CKalvixDoc& restarted = restart.doc;
    ASSERT_EQ(restarted.RecoverAutoSavedRuns(), 1);
    const CVekfile* run = restarted.GetVekfile(0, 0);
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(run->GetProbeCount(), static_cast<int>(atTheKill.size()));
    for (int p = 0; p < run->GetProbeCount(); ++p) {
        SCOPED_TRACE(p);
        const CProbeResult* probe = run->GetProbeResult(p);
        const std::vector<double>& live = atTheKill[static_cast<std::size_t>(p)];
        // Every packet is written at once at this interval.
        ASSERT_EQ(probe->GetSampleCount(), static_cast<int>(live.size()));
        for (int i = 0; i < probe->GetSampleCount(); ++i) {
            EXPECT_NEAR(probe->GetValue(static_cast<unsigned>(i)), live[static_cast<std::size_t>(i)], 1e-6) << i;
            CMilliseconds time;
            probe->GetSampleTime(i, time);
            EXPECT_EQ(time.GetMilliseconds(), i * kIntervalMs) << i;
        }
    }
}

// A radio session heard on the serial port; a radio receiver is plugged in,
// pulled out and plugged in again while the readings come: the session's
// telemetry moves to the receiver, the same radio stream now read through
// USB, and the live run goes on growing from it until Stop Monitoring.
// Further device changes leave the receiver's link as it is.
// Start Monitoring over the serial port with a USB radio receiver plugged
// in: the session listens through the receiver, and the receiver network
// follows it first: with no receivers known it takes those the receiver
// reports; with receivers known they take the plugged-in receiver's
// channel.
TEST_F(StartMonitoringOnPty, TheReceiverNetworkFollowsTheReceiverASessionStartsOn)
{
    kalvix::ui::CScopedMessageBoxHandler answer{[](const kalvix::ui::SMessageBoxRequest&) { return IDOK; }};
    ASSERT_TRUE(StartRadioLogger());
    CScopedPtyUsbDevice receiver{simulator->SlavePath()};
    CRadioReceiverNetwork* network = GetLiveReceiverNetwork();
    ASSERT_NE(network, nullptr);
    for (const bool known : {false, true}) {
        SCOPED_TRACE(known ? "receivers known" : "no receivers known");
        network->RemoveAll();
        if (known) {
            auto* other = new CRadioReceiver(77, 0);
            other->SetBand(9);
            network->AddReceiver(other);
        }
        usb.paths.clear();
        usb.PlugReceiver();
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [this] {
            if (doc.IsRealTimeModeActive())
                doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
        });
        watch.start(20);
        WhileLoggerWatched(manager, [&] { doc.OnCmdMsg(ID_START_MONITORING, nullptr); });
        watch.stop();
        EXPECT_FALSE(doc.IsRealTimeModeActive());
        if (known) {
            ASSERT_EQ(network->GetReceiverCount(), 1);
            EXPECT_EQ(network->GetReceiver(0)->m_nReceiverId, 77);
            EXPECT_NE(network->GetReceiver(0)->GetBand(), 9) << "the plugged-in receiver's channel";
        } else {
            ASSERT_GE(network->GetReceiverCount(), 1);
            EXPECT_EQ(network->GetReceiver(0)->m_nReceiverId, 1234);
        }
        doc.CloseAllEntries();
    }
    network->RemoveAll();
    usb.paths.clear();
}

TEST_F(StartMonitoringOnPty, AReceiverPluggedInAgainTakesOverTheRadioSessionsTelemetry)
{
    kalvix::ui::CScopedMessageBoxHandler answer{[](const kalvix::ui::SMessageBoxRequest&) { return IDOK; }};
    ASSERT_TRUE(StartRadioLogger());
    // The receiver hears the same radio stream.
    CScopedPtyUsbDevice receiver{simulator->SlavePath()};
    const auto firstTransportKind = [this] {
        CLogger* logger = manager.GetLogger();
        CProtocol* protocol = logger != nullptr ? logger->GetProtocol() : nullptr;
        CLowLevelComms* transport = protocol != nullptr ? protocol->GetTransport(0) : nullptr;
        return transport != nullptr ? transport->GetTransportKind() : -1;
    };
    int phase = 0;
    int samplesAtRestore = -1;
    int kindBefore = -1;
    int kindAfter = -1;
    int openedAfterRestore = -1;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const CVekfile* run = doc.GetLiveRun();
        const int samples = run != nullptr && run->GetProbeCount() > 0 ? run->GetProbeResult(0)->GetSampleCount() : 0;
        if (phase == 0 && samples >= 2) {
            phase = 1;
            kindBefore = firstTransportKind();
            usb.PlugReceiver();
            doc.HandleDeviceChange();
            usb.paths.clear();
            doc.HandleDeviceChange();
            EXPECT_EQ(receiver.Opened(), 0) << "pulling the receiver out restores nothing";
            samplesAtRestore = samples;
            usb.PlugReceiver();
            doc.HandleDeviceChange();
            openedAfterRestore = receiver.Opened();
            kindAfter = firstTransportKind();
            // Nothing changed on the bus: the link stays.
            doc.HandleDeviceChange();
            return;
        }
        if (phase == 1 && samples >= samplesAtRestore + 3 && receiver.BytesRead() > 0) {
            phase = 2;
            EXPECT_TRUE(doc.IsRealTimeModeActive());
            doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
        }
    });
    watch.start(20);
    WhileLoggerWatched(manager, [&] { doc.OnCmdMsg(ID_START_MONITORING, nullptr); });
    watch.stop();
    ASSERT_EQ(phase, 2) << "the session did not go on through the receiver";
    EXPECT_EQ(kindBefore, kTransportSerial);
    EXPECT_EQ(kindAfter, kTransportUsb);
    EXPECT_EQ(openedAfterRestore, 1);
    EXPECT_EQ(receiver.Opened(), 1);
    EXPECT_FALSE(doc.IsRealTimeModeActive());
    const CVekfile* kept = doc.GetVekfile();
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(kept->IsRealTime());
    EXPECT_GE(kept->GetProbeResult(0)->GetSampleCount(), samplesAtRestore + 3);
    doc.CloseAllEntries();
}

// Start Monitoring through a USB radio receiver; the receiver is pulled out
// (its simulator ended, the device gone from the bus) and plugged in again,
// its logger counting its frames from 1 again: the session takes the logger
// up again through it, the time it was away stays a gap of no value, and the
// readings go on. The radio tool, open all along, shows the sequence number
// the logger sends now and a received share that counts the frames missed.
TEST_F(StartMonitoringOnPty, AUsbReceiverPulledOutAndPluggedInAgainIsTakenUpAgain)
{
    kalvix::ui::CScopedMessageBoxHandler answer{[](const kalvix::ui::SMessageBoxRequest&) { return IDOK; }};
    const std::vector<std::string> receiverSettings = {"--persona", "silent", "--telemetry", "Y", "--receivers",
                                                       "1234"};
    simulator = std::make_unique<SimulatorProcess>(receiverSettings);
    ASSERT_FALSE(simulator->SlavePath().empty());
    auto receiver = std::make_unique<CScopedPtyUsbDevice>(simulator->SlavePath());
    usb.paths.clear();
    usb.PlugReceiver();
    enum EPhase { kHearing, kPulledOut, kBack, kDone } phase = kHearing;
    int samplesAtPull = 0;
    int samplesWhenBack = 0;
    std::string sequenceShown;
    std::string receivedShown;
    std::string receivedBeforePull;
    bool toolShown = false;
    // The live tools as the program has them, with its units: the radio
    // tool opened as the session runs.
    SDocUnitsServices app;
    RegisterLiveToolsRunner(&frame.window, [this] { return &doc; });
    const auto readTool = [&](const CVekfile* run, std::string& sequence, std::string& received) {
        auto* radio = static_cast<CRealTimeToolRax21Dlg*>(GetLiveRealTimeTool(true));
        for (int i = 0; radio != nullptr && run != nullptr && i < radio->GetLoggerCount(); ++i)
            if (radio->GetLoggerId(i) == static_cast<unsigned>(run->GetLoggerNumber()) && radio->GetPanel(i) != nullptr) {
                sequence = radio->GetPanel(i)->m_strRow4Value.GetString();
                received = radio->GetPanel(i)->m_strRow6Value.GetString();
            }
    };
    QElapsedTimer inPhase;
    inPhase.start();
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const CVekfile* run = doc.GetLiveRun();
        const int samples = run != nullptr && run->GetProbeCount() > 0 ? run->GetProbeResult(0)->GetSampleCount() : 0;
        if (run != nullptr && !toolShown) {
            toolShown = true;
            doc.OnCmdMsg(ID_REAL_TIME_TOOL, nullptr);
        }
        if (inPhase.elapsed() > 20000 && phase != kDone) {
            ADD_FAILURE() << "stopped waiting in phase " << phase << " at " << samples << " samples";
            phase = kDone;
            doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
            return;
        }
        switch (phase) {
        case kHearing:
            // Long enough for the logger's number to pass the one it counts
            // to after it is back.
            if (samples < 60)
                return;
            samplesAtPull = samples;
            {
                std::string sequence;
                readTool(run, sequence, receivedBeforePull);
            }
            receiver.reset();
            simulator.reset();
            usb.paths.clear();
            doc.HandleDeviceChange();
            phase = kPulledOut;
            inPhase.restart();
            return;
        case kPulledOut:
            // Two seconds away, then the receiver is back on the bus.
            if (inPhase.elapsed() < 2000)
                return;
            simulator = std::make_unique<SimulatorProcess>(receiverSettings);
            receiver = std::make_unique<CScopedPtyUsbDevice>(simulator->SlavePath());
            usb.PlugReceiver();
            doc.HandleDeviceChange();
            phase = kBack;
            inPhase.restart();
            return;
        case kBack:
            if (samples < samplesAtPull + 40)
                return;
            samplesWhenBack = samples;
            readTool(run, sequenceShown, receivedShown);
            phase = kDone;
            doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
            return;
        case kDone: return;
        }
    });
    watch.start(20);
    WhileLoggerWatched(manager, [&] { doc.OnCmdMsg(ID_START_MONITORING, nullptr); });
    watch.stop();
    UnregisterLiveToolsRunner();
    doc.SetLiveMeasurementsWindow(nullptr);
    ASSERT_EQ(phase, kDone);
    ASSERT_GT(samplesWhenBack, samplesAtPull);
    // Before the pull every frame was heard; counted afresh from 1, the
    // logger's number now is far below the one it had reached, and the
    // share received counts the frames not heard.
    EXPECT_EQ(receivedBeforePull, "100%");
    ASSERT_FALSE(sequenceShown.empty()) << "the radio tool shows the logger";
    EXPECT_LT(std::stol(sequenceShown), samplesAtPull) << sequenceShown;
    EXPECT_NE(receivedShown, "100%") << receivedShown;
    EXPECT_FALSE(receivedShown.empty());
    EXPECT_FALSE(doc.IsRealTimeModeActive());
    const CVekfile* kept = doc.GetVekfile();
    ASSERT_NE(kept, nullptr);
    const CProbeResult* probe = kept->GetProbeResult(0);
    ASSERT_NE(probe, nullptr);
    // Heard (the frames on their way when it was pulled out among it), a
    // gap of no value for the seconds it was away (frames of 100 ms: at
    // least ten), then heard again.
    int heard = samplesAtPull;
    while (heard < probe->GetSampleCount() && !IsUnsetSample(probe->GetValue(static_cast<unsigned>(heard))))
        ++heard;
    // A program running behind (a sanitizer build on a busy machine) takes
    // in up to a second of frames that were on their way.
    EXPECT_LE(heard, samplesAtPull + 10) << "readings went on while the receiver was away";
    int gap = 0;
    for (int i = heard; i < probe->GetSampleCount() && IsUnsetSample(probe->GetValue(static_cast<unsigned>(i))); ++i)
        ++gap;
    EXPECT_GE(gap, 10) << "of " << probe->GetSampleCount() << " samples, heard to " << heard;
    for (int i = 0; i < samplesAtPull; ++i)
        ASSERT_FALSE(IsUnsetSample(probe->GetValue(static_cast<unsigned>(i)))) << i;
    EXPECT_FALSE(IsUnsetSample(probe->GetValue(static_cast<unsigned>(probe->GetSampleCount() - 1))));
    doc.CloseAllEntries();
}

TEST(ResetScreens, EachLoggerTypeHasItsScreenAndCancelRule)
{
    kalvix::ui::test::App();
    enum EInterval { kTaken, kZeroIsTwoSeconds, kUnchanged };
    struct SCase
    {
        int type;
        const char* screen;  // null: no screen
        bool okOnly;
        EInterval interval;
    };
    const SCase cases[] = {
        {2, "CResetScreenTVEK", true, kTaken},             {3, "CResetScreenTVEK", true, kTaken},
        {7, "CResetScreenMemvekXL", true, kTaken},
        {4, "CResetScreenDlg9000", true, kTaken},          {8, "CResetScreenDlg9000", true, kTaken},
        {12, "CResetScreenDlg9000", true, kTaken},         {14, "CResetScreenDlg9000", true, kTaken},
        {9, "CResetScreenVantrel11Dlg", true, kTaken},     {10, "CResetScreenMultiVek21Dlg", false, kZeroIsTwoSeconds},
        {11, "CResetScreenAmbrel", true, kTaken},          {16, "CResetScreenVantrel21Dlg", false, kZeroIsTwoSeconds},
        {17, "CResetScreenVantrel21Dlg", false, kZeroIsTwoSeconds},
        {20, "CResetScreenVantrel21Dlg", false, kZeroIsTwoSeconds},
        {18, "CResetScreenAmbrel2", true, kZeroIsTwoSeconds},
        {21, "CResetScreenTVek6Dlg", false, kTaken},       {22, "CResetScreenNivo12Dlg", false, kUnchanged},
        {19, "CResetScreenMemvekOrbix2Dlg", false, kUnchanged},
        {24, "CResetScreenAmbrel3", false, kUnchanged},
        {23, "CResetScreenQuorlinDlg", true, kZeroIsTwoSeconds},
        {25, "CResetScreenQuorlinDlg", true, kZeroIsTwoSeconds},
        {26, "CResetScreenQuorlinDlg", true, kZeroIsTwoSeconds},
        {1, nullptr, false, kUnchanged},                   {5, nullptr, false, kUnchanged},
        {6, nullptr, false, kUnchanged},                   {13, nullptr, false, kUnchanged},
        {27, nullptr, false, kUnchanged},
    };
    for (const SCase& c : cases) {
        for (const int result : {IDOK, IDCANCEL, IDABORT}) {
            SCOPED_TRACE(testing::Message() << "type " << c.type << ", result " << result);
            CKalvixDoc doc;
            std::vector<std::string> shown;
            long long screenInterval = -1;
            std::vector<std::string> warnings;
            kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
                const std::string name = dialog.metaObject()->className();
                // The warning, in whichever message box the program uses.
                if (name == "CTuvelMessageBox" || qobject_cast<QMessageBox*>(&dialog) != nullptr) {
                    warnings.push_back(name);
                    return IDOK;
                }
                shown.push_back(name);
                if (auto* screen = dynamic_cast<CResetScreenDlg*>(&dialog))
                    screenInterval = screen->GetSampleInterval();
                return result;
            });
            const CKalvixDoc::SResetScreenAnswer answer = doc.ShowResetScreen(c.type, nullptr, nullptr);
            if (c.screen == nullptr) {
                EXPECT_EQ(answer.shown, 0);
                EXPECT_TRUE(shown.empty());
                EXPECT_EQ(doc.GetLiveSampleInterval(), 100);
                continue;
            }
            EXPECT_EQ(answer.shown, 1);
            EXPECT_EQ(shown, std::vector<std::string>{c.screen});
            const bool accepted = result == IDOK || (result == IDABORT && !c.okOnly);
            EXPECT_EQ(answer.accepted != 0, accepted);
            long long expected = 100;
            if (accepted && c.interval == kTaken)
                expected = screenInterval;
            else if (accepted && c.interval == kZeroIsTwoSeconds)
                expected = screenInterval == 0 ? 2000 : screenInterval;
            EXPECT_EQ(doc.GetLiveSampleInterval(), expected);
            const bool passFail = c.type == 19 || c.type == 24;
            EXPECT_EQ(warnings.size(), passFail && accepted ? 1u : 0u) << "no logger takes the pass/fail parameters";
            EXPECT_EQ(answer.completion, 0) << "no logger to count thermocouple interfaces on";
            if (c.type == 11 || c.type == 2 || c.type == 3 || c.type == 7) {
                EXPECT_EQ(answer.liveNow + answer.liveLater, 0) << "this family never goes live after a reset";
            }
            if (c.type == 2 || c.type == 3 || c.type == 7) {
                EXPECT_EQ(answer.mainsAnswer, 1) << "the CM screens never ask about the mains rejection";
            }
        }
    }
}

// The application, the program's options and a comms host, for the logger
// objects a reset screen programs.
struct SResetScreenLoggers
{
    QApplication& app = kalvix::ui::test::App();
    CGlobalOptions options;
    CScopedProgramOptions scope{&options};
    CFakeCommsHost host;
};

// What the CM screens edit reaches the logger object the reset programs
// (the document copies it in after setting the port up again); their
// interval becomes the live interval and no live session follows.
TEST(ResetScreens, TheCmScreensEditsReachTheLoggerObjectThatProgramsTheReset)
{
    SResetScreenLoggers installed;
    for (const int type : {2, 7}) {
        SCOPED_TRACE(type);
        CCommsManager manager(0, &installed.host);
        CLogger* logger = manager.GetLogger();
        logger->GetCapabilities()->GetAttributes()->SetLoggerType(type);
        CProbeProfile probes;
        for (int i = 0; i < 4; ++i) {
            CProbe probe;
            probe.SetIntervalMask(1);
            probes.AddProbe(probe);
        }
        logger->GetResetParameters()->SetProbeProfile(probes);
        CCommsManagerLink link(&manager);
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
            auto* screen = dynamic_cast<CResetScreenDlg*>(&dialog);
            if (screen == nullptr)
                return IDCANCEL;
            screen->SetDlgItemText(IDC_RESET_INTERVAL, CString("4"));
            screen->OnOK();
            return screen->GetEndCode();
        });
        CKalvixDoc doc;
        const CKalvixDoc::SResetScreenAnswer answer =
            doc.ShowResetScreen(type, &link, logger->GetCapabilities()->GetAttributes());
        ASSERT_EQ(answer.accepted, 1);
        EXPECT_EQ(answer.liveNow + answer.liveLater, 0);
        EXPECT_EQ(doc.GetLiveSampleInterval(), 4000);
        const CResetParameters* programmed = manager.GetLogger()->GetResetParameters();
        ASSERT_EQ(programmed->GetSampleProfile()->GetCount(), 1);
        EXPECT_EQ(programmed->GetSampleProfile()->GetProbeSampleIntervals(0)->GetInterval(0)->GetInterval(),
                  CMilliseconds(4000));
        EXPECT_EQ(programmed->GetProbeProfile()->GetProbeCount(), 4);
    }
}

// "Vek21NoTrigger" offers the start at once on the two-way family's
// screens the document's reset shows (the multi-logger screen and the
// one-event layout of the two-layout screen); without it the choice is not
// there.
TEST(ResetScreens, TheStartAtOnceIsOfferedWhenTheOptionsSaySo)
{
    SResetScreenLoggers installed;
    for (const int type : {10, 15}) {
        for (const int noTrigger : {1, 0}) {
            SCOPED_TRACE(std::to_string(type) + (noTrigger ? " start at once" : " no start at once"));
            installed.options.SetVek21NoTrigger(noTrigger);
            CCommsManager manager(0, &installed.host);
            CLogger* logger = manager.GetLogger();
            logger->GetCapabilities()->GetAttributes()->SetLoggerType(type);
            CCommsManagerLink link(&manager);
            int offered = -1;
            kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
                auto* screen = dynamic_cast<CResetScreenDlg*>(&dialog);
                if (screen == nullptr)
                    return IDCANCEL;
                offered = screen->GetDlgItem(IDC_RESET_START_NOW) != nullptr &&
                          !screen->GetDlgItem(IDC_RESET_START_NOW)->isHidden();
                return IDCANCEL;
            });
            CKalvixDoc doc;
            doc.SetOptions(&installed.options);
            CLoggerAttributes attributes;
            attributes.SetTriggerOptionB(1);
            doc.ShowResetScreen(type, &link, &attributes);
            EXPECT_EQ(offered, noTrigger);
            doc.SetOptions(nullptr);
        }
    }
}

// What reading the logger's radio module found is told on the reset screen
// once: the two-layout screens shown again in their other layout do not
// repeat it. Away from a receiver session the screen offers to follow the
// logger live over its lead.
TEST(ResetScreens, TheRadioModulesWarningIsGivenOnceAcrossLayouts)
{
    SResetScreenLoggers installed;
    for (const int type : {15, 25}) {
        SCOPED_TRACE(type);
        CCommsManager manager(0, &installed.host);
        CLogger* logger = manager.GetLogger();
        logger->GetCapabilities()->GetAttributes()->SetLoggerType(type);
        logger->GetCapabilities()->GetAttributes()->SetTriggerOptionA(1);
        logger->GetCapabilities()->GetAttributes()->SetTriggerOptionB(1);
        logger->GetCapabilities()->GetCommunicationCapabilities()->SetCanCommunicate(1);
        std::vector<int> warnings;
        std::vector<bool> liveOffered;
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
            if (auto* reading = dynamic_cast<CResetLoggerProgressDlg*>(&dialog)) {
                reading->m_iRadioModuleResult = 5464;
                return IDOK;
            }
            auto* screen = dynamic_cast<CResetScreenDlg*>(&dialog);
            if (screen == nullptr)
                return IDCANCEL;
            warnings.push_back(screen->m_nWarningStringId);
            liveOffered.push_back(screen->m_bMode1Allowed != 0);
            // Shown twice: the layout switched once, then closed.
            const int closing = warnings.size() == 2 ? 1 : 0;
            if (auto* twoLayouts = dynamic_cast<CResetScreenTVek21Dlg*>(screen))
                twoLayouts->m_bCloseFlag = closing;
            if (auto* quorlin = dynamic_cast<CResetScreenQuorlinDlg*>(screen))
                quorlin->m_bCloseFlag = closing;
            return warnings.size() == 2 ? IDCANCEL : IDOK;
        });
        CKalvixDoc doc;
        doc.SetOptions(&installed.options);
        EXPECT_EQ(doc.ProgramConnectedLogger(&manager, logger), IDCANCEL);
        EXPECT_EQ(warnings, (std::vector<int>{5464, 0}));
        EXPECT_EQ(liveOffered, (std::vector<bool>{true, true}));
        doc.SetOptions(nullptr);
    }
}

// The two-layout screen opens in the layout the logger's second trigger
// option asks for and switches layout each time it ends without its close
// flag, whatever the result (a cancel then does not cancel the reset);
// once it closes for good its result counts.
TEST(ResetScreens, TheTwoLayoutScreenSwitchesUntilItCloses)
{
    kalvix::ui::test::App();
    struct SCase
    {
        const char* name;
        int triggerOptionB;
        int lastResult;
        std::vector<UINT> layouts;
        int accepted;
    };
    const SCase cases[] = {
        {"several events first, accepted", 2, IDOK, {3071, 3070, 3071}, 1},
        {"one event first, cancelled at the end", 1, IDCANCEL, {3070, 3071, 3070}, 0},
    };
    CGlobalOptions options;
    // "Vek21NoTrigger" offers the start at once on the one-event layout.
    options.SetVek21NoTrigger(1);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CLoggerAttributes attributes;
        attributes.SetTriggerOptionB(c.triggerOptionB);
        CKalvixDoc doc;
        doc.SetOptions(&options);
        std::vector<UINT> layouts;
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
            auto* screen = dynamic_cast<CResetScreenTVek21Dlg*>(&dialog);
            EXPECT_NE(screen, nullptr);
            if (screen == nullptr)
                return IDCANCEL;
            layouts.push_back(screen->GetTemplateId());
            EXPECT_EQ(screen->m_bImmediateStart, screen->GetTemplateId() == 3070 ? 1 : 0);
            // Switched twice (once by a cancel), then closed.
            const bool closing = layouts.size() == 3;
            screen->m_bCloseFlag = closing ? 1 : 0;
            return closing ? c.lastResult : (layouts.size() == 1 ? IDOK : IDCANCEL);
        });
        const CKalvixDoc::SResetScreenAnswer answer = doc.ShowResetScreen(15, nullptr, &attributes);
        EXPECT_EQ(layouts, c.layouts);
        EXPECT_EQ(answer.shown, 1);
        EXPECT_EQ(answer.accepted, c.accepted);
    }
}

// The Quorlin screen opens in its extended layout when the logger holds
// several runs or events; ending it with the layout switch (OK, close flag
// clear) reopens it in the other layout, until it closes for good. Any
// other ending than OK cancels the reset, also while switching.
TEST(ResetScreens, TheQuorlinScreenSwitchesLayoutUntilItCloses)
{
    kalvix::ui::test::App();
    struct SCase
    {
        const char* name;
        int singleRun;       // the attributes' single-run flag
        int severalEvents;   // their second trigger option
        std::vector<int> switches;  // close flag per showing, last one ends
        int lastResult;
        std::vector<int> layouts;   // extended layout per showing
        int accepted;
    };
    const SCase cases[] = {
        {"several runs: extended first", 0, 1, {0, 0, 1}, IDOK, {1, 0, 1}, 1},
        {"several events: extended first", 1, 2, {0, 1}, IDOK, {1, 0}, 1},
        {"one run, one event: basic first", 1, 1, {0, 1}, IDOK, {0, 1}, 1},
        {"cancelled after a switch", 1, 1, {0, 0}, IDCANCEL, {0, 1}, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CLoggerAttributes attributes;
        attributes.SetTriggerOptionA(c.singleRun);
        attributes.SetTriggerOptionB(c.severalEvents);
        CKalvixDoc doc;
        std::vector<int> layouts;
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
            auto* screen = dynamic_cast<CResetScreenQuorlinDlg*>(&dialog);
            EXPECT_NE(screen, nullptr);
            if (screen == nullptr || layouts.size() >= c.switches.size())
                return IDCANCEL;
            layouts.push_back(screen->m_bMultiEvent);
            const size_t shown = layouts.size();
            screen->m_bCloseFlag = c.switches[shown - 1];
            return shown == c.switches.size() ? c.lastResult : IDOK;
        });
        const CKalvixDoc::SResetScreenAnswer answer = doc.ShowResetScreen(25, nullptr, &attributes);
        EXPECT_EQ(layouts, c.layouts);
        EXPECT_EQ(answer.accepted, c.accepted);
    }
}

// The Quorlin screen of a logger reached over Bluetooth offers to follow it
// live over that link (logging mode 3); over its lead, or beside a
// receiver session, it does not.
TEST(ResetScreens, TheQuorlinScreenOffersLiveOverBluetoothToALoggerReachedSo)
{
    SResetScreenLoggers installed;
    struct SCase
    {
        const char* name;
        int transport;
        int offered;
    };
    const SCase cases[] = {{"over Bluetooth", 1, 1}, {"over USB", 0, 0}, {"over a serial port", 2, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CCommsManager manager(0, &installed.host);
        CLogger* logger = manager.GetLogger();
        logger->GetCapabilities()->GetAttributes()->SetLoggerType(26);
        logger->SetTransportType(c.transport);
        logger->GetCapabilities()->GetCommunicationCapabilities()->SetSecondTelemetryFlag(1);
        CCommsManagerLink link(&manager);
        int offered = -1;
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
            if (auto* screen = dynamic_cast<CResetScreenQuorlinDlg*>(&dialog))
                offered = screen->m_bMode3Allowed;
            return IDCANCEL;
        });
        CKalvixDoc doc;
        doc.ShowResetScreen(26, &link, logger->GetCapabilities()->GetAttributes());
        EXPECT_EQ(offered, c.offered);
    }
}

// Reset Logger on the port: a type 18 is asked its changing state (its
// battery) before the reading dialog opens; other types are not.
TEST(ResetOnPty, AType18TellsItsStateBeforeTheReadingDialog)
{
    kalvix::ui::test::App();
    constexpr int kPort = 64;
    for (const int loggerType : {18, 16}) {
        SCOPED_TRACE(loggerType);
        SSimulatorLog log;
        SimulatorProcess simulator(
            {"--persona", "vek21-16", "--logger-type", std::to_string(loggerType), "--log", log.path});
        ASSERT_FALSE(simulator.SlavePath().empty());
        CDocumentOnPty onPty(kPort, simulator.SlavePath());
        CKalvixDoc& doc = onPty.doc;
        bool readingShown = false;
        bool stateAskedBefore = false;
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
            if (!readingShown && dynamic_cast<CResetLoggerProgressDlg*>(&dialog) != nullptr) {
                readingShown = true;
                const std::vector<std::string> lines = log.Lines();
                stateAskedBefore = std::find(lines.begin(), lines.end(), "BATT") != lines.end();
            }
            return IDCANCEL;
        });
        doc.ResetLogger();
        EXPECT_TRUE(readingShown);
        EXPECT_EQ(stateAskedBefore, loggerType == 18);
        EXPECT_FALSE(doc.IsBusy());
    }
}

} // namespace
} // namespace kalvix_doc_reset_test
