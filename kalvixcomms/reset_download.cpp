// The traced reset and download procedures.
#include "kalvixcomms/reset_download.h"
#include "platform/afx/system_path.h"

#include "kalvixcomms/comms_manager.h"
#include "kalvixcomms/service_utilities.h"
#include "kalvixcomms/tool_host.h"

#include "kalvix/comms/layer/debug_object.h"
#include "kalvix/foundation/maths/unset.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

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

// What follows a main step that succeeded: the texts it adds to the trace,
// given the logger's serial number and the run's time.
using AfterSuccess = std::function<CString(int serialNumber, std::time_t when)>;

// The details' status bit the logger sets while it holds runs that were not
// downloaded (hot data).
constexpr std::uint16_t kStatusHotData = 0x0400;

// The procedure: connect, read the details, then (unless `declined` gives
// the line that says why it stops) the main step.
bool RunProcedure(CCommsManager& manager, IToolHost& host, const SProcedureTexts& texts,
                  const std::function<bool(SLoggerDetails*)>& mainStep, const AfterSuccess& afterSuccess = {},
                  const std::function<const char*(const SLoggerDetails&)>& declined = {})
{
    const std::time_t when = std::time(nullptr);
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
    const bool detailsRead = manager.GetLoggerDetails(&details) != 0;
    if (detailsRead) {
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
                step(afterSuccess(details.serialNumber, when));
        }
    }
    step("Disconnecting from logger.\r\n");
    manager.Disconnect();
    // The next run starts the report file again: this one is kept under
    // the logger's serial number and the time.
    if (detailsRead) {
        trace += manager.KeepReport(details.serialNumber, when);
        host.ShowOutput(trace);
    }
    return result;
}

std::string FormatCell(double value, int decimals, char separator)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string cell = text;
    std::replace(cell.begin(), cell.end(), '.', separator);
    return cell;
}

}  // namespace

bool WriteDownloadedReadings(const std::vector<SProbe>& probes, const std::string& path,
                             const CString& decimalSeparator)
{
    // Each value at its own time: a probe's interval changes say where its
    // values start and how far apart they lie.
    std::map<long long, std::vector<const double*>> rows;
    for (size_t column = 0; column < probes.size(); ++column) {
        const SProbe& probe = probes[column];
        for (size_t i = 0; i < probe.values.size(); ++i) {
            const SSampleInfo* change = nullptr;
            for (const SSampleInfo& candidate : probe.changes)
                if (candidate.firstIndex <= static_cast<int>(i))
                    change = &candidate;
            if (change == nullptr)
                continue;
            const long long at = change->start + (static_cast<long long>(i) - change->firstIndex) * change->interval;
            auto& row = rows[at];
            row.resize(probes.size(), nullptr);
            row[column] = &probe.values[i];
        }
    }
    const char decimal = std::strlen(decimalSeparator.GetString()) == 1 ? decimalSeparator.GetString()[0] : '.';
    // A comma decimal separator keeps the fields apart with semicolons.
    const char field = decimal == ',' ? ';' : ',';
    std::ofstream out(kalvix::afx::ToFsPath(path), std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out << "Time (s)";
    for (const SProbe& probe : probes)
        out << field << "Probe " << probe.number;
    out << "\r\n";
    for (const auto& [at, row] : rows) {
        out << FormatCell(static_cast<double>(at) / 1000.0, 1, decimal);
        for (const double* value : row) {
            out << field;
            if (value == nullptr)
                continue;
            out << (IsUnsetSample(*value) ? CDebugObject::GetMarkerText(*value) : FormatCell(*value, 1, decimal));
        }
        out << "\r\n";
    }
    out.flush();
    return static_cast<bool>(out);
}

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
            // The readings of each interval the probe was sampled at (the
            // runs of a download may differ), in the order they came;
            // seconds with the tenths a 100 ms interval needs.
            std::vector<std::pair<long long, int>> counts;
            const int total = static_cast<int>(probe.values.size());
            for (size_t c = 0; c < probe.changes.size(); ++c) {
                const int first = std::clamp(probe.changes[c].firstIndex, 0, total);
                const int next = c + 1 < probe.changes.size() ? std::clamp(probe.changes[c + 1].firstIndex, first, total)
                                                              : total;
                const auto same = std::find_if(counts.begin(), counts.end(), [&](const auto& entry) {
                    return entry.first == probe.changes[c].interval;
                });
                if (same != counts.end())
                    same->second += next - first;
                else if (next > first)
                    counts.emplace_back(probe.changes[c].interval, next - first);
            }
            const auto [low, high] = std::minmax_element(probe.values.begin(), probe.values.end());
            if (counts.size() <= 1) {
                const long long interval = counts.empty() ? 0 : counts.front().first;
                line.Format("  Probe %d: %d readings every %.1f s, %.1f to %.1f\r\n", probe.number, total,
                            static_cast<double>(interval) / 1000.0, *low, *high);
            } else {
                line.Format("  Probe %d: %d readings (", probe.number, total);
                for (size_t i = 0; i < counts.size(); ++i) {
                    CString part;
                    part.Format("%s%d every %.1f s", i == 0 ? "" : ", ", counts[i].second,
                                static_cast<double>(counts[i].first) / 1000.0);
                    line += part;
                }
                CString range;
                range.Format("), %.1f to %.1f\r\n", *low, *high);
                line += range;
            }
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

bool RunDownloadProcedure(CCommsManager& manager, IToolHost& host, const CString& decimalSeparator)
{
    static const SProcedureTexts kTexts = {"Downloading the logger...\r\n", "Downloading Logger.\r\n",
                                           "Download succeeded.\r\n", "Download Failed.\r\n"};
    // What was read, probe by probe, so that the technician sees the
    // logger's memory came back whole; the readings themselves go to a file
    // beside the report.
    return RunProcedure(
        manager, host, kTexts, [&manager](SLoggerDetails* details) { return manager.DoDownload(details) != 0; },
        [&manager, &decimalSeparator](int serialNumber, std::time_t when) {
            CString text;
            if (manager.GetRunsToDownload() > 1)
                text.Format("Downloaded %d runs.\r\n", manager.GetRunsToDownload());
            text += DescribeDownloadedProbes(manager.Probes());
            if (manager.Probes().empty())
                return text;
            const CString path =
                CCommsManager::LoggerFilePath(manager.GetReportFile(), "Readings", serialNumber, when, ".csv");
            const std::string name = std::filesystem::path(path.GetString()).filename().string();
            text += CString((WriteDownloadedReadings(manager.Probes(), path.GetString(), decimalSeparator)
                                 ? "The readings are saved in " + name + ".\r\n"
                                 : "The readings could not be saved in " + name + ".\r\n")
                                .c_str());
            return text;
        });
}

}  // namespace kalvixcomms
