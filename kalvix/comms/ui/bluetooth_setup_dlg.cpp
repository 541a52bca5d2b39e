/*
 * Runs each exchange with the logger inside the button's handler: the handler sets the busy state,
 * calls the module functions, writes one status text and clears the busy state. Query, switch and
 * close all test the same flag first, so a second request that arrives during an exchange is
 * dropped, not queued. Switching reads the module's state before it sends anything, which lets a
 * missing module be told apart from a failed command.
 */
#include "kalvix/comms/ui/bluetooth_setup_dlg.h"

#include "kalvix/comms/layer/bluetooth_module_config.h"
#include "kalvix/comms/ui/comms_dialog_parts.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr UINT kModuleNoAnswerString = 196;
constexpr UINT kNoModuleString = 1972;
constexpr UINT kIsOnString = 2863;
constexpr UINT kIsOffString = 2864;
constexpr UINT kSwitchedOnString = 1954;
constexpr UINT kSwitchedOffString = 1955;
constexpr UINT kNotOnString = 1957;
constexpr UINT kNotOffString = 1958;

} // namespace

// The logger is only pointed to, not owned, and has to outlive the dialog.
CBlueToothSetupDlg::CBlueToothSetupDlg(QWidget* parent, CLogger* logger)
    : CDialog(IDD_BLUETOOTH_SETUP, parent), m_pLogger(logger)
{
}

CBlueToothSetupDlg::~CBlueToothSetupDlg() = default;

BOOL CBlueToothSetupDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* layout = new QGridLayout(this);
    auto* status = new QLineEdit(this);
    status->setReadOnly(true);
    auto* second = new QLineEdit(this);
    second->setReadOnly(true);
    second->hide();
    AddControl(status, IDC_BLUETOOTH_STATUS);
    AddControl(second, IDC_BLUETOOTH_SECOND);
    layout->addWidget(status, 0, 0, 1, 4);
    // The order of this table is the order on screen, one button per column from the left.
    const struct {
        UINT id;
        const char* text;
    } buttons[] = {{IDC_BLUETOOTH_QUERY, "Query"},
                   {IDC_BLUETOOTH_ON, "Switch On"},
                   {IDC_BLUETOOTH_OFF, "Switch Off"},
                   {IDC_BLUETOOTH_CLOSE, "Close"}};
    int column = 0;
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.text), this);
        AddControl(button, b.id);
        layout->addWidget(button, 1, column++);
    }
    connect(GetDlgItemAs<QPushButton>(IDC_BLUETOOTH_QUERY), &QPushButton::clicked, this, [this] { OnQuery(); });
    connect(GetDlgItemAs<QPushButton>(IDC_BLUETOOTH_ON), &QPushButton::clicked, this, [this] { OnSwitch(1); });
    connect(GetDlgItemAs<QPushButton>(IDC_BLUETOOTH_OFF), &QPushButton::clicked, this, [this] { OnSwitch(0); });
    // Close goes through OnCancel, so the busy test there covers it as well.
    connect(GetDlgItemAs<QPushButton>(IDC_BLUETOOTH_CLOSE), &QPushButton::clicked, this, [this] { OnCancel(); });
    layout->addLayout(MakeDialogButtonRow(this, {{IDHELP, "Help"}}), 2, 0, 1, 4);
    return TRUE;
}

void CBlueToothSetupDlg::SetBusy(bool busy)
{
    m_bBusy = busy;
    // Disabled buttons show the user that an exchange runs; the flag also stops calls that do not
    // come from a button.
    for (const UINT id : {IDC_BLUETOOTH_QUERY, IDC_BLUETOOTH_ON, IDC_BLUETOOTH_OFF, IDC_BLUETOOTH_CLOSE})
        EnableDlgItem(static_cast<int>(id), busy ? FALSE : TRUE);
}

void CBlueToothSetupDlg::ShowStatus(UINT id)
{
    CString text;
    text.LoadString(id);
    SetDlgItemText(IDC_BLUETOOTH_STATUS, text);
}

void CBlueToothSetupDlg::OnQuery()
{
    if (m_bBusy)
        return;
    SetBusy(true);
    int present = 0;
    int on = 0;
    const int read = ReadBluetoothModuleState(m_pLogger, &present, &on);
    // The order of the tests matters: present counts only after a successful read, and on only
    // with a module present. A read that succeeds with present 0 shows the no-module text whatever
    // on holds.
    ShowStatus(!read ? kModuleNoAnswerString : !present ? kNoModuleString : on ? kIsOnString : kIsOffString);
    SetBusy(false);
}

void CBlueToothSetupDlg::OnSwitch(int on)
{
    if (m_bBusy)
        return;
    SetBusy(true);
    int present = 0;
    int isOn = 0;
    // The status starts at the earliest failure and is replaced as each step succeeds, so an early
    // end leaves the right text.
    UINT status = kModuleNoAnswerString;
    if (ReadBluetoothModuleState(m_pLogger, &present, &isOn)) {
        status = kNoModuleString;
        if (present) {
            int done = 0;
            // Two results are kept apart: a zero return means the exchange failed, while done at 0
            // after a good return means the module did not take the requested state.
            if (!SetBluetoothModuleEnabled(m_pLogger, on, 1, &done))
                status = kModuleNoAnswerString;
            else if (on)
                status = done ? kSwitchedOnString : kNotOnString;
            else
                status = done ? kSwitchedOffString : kNotOffString;
        }
    }
    ShowStatus(status);
    SetBusy(false);
}

void CBlueToothSetupDlg::OnCancel()
{
    // The running handler still uses this dialog's controls and flag when its exchange returns, so
    // closing waits until then.
    if (m_bBusy)
        return;
    CDialog::OnCancel();
}
