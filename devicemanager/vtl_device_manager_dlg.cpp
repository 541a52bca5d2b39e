// The device manager's window: the logger it names, the hand-overs to the
// main program, the tray icon and the device changes.
#include "devicemanager/vtl_device_manager_dlg.h"

#include "kalvix/comms/usb/usb_devices.h"
#include "kalvix/controls/ui/system_tray.h"
#include "platform/afx/afxstring.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/device_monitor.h"
#include "platform/ui/message_box.h"
#include "platform/ui/minimised_icon.h"
#include "platform/ui/message_port.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

using kalvix::ui::ToQString;

namespace {

// One row ties a USB product id to the logger type, to the id of its name in the text table and to
// its colour: 0x5035 is type 25, named by text 12.
struct SLoggerKind {
    int productId;
    int type;
    int nameString;
    QColor colour;
};

// The loggers the device manager knows, by USB product id.
const SLoggerKind kLoggers[] = {
    {0x584C, 19, 7, QColor(0x20, 0x60, 0xB0)},
    {0x5033, 23, 8, QColor(0xC0, 0x30, 0x20)},
    {0x5433, 24, 11, QColor(0xD0, 0x80, 0x10)},
    {0x5035, 25, 12, QColor(0x20, 0x80, 0x40)},
    {0x5036, 26, 13, QColor(0x70, 0x30, 0xA0)},
};

// The result points into the static table and is null for a type without a row, which a stored
// option may hold; callers test for that.
const SLoggerKind* KindOfType(int type)
{
    for (const SLoggerKind& kind : kLoggers)
        if (kind.type == type)
            return &kind;
    return nullptr;
}

// A logger's picture (and, small, its icon): a case in its colour with a
// display and its probe sockets.
QPixmap DrawLogger(const QColor& colour, int width, int height)
{
    QPixmap picture(width, height);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shapes are laid out on a 64 by 40 grid. A 128 by 80 picture doubles both directions,
    // while a 16 by 16 icon scales by 0.25 across and 0.4 down, so its case looks taller.
    painter.scale(width / 64.0, height / 40.0);
    painter.setPen(QPen(colour.darker(160), 1.5));
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(2, 4, 60, 32), 4, 4);
    painter.setBrush(QColor(0xE0, 0xF0, 0xE0));
    painter.drawRect(QRectF(8, 10, 22, 12));
    painter.setBrush(QColor(0xF0, 0xC0, 0x20));
    // The four sockets start at x 36, 42, 48 and 54; the last ends at 58, inside the case's right
    // edge at 62.
    for (int socket = 0; socket < 4; ++socket)
        painter.drawEllipse(QRectF(36 + socket * 6, 26, 4, 4));
    return picture;
}

QIcon LoggerIcon(int type)
{
    const SLoggerKind* kind = KindOfType(type);
    // Type 19 is the first row itself, so it and unknown types share that row's colour. Moving the
    // rows would change this.
    const QColor colour = kind != nullptr && type != 19 ? kind->colour : kLoggers[0].colour;
    QIcon icon;
    for (const int size : {16, 32, 48})
        icon.addPixmap(DrawLogger(colour, size, size));
    return icon;
}

}  // namespace

CVtlDeviceManagerDlg::CVtlDeviceManagerDlg(CDeviceManagerOptions& options, DeviceManagerTexts texts,
                                           QString programFolder, QWidget* parent)
    : CDialog(1002, parent), m_options(options), m_texts(std::move(texts)), m_programFolder(std::move(programFolder))
{
    // A stored type above 0 replaces the default of 25; OnInitDialog then applies whichever is
    // left.
    if (m_options.m_lastLoggerDetected > 0)
        m_loggerType = m_options.m_lastLoggerDetected;
    auto* layout = new QGridLayout(this);
    auto* picture = new QLabel(this);
    AddControl(picture, 1011);
    layout->addWidget(picture, 0, 0, 2, 1, Qt::AlignTop);
    // 1008 and 1009 share one place; one of them shows at a time.
    auto* detected = new QLabel(this);
    auto* opened = new QLabel(this);
    for (QLabel* text : {detected, opened}) {
        text->setWordWrap(true);
        text->setMinimumWidth(280);
        layout->addWidget(text, 0, 1, Qt::AlignTop);
    }
    // The numbers given to AddControl are how the later methods find these controls again, through
    // GetDlgItem, SetDlgItemText and the data exchange.
    AddControl(detected, 1008);
    AddControl(opened, 1009);
    auto* dontShow = new QCheckBox(this);
    AddControl(dontShow, 1005);
    layout->addWidget(dontShow, 1, 1);
    auto* reset = new QPushButton(ToQString(Text(14)), this);
    auto* download = new QPushButton(ToQString(Text(15)), this);
    AddControl(reset, 1000);
    AddControl(download, 1003);
    download->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(download);
    buttons->addWidget(reset);
    layout->addLayout(buttons, 2, 0, 1, 2);
    connect(download, &QPushButton::clicked, this, [this] { OnDownload(); });
    connect(reset, &QPushButton::clicked, this, [this] { OnReset(); });

    const UINT instanceCheck = RegisterWindowMessage(kInstanceCheckMessage);
    // Replying with the message's own number proves to CloseOtherDeviceManager that a device
    // manager is listening, not just some window.
    kalvix::ui::OnWindowMessage(this, instanceCheck,
                                [instanceCheck](CWindowMessageEvent&) { return static_cast<LRESULT>(instanceCheck); });
    kalvix::ui::OnWindowMessage(this, RegisterWindowMessage(kCloseMessage), [this](CWindowMessageEvent&) {
        OnCloseWindow();
        return LRESULT(1);
    });
    kalvix::ui::OnWindowMessage(this, WM_DEVICECHANGE, [this](CWindowMessageEvent&) {
        OnDeviceChange();
        return LRESULT(TRUE);
    });
    kalvix::ui::OnWindowMessage(this, WM_COMMAND, [this](CWindowMessageEvent& event) {
        OnTrayCommand(static_cast<int>(event.m_wParam));
        return LRESULT(0);
    });
    kalvix::ui::OnWindowMessage(this, kTrayMessage, [this](CWindowMessageEvent& event) {
        OnTrayNotification(static_cast<int>(event.m_lParam));
        return LRESULT(0);
    });
}

CVtlDeviceManagerDlg::~CVtlDeviceManagerDlg()
{
    DeleteTrayIcon();
}

// An id missing from the table gives an empty string. The name goes in only where the text has
// "%s"; other texts come back unformatted, so HandOver can put its error number into text 2
// afterwards.
CString CVtlDeviceManagerDlg::Text(int id, const CString& name) const
{
    const auto found = m_texts.find(static_cast<std::uint32_t>(id));
    if (found == m_texts.end())
        return CString();
    CString text;
    if (found->second.find("%s") != std::string::npos)
        text.Format(found->second.c_str(), name.GetString());
    else
        text = found->second.c_str();
    return text;
}

// 0x5036 gives 26. No row has type 0, so 0 can stand for "not a logger".
int CVtlDeviceManagerDlg::LoggerTypeOfProductId(int productId)
{
    for (const SLoggerKind& kind : kLoggers)
        if (kind.productId == productId)
            return kind.type;
    return 0;
}

// The constructor makes no tray icon; the first one comes from here, through SetLoggerType.
BOOL CVtlDeviceManagerDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetLoggerType(m_loggerType);
    return TRUE;
}

// UpdateData(TRUE) copies the check box into the options through this method, so it has to run
// before a save that should include the box.
void CVtlDeviceManagerDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, 1005, m_options.m_dontDisplayDialogWhenLoggerDetected);
}

// Changes the stored type in memory only; writing it to disk is left to a later save. A type
// without a row is accepted: its name is empty and the first row's colour is used.
void CVtlDeviceManagerDlg::SetLoggerType(int type)
{
    m_options.m_lastLoggerDetected = type;
    m_loggerType = type;
    m_icon = LoggerIcon(type);
    setWindowIcon(m_icon);
    AddTrayIcon();
    const SLoggerKind* kind = KindOfType(type);
    const CString name = kind != nullptr ? Text(kind->nameString) : CString();
    setWindowTitle(ToQString(Text(10, name)));
    if (auto* picture = GetDlgItemAs<QLabel>(1011))
        picture->setPixmap(DrawLogger(kind != nullptr && type != 19 ? kind->colour : kLoggers[0].colour, 128, 80));
    SetDlgItemText(1008, Text(6, name));
    SetDlgItemText(1009, Text(5, name));
    SetDlgItemText(1005, Text(9, name));
}

void CVtlDeviceManagerDlg::AddTrayIcon()
{
    DeleteTrayIcon();
    m_tray = std::make_unique<CSystemTray>();
    m_tray->Create(this, kTrayMessage, kalvix::ui::ToCString(windowTitle()).Left(63), m_icon, kTrayMenu);
}

// Leaves m_tray null, which OnTrayNotification tests, and does nothing when there is no icon, so
// the exit paths and the destructor can all call it.
void CVtlDeviceManagerDlg::DeleteTrayIcon()
{
    if (m_tray) {
        m_tray->RemoveIcon();
        m_tray.reset();
    }
}

void CVtlDeviceManagerDlg::OnTrayNotification(int mouseMessage)
{
    if (mouseMessage == WM_RBUTTONUP && m_tray)
        m_tray->OnTrayNotification(kTrayMenu, WM_RBUTTONUP);
}

void CVtlDeviceManagerDlg::OnTrayCommand(int command)
{
    // Opened by hand, the window shows label 1009; OnDeviceChange shows 1008 instead. Each hides
    // the other label because they share one grid cell.
    if (command == kOpenCommand) {
        if (QWidget* text = GetDlgItem(1009))
            text->show();
        if (QWidget* text = GetDlgItem(1008))
            text->hide();
        show();
        raise();
    } else if (command == kExitCommand) {
        DeleteTrayIcon();
        // Set before hiding, so that a close event arriving later does not run OnCloseWindow as
        // well.
        m_closed = true;
        hide();
        emit finished(IDCANCEL);
    }
}

bool CVtlDeviceManagerDlg::StartMonitor()
{
    m_monitor = std::make_unique<CDeviceChangeMonitor>(this);
    return m_monitor->Start();
}

// Unlike the monitor, which is kept whatever Start returns, a port that cannot listen is dropped
// again.
bool CVtlDeviceManagerDlg::Listen(const QString& portName)
{
    m_port = std::make_unique<kalvix::ui::CMessagePort>(this);
    if (m_port->Listen(portName))
        return true;
    m_port.reset();
    return false;
}

void CVtlDeviceManagerDlg::OnDeviceChange()
{
    // A ticked box stops everything here, including bringing a running main program to the front.
    if (m_options.m_dontDisplayDialogWhenLoggerDetected != 0)
        return;
    std::vector<std::string> paths;
    // The message's contents are not looked at: arrival and removal alike lead to a fresh list,
    // and the first known logger in it counts.
    EnumerateDevicePaths(paths);
    int type = 0;
    for (const std::string& path : paths) {
        // Only the maker's devices: a device of another maker may carry the
        // same product id.
        if (static_cast<std::uint32_t>(GetVendorId(path)) != GetUsbMakerVendorId())
            continue;
        if ((type = LoggerTypeOfProductId(GetProductId(path))) != 0)
            break;
    }
    if (type == 0)
        return;
    // With the main program running, this window stays as it is and the remembered logger type
    // does not change.
    if (CKalvixInterface::IsProgramRunning(TRUE)) {
        m_kalvix.FindRunningProgram();
        if (m_kalvix.CanActivate() != 0)
            m_kalvix.BringToFront();
        return;
    }
    // Done before showing, so that the title, texts and picture already name the logger found.
    SetLoggerType(type);
    if (QWidget* text = GetDlgItem(1008))
        text->show();
    if (QWidget* text = GetDlgItem(1009))
        text->hide();
    show();
    raise();
}

// Joined without a separator, so the folder must end with '/'.
QString CVtlDeviceManagerDlg::MainProgramPath() const
{
    return m_programFolder + QStringLiteral("Kalvix");
}

void CVtlDeviceManagerDlg::HandOver(bool reset)
{
    // Takes the check box into the options now, as OnOK saves them without reading the controls.
    UpdateData(TRUE);
    if (CKalvixInterface::IsProgramRunning(TRUE)) {
        m_kalvix.FindRunningProgram();
        // If the running program does not take the request, text 3 (reset) or 4 (download) is
        // shown. Either way this path returns without OnOK, so the window stays up.
        if (reset ? m_kalvix.StartReset() : m_kalvix.StartDownload())
            m_kalvix.BringToFront();
        else
            AfxMessageBox(Text(reset ? 3 : 4), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const QString program = MainProgramPath();
    if (!QFileInfo::exists(program)) {
        AfxMessageBox(Text(1), MB_OK | MB_ICONEXCLAMATION);
    } else {
        // Stays -1 in the message unless StartProgram puts another number there.
        int error = -1;
        if (!CKalvixInterface::StartProgram(kalvix::ui::ToCString(program),
                                            reset ? "KALVIX-Reset" : "KALVIX-Download", error)) {
            CString message;
            message.Format(Text(2).GetString(), error);
            AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        }
    }
    // Reached after a successful start and after either error message alike.
    OnOK();
}

// Only hides the window: the tray icon stays, m_closed remains false and finished is not emitted,
// so the device manager goes on waiting for loggers.
void CVtlDeviceManagerDlg::OnOK()
{
    hide();
    m_options.Save();
}

// The box is read before the save, and finished is emitted last, when the icon is gone and
// m_closed is set, so its receivers find the window fully closed.
void CVtlDeviceManagerDlg::OnCloseWindow()
{
    UpdateData(TRUE);
    m_options.Save();
    DeleteTrayIcon();
    m_closed = true;
    hide();
    emit finished(IDOK);
}

void CVtlDeviceManagerDlg::closeEvent(QCloseEvent* event)
{
    // Closing the window ends the device manager, as its tray menu's Exit
    // does (it starts again at the next log-in).
    event->ignore();
    // Without this test a second close event would save and emit finished again.
    if (!m_closed)
        OnCloseWindow();
}

// The normal painting is skipped when PaintMinimisedIcon reports that it has drawn the icon.
void CVtlDeviceManagerDlg::paintEvent(QPaintEvent* event)
{
    if (!kalvix::ui::PaintMinimisedIcon(*this, m_icon))
        CDialog::paintEvent(event);
}
