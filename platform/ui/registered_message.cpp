/*
 * Carries numbered window messages over Qt's event system. SendMessage delivers an event at once
 * and returns its result, while PostMessage queues one; either way the CMessageFilter on the
 * target looks up the handler by message number and marks the event handled. OnWindowMessage
 * creates that filter on first need. Numbers for named messages come from RegisterWindowMessage,
 * which records them in one process-wide table.
 */
#include "platform/ui/registered_message.h"

#include "platform/afx/afxstring.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <cctype>
#include <map>

namespace {

// Built on first use, so a global's initialiser can already register a name.
std::map<UINT, std::string>& Names()
{
    static std::map<UINT, std::string> names;
    return names;
}

// Dispatches CWindowMessageEvents to the handlers of one object.
class CMessageFilter : public QObject
{
public:
    // Being a child of the target, the filter is deleted with it, and parent() tells eventFilter
    // which object it serves.
    explicit CMessageFilter(QObject* target) : QObject(target) { target->installEventFilter(this); }

    std::map<UINT, kalvix::ui::MessageHandler> handlers;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The type test must come before the static_cast below, which is only valid for this event
        // class.
        if (watched != parent() || event->type() != CWindowMessageEvent::EventType())
            return false;
        auto* message = static_cast<CWindowMessageEvent*>(event);
        auto it = handlers.find(message->m_message);
        // Without a handler the event goes on to the target's own event(); returning true further
        // down stops it there.
        if (it == handlers.end())
            return false;
        kalvix::ui::MessageHandler handler = it->second;   // may be replaced while it runs
        message->m_result = handler(*message);
        message->m_handled = true;
        return true;
    }
};

CMessageFilter* FilterOf(QObject* target, bool create)
{
    // The class has no Q_OBJECT, so dynamic_cast is what can tell it from the other children.
    // Finding the existing one keeps a single filter per target.
    for (QObject* child : target->children())
        if (auto* filter = dynamic_cast<CMessageFilter*>(child))
            return filter;
    return create ? new CMessageFilter(target) : nullptr;
}

} // namespace

UINT RegisterWindowMessage(LPCTSTR name)
{
    if (!name || !*name)
        return 0;
    // FNV-1a over the upper-cased name, folded into the registered range.
    std::uint32_t hash = 2166136261u;
    for (const char* p = name; *p; ++p) {
        // Upper-casing makes spellings that differ only in case start at the same number, as the
        // CompareNoCase test below needs. toupper takes only unsigned char values or EOF, hence
        // the inner cast.
        hash ^= static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(*p)));
        hash *= 16777619u;
    }
    // The remainder is 0 to 0x3FFF, so the number lies in 0xC000..0xFFFF.
    UINT message = 0xC000u + (hash % 0x4000u);
    // Two names that fold onto one number would reach each other's
    // handlers: a later name takes the next free number instead. A name
    // registered again keeps the number it got.
    for (UINT tries = 0; tries < 0x4000u; ++tries) {
        const auto it = Names().find(message);
        if (it == Names().end()) {
            Names().emplace(message, name);
            return message;
        }
        if (CString(it->second.c_str()).CompareNoCase(name) == 0)
            return message;
        // Wraps from the last number to the first, so the loop tries each of the 0x4000 once
        // before giving up with 0.
        message = message == 0xFFFFu ? 0xC000u : message + 1;
    }
    return 0;
}

CString GetRegisteredMessageName(UINT message)
{
    const auto it = Names().find(message);
    return it == Names().end() ? CString() : CString(it->second);
}

CWindowMessageEvent::CWindowMessageEvent(UINT message, WPARAM wParam, LPARAM lParam)
    : QEvent(EventType()), m_message(message), m_wParam(wParam), m_lParam(lParam)
{
}

QEvent::Type CWindowMessageEvent::EventType()
{
    // Registered once and kept: a further call to registerEventType would give another number, and
    // the filter would no longer know the events.
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

LRESULT SendMessage(QObject* target, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!target)
        return 0;
    // The stack is enough here, as sendEvent returns only after delivery and does not take the
    // event over.
    CWindowMessageEvent event(message, wParam, lParam);
    QCoreApplication::sendEvent(target, &event);
    return event.m_result;
}

void SendMessageToDescendants(QObject* window, UINT message, WPARAM wParam, LPARAM lParam, bool deep)
{
    if (!window)
        return;
    // A handler may add or remove children: walk a snapshot, and skip what
    // was deleted meanwhile.
    const QObjectList children = window->children();
    std::vector<QPointer<QObject>> guarded(children.begin(), children.end());
    for (const QPointer<QObject>& child : guarded) {
        if (!child || !child->isWidgetType())
            continue;
        SendMessage(child, message, wParam, lParam);
        // The child is tested again because the message just sent may have deleted it.
        if (deep && child)
            SendMessageToDescendants(child, message, wParam, lParam, true);
    }
}

BOOL PostMessage(QObject* target, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!target)
        return FALSE;
    // Qt owns a posted event and deletes it after delivery, so it must be on the heap. TRUE means
    // queued; the handler's result reaches nobody.
    QCoreApplication::postEvent(target, new CWindowMessageEvent(message, wParam, lParam));
    return TRUE;
}

namespace kalvix::ui {

void OnWindowMessage(QObject* target, UINT message, MessageHandler handler)
{
    if (!target)
        return;
    FilterOf(target, true)->handlers[message] = std::move(handler);
}

void RemoveWindowMessageHandler(QObject* target, UINT message)
{
    if (!target)
        return;
    // Looks without creating, so removing from an object that has no filter leaves it untouched.
    if (CMessageFilter* filter = FilterOf(target, false))
        filter->handlers.erase(message);
}

} // namespace kalvix::ui
