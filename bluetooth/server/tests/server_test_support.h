#pragma once
// What the server's tests share: the Qt application, waiting while the event
// loop runs, a raw protocol client with its notice port, request bodies,
// captured log lines, and a server in-process on the fake plug-in.

#include "../bt_service_dialog.h"
#include "support/fake_bluetooth_stack.h"
#include "support/fake_bt_plugin.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

#include <functional>
#include <future>
#include <memory>

#include "bluetooth/wrapper/tests/support/test_event_loop.h"

inline void EnsureApplication()
{
    EnsureTestApplication();
}
// Runs work on another thread while the event loop runs; its result.
template <typename F>
auto WhileServing(F work) -> decltype(work())
{
    auto future = std::async(std::launch::async, work);
    SpinUntil([&] { return future.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; }, 30000);
    return future.get();
}

// A request body: ints signed, uint unsigned, QString str, QByteArray as its
// count and a bin, bool.
QByteArray RequestBody(const QVariantList& values);
// A reply's expected values, written as a list.
inline QVariantList Answer(std::initializer_list<QVariant> values)
{
    return QVariantList(values);
}
QByteArray RequestFrame(const QVariantList& values);

// A protocol client on raw sockets: its TCP port P, and a UDP socket on P + 1
// for the notices.
class TestClient
{
public:
    ~TestClient();
    bool Connect(quint16 serverPort);
    void Close();
    // Ends the TCP connection; the notice socket stays.
    void CloseTcp();
    quint16 Port() const { return m_port; }
    bool Send(const QByteArray& bytes);
    // The next response's body; empty when none comes in time.
    QByteArray ReadResponse(int timeoutMs = 3000);
    // A request and its decoded response (arrays as counts).
    QVariantList Call(const QVariantList& values, int timeoutMs = 5000);
    // The next notice datagram; empty when none in time.
    QByteArray Notice(int timeoutMs = 2000);
    // The server closed the connection.
    bool WaitClosed(int timeoutMs);

private:
    int m_tcp = -1;
    int m_udp = -1;
    quint16 m_port = 0;
    QByteArray m_received;
};

// Log lines captured while it lives.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    QStringList Lines() const;
    bool Contains(const QString& text) const;
    int Count(const QString& text) const;
};

// A private XDG folder and a server in this process on the fake plug-in.
struct SServerFixture {
    QTemporaryDir xdg;
    FakeBTInterfaceFactory factory;
    std::unique_ptr<BTServiceDialog> dialog;

    // Settings written to the user's file before the start (group/key=value).
    explicit SServerFixture(const QVariantMap& settings = {}, bool useFactory = true);
    ~SServerFixture();
    // Starts the server; true once it listens.
    bool Start();
    quint16 Port() const { return dialog->serverPort(); }
};
