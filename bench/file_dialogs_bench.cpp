// The open dialogs' costs: the file dialog previewing a large run (40
// probes x 200,000 samples) from the moment it is selected until its chart
// is drawn, and the fixed-folder dialog listing a folder of 1,000 run files,
// its ".bad" files recovered first. One line per measurement:
//   bench=<name> <key>=<value>... median_ms=<m> p95_ms=<p> max_ms=<x> limit_ms=<l> result=<pass|fail>
// Exits 1 when a limit is missed. Runs offscreen.
#include "bench/bench_timing.h"
#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/dialogs/bad_run_files.h"
#include "kalvix/dialogs/ui/enhanced_file_dialog.h"
#include "kalvix/dialogs/ui/fixed_file_dialog.h"
#include "kalvix/foundation/memory_policy.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/g_oven_preview.h"
#include "kalvix/graph/ui/editors/g_probe_result_preview.h"
#include "kalvix/graph/ui/editors/g_tolerance_preview.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/legacy/v4_vek_index.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

using bench::Measure;
using bench::Report;
using bench::Timing;

int main(int argc, char** argv)
{
    KeepFreedMemory();
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("kalvix_file_dialogs_bench_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    bool pass = true;
    constexpr int kRuns = 7;

    {
        auto run = MakeSampleRun(40, 200000, [](int p, int s) { return SampleOvenReading(p, s, 200000); }, true);
        const std::string a = (folder / "a.vek").string(), b = (folder / "b.vek").string();
        SaveStoredObject(run.get(), a.c_str(), ".vek", "Vekfiles\\Vekfile0");
        SaveStoredObject(run.get(), b.c_str(), ".vek", "Vekfiles\\Vekfile0");
        run.reset();
        CGlobalOptions options;
        CUnitsFormatter formatter;
        CGProbeResultPreview runPreview;
        runPreview.SetProbeColours(options.GetProbeColors());
        CGOvenPreview ovenPreview;
        CGTolerancePreview tolerancePreview;
        CEnhancedFileDialog dialog(TRUE, "vek", "", 0, "Run Files (*.vek)|*.vek||", nullptr, &formatter, "CVekfile",
                                   "Vekfiles\\Vekfile0", &runPreview, &ovenPreview, &tolerancePreview, 0,
                                   CMilliseconds(0));
        dialog.resize(780, 420);
        dialog.show();
        bool second = false;
        const Timing t = Measure(kRuns, [&] {
            // Each selection is another file: nothing is kept from the last.
            dialog.PreviewFile((second = !second) ? b.c_str() : a.c_str());
            runPreview.grab();
        });
        pass &= Report("file_dialog_run_preview", "probes=40 samples=200000", t, 300);
    }
    {
        const fs::path runs = folder / "runs";
        fs::create_directories(runs);
        CVekfile small(0);
        for (int i = 0; i < 1000; ++i)
            SaveStoredObject(&small, (runs / ("Run " + std::to_string(i) + ".vek")).string().c_str(), ".vek",
                             "Vekfiles\\Vekfile0");
        SetV4IndexEnabled(1);
        int round = 0;
        const Timing t = Measure(kRuns, [&] {
            // Ten runs left as ".bad" by a save that did not finish.
            for (int i = 0; i < 10; ++i)
                SaveStoredObject(&small, (runs / ("Left " + std::to_string(round) + "_" + std::to_string(i) + ".bad")).string().c_str(),
                                 ".bad", "Vekfiles\\Vekfile0");
            ++round;
            RecoverBadRunFiles(runs.string().c_str());
            CFixedFileDialog dialog(TRUE, "", runs.string().c_str(), "Run", 0, {"*.vek"}, TRUE, 0, CMilliseconds(0),
                                    nullptr);
            dialog.OnInitDialog();
            if (dialog.GetFileList()->count() < 1000)
                std::printf("listed only %d files\n", dialog.GetFileList()->count());
        });
        SetV4IndexEnabled(0);
        pass &= Report("fixed_file_dialog_list", "files=1000 bad=10", t, 1000);
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    return pass ? 0 : 1;
}
