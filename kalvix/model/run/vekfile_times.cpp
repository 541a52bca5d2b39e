// Time questions of a run: start times, sample intervals, extents over the
// run and its overlays, conveyor positions and probe values at a moment.
#include "kalvix/model/run/vekfile.h"

#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/run/vekfile_overlay_parameters.h"

#include <cmath>
#include <limits>

namespace {

// The sample of the trace at the time, when segment s shows inside the zoom:
// 1 with the index set, 0 when the segment is outside the zoom, -1 when the
// segment has no interval to count samples by.
int SampleInZoomedSegment(const CProbeResult& probe, const CZoom& zoom, int s, int alignMode,
                          const CMilliseconds& at, int& index)
{
    int firstIndex = 0, lastIndex = 0;
    CMilliseconds start, end;
    if (!probe.GetSegmentBounds(s, firstIndex, start, lastIndex, end, 1, alignMode))
        return 0;
    if (!zoom.OverlapsTimeRange(start, end))
        return 0;
    const long long step = probe.GetSegmentInterval(s).GetMilliseconds();
    if (step == 0)
        return -1;
    // The division drops the remainder, giving the sample at or before the time. For a segment
    // that starts at 1000 ms with sample 20 and steps of 500 ms, 2750 ms gives 3 + 20 = 23. A time
    // before the segment can make the index negative, which GetSampleRangeInZoom replaces.
    index = static_cast<int>((at.GetMilliseconds() - start.GetMilliseconds()) / step) + firstIndex;
    return 1;
}
// Euclid's algorithm. Gcd(0, x) is x, so GetCommonSampleIntervalInWindow can start from 0 and fold
// in one interval after the other.
long long Gcd(long long a, long long b)
{
    while (b != 0) {
        const long long r = a % b;
        a = b;
        b = r;
    }
    return a < 0 ? -a : a;
}
} // namespace

bool CVekfile::GetStartTimeAt(int index, CMilliseconds& time) const
{
    // On a bad index the caller's time is left as it was.
    if (index < 0 || index >= GetStartTimeCount())
        return false;
    time = m_aStartTimes[static_cast<std::size_t>(index)];
    return true;
}

// Finds the longest interval that divides the base intervals of all probes taking part: 500 ms and
// 200 ms give 100 ms. If no probe supplies an interval the output is 0 and the result is still
// true, so a caller that divides by it has to test it first.
bool CVekfile::GetCommonSampleIntervalInWindow(const CMilliseconds& start, const CMilliseconds& end,
                                               CMilliseconds& interval, bool allRuns) const
{
    long long common = 0;
    auto take = [&](const CProbeResult* probe) {
        CMilliseconds base;
        // Zero and negative base intervals are left out so that they cannot distort the common
        // divisor.
        if (probe && probe->GetBaseSampleIntervalInWindow(start, end, base) && base.GetMilliseconds() > 0)
            common = Gcd(common, base.GetMilliseconds());
    };
    if (allRuns) {
        const int count = GetProbeCount(false, true);
        for (int g = 0; g < count; ++g)
            take(GetProbeResultGlobal(g, true));
    } else {
        for (const CProbeResult* probe : m_aProbeResults)
            take(probe);
    }
    interval = CMilliseconds(common);
    return true;
}

// Works in two ways. With probeIndex -1 it looks at this run's enabled probes of the given type;
// with a valid index it looks at that one probe and its counterparts on the visible overlays.
// Another index leaves kNoInterval.
void CVekfile::GetSmallestSegmentInterval(CMilliseconds& interval, int measurementType, int probeIndex,
                                          const CZoom* zoom, const CSampleInterval* extra) const
{
    long long smallest = kNoInterval;
    // The alignment matters just for placing segments against a zoom, so it is not looked up
    // without one.
    const int align = zoom ? GetAlignmentMode() : 0;
    auto take = [&](const CProbeResult* probe) {
        if (!probe || !probe->IsEnabled() || probe->GetMeasurementType() != measurementType)
            return;
        CMilliseconds found;
        probe->GetSmallestSegmentInterval(found, zoom, align);
        // A probe that reports 0 has no usable interval and must not win as the smallest.
        if (found.GetMilliseconds() > 0 && found.GetMilliseconds() < smallest)
            smallest = found.GetMilliseconds();
    };
    const long long extraInterval = extra ? extra->GetInterval().GetMilliseconds() : 0;
    const int count = GetProbeCount();
    if (probeIndex == -1) {
        // Nothing has been compared yet, so the extra interval can replace the start value
        // directly; the probes then have to undercut it.
        if (extraInterval > 0)
            smallest = extraInterval;
        for (int i = 0; i < count; ++i)
            take(GetProbeResult(i));
    } else if (probeIndex >= 0 && probeIndex < count) {
        take(GetProbeResult(probeIndex));
        // Here the probe has already been taken, so the extra interval needs the comparison or it
        // could overwrite a smaller one.
        if (extraInterval > 0 && extraInterval < smallest)
            smallest = extraInterval;
        for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i)
            if (IsOverlayVisible(i))
                take(GetOverlayProbeResult(i, probeIndex));
    }
    // kNoInterval goes out unchanged when nothing matched, so callers have to compare with it
    // before using the number as a duration.
    interval = CMilliseconds(smallest);
}

// Unlike GetSmallestSegmentInterval this takes disabled probes and all measurement types, and does
// not look at overlays.
void CVekfile::GetSmallestProbeInterval(CMilliseconds& interval, const CZoom* zoom) const
{
    long long smallest = kNoInterval;
    const int align = zoom ? GetAlignmentMode() : 0;
    for (const CProbeResult* probe : m_aProbeResults) {
        if (!probe)
            continue;
        CMilliseconds found;
        probe->GetSmallestSegmentInterval(found, zoom, align);
        if (found.GetMilliseconds() > 0 && found.GetMilliseconds() < smallest)
            smallest = found.GetMilliseconds();
    }
    interval = CMilliseconds(smallest);
}

// Compares the interval of segment 0 of each probe with that of the first slot. A run without
// probes counts as uniform.
bool CVekfile::HasUniformSampleInterval() const
{
    const CProbeResult* first = m_aProbeResults.empty() ? nullptr : m_aProbeResults.front();
    const long long reference = first ? first->GetSegmentInterval(0).GetMilliseconds() : 0;
    for (const CProbeResult* probe : m_aProbeResults) {
        if (!probe)
            continue;
        // More than one interval on a probe is enough to fail, without comparing the intervals
        // with each other.
        if (probe->GetSampleIntervalCount() > 1 || probe->GetSegmentInterval(0).GetMilliseconds() != reference)
            return false;
    }
    return true;
}

// Searches the segments from the front to place the zoom's start and from the back to place its
// end. For 100 samples, one per 1000 ms from 0, a zoom of 20000 to 150000 gives first 20; the end
// works out at 150 and is cut to 99.
bool CVekfile::GetSampleRangeInZoom(const CProbeResult* probe, const CZoom& zoom, int alignMode, int& first,
                                    int& last) const
{
    first = 0;
    last = 0;
    if (!probe)
        return false;
    const int segments = probe->GetSampleIntervalCount();
    const int samples = probe->GetSampleCount();
    bool firstFound = false;
    for (int s = 0; s < segments; ++s) {
        const int found = SampleInZoomedSegment(*probe, zoom, s, alignMode, zoom.GetStartTime(), first);
        if (found == 0)
            continue;
        // An overlapping segment without an interval ends the whole search, because sample
        // positions cannot be counted in it. The outputs hold no meaningful range then.
        if (found < 0)
            return false;
        // A zoom that begins before the trace computes a negative index, so the range begins at
        // sample 0.
        if (first < 0 || first >= samples)
            first = 0;
        firstFound = true;
        break;
    }
    for (int s = segments - 1; s >= 0; --s) {
        const int found = SampleInZoomedSegment(*probe, zoom, s, alignMode, zoom.GetEndTime(), last);
        if (found == 0)
            continue;
        if (found < 0)
            return false;
        // A zoom that reaches past the trace ends at the last sample.
        if (last < 0 || last >= samples)
            last = samples - 1;
        return true;
    }
    // A zoom that touches no segment gets here with first and last both 0. The result is true all
    // the same, so true does not prove an overlap.
    last = firstFound ? samples - 1 : 0;
    return true;
}

// Both ends must differ from the empty markers and be in order. Equal ends pass, so a full zoom of
// zero length counts as present.
bool CVekfile::HasFullZoom() const
{
    return m_zoomFull.GetStartTime().GetMilliseconds() != CZoom::kEmptyStart &&
           m_zoomFull.GetEndTime().GetMilliseconds() != CZoom::kEmptyEnd &&
           m_zoomFull.GetStartTime() <= m_zoomFull.GetEndTime();
}

CMilliseconds CVekfile::GetRunDuration() const
{
    // Without a full zoom the markers would be subtracted from each other, so a default duration
    // is returned in their place.
    return HasFullZoom() ? m_zoomFull.GetDuration() : CMilliseconds();
}

bool CVekfile::HasFourthZoom() const
{
    return m_zoomFourth.GetStartTime().GetMilliseconds() != CZoom::kEmptyStart &&
           m_zoomFourth.GetEndTime().GetMilliseconds() != CZoom::kEmptyEnd && IsZoomValid(&m_zoomFourth);
}

// Builds the smallest zoom that encloses the chosen zoom of all runs taking part, in time as well
// as in value. Overlays are visited one level deep.
void CVekfile::CombineRunZooms(CZoom& zoom, bool shownOnly, bool allRuns, bool multiLoggerOnly, bool fourth) const
{
    // These start values go into the result unchanged when no run contributes. HasFullZoom tests
    // for the same time markers.
    long long start = CZoom::kEmptyStart, end = CZoom::kEmptyEnd;
    double low = kUnsetInvalid, high = -kUnsetInvalid;
    auto widen = [&](const CVekfile* run) {
        // Runs without the requested zoom are left out here, so their empty markers cannot get
        // into the minimum and maximum.
        if (fourth ? !run->HasFourthZoom() : !run->HasFullZoom())
            return;
        const CZoom& part = fourth ? run->m_zoomFourth : run->m_zoomFull;
        start = std::min(start, part.GetStartTime().GetMilliseconds());
        end = std::max(end, part.GetEndTime().GetMilliseconds());
        low = std::min(low, part.GetLowValue());
        high = std::max(high, part.GetHighValue());
    };
    // The run's own visibility is a flag of its own, while that of the overlays is asked by index,
    // hence the two separate tests.
    if ((!shownOnly || m_bShowBaseRun) && (!multiLoggerOnly || m_bMultiLogger))
        widen(this);
    if (allRuns) {
        for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i) {
            const CVekfile* overlay = GetOverlay(i);
            if (!overlay || (shownOnly && !IsOverlayVisible(i)) || (multiLoggerOnly && !overlay->m_bMultiLogger))
                continue;
            widen(overlay);
        }
    }
    zoom.Set(CMilliseconds(start), CMilliseconds(end), low, high);
}

void CVekfile::GetCombinedFullZoom(CZoom& zoom, bool shownOnly, bool allRuns, bool multiLoggerOnly) const
{
    CombineRunZooms(zoom, shownOnly, allRuns, multiLoggerOnly, false);
}

void CVekfile::GetCombinedFourthZoom(CZoom& zoom, bool shownOnly, bool allRuns, bool multiLoggerOnly) const
{
    CombineRunZooms(zoom, shownOnly, allRuns, multiLoggerOnly, true);
}

// Widens lowest and highest by the last values of the probes. Neither is reset here, so the caller
// must seed both, and they stay as they are when no probe qualifies.
void CVekfile::GetFinalValueRange(double& lowest, double& highest, bool singleRun, int runIndex, bool valueWindow,
                                  const CZoom* zoom, bool mark, std::vector<int>* markList, bool include,
                                  const std::vector<int>* includeList) const
{
    // The last sample of an enabled temperature probe, when it has one.
    auto finalValue = [](const CProbeResult* probe, double& value) {
        if (!probe || !probe->IsEnabled() || probe->GetMeasurementType() != 0 || probe->GetSampleCount() < 1)
            return false;
        value = probe->GetValue(static_cast<unsigned>(probe->GetSampleCount() - 1));
        return true;
    };
    auto widen = [&](double value) {
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    };

    if (singleRun) {
        const CVekfile* run = nullptr;
        // Run numbers are shifted by one against overlay indexes: 0 or less means this run, 1
        // means overlay 0. A hidden run leaves the range unchanged.
        if (runIndex <= 0)
            run = m_bShowBaseRun ? this : nullptr;
        else if (IsOverlayVisible(runIndex - 1))
            run = GetOverlay(runIndex - 1);
        if (!run)
            return;
        // The single-run path looks at neither the value window nor the include list, and adds no
        // marks.
        for (const CProbeResult* probe : run->m_aProbeResults) {
            double value = 0.0;
            if (finalValue(probe, value))
                widen(value);
        }
        return;
    }

    // Numbers the probes through all runs, as includeList expects. If this run has 6 probes, probe
    // 2 of overlay 0 has number 8.
    int counter = 0;
    auto walk = [&](const CVekfile& run, bool taken) {
        const int count = static_cast<int>(run.m_aProbeResults.size());
        // A run that is left out still moves the counter, so the runs after it keep their places
        // in includeList. It adds nothing to markList.
        if (!taken) {
            counter += count;
            return;
        }
        for (int i = 0; i < count; ++i, ++counter) {
            bool used = false;
            double value = 0.0;
            // When the list is in use, a probe beyond its end counts as not included.
            const bool included = !include || !includeList ||
                                  (counter < static_cast<int>(includeList->size()) &&
                                   (*includeList)[static_cast<std::size_t>(counter)] != 0);
            // Both limits of the value window are inclusive, so a final value exactly on the edge
            // is kept.
            if (included && finalValue(run.m_aProbeResults[static_cast<std::size_t>(i)], value) &&
                (!valueWindow || !zoom || (value >= zoom->GetLowValue() && value <= zoom->GetHighValue()))) {
                widen(value);
                used = true;
            }
            // Appends one mark per probe slot of a run taken in, empty and disabled slots
            // included. Earlier content of the list stays in front.
            if (mark && markList)
                markList->push_back(used ? 1 : 0);
        }
    };
    walk(*this, m_bShowBaseRun != 0);
    if (m_bMultiLogger) {
        for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i) {
            const CVekfile* overlay = GetOverlay(i);
            // Passes hidden overlays and those that are not multi-logger as well, with taken off,
            // because their probes must still be counted.
            if (overlay)
                walk(*overlay, overlay->m_bMultiLogger && IsOverlayVisible(i));
        }
    }
}

// Replaces a clock time by the time since the run's first start time. With a start at 10:00:00,
// 10:05:30.250 becomes 330250 ms, from which GetFirstStartTime is then taken off.
void CVekfile::TimeOfDayToRunTime(CMilliseconds& time) const
{
    int hours = 0, minutes = 0, seconds = 0, milliseconds = 0;
    time.SplitHours(hours, minutes, seconds, milliseconds);
    // The clock time is put on the calendar day of the start so that the two can be subtracted.
    // The remainder by 24 keeps the hour valid for the date class: 25 becomes 1.
    const COleDateTime onStartDay(m_dtStart.GetYear(), m_dtStart.GetMonth(), m_dtStart.GetDay(), hours % 24,
                                  minutes, seconds);
    const COleDateTimeSpan sinceStart = onStartDay - m_dtStart;
    // The date is built from whole seconds, so the milliseconds have to bypass the subtraction and
    // are added back here.
    time.Set(sinceStart.GetHours(), sinceStart.GetMinutes(), sinceStart.GetSeconds(), milliseconds);
    time -= GetFirstStartTime();
}

bool CVekfile::FitZoomValueRange(CZoom& zoom) const
{
    bool any = false;
    double highest = -kUnsetInvalid, lowest = kUnsetInvalid;
    const int align = GetAlignmentMode();
    for (int i = 0; i < static_cast<int>(m_aProbeResults.size()); ++i) {
        const CProbeResult* probe = GetProbeResult(i, true, true);
        double high = 0.0, low = 0.0;
        if (probe && probe->GetValueRangeInZoom(zoom, high, low, align)) {
            highest = std::max(highest, high);
            lowest = std::min(lowest, low);
            any = true;
        }
    }
    // Without a value inside the zoom the start values would end up in it, so the zoom is left
    // untouched.
    if (!any)
        return false;
    // Leaves a margin of five percent above and below: values from 100 to 200 give a zoom from 95
    // to 210.
    zoom.SetHighValue(highest / 100.0 * 105.0);
    zoom.SetLowValue(lowest / 100.0 * 95.0);
    return true;
}

bool CVekfile::GetLineSpeed(double& speed, int index, int overlayFlag) const
{
    const CLineSpeed* lineSpeed = nullptr;
    // An overlay can carry its own line speed, which is used just when the caller asks with flag
    // 1. If any of the three conditions fails, the recipe's line speed takes over.
    if (overlayFlag == 1 && m_bIsOverlay && m_pOverlayParameters)
        lineSpeed = &m_pOverlayParameters->GetLineSpeed();
    else if (m_pProcessFile && m_pProcessFile->GetRecipe())
        lineSpeed = &m_pProcessFile->GetRecipe()->GetLineSpeed();
    if (!lineSpeed || index < 0 || index >= lineSpeed->GetSpeedCount())
        return false;
    speed = lineSpeed->GetSpeed(index);
    return true;
}

int CVekfile::CountOvenZones(int kind) const
{
    if (!m_pProcessFile || !m_pProcessFile->GetOven())
        return 0;
    return m_pProcessFile->GetOven()->GetZoneCount(kind, 1);
}

// Converts a time to a conveyor position. Time spent in the zone windows is taken off first if
// windows are given; the rest is walked through the line speed sections.
bool CVekfile::GetPositionAtTime(const CMilliseconds& time, const std::vector<CZoom>* zoneWindows, double& position,
                                 bool zoneEnd, bool addInterval) const
{
    if (!m_pProcessFile || !m_pProcessFile->GetRecipe())
        return false;
    double t = time.GetMillisecondsAsDouble();
    if (zoneWindows) {
        double d = 0.0;
        if (addInterval) {
            CMilliseconds smallest;
            GetSmallestProbeInterval(smallest);
            // No probe with an interval means no addition; kNoInterval itself would wreck the sum.
            if (smallest.GetMilliseconds() != kNoInterval)
                d = smallest.GetMillisecondsAsDouble();
        }
        double consumed = 0.0;
        for (const CZoom& window : *zoneWindows) {
            // Stops at the first window that has not ended by the given time, so the windows must
            // be in ascending order of time.
            if (window.GetEndTime().GetMillisecondsAsDouble() > time.GetMillisecondsAsDouble())
                break;
            // zoneEnd restarts the clock at the end of the last finished window; otherwise just
            // the window lengths are taken off and gaps still count. With windows 0 to 10000 and
            // 15000 to 25000 and a time of 30000, 5000 ms remain in the first case and 10000 ms in
            // the second, before any added interval.
            if (zoneEnd)
                consumed = window.GetEndTime().GetMillisecondsAsDouble() + d;
            else
                consumed += window.GetDuration().GetMillisecondsAsDouble() + d;
        }
        t -= consumed;
    }
    const CLineSpeed& lineSpeed = m_pProcessFile->GetRecipe()->GetLineSpeed();
    const int sections = lineSpeed.GetSpeedCount();
    double elapsed = 0.0;
    for (int i = 0; i < sections; ++i) {
        const double speed = lineSpeed.GetSpeed(i);
        // Keeps a zero speed out of the division below. The negated form skips a NaN speed too. A
        // skipped section uses up no time.
        if (!(speed > 0.0))
            continue;
        const double start = lineSpeed.GetPosition(i).GetMillimeters();
        // A section without a following position has no known length, so it takes whatever time is
        // left.
        const bool open = i + 1 >= sections || i + 1 >= lineSpeed.GetPositionCount();
        if (!open) {
            const double length = lineSpeed.GetPosition(i + 1).GetMillimeters() - start;
            const double travel = length / speed;
            // A time exactly at a section's end belongs to the next one. With positions 0 and 1000
            // mm and speeds 0.5 and 1 mm per ms, the first section lasts 2000 ms, so 2500 ms gives
            // 1000 + 500 * 1 = 1500 mm.
            if (t >= elapsed + travel) {
                elapsed += travel;
                continue;
            }
        }
        position = start + (t - elapsed) * speed;
        return true;
    }
    // Reached when no section has a positive speed, or when the time outlasts the moving sections
    // and no open one follows.
    return false;
}

bool CVekfile::GetProbeValueOnRunAxis(int index, const CMilliseconds& time, double& value) const
{
    const CProbeResult* probe = GetProbeResult(index, false, true);
    if (!probe)
        return false;
    int sample = 0;
    return probe->GetValueAtTime(time, value, sample) != 0;
}

// Averages the valid values of all probes present, whether enabled or not and whatever their
// measurement type.
bool CVekfile::GetMeanValueAtTime(const CMilliseconds& time, double& mean, bool aligned) const
{
    double sum = 0.0;
    int n = 0;
    const int align = aligned ? GetAlignmentMode() : 0;
    for (const CProbeResult* probe : m_aProbeResults) {
        if (!probe)
            continue;
        double value = 0.0;
        int sample = 0;
        // Moves the time by the difference between the probe's adjusted and its own start. With an
        // adjusted start of 3000 and an own start of 2000, 10000 is read at 11000.
        const CMilliseconds at = aligned ? time + probe->GetAdjustedStartTime(align) - probe->GetStartTime() : time;
        if (probe->GetValueAtTime(at, value, sample) && IsValidValue(value)) {
            sum += value;
            ++n;
        }
    }
    if (n == 0) {
        // The output is overwritten on failure too, with a value that cannot pass for a mean.
        mean = kLargestDouble;
        return false;
    }
    mean = sum / n;
    return true;
}

// Measures the distance between the highest and lowest probe at one moment and lists which probes
// hold them.
bool CVekfile::GetValueSpreadAtTime(const CMilliseconds& time, double& spread, int measurementType, bool aligned,
                                    std::vector<int>& highest, std::vector<int>& lowest) const
{
    // Gets one entry for each probe of the type, readable or not, so the positions reported at the
    // end count within the type. With slots of types 0, 1 and 0, the third probe is position 1.
    std::vector<double> values;
    for (const CProbeResult* probe : m_aProbeResults) {
        if (!probe || probe->GetMeasurementType() != measurementType)
            continue;
        double entry = kLargestDouble;
        // Values are read for type 0 alone; another type leaves all entries at the marker and the
        // result false.
        if (probe->IsEnabled() && measurementType == 0 && probe->GetProbeType() != 7) {
            const CMilliseconds at = aligned ? time + probe->GetAdjustedStartTime(1) - probe->GetStartTime() : time;
            double value = 0.0;
            int sample = 0;
            if (probe->GetValueAtTime(at, value, sample) && IsValidValue(value))
                entry = value;
        }
        values.push_back(entry);
    }
    spread = 0.0;
    double high = -kLargestDouble, low = kLargestDouble;
    int valid = 0;
    for (double v : values) {
        if (v == kLargestDouble)
            continue;
        high = std::max(high, v);
        low = std::min(low, v);
        ++valid;
    }
    // A spread needs two valid values. With fewer, spread is 0 and both lists are left alone.
    if (valid < 2)
        return false;
    spread = high - low;
    for (int i = 0; i < static_cast<int>(values.size()); ++i) {
        const double v = values[static_cast<std::size_t>(i)];
        if (v == kLargestDouble)
            continue;
        // The tolerance lets probes that share the extreme be listed together. When all values are
        // equal, each valid probe appears in both lists. Positions are appended, so the caller
        // passes empty lists for a fresh result.
        if (std::abs(v - high) < 1e-9)
            highest.push_back(i);
        if (std::abs(v - low) < 1e-9)
            lowest.push_back(i);
    }
    return true;
}
