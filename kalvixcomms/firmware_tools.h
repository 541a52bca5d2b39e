#pragma once
// The tools that write images into a logger: the thermocouple type table
// (or, unattended, the flash commands) and the Korb3 firmware update with
// the Bluetooth module's security set-up after it.

#include "platform/afx/afxstring.h"

#include <string>
#include <vector>

namespace kalvixcomms {

class CCommsManager;
class IToolHost;
struct SProgressInfo;

// The remaining-time estimate of a transfer: renewed on every sixth report
// (or when a report brings a new range), kept in between.
struct SProgressEstimate {
    double remainingSeconds = 0;
    int calls = 0;
};

// "50.0 % (Time remaining: 20 secs)": the share of high reached at
// position after elapsedSeconds, with the locale's decimal separator.
CString FormatProgressText(int position, int high, long long elapsedSeconds, bool rangeGiven,
                           const CString& decimalSeparator, SProgressEstimate* estimate);

// Stops task 3 of the logger's firmware through its command line (three
// attempts to reach the prompt); 1 when the stop was sent.
int StopLoggerTask(CCommsManager& manager);

// The thermocouple type table a run sends: its file, number and size.
struct SChosenTable {
    std::string path;
    int number = 0;
    unsigned long long size = 0;
};

// The first "CalTable<number>.bin" of the program folder, else the file the
// technician chooses; false (with the reason added to the report) when none
// was chosen, the chosen file's name gives no table number, or the file is
// no table (said in a box as well).
bool ChooseThermocoupleTable(CCommsManager& manager, IToolHost& host, SChosenTable* table, CString* report);

// The table mode sends the chosen table and says which, to which logger,
// once the technician agreed (confirm; the unattended start does not ask);
// a file that is no table is refused before any logger is reached. The
// flash mode only sends the pair of flash commands. Non-zero on success.
int WriteThermocoupleTable(CCommsManager& manager, IToolHost& host, bool flash, bool confirm = true);

// The firmware files ("*.elf") of a folder, by name.
std::vector<std::string> FindFirmwareFiles(const std::string& folder);

// The Korb3 update: the technician picks the file (when there are several,
// or chooses one where it lies when the program folder holds none) and
// confirms it by name, version, size and folder; then the image, the wait, the
// reconnect and the Bluetooth module's set-up. *abort is the dialog's
// abort flag; true when the logger was updated.
bool UpdateLoggerFirmware(CCommsManager& manager, IToolHost& host, const CString& decimalSeparator, const int* abort);

// The Bluetooth module's security set-up through the command line, at most
// three attempts.
bool ConfigureBluetoothSecurity(CCommsManager& manager, IToolHost& host);

}  // namespace kalvixcomms
