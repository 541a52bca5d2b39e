// Zone questions of a run: the time windows of the oven zones, conveyor
// positions and zone times, and what the probes read at a moment or in a zone.
#include "kalvix/model/run/vekfile.h"

#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/recipes/process_optimisation.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/millimeters.h"
#include "kalvix/model/recipes/kiln_recipe.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/probes/zone_time_window.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Only the time range carries meaning here: both value limits are 0.0, so a caller that needs a
// value range has to fit one afterwards, as BuildZoneZoom can do.
CZoom ZoomOf(const CZoneTimeWindow& window)
{
    return CZoom(CMilliseconds(window.m_startMs), CMilliseconds(window.m_endMs), 0.0, 0.0);
}

const COven* OvenOf(const CProcessFile* file)
{
    return file ? file->GetOven() : nullptr;
}

// Gives 0 when there is no file or no product, the same answer as alignment switched off.
int ProductAlignment(const CProcessFile* file)
{
    const CProduct* product = file ? file->GetProduct() : nullptr;
    return product ? product->GetProbeAlignmentMode() : 0;
}

// The smallest sample interval of the run's probes; 0 when none has one.
long long SmallestProbeStep(const CVekfile& run)
{
    CMilliseconds interval;
    run.GetSmallestProbeInterval(interval);
    // The kNoInterval marker becomes 0 so that callers can add the result to a time directly.
    // Those that subtract from it must allow for 0, as IsInZone does.
    return interval.GetMilliseconds() == CVekfile::kNoInterval ? 0 : interval.GetMilliseconds();
}
} // namespace

// ---------------------------------------------------------------------------
// Zone windows

bool CVekfile::BuildZoneZooms(std::vector<CZoom>& zooms, bool keepEnds, int measurementType) const
{
    // The list is emptied before the first check, so a failed call leaves no windows from an
    // earlier use.
    zooms.clear();
    if (!m_pProcessFile)
        return false;
    std::vector<CZoneTimeWindow> windows;
    if (!m_pProcessFile->GetAllZoneTimes(windows))
        return false;
    for (const CZoneTimeWindow& window : windows)
        zooms.push_back(ZoomOf(window));
    // With keepEnds the windows go out exactly as the process file gave them, neither shortened
    // nor moved onto the sample grid.
    if (keepEnds)
        return true;
    CMilliseconds interval;
    GetSmallestSegmentInterval(interval, measurementType);
    if (interval.GetMilliseconds() == kNoInterval)
        return true;
    // Each window but the last gives up one interval at its end, so that a sample on a shared
    // boundary belongs to the later zone only. With an interval of 1000 ms, windows 0 to 60000 and
    // 60000 to 120000 become 0 to 59000 and 60000 to 120000.
    for (std::size_t i = 0; i < zooms.size(); ++i) {
        if (i + 1 < zooms.size())
            zooms[i].SetEndTime(zooms[i].GetEndTime() - interval);
        SnapZoomToSampleInterval(&zooms[i], measurementType);
    }
    return true;
}

bool CVekfile::BuildZoneZoom(int zoneIndex, CZoom& zoom, bool fitValues, bool trimEnd, int measurementType) const
{
    if (!m_pProcessFile)
        return false;
    CZoneTimeWindow window;
    const bool found = m_pProcessFile->GetZoneTime(zoneIndex, window) != 0;
    if (found) {
        zoom.SetStartTime(CMilliseconds(window.m_startMs));
        zoom.SetEndTime(CMilliseconds(window.m_endMs));
        // Snapping comes before trimming here. The trim removes one whole interval, so an end that
        // was snapped to the grid stays on it.
        SnapZoomToSampleInterval(&zoom, measurementType);
        if (trimEnd && zoneIndex < CountOvenZones(0)) {
            CMilliseconds interval;
            GetSmallestSegmentInterval(interval, measurementType);
            if (interval.GetMilliseconds() != kNoInterval)
                zoom.SetEndTime(zoom.GetEndTime() - interval);
        }
    }
    // With fitValues the result is that of the value fit and no longer tells whether the zone was
    // found. If it was not, the zoom still has the times the caller passed in.
    return fitValues ? FitZoomValueRange(zoom) : found;
}

// Fills one list with the windows of the zones inside the oven and a second with the subset that
// is timed. A run without an oven counts as success with both lists empty, so callers must not
// read true as a sign that there are windows.
bool CVekfile::GetInsideAndTimedZoneZooms(std::vector<CZoom>& all, std::vector<CZoom>& timed, int measurementType,
                                          bool keepEnds) const
{
    all.clear();
    timed.clear();
    const COven* oven = OvenOf(m_pProcessFile);
    if (!oven)
        return true;
    if (!BuildZoneZooms(all, keepEnds, measurementType))
        return false;
    if (oven->GetTimedZoneCount() == 0)
        return true;
    // The window list has no entries for zones outside the oven, so it needs its own counter
    // beside the zone index. For an outside zone, a plain inside zone and a timed inside zone, the
    // timed one is zone 2 but takes window 1.
    std::size_t next = 0;
    for (int i = 0; i < oven->GetZoneCount() && next < all.size(); ++i) {
        const CZone* zone = oven->GetZone(i);
        if (!zone || !zone->IsInsideOven())
            continue;
        if (zone->IsTimedZone())
            timed.push_back(all[next]);
        // Advances for untimed inside zones as well, since they too use up a window. Moving this
        // into the timed branch would pair later zones with the wrong windows.
        ++next;
    }
    return true;
}

bool CVekfile::GetTimedZoneZooms(std::vector<CZoom>& timed, int measurementType, bool keepEnds) const
{
    std::vector<CZoom> all;
    return GetInsideAndTimedZoneZooms(all, timed, measurementType, keepEnds);
}

void CVekfile::SnapZoomToSampleInterval(CZoom* zoom, int measurementType) const
{
    if (!zoom)
        return;
    CMilliseconds interval;
    GetSmallestSegmentInterval(interval, measurementType);
    const long long step = interval.GetMilliseconds();
    // Without a usable interval there is no grid to round to, and the zoom keeps its times.
    if (step == kNoInterval || step <= 0)
        return;
    // Rounds to the nearest multiple counted from time zero: with a step of 1000 ms, 12400 becomes
    // 12000 and 12600 becomes 13000.
    auto snap = [step](const CMilliseconds& t) {
        return CMilliseconds(static_cast<long long>(
            RoundToNearestMultiple(t.GetMillisecondsAsDouble(), static_cast<int>(step))));
    };
    zoom->SetStartTime(snap(zoom->GetStartTime()));
    zoom->SetEndTime(snap(zoom->GetEndTime()));
}

namespace {
// The offset rounded to the nearest multiple of the step, then moved one step
// towards the side asked for.
long long SnapOffset(long long offset, long long step, bool up, bool down)
{
    if (step <= 0)
        return offset;
    auto rounded = static_cast<long long>(RoundToNearestMultiple(static_cast<double>(offset), static_cast<int>(step)));
    // The extra step is taken only when rounding went to the wrong side. With a step of 1000, an
    // offset of 1400 rounds to 1000 and becomes 2000 for up, while 1600 rounds to 2000 and becomes
    // 1000 for down. An exact multiple stays put, and up wins when both flags are set.
    if (up && rounded < offset)
        rounded += step;
    else if (!up && down && rounded > offset)
        rounded -= step;
    return rounded;
}
} // namespace

// Snaps to the grid of the sample segment in force at the given time. A missing probe or one
// without segments leaves the time unchanged.
void CVekfile::SnapTimeToProbeSample(CMilliseconds& time, bool up, bool down, int probeIndex) const
{
    const CProbeResult* probe = GetProbeResult(probeIndex, false, true);
    const int segments = probe ? probe->GetSampleIntervalCount() : 0;
    if (segments == 0)
        return;
    // The last segment is the default, because no later start exists to end the search. Otherwise
    // the first segment whose successor starts after the time is taken, which relies on segments
    // being ordered by start.
    int k = segments - 1;
    for (int j = 0; j + 1 < segments; ++j) {
        if (probe->GetSampleIntervalSegment(j + 1)->GetStartTime() > time) {
            k = j;
            break;
        }
    }
    const CSampleInterval* segment = probe->GetSampleIntervalSegment(k);
    const long long start = segment->GetStartTime().GetMilliseconds();
    // The grid is counted from the segment's own start, which need not be a multiple of its
    // interval. With a segment from 60000 at 5000 ms, a time of 67000 has offset 7000, and
    // rounding up gives 10000, so the result is 70000.
    const long long offset = time.GetMilliseconds() - start;
    time = CMilliseconds(start + SnapOffset(offset, segment->GetInterval().GetMilliseconds(), up, down));
}

// Unlike SnapTimeToProbeSample, this uses one smallest interval and a grid counted from time zero,
// without regard to where a segment starts.
void CVekfile::SnapTimeToSampleStep(CMilliseconds& time, bool up, bool down, int measurementType, int probeIndex,
                                    const CZoom* zoom) const
{
    CMilliseconds interval;
    GetSmallestSegmentInterval(interval, measurementType, probeIndex, zoom);
    if (interval.GetMilliseconds() == kNoInterval)
        return;
    time = CMilliseconds(SnapOffset(time.GetMilliseconds(), interval.GetMilliseconds(), up, down));
}

// Returns a pointer to one of the run's own zooms, so it must not be deleted or kept longer than
// the run.
const CZoom* CVekfile::GetZoomForMode(bool useGivenMode, int mode) const
{
    if (!useGivenMode) {
        // A user zoom with a positive time span takes precedence over the stored mode. It is
        // skipped when the caller names a mode explicitly.
        if (m_zoomUser.GetEndTime() > m_zoomUser.GetStartTime())
            return &m_zoomUser;
        mode = m_nZoomMode;
    }
    switch (mode) {
    case 0:
        return &m_zoomFull;
    case 1:
        return &m_zoomThird;
    case 2:
    case 3:
        return &m_zoomUser;
    default:
        // An unknown mode gives null only when the caller supplied it; an unknown stored mode
        // falls back to the user zoom. Callers that pass a mode must therefore check for null.
        return useGivenMode ? nullptr : &m_zoomUser;
    }
}

// ---------------------------------------------------------------------------
// Probe time origins

bool CVekfile::GetProbeTimeOffset(int index, CMilliseconds& time, bool global, bool runOrder,
                                  bool overlayParameters, bool start) const
{
    // Follows the probe to the run that holds it, because the alignment mode read further down
    // must come from that same run. A negative run number from the lookup means this run.
    const CVekfile* owner = this;
    const CProbeResult* probe = nullptr;
    if (global) {
        int local = -1, run = -1;
        if (!LocateProbe(local, run, index, runOrder, false, false, m_bMultiLogger != 0))
            return false;
        if (run >= 0)
            owner = GetOverlay(run);
        if (owner)
            probe = owner->GetProbeResult(local, overlayParameters, true);
    } else {
        probe = GetProbeResult(index, overlayParameters, true);
    }
    if (!probe)
        return false;
    const int align = owner->GetAlignmentMode();
    // Two different quantities share this output: the adjusted start time of the probe, or only
    // the shift due to alignment, which is zero when the mode is 0.
    if (start)
        time = probe->GetAdjustedStartTime(align);
    else
        time = align ? probe->GetAlignmentOffset() : CMilliseconds();
    return true;
}

// Selects between the adjusted start time, which depends on the alignment mode, and the recorded
// start time, which does not.
bool CVekfile::GetProbeTimeOffset(int index, CMilliseconds& time, bool aligned) const
{
    if (aligned)
        return GetProbeTimeOffset(index, time, false, false, true, true);
    const CProbeResult* probe = GetProbeResult(index, true, true);
    if (!probe)
        return false;
    time = probe->GetStartTime();
    return true;
}

bool CVekfile::GetLargestAlignmentOffset(int measurementType, bool enabledOnly, CMilliseconds& offset) const
{
    const CProduct* product = m_pProcessFile ? m_pProcessFile->GetProduct() : nullptr;
    if (!product)
        return false;
    offset = CMilliseconds();
    // With alignment off the answer is a valid zero, even if no probe matches. With alignment on,
    // the lack of a matching probe returns false.
    if (product->GetProbeAlignmentMode() == 0)
        return true;
    bool any = false;
    for (const CProbeResult* probe : m_aProbeResults) {
        if (!probe || probe->GetMeasurementType() != measurementType || (enabledOnly && !probe->IsEnabled()))
            continue;
        // The first match is taken whatever its sign. Comparing with the initial zero alone would
        // turn a single offset of -500 ms into 0.
        if (!any || probe->GetAlignmentOffset() > offset)
            offset = probe->GetAlignmentOffset();
        any = true;
    }
    return any;
}

// ---------------------------------------------------------------------------
// Conveyor positions

bool CVekfile::GetKilnPositionAtTime(const CMilliseconds& time, bool perZone, double& position,
                                     bool subtractOne) const
{
    // The position is written only on success. It needs an oven of type code 4 together with a
    // recipe that really is a CKilnRecipe, hence the dynamic_cast.
    const COven* oven = OvenOf(m_pProcessFile);
    const CRecipe* recipe = m_pProcessFile ? m_pProcessFile->GetRecipe() : nullptr;
    if (!oven || oven->GetOvenTypeCode() != 4 || !dynamic_cast<const CKilnRecipe*>(recipe))
        return false;
    const double length = oven->GetLength().GetMillimeters();
    const double scale = oven->GetScale();
    const int count = oven->GetCount();
    // Written as negated comparisons so that a NaN length or scale is rejected too, before either
    // is used in a division.
    if (!(length > 0.0) || !(scale > 0.0) || count <= 0)
        return false;
    double p = 0.0;
    if (!GetPositionAtTime(time, nullptr, p))
        return false;
    const double unit = length / scale;
    double out = 0.0;
    double limit = 0.0;
    // Both scales count from 1. With length 6000, scale 3 and count 4 a unit is 2000 mm, so 3000
    // mm gives 3000 / 500 + 1 = 7 per zone with limit 13, or 3000 / 2000 + 1 = 2.5 with limit 4.
    if (perZone) {
        out = p / (unit / count) + 1.0;
        limit = count * scale + 1.0;
    } else {
        out = p / unit + 1.0;
        limit = scale + 1.0;
    }
    // The exact end is matched with a tolerance, since the divisions can land slightly beside the
    // limit. A position at the end is accepted and anything further is refused; subtractOne then
    // reports the end as 3 instead of 4 in the example above.
    const bool atLimit = std::abs(out - limit) < 1e-9;
    if (!atLimit && out >= limit)
        return false;
    if (atLimit && subtractOne)
        out -= 1.0;
    position = out;
    return true;
}

bool CVekfile::GetPositionAtTimeInZones(const CMilliseconds& time, double& position, bool zoneEnd,
                                        bool addInterval) const
{
    std::vector<CZoom> windows;
    if (!GetTimedZoneZooms(windows, 0, false))
        return false;
    return GetPositionAtTime(time, &windows, position, zoneEnd, addInterval);
}

// ---------------------------------------------------------------------------
// Probe values at a time

bool CVekfile::GetProbeValueAtTime(int index, const CMilliseconds& time, double& value, int& sampleIndex,
                                   int& isSample, bool noCheck, bool aligned, int lookupOption) const
{
    const CProbeResult* probe = GetProbeResult(index, false, true);
    if (!probe)
        return false;
    // noCheck skips both the sample count and the range test, leaving the decision to the look-up.
    // Without a product the alignment mode passed to the test is 1, not 0.
    if (!noCheck) {
        const CProduct* product = m_pProcessFile ? m_pProcessFile->GetProduct() : nullptr;
        const int align = product ? product->GetProbeAlignmentMode() : 1;
        if (probe->GetSampleCount() <= 0 || !probe->IsTimeInRange(time, aligned ? 1 : 0, align))
            return false;
    }
    // The range test above takes the unshifted time plus a flag, while the look-up needs the
    // probe's own time axis, so the origin is added only now. If no origin is found, the time is
    // used unshifted.
    CMilliseconds at = time;
    if (aligned) {
        CMilliseconds origin;
        if (GetProbeTimeOffset(index, origin, false, false, false, true))
            at += origin;
    }
    return probe->LookupValueNearTime(at, value, isSample, sampleIndex, lookupOption, 0, 0) != 0;
}

bool CVekfile::GetProbeValueAtTimeByNumber(int probeNumber, const CMilliseconds& time, double& value, bool noCheck,
                                           bool aligned, int lookupOption) const
{
    // Set first so that an unknown probe number leaves a recognisable value behind.
    value = kLargestDouble;
    const int index = FindProbeIndex(probeNumber);
    if (index < 0)
        return false;
    int sample = 0, isSample = 0;
    return GetProbeValueAtTime(index, time, value, sample, isSample, noCheck, aligned, lookupOption);
}

// Slot 0 is this run and slot i is overlay i - 1. Probes are matched by number, so the same probe
// may have a different index in each run. The result is true as soon as one run delivers a value;
// the other slots keep kUnsetValue.
bool CVekfile::GetProbeValueAtTimeAllRuns(int probeNumber, const CMilliseconds& time, std::vector<double>& values,
                                          bool aligned, int lookupOption, const std::vector<int>& runMask,
                                          const std::vector<int>& runCounts) const
{
    values.assign(m_aOverlays.size() + 1, kUnsetValue);
    bool any = false;
    auto take = [&](const CVekfile& run, std::size_t at) {
        double value = 0.0;
        if (run.GetProbeValueAtTimeByNumber(probeNumber, time, value, false, aligned, lookupOption)) {
            values[at] = value;
            any = true;
        }
    };
    take(*this, 0);
    for (std::size_t i = 1; i < values.size(); ++i) {
        const CVekfile* overlay = m_aOverlays[i - 1];
        // An overlay is read only if its mask entry is exactly 1 and its count at least 1. Vectors
        // that are too short exclude the overlays they do not reach. Entry 0 is not consulted,
        // because this run is read in any case.
        if (overlay && i < runMask.size() && runMask[i] == 1 && i < runCounts.size() && runCounts[i] >= 1)
            take(*overlay, i);
    }
    return any;
}

bool CVekfile::GetProbeValuesAtTime(const CMilliseconds& time, std::vector<double>& values, bool aligned,
                                    int lookupOption, const std::vector<int>* mask) const
{
    // An empty vector is sized to the probe list; a vector that already has a size keeps it, and
    // that size sets how many indices are tried.
    if (values.empty())
        values.resize(m_aProbeResults.size());
    bool any = false;
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = kUnsetValue;
        // Only an explicit 0 excludes a probe. Indices beyond the end of the mask are read.
        if (mask && i < mask->size() && (*mask)[i] == 0)
            continue;
        const int index = static_cast<int>(i);
        const CProbeResult* probe = GetProbeResult(index, false, true);
        if (!probe || !probe->IsEnabled())
            continue;
        double value = 0.0;
        int sample = 0, isSample = 0;
        if (GetProbeValueAtTime(index, time, value, sample, isSample, false, aligned, lookupOption)) {
            values[i] = value;
            any = true;
        }
    }
    return any;
}

void CVekfile::ForEachProbeValuesAtTimes(const CMilliseconds& first, const CMilliseconds& step, int count,
                                         bool aligned, int lookupOption,
                                         const std::function<void(int index, const double* values)>& take) const
{
    std::vector<double> values;
    ForEachProbeStoredValuesAtTimes(first, step, count, aligned, lookupOption,
                                    [&](int index, const double* given, bool stored) {
                                        // Values that are not stored ones have already had their
                                        // gaps set to kUnsetValue and can be passed on directly.
                                        if (!stored) {
                                            take(index, given);
                                            return;
                                        }
                                        // Stored values belong to the probe and can hold markers,
                                        // so they are cleaned in a copy. Everything not below
                                        // kSampleNoReading becomes kUnsetValue, a NaN included.
                                        // The buffer is reused for the next probe, so the callback
                                        // must copy what it wants to keep.
                                        values.resize(static_cast<std::size_t>(count));
                                        for (int j = 0; j < count; ++j)
                                            values[static_cast<std::size_t>(j)] =
                                                given[j] < kSampleNoReading ? given[j] : kUnsetValue;
                                        take(index, values.data());
                                    });
}

// Calls back once for each probe slot in index order. The stored flag tells the callback whether
// the pointer leads to the probe's own data, markers included, or to a shared buffer that the next
// probe overwrites.
void CVekfile::ForEachProbeStoredValuesAtTimes(
    const CMilliseconds& first, const CMilliseconds& step, int count, bool aligned, int lookupOption,
    const std::function<void(int index, const double* values, bool stored)>& take) const
{
    std::vector<double> values(static_cast<std::size_t>(count > 0 ? count : 0));
    const CProduct* product = m_pProcessFile ? m_pProcessFile->GetProduct() : nullptr;
    const int align = product ? product->GetProbeAlignmentMode() : 1;
    for (std::size_t i = 0; i < m_aProbeResults.size(); ++i) {
        const int index = static_cast<int>(i);
        const CProbeResult* probe = GetProbeResult(index, false, true);
        // Missing and disabled probes are still reported, so the callback sees every index. With a
        // count of zero or less the buffer is empty and the pointer must not be read.
        if (!probe || !probe->IsEnabled() || count <= 0) {
            std::fill(values.begin(), values.end(), kUnsetValue);
            take(index, values.data(), false);
            continue;
        }
        CMilliseconds offset(0);
        CMilliseconds origin;
        if (aligned && GetProbeTimeOffset(index, origin, false, false, false, true))
            offset = origin;
        const int relative = aligned ? 1 : 0;
        // Preferred path: when the probe can supply the requested steps from its own storage,
        // nothing is looked up or copied.
        if (const double* stored = probe->GetStoredValuesAtSteps(first, step, count, offset, relative, align)) {
            take(index, stored, true);
            continue;
        }
        // The look-up writes every value.
        probe->LookupValuesAtSteps(first, step, count, offset, relative, align, lookupOption, values.data());
        for (double& v : values)
            if (v == kSampleNoValue)
                v = kUnsetValue;
        take(index, values.data(), false);
    }
}

// ---------------------------------------------------------------------------
// Conveyor positions and zone times

bool CVekfile::DistanceToTime(const CMillimeters& distance, CMilliseconds& time) const
{
    // A run without an oven yields an empty list and still goes on, so the conversion then adds no
    // standing time.
    std::vector<CZoom> timed;
    if (!GetTimedZoneZooms(timed, 0, false))
        return false;
    return DistanceToTime(distance, time, timed);
}

// Sums the travel time over the speed segments up to the distance, then adds the timed windows
// passed on the way. With 0 to 2000 mm at 0.5 mm/ms and 1.0 after that, 3000 mm takes 4000 + 1000
// = 5000 ms. A timed window starting at 2000 with a duration of 10000 and a probe step of 1000
// makes it 16000.
bool CVekfile::DistanceToTime(const CMillimeters& distance, CMilliseconds& time,
                              const std::vector<CZoom>& timedZones) const
{
    const CRecipe* recipe = m_pProcessFile ? m_pProcessFile->GetRecipe() : nullptr;
    if (!recipe)
        return false;
    const double d = distance.GetMillimeters();
    double running = 0.0;
    bool found = false;
    // Time to cover `length` at `speed`; a stopped or reversed line covers
    // nothing, so only a stretch of no length can be passed at it.
    auto travel = [](double length, double speed, double& add) {
        if (speed > 0.0) {
            add = length / speed;
            return true;
        }
        add = 0.0;
        return length == 0.0;
    };
    int index = 0;
    for (;;) {
        int exists = 0, hasNext = 0, merged = 0;
        double speed = 0.0, start = 0.0, nextSpeed = 0.0, end = 0.0;
        if (!recipe->GetLineSpeedSegment(index, exists, speed, start, hasNext, nextSpeed, end, merged) || !exists)
            break;
        double add = 0.0;
        // The walk ends in the segment that contains the distance, or in the last one, which is
        // extended without limit. A distance equal to the end belongs to the following segment.
        if (!hasNext || d < end) {
            if (!travel(d - start, speed, add))
                return false;
            running += add;
            // Records that the walk ended before the last segment; a zero travel time is accepted
            // further down only in that case.
            found = hasNext != 0;
            break;
        }
        if (!travel(end - start, speed, add))
            return false;
        running += add;
        // One call can cover several merged segments, so the index skips them all. The minimum of
        // 1 keeps the loop moving when the count is 0.
        index += std::max(merged, 1);
    }
    // A negative sum arises when the distance lies before the start of the first segment.
    if (running < 0.0) {
        // Before the entry: only as far back as the leading probe was moved.
        const CProduct* product = m_pProcessFile->GetProduct();
        if (!product)
            return false;
        // The leading probe is the mapped one with the largest X; on a tie the first entry stays.
        const CProbeMapEntry* leading = nullptr;
        for (int i = 0; i < product->GetProbeMapEntryCount(); ++i) {
            const CProbeMapEntry* entry = product->GetProbeMapEntry(i);
            if (entry && (!leading || entry->GetX().GetMillimeters() > leading->GetX().GetMillimeters()))
                leading = entry;
        }
        CMilliseconds offset;
        const int probeIndex = leading ? FindProbeIndex(leading->GetProbeNumber()) : -1;
        if (probeIndex < 0 || !GetProbeTimeOffset(probeIndex, offset, false, false, false, false))
            return false;
        // The time before entry may not exceed the leading probe's alignment offset. With
        // alignment mode 0 that offset is zero, so every negative time is refused.
        if (-running > offset.GetMillisecondsAsDouble())
            return false;
    } else if (running == 0.0 && !found) {
        return false;
    }
    long long t = static_cast<long long>(running);
    const long long step = SmallestProbeStep(*this);
    // t grows inside the loop, and each later window is compared with the time that already
    // includes earlier stops. The windows must therefore be in time order. A window starting
    // exactly at t is not added, so the result is the moment of arrival.
    for (const CZoom& window : timedZones) {
        if (window.GetStartTime().GetMilliseconds() < t)
            t += window.GetDuration().GetMilliseconds() + step;
    }
    time = CMilliseconds(t);
    return true;
}

bool CVekfile::GetIndexPosition(const CMilliseconds& time, double& step, bool& onStep, bool endMode,
                                bool addInterval) const
{
    std::vector<CZoom> timed;
    if (!GetTimedZoneZooms(timed, 0, false))
        return false;
    return GetIndexPosition(time, step, onStep, endMode, addInterval, timed);
}

// Counts index steps from 1, leaving out the time spent in timed windows. It applies to oven type
// code 2 with a positive index time; on any failure step stays 0 and onStep false.
bool CVekfile::GetIndexPosition(const CMilliseconds& time, double& step, bool& onStep, bool endMode,
                                bool addInterval, const std::vector<CZoom>& timedZones) const
{
    step = 0.0;
    onStep = false;
    const COven* oven = OvenOf(m_pProcessFile);
    const CRecipe* recipe = m_pProcessFile ? m_pProcessFile->GetRecipe() : nullptr;
    if (!oven || !recipe || oven->GetOvenTypeCode() != 2)
        return false;
    const long long indexTime = recipe->GetIndexTime().GetMilliseconds();
    if (indexTime <= 0)
        return false;
    const long long added = (addInterval && !timedZones.empty()) ? SmallestProbeStep(*this) : 0;
    long long spent = 0;
    for (const CZoom& window : timedZones) {
        // Stops at the first window that starts later, so the list must be sorted by start.
        if (window.GetStartTime() > time)
            break;
        // endMode restarts the count at the window's end, while the other mode only deducts its
        // duration. With an index time of 30000 and a 60000 ms window ending at 120000, time
        // 180000 gives step 3 in endMode and step 5 otherwise.
        if (endMode)
            spent = window.GetEndTime().GetMilliseconds() + added;
        else
            spent += window.GetDuration().GetMilliseconds() + added;
    }
    const long long remaining = time.GetMilliseconds() - spent;
    // A window that has begun is counted in full, so a time inside it can leave a negative
    // remainder. No step is reported then.
    if (remaining < 0)
        return false;
    step = static_cast<double>(remaining) / static_cast<double>(indexTime) + 1.0;
    onStep = remaining % indexTime == 0;
    return true;
}

bool CVekfile::FindZoneAtTime(const CMilliseconds& time, const std::vector<CZoom>& windows, int& index)
{
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (windows[i].ContainsTime(time)) {
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

// Reports the 1-based number of the window that starts at the time, or -99 for the end of the last
// window. With three windows the start of the second gives 2 and the end of the third -99; the
// ends of the first two are not matched as ends.
bool CVekfile::FindZoneBoundary(const CMilliseconds& time, const std::vector<CZoom>& windows, int& number)
{
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (windows[i].GetStartTime() == time) {
            number = static_cast<int>(i) + 1;
            return true;
        }
        if (i + 1 == windows.size() && windows[i].GetEndTime() == time) {
            number = -99;
            return true;
        }
    }
    return false;
}

bool CVekfile::IsInZone(const CMilliseconds& time, const std::vector<CZoom>& timedZones, bool& atStart) const
{
    atStart = false;
    // With overlays present, each window is stretched to just before its next sample: a step of
    // 1000 turns an end of 59000 into 59999, which does not reach a zone starting at 60000. A step
    // of 0 gives -1, and the window is left as it is.
    const long long reach = GetOverlayCount(false) > 0 ? SmallestProbeStep(*this) - 1 : 0;
    for (const CZoom& window : timedZones) {
        CZoom widened(window);
        if (reach > 0)
            widened.SetEndTime(window.GetEndTime() + CMilliseconds(reach));
        if (widened.ContainsTime(time)) {
            atStart = window.GetStartTime() == time;
            return true;
        }
    }
    return false;
}

namespace {
// The probe's value at a time of the zone axis, read on the probe's own axis.
bool ZoneValue(const CProbeResult& probe, const CMilliseconds& time, int align, double& value)
{
    int index = 0, exact = 0;
    CMilliseconds sampleTime;
    double v = 0.0;
    // Zone times count from the probe's adjusted start, which is added to reach the sample axis.
    // The output is written only on success, so a caller's preset value survives a failed look-up.
    if (!probe.LookUpValueAtTime(time + probe.GetAdjustedStartTime(align), v, index, sampleTime, exact))
        return false;
    value = v;
    return true;
}

// The places of a zone whose times the lookups need.
enum class EZonePlace { entry, middle, exit };

// The time at which the product is at a place of a zone: for an oven measured
// in lengths the conveyor time of the position (none needed at the entry),
// for a timed oven the zone time itself.
bool ZoneTime(const CVekfile& run, const CZone& zone, EZonePlace place, CMilliseconds& time)
{
    const COven* oven = OvenOf(run.GetProcessFile());
    if (oven && oven->HasZoneLengths()) {
        const double start = zone.GetStartPosition().GetMillimeters();
        const double position = place == EZonePlace::entry    ? start
                                : place == EZonePlace::middle ? zone.GetMidPosition().GetMillimeters()
                                                              : start + zone.GetLength().GetMillimeters();
        // Position 0 must be answered here, because DistanceToTime refuses a zero travel time that
        // falls in the last speed segment, as it does with a single speed.
        if (position == 0.0) {
            time = CMilliseconds();
            return true;
        }
        return run.DistanceToTime(CMillimeters(position, kLengthMillimeters), time);
    }
    time = place == EZonePlace::entry    ? zone.GetStartTime()
           : place == EZonePlace::middle ? zone.GetMidTime()
                                         : zone.GetStartTime() + zone.GetDuration();
    return true;
}
} // namespace

bool CVekfile::GetProbeValuesAtZone(int probeIndex, int zoneIndex, double& entryValue, double& exitValue) const
{
    entryValue = kLargestDouble;
    exitValue = kLargestDouble;
    const CProbeResult* probe = GetProbeResultGlobal(probeIndex, true);
    const COven* oven = OvenOf(m_pProcessFile);
    const CZone* zone = oven ? oven->GetZone(zoneIndex) : nullptr;
    if (!probe || !zone)
        return false;
    CMilliseconds entry, exit;
    if (!ZoneTime(*this, *zone, EZonePlace::entry, entry) || !ZoneTime(*this, *zone, EZonePlace::exit, exit))
        return false;
    // The zone, its times and the alignment mode all come from this run, whichever probe the
    // global index finds.
    const int align = ProductAlignment(m_pProcessFile);
    // Both reads are made before the results are combined, so one value can be valid although the
    // method returns false. The one that failed keeps kLargestDouble.
    const bool haveEntry = ZoneValue(*probe, entry, align, entryValue);
    const bool haveExit = ZoneValue(*probe, exit, align, exitValue);
    return haveEntry && haveExit;
}

bool CVekfile::GetProbeValueAtZoneMiddle(int probeIndex, int zoneIndex, double& value) const
{
    value = kLargestDouble;
    const CProbeResult* probe = GetProbeResultGlobal(probeIndex, true);
    const COven* oven = OvenOf(m_pProcessFile);
    const CZone* zone = oven ? oven->GetZone(zoneIndex) : nullptr;
    if (!probe || !zone)
        return false;
    CMilliseconds middle;
    if (!ZoneTime(*this, *zone, EZonePlace::middle, middle))
        return false;
    return ZoneValue(*probe, middle, ProductAlignment(m_pProcessFile), value);
}

void CVekfile::SetLineSpeed(double speed, int index)
{
    CRecipe* recipe = m_pProcessFile ? m_pProcessFile->GetRecipe() : nullptr;
    // An index outside the existing speeds is ignored without notice; this method does not add a
    // speed.
    if (!recipe || index < 0 || index >= recipe->GetLineSpeed().GetSpeedCount())
        return;
    recipe->GetLineSpeed().SetSpeed(index, speed);
}

void CVekfile::ResetZoneCalculations()
{
    CRecipe* recipe = m_pProcessFile ? m_pProcessFile->GetRecipe() : nullptr;
    if (!recipe)
        return;
    for (int i = 0; i < recipe->GetAnalysisParametersCount(); ++i) {
        CAnalysisParameters* parameters = recipe->GetAnalysisParameters(i);
        if (!parameters)
            continue;
        // Each parameter set receives a newly built calculation, so nothing of its former zone
        // settings remains apart from the type set here.
        CZoneCalculation fresh;
        fresh.SetCalculationType(CZoneCalculation::typeWholeRun);
        parameters->GetZoneCalculation() = fresh;
    }
}

void CVekfile::FillProcessOptimisation()
{
    const COven* oven = OvenOf(m_pProcessFile);
    CRecipe* recipe = m_pProcessFile ? m_pProcessFile->GetRecipe() : nullptr;
    if (!oven || !recipe)
        return;
    CProcessOptimisation& record = recipe->GetProcessOptimisation();
    record.m_firstTime = GetFirstStartTime();
    // A recipe without line speeds records 0.0, which avoids reading a first entry that does not
    // exist.
    record.m_dLineSpeed = recipe->GetLineSpeed().GetSpeedCount() > 0 ? recipe->GetLineSpeed().GetSpeed(0) : 0.0;
    record.m_processTime = GetRunDuration();
    if (recipe->GetOvenSettings().GetZoneCount() > 0) {
        const int zones = oven->GetZoneCount();
        // The first and last oven zones are left out, and at least one entry is kept. Seven zones
        // give five entries; two or fewer give a single entry of zero.
        const int inner = zones - 2 > 0 ? zones - 2 : 1;
        record.m_zoneChanges.assign(static_cast<std::size_t>(inner), 0.0);
        record.m_times.assign(static_cast<std::size_t>(inner), CMilliseconds());
        // Oven zones 1 to zones - 2 map to entries 0 to zones - 3, hence the shift by one. A null
        // zone leaves its entry at zero.
        for (int i = 1; i <= zones - 2; ++i)
            if (const CZone* zone = oven->GetZone(i))
                record.m_times[static_cast<std::size_t>(i - 1)] = zone->GetDuration();
    }
    record.m_nSpeedChange = 0;
}
