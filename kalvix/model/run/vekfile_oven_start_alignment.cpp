// Where a run's oven start lies: from the recipe's oven-start setting, a
// zone entrance, a marker sample, the probes' negative alignment, a step in
// the probe traces, and by lining an overlay up with its base run by their
// clocks. Lining up by peaks sits with the other alignment searches.
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/model/run/vekfile.h"

#include "kalvix/foundation/maths/line_fit.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_start.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"

#include <climits>
#include <cmath>
#include <memory>

namespace {

// The marker a logger writes into probe 0's readings at a marked moment.
constexpr double kOvenStartMarker = kUnsetEventMark;
// One above the smallest 64-bit value, so it can be negated without overflow. It serves both as a
// request earlier than any data and as a mark that the request came back unclamped.
constexpr long long kEarliestTime = -9223372036854775807LL;

// The time rounded to the nearest multiple of the step (half away from zero).
long long RoundToStepAwayFromZero(long long time, long long step)
{
    // A step of zero or less would divide by zero below, and kNoInterval means no step is known,
    // so the time passes through unchanged.
    if (step <= 0 || step == CVekfile::kNoInterval)
        return time;
    // Works on the magnitude so both signs round alike: with a step of 500, 1249 gives 1000 and
    // -1250 gives -1500.
    const long long magnitude = (std::llabs(time) + step / 2) / step * step;
    return time < 0 ? -magnitude : magnitude;
}

bool IsUsableDate(const COleDateTime& date)
{
    // A valid date whose value is zero counts as not set.
    return date.GetStatus() == COleDateTime::valid && static_cast<double>(date) != 0.0;
}

}  // namespace

// Takes effect once per run: m_bOvenStartApplied blocks later calls. A refused setting leaves the
// flag clear, so a later call can try again.
bool CVekfile::ApplyRecipeOvenStart()
{
    CRecipe* recipe = GetRecipe();
    if (m_bOvenStartApplied || !recipe)
        return false;
    const COvenStart& ovenStart = recipe->GetOvenStart();
    int kind = COvenStart::typeNone;
    double value = 0.0;
    ovenStart.GetStartValue(kind, value);
    const CProbeResult* first = GetProbeResult(0);
    switch (ovenStart.GetStartMode()) {
    case COvenStart::modeTemperature:
        if (kind != COvenStart::typeTemperature || !first)
            return false;
        // The flag takes the outcome of the level search, so a level that is not found does not
        // count as applied.
        m_bOvenStartApplied = SetOvenStartAtLevel(value, true, false, true, false) ? 1 : 0;
        return m_bOvenStartApplied != 0;
    case COvenStart::modeValue: {
        if ((kind != COvenStart::typeDistance && kind != COvenStart::typeTime) || !first)
            return false;
        CMilliseconds start, end;
        if (!first->GetTimeSpan(start, end, 0, 0))
            return false;
        CMilliseconds time;
        if (kind == COvenStart::typeTime) {
            time = ovenStart.GetTime();
            // A start time beyond the end of the first probe's trace is refused rather than
            // clamped.
            if (end < time)
                return false;
        } else {
            const double speed = recipe->GetLineSpeed().GetSpeed(0);
            const double distance = ovenStart.GetDistance().GetMillimeters();
            // Speed counts as millimetres per millisecond here. At 0.25, a distance of 1500 mm
            // needs 6000 ms; a trace ending at 5000 ms covers 1250 mm and is refused. The negated
            // test also turns away a NaN speed.
            if (!(speed > 0.0) || end.GetMillisecondsAsDouble() * speed < distance)
                return false;
            time = CMilliseconds(static_cast<long long>(distance / speed));
        }
        SnapTimeToSampleStep(time, false, false, 0);
        SetOvenStartOffset(time, true, false, false);
        m_bOvenStartApplied = 1;
        return true;
    }
    default:
        return false;
    }
}

// Moves the oven start so that the chosen sample falls on the entrance of the zone. Timed ovens
// are left out, since the entrance is worked out from a position and the line speed.
void CVekfile::SetOvenStartAtZoneEntry(int probeIndex, int sampleIndex, int zoneIndex)
{
    const COven* oven = GetOven();
    const CRecipe* recipe = GetRecipe();
    const CProbeResult* probe = GetProbeResult(probeIndex);
    if (!oven || !recipe || !probe || zoneIndex < 0 || zoneIndex >= oven->GetZoneCount() ||
        IsTimedOvenType(oven->GetOvenTypeCode()) || sampleIndex < 0 || sampleIndex >= probe->GetSampleCount())
        return;
    const double speed = recipe->GetLineSpeed().GetSpeed(0);
    const CZone* zone = oven->GetZone(zoneIndex);
    if (!(speed > 0.0) || !zone)
        return;
    const CMilliseconds entry(static_cast<long long>(zone->GetStartPosition().GetMillimeters() / speed));
    double value = 0.0;
    int index = 0, exact = 0;
    CMilliseconds found, chosen;
    if (!probe->LookUpValueAtTime(entry, value, index, found, exact) || !probe->GetSampleTime(sampleIndex, chosen))
        return;
    // Shifts the present start by the gap between the chosen sample and the sample looked up for
    // the zone entrance. With a start of 2000, a found time of 30000 and a chosen time of 34000,
    // the new start is 6000.
    CMilliseconds start = GetFirstStartTime() + (chosen - found);
    if (start.GetMilliseconds() < 0)
        start = CMilliseconds(0);
    SetOvenStartOffset(start, true, false, false);
}

bool CVekfile::SetOvenStartAtMarker(bool includeMarker)
{
    const CProbeResult* probe = GetProbeResult(0);
    if (!probe)
        return false;
    const int count = probe->GetSampleCount();
    int marker = -1;
    // The first marker wins; later ones are ignored. The comparison is exact because the marker is
    // a fixed value, not a measurement.
    for (int i = 0; i < count && marker < 0; ++i)
        if (probe->GetValue(static_cast<unsigned>(i)) == kOvenStartMarker)
            marker = i;
    if (marker < 0)
        return false;
    // Without includeMarker the start moves to the sample after the marker, unless the marker is
    // the last sample, in which case the marker itself is used.
    const int chosen = !includeMarker && marker + 1 < count ? marker + 1 : marker;
    CMilliseconds time;
    if (!probe->GetSampleTime(chosen, time))
        return false;
    return SetOvenStartOffset(time, true, false, false);
}

void CVekfile::AbsorbNegativeAlignment()
{
    // Starting from zero means positive alignments have no effect, and a run with no negative one
    // is left untouched.
    CMilliseconds smallest(0);
    const int count = GetProbeCount();
    for (int i = 0; i < count; ++i)
        if (const CProbeResult* probe = GetProbeResult(i); probe && probe->GetAlignmentOffset() < smallest)
            smallest = probe->GetAlignmentOffset();
    if (smallest.GetMilliseconds() >= 0)
        return;
    // Pulls the start back by the most negative alignment: a first start of 5000 with offsets of
    // -1200 and 300 gives 3800 before snapping.
    CMilliseconds start = GetFirstStartTime() + smallest;
    SnapTimeToSampleStep(start, false, false, 0);
    SetOvenStartOffset(start, true, false, false);
    ApplyProbePositions();
}

// Looks for a step in each suitable probe and takes the earliest time over the probes. The result
// is zero when no probe shows a step; apply decides whether a found time also becomes the oven
// start.
CMilliseconds CVekfile::FindOvenStartByStep(CMilliseconds& out, double stepFraction, double endFraction,
                                            int runLength, const CMilliseconds& smoothingWindow, int direction,
                                            bool apply)
{
    out = CMilliseconds(0);
    const int count = GetProbeCount();
    std::vector<CMilliseconds> times(static_cast<std::size_t>(std::max(count, 0)));
    bool found = false;
    for (int i = 0; i < count; ++i) {
        const CProbeResult* probe = GetProbeResult(i);
        if (!probe)
            continue;
        CMilliseconds start, end;
        probe->GetTimeSpan(start, end, 0, 0);
        // The end of the trace stands in until a step is found, so a probe that is skipped below
        // still enters the minimum, but with its latest time.
        times[static_cast<std::size_t>(i)] = end;
        if (!probe->IsEnabled() || probe->GetMeasurementType() != 0 || probe->GetProbeType() == 7)
            continue;
        int samples = 0;
        CMilliseconds interval, first;
        std::unique_ptr<double[]> values(probe->GetResampledValues(samples, interval, first));
        if (!values || samples <= 0 || interval.GetMilliseconds() <= 0)
            continue;
        // Turns the window from time into samples: 5000 ms at a 1000 ms interval is 5. A window of
        // 0 or 1 samples skips smoothing.
        const long long window = smoothingWindow.GetMilliseconds() / interval.GetMilliseconds();
        if (window > 1 && SmoothMovingAverage(values.get(), samples, static_cast<int>(window)) != kMathOk)
            continue;
        int q = 0;
        if (!FindStep(values.get(), samples, q, stepFraction, endFraction, runLength, direction))
            continue;
        CMilliseconds offset;
        GetProbeTimeOffset(i, offset);
        // Converts the step's sample index into a time: index 12 at 500 ms, a first sample at 1000
        // and a probe offset of 200 give 6800.
        times[static_cast<std::size_t>(i)] = CMilliseconds(q * interval.GetMilliseconds()) + first - offset;
        found = true;
    }
    // Runs even when no step was found or apply is false, so a mere search also resets the results
    // sets.
    ResetResultsSets(false, false, 99);
    if (found) {
        CMilliseconds earliest(LLONG_MAX);
        for (const CMilliseconds& time : times)
            if (time < earliest)
                earliest = time;
        if (apply)
            SetOvenStartOffset(earliest, true, false, false);
        out = earliest;
    }
    return out;
}

// Places this run on the base run's clock by their start dates. With alignEnds this run's start
// date is first moved so that both runs end together. The base run changes too: its oven start and
// its recipe's oven-start setting are rewritten.
void CVekfile::AlignStartToBaseRun(CVekfile* base, bool /*ignored*/, bool alignEnds)
{
    if (!base)
        return;
    const int shown = m_bShowBaseRun;
    // Forced on while the spans and intervals are read, and put back at the end; a new early
    // return after this line would have to restore it.
    m_bShowBaseRun = 1;
    CMilliseconds smallest;
    GetSmallestProbeInterval(smallest);
    const long long step = smallest.GetMilliseconds();
    if (step != kNoInterval && IsUsableDate(m_dtStart) && IsUsableDate(base->m_dtStart)) {
        if (alignEnds) {
            CMilliseconds mine, theirs;
            GetDataSpan(mine);
            base->GetDataSpan(theirs);
            // Dates count in days, hence the division by 86400000 ms. A base run starting at 10:00
            // and lasting 60 minutes gives a 40-minute run the start 10:20.
            const double days = static_cast<double>(base->m_dtStart) +
                                (theirs - mine).GetMillisecondsAsDouble() / 86400000.0;
            m_dtStart = COleDateTime(days);
            m_dtDownload = m_dtStart;
        }
        // Rounding to whole seconds drops the floating-point remainder of the day fractions.
        const double seconds =
            std::round((static_cast<double>(m_dtStart) - static_cast<double>(base->m_dtStart)) * 86400.0);
        // A run that began 90 s after its base, with a step of 4000 ms, rounds to 92000 and gets
        // the offset -92000.
        const long long d = RoundToStepAwayFromZero(static_cast<long long>(seconds) * 1000LL, step);
        SetOvenStartOffset(CMilliseconds(-d), false, false, false);

        CMilliseconds baseStart;
        // Asking for the earliest possible time yields the start of the base run's data. A run
        // type that is not clamped hands the request back as it was, which then becomes zero.
        base->ClampTimeToData(baseStart, CMilliseconds(kEarliestTime));
        if (baseStart.GetMilliseconds() == kEarliestTime)
            baseStart = CMilliseconds(0);
        base->SetOvenStartOffset(baseStart, true, false, false);
        if (CRecipe* recipe = base->GetRecipe()) {
            COvenStart& ovenStart = recipe->GetOvenStart();
            ovenStart.SetStartMode(COvenStart::modeValue);
            ovenStart.SetStartType(COvenStart::typeTime);
            ovenStart.SetTime(baseStart);
            ovenStart.SetDistance(CMillimeters(base->DurationToDistance(baseStart), 0));
        }
    }
    m_bShowBaseRun = shown;
}

void CVekfile::AlignOverlaysToBase(CVekfile* base, bool ignored, bool reset, bool alignEnds)
{
    if (!base)
        return;
    for (CVekfile* overlay : base->m_aOverlays) {
        if (!overlay)
            continue;
        // With reset, ordinary overlays go back to offset zero, while multi-logger overlays are
        // still lined up by their clocks.
        if (reset && !overlay->m_bMultiLogger)
            overlay->SetOvenStartOffset(CMilliseconds(0), false, false, false);
        else
            overlay->AlignStartToBaseRun(base, ignored, alignEnds);
    }
}

// Limits a time to the run's data and, inside that range, moves it to a sample of the first probe
// whose span covers it. If no probe covers it, or the lookup fails, the time stays as requested.
CMilliseconds CVekfile::ClampTimeToData(CMilliseconds& out, const CMilliseconds& requested) const
{
    out = requested;
    if (m_nRunType == 7)
        return out;
    auto* self = const_cast<CVekfile*>(this);
    const int shown = m_bShowBaseRun;
    // Changes the flag on a const object for the length of this call; the paths below all run on
    // to the line that restores it.
    self->m_bShowBaseRun = 1;
    const bool aligned = GetAlignmentMode() != 0;
    CMilliseconds lo, hi;
    const bool valid = GetCombinedTimeRange(
        lo, hi, {.relative = true, .aligned = aligned, .withOverlays = m_bMultiLogger != 0, .multiLoggerOnly = true});
    const CMilliseconds first = GetFirstStartTime();
    if (!valid) {
        out = CMilliseconds(0);
    } else {
        // The range is relative to the first start, so the request is made relative here and the
        // first start is added back to each result.
        const CMilliseconds relative = requested - first;
        if (relative < lo) {
            out = first + lo;
        } else if (relative > hi) {
            out = first + hi;
        } else {
            const int count = GetProbeCount(false, m_bMultiLogger != 0, true, m_bMultiLogger != 0);
            for (int g = 0; g < count; ++g) {
                const CProbeResult* probe = GetProbeResultGlobal(
                    g, {.runOrder = true, .ignoreShown = true, .multiLogger = m_bMultiLogger != 0});
                CMilliseconds start, end;
                if (!probe || !probe->GetTimeSpan(start, end, 1, aligned ? 1 : 0) || relative < start ||
                    relative > end)
                    continue;
                // Leads from run-relative to the probe's own time and back. With a first start of
                // 1000, a request of 4300 and an offset of 1200, the lookup is at 4500; a sample
                // at 4400 gives 4200.
                const CMilliseconds offset = probe->GetStartTime() + (aligned ? probe->GetAlignmentOffset()
                                                                              : CMilliseconds(0));
                double value = 0.0;
                int index = 0, exact = 0;
                CMilliseconds sample;
                if (probe->LookUpValueAtTime(relative + offset, value, index, sample, exact))
                    out = first + (sample - offset);
                break;
            }
        }
    }
    self->m_bShowBaseRun = shown;
    return out;
}

CMilliseconds CVekfile::GetDataSpan(CMilliseconds& out) const
{
    // Stays zero when the run has no combined range.
    out = CMilliseconds(0);
    CMilliseconds start, end;
    if (GetCombinedTimeRange(start, end, {.relative = true, .aligned = GetAlignmentMode() != 0}))
        out = end - start;
    return out;
}
