#include "kalvix/workflows/ui/operator_mode_logger_pages.h"

#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/comms/ui/download_logger_progress_dlg.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_capacity.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/workflows/operator_mode_options.h"
#include "kalvix/workflows/operator_mode_rules.h"
#include "kalvix/workflows/ui/operator_mode_pages.h"
#include "kalvix/workflows/ui/operator_mode_wizard.h"
#include "platform/afx/datetime.h"

#include <algorithm>
#include <initializer_list>

namespace operator_mode_logger_pages {
namespace {
constexpr UINT kOperatorInformResetTitle = 831;
constexpr int kOperatorType7Logger = 7;
} // namespace
} // namespace operator_mode_logger_pages

COperatorModeWizardResetLoggerProgressDlg::COperatorModeWizardResetLoggerProgressDlg(COperatorModeWizard* wizard,
                                                                                     ICommsLink* comms, int pictureId)
    : CResetLoggerProgressDlg(wizard, comms, {.pictureId = pictureId}), m_pOwner(wizard)
{
}

int COperatorModeWizardResetLoggerProgressDlg::OnEnterPage(BOOL forward)
{
    if (!forward || IsRunning())
        return 0;
    CLogger* logger = m_pComms != nullptr ? m_pComms->GetLoggerObject() : nullptr;
    COperatorModeWizardOptions* settings = m_pOwner != nullptr ? m_pOwner->GetOperatorOptions() : nullptr;
    CResetParameters* setup = settings != nullptr ? settings->GetResetParameters() : nullptr;
    if (logger == nullptr || setup == nullptr)
        return 0;
    CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
    const int type = attributes->GetLoggerType();
    if (type == 15 || type == 16 || type == 21 || type == 23 || type == 26) {
        attributes->SetTriggerOptionA(1);
        attributes->SetTriggerOptionB(1);
    }
    const CSampleProfile* samples = setup->GetSampleProfile();
    m_sampleIntervalMs = samples->GetCount() > 0 && samples->GetProbeSampleIntervals(0)->GetIntervalCount() > 0
                             ? samples->GetProbeSampleIntervals(0)->GetInterval(0)->GetInterval().GetMilliseconds()
                             : 0;
    CResetParameters* own = logger->GetResetParameters();
    if (type == operator_mode_logger_pages::kOperatorType7Logger) {
        const bool transducer = m_pOwner->m_bTransducerPages != 0;
        FitType7ProbeCounts(*own->GetProbeProfile(), *setup->GetProbeProfile(), transducer);
        if (transducer)
            settings->m_extendedSetupDone = 1;
    }
    const std::vector<bool> enabled = OperatorEnabledProbes(*own->GetProbeProfile(), *setup->GetProbeProfile());
    const int enabledCount = static_cast<int>(std::count(enabled.begin(), enabled.end(), true));
    CMilliseconds longest;
    GetLoggerMaximumRecordingDuration(longest, own->GetProbeProfile(), *attributes, enabledCount,
                                      CMilliseconds(m_sampleIntervalMs), 1);
    m_pOwner->SetRecordingDuration(longest);
    m_pOwner->m_nLoggerType = type;
    // What the programming writes: the set-up fitted to this logger.
    ApplyOperatorSetup(*own, *setup, type, m_sampleIntervalMs, COleDateTime::GetCurrentTime());
    return CResetLoggerProgressDlg::OnEnterPage(forward);
}

COperatorModeWizardInformLoggerReset::COperatorModeWizardInformLoggerReset(COperatorModeWizard* wizard,
                                                                           ICommsLink* comms, int pictureId)
    : CWizardInformLoggerReset(wizard, comms, 0, pictureId)
{
    m_nWizardKind = kOperatorModeWizardKind;
}

CString COperatorModeWizardInformLoggerReset::GetPageTitle()
{
    return OperatorModeText(operator_mode_logger_pages::kOperatorInformResetTitle, "Logger Ready");
}

int PrepareWizardDownloadRun(CCommsWizard* wizard)
{
    CVekfile* run = wizard != nullptr ? wizard->StartDownloadRun() : nullptr;
    if (run == nullptr)
        return 0;
    if (auto* download = dynamic_cast<CDownloadLoggerProgressDlg*>(wizard->m_pDownloadPage))
        download->SetOutputRun(run);
    return 1;
}

COperatorModeWizardInformDownloadLogger::COperatorModeWizardInformDownloadLogger(CCommsWizard* wizard,
                                                                                 ICommsLink* comms, int pictureId)
    : CWizardInformDownloadLogger(wizard, comms, pictureId), m_pOwner(wizard)
{
}

void COperatorModeWizardInformDownloadLogger::OnActivatePage(BOOL activate, BOOL forward)
{
    CWizardInformDownloadLogger::OnActivatePage(activate, forward);
    if (!activate && forward && m_pOwner != nullptr && !PrepareWizardDownloadRun(m_pOwner))
        PostCancel();
}
