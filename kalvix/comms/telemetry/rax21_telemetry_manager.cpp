/*
 * Rebuilds telemetry frames from radio pieces in three layers. The manager picks or creates the
 * logger for the piece's transmitter; the logger finds the frame under assembly by radio frame
 * counter or by expected sequence number, or opens a new store; the store files the piece by
 * number and joins the payloads once none is missing. The sequence match works only after
 * LearnSequence has been given enough sequence numbers to fix a base. Until then pieces are
 * matched by counter alone. Stores that never complete are cleared out now and then by their age
 * in counter steps.
 */
#include "kalvix/comms/telemetry/rax21_telemetry_manager.h"

#include "kalvix/comms/protocol/packet_checks.h"
#include "kalvix/comms/vek21/vek21_wire.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// The format attribute lets the compiler check the arguments against the format string.
void TraceRax21Line(const char* format, ...) __attribute__((format(printf, 1, 2)));

void TraceRax21Line(const char* format, ...)
{
    char line[256];
    va_list arguments;
    va_start(arguments, format);
    // A longer line is cut at 255 characters plus the terminating null.
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    WriteTextToTelemetryFile(line);
}

// The top four bits give 0 to 15, which keeps the shift in StorePacket within the 16-bit mask.
int PieceNumberOf(const unsigned char* piece)
{
    return piece[Rax21Piece::kPfc] / 16;
}

}  // namespace

// ----------------------------------------------------------- packet store

CRax21TelemetryPacketStore::CRax21TelemetryPacketStore(const unsigned char* firstPiece)
{
    m_byFrameSize = firstPiece[Rax21Piece::kFrameSize];
    // Rounds up: a frame of 60 bytes needs (60 + 24) / 25 = 3 pieces. The largest size, 255, gives
    // 11, which still fits the received mask; size 0 gives no pieces, and StorePacket then refuses
    // everything.
    m_byPieceCount = static_cast<unsigned char>((m_byFrameSize + Rax21Piece::kPayloadLength - 1) /
                                                Rax21Piece::kPayloadLength);
    m_pPieces.assign(static_cast<size_t>(m_byPieceCount) * Rax21Piece::kLength, 0);
}

CRax21TelemetryPacketStore::StoreResult CRax21TelemetryPacketStore::StorePacket(const unsigned char* piece,
                                                                                long sequence, int trace)
{
    const int number = PieceNumberOf(piece);
    if (trace)
        TraceRax21Line("StorePacket: PFC=%d, pkt number=%d, seq=%ld, expected pkts=%d\r\n", piece[Rax21Piece::kPfc],
                       number, sequence, m_byPieceCount);
    // A piece of another frame size belongs to another frame, whatever its
    // RFC says: the frame is built from this store's size.
    if (number >= m_byPieceCount || piece[Rax21Piece::kFrameSize] != m_byFrameSize)
        return kRefused;
    StoreResult result = kRepeat;
    const std::uint16_t bit = static_cast<std::uint16_t>(1U << number);
    // The first copy of a piece is kept; a repeat does not overwrite it, and only a new piece can
    // make the caller build the frame.
    if (!(m_wReceived & bit)) {
        std::memcpy(m_pPieces.data() + static_cast<size_t>(number) * Rax21Piece::kLength, piece, Rax21Piece::kLength);
        m_wReceived = static_cast<std::uint16_t>(m_wReceived | bit);
        result = kNew;
    }
    // 0 stands for not set yet here and for the sequence below, so a repeat can still supply
    // either value later.
    if (m_byRfc == 0)
        m_byRfc = piece[Rax21Piece::kRfc];
    if (m_lSequence == 0 && sequence != 0)
        m_lSequence = sequence;
    if (trace)
        TraceRax21Line("StorePacket %d\r\n", 3);
    return result;
}

bool CRax21TelemetryPacketStore::IsComplete() const
{
    // Three pieces are complete at mask 0x07, that is (1 << 3) - 1. The count check keeps a store
    // for an empty frame from passing as complete with mask 0.
    return m_byPieceCount != 0 && m_wReceived == (1U << m_byPieceCount) - 1;
}

// Call it only when IsComplete holds: a missing piece would be joined as zero bytes.
std::vector<unsigned char> CRax21TelemetryPacketStore::BuildFrame() const
{
    std::vector<unsigned char> frame;
    if (m_byPieceCount == 0)
        return frame;
    const size_t length = m_byFrameSize;
    frame.reserve(length);
    for (int number = 0; number < m_byPieceCount && frame.size() < length; ++number) {
        const unsigned char* payload = m_pPieces.data() + static_cast<size_t>(number) * Rax21Piece::kLength +
                                       Rax21Piece::kPayload;
        // The last piece is usually part padding: a frame of 60 bytes takes 25, 25 and 10.
        const size_t take = std::min<size_t>(Rax21Piece::kPayloadLength, length - frame.size());
        frame.insert(frame.end(), payload, payload + take);
    }
    // Searches backwards from the end. With 60 bytes and "]" at index 57 the frame is cut to 58;
    // with none in the last three bytes it keeps its full length.
    for (size_t back = 1; back <= 3 && back <= frame.size(); ++back) {
        if (frame[frame.size() - back] == ']') {
            frame.resize(frame.size() - back + 1);
            break;
        }
    }
    return frame;
}

// ----------------------------------------------------------------- logger

bool CRax21TelemetryLogger::ExpectedSequence(unsigned char rfc, long* sequence) const
{
    if (sequence)
        *sequence = 0;
    if (m_lBaseSequence == 0 || m_byInterleave == 0)
        return false;
    const unsigned n = m_byInterleave;
    // The distance is taken modulo 256, so it stays valid across a counter overflow. With N = 3,
    // base sequence 100 and base RFC 10, RFC 11, 12, 13 give 103, 102, 101 and RFC 14, 15, 16 give
    // 104, 103, 102: the same number returns N + 1 radio frames later. With N = 1 the sequence
    // simply grows with the RFC.
    const unsigned d = static_cast<unsigned char>(rfc - m_byBaseRfc);
    const unsigned q = (d + n - 1) / n;
    if (sequence)
        *sequence = m_lBaseSequence + static_cast<unsigned char>(q * (n + 1) - d);
    return true;
}

void CRax21TelemetryLogger::LearnSequence(long sequence, unsigned char rfc)
{
    if (m_lBaseSequence != 0)
        return;
    // Without interleaving a single sighting is enough.
    if (m_byInterleave <= 1) {
        m_lBaseSequence = sequence;
        m_byBaseRfc = rfc;
        return;
    }
    const std::uint32_t key = static_cast<std::uint32_t>(sequence) & 0xFFFFFFU;
    for (auto& vote : m_Votes) {
        if ((vote & 0xFFFFFFU) != key)
            continue;
        // The interleave count is at most 15, so the top eight bits cannot overflow. With N = 3
        // the third sighting sets the base, using the RFC of that last sighting.
        const std::uint32_t count = (vote >> 24) + 1;
        if (count >= m_byInterleave) {
            m_lBaseSequence = sequence;
            m_byBaseRfc = rfc;
            m_Votes.clear();
        } else {
            vote = key | (count << 24);
        }
        return;
    }
    m_Votes.push_back(key | (1U << 24));
}

void CRax21TelemetryLogger::DropOldStores(unsigned char rfc, int trace)
{
    if (trace)
        TraceRax21Line("ProcessPacket(%d): 10 packets in array\r\n", m_wTransmitter);
    // Runs backwards so that erasing does not shift entries still to be visited. The age is modulo
    // 256: a store of RFC 250 is 8 old at RFC 2 and goes when the interleave count is 3.
    for (size_t i = m_Stores.size(); i-- > 0;) {
        const auto& store = m_Stores[i];
        if (!store || static_cast<unsigned char>(rfc - store->m_byRfc) > m_byInterleave)
            m_Stores.erase(m_Stores.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void CRax21TelemetryLogger::TraceUnfinished(unsigned char rfc) const
{
    TraceRax21Line("ProcessPacket(%d): rx pkt RFC=%d (stored pkts=%d)\r\n", m_wTransmitter, rfc,
                   static_cast<int>(m_Stores.size()));
    for (const auto& store : m_Stores)
        if (store)
            TraceRax21Line("RFC=%d, pkts=%d, mask=0x%02X, seq=%ld\r\n", store->m_byRfc, store->m_byPieceCount,
                           store->m_wReceived, store->m_lSequence);
    WriteTextToTelemetryFile(" ");
}

std::vector<unsigned char> CRax21TelemetryLogger::ProcessPacket(const unsigned char* piece, int* matchedBySequence,
                                                                int* firstFrame, int trace)
{
    std::vector<unsigned char> frame;
    if (!piece) {
        if (trace)
            WriteTextToTelemetryFile("ProcessPacket: NULL packet\r\n");
        return frame;
    }
    // Taken from the transmitter's first piece and then kept. A count of 0 is treated as 1, so
    // ExpectedSequence never divides by 0.
    if (m_byInterleave == 0) {
        m_byInterleave = static_cast<unsigned char>(piece[Rax21Piece::kTag] / 16);
        if (m_byInterleave == 0)
            m_byInterleave = 1;
    }
    const unsigned char rfc = piece[Rax21Piece::kRfc];
    long expected = 0;
    // The result can be ignored because expected is 0 whenever no base is known, and 0 disables
    // the sequence match below.
    ExpectedSequence(rfc, &expected);
    if (trace)
        TraceRax21Line("ProcessPacket(%d): before search: pktRFC=%d, pktSeq=%ld (stored pkts=%d)\r\n", m_wTransmitter,
                       rfc, expected, static_cast<int>(m_Stores.size()));

    size_t match = m_Stores.size();
    bool bySequence = false;
    // The first store that matches in either way wins, so an earlier sequence match is taken
    // before a later RFC match. The sequence match is what joins pieces of one frame that arrived
    // under different RFCs.
    for (size_t i = 0; i < m_Stores.size(); ++i) {
        const auto& store = m_Stores[i];
        if (!store) {
            if (trace)
                TraceRax21Line("ProcessPacket(%d): NULL pPacketManager\r\n", m_wTransmitter);
            continue;
        }
        if (store->m_byRfc == rfc) {
            if (trace)
                TraceRax21Line("ProcessPacket(%d): RFC match: %d\r\n", m_wTransmitter, rfc);
            match = i;
            break;
        }
        if (expected != 0 && expected == store->m_lSequence) {
            if (trace)
                TraceRax21Line("ProcessPacket(%d): sequence match: RFC=%d, seq=%ld\r\n", m_wTransmitter, rfc, expected);
            match = i;
            bySequence = true;
            break;
        }
        if (trace)
            TraceRax21Line("ProcessPacket(%d): no match: mgrRFC=%d, pktRFC=%d, mgrSeq=%ld, pktSeq=%ld\r\n",
                           m_wTransmitter, store->m_byRfc, rfc, store->m_lSequence, expected);
    }

    if (match < m_Stores.size()) {
        CRax21TelemetryPacketStore& store = *m_Stores[match];
        const auto result = store.StorePacket(piece, expected, trace);
        if (result == CRax21TelemetryPacketStore::kNew && store.IsComplete()) {
            // Build and trace before the erase below, which destroys the store that the reference
            // points to. A late repeat of one of its pieces finds no store and opens a new one,
            // which ages out if it stays incomplete.
            frame = store.BuildFrame();
            if (trace) {
                TraceRax21Line("ProcessPacket(%d): built frame: RFC=%d, pkt RFC=%d, seq=%ld pFrame=%d\r\n",
                               m_wTransmitter, store.m_byRfc, rfc, store.m_lSequence, frame.empty() ? 0 : 1);
                WriteBytesToTelemetryFile(frame.data(), static_cast<int>(frame.size()));
            }
            m_Stores.erase(m_Stores.begin() + static_cast<std::ptrdiff_t>(match));
            if (matchedBySequence)
                *matchedBySequence = bySequence ? 1 : 0;
            if (!m_bFrameDelivered) {
                m_bFrameDelivered = 1;
                if (firstFrame)
                    *firstFrame = 1;
            }
        } else if (result == CRax21TelemetryPacketStore::kNew) {
            if (trace)
                TraceRax21Line("ProcessPacket(%d)[1]: ExpPkt=%d Mask=%x Got=%d\r\n", m_wTransmitter,
                               store.m_byPieceCount, store.m_wReceived, store.IsComplete() ? 1 : 0);
        } else if (trace) {
            // A repeated or refused piece ends here; a refused one does not open a store of its
            // own.
            TraceRax21Line("ProcessPacket(%d)[2]\r\n", m_wTransmitter);
        }
    } else {
        if (trace)
            TraceRax21Line("ProcessPacket(%d): Not Found\r\n", m_wTransmitter);
        auto store = std::make_unique<CRax21TelemetryPacketStore>(piece);
        const auto result = store->StorePacket(piece, expected, trace);
        if (result == CRax21TelemetryPacketStore::kRefused) {
            if (trace)
                TraceRax21Line("ProcessPacket(%d)[5]\r\n", m_wTransmitter);
        } else if (store->IsComplete()) {
            // A frame of one piece is complete at once and never enters the list.
            frame = store->BuildFrame();
            if (trace)
                TraceRax21Line("ProcessPacket(%d)[3] (built frame)\r\n", m_wTransmitter);
        } else {
            m_Stores.push_back(std::move(store));
            ++m_byNewStores;
            if (trace)
                TraceRax21Line("ProcessPacket(%d)[4]\r\n", m_wTransmitter);
        }
    }

    // Dropping the base makes LearnSequence collect votes afresh; meanwhile only the RFC match
    // works.
    if (m_lBaseSequence != 0 && rfc < m_byBaseRfc)
        m_lBaseSequence = 0;  // the counter wrapped
    // Counts stores opened since the last clearing, not those in the list, so clearing comes after
    // every tenth new store.
    if (m_byNewStores >= 10) {
        m_byNewStores = 0;
        DropOldStores(rfc, trace);
    }
    if (frame.empty() && trace)
        TraceUnfinished(rfc);
    return frame;
}

// ---------------------------------------------------------------- manager

std::vector<unsigned char> CRax21TelemetryManager::ProcessPacket(const unsigned char* frameData,
                                                                 int* matchedBySequence, int* firstFrame, int trace)
{
    // Cleared before the null check, so the caller gets defined outputs on every path.
    if (matchedBySequence)
        *matchedBySequence = 0;
    if (firstFrame)
        *firstFrame = 0;
    if (!frameData) {
        if (trace)
            WriteTextToTelemetryFile("ProcessPacket: NULL packet\r\n");
        return {};
    }
    const std::uint16_t transmitter = Vek21Read16(frameData + Rax21Piece::kTransmitter, 0);
    CRax21TelemetryLogger* logger = nullptr;
    for (const auto& candidate : m_Loggers) {
        if (candidate->m_wTransmitter == transmitter) {
            logger = candidate.get();
            break;
        }
    }
    if (!logger) {
        m_Loggers.push_back(std::make_unique<CRax21TelemetryLogger>(transmitter));
        logger = m_Loggers.back().get();
        if (trace)
            TraceRax21Line("New TX: %d\r\n", Vek21Read16(frameData + Rax21Piece::kTransmitter, 1));
    }
    // Points to an object owned through unique_ptr, so it stays valid when the vector grows;
    // loggers are not removed while the manager lives. After a null piece it still names the
    // previous logger.
    m_pCurrentLogger = logger;
    return logger->ProcessPacket(frameData, matchedBySequence, firstFrame, trace);
}

// An unknown transmitter reads as false. The flag is set when a frame is completed from a kept
// store, and after ClearDeliveredFrame the next such frame counts as first again.
bool CRax21TelemetryManager::HasDeliveredFrame(std::uint16_t transmitter) const
{
    for (const auto& logger : m_Loggers)
        if (logger->m_wTransmitter == transmitter)
            return logger->m_bFrameDelivered != 0;
    return false;
}

void CRax21TelemetryManager::ClearDeliveredFrame(std::uint16_t transmitter)
{
    for (const auto& logger : m_Loggers) {
        if (logger->m_wTransmitter == transmitter) {
            logger->m_bFrameDelivered = 0;
            return;
        }
    }
}
