// The live tool windows behind the document's requests: the live
// measurements window is made hidden when a session starts and kept by the
// document, the toggles show and hide the windows, the session's end hides
// them all, and a change of language makes them again with the radio
// tool's loggers and the shown measurements window.
#include "kalvix/app/command_requests.h"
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

} // namespace live_tools_runner_test
