/*
 * Turns a COM port number into a device path, and port settings into a termios. A mapping set by
 * SetSerialDevicePath wins; otherwise the number is a position, counted from 1, in the sorted
 * usual devices followed by the named ones. That list is built anew at each lookup, so a number
 * can move to another device when one is plugged in or removed. The lock guards the mappings
 * alone, not the directory scan.
 */
#include "kalvix/comms/transport/serial_port.h"

#include "kalvix/comms/transport/serial_port_lock.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <grp.h>
#include <sys/stat.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

namespace {

std::mutex& SerialTableLock()
{
    static std::mutex lock;
    return lock;
}

// Hold SerialTableLock for as long as the map or an iterator into it is used.
std::map<int, std::string>& SerialMappings()
{
    static std::map<int, std::string> mappings;
    return mappings;
}

std::vector<std::string> UsualSerialDevices()
{
    std::vector<std::string> devices;
    std::error_code ec;
    // With ec given, a /dev that cannot be opened yields an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator("/dev", ec)) {
        const std::string name = entry.path().filename().string();
        for (const char* prefix : {"ttyS", "ttyUSB", "ttyACM", "rfcomm"}) {
            // Something must follow the prefix: "ttyS0" counts, a bare "ttyS" does not.
            if (name.rfind(prefix, 0) == 0 && name.size() > std::char_traits<char>::length(prefix)) {
                devices.push_back(entry.path().string());
                break;
            }
        }
    }
    // Directory order is unspecified, and port numbers depend on this one. It compares text, so
    // /dev/ttyS10 comes before /dev/ttyS2.
    std::sort(devices.begin(), devices.end());
    return devices;
}

// Devices the system names otherwise (a Bluetooth serial link, a
// pseudo-terminal, a link under /dev/serial): the existing paths
// KALVIX_SERIAL_DEVICES lists (separated by ':'), in its order, each once.
std::vector<std::string> NamedSerialDevices(const std::vector<std::string>& usual)
{
    std::vector<std::string> named;
    const char* extra = std::getenv("KALVIX_SERIAL_DEVICES");
    if (extra == nullptr)
        return named;
    const std::string list = extra;
    std::error_code ec;
    size_t start = 0;
    while (start <= list.size()) {
        // Without a further ':' find gives npos, which min cuts to the list's length. For "a:b"
        // start goes 0, 2, 4, and 4 ends the loop.
        const size_t end = std::min(list.find(':', start), list.size());
        const std::string path = list.substr(start, end - start);
        start = end + 1;
        if (path.empty() || std::find(usual.begin(), usual.end(), path) != usual.end() ||
            std::find(named.begin(), named.end(), path) != named.end())
            continue;
        // A path that does not exist takes no number, so those after it move up.
        if (std::filesystem::exists(path, ec))
            named.push_back(path);
    }
    return named;
}

std::vector<std::string> PresentSerialDevices()
{
    std::vector<std::string> devices = UsualSerialDevices();
    const std::vector<std::string> named = NamedSerialDevices(devices);
    devices.insert(devices.end(), named.begin(), named.end());
    return devices;
}

struct SpeedEntry {
    int baud;
    speed_t code;
};

// Speeds match exactly; a baud rate outside this table makes BuildSerialTermios fail.
constexpr SpeedEntry kSpeeds[] = {
    {300, B300},       {600, B600},       {1200, B1200},     {2400, B2400},     {4800, B4800},
    {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},   {115200, B115200},
    {230400, B230400}, {460800, B460800}, {921600, B921600},
};

}  // namespace

std::string SerialAccessAdvice(const std::string& path, int openError)
{
    if (openError == EBUSY && !path.empty())
        return SerialPortHeldMessage(path, SerialPortHolder(path));
    struct stat status {};
    if ((openError != EACCES && openError != EPERM) || path.empty() || stat(path.c_str(), &status) != 0)
        return std::string();
    // The group that owns the device (dialout on Debian for serial ports and
    // USB-serial cables).
    std::string owning = "dialout";
    // getgrgid returns null for a group without an entry, and then "dialout" stays. Its result
    // lives in static storage, hence the copy.
    if (const struct group* owner = getgrgid(status.st_gid); owner != nullptr && owner->gr_name != nullptr)
        owning = owner->gr_name;
    char text[512];
    std::snprintf(text, sizeof text,
                  "The serial port %s cannot be opened: this user may not use it.\r\n"
                  "The port belongs to the group \"%s\". To use it, add the user to that group "
                  "(sudo usermod -aG %s $USER), then log out and in again.",
                  path.c_str(), owning.c_str(), owning.c_str());
    return text;
}

std::string SerialDevicePath(int port)
{
    {
        // The block ends the lock before the devices are scanned. The path is returned as a copy,
        // so a later change of the mapping does not touch it.
        std::lock_guard<std::mutex> lock(SerialTableLock());
        const auto it = SerialMappings().find(port);
        if (it != SerialMappings().end())
            return it->second;
    }
    if (port < 1)
        return {};
    const std::vector<std::string> devices = PresentSerialDevices();
    return static_cast<size_t>(port) <= devices.size() ? devices[static_cast<size_t>(port - 1)] : std::string();
}

std::vector<int> NamedSerialPorts()
{
    // With three usual devices and two named ones the result is 4 and 5. Mappings are not
    // consulted.
    const std::vector<std::string> usual = UsualSerialDevices();
    const size_t count = NamedSerialDevices(usual).size();
    std::vector<int> ports;
    for (size_t i = 0; i < count; ++i)
        ports.push_back(static_cast<int>(usual.size() + i + 1));
    return ports;
}

void SetSerialDevicePath(int port, const std::string& path)
{
    std::lock_guard<std::mutex> lock(SerialTableLock());
    if (path.empty())
        SerialMappings().erase(port);
    else
        SerialMappings()[port] = path;
}

bool BuildSerialTermios(const CPortInformation& settings, BYTE parity, termios& tio)
{
    const auto speed = std::find_if(std::begin(kSpeeds), std::end(kSpeeds),
                                    [&](const SpeedEntry& e) { return e.baud == settings.GetBaudRate(); });
    if (speed == std::end(kSpeeds))
        return false;
    // Work goes on in a copy that starts from the caller's values; flags not touched below carry
    // over, so tio must be filled in beforehand.
    termios t = tio;
    // Has to come first, because it sets eight data bits and clears parity itself.
    cfmakeraw(&t);
    cfsetispeed(&t, speed->code);
    cfsetospeed(&t, speed->code);
    // CLOCAL ignores the modem control lines; without CREAD nothing would be received.
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS);
    switch (settings.GetByteSize()) {
    case 5: t.c_cflag |= CS5; break;
    case 6: t.c_cflag |= CS6; break;
    case 7: t.c_cflag |= CS7; break;
    default: t.c_cflag |= CS8; break;
    }
    // One and a half stop bits does not exist here: two is the nearest.
    if (settings.GetStopBits() != 0)
        t.c_cflag |= CSTOPB;
    // CMSPAR makes the parity bit constant: 1 with PARODD (mark), 0 without (space). The default
    // takes kParitySpace and any unlisted code.
    switch (parity) {
    case kParityNone: break;
    case kParityOdd: t.c_cflag |= PARENB | PARODD; break;
    case kParityEven: t.c_cflag |= PARENB; break;
    case kParityMark: t.c_cflag |= PARENB | PARODD | CMSPAR; break;
    default: t.c_cflag |= PARENB | CMSPAR; break;
    }
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK);
    if (parity != kParityNone)
        t.c_iflag |= INPCK;
    t.c_cc[VSTART] = 0x11;
    t.c_cc[VSTOP] = 0x13;
    // With VMIN and VTIME both 0 a read returns at once with whatever has arrived, possibly
    // nothing.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (settings.GetFlowControl() == 0)
        t.c_cflag |= CRTSCTS;
    else if (settings.GetFlowControl() == 1)
        t.c_iflag |= IXON | IXOFF;
    tio = t;
    return true;
}
