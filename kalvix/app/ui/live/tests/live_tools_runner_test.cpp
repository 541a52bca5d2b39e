// The live tool windows behind the document's requests: the live
// measurements window is made hidden when a session starts and kept by the
// document, the toggles show and hide the windows, the session's end hides
// them all, and a change of language makes them again with the radio
// tool's loggers and the shown measurements window.
#include "kalvix/app/command_requests.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/ui/tests/live_packet_fixture.h"
#include "kalvix/comms/layer/comms_event_handler.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/telemetry/telemetry_status.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/ui/live/logger_info_mimic.h"
#include "kalvix/controls/ui/displays/real_time_control_bank.h"
#include "kalvix/controls/ui/probe_combo_box.h"
#include "kalvix/foundation/string_table.h"
#include "platform/ui/qt_convert.h"
#include "kalvix/controls/ui/displays/real_time_led_control.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/controls/ui/displays/real_time_led_control.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/live/live_tools_runner.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/comms/ui/live/real_time_tool_dlg.h"
#include "kalvix/comms/telemetry/radio_receiver.h"
#include "kalvix/comms/telemetry/radio_receiver_network.h"
#include "kalvix/comms/ui/live/real_time_tool_rax21_dlg.h"
#include "kalvix/comms/ui/receiver_mimic.h"
#include "kalvix/foundation/ini_file.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/ui/live_measurements_dlg.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>

#include <cstdint>
#include <fstream>

namespace live_tools_runner_test {

using namespace app_ui_fixture;

// A monitoring session's link for the document: a logger behind a host
// without Bluetooth or USB, the oven installation's features, and every
// question answered No; the document is let go again at the end.
struct SMonitoringLink
{
    explicit SMonitoringLink(CKalvixDoc& document) : doc(document)
    {
        host.settings.enableBluetooth = 0;
        host.settings.alwaysOverrideWithUsb = 0;
        doc.SetCustomizeableFeatures(&features);
        doc.RegisterCommsEventHandlers(&manager);
    }
    ~SMonitoringLink()
    {
        doc.UnregisterCommsEventHandlers();
        doc.SetCustomizeableFeatures(nullptr);
    }
    SMonitoringLink(const SMonitoringLink&) = delete;
    SMonitoringLink& operator=(const SMonitoringLink&) = delete;

    CKalvixDoc& doc;
    CFakeCommsHost host;
    CCommsManager manager{0, &host};
    CCustomizeableFeatures features{kProductOven};
    kalvix::ui::CScopedMessageBoxHandler answer{[](const kalvix::ui::SMessageBoxRequest&) { return IDNO; }};
};

// The document's own communications manager with a logger object that a
// test programs; the document lets it go at the end.
struct SProgrammedLink
{
    explicit SProgrammedLink(CKalvixDoc& document) : doc(document)
    {
        doc.SetCommsManager(&manager);
        manager.CreateLogger();
    }
    ~SProgrammedLink() { doc.SetCommsManager(nullptr); }
    SProgrammedLink(const SProgrammedLink&) = delete;
    SProgrammedLink& operator=(const SProgrammedLink&) = delete;

    CKalvixDoc& doc;
    CFakeCommsHost host;
    CCommsManager manager{0, &host};
};

class LiveToolsRunnerTest : public ::testing::Test
{
protected:
    LiveToolsRunnerTest()
    {
        options.SetIniFile(folder.Path("Vantrel.ini"));
        doc.SetFrame(&frame);
        doc.SetOptions(&options);
        doc.AddView(&view);
        services.options = &options;
        services.unitsFormatter = &units;
        doc.GetApplicationHooks().languages = [this](std::vector<int>& languages, int& current) {
            languages = {2, 5};
            current = inUse;
        };
        doc.GetApplicationHooks().setLanguage = [this](int code) { inUse = code; };
        RegisterLiveToolsRunner(&frame.window, [this] { return &doc; });
    }
    ~LiveToolsRunnerTest() override
    {
        UnregisterLiveToolsRunner();
        doc.SetLiveMeasurementsWindow(nullptr);
        doc.SetFrame(nullptr);
    }
    void Run(UINT id) { doc.OnCmdMsg(id, nullptr); }
    bool Visible(QWidget* window) const { return window != nullptr && window->isVisible(); }

    ScratchFolder folder;
    CGlobalOptions options{kProductOven};
    CUnitsFormatter units;
    CFakeAppServices services;
    FakeFrame frame;
    RecordingView view;
    CKalvixDoc doc;
    int inUse = 2;
    CScopedCommandRunner<SLanguageChoiceRequest> choice{[this](SLanguageChoiceRequest&) {
        options.SetCurrentlySelectedLanguage(5);
        return IDOK;
    }};
};

TEST_F(LiveToolsRunnerTest, TheTogglesShowAndHideTheWindowsAndTheSessionsEndHidesThem)
{
    for (const bool radio : {true, false}) {
        SCOPED_TRACE(radio);
        options.SetUseNewTelemetrySystem(radio ? 1 : 0);
        doc.ResetLiveTools();
        CLiveMeasurementsDlg* live = doc.GetLiveMeasurementsWindow();
        ASSERT_NE(live, nullptr) << "made when the session starts";
        EXPECT_FALSE(live->isVisible());
        ASSERT_NE(GetLiveRealTimeTool(radio), nullptr);
        EXPECT_FALSE(Visible(GetLiveRealTimeTool(radio)));

        doc.SetRealTimeSession(true);
        Run(ID_REAL_TIME_TOOL);
        EXPECT_TRUE(Visible(GetLiveRealTimeTool(radio)));
        EXPECT_TRUE(doc.IsRealTimeToolShown());
        Run(ID_LIVE_MEASUREMENTS_WINDOW);
        EXPECT_EQ(doc.GetLiveMeasurementsWindow(), live) << "the same window again";
        EXPECT_TRUE(live->isVisible());
        Run(ID_LIVE_MEASUREMENTS_WINDOW);
        EXPECT_FALSE(live->isVisible());
        Run(ID_LIVE_MEASUREMENTS_WINDOW);
        // Hidden by the tool's own button, the command loses its check and
        // shows the tool again.
        GetLiveRealTimeTool(radio)->hide();
        EXPECT_FALSE(doc.GetCommandState().realTimeToolVisible);
        Run(ID_REAL_TIME_TOOL);
        EXPECT_TRUE(Visible(GetLiveRealTimeTool(radio)));
        EXPECT_TRUE(doc.GetCommandState().realTimeToolVisible);

        doc.HideLiveTools();
        EXPECT_FALSE(Visible(GetLiveRealTimeTool(radio)));
        EXPECT_FALSE(live->isVisible());
        EXPECT_FALSE(doc.IsRealTimeToolShown());
        doc.SetRealTimeSession(false);
    }
}

TEST_F(LiveToolsRunnerTest, ALanguageChangeMakesTheWindowsAgainWithWhatTheyShowed)
{
    options.SetUseNewTelemetrySystem(1);
    doc.SetRealTimeSession(true);
    doc.ResetLiveTools();
    Run(ID_REAL_TIME_TOOL);
    Run(ID_LIVE_MEASUREMENTS_WINDOW);
    auto* radio = static_cast<CRealTimeToolRax21Dlg*>(GetLiveRealTimeTool(true));
    for (const std::uint16_t id : {7, 3}) {
        radio->AddLogger(id);
        radio->SetLoggerName(id == 7 ? "Logger A" : "Logger B", id);
        radio->SetLoggerInterval(id == 7 ? 500 : 1000, id);
    }
    doc.GetLiveMeasurementsWindow()->m_nSelectedTransmitter = 3;
    const int lines = radio->GetLoggerCount();
    ASSERT_GE(lines, 2);
    QPointer<QWidget> oldTool(radio);

    Run(ID_CHANGE_LANGUAGE);
    ASSERT_EQ(inUse, 5);
    auto* rebuilt = static_cast<CRealTimeToolRax21Dlg*>(GetLiveRealTimeTool(true));
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_TRUE(oldTool.isNull()) << "the old window was taken down";
    ASSERT_EQ(rebuilt->GetLoggerCount(), lines);
    EXPECT_EQ(rebuilt->GetLoggerId(lines - 2), 7);
    EXPECT_EQ(rebuilt->GetLoggerName(lines - 2), CString("Logger A"));
    EXPECT_EQ(rebuilt->GetLoggerId(lines - 1), 3);
    EXPECT_EQ(rebuilt->GetLoggerInterval(lines - 1), 1000);
    EXPECT_TRUE(rebuilt->isVisible()) << "shown again as it was";
    CLiveMeasurementsDlg* live = doc.GetLiveMeasurementsWindow();
    ASSERT_NE(live, nullptr);
    EXPECT_TRUE(live->isVisible());
    EXPECT_EQ(live->m_nSelectedTransmitter, 3);
}

// The radio tool as the session makes it: the developer option's bit 0x20
// gives its receiver pictures their diagnostics lines, its close button
// takes the document's check mark off the tool's command, and the service
// gesture (Shift and a double click in the bottom left corner) opens the raw
// telemetry window with a short tone.
TEST_F(LiveToolsRunnerTest, TheRadioToolClosesItsCommandsCheckAndOpensTheRawTelemetryWindow)
{
    struct Case {
        const char* name;
        int mask;
        int diagnostics;
    };
    const Case cases[] = {{"no diagnostics bit", 0x1F, 0}, {"diagnostics bit", 0x20, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnregisterLiveToolsRunner();
        RegisterLiveToolsRunner(&frame.window, [this] { return &doc; });
        const std::string ini = folder.Path("Debug.ini");
        std::ofstream(ini) << "[DEBUG]\nRTDebugMask=" << c.mask << "\n";
        CGlobalDebugOptions debug;
        debug.SetIniFile(ini);
        ASSERT_TRUE(debug.Load());
        services.debugOptions = &debug;
        options.SetUseNewTelemetrySystem(1);
        doc.SetRealTimeSession(true);
        doc.ResetLiveTools();
        auto* radio = static_cast<CRealTimeToolRax21Dlg*>(GetLiveRealTimeTool(true));
        ASSERT_NE(radio, nullptr);
        EXPECT_EQ(radio->m_bDiagnostics, c.diagnostics);

        Run(ID_REAL_TIME_TOOL);
        ASSERT_TRUE(Visible(radio));
        EXPECT_TRUE(doc.GetCommandState().realTimeToolVisible);
        radio->OnClose();
        EXPECT_FALSE(radio->isVisible());
        EXPECT_FALSE(doc.GetCommandState().realTimeToolVisible) << "closed by its own button";
        Run(ID_REAL_TIME_TOOL);

        std::vector<bool> rawRequests;
        std::vector<std::pair<UINT, UINT>> tones;
        kalvix::ui::CScopedToneHandler tone{[&tones](UINT f, UINT d) { tones.emplace_back(f, d); }};
        CScopedCommandRunner<SRawTelemetryWindowRequest> raw{[&rawRequests](SRawTelemetryWindowRequest& r) {
            rawRequests.push_back(r.show);
            return 1;
        }};
        const QPoint corner(40, radio->height() - 20);
        QMouseEvent plain(QEvent::MouseButtonDblClick, corner, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(radio, &plain);
        EXPECT_TRUE(rawRequests.empty()) << "not without Shift";
        QMouseEvent shifted(QEvent::MouseButtonDblClick, corner, Qt::LeftButton, Qt::LeftButton,
                            Qt::ShiftModifier);
        QApplication::sendEvent(radio, &shifted);
        EXPECT_EQ(rawRequests, std::vector<bool>{true});
        EXPECT_EQ(tones, (std::vector<std::pair<UINT, UINT>>{{1000, 100}}));
        doc.HideLiveTools();
        doc.SetRealTimeSession(false);
        services.debugOptions = nullptr;
    }
}

// A monitoring session feeds the real-time tool in use as its loggers
// report, whether or not the tool is shown: the radio tool gets a line for
// each transmitter heard (the first takes the line the session starts
// with), the logger's name and interval, and each transmitter's status on
// its own line; the one-logger tool shows the shown logger's sequence and
// readings.
TEST_F(LiveToolsRunnerTest, AMonitoringSessionFeedsTheRealTimeToolInUse)
{
    SMonitoringLink link(doc);
    CCommsManager& manager = link.manager;
    const auto sendStatus = [&manager](std::uint16_t transmitter, long sequence) {
        CTelemetryStatus status;
        status.SetTransmitter(transmitter);
        status.SetSequenceId(sequence);
        status.SetBatteryLevel(80);
        DispatchTelemetryStatus(manager, status);
    };
    const auto announce = [](CLogger* logger, std::uint16_t transmitter, long long intervalMs) {
        logger->ReportNewTransmitter(transmitter);
        CLoggerAttributes attributes;
        attributes.SetIdentityString(CString(std::to_string(transmitter).c_str()), 0);
        logger->ReportAttributesAndTrigger(&attributes, nullptr);
        ReportLiveLoggerProfiles(*logger, 2, intervalMs);
    };
    for (const bool radioTool : {true, false}) {
        SCOPED_TRACE(radioTool ? "radio tool" : "one-logger tool");
        options.SetUseNewTelemetrySystem(radioTool ? 1 : 0);
        doc.m_runLiveLoop = [&](CLogger* logger) {
            // Fed while hidden as well: the radio tool is shown only later.
            if (!radioTool)
                Run(ID_REAL_TIME_TOOL);
            // Each frame: its transmitter, its status, then its readings.
            announce(logger, 11, 1000);
            announce(logger, 22, 500);
            const auto frame = [&](std::uint16_t transmitter, long sequence, std::vector<double> readings) {
                logger->ReportNewTransmitter(transmitter);
                sendStatus(transmitter, sequence);
                DispatchLivePacket(manager, readings);
            };
            frame(11, 5, {10.5, 11.5});
            if (radioTool)
                Run(ID_REAL_TIME_TOOL);
            frame(22, 9, {30.5, 31.5});
            frame(11, 6, {20.5, 21.5});
            // A logger that never tells its name is shown by its number.
            if (radioTool)
                frame(33, 2, {50.5, 51.5});
            logger->ReportNewTransmitter(22);
            DispatchLivePacket(manager, {40.5, 41.5});
            [&] {
            if (radioTool) {
                auto* radio = static_cast<CRealTimeToolRax21Dlg*>(GetLiveRealTimeTool(true));
                ASSERT_NE(radio, nullptr);
                ASSERT_EQ(radio->GetLoggerCount(), 3);
                EXPECT_EQ(radio->GetLoggerId(0), 11);
                EXPECT_EQ(radio->GetLoggerId(1), 22);
                EXPECT_EQ(radio->GetLoggerId(2), 33);
                // A panel's header holds six characters: a logger named
                // in the program's wording shows its number there.
                EXPECT_EQ(radio->GetLoggerName(0), CString("11"));
                EXPECT_EQ(radio->GetLoggerName(1), CString("22"));
                EXPECT_EQ(radio->GetLoggerName(2), CString("33"));
                EXPECT_EQ(radio->GetPanel(2)->m_strHeaderValue, CString("33"));
                EXPECT_EQ(radio->GetLoggerInterval(0), 1000);
                EXPECT_EQ(radio->GetLoggerInterval(1), 500);
                EXPECT_EQ(radio->GetPanel(0)->m_strRow4Value, CString("6"));
                EXPECT_EQ(radio->GetPanel(1)->m_strRow4Value, CString("9"));
                EXPECT_EQ(radio->GetPanel(1)->m_strHeaderValue, CString("22"));
                EXPECT_EQ(radio->m_bNetworkMode, 1) << "the loggers are heard through the receiver";
            } else {
                auto* cable = static_cast<CRealTimeToolDlg*>(GetLiveRealTimeTool(false));
                ASSERT_NE(cable, nullptr);
                EXPECT_EQ(cable->GetSelectedLogger(), 11);
                EXPECT_EQ(cable->GetSequenceDisplay()->GetText(), CString("6"));
                ASSERT_EQ(cable->GetBank()->GetControlCount(), 2);
                CString text;
                double value = 0;
                cable->GetBank()->GetControl(1)->GetValue(text, value);
                EXPECT_EQ(text.str(), units.FormatTemperature(21.5)) << "the shown logger's readings only";
            }
            }();
            doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
            return 1;
        };
        doc.OnCmdMsg(ID_START_MONITORING, nullptr);
        EXPECT_FALSE(doc.IsRealTimeModeActive());
        doc.CloseAllEntries();
    }
}

// A session over a programmed logger starts the one-logger tool with that
// logger: a LED per probe, its interval, the old loggers' type labels and
// the logger's own temperature limit as the temperature bar's scale.
TEST_F(LiveToolsRunnerTest, TheOneLoggerToolStartsWithTheProgrammedLogger)
{
    SProgrammedLink link(doc);
    CCommsManager& manager = link.manager;
    options.SetUseNewTelemetrySystem(0);
    struct Case
    {
        int type;
        int probes;
        double limit;
        bool labels;
        double scale;
    };
    for (const Case& c : {Case{2, 3, 0.0, true, 70.0}, Case{9, 4, 0.0, true, 115.0}, Case{23, 25, 95.0, false, 95.0},
                          Case{23, 0, 95.0, false, 0.0}}) {
        SCOPED_TRACE(c.type * 100 + c.probes);
        CLogger* logger = manager.GetLogger();
        logger->GetCapabilities()->GetAttributes()->SetLoggerType(c.type);
        logger->GetCapabilities()->GetAttributes()->SetMaximumWorkingTemperature(CDegreesC(c.limit, kUnitCelsius));
        CProbeProfile probes;
        CProbeSampleIntervals intervals;
        intervals.AddInterval(CSampleInterval(CMilliseconds(2000), 0, CMilliseconds(0)));
        for (int p = 0; p < c.probes; ++p)
            probes.AddProbe(CProbe());
        CSampleProfile samples;
        samples.AddProbeSampleIntervals(intervals);
        logger->GetResetParameters()->SetProbeProfile(probes);
        logger->GetResetParameters()->SetSampleProfile(samples);
        doc.ResetLiveTools();
        auto* cable = static_cast<CRealTimeToolDlg*>(GetLiveRealTimeTool(false));
        ASSERT_NE(cable, nullptr);
        if (c.probes == 0) {
            EXPECT_EQ(cable->GetLoggerCount(), 0) << "a logger not known yet waits for its packets";
            continue;
        }
        EXPECT_EQ(cable->GetLoggerCount(), 1);
        EXPECT_EQ(cable->GetBank()->GetControlCount(), std::min(c.probes, CRealTimeToolDlg::kMaxProbes));
        EXPECT_EQ(!cable->GetDlgItem(CRealTimeToolDlg::IDC_TYPE1)->isHidden(), c.labels);
        // The limits by type come with the first good status.
        cable->show();
        CTelemetryStatus status;
        status.Track().loggerType = c.type;
        status.SetPacketState(0);
        status.SetDisplayFlags(0x3);
        status.SetSequenceId(1);
        cable->UpdateTelemetryStatus(nullptr, &status);
        EXPECT_DOUBLE_EQ(cable->GetTemperatureBar()->GetMaximum(), c.scale);
        cable->hide();
    }
}

// The one-logger tool's correction marks follow whether the shown run's
// readings are corrected, packet by packet; the session's end empties its
// table of loggers.
TEST_F(LiveToolsRunnerTest, TheOneLoggerToolMarksACorrectedRunAndForgetsItsLoggersAtTheEnd)
{
    SMonitoringLink link(doc);
    CCommsManager& manager = link.manager;
    options.SetUseNewTelemetrySystem(0);
    std::vector<bool> marks;
    doc.m_runLiveLoop = [&](CLogger* logger) {
        logger->ReportNewTransmitter(11);
        ReportLiveLoggerProfiles(*logger, 2, 1000);
        auto* cable = static_cast<CRealTimeToolDlg*>(GetLiveRealTimeTool(false));
        if (cable == nullptr)
            return 0;
        for (const bool corrected : {false, true, false}) {
            if (CVekfile* run = doc.GetLiveRun(); run != nullptr)
                run->SetLoggerMeasurementCorrection(corrected ? new CMeasurementCorrection : nullptr, false);
            DispatchLivePacket(manager, {10.5, 11.5});
            marks.push_back(!cable->GetDlgItem(CRealTimeToolDlg::IDC_CORRECTION1)->isHidden());
        }
        EXPECT_GT(cable->GetLoggerCount(), 0);
        doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
        return 1;
    };
    doc.OnCmdMsg(ID_START_MONITORING, nullptr);
    EXPECT_EQ(marks, (std::vector<bool>{false, true, false}));
    auto* cable = static_cast<CRealTimeToolDlg*>(GetLiveRealTimeTool(false));
    ASSERT_NE(cable, nullptr);
    EXPECT_EQ(cable->GetLoggerCount(), 0);
    doc.CloseAllEntries();
}

// Two loggers heard in a monitoring session: the one-logger tool's combo box
// names each by the serial number in its logger text, and the logger the
// user picks there is the one whose readings the LEDs show, a LED for each
// of its 24 channels.
TEST_F(LiveToolsRunnerTest, TheOneLoggerToolNamesTheSetsLoggersAndShowsThePickedOnesReadings)
{
    SMonitoringLink link(doc);
    CCommsManager& manager = link.manager;
    options.SetUseNewTelemetrySystem(0);
    const std::string prefix = LoadStringText(33065);
    doc.m_runLiveLoop = [&](CLogger* logger) {
        Run(ID_REAL_TIME_TOOL);
        const auto announce = [&](std::uint16_t transmitter, const char* identity, int probes) {
            logger->ReportNewTransmitter(transmitter);
            CLoggerAttributes attributes;
            attributes.SetIdentityString(CString(identity), 0);
            logger->ReportAttributesAndTrigger(&attributes, nullptr);
            ReportLiveLoggerProfiles(*logger, probes, 1000);
        };
        const auto frame = [&](std::uint16_t transmitter, long sequence, std::vector<double> readings) {
            logger->ReportNewTransmitter(transmitter);
            CTelemetryStatus status;
            status.SetTransmitter(transmitter);
            status.SetSequenceId(sequence);
            status.SetBatteryLevel(80);
            DispatchTelemetryStatus(manager, status);
            DispatchLivePacket(manager, readings);
        };
        announce(11, "VK-1234-A", 2);
        announce(22, "VK-5678-B", 24);
        const auto channels = [](double first) {
            std::vector<double> readings;
            for (int c = 0; c < 24; ++c)
                readings.push_back(first + c);
            return readings;
        };
        frame(11, 5, {10.5, 11.5});
        frame(22, 6, channels(30.5));
        // The tool paints with the run shown as the program's current run.
        services.currentRun = doc.GetLiveRun();
        QApplication::processEvents();
        auto* cable = static_cast<CRealTimeToolDlg*>(GetLiveRealTimeTool(false));
        [&] {
            ASSERT_NE(cable, nullptr);
            ASSERT_TRUE(cable->isVisible());
            CMultipleLoggerComboBox* combo = cable->GetLoggerCombo();
            ASSERT_EQ(combo->count(), 2);
            EXPECT_TRUE(combo->isVisible());
            EXPECT_EQ(kalvix::ui::ToCString(combo->itemText(0)).str(), prefix + "1234");
            EXPECT_EQ(kalvix::ui::ToCString(combo->itemText(1)).str(), prefix + "5678");
            EXPECT_EQ(cable->GetSelectedLogger(), 11);

            combo->setCurrentIndex(1);
            EXPECT_EQ(cable->GetSelectedLogger(), 22);
            ASSERT_EQ(cable->GetBank()->GetControlCount(), 24);
            frame(22, 7, channels(40.5));
            frame(11, 8, {60.5, 61.5});
            CString text;
            double value = 0;
            cable->GetBank()->GetControl(23)->GetValue(text, value);
            EXPECT_EQ(text.str(), units.FormatTemperature(63.5));
            cable->GetBank()->GetControl(0)->GetValue(text, value);
            EXPECT_EQ(value, 40.5) << "the other logger's readings are not shown";
            EXPECT_EQ(cable->GetSequenceDisplay()->GetText(), CString("7"));
        }();
        doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
        return 1;
    };
    doc.OnCmdMsg(ID_START_MONITORING, nullptr);
    services.currentRun = nullptr;
    EXPECT_FALSE(doc.IsRealTimeModeActive());
    doc.CloseAllEntries();
}

// A session over a logger just programmed starts the radio tool counting
// down the logger's interval on the line the logger takes when first heard;
// a logger whose interval is not known leaves the line waiting.
TEST_F(LiveToolsRunnerTest, TheRadioToolCountsDownTheProgrammedInterval)
{
    SProgrammedLink link(doc);
    options.SetUseNewTelemetrySystem(1);
    for (const long long interval : {5000LL, 0LL}) {
        SCOPED_TRACE(interval);
        CLogger* logger = link.manager.GetLogger();
        CSampleProfile samples;
        if (interval > 0) {
            CProbeSampleIntervals intervals;
            intervals.AddInterval(CSampleInterval(CMilliseconds(interval), 0, CMilliseconds(0)));
            samples.AddProbeSampleIntervals(intervals);
        }
        logger->GetResetParameters()->SetSampleProfile(samples);
        doc.ResetLiveTools();
        auto* radio = static_cast<CRealTimeToolRax21Dlg*>(GetLiveRealTimeTool(true));
        ASSERT_NE(radio, nullptr);
        ASSERT_EQ(radio->GetLoggerCount(), 1);
        EXPECT_EQ(radio->GetLoggerInterval(0), interval);
        // The logger heard takes the line with its interval.
        SLiveToolsUpdate heard;
        heard.kind = SLiveToolsUpdate::kTransmitter;
        heard.transmitter = 21;
        EXPECT_EQ(CCommandRunners::Run(heard).value_or(0), 1);
        EXPECT_EQ(radio->GetLoggerCount(), 1);
        EXPECT_EQ(radio->GetLoggerId(0), 21);
        EXPECT_EQ(radio->GetLoggerInterval(0), interval);
    }
}

// The radio tool opened for a logger that is not heard through receivers
// (a session over the logger's own lead) leaves its network mode; for a
// logger heard through them it keeps it.
TEST_F(LiveToolsRunnerTest, TheRadioToolsNetworkModeFollowsTheLoggersReceiverUse)
{
    SProgrammedLink link(doc);
    CCommsManager& manager = link.manager;
    options.SetUseNewTelemetrySystem(1);
    doc.SetRealTimeSession(true);
    for (const int receiver : {1, 0}) {
        SCOPED_TRACE(receiver);
        manager.GetLogger()->SetRealTimeReceiverMode(receiver);
        doc.ResetLiveTools();
        auto* radio = static_cast<CRealTimeToolRax21Dlg*>(GetLiveRealTimeTool(true));
        ASSERT_NE(radio, nullptr);
        radio->m_bNetworkMode = 1;
        Run(ID_REAL_TIME_TOOL);
        EXPECT_TRUE(Visible(radio));
        EXPECT_EQ(radio->m_bNetworkMode, receiver);
        Run(ID_REAL_TIME_TOOL);
    }
    doc.SetRealTimeSession(false);
}

// When a logger reports during a monitoring session, the radio tool's
// network mode follows the logger's receiver use: heard through receivers
// it is on, over the logger's own lead it goes off, the network area opened
// again either way.
TEST_F(LiveToolsRunnerTest, AReceiverReportSetsTheRadioToolsNetworkMode)
{
    SMonitoringLink link(doc);
    CCommsManager& manager = link.manager;
    options.SetUseNewTelemetrySystem(1);
    for (const int receiver : {0, 1}) {
        SCOPED_TRACE(receiver);
        int modeAfterReport = -1, expandedAfterReport = -1;
        doc.m_runLiveLoop = [&](CLogger* logger) {
            logger->SetRealTimeReceiverMode(receiver);
            Run(ID_REAL_TIME_TOOL);
            auto* radio = static_cast<CRealTimeToolRax21Dlg*>(GetLiveRealTimeTool(true));
            if (radio != nullptr) {
                // The opposite of what the logger does, and the area closed.
                radio->m_bNetworkMode = receiver ? 0 : 1;
                radio->m_bNetworkExpanded = 0;
                CTelemetryStatus status;
                status.SetTransmitter(11);
                status.SetSequenceId(3);
                DispatchTelemetryStatus(manager, status);
                modeAfterReport = radio->m_bNetworkMode;
                expandedAfterReport = radio->m_bNetworkExpanded;
            }
            doc.OnCmdMsg(ID_STOP_MONITORING, nullptr);
            return 1;
        };
        doc.OnCmdMsg(ID_START_MONITORING, nullptr);
        EXPECT_EQ(modeAfterReport, receiver);
        EXPECT_EQ(expandedAfterReport, receiver ? 1 : 0) << "without network mode the area stays closed";
        doc.CloseAllEntries();
    }
}

// The radio tool shows the installation's receivers from the settings file;
// a receiver removed from its pictures is gone from the file once the
// runners are unregistered.
TEST_F(LiveToolsRunnerTest, TheRadioToolShowsTheSettingsFilesReceiversAndKeepsItsChanges)
{
    UnregisterLiveToolsRunner();
    std::ofstream(folder.Path("Vantrel.ini"))
        << "[RADIO_RECEIVER_NETWORK]\nNumberOfRadioReceivers=2\nRadioReceiverID0=11\nRadioReceiverID1=12\n"
           "RadioReceiverMasterReceiver=0\n";
    options.SetIniFile(folder.Path("Vantrel.ini"));
    RegisterLiveToolsRunner(&frame.window, [this] { return &doc; });
    options.SetUseNewTelemetrySystem(1);
    doc.ResetLiveTools();
    auto* radio = static_cast<CRealTimeToolRax21Dlg*>(GetLiveRealTimeTool(true));
    ASSERT_NE(radio, nullptr);
    ASSERT_EQ(radio->GetNetworkMimic()->GetMimicCount(), 2);
    ASSERT_EQ(GetLiveReceiverNetwork()->GetReceiverCount(), 2);
    EXPECT_EQ(GetLiveReceiverNetwork()->GetReceiver(0)->m_bMaster, 1);

    radio->RemoveReceiverAt(1);
    EXPECT_EQ(radio->GetNetworkMimic()->GetMimicCount(), 1);
    UnregisterLiveToolsRunner();
    int count = 0;
    ASSERT_TRUE(options.GetIniFile()->ReadInt("RADIO_RECEIVER_NETWORK", "NumberOfRadioReceivers", count));
    EXPECT_EQ(count, 1);
    int id = 0;
    ASSERT_TRUE(options.GetIniFile()->ReadInt("RADIO_RECEIVER_NETWORK", "RadioReceiverID0", id));
    EXPECT_EQ(id, 11);
    RegisterLiveToolsRunner(&frame.window, [this] { return &doc; });
}

// Each frame a radio receiver relays reaches the document from the
// communications manager: the receiver is online in the network with the
// frame's signal, its picture on the radio tool shows it; a receiver the
// network did not hold joins it with a picture of its own.
TEST_F(LiveToolsRunnerTest, AReceiverThatRelaysAFrameIsShownOnlineAndJoinsTheNetwork)
{
    UnregisterLiveToolsRunner();
    std::ofstream(folder.Path("Vantrel.ini"))
        << "[RADIO_RECEIVER_NETWORK]\nNumberOfRadioReceivers=1\nRadioReceiverID0=11\nRadioReceiverMasterReceiver=0\n";
    options.SetIniFile(folder.Path("Vantrel.ini"));
    RegisterLiveToolsRunner(&frame.window, [this] { return &doc; });
    options.SetUseNewTelemetrySystem(1);
    CFakeCommsHost host;
    CCommsManager manager{0, &host};
    doc.RegisterCommsEventHandlers(&manager);
    doc.ResetLiveTools();
    auto* radio = static_cast<CRealTimeToolRax21Dlg*>(GetLiveRealTimeTool(true));
    ASSERT_NE(radio, nullptr);
    CRadioReceiverNetwork* network = GetLiveReceiverNetwork();
    ASSERT_EQ(network->GetReceiverCount(), 1);
    EXPECT_EQ(network->GetReceiver(0)->m_bOnline, 0);
    // The relay of a frame: the receiver, its signal and its frequency error.
    const auto relay = [&manager](int receiver, int signal) {
        const int values[4] = {receiver, signal, 3, 0};
        SCommsManagerEvent event;
        event.manager = &manager;
        event.mask = kCommsEventReceiverRecord;
        event.count = 4;
        event.logger = manager.GetLogger();
        event.values = values;
        event.value = values[0];
        manager.Dispatch(event);
    };
    relay(11, 60);
    EXPECT_EQ(network->GetReceiver(0)->m_bOnline, 1);
    EXPECT_EQ(network->GetReceiver(0)->m_byRssi, 60);
    EXPECT_EQ(network->GetReceiver(0)->m_byAfc, 3);
    ASSERT_EQ(radio->GetNetworkMimic()->GetMimicCount(), 1);
    EXPECT_EQ(radio->GetNetworkMimic()->GetMimic(0)->m_bOffline, 0);
    EXPECT_EQ(radio->GetNetworkMimic()->GetMimic(0)->m_nStatusLevel, 100);
    relay(12, 40);
    ASSERT_EQ(network->GetReceiverCount(), 2);
    EXPECT_EQ(network->GetReceiver(1)->m_nReceiverId, 12);
    EXPECT_EQ(network->GetReceiver(1)->m_bOnline, 1);
    ASSERT_EQ(radio->GetNetworkMimic()->GetMimicCount(), 2);
    EXPECT_EQ(radio->GetNetworkMimic()->GetMimic(1)->m_nStatusLevel, 50);
    EXPECT_EQ(radio->GetNetworkMimic()->GetMimic(0)->m_nStatusLevel, 100) << "the other keeps its signal";
    doc.UnregisterCommsEventHandlers();
}

} // namespace live_tools_runner_test
