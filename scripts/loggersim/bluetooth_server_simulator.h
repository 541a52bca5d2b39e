#pragma once
// A stand-in for the Bluetooth server program: it listens for TCP clients on
// 127.0.0.1, reads their requests (0x1B 0x1B 0x1B 0x1B, a MessagePack length,
// a body of the command number and its arguments), answers commands 1000 to
// 1018 and sends the UDP notices "DaTa" and "DiSc" to each client's TCP port
// + 1. Its devices are simulated loggers: what a client writes to a device
// goes to the device's LoggerSimulator, and what the logger answers waits to
// be read. Requests and replies are read and written with msgpack-cxx, not
// with the program's codec.
//
// Faults are scripted per command: the next reply may come late, in pieces,
// after stray bytes, with another status, or be replaced by raw bytes.

#include "logger_simulator.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace loggersim {

// How the next reply to one command goes out.
struct BtReplyScript {
    int delayMs = 0;            // before the first byte
    std::string prefix;         // stray bytes before the frame
    int pieces = 1;             // the reply in this many writes ...
    int pieceDelayMs = 0;       // ... this far apart
    int status = 0;             // non-zero: this status and no results
    bool raw = false;           // send rawBytes in place of the reply
    std::string rawBytes;
};

class BluetoothServerSimulator
{
public:
    BluetoothServerSimulator();
    ~BluetoothServerSimulator();
    BluetoothServerSimulator(const BluetoothServerSimulator&) = delete;
    BluetoothServerSimulator& operator=(const BluetoothServerSimulator&) = delete;

    // Listens on 127.0.0.1 at the port (0: one the system picks). False when
    // it cannot.
    bool Start(int port = 0);
    void Stop();
    int Port() const { return m_port; }

    // A device that is a logger of the persona (LoggerSimulator::SetPersona);
    // returns its handle.
    int AddDevice(const std::string& name, const std::string& address, const std::string& persona = "vek21",
                  bool inRange = true);
    // The logger behind a handle (lock the server with Lock() while using
    // it from a test thread while clients run).
    LoggerSimulator* Logger(int handle);
    std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(m_mutex); }

    void SetAvailable(bool available) { m_available = available; }
    // The next reply to the command goes as scripted.
    void ScriptReply(int command, const BtReplyScript& script);
    // The next count connects of a device answer -1 (socket not opened).
    void SetConnectRefusals(int count) { m_connectRefusals = count; }
    // Every Read request waits this long before it answers (a reader's
    // request that keeps the client busy).
    void SetReadDelay(int ms) { m_readDelayMs = ms; }

    // Sends a datagram to every client's notice port.
    void SendNotice(const std::string& datagram);
    // A full "DiSc" for a device to every client; the device is no longer
    // connected.
    void DisconnectDevice(int handle);
    // Closes every client connection.
    void DropClients();

    // A body framed as the server frames replies: the marker, the length as
    // a MessagePack integer, the body.
    static std::string FrameBody(const std::string& body);

    // The command numbers received, in order.
    std::vector<int> CommandLog();
    int CountCommand(int command);
    int ClientCount();
    // Command 1017 was received.
    bool ShutdownRequested() const { return m_shutdown.load(); }
    // Waits up to ms for a shutdown request.
    bool WaitForShutdown(int ms);

private:
    struct Device {
        std::string name;
        std::string address;
        bool inRange = true;
        bool connected = false;
        int lastError = 0;
        std::string output;
        LoggerSimulator logger;
    };
    struct Client {
        int fd = -1;
        int noticePort = 0;
        std::thread thread;
        std::atomic<bool> ended{false};
    };

    void AcceptLoop();
    void ServeClient(Client* client);
    // The reply body for one request (without the frame).
    std::string Handle(int command, const std::vector<std::string>& texts, const std::vector<long long>& numbers,
                       int& status, std::string& notice);
    void SendReply(Client* client, int command, const std::string& body, int status);
    void SendDatagram(int port, const std::string& datagram);
    // A scripted pause that a Stop cuts short.
    void PauseUnlessStopped(int ms);
    Device* FindDevice(int handle);

    int m_listenFd = -1;
    int m_wakeFd = -1;
    int m_udpFd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_acceptThread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::unique_ptr<Client>> m_clients;
    std::map<int, std::unique_ptr<Device>> m_devices;
    int m_nextHandle = 1;
    std::map<int, std::deque<BtReplyScript>> m_scripts;
    std::vector<int> m_log;
    std::atomic<bool> m_available{true};
    std::atomic<int> m_connectRefusals{0};
    std::atomic<int> m_readDelayMs{0};
    std::atomic<bool> m_shutdown{false};
};

}  // namespace loggersim
