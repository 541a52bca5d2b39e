/*
 * Checks how names and device records turn into logger types, serial numbers and COM port numbers,
 * and how lists of ports and Bluetooth loggers are put together. The parsing and merging tests
 * work on literal tables, while the port list tests open a pseudo-terminal and use its slave side
 * as a serial port, so they need no hardware. Those tests change state that belongs to the whole
 * process, a COM number's device path and an environment variable, and have to put it back before
 * they end.
 */
#include "kalvix/comms/bluetooth/bluetooth_device_list.h"
#include "kalvix/comms/transport/port_functions.h"
#include "kalvix/comms/transport/serial_port.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace port_functions_test {

TEST(BluetoothPrefixes, NamePrefixesGiveLoggerTypes)
{
    EXPECT_EQ(GetBluetoothPrefixCount(), 5u);
    struct Case {
        // The prefix has to match as a whole and in the same case: "vt5_", "Korb3" without its
        // underscore and "VT5_1" with a digit too many all miss. 27 is the type of "Zel19_" and
        // also the answer for a miss, so it does not prove that a prefix was recognised.
        const char* prefix;
        int type;
    } const cases[] = {{"Korb3_", 23}, {"Amb3_", 24}, {"VT5_", 25}, {"Korb6_", 26}, {"Zel19_", 27},
                       {"vt5_", 27},   {"Korb3", 27}, {"VT5_1", 27}, {"", 27}};
    for (const Case& c : cases)
        EXPECT_EQ(GetLoggerTypeFromBluetoothPrefix(c.prefix), c.type) << c.prefix;
    EXPECT_EQ(GetBluetoothPrefix(2), "VT5_");
    // Index 5 is one past the last prefix. It gives an empty prefix and the fallback type 27.
    EXPECT_EQ(GetBluetoothPrefix(5), "");
    EXPECT_EQ(GetBluetoothPrefixLoggerType(5), 27);
}

// The letters COM are matched in either case, and what follows must be one or more digits and
// nothing else, so "COM", "COM1A" and "COM-1" are refused. After a refusal the number still reads
// 0.
TEST(PortRecords, ComPortNumbersAndDigits)
{
    struct Case {
        const char* portName;  // null: the record has no "PortName"
        int ok;
        int number;
    } const cases[] = {{"COM12", 1, 12}, {"com3", 1, 3}, {"Com7", 1, 7}, {"COM", 0, 0},
                       {"COM1A", 0, 0},  {"LPT1", 0, 0}, {"COM-1", 0, 0}, {nullptr, 0, 0}};
    for (const Case& c : cases) {
        SDeviceRecord record;
        // An unrelated value comes first, so PortName has to be found by its name and not by its
        // place in the record.
        record.values.emplace_back("FriendlyName", "Serial port");
        if (c.portName != nullptr)
            record.values.emplace_back("PortName", c.portName);
        int number = 0;
        EXPECT_EQ(ReadComPortNumber(record, &number), c.ok) << (c.portName ? c.portName : "(none)");
        EXPECT_EQ(number, c.number);
    }
    // The second argument decides whether a colon may stand among the digits. Empty text does not
    // count as all digits, even with that argument set.
    EXPECT_EQ(IsAllDigits("12:5", 1), 1);
    EXPECT_EQ(IsAllDigits("12:5", 0), 0);
    EXPECT_EQ(IsAllDigits("", 1), 0);
    EXPECT_EQ(IsAllDigits("0123", 0), 1);
}

TEST(PortRecords, PortListsFindAMappedTerminal)
{
    // The master side has to stay open until the checks are over, since closing it hangs up the
    // slave that the port list opens. O_NOCTTY keeps the terminal from becoming the controlling
    // terminal of the test process.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    // ptsname returns a pointer to storage that a later call may overwrite, so the name is copied
    // at once.
    const std::string slave = ptsname(master);
    SetSerialDevicePath(31, slave);
    std::vector<unsigned> ports = {99};
    ListComPortsByOpening(ports);
    EXPECT_EQ(ports.front(), 99u);  // appended, not cleared
    EXPECT_NE(std::find(ports.begin(), ports.end(), 31u), ports.end());
    std::string name;
    EXPECT_TRUE(ReadRegistryString(DeviceRecordOfTty(slave), "PortName", &name));
    EXPECT_EQ(name, "COM31");
    EXPECT_FALSE(ReadRegistryString(DeviceRecordOfTty("/dev/no-such-tty"), "PortName", &name));
    SetSerialDevicePath(31, "");
    close(master);
    // The system's lists run without failing on a machine with or without ports.
    ListComPortsByInterface(ports);
    ListComPortsByClass(ports);
}

// A pseudo-terminal named in KALVIX_SERIAL_DEVICES is in every list of
// ports the set-up can offer, though no device class holds it.
TEST(PortRecords, NamedDevicesAreInEveryPortList)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string slave = ptsname(master);
    ASSERT_EQ(setenv("KALVIX_SERIAL_DEVICES", slave.c_str(), 1), 0);
    // The test does not choose the COM number for the device; it takes the one that was assigned
    // and looks for that in the lists.
    const std::vector<int> named = NamedSerialPorts();
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(SerialDevicePath(named[0]), slave);
    const auto port = static_cast<unsigned>(named[0]);
    // The three listing functions share one signature, so one loop can call them through pointers.
    // A count of exactly 1 proves both that the port is listed and that it is not listed twice.
    for (auto* list : {&ListComPortsByOpening, &ListComPortsByInterface, &ListComPortsByClass}) {
        std::vector<unsigned> ports;
        list(ports);
        EXPECT_EQ(std::count(ports.begin(), ports.end(), port), 1);
    }
    // The variable belongs to the process and would add a port to the lists of later tests. The
    // empty result that follows also shows that the named ports follow the environment as it is
    // now, not as it was at the first call.
    unsetenv("KALVIX_SERIAL_DEVICES");
    EXPECT_TRUE(NamedSerialPorts().empty());
    close(master);
}

// An entry is address, name and flags, split at the first two commas. The address and the name
// must not be empty, but the flags may be. The outputs are compared only for entries that are
// accepted.
TEST(BluetoothDeviceList, ServerEntriesAndLoggerNames)
{
    struct Case {
        const char* entry;
        bool ok;
        const char* address;
        const char* name;
        const char* flags;
    } const cases[] = {
        {"00:11:22:33:44:55,VT5_1234,01", true, "00:11:22:33:44:55", "VT5_1234", "01"},
        {"A,VT5_1,", true, "A", "VT5_1", ""},
        {",VT5_1,1", false, "", "", ""},   // nothing before the first comma
        {"A,VT5_1", false, "", "", ""},    // one comma only
        {"A,,1", false, "", "", ""},       // the second comma too close
    };
    for (const Case& c : cases) {
        std::string address, name, flags;
        ASSERT_EQ(ParseBluetoothDeviceEntry(c.entry, &address, &name, &flags), c.ok) << c.entry;
        if (c.ok) {
            EXPECT_EQ(address, c.address);
            EXPECT_EQ(name, c.name);
            EXPECT_EQ(flags, c.flags);
        }
    }
    int type = 0, serial = 0;
    ReadBluetoothLoggerName("Korb6_00042", &type, &serial);
    EXPECT_EQ(type, 26);
    // Leading zeros are dropped and the digits are read as decimal; read as octal, 00042 would
    // give 34. A name without a known prefix, such as "517" below, has type 27 and is read as a
    // serial number from its first character.
    EXPECT_EQ(serial, 42);
    ReadBluetoothLoggerName("517", &type, &serial);
    EXPECT_EQ(type, 27);
    EXPECT_EQ(serial, 517);
}

SBluetoothDevice Device(int type, int serial, const char* address, int inRange, double last)
{
    SBluetoothDevice d;
    d.m_type = type;
    d.m_serialNumber = serial;
    d.m_address = address;
    d.m_inRange = inRange;
    d.m_lastTimeInRange = last;
    return d;
}

// Times are in days, so a minute is 1/1440. The merged list is sorted by serial number, not by the
// order of either input. Logger 12 was last seen 9 minutes ago in the previous list and 60 in the
// found one: the newer time is kept and it counts as in range.
TEST(BluetoothDeviceList, MergeSortsBySerialAndKeepsRecentLoggersInRange)
{
    const double now = 46000.5;
    const double minute = 1.0 / 1440.0;
    const std::vector<SBluetoothDevice> previous = {
        Device(25, 12, "A12", 0, now - 9 * minute),
        Device(25, 5, "A5", 0, now - 11 * minute),
        Device(27, 1, "A1", 1, now),  // unknown type: dropped
    };
    const std::vector<SBluetoothDevice> found = {
        Device(25, 7, "A7", 1, now),
        Device(25, 12, "A12", 0, now - 60 * minute),
        Device(25, 5, "A5", 0, now - 70 * minute),
    };
    // The output list starts with an unrelated logger, which must be gone afterwards: the merge
    // replaces the list and does not append to it.
    std::vector<SBluetoothDevice> result = {Device(23, 99, "old", 1, 0)};
    ASSERT_EQ(MergeBluetoothDeviceLists(previous, found, result, false, now), 3);
    EXPECT_EQ(result[0].m_serialNumber, 5);
    EXPECT_EQ(result[1].m_serialNumber, 7);
    EXPECT_EQ(result[2].m_serialNumber, 12);
    EXPECT_EQ(result[2].m_inRange, 1);  // seen 9 minutes ago
    EXPECT_EQ(result[2].m_lastTimeInRange, now - 9 * minute);
    EXPECT_EQ(result[0].m_inRange, 0);  // 11 minutes: out of range, takes the search's time
    EXPECT_EQ(result[0].m_lastTimeInRange, now - 70 * minute);

    // A found record in range passes its flag and time on; with mark-recent
    // anything seen within half an hour counts as in range.
    const std::vector<SBluetoothDevice> again = {Device(25, 5, "A5", 1, now)};
    MergeBluetoothDeviceLists({Device(25, 5, "A5", 0, now - minute)}, again, result, false, now);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].m_inRange, 1);
    EXPECT_EQ(result[0].m_lastTimeInRange, now);
    // Nothing is found in this search, yet the logger from the previous list stays in the result.
    // The 29 and 31 minutes lie on either side of the half-hour limit.
    MergeBluetoothDeviceLists({Device(25, 8, "A8", 0, now - 29 * minute)}, {}, result, true, now);
    EXPECT_EQ(result[0].m_inRange, 1);
    MergeBluetoothDeviceLists({Device(25, 8, "A8", 0, now - 31 * minute)}, {}, result, true, now);
    EXPECT_EQ(result[0].m_inRange, 0);
    // Another address is another logger.
    MergeBluetoothDeviceLists({Device(25, 8, "A8", 0, now)}, {Device(25, 8, "B8", 1, now)}, result, false, now);
    // Type and serial number are the same in both records, so only the address can keep them
    // apart.
    EXPECT_EQ(result.size(), 2u);
}

}  // namespace port_functions_test
