#include "kalvix/app/ui/kalvix_doc.h"

#include "kalvix/reports/import/csv_import.h"

#include "kalvix/app/ui/background_run_calculation.h"
#include "kalvix/app/telemetry_auto_save_file.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/checks/furnace_run_check.h"
#include "kalvix/analysis/checks/oven_run_checks.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/app/analysis_catalogue.h"
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/telemetry_auto_save_file.h"
#include "kalvix/app/tool_zoom.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/food_recipe.h"
#include "kalvix/model/recipes/furnace_recipe.h"
#include "kalvix/model/recipes/kiln_recipe.h"
#include "kalvix/model/recipes/oven_recipe.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/recipes/solar_recipe.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/app/menu_model.h"
#include "kalvix/dialogs/prediction_file.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/dialogs/ui/runfile/archive_manager.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/logger/ui/live_measurements_dlg.h"
#include "kalvix/model/documents/creation_hooks.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/run/records/custom_units.h"
#include "kalvix/app/ui/document/thermocouple_usage_settings.h"
#include "kalvix/model/run/records/thermocouple_usage.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/logger/packet_data.h"
#include "kalvix/options/global_options.h"
#include "kalvix/workflows/operator_mode_options.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/ui/printview/print_manager.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "platform/afx/archive.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"
#include "kalvix/foundation/ui/tuvel_message_box.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "platform/afx/system_path.h"

#include <QApplication>
#include <QTimer>
#include <QCursor>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

// Closing while a live session runs: the question (Yes stops the session),
// the real-time password prompt's kind, the stop's reason and how often
// the close is asked again until the session has ended.
constexpr UINT kCloseLiveSessionQuestion = 532;
constexpr int kCloseRealTimePasswordPrompt = 5;
constexpr int kLiveStopForCloseCode = 6;
constexpr int kCloseRetryIntervalMs = 500;
// Closing a changed prediction: the prediction's question, and its board's.
constexpr UINT kPredictionChangedQuestion = 1076;
constexpr UINT kPredictionBoardChangedQuestion = 1379;
// A run that holds the most overlays it can takes no other (%s the file).
constexpr UINT kMsgTooManyOverlays = 47370;
// A damaged run opened read-only, and its tab's caption (%1 its name).
constexpr UINT kMsgDamagedRunReadOnly = 47380;
constexpr UINT kDamagedRunCaption = 47381;

std::string PathText(const CString& path)
{
    return static_cast<const char*>(path);
}

// A file's name without its extension: a run titled "Flat 121.1" (a title,
// not a file name) keeps its ".1". An extension is a dot and up to four
// letters and digits, at least one a letter.
std::string TitleOfName(const std::filesystem::path& path)
{
    const std::string name = path.filename().string();
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || name.size() - dot - 1 > 4)
        return name;
    const std::string extension = name.substr(dot + 1);
    const bool letters = std::any_of(extension.begin(), extension.end(),
                                     [](unsigned char c) { return std::isalpha(c) != 0; });
    const bool plain = std::all_of(extension.begin(), extension.end(),
                                   [](unsigned char c) { return std::isalnum(c) != 0; });
    return letters && plain ? name.substr(0, dot) : name;
}

CString FileTitleOf(const CString& path)
{
    return CString(TitleOfName(std::filesystem::path(PathText(path))).c_str());
}

CString FolderOf(const CString& path)
{
    const std::string text = PathText(path);
    const size_t slash = text.find_last_of('/');
    return slash == std::string::npos ? CString() : CString(text.substr(0, slash + 1).c_str());
}

CString Formatted(UINT id, const CString& argument)
{
    CString text;
    text.Format(static_cast<const char*>(kalvix::ui::LoadKitString(id)), static_cast<const char*>(argument));
    return text;
}

// A text of the string table with its "%1" filled in.
CString FormattedText(UINT id, const CString& argument)
{
    CString text = kalvix::ui::LoadKitString(id);
    text.Replace("%1", argument.GetString());
    return text;
}

// One entry per catalogue set, in catalogue order, each chosen.
std::vector<CResultsSetOption> CatalogueChoices(const CAnalysisCatalogue& catalogue)
{
    std::vector<const CResultsSet*> sets;
    for (int i = 0; i < catalogue.GetCount(); ++i)
        sets.push_back(catalogue.GetSet(i));
    std::vector<CResultsSetOption> choices;
    RebuildResultsSetOptions(&sets, &choices, false);
    return choices;
}

// The document whose process files the text import assigns.
const CKalvixDoc* g_textImportDocument = nullptr;

bool IsTextProfilePath(const CString& path)
{
    std::string name = path.str();
    if (name.size() < 4)
        return false;
    std::string extension = name.substr(name.size() - 4);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".txt" || extension == ".csv";
}

// A simplified variant remembers the levels, probe names and limits of the
// run it last opened or calculated, for the next run it is given.
void KeepVariantSettingsOfRun(CGlobalOptions* options, const CVekfile* run)
{
    if (options != nullptr && !run->IsOverlay())
        options->StoreSimplifiedVariantSettings(run);
}

} // namespace

void CFileManager::SetPath(const CString& path)
{
    m_path = path;
    m_onDisk = !path.IsEmpty() && kalvix::afx::PathExists(path);
}

CFileManager::CFileManager(const CString& path, CObject* object)
    : m_path(path), m_object(object), m_added(COleDateTime::GetCurrentTime())
{
}

void CKalvixDoc::SLiveMeasurementsDeleter::operator()(CLiveMeasurementsDlg* window) const
{
    delete window;
}

CKalvixDoc::CKalvixDoc()
    : m_background(std::make_unique<CBackgroundRunCalculation>(
          [this](CVekfile* run, CVekfile& calculated) { TakeBackgroundResults(run, calculated); }))
{
    InstallFactoryHooks();
    InstallDownloadHooks();
    InstallLiveSessionHooks();
    RegisterCommands();
    // Imported text profiles get their process file from the document.
    g_textImportDocument = this;
    CCSVImport::SetProcessFileAssigner([this](CVekfile& run, const CString& name) {
        AssignProcessFile(nullptr, &run, false, name, false, false, false);
        // A process file that is not here (the file came from another
        // computer) still names the run's process as the file does.
        if (CProcessFile* process = run.GetProcessFile(); process != nullptr && !name.IsEmpty())
            process->SetProcessName(name);
    });
    CCSVImport::SetAlignByTimeRule([this] { return FamilyAlignsImportsByTime(GetProductFamily()); });
}

CKalvixDoc::~CKalvixDoc()
{
    // Calculations still running are cancelled and waited for; their
    // results are dropped.
    m_background.reset();
    // No logger event may reach a document that is gone.
    UnregisterCommsEventHandlers();
    // Nor the answer of a live logger's set-up question still open.
    if (QWidget* question = std::exchange(m_liveSetUpQuestion, nullptr)) {
        QObject::disconnect(question, nullptr, nullptr, nullptr);
        delete question;
    }
    // The run model must not call back into a document that is gone.
    if (GetProductFactoryHookOwner() == this)
        SetProductFactoryHook(nullptr);
    if (GetRecipeFactoryHookOwner() == this)
        SetRecipeFactoryHook(nullptr);
    if (g_textImportDocument == this) {
        g_textImportDocument = nullptr;
        CCSVImport::SetProcessFileAssigner(nullptr);
        CCSVImport::SetAlignByTimeRule(nullptr);
    }
    if (m_bSaveSettingsOnClose)
        SaveDisplayOptions();
    for (CFileManager& entry : m_files)
        delete entry.GetObject();
    m_files.clear();
}

void CKalvixDoc::SaveDisplayOptions()
{
    if (m_options == nullptr || !m_catalogue)
        return;
    CGlobalOptions& o = *m_options;
    if (m_trendDisplay)
        o.SaveTrendDisplayOptions(m_trendDisplay.get());
    for (int i = 0; i < m_catalogue->GetCount(); ++i) {
        const CResultsSet* set = m_catalogue->GetSet(i);
        for (int a = 0; a < set->GetAnalysisCount(); ++a) {
            const CAnalysis* analysis = set->GetAnalysis(a);
            const CAnalysisDisplayOptions* d = analysis != nullptr ? analysis->GetDisplayOptions() : nullptr;
            if (d == nullptr)
                continue;
            // Each saver takes its own class; another class saves nothing.
            switch (analysis->GetType()) {
            case 2: case 20: o.SaveMaxMinDisplayOptions(dynamic_cast<const CMaximumMinimumAnalysisDisplayOptions*>(d)); break;
            case 3: case 21: o.SaveTimeAtDisplayOptions(dynamic_cast<const CTimeAtMeasurementAnalysisDisplayOptions*>(d)); break;
            case 4: o.SaveRiseFallDisplayOptions(dynamic_cast<const CRiseFallAnalysisDisplayOptions*>(d)); break;
            case 5: o.SaveSlopeDisplayOptions(dynamic_cast<const CSlopeAnalysisDisplayOptions*>(d)); break;
            case 6: o.SavePeakDifferenceDisplayOptions(dynamic_cast<const CPeakDifferenceAnalysisDisplayOptions*>(d)); break;
            case 7: case 22: o.SaveVantrelValueDisplayOptions(dynamic_cast<const CVantrelValueAnalysisDisplayOptions*>(d)); break;
            case 8: o.SaveHWIDisplayOptions(dynamic_cast<const CHWIAnalysisDisplayOptions*>(d)); break;
            case 9: o.SaveQIDisplayOptions(dynamic_cast<const CQIAnalysisDisplayOptions*>(d)); break;
            case 10: {
                // The cook value's options are saved with the F0 options.
                const CF0AnalysisDisplayOptions* cook = nullptr;
                for (int c = 0; c < set->GetAnalysisCount(); ++c)
                    if (set->GetAnalysis(c) != nullptr && set->GetAnalysis(c)->GetType() == 24)
                        cook = dynamic_cast<const CF0AnalysisDisplayOptions*>(set->GetAnalysis(c)->GetDisplayOptions());
                o.SaveF0DisplayOptions(dynamic_cast<const CF0AnalysisDisplayOptions*>(d), cook);
                break;
            }
            case 11: {
                const int flags = static_cast<int>(analysis->GetFlags());
                o.SaveBakeChartDisplayOptions(dynamic_cast<const CBakeChartAnalysisDisplayOptions*>(d), &flags);
                break;
            }
            case 12: o.SaveAreaUnderCurveDisplayOptions(dynamic_cast<const CAreaUnderCurveAnalysisDisplayOptions*>(d)); break;
            case 17: o.SaveReflowMarquonDisplayOptions(dynamic_cast<const CReflowMarquonAnalysisDisplayOptions*>(d)); break;
            case 18: o.SaveFurnaceSurveyDisplayOptions(dynamic_cast<const CFurnaceSurveyAnalysisDisplayOptions*>(d)); break;
            case 19: o.SaveHumidityDisplayOptions(dynamic_cast<const CHumidityAnalysisDisplayOptions*>(d)); break;
            case 23: o.SaveWaveSolderDisplayOptions(dynamic_cast<const CWaveSolderAnalysisDisplayOptions*>(d)); break;
            case 26: o.SaveRampUpDisplayOptions(dynamic_cast<const CRampUpAnalysisDisplayOptions*>(d)); break;
            case 27: o.SaveSolarDisplayOptions(dynamic_cast<const CSolarAnalysisDisplayOptions*>(d), CGlobalOptions::kSolarUniformity); break;
            case 28: o.SaveSolarDisplayOptions(dynamic_cast<const CSolarAnalysisDisplayOptions*>(d), CGlobalOptions::kSolarProfile); break;
            default: break;
            }
        }
        // The combined sets' own display options.
        const CAnalysisDisplayOptions* own = set->GetKind() == 1 ? set->GetDisplayOptions(-1) : nullptr;
        if (own == nullptr)
            continue;
        switch (set->GetCategory()) {
        case 1: case 5: o.SaveReflowDisplayOptions(dynamic_cast<const CReflowAnalysisDisplayOptions*>(own)); break;
        case 3: o.SaveChillDisplayOptions(dynamic_cast<const CChillAnalysisDisplayOptions*>(own)); break;
        case 6: o.SaveZAVFurnaceSurveyDisplayOptions(own); break;
        case 7: o.SaveEasyRecipePredictionDisplayOptions(dynamic_cast<const CEasyRecipePredictionReflowAnalysisDisplayOptions*>(own)); break;
        default: break;
        }
    }
    if (m_viewData)
        o.SaveViewDataDisplayOptions(m_viewData.get());
}

int CKalvixDoc::BuildAnalysisCatalogue()
{
    SCatalogueOptions options;
    if (m_options != nullptr) {
        options.showPuForFo = m_options->GetShowPuForFo() != 0;
        options.showF0CookValue = m_options->GetShowF0CookValue() != 0;
        options.repeatLastValidTemp = m_options->GetRepeatLastValidTempForTimeAboveCalcs() != 0;
        options.brenholdExport = m_options->GetBrenholdExport() != 0;
        options.calculateMeanProbe = m_options->GetCalculateMeanProbe() != 0;
        options.wetAndDryBulb = m_options->GetShowWetAndDryBulb() != 0;
        options.calculateLiquidusTo = m_options->GetCalculateLiquidusTo();
        options.settings = m_options;
    }
    // Built again in place: the display options the open runs share live on.
    if (!m_catalogue)
        m_catalogue = std::make_unique<CAnalysisCatalogue>();
    m_catalogue->Build(m_productFamily, options);
    m_trendDisplay = std::make_unique<CTrendAnalysisDisplayOptions>();
    if (m_options != nullptr) {
        m_options->LoadTrendDisplayOptions(m_trendDisplay.get());
        if (m_viewData)
            m_options->LoadViewDataDisplayOptions(m_viewData.get());
    }
    SetCatalogueAnalysesEnabled(1);
    // The run check of the installation.
    DeleteRunChecks();
    AddRunCheck(CreateRunCheck());
    if (m_options != nullptr) {
        // Reports and the results export choose among the catalogue's sets,
        // one entry each in catalogue order, with their choices as saved.
        const std::vector<CResultsSetOption> choices = CatalogueChoices(*m_catalogue);
        // The saved choices replace an operator's, and the print settings
        // are saved again.
        m_options->GetPrintOptions().ResultsSetOptions = choices;
        m_options->GetPrintOptions().LoadResultsSetChoices(m_options->GetIniFile());
        m_options->GetResultsExportOptions() = choices;
        m_options->LoadResultsExportOptions();
    }
    return 1;
}

int CKalvixDoc::BuildOperatorModeAnalysisCatalogue()
{
    COperatorModeWizardOptions* operatorMode = m_options != nullptr ? m_options->GetOperatorModeWizardOptions() : nullptr;
    COperatorModeWizardAnalysisOptions* analyses = operatorMode != nullptr ? operatorMode->GetAnalysisOptions() : nullptr;
    if (analyses == nullptr
        || (m_productFamily != kProductOven && m_productFamily != kProductFood && m_productFamily != kProductReflow))
        return 0;
    SCatalogueOptions options;
    options.showPuForFo = m_options->GetShowPuForFo() != 0;
    options.showF0CookValue = m_options->GetShowF0CookValue() != 0;
    options.calculateMeanProbe = m_options->GetCalculateMeanProbe() != 0;
    if (!m_catalogue)
        m_catalogue = std::make_unique<CAnalysisCatalogue>();
    m_catalogue->BuildOperatorMode(m_productFamily, options, analyses->GetOptions(),
                                   m_options->GetIncludeAnalysisAlarmsWhenCheckingProfile() != 0);
    // Reports print the sets the operator chose.
    CPrintOptions& print = m_options->GetPrintOptions();
    print.ResultsSetOptions = CatalogueChoices(*m_catalogue);
    print.UseOperatorModeResultsSets(&analyses->GetOptions());
    return 1;
}

namespace {

// The catalogue sees the document's prediction for the length of one call.
class CCataloguePredictionScope
{
public:
    CCataloguePredictionScope(CAnalysisCatalogue& catalogue, const CPredictor* prediction, bool current)
        : m_catalogue(catalogue)
    {
        m_catalogue.SetPrediction(prediction, current);
    }
    ~CCataloguePredictionScope() { m_catalogue.SetPrediction(nullptr); }
    CCataloguePredictionScope(const CCataloguePredictionScope&) = delete;
    CCataloguePredictionScope& operator=(const CCataloguePredictionScope&) = delete;

private:
    CAnalysisCatalogue& m_catalogue;
};

} // namespace

int CKalvixDoc::AddDefaultAnalyses(CVekfile* run)
{
    // Without a catalogue (a document made for one task) runs keep what they hold.
    if (!m_catalogue)
        return run != nullptr ? 1 : 0;
    // While the prediction is the current entry its run takes the
    // prediction's sets.
    const bool predictionCurrent = IsCurrentPrediction();
    CCataloguePredictionScope scope(*m_catalogue, FindPredictor(), predictionCurrent);
    return m_catalogue->AddDefaultAnalyses(run, m_features, predictionCurrent);
}

void CKalvixDoc::AddRunCheck(CRunCheck* check)
{
    if (check != nullptr)
        m_runChecks.emplace_back(check);
}

void CKalvixDoc::DeleteRunChecks()
{
    m_runChecks.clear();
}

CRunCheck* CKalvixDoc::GetRunCheck(int index) const
{
    return index >= 0 && index < static_cast<int>(m_runChecks.size()) ? m_runChecks[static_cast<size_t>(index)].get()
                                                                       : nullptr;
}

CRunCheck* CKalvixDoc::CreateRunCheck() const
{
    CRunCheck* check = nullptr;
    switch (m_productFamily) {
    case kProductFurnace: check = new CFurnaceRunCheck; break;
    // The Ambrel logger line watches its runs as an oven installation does.
    case kProductOven:
    case kProductAmbrel: check = new COvenRunCheck; break;
    case kProductFood: check = new CFoodRunCheck; break;
    case kProductKiln: check = new CKilnRunCheck; break;
    default: check = new CRunCheck; break;
    }
    ConfigureRunCheck(*check);
    return check;
}

void CKalvixDoc::ConfigureRunCheck(CRunCheck& check) const
{
    if (m_options == nullptr)
        return;
    check.SetCheckInternalTemp(m_options->GetCheckInternalTemp());
    check.SetCheckBatteryCharge(m_options->GetCheckBatteryCharge());
    check.SetCheckInvalidResults(m_options->GetCheckInvalidResults());
    // The limits of each logger's internal temperature ("CheckInternalTemp%d").
    check.SetInternalTemperatureChecks(&m_options->GetInternalTempChecks());
}

CRunCheck* CKalvixDoc::GetRunCheckFor(const CVekfile* run) const
{
    const CVekfile* base = run != nullptr && run->IsOverlay() ? run->GetBaseRun() : nullptr;
    for (const CVekfile* wanted : {run, base})
        for (const auto& entry : m_liveRunChecks)
            if (wanted != nullptr && entry.first == wanted)
                return entry.second.get();
    return GetRunCheck(0);
}

void CKalvixDoc::LiveRunRenamed(const CVekfile* run, const CString& oldName)
{
    if (run == nullptr || !run->IsRealTimeRun() || oldName.IsEmpty() || oldName == run->GetLoggerName())
        return;
    if (CRunCheck* check = GetRunCheckFor(run))
        check->RunRenamed(oldName.GetString(), run->GetLoggerName().GetString());
}

void CKalvixDoc::StartLiveRunCheck(CVekfile* run)
{
    if (run == nullptr)
        return;
    DropLiveRunCheck(run);
    std::unique_ptr<CRunCheck> check(CreateRunCheck());
    check->BuildChecks(run, -1);
    run->SetRunCheck(check.get());
    m_liveRunChecks.emplace_back(run, std::move(check));
}

void CKalvixDoc::RebuildLiveRunCheck(CVekfile* run)
{
    for (auto& [live, check] : m_liveRunChecks)
        if (run != nullptr && live == run) {
            check->ClearPendingAlarms();
            check->BuildChecks(run, -1);
        }
}

void CKalvixDoc::DropLiveRunCheck(CVekfile* run)
{
    std::erase_if(m_liveRunChecks, [run](const auto& entry) { return entry.first == run; });
    if (run != nullptr)
        run->SetRunCheck(nullptr);
}

int CKalvixDoc::GetCatalogueCount() const
{
    return m_catalogue ? m_catalogue->GetCount() : 0;
}

CResultsSet* CKalvixDoc::GetCatalogueResultsSet(int index, BOOL fromCurrentRun) const
{
    if (index < 0 || index >= GetCatalogueCount())
        return nullptr;
    if (!fromCurrentRun)
        return m_catalogue->GetSet(index);
    const CVekfile* run = GetVekfile();
    return run != nullptr ? run->GetResultsSet(index) : nullptr;
}

int CKalvixDoc::FindCatalogueCategory(int category) const
{
    return m_catalogue ? m_catalogue->FindCategory(category) : -1;
}

int CKalvixDoc::FindCatalogueResultsSet(int kind, int category, unsigned short type) const
{
    return m_catalogue ? m_catalogue->FindSet(kind, category, type) : -1;
}

void CKalvixDoc::SetCatalogueAnalysesEnabled(int enabled)
{
    for (int i = 0; i < GetCatalogueCount(); ++i) {
        CResultsSet* set = m_catalogue->GetSet(i);
        for (int a = 0; set != nullptr && a < set->GetAnalysisCount(); ++a)
            if (CAnalysis* analysis = set->GetAnalysis(a))
                analysis->SetEnabled(enabled);
    }
}

CAnalysisDisplayOptions* CKalvixDoc::FindCatalogueDisplayOptions(short type, int instance) const
{
    return m_catalogue ? m_catalogue->FindDisplayOptions(type, instance) : nullptr;
}

void CKalvixDoc::RebuildReflowResultsSets(CVekfile* run)
{
    if (run == nullptr || m_productFamily != kProductReflow || !m_catalogue)
        return;
    CCataloguePredictionScope scope(*m_catalogue, FindPredictor(), IsCurrentPrediction());
    std::vector<CVekfile*> runs{run};
    for (int o = 0; o < run->GetOverlayCount(); ++o)
        runs.push_back(run->GetOverlay(o));
    for (CVekfile* each : runs) {
        for (int i = 0; each != nullptr && i < each->GetResultsSetCount(); ++i) {
            CResultsSet* set = each->GetResultsSet(i);
            if (set == nullptr || (set->GetCategory() != 1 && set->GetCategory() != 5))
                continue;
            // The set keeps the display options it shares with the catalogue.
            CAnalysisDisplayOptions* shared = set->OwnsDisplayOptions() ? nullptr : set->GetDisplayOptions(-1);
            set->Clear();
            set->SetDisplayOptions(shared, 0);
            m_catalogue->BuildReflowResultsSet(each, set);
            set->SetNameId(1051);
            set->SetVekfile(each);
            break;
        }
    }
}

void CKalvixDoc::SetUpProcessFileDefaults(CVekfile* run)
{
    if (run == nullptr)
        return;
    if (run->GetProcessFile() == nullptr)
        run->SetProcessFile(run->CreateProcessFile());
    CProcessFile* process = run->GetProcessFile();
    if (process == nullptr)
        return;
    if (process->GetOven() == nullptr) {
        process->SetOven(new COven, 0);
        process->SetOwnsOven(1);
    }
    if (process->GetRecipe() == nullptr) {
        process->SetRecipe(CreateDefaultRecipe(), 0);
        process->SetOwnsRecipe(1);
    }
    SetUpProcessFileDefaults(run, nullptr, false);
}

// ---------------------------------------------------------------------------
// Run-model operations of the set-up

long long CKalvixDoc::RunAdjustOvenStartTime(CVekfile* run, long long timeMs)
{
    // The start lies on the run's sample grid: the nearest step of its
    // temperature probes' finest interval.
    CMilliseconds time(timeMs);
    run->SnapTimeToSampleStep(time, false, false, 0);
    return time.GetMilliseconds();
}

void CKalvixDoc::RunDetectOvenStart(CVekfile* run, int direction, double outer, double inner, int count, int divisor)
{
    // The set-up's automatic oven start keeps the start the run has: the
    // runs and set-ups the document applies it to are not yet judged by
    // their gradients (the oven-start window detects on request).
    (void)run, (void)direction, (void)outer, (void)inner, (void)count, (void)divisor;
}

void CKalvixDoc::RunUpdateFromProcessFile(CVekfile* run)
{
    run->UpdateFromProcessFile();
}

void CKalvixDoc::RunAlignToleranceCurve(CVekfile* run, CToleranceCurve* curve)
{
    // The run's probe with the most samples is laid on the curve's ideal
    // trace.
    const CMilliseconds offset =
        run->CalculateAlignmentOffset(curve, true, run->GetProbeWithMostValues(), CToleranceCurve::traceIdeal);
    curve->SetOvenStartOffset(offset);
}

void CKalvixDoc::RunCarryBakeChartFileName(CRecipe* target, const CRecipe* edited)
{
    auto* mine = dynamic_cast<CBakeChartAnalysisParameters*>(target->FindAnalysisParameters(11, 0));
    const auto* theirs = dynamic_cast<const CBakeChartAnalysisParameters*>(edited->FindAnalysisParameters(11, 0));
    if (mine != nullptr && theirs != nullptr)
        mine->SetFilePath(theirs->GetFilePath());
}

CRecipe* CKalvixDoc::CreateDefaultRecipe() const
{
    switch (m_productFamily) {
    case kProductReflow:
    case kProductReflowLite:
        return new CReflowRecipe;
    case kProductFurnace:
        return new CFurnaceRecipe;
    case kProductOven:
    case kProductAmbrel:
    case kFamilyLite:  // the simplified installation records oven processes
        return new COvenRecipe;
    case kProductFood:
        return new CFoodRecipe;
    case kProductKiln:
        return new CKilnRecipe;
    case kProductSolar:
        return new CSolarRecipe;
    default:
        return new CRecipe;
    }
}

CProduct* CKalvixDoc::CreateDefaultProduct() const
{
    if (m_productFamily == kProductReflow)
        return new CNodedPcb;
    return new CProduct;
}

void CKalvixDoc::InstallFactoryHooks()
{
    SetProductFactoryHook([this](const SFactoryRequest<CProduct>& request) { return MakeFactoryProduct(request); },
                          this);
    SetRecipeFactoryHook([this](const SFactoryRequest<CRecipe>& request) { return MakeFactoryRecipe(request); },
                         this);
}

int CKalvixDoc::MakeFactoryProduct(const SFactoryRequest<CProduct>& request)
{
    if (request.kind != 1)
        return 0;
    *request.made = CreateDefaultProduct();
    return 1;
}

int CKalvixDoc::MakeFactoryRecipe(const SFactoryRequest<CRecipe>& request)
{
    if (request.kind != 1)
        return 0;
    *request.made = CreateDefaultRecipe();
    return 1;
}

namespace {

void ReloadResultsSetNames(CResultsSet* set)
{
    if (set == nullptr)
        return;
    if (set->GetNameId() > 0)
        set->SetNameId(set->GetNameId());
    for (int a = 0; a < set->GetAnalysisCount(); ++a) {
        CAnalysis* analysis = set->GetAnalysis(a);
        if (analysis == nullptr)
            continue;
        if (analysis->GetNameId() > 0)
            analysis->SetNameId(analysis->GetNameId());
        if (analysis->GetDescriptionId() > 0)
            analysis->SetDescriptionId(analysis->GetDescriptionId());
    }
}

}  // namespace

void CKalvixDoc::ReloadAnalysisNames()
{
    if (m_catalogue)
        for (int i = 0; i < m_catalogue->GetCount(); ++i)
            ReloadResultsSetNames(m_catalogue->GetSet(i));
    for (int entry = 0; entry < GetEntryCount(); ++entry)
        if (CVekfile* run = GetVekfile(0, entry))
            for (int i = 0; i < run->GetResultsSetCount(); ++i)
                ReloadResultsSetNames(run->GetResultsSet(i));
    SetFrameTitle(CString());
}

void CKalvixDoc::CreateViewDataParameters()
{
    m_viewData = std::make_unique<CViewDataAnalysisParameters>();
    if (m_options != nullptr && m_options->GetNewGridTheme())
        m_viewData->SetGridThemeColours(true, m_options->GetGridShadedColor(), m_options->GetGridLineColor());
}

SThermocoupleUsageSettings DocThermocoupleUsageSettings(const CKalvixDoc& doc)
{
    SThermocoupleUsageSettings settings;
    const CGlobalOptions* options = doc.GetOptions();
    const int family = doc.GetProductFamily();
    const bool reflow = family == kProductReflow;
    // Kiln, food, Ambrel and the two simplified installations keep no totals.
    const bool familyKeeps = family != kProductKiln && family != kProductFood && family != kProductAmbrel &&
                             family != kFamilyLite && family != kProductReflowLite;
    settings.keepTotals = options != nullptr && familyKeeps && options->GetStoreThermocoupleTotalInOffsets() != 0;
    settings.reflowFamily = reflow;
    if (options != nullptr) {
        settings.sameUseMinutes =
            reflow ? options->GetTimeIntervalForTcUsageMinsQuenvar() : options->GetTimeIntervalForTcUsageMins();
        settings.showFileNotFound = options->GetShowTCUsageFileNotFoundMessage() != 0;
    }
    // The box offers not to say so again; ticked, it answers true.
    settings.reportFileNotFound = [](const CString& path) {
        int checkState = BST_UNCHECKED;
        ShowMessageBoxText(Formatted(703, path), MB_OK | MB_ICONEXCLAMATION, FALSE, 0, 0, nullptr, TRUE,
                           &checkState);
        return checkState == BST_CHECKED;
    };
    return settings;
}

void KeepThermocoupleUsageChoices(const CKalvixDoc& doc, const SThermocoupleUsageSettings& settings)
{
    if (!settings.showFileNotFound && doc.GetOptions() != nullptr)
        doc.GetOptions()->SetShowTCUsageFileNotFoundMessage(0);
}

int CKalvixDoc::UpdateRunThermocoupleUsage(CVekfile* run)
{
    if (run == nullptr || m_options == nullptr)
        return 0;
    SThermocoupleUsageSettings settings = DocThermocoupleUsageSettings(*this);
    const int result = AddRunToThermocoupleUsage(run, settings);
    KeepThermocoupleUsageChoices(*this, settings);
    return result;
}

bool CKalvixDoc::IsDeveloperOptionSet() const
{
    return m_debugOptions != nullptr && m_debugOptions->GetPredictionSwitch();
}

int CKalvixDoc::GetCalculationOption() const
{
    if (m_options == nullptr || m_features == nullptr || !m_features->IsFeatureShown(368))
        return 0;
    const CVekfile* run = GetVekfile();
    if (run != nullptr && run->GetRunType() == 2)
        return 0;
    return m_options->GetGraphOptions().UseOvenSettingsForFullZoom;
}

void CKalvixDoc::RegisterCommands()
{
    OnCommand(ID_OPEN_RUN_FILES, [this] { OpenFilesFromDialog(m_productFamily == kProductReflow ? 14 : 0); });
    OnCommand(ID_FILE_OPEN, [this] { OpenFilesFromDialog(0); });
    OnCommand(ID_OPEN_REFLOW_RUN_FILES, [this] { OpenFilesFromDialog(17); });
    OnCommand(ID_OPEN_RUN_AS_OVERLAY, [this] { OpenRunAsOverlay(); });
    OnCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + 9,
                   [this](UINT id) { OpenRecentFile(id); });
    auto saveCurrent = [this] {
        CloseEditTools();
        const CVekfile* run = GetVekfile();
        if (IsCurrentPrediction())
            SavePrediction(FALSE);
        else if (run != nullptr && m_productFamily == kProductReflow &&
                 (run->GetRunType() == 5 || run->GetRunType() == 7) && FolderOf(run->GetFilename()).IsEmpty())
            // An operator's run never saved yet is saved the way the
            // operator procedure saves it (its name and folder from the
            // procedure's own rules).
            RerunOperatorProcedure();
        else if (run != nullptr)
            SaveCurrentVekfile(FALSE, 12);
        else if (IsCurrentTrendAnalysis() && SaveTrendEntry(-1, FALSE))
            UpdateAllViews(kHintRedraw);
    };
    OnCommand(ID_FILE_SAVE, saveCurrent);
    OnCommand(ID_SAVE_CURRENT_ENTRY, saveCurrent);
    for (UINT id : {ID_FILE_SAVE_AS, ID_SAVE_RUN_AS, ID_SAVE_SURVEY_RUN_AS, ID_SAVE_DERIVED_RUN_AS})
        OnCommand(id, [this] {
            CloseEditTools();
            if (GetVekfile() != nullptr)
                SaveCurrentVekfile(TRUE, 12);
        });
    auto saveAll = [this] {
        CloseEditTools();
        SaveAll();
    };
    OnCommand(ID_SAVE_ALL_RUNS, saveAll);
    // While the logger is read into a run (or programmed) no entry closes:
    // the run being filled stays open.
    auto closeCurrent = [this] {
        if (m_bBusy)
            return;
        CloseEditTools();
        if (IsCurrentPrediction())
            UpdateAllViews(kHintPredictionLeft);
        CloseEntry(-1, TRUE, FALSE);
    };
    OnCommand(ID_CLOSE_RUN, closeCurrent);
    OnCommand(ID_FILE_CLOSE, closeCurrent);
    auto closeAll = [this] {
        if (m_bBusy)
            return;
        CloseEditTools();
        UpdateAllViews(kHintPredictionLeft);
        CloseAllEntries();
    };
    OnCommand(ID_CLOSE_ALL_RUNS, closeAll);
    OnCommand(ID_APPLY_PROCESS_FILE, [this] { OnApplyProcessFile(); });
    OnCommandRange(ID_SAVED_ZOOM_FIRST, ID_SAVED_ZOOM_LAST,
                   [this](UINT id) { ShowSavedZoom(static_cast<int>(id - ID_SAVED_ZOOM_FIRST)); });
    OnCommand(ID_GRAPH_TEMPERATURE, [this] { ShowTemperatureGraph(); });
    OnCommand(ID_LIVE_DISPLAY_HINT, [this] { UpdateAllViews(kHintLiveDisplayMode5); });
    OnCommand(ID_EDIT_PROCESS_FILE, [this] { OnEditProcessFile(); });
    OnCommand(ID_DOWNLOAD_LOGGER, [this] { DownloadLogger(); });
    OnCommand(ID_RESET_LOGGER, [this] { ResetLogger(); });
    OnCommand(ID_STOP_MONITORING, [this] { StopRealTime(6); });
    OnCommand(ID_START_MONITORING, [this] { StartMonitoring(); });
    OnCommand(ID_RESET_WIZARD, [this] { RunProfileWizard(); });
    OnCommand(ID_DOWNLOAD_PLUS, [this] { OnDownloadPlusManager(); });
    OnCommand(ID_SERVICE_REQUEST, [this] { SendLoggerDump(CString(), 27, true, nullptr); });
    for (const UINT command : {ID_SET_LOGGER_TELEMETRY_LOCATION, ID_SET_RECEIVER_TELEMETRY_LOCATION})
        OnCommand(command, [this, command] {
            // An open editing tool goes first, its changes discarded.
            CloseEditTools();
            if (m_bBusy)
                return;
            STelemetryLocationRequest request;
            request.receivers = command == ID_SET_RECEIVER_TELEMETRY_LOCATION;
            m_bBusy = true;
            CCommandRunners::Run(request);
            m_bBusy = false;
        });
    OnCommand(ID_SAVE_PROCESS_FILE_AS, [this] { OnSaveProcessFileAs(); });
    // The class library's own save-as and close; the program's commands
    // follow the rule table.
    auto needsRun = [this](CCmdUI* ui) { ui->Enable(GetVekfile() != nullptr && !m_bBusy); };
    for (UINT id : {ID_FILE_SAVE_AS, ID_FILE_CLOSE})
        OnUpdateCommand(id, needsRun);
    RegisterDisplayCommands();
    RegisterRunEditingCommands();
    RegisterLoggerCommands();
    RegisterRunCommands();
    RegisterReportCommands();
    RegisterImportCommands();
    RegisterHelpCommands();
    RegisterNoticeCommands();
    RegisterLiveToolCommands();
    RegisterSetUpFileCommands();
    RegisterSetupWizardCommands();
    RegisterStartupCommands();
    RegisterSpcCommands();
    RegisterSurveyCommands();
    RegisterUniformitySurveyCommands();
    RegisterPredictionCommands();
    RegisterPredictionFileCommands();
    RegisterToleranceCurveCommands();
    RegisterCommandRules();
}

void CKalvixDoc::AddView(IDocumentView* view)
{
    if (view != nullptr && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void CKalvixDoc::RemoveView(IDocumentView* view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void CKalvixDoc::UpdateAllViews(int hint, const CHintFlag* flag)
{
    const std::vector<IDocumentView*> views = m_views;
    for (IDocumentView* view : views)
        view->OnUpdate(hint, flag);
}

// ---------------------------------------------------------------------------
// Entries

CFileManager* CKalvixDoc::GetEntry(int index)
{
    return index >= 0 && index < GetEntryCount() ? &m_files[static_cast<size_t>(index)] : nullptr;
}

CObject* CKalvixDoc::GetCurrentObject() const
{
    return m_nCurrent >= 0 && m_nCurrent < GetEntryCount() ? m_files[static_cast<size_t>(m_nCurrent)].GetObject()
                                                          : nullptr;
}

CString CKalvixDoc::GetCurrentPath() const
{
    return m_nCurrent >= 0 && m_nCurrent < GetEntryCount() ? m_files[static_cast<size_t>(m_nCurrent)].GetPath()
                                                          : CString();
}

void CKalvixDoc::SetCurrentPath(const CString& path)
{
    if (CFileManager* entry = GetEntry(m_nCurrent))
        entry->SetPath(path);
}

void CKalvixDoc::SetEntryPath(const CObject* object, const CString& path)
{
    if (CFileManager* entry = GetEntry(EntryIndexOf(object)))
        entry->SetPath(path);
}

CVekfile* CKalvixDoc::GetVekfile(WORD logger, int index) const
{
    if (index < 0)
        index = m_nCurrent;
    if (index < 0 || index >= GetEntryCount())
        return nullptr;
    CObject* object = m_files[static_cast<size_t>(index)].GetObject();
    auto* run = dynamic_cast<CVekfile*>(object);
    if (run == nullptr) {
        // The prediction's run is its current result.
        const auto* prediction = dynamic_cast<const CPredictor*>(object);
        return prediction != nullptr ? prediction->GetPredictedRun() : nullptr;
    }
    if (logger == 0)
        return run;
    if (IsTransmitterIgnored(logger))
        return nullptr;
    // A run of one logger answers for any logger number; a run of several
    // answers through the overlay of that logger.
    if (run->GetLoggerNumber() == 0 || run->GetLoggerNumber() == logger)
        return run;
    for (int i = 0; i < run->GetOverlayCount(); ++i) {
        CVekfile* overlay = run->GetOverlay(i);
        if (overlay != nullptr && overlay->GetLoggerNumber() == logger)
            return overlay;
    }
    return nullptr;
}

CVekfile* CKalvixDoc::GetEntryRun(int index) const
{
    if (index == -1)
        return GetVekfile(0, -1);
    if (index < 0 || index >= GetEntryCount())
        return nullptr;
    return GetVekfile(0, index);
}

CPredictor* CKalvixDoc::FindPredictor(int* index) const
{
    for (int i = 0; i < GetEntryCount(); ++i)
        if (auto* prediction = dynamic_cast<CPredictor*>(m_files[static_cast<size_t>(i)].GetObject())) {
            if (index != nullptr)
                *index = i;
            return prediction;
        }
    if (index != nullptr)
        *index = -1;
    return nullptr;
}

bool CKalvixDoc::IsCurrentPrediction() const
{
    int index = -1;
    return FindPredictor(&index) != nullptr && index == m_nCurrent;
}

int CKalvixDoc::GetPredictionMode() const
{
    const CPredictor* prediction = FindPredictor();
    return prediction != nullptr ? prediction->GetKind() : 0;
}

int CKalvixDoc::EntryIndexOf(const CObject* object) const
{
    if (object == nullptr)
        return -1;
    for (int i = 0; i < GetEntryCount(); ++i)
        if (m_files[static_cast<size_t>(i)].GetObject() == object)
            return i;
    return -1;
}

bool CKalvixDoc::FindOpenFile(const CString& path, int* index) const
{
    for (int i = 0; i < GetEntryCount(); ++i)
        if (m_files[static_cast<size_t>(i)].GetPath() == path) {
            if (index)
                *index = i;
            return true;
        }
    return false;
}

BOOL CKalvixDoc::SetCurrentEntry(int index)
{
    if (m_frame == nullptr || !m_frame->HasGraphView())
        return FALSE;
    CloseEditTools();
    if (index < 0 || index >= GetEntryCount())
        return FALSE;
    // The set points' range dialog holds the run it opened on and acts on
    // the current one: another run made current ends it, before either
    // could be closed under it.
    if (m_bSetPointSelectionOpen && m_files[static_cast<size_t>(index)].GetObject() != m_pSetPointSelectionRun)
        DiscardSetPointSelection();
    if (index == m_nCurrent) {
        // The entry may have been made current before its tab was selected
        // (a new run's entry is current before its tab exists).
        m_frame->SelectRunTab(index, FALSE);
        return TRUE;
    }
    m_nCurrent = index;
    m_frame->SelectRunTab(index, FALSE);
    // The views leave the prediction's own display when another entry
    // becomes current.
    int prediction = -1;
    if (FindPredictor(&prediction) != nullptr && prediction != index)
        UpdateAllViews(kHintPredictionLeft);
    // The graph learns whether it now shows a run the live session records
    // before it hears of the new entry.
    const bool live = IsRealTimeModeActive() && IsLiveEntry(index);
    m_frame->SetGraphShowsLiveRun(live);
    if (IsRealTimeModeActive()) {
        // A live session shows its command banks for the new entry.
        UpdateToolbarCommands();
        if (live) {
            // A run the session records shows its live display.
            m_frame->SetGraphModeButtons(0);
            CHintFlag live{kHintFlagLiveRun};
            UpdateAllViews(kHintRedraw, &live);
            UpdateAllViews(kHintLiveRunChanged);
        } else {
            UpdateAllViews(kHintRedraw);
        }
    } else {
        UpdateAllViews(kHintRedraw);
    }
    const CFileManager& entry = m_files[static_cast<size_t>(index)];
    if (!entry.GetPath().IsEmpty()) {
        // A run shows its file name, a trend analysis its file path, the
        // prediction the entry's path.
        const auto* run = dynamic_cast<const CVekfile*>(entry.GetObject());
        const CSimpleTrendAnalysis* trend = GetTrendAnalysis(index);
        AddToRecentFiles(entry.GetPath(), run     ? run->GetFilename()
                                          : trend ? trend->GetFilePath()
                                                  : entry.GetPath());
    }
    return TRUE;
}

CVekfile* CKalvixDoc::AddVekfile(const CVekfile* copyFrom)
{
    CWaitCursorScope wait;
    auto* run = new CVekfile(0);
    CString path;
    if (copyFrom != nullptr) {
        *run = *copyFrom;
        path = copyFrom->GetFilename();
    }
    AppendEntry(path, run);
    m_nCurrent = GetEntryCount() - 1;
    return run;
}

void CKalvixDoc::AppendEntry(const CString& path, CObject* object)
{
    // A new entry (opened, imported, downloaded, made by a wizard) becomes
    // the current one: the set points' range dialog, which acts on the
    // current run, ends with the run it opened on still open.
    if (m_bSetPointSelectionOpen)
        DiscardSetPointSelection();
    m_files.emplace_back(path, object);
}

void CKalvixDoc::RemoveEntry(int index)
{
    if (index >= 0 && index < GetEntryCount())
        m_background->Cancel(m_files[static_cast<size_t>(index)].GetObject());
    if (index >= 0 && index < GetEntryCount()) {
        // (the object may have been deleted already: only its address is used)
        ForgetAppendableRun(m_files[static_cast<size_t>(index)].GetObject());
        m_files.erase(m_files.begin() + index);
    }
}

bool CKalvixDoc::IsEntryModified(int index) const
{
    if (index < 0 || index >= GetEntryCount())
        return false;
    const CFileManager& entry = m_files[static_cast<size_t>(index)];
    // A prediction keeps its own modified flag.
    if (const auto* prediction = dynamic_cast<const CPredictor*>(entry.GetObject()))
        return prediction->GetModified() != 0;
    if (const CSimpleTrendAnalysis* trend = GetTrendAnalysis(index))
        return trend->GetModifiedFlag() != 0;
    return entry.IsModified();
}

unsigned CKalvixDoc::GetEntryChangeCount(int index) const
{
    return index >= 0 && index < GetEntryCount() ? m_files[static_cast<size_t>(index)].GetChangeCount() : 0;
}

bool CKalvixDoc::RunCountsForSaving(const CVekfile* run) const
{
    const int type = run->GetRunType();
    return m_productFamily == kProductFurnace || (type != 4 && type != 5);
}

int CKalvixDoc::SaveRun(CVekfile* run, BOOL saveAs, int fileKind)
{
    CompleteResultsOf(run);
    // A run read from a damaged file is saved under a name the user gives.
    CFileManager* readOnly = nullptr;
    for (CFileManager& entry : m_files)
        if (entry.GetObject() == run && entry.IsReadOnly())
            readOnly = &entry;
    if (readOnly != nullptr)
        saveAs = TRUE;
    const int saved = SaveVekfileVerified(run, saveAs, 1, fileKind, m_frame ? m_frame->GetWindow() : nullptr, 1);
    if (saved && readOnly != nullptr)
        readOnly->SetReadOnly(false);
    return saved;
}

int CKalvixDoc::CloseEntry(int index, BOOL selectNext, BOOL selectNextIfModified)
{
    if (m_frame == nullptr)
        return 0;
    CWaitCursorScope wait;
    if (index == -1)
        index = m_nCurrent;
    if (index < 0 || index >= GetEntryCount())
        return 0;
    // The set points' range dialog goes before its run does.
    if (index == m_nCurrent || m_files[static_cast<size_t>(index)].GetObject() == m_pSetPointSelectionRun)
        DiscardSetPointSelection();
    CFileManager& entry = m_files[static_cast<size_t>(index)];
    if (dynamic_cast<CPredictor*>(entry.GetObject()) != nullptr) {
        if (!AskToSavePrediction(index))
            return 0;
    } else if (auto* run = dynamic_cast<CVekfile*>(entry.GetObject()); run != nullptr && RunCountsForSaving(run)
                                                                        && entry.IsModified()) {
        const CString name = run->GetFilename();
        const CString text = name.IsEmpty() ? Formatted(1001, kalvix::ui::LoadKitString(149)) : Formatted(1001, name);
        switch (AfxMessageBox(text, MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDYES:
            if (SavesThroughOperatorWizard(run) ? !SaveThroughOperatorWizard(run)
                                                : !SaveRun(run, entry.GetPath().IsEmpty(), 12))
                return 0;
            AddToRecentFiles(run->GetFilename(), run->GetFilename());
            break;
        case IDNO:
            UpdateEntryTitle(FALSE, index);
            break;
        default:
            return 0;
        }
    } else if (const CSimpleTrendAnalysis* trend = GetTrendAnalysis(index); trend != nullptr && IsEntryModified(index)) {
        const CString name = trend->GetFilePath();
        const CString text = name.IsEmpty() ? Formatted(1001, kalvix::ui::LoadKitString(149)) : Formatted(1001, name);
        switch (AfxMessageBox(text, MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDYES:
            if (!SaveTrendEntry(index, FALSE))
                return 0;
            break;
        case IDNO:
            break;
        default:
            return 0;
        }
    }
    CloseWindowsOnEntry(index);
    // The views drop what they keep of the entry closing, which need not be
    // the one they show (a live logger that sent nothing, a download given
    // up, a prediction that failed).
    {
        CObject* closing = m_files[static_cast<size_t>(index)].GetObject();
        if (auto* run = dynamic_cast<CVekfile*>(closing)) {
            m_pClosingEntryObject = run;
            // A live session knows some of its runs by their address: a run
            // made later in the same place is another run.
            std::erase(m_liveRunsCounted, run);
            std::erase(m_liveRunsAskedCorrections, run);
        } else if (auto* trend = dynamic_cast<CSimpleTrendAnalysis*>(closing))
            m_pClosingEntryObject = trend;
        UpdateAllViews(kHintClosing);
        m_pClosingEntryObject = nullptr;
    }
    // A calculation of the run still running is dropped with it.
    m_background->Cancel(m_files[static_cast<size_t>(index)].GetObject());
    delete m_files[static_cast<size_t>(index)].GetObject();
    RemoveEntry(index);
    m_frame->RemoveRunTab(index);
    ForgetClosedLiveEntry(index);

    if (m_nCurrent >= index)
        --m_nCurrent;
    if (m_nCurrent == -1 && GetEntryCount() > 0)
        m_nCurrent = 0;
    m_nCurrent = std::min(m_nCurrent, GetEntryCount() - 1);
    if (m_nCurrent < 0)
        UpdateAllViews(kHintClosing);
    if (m_nCurrent >= 0 && (selectNext || (selectNextIfModified && IsEntryModified(m_nCurrent)))) {
        const int remembered = m_nCurrent;
        m_nCurrent = -1;
        SetCurrentEntry(remembered);
    } else if (m_nCurrent >= 0) {
        // The tab strip kept its place, which is now another run's tab: the
        // current entry's is the one selected, so the next command acts on
        // the run whose tab is shown.
        m_frame->SelectRunTab(m_nCurrent, FALSE);
    }
    return 1;
}

void CKalvixDoc::CloseWindowsOnEntry(int index)
{
    // The editing tool and the analysis tool windows act on the run they
    // were opened on, the current one (its tab stays chosen while they are
    // open): a run the program closes itself (a live logger that sent
    // nothing, a download given up) takes them along, its edits discarded,
    // as File > Close does, so that none is left on a run that is gone.
    // The print preview may show any entry (the program closes runs of its
    // own accord while it is up): it goes before the pages could read it.
    CObject* object = m_files[static_cast<size_t>(index)].GetObject();
    CPrintManager::ClosePreviewsOf(dynamic_cast<const CVekfile*>(object), dynamic_cast<const CTrendAnalysis*>(object),
                                   dynamic_cast<const CPredictor*>(object));
    // The live measurements may show a run that is not the current one.
    if (m_pLiveMeasurements)
        if (const auto* run = dynamic_cast<const CVekfile*>(m_files[static_cast<size_t>(index)].GetObject()))
            m_pLiveMeasurements->ForgetRun(run);
    if (index != m_nCurrent)
        return;
    if (IsEditToolOpen())
        CloseEditTools(TRUE, -1);
    if (m_pAreaUnderCurveOptions != nullptr)
        CloseAreaOptionsWindow();
    if (m_pSolarUniformityPage != nullptr)
        CloseSolarUniformityWindow();
}

int CKalvixDoc::AskToSavePrediction(int index)
{
    CPredictor* predictor = index >= 0 && index < GetEntryCount()
                                ? dynamic_cast<CPredictor*>(m_files[static_cast<size_t>(index)].GetObject())
                                : nullptr;
    // A calibration fits the board, which is a file of its own: it is asked
    // about apart from the prediction, also when the prediction is unchanged.
    CNodedProduct* board = predictor != nullptr ? predictor->GetProduct() : nullptr;
    const bool boardChanged = board != nullptr && board->IsModified() != 0;
    if (IsEntryModified(index)) {
        switch (AfxMessageBox(kalvix::ui::LoadKitString(kPredictionChangedQuestion), MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDYES:
            if (!SavePrediction(FALSE))
                return 0;
            if (!boardChanged)
                return 1;
            // Still changed while its board is not saved.
            UpdateEntryTitle(TRUE, index);
            break;
        case IDNO:
            if (!boardChanged) {
                UpdateEntryTitle(FALSE, index);
                return 1;
            }
            break;
        default:
            return 0;
        }
    }
    if (!boardChanged)
        return 1;
    switch (AfxMessageBox(kalvix::ui::LoadKitString(kPredictionBoardChangedQuestion), MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        if (!SavePredictionBoard(predictor))
            return 0;
        break;
    case IDNO:
        break;
    default:
        return 0;
    }
    UpdateEntryTitle(FALSE, index);
    board->SetModified(0);
    return 1;
}

bool CKalvixDoc::SavesThroughOperatorWizard(const CVekfile* run) const
{
    return run != nullptr && m_productFamily == kProductFurnace && run->GetRunType() == 5
           && run->GetFilename().IsEmpty();
}

int CKalvixDoc::SaveThroughOperatorWizard(CVekfile* run)
{
    SSurveyWizardRequest request{SSurveyWizardRequest::Operator, run};
    return CCommandRunners::Run(request).value_or(IDCANCEL) == IDOK ? 1 : 0;
}

void CKalvixDoc::ForgetClosedLiveEntry(int index)
{
    // A live session knows its runs by their place in the list: the closed
    // one leaves it, and the runs after it move up one with their tabs.
    std::erase(m_liveEntries, index);
    std::erase_if(m_entryTransmitters, [index](const std::pair<int, WORD>& e) { return e.first == index; });
    for (int& live : m_liveEntries)
        if (live > index)
            --live;
    for (auto& entry : m_entryTransmitters)
        if (entry.first > index)
            --entry.first;
    if (m_liveRunIndex == index)
        m_liveRunIndex = -1;
    else if (m_liveRunIndex > index)
        --m_liveRunIndex;
}

void CKalvixDoc::CloseAllEntries()
{
    if (m_frame == nullptr)
        return;
    DiscardSetPointSelection();
    for (int n = GetEntryCount() - 1; n >= 0; --n) {
        m_nCurrent = n;
        // The runs a live session records stay open.
        if (const CVekfile* run = GetVekfile(); IsRealTimeModeActive() && run != nullptr && run->IsRealTime())
            continue;
        if (!CloseEntry(-1, FALSE, TRUE)) {
            m_frame->SelectRunTab(n, FALSE);
            CHintFlag flag{kHintFlagNewResults};
            UpdateAllViews(kHintRedraw, &flag);
            return;
        }
    }
    if (GetEntryCount() > 0) {
        m_nCurrent = GetEntryCount() - 1;
        m_frame->SelectRunTab(m_nCurrent, FALSE);
        UpdateAllViews(kHintRedraw);
    }
}

// ---------------------------------------------------------------------------
// Modified state and tabs

CString CKalvixDoc::GetRunTabSuffix(const CVekfile* run) const
{
    if (run == nullptr)
        return CString();
    const int type = run->GetRunType();
    if ((type == 6 || type == 7) && m_productFamily == kProductReflow)
        return kalvix::ui::LoadKitString(1417);
    if (type == 11 && (m_productFamily == kProductOven || m_productFamily == kProductFood))
        return kalvix::ui::LoadKitString(1048);
    return CString();
}

void CKalvixDoc::UpdateEntryTitle(BOOL modified, int index)
{
    if (index == -1)
        index = m_nCurrent;
    CFileManager* entry = GetEntry(index);
    if (entry == nullptr)
        return;
    entry->SetModified(modified != FALSE);
    auto* prediction = dynamic_cast<CPredictor*>(entry->GetObject());
    if (prediction != nullptr)
        prediction->SetModified(modified ? 1 : 0);
    const auto* run = dynamic_cast<const CVekfile*>(entry->GetObject());
    CString caption;
    if (CSimpleTrendAnalysis* trend = GetTrendAnalysis(index)) {
        // A trend analysis is named by its file; one never saved by the
        // name the document gave it.
        trend->SetModifiedFlag(modified ? 1 : 0);
        caption = FileTitleOf(trend->GetFilePath());
        if (caption.IsEmpty())
            caption = trend->GetName();
    } else {
        caption = RunCaptionOf(index);
        if (caption.IsEmpty())
            caption = kalvix::ui::LoadKitString(149);
        if (entry->IsReadOnly())
            caption = FormattedText(kDamagedRunCaption, caption);
    }
    if (modified)
        caption += "*";
    // The prediction's tab says what it is.
    const CString suffix = prediction != nullptr ? kalvix::ui::LoadKitString(1048) : GetRunTabSuffix(run);
    SetRunTabText(index, caption, suffix);
}

CString CKalvixDoc::RunCaptionOf(int index) const
{
    const auto nameOf = [this](int i) {
        const CFileManager& entry = m_files[static_cast<size_t>(i)];
        const auto* run = dynamic_cast<const CVekfile*>(entry.GetObject());
        return run != nullptr && !run->GetFilename().IsEmpty() ? run->GetFilename() : entry.GetPath();
    };
    const std::string name = PathText(nameOf(index));
    // The file's title; when another run's tab would read the same, as many
    // of the folders above it as tell the two apart.
    std::filesystem::path path(name);
    std::string caption = TitleOfName(path);
    std::vector<std::string> others;
    for (int i = 0; i < GetEntryCount(); ++i)
        if (i != index && dynamic_cast<const CVekfile*>(m_files[static_cast<size_t>(i)].GetObject()) != nullptr)
            others.push_back(PathText(nameOf(i)));
    const auto tailOf = [](const std::string& full, int folders) {
        std::filesystem::path p(full);
        std::string tail = TitleOfName(p);
        p = p.parent_path();
        for (int k = 0; k < folders && !p.filename().empty(); ++k, p = p.parent_path())
            tail = p.filename().string() + "/" + tail;
        return tail;
    };
    for (int folders = 1; folders < 8; ++folders) {
        const bool alike = std::any_of(others.begin(), others.end(), [&](const std::string& other) {
            return other != name && tailOf(other, folders - 1) == tailOf(name, folders - 1);
        });
        if (!alike)
            break;
        caption = tailOf(name, folders);
    }
    return CString(caption.c_str());
}

void CKalvixDoc::SetRunTabText(int index, const CString& caption, const CString& suffix)
{
    if (m_frame != nullptr)
        m_frame->SetRunTabTextAll(index, caption, suffix);
}

void CKalvixDoc::EnableRunTabs(BOOL enable)
{
    if (m_frame == nullptr)
        return;
    // A live session keeps the user on its runs unless the options allow
    // other files beside them.
    if (enable && IsRealTimeModeActive() && (m_options == nullptr || !m_options->GetAllowMultipleFilesInRealTime()))
        enable = FALSE;
    m_frame->EnableRunTabs(enable);
}

void CKalvixDoc::SetFrameTitle(const CString& title)
{
    if (m_frame == nullptr)
        return;
    CString caption = m_productTitle;
    if (!title.IsEmpty())
        caption += CString("  :  ") + title;
    m_frame->SetWindowTitle(caption);
}

// ---------------------------------------------------------------------------
// Ignored transmitters

bool CKalvixDoc::IsTransmitterIgnored(WORD id) const
{
    return std::any_of(m_ignored.begin(), m_ignored.end(), [id](const auto& e) { return e.first == id; });
}

void CKalvixDoc::IgnoreTransmitter(WORD id, int value)
{
    if (!IsTransmitterIgnored(id))
        m_ignored.emplace_back(id, value);
}

int CKalvixDoc::CountIgnoredTransmitters(int value) const
{
    return static_cast<int>(
        std::count_if(m_ignored.begin(), m_ignored.end(), [value](const auto& e) { return e.second == value; }));
}

// ---------------------------------------------------------------------------
// Opening

bool CKalvixDoc::LoadRunFile(CVekfile* run, const CString& path, CString& error, bool* damaged)
{
    if (damaged != nullptr)
        *damaged = false;
    // The loader leaves its message in the error text without showing it;
    // the caller shows it once.
    // A run keeps the file name stored in it: a moved file is found again
    // by that name in the folder it was opened from.
    run->SetKeepFilenameOnLoad(1);
    // Text the run holds that a CString cannot (read as '?'): the user is
    // told once; nothing is written back.
    CArchive::CLostTextScope lostText;
    CString lost;
    if (::LoadVekfile(run, path, error, 2, &lost) == 0)
        return false;
    // A run never opens as if it were whole when parts of its file did not
    // read: the user is told which; a run opened as an entry of its own
    // stays read-only (the caller that asks whether it is damaged).
    if (!lost.IsEmpty()) {
        if (damaged != nullptr) {
            *damaged = true;
            lost += "\r\n\r\n" + kalvix::ui::LoadKitString(kMsgDamagedRunReadOnly);
        }
        AfxMessageBox(lost, MB_OK | MB_ICONEXCLAMATION);
    }
    if (lostText.GetCount() > 0)
        AfxMessageBox(kalvix::ui::UnheldTextMessage(path), MB_OK | MB_ICONINFORMATION);
    return true;
}

int CKalvixDoc::RecalculateVekfile(CVekfile* run, const SRunRecalculation& how)
{
    if (run == nullptr)
        return 0;
    if (how.renewZooms) {
        run->UpdateFullZoom(0, 0, true, true);
        run->BuildAnalysisZooms(false);
        const CZoom& process = run->GetProcessZoom();
        if (how.useProcessZoom && process.GetDuration().GetMilliseconds() > 0) {
            run->SetUserZoom(process);
            run->SetZoomMode(1);
        } else if (!how.keepZoom || run->GetZoomMode() == 0) {
            run->SetUserZoom(run->GetFullZoom());
            run->SetZoomMode(0);
        }
    }
    // A newer calculation supersedes one still running off the window's
    // thread: its result is dropped.
    if (how.calculateResults)
        m_background->Cancel(run);
    if (how.calculateResults && how.offUiThread && CalculatesOffUiThread(run)) {
        CalculateOffUiThread(run, how);
        KeepVariantSettingsOfRun(m_options, run);
        return 1;
    }
    if (!run->IsRealTime() || how.resetLiveResults)
        run->ResetResultsSets(false, how.onlyAnalysisType, how.analysisType);
    if (how.calculateResults) {
        run->CalculateRun(true, how.onlyAnalysisType, how.analysisType);
        ++m_recalculations;
    }
    if (m_frame != nullptr && how.calculateResults)
        m_frame->ShowResultsUpdating(m_background->IsCalculating());
    KeepVariantSettingsOfRun(m_options, run);
    return 1;
}


bool CKalvixDoc::CalculatesOffUiThread(const CVekfile* run) const
{
    // Live runs take readings while they are shown; overlays, a mean probe
    // and the first calculation of an older wave-solder file change more of
    // the run than its results: they calculate here, as do small runs.
    if (m_backgroundReadings <= 0 || run->IsRealTime() || run->GetOverlayCount() > 0 || !run->IsBaseRunShown() ||
        run->HasMeanProbeParameters() || (run->GetRunType() == 2 && run->IsRunFlagSet(1)))
        return false;
    long long readings = 0;
    for (int k = 0; k < run->GetProbeCount(); ++k)
        if (const CProbeResult* probe = run->GetProbeResult(k))
            readings += probe->GetSampleCount();
    if (readings < m_backgroundReadings)
        return false;
    // Analyses calculated alone change the run itself (its line speed, its
    // wet-and-dry-bulb probes), but for the temperature difference, which
    // changes only the run's other difference analyses.
    for (int i = 0; i < run->GetResultsSetCount(); ++i)
        if (const CResultsSet* set = run->GetResultsSet(i))
            for (int a = 0; a < set->GetAnalysisCount(); ++a)
                if (const CAnalysis* analysis = set->GetAnalysis(a); analysis != nullptr &&
                    analysis->IsCalculatedAlone() && analysis->GetType() != CTemperatureDifferenceAnalysis::kType)
                    return false;
    return true;
}

void CKalvixDoc::CalculateOffUiThread(CVekfile* run, const SRunRecalculation& how)
{
    // The copy is the run as it stands now, with its zooms; the run shown
    // keeps its results until the copy's are complete.
    std::unique_ptr<CVekfile> copy(CVekfile::CreateIndependentCopy(*run));
    m_background->Start(run, std::move(copy), [how](CVekfile& calculated) {
        calculated.ResetResultsSets(false, how.onlyAnalysisType, how.analysisType);
        calculated.CalculateRun(true, how.onlyAnalysisType, how.analysisType);
    });
    if (m_frame != nullptr)
        m_frame->ShowResultsUpdating(true);
}

void CKalvixDoc::TakeBackgroundResults(CVekfile* run, CVekfile& calculated)
{
    // Sets changed since the copy was made without a recalculation: the run
    // is calculated here instead.
    if (!run->TakeCalculatedResults(calculated)) {
        run->ResetResultsSets(false, false, 99);
        run->CalculateRun(true, false, 99);
    }
    ++m_recalculations;
    if (m_frame != nullptr)
        m_frame->ShowResultsUpdating(m_background->IsCalculating());
    CHintFlag flag{kHintFlagNewResults};
    UpdateAllViews(kHintRedraw, &flag);
}

bool CKalvixDoc::IsCalculatingResults(const CVekfile* run) const
{
    return run != nullptr ? m_background->IsCalculating(run) : m_background->IsCalculating();
}

int CKalvixDoc::FinishResultsCalculations()
{
    return m_background->WaitAndDeliver();
}

void CKalvixDoc::CompleteResultsOf(const CVekfile* run)
{
    if (run != nullptr && m_background->IsCalculating(run))
        m_background->WaitAndDeliver();
}


int CKalvixDoc::RecalculateVekfile(CVekfile* run, BOOL recalculate, BOOL useProcessZoom, int first, int byCategory,
                                   int category, BOOL update, BOOL keepZoom, BOOL force)
{
    return RecalculateVekfile(run, SRunRecalculation::FromArguments(recalculate, useProcessZoom, first, byCategory,
                                                                    category, update, keepZoom, force));
}

void CKalvixDoc::OnVekfilePropertiesChanged(CVekfile* run, BOOL recalculate)
{
    RecalculateVekfile(run, {.renewZooms = recalculate != 0, .calculateResults = true, .offUiThread = true});
    if (run != nullptr && run->IsRealTime()) {
        CHintFlag live{kHintFlagLiveRun};
        UpdateAllViews(kHintRedraw, &live);
        UpdateAllViews(kHintLiveRunChanged);
    } else {
        CHintFlag flag{kHintFlagNewResults};
        UpdateAllViews(kHintRedraw, &flag);
    }
    if (m_nCurrent >= 0)
        UpdateEntryTitle(TRUE, m_nCurrent);
}

void CKalvixDoc::RecalculateKindElevenRun(BOOL flag)
{
    CVekfile* run = GetVekfile();
    if (run == nullptr || run->GetRunType() != 11)
        return;
    UpdateEntryTitle(TRUE, m_nCurrent);
    RecalculateVekfile(run, {.renewZooms = true, .keepZoom = true, .calculateResults = true});
    DWORD bits = kHintFlagKeepProbeToolBar | kHintFlagKeepLoggerToolBar;
    if (run->GetResultsSetCount() == 0)
        bits |= kHintFlagNewResults;
    if (!flag)
        bits |= kHintFlagKindElevenOff;
    CHintFlag hint{bits};
    UpdateAllViews(kHintAnalysesChanged, &hint);
}

void CKalvixDoc::RecalculateNewRun(CVekfile* run, bool analysisZoom)
{
    RecalculateVekfile(run, {.renewZooms = true, .useProcessZoom = analysisZoom, .calculateResults = true});
}

void CKalvixDoc::RecalculateOpenedRun(CVekfile* run)
{
    if (run == nullptr)
        return;
    run->DeleteOverlays(kMaxOverlaysKept);
    run->SyncOverlays();
    const int mode = run->GetZoomMode();
    const CZoom user = run->GetUserZoom();
    UpdateProcessFileRecipe(run);
    ApplyAxisCustomUnits(run);
    RecalculateVekfile(run, {.renewZooms = true});
    if (mode != 0) {
        run->SetUserZoom(user);
        run->SetZoomMode(mode);
        RecalculateVekfile(run, {.calculateResults = true});
        UpdateAllViews(kHintRedraw);
    } else {
        RecalculateVekfile(run, {.calculateResults = true});
        CHintFlag flag{kHintFlagNewResults};
        UpdateAllViews(kHintRedraw, &flag);
    }
    UpdateAllViews(kHintNone);
}

void CKalvixDoc::UpdateProcessFileRecipe(CVekfile* run)
{
    if (run == nullptr)
        return;
    if (m_developerRefresh || IsDeveloperOptionSet()) {
        run->UpdateFromProcessFile();
        return;
    }
    if (run->GetRunType() != 2 || !run->IsWaveSolderRun())
        return;
    run->UpdateFromProcessFile();
    run->ApplyProbePositions();
    ApplyOvenStart(false, run, false);
}

void CKalvixDoc::ApplyAxisCustomUnits(CVekfile* run) const
{
    if (run == nullptr || m_options == nullptr)
        return;
    std::vector<CAxisCustomUnits*> units;
    for (CAxisCustomUnits& each : m_options->GetGraphOptions().AxisCustomUnitsList)
        units.push_back(&each);
    run->SetAxisCustomUnits(units);
}

void CKalvixDoc::ApplyOpenOptions(CVekfile* run, BOOL skip)
{
    if (run == nullptr || m_options == nullptr)
        return;
    ApplyAxisCustomUnits(run);
    if (!skip)
        DisableProbesOnDownload(run);
    if (m_productFamily == kProductSolar && !skip)
        run->SetDefaultPlateauWindow(true);
    CProcessFile* file = run->GetProcessFile();
    CRecipe* recipe = file != nullptr ? file->GetRecipe() : nullptr;
    if (m_options->GetAutoAlignToleranceCurves() && !skip && recipe != nullptr) {
        CWaitCursorScope wait;
        for (int i = 0; i < recipe->GetToleranceCurveCount(); ++i)
            if (CToleranceCurve* curve = recipe->GetToleranceCurve(i))
                RunAlignToleranceCurve(run, curve);
    }
}

void CKalvixDoc::DisableProbesOnDownload(CVekfile* run) const
{
    if (run == nullptr || m_options == nullptr || !m_options->GetDisableProbesOnDownload())
        return;
    for (int i = 0; i < run->GetProbeCount(); ++i)
        if (const CProbeResult* probe = run->GetProbeResult(i); probe != nullptr && probe->GetSampleCount() == 0)
            run->SetProbeEnabled(i, 0);
}

int CKalvixDoc::CheckVekfileOven(CVekfile* run)
{
    if (run == nullptr || m_frame == nullptr || m_options == nullptr || m_productFamily != kProductOven)
        return 0;
    if (!m_options->GetCheckInvalidResults() || !m_options->GetDisplayWarningMessage())
        return 0;
    const CString text = m_invalidResultsText ? m_invalidResultsText(run) : InvalidResultsText(run);
    if (!text.IsEmpty())
        AfxMessageBox(Formatted(1698, text), MB_OK | MB_ICONEXCLAMATION);
    return 0;
}

CString CKalvixDoc::InvalidResultsText(const CVekfile* run)
{
    CString text;
    for (int i = 0; run != nullptr && i < run->GetProbeCount(); ++i) {
        const CProbeResult* probe = run->GetProbeResult(i);
        if (probe != nullptr && probe->GetSampleCount() == probe->GetValidSampleCount())
            continue;
        CString line;
        line.Format("Probe %d", probe != nullptr ? probe->GetProbeNumber() : i + 1);
        if (!text.IsEmpty())
            text += "\n";
        text += line;
    }
    return text;
}

void CKalvixDoc::ApplyCorrectionSetting()
{
    // The rounding follows the display unit: 1 for Celsius.
    const int unit = GetTemperatureUnit() == 0 ? 1 : 0;
    bool corrected = false;
    for (int i = 0; i < GetEntryCount(); ++i) {
        CVekfile* run = GetEntryRun(i);
        if (run == nullptr || !run->HasCorrections())
            continue;
        run->ApplyMeasurementCorrections(unit);
        RecalculateVekfile(run, {.calculateResults = true, .resetLiveResults = true});
        corrected = true;
    }
    if (corrected)
        UpdateAllViews(kHintRedraw);
}

void CKalvixDoc::ApplyInternalTemperatureOption(CVekfile* run)
{
    if (run == nullptr || m_options == nullptr)
        return;
    run->ToggleExtraProbe(m_options->GetDownloadInternalTemperature() != 0, 7);
    run->ToggleExtraProbe(false, 17);
}

void CKalvixDoc::ShowSavedZoom(int number)
{
    CloseEditTools();
    CVekfile* run = GetVekfile();
    const CZoom* saved = run != nullptr ? run->GetSavedZoom(number) : nullptr;
    if (saved == nullptr)
        return;
    run->SetUserZoom(*saved);
    run->SetZoomMode(2);
    UpdateAllViews(kHintZoomChanged);
}

void CKalvixDoc::ShowTemperatureGraph()
{
    if (m_frame == nullptr || !m_frame->HasGraphView())
        return;
    if (m_frame->GetGraphMode() != 1) {
        CloseEditTools();
        m_frame->SetGraphMode(1);
        UpdateAllViews(kHintGraphModeChanged);
    }
    m_frame->SetGraphModeButtons(1);
}

BOOL CKalvixDoc::OpenSetPointSelection(int setPoint, BOOL lastFlag)
{
    CVekfile* run = GetVekfile();
    CProcessFile* file = run != nullptr ? run->GetProcessFile() : nullptr;
    CRecipe* recipe = file != nullptr ? file->GetRecipe() : nullptr;
    auto* survey =
        recipe != nullptr ? dynamic_cast<CFurnaceSurveyAnalysisParameters*>(recipe->FindAnalysisParameters(18, 0)) : nullptr;
    if (m_frame == nullptr || survey == nullptr)
        return FALSE;
    CWaitCursorScope wait;
    if (survey->GetSetPointCount() == 0) {
        SetFurnaceSurveyAnalyses(TRUE, run);
        return FALSE;
    }
    // The set point chosen before the views are told: the survey's page and
    // grid show the one the range dialog is about (they lagged one behind
    // after Next or Previous).
    const bool chosen = !m_bSetPointSelectionOpen && survey->GetSelectedSetPoint() != setPoint;
    if (!m_bSetPointSelectionOpen)
        survey->SetSelectedSetPoint(setPoint);
    // The graph shows the set points' windows while one is chosen.
    if (chosen || (m_catalogue && m_catalogue->ShowSurveySetPointWindows()))
        UpdateAllViews(kHintAnalysesChanged);
    if (m_bSetPointSelectionOpen)
        return TRUE;
    m_bSetPointSelectionOpen = true;
    m_pSetPointSelectionRun = run;
    RememberSurveyWindow(setPoint);
    EnableRunTabs(FALSE);
    // The zoom stays when it already shows the whole set point.
    const std::unique_ptr<CZoom> window(survey->CreateSetPointZoom(setPoint));
    const CZoom& user = run->GetUserZoom();
    const bool inside = window && CVekfile::IsZoomSet(&user)
                        && window->GetStartTime().GetMilliseconds() >= user.GetStartTime().GetMilliseconds()
                        && window->GetEndTime().GetMilliseconds() <= user.GetEndTime().GetMilliseconds();
    if (!inside) {
        run->SetUserZoom(run->GetFullZoom());
        run->SetZoomMode(0);
        UpdateAllViews(kHintRedraw);
    }
    if (m_setPointSelectionFactory)
        m_setPointSelectionFactory(setPoint, lastFlag && setPoint == survey->GetSetPointCount() - 1, lastFlag != FALSE);
    return TRUE;
}

void CKalvixDoc::DiscardSetPointSelection()
{
    if (m_bSetPointSelectionOpen && m_discardSetPointSelection)
        m_discardSetPointSelection();
    CloseSetPointSelection();
}

void CKalvixDoc::CloseSetPointSelection()
{
    if (!m_bSetPointSelectionOpen)
        return;
    m_bSetPointSelectionOpen = false;
    m_pSetPointSelectionRun = nullptr;
    EnableRunTabs(TRUE);
}

BOOL CKalvixDoc::OpenOvenStartTool(int mode)
{
    if (m_bOvenStartToolOpen || m_tools[kToolOvenStart] || m_frame == nullptr || !m_ovenStartToolFactory)
        return FALSE;
    CVekfile* run = GetVekfile();
    CProcessFile* file = run != nullptr ? run->GetProcessFile() : nullptr;
    if (file == nullptr)
        return FALSE;
    ZoomForTool(run->IsRealTime() ? TRUE : FALSE, FALSE);
    int dialogTemplate = run->IsRealTime() ? 467 : 3295;
    if (m_productFamily == kProductKiln)
        // The kiln layout for an oven with no zone inside (the entry and exit
        // outside it do not count).
        dialogTemplate = file->GetOven() == nullptr || file->GetOven()->GetZoneCount(0, 1) > 0 ? 467 : 3076;
    std::unique_ptr<IRunEditTool> tool = m_ovenStartToolFactory(dialogTemplate, mode);
    if (!tool || !OpenEditTool(kToolOvenStart, std::move(tool)))
        return FALSE;
    run->SetOvenStartEditing(1, true);
    if (!file->IsPasswordProtected() || file->IsUnlocked())
        UpdateAllViews(kHintEditToolClosed);
    return TRUE;
}

std::unique_ptr<CVekfile> CKalvixDoc::LoadPreviewRun(const CString& path)
{
    if (m_options == nullptr || path.IsEmpty())
        return nullptr;
    auto run = std::make_unique<CVekfile>();
    CString error;
    if (!LoadRunFile(run.get(), path, error))
        return nullptr;
    SetUpProcessFileDefaults(run.get());
    run->UpdateRunTypeFromSetUp();
    if (!AddDefaultAnalyses(run.get()))
        return nullptr;
    run->SyncOverlays();
    UpdateProcessFileRecipe(run.get());
    RecalculateVekfile(run.get(), {.renewZooms = true, .calculateResults = true});
    return run;
}

int CKalvixDoc::OpenVekfile(const CString& path)
{
    if (m_options == nullptr || m_frame == nullptr)
        return 0;
    CVekfile* run = AddVekfile(nullptr);
    CString error;
    bool damaged = false;
    if (!LoadRunFile(run, path, error, &damaged)) {
        if (!error.IsEmpty())
            AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
        CloseEntry(-1, TRUE, FALSE);
        return 0;
    }
    SetUpProcessFileDefaults(run);
    run->UpdateRunTypeFromSetUp();
    if (!AddDefaultAnalyses(run)) {
        CloseEntry(-1, TRUE, FALSE);
        return 0;
    }
    // The run is the file the user opened, wherever it was moved or copied
    // to and whatever name it carries inside: its tab, the title, saving and
    // the recent files name that file; the views show it from the start.
    const CString name = path;
    run->SetFilename(name);
    run->SetKeepFilenameOnLoad(0);
    const int index = m_frame->AddRunTab(FileTitleOf(name), GetRunTabSuffix(run), TRUE, TRUE, -1);
    if (index >= 0)
        m_nCurrent = index;
    m_files[static_cast<size_t>(m_nCurrent)].SetPath(name);
    m_files[static_cast<size_t>(m_nCurrent)].SetReadOnly(damaged);
    // Tabs that would read alike are told apart (the new one and those it
    // resembles).
    for (int i = 0; i < GetEntryCount(); ++i)
        if (i == m_nCurrent || dynamic_cast<const CVekfile*>(m_files[static_cast<size_t>(i)].GetObject()) != nullptr)
            UpdateEntryTitle(IsEntryModified(i) ? TRUE : FALSE, i);
    UpdateAllViews(kHintAdded);

    RecalculateOpenedRun(run);
    AddToRecentFiles(path, name);
    return 1;
}

int CKalvixDoc::OpenFileByKind(const CString& path)
{
    int kind = 0;
    int opened = 0;
    if (IsStoredClassFile(path, 0, "CTrendAnalysis", "TrendAnalysis")) {
        kind = 11;
        opened = m_openByKind.trendAnalysis ? m_openByKind.trendAnalysis(path) : OpenTrendAnalysis(path);
    } else if (IsVekfile(path, 0)) {
        opened = OpenVekfile(path);
    } else if (m_productFamily == kProductReflow && IsPredictionFile(path)) {
        kind = 6;
        opened = m_openByKind.prediction ? m_openByKind.prediction(path) : OpenPrediction(path);
    } else if (m_options != nullptr && m_options->GetProfileAdjustedTemperature()
               && IsStoredClassFile(path, 0, "CToleranceCurve", "ToleranceCurves\\ToleranceCurve0")) {
        if (m_openByKind.profileAdjustedTemperature)
            m_openByKind.profileAdjustedTemperature(path);
        else
            OpenProfileAdjustedTemperatureFile(path);
        return 0;
    } else if (IsTextProfilePath(path)) {
        opened = ImportTextFile(path);
    } else {
        // Not a file of any kind the program opens: the run loader says why
        // (missing, damaged, no run in it) and nothing is opened.
        return OpenVekfile(path);
    }
    if (opened) {
        UpdateToolbarCommands();
        // The folder the file dialogs start in next time for this kind.
        if (m_options != nullptr && m_options->GetRememberLastDirectory())
            SetLastFolderForKind(m_options, FolderOf(path), kind);
    }
    return opened;
}

bool CKalvixDoc::IsLiveEntry(int index) const
{
    if (index < 0)
        return false;
    return std::find(m_liveEntries.begin(), m_liveEntries.end(), index) != m_liveEntries.end();
}

void CKalvixDoc::SetEntryTransmitter(int index, WORD id)
{
    for (auto& entry : m_entryTransmitters)
        if (entry.first == index) {
            entry.second = id;
            return;
        }
    m_entryTransmitters.emplace_back(index, id);
}

CVekfile* CKalvixDoc::FindVekfileById(int id) const
{
    const int wanted = std::max(id, 0);
    for (int index = 0; index < GetEntryCount(); ++index)
        if (CVekfile* run = GetEntryRun(index); run != nullptr && run->GetRunId() == wanted)
            return run;
    return nullptr;
}

CVekfile* CKalvixDoc::FindTransmitterRun(WORD id) const
{
    for (const auto& [index, transmitter] : m_entryTransmitters)
        if (transmitter == id)
            return GetEntryRun(index);
    return nullptr;
}

CVekfile* CKalvixDoc::FindLiveLoggerRun(WORD id) const
{
    if (CVekfile* base = GetLiveRun(); base != nullptr && id != 0) {
        if (base->GetLoggerNumber() == id)
            return base;
        for (int i = 0; i < base->GetOverlayCount(); ++i)
            if (CVekfile* overlay = base->GetOverlay(i); overlay != nullptr && overlay->GetLoggerNumber() == id)
                return overlay;
    }
    return FindTransmitterRun(id);
}

void CKalvixDoc::PublishTelemetryToOPC(WORD transmitter, const CPacketData& packet)
{
    if (!IsRealTimeModeActive() || m_options == nullptr || !m_options->GetEnableOPC() ||
        packet.GetReadingCount() == 0 || !m_appHooks.publishOpcReadings)
        return;
    m_appHooks.publishOpcReadings(transmitter, packet);
}

std::vector<UINT> CKalvixDoc::GetRunTabMenuCommands() const
{
    std::vector<UINT> commands{ID_CLOSE_RUN};
    const CVekfile* run = GetVekfile();
    if (!m_bSeparateLoggerTabs || !IsRealTimeModeActive() || run == nullptr)
        return commands;
    const auto transmitter = std::find_if(m_entryTransmitters.begin(), m_entryTransmitters.end(),
                                          [this](const auto& e) { return e.first == m_nCurrent; });
    const bool ignored = transmitter != m_entryTransmitters.end() && IsTransmitterIgnored(transmitter->second);
    // A stopped logger's own tab offers it again while its run is received
    // live; any other tab offers every logger the user stopped.
    if (ignored) {
        if (run->IsRealTimeRun())
            commands.push_back(ID_RESUME_CURRENT_TRANSMITTER);
    } else if (CountIgnoredTransmitters(6) > 0) {
        commands.push_back(ID_RESUME_STOPPED_TRANSMITTERS);
    }
    return commands;
}

bool CKalvixDoc::IsCurrentRunType4Or5() const
{
    const CVekfile* run = GetVekfile();
    return run != nullptr && (run->GetRunType() == 4 || run->GetRunType() == 5);
}

bool CKalvixDoc::IsCurrentKindElevenRun() const
{
    const CVekfile* run = GetVekfile();
    return run != nullptr && run->GetRunType() == 11;
}

void CKalvixDoc::SetKindElevenFlag(int value)
{
    m_bKindElevenFlag = value;
    UpdateAllViews(kHintKindElevenFlag);
}

void CKalvixDoc::UpdateToolbarCommands()
{
    if (!m_bRealTime || m_frame == nullptr)
        return;
    if (IsLiveEntry(m_nCurrent)) {
        m_frame->SetToolbarCommands(0, {ID_GRAPH_TEMPERATURE, ID_GRAPH_TABLE, ID_REFLOW_TARGET_PROFILE_WIZARD,
                                        ID_REFLOW_PREDICTION_WIZARD, ID_PREDICTION_WIZARD, ID_FILE_PRINT_DIRECT,
                                        ID_SEND_CURRENT_FILE, ID_EDIT_PROCESS_FILE, ID_CREATE_DERIVED_RUN});
        if (m_bMultiLogger)
            m_frame->SetToolbarCommands(1, {ID_ADD_LIVE_MEMO});
        return;
    }
    const CVekfile* run = GetVekfile();
    if (run == nullptr) {
        // A trend analysis keeps its graph modes and the process set-up at
        // hand; a reflow installation also its prediction.
        if (!IsCurrentTrendAnalysis())
            return;
        const bool reflow = m_productFamily == kProductReflow;
        std::vector<UINT> first{ID_GRAPH_TEMPERATURE, ID_GRAPH_TABLE, ID_EDIT_PROCESS_FILE, ID_CREATE_DERIVED_RUN};
        if (reflow)
            first.push_back(ID_PREDICTION_WIZARD);
        if (m_bMultiLogger)
            first.push_back(ID_ADD_LIVE_MEMO);
        std::vector<UINT> second{ID_GRAPH_OVERVIEW, ID_REFLOW_TARGET_PROFILE_WIZARD, ID_REFLOW_PREDICTION_WIZARD};
        if (!reflow)
            second.push_back(ID_PREDICTION_WIZARD);
        second.insert(second.end(), {ID_FILE_SAVE, ID_FILE_PRINT_DIRECT, ID_SEND_CURRENT_FILE});
        m_frame->SetToolbarCommands(0, first);
        m_frame->SetToolbarCommands(1, second);
        return;
    }
    std::vector<UINT> first;
    const bool prediction = IsCurrentPrediction();
    const bool kindEleven = IsCurrentKindElevenRun();
    const bool survey = IsCurrentRunType4Or5();
    if (prediction)
        first.push_back(ID_PREDICTION_WIZARD);
    if (kindEleven)
        first.push_back(ID_CREATE_DERIVED_RUN);
    if (survey)
        first.push_back(ID_FILE_SAVE);
    if (m_bMultiLogger)
        first.push_back(ID_ADD_LIVE_MEMO);
    std::vector<UINT> second{ID_GRAPH_OVERVIEW, ID_GRAPH_TEMPERATURE, ID_GRAPH_TABLE, ID_REFLOW_TARGET_PROFILE_WIZARD,
                             ID_REFLOW_PREDICTION_WIZARD};
    if (!prediction)
        second.push_back(ID_PREDICTION_WIZARD);
    second.push_back(ID_EDIT_PROCESS_FILE);
    if (!kindEleven)
        second.push_back(ID_CREATE_DERIVED_RUN);
    if (!survey)
        second.push_back(ID_FILE_SAVE);
    second.insert(second.end(), {ID_FILE_PRINT_DIRECT, ID_SEND_CURRENT_FILE});
    m_frame->SetToolbarCommands(0, first);
    m_frame->SetToolbarCommands(1, second);
}

BOOL CKalvixDoc::OpenFromOutside(const CString& path)
{
    if (IsAnyAnalysisToolOpen() || m_bOvenStartToolOpen)
        return FALSE;
    if (IsRealTimeModeActive() && (m_options == nullptr || !m_options->GetAllowMultipleFilesInRealTime()))
        return FALSE;
    int index = -1;
    if (FindOpenFile(path, &index))
        return SetCurrentEntry(index);
    return OpenFileByKind(path) != 0;
}

std::vector<CString> CKalvixDoc::ChooseRunFiles(int kind) const
{
    std::vector<CString> paths;
    if (!PromptFileNames(&paths, 1, 1, 0, 0, kind, nullptr, nullptr, m_frame ? m_frame->GetWindow() : nullptr,
                         m_options))
        return {};
    return paths;
}

void CKalvixDoc::OpenRunAsOverlay()
{
    CloseEditTools();
    // The run of the tab the user is on takes the overlay (a recorded run:
    // not the prediction's, not a trend analysis).
    auto* target = dynamic_cast<CVekfile*>(GetCurrentObject());
    if (target == nullptr)
        return;
    const int index = m_nCurrent;
    const std::vector<CString> paths = ChooseRunFiles(0);
    if (paths.empty())
        return;
    const CString path = paths.front();
    // The file is read beside the entries: no tab of its own opens for it.
    auto overlay = std::make_unique<CVekfile>(0);
    CString error;
    if (!LoadRunFile(overlay.get(), path, error)) {
        if (!error.IsEmpty())
            AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    SetUpProcessFileDefaults(overlay.get());
    overlay->UpdateRunTypeFromSetUp();
    // The overlay is named by its file (the run's details and the overlay
    // pages name it), a copy by the copy's name.
    const CString name = path;
    overlay->SetFilename(name);
    overlay->SetKeepFilenameOnLoad(0);
    // It takes the target run's analyses and is calculated with them, so
    // that its rows of every result grid and report carry values.
    if (target->AddOverlay(overlay.get(), true) < 0) {
        AfxMessageBox(Formatted(kMsgTooManyOverlays, FileTitleOf(name)), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    overlay.release();
    target->SyncOverlays();
    AddToRecentFiles(path, name);
    // The run changed: it is marked, so that closing asks to save it; its
    // analyses that compare its runs take the new overlay in and the views
    // redraw with the new results.
    RecalculateAndRedraw(target, TRUE, TRUE, TRUE, index);
}

void CKalvixDoc::OpenFilesFromDialog(int kind)
{
    OpenFilesOfKind(kind);
}

void CKalvixDoc::OpenRecentFile(UINT command)
{
    CloseEditTools();
    if (m_options == nullptr)
        return;
    // The entry behind the item as the menu last showed it.
    const CString path = m_options->GetRecentFileForCommand(command);
    if (path.IsEmpty())
        return;
    int open = -1;
    if (FindOpenFile(path, &open))
        SetCurrentEntry(open);
    else
        OpenFileByKind(path);
}

int CKalvixDoc::RecoverAutoSavedRuns()
{
    if (m_options == nullptr || !m_options->GetCreateAutosaveTelemetryFile())
        return 0;
    SAutoSaveRecovery hooks = m_autoSave;
    if (!hooks.listFiles)
        hooks.listFiles = [this] { return ListAutoSaveFiles(m_options->GetVekfileDir().str()); };
    if (!hooks.recoverFile)
        hooks.recoverFile = [](const std::string& path, std::vector<CVekfile*>& runs) {
            IAppServices* services = GetAppServices();
            const CUnitsFormatter* units = services != nullptr ? services->GetUnitsFormatter() : nullptr;
            if (units == nullptr)
                return 0;
            return RecoverAutoSaveFile(path, *units, runs) == EAutoSaveRecovery::kUnreadable ? 0 : 1;
        };
    if (!hooks.deleteFile)
        hooks.deleteFile = [](const std::string& path) { return kalvix::afx::RemovePath(path.c_str()) == 0; };
    const std::vector<std::string> files = hooks.listFiles();
    int recovered = 0;
    // A file that gives no run does not end the recovery: the next one may
    // still hold a session. A file that could not be read is kept for a
    // later try; the others are deleted once their runs are in.
    std::vector<std::string> read;
    for (const std::string& path : files) {
        std::vector<CVekfile*> runs;
        if (hooks.recoverFile(path, runs))
            read.push_back(path);
        for (CVekfile* run : runs) {
            AppendEntry(CString(), run);
            m_nCurrent = GetEntryCount() - 1;
            if (run->GetProcessFile() == nullptr)
                AssignProcessFile(nullptr, run, false, CString(), false, true, false);
            AddDefaultAnalyses(run);
            if (m_frame != nullptr)
                m_frame->AddRunTab(FileTitleOf(run->GetFilename()), GetRunTabSuffix(run), TRUE, TRUE, -1);
            RecalculateOpenedRun(run);
            UpdateEntryTitle(TRUE, m_nCurrent);
            ++recovered;
        }
    }
    for (const std::string& path : read)
        if (!hooks.deleteFile(path)) {
            CString message;
            message.Format(kalvix::ui::LoadKitString(1756).GetString(), path.c_str());
            AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        }
    if (recovered > 0)
        AfxMessageBox(kalvix::ui::LoadKitString(1557), MB_OK | MB_ICONINFORMATION);
    return recovered;
}

int CKalvixDoc::ReopenFilesAtStartup(int count)
{
    if (m_options == nullptr)
        return 0;
    // Runs of a live session that ended unexpectedly come back first, and
    // then no recent file is reopened.
    if (RecoverAutoSavedRuns() > 0)
        return 1;
    // The first count entries that name a file; empty ones are passed over.
    std::vector<CString> paths;
    for (int i = 0; i < kMaxRecentFiles && static_cast<int>(paths.size()) < count; ++i) {
        const CString path = m_options->GetRecentFilePath(i);
        if (!path.IsEmpty())
            paths.push_back(path);
    }
    // A file that is gone or fails to open is passed over; the start goes on
    // either way, so the answer is always 1.
    for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
        std::error_code ec;
        if (kalvix::afx::PathExists(*it) && !FindOpenFile(*it, nullptr))
            OpenFileByKind(*it);
    }
    return 1;
}

int CKalvixDoc::AddToRecentFiles(const CString& path, const CString& name)
{
    if (m_options == nullptr)
        return 0;
    m_options->AddRecentFile(path, name);
    return 1;
}

// ---------------------------------------------------------------------------
// Saving

int CKalvixDoc::SaveCurrentVekfile(BOOL saveAs, int fileKind)
{
    CVekfile* run = GetVekfile();
    if (run == nullptr)
        return 0;
    if (GetCurrentPath().IsEmpty())
        saveAs = TRUE;
    if (!SaveRun(run, saveAs, fileKind))
        return 0;
    // The prediction's entry keeps its own path: only its run was written.
    if (fileKind > 11 && !IsCurrentPrediction()) {
        SetCurrentPath(run->GetFilename());
        UpdateEntryTitle(FALSE, m_nCurrent);
        UpdateAllViews(kHintRedraw);
        AddToRecentFiles(run->GetFilename(), run->GetFilename());
    }
    return 1;
}

int CKalvixDoc::SavePrediction(BOOL saveAs)
{
    CloseEditTools();
    int index = -1;
    CPredictor* prediction = FindPredictor(&index);
    if (prediction == nullptr || m_nCurrent < 0)
        return 0;
    CString written;
    CString error;
    if (SavePredictionFile(prediction, m_files[static_cast<size_t>(index)].GetPath(), &error, saveAs != FALSE,
                           &written)) {
        m_files[static_cast<size_t>(index)].SetPath(written);
        AddToRecentFiles(written, written);
        UpdateEntryTitle(FALSE, index);
        return 1;
    }
    if (!written.IsEmpty())
        AfxMessageBox(Formatted(1090, written), MB_OK | MB_ICONEXCLAMATION);
    return 0;
}

int CKalvixDoc::SaveAll()
{
    if (m_frame == nullptr)
        return 0;
    bool any = false;
    for (int i = 0; i < GetEntryCount(); ++i) {
        // The prediction only when it changed.
        if (dynamic_cast<CPredictor*>(m_files[static_cast<size_t>(i)].GetObject()) != nullptr) {
            if (IsEntryModified(i) && SavePrediction(FALSE))
                any = true;
            continue;
        }
        if (GetTrendAnalysis(i) != nullptr) {
            if (SaveTrendEntry(i, FALSE))
                any = true;
            continue;
        }
        auto* run = dynamic_cast<CVekfile*>(m_files[static_cast<size_t>(i)].GetObject());
        if (run == nullptr || !RunCountsForSaving(run))
            continue;
        if (!SaveRun(run, FALSE, 12))
            continue;
        m_files[static_cast<size_t>(i)].SetPath(run->GetFilename());
        AddToRecentFiles(run->GetFilename(), run->GetFilename());
        UpdateEntryTitle(FALSE, i);
        any = true;
    }
    if (any)
        UpdateAllViews(kHintRedraw);
    return 1;
}

int CKalvixDoc::QuerySaveAll()
{
    if (m_frame == nullptr)
        return 0;
    // The window never closes at this attempt while a session runs.
    if (IsRealTimeModeActive()) {
        AskToStopLiveSessionForClose();
        return 0;
    }
    for (int i = 0; i < GetEntryCount(); ++i) {
        if (dynamic_cast<CPredictor*>(m_files[static_cast<size_t>(i)].GetObject()) != nullptr) {
            if (!AskToSavePrediction(i))
                return 0;
            continue;
        }
        auto* run = dynamic_cast<CVekfile*>(m_files[static_cast<size_t>(i)].GetObject());
        const CSimpleTrendAnalysis* trend = GetTrendAnalysis(i);
        // Runs count by the entry's mark, a trend analysis by its own.
        const bool counts = run != nullptr ? RunCountsForSaving(run) && m_files[static_cast<size_t>(i)].IsModified()
                                           : trend != nullptr && IsEntryModified(i);
        if (!counts)
            continue;
        const CString name = run != nullptr ? run->GetFilename() : trend->GetFilePath();
        std::error_code ec;
        CString text;
        // A file gone since it was read or written is told so; a run never
        // saved (downloaded, imported, pasted) is asked about as a new one.
        if (name.IsEmpty())
            text = Formatted(1001, kalvix::ui::LoadKitString(149));
        else if (m_files[static_cast<size_t>(i)].WasOnDisk() && !FolderOf(name).IsEmpty() &&
                 !kalvix::afx::PathExists(name))
            text = Formatted(1828, name);
        else
            text = Formatted(1001, name);
        switch (AfxMessageBox(text, MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDYES:
            if (run == nullptr) {
                if (!SaveTrendEntry(i, FALSE))
                    return 0;
                break;
            }
            if (SavesThroughOperatorWizard(run) ? !SaveThroughOperatorWizard(run) : !SaveRun(run, FALSE, 12))
                return 0;
            AddToRecentFiles(run->GetFilename(), run->GetFilename());
            UpdateEntryTitle(FALSE, i);
            break;
        case IDNO:
            break;
        default:
            return 0;
        }
    }
    return 1;
}

void CKalvixDoc::AskToStopLiveSessionForClose()
{
    if (m_options != nullptr && m_options->GetEnterPasswordWhenClosingRealTime() && m_options->HasPasswordRT()) {
        const CGlobalOptions& options = *m_options;
        SPasswordRequest password{0, [&options](const CString& typed) { return options.CheckPasswordRT(typed); },
                                  kCloseRealTimePasswordPrompt, true};
        if (CCommandRunners::Run(password).value_or(IDCANCEL) != IDOK)
            return;
    } else if (AfxMessageBox(kCloseLiveSessionQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return;
    }
    if (!m_closeRetryTimer) {
        m_closeRetryTimer = std::make_unique<QTimer>();
        m_closeRetryTimer->setInterval(kCloseRetryIntervalMs);
        QObject::connect(m_closeRetryTimer.get(), &QTimer::timeout, [this] {
            if (QWidget* window = m_frame != nullptr ? m_frame->GetWindow() : nullptr)
                window->close();
        });
        m_closeRetryTimer->start();
    }
    StopRealTime(kLiveStopForCloseCode);
}

BOOL CKalvixDoc::CanCloseFrame()
{
    // A session stopped for closing: the close goes through once it has
    // ended.
    if (!IsRealTimeModeActive() && !IsUniformitySurveyRunning()) {
        if (m_bStoppingRealTime)
            return FALSE;
        m_closeRetryTimer.reset();
    } else if (m_closeRetryTimer) {
        return FALSE;
    }
    if (m_bBusy)
        return FALSE;
    // The OPC clients are asked to disconnect, and the user about those
    // connected, first.
    if (m_appHooks.canCloseOpcServer && !m_appHooks.canCloseOpcServer())
        return FALSE;
    if (QuerySaveAll() == 0)
        return FALSE;
    // Every run saved or declined: nothing is left for a recovery.
    DeleteSessionAutoSaveFiles();
    return TRUE;
}

void CKalvixDoc::ZoomForTool(BOOL fit, BOOL force)
{
    CVekfile* run = GetVekfile();
    if (run == nullptr)
        return;
    if (fit) {
        CZoom extents;
        if (!run->CalculateExtents(extents))
            return;
        SToolZoom in;
        in.startMs = extents.GetStartTime().GetMilliseconds();
        in.endMs = extents.GetEndTime().GetMilliseconds();
        in.low = extents.GetLowValue();
        in.high = extents.GetHighValue();
        const SToolZoom out = FitZoomForTool(in);
        run->SetUserZoom(CZoom(CMilliseconds(out.startMs), CMilliseconds(out.endMs), out.low, out.high));
        run->SetZoomMode(3);
        UpdateAllViews(kHintZoomChanged);
        return;
    }
    const long long first = run->GetFirstStartTime().GetMilliseconds();
    const CZoom& user = run->GetUserZoom();
    if (force || first <= user.GetStartTime().GetMilliseconds() || first >= user.GetEndTime().GetMilliseconds()) {
        run->SetZoomMode(0);
        UpdateAllViews(kHintRedraw);
    }
}

BOOL CKalvixDoc::OpenEditTool(ERunEditTool kind, std::unique_ptr<IRunEditTool> tool)
{
    if (kind < 0 || kind >= kToolCount || m_tools[kind] || !tool)
        return FALSE;
    m_tools[kind] = std::move(tool);
    if (kind == kToolToleranceCurves)
        m_bEditModified = false;
    if (kind == kToolOvenStart)
        m_bOvenStartToolOpen = true;
    if (kind == kToolZoneLengths)
        m_bZoneLengthToolOpen = true;
    EnableRunTabs(FALSE);
    return TRUE;
}

BOOL CKalvixDoc::IsEditToolOpen() const
{
    return std::any_of(std::begin(m_tools), std::end(m_tools), [](const auto& tool) { return tool != nullptr; });
}

void CKalvixDoc::RecalculateAndRedraw(CVekfile* run, BOOL hintFlag, BOOL markModified, BOOL redraw, int index)
{
    if (run == nullptr)
        return;
    if (markModified)
        UpdateEntryTitle(TRUE, index);
    // Every results set again, the full zoom with the overlays, the zoom
    // shown kept; then the results. With a redraw a large run calculates
    // off the window's thread and keeps its results until the new ones are
    // complete (its sets are reset on the copy).
    const bool offUiThread = redraw != 0;
    if (!offUiThread || !CalculatesOffUiThread(run))
        run->ResetResultsSets(false, false, 99);
    run->UpdateFullZoom(0, 0, true, true);
    run->BuildAnalysisZooms(false);
    RecalculateVekfile(run, {.calculateResults = true, .offUiThread = offUiThread});
    if (redraw) {
        CHintFlag flag{kHintFlagNewResults};
        UpdateAllViews(kHintRedraw, hintFlag ? &flag : nullptr);
    }
}

void CKalvixDoc::CloseEditTools(BOOL discard, int mode)
{
    CVekfile* run = GetVekfile();
    if (run == nullptr)
        return;
    CWaitCursorScope wait;
    EnableRunTabs(TRUE);
    bool changed = false;
    bool continueDownload = false;
    int closed = -1;
    for (int kind = 0; kind < kToolCount && closed < 0; ++kind)
        if (m_tools[kind])
            closed = kind;
    if (closed < 0) {
        ShowLiveRunWhole(run);
        return;
    }
    std::unique_ptr<IRunEditTool> tool = std::move(m_tools[closed]);
    CHintFlag flag{discard ? kHintFlagToolDiscarded : kHintFlagToolKept};
    switch (closed) {
    case kToolOvenStart:
        continueDownload = tool->ContinuesDownload();
        m_bOvenStartToolOpen = false;
        run->SetOvenStartEditing(0, true);
        UpdateAllViews(kHintEditToolClosed, &flag);
        changed = true;
        break;
    case kToolProbeAlignment:
        changed = tool->IsChanged();
        if (changed && discard)
            tool->Restore();
        break;
    case kToolOverlayAlignment:
        if (tool->IsChanged()) {
            if (discard) {
                tool->Restore();
                RecalculateAndRedraw(run, TRUE, FALSE, TRUE, m_nCurrent);
                UpdateEntryTitle(tool->WasEntryModified(), m_nCurrent);
            } else {
                if (m_options == nullptr || !m_options->GetCalculateWhenAdjustingOverlayAlignment())
                    RecalculateAndRedraw(run, TRUE, TRUE, TRUE, m_nCurrent);
                UpdateEntryTitle(TRUE, m_nCurrent);
            }
        }
        ShowLiveRunWhole(run);
        return;
    case kToolToleranceCurves:
        changed = tool->IsChanged() || m_bEditModified;
        m_bEditModified = false;
        if (changed && discard)
            tool->Restore();
        if (!changed)
            UpdateAllViews(kHintCurveEditingToggled);
        break;
    case kToolZoneLengths:
        // The results follow the zone lengths the run is left with; kept
        // lengths also move the reflow zones' windows.
        if (discard) {
            tool->Restore();
            RecalculateVekfile(run, {.calculateResults = true});
        } else {
            // A reflow-survey run's companion run shows the same oven.
            CopyOvenToCompanion(run);
            RebuildReflowResultsSets(run);
            RecalculateVekfile(run, {.renewZooms = true, .keepZoom = true, .calculateResults = true});
            UpdateEntryTitle(TRUE, m_nCurrent);
        }
        m_bZoneLengthToolOpen = false;
        UpdateAllViews(kHintEditToolClosed, &flag);
        UpdateAllViews(kHintRedraw);
        return;
    default:
        break;
    }
    if (discard) {
        if ((closed == kToolProbeAlignment || closed == kToolToleranceCurves) && changed)
            RecalculateAndRedraw(run, TRUE, FALSE, TRUE, m_nCurrent);
    } else {
        if (closed == kToolOvenStart) {
            ApplyPendingOvenStart(run, mode);
        }
        // A wave-solder alignment set by hand is kept by later set-ups.
        if (closed == kToolProbeAlignment && changed && run->GetRunType() == 2)
            run->SetRunFlag(0, true);
        if (changed)
            RecalculateAndRedraw(run, TRUE, TRUE, TRUE, m_nCurrent);
    }
    ShowLiveRunWhole(run);
    if (continueDownload && m_continueDownload)
        m_continueDownload();
}

void CKalvixDoc::CopyOvenToCompanion(CVekfile* run)
{
    CVekfile* companion = run->GetRunType() == 7 ? run->GetOwnToleranceCurve() : nullptr;
    const CProcessFile* mine = run->GetProcessFile();
    CProcessFile* theirs = companion != nullptr ? companion->GetProcessFile() : nullptr;
    const COven* oven = mine != nullptr ? mine->GetOven() : nullptr;
    if (theirs == nullptr || oven == nullptr || theirs->GetOven() == oven)
        return;
    if (COven* theirOven = theirs->GetOven())
        *theirOven = *oven;
    else
        theirs->SetOven(new COven(*oven), 1);
}

void CKalvixDoc::ShowLiveRunWhole(CVekfile* run)
{
    if (run == nullptr || !run->IsRealTime())
        return;
    run->SetZoomMode(0);
    UpdateAllViews(kHintZoomChanged);
}
