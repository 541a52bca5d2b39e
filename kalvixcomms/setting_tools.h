#pragma once
// The tools that change one setting of a logger (its maximum internal
// temperature and memory, Bluetooth and the radio transmitter) and those
// that clear its stored state (file system, debug log, gains and offsets),
// and the battery voltage reading.

#include "platform/afx/afxstring.h"

#include <string>
#include <vector>

namespace kalvixcomms {

class CCommsManager;
class IToolHost;

// Each shows its outcome in the status line; true on success.
bool SetMaxInternalTemperature(CCommsManager& manager, IToolHost& host, double degrees);
bool SetMaxMemory(CCommsManager& manager, IToolHost& host, bool setMaximum);
bool SwitchBluetooth(CCommsManager& manager, IToolHost& host, bool on);
bool SwitchRadioTransmitter(CCommsManager& manager, IToolHost& host, bool on);

// The maximum memory of a logger type (0: none); restore gives the
// default, which for type 18 depends on its channels.
int MaxMemoryFor(int loggerType, bool restore, int channels);

// The erase tools confirm first and erase the file system of types 23,
// 24 and 26 only.
bool EraseFileSystem(CCommsManager& manager, IToolHost& host);
bool EraseDebugLog(CCommsManager& manager, IToolHost& host);
// The three calibration steps; *abort (the dialog's flag) stops them.
bool ResetGainsAndOffsets(CCommsManager& manager, IToolHost& host, const int* abort);

// The battery voltages of a "pwr -a" answer: "\r\n<name> = <volts>V" for
// up to six values after the "Last ADC readings" line; empty when there is
// no such line.
std::string FormatBatteryReadings(const std::vector<std::string>& lines, bool* headerSeen);
// One reading through the command line (three tries); stops early when
// *closeRequested becomes set.
std::string ReadBatteryVoltage(CCommsManager& manager, const int* closeRequested, bool* ended);

}  // namespace kalvixcomms
