// Writes the sample run of the build's program folder: six probes through an
// oven of four heated zones, twenty minutes at one reading a second. With
// "data" after the size the run also carries an F0 and a temperature
// difference results set (probes 1 and 2), whose data pages the analysis
// view shows.
//
//   kalvix_sample_run OUTPUT.vek [PROBES [SECONDS [data]]] [--start=YYYY-MM-DDTHH:MM] [--shift=DEGREES]
//
// --start gives the run's start (12 January 2026, 09:30 otherwise) and
// --shift raises every reading by the degrees given, so that a series of
// runs for a trend differs from run to run.
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/temperature_difference_analysis_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/registry/stored_classes.h"
#include "platform/afx/datetime.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    // The options out of the way of the positional arguments.
    COleDateTime start(2026, 1, 12, 9, 30, 0);
    double shift = 0;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        int year = 0, month = 0, day = 0, hour = 0, minute = 0;
        if (std::sscanf(argv[i], "--start=%d-%d-%dT%d:%d", &year, &month, &day, &hour, &minute) == 5) {
            start = COleDateTime(year, month, day, hour, minute, 0);
            if (start.GetStatus() != COleDateTime::valid) {
                std::fprintf(stderr, "not a start: %s\n", argv[i]);
                return 2;
            }
        } else if (std::strncmp(argv[i], "--shift=", 8) == 0) {
            shift = std::atof(argv[i] + 8);
        } else if (std::strncmp(argv[i], "--", 2) == 0) {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.vek [PROBES [SECONDS [data]]] [--start=YYYY-MM-DDTHH:MM] [--shift=DEGREES]\n", argv[0]);
        return 2;
    }
    const int probes = argc > 2 ? std::atoi(argv[2]) : 6;
    const int samples = argc > 3 ? std::atoi(argv[3]) : 1200;
    if (probes < 1 || samples < 2) {
        std::fprintf(stderr, "need at least one probe and two readings\n");
        return 2;
    }
    RegisterStoredClasses();
    // The run's analyses share the display options these own: they outlive
    // the run.
    CF0Analysis f0Analysis;
    CTemperatureDifferenceAnalysis differenceAnalysis;
    std::unique_ptr<CVekfile> run = MakeSampleRun(
        probes, samples, [samples, shift](int p, int i) { return SampleOvenReading(p, i, samples) + shift; }, true);
    run->SetStartDateTime(start);
    run->SetLoggerName("Sample logger");
    if (argc > 4 && std::strcmp(argv[4], "data") == 0 && run->GetRecipe() != nullptr) {
        auto* f0 = new CF0AnalysisParameters;
        f0->SetDefaultLethalityParameters(1, 10);
        run->GetRecipe()->AddAnalysisParameters(f0);
        auto* difference = new CTemperatureDifferenceAnalysisParameters;
        difference->SetProbeA(0);
        difference->SetProbeB(probes > 1 ? 1 : 0);
        run->GetRecipe()->AddAnalysisParameters(difference);
        f0Analysis.SetDisplayOptions(new CF0AnalysisDisplayOptions);
        CResultsSet f0Set;
        f0Set.SetName("F0");
        f0Set.AddAnalysis(&f0Analysis);
        run->AddResultsSet(f0Set);
        differenceAnalysis.SetDisplayOptions(new CTemperatureDifferenceAnalysisDisplayOptions);
        differenceAnalysis.SetFlags(1);
        CResultsSet differenceSet;
        differenceSet.SetName("Temperature difference");
        differenceSet.AddAnalysis(&differenceAnalysis);
        run->AddResultsSet(differenceSet);
        run->ResetResultsSets(false, false, 99);
        run->CalculateRun(true, false, 99);
    }
    if (!WriteSampleRun(run.get(), argv[1])) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
