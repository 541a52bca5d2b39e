/*
 * Builds a synthetic reflow oven and the artefact run it is characterised from.
 * CreateSampleArtefactRun turns the zone temperatures into functions of time (air, convection
 * coefficient, radiating surfaces), lets ArtefactTraces integrate the two discs against them, and
 * packs the three traces with oven, product and recipe into a run. CreateSampleCharacterizedOven
 * feeds that run to the oven's own characterisation, while WriteSampleArtefactTrace prints it as
 * text. The oven needs its sensor before a run can be made, since the disc balance reads the
 * sensor's heat capacity, areas and emissivity. The Create functions return raw pointers that the
 * caller owns.
 */
#include "kalvix/prediction/oven/sample_oven.h"

#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/oven/characterized_oven.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace
{
// Stefan-Boltzmann constant in W/(m² K⁴), so radiation has to be computed from kelvin.
constexpr double kSampleSigma = 5.669e-8;
constexpr double kSampleKelvin = 273.15;
// Degrees Celsius, index 0 being zone 1. The air curve and the recipe both read this table, which
// keeps the run in step with its recipe.
const double kSampleSets[sample_oven::kHeatedZones] = {120, 140, 155, 165, 175, 185, 200, 230, 250, 240};
// The air the cooling zones' fans keep.
const double kSampleCooling[sample_oven::kCoolingZones] = {90, 50};

// The zone temperatures of the sample line along its length (mm from the
// start of the entry), each boundary smoothed over about 10 s of travel.
double SampleAir(double position, const std::vector<double>& zones)
{
    double value = 25;
    double previous = 25;
    double start = sample_oven::kEntryLength;
    // 10 s of travel is about 133 mm; with a quarter of that as the tanh length, a step goes from
    // 2% to 98% within those 133 mm.
    const double smoothing = 10000 * sample_oven::kLineSpeed / 4;
    // Runs one past the last zone so that a final step brings the air back to 25. The steps add
    // up: at the first boundary half of 120 - 25 is in, giving 72.5.
    for (std::size_t z = 0; z <= zones.size(); ++z)
    {
        const double next = z < zones.size() ? zones[z] : 25.0;
        value += (next - previous) * 0.5 * (1 + std::tanh((position - start) / smoothing));
        previous = next;
        start += sample_oven::kZoneLength;
    }
    return value;
}
}  // namespace

namespace sample_oven
{
std::vector<std::vector<double>> ArtefactTraces(const CSensor& sensor, int samples, double dtSeconds,
                                                const std::function<double(double)>& air,
                                                const std::function<double(double)>& h,
                                                const std::function<double(double)>& radiant, double start)
{
    std::vector<std::vector<double>> traces(3, std::vector<double>(static_cast<std::size_t>(samples)));
    const double c = sensor.GetHeatCapacity();
    const double a = sensor.GetSurfaceArea();
    const double af = sensor.GetFaceArea();
    const double e = sensor.GetEmissivity();
    // Temperature change in K/s of a disc at temperature x: heat flow in watts over heat capacity.
    // Convection acts on the whole surface, rim included, radiation on the two faces only.
    auto rate = [&](double t, double x, bool radiation) {
        double q = h(t) * a * (air(t) - x);
        if (radiation)
        {
            const double tr = radiant(t) + kSampleKelvin;
            const double xk = x + kSampleKelvin;
            q += e * kSampleSigma * af * (tr * tr * tr * tr - xk * xk * xk * xk);
        }
        return q / c;
    };
    double discs[2] = {start, start};
    const int fine = 20;
    const double step = dtSeconds / fine;
    for (int s = 0; s < samples; ++s)
    {
        const double t = s * dtSeconds;
        // Recorded before the interval is integrated, so sample 0 holds the start temperature and
        // sample s the state at s * dtSeconds.
        traces[0][static_cast<std::size_t>(s)] = air(t);
        traces[1][static_cast<std::size_t>(s)] = discs[0];
        traces[2][static_cast<std::size_t>(s)] = discs[1];
        for (int k = 0; k < fine; ++k)
        {
            const double u = t + k * step;
            for (int d = 0; d < 2; ++d)
            {
                double& x = discs[d];
                const bool radiation = d == 1;
                // Classical Runge-Kutta: one slope at the start of the step, two at its middle,
                // one at its end, weighted 1:2:2:1. The discs exchange no heat, so each advances
                // on its own.
                const double k1 = rate(u, x, radiation);
                const double k2 = rate(u + step / 2, x + step / 2 * k1, radiation);
                const double k3 = rate(u + step / 2, x + step / 2 * k2, radiation);
                const double k4 = rate(u + step, x + step * k3, radiation);
                x += step / 6 * (k1 + 2 * k2 + 2 * k3 + k4);
            }
        }
    }
    return traces;
}

void SetLineZones(COven& oven, double entry, const std::vector<double>& inner, const std::vector<int>& unheated,
                  double exit, double highest)
{
    oven.RemoveZones(0);
    auto add = [&](double length, int heated, int inside) {
        CZone zone;
        zone.SetLength(CMillimeters(length, 0));
        zone.SetHeated(heated);
        zone.SetInsideOven(inside);
        zone.SetFirstTemperature(CDegreesC(highest, 1));
        zone.SetSecondTemperature(CDegreesC(20, 1));
        oven.AddZone(zone);
    };
    add(entry, 0, 0);
    for (std::size_t i = 0; i < inner.size(); ++i)
    {
        // The numbers in unheated leave out the entry zone: 11 means inner[10].
        const int number = static_cast<int>(i) + 1;
        const bool heated = std::find(unheated.begin(), unheated.end(), number) == unheated.end();
        add(inner[i], heated ? 1 : 0, 1);
    }
    add(exit, 0, 0);
    // Positions and overall length depend on the complete list, so they are derived only after the
    // exit zone is in.
    oven.RecalculateZonePositions();
    oven.SetLength(oven.GetOverallLength(1, 1));
}

CCharacterizedOven* CreateSampleOvenDescription()
{
    auto* oven = new CCharacterizedOven;
    // Its name, as shown beside the runs made through it, is its file's.
    oven->SetManufacturer("Sample Reflow Oven");
    oven->SetType("Sample reflow line, 10 heated and 2 cooling zones");
    // Inner zones 11 and 12 are the cooling zones. The exit has length 0, so the line measures 500
    // + 12 * 450 = 5900 mm.
    SetLineZones(*oven, kEntryLength, std::vector<double>(kHeatedZones + kCoolingZones, kZoneLength),
                 {kHeatedZones + 1, kHeatedZones + 2}, 0, 350);
    oven->CreateSensor();
    return oven;
}

// Index 0 is the entry and 13 the exit, so heated zone n sits at index n; the cooling zones stay
// at 25. With hotterZone 3 and a delta of 5, zone 3 gets 155 + 5 = 160. The default 0 matches no
// heated zone.
CRecipe* CreateSampleRecipe(int hotterZone, double hotterZoneDelta)
{
    auto* recipe = new CRecipe;
    COvenSettings& settings = recipe->GetOvenSettings();
    const int inner = kHeatedZones + kCoolingZones;
    settings.SetZoneCount(inner + 2);
    for (int z = 0; z < inner + 2; ++z)
    {
        double t = 25;
        if (z >= 1 && z <= kHeatedZones)
            t = kSampleSets[z - 1] + (z == hotterZone ? hotterZoneDelta : 0.0);
        settings.SetZoneTemperatures(z, CDegreesC(t, 1), CDegreesC(t, 1));
    }
    recipe->GetLineSpeed().Initialise(recipe->GetLineSpeed().GetMode(), 1);
    recipe->GetLineSpeed().SetFirstSpeed(kLineSpeed);
    return recipe;
}

// The traces take geometry, speed and temperatures from the constants and only the disc from the
// oven, so the oven should be one laid out by CreateSampleOvenDescription.
CVekfile* CreateSampleArtefactRun(const CCharacterizedOven& oven)
{
    std::vector<double> zones(kSampleSets, kSampleSets + kHeatedZones);
    zones.insert(zones.end(), kSampleCooling, kSampleCooling + kCoolingZones);
    const double dt = kSampleInterval / 1000.0;
    // 5900 mm at 0.8 m/min takes 442.5 s, about 885 samples; the 60 added below cover another 30
    // s.
    const double length = kEntryLength + kZoneLength * (kHeatedZones + kCoolingZones);
    // Some samples after the exit, as a logger records them.
    const int samples = static_cast<int>(length / kLineSpeed / kSampleInterval) + 60;
    auto position = [](double t) { return t * 1000 * kLineSpeed; };
    // Zero-based zone, -1 in the entry. Without the test, -100 / 450 would truncate to 0 and count
    // as the first zone. After the exit the index runs past the tables, hence the upper bound in
    // radiant.
    auto zoneAt = [&](double t) {
        const double p = position(t) - kEntryLength;
        return p < 0 ? -1 : static_cast<int>(p / kZoneLength);
    };
    auto air = [&](double t) { return SampleAir(position(t), zones); };
    // Convection a little stronger in the middle of each zone.
    auto h = [&](double t) {
        // The clamp holds the coefficient at 45 throughout the entry; from there it swings between
        // 45 at the zone edges and 55 in mid-zone.
        const double p = std::fmod(std::max(position(t) - kEntryLength, 0.0), kZoneLength) / kZoneLength;
        return 45 + 10 * std::sin(3.141592653589793 * p);
    };
    // Heaters somewhat hotter than the air in heated zones; the air elsewhere.
    auto radiant = [&](double t) {
        const int z = zoneAt(t);
        return z >= 0 && z < kHeatedZones ? kSampleSets[z] + 15.0 : air(t);
    };
    const auto traces = ArtefactTraces(*oven.GetSensor(), samples, dt, air, h, radiant, 25.0);

    auto* run = new CVekfile;
    auto* file = new CProcessFile;
    // The qualified call runs COven's own Clone, bypassing virtual dispatch.
    file->SetOven(oven.COven::Clone(), 1);
    file->SetProduct(oven.CreateArtefactProduct());
    file->SetRecipe(CreateSampleRecipe(), 1);
    run->SetProcessFile(file);
    for (int p = 0; p < 3; ++p)
    {
        auto* probe = new CProbeResult(p + 1);
        probe->SetData(traces[static_cast<std::size_t>(p)].data(), samples, CMilliseconds(kSampleInterval), 0);
        run->AddProbeResult(probe);
    }
    return run;
}

CCharacterizedOven* CreateSampleCharacterizedOven(int* code)
{
    std::unique_ptr<CCharacterizedOven> oven(CreateSampleOvenDescription());
    std::unique_ptr<CVekfile> run(CreateSampleArtefactRun(*oven));
    *code = 0;
    // Each step runs only if the one before succeeded. The fallback to -1 keeps a failure without
    // error detail from being reported as 0, and the detail is read while the oven still exists.
    if (!oven->ValidateArtefactRun(run.get()) || !oven->AddArtefactRun(*run) || !oven->AlignArtefactRuns() ||
        !oven->Characterise())
    {
        *code = oven->GetErrorDetail() != 0 ? oven->GetErrorDetail() : -1;
        return nullptr;
    }
    return oven.release();
}

bool WriteSampleArtefactTrace(const char* path)
{
    std::unique_ptr<CCharacterizedOven> oven(CreateSampleOvenDescription());
    std::unique_ptr<CVekfile> run(CreateSampleArtefactRun(*oven));
    // Tested before opening, so a run with too few probes leaves an existing file untouched.
    if (run->GetProbeCount() < 3)
        return false;
    FILE* file = std::fopen(path, "w");
    if (file == nullptr)
        return false;
    bool written = std::fprintf(file, "# interval %d\n", kSampleInterval) > 0;
    const unsigned samples = static_cast<unsigned>(run->GetProbeResult(0)->GetSampleCount());
    for (unsigned s = 0; s < samples && written; ++s)
        written = std::fprintf(file, "%.2f %.2f %.2f\n", run->GetProbeResult(0)->GetValue(s),
                               run->GetProbeResult(1)->GetValue(s), run->GetProbeResult(2)->GetValue(s)) > 0;
    // fclose comes first in the condition so the file is closed even after a failed write; its
    // result also catches errors that surface only when buffered text is flushed.
    return std::fclose(file) == 0 && written;
}
}  // namespace sample_oven
