// libFuzzer target: arbitrary bytes taken as received 21-series frames of
// every kind (unescaped, checked, read field by field, converted) and as a
// stream of radio pieces handed to the reassembly, whose rebuilt frames are
// read again as telemetry frames; and as a received byte stream that the
// frame search takes apart. Built by scripts/fuzz.sh only.
#include "kalvix/comms/telemetry/rax21_telemetry_manager.h"
#include "kalvix/comms/transport/ring_buffer.h"
#include "kalvix/comms/vek21/vek21_packet.h"
#include "kalvix/comms/vek21/vek21_protocol.h"

#include <cstdint>
#include <vector>

namespace {

void ReadHeadered(CVek21HeaderedPacket& packet)
{
    Vek21Unescape(&packet);
    packet.IsValid();
    const long n = packet.GetDataLength();
    const unsigned char* data = packet.GetData();
    volatile unsigned sum = 0;
    for (long i = 0; data && i < n; ++i)
        sum = sum + data[i];
    packet.GetStatus();
    packet.GetCommandName();
    packet.GetResponseName();
    packet.GetCommandCode();
    Vek21IsCompleteFrame(&packet);
    Vek21EscapeForSend(&packet);
}

void ReadTelemetry(std::vector<unsigned char> bytes)
{
    if (bytes.size() < 7)
        return;
    CVek21TelemetryPacket packet(bytes.data(), static_cast<long>(bytes.size()), 0);
    Vek21Unescape(&packet);
    packet.IsValid();
    packet.ConvertReducedToLong();
    packet.GetTelemetryData(1);
    Vek21EscapeForSend(&packet);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096)
        return 0;
    std::vector<unsigned char> bytes(data, data + size);
    const long length = static_cast<long>(size);

    CVek21Command command(bytes.data(), length, 1);
    ReadHeadered(command);
    CVek21Response response(bytes.data(), length, 1);
    ReadHeadered(response);
    CVek21Response delayed;
    delayed.ExtractDelayedResponse(response);
    delayed.IsValid();
    ReadTelemetry(bytes);

    std::vector<unsigned char> radioBytes = bytes;
    CVekRax21TelemetryPacket radio(radioBytes.data(), length, 0);
    Vek21Unescape(&radio);
    int code = 0;
    radio.ValidateRax21(0, &code);
    radio.GetTelemetryFrameData();

    // The same bytes as a received stream: each frame found leaves the ring
    // shorter, so the searches end.
    CRingBuffer ring(8192);
    ring.SetEnabled(1);
    ring.Write(reinterpret_cast<const char*>(data), static_cast<int>(size));
    for (;;) {
        std::vector<unsigned char> frame;
        long found = 0;
        if (!CVek21Protocol::LookForPacketInRingBuffer(&ring, &frame, &found, 0, nullptr))
            break;
        CVek21Response framed(frame.data(), found, 1);
        ReadHeadered(framed);
    }

    // The same bytes as radio pieces of 39 frame-data bytes each.
    CRax21TelemetryManager manager;
    for (size_t at = 0; at + Rax21Piece::kLength <= size; at += Rax21Piece::kLength) {
        int bySequence = 0;
        int first = 0;
        const std::vector<unsigned char> frame = manager.ProcessPacket(data + at, &bySequence, &first, 0);
        if (!frame.empty()) {
            ReadTelemetry(frame);
            if (CRax21TelemetryLogger* logger = manager.GetCurrentLogger())
                logger->LearnSequence(static_cast<long>(frame.size()), data[at + Rax21Piece::kRfc]);
        }
    }
    return 0;
}
