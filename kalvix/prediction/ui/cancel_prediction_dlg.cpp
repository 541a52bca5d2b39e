/*
 * Shows the progress of a running prediction and lets the user stop it. Watch shows the dialog and
 * starts a timer that polls the worker thread; once the thread has ended, the dialog hides and
 * deletes itself, so it must be created with new. Cancelling only asks for the stop, and the
 * polling goes on until the thread is gone.
 */
#include "kalvix/prediction/ui/cancel_prediction_dlg.h"

#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/prediction/predictor/prediction_worker.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr UINT IDS_CANCEL_CAPTION = 2754;
constexpr UINT IDS_CANCEL_STEP = 2755;
constexpr UINT IDS_CANCEL_MATCHES = 2756;
constexpr UINT IDS_CANCEL_STOPPING = 2757;
constexpr UINT IDS_CANCEL_BUTTON = 2760;
// RegisterWindowMessage gives the same number for the same text, so the receiving window has to
// register exactly this string.
constexpr const char* kCancelAbortedMessage = "Prediction: Aborted";
constexpr int kWorkerPollMs = 200;

QString CancelText(UINT id, int value)
{
    return kalvix::ui::ToQString(FillWizardFormat(LoadWizardString(id), {CString(std::to_string(value).c_str())}));
}

} // namespace

CCancelPredictionDlg::CCancelPredictionDlg(QWidget* parent) : CDialog(IDD_CANCEL_PREDICTION, parent)
{
    setWindowTitle(kalvix::ui::ToQString(LoadWizardString(IDS_CANCEL_CAPTION)));
    auto* layout = new QVBoxLayout(this);
    m_pStatus = new QLabel(CancelText(IDS_CANCEL_STEP, 0), this);
    AddControl(m_pStatus, IDC_CANCEL_PREDICTION_STATUS);
    layout->addWidget(m_pStatus);
    m_pMatches = new QLabel(CancelText(IDS_CANCEL_MATCHES, 0), this);
    layout->addWidget(m_pMatches);
    m_pCancel = new QPushButton(kalvix::ui::ToQString(LoadWizardString(IDS_CANCEL_BUTTON)), this);
    AddControl(m_pCancel, 2);
    layout->addWidget(m_pCancel);
    m_pHelp = new QPushButton(QStringLiteral("Help"), this);
    AddControl(m_pHelp, IDC_CANCEL_PREDICTION_HELP);
    layout->addWidget(m_pHelp);
    connect(m_pHelp, &QPushButton::clicked, this, [this] { OnHelp(); });
    resize(320, 120);
    m_pTimer = new QTimer(this);
    m_pTimer->setInterval(kWorkerPollMs);
    connect(m_pTimer, &QTimer::timeout, this, [this] { CheckWorker(); });
    connect(m_pCancel, &QPushButton::clicked, this, [this] { OnCancelSearch(); });
}

CCancelPredictionDlg::~CCancelPredictionDlg() = default;

void CCancelPredictionDlg::SetStatus(int step)
{
    m_pStatus->setText(CancelText(IDS_CANCEL_STEP, step));
}

void CCancelPredictionDlg::SetMatches(int matches)
{
    m_pMatches->setText(CancelText(IDS_CANCEL_MATCHES, matches));
}

void CCancelPredictionDlg::SetStatusText(const CString& text)
{
    m_pStatus->setText(kalvix::ui::ToQString(text));
}

void CCancelPredictionDlg::OnCancelSearch()
{
    if (m_bCancelRequested)
        return;
    // Set before the message goes out: SendMessage returns only after the handler has run, and a
    // second cancel arriving meanwhile must not send another.
    m_bCancelRequested = 1;
    m_pCancel->setEnabled(false);
    m_pStatus->setText(kalvix::ui::ToQString(LoadWizardString(IDS_CANCEL_STOPPING)));
    // Sent, not posted: it reaches the main window although that is
    // disabled while the search runs. Its handler may destroy this window,
    // so nothing is done here afterwards.
    if (m_pAbortTarget != nullptr)
        SendMessage(m_pAbortTarget, RegisterWindowMessage(kCancelAbortedMessage), 0, 0);
    else
        AbortPrediction();
}

// The dialog's own cancel takes the button's path and does not close the window here.
void CCancelPredictionDlg::OnCancel()
{
    OnCancelSearch();
}

BOOL CCancelPredictionDlg::OnHelp()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->ShowDialogHelp(IDD_CANCEL_PREDICTION) : FALSE;
}

// Returns at once. The first check comes one interval later, 200 ms, and removes the window if the
// thread is not running by then.
void CCancelPredictionDlg::Watch()
{
    show();
    raise();
    m_pTimer->start();
}

// Runs inside a signal of the dialog's own child timer, so the deletion is deferred to the event
// loop. Stopping the timer first keeps a further tick from coming in between.
void CCancelPredictionDlg::CheckWorker()
{
    if (IsPredictionThreadRunning())
        return;
    m_pTimer->stop();
    hide();
    deleteLater();
}
