// The thermocouple-table and firmware tools.
#include "kalvixcomms/firmware_tools.h"

#include "kalvixcomms/comms_manager.h"
#include "kalvixcomms/tool_host.h"
#include "platform/win/clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kalvixcomms {

namespace {

constexpr int kTableProgressRange = 100;

bool IsTableLoggerType(int type)
{
    switch (type) {
    case 16: case 17: case 18: case 20: case 23: case 25:
        return true;
    default:
        return false;
    }
}

std::string WithSeparator(std::string text, const CString& separator)
{
    const std::string mark = separator.GetString();
    if (!mark.empty() && mark != ".")
        std::replace(text.begin(), text.end(), '.', mark[0]);
    return text;
}

}  // namespace

CString FormatProgressText(int position, int high, long long elapsedSeconds, bool rangeGiven,
                           const CString& decimalSeparator, SProgressEstimate* estimate)
{
    SProgressEstimate unused;
    SProgressEstimate& e = estimate != nullptr ? *estimate : unused;
    const double perStep = position > 0 ? static_cast<double>(elapsedSeconds) / position : 0.0;
    if (rangeGiven || e.calls == 0)
        e.remainingSeconds = (high - position) * perStep;
    e.calls = (e.calls + 1) % 6;
    const double percent = high > 0 ? std::min(100.0, 100.0 * position / high) : 0.0;
    char number[32];
    std::snprintf(number, sizeof number, "%.1f", percent);
    CString text;
    text.Format("%s (Time remaining: %d secs)", (WithSeparator(number, decimalSeparator) + " %").c_str(),
                static_cast<int>(e.remainingSeconds));
    return text;
}

int StopLoggerTask(CCommsManager& manager)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!manager.IsConnected())
            return 0;
        if (manager.CLICommand("[QSSSS]]\r", 4, 100000, nullptr)) {
            manager.CLICommand("killtask 3\r", 2, 5000, nullptr);
            return 1;
        }
    }
    return 0;
}

bool ChooseThermocoupleTable(CCommsManager& manager, IToolHost& host, SChosenTable* table, CString* report)
{
    const auto tables = CCommsManager::FindCalibrationTables(manager.GetProgramFolder().GetString());
    if (!tables.empty()) {
        table->path = tables.front().first;
        table->number = tables.front().second;
    } else {
        const CString chosen = host.ChooseFile(
            "The program folder holds no thermocouple type table (CalTable<number>.bin): choose the table to write",
            manager.GetProgramFolder(), "Thermocouple type tables (CalTable*.bin)|CalTable*.bin|All files (*)|*||");
        const std::string path = chosen.GetString();
        if (path.empty()) {
            *report += "\r\nNo thermocouple type table was chosen: nothing was sent.\r\n";
            return false;
        }
        const std::string name = std::filesystem::path(path).filename().string();
        if (!CCommsManager::CalibrationTableNumber(name, &table->number)) {
            CString line;
            line.Format("\r\n%s is not a thermocouple type table: a table's file is named CalTable and its "
                        "number, such as CalTable023.bin. Nothing was sent.\r\n",
                        name.c_str());
            *report += line;
            return false;
        }
        table->path = path;
    }
    // The file is looked at before any logger is reached: what is no table
    // for the number its name gives is refused, saying why.
    std::ifstream file(table->path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    table->size = bytes.size();
    const std::string fault =
        file ? CCommsManager::CalibrationTableFault(bytes.data(), bytes.size(), table->number) : "it cannot be read";
    if (!fault.empty()) {
        const std::string refusal = CCommsManager::CalibrationTableRefusal(table->path, fault);
        *report += ("\r\n" + refusal + "\r\n").c_str();
        host.Ask(refusal.c_str(), kBoxOk | kBoxIconError);
        return false;
    }
    return true;
}

int WriteThermocoupleTable(CCommsManager& manager, IToolHost& host, bool flash, bool confirm)
{
    CString report = flash ? "Sending Flash Command..." : "Writing the logger's Thermocouple Type Table...";
    host.ShowOutput(report);
    // The table is chosen before the logger is reached, and named in the
    // report with what goes to the logger.
    SChosenTable table;
    if (!flash) {
        if (!ChooseThermocoupleTable(manager, host, &table, &report)) {
            host.ShowOutput(report);
            return 0;
        }
        CString line;
        line.Format("\r\nTable %d from %s (%llu bytes).", table.number, table.path.c_str(), table.size);
        report += line;
        host.ShowOutput(report);
    }
    int result = 0;
    int error = 0;
    bool connected = false;
    bool declined = false;
    RunConnectionLoop(
        manager, host,
        [&]() {
            SLoggerDetails details;
            if (!manager.GetLoggerDetails(&details)) {
                host.Ask(strings::kDetailsNotRead, kBoxOk | kBoxIconError);
                return true;
            }
            const double firmware = details.firmwareMajor + details.firmwareMinor / 100.0;
            if (details.type == 23 && firmware < 1.38 - 1e-9) {
                host.Ask("The logger's firmware version needs to be 1.38 or above for this operation to proceed.",
                         kBoxOk | kBoxIconWarning);
                return true;
            }
            if (!IsTableLoggerType(details.type)) {
                report += "\r\nThis logger does not support this operation.";
                return true;
            }
            host.ShowProgressBar(true);
            host.ShowProgress(0, 0, kTableProgressRange);
            if (flash) {
                result = manager.SendFlashCommands() && details.type == 23 ? StopLoggerTask(manager) : 0;
                return true;
            }
            // The table replaces the logger's own: the technician says so
            // first, told which table goes to which logger.
            CString question;
            question.Format("Write table %d from %s (%llu bytes) to the %s, serial number %d?\r\n"
                            "It replaces the thermocouple type table the logger holds.",
                            table.number, table.path.c_str(), table.size,
                            CCommsManager::LoggerTypeName(details.type).GetString(), details.serialNumber);
            if (confirm && host.Ask(question, kBoxYesNo | kBoxIconQuestion) != kAnswerYes) {
                host.ShowProgressBar(false);
                report += "\r\nThe table was not written: the logger keeps its own.";
                declined = true;
                return true;
            }
            CString sending;
            sending.Format("\r\nSending table %d to the %s, serial number %d, in %llu blocks...", table.number,
                           CCommsManager::LoggerTypeName(details.type).GetString(), details.serialNumber,
                           (table.size + CCommsManager::kFileBlock - 1) / CCommsManager::kFileBlock);
            report += sending;
            host.ShowOutput(report);
            const BOOL uploaded = manager.UploadCalibrationTableFile(
                table.path, table.number,
                [&host](int stage, const SProgressInfo& info) {
                    if (stage > 6)
                        return -1;
                    host.ShowProgress(info.position, info.rangeGiven ? info.rangeLow : 0,
                                      info.rangeGiven ? info.rangeHigh : 0);
                    return 1;
                },
                &error);
            Sleep(500);
            host.ShowProgressBar(false);
            if (uploaded && details.type == 23)
                StopLoggerTask(manager);
            result = uploaded ? 1 : 0;
            return true;
        },
        false, &connected);
    manager.Disconnect();
    if (!connected) {
        host.ShowOutput("Failed to connect to the logger.\r\n");
        return result;
    }
    if (declined)
        report += "\r\n";
    else if (!flash)
        report += result ? "\r\nThe logger's Thermocouple Type Table was written successfully.\r\n"
                         : "\r\nFailed to write the logger's Thermocouple Type table.\r\n";
    if (error > 0) {
        CString line;
        line.Format("\r\nError code %d returned\r\n", error);
        report += line;
    }
    host.ShowOutput(report);
    return result;
}

std::vector<std::string> FindFirmwareFiles(const std::string& folder)
{
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(error) && name.size() > 4 && name.compare(name.size() - 4, 4, ".elf") == 0)
            files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool ConfigureBluetoothSecurity(CCommsManager& manager, IToolHost& host)
{
    static const std::pair<const char*, int> kCommands[] = {
        {"bt -p 1\r", 3},
        {"bt -c \"config DefaultSecurity = 4\"\r", 4},
        {"bt -c \"config DefaultAuth = 5\"\r", 4},
        {"bt -p 0\r", 3},
    };
    bool configured = false;
    for (int attempt = 0; attempt < 3 && !configured; ++attempt) {
        if (manager.LoggerCLIMode(TRUE)) {
            configured = true;
            for (const auto& [text, lines] : kCommands)
                if (!(configured = manager.CLICommand(text, lines, 10000, nullptr) != 0))
                    break;
        }
        manager.LoggerCLIMode(FALSE);
        Sleep(200);
        if (!configured)
            host.Ask("Failed to configure the Bluetooth module.", kBoxOk | kBoxIconError);
    }
    return configured;
}

bool UpdateLoggerFirmware(CCommsManager& manager, IToolHost& host, const CString& decimalSeparator, const int* abort)
{
    std::vector<std::string> files = FindFirmwareFiles(manager.GetProgramFolder().GetString());
    if (files.empty()) {
        // None in the program folder: the technician chooses one where it
        // lies.
        const CString chosen = host.ChooseFile("The program folder holds no firmware file (*.elf): choose the "
                                               "firmware to program",
                                               manager.GetProgramFolder(), "Firmware (*.elf)|*.elf|All files (*)|*||");
        if (std::strlen(chosen.GetString()) == 0) {
            host.Ask("No Elf file found.", kBoxOk | kBoxIconError);
            return false;
        }
        files.emplace_back(chosen.GetString());
    }
    // Several firmware files: the technician picks one; the flashing is
    // confirmed with the file's name and version.
    std::vector<std::string> names;
    for (const std::string& path : files)
        names.push_back(std::filesystem::path(path).filename().string());
    const int picked = files.size() == 1 ? 0 : host.ChooseItem("Choose the firmware file", names);
    if (picked < 0 || picked >= static_cast<int>(files.size()))
        return false;
    const CString path = files[static_cast<size_t>(picked)].c_str();
    // The file is looked at before the question: what is no firmware is
    // refused, saying why, and never offered.
    std::ifstream file(path.GetString(), std::ios::binary);
    const std::vector<std::uint8_t> image{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const std::string fault = file ? CCommsManager::ElfImageFault(image.data(), image.size()) : "it cannot be read";
    if (!fault.empty()) {
        host.Ask(CCommsManager::FirmwareRefusal(path.GetString(), fault).c_str(), kBoxOk | kBoxIconError);
        return false;
    }
    const double version = CCommsManager::VersionFromFileName(path);
    char versionText[32] = "no version in its name";
    if (version > 0)
        std::snprintf(versionText, sizeof versionText, "version %.2f", version);
    CString question;
    question.Format("Program the logger with the firmware %s (%s, %zu bytes) from %s?",
                    names[static_cast<size_t>(picked)].c_str(), versionText, image.size(),
                    std::filesystem::path(path.GetString()).parent_path().string().c_str());
    if (host.Ask(question, kBoxYesNo | kBoxIconQuestion) != kAnswerYes)
        return false;

    host.ShowProgressText(FormatProgressText(0, 1, 0, true, decimalSeparator, nullptr));
    host.ShowProgress(0, 0, 0);
    host.ShowStatus("Programming Firmware.");
    SProgressEstimate estimate;
    int high = 0;
    const ProgressCallback progress = [&](int stage, const SProgressInfo& info) {
        if (stage > 6 || (abort != nullptr && *abort))
            return -1;
        if (info.rangeGiven)
            high = info.rangeHigh;
        host.ShowProgress(info.position, info.rangeGiven ? info.rangeLow : 0, info.rangeGiven ? info.rangeHigh : 0);
        if (info.start != nullptr && info.position > 0) {
            const long long elapsed = static_cast<long long>((GetTickCount64() - *info.start + 500) / 1000);
            host.ShowProgressText(
                FormatProgressText(info.position, high, elapsed, info.rangeGiven != 0, decimalSeparator, &estimate));
        }
        return 1;
    };
    bool detailsRead = false;
    bool updated = false;
    bool configured = false;
    RunConnectionLoop(manager, host, [&]() {
        SLoggerDetails details;
        if (!manager.GetLoggerDetails(&details))
            return false;
        detailsRead = true;
        updated = manager.UpdateFirmware(
            path, [&host](const CString& text) { host.ShowProgressText(text); }, &details, progress, abort) != 0;
        if (abort != nullptr && *abort)
            return true;
        if (!updated)
            host.Ask("Failed to update the logger's firmware.", kBoxOk | kBoxIconError);
        // An abort asked for while the failure was shown ends it here too.
        if (abort != nullptr && *abort)
            return true;
        host.ShowStatus("Configuring Bluetooth. This will take some time.");
        configured = ConfigureBluetoothSecurity(manager, host);
        return true;
    });
    Sleep(1000);
    manager.Disconnect();
    // Success is said only of an update the logger took: a set-up of the
    // Bluetooth module after a failed update does not make it one.
    const bool aborted = abort != nullptr && *abort;
    if (detailsRead && updated && configured && !aborted)
        host.ShowStatus("Logger updated successfully.");
    else if (aborted)
        host.ShowStatus("Update Cancelled.");
    else if (detailsRead && !updated)
        host.ShowStatus("Failed to update the logger's firmware.");
    host.ShowProgressText("");
    return detailsRead && updated && configured && !aborted;
}

}  // namespace kalvixcomms
