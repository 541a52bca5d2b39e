/*
 * Wires the address space, session manager, subscription manager and dispatcher into one server
 * behind the TCP listener. A request comes from the listener's callback through Handle to the
 * dispatcher and on to the registered service. The timer callback brings later answers out through
 * Tick, and a closed connection ends its sessions through ChannelClosed.
 */
#include "platform/opc/ua_server.h"

#include "platform/opc/ua_discovery_services.h"
#include "platform/opc/ua_node_services.h"
#include "platform/opc/ua_service_dispatcher.h"
#include "platform/opc/ua_session_services.h"
#include "platform/opc/ua_subscription_services.h"
#include "platform/opc/ua_tcp_server.h"

CUaServer::CUaServer(const SUaServerConfig& config)
{
    UaBuildNamespaceZero(m_space, config.identity);
    SUaApplicationDescription description;
    description.applicationUri = config.identity.applicationUri;
    description.productUri = config.identity.productUri;
    description.applicationName = config.identity.applicationName;
    description.discoveryUrl = "opc.tcp://localhost:4840";
    // The listener's message limit also goes to the sessions, which tell it to each client in the
    // CreateSession response.
    m_sessions = std::make_unique<CUaSessionManager>(description, config.limits.maxMessageSize);
    m_dispatcher = std::make_unique<CUaServiceDispatcher>();
    UaRegisterDiscoveryServices(*m_dispatcher, description);
    m_sessions->Register(*m_dispatcher);
    UaRegisterNodeServices(*m_dispatcher, *m_sessions, m_space);
    m_subscriptions = std::make_unique<CUaSubscriptionManager>(m_space);
    m_subscriptions->Register(*m_dispatcher, *m_sessions);
    // Created last, when the services its callbacks lead to are all registered.
    m_tcp = std::make_unique<CUaTcpServer>(
        [this](uint32_t channelId, uint32_t requestId, const std::vector<uint8_t>& request) {
            // The listener passes the request id before the body, Handle takes it after.
            return Handle(channelId, request, requestId);
        },
        config.limits);
    m_tcp->SetChannelClosedHandler([this](uint32_t channelId) { ChannelClosed(channelId); });
    m_tcp->SetTimerHandler([this](std::vector<SUaChannelResponse>& out) { return Tick(out); });
}

CUaServer::~CUaServer()
{
    // The thread must end before the members go, because its callbacks use this object and reach
    // the sessions, subscriptions and dispatcher.
    Stop();
}

bool CUaServer::Start(const std::string& address, std::string* error)
{
    return m_tcp->Start(address, error);
}

void CUaServer::Stop()
{
    m_tcp->Stop();
}

bool CUaServer::IsRunning() const
{
    return m_tcp->IsRunning();
}

uint16_t CUaServer::Port() const
{
    return m_tcp->Port();
}

std::size_t CUaServer::SessionCount() const
{
    return m_sessions->SessionCount();
}

std::size_t CUaServer::SubscriptionCount() const
{
    return m_subscriptions->SubscriptionCount();
}

std::vector<uint8_t> CUaServer::Handle(uint32_t channelId, const std::vector<uint8_t>& request,
                                       uint32_t requestId) const
{
    return m_dispatcher->Handle(request, channelId, requestId);
}

int CUaServer::Tick(std::vector<SUaChannelResponse>& out)
{
    return m_subscriptions->Tick(out);
}

void CUaServer::ChannelClosed(uint32_t channelId)
{
    m_sessions->ChannelClosed(channelId);
}
