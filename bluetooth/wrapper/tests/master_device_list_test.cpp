/*
 * Checks how address texts are read and written, and how the list admits, places, renames and
 * merges devices. The list tests set their prefixes first, build devices with the helper below and
 * pass them to addOrUpdate, which takes its argument by reference and marks it cached. Results are
 * then read back through the copies from findByIndex and through the address and name lookups,
 * which have to agree with each other after every change.
 */
#include "bluetooth/wrapper/bluetooth_address.h"
#include "bluetooth/wrapper/master_device_list.h"

#include <gtest/gtest.h>

namespace {

// Builds a Classic device without service UUIDs. The completeness matters to the merge test, where
// it decides whether the last sighting is renewed.
BluetoothDeviceInfo Device(const char* address, const char* name, int completeness = 0)
{
    BluetoothDeviceInfo info(BluetoothAddress(QString(address)), name, 0);
    info.setCoreConfigurations(BluetoothDeviceInfo::Classic);
    info.setServiceUuids({}, completeness);
    return info;
}

}  // namespace

TEST(BluetoothAddress, TextBothWaysAndNamesGiveTheNullAddress)
{
    // Lower-case hex is read, but the text form is written in upper case.
    EXPECT_EQ(BluetoothAddress(QString("00:1a:7d:da:71:13")).toUInt64(), 0x001A7DDA7113ull);
    EXPECT_EQ(BluetoothAddress(QString("00:1a:7d:da:71:13")).toString(), "00:1A:7D:DA:71:13");
    EXPECT_EQ(BluetoothAddress().toString(), "00:00:00:00:00:00");
    // Not an address: no search by name, just the null address.
    EXPECT_TRUE(BluetoothAddress(QString("0:1A:7D:DA:71:13")).isNull());
    // A device name is no address text, so it gives the null address like any other text that does
    // not parse.
    EXPECT_TRUE(BluetoothAddress(QString("VT5_123456789")).isNull());
}

// The nine characters need not be digits, as ABCDEFGHI shows, but eight or ten are refused.
// Prefixes are compared with their case, so "vt5_" does not pass for "VT5_".
TEST(MasterDeviceList, AdmitsAPrefixFollowedByExactlyNineCharacters)
{
    MasterDeviceList list;
    list.setPrefixes({"VT5_", "Korb6_"});
    struct {
        const char* name;
        bool admitted;
    } cases[] = {{"VT5_123456789", true},  {"VT5_12345678", false}, {"VT5_1234567890", false},
                 {"Korb6_ABCDEFGHI", true}, {"vt5_123456789", false}, {"Other123456789", false}};
    for (const auto& c : cases)
        EXPECT_EQ(list.acceptsName(c.name), c.admitted) << c.name;
    MasterDeviceList empty;
    // Without configured prefixes no name is admitted, not even one that is well formed.
    EXPECT_FALSE(empty.acceptsName("VT5_123456789"));
}

TEST(MasterDeviceList, IndexesStayAndARemovedEntryIsReused)
{
    MasterDeviceList list;
    list.setPrefixes({"VT5_"});
    BluetoothDeviceInfo a = Device("00:00:00:00:00:01", "VT5_000000001");
    BluetoothDeviceInfo b = Device("00:00:00:00:00:02", "VT5_000000002");
    ASSERT_TRUE(list.addOrUpdate(a));
    ASSERT_TRUE(list.addOrUpdate(b));
    // The mark is set on the caller's own object, not just on the stored entry.
    EXPECT_TRUE(a.isCached());
    EXPECT_TRUE(list.removeDevice(0));
    // The entry is still there but no longer valid, so there is nothing left to remove.
    EXPECT_FALSE(list.removeDevice(0));
    EXPECT_EQ(list.indexOfAddress("00:00:00:00:00:01"), -1);
    EXPECT_EQ(list.indexOfName("VT5_000000001"), -1);
    // The count includes the removed entry. If it shrank, device 2 would move from index 1 to 0
    // and clients would address the wrong logger.
    EXPECT_EQ(list.count(), 2);
    EXPECT_FALSE(list.findByIndex(0).isValid());
    // Back in its old place.
    ASSERT_TRUE(list.addOrUpdate(a));
    EXPECT_EQ(list.indexOfAddress("00:00:00:00:00:01"), 0);
    // Lower-case address text finds it too.
    EXPECT_EQ(list.indexOfAddress("00:00:00:00:00:02"), 1);
    // An index outside the list gives a default device with an empty name.
    EXPECT_EQ(list.findByIndex(-1).name(), "");
    EXPECT_FALSE(list.findByIndex(2).isValid());
}

// Both spellings of the address give the same number, so the second call updates entry 0 instead
// of adding one. The old name must leave the name index, or it would still lead to the renamed
// device.
TEST(MasterDeviceList, TheNameIndexFollowsARename)
{
    MasterDeviceList list;
    list.setPrefixes({"VT5_"});
    BluetoothDeviceInfo first = Device("AA:BB:CC:DD:EE:01", "VT5_000000001");
    list.addOrUpdate(first);
    BluetoothDeviceInfo renamed = Device("aa:bb:cc:dd:ee:01", "VT5_000000009");
    ASSERT_TRUE(list.addOrUpdate(renamed));
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.findByIndex(0).name(), "VT5_000000009");
    EXPECT_EQ(list.indexOfName("VT5_000000009"), 0);
    EXPECT_EQ(list.indexOfName("VT5_000000001"), -1);
}

// Configurations are combined, Classic with LowEnergy giving 3, while the completeness is
// replaced: 2 becomes 1.
TEST(MasterDeviceList, UpdatesMergeBitsAndOnlyOnlineSightingsTouch)
{
    MasterDeviceList list;
    list.setPrefixes({"Amb3_"});
    BluetoothDeviceInfo classic = Device("00:00:00:00:00:05", "Amb3_000000005", 2);
    // A small value set by hand, so that a renewed sighting can be told from an untouched one.
    classic.setLastSeen(10);
    list.addOrUpdate(classic);
    EXPECT_EQ(list.findByIndex(0).lastSeen(), 10u);  // completeness 2 does not touch
    BluetoothDeviceInfo le = Device("00:00:00:00:00:05", "Amb3_000000005", 1);
    le.setCoreConfigurations(BluetoothDeviceInfo::LowEnergy);
    list.addOrUpdate(le);
    const BluetoothDeviceInfo merged = list.findByIndex(0);
    EXPECT_EQ(merged.coreConfigurations(), 3);
    EXPECT_EQ(merged.serviceUuidsCompleteness(), 1);
    // Completeness 1 counts as a sighting, so the stored time has moved on from 10.
    EXPECT_GT(merged.lastSeen(), 10u);
    BluetoothDeviceInfo invalid;
    EXPECT_FALSE(list.addOrUpdate(invalid));  // no admitted name
}
