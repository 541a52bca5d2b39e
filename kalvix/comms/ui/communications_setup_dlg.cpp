#include "kalvix/comms/ui/communications_setup_dlg.h"

#include "kalvix/comms/bluetooth/bluetooth_device.h"
#include "kalvix/comms/layer/comms_event_handler.h"
#include "kalvix/comms/layer/comms_interpreter.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/comms_manager_host.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/protocol/protocol.h"
#include "kalvix/comms/transport/port_functions.h"
#include "kalvix/comms/ui/bluetooth_setup_dlg.h"
#include "kalvix/comms/ui/check_file_system_dlg.h"
#include "kalvix/comms/ui/comms_ui_texts.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_volatile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"

#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace comms_setup_dlg {
namespace {

constexpr UINT kPortPrefixString = 679;
constexpr UINT kWorkingString = 685;
constexpr UINT kSerialNumberString = 695;
constexpr UINT kOnUsbString = 2675;
constexpr UINT kOverBluetoothString = 1960;
constexpr UINT kOnPortString = 706;
constexpr UINT kPortInUseString = 1381;
constexpr UINT kNoUsbAnswerString = 2676;
constexpr UINT kNoBluetoothAnswerString = 1959;
constexpr UINT kNoPortAnswerString = 712;
constexpr UINT kNotFoundString = 708;
constexpr UINT kNotSupportedString = 1946;
constexpr int kUnknownLoggerType = 27;

CommsSetupPortLister& PortLister()
{
    static CommsSetupPortLister lister;
    return lister;
}

std::vector<unsigned> SystemPorts(bool byOpening)
{
    std::vector<unsigned> ports;
    if (byOpening) {
        ListComPortsByOpening(ports);
    } else {
        ListComPortsByClass(ports);
        if (ports.empty())
            ListComPortsByOpening(ports);
    }
    return ports;
}

CString PortNumberText(int port)
{
    char number[16];
    std::snprintf(number, sizeof number, "%1d", port);
    return CString(number);
}

bool IsTypeOf(int type, std::initializer_list<int> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

} // namespace
} // namespace comms_setup_dlg

void SetCommsSetupPortLister(CommsSetupPortLister lister)
{
    comms_setup_dlg::PortLister() = std::move(lister);
}

int RunCommunicationsSetup(QWidget* parent, std::function<void(const CString&, int)> diagnostics)
{
    IAppServices* services = GetAppServices();
    if (services == nullptr || services->GetCommsManager() == nullptr)
        return IDCANCEL;
    CCommunicationsSetupDlg dialog(services->GetCommsManager(), parent, services->GetGlobalOptions());
    dialog.SetDiagnosticsRunner(std::move(diagnostics));
    return static_cast<int>(dialog.DoModal());
}

CCommunicationsSetupDlg::CCommunicationsSetupDlg(CCommsManager* manager, QWidget* parent, CGlobalOptions* options)
    : CResizingDialog(IDD_COMMUNICATIONS_SETUP, parent), m_pManager(manager), m_pOptions(options)
{
}

CCommunicationsSetupDlg::~CCommunicationsSetupDlg()
{
    KillTimer(kPollTimer);
    StopPolling(false);
}

void CCommunicationsSetupDlg::BuildControls()
{
    setWindowTitle(QStringLiteral("Communications Set-up"));
    auto* layout = new QVBoxLayout(this);
    auto button = [this](UINT id, const char* text) {
        auto* made = new QPushButton(QString::fromLatin1(text), this);
        AddControl(made, static_cast<int>(id));
        return made;
    };
    auto radio = [this](UINT id, const char* text) {
        auto* made = new QRadioButton(QString::fromLatin1(text), this);
        AddControl(made, static_cast<int>(id));
        connect(made, &QRadioButton::clicked, this, [this] { OnTransportChanged(); });
        return made;
    };

    auto* usb = new QGroupBox(this);
    AddControl(usb, IDC_COMMS_USB_FRAME);
    auto* usbLayout = new QVBoxLayout(usb);
    usbLayout->addWidget(radio(IDC_COMMS_USB, "&USB"));
    layout->addWidget(usb);

    auto* bluetooth = new QGroupBox(this);
    AddControl(bluetooth, IDC_COMMS_BLUETOOTH_FRAME);
    auto* bluetoothLayout = new QGridLayout(bluetooth);
    bluetoothLayout->addWidget(radio(IDC_COMMS_BLUETOOTH, "&Bluetooth"), 0, 0);
    bluetoothLayout->addWidget(button(IDC_COMMS_BLUETOOTH_SEARCH, "&Search..."), 0, 1);
    auto* devices = new QListWidget(this);
    AddControl(devices, IDC_COMMS_DEVICE_LIST);
    bluetoothLayout->addWidget(devices, 1, 0, 1, 2);
    layout->addWidget(bluetooth);

    auto* serial = new QGroupBox(this);
    AddControl(serial, IDC_COMMS_SERIAL_FRAME);
    auto* serialLayout = new QGridLayout(serial);
    serialLayout->addWidget(radio(IDC_COMMS_SERIAL, "Serial &port"), 0, 0);
    auto* only = new QLabel(QStringLiteral("Serial port"), this);
    AddControl(only, IDC_COMMS_SERIAL_ONLY);
    only->hide();
    serialLayout->addWidget(only, 0, 0);
    auto* ports = new QComboBox(this);
    AddControl(ports, IDC_COMMS_PORT_LIST);
    connect(ports, QOverload<int>::of(&QComboBox::activated), this, [this](int) { OnPortChanged(); });
    serialLayout->addWidget(ports, 0, 1);
    serialLayout->addWidget(button(IDC_COMMS_FIND, "&Find Logger"), 0, 2);
    layout->addWidget(serial);

    auto* lower = new QGroupBox(this);
    AddControl(lower, IDC_COMMS_LOWER_FRAME);
    auto* lowerLayout = new QGridLayout(lower);
    auto* status = new QLineEdit(this);
    status->setReadOnly(true);
    AddControl(status, IDC_COMMS_STATUS);
    lowerLayout->addWidget(status, 0, 0, 1, 3);
    lowerLayout->addWidget(button(IDC_COMMS_TEST, "&Test"), 1, 0);
    // The logger's details and live readings are not offered yet: the
    // button stays hidden until their grids are there.
    button(IDC_COMMS_DETAILS, "&Details >>")->hide();
    lowerLayout->addWidget(button(IDC_COMMS_BLUETOOTH_MODULE, "Bluetooth &Module..."), 1, 2);
    lowerLayout->addWidget(button(IDC_COMMS_CHECK_FILE_SYSTEM, "&Check File System..."), 2, 0, 1, 2);
    lowerLayout->addWidget(button(IDC_COMMS_DIAGNOSTICS, "&Diagnostics..."), 1, 1);
    layout->addWidget(lower);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(button(IDOK, "OK"));
    buttons->addWidget(button(IDCANCEL, "Cancel"));
    layout->addLayout(buttons);

    connect(GetDlgItemAs<QPushButton>(IDC_COMMS_TEST), &QPushButton::clicked, this, [this] {
        if (!DeferToTimer(kTest))
            m_bConnectionTested = OnTestConnection() != 0;
    });
    connect(GetDlgItemAs<QPushButton>(IDC_COMMS_FIND), &QPushButton::clicked, this, [this] {
        if (!DeferToTimer(kFind))
            OnFindLogger();
    });
    connect(GetDlgItemAs<QPushButton>(IDC_COMMS_DETAILS), &QPushButton::clicked, this, [this] { OnShowDetails(); });
    connect(GetDlgItemAs<QPushButton>(IDC_COMMS_BLUETOOTH_MODULE), &QPushButton::clicked, this, [this] {
        if (!DeferToTimer(kModule))
            OnBluetoothModule();
    });
    connect(GetDlgItemAs<QPushButton>(IDC_COMMS_CHECK_FILE_SYSTEM), &QPushButton::clicked, this, [this] {
        if (!DeferToTimer(kCheckFiles))
            OnCheckFileSystem();
    });
    connect(GetDlgItemAs<QPushButton>(IDC_COMMS_DIAGNOSTICS), &QPushButton::clicked, this, [this] {
        if (!DeferToTimer(kDiagnostics))
            OnDiagnostics();
    });
    connect(GetDlgItemAs<QPushButton>(IDOK), &QPushButton::clicked, this, [this] { OnOK(); });
    connect(GetDlgItemAs<QPushButton>(IDCANCEL), &QPushButton::clicked, this, [this] { OnCancel(); });
}

BOOL CCommunicationsSetupDlg::OnInitDialog()
{
    using namespace comms_setup_dlg;
    CResizingDialog::OnInitDialog();
    BuildControls();
    int storedMode = 2;
    if (m_pOptions != nullptr) {
        m_port = m_pOptions->GetPort();
        m_shownDevices = m_pOptions->GetBluetoothDevices();
        m_storedAddress = m_pOptions->GetBluetoothAddress();
        storedMode = m_pOptions->GetConnectionMethod();
        m_bModuleOverSerial = m_pOptions->GetAllowEnablingBluetoothViaSerial() != 0;
        m_bBluetoothEnabled = m_pOptions->GetEnableBluetooth() != 0;
    }
    ICommsManagerHost* host = GetCommsManagerHost();
    m_bUsbAttached = host != nullptr && host->IsUsbLoggerAttached();
    FillPortList();

    // A USB logger on the cable wins over whatever was stored; a USB choice
    // without one, and Bluetooth while it is switched off, fall back to the
    // serial port.
    m_transportMode = storedMode;
    if (m_bUsbAttached)
        m_transportMode = 0;
    else if (m_transportMode == 0)
        m_transportMode = 2;
    if (m_transportMode == 1 && !m_bBluetoothEnabled)
        m_transportMode = 2;
    if (m_transportMode < 0 || m_transportMode > 2)
        m_transportMode = 2;

    ApplyVisibility();
    const UINT radios[] = {IDC_COMMS_USB, IDC_COMMS_BLUETOOTH, IDC_COMMS_SERIAL};
    CheckDlgButton(static_cast<int>(radios[m_transportMode]), 1);
    OnTransportChanged();
    CloseDetails();
    if (m_bBluetoothEnabled)
        FillDeviceList();
    ResetConnection();
    return TRUE;
}

void CCommunicationsSetupDlg::FillPortList()
{
    using namespace comms_setup_dlg;
    const bool byOpening = m_pOptions != nullptr && m_pOptions->GetUsePrevioueComPortDetectionMethod() != 0;
    std::vector<unsigned> ports = PortLister() ? PortLister()(byOpening) : SystemPorts(byOpening);
    std::sort(ports.begin(), ports.end());
    ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
    auto* list = GetDlgItemAs<QComboBox>(IDC_COMMS_PORT_LIST);
    list->clear();
    const CString prefix = LoadCommsUiText(kPortPrefixString);
    int selected = ports.empty() ? -1 : 0;
    for (size_t i = 0; i < ports.size(); ++i) {
        const int port = static_cast<int>(ports[i]);
        list->addItem(QString::fromLocal8Bit((prefix + PortNumberText(port)).GetString()), port);
        if (port == m_port)
            selected = static_cast<int>(i);
    }
    list->setCurrentIndex(selected);
}

void CCommunicationsSetupDlg::FillDeviceList()
{
    auto* list = GetDlgItemAs<QListWidget>(IDC_COMMS_DEVICE_LIST);
    list->clear();
    for (const SBluetoothDevice& device : m_shownDevices) {
        const std::string text = GetLoggerTypeName(device.m_type) + " " + std::to_string(device.m_serialNumber);
        auto* item = new QListWidgetItem(QString::fromStdString(text), list);
        item->setData(Qt::UserRole, QString::fromStdString(device.m_address));
        if (device.m_address == m_storedAddress.GetString())
            list->setCurrentItem(item);
    }
}

CString CCommunicationsSetupDlg::SelectedAddress() const
{
    const QListWidgetItem* item = GetDlgItemAs<QListWidget>(IDC_COMMS_DEVICE_LIST)->currentItem();
    return item != nullptr ? CString(item->data(Qt::UserRole).toString().toStdString().c_str()) : CString();
}

void CCommunicationsSetupDlg::ApplyVisibility()
{
    // The groups sit in a vertical layout, so a hidden group gives its room
    // to the ones below it.
    auto show = [this](UINT id, bool visible) {
        if (QWidget* control = GetDlgItem(static_cast<int>(id)))
            control->setVisible(visible);
    };
    show(IDC_COMMS_USB_FRAME, m_bUsbAttached);
    show(IDC_COMMS_BLUETOOTH_FRAME, m_bBluetoothEnabled);
    const bool moduleReachable = m_bBluetoothEnabled && (m_bUsbAttached || m_bModuleOverSerial);
    show(IDC_COMMS_BLUETOOTH_MODULE, moduleReachable);
    show(IDC_COMMS_CHECK_FILE_SYSTEM, m_pOptions != nullptr && m_pOptions->GetCheckFileSystem() != 0);
    const bool serialOnly = !m_bUsbAttached && !m_bBluetoothEnabled;
    show(IDC_COMMS_SERIAL, !serialOnly);
    show(IDC_COMMS_SERIAL_ONLY, serialOnly);
    adjustSize();
}

int CCommunicationsSetupDlg::GetSelectedPort() const
{
    const auto* list = GetDlgItemAs<QComboBox>(IDC_COMMS_PORT_LIST);
    return list != nullptr && list->currentIndex() >= 0 ? list->currentData().toInt() : 0;
}

bool CCommunicationsSetupDlg::ModuleButtonAllowed() const
{
    if (m_transportMode == 0)
        return true;
    if (m_transportMode == 1)
        return false;
    return m_bModuleOverSerial;
}

void CCommunicationsSetupDlg::OnTransportChanged()
{
    if (IsDlgButtonChecked(IDC_COMMS_USB))
        m_transportMode = 0;
    else if (IsDlgButtonChecked(IDC_COMMS_BLUETOOTH))
        m_transportMode = 1;
    else
        m_transportMode = 2;
    EnableDlgItem(IDC_COMMS_PORT_LIST, m_transportMode == 2);
    EnableDlgItem(IDC_COMMS_DEVICE_LIST, m_transportMode == 1);
    EnableDlgItem(IDC_COMMS_BLUETOOTH_SEARCH, m_transportMode == 1);
    EnableDlgItem(IDC_COMMS_FIND, m_transportMode != 1);
    EnableDlgItem(IDC_COMMS_CHECK_FILE_SYSTEM, m_transportMode == 0);
    EnableDlgItem(IDC_COMMS_BLUETOOTH_MODULE, ModuleButtonAllowed());
    m_bReconnectNeeded = true;
}

void CCommunicationsSetupDlg::OnPortChanged()
{
    m_bConnectionTested = false;
    m_bReconnectNeeded = true;
}

void CCommunicationsSetupDlg::ResetConnection()
{
    m_bReconnectNeeded = false;
    if (m_pManager == nullptr)
        return;
    m_pManager->DisconnectLogger();
    m_pManager->CreateLogger();
    if (CLogger* logger = m_pManager->GetLogger())
        logger->SetTransportType(m_transportMode);
    if (m_statusRegistration < 0)
        m_statusRegistration = m_pManager->RegisterEventHandler(kCommsEventStatusCode, [this](const SCommsManagerEvent&) {
            StopPolling(false);
            m_bReconnectNeeded = true;
            CloseDetails();
            return 1;
        });
    if (m_recordRegistration < 0)
        m_recordRegistration =
            m_pManager->RegisterEventHandler(kCommsEventDataRecord, [](const SCommsManagerEvent&) { return 1; });
}

void CCommunicationsSetupDlg::StopPolling(bool abort)
{
    if (m_pendingAction != kOk && m_pendingAction != kCancel)
        KillTimer(kPollTimer);
    if (m_pManager == nullptr)
        return;
    if (abort)
        if (CLogger* logger = m_pManager->GetLogger())
            logger->Abort();
    if (m_statusRegistration >= 0)
        m_pManager->RemoveEventHandler(m_statusRegistration);
    if (m_recordRegistration >= 0)
        m_pManager->RemoveEventHandler(m_recordRegistration);
    m_statusRegistration = m_recordRegistration = -1;
}

int CCommunicationsSetupDlg::PortValueOfMode() const
{
    return m_transportMode == 0 ? 0 : m_transportMode == 1 ? -1 : GetSelectedPort();
}

int CCommunicationsSetupDlg::PreparePort(int port)
{
    CLogger* logger = m_pManager != nullptr ? m_pManager->GetLogger() : nullptr;
    if (logger == nullptr)
        return 0;
    if (CProtocol* protocol = logger->GetProtocol(); protocol != nullptr && protocol->IsConnected())
        return 1;
    if (m_transportMode == 2 && port <= 0)
        return 0;
    if (m_pOptions != nullptr)
        logger->SetLookForVek21First(m_pOptions->GetLookForVek21LoggerFirst());
    logger->SetPortSettings(port, 9600, 0, 0, 0, 8, m_transportMode == 2 ? 1 : 2);
    return 1;
}

int CCommunicationsSetupDlg::QueryLogger(int disconnectAfter)
{
    m_connectedAddress.Empty();
    CLogger* logger = m_pManager->GetLogger();
    CString address;
    if (m_transportMode == 1) {
        address = SelectedAddress();
        if (address.IsEmpty())
            return 0;
    }
    if (!logger->ReadStatus(logger->GetCapabilities(), logger->GetVolatileState(), 0, disconnectAfter, address))
        return 0;
    if (m_transportMode == 1) {
        m_connectedAddress = address;
        for (SBluetoothDevice& device : m_shownDevices)
            if (device.m_address == address.GetString())
                device.m_inRange = 1;
        if (m_pOptions != nullptr)
            CGlobalOptions::MarkBluetoothDeviceInRange(m_pOptions->GetBluetoothDevices(), address);
    }
    return 1;
}

CString CCommunicationsSetupDlg::ConnectionText() const
{
    using namespace comms_setup_dlg;
    CString text(GetLoggerTypeName(m_loggerType).c_str());
    if (!m_serialText.IsEmpty() && m_serialText != "0" && m_loggerType != 19)
        text += CString(" (") + FormatCommsUiText(kSerialNumberString, m_serialText) + ")";
    text += " ";
    if (m_transportMode == 0)
        text += LoadCommsUiText(kOnUsbString);
    else if (m_transportMode == 1)
        text += LoadCommsUiText(kOverBluetoothString);
    else
        text += FormatCommsUiText(kOnPortString, PortNumberText(GetSelectedPort()));
    return text;
}

CString CCommunicationsSetupDlg::FailureText(int port) const
{
    using namespace comms_setup_dlg;
    int code = 0;
    CCommsInterpreter* interpreter = m_pManager != nullptr ? m_pManager->GetInterpreter() : nullptr;
    if (interpreter != nullptr && interpreter->GetCode5(&code))
        return FormatCommsUiText(kPortInUseString, PortNumberText(port));
    if (m_transportMode == 0)
        return LoadCommsUiText(kNoUsbAnswerString);
    if (m_transportMode == 1)
        return LoadCommsUiText(kNoBluetoothAnswerString);
    return port > 0 ? FormatCommsUiText(kNoPortAnswerString, PortNumberText(port)) : CString();
}

int CCommunicationsSetupDlg::RunTest(int disconnectAfter, bool forCommand)
{
    using namespace comms_setup_dlg;
    SetDlgItemText(IDC_COMMS_STATUS, LoadCommsUiText(kWorkingString));
    if (m_bReconnectNeeded)
        ResetConnection();
    const int port = PortValueOfMode();
    if (!PreparePort(port)) {
        SetDlgItemText(IDC_COMMS_STATUS, FailureText(port));
        return 0;
    }
    m_bBusy = true;
    int ok = QueryLogger(disconnectAfter);
    m_bBusy = false;
    CLogger* logger = m_pManager->GetLogger();
    if (ok) {
        CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
        m_loggerType = attributes->GetLoggerType();
        m_serialText = attributes->GetIdentityString(0);
        m_probeCount = std::min(attributes->GetProbeCount(), 20);
        if (m_pOptions != nullptr) {
            m_pOptions->SetLastLoggerType(m_loggerType);
            m_pOptions->SetLastLoggerID(m_serialText);
            m_pOptions->SetDefaultNumberOfProbes(attributes->GetProbeCount());
        }
        if (forCommand && m_loggerType == kUnknownLoggerType)
            ok = 0;
    }
    if (!ok) {
        StopPolling(true);
        m_bReconnectNeeded = true;
        SetDlgItemText(IDC_COMMS_STATUS, FailureText(port));
        return 0;
    }
    SetDlgItemText(IDC_COMMS_STATUS, forCommand ? CString() : ConnectionText());
    return 1;
}

int CCommunicationsSetupDlg::OnTestConnection()
{
    if (m_bBusy || m_pManager == nullptr)
        return 0;
    const int ok = RunTest(0, false);
    m_bConnectionTested = ok != 0;
    EnableAfterExchange();
    return ok;
}

void CCommunicationsSetupDlg::SetControlsEnabled(bool enabled)
{
    for (const UINT id : {IDC_COMMS_USB, IDC_COMMS_BLUETOOTH, IDC_COMMS_SERIAL, IDC_COMMS_PORT_LIST, IDC_COMMS_TEST,
                          IDC_COMMS_FIND, IDC_COMMS_DETAILS, IDC_COMMS_BLUETOOTH_MODULE, IDC_COMMS_CHECK_FILE_SYSTEM,
                          IDC_COMMS_DIAGNOSTICS})
        EnableDlgItem(static_cast<int>(id), enabled ? TRUE : FALSE);
}

void CCommunicationsSetupDlg::EnableAfterExchange()
{
    SetControlsEnabled(true);
    EnableDlgItem(IDC_COMMS_PORT_LIST, m_transportMode == 2);
    EnableDlgItem(IDC_COMMS_FIND, !IsDlgButtonChecked(IDC_COMMS_BLUETOOTH));
    EnableDlgItem(IDC_COMMS_BLUETOOTH_MODULE, ModuleButtonAllowed());
    EnableDlgItem(IDC_COMMS_CHECK_FILE_SYSTEM, IsDlgButtonChecked(IDC_COMMS_USB) != 0);
}

void CCommunicationsSetupDlg::OnFindLogger()
{
    using namespace comms_setup_dlg;
    if (m_bBusy || m_pManager == nullptr)
        return;
    SetControlsEnabled(false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    ResetConnection();
    bool found = false;
    auto* list = GetDlgItemAs<QComboBox>(IDC_COMMS_PORT_LIST);
    const int previous = list->currentIndex();
    if (m_transportMode == 0) {
        found = RunTest(0, false) != 0;
    } else if (m_transportMode == 2) {
        for (int i = 0; i < list->count() && !found && m_pendingAction == kNoAction; ++i) {
            list->setCurrentIndex(i);
            m_bReconnectNeeded = true;
            found = RunTest(0, false) != 0;
        }
    }
    if (!found) {
        StopPolling(true);
        m_bReconnectNeeded = true;
        SetDlgItemText(IDC_COMMS_STATUS, LoadCommsUiText(kNotFoundString));
        list->setCurrentIndex(previous);
    }
    m_bConnectionTested = found;
    QGuiApplication::restoreOverrideCursor();
    EnableAfterExchange();
}

void CCommunicationsSetupDlg::CloseDetails()
{
    KillTimer(kPollTimer);
    m_bDetailsShown = false;
    SetDlgItemText(IDC_COMMS_DETAILS, CString("&Details >>"));
}

void CCommunicationsSetupDlg::OnShowDetails()
{
    if (m_bBusy)
        return;
    if (m_bDetailsShown) {
        if (m_bInTimer)
            m_pendingAction = kCloseDetails;
        else
            CloseDetails();
        return;
    }
    if (!m_bConnectionTested && !OnTestConnection())
        return;
    m_bDetailsShown = true;
    SetDlgItemText(IDC_COMMS_DETAILS, CString("&Details <<"));
    SetTimer(kPollTimer, 1000);
}

bool CCommunicationsSetupDlg::DeferToTimer(int action)
{
    if (m_bInTimer) {
        m_pendingAction = action;
        return true;
    }
    if (m_bDetailsShown)
        CloseDetails();
    return false;
}

int CCommunicationsSetupDlg::ReadTypeForCommand(int mode, int disconnectAfter)
{
    const int kept = m_transportMode;
    if (mode != m_transportMode) {
        m_transportMode = mode;
        m_bReconnectNeeded = true;
    }
    const int ok = m_pManager != nullptr && !m_bBusy ? RunTest(disconnectAfter, true) : 0;
    if (kept != m_transportMode) {
        m_transportMode = kept;
        m_bReconnectNeeded = true;
    }
    return ok;
}

void CCommunicationsSetupDlg::OnBluetoothModule()
{
    using namespace comms_setup_dlg;
    const int mode = m_bModuleOverSerial && m_transportMode == 2 ? 2 : 0;
    if (ReadTypeForCommand(mode, 0)) {
        if (IsTypeOf(m_loggerType, {23, 24, 25, 26})) {
            CBlueToothSetupDlg dialog(this, m_pManager->GetLogger());
            dialog.DoModal();
        } else {
            AfxMessageBox(LoadCommsUiText(kNotSupportedString), MB_OK | MB_ICONEXCLAMATION);
        }
    }
    m_bReconnectNeeded = true;
    EnableAfterExchange();
}

void CCommunicationsSetupDlg::OnCheckFileSystem()
{
    using namespace comms_setup_dlg;
    if (ReadTypeForCommand(0, 1)) {
        if (m_loggerType == 26) {
            CCheckFileSystemDlg dialog(this, m_pManager->GetLogger());
            dialog.DoModal();
        } else {
            AfxMessageBox(LoadCommsUiText(kNotSupportedString), MB_OK | MB_ICONEXCLAMATION);
        }
    }
    m_bReconnectNeeded = true;
    EnableAfterExchange();
}

void CCommunicationsSetupDlg::OnDiagnostics()
{
    using namespace comms_setup_dlg;
    if (ReadTypeForCommand(m_transportMode, 0)) {
        const int type = m_loggerType;
        const bool supported = type == 10 || type == 15 || (type >= 16 && type <= 20) || (type >= 22 && type <= 26);
        if (!supported)
            AfxMessageBox(LoadCommsUiText(kNotSupportedString), MB_OK | MB_ICONEXCLAMATION);
        else if (m_diagnostics)
            m_diagnostics(m_serialText, type);
    }
    m_bReconnectNeeded = true;
    EnableAfterExchange();
}

void CCommunicationsSetupDlg::OnTimer(UINT_PTR id)
{
    if (id != kPollTimer || m_bBusy)
        return;
    m_bInTimer = true;
    if (m_bDetailsShown && m_pendingAction == kNoAction && m_bReconnectNeeded)
        CloseDetails();
    const int action = m_pendingAction;
    m_pendingAction = kNoAction;
    switch (action) {
    case kCloseDetails:
        CloseDetails();
        if (m_pManager != nullptr)
            m_pManager->SetCancelFlag(0);
        break;
    case kFind: CloseDetails(); OnFindLogger(); break;
    case kTest: CloseDetails(); m_bConnectionTested = OnTestConnection() != 0; break;
    case kDiagnostics: CloseDetails(); OnDiagnostics(); break;
    case kModule: CloseDetails(); OnBluetoothModule(); break;
    case kCheckFiles: CloseDetails(); OnCheckFileSystem(); break;
    case kOk:
    case kCancel:
        if (!m_bSearching) {
            KillTimer(kPollTimer);
            m_bInTimer = false;
            if (action == kOk)
                FinishOk();
            else
                FinishCancel();
            return;
        }
        m_pendingAction = action;
        break;
    default: break;
    }
    m_bInTimer = false;
}

void CCommunicationsSetupDlg::FinishOk()
{
    KillTimer(kPollTimer);
    if (m_pOptions != nullptr) {
        m_pOptions->SetPort(GetSelectedPort() > 0 ? GetSelectedPort() : m_port);
        m_pOptions->SetConnectionMethod(m_transportMode);
        m_pOptions->SetBluetoothAddress(SelectedAddress());
        std::vector<SBluetoothDevice> known;
        for (const SBluetoothDevice& device : m_shownDevices)
            if (device.m_type < 27)
                known.push_back(device);
        m_pOptions->GetBluetoothDevices() = known;
    }
    if (m_pManager != nullptr)
        m_pManager->DisconnectLogger();
    if (m_pOptions != nullptr)
        m_pOptions->Save();
    EndDialog(IDOK);
}

void CCommunicationsSetupDlg::FinishCancel()
{
    KillTimer(kPollTimer);
    if (m_pManager != nullptr)
        m_pManager->DisconnectLogger();
    EndDialog(IDCANCEL);
}

void CCommunicationsSetupDlg::OnOK()
{
    m_bReconnectNeeded = true;
    m_pendingAction = kOk;
    StopPolling(true);
    QThread::msleep(10);
    if (!m_bBusy && !m_bSearching && !m_bInTimer) {
        m_pendingAction = kNoAction;
        FinishOk();
        return;
    }
    // The running exchange ends first; with the details polling, the next
    // tick carries the OK out. Otherwise the request is dropped.
    if (!m_bDetailsShown && !m_bSearching)
        m_pendingAction = kNoAction;
}

void CCommunicationsSetupDlg::OnCancel()
{
    m_bReconnectNeeded = true;
    m_pendingAction = kCancel;
    StopPolling(true);
    QThread::msleep(10);
    if (!m_bBusy && !m_bSearching && !m_bInTimer) {
        m_pendingAction = kNoAction;
        FinishCancel();
        return;
    }
    if (!m_bDetailsShown && !m_bSearching)
        m_pendingAction = kNoAction;
}
