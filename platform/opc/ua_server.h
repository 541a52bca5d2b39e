#pragma once
// CUaServer: the whole OPC UA server: the TCP listener with its thread, the
// secure channels, the discovery, session, node and subscription services,
// and the address space with namespace 0, which the program fills through
// AddressSpace(); clients subscribed to its nodes hear of their changes.

#include "platform/opc/ua_address_space.h"
#include "platform/opc/ua_namespace_zero.h"
#include "platform/opc/ua_tcp_message.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CUaServiceDispatcher;
class CUaSessionManager;
class CUaSubscriptionManager;
class CUaTcpServer;
struct SUaChannelResponse;

struct SUaServerConfig {
    SUaServerIdentity identity;
    // Requests to this server are small: a message of 2 MB in at most 64
    // chunks is plenty, and bounds what a client can make it hold.
    SUaTcpLimits limits = [] {
        SUaTcpLimits l;
        l.maxMessageSize = 2u * 1024 * 1024;
        l.maxChunkCount = 64;
        return l;
    }();
};

class CUaServer
{
public:
    explicit CUaServer(const SUaServerConfig& config);
    ~CUaServer();
    CUaServer(const CUaServer&) = delete;
    CUaServer& operator=(const CUaServer&) = delete;

    // Listens on "host:port" (port 0 takes a free one) and starts the
    // server thread; false with the reason in `error`.
    bool Start(const std::string& address, std::string* error = nullptr);
    // Wakes the server thread and waits for it (it ends at once).
    void Stop();
    bool IsRunning() const;
    uint16_t Port() const;
    std::size_t SessionCount() const;
    std::size_t SubscriptionCount() const;
    CUaSubscriptionManager& Subscriptions() { return *m_subscriptions; }

    CUaAddressSpace& AddressSpace() { return m_space; }
    const CUaAddressSpace& AddressSpace() const { return m_space; }

    // Answers a request body as the server thread does (tests, fuzzing):
    // empty when the answer comes later, from Tick.
    std::vector<uint8_t> Handle(uint32_t channelId, const std::vector<uint8_t>& request, uint32_t requestId = 0) const;
    // Runs the subscriptions' timers as the server thread does after each
    // wake: the answers due, and the milliseconds until it is due again.
    int Tick(std::vector<SUaChannelResponse>& out);
    // Ends the sessions of a channel, as when its connection closes.
    void ChannelClosed(uint32_t channelId);

private:
    CUaAddressSpace m_space;
    std::unique_ptr<CUaSessionManager> m_sessions;
    std::unique_ptr<CUaSubscriptionManager> m_subscriptions;
    std::unique_ptr<CUaServiceDispatcher> m_dispatcher;
    std::unique_ptr<CUaTcpServer> m_tcp;
};
