/*
 * Carries packets to and from a Bluetooth device through a CBluetoothManager that Connect makes
 * for this transport. In threaded mode a reader thread, started by the first send or read, waits
 * on m_noticeFd for the manager's data notice and receives into the ring buffer, from which
 * GetPacket takes its bytes; otherwise GetPacket receives straight from the manager. A lost link
 * is only marked on the manager's thread, and the owner's next SendPacket or GetPacket calls
 * Disconnect. The ring buffer has to be in place before Connect.
 */
#include "kalvix/comms/bluetooth/bluetooth_comms.h"

#include "kalvix/comms/bluetooth/bluetooth_manager.h"
#include "kalvix/foundation/debug_trace.h"
#include "platform/win/clock.h"
#include "platform/win/thread_priority.h"

#include <algorithm>
#include <cstdio>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

// Gives the trace a number to tell transports apart, in the type that %08lx takes.
unsigned long BtInstance(const void* p)
{
    return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(p));
}

}  // namespace

// Waits for the given time while messages are still handled, so a caller on the user interface's
// thread does not freeze it. The time is checked between rounds: a round that finds many messages
// handles them all and can overrun it.
void ProcessMessageQueue(int ms, int* exitFlag)
{
    // A negative time would turn into a huge one in the unsigned comparison below.
    if (ms <= 0)
        return;
    const ULONGLONG start = GetTickCount64();
    while (GetTickCount64() - start < static_cast<ULONGLONG>(ms)) {
        // Fetched anew in each round, as there may be no pump. A pump that returns 0 ends just
        // this round; the wait goes on.
        ICommsMessagePump* pump = CommsMessagePump();
        while (pump != nullptr && pump->HasWaitingMessage())
            if (!pump->PumpWaitingMessage())
                break;
        // Tested after the messages, so a handler that has just set the flag ends the wait in the
        // same round.
        if (exitFlag != nullptr && *exitFlag) {
            std::printf("ProcessMessageQueue: exit triggered\n");
            return;
        }
        // Waits under 10 ms only yield the processor, since a sleep of 1 ms could take a large
        // share of them.
        Sleep(ms < 10 ? 0 : 1);
    }
}

// The descriptor lives as long as the transport and serves the readers of successive connections.
// Being non-blocking, neither the notice's write nor the reader's read can hang on it.
CLowLevelBluetoothComms::CLowLevelBluetoothComms() : m_noticeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    DebugTrace("CLowLevelBluetoothComms Start of Constructor.\r\n");
    DebugTrace("CLowLevelBTComms: Instance 0x%08lx created, counter now = %ld\n", BtInstance(this),
               static_cast<long>(TransportsAlive()));
}

// The order matters: the reader has to be gone before the event, the manager and the descriptor it
// uses are released. Setting m_bStop first makes the loops of GetPacket and NewGetPacket give up.
CLowLevelBluetoothComms::~CLowLevelBluetoothComms()
{
    DebugTrace("CLowLevelBluetoothComms Start of destructor.\r\n");
    m_bStop = 1;
    Disconnect();
    // A reader that outlived its stop is joined here, while what it uses
    // still exists.
    m_lingering.clear();
    DropDataEvent();
    DropManager();
    // Closed last, after DropManager has removed the callback that writes to it.
    if (m_noticeFd >= 0)
        close(m_noticeFd);
    DebugTrace("CLowLevelBluetoothComms End of destructor.\r\n");
}

// Gives up this transport's share of the manager. A reader that has not ended holds a share of its
// own, so the object can outlive the reset, already shut down.
void CLowLevelBluetoothComms::DropManager()
{
    if (!m_pBluetoothManager)
        return;
    DebugTrace("CLowLevelBTComms: Destroying Bluetooth Manager\n");
    // The manager's notice thread must not call back into this transport.
    m_pBluetoothManager->SetOnDisconnect(nullptr);
    m_pBluetoothManager->SetOnDataAvailable(nullptr);
    m_pBluetoothManager->Shutdown();
    m_pBluetoothManager.reset();
    DebugTrace("CLowLevelBTComms: Bluetooth Manager is now NULL\n");
}

// The ring buffer holds a bare pointer to the event, so it is detached before the event is freed.
void CLowLevelBluetoothComms::DropDataEvent()
{
    if (!m_pDataEvent)
        return;
    if (m_pRingBuffer)
        m_pRingBuffer->SetDataEvent(nullptr);
    m_pDataEvent.reset();
}

// Returns 1 when connected and 0 otherwise. Only the address and the cancel flag have an effect;
// port, flag and device kind are ignored. The reader is not started here but by the first
// SendPacket or NewGetPacket.
int CLowLevelBluetoothComms::Connect(int /*port*/, int /*flag*/, int /*deviceKind*/, const char* deviceAddress,
                                     int* cancelFlag)
{
    DebugTrace("CLowLevelBluetoothComms::Connect() Instance 0x%08lx\n", BtInstance(this));
    m_lastError.Clear();
    // An open transport answers 1 without looking at the address, so changing the device takes a
    // Disconnect first.
    if (m_bConnected)
        return 1;
    // The refusals from here to the address checks come before the transport is counted and so
    // have no count to take back.
    if (!m_pRingBuffer) {
        DebugTrace("CLowLevelBluetoothComms::Connect Failed - no ringbuffer\n");
        return 0;
    }
    if (deviceAddress == nullptr) {
        DebugTrace("CLowLevelBluetoothComms::Connect Failed - NULL device address\n");
        return 0;
    }
    if (*deviceAddress == '\0') {
        DebugTrace("CLowLevelBluetoothComms::Connect Failed - zero length device address\n");
        return 0;
    }
    auto cancelled = [cancelFlag] { return cancelFlag != nullptr && *cancelFlag != 0; };
    m_deviceName = deviceAddress;
    DebugTrace("CLowLevelBluetoothComms::Connect called with address %s\n", deviceAddress);
    m_deviceHandle = -1;
    m_bDeviceConnected = 0;
    m_bLinkLost = 0;
    // Counted while still connecting. Each exit below that leaves the transport unconnected has to
    // take the count back, or TransportsConnected stays too high.
    ChangeConnectedCount(1);
    DebugTrace("CLowLevelBluetoothComms: Instance 0x%08lx connecting, counter now = %ld\n", BtInstance(this),
               static_cast<long>(TransportsConnected()));
    // A transport that connected before releases its old manager (with its
    // server connection and threads) before it makes a new one.
    DropManager();
    m_pBluetoothManager = std::make_shared<CBluetoothManager>();
    // The new manager takes over the server settings of the application's manager; without one it
    // keeps its own defaults.
    if (CBluetoothManager* application = CBluetoothManager::ApplicationManager()) {
        m_pBluetoothManager->SetServerAddress(application->GetServerAddress());
        m_pBluetoothManager->SetServerPort(application->GetServerPort());
        m_pBluetoothManager->SetServerExe(application->GetServerExe());
        m_pBluetoothManager->SetServerFolder(application->GetServerFolder());
    }
    CBluetoothManager& manager = *m_pBluetoothManager;
    if (!manager.EnsureConnected()) {
        DebugTrace("CLowLevelBluetoothComms::Connect Failed to connect to BT Manager\n");
        DropManager();
        ChangeConnectedCount(-1);
        return 0;
    }
    if (!manager.IsAvailable(true)) {
        DebugTrace("CLowLevelBluetoothComms::Connect Failed, BT not available\n");
        DropManager();
        ChangeConnectedCount(-1);
        return 0;
    }
    // The handle -1 stands for no device. That branch skips the attempts and falls through to the
    // common end, which takes the count back and returns 0.
    m_deviceHandle = manager.GetDevice(deviceAddress);
    if (m_deviceHandle == -1) {
        if (cancelled())
            DebugTrace("CLowLevelBluetoothComms::Connect() - CBluetoothManager::Connect() Failed\n");
        else
            DebugTrace("CLowLevelBluetoothComms::Connect() - GetDevice() failed with error %u\n",
                       static_cast<unsigned>(manager.GetLastStatus()));
    } else if (cancelled()) {
        // The cancel came while the device was being looked up, so the handle is given back before
        // any attempt.
        DebugTrace("CLowLevelBluetoothComms::Connect() - pbCancelOperation set so quitting.\n");
        if (!manager.Disconnect(m_deviceHandle))
            DebugTrace("CLowLevelBluetoothComms::Connect() - BT disconnect() returned an error (%d).\n",
                       manager.GetLastError(m_deviceHandle));
        m_deviceHandle = -1;
        m_bConnected = 0;
        m_bDeviceConnected = 0;
        ChangeConnectedCount(-1);
        return 0;
    } else {
        int attempt = 0;
        while (attempt < kConnectAttempts) {
            // The pause comes before a repeat and not after the last failure: success on the third
            // attempt has cost two pauses, 2 seconds.
            if (attempt > 0)
                Sleep(1000);
            ++attempt;
            if (manager.Connect(m_deviceHandle)) {
                if (m_bThreaded) {
                    // An auto-reset event, not signalled at first: one successful wait in
                    // NewGetPacket uses the signal up.
                    m_pDataEvent = std::make_unique<CEvent>(FALSE, FALSE);
                    m_pRingBuffer->SetDataEvent(m_pDataEvent.get());
                }
                m_bConnected = 1;
                DebugTrace("CLowLevelBluetoothComms::Connect() - CBluetoothManager::Connect() Succeeded\n");
            } else if (cancelled()) {
                DebugTrace("CLowLevelBluetoothComms::Connect() - CBluetoothManager::Connect() Failed\n");
            } else {
                DebugTrace("CLowLevelBluetoothComms::Connect() - CBluetoothManager::Connect() Failed with error %u\n",
                           static_cast<unsigned>(manager.GetLastError(m_deviceHandle)));
            }
            // Looked at after success as well: a cancel that arrives during a successful attempt
            // ends the loop, but the connection stays and Connect returns 1.
            if (cancelled()) {
                DebugTrace("CLowLevelBluetoothComms::Connect() - pbCancelOperation set so quitting.\n");
                break;
            }
            if (m_bConnected)
                break;
        }
        DebugTrace(m_bConnected ? "CLowLevelBluetoothComms::Connect() succeeded after %d attempt(s)\n"
                                : "CLowLevelBluetoothComms::Connect() failed after %d attempt(s)\n",
                   attempt);
    }
    // Has to come before Purge, which does nothing while comms are disabled.
    m_bCommsEnabled = m_bConnected.load();
    if (m_bConnected) {
        m_bDeviceConnected = 1;
        // Drops what an earlier connection left in the manager and the ring buffer, so the first
        // packet read belongs to this one.
        Purge(0);
        manager.SetOnDisconnect(
            [this](const SBluetoothDisconnectNotice& notice) { return OnDeviceDisconnected(notice); });
    } else {
        ChangeConnectedCount(-1);
    }
    DebugTrace("CLowLevelBluetoothComms::Connect(%s) returning %d\n", deviceAddress, m_bConnected.load());
    return m_bConnected;
}

// Returns 1 in every case; errors are only traced. Called without a connection, it just disables
// comms, so a second call does no harm. The manager itself stays until the next Connect or the
// destructor.
int CLowLevelBluetoothComms::Disconnect()
{
    DebugTrace("CLowLevelBluetoothComms::Disconnect() Instance 0x%08lx\n", BtInstance(this));
    if (m_bConnected) {
        ChangeConnectedCount(-1);
        DebugTrace("CLowLevelBluetoothComms: Instance 0x%08lx disconnecting, counter now = %ld\n", BtInstance(this),
                   static_cast<long>(TransportsConnected()));
        // The reader is stopped before the device is let go, since it receives with the same
        // handle. WaitForThread gives -1 when there is no reader to join, which is no error here.
        if (m_bThreaded && m_bReaderStarted) {
            if (WaitForThread(10000) > 0)
                DebugTrace("CLowLevelBluetoothComms::Disconnect() - WaitForThreads() returned an error.\n");
            // Cleared so that the first send or read after the next Connect starts a new reader.
            m_bReaderStarted = 0;
            DropDataEvent();
        }
        if (m_deviceHandle != -1 && m_pBluetoothManager) {
            // A lost link has no device left to disconnect.
            if (!m_bLinkLost && !m_pBluetoothManager->Disconnect(m_deviceHandle))
                DebugTrace("CLowLevelBluetoothComms::Disconnect() - BT disconnect() returned an error (%d).\n",
                           m_pBluetoothManager->GetLastError(m_deviceHandle));
            m_deviceHandle = -1;
        }
        m_bConnected = 0;
        m_bDeviceConnected = 0;
        Sleep(100);
    }
    m_bCommsEnabled = 0;
    return 1;
}

// Only wakes the reader, which asks the manager for the data itself; the notice's content is not
// used.
int CLowLevelBluetoothComms::OnDataAvailable(const SBluetoothDataNotice& /*notice*/)
{
    const uint64_t one = 1;
    // An eventfd takes exactly 8 bytes and adds them to its counter. The result can be ignored: a
    // full counter refuses the write, but then the descriptor is readable anyway.
    [[maybe_unused]] ssize_t n = write(m_noticeFd, &one, sizeof one);
    return 0;
}

int CLowLevelBluetoothComms::OnDeviceDisconnected(const SBluetoothDisconnectNotice& notice)
{
    // Runs on a thread of the manager, which delivers the replies a
    // disconnect would wait for: here the link is only marked lost. The
    // owner's thread disconnects when it next uses the transport.
    CBluetoothManager::ForwardDisconnect(notice.name, notice.address);
    m_bLinkLost = 1;
    m_bCommsEnabled = 0;
    return 0;
}

// The serial settings have no effect on this transport; they are traced and accepted.
int CLowLevelBluetoothComms::SetupCommunicationsPort(int baud, int autobauding, int binary, int stopBits,
                                                     int byteSize, int flowControl)
{
    DebugTrace("CLowLevelBluetoothComms::SetupCommunicationsPort(%d, %d, %d, %d, %d, %d)\n", baud, autobauding,
               binary, stopBits, byteSize, flowControl);
    return 1;
}

// Returns 1 even when there is nothing to purge. A readOnly other than 0 spares the manager's side
// and empties just the ring buffer.
int CLowLevelBluetoothComms::Purge(int readOnly)
{
    DebugTrace("CLowLevelBluetoothComms::Purge() Instance 0x%08lx\n", BtInstance(this));
    if (!m_bConnected || !m_bCommsEnabled)
        return 1;
    if (readOnly == 0 && m_deviceHandle != -1 && m_pBluetoothManager)
        m_pBluetoothManager->Purge(m_deviceHandle);
    if (m_pRingBuffer && m_pRingBuffer->GetCount() > 0)
        m_pRingBuffer->Discard(-1);
    return 1;
}

// Returns what the manager's Send returns, or 0 when nothing was sent because the transport is
// unusable or the channel stayed busy.
int CLowLevelBluetoothComms::SendPacket(const char* data, int length)
{
    DebugTrace("CLowLevelBluetoothComms::SendPacket() Instance 0x%08lx\n", BtInstance(this));
    // The manager's thread has only marked the link as lost. The Disconnect belongs to this
    // thread, and the test below then fails the send.
    if (m_bLinkLost && m_bConnected)
        Disconnect();
    if (!m_bConnected) {
        DebugTrace("CLowLevelBluetoothComms::SendPacket() Failed - not connected\n");
        return 0;
    }
    if (!m_bCommsEnabled) {
        DebugTrace("CLowLevelBluetoothComms::SendPacket() Failed - comms disabled\n");
        return 0;
    }
    if (m_deviceHandle == -1 || !m_pBluetoothManager) {
        DebugTrace("CLowLevelBluetoothComms::SendPacket() Failed - invalid bt handle\n");
        return 0;
    }
    DebugTrace("CLowLevelBluetoothComms::SendPacket Enter (%.8s)\n", data);
    // Started before sending, so that a reader is there for the answer.
    if (m_bThreaded && !m_bReaderStarted)
        StartThread();
    const int limit = m_bThreaded ? 100 : 1000;
    const ULONGLONG start = GetTickCount64();
    DebugTrace("CLowLevelBluetoothComms::SendPacket Enter @ %u (timeout = %d, %d)\n", static_cast<unsigned>(start),
               m_packetTimeout, limit);
    bool timedOut = false;
    // Messages are handled in slices of 10 ms while another request holds the manager. Once the
    // limit is reached the send fails, even if the channel became free during the last slice.
    while (m_pBluetoothManager->IsBusy() && !timedOut) {
        ProcessMessageQueue(10, nullptr);
        timedOut = GetTickCount64() - start >= static_cast<ULONGLONG>(limit);
    }
    if (m_pBluetoothManager->IsBusy() || timedOut) {
        DebugTrace("CLowLevelBluetoothComms::SendPacket channel busy timeout\n");
        return 0;
    }
    int sent = 0;
    const int result = m_pBluetoothManager->Send(m_deviceHandle, data, length, &sent, limit);
    // A short send is traced only; the caller still gets the result of Send.
    if (sent < length)
        DebugTrace("CLowLevelBluetoothComms::SendPacket send only sent %ld of %d bytes (%d)\n",
                   static_cast<long>(sent), length, m_pBluetoothManager->GetLastError(m_deviceHandle));
    DebugTrace("CLowLevelBluetoothComms::SendPacket returning %ld\n", static_cast<long>(result));
    return result;
}

// Hands out at most one packet length: with 100 bytes held and a length of 64 it asks for 64. An
// empty ring returns 0 and leaves count untouched, so NewGetPacket clears it beforehand.
int CLowLevelBluetoothComms::TakeFromRing(char* buffer, int* count)
{
    const int held = m_pRingBuffer->GetCount();
    if (held <= 0)
        return 0;
    *count = m_pRingBuffer->Read(buffer, std::min(m_packetLength, held));
    DebugTrace("CLowLevelBluetoothComms::NewGetPacket  - %ld available in ringbuffer, returning %ld\n",
               static_cast<long>(held), static_cast<long>(*count));
    return *count > 0 ? 1 : 0;
}

// Makes one bounded try for data and returns 1 if some came; GetPacket repeats it until its own
// timeout.
int CLowLevelBluetoothComms::NewGetPacket(char* buffer, int* count, int /*reserved*/, int* cancelFlag)
{
    DebugTrace("CLowLevelBluetoothComms::NewGetPacket - GetPacket (m_bConnected = %d)\n", m_bConnected.load());
    *count = 0;
    int result = 0;
    auto stopAsked = [&] { return (cancelFlag != nullptr && *cancelFlag) || m_bStop.load(); };
    if (m_bConnected && m_bCommsEnabled && m_deviceHandle != -1 && m_pBluetoothManager) {
        if (m_bThreaded) {
            if (!m_bReaderStarted)
                StartThread();
            // Two waits of 100 ms at most, so a cancel or stop is noticed in between. Bytes
            // already in the ring skip the wait. The event may be left over from data taken
            // earlier; then the ring is empty and the call returns 0.
            for (int slice = 0; slice < 2 && !stopAsked() && result == 0; ++slice) {
                if (m_pRingBuffer->GetCount() > 0 || (m_pDataEvent && m_pDataEvent->Lock(100))) {
                    result = TakeFromRing(buffer, count);
                    break;
                }
                if (slice == 1) {
                    DebugTrace("CLowLevelBluetoothComms::NewGetPacket - WaitForSingleObject() timed out\n");
                    // One last look, for bytes that came in just as the wait ran out.
                    result = TakeFromRing(buffer, count);
                }
            }
        } else {
            // Without a reader, only what the manager already reports as available is asked for;
            // with nothing there the loop is skipped and the call returns at once.
            int want = std::min(m_packetLength, m_pBluetoothManager->GetBytesAvailable(m_deviceHandle));
            int timeout = 100, tries = 5, sum = 0;
            while (want > 0 && tries > 0 && !stopAsked()) {
                int got = 0;
                if (m_pBluetoothManager->Receive(m_deviceHandle, buffer + sum, want, &got, timeout) > 0) {
                    sum += got;
                    want -= got;
                    // Once bytes have come, the rest gets a short wait and no repeat. With 40
                    // wanted and 30 received, one more Receive asks for 10; if it fails, the 30
                    // are returned.
                    timeout = 12;
                    tries = 1;
                    if (want == 0)
                        break;
                    // Error 258 alone is tried again, up to five Receive calls while nothing has
                    // come; any other error ends the loop.
                    Sleep(10);
                } else if (m_pBluetoothManager->GetLastError(m_deviceHandle) == 258 && --tries > 0) {
                    Sleep(10);
                } else {
                    break;
                }
            }
            *count = sum;
            result = sum > 0 && !stopAsked() ? 1 : 0;
        }
    }
    DebugTrace("CLowLevelBluetoothComms::NewGetPacket returning %ld\n", static_cast<long>(result));
    return result;
}

// Waits for data until the packet timeout, a cancel, a stop or the loss of the link. Count may be
// null; a null buffer reads nothing. The result is 1 only if bytes came and no cancel is set.
int CLowLevelBluetoothComms::GetPacket(char* buffer, int* count, int traceWait, int* cancelFlag, int /*pollMs*/)
{
    DebugTrace("CLowLevelBluetoothComms::GetPacket - GetPacket (m_bConnected = %d)\n", m_bConnected.load());
    DebugTrace("                                   - PacketLength = %ld, Timeout = %ld\n",
               static_cast<long>(m_packetLength), static_cast<long>(m_packetTimeout));
    int dummy = 0;
    int& got = count != nullptr ? *count : dummy;
    got = 0;
    if (m_bConnected && m_bCommsEnabled && buffer != nullptr) {
        // Negative timeouts are raised to 0 before the cast, which would make them huge. The value
        // -1 means no deadline, by the test in the loop; 0 still allows one read.
        const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(std::max(m_packetTimeout, 0));
        bool passed = false;
        bool stop = false;
        // The first bytes end the wait, even if they are fewer than a packet. OnDeviceDisconnected
        // clears m_bCommsEnabled, which ends it for a lost link too.
        while (got == 0 && !passed && !stop && m_bCommsEnabled) {
            if (!PumpMessages())
                break;
            NewGetPacket(buffer, &got, 0, cancelFlag);
            // Checked after the read, so data that arrives right at the deadline is still
            // returned.
            if (got < m_packetLength && m_packetTimeout != -1 && GetTickCount64() >= deadline) {
                passed = true;
                if (traceWait)
                    DebugTrace("CLowLevelBluetoothComms::GetPacket(): Timedout @ %ld\n",
                               static_cast<long>(GetTickCount64()));
            }
            stop = (cancelFlag != nullptr && *cancelFlag) || m_bStop.load();
            if (got == 0 && !passed && !stop)
                Sleep(50);
        }
    }
    // A link lost during the wait is closed here, on the owner's thread.
    if (m_bLinkLost && m_bConnected)
        Disconnect();
    const int result = got > 0 && !(cancelFlag != nullptr && *cancelFlag) ? 1 : 0;
    DebugTrace("CLowLevelBluetoothComms::GetPacket returning %ld (%ld bytes)\n", static_cast<long>(result),
               static_cast<long>(got));
    if (result)
        DebugHexDump(buffer, got, 16, 1, nullptr, 1);
    return result;
}

int CLowLevelBluetoothComms::AreThreadsRunning()
{
    return IsReaderRunning();
}

// Returns 1 only if this call started the reader; 0 means it was running already or could not be
// started.
int CLowLevelBluetoothComms::StartThreadsIfStopped()
{
    return AreThreadsRunning() ? 0 : StartThread();
}

// Returns 0 when no reader runs, otherwise the result of WaitForThread.
int CLowLevelBluetoothComms::StopThreadsIfRunning()
{
    return AreThreadsRunning() ? WaitForThread(10000) : 0;
}

// Returns 1 once the reader has reported its start, and 0 in unthreaded mode, without a manager or
// after a failed start.
int CLowLevelBluetoothComms::StartThread()
{
    if (!m_bThreaded || !m_pBluetoothManager)
        return 0;
    // Set by every attempt: a failed start is not retried before the next
    // Disconnect.
    m_bReaderStarted = 1;
    // The reader gets its own share of the manager, so DropManager cannot free the object under a
    // reader that is slow to end.
    std::shared_ptr<CBluetoothManager> manager = m_pBluetoothManager;
    const ReaderStart start = StartReaderRun(
        [this, manager](std::shared_ptr<ThreadRun> run, std::shared_ptr<CEvent> started) {
            ReaderProc(run, started, manager);
        },
        200);
    if (start == ReaderStart::kStarted)
        return 1;
    DebugTrace(start == ReaderStart::kNoThread
                   ? "CLowLevelBluetoothComms::StartThread - Reader thread is NULL\n"
                   : "CLowLevelBluetoothComms::StartThread - WaitForSingleObject() returned WAIT_TIMEOUT\n");
    // A thread that reported too late may still be running, so it is told to stop and waited for
    // as in Disconnect.
    WaitForThread(10000);
    return 0;
}

// Returns -1 if there is no reader to join, so callers test for values above 0 to find an error.
int CLowLevelBluetoothComms::WaitForThread(int ms)
{
    DebugTrace("CLowLevelBluetoothComms::WaitForThread() Instance 0x%08lx\n", BtInstance(this));
    if (!m_pRun || !m_pRun->reader.joinable())
        return -1;
    // A reader that does not end is told to leave and freed once it has
    // ended; it keeps its manager until then.
    const int result = CLowLevelComms::WaitForThreads(ms);
    if (result == static_cast<int>(WAIT_TIMEOUT))
        DebugTrace("CLowLevelBluetoothComms::WaitForThread - Reader/Status Thread didn't exit.\n");
    return result;
}

void CLowLevelBluetoothComms::ReaderPass(CBluetoothManager& manager, const ThreadRun& run, char* buffer)
{
    // A notice often comes while the request that caused it is still
    // finishing: the read waits for the manager (it would be refused while
    // busy and the data would wait for the next poll a second later).
    for (int waited = 0; manager.IsBusy() && waited < 1000 && !IsStopping(run); waited += 5) {
        // Sleeps on the run's stop descriptor, so a stop ends the pause at once. 200 pauses of 5
        // ms make up the limit of one second, after which the read is tried anyway.
        pollfd done = {run.doneFd, POLLIN, 0};
        poll(&done, 1, 5);
    }
    DebugTrace("CLowLevelBluetoothComms::ReaderProc - requesting %d bytes\n", kReadRequestSize);
    int got = 0;
    manager.Receive(m_deviceHandle, buffer, kReadRequestSize, &got, 100);
    // No bytes and status 0 is the normal outcome of a poll that found nothing; only another
    // status is recorded as an error.
    if (got <= 0) {
        if (const int status = manager.GetLastStatus()) {
            RecordError(status);
            DebugTrace("CLowLevelBluetoothComms::ReaderProc - Receive failed (%d)\n", status);
        }
        return;
    }
    DebugTrace("CLowLevelBluetoothComms::ReaderProc - Read %d bytes from BT to ringbuffer\n", got);
    if (!WriteToRingBuffer(buffer, got, run))
        DebugTrace("CLowLevelBluetoothComms::ReaderProc - Write to ringbuffer failed!\n");
}

// Body of the reader thread. The shared pointers are taken by value, so run, event and manager
// live until the thread is done with them.
void CLowLevelBluetoothComms::ReaderProc(std::shared_ptr<ThreadRun> run, std::shared_ptr<CEvent> started,
                                         std::shared_ptr<CBluetoothManager> manager)
{
    DebugTrace("CLowLevelBluetoothComms::ReaderProc - thread starting (pThis = 0x%p)\n", static_cast<void*>(this));
    SetCurrentThreadPriority(m_threadPriority);
    // Signalled before the first read, because StartThread waits for it with a limit of 200.
    started->SetEvent();
    manager->SetOnDataAvailable([this](const SBluetoothDataNotice& notice) { return OnDataAvailable(notice); });
    DebugTrace("CLowLevelBluetoothComms::ReaderProc - onDataAvailable Connected\n");
    char buffer[kReadRequestSize];
    int failures = 0;
    try {
        while (!IsStopping(*run)) {
            short revents = 0;
            // After 1000 ms without a notice the reader reads all the same, so data whose notice
            // was missed waits about a second at most.
            const ThreadWait wait = WaitForRun(*run, m_noticeFd, 1000, failures, revents);
            if (wait == ThreadWait::kStop) {
                DebugTrace("CLowLevelBluetoothComms::ReaderProc - Got ThreadDone event\n");
                break;
            }
            if (wait == ThreadWait::kReady) {
                DebugTrace("CLowLevelBluetoothComms::ReaderProc - Got DataReady event\n");
                uint64_t value = 0;
                // Reading resets the counter to 0, so two notices in a row lead to one pass. Left
                // unread, it would keep the descriptor ready and the loop would spin.
                [[maybe_unused]] ssize_t n = read(m_noticeFd, &value, sizeof value);
            }
            // A lost link leaves the thread waiting without reading until the owner's Disconnect
            // stops it.
            if (m_deviceHandle != -1 && !m_bLinkLost)
                ReaderPass(*manager, *run, buffer);
        }
    } catch (const std::exception& e) {
        // Nothing above the thread could handle it: it is recorded and the
        // thread ends.
        DebugTrace("CLowLevelBluetoothComms::ReaderProc - has thrown an exception\n");
        m_readerFailure = e.what();
        RecordError(-1);
    } catch (...) {
        DebugTrace("CLowLevelBluetoothComms::ReaderProc - has thrown an exception\n");
        m_readerFailure = "unknown exception";
        RecordError(-1);
    }
    DebugTrace("CLowLevelBluetoothComms::ReaderProc - thread ending (pThis = 0x%p)\n", static_cast<void*>(this));
    DebugTrace("CLowLevelBluetoothComms::ReaderProc - calling SetOnDataAvailable() with NULL\n");
    // Removed before the end is reported, on the reader's own manager. Connect makes a new
    // manager, so a late reader cannot remove the callback of its successor.
    manager->SetOnDataAvailable(nullptr);
    DebugTrace("CLowLevelBluetoothComms::ReaderProc - onDataAvailable Disconnected\n");
    // The last step, after the final use of the transport, and reached after an exception as well.
    run->readerEnded.SetEvent();
}
