// The 21-series frames on the byte stream: the frame search in a transport's
// ring buffer, the wait for one response, the sending of one frame and the
// presence query.
#include "kalvix/comms/vek21/vek21_protocol.h"

#include "kalvix/comms/layer/comms_layer.h"
#include "kalvix/comms/protocol/packet_checks.h"
#include "kalvix/comms/transport/ring_buffer.h"
#include "kalvix/foundation/debug_trace.h"
#include "platform/win/clock.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Every byte held, as a hex dump in the telemetry output file.
void DumpVek21RingToTelemetryFile(CRingBuffer* ring)
{
    const int held = ring->GetCount();
    std::vector<char> bytes(static_cast<size_t>(std::max(held, 1)));
    const int got = ring->Peek(bytes.data(), held);
    WriteTextToTelemetryFile("\r\n");
    if (got > 0)
        WriteBytesToTelemetryFile(reinterpret_cast<const unsigned char*>(bytes.data()), got);
    if (got == 0)
        WriteTextToTelemetryFile("\r\nZero bytes read from ring buffer");
    else if (got < held)
        WriteTextToTelemetryFile("\r\nLess read than available!");
}

void TraceVek21RingBuffer(CRingBuffer* ring)
{
    const int held = ring->GetCount();
    std::vector<unsigned char> bytes(static_cast<size_t>(std::max(held, 1)));
    const int got = ring->Peek(reinterpret_cast<char*>(bytes.data()), held);
    CVek21Protocol::TraceFrameBytes(bytes.data(), got, got);
}

// The bytes the search looks at, to the status monitor when it watches
// them: all held bytes when the start or the end is missing (-1), else up to
// the end pair.
void FeedVek21DataMonitor(CRingBuffer* ring, CProtocolSupervisor* supervisor, int start, int end)
{
    CCommsLayer* layer = supervisor != nullptr ? supervisor->GetCommsLayer() : nullptr;
    CLoggerStatusMonitor* monitor = layer != nullptr ? layer->GetStatusMonitor() : nullptr;
    if (monitor == nullptr || !monitor->IsActive())
        return;
    const int held = ring->GetCount();
    const int wanted = start < 0 || end < 0 ? held : std::min(held, end + 2);
    std::vector<unsigned char> bytes(static_cast<size_t>(std::max(wanted, 1)));
    const int got = ring->Peek(reinterpret_cast<char*>(bytes.data()), wanted);
    monitor->ReportReceivedBytes(bytes.data(), got, start, end);
}

struct SFrameDelimiters {
    char start;
    char end;
    const char* endPair;
    bool shortFrame;
};

constexpr SFrameDelimiters kVek21ShortDelimiters = {'[', ']', "]]", true};
constexpr SFrameDelimiters kVek21LongDelimiters = {'{', '}', "}}", false};

enum class EVek21SearchStep { kFound, kNone, kAgain };

// One pass of the search from a start byte at offset start.
EVek21SearchStep SearchVek21FrameFrom(CRingBuffer* ring, int held, int start, const SFrameDelimiters& kind,
                                      std::vector<unsigned char>* frame, long* length, int debug,
                                      CProtocolSupervisor* supervisor)
{
    char text[160];
    int end = -1;
    const bool haveEnd = ring->Find(kind.endPair, 2, &end) != 0;
    if (haveEnd && end > start) {
        FeedVek21DataMonitor(ring, supervisor, start, end);
        ring->Discard(start);
        end -= start;
        // A later start byte before the end pair opens the frame instead.
        std::vector<char> span(static_cast<size_t>(end + 2));
        ring->Peek(span.data(), end + 2);
        int begin = 0;
        for (int i = end - 1; i > 0; --i) {
            if (span[static_cast<size_t>(i)] == kind.start) {
                begin = i;
                break;
            }
        }
        if (begin > 0) {
            ring->Discard(begin);
            end -= begin;
        }
        const long size = end + 2;
        frame->resize(static_cast<size_t>(size));
        unsigned char* bytes = frame->data();
        ring->Read(reinterpret_cast<char*>(bytes), static_cast<int>(size));
        const int shown = static_cast<int>(std::min<long>(size, 16));
        if (kind.shortFrame)
            DebugTrace("Found EOF: BOF @ %d, EOF @ %d, Len = %d, Packet = %.*s\n", start + begin, start + end,
                       static_cast<int>(size), shown, reinterpret_cast<const char*>(bytes));
        else
            DebugTrace("Found EOFX: BOFX @ %d, EOFX @ %d, Len = %d, Packet = %.*s\n", start + begin, start + end,
                       static_cast<int>(size), shown, reinterpret_cast<const char*>(bytes));
        CVek21Protocol::TraceFrameBytes(bytes, size, 64);
        if (kind.shortFrame && debug) {
            std::snprintf(text, sizeof text, "\r\nFound EOF: BOF @ %d, EOF @ %d, Len = %d, Packet = %.*s\r\n",
                          start + begin, start + end, static_cast<int>(size), shown,
                          reinterpret_cast<const char*>(bytes));
            WriteTextToTelemetryFile(text);
            WriteBytesToTelemetryFile(bytes, static_cast<int>(size));
        }
        *length = size;
        return EVek21SearchStep::kFound;
    }
    if (haveEnd) {
        // The end pair belongs to something before the start: drop that.
        FeedVek21DataMonitor(ring, supervisor, -1, -1);
        ring->Discard(start);
        return EVek21SearchStep::kAgain;
    }
    FeedVek21DataMonitor(ring, supervisor, start, -1);
    if (debug) {
        if (kind.shortFrame)
            std::snprintf(text, sizeof text, "\r\nNo EOF (av=%ld)\r\n", static_cast<long>(held));
        else
            std::snprintf(text, sizeof text, "\r\nNo EOFX");
        WriteTextToTelemetryFile(text);
        DumpVek21RingToTelemetryFile(ring);
    }
    int single = -1;
    if (!ring->Find(&kind.end, 1, &single))
        return EVek21SearchStep::kNone;
    if (single >= start) {
        char next = 0;
        if (single + 1 < held && ring->PeekAt(&next, 1, single + 1) == 1 && next != kind.end) {
            // A frame closed by a lone end byte is damaged: drop it through
            // that byte.
            if (kind.shortFrame)
                DebugTrace("2. Found BOF @ %d, single EOF @ %d, Next Byte = %d, Flushing = %d\n", start, single,
                           static_cast<int>(static_cast<unsigned char>(next)), single + 1);
            else
                DebugTrace("2x. Found BOFX @ %d, single EOFX @ %d, Flushing = %d\n", start, single, single + 1);
            ring->Discard(single + 1);
            return EVek21SearchStep::kAgain;
        }
        if (single + 1 >= held) {
            if (kind.shortFrame)
                DebugTrace("3. Found BOF @ %d, single EOF @ %d. No data beyond first EOF.\n", start, single);
            else
                DebugTrace("3x. Found BOFX @ %d, single EOFX @ %d. No data beyond first EOFX.\n", start, single);
        }
        return EVek21SearchStep::kNone;
    }
    if (kind.shortFrame)
        DebugTrace("1. Found BOF @ %d, single EOF @ %d, Flushing = %d\n", start, single, start);
    else
        DebugTrace("1x. Found BOFX @ %d, single EOFX @ %d, Flushing = %d\n", start, single, start);
    ring->Discard(start);
    return EVek21SearchStep::kAgain;
}

bool IsVek21AnswerFrame(const unsigned char* frame, long length)
{
    return length > 1 && (frame[1] == 'R' || frame[1] == 'Q');
}

// One frame search; an answer frame goes into the packet, anything else
// found is dropped. True when an answer was stored.
bool TakeVek21AnswerFrame(CRingBuffer* ring, CVek21Packet& packet, int debug, CProtocolSupervisor* supervisor,
                     bool& foundAny)
{
    std::vector<unsigned char> frame;
    long length = 0;
    foundAny = CVek21Protocol::LookForPacketInRingBuffer(ring, &frame, &length, debug, supervisor) != 0;
    if (!foundAny)
        return false;
    const bool answer = IsVek21AnswerFrame(frame.data(), length);
    if (answer)
        packet.SetPacket(frame.data(), length, 1);
    return answer;
}

}  // namespace

void CVek21Protocol::TraceFrameBytes(const unsigned char* bytes, long length, long max)
{
    const long shown = bytes != nullptr ? std::min(length, max) : 0;
    DebugHexDump(bytes, static_cast<int>(shown), 16, 1, nullptr, 1);
}

int CVek21Protocol::LookForPacketInRingBuffer(CRingBuffer* ring, std::vector<unsigned char>* frame, long* length,
                                              int debug, CProtocolSupervisor* supervisor)
{
    if (frame != nullptr)
        frame->clear();
    if (length != nullptr)
        *length = 0;
    if (frame == nullptr || length == nullptr)
        return 0;
    if (debug)
        WriteTextToTelemetryFile(">");
    if (ring == nullptr || !ring->IsEnabled() || ring->IsEmpty()) {
        if (debug)
            WriteTextToTelemetryFile(">");
        return 0;
    }
    for (;;) {
        const int held = ring->GetCount();
        if (held == 0)
            return 0;
        int shortStart = -1;
        int longStart = -1;
        const bool haveShort = ring->Find("[", 1, &shortStart) != 0;
        const bool haveLong = ring->Find("{", 1, &longStart) != 0;
        if (!haveShort && !haveLong) {
            FeedVek21DataMonitor(ring, supervisor, -1, -1);
            if (debug) {
                WriteTextToTelemetryFile("\r\nNo BOFs - just before purge");
                DumpVek21RingToTelemetryFile(ring);
            }
            ring->Discard(held);
            return 0;
        }
        const bool useLong = !haveShort || (haveLong && longStart < shortStart);
        if (!useLong && debug)
            WriteTextToTelemetryFile("\r\nFound BOF.");
        const EVek21SearchStep step = useLong
            ? SearchVek21FrameFrom(ring, held, longStart, kVek21LongDelimiters, frame, length, debug, supervisor)
            : SearchVek21FrameFrom(ring, held, shortStart, kVek21ShortDelimiters, frame, length, debug, supervisor);
        if (step == EVek21SearchStep::kFound)
            return 1;
        if (step == EVek21SearchStep::kNone)
            return 0;
    }
}

int CVek21Protocol::IsVek21Telemetry(const unsigned char* bytes, int length, int debugMask,
                                     CProtocolSupervisor* supervisor)
{
    if (bytes == nullptr || length <= 0)
        return 0;
    CRingBuffer ring(length + 10);
    ring.SetEnabled(TRUE);
    ring.Write(reinterpret_cast<const char*>(bytes), length);
    std::vector<unsigned char> frame;
    long frameLength = 0;
    const int found = LookForPacketInRingBuffer(&ring, &frame, &frameLength, debugMask, supervisor);
    DebugTrace("CVek21Protocol::IsVek21Telemetry - LookForPacketInRingBuffer returned %ld\n", static_cast<long>(found));
    if (!found || frame.empty())
        return 0;
    DebugTrace("CVek21Protocol::IsVek21Telemetry - LookForPacketInRingBuffer returned a packet (%.2s) of length %ld\n",
               reinterpret_cast<const char*>(frame.data()), frameLength);
    CVek21Packet packet(frame.data(), frameLength, 0);
    return packet.GetType() != 'X' ? 1 : 0;
}

int CVek21Protocol::ReceivePacket(CLowLevelComms* transport, CVek21Packet& packet, int* status, int debug,
                                  CProtocolSupervisor* supervisor)
{
    int ignored = 0;
    int& result = status != nullptr ? *status : ignored;
    result = kVek21NothingReceived;
    if (transport == nullptr || !transport->IsConnected())
        return 0;
    const ULONGLONG timeout = static_cast<ULONGLONG>(std::max(transport->GetPacketTimeout(), 0));
    const ULONGLONG deadline = GetTickCount64() + timeout;

    if (!transport->UsesRingBuffer()) {
        std::vector<char> buffer(kPacketReceiveSize);
        transport->SetPacketLength(kPacketReceiveSize);
        while (GetTickCount64() < deadline) {
            int count = 0;
            if (transport->GetPacket(buffer.data(), &count, 0, nullptr, 0) == 1 && count > 0) {
                packet.SetPacket(reinterpret_cast<unsigned char*>(buffer.data()), count, 1);
                return 1;
            }
            if (!PumpWaitingMessages()) {
                result = kVek21ReceiveCancelled;
                break;
            }
            DebugTrace("CVek21Protocol::ReceivePacket - GetPacket() returned FALSE; Sleep(35)\n");
            Sleep(35);
        }
        return 0;
    }

    CRingBuffer* ring = transport->GetRingBuffer();
    DebugTrace("CVek21Protocol::ReceivePacket Enter @ %u (timeout = %d)\n", GetTickCount(),
               static_cast<int>(timeout));
    // The last look is at the deadline itself: a frame that ends after it
    // stays in the ring and is discarded before the next request.
    for (;;) {
        bool found = false;
        if (TakeVek21AnswerFrame(ring, packet, debug, supervisor, found)) {
            result = kVek21Received;
            DebugTrace("CVek21Protocol::ReceivePacket success - RingBuffer still contains %ld bytes, free - %ld\n",
                       static_cast<long>(ring->GetCount()), static_cast<long>(ring->GetFree()));
            DebugTrace("CVek21Protocol::ReceivePacket Exit @ %u\n", GetTickCount());
            return 1;
        }
        if (found)
            continue;  // a telemetry frame or another kind: look again at once
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline)
            break;
        const bool cancelled = !PumpWaitingMessages();
        if (cancelled) {
            result = kVek21ReceiveCancelled;
            break;
        }
        WaitPumping(static_cast<DWORD>(std::min<ULONGLONG>(kReceivePollMs, deadline - now)));
    }
    if (result != kVek21ReceiveCancelled && GetTickCount64() >= deadline) {
        result = kVek21ReceiveTimedOut;
        DebugTrace("CVek21Protocol::ReceivePacket - TimedOut\n");
    }
    if (transport->IsConnected() && ring != nullptr) {
        DebugTrace("CVek21Protocol::ReceivePacket - Failing. RingBuffer contains %ld bytes\n",
                   static_cast<long>(ring->GetCount()));
        TraceVek21RingBuffer(ring);
    }
    DebugTrace("CVek21Protocol::ReceivePacket Exit @ %u\n", GetTickCount());
    return 0;
}

int CVek21Protocol::SendFrame(CLowLevelComms* transport, CVek21Packet& packet, int* status)
{
    int ignored = 0;
    int& result = status != nullptr ? *status : ignored;
    result = -1;
    if (transport == nullptr || !transport->IsConnected())
        return 0;
    std::vector<unsigned char> wire = Vek21EscapeForSend(&packet);
    if (wire.empty())
        return 0;
    // A write of a whole number of 64-byte blocks gets one pad byte, so that
    // the last block is never a full one.
    if (wire.size() % 64 == 0)
        wire.push_back(0);
    const int sent = transport->SendPacket(reinterpret_cast<const char*>(wire.data()), static_cast<int>(wire.size()));
    if (sent)
        result = 0;
    return sent;
}

int CVek21Protocol::PingLogger()
{
    m_bStaticCancelOperation = 0;
    CLowLevelComms* transport = FirstTransport();
    if (transport == nullptr || !transport->IsConnected())
        return 0;
    return ExchangeQuery(transport, m_debugMask, m_pSupervisor);
}
