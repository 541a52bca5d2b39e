// The growable byte array of the socket wrapper.
#include "kalvix/comms/transport/byte_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace byte_buffer_test {

TEST(ByteBuffer, GrowsByDoublingOrToWhatIsNeeded)
{
    SByteBuffer buffer(4);
    buffer.Append("abc", 3);
    EXPECT_EQ(buffer.capacity(), 4u);
    buffer.Append("de", 2);  // 5 > 4: doubles
    EXPECT_EQ(buffer.capacity(), 8u);
    buffer.Append("0123456789", 10);  // 15 > 8: doubles to 16
    EXPECT_EQ(buffer.capacity(), 16u);
    buffer.Append(std::string(40, 'x').data(), 40);  // 55 > 32: grows to 55
    EXPECT_EQ(buffer.capacity(), 55u);
    EXPECT_EQ(std::string(buffer.data(), 15), "abcde0123456789");
    EXPECT_EQ(buffer.length(), 55u);

    SByteBuffer empty;
    empty.Append("q", 1);
    EXPECT_EQ(std::string(empty.data(), empty.length()), "q");
}

TEST(ByteBuffer, DeleteLeftMovesTheRestDown)
{
    SByteBuffer buffer(16);
    buffer.Append("abcdef", 6);
    buffer.DeleteLeft(2);
    EXPECT_EQ(std::string(buffer.data(), buffer.length()), "cdef");
    buffer.DeleteLeft(10);
    EXPECT_EQ(buffer.length(), 0u);
    buffer.Append("xyz", 3);
    buffer.DeleteLeft(-1);
    EXPECT_EQ(buffer.length(), 0u);
    EXPECT_EQ(buffer.capacity(), 16u);
}

}  // namespace byte_buffer_test
