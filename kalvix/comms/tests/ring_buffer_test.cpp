// The locked byte ring between a transport's reader and its consumer.
#include "kalvix/comms/transport/ring_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ring_buffer_test {

// Checks the limits of a byte ring, first on fresh rings and then on one whose content wraps.
// Write returns how many bytes it stored, which may be fewer than offered, and stores nothing
// until the ring is enabled. Read and Discard use bytes up, while Peek and Find leave them in
// place.
TEST(RingBuffer, FillsToItsSizeAndAFullRingTakesNothing)
{
    CRingBuffer ring(65536);
    ring.SetEnabled(TRUE);
    CEvent data(FALSE, TRUE);
    ring.SetDataEvent(&data);
    const std::vector<char> bytes(70000, 'x');
    // Of the 70000 bytes offered the first 65536 fit; the other 4464 are not stored.
    EXPECT_EQ(ring.Write(bytes.data(), 70000), 65536);
    EXPECT_TRUE(ring.IsFull());
    EXPECT_TRUE(data.IsSet());

    // The event is a manual-reset one and stays set until cleared, so it is cleared here to show
    // that a write storing nothing does not signal.
    data.ResetEvent();
    EXPECT_EQ(ring.Write("y", 1), 0);
    EXPECT_FALSE(data.IsSet());
    EXPECT_EQ(ring.GetCount(), 65536);
}

TEST(RingBuffer, DisabledAndEmptyWritesStoreNothing)
{
    CRingBuffer ring(16);
    EXPECT_EQ(ring.Write("abc", 3), 0);  // disabled after construction
    ring.SetEnabled(TRUE);
    EXPECT_EQ(ring.Write("abc", 0), 0);
    EXPECT_EQ(ring.Write("abc", -2), 0);
    EXPECT_TRUE(ring.IsEmpty());
}

// A ring of 8 whose held bytes run across the end of the array.
class WrappedRing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ring.SetEnabled(TRUE);
        // Six bytes in and five out leave only "5" near the end of the array, so the next six must
        // run past it.
        ASSERT_EQ(ring.Write("012345", 6), 6);
        char sink[8];
        ASSERT_EQ(ring.Read(sink, 5), 5);
        ASSERT_EQ(ring.Write("ABCDEF", 6), 6);  // holds "5ABCDEF", wrapping
    }
    CRingBuffer ring{8};
};

TEST_F(WrappedRing, ReadPeekAndDiscardFollowTheWrap)
{
    char buffer[16] = {};
    EXPECT_EQ(ring.Peek(buffer, 16), 7);
    EXPECT_EQ(std::string(buffer, 7), "5ABCDEF");
    // The count comes before the offset: 3 bytes from offset 4 of "5ABCDEF" are "DEF". Offset 7 is
    // just past the last byte and gives 0.
    EXPECT_EQ(ring.PeekAt(buffer, 3, 4), 3);
    EXPECT_EQ(std::string(buffer, 3), "DEF");
    EXPECT_EQ(ring.PeekAt(buffer, 3, 7), 0);
    ring.Discard(2);
    EXPECT_EQ(ring.Read(buffer, 16), 5);
    EXPECT_EQ(std::string(buffer, 5), "BCDEF");
    EXPECT_TRUE(ring.IsEmpty());
}

TEST_F(WrappedRing, FindsAPatternAcrossTheEndOfTheArray)
{
    // Offsets count from the oldest byte held. "FA" would match only by running from the last byte
    // back to the first, and "5ABCDEF!" is longer than the seven bytes held.
    const struct {
        const char* pattern;
        BOOL found;
        int offset;
    } cases[] = {{"BC", TRUE, 2}, {"5A", TRUE, 0}, {"DEF", TRUE, 4}, {"FA", FALSE, 0}, {"5ABCDEF!", FALSE, 0}};
    for (const auto& c : cases) {
        int offset = -1;
        EXPECT_EQ(ring.Find(c.pattern, static_cast<int>(std::string(c.pattern).size()), &offset), c.found)
            << c.pattern;
        if (c.found) {
            EXPECT_EQ(offset, c.offset) << c.pattern;
        }
    }
    EXPECT_EQ(ring.GetCount(), 7);
}

TEST_F(WrappedRing, DiscardAllAndResizeEmpty)
{
    // A count of -1 empties the ring.
    ring.Discard(-1);
    EXPECT_TRUE(ring.IsEmpty());
    ASSERT_EQ(ring.Write("xy", 2), 2);
    // Resizing drops the two bytes held.
    EXPECT_TRUE(ring.Resize(32));
    EXPECT_TRUE(ring.IsEmpty());
    EXPECT_EQ(ring.GetFree(), 32);
}

}  // namespace ring_buffer_test
