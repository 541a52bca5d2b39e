#pragma once
// CBluetoothManager: the way to Bluetooth devices through the Bluetooth
// server program. One operation per server command, the settings that say
// where the server is and how to start it, and listeners for the server's
// device notices. Each manager has its own connection to the server: one
// application-wide manager, and one per connected Bluetooth transport.
//
// Operations return their failure value when the request cannot be made or
// fails; the reason stays in GetLastClientError (the client's own numbers,
// bluetooth_protocol.h) and GetLastStatus (the server's status).

#include "platform/afx/types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CBluetoothManagerPriv;

// A "DaTa" notice of the server: the device it is for and its value.
struct SBluetoothDataNotice {
    int deviceHandle = 0;
    unsigned long long value = 0;
};
using BluetoothDataListener = std::function<int(const SBluetoothDataNotice&)>;

// A device or the server connection went away: the device's name and
// address.
struct SBluetoothDisconnectNotice {
    const char* name = nullptr;
    const char* address = nullptr;
};
using BluetoothDisconnectListener = std::function<int(const SBluetoothDisconnectNotice&)>;

class CBluetoothManager
{
public:
    // The reply time-out of every request unless an operation says otherwise.
    static constexpr int kReplyTimeoutMs = 10000;
    static constexpr int kConnectTimeoutMs = 20000;
    static constexpr int kAvailableTimeoutMs = 5000;

    CBluetoothManager();
    ~CBluetoothManager();
    CBluetoothManager(const CBluetoothManager&) = delete;
    CBluetoothManager& operator=(const CBluetoothManager&) = delete;

    // ---- connection and server
    // 1 when the server answers that Bluetooth is available; with
    // startIfNeeded a server that does not answer is started and connected.
    int IsAvailable(bool startIfNeeded);
    // Connected to the server (a connection made when there is none); with
    // startServer a server that does not answer is started and connected
    // (10007 when it cannot be started, 10009 when it then does not accept).
    // A server this manager started and that still runs is waited for, not
    // started a second time.
    bool EnsureConnected(bool startServer = false);
    bool StartServer();
    // The last server this manager started still runs (it is the program's
    // to end).
    bool IsStartedServerRunning() const;
    // The last server this manager started ended because it could not
    // listen on its port.
    bool StartedServerCouldNotListen() const;
    // Asks the server to scan for devices; the server's answer (0 on failure).
    int DoScan();
    void ShutdownServer();
    // Forgets the listeners and closes the connection and its threads.
    void Shutdown();
    // Process-wide: a reply wait in progress on any manager ends within
    // 100 ms (10005 unless reply bytes already arrived).
    static void CancelWait();
    // A request is running on this manager.
    bool IsBusy() const;

    // ---- devices
    int GetDeviceCount();
    // The server's device entries; -1 (list emptied) on failure.
    int GetDeviceList(std::vector<std::string>& list);
    // The handle of a device by address or name; -1 when unknown.
    int GetDevice(const std::string& addressOrName);
    int Pair(int handle, bool flag);
    int RemoveDevice(const std::string& address);
    std::string GetDeviceInfoText(const std::string& name);
    int GetDeviceInfoValue(int infoCode, int deviceIndex);
    int GetDeviceServiceList(int handle, std::vector<std::string>& list);
    int GetDeviceCharsList(int handle, const std::string& service, std::vector<std::string>& list);

    // ---- device connection and data
    bool Connect(int handle);
    bool Disconnect(int handle);
    int GetBytesAvailable(int handle);
    // Reads up to size bytes into buffer within timeoutMs (server side);
    // returns the bytes copied, also in *count (0 on failure).
    int Receive(int handle, char* buffer, int size, int* count, int timeoutMs);
    // The bytes the device took, also in *sent (0 on failure).
    int Send(int handle, const char* bytes, int length, int* sent, int timeoutMs);
    int Purge(int handle);
    // The device's last error as the server keeps it (258: a read timed out).
    int GetLastError(int handle);
    int CharacteristicRead(int handle, const std::string& service, const std::string& characteristic,
                           std::string& bytes);
    int CharacteristicWrite(int handle, const std::string& service, const std::string& characteristic,
                            const std::string& bytes);

    // ---- settings and state
    void SetServerAddress(DWORD hostOrderAddress);
    // Dotted text; a text that does not convert leaves the address unchanged.
    void SetServerAddressText(const std::string& text);
    void SetServerPort(int port);
    void SetServerExe(const std::string& fileName);
    void SetServerFolder(const std::string& folder);
    DWORD GetServerAddress() const;
    std::string GetServerAddressText() const;
    int GetServerPort() const;
    std::string GetServerExe() const;
    std::string GetServerFolder() const;
    int GetLastStatus() const;
    int GetLastClientError() const;
    // 0 not connected, 1 connected, 2 last request finished, 3 sending, 4
    // waiting for the reply.
    int GetClientState() const;

    // ---- listeners (each replaces the one before; an empty one removes it)
    // Called on a "DaTa" notice.
    void SetOnDataAvailable(BluetoothDataListener listener);
    // Called when a device or the server connection went away. On the
    // application-wide manager it is also the application's listener
    // (ForwardDisconnect).
    void SetOnDisconnect(BluetoothDisconnectListener listener);
    // Passes a device disconnection on to the application's listener.
    static void ForwardDisconnect(const char* name, const char* address);

    // The application-wide manager (registered by the application shell;
    // null when there is none); CLogger::Abort then cancels its waits. The
    // caller keeps ownership.
    static void SetApplicationManager(CBluetoothManager* manager);
    static CBluetoothManager* ApplicationManager();

    CBluetoothManagerPriv* GetPriv() const { return m_pPriv.get(); }

private:
    std::unique_ptr<CBluetoothManagerPriv> m_pPriv;
};

// The logger names the application's Bluetooth manager knows (the text
// before the first comma of each well-formed entry), without starting the
// server; the number appended.
int ListBluetoothLoggerNames(std::vector<std::string>& names);
