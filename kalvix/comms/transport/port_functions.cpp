/*
 * Finds which COM port numbers have a device and ties Bluetooth name prefixes to logger types. Two
 * of the port lists take the tty nodes from udev, turn each into a record through
 * DeviceRecordOfTty and read the number back with ReadComPortNumber; the third opens the device
 * behind each number instead. SerialDevicePath is the one source for which number belongs to which
 * node, so the lists agree with what a transport would open. No state is kept between calls.
 */
#include "kalvix/comms/transport/port_functions.h"

#include "kalvix/comms/transport/serial_port.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <libudev.h>
#include <unistd.h>

namespace {

struct BluetoothPrefix {
    const char* prefix;
    int loggerType;
};

// The last type, 27, equals kUnknownBluetoothLoggerType, so a result of 27 alone does not tell
// that prefix from an unknown one.
constexpr BluetoothPrefix kBluetoothPrefixes[] = {
    {"Korb3_", 23}, {"Amb3_", 24}, {"VT5_", 25}, {"Korb6_", 26}, {"Zel19_", 27},
};
constexpr unsigned kBluetoothPrefixCount = sizeof kBluetoothPrefixes / sizeof kBluetoothPrefixes[0];
// Bounds both the probing and the reverse lookup: a tty whose number is 33 or more gets an empty
// record.
constexpr int kHighestComPort = 32;

// The tty device nodes udev reports; with hardwareOnly only those with a
// device behind them (not virtual consoles or pseudo-terminals).
std::vector<std::string> TtyDeviceNodes(bool hardwareOnly)
{
    std::vector<std::string> nodes;
    udev* context = udev_new();
    if (context == nullptr)
        return nodes;
    udev_enumerate* enumerate = udev_enumerate_new(context);
    if (enumerate != nullptr) {
        udev_enumerate_add_match_subsystem(enumerate, "tty");
        udev_enumerate_scan_devices(enumerate);
        udev_list_entry* entry = nullptr;
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate))
        {
            udev_device* device = udev_device_new_from_syspath(context, udev_list_entry_get_name(entry));
            // Null when the device has gone since the scan; the rest are still listed.
            if (device == nullptr)
                continue;
            // The string belongs to the device, so it is copied into nodes before the unref below.
            const char* node = udev_device_get_devnode(device);
            if (node != nullptr && (!hardwareOnly || udev_device_get_parent(device) != nullptr))
                nodes.emplace_back(node);
            udev_device_unref(device);
        }
        udev_enumerate_unref(enumerate);
    }
    udev_unref(context);
    return nodes;
}

void ListComPortsOf(const std::vector<std::string>& nodes, std::vector<unsigned>& ports)
{
    ports.clear();
    for (const std::string& node : nodes) {
        int number = 0;
        // Nodes outside the port table have no "PortName" and drop out here.
        if (ReadComPortNumber(DeviceRecordOfTty(node), &number))
            ports.push_back(static_cast<unsigned>(number));
    }
    // Devices named in the settings are no device class's members.
    for (const int port : NamedSerialPorts())
        if (std::find(ports.begin(), ports.end(), static_cast<unsigned>(port)) == ports.end())
            ports.push_back(static_cast<unsigned>(port));
}

}  // namespace

unsigned GetBluetoothPrefixCount()
{
    return kBluetoothPrefixCount;
}

std::string GetBluetoothPrefix(unsigned index)
{
    return index < kBluetoothPrefixCount ? kBluetoothPrefixes[index].prefix : "";
}

int GetBluetoothPrefixLoggerType(unsigned index)
{
    return index < kBluetoothPrefixCount ? kBluetoothPrefixes[index].loggerType : kUnknownBluetoothLoggerType;
}

int GetLoggerTypeFromBluetoothPrefix(const std::string& prefix)
{
    for (const BluetoothPrefix& entry : kBluetoothPrefixes)
        if (prefix == entry.prefix)
            return entry.loggerType;
    return kUnknownBluetoothLoggerType;
}

int IsAllDigits(const char* text, int allowColon)
{
    if (text == nullptr || *text == '\0')
        return 0;
    for (const char* c = text; *c != '\0'; ++c)
        if (!(*c >= '0' && *c <= '9') && !(allowColon && *c == ':'))
            return 0;
    return 1;
}

bool ReadRegistryString(const SDeviceRecord& key, const char* valueName, std::string* out)
{
    out->clear();
    // The first entry with the name wins; names compare case-sensitively, and a null valueName
    // matches nothing.
    for (const auto& [name, value] : key.values) {
        if (valueName != nullptr && name == valueName) {
            *out = value;
            return true;
        }
    }
    return false;
}

int ReadComPortNumber(const SDeviceRecord& key, int* number)
{
    std::string name;
    // "COM" alone is refused. "com12" passes and leaves "12", so *number becomes 12; on failure
    // *number is not written.
    if (!ReadRegistryString(key, "PortName", &name) || name.size() <= 3 || strncasecmp(name.c_str(), "COM", 3) != 0)
        return 0;
    const std::string digits = name.substr(3);
    // A port number beyond any real port is not a port (and would not fit).
    if (!IsAllDigits(digits.c_str(), 0) || digits.size() > 6)
        return 0;
    *number = std::stoi(digits);
    return 1;
}

void ListComPortsByOpening(std::vector<unsigned>& ports)
{
    for (int n = 1; n <= kHighestComPort; ++n) {
        const std::string path = SerialDevicePath(n);
        if (path.empty())
            continue;
        // O_NONBLOCK keeps the open from waiting for a carrier, and O_NOCTTY keeps the port from
        // becoming the controlling terminal.
        const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            close(fd);
            ports.push_back(static_cast<unsigned>(n));
        } else if (errno == EACCES || errno == EBUSY) {
            // Refused for permission or as busy still proves a device is there, so the port is
            // listed.
            ports.push_back(static_cast<unsigned>(n));
        }
    }
}

void ListComPortsByInterface(std::vector<unsigned>& ports)
{
    ListComPortsOf(TtyDeviceNodes(true), ports);
}

void ListComPortsByClass(std::vector<unsigned>& ports)
{
    ListComPortsOf(TtyDeviceNodes(false), ports);
}

SDeviceRecord DeviceRecordOfTty(const std::string& deviceNode)
{
    SDeviceRecord record;
    // SerialDevicePath gives an empty path for an unknown number, so an empty node would match the
    // first unused one without this check.
    for (int n = 1; n <= kHighestComPort && !deviceNode.empty(); ++n) {
        if (SerialDevicePath(n) == deviceNode) {
            record.values.emplace_back("PortName", "COM" + std::to_string(n));
            break;
        }
    }
    return record;
}
