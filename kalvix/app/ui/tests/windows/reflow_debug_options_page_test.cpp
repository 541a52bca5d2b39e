// The developer sheet's reflow page: between the general and the telemetry
// pages, its values taken into the debug options on OK, the node pitch's
// range and the stored runs' browse buttons.
#include "kalvix/app/ui/global_debug_options_sheet.h"
#include "kalvix/app/ui/reflow_debug_options_page.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"

#include <QCheckBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>

namespace reflow_debug_options_page_test {

using P = CGlobalRosDebugOptionsDlg;
using app_ui_fixture::ScratchFolder;
using app_ui_fixture::WriteRunFile;

// Fills in the reflow page of the developer sheet and checks what OK leaves in the debug options.
// RunReflowPage opens the sheet modally over the test's options; its loop handler activates the
// page, passes it to the test's body and presses OK. SReflowRun brings back how that ended.
// Controls can be touched only inside the body, while the sheet runs, and the options are checked
// after it has closed.
struct SReflowRun
{
    int result = 0;
    // Set when OK left the sheet open; the result is then that of the Cancel which followed.
    bool refused = false;
    // The help ids of the message boxes shown, in order.
    std::vector<UINT> messages;
};

SReflowRun RunReflowPage(CGlobalDebugOptions& debug, const std::function<void(P&)>& body)
{
    SReflowRun run;
    // Installed before the sheet runs, so a message raised by OK is recorded and answered with
    // IDOK at once.
    kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest& request) {
        run.messages.push_back(request.helpId);
        return IDOK;
    });
    CGlobalDebugOptionsPropertySheet sheet(&debug);
    kalvix::ui::CScopedModalLoopHandler loop([&](QDialog&) {
        EXPECT_EQ(sheet.GetPageCount(), 3);
        EXPECT_EQ(sheet.GetPage(1), &sheet.m_reflow);
        EXPECT_EQ(sheet.GetPage(2), &sheet.m_telemetry);
        sheet.SetActivePage(1);
        body(sheet.m_reflow);
        sheet.PressButton(PSBTN_OK);
        // An end code of 0 after OK means the sheet refused to close. Cancel then ends it, so that
        // DoModal gets a real end code to return.
        if (sheet.GetEndCode() == 0) {
            run.refused = true;
            sheet.PressButton(PSBTN_CANCEL);
        }
        return sheet.GetEndCode();
    });
    run.result = static_cast<int>(sheet.DoModal());
    return run;
}

void SetText(P& page, int id, const char* text) { kalvix::ui::SetControlText(page.GetDlgItem(id), text); }

TEST(ReflowDebugPage, NodePitchRange)
{
    struct Case
    {
        const char* pitch;
        bool refused;
    };
    // The lower limit itself is accepted: 0.1 passes and 0.09 is refused with one message, as is
    // text that is no number. The large value passes without a message.
    for (Case c : {Case{"0.1", false}, Case{"0.09", true}, Case{"100000000", false}, Case{"x", true}}) {
        // Fresh options for each case, so a refused pitch can be compared with the untouched
        // default of 4.0.
        CGlobalDebugOptions debug;
        const SReflowRun run = RunReflowPage(debug, [&](P& page) { SetText(page, P::IDC_NODE_PITCH, c.pitch); });
        EXPECT_EQ(run.refused, c.refused) << c.pitch;
        EXPECT_EQ(run.messages.size(), c.refused ? 1u : 0u) << c.pitch;
        if (!c.refused)
            EXPECT_DOUBLE_EQ(debug.GetThermalNodePitch(), atof(c.pitch));
        else
            EXPECT_DOUBLE_EQ(debug.GetThermalNodePitch(), 4.0);
    }
}

TEST(ReflowDebugPage, OkWritesEveryValueAndBrowsingKeepsWhatWasTyped)
{
    CGlobalDebugOptions debug;
    CGlobalOptions options(kFamilyReflow);
    CFakeAppServices services;
    services.options = &options;
    // The mode starts at 2. The 1 + 2 + 4 = 7 expected at the end therefore needs this part kept
    // while the page adds 1 and 4.
    EXPECT_EQ(debug.GetPredictorMode(), 2);
    ScratchFolder folder;
    const CString second(WriteRunFile(folder.Path("second.vek")).c_str());
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&second, asked = 0](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) mutable {
            // The first request is answered with the second run's path and later ones as
            // cancelled; the counter lives in the lambda, hence mutable.
            if (asked++ > 0)
                return false;
            paths = {second};
            return true;
        });
    const SReflowRun run = RunReflowPage(debug, [&](P& page) {
        SetText(page, P::IDC_PREDICTOR_FACTOR, "2.5");
        SetText(page, P::IDC_RUN1, "/runs/first.vek");
        page.GetDlgItemAs<QCheckBox>(P::IDC_LOAD_RUN1)->setChecked(true);
        // The index counts from 0, so 1 fills the second run's field. It is called after typing
        // and before OK, to show that browsing does not put the stored values back over the
        // unsaved text.
        page.OnBrowse(1);
        EXPECT_EQ(kalvix::ui::GetControlText(page.GetDlgItem(P::IDC_RUN2)), second);
        EXPECT_EQ(kalvix::ui::GetControlText(page.GetDlgItem(P::IDC_PREDICTOR_FACTOR)), "2.5");
        EXPECT_EQ(kalvix::ui::GetControlText(page.GetDlgItem(P::IDC_RUN1)), "/runs/first.vek");
        page.GetDlgItemAs<QCheckBox>(P::IDC_PANEL_EMISSIVITY)->setChecked(true);
        page.GetDlgItemAs<QCheckBox>(P::IDC_PREDICTION_SWITCH)->setChecked(true);
        page.GetDlgItemAs<QCheckBox>(P::IDC_CHARACTERIZATION_RESULTS)->setChecked(true);
        page.GetDlgItemAs<QCheckBox>(P::IDC_SKIP_RUN_COMPARISON)->setChecked(true);
        SetText(page, P::IDC_MAXIMUM_DIFFERENCE, "80");
        SetText(page, P::IDC_PREDICTOR_VALUE, "12");
    });
    EXPECT_EQ(run.result, IDOK);
    EXPECT_DOUBLE_EQ(debug.GetPredictionFactor(), 2.5);
    EXPECT_EQ(debug.GetStoredRunPath(0), "/runs/first.vek");
    EXPECT_EQ(debug.GetStoredRunPath(1), second);
    EXPECT_TRUE(debug.GetLoadStoredRun(0));
    // Choosing a file for the second run does not switch on its loading; only the first run's box
    // was ticked.
    EXPECT_FALSE(debug.GetLoadStoredRun(1));
    EXPECT_TRUE(debug.GetCharacterizationResultsFlag());
    EXPECT_TRUE(debug.GetSkipRunConsistencyCheck());
    EXPECT_DOUBLE_EQ(debug.GetMaximumZoneSettingDifference(), 80);
    EXPECT_EQ(debug.GetPredictorValue(), 12);
    EXPECT_EQ(debug.GetPredictorMode(), 1 + 2 + 4);
}

} // namespace reflow_debug_options_page_test
