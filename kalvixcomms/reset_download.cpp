// The traced reset and download procedures.
#include "kalvixcomms/reset_download.h"

#include "kalvixcomms/comms_manager.h"
#include "kalvixcomms/service_utilities.h"
#include "kalvixcomms/tool_host.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace kalvixcomms {

namespace {

struct SProcedureTexts {
    const char* title;
    const char* step;
    const char* succeeded;
    const char* failed;
};

constexpr int kResetProbes = 10;
constexpr int kResetIntervalMs = 1000;

// The details' status bit the logger sets while it holds runs that were not
// downloaded (hot data).
constexpr std::uint16_t kStatusHotData = 0x0400;

// The procedure: connect, read the details, then (unless `declined` gives
// the line that says why it stops) the main step.
bool RunProcedure(CCommsManager& manager, IToolHost& host, const SProcedureTexts& texts,
                  const std::function<bool(SLoggerDetails*)>& mainStep,
                  const std::function<CString()>& afterSuccess = {},
                  const std::function<const char*(const SLoggerDetails&)>& declined = {})
{
    const CString reportFile = manager.GetReportFile();
    CString trace = FormatTimeStampBanner() + CString(texts.title);
    host.ShowOutput(trace);
    CCommsManager::AppendToFile(reportFile, trace, TRUE);
    const auto step = [&](const char* text, bool toFile = true) {
        if (toFile)
            CCommsManager::AppendToFile(reportFile, text, FALSE);
        trace += text;
        host.ShowOutput(trace);
    };
    manager.SelectTransport(-1, 0, TRUE);
    step("Connecting to logger.\r\n");
    if (!manager.Connect("", TRUE))
        return false;
    step("Connected to logger.\r\n");
    step("Getting Logger Details.\r\n");
    bool result = false;
    SLoggerDetails details;
    std::memset(static_cast<void*>(&details), 0, sizeof details);
    if (manager.GetLoggerDetails(&details)) {
        CCommsManager::AppendToFile(reportFile, "Logger details...\r\n", FALSE);
        CCommsManager::AppendHexDumpToFile(reinterpret_cast<const std::uint8_t*>(&details), reportFile,
                                           static_cast<int>(sizeof details));
        step("Got Logger Details.\r\n", false);
        if (const char* why = declined ? declined(details) : nullptr) {
            step(why);
        } else {
            step(texts.step);
            result = mainStep(&details);
            step(result ? texts.succeeded : texts.failed);
            if (result && afterSuccess)
                step(afterSuccess());
        }
    }
    step("Disconnecting from logger.\r\n");
    manager.Disconnect();
    return result;
}

}  // namespace

CString DescribeDownloadedProbes(const std::vector<SProbe>& probes)
{
    if (probes.empty())
        return CString("No readings were downloaded.\r\n");
    CString text;
    text.Format("Downloaded %d probes:\r\n", static_cast<int>(probes.size()));
    for (const SProbe& probe : probes) {
        CString line;
        if (probe.values.empty()) {
            line.Format("  Probe %d: no readings\r\n", probe.number);
        } else {
            const long long interval = probe.changes.empty() ? 0 : probe.changes.front().interval;
            const auto [low, high] = std::minmax_element(probe.values.begin(), probe.values.end());
            // Seconds with the tenths a 100 ms interval needs.
            line.Format("  Probe %d: %d readings every %.1f s, %.1f to %.1f\r\n", probe.number,
                        static_cast<int>(probe.values.size()), static_cast<double>(interval) / 1000.0, *low, *high);
        }
        text += line;
    }
    return text;
}

bool RunResetProcedure(CCommsManager& manager, IToolHost& host)
{
    static const SProcedureTexts kTexts = {"Resetting the logger...\r\n", "Resetting Logger.\r\n",
                                           "Reset succeeded.\r\n", "Reset Failed.\r\n"};
    // The reset erases the logger's runs: runs it reports as not downloaded
    // go only when the technician agrees.
    const auto declined = [&host](const SLoggerDetails& details) -> const char* {
        if ((details.statusWord & kStatusHotData) == 0)
            return nullptr;
        const int answer = host.Ask("The logger holds runs that have not been downloaded. Resetting it erases them.\n\n"
                                    "Erase them and reset the logger?",
                                    kBoxYesNo | kBoxIconWarning);
        return answer == kAnswerYes ? nullptr
                                    : "The logger was not reset: it still holds the runs that have not been "
                                      "downloaded.\r\n";
    };
    return RunProcedure(
        manager, host, kTexts,
        [&manager](SLoggerDetails* details) {
            manager.SetRunOption(1);
            manager.SetSampleInterval(kResetIntervalMs);
            manager.ProbeSelection().assign(kResetProbes, 1);
            return manager.DoReset(details) != 0;
        },
        {}, declined);
}

bool RunDownloadProcedure(CCommsManager& manager, IToolHost& host)
{
    static const SProcedureTexts kTexts = {"Downloading the logger...\r\n", "Downloading Logger.\r\n",
                                           "Download succeeded.\r\n", "Download Failed.\r\n"};
    // What was read, probe by probe, so that the technician sees the
    // logger's memory came back whole.
    return RunProcedure(
        manager, host, kTexts, [&manager](SLoggerDetails* details) { return manager.DoDownload(details) != 0; },
        [&manager] { return DescribeDownloadedProbes(manager.Probes()); });
}

}  // namespace kalvixcomms
