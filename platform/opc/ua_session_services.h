#pragma once
// CUaSessionManager: the sessions of the server and their services
// (CreateSession, ActivateSession with an anonymous identity, CloseSession).
// A session belongs to the secure channel that created it: a request naming
// it from another channel is refused, and it ends with its channel, its
// timeout or CloseSession (its subscriptions with it). The number of sessions
// and of each session's browse continuation points is bounded.

#include "platform/opc/ua_address_space.h"
#include "platform/opc/ua_discovery_services.h"
#include "platform/opc/ua_service_dispatcher.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

constexpr uint32_t kUaCreateSessionRequestId = 461;
constexpr uint32_t kUaCreateSessionResponseId = 464;
constexpr uint32_t kUaActivateSessionRequestId = 467;
constexpr uint32_t kUaActivateSessionResponseId = 470;
constexpr uint32_t kUaCloseSessionRequestId = 473;
constexpr uint32_t kUaCloseSessionResponseId = 476;
constexpr uint32_t kUaAnonymousIdentityTokenId = 321;

// What is left of a Browse that gave a continuation point.
struct SUaBrowseContinuation {
    std::vector<SUaReferenceDescription> rest;
    uint32_t maxReferences = 0;
    uint32_t resultMask = 0;
};

class CUaSessionManager
{
public:
    static constexpr std::size_t kMaxSessions = 50;
    static constexpr std::size_t kMaxSessionsPerChannel = 10;
    static constexpr std::size_t kMaxContinuationPoints = 10;   // per session
    static constexpr double kMinTimeoutMs = 10 * 1000.0;
    static constexpr double kMaxTimeoutMs = 60 * 60 * 1000.0;

    CUaSessionManager(SUaApplicationDescription server, uint32_t maxRequestMessageSize);

    // Registers the three session services.
    void Register(CUaServiceDispatcher& dispatcher);
    // Registers a service that needs an activated session: a request
    // without one is answered by a ServiceFault with its status. The service
    // sees the session's number in the header (sessionNumber).
    void RegisterSessionService(CUaServiceDispatcher& dispatcher, uint32_t requestTypeId,
                                CUaServiceDispatcher::Service service);
    // Told of every session that ends (by number), with whether its channel
    // is still open (CloseSession, a timeout) or closed. Called under the
    // sessions' lock: it must not call back into this manager. Set before
    // the first request.
    void SetSessionEndedHandler(std::function<void(uint32_t sessionNumber, bool channelOpen)> handler)
    {
        m_onEnded = std::move(handler);
    }

    // Good when the request's authentication token names an activated
    // session of the request's channel; else BadSessionIdInvalid,
    // BadSessionNotActivated or BadSecureChannelIdInvalid.
    uint32_t Check(const SUaRequestHeader& header, uint32_t* sessionNumber = nullptr);
    // Ends the sessions of a channel that closed.
    void ChannelClosed(uint32_t channelId);
    std::size_t SessionCount() const;

    // Keeps the rest of a browse for the session: the new continuation point,
    // or empty with BadNoContinuationPoints when the session holds its most.
    std::string AddContinuation(const SUaRequestHeader& header, SUaBrowseContinuation rest, uint32_t& status);
    // Takes (and forgets) a continuation point of the session.
    bool TakeContinuation(const SUaRequestHeader& header, const std::string& point, SUaBrowseContinuation& out);

private:
    struct SSession {
        uint32_t number = 0;
        SUaNodeId sessionId;
        uint32_t channelId = 0;
        bool activated = false;
        double timeoutMs = 0;
        int64_t lastUsed = 0;
        std::map<std::string, SUaBrowseContinuation> continuations;
    };

    void CreateSession(const SUaRequestHeader& header, CUaBinaryReader& request, CUaBinaryWriter& response);
    void ActivateSession(const SUaRequestHeader& header, CUaBinaryReader& request, CUaBinaryWriter& response);
    void CloseSession(const SUaRequestHeader& header, CUaBinaryReader& request, CUaBinaryWriter& response);
    // The session of a token, after dropping those timed out; null when none.
    SSession* FindLocked(const SUaNodeId& token, int64_t now);
    void ExpireLocked(int64_t now);
    void EndedLocked(const SSession& session, bool channelOpen);

    SUaApplicationDescription m_server;
    uint32_t m_maxRequestMessageSize;
    mutable std::mutex m_mutex;
    std::map<SUaNodeId, SSession> m_sessions;   // by authentication token
    uint32_t m_nextSessionNumber = 1;
    std::function<void(uint32_t, bool)> m_onEnded;
};

// Random bytes from the system (session tokens, nonces, continuation points).
std::string UaRandomBytes(std::size_t count);
