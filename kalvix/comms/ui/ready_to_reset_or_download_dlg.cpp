/*
 * Tells the user how to connect a logger before a reset or download, and picks the Bluetooth
 * logger to talk to. The prompt's constructor reads the transport and the port advice from the
 * manager and keeps only the results, so both stay fixed while the dialog is open. OnInitDialog
 * then builds the text from them: purpose picks the table, transport picks the first two lines.
 * ChooseBluetoothLogger stands apart from the dialog and shares no state with it.
 */
#include "kalvix/comms/ui/ready_to_reset_or_download_dlg.h"

#include "kalvix/options/bluetooth_loggers.h"

#include "kalvix/comms/bluetooth/bluetooth_device.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/controls/ui/buttons/subclassed_button.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace ready_to_reset_or_download_dlg {

constexpr int kBluetoothTransport = 1;
constexpr int kBluetoothConnection = 1;

// Caption and the three lines by purpose, Bluetooth lines where they differ.
struct STexts
{
    UINT caption, first, second, third, firstBluetooth, secondBluetooth;
};
// The third line has no Bluetooth variant: a reset over Bluetooth shows texts 1962, 1970 and 137,
// one over another transport 135, 137 and 138 with the same caption 136.
constexpr STexts kReset{136, 135, 137, 138, 1962, 1970};
constexpr STexts kDownload{139, 140, 141, 142, 1962, 1971};

CString Text(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// OK and Cancel at the right of a row below the rest, ending the dialog.
void AddOkCancelRow(CDialog& dialog, QVBoxLayout& layout, QPushButton* ok, QPushButton* cancel)
{
    ok->setText(QStringLiteral("OK"));
    cancel->setText(QStringLiteral("Cancel"));
    dialog.AddControl(ok, IDOK);
    dialog.AddControl(cancel, IDCANCEL);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout.addLayout(buttons);
    // The dialog is also the connection's context object, so Qt drops the connection with the
    // dialog and the captured reference is not used after it.
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&dialog] { dialog.OnOK(); });
    QObject::connect(cancel, &QPushButton::clicked, &dialog, [&dialog] { dialog.OnCancel(); });
}

} // namespace ready_to_reset_or_download_dlg

CReadyToResetOrDownloadDlg::CReadyToResetOrDownloadDlg(QWidget* parent, int reset, CCommsManager* manager)
    : CDialog(IDD_READY_TO_RESET_OR_DOWNLOAD, parent), m_bReset(reset),
      m_bBluetooth(manager != nullptr &&
                   manager->GetTransportType() == ready_to_reset_or_download_dlg::kBluetoothTransport)
{
    // Without a manager or a logger the advice stays empty, and OnInitDialog then adds no advice
    // label.
    if (const CLogger* logger = manager != nullptr ? manager->GetLogger() : nullptr)
        m_portAdvice = logger->GetPortAccessAdvice();
}

BOOL CReadyToResetOrDownloadDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    using namespace ready_to_reset_or_download_dlg;
    const STexts& texts = m_bReset ? kReset : kDownload;
    setWindowTitle(kalvix::ui::ToQString(Text(texts.caption)));
    auto* layout = new QVBoxLayout(this);
    // Connecting the logger again does not help on a port this user may
    // not open: how to be let in comes first.
    if (!m_portAdvice.IsEmpty()) {
        auto* advice = new QLabel(kalvix::ui::ToQString(m_portAdvice), this);
        advice->setWordWrap(true);
        AddControl(advice, IDC_READY_PORT_ADVICE);
        layout->addWidget(advice);
    }
    const UINT ids[3] = {m_bBluetooth ? texts.firstBluetooth : texts.first,
                         m_bBluetooth ? texts.secondBluetooth : texts.second, texts.third};
    const int controls[3] = {IDC_READY_FIRST_LINE, IDC_READY_SECOND_LINE, IDC_READY_THIRD_LINE};
    for (int i = 0; i < 3; ++i) {
        m_lines[i] = new QLabel(kalvix::ui::ToQString(Text(ids[i])), this);
        m_lines[i]->setWordWrap(true);
        AddControl(m_lines[i], controls[i]);
        layout->addWidget(m_lines[i]);
    }
    m_pOk = new CSubclassedButton(this);
    m_pCancel = new CSubclassedButton(this);
    AddOkCancelRow(*this, *layout, m_pOk, m_pCancel);
    m_pOk->setDefault(true);
    // Focus is set by hand, so FALSE is returned to keep the dialog from choosing a focus of its
    // own.
    m_pOk->setFocus();
    return FALSE;
}

void CReadyToResetOrDownloadDlg::keyPressEvent(QKeyEvent* event)
{
    // F8 before a reset goes on with a simulated logger.
    if (m_bReset && event->key() == Qt::Key_F8 && event->modifiers() == Qt::NoModifier) {
        EndDialog(kReadyPromptSimulatedLogger);
        return;
    }
    // F8 with a modifier such as Shift, and F8 before a download, are handled as ordinary keys.
    CDialog::keyPressEvent(event);
}

// The cast gives null both for an unknown id and for a control that is not a label, such as OK,
// and both give an empty string.
CString CReadyToResetOrDownloadDlg::GetLineText(int id) const
{
    if (const auto* line = qobject_cast<const QLabel*>(GetDlgItem(id)))
        return kalvix::ui::ToCString(line->text());
    return CString();
}

// ---- choosing the Bluetooth logger

int ChooseBluetoothLogger(QWidget* parent, CString& name, int& number)
{
    // Both outputs are cleared first, so a caller that reuses its variables sees no earlier
    // choice.
    name.Empty();
    number = 0;
    IAppServices* services = GetAppServices();
    const CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    std::string address;
    const int answer = SelectBluetoothLogger(&address, &number, parent, options);
    // The address goes through a local string and reaches the caller only on IDOK, whereas number
    // is handed to the selection directly.
    if (answer == IDOK)
        name = address.c_str();
    return answer;
}
