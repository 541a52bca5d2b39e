// The logger configuration check and the factory sets.
#include "kalvixcomms/config_check.h"
#include "platform/afx/system_path.h"

#include "kalvixcomms/comms_manager.h"
#include "kalvixcomms/service_utilities.h"
#include "kalvixcomms/tool_host.h"
#include "kalvixcomms/wire_fields.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace kalvixcomms {

namespace {

// Reads a connected logger's details and, for the types listed in IsVek21Family, its configuration
// table, and turns both into a report that can end with a verdict on whether they agree. The
// report file carries the data: steps append to it, and the whole text is then read back into the
// string shown in the output window. When defaults are asked for, the verdict is left out and a
// fixed set of values is written instead, after the user has agreed. That write starts from the
// table just read, so the read has to come first.
constexpr int kDetailsDumpLength = 112;

// Stores a signed value as four little-endian bytes, so -3 becomes FD FF FF FF. The offset is in
// bytes and is not checked here; four bytes from it must lie inside the table.
void PutTableValue(std::uint8_t* table, int offset, std::int32_t value)
{
    WriteLe32(table + offset, static_cast<std::uint32_t>(value));
}

// Gives the raw unsigned value. Callers cast it to int32 where a field can be negative, and leave
// it unsigned for the memory figure.
std::uint32_t TableValue(const std::uint8_t* table, int offset)
{
    return ReadLe32(table + offset);
}

// Describes a single board carrying all the channels. The other three entries are overwritten as
// well, so nothing from the details read earlier stays in them. The channel count is cut to one
// byte, so it must not exceed 255.
void SetBoards(SLoggerDetails* details, int channels)
{
    details->boardCount = 1;
    details->boards[0] = {2, static_cast<std::uint8_t>(channels)};
    for (int i = 1; i < 4; ++i)
        details->boards[i] = {127, 0};
}

// Decides which loggers are asked for a configuration table. The numbers have gaps: 19, 21 and 22
// are not in the list, and such a logger gets the "no configuration to check" text.
bool IsVek21Family(int type)
{
    switch (type) {
    case 16: case 17: case 18: case 20: case 23: case 24: case 25: case 26:
        return true;
    default:
        return false;
    }
}

const std::uint8_t* Bytes(const SLoggerDetails& details)
{
    // A view, not a copy: it is valid only as long as the details object. The dumps read
    // kDetailsDumpLength bytes from it, so the structure must be at least that long.
    return reinterpret_cast<const std::uint8_t*>(&details);
}

// Tenths of a degree plus 2000, as degrees.
double DetailsDegrees(const SLoggerDetails& details)
{
    // The cast to int comes before the subtraction so that readings below zero work: 1950 gives
    // -5.0, and 2850 gives 85.0.
    return (static_cast<int>(details.maxInternalTemperature) - 2000) / 10.0;
}

}  // namespace

namespace {

// The largest data memory a logger's details can name (seven digits).
constexpr std::uint32_t kMostLoggerMemory = 9999999;

}  // namespace

CString DescribeConfiguration(const SLoggerDetails& details, const std::uint8_t* table)
{
    CString text("\r\nSummary:\r\n");
    CString line;
    line.Format("  Logger: %s (type %d), serial number %d, firmware %d.%02d, protocol %d.%02d\r\n",
                CCommsManager::LoggerTypeName(details.type).GetString(), details.type, details.serialNumber,
                details.firmwareMajor, details.firmwareMinor, details.versionMajor, details.versionMinor);
    text += line;
    line.Format("  Details: %d probes, maximum internal temperature %.1f C\r\n", details.ProbeCount(),
                DetailsDegrees(details));
    text += line;
    // With no table there is nothing to compare, so the text ends here with a verdict that is
    // neither PASS nor FAIL.
    if (table == nullptr) {
        text += "Verdict: the logger's details were read; it keeps no configuration table.\r\n";
        return text;
    }
    const int tableType = static_cast<std::int32_t>(TableValue(table, 20));
    const int tableSerial = static_cast<std::int32_t>(TableValue(table, 24));
    const int tableChannels = static_cast<std::int32_t>(TableValue(table, 180));
    // The table counts in sixteenths of a degree, unlike the tenths plus 2000 of the details: 1360
    // / 16 is 85.0. The temperature is only printed; a difference from the details does not affect
    // the verdict.
    const double tableDegrees = static_cast<std::int32_t>(TableValue(table, 184)) / 16.0;
    line.Format("  Configuration table: type %d, serial number %d, %d channels, maximum internal temperature "
                "%.1f C, memory %u\r\n",
                tableType, tableSerial, tableChannels, tableDegrees, TableValue(table, 192));
    text += line;
    CString differences;
    // Collects one line per mismatch. The verdict below depends only on whether this text stayed
    // empty, so any new comparison must add to it to count.
    const auto differ = [&differences](const char* what, int inTable, int inDetails) {
        CString item;
        item.Format("  - %s: %d in the configuration table, %d in the details\r\n", what, inTable, inDetails);
        differences += item;
    };
    if (tableType != details.type)
        differ("logger type", tableType, details.type);
    if (tableSerial != details.serialNumber)
        differ("serial number", tableSerial, details.serialNumber);
    if (tableChannels != details.ProbeCount())
        differ("channels", tableChannels, details.ProbeCount());
    // A logger tells its data memory in seven decimal digits: a table
    // naming more holds a size no logger has.
    if (const std::uint32_t memory = TableValue(table, 192); memory > kMostLoggerMemory) {
        CString item;
        item.Format("  - memory: %u in the configuration table, more than any logger has (at most %u)\r\n", memory,
                    kMostLoggerMemory);
        differences += item;
    }
    if (differences.IsEmpty())
        text += "Verdict: PASS - the configuration table agrees with the logger's details.\r\n";
    else
        text += "Verdict: FAIL - the configuration table does not agree with the logger's details:\r\n" + differences;
    return text;
}

CString ReadOutputFileText(const CString& fileName)
{
    std::ifstream file(kalvix::afx::ToFsPath(fileName.GetString()));
    if (!file)
        return CString();
    std::string text;
    for (std::string line; std::getline(file, line);) {
        // Dropping a trailing '\r' before adding "\r\n" gives the same ending whether or not the
        // stream already translated it. A last line without a line end gets one too.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        text += line + "\r\n";
    }
    return CString(text.c_str());
}

// Fills the caller's details, and for kind 18 the table, then sends them. For kind 18 the table
// must already hold what was read from the logger, because part of offset 240 is kept. False does
// not mean the logger is unchanged: the details may have been accepted before the table write
// failed.
bool WriteLoggerDefaults(CCommsManager& manager, SLoggerDetails* details, std::uint8_t* table, int kind,
                         int serialNumber, int channels, bool lowTemperature, const CString& reportFile)
{
    if (details == nullptr)
        return false;
    if (kind == 15) {
        details->type = 15;
        details->serialNumber = serialNumber;
        details->options = 0x2FFF;
        details->memoryFigure = 0;
        details->optionByte = 48;
        // Tenths of a degree plus 2000: 2700 is 70.0 and 3101 is 110.1.
        details->maxInternalTemperature = lowTemperature ? 2700 : 3101;
        SetBoards(details, channels);
        return manager.SetLoggerDetails(details) != 0;
    }
    if (kind != 18 || table == nullptr)
        return false;
    const int degrees = lowTemperature ? 85 : 115;
    // Pairs of byte offset and value. Together with the three runs of twelve written below, which
    // cover offsets 36 to 179, they replace each four-byte field from 0 to 239.
    const std::int32_t fixed[][2] = {
        {0, -3},    {4, 2},     {8, 16415603}, {12, 244},  {16, 0},     {20, 18},   {24, serialNumber},
        {28, 10615}, {32, 0},   {180, channels}, {184, degrees * 16}, {188, 0}, {192, 384000},
        {196, 202003}, {200, 16}, {204, 50},   {208, 950}, {212, 50},   {216, 11},  {220, 16},
        {224, 3},   {228, 16},  {232, 2},      {236, 720},
    };
    for (const auto& entry : fixed)
        PutTableValue(table, entry[0], entry[1]);
    // Three arrays of twelve values lie one after the other, 48 bytes each, starting at 36, 84 and
    // 132. All twelve entries are set, whatever the channel count.
    for (int i = 0; i < 12; ++i) {
        PutTableValue(table, 36 + 4 * i, 2);
        PutTableValue(table, 84 + 4 * i, -2400);
        PutTableValue(table, 132 + 4 * i, 8320);
    }
    // The mask clears bits 1 to 7 and the OR sets bit 0, so the low byte always ends as 1 while
    // the upper three bytes keep what the logger had: 0x12345654 becomes 0x12345601.
    PutTableValue(table, 240, static_cast<std::int32_t>((TableValue(table, 240) & ~0xFEU) | 1U));

    details->type = 18;
    details->serialNumber = serialNumber;
    details->options = 10615;
    details->memoryFigure = 0;
    details->optionByte = 16;
    // Derived from the table so that both records name the same limit: 1360 / 16 * 10 + 2000 is
    // 2850, which DetailsDegrees shows as 85.0. With 115 degrees it is 1840 in the table and 3150
    // here.
    details->maxInternalTemperature = static_cast<std::uint16_t>(TableValue(table, 184) / 16 * 10 + 2000);
    SetBoards(details, channels);
    // The details go first; if they are refused, the table is not sent.
    if (!manager.SetLoggerDetails(details))
        return false;
    // Dumped before the write, so the report shows what was sent even when the write fails.
    CCommsManager::AppendToFile(reportFile, "Writing Vek21 Config\r\n", FALSE);
    CCommsManager::AppendHexDumpToFile(table, reportFile, CCommsManager::kConfigTableSize);
    const bool written = manager.SetVek21ConfigTable(table) != 0;
    CCommsManager::AppendToFile(reportFile, written ? "Write succeeded.\r\n" : "Write failed.\r\n", FALSE);
    return written;
}

void CheckLoggerConfiguration(CCommsManager& manager, IToolHost& host, bool defaults)
{
    const CString reportFile = manager.GetReportFile();
    const std::time_t when = std::time(nullptr);
    // Stays -1 until the details have been read. Without a serial number the report is not kept at
    // the end.
    int serialNumber = -1;
    CString report = FormatTimeStampBanner();
    report += "Checking the logger's configuration...\r\n";
    host.ShowOutput(report);
    CCommsManager::AppendToFile(reportFile, report, TRUE);

    bool defaultsWritten = false;
    bool declined = false;
    bool connected = false;
    RunConnectionLoop(
        manager, host,
        [&]() {
            SLoggerDetails details;
            // The raw bytes are dumped below, so the whole object is cleared first, padding
            // included; otherwise the dump could show leftover memory.
            std::memset(static_cast<void*>(&details), 0, sizeof details);
            if (!manager.GetLoggerDetails(&details)) {
                host.Ask(strings::kDetailsNotRead, kBoxOk | kBoxIconError);
                return true;
            }
            serialNumber = details.serialNumber;
            // The factory sets rewrite the logger's identity: only after
            // the technician saw which logger it is and agreed.
            const auto confirmed = [&]() {
                CString question;
                question.Format("This logger is a %s, serial number %d.\r\n"
                                "Its type, serial number and configuration will be replaced by the factory "
                                "defaults. Continue?",
                                CCommsManager::LoggerTypeName(details.type).GetString(), details.serialNumber);
                // Remembers a refusal so that the closing text can tell it from a failed write.
                // Both callers test defaults first, so a plain check never asks.
                declined = host.Ask(question, kBoxYesNo | kBoxIconWarning) != kAnswerYes;
                return !declined;
            };
            if (details.type == 10 || details.type == 15) {
                CCommsManager::AppendToFile(reportFile, "Logger details...\r\n", FALSE);
                CCommsManager::AppendHexDumpToFile(Bytes(details), reportFile, kDetailsDumpLength);
                if (!defaults)
                    CCommsManager::AppendToFile(reportFile, DescribeConfiguration(details, nullptr), FALSE);
                report = ReadOutputFileText(reportFile);
                if (defaults && confirmed()) {
                    // A type 10 logger gets this set too and is written back as type 15.
                    defaultsWritten = WriteLoggerDefaults(manager, &details, nullptr, 15, 2949, 10, false, reportFile);
                    report = ReadOutputFileText(reportFile);
                }
                return true;
            }
            if (!IsVek21Family(details.type)) {
                CString text;
                text.Format("\r\nThis logger (type %d) has no configuration to check.\r\n", details.type);
                CCommsManager::AppendToFile(reportFile, text, FALSE);
                report = ReadOutputFileText(reportFile);
                return true;
            }
            std::uint8_t table[CCommsManager::kConfigTableSize];
            if (!manager.GetVek21ConfigTable(table)) {
                host.Ask(strings::kConfigNotRead, kBoxOk | kBoxIconError);
                return true;
            }
            CCommsManager::AppendToFile(reportFile, "Logger details and Config...\r\n", FALSE);
            CCommsManager::AppendHexDumpToFile(Bytes(details), reportFile, kDetailsDumpLength);
            CCommsManager::AppendHexDumpToFile(table, reportFile, CCommsManager::kConfigTableSize);
            // What the dumps say, and whether they agree, in words.
            if (!defaults)
                CCommsManager::AppendToFile(reportFile, DescribeConfiguration(details, table), FALSE);
            report = ReadOutputFileText(reportFile);
            if (defaults && confirmed()) {
                // The table just read serves as the base, and a logger of any type in the family
                // becomes type 18.
                defaultsWritten = WriteLoggerDefaults(manager, &details, table, 18, 21537, 6, true, reportFile);
                CCommsManager::AppendToFile(reportFile, "Re-reading Vek21 Config.\r\n", FALSE);
                // Runs whether or not the write succeeded and reuses the same buffer. The result
                // only goes into the report; defaultsWritten keeps the outcome of the write.
                if (manager.GetVek21ConfigTable(table)) {
                    CCommsManager::AppendToFile(reportFile, "Re-read succeeded.\r\n", FALSE);
                    CCommsManager::AppendHexDumpToFile(table, reportFile, CCommsManager::kConfigTableSize);
                } else {
                    CCommsManager::AppendToFile(reportFile, "Re-read failed.\r\n", FALSE);
                }
            }
            // The log is also read when the user declined or the write failed, not only in a plain
            // check.
            if (!defaultsWritten) {
                CCommsManager::AppendToFile(reportFile, "Reading the debug log.\r\n", FALSE);
                std::vector<std::uint8_t> log;
                if (manager.ReadLoggerTable(&log)) {
                    CString text;
                    // The log is raw bytes without a guaranteed terminating zero, so its length is
                    // passed along.
                    CCommsManager::ToDisplayText(&text, reinterpret_cast<const char*>(log.data()),
                                                 static_cast<int>(log.size()));
                    CCommsManager::AppendToFile(reportFile, CString("Debug log:\r\n") + text, FALSE);
                } else {
                    CCommsManager::AppendToFile(reportFile, "Failed to read the debug log.\r\n", FALSE);
                }
            }
            report = ReadOutputFileText(reportFile);
            return true;
        },
        false, &connected);
    manager.Disconnect();
    if (connected) {
        if (defaults) {
            // A refusal is tested first, because defaultsWritten is false in that case as well.
            const char* closing = declined          ? "\r\nThe Logger's Configuration was left as it was.\r\n"
                                  : defaultsWritten ? "\r\nThe Logger's Configuration was set to defaults.\r\n"
                                                    : "\r\nFailed to set the Logger's Configuration to defaults.\r\n";
            // The text was read from the file earlier, so the closing line has to be added to
            // both, and before the report is kept.
            report += closing;
            CCommsManager::AppendToFile(reportFile, closing, FALSE);
        }
        // The next check starts the report file again: this one is kept
        // under the logger's serial number and the time.
        if (serialNumber >= 0)
            report += manager.KeepReport(serialNumber, when);
        host.ShowOutput(report);
    } else {
        host.ShowOutput("Failed to connect to the logger.\r\n");
        CCommsManager::AppendToFile(reportFile, "Failed to connect to the logger.\r\n", FALSE);
    }
}

}  // namespace kalvixcomms
