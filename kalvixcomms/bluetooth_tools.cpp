// The Bluetooth module set-up and the device removal.
#include "kalvixcomms/bluetooth_tools.h"

#include "kalvix/comms/bluetooth/bluetooth_manager.h"
#include "kalvixcomms/comms_manager.h"
#include "kalvixcomms/tool_host.h"
#include "platform/win/clock.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace kalvixcomms {

namespace {

// Nine digits, so the %09d in the name command adds no padding.
constexpr int kNameNumber = 999999999;

}  // namespace

CString FormatTimeRemaining(int position, int upper, long long elapsedSeconds)
{
    // Before the first step there is no rate to extrapolate from; 0 avoids the division and leads
    // to the percent alone.
    const double perStep = position < 1 ? 0.0 : static_cast<double>(elapsedSeconds) / position;
    // At 5 of 22 after 10 seconds a step takes 2 seconds, so 17 * 2 = 34 remain. A position past
    // `upper` makes this negative, which also shows the percent alone.
    const long long remaining = static_cast<long long>((upper - position) * perStep);
    const double percent = upper > 0 ? std::min(100.0, 100.0 * position / upper) : 0.0;
    char text[64];
    std::snprintf(text, sizeof text, "%.0f %%", percent);
    CString shown;
    if (remaining > 0)
        shown.Format("%s (Time remaining: %d secs)", text, static_cast<int>(remaining));
    else
        shown = text;
    return shown;
}

std::vector<std::pair<std::string, int>> BluetoothModuleCommands()
{
    char name[96];
    std::snprintf(name, sizeof name, "bt -c \"config DeviceName = %s_%09d\"\r", "Korb3", kNameNumber);
    // The order matters: settings come first, then the reset and restart, and the name read-back
    // last. ConfigureBluetoothModule ignores a failure of the last row by its position, so a new
    // command whose failure matters must go above it. `name` is copied into a std::string, so the
    // local buffer may end with this function.
    return {
        {"bt -c \"config UartBaudrate = 9600\"\r", 4},
        {"bt -c \"config StreamingSerial = 0\"\r", 4},
        {name, 4},
        {"bt -c \"config GPIO_HostKeepAwake = 5\"\r", 4},
        {"bt -c \"config GPIO_HostWakeup = 5\"\r", 4},
        {"bt -c \"config CpuMHz = 8\"\r", 4},
        {"bt -c \"config COD = 000600\"\r", 4},
        {"bt -c \"config DefaultSecurity = 4\"\r", 4},
        {"bt -c \"config DefaultAuth = 5\"\r", 4},
        {"bt -c \"config AllowSniff = 1\"\r", 4},
        {"bt -c reset\r", 3},
        {"bt -f 0\r", 3},
        {"pause 6000\r", 3},
        {"bt -p 0\r", 3},
        {"pause 5000\r", 3},
        {"bt -p 1\r", 3},
        {"bt -c \"config DeviceName\"\r", 3},
    };
}

bool ConfigureBluetoothModule(CCommsManager& manager, IToolHost& host)
{
    // Taken before the connection is made, so the estimates include the time spent connecting.
    const ULONGLONG start = GetTickCount64();
    int position = 0;
    const auto step = [&]() {
        ++position;
        host.ShowProgress(position, 0, 0);
        // Adding 500 before dividing rounds to the nearest second: 1499 ms counts as 1 and 1500 ms
        // as 2.
        host.ShowProgressText(
            FormatTimeRemaining(position, kBluetoothSteps, static_cast<long long>((GetTickCount64() - start + 500) / 1000)));
    };
    host.ShowProgress(0, 0, kBluetoothSteps);
    host.ShowProgressText(FormatTimeRemaining(0, kBluetoothSteps, 0));
    host.ShowStatus("Connecting to Logger...");
    // The check accepts a logger only when its details can be read and its type is 23.
    const bool connected = RunConnectionLoop(manager, host, [&]() {
        SLoggerDetails details;
        return manager.GetLoggerDetails(&details) && details.type == 23;
    });
    bool configured = false;
    if (connected) {
        host.ShowStatus("Configuring Bluetooth. This will take some time.");
        const auto commands = BluetoothModuleCommands();
        // A retry repeats the sequence from entering the command line mode, not from the line that
        // failed.
        for (int attempt = 0; attempt < 3 && !configured; ++attempt) {
            position = 0;
            host.ShowProgress(0, 0, 0);
            // Each flag opens the next stage, so a failed stage skips what depends on it while the
            // clean-up below can still run.
            bool entered = false;
            bool powered = false;
            bool listed = false;
            bool closed = false;
            if (manager.IsConnected()) {
                entered = manager.LoggerCLIMode(TRUE) != 0;
                step();
            }
            if (entered) {
                powered = manager.CLICommand("bt -p 1\r", 3, 10000, nullptr) != 0;
                step();
            }
            if (powered) {
                // Assumed good until a line fails; the loop can only clear it.
                listed = true;
                for (size_t row = 0; row < commands.size(); ++row) {
                    const bool ok = manager.CLICommand(commands[row].first.c_str(), commands[row].second, 10000,
                                                       nullptr) != 0;
                    // Counted before the result is examined, so a failed line still moves the
                    // progress.
                    step();
                    // The read-back of the name (the last row) does not decide.
                    if (!ok && row + 1 < commands.size()) {
                        listed = false;
                        break;
                    }
                }
                // Sent after a failed line too, so an abandoned list does not skip the closing
                // command.
                closed = manager.CLICommand("bt -p 0\r", 3, 10000, nullptr) != 0;
                step();
            }
            // Leaving the command line mode depends on the connection alone, not on how far the
            // attempt got.
            if (manager.IsConnected()) {
                manager.LoggerCLIMode(FALSE);
                step();
            }
            Sleep(200);
            configured = entered && powered && listed && closed;
            if (!configured && host.Ask("Failed to configure the Bluetooth module.\r\nDo you want to retry?",
                                        kBoxYesNo | kBoxIconQuestion) != kAnswerYes)
                break;
        }
    }
    if (connected && configured) {
        // A complete attempt makes 21 steps: entering the mode, the power command, 17
        // configuration lines, the closing command and leaving the mode. This call brings the
        // display to the full 22.
        host.ShowProgress(kBluetoothSteps, 0, 0);
        host.ShowProgressText("Done");
    }
    Sleep(1000);
    // Reached on every path, so the caller gets the manager back disconnected whether or not the
    // set-up worked.
    manager.Disconnect();
    if (configured) {
        host.ShowStatus("Logger's Bluetooth chip configured successfully.");
        host.ShowProgress(0, 0, 0);
    } else {
        host.ShowProgressText("");
    }
    return configured;
}

// ---------------------------------------------------------- device removal

std::vector<SBluetoothDeviceEntry> DetectBluetoothDevices(CBluetoothManager& client)
{
    std::vector<SBluetoothDeviceEntry> entries;
    std::vector<std::string> list;
    // A negative result gives the same empty list as a server without devices; the caller cannot
    // tell them apart.
    if (client.GetDeviceList(list) < 0)
        return entries;
    for (const std::string& line : list) {
        const size_t comma = line.find(',');
        SBluetoothDeviceEntry entry;
        // Without a comma the whole line is taken as the address. "A,B,C" is shown as "B (A)",
        // while "A" and "A,,C" are both shown as "A".
        entry.address = line.substr(0, comma);
        const size_t second = comma == std::string::npos ? std::string::npos : line.find(',', comma + 1);
        const std::string name =
            comma == std::string::npos ? std::string() : line.substr(comma + 1, second == std::string::npos
                                                                                     ? std::string::npos
                                                                                     : second - comma - 1);
        entry.text = name.empty() ? entry.address : name + " (" + entry.address + ")";
        entries.push_back(entry);
    }
    return entries;
}

void RemoveBluetoothDevice(CBluetoothManager& client, const std::string& address)
{
    // The index is looked up just before use, so it does not depend on positions from an earlier
    // listing.
    const int index = client.GetDevice(address);
    if (index != -1)
        client.Pair(index, true);
}

std::vector<int> RemovalOrder(std::vector<int> selected)
{
    selected.erase(std::remove_if(selected.begin(), selected.end(), [](int index) { return index < 0; }),
                   selected.end());
    // Sorting through reverse iterators gives descending order: 2, -1, 5, 0 becomes 5, 2, 0.
    // Removing from the end keeps the remaining smaller indices valid.
    std::sort(selected.rbegin(), selected.rend());
    return selected;
}

}  // namespace kalvixcomms
