#include "platform/ui/command.h"

#include "platform/afx/afxstring.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>

// ---------------------------------------------------------------- CCmdUI

void CCmdUI::Enable(BOOL on)
{
    m_enabled = on != FALSE;
    m_bEnableChanged = true;
}

void CCmdUI::SetCheck(int check)
{
    m_check = std::clamp(check, 0, 2);
    m_radio = false;
}

void CCmdUI::SetRadio(BOOL on)
{
    m_check = on ? 1 : 0;
    m_radio = true;
}

void CCmdUI::SetText(LPCTSTR)
{
    m_textSet = true;
}

namespace {

// A CCmdUI that writes straight into an action.
class CActionCmdUI : public CCmdUI
{
public:
    CActionCmdUI(UINT id, QAction* action) : CCmdUI(id), m_action(action) {}

    void Enable(BOOL on) override
    {
        CCmdUI::Enable(on);
        m_action->setEnabled(on != FALSE);
    }
    void SetCheck(int check) override
    {
        CCmdUI::SetCheck(check);
        m_action->setCheckable(true);
        m_action->setChecked(check != 0);
        // Qt actions know no third state: keep it where views can read it.
        m_action->setProperty("kalvixCheckState", m_check);
    }
    void SetRadio(BOOL on) override
    {
        CCmdUI::SetRadio(on);
        m_action->setCheckable(true);
        m_action->setChecked(on != FALSE);
        m_action->setProperty("kalvixCheckState", m_check);
    }
    void SetText(LPCTSTR text) override
    {
        CCmdUI::SetText(text);
        m_action->setText(kalvix::ui::ToQString(text));
    }

private:
    QAction* m_action;
};

// Updates the router's actions a key is the shortcut of when the key is
// about to be matched (Qt asks the focus widget, then its parents, whether
// they take the key themselves before it looks for a shortcut).
class CShortcutUpdater : public QObject
{
public:
    CShortcutUpdater(QObject* routerOwner, std::function<void(const QKeySequence&)> update, QObject* parent)
        : QObject(parent), m_routerOwner(routerOwner), m_update(std::move(update))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride && !m_routerOwner.isNull()) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
            m_update(QKeySequence(key->key() | static_cast<int>(modifiers)));
        }
        return false;
    }

private:
    QPointer<QObject> m_routerOwner;
    std::function<void(const QKeySequence&)> m_update;
};

std::vector<CCommandRouter*>& Routers()
{
    static std::vector<CCommandRouter*> routers;
    return routers;
}

} // namespace

// ---------------------------------------------------------------- CCmdTarget

CCmdTarget::CCmdTarget() = default;

CCmdTarget::~CCmdTarget()
{
    for (CCommandRouter* router : Routers())
        router->Forget(this);
}

void CCmdTarget::OnCommand(UINT id, std::function<void()> handler)
{
    m_commands.push_back({{id, id}, [h = std::move(handler)](UINT) { h(); }});
}

void CCmdTarget::OnCommandRange(UINT first, UINT last, std::function<void(UINT)> handler)
{
    m_commands.push_back({{first, last}, std::move(handler)});
}

void CCmdTarget::OnUpdateCommand(UINT id, std::function<void(CCmdUI*)> handler)
{
    m_updates.push_back({{id, id}, std::move(handler)});
}

void CCmdTarget::OnUpdateCommandRange(UINT first, UINT last, std::function<void(CCmdUI*)> handler)
{
    m_updates.push_back({{first, last}, std::move(handler)});
}

BOOL CCmdTarget::OnCmdMsg(UINT id, CCmdUI* pCmdUI)
{
    if (!pCmdUI) {
        for (auto& [range, handler] : m_commands)
            if (id >= range.first && id <= range.last) {
                handler(id);
                return TRUE;
            }
        return FALSE;
    }
    for (auto& [range, handler] : m_updates)
        if (id >= range.first && id <= range.last) {
            pCmdUI->m_bContinueRouting = false;
            handler(pCmdUI);
            return pCmdUI->m_bContinueRouting ? FALSE : TRUE;
        }
    return FALSE;
}

bool CCmdTarget::HasCommandHandler(UINT id) const
{
    return std::any_of(m_commands.begin(), m_commands.end(), [id](const auto& entry) {
        return id >= entry.first.first && id <= entry.first.last;
    });
}

bool CCmdTarget::HasUpdateHandler(UINT id) const
{
    return std::any_of(m_updates.begin(), m_updates.end(), [id](const auto& entry) {
        return id >= entry.first.first && id <= entry.first.last;
    });
}

// ---------------------------------------------------------------- CCommandRouter

CCommandRouter::CCommandRouter() : m_owner(std::make_unique<QObject>())
{
    Routers().push_back(this);
}

CCommandRouter::~CCommandRouter()
{
    auto& routers = Routers();
    routers.erase(std::remove(routers.begin(), routers.end(), this), routers.end());
}

CCommandRouter& CCommandRouter::Instance()
{
    static CCommandRouter router;
    return router;
}

void CCommandRouter::SetTarget(Slot slot, CCmdTarget* target)
{
    m_targets[slot] = target;
}

CCmdTarget* CCommandRouter::GetTarget(Slot slot) const
{
    return m_targets[slot];
}

void CCommandRouter::Forget(CCmdTarget* target)
{
    for (CCmdTarget*& slot : m_targets)
        if (slot == target)
            slot = nullptr;
}

namespace {

// A command's name as its menu item reads: without the mnemonic, the
// shortcut, the trailing dots and a recent file's number.
CString MenuItemCommandName(const QAction* action)
{
    if (action == nullptr)
        return CString();
    QString text = action->text().section(QLatin1Char('\t'), 0, 0);
    text.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
    text.remove(QRegularExpression(QStringLiteral("^[0-9]+ ")));
    text.remove(QRegularExpression(QStringLiteral("(\\.\\.\\.|\u2026)$")));
    return kalvix::ui::ToCString(text.trimmed());
}

}  // namespace

CString CCommandRouter::CommandName(UINT id) const
{
    const auto action = m_actions.find(id);
    return MenuItemCommandName(action != m_actions.end() ? action->second : nullptr);
}

BOOL CCommandRouter::Execute(UINT id)
{
    // The messages the command shows carry its name.
    const kalvix::ui::CMessageCaptionScope caption(CommandName(id));
    for (CCmdTarget* target : m_targets)
        if (target && target->OnCmdMsg(id, nullptr))
            return TRUE;
    return FALSE;
}

void CCommandRouter::Update(CCmdUI& cmdUI)
{
    for (CCmdTarget* target : m_targets)
        if (target && target->OnCmdMsg(cmdUI.m_nID, &cmdUI))
            return;
    // No update handler: enabled exactly when some target handles the command.
    bool handled = false;
    for (CCmdTarget* target : m_targets)
        if (target && target->HasCommandHandler(cmdUI.m_nID))
            handled = true;
    cmdUI.Enable(handled ? TRUE : FALSE);
}

QAction* CCommandRouter::Action(UINT id, const CString& text)
{
    QAction* action = Action(id);
    action->setText(kalvix::ui::ToQString(text));
    return action;
}

QAction* CCommandRouter::Action(UINT id)
{
    if (auto it = m_actions.find(id); it != m_actions.end())
        return it->second;
    auto* action = new QAction(m_owner.get());
    action->setData(id);
    QObject::connect(action, &QAction::triggered, m_owner.get(), [this, id] { Execute(id); });
    m_actions.emplace(id, action);
    return action;
}

bool CCommandRouter::HasAction(UINT id) const
{
    return m_actions.count(id) != 0;
}

void CCommandRouter::ApplyTo(QAction* action, UINT id)
{
    CActionCmdUI cmdUI(id, action);
    Update(cmdUI);
}

void CCommandRouter::UpdateActions()
{
    for (auto& [id, action] : m_actions)
        ApplyTo(action, id);
}

void CCommandRouter::UpdateMenu(QMenu* menu)
{
    UpdateWidget(menu);
}

void CCommandRouter::UpdateWidget(QWidget* widget)
{
    if (!widget)
        return;
    for (QAction* action : widget->actions()) {
        if (action->isSeparator() || action->menu())
            continue;
        bool ok = false;
        const UINT id = action->data().toUInt(&ok);
        if (ok && id != 0)
            ApplyTo(action, id);
    }
}

void CCommandRouter::AttachMenu(QMenu* menu)
{
    if (!menu)
        return;
    QObject::connect(menu, &QMenu::aboutToShow, m_owner.get(), [this, menu] { UpdateMenu(menu); });
}


void CCommandRouter::UpdateBeforeShortcuts(QWidget* window)
{
    if (window == nullptr)
        return;
    auto update = [this](const QKeySequence& pressed) {
        for (auto& [id, action] : m_actions)
            if (action->shortcuts().contains(pressed))
                ApplyTo(action, id);
    };
    window->installEventFilter(new CShortcutUpdater(m_owner.get(), update, window));
}
