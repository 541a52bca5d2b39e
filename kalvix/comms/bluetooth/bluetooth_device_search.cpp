#include "kalvix/comms/bluetooth/bluetooth_comms.h"
#include "kalvix/comms/bluetooth/bluetooth_device_list.h"
#include "kalvix/comms/bluetooth/bluetooth_manager.h"
#include "platform/afx/datetime.h"

#include <cstdio>

namespace {

constexpr int kBtScanPumpMs = 5000;

// Adds what one device list says to the search's list; the number of
// devices that count as found.
int TakeBluetoothRound(const SBluetoothSearch& search, CBluetoothManager& manager, double now)
{
    std::vector<std::string> entries;
    if (manager.GetDeviceList(entries) < 0)
        return 0;
    int found = 0;
    for (const std::string& entry : entries) {
        std::string address, name, flags;
        if (!ParseBluetoothDeviceEntry(entry, &address, &name, &flags))
            continue;
        SBluetoothDevice device;
        ReadBluetoothLoggerName(name, &device.m_type, &device.m_serialNumber);
        if (search.inRangeOnly && (flags.empty() || flags.back() != '1'))
            continue;
        ++found;
        bool known = false;
        for (SBluetoothDevice& d : *search.devices) {
            if (d.m_type == device.m_type && d.m_serialNumber == device.m_serialNumber && d.m_address == address) {
                d.m_inRange = 1;
                d.m_lastTimeInRange = now;
                known = true;
            }
        }
        if (!known) {
            device.m_address = address;
            device.m_inRange = 1;
            device.m_lastTimeInRange = now;
            search.devices->push_back(device);
        }
    }
    return found;
}

}  // namespace

EBluetoothReadiness CheckBluetoothReadiness(CBluetoothManager* manager)
{
    if (manager == nullptr)
        manager = CBluetoothManager::ApplicationManager();
    if (manager == nullptr)
        return EBluetoothReadiness::kNoServer;
    if (manager->IsAvailable(true))
        return EBluetoothReadiness::kReady;
    // A server that answered is still connected: it has no adapter.
    if (manager->GetClientState() != 0)
        return EBluetoothReadiness::kNoAdapter;
    return manager->StartedServerCouldNotListen() ? EBluetoothReadiness::kPortTaken : EBluetoothReadiness::kNoServer;
}

void SearchBluetoothDevices(const SBluetoothSearch& search)
{
    if (search.devices == nullptr)
        return;
    search.devices->clear();
    CBluetoothManager* manager = search.manager != nullptr ? search.manager : CBluetoothManager::ApplicationManager();
    if (manager == nullptr || !manager->IsAvailable(false))
        return;
    auto aborted = [&] { return search.abortFlag != nullptr && *search.abortFlag != 0; };
    auto now = [&] { return search.now ? search.now() : static_cast<double>(COleDateTime::GetCurrentTime()); };
    for (;;) {
        manager->DoScan();
        ProcessMessageQueue(kBtScanPumpMs, search.abortFlag);
        if (search.status) {
            char line[64];
            std::snprintf(line, sizeof line, "BT Devices = %d", manager->GetDeviceCount());
            search.status(line);
        }
        const int found = TakeBluetoothRound(search, *manager, now());
        if (aborted() || !search.repeat)
            return;
        if (found > 0) {
            if (!search.notify)
                return;
            search.notify(*search.devices);
            continue;
        }
        search.devices->clear();
        ProcessMessageQueue(kBtScanPumpMs, search.abortFlag);
        if (aborted())
            return;
    }
}

int ForgetBluetoothDevice(const std::string& address, CBluetoothManager* manager)
{
    if (manager == nullptr)
        manager = CBluetoothManager::ApplicationManager();
    if (manager == nullptr)
        return 0;
    const int handle = manager->GetDevice(address);
    if (handle == -1)
        return 0;
    manager->Pair(handle, true);
    return manager->RemoveDevice(address);
}
