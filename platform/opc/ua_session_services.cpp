/*
 * Keeps the sessions of all channels in one map keyed by their random authentication token,
 * guarded by m_mutex. CreateSession adds an entry bound to the caller's channel, ActivateSession
 * marks it usable, and services registered through RegisterSessionService run only after Check has
 * found it active on that same channel. A session ends by CloseSession, by its channel closing or
 * by timeout; there is no timer here, so timeouts take effect when the next lookup or creation
 * sweeps the map. Browse continuation points live inside the session and end with it. Methods
 * named Locked expect the caller to hold the mutex.
 */
#include "platform/opc/ua_session_services.h"

#include "platform/opc/ua_status_codes.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <random>

namespace {

constexpr std::size_t kNonceLength = 32;
constexpr int64_t kTicksPerMs = 10000;

void SkipApplicationDescription(CUaBinaryReader& r)
{
    r.ReadString();
    r.ReadString();
    r.ReadLocalizedText();
    r.ReadInt32();
    r.ReadString();
    r.ReadString();
    const uint32_t urls = r.ReadArrayLength(4);
    for (uint32_t i = 0; i < urls && r.Ok(); ++i)
        r.ReadString();
}

void SkipSignatureData(CUaBinaryReader& r)
{
    r.ReadString();
    r.ReadByteString();
}

// Whether an identity token is an anonymous one this server offers:
// Good, BadIdentityTokenInvalid (an anonymous token of another policy or
// that does not decode) or BadIdentityTokenRejected (any other kind).
uint32_t CheckIdentity(const SUaExtensionObject& token)
{
    // A client may leave the token out altogether: a null type id with no body counts as
    // anonymous.
    if (token.encoding == SUaExtensionObject::kNoBody && token.typeId.IsNull())
        return kUaGood;
    if (token.typeId != SUaNodeId::Numeric(0, kUaAnonymousIdentityTokenId))
        return kUaBadIdentityTokenRejected;
    if (token.encoding != SUaExtensionObject::kBinaryBody)
        return kUaBadIdentityTokenInvalid;
    CUaBinaryReader body(reinterpret_cast<const uint8_t*>(token.body.data()), token.body.size());
    const std::string policy = body.ReadString();
    if (!body.Ok() || (!policy.empty() && policy != kUaAnonymousPolicyId))
        return kUaBadIdentityTokenInvalid;
    return kUaGood;
}

} // namespace

std::string UaRandomBytes(std::size_t count)
{
    std::string out(count, '\0');
    std::size_t filled = 0;
    while (filled < count) {
        // getrandom may fill only part of the buffer or be interrupted by a signal, so the loop
        // goes on from `filled`; bytes already got stay when the fallback takes over.
        const ssize_t n = ::getrandom(out.data() + filled, count - filled, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // No system source: fall back to the library's.
            std::random_device device;
            for (; filled < count; ++filled)
                out[filled] = static_cast<char>(device());
            break;
        }
        filled += static_cast<std::size_t>(n);
    }
    return out;
}

CUaSessionManager::CUaSessionManager(SUaApplicationDescription server, uint32_t maxRequestMessageSize)
    : m_server(std::move(server)), m_maxRequestMessageSize(maxRequestMessageSize)
{
}

void CUaSessionManager::Register(CUaServiceDispatcher& dispatcher)
{
    using namespace std::placeholders;
    // The bound calls hold a plain pointer to this manager, so it must outlive the dispatcher's
    // use of them.
    dispatcher.Register(kUaCreateSessionRequestId, std::bind(&CUaSessionManager::CreateSession, this, _1, _2, _3));
    dispatcher.Register(kUaActivateSessionRequestId, std::bind(&CUaSessionManager::ActivateSession, this, _1, _2, _3));
    dispatcher.Register(kUaCloseSessionRequestId, std::bind(&CUaSessionManager::CloseSession, this, _1, _2, _3));
}

void CUaSessionManager::RegisterSessionService(CUaServiceDispatcher& dispatcher, uint32_t requestTypeId,
                                               CUaServiceDispatcher::Service service)
{
    // Check takes and releases the mutex before the service runs, so the service can call
    // AddContinuation or TakeContinuation, which lock it again. The service gets a copy of the
    // header with the session number filled in.
    dispatcher.Register(requestTypeId, [this, service = std::move(service)](const SUaRequestHeader& header,
                                                                          CUaBinaryReader& request,
                                                                          CUaBinaryWriter& response) {
        SUaRequestHeader checked = header;
        const uint32_t status = Check(header, &checked.sessionNumber);
        if (status != kUaGood) {
            UaWriteServiceFault(response, header, status);
            return;
        }
        service(checked, request, response);
    });
}

// Runs the handler with m_mutex held and while the session is still in the map. `channelOpen` is
// false only when the channel itself has closed.
void CUaSessionManager::EndedLocked(const SSession& session, bool channelOpen)
{
    if (m_onEnded)
        m_onEnded(session.number, channelOpen);
}

void CUaSessionManager::ExpireLocked(int64_t now)
{
    std::erase_if(m_sessions, [this, now](const auto& entry) {
        const SSession& s = entry.second;
        // A timeout of 60000 ms allows 600000000 ticks since the last use; exactly that many is
        // still in time.
        const bool expired = now - s.lastUsed > static_cast<int64_t>(s.timeoutMs) * kTicksPerMs;
        if (expired)
            EndedLocked(s, true);
        return expired;
    });
}

// Sweeps first, so an expired session is never returned. The pointer is good only while the lock
// is held and the entry stays in the map.
CUaSessionManager::SSession* CUaSessionManager::FindLocked(const SUaNodeId& token, int64_t now)
{
    ExpireLocked(now);
    const auto found = m_sessions.find(token);
    return found == m_sessions.end() ? nullptr : &found->second;
}

uint32_t CUaSessionManager::Check(const SUaRequestHeader& header, uint32_t* sessionNumber)
{
    std::lock_guard lock(m_mutex);
    const int64_t now = UaDateTimeNow();
    SSession* session = FindLocked(header.authenticationToken, now);
    if (!session)
        return kUaBadSessionIdInvalid;
    if (session->channelId != header.channelId)
        return kUaBadSecureChannelIdInvalid;
    if (!session->activated)
        return kUaBadSessionNotActivated;
    // Reached only when all three checks pass: a refused request does not extend the session's
    // life.
    session->lastUsed = now;
    if (sessionNumber)
        *sessionNumber = session->number;
    return kUaGood;
}

void CUaSessionManager::ChannelClosed(uint32_t channelId)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_sessions, [this, channelId](const auto& entry) {
        if (entry.second.channelId != channelId)
            return false;
        EndedLocked(entry.second, false);
        return true;
    });
}

std::size_t CUaSessionManager::SessionCount() const
{
    std::lock_guard lock(m_mutex);
    // May count sessions that have timed out but are not swept yet.
    return m_sessions.size();
}

void CUaSessionManager::CreateSession(const SUaRequestHeader& header, CUaBinaryReader& request,
                                      CUaBinaryWriter& response)
{
    SkipApplicationDescription(request);
    request.ReadString();                 // server URI
    std::string endpointUrl = request.ReadString();
    request.ReadString();                 // session name
    request.ReadByteString();             // client nonce
    request.ReadByteString();             // client certificate
    double timeout = request.ReadDouble();
    request.ReadUInt32();                 // most the client takes of a response
    if (!request.Ok())
        return;
    // The test is negated because NaN fails every comparison; a plain `timeout < kMinTimeoutMs`
    // would let it through to the int64_t cast in ExpireLocked.
    if (!(timeout >= kMinTimeoutMs))      // also NaN
        timeout = kMinTimeoutMs;
    timeout = std::min(timeout, kMaxTimeoutMs);

    SUaNodeId sessionId;
    SUaNodeId token;
    {
        std::lock_guard lock(m_mutex);
        const int64_t now = UaDateTimeNow();
        // Timed-out sessions go first, so they do not count against the limits below.
        ExpireLocked(now);
        const auto onChannel = std::count_if(m_sessions.begin(), m_sessions.end(), [&](const auto& entry) {
            return entry.second.channelId == header.channelId;
        });
        // One client cannot take every session from the others.
        if (m_sessions.size() >= kMaxSessions || static_cast<std::size_t>(onChannel) >= kMaxSessionsPerChannel) {
            UaWriteServiceFault(response, header, kUaBadTooManySessions);
            return;
        }
        const uint32_t number = m_nextSessionNumber++;
        // Past 4294967295 the counter wraps to 0 and goes on from 1, so the wrap does not give a
        // session 0, the default sessionNumber of a request header.
        if (m_nextSessionNumber == 0)
            m_nextSessionNumber = 1;
        sessionId = SUaNodeId::Numeric(1, number);
        token.namespaceIndex = 0;
        token.kind = SUaNodeId::kByteString;
        do
            token.text = UaRandomBytes(kNonceLength);
        while (m_sessions.count(token));
        SSession session;
        session.number = number;
        session.sessionId = sessionId;
        session.channelId = header.channelId;
        session.timeoutMs = timeout;
        session.lastUsed = now;
        m_sessions.emplace(token, std::move(session));
    }
    // The client gets back the URL it came by, or the server's own if it gave none.
    if (endpointUrl.empty())
        endpointUrl = m_server.discoveryUrl;
    UaBeginResponse(response, kUaCreateSessionResponseId, header);
    response.WriteNodeId(sessionId);
    response.WriteNodeId(token);
    response.WriteDouble(timeout);
    response.WriteByteString(UaRandomBytes(kNonceLength));
    response.WriteNullString();   // no server certificate
    response.WriteInt32(1);
    UaWriteEndpointDescription(response, m_server, endpointUrl);
    response.WriteInt32(0);       // no software certificates
    response.WriteNullString();   // no signature: algorithm
    response.WriteNullString();   // and signature
    response.WriteUInt32(m_maxRequestMessageSize);
}

void CUaSessionManager::ActivateSession(const SUaRequestHeader& header, CUaBinaryReader& request,
                                        CUaBinaryWriter& response)
{
    SkipSignatureData(request);
    // An entry is two byte strings, at least two 4-byte length prefixes, hence 8.
    const uint32_t certificates = request.ReadArrayLength(8);
    for (uint32_t i = 0; i < certificates && request.Ok(); ++i) {
        request.ReadByteString();
        request.ReadByteString();
    }
    const uint32_t locales = request.ReadArrayLength(4);
    for (uint32_t i = 0; i < locales && request.Ok(); ++i)
        request.ReadString();
    const SUaExtensionObject identity = request.ReadExtensionObject();
    SkipSignatureData(request);
    if (!request.Ok())
        return;
    {
        std::lock_guard lock(m_mutex);
        const int64_t now = UaDateTimeNow();
        // Check cannot be used here, as it refuses a session not yet activated. The identity is
        // looked at only once session and channel match.
        SSession* session = FindLocked(header.authenticationToken, now);
        uint32_t status = kUaGood;
        if (!session)
            status = kUaBadSessionIdInvalid;
        else if (session->channelId != header.channelId)
            status = kUaBadSecureChannelIdInvalid;   // no session moves to another channel
        else
            status = CheckIdentity(identity);
        if (status != kUaGood) {
            UaWriteServiceFault(response, header, status);
            return;
        }
        // Activating again is allowed and just refreshes the last use; a refused attempt leaves
        // the session as it was.
        session->activated = true;
        session->lastUsed = now;
    }
    UaBeginResponse(response, kUaActivateSessionResponseId, header);
    response.WriteByteString(UaRandomBytes(kNonceLength));
    response.WriteInt32(0);   // results
    response.WriteInt32(0);   // diagnostics
}

void CUaSessionManager::CloseSession(const SUaRequestHeader& header, CUaBinaryReader& request,
                                     CUaBinaryWriter& response)
{
    // The subscriptions end with the session whatever this says: none is
    // kept for another session to take over.
    request.ReadBoolean();   // delete subscriptions
    if (!request.Ok())
        return;
    {
        std::lock_guard lock(m_mutex);
        // Activation is not asked for, so a client can close a session it created but never
        // activated.
        SSession* session = FindLocked(header.authenticationToken, UaDateTimeNow());
        const uint32_t status = !session ? kUaBadSessionIdInvalid
                                : session->channelId != header.channelId ? kUaBadSecureChannelIdInvalid
                                                                          : kUaGood;
        if (status != kUaGood) {
            UaWriteServiceFault(response, header, status);
            return;
        }
        // The handler must run before the erase, which ends the object `session` points to.
        EndedLocked(*session, true);
        m_sessions.erase(header.authenticationToken);
    }
    UaBeginResponse(response, kUaCloseSessionResponseId, header);
}

// Keeps the rest of a browse result in the session under a random 16-byte name. A session that is
// gone gives the same status as one with no room, and `rest` is then not kept.
std::string CUaSessionManager::AddContinuation(const SUaRequestHeader& header, SUaBrowseContinuation rest,
                                               uint32_t& status)
{
    std::lock_guard lock(m_mutex);
    SSession* session = FindLocked(header.authenticationToken, UaDateTimeNow());
    if (!session || session->continuations.size() >= kMaxContinuationPoints) {
        status = kUaBadNoContinuationPoints;
        return {};
    }
    std::string point;
    do
        point = UaRandomBytes(16);
    while (session->continuations.count(point));
    session->continuations.emplace(point, std::move(rest));
    status = kUaGood;
    return point;
}

// A point works once: taking it removes it, so a browse with still more to return needs a new one
// from AddContinuation. The lookup covers only the caller's own session, so a point of another
// session is not found.
bool CUaSessionManager::TakeContinuation(const SUaRequestHeader& header, const std::string& point,
                                         SUaBrowseContinuation& out)
{
    std::lock_guard lock(m_mutex);
    SSession* session = FindLocked(header.authenticationToken, UaDateTimeNow());
    if (!session)
        return false;
    const auto found = session->continuations.find(point);
    if (found == session->continuations.end())
        return false;
    out = std::move(found->second);
    session->continuations.erase(found);
    return true;
}
