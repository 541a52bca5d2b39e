// Times a maximum-temperature trend over F = 100, 300 and 1,000 run files
// (12 probes x 3,600 readings, an oven of four heated zones) in a folder
// tree by month: loading every run alone (warm cache) and reading the raw
// bytes, the search of one month, the full calculation, a re-evaluation,
// removing a run, saving and loading the trend. Prints one line per figure:
//   bench=spc <key>=<value>... ms=<best> limit=<ms or ratio> result=<pass|fail>
// Exits non-zero when a limit is missed.
#include "bench/bench_timing.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "kalvix/spc/spc_file_search.h"
#include "kalvix/spc/trend_storage.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
constexpr int kProbes = 12;
constexpr int kSamples = 3600;

double Milliseconds(const std::function<void()>& work, int repeats = 1)
{
    double best = 1e300;
    for (int i = 0; i < repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

bool g_failed = false;

// A limit in milliseconds is bench::PassLimit's; a ratio is one.
void Report(const char* what, int files, double ms, double limit, double measured)
{
    const bool pass = measured <= limit;
    g_failed = g_failed || !pass;
    std::printf("bench=spc what=%s files=%d ms=%.1f limit=%.2f measured=%.2f result=%s\n", what, files, ms, limit,
                measured, pass ? "pass" : "fail");
}

// F runs, one a day going back from 1 March 2026, in one folder per month.
std::vector<std::string> MakeRuns(const fs::path& root, int count)
{
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        const COleDateTime day = COleDateTime(2026, 3, 1, 10, 0, 0) - COleDateTimeSpan(i, 0, 0, 0);
        const fs::path folder = root / (std::to_string(day.GetYear()) + "-" + std::to_string(day.GetMonth()));
        fs::create_directories(folder);
        auto run = MakeSampleRun(kProbes, kSamples,
                                 [i](int probe, int sample) { return SampleOvenReading(probe, sample, kSamples) + (i % 7) * 0.3; },
                                 true);
        run->SetStartDateTime(day);
        const std::string path = (folder / ("run" + std::to_string(i) + ".vek")).string();
        if (!WriteSampleRun(run.get(), path.c_str()))
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
        paths.push_back(path);
    }
    return paths;
}

} // namespace

int main()
{
    const fs::path root = fs::temp_directory_path() / ("kalvix-spc-bench-" + std::to_string(getpid()));
    double calculationAt100 = 0;
    for (int files : {100, 300, 1000}) {
        fs::remove_all(root);
        const std::vector<std::string> paths = MakeRuns(root, files);
        const double load = Milliseconds([&] {
            for (const std::string& path : paths) {
                CVekfile run;
                CString error;
                LoadVekfile(&run, path.c_str(), error, 0);
            }
        }, 2);
        const double raw = Milliseconds([&] {
            std::vector<char> buffer;
            for (const std::string& path : paths) {
                std::ifstream in(path, std::ios::binary);
                buffer.assign(std::istreambuf_iterator<char>(in), {});
            }
        }, 2);
        std::printf("bench=spc what=load_runs files=%d ms=%.1f raw_ms=%.1f\n", files, load, raw);
        // The SPC search of the last month before the newest run: every run
        // file is newer than its run, so each run's own start decides.
        CSPCFileSearch search;
        search.m_strFolder = root.string().c_str();
        search.m_nDateRestriction = CSPCFileSearch::kLastPeriod;
        search.m_nPeriodCount = 1;
        search.m_nPeriodUnit = CSPCFileSearch::kMonths;
        size_t found = 0;
        const double searchMs = Milliseconds([&] { found = search.FindRuns(COleDateTime(2026, 3, 1, 12, 0, 0)).size(); });
        std::printf("bench=spc what=search_one_month files=%d ms=%.1f found=%zu\n", files, searchMs, found);

        CSimpleTrendAnalysis trend;
        trend.AddAnalysis(2, 0x1, nullptr, 0, 300, true, nullptr);
        for (const std::string& path : paths)
            trend.AddFile(path.c_str());
        int ok = 0;
        const double full = Milliseconds([&] { ok = trend.Compute(0); });
        // The calculation's limit holds at 1,000 runs; below, the ratio is shown.
        if (files == 1000)
            Report("full_calculation_to_load", files, full, 1.25, full / load);
        else
            std::printf("bench=spc what=full_calculation_to_load files=%d ms=%.1f ratio=%.2f\n", files, full, full / load);
        std::printf("bench=spc what=full_calculation_to_raw files=%d ratio=%.2f ok=%d\n", files, full / raw, ok);
        if (files == 100)
            calculationAt100 = full;
        const double again = Milliseconds([&] { trend.Calculate(0, 0, 0); }, 3);
        Report("re_evaluation", files, again, bench::PassLimit(50), again);
        const double remove = Milliseconds([&] { trend.RemoveRun(trend.GetFileCount() / 2); });
        Report("remove_run", files, remove, bench::PassLimit(100), remove);
        const std::string trendPath = (root / "trend.spc").string();
        const double save = Milliseconds([&] { SaveTrendAnalysis(&trend, trendPath.c_str()); });
        Report("trend_save", files, save, bench::PassLimit(1500), save);
        CSimpleTrendAnalysis loaded;
        const double read = Milliseconds([&] { LoadTrendAnalysis(&loaded, trendPath.c_str()); });
        Report("trend_load", files, read, bench::PassLimit(1500), read);
        if (files == 1000)
            Report("growth_100_to_1000", files, full, 11, full / calculationAt100);
    }
    fs::remove_all(root);
    return g_failed ? 1 : 0;
}
