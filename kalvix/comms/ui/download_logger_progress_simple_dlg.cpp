/*
 * Runs one raw read of the logger inside a modal dialog and hands the resulting dump to the
 * caller. Showing the dialog prepares the logger and port, then posts a message to itself; its
 * handler, RunDump, does the whole read in one blocking call and ends in the done state or the
 * retry prompt. Retry goes back through the same post. m_bBusy marks a read in progress: it stops
 * a second one from starting and makes Cancel wait. RunLoggerDumpDownload wraps the dialog and
 * writes the dump to disk after the dialog has gone.
 */
#include "kalvix/comms/ui/download_logger_progress_simple_dlg.h"

#include "kalvix/comms/layer/comms_layer.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/layer/logger_dump_reader.h"
#include "kalvix/comms/ui/comms_animation.h"
#include "kalvix/comms/ui/download_logger_progress_dlg.h"
#include "kalvix/comms/protocol/protocol_supervisor.h"
#include "kalvix/comms/ui/retry_dlg.h"
#include "kalvix/controls/ui/displays/status_displays.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/model/documents/document_files.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// Added to WM_USER like the two retry prompt offsets handled by the same window, so it has to
// differ from both.
constexpr UINT kDumpStartOffset = 0x84;
constexpr UINT kDumpCloseWaitMs = 500;
constexpr UINT kDumpFailedString = 1534;
constexpr UINT kDumpCloseString = 337;
constexpr UINT kDumpBluetoothResultString = 147;
constexpr UINT kDumpWaitCloseString = 2070;
// Used as a printf format with one int argument; a translated text has to keep exactly one %d.
constexpr UINT kDumpPercentString = 144;
constexpr UINT kDumpTitleString = 339;
constexpr UINT kDumpReadString = 42620;
// Only every n-th progress report is shown: every one of the memory reads,
// every second one of the files.
constexpr int kMemoryDivisor = 1;
constexpr int kFileDivisor = 2;

// A string that is missing or empty gives way to the fallback, so callers passing "" accept an
// empty label.
CString DumpText(UINT id, const char* fallback)
{
    CString text;
    if (!text.LoadString(id) || text.IsEmpty())
        text = fallback;
    return text;
}

} // namespace

CDownloadLoggerProgressSimpleDlg::CDownloadLoggerProgressSimpleDlg(QWidget* parent, CCommsManager* manager,
                                                                   int loggerType)
    : CDialog(IDD_DOWNLOAD_PROGRESS_SIMPLE, parent), m_pManager(manager), m_nLoggerType(loggerType)
{
}

// The manager belongs to the caller and must outlive the dialog, since its logger is used here
// once more. The transfer is aborted before the link is closed.
CDownloadLoggerProgressSimpleDlg::~CDownloadLoggerProgressSimpleDlg()
{
    if (m_pManager != nullptr && m_pManager->GetLogger() != nullptr) {
        m_pManager->GetLogger()->Abort();
        m_pManager->GetLogger()->Disconnect();
    }
}

BOOL CDownloadLoggerProgressSimpleDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The download dialog's look: its title, and the animation's block that
    // keeps the dialog its size while the progress and the result take
    // turns (without it a finished dump left a small blank window).
    setWindowTitle(kalvix::ui::ToQString(DumpText(kDumpTitleString, "Downloading the logger")));
    auto* layout = new QVBoxLayout(this);
    // m_pAnimation is filled in through this call and is tested for null wherever it is used
    // later.
    QWidget* placeholder = AddCommsAnimationPlaceholder(this, IDC_DOWNLOAD_PLACEHOLDER, m_pAnimation);
    m_pStatus = new QLabel(this);
    m_pStatusBar = new CHorzStatus(this);
    m_pStatusBar->m_bFlatFrame = 1;
    m_pStatusBar->SetBandColours(RGB(140, 175, 255), RGB(90, 110, 255), RGB(65, 70, 255), RGB(30, 45, 255));
    m_pPercent = new QLabel(this);
    m_pResult = new QLabel(kalvix::ui::ToQString(DumpText(kDumpReadString, "The logger's memory has been read.")), this);
    m_pResult->setWordWrap(true);
    m_pCancel = new QPushButton(QStringLiteral("Cancel"), this);
    AddControl(m_pStatus, 2125);
    AddControl(m_pPercent, 1379);
    AddControl(m_pResult, 1467);
    AddControl(m_pCancel, 1458);
    for (QWidget* widget :
         std::initializer_list<QWidget*>{placeholder, m_pStatus, m_pStatusBar, m_pPercent, m_pResult, m_pCancel})
        layout->addWidget(widget);
    connect(m_pCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    // The prompt is built hidden, and RunDump brings it up when a read fails. Its buttons come
    // back as the two window messages registered below.
    m_pRetry = new CRetryDlg(this, this);
    m_pRetry->AddLoggerAdvice(178, m_pManager != nullptr && m_pManager->GetTransportType() == 1);
    m_pRetry->SetShowCancel(1);
    m_pRetry->hide();
    kalvix::ui::OnWindowMessage(this, WM_USER + kDumpStartOffset, [this](CWindowMessageEvent&) {
        RunDump();
        return 0;
    });
    kalvix::ui::OnWindowMessage(this, WM_USER + kRetryPromptRetryOffset, [this](CWindowMessageEvent&) {
        OnRetry();
        return 0;
    });
    kalvix::ui::OnWindowMessage(this, WM_USER + kRetryPromptCancelOffset, [this](CWindowMessageEvent&) {
        OnCancel();
        return 0;
    });
    return TRUE;
}

// Puts the controls back to the running state before a first read or a retry. It uses the labels
// without a null check, so OnInitDialog must have created them.
void CDownloadLoggerProgressSimpleDlg::ResetDisplay()
{
    m_pStatus->clear();
    m_pStatus->hide();
    m_pStatusBar->show();
    m_pPercent->show();
    m_pResult->hide();
    if (m_pAnimation != nullptr)
        m_pAnimation->Animate(1);
    SetProgress(0);
}

void CDownloadLoggerProgressSimpleDlg::showEvent(QShowEvent* event)
{
    CDialog::showEvent(event);
    // A dialog can be hidden and shown again; the flag keeps a later show event from starting a
    // second dump.
    if (m_bStarted)
        return;
    m_bStarted = true;
    ResetDisplay();
    if (m_pManager != nullptr && !m_bBusy) {
        m_pManager->CreateLogger();
        m_pManager->ConfigurePort();
    }
    // Posted rather than called, because RunDump blocks until the read ends: this way the show
    // event returns first and the dump starts from the message loop.
    PostMessage(this, WM_USER + kDumpStartOffset);
}

// The fraction is cut off, so 42.9 shows as 42. A value outside 0 to 100 leaves the text empty
// while the bar is clamped: 150 gives no text and a full bar.
void CDownloadLoggerProgressSimpleDlg::SetProgress(double percent)
{
    m_nShownPercent = static_cast<int>(percent);
    if (m_pPercent == nullptr)
        return;
    char text[32] = {};
    if (m_nShownPercent >= 0 && m_nShownPercent <= 100)
        std::snprintf(text, sizeof text, static_cast<const char*>(DumpText(kDumpPercentString, "%d%%")),
                      m_nShownPercent);
    m_pPercent->setText(QString::fromLatin1(text));
    m_pStatusBar->SetValue(static_cast<BYTE>(std::max(0, std::min(m_nShownPercent, 100))));
    // Painted at once, because RunDump holds the message loop during the read and an ordinary
    // update would wait.
    m_pStatusBar->repaint();
}

// Does a complete dump attempt on the calling thread. It returns without effect when there is no
// logger or a read is already running, which can happen because the pause handler lets queued
// messages through.
void CDownloadLoggerProgressSimpleDlg::RunDump()
{
    CLogger* logger = m_pManager != nullptr ? m_pManager->GetLogger() : nullptr;
    if (logger == nullptr || m_bBusy)
        return;
    m_bBusy = 1;
    const int transport = m_pManager->ChooseTransport(0, 0);
    // Abort and cancel marks left from an earlier attempt are cleared before the first read;
    // otherwise they could end this one at once.
    if (CCommsLayer* layer = logger->GetCommsLayer())
        if (CProtocolSupervisor* supervisor = layer->GetSupervisor())
            supervisor->SetAbortFlag(0);
    logger->ClearCancel();
    bool succeeded = false;
    // The attributes come first, as the reader needs the firmware version from them. If they
    // cannot be read, succeeded stays false and the failure branch below runs.
    if (logger->ReadAttributes(logger->GetCapabilities(), CString())) {
        const CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
        CLoggerDumpReader reader(m_pManager, m_nLoggerType, attributes->GetFirmwareMajor(),
                                 attributes->GetFirmwareMinor());
        int counter = 0;
        int divisor = kMemoryDivisor;
        // The handlers refer to counter and divisor on this stack frame, so they must not be
        // called after this block. With divisor 1 each report is shown; with 2 the first is
        // counted and dropped, the second shown and the count restarted.
        reader.SetProgressHandler([&](double percent) {
            if (++counter < divisor)
                return;
            counter = 0;
            SetProgress(percent);
        });
        reader.SetStatusHandler([this](unsigned id) {
            CString text;
            if (id != 0)
                text.LoadString(id);
            m_pStatus->setText(kalvix::ui::ToQString(text));
            m_pStatus->setVisible(!text.IsEmpty());
        });
        // The first pause switches the rest of this dump to the file divisor. Handling events here
        // is what lets a click on Cancel reach OnCancel while the read is still on the stack.
        reader.SetPauseHandler([&divisor] {
            divisor = kFileDivisor;
            QCoreApplication::processEvents();
        });
        reader.SetCancelCheck([logger] { return logger->GetCancel() != 0; });
        succeeded = reader.Read();
        // Taken whether or not the read succeeded; m_bFinished, not the presence of a dump, tells
        // OnCancel that the read is complete.
        m_dump = reader.TakeDump();
        logger->Disconnect();
    }
    if (m_pAnimation != nullptr)
        m_pAnimation->Animate(0);
    if (succeeded) {
        if (m_pAnimation != nullptr)
            m_pAnimation->ShowDone();
        // From here on the Cancel button is a Close button: OnCancel sees this flag and ends with
        // IDOK.
        m_bFinished = true;
        m_pCancel->setText(kalvix::ui::ToQString(DumpText(kDumpCloseString, "Close")));
        m_pResult->setText(kalvix::ui::ToQString(
            transport == 1 ? DumpText(kDumpBluetoothResultString, "")
                           : DumpText(kDumpReadString, "The logger's memory has been read.")));
        m_pResult->show();
        m_pStatusBar->hide();
        m_pPercent->hide();
    } else if (!logger->GetCancel()) {
        // The prompt is for failures the user did not ask for. After a cancel it stays away, and
        // the timer started in OnCancel closes the dialog.
        m_pRetry->SetMessage(DumpText(kDumpFailedString, "The logger's memory could not be read."));
        m_pStatusBar->hide();
        m_pPercent->hide();
        m_pRetry->resize(std::max(width(), 300), m_pRetry->height());
        m_pRetry->LayoutPrompt(1);
        m_pRetry->ShowPrompt(1, 1);
        m_pCancel->hide();
    }
    // Cleared last, since OnTimer takes a zero here as leave to close the dialog.
    m_bBusy = 0;
}

// Starts over with a logger and port prepared anew by the manager, then posts the start message
// just as the first show does. RunDump asks the manager for the logger again, so no pointer is
// carried over from the failed attempt.
void CDownloadLoggerProgressSimpleDlg::OnRetry()
{
    if (m_bBusy)
        return;
    m_pRetry->ShowPrompt(0, 1);
    m_pCancel->show();
    ResetDisplay();
    if (m_pManager != nullptr) {
        m_pManager->CreateLogger();
        m_pManager->ConfigurePort();
    }
    PostMessage(this, WM_USER + kDumpStartOffset);
}

void CDownloadLoggerProgressSimpleDlg::OnOK()
{
    if (m_pManager != nullptr && m_pManager->GetLogger() != nullptr)
        m_pManager->GetLogger()->Abort();
    EndDialog(IDOK);
}

// Serves the Cancel button, the Close button it turns into, and the retry prompt's cancel. After a
// finished dump it gives IDOK. During a read or while still connected it only asks for the abort
// and lets the timer close the dialog later; otherwise it closes at once with IDCANCEL.
void CDownloadLoggerProgressSimpleDlg::OnCancel()
{
    CLogger* logger = m_pManager != nullptr ? m_pManager->GetLogger() : nullptr;
    if (logger != nullptr)
        logger->Abort();
    if (m_bFinished) {
        EndDialog(IDOK);
        return;
    }
    if (logger == nullptr || logger->IsConnected() || m_bBusy) {
        m_pCancel->hide();
        m_pResult->setText(kalvix::ui::ToQString(DumpText(kDumpWaitCloseString, "")));
        m_pResult->show();
        m_pStatusBar->hide();
        SetTimer(kCloseWaitTimer, kDumpCloseWaitMs);
        return;
    }
    EndDialog(IDCANCEL);
}

// Looks again every 500 ms until RunDump has returned and the logger is disconnected. The timer is
// stopped before the dialog ends so that it cannot end it twice.
void CDownloadLoggerProgressSimpleDlg::OnTimer(UINT_PTR id)
{
    if (id != kCloseWaitTimer)
        return;
    CLogger* logger = m_pManager != nullptr ? m_pManager->GetLogger() : nullptr;
    if (m_bBusy || (logger != nullptr && logger->IsConnected()))
        return;
    KillTimer(kCloseWaitTimer);
    EndDialog(IDCANCEL);
}

int RunLoggerDumpDownload(QWidget* parent, CCommsManager* manager, int loggerType, const CString& path, bool zip,
                          const CString& password)
{
    if (manager == nullptr)
        return IDCANCEL;
    // The dump is moved out before the block ends, because the dialog would otherwise destroy it.
    // Leaving the block also aborts and disconnects the logger before the file is written.
    std::unique_ptr<CLoggerDump> dump;
    {
        CDownloadLoggerProgressSimpleDlg dialog(parent, manager, loggerType);
        if (dialog.DoModal() != IDOK)
            return IDCANCEL;
        dump = dialog.TakeDump();
    }
    if (!dump)
        return IDCANCEL;
    // Without a path the dump is read and then dropped; the result only tells that the read
    // worked.
    if (path.IsEmpty())
        return IDOK;
    const int written = zip ? SaveLoggerDumpAsZip(dump.get(), path, password) : SaveLoggerDump(dump.get(), path);
    return written ? IDOK : IDCANCEL;
}
