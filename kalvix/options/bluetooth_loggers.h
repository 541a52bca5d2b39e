#pragma once
// The Bluetooth loggers the options remember, and picking the one to use
// when several are known. The window side registers the chooser that shows
// the list; without one, several known loggers leave the choice open.

#include "kalvix/comms/bluetooth/bluetooth_device.h"

#include <functional>
#include <string>
#include <vector>

class CGlobalOptions;

// Shows the known loggers (parent: the window to show over) and returns
// IDOK with the chosen address and serial number, or IDCANCEL.
using BluetoothLoggerChooser =
    std::function<int(const std::vector<SBluetoothDevice>& devices, void* parent, std::string* address, int* serial)>;
void SetBluetoothLoggerChooser(BluetoothLoggerChooser chooser);

// The options' known loggers, each marked in range.
void CopyKnownBluetoothDevices(std::vector<SBluetoothDevice>& result, const CGlobalOptions& options);

// The logger to connect to: IDOK with the outputs untouched when Bluetooth
// is not in use (no options, not enabled, another connection method);
// otherwise the one known logger, none (address empty, serial 0), or the
// chooser's pick and result.
int SelectBluetoothLogger(std::string* address, int* serial, void* parent, const CGlobalOptions* options);
