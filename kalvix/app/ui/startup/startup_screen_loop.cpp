/*
 * Shows the modal start-up screens and plugs them into the application's start-up hooks.
 * InstallStartupScreens fills hooks with lambdas that build a dialog when called, run it and hand
 * back its result. The loop hook gathers the services afresh and passes them to
 * RunStartupScreenLoopScreens, which shows a screen, runs the wizard behind its first choice and
 * then either returns or shows the screen again. The start-up dialog goes through a registered
 * command runner instead, with the request carrying its check box state in and out. Lambdas that
 * capture the application hold a reference, so it must still exist when they run.
 */
#include "kalvix/app/ui/startup/startup_screen_loop.h"

#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/ui/kalvix_app.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/startup/furnace_surveying_password_dlg.h"
#include "kalvix/app/ui/startup/startup_dlg.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/logger/ui/logger_calibration_expiry_warning_dlg.h"
#include "kalvix/options/global_options.h"
#include "kalvix/workflows/ui/select_furnace_surveying_dlg.h"
#include "kalvix/workflows/ui/variant_startup_menus.h"

#include <memory>

namespace startup_screen_loop {
// The value of DoModal is dropped on purpose: the choice is read from GetResultCommand while the
// dialog object still exists.
int ShowScreen(int loop, const SStartupScreenServices& services)
{
    if (loop == kLoopZavSurvey) {
        CZavSurveyStartupDlg screen(&services);
        screen.DoModal();
        return screen.GetResultCommand();
    }
    if (loop == kLoopReflowSurvey) {
        CStartupMarquonDlg screen(&services);
        screen.DoModal();
        return screen.GetResultCommand();
    }
    if (loop == kLoopOvenOperatorMode) {
        COvenKelvoOperatorModeStartupDlg screen(&services);
        screen.DoModal();
        return screen.GetResultCommand();
    }
    if (loop == kLoopFoodOperatorMode) {
        CFoodKelvoOperatorModeStartupDlg screen(&services);
        screen.DoModal();
        return screen.GetResultCommand();
    }
    // Every start-up loop has its screen above.
    return 0;
}

// The installation's start-up menu in place of the start-up screen.
int ShowVariantMenu(SStartupDlgRequest& request)
{
    std::unique_ptr<CKelvoStartupMenu> menu;
    // The caller has already sorted out kVariantMenuNone, so the default case takes the remaining
    // kinds.
    switch (request.variantMenu) {
    case kVariantMenuKiln: menu = std::make_unique<CKilnKelvoStartupDlg>(); break;
    case kVariantMenuOven: menu = std::make_unique<COvenKelvoStartupDlg>(); break;
    default: menu = std::make_unique<CMultiKelvoStartupDlg>(); break;
    }
    // The flag goes in before the menu runs and is read back whatever the result, so a tick
    // changed before Cancel is kept as well.
    menu->SetCheckFlag(request.showOnStartup);
    const int result = static_cast<int>(menu->DoModal());
    request.showOnStartup = menu->GetCheckFlag();
    return result;
}
} // namespace startup_screen_loop

int RunStartupScreenLoopScreens(int loop, const SStartupScreenServices& services)
{
    for (;;) {
        const int id = startup_screen_loop::ShowScreen(loop, services);
        // The 0 of a loop without a screen leaves here too, so such a loop cannot spin.
        if (id != CStartupModeScreen::IDC_FIRST_CHOICE)
            return id;
        // A new request for each pass keeps the flags of an earlier wizard out of this one.
        SStartupWizardRequest wizard{.loop = loop};
        const std::optional<int> result = CCommandRunners::Run(wizard);
        // Without its wizard the first choice leads back to the screen.
        if (result && *result != IDCANCEL && !wizard.showAgain && (loop != kLoopReflowSurvey || wizard.completed))
            return CStartupModeScreen::kNoChoice;
    }
}

void InstallStartupScreens(CKalvixApp& app)
{
    // Testing each hook first keeps one set earlier, and makes a second call harmless to the
    // first.
    SStartupHooks& hooks = app.GetStartupHooks();
    if (!hooks.startupScreenLoop)
        hooks.startupScreenLoop = [&app](int loop) {
            const SStartupScreenServices services{app.GetUsersManager(), app.GetGlobalOptions(), app.IsVeradazActive(),
                                                  app.GetProductName(TRUE)};
            return RunStartupScreenLoopScreens(loop, services);
        };
    if (!hooks.showStartupPage)
        hooks.showStartupPage = [&app] {
            if (CKalvixDoc* document = app.GetDocument())
                document->ShowStartupScreen();
        };
    if (!CCommandRunners::IsRegistered<SStartupDlgRequest>())
        CCommandRunners::Register<SStartupDlgRequest>([&app](SStartupDlgRequest& request) {
            if (request.variantMenu != kVariantMenuNone)
                return startup_screen_loop::ShowVariantMenu(request);
            CStartupDlg screen(request.productTitle);
            screen.SetContext(MakeStartupDlgContext(app));
            screen.SetShowAtStartup(request.showOnStartup);
            const int result = static_cast<int>(screen.DoModal());
            request.showOnStartup = screen.GetShowAtStartup();
            return result;
        });
    if (!hooks.calibrationExpiryWarning)
        hooks.calibrationExpiryWarning = [](const CLoggerInformationArray& loggers) {
            // Without application services the warning still appears, with a null units formatter.
            IAppServices* services = GetAppServices();
            CLoggerCalibrationExpiryWarningDlg warning(nullptr, services ? services->GetUnitsFormatter() : nullptr);
            // The dialog gets the address of the caller's array; it is gone before the reference
            // ends.
            warning.SetLoggerList(&loggers);
            warning.DoModal();
        };
    if (!hooks.selectFurnaceSurveying)
        hooks.selectFurnaceSurveying = [] {
            CSelectFurnaceSurveyingDlg choice(nullptr);
            return static_cast<int>(choice.DoModal());
        };
    if (!hooks.furnaceSurveyingPassword)
        hooks.furnaceSurveyingPassword = [&app] {
            const CGlobalOptions* options = app.GetGlobalOptions();
            CFurnaceSurveyingStartupPasswordDlg prompt(
                [options](const CString& typed) {
                    // Without options no typed text is accepted.
                    return options != nullptr && options->CheckFurnaceSurveyingStartupPassword(typed);
                },
                options);
            return static_cast<int>(prompt.DoModal());
        };
}
