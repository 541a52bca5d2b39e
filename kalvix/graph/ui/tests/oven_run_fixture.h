// A run over an oven for the plug-in tests: an entry zone, inner zones of
// the given lengths end to end at 1 mm/ms (so a zone of 1000 mm lasts one
// second) and an exit zone, with set temperatures per zone and one probe
// sampled every 100 ms.
#pragma once

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/millimeters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace oven_run_fixture {

struct SZoneSpec
{
    double length;          // mm
    const char* name;
    int heated;
    double second;          // set temperatures, degrees C
    double first;
};

struct COvenRun
{
    CVekfile run;
    COven* oven = new COven;
    CRecipe* recipe = new CRecipe;

    explicit COvenRun(std::initializer_list<SZoneSpec> zones, int samples = 120)
    {
        const int n = static_cast<int>(zones.size());
        oven->CreateZones(n + 2);
        COvenSettings settings(n + 2);
        double at = 0;
        int i = 1;
        for (const SZoneSpec& z : zones) {
            CZone* zone = oven->GetZone(i);
            zone->SetStartPosition(CMillimeters(at, kLengthMillimeters));
            zone->SetLength(CMillimeters(z.length, kLengthMillimeters));
            zone->SetName(z.name);
            zone->SetHeated(z.heated);
            settings.SetZoneSettings(i, CDegreesC(z.first, kUnitCelsius), CDegreesC(z.second, kUnitCelsius), 0);
            at += z.length;
            ++i;
        }
        oven->GetZone(i)->SetStartPosition(CMillimeters(at, kLengthMillimeters));
        recipe->GetLineSpeed().SetFirstSpeed(1.0);
        recipe->SetOvenSettings(settings);
        auto* file = new CProcessFile;
        file->SetOven(oven, 1);
        file->SetProduct(new CProduct);
        file->SetRecipe(recipe, 1);
        run.SetProcessFile(file);
        auto* probe = new CProbeResult(1);
        probe->SetMeasurementType(0);
        probe->SetProbeType(2);
        std::vector<double> values;
        for (int k = 0; k < samples; ++k)
            values.push_back(20.0 + k);
        probe->SetData(values.data(), samples, CMilliseconds(100), 0);
        run.AddProbeResult(probe);
    }
};

} // namespace oven_run_fixture
