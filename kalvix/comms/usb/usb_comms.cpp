/*
 * Carries packets to and from a device over USB. Connect finds a device path and USBConnect opens
 * it, sets up an FTDI chip if there is one and starts the reader thread. That thread puts incoming
 * bytes in the ring buffer, whose data event wakes NewGetPacket; GetPacket repeats that until
 * data, time-out or cancel. SendPacket writes to the interface directly. The interface is shared
 * with the reader, so it lives until both sides have let go of it.
 */
#include "kalvix/comms/usb/usb_comms.h"

#include "kalvix/comms/usb/usb_devices.h"
#include "kalvix/comms/usb/usb_interface.h"
#include "kalvix/foundation/debug_trace.h"
#include "platform/win/clock.h"
#include "platform/win/thread_priority.h"

#include <algorithm>
#include <cstdio>

namespace {

// Eighths of the baud divisor as the FTDI chip codes them.
constexpr unsigned short kFtdiFractionCodes[8] = {0, 3, 2, 4, 1, 5, 6, 7};

}  // namespace

CLowLevelUSBComms::CLowLevelUSBComms()
{
    m_portSettings.SetModeWord(0);
}

CLowLevelUSBComms::~CLowLevelUSBComms()
{
    // The stop flag goes up first, so a running reader is already on its way out when Disconnect
    // waits for it.
    m_bStop = 1;
    Disconnect();
}

// Kind 0 looks for a logger and kind 1 for another device; other kinds fail. The generation found
// here is not passed on, because USBConnect asks for it again by path. The port number is only
// traced.
int CLowLevelUSBComms::Connect(int port, int /*flag*/, int deviceKind, const char* devicePath, int* /*cancelFlag*/)
{
    DebugTrace("CLowLevelUSBComms::USBConnect(%d)\r\n", port);
    std::string path = devicePath != nullptr ? devicePath : "";
    int generation = 0;
    if (deviceKind == 0) {
        if (!FindLogger(&generation, path))
            return 0;
    } else if (deviceKind == 1) {
        if (!FindOtherDevice(&generation, &path))
            return 0;
    } else {
        return 0;
    }
    return USBConnect(path);
}

// Returns 1 at once when already connected, whatever the path. Otherwise each early return before
// the open leaves the transport unconnected.
int CLowLevelUSBComms::USBConnect(const std::string& path)
{
    m_lastError.Clear();
    if (m_bConnected)
        return 1;
    if (!m_pRingBuffer || path.empty())
        return 0;
    m_bNewProtocol = 0;
    m_bReaderThread = 0;
    m_bConfigured = 0;
    m_ftdiChipType = 0;
    m_bDeviceGone = 0;
    int generation = 0;
    if (!::GetDriverGeneration(path, &generation) || generation == 0)
        return 0;
    m_devicePath = path;
    m_driverGeneration = generation;
    m_productId = GetProductId(path);
    DebugTrace("CLowLevelUSBComms::USBConnect(\"%s\")\r\n", path.c_str());
    m_pInterface.reset(CreateUSBInterface(generation, m_productId));
    if (!m_pInterface) {
        DebugTrace("CLowLevelUSBComms::USBConnect failed to create USB interface object!\r\n");
        return 0;
    }
    m_bNewProtocol = m_pInterface->UsesNewProtocol();
    m_bReaderThread = m_pInterface->UsesReaderThread();
    DebugTrace("USB Comms config - Using V%.1d Driver, UsingNewProtocol = %d, UsingReaderThread = %d\r\n", generation,
               m_bNewProtocol, m_bReaderThread);
    m_ftdiChipType = ::GetFtdiChipType(path);
    if (m_ftdiChipType != 0)
        DebugTrace("USB Comms config - Using FTDI %d chip\r\n", m_ftdiChipType);
    // Checked before the connected count is raised, so this return has nothing to take back.
    if (!m_bNewProtocol)
        return 0;
    // Counted before the open; each failure below takes the one back, and Disconnect does so after
    // a success.
    ChangeConnectedCount(1);
    DebugTrace("CLowLevelUSBComms: Instance 0x%08lx connecting, counter now = %ld\r\n",
               static_cast<unsigned long>(reinterpret_cast<uintptr_t>(this)), static_cast<long>(TransportsConnected()));
    m_pInterface->SetRingBuffer(m_pRingBuffer.get());
    if (m_pInterface->Open(path, m_ftdiChipType)) {
        DebugTrace("CLowLevelUSBComms: m_pUSBInterface->Open succeeded\r\n");
        // An auto-reset event: each successful wait uses up the signal, which NewGetPacket's
        // quiet-line loop depends on.
        m_pDataEvent = std::make_unique<CEvent>(FALSE, FALSE);
        m_pRingBuffer->SetDataEvent(m_pDataEvent.get());
        m_bConnected = 1;
    } else {
        DebugTrace("CLowLevelUSBComms::USBConnect USB interface Open failed\r\n");
        ChangeConnectedCount(-1);
    }
    m_bCommsEnabled = m_bConnected.load();
    if (!m_bConnected)
        return 0;
    if (m_ftdiChipType != 0) {
        int latency = 255;
        // Only a 232 chip is sent the line settings, and it gets a latency of 50 where other FTDI
        // chips get 255.
        if (m_ftdiChipType == 232) {
            ApplyFtdiSettings();
            latency = 50;
        }
        SetLatencyTimer(latency);
    }
    m_bConfigured = 1;
    // Third-generation drivers need a moment before the first purge.
    if (m_driverGeneration == 3)
        Sleep(100);
    // Needs m_bConnected set, as Purge does nothing without it. The argument 1 limits it to the
    // ring buffer and leaves the device's pipe alone.
    Purge(1);
    if (m_ftdiChipType != 0) {
        const char zero = 0;
        unsigned written = 0;
        m_portLock.Lock();
        // The result is not looked at, so a failed write here does not stop the connection.
        m_pInterface->Write(kUsbPipeWrite, &zero, 1, &written, 1000);
        m_portLock.Unlock();
    }
    // Connecting succeeds only with a running reader; an interface that uses none also ends in the
    // cleanup below.
    if (m_bReaderThread) {
        if (StartThread())
            return 1;
    }
    // The reader did not start: the transport stays closed.
    WaitForThread(10000);
    DropDataEvent();
    m_bConnected = 0;
    ChangeConnectedCount(-1);
    m_bCommsEnabled = 0;
    return 0;
}

// The ring buffer holds a bare pointer to the event, so it is detached before the event is freed.
void CLowLevelUSBComms::DropDataEvent()
{
    if (!m_pDataEvent)
        return;
    if (m_pRingBuffer)
        m_pRingBuffer->SetDataEvent(nullptr);
    m_pDataEvent.reset();
}

// Returns 1 when a connection was closed and 0 when there was none, so a second call does no harm
// to the connected count.
int CLowLevelUSBComms::Disconnect()
{
    if (!m_bConnected) {
        m_bCommsEnabled = 0;
        return 0;
    }
    ChangeConnectedCount(-1);
    DebugTrace("CLowLevelUSBComms: Instance 0x%08lx disconnecting, counter now = %ld\r\n",
               static_cast<unsigned long>(reinterpret_cast<uintptr_t>(this)), static_cast<long>(TransportsConnected()));
    // Cleared before the wait, so SendPacket and GetPacket calls made from here on are refused.
    m_bConnected = 0;
    bool readerEnded = true;
    if (m_bReaderThread && m_bThreadStarted) {
        // Only a positive result, such as WAIT_TIMEOUT, means the reader is still running. The -1
        // for no thread to wait for counts as ended.
        if (WaitForThread(10000) > 0) {
            DebugTrace("CLowLevelComms::Disconnect() - WaitForThreads() returned an error.\r\n");
            readerEnded = false;
        }
        m_bThreadStarted = 0;
        DropDataEvent();
    }
    // A reader still running keeps the device open until it ends; it holds
    // the interface and frees it then.
    if (m_pInterface && readerEnded)
        m_pInterface->Close(m_bDeviceGone.load());
    m_pInterface.reset();
    m_bConfigured = 0;
    m_bCommsEnabled = 0;
    return 1;
}

int CLowLevelUSBComms::AreThreadsRunning()
{
    return IsReaderRunning();
}

// Returns 0 both when the reader was already running and when it could not be started.
int CLowLevelUSBComms::StartThreadsIfStopped()
{
    return AreThreadsRunning() ? 0 : StartThread();
}

int CLowLevelUSBComms::StopThreadsIfRunning()
{
    return AreThreadsRunning() ? WaitForThread(10000) : 0;
}

// Returns 1 once the reader has reported that it runs. The interface must exist and be one that
// uses a reader.
int CLowLevelUSBComms::StartThread()
{
    if (!m_bReaderThread || !m_pInterface)
        return 0;
    // Stays set even if the start fails, so SendPacket and NewGetPacket do not try again with each
    // call. Disconnect clears it.
    m_bThreadStarted = 1;
    // The lambda takes its own reference, so the interface outlives m_pInterface.reset() while the
    // reader still uses it.
    std::shared_ptr<CUSBInterface> usb = m_pInterface;
    const ReaderStart start = StartReaderRun(
        [this, usb](std::shared_ptr<ThreadRun> run, std::shared_ptr<CEvent> started) { ReaderProc(run, started, usb); },
        2000);
    if (start == ReaderStart::kStarted)
        return 1;
    if (start == ReaderStart::kNoThread) {
        DebugTrace("CLowLevelUSBComms::StartThread - Reader thread is NULL\r\n");
    } else {
        DebugTrace("CLowLevelUSBComms::StartThread - WaitForSingleObject() returned WAIT_TIMEOUT\r\n");
        RecordError(static_cast<int>(kUsbResultTimedOut));
    }
    // After a time-out the thread may exist and still be starting, so it is told to leave. With no
    // thread this returns at once.
    WaitForThread(10000);
    return 0;
}

// Returns -1 when there is no thread to join, otherwise what the base reports.
int CLowLevelUSBComms::WaitForThread(int ms)
{
    if (!m_pRun || !m_pRun->reader.joinable())
        return -1;
    // The base never suspends a reader that does not end: it is told to
    // leave and freed once it has ended.
    const int result = CLowLevelComms::WaitForThreads(ms);
    if (result == static_cast<int>(WAIT_TIMEOUT))
        DebugTrace("CLowLevelUSBComms::WaitForThread - Reader/Status Thread didn't exit.\r\n");
    return result;
}

void CLowLevelUSBComms::DeliverRead(char* buffer, unsigned count, const ThreadRun& run)
{
    // FTDI chips put two status bytes at the head of each 64-byte packet, so a full read carries
    // 62 bytes of data. A read of status alone comes to 0 and must not reach the ring buffer as
    // data.
    if (m_ftdiChipType != 0)
        count = CUSBInterface::StripFtdiStatus(buffer, count);
    if (count == 0)
        return;
    if (!WriteToRingBuffer(buffer, static_cast<int>(count), run))
        DebugTrace("CLowLevelUSBComms::ReaderProc - Thread failed to write %d bytes to ringbuffer\r\n",
                   static_cast<int>(count));
}

// Runs on the reader thread. It works with its own references to the run and the interface, so
// neither can be freed under it.
void CLowLevelUSBComms::ReaderProc(std::shared_ptr<ThreadRun> run, std::shared_ptr<CEvent> started,
                                   std::shared_ptr<CUSBInterface> usb)
{
    DebugTrace("CLowLevelUSBComms::ReaderProc - thread starting (pThis = 0x%p)\r\n", static_cast<void*>(this));
    SetCurrentThreadPriority(m_threadPriority);
    // StartThread is waiting for this before it reports success.
    started->SetEvent();
    int failures = 0;
    char buffer[64];
    while (!IsStopping(*run)) {
        unsigned got = 0;
        m_portLock.Lock();
        // The port lock is held for the length of the read. The limit of 200 ms lets other users
        // of the lock in and has the stop flag checked again on a quiet line.
        const unsigned result = usb->Read(kUsbPipeRead, buffer, sizeof buffer, &got, 200);
        m_portLock.Unlock();
        if (result == kUsbResultOk) {
            DeliverRead(buffer, got, *run);
        } else if (result == kUsbResultTimedOut || result == kUsbResultPending) {
            continue;
        } else if (result == kUsbResultAborted) {
            DebugTrace("CLowLevelUSBComms::ReaderProc - Read aborted\r\n");
        } else if (result == kUsbResultDeviceLost || result == kUsbResultDeviceRemoved) {
            RecordError(static_cast<int>(result));
            DebugTrace("CLowLevelUSBComms::ReaderProc - GetResult failed [%08lX]\r\n", static_cast<unsigned long>(result));
            // Disconnect hands this flag to the interface's Close. The frame written next travels
            // through the ring buffer like received data, so a waiting GetPacket returns with it
            // instead of timing out.
            m_bDeviceGone = 1;
            if (!WriteToRingBuffer(kUsbDeviceGoneFrame, 8, *run))
                DebugTrace("CLowLevelUSBComms::ReaderProc - Thread failed to write %d bytes to ringbuffer\r\n", 8);
            break;
        } else {
            RecordError(static_cast<int>(result));
            DebugTrace("CLowLevelUSBComms::ReaderProc - GetResult failed [%08lX]\r\n", static_cast<unsigned long>(result));
            // Counted over the whole run: a good read does not set it back, and the third failure
            // ends the thread.
            if (++failures >= 3) {
                DebugTrace("CLowLevelUSBComms::ReaderProc - Reader thread exiting because of too many failures\r\n");
                break;
            }
        }
    }
    DebugTrace("CLowLevelUSBComms::ReaderProc - thread ending (pThis = 0x%p)\r\n", static_cast<void*>(this));
    // Set last, after the final use of this object, since whoever waits for it may go on to free
    // things.
    run->readerEnded.SetEvent();
}

// Returns 1 or 0, never the interface's own result. A missing reader is started first, so that the
// answer to the packet can be received.
int CLowLevelUSBComms::SendPacket(const char* data, int length)
{
    if (!m_bConnected || !m_bCommsEnabled || !m_pInterface)
        return 0;
    DebugTrace("CLowLevelUSBComms::SendPacket Enter\r\n");
    int result = 0;
    if (m_bNewProtocol) {
        if (!m_bThreadStarted)
            StartThread();
        unsigned written = 0;
        result = m_pInterface->Write(kUsbPipeWrite, data, length, &written, 1000);
    }
    DebugTrace("CLowLevelUSBComms::SendPacket returning %ld\r\n", static_cast<long>(result));
    if (!result) {
        DebugTrace("CLowLevelUSBComms::SendPacket resetting write pipe\r\n");
        // Resets the pipe after a failed write, before the caller can try again.
        ResetUSBPipe(kUsbPipeWrite);
    }
    return result ? 1 : 0;
}

// Makes one attempt and returns 1 if it has bytes. It hands over at most m_packetLength of them
// and leaves the rest in the ring buffer for the next call.
int CLowLevelUSBComms::NewGetPacket(char* buffer, int* count, int /*reserved*/)
{
    DebugTrace("CLowLevelUSBComms::NewGetPacket - GetPacket (m_bConnected = %d)\r\n", m_bConnected.load());
    *count = 0;
    int result = 0;
    if (m_bConnected && m_bCommsEnabled && m_pDataEvent) {
        if (!m_bThreadStarted)
            StartThread();
        // Wait for the first bytes, then until the line has been quiet for
        // 12 ms.
        DWORD wait = 100;
        // Signals at 0, 5 and 10 ms end the loop at about 22 ms, 12 ms after the last. With no
        // signal it ends after 100 ms.
        while (m_pDataEvent->Lock(wait)) {
            DebugTrace("CLowLevelUSBComms::NewGetPacket WaitForSingleObject() signaled\r\n");
            wait = 12;
        }
        DebugTrace("CLowLevelUSBComms::NewGetPacket - WaitForSingleObject() timed out\r\n");
        // The count decides, not the event, so bytes left over from an earlier call are returned
        // even if nothing new came in.
        const int held = m_pRingBuffer->GetCount();
        if (held > 0) {
            *count = m_pRingBuffer->Read(buffer, std::min(m_packetLength, held));
            DebugTrace("CLowLevelUSBComms::NewGetPacket  - %ld available, returning %ld\r\n", static_cast<long>(held),
                       static_cast<long>(*count));
            result = 1;
        }
    }
    DebugTrace("CLowLevelUSBComms::NewGetPacket returning %ld\r\n", static_cast<long>(result));
    return result;
}

// Returns 1 with the byte count in count, or 0 on time-out, cancel or a closed transport. A
// time-out of -1 waits without limit; 0 makes a single attempt.
int CLowLevelUSBComms::GetPacket(char* buffer, int* count, int reserved, int* cancelFlag, int /*pollMs*/)
{
    DebugTrace("CLowLevelUSBComms::GetPacket - GetPacket (m_bConnected = %d)\r\n", m_bConnected.load());
    DebugTrace("                             - PacketLength = %ld, Timeout = %ld\r\n", static_cast<long>(m_packetLength),
               static_cast<long>(m_packetTimeout));
    int dummy = 0;
    // Lets count be null without a check at each use.
    int& got = count != nullptr ? *count : dummy;
    got = 0;
    int result = 0;
    if (m_bConnected && m_bCommsEnabled && buffer != nullptr) {
        // The floor of 0 keeps -1 from turning into a huge unsigned number; the loop tests for -1
        // itself.
        const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(std::max(m_packetTimeout, 0));
        for (;;) {
            // False means the program is ending, so the wait is given up at once.
            if (!PumpMessages())
                break;
            if (m_bNewProtocol && NewGetPacket(buffer, &got, reserved)) {
                result = 1;
                break;
            }
            // Tested only between attempts of about 100 ms on a quiet line, so a time-out of 250
            // ends near 300.
            if (m_packetTimeout != -1 && GetTickCount64() >= deadline)
                break;
            if (!m_bCommsEnabled || (cancelFlag != nullptr && *cancelFlag))
                break;
        }
    }
    DebugTrace("CLowLevelUSBComms::GetPacket returning %ld (%ld bytes)\r\n", static_cast<long>(result),
               static_cast<long>(got));
    if (result)
        DebugHexDump(buffer, got, 16, 1, nullptr, 1);
    return result;
}

// Drops what the ring buffer holds. With readOnly 0 the device's read pipe is purged as well,
// except on FTDI chips.
int CLowLevelUSBComms::Purge(int readOnly)
{
    if (!m_bConnected)
        return 0;
    int result = 1;
    if (readOnly == 0) {
        if (m_ftdiChipType == 0 && m_pInterface) {
            m_pInterface->Purge(kUsbPipeRead);
            result = 0;
        }
    }
    if (m_pRingBuffer && m_pRingBuffer->GetCount() > 0)
        m_pRingBuffer->Discard(-1);
    return result;
}

// The settings are kept even while disconnected, and USBConnect applies them when it opens a 232
// chip.
int CLowLevelUSBComms::SetupCommunicationsPort(int baud, int autobauding, int binary, int stopBits, int byteSize,
                                               int flowControl)
{
    m_portSettings.SetCommunicationSettings(baud, autobauding, binary, stopBits, byteSize, flowControl);
    if (m_bConnected && m_ftdiChipType == 232)
        ApplyFtdiSettings();
    return 1;
}

// Sends baud rate, data format, modem control and flow control. A baud rate of 0 or less is
// refused, which also guards the divisions.
int CLowLevelUSBComms::ApplyFtdiSettings()
{
    const int baud = m_portSettings.GetBaudRate();
    if (!m_pInterface || baud <= 0)
        return 0;
    const auto divisor = static_cast<unsigned short>(3000000 / baud);
    // 9600 baud needs 3000000 / 9600 = 312.5: the divisor is 312, the remainder 4800 gives 4800 x
    // 8 / 9600 = 4 eighths, and the code is 1. The remainder is smaller than the baud rate, so the
    // index stays below 8.
    const unsigned short fraction = kFtdiFractionCodes[(3000000 % baud) * 8 / baud];
    // The factor 2048 moves the stop bits value to bit 11 and up, clear of the byte size: 1 and 8
    // give 2056.
    const auto data = static_cast<unsigned short>(m_portSettings.GetStopBits() * 2048 + m_portSettings.GetByteSize());
    const int flow = m_portSettings.GetFlowControl();
    const unsigned short flowIndex = flow == 0 ? 3 : flow == 1 ? 4 : 0;
    int ok = m_pInterface->ControlRequest(kFtdiRequestBaudRate, divisor, fraction, 1000);
    // The &= does not short-circuit, so the remaining requests are sent even after one has failed.
    ok &= m_pInterface->ControlRequest(kFtdiRequestData, data, 0, 1000);
    ok &= m_pInterface->ControlRequest(kFtdiRequestModemControl, 0, 0, 1000);
    ok &= m_pInterface->ControlRequest(kFtdiRequestFlowControl, 0x1311, flowIndex, 1000);
    return ok;
}

int CLowLevelUSBComms::SetLatencyTimer(int value)
{
    return m_pInterface ? m_pInterface->ControlRequest(kFtdiRequestLatency, static_cast<unsigned short>(value), 0, 1000)
                        : 0;
}

int CLowLevelUSBComms::ResetUSBPipe(int pipe)
{
    DebugTrace("ResetUSBPipe() called\r\n");
    return m_bConnected && m_pInterface ? m_pInterface->ResetPipe(pipe) : 0;
}

// Unlike ResetUSBPipe, leaves FTDI chips alone and returns 0 for them.
int CLowLevelUSBComms::ResetPipeIfNotFtdi(int pipe)
{
    return m_bConnected && m_ftdiChipType == 0 && m_pInterface ? m_pInterface->ResetPipe(pipe) : 0;
}
