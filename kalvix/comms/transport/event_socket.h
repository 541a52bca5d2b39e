#pragma once
// CEventSocket: a small TCP endpoint, either a client holding one connection
// or a server holding a listening socket and up to 62 accepted connections.
// One thread calls ProcessEvents in a loop; it handles one network event per
// call and waits for it without holding the object's lock. Other threads may
// call every other method at any time: none waits longer than the others'
// short bookkeeping, and a call that changes what the loop watches (a send
// that must wait for room, a disconnect, Close) wakes its wait. The receive
// buffer a call hands out is the loop thread's to read until its next call,
// also when another thread closes the connection meanwhile. Results are 0 or
// Winsock numbers (socket_errors.h).

#include "kalvix/comms/transport/byte_buffer.h"
#include "kalvix/comms/transport/socket_errors.h"

#include <memory>
#include <mutex>
#include <vector>

enum ESocketState {
    kSocketIdle = 0,
    kSocketListening = 2,
    kSocketServing = 3,
    kSocketConnecting = 4,
    kSocketConnected = 5,
};

class CEventSocket
{
public:
    static constexpr int kMaxSockets = 63;

    CEventSocket();
    ~CEventSocket();
    CEventSocket(const CEventSocket&) = delete;
    CEventSocket& operator=(const CEventSocket&) = delete;

    // Address in network byte order, port in host order.
    int ConnectTo(DWORD address, int port, int maxWaitMs, int idleSeconds);
    int Listen(DWORD address, int port, int maxWaitMs, int idleSeconds);
    int ProcessEvents(unsigned* events, int* socket, DWORD* peer, SByteBuffer** received, int* bytesReceived,
                      int* bytesSent);
    int SendTo(int socket, const char* bytes, int length);
    int Close();
    int DisconnectClient(int socket);
    int GetAllConnectedSockets(SByteBuffer& sockets, SByteBuffer& addresses);
    // The host's own IPv4 addresses (network byte order, 4 bytes each) in
    // addresses and a 0 per address in sockets; kSocketNetDown when the
    // host name resolves to none, else 0 or the resolver's error.
    static int GetLocalIPs(SByteBuffer& sockets, SByteBuffer& addresses);
    int GetSocketCount();
    int GetState();
    // The port a listening socket was bound to (a test binds port 0).
    int GetListeningPort();

private:
    struct Entry {
        int fd = -1;
        DWORD peer = 0;
        std::vector<char> pending;
        size_t pendingSent = 0;
        unsigned long long lastActivity = 0;
        bool closed = false;
        bool timedOut = false;
        bool shutDown = false;
        bool listening = false;
        bool connecting = false;
        SByteBuffer received;
    };

    // Ends the loop's present wait, so that it looks at the entries again.
    void Wake();
    int CreateSocket(int& fd);
    // Connects (client) or binds and listens (server) the first socket.
    int OpenFirstSocket(DWORD address, int port, int maxWaitMs, int idleSeconds, bool listening);
    void RemoveEntry(size_t index);
    int IdleCheck();

    std::mutex m_mutex;
    bool m_polling = false;              // the loop is in poll on the entries' descriptors
    std::vector<int> m_closeAfterPoll;   // removed during that wait, closed after it
    int m_wakeFd = -1;
    // Held by pointer: an entry (and its receive buffer) stays where it is
    // while others come and go.
    std::vector<std::unique_ptr<Entry>> m_entries;
    std::vector<std::unique_ptr<Entry>> m_retired;  // removed since the loop's last call
    ESocketState m_state = kSocketIdle;
    size_t m_fairness = 0;
    unsigned long long m_idleLimit = 0;
    int m_maxWait = 0;
    unsigned long long m_timerDue = 0;  // 0: no idle timer armed
    std::vector<char> m_scratch;
};
