/*
 * Keeps an icon in the desktop's tray and turns clicks on it into WM_COMMAND messages for a target
 * object. CSystemTray talks to the tray through a backend, by default the Qt one here, which
 * reports clicks back to OnTrayNotification. Create must come first, as it makes the backend and
 * enables the icon calls. The backend factory and the menu source are shared by all instances.
 * Animation is driven by a timer that swaps the icon through SetIcon and finally puts the saved
 * one back.
 */
#include "kalvix/controls/ui/system_tray.h"

#include "platform/ui/popup_menu.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>

namespace {

// The desktop's tray through Qt.
class CQtTrayBackend : public CTrayBackend
{
public:
    // Only the context click and the double click are translated into Windows mouse messages; Qt's
    // other activation reasons are dropped.
    CQtTrayBackend()
    {
        QObject::connect(&m_icon, &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Context)
                NotifyMouse(WM_RBUTTONUP);
            else if (reason == QSystemTrayIcon::DoubleClick)
                NotifyMouse(WM_LBUTTONDBLCLK);
        });
    }
    bool Add(const QIcon& icon, const QString& tip) override
    {
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            return false;
        m_icon.setIcon(icon);
        m_icon.setToolTip(tip);
        m_icon.show();
        return true;
    }
    // Icon and tip are stored even without a tray; the result only tells whether there is one to
    // show them.
    bool Modify(const QIcon& icon, const QString& tip) override
    {
        m_icon.setIcon(icon);
        m_icon.setToolTip(tip);
        return QSystemTrayIcon::isSystemTrayAvailable();
    }
    // Hides the Qt icon but keeps the object, so a later Add can show it again.
    bool Delete() override
    {
        m_icon.hide();
        return true;
    }

private:
    QSystemTrayIcon m_icon;
};

// The static inside the function is created on first use, so a factory can be set at any point of
// the program's start.
CSystemTray::BackendFactory& SystemTrayFactory()
{
    static CSystemTray::BackendFactory factory;
    return factory;
}

CSystemTray::MenuSource& SystemTrayMenus()
{
    static CSystemTray::MenuSource source;
    return source;
}

// True only if a source is set, it accepts the id and the menu has at least one action; callers
// treat the rest as having no menu.
bool SystemTrayMenu(UINT id, QMenu& menu)
{
    const CSystemTray::MenuSource& source = SystemTrayMenus();
    return source && source(id, menu) && !menu.actions().isEmpty();
}

} // namespace

CSystemTray::CSystemTray() = default;

CSystemTray::~CSystemTray()
{
    RemoveIcon();
    m_animation.clear();
}

// Returns the previous factory so that a caller can put it back. It affects later Create calls
// only, whereas a new menu source takes effect at the next click.
CSystemTray::BackendFactory CSystemTray::SetBackendFactory(BackendFactory factory)
{
    BackendFactory previous = std::move(SystemTrayFactory());
    SystemTrayFactory() = std::move(factory);
    return previous;
}

CSystemTray::MenuSource CSystemTray::SetMenuSource(MenuSource source)
{
    MenuSource previous = std::move(SystemTrayMenus());
    SystemTrayMenus() = std::move(source);
    return previous;
}

BOOL CSystemTray::Create(QObject* target, UINT callbackMessage, const CString& tip, const QIcon& icon, UINT id)
{
    m_bEnabled = 1;
    m_backend = SystemTrayFactory() ? SystemTrayFactory()() : std::make_unique<CQtTrayBackend>();
    m_pTarget = target;
    m_nCallbackMessage = callbackMessage;
    m_nId = id;
    m_icon = icon;
    m_strTip = CString(tip.GetString(), std::min(tip.GetLength(), kTrayTipLength));
    // The icon's clicks arrive as the callback message of the icon id.
    if (m_backend)
        m_backend->SetMouseHandler([this](UINT mouseMessage) { OnTrayNotification(m_nId, mouseMessage); });
    QMenu menu;
    // The menu is tried out before the icon is added, so an id without a menu returns FALSE and
    // puts nothing in the tray.
    if (!SystemTrayMenu(id, menu))
        return FALSE;
    m_bEnabled = m_backend && m_backend->Add(m_icon, kalvix::ui::ToQString(m_strTip)) ? 1 : 0;
    return m_bEnabled;
}

// Returns 0 for another icon's id or when the menu or its default entry cannot be found, otherwise
// 1, even if the user chose nothing. The command id is taken from the data of the menu's QAction,
// so the menu source has to store it there.
LRESULT CSystemTray::OnTrayNotification(WPARAM iconId, LPARAM mouseMessage)
{
    if (iconId != m_nId)
        return 0;
    QObject* target = m_pTarget;
    if (mouseMessage == WM_RBUTTONUP) {
        QMenu menu;
        if (!SystemTrayMenu(m_nId, menu))
            return 0;
        const QList<QAction*> actions = menu.actions();
        // A position counts every action from 0, separators included. One past the end just leaves
        // the menu without a default, and the default entry is enabled so that it can be chosen.
        if (m_bDefaultByPosition && static_cast<int>(m_nDefaultItem) < actions.size()) {
            QAction* item = actions.at(static_cast<int>(m_nDefaultItem));
            menu.setDefaultAction(item);
            item->setEnabled(true);
        }
        QAction* chosen = kalvix::ui::TrackPopupMenu(menu, QCursor::pos());
        if (chosen && target)
            SendMessage(target, WM_COMMAND, chosen->data().toUInt(), 0);
        return 1;
    }
    if (mouseMessage == WM_LBUTTONDBLCLK) {
        UINT command = m_nDefaultItem;
        // A default given as a command id is sent as it is, without looking at the menu. A
        // position must be resolved first: position 2 in a menu of two actions sends nothing.
        if (m_bDefaultByPosition) {
            QMenu menu;
            if (!SystemTrayMenu(m_nId, menu))
                return 0;
            const QList<QAction*> actions = menu.actions();
            if (static_cast<int>(m_nDefaultItem) >= actions.size())
                return 0;
            command = actions.at(static_cast<int>(m_nDefaultItem))->data().toUInt();
        }
        if (target)
            SendMessage(target, WM_COMMAND, command, 0);
        return 1;
    }
    return 1;
}

// The new icon is remembered even if the backend refuses it, so a later ShowIcon uses it.
BOOL CSystemTray::SetIcon(const QIcon& icon)
{
    if (!m_bEnabled)
        return 0;
    m_icon = icon;
    return m_backend && m_backend->Modify(m_icon, kalvix::ui::ToQString(m_strTip));
}

BOOL CSystemTray::SetTooltipText(const CString& text)
{
    if (!m_bEnabled)
        return 0;
    m_strTip = CString(text.GetString(), std::min(text.GetLength(), kTrayTipLength));
    return m_backend && m_backend->Modify(m_icon, kalvix::ui::ToQString(m_strTip));
}

BOOL CSystemTray::SetMenuDefaultItem(UINT item, BOOL byPosition)
{
    m_nDefaultItem = item;
    m_bDefaultByPosition = byPosition;
    return 1;
}

void CSystemTray::GetMenuDefaultItem(UINT& item, BOOL& byPosition) const
{
    item = m_nDefaultItem;
    byPosition = m_bDefaultByPosition;
}

// m_bHidden stops a second Delete, and m_bEnabled stays set, so icon and tip can still be changed
// while hidden.
void CSystemTray::HideIcon()
{
    if (m_bEnabled && !m_bHidden && m_backend) {
        m_backend->Delete();
        m_bHidden = 1;
    }
}

void CSystemTray::ShowIcon()
{
    if (m_bEnabled && m_bHidden && m_backend) {
        m_backend->Add(m_icon, kalvix::ui::ToQString(m_strTip));
        m_bHidden = 0;
    }
}

// An icon that was already hidden is visible afterwards, since HideIcon then does nothing and
// ShowIcon adds it.
void CSystemTray::RefreshIcon()
{
    HideIcon();
    ShowIcon();
}

void CSystemTray::RemoveIcon()
{
    if (!m_bEnabled)
        return;
    if (m_backend)
        m_backend->Delete();
    // With the flag cleared, SetIcon, SetTooltipText and ShowIcon do nothing until Create is
    // called again.
    m_bEnabled = 0;
}

BOOL CSystemTray::SetIconList(const std::vector<QIcon>& icons)
{
    m_animation = icons;
    return TRUE;
}

BOOL CSystemTray::Animate(UINT intervalMs, int durationSeconds)
{
    // Must come before the icon is saved: it puts back the icon saved by a running animation,
    // which would otherwise be lost to one of the frames.
    StopAnimation();
    m_nFrame = 0;
    m_start = QDateTime::currentDateTime();
    m_nDuration = durationSeconds;
    m_savedIcon = GetIcon();
    m_bAnimating = SetTimer(SYSTEMTRAY_ANIMATION_TIMER, intervalMs) != 0;
    return m_bAnimating;
}

void CSystemTray::StepAnimation()
{
    if (m_animation.empty())
        return;
    // Advances before showing, so a list of three icons appears in the order 1, 2, 0, 1 after
    // Animate sets the frame to 0.
    m_nFrame = m_nFrame + 1 >= static_cast<int>(m_animation.size()) ? 0 : m_nFrame + 1;
    SetIcon(m_animation[static_cast<size_t>(m_nFrame)]);
}

void CSystemTray::StopAnimation()
{
    if (m_bAnimating)
        KillTimer(SYSTEMTRAY_ANIMATION_TIMER);
    m_bAnimating = false;
    // A null saved icon means that there is nothing to restore, which lets Animate call this when
    // no animation is running.
    if (!m_savedIcon.isNull()) {
        SetIcon(m_savedIcon);
        m_savedIcon = QIcon();
    }
}

void CSystemTray::OnTimer(UINT_PTR id)
{
    if (id != SYSTEMTRAY_ANIMATION_TIMER)
        return;
    // Rounds to whole seconds, so a duration of 5 ends at the first tick from 5500 ms on: 5499 ms
    // still counts as 5. A duration of 0 or less runs until StopAnimation is called.
    const qint64 elapsed = (m_start.msecsTo(QDateTime::currentDateTime()) + 500) / 1000;
    if (m_nDuration > 0 && elapsed > m_nDuration)
        StopAnimation();
    else
        StepAnimation();
}
