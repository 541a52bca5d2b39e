/*
 * Sets up, cancels and ends a protocol session, hands commands to the packet exchange on the first
 * transport, and keeps the telemetry frame queue. Two static flags are shared by all protocol
 * objects, so a cancel raised on one also ends the waits of another. Queue access goes through one
 * lock, and adding a frame signals an event so that a waiting reader wakes. Teardown and cancel
 * both stop the telemetry thread before they touch the state or transports it uses. The remaining
 * functions are small helpers for snapshots, tracing, time texts and address splitting.
 */
#include "kalvix/comms/vek21/vek21_protocol.h"

#include "kalvix/comms/protocol/packet_checks.h"
#include "kalvix/foundation/debug_trace.h"
#include "platform/afx/exceptions.h"
#include "platform/win/clock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

std::atomic<int> CVek21Protocol::m_bStaticCancelOperation{0};
std::atomic<int> CVek21Protocol::m_bDoubleNextTimeout{0};

namespace {

// 1 January 2010 00:00 local time: old enough that the first query of the
// event headers always reads them.
std::time_t FirstEventHeadersReadTime()
{
    std::tm start{};
    // tm_year counts from 1900, so 2010 is stored as 110; tm_isdst of -1 below lets mktime work
    // out daylight saving for the local zone.
    start.tm_year = 2010 - 1900;
    start.tm_mon = 0;
    start.tm_mday = 1;
    start.tm_isdst = -1;
    const std::time_t time = std::mktime(&start);
    if (time == static_cast<std::time_t>(-1))
        AfxThrowInvalidArgException();
    return time;
}

}  // namespace

// The default member initialisers run before the assignment, so frame bytes beyond the used length
// are zero in a fresh copy.
SVek21TelemetryQueueEntry::SVek21TelemetryQueueEntry(const SVek21TelemetryQueueEntry& other)
{
    *this = other;
}

SVek21TelemetryQueueEntry& SVek21TelemetryQueueEntry::operator=(const SVek21TelemetryQueueEntry& other)
{
    if (this == &other)
        return *this;
    tickCount = other.tickCount;
    length = other.length;
    // Limits the copy to the frame array: a length of 200 copies 180 bytes and a negative one
    // copies none. The length field itself is taken over unchanged, and target bytes past the
    // copied part keep their old contents.
    const int used = std::clamp(other.length, 0, kFrameSize);
    std::memcpy(frame, other.frame, static_cast<size_t>(used));
    stopMark = other.stopMark;
    reserved = other.reserved;
    return *this;
}

CVek21Protocol::CVek21Protocol(CProtocolSupervisor* supervisor, int clearCancelFlag)
    : CProtocol(supervisor), m_eventHeadersReadTime(FirstEventHeadersReadTime())
{
    // The list starts with one blank status, so index 0 exists from construction on.
    m_telemetryStatuses.push_back(std::make_unique<CTelemetryStatus>());
    // With clearCancelFlag 0 a cancel already pending for the process survives the creation of
    // this object; the doubled time-out request is dropped in either case.
    if (clearCancelFlag != 0)
        m_bStaticCancelOperation = 0;
    m_bDoubleNextTimeout = 0;
    DebugTrace("CVek21Protocol()\n");
}

CVek21Protocol::~CVek21Protocol()
{
    // Must come first: the thread works on the members cleared below, and destroying a std::thread
    // that is still joinable terminates the program.
    StopTelemetryThread();
    m_channelSequences.clear();
    m_channelFirstSamples.clear();
    m_channelPeriods.clear();
    ClearTelemetryStatuses();
    m_receivers.clear();
    DebugTrace("~CVek21Protocol()\n");
}

void CVek21Protocol::ClearTelemetryStatuses()
{
    m_telemetryStatuses.clear();
}

// The list keeps ownership. Since it holds pointers, the returned object stays in place when the
// list grows, but it dies when the statuses are cleared.
CTelemetryStatus* CVek21Protocol::GetTelemetryStatusAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_telemetryStatuses.size()))
        return nullptr;
    return m_telemetryStatuses[static_cast<size_t>(index)].get();
}

int CVek21Protocol::SetupCommunicationsPort(int baud, int autobauding, int binary, int stopBits, int byteSize,
                                            int flowControl)
{
    // The settings are remembered here because CancelCommunication later reads the speed and
    // autobauding from them to decide whether the link must be lowered.
    m_portSettings.SetCommunicationSettings(baud, autobauding, binary, stopBits, byteSize, flowControl);
    return CProtocol::SetupCommunicationsPort(baud, autobauding, binary, stopBits, byteSize, flowControl);
}

int CVek21Protocol::EndDownload()
{
    if (m_telemetryMode >= 1 && m_telemetryMode <= 3)
        StopTelemetryThread();
    if (CLowLevelComms* transport = FirstTransport())
        transport->Purge(0);
    RestoreBaudRate();
    return 1;
}

void CVek21Protocol::CancelCommunication()
{
    // The order matters. The thread stops first so that it does not compete for the transport, and
    // the baud command goes out while the transport is still enabled and the cancel flags are not
    // yet raised by this call, since a set flag would end its exchange.
    StopTelemetryThread();
    // A link raised for a download goes back to 9600 baud first.
    if (m_portSettings.GetBaudRate() != 9600 && m_portSettings.GetAutobauding() == 1) {
        // SendBaudCommand announces the speed held in the settings, so 9600 is stored before the
        // call. The transport follows only after the command succeeded, as both ends must change
        // together.
        m_portSettings.SetBaudRate(9600);
        if (SendBaudCommand())
            if (CLowLevelComms* transport = FirstTransport()) {
                const CPortInformation& s = m_portSettings;
                transport->SetupCommunicationsPort(s.GetBaudRate(), s.GetAutobauding(), s.GetBinary(),
                                                   s.GetStopBits(), s.GetByteSize(), s.GetFlowControl());
            }
    }
    m_bOperationCancel = 1;
    m_bCancel = 1;
    // The process-wide flag is left alone when the state is to be kept on a stop; the object's own
    // two flags are set regardless.
    if (!GetKeepStateOnStop())
        m_bStaticCancelOperation = 1;
    if (CLowLevelComms* transport = FirstTransport()) {
        transport->Purge(0);
        transport->DisableComms();
        transport->SetStopFlag(1);
    }
}

int CVek21Protocol::ExchangeCommand(CVek21Command& command, CVek21Response& response, int* error, int retry,
                                    int* failedTries)
{
    if (failedTries != nullptr)
        *failedTries = 0;
    // Both outputs get their values before the connection is checked, so the early return already
    // reports "not sent" with no failed tries.
    if (error != nullptr)
        *error = kVek21NotSent;
    CLowLevelComms* transport = FirstTransport();
    if (transport == nullptr || !transport->IsConnected())
        return 0;
    return ExchangePackets(transport, command, response, error, retry, m_debugMask, m_pSupervisor, failedTries);
}

int CVek21Protocol::PumpWaitingMessages()
{
    // A cancel ends the wait even when no message is waiting.
    if (!PumpMessagesUnless([] { return m_bStaticCancelOperation == 1; }))
        return 0;
    // The flag is read a second time because one of the messages just handled may have set it, for
    // instance through a cancel button.
    return m_bStaticCancelOperation == 1 ? 0 : 1;
}

void CVek21Protocol::WaitPumping(DWORD ms)
{
    // The 64-bit tick count does not wrap in practice, so a plain comparison with the end is
    // enough. Messages are pumped before the time is checked, so even a wait of 0 ms handles them
    // once.
    const ULONGLONG end = GetTickCount64() + ms;
    for (;;) {
        if (!PumpWaitingMessages())
            return;
        const ULONGLONG now = GetTickCount64();
        if (now >= end)
            return;
        // Sleeps in slices of at most 10 ms to notice a cancel soon: with 25 ms left and exact
        // sleeps, the slices are 10, 10 and 5.
        Sleep(static_cast<DWORD>(std::min<ULONGLONG>(end - now, 10)));
    }
}

void CVek21Protocol::AddLostDevice(const CString& name)
{
    // Each name is kept once, so the list's size counts distinct devices however often one is
    // reported.
    if (std::find(m_lostDevices.begin(), m_lostDevices.end(), name) == m_lostDevices.end())
        m_lostDevices.push_back(name);
}

void CVek21Protocol::BuildTelemetryQueue()
{
    CSingleLock lock(&m_queueLock, TRUE);
    m_telemetryQueue.clear();
    m_bQueueBuilt = true;
}

void CVek21Protocol::AddToTelemetryQueue(const SVek21TelemetryQueueEntry& entry)
{
    {
        CSingleLock lock(&m_queueLock, TRUE);
        m_bQueueBuilt = true;
        m_telemetryQueue.push_back(entry);
    }
    // Signalled after the lock is released, so the woken reader does not run straight into it. The
    // event resets itself and does not count: several frames may share one signal, so a reader has
    // to check the queue until it is empty.
    if (!m_dataQueueEvent.SetEvent())
        DebugTrace("CVek21Protocol::AddToTelemetryQueue - SetEvent(Data queue) failed\n");
}

int CVek21Protocol::GetTelemetryQueueCount()
{
    CSingleLock lock(&m_queueLock, TRUE);
    return m_bQueueBuilt ? static_cast<int>(m_telemetryQueue.size()) : 0;
}

const SVek21TelemetryQueueEntry* CVek21Protocol::PeekTelemetryQueue()
{
    CSingleLock lock(&m_queueLock, TRUE);
    // The lock covers only the lookup, not the later use of the pointer. Adding entries at either
    // end of a deque leaves existing elements in place, so only removing the entry or clearing the
    // queue makes the pointer stale.
    return m_bQueueBuilt && !m_telemetryQueue.empty() ? &m_telemetryQueue.front() : nullptr;
}

int CVek21Protocol::IsTelemetryQueueEmpty()
{
    CSingleLock lock(&m_queueLock, TRUE);
    return !m_bQueueBuilt || m_telemetryQueue.empty() ? 1 : 0;
}

void CVek21Protocol::CopyProtocolState(const CVek21Protocol& from, CVek21Protocol& to)
{
    // Without this check, clearing the target's statuses below would destroy the source's before
    // they are copied.
    if (&from == &to)
        return;
    to.m_attributes = from.m_attributes;
    to.m_readingMode = from.m_readingMode;
    std::copy(std::begin(from.m_telemetryFlags), std::end(from.m_telemetryFlags), to.m_telemetryFlags);
    to.m_telemetryFlagWord = from.m_telemetryFlagWord;
    to.m_channelSequences = from.m_channelSequences;
    to.m_channelFirstSamples = from.m_channelFirstSamples;
    to.m_channelPeriods = from.m_channelPeriods;
    to.ClearTelemetryStatuses();
    // Each status is cloned, so the snapshot and the live protocol can change theirs
    // independently. List entries must not be null. The frame queue, port settings, cached details
    // and run headers are not part of the copy.
    for (const auto& status : from.m_telemetryStatuses)
        to.m_telemetryStatuses.push_back(std::make_unique<CTelemetryStatus>(*status));
    to.m_radioReceiver = from.m_radioReceiver;
    to.m_receivers = from.m_receivers;
    std::copy(std::begin(from.m_telemetryStatistics), std::end(from.m_telemetryStatistics),
              to.m_telemetryStatistics);
}

void CVek21Protocol::TraceHexBytes(const unsigned char* bytes, int length, const char* label)
{
    if (bytes == nullptr)
        return;
    std::string decimal = label != nullptr ? label : "";
    std::string hex = decimal;
    char text[8];
    for (int i = 0; i < length; ++i) {
        // The last byte gets no comma: bytes 10 and 255 with the label "RX " give "RX 10,255" and
        // "RX 0A,FF". A length of 0 still writes two lines holding just the label.
        const char* separator = i + 1 < length ? "," : "";
        std::snprintf(text, sizeof text, "%d%s", bytes[i], separator);
        decimal += text;
        std::snprintf(text, sizeof text, "%02X%s", bytes[i], separator);
        hex += text;
    }
    WriteTextToTelemetryFile((decimal + "\r\n").c_str());
    WriteTextToTelemetryFile((hex + "\r\n").c_str());
}

CString CVek21Protocol::FormatLocalTime(std::int64_t time, const char* format)
{
    const std::time_t value = static_cast<std::time_t>(time);
    std::tm local{};
    if (time < 0 || format == nullptr || localtime_r(&value, &local) == nullptr)
        AfxThrowInvalidArgException();
    char text[128];
    // strftime returns 0 when the text does not fit the buffer, and the result is then an empty
    // string rather than a cut one.
    const size_t n = std::strftime(text, sizeof text, format, &local);
    return CString(std::string(text, n).c_str());
}

void CVek21Protocol::SplitProgramAddress(unsigned long address, long* sector, long* offset, unsigned long base)
{
    constexpr unsigned long kProgramSpan = 0x80000;
    if (sector == nullptr || offset == nullptr)
        return;
    // Testing for an address below base first keeps the unsigned subtraction from wrapping. With
    // base 0x1000, address 0x1405 lies 1029 bytes in, which gives sector 2 and offset 5; the
    // highest sector is 1023.
    if (address < base || address - base >= kProgramSpan) {
        *sector = -1;
        return;
    }
    *sector = static_cast<long>((address - base) / 512);
    *offset = static_cast<long>((address - base) % 512);
}

CString CVek21Protocol::GetDeviceName(CLowLevelComms* transport)
{
    return transport != nullptr ? CString(transport->GetDeviceName().c_str()) : CString();
}
