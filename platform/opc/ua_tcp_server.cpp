/*
 * Serves the listening socket and all clients on one thread around poll. Start binds and launches
 * the thread; Run reads each ready client, feeds its CUaTcpConnection and queues the returned
 * bytes in `pending`, which Flush sends as far as the socket allows. The clients live inside Run
 * and so need no lock; the service handler, m_onClosed and m_onTimer are called on that same
 * thread. Stop wakes poll through an eventfd and joins the thread before it closes the
 * descriptors.
 */
#include "platform/opc/ua_tcp_server.h"

#include "platform/opc/ua_types.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Most bytes kept for a client that does not read them.
constexpr std::size_t kMaxPendingBytes = 32u * 1024 * 1024;

struct SClient {
    // SClient has no destructor that closes this, so whoever removes a client must close it first.
    int fd = -1;
    uint32_t channelId = 0;
    std::unique_ptr<CUaTcpConnection> connection;
    std::vector<uint8_t> pending;   // bytes still to send
};


// Sends what it can; false when the peer is gone.
bool Flush(SClient& client)
{
    while (!client.pending.empty()) {
        // MSG_NOSIGNAL makes a write to a gone peer return an error instead of raising SIGPIPE,
        // which by default ends the process. A send may take only part; the rest stays in
        // `pending` until poll reports the socket writable.
        const ssize_t n = ::send(client.fd, client.pending.data(), client.pending.size(), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno == EAGAIN || errno == EWOULDBLOCK;
        }
        client.pending.erase(client.pending.begin(), client.pending.begin() + n);
    }
    return true;
}

} // namespace

CUaTcpServer::CUaTcpServer(CUaTcpConnection::ServiceHandler handler, const SUaTcpLimits& limits)
    : m_handler(std::move(handler)), m_limits(limits)
{
}

CUaTcpServer::~CUaTcpServer()
{
    // Destroying a std::thread that is still joinable would terminate the program.
    Stop();
}

bool CUaTcpServer::Start(const std::string& address, std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        if (m_listenFd >= 0)
            ::close(m_listenFd);
        m_listenFd = -1;
        return false;
    };
    if (IsRunning())
        return fail("already running");
    // The last colon splits the address, as IPv6 hosts contain colons themselves: "[::1]:4840"
    // gives the host "::1" and the port "4840".
    const std::size_t colon = address.rfind(':');
    if (colon == std::string::npos || colon + 1 == address.size())
        return fail("no port in \"" + address + "\"");
    std::string host = address.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    const std::string port = address.substr(colon + 1);

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    // An empty host, as in ":4840", is passed as null, which with AI_PASSIVE stands for the
    // wildcard address.
    const int rc = ::getaddrinfo(host.empty() ? nullptr : host.c_str(), port.c_str(), &hints, &found);
    if (rc != 0)
        return fail("cannot resolve \"" + address + "\": " + ::gai_strerror(rc));
    std::string reason = "no address";
    for (addrinfo* a = found; a && m_listenFd < 0; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        const int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, 16) == 0) {
            m_listenFd = fd;
        } else {
            // Read before the close, which may change errno.
            reason = std::strerror(errno);
            ::close(fd);
        }
    }
    ::freeaddrinfo(found);
    if (m_listenFd < 0)
        return fail("cannot listen on \"" + address + "\": " + reason);

    // Asked back from the socket, so that port 0 in the address yields the port the system chose.
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&bound), &length);
    m_port = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                               : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_wakeFd < 0)
        return fail(std::string("no eventfd: ") + std::strerror(errno));
    // Cleared before the thread starts, or Run could see the value of an earlier Stop and leave at
    // once.
    m_stop = false;
    m_thread = std::thread([this] {
        // Named, so that the system's tools (and the benchmark) tell it apart.
        ::pthread_setname_np(::pthread_self(), "opcua-server");
        Run();
    });
    return true;
}

void CUaTcpServer::Stop()
{
    // Must not be called from the handler or a callback: they run on the very thread that is
    // joined below.
    if (!m_thread.joinable())
        return;
    // Set before the write, so that the loop sees it when it wakes; poll may be waiting without a
    // timeout.
    m_stop = true;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
    m_thread.join();
    ::close(m_wakeFd);
    ::close(m_listenFd);
    m_wakeFd = m_listenFd = -1;
}

void CUaTcpServer::Run()
{
    std::vector<SClient> clients;
    uint32_t nextChannelId = 1;
    std::vector<uint8_t> buffer(65536);
    std::vector<SUaChannelResponse> later;
    int timeout = -1;
    while (!m_stop) {
        std::vector<pollfd> fds{{m_wakeFd, POLLIN, 0}, {m_listenFd, POLLIN, 0}};
        // Client i sits at index i + 2, behind the two fixed entries. POLLOUT is asked for only
        // while bytes wait, since an idle writable socket would end every poll at once.
        for (const SClient& c : clients)
            fds.push_back({c.fd, static_cast<short>(POLLIN | (c.pending.empty() ? 0 : POLLOUT)), 0});
        if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR)
            break;
        if (m_stop)
            break;
        // Clients first, so that their indexes still match the poll list.
        for (std::size_t i = 0; i < clients.size(); ++i) {
            SClient& c = clients[i];
            const short events = fds[i + 2].revents;
            bool alive = true;
            if (events & (POLLIN | POLLHUP | POLLERR)) {
                // One read of at most 65536 bytes per client and round keeps a busy client from
                // starving the others; poll reports what is left again.
                const ssize_t n = ::recv(c.fd, buffer.data(), buffer.size(), 0);
                if (n > 0) {
                    const std::vector<uint8_t> out = c.connection->Receive(buffer.data(), static_cast<std::size_t>(n), UaDateTimeNow());
                    c.pending.insert(c.pending.end(), out.begin(), out.end());
                } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                    alive = false;
                }
            }
            if (alive)
                alive = Flush(c);
            // A client that stops reading while asking on is dropped.
            if (c.pending.size() > kMaxPendingBytes)
                alive = false;
            // A closed connection goes once its last message (an Error) is sent.
            if (alive && c.connection->IsClosed() && c.pending.empty())
                alive = false;
            if (!alive) {
                ::close(c.fd);
                c.fd = -1;
                if (m_onClosed)
                    m_onClosed(c.channelId);
            }
        }
        std::erase_if(clients, [](const SClient& c) { return c.fd < 0; });
        if (fds[1].revents & POLLIN) {
            const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd >= 0) {
                // Accepted and closed at once, because a connection left in the queue would keep
                // waking poll.
                if (clients.size() >= kMaxConnections) {
                    ::close(fd);
                } else {
                    SClient c;
                    c.fd = fd;
                    c.channelId = nextChannelId;
                    // Each connection keeps its own copy of m_limits, which its Hello may then
                    // shrink without affecting other clients.
                    c.connection = std::make_unique<CUaTcpConnection>(nextChannelId++, m_limits, m_handler);
                    // After 4294967295 the next id is 1; 0 is not given out.
                    if (nextChannelId == 0)
                        nextChannelId = 1;
                    clients.push_back(std::move(c));
                }
            }
        }
        // The answers that were waiting (Publish responses) go out on the
        // channels they belong to; a channel gone meanwhile takes none.
        if (m_onTimer) {
            later.clear();
            // Called after the clients are served, so answers that their requests made due can
            // leave in the same round. The result is the next poll timeout, where -1 waits until a
            // descriptor is ready.
            timeout = m_onTimer(later);
            for (SUaChannelResponse& r : later) {
                const auto client = std::find_if(clients.begin(), clients.end(),
                                                 [&](const SClient& c) { return c.channelId == r.channelId; });
                if (client == clients.end())
                    continue;
                const std::vector<uint8_t> out = client->connection->Respond(r.requestId, std::move(r.body));
                client->pending.insert(client->pending.end(), out.begin(), out.end());
                Flush(*client);
            }
        }
        m_connectionCount = clients.size();
    }
    // Reached through Stop or a failed poll. Bytes still pending are dropped, but the end of each
    // channel is reported.
    for (SClient& c : clients) {
        ::close(c.fd);
        if (m_onClosed)
            m_onClosed(c.channelId);
    }
    m_connectionCount = 0;
}
