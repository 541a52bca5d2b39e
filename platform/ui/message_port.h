// Window messages between processes.
//
// A CMessagePort listens on a local socket and hands every message it
// receives to its target object as a CWindowMessageEvent (see
// registered_message.h): sent messages and WM_COPYDATA synchronously, with the
// handler's result going back to the sender; posted messages through the
// target's event queue. Only processes of the same user can connect.
//
// The sending side connects, writes one message and (for a send) waits for
// the result, all within a time-out, like SendMessageTimeout.
#pragma once

#include "platform/afx/types.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <string>
#include <string_view>

class QLocalServer;
class QLocalSocket;

namespace kalvix::ui {

class CMessagePort : public QObject
{
    Q_OBJECT

public:
    explicit CMessagePort(QObject* target, QObject* parent = nullptr);
    ~CMessagePort() override;

    // Listens on a name (a full path, or a name in the temporary folder).
    // A stale socket file left by a dead process is replaced.
    bool Listen(const QString& name);
    void Close();
    bool IsListening() const;
    QString GetName() const { return m_name; }
    QObject* GetTarget() const { return m_target; }

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);

    QPointer<QObject> m_target;
    QLocalServer* m_server = nullptr;
    QString m_name;
};

// Largest WM_COPYDATA payload accepted.
inline constexpr std::size_t kMaxCopyDataBytes = 1 << 20;

// FALSE when the port cannot be reached or does not answer in time.
BOOL SendMessageTimeout(const QString& port, UINT message, WPARAM wParam, LPARAM lParam,
                        int timeoutMs, LRESULT* result);
BOOL PostMessageTo(const QString& port, UINT message, WPARAM wParam, LPARAM lParam,
                   int timeoutMs = 1000);
BOOL SendCopyData(const QString& port, WPARAM dwData, std::string_view data, int timeoutMs,
                  LRESULT* result);
// Whether something listens on the port (IsWindow for a remote window).
bool IsPortAlive(const QString& port, int timeoutMs = 200);

} // namespace kalvix::ui
