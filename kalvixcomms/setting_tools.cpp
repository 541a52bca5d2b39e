// The setting tools, the erase and gain-reset tools and the battery
// reading.
#include "kalvixcomms/setting_tools.h"

#include "kalvixcomms/comms_manager.h"
#include "kalvixcomms/tool_host.h"
#include "kalvixcomms/wire_fields.h"
#include "platform/win/clock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace kalvixcomms {

namespace {

constexpr int kTemperatureOffset = 184;
constexpr int kChannelsOffset = 180;
constexpr int kMemoryOffset = 192;
constexpr int kOptionsOffset = 196;
constexpr std::uint32_t kBluetoothOff = 1U << 31;
constexpr std::uint32_t kBluetoothOn = 1U << 30;
constexpr std::uint32_t kRadioOff = 1U << 19;
constexpr int kKiB = 1024;

bool IsOlderLogger(int type)
{
    return type == 10 || type == 15;
}

bool HasFileSystem(int type)
{
    return type == 23 || type == 24 || type == 26;
}

// The shape of the setting tools: the connection loop whose work reads the
// details and then does the tool's change; a failed read or write asks
// whether to retry. The work sets `unsupported` to end at once.
bool RunSettingTool(CCommsManager& manager, IToolHost& host,
                    const std::function<bool(SLoggerDetails& details, bool& unsupported)>& change)
{
    bool unsupported = false;
    const bool done = RunConnectionLoop(manager, host, [&]() {
        SLoggerDetails details;
        if (!manager.GetLoggerDetails(&details))
            return false;
        return change(details, unsupported) || unsupported;
    });
    manager.Disconnect();
    return done && !unsupported;
}

// Reads the table, lets edit change it and writes it when it did.
bool EditTable(CCommsManager& manager, const std::function<bool(std::uint8_t* table)>& edit)
{
    std::uint8_t table[CCommsManager::kConfigTableSize];
    if (!manager.GetVek21ConfigTable(table))
        return false;
    return !edit(table) || manager.SetVek21ConfigTable(table);
}

// The command-line attempts of the erase tools: at most three, each asking
// `again` after a failure.
bool RunCommandLineAttempts(CCommsManager& manager, IToolHost& host, const char* again,
                            const std::function<bool()> & commands)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        bool done = false;
        if (manager.IsConnected() && manager.LoggerCLIMode(TRUE))
            done = commands();
        if (manager.IsConnected())
            manager.LoggerCLIMode(FALSE);
        Sleep(200);
        if (done)
            return true;
        if (host.Ask(again, kBoxYesNo | kBoxIconQuestion) != kAnswerYes)
            return false;
    }
    return false;
}

}  // namespace

int MaxMemoryFor(int loggerType, bool restore, int channels)
{
    switch (loggerType) {
    case 10: case 15: return 130048;
    case 16: case 22: return 1152000;
    case 17: case 20: return 576000;
    case 18: return restore && channels == 4 ? 256000 : 384000;
    case 19: return 655360;
    case 23: return 18000;
    case 25: return restore ? 0 : 50000;
    default: return 0;
    }
}

bool SetMaxInternalTemperature(CCommsManager& manager, IToolHost& host, double degrees)
{
    host.ShowStatus("Setting Max Internal Temp.");
    const bool done = RunSettingTool(manager, host, [&](SLoggerDetails& details, bool&) {
        if (IsOlderLogger(details.type)) {
            details.maxInternalTemperature = static_cast<std::uint16_t>(degrees * 10 + 2000);
            return manager.SetLoggerDetails(&details) != 0;
        }
        return EditTable(manager, [degrees](std::uint8_t* table) {
            WriteLe32(table + kTemperatureOffset, static_cast<std::uint32_t>(static_cast<std::int32_t>(degrees * 16)));
            return true;
        });
    });
    host.ShowStatus(done ? "Done" : "");
    return done;
}

bool SetMaxMemory(CCommsManager& manager, IToolHost& host, bool setMaximum)
{
    host.ShowStatus("Setting Max Memory.");
    int oldValue = 0;
    int newValue = 0;
    const bool done = RunSettingTool(manager, host, [&](SLoggerDetails& details, bool& unsupported) {
        if (IsOlderLogger(details.type)) {
            // The older loggers keep their memory in the details' memory
            // figure, in KiB (the only memory field the details write
            // carries).
            oldValue = details.memoryFigure * kKiB;
            newValue = MaxMemoryFor(details.type, !setMaximum, 0);
            if (oldValue == newValue)
                return true;
            details.memoryFigure = newValue / kKiB;
            return manager.SetLoggerDetails(&details) != 0;
        }
        return EditTable(manager, [&](std::uint8_t* table) {
            oldValue = static_cast<int>(ReadLe32(table + kMemoryOffset));
            newValue = MaxMemoryFor(details.type, !setMaximum, static_cast<int>(ReadLe32(table + kChannelsOffset)));
            // A type without a value of its own is left as it is.
            if (newValue == 0) {
                unsupported = true;
                return false;
            }
            if (newValue == oldValue)
                return false;
            WriteLe32(table + kMemoryOffset, static_cast<std::uint32_t>(newValue));
            return true;
        });
    });
    CString status;
    if (done)
        status.Format("Old Max Memory = %d. New Max memory set to %d", oldValue, newValue);
    host.ShowStatus(status);
    return done;
}

bool SwitchBluetooth(CCommsManager& manager, IToolHost& host, bool on)
{
    host.ShowStatus("Detecting Logger...");
    const bool done = RunSettingTool(manager, host, [&](SLoggerDetails& details, bool& unsupported) {
        if (details.type != 23 && details.type != 25) {
            host.ShowStatus("This logger does not support Bluetooth.");
            unsupported = true;
            return false;
        }
        return EditTable(manager, [on](std::uint8_t* table) {
            const std::uint32_t word = ReadLe32(table + kOptionsOffset);
            std::uint32_t changed = word;
            if (on)
                changed = (changed & ~kBluetoothOff) | kBluetoothOn;
            else if (!(word & kBluetoothOff))
                changed = (changed & ~(kBluetoothOn | kBluetoothOff)) | kBluetoothOff;
            WriteLe32(table + kOptionsOffset, changed);
            return changed != word;
        });
    });
    if (done)
        host.ShowStatus(on ? "Bluetooth has been enabled." : "Bluetooth has been disabled.");
    return done;
}

bool SwitchRadioTransmitter(CCommsManager& manager, IToolHost& host, bool on)
{
    host.ShowStatus("Detecting Logger...");
    const bool done = RunSettingTool(manager, host, [&](SLoggerDetails& details, bool& unsupported) {
        if (details.type != 23) {
            host.ShowStatus("This operation is not supported by the logger.");
            unsupported = true;
            return false;
        }
        return EditTable(manager, [on](std::uint8_t* table) {
            const std::uint32_t word = ReadLe32(table + kOptionsOffset);
            const std::uint32_t changed = on ? word & ~kRadioOff : word | kRadioOff;
            WriteLe32(table + kOptionsOffset, changed);
            return changed != word;
        });
    });
    if (done)
        host.ShowStatus(on ? "The Rax21 has been enabled. Please power cycle the logger."
                           : "The Rax21 has been disabled. Please power cycle the logger.");
    return done;
}

// ------------------------------------------------------------ erase tools

namespace {

// What one erase tool says and sends.
struct SEraseTool {
    const char* confirm;
    const char* working;
    const char* retry;
    const char* done;
    bool (*serves)(int type);
    std::function<bool(CCommsManager&)> commands;
};

// The erase tools: confirmed first, then the connection loop and up to
// three command-line attempts.
bool RunEraseTool(CCommsManager& manager, IToolHost& host, const SEraseTool& tool)
{
    if (host.Ask(tool.confirm, kBoxYesNo | kBoxIconWarning) != kAnswerYes)
        return false;
    host.ShowStatus("Connecting to Logger...");
    Sleep(500);
    bool erased = false;
    RunConnectionLoop(manager, host, [&]() {
        SLoggerDetails details;
        if (!manager.GetLoggerDetails(&details))
            return false;
        if (!tool.serves(details.type)) {
            host.ShowStatus("Operation not supported by this logger.");
            return false;
        }
        host.ShowStatus(tool.working);
        erased = RunCommandLineAttempts(manager, host, tool.retry, [&]() { return tool.commands(manager); });
        return true;
    });
    Sleep(1000);
    manager.Disconnect();
    if (erased)
        host.ShowStatus(tool.done);
    return erased;
}

}  // namespace

bool EraseFileSystem(CCommsManager& manager, IToolHost& host)
{
    // The erase takes every file and run: the technician confirms it first.
    return RunEraseTool(manager, host,
                        {"Erasing the file system will erase all files and data on the logger. Do you want to continue?",
                         "Erasing the logger's file system.",
                         "Failed to erase the logger's file system. Do you want to retry?",
                         "The logger's file system has been erased.", HasFileSystem, [](CCommsManager& link) {
                             link.CLICommand("testFlash -e\r", 2, 10000, nullptr);
                             return link.CLICommand("yes\r", 4, 10000, nullptr) != 0;
                         }});
}

bool EraseDebugLog(CCommsManager& manager, IToolHost& host)
{
    return RunEraseTool(manager, host,
                        {"Erasing the debug log cannot be undone. Do you want to continue?",
                         "Erasing the logger's debug log.",
                         "Failed to erase the logger's debug log. Do you want to retry?",
                         "The logger's debug log has been erased.", [](int) { return true; },
                         [](CCommsManager& link) {
                             link.CLICommand("DBLog -c\r", 0, 10000, nullptr);
                             return true;
                         }});
}

bool ResetGainsAndOffsets(CCommsManager& manager, IToolHost& host, const int* abort)
{
    const auto aborted = [abort]() { return abort != nullptr && *abort != 0; };
    host.ShowStatus("Connecting to Logger...");
    Sleep(500);
    host.ShowProgress(1, 1, 5);
    bool detailsRead = false;
    bool reset = false;
    while (!aborted()) {
        host.ShowProgress(1, 0, 0);
        manager.SelectTransport(-1, 0, TRUE);
        SLoggerDetails details;
        if (!manager.Connect("", TRUE) || !manager.GetLoggerDetails(&details)) {
            if (aborted() || host.Ask(strings::kRetryConnect, kBoxYesNo | kBoxIconQuestion) != kAnswerYes)
                break;
            continue;
        }
        detailsRead = true;
        host.ShowStatus("Resetting the logger's Gains and Offsets.");
        for (int attempt = 0; attempt < 3 && !aborted() && !reset; ++attempt) {
            host.ShowProgress(2, 0, 0);
            bool ok = manager.Calibrate(1, 1000) != 0;
            host.ShowProgress(3, 0, 0);
            if (ok && !aborted()) {
                ok = manager.Calibrate(2, 60000) != 0;
                host.ShowProgress(4, 0, 0);
            }
            if (ok && !aborted()) {
                manager.Calibrate(3, 0);
                host.ShowProgress(5, 0, 0);
                reset = true;
            }
            if (!reset && !aborted() &&
                host.Ask("Failed to program the logger. Do you want to retry?", kBoxYesNo | kBoxIconQuestion) !=
                    kAnswerYes)
                break;
        }
        break;
    }
    manager.Disconnect();
    if (detailsRead && reset)
        host.ShowStatus("The logger's Gains and Offsets have been reset.");
    else if (aborted())
        host.ShowStatus("Operation Cancelled");
    return detailsRead && reset;
}

// ---------------------------------------------------------------- battery

std::string FormatBatteryReadings(const std::vector<std::string>& lines, bool* headerSeen)
{
    bool header = false;
    int values = 0;
    std::string text;
    for (const std::string& line : lines) {
        if (!header) {
            header = line.find("Last ADC readings") != std::string::npos;
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string::npos || values >= 6)
            continue;
        const double volts = std::atof(line.c_str() + equals + 1) / 1000000.0;
        const std::string name = line.size() > 7 ? line.substr(7, 11) : std::string();
        char entry[96];
        std::snprintf(entry, sizeof entry, "\r\n%s = %0.4fV", name.c_str(), volts);
        text += entry;
        ++values;
    }
    if (headerSeen != nullptr)
        *headerSeen = header;
    return text;
}

std::string ReadBatteryVoltage(CCommsManager& manager, const int* closeRequested, bool* ended)
{
    const auto closing = [closeRequested]() { return closeRequested != nullptr && *closeRequested != 0; };
    std::vector<std::string> lines;
    bool answered = false;
    // Why the last try gave no reading, said with the failure.
    std::string reason = "the link to the logger is closed";
    for (int attempt = 0; attempt < 3 && !closing() && !answered; ++attempt) {
        lines.clear();
        bool entered = false;
        if (manager.IsConnected()) {
            entered = manager.LoggerCLIMode(TRUE) != 0;
            reason = "the logger did not open its command line";
        }
        if (entered && !closing()) {
            answered = manager.CLICommand("pwr -a\r", 17, 10000, &lines) != 0;
            reason = "the logger did not answer \"pwr -a\" within 10 seconds";
        }
        if (manager.IsConnected())
            manager.LoggerCLIMode(FALSE);
        Sleep(200);
    }
    bool header = false;
    std::string text = FormatBatteryReadings(lines, &header);
    if (ended != nullptr)
        *ended = !header && closing();
    if (!header && !closing()) {
        if (answered) {
            // What the logger said instead, so that the technician sees it.
            std::string said;
            for (const std::string& line : lines) {
                std::string kept = line;
                kept.erase(std::remove_if(kept.begin(), kept.end(), [](char c) { return c == '\r' || c == '\n'; }),
                           kept.end());
                if (!kept.empty())
                    said += (said.empty() ? "" : " | ") + kept;
            }
            if (said.size() > 160)
                said = said.substr(0, 157) + "...";
            reason = "its answer to \"pwr -a\" held no converter readings (no \"Last ADC readings\" line)" +
                     (said.empty() ? std::string() : ": " + said);
        }
        text += "\r\nFailed to get the Battery Voltage: " + reason + ".";
    }
    return text;
}

}  // namespace kalvixcomms
