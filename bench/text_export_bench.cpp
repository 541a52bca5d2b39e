// The text export and import of a run's readings beside pandas: the readings
// of a 40-probe x 200,000-sample run exported as CSV with the full header
// (CProbeResultsExport) and the file imported back into a run (CCSVImport),
// each timed best of --rounds (7: some 200 ms each, enough that a loaded
// machine's best is its quiet figure); then pandas, best of --repeat, writes the same numbers with
// to_csv, with the digits that give each back as the export writes them, and
// reads its file with read_csv (bench/numpy_reference.py --csv). Each of ours
// must take at most the pandas time, the export must
// write 40 million readings a second (bench::PassRate: on the machine the
// limits were set on), and the imported run must give back every exported
// reading exactly. The export formats its rows on the worker pool as the
// program does (every core the program may use: scripts/bench.sh runs it on
// all of its cores); its time on one thread is printed beside the line.
//
//   --probes N --samples N --rounds N --repeat N --dir PATH --no-pandas
#include "bench/bench_timing.h"
#include "kalvix/foundation/clipboard_text_export.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/memory_policy.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/worker_pool.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/reports/export/probe_results_export.h"
#include "kalvix/reports/import/csv_import.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

double Now()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv)
{
    // Freed memory stays with the process, as in the application.
    KeepFreedMemory();
    int probes = 40, samples = 200000, rounds = 7, repeat = 3;
    std::string dir = "/tmp";
    bool pandas = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (arg == "--probes")
            probes = std::atoi(next().c_str());
        else if (arg == "--samples")
            samples = std::atoi(next().c_str());
        else if (arg == "--rounds")
            rounds = std::max(1, std::atoi(next().c_str()));
        else if (arg == "--repeat")
            repeat = std::atoi(next().c_str());
        else if (arg == "--dir")
            dir = next();
        else if (arg == "--no-pandas")
            pandas = false;
    }
    {
        std::ifstream texts(std::string(KALVIX_SOURCE_DIR) + "/langpack/en/strings.tsv");
        std::stringstream text;
        text << texts.rdbuf();
        CStringTable::Instance().LoadTsv(text.str());
    }
    CUnitsFormatter formatter;
    formatter.SetTimeUnit(3);
    formatter.SetTemperatureDecimals(1);
    auto run = MakeSampleRun(probes, samples, [&](int p, int i) { return SampleOvenReading(p, i, samples); }, false);
    run->SetFilename("C:\\Runs\\Bench.vek");
    const std::string base = dir + "/text_export_bench_" + std::to_string(getpid());
    const std::string path = base + ".csv";

    // The best of the rounds on the pool's threads, then on one thread.
    const auto timeExport = [&] {
        double best = 1e300;
        for (int r = 0; r < rounds; ++r) {
            const double start = Now();
            CProbeResultsExport exporter(nullptr, &formatter, 1);
            exporter.Init(run.get(), 1, nullptr, {});
            exporter.SetFileName(base);
            exporter.m_bFile = 1;
            exporter.Write(1, 0, 0, 0);
            best = std::min(best, Now() - start);
        }
        return best;
    };
    const int threads = CWorkerPool::GetThreadLimit();
    const double exportMs = timeExport();
    CWorkerPool::SetThreadLimit(1);
    const double oneThreadMs = threads > 1 ? timeExport() : exportMs;
    CWorkerPool::SetThreadLimit(0);
    // The rate of written text: the file's bytes over the export's time.
    double megabytes = 0.0;
    if (FILE* written = std::fopen(path.c_str(), "rb")) {
        std::fseek(written, 0, SEEK_END);
        megabytes = static_cast<double>(std::ftell(written)) / 1e6;
        std::fclose(written);
    }
    const double rate = exportMs > 0.0 ? megabytes / (exportMs / 1000.0) : 0.0;
    double importMs = 1e300;
    std::unique_ptr<CVekfile> back;
    for (int r = 0; r < rounds; ++r) {
        const double start = Now();
        CCSVImport import(CString(path.c_str()));
        import.SetUnitsFormatter(&formatter);
        back = import.ImportRun();
        importMs = std::min(importMs, Now() - start);
    }
    // The file gives back what was exported, value for value: the same
    // probes, the same number of readings and every reading the same double
    // (a reading without a value comes back without one).
    bool equal = back && back->GetProbeCount(true) == probes;
    for (int p = 0; equal && p < probes; ++p) {
        const CProbeResult* a = run->GetProbeResult(p);
        const CProbeResult* b = back->GetProbeResult(p);
        equal = b && b->GetSampleCount() == a->GetSampleCount();
        for (int i = 0; equal && i < a->GetSampleCount(); ++i) {
            const double exported = a->GetValue(static_cast<unsigned>(i));
            const double imported = b->GetValue(static_cast<unsigned>(i));
            equal = IsValidFiniteValue(exported) ? exported == imported : !IsValidFiniteValue(imported);
        }
    }

    double pandasWrite = 0.0, pandasRead = 0.0;
    if (pandas) {
        const std::string raw = base + ".raw";
        {
            std::ofstream out(raw, std::ios::binary);
            for (int p = 0; p < probes; ++p)
                for (int i = 0; i < samples; ++i) {
                    const double v = run->GetProbeResult(p)->GetValue(static_cast<unsigned>(i));
                    out.write(reinterpret_cast<const char*>(&v), sizeof v);
                }
        }
        // Debian's python, where python3-pandas is installed, before any other.
        const std::string python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
        const std::string command = python + " " + std::string(KALVIX_SOURCE_DIR) + "/bench/numpy_reference.py --csv " +
                                    raw + " --probes " + std::to_string(probes) + " --samples " +
                                    std::to_string(samples) + " --repeat " + std::to_string(repeat);
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char line[512];
            while (std::fgets(line, sizeof line, pipe)) {
                std::fputs(line, stdout);
                double ms = 0.0;
                if (const char* at = std::strstr(line, " ms="); at && std::sscanf(at, " ms=%lf", &ms) == 1) {
                    if (std::strstr(line, "bench=pandas_to_csv"))
                        pandasWrite = ms;
                    else if (std::strstr(line, "bench=pandas_read_csv"))
                        pandasRead = ms;
                }
            }
            pclose(pipe);
        }
        std::remove(raw.c_str());
    }
    std::remove(path.c_str());
    const char* keys = "impl=kalvix";
    const double kMinimumRate = bench::PassRate(100.0);
    const double leastValueRate = bench::PassRate(40.0);
    const double values = static_cast<double>(probes) * samples;
    const double valueRate = exportMs > 0.0 ? values / (exportMs * 1000.0) : 0.0;
    const bool exportOk = rate >= kMinimumRate && valueRate >= leastValueRate &&
                          (pandasWrite <= 0.0 || exportMs <= pandasWrite);
    const bool importOk = pandasRead <= 0.0 || importMs <= pandasRead;
    const double oneThreadRate = oneThreadMs > 0.0 ? values / (oneThreadMs * 1000.0) : 0.0;
    std::printf("bench=text_export_csv probes=%d samples=%d %s threads=%d ms=%.3f limit=%.3f mb=%.1f mb_per_s=%.1f "
                "mb_per_s_limit=%.0f million_values_per_s=%.1f million_values_per_s_limit=%.1f one_thread_ms=%.3f "
                "one_thread_million_values_per_s=%.1f result=%s\n",
                probes, samples, keys, threads, exportMs, pandasWrite, megabytes, rate, kMinimumRate, valueRate,
                leastValueRate, oneThreadMs, oneThreadRate, exportOk ? "pass" : "fail");
    std::printf("bench=text_import_csv probes=%d samples=%d %s equal=%d ms=%.3f limit=%.3f result=%s\n", probes,
                samples, keys, equal ? 1 : 0, importMs, pandasRead, importOk && equal ? "pass" : "fail");
    return exportOk && importOk && equal ? 0 : 1;
}
