#pragma once
// The Bluetooth tools: the set-up of a Korb3's Bluetooth module through the
// logger's command line, and the removal of devices the Bluetooth server
// knows.

#include "platform/afx/afxstring.h"

#include <string>
#include <vector>

class CBluetoothManager;

namespace kalvixcomms {

class CCommsManager;
class IToolHost;

inline constexpr int kBluetoothSteps = 22;

// "23 % (Time remaining: 34 secs)" at position 5 of 22 after 10 seconds;
// the percent alone when nothing remains to estimate.
CString FormatTimeRemaining(int position, int upper, long long elapsedSeconds);

// The module's configuration lines of one attempt, in order.
std::vector<std::pair<std::string, int>> BluetoothModuleCommands();

// The whole tool: a Korb3 is connected, then up to three attempts.
bool ConfigureBluetoothModule(CCommsManager& manager, IToolHost& host);

// A device the server lists: the line shown and its address text.
struct SBluetoothDeviceEntry {
    std::string text;
    std::string address;
};
// The server's device list (its entries "address,name,state").
std::vector<SBluetoothDeviceEntry> DetectBluetoothDevices(CBluetoothManager& client);
// Looks the address up and unpairs the device it names; nothing is
// reported when the server does not know it.
void RemoveBluetoothDevice(CBluetoothManager& client, const std::string& address);
// The selected entries in the order they are removed: last first.
std::vector<int> RemovalOrder(std::vector<int> selected);

}  // namespace kalvixcomms
