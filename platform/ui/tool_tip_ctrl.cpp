#include "platform/ui/tool_tip_ctrl.h"

#include "platform/ui/qt_convert.h"

#include <QEvent>
#include <QHelpEvent>
#include <QToolTip>

#include <algorithm>

CToolTipCtrl::CToolTipCtrl() = default;

CToolTipCtrl::~CToolTipCtrl()
{
    DestroyWindow();
}

BOOL CToolTipCtrl::Create(QWidget* parent, DWORD)
{
    if (!parent)
        return FALSE;
    m_parent = parent;
    return TRUE;
}

CToolTipCtrl::STool* CToolTipCtrl::Find(const QWidget* tool)
{
    for (STool& t : m_tools)
        if (t.window && t.window == tool)
            return &t;
    return nullptr;
}

const CToolTipCtrl::STool* CToolTipCtrl::Find(const QWidget* tool) const
{
    return const_cast<CToolTipCtrl*>(this)->Find(tool);
}

BOOL CToolTipCtrl::AddTool(QWidget* tool, const CString& text)
{
    if (!tool || !m_parent)
        return FALSE;
    if (STool* existing = Find(tool)) {
        existing->text = text;
        return TRUE;
    }
    m_tools.push_back({tool, text});
    tool->installEventFilter(this);
    return TRUE;
}


void CToolTipCtrl::UpdateTipText(const CString& text, QWidget* tool)
{
    if (STool* t = Find(tool))
        t->text = text;
}

CString CToolTipCtrl::GetToolText(const QWidget* tool) const
{
    const STool* t = Find(tool);
    return t ? t->text : CString();
}

BOOL CToolTipCtrl::HasTool(const QWidget* tool) const
{
    return Find(tool) != nullptr;
}

int CToolTipCtrl::GetToolCount() const
{
    return static_cast<int>(std::count_if(m_tools.begin(), m_tools.end(), [](const STool& t) { return !t.window.isNull(); }));
}

void CToolTipCtrl::DestroyWindow()
{
    for (STool& t : m_tools)
        if (t.window)
            t.window->removeEventFilter(this);
    m_tools.clear();
    m_parent = nullptr;
    m_active = false;
}

bool CToolTipCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QObject::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    const STool* tool = widget ? Find(widget) : nullptr;
    if (!tool || !m_active)
        return QObject::eventFilter(watched, event);
    const auto* help = static_cast<QHelpEvent*>(event);
    if (tool->text.IsEmpty()) {
        // Nothing to show yet: no tip, and the event counts as not taken.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    QToolTip::showText(help->globalPos(), kalvix::ui::ToQString(tool->text), widget);
    return true;
}
