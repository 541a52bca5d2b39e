#pragma once
// The sample characterised oven: a reflow line of ten heated and two
// cooling zones of 450 mm behind a 500 mm entry, characterised from one
// artefact run at 0.8 m/min sampled every 500 ms. The artefact run is
// synthetic: its air trace follows the zone set temperatures, and its two
// sensor discs are heated by the disc balance (convection only for the
// convection disc, convection and radiation for the radiation disc). The
// build writes the oven beside the sample board; benchmarks and tests use it.

#include <functional>
#include <vector>

class CCharacterizedOven;
class COven;
class CRecipe;
class CSensor;
class CVekfile;

namespace sample_oven
{
constexpr double kLineSpeed = 0.8 / 60.0;  // mm/ms
constexpr int kSampleInterval = 500;        // ms
constexpr double kEntryLength = 500;        // mm
constexpr double kZoneLength = 450;         // mm
constexpr int kHeatedZones = 10;
constexpr int kCoolingZones = 2;

// The traces of an artefact run from the disc balance: probe 0 the air,
// probe 1 a disc heated by convection only (coefficient h), probe 2 a disc
// heated by convection and by radiation from surfaces at radiant(t); t in
// seconds, temperatures in degrees Celsius, integrated in fine fourth-order
// steps from start.
std::vector<std::vector<double>> ArtefactTraces(const CSensor& sensor, int samples, double dtSeconds,
                                                const std::function<double(double)>& air,
                                                const std::function<double(double)>& h,
                                                const std::function<double(double)>& radiant, double start);

// Replaces an oven's zones by an entry zone (entry mm, outside the oven),
// inner zones of the given lengths (heated unless numbered, from 1, in
// unheated; each allowing 20 degC up to highest) and an exit zone.
void SetLineZones(COven& oven, double entry, const std::vector<double>& inner, const std::vector<int>& unheated,
                  double exit, double highest);
// The oven description (zones) without characterisation.
CCharacterizedOven* CreateSampleOvenDescription();
// The recipe the artefact run was made with (zone n + 1 offset by
// hotterZoneDelta degrees in zone hotterZone when given).
CRecipe* CreateSampleRecipe(int hotterZone = 0, double hotterZoneDelta = 0);
// The synthetic artefact run of the sample recipe through the oven, with
// its process file (oven copy, artefact product, recipe).
CVekfile* CreateSampleArtefactRun(const CCharacterizedOven& oven);
// The characterised sample oven (validated, aligned and characterised from
// the synthetic run); none with code set to the oven's error detail.
CCharacterizedOven* CreateSampleCharacterizedOven(int* code);
// Writes the synthetic artefact run as the simulated logger replays it: a
// "# interval MS" line, then one line per sample with the three sensors in
// degrees Celsius. False when the file cannot be written.
bool WriteSampleArtefactTrace(const char* path);
}  // namespace sample_oven
