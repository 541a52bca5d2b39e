// One icon in the desktop's notification area: added, changed, hidden and
// removed; a right click shows its menu, a left double click sends the
// menu's default command to the main window, and the icon can be animated
// through a list of icons on a timer. The tray itself is reached through a
// replaceable backend (QSystemTrayIcon by default); the menu comes from the
// menu source by the icon id.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/types.h"
#include "platform/ui/timer_host.h"

#include <QDateTime>
#include <QIcon>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QMenu;

inline constexpr UINT_PTR SYSTEMTRAY_ANIMATION_TIMER = 9123;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr int kTrayTipLength = 127;

// What the tray icon needs of the desktop. The backend reports the
// user's clicks on the icon as mouse messages (WM_RBUTTONUP for the
// context click, WM_LBUTTONDBLCLK for a double click).
class CTrayBackend
{
public:
    virtual ~CTrayBackend() = default;
    virtual bool Add(const QIcon& icon, const QString& tip) = 0;
    virtual bool Modify(const QIcon& icon, const QString& tip) = 0;
    virtual bool Delete() = 0;

    using MouseHandler = std::function<void(UINT mouseMessage)>;
    void SetMouseHandler(MouseHandler handler) { m_mouse = std::move(handler); }
    void NotifyMouse(UINT mouseMessage)
    {
        if (m_mouse)
            m_mouse(mouseMessage);
    }

private:
    MouseHandler m_mouse;
};

class CSystemTray : public QObject, public CTimerHost
{
    Q_OBJECT

public:
    CSystemTray();
    ~CSystemTray() override;

    // The backend every new tray icon uses (null: QSystemTrayIcon).
    using BackendFactory = std::function<std::unique_ptr<CTrayBackend>()>;
    static BackendFactory SetBackendFactory(BackendFactory factory);
    // Fills the menu of a menu id (its first submenu's entries, each
    // action's data the command id); false when there is none.
    using MenuSource = std::function<bool(UINT menuId, QMenu& menu)>;
    static MenuSource SetMenuSource(MenuSource source);

    // The target receives WM_COMMAND for the default item; the icon enters
    // the tray only when its menu exists.
    virtual BOOL Create(QObject* target, UINT callbackMessage, const CString& tip, const QIcon& icon, UINT id);
    // The mouse message for an icon id; 1 when handled.
    virtual LRESULT OnTrayNotification(WPARAM iconId, LPARAM mouseMessage);

    BOOL SetIcon(const QIcon& icon);
    QIcon GetIcon() const { return m_bEnabled ? m_icon : QIcon(); }
    BOOL SetTooltipText(const CString& text);
    CString GetTooltipText() const { return m_bEnabled ? m_strTip : CString(); }
    void SetNotificationWnd(QObject* target) { m_pTarget = target; }
    QObject* GetNotificationWnd() const { return m_pTarget; }
    BOOL SetMenuDefaultItem(UINT item, BOOL byPosition);
    void GetMenuDefaultItem(UINT& item, BOOL& byPosition) const;
    void HideIcon();
    void ShowIcon();
    void RefreshIcon();
    void RemoveIcon();
    bool IsHidden() const { return m_bHidden != 0; }
    bool IsEnabled() const { return m_bEnabled != 0; }
    BOOL SetIconList(const std::vector<QIcon>& icons);
    BOOL Animate(UINT intervalMs, int durationSeconds);
    void StepAnimation();
    void StopAnimation();
    int GetFrameIndex() const { return m_nFrame; }

protected:
    void OnTimer(UINT_PTR id) override;

private:
    int m_bEnabled = 0;
    int m_bHidden = 0;
    std::unique_ptr<CTrayBackend> m_backend;
    QPointer<QObject> m_pTarget;
    UINT m_nCallbackMessage = 0;
    UINT m_nId = 0;
    QIcon m_icon;
    CString m_strTip;
    std::vector<QIcon> m_animation;
    bool m_bAnimating = false;
    int m_nFrame = 0;
    QDateTime m_start;
    int m_nDuration = 0;
    QIcon m_savedIcon;
    UINT m_nDefaultItem = 0;
    BOOL m_bDefaultByPosition = TRUE;
};
