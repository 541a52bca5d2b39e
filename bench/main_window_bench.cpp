// Speed of the main window: from the start of the program to the first paint
// of the main window with the sample run open (limit 1 s), and opening a run
// of 40 probes x 200,000 readings into the open window, every result
// computed and the window drawn (limit 100 ms at 200,000 readings a probe,
// half a millisecond per 1,000 readings, where five threads or more
// calculate the results side by side: with fewer, bench::SharedByThreads;
// 120 ms at 800,000 on fifteen threads, 171 on eight, 279 on four, 497 on
// two, where reading and drawing weigh as much as the results on fourteen
// threads). The peak resident memory of the program
// with the run open, against the readings' size, follows (limit 1.5 from
// 800,000 readings a probe; below, 1.5 for what the run adds to the
// program's start-up memory).
//
// Lines as the other benchmarks print them:
//   bench=<name> ... ms=<time> limit=<ms> result=<pass|fail>
// The limits are in milliseconds on the machine they were set on
// (bench::PassLimit). The open is timed as the best of --opens (3): the run
// closed and opened again.
// Options: --probes N (40), --samples N (200000), --dir PATH (/tmp),
// --threads N (the calculation threads; default the cores it may use),
// --opens N (3).
#include "bench/bench_timing.h"
#include "kalvix/foundation/memory_policy.h"
#include "kalvix/foundation/worker_pool.h"
#include "kalvix/app/ui/kalvix_app.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/main_frame.h"
#include "kalvix/comms/bluetooth/bluetooth_manager.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/registry/stored_classes.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/language_pack.h"
#include "platform/ui/message_box.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point g_start = Clock::now();

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The limit in milliseconds on the machine the limits were set on.
void Print(const char* name, const std::string& keys, double ms, double referenceLimit)
{
    const double limit = bench::PassLimit(referenceLimit);
    std::printf("bench=%s %sbasis=ms ratio_basis=%.1f ms=%.1f ratio_one_pass=0 limit=%g result=%s\n", name,
                keys.c_str(), ms, ms, limit, ms <= limit ? "pass" : "fail");
    std::fflush(stdout);
}

long ReadStatusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(key);
    while (std::getline(status, line))
        if (line.compare(0, length, key) == 0)
            return std::strtol(line.c_str() + length, nullptr, 10);
    return 0;
}

bool WriteLargeRun(const std::string& path, int probes, int samples)
{
    std::unique_ptr<CVekfile> run = MakeSampleRun(
        probes, samples, [samples](int p, int i) { return 25.0 + 200.0 * std::sin(3.14159 * i / samples) + 0.01 * p; },
        true);
    return WriteSampleRun(run.get(), path.c_str()) != 0;
}

// The program as it starts, without the Bluetooth server: the window's
// start is measured, not the server's, and no server stays behind.
class BenchApp : public CKalvixApp
{
public:
    using CKalvixApp::CKalvixApp;

protected:
    void SetUpBluetoothClient(CBluetoothManager& client) const override
    {
        // A program that is not there: the start fails at once.
        client.SetServerExe("kalvix-no-bluetooth-server");
        client.SetServerPort(0);
    }
};

} // namespace

int main(int argc, char** argv)
{
    // The program keeps freed memory as the real one does.
    KeepFreedMemory();
    int probes = 40;
    int samples = 200000;
    std::string dir = "/tmp";
    int opens = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--probes") == 0)
            probes = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--samples") == 0)
            samples = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--dir") == 0)
            dir = argv[i + 1];
        else if (std::strcmp(argv[i], "--threads") == 0)
            CWorkerPool::SetThreadLimit(std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--opens") == 0)
            opens = std::max(1, std::atoi(argv[i + 1]));
    }
    // The large run is written by a process of its own, before anything
    // else: building it takes as much memory as it holds, which a user
    // opening the file does not spend.
    const std::string large = dir + "/main_window_bench_large.vek";
    const pid_t writer = fork();
    if (writer == 0) {
        RegisterStoredClasses();
        _exit(WriteLargeRun(large, probes, samples) ? 0 : 1);
    }
    int status = 1;
    if (writer < 0 || waitpid(writer, &status, 0) != writer || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "cannot write the large run\n");
        return 1;
    }
    g_start = Clock::now();
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string runtime = dir + "/kalvix-bench-runtime-" + std::to_string(getpid());
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    ::setenv("KALVIX_RUNTIME_DIR", runtime.c_str(), 1);
    kalvix::ui::CScopedMessageBoxHandler quiet([](const kalvix::ui::SMessageBoxRequest& request) {
        std::fprintf(stderr, "message: %s\n", request.text);
        return IDOK;
    });

    // 1. Start to first paint, the sample open.
    int qtArgc = 1;
    char name[] = "main_window_bench";
    char* qtArgv[] = {name, nullptr};
    QApplication application(qtArgc, qtArgv);
    std::setlocale(LC_NUMERIC, "C");
    RegisterStoredClasses();
    kalvix::ui::CLanguagePack::SetConsumer(
        [](std::string_view tsv, std::string* error) { return CStringTable::Instance().LoadTsv(tsv, error); });
    kalvix::ui::SetTextSource([](UINT id, std::string& text) { return CStringTable::Instance().Lookup(id, text); });
    const std::string program = KALVIX_PROGRAM_DIR;
    const std::string sample = program + "/Samples/Sample Oven Run.vek";
    BenchApp app(program);
    if (!app.InitInstance({CString(sample.c_str())}) || app.GetDocument()->GetEntryCount() != 1) {
        std::fprintf(stderr, "the main window did not start with the sample\n");
        return 1;
    }
    app.GetMainFrame()->grab();
    Print("main_window_first_paint", "probes=6 ", MsSince(g_start), 1000.0);
    // What the program holds before the large run comes: Qt, the fonts, the
    // language pack, the window and the sample run.
    const double baselineMb = static_cast<double>(ReadStatusKb("VmHWM:")) / 1024.0;

    // 2. A large run opened into the running window, closed and opened again:
    // the best open counts, the peak memory is the first open's.
    CKalvixDoc* doc = app.GetDocument();
    double ms = 0.0, peakMb = 0.0;
    int opened = 0;
    for (int round = 0; round < opens; ++round) {
        if (round > 0)
            doc->CloseEntry(doc->GetEntryCount() - 1, TRUE, FALSE);
        const Clock::time_point open = Clock::now();
        opened = doc->OpenVekfile(large.c_str());
        app.GetMainFrame()->grab();
        const double took = MsSince(open);
        if (!opened || doc->GetEntryCount() != 2)
            break;
        ms = round == 0 ? took : std::min(ms, took);
        if (round == 0)
            peakMb = static_cast<double>(ReadStatusKb("VmHWM:")) / 1024.0;
    }
    std::filesystem::remove(large);
    std::filesystem::remove_all(runtime);
    if (!opened || doc->GetEntryCount() != 2) {
        std::fprintf(stderr, "the large run did not open\n");
        return 1;
    }
    const std::string keys = "probes=" + std::to_string(probes) + " samples=" + std::to_string(samples) + " threads=" +
                             std::to_string(CWorkerPool::GetThreadLimit()) + " ";
    const int threads = CWorkerPool::GetThreadLimit();
    double openLimit = 0.0;
    if (samples <= 200000) {
        openLimit = bench::SharedByThreads(samples / 2000.0, threads);
    } else {
        // 120 ms at 800,000 readings on fifteen threads. Reading the file and
        // drawing take about as long on any number of them as the results do
        // on fourteen: with fewer threads only the results' part is shared.
        const double manyCoresLimit = 100.0 + (samples - 200000) / 30000.0;
        openLimit = manyCoresLimit * std::max(1.0, (15.0 / 29.0) * (threads + 14.0) / std::max(threads, 1));
    }
    Print("main_window_open_large_run", keys, ms, openLimit);
    // The program's peak resident size as the system counts it, against
    // the readings' size.
    const double readingsMb = static_cast<double>(probes) * samples * 8.0 / 1048576.0;
    // The limit is 1.5 x the readings for the whole program from 800,000
    // readings a probe on. A smaller run is measured by what it adds: the
    // program's own start-up memory is most of the figure there and says
    // nothing of how the run is held.
    const double limit = samples >= 800000 ? 1.5 : 1.5 + baselineMb / readingsMb;
    char memoryKeys[160];
    std::snprintf(memoryKeys, sizeof memoryKeys, "readings_mb=%.1f baseline_mb=%.1f peak_mb=%.1f run_ratio=%.2f ",
                  readingsMb, baselineMb, peakMb, (peakMb - baselineMb) / readingsMb);
    const double ratio = peakMb / readingsMb;
    std::printf("bench=main_window_peak_memory %sbasis=readings ratio_basis=%.2f ms=%.1f ratio_one_pass=0 limit=%.2f "
                "result=%s\n",
                (keys + memoryKeys).c_str(), ratio, ms, limit, ratio <= limit ? "pass" : "fail");
    std::fflush(stdout);
    return 0;
}
