// Registered window messages.
//
// RegisterWindowMessage turns a message name into a number in 0xC000..0xFFFF
// that every process derives the same way from the name (case is ignored), so
// two programs that register the same name talk about the same message.
// Inside a process a message travels as one custom QEvent: SendMessage
// delivers it at once and returns the handler's result, PostMessage queues it.
// Between processes a CMessagePort (a QLocalServer) receives messages for a
// target object; SendMessageTimeout / PostMessageTo send them from another
// process (see message_port.h).
#pragma once

#include "platform/afx/types.h"

#include <QEvent>

#include <functional>
#include <string>

class CString;
class QObject;

inline constexpr UINT WM_COPYDATA = 0x004A;
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT WM_APP = 0x8000;

UINT RegisterWindowMessage(LPCTSTR name);
// The name a number was registered under in this process (empty if none).
CString GetRegisteredMessageName(UINT message);

class CWindowMessageEvent : public QEvent
{
public:
    CWindowMessageEvent(UINT message, WPARAM wParam, LPARAM lParam);
    static QEvent::Type EventType();

    UINT m_message;
    WPARAM m_wParam;
    LPARAM m_lParam;
    // Bytes carried by WM_COPYDATA (dwData is m_wParam).
    std::string m_data;
    LRESULT m_result = 0;
    bool m_handled = false;
};

// Delivers a message to an object now and returns the result the handler
// set (0 when nobody handled it).
LRESULT SendMessage(QObject* target, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// Queues a message for the object's thread; FALSE for a null target.
BOOL PostMessage(QObject* target, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// Sends a message to every widget below a window, depth first: a child and
// everything below it before the child's next sibling; with deep false only
// the direct children. The window itself gets nothing.
void SendMessageToDescendants(QObject* window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                              bool deep = true);

namespace kalvix::ui {

using MessageHandler = std::function<LRESULT(CWindowMessageEvent& event)>;

// Handles one message number for an object (an event filter that lives as
// long as the object). A later handler for the same number replaces it.
void OnWindowMessage(QObject* target, UINT message, MessageHandler handler);
void RemoveWindowMessageHandler(QObject* target, UINT message);

} // namespace kalvix::ui
