#include "kalvix/wizard/ui/wizard_reset_summary_page.h"

#include "kalvix/comms/logger_link.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/wizard/ui/wizard.h"

#include <QLabel>
#include <QVBoxLayout>

#include <numeric>

CWizardInformLoggerReset::CWizardInformLoggerReset(CWizard* wizard, ICommsLink* comms, int productFamily,
                                                   int pictureId)
    : CWizardDlgBase(IDD_WIZARD_RESET_SUMMARY, wizard), m_pComms(comms), m_nPictureId(pictureId)
{
    const CGlobalOptions* options = GetProgramOptions();
    m_bWarningEnabled =
        productFamily == kFurnaceProductFamily && options && options->GetFurnaceCoolBarrierWarning();
    auto* layout = new QVBoxLayout(this);
    for (int id : kResetSummaryWarningIds) {
        auto* text = new QLabel(this);
        text->setWordWrap(true);
        AddControl(text, id);
        layout->addWidget(text);
    }
    layout->addStretch();
}

CString CWizardInformLoggerReset::GetPageTitle()
{
    return LoadWizardString(347);
}

bool CWizardInformLoggerReset::AreAllProbesAllocated() const
{
    if (!IsMultipleRun() || !m_pProbesPerLogger || !m_pRequiredProbeTotal)
        return false;
    const int sum = std::accumulate(m_pProbesPerLogger->begin(), m_pProbesPerLogger->end(), 0);
    return sum >= *m_pRequiredProbeTotal;
}

bool CWizardInformLoggerReset::ShowsCoolBarrierWarning() const
{
    if (!GetProgramOptions() || !m_bWarningEnabled)
        return false;
    if (!AreAllProbesAllocated() || !m_pLoggerTypes)
        return m_nLastLoggerType != 22;
    const std::size_t names = m_pLoggerNames ? m_pLoggerNames->size() : 0;
    const std::size_t count = std::min(names, m_pLoggerTypes->size());
    for (std::size_t i = 0; i < count; ++i)
        if ((*m_pLoggerTypes)[i] != 22)
            return true;
    return false;
}

int CWizardInformLoggerReset::OnPrepareLayout(BOOL forward)
{
    CGlobalOptions* options = GetProgramOptions();
    if (!forward || !options || !m_pComms)
        return 0;
    ILoggerLink* logger = m_pComms->GetLogger();
    if (!logger || !GetWizard())
        return 0;
    m_nLastLoggerType = options->GetLastLoggerType();
    m_nSamplingMode = logger->GetSamplingMode();
    if (m_nWizardKind == 3) {
        if (IsMultipleRun())
            m_bFinishNow = AreAllProbesAllocated() && (m_nSamplingMode == 0 || m_bSubclassFlag);
        else
            m_bFinishNow = m_nContinuation || m_nSamplingMode == 0 || m_bSubclassFlag;
    }
    const bool warning = ShowsCoolBarrierWarning();
    for (int id : kResetSummaryWarningIds)
        GetDlgItem(id)->setVisible(warning);
    return 1;
}

int CWizardInformLoggerReset::GetNextChoice()
{
    const bool multiple = IsMultipleRun();
    switch (m_nWizardKind) {
    case 3:
        return !multiple || AreAllProbesAllocated() ? 1 : 0;
    case 15:
        if (multiple && !AreAllProbesAllocated())
            return 0;
        if (multiple || !m_nContinuation)
            return m_nSamplingMode == 0 ? 2 : 1;
        return 2;
    default:
        return 0;
    }
}

void CWizardInformLoggerReset::OnActivatePage(BOOL activate, BOOL forward)
{
    CWizard* wizard = GetWizard();
    if (!activate || !forward || m_nWizardKind != 3 || !wizard)
        return;
    wizard->ShowFinish(m_bFinishNow);
    wizard->EnableFinish(m_bFinishNow);
    wizard->ShowNext(!m_bFinishNow);
}
