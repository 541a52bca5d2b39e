/*
 * Turns a wizard mode into a list of pages, holds what the pages settle, and writes it into the
 * trend analysis it was given. PageListOfMode is the common source for CreatePages, DefineSequence
 * and PagesOfMode, so ids, page modes and order agree. The pages fill m_runs, the reference run,
 * the selection with its parameters, and the limits; LoadSampleRun keeps one representative run
 * loaded for defaults. ApplyToTrendAnalysis comes last: it relies on the run kinds CheckRunTypes
 * has learnt and on m_nLastRunPageMode. The trend is borrowed and may be null, as when browsing
 * runs.
 */
#include "kalvix/spc/ui/spc_wizard.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/recipes/furnace_recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "kalvix/spc/spc_selections.h"
#include "kalvix/spc/ui/spc_wizard_pages.h"
#include "kalvix/storage/file_list.h"
#include "platform/ui/message_box.h"

namespace spc_wizard {
constexpr int kDefaultPicture = 3115;
constexpr UINT kBrowserCloseText = 42521;
constexpr UINT kWaveSolderRunsOnly = 2717;
constexpr int kZavFirstTitle = 24061;
constexpr int kZavSecondTitle = 24062;
} // namespace spc_wizard

CSPCWizard::CSPCWizard(QWidget* parent, CSimpleTrendAnalysis* trend, int mode, CGlobalOptions* options)
    : CWizard(IDD_SPC_WIZARD, parent, 20, 0), m_pTrend(trend), m_nMode(mode), m_pOptions(options)
{
    CString title = LoadWizardString(IDS_SPC_WIZARD_TITLE);
    SetTitlePrefix(title.IsEmpty() ? CString("SPC Wizard") : title);
    // The band above the pages names the wizard.
    m_bShowHeader = 1;
    m_strHeaderText = m_strTitlePrefix;
    // Browsing runs needs only the button that closes the wizard.
    if (mode == 9) {
        m_nButtonMode = 2;
        SetSingleButtonText(LoadWizardString(spc_wizard::kBrowserCloseText));
    }
}

CSPCWizard::~CSPCWizard() = default;

void CSPCWizard::SetReferenceRun(std::unique_ptr<CVekfile> run)
{
    m_referenceRun = std::move(run);
}

const CTimeAtMeasurementAnalysisParameters* CSPCWizard::GetReferenceLevels() const
{
    // No copy is made: the pointer leads into the recipe of m_referenceRun, so it must not be kept
    // across SetReferenceRun. Settings of a class other than time-at-level fail the cast and count
    // as none.
    const CRecipe* recipe = m_referenceRun ? m_referenceRun->GetRecipe() : nullptr;
    if (recipe == nullptr)
        return nullptr;
    if (const auto* furnace = dynamic_cast<const CFurnaceRecipe*>(recipe))
        if (const auto* own = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(furnace->GetTimeAtLevelParameters()))
            return own;
    return dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(recipe->FindAnalysisParameters(3, 0));
}

void CSPCWizard::SetSelectionParameters(const CAnalysisParameters* parameters)
{
    // Clone runs before reset frees the old object, so even the pointer GetSelectionParameters
    // returned may be passed in.
    m_selectionParameters.reset(parameters != nullptr ? parameters->Clone() : nullptr);
}

std::vector<CSPCWizard::SPage> CSPCWizard::PageListOfMode(int mode, int trendKind)
{
    // A page's second number is its own mode, which can differ from the wizard's: mode 8 on a
    // survey trend (kind 2) opens the result page in mode 8, on another trend in mode 2.
    switch (mode) {
    case 0: return {{IDD_SPC_RUN_PAGE, 0}, {IDD_SPC_ANALYSIS_PAGE, 0}, {IDD_SPC_LIMITS_PAGE, 0}};
    case 1: return {{IDD_SPC_RUN_PAGE, 1}};
    case 2: return {{IDD_SPC_ANALYSIS_PAGE, 2}, {IDD_SPC_LIMITS_PAGE, 0}};
    case 3: return {{IDD_SPC_ZAV_RUN_PAGE, 3}, {IDD_SPC_ZAV_LIMITS_PAGE, 0}};
    case 4: return {{IDD_SPC_ZAV_RUN_PAGE, 4}};
    case 5: return {{IDD_SPC_ZAV_LIMITS_PAGE, 0}};
    // DefineSequence refers to these six pages by position, 1 to 6. Adding or moving one here
    // means renumbering the links there.
    case 6:
        return {{IDD_SPC_FAMILY_PAGE, 0},      {IDD_SPC_RUN_PAGE, 0},      {IDD_SPC_ANALYSIS_PAGE, 0},
                {IDD_SPC_SURVEY_RUN_PAGE, 6}, {IDD_SPC_ANALYSIS_PAGE, 6}, {IDD_SPC_LIMITS_PAGE, 0}};
    case 7: return {trendKind == 2 ? SPage{IDD_SPC_SURVEY_RUN_PAGE, 7} : SPage{IDD_SPC_RUN_PAGE, 1}};
    case 8: return {{IDD_SPC_ANALYSIS_PAGE, trendKind == 2 ? 8 : 2}, {IDD_SPC_LIMITS_PAGE, 0}};
    case 9: return {{IDD_SPC_SURVEY_RUN_PAGE, 6}};
    default: return {};
    }
}

std::vector<UINT> CSPCWizard::PagesOfMode(int mode, int trendKind)
{
    std::vector<UINT> ids;
    for (const SPage& page : PageListOfMode(mode, trendKind))
        ids.push_back(page.templateId);
    return ids;
}

int CSPCWizard::CreatePages()
{
    const int kind = m_pTrend != nullptr ? m_pTrend->m_nTrendKind : 0;
    if (m_nMode == 3 || m_nMode == 4)
        m_referenceRun = std::make_unique<CVekfile>(0);
    for (const SPage& page : PageListOfMode(m_nMode, kind)) {
        CWizardDlgBase* created = nullptr;
        switch (page.templateId) {
        case IDD_SPC_RUN_PAGE:
        case IDD_SPC_ZAV_RUN_PAGE:
        case IDD_SPC_SURVEY_RUN_PAGE: created = new CSPCWizFileSelectionDlg(this, page.pageMode); break;
        case IDD_SPC_ANALYSIS_PAGE: created = new CSPCWizSelectAnalysis(this, page.pageMode); break;
        case IDD_SPC_ZAV_LIMITS_PAGE: created = new CSPCWizSelectLimitsZAV(this); break;
        case IDD_SPC_FAMILY_PAGE: created = new CSPCWizSelectZentrioOrMarquonDlg(this); break;
        // A template without a case of its own becomes the limits page, so a new page needs a case
        // here as well as an entry in PageListOfMode.
        default: created = new CSPCWizSelectLimits(this); break;
        }
        AddPage(created, page.templateId);
    }
    return 1;
}

int CSPCWizard::DefineSequence()
{
    SetDefaultPicture(spc_wizard::kDefaultPicture);
    if (m_nMode == 6) {
        // The family page leads to the ordinary pages (2, 3) or the survey
        // pages (4, 5); both end on the limits page.
        SetNextPages2(1, 2, 4);
        SetNextPage(2, 3);
        SetNextPage(3, 6);
        SetNextPage(4, 5);
        SetNextPage(5, 6);
        SetNextPage(6, -1);
        return 1;
    }
    // The trend kind can be left out: it changes which template a mode uses but not how many pages
    // there are. Two pages give the links 1 to 2 and 2 to -1, the end.
    const int pages = static_cast<int>(PageListOfMode(m_nMode).size());
    for (int page = 1; page <= pages; ++page)
        SetNextPage(page, page < pages ? page + 1 : -1);
    return 1;
}

bool CSPCWizard::LoadSampleRun()
{
    // These modes change the runs alone, on their one page; nothing after it needs defaults from a
    // sample.
    if (m_nMode == 1 || m_nMode == 4 || m_nMode == 7)
        return false;
    CString candidate;
    if (m_nMode == 2 || m_nMode == 8) {
        if (m_pTrend != nullptr && m_pTrend->GetFileCount() > 0)
            candidate = m_pTrend->GetTemplateRunPath();
    } else if (!m_runs.empty()) {
        const SFileObject* earliest = &m_runs.front();
        for (const SFileObject& run : m_runs)
            if (run.m_date.GetStatus() == COleDateTime::valid && earliest->m_date.GetStatus() == COleDateTime::valid
                && run.m_date < earliest->m_date)
                earliest = &run;
        candidate = earliest->m_strPath;
        if (m_pTrend != nullptr)
            m_pTrend->SetTemplateRunPath(candidate);
    }
    // The result and limits pages ask for the sample run repeatedly; this keeps the same file from
    // being read again. Past this test the old run is freed, and pointers taken from GetSampleRun
    // go with it.
    if (m_sampleRun && m_sampleRun->GetFilename() == candidate && !candidate.IsEmpty())
        return true;
    m_sampleRun = std::make_unique<CVekfile>(0);
    if (candidate.IsEmpty())
        return false;
    CString error;
    return LoadVekfile(m_sampleRun.get(), candidate, error, 0) != 0;
}

bool CSPCWizard::CheckRunTypes(int selectionId)
{
    if (!IsWaveSolderRunSelection(selectionId))
        return true;
    // The reference lets a kind read from the file stick to the wizard's own run, where
    // ApplyToTrendAnalysis filters by it; a copy would lose it.
    for (SFileObject& run : m_runs) {
        if (run.m_nRunType == 12) {
            CVekfile scratch(0);
            CString error;
            if (LoadVekfile(&scratch, run.m_strPath, error, 0))
                run.m_nRunType = scratch.GetRunType();
        }
        // A run that cannot be read keeps its unknown kind and is left out
        // of the trend's runs later.
        if (run.m_nRunType != 2 && run.m_nRunType != 12) {
            CString text = LoadWizardString(spc_wizard::kWaveSolderRunsOnly);
            AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
    }
    return true;
}

void CSPCWizard::ApplyToTrendAnalysis()
{
    if (m_pTrend == nullptr)
        return;
    // Modes 1, 2, 7 and 8 leave the kind as it was, since they change part of an existing trend;
    // modes 4 and 5 get theirs with the ZAV titles below.
    if (m_nMode == 0)
        m_pTrend->m_nTrendKind = 0;
    else if (m_nMode == 3)
        m_pTrend->m_nTrendKind = 1;
    else if (m_nMode == 6)
        m_pTrend->m_nTrendKind = m_nLastRunPageMode == 6 ? 2 : 0;
    const bool zav = m_nMode == 3 || m_nMode == 4 || m_nMode == 5;
    m_pTrend->m_bForecast = zav ? 1 : (m_pOptions != nullptr ? m_pOptions->GetExtrapolateSPCResults() : 0);
    const bool repeat = m_pOptions != nullptr && m_pOptions->GetRepeatLastValidTempForTimeAboveCalcs();
    const bool selection = m_nMode == 0 || m_nMode == 2 || m_nMode == 6 || m_nMode == 8;
    bool waveSolderOnly = false;
    if (selection) {
        const int type = GetSelectionAnalysisType(m_nSelectionId) & 0xFFFF;
        // The trend raises no alarms of its runs' analyses; the uniformity
        // difference takes its analysis' own parameters.
        if (m_selectionParameters)
            m_selectionParameters->DeleteAlarmParameters();
        const CAnalysisParameters* parameters = m_nSelectionId == 24166 ? nullptr : m_selectionParameters.get();
        m_pTrend->AddAnalysis(type != 0 ? type : 99, GetSelectionResultItem(m_nSelectionId, repeat), parameters, 0, 0,
                              true,
                              m_sampleRun ? m_sampleRun->GetProcessFile() : nullptr);
        waveSolderOnly = IsWaveSolderRunSelection(m_nSelectionId);
        // Limits go in once AddAnalysis has run, to the item then standing first. m_bLimitsChosen
        // stays 0 until the limits page is left forward, so the zeros m_limits starts with are not
        // written as limits.
        if (CTrendAnalysisParameters* item = m_pTrend->GetParameters(0); item != nullptr && m_bLimitsChosen)
            item->SetLimitRow(m_limits, m_bOneLimitSet != 0);
    } else if (m_nMode == 1 || m_nMode == 7) {
        if (const CTrendAnalysisParameters* item = m_pTrend->GetParameters(0))
            waveSolderOnly = item->GetAnalysis() != nullptr && item->GetAnalysis()->GetType() == 23;
    } else if (m_nMode == 3) {
        // The ZAV trend follows the maximum temperature.
        CMaximumMinimumAnalysisParameters parameters;
        m_pTrend->AddAnalysis(2, 1, &parameters, 0, 0, true, nullptr);
        // and the time above the levels of the reference run's recipe.
        if (m_referenceRun)
            m_pTrend->AddAnalysis(3, 1, GetReferenceLevels(), 0, 0, false, nullptr);
    }
    if (zav) {
        m_pTrend->m_nTrendKind = 1;
        const int titles[2] = {spc_wizard::kZavFirstTitle, spc_wizard::kZavSecondTitle};
        for (int i = 0; i < 2 && i < m_pTrend->GetParametersCount(); ++i) {
            m_pTrend->GetParameters(i)->m_bOwnCaption = 1;
            m_pTrend->GetParameters(i)->m_nCaptionId = titles[i];
        }
    }
    // Modes 2, 5 and 8 change the result or the limits, so the trend's file list is left alone.
    const bool runsChosen = m_nMode == 0 || m_nMode == 1 || m_nMode == 3 || m_nMode == 4 || m_nMode == 6 || m_nMode == 7;
    if (runsChosen) {
        CFileList files;
        for (const SFileObject& run : m_runs) {
            // With a wave-solder result, runs of kinds 2, 12 and 2 give a list of two: the one
            // whose kind could not be read drops out here.
            if (waveSolderOnly && run.m_nRunType != 2)
                continue;
            CFileStatus status;
            if (!CFile::GetStatus(run.m_strPath, status))
                continue;
            files.Add(status, 1);
        }
        m_pTrend->SetFileList(files, false);
    }
}

namespace spc_wizard {
CSPCWizard::AnalysisQuery& AnalysisQueryOf()
{
    // Built at first use, so a query can be set however early in start-up; the one query serves
    // the whole process.
    static CSPCWizard::AnalysisQuery query;
    return query;
}
} // namespace spc_wizard

void CSPCWizard::SetAnalysisQuery(AnalysisQuery query)
{
    spc_wizard::AnalysisQueryOf() = std::move(query);
}

bool CSPCWizard::IsAnalysisShown(int kind, int subtype, int type)
{
    const AnalysisQuery& query = spc_wizard::AnalysisQueryOf();
    return !query || query(kind, subtype, type);
}

int RunSpcWizard(QWidget* parent, CSimpleTrendAnalysis* trend, int mode, bool zavInstallation,
                 std::function<void(const CString&)> openRun)
{
    IAppServices* services = GetAppServices();
    CSPCWizard wizard(parent, trend, mode, services != nullptr ? services->GetGlobalOptions() : nullptr);
    // Set before the wizard runs, because the run page reads it in its constructor to choose the
    // default search folder.
    wizard.m_bZavInstallation = zavInstallation;
    wizard.m_openRun = std::move(openRun);
    return static_cast<int>(wizard.DoModal());
}
