// The live tool windows from the document's side, against a scripted
// window set that holds what the windows show: the two toggles only in a
// live session, with their check marks; a change of language builds the
// windows again with the radio tool's lines in order and shows again what
// was shown; the same language leaves them alone.
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_rules.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/options/global_options.h"

namespace kalvix_doc_live_tools_test {

using namespace app_ui_fixture;

// The live windows as the live telemetry side keeps them.
struct SFakeLiveWindows
{
    bool exist = false;
    bool radioVisible = false;
    bool measurementsVisible = false;
    std::vector<SRadioToolLine> lines;
    int selected = 0;
    std::vector<SLiveToolsRequest::EAction> actions;

    int Run(SLiveToolsRequest& request)
    {
        actions.push_back(request.action);
        switch (request.action) {
        case SLiveToolsRequest::kToggleRealTimeTool:
            exist = true;
            radioVisible = !radioVisible;
            request.shown = radioVisible;
            break;
        case SLiveToolsRequest::kToggleLiveMeasurements:
            exist = true;
            measurementsVisible = !measurementsVisible;
            request.shown = measurementsVisible;
            break;
        case SLiveToolsRequest::kHide: radioVisible = measurementsVisible = false; break;
        case SLiveToolsRequest::kReset: lines.clear(); break;
        case SLiveToolsRequest::kTakeDown:
            request.radioToolVisible = radioVisible;
            request.radioLines = lines;
            request.measurementsVisible = measurementsVisible;
            request.selectedTransmitter = selected;
            *this = SFakeLiveWindows{false, false, false, {}, 0, actions};
            break;
        case SLiveToolsRequest::kRebuild:
            // New windows come up hidden; the measurements window shows
            // itself again when it was shown.
            exist = true;
            lines = request.radioLines;
            selected = request.selectedTransmitter;
            measurementsVisible = request.measurementsVisible;
            break;
        case SLiveToolsRequest::kRefresh:
            break;
        }
        return IDOK;
    }
};

class LiveToolsTest : public ::testing::Test
{
protected:
    LiveToolsTest()
    {
        options.SetIniFile(folder.Path("Vantrel.ini"));
        doc.SetFrame(&frame);
        doc.SetOptions(&options);
        doc.AddView(&view);
        doc.GetApplicationHooks().languages = [this](std::vector<int>& languages, int& current) {
            languages = {2, 5};
            current = inUse;
        };
        doc.GetApplicationHooks().setLanguage = [this](int code) { inUse = code; };
    }
    ~LiveToolsTest() override { doc.SetFrame(nullptr); }
    void Run(UINT id) { doc.OnCmdMsg(id, nullptr); }
    SCommandRule Rule(UINT id) const { return EvaluateCommandRule(id, doc.GetCommandState()); }

    ScratchFolder folder;
    CGlobalOptions options{kProductOven};
    FakeFrame frame;
    RecordingView view;
    CKalvixDoc doc;
    int inUse = 2;
    SFakeLiveWindows windows;
    CScopedCommandRunner<SLiveToolsRequest> runner{[this](SLiveToolsRequest& r) { return windows.Run(r); }};
    int chosenLanguage = 5;
    std::vector<bool> choiceClosesItself;
    CScopedCommandRunner<SLanguageChoiceRequest> choice{[this](SLanguageChoiceRequest& r) {
        choiceClosesItself.push_back(r.closesItself);
        options.SetCurrentlySelectedLanguage(chosenLanguage);
        return IDOK;
    }};
};

TEST_F(LiveToolsTest, TogglesWorkOnlyInALiveSessionAndCheckTheirButtons)
{
    Run(ID_REAL_TIME_TOOL);
    Run(ID_LIVE_MEASUREMENTS_WINDOW);
    EXPECT_TRUE(windows.actions.empty());
    EXPECT_EQ(Rule(ID_REAL_TIME_TOOL).enable, ECommandEnable::Disabled);

    doc.SetRealTimeSession(true);
    Run(ID_REAL_TIME_TOOL);
    EXPECT_TRUE(windows.radioVisible);
    EXPECT_EQ(Rule(ID_REAL_TIME_TOOL), (SCommandRule{ECommandEnable::Enabled, 1}));
    Run(ID_REAL_TIME_TOOL);
    EXPECT_FALSE(windows.radioVisible);
    EXPECT_EQ(Rule(ID_REAL_TIME_TOOL).check, 0);
    Run(ID_LIVE_MEASUREMENTS_WINDOW);
    EXPECT_EQ(Rule(ID_LIVE_MEASUREMENTS_WINDOW).check, 1);

    // The session's end hides them and takes the marks off.
    Run(ID_REAL_TIME_TOOL);
    doc.HideLiveTools();
    EXPECT_FALSE(windows.radioVisible || windows.measurementsVisible);
    EXPECT_EQ(Rule(ID_REAL_TIME_TOOL).check, 0);
    EXPECT_EQ(Rule(ID_LIVE_MEASUREMENTS_WINDOW).check, 0);
}

TEST_F(LiveToolsTest, LanguageChangeKeepsWhatTheLiveWindowsShow)
{
    doc.SetRealTimeSession(true);
    Run(ID_REAL_TIME_TOOL);
    Run(ID_LIVE_MEASUREMENTS_WINDOW);
    windows.lines = {{7, "Logger A", 500}, {3, "Logger B", 1000}, {12, "Logger C", 250}};
    windows.selected = 3;
    view.Clear();

    Run(ID_CHANGE_LANGUAGE);
    EXPECT_EQ(inUse, 5);
    const SRadioToolLine expected[] = {{7, "Logger A", 500}, {3, "Logger B", 1000}, {12, "Logger C", 250}};
    ASSERT_EQ(windows.lines.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(windows.lines[i].transmitter, expected[i].transmitter);
        EXPECT_EQ(windows.lines[i].loggerText, expected[i].loggerText);
        EXPECT_EQ(windows.lines[i].sampleInterval, expected[i].sampleInterval);
    }
    EXPECT_EQ(windows.selected, 3);
    // Shown again: the radio tool through its command, the measurements
    // window by the rebuild; the buttons checked.
    EXPECT_TRUE(windows.radioVisible);
    EXPECT_TRUE(windows.measurementsVisible);
    EXPECT_EQ(Rule(ID_REAL_TIME_TOOL).check, 1);
    EXPECT_EQ(Rule(ID_LIVE_MEASUREMENTS_WINDOW).check, 1);
    ASSERT_EQ(view.Count(kHintOptionsChanged), 1);
    EXPECT_EQ(view.flags.back(), static_cast<unsigned>(kHintFlagFullLayout));

    // The language already in use: the views are told, the windows stay.
    windows.actions.clear();
    view.Clear();
    Run(ID_CHANGE_LANGUAGE);
    EXPECT_TRUE(windows.actions.empty());
    EXPECT_EQ(view.hints, std::vector<int>{kHintOptionsChanged});
    EXPECT_TRUE(windows.radioVisible);
}

// The language choice asked during a live session closes itself after two
// minutes unanswered, so that it cannot hold the session's windows; outside
// one it waits for the user.
TEST_F(LiveToolsTest, TheLanguageChoiceClosesItselfOnlyDuringALiveSession)
{
    Run(ID_CHANGE_LANGUAGE);
    doc.SetRealTimeSession(true);
    Run(ID_CHANGE_LANGUAGE);
    EXPECT_EQ(choiceClosesItself, (std::vector<bool>{false, true}));
}

} // namespace kalvix_doc_live_tools_test
