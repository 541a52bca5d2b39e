#include "kalvix/model/run/sample_run.h"

#include "kalvix/logger/measurements.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/oven_recipe.h"
#include "kalvix/model/run/vekfile.h"

#include <cmath>

COven* MakeSampleOven(long long runMs, int zoneShare)
{
    auto* oven = new COven;
    oven->SetOvenTypeCode(1);
    CZone outside;
    outside.SetInsideOven(0);
    oven->AddZone(outside);
    for (int z = 0; z < 4; ++z) {
        CZone zone;
        zone.SetHeated(1);
        zone.SetDuration(CMilliseconds(runMs / zoneShare));
        oven->AddZone(zone);
    }
    oven->AddZone(outside);
    return oven;
}

std::unique_ptr<CVekfile> MakeSampleRun(int probes, int samples, const std::function<double(int, int)>& reading,
                                        bool withOven, long long intervalMs)
{
    auto run = std::make_unique<CVekfile>(0);
    const long long runMs = (samples > 1 ? samples - 1 : 1) * intervalMs;
    if (withOven) {
        auto* file = new CProcessFile;
        file->SetOven(MakeSampleOven(runMs, 6), 0);
        file->SetRecipe(new COvenRecipe, 0);
        run->SetProcessFile(file);
    }
    const CZoom whole(CMilliseconds(0), CMilliseconds(runMs), 0.0, 300.0);
    run->SetFullZoom(whole);
    run->SetUserZoom(whole);
    run->SetZoomMode(0);
    for (int p = 0; p < probes; ++p) {
        auto* probe = new CProbeResult(p + 1);
        probe->SetMeasurementType(0);
        probe->SetProbeType(2);
        probe->SetData(nullptr, 0, CMilliseconds(intervalMs), 0);
        CMeasurements* values = probe->GetRawMeasurements();
        for (int i = 0; i < samples; ++i)
            values->AddValue(reading(p, i));
        probe->InvalidateCache();
        run->AddProbeResult(probe);
    }
    return run;
}

double SampleOvenReading(int probe, int sample, int samples)
{
    // Ambient, a rise through the heated zones, a plateau and a cool-down
    // that starts from the plateau's level.
    const double x = static_cast<double>(sample) / samples - 0.015 * probe;
    const double peak = 205.0 - 6.0 * probe;
    if (x < 0.08)
        return 22.0;
    if (x < 0.45) {
        const double u = (x - 0.08) / 0.37;
        return 22.0 + (peak - 22.0) * u * u * (3.0 - 2.0 * u);
    }
    const double wobble = 1.5 * std::sin((x - 0.45) * 60.0);
    if (x < 0.7)
        return peak + wobble;
    return 22.0 + (peak + 1.5 * std::sin(0.25 * 60.0) - 22.0) * std::exp(-(x - 0.7) * 9.0);
}

bool WriteSampleRun(CVekfile* run, const char* path)
{
    run->SetFilename(path);
    return SaveStoredObject(run, path, ".vek", "Vekfiles\\Vekfile0") != 0;
}
