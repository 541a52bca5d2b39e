// The baseline-survey list's scan: 1000 run files of 20 probes x 3000
// samples in nested folders under the run-file folder, 40 of them baseline
// surveys, listed with their oven and title (warm cache, one core). The list
// reads only what it shows. One line per measurement:
//   bench=<name> <key>=<value>... median_ms=<m> p95_ms=<p> max_ms=<x> limit_ms=<l> result=<pass|fail>
// Exits 1 when the limit is missed.
#include "bench/bench_timing.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/workflows/baseline_survey_list.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main()
{
    constexpr int kFiles = 1000;
    constexpr int kSurveys = 40;
    char pattern[] = "/tmp/survey_scan_bench_XXXXXX";
    const std::string root = mkdtemp(pattern);
    // Two run files, the others hard links to them: the scan opens every
    // one all the same.
    const std::string plainPath = root + "/plain.vek";
    const std::string surveyPath = root + "/survey.vek";
    for (int survey = 0; survey < 2; ++survey) {
        std::unique_ptr<CVekfile> run =
            MakeSampleRun(20, 3000, [](int probe, int sample) { return SampleOvenReading(probe, sample, 3000); }, true);
        run->SetRunType(survey ? 4 : 0);
        run->GetProcessFile()->GetOven()->SetManufacturer("Bench Oven");
        if (!WriteSampleRun(run.get(), (survey ? surveyPath : plainPath).c_str())) {
            std::fprintf(stderr, "cannot write the sample runs\n");
            return 1;
        }
    }
    const std::string runs = root + "/runs";
    for (int i = 0; i < kFiles; ++i) {
        const std::string folder = runs + "/line " + std::to_string(i % 10) + "/week " + std::to_string(i % 7);
        std::filesystem::create_directories(folder);
        std::filesystem::create_hard_link(i % (kFiles / kSurveys) == 0 ? surveyPath : plainPath,
                                          folder + "/run " + std::to_string(i) + ".vek");
    }
    size_t listed = 0;
    const bench::Timing scan = bench::Measure(3, [&] {
        listed = ScanBaselineSurveys(CString(runs.c_str()), 12, "none").size();
    });
    const bool ok = bench::Report("survey_scan", "files=1000 surveys=40 probes=20 samples=3000 listed=" +
                                                     std::to_string(listed),
                                  scan, 3000.0) &&
                    listed == kSurveys;
    std::filesystem::remove_all(root);
    return ok ? 0 : 1;
}
