/*
 * Lays out three buttons and runs each demonstration switch as one short logger session. A click
 * on either switch button goes to SwitchDemoMode, which opens a session, disables the dialog,
 * checks the logger's type, asks for the mode, disconnects and enables the dialog again. The
 * opener is shared by the whole process, so one set through SetUsbLoggerOpener serves later
 * dialogs until it is replaced.
 */
#include "kalvix/wizard/ui/brisko_demo_dlg.h"

#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/wizard/ui/logger_adapters.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"
#include "kalvix/wizard/ui/wizard_pause.h"
#include "platform/ui/message_box.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {

// The opener tests install; without one a logger object of the dialog's own
// opens the logger attached over USB.
CBriskoDemoDlg::UsbLoggerOpener g_usbLoggerOpener;

} // namespace

CBriskoDemoDlg::CBriskoDemoDlg(QWidget* parent) : CDialog(IDD_BRISKO_DEMO, parent)
{
    auto* layout = new QHBoxLayout(this);
    auto* on = new QPushButton(QStringLiteral("Demonstration on"), this);
    auto* off = new QPushButton(QStringLiteral("Demonstration off"), this);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    AddControl(on, IDC_DEMO_ON);
    AddControl(off, IDC_DEMO_OFF);
    AddControl(ok, IDOK);
    layout->addWidget(on);
    layout->addWidget(off);
    layout->addWidget(ok);
    connect(on, &QPushButton::clicked, this, [this] { SwitchDemoMode(true); });
    connect(off, &QPushButton::clicked, this, [this] { SwitchDemoMode(false); });
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
}

CBriskoDemoDlg::~CBriskoDemoDlg() = default;

void CBriskoDemoDlg::SetUsbLoggerOpener(UsbLoggerOpener opener)
{
    g_usbLoggerOpener = std::move(opener);
}

void CBriskoDemoDlg::EnableControls(bool enable)
{
    for (int id : {IDOK, IDC_DEMO_ON, IDC_DEMO_OFF})
        EnableDlgItem(id, enable);
    setEnabled(enable);
}

bool CBriskoDemoDlg::SwitchDemoMode(bool on)
{
    bool done = false;
    std::unique_ptr<IUsbLoggerSession> logger = g_usbLoggerOpener ? g_usbLoggerOpener() : CUsbLoggerSession::Open();
    if (logger) {
        EnableControls(false);
        int type = -1;
        // The chain stops at the first failure, so the mode is requested only once the
        // capabilities were read and the type is 19.
        if (logger->ReadCapabilities(type) && type == kBriskoLoggerType && logger->SetDemoMode(on)) {
            // The wait comes before Disconnect, which keeps the session open while the logger
            // switches.
            WizardPause(kDemoSwitchPauseMs);
            done = true;
        }
        logger->Disconnect();
        EnableControls(true);
    }
    // A null session also ends here, without the controls ever having been disabled.
    if (!done)
        AfxMessageBox(LoadWizardString(IDS_DEMO_NOT_DONE), MB_ICONEXCLAMATION);
    return done;
}
