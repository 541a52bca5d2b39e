/*
 * Holds the connection to the server and runs requests over it one at a time. ConnectToServer
 * opens the socket and starts ConnectionProc, which moves received bytes into the ring and signals
 * them, and, when its port can be bound, NoticeProc, which passes the server's datagrams to the
 * listeners. Transact sends a frame on the caller's thread, and WaitForReply feeds the parser from
 * the ring until a reply is complete, the time is up or the wait is cancelled. The client state
 * admits or refuses requests, m_listenerLock guards listeners and device names, and m_closeLock
 * guards closing.
 */
#include "kalvix/comms/bluetooth/bluetooth_manager_priv.h"

#include "kalvix/comms/bluetooth/bluetooth_server_start.h"
#include "kalvix/comms/transport/event_socket.h"
#include "kalvix/comms/transport/low_level_comms.h"
#include "kalvix/comms/transport/ring_buffer.h"
#include "kalvix/foundation/debug_trace.h"
#include "platform/win/clock.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <chrono>
#include <condition_variable>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The "DataBuffered" event: one for every manager of the process, so a
// signal meant for one manager may wake another, which then finds its own
// ring empty and waits on. Its waits are real time slices (the reply comes
// from another process), bounded by the request's own deadline.
struct SBtDataBufferedEvent {
    std::mutex lock;
    std::condition_variable signalled;
    // Stays true until a wait takes it, so a signal given just before the wait begins is not lost.
    bool set = false;

    void Set()
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            set = true;
        }
        // Notified after the lock is released, so a woken thread does not at once block on it.
        signalled.notify_all();
    }
    // True (and reset) when the event was set within ms.
    bool WaitAndReset(int ms)
    {
        std::unique_lock<std::mutex> guard(lock);
        // The condition guards against wake-ups without a signal. With several waiting threads the
        // first one resets the flag and the others may sleep on, which is why each waiter looks at
        // its own ring again after every slice.
        const bool got = signalled.wait_for(guard, std::chrono::milliseconds(ms), [this] { return set; });
        set = false;
        return got;
    }
};

SBtDataBufferedEvent& BtDataBuffered()
{
    static SBtDataBufferedEvent event;
    return event;
}

constexpr int kBtSliceMs = 100;
// At up to 100 ms a pass, 50 passes limit one connection attempt to about five seconds.
constexpr int kBtConnectPasses = 50;

bool IsLoopback(DWORD hostOrderAddress)
{
    return (hostOrderAddress >> 24) == 127;
}

}  // namespace

std::atomic<int>& CBluetoothManagerPriv::CancelFlag()
{
    // One flag for all managers of the process, which lets the static CancelWait work without
    // knowing which manager is waiting.
    static std::atomic<int> cancel{0};
    return cancel;
}

CBluetoothManagerPriv::CBluetoothManagerPriv(CBluetoothManager* owner)
    : m_pOwner(owner), m_pSocket(std::make_unique<CEventSocket>()), m_pRing(std::make_unique<CRingBuffer>(128))
{
    // The ring holds a whole frame of the longest length the parser accepts.
    m_pRing->Resize(kBtReplyRingSize);
    // The parser takes its bytes from this ring, so the ring has to exist first and must not be
    // replaced by another object while the parser is in use.
    m_pParser = std::make_unique<CBtReplyParser>(*m_pRing);
}

CBluetoothManagerPriv::~CBluetoothManagerPriv()
{
    // CBluetoothManager's destructor has usually done this already; the second pass finds no
    // thread to join and no socket to close.
    Shutdown();
}

void CBluetoothManagerPriv::SetDevice(const std::string& name, const std::string& address)
{
    // The notice and connection threads clear these names too, so both are changed together under
    // the listener lock.
    std::lock_guard<std::recursive_mutex> lock(m_listenerLock);
    m_deviceName = name;
    m_deviceAddress = address;
}

void CBluetoothManagerPriv::SetDataListener(BluetoothDataListener listener)
{
    std::lock_guard<std::recursive_mutex> lock(m_listenerLock);
    m_pDataListener = std::move(listener);
}

void CBluetoothManagerPriv::SetDisconnectListener(BluetoothDisconnectListener listener)
{
    std::lock_guard<std::recursive_mutex> lock(m_listenerLock);
    m_pDisconnectListener = std::move(listener);
}

void CBluetoothManagerPriv::CallDisconnectListener(const char* name, const char* address)
{
    // Reports the name and address it is given and leaves the stored ones alone, unlike
    // NotifyDisconnect. The lock is held during the call, so another thread cannot replace the
    // listener while it runs.
    std::lock_guard<std::recursive_mutex> lock(m_listenerLock);
    if (m_pDisconnectListener)
        m_pDisconnectListener(SBluetoothDisconnectNotice{name, address});
}

void CBluetoothManagerPriv::NotifyDisconnect()
{
    std::lock_guard<std::recursive_mutex> lock(m_listenerLock);
    // Copies, because the listener may itself cause SetDevice to run on this thread, and the
    // pointers it was given must stay valid until it returns. The stored names are cleared
    // afterwards, so a further call for the same loss passes empty strings.
    const std::string name = m_deviceName;
    const std::string address = m_deviceAddress;
    if (m_pDisconnectListener)
        m_pDisconnectListener(SBluetoothDisconnectNotice{name.c_str(), address.c_str()});
    m_deviceName.clear();
    m_deviceAddress.clear();
}

void CBluetoothManagerPriv::JoinConnectionThread()
{
    // Assigning a new std::thread over one that is still joinable ends the process, so
    // ConnectToServer calls this before it starts the next thread.
    if (!m_connectionThread.joinable())
        return;
    if (m_connectionThread.get_id() == std::this_thread::get_id())
        m_connectionThread.detach();  // a listener on the thread itself closed the manager
    else
        m_connectionThread.join();
}

bool CBluetoothManagerPriv::ConnectToServer()
{
    if (m_pSocket->GetSocketCount() > 0)
        return true;
    // A connection thread that ended with its connection is collected here.
    JoinConnectionThread();
    m_bConnected = false;
    m_socketError = 0;
    SetDevice("", "");
    const int started = m_pSocket->ConnectTo(htonl(m_serverAddress), m_serverPort, kBtSliceMs, 0);
    if (started != 0)
        m_socketError = started;
    // Each pass waits for the connect event. A time-out only uses up a pass; any other non-zero
    // result is stored in m_socketError and ends the loop.
    for (int pass = 0; started == 0 && pass < kBtConnectPasses && !m_bConnected && m_socketError == 0; ++pass) {
        unsigned events = 0;
        int socket = 0;
        const int result = m_pSocket->ProcessEvents(&events, &socket, nullptr, nullptr, nullptr, nullptr);
        if (result != 0 && result != kSocketTimeout)
            m_socketError = result;
        else if ((events & FD_CONNECT) != 0 && result == 0)
            m_bConnected = true;
    }
    if (m_bConnected) {
        SByteBuffer sockets(40), addresses(40);
        m_pSocket->GetAllConnectedSockets(sockets, addresses);
        int32_t fd = 0;
        // The first four bytes of the list are the number of the connected socket, which later
        // serves for sending and for finding the local port.
        if (sockets.length() >= 4)
            std::memcpy(&fd, sockets.data(), 4);
        m_connectedSocket = fd;
        // Needs m_connectedSocket, so it comes after the assignment. A failure is only traced:
        // requests work without the notice socket, but the server's notices do not arrive.
        if (!OpenNoticeSocket())
            DebugTrace("CBluetoothManagerPriv::ConnectToServer - no notice socket (%d)\n", m_socketError.load());
        // Both flags may still be set from an earlier connection and would end the new thread on
        // its first pass, so they are cleared before it starts.
        m_bStopConnection = false;
        m_bCloseRequested = false;
        m_connectionThread = std::thread(&CBluetoothManagerPriv::ConnectionProc, this);
        m_clientState = 1;
        return true;
    }
    CloseConnection();
    return false;
}

void CBluetoothManagerPriv::CloseConnection()
{
    // The connection thread and the owner's thread may both close.
    std::lock_guard<std::recursive_mutex> closing(m_closeLock);
    // Whichever thread comes second finds no socket and returns, so the close and its notification
    // are not repeated.
    if (m_pSocket->GetSocketCount() == 0)
        return;
    // The notice thread goes first, so it is no longer running when the connection it belongs to
    // is closed.
    CloseNoticeSocket();
    m_pSocket->Close();
    m_bConnected = false;
    NotifyDisconnect();
}

void CBluetoothManagerPriv::CloseAll()
{
    // The lock is recursive because this function, CloseConnection and CloseNoticeSocket each take
    // it and call one another.
    std::lock_guard<std::recursive_mutex> closing(m_closeLock);
    SetDevice("", "");
    // Called here as well because CloseConnection returns early when the main socket is already
    // gone, which would leave the notice socket open.
    CloseNoticeSocket();
    CloseConnection();
    m_connectedSocket = -1;
    m_clientState = 0;
}

void CBluetoothManagerPriv::Shutdown()
{
    // The order matters: the stop flag lets the connection thread leave without closing anything,
    // and the listeners are removed before the close, so closing does not call them.
    m_bStopConnection = true;
    SetDataListener(nullptr);
    SetDisconnectListener(nullptr);
    // The connection thread leaves at its next wake-up (at most 100 ms);
    // the socket it reads is closed once it has gone.
    JoinConnectionThread();
    CloseAll();
}

bool CBluetoothManagerPriv::OpenNoticeSocket()
{
    if (m_noticeFd >= 0)
        return true;
    m_bNoticeRunning = false;
    m_bNoticeStop = false;
    sockaddr_in local{};
    socklen_t size = sizeof local;
    // The server sends its notices to the port after this connection's local one: a connection
    // from port 50000 listens for them on 50001.
    if (getsockname(m_connectedSocket, reinterpret_cast<sockaddr*>(&local), &size) != 0) {
        m_socketError = SocketErrorFromErrno(errno);
        return false;
    }
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        m_socketError = SocketErrorFromErrno(errno);
        return false;
    }
    // Notices come from the server only: a local server's are taken on the
    // loopback address alone.
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(IsLoopback(m_serverAddress) ? INADDR_LOOPBACK : INADDR_ANY);
    at.sin_port = htons(static_cast<uint16_t>(ntohs(local.sin_port) + 1));
    if (bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
        m_socketError = SocketErrorFromErrno(errno);
        close(fd);
        return false;
    }
    // Stored before the thread starts, because NoticeProc copies it as one of its first steps.
    m_noticeFd = fd;
    m_noticeThread = std::thread(&CBluetoothManagerPriv::NoticeProc, this);
    // Gives the thread about 10 ms to begin, so that early notices find it ready. The socket
    // counts as open even if the thread has not reported by then.
    for (int i = 0; i < 10 && !m_bNoticeRunning; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void CBluetoothManagerPriv::CloseNoticeSocket()
{
    std::lock_guard<std::recursive_mutex> closing(m_closeLock);
    // The thread has to be gone before the descriptor is closed; otherwise it could go on polling
    // a number the system has already given to another file.
    if (m_noticeThread.joinable()) {
        m_bNoticeStop = true;
        // The receiver looks at its stop request every 50 ms; it is joined
        // (never freed while it runs).
        if (m_noticeThread.get_id() == std::this_thread::get_id())
            m_noticeThread.detach();
        else
            m_noticeThread.join();
    }
    if (m_noticeFd >= 0)
        close(m_noticeFd);
    // Marks the socket as closed, so a second call closes nothing and OpenNoticeSocket can open a
    // new one.
    m_noticeFd = -1;
}

void CBluetoothManagerPriv::NoticeProc()
{
    m_bNoticeRunning = true;
    const int fd = m_noticeFd;
    while (!m_bNoticeStop) {
        pollfd in = {fd, POLLIN, 0};
        // The 50 ms limit is what makes the stop flag work: without it a quiet server would hold
        // the thread in poll, and CloseNoticeSocket would wait for it.
        if (poll(&in, 1, 50) <= 0)
            continue;
        uint8_t buffer[48] = {};
        sockaddr_in from{};
        socklen_t size = sizeof from;
        const ssize_t n = recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &size);
        if (n <= 0)
            continue;
        if (ntohl(from.sin_addr.s_addr) != m_serverAddress)
            continue;  // not from the server
        const SBtNotice notice = ParseBtNotice(buffer, static_cast<size_t>(n));
        // Held while a listener runs, so notices are delivered one at a time and not beside a
        // disconnect report from another thread.
        std::lock_guard<std::recursive_mutex> lock(m_listenerLock);
        if (notice.tag == "DiSc") {
            // Uses the name and address from the notice itself, which may concern a device other
            // than the stored one; the stored names are cleared in either case.
            if (m_pDisconnectListener)
                m_pDisconnectListener(SBluetoothDisconnectNotice{notice.name.c_str(), notice.address.c_str()});
            m_deviceName.clear();
            m_deviceAddress.clear();
        } else if (notice.tag == "DaTa") {
            if (m_pDataListener)
                m_pDataListener(SBluetoothDataNotice{static_cast<int>(notice.deviceHandle),
                                                     static_cast<unsigned long long>(notice.value)});
        }
    }
    m_bNoticeRunning = false;
}

void CBluetoothManagerPriv::ProcessReceivedDataPrefix(std::string& pending)
{
    if (pending.empty())
        return;
    // The ring may take only a part. If 200 of 300 pending bytes fit, the other 100 stay at the
    // front for the next pass, so the byte order is kept.
    const int written = m_pRing->Write(pending.data(), static_cast<int>(pending.size()));
    if (written <= 0)
        return;
    pending.erase(0, static_cast<size_t>(written));
    m_bDataBuffered = true;
    BtDataBuffered().Set();
}

void CBluetoothManagerPriv::ConnectionProc()
{
    m_bDataBuffered = false;
    m_pRing->SetEnabled(TRUE);
    // Received bytes the ring had no room for; they move in as it makes room.
    std::string pending;
    for (;;) {
        unsigned events = 0;
        SByteBuffer* received = nullptr;
        const int result = m_pSocket->ProcessEvents(&events, nullptr, nullptr, &received, nullptr, nullptr);
        // Returns without closing, because Shutdown waits for this thread and then closes the
        // socket itself.
        if (m_bStopConnection)
            return;
        // Transact sets this after a failed send, so that the socket is closed on the thread that
        // reads it.
        if (m_bCloseRequested)
            break;
        if ((events & FD_READ) != 0 && received != nullptr && received->length() > 0) {
            pending.append(received->data(), received->length());
            received->DeleteLeft(-1);
        }
        // Runs on every pass, even after a time-out, because the waiting caller may have emptied
        // the ring since the last one.
        ProcessReceivedDataPrefix(pending);
        if (result == kSocketTimeout || (result == 0 && events == 0))
            continue;
        if ((events & FD_CONNECT) != 0 && result == 0)
            m_bConnected = true;
        // The listener hears of the loss at once, but the loop goes on until the socket reports
        // kSocketNotConnected or another final result.
        if ((events & FD_CLOSE) != 0) {
            m_bConnected = false;
            NotifyDisconnect();
        }
        if (result == kSocketNotConnected)
            break;
        // These results mean the connection is breaking down; they are recorded, and the next pass
        // is left to report the end.
        if (result == kSocketConnAborted || result == kSocketConnReset || result == kSocketShutDown
            || result == kSocketConnRefused) {
            m_socketError = result;
            continue;
        }
        if (result != 0) {
            m_socketError = result;
            break;
        }
    }
    // Closing from here calls the disconnect listener on this thread. If that listener shuts the
    // manager down, JoinConnectionThread detects that it would wait for itself.
    if (!m_bStopConnection)
        CloseConnection();
}

int CBluetoothManagerPriv::CheckState() const
{
    // States 1 and 2 accept a request, 3 and 4 mean that one is being sent or awaited, and
    // everything else, including 0, counts as not connected.
    switch (m_clientState.load()) {
    case 1:
    case 2:
        return 0;
    case 3:
    case 4:
        return kBtErrorBusy;
    default:
        return kBtErrorNotConnected;
    }
}

bool CBluetoothManagerPriv::PumpWhileWaiting()
{
    ICommsMessagePump* pump = CommsMessagePump();
    // Messages are handled only on the thread recorded as m_pumpThread; on another thread, or
    // without a pump, the wait goes on with nothing to do here.
    if (pump == nullptr || std::this_thread::get_id() != m_pumpThread)
        return true;
    const ULONGLONG start = GetTickCount64();
    while (!CancelFlag() && pump->HasWaitingMessage()) {
        if (!pump->PumpWaitingMessage())
            return false;
        // False also when messages kept coming for more than 500 ms. WaitForReply then stops
        // pumping for the rest of this wait, so a steady flow cannot keep it from looking at the
        // ring.
        if (GetTickCount64() - start > 500)
            return false;
    }
    return true;
}

int CBluetoothManagerPriv::WaitForReply(int timeoutMs)
{
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(std::max(timeoutMs, 0));
    // The slices bound the wait in real time too, whatever clock runs.
    int slices = std::max(timeoutMs, 0) / kBtSliceMs + 1;
    // Clears a cancel left from before, which would otherwise end this wait at once.
    CancelFlag() = 0;
    m_pParser->Reset(GetTickCount64());
    bool pumping = true;
    for (;;) {
        // Take what the ring holds, step by step, as far as it goes.
        while (!m_pParser->IsReplyReady() && !m_pRing->IsEmpty()) {
            const int held = m_pRing->GetCount();
            const int state = m_pParser->GetState();
            m_pParser->Step(GetTickCount64());
            // A step that neither took a byte nor changed the state needs more data; without this
            // test the loop would spin on an incomplete frame.
            if (m_pRing->GetCount() == held && m_pParser->GetState() == state)
                break;  // waiting for more bytes
        }
        // Tested before the cancel flag and the deadline, so a reply that is already complete is
        // still accepted.
        if (m_pParser->IsReplyReady())
            break;
        // For 5000 ms there are 5000 / 100 + 1 = 51 slices, so the wait ends even if the tick
        // count does not advance.
        if (CancelFlag() || GetTickCount64() >= deadline || slices-- <= 0)
            break;
        if (pumping && !PumpWhileWaiting())
            pumping = false;  // the application quits: no more pumping, the wait goes on
        if (BtDataBuffered().WaitAndReset(kBtSliceMs))
            m_bDataBuffered = false;
    }
    CancelFlag() = 0;
    return m_pParser->IsReplyReady() ? 0 : kBtErrorNoReply;
}

bool CBluetoothManagerPriv::Transact(int command, const std::vector<SBtValue>& arguments, int timeoutMs)
{
    // A caller that finds a request running is turned away, not queued. Nothing is recorded and
    // Values() still holds this thread's earlier reply, so it must not be read after a false
    // result.
    if (CheckState() != 0)
        return false;
    // Two threads can both pass the state test before either changes it; the lock makes the second
    // one wait its turn.
    std::lock_guard<std::mutex> lock(m_requestLock);
    m_clientState = 3;
    std::vector<SBtValue> values;
    bool good = false;
    std::vector<uint8_t> frame;
    int sent = EncodeBtRequest(command, arguments, frame);
    if (sent == 0) {
        // Stale replies are dropped.
        m_pRing->Discard(-1);
        m_pParser->Reset(GetTickCount64());
        const int result = m_pSocket->SendTo(m_connectedSocket, reinterpret_cast<const char*>(frame.data()),
                                             static_cast<int>(frame.size()));
        // "Pending" and "would block" count as sent: the data is on its way, and a real loss shows
        // up as a missing reply.
        if (result != 0 && result != kSocketIoPending && result != kSocketWouldBlock) {
            // The connection thread closes the socket it reads.
            if (m_connectionThread.joinable())
                m_bCloseRequested = true;
            else
                CloseConnection();
            sent = kBtErrorNotSent;
        }
    }
    if (sent != 0) {
        DebugTrace("CBluetoothManagerPriv - %s could not be sent\n", BtCommandName(command));
        m_lastClientError = kBtErrorNotSent;
    } else {
        m_clientState = 4;
        if (WaitForReply(timeoutMs) != 0) {
            m_lastClientError = kBtErrorNoReply;
        } else {
            DecodeBtReply(m_pParser->TakeReply(), values);
            if (!CheckBtReply(command, values)) {
                m_lastClientError = kBtErrorMalformedReply;
            } else {
                // CheckBtReply has accepted the values, so the status at index 1 is there. A
                // status of 5 gives m_lastServerStatus 5, m_lastClientError 0 and a false result:
                // the exchange worked, but the server refused.
                m_lastServerStatus = values[1].integer;
                m_lastClientError = 0;
                good = values[1].integer == 0;
            }
        }
    }
    {
        std::lock_guard<std::mutex> hold(m_valuesLock);
        // Stored per thread and also on failure, when the values may be empty, so a thread does
        // not mistake an older reply for this one.
        m_values[std::this_thread::get_id()] = std::move(values);
    }
    // Reached on every outcome once the request was admitted; leaving state 3 or 4 behind would
    // make all later requests fail as busy.
    m_clientState = 2;
    return good;
}

const std::vector<SBtValue>& CBluetoothManagerPriv::Values() const
{
    // A map's entries stay where they are: the reference holds until this
    // thread's next request.
    std::lock_guard<std::mutex> hold(m_valuesLock);
    return m_values[std::this_thread::get_id()];
}

bool CBluetoothManagerPriv::StartServer()
{
    // True means only that the program was started, not that it is listening yet;
    // ConnectToStartedServer waits for that.
    const bool started = StartBluetoothServer(m_serverFolder, m_serverExe, m_serverPort, &m_pLaunch);
    // The start reports at once; a program that could not be started has
    // not reached the running stage.
    if (m_pLaunch && m_pLaunch->launchStatus.load() < 1)
        Sleep(1000);
    return started;
}

bool CBluetoothManagerPriv::ConnectToStartedServer(int ms)
{
    // The deadline is tested after each attempt, so at least one is made even for 0 ms, and the
    // last one may run past the limit.
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(ms);
    for (;;) {
        if (ConnectToServer())
            return true;
        // An ended program will not accept any more, so the remaining time is not waited out.
        if (m_pLaunch && m_pLaunch->launchStatus.load() == 3) {
            // The program ended at once: its exit code tells why.
            m_lastServerStatus = m_pLaunch->exitCode.load();
            return false;
        }
        if (GetTickCount64() >= deadline)
            return false;
        Sleep(50);
    }
}
