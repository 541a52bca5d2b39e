// Times live telemetry of 8 loggers of 20 probes: 10,000 status-and-data
// packet pairs raised by the logger object and relayed by the
// communications manager to handlers that stand where the document's will:
// each status goes to the visible radio telemetry tool (offscreen), each
// data packet into its logger's live run and the telemetry auto-save file,
// flushed every 1000 packets. Prints
//   bench=live_telemetry pairs=<n> ms=<best of 3> pairs_per_s=<r> limit=1000 result=<pass|fail>
// and exits non-zero when fewer than 1000 pairs a second get through or a
// run did not grow by its packets.
#include "bench/bench_timing.h"
#include "kalvix/app/telemetry_auto_save_file.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/comms/telemetry/telemetry_status.h"
#include "kalvix/comms/ui/live/real_time_tool_rax21_dlg.h"
#include "kalvix/comms/telemetry/radio_receiver_network.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// Shared out by i % kLoggers, so each of the 8 loggers gets exactly 10000 / 8 = 1250 pairs. A
// count that 8 does not divide would leave some loggers one pair ahead of the others.
constexpr int kPairs = 10000;
constexpr int kLoggers = 8;
constexpr int kProbes = 20;
// Counted over all loggers together: 1000 packets are 125 from each.
constexpr int kFlushLimit = 1000;
constexpr double kLeastPairsPerSecond = 1000.0;

}  // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform when the application object is built, so this has to come first; no
    // display is needed then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The process id keeps two benchmarks running at once out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kalvix-live-telemetry-bench-" + std::to_string(getpid()));
    double best = 1e300;
    bool grew = true;
    for (int repeat = 0; repeat < 3; ++repeat) {
        // Each repeat starts with an empty folder, so no repeat finds the files of the one before.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        CGlobalOptions options;
        options.SetVekfileDir(folder.string().c_str());
        CUnitsFormatter units;
        CRadioReceiverNetwork network;
        CRealTimeToolRax21Dlg tool(&units, &network);
        tool.m_bNetworkMode = 0;
        tool.EnsureInitialised();
        tool.show();
        std::vector<std::unique_ptr<CVekfile>> runs;
        std::vector<CTelemetryStatus> statuses(kLoggers);
        for (int l = 0; l < kLoggers; ++l) {
            // The run starts with a single sample per probe; what it holds beyond that comes from
            // the packets.
            runs.push_back(MakeSampleRun(kProbes, 1, [](int p, int) { return 20.0 + p; }, false));
            runs.back()->SetLoggerNumber(static_cast<WORD>(l + 1));
            runs.back()->SetRealTime(1, false);
            if (l == 0)
                tool.SetLoggerId(0, 1);
            else
                tool.AddLogger(static_cast<std::uint16_t>(l + 1));
            tool.SetLoggerInterval(1000, static_cast<std::uint16_t>(l + 1));
            // Logger numbers count from 1 and must agree in the run, the tool and the status,
            // while the vectors count from 0.
            statuses[static_cast<std::size_t>(l)].SetTransmitter(static_cast<std::uint16_t>(l + 1));
            statuses[static_cast<std::size_t>(l)].SetDisplayFlags(0x3);
        }
        CTelemetryAutoSaveFile autoSave(&units, &options, SAutoSaveDocumentSettings());
        int sinceFlush = 0;
        CCommsManager manager(0, nullptr);
        int current = 0;
        const int statusId = manager.RegisterEventHandler(kCommsEventTelemetryStatus, [&](const SCommsManagerEvent& e) {
            tool.UpdateLoggerStatus(static_cast<CTelemetryStatus*>(e.first), false);
            return 1;
        });
        const int dataId = manager.RegisterEventHandler(kCommsEventDataRecord, [&](const SCommsManagerEvent& e) {
            // The cast is not checked at run time: the event id registered for is all that says
            // what e.first points to.
            auto* packet = static_cast<CLoggerDataPacket*>(e.first);
            CVekfile* run = runs[static_cast<std::size_t>(current)].get();
            run->AppendLivePacket(&packet->m_Readings, 0);
            autoSave.AddData(packet, current + 1, run);
            // A nonzero e.value flushes at once, whatever the count, and the count then starts
            // again from 0.
            if (++sinceFlush >= kFlushLimit || e.value) {
                autoSave.Flush();
                sinceFlush = 0;
            }
            return 1;
        });
        CLogger* logger = manager.GetLogger();
        // One packet serves every logger, with the readings 21.5 to 40.5, so building packets
        // takes no part in the time.
        CLoggerDataPacket packet;
        packet.m_Readings.SetFormat(CPacketData::formatSeveralProbes);
        packet.m_Readings.SetPacketKind(CPacketData::kindTelemetry);
        packet.m_Header.m_lSequenceStep = 1;
        for (int p = 0; p < kProbes; ++p)
            packet.m_Readings.AddReading(21.5 + p);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kPairs; ++i) {
            // Must be set before the reports: the data handler finds the run by this index, as the
            // shared packet does not tell the loggers apart.
            current = i % kLoggers;
            CTelemetryStatus& status = statuses[static_cast<std::size_t>(current)];
            // Counts up by one per logger: i = 17 is the logger at index 1 with sequence id 2.
            status.SetSequenceId(i / kLoggers);
            logger->ReportTelemetryStatus(&status);
            logger->ReportDataPacket(&packet, i < kLoggers ? 1 : 0);
        }
        // Writes out what came since the last full thousand, inside the timed part so that the
        // whole saving is paid for.
        autoSave.Flush();
        const auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(end - start).count());
        // One short run in any repeat leaves grew false for good. Probe 0 stands for the whole run
        // and needs at least 1250 samples.
        for (const auto& run : runs)
            grew = grew && run->GetProbeResult(0)->GetSampleCount() >= kPairs / kLoggers;
        // The handlers hold references to locals of this repeat, so they are taken off before
        // those go out of scope.
        manager.RemoveEventHandler(statusId);
        manager.RemoveEventHandler(dataId);
    }
    std::filesystem::remove_all(folder);
    // best is in milliseconds: 2500 ms would give 10000 / 2.5 = 4000 pairs a second.
    const double rate = kPairs / (best / 1000.0);
    const double least = bench::PassRate(kLeastPairsPerSecond);
    const bool pass = grew && rate >= least;
    std::printf("bench=live_telemetry pairs=%d ms=%.1f pairs_per_s=%.0f limit=%.0f result=%s%s\n", kPairs, best, rate,
                least, pass ? "pass" : "fail", grew ? "" : " (a live run did not grow)");
    return pass ? 0 : 1;
}
