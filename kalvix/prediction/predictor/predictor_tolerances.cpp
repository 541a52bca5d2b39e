// The predictor's zone tolerances: the bands a predicted profile is scored
// against per meta zone (the temperature at the end of the meta zone and
// where the board leaves the oven zone after it), built from the ideal
// profile with weights that favour the zones up to the peak.
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/oven/sensor.h"
#include "kalvix/prediction/predictor/prediction_tolerances.h"
#include "kalvix/prediction/predictor/predictor.h"

#include <algorithm>
#include <cfloat>

namespace {
// A probe's value at a sample, the largest double outside the probe.
double ToleranceValueAt(const CProbeResult* probe, int sample)
{
    // An index equal to the sample count is already outside. DBL_MAX stands for "no value" in the
    // functions built on this one.
    if (!probe || sample < 0 || sample >= probe->GetSampleCount())
        return DBL_MAX;
    return probe->GetValue(sample);
}

// Builds a band symmetric about the target. The caller owns it.
CPredictionTolerances* MakeZoneBand(double target, double tolerance, double weight)
{
    auto* band = new CPredictionTolerances;
    band->SetTarget(target);
    band->SetMaximum(target + tolerance);
    band->SetMinimum(target - tolerance);
    band->SetMatchTolerance(0.5);
    // The maximum and minimum must be set before this line, which reads them back. Target 150 with
    // tolerance 10 gives limits 140 and 160 and a step of 10 / 2 = 5.
    band->SetWideningStep(std::max(band->GetMaximum() - target, target - band->GetMinimum()) / 2);
    band->SetWeight(weight);
    return band;
}
}  // namespace

// Each meta zone owns two neighbouring entries in the tolerance list: the even one for its end,
// the odd one for the oven zone's exit. Zone 3 has entries 6 and 7. CreateDefaultTolerances must
// push them in this order.
CPredictionTolerances* CPredictor::GetMetaZoneTolerance(int zone) const
{
    const CCharacterizedOven* oven = GetCharacterizedOven();
    if (!oven || zone < 0 || zone >= oven->GetMetaZoneCount())
        return nullptr;
    return GetPredictionTolerance(2 * zone);
}

// The odd entry of the pair, with the same range check, so an index outside the meta zones gives
// null.
CPredictionTolerances* CPredictor::GetZoneTolerance(int zone) const
{
    const CCharacterizedOven* oven = GetCharacterizedOven();
    if (!oven || zone < 0 || zone >= oven->GetMetaZoneCount())
        return nullptr;
    return GetPredictionTolerance(2 * zone + 1);
}

double CPredictor::GetMetaZoneEndTemperature(const CProbeResult* probe, int zone) const
{
    const CCharacterizedOven* oven = GetCharacterizedOven();
    const CMetaZone* meta = oven ? oven->GetMetaZonePointer(zone) : nullptr;
    if (!meta)
        return DBL_MAX;
    const bool last = zone == oven->GetMetaZoneCount() - 1;
    // In this case the temperature is read at the end of the meta zone's own sample range. The
    // remaining case, the last meta zone, has its point computed from lengths and speed.
    if (!last || oven->GetZoneCount(0, 1) == 1) {
        int first = 0;
        int end = 0;
        return oven->GetMetaZoneSampleRange(zone, &first, &end) ? ToleranceValueAt(probe, end) : DBL_MAX;
    }
    double speed = 0;
    CMilliseconds interval;
    // The point for the last meta zone lies half the length of oven zone zone + 2 behind the meta
    // zone's start.
    const CZone* after = oven->GetZone(zone + 2);
    if (!after || !oven->GetLineSpeed(&speed) || speed <= 0 || !oven->GetCoefficientSampleInterval(&interval) ||
        interval.GetMilliseconds() <= 0)
        return DBL_MAX;
    const double position = meta->GetStartPosition().GetMillimeters() + after->GetLength().GetMillimeters() / 2;
    // Distance over speed gives a time, and time over the interval a number of samples; minus one
    // makes it an index. Position 3000, speed 10 and interval 100 give 3 samples, so index 2. A
    // point within the first interval gives -1 and so DBL_MAX.
    const int sample = static_cast<int>(position / speed / interval.GetMillisecondsAsDouble()) - 1;
    return ToleranceValueAt(probe, sample);
}

int CPredictor::GetPeakMetaZone(const CProbeResult* probe) const
{
    const CCharacterizedOven* oven = GetCharacterizedOven();
    double value = 0;
    int index = -1;
    int zone = -1;
    // The order of the tests matters: FindPeak fills the sample index that FindMetaZone then turns
    // into a zone.
    if (!oven || !FindPeak(probe, &value, &index) || !oven->FindMetaZone(index, &zone, FALSE, 0))
        return -1;
    return zone;
}

double CPredictor::GetProbeToleranceScore(const CProbeResult* probe, const CRecipe*, double, BOOL kelvin) const
{
    const CCharacterizedOven* oven = GetCharacterizedOven();
    if (!oven || !probe)
        return 0;
    // The bands are in Celsius, so a kelvin trace is shifted first: 423.15 is scored as 150. A
    // band that is missing adds nothing to the sum.
    const double offset = kelvin ? 273.15 : 0.0;
    double score = 0;
    for (int z = 0; z < oven->GetMetaZoneCount(); ++z) {
        if (const CPredictionTolerances* band = GetMetaZoneTolerance(z))
            score += band->Score(GetMetaZoneEndTemperature(probe, z) - offset, 1.0);
        if (const CPredictionTolerances* band = GetZoneTolerance(z))
            score += band->Score(GetZoneEndTemperature(probe, z) - offset, 1.0);
    }
    return score;
}

double CPredictor::GetToleranceScore(CVekfile* run, const CRecipe* recipe, double speedRatio, BOOL kelvin) const
{
    // This scores probe result 1 of the run, while the zone search scores result 0 of its one-node
    // simulations.
    const CProbeResult* probe = run ? run->GetProbeResult(1) : nullptr;
    return probe ? GetProbeToleranceScore(probe, recipe, speedRatio, kelvin) : 0;
}

bool CPredictor::CreateDefaultTolerances()
{
    // The old bands go first, so after a failure the predictor has none rather than bands of
    // another profile.
    DeleteTolerances();
    const CCharacterizedOven* oven = GetCharacterizedOven();
    const CProbeResult* ideal = m_idealProfile ? m_idealProfile->GetIdealTrace() : nullptr;
    if (!oven || !ideal)
        return false;
    const int peakZone = GetPeakMetaZone(ideal);
    if (peakZone < 0)
        return false;
    const int n = oven->GetMetaZoneCount();
    // The shares add up to the whole weight: both bands of the zones up to the peak take a full
    // share, those behind it half. With 7 zones, peak zone 4 and weight 12, a share is 12 / 12 =
    // 1, and 5 * 2 * 1 + 2 * 2 * 0.5 = 12.
    const double share = GetToleranceWeight() / (peakZone + n + 1);
    for (int i = 0; i < n; ++i) {
        const double weight = i <= peakZone ? share : share / 2;
        m_tolerances.push_back(MakeZoneBand(GetMetaZoneEndTemperature(ideal, i), m_defaultEntryTolerance, weight));
        m_tolerances.push_back(MakeZoneBand(GetZoneEndTemperature(ideal, i), m_defaultExitTolerance, weight));
    }
    return true;
}

bool CPredictor::WidenZoneTolerances(int zone)
{
    CPredictionTolerances* meta = GetMetaZoneTolerance(zone);
    CPredictionTolerances* exit = GetZoneTolerance(zone);
    if (!meta || !exit)
        return false;
    // Both bands are widened before the results are combined. Calling Widen inside the && would
    // skip the second band whenever the first one failed.
    const bool first = meta->Widen();
    const bool second = exit->Widen();
    return first && second;
}
