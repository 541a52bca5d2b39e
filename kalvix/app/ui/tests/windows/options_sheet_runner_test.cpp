// The options command's runner: the sheet over the given options, with the
// user's customisation deciding the pages and taking the feature row.
#include "kalvix/app/command_requests.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/ui/options_sheet_runner.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/ui/noise_rejection_dlg.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/options_sheet_rules.h"
#include "kalvix/options/ui/options_sheet.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"

#include <gtest/gtest.h>

namespace options_sheet_runner_test {

// Drives the options sheet's runner and its hooks with scoped modal loop handlers in the user's
// place. A handler receives the opened dialog, looks at it and returns the end code that the
// runner or hook is expected to pass on. The first test runs whole requests, while the others call
// the functions filled in by MakeOptionsSheetHooks directly. The fake services hold pointers to
// the test's options and formatter, so those are declared first and outlive them.
TEST(OptionsSheetRunner, OpensTheSheetOverTheRequestsOptions)
{
    CGlobalOptions options(kFamilyReflow);
    CUnitsFormatter formatter;
    CFakeAppServices services;
    services.options = &options;
    services.unitsFormatter = &formatter;
    for (const bool realTime : {false, true}) {
        int pages = 0;
        CGlobalOptions* shown = nullptr;
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
            auto* sheet = dynamic_cast<CGlobalOptionsPropertySheet*>(&dialog);
            EXPECT_NE(sheet, nullptr);
            // A failed EXPECT_NE does not leave the lambda, so the null case has to return before
            // the sheet is used.
            if (sheet == nullptr)
                return IDCANCEL;
            pages = sheet->GetPageCount();
            shown = sheet->GetGlobalOptions();
            sheet->PressButton(PSBTN_CANCEL);
            // Returns the code the pressed button left in the sheet, so the IDCANCEL expected
            // below comes from the button itself.
            return sheet->GetEndCode();
        });
        SOptionsSheetRequest request{&options, realTime};
        EXPECT_EQ(RunOptionsSheetRequest(request, nullptr), IDCANCEL);
        EXPECT_EQ(pages, realTime ? 1 : 14);
        // Compared by address: the sheet has to work on the request's own options, and a copy with
        // equal values would fail.
        EXPECT_EQ(shown, &options);
    }
    // A request without options is answered with IDCANCEL; the handlers above have gone out of
    // scope by now.
    SOptionsSheetRequest none{nullptr, false};
    EXPECT_EQ(RunOptionsSheetRequest(none, nullptr), IDCANCEL);
}

TEST(OptionsSheetRunner, HooksAnswerFromTheCustomisation)
{
    CCustomizeableFeatures features(kFamilyReflow);
    features.BuildDefaults();
    const SOptionsSheetHooks hooks = MakeOptionsSheetHooks(&features, nullptr);
    ASSERT_TRUE(hooks.isFeatureShown && hooks.setFeatureShown && hooks.isCommandShown && hooks.isAnalysisShown);
    hooks.setFeatureShown(kOptionsFeatureCorrection, false);
    // Asks for agreement with the customisation's own answer, whichever it is, and the comparison
    // with 0 turns that answer into a bool.
    EXPECT_EQ(features.IsFeatureShown(kOptionsFeatureCorrection) != 0, hooks.isFeatureShown(kOptionsFeatureCorrection));
    hooks.setFeatureShown(kOptionsFeatureCorrection, true);
    EXPECT_TRUE(hooks.isFeatureShown(kOptionsFeatureCorrection));
    EXPECT_EQ(hooks.isAnalysisShown(0, 0, 19), features.IsAnalysisShown(0, 0, 19) != 0);
    // Without a customisation everything is shown.
    const SOptionsSheetHooks bare = MakeOptionsSheetHooks(nullptr, nullptr);
    // Without features this hook stays empty, so a caller has to test it before calling; the
    // custom units hook does not depend on them.
    EXPECT_FALSE(bare.isFeatureShown);
    EXPECT_TRUE(bare.editCustomUnits);
}

// The logger page's settings button opens the dialog in the layout of the
// installation's loggers: the Ambrel line's, or every other logger's.
TEST(OptionsSheetRunner, TheLoggerSettingsDialogTakesTheLayoutOfTheInstallation)
{
    CUnitsFormatter formatter;
    for (const int family : {int(kProductAmbrel), int(kProductOven), int(kFamilyReflow)}) {
        SCOPED_TRACE(family);
        CGlobalOptions options(family);
        CFakeAppServices services;
        services.options = &options;
        services.unitsFormatter = &formatter;
        const SOptionsSheetHooks hooks = MakeOptionsSheetHooks(nullptr, &formatter);
        ASSERT_TRUE(hooks.editLoggerSettings);
        // Stays at -1 if no noise rejection dialog opens, which matches neither expected layout.
        int shown = -1;
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
            if (auto* settings = dynamic_cast<CNoiseRejectionDlg*>(&dialog))
                shown = settings->IsAmbrelLayout() ? 1 : 0;
            return IDCANCEL;
        });
        SLoggerSettingsValues values;
        EXPECT_EQ(hooks.editLoggerSettings(values, nullptr), IDCANCEL);
        EXPECT_EQ(shown, family == kProductAmbrel ? 1 : 0);
    }
}

} // namespace options_sheet_runner_test
