// Commands by id.
//
// Each command id has one QAction, shared by menus and tool bars. Triggering
// it routes the command to the targets in order - view, document, frame,
// application - and the first target with a handler for the id runs it.
// Update handlers get a CCmdUI (enable, check 0/1/2, text) when a menu is
// about to show and when the event loop goes idle; a command with a handler
// but no update handler is enabled, one without any handler is disabled.
#pragma once

#include "platform/afx/types.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class CString;
class QAction;
class QMenu;
class QObject;
class QWidget;

class CCmdUI
{
public:
    explicit CCmdUI(UINT id = 0) : m_nID(id) {}
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL on = TRUE);
    virtual void SetCheck(int check = 1);   // 0 clear, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL on = TRUE);
    virtual void SetText(LPCTSTR text);

    UINT m_nID;
    // Whether an update handler touched the state (a handler was found).
    bool m_bEnableChanged = false;
    bool m_bContinueRouting = false;
    void ContinueRouting() { m_bContinueRouting = true; }

    // What the handlers set.
    bool m_enabled = true;
    int m_check = 0;
    bool m_radio = false;
    bool m_textSet = false;
};

// Something commands can be routed to. Handlers are registered by id (or a
// range of ids) at construction time of the target.
class CCmdTarget
{
public:
    CCmdTarget();
    virtual ~CCmdTarget();
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    void OnCommand(UINT id, std::function<void()> handler);
    void OnCommandRange(UINT first, UINT last, std::function<void(UINT id)> handler);
    void OnUpdateCommand(UINT id, std::function<void(CCmdUI*)> handler);
    void OnUpdateCommandRange(UINT first, UINT last, std::function<void(CCmdUI*)> handler);

    // With pCmdUI null: runs the command handler. Otherwise runs the update
    // handler. TRUE when this target handled it.
    virtual BOOL OnCmdMsg(UINT id, CCmdUI* pCmdUI);
    bool HasCommandHandler(UINT id) const;
    bool HasUpdateHandler(UINT id) const;

private:
    struct Range
    {
        UINT first;
        UINT last;
    };
    std::vector<std::pair<Range, std::function<void(UINT)>>> m_commands;
    std::vector<std::pair<Range, std::function<void(CCmdUI*)>>> m_updates;
};

class CCommandRouter
{
public:
    enum Slot { View = 0, Document = 1, Frame = 2, Application = 3 };

    CCommandRouter();
    ~CCommandRouter();
    CCommandRouter(const CCommandRouter&) = delete;
    CCommandRouter& operator=(const CCommandRouter&) = delete;

    // The program's router (the main window's).
    static CCommandRouter& Instance();

    // A target per slot (null clears it). Targets unregister themselves when
    // destroyed.
    void SetTarget(Slot slot, CCmdTarget* target);
    CCmdTarget* GetTarget(Slot slot) const;
    void Forget(CCmdTarget* target);

    // Routes a command; FALSE when no target handles it.
    BOOL Execute(UINT id);
    // Fills a CCmdUI from the first target with an update handler.
    void Update(CCmdUI& cmdUI);

    // The shared action of a command id (made on first use, owned by the
    // router). Triggering it executes the command.
    QAction* Action(UINT id, const CString& text);
    QAction* Action(UINT id);
    bool HasAction(UINT id) const;
    // A command's name as its menu item reads ("Open" for "&Open...\tCtrl+O");
    // empty for a command with no action.
    CString CommandName(UINT id) const;
    // Runs the update handlers for every action (or those of one menu).
    void UpdateActions();
    void UpdateMenu(QMenu* menu);
    // The same for the buttons of a tool bar (or any widget's actions).
    void UpdateWidget(QWidget* widget);
    // Updates a menu's actions each time it is about to show.
    void AttachMenu(QMenu* menu);
    // In this window, updates the actions a key is the shortcut of just
    // before the key is matched: the key runs its command exactly when the
    // command's menu item would be enabled now, not as the menu last showed.
    void UpdateBeforeShortcuts(QWidget* window);

private:
    void ApplyTo(QAction* action, UINT id);

    CCmdTarget* m_targets[4] = {};
    std::map<UINT, QAction*> m_actions;
    std::unique_ptr<QObject> m_owner;
};
