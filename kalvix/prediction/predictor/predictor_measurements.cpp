// Measurements of one probe trace: its peak, its time above a temperature,
// its value where the board leaves an oven zone and the zones that hold its
// peak and its threshold crossings.
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/predictor/prediction_tolerances.h"
#include "kalvix/prediction/predictor/predictor.h"

#include <cfloat>
#include <memory>

namespace
{
// One comparison covers every marker from kUnsetNoReading upwards. NaN compares false and so does
// not count as unset here.
bool IsNotSetValue(double v)
{
    return v >= kUnsetNoReading;
}
}  // namespace

// The strict comparison keeps the earliest of equal peaks: samples 100, 180, 180 give index 1.
// Unset samples are skipped, and a trace without any set sample returns false with index -1.
bool CPredictor::FindPeak(const CProbeResult* probe, double* value, int* index)
{
    *value = -DBL_MAX;
    *index = -1;
    const CMeasurements* m = probe ? probe->GetMeasurements() : nullptr;
    if (!m)
        return false;
    for (int i = 0; i < m->GetCount(); ++i)
    {
        const double v = m->GetValue(i);
        if (!IsNotSetValue(v) && v > *value)
        {
            *value = v;
            *index = i;
        }
    }
    return *index >= 0;
}

// False means there was nothing to measure: no measurements or an unset threshold. A trace that
// stays below the threshold returns true with 0 seconds and both indexes at -1, so callers must
// look at the indexes as well.
bool CPredictor::GetTimeAbove(const CProbeResult* probe, double threshold, double* seconds, int* first, int* last)
{
    *first = *last = -1;
    *seconds = 0;
    const CMeasurements* m = probe ? probe->GetMeasurements() : nullptr;
    if (!m || IsNotSetValue(threshold))
        return false;
    const int n = m->GetCount();
    for (int i = 0; i < n && *first < 0; ++i)
        if (!IsNotSetValue(m->GetValue(i)) && m->GetValue(i) >= threshold)
            *first = i;
    if (*first < 0)
        return true;
    // Searching backwards makes the span run from the first to the last sample at or above the
    // threshold, with any dip between them counted in. At an interval of 500 ms, indexes 10 to 29
    // are 20 samples, or 10 seconds.
    for (int i = n - 1; i >= *first && *last < 0; --i)
        if (!IsNotSetValue(m->GetValue(i)) && m->GetValue(i) >= threshold)
            *last = i;
    *seconds = (*last - *first + 1) * probe->GetSegmentInterval(0).GetMillisecondsAsDouble() / 1000.0;
    return true;
}

// DBL_MAX is the answer whenever no value can be worked out, so callers must tell it apart from a
// temperature.
double CPredictor::GetZoneEndValue(const CProbeResult* probe, int zone) const
{
    const CCharacterizedOven* oven = GetCharacterizedOven();
    if (!probe || !oven || zone >= oven->GetZoneCount())
        return DBL_MAX;
    // The distance to the zone's exit is the summed length of all zones up to and including it,
    // counted from zone 0.
    double length = 0;
    for (int z = 0; z <= zone; ++z)
        if (const CZone* found = oven->GetZone(z))
            length += found->GetLength().GetMillimeters();
    double speed = 0;
    CMilliseconds interval;
    if (!oven->GetLineSpeed(&speed) || speed <= 0 || !oven->GetCoefficientSampleInterval(&interval) ||
        interval.GetMilliseconds() <= 0)
        return DBL_MAX;
    const CMeasurements* m = probe->GetMeasurements();
    if (!m || m->GetCount() == 0)
        return DBL_MAX;
    // Millimetres divided by speed give milliseconds, and those divided by the interval give the
    // sample index. With 1500 mm, a speed of 0.03125 mm per ms and 500 ms samples, that is 48000
    // ms and index 96. A trace that ends earlier answers with its last sample.
    const int i = static_cast<int>(length / speed / interval.GetMillisecondsAsDouble());
    return m->GetValue(i < m->GetCount() ? i : m->GetCount() - 1);
}

// The peak's sample index is what leads to the zone; its temperature is not used. Without an oven,
// a peak or a zone for that sample the answer is -1.
int CPredictor::GetPeakZone(const CProbeResult* probe) const
{
    const CCharacterizedOven* oven = GetCharacterizedOven();
    double value = 0;
    int index = -1;
    int zone = -1;
    if (!oven || !FindPeak(probe, &value, &index) || !oven->FindZoneAtSample(index, &zone, 0))
        return -1;
    return zone;
}

bool CPredictor::GetThresholdZones(const CProbeResult* probe, double threshold, int* firstZone, int* lastZone) const
{
    *firstZone = *lastZone = -1;
    const CCharacterizedOven* oven = GetCharacterizedOven();
    double seconds = 0;
    int first = -1;
    int last = -1;
    if (!probe || IsNotSetValue(threshold) || !oven || !GetTimeAbove(probe, threshold, &seconds, &first, &last))
        return false;
    // Both lookups run before their results are joined, so one zone may be filled in although the
    // method returns false.
    const bool a = oven->FindZoneAtSample(first, firstZone, 0) != 0;
    const bool b = oven->FindZoneAtSample(last, lastZone, 0) != 0;
    return a && b;
}

bool CPredictor::AreZoneExitBandsMet(const CProbeResult* probe) const
{
    const CCharacterizedOven* oven = GetCharacterizedOven();
    if (!oven || !probe)
        return false;
    // Starting from false means that an oven without meta zones does not pass.
    bool met = false;
    for (int m = 0; m < oven->GetMetaZoneCount(); ++m)
    {
        // Odd tolerance indexes hold the exit bands: m = 0 reads band 1 for oven zone 1, and m = 2
        // reads band 5 for zone 3. MakeRecipeFromTargets takes its targets from the even indexes,
        // so the two must stay in step.
        const CPredictionTolerances* band = GetPredictionTolerance(2 * m + 1);
        if (!band)
            return false;
        // The trace must still be in kelvin at this point, as a sample of 453.15 is tested as 180
        // degrees. A run already converted to Celsius would be judged 273.15 too low.
        met = band->IsWithinLimits(GetZoneEndValue(probe, m + 1) - 273.15);
        if (!met)
            return false;
    }
    return met;
}

// With inPlace the given run itself is changed and returned. Otherwise it stays untouched and the
// caller owns the new run that comes back.
CVekfile* CPredictor::MakeRepresentativeRun(CVekfile* run, int first, int second, int third, bool inPlace)
{
    if (!run)
        return nullptr;
    // All three indexes are checked before anything is changed, so a bad index leaves the run
    // whole.
    for (int index : {first, second, third})
        if (!run->GetProbeResult(index))
            return nullptr;
    std::unique_ptr<CVekfile> copy;
    CVekfile* working = run;
    if (!inPlace)
    {
        copy.reset(CVekfile::CreateIndependentCopy(*run));
        working = copy.get();
    }
    // The probes are copied before RemoveAllProbes empties the run they come from. Their new order
    // is first, second, third, whatever their old positions were.
    std::unique_ptr<CProbeResult> probes[3];
    const int indexes[3] = {first, second, third};
    for (int k = 0; k < 3; ++k)
        if (const CProbeResult* source = working->GetProbeResult(indexes[k]))
            probes[k] = std::make_unique<CProbeResult>(*source);
    if (probes[0] && probes[1] && probes[2])
    {
        working->RemoveAllProbes();
        for (auto& probe : probes)
            working->AddProbeResult(probe.release());
    }
    else if (!inPlace)
        return nullptr;
    return inPlace ? run : copy.release();
}
