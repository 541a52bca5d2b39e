#include "kalvix/comms/ui/logger_programming_pages.h"

#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"

int ShowWizardPageHelp(UINT helpId)
{
    IAppServices* app = GetAppServices();
    return app ? app->ShowDialogHelp(helpId) : 0;
}

CProfileWizardConnectCommunicationsLead::CProfileWizardConnectCommunicationsLead(CWizard* wizard, int mode,
                                                                                 int pictureId, int flag,
                                                                                 UINT templateId)
    : CWizardDlgBase(templateId, wizard), m_nMode(mode), m_nPictureId(pictureId), m_bFlag(flag)
{
}

// ---------------------------------------------------------------------------

CLoggerOperationPage::CLoggerOperationPage(UINT templateId, CWizard* wizard, ICommsLink* comms, int pictureId)
    : CWizardDlgBase(templateId, wizard), m_nPictureId(pictureId), m_pComms(comms)
{
}

int CLoggerOperationPage::OnEnterPage(BOOL forward)
{
    if (!forward || m_bRunning)
        return 0;
    m_bRunning = true;
    m_nResult = RunOperation();
    m_bRunning = false;
    return 0;
}

// ---------------------------------------------------------------------------

CResetLoggerProgressDlg::CResetLoggerProgressDlg(CWizard* wizard, ICommsLink* comms, int templateFlag,
                                                 int secondFlag, int thirdFlag, int fourthFlag, int pictureId,
                                                 QWidget* /*owner*/)
    : CLoggerOperationPage(templateFlag == 1 ? IDD_RESET_PROGRESS : IDD_RESET_PROGRESS_PLAIN, wizard, comms,
                           pictureId),
      m_bSecondFlag(secondFlag), m_bThirdFlag(thirdFlag), m_bFourthFlag(fourthFlag)
{
}

CResetLoggerProgressDlg::~CResetLoggerProgressDlg() = default;

CResetParameters* CResetLoggerProgressDlg::GetResetParameters()
{
    if (!m_pResetParameters) {
        CLogger* logger = m_pComms ? m_pComms->GetLoggerObject() : nullptr;
        m_pResetParameters = logger ? std::make_unique<CResetParameters>(*logger->GetResetParameters())
                                    : std::make_unique<CResetParameters>();
    }
    return m_pResetParameters.get();
}

int CResetLoggerProgressDlg::RunReset()
{
    CLogger* logger = m_pComms ? m_pComms->GetLoggerObject() : nullptr;
    if (!logger)
        return 0;
    if (m_pResetParameters)
        *logger->GetResetParameters() = *m_pResetParameters;
    // The options' mains rejection goes to the logger, unless the user chose
    // on the battery page to keep the logger's own.
    const CGlobalOptions* options = GetProgramOptions();
    if (options && (!m_pChargeChoice || *m_pChargeChoice))
        logger->GetCapabilities()->GetAttributes()->SetMainsRejection(options->GetVek21NoiseRejection60Hz());
    return logger->Reset(CString(), 0, CString());
}

// ---------------------------------------------------------------------------

// ---------------------------------------------------------------------------

CProfileWizardProbeSelection::CProfileWizardProbeSelection(CWizard* wizard, int pictureId, UINT templateId)
    : CWizardDlgBase(templateId, wizard), m_nPictureId(pictureId)
{
}

CProfileWizardProbeSelectionAmbrel::CProfileWizardProbeSelectionAmbrel(CWizard* wizard, int pictureId)
    : CProfileWizardProbeSelection(wizard, pictureId, IDD_PROBE_SELECTION_AMBREL)
{
}

CProfileWizardSelectTriggerMode::CProfileWizardSelectTriggerMode(CWizard* wizard, int pictureId)
    : CWizardDlgBase(IDD_SELECT_TRIGGER_MODE, wizard), m_nPictureId(pictureId)
{
}

CProfileWizardSelectProcessFile::CProfileWizardSelectProcessFile(CWizard* wizard, int mode,
                                                                 CString* processFileName, int flagA, int flagB,
                                                                 int kind)
    : CWizardDlgBase(IDD_SELECT_PROCESS_FILE, wizard), m_pProcessFileName(processFileName), m_nMode(mode),
      m_bFlagA(flagA), m_bFlagB(flagB), m_nKind(kind)
{
}

CSpecifyOvenProductRecipeDlg::CSpecifyOvenProductRecipeDlg(CWizard* wizard, int flag)
    : CWizardDlgBase(IDD_SPECIFY_OVEN_PRODUCT_RECIPE, wizard), m_bFlag(flag)
{
}
