// Validation of artefact runs, their agreement with each other, and the
// alignment that puts each run's oven entry at the start of the sample axis.
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/oven/characterized_oven.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// The index of the highest valid value (the first of equal maxima) within
// first..last; -1 when there is none.
int HighestSample(const CProbeResult* probe, int first, int last)
{
    // Stays -1 when probe is null, when the range is empty and when the range holds nothing but
    // unset samples, so callers must test the result before using it as an index.
    int best = -1;
    double value = 0;
    for (int i = std::max(first, 0); probe && i <= last && i < probe->GetSampleCount(); ++i)
    {
        const double v = probe->GetValue(static_cast<unsigned>(i));
        if (IsUnsetSample(v))
            continue;
        // The best < 0 test accepts the first valid value whatever its sign, so the initial 0 in
        // value never competes with an all-negative trace.
        if (best < 0 || v > value)
        {
            best = i;
            value = v;
        }
    }
    return best;
}

// Cuts probe 0 of a run to the passage through the oven: from one sample
// before the entrance sample to the oven length at the line speed after it.
void CutToOven(CVekfile* run, int entry, double length, double speed)
{
    CProbeResult* p0 = run ? run->GetProbeResult(0) : nullptr;
    if (!p0 || p0->GetSampleCount() == 0 || speed <= 0)
        return;
    // Lengths are in millimetres and the interval in milliseconds, so speed has to be in
    // millimetres per millisecond for length / speed / dt to be a sample count.
    const double dt = p0->GetSegmentInterval(0).GetMillisecondsAsDouble();
    if (dt <= 0)
        return;
    const int first = std::max(entry - 1, 0);
    // With entry 40, length 3000, speed 0.01 and dt 500 the passage takes 600 samples, which keeps
    // samples 39 to 641, or up to the end of a shorter trace.
    const int last = std::min(entry + static_cast<int>(length / speed / dt) + 1, p0->GetSampleCount() - 1);
    // An entry at or beyond the end of the trace leaves the probe uncut.
    if (last > first)
        p0->Crop(first, last);
}
}  // namespace

// The first check that fails sets the error and ends the validation. The order matters: the probe
// count is proved before the probes are fetched, and the probes before their samples are counted.
BOOL CCharacterizedOven::ValidateArtefactRun(const CVekfile* run)
{
    m_error.Clear();
    if (!run)
    {
        SetError(5);
        return FALSE;
    }
    if (run->GetProbeCount() < 3)
    {
        SetError(8);
        return FALSE;
    }
    for (int p = 0; p < 3; ++p)
        if (!run->GetProbeResult(p))
        {
            SetError(5);
            return FALSE;
        }
    for (int p = 0; p < 3; ++p)
        if (run->GetProbeResult(p)->GetValidSampleCount() < 20)
        {
            SetError(7);
            return FALSE;
        }
    CRecipe* recipe = run->GetRecipe();
    if (!recipe)
    {
        SetError(5);
        return FALSE;
    }
    // No code is set here when the recipe is refused, unlike at the other exits.
    if (!ValidateRecipe(recipe, FALSE))
        return FALSE;
    double speed = 0;
    if (!run->GetLineSpeed(speed, 0))
    {
        SetError(2);
        return FALSE;
    }
    return TRUE;
}

BOOL CCharacterizedOven::GetPeakPositionPercent(const CVekfile* run, double* percent) const
{
    *percent = DBL_MAX;
    const CProbeResult* p0 = run ? run->GetProbeResult(0) : nullptr;
    if (!p0 || p0->GetSampleCount() == 0)
        return FALSE;
    int first = 0;
    int last = 0;
    // Without a usable pair of event marks the whole trace is searched for the peak.
    if (!p0->FindEventMarkPair(first, last, 1, 0.0))
    {
        first = 0;
        last = p0->GetSampleCount() - 1;
    }
    const int d = HighestSample(p0, first, last);
    if (d < 0 || last <= first)
        return FALSE;
    *percent = d * 100.0 / (last - first);
    return TRUE;
}

// Compares each further run, and the candidate if there is one, with run 0 only. Two later runs
// can therefore differ from each other by up to twice the tolerance.
BOOL CCharacterizedOven::CheckArtefactRunConsistency(const CVekfile* candidate) const
{
    // Once the runs are aligned nothing is compared any more, and even a null candidate gives
    // TRUE.
    if (m_aligned)
        return TRUE;
    // The first run has nothing to be compared with, so any candidate that exists is accepted.
    if (GetArtefactRunCount() == 0)
        return candidate ? TRUE : FALSE;
    double speed0 = 0;
    double peak0 = 0;
    const CVekfile* run0 = GetArtefactRun(0);
    if (!run0->GetLineSpeed(speed0, 0) || !GetPeakPositionPercent(run0, &peak0))
        return FALSE;
    std::vector<const CVekfile*> runs;
    for (int r = 1; r < GetArtefactRunCount(); ++r)
        runs.push_back(GetArtefactRun(r));
    if (candidate)
        runs.push_back(candidate);
    for (const CVekfile* run : runs)
    {
        double speed = 0;
        double peak = 0;
        // The speed may deviate by 1 percent of run 0's speed and the peak by 30 percentage
        // points: with run 0 at 0.0100 and 60 percent, a run at 0.0102 fails on speed and one
        // peaking at 95 percent fails on position.
        if (!run->GetLineSpeed(speed, 0) || std::fabs(speed - speed0) > 0.01 * std::fabs(speed0) ||
            !GetPeakPositionPercent(run, &peak) || std::fabs(peak - peak0) > 30)
            return FALSE;
    }
    return TRUE;
}

// Only a is compared with the others, never b with c: 200, 203 and 197 pass although the last two
// are 6 apart. An unset a, or an unset partner, counts as consistent.
BOOL CCharacterizedOven::AreTemperaturesConsistent(double a, double b, double c) const
{
    if (IsUnsetSample(a))
        return TRUE;
    for (double other : {b, c})
        if (!IsUnsetSample(other) && std::fabs(other - a) > 3.0)
            return FALSE;
    return TRUE;
}

BOOL CCharacterizedOven::HasSameZoneTemperatures(const CVekfile* run, const CRecipe* recipe) const
{
    // Both recipes must have exactly this oven's zone count, because the loop below uses one zone
    // number for all three.
    const CRecipe* own = run ? run->GetRecipe() : nullptr;
    if (!own || !recipe || own->GetOvenSettings().GetZoneCount() != GetZoneCount() ||
        recipe->GetOvenSettings().GetZoneCount() != GetZoneCount())
        return FALSE;
    for (int z = 1; z <= InnerZoneCount(); ++z)
    {
        // Set temperatures of unheated zones are ignored, so recipes that differ only there still
        // count as equal.
        if (!IsHeatedInnerZone(z))
            continue;
        CDegreesC a;
        CDegreesC b;
        CDegreesC unused;
        if (!own->GetOvenSettings().GetZoneTemperatures(z, a, unused) ||
            !recipe->GetOvenSettings().GetZoneTemperatures(z, b, unused) ||
            std::fabs(a.GetCelsius() - b.GetCelsius()) > 1e-7)
            return FALSE;
    }
    return TRUE;
}

// Works in three passes: find a known zone start in each run, give all runs one line speed, then
// cut every run to its passage through the oven. Runs that lack the needed data are skipped, and
// the result is TRUE even then.
BOOL CCharacterizedOven::AlignArtefactRuns()
{
    if (m_aligned)
        return TRUE;
    // Set before the work and not taken back below, so the cut happens at most once. A second pass
    // would crop traces that are already cropped.
    m_aligned = 1;
    // The oven entrance becomes sample 0 of the aligned runs.
    auto dropEnds = [](COven* oven) {
        if (!oven || oven->GetZoneCount() < 2)
            return;
        // The end zones get length 0 instead of being removed, so zone numbers stay valid and zone
        // 1 remains the first inner zone.
        oven->GetZone(0)->SetLength(CMillimeters(0.0, 0));
        oven->GetZone(oven->GetZoneCount() - 1)->SetLength(CMillimeters(0.0, 0));
        oven->RecalculateZonePositions();
        oven->SetLengthFromZones();
    };
    // From here on ZoneLength(0) is 0, so GetEntrySampleCount gives 0 and the axis functions place
    // the oven entrance at sample 0.
    dropEnds(this);
    // Per run: the sample of probe 0 found at the start of a zone, and that
    // zone; -1 for a run left unaligned.
    struct Found
    {
        int sample = -1;
        int zone = -1;
    };
    std::vector<Found> found(static_cast<std::size_t>(GetArtefactRunCount()));
    bool failed = false;
    double speed = 0;
    for (int r = 0; r < GetArtefactRunCount(); ++r)
    {
        CVekfile* run = GetArtefactRun(r);
        CVekfile* recorded = GetRecordedArtefactRun(r);
        dropEnds(run->GetOven());
        CProbeResult* working = run->GetProbeResult(0);
        CProbeResult* original = recorded ? recorded->GetProbeResult(0) : nullptr;
        // A skipped run keeps sample -1 but does not set failed, so it does not push the other
        // runs into the fallback.
        if (!working || !original)
            continue;
        run->SetStartTimes(CMilliseconds(0));
        working->ReplaceEventMarks();
        original->ReplaceEventMarks();
        std::vector<int> peaks;
        std::vector<int> troughs;
        std::vector<double> rates;
        BOOL steep = FALSE;
        Found& f = found[static_cast<std::size_t>(r)];
        double runSpeed = 0;
        // The best zone match is tried only when the zone transitions give no entry; both start
        // from the peaks found first.
        const bool ok = FindPeaksAndTroughs(run, &peaks, &troughs, &rates, &steep) &&
                        (FindEntryByZoneTransitions(run, peaks, troughs, rates, steep, &f.sample, &f.zone, &runSpeed) ||
                         FindEntryByBestZoneMatch(run, peaks, &f.sample, &f.zone, &runSpeed));
        if (!ok)
        {
            failed = true;
            // Drops whatever the unsuccessful searches left in f, and the run's stored line speed
            // is used instead of a found one.
            f = Found{};
            run->GetLineSpeed(runSpeed, 0);
        }
        // Run 0 decides the speed for all runs and their recorded copies.
        if (r == 0)
            speed = runSpeed;
    }
    for (int r = 0; r < GetArtefactRunCount(); ++r)
    {
        CVekfile* run = GetArtefactRun(r);
        CVekfile* recorded = GetRecordedArtefactRun(r);
        run->SetLineSpeed(speed, 0);
        if (recorded)
            recorded->SetLineSpeed(speed, 0);
    }
    // Needs a loop of its own: failed can still be raised by the last run, and it decides the
    // method for every run, so that all are aligned in the same way.
    for (int r = 0; r < GetArtefactRunCount(); ++r)
    {
        CVekfile* run = GetArtefactRun(r);
        CVekfile* recorded = GetRecordedArtefactRun(r);
        const CRecipe* recipe = run->GetRecipe();
        CProbeResult* p0 = run->GetProbeResult(0);
        const CProbeResult* p2 = run->GetProbeResult(2);
        if (!recipe || !p0 || !p2 || speed <= 0)
            continue;
        const double dt = p0->GetSegmentInterval(0).GetMillisecondsAsDouble();
        int sample = -1;
        int zone = -1;
        if (failed)
        {
            // By the radiation sensor: its peak lies at the end of the
            // recipe's hottest zone block.
            int firstHottest = 0;
            int lastHottest = 0;
            sample = HighestSample(p2, 0, p2->GetSampleCount() - 1);
            if (!recipe->FindHottestZones(firstHottest, lastHottest) || sample < 0)
                continue;
            // The memo is placed before the shift, because sample is still an index into probe 2
            // here.
            run->AddMemoAtSample(2, sample, "black peak");
            const int offset = GetProbeOffsetSamples(run, 2, speed);
            // The offset is subtracted only while the result stays above 0; otherwise the peak
            // sample is used unshifted.
            if (offset < sample)
                sample -= offset;
            // The end of the hottest block is the start of the zone after it: a block of zones 5
            // to 6 gives zone 7. The clamp stops at the exit zone.
            zone = std::min(lastHottest + 1, GetZoneCount() - 1);
        }
        else
        {
            // The sample marks the start of zone, so taking off the travel time to that start
            // gives the entrance: sample 700 at a zone starting at 3000 mm, with speed 0.01 and dt
            // 500, gives 700 - 600 = 100.
            sample = found[static_cast<std::size_t>(r)].sample;
            zone = found[static_cast<std::size_t>(r)].zone;
            if (sample < 0)
                continue;
            run->AddMemoAtSample(0, sample, "zone");
        }
        // A run recorded from inside the oven starts at the entrance: the
        // start time is never before the first sample.
        const int entrySample = std::max(0, sample - static_cast<int>(ZoneStart(zone) / speed / dt));
        const double length = GetOverallLength(1, 0).GetMillimeters();
        // The working run and its recorded copy are cut with the same entry sample, length and
        // speed, which keeps their samples matched.
        CutToOven(run, entrySample, length, speed);
        if (recorded && recorded->GetProbeResult(0) && recorded->GetProbeResult(0)->GetSampleCount() > 0)
            CutToOven(recorded, entrySample, length, speed);
        run->SetStartTimes(CMilliseconds(0));
    }
    return TRUE;
}

BOOL CCharacterizedOven::SetArtefactRunStartTime(int index, const CMilliseconds& time)
{
    CVekfile* run = GetArtefactRun(index);
    if (!run)
        return FALSE;
    for (CVekfile* r : {run, GetRecordedArtefactRun(index)})
    {
        if (!r)
            continue;
        r->SetStartTimes(time);
        if (CProbeResult* p0 = r->GetProbeResult(0))
        {
            // Has to be read before ReplaceEventMarks, which changes the marks the span is taken
            // from.
            const int span = p0->GetEventMarkSpan();
            p0->ReplaceEventMarks();
            const double dt = p0->GetSegmentInterval(0).GetMillisecondsAsDouble();
            if (dt > 0 && span > 0)
            {
                // A time of 5000 ms at dt 500 starts at sample 10; with a span of 600 the crop
                // keeps samples 10 to 610, or up to the end of the trace. Negative times start at
                // sample 0.
                const int first = std::max(0, static_cast<int>(time.GetMillisecondsAsDouble() / dt));
                const int last = std::min(first + span, p0->GetSampleCount() - 1);
                if (last > first)
                    p0->Crop(first, last);
            }
        }
    }
    return TRUE;
}

// Subtracts an offset that runs linearly from a at first to b at last. With first 10, last 20, a =
// 4 and b = 0, sample 10 drops by 4, sample 15 by 2 and sample 20 by nothing. Invalid input leaves
// the series unchanged.
BOOL CCharacterizedOven::RemoveStep(CProbeResult* series, int first, double a, int last, double b) const
{
    CMeasurements* m = series ? series->GetMeasurements() : nullptr;
    if (!m || first < 0 || last <= first || last >= m->GetCount() || IsUnsetSample(a) || IsUnsetSample(b))
        return FALSE;
    for (int i = first; i <= last; ++i)
        m->SetValue(i, m->GetValue(i) - a + (i - first) * (a - b) / (last - first));
    // The values were written through the measurements, behind the back of the probe result, so
    // its cached data must be dropped.
    series->InvalidateCache();
    return TRUE;
}

// Needs the sample ranges stored by BuildMetaZones. Boundaries are handled from left to right, so
// each jump is measured against a zone that has already been shifted.
void CCharacterizedOven::RemoveZoneBoundarySteps(CProbeResult* series) const
{
    const CMeasurements* m = series ? series->GetMeasurements() : nullptr;
    if (!m)
        return;
    const int count = m->GetCount();
    for (int k = 0; k + 1 < GetMetaZoneCount(); ++k)
    {
        const int d = m_metaZones[static_cast<std::size_t>(k)].GetLastSampleIndex();
        if (d <= 0 || d + 1 >= count)
            continue;
        const double g = m->GetValue(d + 1) - m->GetValue(d);
        // A jump counts as a step only above 2 degrees and above the change just before it. For
        // 100, 101, 106 the jump is 5 against 1, so the whole next meta zone is lowered by 5;
        // equal a and b make the shift constant.
        if (std::fabs(g) > 2.0 && std::fabs(g) > std::fabs(m->GetValue(d) - m->GetValue(d - 1)))
            RemoveStep(series, d + 1, g, m_metaZones[static_cast<std::size_t>(k + 1)].GetLastSampleIndex(), g);
    }
}
