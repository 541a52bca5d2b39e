#pragma once
// Where a logger can be: the serial ports present, the Bluetooth device-name
// prefixes and the logger types they stand for, and the per-device records
// the port lists read ("PortName" = "COMn").

#include <string>
#include <utility>
#include <vector>

// The name-to-value record the system keeps for one device.
struct SDeviceRecord {
    std::vector<std::pair<std::string, std::string>> values;
};

constexpr int kUnknownBluetoothLoggerType = 27;

unsigned GetBluetoothPrefixCount();
// The prefix at index 0 to 4; empty otherwise.
std::string GetBluetoothPrefix(unsigned index);
// The logger type at index 0 to 4; 27 otherwise.
int GetBluetoothPrefixLoggerType(unsigned index);
// The logger type of the prefix (exact, case-sensitive); 27 when unknown.
int GetLoggerTypeFromBluetoothPrefix(const std::string& prefix);

// 0 for an empty text; else 1 when every character is a decimal digit (or
// ':' when allowColon is set).
int IsAllDigits(const char* text, int allowColon);
// The string value of the record; false (out emptied) when it has none.
bool ReadRegistryString(const SDeviceRecord& key, const char* valueName, std::string* out);
// "PortName" of the form COM (any case) and digits, longer than three
// characters: its number goes to *number.
int ReadComPortNumber(const SDeviceRecord& key, int* number);

// Appends every port 1 to 32 whose device opens or is refused as in use.
void ListComPortsByOpening(std::vector<unsigned>& ports);
// The ports of the serial devices the system reports (tty devices with a
// device behind them), from their records; cleared first.
void ListComPortsByInterface(std::vector<unsigned>& ports);
// The same over every tty device of the port table.
void ListComPortsByClass(std::vector<unsigned>& ports);
// The record of the tty device node: "PortName" = "COMn" when the port table
// has it.
SDeviceRecord DeviceRecordOfTty(const std::string& deviceNode);
