/*
 * Builds runs from a reading function instead of a logger, and supplies two such functions: an
 * oven profile and a furnace survey. A run gets its optional process file first, then zooms over
 * its whole length, then its probes filled sample by sample. Saving it is a separate step.
 */
#include "kalvix/model/run/sample_run.h"

#include "kalvix/logger/measurements.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/oven_recipe.h"
#include "kalvix/model/run/vekfile.h"

#include <algorithm>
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
        // Whole milliseconds: a share of 6 makes the four heated zones cover about two thirds of
        // the run, the rest being left to the outside zones.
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
    // Samples enclose one interval fewer than their count: 1400 at 10,000 ms span 13,990,000 ms. A
    // single sample still gets one interval, so the run never has zero length.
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
        // The readings went straight into the raw measurements, so the cache is dropped once they
        // are all in.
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
        // The smooth step starts and ends level: halfway, at u = 0.5, probe 0 reads 22 + 183 * 0.5
        // = 113.5.
        return 22.0 + (peak - 22.0) * u * u * (3.0 - 2.0 * u);
    }
    const double wobble = 1.5 * std::sin((x - 0.45) * 60.0);
    if (x < 0.7)
        return peak + wobble;
    // The sine is the wobble at x = 0.7, where (0.7 - 0.45) * 60 = 15, so the cool-down joins the
    // plateau without a jump.
    return 22.0 + (peak + 1.5 * std::sin(0.25 * 60.0) - 22.0) * std::exp(-(x - 0.7) * 9.0);
}

namespace sample_survey {

double Furnace(double t)
{
    if (t <= 1200.0)
        return 20.0 + 380.0 * t / 1200.0;
    if (t <= 4080.0)
        return 400.0;
    if (t <= 5080.0)
        return 400.0 + 0.2 * (t - 4080.0);
    if (t <= 8080.0)
        return 600.0;
    if (t <= 9080.0)
        return 600.0 + 0.2 * (t - 8080.0);
    if (t <= 12080.0)
        return 800.0;
    // The floor of 20 is reached 1560 s into the cool-down, at 13,640 s.
    return std::max(20.0, 800.0 - 0.5 * (t - 12080.0));
}

double Reading(int probe, int sample)
{
    static constexpr double kOffsets[kProbes] = {0.0, 1.0, -1.0, 2.0, -2.0, 3.0, -3.0, 0.5, -0.5};
    const double offset = probe >= 0 && probe < kProbes ? kOffsets[probe] : 0.0;
    // Sample 408 falls at 4080 s, so probe 3 reads 400 + 2 = 402.
    return Furnace(static_cast<double>(sample) * static_cast<double>(kIntervalMs) / 1000.0) + offset;
}

} // namespace sample_survey

bool WriteSampleRun(CVekfile* run, const char* path)
{
    run->SetFilename(path);
    return SaveStoredObject(run, path, ".vek", "Vekfiles\\Vekfile0") != 0;
}
