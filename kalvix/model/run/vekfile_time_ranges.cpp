// Time ranges over a run's probes, the zooms a run passes down to all its
// overlays (and theirs), and the small axis settings kept with the run.
#include "kalvix/model/run/vekfile.h"

#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/records/custom_units.h"
#include "kalvix/model/process/process_file.h"

namespace {

// The no-start marker of the time-range searches (3650 days).
constexpr long long kTimeRangeNoStart = 315360000000LL;
// Where the earliest-sample search starts (365 days).
constexpr long long kEarliestSampleStart = 31536000000LL;

// Reaches just the overlays directly attached to a run. The setters below get to deeper levels
// because the lambda they pass in calls the same setter on the overlay.
template <typename Apply>
void ForAllOverlays(const std::vector<CVekfile*>& overlays, Apply apply)
{
    for (CVekfile* overlay : overlays)
        if (overlay)
            apply(*overlay);
}

}  // namespace

// ---------------------------------------------------------------------------
// Time ranges

bool CVekfile::GetProbesTimeRange(CMilliseconds& start, CMilliseconds& end, int& probeIndex, bool relative,
                                  bool aligned, bool enabledOnly) const
{
    // The search starts at the marker, so a run where no probe yields a range leaves first at
    // kTimeRangeNoStart, and the last line turns that into false.
    long long first = kTimeRangeNoStart;
    long long last = 0;
    probeIndex = -1;
    const int align = aligned ? GetAlignmentMode() : 0;
    for (int i = 0; i < static_cast<int>(m_aProbeResults.size()); ++i) {
        const CProbeResult* probe = m_aProbeResults[static_cast<std::size_t>(i)];
        if (!probe || (enabledOnly && !probe->IsEnabled()))
            continue;
        CMilliseconds a, b;
        if (!probe->GetTimeRange(a, b, relative ? 1 : 0, align))
            continue;
        first = std::min(first, a.GetMilliseconds());
        // The strict comparison keeps the lower probe index when two probes end at the same
        // moment. An end at or below 0 ms leaves probeIndex at -1.
        if (b.GetMilliseconds() > last) {
            probeIndex = i;
            last = b.GetMilliseconds();
        }
    }
    // Both outputs are written even when the result is false: the marker as start and 0 as end for
    // a run without ranges. GetCombinedTimeRange relies on this.
    start = CMilliseconds(first);
    end = CMilliseconds(last);
    return first != kTimeRangeNoStart && first < last;
}

// Widens the run's own range by the probes of its direct overlays; overlays of overlays are not
// visited. With the run at 0 to 60000 ms and overlay 1 at 5000 to 90000 ms the result is 0 to
// 90000 ms, overlayIndex is 1 and probeIndex counts within that overlay.
bool CVekfile::GetCombinedTimeRange(CMilliseconds& start, CMilliseconds& end, bool relative, bool aligned,
                                    bool enabledOnly, bool withOverlays, bool visibleOnly, int* probeIndex,
                                    int* overlayIndex, bool multiLoggerOnly) const
{
    int probe = -1;
    GetProbesTimeRange(start, end, probe, relative, aligned, enabledOnly);
    // Stays -1 when the run itself holds the latest end, so probeIndex then refers to this run.
    int overlayAt = -1;
    if (withOverlays) {
        for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i) {
            const CVekfile* overlay = m_aOverlays[static_cast<std::size_t>(i)];
            if (!overlay || (visibleOnly && !IsOverlayVisible(i)) || (multiLoggerOnly && !overlay->m_bMultiLogger))
                continue;
            CMilliseconds a, b;
            int p = -1;
            // The result can be ignored: an overlay without data returns the marker as start and 0
            // as end, and neither can pass the two comparisons below.
            overlay->GetProbesTimeRange(a, b, p, relative, aligned, enabledOnly);
            if (a < start)
                start = a;
            if (b > end) {
                end = b;
                probe = p;
                overlayAt = i;
            }
        }
    }
    if (probeIndex)
        *probeIndex = probe;
    if (overlayIndex)
        *overlayIndex = overlayAt;
    return start.GetMilliseconds() != kTimeRangeNoStart && start < end;
}

// Returns the index of the multi-logger overlay that ends after the run and after the other
// overlays, or -1 when the run's own end is not passed. The range is widened along the way, and
// hidden overlays take part too.
int CVekfile::GetLatestEndingRun(CMilliseconds& start, CMilliseconds& end) const
{
    GetCombinedTimeRange(start, end, {.relative = true, .aligned = true});
    // The range is already filled at this point, so a run that is not multi-logger still returns
    // usable times along with the -1.
    if (!m_bMultiLogger)
        return -1;
    int latest = -1;
    for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i) {
        const CVekfile* overlay = m_aOverlays[static_cast<std::size_t>(i)];
        if (!overlay || !overlay->m_bMultiLogger)
            continue;
        CMilliseconds a, b;
        overlay->GetCombinedTimeRange(a, b, {.relative = true, .aligned = true});
        if (a < start)
            start = a;
        if (b > end) {
            end = b;
            latest = i;
        }
    }
    return latest;
}

// shownOnly decides just whether the run itself may be left out; overlays have to be visible in
// either case. When false is returned, start and end keep the caller's values.
bool CVekfile::GetMultiLoggerTimeRange(CMilliseconds& start, CMilliseconds& end, bool shownOnly) const
{
    bool any = false;
    auto widen = [&](const CVekfile& run) {
        CMilliseconds a, b;
        int probe = -1;
        if (!run.GetProbesTimeRange(a, b, probe, true, true, false))
            return;
        // The first run with data overwrites whatever the caller passed in; later runs can then
        // only extend the range.
        if (!any || a < start)
            start = a;
        if (!any || b > end)
            end = b;
        any = true;
    };
    if (!shownOnly || m_bShowBaseRun)
        widen(*this);
    if (m_bMultiLogger) {
        for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i) {
            const CVekfile* overlay = m_aOverlays[static_cast<std::size_t>(i)];
            if (overlay && overlay->m_bMultiLogger && IsOverlayVisible(i))
                widen(*overlay);
        }
    }
    return any;
}

// The view follows when the end of the user zoom lies within one sample interval of the newest
// data. With data up to 60000 ms and a 500 ms interval, a zoom end of 59500 still follows and
// 59499 does not.
bool CVekfile::IsFollowingLiveData() const
{
    if (!m_bRealTime || m_bRealTimeViewFixed != 0)
        return false;
    CMilliseconds start, end;
    // A live run that has no samples yet counts as following, so the view can pick up the first
    // ones.
    if (!GetMultiLoggerTimeRange(start, end, false))
        return true;
    CMilliseconds step;
    GetSmallestSegmentInterval(step, 0);
    return m_zoomUser.GetEndTime().GetMilliseconds() + step.GetMilliseconds() >= end.GetMilliseconds();
}

// Intersects the ranges of the type 0 probes by taking the latest start and the earliest end: 0 to
// 60000 and 5000 to 50000 give 5000 to 50000. Probes that share no time leave start after end, and
// without a matching probe the 32-bit limits set here remain.
void CVekfile::GetCommonTimeWindow(CMilliseconds& start, CMilliseconds& end, bool enabledOnly) const
{
    start = CMilliseconds(-2147483648LL);
    end = CMilliseconds(2147483647LL);
    const int align = GetAlignmentMode();
    for (const CProbeResult* probe : m_aProbeResults) {
        if (!probe || probe->GetMeasurementType() != 0 || (enabledOnly && !probe->IsEnabled()))
            continue;
        CMilliseconds a, b;
        if (!probe->GetTimeRange(a, b, 1, align))
            continue;
        if (a > start)
            start = a;
        if (b < end)
            end = b;
    }
}

// The search start also acts as a ceiling: a sample time beyond 365 days is returned as 365 days,
// and so is the time when no probe has that sample and the result is false.
bool CVekfile::GetEarliestSampleTimeAt(int sample, CMilliseconds& time) const
{
    long long earliest = kEarliestSampleStart;
    bool any = false;
    for (const CProbeResult* probe : m_aProbeResults) {
        CMilliseconds t;
        if (!probe || !probe->CalculateSampleTime(sample, t))
            continue;
        earliest = std::min(earliest, t.GetMilliseconds());
        any = true;
    }
    time = CMilliseconds(earliest);
    return any;
}

// Null stands for an index outside the list as well as for an empty probe slot.
const CSampleInterval* CVekfile::GetProbeSampleIntervalSegment(int probeIndex, int segment) const
{
    if (probeIndex < 0 || probeIndex >= static_cast<int>(m_aProbeResults.size()))
        return nullptr;
    const CProbeResult* probe = m_aProbeResults[static_cast<std::size_t>(probeIndex)];
    return probe ? probe->GetSampleIntervalSegment(segment) : nullptr;
}

// ---------------------------------------------------------------------------
// Zooms on the run and every overlay below it

void CVekfile::SetUserZoom(const CZoom& zoom)
{
    m_zoomUser = zoom;
    // Zoom and mode change together on each level, because the overlays go through this same
    // method and not just through a copy of the zoom.
    m_nZoomMode = 3;
    ForAllOverlays(m_aOverlays, [&](CVekfile& overlay) { overlay.SetUserZoom(zoom); });
}

void CVekfile::SetZoomMode(int mode)
{
    m_nZoomMode = mode;
    ForAllOverlays(m_aOverlays, [&](CVekfile& overlay) { overlay.SetZoomMode(mode); });
}

void CVekfile::SetFullZoom(const CZoom& zoom)
{
    m_zoomFull = zoom;
    ForAllOverlays(m_aOverlays, [&](CVekfile& overlay) { overlay.SetFullZoom(zoom); });
}

void CVekfile::SetThirdZoom(const CZoom& zoom)
{
    m_zoomThird = zoom;
    ForAllOverlays(m_aOverlays, [&](CVekfile& overlay) { overlay.SetThirdZoom(zoom); });
}

void CVekfile::SetSavedZoom(int index, const CZoom& zoom)
{
    // Each run checks the index against its own list. An index this run rejects is not passed
    // down, even if an overlay has a longer list.
    if (index < 0 || index >= static_cast<int>(m_aSavedZooms.size()))
        return;
    m_aSavedZooms[static_cast<std::size_t>(index)] = zoom;
    ForAllOverlays(m_aOverlays, [&](CVekfile& overlay) { overlay.SetSavedZoom(index, zoom); });
}

void CVekfile::SetCursorTime(const CMilliseconds& time, int value)
{
    m_tCursor = time;
    m_nCursorValue = value;
    ForAllOverlays(m_aOverlays, [&](CVekfile& overlay) { overlay.SetCursorTime(time, value); });
}

void CVekfile::SetRealTimeViewFixed(int value, bool withOverlays)
{
    m_bRealTimeViewFixed = value;
    // Passing false stops the call after the direct overlays, unlike the zoom setters, which go
    // all the way down.
    if (withOverlays)
        ForAllOverlays(m_aOverlays, [&](CVekfile& overlay) { overlay.SetRealTimeViewFixed(value, false); });
}

void CVekfile::SetOvenStartEditing(int on, bool withOverlays)
{
    m_bOvenStartEditing = on;
    // Ends at the direct overlays too, since they are called with withOverlays off.
    if (withOverlays)
        ForAllOverlays(m_aOverlays, [&](CVekfile& overlay) { overlay.SetOvenStartEditing(on, false); });
}

// ---------------------------------------------------------------------------
// Axis settings

int CVekfile::GetDisplayMeasurementType(const CVekfile* run, int measurementType)
{
    // A missing run gives the same answer, 8, as a run in which none of the tested types has a
    // probe.
    if (!run)
        return 8;
    if (run->CountProbesOfType(measurementType, true, true) > 0)
        return measurementType;
    // The order of the list is the order of preference. If the requested type has no counted
    // probes but types 5 and 7 do, the result is 5.
    for (int type : {3, 4, 5, 6, 7})
        if (run->CountProbesOfType(type, true, true) > 0)
            return type;
    return 8;
}

