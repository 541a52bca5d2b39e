// 21-series live telemetry: the start and stop of a telemetry session, the
// thread that takes every complete frame a logger or radio receiver streams
// out of the transports into the frame queue, and the rebuilding of the
// transports after a loss. The thread is never suspended: stopping signals
// it and joins it, and its queue is emptied only once it has ended.
#include "kalvix/comms/vek21/vek21_protocol.h"

#include "kalvix/comms/protocol/packet_checks.h"
#include "kalvix/comms/protocol/protocol_supervisor.h"
#include "kalvix/comms/protocol/raw_telemetry_tap.h"
#include "kalvix/comms/transport/ring_buffer.h"
#include "kalvix/foundation/debug_trace.h"
#include "platform/win/clock.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <system_error>

// ---- the session

int CVek21Protocol::StartTelemetry()
{
    if (m_telemetryMode < 1 || m_telemetryMode > 3)
        return 0;
    // What came in before the session started is the logger's stream
    // already: a logger just reset to send live starts sending at once, and
    // its first frames wait here while the program gets ready. Nothing is
    // purged; the frame search passes over whatever is not a telemetry frame
    // (a command's late answer), and a repeated frame is told by its
    // sequence number.
    if (m_debugMask & 0x03) {
        const CString when = FormatLocalTime(std::time(nullptr), "%d/%m/%y %H:%M:%S");
        std::string line = "\r\n----------------";
        line += when.GetString();
        line += "----------------\r\n";
        line += m_telemetryMode == 1 ? "Hardwired" : m_telemetryMode == 3 ? "BlueTooth" : "Radio";
        line += " telemetry started.\r\n";
        WriteTextToTelemetryFile(line.c_str());
    }
    m_missedTelemetryPackets = 0;
    m_telemetryReadings.clear();
    m_telemetrySamples.clear();
    m_telemetryPacket = CVek21TelemetryPacket();
    m_firstMissedSequence = -1;
    m_bCommsCancelled = 0;
    if (PumpWaitingMessages())
        m_bEndOfData = 0;
    return StartTelemetryThread();
}

void CVek21Protocol::SetCancelFlag(int value)
{
    CProtocol::SetCancelFlag(value);
    m_bStaticCancelOperation = value;
    m_bCommsCancelled = value;
}

int CVek21Protocol::StopTelemetry()
{
    StopTelemetryThread();
    CLowLevelComms* transport = FirstTransport();
    static const char kStopBytes[3] = {0x18, 0x18, 0x18};
    const int result = transport != nullptr ? transport->SendPacket(kStopBytes, 3) : 0;
    m_bCommsCancelled = 1;
    if (!GetKeepStateOnStop())
        m_bStaticCancelOperation = 1;
    WaitPumping(50);
    if (transport != nullptr) {
        // Only what came in is dropped: a purge of the port as well could
        // abort the stop bytes while the writer still holds them, and the
        // logger would go on sending.
        transport->Purge(1);
        transport->SetStopFlag(1);
    }
    m_telemetryStatus.SetLoggerStatus(6);
    if (!m_bRax21TelemetrySeen)
        ReportStatusToMonitor(&m_telemetryStatus);
    return result;
}

// ---- the thread

int CVek21Protocol::StartTelemetryThread()
{
    if (m_telemetryThread.joinable())
        return 1;
    BuildTelemetryQueue();
    m_threadDoneEvent.ResetEvent();
    m_bQuitRequested = 0;
    try {
        m_telemetryThread = std::thread([this] { TelemetryThreadProc(); });
    } catch (const std::system_error&) {
        DebugTrace("CVek21Protocol::StartTelemetryThread - CreateThread() failed\n");
        CSingleLock lock(&m_queueLock, TRUE);
        m_telemetryQueue.clear();
        m_bQueueBuilt = false;
        return 0;
    }
    DebugTrace("CVek21Protocol::StartTelemetryThread - Resuming telemetry thread\n");
    DebugTrace("CVek21Protocol::StartTelemetryThread - calling Sleep(100)\n");
    Sleep(100);
    return 1;
}

void CVek21Protocol::TelemetryThreadProc()
{
    DebugTrace("CVek21Protocol Telemetry thread starting (pThis = 0x%p)\n", static_cast<void*>(this));
    for (CLowLevelComms* transport : m_transports)
        if (transport != nullptr && !transport->AreThreadsRunning())
            transport->StartThreadsIfStopped();
    while (!m_bQuitRequested) {
        if (m_threadDoneEvent.Lock(kTelemetryTickMs)) {
            DebugTrace("CVek21Protocol Telemetry thread got ThreadDone event\n");
            break;
        }
        DebugTrace("CVek21Protocol Timeout in TelemetryThreadProc checking\n\r");
        while (!LookForTelemetryData()) {
            if (m_bQuitRequested)
                break;
            DebugTrace("CVek21Protocol::TelemetryThreadProc - LookForTelemetryData returned FALSE so delay(100)\n");
            Sleep(100);
        }
    }
    DebugTrace("CVek21Protocol Telemetry thread ending (pThis = 0x%p)\n", static_cast<void*>(this));
}

int CVek21Protocol::WaitForThreads(int ms)
{
    if (!m_telemetryThread.joinable())
        return 0;
    const ULONGLONG started = GetTickCount64();
    m_threadDoneEvent.SetEvent();
    // The intake polls the done event between frames and its packet waits
    // end within their own time-out, so the thread ends; it is joined, never
    // suspended, and nothing it uses is freed before.
    m_telemetryThread.join();
    int result = 0;
    if (ms >= 0 && GetTickCount64() - started > static_cast<ULONGLONG>(ms)) {
        DebugTrace("CVek21Protocol::WaitForThreads - Telemetry Thread didn't exit.\n\r");
        result = WAIT_TIMEOUT;
    }
    m_threadDoneEvent.ResetEvent();
    return result;
}

void CVek21Protocol::StopTelemetryThread()
{
    if (!m_telemetryThread.joinable())
        return;
    if (WaitForThreads(kTelemetryStopWaitMs) != 0)
        DebugTrace("CVek21Protocol::StopTelemetryThread - WaitForThreads failed\n");
    CSingleLock lock(&m_queueLock, TRUE);
    m_telemetryQueue.clear();
}

// ---- the queue

void CVek21Protocol::TelemetryThreadNewPacket(const SVek21TelemetryQueueEntry& entry)
{
    AddToTelemetryQueue(entry);
}

void CVek21Protocol::RemoveFromTelemetryQueue()
{
    CSingleLock lock(&m_queueLock, TRUE);
    if (!m_telemetryQueue.empty())
        m_telemetryQueue.pop_front();
}

void CVek21Protocol::AddToFrontOfTelemetryQueue(const SVek21TelemetryQueueEntry& entry)
{
    {
        CSingleLock lock(&m_queueLock, TRUE);
        m_bQueueBuilt = true;
        m_telemetryQueue.push_front(entry);
    }
    if (!m_dataQueueEvent.SetEvent())
        DebugTrace("CVek21Protocol::AddToTelemetryQueue - SetEvent(Data queue) failed\n");
}

// ---- the frame intake

char CVek21Protocol::GetTelemetryFrameType(const unsigned char* bytes, long length)
{
    if (bytes == nullptr)
        return 'X';
    if (length > 7 && (bytes[1] == 'T' || bytes[1] == 't'))
        return static_cast<char>(bytes[1]);
    if (length > 44 && bytes[0] == '[' && bytes[1] == 'Y')
        return 'Y';
    if (length > 7 && bytes[1] == 'A')
        return 'A';
    return 'X';
}

void CVek21Protocol::PurgeTelemetryGarbage(CRingBuffer* ring, int held)
{
    if (held <= kTelemetryGarbageLimit)
        return;
    DebugTrace("CVek21Protocol::LookForTelemetryData - Garbage accumulating(%ld), trying to purge\n",
               static_cast<long>(held));
    int start = -1;
    if (!ring->Find("[", 1, &start) || start >= held) {
        DebugTrace("CVek21Protocol::LookForTelemetryData - Purging all %ld bytes of garbage\n",
                   static_cast<long>(held));
        ring->Discard(held);
        return;
    }
    if (start == 0) {
        DebugTrace("Purge BOF @ start\n");
        ring->Discard(1);
        int next = -1;
        const int drop = ring->Find("[", 1, &next) && next < held - 1 ? next : 1;
        DebugTrace("CVek21Protocol::LookForTelemetryData - Purging %ld bytes of garbage\n", static_cast<long>(drop));
        ring->Discard(drop);
        return;
    }
    DebugTrace("CVek21Protocol::LookForTelemetryData - Purging %ld bytes of garbage\n", static_cast<long>(start));
    ring->Discard(start);
}

void CVek21Protocol::TakeTelemetryFrames(CLowLevelComms* transport)
{
    const int ringMode = transport->UsesRingBuffer();
    // Packets handed over through the hook need no open port: a replay on a
    // machine whose port is missing or taken is read all the same.
    while (transport->HasPacketSource()) {
        unsigned char* found = nullptr;
        long length = 0;
        std::vector<unsigned char> owned;
        if (ringMode) {
            CRingBuffer* ring = transport->GetRingBuffer();
            DebugTrace("CVek21Protocol::LookForTelemetryData - RingBuffer has %ld available\n",
                       static_cast<long>(ring != nullptr ? ring->GetCount() : 0));
            const unsigned long long written = ring != nullptr ? ring->GetWrittenTotal() : 0;
            if (!LookForPacketInRingBuffer(ring, &owned, &length, m_debugMask & 0x03, m_pSupervisor)) {
                if (ring == nullptr)
                    return;
                // Only what the search saw whole is judged: a burst that came
                // in while it looked (a late batch of frames, all at once) is
                // searched again, never purged as garbage unseen.
                const int held = ring->GetCount();
                if (ring->GetWrittenTotal() != written) {
                    if (m_threadDoneEvent.IsSet() || m_bQuitRequested)
                        return;
                    continue;
                }
                PurgeTelemetryGarbage(ring, held);
                return;
            }
            found = owned.data();
        } else {
            const ULONGLONG deadline = GetTickCount64() + kTelemetryPacketWaitMs;
            owned.assign(400, 0);
            transport->SetPacketLength(400);
            bool got = false;
            while (!got && GetTickCount64() < deadline) {
                int count = 0;
                const int result =
                    transport->GetPacket(reinterpret_cast<char*>(owned.data()), &count, 0, nullptr, 0);
                DebugTrace("CVek21Protocol::LookForTelemetryData - GetPacket() returned %ld\n",
                           static_cast<long>(result));
                if (result == 1 && count > 0) {
                    length = count > 400 ? 400 : count;
                    got = true;
                } else if (m_bQuitRequested || m_threadDoneEvent.IsSet()) {
                    break;
                } else {
                    Sleep(90);
                }
            }
            if (!got) {
                DebugTrace("CVek21Protocol::LookForTelemetryData - LookForPacketInRingBuffer [1] returned FALSE\n");
                return;
            }
            found = owned.data();
        }
        DebugTrace("CVek21Protocol::LookForTelemetryData - LookForPacketInRingBuffer [1] returned a packet (%.2s) of "
                   "length %ld @ %ld\n",
                   reinterpret_cast<const char*>(found), length, static_cast<long>(GetTickCount()));
        SVek21TelemetryQueueEntry entry;
        entry.tickCount = static_cast<int>(GetTickCount());
        const char type = GetTelemetryFrameType(found, length);
        // The raw telemetry window sees every frame taken, whole.
        if (HasRawTelemetrySink())
            TapRawTelemetry(found, static_cast<int>(length), type != 'X' ? 0 : -1,
                            type != 'X' ? static_cast<int>(length) - 1 : -1);
        // Entries hold 180 frame bytes: a longer frame of any kind is
        // dropped rather than cut or copied past the entry.
        if (type != 'X' && length <= SVek21TelemetryQueueEntry::kFrameSize) {
            entry.length = static_cast<int>(length);
            std::memcpy(entry.frame, found, static_cast<size_t>(length));
            TelemetryThreadNewPacket(entry);
            if (type == 'Y')
                m_bRax21TelemetrySeen = 1;
        }
        if (m_threadDoneEvent.IsSet() || m_bQuitRequested)
            return;
    }
    DebugTrace("CVek21Protocol::LookForTelemetryData - LowLevelComms object no longer connected\n");
}

int CVek21Protocol::LookForTelemetryData()
{
    CLowLevelComms* transport = GetCurrentTransport();
    if (transport == nullptr) {
        DebugTrace("CVek21Protocol::LookForTelemetryData - LowLevelComms object no longer exists\n");
        return 1;
    }
    DebugTrace("CVek21Protocol::LookForTelemetryData - Entered [pThis 0x%p\n", static_cast<void*>(this));
    TakeTelemetryFrames(transport);
    AdvanceTransport();
    DebugTrace("CVek21Protocol::LookForTelemetryData - Exited (%ld)\n", static_cast<long>(m_currentTransport.load()));
    return 1;
}

// ---- rebuilding the transports

void CVek21Protocol::BeginRestore()
{
    m_bRestoreInProgress = 1;
    m_bQuitRequested = 1;
    StopTelemetryThread();
    PumpWaitingMessages();
}

void CVek21Protocol::TearDownTransport(CLowLevelComms* transport)
{
    if (transport == nullptr)
        return;
    transport->SetStopFlag(1);
    transport->Disconnect();
    if (transport->AreThreadsRunning())
        transport->StopThreadsIfRunning();
    delete transport;
}

void CVek21Protocol::FinishRestore()
{
    m_bQuitRequested = 0;
    PumpWaitingMessages();
    if (!m_transports.empty())
        m_currentTransport = 0;
    if (!m_bCommsCancelled)
        StartTelemetryThread();
    m_bRestoreInProgress = 0;
    DebugTrace("Leaving CVek21Protocol::RestoreTelemetry()\r\n");
}

void CVek21Protocol::RestoreTelemetry(int deviceIndex, const char* deviceName)
{
    if (m_bRestoreInProgress)
        return;
    for (;;) {
        DebugTrace("Entered CVek21Protocol::RestoreTelemetry()\r\n");
        BeginRestore();
        const CLowLevelComms* first = FirstTransport();
        const int port = first != nullptr ? first->GetPortSettings().GetPort() : m_portSettings.GetPort();
        m_currentTransport = -1;
        for (CLowLevelComms* transport : m_transports)
            TearDownTransport(transport);
        m_transports.clear();
        if (deviceIndex == 0 && (m_transportType == kTransportUsb || m_transportType == kTransportBluetooth)) {
            // USB receivers and Bluetooth loggers are found and connected afresh.
            ConnectTelemetry(0, deviceName);
        } else if (CLowLevelComms* fresh =
                       CreateTransport(deviceIndex == 0 ? m_transportType : kTransportUsb)) {
            fresh->SetThreadPriority(m_transportThreadPriority);
            m_transports.push_back(fresh);
            InstallDataHook();
            // A serial link reconnects on its port; a USB device by its number.
            if (deviceIndex == 0)
                Connect(port, 0, deviceName);
            else
                Connect(deviceIndex, 1, deviceName);
        }
        FinishRestore();
        if (!m_bRestoreRequested || m_bCommsCancelled)
            return;
        m_bRestoreRequested = 0;
        deviceIndex = 0;
        deviceName = nullptr;
    }
}

void CVek21Protocol::RestoreBluetoothTelemetry()
{
    if (m_bRestoreInProgress)
        return;
    DebugTrace("Entered CVek21Protocol::RestoreBluetoothTelemetry() instance 0x%p\r\n", static_cast<void*>(this));
    BeginRestore();
    m_currentTransport = -1;
    // Only the lost loggers' transports go; the others keep their links.
    for (auto name = m_lostDevices.rbegin(); name != m_lostDevices.rend(); ++name) {
        for (auto it = m_transports.begin(); it != m_transports.end(); ++it) {
            if (*it != nullptr && (*it)->GetDeviceName() == name->GetString()) {
                TearDownTransport(*it);
                m_transports.erase(it);
                break;
            }
        }
    }
    const CPortInformation& s = m_portSettings;
    for (size_t k = m_lostDevices.size(); k-- > 0 && !m_bCommsCancelled;) {
        CLowLevelComms* fresh = CreateTransport(kTransportBluetooth);
        if (fresh == nullptr)
            continue;
        fresh->SetThreadPriority(m_transportThreadPriority);
        fresh->SetupCommunicationsPort(s.GetBaudRate(), s.GetAutobauding(), s.GetBinary(), s.GetStopBits(),
                                       s.GetByteSize(), s.GetFlowControl());
        if (fresh->Connect(0, 0, 0, m_lostDevices[k].GetString(), &m_bCancel)) {
            m_transports.push_back(fresh);
            m_lostDevices.erase(m_lostDevices.begin() + static_cast<std::ptrdiff_t>(k));
        } else {
            DropTransport(fresh);
        }
    }
    if (m_pEventSink)
        InstallDataHook();
    FinishRestore();
}
