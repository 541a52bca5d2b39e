#include "kalvix/comms/ui/logger_programming_pages.h"

#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/comms/ui/comms_ui_texts.h"
#include "kalvix/comms/ui/retry_dlg.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/logger/logger_volatile.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/wizard/ui/wizard.h"
#include "platform/ui/registered_message.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>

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

namespace {

// The logger types the page programs unless its host sets its own.
constexpr int kResetPageSupportedTypes[] = {12, 14, 15, 8, 16, 17, 20, 18, 22, 19, 23, 26, 24, 25};
constexpr UINT kResetPageRetryPicture = 178;
constexpr UINT kResetPageUnsupportedType = 1529;
constexpr int kResetPageNoAnswer = 1;
constexpr int kResetPageBluetooth = 1;

// Event 0's first condition (or interval set) copied into ten: a type-25
// logger with its first trigger option off takes ten identical ones;
// otherwise it keeps the first alone.
void KeepFirstTriggerConditions(CTriggerProfile* triggers, bool tenCopies)
{
    CTriggerDefinitions* event = triggers->GetTriggerDefinitions(0);
    if (event == nullptr || event->GetCount() == 0)
        return;
    for (int i = event->GetCount() - 1; i >= 1; --i)
        event->RemoveTriggerQuantity(i);
    if (tenCopies) {
        const CTriggerQuantity first = *event->GetTriggerQuantity(0);
        for (int i = 0; i < 9; ++i)
            event->AddTriggerQuantity(first);
    }
}

void KeepFirstIntervalSets(CSampleProfile* samples, bool tenCopies)
{
    if (samples->GetCount() == 0)
        return;
    for (int i = samples->GetCount() - 1; i >= 1; --i)
        samples->RemoveProbeSampleIntervals(i);
    if (tenCopies) {
        const CProbeSampleIntervals first = *samples->GetProbeSampleIntervals(0);
        for (int i = 0; i < 9; ++i)
            samples->AddProbeSampleIntervals(first);
    }
}

} // namespace

CResetLoggerProgressDlg::CResetLoggerProgressDlg(CWizard* wizard, ICommsLink* comms, int templateFlag,
                                                 int secondFlag, int thirdFlag, int fourthFlag, int pictureId,
                                                 QWidget* /*owner*/)
    : CLoggerOperationPage(templateFlag == 1 ? IDD_RESET_PROGRESS : IDD_RESET_PROGRESS_PLAIN, wizard, comms,
                           pictureId),
      m_bSecondFlag(secondFlag), m_bThirdFlag(thirdFlag), m_bFourthFlag(fourthFlag),
      m_acceptedLoggerTypes(std::begin(kResetPageSupportedTypes), std::end(kResetPageSupportedTypes))
{
    kalvix::ui::OnWindowMessage(this, WM_USER + kRetryPromptCancelOffset, [this](CWindowMessageEvent&) {
        // Giving up ends the wizard as its Cancel would.
        DetachFromLogger(true);
        if (CWizard* host = GetWizard())
            QMetaObject::invokeMethod(host, [host] { host->OnCancel(); }, Qt::QueuedConnection);
        return 0;
    });
}

CResetLoggerProgressDlg::~CResetLoggerProgressDlg()
{
    DetachFromLogger(false);
}

CResetParameters* CResetLoggerProgressDlg::GetResetParameters()
{
    if (!m_pResetParameters) {
        CLogger* logger = m_pComms ? m_pComms->GetLoggerObject() : nullptr;
        m_pResetParameters = logger ? std::make_unique<CResetParameters>(*logger->GetResetParameters())
                                    : std::make_unique<CResetParameters>();
    }
    return m_pResetParameters.get();
}

int CResetLoggerProgressDlg::OnEnterPage(BOOL forward)
{
    if (!forward || IsRunning())
        return 0;
    // What a retry programs again: the values the page was entered with.
    CLogger* logger = m_pComms ? m_pComms->GetLoggerObject() : nullptr;
    if (!m_bSecondFlag && logger)
        m_pResetParameters = std::make_unique<CResetParameters>(*logger->GetResetParameters());
    return CLoggerOperationPage::OnEnterPage(forward);
}

int CResetLoggerProgressDlg::CanCancel()
{
    m_bCancelRequested = 1;
    if (IsRunning()) {
        if (CLogger* logger = m_pComms ? m_pComms->GetLoggerObject() : nullptr)
            logger->Abort();
        return 0;
    }
    DetachFromLogger(true);
    return 1;
}

int CResetLoggerProgressDlg::RunOperation()
{
    if (m_pRetry)
        m_pRetry->ShowPrompt(0, 1);
    m_bCancelRequested = 0;
    return RunPage();
}

int CResetLoggerProgressDlg::RunPage()
{
    CLogger* logger = m_pComms ? m_pComms->GetLoggerObject() : nullptr;
    if (!logger)
        return 0;
    if (m_nHandler < 0)
        m_nHandler = m_pComms->RegisterEventHandler(
            [this](int, int code) {
                m_nLastError = code;
                return 1;
            },
            kCommsMaskCommsError);
    if (!IdentifyLogger())
        return 0;
    if (m_bThirdFlag && !CheckLoggerType()) {
        if (CLogger* current = m_pComms->GetLoggerObject())
            current->Abort();
        return 0;
    }
    return RunReset();
}

void CResetLoggerProgressDlg::RecreateLogger(int transport, const CString& deviceName)
{
    m_pComms->CreateLogger();
    m_pComms->ConfigurePort();
    if (CLogger* logger = m_pComms->GetLoggerObject()) {
        logger->SetTransportType(transport);
        logger->SetDeviceName(deviceName);
    }
}

int CResetLoggerProgressDlg::IdentifyLogger()
{
    CLogger* logger = m_pComms->GetLoggerObject();
    const int transport = logger ? logger->GetTransportType() : 2;
    const CString device = logger ? logger->GetDeviceName() : CString();
    const int attempts = transport == kResetPageBluetooth ? 4 : 2;
    m_nAttempts = 0;
    for (int attempt = 0;; ++attempt) {
        logger = m_pComms->GetLoggerObject();
        if (attempt >= attempts || m_bCancelRequested || !logger) {
            if (logger)
                logger->Abort();
            m_nLastError = kResetPageNoAnswer;
            ShowFailure(CString(GetCommsErrorText(kResetPageNoAnswer).c_str()), 1);
            return 0;
        }
        ++m_nAttempts;
        logger->ClearCancel();
        CVolatile state;
        const int read = logger->ReadStatus(logger->GetCapabilities(), &state, 0, 0, device);
        const int type = logger->GetCapabilities()->GetAttributes()->GetLoggerType();
        // A logger that reports type 0 is asked again; the last answer holds.
        if (read && (type != 0 || attempt == attempts - 1)) {
            m_nLoggerType = type;
            return 1;
        }
        logger->Abort();
        logger->Disconnect();
        if (m_bCancelRequested)
            continue;
        RecreateLogger(transport, device);
        if (transport == kResetPageBluetooth) {
            QElapsedTimer waited;
            waited.start();
            while (!m_bCancelRequested && waited.elapsed() < m_nBluetoothRetryWaitMs)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
    }
}

int CResetLoggerProgressDlg::CheckLoggerType()
{
    if (std::find(m_acceptedLoggerTypes.begin(), m_acceptedLoggerTypes.end(), m_nLoggerType) !=
        m_acceptedLoggerTypes.end())
        return 1;
    CString refusal = LoadCommsUiText(kResetPageUnsupportedType);
    refusal.Replace("%s", CString(GetLoggerTypeName(m_nLoggerType).c_str()));
    ShowFailure(refusal, 0);
    return 0;
}

int CResetLoggerProgressDlg::RunReset()
{
    CLogger* logger = m_pComms ? m_pComms->GetLoggerObject() : nullptr;
    if (!logger)
        return 0;
    m_nLastError = -1;
    return m_bSecondFlag ? RunIdentifyRoad(logger) : RunProgramRoad(logger);
}

int CResetLoggerProgressDlg::RunIdentifyRoad(CLogger* logger)
{
    const CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
    m_nLoggerType = attributes->GetLoggerType();
    if (CGlobalOptions* options = GetProgramOptions()) {
        options->SetLastLoggerType(m_nLoggerType);
        if (attributes->GetProbeCount() > 0)
            options->SetDefaultNumberOfProbes(attributes->GetProbeCount());
    }
    if (m_pTriggerOptionA && (m_nLoggerType == 23 || m_nLoggerType == 24 || m_nLoggerType == 25 ||
                              m_nLoggerType == 26))
        *m_pTriggerOptionA = attributes->GetTriggerOptionA();
    return 1;
}

int CResetLoggerProgressDlg::RunProgramRoad(CLogger* logger)
{
    CResetParameters* parameters = logger->GetResetParameters();
    if (m_pResetParameters)
        *parameters = *m_pResetParameters;
    CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
    const int type = attributes->GetLoggerType();
    m_nLoggerType = type;
    // The options' mains rejection goes to the logger, unless the user chose
    // on the battery page to keep the logger's own.
    CGlobalOptions* options = GetProgramOptions();
    if (options && (!m_pChargeChoice || *m_pChargeChoice))
        attributes->SetMainsRejection(options->GetVek21NoiseRejection60Hz());

    const int optionA = m_pTriggerOptionA ? *m_pTriggerOptionA : 1;
    const bool tenCopies = type == 25 && m_pTriggerOptionA && *m_pTriggerOptionA == 0;
    if (type == 23 || type == 25 || type == 26 || type == 19 || type == 24) {
        attributes->SetTriggerOptionA(optionA);
        attributes->SetTriggerOptionB(1);
    } else if (type == 15 || type == 16 || type == 21) {
        attributes->SetTriggerOptionA(1);
        attributes->SetTriggerOptionB(1);
    }
    if (type == 25) {
        KeepFirstTriggerConditions(parameters->GetTriggerProfile(), tenCopies);
        KeepFirstIntervalSets(parameters->GetSampleProfile(), tenCopies);
    }
    if (m_bFourthFlag)
        parameters->GetSampleProfile()->SetSamplingMode(0);
    if (type == 19)
        attributes->SetPreTriggerLogging(1);
    else if (type == 22)
        attributes->SetPreTriggerLogging(0);
    else if (options)
        attributes->SetPreTriggerLogging(options->GetLogPreTriggerData());

    if (!logger->Reset(CString(), 0, logger->GetDeviceName())) {
        // The error the logger reported during the call, else that it did
        // not answer.
        if (m_nLastError < 0)
            m_nLastError = kResetPageNoAnswer;
        ShowFailure(CString(GetCommsErrorText(m_nLastError).c_str()), 1);
        return 0;
    }
    if (m_pMoreLoggersFollow && *m_pMoreLoggersFollow)
        logger->Disconnect();
    else if (options)
        options->SetDisableOpenCircuitDetection(0); // it applies to one programming
    return 1;
}

void CResetLoggerProgressDlg::ShowFailure(const CString& text, int allLines)
{
    if (m_pRetry == nullptr) {
        m_pRetry = new CRetryDlg(this, this);
        m_pRetry->AddLoggerAdvice(kResetPageRetryPicture, m_pComms->GetTransportType() == kResetPageBluetooth);
        m_pRetry->SetShowCancel(1);
        // Again with the values the page was entered with.
        m_pRetry->SetRetryHandler([this] { CLoggerOperationPage::OnEnterPage(TRUE); });
    }
    m_pRetry->SetMessage(text);
    m_pRetry->SetFillOwner(1);
    m_pRetry->setGeometry(rect());
    m_pRetry->ShowPrompt(1, allLines);
    m_pRetry->raise();
}

void CResetLoggerProgressDlg::DetachFromLogger(bool abort)
{
    if (!m_pComms)
        return;
    if (abort)
        if (CLogger* logger = m_pComms->GetLoggerObject())
            logger->Abort();
    if (m_nHandler >= 0)
        m_pComms->UnregisterEventHandler(m_nHandler);
    m_nHandler = -1;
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
