/*
 * Builds the set of callbacks through which the options sheet reaches the rest of the application,
 * then runs the sheet modally on the request's options. One function fills the callbacks that need
 * just the customisation and the formatter; the request function adds the users manager and the
 * download wizard, which it reaches through the application and the command runners. Dialog
 * callbacks hand back the dialog's result code, so the sheet can tell OK from cancel.
 */
#include "kalvix/app/ui/options_sheet_runner.h"

#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/kalvix_app.h"
#include "kalvix/app/ui/units/custom_units_dlg.h"
#include "kalvix/comms/ui/reset/reset_screen_operator_mode.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/logger/ui/logger_measurement_offsets_dlg.h"
#include "kalvix/logger/ui/noise_rejection_dlg.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/ui/options_sheet.h"
#include "platform/ui/message_box.h"

SOptionsSheetHooks MakeOptionsSheetHooks(CCustomizeableFeatures* features, const CUnitsFormatter* formatter)
{
    SOptionsSheetHooks hooks;
    // Without a customisation these four callbacks stay unset. When set, they hold the raw
    // pointer, so the customisation must outlive the hooks.
    if (features != nullptr) {
        hooks.isFeatureShown = [features](int feature) { return features->IsFeatureShown(feature) != 0; };
        hooks.isCommandShown = [features](UINT command) { return features->IsCommandShown(command) != 0; };
        hooks.isAnalysisShown = [features](int kind, int subtype, UINT type) {
            return features->IsAnalysisShown(kind, subtype, type) != 0;
        };
        hooks.setFeatureShown = [features](int feature, bool shown) { features->SetFeatureShown(feature, shown ? 1 : 0); };
    }
    hooks.editLoggerCorrection = [](CMeasurementCorrection& correction, QWidget* parent) {
        CLoggerMeasurementOffsetsDlg dialog(parent);
        // The dialog gets its own copy, so the caller's correction changes only on IDOK.
        dialog.SetCorrection(new CMeasurementCorrection(correction));
        const int result = static_cast<int>(dialog.DoModal());
        if (result == IDOK)
            correction = *dialog.GetCorrection();
        return result;
    };
    hooks.editLoggerSettings = [](SLoggerSettingsValues& values, QWidget* parent) {
        // The Ambrel line's loggers have their own, shorter layout.
        const IAppServices* services = GetAppServices();
        // With no services or no options the family is unknown and the ordinary layout is used.
        const CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
        const bool ambrel = options != nullptr && options->GetProductFamily() == kProductAmbrel;
        return RunNoiseRejectionDialog(values, ambrel, parent);
    };
    hooks.runOperatorResetScreen = [](UINT templateId, CResetParameters& parameters, int loggerType, int& dibUsed,
                                      QWidget* parent) {
        CResetScreenOperatorMode screen(parent, templateId, &parameters, loggerType, &dibUsed);
        return static_cast<int>(screen.DoModal());
    };
    hooks.editCustomUnits = [formatter](std::vector<CAxisCustomUnits>& units, QWidget* parent) {
        CCustomUnitsDlg dialog(formatter, false, parent);
        // The dialog is given the caller's own list, not a copy; nothing is copied back here.
        dialog.SetList(&units);
        return static_cast<int>(dialog.DoModal());
    };
    return hooks;
}

int RunOptionsSheetRequest(SOptionsSheetRequest& request, QWidget* mainWindow)
{
    // Without options there is nothing to edit, so the caller sees the same result as a cancelled
    // sheet.
    if (request.options == nullptr)
        return IDCANCEL;
    CKalvixApp* app = CKalvixApp::GetApp();
    SOptionsSheetHooks hooks = MakeOptionsSheetHooks(app != nullptr ? app->GetCustomizeableFeatures() : nullptr,
                                                     app != nullptr ? app->GetUnitsFormatter() : nullptr);
    hooks.users = app != nullptr ? app->GetUsersManager() : nullptr;
    hooks.runDownloadPlusWizard = [](int& selection, CString& processFile, CString& prefix, QWidget*) {
        // The request takes the prefix before the process file, the reverse of this callback's
        // parameters. If no runner gives a result, that counts as a cancel, and the three
        // references are written on IDOK alone.
        SDownloadPlusWizardRequest wizard{selection, prefix, processFile};
        const int result = CCommandRunners::Run(wizard).value_or(IDCANCEL);
        if (result == IDOK) {
            selection = wizard.processFileSelection;
            processFile = wizard.processFile;
            prefix = wizard.prefix;
        }
        return result;
    };
    // The hooks are moved into the sheet, so they must be complete by this point.
    CGlobalOptionsPropertySheet sheet(IDS_OPTIONS_SHEET_CAPTION, request.realTime ? TRUE : FALSE, mainWindow, 0,
                                      request.options, std::move(hooks));
    return static_cast<int>(sheet.DoModal());
}
