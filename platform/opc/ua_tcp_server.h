#pragma once
// CUaTcpServer: listens for OPC UA clients and runs every connection on one
// thread, a poll loop that an eventfd wakes. The sockets never block, so a
// stop ends the loop at once. Requests reach the service handler on the
// server thread; so does the timer, which gives the answers that come later
// (Publish responses) and says when it is due again.

#include "platform/opc/ua_service_dispatcher.h"
#include "platform/opc/ua_tcp_connection.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class CUaTcpServer
{
public:
    static constexpr std::size_t kMaxConnections = 64;

    explicit CUaTcpServer(CUaTcpConnection::ServiceHandler handler, const SUaTcpLimits& limits = SUaTcpLimits{});
    ~CUaTcpServer();
    CUaTcpServer(const CUaTcpServer&) = delete;
    CUaTcpServer& operator=(const CUaTcpServer&) = delete;

    // Called on the server thread with the channel id of each connection
    // that ends; set before Start.
    void SetChannelClosedHandler(std::function<void(uint32_t channelId)> handler) { m_onClosed = std::move(handler); }
    // Called on the server thread after each wake: adds the answers due now
    // and gives the milliseconds until it is due again (-1: only when a
    // request comes). Set before Start.
    using TimerHandler = std::function<int(std::vector<SUaChannelResponse>& out)>;
    void SetTimerHandler(TimerHandler handler) { m_onTimer = std::move(handler); }
    // Listens on "host:port" ("127.0.0.1:4840"; port 0 takes a free one) and
    // starts the thread. False, with the reason in `error`, when the address
    // is not one or cannot be listened on.
    bool Start(const std::string& address, std::string* error = nullptr);
    // Wakes the loop, which closes every connection and ends; waits for it.
    void Stop();
    bool IsRunning() const { return m_thread.joinable(); }
    // The port listened on (the one taken when 0 was asked for).
    uint16_t Port() const { return m_port; }
    // Connections open now.
    std::size_t ConnectionCount() const { return m_connectionCount.load(); }

private:
    void Run();

    CUaTcpConnection::ServiceHandler m_handler;
    std::function<void(uint32_t)> m_onClosed;
    TimerHandler m_onTimer;
    SUaTcpLimits m_limits;
    int m_listenFd = -1;
    int m_wakeFd = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<std::size_t> m_connectionCount{0};
    std::thread m_thread;
};
