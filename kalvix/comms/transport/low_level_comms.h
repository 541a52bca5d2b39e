#pragma once
// CLowLevelComms: the byte transport under every logger protocol, and the
// serial-port transport itself. A reader thread copies what the port
// delivers into a ring buffer, from which GetPacket (or a protocol's own
// frame search) takes it; writes are queued for a writer thread. The USB and
// Bluetooth transports derive from it and replace connecting, reading and
// writing.

#include "kalvix/comms/transport/port_information.h"
#include "kalvix/comms/transport/ring_buffer.h"
#include "kalvix/comms/transport/serial_port_lock.h"
#include "kalvix/foundation/error_code.h"
#include "platform/win/sync.h"

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class CLowLevelComms;

// What a transport's waits do with the application's messages while they
// wait. One pump is installed process-wide; without one the waits only sleep.
class ICommsMessagePump
{
public:
    virtual ~ICommsMessagePump() = default;
    // Handles one waiting message of the calling thread, if any. False when
    // the application is quitting (the pump has posted the quit again).
    virtual bool PumpWaitingMessage() = 0;
    // Whether a message waits for the calling thread (the protocols pump
    // while one does).
    virtual bool HasWaitingMessage() = 0;
};

// Transport kinds, as the communications settings number them.
enum ETransportType {
    kTransportUsb = 0,
    kTransportBluetooth = 1,
    kTransportSerial = 2,
};

// The error a read records when its time-out passed with too few bytes
// (nothing went wrong on the line).
constexpr int kCommsReadTimedOut = 1460;

// Installs the pump every transport wait uses; nullptr removes it. The
// caller keeps ownership.
void SetCommsMessagePump(ICommsMessagePump* pump);
ICommsMessagePump* CommsMessagePump();

class CLowLevelComms;

// A virtual transport's byte source is a data hook that GetPacket asks for
// the next bytes: the transport asking, where the hook puts a byte array
// allocated with new[] (the transport frees it) and where its length.
struct SCommsDataRequest {
    CLowLevelComms* transport = nullptr;
    char** data = nullptr;
    int* length = nullptr;
};
using CommsDataHook = std::function<int(const SCommsDataRequest&)>;

// One queued write.
struct CommsWriteRequest {
    enum Type { kWriteChar = 1, kWriteBlock = 2, kAbortWrites = 3, kReadBlock = 4 };
    int type = 0;
    int length = 0;
    char ch = 0;
    std::vector<char> block;
    CEvent completion{FALSE, TRUE};
    std::atomic<int> status{-1};
    int done = 0;
};

class CLowLevelComms : public CObject
{
public:
    CLowLevelComms();
    ~CLowLevelComms() override;
    CLowLevelComms(const CLowLevelComms&) = delete;
    CLowLevelComms& operator=(const CLowLevelComms&) = delete;

    virtual int Purge(int readOnly);
    virtual int Disconnect();
    virtual int Connect(int port, int flag, int deviceKind, const char* deviceName, int* cancelFlag);
    virtual int SendPacket(const char* data, int length);
    virtual int GetPacket(char* buffer, int* count, int reserved, int* cancelFlag, int pollMs);
    virtual int SetupCommunicationsPort(int baud, int autobauding, int binary, int stopBits, int byteSize,
                                        int flowControl);
    virtual int SendXon();
    virtual int IsReady() { return 1; }
    // Which kind of transport this is (ETransportType).
    virtual int GetTransportKind() const { return kTransportSerial; }
    virtual int UsesRingBuffer() { return m_pDataHook ? 0 : 1; }
    virtual CRingBuffer* GetRingBuffer() { return m_pRingBuffer.get(); }
    virtual int AreThreadsRunning();
    virtual int StartThreadsIfStopped();
    virtual int StopThreadsIfRunning();
    virtual int StartThreads();
    virtual int WaitForThreads(int ms);
    virtual int PumpMessages();
    virtual int ProcessWriteQueue();
    virtual int AbortWrites(CommsWriteRequest* request);
    virtual int WriteBlock(const char* data, int length);
    virtual int WriteChar(CommsWriteRequest* request);
    virtual int WriteBlockRequest(CommsWriteRequest* request);

    int IsConnected() const { return m_bConnected.load(); }
    // Usable again after an abort disabled it and stopped its threads: a
    // connected transport takes requests again, on fresh threads where the
    // old ones were told to leave. 0 when not connected.
    int Rearm();
    // Whether reads reach a source: an open port, or the hook that hands
    // the packets over in its place (a replay needs no port at all).
    int HasPacketSource() const { return m_bConnected.load() || m_pDataHook ? 1 : 0; }
    // Holds the connected flag at a value without connecting or closing (a
    // port set-up then stores its settings and does not reconnect).
    void SetConnectedFlag(int connected) { m_bConnected = connected; }
    void EnableComms() { m_bCommsEnabled = 1; }
    void DisableComms() { m_bCommsEnabled = 0; }
    int IsCommsEnabled() const { return m_bCommsEnabled.load(); }
    void SetPacketLength(int length) { m_packetLength = length; }
    int GetPacketLength() const { return m_packetLength; }
    void SetPacketTimeout(int ms) { m_packetTimeout = ms; }
    int GetPacketTimeout() const { return m_packetTimeout; }
    // The priority level (THREAD_PRIORITY_...) the reader and writer
    // threads take when they start.
    void SetThreadPriority(int priority) { m_threadPriority = priority; }
    int GetThreadPriority() const { return m_threadPriority; }
    LONG GetLastErrorCode() const { return m_lastError.GetCode(); }
    int GetBytesAvailable() { return m_pRingBuffer ? m_pRingBuffer->GetCount() : 0; }
    int ReadWithSettings(int length, char* buffer, int timeoutMs, int* cancelFlag, int pollMs);
    // Takes the hook in place of the one before. An empty one makes the
    // transport a real port again.
    void SetDataHook(CommsDataHook hook)
    {
        m_pDataHook = std::move(hook);
        m_hookBytes.clear();
    }
    const CPortInformation& GetPortSettings() const { return m_portSettings; }
    void SetParity(BYTE parity) { m_parity = parity; }
    int GetDeviceKind() const { return m_deviceKind; }
    const std::string& GetDeviceName() const { return m_deviceName; }
    // Who holds the serial port when the last connect found it held (its
    // error EBUSY); empty when it gave no name or the port was not held.
    const std::string& GetPortHolder() const { return m_portHolder; }

    // Queues a request for the writer thread; null when the writer has no
    // queue (not running).
    std::shared_ptr<CommsWriteRequest> QueueRequest(int type, const char* data, int length);
    void AddToLinkedList(const std::shared_ptr<CommsWriteRequest>& request);
    void RemoveFromLinkedList(CommsWriteRequest* request);

    // Copies bytes a reader thread received into the ring buffer, waiting
    // for room while the consumer catches up; gives up when the transport
    // stops. TRUE when every byte went in.
    BOOL WriteToRingBuffer(const char* data, int length);

    static int TransportsAlive();
    static int TransportsConnected();
    // Tests on a simulated peer in another process: a wait for a packet
    // lasts at least this long (0, the default: each wait its own time-out),
    // so a peer slowed by a loaded machine is not taken for an absent one.
    // A wait still ends as soon as its bytes are in.
    static void SetLeastPacketTimeoutForTesting(int ms);

protected:
    // What the reader and writer threads of one start share: the thread-done
    // signal (an eventfd plus a flag) and whether each thread has ended.
    struct ThreadRun {
        ThreadRun();
        ~ThreadRun();
        void SignalDone();
        int doneFd = -1;
        std::atomic<bool> done{false};
        CEvent readerEnded{FALSE, TRUE};
        CEvent writerEnded{FALSE, TRUE};
        std::thread reader;
        std::thread writer;
    };

    BOOL WriteToRingBuffer(const char* data, int length, const ThreadRun& run);
    // One wait of a reader or writer thread on its run's thread-done signal
    // and its own descriptor; the third failed wait stops the thread.
    enum class ThreadWait { kStop, kIdle, kReady };
    ThreadWait WaitForRun(const ThreadRun& run, int fd, int timeoutMs, int& failures, short& revents);
    bool IsStopping(const ThreadRun& run) const { return m_bStop.load() || run.done.load(); }
    void RecordError(int error);
    void ReaderProc(std::shared_ptr<ThreadRun> run);
    void WriterProc(std::shared_ptr<ThreadRun> run);
    void JoinEndedThreads();
    void ClosePort();
    // The serial device by its path, opened and set up for the port's
    // settings: its descriptor, or -1 with the error.
    // With holder, the port's lock is taken first (EBUSY and *holder naming
    // who holds it when another has it).
    int OpenSerialDevice(const std::string& path, int& error, std::string* holder);
    // After a hang-up (the device went away): the port's device opened
    // again under the same descriptor, when it is there and answers no
    // hang-up; true when it was.
    bool ReopenAfterHangUp();

    int m_port = 1;
    int m_fd = -1;
    CPortInformation m_portSettings;
    std::atomic<int> m_bConnected{0};
    BYTE m_parity = 0;
    int m_packetLength = 100;
    CErrorCode m_lastError;
    int m_packetTimeout = 150;
    // A read that ends on silence takes its own time-out as it stands.
    bool m_readingUntilSilence = false;
    std::atomic<int> m_bCommsEnabled{0};
    int m_threadPriority = 0;
    int m_deviceKind = 0;
    std::string m_deviceName;
    std::unique_ptr<CRingBuffer> m_pRingBuffer;
    std::shared_ptr<ThreadRun> m_pRun;
    // Runs whose threads outlived WaitForThreads: joined once they end.
    std::vector<std::shared_ptr<ThreadRun>> m_lingering;
    CCriticalSection m_queueLock;
    int m_writeRequestFd = -1;
    std::atomic<bool> m_bQueueReady{false};
    std::deque<std::shared_ptr<CommsWriteRequest>> m_queue;
    CCriticalSection m_portLock;
    std::atomic<int> m_bStop{0};
    CommsDataHook m_pDataHook;
    // What the data hook handed over and no read has taken yet.
    std::string m_hookBytes;
    // Whether setting DTR failed because the device has no modem lines (a
    // pseudo-terminal); not a failure of the connect.
    int m_dtrError = 0;
    // The serial port's lock, held while the port is open.
    CSerialPortLock m_serialLock;
    std::string m_portHolder;

    // ---- transports whose only thread is a reader (USB, Bluetooth)
    enum class ReaderStart { kStarted, kNoThread, kTimedOut };
    // Starts a new run whose reader thread runs body; the reader sets the
    // started event first. A start that fails records the error; the caller
    // then stops the run (WaitForThreads).
    ReaderStart StartReaderRun(
        const std::function<void(std::shared_ptr<ThreadRun>, std::shared_ptr<CEvent>)>& body, DWORD waitMs);
    int IsReaderRunning() const { return m_pRun && m_pRun->reader.joinable() ? 1 : 0; }

public:
    int GetDtrError() const { return m_dtrError; }
    // Tells the reader and writer threads to leave their loops (a cancel);
    // the next start of the threads clears it.
    void SetStopFlag(int stop) { m_bStop = stop; }
    int GetStopFlag() const { return m_bStop.load(); }

protected:
    // Raises or lowers the process-wide count of connected transports (for
    // transports that connect in their own way).
    static void ChangeConnectedCount(int delta);
};
