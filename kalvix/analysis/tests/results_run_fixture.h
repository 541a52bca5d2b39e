// A small run for the results calculations: probe traces from literal
// values, and a process file with a timed oven (outside zones at both ends,
// the given inside zones each lasting the given time) and a reflow recipe
// that holds the parameter records the test hands it.
#pragma once

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/run/vekfile.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace results_run {

// A run checked for lethality: a results set of one F0 analysis, and in the
// run's recipe F0 settings with one lower limit of 12 (on or off).
inline CF0AnalysisParameters* AddF0SetWithLimit(CVekfile& run, int limitEnabled)
{
    CF0Analysis f0;
    f0.SetVekfile(&run);
    CResultsSet set;
    set.SetName("Lethality");
    set.AddAnalysis(&f0);
    run.AddResultsSet(set);
    auto* parameters = new CF0AnalysisParameters;
    parameters->DeleteAlarmParameters();
    parameters->AddAlarmParameters(new CAlarmParametersDouble(1, 12.0, limitEnabled, -1));
    run.GetRecipe()->AddAnalysisParameters(parameters);
    return parameters;
}

inline CProbeResult* Trace(int number, const std::vector<double>& values, long long interval = 1000,
                           int measurementType = 0)
{
    auto* probe = new CProbeResult(number);
    probe->SetMeasurementType(measurementType);
    probe->SetProbeType(2);
    probe->SetData(values.data(), static_cast<int>(values.size()), CMilliseconds(interval), 0);
    return probe;
}

// heated: one entry per inside zone.
inline COven* TimedOven(const std::vector<int>& heated, long long zoneDuration = 2000)
{
    auto* oven = new COven;
    oven->SetOvenTypeCode(1);
    CZone outside;
    outside.SetInsideOven(0);
    oven->AddZone(outside);
    for (int h : heated) {
        CZone zone;
        zone.SetHeated(h);
        zone.SetDuration(CMilliseconds(zoneDuration));
        oven->AddZone(zone);
    }
    oven->AddZone(outside);
    return oven;
}

struct TestRun
{
    std::unique_ptr<CVekfile> run = std::make_unique<CVekfile>(0);
    CProcessFile* file = nullptr;
    CReflowRecipe* recipe = nullptr;

    // Without an oven the calculations refuse the run.
    explicit TestRun(COven* oven = TimedOven({1}))
    {
        file = new CProcessFile;
        recipe = new CReflowRecipe;
        file->SetOven(oven, 0);
        file->SetRecipe(recipe, 0);
        run->SetProcessFile(file);
        // The whole-run window: the full zoom (zoom mode 0); overlays take
        // the user zoom.
        const CZoom whole(CMilliseconds(0), CMilliseconds(1000000), -1000.0, 1000.0);
        run->SetFullZoom(whole);
        run->SetUserZoom(whole);
        run->SetZoomMode(0);
    }

    // A test may mark the run as an overlay; as a plain run again it frees
    // its own process file.
    ~TestRun() { run->m_bIsOverlay = 0; }
    TestRun(const TestRun&) = delete;
    TestRun& operator=(const TestRun&) = delete;

    int Add(CProbeResult* probe) { return run->AddProbeResult(probe); }
    // A results set of copies of the analyses, attached to the run.
    void AddAttachedSet(std::initializer_list<const CAnalysis*> analyses)
    {
        CResultsSet set;
        for (const CAnalysis* analysis : analyses)
            set.AddAnalysis(analysis);
        run->AddResultsSet(set);
        run->GetResultsSet(run->GetResultsSetCount() - 1)->SetVekfile(run.get());
    }
    CVekfile* operator->() { return run.get(); }
    CVekfile* get() { return run.get(); }
};

} // namespace results_run
