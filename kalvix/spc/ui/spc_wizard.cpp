#include "kalvix/spc/ui/spc_wizard.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "kalvix/spc/spc_selections.h"
#include "kalvix/spc/ui/spc_wizard_pages.h"
#include "kalvix/storage/file_list.h"

namespace spc_wizard {
constexpr int kDefaultPicture = 3115;
} // namespace spc_wizard

CSPCWizard::CSPCWizard(QWidget* parent, CSimpleTrendAnalysis* trend, int mode, CGlobalOptions* options)
    : CWizard(IDD_SPC_WIZARD, parent, 20, 0), m_pTrend(trend), m_nMode(mode), m_pOptions(options)
{
    CString title = LoadWizardString(IDS_SPC_WIZARD_TITLE);
    SetTitlePrefix(title.IsEmpty() ? CString("SPC Wizard") : title);
}

CSPCWizard::~CSPCWizard() = default;

std::vector<UINT> CSPCWizard::PagesOfMode(int mode)
{
    switch (mode) {
    case 0:
    case 3:
    case 6: return {IDD_SPC_RUN_PAGE, IDD_SPC_ANALYSIS_PAGE, IDD_SPC_LIMITS_PAGE};
    case 1:
    case 4:
    case 7:
    case 9: return {IDD_SPC_RUN_PAGE};
    case 2:
    case 5:
    case 8: return {IDD_SPC_ANALYSIS_PAGE, IDD_SPC_LIMITS_PAGE};
    default: return {};
    }
}

int CSPCWizard::CreatePages()
{
    for (UINT id : PagesOfMode(m_nMode)) {
        CWizardDlgBase* page = nullptr;
        if (id == IDD_SPC_RUN_PAGE)
            page = new CSPCWizFileSelectionDlg(this);
        else if (id == IDD_SPC_ANALYSIS_PAGE)
            page = new CSPCWizSelectAnalysis(this);
        else
            page = new CSPCWizSelectLimits(this);
        AddPage(page, id);
    }
    return 1;
}

int CSPCWizard::DefineSequence()
{
    SetDefaultPicture(spc_wizard::kDefaultPicture);
    const int pages = static_cast<int>(PagesOfMode(m_nMode).size());
    for (int page = 1; page <= pages; ++page)
        SetNextPage(page, page < pages ? page + 1 : -1);
    return 1;
}

bool CSPCWizard::LoadSampleRun()
{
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
    if (m_sampleRun && m_sampleRun->GetFilename() == candidate && !candidate.IsEmpty())
        return true;
    m_sampleRun = std::make_unique<CVekfile>(0);
    if (candidate.IsEmpty())
        return false;
    CString error;
    return LoadVekfile(m_sampleRun.get(), candidate, error, 0) != 0;
}

void CSPCWizard::ApplyToTrendAnalysis()
{
    if (m_pTrend == nullptr)
        return;
    if (m_nMode == 0 || m_nMode == 3 || m_nMode == 6)
        m_pTrend->SetTrendType(0);
    m_pTrend->m_bForecast = m_pOptions != nullptr ? m_pOptions->GetExtrapolateSPCResults() : 0;
    const bool selection = m_nMode == 0 || m_nMode == 2 || m_nMode == 3 || m_nMode == 5 || m_nMode == 6 || m_nMode == 8;
    bool waveSolderOnly = false;
    if (selection) {
        const bool repeat = m_pOptions != nullptr && m_pOptions->GetRepeatLastValidTempForTimeAboveCalcs();
        const int type = GetSelectionAnalysisType(m_nSelectionId) & 0xFFFF;
        m_pTrend->AddAnalysis(type != 0 ? type : 99, GetSelectionResultItem(m_nSelectionId, repeat), nullptr, 0, 0, true,
                              m_sampleRun ? m_sampleRun->GetProcessFile() : nullptr);
        waveSolderOnly = IsWaveSolderRunSelection(m_nSelectionId);
        if (CTrendAnalysisParameters* item = m_pTrend->GetParameters(0); item != nullptr && m_bLimitsChosen) {
            if (m_bOneLimitSet) {
                item->SetLimitDimensions(1, 2, true);
                item->SetLimit(0, 0, m_limits[4]);
                item->SetLimit(1, 0, m_limits[0]);
            } else {
                item->SetLimitDimensions(1, 4, true);
                item->SetLimit(0, 0, m_limits[3]);
                item->SetLimit(1, 0, m_limits[1]);
                item->SetLimit(2, 0, m_limits[4]);
                item->SetLimit(3, 0, m_limits[0]);
            }
            item->SetTarget(0, m_limits[2]);
        }
    } else if (const CTrendAnalysisParameters* item = m_pTrend->GetParameters(0)) {
        waveSolderOnly = item->GetAnalysis() != nullptr && item->GetAnalysis()->GetType() == 23;
    }
    const bool runsChosen = m_nMode == 0 || m_nMode == 1 || m_nMode == 3 || m_nMode == 4 || m_nMode == 6 || m_nMode == 7;
    if (runsChosen) {
        CFileList files;
        for (const SFileObject& run : m_runs) {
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

int RunSpcWizard(QWidget* parent, CSimpleTrendAnalysis* trend, int mode)
{
    IAppServices* services = GetAppServices();
    CSPCWizard wizard(parent, trend, mode, services != nullptr ? services->GetGlobalOptions() : nullptr);
    return static_cast<int>(wizard.DoModal());
}
