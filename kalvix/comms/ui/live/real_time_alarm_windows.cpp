#include "kalvix/comms/ui/live/real_time_alarm_windows.h"

#include "grid/grid.h"
#include "kalvix/analysis/alarm_description.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/displays/alarm_text_displays.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_bitmap_helpers.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/tools/timer.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "platform/afx/datetime.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"
#include "platform/win/clock.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace real_time_alarm_windows {

constexpr int kHelpButton = 9;
constexpr unsigned kTextAlertTitle = 2506;
constexpr unsigned kTextAlertFontFace = 510;
constexpr UINT kAlertPicture = 2458;
constexpr int kAlertLargeFontHeight = 50;
constexpr unsigned kTextAlertColumnWidths = 1726;
constexpr int kAlertDefaultWidths[] = {20, 115, 250};

CString Text(unsigned id)
{
    return CString(LoadStringText(id).c_str());
}

// The alarm sound: the developer's sound file where one is set, else (and
// when it cannot be played) the warning beep; nothing without the option.
void SoundAlarm()
{
    IAppServices* services = GetAppServices();
    const CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    if (options == nullptr || !options->GetAlarmBeep())
        return;
    const CGlobalDebugOptions* debug = services->GetDebugOptions();
    CString file;
    if (debug != nullptr && debug->GetAlarmBeepFile(file) && PlaySoundFile(file))
        return;
    MessageBeep(MB_ICONWARNING);
}

// The Help button (9) and F1 open the topic the window names.
void AddHelp(CDialog* window, QBoxLayout* layout, std::function<UINT()> topic)
{
    auto* help = new QPushButton(QStringLiteral("Help"), window);
    window->AddControl(help, kHelpButton);
    layout->addWidget(help);
    const auto open = [topic] {
        if (IAppServices* services = GetAppServices())
            services->ShowDialogHelp(topic());
    };
    QObject::connect(help, &QPushButton::clicked, window, open);
    QObject::connect(new QShortcut(QKeySequence::HelpContents, window), &QShortcut::activated, window, open);
}

}  // namespace real_time_alarm_windows

void SetPopUpStaysOnTop(QWidget* window, bool onTop)
{
    if (window == nullptr || !window->isVisible() || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    // Changing the flag takes the window down: it comes back where it was.
    const QRect place = window->geometry();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    window->setGeometry(place);
    window->show();
}

// ---- CRealTimeAlarmDlg -----------------------------------------------------------

CRealTimeAlarmDlg::CRealTimeAlarmDlg(const SRealTimeAlarmHost& host, QWidget* parent)
    : CDialog(IDD, parent), m_host(host)
{
    auto* layout = new QVBoxLayout(this);
    m_pBanner = new CAlarmStatic(this);
    m_pBanner->setMinimumSize(520, 360);
    AddControl(m_pBanner, IDC_BANNER);
    layout->addWidget(m_pBanner);
    auto* acknowledge = new QPushButton(QStringLiteral("OK"), this);
    AddControl(acknowledge, IDC_ACKNOWLEDGE);
    layout->addWidget(acknowledge);
    connect(acknowledge, &QPushButton::clicked, this, [this] { OnOK(); });
    real_time_alarm_windows::AddHelp(this, layout, [] { return static_cast<UINT>(IDD); });
}

CRealTimeAlarmDlg::~CRealTimeAlarmDlg() = default;

void CRealTimeAlarmDlg::SetMessage(const CString& text)
{
    m_pBanner->SetMessage(text);
}

void CRealTimeAlarmDlg::SetSubtitle(const CString& text)
{
    m_pBanner->SetSubtitle(text);
}

void CRealTimeAlarmDlg::SetAlarm(CAlarm* alarm)
{
    if (alarm != m_pAlarm.get())
        m_pAlarm.reset(alarm);
}

BOOL CRealTimeAlarmDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    real_time_alarm_windows::SoundAlarm();
    return TRUE;
}

void CRealTimeAlarmDlg::OnOK()
{
    CVekfile* run = m_host.findRun ? m_host.findRun(m_nRunId) : nullptr;
    if (run != nullptr && m_pAlarm) {
        CVekfile* own = m_pAlarm->m_nRunIndex >= 0 ? run->GetRunByIndex(m_pAlarm->m_nRunIndex, false) : run;
        if (own == nullptr)
            own = run;
        own->AddAlarmAcknowledgement(m_host.userName ? m_host.userName() : CString(), COleDateTime::GetCurrentTime(),
                                     *m_pAlarm);
    }
    if (m_host.showNext)
        m_host.showNext();
}

void CRealTimeAlarmDlg::OnCancel()
{
    if (m_host.showNext)
        m_host.showNext();
}

// ---- CRealTimeAlertDlg -----------------------------------------------------------

CRealTimeAlertDlg::CRealTimeAlertDlg(const SRealTimeAlarmHost& host, const CUnitsFormatter* units, QWidget* parent)
    : CDialog(IDD, parent), m_host(host), m_pUnits(units)
{
    auto* layout = new QVBoxLayout(this);
    // The picture, the title and (counting down) the time left, in a row.
    auto* top = new QHBoxLayout;
    auto* picture = new QLabel(this);
    AddControl(picture, IDC_PICTURE);
    top->addWidget(picture, 0, Qt::AlignTop);
    m_pTitle = new CTextControl(this);
    m_pTitle->setMinimumHeight(60);
    AddControl(m_pTitle, IDC_TITLE);
    top->addWidget(m_pTitle);
    top->addStretch();
    layout->addLayout(top);
    m_pMessage = new CTextControl(this);
    m_pMessage->setMinimumSize(360, 120);
    AddControl(m_pMessage, IDC_MESSAGE);
    layout->addWidget(m_pMessage);
    m_pWarning = new QLabel(this);
    m_pWarning->setStyleSheet(QStringLiteral("color: red"));
    m_pWarning->hide();
    AddControl(m_pWarning, IDC_WARNING);
    layout->addWidget(m_pWarning);
    auto* close = new QPushButton(QStringLiteral("OK"), this);
    AddControl(close, 3566);
    layout->addWidget(close);
    connect(close, &QPushButton::clicked, this, [this] { OnOK(); });
    real_time_alarm_windows::AddHelp(this, layout, [this] { return static_cast<UINT>(m_nHelpTopic); });
}

CRealTimeAlertDlg::~CRealTimeAlertDlg()
{
    if (m_pTimer)
        m_pTimer->Stop();
}

BOOL CRealTimeAlertDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_pUnits == nullptr)
        return FALSE;
    using namespace real_time_alarm_windows;
    m_pPicture = SetDlgItemBitmap(this, IDC_PICTURE, kAlertPicture, TRUE);
    // The title and the count-down stand in the large font.
    m_pLargeFont = std::make_unique<CFont>();
    m_pLargeFont->CreateFont(kAlertLargeFontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, GetUICharSet(), OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, LoadStringText(kTextAlertFontFace).c_str());
    const QFontMetrics large(m_pLargeFont->ToQFont());
    m_pTitle->SetTextColour(RGB(0, 0, 0));
    m_pTitle->SetFont(m_pLargeFont.get());
    m_pTitle->SetText(Text(kTextAlertTitle));
    m_pTitle->SetBorder(0);
    m_pTitle->setFixedWidth(large.horizontalAdvance(kalvix::ui::ToQString(m_pTitle->GetText())) + 30);
    m_pMessage->SetBorder(1);
    m_pMessage->SetBackgroundColour(RGB(255, 255, 255));
    m_pWarning->setVisible(m_bWarningMark != 0);
    if (m_bGridMode) {
        m_pMessage->hide();
        m_pGrid = new CGXGrid(this);
        m_pGrid->Initialize();
        m_pGrid->SetRowCount(0);
        m_pGrid->SetColCount(2);
        AddControl(m_pGrid, IDC_GRID);
        ApplyOptionsGridFont(m_pGrid, -1, FALSE);
        IAppServices* services = GetAppServices();
        const CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
        const CLoggerColors fallback;
        const CLoggerColors* colours =
            options != nullptr && options->GetLoggerColors() != nullptr ? options->GetLoggerColors() : &fallback;
        m_pGrid->SetSpecialStaticColorMode(1);
        for (int i = 0; i < 10; ++i)
            m_pGrid->AddSpecialStaticNumberBkColor(colours->GetLoggerColour(i));
        int widths[3];
        for (int i = 0; i < 3; ++i)
            widths[i] = GetResourceListWidth(i, real_time_alarm_windows::kTextAlertColumnWidths,
                                             real_time_alarm_windows::kAlertDefaultWidths[i]);
        if (!m_bDateColumn) {
            widths[2] += widths[1];
            widths[1] = 0;
        } else {
            // The date column takes the width of the date and time it shows.
            const COleDateTime now = COleDateTime::GetCurrentTime();
            m_pGrid->SetRowCount(1);
            m_pGrid->SetValueRange(CGXRange(1, 1),
                                   CString((m_pUnits->FormatDate(now) + " " +
                                            m_pUnits->FormatClockTime(now, false)).c_str()));
            widths[1] = CalcGridCellTextWidth(m_pGrid, 1, 1, FALSE) + 30;
            m_pGrid->SetValueRange(CGXRange(1, 1), CString());
            m_pGrid->SetRowCount(0);
        }
        if (m_bCountdownMode) {
            // The count-down text stands above the text column: it must fit.
            const int countdown = large.horizontalAdvance(
                kalvix::ui::ToQString(m_pUnits->FormatTime(m_nCountdownMs, false, true, m_nCountdownFormat)));
            widths[2] = std::max(widths[2], countdown);
        }
        for (int c = 0; c < 3; ++c)
            m_pGrid->SetColWidth(c, widths[c]);
        if (!m_bDateColumn)
            m_pGrid->HideCols(1, 1);
        m_nRowHeight = m_pGrid->GetRowHeight(0);
        m_nGridWidth = widths[0] + widths[1] + widths[2];
        m_pGrid->setMinimumWidth(m_nGridWidth + m_pGrid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4);
        m_pGrid->setMinimumHeight(4 * m_nRowHeight);
        m_pGrid->SetReadOnly(TRUE);
        if (auto* box = qobject_cast<QVBoxLayout*>(layout()))
            box->insertWidget(1, m_pGrid);
        adjustSize();
    }
    if (m_bCountdownMode) {
        // Right of the title, in the large font and the count-down colour.
        m_pCountdown = new QLabel(this);
        m_pCountdown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_pCountdown->setFont(m_pLargeFont->ToQFont());
        QPalette colours = m_pCountdown->palette();
        colours.setColor(QPalette::WindowText, QColor(GetRValue(m_countdownColour), GetGValue(m_countdownColour),
                                                      GetBValue(m_countdownColour)));
        m_pCountdown->setPalette(colours);
        m_pCountdown->setVisible(m_bShowCountdown != 0);
        AddControl(m_pCountdown, IDC_COUNTDOWN);
        if (auto* box = qobject_cast<QVBoxLayout*>(layout()))
            if (auto* top = qobject_cast<QHBoxLayout*>(box->itemAt(0)->layout()))
                top->addWidget(m_pCountdown, 1);
        m_pTimer = std::make_unique<CTimer>();
        m_pTimer->CreateTimerWindow(this);
        m_pTimer->SetCallback([this](const STimerTick&) {
            OnCountdownTick();
            return 1;
        });
        m_pTimer->SetInterval(1000);
        m_endTick = GetTickCount64() + static_cast<unsigned long long>(std::max<long long>(m_nCountdownMs, 0));
        UpdateCountdown();
        m_pTimer->Start();
    }
    return TRUE;
}

void CRealTimeAlertDlg::AddAlert(const CString& heading, const CString& text)
{
    m_headings.push_back(heading);
    m_texts.push_back(text);
    if (m_bGridMode && m_pGrid) {
        const ROWCOL row = m_pGrid->GetRowCount() + 1;
        m_pGrid->SetRowCount(row);
        m_pGrid->SetValueRange(CGXRange(row, 1), heading);
        m_pGrid->SetValueRange(CGXRange(row, 2), text);
        // The row takes the lines of its texts.
        const std::string headingText = heading.str(), bodyText = text.str();
        const int lines = 1 + static_cast<int>(std::max(std::count(headingText.begin(), headingText.end(), '\n'),
                                                        std::count(bodyText.begin(), bodyText.end(), '\n')));
        m_pGrid->SetRowHeight(static_cast<int>(row), lines * m_nRowHeight);
        adjustSize();
        return;
    }
    m_pMessage->SetHeading(m_headings.front());
    m_pMessage->SetText(m_texts.front());
    m_pMessage->repaint();
}

long long CRealTimeAlertDlg::UpdateCountdown()
{
    const unsigned long long now = GetTickCount64();
    const long long remaining = now >= m_endTick ? 0 : static_cast<long long>(m_endTick - now);
    if (m_pCountdown && m_bShowCountdown && m_pUnits)
        m_pCountdown->setText(kalvix::ui::ToQString(
            CString(m_pUnits->FormatTime(remaining, false, true, m_nCountdownFormat).c_str())));
    return remaining;
}

void CRealTimeAlertDlg::OnCountdownTick()
{
    if (UpdateCountdown() <= 0)
        OnOK();
}

void CRealTimeAlertDlg::OnCloseAlert()
{
    if (m_bClosing)
        return;
    m_bClosing = true;
    if (m_pTimer)
        m_pTimer->Stop();
    if (m_bCountDownAlert) {
        if (m_host.endCountDownAlert)
            m_host.endCountDownAlert();
    } else if (m_host.showNext) {
        m_host.showNext();
    }
}

void CRealTimeAlertDlg::OnOK()
{
    OnCloseAlert();
}

void CRealTimeAlertDlg::OnCancel()
{
    OnCloseAlert();
}

// ---- CRealTimeAlarmQueue ---------------------------------------------------------

CRealTimeAlarmQueue::CRealTimeAlarmQueue(const CUnitsFormatter* units, QWidget* parent)
    : m_pUnits(units), m_pParent(parent)
{
}

CRealTimeAlarmQueue::~CRealTimeAlarmQueue() = default;

CRealTimeAlarmQueue::SQueued CRealTimeAlarmQueue::MakeItem(const CAlarm& alarm, CVekfile* run, int runId) const
{
    SQueued item;
    item.alarm = std::make_shared<CAlarm>(alarm);
    item.runId = runId;
    item.isAlarm = alarm.GetNotificationLevel() == CAlarm::notifyAlarmWindow;
    FormatRunAlarmText(run, &alarm, m_pUnits, item.dateTime, item.text, run != nullptr && run->IsMultiLoggerRun());
    return item;
}

void CRealTimeAlarmQueue::RaiseRealTimeAlarms(const std::vector<CAlarm>& alarms, CVekfile* run, int runId)
{
    for (const CAlarm& alarm : alarms) {
        const int level = alarm.GetNotificationLevel();
        if (level != CAlarm::notifyAlarmWindow && level != CAlarm::notifyAlertWindow)
            continue;
        SQueued item = MakeItem(alarm, run, runId);
        if (m_pAlarmWindow)
            m_queue.push_back(std::move(item));
        else if (item.isAlarm)
            ShowAlarm(item, true);
        else
            AddAlert(item);
    }
}

void CRealTimeAlarmQueue::Restack()
{
    // The alert window, then the alarm window, as they stand.
    SetPopUpStaysOnTop(m_pAlertWindow.get(), false);
    SetPopUpStaysOnTop(m_pAlarmWindow.get(), false);
}

void CRealTimeAlarmQueue::Clear()
{
    m_queue.clear();
    CloseWindows();
}

void CRealTimeAlarmQueue::CloseWindows()
{
    // Possibly inside one of their handlers: deleted once it has returned.
    if (m_pAlarmWindow) {
        m_pAlarmWindow->hide();
        m_pAlarmWindow.release()->deleteLater();
    }
    if (m_pAlertWindow) {
        m_pAlertWindow->hide();
        m_pAlertWindow.release()->deleteLater();
    }
}

void CRealTimeAlarmQueue::ShowAlarm(const SQueued& item, bool onTop)
{
    // An alarm takes the place of the alerts on screen.
    m_pAlertWindow.reset();
    SRealTimeAlarmHost host = m_host;
    host.showNext = [this] { ShowNextRealTimeAlarm(); };
    m_pAlarmWindow = std::make_unique<CRealTimeAlarmDlg>(host, m_pParent);
    m_pAlarmWindow->SetMessage(item.text);
    m_pAlarmWindow->SetSubtitle(item.dateTime);
    m_pAlarmWindow->SetAlarm(new CAlarm(*item.alarm));
    m_pAlarmWindow->m_nRunId = item.runId;
    m_pAlarmWindow->setModal(false);
    m_pAlarmWindow->EnsureInitialised();
    if (onTop)
        m_pAlarmWindow->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    m_pAlarmWindow->show();
    TellShown(item);
}

void CRealTimeAlarmQueue::TellShown(const SQueued& item) const
{
    if (m_host.shown && item.alarm)
        m_host.shown(*item.alarm, m_host.findRun ? m_host.findRun(item.runId) : nullptr, item.text);
}

bool CRealTimeAlarmQueue::HoldsStabilisationAlarm(const CVekfile* run)
{
    const auto holds = [](const CVekfile* one) {
        for (int i = 0; one != nullptr && i < one->GetAlarmCount(); ++i)
            if (const CAlarm* alarm = one->GetAlarm(i); alarm != nullptr && alarm->GetTextCode() == kStabilisationAlarmCode)
                return true;
        return false;
    };
    if (run == nullptr)
        return false;
    if (holds(run))
        return true;
    for (int i = 0; i < run->GetOverlayCount(); ++i)
        if (const CVekfile* member = run->GetOverlay(i); member != nullptr && member->IsLoggerOfSet() && holds(member))
            return true;
    return false;
}

void CRealTimeAlarmQueue::AddAlert(const SQueued& item)
{
    if (!m_pAlertWindow) {
        SRealTimeAlarmHost host = m_host;
        host.showNext = [this] { ShowNextRealTimeAlarm(); };
        m_pAlertWindow = std::make_unique<CRealTimeAlertDlg>(host, m_pUnits, m_pParent);
        m_pAlertWindow->m_bGridMode = 1;
        m_pAlertWindow->m_nHelpTopic = m_nAlertHelpTopic;
        // The mark warns that the run (or a logger of its set) has already
        // reached a set point's stabilisation.
        m_pAlertWindow->m_bWarningMark =
            HoldsStabilisationAlarm(m_host.findRun ? m_host.findRun(item.runId) : nullptr) ? 1 : 0;
        m_pAlertWindow->setModal(false);
        m_pAlertWindow->EnsureInitialised();
        m_pAlertWindow->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        m_pAlertWindow->show();
    }
    m_pAlertWindow->AddAlert(item.dateTime, item.text);
    TellShown(item);
}

void CRealTimeAlarmQueue::ShowNextRealTimeAlarm()
{
    // The windows go first.
    CloseWindows();
    while (!m_queue.empty()) {
        const SQueued item = m_queue.front();
        m_queue.pop_front();
        // The run was closed meanwhile, or the further logger of its set
        // that raised it left the set: its alarm goes without a word.
        if (m_host.findRun) {
            const CVekfile* run = m_host.findRun(item.runId);
            if (run == nullptr || (item.alarm->m_nRunIndex >= 0 && run->GetRunByIndex(item.alarm->m_nRunIndex, false) == nullptr))
                continue;
        }
        if (item.isAlarm) {
            // The alerts listed on the way give way to it.
            ShowAlarm(item, false);
            return;
        }
        AddAlert(item);
    }
}
