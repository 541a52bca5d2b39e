/*
 * Shows incoming radio telemetry as a row of panels, one per logger, under a strip of pictures of
 * the receivers that hear them. Telemetry comes in through UpdateLoggerStatus and UpdateReceiver,
 * which write panel and receiver values straight away; a one-second timer then runs the
 * countdowns, the lateness marks and the clock between packets. Entry i of m_loggers is drawn by
 * panel i, and picture i of the strip stands for receiver i of the network, so a change to one
 * list must be matched in the other. Changes to the number of loggers or receivers end in
 * RecalcLayout, which places the controls again and sizes the window.
 */
#include "kalvix/comms/ui/live/real_time_tool_rax21_dlg.h"

#include "kalvix/comms/telemetry/radio_receiver.h"
#include "kalvix/comms/telemetry/radio_receiver_network.h"
#include "kalvix/comms/telemetry/telemetry_status.h"
#include "kalvix/comms/ui/live/live_tool_fonts.h"
#include "kalvix/comms/ui/live/logger_info_mimic.h"
#include "kalvix/comms/ui/receiver_mimic.h"
#include "kalvix/foundation/logger_temperature_limit.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/dialog_buttons.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/tools/timer.h"
#include "kalvix/logger/rax21.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rax21_tool {

// The clock shows the time of day in hours and minutes.
constexpr int kClockTimeOfDayStyle = 2;
// The kText constants are string table ids, to be passed to Text() or to the font helpers, not
// values to show.
constexpr unsigned kTextName = 877;
constexpr unsigned kTextBattery = 879;
constexpr unsigned kTextTemperature = 880;
constexpr unsigned kTextFrequency = 882;
constexpr unsigned kTextSequence = 884;
constexpr unsigned kTextNextPacket = 886;
constexpr unsigned kTextReceived = 39307;
constexpr unsigned kTextReceivedUnit = 1547;
constexpr unsigned kTextLate = 39304;
constexpr unsigned kTextFooter = 890;
constexpr unsigned kTextBatteryVariant15 = 39308;
constexpr unsigned kTextBatteryError = 2454;
// The constructor creates one panel per id in this order, so the array's length is also the number
// of loggers that can have a panel.
constexpr unsigned kPanelIds[] = {4987, 4990, 4991, 4992, 4993, 4994, 4995, 4996};
constexpr unsigned kTextMore = 334;
constexpr unsigned kTextLess = 335;
constexpr unsigned kTextRemove = 892;
constexpr unsigned kTextNetworkCaption = 41561;
constexpr unsigned kTextLoggersCaption = 41562;
constexpr unsigned kTextHelp = 41563;
constexpr unsigned kTextClose = 41564;
constexpr unsigned kTextBeepBox = 41560;
constexpr unsigned kTextFontHeight = 875;
constexpr unsigned kTextFontFace = 33220;
// Horizontal space between neighbouring panels; RecalcLayout counts it between panels but not
// after the last.
constexpr int kPanelGap = 8;
// The clock picture beside the time, the panels' data-button picture, and
// the list whose second number pads that button beyond its picture.
constexpr unsigned kClockBitmap = 3183;
constexpr unsigned kDataButtonBitmap = 3248;
constexpr unsigned kDataButtonPaddingList = 5469;
// The dialog's own layout: where its controls stand before the placement
// rules move them.
constexpr int kLeft = 10;
// Each rectangle is left, top, right, bottom, so kPanelRect is 260 wide and 200 high at least.
// Where the top is 0, RecalcLayout works out the vertical place itself and takes from the
// rectangle just the size and, if it needs one, the left edge.
const CRect kNetworkCaptionRect(10, 8, 210, 24);
const CRect kNetworkLineRect(10, 26, 210, 28);
const CRect kNetworkRect(10, 30, 210, 130);
const CRect kLoggersCaptionRect(10, 138, 210, 154);
const CRect kLoggersLineRect(10, 156, 210, 158);
const CRect kPanelRect(10, 162, 270, 362);
const CRect kBeepRect(10, 0, 170, 20);
const CRect kButtonRect(0, 0, 75, 24);
const CRect kToggleRect(0, 0, 90, 24);
const CRect kClockPictureRect(10, 0, 26, 16);
const CRect kClockTextRect(30, 0, 110, 16);

CString Text(unsigned id)
{
    return CString(LoadStringText(id).c_str());
}

// A control as wide and high as its text needs, at least its place in the
// layout.
void PlaceFitted(QWidget* control, int x, int y, const CRect& least)
{
    // A missing control is skipped here, and the two Fitted helpers below fall back to the least
    // size, so layout code need not test for null first.
    if (control == nullptr)
        return;
    // The hint depends on the control's current text and font, so both must be set before the
    // layout runs. A check box hinting 190 by 18 in a least place of 160 by 20 becomes 190 by 20.
    const QSize hint = control->sizeHint();
    control->setGeometry(x, y, std::max(least.Width(), hint.width()), std::max(least.Height(), hint.height()));
}

int FittedHeight(const QWidget* control, int least)
{
    return control != nullptr ? std::max(least, control->sizeHint().height()) : least;
}

int FittedWidth(const QWidget* control, int least)
{
    return control != nullptr ? std::max(least, control->sizeHint().width()) : least;
}

// Whole seconds from a to b, rounded to the nearest second.
long long RoundedSeconds(const COleDateTime& from, const COleDateTime& to)
{
    // A DATE counts days, hence the factor 86400. A gap of 1.6 s gives 2 and one of 1.4 s gives 1;
    // the result is negative if the second time is the earlier one.
    return std::llround((static_cast<DATE>(to) - static_cast<DATE>(from)) * 86400.0);
}

}  // namespace rax21_tool

// Tells a fresh reading from a repeat that follows closely on the previous one. For intervals
// above 2500 ms, a packet less than 2 rounded seconds after the previous one is a repeat; with
// shorter intervals packets may rightly come that close, so all of them count as new.
bool CRealTimeToolRax21Logger::IsNewReading(const COleDateTime& now) const
{
    // Nothing received yet: the first reading is new whatever the interval.
    if (static_cast<DATE>(m_previousReading) <= 0)
        return true;
    return !(m_intervalMs > 2500 && rax21_tool::RoundedSeconds(m_previousReading, now) < 2);
}

// Creates the controls, which Qt deletes with the dialog as their parent, and connects buttons and
// window messages. Fonts, pictures, panel labels and the timer follow in OnInitDialog, so the
// dialog is not ready to show data before that has run.
CRealTimeToolRax21Dlg::CRealTimeToolRax21Dlg(const CUnitsFormatter* units, CRadioReceiverNetwork* network,
                                             QWidget* parent)
    : CDialog(IDD, parent), m_pUnits(units), m_pNetwork(network)
{
    using namespace rax21_tool;
    // Named as the Logger menu names it, in the window list and its title bar.
    setWindowTitle(QStringLiteral("Real-Time Tool"));
    auto* networkCaption = new QLabel(kalvix::ui::ToQString(Text(kTextNetworkCaption)), this);
    AddControl(networkCaption, IDC_NETWORK_CAPTION);
    auto* loggersCaption = new QLabel(kalvix::ui::ToQString(Text(kTextLoggersCaption)), this);
    AddControl(loggersCaption, IDC_LOGGERS_CAPTION);
    for (int id : {IDC_NETWORK_LINE, IDC_LOGGERS_LINE, IDC_SEPARATOR}) {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        AddControl(line, id);
    }
    m_pNetworkMimic = new CReceiverNetworkMimic(this);
    AddControl(m_pNetworkMimic, IDC_NETWORK);
    auto* beep = new QCheckBox(kalvix::ui::ToQString(Text(kTextBeepBox)), this);
    AddControl(beep, IDC_BEEP);
    auto* help = new QPushButton(kalvix::ui::ToQString(Text(kTextHelp)), this);
    AddControl(help, IDC_HELP);
    auto* close = new QPushButton(kalvix::ui::ToQString(Text(kTextClose)), this);
    AddControl(close, IDC_CLOSE);
    m_pToggleNetwork = new QPushButton(kalvix::ui::ToQString(Text(kTextLess)), this);
    AddControl(m_pToggleNetwork, IDC_TOGGLE_NETWORK);
    m_pClockPicture = new QLabel(this);
    m_pClockPicture->setFrameShape(QFrame::Box);
    AddControl(m_pClockPicture, IDC_CLOCK_PICTURE);
    m_pClock = new QLabel(this);
    AddControl(m_pClock, IDC_CLOCK);
    // Close goes through OnClose, which hides the window and keeps the dialog with its loggers.
    connect(close, &QPushButton::clicked, this, [this] { OnClose(); });
    // The tool's topic, from the Help button or F1.
    const auto showHelp = [] {
        if (IAppServices* services = GetAppServices())
            services->ShowDialogHelp(IDD);
    };
    connect(help, &QPushButton::clicked, this, showHelp);
    ConnectHelpKey(this, showHelp);
    connect(m_pToggleNetwork, &QPushButton::clicked, this, [this] { OnToggleNetwork(); });
    // The order of creation is the order on screen, and the position in m_panels is the logger
    // index used everywhere else.
    for (unsigned id : rax21_tool::kPanelIds) {
        auto* panel = new CLoggerInfoMimic(this, static_cast<int>(id));
        AddControl(panel, static_cast<int>(id));
        m_panels.push_back(panel);
    }
    // The network strip asks here before it moves a picture; the number returned is its answer, 1
    // to allow the move and 0 to refuse it.
    kalvix::ui::OnWindowMessage(this, RegisterWindowMessage(kNetworkRequestOrderMessage), [this](CWindowMessageEvent& e) {
        return static_cast<LRESULT>(OnRequestMimicOrder(static_cast<int>(e.m_wParam), static_cast<int>(e.m_lParam)));
    });
    kalvix::ui::OnWindowMessage(this, RegisterWindowMessage(kNetworkOrderChangedMessage), [this](CWindowMessageEvent& e) {
        OnMimicOrderChanged(static_cast<int>(e.m_wParam), static_cast<int>(e.m_lParam));
        return static_cast<LRESULT>(0);
    });
    // The screen point comes packed in one number, x in the low 16 bits and y in the next 16. The
    // casts to short restore the sign: on a monitor left of the main one an x of -5 arrives as
    // 0xFFFB, which would otherwise read as 65531.
    kalvix::ui::OnWindowMessage(this, RegisterWindowMessage(kNetworkRightMouseMessage), [this](CWindowMessageEvent& e) {
        const auto point = static_cast<unsigned long>(e.m_wParam);
        OnReceiverRightClick(QPoint(static_cast<short>(point & 0xFFFF), static_cast<short>((point >> 16) & 0xFFFF)),
                             static_cast<int>(e.m_lParam));
        return static_cast<LRESULT>(0);
    });
    // The message carries the address of the pressed panel; OnDataReceivedPressed looks it up
    // among the panels in use before acting on it.
    kalvix::ui::OnWindowMessage(this, RegisterWindowMessage(kLoggerMimicDataButtonMessage),
                                [this](CWindowMessageEvent& e) {
                                    OnDataReceivedPressed(reinterpret_cast<CLoggerInfoMimic*>(e.m_wParam));
                                    return static_cast<LRESULT>(0);
                                });
    // There is one blank logger from the start. SetLoggerId gives this entry its id, whereas
    // AddLogger with a new id appends a second entry.
    m_loggers.resize(1);
}

CRealTimeToolRax21Dlg::~CRealTimeToolRax21Dlg()
{
    // The timer's callback holds this dialog's pointer, so it is stopped before the members it
    // uses are destroyed. It is null if OnInitDialog did not get as far as creating it.
    if (m_pTimer)
        m_pTimer->Stop();
}

// The one place where this code reads the time. A function set in m_nowSource replaces the system
// clock for countdowns, lateness and clock display alike.
COleDateTime CRealTimeToolRax21Dlg::Now() const
{
    return m_nowSource ? m_nowSource() : COleDateTime::GetCurrentTime();
}

BOOL CRealTimeToolRax21Dlg::OnInitDialog()
{
    using namespace rax21_tool;
    CDialog::OnInitDialog();
    // Values cannot be formatted without the units, so setup ends here with no fonts and no timer;
    // the updating methods test m_pUnits or m_pTimer for this case.
    if (!m_pUnits)
        return FALSE;
    const int fontHeight = LiveToolFontHeight(kTextFontHeight, 8, 20, 10);
    // The dialog owns both fonts, while panels and receiver pictures get bare pointers to them.
    // They must therefore exist before a panel or picture is set up and must not be replaced while
    // one still uses them.
    m_pBoldFont = CreateLiveToolFont(fontHeight, FW_BOLD, kTextFontFace, "Arial");
    m_pNormalFont = CreateLiveToolFont(fontHeight, FW_NORMAL, kTextFontFace, "Arial");
    QImage clock;
    if (kalvix::ui::LoadBitmapResource(kClockBitmap, clock))
        m_pClockPicture->setPixmap(QPixmap::fromImage(clock));
    // The data button is as wide as its picture and the padding.
    QImage buttonBitmap;
    // Stays 0 when the picture cannot be loaded; the padding is added just to a real picture's
    // width.
    int buttonWidth = 0;
    if (kalvix::ui::LoadBitmapResource(kDataButtonBitmap, buttonBitmap)) {
        int padding = 0;
        GetResourceListInt(1, kDataButtonPaddingList, &padding);
        buttonWidth = buttonBitmap.width() + padding;
    }
    for (std::size_t i = 0; i < m_panels.size(); ++i) {
        CLoggerInfoMimic* panel = m_panels[i];
        panel->m_strHeaderLabel = Text(kTextName);
        panel->m_strRow1Label = Text(kTextBattery);
        panel->m_strRow2Label = Text(kTextTemperature);
        panel->m_strRow3Label = Text(kTextFrequency);
        panel->m_strRow4Label = Text(kTextSequence);
        panel->m_strRow5Label = Text(kTextNextPacket);
        panel->m_strRow6Label = Text(kTextReceived) + Text(kTextReceivedUnit);
        panel->m_strFooterLabel = Text(kTextFooter);
        panel->m_pFont = m_pNormalFont.get();
        panel->CreateStatusChart();
        panel->m_buttonBitmap = buttonBitmap;
        panel->m_nButtonWidth = buttonWidth;
        panel->CreateDataButton();
        // The first panel shows even before a logger is known, which matches the rule at the end
        // of RecalcLayout.
        panel->setVisible(i == 0);
    }
    // The callback runs once a second, and UpdateCountdowns takes exactly 1000 ms off per call, so
    // the interval set below and that step must change together. While the window is hidden the
    // callback does no work and the countdowns stand still.
    m_pTimer = std::make_unique<CTimer>();
    m_pTimer->CreateTimerWindow(this);
    m_pTimer->SetCallback([this](const STimerTick&) {
        if (isVisible()) {
            UpdateCountdowns();
            UpdateClock();
        }
        return 1;
    });
    m_pTimer->SetInterval(1000);
    m_pTimer->Start();
    UpdateClock();
    RecalcLayout();
    return TRUE;
}

// Writes the time when the minute differs from the one shown, so 59 of 60 ticks leave the label
// alone.
void CRealTimeToolRax21Dlg::UpdateClock()
{
    if (!m_pClock || !m_pUnits)
        return;
    const COleDateTime now = Now();
    // -1 means that no time has been shown yet. It matches no minute, so the first call writes the
    // clock.
    const int shown = m_clockTime.GetStatus() == COleDateTime::valid && static_cast<DATE>(m_clockTime) > 0
                          ? m_clockTime.GetMinute()
                          : -1;
    if (shown == now.GetMinute() && static_cast<DATE>(m_clockTime) > 0)
        return;
    m_clockTime = now;
    // Hours and minutes as the regional settings write a time of day.
    m_pClock->setText(
        kalvix::ui::ToQString(CString(m_pUnits->FormatTimeOfDay(now, rax21_tool::kClockTimeOfDayStyle).c_str())));
}

void CRealTimeToolRax21Dlg::OnToggleNetwork()
{
    // The text names what the next press will do and is picked from the state before the flip: an
    // open network is about to close, so the button then offers to show more. Flipping first would
    // swap the two texts.
    m_pToggleNetwork->setText(kalvix::ui::ToQString(
        rax21_tool::Text(m_bNetworkExpanded ? rax21_tool::kTextMore : rax21_tool::kTextLess)));
    m_bNetworkExpanded = !m_bNetworkExpanded;
    RecalcLayout();
}

// Hides the window before telling the owner, so the callback already finds it invisible. The
// callback is optional.
void CRealTimeToolRax21Dlg::OnClose()
{
    hide();
    if (m_onClosed)
        m_onClosed();
}

// Qt turns the Escape key in a dialog into reject(), so that key takes the same path as the Close
// button.
void CRealTimeToolRax21Dlg::reject()
{
    OnClose();
}

void CRealTimeToolRax21Dlg::mousePressEvent(QMouseEvent* event)
{
    // A click beside the receiver strip clears the selection in it; the base class still gets the
    // event.
    if (!m_pNetworkMimic->geometry().contains(event->pos()))
        m_pNetworkMimic->DeselectAll();
    CDialog::mousePressEvent(event);
}

void CRealTimeToolRax21Dlg::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A service gesture: Shift and a double click in the bottom left corner
    // opens the raw telemetry window.
    const QPoint at = event->pos();
    // With a window 400 high the corner covers x from 1 to 79 and y from 350 to 399. A hit is used
    // up here and does not reach the base class.
    if ((event->modifiers() & Qt::ShiftModifier) && at.x() >= 1 && at.x() <= 79 && at.y() >= height() - 50 &&
        at.y() < height()) {
        Beep(1000, 100);
        if (m_showRawTelemetry)
            m_showRawTelemetry();
        return;
    }
    CDialog::mouseDoubleClickEvent(event);
}

void CRealTimeToolRax21Dlg::changeEvent(QEvent* event)
{
    CDialog::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    // The layout is redone just when the window leaves the minimized state; going to or from full
    // size passes by.
    if ((change->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized))
        RecalcLayout();
}

// The menu blocks until it is closed, so the index is kept in a member and checked again by
// RemoveReceiverAt, because the strip may have changed while the menu was open.
void CRealTimeToolRax21Dlg::OnReceiverRightClick(const QPoint& screen, int index)
{
    m_nReceiverToRemove = index;
    QMenu menu(this);
    CString text = rax21_tool::Text(rax21_tool::kTextRemove);
    if (text.IsEmpty())
        text = "Remove";
    // The ampersand that marks a shortcut letter in the stored text is taken out, so "&Remove"
    // would show as "Remove".
    QAction* remove = menu.addAction(kalvix::ui::ToQString(text).remove(QLatin1Char('&')));
    // The last receiver cannot be removed, so the entry is greyed with one picture left.
    remove->setEnabled(m_pNetworkMimic->GetMimicCount() >= 2);
    if (menu.exec(screen) == remove && m_nReceiverToRemove >= 0)
        RemoveReceiverAt(m_nReceiverToRemove);
}

// Removes the picture and the receiver at the same index, which keeps strip and network in step.
// An index out of range, or a strip with a single picture, changes nothing.
void CRealTimeToolRax21Dlg::RemoveReceiverAt(int index)
{
    const int count = m_pNetworkMimic->GetMimicCount();
    if (count <= 1 || index < 0 || index >= count)
        return;
    m_pNetworkMimic->RemoveMimic(index);
    if (m_pNetwork && index < m_pNetwork->GetReceiverCount())
        m_pNetwork->RemoveReceiver(index);
    // A receiver left alone has no neighbour to be linked to and no choice to offer.
    // AddReceiverMimic turns both settings on again when a second one joins.
    if (m_pNetworkMimic->GetMimicCount() == 1) {
        m_pNetworkMimic->GetMimic(0)->m_bChainLines = 0;
        m_pNetworkMimic->GetMimic(0)->m_bSelectable = 0;
    }
    SetNetworkMimicMode(m_pNetworkMimic->GetMimicCount());
    m_pNetworkMimic->UpdateVisibleCount();
    m_pNetworkMimic->RenumberMimics();
    m_pNetworkMimic->update();
    RecalcLayout();
}

// Returns to the constructor's state of one blank logger and redraws the receivers from the
// network. The list shrinks before RecalcLayout, which hides the panels that no longer have a
// logger.
void CRealTimeToolRax21Dlg::ResetLoggers()
{
    m_pNetworkMimic->RemoveAllMimics();
    if (m_pNetwork && m_pNetwork->GetReceiverCount() > 0)
        RebuildReceiverMimics();
    m_loggers.assign(1, CRealTimeToolRax21Logger());
    // Hidden panels are cleared too, since a logger added later may take one over and would start
    // with the old values.
    for (CLoggerInfoMimic* panel : m_panels)
        panel->ClearValues();
    // A reset still waiting for its status must not strike a logger that is added later under the
    // same id.
    m_acknowledged.clear();
    RecalcLayout();
}

// The index returned serves both m_loggers and m_panels; -1 means unknown, and GetPanel turns that
// into null.
int CRealTimeToolRax21Dlg::FindLogger(std::uint16_t id) const
{
    for (std::size_t i = 0; i < m_loggers.size(); ++i)
        if (m_loggers[i].m_nLoggerId == id)
            return static_cast<int>(i);
    return -1;
}

void CRealTimeToolRax21Dlg::SetLoggerId(int index, std::uint16_t id)
{
    if (index >= 0 && index < GetLoggerCount())
        m_loggers[static_cast<std::size_t>(index)].m_nLoggerId = id;
}

// Returns the index of the logger, whether it was there already or is new, so a repeated call adds
// no second entry. A full list gives -1, which callers must check. A new entry keeps its default
// name and interval until those are set by id.
int CRealTimeToolRax21Dlg::AddLogger(std::uint16_t id)
{
    const int found = FindLogger(id);
    if (found >= 0)
        return found;
    if (GetLoggerCount() >= kMaxLoggers)
        return -1;
    CRealTimeToolRax21Logger logger;
    logger.m_nLoggerId = id;
    m_loggers.push_back(logger);
    RecalcLayout();
    return GetLoggerCount() - 1;
}

void CRealTimeToolRax21Dlg::SetLoggerName(const CString& name, std::uint16_t id)
{
    const int index = FindLogger(id);
    // The name is just stored here; the panel shows it when the next good packet with a status
    // part arrives.
    if (index >= 0)
        m_loggers[static_cast<std::size_t>(index)].m_strName = name.str();
}

void CRealTimeToolRax21Dlg::SetLoggerInterval(long long intervalMs, std::uint16_t id)
{
    const int index = FindLogger(id);
    if (index < 0)
        return;
    CRealTimeToolRax21Logger& logger = m_loggers[static_cast<std::size_t>(index)];
    // The countdown starts over from the full interval, and the packet flag is set so that its
    // first step cannot count as a miss.
    logger.m_intervalMs = logger.m_countdownMs = intervalMs;
    logger.m_bPacketReceived = 1;
    if (m_pTimer)
        m_pTimer->Start();
    // Shows the new countdown at once instead of at the next tick, and also takes the first second
    // off: 5000 ms is shown and 4000 is left.
    UpdateCountdowns();
    // This maximum just grows; twice its value is how long a receiver may go unheard before it is
    // shown as lost.
    m_largestIntervalMs = std::max(m_largestIntervalMs, intervalMs);
}

// Sets the silent state on the logger and on its panel. Ending the silence does not clear the
// overdue mark; the next packet does that in UpdateLoggerStatus.
void CRealTimeToolRax21Dlg::SetLoggerSilent(std::uint16_t id, bool silent, const CString& text)
{
    const int index = FindLogger(id);
    CLoggerInfoMimic* panel = GetPanel(index);
    if (index < 0 || panel == nullptr)
        return;
    CRealTimeToolRax21Logger& logger = m_loggers[static_cast<std::size_t>(index)];
    logger.m_bSilent = silent ? 1 : 0;
    panel->m_bSilent = silent ? 1 : 0;
    // A logger the session has given up hearing is overdue whatever the
    // countdown's timer last saw: the panel says "No data since" and its
    // next packet is late, never one still counted down to.
    if (silent && static_cast<DATE>(logger.m_lastHeard) > 0 && m_pUnits) {
        MarkOverdue(logger, panel);
        ShowNextPacket(logger, panel);
    }
    panel->m_strFooterMessage = silent ? text : CString();
    panel->update();
}

bool CRealTimeToolRax21Dlg::IsLoggerSilent(int index) const
{
    return index >= 0 && index < GetLoggerCount() && m_loggers[static_cast<std::size_t>(index)].m_bSilent != 0;
}

std::uint16_t CRealTimeToolRax21Dlg::GetLoggerId(int index) const
{
    return index >= 0 && index < GetLoggerCount() ? m_loggers[static_cast<std::size_t>(index)].m_nLoggerId : 0;
}

CString CRealTimeToolRax21Dlg::GetLoggerName(int index) const
{
    return index >= 0 && index < GetLoggerCount() ? CString(m_loggers[static_cast<std::size_t>(index)].m_strName.c_str())
                                                  : CString();
}

long long CRealTimeToolRax21Dlg::GetLoggerInterval(int index) const
{
    return index >= 0 && index < GetLoggerCount() ? m_loggers[static_cast<std::size_t>(index)].m_intervalMs : 0;
}

CLoggerInfoMimic* CRealTimeToolRax21Dlg::GetPanel(int index) const
{
    return index >= 0 && index < static_cast<int>(m_panels.size()) ? m_panels[static_cast<std::size_t>(index)]
                                                                   : nullptr;
}

// Variant 15 has a fixed text whatever the level. Otherwise 0 to 100 becomes a percentage, so 87
// gives "87%", the codes -5 to -2 give the error text, and other values such as -1 or 101 leave
// the field empty.
CString CRealTimeToolRax21Dlg::BatteryText(int level, int variant)
{
    if (variant == 15)
        return rax21_tool::Text(rax21_tool::kTextBatteryVariant15);
    if (level >= 0 && level <= 100) {
        char text[16];
        std::snprintf(text, sizeof text, "%d%%", level);
        return CString(text);
    }
    if (level >= -5 && level <= -2)
        return rax21_tool::Text(rax21_tool::kTextBatteryError);
    return CString();
}

int CRealTimeToolRax21Dlg::ReceivedPercent(long received, long missed)
{
    // The first packet is not counted, so one received packet gives 0 percent, which also keeps
    // the division below from having a zero divisor when nothing was missed.
    const long r = std::max(0L, received - 1);
    if (r == 0)
        return 0;
    double percent = r * 100.0 / static_cast<double>(missed + r);
    // Rounds to the nearest percent below 99 and cuts off from there, so 100 never appears while
    // packets are missed. 8 received and 4 missed: 7 of 11 is 63.6, shown as 64. 200 received and
    // 1 missed: 199 of 200 is 99.5, shown as 99.
    if (percent < 99)
        percent += 0.5;
    return static_cast<int>(std::min(percent, 100.0));
}

// Takes one packet's status into the logger and its panel. It does nothing while the window is
// hidden or when the transmitter has no logger here, so a pending reset of the counts waits too.
void CRealTimeToolRax21Dlg::UpdateLoggerStatus(CTelemetryStatus* status, bool redraw)
{
    if (!isVisible() || !m_pUnits || !status)
        return;
    const int index = FindLogger(status->GetTransmitter());
    CLoggerInfoMimic* panel = GetPanel(index);
    if (index < 0 || !panel)
        return;
    CRealTimeToolRax21Logger& logger = m_loggers[static_cast<std::size_t>(index)];
    // The data button was pressed for this logger, so its packet counts restart now. This has to
    // come before the received share is worked out further down, which reads those counts.
    const auto acknowledged = std::remove(m_acknowledged.begin(), m_acknowledged.end(), logger.m_nLoggerId);
    if (acknowledged != m_acknowledged.end()) {
        m_acknowledged.erase(acknowledged, m_acknowledged.end());
        status->ResetPacketCounts();
    }
    // State 0 is the one taken as good. With another state the status part is ignored and a
    // reading is shown as not valid, yet the logger still counts as heard.
    const int state = status->GetPacketState();
    // Bit 1 of the display flags says the status part (battery, memory,
    // temperature) is current, bit 0 that the packet carries readings.
    const bool hasStatus = status->GetDisplayBit1() != 0;
    const bool hasReadings = status->GetDisplayBit0() != 0;
    if (m_bNetworkMode && state == 0 && hasReadings)
        if (auto* beep = GetDlgItemAs<QCheckBox>(IDC_BEEP); beep && beep->isChecked())
            Beep(1000, 50);
    // These three lines end the wait for a packet: the flag keeps the next countdown step from
    // counting a miss, and the time of hearing restarts the check for lateness.
    logger.m_bPacketReceived = 1;
    logger.m_lastHeard = Now();
    logger.m_bOverdue = 0;
    const bool statusShown = hasStatus && state == 0;
    if (statusShown) {
        panel->SetNameValue(CString(logger.m_strName.c_str()));
        const int battery = status->GetBatteryLevel();
        // Warns from 0 to 26 inclusive; 27 does not, and neither do the negative codes, which have
        // a text of their own.
        panel->m_bRow1Warning = battery >= 0 && battery <= 26 ? 1 : 0;
        const int variant = status->GetCondition();
        panel->SetBatteryValue(BatteryText(battery, variant));
        const CDegreesC& temperature = status->GetInternalTemperature();
        panel->m_bRow2Warning =
            IsInternalTemperatureWithinLimit(temperature, status->Track().loggerType, variant) ? 0 : 1;
        panel->SetTemperatureValue(CString((m_pUnits->FormatDegreesC(temperature.GetCelsius()) +
                                            m_pUnits->GetTemperatureUnitText()).c_str()));
        // Kept for UpdateCountdowns, which has no status at hand when it adds empty bars for a
        // miss.
        logger.m_nWindowSize = status->GetWindowSize();
    }
    panel->SetFrequencyValue(m_dReceiverFrequency > 0
                                 ? CString(m_pUnits->FormatDouble(m_dReceiverFrequency, kNumPrecision,
                                                                  m_nFrequencyDecimals, 0).c_str())
                                 : CString());
    if (statusShown) {
        // A sequence number outside the window is not written, so the last accepted one stays on
        // the panel.
        if (status->IsSequenceInWindow(status->GetSequenceId()))
            panel->SetSequenceValue(CString(std::to_string(status->GetSequenceId()).c_str()));
        // The highlight follows the logger that sent the latest good status, so the other panels
        // lose theirs first. With a single logger there is nothing to tell apart and no header is
        // highlighted.
        if (!panel->m_bHeaderHighlighted) {
            for (CLoggerInfoMimic* other : m_panels)
                if (other->m_bHeaderHighlighted) {
                    other->m_bHeaderHighlighted = 0;
                    other->repaint();
                }
            panel->m_bHeaderHighlighted = GetLoggerCount() > 1 ? 1 : 0;
        }
        char text[16];
        std::snprintf(text, sizeof text, "%d%%",
                      ReceivedPercent(status->GetReceivedPackets(), status->GetMissedPackets()));
        // A share with packets missed is marked, whatever its rounding.
        panel->SetProgressValue(CString(text), status->GetMissedPackets() > 0);
    }
    if (hasReadings) {
        const COleDateTime now = Now();
        const bool valid = state == 0;
        // A new reading puts its time on the panel and starts the countdown over; a repeat adds an
        // entry without a time and leaves the countdown running.
        if (logger.IsNewReading(now)) {
            logger.m_lastShownReading = now;
            panel->ShowStatusMessage(CString(m_pUnits->FormatClockTime(now, false).c_str()), valid);
            logger.m_countdownMs = logger.m_intervalMs;
            panel->SetTimeValue(CString(m_pUnits->FormatTime(logger.m_countdownMs).c_str()), !redraw);
        } else {
            panel->ShowStatusMessage(CString(), valid);
        }
        // Updated for repeats too, so each packet is compared with the one just before it. At a
        // 5000 ms interval, packets at 0, 1 and 2 s count as one reading, because the third comes
        // 1 s after the second.
        logger.m_previousReading = now;
    }
    // A name or a value wider than the panels widens them all.
    if (panel->GetPreferredWidth() > panel->width())
        RecalcLayout();
    if (redraw)
        panel->repaint();
}

// Acts once per silence: the flag stops further calls until UpdateLoggerStatus clears it. The
// share keeps its number and just gains the mark for missed packets.
void CRealTimeToolRax21Dlg::MarkOverdue(CRealTimeToolRax21Logger& logger, CLoggerInfoMimic* panel)
{
    if (logger.m_bOverdue)
        return;
    logger.m_bOverdue = 1;
    panel->SetProgressValue(panel->m_strRow6Value, true);
    panel->update();
}

void CRealTimeToolRax21Dlg::ShowNextPacket(const CRealTimeToolRax21Logger& logger, CLoggerInfoMimic* panel)
{
    // The built-in word stands in if the string table has no text, since an empty field would hide
    // that the logger is late. Callers must have made sure that m_pUnits is set.
    CString late = rax21_tool::Text(rax21_tool::kTextLate);
    if (late.IsEmpty())
        late = "Late";
    panel->SetTimeValue(logger.m_bOverdue ? late : CString(m_pUnits->FormatTime(logger.m_countdownMs).c_str()), true);
}

// One step of all countdowns, worth one second. A logger is late when the whole seconds since it
// was heard exceed its interval by more than 500 ms: at 5000 ms, 5 s is still in time and 6 s is
// late.
void CRealTimeToolRax21Dlg::UpdateCountdowns()
{
    if (GetLoggerCount() > static_cast<int>(m_panels.size()) || !m_pUnits)
        return;
    bool missed = false;
    const COleDateTime now = Now();
    for (int i = 0; i < GetLoggerCount(); ++i) {
        CRealTimeToolRax21Logger& logger = m_loggers[static_cast<std::size_t>(i)];
        CLoggerInfoMimic* panel = m_panels[static_cast<std::size_t>(i)];
        // No packet for longer than the interval allows: the next one is
        // late, not due, and the share lacks it.
        if (logger.m_intervalMs > 0 && static_cast<DATE>(logger.m_lastHeard) > 0 &&
            rax21_tool::RoundedSeconds(logger.m_lastHeard, now) * 1000 > logger.m_intervalMs + 500)
            MarkOverdue(logger, panel);
        ShowNextPacket(logger, panel);
        // No interval is known yet, so there is nothing to count down.
        if (logger.m_countdownMs <= 0)
            continue;
        // Looks for a miss just at the start of a round, so one silent interval adds one set of
        // empty bars. At 5000 ms with a packet at 0 s, the first five ticks run the countdown down
        // and wrap it to 5000; the sixth finds 6000 ms elapsed and no packet, and reports the
        // miss. The next check comes five ticks later.
        if (static_cast<DATE>(logger.m_lastShownReading) > 0) {
            const long long elapsed = rax21_tool::RoundedSeconds(logger.m_lastShownReading, now) * 1000;
            if (logger.m_countdownMs == logger.m_intervalMs && elapsed > logger.m_intervalMs + 500 &&
                !logger.m_bPacketReceived) {
                panel->AddEmptyBars(logger.m_nWindowSize);
                missed = true;
            }
        }
        // Wraps to the full interval instead of resting at 0, which both starts the next round and
        // keeps the test above from taking this logger for one without an interval.
        logger.m_countdownMs -= 1000;
        if (logger.m_countdownMs <= 0)
            logger.m_countdownMs = logger.m_intervalMs;
        logger.m_bPacketReceived = 0;
    }
    // A miss by one logger drops the level of all receiver pictures; ShowReceiverState raises each
    // again when its receiver is next updated.
    if (missed)
        for (int i = 0; i < m_pNetworkMimic->GetMimicCount(); ++i)
            if (CReceiverMimic* mimic = m_pNetworkMimic->GetMimic(i))
                mimic->SetStatusLevel(0);
}

int CRealTimeToolRax21Dlg::GetReceiverTimeoutSeconds() const
{
    // Twice the longest interval, rounded to seconds: 5000 ms gives 10. Very short intervals would
    // round to 0, so 1 is the least.
    const int seconds = static_cast<int>(2.0 * static_cast<double>(m_largestIntervalMs) / 1000.0 + 0.5);
    return std::max(seconds, 1);
}

// Brings one picture in line with its receiver. A null receiver or an index without a picture is
// ignored.
void CRealTimeToolRax21Dlg::ShowReceiverState(CRadioReceiver* receiver, int index, bool redraw)
{
    CReceiverMimic* mimic = receiver ? m_pNetworkMimic->GetMimic(index) : nullptr;
    if (!mimic)
        return;
    mimic->m_bOffline = receiver->m_bOnline ? 0 : 1;
    unsigned char afc = 0;
    int hertz = 0;
    double ppm = 0;
    // The text lines and the alarm are touched just with diagnostics on and a frequency error at
    // hand; otherwise they keep what they last showed.
    if (m_bDiagnostics && receiver->GetFrequencyError(&afc, &hertz, &ppm)) {
        char line[64];
        std::snprintf(line, sizeof line, "rssi:%d afc:%X", receiver->m_byRssi, afc);
        mimic->SetTextLine(0, CString(line));
        std::snprintf(line, sizeof line, "%dHz (%.1f)", hertz, ppm);
        mimic->SetTextLine(1, CString(line));
        mimic->m_bAlarm = receiver->GetModule().IsTrimWithinLimit(ppm) ? 0 : 1;
    }
    mimic->SetStatusLevel(receiver->GetSignalPercent());
    if (redraw)
        mimic->repaint();
}

// Notes that this receiver was heard and uses the occasion to look for others that have gone
// quiet. No timer does this, so a lost receiver is noticed when another one is updated.
void CRealTimeToolRax21Dlg::UpdateReceiver(CRadioReceiver* receiver, int index, bool redraw)
{
    if (!receiver)
        return;
    const COleDateTime now = Now();
    // Kept by receiver id, not by index, so moving or removing receivers does not mix up the
    // times.
    m_receiverHeard[receiver->m_nReceiverId] = now;
    ShowReceiverState(receiver, index, redraw);
    if (m_largestIntervalMs <= 0 || !m_pNetwork)
        return;
    const int timeout = GetReceiverTimeoutSeconds();
    for (int i = 0; i < m_pNetwork->GetReceiverCount(); ++i) {
        CRadioReceiver* other = m_pNetwork->GetReceiver(i);
        // A strength of 0 means already shown as lost, or reset and not heard since, so there is
        // nothing to change.
        if (!other || other == receiver || other->m_byRssi == 0)
            continue;
        const auto heard = m_receiverHeard.find(other->m_nReceiverId);
        // A receiver without an entry has not been heard here yet and is left alone. With a
        // longest interval of 5000 ms the limit is 10 s, so the loss shows from 11 s on.
        if (heard == m_receiverHeard.end() || rax21_tool::RoundedSeconds(heard->second, now) <= timeout)
            continue;
        other->m_byRssi = 0;
        ShowReceiverState(other, i, redraw);
    }
}

void CRealTimeToolRax21Dlg::SetNetworkMimicMode(int count)
{
    m_pNetworkMimic->SetGap(0);
    m_pNetworkMimic->m_nFlags = count > 1 ? 0x07 : 0x04;
}

void CRealTimeToolRax21Dlg::AddReceiverMimic(const CRadioReceiver& receiver)
{
    const int count = m_pNetworkMimic->GetMimicCount();
    // The first picture was set up as a lone one; now that a second joins, it is linked and can be
    // selected.
    if (count == 1) {
        m_pNetworkMimic->GetMimic(0)->m_bChainLines = 1;
        m_pNetworkMimic->GetMimic(0)->m_bSelectable = 1;
    }
    auto* mimic = new CReceiverMimic(receiver.m_bMaster ? 0x1E : 0x1B, m_pNetworkMimic);
    // Positions count from 1, unlike the indexes used for the strip and the network.
    mimic->m_nPosition = static_cast<BYTE>(count + 1);
    mimic->m_nReceiverId = static_cast<WORD>(receiver.m_nReceiverId);
    mimic->m_pDigitFont = m_pBoldFont.get();
    mimic->m_pTextFont = m_pNormalFont.get();
    mimic->m_bDraggable = 1;
    mimic->m_nXOffset = 6;
    mimic->m_bOffline = receiver.m_bOnline ? 0 : 1;
    if (count == 0) {
        mimic->m_bChainLines = 0;
        mimic->m_bSelectable = 0;
    }
    mimic->setGeometry(0, 0, 73, 95);
    m_pNetworkMimic->AddMimic(mimic);
    mimic->SetStatusLevel(receiver.GetSignalPercent());
    // The frequency is held once for the whole dialog and shown on every panel that gets a packet.
    // With several receivers the last one added that knows its frequency decides.
    double frequency = 0;
    if (receiver.GetFrequency(&frequency)) {
        m_dReceiverFrequency = frequency;
        // A channel offset with tenths of a kHz needs a fourth decimal.
        m_nFrequencyDecimals = receiver.GetModule().HasFractionalSpacing() ? 4 : 3;
    }
    SetNetworkMimicMode(count + 1);
    m_pNetworkMimic->UpdateVisibleCount();
    RecalcLayout();
}

void CRealTimeToolRax21Dlg::RebuildReceiverMimics()
{
    m_pNetworkMimic->RemoveAllMimics();
    m_pNetworkMimic->SetGap(0);
    if (!m_pNetwork)
        return;
    for (int i = 0; i < m_pNetwork->GetReceiverCount(); ++i)
        if (CRadioReceiver* receiver = m_pNetwork->GetReceiver(i)) {
            // Starts each receiver without signal strength, which also keeps UpdateReceiver from
            // reporting it as lost before it is heard.
            receiver->m_byRssi = 0;
            AddReceiverMimic(*receiver);
        }
}

// Both places must be free to move, since the receiver at the target gives way. Without a network
// the move is refused.
int CRealTimeToolRax21Dlg::OnRequestMimicOrder(int from, int to) const
{
    // As the receivers dialog: the online master keeps its place.
    return m_pNetwork != nullptr && m_pNetwork->CanMoveReceiver(from) && m_pNetwork->CanMoveReceiver(to) ? 1 : 0;
}

void CRealTimeToolRax21Dlg::OnMimicOrderChanged(int from, int to)
{
    // The strip has already changed its order; the network follows so that the same index still
    // means the same receiver.
    if (m_pNetwork != nullptr)
        m_pNetwork->MoveReceiver(from, to, true);
}

// Acknowledges the missed packets of one logger. The counts live in the telemetry status, which is
// not at hand here, so the id is noted and UpdateLoggerStatus resets them with the next packet.
void CRealTimeToolRax21Dlg::OnDataReceivedPressed(CLoggerInfoMimic* panel)
{
    if (!panel || GetLoggerCount() > static_cast<int>(m_panels.size()))
        return;
    for (int i = 0; i < GetLoggerCount(); ++i) {
        if (m_panels[static_cast<std::size_t>(i)] != panel)
            continue;
        const std::uint16_t id = m_loggers[static_cast<std::size_t>(i)].m_nLoggerId;
        // Pressing twice before the next packet leaves a single note.
        if (std::find(m_acknowledged.begin(), m_acknowledged.end(), id) == m_acknowledged.end())
            m_acknowledged.push_back(id);
        // Shows the outcome at once; the next good status replaces it with the share from the
        // restarted counts.
        panel->SetProgressValue("100%");
        panel->repaint();
        return;
    }
}

// Works from top to bottom: first the widths, then the receiver strip, captions, panels, beep box
// and button row, and last the window's size. Everything is derived from the current state, so it
// can be called after any change and repeated without drift.
void CRealTimeToolRax21Dlg::RecalcLayout()
{
    using namespace rax21_tool;
    const int count = GetLoggerCount();
    // The panels are as wide as the widest shown needs for its labels and
    // values in the tool's font, at least their place in the layout.
    int w = kPanelRect.Width();
    for (int i = 0; i < std::max(count, 1) && i < static_cast<int>(m_panels.size()); ++i)
        w = std::max(w, m_panels[static_cast<std::size_t>(i)]->GetPreferredWidth());
    const int n = m_pNetworkMimic->GetMimicCount();
    const bool open = m_bNetworkMode && m_bNetworkExpanded;
    auto required = [this](int k, bool buttons) { return m_pNetworkMimic->GetRequiredWidth(k, buttons) + 3; };
    int area = w;
    int panelWidth = w;
    int rowLeft = kLeft;
    // With one logger the receiver strip may widen the window. Two to four receivers get their
    // full width; five or more get the width of four with buttons.
    if (count <= 1) {
        int r = 0;
        if (open && n >= 2 && n <= 4)
            r = required(n, false);
        else if (open && n >= 5)
            r = required(4, true);
        // The panel takes 55 percent of a wider strip unless it needs more, and is centred under
        // it when there are two or more receivers. With w 260 and r 600 the panel is 330 wide and
        // starts at 10 + 135 = 145.
        if (r > w) {
            area = r;
            panelWidth = std::max(w, static_cast<int>(r * 0.55));
        }
        if (open && n >= 2)
            rowLeft = kLeft + (area - panelWidth) / 2;
    } else {
        // The row of panels sets the width here: three of 260 need 3 * 268 - 8 = 796.
        const int t = count * (w + kPanelGap) - kPanelGap;
        area = t;
        const int r = n > 0 ? required(n, false) : 0;
        // The window widens for the strip just when the excess is under 18 percent of the strip's
        // width. Against 796, a strip of 900 exceeds by 104, less than 162, so the panels are
        // centred from 62; a strip of 1000 exceeds by 204, more than 180, and the width stays 796.
        if (open && r > t && r - t < static_cast<int>(r * 0.18)) {
            area = r;
            rowLeft = kLeft + (r - t) / 2;
        }
    }
    // Outside network mode the strip counts as closed. The value of open worked out above is
    // already false then, so this pass is not affected.
    if (!m_bNetworkMode)
        m_bNetworkExpanded = 0;
    for (int id : {IDC_NETWORK_CAPTION, IDC_NETWORK_LINE, IDC_NETWORK})
        if (QWidget* control = GetDlgItem(id))
            control->setVisible(open);
    // The captions are as high as their text; what stands under them moves
    // down with them (at the layout's own heights, where it always stood).
    QWidget* networkCaption = GetDlgItem(IDC_NETWORK_CAPTION);
    QWidget* loggersCaption = GetDlgItem(IDC_LOGGERS_CAPTION);
    // Both captions have the same least height of 16, so one growth serves both. Captions 20 high
    // give 4: the strip starts at 34, the second caption at 142, its line at 164, having two
    // captions above it, and the panels at 170.
    const int captionGrowth =
        std::max(FittedHeight(networkCaption, kNetworkCaptionRect.Height()),
                 FittedHeight(loggersCaption, kLoggersCaptionRect.Height())) - kNetworkCaptionRect.Height();
    const int captionsWidth = std::max(FittedWidth(networkCaption, kNetworkCaptionRect.Width()),
                                       FittedWidth(loggersCaption, kLoggersCaptionRect.Width()));
    // Done after rowLeft was settled, so long captions widen the lines and the window but do not
    // shift the panels.
    area = std::max(area, captionsWidth);
    const int right = kLeft + area;
    const int networkTop = kNetworkRect.top + captionGrowth;
    m_pNetworkMimic->setGeometry(kNetworkRect.left, networkTop, area, kNetworkRect.Height());
    PlaceFitted(networkCaption, kNetworkCaptionRect.left, kNetworkCaptionRect.top, kNetworkCaptionRect);
    GetDlgItem(IDC_NETWORK_LINE)->setGeometry(kNetworkLineRect.left, kNetworkLineRect.top + captionGrowth,
                                              right - kNetworkLineRect.left, kNetworkLineRect.Height());
    // With the strip closed, the loggers' caption and line move up into the places of the
    // network's.
    const int loggersCaptionTop = open ? kLoggersCaptionRect.top + captionGrowth : kNetworkCaptionRect.top;
    const int loggersLineTop = open ? kLoggersLineRect.top + 2 * captionGrowth : kNetworkLineRect.top + captionGrowth;
    PlaceFitted(loggersCaption, kLoggersCaptionRect.left, loggersCaptionTop, kLoggersCaptionRect);
    GetDlgItem(IDC_LOGGERS_LINE)->setGeometry(kLoggersLineRect.left, loggersLineTop, right - kLoggersLineRect.left,
                                              kLoggersLineRect.Height());
    const int panelTop = loggersLineTop + (kPanelRect.top - kLoggersLineRect.top);
    int height = 0;
    for (int i = 0; i < static_cast<int>(m_panels.size()); ++i) {
        CLoggerInfoMimic* panel = m_panels[static_cast<std::size_t>(i)];
        // The form and the frequency row are set before the preferred height is asked for, as they
        // decide what the panel shows. The first panel's height is then used for the whole row.
        panel->m_bFullForm = !m_bNetworkMode || open ? 1 : 0;
        panel->m_bRow3Enabled = m_bNetworkMode ? 1 : 0;
        if (i == 0)
            height = panel->GetPreferredHeight();
        panel->setGeometry(rowLeft + i * (panelWidth + kPanelGap), panelTop, panelWidth, height);
        // At least one panel stays visible, even with no logger.
        panel->setVisible(i < std::max(count, 1));
    }
    int y = panelTop + height + 10;
    GetDlgItem(IDC_SEPARATOR)->setGeometry(kLeft, y, right - kLeft, 2);
    y += 2;
    if (QWidget* beep = GetDlgItem(IDC_BEEP)) {
        beep->setVisible(open);
        // Placed even when hidden, but it takes up height just while the strip is open. Its height
        // is read after placing, so a taller text pushes the buttons down.
        PlaceFitted(beep, kBeepRect.left, y + 5, kBeepRect);
        if (open)
            y += 5 + beep->height();
    }
    const int buttonsTop = y + 6;
    // The buttons are as wide and high as their texts need; the button row
    // stays whole: a single logger's panel is narrower than its three
    // buttons, so the window widens to the row then.
    QWidget* help = GetDlgItem(IDC_HELP);
    QWidget* close = GetDlgItem(IDC_CLOSE);
    const int buttonWidth = std::max(FittedWidth(help, kButtonRect.Width()), FittedWidth(close, kButtonRect.Width()));
    const int toggleWidth = FittedWidth(m_pToggleNetwork, kToggleRect.Width());
    const int buttonHeight = std::max({FittedHeight(help, kButtonRect.Height()), FittedHeight(close, kButtonRect.Height()),
                                       FittedHeight(m_pToggleNetwork, kToggleRect.Height())});
    // The clock appears from two loggers on, and its width then counts in the button row.
    const bool clock = count >= 2;
    const int clockWidth = FittedWidth(m_pClock, kClockTextRect.Width());
    // At the least sizes two buttons need 2 * 78 = 156, the toggle button 93 more, and the clock
    // another 20 + 80 = 100, so 349 in network mode with two loggers.
    const int buttonRow = 2 * (buttonWidth + 3) + (m_bNetworkMode ? toggleWidth + 3 : 0) +
                          (clock ? kClockTextRect.left - kLeft + clockWidth : 0);
    const int buttonsRight = std::max(right, kLeft + buttonRow);
    // The row is filled from the right: Help, then Close, then the toggle button. With a right
    // edge of 270 and least sizes they start at 195, 117 and 24. The toggle comes last, so hiding
    // it leaves no gap between the others.
    int x = buttonsRight - buttonWidth;
    help->setGeometry(x, buttonsTop, buttonWidth, buttonHeight);
    x -= 3 + buttonWidth;
    close->setGeometry(x, buttonsTop, buttonWidth, buttonHeight);
    x -= 3 + toggleWidth;
    m_pToggleNetwork->setGeometry(x, buttonsTop, toggleWidth, buttonHeight);
    m_pToggleNetwork->setVisible(m_bNetworkMode != 0);
    m_pClockPicture->setGeometry(kClockPictureRect.left, buttonsTop, kClockPictureRect.Width(),
                                 kClockPictureRect.Height());
    m_pClock->setGeometry(kClockTextRect.left, buttonsTop + 3, clockWidth,
                          FittedHeight(m_pClock, kClockTextRect.Height() + 3));
    m_pClockPicture->setVisible(clock);
    m_pClock->setVisible(clock);
    // The margin on the right equals the one on the left. The clock's height counts with its
    // offset of 3, so a font that makes it taller than the buttons is not cut off at the bottom.
    resize(buttonsRight + kLeft, buttonsTop + std::max(buttonHeight, m_pClock->height() + 3) + 10);
    update();
}
