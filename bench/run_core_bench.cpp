// Speed of the run core on a synthetic survey: building a run, saving and
// opening it through the document functions, every analysis kind over the
// whole run, the run's own calculation with every kind in one results set,
// and the statistics and envelope traces, each against one plain pass over
// the same readings in memory. The humidity kind runs on the same readings
// as humidity probes, the reflow survey kind on them as a survey run against
// a baseline overlay, the wave-solder kind on them as a wave machine's run;
// the other kinds and the memory measurement on the temperature run.
//
// Every measurement prints one line:
//   bench=<name> <key>=<value>... ms=<best> ratio_one_pass=<r> limit=<l> result=<pass|fail>
// ms is the best of --repeat runs. The limit applies to the ratio named by
// the line's basis key: ms / one pass (basis=one_pass), ms / reading the
// file's bytes (basis=read_bytes), ms / writing them durably, with fsync
// (basis=write_bytes_synced), or
// the peak memory / the readings' size (basis=readings, memory lines). A
// limit of 0 means the line is informative only.
//
// Options:
//   --probes N        probes (40)
//   --samples N       samples per probe, one a second (200000)
//   --repeat N        runs per measurement, the best counts (5)
//   --dir PATH        where the run file and the raw readings go (/tmp)
//   --raw PATH        also write the readings as little-endian doubles,
//                     probe after probe, for the numpy reference
//   --memory          measure only the peak memory of opening the run file
//                     the other options name and running every analysis
//                     (run in a process of its own)
//   --only NAMES      comma-separated measurement names to run (all)
//   --cold            time every run with the caches emptied first; the
//                     warm best is printed beside it as warm_ms
//   --detail          after the run's calculation, each analysis's own time
//                     in it (the least of the runs) in ms and in passes
//   --figures PATH    write the values of the analyses' entries (each kind
//                     alone and in the run's calculation) and every alarm
//                     they raised, exactly, to compare two builds' results
#include "bench/bench_timing.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/tests/support/every_kind_parameters.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/analysis/analysis_results.h"
#include "kalvix/analysis/result.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysis/results/peak_difference_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/parameters/humidity_analysis_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/analysis/results/slope_analysis_results.h"
#include "kalvix/analysis/statistics_traces.h"
#include "kalvix/foundation/memory_policy.h"
#include "kalvix/foundation/worker_pool.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/documents/analysis_parameters_file.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/probes/zoom.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

struct Options
{
    int probes = 40;
    int samples = 200000;
    int repeat = 5;
    std::string dir = "/tmp";
    std::string raw;
    bool memory = false;
    std::set<std::string> only;
    std::string figures;
    bool detail = false;
};

constexpr long long kIntervalMs = 1000;
// Where the program's own run files keep the run: the bench's file opens in
// the program too.
constexpr const char* kRunRoot = "Vekfiles\\Vekfile0";

// ---------------------------------------------------------------------------
// The synthetic survey: an oven profile per probe (ambient, a smooth rise, a
// plateau, an exponential cool-down), each probe a little later and hotter
// than the one before, with noise of +-0.2 degrees from a fixed seed.

struct Lcg
{
    std::uint64_t state;
    double Next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    }
};

std::vector<std::vector<double>> MakeReadings(int probes, int samples)
{
    std::vector<std::vector<double>> readings(static_cast<size_t>(probes));
    for (int p = 0; p < probes; ++p) {
        Lcg rng{0x9E3779B97F4A7C15ULL + static_cast<std::uint64_t>(p)};
        const double peak = 230.0 + 0.5 * (p + 1);
        const double lag = 0.002 * p;
        std::vector<double>& values = readings[static_cast<size_t>(p)];
        values.resize(static_cast<size_t>(samples));
        for (int i = 0; i < samples; ++i) {
            const double x = static_cast<double>(i) / samples - lag;
            double v = 25.0;
            if (x >= 0.1 && x < 0.45) {
                const double u = (x - 0.1) / 0.35;
                v = 25.0 + (peak - 25.0) * u * u * (3.0 - 2.0 * u);
            } else if (x >= 0.45 && x < 0.7) {
                v = peak;
            } else if (x >= 0.7) {
                v = 25.0 + (peak - 25.0) * std::exp(-(x - 0.7) * 12.0);
            }
            values[static_cast<size_t>(i)] = v + (rng.Next() - 0.5) * 0.4;
        }
    }
    return readings;
}

// A furnace-survey set point at 240 +- 20 degrees over the k-th part of the
// plateau: from 47.5 % + 7.5 % x k of the run, 7.5 % of the run long (for
// 200 000 samples 95 000 s + 15 000 s x k to 15 000 s later). The windows
// follow the run's length so that every length of the scaling series
// searches the same share of its readings.
CFurnaceSurveyAnalysisSetPoint BenchSetPoint(int k, int samples)
{
    CFurnaceSurveyAnalysisSetPoint point;
    point.SetSetPointTemperature(CDegreesC(240.0, kUnitCelsius));
    point.SetLowerTolerance(CDegreesC(-20.0, kUnitCelsius));
    point.SetUpperTolerance(CDegreesC(20.0, kUnitCelsius));
    const long long start = (95LL + 15LL * k) * samples / 200;
    const long long length = 15LL * samples / 200;
    point.SetStartTime(CMilliseconds(start * kIntervalMs));
    point.SetEndTime(CMilliseconds((start + length) * kIntervalMs));
    return point;
}

// A recipe holding parameters of every analysis kind for a run of `samples`
// samples a probe, with three survey set points on the plateau (47.5 % to
// 70 % of the run).
CReflowRecipe* MakeRecipe(int samples)
{
    auto* recipe = new CReflowRecipe;
    recipe->RemoveAllAnalysisParameters();
    std::vector<CFurnaceSurveyAnalysisSetPoint> points;
    for (int k = 0; k < 3; ++k)
        points.push_back(BenchSetPoint(k, samples));
    every_kind::AddEveryKindParameters(*recipe, points, false);
    return recipe;
}

CZoom WholeRun(long long runMs)
{
    return CZoom(CMilliseconds(0), CMilliseconds(runMs), -1000.0, 1000.0);
}

// The run the way a download builds it: the values of each probe appended
// one by one.
std::unique_ptr<CVekfile> BuildRun(const std::vector<std::vector<double>>& readings)
{
    auto run = std::make_unique<CVekfile>(0);
    const int samples = readings.empty() ? 0 : static_cast<int>(readings[0].size());
    const long long runMs = samples * kIntervalMs;
    auto* file = new CProcessFile;
    file->SetOven(MakeSampleOven(runMs, 5), 0);
    file->SetRecipe(MakeRecipe(samples), 0);
    run->SetProcessFile(file);
    run->SetFullZoom(WholeRun(runMs));
    run->SetUserZoom(WholeRun(runMs));
    run->SetZoomMode(0);
    for (size_t p = 0; p < readings.size(); ++p) {
        auto* probe = new CProbeResult(static_cast<int>(p) + 1);
        probe->SetMeasurementType(0);
        probe->SetProbeType(2);
        probe->SetData(nullptr, 0, CMilliseconds(kIntervalMs), 0);
        CMeasurements* values = probe->GetRawMeasurements();
        for (double v : readings[p])
            values->AddValue(v);
        probe->InvalidateCache();
        run->AddProbeResult(probe);
    }
    return run;
}

// The humidity kind's run: pairs of a temperature probe and the humidity
// channel after it, every second probe's readings taken as relative
// humidities (20 to about 90 %), and the recipe's humidity, maximum/minimum
// and time-at parameters for humidity probes (time at 60 % or more).
std::unique_ptr<CVekfile> BuildHumidityRun(const std::vector<std::vector<double>>& readings)
{
    constexpr int kHumidity = 3;
    std::vector<std::vector<double>> pairs(readings);
    for (size_t p = 1; p < pairs.size(); p += 2)
        for (double& v : pairs[p])
            v = 20.0 + (v - 25.0) * 0.3;
    auto run = BuildRun(pairs);
    for (int p = 1; p < run->GetProbeCount(); p += 2)
        run->GetProbeResult(p)->SetMeasurementType(kHumidity);
    CRecipe* recipe = run->GetProcessFile()->GetRecipe();
    auto* humidity = new CHumidityAnalysisParameters;
    humidity->SetInstance(kHumidity);
    auto* extremes = new CMaximumMinimumAnalysisParameters;
    extremes->SetInstance(kHumidity);
    extremes->DeleteAlarmParameters();
    auto* timeAt = new CTimeAtMeasurementAnalysisParameters;
    timeAt->SetInstance(kHumidity);
    timeAt->DeleteAlarmParameters();
    timeAt->ClearLevels();
    timeAt->AddLevel(60.0, 1, -1);
    recipe->AddAnalysisParameters(humidity);
    recipe->AddAnalysisParameters(extremes);
    recipe->AddAnalysisParameters(timeAt);
    return run;
}

// The reflow survey kind's run: a survey run of the readings against a
// baseline overlay of the same readings 0.5 degrees lower, judged by a
// tolerance curve along the readings' mean profile (bands of 5 and 10
// degrees) over the whole run.
std::unique_ptr<CVekfile> BuildSurveyRun(const std::vector<std::vector<double>>& readings)
{
    constexpr int kSurveyRunType = 7;
    constexpr int kBaselineRunType = 6;
    auto run = BuildRun(readings);
    run->SetRunType(kSurveyRunType);
    std::vector<std::vector<double>> lower(readings);
    for (auto& values : lower)
        for (double& v : values)
            v -= 0.5;
    std::unique_ptr<CVekfile> baseline = BuildRun(lower);
    baseline->SetRunType(kBaselineRunType);
    run->AddOverlay(baseline.release());
    const size_t samples = readings.empty() ? 0 : readings[0].size();
    std::vector<double> mean(samples, 0.0);
    for (const auto& values : readings)
        for (size_t i = 0; i < samples; ++i)
            mean[i] += values[i] / static_cast<double>(readings.size());
    auto band = [&mean](double offset) {
        std::vector<double> values(mean);
        for (double& v : values)
            v += offset;
        return values;
    };
    auto* curve = new CToleranceCurve;
    curve->SetPointCount(static_cast<int>(samples));
    curve->SetInterval(CMilliseconds(kIntervalMs));
    curve->AddBandTrace(2, 1, band(10.0));
    curve->AddBandTrace(1, 1, band(5.0));
    curve->AddBandTrace(0, 0, mean);
    curve->AddBandTrace(1, 0, band(-5.0));
    curve->AddBandTrace(2, 0, band(-10.0));
    run->GetProcessFile()->GetRecipe()->AddToleranceCurve(curve);
    return run;
}

// The wave-solder kind's run: the same readings on a wave machine (oven
// type 3) with the speed probes 40 mm apart.
std::unique_ptr<CVekfile> BuildWaveRun(const std::vector<std::vector<double>>& readings)
{
    constexpr int kWaveMachine = 3;
    auto run = BuildRun(readings);
    run->GetOven()->SetOvenTypeCode(kWaveMachine);
    run->m_nSpeedProbeDistance = 40;
    return run;
}

// ---------------------------------------------------------------------------
// Timing

double NowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// With --cold every timed run starts with the caches emptied, at every size,
// so that a growth from one size to the next is the work's own and not the
// step from readings that fit in the last-level cache (40 probes x 50k
// samples, 16 MB) to readings that stream from memory. The warm best, as
// without --cold, is kept beside it and printed as warm_ms.
bool g_cold = false;
double g_lastWarmMs = 0.0;

void EmptyCaches()
{
    // Read a buffer four times the last-level cache, a value per line:
    // clean lines of its own take the place of whatever was cached. The
    // system may give the cache of the whole package (every core complex's
    // together, 512 MB on a large server) where a core sees a part of it:
    // the buffer is held to 128 MB, which also keeps the process's own
    // memory close to what it would be without it.
    static const std::vector<std::uint64_t> buffer = [] {
        constexpr std::size_t kMost = std::size_t{128} << 20;
        const long cache = sysconf(_SC_LEVEL3_CACHE_SIZE);
        const std::size_t bytes =
            cache > 0 ? std::clamp(4 * static_cast<std::size_t>(cache), kMost / 2, kMost) : kMost;
        return std::vector<std::uint64_t>(bytes / sizeof(std::uint64_t), 1);
    }();
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < buffer.size(); i += 64 / sizeof(std::uint64_t))
        sum += buffer[i];
    volatile std::uint64_t sink = sum;
    (void)sink;
}

double Best(int repeat, const std::function<void()>& prepare, const std::function<void()>& work)
{
    auto best = [&](bool cold) {
        double ms = 1e300;
        for (int r = 0; r < repeat; ++r) {
            if (prepare)
                prepare();
            if (cold)
                EmptyCaches();
            const double start = NowMs();
            work();
            ms = std::min(ms, NowMs() - start);
        }
        return ms;
    };
    g_lastWarmMs = best(false);
    return g_cold ? best(true) : g_lastWarmMs;
}

struct Line
{
    std::string name;
    std::string keys;
    double ms = 0.0;
    double onePass = 0.0;
    std::string basis = "one_pass";
    double basisValue = 0.0;   // the divisor of the checked ratio
    double limit = 0.0;
    double checked = -1.0;     // the checked ratio when it is not ms / basisValue
    double warmMs = -1.0;      // with --cold: the best with the caches as they were
};

void Print(const Line& line)
{
    const double ratioOnePass = line.onePass > 0.0 ? line.ms / line.onePass : 0.0;
    const double checked = line.checked >= 0.0          ? line.checked
                           : line.basisValue > 0.0 ? line.ms / line.basisValue
                                                   : 0.0;
    const bool pass = line.limit <= 0.0 || checked <= line.limit;
    char warm[48] = "";
    if (g_cold && line.warmMs >= 0.0)
        std::snprintf(warm, sizeof warm, "cold=1 warm_ms=%.3f ", line.warmMs);
    std::printf("bench=%s %s%sbasis=%s ratio_basis=%.2f ms=%.3f ratio_one_pass=%.2f limit=%g result=%s\n",
                line.name.c_str(), line.keys.c_str(), warm, line.basis.c_str(), checked, line.ms, ratioOnePass,
                line.limit, pass ? "pass" : "fail");
    std::fflush(stdout);
}

// A line with the warm best of the Best call just before it.
Line Warmed(Line line)
{
    line.warmMs = g_lastWarmMs;
    return line;
}

// The readings' one plain pass: every value read once, summed.
double OnePass(const CVekfile& run)
{
    double sum = 0.0;
    for (int p = 0; p < run.GetProbeCount(); ++p) {
        const CMeasurements* m = run.GetProbeResult(p)->GetMeasurements();
        const double* v = m->GetValuePointer(0);
        const int n = m->GetCount();
        for (int i = 0; i < n; ++i)
            sum += v[i];
    }
    return sum;
}

// The run a kind is calculated on: the temperature survey, the humidity
// run or the reflow survey against its baseline.
enum class KindRun { temperatures, humidity, survey, wave };

struct Kind
{
    const char* name;
    std::function<CAnalysis*(CVekfile*)> make;
    double limit;
    KindRun run = KindRun::temperatures;
};

std::vector<Kind> Kinds()
{
    auto slope60 = [](CVekfile* run) -> CAnalysis* {
        auto* a = new CSlopeAnalysis(run);
        auto* p = new CSlopeAnalysisParameters;
        p->DeleteAlarmParameters();
        p->SetSlopePeriod(CMilliseconds(60000));
        p->SetNegativeSlopePeriod(CMilliseconds(60000));
        a->SetParameters(p);
        return a;
    };
    // The steepest rise and fall over 10 s (what numpy computes).
    auto steepest = [](CVekfile* run) -> CAnalysis* {
        auto* a = new CSlopeAnalysis(run);
        a->SetFlags(CSlopeAnalysisResults::itemSteepestRise | CSlopeAnalysisResults::itemSteepestFall);
        return a;
    };
    // The maximum and minimum with their times (what numpy computes), and
    // every item of the kind (mean, deviation, mode, spread...).
    auto extremes = [](CVekfile* run) -> CAnalysis* {
        auto* a = new CMaximumMinimumAnalysis(run);
        a->SetFlags(CMaximumMinimumAnalysisResults::flagMaximum | CMaximumMinimumAnalysisResults::flagMinimum);
        return a;
    };
    return {
        {"maximum_minimum", extremes, 4},
        {"maximum_minimum_all_items", [](CVekfile* r) -> CAnalysis* { return new CMaximumMinimumAnalysis(r); }, 20},
        {"time_at", [](CVekfile* r) -> CAnalysis* { return new CTimeAtMeasurementAnalysis(r); }, 4},
        {"rise_fall", [](CVekfile* r) -> CAnalysis* { return new CRiseFallAnalysis(r); }, 20},
        {"slope_10s", steepest, 20},
        {"slope_10s_all_items", [](CVekfile* r) -> CAnalysis* { return new CSlopeAnalysis(r); }, 20},
        {"slope_60s", slope60, 20},
        {"peak_difference", [](CVekfile* r) -> CAnalysis* { return new CPeakDifferenceAnalysis(r); }, 20},
        {"value", [](CVekfile* r) -> CAnalysis* { return new CVantrelValueAnalysis(r); }, 20},
        {"hwi", [](CVekfile* r) -> CAnalysis* { return new CHWIAnalysis(r); }, 20},
        {"qi", [](CVekfile* r) -> CAnalysis* { return new CQIAnalysis(r); }, 20},
        {"f0", [](CVekfile* r) -> CAnalysis* { return new CF0Analysis(r); }, 20},
        {"bake_chart", [](CVekfile* r) -> CAnalysis* { return new CBakeChartAnalysis(r); }, 20},
        {"area_under_curve", [](CVekfile* r) -> CAnalysis* { return new CAreaUnderCurveAnalysis(r); }, 20},
        {"entry_exit", [](CVekfile* r) -> CAnalysis* { return new CEntryExitAnalysis(r); }, 20},
        {"reflow", [](CVekfile* r) -> CAnalysis* { return new CReflowMarquonAnalysis(r); }, 20, KindRun::survey},
        {"humidity", [](CVekfile* r) -> CAnalysis* { return new CHumidityAnalysis(r); }, 20, KindRun::humidity},
        {"temperature_difference",
         [](CVekfile* r) -> CAnalysis* { return new CTemperatureDifferenceAnalysis(r); }, 20},
        {"ramp_up", [](CVekfile* r) -> CAnalysis* { return new CRampUpAnalysis(r); }, 20},
        {"solar", [](CVekfile* r) -> CAnalysis* { return new CSolarAnalysis(r); }, 20},
        {"furnace_survey", [](CVekfile* r) -> CAnalysis* { auto* a = new CFurnaceSurveyAnalysis(r); a->SetDisplayOptions(new CFurnaceSurveyAnalysisDisplayOptions); return a; }, 20},
        {"wave_solder", [](CVekfile* r) -> CAnalysis* { return new CWaveSolderAnalysis(r); }, 20, KindRun::wave},
    };
}

std::vector<std::unique_ptr<CProbeResult>> StatisticsTraces(const CVekfile& run)
{
    const CZoom whole = run.GetFullZoom();
    return GetStatisticsTraces(&run, nullptr, kStatisticsAllTypes, 0, &whole, false);
}

std::vector<std::unique_ptr<CProbeResult>> EnvelopeTraces(const CVekfile& run)
{
    const CZoom whole = run.GetFullZoom();
    return CPeakDifferenceAnalysisResults::BuildEnvelopeTraces(&run, 0, nullptr, 0, &whole, 0);
}

// Every analysis once, for the memory measurement.
void RunEverything(CVekfile* run)
{
    for (const Kind& kind : Kinds()) {
        // The kinds of a run of their own have nothing to do on this one.
        if (kind.run != KindRun::temperatures)
            continue;
        std::unique_ptr<CAnalysis> analysis(kind.make(run));
        analysis->Calculate();
    }
    StatisticsTraces(*run);
    EnvelopeTraces(*run);
}

long ReadStatusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(key);
    while (std::getline(status, line))
        if (line.compare(0, length, key) == 0)
            return std::strtol(line.c_str() + length, nullptr, 10);
    return 0;
}

std::string RunPath(const Options& options)
{
    return options.dir + "/run_core_bench_" + std::to_string(options.probes) + "x" +
           std::to_string(options.samples) + ".vek";
}

bool Wanted(const Options& options, const std::string& name)
{
    return options.only.empty() || options.only.count(name) != 0;
}

std::string Keys(const Options& options, const std::string& extra = {})
{
    return "probes=" + std::to_string(options.probes) + " samples=" + std::to_string(options.samples) + " " +
           extra;
}

// Opening the stored run and every analysis, in a process of its own: the
// growth of the peak resident size against the readings' size.
int MeasureMemory(const Options& options)
{
    const long before = ReadStatusKb("VmRSS:");
    const double start = NowMs();
    CVekfile run(0);
    if (!LoadStoredObject(&run, CString(RunPath(options).c_str()), CString("CVekfile"), CString(kRunRoot), 0)) {
        std::fprintf(stderr, "run_core_bench: cannot open %s\n", RunPath(options).c_str());
        return 1;
    }
    const double readingsMb = static_cast<double>(options.probes) * options.samples * 8.0 / 1048576.0;
    // The peak of opening alone, for information.
    const double openMs = NowMs() - start;
    const double openMb = static_cast<double>(ReadStatusKb("VmHWM:") - before) / 1024.0;
    char openKeys[160];
    std::snprintf(openKeys, sizeof openKeys, "readings_mb=%.1f peak_growth_mb=%.1f ", readingsMb, openMb);
    Line opening{"peak_memory_open", Keys(options, openKeys), openMs, 0.0, "readings", 0.0, 0.0};
    opening.checked = openMb / readingsMb;
    Print(opening);
    RunEverything(&run);
    const double ms = NowMs() - start;
    const long peak = ReadStatusKb("VmHWM:");
    const double grownMb = static_cast<double>(peak - before) / 1024.0;
    char keys[160];
    std::snprintf(keys, sizeof keys, "readings_mb=%.1f peak_growth_mb=%.1f ", readingsMb, grownMb);
    Line line{"peak_memory", Keys(options, keys), ms, 0.0, "readings", 0.0, 3.0};
    line.checked = grownMb / readingsMb;
    Print(line);
    return 0;
}

// Reading the run file's bytes into memory, or writing as many bytes to a
// new file: plain (write), or (synced) made durable with fsync the way a save
// must before it replaces the file that was there.
double FileBytesMs(const std::string& path, bool write, std::size_t bytes, int repeat, bool synced = false)
{
    std::vector<char> buffer(bytes);
    const std::string copy = path + ".bytes";
    if (!write) {
        // The bytes of the run file itself.
        return Best(repeat, nullptr, [&] {
            const int fd = open(path.c_str(), O_RDONLY);
            std::size_t done = 0;
            while (done < bytes) {
                const ssize_t n = read(fd, buffer.data() + done, bytes - done);
                if (n <= 0)
                    break;
                done += static_cast<std::size_t>(n);
            }
            close(fd);
        });
    }
    const double ms = Best(repeat, nullptr, [&] {
        const int fd = open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::size_t done = 0;
        while (done < bytes) {
            const ssize_t n = ::write(fd, buffer.data() + done, bytes - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        if (synced)
            fsync(fd);
        close(fd);
    });
    std::remove(copy.c_str());
    return ms;
}

// An alarm limit of the recipe's maximum/minimum settings edited after the
// run's calculation (on the temperature run, its results set calculated):
// the analyses reading those settings are recalculated, not the set. The
// limit is 3 x calculating those analyses on their own.
void RecalculateOneAnalysis(const Options& options, CVekfile& run, double onePass)
{
    CResultsSet* set = run.GetResultsSet(0);
    auto* parameters = dynamic_cast<CMaximumMinimumAnalysisParameters*>(
        run.GetProcessFile()->GetRecipe()->FindAnalysisParameters(CMaximumMinimumAnalysis::kType, 0));
    if (set == nullptr || parameters == nullptr || parameters->GetAlarmParametersCount() == 0)
        return;
    std::vector<int> edited;
    for (int i = 0; i < set->GetAnalysisCount(); ++i) {
        const CAnalysis* analysis = set->GetAnalysis(i);
        if (analysis->GetType() == CMaximumMinimumAnalysis::kType && analysis->GetInstance() == 0 &&
            analysis->GetParameters() == nullptr)
            edited.push_back(i);
    }
    auto* rule = dynamic_cast<CAlarmParametersDouble*>(parameters->GetAlarmParameters(0));
    if (rule == nullptr || edited.empty())
        return;
    rule->SetEnabled(1);
    double limit = 240.0;
    int result = 1;
    // The same analyses calculated on their own, fresh.
    std::vector<std::unique_ptr<CAnalysis>> alone;
    const double ownMs = Best(options.repeat,
                              [&] {
                                  alone.clear();
                                  for (int i : edited)
                                      alone.emplace_back(set->GetAnalysis(i)->Clone());
                                  for (auto& analysis : alone)
                                      analysis->SetVekfile(&run);
                              },
                              [&] {
                                  for (auto& analysis : alone)
                                      analysis->Calculate();
                              });
    run.CalculateRun(true, false, 99);
    const double ms = Best(options.repeat, [&] { rule->SetLimit(limit += 0.5); }, [&] {
        for (int i : edited)
            result = set->RecalculateAnalysis(i) == 1 && result;
    });
    char keys[96];
    std::snprintf(keys, sizeof keys, "analyses=%zu own_ms=%.3f recalculated=%d ", edited.size(), ownMs, result);
    Print(Warmed(Line{"recalculate_one_analysis", Keys(options, keys), ms, onePass, "own_calculation", ownMs, 3.0}));
}

// Every value of every entry of the analysis's results (each probe, each
// of the first windows, each value kind) and the run's alarms, as exact
// hexadecimal doubles: two builds computed the same figures when their
// texts are equal.
void WriteFigures(std::FILE* out, const std::string& name, const CAnalysis& analysis, const CVekfile& run)
{
    std::fprintf(out, "analysis %s\n", name.c_str());
    CAnalysisResults* results = analysis.GetResults();
    if (results == nullptr)
        return;
    std::vector<unsigned> kinds;
    for (unsigned k = 0; k < 64; ++k)
        kinds.push_back(k);
    for (unsigned bit = 6; bit < 32; ++bit)
        kinds.push_back(1u << bit);
    for (int probe = 0; probe < run.GetProbeCount(); ++probe) {
        for (int extra = 0; extra < 4; ++extra) {
            for (unsigned kind : kinds) {
                if (const CResult* entry = results->GetProbeResult(probe, kind, extra)) {
                    double value = 0.0;
                    if (entry->GetValue(kind, value))
                        std::fprintf(out, "%d %d %u valid=%d flags=%x,%x %a\n", probe, extra, kind,
                                     entry->IsValid(), entry->GetAlarmFlags(), entry->GetWarningFlags(), value);
                }
            }
        }
        for (unsigned kind : kinds)
            std::fprintf(out, "value %d %u %a\n", probe, kind, results->GetResultValue(probe, kind, 0));
    }
    std::fprintf(out, "status %d\n", results->GetPassFailStatus());
}

void WriteAlarms(std::FILE* out, const CVekfile& run)
{
    for (int i = 0; i < run.GetAlarmCount(); ++i) {
        const CAlarm* alarm = run.GetAlarm(i);
        std::fprintf(out, "alarm %d type=%d probe=%d,%d item=%d code=%d warning=%d measured=%a limit=%a above=%d %s\n",
                     i, alarm->GetAnalysisType(), alarm->m_nProbe, alarm->m_nSecondProbe, alarm->m_nItemIndex,
                     alarm->GetTextCode(), alarm->GetWarning(), alarm->GetMeasuredValue(), alarm->GetLimit(),
                     alarm->GetAbove(), alarm->GetText().GetString());
    }
}

int Main(const Options& options)
{
    std::FILE* figures = nullptr;
    if (!options.figures.empty() && (figures = std::fopen(options.figures.c_str(), "w")) == nullptr) {
        std::fprintf(stderr, "run_core_bench: cannot write %s\n", options.figures.c_str());
        return 1;
    }
    const auto readings = MakeReadings(options.probes, options.samples);
    if (!options.raw.empty()) {
        std::FILE* out = std::fopen(options.raw.c_str(), "wb");
        if (out == nullptr) {
            std::fprintf(stderr, "run_core_bench: cannot write %s\n", options.raw.c_str());
            return 1;
        }
        for (const auto& values : readings)
            std::fwrite(values.data(), sizeof(double), values.size(), out);
        std::fclose(out);
    }

    std::unique_ptr<CVekfile> run = BuildRun(readings);
    volatile double sink = 0.0;
    const double onePass = Best(options.repeat, nullptr, [&] { sink = sink + OnePass(*run); });
    Print(Warmed(Line{"one_pass", Keys(options), onePass, onePass, "one_pass", 0.0, 0.0}));

    if (Wanted(options, "build")) {
        std::unique_ptr<CVekfile> built;
        const double ms = Best(options.repeat, [&] { built.reset(); }, [&] { built = BuildRun(readings); });
        Print(Warmed(Line{"build", Keys(options), ms, onePass, "one_pass", onePass, 0.0}));
    }

    const std::string path = RunPath(options);
    const CString filePath(path.c_str());
    bool saved = false;
    if (Wanted(options, "save") || Wanted(options, "open")) {
        const double ms = Best(options.repeat, [&] { std::remove(path.c_str()); },
                               [&] { saved = SaveStoredObject(run.get(), filePath, CString(".vek"), CString(kRunRoot)) != 0; });
        if (!saved) {
            std::fprintf(stderr, "run_core_bench: saving %s failed\n", path.c_str());
            return 1;
        }
        const double saveWarmMs = g_lastWarmMs;
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        const auto bytes = static_cast<std::size_t>(in.tellg());
        const double writeMs = FileBytesMs(path, true, bytes, options.repeat);
        const double syncedMs = FileBytesMs(path, true, bytes, options.repeat, true);
        const double readMs = FileBytesMs(path, false, bytes, options.repeat);
        const std::string sizeKey = "file_bytes=" + std::to_string(bytes) + " ";
        char ioKeys[96];
        // A save writes the file durably (fsync before it takes the name):
        // the limit is against writing the bytes the same way.
        std::snprintf(ioKeys, sizeof ioKeys, "write_ms=%.3f write_synced_ms=%.3f ", writeMs, syncedMs);
        if (Wanted(options, "save")) {
            Line line{"save", Keys(options, sizeKey + ioKeys), ms, onePass, "write_bytes_synced", syncedMs, 5.0};
            line.warmMs = saveWarmMs;
            Print(line);
        }
        if (Wanted(options, "open")) {
            std::unique_ptr<CVekfile> opened;
            bool ok = true;
            const double openMs = Best(options.repeat, [&] { opened = std::make_unique<CVekfile>(0); }, [&] {
                ok = LoadStoredObject(opened.get(), filePath, CString("CVekfile"), CString(kRunRoot), 0) != 0 && ok;
            });
            const double openWarmMs = g_lastWarmMs;
            if (!ok || opened->GetProbeCount() != options.probes) {
                std::fprintf(stderr, "run_core_bench: opening %s failed\n", path.c_str());
                return 1;
            }
            std::snprintf(ioKeys, sizeof ioKeys, "read_ms=%.3f ", readMs);
            Line line{"open", Keys(options, sizeKey + ioKeys), openMs, onePass, "read_bytes", readMs, 3.0};
            line.warmMs = openWarmMs;
            Print(line);
        }
    }

    // The runs of the kinds that need one of their own, built when wanted.
    std::unique_ptr<CVekfile> humidityRun;
    std::unique_ptr<CVekfile> surveyRun;
    std::unique_ptr<CVekfile> waveRun;
    for (const Kind& kind : Kinds()) {
        if (!Wanted(options, kind.name))
            continue;
        CVekfile* on = run.get();
        if (kind.run == KindRun::humidity) {
            if (!humidityRun)
                humidityRun = BuildHumidityRun(readings);
            on = humidityRun.get();
        } else if (kind.run == KindRun::survey) {
            if (!surveyRun)
                surveyRun = BuildSurveyRun(readings);
            on = surveyRun.get();
        } else if (kind.run == KindRun::wave) {
            if (!waveRun)
                waveRun = BuildWaveRun(readings);
            on = waveRun.get();
        }
        std::unique_ptr<CAnalysis> analysis;
        int result = 0;
        const double ms = Best(options.repeat,
                               [&] {
                                   on->RemoveAlarms(false, true);
                                   analysis.reset(kind.make(on));
                               },
                               [&] { result = analysis->Calculate(); });
        Print(Warmed(Line{kind.name, Keys(options, "calculated=" + std::to_string(result) + " "), ms, onePass,
                          "one_pass", onePass, kind.limit}));
        if (figures != nullptr) {
            WriteFigures(figures, kind.name, *analysis, *on);
            WriteAlarms(figures, *on);
        }
    }
    if (Wanted(options, "calculate_run") || Wanted(options, "recalculate_one_analysis")) {
        // The run's own calculation with one results set of every kind: at
        // most 12 passes over the readings on one thread; on more, the 12
        // shared by the threads and 1.2 for what they cannot share (the
        // threads waking, the last analyses' parts), never below 2 (7.2 on
        // two threads, 3.6 on five, 2 on fifteen and more).
        CResultsSet set;
        std::vector<std::string> names;
        for (const Kind& kind : Kinds()) {
            if (kind.run != KindRun::temperatures)
                continue;
            std::unique_ptr<CAnalysis> analysis(kind.make(run.get()));
            set.AddAnalysis(analysis.get());
            names.push_back(kind.name);
        }
        const int threads = CWorkerPool::Shared().GetThreadsFor(static_cast<std::size_t>(set.GetAnalysisCount()));
        const double limit = threads <= 1 ? 12.0 : std::max(2.0, 12.0 / threads + 1.2);
        run->AddResultsSet(set);
        run->ResetResultsSets(false, false, 99);
        int result = 0;
        std::vector<double> leastMs(static_cast<std::size_t>(set.GetAnalysisCount()), 1e300);
        // Each calculation is timed as a run's first after it was opened:
        // what each probe keeps about its readings from the one before (its
        // runs of readings, its stores' range and first failed reading) is
        // dropped first.
        const auto asFirst = [&] {
            for (int p = 0; p < run->GetProbeCount(); ++p)
                run->GetProbeResult(p)->InvalidateCache();
        };
        const double ms = Best(options.repeat, asFirst, [&] {
            result = run->CalculateRun(true, false, 99);
            const CResultsSet* done = run->GetResultsSet(0);
            for (int i = 0; i < done->GetAnalysisCount(); ++i)
                leastMs[static_cast<std::size_t>(i)] =
                    std::min(leastMs[static_cast<std::size_t>(i)], done->GetAnalysis(i)->GetLastCalculationMs());
        });
        // The analysis that took longest in the last calculation, its
        // thread's own time: what holds the calculation up on many cores.
        const CResultsSet* calculated = run->GetResultsSet(0);
        int longest = 0;
        for (int i = 1; i < calculated->GetAnalysisCount(); ++i)
            if (calculated->GetAnalysis(i)->GetLastCalculationMs() >
                calculated->GetAnalysis(longest)->GetLastCalculationMs())
                longest = i;
        // The analyses' own times in the last calculation: what the run's
        // calculation takes beyond them is its own.
        double analysesMs = 0.0;
        for (int i = 0; i < calculated->GetAnalysisCount(); ++i)
            analysesMs += calculated->GetAnalysis(i)->GetLastCalculationMs();
        char longestKey[128];
        std::snprintf(longestKey, sizeof longestKey, "longest=%s longest_ms=%.3f analyses_ms=%.3f ",
                      names[static_cast<std::size_t>(longest)].c_str(),
                      calculated->GetAnalysis(longest)->GetLastCalculationMs(), analysesMs);
        if (Wanted(options, "calculate_run"))
            Print(Warmed(Line{"calculate_run",
                              Keys(options, "analyses=" + std::to_string(set.GetAnalysisCount()) + " threads=" +
                                                std::to_string(threads) + " calculated=" + std::to_string(result) +
                                                " " + longestKey),
                              ms, onePass, "one_pass", onePass, limit}));
        if (options.detail)
            for (std::size_t i = 0; i < names.size(); ++i)
                std::printf("detail analysis=%s ms=%.3f passes=%.2f\n", names[i].c_str(), leastMs[i],
                            leastMs[i] / onePass);
        if (figures != nullptr) {
            for (int i = 0; i < calculated->GetAnalysisCount(); ++i)
                WriteFigures(figures, "calculate_run " + names[static_cast<std::size_t>(i)],
                             *calculated->GetAnalysis(i), *run);
            WriteAlarms(figures, *run);
        }
        if (Wanted(options, "recalculate_one_analysis"))
            RecalculateOneAnalysis(options, *run, onePass);
        run->DeleteResultsSets();
    }
    if (Wanted(options, "statistics_traces")) {
        size_t count = 0;
        const double ms = Best(options.repeat, nullptr, [&] { count = StatisticsTraces(*run).size(); });
        Print(Warmed(Line{"statistics_traces", Keys(options, "traces=" + std::to_string(count) + " "), ms,
                          onePass, "one_pass", onePass, 20}));
    }
    if (Wanted(options, "envelope_traces")) {
        size_t count = 0;
        const double ms = Best(options.repeat, nullptr, [&] { count = EnvelopeTraces(*run).size(); });
        Print(Warmed(Line{"envelope_traces", Keys(options, "traces=" + std::to_string(count) + " "), ms,
                          onePass, "one_pass", onePass, 20}));
    }
    if (figures != nullptr)
        std::fclose(figures);
    (void)sink;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    KeepFreedMemory();
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "run_core_bench: %s needs a value\n", arg.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--probes")
            options.probes = std::atoi(next().c_str());
        else if (arg == "--samples")
            options.samples = std::atoi(next().c_str());
        else if (arg == "--repeat")
            options.repeat = std::max(1, std::atoi(next().c_str()));
        else if (arg == "--dir")
            options.dir = next();
        else if (arg == "--raw")
            options.raw = next();
        else if (arg == "--figures")
            options.figures = next();
        else if (arg == "--memory")
            options.memory = true;
        else if (arg == "--detail")
            options.detail = true;
        else if (arg == "--cold")
            g_cold = true;
        else if (arg == "--threads")
            CWorkerPool::SetThreadLimit(std::max(1, std::atoi(next().c_str())));
        else if (arg == "--only") {
            std::stringstream names(next());
            std::string name;
            while (std::getline(names, name, ','))
                options.only.insert(name);
        } else {
            std::fprintf(stderr, "run_core_bench: unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    if (options.probes < 1 || options.samples < 2) {
        std::fprintf(stderr, "run_core_bench: at least one probe and two samples\n");
        return 2;
    }
    return options.memory ? MeasureMemory(options) : Main(options);
}
