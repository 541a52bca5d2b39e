/*
 * Waits in a modal dialog until a Bluetooth device answers, then reads the logger's capabilities
 * if the caller gave a place for them. OnInitDialog posts a message to the dialog itself, and its
 * handler, CheckForDevice, runs the whole wait as one loop that pumps events between questions.
 * m_bCancelled and m_bBusy tie that loop to OnCancel: a cancel during work marks the request, and
 * the dialog closes once the work has returned.
 */
#include "kalvix/comms/ui/comms_wait_dlg.h"

#include "kalvix/comms/bluetooth/bluetooth_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/controls/ui/appearance_info.h"
#include "kalvix/controls/ui/buttons/flashing_button.h"
#include "platform/ui/registered_message.h"
#include "platform/win/clock.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr UINT kCaptionString = 1964;
constexpr UINT kBannerFirstString = 1975;
constexpr UINT kBannerSecondString = 1978;
constexpr UINT kFoundString = 2825;
constexpr UINT kFlashIntervalMs = 20;
constexpr DWORD kPumpStepMs = 10;

CString WaitText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

} // namespace

UINT CommsWaitCheckMessage()
{
    static const UINT message = RegisterWindowMessage("CommsWaitDlg: CheckForBluetoothDevice");
    return message;
}

CCommsWaitDlg::CCommsWaitDlg(QWidget* parent, CLogger* logger)
    : CDialog(IDD_COMMS_WAIT, parent), m_pLogger(logger)
{
    // Without a Bluetooth manager the answer is -1, as for a silent device, so the dialog goes on
    // waiting until it is cancelled.
    m_query = [](const CString& address) {
        CBluetoothManager* bluetooth = CBluetoothManager::ApplicationManager();
        return bluetooth != nullptr ? bluetooth->GetDevice(static_cast<const char*>(address)) : -1;
    };
    m_read = [this](CLoggerCapabilities* capabilities, const CString& address) {
        return m_pLogger != nullptr ? m_pLogger->ReadAttributes(capabilities, address) : 0;
    };
}

CCommsWaitDlg::~CCommsWaitDlg() = default;

BOOL CCommsWaitDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    setWindowTitle(QString::fromLatin1(static_cast<const char*>(WaitText(kCaptionString))));
    auto* layout = new QVBoxLayout(this);
    m_pBanner = new CFlashingButton(IDC_COMMS_WAIT_BANNER, this);
    AddControl(m_pBanner, IDC_COMMS_WAIT_BANNER);
    auto* appearance = new SAppearanceInfo;
    appearance->clrBackground = 0xFFFFFF;
    appearance->bBorder = 1;
    appearance->clrBorder = 0;
    appearance->strText = WaitText(kBannerFirstString) + " " + WaitText(kBannerSecondString);
    m_pBanner->AddAppearance(appearance);
    m_pBanner->m_nFlashPeriod = kFlashIntervalMs;
    m_pBanner->StartFlashing();
    layout->addWidget(m_pBanner);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    AddControl(cancel, IDCANCEL);
    layout->addWidget(cancel);
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    kalvix::ui::OnWindowMessage(this, CommsWaitCheckMessage(), [this](CWindowMessageEvent&) {
        CheckForDevice();
        return 0;
    });
    // Posted and not called, so that OnInitDialog can return first: CheckForDevice does not come
    // back before the device answers or the user cancels.
    PostMessage(this, CommsWaitCheckMessage());
    return TRUE;
}

void CCommsWaitDlg::Pause()
{
    const DWORD start = GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 32 ms.
    while (!m_bCancelled && GetTickCount() - start < kQuestionPauseMs) {
        QCoreApplication::processEvents();
        Sleep(kPumpStepMs);
    }
}

void CCommsWaitDlg::CheckForDevice()
{
    m_bBusy = 1;
    bool found = false;
    while (!m_bCancelled) {
        if (m_query && m_query(m_strDeviceAddress) != -1) {
            found = true;
            break;
        }
        Pause();
    }
    m_bBusy = 0;
    if (m_pBanner != nullptr) {
        m_pBanner->StopFlashing();
        if (SAppearanceInfo* first = m_pBanner->GetAppearance(0))
            first->strText = WaitText(kFoundString);
        m_pBanner->setEnabled(true);
        m_pBanner->update();
    }
    if (found && !m_bCancelled) {
        if (m_pCapabilities != nullptr) {
            m_bBusy = 1;
            // The dialog ends with IDOK whatever the read returns, so a caller that wants the
            // capabilities must look at m_nResult too.
            m_nResult = m_read ? m_read(m_pCapabilities, m_strDeviceAddress) : 0;
            m_bBusy = 0;
        }
        if (!m_bCancelled) {
            EndDialog(IDOK);
            return;
        }
    }
    OnCancel();
}

void CCommsWaitDlg::OnCancel()
{
    m_bCancelled = 1;
    if (m_pLogger != nullptr)
        m_pLogger->Abort();
    if (m_bBusy) {
        EnableDlgItem(IDCANCEL, FALSE);
        // Ending the dialog here would pull it away from under the running question or read. The
        // timer looks every 300 ms whether m_bBusy has fallen.
        SetTimer(kCancelTimer, kCancelPollMs);
        return;
    }
    EndDialog(IDCANCEL);
}

void CCommsWaitDlg::OnTimer(UINT_PTR id)
{
    if (id != kCancelTimer || m_bBusy)
        return;
    KillTimer(kCancelTimer);
    EndDialog(IDCANCEL);
}
