#include "kalvix/logger/ui/logger_tool_bar.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/buttons/button_bank.h"
#include "kalvix/controls/ui/buttons/enhanced_button.h"
#include "kalvix/logger/logger_capacity.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/sys_colors.h"
#include "platform/ui/qt_convert.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QToolBar>

#include <cstdint>
#include <string>

namespace logger_tool_bar {

constexpr int kLoggerButtonId = 10000;
constexpr int kPlaceholderHeight = 16;
constexpr unsigned kPlaceholderBitmap = 3187;
// A logger button's face from the left: the badge's strip, the gap before
// the picture; the label box's frame around the caption; the drop-down
// part on the right.
constexpr int kBadgeStrip = 22;
constexpr int kPictureGap = 5;
constexpr int kLabelBoxMargin = 4;
constexpr int kDropDownPart = 20;

// A logger's button without its type's picture still shows a logger: a
// dark case with its probe sockets, on the button face.
QImage DrawnLoggerPicture()
{
    QImage image(18, 24, QImage::Format_RGB32);
    image.fill(kalvix::ui::ToQColor(GetSysColor(COLOR_BTNFACE)));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(30, 30, 30), 1));
    painter.setBrush(QColor(90, 90, 96));
    painter.drawRoundedRect(QRectF(1.5, 6.5, 15, 16), 2, 2);
    painter.setBrush(QColor(210, 170, 40));
    for (int i = 0; i < 3; ++i)
        painter.drawRect(QRectF(3.5 + 4 * i, 2.5, 3, 4));
    return image;
}

// The button's picture: the logger type's, else the drawn logger (the
// placeholder keeps none without its own).
void SetLoggerButtonBitmap(CEnhancedButton* button, unsigned bitmapId, bool logger)
{
    QImage image;
    if (!kalvix::ui::LoadBitmapResource(bitmapId, image)) {
        if (!logger)
            return;
        image = DrawnLoggerPicture();
    }
    auto* bitmap = new CBitmap;
    if (bitmap->CreateFromImage(image))
        button->SetBitmap(bitmap);
    else
        delete bitmap;
}

// The caption as it fits in the button's label box (between the picture
// and the drop-down part), cut with an ellipsis when the name is longer;
// the whole name is the button's tip.
CString FittedCaption(const CEnhancedButton& button, const CString& caption, int room)
{
    CFont font;
    font.CreateFont(button.GetFontHeight(), 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, button.GetFontFace().GetString());
    const QFontMetrics metrics(font.ToQFont());
    const QString text = kalvix::ui::ToQString(caption);
    if (metrics.horizontalAdvance(text) <= room)
        return caption;
    return kalvix::ui::ToCString(metrics.elidedText(text, Qt::ElideRight, room));
}

bool HasEnabledProbe(const CVekfile* run)
{
    if (run == nullptr)
        return false;
    for (int i = 0; i < run->GetProbeCount(true, false, true); ++i)
        if (run->IsProbeEnabled(i))
            return true;
    return false;
}

bool IsLatched(const CEnhancedButton* button)
{
    return button->GetState() == CEnhancedButton::StateLatched;
}

// A logger of the run's set: a member of a run recorded by several
// loggers, or, while a live session hears several loggers, a member of the
// session's set (it joins the recorded set when the session ends).
bool IsSetMember(const CVekfile* run)
{
    return run != nullptr && (run->IsMultiLoggerRun() || run->IsLiveGroupMember());
}

int CountSetMembers(const CVekfile* run)
{
    int count = IsSetMember(run) ? 1 : 0;
    for (int i = 0; i < run->GetOverlayCount(); ++i)
        if (IsSetMember(run->GetOverlay(i)))
            ++count;
    return count;
}

// "Logger #%s": a logger of the set that nothing named goes by its number,
// live or once its session's run is saved and opened again.
constexpr std::uint32_t kUnnamedLoggerText = 134;

// A logger goes by its label: the serial number its text holds between
// two dashes, or its whole text.
CString LoggerCaption(const CVekfile* run)
{
    CString name = run->GetLoggerSerialText();
    if (name.IsEmpty() && IsSetMember(run) && run->GetLoggerNumber() != 0) {
        const std::string format = LoadStringText(kUnnamedLoggerText);
        name.Format(format.empty() ? "Logger #%s" : format.c_str(), std::to_string(run->GetLoggerNumber()).c_str());
    }
    return name;
}

}  // namespace logger_tool_bar

using namespace logger_tool_bar;

CLoggerToolBar::CLoggerToolBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LoggerToolBar"));
    if (auto* holder = qobject_cast<QToolBar*>(parent))
        connect(holder, &QToolBar::topLevelChanged, this, [this](bool) { OnUpdateCmdUI(); });
    RebuildButtons();
}

bool CLoggerToolBar::IsFloatingBar() const
{
    const auto* holder = qobject_cast<const QToolBar*>(parentWidget());
    return holder == nullptr || holder->isFloating();
}

void CLoggerToolBar::OnUpdateCmdUI()
{
    if (IsFloatingBar() != m_bLastFloating)
        RebuildButtons();
}

CLoggerToolBar::~CLoggerToolBar() = default;

void CLoggerToolBar::RebuildButtons()
{
    for (CButtonBank* bank : m_banks)
        delete bank;
    m_banks.clear();
    m_runIndexes.clear();
    m_bLastFloating = IsFloatingBar();
    const int x = m_bLastFloating ? kFloatingLeft : kDockedLeft;
    int y = 3;
    if (m_run != nullptr) {
        for (int index = -1; index < m_run->GetOverlayCount(); ++index) {
            CVekfile* logger = RunOf(index);
            if (logger == nullptr || LoggerCaption(logger).IsEmpty() || !IsSetMember(logger))
                continue;
            AddButton(logger, index, x, y);
            y += kButtonPitch;
        }
    }
    if (m_banks.empty()) {
        AddButton(nullptr, -1, x, y);
        m_runIndexes.clear();
        m_nHeight = kPlaceholderHeight;
    } else {
        m_nHeight = kButtonPitch * static_cast<int>(m_banks.size()) + 6;
    }
    setFixedSize(kWidth, m_nHeight);
}

void CLoggerToolBar::AddButton(CVekfile* loggerRun, int runIndex, int x, int y)
{
    auto* bank = new CButtonBank(this);
    bank->SetRowCount(1);
    bank->SetButtonsPerRow(1);
    bank->move(x, y);
    auto* button = new CEnhancedButton;
    button->resize(kButtonWidth, kButtonHeight);
    button->SaveClientRect();
    button->SetSizeLimit(CRect(0, 0, kButtonWidth, kButtonHeight));
    button->SetUserData(new int(kLoggerButtonId));
    SetLoggerButtonBitmap(button,
                          loggerRun != nullptr ? GetLoggerBitmapId(loggerRun->GetLoggerType()) : kPlaceholderBitmap,
                          loggerRun != nullptr);
    if (loggerRun != nullptr) {
        // The logger's picture on the left, its number in a badge of its
        // colour (as the graph's key marks its probes), its name black on
        // white in the label box: readable whatever the logger's colour.
        button->SetBitmapMode(1);
        button->SetTextWithBitmap(1);
        button->SetLayout(3);
        button->m_bBadgeStyle = 1;
        const CString caption = LoggerCaption(loggerRun);
        const int pictureRight = kBadgeStrip + kPictureGap + (button->GetBitmap() != nullptr ? button->GetBitmap()->Width() : 0);
        const int room = kButtonWidth - kDropDownPart - pictureRight - 2 * kLabelBoxMargin;
        button->SetCaption(FittedCaption(*button, caption, room));
        button->SetTooltipText(caption);
        button->setToolTip(kalvix::ui::ToQString(caption));
        IAppServices* services = GetAppServices();
        const CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
        if (options != nullptr && options->GetLoggerColors() != nullptr) {
            const COLORREF colour = options->GetLoggerColors()->GetLoggerColour(runIndex + 1);
            button->SetTextColour(colour);
            button->m_clrBadge = colour;
        }
        button->SetPushOnPushOff(1);
        button->SetDropDown(1);
        button->m_nDropDownMenuId = IDR_LOGGER_MENU;
        // The menu's commands name the logger by its overlay index + 2
        // (1 the run itself).
        button->m_nBadgeNumber = runIndex + 2;
        // Stopping needs a logger that may still be collecting: loggers on
        // separate tabs, or one still live; never one stopped already.
        if (!(m_run->IsSeparateLoggerTabs() || loggerRun->IsRealTimeRun()) || (m_isStopped && m_isStopped(loggerRun)))
            button->AddDisabledMenuCommand(ID_ENHBUTTON_STOP_DATA_COLLECTION);
        if (CountSetMembers(m_run) <= 1)
            button->AddDisabledMenuCommand(ID_ENHBUTTON_DISCARD_DATA);
        button->SetState(IsRunShown(runIndex) ? CEnhancedButton::StateNormal : CEnhancedButton::StateLatched);
    } else {
        button->SetState(CEnhancedButton::StateLatched);
    }
    bank->AddButton(button);
    bank->ArrangeButtons();
    bank->setEnabled(loggerRun != nullptr);
    if (loggerRun == nullptr)
        bank->EnableButton(0, FALSE);
    bank->show();
    connect(bank, &CButtonBank::ButtonClicked, this, [this](CEnhancedButton* clicked, const QPoint&) {
        OnLeftClick(clicked);
    });
    connect(bank, &CButtonBank::ButtonRightClicked, this, [this](CEnhancedButton* clicked, const QPoint&) {
        OnRightClick(clicked);
    });
    m_banks.push_back(bank);
    m_runIndexes.push_back(runIndex);
}

int CLoggerToolBar::GetItemCount() const
{
    return static_cast<int>(m_runIndexes.size());
}

CEnhancedButton* CLoggerToolBar::GetItemButton(int index) const
{
    return index >= 0 && index < GetItemCount() ? m_banks[static_cast<std::size_t>(index)]->GetButton(0) : nullptr;
}

int CLoggerToolBar::GetItemRunIndex(int index) const
{
    return index >= 0 && index < GetItemCount() ? m_runIndexes[static_cast<std::size_t>(index)] : -1;
}

int CLoggerToolBar::FindButton(const CEnhancedButton* button) const
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItemButton(i) == button)
            return i;
    return -1;
}

CVekfile* CLoggerToolBar::RunOf(int runIndex) const
{
    if (m_run == nullptr)
        return nullptr;
    return runIndex < 0 ? m_run : m_run->GetOverlay(runIndex);
}

bool CLoggerToolBar::IsRunShown(int runIndex) const
{
    return runIndex < 0 ? m_run->IsBaseRunShown() : m_run->IsOverlayVisible(runIndex) != 0;
}

void CLoggerToolBar::SetRunShown(int runIndex, bool shown)
{
    if (runIndex < 0)
        m_run->m_bShowBaseRun = shown ? 1 : 0;
    else
        m_run->SetOverlayVisible(runIndex, shown ? 1 : 0);
}

void CLoggerToolBar::Notify()
{
    if (m_callback)
        m_callback(1, this);
}

void CLoggerToolBar::ClickItem(int index)
{
    CEnhancedButton* button = GetItemButton(index);
    if (button == nullptr)
        return;
    button->SetState(IsLatched(button) ? CEnhancedButton::StateNormal : CEnhancedButton::StateLatched);
    OnLeftClick(button);
}

void CLoggerToolBar::OnLeftClick(CEnhancedButton* button)
{
    if (m_beforeClick)
        m_beforeClick();
    const int item = m_run != nullptr ? FindButton(button) : -1;
    if (item < 0)
        return;
    const int runIndex = GetItemRunIndex(item);
    CVekfile* clicked = RunOf(runIndex);
    if (IsLatched(button)) {
        // Some other logger's run must stay shown, and with probes.
        bool allowed = false;
        if (m_run->IsBaseRunShown() && m_run != clicked && HasEnabledProbe(m_run))
            allowed = true;
        for (int i = 0; !allowed && i < m_run->GetOverlayCount(); ++i) {
            CVekfile* overlay = m_run->GetOverlay(i);
            allowed = m_run->IsOverlayVisible(i) && overlay != clicked && HasEnabledProbe(overlay);
        }
        bool othersShown = false;
        for (int i = 0; i < GetItemCount(); ++i)
            othersShown = othersShown || (i != item && !IsLatched(GetItemButton(i)));
        if (!allowed || !othersShown) {
            button->SetState(CEnhancedButton::StateNormal);
            button->update();
            return;
        }
    }
    SetRunShown(runIndex, !IsLatched(button));
    Notify();
}

void CLoggerToolBar::OnRightClick(CEnhancedButton* button)
{
    if (m_beforeClick)
        m_beforeClick();
    const int item = m_run != nullptr ? FindButton(button) : -1;
    if (item < 0 || !HasEnabledProbe(RunOf(GetItemRunIndex(item))))
        return;
    bool othersShown = false;
    for (int i = 0; i < GetItemCount(); ++i)
        othersShown = othersShown || (i != item && !IsLatched(GetItemButton(i)));
    const int alone = GetItemRunIndex(item);
    // Each logger's button is found by its own run index: overlays without
    // a button (not of the set) never move another logger's latch.
    m_run->m_bShowBaseRun = !othersShown || alone < 0 ? 1 : 0;
    for (int i = 0; i < m_run->GetOverlayCount(); ++i) {
        const CVekfile* overlay = m_run->GetOverlay(i);
        if (IsSetMember(overlay))
            m_run->SetOverlayVisible(i, !othersShown || i == alone ? 1 : 0);
    }
    for (int i = 0; i < GetItemCount(); ++i) {
        CEnhancedButton* each = GetItemButton(i);
        each->SetState(IsRunShown(GetItemRunIndex(i)) ? CEnhancedButton::StateNormal : CEnhancedButton::StateLatched);
        each->update();
    }
    Notify();
}

void CLoggerToolBar::DelayShow(bool show)
{
    QWidget* bar = parentWidget() != nullptr ? parentWidget() : this;
    bar->setVisible(show);
    if (show || m_run == nullptr)
        return;
    if (CountSetMembers(m_run) > 0) {
        IAppServices* services = GetAppServices();
        if (CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr)
            options->SetShowLoggerToolBar(0);
    }
}
