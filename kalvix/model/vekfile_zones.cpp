// Zone questions of a run: the time windows of the oven zones, conveyor
// positions and zone times, and what the probes read at a moment or in a zone.
#include "kalvix/model/vekfile.h"

#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/model/kiln_recipe.h"
#include "kalvix/model/oven.h"
#include "kalvix/model/probe_result.h"
#include "kalvix/model/process_file.h"
#include "kalvix/model/product.h"
#include "kalvix/model/recipe.h"
#include "kalvix/model/zone_time_window.h"

#include <cmath>
#include <limits>

namespace {
// Fills the slots for which GetProbeValuesAtTime has no reading, so a caller has to test for it
// before using a value.
constexpr double kNoValue = 9e15;

// Only the times come from the window; the value range is left at 0 to 0.
CZoom ZoomOf(const CZoneTimeWindow& window)
{
    return CZoom(CMilliseconds(window.m_startMs), CMilliseconds(window.m_endMs), 0.0, 0.0);
}

const COven* OvenOf(const CProcessFile* file)
{
    return file ? file->GetOven() : nullptr;
}
} // namespace

// ---------------------------------------------------------------------------
// Zone windows

bool CVekfile::BuildZoneZooms(std::vector<CZoom>& zooms, bool keepEnds, int measurementType) const
{
    // Cleared before the first check, so a failed call hands back an empty list and not the
    // previous one.
    zooms.clear();
    if (!m_pProcessFile)
        return false;
    std::vector<CZoneTimeWindow> windows;
    if (!m_pProcessFile->GetAllZoneTimes(windows))
        return false;
    for (const CZoneTimeWindow& window : windows)
        zooms.push_back(ZoomOf(window));
    // With keepEnds the windows go out as the process file gives them, neither shortened nor
    // snapped to the sample interval.
    if (keepEnds)
        return true;
    CMilliseconds interval;
    GetSmallestSegmentInterval(interval, measurementType);
    if (interval.GetMilliseconds() == kNoInterval)
        return true;
    // Each window but the last gives up one interval at its end, so that a sample on a shared
    // border counts for the later zone alone. With a 500 ms interval, 0-60000 and 60000-120000
    // become 0-59500 and 60000-120000.
    for (std::size_t i = 0; i < zooms.size(); ++i) {
        if (i + 1 < zooms.size())
            zooms[i].SetEndTime(zooms[i].GetEndTime() - interval);
        SnapZoomToSampleInterval(&zooms[i], measurementType);
    }
    return true;
}

// Fills the times of one zone into a zoom the caller owns. When the zone has no window the zoom
// keeps the times it came with, and with fitValues the result is that of the value fit, whether or
// not a window was found.
bool CVekfile::BuildZoneZoom(int zoneIndex, CZoom& zoom, bool fitValues, bool trimEnd, int measurementType) const
{
    if (!m_pProcessFile)
        return false;
    CZoneTimeWindow window;
    const bool found = m_pProcessFile->GetZoneTime(zoneIndex, window) != 0;
    if (found) {
        zoom.SetStartTime(CMilliseconds(window.m_startMs));
        zoom.SetEndTime(CMilliseconds(window.m_endMs));
        SnapZoomToSampleInterval(&zoom, measurementType);
        // Here the end is snapped first and shortened afterwards, the reverse of BuildZoneZooms.
        // Taking one whole interval off a snapped time keeps it on the sample grid.
        if (trimEnd && zoneIndex < CountOvenZones(0)) {
            CMilliseconds interval;
            GetSmallestSegmentInterval(interval, measurementType);
            if (interval.GetMilliseconds() != kNoInterval)
                zoom.SetEndTime(zoom.GetEndTime() - interval);
        }
    }
    return fitValues ? FitZoomValueRange(zoom) : found;
}

// Splits the zones inside the oven into all windows and the timed ones among them. No oven counts
// as success with both lists empty; false means that the windows could not be built.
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
    // Counts inside zones only, because the windows are matched to those in order. With an outside
    // zone, an inside zone and then a timed inside zone, the timed one is oven zone 2 but takes
    // window 1.
    std::size_t next = 0;
    for (int i = 0; i < oven->GetZoneCount() && next < all.size(); ++i) {
        const CZone* zone = oven->GetZone(i);
        if (!zone || !zone->IsInsideOven())
            continue;
        if (zone->IsTimedZone())
            timed.push_back(all[next]);
        ++next;
    }
    return true;
}

// The timed windows are picked out of the full list, so that list is built here and then dropped.
bool CVekfile::GetTimedZoneZooms(std::vector<CZoom>& timed, int measurementType, bool keepEnds) const
{
    std::vector<CZoom> all;
    return GetInsideAndTimedZoneZooms(all, timed, measurementType, keepEnds);
}

// Moves both ends to the nearest multiple of the smallest segment interval: with a step of 500 ms,
// 1240 becomes 1000 and 1260 becomes 1500. Without a usable interval the zoom stays as it is.
void CVekfile::SnapZoomToSampleInterval(CZoom* zoom, int measurementType) const
{
    if (!zoom)
        return;
    CMilliseconds interval;
    GetSmallestSegmentInterval(interval, measurementType);
    const long long step = interval.GetMilliseconds();
    // A step of zero or less cannot be rounded to, so it is treated like a missing interval.
    if (step == kNoInterval || step <= 0)
        return;
    auto snap = [step](const CMilliseconds& t) {
        return CMilliseconds(static_cast<long long>(
            RoundToNearestMultiple(t.GetMillisecondsAsDouble(), static_cast<int>(step))));
    };
    zoom->SetStartTime(snap(zoom->GetStartTime()));
    zoom->SetEndTime(snap(zoom->GetEndTime()));
}

// The result points at a member of this run, so it lives no longer than the run and shows later
// changes to that zoom.
const CZoom* CVekfile::GetZoomForMode(bool useGivenMode, int mode) const
{
    if (!useGivenMode) {
        // A user zoom that spans some time wins over the stored mode, but not over a mode the
        // caller gives.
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
        // An unknown mode is reported as null only to a caller that gave it; an unknown stored
        // mode falls back to the user zoom.
        return useGivenMode ? nullptr : &m_zoomUser;
    }
}

// ---------------------------------------------------------------------------
// Probe time origins

bool CVekfile::GetProbeTimeOffset(int index, CMilliseconds& time, bool global, bool runOrder,
                                  bool overlayParameters, bool start) const
{
    // Stays this run unless a global index turns out to belong to an overlay, since the alignment
    // mode must come from the run that holds the probe.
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
    // With start the answer is the start time adjusted for the alignment mode; without it, just
    // the alignment shift, which is zero when the run is not aligned.
    if (start)
        time = probe->GetAdjustedStartTime(align);
    else
        time = align ? probe->GetAlignmentOffset() : CMilliseconds();
    return true;
}

// The aligned form defers to the longer overload for a probe of this run; the other form gives the
// recorded start time with no adjustment.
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
    // Zero is a valid answer when alignment is off, so that case succeeds without looking at the
    // probes. When no probe matches, the offset is also zero but the result is false.
    offset = CMilliseconds();
    if (product->GetProbeAlignmentMode() == 0)
        return true;
    bool any = false;
    for (const CProbeResult* probe : m_aProbeResults) {
        if (!probe || probe->GetMeasurementType() != measurementType || (enabledOnly && !probe->IsEnabled()))
            continue;
        // The first matching probe replaces the initial zero outright. Offsets of -300 and -100
        // therefore give -100; a plain maximum would have stayed at 0.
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
    const COven* oven = OvenOf(m_pProcessFile);
    const CRecipe* recipe = m_pProcessFile ? m_pProcessFile->GetRecipe() : nullptr;
    if (!oven || oven->GetOvenTypeCode() != 4 || !dynamic_cast<const CKilnRecipe*>(recipe))
        return false;
    const double length = oven->GetLength().GetMillimeters();
    const double scale = oven->GetScale();
    const int count = oven->GetCount();
    // Written as negated comparisons so that a NaN length or scale is refused too, before either
    // is used in a division.
    if (!(length > 0.0) || !(scale > 0.0) || count <= 0)
        return false;
    double p = 0.0;
    if (!GetPositionAtTime(time, nullptr, p))
        return false;
    // Positions count from 1. For length 6000, scale 3 and count 2 a unit is 2000, so 3000 mm
    // gives 2.5, or 4 with perZone, where the unit is split into 1000 mm parts.
    const double unit = length / scale;
    double out = 0.0;
    double limit = 0.0;
    if (perZone) {
        out = p / (unit / count) + 1.0;
        limit = count * scale + 1.0;
    } else {
        out = p / unit + 1.0;
        limit = scale + 1.0;
    }
    // The far end is accepted within a tolerance, since the divisions may land just beside it. In
    // the example above 6000 mm gives 4, which subtractOne turns into 3, the last whole position;
    // anything further is refused.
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
    // Uses measurement type 0 and shortened window ends, so that neighbouring zones do not both
    // claim a border.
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
    // Both the test for samples and the range test are skipped with noCheck. Without a product the
    // alignment mode is taken as 1.
    if (!noCheck) {
        const CProduct* product = m_pProcessFile ? m_pProcessFile->GetProduct() : nullptr;
        const int align = product ? product->GetProbeAlignmentMode() : 1;
        if (probe->GetSampleCount() <= 0 || !probe->IsTimeInRange(time, aligned ? 1 : 0, align))
            return false;
    }
    // The range test above gets the caller's time; the shift to the probe's own start comes after
    // it. If no origin is found the lookup goes ahead with the time unshifted.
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
    // Set before the probe is looked up, so an unknown number leaves this maximum and not the
    // marker GetProbeValuesAtTime uses.
    value = std::numeric_limits<double>::max();
    const int index = FindProbeIndex(probeNumber);
    if (index < 0)
        return false;
    int sample = 0, isSample = 0;
    return GetProbeValueAtTime(index, time, value, sample, isSample, noCheck, aligned, lookupOption);
}

bool CVekfile::GetProbeValuesAtTime(const CMilliseconds& time, std::vector<double>& values, bool aligned,
                                    int lookupOption, const std::vector<int>* mask) const
{
    // A list that already has a size keeps it, which lets the caller ask for fewer or more slots
    // than there are probes.
    if (values.empty())
        values.resize(m_aProbeResults.size());
    bool any = false;
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = kNoValue;
        // A mask shorter than the list leaves the remaining probes selected.
        if (mask && i < mask->size() && (*mask)[i] == 0)
            continue;
        const int index = static_cast<int>(i);
        const CProbeResult* probe = GetProbeResult(index, false, true);
        if (!probe || !probe->IsEnabled())
            continue;
        // The lookup writes to a local, so one that fails cannot overwrite the marker already in
        // the slot.
        double value = 0.0;
        int sample = 0, isSample = 0;
        if (GetProbeValueAtTime(index, time, value, sample, isSample, false, aligned, lookupOption)) {
            values[i] = value;
            any = true;
        }
    }
    return any;
}
