// Writes the sample run of the build's program folder: six probes through an
// oven of four heated zones, twenty minutes at one reading a second.
//
//   kalvix_sample_run OUTPUT.vek [PROBES [SECONDS]]
#include "kalvix/model/documents/document_files.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/oven_recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/registry/stored_classes.h"
#include "platform/afx/datetime.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr long long kIntervalMs = 1000;

// Ambient, a rise through the heated zones, a plateau and a cool-down; each
// probe a little later and a little cooler than the one before.
double Reading(int probe, int sample, int samples)
{
    const double x = static_cast<double>(sample) / samples - 0.015 * probe;
    const double peak = 205.0 - 6.0 * probe;
    if (x < 0.08)
        return 22.0;
    if (x < 0.45) {
        const double u = (x - 0.08) / 0.37;
        return 22.0 + (peak - 22.0) * u * u * (3.0 - 2.0 * u);
    }
    if (x < 0.7)
        return peak + 1.5 * std::sin(x * 60.0 + probe);
    return 22.0 + (peak - 22.0) * std::exp(-(x - 0.7) * 9.0);
}

COven* MakeOven(long long runMs)
{
    auto* oven = new COven;
    oven->SetOvenTypeCode(1);
    CZone outside;
    outside.SetInsideOven(0);
    oven->AddZone(outside);
    for (int z = 0; z < 4; ++z) {
        CZone zone;
        zone.SetHeated(1);
        zone.SetDuration(CMilliseconds(runMs / 6));
        oven->AddZone(zone);
    }
    oven->AddZone(outside);
    return oven;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.vek [PROBES [SECONDS]]\n", argv[0]);
        return 2;
    }
    const int probes = argc > 2 ? std::atoi(argv[2]) : 6;
    const int samples = argc > 3 ? std::atoi(argv[3]) : 1200;
    if (probes < 1 || samples < 2) {
        std::fprintf(stderr, "need at least one probe and two readings\n");
        return 2;
    }
    RegisterStoredClasses();
    const long long runMs = (samples - 1) * kIntervalMs;
    auto run = std::make_unique<CVekfile>(0);
    auto* file = new CProcessFile;
    file->SetOven(MakeOven(runMs), 0);
    file->SetRecipe(new COvenRecipe, 0);
    run->SetProcessFile(file);
    const CZoom whole(CMilliseconds(0), CMilliseconds(runMs), 0.0, 250.0);
    run->SetFullZoom(whole);
    run->SetUserZoom(whole);
    run->SetZoomMode(0);
    run->SetStartDateTime(COleDateTime(2026, 1, 12, 9, 30, 0));
    run->SetLoggerName("Sample logger");
    for (int p = 0; p < probes; ++p) {
        auto* probe = new CProbeResult(p + 1);
        probe->SetMeasurementType(0);
        probe->SetProbeType(2);
        probe->SetData(nullptr, 0, CMilliseconds(kIntervalMs), 0);
        CMeasurements* values = probe->GetRawMeasurements();
        for (int i = 0; i < samples; ++i)
            values->Append(Reading(p, i, samples));
        probe->InvalidateCache();
        run->AddProbeResult(probe);
    }
    const CString path(argv[1]);
    run->SetFilename(path);
    if (!SaveStoredObject(run.get(), path, ".vek", "Vekfiles\\Vekfile0")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
