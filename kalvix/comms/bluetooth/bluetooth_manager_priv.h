#pragma once
// CBluetoothManagerPriv: the client side of the Bluetooth server's protocol
// behind one CBluetoothManager. It holds the TCP connection (a connection
// thread moves the reply bytes into a ring buffer) and the UDP notice socket
// at the connection's local port + 1 (a notice thread calls the listeners),
// and runs the request cycle: lock, state check, send, wait for the reply
// while the user interface keeps running, decode, check.

#include "kalvix/comms/bluetooth/bluetooth_manager.h"
#include "kalvix/comms/bluetooth/bluetooth_protocol.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CBluetoothManager;
class CEventSocket;
class CRingBuffer;
struct SBtServerLaunch;

class CBluetoothManagerPriv
{
public:
    explicit CBluetoothManagerPriv(CBluetoothManager* owner);
    ~CBluetoothManagerPriv();
    CBluetoothManagerPriv(const CBluetoothManagerPriv&) = delete;
    CBluetoothManagerPriv& operator=(const CBluetoothManagerPriv&) = delete;

    bool ConnectToServer();
    void CloseConnection();
    void CloseAll();
    void Shutdown();
    bool StartServer();
    // Waits up to ms for a started server to accept the connection.
    bool ConnectToStartedServer(int ms);
    // The last start's record (null before the first).
    const std::shared_ptr<SBtServerLaunch>& Launch() const { return m_pLaunch; }
    // 0 when a request may start, 10103 while one runs, 10007 when not
    // connected.
    int CheckState() const;

    // The request cycle: true when a well-formed reply with status 0 came
    // (its values in Values()). On a refusal before the cycle starts
    // (CheckState) the last client error is left as it was.
    bool Transact(int command, const std::vector<SBtValue>& arguments, int timeoutMs);
    // The values of the calling thread's last request: a transport's reader
    // thread and the window's thread each read their own reply.
    const std::vector<SBtValue>& Values() const;
    // A result of the wrong kind.
    void SetMalformed() { m_lastClientError = kBtErrorMalformedReply; }

    // 0 when a reply is ready, else 10005.
    int WaitForReply(int timeoutMs);
    void NotifyDisconnect();
    // Calls the disconnect listener with a name and address.
    void CallDisconnectListener(const char* name, const char* address);
    void SetDataListener(BluetoothDataListener listener);
    void SetDisconnectListener(BluetoothDisconnectListener listener);

    static std::atomic<int>& CancelFlag();

    // Settings.
    std::string m_serverExe = "VtlBTServer";
    std::string m_serverFolder;
    std::atomic<DWORD> m_serverAddress{0x7F000001};  // read by the notice thread too
    int m_serverPort = 42000;

    std::atomic<int> m_clientState{0};
    std::atomic<int> m_lastClientError{0};
    std::atomic<int> m_lastServerStatus{0};
    std::atomic<int> m_socketError{0};

private:
    void ConnectionProc();
    void NoticeProc();
    bool OpenNoticeSocket();
    void CloseNoticeSocket();
    // Moves received bytes into the reply ring as far as there is room; the
    // rest stays pending for the next pass.
    void ProcessReceivedDataPrefix(std::string& pending);
    void JoinConnectionThread();
    // Runs the pump while messages wait; false when the application quits
    // or the pump took more than 500 ms. Only on the thread that made the
    // manager (the window's): a transport's reader thread waits without it.
    bool PumpWhileWaiting();

    CBluetoothManager* m_pOwner;
    std::recursive_mutex m_closeLock;
    std::recursive_mutex m_listenerLock;  // listeners, device name and address
    std::string m_deviceName;
    std::string m_deviceAddress;
    BluetoothDataListener m_pDataListener;
    BluetoothDisconnectListener m_pDisconnectListener;

    std::unique_ptr<CEventSocket> m_pSocket;
    std::atomic<int> m_connectedSocket{-1};
    std::atomic<bool> m_bConnected{false};
    std::thread m_connectionThread;
    std::atomic<bool> m_bStopConnection{false};
    std::atomic<bool> m_bCloseRequested{false};

    int m_noticeFd = -1;
    std::atomic<bool> m_bNoticeRunning{false};
    std::atomic<bool> m_bNoticeStop{false};
    std::thread m_noticeThread;

    std::mutex m_requestLock;
    mutable std::mutex m_valuesLock;
    mutable std::map<std::thread::id, std::vector<SBtValue>> m_values;  // per calling thread
    std::unique_ptr<CRingBuffer> m_pRing;
    std::unique_ptr<CBtReplyParser> m_pParser;
    std::atomic<bool> m_bDataBuffered{false};
    std::shared_ptr<SBtServerLaunch> m_pLaunch;
    const std::thread::id m_pumpThread = std::this_thread::get_id();

public:
    // The device a successful connect named.
    void SetDevice(const std::string& name, const std::string& address);
};
