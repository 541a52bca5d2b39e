#include "kalvix/comms/bluetooth/bluetooth_device_list.h"

#include "kalvix/comms/transport/port_functions.h"

#include <cmath>
#include <cstdlib>

namespace {

// Whole minutes of a span of days, the seconds rounded first.
long long BtWholeMinutes(double days)
{
    const double seconds = days * 86400.0;
    const double rounded = std::trunc(seconds + (seconds < 0 ? -0.5 : 0.5));
    return static_cast<long long>(rounded) / 60;
}

void BtInsertBySerial(std::vector<SBluetoothDevice>& list, const SBluetoothDevice& device)
{
    auto at = list.begin();
    while (at != list.end() && at->m_serialNumber <= device.m_serialNumber)
        ++at;
    list.insert(at, device);
}

bool BtSameLogger(const SBluetoothDevice& a, const SBluetoothDevice& b)
{
    return a.m_type == b.m_type && a.m_serialNumber == b.m_serialNumber && a.m_address == b.m_address;
}

}  // namespace

bool ParseBluetoothDeviceEntry(const std::string& entry, std::string* address, std::string* name, std::string* flags)
{
    const size_t first = entry.find(',');
    if (first == std::string::npos || first == 0)
        return false;
    const size_t second = entry.find(',', first + 2);
    if (second == std::string::npos)
        return false;
    if (address != nullptr)
        *address = entry.substr(0, first);
    if (name != nullptr)
        *name = entry.substr(first + 1, second - first - 1);
    if (flags != nullptr)
        *flags = entry.substr(second + 1);
    return true;
}

void ReadBluetoothLoggerName(const std::string& name, int* type, int* serialNumber)
{
    const size_t underscore = name.find('_');
    const std::string prefix = underscore == std::string::npos ? std::string() : name.substr(0, underscore + 1);
    const std::string digits = underscore == std::string::npos ? name : name.substr(underscore + 1);
    *type = GetLoggerTypeFromBluetoothPrefix(prefix);
    *serialNumber = static_cast<int>(std::strtol(digits.c_str(), nullptr, 10));
}

int MergeBluetoothDeviceLists(const std::vector<SBluetoothDevice>& previous, const std::vector<SBluetoothDevice>& found,
                              std::vector<SBluetoothDevice>& result, bool markRecent, double now)
{
    result.clear();
    std::vector<SBluetoothDevice> left = found;
    for (SBluetoothDevice p : previous) {
        if (p.m_type >= kUnknownBluetoothLoggerType)
            continue;
        for (size_t i = left.size(); i-- > 0;) {
            const SBluetoothDevice& f = left[i];
            if (!BtSameLogger(p, f))
                continue;
            if (f.m_inRange) {
                p.m_inRange = f.m_inRange;
                p.m_lastTimeInRange = f.m_lastTimeInRange;
            } else if (BtWholeMinutes(now - p.m_lastTimeInRange) <= 10) {
                p.m_inRange = 1;
            } else {
                p.m_inRange = 0;
                p.m_lastTimeInRange = f.m_lastTimeInRange;
            }
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
        if (markRecent && now - p.m_lastTimeInRange < 1.0 / 48.0)
            p.m_inRange = 1;
        BtInsertBySerial(result, p);
    }
    for (const SBluetoothDevice& f : left)
        BtInsertBySerial(result, f);
    return static_cast<int>(result.size());
}
