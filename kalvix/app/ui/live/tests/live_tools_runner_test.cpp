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
#include "kalvix/comms/ui/live/real_time_tool_rax21_dlg.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/ui/live_measurements_dlg.h"
#include "kalvix/options/global_options.h"

#include <gtest/gtest.h>

#include <QPointer>

#include <cstdint>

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

} // namespace live_tools_runner_test
