#pragma once
// The Bluetooth loggers the program knows: reading the server's device
// entries and merging what a search found into the known list.

#include "kalvix/comms/bluetooth_device.h"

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
