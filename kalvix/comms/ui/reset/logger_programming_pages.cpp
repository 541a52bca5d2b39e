/*
 * Wizard pages that lead a user through connecting a logger, identifying or programming it over a
 * communications link, and picking a process file for the run. The identify and program work sits
 * in one class that also serves as a dialog on its own: a wizard page starts when it is entered,
 * the dialog from a message it posts to itself once shown. Both ways lead through RunPage, which
 * registers an error handler, prepares the connection and takes the identify or the program road.
 * The handler leaves error codes in m_nLastError, so that field is reset before an operation and
 * read after it. Results pass to the host and to later pages through pointers the host sets, which
 * may be null.
 */
#include "kalvix/comms/ui/reset/logger_programming_pages.h"

#include "kalvix/wizard/ui/logger_step_message.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/comms/bluetooth/bluetooth_device.h"
#include "kalvix/comms/layer/logger_file_system_check.h"
#include "kalvix/comms/layer/radio_module_config.h"
#include "kalvix/comms/ui/comms_animation.h"
#include "kalvix/comms/ui/comms_wizard.h"
#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/controls/ui/bullet_point_list.h"
#include "kalvix/comms/ui/comms_ui_texts.h"
#include "kalvix/comms/usb/usb_devices.h"
#include "kalvix/logger/logger_communication_capabilities.h"
#include "kalvix/logger/logger_types.h"
#include "kalvix/logger/rax21.h"
#include "kalvix/model/process/family_choices.h"
#include "kalvix/model/recipes/oven_pass_fail_parameters.h"
#include "kalvix/options/global_debug_options.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"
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
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

// Gives 0 when no application services are set, so a help request without them does nothing.
int ShowWizardPageHelp(UINT helpId)
{
    IAppServices* app = GetAppServices();
    return app ? app->ShowDialogHelp(helpId) : 0;
}

// A null comms means the application's own link. The result is null when there is no link or the
// link has no logger object, so callers must test it.
CLogger* GetLinkedLogger(ICommsLink* comms)
{
    ICommsLink* link = comms ? comms : GetApplicationCommsLink();
    return link ? link->GetLoggerObject() : nullptr;
}

namespace {

// Text ids that are looked up by different routes: the titles through LoadWizardString, the
// headings through FormatLoggerStepMessage and the note through LoadCommsUiText.
constexpr UINT kConnectLeadTitle = 308;
constexpr UINT kConnectBluetoothTitle = 1964;
constexpr UINT kConnectNextLoggerHeading = 1488;
constexpr UINT kConnectNextBluetoothHeading = 1965;
constexpr UINT kConnectBluetoothNote = 1962;

} // namespace

// Builds all rows whatever the flags say. OnInitDialog and OnActivatePage later hide or reword
// those that do not apply, finding them by control id, so each control has to be registered with
// AddControl here.
CProfileWizardConnectCommunicationsLead::CProfileWizardConnectCommunicationsLead(CWizard* wizard, int titleId,
                                                                                 int pictureId, int extraControls,
                                                                                 UINT templateId, ICommsLink* comms)
    : CWizardDlgBase(templateId, wizard), m_nTitleId(titleId), m_nPictureId(pictureId),
      m_bExtraControls(extraControls), m_nTemplateId(templateId), m_pLink(comms)
{
    auto* rows = new QGridLayout(this);
    // The bullet is aligned to the top of its cell so that it stays beside the first line when the
    // label wraps over several lines.
    const auto addRow = [this, rows](int bulletId, int textId, const char* text, int row) {
        auto* bullet = new CBulletPointStaticControl(this);
        bullet->setFixedSize(8, 8);
        AddControl(bullet, bulletId);
        rows->addWidget(bullet, row, 0, Qt::AlignTop);
        auto* label = new QLabel(QString::fromLatin1(text), this);
        label->setWordWrap(true);
        AddControl(label, textId);
        rows->addWidget(label, row, 1);
    };
    addRow(IDC_CONNECT_LEAD_BULLET, IDC_CONNECT_LEAD_TEXT,
           "Connect the logger to the computer with its communications lead.", 0);
    addRow(IDC_CONNECT_EXTRA_BULLET, IDC_CONNECT_EXTRA_TEXT, "Make sure the logger is switched on.", 1);
    auto* note = new QLabel(QStringLiteral("Press Next when the logger is connected."), this);
    note->setWordWrap(true);
    AddControl(note, IDC_CONNECT_NOTE);
    // Row 2, spanning both columns, since the note has no bullet.
    rows->addWidget(note, 2, 0, 1, 2);
    // Row 3 holds no widget. As the only row with a stretch factor it takes the spare height and
    // keeps the three rows above together at the top.
    rows->setRowStretch(3, 1);
}

// The bullet and its text are switched together, so that no bullet is left standing without a
// line.
BOOL CProfileWizardConnectCommunicationsLead::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    GetDlgItem(IDC_CONNECT_EXTRA_BULLET)->setVisible(m_bExtraControls != 0);
    GetDlgItem(IDC_CONNECT_EXTRA_TEXT)->setVisible(m_bExtraControls != 0);
    return TRUE;
}

// A title id above zero wins. Otherwise the title follows m_bBluetooth, which is brought up to
// date in OnActivatePage, so a title asked for before the first forward activation does not yet
// reflect the link.
CString CProfileWizardConnectCommunicationsLead::GetPageTitle()
{
    if (m_nTitleId > 0)
        return LoadWizardString(static_cast<UINT>(m_nTitleId));
    return LoadWizardString(m_bBluetooth ? kConnectBluetoothTitle : kConnectLeadTitle);
}

int CProfileWizardConnectCommunicationsLead::OnHelp()
{
    return ShowWizardPageHelp(m_nTemplateId);
}

// Only a forward move into the page sets it up; coming back to it keeps the heading and rows as
// they were.
void CProfileWizardConnectCommunicationsLead::OnActivatePage(BOOL activate, BOOL forward)
{
    if (!activate || !forward)
        return;
    EnsureInitialised();
    ICommsLink* link = m_pLink ? m_pLink : GetApplicationCommsLink();
    // This groups as (link and type 1) ? 1 : 0, so having no link at all counts as a lead
    // connection. Type 1 is what kResetPageBluetooth stands for further down.
    m_bBluetooth = link && link->GetTransportType() == 1 ? 1 : 0;
    if (m_pMultipleLoggers && *m_pMultipleLoggers && m_pLoggerNames) {
        // The header counts the logger about to be connected.
        m_nHeadingMode = 1;
        CString heading;
        // The list holds the loggers done so far: with two names in it, the heading is made for
        // number 3.
        FormatLoggerStepMessage(static_cast<int>(m_pLoggerNames->size()) + 1,
                                m_bBluetooth ? kConnectNextBluetoothHeading : kConnectNextLoggerHeading, 0, nullptr,
                                nullptr, nullptr, heading, m_strSecondHeading, m_clrSecondHeading);
        SetHeaderText(heading, TRUE);
    } else {
        m_nHeadingMode = 0;
        SetHeaderText(GetPageTitle(), TRUE);
    }
    if (!m_bBluetooth)
        return;
    if (auto* note = GetDlgItemAs<QLabel>(IDC_CONNECT_NOTE))
        note->setText(kalvix::ui::ToQString(LoadCommsUiText(kConnectBluetoothNote)));
    // A Bluetooth logger has no lead to connect.
    if (m_nTemplateId != IDD_CONNECT_BLUETOOTH_LEAD) {
        // Only the lead row goes. The row about the extra controls stays as OnInitDialog set it.
        GetDlgItem(IDC_CONNECT_LEAD_BULLET)->setVisible(false);
        GetDlgItem(IDC_CONNECT_LEAD_TEXT)->setVisible(false);
    }
}

// ---------------------------------------------------------------------------

CLoggerOperationPage::CLoggerOperationPage(UINT templateId, CWizard* wizard, ICommsLink* comms, int pictureId)
    : CWizardDlgBase(templateId, wizard), m_nPictureId(pictureId), m_pComms(comms)
{
}

// Runs the operation inside this call and returns 0 whatever came of it; the outcome is kept in
// m_nResult. m_bRunning turns away a second entry, which can arrive because an operation may
// process window events while it waits.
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
// Put into m_nLastError when an operation failed and the field still holds -1, meaning that the
// event handler recorded no error.
constexpr int kResetPageNoAnswer = 1;
// Communications codes that report a state rather than a failure.
constexpr int kResetPageNoticeCode = 7;
constexpr int kResetPageRunNoticeCode = 1000;
// Compared with GetTransportType. Where there is no logger object to ask, the code below passes 2,
// which is neither Bluetooth nor USB.
constexpr int kResetPageBluetooth = 1;
constexpr int kResetPageUsb = 0;
constexpr int kResetPageRadioModuleKind = 2;
// The logger object's operating mode while it simulates a logger.
constexpr int kResetPageSimulatedLogger = 4;
// A type-16 logger of this product family is asked for bit 0x40 of its
// configuration word.
constexpr int kResetPageRequestFamily = 10;
constexpr UINT kResetPageAnimationId = 10;
// Added to WM_USER for the message that starts the dialog's run. It must differ from
// kRetryPromptCancelOffset, because both messages are handled on the same window.
constexpr int kResetPageStartOffset = 0x85;
// Panel size for the dialog alone; in a wizard the panel fills the page instead.
constexpr int kResetPageRetryWidth = 360;
constexpr int kResetPageRetryHeight = 220;
constexpr UINT kResetTitleIdentify = 124;
constexpr UINT kResetTitleProgram = 125;
constexpr UINT kResetDoneIdentify = 310;
constexpr UINT kResetDoneProgram = 311;
constexpr UINT kResetPassFailNotWritten = 1999;
constexpr UINT kResetFileSystemAsk = 38900;
constexpr UINT kResetFileSystemKept = 38901;
constexpr UINT kResetConfigurationNotWritten = 42121;
constexpr UINT kResetEraseRunsAsk = 42960;
constexpr UINT kResetRunsKept = 42961;
constexpr UINT kResetDownloadFirstAsk = 42962;

// Event 0's first condition (or interval set) copied into ten: a type-25
// logger with its first trigger option off takes ten identical ones;
// otherwise it keeps the first alone.
void KeepFirstTriggerConditions(CTriggerProfile* triggers, bool tenCopies)
{
    CTriggerDefinitions* event = triggers->GetTriggerDefinitions(0);
    // A missing or empty event is left alone, which also makes sure that index 0 exists for the
    // copy below.
    if (event == nullptr || event->GetCount() == 0)
        return;
    // Goes from the back so that removing one entry does not shift those still to be removed, and
    // stops at 1 so that the first survives.
    for (int i = event->GetCount() - 1; i >= 1; --i)
        event->RemoveTriggerQuantity(i);
    if (tenCopies) {
        // A copy rather than a reference into the list, because the loop below adds to that same
        // list.
        const CTriggerQuantity first = *event->GetTriggerQuantity(0);
        // Nine copies beside the one kept make ten. An event with three conditions loses indexes 2
        // and 1, keeps 0 and then grows to ten equal entries.
        for (int i = 0; i < 9; ++i)
            event->AddTriggerQuantity(first);
    }
}

// The same reduction for the interval sets: four sets become one, or ten equal ones with
// tenCopies. An empty profile stays empty and is not filled up to ten.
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

// A templateFlag of 1 chooses both the wizard template and page mode; any other value gives the
// dialog alone. The second flag takes the identify road instead of the program road, the third
// asks for the logger type check, which is reached in page mode only, and the fourth forces
// sampling mode 0 before programming.
CResetLoggerProgressDlg::CResetLoggerProgressDlg(CWizard* wizard, ICommsLink* comms, int templateFlag,
                                                 int secondFlag, int thirdFlag, int fourthFlag, int pictureId,
                                                 QWidget* owner)
    : CLoggerOperationPage(templateFlag == 1 ? IDD_RESET_PROGRESS : IDD_RESET_PROGRESS_PLAIN, wizard, comms,
                           pictureId),
      m_bSecondFlag(secondFlag), m_bThirdFlag(thirdFlag), m_bFourthFlag(fourthFlag),
      m_acceptedLoggerTypes(std::begin(kResetPageSupportedTypes), std::end(kResetPageSupportedTypes)),
      m_bPageMode(templateFlag == 1 ? 1 : 0), m_pRepaintOwner(owner)
{
    m_nPageId = GetTemplateId();
    kalvix::ui::OnWindowMessage(this, WM_USER + kRetryPromptCancelOffset, [this](CWindowMessageEvent&) {
        OnGiveUp();
        return 0;
    });
    kalvix::ui::OnWindowMessage(this, WM_USER + kResetPageStartOffset, [this](CWindowMessageEvent&) {
        // Cleared before the run starts, so that a retry after a failed run can post a new start.
        // m_bBusy drops a start message that arrives while a run is still processing events.
        m_bStartPosted = 0;
        if (!m_bBusy) {
            // RunPage is called here without going through OnEnterPage, so m_bBusy is what marks
            // this run for CanCancel, OnRetry and showEvent.
            m_bBusy = 1;
            m_bCancelRequested = 0;
            m_nResult = RunPage();
            m_bBusy = 0;
        }
        return 0;
    });
}

CResetLoggerProgressDlg::~CResetLoggerProgressDlg()
{
    // Takes off the event handler, whose lambda captures this page, without aborting the logger.
    DetachFromLogger(false);
    // The page deletes the object behind the host's pointer and clears that pointer, so another
    // page given the same one does not delete it twice. The pointer variable itself has to outlive
    // the page.
    if (m_ppPassFailParameters) {
        delete *m_ppPassFailParameters;
        *m_ppPassFailParameters = nullptr;
    }
}

// Page mode gets a text for the finished state and the dialog a Cancel button, so m_pDoneText or
// m_pCancelButton is null depending on the mode. Code using either must test it.
BOOL CResetLoggerProgressDlg::OnInitDialog()
{
    CLoggerOperationPage::OnInitDialog();
    const CString title = LoadCommsUiText(m_bSecondFlag ? kResetTitleIdentify : kResetTitleProgram);
    if (m_bPageMode)
        SetHeaderText(title, FALSE);
    else
        setWindowTitle(kalvix::ui::ToQString(title));

    auto* layout = new QVBoxLayout(this);
    auto* placeholder = new QWidget(this);
    // The placeholder reserves the clip's size in the layout. Its position is also where
    // ShowFailure puts the retry panel in the dialog.
    placeholder->setMinimumSize(kCommsAnimationWidth, kCommsAnimationHeight);
    AddControl(placeholder, IDC_RESET_PROGRESS_ANIMATION);
    layout->addWidget(placeholder, 0, Qt::AlignHCenter);
    m_pAnimation = new CCommsAnimation;
    // The program road shows the clip towards the logger.
    if (!m_pAnimation->Create(placeholder, kResetPageAnimationId, m_bSecondFlag ? 0 : 1)) {
        // The page works without a clip: ShowAnimation tests the pointer.
        delete m_pAnimation;
        m_pAnimation = nullptr;
    }
    if (m_bPageMode) {
        m_pDoneText = new QLabel(this);
        m_pDoneText->setWordWrap(true);
        m_pDoneText->hide();
        AddControl(m_pDoneText, IDC_RESET_PROGRESS_DONE);
        layout->addWidget(m_pDoneText);
    } else {
        m_pCancelButton = new QPushButton(QStringLiteral("Cancel"), this);
        AddControl(m_pCancelButton, IDC_RESET_PROGRESS_CANCEL);
        layout->addWidget(m_pCancelButton, 0, Qt::AlignHCenter);
        connect(m_pCancelButton, &QPushButton::clicked, this, [this] { OnGiveUp(); });
    }
    layout->addStretch(1);
    return TRUE;
}

CString CResetLoggerProgressDlg::GetPageTitle()
{
    return LoadCommsUiText(m_bSecondFlag ? kResetTitleIdentify : kResetTitleProgram);
}

int CResetLoggerProgressDlg::OnHelp()
{
    return ShowWizardPageHelp(m_nPageId);
}

// In a wizard this only prepares the look of the page, and the run itself starts from OnEnterPage.
// The dialog has no such entry call, so its run starts here.
void CResetLoggerProgressDlg::showEvent(QShowEvent* event)
{
    CLoggerOperationPage::showEvent(event);
    if (m_bPageMode) {
        // Next waits for the road, when there is a logger to talk to.
        CWizard* host = GetWizard();
        // Without a logger object Next stays as it is: RunPage would return early and never reach
        // Finish, which is what enables Next again.
        if (host && m_pComms && m_pComms->GetLoggerObject())
            host->EnableNext(FALSE);
        if (m_pDoneText) {
            m_pDoneText->setText(
                kalvix::ui::ToQString(LoadCommsUiText(m_bSecondFlag ? kResetDoneIdentify : kResetDoneProgram)));
            m_pDoneText->hide();
        }
        return;
    }
    // The dialog alone starts its road once it is on the screen.
    if (!m_bBusy && !m_bStartPosted && !m_bFinished) {
        // The start is posted rather than called, so the show event is over before the long run
        // begins. The flag keeps a second show event from posting another start before the first
        // is handled.
        m_bStartPosted = 1;
        PostMessage(this, WM_USER + kResetPageStartOffset);
    }
}

void CResetLoggerProgressDlg::hideEvent(QHideEvent* event)
{
    CLoggerOperationPage::hideEvent(event);
    // Errors are no longer recorded while the page is hidden. RunPage registers the handler again
    // on the next run, because m_nHandler is back at -1.
    DetachFromLogger(false);
}

void CResetLoggerProgressDlg::OnOK()
{
    DetachFromLogger(false);
    EndDialog(IDOK);
}

// A wizard page leaves Cancel to its base class, while the dialog aborts the logger and ends with
// IDCANCEL through OnGiveUp.
void CResetLoggerProgressDlg::OnCancel()
{
    if (m_bPageMode) {
        CLoggerOperationPage::OnCancel();
        return;
    }
    OnGiveUp();
}

// Gives the page's own copy of the parameters, made on first use from the logger's or from
// defaults when there is no logger. RunProgramRoad writes this copy over the logger's parameters.
// The pointer belongs to the page and goes stale when OnEnterPage makes a new copy.
CResetParameters* CResetLoggerProgressDlg::GetResetParameters()
{
    if (!m_pResetParameters) {
        CLogger* logger = m_pComms ? m_pComms->GetLoggerObject() : nullptr;
        m_pResetParameters = logger ? std::make_unique<CResetParameters>(*logger->GetResetParameters())
                                    : std::make_unique<CResetParameters>();
    }
    return m_pResetParameters.get();
}

// A forward entry first takes the copy of the parameters, then brings the link up to date, and
// only then starts the run. Going back, or entering while a run is on, does nothing.
int CResetLoggerProgressDlg::OnEnterPage(BOOL forward)
{
    if (!forward || IsRunning())
        return 0;
    // What a retry programs again: the values the page was entered with.
    CLogger* logger = m_pComms ? m_pComms->GetLoggerObject() : nullptr;
    // Replaces any copy made earlier, so changes made through GetResetParameters before a forward
    // entry to a program page do not outlast it.
    if (!m_bSecondFlag && logger)
        m_pResetParameters = std::make_unique<CResetParameters>(*logger->GetResetParameters());
    // The page talks to the logger on the port as the settings give it now
    // (they may have changed since an earlier page opened the link): the
    // same logger object, so the wizard, its other pages and everything the
    // earlier pages set on it stay as they are, reopened on that port. A
    // program page keeps a Bluetooth link the identify page left open.
    const bool keepLink =
        !m_bSecondFlag && logger && logger->GetTransportType() == kResetPageBluetooth && logger->IsConnected();
    // A USB logger is reopened on each forward entry. A Bluetooth logger is reopened too, unless
    // this is a program page and the logger is still connected.
    if (logger && !keepLink)
        m_pComms->ReopenLogger();
    return CLoggerOperationPage::OnEnterPage(forward);
}

// Returns 0 while a run is on: the cancel is only noted and the logger told to abort, and the run
// ends by itself when it sees the flag or its call fails. Only an idle page detaches at once and
// returns 1.
int CResetLoggerProgressDlg::CanCancel()
{
    m_bCancelRequested = 1;
    if (IsRunning() || m_bBusy) {
        if (CLogger* logger = m_pComms ? m_pComms->GetLoggerObject() : nullptr)
            logger->Abort();
        return 0;
    }
    DetachFromLogger(true);
    return 1;
}

// The page's counterpart to the posted start of the dialog. Clearing m_bCancelRequested keeps a
// cancel of an earlier run from stopping this one at its first attempt.
int CResetLoggerProgressDlg::RunOperation()
{
    m_bBusy = 1;
    m_bCancelRequested = 0;
    const int result = RunPage();
    m_bBusy = 0;
    return result;
}

// One whole run, used by both modes. It returns 1 when the road succeeded and 0 otherwise.
int CResetLoggerProgressDlg::RunPage()
{
    if (m_pRetry)
        m_pRetry->ShowPrompt(0, 1);
    m_bFinished = 0;
    CLogger* logger = m_pComms ? m_pComms->GetLoggerObject() : nullptr;
    if (!logger)
        return 0;
    // A negative m_nHandler means that no handler is registered, so repeated runs share one
    // registration and an error is recorded once.
    if (m_nHandler < 0)
        m_nHandler = m_pComms->RegisterEventHandler(
            [this](int, int event) {
                // The event carries the composed error word; its low word is
                // the code the texts go by. Codes 7 and 1000 are notices,
                // not failures.
                const int code = event & 0xFFFF;
                // With event 0x0002002A the low word is 42 and gets recorded; with 0x00030007 it
                // is 7 and m_nLastError keeps its value.
                if (code != kResetPageNoticeCode && code != kResetPageRunNoticeCode)
                    m_nLastError = code;
                return 1;
            },
            kCommsMaskCommsError);
    // The user has already been told why by the time this returns 0, so nothing is shown here.
    if (!PrepareConnection())
        return 0;
    return RunReset();
}

// The dialog alone skips identification and takes the logger as its host set it up. A wizard page
// chooses the transport first, because IdentifyLogger takes the number of attempts from it.
int CResetLoggerProgressDlg::PrepareConnection()
{
    ShowAnimation(1);
    if (!m_bPageMode)
        return 1;
    m_pComms->ChooseTransport(0, 0);
    if (!IdentifyLogger())
        return 0;
    if (m_bThirdFlag && !CheckLoggerType()) {
        // Fetched again, since IdentifyLogger may have replaced the logger object on a failed
        // attempt.
        if (CLogger* current = m_pComms->GetLoggerObject())
            current->Abort();
        return 0;
    }
    return 1;
}

// After this, a CLogger pointer obtained earlier must not be used; fetch it again from the link.
// Transport and device name are set on the new object because it does not take them over.
// deviceName is a reference, so it must not point into the old logger object.
void CResetLoggerProgressDlg::RecreateLogger(int transport, const CString& deviceName)
{
    m_pComms->CreateLogger();
    m_pComms->ConfigurePort();
    if (CLogger* logger = m_pComms->GetLoggerObject()) {
        logger->SetTransportType(transport);
        logger->SetDeviceName(deviceName);
    }
}

// Only a USB link in a series of loggers looks for another device, handing over the paths already
// programmed. Otherwise the name the logger object holds is used as it is.
CString CResetLoggerProgressDlg::ChooseDevice(CLogger* logger) const
{
    if (!m_pProgrammedLoggers || logger->GetTransportType() != kResetPageUsb)
        return logger->GetDeviceName();
    std::vector<std::string> programmed;
    for (const CString& path : *m_pProgrammedLoggers)
        programmed.push_back(path.str());
    return CString(FindFreeDevice(programmed, true).c_str());
}

int CResetLoggerProgressDlg::IdentifyLogger()
{
    CLogger* logger = m_pComms->GetLoggerObject();
    const int transport = logger ? logger->GetTransportType() : 2;
    if (logger) {
        m_strDevice = ChooseDevice(logger);
        logger->SetDeviceName(m_strDevice);
    }
    // With two attempts, passes 0 and 1 read the logger and pass 2 reports the failure. Bluetooth
    // gets four reads before that.
    const int attempts = transport == kResetPageBluetooth ? 4 : 2;
    m_nAttempts = 0;
    m_nLastError = -1;
    // What the last failed attempt learnt of a port this user may not open:
    // the logger object is made afresh after each failure.
    CString advice;
    // The loop has no end condition of its own: success returns from its middle, while running out
    // of attempts, a cancel or a missing logger returns from the block at its top.
    for (int attempt = 0;; ++attempt) {
        logger = m_pComms->GetLoggerObject();
        if (attempt >= attempts || m_bCancelRequested || !logger) {
            if (logger)
                logger->Abort();
            // A logger that answered, but with what could not be taken, is
            // told as the communications layer reported it on the last
            // attempt; silence, or a cancel, as no answer.
            if (m_nLastError < 0 || m_bCancelRequested || !logger)
                m_nLastError = kResetPageNoAnswer;
            // A serial port this user may not open says how to be let in.
            ShowFailure(advice.IsEmpty() ? CString(GetCommsErrorText(m_nLastError).c_str()) : advice, 1);
            return 0;
        }
        // Reset for each attempt, so that the code reported after the last one belongs to that
        // attempt and not to an earlier one.
        m_nLastError = -1;
        ++m_nAttempts;
        logger->ClearCancel();
        CVolatile state;
        // The read fills the logger's capabilities, so the type can only be taken from them
        // afterwards.
        const int read = logger->ReadStatus(logger->GetCapabilities(), &state, 0, 0, m_strDevice);
        const int type = logger->GetCapabilities()->GetAttributes()->GetLoggerType();
        // A logger that reports type 0 is asked again; the last answer holds.
        if (read && (type != 0 || attempt == attempts - 1)) {
            // On the last attempt this may be 0. CheckLoggerType then refuses it unless the host's
            // list contains 0.
            m_nLoggerType = type;
            return 1;
        }
        advice = logger->GetPortAccessAdvice();
        logger->Abort();
        logger->Disconnect();
        // Goes on to the block at the top of the loop, which reports the cancel, without making a
        // new logger object first.
        if (m_bCancelRequested)
            continue;
        RecreateLogger(transport, m_strDevice);
        if (transport == kResetPageBluetooth) {
            // Waits between Bluetooth attempts while handling events in slices of up to 50 ms, so
            // the window keeps painting and a cancel can set the flag that ends the wait. Other
            // handlers may run here too, which is why starts and retries test m_bBusy.
            QElapsedTimer waited;
            waited.start();
            while (!m_bCancelRequested && waited.elapsed() < m_nBluetoothRetryWaitMs)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
    }
}

// When this returns 0 the refusal is already on the screen, with the logger type's name put in
// place of %s.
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
    ShowAnimation(1);
    m_nLastError = -1;
    // A wizard page chose its device in IdentifyLogger; the dialog did not pass through there.
    if (!m_bPageMode)
        m_strDevice = ChooseDevice(logger);
    // Both roads store the Bluetooth name once the logger has answered, so marking the device
    // below has to come after the road.
    const int road = m_bSecondFlag ? RunIdentifyRoad(logger) : RunProgramRoad(logger);
    // A Bluetooth logger that answered goes to the top of the remembered
    // devices.
    if ((road || m_bSecondFlag) && logger->GetTransportType() == kResetPageBluetooth && !m_strBluetoothName.IsEmpty())
        if (CGlobalOptions* options = GetProgramOptions())
            CGlobalOptions::MarkBluetoothDeviceInRange(options->GetBluetoothDevices(), m_strBluetoothName);
    return road;
}

// Reads the logger's details and hands them on: to the program options and, through the host's
// pointers, to later pages. A pointer left null means that the host does not want that value.
int CResetLoggerProgressDlg::RunIdentifyRoad(CLogger* logger)
{
    if (!logger->ReadLoggerDetails(m_strDevice)) {
        // The panel says why, rather than a dialog that waits for Cancel: a
        // logger that answered with what could not be taken (its
        // capabilities, a set-up without probes) as the communications
        // layer reported it, and only silence as no answer.
        if (m_nLastError < 0)
            m_nLastError = kResetPageNoAnswer;
        ShowFailure(CString(GetCommsErrorText(m_nLastError).c_str()), 1);
        return 0;
    }
    if (logger->GetTransportType() == kResetPageBluetooth)
        m_strBluetoothName = logger->GetDeviceName();
    // A copy, so that the values used below stay those just read, whatever later calls do to the
    // logger object.
    const CLoggerAttributes attributes = *logger->GetCapabilities()->GetAttributes();
    m_nLoggerType = attributes.GetLoggerType();
    CGlobalOptions* options = GetProgramOptions();
    if (options) {
        options->SetLastLoggerType(m_nLoggerType);
        options->SetLastLoggerID(attributes.GetIdentityString(0));
        // A logger that reports no probes leaves the earlier default in place.
        if (attributes.GetProbeCount() > 0)
            options->SetDefaultNumberOfProbes(attributes.GetProbeCount());
    }
    // Types 10, 15 and 23 qualify while 14 does not. Type 22 qualifies only when the program
    // options are there and switch its radio telemetry on.
    const bool radioCapable = m_nLoggerType == 10 || (m_nLoggerType > 14 && m_nLoggerType != 22) ||
                              (m_nLoggerType == 22 && options && options->GetNivo12RadioTelemetry());
    if (m_bPageMode) {
        if (IsLoggerType19Or24(m_nLoggerType) && m_ppPassFailParameters) {
            // A result of an earlier identification is freed before the new object takes its place
            // in the host's pointer.
            delete *m_ppPassFailParameters;
            *m_ppPassFailParameters = new COvenPassFailParameters;
            if (IAppServices* app = GetAppServices())
                app->ReadLoggerPassFailParameters(m_pComms->GetCommsManager(), *m_ppPassFailParameters);
        }
        if (m_nLoggerType == 19 && m_pHasThermocoupleInterfaces) {
            // Starts at 0, and the flag below is set only if the call succeeds and finds at least
            // one, so a failed read counts as none.
            int count = 0;
            *m_pHasThermocoupleInterfaces = logger->GetNumberOfTIs(&count) && count > 0 ? 1 : 0;
        }
        // A program page given the same pointer reads this value in RunProgramRoad, where 0 on a
        // type-25 logger leads to ten copies of the first trigger condition and interval set.
        if (m_pTriggerOptionA && (m_nLoggerType == 23 || m_nLoggerType == 24 || m_nLoggerType == 25 ||
                                  m_nLoggerType == 26))
            *m_pTriggerOptionA = attributes.GetTriggerOptionA();
    }
    if (m_bReadRadioModule && radioCapable && m_ppRadioModule) {
        const CLoggerCommunicationCapabilities* link = logger->GetCapabilities()->GetCommunicationCapabilities();
        if (link->GetTelemetrySupported() && link->GetTelemetryKind() == kResetPageRadioModuleKind) {
            // An existing module is used again. One made here stays with the holder of the
            // pointer, as this class does not delete it.
            if (*m_ppRadioModule == nullptr)
                *m_ppRadioModule = new CRax21;
            CRax21* module = *m_ppRadioModule;
            // The settings go in before ReadRadioModule is called with the module.
            if (m_pRadioSettings) {
                module->m_nChannel = m_pRadioSettings->m_nChannel;
                module->m_dBaseFrequency = m_pRadioSettings->m_dBaseFrequency;
                module->m_dChannelSpacing = m_pRadioSettings->m_dChannelSpacing;
                module->m_nBandMask = m_pRadioSettings->m_nBandMask;
                module->m_nChannelCount = m_pRadioSettings->m_nChannelCount;
            }
            // The result is only kept for others to look at. A module that could not be read does
            // not stop the page from finishing.
            m_iRadioModuleResult =
                ReadRadioModule(module, logger, 0, options ? options->TakeInitialDefaultTelemetryInterleaves() : 0);
        }
    }
    Finish();
    return 1;
}

// The steps run from question to writing: ask about runs not downloaded, adjust the logger
// object's parameters and attributes, write the side records, check the file system, and reset the
// logger last. A step that fails returns 0 with the logger not yet reset.
int CResetLoggerProgressDlg::RunProgramRoad(CLogger* logger)
{
    if (!ConfirmEraseOfRunsNotDownloaded())
        return 0;
    CResetParameters* parameters = logger->GetResetParameters();
    // Everything below changes the logger's parameters and leaves m_pResetParameters as it was, so
    // a retry starts again from the same values.
    if (m_pResetParameters)
        *parameters = *m_pResetParameters;
    CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
    const int type = attributes->GetLoggerType();
    m_nLoggerType = type;
    // The options' mains rejection goes to the logger, unless the user chose
    // on the battery page to keep the logger's own.
    CGlobalOptions* options = GetProgramOptions();
    // The options' value is used when there is no charge choice at all or when it is non-zero;
    // only a choice of 0 keeps what the logger has.
    if (options && (!m_pChargeChoice || *m_pChargeChoice))
        attributes->SetMainsRejection(options->GetVek21NoiseRejection60Hz());
    // Type 18 keeps its own setting, and type 24 has an option of its own that is applied further
    // down.
    if (options && type != 18 && type != 24)
        parameters->SetManualReset(options->GetManualResetUsePreviousParameters() ? 1u : 0u);

    // Without the pointer the option counts as on. tenCopies, in contrast, needs the pointer: type
    // 25 with a value of 0 gives true, and type 25 without a pointer gives false.
    const int optionA = m_pTriggerOptionA ? *m_pTriggerOptionA : 1;
    const bool tenCopies = type == 25 && m_pTriggerOptionA && *m_pTriggerOptionA == 0;
    // The trigger options and the type-25 layout are the wizards' to set;
    // the dialog alone programs what the reset screen chose (its trigger
    // options, its events and their interval sets).
    const bool wizardSets = m_bPageMode != 0;
    if (wizardSets && (type == 23 || type == 25 || type == 26 || type == 19 || type == 24)) {
        attributes->SetTriggerOptionA(optionA);
        attributes->SetTriggerOptionB(1);
        // The wizards choose no stop condition for these loggers: event 0's
        // end trigger is cleared to "no trigger".
        if (type == 23 || type == 25 || type == 26)
            if (CTriggerDefinitions* event = parameters->GetTriggerProfile()->GetTriggerDefinitions(0))
                event->GetEndTrigger()->SetTriggerType(CTriggerQuantity::typeNone);
        if (type == 24 && options)
            parameters->SetManualReset(options->GetManualResetUsePreviousParametersAmb3() ? 1u : 0u);
    } else if (wizardSets && (type == 15 || type == 16 || type == 21)) {
        attributes->SetTriggerOptionA(1);
        attributes->SetTriggerOptionB(1);
    }
    if (wizardSets && type == 25) {
        KeepFirstTriggerConditions(parameters->GetTriggerProfile(), tenCopies);
        KeepFirstIntervalSets(parameters->GetSampleProfile(), tenCopies);
    }
    // Has to come before the sampling mode is read. A mode forced to 0 also means that no radio
    // module is written and GetNextChoice offers no live view.
    if (m_bFourthFlag)
        parameters->GetSampleProfile()->SetSamplingMode(0);
    const int samplingMode = parameters->GetSampleProfile()->GetSamplingMode();
    m_bRealTimeSampling = samplingMode != 0 ? 1 : 0;
    if (options) {
        IAppServices* app = GetAppServices();
        const CGlobalDebugOptions* debug = app ? app->GetDebugOptions() : nullptr;
        logger->SetTelemetryOutput(options->GetOutputTelemetryPacketsToFile(),
                                   static_cast<short>(debug ? debug->GetRTDebugMask() : 0));
    }
    // Type 19 has it on and type 22 off whatever the options say; the others follow the options,
    // or stay as they are when there are none.
    if (type == 19)
        attributes->SetPreTriggerLogging(1);
    else if (type == 22)
        attributes->SetPreTriggerLogging(0);
    else if (options)
        attributes->SetPreTriggerLogging(options->GetLogPreTriggerData());

    // A simulated logger (no device: the program's own stand-in for the
    // last-used type) has no configuration, radio module or file system to
    // write beside its parameters.
    const bool simulated = logger->GetOperatingMode() == kResetPageSimulatedLogger;
    // Written before the reset, so that a refusal leaves the logger without the new program
    // instead of with one that its other records do not match.
    if (!simulated && !WriteSideRecords(logger, type, samplingMode))
        return 0;
    if (!simulated && !CheckFileSystemBeforeReset(logger))
        return 0;

    IAppServices* app = GetAppServices();
    const CGlobalDebugOptions* debug = app ? app->GetDebugOptions() : nullptr;
    // Takes both the page's own flag and the debug option. The road then goes on as if the logger
    // had been programmed, except that its runs are not noted as erased.
    const bool skip = m_bDeveloperSkip && debug && debug->GetSkipLoggerReset();
    if (!skip && !logger->Reset(CString(), 0, m_strDevice)) {
        // The error the logger reported during the call, else that it did
        // not answer.
        if (m_nLastError < 0)
            m_nLastError = kResetPageNoAnswer;
        ShowFailure(CString(GetCommsErrorText(m_nLastError).c_str()), 1);
        return 0;
    }
    // Must run before the device name is cleared below, since it takes a Bluetooth logger's name
    // from the logger object.
    NoteProgrammedLogger(logger);
    // Only a real reset erases runs, so a skipped or simulated one leaves the record of downloaded
    // runs alone.
    if (CCommsManager* manager = m_pComms->GetCommsManager(); manager != nullptr && !skip && !simulated)
        manager->GetDownloadedRuns().NoteErased(*attributes);
    if (m_pMoreLoggersFollow && *m_pMoreLoggersFollow) {
        // Lets go of this logger and its name, so that the next one in the series is not sought
        // under the name of the one just done.
        logger->Disconnect();
        logger->SetDeviceName(CString());
        // The live view after the series listens to the Bluetooth loggers
        // programmed in it.
        if (logger->GetTransportType() == kResetPageBluetooth && m_pProgrammedLoggers)
            logger->SetProgrammedLoggerList(*m_pProgrammedLoggers);
    } else if (options) {
        options->SetDisableOpenCircuitDetection(0); // it applies to one programming
    }
    Finish();
    if (m_nLastError >= 0) {
        // An error the logger reported along the way, though it was
        // programmed.
        ShowFailure(CString(GetCommsErrorText(m_nLastError).c_str()), 1);
    }
    return 1;
}

// Writes what goes to the logger beside its parameters: pass/fail limits, radio module and
// configuration. Returns 1 when all went well or nothing had to be written, and 0 after showing
// why programming must not go on.
int CResetLoggerProgressDlg::WriteSideRecords(CLogger* logger, int type, int samplingMode)
{
    const bool writePassFail = m_bPageMode && (type == 19 || type == 24) && m_ppPassFailParameters &&
                               *m_ppPassFailParameters;
    // The module the opener read is written in radio mode, whichever
    // window (telemetry page or reset screen) changed it; only what differs
    // from the logger's module is written.
    const bool programRadio = samplingMode == 2 && m_ppRadioModule && *m_ppRadioModule;
    // Types 16 to 20 and 22 to 26 have a configuration to write, while 15 and 21 do not.
    const bool configuration = type >= 16 && type <= 26 && type != 21;
    if (!writePassFail && !programRadio && !configuration)
        return 1;
    // Read afresh; what this road set in the logger object's attributes
    // stays as it was set.
    const CLoggerAttributes adjusted = *logger->GetCapabilities()->GetAttributes();
    // The answer goes into a separate object, and the adjusted attributes are put back before the
    // result is tested, so they also survive a failed read.
    CLoggerCapabilities capabilities;
    CVolatile state;
    const int read = logger->ReadStatus(&capabilities, &state, 0, 0, m_strDevice);
    *logger->GetCapabilities()->GetAttributes() = adjusted;
    if (!read) {
        // Without them the records would not match what gets programmed:
        // nothing is programmed, the user may try again.
        if (m_nLastError < 0)
            m_nLastError = kResetPageNoAnswer;
        ShowFailure(CString(GetCommsErrorText(m_nLastError).c_str()), 1);
        return 0;
    }
    if (writePassFail) {
        // A failure here is only reported and programming goes on, unlike a refused radio module
        // or configuration below, which ends the road.
        IAppServices* app = GetAppServices();
        if (!app || !app->WriteLoggerPassFailParameters(m_pComms->GetCommsManager(), *m_ppPassFailParameters))
            AfxMessageBox(LoadCommsUiText(kResetPassFailNotWritten), MB_OK | MB_ICONEXCLAMATION);
    }
    if (programRadio) {
        CRax21* module = *m_ppRadioModule;
        // Stays 0 if nothing is refused. A call that succeeds but counts a refusal is treated as a
        // failure as well.
        int refused = 0;
        // The developer's listen-before-transmit switches go to the module
        // with its channel and interleave.
        IAppServices* app = GetAppServices();
        const CGlobalDebugOptions* debug = app ? app->GetDebugOptions() : nullptr;
        const SListenBeforeTransmit listen{debug != nullptr && debug->GetWriteListenBeforeTransmit() != 0,
                                           debug != nullptr && debug->GetDisableListenBeforeTransmit() != 0};
        if (!ProgramRadioModule(logger, module, listen, &refused) || refused > 0) {
            // The module read before no longer answers, or refused the
            // channel or interleave: programmed now the logger would send
            // where no receiver listens. Nothing is programmed, the user
            // may try again.
            ShowFailure(LoadCommsUiText(kRadioModuleWriteRefusedMessage), 1);
            return 0;
        }
        // Reached only once the module has been written, so the receiver does not move to a
        // channel that the logger's module did not take.
        if (module->IsFollowing())
            SetReceiverChannel(module->m_nChannel);
    }
    if (configuration) {
        const CGlobalOptions* options = GetProgramOptions();
        // Needs both type 16 and product family 10; any other pairing requests nothing. Without
        // program options the remaining switches are sent as 0.
        const int requested = type == 16 && GetInstalledProductFamily() == kResetPageRequestFamily ? 1 : 0;
        if (!UpdateLoggerConfigFlags(logger, type, requested, 1,
                                     options ? options->GetDisableOpenCircuitDetection() : 0,
                                     options ? options->GetAddEventMarkerWhenStartButtonIsPressed() : 0,
                                     options ? options->GetDisableStartAndStopButtonsDuringRun() : 0,
                                     options ? options->GetLogSlowerSamplingaRate() : 0)) {
            // Programmed without them the logger would run otherwise than
            // set up (open-circuit detection, its buttons): nothing is
            // programmed, the user may try again.
            ShowFailure(LoadCommsUiText(kResetConfigurationNotWritten), 1);
            return 0;
        }
    }
    return 1;
}

// Returns 1 to let the reset go ahead. Only a type-26 logger on USB is checked, and only if the
// options ask for it.
int CResetLoggerProgressDlg::CheckFileSystemBeforeReset(CLogger* logger)
{
    const CGlobalOptions* options = GetProgramOptions();
    if (m_nLoggerType != 26 || logger->GetTransportType() != kResetPageUsb || !options ||
        !options->GetCheckFileSystemAtReset())
        return 1;
    const CString report = FileSystemReportPath(options->GetVekfileDir());
    StartFileSystemReportOfToday(report);
    int verdict = kFileSystemNotChecked;
    // A check that could not be made does not hold up the reset; only a verdict of errors does.
    if (!CheckLoggerFileSystem(logger, 1, report, &verdict) || verdict != kFileSystemHasErrors)
        return 1;
    // Repairing erases the logger's runs, downloaded or not: the user says.
    if (AfxMessageBox(LoadCommsUiText(kResetFileSystemAsk), MB_YESNO | MB_ICONQUESTION) == IDYES) {
        int confirmed = 0;
        FixLoggerFileSystem(logger, 1, report, &confirmed);
        return 1;
    }
    ShowFailure(LoadCommsUiText(kResetFileSystemKept), 0);
    return 0;
}

// Returns 1 when the reset may erase what the logger holds. A count of zero, or no communications
// manager to do the counting, passes without a question.
int CResetLoggerProgressDlg::ConfirmEraseOfRunsNotDownloaded()
{
    CCommsManager* manager = m_pComms->GetCommsManager();
    const int unread = manager != nullptr ? manager->CountRunsNotDownloaded() : 0;
    if (unread <= 0)
        return 1;
    // The dialog alone offers to download them first (its host downloads
    // the logger, then resets it); a wizard's page asks whether to erase.
    CString ask = LoadCommsUiText(m_bPageMode ? kResetEraseRunsAsk : kResetDownloadFirstAsk);
    // The built-in wording is used when the text id yields nothing. Both wordings need the %1,
    // which is filled in only afterwards: with three runs it reads "The logger holds 3 run(s)".
    if (ask.IsEmpty())
        ask = m_bPageMode ? "The logger holds %1 run(s) that have not been downloaded. Resetting it erases them.\n\n"
                            "Erase them and reset the logger?"
                          : "The logger holds %1 run(s) that have not been downloaded. Resetting it erases them.\n\n"
                            "Download them first?\n\nYes downloads them, then resets the logger. No erases them "
                            "and resets the logger now. Cancel leaves the logger as it is.";
    ask.Replace("%1", CString(std::to_string(unread).c_str()));
    if (!m_bPageMode) {
        // No means erase and carry on, so it is the one answer that returns 1. Yes is the default
        // button.
        const int answer = AfxMessageBox(ask, MB_YESNOCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON1);
        if (answer == IDNO)
            return 1;
        // Kept: the dialog ends as given up, asked to download first or not.
        m_bDownloadFirst = answer == IDYES ? 1 : 0;
        // Ends the dialog with IDCANCEL for both Yes and Cancel, so m_bDownloadFirst has to be set
        // before this call for the host to tell them apart.
        OnGiveUp();
        return 0;
    }
    // The second button is the default, so pressing Enter without reading keeps the runs.
    if (AfxMessageBox(ask, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDOK)
        return 1;
    // Kept: a wizard's page says so and offers to try again.
    CString kept = LoadCommsUiText(kResetRunsKept);
    if (kept.IsEmpty())
        kept = "The logger was not reset: it still holds the runs that have not been downloaded. Download them, "
               "then reset the logger.";
    ShowFailure(kept, 0);
    return 0;
}

void CResetLoggerProgressDlg::NoteProgrammedLogger(CLogger* logger)
{
    const bool bluetooth = logger->GetTransportType() == kResetPageBluetooth;
    if (bluetooth)
        m_strBluetoothName = logger->GetDeviceName();
    // ChooseDevice passes this list on for the next USB logger. Bluetooth loggers are entered by
    // name and USB ones by path; an empty path or another transport adds nothing.
    if (m_pProgrammedLoggers) {
        if (bluetooth)
            m_pProgrammedLoggers->push_back(m_strBluetoothName);
        else if (logger->GetTransportType() == kResetPageUsb && !m_strDevice.IsEmpty())
            m_pProgrammedLoggers->push_back(m_strDevice);
    }
    if (bluetooth && m_pBluetoothDevices) {
        // The logger's device name is compared with the address in the list, so an entry matches
        // only where the two are the same string. At most one entry is removed.
        const std::string name = m_strBluetoothName.str();
        auto found = std::find_if(m_pBluetoothDevices->begin(), m_pBluetoothDevices->end(),
                                  [&name](const SBluetoothDevice& device) { return device.m_address == name; });
        if (found != m_pBluetoothDevices->end())
            m_pBluetoothDevices->erase(found);
    }
}

// Both roads call this from inside RunPage, while m_bBusy is still set. The dialog closes with
// IDOK at this point; a page enables Next, shows its finished text and leaves the move onwards to
// PostNext.
void CResetLoggerProgressDlg::Finish()
{
    // Set first, because showEvent tests it before posting another start.
    m_bFinished = 1;
    ShowAnimation(0);
    if (!m_bPageMode) {
        OnOK();
        return;
    }
    if (CWizard* host = GetWizard())
        host->EnableNext(TRUE);
    if (m_pDoneText)
        m_pDoneText->show();
    if (GetWizard())
        PostNext();
}

// A choice set beforehand, 0 or above, wins. Otherwise 1 needs a program page in wizard kind 3 or
// 15 with live view offered, a non-zero sampling mode and no further logger to come.
// m_bRealTimeSampling comes from RunProgramRoad, so the answer means something only after that has
// run.
int CResetLoggerProgressDlg::GetNextChoice()
{
    if (m_nNextChoice >= 0)
        return m_nNextChoice;
    if (m_bSecondFlag)
        return 0;
    if ((m_iWizardKind != 3 && m_iWizardKind != 15) || !m_bOfferLiveView || !m_bRealTimeSampling)
        return 0;
    if (m_pMoreLoggersFollow && *m_pMoreLoggersFollow)
        return 0;
    const CGlobalOptions* options = GetProgramOptions();
    CLogger* logger = m_pComms ? m_pComms->GetLoggerObject() : nullptr;
    if (!options || !options->GetShowMultipleLoggersOnSeparateTabs() || !logger)
        return 1;
    // Reached when loggers are shown on separate tabs. Sampling mode 1 gives 1 while serial
    // telemetry is not allowed on several tabs; allowing it, or sampling mode 2, gives 0.
    return !options->GetAllowMultiTabsForSerialTelemetry() &&
                   logger->GetResetParameters()->GetSampleProfile()->GetSamplingMode() != 2
               ? 1
               : 0;
}

// Needs a link, since the transport is asked when the panel is first made. The panel is kept and
// reused with a new text, but its advice stays as chosen for the transport of that first failure.
void CResetLoggerProgressDlg::ShowFailure(const CString& text, int allLines)
{
    ShowAnimation(0);
    if (m_pRetry == nullptr) {
        m_pRetry = new CRetryDlg(this, this);
        m_pRetry->AddLoggerAdvice(kResetPageRetryPicture, m_pComms->GetTransportType() == kResetPageBluetooth);
        m_pRetry->SetShowCancel(1);
        // Again with the values the page was entered with.
        m_pRetry->SetRetryHandler([this] { OnRetry(); });
    }
    m_pRetry->SetMessage(text);
    if (m_bPageMode) {
        m_pRetry->SetFillOwner(1);
        m_pRetry->setGeometry(rect());
        m_pRetry->ShowPrompt(1, allLines);
    } else {
        // Where the animation was, the dialog fitted round the panel.
        if (m_pCancelButton)
            m_pCancelButton->hide();
        const QWidget* placeholder = GetDlgItem(IDC_RESET_PROGRESS_ANIMATION);
        const QPoint at = placeholder ? placeholder->pos() : QPoint(0, 0);
        m_pRetry->setGeometry(at.x(), at.y(), kResetPageRetryWidth, kResetPageRetryHeight);
        // Laying out the prompt may change its size, so this comes before the dialog is fitted
        // round it.
        m_pRetry->LayoutPrompt(allLines);
        // Keeps the placeholder's offset as a margin on the far sides. With the panel at (11, 11)
        // and still 360 by 220, the dialog becomes at least 382 wide and exactly 242 high.
        resize(std::max(width(), m_pRetry->width() + 2 * at.x()), m_pRetry->y() + m_pRetry->height() + at.y());
        m_pRetry->ShowPrompt(1, allLines);
        if (m_pRepaintOwner)
            m_pRepaintOwner->update();
    }
    // Brings the panel above the other controls that share its area.
    m_pRetry->raise();
}

// Starts another run in whichever way suits the mode. It is ignored while a run is on, which can
// happen because a run processes events.
void CResetLoggerProgressDlg::OnRetry()
{
    if (m_bBusy || IsRunning())
        return;
    if (m_pRetry)
        m_pRetry->ShowPrompt(0, 1);
    if (!m_bPageMode && m_pCancelButton)
        m_pCancelButton->show();
    if (m_bPageMode) {
        // The page again, with the values it was entered with.
        CLoggerOperationPage::OnEnterPage(TRUE);
        return;
    }
    // The dialog alone keeps the values as they stand and starts over on a
    // fresh logger object.
    CLogger* logger = m_pComms ? m_pComms->GetLoggerObject() : nullptr;
    // Copied before the logger object is replaced, since the new object does not hold these
    // values. A copy that already exists is kept.
    if (logger && !m_pResetParameters)
        m_pResetParameters = std::make_unique<CResetParameters>(*logger->GetResetParameters());
    if (m_pComms)
        RecreateLogger(logger ? logger->GetTransportType() : 2, logger ? logger->GetDeviceName() : CString());
    // Posted so that the click on the retry panel is finished before the run begins.
    if (!m_bStartPosted) {
        m_bStartPosted = 1;
        PostMessage(this, WM_USER + kResetPageStartOffset);
    }
}

// Aborts the logger and takes off the handler first. The dialog then ends at once, while a wizard
// is cancelled through a queued call, so that the handler that led here returns before the
// wizard's OnCancel runs.
void CResetLoggerProgressDlg::OnGiveUp()
{
    DetachFromLogger(true);
    if (!m_bPageMode) {
        EndDialog(IDCANCEL);
        return;
    }
    // Giving up ends the wizard as its Cancel would.
    if (CWizard* host = GetWizard())
        QMetaObject::invokeMethod(host, [host] { host->OnCancel(); }, Qt::QueuedConnection);
}

// Either part may be missing: the placeholder before OnInitDialog has run, the clip when it could
// not be created.
void CResetLoggerProgressDlg::ShowAnimation(int show)
{
    if (QWidget* placeholder = GetDlgItem(IDC_RESET_PROGRESS_ANIMATION))
        placeholder->setVisible(show != 0);
    if (m_pAnimation) {
        m_pAnimation->setVisible(show != 0);
        m_pAnimation->Animate(show);
    }
}

// May be called any number of times, as hiding, closing and destroying the page each do: the
// handler is taken off once and m_nHandler then stays at -1. With abort the logger is also told to
// stop what it is doing.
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

namespace {

constexpr UINT kProcessFilePageTitle = 349;
constexpr UINT kProcessFileTypes = 485;
// Serves both the list's search pattern and the default extension of the Browse prompt, so the two
// stay in step.
constexpr UINT kProcessFileExtension = 33407;
constexpr UINT kProcessFileKindName = 368;
constexpr UINT kProcessFileWrongOven = 236;
constexpr UINT kProcessFileNoneChosen = 24402;

// The page's file list, keeping only the process files the page accepts
// (the process set-up windows' list does the same a layer above).
class CRunProcessFileList : public CFileListBox
{
public:
    // Keeps a reference to the page. The page is also the list's parent widget, so the reference
    // holds for as long as the list is in use.
    CRunProcessFileList(QWidget* parent, const CProfileWizardSelectProcessFile& page)
        : CFileListBox(parent), m_page(page)
    {
    }
    void Fill(const char* folder, const char* pattern, int searchOption, bool removeExtension,
              const char* /*specialItemText*/ = "") override
    {
        BeginFill(folder, pattern, searchOption);
        // With the flag set, each file found is opened to look at its oven, so filling takes one
        // load per file: 200 files in the folder mean 200 loads.
        for (int i = 0; i < GetFoundCount(); ++i)
            if (!m_page.m_bFlagA || m_page.AcceptsProcessFile(GetFoundPath(i)))
                AddFoundFile(i, removeExtension);
        EndFill();
    }

private:
    const CProfileWizardSelectProcessFile& m_page;
};

} // namespace

// The accepted oven types start out as the single value 0. They matter only with flagA set, and a
// host that wants others has to set them before the page is activated, since that is when the list
// is filled.
CProfileWizardSelectProcessFile::CProfileWizardSelectProcessFile(CWizard* wizard, int mode,
                                                                 CString* processFileName, int flagA, int flagB,
                                                                 int kind)
    : CWizardDlgBase(IDD_SELECT_PROCESS_FILE, wizard), m_processTypes{0}, m_pProcessFileName(processFileName),
      m_nMode(mode), m_bFlagA(flagA), m_bFlagB(flagB), m_nKind(kind)
{
    m_nHelpId = IDD_SELECT_PROCESS_FILE;
    auto* rows = new QVBoxLayout(this);
    auto* none = new QRadioButton(QStringLiteral("Do not use a process file"), this);
    auto* use = new QRadioButton(QStringLiteral("Use this process file:"), this);
    auto* list = new CRunProcessFileList(this, *this);
    auto* browse = new QPushButton(QStringLiteral("Browse..."), this);
    AddControl(none, IDC_PROCESS_FILE_NONE);
    AddControl(use, IDC_PROCESS_FILE_USE);
    AddControl(list, IDC_PROCESS_FILE_LIST);
    AddControl(browse, IDC_PROCESS_FILE_BROWSE);
    rows->addWidget(none);
    rows->addWidget(use);
    rows->addWidget(list, 1);
    rows->addWidget(browse, 0, Qt::AlignLeft);
    // Qt emits clicked for the user's clicks but not for setChecked, so code that changes these
    // buttons has to call UpdateListState itself.
    connect(none, &QRadioButton::clicked, this, [this] { UpdateListState(); });
    connect(use, &QRadioButton::clicked, this, [this] { UpdateListState(); });
    connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
    // Follows the selection, so that the tooltip gives the selected file's name as the list
    // reports it; the rows themselves are filled without the extension.
    connect(list, &QListWidget::currentRowChanged, this, [list] {
        list->setToolTip(kalvix::ui::ToQString(list->GetSelectedFileName()));
    });
}

CString CProfileWizardSelectProcessFile::GetPageTitle()
{
    return LoadWizardString(kProcessFilePageTitle);
}

int CProfileWizardSelectProcessFile::OnHelp()
{
    return ShowWizardPageHelp(m_nHelpId);
}

// Without flagA each file passes unopened. With it, a file that does not load or has no oven is
// refused, as is one whose oven type is not among m_processTypes.
bool CProfileWizardSelectProcessFile::AcceptsProcessFile(const CString& path) const
{
    if (!m_bFlagA)
        return true;
    CProcessFile file;
    // Has to be set before the load. Only the oven is needed to decide, so the rest of the file is
    // left out.
    file.SetLoadMask(CProcessFile::kLoadOven);
    if (!LoadProcessFile(&file, path, 0, 0) || !file.GetOven())
        return false;
    const int type = file.GetOven()->GetOvenTypeCode();
    return std::find(m_processTypes.begin(), m_processTypes.end(), type) != m_processTypes.end();
}

void CProfileWizardSelectProcessFile::UpdateListState()
{
    const bool use = GetDlgItemAs<QRadioButton>(IDC_PROCESS_FILE_USE)->isChecked();
    GetDlgItem(IDC_PROCESS_FILE_LIST)->setEnabled(use);
    GetDlgItem(IDC_PROCESS_FILE_BROWSE)->setEnabled(use);
}

// The list and the choice are set up afresh on a forward move only, so coming back keeps what the
// user picked. Without program options nothing is done, not even for the Finish button.
void CProfileWizardSelectProcessFile::OnActivatePage(BOOL activate, BOOL forward)
{
    CGlobalOptions* options = GetProgramOptions();
    if (!activate || !options)
        return;
    auto* none = GetDlgItemAs<QRadioButton>(IDC_PROCESS_FILE_NONE);
    auto* use = GetDlgItemAs<QRadioButton>(IDC_PROCESS_FILE_USE);
    auto* list = GetDlgItemAs<CFileListBox>(IDC_PROCESS_FILE_LIST);
    if (forward) {
        use->setChecked(false);
        // Radio buttons with the same parent exclude one another by default in Qt, so checking
        // this one is what takes the mark off the other.
        none->setChecked(true);
        UpdateListState();
        // An installation with a fixed process folder offers only the files in the list.
        GetDlgItem(IDC_PROCESS_FILE_BROWSE)->setVisible(options->GetFixProcessDir() == 0);
        list->Fill(options->GetProcessDir(), CString("*") + LoadWizardString(kProcessFileExtension),
                   options->GetSearchSubProcessDir(), true);
        // A run that takes its process file from elsewhere, or an installation
        // whose customisation hides process files, offers none here.
        const IAppServices* app = GetAppServices();
        const bool processFilesHidden = app != nullptr && !app->IsFeatureShown(kProcessFileKindName);
        if (m_nKind == 16 && (options->GetUseProcessFile() || processFilesHidden)) {
            // The choice against a process file was checked above, so it is the only one left, and
            // UpdateListState below greys the list and Browse.
            use->setEnabled(false);
        } else if (list->count() > 0) {
            use->setEnabled(true);
        } else {
            use->setEnabled(true);
            use->setChecked(false);
            none->setChecked(true);
        }
        UpdateListState();
    }
    // Outside the forward branch, so the wizard's buttons are set on coming back to the page as
    // well.
    if ((m_nKind == 3 || m_nKind == 15) && m_bOfferFinish && GetWizard()) {
        GetWizard()->ShowFinish(TRUE);
        GetWizard()->EnableFinish(TRUE);
        GetWizard()->EnableNext(FALSE);
    }
}

// Asking has side effects: UpdateData runs DoDataExchange, which stores the file name and may
// change the open run. It is therefore done only for the current page, and only where the wizard
// can finish here.
int CProfileWizardSelectProcessFile::IsPageComplete(BOOL isCurrent)
{
    if (m_bOfferFinish && isCurrent)
        return UpdateData(TRUE) ? 1 : 0;
    return 1;
}

void CProfileWizardSelectProcessFile::Browse()
{
    CGlobalOptions* options = GetProgramOptions();
    if (!options)
        return;
    // Goes in as the folder to start from and comes back as the chosen file, because the request
    // holds a pointer to this variable.
    CString path = options->GetProcessDir();
    SFilePromptRequest request;
    request.filterId = kProcessFileTypes;
    request.defaultExtensionId = kProcessFileExtension;
    request.path = &path;
    request.className = "CProcessFile";
    request.rootPath = "ProcessFile";
    request.kindNameId = kProcessFileKindName;
    request.parent = this;
    request.options = options;
    // Judges the file while the prompt is still at work. One that does not load or has no oven is
    // refused without a message from here; the wrong-oven message is kept for a readable file
    // whose oven type does not fit.
    if (m_bFlagA)
        request.validator = [this](const CString& chosen) {
            CProcessFile file;
            if (!LoadProcessFile(&file, chosen, 0, 0) || !file.GetOven())
                return false;
            if (AcceptsProcessFile(chosen))
                return true;
            AfxMessageBox(LoadCommsUiText(kProcessFileWrongOven), MB_OK | MB_ICONEXCLAMATION);
            return false;
        };
    if (PromptFileName(request) != IDOK)
        return;
    GetDlgItemAs<CFileListBox>(IDC_PROCESS_FILE_LIST)->AddFile(path, true);
    GetDlgItemAs<QRadioButton>(IDC_PROCESS_FILE_USE)->setChecked(true);
    GetDlgItemAs<QRadioButton>(IDC_PROCESS_FILE_NONE)->setChecked(false);
    // Needed because setChecked above does not emit clicked, so the list and Browse would
    // otherwise stay disabled.
    UpdateListState();
}

// Works only in the saving direction; OnActivatePage fills the controls. It stores the chosen name
// and, in mode 1, also hands the loaded file to the open run or takes the run's file away.
void CProfileWizardSelectProcessFile::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate)
        return;
    // Emptied first, so that choosing no file, or failing the check below, does not leave an
    // earlier name behind.
    if (m_pProcessFileName)
        m_pProcessFileName->Empty();
    if (!GetDlgItemAs<QRadioButton>(IDC_PROCESS_FILE_USE)->isChecked()) {
        if (m_nMode == 1 && m_removeFromRun)
            m_removeFromRun();
        return;
    }
    const CString chosen = GetDlgItemAs<CFileListBox>(IDC_PROCESS_FILE_LIST)->GetSelectedFileName();
    if (chosen.IsEmpty()) {
        pDX->PrepareCtrl(IDC_PROCESS_FILE_LIST);
        AfxMessageBox(LoadCommsUiText(kProcessFileNoneChosen), MB_OK | MB_ICONEXCLAMATION);
        // The code relies on Fail not returning, as in MFC, where it throws. Otherwise the empty
        // name would be stored below.
        pDX->Fail();
    }
    if (m_pProcessFileName)
        *m_pProcessFileName = chosen;
    if (m_nMode != 1 || !m_applyToRun)
        return;
    // The open run takes the file; one that does not load (its reason
    // told) keeps the user here to choose another.
    CProcessFile file;
    // The third argument is 1 here and 0 in the silent checks above, as this is the load whose
    // failure the user is told about. No load mask is set, since the run takes the file itself and
    // not just its oven.
    if (!LoadProcessFile(&file, chosen, 1, 0)) {
        pDX->PrepareCtrl(IDC_PROCESS_FILE_LIST);
        pDX->Fail();
    }
    // The run names the file it was set up from.
    file.SetProcessName(chosen);
    // The file object ends with this function, so the callback has to copy whatever the run is to
    // keep.
    m_applyToRun(file);
}

