/*
 * Lets the user choose how a logger is reached (0 USB, 1 Bluetooth, 2 serial port), tries the
 * connection, shows live details and stores the choice on OK. RunTest and UpdateDetails do the
 * exchanges, both reading the logger through QueryLogger. A changed choice or a failure sets
 * m_bReconnectNeeded, and ResetConnection later makes a fresh logger and registers the handlers
 * again. Requests can come in while an exchange or a search runs, so m_bBusy, m_bSearching and
 * m_bInTimer turn them away or park them in m_pendingAction for OnTimer or the end of the search.
 */
#include "kalvix/comms/ui/communications_setup_dlg.h"
#include "kalvix/comms/ui/window_message_pump.h"
#include "kalvix/comms/transport/serial_port.h"

#include "kalvix/comms/bluetooth/bluetooth_device.h"
#include "kalvix/comms/layer/comms_event_handler.h"
#include "kalvix/comms/layer/comms_interpreter.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/comms_manager_host.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/protocol/protocol.h"
#include "kalvix/comms/transport/port_functions.h"
#include "grid/grid.h"
#include "kalvix/comms/bluetooth/bluetooth_device_list.h"
#include "kalvix/comms/bluetooth/bluetooth_manager.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/comms/ui/bluetooth_list_grid.h"
#include "kalvix/comms/ui/bluetooth_setup_dlg.h"
#include "kalvix/comms/ui/logger_details_grids.h"
#include "kalvix/comms/ui/logger_statistics_dlg.h"
#include "kalvix/controls/ui/buttons/flashing_button.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/logger_statistics.h"
#include "kalvix/logger/logger_types.h"
#include "kalvix/logger/probe_profile.h"
#include "platform/afx/datetime.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/popup_menu.h"
#include "kalvix/comms/ui/check_file_system_dlg.h"
#include "kalvix/comms/ui/comms_ui_texts.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_volatile.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextDocument>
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
constexpr UINT kNoBluetoothAdapterString = 61971;
constexpr UINT kNoBluetoothServerString = 61972;
constexpr UINT kBluetoothPortTakenString = 61973;
constexpr UINT kNotFoundString = 708;
constexpr UINT kNotSupportedString = 1946;
// RunTest treats this type as a failure when a command needs to know the logger, while a plain
// connection test accepts it. FinishOk stores only devices whose type lies below the same number.
constexpr int kUnknownLoggerType = 27;
constexpr UINT kSearchingCaptionString = 5661;
constexpr UINT kSetupBannerFirstString = 1974;
constexpr UINT kSetupBannerSecondString = 1978;
constexpr UINT kSetupBannerThirdString = 1975;
constexpr UINT kRemoveDeviceString = 892;
constexpr UINT kRemoveAllDevicesString = 5554;
constexpr UINT kDetailsWidthsString = 687;
constexpr UINT kMeasuringRangeString = 38601;
// The details are polled ten times less often over Bluetooth than over USB or a serial port. The
// timer is started anew after each finished poll, so a slow exchange stretches the interval and
// polls do not pile up.
constexpr int kBluetoothPollMs = 5000;
constexpr int kCablePollMs = 500;
constexpr UINT kSearchPictures[] = {4644, 4645, 4646, 4647};

// Holds the replaceable search in a function-local static, made on first use. While it is empty,
// OnSearchBluetooth takes the built-in search and first checks that Bluetooth is ready; with a
// replacement set, that check is skipped.
CommsSetupBluetoothSearch& BluetoothSearch()
{
    static CommsSetupBluetoothSearch search;
    return search;
}

CommsSetupDeviceRemover& DeviceRemover()
{
    static CommsSetupDeviceRemover remover;
    return remover;
}

// A date as a count of days with the time of day as fraction, so that 2.25 is six in the morning
// of day 2. The device lists are merged with this stamp.
double NowAsDate()
{
    return COleDateTime::GetCurrentTime().m_dt;
}

CString DetailsLabel(UINT id)
{
    return LoadCommsUiText(id);
}

CommsSetupPortLister& PortLister()
{
    static CommsSetupPortLister lister;
    return lister;
}

// The listing by class is tried first and the one by opening steps in when it finds nothing. With
// byOpening set, the class listing is not asked at all. The result may be unsorted or hold a port
// twice; FillPortList puts that right.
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

void SetCommsSetupBluetoothSearch(CommsSetupBluetoothSearch search)
{
    comms_setup_dlg::BluetoothSearch() = std::move(search);
}

void SetCommsSetupDeviceRemover(CommsSetupDeviceRemover remover)
{
    comms_setup_dlg::DeviceRemover() = std::move(remover);
}

// Without the application's communications manager no dialog is shown and the caller gets
// IDCANCEL, the same answer as when the user cancels. Mode 1 makes the dialog start a search by
// itself as soon as it is up.
int RunCommunicationsSetup(QWidget* parent, std::function<void(const CString&, int)> diagnostics, int mode)
{
    IAppServices* services = GetAppServices();
    if (services == nullptr || services->GetCommsManager() == nullptr)
        return IDCANCEL;
    CCommunicationsSetupDlg dialog(services->GetCommsManager(), parent, services->GetGlobalOptions());
    dialog.SetDiagnosticsRunner(std::move(diagnostics));
    dialog.SetMode(mode);
    return static_cast<int>(dialog.DoModal());
}

CCommunicationsSetupDlg::CCommunicationsSetupDlg(CCommsManager* manager, QWidget* parent, CGlobalOptions* options)
    : CResizingDialog(IDD_COMMUNICATIONS_SETUP, parent), m_pManager(manager), m_pOptions(options)
{
}

// The handlers registered in ResetConnection capture this dialog, while the manager belongs to the
// caller and lives on. They must be removed here, or a later event would call into a destroyed
// object.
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
    // The three transports stand in groups of their own, so one button
    // group keeps exactly one of them chosen.
    auto* transports = new QButtonGroup(this);
    auto radio = [this, transports](UINT id, const char* text) {
        auto* made = new QRadioButton(QString::fromLatin1(text), this);
        AddControl(made, static_cast<int>(id));
        transports->addButton(made);
        // clicked comes from the user and not from setting the checked state in code, which is why
        // OnInitDialog calls OnTransportChanged itself after choosing a button.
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
    m_deviceGrid = new CBluetoothListGrid(this);
    AddControl(m_deviceGrid, IDC_COMMS_DEVICE_LIST);
    bluetoothLayout->addWidget(m_deviceGrid, 1, 0, 1, 2, Qt::AlignLeft | Qt::AlignTop);
    auto* emptyText = new QLabel(QStringLiteral("No Bluetooth loggers found yet"), this);
    AddControl(emptyText, IDC_COMMS_EMPTY_LIST_TEXT);
    emptyText->hide();
    m_searchAnimation = new CFlashingButton(IDC_COMMS_SEARCH_ANIMATION, this);
    AddControl(m_searchAnimation, IDC_COMMS_SEARCH_ANIMATION);
    m_searchAnimation->setFixedSize(40, 40);
    m_searchAnimation->hide();
    bluetoothLayout->addWidget(m_searchAnimation, 1, 2, Qt::AlignTop);
    m_searchBanner = new CFlashingButton(IDC_COMMS_SEARCH_BANNER, this);
    AddControl(m_searchBanner, IDC_COMMS_SEARCH_BANNER);
    m_searchBanner->setMinimumHeight(36);
    m_searchBanner->hide();
    bluetoothLayout->addWidget(m_searchBanner, 2, 0, 1, 3);
    layout->addWidget(bluetooth);
    connect(m_deviceGrid, &CBluetoothListGrid::rowSelected, this, [this](int) { OnPortChanged(); });
    connect(m_deviceGrid, &CBluetoothListGrid::rowRightClicked, this, [this](int row, QPoint point) {
        OnDeviceContextMenu(row, m_deviceGrid->viewport()->mapToGlobal(point));
    });

    auto* serial = new QGroupBox(this);
    AddControl(serial, IDC_COMMS_SERIAL_FRAME);
    auto* serialLayout = new QGridLayout(serial);
    serialLayout->addWidget(radio(IDC_COMMS_SERIAL, "Serial &port"), 0, 0);
    // Shares the grid cell of the serial radio button. ApplyVisibility shows one of the two: the
    // plain label when serial is the only transport offered, since a single radio button would
    // leave nothing to choose.
    auto* only = new QLabel(QStringLiteral("Serial port"), this);
    AddControl(only, IDC_COMMS_SERIAL_ONLY);
    only->hide();
    serialLayout->addWidget(only, 0, 0);
    auto* ports = new QComboBox(this);
    AddControl(ports, IDC_COMMS_PORT_LIST);
    // activated is emitted for a choice by the user and not for setCurrentIndex. Code that selects
    // a port itself, as OnFindLogger does, must therefore set m_bReconnectNeeded on its own.
    connect(ports, QOverload<int>::of(&QComboBox::activated), this, [this](int) { OnPortChanged(); });
    serialLayout->addWidget(ports, 0, 1);
    serialLayout->addWidget(button(IDC_COMMS_FIND, "&Find Logger"), 0, 2);
    layout->addWidget(serial);

    auto* lower = new QGroupBox(this);
    AddControl(lower, IDC_COMMS_LOWER_FRAME);
    auto* lowerLayout = new QGridLayout(lower);
    // A line a logger: a search that finds several names each on its own
    // line (three in view, more scroll).
    auto* status = new QPlainTextEdit(this);
    status->setReadOnly(true);
    status->setLineWrapMode(QPlainTextEdit::NoWrap);
    status->setFixedHeight(status->fontMetrics().lineSpacing() * 3 + 2 * status->frameWidth() +
                           static_cast<int>(2 * status->document()->documentMargin()));
    AddControl(status, IDC_COMMS_STATUS);
    lowerLayout->addWidget(status, 0, 0, 1, 3);
    lowerLayout->addWidget(button(IDC_COMMS_TEST, "&Test"), 1, 0);
    lowerLayout->addWidget(button(IDC_COMMS_DETAILS, "&Details >>"), 2, 2);
    lowerLayout->addWidget(button(IDC_COMMS_BLUETOOTH_MODULE, "Bluetooth &Module..."), 1, 2);
    lowerLayout->addWidget(button(IDC_COMMS_CHECK_FILE_SYSTEM, "&Check File System..."), 2, 0, 1, 2);
    lowerLayout->addWidget(button(IDC_COMMS_DIAGNOSTICS, "&Diagnostics..."), 1, 1);
    layout->addWidget(lower);

    // One container holds both grids, so ShowDetailsGrids can take the whole details part out of
    // the layout by hiding a single widget.
    auto* details = new QWidget(this);
    AddControl(details, IDC_COMMS_DETAILS_FRAME);
    auto* detailsLayout = new QVBoxLayout(details);
    detailsLayout->setContentsMargins(0, 0, 0, 0);
    detailsLayout->setSpacing(10);
    m_detailsGrid = new CGXGrid(details);
    AddControl(m_detailsGrid, IDC_COMMS_DETAILS_GRID);
    detailsLayout->addWidget(m_detailsGrid);
    m_readingsGrid = new CGXGrid(details);
    AddControl(m_readingsGrid, IDC_COMMS_READINGS_GRID);
    detailsLayout->addWidget(m_readingsGrid);
    details->hide();
    layout->addWidget(details);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(button(IDOK, "OK"));
    buttons->addWidget(button(IDCANCEL, "Cancel"));
    buttons->addWidget(button(IDHELP, "Help"));
    layout->addLayout(buttons);

    // The command buttons ask DeferToTimer first. Pressed during a timer tick, they would
    // otherwise start a second exchange on the logger that the tick is still using; the action is
    // noted and run at the end of that tick. The Details button needs no such test, as
    // OnShowDetails makes it itself.
    connect(GetDlgItemAs<QPushButton>(IDC_COMMS_TEST), &QPushButton::clicked, this, [this] {
        if (!DeferToTimer(kTest))
            m_bConnectionTested = OnTestConnection() != 0;
    });
    connect(GetDlgItemAs<QPushButton>(IDC_COMMS_FIND), &QPushButton::clicked, this, [this] {
        if (!DeferToTimer(kFind))
            OnFindLogger();
    });
    connect(GetDlgItemAs<QPushButton>(IDC_COMMS_DETAILS), &QPushButton::clicked, this, [this] { OnShowDetails(); });
    connect(GetDlgItemAs<QPushButton>(IDC_COMMS_BLUETOOTH_SEARCH), &QPushButton::clicked, this,
            [this] { OnSearchBluetooth(); });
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
    connect(GetDlgItemAs<QPushButton>(IDHELP), &QPushButton::clicked, this, [] {
        if (IAppServices* services = GetAppServices())
            services->ShowDialogHelp(IDD_COMMUNICATIONS_SETUP);
    });
}

BOOL CCommunicationsSetupDlg::OnInitDialog()
{
    using namespace comms_setup_dlg;
    CResizingDialog::OnInitDialog();
    // The controls must exist before the rest of this method runs: the port list, the device grid
    // and the visibility rules look them up by id or use the grid pointers set there.
    BuildControls();
    int storedMode = 2;
    if (m_pOptions != nullptr) {
        m_port = m_pOptions->GetPort();
        MergeBluetoothDeviceLists(m_pOptions->GetBluetoothDevices(), {}, m_shownDevices, true, NowAsDate());
        m_storedAddress = m_pOptions->GetBluetoothAddress();
        storedMode = m_pOptions->GetConnectionMethod();
        m_bModuleOverSerial = m_pOptions->GetAllowEnablingBluetoothViaSerial() != 0;
        m_bBluetoothEnabled = m_pOptions->GetEnableBluetooth() != 0;
    }
    ICommsManagerHost* host = GetCommsManagerHost();
    m_bUsbAttached = host != nullptr && host->IsUsbLoggerAttached();
    // Comes after m_port has been read from the options, because the stored port decides which
    // entry is selected.
    FillPortList();

    // A USB logger on the cable wins over whatever was stored; a USB choice
    // without one, and Bluetooth while it is switched off, fall back to the
    // serial port.
    m_transportMode = storedMode;
    // With a logger on the cable, a stored 1 or 2 becomes 0. Without one, a stored 0 becomes 2,
    // and so does a stored 1 while Bluetooth is switched off.
    if (m_bUsbAttached)
        m_transportMode = 0;
    else if (m_transportMode == 0)
        m_transportMode = 2;
    if (m_transportMode == 1 && !m_bBluetoothEnabled)
        m_transportMode = 2;
    // The value indexes the three-entry radios array below, so a stored number outside 0 to 2 must
    // not get through; a stored 7, for example, becomes 2.
    if (m_transportMode < 0 || m_transportMode > 2)
        m_transportMode = 2;

    if (m_bBluetoothEnabled) {
        for (const UINT picture : kSearchPictures) {
            auto* look = new SAppearanceInfo;
            look->pBitmap = new CBitmap;
            look->bOwnsBitmap = 1;
            // A picture that cannot be loaded is released here and its ownership flag cleared, so
            // the appearance does not point to an empty bitmap. The appearance is still added,
            // which keeps the number of animation steps the same.
            if (!LoadMappedBitmap(look->pBitmap, picture)) {
                delete look->pBitmap;
                look->pBitmap = nullptr;
                look->bOwnsBitmap = 0;
            }
            m_searchAnimation->AddAppearance(look);
        }
        m_searchAnimation->m_nFlashPeriod = 250;
        auto* banner = new SAppearanceInfo;
        banner->clrBackground = 0xFFFFFF;
        banner->clrText = 0;
        banner->bBorder = 1;
        banner->clrBorder = 0;
        banner->strText = LoadCommsUiText(kSetupBannerFirstString) + " " + LoadCommsUiText(kSetupBannerSecondString) + " " +
                          LoadCommsUiText(kSetupBannerThirdString);
        m_searchBanner->AddAppearance(banner);
        m_searchBanner->m_nFlashPeriod = 20;
    }
    InitBluetoothDeviceGrid(m_deviceGrid);
    for (CGXGrid* grid : {m_detailsGrid, m_readingsGrid}) {
        grid->Initialize();
        grid->SetReadOnly(TRUE);
        grid->EnableCellSelection(FALSE);
        grid->EnableRowSizing(FALSE);
        grid->EnableColSizing(FALSE);
        grid->HideCols(0, 0, FALSE);
    }
    ApplyVisibility();
    const UINT radios[] = {IDC_COMMS_USB, IDC_COMMS_BLUETOOTH, IDC_COMMS_SERIAL};
    CheckDlgButton(static_cast<int>(radios[m_transportMode]), 1);
    // Reads the radio button checked just above and enables the controls that belong to it. It
    // also sets m_bReconnectNeeded, which ResetConnection clears again further down, so the dialog
    // opens with a fresh logger and no reconnection due.
    OnTransportChanged();
    CloseDetails();
    if (m_bBluetoothEnabled)
        FillDeviceList();
    ResetConnection();
    if (m_nMode == 1)
        QMetaObject::invokeMethod(this, [this] { StartLoggerSearch(); }, Qt::QueuedConnection);
    return TRUE;
}

// Entry for the search that starts by itself. Transport 1 searches for Bluetooth devices; USB and
// serial share OnFindLogger, which tells the two apart.
void CCommunicationsSetupDlg::StartLoggerSearch()
{
    if (m_bBusy || m_bSearching)
        return;
    if (m_transportMode == 1)
        OnSearchBluetooth();
    else
        OnFindLogger();
}

// Fills the combo box with the port number as item data, so GetSelectedPort does not have to parse
// the text. The stored port is selected if it is listed, otherwise the first one, or nothing when
// the list is empty.
void CCommunicationsSetupDlg::FillPortList()
{
    using namespace comms_setup_dlg;
    const bool byOpening = m_pOptions != nullptr && m_pOptions->GetUsePrevioueComPortDetectionMethod() != 0;
    std::vector<unsigned> ports = PortLister() ? PortLister()(byOpening) : SystemPorts(byOpening);
    // unique removes only neighbours that are equal, so the sort has to come first. Ports 4, 1, 4
    // become 1, 4; with 4 stored, index 1 is selected, and with 9 stored, index 0.
    std::sort(ports.begin(), ports.end());
    ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
    auto* list = GetDlgItemAs<QComboBox>(IDC_COMMS_PORT_LIST);
    list->clear();
    const CString prefix = LoadCommsUiText(kPortPrefixString);
    int selected = ports.empty() ? -1 : 0;
    for (size_t i = 0; i < ports.size(); ++i) {
        const int port = static_cast<int>(ports[i]);
        // The device beside the port's name, so that two ports can be told
        // apart (a USB adapter from the board's own, a simulator's).
        QString text = QString::fromLocal8Bit((prefix + PortNumberText(port)).GetString());
        if (const std::string device = SerialDevicePath(port); !device.empty())
            text += QStringLiteral(" (%1)").arg(QString::fromStdString(device));
        list->addItem(text, port);
        if (port == m_port)
            selected = static_cast<int>(i);
    }
    list->setCurrentIndex(selected);
}

void CCommunicationsSetupDlg::FillDeviceList()
{
    RefreshDeviceGrid(m_storedAddress);
}

void CCommunicationsSetupDlg::RefreshDeviceGrid(const CString& address)
{
    // The grid keeps clear of the search button where the button stands
    // beside it, and of the banner below it. Above the grid (as this
    // dialog's layout has it) the button takes nothing of its width.
    const QWidget* search = GetDlgItem(IDC_COMMS_BLUETOOTH_SEARCH);
    SBluetoothGridLimits limits;
    // Both tests must hold: the button starts to the right of the grid's left edge and reaches
    // below the grid's top. With the button at x 300 and the grid at x 10, the grid may be 286
    // wide; with the button above it, the limit is 2000.
    const bool searchBeside = search != nullptr && search->x() > m_deviceGrid->x() + 4 &&
                              search->geometry().bottom() > m_deviceGrid->y();
    limits.width = searchBeside ? search->x() - m_deviceGrid->x() - 4 : 2000;
    limits.height = 180;
    const QWidget* emptyText = GetDlgItem(IDC_COMMS_EMPTY_LIST_TEXT);
    const CString empty = emptyText != nullptr ? GetDlgItemText(IDC_COMMS_EMPTY_LIST_TEXT) : CString();
    FillBluetoothDeviceGrid(m_deviceGrid, m_shownDevices, limits, empty, address);
    if (address != m_storedAddress)
        m_bReconnectNeeded = true;
    EnableDlgItem(IDC_COMMS_DEVICE_LIST, m_transportMode == 1);
}

// Grid rows count from 1, with row 0 for the titles, while m_shownDevices counts from 0: row 3 is
// entry 2. No selection, or a row beyond the list, gives an empty address, which QueryLogger takes
// as a failure.
CString CCommunicationsSetupDlg::SelectedAddress() const
{
    const int row = GetSelectedBluetoothDeviceRow(m_deviceGrid);
    if (row <= 0 || static_cast<size_t>(row) > m_shownDevices.size())
        return CString();
    return CString(m_shownDevices[static_cast<size_t>(row - 1)].m_address.c_str());
}

// Works from what was found at opening: whether a USB logger is attached and what the options
// allow. It shows and hides only; whether a visible control can be used is decided in
// OnTransportChanged and EnableAfterExchange.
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
    // Bluetooth must be enabled, and there must be a wired way to the module: an attached USB
    // logger, or the option that allows it over the serial port.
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

// Takes the transport from the radio buttons, falling back to serial when neither of the others is
// checked. The old connection is not closed here; the flag makes the next exchange start with
// ResetConnection.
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

// Drops the current logger, makes a new one for the chosen transport and registers the two
// handlers where they are missing. A CLogger pointer fetched before this call must not be used
// after it, so callers ask the manager for the logger again.
void CCommunicationsSetupDlg::ResetConnection()
{
    m_bReconnectNeeded = false;
    if (m_pManager == nullptr)
        return;
    m_pManager->DisconnectLogger();
    m_pManager->CreateLogger();
    if (CLogger* logger = m_pManager->GetLogger())
        logger->SetTransportType(m_transportMode);
    // StopPolling sets the ids back to -1. The test keeps repeated resets from registering the
    // same handler twice, which would show each record twice.
    if (m_statusRegistration < 0)
        m_statusRegistration = m_pManager->RegisterEventHandler(kCommsEventStatusCode, [this](const SCommsManagerEvent&) {
            OnStatusCode();
            return 1;
        });
    if (m_recordRegistration < 0)
        m_recordRegistration = m_pManager->RegisterEventHandler(
            kCommsEventDataRecord, [this](const SCommsManagerEvent& event) { return OnDataRecord(event); });
}

// Ends the polling and removes both handlers; with abort set, it also tells the logger to break
// off. After this no events reach the dialog until ResetConnection has run, so callers that stay
// open set m_bReconnectNeeded as well.
void CCommunicationsSetupDlg::StopPolling(bool abort)
{
    // A pending OK or Cancel is carried out by a timer tick, so the timer has to survive in that
    // case.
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

// The port number as the logger settings expect it: 0 for USB, -1 for Bluetooth and the selected
// port for serial. On serial, 0 means that no port is selected, and PreparePort refuses it.
int CCommunicationsSetupDlg::PortValueOfMode() const
{
    return m_transportMode == 0 ? 0 : m_transportMode == 1 ? -1 : GetSelectedPort();
}

int CCommunicationsSetupDlg::PreparePort(int port)
{
    CLogger* logger = m_pManager != nullptr ? m_pManager->GetLogger() : nullptr;
    if (logger == nullptr)
        return 0;
    // A connected logger keeps its settings, whatever port was passed in. To move to another port
    // the caller must first go through ResetConnection; otherwise the next question would still
    // reach the old logger.
    if (CProtocol* protocol = logger->GetProtocol(); protocol != nullptr && protocol->IsConnected())
        return 1;
    if (m_transportMode == 2 && port <= 0)
        return 0;
    if (m_pOptions != nullptr)
        logger->SetLookForVek21First(m_pOptions->GetLookForVek21LoggerFirst());
    logger->SetPortSettings(port, 9600, 0, 0, 0, 8, m_transportMode == 2 ? 1 : 2);
    return 1;
}

// Reads status, capabilities and volatile state into the logger's own objects, where the callers
// pick them up. The manager and its logger must exist. Over Bluetooth a device has to be selected;
// without one the answer is 0 before the logger is touched.
int CCommunicationsSetupDlg::QueryLogger(int disconnectAfter, int withReadings)
{
    m_connectedAddress.Empty();
    CLogger* logger = m_pManager->GetLogger();
    CString address;
    if (m_transportMode == 1) {
        address = SelectedAddress();
        if (address.IsEmpty())
            return 0;
    }
    if (!logger->ReadStatus(logger->GetCapabilities(), logger->GetVolatileState(), withReadings, disconnectAfter,
                            address))
        return 0;
    if (m_transportMode == 1) {
        // Set after a Bluetooth read that succeeded and emptied at the start of each query, so
        // FullDetailsRead can pass it on as the address that has just answered. The answer also
        // proves the device in range, in the list shown and in the options.
        m_connectedAddress = address;
        for (SBluetoothDevice& device : m_shownDevices)
            if (device.m_address == address.GetString())
                device.m_inRange = 1;
        if (m_pOptions != nullptr)
            CGlobalOptions::MarkBluetoothDeviceInRange(m_pOptions->GetBluetoothDevices(), address);
        RefreshDeviceGrid(address);
    }
    return 1;
}

// Builds the type name, the serial number in parentheses, then the transport. The number is left
// out when it is empty or "0", and for type 19. The type and number come from the last successful
// read, the transport from the current choice.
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

// Picks the most specific reason first: a port in use as reported by the interpreter, then the
// logger's advice on port access for serial, then the plain text of the transport. On serial
// without a valid port the text is empty.
CString CCommunicationsSetupDlg::FailureText(int port) const
{
    using namespace comms_setup_dlg;
    int code = 0;
    CCommsInterpreter* interpreter = m_pManager != nullptr ? m_pManager->GetInterpreter() : nullptr;
    if (interpreter != nullptr && interpreter->GetCode5(&code))
        return FormatCommsUiText(kPortInUseString, PortNumberText(port));
    // A serial port this user may not open: how to be let in.
    if (const CLogger* logger = m_pManager != nullptr ? m_pManager->GetLogger() : nullptr;
        logger != nullptr && m_transportMode == 2 && !logger->GetPortAccessAdvice().IsEmpty())
        return logger->GetPortAccessAdvice();
    if (m_transportMode == 0)
        return LoadCommsUiText(kNoUsbAnswerString);
    if (m_transportMode == 1)
        return LoadCommsUiText(kNoBluetoothAnswerString);
    return port > 0 ? FormatCommsUiText(kNoPortAnswerString, PortNumberText(port)) : CString();
}

// Writes the reason into why only when it returns true, so why must point to a string and stays as
// it was when Bluetooth is ready.
bool CCommunicationsSetupDlg::IsBluetoothUnavailable(CString* why)
{
    using namespace comms_setup_dlg;
    const EBluetoothReadiness readiness = CheckBluetoothReadiness();
    if (readiness == EBluetoothReadiness::kReady)
        return false;
    if (readiness == EBluetoothReadiness::kPortTaken) {
        const CBluetoothManager* manager = CBluetoothManager::ApplicationManager();
        *why = FormatCommsUiText(kBluetoothPortTakenString,
                                 CString(std::to_string(manager != nullptr ? manager->GetServerPort() : 0).c_str()));
        return true;
    }
    *why = LoadCommsUiText(readiness == EBluetoothReadiness::kNoAdapter ? kNoBluetoothAdapterString
                                                                         : kNoBluetoothServerString);
    return true;
}

// For Bluetooth the adapter and the server are checked before the logger is blamed: without them
// no logger could have answered.
CString CCommunicationsSetupDlg::TestFailureText(int port)
{
    CString why;
    if (m_transportMode == 1 && IsBluetoothUnavailable(&why))
        return why;
    return FailureText(port);
}

// One complete attempt: reconnect if due, set the port, read, and show the outcome in the status
// box. Callers must have checked that there is a manager and that nothing is busy.
// m_bConnectionTested is left to them, since a test made for a command does not count as one the
// user asked for.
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
    // While this is set, OnTimer, OnTestConnection, OnFindLogger and OnShowDetails return at once,
    // and OK or Cancel do not end the dialog, so nothing replaces the logger during the read.
    m_bBusy = true;
    int ok = QueryLogger(disconnectAfter);
    m_bBusy = false;
    CLogger* logger = m_pManager->GetLogger();
    if (ok) {
        CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
        m_loggerType = attributes->GetLoggerType();
        m_serialText = attributes->GetIdentityString(0);
        // The dialog works with at most 20 channels, while the options get the full number: for a
        // logger that reports 24, m_probeCount is 20 and the stored default is 24.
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
        // The failed logger is aborted and its handlers removed, and the flag makes the next
        // attempt begin with a new one instead of the state left behind here.
        StopPolling(true);
        m_bReconnectNeeded = true;
        SetDlgItemText(IDC_COMMS_STATUS, TestFailureText(port));
        return 0;
    }
    // Before a command the status box is emptied, because the command shows its own window or
    // message next.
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

// Enables everything first and then takes back what the transport does not allow. These conditions
// repeat those of OnTransportChanged and have to change with them. The device list and the search
// button are not covered, so OnSearchBluetooth calls both methods.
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
        // Every port is tried: each logger that answers is named, and the
        // first one found stays selected and connected.
        int first = -1;
        CString shown;
        // OK or Cancel pressed during the search sets m_pendingAction, which ends the loop before
        // the next port is tried.
        for (int i = 0; i < list->count() && m_pendingAction == kNoAction; ++i) {
            list->setCurrentIndex(i);
            // Needed for each port: PreparePort leaves a connected logger as it is, so without a
            // reset the second port's test would still talk to the logger found on the first.
            m_bReconnectNeeded = true;
            if (RunTest(0, false) == 0)
                continue;
            if (first < 0)
                first = i;
            shown += (shown.IsEmpty() ? CString() : CString("\n")) + ConnectionText();
        }
        found = first >= 0;
        // The loop ends on the last port tried. With loggers at indexes 1 and 2 of three ports,
        // index 2 is connected and first is 1, so the port is set back and tested again. If the
        // only logger sits at the last index, this extra test is not needed.
        if (found && list->currentIndex() != first) {
            list->setCurrentIndex(first);
            m_bReconnectNeeded = true;
            found = RunTest(0, false) != 0;
        }
        // Each RunTest writes its own result to the status box, so the collected lines are put
        // there last.
        if (found)
            SetDlgItemText(IDC_COMMS_STATUS, shown);
    }
    if (!found) {
        StopPolling(true);
        m_bReconnectNeeded = true;
        SetDlgItemText(IDC_COMMS_STATUS, LoadCommsUiText(kNotFoundString));
        // A search without a result leaves the user's earlier port selected, not the last one
        // tried.
        list->setCurrentIndex(previous);
    }
    m_bConnectionTested = found;
    QGuiApplication::restoreOverrideCursor();
    EnableAfterExchange();
}

// Can be called whether or not the details are shown; the grids are touched only if they were. It
// stops the polling but leaves the logger and the handlers in place, so a tested connection can be
// used again.
void CCommunicationsSetupDlg::CloseDetails()
{
    // A deferred OK or Cancel needs the next tick.
    if (m_pendingAction != kOk && m_pendingAction != kCancel)
        KillTimer(kPollTimer);
    const bool wasShown = m_bDetailsShown;
    m_bDetailsShown = false;
    SetDlgItemText(IDC_COMMS_DETAILS, CString("&Details >>"));
    if (wasShown)
        ShowDetailsGrids(false);
}

void CCommunicationsSetupDlg::ShowDetailsGrids(bool show)
{
    QWidget* frame = GetDlgItem(IDC_COMMS_DETAILS_FRAME);
    if (frame == nullptr)
        return;
    if (show) {
        // Measured before the frame appears, so that hiding it can bring the dialog back to this
        // height. If it was 400 high and adjustSize settles at 420 after hiding, it is cut to 400;
        // a smaller result is kept.
        m_heightWithoutDetails = height();
        frame->show();
        m_detailsGrid->show();
        m_readingsGrid->setVisible(m_bReadingsShown);
    } else {
        frame->hide();
    }
    adjustSize();
    if (!show && m_heightWithoutDetails > 0)
        resize(width(), std::min(height(), m_heightWithoutDetails));
    KeepOnScreen();
}

void CCommunicationsSetupDlg::KeepOnScreen()
{
    const QScreen* own = screen();
    if (own == nullptr || !isVisible())
        return;
    const QRect area = own->availableGeometry();
    const QRect frame = frameGeometry();
    // QRect::right is the last pixel inside, hence the + 1. On a screen from 0 to 1919 a dialog
    // 600 wide at 1500 moves to 1320. If it is wider than the screen, the outer max wins and the
    // left edge stays visible.
    const int left = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int top = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    if (left != frame.left() || top != frame.top())
        move(pos() + QPoint(left - frame.left(), top - frame.top()));
}

void CCommunicationsSetupDlg::FitDetailsGrids()
{
    // The widths of string 687 were measured for another font: each column
    // grows to its widest text, and each grid to its shown rows and
    // columns, so that the dialog grows around them with no label cut and
    // no scroll bar.
    bool resized = false;
    for (CGXGrid* grid : {m_detailsGrid, m_readingsGrid}) {
        GrowGridColumnsToText(grid, 0, grid->GetColCount());
        const QSize before = grid->size();
        // The last call fixed the size by setting minimum and maximum alike. Both limits are
        // lifted first, or ResizeToFit could neither grow nor shrink the grid.
        grid->setMinimumSize(0, 0);
        grid->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        grid->ResizeToFit(grid->GetRowCount(), grid->GetColCount());
        grid->setFixedSize(grid->size());
        resized = resized || grid->size() != before;
    }
    if (resized && m_bDetailsShown) {
        adjustSize();
        KeepOnScreen();
    }
}

// Opens or closes the details. Opening needs a working connection, so an untested one is tested
// first, and m_bDetailsShown is set only after the first read has succeeded; a failed read leaves
// the dialog as it was, with the reason in the status box.
void CCommunicationsSetupDlg::OnShowDetails()
{
    if (m_bBusy)
        return;
    if (m_bDetailsShown) {
        // Closing in the middle of a tick would hide the grids that the running poll still fills,
        // so the tick does it at its end.
        if (m_bInTimer)
            m_pendingAction = kCloseDetails;
        else
            CloseDetails();
        return;
    }
    if (!m_bConnectionTested && !OnTestConnection())
        return;
    if (m_bReconnectNeeded)
        ResetConnection();
    if (!PreparePort(PortValueOfMode()))
        return;
    // Makes UpdateDetails build the grids and read everything once. FullDetailsRead clears the
    // flag when it succeeds, and the ticks that follow use the shorter PollDetails.
    m_bFullReadPending = true;
    m_bBusy = true;
    const int ok = UpdateDetails();
    m_bBusy = false;
    if (!ok)
        return;
    m_bDetailsShown = true;
    SetDlgItemText(IDC_COMMS_DETAILS, CString("&Details <<"));
    ShowDetailsGrids(true);
}

int CCommunicationsSetupDlg::UpdateDetails()
{
    return m_bFullReadPending ? FullDetailsRead() : PollDetails();
}

// The common end of a lost or failed details connection. The details are closed after the text is
// set, and the next exchange is made to reconnect and test again.
void CCommunicationsSetupDlg::ShowNotConnected()
{
    StopPolling(true);
    m_bReconnectNeeded = true;
    m_bConnectionTested = false;
    SetDlgItemText(IDC_COMMS_STATUS, FailureText(PortValueOfMode()));
    CloseDetails();
    // The read that failed had stopped the timer before it began. If the failure comes from an OK
    // or Cancel that aborted it, the timer is started once more so that a tick can finish the
    // request.
    if (m_pendingAction == kOk || m_pendingAction == kCancel)
        SetTimer(kPollTimer, comms_setup_dlg::kCablePollMs);
}

void CCommunicationsSetupDlg::OnStatusCode()
{
    StopPolling(true);
    m_bReconnectNeeded = true;
    ShowNotConnected();
}

// Reads the logger completely, rebuilds both grids from its type and starts the polling. The timer
// is stopped at the start and set again only after everything is filled, so no tick meets
// half-built grids.
int CCommunicationsSetupDlg::FullDetailsRead()
{
    using namespace comms_setup_dlg;
    KillTimer(kPollTimer);
    if (m_pManager == nullptr || !PreparePort(PortValueOfMode()) || !QueryLogger(0, 0)) {
        ShowNotConnected();
        return 0;
    }
    CLogger* logger = m_pManager->GetLogger();
    CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
    m_loggerType = attributes->GetLoggerType();
    m_serialText = attributes->GetIdentityString(0);
    m_probeCount = std::min(attributes->GetProbeCount(), kMaxReadingChannels);
    SetDlgItemText(IDC_COMMS_STATUS, ConnectionText());
    // Types 10 and 15 to 26 have further details to read, among them the probe profile. Over
    // Bluetooth they are asked for by the address that has just answered. OnDataRecord repeats
    // this range and must agree with it.
    const bool vek21 = m_loggerType == 10 || (m_loggerType >= 15 && m_loggerType <= 26);
    if (vek21)
        logger->ReadLoggerDetails(m_transportMode == 1 ? m_connectedAddress : CString());
    IAppServices* services = GetAppServices();
    const CUnitsFormatter* units = services != nullptr ? services->GetUnitsFormatter() : nullptr;
    const CProbeProfile* profile = vek21 ? logger->GetResetParameters()->GetProbeProfile() : nullptr;
    // A profile without probes is treated as no profile, so the code below has a single case to
    // test.
    if (profile != nullptr && profile->GetProbeCount() == 0)
        profile = nullptr;

    // The readings grid.
    m_bReadingsShown = m_loggerType != 7;
    if (m_loggerType == 19) {
        int interfaces = 0;
        m_bReadingsShown = logger->GetNumberOfTIs(&interfaces) && interfaces >= 1;
    }
    BuildReadingsGrid(m_readingsGrid, m_probeCount, vek21, profile, units,
                      m_pOptions != nullptr ? m_pOptions->GetProbeColors() : nullptr);
    int width = 0;
    // Entries 2 and 3 of the string serve the four columns in turn: columns 0 and 2 take entry 2,
    // columns 1 and 3 take entry 3. Entries 0 and 1 are the widths of the details grid.
    for (int column = 0; column < 4; ++column)
        if (column <= m_readingsGrid->GetColCount() &&
            GetResourceListInt(2 + (column % 2), kDetailsWidthsString, &width))
            m_readingsGrid->SetColWidth(static_cast<ROWCOL>(column), static_cast<ROWCOL>(column), width);

    // The details rows.
    m_detailsGrid->SetRowCount(0);
    m_detailsGrid->SetRowCount(10);
    m_detailsGrid->SetColCount(1);
    m_detailsGrid->HideRows(0, 0, TRUE);
    for (int column = 0; column < 2; ++column)
        if (GetResourceListInt(column, kDetailsWidthsString, &width))
            m_detailsGrid->SetColWidth(static_cast<ROWCOL>(column), static_cast<ROWCOL>(column), width);
    ROWCOL row = 0;
    auto addRow = [this, &row](const CString& label, const CString& value) {
        ++row;
        m_detailsGrid->SetValueRange(CGXRange(row, 0), label);
        m_detailsGrid->SetValueRange(CGXRange(row, 1), value);
    };
    char number[32];
    addRow(DetailsLabel(710), CString(GetLoggerTypeName(m_loggerType).c_str()));
    std::snprintf(number, sizeof number, "%d", attributes->GetFirmwareMajor());
    addRow(DetailsLabel(714), CString(number));
    // Two digits for the minor number: firmware 2 and 5 is shown as "2" in one row and "05" in the
    // next.
    std::snprintf(number, sizeof number, "%02d", attributes->GetFirmwareMinor());
    addRow(DetailsLabel(716), CString(number));
    const CGlobalDebugOptions* debug = services != nullptr ? services->GetDebugOptions() : nullptr;
    if (debug != nullptr && debug->GetShowPICFirmwareVersions())
        addRow(CString("PIC Firmware"), attributes->GetVersionText());

    const bool batteryDecides = m_loggerType == 23 || m_loggerType == 24 || m_loggerType == 26;
    CVolatile* state = logger->GetVolatileState();
    int batteryType = 0;
    int level = 0;
    bool charging = false;
    if (m_bReadingsShown || batteryDecides) {
        logger->GetVolatile(0, state);
        batteryType = state->GetBatteryType();
        level = state->GetBatteryState();
        // For types 2 and 9 the battery type is fixed, whatever the volatile state says. It has to
        // be set before the maximum temperature is worked out, which depends on it.
        if (m_loggerType == 2 || m_loggerType == 9)
            batteryType = 15;
        charging = IsVT5LoggerType(m_loggerType) && state->m_nChargerState != 0;
    }
    const double maximum = GetMaximumInternalTemperature(
        m_loggerType, batteryType, attributes->GetMaximumWorkingTemperature()->GetCelsius());
    // The literal is split because a hex escape takes every hex digit that follows: written in one
    // piece, the C would become part of the character's number.
    const std::string unit = units != nullptr ? units->GetTemperatureUnitText() : std::string("\xB0""C");
    const std::string maximumText =
        units != nullptr ? units->FormatTemperature(maximum) : std::to_string(static_cast<int>(maximum));
    addRow(DetailsLabel(689), CString((maximumText + " " + unit).c_str()));
    if (m_bReadingsShown)
        addRow(DetailsLabel(691), GetBatteryText(vek21, m_loggerType, batteryType, level, charging));
    if (m_loggerType == 19) {
        addRow(DetailsLabel(2822), FormatCommsUiText(kSerialNumberString, m_serialText));
        // Identity string 0 is the logger's own number, already shown above. With three strings,
        // two rows follow, numbered 1 and 2; with two strings a single row follows, without a
        // number.
        const int interfaces = std::min(attributes->GetIdentityStringCount(), 3);
        for (int i = 1; i < interfaces; ++i) {
            CString label = DetailsLabel(2823);
            if (interfaces == 3) {
                std::snprintf(number, sizeof number, " %d", i);
                label += number;
            }
            addRow(label, FormatCommsUiText(kSerialNumberString, attributes->GetIdentityString(i)));
        }
    } else {
        addRow(DetailsLabel(701), FormatCommsUiText(kSerialNumberString, m_serialText));
    }
    const bool severalKinds = vek21 && profile != nullptr && profile->CountProbeTypes() > 1;
    // The range row is left out when the profile mixes probe types, since it holds one pair of
    // limits for the whole logger.
    if (!severalKinds) {
        CString range = LoadCommsUiText(kMeasuringRangeString);
        const double low = attributes->GetLowestTriggerTemperature()->GetCelsius();
        const double high = attributes->GetHighestTriggerTemperature()->GetCelsius();
        range.Replace("%1", (units != nullptr ? units->FormatTemperature(low) : std::to_string(low)).c_str());
        range.Replace("%2", ((units != nullptr ? units->FormatTemperature(high) : std::to_string(high)) + " " + unit).c_str());
        addRow(DetailsLabel(704), range);
    }
    // Without readings only the first four rows are shown. If six were added, rows 5 and 6 stay in
    // the grid but are hidden.
    const ROWCOL shownRows = m_bReadingsShown ? row : std::min<ROWCOL>(row, 4);
    m_detailsGrid->SetRowCount(row);
    if (shownRows < row)
        m_detailsGrid->HideRows(shownRows + 1, row, TRUE);
    FitDetailsGrids();

    // During the first read m_bDetailsShown is still false, so the grid stays hidden here and
    // ShowDetailsGrids brings it up afterwards. In a later full read it follows the logger's type
    // at once.
    m_readingsGrid->setVisible(m_bReadingsShown && m_bDetailsShown);
    SetTimer(kPollTimer, m_transportMode == 1 ? kBluetoothPollMs : kCablePollMs);
    m_bFullReadPending = false;
    return 1;
}

// The short round for each tick: it asks for the status with readings and then for live data.
// Nothing is drawn here; OnDataRecord fills the grid when a record event comes in. The timer is
// set again after success only.
int CCommunicationsSetupDlg::PollDetails()
{
    using namespace comms_setup_dlg;
    KillTimer(kPollTimer);
    if (m_pManager == nullptr || !QueryLogger(0, 1)) {
        ShowNotConnected();
        return 0;
    }
    m_pManager->GetLogger()->ReadLiveData(0);
    SetTimer(kPollTimer, m_transportMode == 1 ? kBluetoothPollMs : kCablePollMs);
    return 1;
}

// Shows one record in the readings grid. It relies on its registration for data records: an event
// with a count of 5 carries the packet in first, and others are passed over. 1 is returned in each
// case.
int CCommunicationsSetupDlg::OnDataRecord(const SCommsManagerEvent& event)
{
    if (m_probeCount < 0 || event.count != 5)
        return 1;
    const auto* packet = static_cast<const CLoggerDataPacket*>(event.first);
    if (packet == nullptr)
        return 1;
    const bool vek21 = m_loggerType == 10 || (m_loggerType >= 15 && m_loggerType <= 26);
    IAppServices* services = GetAppServices();
    const CUnitsFormatter* units = services != nullptr ? services->GetUnitsFormatter() : nullptr;
    const CProbeProfile* profile = nullptr;
    if (vek21 && m_pManager != nullptr && m_pManager->GetLogger() != nullptr) {
        profile = m_pManager->GetLogger()->GetResetParameters()->GetProbeProfile();
        if (profile->GetProbeCount() == 0)
            profile = nullptr;
    }
    ShowReadings(m_readingsGrid, m_probeCount, packet->m_Readings, vek21, profile, units);
    // A reading wider than its column widens it, and the dialog with it.
    if (GrowGridColumnsToText(m_readingsGrid, 0, m_readingsGrid->GetColCount()))
        FitDetailsGrids();
    return 1;
}

// True means that the action has been noted and the caller must do nothing more. Only one action
// is kept, so a second press during the same tick replaces the first. Outside a tick the details
// are closed, which stops the polling before the command uses the logger.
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

// Reads the logger type over the transport a command needs and then restores the user's choice.
// With Bluetooth chosen, a call with mode 0 reconnects over USB, reads, and sets 1 again. The
// logger reached stays with the manager for the command's own dialog, and the flag makes the next
// exchange reconnect.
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
    // The module is set up over a cable: over serial if that is chosen and allowed, otherwise over
    // USB. Bluetooth itself is not used for it.
    const int mode = m_bModuleOverSerial && m_transportMode == 2 ? 2 : 0;
    if (ReadTypeForCommand(mode, 0)) {
        if (IsTypeOf(m_loggerType, {23, 24, 25, 26})) {
            CBlueToothSetupDlg dialog(this, m_pManager->GetLogger());
            dialog.DoModal();
        } else {
            AfxMessageBox(LoadCommsUiText(kNotSupportedString), MB_OK | MB_ICONEXCLAMATION);
        }
    }
    // Set whatever the outcome: the command may have used another transport or left the logger in
    // a state of its own, so the next exchange starts afresh.
    m_bReconnectNeeded = true;
    EnableAfterExchange();
}

void CCommunicationsSetupDlg::OnCheckFileSystem()
{
    using namespace comms_setup_dlg;
    // Read over USB, with the logger told to disconnect afterwards, unlike the other two commands.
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
        const bool supported = IsVek21TypeExcept21(type);
        if (!supported)
            AfxMessageBox(LoadCommsUiText(kNotSupportedString), MB_OK | MB_ICONEXCLAMATION);
        else if (m_diagnostics)
            m_diagnostics(m_serialText, type);
    }
    m_bReconnectNeeded = true;
    EnableAfterExchange();
}

// First polls, then carries out what was requested meanwhile. m_bInTimer is set for the whole
// tick, so buttons pressed while it runs are noted through DeferToTimer instead of starting at
// once.
void CCommunicationsSetupDlg::OnTimer(UINT_PTR id)
{
    if (id != kPollTimer || m_bBusy)
        return;
    m_bInTimer = true;
    if (m_bDetailsShown && m_pendingAction == kNoAction) {
        // The choice has changed or the connection was given up since the last tick, so the
        // details no longer describe the selected logger and are closed instead of polled.
        if (m_bReconnectNeeded) {
            CloseDetails();
        } else {
            m_bBusy = true;
            UpdateDetails();
            m_bBusy = false;
        }
    }
    const int action = m_pendingAction;
    // Cleared before the action runs, as OnFindLogger goes on only while nothing is pending; a
    // find still noted here would end its port loop before the first port.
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
            // The tick is over at this point: the Finish methods end the dialog, and this branch
            // returns without reaching the reset at the bottom.
            m_bInTimer = false;
            if (action == kOk)
                FinishOk();
            else
                FinishCancel();
            return;
        }
        // A search is still running and uses the dialog. The request is put back, and
        // OnSearchBluetooth carries it out when the search has ended.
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
        // When no port is listed, the port read at opening is kept instead of being overwritten
        // with 0.
        m_pOptions->SetPort(GetSelectedPort() > 0 ? GetSelectedPort() : m_port);
        m_pOptions->SetConnectionMethod(m_transportMode);
        m_pOptions->SetBluetoothAddress(SelectedAddress());
        std::vector<SBluetoothDevice> known;
        // Only devices with a type below 27 are remembered. The others are in the list for this
        // session and disappear from the options on OK.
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
    // A search running stops; its end carries this out.
    if (m_bSearching)
        m_searchCancel = 1;
    // Has to be set before StopPolling, which kills the timer unless OK or Cancel is pending, and
    // that timer may be needed to finish this request.
    m_pendingAction = kOk;
    StopPolling(true);
    QThread::msleep(10);
    // With nothing running the dialog can end at once. Otherwise the logger has been told to
    // abort, and ending now would take the dialog away from code that is still on the stack.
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

// Follows the same steps as OnOK, but stores nothing: FinishCancel disconnects the logger and
// leaves the options unsaved.
void CCommunicationsSetupDlg::OnCancel()
{
    m_bReconnectNeeded = true;
    // A search running stops; its end carries this out.
    if (m_bSearching)
        m_searchCancel = 1;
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

// Runs the Bluetooth search to its end within this call, while the dialog goes on taking input.
// The search button stays enabled and serves as the stop button: pressed again, it comes back in
// here, raises the cancel flag and returns, and the outer call then finishes.
void CCommunicationsSetupDlg::OnSearchBluetooth()
{
    using namespace comms_setup_dlg;
    auto* search = GetDlgItemAs<QPushButton>(IDC_COMMS_BLUETOOTH_SEARCH);
    if (m_bSearching) {
        m_searchCancel = 1;
        if (search != nullptr)
            search->setText(QStringLiteral("&Search..."));
        return;
    }
    if (m_bBusy)
        return;
    // Without an adapter (or BlueZ), or without the server, there is
    // nothing to search: the user is told why, by a box the first time.
    if (CString why; !BluetoothSearch() && IsBluetoothUnavailable(&why)) {
        SetDlgItemText(IDC_COMMS_STATUS, why);
        if (!m_bBluetoothUnavailableSaid) {
            m_bBluetoothUnavailableSaid = true;
            AfxMessageBox(why, MB_OK | MB_ICONEXCLAMATION);
        }
        return;
    }
    if (m_bDetailsShown)
        CloseDetails();
    // Kept before the button gets its searching text, so that it can be put back afterwards.
    const QString caption = search != nullptr ? search->text() : QString();
    SetControlsEnabled(false);
    EnableDlgItem(IDC_COMMS_DEVICE_LIST, FALSE);
    EnableDlgItem(IDC_COMMS_BLUETOOTH_SEARCH, TRUE);
    if (search != nullptr)
        search->setText(QString::fromLocal8Bit(LoadCommsUiText(kSearchingCaptionString).GetString()));
    for (CFlashingButton* flashing : {m_searchAnimation, m_searchBanner}) {
        flashing->show();
        flashing->StartFlashing();
    }
    const CString remembered = SelectedAddress();
    m_bSearching = true;
    m_searchCancel = 0;
    std::vector<SBluetoothDevice> found;
    // Called with the devices found so far: it merges them into the list shown and redraws the
    // grid, keeping the row of the device selected before the search. It refers to a local
    // variable and must not be called after this method has returned.
    auto notify = [this, &remembered](const std::vector<SBluetoothDevice>& devices) {
        std::vector<SBluetoothDevice> merged;
        MergeBluetoothDeviceLists(m_shownDevices, devices, merged, false, NowAsDate());
        m_shownDevices = merged;
        RefreshDeviceGrid(remembered);
    };
    if (BluetoothSearch()) {
        SCommsSetupSearch request;
        request.cancel = &m_searchCancel;
        request.notify = notify;
        BluetoothSearch()(request);
    } else {
        SBluetoothSearch request;
        request.devices = &found;
        request.inRangeOnly = true;
        request.abortFlag = &m_searchCancel;
        request.repeat = true;
        request.notify = notify;
        if (m_bDebugTrace)
            request.status = [this](const std::string& line) { SetDlgItemText(IDC_COMMS_STATUS, CString(line.c_str())); };
        // The dialog stays live while the search runs: Stop ends it.
        CWindowMessagePump pump;
        SearchBluetoothDevices(request);
    }
    m_bSearching = false;
    if (search != nullptr)
        search->setText(caption);
    for (CFlashingButton* flashing : {m_searchAnimation, m_searchBanner}) {
        flashing->StopFlashing();
        flashing->hide();
    }
    // EnableAfterExchange brings back the commands; OnTransportChanged then sets the device list
    // and the search button, which the first one leaves alone, and asks for a reconnection.
    EnableAfterExchange();
    OnTransportChanged();

    const int pending = m_pendingAction;
    // OK or Cancel pressed during the search raised the cancel flag and left its request here.
    // Once the dialog has been ended the method returns, without going on to the options' device
    // list.
    if (pending == kOk || pending == kCancel) {
        m_pendingAction = kNoAction;
        if (!m_bBusy) {
            if (pending == kOk)
                FinishOk();
            else
                FinishCancel();
        }
        return;
    }
    // The options' remembered devices learn when each was last in range.
    if (m_pOptions != nullptr)
        for (const SBluetoothDevice& shown : m_shownDevices)
            for (SBluetoothDevice& known : m_pOptions->GetBluetoothDevices())
                if (known.m_type == shown.m_type && known.m_serialNumber == shown.m_serialNumber &&
                    known.m_address == shown.m_address)
                    known.m_lastTimeInRange = shown.m_inRange ? shown.m_lastTimeInRange : 0.0;
}

// Not available during a search, because each result replaces m_shownDevices and the row could
// come to mean another device while the menu is open.
void CCommunicationsSetupDlg::OnDeviceContextMenu(int row, const QPoint& globalPosition)
{
    using namespace comms_setup_dlg;
    if (row <= 0 || static_cast<size_t>(row) > m_shownDevices.size() || m_bSearching)
        return;
    // Selected before the menu opens, since OnRemoveDevice removes the selected row and is not
    // told which one was clicked.
    SelectBluetoothDeviceRow(m_deviceGrid, row);
    QMenu menu(this);
    QAction* remove = menu.addAction(QString::fromLocal8Bit(LoadCommsUiText(kRemoveDeviceString).GetString()));
    remove->setData(static_cast<int>(ID_COMMS_REMOVE_BLUETOOTH_DEVICE));
    if (m_pOptions != nullptr && m_pOptions->GetAddRemoveAllToBluetoothGridMenu() != 0) {
        QAction* all = menu.addAction(QString::fromLocal8Bit(LoadCommsUiText(kRemoveAllDevicesString).GetString()));
        all->setData(static_cast<int>(ID_COMMS_REMOVE_ALL_BLUETOOTH_DEVICES));
    }
    QAction* chosen = kalvix::ui::TrackPopupMenu(menu, globalPosition);
    if (chosen != nullptr) {
        if (chosen->data().toInt() == static_cast<int>(ID_COMMS_REMOVE_BLUETOOTH_DEVICE))
            OnRemoveDevice();
        else
            OnRemoveAllDevices();
    }
    OnPortChanged();
}

void CCommunicationsSetupDlg::RemoveDeviceRow(int row)
{
    using namespace comms_setup_dlg;
    if (row <= 0 || static_cast<size_t>(row) > m_shownDevices.size())
        return;
    // A copy and not a reference: the entry it comes from is erased below.
    const std::string address = m_shownDevices[static_cast<size_t>(row - 1)].m_address;
    // A device the server does not know still leaves the list.
    if (DeviceRemover())
        DeviceRemover()(address);
    else
        ForgetBluetoothDevice(address);
    m_shownDevices.erase(m_shownDevices.begin() + (row - 1));
    if (m_shownDevices.empty()) {
        RefreshDeviceGrid(CString());
        return;
    }
    // The row above the removed one is selected next, or the new first row if the first went.
    // Removing row 3 of 5 selects row 2; removing row 1 selects what was row 2. The list is not
    // empty here, so the index is valid.
    const int selected = row == 1 ? 1 : row - 1;
    RefreshDeviceGrid(CString(m_shownDevices[static_cast<size_t>(selected - 1)].m_address.c_str()));
    SelectBluetoothDeviceRow(m_deviceGrid, selected);
}

void CCommunicationsSetupDlg::OnRemoveDevice()
{
    // Keeps a second removal from starting while the first is still in its call to the server or
    // the remover, which would shift the rows under it.
    if (m_bRemoving)
        return;
    m_bRemoving = true;
    RemoveDeviceRow(GetSelectedBluetoothDeviceRow(m_deviceGrid));
    m_bRemoving = false;
}

void CCommunicationsSetupDlg::OnRemoveAllDevices()
{
    if (m_bRemoving)
        return;
    m_bRemoving = true;
    // Ends because each round erases the first entry, whether or not the server knew the device.
    while (!m_shownDevices.empty()) {
        SelectBluetoothDeviceRow(m_deviceGrid, 1);
        RemoveDeviceRow(1);
    }
    m_bRemoving = false;
}

void CCommunicationsSetupDlg::mouseDoubleClickEvent(QMouseEvent* event)
{
    UINT keys = 0;
    if (event->modifiers() & Qt::ControlModifier)
        keys |= MK_CONTROL;
    if (event->modifiers() & Qt::ShiftModifier)
        keys |= MK_SHIFT;
    OnLButtonDblClk(keys, event->pos());
}

// Hidden service functions, chosen by key and place. With the details closed, Ctrl between x 100
// and 200 reads the radio module quickly, beyond 200 slowly, and Shift in the bottom left corner
// turns the search trace on. With them open, Ctrl gives the statistics in that corner or the
// stored results between 100 and 200.
void CCommunicationsSetupDlg::OnLButtonDblClk(UINT keys, const QPoint& point)
{
    const int x = point.x();
    // The lowest 20 pixels: in a dialog 500 high, y from 480 on.
    const bool nearBottom = point.y() >= height() - 20;
    if (!m_bDetailsShown) {
        if ((keys & MK_CONTROL) != 0) {
            if (x > 100 && x < 200) {
                if (AfxMessageBox(CString("Read Rax21 EEPROM\n\nThis will take around 40 seconds, do you want to continue?"),
                                  MB_YESNO) == IDYES)
                    DumpRadioModule(0);
            } else if (x > 200) {
                if (AfxMessageBox(CString("Read Rax21 EEPROM\n\nThis could take up to 30 minutes, do you want to continue?"),
                                  MB_YESNO) == IDYES)
                    DumpRadioModule(2000);
            }
        } else if ((keys & MK_SHIFT) != 0 && x <= 40 && nearBottom) {
            SetDlgItemText(IDC_COMMS_STATUS, CString("Debug output enabled"));
            m_bDebugTrace = true;
        }
        return;
    }
    if ((keys & MK_CONTROL) == 0)
        return;
    if (x >= 0 && x < 40 && nearBottom) {
        ShowLoggerStatistics();
    } else if (x > 100 && x < 200) {
        KillTimer(kPollTimer);
        // Closing stops the polling, so the long read of the stored results has the logger to
        // itself.
        CloseDetails();
        ShowStoredResults();
    }
}

void CCommunicationsSetupDlg::ShowLoggerStatistics()
{
    CLogger* logger = m_pManager != nullptr ? m_pManager->GetLogger() : nullptr;
    if (logger == nullptr)
        return;
    CLoggerStatistics statistics;
    if (!logger->GetStatistics(&statistics))
        return;
    IAppServices* services = GetAppServices();
    CLoggerStatisticsDlg dialog(statistics, services != nullptr ? services->GetUnitsFormatter() : nullptr, this);
    dialog.DoModal();
}

void CCommunicationsSetupDlg::DumpRadioModule(int delayMs)
{
    // A manager of its own, so the dialog's logger and handlers stay as
    // they are.
    CCommsManager manager(0, GetCommsManagerHost());
    manager.CreateLogger();
    CLogger* logger = manager.GetLogger();
    if (logger == nullptr)
        return;
    logger->SetTransportType(0);
    logger->SetPortSettings(0, 9600, 0, 0, 0, 8, 2);
    if (logger->IsLoggerPresent()) {
        std::vector<unsigned short> table;
        logger->ReadRax21EEPROM(&table, nullptr, delayMs);
        CString text;
        for (size_t line = 0; line < 16; ++line) {
            for (size_t i = 0; i < 16; ++i) {
                const size_t at = line * 16 + i;
                char entry[8];
                if (at < table.size() && table[at] < 256)
                    std::snprintf(entry, sizeof entry, "%02X ", table[at]);
                else
                    std::snprintf(entry, sizeof entry, "xx ");
                text += entry;
            }
            text += "\n";
        }
        AfxMessageBox(text, MB_OK);
    }
    // Reached whether or not a logger answered, so the cable is free again for the dialog's own
    // logger.
    logger->Disconnect();
}

// Reads the runs stored in the logger and lists them in a window that is made once and then filled
// again. Type 24 keeps each run in a file and is asked for 3; the other types hand over one block
// with 10.
void CCommunicationsSetupDlg::ShowStoredResults()
{
    if (m_pManager == nullptr)
        return;
    const bool filePerRun = m_loggerType == 24;
    const int runs = filePerRun ? 3 : 10;
    std::vector<std::uint8_t> header;
    std::vector<std::uint8_t> block;
    int result = 0;
    if (filePerRun) {
        header.assign(181, 0);
        if (!m_pManager->ReadCalibrationBlock(header.data(), 181, 14, 0, &result))
            header.clear();
    } else {
        // The block is 512 bytes of header followed by ten records of 2048: 512 + 20480 = 20992.
        // If the read fails, header stays empty and the message below is shown.
        block.assign(20992, 0);
        if (m_pManager->ReadCalibrationBlock(block.data(), 20992, 14, 0, &result))
            header.assign(block.begin(), block.begin() + 512);
    }
    SStoredResultsHeader parsed;
    if (header.empty() || !ParseStoredResultsHeader(header, &parsed)) {
        AfxMessageBox(CString("No TarnoLix Results"), MB_OK);
        return;
    }
    if (m_storedResultsWindow == nullptr) {
        m_storedResultsWindow = new QWidget(this, Qt::Window);
        m_storedResultsWindow->setWindowTitle(QStringLiteral("TarnoLix Results"));
        auto* layout = new QVBoxLayout(m_storedResultsWindow);
        m_storedResults = new CGXGrid(m_storedResultsWindow);
        m_storedResults->Initialize();
        m_storedResults->SetReadOnly(TRUE);
        layout->addWidget(m_storedResults);
    }
    CGXGrid* grid = m_storedResults;
    grid->SetRowCount(0);
    grid->SetColCount(7);
    // Room for the largest possible number of rows, 60 for 6 channels and 10 runs; it is cut to
    // the rows filled at the end.
    grid->SetRowCount(static_cast<ROWCOL>(parsed.channels * runs));
    grid->HideCols(0, 0, TRUE);
    const char* titles[] = {"Run", "Probe", "VTV", "Max Temp"};
    for (int i = 0; i < 4; ++i)
        grid->SetValueRange(CGXRange(0, static_cast<ROWCOL>(i + 1)), CString(titles[i]));
    for (int i = 0; i < 3; ++i) {
        char title[32];
        std::snprintf(title, sizeof title, "T%d (%d)", i + 1, parsed.thresholds[i]);
        grid->SetValueRange(CGXRange(0, static_cast<ROWCOL>(i + 5)), CString(title));
    }
    IAppServices* services = GetAppServices();
    const CUnitsFormatter* units = services != nullptr ? services->GetUnitsFormatter() : nullptr;
    ROWCOL row = 0;
    for (int run = 0; run < runs; ++run) {
        std::vector<std::uint8_t> record;
        if (filePerRun) {
            char path[32];
            // Files count from 0 and the list from 1: the first run comes from "/Run00/Tarnolix"
            // and is shown as run 1. The first file that cannot be read ends the list.
            std::snprintf(path, sizeof path, "/Run%02d/Tarnolix", run);
            std::vector<unsigned char> data;
            if (!m_pManager->ReadLoggerFile(path, &data))
                break;
            record.assign(data.begin(), data.end());
        } else {
            // Run 0 starts at 512 and run 9 at 18944, which ends exactly at 20992, the size of the
            // block.
            const size_t at = 512 + 2048 * static_cast<size_t>(run);
            record.assign(block.begin() + static_cast<std::ptrdiff_t>(at),
                          block.begin() + static_cast<std::ptrdiff_t>(at + 2048));
        }
        std::vector<SStoredResultEntry> entries;
        const bool more = ParseStoredResultsRun(record, run + 1, parsed.channels, &entries);
        for (const SStoredResultEntry& entry : entries) {
            ++row;
            char text[32];
            grid->SetValueRange(CGXRange(row, 1), CString(std::to_string(entry.run).c_str()));
            grid->SetValueRange(CGXRange(row, 2), CString(std::to_string(entry.channel).c_str()));
            grid->SetValueRange(CGXRange(row, 3), CString(std::to_string(entry.value).c_str()));
            std::snprintf(text, sizeof text, "%.1f", entry.maximumTemperature);
            grid->SetValueRange(CGXRange(row, 4), CString(text));
            for (int t = 0; t < 3; ++t) {
                const std::string time = units != nullptr ? units->FormatTime(entry.timeAboveMs[t])
                                                          : std::to_string(entry.timeAboveMs[t] / 1000);
                grid->SetValueRange(CGXRange(row, static_cast<ROWCOL>(5 + t)), CString(time.c_str()));
            }
            const CGXStyle alarm = CGXStyle().SetTextColor(0x0000FF);
            // Each group of alarm bits colours the cell it concerns. With alarms 0x24, bit 0x4
            // marks column 4 and bit 0x20, part of 0x60, marks column 6.
            const struct {
                std::uint32_t bits;
                ROWCOL column;
            } alarmCells[] = {{0x3, 3}, {0x4, 4}, {0x18, 5}, {0x60, 6}, {0x180, 7}};
            for (const auto& cell : alarmCells)
                if ((entry.alarms & cell.bits) != 0)
                    grid->SetStyleRange(CGXRange(row, cell.column), alarm, gxApplyNew);
        }
        if (!more)
            break;
    }
    grid->SetRowCount(row);
    int width = 2;
    for (ROWCOL column = 1; column <= 6; ++column)
        width += grid->GetColWidth(column);
    int height = 2;
    // Counts the title row and at most 20 result rows, so a long list scrolls instead of making
    // the window taller.
    for (ROWCOL r = 0; r <= std::min<ROWCOL>(row, 20); ++r)
        height += grid->GetRowHeight(r);
    grid->setMinimumSize(width, height);
    m_storedResultsWindow->show();
}
