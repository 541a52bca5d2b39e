// One line per window: a part of the program that brings the window behind
// a request of kalvix/app/command_requests.h registers its runner here. A
// request without a line keeps its command quiet.
#include "kalvix/app/ui/command_runner_registrations.h"

#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/ui/change_language_dlg.h"
#include "kalvix/app/ui/customise/customize_property_sheet.h"
#include "kalvix/app/ui/export_import_runners.h"
#include "kalvix/dialogs/ui/export/customer_export_command.h"
#include "kalvix/dialogs/ui/import/clipboard_import_wizard.h"
#include "kalvix/dialogs/ui/runfile/vekfile_properties_dlg.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/graph/ui/views/saved_zooms_dlg.h"
#include "kalvix/graph/ui/views/smoothing_dlg.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/process_file_password_dlg.h"

void RegisterCommandRunners(QWidget* mainWindow)
{
    CCommandRunners::Register<SPasswordRequest>([mainWindow](SPasswordRequest& request) {
        CProcessFilePasswordDlg dialog(CString(), 0, FALSE, mainWindow);
        dialog.SetPasswordCheck(request.check);
        return dialog.DoModal();
    });
    CCommandRunners::Register<SCustomiseRequest>([mainWindow](SCustomiseRequest& request) {
        return request.features != nullptr ? RunCustomizeSheet(*request.features, mainWindow) : IDCANCEL;
    });
    CCommandRunners::Register<SLanguageChoiceRequest>([mainWindow](SLanguageChoiceRequest& request) {
        IAppServices* services = GetAppServices();
        CChangeLanguageDlg dialog(request.languages, request.current,
                                  services != nullptr ? services->GetGlobalOptions() : nullptr, false, mainWindow);
        return static_cast<int>(dialog.DoModal());
    });
    CCommandRunners::Register<SResultsExportRequest>([mainWindow](SResultsExportRequest& r) { return RunResultsExport(r, mainWindow); });
    CCommandRunners::Register<SDataImportRequest>([mainWindow](SDataImportRequest& r) { return RunDataImport(r, mainWindow); });
    CCommandRunners::Register<SCustomerCsvExportRequest>(
        [](SCustomerCsvExportRequest& request) { return RunCustomerCsvExport(request.run); });
    CCommandRunners::Register<SClipboardImportRequest>([mainWindow](SClipboardImportRequest& request) {
        return RunClipboardImportWizard(request.current, request.newRun, mainWindow);
    });
    CCommandRunners::Register<SRunPropertiesRequest>(
        [mainWindow](SRunPropertiesRequest& request) { return RunVekfileProperties(request.run, mainWindow); });
    CCommandRunners::Register<SSavedZoomsRequest>([mainWindow](SSavedZoomsRequest& request) {
        IAppServices* services = GetAppServices();
        CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
        CSavedZoomsDlg dialog(request.run, options != nullptr ? options->GetProbeColors() : nullptr, mainWindow);
        return static_cast<int>(dialog.DoModal());
    });
    CCommandRunners::Register<SSmoothingRequest>([mainWindow](SSmoothingRequest& request) {
        CSmoothingDlg dialog(request.run, mainWindow);
        return static_cast<int>(dialog.DoModal());
    });
}

void UnregisterCommandRunners()
{
    CCommandRunners::Unregister<SPasswordRequest>();
    CCommandRunners::Unregister<SCustomiseRequest>();
    CCommandRunners::Unregister<SLanguageChoiceRequest>();
    CCommandRunners::Unregister<SResultsExportRequest>();
    CCommandRunners::Unregister<SDataImportRequest>();
    CCommandRunners::Unregister<SCustomerCsvExportRequest>();
    CCommandRunners::Unregister<SClipboardImportRequest>();
    CCommandRunners::Unregister<SRunPropertiesRequest>();
    CCommandRunners::Unregister<SSavedZoomsRequest>();
    CCommandRunners::Unregister<SSmoothingRequest>();
}
