#pragma once
// The Bluetooth loggers the program knows: reading the server's device
// entries and merging what a search found into the known list.

#include "kalvix/comms/bluetooth/bluetooth_device.h"

#include <functional>
#include <string>
#include <vector>

// One entry of the server's device list: address, name, flags separated by
// commas (the second comma at least two characters after the first, the
// first not at the start). False for a malformed entry.
bool ParseBluetoothDeviceEntry(const std::string& entry, std::string* address, std::string* name,
                               std::string* flags);
// The logger type and serial number a logger name ("VT5_1234") stands for.
void ReadBluetoothLoggerName(const std::string& name, int* type, int* serialNumber);

// Rebuilds result from the previous list and what a search found, sorted by
// serial number; records of unknown type (27) of the previous list are
// dropped. now is the current time as a date value (days). Returns the
// count of result.
int MergeBluetoothDeviceLists(const std::vector<SBluetoothDevice>& previous, const std::vector<SBluetoothDevice>& found,
                              std::vector<SBluetoothDevice>& result, bool markRecent, double now);

// ---- searching the server for loggers

class CBluetoothManager;

// What one search runs with.
struct SBluetoothSearch {
    std::vector<SBluetoothDevice>* devices = nullptr;  // filled by the search
    bool inRangeOnly = false;
    int* abortFlag = nullptr;
    bool repeat = false;
    // The status line ("BT Devices = %d"); none when empty.
    std::function<void(const std::string&)> status;
    // The dialog that merges and shows each round's finds; none when empty.
    std::function<void(const std::vector<SBluetoothDevice>&)> notify;
    // The manager to ask; the application's when null.
    CBluetoothManager* manager = nullptr;
    // The current time as a date value; the local time when empty.
    std::function<double()> now;
};

// Whether Bluetooth loggers can be reached: the server answered that it
// has a usable adapter (kReady), it answered without one - none plugged in
// or switched on, or no BlueZ (kNoAdapter) - the server it started ended
// because its port is taken (kPortTaken), or it could not be reached or
// started (kNoServer).
enum class EBluetoothReadiness { kReady, kNoAdapter, kPortTaken, kNoServer };
// Asks the manager (the application's when null), starting the server when
// it does not run.
EBluetoothReadiness CheckBluetoothReadiness(CBluetoothManager* manager = nullptr);

// Scans through the server in rounds, each followed by 5000 ms of message
// pumping, and adds every logger the server lists to the device list (a
// known one is marked in range). Ends on the abort flag, without the repeat
// switch, or after a round with finds and no dialog to notify.
void SearchBluetoothDevices(const SBluetoothSearch& search);
// Unpairs a device and removes it from the server's list: 0 when the server
// does not know the address, else the server's result of the removal.
int ForgetBluetoothDevice(const std::string& address, CBluetoothManager* manager = nullptr);
