// Radio pieces joined back into telemetry frames: order, repeats, several
// transmitters, the expected-sequence arithmetic and the clean-up of stores
// that never complete.
#include "kalvix/comms/telemetry/rax21_telemetry_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace rax21_telemetry_manager_test {

using Piece = std::array<unsigned char, Rax21Piece::kLength>;

// The escaped telemetry frame a logger sends: size bytes, counting.
std::vector<unsigned char> TelemetryBytes(int size)
{
    std::vector<unsigned char> frame(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i)
        frame[static_cast<size_t>(i)] = static_cast<unsigned char>(0x20 + i % 50);
    return frame;
}

std::vector<Piece> Split(const std::vector<unsigned char>& frame, std::uint16_t tx, unsigned char rfc,
                         unsigned char tag = 0x10, int frameSize = -1)
{
    std::vector<Piece> pieces;
    const size_t count = (frame.size() + 24) / 25;
    for (size_t n = 0; n < count; ++n) {
        Piece piece{};
        piece[Rax21Piece::kPfc] = static_cast<unsigned char>(n * 16);
        piece[Rax21Piece::kTransmitter] = static_cast<unsigned char>(tx >> 8);  // big-endian in the frame
        piece[Rax21Piece::kTransmitter + 1] = static_cast<unsigned char>(tx & 0xFF);
        piece[Rax21Piece::kFrameSize] = static_cast<unsigned char>(frameSize < 0 ? frame.size() : frameSize);
        piece[Rax21Piece::kTag] = tag;
        piece[Rax21Piece::kRfc] = rfc;
        for (size_t i = 0; i < 25 && n * 25 + i < frame.size(); ++i)
            piece[Rax21Piece::kPayload + i] = frame[n * 25 + i];
        pieces.push_back(piece);
    }
    return pieces;
}

TEST(Rax21Reassembly, ThreePiecesInAnyOrder)
{
    const auto frame = TelemetryBytes(60);
    const auto pieces = Split(frame, 0x0102, 5);
    ASSERT_EQ(pieces.size(), 3U);
    std::array<int, 3> order = {0, 1, 2};
    do {
        CRax21TelemetryManager manager;
        int bySequence = -1;
        int first = -1;
        EXPECT_TRUE(manager.ProcessPacket(pieces[order[0]].data(), &bySequence, &first, 0).empty());
        EXPECT_TRUE(manager.ProcessPacket(pieces[order[1]].data(), &bySequence, &first, 0).empty());
        EXPECT_EQ(first, 0);
        const auto rebuilt = manager.ProcessPacket(pieces[order[2]].data(), &bySequence, &first, 0);
        EXPECT_EQ(rebuilt, frame) << order[0] << order[1] << order[2];
        EXPECT_EQ(bySequence, 0);
        EXPECT_EQ(first, 1);
        EXPECT_TRUE(manager.GetCurrentLogger()->m_Stores.empty());
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(Rax21Reassembly, SinglePieceAtOnceAndRepeatsIgnored)
{
    CRax21TelemetryManager manager;
    const auto small = TelemetryBytes(25);
    const auto single = Split(small, 7, 1);
    ASSERT_EQ(single.size(), 1U);
    EXPECT_EQ(manager.ProcessPacket(single[0].data(), nullptr, nullptr, 0), small);
    EXPECT_TRUE(manager.GetCurrentLogger()->m_Stores.empty());

    const auto frame = TelemetryBytes(60);
    const auto pieces = Split(frame, 7, 2);
    EXPECT_TRUE(manager.ProcessPacket(pieces[0].data(), nullptr, nullptr, 0).empty());
    EXPECT_TRUE(manager.ProcessPacket(pieces[0].data(), nullptr, nullptr, 0).empty());
    EXPECT_TRUE(manager.ProcessPacket(pieces[1].data(), nullptr, nullptr, 0).empty());
    EXPECT_EQ(manager.ProcessPacket(pieces[2].data(), nullptr, nullptr, 0), frame);
}

TEST(Rax21Reassembly, TransmittersAssembledApart)
{
    CRax21TelemetryManager manager;
    const auto a = TelemetryBytes(50);
    auto b = TelemetryBytes(50);
    std::reverse(b.begin(), b.end());
    const auto piecesA = Split(a, 0x0A0B, 9);
    const auto piecesB = Split(b, 0x0C0D, 9);
    EXPECT_TRUE(manager.ProcessPacket(piecesA[0].data(), nullptr, nullptr, 0).empty());
    EXPECT_TRUE(manager.ProcessPacket(piecesB[1].data(), nullptr, nullptr, 0).empty());
    EXPECT_EQ(manager.ProcessPacket(piecesB[0].data(), nullptr, nullptr, 0), b);
    EXPECT_EQ(manager.ProcessPacket(piecesA[1].data(), nullptr, nullptr, 0), a);
    EXPECT_EQ(manager.GetLoggerCount(), 2U);
    // The transmitter as the status record keeps it: the two bytes as they
    // stand, here 0x0A then 0x0B.
    EXPECT_TRUE(manager.HasDeliveredFrame(0x0B0A));
    manager.ClearDeliveredFrame(0x0B0A);
    EXPECT_FALSE(manager.HasDeliveredFrame(0x0B0A));
    EXPECT_TRUE(manager.HasDeliveredFrame(0x0D0C));
}

TEST(Rax21Reassembly, ExpectedSequenceWithInterleave)
{
    CRax21TelemetryLogger logger(1);
    long sequence = -1;
    EXPECT_FALSE(logger.ExpectedSequence(11, &sequence));
    EXPECT_EQ(sequence, 0);
    const auto pieces = Split(TelemetryBytes(30), 1, 10, 0x20);  // N = 2
    logger.ProcessPacket(pieces[0].data(), nullptr, nullptr, 0);
    ASSERT_EQ(logger.m_byInterleave, 2);
    logger.LearnSequence(100, 10);
    EXPECT_FALSE(logger.ExpectedSequence(11, &sequence));  // seen once: not yet a base
    logger.LearnSequence(100, 10);
    const long offsets[] = {0, 2, 1, 3, 2, 4};
    for (int d = 0; d < 6; ++d) {
        ASSERT_TRUE(logger.ExpectedSequence(static_cast<unsigned char>(10 + d), &sequence));
        EXPECT_EQ(sequence, 100 + offsets[d]) << "d = " << d;
    }
    EXPECT_TRUE(logger.m_Votes.empty());
    logger.LearnSequence(500, 40);  // a base once known stays
    EXPECT_EQ(logger.m_lBaseSequence, 100);

    CRax21TelemetryLogger single(2);
    const auto one = Split(TelemetryBytes(30), 2, 3, 0x05);  // a TAG below 16 is N = 1
    single.ProcessPacket(one[0].data(), nullptr, nullptr, 0);
    EXPECT_EQ(single.m_byInterleave, 1);
    single.LearnSequence(50, 3);
    ASSERT_TRUE(single.ExpectedSequence(7, &sequence));
    EXPECT_EQ(sequence, 54);
}

TEST(Rax21Reassembly, MatchBySequenceAcrossRfc)
{
    CRax21TelemetryLogger logger(1);
    const auto frame = TelemetryBytes(40);
    auto pieces = Split(frame, 1, 20);
    logger.ProcessPacket(Split(TelemetryBytes(10), 1, 20)[0].data(), nullptr, nullptr, 0);
    logger.LearnSequence(300, 20);
    // Piece 0 sent at RFC 21, its repeat of piece 1 at RFC 21 too (N = 1):
    // both expect sequence 301.
    pieces[0][Rax21Piece::kRfc] = 21;
    EXPECT_TRUE(logger.ProcessPacket(pieces[0].data(), nullptr, nullptr, 0).empty());
    ASSERT_EQ(logger.m_Stores.size(), 1U);
    EXPECT_EQ(logger.m_Stores[0]->m_lSequence, 301);
    // The second piece comes with another RFC but the same sequence: a store
    // whose RFC differs matches by sequence only when the sequences agree.
    logger.m_Stores[0]->m_byRfc = 99;
    pieces[1][Rax21Piece::kRfc] = 21;
    int bySequence = -1;
    EXPECT_EQ(logger.ProcessPacket(pieces[1].data(), &bySequence, nullptr, 0), frame);
    EXPECT_EQ(bySequence, 1);
}

TEST(Rax21Reassembly, TrailerPaddingTrimmed)
{
    auto frame = TelemetryBytes(30);
    frame[26] = ']';
    frame[27] = ']';
    frame[28] = 0;
    frame[29] = 0;
    CRax21TelemetryManager manager;
    const auto pieces = Split(frame, 3, 4);
    manager.ProcessPacket(pieces[0].data(), nullptr, nullptr, 0);
    const auto rebuilt = manager.ProcessPacket(pieces[1].data(), nullptr, nullptr, 0);
    ASSERT_EQ(rebuilt.size(), 28U);
    EXPECT_EQ(rebuilt[27], ']');
    EXPECT_EQ(rebuilt[26], ']');
}

TEST(Rax21Reassembly, PieceOfAnotherFrameSizeIsRefused)
{
    // Two pieces with one RFC but different FSize: the second belongs to
    // another frame and must not be joined to the first.
    CRax21TelemetryLogger logger(1);
    const auto big = Split(TelemetryBytes(60), 1, 8);
    const auto small = Split(TelemetryBytes(40), 1, 8);
    EXPECT_TRUE(logger.ProcessPacket(small[0].data(), nullptr, nullptr, 0).empty());
    EXPECT_TRUE(logger.ProcessPacket(big[1].data(), nullptr, nullptr, 0).empty());
    EXPECT_TRUE(logger.ProcessPacket(big[2].data(), nullptr, nullptr, 0).empty());
    ASSERT_EQ(logger.m_Stores.size(), 1U);
    EXPECT_EQ(logger.m_Stores[0]->m_wReceived, 1U);
    const auto rebuilt = logger.ProcessPacket(small[1].data(), nullptr, nullptr, 0);
    EXPECT_EQ(rebuilt, TelemetryBytes(40));

    // A store never builds more than its pieces hold.
    CRax21TelemetryPacketStore store(small[0].data());
    EXPECT_EQ(store.m_byPieceCount, 2);
    EXPECT_EQ(store.StorePacket(big[2].data(), 0, 0), CRax21TelemetryPacketStore::kRefused);
    EXPECT_EQ(store.m_wReceived, 0U);
}

TEST(Rax21Reassembly, OldIncompleteStoresDropped)
{
    CRax21TelemetryLogger logger(1);
    // Ten frames whose first piece only arrives, RFC 1 to 10 (N = 1).
    for (unsigned char rfc = 1; rfc <= 10; ++rfc) {
        const auto pieces = Split(TelemetryBytes(60), 1, rfc);
        logger.ProcessPacket(pieces[0].data(), nullptr, nullptr, 0);
    }
    // The tenth new store triggers the clean-up: only RFC 9 and 10 are
    // within one step of the last piece's RFC.
    ASSERT_EQ(logger.m_Stores.size(), 2U);
    EXPECT_EQ(logger.m_Stores[0]->m_byRfc, 9);
    EXPECT_EQ(logger.m_Stores[1]->m_byRfc, 10);
    EXPECT_EQ(logger.m_byNewStores, 0);
}

}  // namespace rax21_telemetry_manager_test
