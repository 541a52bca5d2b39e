/*
 * Runs the fake plugin over a fake Bluetooth stack and a real MasterDeviceList, and checks what
 * clients see of devices, handles, errors and signals. Every test builds its own SPluginFixture,
 * fills the list through Add and then works with two different numbers: the device index, which
 * names a place in the list, and the handle, which openSocket returns. The fake stack is one
 * object shared by the whole process, so the fixture resets it first. Data and dropped links reach
 * the plugin's signals through the event loop, and a test has to spin that loop before it counts
 * them.
 */
#include "bluetooth/server/tests/support/fake_bluetooth_stack.h"
#include "bluetooth/server/tests/support/fake_bt_plugin.h"
#include "bluetooth/wrapper/master_device_list.h"
#include "bluetooth/wrapper/tests/support/test_event_loop.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Gives the plugin the list to work on. The list is held by value, so the pointer from deviceList
// stays good exactly as long as the host does.
struct SHost : BTServiceHost {
    MasterDeviceList list;
    MasterDeviceList* deviceList() override { return &list; }
    int bleScanTime() const override { return 5000; }
};

void EnsureCoreApplication()
{
    EnsureTestApplication();
}

// Waits up to 2000 ms and returns false when the time runs out, so a signal that does not come
// fails the caller's assertion instead of hanging the run.
bool Spin(const std::function<bool()>& condition)
{
    return SpinUntil(condition, 2000);
}

struct SPluginFixture {
    // Declared before the plugin and so destroyed after it: the plugin is given a pointer to this
    // host.
    SHost host;
    FakeBTPlugin plugin;
    SPluginFixture()
    {
        EnsureCoreApplication();
        FakeBluetoothStack::instance().reset();
        // Has to come before the first Add, because a list without prefixes admits no name.
        host.list.setPrefixes({"VT5_", "Korb6_", "Amb3_"});
        plugin.setServiceDialog(&host);
    }
    // Returns the device's index in the list, looked up by address. A name that is not admitted
    // gives -1, since the result of addOrUpdate is not looked at here.
    int Add(quint64 address, const QString& name, int config, int completeness)
    {
        BluetoothDeviceInfo info(BluetoothAddress(address), name, 0);
        info.setCoreConfigurations(config);
        info.setServiceUuids({}, completeness);
        host.list.addOrUpdate(info);
        return host.list.indexOfAddress(address);
    }
};

}  // namespace

// Four devices take indexes 0 to 3, device 3 is connected and device 1 removed. The texts then
// skip the hole: completeness 2 ends in 0 and the others in 1, configuration 3 shows as CL, and
// the connected Classic device shows X in place of C.
TEST(BTPluginBase, DeviceListTextsAndNeutralAnswers)
{
    SPluginFixture f;
    f.Add(0x01, "VT5_000000001", BluetoothDeviceInfo::Classic, 2);
    f.Add(0x02, "Korb6_000000002", 0, 1);
    f.Add(0x03, "Amb3_000000003", 3, 0);
    f.Add(0x04, "VT5_000000004", BluetoothDeviceInfo::Classic, 2);
    ASSERT_GE(f.plugin.openSocket(1, 3), 0);
    f.host.list.removeDevice(1);
    EXPECT_EQ(f.plugin.deviceList(-1), (QStringList{"00:00:00:00:00:01,VT5_000000001,C0",
                                                    "00:00:00:00:00:03,Amb3_000000003,CL1",
                                                    "00:00:00:00:00:04,VT5_000000004,X0"}));
    EXPECT_EQ(f.plugin.validDeviceCount(-1), 3);
    // Index 1 is the hole left by the removal and index 9 lies past the end; both give a neutral
    // answer rather than a failure.
    EXPECT_EQ(f.plugin.deviceName(1), "INVALID");
    EXPECT_EQ(f.plugin.deviceAddress(9), 0u);
    // Device 0 was added with completeness 2 and counts as out of range, device 2 with
    // completeness 0 counts as in range.
    EXPECT_FALSE(f.plugin.isDeviceInRange(0));
    EXPECT_TRUE(f.plugin.isDeviceInRange(2));
    EXPECT_EQ(f.plugin.deviceNames(3).value(0), "VT5_000000001, 00:00:00:00:00:01");
    // value(0) gives an empty string for an empty list too, so no entry has to exist here.
    EXPECT_EQ(f.plugin.deviceNames(0).value(0), "");
    // An on-line device of no kind ends in the comma and "1".
    f.Add(0x05, "VT5_000000005", 0, 1);
    // The new device lands in entry 1, the first that is not valid, so it is listed second
    // although it was added last.
    EXPECT_EQ(f.plugin.deviceList(-1).value(1), "00:00:00:00:00:05,VT5_000000005,1");  // the freed entry
    // The last error is not touched by a query on an invalid index.
    EXPECT_EQ(f.plugin.lastErrorForDevice(0, 9), 10002);
    EXPECT_EQ(f.plugin.lastError(), 0);
}

// Devices 0, 1 and 2 get handles 0, 1 and 2. Closing device 1 frees handle 1, and device 3 then
// gets that 1 rather than a new 3.
TEST(BTPluginBase, HandlesAreReusedAndClientsKeepToTheirOwn)
{
    SPluginFixture f;
    // The loop digit completes the nine characters that must follow the prefix, so the names end
    // in 10 to 13 like the addresses in hex.
    for (int i = 0; i < 4; ++i)
        f.Add(0x10 + i, QString("VT5_00000001%1").arg(i), BluetoothDeviceInfo::Classic, 0);
    EXPECT_EQ(f.plugin.openSocket(7, 0), 0);
    EXPECT_EQ(f.plugin.openSocket(7, 1), 1);
    EXPECT_EQ(f.plugin.openSocket(7, 2), 2);
    EXPECT_TRUE(f.plugin.closeSocket(7, 1));
    EXPECT_EQ(f.plugin.openSocket(7, 3), 1);
    // Client 8 may not use client 7's connection.
    QByteArray out;
    // The second argument is the device index, not the handle: device 3 is the one now on handle
    // 1.
    EXPECT_EQ(f.plugin.readSocket(8, 3, &out, 10, 0), 0);
    EXPECT_EQ(f.plugin.lastError(), 10002);
    EXPECT_FALSE(f.plugin.closeSocket(8, 3));
    // The refused close must not have touched the link that client 7 still holds.
    EXPECT_TRUE(f.plugin.isDeviceConnected(3));
    // A read of nothing leaves the last error as it was.
    EXPECT_EQ(f.plugin.readSocket(7, 3, &out, 0, 0), 0);
    EXPECT_EQ(f.plugin.lastError(), 10002);
    // Client 7 opened these connections, so -1 reaches past the client number given.
    EXPECT_TRUE(f.plugin.closeAllSockets(-1));
    EXPECT_FALSE(f.plugin.isDeviceConnected(0));
    EXPECT_FALSE(f.plugin.isDeviceConnected(3));
}

// Device 2 is opened first and gets handle 0, so index and handle differ for it: the 2 that
// arrives with the drop can only be the index.
TEST(BTPluginBase, DataCarriesTheHandleAndADropTheIndex)
{
    SPluginFixture f;
    f.Add(0x20, "VT5_000000020", BluetoothDeviceInfo::Classic, 0);
    f.Add(0x21, "VT5_000000021", BluetoothDeviceInfo::Classic, 0);
    f.Add(0x22, "VT5_000000022", BluetoothDeviceInfo::Classic, 0);
    ASSERT_EQ(f.plugin.openSocket(1, 2), 0);
    ASSERT_EQ(f.plugin.openSocket(1, 1), 1);
    QSignalSpy data(&f.plugin, SIGNAL(deviceDataReceived(int, quint64)));
    QSignalSpy dropped(&f.plugin, SIGNAL(deviceDisconnected(int, quint64)));
    FakeBluetoothStack::instance().deliver(0x21, "x");
    FakeBluetoothStack::instance().dropLink(0x22);
    // Both events are waited for together, as the test relies on no order between them.
    ASSERT_TRUE(Spin([&] { return data.size() == 1 && dropped.size() == 1; }));
    EXPECT_EQ(data[0][0].toInt(), 1);  // handle
    EXPECT_EQ(data[0][1].toULongLong(), 0x21u);
    EXPECT_EQ(dropped[0][0].toInt(), 2);  // device index
    // The dropped link stays until it is closed, and closes without the marker.
    EXPECT_TRUE(f.plugin.isDeviceConnected(2));
    EXPECT_TRUE(f.plugin.closeSocket(1, 2));
    EXPECT_FALSE(FakeBluetoothStack::instance().written(0x22).contains("[QBTCL]]"));
}

// A freed handle leaves an empty place in the table: a signal that comes
// from no socket, or from a device that is not one of the table's, must not
// be taken for the connection that used to be there.
TEST(BTPluginBase, SignalsFromOutsideTheTableAreNotPlacedOnAFreedHandle)
{
    SPluginFixture f;
    f.Add(0x25, "VT5_000000025", BluetoothDeviceInfo::Classic, 0);
    f.Add(0x26, "VT5_000000026", BluetoothDeviceInfo::Classic, 0);
    ASSERT_EQ(f.plugin.openSocket(1, 0), 0);
    ASSERT_EQ(f.plugin.openSocket(1, 1), 1);
    ASSERT_TRUE(f.plugin.closeSocket(1, 0));
    QSignalSpy data(&f.plugin, SIGNAL(deviceDataReceived(int, quint64)));
    QSignalSpy dropped(&f.plugin, SIGNAL(deviceDisconnected(int, quint64)));
    // A QBuffer has the readyRead and aboutToClose signals of a socket, so the plugin's slots run
    // with a real sender that is not in the table.
    QBuffer stranger;
    QObject::connect(&stranger, SIGNAL(readyRead()), &f.plugin, SLOT(onIncomingSocketData()));
    QObject::connect(&stranger, SIGNAL(aboutToClose()), &f.plugin, SLOT(onSocketDisconnected()));
    emit stranger.readyRead();
    emit stranger.aboutToClose();
    // Called by name and not through a signal, the slots have no sender at all. Handle 0 was freed
    // above, and a null sender must not match its empty place.
    QMetaObject::invokeMethod(&f.plugin, "onIncomingSocketData");
    QMetaObject::invokeMethod(&f.plugin, "onSocketDisconnected");
    // Everything runs on one thread, so the slots have already returned when the counts are read.
    EXPECT_EQ(data.size(), 0);
    EXPECT_EQ(dropped.size(), 0);
    // The open connection still reports as before.
    FakeBluetoothStack::instance().deliver(0x26, "y");
    ASSERT_TRUE(Spin([&] { return data.size() == 1; }));
    EXPECT_EQ(data[0][0].toInt(), 1);
}

// The same write is made before and after the link drops: first it returns the 3 bytes of "abc"
// and error 0, then -1 and error 10007.
TEST(BTPluginBase, AFailedWriteIsAFailure)
{
    SPluginFixture f;
    f.Add(0x30, "VT5_000000030", BluetoothDeviceInfo::Classic, 0);
    ASSERT_EQ(f.plugin.openSocket(1, 0), 0);
    EXPECT_EQ(f.plugin.writeSocket(1, 0, "abc", 0), 3);
    EXPECT_EQ(f.plugin.lastError(), 0);
    FakeBluetoothStack::instance().dropLink(0x30);
    // The spy can still be attached after dropLink, because the drop is reported only once the
    // event loop runs.
    QSignalSpy dropped(&f.plugin, SIGNAL(deviceDisconnected(int, quint64)));
    ASSERT_TRUE(Spin([&] { return dropped.size() == 1; }));
    EXPECT_EQ(f.plugin.writeSocket(1, 0, "abc", 0), -1);
    EXPECT_EQ(f.plugin.lastError(), 10007);
}

// Client 5 still holds the connection when the device is removed by address. The removal ends that
// connection without needing the client's number.
TEST(BTPluginBase, RemovingADeviceClosesItsConnectionFirst)
{
    SPluginFixture f;
    f.Add(0x40, "VT5_000000040", BluetoothDeviceInfo::Classic, 0);
    ASSERT_EQ(f.plugin.openSocket(5, 0), 0);
    EXPECT_TRUE(f.plugin.removeDeviceByAddress("00:00:00:00:00:40"));
    EXPECT_FALSE(f.plugin.isDeviceConnected(0));
    EXPECT_EQ(f.plugin.validDeviceCount(0), 0);
    // The address is no longer in the list, so a second removal reports false. A name is not
    // accepted in place of an address either.
    EXPECT_FALSE(f.plugin.removeDeviceByAddress("00:00:00:00:00:40"));
    EXPECT_FALSE(f.plugin.removeDeviceByAddress("VT5_000000040"));
}
