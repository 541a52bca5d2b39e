#include "kalvix/comms/ui/download_logger_progress_dlg.h"

#include "kalvix/comms/layer/comms_layer.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/protocol/protocol_supervisor.h"
#include "kalvix/comms/ui/comms_animation.h"
#include "kalvix/comms/ui/download_run_services.h"
#include "kalvix/comms/ui/retry_dlg.h"
#include "kalvix/comms/vek21/vek21_protocol.h"
#include "platform/ui/data_exchange.h"
#include "kalvix/wizard/ui/wizard.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/displays/static_displays.h"
#include "kalvix/controls/ui/displays/status_displays.h"
#include "kalvix/foundation/string_helpers.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/error_code.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_types.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"
#include "platform/win/clock.h"

#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr UINT kStartOffset = 0x84;
constexpr UINT_PTR kCloseWaitTimer = 6542;
constexpr UINT kCloseWaitMs = 500;
constexpr int kProgressEvery = 50;
constexpr int kCornerRightGap = 45;
constexpr int kCornerBottomGap = 60;
constexpr int kCertificateBytes = 1660;
// The retry panel: its size as made, the room it is laid out in beside the
// progress controls, and the large layout's place near the top.
constexpr int kRetryPanelWidth = 360;
constexpr int kRetryPanelHeight = 240;
constexpr int kRetryLayoutExtra = 500;
constexpr int kRetryLargeMargin = 5;
constexpr int kRetryLargeTop = 10;
constexpr int kRetryLargeShrink = 105;
constexpr int kRetryLargeBottom = 17;

constexpr UINT kTitleString = 339;
constexpr UINT kRecordingLiveString = 43159;
constexpr int kTooFewReadingsCode = 14;
constexpr UINT kPageDoneString = 42443;
constexpr UINT kPercentString = 144;
constexpr UINT kBluetoothResultString = 147;
constexpr UINT kCloseString = 337;
constexpr UINT kKeepPartialString = 2031;
constexpr UINT kWaitCloseString = 2070;
constexpr UINT kRunEndedString = 2074;
constexpr UINT kIncompleteString = 2674;
constexpr UINT kEndedNormallyString = 2075;
constexpr UINT kEndedByLoggerString = 1371;
constexpr unsigned short kEndedByLoggerBit = 0x100;
constexpr UINT kNotTriggeredString = 5627;
constexpr UINT kNoAnswerString = 196;
constexpr UINT kLoggerStoppedString = 42938;
constexpr UINT kRetryPicture = 178;
constexpr UINT kRunOfRunsString = 167;
constexpr UINT kLoggerNameString = 1501;
constexpr UINT kLoggerPrefixString = 433;
constexpr int kResetAndDownloadHost = 15;
constexpr int kSurveyHost = 11;
constexpr int kWaveSolderHost = 6;
// The customisable feature of the process set-up (oven zones and positions).
constexpr int kProcessSetupFeature = 368;
constexpr int kRunFlagNotTriggered = 3;
constexpr int kNotTriggeredCode = 1000;
// The communications error of a transfer the user cancelled.
constexpr int kCancelledCode = 2;

constexpr int kUnknownLoggerType = 27;

CString DownloadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// The warning of a run whose trigger never came.
CString NotTriggeredText()
{
    CString text = DownloadText(kNotTriggeredString);
    if (text.IsEmpty())
        text = "The logger did not trigger: the run holds its pre-trigger readings only.";
    return text;
}

CGlobalOptions* DownloadOptions()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetGlobalOptions() : nullptr;
}

// The run read is noted as downloaded from the logger; a logger whose
// events make one run gave all it holds, and so did the logger a wizard's
// page reads as its last recording (allHeld).
void NoteRunDownloaded(CCommsManager* manager, CLogger* logger, int loggerRun, bool allHeld = false)
{
    if (manager == nullptr || logger == nullptr)
        return;
    const CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
    CDownloadedRuns& downloaded = manager->GetDownloadedRuns();
    if (allHeld || (!HasRunDirectory(attributes->GetLoggerType()) &&
                    (attributes->GetSingleRunFlag() != 0 || attributes->GetRecordedRunCount() <= 1))) {
        for (int run = 0; run < std::max(attributes->GetRecordedRunCount(), 1); ++run)
            downloaded.NoteDownloaded(*attributes, run);
        return;
    }
    downloaded.NoteDownloaded(*attributes, std::max(loggerRun, 0));
}

// The readings of a probe of a run whose logger recorded several events
// into it, each following the last: segment by segment, one for each event
// that recorded the probe's channel, in order, each spanning the time the
// logger recorded that event for (within one interval); events read into
// one segment span their times together. A probe whose segments do not
// pair with its events is not judged.
bool EventSpansDisagree(const CProbeResult& probe, std::vector<long long> recorded)
{
    const int segments = probe.GetSampleIntervalCount();
    if (segments == 1 && recorded.size() > 1) {
        long long total = 0;
        for (const long long ms : recorded)
            total += ms;
        recorded = {total};
    }
    if (segments != static_cast<int>(recorded.size()))
        return false;
    for (int s = 0; s < segments; ++s) {
        const CSampleInterval* segment = probe.GetSampleIntervalSegment(s);
        const long long interval = segment->GetInterval().GetMilliseconds();
        const long long next = s + 1 < segments ? probe.GetSampleIntervalSegment(s + 1)->GetFirstSampleIndex()
                                                : static_cast<long long>(probe.GetSampleCount());
        const long long span = (next - static_cast<long long>(segment->GetFirstSampleIndex())) * interval;
        const long long expected = recorded[static_cast<std::size_t>(s)];
        if (interval > 0 && expected > 0 && (span < expected - interval || span > expected + interval))
            return true;
    }
    return false;
}

// A 21-series run read whole whose readings do not span the time its logger
// recorded it for: its times are wrong, and it is not kept as read. A run
// of several events read into one file is measured event by event: the
// logger's time of them all counts the gaps between them.
bool RunTimesDisagree(CLogger* logger, const CVekfile* run)
{
    if (logger == nullptr || run == nullptr || logger->GetProtocolType() != kProtocolVek21)
        return false;
    auto* protocol = dynamic_cast<CVek21Protocol*>(logger->GetProtocol());
    if (protocol == nullptr)
        return false;
    if (!protocol->IsMultiEventDownload()) {
        const long long recorded = logger->GetCapabilities()->GetAttributes()->GetClockReading()->GetMilliseconds();
        return !run->FindProbesOffRecordedTime(recorded).empty();
    }
    // Only a logger whose events make up one run reads them into one file;
    // the events of a run-slot logger's slots come down a run each, and are
    // not judged here.
    if (logger->GetCapabilities()->GetAttributes()->GetSingleRunFlag() == 0)
        return false;
    for (int p = 0; p < run->GetProbeCount(); ++p) {
        const CProbeResult* probe = run->GetProbeResult(p);
        const int channel = probe != nullptr ? probe->GetProbeNumber() - 1 : -1;
        if (probe == nullptr || probe->IsCalculated() || probe->GetSampleCount() < 1 || channel < 0 || channel >= 64)
            continue;
        std::vector<long long> recorded;
        for (int e = 0; e < CVek21Protocol::kEventHeaders; ++e) {
            const SVek21EventHeader& header = protocol->GetEventHeader(e);
            if (header.m_status != SVek21EventHeader::kStatusRecorded)
                break;
            if (header.m_probePeriods[channel] != 0)
                recorded.push_back(protocol->GetRunDuration(e));
        }
        if (EventSpansDisagree(*probe, recorded))
            return true;
    }
    return false;
}

} // namespace

CDownloadLoggerProgressDlg::CDownloadLoggerProgressDlg(CWizard* wizard, ICommsLink* comms, int firstFlag,
                                                       int secondFlag, int* downloadFlag, int nextAfterFailure,
                                                       int pictureId, QWidget* /*owner*/)
    : CLoggerOperationPage(IDD_DOWNLOAD_PROGRESS, wizard, comms, pictureId), m_bFirstFlag(firstFlag),
      m_bSecondFlag(secondFlag), m_pDownloadFlag(downloadFlag), m_bNextAfterFailure(nextAfterFailure)
{
    if (m_pDownloadFlag != nullptr)
        *m_pDownloadFlag = 0;
}

CDownloadLoggerProgressDlg::CDownloadLoggerProgressDlg(QWidget* parent, CCommsManager* manager)
    : CLoggerOperationPage(IDD_DOWNLOAD_PROGRESS_ALONE, nullptr, nullptr, -1), m_pManager(manager),
      m_bStandAlone(true)
{
    setParent(parent, windowFlags());
}

CDownloadLoggerProgressDlg::~CDownloadLoggerProgressDlg()
{
    RemoveHandlers();
}

void CDownloadLoggerProgressDlg::RemoveHandlers()
{
    CCommsManager* manager = Manager();
    for (int& id : m_handlerIds) {
        if (id != -1 && manager != nullptr)
            manager->RemoveEventHandler(id);
        id = -1;
    }
}

int CDownloadLoggerProgressDlg::OnHelp()
{
    if (!m_bStandAlone && m_pRetry != nullptr && m_pRetry->isVisibleTo(this))
        if (IAppServices* services = GetAppServices())
            return services->ShowHelpTopic("Troubleshooting\\Logger_Comms_Problems.htm");
    return ShowPageHelp();
}

int CDownloadLoggerProgressDlg::OnEnterPage(BOOL forward)
{
    if (forward && !m_bStandAlone) {
        TakeWizardRunSelection();
        if (m_pRetry != nullptr)
            m_pRetry->ShowPrompt(0, 1);
        if (m_bSecondFlag)
            PrepareRunFile();
    }
    return CLoggerOperationPage::OnEnterPage(forward);
}

void CDownloadLoggerProgressDlg::PrepareRunFile()
{
    IDownloadRunFiles* files = GetDownloadRunFiles();
    if (files == nullptr)
        return;
    if (m_bRunFileMade && IsMultiLoggerSet()) {
        // A further logger: a member of the file made for the first.
        CVekfile* base = files->GetCurrentRun();
        if (base == nullptr)
            return;
        auto* member = new CVekfile;
        const int number = base->GetRunCount(false) + 1;
        member->SetLoggerNumber(static_cast<WORD>(number));
        member->m_bMultiLogger = 1;
        // Its readings are corrected as the set's are (rounded to whole
        // degrees or not), and it is the same kind of run.
        member->SetRoundValues(base->GetRoundValues(), false);
        member->SetRunType(base->GetRunType());
        if (base->AddOverlay(member) < 0) {
            delete member;
            return;
        }
        base->SetOverlayVisible(base->GetRunCount(false) - 2, 1);
        base->SyncOverlays();
        files->AddDefaultAnalyses(base);
        m_nLoggerNumber = number;
        m_pPageRun = member;
        files->BeginLoggerDownload(number);
        return;
    }
    CVekfile* run = files->CreateDownloadRun(m_bMultiRun && m_nRunCount > 1 ? 1 : 0);
    if (run == nullptr)
        return;
    if (m_pDownloadFlag != nullptr)
        *m_pDownloadFlag = 1;
    m_bRunFileMade = 1;
    m_nLoggerNumber = 0;
    if (IsMultiLoggerSet()) {
        // The first logger of a multi-logger file.
        run->SetLoggerNumber(1);
        run->m_bMultiLogger = 1;
        m_nLoggerNumber = 1;
    }
    m_pPageRun = run;
    files->BeginLoggerDownload(m_nLoggerNumber);
}

int CDownloadLoggerProgressDlg::RunOperation()
{
    CLogger* logger = m_pComms ? m_pComms->GetLoggerObject() : nullptr;
    if (!logger)
        return 0;
    TakeWizardRunSelection();
    if (!m_bStandAlone)
        SetDlgItemText(IDC_DOWNLOAD_STATUS, CString());
    if (IsMultiLoggerSet())
        ShowLoggerHeader();
    ShowRunOfRunsHeader();
    // The host's address of the current logger, when it gave one.
    CString address;
    if (m_pDeviceAddresses != nullptr && m_pCurrentLogger != nullptr && *m_pCurrentLogger >= 0 &&
        *m_pCurrentLogger < static_cast<int>(m_pDeviceAddresses->size()))
        address = (*m_pDeviceAddresses)[static_cast<size_t>(*m_pCurrentLogger)];
    // The run the logger recorded last; the logger's events fill the
    // output run through the handlers of the wizard or the document.
    // The failure's code, and the warning of a logger that did not trigger.
    int failure = 0;
    const int watch = m_pComms->RegisterEventHandler(
        [this, &failure](int event, int code) {
            if (event != kCommsEventError || code <= 0)
                return -1;
            if (code == kNotTriggeredCode) {
                CVekfile* run = m_pOutputRun != nullptr ? m_pOutputRun : m_pPageRun;
                if (run != nullptr)
                    run->SetRunFlag(kRunFlagNotTriggered, true);
            } else if (failure == 0) {
                failure = code;
            }
            return 0;
        },
        kCommsEventError);
    // One position of a selection of several runs is read as the dialog
    // alone reads it; otherwise the logger's last run.
    const bool selectedRun = IsWizardMode() && m_nRunCount > 1;
    int loggerRun = 0;
    m_nDownloadState = 1;
    m_bDownloadPending = 1;
    m_bCancelRequested = 0;
    m_bKeepPartial = 0;
    m_bCloseHostAfterCancel = 0;
    m_nLastPercent = 0;
    m_nLastError = 0;
    // A failed attempt leaves its abort behind: Retry starts afresh.
    if (CCommsLayer* layer = logger->GetCommsLayer())
        if (CProtocolSupervisor* supervisor = layer->GetSupervisor())
            supervisor->SetAbortFlag(0);
    logger->ClearCancel();
    // The logger is reached and read first: its type decides what the
    // download asks of it (internal temperature, battery, bad blocks, fast
    // download, pre-trigger readings), as for a download alone.
    int result = logger->IsConnected() || logger->ReadAttributes(logger->GetCapabilities(), address) ? 1 : 0;
    if (result && !m_bCancelRequested) {
        m_nLoggerType = logger->GetCapabilities()->GetAttributes()->GetLoggerType();
        ApplyDownloadOptions(logger);
        const int runToRead = selectedRun ? SelectRunToRead(logger, &loggerRun) : 1;
        m_bInDownloadCall = 1;
        result = logger->Download(runToRead, address, selectedRun ? 0 : 1);
        m_bInDownloadCall = 0;
    } else {
        logger->Abort();
        result = 0;
    }
    m_pComms->UnregisterEventHandler(watch);
    if (result && RunTimesDisagree(logger, m_pOutputRun != nullptr ? m_pOutputRun : m_pPageRun)) {
        result = 0;
        failure = kLayerRunTimesDisagree;
    }
    if (result)
        NoteRunDownloaded(m_pComms->GetCommsManager(), logger, loggerRun, !selectedRun);
    // What was read before the user cancelled, when the user chose to keep it.
    const CGlobalOptions* options = DownloadOptions();
    const bool kept = !result && m_bKeepPartial && options != nullptr &&
                      options->GetAllowUserToKeepDownloadAfterCancelling();
    if (!result && !kept && HasRunDirectory(m_nLoggerType)) {
        // A cancel leaves the link shut: the logger is told its run is no
        // longer being read over a link that works again.
        logger->Rearm();
        if (loggerRun > 0)
            logger->ReadRunSlotStatus(0, nullptr, nullptr, nullptr);
    }
    if (selectedRun) {
        if ((result || kept) && HasRunDirectory(m_nLoggerType)) {
            logger->FinishRuns();
            if (loggerRun > 0)
                logger->ReadRunSlotStatus(0, nullptr, nullptr, nullptr);
        }
        logger->Disconnect();
    } else if (kept) {
        logger->Disconnect();
    }
    m_nDownloadState = 2;
    if (!result && !kept) {
        if (m_bCancelRequested) {
            // The user cancelled: the prompt already says so, and the
            // wizard closes as the user asked.
            m_nLastError = kCancelledCode;
            if (m_bCloseHostAfterCancel)
                if (CWizard* wizard = GetWizard())
                    wizard->PostCommand(IDCANCEL);
            m_bCloseHostAfterCancel = 0;
            return 0;
        }
        // The failure's text, else that the logger did not answer.
        EnsurePageRetryPanel();
        const int code = failure > 0 ? failure : 1;
        m_nLastError = code;
        m_pRetry->SetMessage(FailureText(code));
        ShowRetryPanel(code == 14 || code == 15 ? 1 : 0, 1);
        if (m_bNextAfterFailure)
            if (CWizard* wizard = GetWizard())
                wizard->EnableNext(TRUE);
        return 0;
    }
    m_bDownloadPending = 0;
    if (m_pDownloadFlag)
        *m_pDownloadFlag = 1;
    if (kept)
        AddCancelledNote(m_pOutputRun != nullptr ? m_pOutputRun : m_pPageRun);
    // The options remember the logger read, as after a download alone.
    m_nLoggerType = logger->GetCapabilities()->GetAttributes()->GetLoggerType();
    m_nTransport = logger->GetTransportType();
    UpdateOptionsAfterDownload(logger);
    m_nNextRunIndex = NextRunIndex();
    if (IsWizardMode())
        *m_pWizardPosition = m_nNextRunIndex;
    const CString warning = FinishPageRun(logger);
    if (!warning.IsEmpty())
        SetDlgItemText(IDC_DOWNLOAD_STATUS, warning);
    else if (!m_bStandAlone)
        SetDlgItemText(IDC_DOWNLOAD_STATUS, DownloadText(kPageDoneString));
    if (m_pCurrentLogger != nullptr && IsMultiLoggerSet())
        ++*m_pCurrentLogger;
    UpdateFinishButton();
    // The set is complete: one run of every logger.
    if (m_bRunFileMade && IsMultiLoggerSet() && m_pMergeArgument != nullptr && m_pOutputRun == nullptr &&
        AreAllLoggersDone())
        if (IDownloadRunFiles* files = GetDownloadRunFiles())
            if (CVekfile* base = files->GetCurrentRun()) {
                base->MergeMultiLoggerSet(*m_pMergeArgument);
                files->AddDefaultAnalyses(base);
                files->RecalculateMergedRun(base);
            }
    return 1;
}

void CDownloadLoggerProgressDlg::EnsurePageRetryPanel()
{
    if (m_pRetry != nullptr)
        return;
    m_pRetry = new CRetryDlg(this, this);
    m_pRetry->AddLoggerAdvice(kRetryPicture, m_pComms != nullptr && m_pComms->GetTransportType() == 1);
    // Again into the same run file.
    m_pRetry->SetRetryHandler([this] {
        m_pRetry->ShowPrompt(0, 1);
        CLoggerOperationPage::OnEnterPage(TRUE);
    });
}

void CDownloadLoggerProgressDlg::AddCancelledNote(CVekfile* run) const
{
    if (run == nullptr)
        return;
    // Kept beside whatever debug data the logger gave.
    char note[96];
    std::snprintf(note, sizeof note, "User cancelled the download at %d percent.", m_nLastPercent);
    std::vector<unsigned char> bytes = run->GetDebugLogBytes().m_bytes;
    bytes.insert(bytes.end(), note, note + std::strlen(note) + 1);
    run->AddDebugLogBytes(bytes.data(), static_cast<int>(bytes.size()));
}

int CDownloadLoggerProgressDlg::AskKeepPartial()
{
    const CGlobalOptions* options = DownloadOptions();
    if (m_nDownloadState != 1 || options == nullptr || !options->GetAllowUserToKeepDownloadAfterCancelling())
        return IDNO;
    const int answer = AfxMessageBox(kKeepPartialString, MB_YESNOCANCEL);
    if (answer == IDYES) {
        // The page follows no progress of its own: the logger says how far
        // it got.
        if (!m_bStandAlone)
            if (CLogger* logger = m_pComms != nullptr ? m_pComms->GetLoggerObject() : nullptr)
                logger->GetDownloadProgress(&m_nLastPercent, 0);
        m_bKeepPartial = 1;
        m_bCancelRequested = 1;
        StopCommsEvents();
    }
    return answer;
}

int CDownloadLoggerProgressDlg::CanCancel()
{
    if (m_bStandAlone)
        return CLoggerOperationPage::CanCancel();
    if (!m_bDownloadPending) {
        StopCommsEvents();
        return 1;
    }
    const bool downloading = m_nDownloadState == 1;
    const int answer = downloading ? AskKeepPartial() : IDNO;
    if (answer == IDYES || answer == IDCANCEL)
        return 0;
    m_bCancelRequested = 1;
    StopCommsEvents();
    if (downloading) {
        // The download stops where it is; the prompt says it was cancelled.
        // The wizard closes once the download call has returned: its pages
        // are not taken from under the running download.
        EnsurePageRetryPanel();
        m_pRetry->SetMessage(CString(GetCommsErrorText(kCancelledCode).c_str()));
        ShowRetryPanel(0, 0);
        m_bCloseHostAfterCancel = 1;
        return 0;
    }
    return 1;
}

CString CDownloadLoggerProgressDlg::FinishPageRun(CLogger* logger)
{
    CVekfile* run = m_pOutputRun != nullptr ? m_pOutputRun : m_pPageRun;
    CCommsManager* manager = m_pComms != nullptr ? m_pComms->GetCommsManager() : nullptr;
    const DownloadExtrasCopier& copier = GetDownloadExtrasCopier();
    if (run == nullptr || manager == nullptr || !copier)
        return CString();
    const CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
    SDownloadedRun downloaded;
    downloaded.manager = manager;
    downloaded.run = run;
    downloaded.loggerType = attributes->GetLoggerType();
    downloaded.readExtras = m_bReadExtras;
    downloaded.firmwareMajor = attributes->GetFirmwareMajor();
    downloaded.firmwareMinor = attributes->GetFirmwareMinor();
    if (m_bReadExtras && (downloaded.loggerType == 19 || HasRunDirectory(downloaded.loggerType)))
        logger->GetNumberOfTIs(&downloaded.numberOfTIs);
    const CString warning = copier(downloaded);
    if (IsVek21NewSeriesType(downloaded.loggerType))
        run->StoreMaximumInternalTemperature();
    return warning;
}

CCommsManager* CDownloadLoggerProgressDlg::Manager()
{
    if (m_pManager == nullptr && m_pComms != nullptr)
        m_pManager = m_pComms->GetCommsManager();
    return m_pManager;
}

// ---- the dialog alone

void CDownloadLoggerProgressDlg::BuildStandAloneControls()
{
    auto* layout = new QVBoxLayout(this);
    m_pIcon = new CStaticBitmap(this);
    AddControl(m_pIcon, IDC_DOWNLOAD_WARNING_ICON);
    m_pStatus = new QLabel(this);
    m_pStatus->setWordWrap(true);
    AddControl(m_pStatus, IDC_DOWNLOAD_STATUS);
    m_pProgress = new QProgressBar(this);
    m_pProgress->setRange(0, 100);
    AddControl(m_pProgress, IDC_DOWNLOAD_PROGRESS);
    m_pStatusBar = new CHorzStatus(this);
    m_pStatusBar->m_bFlatFrame = 1;
    m_pStatusBar->SetBandColours(RGB(140, 175, 255), RGB(90, 110, 255), RGB(65, 70, 255), RGB(30, 45, 255));
    m_pPercent = new QLabel(this);
    AddControl(m_pPercent, IDC_DOWNLOAD_PERCENT);
    // The result message as the dialog's layout gives it.
    m_pResult = new QLabel(QStringLiteral("The run has been read from the logger."), this);
    m_pResult->setWordWrap(true);
    AddControl(m_pResult, IDC_DOWNLOAD_RESULT);
    m_pCancel = new QPushButton(QStringLiteral("Cancel"), this);
    AddControl(m_pCancel, IDC_DOWNLOAD_CANCEL);
    // The animation sits in its placeholder, where the retry panel shows.
    QWidget* placeholder = AddCommsAnimationPlaceholder(this, IDC_DOWNLOAD_PLACEHOLDER, m_pAnimation);
    for (QWidget* widget : std::initializer_list<QWidget*>{placeholder, m_pIcon, m_pStatus, m_pStatusBar, m_pPercent,
                                                          m_pResult, m_pCancel})
        layout->addWidget(widget);
    // The status bar stands in for the progress bar.
    m_pProgress->hide();
    connect(m_pCancel, &QPushButton::clicked, this, [this] { CancelDownload(); });
}

BOOL CDownloadLoggerProgressDlg::OnInitDialog()
{
    CLoggerOperationPage::OnInitDialog();
    if (!m_bStandAlone) {
        // As a page: one line that says how the download ended.
        auto* status = new QLabel(this);
        status->setWordWrap(true);
        status->setGeometry(10, 10, std::max(100, width() - 20), 60);
        status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        AddControl(status, IDC_DOWNLOAD_STATUS);
        return TRUE;
    }
    setWindowTitle(kalvix::ui::ToQString(DownloadText(kTitleString)));
    BuildStandAloneControls();
    m_pIcon->SetBitmap(1579);
    m_pStatus->hide();
    m_pIcon->hide();
    m_nStatusLevel = 3;
    SetProgress(0);
    m_pRetry = new CRetryDlg(this, this);
    // The picture line takes the failure; the advice follows it.
    CLogger* logger = Manager() != nullptr ? Manager()->GetLogger() : nullptr;
    m_pRetry->AddLoggerAdvice(kRetryPicture, logger != nullptr && logger->GetTransportType() == 1);
    m_pRetry->SetShowCancel(1);
    m_pRetry->resize(kRetryPanelWidth, kRetryPanelHeight);
    m_pRetry->RefreshLines();
    m_pRetry->hide();
    m_retryInitialSize = m_pRetry->size();
    m_strResultTemplate = kalvix::ui::ToCString(m_pResult->text());
    kalvix::ui::OnWindowMessage(this, WM_USER + kStartOffset, [this](CWindowMessageEvent&) {
        RunDownload();
        return 0;
    });
    kalvix::ui::OnWindowMessage(this, WM_USER + kRetryPromptRetryOffset, [this](CWindowMessageEvent&) {
        OnRetry();
        return 0;
    });
    kalvix::ui::OnWindowMessage(this, WM_USER + kRetryPromptCancelOffset, [this](CWindowMessageEvent&) {
        CancelDownload();
        return 0;
    });
    return TRUE;
}

void CDownloadLoggerProgressDlg::showEvent(QShowEvent* event)
{
    CLoggerOperationPage::showEvent(event);
    if (!m_bStandAlone || m_nDownloadState != 0 || m_bBusy)
        return;
    MoveToMainWindowCorner();
    ResetDisplay();
    ShowRunOfRunsHeader();
    PostMessage(this, WM_USER + kStartOffset);
}

void CDownloadLoggerProgressDlg::ResetDisplay()
{
    if (!m_bStandAlone || m_pStatus == nullptr)
        return;
    m_pStatus->clear();
    m_pStatus->hide();
    m_pIcon->hide();
    m_nStatusLevel = 3;
    m_pStatusBar->show();
    m_pPercent->show();
    m_pResult->hide();
    if (m_pAnimation != nullptr) {
        m_pAnimation->show();
        m_pAnimation->Animate(1);
    }
    m_nProgressCounter = 0;
    m_nLastPercent = 0;
    SetProgress(0);
}

void CDownloadLoggerProgressDlg::MoveToMainWindowCorner()
{
    QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    if (!m_bStandAlone || owner == nullptr || owner == this)
        return;
    // The lower right of the main window, clear of its frame and status bar.
    const QRect main = owner->frameGeometry();
    const QRect mine = frameGeometry();
    move(main.x() + main.width() - kCornerRightGap - mine.width(),
         main.y() + main.height() - kCornerBottomGap - mine.height());
}

void CDownloadLoggerProgressDlg::StopAnimation()
{
    if (m_pAnimation != nullptr)
        m_pAnimation->Animate(0);
}

void CDownloadLoggerProgressDlg::SetProgress(int percent)
{
    m_nLastPercent = percent;
    if (m_pPercent == nullptr)
        return;
    CString text;
    if (percent <= 100) {
        CString format = DownloadText(kPercentString);
        if (format.IsEmpty())
            format = "%d%%";
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, static_cast<const char*>(format), percent);
        text = buffer;
    }
    m_pPercent->setText(kalvix::ui::ToQString(text));
    if (m_pStatusBar != nullptr) {
        m_pStatusBar->SetValue(static_cast<BYTE>(std::max(0, std::min(percent, 100))));
        m_pStatusBar->repaint();
    } else if (m_pProgress != nullptr) {
        m_pProgress->setValue(percent);
    }
}

void CDownloadLoggerProgressDlg::ShowStatusText(const CString& text, bool icon)
{
    if (m_pStatus == nullptr)
        return;
    // A run that never triggered says so above anything said after it.
    CString shown = text;
    if (m_bNotTriggered) {
        const CString warning = NotTriggeredText();
        if (!warning.IsEmpty() && shown.Find(warning) < 0)
            shown = shown.IsEmpty() ? warning : warning + "\n" + shown;
        icon = true;
    }
    m_pStatus->setText(kalvix::ui::ToQString(shown));
    m_pStatus->setVisible(!shown.IsEmpty());
    m_pIcon->setVisible(icon && !shown.IsEmpty());
}

void CDownloadLoggerProgressDlg::ShowStatus(UINT stringId, bool icon)
{
    ShowStatusText(DownloadText(stringId), icon);
}

CString CDownloadLoggerProgressDlg::GetStatusText() const
{
    return m_pStatus != nullptr && !m_pStatus->isHidden() ? kalvix::ui::ToCString(m_pStatus->text()) : CString();
}

CString CDownloadLoggerProgressDlg::GetResultText() const
{
    return m_pResult != nullptr && !m_pResult->isHidden() ? kalvix::ui::ToCString(m_pResult->text()) : CString();
}

void CDownloadLoggerProgressDlg::ApplyDownloadOptions(CLogger* logger)
{
    const int type = m_nLoggerType;
    CGlobalOptions* options = DownloadOptions();
    if (IsVek21NewSeriesType(type)) {
        logger->SetDownloadInternalTemperature(1);
        if (HasRunDirectory(type) || type == 25 || (options != nullptr && options->GetAlwaysDownloadBatteryVoltage()))
            logger->SetDownloadBatteryVoltage(1);
        if (type > 15 && options != nullptr && options->GetDownloadBatteryPercent())
            logger->SetDownloadBatteryPercent(1);
        if (options != nullptr && options->GetSkipBadBlocksWhenDownloading())
            logger->SetSkipBadBlocks(1);
        if (IsLoggerTypeAbove22(type) && options != nullptr && options->GetFastDownload() != 0)
            logger->SetFastDownload(options->GetFastDownload());
    }
    if ((type == 19 || HasRunDirectory(type) || type == 25) && options != nullptr)
        logger->SetLogPreTriggerData(options->GetLogPreTriggerData());
}

void CDownloadLoggerProgressDlg::UpdateOptionsAfterDownload(CLogger* logger)
{
    CGlobalOptions* options = DownloadOptions();
    if (options == nullptr)
        return;
    const CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
    options->SetLastLoggerType(m_nLoggerType);
    options->SetLastLoggerID(attributes->GetIdentityString(0));
    options->SetDefaultProbeCount(attributes->GetProbeCount());
    // A Bluetooth logger that answered was in range just now.
    if (m_nTransport == 1 && !logger->GetDeviceName().IsEmpty())
        CGlobalOptions::MarkBluetoothDeviceInRange(options->GetBluetoothDevices(), logger->GetDeviceName());
}

int CDownloadLoggerProgressDlg::SelectRunToRead(CLogger* logger, int* loggerRun)
{
    *loggerRun = m_nRunIndex;
    // A logger read before the dialog (its runs listed, previewed) is of the
    // type its attributes hold.
    if (m_nLoggerType == kUnknownLoggerType)
        m_nLoggerType = logger->GetCapabilities()->GetAttributes()->GetLoggerType();
    if (!HasRunDirectory(m_nLoggerType))
        return m_nRunIndex;
    if (m_pRunMap != nullptr && m_nRunIndex >= 0 && m_nRunIndex < static_cast<int>(m_pRunMap->size()))
        *loggerRun = static_cast<int>((*m_pRunMap)[static_cast<size_t>(m_nRunIndex)]);
    // The slot is asked for, slot 0 too (a read of slot 0 without its
    // status only ends a listing of the slots): the download reads the run
    // of the slot asked for last.
    int status = 0;
    logger->ReadRunSlotStatus(*loggerRun, nullptr, nullptr, &status);
    if (m_bReadExtras) {
        int tis = 0;
        logger->GetNumberOfTIs(&tis);
        m_expectedExtraBytes = static_cast<std::uint32_t>(tis * kCertificateBytes / 2);
    }
    return 0;
}

int CDownloadLoggerProgressDlg::NextRunIndex() const
{
    return m_bMultiRun && m_nRunCount > 1 && m_nRunIndex < m_nRunCount - 1 ? m_nRunIndex + 1 : -1;
}

void CDownloadLoggerProgressDlg::SetWizardRunSelection(int* position, int* runCount, std::vector<int>* runMap)
{
    m_pWizardPosition = position;
    m_pWizardRunCount = runCount;
    m_pWizardRunMap = runMap;
}

void CDownloadLoggerProgressDlg::TakeWizardRunSelection()
{
    if (!IsWizardMode())
        return;
    m_bMultiRun = 1;
    m_nRunIndex = std::max(*m_pWizardPosition, 0);
    m_nRunCount = m_pWizardRunCount != nullptr ? std::max(*m_pWizardRunCount, 0) : 0;
    m_wizardRunMap.clear();
    if (m_pWizardRunMap != nullptr)
        for (const int run : *m_pWizardRunMap)
            m_wizardRunMap.push_back(static_cast<unsigned>(std::max(run, 0)));
    m_pRunMap = &m_wizardRunMap;
}

void CDownloadLoggerProgressDlg::RunDownload()
{
    if (m_bBusy)
        return;
    CCommsManager* manager = Manager();
    CLogger* logger = manager != nullptr ? manager->GetLogger() : nullptr;
    if (logger == nullptr)
        return;
    m_nLastError = 0;
    m_bPortFailed = 0;
    m_bNotTriggered = false;
    m_bBusy = 1;
    const int masks[4] = {kCommsEventStatusCode, kCommsEventDataRecord, kCommsEventWarningFlag,
                          kCommsEventLoggerStatus};
    for (int i = 0; i < 4; ++i) {
        if (m_handlerIds[i] != -1)
            continue;
        m_handlerIds[i] = manager->RegisterEventHandler(masks[i], [this, i](const SCommsManagerEvent& event) {
            switch (i) {
            case 0: return OnErrorEvent(event);
            case 1: return OnProgressEvent(event);
            case 2: return OnStatusEvent(event);
            default: return OnMessageEvent(event);
            }
        });
    }
    m_nTransport = manager->ChooseTransport(0, 0);
    // The host's address of the current logger, when it gave one.
    CString address;
    if (m_pDeviceAddresses != nullptr && m_pCurrentLogger != nullptr && *m_pCurrentLogger >= 0 &&
        *m_pCurrentLogger < static_cast<int>(m_pDeviceAddresses->size()) &&
        !(*m_pDeviceAddresses)[static_cast<size_t>(*m_pCurrentLogger)].IsEmpty()) {
        address = (*m_pDeviceAddresses)[static_cast<size_t>(*m_pCurrentLogger)];
        std::fprintf(stderr, "%s\r\n", static_cast<const char*>(address));
        manager->SetDeviceName(address);
    }
    if (CCommsLayer* layer = logger->GetCommsLayer())
        if (CProtocolSupervisor* supervisor = layer->GetSupervisor())
            supervisor->SetAbortFlag(0);
    std::fprintf(stderr, "Event Index = %d\r\n", m_nRunIndex);
    // Read first when the run to read depends on the logger: the first of
    // several runs too, whose slot is asked for before it is read.
    if (!logger->IsConnected() &&
        (logger->GetProtocolType() == kProtocolVek21 || m_nRunIndex > 0 || (m_bMultiRun && m_pRunMap != nullptr))) {
        logger->ClearCancel();
        if (logger->ReadAttributes(logger->GetCapabilities(), address)) {
            m_nLoggerType = logger->GetCapabilities()->GetAttributes()->GetLoggerType();
            ApplyDownloadOptions(logger);
        }
    }
    m_nDownloadState = 1;
    m_bDownloadPending = 1;
    m_bCancelRequested = 0;
    m_bKeepPartial = 0;
    m_expectedExtraBytes = 0;
    int loggerRun = m_nRunIndex;
    const int argument = SelectRunToRead(logger, &loggerRun);
    m_bInDownloadCall = 1;
    int downloaded = logger->Download(argument, address, 0);
    m_bInDownloadCall = 0;
    CGlobalOptions* options = DownloadOptions();
    const bool keepAllowed = options != nullptr && options->GetAllowUserToKeepDownloadAfterCancelling();
    // The logger object may have been made afresh meanwhile (a retry).
    logger = manager->GetLogger();
    if (downloaded && RunTimesDisagree(logger, m_pOutputRun)) {
        downloaded = 0;
        m_nLastError = kLayerRunTimesDisagree;
        OnCommsError(m_nLastError);
    }
    if (downloaded)
        NoteRunDownloaded(manager, logger, loggerRun);
    if (downloaded || (keepAllowed && m_bKeepPartial)) {
        m_nLoggerType = logger->GetCapabilities()->GetAttributes()->GetLoggerType();
        const CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
        CString warning;
        if (m_pOutputRun != nullptr) {
            int tis = 0;
            if (m_bReadExtras && (m_nLoggerType == 19 || HasRunDirectory(m_nLoggerType)))
                logger->GetNumberOfTIs(&tis);
            if (const DownloadExtrasCopier& copier = GetDownloadExtrasCopier()) {
                SDownloadedRun downloadedRun;
                downloadedRun.manager = manager;
                downloadedRun.run = m_pOutputRun;
                downloadedRun.loggerType = m_nLoggerType;
                downloadedRun.position = m_nRunIndex;
                downloadedRun.loggerRun = loggerRun;
                downloadedRun.runMapEntries = m_pRunMap != nullptr ? static_cast<int>(m_pRunMap->size()) : 0;
                downloadedRun.readExtras = m_bReadExtras;
                downloadedRun.firmwareMajor = attributes->GetFirmwareMajor();
                downloadedRun.firmwareMinor = attributes->GetFirmwareMinor();
                downloadedRun.numberOfTIs = tis;
                warning = copier(downloadedRun);
            }
            if (m_bKeepPartial)
                AddCancelledNote(m_pOutputRun);
        }
        if (HasRunDirectory(m_nLoggerType)) {
            logger->FinishRuns();
            if (loggerRun > 0)
                logger->ReadRunSlotStatus(0, nullptr, nullptr, nullptr);
        }
        logger->Disconnect();
        SetProgress(100);
        Sleep(200);
        // The run keeps the hottest the logger got inside, as its own
        // temperature channel recorded it.
        if (m_pOutputRun != nullptr && IsVek21NewSeriesType(m_nLoggerType))
            m_pOutputRun->StoreMaximumInternalTemperature();
        UpdateOptionsAfterDownload(logger);
        m_bDownloadPending = 0;
        m_nNextRunIndex = NextRunIndex();
        m_bFinished = 1;
        if (m_pAnimation != nullptr)
            m_pAnimation->ShowDone();
        if (m_pCurrentLogger != nullptr && IsMultiLoggerSet())
            ++*m_pCurrentLogger;
        if (m_pCancel != nullptr) {
            CString close = DownloadText(kCloseString);
            m_pCancel->setText(kalvix::ui::ToQString(close.IsEmpty() ? CString("Close") : close));
        }
        if (m_pResult != nullptr) {
            const CString text = m_nTransport == 1 || m_nLoggerType == 25 ? DownloadText(kBluetoothResultString)
                                                                          : m_strResultTemplate;
            m_pResult->setText(kalvix::ui::ToQString(text));
            m_pResult->show();
            m_pStatusBar->hide();
            m_pPercent->hide();
        }
        // A record that could not be read leaves the run as it is read,
        // with the user told what is missing.
        if (!warning.IsEmpty() || m_bNotTriggered)
            ShowStatusText(warning, true);
        // The graph behind shows the whole run while the dialog waits.
        if (IDownloadRunFiles* files = GetDownloadRunFiles(); files != nullptr && m_pOutputRun != nullptr)
            files->ShowRunRead(m_pOutputRun);
        m_nDownloadState = 2;
        m_bBusy = 0;
        // A download the user cancelled, keeping what was read, ends with
        // the cancel: no Close of its own to press after it.
        if ((m_bAutoClose || m_bCancelRequested) && m_bStandAlone)
            EndDialog(IDOK);
        return;
    }
    m_bDownloadPending = 1;
    if (HasRunDirectory(m_nLoggerType)) {
        // A cancel leaves the link shut: it is made usable again, so that
        // the logger hears the rest.
        logger->Rearm();
        if (loggerRun > 0)
            logger->ReadRunSlotStatus(0, nullptr, nullptr, nullptr);
    }
    logger->Disconnect();
    // A download that ended unread with no error of its own (a warning
    // that the run was not triggered is none) and no cancel of the user's
    // is not left looking like one still under way: the user is told it
    // did not finish and may try again.
    if (!m_bCancelRequested && (m_nLastError == 0 || m_nLastError == kNotTriggeredCode)) {
        m_nLastError = kLayerEndDownload;
        OnCommsError(kLayerEndDownload);
    }
    m_nDownloadState = 2;
    m_bBusy = 0;
    if (m_bRetryPending) {
        m_bRetryPending = 0;
        OnRetry();
    }
}

int CDownloadLoggerProgressDlg::OnErrorEvent(const SCommsManagerEvent& event)
{
    if (event.count != 4)
        return -1;
    const auto composed = static_cast<std::uint32_t>(event.value);
    const std::uint32_t facility = composed & 0x80000000u ? composed >> 16 & 0x7FFFu : 0u;
    // A transport's own system error (its port could not be opened) is no
    // code of the communications: read as one it told of a cancel nobody
    // made. The port's failure is reported after it.
    if (composed & 0x80000000u && facility == 0)
        return 1;
    const int code = static_cast<int>(composed & 0xFFFF);
    if (facility == kFacilityProtocolSupervisor && code == kSupervisorOpenFailed)
        m_bPortFailed = 1;
    m_nLastError = code;
    OnCommsError(code);
    return 1;
}

bool CDownloadLoggerProgressDlg::IsLoggerLostFailure(int code) const
{
    switch (code) {
    case kSupervisorOpenFailed:
        return m_bPortFailed != 0;
    case 1:  // the expected characters did not arrive
    case kLayerProcessData:
    case kLayerStartDownload:
    case kLayerEndDownload:
    case kLayerReadCapabilities:
    case kLayerReadResetParameters:
    case kLayerReadVolatile:
    case kLayerDownloadProgress:
        return true;
    default:
        return false;
    }
}

CString CDownloadLoggerProgressDlg::FailureText(int code) const
{
    // A later run of a download whose logger no longer answers: what was
    // kept is said with it, not the step that found the logger gone.
    if (m_bMultiRun && m_nRunCount > 1 && m_nRunIndex > 0 && IsLoggerLostFailure(code)) {
        CString text = DownloadText(kLoggerStoppedString);
        if (text.IsEmpty())
            text = "The logger stopped answering before run %1 of %2 was read. The runs downloaded before it are "
                   "kept; this run and those after it are still on the logger.";
        text.Replace("%1", CString(std::to_string(m_nRunIndex + 1).c_str()));
        text.Replace("%2", CString(std::to_string(m_nRunCount).c_str()));
        return text;
    }
    // A port that could not be opened is no data file; one this user may
    // not open says how to be let in.
    if (code == kSupervisorOpenFailed && m_bPortFailed) {
        const CCommsManager* manager = const_cast<CDownloadLoggerProgressDlg*>(this)->Manager();
        const CLogger* logger = manager != nullptr ? manager->GetLogger() : nullptr;
        const CString advice = logger != nullptr ? logger->GetPortAccessAdvice() : CString();
        return advice.IsEmpty() ? DownloadText(kNoAnswerString) : advice;
    }
    CString text(GetCommsErrorText(code).c_str());
    // A 21-series logger started to send live records that run as well:
    // too few readings means its run has only just begun, and the user is
    // told where its readings are.
    if (code == kTooFewReadingsCode) {
        CCommsManager* manager = const_cast<CDownloadLoggerProgressDlg*>(this)->Manager();
        CLogger* logger = manager != nullptr ? manager->GetLogger() : nullptr;
        const auto* protocol = logger != nullptr ? dynamic_cast<const CVek21Protocol*>(logger->GetProtocol()) : nullptr;
        const char* mode = protocol != nullptr ? protocol->GetLoggerDetailsRecord().m_commsMode : nullptr;
        if (mode != nullptr && std::string(mode, 2) != "NT") {
            CString where = DownloadText(kRecordingLiveString);
            if (where.IsEmpty())
                where = "The logger is recording the run it sends live and has only just started it: the readings "
                        "received so far are in the live run. Download the logger again once the run has gone on.";
            text += text.IsEmpty() ? where : " " + where;
        }
    }
    return text;
}

void CDownloadLoggerProgressDlg::OnCommsError(int code)
{
    if (code <= 0)
        return;
    if (code == kNotTriggeredCode) {
        m_bNotTriggered = true;
        ShowStatusText(NotTriggeredText(), true);
        if (m_pOutputRun != nullptr)
            m_pOutputRun->SetRunFlag(kRunFlagNotTriggered, true);
        return;
    }
    StopCommsEvents();
    if (m_pRetry != nullptr)
        m_pRetry->SetMessage(FailureText(code));
    if (m_pCancel != nullptr)
        m_pCancel->hide();
    MoveToMainWindowCorner();
    StopAnimation();
    if (m_pAnimation != nullptr)
        m_pAnimation->hide();
    if (m_pStatusBar != nullptr) {
        m_pStatusBar->hide();
        m_pPercent->hide();
    }
    const int large = code == 14 || code == 15 ? 1 : 0;
    ShowRetryPanel(large, large ? 0 : 1);
}

void CDownloadLoggerProgressDlg::ShowRetryPanel(int large, int allLines)
{
    m_bBusy = 0;
    if (m_pStatus != nullptr) {
        m_pStatus->hide();
        m_pIcon->hide();
    }
    if (m_pRetry == nullptr)
        return;
    const QSize initial = m_retryInitialSize.isEmpty() ? QSize(kRetryPanelWidth, kRetryPanelHeight)
                                                       : m_retryInitialSize;
    if (!m_bStandAlone) {
        // The page's whole area.
        m_pRetry->SetShowRetry(m_bShowRetryInPage || !large ? 1 : 0);
        m_pRetry->SetFillOwner(1);
        m_pRetry->setGeometry(rect());
        m_pRetry->ShowPrompt(1, allLines);
        m_pRetry->raise();
        return;
    }
    if (!large) {
        // Where the animation was, laid out in room enough, the dialog
        // fitted round it.
        const QWidget* placeholder = GetDlgItem(IDC_DOWNLOAD_PLACEHOLDER);
        const QPoint at = placeholder != nullptr ? placeholder->pos() : QPoint(0, 0);
        m_pRetry->setGeometry(at.x(), at.y(), initial.width(), initial.height() + kRetryLayoutExtra);
        m_pRetry->LayoutPrompt(allLines);
        FitToRetryPanel(m_pRetry->x() + m_pRetry->width() + at.x(), m_pRetry->y() + m_pRetry->height());
    } else {
        // The message alone, centred near the top.
        const int x = initial.width() > width() ? kRetryLargeMargin : (width() - initial.width()) / 2;
        m_pRetry->setGeometry(x, kRetryLargeTop, initial.width(), std::max(initial.height() - kRetryLargeShrink, 40));
        m_pRetry->LayoutPrompt(allLines);
        const QPushButton* retry = m_pRetry->GetRetryButton();
        FitToRetryPanel(std::max(width(), m_pRetry->x() + m_pRetry->width()),
                        m_pRetry->y() + retry->y() + retry->height() + kRetryLargeBottom);
    }
    m_pRetry->ShowPrompt(1, allLines);
    m_pRetry->raise();
    if (QWidget* main = parentWidget() != nullptr ? parentWidget()->window() : nullptr)
        main->update();
}

void CDownloadLoggerProgressDlg::FitToRetryPanel(int clientWidth, int clientHeight)
{
    // The layout of the progress controls must not hold the dialog larger
    // than the panel needs; the size it had is given back on Retry.
    if (!m_bFittedToRetry)
        m_sizeBeforeRetry = size();
    m_bFittedToRetry = 1;
    if (QLayout* controls = layout())
        controls->setSizeConstraint(QLayout::SetNoConstraint);
    setMinimumSize(0, 0);
    resize(clientWidth, clientHeight);
}

void CDownloadLoggerProgressDlg::RestoreAfterRetryPanel()
{
    if (!m_bFittedToRetry)
        return;
    m_bFittedToRetry = 0;
    // The progress controls lay the dialog out again, so that the picture,
    // the progress and the result each keep their own room (fitted to the
    // panel, the result was drawn over by the picture).
    if (QLayout* controls = layout()) {
        controls->setSizeConstraint(QLayout::SetDefaultConstraint);
        controls->activate();
    }
    resize(m_sizeBeforeRetry.expandedTo(minimumSizeHint()));
}

int CDownloadLoggerProgressDlg::OnProgressEvent(const SCommsManagerEvent& event)
{
    if (event.count != 5)
        return -1;
    CLogger* logger = event.logger;
    if (logger == nullptr)
        return 1;
    if (logger->GetProtocolType() != kProtocolVek21) {
        if (++m_nProgressCounter < kProgressEvery)
            return 1;
        m_nProgressCounter = 0;
    }
    int percent = 0;
    if (logger->GetDownloadProgress(&percent, static_cast<int>(m_expectedExtraBytes))) {
        percent = std::min(percent, 99);
        if (percent != m_nLastPercent)
            SetProgress(percent);
    }
    // The logger's status word of the run says the logger ended it.
    if (m_nStatusLevel > 2 && m_pOutputRun != nullptr && (m_pOutputRun->GetStatusWord() & kEndedByLoggerBit) != 0) {
        ShowStatus(kEndedByLoggerString, true);
        m_nStatusLevel = 2;
    }
    return 1;
}

int CDownloadLoggerProgressDlg::OnStatusEvent(const SCommsManagerEvent& event)
{
    if (event.count != 4)
        return -1;
    if (m_nStatusLevel > 0) {
        ShowStatus(event.value != 0 ? kRunEndedString : kIncompleteString, true);
        m_nStatusLevel = 0;
    }
    return 1;
}

int CDownloadLoggerProgressDlg::OnMessageEvent(const SCommsManagerEvent& event)
{
    if (event.count != 5)
        return -1;
    if (event.value == 1 && m_nStatusLevel > 1) {
        ShowStatus(kEndedNormallyString, true);
        m_nStatusLevel = 1;
    } else if (event.value == 7 && m_nStatusLevel > 2) {
        ShowStatus(kEndedByLoggerString, true);
        m_nStatusLevel = 2;
    }
    return 1;
}

void CDownloadLoggerProgressDlg::StopCommsEvents()
{
    RemoveHandlers();
    // A page stops the logger of its wizard's link.
    CCommsManager* manager = Manager();
    CLogger* logger = !m_bStandAlone && m_pComms != nullptr ? m_pComms->GetLoggerObject()
                      : manager != nullptr                 ? manager->GetLogger()
                                                           : nullptr;
    if (logger != nullptr)
        logger->Abort();
}

void CDownloadLoggerProgressDlg::OnRetry()
{
    if (m_bBusy)
        return;
    // The failed call may still be on its way out (the prompt shows while
    // it runs): the logger object it uses must not be replaced under it.
    if (m_bInDownloadCall) {
        m_bRetryPending = 1;
        return;
    }
    if (m_pRetry != nullptr)
        m_pRetry->ShowPrompt(0, 1);
    ResetDisplay();
    if (CCommsManager* manager = Manager()) {
        manager->CreateLogger();
        manager->ConfigurePort();
        manager->SetTransportType(m_nTransport);
    }
    m_nDownloadState = 0;
    if (m_pCancel != nullptr)
        m_pCancel->show();
    RestoreAfterRetryPanel();
    MoveToMainWindowCorner();
    Sleep(100);
    if (m_pOutputRun != nullptr)
        while (m_pOutputRun->RemoveProbeResult(0)) {
        }
    PostMessage(this, WM_USER + kStartOffset);
}

void CDownloadLoggerProgressDlg::CancelDownload()
{
    if (m_bStandAlone ? m_bBusy != 0 : IsRunning()) {
        const int answer = AskKeepPartial();
        if (answer == IDYES || answer == IDCANCEL)
            return;
    }
    m_bCancelRequested = 1;
    StopCommsEvents();
    if (!m_bStandAlone) {
        // The host wizard closes, once a running download has stopped.
        if (IsRunning()) {
            m_bCloseHostAfterCancel = 1;
            return;
        }
        m_bDownloadPending = 0;
        if (CWizard* wizard = GetWizard())
            wizard->PostCommand(IDCANCEL);
        return;
    }
    if (m_bFinished) {
        EndDialog(IDOK);
        return;
    }
    CLogger* logger = Manager() != nullptr ? Manager()->GetLogger() : nullptr;
    if (logger != nullptr && (logger->IsConnected() || m_bBusy)) {
        if (m_pCancel != nullptr)
            m_pCancel->hide();
        StopAnimation();
        if (m_pResult != nullptr) {
            m_pResult->setText(kalvix::ui::ToQString(DownloadText(kWaitCloseString)));
            m_pResult->show();
            m_pStatusBar->hide();
            m_pPercent->hide();
        }
        SetTimer(kCloseWaitTimer, kCloseWaitMs);
        return;
    }
    EndDialog(IDCANCEL);
}

void CDownloadLoggerProgressDlg::OnTimer(UINT_PTR id)
{
    if (id != kCloseWaitTimer)
        return;
    CLogger* logger = Manager() != nullptr ? Manager()->GetLogger() : nullptr;
    if (m_bBusy || (logger != nullptr && logger->IsConnected()))
        return;
    KillTimer(kCloseWaitTimer);
    EndDialog(IDCANCEL);
}

void CDownloadLoggerProgressDlg::OnCancel()
{
    CancelDownload();
}

void CDownloadLoggerProgressDlg::OnOK()
{
    if (!m_bStandAlone) {
        CLoggerOperationPage::OnOK();
        return;
    }
    StopCommsEvents();
    EndDialog(IDOK);
}

// ---- multi-run and multi-logger headers

bool CDownloadLoggerProgressDlg::IsMultiLoggerSet() const
{
    return m_pMultiLogger != nullptr && *m_pMultiLogger != 0 && m_pLoggerNames != nullptr &&
           m_pLoggerNames->size() > 1;
}

bool CDownloadLoggerProgressDlg::AreAllLoggersDone() const
{
    if (m_pMultiLogger == nullptr || *m_pMultiLogger == 0 || m_pLoggerNames == nullptr || m_pLoggerNames->empty())
        return true;
    return m_pCurrentLogger == nullptr || *m_pCurrentLogger >= static_cast<int>(m_pLoggerNames->size());
}

CString CDownloadLoggerProgressDlg::GetPageTitle()
{
    return DownloadText(kTitleString);
}

void CDownloadLoggerProgressDlg::ShowLoggerHeader()
{
    if (!IsMultiLoggerSet()) {
        SetHeaderText(DownloadText(kTitleString), TRUE);
        return;
    }
    const int index = m_pCurrentLogger != nullptr ? *m_pCurrentLogger : 0;
    CString name;
    if (index >= 0 && index < static_cast<int>(m_pLoggerNames->size()))
        name = (*m_pLoggerNames)[static_cast<size_t>(index)];
    const CString prefix = DownloadText(kLoggerPrefixString);
    // A name that carries the logger label already ("Logger #B200") takes
    // no further prefix.
    const std::string label = LoggerLabelPrefix();
    const bool labelled = !label.empty() && std::string(name.GetString()).rfind(label, 0) == 0;
    if (!prefix.IsEmpty() && name.Find(prefix) != 0 && !labelled)
        name = prefix + name;
    CString number;
    number.Format("%d", index + 1);
    CString format = DownloadText(kLoggerNameString);
    if (format.IsEmpty())
        format = "%s";
    CString sub;
    sub.Format(static_cast<const char*>(format), static_cast<const char*>(name));
    m_strSecondHeading = sub;
    if (IAppServices* services = GetAppServices())
        if (CGlobalOptions* options = services->GetGlobalOptions())
            if (const CLoggerColors* colours = options->GetLoggerColors())
                m_clrSecondHeading = colours->GetLoggerColour(index + 1);
    SetHeaderText(number, TRUE);
}

void CDownloadLoggerProgressDlg::ShowRunOfRunsHeader()
{
    if (!m_bMultiRun || m_nRunCount <= 1)
        return;
    CString format = DownloadText(kRunOfRunsString);
    if (format.IsEmpty())
        format = "Run %d of %d";
    CString text;
    text.Format(static_cast<const char*>(format), m_nRunIndex + 1, m_nRunCount);
    if (m_bStandAlone)
        setWindowTitle(kalvix::ui::ToQString(text));
    else
        SetHeaderText(text, TRUE);
}

CString CDownloadLoggerProgressDlg::GetRunHeaderText() const
{
    return m_bStandAlone ? kalvix::ui::ToCString(windowTitle()) : GetHeaderText();
}

void CDownloadLoggerProgressDlg::UpdateFinishButton()
{
    CWizard* wizard = GetWizard();
    if (wizard == nullptr || m_nHostKind != kResetAndDownloadHost || !m_bFinishControl)
        return;
    const bool more = !AreAllLoggersDone();
    wizard->ShowFinish(more ? FALSE : TRUE);
    wizard->EnableFinish(more ? FALSE : TRUE);
    wizard->ShowNext(more ? TRUE : FALSE);
}

bool CDownloadLoggerProgressDlg::IsWaveSolderRunProgrammed() const
{
    return m_nHostKind == kWaveSolderHost && m_pHostRunFlag != nullptr && *m_pHostRunFlag != 0;
}

void CDownloadLoggerProgressDlg::DoDataExchange(CDataExchange* pDX)
{
    CLoggerOperationPage::DoDataExchange(pDX);
    if (m_bStandAlone || pDX == nullptr || !pDX->m_bSaveAndValidate)
        return;
    if (m_nHostKind == kWaveSolderHost) {
        // A run the wizard programmed ends with its download, unless the
        // run's oven, product and recipe are still to be chosen: process
        // files off and the process set-up shown.
        const CGlobalOptions* options = DownloadOptions();
        const IAppServices* services = GetAppServices();
        const bool setupToChoose = options != nullptr && options->GetUseProcessFile() == 0 &&
                                   (services == nullptr || services->IsFeatureShown(kProcessSetupFeature));
        m_bLastPage = IsWaveSolderRunProgrammed() && !setupToChoose ? 1 : 0;
        return;
    }
    if (m_nHostKind != kSurveyHost)
        return;
    // The survey's download page leads back to its prompt for the next
    // logger; after the last one Next ends the wizard.
    const bool more = IsMultiLoggerSet() && !AreAllLoggersDone();
    if (!more)
        StopCommsEvents();
    m_bLastPage = more ? 0 : 1;
}

int CDownloadLoggerProgressDlg::GetNextChoice()
{
    if (m_nHostKind == kResetAndDownloadHost)
        return AreAllLoggersDone() ? 1 : 0;
    // A run only downloaded goes on to the choice of its wave and pallet.
    if (m_nHostKind == kWaveSolderHost)
        return m_pHostRunFlag != nullptr && *m_pHostRunFlag == 0 ? 1 : 0;
    return CLoggerOperationPage::GetNextChoice();
}
