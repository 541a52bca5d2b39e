// One line per window: a part of the program that brings the window behind
// a request of kalvix/app/command_requests.h registers its runner here. A
// request without a line keeps its command quiet.
#include "kalvix/app/ui/command_runner_registrations.h"
#include "kalvix/analysisui/ui/bakechart/bake_chart_setup_wizard.h"
#include "kalvix/analysisui/ui/bakechart/bake_chart_tolerance_wizard.h"
#include "kalvix/analysis/curves/bake_chart_tolerance_curve.h"
#include "kalvix/analysisui/ui/bakechart/vantrel_value_wizard.h"

#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/ui/advanced_logger_diagnostics_dlg.h"
#include "kalvix/app/ui/change_language_dlg.h"
#include "kalvix/app/ui/customise/customize_property_sheet.h"
#include "kalvix/app/ui/downloads/download_plus_wizard.h"
#include "kalvix/app/ui/kalvix_app.h"
#include "kalvix/app/ui/live/live_tools_runner.h"
#include "kalvix/app/ui/manuals/vantrel_manuals_dlg.h"
#include "kalvix/app/ui/startup/load_profile_wizard.h"
#include "kalvix/comms/ui/comms_wizard.h"
#include "kalvix/comms/ui/download_wizard.h"
#include "kalvix/comms/ui/offset/logger_measurement_offset_wizard.h"
#include "kalvix/app/ui/fetch_logger_calibrations.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/logger/ui/multiple_logger_correction_factors_dlg.h"
#include "kalvix/logger/ui/select_calibration_file_dlg.h"
#include "kalvix/logger/ui/select_logger_correction_factor_dlg.h"
#include "kalvix/app/ui/export_import_runners.h"
#include "kalvix/app/ui/graph_options_runner.h"
#include "kalvix/app/ui/options_sheet_runner.h"
#include "kalvix/app/ui/print_runners.h"
#include "kalvix/app/telemetry_auto_save_file.h"
#include "kalvix/comms/ui/communications_setup_dlg.h"
#include "kalvix/comms/ui/logger_file_system_viewer_dlg.h"
#include "kalvix/comms/ui/radio_receivers_dlg.h"
#include "kalvix/wizard/ui/brisko_demo_dlg.h"
#include "kalvix/comms/ui/download_logger_progress_simple_dlg.h"
#include "kalvix/comms/ui/live/raw_telemetry_data_dlg.h"
#include "kalvix/comms/ui/select_bluetooth_device_dlg.h"
#include "kalvix/comms/ui/telemetry_location_commands.h"
#include "kalvix/dialogs/ui/export/customer_export_command.h"
#include "kalvix/dialogs/ui/import/clipboard_import_wizard.h"
#include "kalvix/dialogs/ui/runfile/add_memo_dlg.h"
#include "kalvix/dialogs/ui/runfile/memo_management_dlg.h"
#include "kalvix/dialogs/ui/runfile/merge_wizard_dlg.h"
#include "kalvix/dialogs/ui/runfile/vekfile_extract_dlg.h"
#include "kalvix/dialogs/ui/runfile/vekfile_notes_dlg.h"
#include "kalvix/dialogs/ui/runfile/vekfile_properties_dlg.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/graph/ui/views/saved_zooms_dlg.h"
#include "kalvix/graph/ui/views/smoothing_dlg.h"
#include "kalvix/graph/ui/views/swap_probes_dlg.h"
#include "kalvix/graph/ui/views/virtual_probe_dlg.h"
#include "kalvix/model/process/product.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/ui/pat_print.h"
#include "kalvix/prediction/ui/pat_wizard.h"
#include "kalvix/reports/printview/report_types.h"
#include "platform/afx/system_path.h"
#include "kalvix/reports/ui/printview/print_manager.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/ui/pcb_setup_wizard.h"
#include "kalvix/prediction/ui/prediction_wizard.h"
#include "kalvix/prediction/ui/pred_test_sheet.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/prediction/ui/reflow_baseline_survey_wizard.h"
#include "kalvix/prediction/ui/reflow_operator_wizard.h"
#include "kalvix/prediction/ui/reflow_target_profile_wizard.h"
#include "kalvix/setup/ui/oven/oven_setup_wizard.h"
#include "kalvix/setup/ui/pass_fail_setup_dlg.h"
#include "kalvix/wizard/ui/wizard_brisko_pages.h"
#include "kalvix/setup/ui/process_file_password_dlg.h"
#include "kalvix/setup/ui/process/process_limits_wizard.h"
#include "kalvix/setup/ui/process/select_process_limits_dlg.h"
#include "kalvix/setup/ui/tolerance_curve_wizards.h"
#include "kalvix/prediction/predictor/recipe_prediction_process_limits.h"
#include "kalvix/spc/ui/spc_wizard.h"
#include "kalvix/setup/ui/product/product_setup_wizard.h"
#include "kalvix/setup/ui/recipe/recipe_setup_wizard.h"
#include "kalvix/setup/ui/process/process_setup_wizard.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/analysisui/ui/bakechart/bake_chart_setup_wizard_pages.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/spc/ui/test_graph_dlg.h"
#include "kalvix/wizard/ui/profile_wizard.h"
#include "kalvix/wizard/ui/reset_and_download_wizard.h"
#include "kalvix/wizard/ui/test_profile_wizard.h"
#include "kalvix/wizard/ui/wave_solder_wizard.h"
#include "kalvix/wizard/ui/wizard_battery_page.h"
#include "kalvix/logger/ui/apply_correction_factors_dlg.h"
#include "kalvix/workflows/ui/baseline_survey_wizard.h"
#include "kalvix/workflows/ui/calibration_offset_wizard.h"
#include "kalvix/workflows/ui/furnace_limits_dlgs.h"
#include "kalvix/model/survey/furnace_class_specification.h"
#include "kalvix/workflows/ui/char_wizard.h"
#include "kalvix/workflows/ui/operator_mode_wizard.h"
#include "kalvix/workflows/ui/operator_wizard.h"
#include "kalvix/workflows/ui/temp_uniformity_survey_wizard.h"
#include "kalvix/workflows/ui/tus_control_specification_wizard.h"
#include "kalvix/comms/ui/reset/reset_screen_dlg.h"
#include "kalvix/comms/ui/reset/reset_screens.h"

#include "kalvix/foundation/string_table.h"

#include <memory>

namespace command_runner_registrations {
// The title of the profile-adjusted temperature wizard's printed page.
constexpr std::uint32_t kProfileAdjustedTemperatureReportTitle = 1758;

// What the recipe and process wizards need of the program: the user's
// customisation, the document's default recipe and the bake-chart pages.
SRecipeWizardServices MakeRecipeWizardServices()
{
    // Built anew at each call from the objects that exist at that moment. Without an app or its
    // customisation object isAnalysisShown stays empty; without a document so do createRecipe and
    // setUpProcessFileDefaults. Users of the struct have to test for that before calling, as the
    // process set-up runner does with createRecipe. The lambdas hold plain pointers to the
    // features and the document, so the struct must not be used after either is gone.
    SRecipeWizardServices services;
    CKalvixApp* app = CKalvixApp::GetApp();
    if (CCustomizeableFeatures* features = app != nullptr ? app->GetCustomizeableFeatures() : nullptr)
        services.isAnalysisShown = [features](int kind, int category, unsigned type) {
            return features->IsAnalysisShown(kind, category, type) != 0;
        };
    if (CKalvixDoc* document = app != nullptr ? app->GetDocument() : nullptr) {
        services.createRecipe = [document] { return document->MakeDefaultRecipeWithAnalyses(); };
        services.setUpProcessFileDefaults = [document](CProcessFile& file) {
            document->SetUpProcessFileDefaults(nullptr, &file, false);
        };
    }
    // Both pages are made with plain new and returned as raw pointers. Nothing here deletes them,
    // so they pass to whoever calls the function.
    services.makeBakeChartPages = [](CWizard* wizard, CRecipe* recipe) {
        return std::vector<CWizardDlgBase*>{new CBakeChartSetupWizardSelectDefaultDlg(wizard, recipe),
                                            new CBakeChartSetupWizardSelectBakeChartDlg(wizard, recipe)};
    };
    // The analysis pages' set files go through the main view, as those of
    // the analysis settings do.
    services.analysisParametersFile = [](int open, CAnalysisParameters* set, CString* fileName) {
        // Inside this lambda the pointer hides the outer struct of the same name. It is looked up
        // when a page asks, not when the struct is built, and without services the answer is 0.
        IAppServices* services = GetAppServices();
        return services != nullptr ? services->LoadOrSaveAnalysisParameters(open, set, fileName) : 0;
    };
    return services;
}

// The correction files offered after a download: the thermocouple file and
// one logger file per logger the dialog knows (at most two).
int RunApplyCorrectionFactors(SApplyCorrectionFactorsRequest& request, QWidget* mainWindow)
{
    CApplyCorrectionFactorsDlg dialog(request.mode, request.loggerNames, COleDateTime(request.runStart), false,
                                      mainWindow);
    dialog.SetCaptionSuffix(request.presetLogger);
    const int result = static_cast<int>(dialog.DoModal());
    // Any result but OK returns before the request is touched, so its earlier file choices survive
    // a cancelled dialog.
    if (result != IDOK)
        return result;
    request.measurementCorrectionFile = dialog.GetThermocoupleCorrectionFile();
    // Cleared first, because the loop below appends: a request used twice would otherwise collect
    // the files of both rounds. The loop asks by index until the dialog says no; with two logger
    // files, indexes 0 and 1 are stored and index 2 ends it.
    request.loggerCorrectionFiles.clear();
    CString path;
    for (int i = 0; dialog.GetLoggerCorrectionFile(i, path); ++i)
        request.loggerCorrectionFiles.push_back(path);
    return result;
}
// The set-up a wizard's page chooses for the run the wizard downloaded (the
// document's current run): the file chosen, or none.
template <typename Wizard>
void BindDownloadedRunSetUp(Wizard& wizard, CKalvixApp* app)
{
    // A template, because the reset-and-download wizard and the load-profile wizard both have
    // these two callbacks and are bound here in the same way. The document is asked for when a
    // page calls, not when the wizard is built, and without an app or a document the choice has no
    // effect. Bind before DoModal, or the pages run without the callbacks.
    wizard.m_applySetUp = [app](const CProcessFile& file) {
        if (CKalvixDoc* document = app != nullptr ? app->GetDocument() : nullptr)
            document->ApplySetUpToCurrentRun(file);
    };
    wizard.m_removeSetUp = [app] {
        if (CKalvixDoc* document = app != nullptr ? app->GetDocument() : nullptr)
            document->RemoveProcessFileFromCurrentRun();
    };
}

} // namespace command_runner_registrations

// Installs one callable per request type; none of the windows opens here. A runner executes when
// its request is made: it builds its dialog on the stack, copies the request's inputs in, runs it
// modally and writes the outcome back into the same request object. The main window is captured as
// a plain pointer, so it has to outlive the registrations. The app, the document and the services
// are looked up inside the runners at each use, so they need not exist yet when this function is
// called.
void RegisterCommandRunners(QWidget* mainWindow)
{
    using command_runner_registrations::MakeRecipeWizardServices;
    using command_runner_registrations::kProfileAdjustedTemperatureReportTitle;
    using command_runner_registrations::RunApplyCorrectionFactors;
    RegisterBluetoothLoggerChooser();
    RegisterResetScreens();
    // The reset wizard's battery page opens the screen Logger > Reset Logger
    // shows, with the same choice of screen and layout.
    CWizardDisplayBatteryCharge::SetResetScreenRunner([](ICommsLink* comms, int offset, QWidget* parent) {
        // With a document the screen is opened by the document, which needs only the comms link;
        // offset and parent count only in the fallback, when there is no app or no document.
        CKalvixApp* app = CKalvixApp::GetApp();
        if (CKalvixDoc* document = app != nullptr ? app->GetDocument() : nullptr)
            return document->ShowWizardResetScreen(comms);
        return RunBatteryPageResetScreen(comms, offset, parent);
    });
    CWizardBriskoSetupDlg::SetSetupDialogRunner(RunPassFailSetupDialog);
    CResetScreenDlg::SetPassFailSetupRunner(RunPassFailSetupDialog);
    // The customisation object is looked up at every question, so a change in it counts from the
    // next question on. Without the object the analysis is shown: the test short-circuits to true
    // before anything is dereferenced.
    CSPCWizard::SetAnalysisQuery([](int kind, int subtype, int type) {
        CKalvixApp* app = CKalvixApp::GetApp();
        CCustomizeableFeatures* features = app != nullptr ? app->GetCustomizeableFeatures() : nullptr;
        return features == nullptr || features->IsAnalysisShown(kind, subtype, static_cast<unsigned>(type)) != 0;
    });
    // The same rule as for the analyses above: no customisation object means the feature counts as
    // shown.
    CPassFailSetupDlg::SetFeatureQuery([](int feature) {
        CKalvixApp* app = CKalvixApp::GetApp();
        CCustomizeableFeatures* features = app != nullptr ? app->GetCustomizeableFeatures() : nullptr;
        return features == nullptr || features->IsFeatureShown(feature) != 0;
    });
    // The check that judges a password comes with the request and has to be set before DoModal.
    // The dialog is given an empty string as its first argument, and what the user typed is not
    // copied back; the caller learns the outcome from the result alone.
    CCommandRunners::Register<SPasswordRequest>([mainWindow](SPasswordRequest& request) {
        CProcessFilePasswordDlg dialog(CString(), request.promptKind, request.autoCancel ? TRUE : FALSE, mainWindow);
        dialog.SetPasswordCheck(request.check);
        return dialog.DoModal();
    });
    // Furnace Information and Furnace Limits: read-only views of the run's furnace.
    CCommandRunners::Register<SFurnaceInformationRequest>([mainWindow](SFurnaceInformationRequest& request) {
        // The limits view needs only the file; the information view takes the run as well. The
        // casts give both returns the type int, which the lambda's deduced result type requires.
        if (request.limits) {
            CViewZAVLimitsDlg dialog(mainWindow, request.file);
            return static_cast<int>(dialog.DoModal());
        }
        CFurnaceInformationDlg dialog(mainWindow, request.file, request.run);
        return static_cast<int>(dialog.DoModal());
    });
    InstallToleranceCurveWizards();
    CCommandRunners::Register<SToleranceCurveWizardRequest>([mainWindow](SToleranceCurveWizardRequest& request) {
        return RunToleranceCurveWizard(request.productFamily, std::move(request.curve), mainWindow);
    });
    // Prints a curve from inside a wizard through the normal print manager, which needs a complete
    // print job; this lambda builds one from the services and the wizard's chart and grid. The
    // result is the number of pages, and 0 stands for nothing printed, including the case of
    // missing options or a missing curve.
    SetProfileCurvePrinter([mainWindow](const SProfileCurvePrintJob& job) {
        IAppServices* services = GetAppServices();
        SPrintJob print;
        print.globalOptions = services != nullptr ? services->GetGlobalOptions() : nullptr;
        print.units = services != nullptr ? services->GetUnitsFormatter() : nullptr;
        // This points at the program's own print options and not at a copy, which is why the two
        // values changed further down have to be put back.
        print.options = print.globalOptions != nullptr ? &print.globalOptions->GetPrintOptions() : nullptr;
        if (print.options == nullptr || job.curve == nullptr)
            return 0;
        print.run = job.curve;
        print.graph = job.chart;
        print.printedGrid = job.grid;
        print.printedGridCaption = job.gridCaption;
        // The curve prints as a results report under the wizard's own title;
        // the user's report type and title stay.
        const int reportType = print.options->JobReportType;
        const std::string reportTitle = print.options->ReportTitle;
        print.options->JobReportType = REPORT_RESULTS;
        print.options->ReportTitle = LoadStringText(kProfileAdjustedTemperatureReportTitle);
        // A preview has no page count, so an opened one counts as 1 and a failed one as 0.
        // Printing uses the wizard's own window as the parent, while the preview belongs to the
        // main window.
        int pages = 0;
        if (job.output == SProfileCurvePrintJob::kPdf)
            pages = CPrintManager::PrintToPdf(
                print, job.pdfPath != nullptr ? kalvix::afx::ToSystemPath(static_cast<const char*>(*job.pdfPath))
                                              : std::string());
        else if (job.output == SProfileCurvePrintJob::kPreview)
            pages = CPrintManager::PrintPreview(print, mainWindow) != nullptr ? 1 : 0;
        else
            pages = CPrintManager::Print(print, job.parent);
        // Restored on the one way out after the change. A new early return between the change and
        // this point would leave the user's options with the wizard's report type and title.
        print.options->JobReportType = reportType;
        print.options->ReportTitle = reportTitle;
        return pages;
    });
    CCommandRunners::Register<SProfileAdjustedTemperatureRequest>(
        [mainWindow](SProfileAdjustedTemperatureRequest& request) {
            return RunProfileAdjustedTemperatureWizard(request.curve, request.run, mainWindow);
        });
    CCommandRunners::Register<STargetProfileWizardRequest>([mainWindow](STargetProfileWizardRequest& request) {
        // The wizard answers with a file name and no dialog code, so the code is derived from it:
        // an empty name becomes IDCANCEL, any other IDOK. The name is stored in the request in
        // both cases.
        request.profileFileName = RunReflowTargetProfileWizard(request.curvePath, mainWindow);
        return static_cast<int>(request.profileFileName.IsEmpty() ? IDCANCEL : IDOK);
    });
    CCommandRunners::Register<SBakeChartToleranceWizardRequest>([mainWindow](SBakeChartToleranceWizardRequest& request) {
        // A curve from a file is a bake chart curve (the command checked its kind).
        std::unique_ptr<CBakeChartToleranceCurve> curve(
            dynamic_cast<CBakeChartToleranceCurve*>(request.curve.get()));
        if (curve)
            request.curve.release();
        else if (request.curve)
            return static_cast<int>(IDCANCEL);
        return RunBakeChartToleranceWizard(request.run, std::move(curve), mainWindow);
    });
    CCommandRunners::Register<SCureValueWizardRequest>(
        [mainWindow](SCureValueWizardRequest&) { return RunVantrelValueWizardModal(mainWindow); });
    CCommandRunners::Register<SBakeChartSetupWizardRequest>(
        [mainWindow](SBakeChartSetupWizardRequest&) { return RunBakeChartSetupWizardModal(mainWindow); });
    // The request's oven and path go straight to the wizard function, whose result is returned
    // unchanged.
    CCommandRunners::Register<SOvenSetupWizardRequest>([mainWindow](SOvenSetupWizardRequest& request) {
        return RunOvenSetupWizard(request.oven, request.path, mainWindow);
    });
    CCommandRunners::Register<SProcessLimitsWizardRequest>([mainWindow](SProcessLimitsWizardRequest& request) {
        // The wizard edits a copy: what the caller hands over stays its own.
        const auto* given = dynamic_cast<const CRecipePredictionProcessLimits*>(request.limits);
        auto limits = given ? std::make_unique<CRecipePredictionProcessLimits>(*given) : nullptr;
        IAppServices* services = GetAppServices();
        CProcessLimitsWizard wizard(mainWindow, services ? services->GetUnitsFormatter() : nullptr, std::move(limits),
                                    request.path);
        return static_cast<int>(wizard.DoModal());
    });
    CCommandRunners::Register<SProcessLimitsChoiceRequest>([mainWindow](SProcessLimitsChoiceRequest& request) {
        IAppServices* services = GetAppServices();
        CSelectProcessLimitsDlg dialog(mainWindow, services ? services->GetUnitsFormatter() : nullptr);
        const int result = static_cast<int>(dialog.DoModal());
        // The chosen limits are copied while the dialog still exists, so the request's object does
        // not depend on the dialog's lifetime. OK without a choice leaves request.limits as it
        // was.
        if (result == IDOK && dialog.GetLimits() != nullptr)
            request.limits = std::make_unique<CRecipePredictionProcessLimits>(*dialog.GetLimits());
        return result;
    });
    CCommandRunners::Register<SRecipeSetupWizardRequest>([mainWindow](SRecipeSetupWizardRequest& request) {
        CRecipeSetupWizardDlg wizard(mainWindow, request.file, request.recipe, request.path, MakeRecipeWizardServices());
        // An empty path means that no oven was named, so the wizard keeps what it has. A path has
        // to be set before DoModal to count for this session.
        if (!request.ovenPath.IsEmpty())
            wizard.SetOvenFilePath(request.ovenPath);
        const int result = static_cast<int>(wizard.DoModal());
        // The path is read from the caller's recipe object and not from the wizard, so it is
        // reported only when the caller passed one in.
        if (result == IDOK && request.recipe != nullptr)
            request.savedPath = request.recipe->GetFilePath();
        return result;
    });
    CCommandRunners::Register<SProcessSetupWizardRequest>([mainWindow](SProcessSetupWizardRequest& request) {
        // Held in a local first because createRecipe is needed before the wizard takes the struct.
        // After the std::move below the local must not be used again.
        SRecipeWizardServices services = MakeRecipeWizardServices();
        // A file handed over without a recipe gets the installation's.
        if (request.file != nullptr && request.file->GetRecipe() == nullptr && services.createRecipe)
            request.file->SetRecipe(services.createRecipe().release(), 1);
        CProcessSetupWizardDlg wizard(mainWindow, request.file, CString(), std::move(services));
        return static_cast<int>(wizard.DoModal());
    });
    CCommandRunners::Register<SProductSetupWizardRequest>([mainWindow](SProductSetupWizardRequest& request) {
        return RunProductSetupWizard(request.product, request.path, mainWindow);
    });
    // Without a features object there is nothing to edit, so the sheet is not opened and the
    // answer is the same as for Cancel.
    CCommandRunners::Register<SCustomiseRequest>([mainWindow](SCustomiseRequest& request) {
        return request.features != nullptr ? RunCustomizeSheet(*request.features, mainWindow) : IDCANCEL;
    });
    CCommandRunners::Register<SLanguageChoiceRequest>([mainWindow](SLanguageChoiceRequest& request) {
        IAppServices* services = GetAppServices();
        // The chosen language is not copied into the request: the dialog writes it to the global
        // options on OK. closesItself switches on the dialog's timer, which answers Cancel after
        // two minutes.
        CChangeLanguageDlg dialog(request.languages, request.current,
                                  services != nullptr ? services->GetGlobalOptions() : nullptr, request.closesItself,
                                  mainWindow);
        return static_cast<int>(dialog.DoModal());
    });
    CCommandRunners::Register<SManualsBrowserRequest>([mainWindow](SManualsBrowserRequest& request) {
        // The opener is copied, so the browser's callback does not refer back to the request. A
        // missing opener becomes an empty std::function and not a lambda around nothing, so the
        // browser can still test whether there is one.
        auto open = request.openFile;
        return RunManualsBrowser(request.languageCode, request.productNames,
                                 open ? std::function<void(const CString&)>([open](const CString& p) { open(p); })
                                      : std::function<void(const CString&)>(),
                                 mainWindow);
    });
    CCommandRunners::Register<SResultsExportRequest>([mainWindow](SResultsExportRequest& r) { return RunResultsExport(r, mainWindow); });
    CCommandRunners::Register<SDownloadResultsExportRequest>(
        [mainWindow](SDownloadResultsExportRequest& r) { return RunDownloadResultsExport(r, mainWindow); });
    // The argument order differs from most runners here: the window comes first, then the
    // request's fields one by one.
    CCommandRunners::Register<SSpcWizardRequest>([mainWindow](SSpcWizardRequest& r) { return RunSpcWizard(mainWindow, r.trend, r.mode, r.zavInstallation, r.openRun); });
    CCommandRunners::Register<STestGraphRequest>(
        [mainWindow](STestGraphRequest& request) { return RunTestGraphDialog(request.examplePath, mainWindow); });
    CCommandRunners::Register<SSelectCalibrationFileRequest>([mainWindow](SSelectCalibrationFileRequest& request) {
        CSelectCalibrationFileDlg dialog(mainWindow);
        const int result = static_cast<int>(dialog.DoModal());
        // The path is written whatever the result, so the returned code, not the path, tells
        // whether the user confirmed. The logger correction runner below works in the same way.
        request.path = dialog.GetSelectedFile();
        return result;
    });
    CCommandRunners::Register<SSelectLoggerCorrectionRequest>([mainWindow](SSelectLoggerCorrectionRequest& request) {
        CSelectLoggerCorrectionFactorDlg dialog(request.run, mainWindow);
        const int result = static_cast<int>(dialog.DoModal());
        request.path = dialog.GetSelectedPath();
        return result;
    });
    CCommandRunners::Register<SCorrectionFactorsDialogRequest>([mainWindow](SCorrectionFactorsDialogRequest& request) {
        IAppServices* services = GetAppServices();
        // The grids, the action and both correction arguments come from the request; the formatter
        // is null when there are no services. The thermocouple types are not part of the
        // constructor and have to be set before DoModal.
        CMultipleLoggerCorrectionFactorsDlg dialog(request.run, request.grids, request.action, request.thermocouple,
                                                   request.logger,
                                                   services != nullptr ? services->GetUnitsFormatter() : nullptr,
                                                   false, mainWindow);
        dialog.SetThermocoupleTypes(request.thermocoupleTypes);
        return static_cast<int>(dialog.DoModal());
    });
    CCommandRunners::Register<SApplyCorrectionFactorsRequest>(
        [mainWindow](SApplyCorrectionFactorsRequest& request) { return RunApplyCorrectionFactors(request, mainWindow); });
    CCommandRunners::Register<SCalibrationOffsetWizardRequest>([mainWindow](SCalibrationOffsetWizardRequest& r) {
        CCalibrationOffsetWizard wizard(mainWindow, r.correction, r.path);
        // Once the wizard has the correction, the request drops its pointer, so nothing that goes
        // through the request can reach the object afterwards. A caller must not expect to find
        // its correction there when the wizard returns.
        r.correction = nullptr;
        return static_cast<int>(wizard.DoModal());
    });
    CCommandRunners::Register<SLoggerOffsetWizardRequest>([mainWindow](SLoggerOffsetWizardRequest& request) {
        CLoggerMeasurementOffsetWizard wizard(mainWindow, request.correction, request.path, 0);
        // Dropped for the same reason as in the calibration offset runner above. The run, the
        // real-time state and the certificate reader follow, all before the wizard is shown.
        request.correction = nullptr;
        wizard.SetCurrentRun(request.run);
        wizard.SetRealTimeModeActive(request.realTime);
        wizard.SetCertificateReader(ReadOffsetWizardCertificates);
        const int result = static_cast<int>(wizard.DoModal());
        // The wizard goes away when the runner returns, so an accepted correction is handed out as
        // a copy made with new. Nothing here deletes that copy; whoever reads request.result has
        // to take it over. On Cancel the field is not touched.
        if (result == IDOK && wizard.GetCurrentCorrection() != nullptr)
            request.result = new CMeasurementCorrection(*wizard.GetCurrentCorrection());
        return result;
    });
    CCommandRunners::Register<STestMeasurementCorrectionRequest>([](STestMeasurementCorrectionRequest& request) {
        IAppServices* services = GetAppServices();
        // Works on the run directly, without a window, which is why the lambda captures none. The
        // answer is IDOK in every case and so tells nothing about the effect on the run.
        ApplyTestMeasurementCorrection(request.run, services != nullptr ? services->GetUnitsFormatter() : nullptr);
        return IDOK;
    });
    CCommandRunners::Register<SDataImportRequest>([mainWindow](SDataImportRequest& r) { return RunDataImport(r, mainWindow); });
    CCommandRunners::Register<SCustomerCsvExportRequest>(
        [](SCustomerCsvExportRequest& request) { return RunCustomerCsvExport(request.run); });
    // request.newRun selects what the wizard does along with the current object; both are passed
    // through unchanged, and the wizard's own result is the answer.
    CCommandRunners::Register<SClipboardImportRequest>([mainWindow](SClipboardImportRequest& request) {
        return RunClipboardImportWizard(request.current, request.newRun, mainWindow);
    });
    // The merge wizard has no owner window.
    CCommandRunners::Register<SMergeWizardRequest>(
        [](SMergeWizardRequest& request) { return RunMergeWizard(request.mergedPath, nullptr); });
    CCommandRunners::Register<SRunNotesRequest>([mainWindow](SRunNotesRequest& request) {
        // Prediction notes belong to the predictor, and the run and the simplified flag are
        // ignored for them. For a run, simplified only selects the mode of the same notes dialog.
        if (request.prediction)
            return RunPredictionNotes(request.predictor, mainWindow);
        return RunVekfileNotes(request.run, request.simplified ? CVekfileNotesDlg::kModeSimplified : CVekfileNotesDlg::kModeRun,
                               mainWindow);
    });
    CCommandRunners::Register<SExtractRequest>([mainWindow](SExtractRequest& request) {
        CVekfileExtractDlg dialog(mainWindow);
        const int result = static_cast<int>(dialog.DoModal());
        // Folder, name and the open-afterwards choice are reported together and only on OK; after
        // Cancel the request still holds what the caller put in.
        if (result == IDOK) {
            request.folder = dialog.GetFolder();
            request.fileName = dialog.GetFileName();
            request.openResult = dialog.GetOpenAfterwards() != 0;
        }
        return result;
    });
    CCommandRunners::Register<SMemoRequest>([mainWindow](SMemoRequest& request) {
        // A live run's memo window gives up after a while: the run goes on.
        CAddMemoDlg dialog(mainWindow, request.edit ? &request.memo : nullptr, false, request.liveRun);
        const int result = static_cast<int>(dialog.DoModal());
        if (result == IDOK)
            request.memo = dialog.GetMemo();
        return result;
    });
    CCommandRunners::Register<SMemoManagementRequest>([mainWindow](SMemoManagementRequest& request) {
        // Checked before the dialog is built, since there are no memos to manage without a run;
        // the caller sees an ordinary Cancel.
        if (request.run == nullptr)
            return static_cast<int>(IDCANCEL);
        CMemoManagementDlg dialog(mainWindow, request.run);
        return static_cast<int>(dialog.DoModal());
    });
    CCommandRunners::Register<SRunPropertiesRequest>(
        [mainWindow](SRunPropertiesRequest& request) {
            // The run goes into the constructor, the rest through setters that all have to run
            // before DoModal. The context is optional: without one the dialog keeps its default.
            CVekfilePropertiesDlg dialog(request.run, mainWindow);
            dialog.SetPredictionShown(request.predictionShown);
            if (request.context)
                dialog.SetPropertiesContext(*request.context);
            dialog.SetProcessDetailsEditor(request.editProcessDetails);
            const int result = static_cast<int>(dialog.DoModal());
            // Reported even after Cancel, unlike the process file below, so the caller has to look
            // at this flag whatever the result. TakeChangedProcessFile is called only on OK, so
            // after Cancel the changed file stays with the dialog and request.processFile is not
            // assigned.
            request.builtInProbesChanged = dialog.AreBuiltInProbesChanged();
            if (result == IDOK) {
                request.processFileLoaded = dialog.IsProcessFileLoaded();
                request.processFile = dialog.TakeChangedProcessFile();
            }
            return result;
        });
    // Prediction tools.
    CCommandRunners::Register<SBoardSetupWizardRequest>([mainWindow](SBoardSetupWizardRequest& request) {
        // The wizard works on a copy of a board it is given.
        const auto* board = dynamic_cast<const CProduct*>(request.board);
        CPcbSetupWizardDlg wizard(GetApplicationCommsLink(), board != nullptr ? board->Clone() : nullptr,
                                  request.path, mainWindow);
        const int result = static_cast<int>(wizard.DoModal());
        if (result == IDOK && wizard.GetProduct() != nullptr)
            request.producedPath = wizard.GetProduct()->GetFilePath();
        return result;
    });
    // The characterisation wizard continues its own copy of an oven it is
    // given, read again from the oven's file.
    CCommandRunners::Register<SCharacterisationWizardRequest>([mainWindow](SCharacterisationWizardRequest& request) {
        std::unique_ptr<CCharacterizedOven> oven;
        // The oven in the request serves only as proof of its kind; the contents come from the
        // file. Changes in memory that were not saved therefore do not reach the wizard, and an
        // oven without a path starts the wizard with none. So does a file that fails to load: the
        // half-filled object is thrown away.
        if (dynamic_cast<const CCharacterizedOven*>(request.oven) != nullptr && !request.path.IsEmpty()) {
            oven = std::make_unique<CCharacterizedOven>();
            if (LoadOven(oven.get(), request.path, 1, 0))
                oven->SetFilePath(request.path);
            else
                oven.reset();
        }
        CKalvixApp* app = CKalvixApp::GetApp();
        // release() passes the oven on as a raw pointer, or null when none was loaded; this
        // function no longer owns it from here.
        CCharWizardDlg wizard(mainWindow, app != nullptr ? app->GetCommsManager() : nullptr, oven.release(),
                              request.path);
        // The pre-check runs on the finished wizard but before it is shown, so a failure ends the
        // command without the window appearing and without a path being reported.
        if (!wizard.RunPreCheck())
            return static_cast<int>(IDCANCEL);
        const int result = static_cast<int>(wizard.DoModal());
        if (result == IDOK && wizard.GetCharacterizedOven() != nullptr)
            request.producedPath = wizard.GetCharacterizedOven()->GetFilePath();
        return result;
    });
    CCommandRunners::Register<STestProfileWizardRequest>([mainWindow](STestProfileWizardRequest& request) {
        // The recipe and the oven are given at construction, the test profile before the start.
        // Nothing is copied back, so the caller has the result code alone.
        CTestProfileWizard wizard(mainWindow, request.recipe, request.oven, nullptr);
        wizard.SetRunObject(request.testProfile);
        return static_cast<int>(wizard.DoModal());
    });
    // The reset wizard offers the process set-up and the calibration
    // offsets as the user's customisation shows them.
    CCommandRunners::Register<SProfileWizardRequest>([mainWindow](SProfileWizardRequest& request) {
        CKalvixApp* app = CKalvixApp::GetApp();
        CCustomizeableFeatures* features = app != nullptr ? app->GetCustomizeableFeatures() : nullptr;
        // Both feature questions default to shown when there is no customisation object, and a
        // missing app gives null options. The process file is set on the wizard afterwards, before
        // its pages run.
        CProfileWizard wizard(mainWindow, nullptr, app != nullptr ? app->GetGlobalOptions() : nullptr,
                              features == nullptr || features->IsFeatureShown(368) != 0,
                              features == nullptr || features->IsFeatureShown(962) != 0);
        wizard.m_pProcessFile = request.processFile;
        const int result = static_cast<int>(wizard.DoModal());
        // Copied back after Cancel too, so these fields show the wizard's last state and the
        // returned code tells whether it was accepted.
        request.multipleLoggers = wizard.m_bMultipleLoggers;
        request.setupName = wizard.m_strProcessFile;
        request.correctionFile = wizard.m_strCalibrationOffsetFile;
        return result;
    });
    // After a download from a loaded profile: save the run (its results
    // complete first) and print it.
    CCommandRunners::Register<SDownloadWizardPageRequest>([mainWindow](SDownloadWizardPageRequest& request) {
        CDownloadWizard2 wizard(mainWindow, request.run);
        // Called by the wizard before it saves. The run passed in is ignored: the document
        // finishes its outstanding results calculations itself, so that the saved file does not
        // lack results still being worked out. Without a document the save goes ahead as it is.
        wizard.m_prepareForSave = [](CVekfile*) {
            CKalvixApp* app = CKalvixApp::GetApp();
            if (CKalvixDoc* document = app != nullptr ? app->GetDocument() : nullptr)
                document->FinishResultsCalculations();
        };
        const int result = static_cast<int>(wizard.DoModal());
        // Set from the wizard's own flag and not from the result, so a run saved before the user
        // cancelled the remaining pages is still reported as saved.
        request.savedRun = wizard.m_bSaved != 0;
        return result;
    });
    // The reset-and-download wizard of the start-up screen: the document's
    // title, kind and help pages; what it chose goes back.
    CCommandRunners::Register<SResetAndDownloadWizardRequest>([mainWindow](SResetAndDownloadWizardRequest& request) {
        CKalvixApp* app = CKalvixApp::GetApp();
        CCustomizeableFeatures* features = app != nullptr ? app->GetCustomizeableFeatures() : nullptr;
        CResetAndDownloadWizard wizard(mainWindow, nullptr, app != nullptr ? app->GetGlobalOptions() : nullptr,
                                       features == nullptr || features->IsFeatureShown(368) != 0,
                                       features == nullptr || features->IsFeatureShown(962) != 0);
        // Everything from here to DoModal prepares the wizard: kind, title, process file, the
        // callbacks for the downloaded run and the help substitutions. None of it would affect
        // pages already shown, so additions belong before DoModal as well.
        wizard.m_iWizardKind = request.setting;
        wizard.SetTitlePrefix(LoadWizardString(request.titleId));
        wizard.m_pProcessFile = request.processFile;
        // The last process page sets up the run the wizard downloaded.
        command_runner_registrations::BindDownloadedRunSetUp(wizard, app);
        // Each pair maps a page to the help page that replaces it; an empty list leaves the
        // wizard's own help in place.
        for (const auto& [page, help] : request.substitutions)
            wizard.AddIdSubstitution(page, help);
        const int result = static_cast<int>(wizard.DoModal());
        // The fields do not all match by name: task receives the telemetry mode, and chosenItem
        // the flag for a created run file. All of them are written after Cancel as well.
        request.task = wizard.m_nTelemetryMode;
        request.multipleLoggers = wizard.m_bMultipleLoggers;
        request.setupName = wizard.m_strProcessFile;
        request.correctionFile = wizard.m_strCalibrationOffsetFile;
        request.chosenItem = wizard.m_bRunFileCreated;
        return result;
    });
    // The start-up screen's load-profile wizard downloads into the
    // document's current entry and hands the download settings back.
    // The operator-mode wizard of the oven and food families, over the
    // desktop; the other modes' wizards lead back to their screens.
    // The baseline-survey family's operator wizard judges each run
    // against a stored survey.
    CCommandRunners::Register<SStartupWizardRequest>([](SStartupWizardRequest& request) {
        CKalvixApp* app = CKalvixApp::GetApp();
        // The request's loop picks the wizard, and each branch returns by itself. For example,
        // kLoopOvenOperatorMode passes this test and the next one, gets through the guard below
        // them and reaches COperatorModeWizard. The wizards here get a null owner, which is why
        // the lambda captures no window.
        if (app != nullptr && request.loop == kLoopReflowSurvey) {
            CReflowMarquonOperatorModeWizard wizard(nullptr, app->GetCommsManager(), 0, 0, app->GetGlobalOptions(),
                                                    app->GetUsersManager());
            const int result = static_cast<int>(wizard.DoModal());
            request.showAgain = wizard.m_bRunAgain != 0;
            // Only this branch reports completion; for the other loops request.completed keeps the
            // value the caller gave it.
            request.completed = wizard.m_bRunComplete != 0;
            return result;
        }
        if (app != nullptr && request.loop == kLoopZavSurvey) {
            COperatorWizard wizard(nullptr, app->GetCommsManager(), 0, 0, app->GetGlobalOptions(),
                                   app->GetUsersManager());
            const int result = static_cast<int>(wizard.DoModal());
            request.showAgain = wizard.m_bRunAgain != 0;
            return result;
        }
        // Catches a missing app, which the two tests above let through, and any loop without a
        // wizard here. showAgain is not written in this case, so it keeps the caller's value.
        if (app == nullptr || (request.loop != kLoopOvenOperatorMode && request.loop != kLoopFoodOperatorMode))
            return static_cast<int>(IDCANCEL);
        COperatorModeWizard wizard(nullptr, app->GetCommsManager(), app->GetGlobalOptions(), app->GetUsersManager());
        const int result = static_cast<int>(wizard.DoModal());
        request.showAgain = wizard.m_bRunAgain != 0;
        return result;
    });
    // The uniformity survey of the start-up screen on the document's current
    // run; started when the user finished it.
    CCommandRunners::Register<SUniformitySurveyStartRequest>([mainWindow](SUniformitySurveyStartRequest& request) {
        CKalvixApp* app = CKalvixApp::GetApp();
        CKalvixDoc* document = app != nullptr ? app->GetDocument() : nullptr;
        // The document's current object may be something other than a run; the cast then gives
        // null. It is only the fallback: a run named in the request goes first.
        CVekfile* current = document != nullptr ? dynamic_cast<CVekfile*>(document->GetCurrentObject()) : nullptr;
        CTempUniformitySurveyWizardDlg wizard(mainWindow, request.currentRun != nullptr ? request.currentRun : current, 0);
        const int result = static_cast<int>(wizard.DoModal());
        request.started = result == IDOK;
        // Kept apart from started, because a run can have been downloaded although the user did
        // not finish the wizard.
        request.runDownloaded = wizard.GetRunDownloaded() != 0;
        // The survey data are filled in only for a finished wizard and a caller that supplied a
        // place for them. The paths and the reset choice depend on the same test, so a caller that
        // passes no setup does not get them either.
        if (request.started && request.setup != nullptr) {
            wizard.FillSurveyData(*request.setup);
            request.runFilePath = wizard.GetRunFilePath();
            request.importFilePath = wizard.GetImportFilePath();
            request.resetLogger = wizard.GetResetLogger();
            // Device ids are meaningful only over Bluetooth; with another transport the request's
            // list is left alone.
            if (wizard.HasBluetoothTransport())
                request.deviceIds = wizard.m_loggerDeviceIds;
        }
        return result;
    });
    // The results step of a radio survey: the wizard's download pages for
    // the survey's loggers; the radio data kept as they are or the loggers'
    // own records downloaded.
    CCommandRunners::Register<SUniformitySurveyResultsRequest>([mainWindow](SUniformitySurveyResultsRequest& request) {
        // The last argument is 1 here and 0 in the start step above, and no run is given. The
        // loggers found in that step, with their probe counts and device ids, are put back into
        // the wizard before it runs, since this is a new object that knows nothing of the first
        // one.
        CTempUniformitySurveyWizardDlg wizard(mainWindow, nullptr, 1);
        wizard.m_loggerSerials = request.loggerNames;
        wizard.m_loggerProbeCounts = request.probeCounts;
        wizard.m_bMultipleLoggers = request.multipleLoggers ? 1 : 0;
        wizard.m_loggerDeviceIds = request.deviceIds;
        const int result = static_cast<int>(wizard.DoModal());
        // Completion follows the download and not the button: an OK without a download leaves
        // completed false.
        request.completed = wizard.GetRunDownloaded() != 0;
        return result;
    });
    // The control specification wizard edits its own copy of a loaded
    // specification and writes the file itself.
    CCommandRunners::Register<SFurnaceClassSpecWizardRequest>([mainWindow](SFurnaceClassSpecWizardRequest& request) {
        const auto* given = dynamic_cast<const CFurnaceClassSpecification*>(request.specification);
        // The copy is made with new and handed over as a raw pointer; an object of another class
        // counts as no specification. The caller's specification is therefore unchanged
        // afterwards, whatever the result.
        CTUSControlSpecificationWizard wizard(mainWindow, given != nullptr ? new CFurnaceClassSpecification(*given) : nullptr,
                                              request.path);
        return static_cast<int>(wizard.DoModal());
    });
    // The operator wizard of the survey commands: from the main window it
    // ends at the verdict and hands the run over; for a run of its own
    // without a file (the operator procedure again) only its save page.
    CCommandRunners::Register<SSurveyWizardRequest>([mainWindow](SSurveyWizardRequest& request) {
        // One runner serves two kinds of work, and the order of the tests matters: the baseline
        // surveys come first and return, then the operator wizards, where a reflow survey is told
        // from the others, and last a rerun from a new run.
        CKalvixApp* app = CKalvixApp::GetApp();
        if (app == nullptr)
            return static_cast<int>(IDCANCEL);
        // The baseline survey hands its run over when finished. Cancelled on
        // its save page, it hands over only a run it recorded with the
        // logger (a measurement found nowhere else, kept unsaved); a copy of
        // a run file leaves nothing behind.
        // The reflow-survey family records reflow baseline surveys: the
        // survey run is the document's on the same terms, without a file of
        // its own unless finished.
        const auto handsOver = [](const CBaseLineSurveyWizard& wizard, int result) {
            return wizard.m_bSavePageReached && wizard.GetCurrentRun() != nullptr
                   && (result == IDOK || wizard.m_bUseBaselineFile == 0);
        };
        // The general baseline branch below tests the same kind, so this narrower test for the
        // reflow family has to come first. Without global options the family is unknown and the
        // general wizard is used.
        if (request.kind == SSurveyWizardRequest::BaselineSurvey && app->GetGlobalOptions() != nullptr
            && app->GetGlobalOptions()->GetProductFamily() == kProductReflow) {
            CReflowMarquonBaseLineSurveyWizard wizard(mainWindow, app->GetCommsManager(), nullptr,
                                                      app->GetGlobalOptions());
            // The services are put into a shared_ptr, so they live as long as the wizard holds on
            // to them and not just for this statement.
            wizard.SetRecipeWizardServices(std::make_shared<SRecipeWizardServices>(MakeRecipeWizardServices()));
            const int result = static_cast<int>(wizard.DoModal());
            if (handsOver(wizard, result)) {
                request.result = wizard.TakeCurrentRun();
                if (result != IDOK)
                    request.result->SetHasFilename(1);
            }
            return result;
        }
        if (request.kind == SSurveyWizardRequest::BaselineSurvey) {
            CBaseLineSurveyWizard wizard(mainWindow, app->GetCommsManager(), app->GetGlobalOptions());
            // The document completes the run when the wizard asks, while the wizard is still open.
            // The callback's last argument is not used, and without a document nothing happens.
            wizard.SetRunCompletion([app](CVekfile* run, bool recorded, bool) {
                if (CKalvixDoc* document = app->GetDocument())
                    document->CompleteBaselineSurveyRun(run, recorded);
            });
            const int result = static_cast<int>(wizard.DoModal());
            // TakeCurrentRun empties the wizard, so it comes after handsOver, which has to look at
            // the run while the wizard still has it.
            if (handsOver(wizard, result))
                request.result = wizard.TakeCurrentRun();
            return result;
        }
        CGlobalOptions* options = app->GetGlobalOptions();
        // The reflow-survey family judges its runs against reflow surveys.
        const bool reflow = request.kind == SSurveyWizardRequest::ReflowSurveyOperator
                            || (request.rerun == nullptr && options != nullptr && options->GetProductFamily() == 3);
        if (reflow) {
            // A rerun gets no comms manager, since nothing is to be downloaded, and passes 1 where
            // a new run passes 0.
            CReflowMarquonOperatorModeWizard wizard(mainWindow, request.rerun != nullptr ? nullptr
                                                                                          : app->GetCommsManager(),
                                                    request.rerun != nullptr ? 1 : 0, 1, options,
                                                    app->GetUsersManager());
            // The unique_ptr is only a loan, because the wizard's interface wants an owner. The
            // run still belongs to the caller, so it has to be taken back before the wizard is
            // destroyed.
            if (request.rerun != nullptr)
                wizard.SetDownloadedRun(std::unique_ptr<CVekfile>(request.rerun));
            const int result = static_cast<int>(wizard.DoModal());
            // release() drops the ownership without deleting; without it the run would be
            // destroyed here while the caller still uses it. A new run is handed over only when OK
            // came with a complete run, and after Cancel it goes away with the wizard.
            if (request.rerun != nullptr)
                static_cast<void>(wizard.TakeDownloadedRun().release());
            else if (result == IDOK && wizard.m_bRunComplete)
                request.result = wizard.TakeDownloadedRun();
            return result;
        }
        if (request.rerun != nullptr) {
            COperatorWizard wizard(mainWindow, nullptr, 1, 1, app->GetGlobalOptions(), app->GetUsersManager());
            // The same loan as in the reflow branch: the wizard holds the caller's run as if it
            // owned it, until the release below. A return added between the two would delete the
            // run.
            wizard.SetDownloadedRun(std::unique_ptr<CVekfile>(request.rerun));
            const int result = static_cast<int>(wizard.DoModal());
            // The document keeps its run.
            static_cast<void>(wizard.TakeDownloadedRun().release());
            return result;
        }
        COperatorWizard wizard(mainWindow, app->GetCommsManager(), 0, 1, app->GetGlobalOptions(),
                               app->GetUsersManager());
        const int result = static_cast<int>(wizard.DoModal());
        // OK alone is enough here, while the reflow branch also asks for m_bRunComplete. After
        // Cancel the run stays in the wizard and ends with it.
        if (result == IDOK)
            request.result = wizard.TakeDownloadedRun();
        return result;
    });
    CCommandRunners::Register<SLoadProfileWizardRequest>([mainWindow](SLoadProfileWizardRequest& request) {
        CKalvixApp* app = CKalvixApp::GetApp();
        // Without an app the options and features are null and the last argument is false, because
        // each is tested by itself.
        CLoadProfileWizard wizard(mainWindow, nullptr, app != nullptr ? app->GetGlobalOptions() : nullptr,
                                  app != nullptr ? app->GetCustomizeableFeatures() : nullptr,
                                  app != nullptr && app->IsVeradazActive());
        // The two settings travel both ways: they start the wizard with the caller's values and
        // return with the user's, after Cancel too. The download list only goes in.
        wizard.m_nDownloadSetting1 = request.setting1;
        wizard.m_nDownloadSetting2 = request.setting2;
        wizard.m_pDownloadList = request.downloadList;
        command_runner_registrations::BindDownloadedRunSetUp(wizard, app);
        const int result = static_cast<int>(wizard.DoModal());
        request.setting1 = wizard.m_nDownloadSetting1;
        request.setting2 = wizard.m_nDownloadSetting2;
        request.downloaded = wizard.GetDownloadedFlag();
        return result;
    });
    // The predictor comes from the request; the sheet's own result is the answer.
    CCommandRunners::Register<SPredictionTestSheetRequest>([mainWindow](SPredictionTestSheetRequest& request) {
        return RunPredictionTestSheet(request.predictor, mainWindow);
    });
    CCommandRunners::Register<SPredictionWizardRequest>([mainWindow](SPredictionWizardRequest& request) {
        CPredictionWizard wizard(mainWindow);
        wizard.m_bCurrentRunEnabled = request.offerFromRun ? 1 : 0;
        // Its links make a new oven, board, curve or recipe through the
        // document's wizards.
        wizard.m_createFile = [](int kind, const CString& ovenPath) {
            CKalvixApp* app = CKalvixApp::GetApp();
            CKalvixDoc* document = app != nullptr ? app->GetDocument() : nullptr;
            if (document == nullptr)
                return CString();
            switch (kind) {
            case 0: return document->RunCharacterisationWizard(nullptr, CString());
            case 1: return document->RunBoardSetupWizard(nullptr, CString());
            case 2: return document->RunTargetProfileWizard(CString());
            default: return document->CreateRecipeForOven(ovenPath);
            }
        };
        const int result = static_cast<int>(wizard.DoModal());
        // Everything below is read only after OK; a cancelled wizard leaves the request as the
        // caller filled it.
        if (result != IDOK)
            return result;
        // The general field names carry specific values: number is the line speed, mode the kind
        // of prediction, and inBackground whether a recipe is to be calculated. A change to one
        // side needs the matching change on the other.
        request.number = wizard.GetLineSpeed();
        request.mode = wizard.m_nPredictionKind;
        request.inBackground = wizard.GetCalculateRecipe() != 0;
        request.recipeFolder = wizard.GetRecipeFolder();
        request.ovenPath = wizard.GetOvenPath();
        request.boardPath = wizard.GetProductPath();
        request.targetPath = wizard.GetToleranceCurvePath();
        request.recipePath = wizard.GetRecipePath();
        return result;
    });
    // Guided runs.
    CCommandRunners::Register<SWaveSolderWizardRequest>([mainWindow](SWaveSolderWizardRequest& request) {
        IAppServices* services = GetAppServices();
        CWaveSolderWizardDlg wizard(mainWindow, nullptr, services != nullptr ? services->GetGlobalOptions() : nullptr,
                                    services != nullptr ? services->GetDebugOptions() : nullptr);
        // The wizard fills the caller's new file in place. Whether it did so is worked out after
        // the run from the page it created.
        wizard.m_pProcessFile = request.newFile;
        const int result = static_cast<int>(wizard.DoModal());
        // The new file is filled only where the wizard asked for oven,
        // product and recipe; otherwise the user chose a process file.
        request.filledNewFile = request.newFile != nullptr && wizard.m_pSpecifyOvenProductRecipe != nullptr;
        request.processFilePath = wizard.m_strProcessFileName;
        request.pallet = wizard.m_bPalletFlag != 0;
        request.palletType = wizard.m_bWaveTypeFlag;
        // Moved out, so the wizard no longer has the parameters afterwards. The move has to happen
        // before the runner returns, since the wizard is destroyed then. Like the other fields,
        // this one is written whatever the result.
        request.parameters = std::move(wizard.m_pAnalysisParameters);
        request.closeEntry = wizard.m_bDownloaded != 0;
        return result;
    });
    CCommandRunners::Register<SCommunicationsSetupRequest>([mainWindow](SCommunicationsSetupRequest& r) { return RunCommunicationsSetup(mainWindow, r.diagnostics, r.mode); });
    // Opened without an owner window, so nothing is captured.
    CCommandRunners::Register<SLoggerFileSystemRequest>([](SLoggerFileSystemRequest&) { return RunLoggerFileSystemViewer(nullptr); });
    CCommandRunners::Register<SRadioReceiversRequest>([mainWindow](SRadioReceiversRequest&) {
        IAppServices* services = GetAppServices();
        // The receiver network is the live one, fetched at the moment of the call; the comms
        // manager and the formatter are null when there are no services.
        return RunRadioReceiverNetworkDialogs(mainWindow, services != nullptr ? services->GetCommsManager() : nullptr,
                                              GetLiveReceiverNetwork(),
                                              services != nullptr ? services->GetUnitsFormatter() : nullptr);
    });
    CCommandRunners::Register<SBriskoDemoRequest>([mainWindow](SBriskoDemoRequest&) {
        CBriskoDemoDlg dialog(mainWindow);
        return static_cast<int>(dialog.DoModal());
    });
    CCommandRunners::Register<SLoggerCertificatesRequest>([](SLoggerCertificatesRequest& r) {
        IAppServices* services = GetAppServices();
        // The certificates are an output that the caller must supply. Without it or without
        // services there is nowhere to put them or nothing to read them with, so the answer is
        // IDCANCEL before any logger is asked.
        if (services == nullptr || r.certificates == nullptr)
            return IDCANCEL;
        // The fetch reports a number; any value but 0 becomes IDOK, so the caller can treat it
        // like a dialog.
        return FetchLoggerCalibrations(services->GetCommsManager(), *r.certificates, 1, services->GetGlobalOptions()) != 0
                   ? IDOK
                   : IDCANCEL;
    });
    CCommandRunners::Register<SLoggerDiagnosticsRequest>([mainWindow](SLoggerDiagnosticsRequest& r) {
        IAppServices* services = GetAppServices();
        CAdvancedLoggerDiagnosticsDlg dialog(mainWindow, services ? services->GetGlobalOptions() : nullptr);
        // The dialog takes its inputs through public members, all of which have to be set before
        // DoModal. Both callbacks come from the caller: one identifies the logger, the other
        // supplies the address behind a send choice, on which it depends whether that choice is
        // offered.
        dialog.m_strLoggerText = r.reference;
        dialog.m_nLoggerType = r.loggerType;
        dialog.m_bIdentifyFirst = r.serviceRequest ? 1 : 0;
        dialog.m_identify = r.identify;
        dialog.m_serviceAddress = r.serviceAddress;
        const int result = static_cast<int>(dialog.DoModal());
        if (result == IDOK) {
            r.folder = dialog.GetFolder();
            r.fileName = dialog.GetFileName();
            // The logger's text and type go in and come back, because identifying the logger in
            // the dialog may have changed both. After Cancel the request keeps the old ones.
            r.reference = dialog.GetLoggerText();
            r.loggerType = dialog.m_nLoggerType;
            r.sendChoice = dialog.m_nSendOption;
            r.replaceAgreed = dialog.m_bReplaceAgreed;
        }
        return result;
    });
    CCommandRunners::Register<SLoggerDumpRequest>([mainWindow](SLoggerDumpRequest& r) {
        IAppServices* services = GetAppServices();
        return RunLoggerDumpDownload(mainWindow, services ? services->GetCommsManager() : nullptr, r.loggerType,
                                     r.path, r.zip, r.password);
    });
    CCommandRunners::Register<STelemetryLocationRequest>([mainWindow](STelemetryLocationRequest& r) { return RunTelemetryLocationCommand(mainWindow, r.receivers); });
    // Live telemetry's windows: the real-time tools and the live
    // measurements, the raw telemetry window and the auto-save file's test.
    RegisterLiveToolsRunner(mainWindow);
    CCommandRunners::Register<SRawTelemetryWindowRequest>(
        [mainWindow](SRawTelemetryWindowRequest& r) {
            // One request type does three jobs, told apart by which pointers are set: bytes feed
            // the window, otherwise a status updates it, otherwise show opens or closes it. If
            // both pointers are set, the bytes win and the status is not looked at.
            if (r.bytes != nullptr)
                return FeedRawTelemetryWindow(r.bytes->data(), static_cast<int>(r.bytes->size()), r.start, r.end);
            if (r.status != nullptr) {
                CRawTelemetryDataDlg* window = GetRawTelemetryWindow();
                // A status does not open the window: without one the answer is 0 and the status is
                // dropped.
                if (window == nullptr)
                    return 0;
                window->ShowTelemetryStatus(r.status, r.runFileName);
                return 1;
            }
            // The handler is set after the window has been shown or closed, because the window has
            // to exist to take it. It is set again on every such request, and skipped when no
            // window is left.
            const int shown = ShowRawTelemetryWindow(mainWindow, r.show);
            // Close and Escape go through the document, which also stops
            // the session's frames.
            if (CRawTelemetryDataDlg* window = GetRawTelemetryWindow())
                window->SetCloseHandler([] {
                    CKalvixApp* app = CKalvixApp::GetApp();
                    // Without a document there is no session to tell, so the window is closed
                    // directly; no owner is needed for that.
                    if (CKalvixDoc* document = app != nullptr ? app->GetDocument() : nullptr)
                        document->ShowRawTelemetryWindow(0);
                    else
                        ShowRawTelemetryWindow(nullptr, false);
                });
            return shown;
        });
    CCommandRunners::Register<STelemetryAutoSaveTestRequest>([](STelemetryAutoSaveTestRequest& r) {
        IAppServices* services = GetAppServices();
        // The test file needs both the formatter and the options, which are passed on as
        // references, so null must be ruled out here. The answer 0 means that nothing was written.
        if (services == nullptr || services->GetUnitsFormatter() == nullptr || services->GetGlobalOptions() == nullptr)
            return 0;
        return WriteAutoSaveTestFile(*services->GetUnitsFormatter(), *services->GetGlobalOptions(), r.run);
    });
    CCommandRunners::Register<SDownloadPlusWizardRequest>(
        [mainWindow](SDownloadPlusWizardRequest& request) { return RunDownloadPlusWizard(request, mainWindow); });
    CCommandRunners::Register<SSavedZoomsRequest>([mainWindow](SSavedZoomsRequest& request) {
        IAppServices* services = GetAppServices();
        // Without services or options the dialog gets null for the probe colours. The virtual
        // probe runner below builds the same chain and adds the formatter and the help utility.
        CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
        CSavedZoomsDlg dialog(request.run, options != nullptr ? options->GetProbeColors() : nullptr, mainWindow);
        return static_cast<int>(dialog.DoModal());
    });
    CCommandRunners::Register<SGraphOptionsRequest>(
        [mainWindow](SGraphOptionsRequest& request) { return RunGraphOptionsRequest(request, mainWindow); });
    CCommandRunners::Register<SOverlaySheetRequest>(
        [mainWindow](SOverlaySheetRequest& request) { return RunOverlaySheetRequest(request, mainWindow); });
    // The dialog works on the request's run itself; nothing else is reported back besides the
    // result code. The smoothing runner further down does the same.
    CCommandRunners::Register<SSwapProbesRequest>([mainWindow](SSwapProbesRequest& request) {
        CSwapProbesDlg dialog(request.run, mainWindow);
        return static_cast<int>(dialog.DoModal());
    });
    CCommandRunners::Register<SVirtualProbesRequest>([mainWindow](SVirtualProbesRequest& request) {
        IAppServices* services = GetAppServices();
        CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
        CKalvixApp* app = CKalvixApp::GetApp();
        CVirtualProbeDlg dialog(request.run, options != nullptr ? options->GetProbeColors() : nullptr,
                                services != nullptr ? services->GetUnitsFormatter() : nullptr, mainWindow,
                                app != nullptr ? app->GetHelpUtility() : nullptr);
        return static_cast<int>(dialog.DoModal());
    });
    CCommandRunners::Register<SOptionsSheetRequest>(
        [mainWindow](SOptionsSheetRequest& request) { return RunOptionsSheetRequest(request, mainWindow); });
    CCommandRunners::Register<SSmoothingRequest>([mainWindow](SSmoothingRequest& request) {
        CSmoothingDlg dialog(request.run, mainWindow);
        return static_cast<int>(dialog.DoModal());
    });
    // The report engine: print (57607), preview and PDF of the current entry.
    CCommandRunners::Register<SPrintRequest>([mainWindow](SPrintRequest& r) { return RunPrintRequest(r, mainWindow); });
    CCommandRunners::Register<SPrintSetupRequest>(
        [mainWindow](SPrintSetupRequest& r) { return RunPrintSetupRequest(r, mainWindow); });
    CCommandRunners::Register<SCalibrationCertificateRequest>(
        [mainWindow](SCalibrationCertificateRequest& r) { return RunCalibrationCertificateRequest(r, mainWindow); });
    CCommandRunners::Register<SPrintToPdfRequest>(
        [mainWindow](SPrintToPdfRequest& r) { return RunPrintToPdfRequest(r, mainWindow); });
    CCommandRunners::Register<SPrinterSetupRequest>([mainWindow](SPrinterSetupRequest&) {
        // The printer set-up answers yes or no, which is translated so that the caller sees the
        // same codes as from a dialog.
        return CPrintManager::PrinterSetUp(mainWindow) ? IDOK : IDCANCEL;
    });
    CCommandRunners::Register<SReportWindowRequest>(
        [mainWindow](SReportWindowRequest& r) { return RunReportWindowRequest(r, mainWindow); });
}

int RunReflowBaselineSurveyEdit(QWidget* mainWindow, CVekfile* run)
{
    // Opens the wizard that the baseline survey command uses, but on a run that exists already:
    // the run takes the place of the null given there. The caller learns only the result code; no
    // run is taken from the wizard afterwards. A missing app or run counts as Cancel.
    CKalvixApp* app = CKalvixApp::GetApp();
    if (app == nullptr || run == nullptr)
        return static_cast<int>(IDCANCEL);
    CReflowMarquonBaseLineSurveyWizard wizard(mainWindow, app->GetCommsManager(), run, app->GetGlobalOptions());
    // Set before DoModal, as in the command's runner, so that the recipe and process pages find
    // the customisation and the document's defaults.
    wizard.SetRecipeWizardServices(
        std::make_shared<SRecipeWizardServices>(command_runner_registrations::MakeRecipeWizardServices()));
    return static_cast<int>(wizard.DoModal());
}

void UnregisterCommandRunners()
{
    CCommandRunners::Unregister<SPasswordRequest>();
    CCommandRunners::Unregister<SFurnaceInformationRequest>();
    CCommandRunners::Unregister<SRecipeSetupWizardRequest>();
    CCommandRunners::Unregister<SProcessLimitsChoiceRequest>();
    CCommandRunners::Unregister<SProcessSetupWizardRequest>();
    CCommandRunners::Unregister<SCustomiseRequest>();
    CCommandRunners::Unregister<SLanguageChoiceRequest>();
    CCommandRunners::Unregister<SManualsBrowserRequest>();
    CCommandRunners::Unregister<SResultsExportRequest>();
    CCommandRunners::Unregister<SDownloadResultsExportRequest>();
    CCommandRunners::Unregister<SSpcWizardRequest>();
    CCommandRunners::Unregister<STestGraphRequest>();
    CCommandRunners::Unregister<SCalibrationOffsetWizardRequest>();
    CCommandRunners::Unregister<SLoggerOffsetWizardRequest>();
    CCommandRunners::Unregister<SSelectCalibrationFileRequest>();
    CCommandRunners::Unregister<SSelectLoggerCorrectionRequest>();
    CCommandRunners::Unregister<SCorrectionFactorsDialogRequest>();
    CCommandRunners::Unregister<SApplyCorrectionFactorsRequest>();
    CCommandRunners::Unregister<STestMeasurementCorrectionRequest>();
    CCommandRunners::Unregister<SDataImportRequest>();
    CCommandRunners::Unregister<SCustomerCsvExportRequest>();
    CCommandRunners::Unregister<SClipboardImportRequest>();
    CCommandRunners::Unregister<SRunNotesRequest>();
    CCommandRunners::Unregister<SExtractRequest>();
    CCommandRunners::Unregister<SMergeWizardRequest>();
    CCommandRunners::Unregister<SMemoRequest>();
    CCommandRunners::Unregister<SMemoManagementRequest>();
    CCommandRunners::Unregister<SRunPropertiesRequest>();
    CCommandRunners::Unregister<STestProfileWizardRequest>();
    CCommandRunners::Unregister<SStartupWizardRequest>();
    CCommandRunners::Unregister<SSurveyWizardRequest>();
    CCommandRunners::Unregister<SUniformitySurveyStartRequest>();
    CCommandRunners::Unregister<SUniformitySurveyResultsRequest>();
    CCommandRunners::Unregister<SFurnaceClassSpecWizardRequest>();
    CCommandRunners::Unregister<SLoadProfileWizardRequest>();
    CCommandRunners::Unregister<SProfileWizardRequest>();
    CCommandRunners::Unregister<SResetAndDownloadWizardRequest>();
    CCommandRunners::Unregister<SBoardSetupWizardRequest>();
    CCommandRunners::Unregister<SCharacterisationWizardRequest>();
    CCommandRunners::Unregister<SPredictionWizardRequest>();
    CCommandRunners::Unregister<SPredictionTestSheetRequest>();
    CCommandRunners::Unregister<SWaveSolderWizardRequest>();
    CCommandRunners::Unregister<SDownloadPlusWizardRequest>();
    CCommandRunners::Unregister<SSavedZoomsRequest>();
    CCommandRunners::Unregister<SSmoothingRequest>();
    CCommandRunners::Unregister<SSwapProbesRequest>();
    CCommandRunners::Unregister<SVirtualProbesRequest>();
    CCommandRunners::Unregister<SGraphOptionsRequest>();
    CCommandRunners::Unregister<SOverlaySheetRequest>();
    CCommandRunners::Unregister<SOptionsSheetRequest>();
    CCommandRunners::Unregister<SPrintRequest>();
    CCommandRunners::Unregister<SPrintToPdfRequest>();
    CCommandRunners::Unregister<SPrinterSetupRequest>();
    CCommandRunners::Unregister<SReportWindowRequest>();
    // Counterpart of RegisterLiveToolsRunner, which was given the main window on its own; this
    // takes the live tools back out separately from the request types above.
    UnregisterLiveToolsRunner();
}
