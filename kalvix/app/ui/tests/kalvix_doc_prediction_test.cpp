// The prediction commands: the wizard, the checks of a prediction from the
// current run, and the hand-over to the prediction engine.
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"

namespace kalvix_doc_prediction_test {

using namespace app_ui_fixture;

// The document holds one current run in the reflow family, with default process data already set
// up, so each test starts from a state in which a prediction can be asked for.
class PredictionCommandsTest : public ::testing::Test
{
protected:
    PredictionCommandsTest()
    {
        options.SetIniFile(folder.Path("Vantrel.ini"));
        doc.SetFrame(&frame);
        doc.SetOptions(&options);
        doc.SetProductFamily(kProductReflow);
        doc.AddView(&view);
        std::unique_ptr<CVekfile> made = MakeRun(2, 40);
        doc.SetUpProcessFileDefaults(made.get());
        // The plain pointer is taken before release() empties the unique_ptr. From then on the
        // document holds the run, and the tests use this pointer only to reach into it.
        run = made.get();
        doc.AppendEntry("", made.release());
        // The tab is added by hand so that the frame has one for entry 0 before that entry is made
        // current.
        frame.AddRunTab("x", "", TRUE, FALSE, -1);
        doc.SetCurrentEntry(0);
    }
    ~PredictionCommandsTest() override { doc.SetFrame(nullptr); }
    ScratchFolder folder;
    CGlobalOptions options{kProductReflow};
    FakeFrame frame;
    RecordingView view;
    CKalvixDoc doc;
    CVekfile* run = nullptr;
};

TEST_F(PredictionCommandsTest, PredictionFromTheRunIsChecked)
{
    COven* oven = run->GetProcessFile()->GetOven();
    ASSERT_NE(oven, nullptr);
    std::vector<std::string> messages;
    // The two texts differ, so a recorded message shows which check refused the run.
    CStringTable::Instance().Set(1903, "oven type");
    CStringTable::Instance().Set(342, "no zones");
    kalvix::ui::CScopedMessageBoxHandler box([&](const kalvix::ui::SMessageBoxRequest& request) {
        messages.emplace_back(request.text);
        return IDOK;
    });
    CScopedCommandRunner<SPredictionWizardRequest> wizard([](SPredictionWizardRequest& request) {
        request.mode = 2;
        return IDOK;
    });
    int started = 0;
    int limitsKind = 0;
    CScopedCommandRunner<SPredictionStartRequest> engine([&](SPredictionStartRequest& request) {
        limitsKind = request.limitsKind;
        // The engine answers with its running count, so a first start returns 1 and not 0.
        return ++started;
    });
    // Oven type 1: message 1903, nothing starts.
    oven->SetOvenTypeCode(1);
    doc.OnCmdMsg(ID_PREDICT_FROM_RUN, nullptr);
    EXPECT_EQ(started, 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "oven type");
    // Asked directly, the check returns the string number itself, the same 1903 whose text the
    // command has just shown.
    EXPECT_EQ(doc.CheckPredictionFromRun(run), 1903u);
    oven->SetOvenTypeCode(0);
    // The default oven decides the branch: with at least one zone the limits command must reach
    // the engine with kind 3, and without zones the check must answer 342.
    if (oven->GetZoneCount(0, 1) >= 1) {
        doc.OnCmdMsg(ID_PREDICT_FROM_RUN_LIMITS, nullptr);
        EXPECT_EQ(started, 1);
        EXPECT_EQ(limitsKind, 3);
    } else {
        EXPECT_EQ(doc.CheckPredictionFromRun(run), 342u);
    }
}

TEST_F(PredictionCommandsTest, CancelledWizardAndOtherFamiliesStartNothing)
{
    int started = 0;
    // This runner stays in place for all three calls, so a final count of 1 proves that neither
    // the cancelled wizard nor the oven family reached the engine.
    CScopedCommandRunner<SPredictionStartRequest> engine([&](SPredictionStartRequest&) { return ++started; });
    CScopedCommandRunner<SPredictionWizardRequest> wizard([](SPredictionWizardRequest&) { return IDCANCEL; });
    EXPECT_EQ(doc.RunPrediction(FALSE, 2), 0);
    doc.SetProductFamily(kProductOven);
    // The wizard now accepts and fills in all three paths, which leaves the product family as the
    // only reason for the next call to return 0.
    CScopedCommandRunner<SPredictionWizardRequest> accepting([](SPredictionWizardRequest& request) {
        request.mode = 1;
        request.ovenPath = "o";
        request.boardPath = "b";
        request.recipePath = "r";
        return IDOK;
    });
    EXPECT_EQ(doc.RunPrediction(FALSE, 2), 0);
    // Nothing but the family changes between this call and the one before, so the different result
    // comes from the family alone.
    doc.SetProductFamily(kProductReflow);
    EXPECT_EQ(doc.RunPrediction(FALSE, 2), 1);
    EXPECT_EQ(started, 1);
}

} // namespace kalvix_doc_prediction_test
