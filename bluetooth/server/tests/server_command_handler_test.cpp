/*
 * Hands encoded requests straight to the command handler and checks the bytes or decoded values it
 * answers, with no socket in between. A request list is encoded, run against a plug-in object that
 * works on the fixture's device list and on the process-wide fake stack, and the answer is
 * stripped of its frame and decoded again. Requests in one test build on each other: a device has
 * to be added before its index is used, and connected before it can be read or written.
 */
#include "../server_command_handler.h"
#include "../server_wire.h"
#include "server_test_support.h"

#include "bluetooth/wrapper/master_device_list.h"

#include <gtest/gtest.h>

namespace {

// The device list a plug-in object works on, without a server.
struct SHost : BTServiceHost {
    MasterDeviceList list;
    MasterDeviceList* deviceList() override { return &list; }
    int bleScanTime() const override { return 5000; }
};

struct SHandlerFixture {
    SHost host;
    FakeBTPlugin plugin;
    // Members are built in the order they are declared, so the plug-in has to stand before the
    // handler that takes its address.
    ServerCommandHandler handler{&plugin};
    // The same id goes with every Call of a test, so a connection opened by one request is found
    // again by the next.
    int clientId = 4711;

    // The fake stack is one object for the whole process, so what an earlier test scripted or
    // counted is cleared before this one begins.
    SHandlerFixture()
    {
        EnsureApplication();
        FakeBluetoothStack::instance().reset();
        host.list.setPrefixes({"VT5_", "Korb6_"});
        plugin.setServiceDialog(&host);
    }
    // Returns the index by which requests name the device. It is looked up by address, since the
    // address may already have been in the list.
    int Add(const char* address, const char* name, int config, int completeness = 0)
    {
        BluetoothDeviceInfo info(BluetoothAddress(QString(address)), name, 0);
        info.setCoreConfigurations(config);
        info.setServiceUuids({}, completeness);
        host.list.addOrUpdate(info);
        return host.list.indexOfAddress(address);
    }
    // The response body.
    QByteArray Body(const QVariantList& request)
    {
        QByteArray response;
        int status = 0;
        EXPECT_TRUE(handler.CommandHandler(clientId, RequestBody(request), &response, &status));
        // The frame is four marker bytes and a MessagePack length: one byte below 0x80, or 0xcc
        // and one byte, or else three bytes. A 5-byte body has the length byte 05 and starts at
        // offset 5; a 200-byte body has cc c8 and starts at 6. A response too short to hold a
        // length gives an empty body.
        const int header = response.size() > 4 && quint8(response[4]) < 0x80 ? 5 : response.size() > 4 && quint8(response[4]) == 0xcc ? 6 : 7;
        return response.mid(header);
    }
    QVariantList Call(const QVariantList& request) { return ServerWire::decodeRequestBody(Body(request)); }
};

}  // namespace

TEST(ServerCommandHandler, TheWireExamplesHoldByteForByte)
{
    SHandlerFixture f;
    QByteArray response;
    // Starts at -1 so that the 0 expected below has to come from the handler.
    int status = -1;
    // cd announces a 16-bit number and 03e8 is 1000. The answer repeats the command, then has 00
    // for success and c3 for true: five bytes, hence the 05 after the marker.
    f.handler.CommandHandler(1, QByteArray::fromHex("cd03e8"), &response, &status);
    EXPECT_EQ(response.toHex(), "1b1b1b1b05cd03e800c3");
    EXPECT_EQ(status, 0);
    // An error carries exactly the command and the status.
    EXPECT_EQ(f.Body({1009, 0, 0, 10}).toHex(), "cd03f1cd2717");
}

TEST(ServerCommandHandler, EveryCommandsSuccessAndErrorEncodings)
{
    SHandlerFixture f;
    EXPECT_EQ(f.Call({1002, 1}), Answer({1002, 0, 0}));  // empty list: the integer 0
    // The rows below name the devices by index, 0 for the classic one and 1 for the low-energy
    // one, so the order of these two calls matters.
    const int vt5 = f.Add("00:11:22:33:44:55", "VT5_123456789", BluetoothDeviceInfo::Classic);
    const int korb = f.Add("00:11:22:33:44:66", "Korb6_ABCDEFGHI", BluetoothDeviceInfo::LowEnergy, 1);
    ASSERT_EQ(vt5, 0);
    ASSERT_EQ(korb, 1);
    struct {
        // In the 1003 rows each of the low seven bits asks for one value, so 0x78 brings four.
        // 0x80 has the last argument read as an address and 0x100 as a name; without them it is an
        // index, and "abc" counts as 0. The rows that answer 10007 need a connection, and no row
        // opens one.
        QVariantList request;
        QVariantList answer;
    } cases[] = {
        {{1000, 1}, {1000, 10102}},
        {{1001, true}, {1001, 10004}},
        {{1001}, {1001, 10102}},
        {{1002, 2}, {1002, 10101}},
        {{1002, 0}, {1002, 0, 2}},
        {{1002, 1}, {1002, 0, 2, "00:11:22:33:44:55,VT5_123456789,C1", "00:11:22:33:44:66,Korb6_ABCDEFGHI,L1"}},
        {{1003, 0, "0"}, {1003, 0, 0}},
        {{1003, 0x04, "1"}, {1003, 0, 1, "1536"}},
        {{1003, 0x81, "AA:AA:AA:AA:AA:AA"}, {1003, 10101}},
        {{1003, 0x81, "VT5_123456789"}, {1003, 10101}},  // a name is no address
        {{1003, 0x01, "abc"}, {1003, 0, 1, "VT5_123456789"}},
        {{1003, 0x103, "Korb6_ABCDEFGHI"}, {1003, 0, 2, "Korb6_ABCDEFGHI", "00:11:22:33:44:66"}},
        {{1003, 0x78, "0"}, {1003, 0, 4, "1", "0", "0", "0"}},
        {{1004, 0}, {1004, 0, 1, "0"}},
        {{1005, 0, "7"}, {1005, 10101}},
        {{1005, 0, "-1"}, {1005, 10101}},
        {{1005, 0, "1"}, {1005, 0, 1}},
        {{1005, 1, "00:11:22:33:44:66"}, {1005, 0, 1}},
        {{1005, 1, "00:11:22:33:44:77"}, {1005, 10101}},
        {{1005, 1, "VT5_123456789"}, {1005, 10101}},
        {{1005, 2, "VT5_123456789"}, {1005, 0, 0}},
        {{1005, 3, "x"}, {1005, 10101}},
        {{1007, 0, 2}, {1007, 10004}},
        {{1008, 0}, {1008, 10007}},
        {{1009, 0, 0, 10}, {1009, 10007}},
        {{1010, 0, 0, QByteArray("abc")}, {1010, 10007}},
        {{1011, 0}, {1011, 10007}},
        {{1007, 0, 1}, {1007, 10007}},
        {{1012, 0}, {1012, 0, 0}},
        {{1012, 9}, {1012, 10002}},
        {{1013, 1, "{0000FFE0-0000-1000-8000-00805F9B34FB}"},
         {1013, 0, 1, "{00002A00-0000-1000-8000-00805F9B34FB}"}},
        {{1014, 1, "s", "c"}, {1014, 0, 15, QByteArray("Korb6_ABCDEFGHI")}},
        {{1015, 1, "s", "c", QByteArray("\x01\x02", 2)}, {1015, 0, true}},
        {{1016, 0}, {1016, 0, true}},
        {{"1000"}, {1000, 0, true}},
        {{"abc"}, {0, 10102}},
        {{999}, {999, 10102}},
        {{1019}, {1019, 10102}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(f.Call(c.request), c.answer) << c.request.value(0).toString().toStdString() << " "
                                                 << c.request.value(1).toString().toStdString();
    // A body that decodes to no value at all.
    QByteArray response;
    int status = 0;
    // c0 is MessagePack's nil, so there is no command number to repeat: the answer carries 0 in
    // its place, then cd2775, which is 10101.
    f.handler.CommandHandler(1, QByteArray::fromHex("c0"), &response, &status);
    EXPECT_EQ(status, 10101);
    EXPECT_EQ(response.mid(5).toHex(), "00cd2775");
}

TEST(ServerCommandHandler, ConnectionsPairingAndRemoval)
{
    SHandlerFixture f;
    FakeBluetoothStack& stack = FakeBluetoothStack::instance();
    f.Add("00:11:22:33:44:55", "VT5_123456789", BluetoothDeviceInfo::Classic);
    EXPECT_EQ(f.Call({1007, 0, 0}), Answer({1007, 0, 0, "VT5_123456789", "00:11:22:33:44:55"}));
    EXPECT_EQ(stack.openSocketCalls, 1);
    // Twice: refused before the plug-in is asked.
    EXPECT_EQ(f.Call({1007, 0, 0}), Answer({1007, 10008}));
    // Still one: the refused request did not reach the stack.
    EXPECT_EQ(stack.openSocketCalls, 1);
    EXPECT_EQ(f.Call({1010, 0, 0, QByteArray("[QSTAT]]")}), Answer({1010, 0, 8}));
    EXPECT_EQ(stack.written(0x001122334455ull), "[QSTAT]]");
    stack.deliver(0x001122334455ull, "answer");
    // Waits until the plug-in object holds the 6 bytes of "answer" for this client; asking earlier
    // could find fewer.
    SpinUntil([&] { return f.plugin.socketBytesAvailable(f.clientId, 0) == 6; }, 2000);
    EXPECT_EQ(f.Call({1008, 0}), Answer({1008, 0, 6}));
    EXPECT_EQ(f.Call({1009, 0, 0, 4}), Answer({1009, 0, 4, QByteArray("answ")}));
    // The read above took 4 of 6 bytes. This request discards the "er" that is left, which is why
    // the next count is 0 and not 2.
    EXPECT_EQ(f.Call({1011, 0}), Answer({1011, 0, true}));
    EXPECT_EQ(f.Call({1008, 0}), Answer({1008, 0, 0}));
    // Pairing.
    const int pairsBefore = stack.pairingCalls;
    // A third field of 2 is refused before any pairing is tried, as the unchanged call count
    // shows.
    EXPECT_EQ(f.Call({1006, 0, 2}), Answer({1006, 10005}));
    EXPECT_EQ(stack.pairingCalls, pairsBefore);
    EXPECT_EQ(f.Call({1006, 0, 0}), Answer({1006, 0, true}));
    EXPECT_EQ(f.Call({1003, 0x30, "0"}), Answer({1003, 0, 2, "1", "1"}));
    EXPECT_EQ(f.Call({1006, 5, 0}), Answer({1006, 10005}));
    // Disconnect closes the link (with its marker) and unpairs the classic device.
    EXPECT_EQ(f.Call({1007, 0, 1}), Answer({1007, 0, true}));
    EXPECT_TRUE(stack.written(0x001122334455ull).endsWith("[QBTCL]]"));
    EXPECT_FALSE(stack.isPaired(0x001122334455ull));
    // Removal.
    EXPECT_EQ(f.Call({1018, "00:11:22:33:44:55"}), Answer({1018, 0, -1}));
    EXPECT_EQ(f.Call({1018, "00:11:22:33:44:55"}), Answer({1018, 10101}));
    // The list is empty again, so a second removal of the same address found nothing.
    EXPECT_EQ(f.Call({1002, 0}), Answer({1002, 0, 0}));
}

TEST(ServerCommandHandler, AReadNeverAsksForMoreThanOneResponseHolds)
{
    SHandlerFixture f;
    f.Add("00:11:22:33:44:55", "VT5_123456789", BluetoothDeviceInfo::Classic);
    ASSERT_EQ(f.Call({1007, 0, 0}).value(1), 0);
    // 3000 has to lie above kMaxReadPayload and at most at twice that size, so that the first read
    // is cut and the second takes the whole rest.
    FakeBluetoothStack::instance().deliver(0x001122334455ull, QByteArray(3000, 'z'));
    SpinUntil([&] { return f.plugin.socketBytesAvailable(f.clientId, 0) == 3000; }, 2000);
    const QVariantList first = f.Call({1009, 0, 0, 5000});
    // Stops here on a short answer, because first[3] below must exist.
    ASSERT_EQ(first.size(), 4);
    EXPECT_EQ(first[1], 0);
    EXPECT_EQ(first[3].toByteArray().size(), ServerWire::kMaxReadPayload);
    // The rest waits for the next read.
    EXPECT_EQ(f.Call({1008, 0}), Answer({1008, 0, 3000 - ServerWire::kMaxReadPayload}));
    EXPECT_EQ(f.Call({1009, 0, 0, 5000}).value(3).toByteArray().size(), 3000 - ServerWire::kMaxReadPayload);
}

TEST(ServerCommandHandler, AnAnswerThatDoesNotFitIsAnError)
{
    SHandlerFixture f;
    // Enough devices for a list beyond one response.
    for (int i = 0; i < 80; ++i)
        f.Add(qPrintable(BluetoothAddress(quint64(0x100 + i)).toString()), qPrintable(QString("VT5_%1").arg(i, 9, 10, QChar('0'))),
              BluetoothDeviceInfo::Classic);
    // An entry such as "00:00:00:00:01:00,VT5_000000000,C1" has 34 characters, so 80 of them make
    // 2720 bytes before any framing. The answer is the bare status, not a shortened list.
    EXPECT_EQ(f.Call({1002, 1}), Answer({1002, 10010}));
}
