// Finding where an artefact run entered the oven from the shape of its air
// trace: the steep rises at zone entries (peaks) and falls at zone exits
// (troughs) are matched against the oven's zone lengths around the recipe's
// hottest zone block; and the trimming of a run to its marked span.
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/oven/characterized_oven.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// The main peak of a trace: the latest of its highest valid values, and the
// first sample 10 degC above its first valid value.
struct MainPeak
{
    // Both indices stay -1 while nothing qualifies; ReadEntryInputs relies on that to reject a
    // trace without a valid sample.
    int peak = -1;
    int rise = -1;
};

// One pass finds both indices. For 20, 25, 31, 40, 40 the rise is index 2, the first value at
// least 10 above 20, and the peak is index 4. A null probe returns both as -1.
MainPeak FindMainPeak(const CProbeResult* probe)
{
    MainPeak found;
    double best = 0;
    double first = 0;
    bool haveFirst = false;
    for (int i = 0; probe && i < probe->GetSampleCount(); ++i)
    {
        const double v = probe->GetValue(static_cast<unsigned>(i));
        if (IsUnsetSample(v))
            continue;
        if (!haveFirst)
        {
            first = v;
            haveFirst = true;
        }
        else if (found.rise < 0 && v - first >= 10.0)
            found.rise = i;
        // The comparison with >= moves the peak to the latest of equal maxima. The test for a
        // missing peak lets a trace of negative values set its first maximum, which the initial
        // best of 0 would otherwise block.
        if (found.peak < 0 || v >= best)
        {
            found.peak = i;
            best = v;
        }
    }
    return found;
}

// The last index in the sorted list below the value, -1 if none; the first
// above it, the list's size if none.
int LastBefore(const std::vector<int>& list, int value)
{
    // lower_bound stops at the first element not below the value, so an equal element is excluded:
    // in 10, 20, 30 the value 20 gives index 0. The list must be in ascending order.
    return static_cast<int>(std::lower_bound(list.begin(), list.end(), value) - list.begin()) - 1;
}

int FirstAfter(const std::vector<int>& list, int value)
{
    // upper_bound skips equal elements, so in 10, 20, 30 the value 20 gives index 2.
    return static_cast<int>(std::upper_bound(list.begin(), list.end(), value) - list.begin());
}

// What every entry search needs of a run: recipe, probe 0, interval, speed
// and main peak.
struct EntryInputs
{
    // Both pointers are borrowed from the run and stay usable no longer than the objects it hands
    // out.
    const CRecipe* recipe = nullptr;
    const CProbeResult* p0 = nullptr;
    // Sampling interval in milliseconds. The product dt * v is the oven length passed per sample,
    // the conversion between lengths and sample counts used by the searches below.
    double dt = 0;
    double v = 0;
    MainPeak main;
};

// On success dt and v are positive and the main peak exists, so callers divide by dt * v and index
// from the peak without further checks. After FALSE the structure may be partly filled and must
// not be used.
bool ReadEntryInputs(const CVekfile* run, EntryInputs* in)
{
    if (!run)
        return false;
    in->recipe = run->GetRecipe();
    in->p0 = run->GetProbeResult(0);
    if (!in->recipe || !in->p0 || in->p0->GetSampleIntervalCount() == 0 || !run->GetLineSpeed(in->v, 0) ||
        in->v <= 0)
        return false;
    in->dt = in->p0->GetSegmentInterval(0).GetMillisecondsAsDouble();
    in->main = FindMainPeak(in->p0);
    return in->dt > 0 && in->main.peak >= 0;
}
}  // namespace

// Searches backwards from the sample before from down to lowest, inclusive, with both ends
// confined to the vector. In 1, 5, 2, 8 with from 3, lowest 0 and limit 3 the result is index 2.
// Callers must handle -1.
int CCharacterizedOven::FindLastBelow(const std::vector<double>& values, int from, int lowest, double limit)
{
    for (int i = std::min(from, static_cast<int>(values.size())) - 1; i >= std::max(lowest, 0); --i)
        if (values[static_cast<std::size_t>(i)] < limit)
            return i;
    return -1;
}

// Fills the transition lists that the entry searches work on, and also writes memos P0, T0 and so
// on into the run, hence the non-const parameter. The rates are those of the last search made, so
// they match the returned lists. *steep can already be TRUE when the result is FALSE.
BOOL CCharacterizedOven::FindPeaksAndTroughs(CVekfile* run, std::vector<int>* peaks, std::vector<int>* troughs,
                                             std::vector<double>* rates, BOOL* steep) const
{
    peaks->clear();
    troughs->clear();
    rates->clear();
    *steep = FALSE;
    const CProbeResult* p0 = run ? run->GetProbeResult(0) : nullptr;
    if (!p0)
        return FALSE;
    auto find = [&](int fine) {
        double* derivative = nullptr;
        int derivatives = 0;
        int samples = 0;
        // The search allocates the derivative array and hands it over; it is copied into rates and
        // released with delete[] before the lambda returns. A null array leaves rates empty.
        p0->FindPeaksAndValleys(*peaks, *troughs, derivative, derivatives, samples, fine);
        rates->assign(derivative, derivative + (derivative ? derivatives : 0));
        delete[] derivative;
    };
    find(0);
    if (peaks->empty() || troughs->empty())
        return FALSE;
    const int count = static_cast<int>(rates->size());
    auto rateAt = [&](int i) { return i >= 0 && i < count ? (*rates)[static_cast<std::size_t>(i)] : 0.0; };
    double mean = 0;
    for (int p : *peaks)
        mean += rateAt(p);
    mean /= static_cast<double>(peaks->size());
    // The mean rate at the peaks chooses how they are moved to the start of their rise: a limit
    // per peak for steep traces, or one common limit for gentle ones.
    if (mean > 2.4)
    {
        // Steep: the finer search, each peak moved back to where the rise
        // was below half the rise at the peak.
        *steep = TRUE;
        find(1);
        if (peaks->empty() || troughs->empty())
            return FALSE;
        for (int& p : *peaks)
        {
            // Each peak is judged by its own rate: one with rate 6 moves back to the nearest
            // earlier sample below 3, looking at most 51 samples back. If there is none, the peak
            // stays.
            const int at = FindLastBelow(*rates, p, p - 51, rateAt(p) / 2);
            if (at >= 0)
                p = at;
        }
    }
    else
    {
        for (int& p : *peaks)
        {
            // Passing p + 1 includes the peak itself in the search. With a mean of 2 the limit is
            // 0.4; if sample 40 is the nearest one below it, a peak at 45 moves to 41, the first
            // sample of the rise. If the peak itself is already below the limit, it stays. The
            // tiny addend keeps the limit above zero when the mean is zero.
            const int at = FindLastBelow(*rates, p + 1, p - 100, mean / 5 + 1e-12);
            if (at >= 0 && at < p)
                p = at + 1;
        }
    }
    // Moving the peaks may have changed their order, and LastBefore does a binary search that
    // needs them ascending. Sorting before the memos also makes the P numbers follow time.
    std::sort(peaks->begin(), peaks->end());
    char text[16];
    for (std::size_t i = 0; i < peaks->size(); ++i)
    {
        std::snprintf(text, sizeof text, "P%d", static_cast<int>(i));
        run->AddMemoAtSample(0, (*peaks)[i], text);
    }
    for (std::size_t i = 0; i < troughs->size(); ++i)
    {
        std::snprintf(text, sizeof text, "T%d", static_cast<int>(i));
        run->AddMemoAtSample(0, (*troughs)[i], text);
    }
    return TRUE;
}

// Gives the span of the hottest zone block as sample offsets from the oven entry, not as indices
// into a trace. A block starting at 2000 mm and 600 mm long, with dt 500 ms and v 0.02 mm/ms,
// covers 10 mm per sample and gives 200 to 260.
BOOL CCharacterizedOven::GetPeakZoneSampleRange(const CRecipe* recipe, double v, double dt, int* first,
                                                int* last) const
{
    int a = 0;
    int b = 0;
    if (!recipe || v <= 0 || dt <= 0 || !recipe->FindHottestZones(a, b))
        return FALSE;
    double length = 0;
    for (int z = a; z <= b; ++z)
        length += ZoneLength(z);
    *first = static_cast<int>(ZoneStart(a) / (dt * v));
    *last = *first + static_cast<int>(length / (dt * v));
    return TRUE;
}

// Tests the assumption that the run entered the given zone at the given sample. It works back to
// the oven entry and asks whether the main peak then falls in the hottest block, and, when that
// block has several zones, whether the air fits the setpoint there.
BOOL CCharacterizedOven::CheckZoneEntry(const CVekfile* run, int firstHottest, int lastHottest, int mainPeak,
                                        int sample, int zone) const
{
    EntryInputs in;
    if (!ReadEntryInputs(run, &in))
        return FALSE;
    const double step = in.dt * in.v;
    // With 10 mm per sample, a zone starting at 1000 mm and reached at sample 150 puts the oven
    // entry at sample 50. A main peak at 280 is then at offset 230, inside a range of 200 to 260.
    const int entry = sample - static_cast<int>(ZoneStart(zone) / step);
    int first = 0;
    int last = 0;
    if (!GetPeakZoneSampleRange(in.recipe, in.v, in.dt, &first, &last))
        return FALSE;
    const int at = mainPeak - entry;
    if (at < first || at > last)
        return FALSE;
    if (lastHottest <= firstHottest)
        return TRUE;
    for (int z = firstHottest; z <= lastHottest; ++z)
    {
        const double start = ZoneStart(z) / step;
        const double end = (ZoneStart(z) + ZoneLength(z)) / step;
        // Zones are half-open so that a peak on a border belongs to the later one. The last zone
        // has no upper test, since the range check above already bounds the offset and rounding
        // could otherwise leave it without a zone.
        if (at < start || (at >= end && z < lastHottest))
            continue;
        const int middle = entry + static_cast<int>((ZoneStart(z) + ZoneLength(z) / 2) / step);
        if (middle < 0 || middle >= in.p0->GetSampleCount())
            return FALSE;
        const double air = in.p0->GetValue(static_cast<unsigned>(middle));
        // The zone's representative set temperature: the mean of its lower
        // and upper heaters when both are set.
        CDegreesC set;
        if (!in.recipe->GetOvenSettings().GetZoneSetpoint(z, set))
            return FALSE;
        // Air more than 3 degrees above the setpoint at the zone's middle speaks against the
        // match. An unset sample proves nothing and is accepted.
        return IsUnsetSample(air) || air <= set.GetCelsius() + 3.0 ? TRUE : FALSE;
    }
    return TRUE;
}

// Looks for a rise before the main peak and a fall after it whose distance equals the length of
// the recipe's peak window, trying one, two and then three zones. The outputs are written as soon
// as a pass succeeds, before the final cross-check, so they count only when the result is TRUE.
BOOL CCharacterizedOven::FindEntryByZoneTransitions(const CVekfile* run, const std::vector<int>& peaks,
                                                    const std::vector<int>& troughs, const std::vector<double>& rates,
                                                    BOOL steep, int* entry, int* zone, double* speed) const
{
    EntryInputs in;
    int firstHot = 0;
    int lastHot = 0;
    if (!ReadEntryInputs(run, &in) || !in.recipe->FindHottestZones(firstHot, lastHot))
        return FALSE;
    // The search starts from the two transitions that enclose the main peak most closely and
    // widens from there. Without one on each side no distance can be measured.
    const int startPeak = LastBefore(peaks, in.main.peak);
    const int startTrough = FirstAfter(troughs, in.main.peak);
    const int count = static_cast<int>(rates.size());
    auto rate = [&](int i) { return i >= 0 && i < count ? rates[static_cast<std::size_t>(i)] : 0.0; };
    if (startPeak < 0 || startTrough >= static_cast<int>(troughs.size()))
        return FALSE;
    const int zones = in.recipe->GetOvenSettings().GetZoneCount();

    // One pass for a window of p + 1 zones. It sets the outputs just before returning true and
    // leaves them alone otherwise.
    auto tryPass = [&](int p, int preferLower) -> bool {
        int found = 0;
        int tie = 0;
        const int z = in.recipe->FindPeakWindow(p + 1, preferLower, found, tie);
        if (z < 0)
            return false;
        double length = 0;
        for (int k = z; k <= z + p && k < zones; ++k)
            length += ZoneLength(k);
        // A tenth of the mean zone length in the window. Two zones of 300 mm give length 600,
        // tolerance 30 and wide 90, so the search gives up on distances above 630, or above 690
        // for a steep trace.
        const double tolerance = length / (10.0 * (p + 1));
        const double wide = 3 * tolerance;
        const double upper = length + (steep ? wide : tolerance);
        bool byTrough = false;
        int pi = startPeak;
        int ti = startTrough;
        while (ti < static_cast<int>(troughs.size()) && pi >= 0)
        {
            const int peak = peaks[static_cast<std::size_t>(pi)];
            const int trough = troughs[static_cast<std::size_t>(ti)];
            const double distance = (trough - peak) * in.dt * in.v;
            // An exact enough distance is not sufficient: the peak must also place the main peak
            // in the hottest block, or a pair of unrelated transitions of the right spacing would
            // be taken.
            if (IsWithinTolerance(distance, length, tolerance) && CheckZoneEntry(run, firstHot, lastHot, in.main.peak, peak, z))
            {
                *entry = peak;
                *zone = z;
                *speed = in.v;
                return true;
            }
            // Steep traces get a second chance at three times the tolerance, provided the rates
            // show that the measured and the expected transition lie on the same flank.
            if (steep && std::fabs(distance - length) <= wide)
            {
                const int ls = static_cast<int>(length / (in.dt * in.v));
                // Where the rise would have to be for this trough if the length were exact. With
                // peak 100, trough 168 and 60 samples of length, k is 108.
                const int k = trough - ls;
                bool rising = true;
                // The rate must be positive all the way between the found and the expected rise.
                // The upper bound stops at the last rate, because rate() returns 0 beyond it and
                // would fail the test.
                for (int i = std::min(peak, k); rising && i <= std::min(std::max(peak, k), count - 1); ++i)
                    rising = rate(i) > 0;
                // Beyond the last rate the fall cannot be confirmed.
                bool falling = true;
                for (int i = std::min(trough, peak + ls); falling && i <= std::max(trough, peak + ls); ++i)
                    falling = i < count && rate(i) < 0;
                if (rising && falling)
                {
                    // The disagreement is split: peak 100 and k 108 give 104. The moved entry has
                    // to pass CheckZoneEntry again, and the speed is then taken from the corrected
                    // span instead of the recorded one.
                    const int newPeak = peak + (k - peak) / 2;
                    if (CheckZoneEntry(run, firstHot, lastHot, in.main.peak, newPeak, z))
                    {
                        const int newTrough = trough - (k - newPeak) / 2;
                        *entry = newPeak;
                        *zone = z;
                        *speed = length > 0 && newTrough > newPeak ? length / (in.dt * (newTrough - newPeak)) : in.v;
                        return true;
                    }
                }
            }
            // The walk has two phases. First the trough is fixed and the peak goes back in time;
            // once that distance is too long or the peaks run out, the peak returns to startPeak
            // and the trough moves on. In this second phase an excessive distance ends the pass,
            // as later troughs lie farther away.
            if (byTrough)
            {
                if (distance > upper)
                    return false;
                ++ti;
                pi = startPeak;
            }
            else if (distance > upper || pi == 0)
            {
                byTrough = true;
                ++ti;
                pi = startPeak;
            }
            else
                --pi;
        }
        return false;
    };

    bool found = false;
    for (int p = 0; p < 3 && !found; ++p)
    {
        found = tryPass(p, 0);
        // When two-zone windows tie, the pass above tried one of them, so the other preference
        // gets its turn before three zones are tried. The window is queried again because tryPass
        // keeps its tie flag to itself.
        if (!found && p == 1)
        {
            int blockCount = 0;
            int tie = 0;
            in.recipe->FindPeakWindow(2, 0, blockCount, tie);
            if (tie)
                found = tryPass(p, 1);
        }
    }
    if (!found)
        return FALSE;
    int exitSample = 0;
    int exitZone = 0;
    double exitSpeed = 0;
    // Cross-check against an earlier transition, if one is found: the distance travelled between
    // the two must be within an eighth of the distance between their zones. For 800 mm that is 700
    // to 900. Without such a transition the match stands unchecked.
    if (FindExitZone(run, peaks, *zone, &exitSample, &exitZone, &exitSpeed))
    {
        const double d = ZoneStart(*zone) - ZoneStart(exitZone);
        const double measured = in.dt * (*entry - exitSample) * in.v;
        if (measured < d - d / 8 || measured > d + d / 8)
            return FALSE;
    }
    return TRUE;
}

// Looks among the peaks before the last one ahead of the main peak for a transition into a zone
// before entryZone. Later peaks and higher zones are tried first, and the first pair consistent
// with the main peak wins.
BOOL CCharacterizedOven::FindExitZone(const CVekfile* run, const std::vector<int>& peaks, int entryZone, int* sample,
                                      int* zone, double* speed) const
{
    EntryInputs in;
    int first = 0;
    int last = 0;
    if (!ReadEntryInputs(run, &in) || !GetPeakZoneSampleRange(in.recipe, in.v, in.dt, &first, &last))
        return FALSE;
    const int qi = LastBefore(peaks, in.main.peak);
    if (qi < 0)
        return FALSE;
    const int q = peaks[static_cast<std::size_t>(qi)];
    for (int pi = qi - 1; pi >= 0; --pi)
    {
        const int peak = peaks[static_cast<std::size_t>(pi)];
        for (int z = entryZone - 1; z >= 0; --z)
        {
            const int implied = peak - static_cast<int>(ZoneStart(z) / in.v / in.dt);
            // The implied oven entry must put the main peak inside the hottest block. With the
            // main peak at 280 and offsets 200 to 260, entries from 20 to 80 are allowed.
            if (implied < in.main.peak - last || implied > in.main.peak - first)
                continue;
            *sample = peak;
            *zone = z;
            double length = 0;
            // The lengths from z up to, but not including, entryZone are the way between the two
            // zone starts; divided by the time from this peak to q they give the measured speed.
            // If no positive span results, the run's own speed is used.
            for (int k = z; k < entryZone; ++k)
                length += ZoneLength(k);
            *speed = length > 0 && q > peak ? length / (in.dt * (q - peak)) : in.v;
            return TRUE;
        }
    }
    return FALSE;
}

// Collects each pairing of a peak with a zone that keeps the main peak within the hottest block,
// so one peak can appear with several zones. The pairs keep the order of the peaks, which
// FindEntryByBestZoneMatch relies on when it compares a pair with those after it.
BOOL CCharacterizedOven::FindZoneTransitionCandidates(const CVekfile* run, const std::vector<int>& peaks,
                                                      std::vector<std::pair<int, int>>* candidates) const
{
    candidates->clear();
    EntryInputs in;
    int first = 0;
    int last = 0;
    if (!ReadEntryInputs(run, &in) || !GetPeakZoneSampleRange(in.recipe, in.v, in.dt, &first, &last))
        return FALSE;
    for (int peak : peaks)
        for (int z = 1; z <= InnerZoneCount(); ++z)
        {
            const int implied = peak - static_cast<int>(ZoneStart(z) / (in.dt * in.v));
            if (implied >= in.main.peak - last && implied <= in.main.peak - first)
                candidates->emplace_back(peak, z);
        }
    return candidates->empty() ? FALSE : TRUE;
}

// Chooses the pairing that most later pairings agree with. Each one is compared with those of a
// later peak in a later zone, by distance travelled against distance between the zone starts.
BOOL CCharacterizedOven::FindEntryByBestZoneMatch(const CVekfile* run, const std::vector<int>& peaks, int* entry,
                                                  int* zone, double* speed) const
{
    EntryInputs in;
    std::vector<std::pair<int, int>> candidates;
    if (!ReadEntryInputs(run, &in) || !FindZoneTransitionCandidates(run, peaks, &candidates))
        return FALSE;
    int best = -1;
    int bestCount = 0;
    double bestError = 0;
    for (std::size_t c = 0; c < candidates.size(); ++c)
    {
        const auto [a, i] = candidates[c];
        int confirmations = 0;
        double error = 0;
        for (std::size_t d = c + 1; d < candidates.size(); ++d)
        {
            const auto [b, j] = candidates[d];
            // Two pairings of the same peak cannot confirm each other, and a later peak must
            // belong to a later zone. This also keeps the divisor j - i below at least 1.
            if (b == a || j <= i)
                continue;
            const double oven = ZoneStart(j) - ZoneStart(i);
            const double measured = (b - a) * in.dt * in.v;
            // The tolerance is 5 percent divided by the number of zones between: 15 mm for
            // neighbours 300 mm apart, and again 15 mm for zones 600 mm and two steps apart. Long
            // distances thus earn no extra slack.
            if (std::fabs(measured - oven) <= oven * 5.0 / (j - i) / 100.0)
            {
                ++confirmations;
                error += std::fabs(oven - measured);
            }
        }
        if (confirmations == 0)
            continue;
        error /= confirmations;
        // More confirmations win; with equal counts the smaller mean error decides, and on a full
        // tie the earlier candidate stays.
        if (confirmations > bestCount || (confirmations == bestCount && error < bestError))
        {
            best = static_cast<int>(c);
            bestCount = confirmations;
            bestError = error;
        }
    }
    if (best < 0)
        return FALSE;
    *entry = candidates[static_cast<std::size_t>(best)].first;
    *zone = candidates[static_cast<std::size_t>(best)].second;
    *speed = in.v;
    return TRUE;
}

// Converts the probe's X position into samples at the given speed: 50 mm at 0.02 mm/ms and 500 ms
// per sample gives 5. Fractions are cut off. 0 is also the answer for probes other than 1 and 2
// and for missing data, so it does not prove that the position is zero.
int CCharacterizedOven::GetProbeOffsetSamples(const CVekfile* run, int probe, double speed) const
{
    if (!run || (probe != 1 && probe != 2) || speed <= 0)
        return 0;
    const CProbeResult* p0 = run->GetProbeResult(0);
    const CProduct* product = run->GetProduct();
    const CProbeMapEntry* entry = product ? product->GetProbeMapEntry(probe) : nullptr;
    if (!p0 || !entry || p0->GetSampleIntervalCount() == 0)
        return 0;
    const double dt = p0->GetSegmentInterval(0).GetMillisecondsAsDouble();
    return dt > 0 ? static_cast<int>(entry->GetX().GetMillimeters() / speed / dt) : 0;
}

BOOL CCharacterizedOven::IsZoneMatchPlausible(const CVekfile* run, int probe) const
{
    const CProbeResult* p = run ? run->GetProbeResult(probe) : nullptr;
    const CRecipe* recipe = run ? run->GetRecipe() : nullptr;
    double v = 0;
    int firstHot = 0;
    int lastHot = 0;
    if (!p || !recipe || !run->GetLineSpeed(v, 0) || v <= 0 || !recipe->FindHottestZones(firstHot, lastHot))
        return FALSE;
    CMilliseconds duration;
    int rise = 0;
    int peak = 0;
    if (!p->GetRiseToPeakTime(duration, rise, peak) || duration.GetMillisecondsAsDouble() <= 0)
        return FALSE;
    // The peak is taken to occur in the middle of the last hottest zone. For 2800 mm reached in
    // 140000 ms the implied speed is 0.02 mm/ms; against a recorded 0.023 the difference 0.003 is
    // under 0.023 / 7, so the match is plausible.
    const double distance = ZoneStart(lastHot) + ZoneLength(lastHot) / 2;
    const double implied = distance / duration.GetMillisecondsAsDouble();
    return std::fabs(implied - v) <= std::max(implied, v) / 7 ? TRUE : FALSE;
}

// Cuts the series to the samples strictly between its two event marks and brings it to the sample
// count of the first artefact run. first and last return the kept span in indices from before the
// cut, which AlignRunToArtefact needs for the other probes.
BOOL CCharacterizedOven::TrimToMarkedSpan(CProbeResult* series, int* first, int* last) const
{
    const CProbeResult* reference = ArtefactProbe(0, 0);
    if (!series || !reference || !series->GetMeasurements() ||
        !series->FindEventMarkPair(*first, *last, 1, 0.0) || *last - *first < 2)
        return FALSE;
    // The marked samples themselves are dropped. The required gap of 2 ensures that one sample
    // remains: marks at 10 and 12 leave 11 to 11.
    ++*first;
    --*last;
    const CMilliseconds dt = series->GetSegmentInterval(0);
    series->Crop(*first, *last);
    if (series->GetSampleCount() != reference->GetSampleCount())
        series->ResampleToPointsInPlace(reference->GetSampleCount(), dt, 1);
    return TRUE;
}

// Trims probe 0 by its marks, then cuts the other probes to the same stretch of time. It changes
// the run in place.
BOOL CCharacterizedOven::AlignRunToArtefact(CVekfile* run) const
{
    CProbeResult* p0 = run ? run->GetProbeResult(0) : nullptr;
    const CProbeResult* reference = ArtefactProbe(0, 0);
    if (!p0 || !reference)
        return FALSE;
    // Offset and interval must be read before probe 0 is trimmed and its offset cleared, since the
    // other probes' shifts are measured against the old offset.
    const CMilliseconds oldOffset = p0->GetAlignmentOffset();
    const CMilliseconds dt = p0->GetSampleIntervalCount() ? p0->GetSegmentInterval(0) : CMilliseconds(0);
    int first = 0;
    int last = 0;
    if (dt.GetMillisecondsAsDouble() <= 0 || !TrimToMarkedSpan(p0, &first, &last))
        return FALSE;
    p0->SetAlignmentOffset(CMilliseconds(0));
    const int count = reference->GetSampleCount();
    for (int probe = 1; probe < run->GetProbeCount(); ++probe)
        CutProbeToSpan(run->GetProbeResult(probe), oldOffset, first, last, count, dt);
    return TRUE;
}

// Translates a span given in probe 0's samples into this probe's own samples, cuts it out and
// brings it to count samples. A probe without data is left unchanged.
void CCharacterizedOven::CutProbeToSpan(CProbeResult* p, const CMilliseconds& referenceOffset, int first, int last,
                                        int count, const CMilliseconds& dt)
{
    const double step = dt.GetMillisecondsAsDouble();
    if (!p || !p->GetMeasurements() || p->GetSampleCount() == 0 || step <= 0)
        return;
    // An offset 1000 ms above the reference at 500 ms per sample shifts by 2, so a span of 11 to
    // 50 becomes 13 to 52.
    const int shift = static_cast<int>((p->GetAlignmentOffset() - referenceOffset).GetMillisecondsAsDouble() / step);
    const int a = std::max(0, first + shift);
    const int b = last + shift;
    const double lastValue = p->GetValue(static_cast<unsigned>(p->GetSampleCount() - 1));
    // A trace that ends before the span is extended with its last value, so that the crop finds a
    // sample at b.
    while (p->GetSampleCount() <= b)
        p->AppendValue(lastValue);
    p->Crop(a, b);
    // The count can differ when a was raised to 0 or when the reference has another length;
    // resampling restores equal lengths, so samples of all cut probes correspond by index.
    if (p->GetSampleCount() != count)
        p->ResampleToPointsInPlace(count, dt, 1);
    // The shift is now built into the samples; keeping the old offset would apply it twice.
    p->SetAlignmentOffset(CMilliseconds(0));
}
