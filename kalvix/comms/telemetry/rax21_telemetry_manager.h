// Reassembly of radio telemetry: a logger with a Rax21 radio module sends
// each (escaped) telemetry frame over the air in pieces of 25 bytes, one per
// 45-byte radio frame. Pieces of several loggers arrive mixed, may be lost,
// repeated or out of order, and the module interleaves repeats. The manager
// keeps one logger per transmitter and each logger the frames it is still
// assembling; a frame comes back, still escaped, once all its pieces are in.
//
// Every call takes the 39 frame-data bytes of a radio frame (RX to the sum,
// see CVekRax21TelemetryPacket::GetTelemetryFrameData).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// Offsets inside the 39 frame-data bytes.
namespace Rax21Piece {
constexpr int kPfc = 4;        // top four bits: piece number
constexpr int kTransmitter = 5;
constexpr int kFrameSize = 7;  // FSize: bytes of the whole telemetry frame
constexpr int kTag = 8;        // top four bits: interleave count
constexpr int kRfc = 10;       // radio frame counter
constexpr int kPayload = 12;
constexpr int kPayloadLength = 25;
constexpr int kLength = 39;
}  // namespace Rax21Piece

// One telemetry frame under assembly.
class CRax21TelemetryPacketStore
{
public:
    enum StoreResult { kRefused = -1, kRepeat = 0, kNew = 1 };

    // Sized from the first piece's FSize (not stored yet).
    explicit CRax21TelemetryPacketStore(const unsigned char* firstPiece);

    // Stores a piece at its number. A number beyond the frame, or a piece
    // of another frame size, is refused and changes nothing.
    StoreResult StorePacket(const unsigned char* piece, long sequence, int trace);
    bool IsComplete() const;
    // The payloads joined up to FSize, cut after the last "]" among the
    // final three bytes.
    std::vector<unsigned char> BuildFrame() const;

    long m_lSequence = 0;
    unsigned char m_byRfc = 0;
    unsigned char m_byPieceCount = 0;
    std::uint16_t m_wReceived = 0;
    unsigned char m_byFrameSize = 0;
    std::vector<unsigned char> m_pPieces;
};

// The pieces of one transmitter.
class CRax21TelemetryLogger
{
public:
    explicit CRax21TelemetryLogger(std::uint16_t transmitter) : m_wTransmitter(transmitter) {}

    // A rebuilt frame when this piece completed one, else empty.
    std::vector<unsigned char> ProcessPacket(const unsigned char* piece, int* matchedBySequence, int* firstFrame,
                                             int trace);
    // The sequence number of a delivered and validated frame with the RFC of
    // the radio frame that completed it; sets the base once a number has
    // been seen N times.
    void LearnSequence(long sequence, unsigned char rfc);
    // False with 0 while the base or N is unknown.
    bool ExpectedSequence(unsigned char rfc, long* sequence) const;

    std::vector<std::unique_ptr<CRax21TelemetryPacketStore>> m_Stores;
    unsigned char m_byInterleave = 0;
    unsigned char m_byNewStores = 0;
    std::uint16_t m_wTransmitter = 0;  // the two TX bytes as they stand, read little-endian
    unsigned char m_bFrameDelivered = 0;
    std::vector<std::uint32_t> m_Votes;  // low 24 bits sequence, top 8 bits times seen
    long m_lBaseSequence = 0;
    unsigned char m_byBaseRfc = 0;

private:
    void DropOldStores(unsigned char rfc, int trace);
    void TraceUnfinished(unsigned char rfc) const;
};

class CRax21TelemetryManager
{
public:
    // A rebuilt (still escaped) telemetry frame, or empty. The outputs start
    // at 0.
    std::vector<unsigned char> ProcessPacket(const unsigned char* frameData, int* matchedBySequence, int* firstFrame,
                                             int trace);
    bool HasDeliveredFrame(std::uint16_t transmitter) const;
    void ClearDeliveredFrame(std::uint16_t transmitter);
    CRax21TelemetryLogger* GetCurrentLogger() const { return m_pCurrentLogger; }
    size_t GetLoggerCount() const { return m_Loggers.size(); }

private:
    std::vector<std::unique_ptr<CRax21TelemetryLogger>> m_Loggers;
    CRax21TelemetryLogger* m_pCurrentLogger = nullptr;
};
