// The readings list of one logger packet.
#include "kalvix/logger/packet_data.h"
#include "platform/afx/exceptions.h"

#include <gtest/gtest.h>

namespace packet_data_test {

TEST(PacketData, ReadingsAndBounds)
{
    CPacketData data;
    EXPECT_EQ(data.GetPacketKind(), 4);
    EXPECT_EQ(data.GetReadingCount(), 0);
    EXPECT_EQ(data.AddReading(21.5), 0);
    EXPECT_EQ(data.AddReading(22.5), 1);
    double out = -1.0;
    // Two readings fill indexes 0 and 1, so 2 is one past the end: the call reports 0 and leaves
    // the output alone.
    EXPECT_EQ(data.GetReading(2, &out), 0);
    EXPECT_EQ(out, -1.0);  // untouched
    EXPECT_EQ(data.SetReading(1, 30.0), 1);
    EXPECT_EQ(data.GetReading(1, &out), 1);
    EXPECT_EQ(out, 30.0);
    EXPECT_EQ(data.SetReading(2, 1.0), 0);
    bool thrown = false;
    try {
        // Unlike an index past the end, a negative one throws. The exception arrives by pointer,
        // so the handler has to release it with Delete.
        data.GetReading(-1, &out);
    } catch (CInvalidArgException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    // Moving the kind off its initial 4 first lets the last check tell a kept kind from a reset
    // one.
    data.SetPacketKind(3);
    data.RemoveAll();
    EXPECT_EQ(data.GetReadingCount(), 0);
    EXPECT_EQ(data.GetPacketKind(), 3);
}

}  // namespace packet_data_test
