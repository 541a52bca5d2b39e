// Writes the sample run of the build's program folder: six probes through an
// oven of four heated zones, twenty minutes at one reading a second. With
// "data" after the size the run also carries an F0 and a temperature
// difference results set (probes 1 and 2), whose data pages the analysis
// view shows.
//
//   kalvix_sample_run OUTPUT.vek [PROBES [SECONDS [data]]] [--start=YYYY-MM-DDTHH:MM] [--shift=DEGREES]
//   kalvix_sample_run OUTPUT.vek --retort
//
// --start gives the run's start (12 January 2026, 09:30 otherwise) and
// --shift raises every reading by the degrees given, so that a series of
// runs for a trend differs from run to run. --retort writes the food
// installation's sample instead: a retort cycle of three probes (the retort
// and two cans' cold spots) that come up to 121 °C in ten minutes, hold it
// for fifteen and cool in ten, one reading a second, with the food recipe's
// analyses (the F0 among them).
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/temperature_difference_analysis_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/recipes/food_recipe.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/registry/stored_classes.h"
#include "platform/afx/datetime.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Probe p of the retort cycle at t seconds: the retort itself (probe 0),
// then cold spots that follow it a minute later each and hold a little
// below it.
double RetortReading(int probe, int t)
{
    const double lag = 60.0 * probe;
    const double top = 121.1 - 0.4 * probe;
    const double comeUp = 600.0;
    const double holdEnd = 1500.0;
    const double cooled = 2100.0;
    const double at = t - lag;
    if (at <= 0)
        return 20.0;
    if (at <= comeUp)
        return 20.0 + (top - 20.0) * at / comeUp;
    // The cold spots cool as late as they came up.
    if (at <= holdEnd)
        return top;
    const double fall = (at - holdEnd) / (cooled - holdEnd);
    return std::max(30.0, top - (top - 30.0) * std::min(1.0, fall));
}

int WriteRetortRun(const char* path, const COleDateTime& start)
{
    constexpr int kSeconds = 2400;
    std::unique_ptr<CVekfile> run = MakeSampleRun(3, kSeconds, RetortReading, false);
    run->SetStartDateTime(start);
    run->SetLoggerName("Sample logger");
    // The retort: one heated stage over the whole cycle.
    auto* retort = new COven;
    retort->SetOvenTypeCode(1);
    CZone outside;
    outside.SetInsideOven(0);
    retort->AddZone(outside);
    CZone cycle;
    cycle.SetHeated(1);
    cycle.SetDuration(CMilliseconds((kSeconds - 1) * 1000LL));
    retort->AddZone(cycle);
    retort->AddZone(outside);
    auto* recipe = new CFoodRecipe;
    recipe->CreateDefaultAnalyses(1);
    // A sterilisation: F0 at 121.1 degrees, z 10, D 1.2 minutes.
    if (auto* f0 = dynamic_cast<CF0AnalysisParameters*>(recipe->FindAnalysisParameters(10, 0));
        f0 != nullptr && f0->GetLethalityParametersCount() > 0) {
        f0->SetReferenceTemperature(0, CDegreesC(121.1, kUnitCelsius));
        f0->SetZValue(0, CDegreesC(10.0, kUnitCelsius));
        f0->SetDValue(0, CMilliseconds(72000));
        f0->SetLethalityName(0, "F0 121.1");
        f0->SetSelectedSet(0);
    }
    auto* file = new CProcessFile;
    file->SetOven(retort, 0);
    file->SetRecipe(recipe, 0);
    run->SetProcessFile(file);
    if (!WriteSampleRun(run.get(), path)) {
        std::fprintf(stderr, "cannot write %s\n", path);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The options out of the way of the positional arguments.
    COleDateTime start(2026, 1, 12, 9, 30, 0);
    double shift = 0;
    bool retort = false;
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
        } else if (std::strcmp(argv[i], "--retort") == 0) {
            retort = true;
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
    RegisterStoredClasses();
    if (retort)
        return WriteRetortRun(argv[1], start);
    const int probes = argc > 2 ? std::atoi(argv[2]) : 6;
    const int samples = argc > 3 ? std::atoi(argv[3]) : 1200;
    if (probes < 1 || samples < 2) {
        std::fprintf(stderr, "need at least one probe and two readings\n");
        return 2;
    }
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
