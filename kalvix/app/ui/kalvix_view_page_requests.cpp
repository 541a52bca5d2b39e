// What the analysis pages ask of the main view: parameter and bake-chart
// files, the process-file password and product pictures for printing.
//
// A file the user opens is read into a temporary object first: the page's
// parameters change only when the whole file was read.
#include "kalvix/app/ui/kalvix_view.h"

#include "kalvix/analysis/checks/run_check.h"
#include "kalvix/analysis/curves/bake_chart_tolerance_curve.h"
#include "kalvix/analysisui/bake_chart_csv_import.h"
#include "kalvix/analysisui/bke_import.h"
#include "kalvix/analysisui/ui/analysis_page_requests.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/kalvix_app.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/curves/cure_window.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"

#include <memory>

namespace {

// Ids of texts in the string table. The two message ids go through ShowPageRequestWarning, which
// fills one insert into the text; the others describe file kinds to the file prompt or the saver.
constexpr UINT kPageMsgNotBakeChartCurve = 939;
constexpr UINT kPageMsgCureWindowCsv = 2561;
constexpr UINT kPageCsvFilter = 2720;
constexpr UINT kPageCsvExtension = 2563;
constexpr UINT kPageCsvKindName = 2589;
constexpr UINT kPageF0Extension = 1878;

// Gives null when there is no application object; callers pass the result on unchecked, to the CSV
// import and to CBKEImport.
CUnitsFormatter* PageRequestFormatter()
{
    CKalvixApp* app = CKalvixApp::GetApp();
    return app ? app->GetUnitsFormatter() : nullptr;
}

void ShowPageRequestWarning(UINT id, const CString& insert)
{
    AfxMessageBox(FormatResourceString(id, insert), MB_OK | MB_ICONEXCLAMATION);
}

// The cure window of a bake-chart CSV file; null after the warning that
// says why there is none.
std::unique_ptr<CCureWindow> ReadCureWindowCsv(const CString& path)
{
    // The formatter is set before the read, and the error text is taken from the same object
    // afterwards, so the import has to live until the warning is shown. The pointer that
    // ReadCureWindow returns is owned by the unique_ptr from here on.
    CBakeChartCSVImport import(path);
    import.SetUnitsFormatter(PageRequestFormatter());
    std::unique_ptr<CCureWindow> window(import.ReadCureWindow());
    if (!window)
        ShowPageRequestWarning(kPageMsgCureWindowCsv, import.GetErrorText());
    return window;
}

// A loaded parameter set copied into the page's, which keeps its own place
// in the recipe (type and instance).
void CopyLoadedPageParameters(CAnalysisParameters* target, const CAnalysisParameters& loaded)
{
    // Read before the copy, because copying can bring the file's own type and instance along. A
    // page set with instance 2 that loads a file stored with instance 0 gets the file's values and
    // is then put back to 2.
    const short type = target->GetType();
    const int instance = target->GetInstance();
    auto* survey = dynamic_cast<CFurnaceSurveyAnalysisParameters*>(target);
    const auto* loadedSurvey = dynamic_cast<const CFurnaceSurveyAnalysisParameters*>(&loaded);
    // Survey parameters take a path of their own: assignment followed by CopySetPoints, the same
    // pair of steps used when a survey is saved. This needs both objects to be surveys; every
    // other combination goes through the virtual-style CopyFrom.
    if (survey && loadedSurvey) {
        *survey = *loadedSurvey;
        CopySetPoints(loadedSurvey, survey);
    } else {
        target->CopyFrom(&loaded);
    }
    target->SetType(type);
    target->SetInstance(instance);
}

// How the parameter files of an analysis type are asked for and stored.
struct SPageParameterFileKind
{
    // Compared with the type code of the page's parameters to pick the row. The two names identify
    // the stored object when a file is opened, and the three ids go to the file prompt.
    short type;
    const char* className;
    const char* rootName;
    UINT kindNameId;
    UINT filterId;
    UINT defaultExtensionId;
};

}  // namespace

// Serves three requests: adding a tolerance curve, saving the bake chart and opening one. The
// request code is ignored. FALSE covers a cancelled prompt as well as a failed read or write;
// request->timedOut is handed to the prompts so that the page can tell a time-out apart.
int CKalvixView::OnBakeChartFile(int, SBakeChartFileRequest* request)
{
    if (!request || !request->parameters)
        return FALSE;
    CBakeChartAnalysisParameters* parameters = request->parameters;
    // The view's own options come first, then the document's. Null is possible here and is passed
    // on to the prompts, whereas the CSV and parameter-file handlers give up without options.
    CGlobalOptions* options = m_pOptions ? m_pOptions : (m_document ? m_document->GetOptions() : nullptr);
    const CMilliseconds timeOut = request->span ? *request->span : CMilliseconds();

    if (request->toleranceCurve) {
        // Tolerance curves can be opened here but not saved, so a save request ends before any
        // prompt.
        if (!request->open)
            return FALSE;
        CString path;
        if (!PromptBakeChartToleranceCurveFile(&path, 1, &CKalvixView::ValidateBakeChartToleranceCurve,
                                               request->closeAfterTimeOut, timeOut, &request->timedOut, this,
                                               options))
            return FALSE;
        auto curve = std::make_unique<CBakeChartToleranceCurve>();
        if (!LoadToleranceCurve(curve.get(), path, 1))
            return FALSE;
        curve->SetFilename(path);
        // The curve is added to those the parameters already have. release() ends the ownership
        // here, so nothing may go between it and the call that could lose the pointer.
        parameters->AddToleranceCurve(curve.release());
        return TRUE;
    }

    // The name offered in the prompt: the parameters' file path, else the name of the first cure
    // window, else empty.
    CString name = parameters->GetFilePath();
    if (name.IsEmpty() && parameters->GetCureWindowCount() > 0)
        name = parameters->GetCureWindow(0)->GetName();
    // Saved at once only to a file of their own: a cure window's name is no
    // place on disk.
    if (!request->open && request->saveDirectly && !parameters->GetFilePath().IsEmpty())
        return SaveBakeChartAnalysisParameters(parameters, name) ? TRUE : FALSE;

    CString path = name;
    FilePromptValidator validator;
    // Validation is for opening alone; when saving, the validator stays empty, as the chosen file
    // need not exist yet.
    if (request->open)
        validator = &CKalvixView::ValidateBakeChartFile;
    if (!PromptBakeChartFile(&path, request->open, validator, request->closeAfterTimeOut, timeOut,
                             &request->timedOut, this, options))
        return FALSE;
    if (!request->open)
        return SaveBakeChartAnalysisParameters(parameters, path) ? TRUE : FALSE;

    // A bake-chart file, else a definition file (which only replaces the
    // temperatures, cure windows and targets).
    CBakeChartAnalysisParameters loaded;
    // The full format is tried first. When it loads, the whole set is replaced except type and
    // instance, which tie the parameters to their place in the recipe.
    if (LoadBakeChartAnalysisParameters(&loaded, path, 0, 1)) {
        const short type = parameters->GetType();
        const int instance = parameters->GetInstance();
        *parameters = loaded;
        parameters->SetType(type);
        parameters->SetInstance(instance);
        parameters->SetFilePath(loaded.GetFilePath());
        return TRUE;
    }
    // What a definition leaves out stays as it was.
    CBakeChartAnalysisParameters definition;
    // The definition starts with the page's calculation parameters, so copying them back after the
    // import changes just what the import has set. The page's object is first touched once the
    // import has succeeded.
    definition.SetCalculationParameters(parameters->GetCalculationParameters());
    const CBKEImport standardImport(PageRequestFormatter());
    // An import supplied with the request takes precedence over the standard one.
    const CBKEImport& import = request->import ? *request->import : standardImport;
    if (!import.Import(&definition, path))
        return FALSE;
    parameters->SetCalculationParameters(definition.GetCalculationParameters());
    // The old windows are removed before the new ones are added, which replaces the list instead
    // of extending it. With two windows on the page and three in the definition, the page ends
    // with three; a definition with none leaves it with none.
    parameters->RemoveAllCureWindows();
    for (int i = 0; i < definition.GetCureWindowCount(); ++i)
        parameters->AddCureWindow(*definition.GetCureWindow(i));
    parameters->RemoveAllTargetPointMemos();
    for (int i = 0; i < definition.GetTargetPointMemoCount(); ++i)
        parameters->AddTargetPointMemo(*definition.GetTargetPointMemo(i));
    parameters->SetFilePath(definition.GetFilePath());
    return TRUE;
}

int CKalvixView::OnImportBakeChartCsv(int code, SBakeChartCsvRequest* request)
{
    // A code other than the expected one is answered with 0 before the request is looked at.
    if (code != kBakeChartCsvCode)
        return 0;
    CGlobalOptions* options = m_pOptions ? m_pOptions : (m_document ? m_document->GetOptions() : nullptr);
    if (!request || !request->parameters || !options)
        return FALSE;
    // Goes in as the bake-chart folder and comes back as the chosen file. The prompt holds a
    // pointer to this local, so it must outlive the PromptFileName call.
    CString path = options->GetBakeChartDir();
    SFilePromptRequest prompt;
    prompt.filterId = kPageCsvFilter;
    prompt.defaultExtensionId = kPageCsvExtension;
    prompt.kindNameId = kPageCsvKindName;
    prompt.path = &path;
    prompt.open = 1;
    prompt.fixedFolder = options->GetFixBakeChartDir();
    prompt.searchSubFolders = options->GetSearchSubBakeChartDir();
    prompt.validator = [this](const CString& chosen) { return ValidateBakeChartCsv(chosen); };
    prompt.folderKind = kFolderBakeCharts;
    prompt.parent = this;
    prompt.options = options;
    // Opened from a window that closes itself (a live run's settings): the
    // file dialog closes itself too, and says so.
    prompt.closeAfterTimeOut = request->closeAfterTimeOut;
    if (request->span != nullptr)
        prompt.timeOut = *request->span;
    prompt.timedOut = &request->timedOut;
    if (!PromptFileName(prompt))
        return FALSE;
    // The file is read a second time here: the validator also reads it, but keeps nothing except
    // whether a window came out.
    std::unique_ptr<CCureWindow> window = ReadCureWindowCsv(path);
    if (!window)
        return FALSE;
    // The imported window takes the first place and leaves the others alone. With three windows,
    // index 0 is replaced and 1 and 2 stay; with none, the imported one is added.
    if (request->parameters->GetCureWindowCount() > 0)
        request->parameters->SetCureWindow(0, *window);
    else
        request->parameters->AddCureWindow(*window);
    return TRUE;
}

// Opens or saves the parameters of three analysis types: 7, 10 and 18. The type picks a row of the
// table, the row fills the prompt, and the same type then picks the loader or saver.
int CKalvixView::OnAnalysisParametersFile(int code, SAnalysisParametersFileRequest* request)
{
    if (code != kAnalysisParametersFileCode)
        return 0;
    CGlobalOptions* options = m_pOptions ? m_pOptions : (m_document ? m_document->GetOptions() : nullptr);
    if (!request || !request->parameters || !options)
        return FALSE;
    CAnalysisParameters* parameters = request->parameters;
    const bool percentUnits = options->GetShowPuForFo() != 0;
    // The u suffixes are needed: percentUnits is known only at run time, and a conditional of
    // plain int literals would be a narrowing conversion to UINT inside the braces, which does not
    // compile.
    const SPageParameterFileKind kinds[] = {
        {7, "CVantrelValueAnalysisParameters", "VantrelValueAnalysisParameters", 1621, 1616, 1620},
        {10, "CF0AnalysisParameters", "F0AnalysisParameters", percentUnits ? 1881u : 1877u, 1879,
         percentUnits ? 1880u : 1876u},
        {18, "CFurnaceSurveyAnalysisParameters", "FurnaceSurveyAnalysisParameters", 1595, 5497, 1597},
    };
    const SPageParameterFileKind* kind = nullptr;
    for (const SPageParameterFileKind& candidate : kinds)
        if (candidate.type == parameters->GetType())
            kind = &candidate;
    // The object must be of the kind its type code names.
    auto* value = dynamic_cast<CVantrelValueAnalysisParameters*>(parameters);
    // The saving code below dereferences value, f0 or survey without a further test and relies on
    // the check that follows. An unlisted type leaves kind null and is refused by the same check.
    auto* f0 = dynamic_cast<CF0AnalysisParameters*>(parameters);
    auto* survey = dynamic_cast<CFurnaceSurveyAnalysisParameters*>(parameters);
    if (!kind || (kind->type == 7 && !value) || (kind->type == 10 && !f0) || (kind->type == 18 && !survey))
        return FALSE;

    SFilePromptRequest prompt;
    prompt.filterId = kind->filterId;
    prompt.defaultExtensionId = kind->defaultExtensionId;
    prompt.kindNameId = kind->kindNameId;
    prompt.open = request->open ? 1 : 0;
    prompt.overwritePrompt = request->open ? 0 : 1;
    prompt.fileName = request->fileName ? *request->fileName : CString();
    prompt.parent = this;
    prompt.options = options;
    CString path;
    // Surveys are kept with the run files, the other two types with the recipes. Type 10 never
    // asks for a fixed folder, whatever the recipe option says.
    if (kind->type == 18) {
        path = options->GetVekfileDir();
        prompt.fixedFolder = options->GetFixVekfileDir();
        prompt.folderKind = kFolderRunFiles;
    } else {
        path = options->GetRecipeDir();
        prompt.fixedFolder = kind->type == 7 ? options->GetFixRecipeDir() : 0;
        prompt.folderKind = kFolderRecipes;
    }
    prompt.path = &path;
    if (request->open) {
        prompt.className = kind->className;
        prompt.rootPath = kind->rootName;
    }
    // An accepted prompt with an empty path counts as cancelled.
    if (!PromptFileName(prompt) || path.IsEmpty())
        return FALSE;

    if (request->open) {
        std::unique_ptr<CAnalysisParameters> loaded;
        int read = 0;
        // Each case reads into an object of the exact class its loader takes, then hands it to the
        // common base pointer. The result is tested after the switch, so a failed read drops the
        // object and leaves the page's parameters and file name as they were. The default case is
        // type 18, the one type left.
        switch (kind->type) {
        case 7: {
            auto own = std::make_unique<CVantrelValueAnalysisParameters>();
            read = LoadValueAnalysisParameters(own.get(), path, 1);
            loaded = std::move(own);
            break;
        }
        case 10: {
            auto own = std::make_unique<CF0AnalysisParameters>();
            read = LoadStoredObject(own.get(), path, kind->className, kind->rootName, 1);
            loaded = std::move(own);
            break;
        }
        default: {
            auto own = std::make_unique<CFurnaceSurveyAnalysisParameters>();
            read = LoadFurnaceSurveyAnalysisParameters(own.get(), path);
            loaded = std::move(own);
            break;
        }
        }
        if (!read)
            return FALSE;
        CopyLoadedPageParameters(parameters, *loaded);
        if (request->fileName)
            *request->fileName = path;
        return TRUE;
    }

    if (request->fileName)
        *request->fileName = path;
    switch (kind->type) {
    case 7:
        return SaveValueAnalysisParameters(value, path) ? TRUE : FALSE;
    case 10:
        return SaveStoredObject(f0, path, CString(LoadStringText(kPageF0Extension)), kind->rootName) ? TRUE : FALSE;
    default: {
        // The saver writes a copy that holds the set points.
        CFurnaceSurveyAnalysisParameters copy(*survey);
        CopySetPoints(survey, &copy);
        return SaveFurnaceSurveyAnalysisParameters(&copy, path) ? TRUE : FALSE;
    }
    }
}

bool CKalvixView::ValidateBakeChartFile(const CString& path)
{
    // A scratch object that is thrown away. The two readers are tried in the same order as in
    // OnBakeChartFile, and it is enough that one of them accepts the file.
    CBakeChartAnalysisParameters parameters;
    if (LoadBakeChartAnalysisParameters(&parameters, path, 0, 0))
        return true;
    return CBKEImport(PageRequestFormatter()).Import(&parameters, path) != FALSE;
}

bool CKalvixView::ValidateBakeChartToleranceCurve(const CString& path)
{
    CToleranceCurve curve;
    // An unreadable file is refused without a warning from this method; the message below is for a
    // curve that loads but is of another kind.
    if (!LoadToleranceCurve(&curve, path, 1))
        return false;
    if (curve.GetCurveKind() == CToleranceCurve::kindBakeChart)
        return true;
    ShowPageRequestWarning(kPageMsgNotBakeChartCurve, path);
    return false;
}

bool CKalvixView::ValidateBakeChartCsv(const CString& path) const
{
    // Has a visible side effect: ReadCureWindowCsv shows its warning when the file is refused.
    return ReadCureWindowCsv(path) != nullptr;
}

// Needs the analysis view to exist and does nothing before that. The handlers capture this view by
// plain pointer, so they must not be called once it is gone.
void CKalvixView::RegisterPageCallbacks()
{
    if (!m_pAnalysisView)
        return;
    // The document's product family decides, then the installation profile's; with neither
    // document nor application it stays kProductOven.
    int family = m_document ? m_document->GetProductFamily() : kProductOven;
    if (!m_document)
        if (CKalvixApp* app = CKalvixApp::GetApp())
            family = app->GetProfile().productFamily;
    SAnalysisPageHandlers& handlers = m_pAnalysisView->PageHandlers();
    if (family == kProductOven) {
        handlers.bakeChartFile = [this](int code, SBakeChartFileRequest* r) { return OnBakeChartFile(code, r); };
        handlers.bakeChartCsv = [this](int code, SBakeChartCsvRequest* r) { return OnImportBakeChartCsv(code, r); };
    } else {
        // Cleared explicitly, so that a repeated call for another family also takes away handlers
        // set earlier.
        handlers.bakeChartFile = nullptr;
        handlers.bakeChartCsv = nullptr;
    }
    handlers.processFilePassword = [this](int code, SProcessFilePasswordRequest* r) {
        return OnProcessFilePassword(code, r);
    };
    handlers.analysisParametersFile = [this](int code, SAnalysisParametersFileRequest* r) {
        return OnAnalysisParametersFile(code, r);
    };
    handlers.productPicture = [this](int code, SProductPictureRequest* r) { return OnRenderProductPicture(code, r); };
    handlers.liveAlarmChecks = [this](int code, SLiveAlarmChecksRequest* r) { return OnLiveAlarmChecks(code, r); };
}

// Returns 1 when the checks were rebuilt or updated and 0 when nothing was done, including when
// the document has no run check for the run.
int CKalvixView::OnLiveAlarmChecks(int code, SLiveAlarmChecksRequest* request)
{
    if (code != kLiveAlarmChecksCode || request == nullptr || request->run == nullptr || m_document == nullptr)
        return 0;
    CRunCheck* check = m_document->GetRunCheckFor(request->run);
    if (check == nullptr)
        return 0;
    // A rebuild takes precedence: the check found through request->run is built from rebuildRun,
    // and the old and new parameters and the alarm id are not used.
    if (request->rebuildRun != nullptr) {
        check->BuildChecks(request->rebuildRun, request->checkType);
        return 1;
    }
    check->UpdateAlarmChecks(request->run, request->oldParameters, request->newParameters, request->alarmId,
                             request->checkType);
    return 1;
}
