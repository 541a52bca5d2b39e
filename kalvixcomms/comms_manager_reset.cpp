// The logger reset with its step lines in the report file, and the text
// routines of the report: appending text and hex dumps, and making logger
// text displayable.
#include "kalvixcomms/comms_manager.h"
#include "platform/afx/system_path.h"

#include "kalvix/comms/transport/low_level_comms.h"
#include "kalvix/comms/vek21/vek21_packet.h"
#include "kalvixcomms/service_utilities.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace kalvixcomms {

namespace {

constexpr int kEventRecordSize = 147;
constexpr int kIntervalCodesAt = 19;
constexpr int kMaxProbes = 64;
constexpr int kLongestInterval = 3000000;
constexpr std::uint16_t kFiftyMsCode = 0xFFFE;

}  // namespace

int CCommsManager::ResetInterval(int loggerType, int requestedMs, int selected)
{
    int interval = std::min(requestedMs, kLongestInterval);
    int minimum = 0;
    switch (loggerType) {
    case 15:
        minimum = selected >= 10 ? 300 : selected >= 4 ? 200 : 100;
        break;
    case 23:
    case 26:
        minimum = selected >= 20 ? 1000 : selected >= 10 ? 300 : selected >= 4 ? 200 : 100;
        break;
    case 18:
    case 19:
    case 24:
        minimum = 500;
        break;
    case 16:
    case 17:
    case 20:
    case 25:
        minimum = interval == 50 ? 50 : 100;
        break;
    case 21:
    case 22:
        minimum = 1000;
        break;
    default:
        break;
    }
    interval = std::max(interval, minimum);
    if (interval > 1000)
        interval = interval / 1000 * 1000;
    return interval;
}

BOOL CCommsManager::DoReset(SLoggerDetails* details)
{
    if (!m_transport || details == nullptr)
        return FALSE;
    m_transport->Purge(0);
    m_lastError = kNoError;
    const auto step = [this](const char* line) { AppendToFile(m_reportFile, line, FALSE); };
    const auto fail = [this]() {
        m_lastError = kResetFailed;
        return FALSE;
    };

    step("Sending Last Command Status command.\r\n");
    CVek21Response status;
    if (!Exchange("STAT", 'R', std::string(), status, TRUE) || status.GetStatus() != 'A')
        return fail();

    step("Sending Erase Info command.\r\n");
    CVek21Response erase;
    if (!Exchange("EVCL", 'A', std::string(), erase, FALSE) || erase.GetStatus() != 'A') {
        step("Erase Info command failed.\r\n");
        return fail();
    }
    step("Erase Info command succeeded.\r\n");

    const int n = std::min({static_cast<int>(m_probeSelection.size()), kMaxProbes, details->ProbeCount()});
    int selected = 1;
    for (int k = 1; k < n; ++k)
        if (m_probeSelection[static_cast<size_t>(k)] != 0)
            ++selected;
    m_sampleInterval = ResetInterval(details->type, m_sampleInterval, selected);
    const std::uint16_t code =
        m_sampleInterval == 50 ? kFiftyMsCode : static_cast<std::uint16_t>(m_sampleInterval / 100);
    std::string record(kEventRecordSize, '\0');
    record.replace(0, 6, "000000");
    record[6] = static_cast<char>(m_runOption == 1 ? 1 : 0);
    const auto putCode = [&record, code](int probe) {
        record[static_cast<size_t>(kIntervalCodesAt + 2 * probe)] = static_cast<char>(code & 0xFF);
        record[static_cast<size_t>(kIntervalCodesAt + 2 * probe + 1)] = static_cast<char>(code >> 8);
    };
    putCode(0);
    for (int k = 1; k < n; ++k)
        if (m_probeSelection[static_cast<size_t>(k)] != 0)
            putCode(k);
    step("Sending Event Write command.\r\n");
    CVek21Response write;
    if (!Exchange("EVDA", 'W', record, write, TRUE) || write.GetStatus() != 'A') {
        step("Event Write command failed.\r\n");
        return fail();
    }
    step("Event Write command succeeded.\r\n");

    step("Sending Logger Mode command.\r\n");
    m_loggerVersion = details->Version();
    std::string mode = "ME";
    mode += details->modeFlag != 0 ? '1' : '0';
    if (m_loggerVersion > 4.01 + 1e-9)
        mode += '0';
    CVek21Response modeAnswer;
    const BOOL modeSent = Exchange("MODE", 'W', mode, modeAnswer, TRUE);
    step(modeSent && modeAnswer.GetStatus() == 'A' ? "Logger Mode command succeeded.\r\n"
                                                   : "Logger Mode command failed.\r\n");
    if (!modeSent)
        return fail();

    step("Sending RTC command.\r\n");
    step(WriteRealTimeClock() ? "RTC command succeeded.\r\n" : "RTC command failed.\r\n");

    std::string start = "NT";
    if (m_loggerVersion > 4.03 + 1e-9)
        start += 'Y';
    CVek21Response started;
    Exchange("STRT", 'W', start, started, TRUE);
    return TRUE;
}

// --------------------------------------------------------- the report file

void CCommsManager::AppendToFile(const CString& fileName, const CString& text, BOOL deleteFirst)
{
    if (deleteFirst)
        kalvix::afx::RemovePath(fileName.GetString());
    if (FILE* file = kalvix::afx::OpenStream(fileName.GetString(), "ab")) {
        std::fwrite(text.GetString(), 1, std::strlen(text.GetString()), file);
        std::fclose(file);
    }
}

CString CCommsManager::LoggerFilePath(const CString& besideFile, const char* stem, int serialNumber, std::time_t when,
                                      const char* extension)
{
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    if (std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H%M%S", &local) == 0)
        stamp[0] = '\0';
    char name[128];
    std::snprintf(name, sizeof name, "%s_%d_%s%s", stem, serialNumber, stamp, extension);
    const std::filesystem::path folder = std::filesystem::path(besideFile.GetString()).parent_path();
    return CString((folder.empty() ? std::filesystem::path(name) : folder / name).string().c_str());
}

CString CCommsManager::KeepReport(int serialNumber, std::time_t when) const
{
    const CString kept = LoggerFilePath(m_reportFile, "OutputFile", serialNumber, when, ".txt");
    const CString line(
        ("This report is kept as " + std::filesystem::path(kept.GetString()).filename().string() + ".\r\n").c_str());
    AppendToFile(m_reportFile, line, FALSE);
    std::error_code error;
    std::filesystem::copy_file(kalvix::afx::ToFsPath(m_reportFile.GetString()), kalvix::afx::ToFsPath(kept.GetString()),
                               std::filesystem::copy_options::overwrite_existing, error);
    return error ? CString() : line;
}

std::string CCommsManager::HexDumpText(const std::uint8_t* data, int length)
{
    return DumpBytesAsHex(data, length, 16, true);
}

void CCommsManager::AppendHexDumpToFile(const std::uint8_t* data, const CString& fileName, int length)
{
    if (data == nullptr)
        return;
    const std::string text = HexDumpText(data, length);
    if (FILE* file = kalvix::afx::OpenStream(fileName.GetString(), "ab")) {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
}

void CCommsManager::ToDisplayText(CString* out, const char* text, int length)
{
    if (out == nullptr)
        return;
    std::string bytes(text != nullptr && length > 0 ? text : "", text != nullptr && length > 0 ? length : 0);
    for (int i = 0; i + 1 < length; ++i)
        if (bytes[static_cast<size_t>(i)] == '\0')
            bytes[static_cast<size_t>(i)] = '?';
    bytes.resize(std::strlen(bytes.c_str()));
    std::string shown;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && i > 0 && bytes[i - 1] != '\r')
            shown += '\r';
        shown += bytes[i];
    }
    *out = CString(shown.c_str());
}

}  // namespace kalvixcomms
