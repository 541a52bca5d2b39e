#include "kalvix/comms/transport/event_socket.h"

#include "platform/win/clock.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kScratchSize = 65536;
constexpr size_t kMostClients = 62;

sockaddr_in MakeAddress(DWORD address, int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = address;
    a.sin_port = htons(static_cast<uint16_t>(port));
    return a;
}

}  // namespace

CEventSocket::CEventSocket() : m_wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), m_scratch(kScratchSize) {}

CEventSocket::~CEventSocket()
{
    Close();
    if (m_wakeFd >= 0)
        close(m_wakeFd);
}

void CEventSocket::Wake()
{
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(m_wakeFd, &one, sizeof one);
}

int CEventSocket::CreateSocket(int& fd)
{
    fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    return fd < 0 ? SocketErrorFromErrno(errno) : 0;
}

int CEventSocket::ConnectTo(DWORD address, int port, int maxWaitMs, int idleSeconds)
{
    return OpenFirstSocket(address, port, maxWaitMs, idleSeconds, false);
}

int CEventSocket::Listen(DWORD address, int port, int maxWaitMs, int idleSeconds)
{
    return OpenFirstSocket(address, port, maxWaitMs, idleSeconds, true);
}

int CEventSocket::OpenFirstSocket(DWORD address, int port, int maxWaitMs, int idleSeconds, bool listening)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_entries.empty())
        return kSocketIsConnected;
    int fd = -1;
    if (const int error = CreateSocket(fd))
        return error;
    const sockaddr_in a = MakeAddress(address, port);
    const auto* where = reinterpret_cast<const sockaddr*>(&a);
    bool failed;
    if (listening) {
        const int on = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        failed = bind(fd, where, sizeof a) < 0 || listen(fd, 64) < 0;
    } else {
        failed = connect(fd, where, sizeof a) < 0 && errno != EINPROGRESS;
    }
    if (failed) {
        const int error = SocketErrorFromErrno(errno);
        close(fd);
        return error;
    }
    Entry& e = *m_entries.emplace_back(std::make_unique<Entry>());
    e.fd = fd;
    e.peer = listening ? 0 : address;
    e.listening = listening;
    e.connecting = !listening;
    e.lastActivity = GetTickCount64();
    m_state = listening ? kSocketListening : kSocketConnecting;
    m_idleLimit = static_cast<unsigned long long>(std::max(idleSeconds, 0)) * 1000;
    m_maxWait = maxWaitMs;
    return 0;
}

int CEventSocket::GetListeningPort()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_entries.empty() || !m_entries[0]->listening)
        return 0;
    sockaddr_in a{};
    socklen_t size = sizeof a;
    return getsockname(m_entries[0]->fd, reinterpret_cast<sockaddr*>(&a), &size) == 0 ? ntohs(a.sin_port) : 0;
}

void CEventSocket::RemoveEntry(size_t index)
{
    Entry& e = *m_entries[index];
    shutdown(e.fd, SHUT_RDWR);
    // While the loop waits in poll the descriptor is still in its set: it is
    // closed once the wait is over, so that its number cannot be handed to a
    // new socket that the loop would then take for this one.
    if (m_polling)
        m_closeAfterPoll.push_back(e.fd);
    else
        close(e.fd);
    // The entry itself is kept until the loop's next call: the receive buffer
    // that call handed out stays readable although another thread closed it.
    m_retired.push_back(std::move(m_entries[index]));
    if (index + 1 != m_entries.size())
        m_entries[index] = std::move(m_entries.back());
    m_entries.pop_back();
    if (m_entries.empty())
        m_state = kSocketIdle;
    else if (m_entries.size() == 1 && (m_state == kSocketListening || m_state == kSocketServing))
        m_state = kSocketListening;
}

int CEventSocket::IdleCheck()
{
    if (m_idleLimit == 0)
        return 0;
    const unsigned long long now = GetTickCount64();
    bool candidate = false;
    unsigned long long earliest = 0;
    for (const std::unique_ptr<Entry>& held : m_entries) {
        Entry& e = *held;
        if (e.peer == 0 || e.shutDown)
            continue;
        if ((now - e.lastActivity) + 100 < m_idleLimit) {
            if (!candidate || e.lastActivity < earliest)
                earliest = e.lastActivity;
            candidate = true;
        } else {
            e.timedOut = true;
            e.shutDown = true;
            shutdown(e.fd, SHUT_RDWR);
        }
    }
    if (candidate) {
        const unsigned long long expires = earliest + m_idleLimit;
        const unsigned long long delay = expires > now ? expires - now : 0;
        if (delay <= static_cast<unsigned long long>(std::max(m_maxWait, 0))) {
            const unsigned long long due = now + delay;
            // A loop already waiting would otherwise sleep past it.
            if (m_polling && (m_timerDue == 0 || due < m_timerDue))
                Wake();
            m_timerDue = due;
        }
    }
    return 0;
}

int CEventSocket::ProcessEvents(unsigned* events, int* socket, DWORD* peer, SByteBuffer** received,
                                int* bytesReceived, int* bytesSent)
{
    unsigned ev = 0;
    int sock = 0, got = 0, sent = 0;
    DWORD address = 0;
    SByteBuffer* buffer = nullptr;
    auto finish = [&](int result) {
        if (events) *events = ev;
        if (socket) *socket = sock;
        if (peer) *peer = address;
        if (received) *received = buffer;
        if (bytesReceived) *bytesReceived = got;
        if (bytesSent) *bytesSent = sent;
        return result;
    };
    std::vector<pollfd> fds;
    int timeout = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_retired.clear();  // the buffer handed out by the last call goes now
        for (size_t i = m_entries.size(); i-- > 0;)
            if (m_entries[i]->closed)
                RemoveEntry(i);
        if (m_entries.empty())
            return finish(kSocketNotConnected);
        fds.push_back({m_wakeFd, POLLIN, 0});
        for (const std::unique_ptr<Entry>& held : m_entries) {
            const Entry& e = *held;
            short want = POLLIN;
            if (e.connecting)
                want = POLLOUT;
            else if (!e.pending.empty() && !e.shutDown)
                want |= POLLOUT;
            fds.push_back({e.fd, want, 0});
        }
        timeout = std::max(m_maxWait, 0);
        const unsigned long long now = GetTickCount64();
        if (m_timerDue != 0)
            timeout =
                static_cast<int>(std::min<unsigned long long>(timeout, m_timerDue > now ? m_timerDue - now : 0));
        m_polling = true;
    }
    // The wait runs without the lock, so that the other threads' calls never
    // wait for it; a call that changes what the wait should watch wakes it.
    const int ready = poll(fds.data(), fds.size(), timeout);
    const int pollError = errno;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_polling = false;
    for (const int fd : m_closeAfterPoll)
        close(fd);
    m_closeAfterPoll.clear();
    if (ready < 0)
        return finish(pollError == EINTR ? 0 : SocketErrorFromErrno(pollError));
    // The entries may have changed during the wait: a descriptor that was
    // removed meanwhile has no entry now and its event is dropped.
    const auto entryOf = [this](int fd) -> size_t {
        for (size_t i = 0; i < m_entries.size(); ++i)
            if (m_entries[i]->fd == fd)
                return i;
        return m_entries.size();
    };
    int result = 0;
    size_t chosen = fds.size();
    size_t index = m_entries.size();
    if (ready == 0) {
        const bool timerFired = m_timerDue != 0 && GetTickCount64() >= m_timerDue;
        if (timerFired)
            m_timerDue = 0;
        result = timerFired ? 0 : kSocketTimeout;
    } else {
        // Fairness: start after the handle signalled last.
        for (size_t k = 1; k <= fds.size(); ++k) {
            const size_t i = (m_fairness + k) % fds.size();
            if (fds[i].revents == 0)
                continue;
            if (i != 0) {
                index = entryOf(fds[i].fd);
                if (index == m_entries.size())
                    continue;
            }
            chosen = i;
            break;
        }
        if (chosen < fds.size())
            m_fairness = chosen;
    }
    if (chosen == 0) {
        uint64_t value = 0;
        [[maybe_unused]] ssize_t n = read(m_wakeFd, &value, sizeof value);
    } else if (chosen < fds.size()) {
        Entry& e = *m_entries[index];
        const short revents = fds[chosen].revents;
        sock = e.fd;
        address = e.peer;
        const unsigned long long at = GetTickCount64();
        if (e.shutDown) {
            ev = FD_CLOSE | (e.timedOut ? FD_TIMEOUT : 0u);
            e.closed = true;
        } else if (e.listening) {
            ev = FD_ACCEPT;
            sockaddr_in a{};
            socklen_t size = sizeof a;
            const int fd = accept4(e.fd, reinterpret_cast<sockaddr*>(&a), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                result = SocketErrorFromErrno(errno);
            } else if (m_entries.size() > kMostClients) {
                close(fd);  // the table is full: the caller is refused
                result = kSocketConnRefused;
            } else {
                Entry& added = *m_entries.emplace_back(std::make_unique<Entry>());
                added.fd = fd;
                added.peer = a.sin_addr.s_addr;
                added.lastActivity = at;
                m_state = kSocketServing;
                sock = fd;
                address = added.peer;
            }
        } else if (e.connecting) {
            ev = FD_CONNECT;
            int error = 0;
            socklen_t size = sizeof error;
            getsockopt(e.fd, SOL_SOCKET, SO_ERROR, &error, &size);
            if (error != 0) {
                result = SocketErrorFromErrno(error);
                RemoveEntry(index);
            } else {
                e.connecting = false;
                e.lastActivity = at;
                m_state = kSocketConnected;
            }
        } else if (revents & POLLIN) {
            const ssize_t n = recv(e.fd, m_scratch.data(), m_scratch.size(), 0);
            if (n > 0) {
                ev = FD_READ;
                if (e.received.capacity() == 0)
                    e.received = SByteBuffer(kScratchSize);
                e.received.Append(m_scratch.data(), static_cast<uint32_t>(n));
                e.lastActivity = at;
                buffer = &e.received;
                got = static_cast<int>(n);
            } else if (n == 0) {
                ev = FD_CLOSE;
                e.closed = true;
            } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
                ev = FD_READ;
                buffer = &e.received;
            } else {
                ev = FD_CLOSE;
                result = SocketErrorFromErrno(errno);
                RemoveEntry(index);
            }
        } else if ((revents & POLLOUT) && !e.pending.empty()) {
            ev = FD_WRITE;
            while (e.pendingSent < e.pending.size()) {
                const ssize_t n = send(e.fd, e.pending.data() + e.pendingSent, e.pending.size() - e.pendingSent,
                                       MSG_NOSIGNAL);
                if (n > 0) {
                    e.pendingSent += static_cast<size_t>(n);
                    sent += static_cast<int>(n);
                } else {
                    if (errno != EAGAIN && errno != EWOULDBLOCK)
                        result = SocketErrorFromErrno(errno);
                    break;
                }
            }
            if (result != 0) {
                RemoveEntry(index);
            } else {
                if (e.pendingSent >= e.pending.size()) {
                    e.pending.clear();
                    e.pendingSent = 0;
                }
                e.lastActivity = at;
            }
        } else if (revents & (POLLHUP | POLLERR)) {
            ev = FD_CLOSE;
            int error = 0;
            socklen_t size = sizeof error;
            getsockopt(e.fd, SOL_SOCKET, SO_ERROR, &error, &size);
            e.closed = true;
            result = SocketErrorFromErrno(error);
        }
    }
    if (const int error = IdleCheck())
        result = error;
    return finish(result);
}

int CEventSocket::SendTo(int socket, const char* bytes, int length)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if ((m_state & 1) == 0)
        return kSocketNotConnected;
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const std::unique_ptr<Entry>& e) { return e->fd == socket; });
    if (found == m_entries.end())
        return kSocketInvalidParameter;
    Entry* it = found->get();
    if (it->closed || it->shutDown)
        return kSocketShutDown;
    it->lastActivity = GetTickCount64();
    if (const int error = IdleCheck())
        return error;
    if (!it->pending.empty())
        return kSocketIoPending;
    int done = 0;
    while (done < length) {
        const ssize_t n = send(it->fd, bytes + done, static_cast<size_t>(length - done), MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<int>(n);
            continue;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            it->pending.assign(bytes + done, bytes + length);
            it->pendingSent = 0;
            Wake();  // the loop's wait now watches for room to send the rest
            return kSocketWouldBlock;
        }
        const int error = SocketErrorFromErrno(errno);
        RemoveEntry(static_cast<size_t>(found - m_entries.begin()));
        return error;
    }
    return 0;
}

int CEventSocket::Close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_entries.empty())
        return kSocketNotConnected;
    while (!m_entries.empty())
        RemoveEntry(m_entries.size() - 1);
    m_state = kSocketIdle;
    m_timerDue = 0;
    Wake();
    return 0;
}

int CEventSocket::DisconnectClient(int socket)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (size_t i = 1; i < m_entries.size(); ++i) {
        if (m_entries[i]->fd == socket) {
            m_entries[i]->shutDown = true;
            shutdown(socket, SHUT_RDWR);
            Wake();
            return 0;
        }
    }
    return kSocketInvalidParameter;
}

int CEventSocket::GetAllConnectedSockets(SByteBuffer& sockets, SByteBuffer& addresses)
{
    sockets.DeleteLeft(-1);
    addresses.DeleteLeft(-1);
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const std::unique_ptr<Entry>& held : m_entries) {
        const Entry& e = *held;
        if (e.peer == 0 || e.shutDown || e.closed)
            continue;
        const int32_t fd = e.fd;
        sockets.Append(&fd, 4);
        addresses.Append(&e.peer, 4);
    }
    return 0;
}

int CEventSocket::GetLocalIPs(SByteBuffer& sockets, SByteBuffer& addresses)
{
    sockets.DeleteLeft(-1);
    addresses.DeleteLeft(-1);
    char host[500] = {};
    if (gethostname(host, sizeof host - 1) != 0)
        return SocketErrorFromErrno(errno);
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int resolved = getaddrinfo(host, nullptr, &hints, &found);
    if (resolved != 0)
        return resolved == EAI_SYSTEM ? SocketErrorFromErrno(errno) : kSocketNetDown;
    int count = 0;
    for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
        const auto* address = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
        const DWORD value = address->sin_addr.s_addr;
        // The same address comes once per protocol kind: keep one.
        bool seen = false;
        for (int i = 0; i < count && !seen; ++i)
            seen = std::memcmp(addresses.data() + i * 4, &value, 4) == 0;
        if (seen)
            continue;
        const int32_t none = 0;
        sockets.Append(&none, 4);
        addresses.Append(&value, 4);
        ++count;
    }
    freeaddrinfo(found);
    return count > 0 ? 0 : kSocketNetDown;
}

int CEventSocket::GetSocketCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_entries.size());
}

int CEventSocket::GetState()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state;
}
