#include "kalvix/app/ui/print_runners.h"

#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/pages/analysis_view_page.h"
#include "kalvix/analysisui/ui/pages/bake_chart_graph_page.h"
#include "kalvix/analysisui/ui/pages/data_graph_view.h"
#include "kalvix/analysisui/ui/pages/data_page_items.h"
#include "kalvix/analysisui/ui/pages/view_data_analysis_view_page.h"
#include "kalvix/controls/ui/probe_combo_box.h"
#include "kalvix/app/command_requests.h"
#include "kalvix/app/ui/kalvix_view.h"
#include "kalvix/graph/ui/views/bake_chart_graph.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/ui/fetch_logger_calibrations.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/app/ui/main_frame.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/setup/ui/process_file_password_dlg.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/graph/ui/views/graph_view.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/reports/ui/printview/print_manager.h"
#include "kalvix/reports/ui/printview/print_to_pdf_dlg.h"
#include "kalvix/reports/ui/settings/furnace_survey_print_options_sheet.h"
#include "kalvix/reports/ui/settings/print_calibration_cert_dlg.h"
#include "kalvix/reports/ui/settings/print_options_property_sheet_dlg.h"
#include "kalvix/reports/ui/settings/furnace_survey_report_wizard.h"
#include "kalvix/reports/ui/settings/report_template_wizard.h"
#include "kalvix/app/ui/kalvix_app.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/document/kalvix_doc_realtime_alarms.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/reports/ui/printview/kalvix_preview_view.h"
#include "platform/ui/command.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "kalvix/storage/path_functions.h"

#include <QDir>
#include "platform/afx/datetime.h"
#include "platform/afx/system_path.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"

#include <QDialog>

#include <algorithm>

namespace {

// The customisation's switch of the process file's set-up in the run
// details.
constexpr int kFeatureProcessDetails = 368;
// Its switches of the probe calibration offsets and of the logger
// measurement offsets.
constexpr int kFeatureProbeOffsets = 962;
constexpr int kFeatureLoggerOffsets = 2422;
constexpr unsigned kCustomisedF0Type = 10;
constexpr unsigned kCustomisedBakeChartType = 11;

// What the analysis pane shows of the printed run: its F0 data page's page
// mode and lethality set, its temperature differences and its bake chart.
void ReadAnalysisPaneSource(CMainFrame& frame, const CVekfile* run, SPrintJob& job)
{
    CKalvixView* main = frame.GetKalvixView();
    CAnalysisView* pane = main != nullptr ? main->GetAnalysisView() : nullptr;
    if (pane == nullptr || run == nullptr)
        return;
    if (CAnalysisViewPage* page = pane->GetF0DataPage())
        if (auto* item = dynamic_cast<CAnalysisF0DataPageItem*>(page->GetItem(0))) {
            // A page not shown yet has not read its display options.
            if (item->GetDataGrid() == nullptr)
                item->CreateContents();
            job.f0DataPageMode = item->IsTimeSeries() != 0 ? 1 : 0;
            if (pane->GetVekfile() == run && item->GetDataGraph() != nullptr)
                job.f0Graph = item->GetDataGraph()->GetGraph();
            if (const CAnalysisViewOptions* options = pane->GetViewOptions())
                job.f0LethalitySet = std::max(0, options->m_nDataPageComboIndex);
        }
    // The temperature difference data page's chart, for the page of its own
    // the standard report can give it.
    if (CAnalysisViewPage* page = pane->GetTemperatureDifferenceDataPage(); page != nullptr && pane->GetVekfile() == run)
        if (auto* item = dynamic_cast<CAnalysisTemperatureDifferenceDataPageItem*>(page->GetItem(0))) {
            if (item->GetDataGrid() == nullptr)
                item->CreateContents();
            if (run->GetProbeCount() > 0 && item->GetDataGraph() != nullptr) {
                job.temperatureDifferenceGraph = item->GetDataGraph()->GetGraph();
                job.temperatureDifferenceCaption = item->GetTitle();
            }
        }
    // The view-data settings the pane shows its readings by.
    job.viewDataParameters = pane->GetViewDataParameters();
    // The run the view-data page's run selector has chosen.
    if (CViewDataAnalysisViewPage* data = pane->GetViewDataPage(); data != nullptr && pane->GetVekfile() == run)
        if (const CMultipleLoggerComboBox* selector = data->GetRunSelector(); selector && selector->currentIndex() >= 0)
            job.viewDataRun = selector->itemData(selector->currentIndex()).toInt();
    if (auto* page = dynamic_cast<CAnalysisBakeChartGraphPage*>(pane->GetBakeChartGraphPage()))
        if (CAnalysisBakeChartGraphPageItem* item = page->GetBakeChartItem())
            if (CBakeChartGraph* chart = item->GetBakeChart(); chart != nullptr && chart->GetRun() == run)
                job.bakeChartGraph = chart->GetChart();
}

// What the product family prints: the furnace survey report in the furnace
// family, the reflow survey report of the reflow family's survey runs, the
// baseline survey report of the operator surveys of the other families, and
// how their products are shown.
void ApplyFamilyReports(int family, SReportInstallation& installation)
{
    installation.furnaceFamily = family == CPrintOptions::kFamilyFurnace;
    installation.surveyFamily = family == kFamilyReflow;
    installation.baselineSurveyReports = family != kFamilyReflow && family != kFamilyFurnace;
    // Food racks and kiln shelves are photographed probe by probe: the
    // pictures get pages of their own, and their many probes a list beside
    // the product's picture.
    installation.probePicturePages = family == kFamilyFood || family == kFamilyKiln;
    installation.productBlockProbeColumn = family == kFamilyFood || family == kFamilyKiln || family == kFamilyOven;
    // A reflow board shows its first three probes, as on the screen.
    installation.limitBoardProbes = family == kFamilyReflow;
    // Food racks, kiln shelves and furnace loads with a 3-D model print
    // as their 3-D view, as the screen shows them.
    installation.probeViews3DMode = family == kFamilyFood      ? 0
                                    : family == kFamilyKiln    ? 1
                                    : family == kFamilyFurnace ? 2
                                                               : -1;
}

// What the user's customisation hides is not printed either.
void ApplyCustomisation(CCustomizeableFeatures& features, const CGlobalOptions* options,
                        SReportInstallation& installation)
{
    // The bake chart data switched off prints no bake chart table.
    if (const CCustomizeableFeature* entry = features.FindAnalysisEntry(kSubEntryBakeChart, true))
        installation.bakeChartDataShown = entry->m_bShown != 0;
    installation.processDetailsShown = features.IsFeatureShown(kFeatureProcessDetails) != 0;
    installation.probeOffsetsShown = features.IsFeatureShown(kFeatureProbeOffsets) != 0;
    installation.loggerOffsetsShown = features.IsFeatureShown(kFeatureLoggerOffsets) != 0;
    installation.bakeChartAnalysisShown = features.IsAnalysisShown(0, 0, kCustomisedBakeChartType) != 0;
    installation.f0AnalysisShown = features.IsAnalysisShown(0, 0, kCustomisedF0Type) != 0;
    const bool pu = options != nullptr && options->GetShowPuForFo() != 0;
    if (const CCustomizeableFeature* entry = features.FindFeature(pu ? kSubEntryPuForFo : kSubEntryF0, true))
        installation.f0DataShown = entry->m_bShown != 0;
}

// The job of a print of the document's current run (or trend), with the
// program's print settings or those given (a report wizard's).
SPrintJob MakePrintJob(const SPrintRequest& request, QWidget* mainWindow, CPrintOptions* settings = nullptr)
{
    SPrintJob job;
    IAppServices* services = GetAppServices();
    job.globalOptions = services != nullptr ? services->GetGlobalOptions() : nullptr;
    job.units = services != nullptr ? services->GetUnitsFormatter() : nullptr;
    job.options = settings != nullptr              ? settings
                  : job.globalOptions != nullptr ? &job.globalOptions->GetPrintOptions()
                                                 : nullptr;
    // A run of an operator prints the operator's report.
    if (job.options != nullptr && request.run != nullptr)
        job.options->UseOperatorRunReportType(request.run->GetRunType());
    job.run = request.run;
    job.trend = request.trend;
    job.predictor = request.predictor;
    job.predictorState = request.predictorState;
    job.documentFileName = request.entryPath;
    // What the packets of live radio runs said of their batteries.
    CKalvixApp* app = CKalvixApp::GetApp();
    const CKalvixDoc* document = app != nullptr ? app->GetDocument() : nullptr;
    if (const SKalvixDocRealTimeAlarms* live = document != nullptr ? document->GetRealTimeAlarms() : nullptr;
        live != nullptr && request.run != nullptr) {
        std::vector<const CVekfile*> runs{request.run};
        for (int i = 0; i < request.run->GetOverlayCount(); ++i)
            if (const CVekfile* overlay = request.run->GetOverlay(i))
                runs.push_back(overlay);
        for (const CVekfile* run : runs)
            if (const SRunBatteryRecord battery = live->FindBattery(*run); battery.usedPercent >= 0 || battery.lowBattery)
                job.runBatteries.emplace_back(run, battery);
    }
    if (job.globalOptions != nullptr)
        ApplyFamilyReports(job.globalOptions->GetProductFamily(), job.installation);
    if (app != nullptr)
        job.installation.simplifiedNames = app->GetProfile().simplifiedProcessEditing;
    // The printed audit trail names who made each change only where the
    // options show that column, as the audit trail dialog does.
    if (job.globalOptions != nullptr)
        job.auditTrailUserColumn = job.globalOptions->GetShowOperatorColumnInAuditTrail() != 0;
    auto* frame = qobject_cast<CMainFrame*>(mainWindow);
    CCustomizeableFeatures* features = request.features;
    if (features == nullptr && frame != nullptr)
        features = frame->GetCustomizeableFeatures();
    if (features != nullptr) {
        ApplyCustomisation(*features, job.globalOptions, job.installation);
        job.installation.analysisShown = [features](int kind, int category, unsigned type) {
            return features->IsAnalysisShown(kind, category, type) != 0;
        };
        // The process details hidden leave the header its short form.
        job.extendedHeader = job.installation.processDetailsShown;
    }
    if (frame != nullptr) {
        if (CGraphView* view = frame->GetGraphView()) {
            // A run prints the chart the graph shows (its 3-D or thermal
            // picture too), the profile when it shows none.
            CGraph* shown = view->GetVisibleChart();
            if (request.run != nullptr)
                job.graph = shown != nullptr && shown != view->GetTrendChart() ? shown : view->GetProfileChart();
            else
                job.graph = view->GetTrendChart();
            job.graphContext = &view->GetContext();
            job.graphView = view;
            job.secondGraph = request.run != nullptr ? view->GetSecondGraph() : nullptr;
        }
        ReadAnalysisPaneSource(*frame, request.run, job);
    }
    return job;
}

// A file of the print settings (a template, survey print options, a logo)
// from the folder; empty when the user cancelled.
CString PromptPrintSettingsFile(CGlobalOptions* options, QWidget* parent, UINT filter, UINT extension, int open,
                                const CString& folder, const CString& name = CString())
{
    CString path = folder;
    SFilePromptRequest prompt;
    prompt.fileName = name;
    prompt.filterId = filter;
    prompt.defaultExtensionId = extension;
    prompt.path = &path;
    prompt.open = open;
    prompt.overwritePrompt = open ? 0 : 1;
    // The kind in the title ("Open ...", "Save ..."): templates and survey
    // print options share theirs; survey-details files have their own.
    constexpr UINT kPrintSettingsFilter = 1783;
    constexpr UINT kPrintSettingsKind = 1792;
    constexpr UINT kSurveyDetailsFilter = 2419;
    constexpr UINT kSurveyDetailsKind = 2588;
    constexpr UINT kPictureFilter = 515;
    constexpr UINT kPictureKind = 2587;
    if (filter == kPrintSettingsFilter)
        prompt.kindNameId = kPrintSettingsKind;
    else if (filter == kSurveyDetailsFilter)
        prompt.kindNameId = kSurveyDetailsKind;
    else if (filter == kPictureFilter)
        prompt.kindNameId = kPictureKind;
    prompt.parent = parent;
    prompt.options = options;
    return PromptFileName(prompt) ? path : CString();
}

// The document's hold on a report wizard: the wizard goes (later, outside
// its own handlers) when the document lets go of it.
class CReportWizardHolder : public IReportWizardWindow
{
public:
    CReportWizardHolder(CReportWizard* wizard, bool furnaceSurvey) : m_wizard(wizard), m_furnaceSurvey(furnaceSurvey)
    {
    }
    ~CReportWizardHolder() override
    {
        if (m_wizard != nullptr) {
            m_wizard->hide();
            m_wizard->deleteLater();
        }
    }
    bool IsFurnaceSurveyReport() const override { return m_furnaceSurvey; }
    bool WasFinished() const override { return m_wizard != nullptr && m_wizard->GetResult() == IDOK; }
    CPrintOptions* GetPrintSettings() const override { return m_wizard != nullptr ? m_wizard->GetPrintOptions() : nullptr; }

private:
    CReportWizard* m_wizard;
    bool m_furnaceSurvey;
};

SReportWizardInstallation MakeReportWizardInstallation(CGlobalOptions* options, CKalvixDoc* document,
                                                       CCustomizeableFeatures* features)
{
    SReportWizardInstallation installation;
    installation.family = options->GetProductFamily();
    installation.showPuForFo = options->GetShowPuForFo() != 0;
    installation.thermocoupleTotalInOffsets = options->GetStoreThermocoupleTotalInOffsets() != 0;
    // A reports folder never made would only refuse the save; the templates
    // are then saved, and looked for, in the home folder.
    installation.reportsDir = ReportsFolderInUse(options);
    installation.productDir = options->GetProductDir();
    if (features != nullptr) {
        installation.featureEntry = [features](int labelId) {
            const CCustomizeableFeature* entry = features->FindFeature(labelId, true);
            return entry == nullptr ? -1 : (entry->m_bShown != 0 ? 1 : 0);
        };
        installation.analysisShown = [features](int kind, int category, unsigned type) {
            return features->IsAnalysisShown(kind, category, type) != 0;
        };
    }
    if (document != nullptr) {
        for (int i = 0; i < document->GetCatalogueCount(); ++i)
            installation.resultsSets.push_back(document->GetCatalogueResultsSet(i, FALSE));
        installation.run = document->GetVekfile();
    }
    return installation;
}

} // namespace

int RunReportWindowRequest(SReportWindowRequest& request, QWidget* mainWindow)
{
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    CKalvixApp* app = CKalvixApp::GetApp();
    CKalvixDoc* document = app != nullptr ? app->GetDocument() : nullptr;
    if (options == nullptr)
        return IDCANCEL;
    CVekfile* surveyRun = document != nullptr ? document->GetVekfile() : nullptr;
    if (request.kind == SReportWindowRequest::FurnaceSurveyReport &&
        (surveyRun == nullptr || surveyRun->GetFurnaceSurveyDetails() == nullptr))
        return IDCANCEL;
    std::unique_ptr<CPrintOptions> loaded;
    if (request.kind == SReportWindowRequest::TemplateFile) {
        CString path = request.templatePath;
        if (path.IsEmpty())
            path = PromptPrintSettingsFile(options, mainWindow, 1783, 1782, 1, ReportsFolderInUse(options));
        if (path.IsEmpty())
            return IDCANCEL;
        loaded = std::make_unique<CPrintOptions>();
        loaded->SetProductFamily(options->GetProductFamily(),
                                 options->GetPrintOptions().GetFurnaceSurveyingVariant());
        if (!LoadStoredObject(loaded.get(), path, "CPrintOptions", "PrintOptions", 1))
            return IDCANCEL;
        loaded->ReportTemplateFilePath = static_cast<const char*>(path);
        // A template under a password is changed only by those who know it.
        if (loaded->HasReportTemplatePassword()) {
            const CPrintOptions* locked = loaded.get();
            CProcessFilePasswordDlg dialog(CString(), 8, FALSE, mainWindow);
            dialog.SetPasswordCheck(
                [locked](const CString& typed) { return locked->CheckReportTemplatePassword(static_cast<const char*>(typed)); });
            if (dialog.DoModal() != IDOK)
                return IDCANCEL;
            loaded->ReportTemplateUnlocked = 1;
        }
    }
    auto* frame = qobject_cast<CMainFrame*>(mainWindow);
    SReportWizardActions actions;
    actions.preview = [mainWindow, document](CPrintOptions& settings) -> QObject* {
        SPrintRequest print{SPrintRequest::Preview};
        print.run = document != nullptr ? document->GetVekfile() : nullptr;
        print.features = document != nullptr ? document->GetCustomizeableFeatures() : nullptr;
        if (print.run == nullptr)
            return nullptr;
        return CPrintManager::PrintPreview(MakePrintJob(print, mainWindow, &settings), mainWindow);
    };
    actions.print = [mainWindow, document](CPrintOptions& settings) {
        SPrintRequest print{SPrintRequest::Printer};
        print.run = document != nullptr ? document->GetVekfile() : nullptr;
        print.features = document != nullptr ? document->GetCustomizeableFeatures() : nullptr;
        if (print.run == nullptr)
            return;
        CPrintManager::Print(MakePrintJob(print, mainWindow, &settings), mainWindow);
    };
    actions.promptFile = [options, mainWindow](UINT filter, UINT extension, int open, const CString& folder,
                                               const CString& name) {
        return PromptPrintSettingsFile(options, mainWindow, filter, extension, open, folder, name);
    };
    actions.ended = [document](int) {
        if (document != nullptr)
            document->CloseReportWizard();
    };
    SReportWizardInstallation installation =
        MakeReportWizardInstallation(options, document, frame != nullptr ? frame->GetCustomizeableFeatures() : nullptr);
    CReportWizard* wizard = nullptr;
    if (request.kind == SReportWindowRequest::FurnaceSurveyReport) {
        SFurnaceSurveyReportFiles files;
        files.runFolder = options->GetVekfileDir();
        files.loadAllTemplateValues = options->GetLoadAllFurnaceSurveyTemplateValues() != 0;
        files.formatter = services != nullptr ? services->GetUnitsFormatter() : nullptr;
        wizard = new CFurnaceSurveyReportWizard(mainWindow, surveyRun, &options->GetPrintOptions(),
                                                std::move(installation), std::move(actions), std::move(files));
    } else {
        wizard = new CReportTemplateWizard(mainWindow, loaded.get(), &options->GetPrintOptions(),
                                           std::move(installation), std::move(actions));
    }
    request.wizard =
        std::make_unique<CReportWizardHolder>(wizard, request.kind == SReportWindowRequest::FurnaceSurveyReport);
    wizard->Open();
    return IDOK;
}

int RunPrintRequest(SPrintRequest& request, QWidget* mainWindow)
{
    const SPrintJob job = MakePrintJob(request, mainWindow, request.settings);
    if (job.options == nullptr ||
        (job.run == nullptr && job.trend == nullptr && !IsPrintOptionsPayloadReport(job.options->JobReportType)))
        return IDCANCEL;
    switch (request.output) {
    case SPrintRequest::Pdf:
        request.pagesWritten = CPrintManager::PrintToPdf(
            job, kalvix::afx::ToSystemPath(static_cast<const char*>(request.pdfPath)));
        return request.pagesWritten > 0 ? IDOK : IDCANCEL;
    case SPrintRequest::Preview:
        return CPrintManager::PrintPreview(job, mainWindow) != nullptr ? IDOK : IDCANCEL;
    default:
        request.pagesWritten = CPrintManager::Print(job, mainWindow);
        return request.pagesWritten > 0 ? IDOK : IDCANCEL;
    }
}

int RunPrintToPdfRequest(SPrintToPdfRequest& request, QWidget* mainWindow)
{
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    // The folders and names are the program's texts (Windows-1252); the
    // system sees them through the path functions.
    CString folder = options != nullptr ? options->GetReportsDir() : CString();
    // A reports folder that was never made (the program folder's own, on a
    // fresh installation) would only be refused at OK: the printed file's
    // folder, else the home folder, is proposed instead.
    if (folder.IsEmpty() || !kalvix::afx::IsFolderPath(folder.GetString())) {
        CString home;
        if (!kalvix::afx::FromSystemPath(QDir::homePath().toUtf8().constData(), home))
            home.Empty();
        folder = !request.entryFolder.IsEmpty() && kalvix::afx::IsFolderPath(request.entryFolder.GetString())
                     ? request.entryFolder
                     : home;
    }
    const CString name = ProposedPdfName(request.entryName, !request.entryFolder.IsEmpty(), request.isRun,
                                         request.runKind, COleDateTime::GetCurrentTime().Format("%Y-%m-%d %H-%M"));
    CPrintToPdfDlg dialog(options != nullptr ? &options->GetPrintOptions() : nullptr, folder, name, mainWindow);
    const int result = kalvix::ui::RunModalLoop(dialog);
    if (result != CPrintToPdfDlg::kWrite && result != CPrintToPdfDlg::kWriteAndMail)
        return IDCANCEL;
    request.folder = dialog.GetFolder();
    if (!request.folder.IsEmpty() && request.folder.Right(1) != "/" && request.folder.Right(1) != "\\")
        request.folder += "/";
    // The next PDF starts in the folder this one went to.
    if (options != nullptr && !request.folder.IsEmpty())
        options->SetReportsDir(request.folder);
    request.fileName = dialog.GetFileName();
    return result;
}

int RunPrintSetupRequest(SPrintSetupRequest& request, QWidget* mainWindow)
{
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    if (options == nullptr)
        return IDCANCEL;
    // The furnace survey installations survey furnaces or brazing furnaces.
    const bool furnace = options->GetProductFamily() == CPrintOptions::kFamilyFurnace;
    const bool surveying = furnace && options->GetPrintOptions().GetFurnaceSurveyingVariant() != 0;
    const bool brazing = furnace && !surveying;
    // No run: the trend reports' own layout page.
    if (request.run == nullptr)
        return RunTrendPrintOptionsSheet(options->GetPrintOptions(), mainWindow, brazing);
    // A furnace survey run of the surveying installation sets up its survey
    // report.
    if (surveying && request.run->GetFurnaceSurveyDetails() != nullptr) {
        auto ask = [options, mainWindow](UINT filter, UINT extension, int open, const CString& folder) {
            return PromptPrintSettingsFile(options, mainWindow, filter, extension, open, folder);
        };
        SFurnaceSurveySheetPrompts prompts;
        prompts.loadPrintOptions = [ask, options] { return ask(1783, 1782, 1, ReportsFolderInUse(options)); };
        prompts.savePrintOptions = [options, mainWindow](const CString& name) {
            return PromptPrintSettingsFile(options, mainWindow, 1783, 1782, 0, ReportsFolderInUse(options), name);
        };
        prompts.chooseLogo = [ask, options] { return ask(515, 0, 1, options->GetProductDir()); };
        prompts.loadSurveyDetails = [ask, options] { return ask(2419, 2420, 1, options->GetVekfileDir()); };
        prompts.saveSurveyDetails = [ask, options] { return ask(2419, 2420, 0, options->GetVekfileDir()); };
        prompts.loadProduct = [ask, options] { return ask(372, 370, 1, options->GetProductDir()); };
        prompts.saveProduct = [ask, options](const CString& name) {
            CString start = options->GetProductDir();
            if (!name.IsEmpty())
                start = start.IsEmpty() ? name : start + "/" + name;
            return ask(372, 370, 0, start);
        };
        prompts.choosePicture = [ask, options] { return ask(515, 0, 1, options->GetProductDir()); };
        prompts.loadAllTemplateValues = options->GetLoadAllFurnaceSurveyTemplateValues() != 0;
        IAppServices* app = GetAppServices();
        return EditFurnaceSurveyPrintOptions(&options->GetPrintOptions(), request.run,
                                             app != nullptr ? app->GetUnitsFormatter() : nullptr, prompts, mainWindow) == 1
                   ? IDOK
                   : IDCANCEL;
    }
    CPrintOptionsSectionsDlg::SPrompts prompts;
    prompts.chooseTemplate = [options, mainWindow] {
        return PromptPrintSettingsFile(options, mainWindow, 1783, 1782, 1, ReportsFolderInUse(options));
    };
    prompts.choosePicture = [options, mainWindow] {
        return PromptPrintSettingsFile(options, mainWindow, 515, 0, 1, options->GetProductDir());
    };
    if (auto* frame = qobject_cast<CMainFrame*>(mainWindow))
        if (CCustomizeableFeatures* features = frame->GetCustomizeableFeatures()) {
            prompts.analysisShown = [features](int kind, int category, unsigned type) {
                return features->IsAnalysisShown(kind, category, type) != 0;
            };
            prompts.featureShown = [features](int feature) { return features->IsFeatureShown(feature) != 0; };
        }
    prompts.newPassword = [mainWindow](bool hasPassword, CString& password) {
        CProcessFileSetNewPasswordDlg dialog(hasPassword ? 1 : 0, 9, mainWindow);
        if (dialog.DoModal() != IDOK)
            return false;
        password = dialog.GetNewPassword();
        return true;
    };
    prompts.enterPassword = [mainWindow](const CPrintOptionsSectionsDlg::PasswordCheck& check) {
        CProcessFilePasswordDlg dialog(CString(), 8, FALSE, mainWindow);
        dialog.SetPasswordCheck(check);
        return dialog.DoModal() == IDOK;
    };
    return RunPrintOptionsSheet(options->GetPrintOptions(), request.run, ChoosePrintOptionsLayout(brazing, surveying),
                                mainWindow, request.printNow, options, prompts);
}

int RunCalibrationCertificateRequest(SCalibrationCertificateRequest& request, QWidget* mainWindow)
{
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    CCommsManager* manager = services != nullptr ? services->GetCommsManager() : nullptr;
    if (options == nullptr || manager == nullptr)
        return IDCANCEL;
    CPrintCalibrationCertDlg dialog(mainWindow, &options->GetPrintOptions(), options, request.run,
                                    [manager, options](std::vector<CCalCertInfo*>& certificates) {
                                        return FetchLoggerCalibrations(manager, certificates, 1, options) != 0;
                                    },
                                    [manager] { return manager->ChooseTransport(0, 0); });
    const int result = static_cast<int>(dialog.DoModal());
    if (result != IDOK)
        return result;
    request.createPdf = dialog.GetPdfResult() != 0;
    request.pdfPath = dialog.GetPdfPath();
    if (!request.createPdf)
        CCommandRouter::Instance().Execute(ID_PRINT_FROM_TOOLBAR);
    return result;
}
