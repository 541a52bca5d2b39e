// The service program's dialog: its templates built in code, the shape the
// tools share, and the close-server run.
#include "kalvixcomms/ui/kalvix_comms_dlg.h"

#include "kalvix/comms/transport/low_level_comms.h"
#include "kalvixcomms/comms_manager.h"
#include "kalvixcomms/config_check.h"
#include "kalvixcomms/bluetooth_tools.h"
#include "kalvixcomms/filesystem_tools.h"
#include "kalvixcomms/firmware_tools.h"
#include "kalvixcomms/radio_tools.h"
#include "kalvixcomms/setting_tools.h"
#include "kalvixcomms/ui/set_telemetry_location.h"
#include "kalvix/comms/bluetooth/bluetooth_manager.h"
#include "kalvixcomms/reset_download.h"
#include "kalvixcomms/service_utilities.h"
#include "kalvixcomms/ui/kalvix_comms_app.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/kalvix_interface.h"
#include "platform/ui/message_box.h"
#include "platform/ui/minimised_icon.h"
#include "platform/ui/wait_cursor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace kalvixcomms {

namespace {

// The desktop's fixed-width type at the size of its ordinary type: the
// reports keep their columns and read as the rest of the window.
QFont DesktopFixedFont(bool bold)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QFont desktop = QApplication::font();
    if (desktop.pointSizeF() > 0)
        font.setPointSizeF(desktop.pointSizeF());
    else if (desktop.pixelSize() > 0)
        font.setPixelSize(desktop.pixelSize());
    font.setBold(bold);
    return font;
}

// The kinds of control a template holds.
enum class EControl { kButton, kText, kEdit, kOutput, kProgress, kRadio, kCombo, kList, kBitmap };

struct SControlSpec {
    int id;
    EControl kind;
    const char* caption;
    bool hidden = false;
};

struct STemplateSpec {
    int id;
    const char* caption;
    std::vector<SControlSpec> controls;
    bool closeButton = true;
};

const std::vector<STemplateSpec>& Templates()
{
    using K = EControl;
    static const std::vector<STemplateSpec> templates = {
        {100, "About KalvixComms", {{0, K::kText, "KalvixComms Version 1.0"}}, false},
        {102, "KalvixComms",
         {{1000, K::kButton, "Set Rax21 Transmitter Location"}, {1002, K::kButton, "Set Rax21 Receiver Location"},
          {1005, K::kText, ""}, {1007, K::kText, "Serial Port:"}, {1001, K::kCombo, ""}}},
        {130, "Set Max Internal Temp",
         {{1011, K::kText, ""}, {0, K::kText, "Max Internal Temp:"}, {1009, K::kEdit, ""}, {1010, K::kText, "C"},
          {1008, K::kButton, "Set Max Internal Temp"}}},
        {131, "Update Korb3",
         {{1011, K::kText, ""}, {1014, K::kButton, "Update Korb3"}, {1015, K::kProgress, ""}, {1016, K::kText, ""}}},
        {132, "Enable Bluetooth",
         {{0, K::kText,
           "Connect the logger with a USB lead and click on the buttons below to enable or disable Bluetooth."},
          {1017, K::kButton, "Enable Bluetooth"}, {1018, K::kButton, "Disable Bluetooth"}, {1011, K::kText, ""}}},
        {135, "Check File System",
         {{1048, K::kButton, "Check File System"}, {1049, K::kButton, "Repair File System"},
          {1019, K::kOutput, ""}, {1023, K::kBitmap, ""}, {1024, K::kBitmap, ""}, {1025, K::kText, "Pass"}}},
        // The template's own caption was "Dialog", which says nothing of
        // the tool.
        {136, "Reset and Download",
         {{1050, K::kButton, "Reset"}, {1051, K::kButton, "Download"}, {1019, K::kOutput, ""}}},
        {3408, "Set Telemetry Location", {}, false},
        {3409, "Set Rax21 Power Option",
         {{1003, K::kButton, "Setting 1\r\n(Factory Default)"}, {1004, K::kButton, "Setting 2\r\n(Alternative Setting)"},
          {1007, K::kText, "Serial Port:"}, {1001, K::kCombo, ""}, {1005, K::kText, ""}}},
        {3410, "Set Max Memory",
         {{1011, K::kText, ""}, {1012, K::kButton, "Set Max Memory"}, {1013, K::kButton, "Restore Defaults"}}},
        {3411, "Test Bluetooth",
         {{1021, K::kText, "Serial Number:"}, {1019, K::kEdit, ""}, {1020, K::kButton, "Test Bluetooth"},
          {1022, K::kOutput, ""}, {1023, K::kBitmap, ""}, {1024, K::kBitmap, ""}, {1025, K::kText, ""}}},
        {3412, "Check Logger Configuration",
         {{1027, K::kRadio, "6 Channels"}, {1028, K::kRadio, "10 Channels"}, {1029, K::kRadio, "12 Channels"},
          {1031, K::kButton, "Read Output File", true}, {1026, K::kButton, "Check Logger Configuration"},
          {1032, K::kButton, "Set Logger to Defaults for Amb2 21537 Only"}, {1019, K::kOutput, ""}}},
        {3413, "Write Thermocouple Type Table",
         {{1019, K::kOutput, ""}, {1033, K::kButton, "Write Thermocouple Type Table"}, {1034, K::kProgress, ""}}},
        {3414, "Remove Bluetooth Devices",
         {{1037, K::kList, ""}, {1038, K::kButton, "Detect"}, {1035, K::kButton, "Remove Selected"},
          {1036, K::kButton, "Remove All"}, {1022, K::kOutput, ""}}},
        {3415, "Configure Bluetooth",
         {{0, K::kText,
           "Connect the Korb3 logger with a USB lead and click on the button below to configure the Bluetooth chip."},
          {1039, K::kButton, "Configure Bluetooth"}, {1011, K::kText, ""}, {1040, K::kProgress, ""},
          {1016, K::kText, ""}}},
        {3416, "Enable Rax21",
         {{1041, K::kButton, "Enable Rax21"}, {1042, K::kButton, "Disable Rax21"}, {1011, K::kText, ""}}},
        {3417, "Check Logger's  Battery Voltage",
         {{1043, K::kButton, "Check Logger's Battery Voltage"}, {1019, K::kOutput, ""}}},
        {3418, "Erase Korb3 File System",
         {{0, K::kText,
           "Connect the Korb3 logger with a USB lead and click on the button below to erase the logger's file system."},
          {1044, K::kButton, "Erase File System"}, {1011, K::kText, ""}}},
        {3419, "Erase Debug Log",
         {{0, K::kText, "Connect the Korb3 logger with a USB lead and click on the button below to erase the debug log."},
          {1045, K::kButton, "Erase Debug Log"}, {1011, K::kText, ""}}},
        {3420, "Reset Gains and Offsets",
         {{1011, K::kText, ""}, {1047, K::kButton, "Reset Gains and Offsets"}, {1015, K::kProgress, ""},
          {1046, K::kText, ""}}},
        {3421, "Close BtServer", {}},
    };
    return templates;
}

const STemplateSpec* FindTemplate(int id)
{
    for (const STemplateSpec& spec : Templates())
        if (spec.id == id)
            return &spec;
    return nullptr;
}

// The manager's waits keep the window alive: each look handles what Qt
// has waiting once.
class CQtCommsPump : public ICommsMessagePump
{
public:
    bool PumpWaitingMessage() override
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return true;
    }
    bool HasWaitingMessage() override
    {
        m_toggle = !m_toggle;
        return m_toggle;
    }

private:
    bool m_toggle = false;
};

CQtCommsPump g_commsPump;

// The pictures of the program, drawn here: its icon (a logger with its
// probe lead), the pass tick and the fail cross. The background is the
// button face, as a check's result shows on the dialog.
QPixmap DrawIcon(int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 32.0, size / 32.0);
    painter.setPen(QPen(QColor(0x20, 0x30, 0x50), 1.5));
    painter.setBrush(QColor(0x30, 0x70, 0xC0));
    painter.drawRoundedRect(QRectF(3, 8, 18, 14), 2, 2);
    painter.setBrush(QColor(0xF0, 0xC0, 0x20));
    painter.drawRect(QRectF(6, 11, 7, 4));
    painter.setPen(QPen(QColor(0xC0, 0x20, 0x20), 2));
    painter.drawPolyline(QPolygonF({QPointF(21, 15), QPointF(25, 15), QPointF(27, 24), QPointF(30, 28)}));
    return picture;
}

QPixmap DrawVerdict(bool pass, const QColor& face)
{
    QPixmap picture(48, 48);
    picture.fill(face);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(pass ? QColor(0x10, 0x90, 0x20) : QColor(0xD0, 0x10, 0x10), 7, Qt::SolidLine, Qt::RoundCap));
    if (pass) {
        painter.drawPolyline(QPolygonF({QPointF(8, 26), QPointF(19, 37), QPointF(40, 11)}));
    } else {
        painter.drawLine(QPointF(10, 10), QPointF(38, 38));
        painter.drawLine(QPointF(38, 10), QPointF(10, 38));
    }
    return picture;
}

// Marks the dialog busy for one tool run, shows the wait cursor while it
// runs and restores the buttons.
class CToolRun
{
public:
    CToolRun(int& busy, std::function<void(bool)> enable) : m_busy(busy), m_enable(std::move(enable))
    {
        m_busy = 1;
        m_enable(false);
        SetCommsMessagePump(&g_commsPump);
    }
    ~CToolRun()
    {
        m_enable(true);
        m_busy = 0;
    }
    CToolRun(const CToolRun&) = delete;
    CToolRun& operator=(const CToolRun&) = delete;

private:
    int& m_busy;
    std::function<void(bool)> m_enable;
    CWaitCursor m_wait;
};

}  // namespace

CKalvixCommsDlg::CKalvixCommsDlg(int templateId, int autoFlag, int autoMode, CKalvixCommsApp* app, QWidget* parent)
    : CDialog(static_cast<UINT>(templateId), parent), m_templateId(templateId), m_autoFlag(autoFlag),
      m_autoMode(autoMode), m_app(app)
{
    BuildTemplate();
}

CKalvixCommsDlg::~CKalvixCommsDlg()
{
    if (CommsMessagePump() == &g_commsPump)
        SetCommsMessagePump(nullptr);
}

QString CKalvixCommsDlg::TemplateCaption(int templateId)
{
    const STemplateSpec* spec = FindTemplate(templateId);
    return spec != nullptr ? QString::fromUtf8(spec->caption) : QString();
}

std::vector<int> CKalvixCommsDlg::ToolTemplateIds()
{
    // The About box and the location dialog open from the tools; the rest
    // are tools of their own.
    std::vector<int> ids;
    for (const STemplateSpec& spec : Templates())
        if (spec.id != 100 && spec.id != 3408)
            ids.push_back(spec.id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

void CKalvixCommsDlg::BuildTemplate()
{
    const STemplateSpec* spec = FindTemplate(m_templateId);
    setWindowTitle(spec != nullptr ? QString::fromUtf8(spec->caption) : QStringLiteral("KalvixComms"));
    auto* layout = new QVBoxLayout(this);
    if (spec == nullptr)
        return;
    // Pictures that follow each other share one place: only one of them
    // shows at a time.
    QGridLayout* pictureCell = nullptr;
    for (const SControlSpec& control : spec->controls) {
        QWidget* widget = nullptr;
        if (control.kind != EControl::kBitmap)
            pictureCell = nullptr;
        const QString caption = QString::fromUtf8(control.caption);
        switch (control.kind) {
        case EControl::kButton: {
            auto* button = new QPushButton(caption, this);
            button->setAutoDefault(false);
            widget = button;
            break;
        }
        case EControl::kText:
            widget = new QLabel(caption, this);
            break;
        case EControl::kBitmap:
            widget = new QLabel(this);
            break;
        case EControl::kEdit:
            widget = new QLineEdit(caption, this);
            break;
        case EControl::kOutput: {
            auto* output = new QPlainTextEdit(this);
            output->setReadOnly(true);
            output->setMinimumSize(560, 320);
            widget = output;
            break;
        }
        case EControl::kProgress:
            widget = new QProgressBar(this);
            break;
        case EControl::kRadio:
            widget = new QRadioButton(caption, this);
            break;
        case EControl::kCombo:
            widget = new QComboBox(this);
            break;
        case EControl::kList:
            widget = new QListWidget(this);
            break;
        }
        if (control.kind == EControl::kBitmap) {
            if (pictureCell == nullptr) {
                auto* cell = new QWidget(this);
                pictureCell = new QGridLayout(cell);
                pictureCell->setContentsMargins(0, 0, 0, 0);
                layout->addWidget(cell, 0, Qt::AlignHCenter);
            }
            pictureCell->addWidget(widget, 0, 0, Qt::AlignCenter);
        } else {
            layout->addWidget(widget);
        }
        if (control.id != 0)
            AddControl(widget, control.id);
        widget->setVisible(!control.hidden);
    }
    if (spec->closeButton) {
        auto* close = new QPushButton(QStringLiteral("Close"), this);
        close->setAutoDefault(false);
        layout->addWidget(close);
        AddControl(close, IDCANCEL);
        connect(close, &QPushButton::clicked, this, [this] { OnCancel(); });
    }
    const std::pair<int, std::function<void()>> handlers[] = {
        {1026, [this] { OnCheckLoggerConfiguration(); }},
        {1032, [this] { OnSetLoggerDefaults(); }},
        {1031, [this] { OnReadOutputFile(); }},
        {1050, [this] { OnResetLogger(); }},
        {1051, [this] { OnDownloadLogger(); }},
        {1000, [this] { OnTransmitterLocation(); }},
        {1002, [this] { OnReceiverLocation(); }},
        {1003, [this] { OnPowerOption(0x44); }},
        {1004, [this] { OnPowerOption(0x55); }},
        {1008, [this] { OnSetMaxInternalTemperature(); }},
        {1012, [this] { OnSetMaxMemory(true); }},
        {1013, [this] { OnSetMaxMemory(false); }},
        {1017, [this] { OnSwitchBluetooth(true); }},
        {1018, [this] { OnSwitchBluetooth(false); }},
        {1041, [this] { OnSwitchRadio(true); }},
        {1042, [this] { OnSwitchRadio(false); }},
        {1039, [this] { OnConfigureBluetooth(); }},
        {1043, [this] { OnCheckBatteryVoltage(); }},
        {1044, [this] { OnEraseFileSystem(); }},
        {1045, [this] { OnEraseDebugLog(); }},
        {1047, [this] { OnResetGainsAndOffsets(); }},
        {1048, [this] { OnCheckFileSystem(); }},
        {1049, [this] { OnRepairFileSystem(); }},
        {1035, [this] { OnRemoveSelected(); }},
        {1036, [this] { OnRemoveAll(); }},
        {1038, [this] { OnDetectDevices(); }},
    };
    for (const auto& [id, handler] : handlers)
        if (auto* button = qobject_cast<QPushButton*>(GetDlgItem(id)))
            connect(button, &QPushButton::clicked, this, handler);
    if (auto* list = GetDlgItemAs<QListWidget>(1037))
        list->setSelectionMode(QAbstractItemView::MultiSelection);
    if (auto* button = qobject_cast<QPushButton*>(GetDlgItem(1033)))
        connect(button, &QPushButton::clicked, this, [this] { WriteThermocoupleTable(false); });
    if (auto* button = qobject_cast<QPushButton*>(GetDlgItem(1014)))
        connect(button, &QPushButton::clicked, this, [this] { OnUpdateFirmware(); });
}

QIcon CKalvixCommsDlg::ProgramIcon()
{
    static const QIcon icon = [] {
        QIcon drawn;
        for (const int size : {16, 32, 48})
            drawn.addPixmap(DrawIcon(size));
        return drawn;
    }();
    return icon;
}

BOOL CKalvixCommsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The window menu: on this desktop the dialog's own context menu.
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    auto* about = new QAction(QStringLiteral("&About KalvixComms..."), this);
    about->setData(kAboutCommand);
    connect(about, &QAction::triggered, this, [this] { OnSysCommand(kAboutCommand); });
    addAction(separator);
    addAction(about);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    setWindowIcon(ProgramIcon());
    // The big-button font of each template's main controls.
    static const std::pair<int, std::vector<int>> kBigControls[] = {
        {102, {1000, 1002}},         {130, {1008}},
        {131, {1014, 1016, 1011}},   {132, {1017, 1018}},
        {135, {1048, 1049, 1025}},   {136, {1050, 1051}},
        {3409, {1003, 1004}},        {3410, {1012, 1013}},
        {3411, {1021, 1019, 1020, 1025}}, {3412, {1026, 1032}},
        {3413, {1033}},              {3414, {1038, 1035, 1036, IDCANCEL}},
        {3415, {1039}},              {3416, {1041, 1042}},
        {3417, {1043}},              {3418, {1044}},
        {3419, {1045}},              {3420, {1011, 1046, 1047}},
    };
    for (const auto& [templateId, ids] : kBigControls) {
        if (templateId != m_templateId)
            continue;
        // The desktop's type, bold: the main controls stand out at the size
        // the technician reads everywhere else.
        QFont big = QApplication::font();
        big.setBold(true);
        for (const int id : ids)
            if (QWidget* control = GetDlgItem(id))
                control->setFont(big);
    }
    if (m_templateId == 3412) {
        for (const int id : {1027, 1028, 1029})
            if (QWidget* radio = GetDlgItem(id))
                radio->hide();
        CheckRadioButton(1027, 1029, 1027);
        if (QPlainTextEdit* output = OutputWindow()) {
            output->setFont(DesktopFixedFont(false));
            // The dumps keep their columns.
            output->setLineWrapMode(QPlainTextEdit::NoWrap);
        }
    }
    if (m_templateId == 3413)
        if (QWidget* progress = GetDlgItem(1034))
            progress->hide();
    if (m_templateId == 102 || m_templateId == 3409)
        for (const int id : {1005, 1007, 1001})
            if (QWidget* control = GetDlgItem(id))
                control->hide();
    if (m_templateId == 3410)
        if (QWidget* restore = GetDlgItem(1013))
            restore->hide();
    if (m_templateId == 3416) {
        if (QWidget* enable = GetDlgItem(1041))
            enable->hide();
        setWindowTitle(QStringLiteral("Disable Rax21"));
    }
    if (m_templateId == 3417) {
        m_batteryCaption = GetDlgItemText(1043);
        if (QPlainTextEdit* output = OutputWindow()) {
            output->setFont(DesktopFixedFont(true));
        }
    }
    if (m_templateId == 130) {
        EnableDlgItem(1009, FALSE);
        SetDlgItemText(1009, location::FormatNumber(m_maxInternalTemperature, 1,
                                                    m_app != nullptr ? m_app->GetDecimalSeparator() : CString(".")));
    }
    if (m_templateId == 3420)
        SetDlgItemText(1046, "Important! Please ensure that all the Thermocouples have been removed from the "
                             "logger.\r\nN.B. This will take some time.");
    if (m_templateId == 3411 || m_templateId == 135) {
        const QColor face = palette().color(QPalette::Button);
        if (auto* pass = GetDlgItemAs<QLabel>(1023))
            pass->setPixmap(DrawVerdict(true, face));
        if (auto* fail = GetDlgItemAs<QLabel>(1024))
            fail->setPixmap(DrawVerdict(false, face));
        HideVerdict();
    }
    if (m_autoFlag) {
        show();
        QMetaObject::invokeMethod(this, [this] { OnAutoStartProgram(); }, Qt::QueuedConnection);
    }
    if (m_templateId == CKalvixCommsApp::kCloseServerTemplate)
        QMetaObject::invokeMethod(this, [this] { OnAutoKillBtServer(); }, Qt::QueuedConnection);
    return FALSE;
}

void CKalvixCommsDlg::HideVerdict()
{
    for (const int id : {1023, 1024, 1025})
        if (QWidget* control = GetDlgItem(id))
            control->hide();
}

void CKalvixCommsDlg::OnSysCommand(int id)
{
    if (id == kAboutCommand)
        ShowAboutBox();
}

void CKalvixCommsDlg::ShowAboutBox()
{
    const STemplateSpec* spec = FindTemplate(100);
    CDialog about(100, this);
    about.setWindowTitle(QString::fromUtf8(spec->caption));
    about.setWindowIcon(ProgramIcon());
    auto* layout = new QGridLayout(&about);
    auto* icon = new QLabel(&about);
    icon->setPixmap(DrawIcon(32));
    layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    auto* name = new QLabel(QString::fromUtf8(spec->controls.front().caption), &about);
    name->setObjectName(QStringLiteral("AboutText"));
    layout->addWidget(name, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("The technicians' service program for Kalvix loggers."), &about), 1, 1);
    auto* ok = new QPushButton(QStringLiteral("OK"), &about);
    ok->setDefault(true);
    about.AddControl(ok, IDOK);
    connect(ok, &QPushButton::clicked, &about, [&about] { about.OnOK(); });
    layout->addWidget(ok, 2, 1, Qt::AlignRight);
    about.DoModal();
}

void CKalvixCommsDlg::paintEvent(QPaintEvent* event)
{
    if (!kalvix::ui::PaintMinimisedIcon(*this, ProgramIcon()))
        CDialog::paintEvent(event);
}

// ---------------------------------------------------------------- the host

int CKalvixCommsDlg::Ask(const CString& text, unsigned type)
{
    // A question asked while a tool shows the wait cursor is answered with
    // the arrow.
    const bool waiting = QGuiApplication::overrideCursor() != nullptr;
    if (waiting)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const int answer = AfxMessageBox(text, type);
    if (waiting)
        QGuiApplication::restoreOverrideCursor();
    return answer;
}

QPlainTextEdit* CKalvixCommsDlg::OutputWindow() const
{
    auto* output = GetDlgItemAs<QPlainTextEdit>(1019);
    return output != nullptr ? output : GetDlgItemAs<QPlainTextEdit>(1022);
}

void CKalvixCommsDlg::ShowOutput(const CString& text)
{
    if (QPlainTextEdit* output = OutputWindow()) {
        QString shown = QString::fromLocal8Bit(text.GetString());
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        output->setPlainText(shown);
        output->verticalScrollBar()->setValue(output->verticalScrollBar()->maximum());
        output->repaint();
    }
}

QString CKalvixCommsDlg::OutputText() const
{
    QPlainTextEdit* output = OutputWindow();
    return output != nullptr ? output->toPlainText() : QString();
}

void CKalvixCommsDlg::ShowStatus(const CString& text)
{
    SetDlgItemText(1011, text);
}

void CKalvixCommsDlg::ShowProgress(int position, int low, int high)
{
    for (const int id : {1015, 1034, 1040})
        if (auto* bar = GetDlgItemAs<QProgressBar>(id)) {
            if (low != high)
                bar->setRange(low, high);
            bar->setValue(position);
        }
}

void CKalvixCommsDlg::ShowProgressBar(bool shown)
{
    for (const int id : {1015, 1034, 1040})
        if (QWidget* bar = GetDlgItem(id)) {
            bar->setVisible(shown);
            bar->repaint();
        }
}

void CKalvixCommsDlg::ShowProgressText(const CString& text)
{
    SetDlgItemText(1016, text);
}

int CKalvixCommsDlg::ChooseItem(const CString& title, const std::vector<std::string>& items)
{
    QStringList names;
    for (const std::string& item : items)
        names << QString::fromStdString(item);
    bool chosen = false;
    const QString name = QInputDialog::getItem(this, windowTitle(), QString::fromLocal8Bit(title.GetString()), names,
                                               0, false, &chosen);
    return chosen ? static_cast<int>(names.indexOf(name)) : -1;
}

CString CKalvixCommsDlg::ChooseFile(const CString& title, const CString& folder, const char* filter)
{
    CFileDialog chooser(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter, this);
    chooser.SetTitle(title);
    chooser.SetInitialFolder(folder);
    // The wait cursor of a tool gives way to the arrow while the
    // technician chooses.
    const bool waiting = QGuiApplication::overrideCursor() != nullptr;
    if (waiting)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const bool chosen = chooser.DoModal() == IDOK;
    if (waiting)
        QGuiApplication::restoreOverrideCursor();
    return chosen ? chooser.GetPathName() : CString();
}

CCommsManager* CKalvixCommsDlg::Manager()
{
    CCommsManager* manager = m_app != nullptr ? m_app->GetCommsManager() : nullptr;
    if (manager != nullptr) {
        manager->SetMessageHandler([this](const CString& text, unsigned type) { return Ask(text, type); });
        manager->SetProgramFolder(m_app->GetProgramFolder());
    }
    return manager;
}

void CKalvixCommsDlg::EnableButtons(std::initializer_list<int> ids, bool enable)
{
    for (const int id : ids)
        EnableDlgItem(id, enable ? TRUE : FALSE);
}

// ----------------------------------------------------------------- tools

void CKalvixCommsDlg::CheckConfiguration(bool defaults)
{
    CCommsManager* manager = Manager();
    if (manager == nullptr || m_busy)
        return;
    CToolRun run(m_busy, [this](bool enable) { EnableButtons({1026, 1032}, enable); });
    CheckLoggerConfiguration(*manager, *this, defaults);
}

void CKalvixCommsDlg::OnReadOutputFile()
{
    const CString path = m_app != nullptr && m_app->GetCommsManager() != nullptr
                             ? m_app->GetCommsManager()->GetReportFile()
                             : CString(CCommsManager::kReportFile);
    ShowOutput(ReadOutputFileText(path));
    if (QPlainTextEdit* output = OutputWindow())
        output->verticalScrollBar()->setValue(output->verticalScrollBar()->maximum());
}

void CKalvixCommsDlg::ResetOrDownload(bool download)
{
    CCommsManager* manager = Manager();
    if (manager == nullptr || m_busy)
        return;
    CToolRun run(m_busy, [this](bool enable) { EnableButtons({1050, 1051}, enable); });
    if (download)
        RunDownloadProcedure(*manager, *this, m_app->GetDecimalSeparator());
    else
        RunResetProcedure(*manager, *this);
}

int CKalvixCommsDlg::WriteThermocoupleTable(bool flash, bool confirm)
{
    if (m_thermocoupleTool)
        return m_thermocoupleTool(flash);
    CCommsManager* manager = Manager();
    if (manager == nullptr)
        return 0;
    CToolRun run(m_busy, [this](bool enable) { EnableButtons({1033}, enable); });
    return kalvixcomms::WriteThermocoupleTable(*manager, *this, flash, confirm);
}

bool CKalvixCommsDlg::ConfirmAbort(int button, const char* caption)
{
    if (Ask("This logger is currently being programmed.\nDo you wish to abort programming?",
            kBoxYesNo | kBoxIconQuestion) != kAnswerYes)
        return false;
    m_abort = 1;
    SetDlgItemText(button, caption);
    return true;
}

void CKalvixCommsDlg::OnUpdateFirmware()
{
    CCommsManager* manager = Manager();
    if (manager == nullptr || m_abort)
        return;
    if (m_programming) {
        if (ConfirmAbort(1014, "Update Korb3")) {
            manager->SetCancel(1);
            ShowProgressText("Aborting. Please wait.");
        }
        return;
    }
    if (m_busy)
        return;
    m_busy = 1;
    m_programming = 1;
    m_abort = 0;
    SetCommsMessagePump(&g_commsPump);
    SetDlgItemText(1014, "A&bort");
    {
        CWaitCursor wait;
        UpdateLoggerFirmware(*manager, *this, m_app->GetDecimalSeparator(), &m_abort);
    }
    m_busy = 0;
    SetDlgItemText(1014, "Update Korb3");
    m_programming = 0;
    m_abort = 0;
}

void CKalvixCommsDlg::RunTool(std::initializer_list<int> buttons, const std::function<void(CCommsManager&)>& tool)
{
    CCommsManager* manager = Manager();
    if (manager == nullptr || m_busy)
        return;
    std::vector<int> ids(buttons);
    CToolRun run(m_busy, [this, ids](bool enable) {
        for (const int id : ids)
            EnableDlgItem(id, enable ? TRUE : FALSE);
    });
    tool(*manager);
}

void CKalvixCommsDlg::OnSetMaxInternalTemperature()
{
    const CString separator = m_app != nullptr ? m_app->GetDecimalSeparator() : CString(".");
    const double value = location::ReadNumber(GetDlgItemText(1009), separator);
    if (value < 50.0 || value > 120.0) {
        Ask(location::RangeMessage(location::FormatNumber(50.0, 1, separator),
                                   location::FormatNumber(120.0, 1, separator)),
            kBoxOk | kBoxIconWarning);
        GotoDlgCtrl(GetDlgItem(1009));
        return;
    }
    m_maxInternalTemperature = value;
    RunTool({1008}, [this](CCommsManager& manager) { SetMaxInternalTemperature(manager, *this, m_maxInternalTemperature); });
}

void CKalvixCommsDlg::OnSetMaxMemory(bool setMaximum)
{
    RunTool({1012, 1013}, [this, setMaximum](CCommsManager& manager) { SetMaxMemory(manager, *this, setMaximum); });
}

void CKalvixCommsDlg::OnSwitchBluetooth(bool on)
{
    RunTool({1017, 1018}, [this, on](CCommsManager& manager) { SwitchBluetooth(manager, *this, on); });
}

void CKalvixCommsDlg::OnSwitchRadio(bool on)
{
    RunTool({1041, 1042}, [this, on](CCommsManager& manager) { SwitchRadioTransmitter(manager, *this, on); });
}

void CKalvixCommsDlg::OnEraseFileSystem()
{
    if (m_abort)
        return;
    RunTool({1044, IDCANCEL}, [this](CCommsManager& manager) { EraseFileSystem(manager, *this); });
}

void CKalvixCommsDlg::OnEraseDebugLog()
{
    if (m_abort)
        return;
    RunTool({1045, IDCANCEL}, [this](CCommsManager& manager) { EraseDebugLog(manager, *this); });
}

void CKalvixCommsDlg::OnResetGainsAndOffsets()
{
    CCommsManager* manager = Manager();
    if (manager == nullptr || m_abort)
        return;
    if (m_programming) {
        if (ConfirmAbort(1047, "Reset Gains and Offsets")) {
            manager->SetAbort(1);
            ShowStatus("Aborting. Please wait.");
        }
        return;
    }
    if (m_busy)
        return;
    m_programming = 1;
    m_abort = 0;
    SetDlgItemText(1047, "A&bort");
    RunTool({IDCANCEL}, [this](CCommsManager& tool) { ResetGainsAndOffsets(tool, *this, &m_abort); });
    SetDlgItemText(1047, "Reset Gains and Offsets");
    m_programming = 0;
    m_abort = 0;
}

void CKalvixCommsDlg::OnCheckFileSystem()
{
    if (m_abort)
        return;
    RunTool({1048, 1049}, [this](CCommsManager& manager) {
        HideVerdict();
        const EVerdict verdict = CheckFileSystem(manager, *this);
        if (verdict == EVerdict::kNone)
            return;
        if (QWidget* bitmap = GetDlgItem(verdict == EVerdict::kPass ? 1023 : 1024))
            bitmap->show();
        SetDlgItemText(1025, verdict == EVerdict::kPass ? "PASS" : "FAIL");
        if (QWidget* result = GetDlgItem(1025))
            result->show();
    });
}

void CKalvixCommsDlg::OnRepairFileSystem()
{
    // A repair the technician declines leaves the last check's verdict.
    if (m_abort || m_busy || Manager() == nullptr || !ConfirmFileSystemRepair(*this))
        return;
    RunTool({1048, 1049}, [this](CCommsManager& manager) {
        HideVerdict();
        RepairFileSystem(manager, *this);
    });
}

void CKalvixCommsDlg::OnConfigureBluetooth()
{
    if (m_abort || m_programming)
        return;
    m_programming = 1;
    RunTool({1039, IDCANCEL}, [this](CCommsManager& manager) { ConfigureBluetoothModule(manager, *this); });
    m_programming = 0;
}

bool CKalvixCommsDlg::ChooseLocation(CRax21* module, bool receiver)
{
    if (m_chooseLocation)
        return m_chooseLocation(module, receiver);
    CSetTelemetryLocation dialog(this, module, receiver ? 1 : 0, m_app->GetDecimalSeparator());
    return dialog.DoModal() == IDOK;
}

void CKalvixCommsDlg::OnTransmitterLocation()
{
    RunTool({1000}, [this](CCommsManager& manager) {
        SetTransmitterLocation(manager, *this, [this](CRax21* module, bool receiver) { return ChooseLocation(module, receiver); });
    });
}

void CKalvixCommsDlg::OnReceiverLocation()
{
    RunTool({1002}, [this](CCommsManager& manager) {
        SetReceiverLocation(manager, *this, [this](CRax21* module, bool receiver) { return ChooseLocation(module, receiver); });
    });
}

void CKalvixCommsDlg::OnPowerOption(int value)
{
    RunTool({1003, 1004}, [this, value](CCommsManager& manager) { SetPowerOption(manager, *this, value); });
}

// ------------------------------------------------------- device removal

CBluetoothManager* CKalvixCommsDlg::BluetoothClient()
{
    if (m_bluetoothClient != nullptr) {
        m_bluetoothClient->EnsureConnected();
        return m_bluetoothClient;
    }
    if (!m_ownBluetoothClient) {
        m_ownBluetoothClient = std::make_unique<CBluetoothManager>();
        m_ownBluetoothClient->SetServerAddress(0x7F000001);
        const char* port = std::getenv("KALVIXCOMMS_SERVER_PORT");
        m_ownBluetoothClient->SetServerPort(port != nullptr ? std::atoi(port) : 42000);
    }
    m_ownBluetoothClient->EnsureConnected();
    return m_ownBluetoothClient.get();
}

void CKalvixCommsDlg::OnDetectDevices()
{
    auto* list = GetDlgItemAs<QListWidget>(1037);
    if (list == nullptr || m_busy)
        return;
    list->clear();
    for (const SBluetoothDeviceEntry& entry : DetectBluetoothDevices(*BluetoothClient())) {
        auto* item = new QListWidgetItem(QString::fromStdString(entry.text), list);
        item->setData(Qt::UserRole, QString::fromStdString(entry.address));
    }
}

void CKalvixCommsDlg::OnRemoveSelected()
{
    auto* list = GetDlgItemAs<QListWidget>(1037);
    if (list == nullptr || m_busy)
        return;
    std::vector<int> selected;
    for (QListWidgetItem* item : list->selectedItems())
        selected.push_back(list->row(item));
    if (selected.empty())
        return;
    for (const int row : RemovalOrder(selected)) {
        std::unique_ptr<QListWidgetItem> item(list->takeItem(row));
        if (item != nullptr)
            RemoveBluetoothDevice(*BluetoothClient(), item->data(Qt::UserRole).toString().toStdString());
    }
    list->clearSelection();
}

void CKalvixCommsDlg::OnRemoveAll()
{
    auto* list = GetDlgItemAs<QListWidget>(1037);
    if (list == nullptr || m_busy || list->count() == 0)
        return;
    if (Ask("This will remove all the Bluetooth devices.\r\nAre you sure that you want to do this (Y/N)?",
            kBoxYesNo | kBoxIconQuestion) != kAnswerYes)
        return;
    for (int row = list->count() - 1; row >= 0; --row) {
        std::unique_ptr<QListWidgetItem> item(list->takeItem(row));
        RemoveBluetoothDevice(*BluetoothClient(), item->data(Qt::UserRole).toString().toStdString());
    }
    list->clearSelection();
}

// ------------------------------------------------------------ battery test

void CKalvixCommsDlg::OnOK()
{
    if (m_busy) {
        m_closeRequest = 1;
        return;
    }
    CDialog::OnOK();
}

void CKalvixCommsDlg::OnCancel()
{
    if (m_busy) {
        m_closeRequest = 1;
        return;
    }
    CDialog::OnCancel();
}

void CKalvixCommsDlg::OnCheckBatteryVoltage()
{
    CCommsManager* manager = Manager();
    if (manager == nullptr)
        return;
    if (m_busy) {
        m_closeRequest = 1;
        if (m_batteryTimer != nullptr)
            m_batteryTimer->stop();
        if (!m_timerRunning)
            EndBatteryTest();
        return;
    }
    SetDlgItemText(1043, "A&bort");
    m_outputText = "";
    ShowOutput(m_outputText);
    m_busy = 1;
    m_closeRequest = 0;
    SetCommsMessagePump(&g_commsPump);
    m_timerRunning = 1;  // the start-up holds the link as a reading does
    bool connected = false;
    SLoggerDetails details;
    for (;;) {
        manager->SelectTransport(-1, 0, FALSE);
        // The test goes over USB, or over the serial port the technician
        // named; a serial port it only fell back to is not tried.
        const bool reachable =
            manager->GetPortInformation().GetModeWord() == kSelectUsb || manager->HasNamedSerialPort();
        connected = reachable && manager->Connect("", TRUE) && !m_closeRequest && manager->GetLoggerDetails(&details);
        if (connected || m_closeRequest || Ask(strings::kRetryConnect, kBoxYesNo | kBoxIconQuestion) != kAnswerYes)
            break;
    }
    m_timerRunning = 0;
    if (!connected) {
        manager->Disconnect();
        SetDlgItemText(1043, m_batteryCaption);
        m_busy = 0;
        return;
    }
    // The test's readings are kept as any run's report: the report file,
    // then a copy under the logger's serial number and the time.
    m_batterySerial = details.serialNumber;
    m_batteryStart = std::time(nullptr);
    m_batteryReport = true;
    CString title;
    title.Format("Checking the battery voltage of the %s, serial number %d...\r\n",
                 CCommsManager::LoggerTypeName(details.type).GetString(), details.serialNumber);
    CCommsManager::AppendToFile(manager->GetReportFile(), FormatTimeStampBanner() + title + "Test Begin.\r\n", TRUE);
    m_outputText += "Test Begin.";
    ShowOutput(m_outputText);
    if (m_batteryTimer == nullptr) {
        m_batteryTimer = new QTimer(this);
        connect(m_batteryTimer, &QTimer::timeout, this, [this] { OnBatteryTimer(); });
    }
    m_batteryTimer->start(5000);
    OnBatteryTimer();
}

void CKalvixCommsDlg::OnBatteryTimer()
{
    CCommsManager* manager = m_app != nullptr ? m_app->GetCommsManager() : nullptr;
    if (m_timerRunning || manager == nullptr || !m_busy)
        return;
    m_timerRunning = 1;
    bool ended = false;
    const std::string reading = ReadBatteryVoltage(*manager, &m_closeRequest, &ended);
    if (!m_closeRequest) {
        m_outputText += CString(reading.c_str()) + "\r\n";
        ShowOutput(m_outputText);
        CCommsManager::AppendToFile(manager->GetReportFile(), CString(reading.c_str()) + "\r\n", FALSE);
    }
    if (m_closeRequest || ended)
        EndBatteryTest();
    m_timerRunning = 0;
}

void CKalvixCommsDlg::EndBatteryTest()
{
    if (m_batteryTimer != nullptr)
        m_batteryTimer->stop();
    CCommsManager* manager = m_app != nullptr ? m_app->GetCommsManager() : nullptr;
    if (manager != nullptr)
        manager->Disconnect();
    if (manager != nullptr && m_batteryReport) {
        m_batteryReport = false;
        CCommsManager::AppendToFile(manager->GetReportFile(), "\r\nTest End.\r\n", FALSE);
        m_outputText += "\r\n" + manager->KeepReport(m_batterySerial, static_cast<std::time_t>(m_batteryStart));
    }
    m_outputText += "\r\nTest End.\r\n\r\n";
    ShowOutput(m_outputText);
    SetDlgItemText(1043, m_batteryCaption);
    m_busy = 0;
}

// -------------------------------------------------------- posted messages

void CKalvixCommsDlg::OnAutoStartProgram()
{
    if (m_templateId != 3413)
        return;
    // Started unattended on purpose ("Auto2"): the table is checked, not
    // asked about.
    if (WriteThermocoupleTable(m_autoMode == 1, false) != 0)
        EndDialog(IDOK);
}

void CKalvixCommsDlg::OnAutoKillBtServer()
{
    int result = 0;
    if (m_closeServer) {
        result = m_closeServer();
    } else {
        SCloseServerSettings settings;
        settings.mainProgramRunning = [] { return CKalvixInterface::IsProgramRunning(TRUE) != 0; };
        settings.pumpMessages = [] { QCoreApplication::processEvents(QEventLoop::AllEvents); };
        // The server's port and executable are settings a test environment
        // replaces.
        if (const char* port = std::getenv("KALVIXCOMMS_SERVER_PORT"))
            settings.serverPort = std::atoi(port);
        if (const char* executable = std::getenv("KALVIXCOMMS_SERVER_EXE"))
            settings.serverExecutable = executable;
        std::string said;
        result = CloseBluetoothServer(settings, &said);
        if (m_app != nullptr)
            m_app->SetOutcome(said);
    }
    if (m_app != nullptr)
        m_app->SetExitCode(result);
    EndDialog(IDOK);
}

}  // namespace kalvixcomms
