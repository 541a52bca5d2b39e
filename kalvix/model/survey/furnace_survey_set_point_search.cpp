// The searches that place a furnace-survey set point in a recorded run: the
// dwell at the set point, the stabilised start, the survey window and the
// approach start.
#include "kalvix/model/survey/furnace_survey_set_point.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"

#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"

#include <algorithm>
#include <unordered_map>

namespace {

constexpr long long kDefaultRangeLength = 1800000;   // 30 minutes
constexpr long long kShortestWindow = 60000;
// A reading this much (°C) beyond the one before it is a step of a climb
// (or a fall) out of the band, not the scatter of a plateau.
constexpr double kRampStep = 0.05;
constexpr long long kRangeStartGap = 2000;
constexpr long long kRangeEndGap = 1000;

bool IsSurveyValue(double value) { return value < kUnsetNoReading; }

// What every search reads of the run.
struct SSurveyRun
{
    const CVekfile* run = nullptr;
    const CFurnaceSurveyAnalysisParameters* parameters = nullptr;
    int align = 0;
    bool multiLogger = false;
    int probeCount = 0;

    bool Open(const CVekfile* r)
    {
        if (!r || r->IsOverlay() || !r->GetRecipe() || !r->GetProduct())
            return false;
        parameters = dynamic_cast<const CFurnaceSurveyAnalysisParameters*>(
            r->GetRecipe()->FindAnalysisParameters(CFurnaceSurveyAnalysisParameters::kTypeCode, 0));
        if (!parameters)
            return false;
        run = r;
        align = r->GetProduct()->GetProbeAlignmentMode();
        multiLogger = r->IsMultiLoggerRun();
        probeCount = r->GetProbeCount(false, multiLogger);
        return true;
    }
    const CProbeResult* Probe(int global) const
    {
        return run->GetProbeResultGlobal(global, {.runOrder = true, .multiLogger = multiLogger});
    }
    // The survey probe at a global index (selected ones only unless
    // ignoreSelection); none otherwise.
    const CProbeResult* SurveyProbe(int global, bool ignoreSelection) const
    {
        const CProbeResult* probe = Probe(global);
        int runIndex = 0;
        int probeIndex = 0;
        if (!CFurnaceSurveyAnalysisSetPoint::IsSurveyProbe(run, probe, global, runIndex, probeIndex, ignoreSelection))
            return nullptr;
        if (!ignoreSelection && !parameters->IsProbeSelected(runIndex, probeIndex))
            return nullptr;
        return probe;
    }
    long long Offset(const CProbeResult* probe) const { return probe->GetAdjustedStartTime(align).GetMilliseconds(); }
    // The index of the sample nearest to a run time; -1 when the lookup fails
    // or the probe has no measurements. A time without a value (a live set
    // point's end, not there yet) is past every sample: the last one. A
    // probe without a start time (a live probe that has no reading yet) has
    // no sample at any time. Neither is added to the other.
    int SampleAt(const CProbeResult* probe, long long runTime) const
    {
        if (!probe->GetMeasurements())
            return -1;
        const long long offset = Offset(probe);
        if (IsTimeNotSet(offset))
            return -1;
        long long probeTime = 0;
        if (IsTimeNotSet(runTime) || __builtin_add_overflow(runTime, offset, &probeTime))
            return probe->GetSampleCount() > 0 ? probe->GetSampleCount() - 1 : -1;
        double value = 0.0;
        int index = -1;
        CMilliseconds sampleTime;
        int exact = 0;
        if (!probe->FindNearestSample(CMilliseconds(probeTime), value, index, sampleTime, exact))
            return -1;
        return index;
    }
    long long RunTime(const CProbeResult* probe, int index) const
    {
        CMilliseconds t;
        probe->GetSampleTime(index, t);
        return t.GetMilliseconds() - Offset(probe);
    }
    // The first valid sample from index `from` on that passes the test; -1
    // when none does.
    template <class Test>
    int FirstFrom(const CProbeResult* probe, int from, Test test) const
    {
        const int count = std::min(probe->GetSampleCount(), FailedFrom(probe));
        for (int i = std::max(from, 0); i < count; ++i) {
            const double v = probe->GetValue(static_cast<unsigned>(i));
            if (IsSurveyValue(v) && test(v))
                return i;
        }
        return -1;
    }

    // The reading at index as the searches take it: not a survey value from
    // the probe's failure on.
    double Value(const CProbeResult* probe, int index) const
    {
        return index >= FailedFrom(probe) ? kUnsetNoReading : probe->GetValue(static_cast<unsigned>(index));
    }
    // The first failed sample of the probe; its sample count when none.
    int FailedFrom(const CProbeResult* probe) const
    {
        auto known = failures.find(probe);
        if (known == failures.end()) {
            const int at = CFurnaceSurveyAnalysisSetPoint::FindProbeFailure(probe);
            known = failures.emplace(probe, at >= 0 ? at : probe->GetSampleCount()).first;
        }
        return known->second;
    }

    mutable std::unordered_map<const CProbeResult*, int> failures;
};

}  // namespace

int CFurnaceSurveyAnalysisSetPoint::FindProbeFailure(const CProbeResult* probe)
{
    if (probe == nullptr || probe->GetMeasurementType() != 0)
        return -1;
    const CMeasurements* measurements = probe->GetMeasurements();
    const int count = measurements ? measurements->GetCount() : 0;
    const double* values = count > 0 ? measurements->GetValuePointer(0) : nullptr;
    // A failed reading lies at or above the top of the range (the markers
    // far above it): one comparison passes over every other reading. The
    // survey asks this of each probe for every set point.
    constexpr double kFrom = kMeasurementRangeTop - 1e-6;
    static_assert(kUnsetNoReading > kFrom, "the markers lie above the range");
    for (int i = 0; i < count; ++i)
        if (values[i] >= kFrom && IsFailedProbeReading(values[i]))
            return i;
    return -1;
}

bool CFurnaceSurveyAnalysisSetPoint::IsSurveyProbe(const CVekfile* run, const CProbeResult* probe, int globalIndex,
                                                   int& runIndex, int& probeIndex, bool acceptFlagged)
{
    if (!run || !probe || !probe->IsEnabled() || probe->GetMeasurementType() != 0)
        return false;
    if (!acceptFlagged && (probe->GetProbeFlags() & 1) != 0)
        return false;
    int local = 0;
    int holder = -1;
    const bool multiLogger = run->IsMultiLoggerRun();
    if (!run->LocateProbe(local, holder, globalIndex, true, false, false, multiLogger))
        return false;
    if (holder >= 0) {
        const CVekfile* overlay = run->GetOverlay(holder);
        if (!multiLogger || !overlay || !overlay->IsMultiLoggerRun())
            return false;
    }
    runIndex = holder + 1;
    probeIndex = local;
    return true;
}

int CFurnaceSurveyAnalysisSetPoint::FindSetPointRange(const CVekfile* run, CMilliseconds& start, CMilliseconds& end,
                                                      bool hasPrevious, const CMilliseconds& previousEnd,
                                                      bool risingFromPrevious, bool risingToNext,
                                                      int* departure) const
{
    if (departure)
        *departure = 0;
    SSurveyRun s;
    if (!s.Open(run))
        return 0;
    CZoom extent;
    if (!run->CalculateExtents(extent, 0, false, s.multiLogger))
        return 0;
    const long long extentStart = extent.GetStartTime().GetMilliseconds();
    const long long extentEnd = extent.GetEndTime().GetMilliseconds();
    const double sp = m_setPointTemperature.GetCelsius();
    const double lower = sp + m_lowerTolerance.GetCelsius();
    const double upper = sp + m_upperTolerance.GetCelsius();
    const double larger = GetLargerTolerance().GetCelsius();
    long long from = hasPrevious ? previousEnd.GetMilliseconds() : extentStart;
    long long to = extentEnd;

    // Arrival of the last probe in the band.
    for (int g = 0; g < s.probeCount; ++g) {
        const CProbeResult* probe = s.SurveyProbe(g, false);
        const int at = probe ? s.SampleAt(probe, from) : -1;
        if (at < 0)
            continue;
        const int hit = s.FirstFrom(probe, at, [&](double v) {
            return risingFromPrevious ? v > lower : v < upper;
        });
        // A probe that never arrives leaves no dwell in the run; one that
        // failed before it arrived takes no part.
        if (hit < 0 && s.FailedFrom(probe) < probe->GetSampleCount())
            continue;
        from = hit >= 0 ? std::max(from, s.RunTime(probe, hit)) : to;
    }
    if (from >= to) {
        start = CMilliseconds(extentStart);
        end = CMilliseconds(std::min(extentStart + kDefaultRangeLength, extentEnd));
        return 1;
    }

    // Departure from the doubled band.
    const double lower2 = sp - 2.0 * larger;
    const double upper2 = sp + 2.0 * larger;
    auto leaveAfter = [&](long long after, bool upwards, double limit) {
        for (int g = 0; g < s.probeCount; ++g) {
            const CProbeResult* probe = s.SurveyProbe(g, false);
            const int at = probe ? s.SampleAt(probe, after) : -1;
            if (at < 0)
                continue;
            const int hit =
                s.FirstFrom(probe, at + 1, [&](double v) { return upwards ? v > limit : v < limit; });
            if (hit >= 0)
                to = std::min(to, s.RunTime(probe, hit));
        }
    };
    leaveAfter(from, risingToNext, risingToNext ? upper2 : lower2);
    if (departure && to < extentEnd)
        *departure = risingToNext ? 1 : -1;

    if (to == extentEnd) {
        long long x = from;
        if (risingFromPrevious == risingToNext) {
            // Inside a staircase: the last time any probe set a new extreme.
            x = extentStart;
            double extreme = risingToNext ? lower2 : upper2;
            for (int g = 0; g < s.probeCount; ++g) {
                const CProbeResult* probe = s.SurveyProbe(g, false);
                const int at = probe ? s.SampleAt(probe, from) : -1;
                if (at < 0)
                    continue;
                int last = -1;
                for (int i = at + 1; i < probe->GetSampleCount(); ++i) {
                    const double v = s.Value(probe, i);
                    if (!IsSurveyValue(v))
                        continue;
                    if (risingToNext ? v > extreme : v < extreme) {
                        extreme = v;
                        last = i;
                    }
                }
                if (last >= 0)
                    x = std::max(x, s.RunTime(probe, last));
            }
        }
        if (x > extentStart) {
            leaveAfter(x, !risingToNext, risingToNext ? lower2 : upper2);
            if (to == extentStart)
                to = extentEnd;
            if (departure && to < extentEnd)
                *departure = risingToNext ? -1 : 1;
        }
    }
    start = CMilliseconds(from);
    end = CMilliseconds(to);
    return 1;
}

int CFurnaceSurveyAnalysisSetPoint::FindStabilisedStart(const CVekfile* run, CMilliseconds& start,
                                                        const CMilliseconds& end, double bandWidth, int count,
                                                        const CMilliseconds& hold, bool byTime) const
{
    SSurveyRun s;
    if (!s.Open(run))
        return 0;
    if (count > s.probeCount)
        return 0;
    if (!byTime && count > run->CountProbesOfType(0, s.multiLogger, true, false, s.multiLogger))
        return 0;
    const double lower = m_setPointTemperature.GetCelsius() + m_lowerTolerance.GetCelsius();
    const double upper = m_setPointTemperature.GetCelsius() + m_upperTolerance.GetCelsius();
    const long long h = hold.GetMilliseconds();
    const long long e = end.GetMilliseconds();

    CMilliseconds stepTime;
    const CZoom window(start, end, 0.0, 0.0);
    run->GetSmallestSegmentInterval(stepTime, 0, -1, &window);
    const long long step = stepTime.GetMilliseconds();

    // Whether a probe stays in the limits, within the spread, over the hold.
    auto holds = [&](const CProbeResult* probe, long long d) {
        const long long offset = s.Offset(probe);
        double highest = -kLargestDouble;
        double lowest = kLargestDouble;
        for (long long t = d + offset; t <= d + offset + h; t += step) {
            double v = 0.0;
            int index = 0;
            if (!probe->GetValueAtTime(CMilliseconds(t), v, index) || !IsSurveyValue(v) ||
                index >= s.FailedFrom(probe))
                continue;
            if (v < lower || v > upper)
                return false;
            highest = std::max(highest, v);
            lowest = std::min(lowest, v);
            if (highest - lowest > bandWidth)
                return false;
        }
        return true;
    };

    bool accepted = false;
    long long found = start.GetMilliseconds();
    if (step > 0 && step < CVekfile::kNoInterval) {
        for (long long d = start.GetMilliseconds(); d + h < e && !accepted; d += step) {
            int c = 0;
            for (int g = 0; g < s.probeCount && c < count; ++g) {
                if (!byTime && c + (s.probeCount - g) < count)
                    break;
                const CProbeResult* any = s.Probe(g);
                const CProbeResult* probe = s.SurveyProbe(g, false);
                if (!probe) {
                    if (any && byTime)
                        ++c;
                    continue;
                }
                if (holds(probe, d))
                    ++c;
            }
            if (c >= count) {
                accepted = true;
                found = d;
            }
        }
    }
    start = CMilliseconds(found + h);
    return accepted ? 1 : 0;
}

int CFurnaceSurveyAnalysisSetPoint::DetectWindow(const CVekfile* run,
                                                 const CFurnaceSurveyAnalysisParameters* parameters, bool hasPrevious,
                                                 const CMilliseconds& previousEnd, bool fixedDuration,
                                                 bool risingFromPrevious, bool risingToNext)
{
    if (!run || run->IsOverlay() || IsEqualDouble(m_setPointTemperature.GetCelsius(), 0.0) || !parameters)
        return 0;
    CMilliseconds foundStart;
    CMilliseconds foundEnd;
    int departure = 0;
    if (!FindSetPointRange(run, foundStart, foundEnd, hasPrevious, previousEnd, risingFromPrevious, risingToNext,
                           &departure))
        return 0;
    m_secondStartTime = m_startTime = foundStart;
    m_secondEndTime = m_endTime = foundEnd;

    CMilliseconds stabilised = m_startTime;
    int result = 0;
    if (parameters->m_nStabiliseByTime) {
        const int all = run->GetProbeCount(false, run->IsMultiLoggerRun());
        result = FindStabilisedStart(run, stabilised, m_secondEndTime,
                                     m_upperTolerance.GetCelsius() - m_lowerTolerance.GetCelsius(), all,
                                     parameters->GetStabilizeByTimeTime(), true);
    } else {
        int count = m_nStabilisationProbeCount;
        CDegreesC band = m_stabilisationBand;
        CMilliseconds hold = m_stabilisationTime;
        if (!parameters->m_nAdvancedStabilisation)
            parameters->GetStabilisationCriteria(count, band, hold, -1);
        result = FindStabilisedStart(run, stabilised, m_secondEndTime, 2.0 * band.GetCelsius(), count, hold, false);
    }
    // A search that ran but found no stabilised time still places the window
    // one hold time in; only a found one reports success.
    m_startTime = stabilised;
    m_endTime = m_secondEndTime;
    // The dwell ends where a probe left the doubled band; the readings on the
    // way there are already the next ramp's (or the cooling's).
    if (departure != 0 && m_startTime < m_endTime)
        m_endTime = std::max(m_startTime, FindToleranceExit(run, m_startTime, m_endTime, departure > 0));

    if (fixedDuration)
        m_endTime = m_startTime + parameters->GetMinimumSurveyTime();
    if (m_startTime > m_endTime || (m_endTime - m_startTime).GetMilliseconds() < kShortestWindow)
        m_endTime = m_startTime + CMilliseconds(kShortestWindow);

    CMilliseconds first;
    CMilliseconds last;
    if (run->GetCombinedTimeRange(first, last, run->IsMultiLoggerRun())) {
        if (m_startTime < first || m_startTime > last)
            m_startTime = first;
        if (m_endTime > last || m_endTime < first)
            m_endTime = last;
    }
    if (hasPrevious && m_secondStartTime <= previousEnd)
        m_secondStartTime = previousEnd + CMilliseconds(kRangeStartGap);
    if (m_secondEndTime <= m_endTime || fixedDuration)
        m_secondEndTime = m_endTime + CMilliseconds(kRangeEndGap);

    CZoom grid(m_startTime, m_endTime, 0.0, 0.0);
    run->RoundZoomToSampleGrid(&grid, 0);
    m_startTime = grid.GetStartTime();
    m_endTime = grid.GetEndTime();
    return result;
}

CMilliseconds CFurnaceSurveyAnalysisSetPoint::FindToleranceExit(const CVekfile* run, const CMilliseconds& from,
                                                                const CMilliseconds& departure, bool upwards) const
{
    SSurveyRun s;
    if (!s.Open(run))
        return departure;
    const double limit = m_setPointTemperature.GetCelsius() +
                         (upwards ? m_upperTolerance.GetCelsius() : m_lowerTolerance.GetCelsius());
    auto inside = [&](double v) { return upwards ? v - limit <= 1e-4 : limit - v <= 1e-4; };
    long long exit = departure.GetMilliseconds();
    for (int g = 0; g < s.probeCount; ++g) {
        const CProbeResult* probe = s.SurveyProbe(g, false);
        const int first = probe ? s.SampleAt(probe, from.GetMilliseconds()) : -1;
        const int last = probe ? s.SampleAt(probe, departure.GetMilliseconds()) : -1;
        if (first < 0 || last < 0)
            continue;
        // A thermocouple that failed before the departure left no band: its
        // last readings (whatever way they drift) are no exit, and the probes
        // still reading decide where the dwell ended.
        if (s.FailedFrom(probe) <= last)
            continue;
        // Back from the departure to the probe's last reading inside; a probe
        // that was never inside in the window (one reading high throughout)
        // leaves the window as it is: its readings are the survey's finding.
        int insideAt = -1;
        for (int i = last; i >= first; --i) {
            const double v = s.Value(probe, i);
            if (!IsSurveyValue(v) || !inside(v))
                continue;
            insideAt = i;
            if (i < last)
                exit = std::min(exit, s.RunTime(probe, i));
            break;
        }
        if (insideAt < 0)
            continue;
        // Back along the ramp that took the probe out, step by step while
        // each reading lies beyond the one before it: the dwell ended at the
        // reading the climb (or the fall) started from.
        int climb = last;
        while (climb > first) {
            const double later = s.Value(probe, climb);
            const double earlier = s.Value(probe, climb - 1);
            if (!IsSurveyValue(later) || !IsSurveyValue(earlier) ||
                (upwards ? later - earlier : earlier - later) < kRampStep)
                break;
            --climb;
        }
        if (climb < last)
            exit = std::min(exit, s.RunTime(probe, climb));
    }
    return CMilliseconds(exit);
}

void CFurnaceSurveyAnalysisSetPoint::CalculateApproachStart(const CVekfile* run, bool hasPrevious,
                                                            const CMilliseconds& previousEnd,
                                                            const CDegreesC& previousTemperature)
{
    SSurveyRun s;
    if (!s.Open(run))
        return;
    const bool bandMode = s.parameters->m_nApproachBandMode != 0;
    const double sp = m_setPointTemperature.GetCelsius();
    const long long w0 = m_startTime.GetMilliseconds();
    const long long prevEnd = previousEnd.GetMilliseconds();
    bool falling = m_setPointTemperature < previousTemperature;
    const bool belowPrevious = !bandMode && hasPrevious && m_setPointTemperature <= previousTemperature;
    long long r = (bandMode || belowPrevious) ? w0 : prevEnd;

    bool forward = true;
    if (bandMode || belowPrevious) {
        const double limit = bandMode ? sp - s.parameters->GetApproachBand().GetCelsius()
                                      : sp + m_lowerTolerance.GetCelsius();
        bool crossed = false;
        for (int g = 0; g < s.probeCount; ++g) {
            const CProbeResult* probe = s.SurveyProbe(g, true);
            const int at = probe ? s.SampleAt(probe, w0) : -1;
            for (int i = at; i >= 0; --i) {
                if (hasPrevious && s.RunTime(probe, i) < prevEnd)
                    break;
                const double v = s.Value(probe, i);
                if (!IsSurveyValue(v) || v > limit)
                    continue;
                const int crossing = (v == limit || i + 1 >= probe->GetSampleCount()) ? i : i + 1;
                // A thermocouple that failed below the limit never crossed
                // it: the reading after its last one is its failure, not an
                // approach (the approach is the probes' that still read).
                if (crossing >= s.FailedFrom(probe))
                    break;
                const long long t = s.RunTime(probe, crossing);
                if (t < r) {
                    r = t;
                    crossed = true;
                }
                break;
            }
        }
        if (hasPrevious) {
            if (!crossed)
                r = prevEnd;
            else if (!bandMode)
                falling = false;
            r = std::max(r, prevEnd);
        }
        forward = !bandMode;
    }
    if (forward) {
        const double limit2 = falling ? sp + m_upperTolerance.GetCelsius() : sp + m_lowerTolerance.GetCelsius();
        long long r2 = kUnsetTime;
        for (int g = 0; g < s.probeCount; ++g) {
            const CProbeResult* probe = s.SurveyProbe(g, true);
            const int at = probe ? s.SampleAt(probe, r) : -1;
            if (at < 0)
                continue;
            const int hit =
                s.FirstFrom(probe, at, [&](double v) { return falling ? v <= limit2 : v >= limit2; });
            if (hit >= 0)
                r2 = std::min(r2, s.RunTime(probe, hit));
        }
        r = r2 == kUnsetTime ? w0 : std::min(r2, w0);
    }
    CMilliseconds snapped(r);
    run->SnapTimeToSampleStep(snapped, true, false, 0);
    m_approachStart = snapped;
}

// ---------------------------------------------------------------------------
// The parameters' run-dependent operations

void CFurnaceSurveyAnalysisParameters::InitialiseProbeSelection(CVekfile* run)
{
    if (!run)
        return;
    const int n = run->GetRunCount(false);
    CreateProbeSelection(n);
    for (int i = 0; i < n; ++i) {
        CVekfile* member = i == 0 ? run : run->GetOverlay(i - 1);
        if (!member || (i > 0 && !(run->IsMultiLoggerRun() && member->IsMultiLoggerRun())))
            continue;
        const int shown = member->m_bShowBaseRun;
        member->m_bShowBaseRun = 1;
        ResetProbeSelection(i, member->GetProbeCount());
        member->m_bShowBaseRun = shown;
    }
}

void CFurnaceSurveyAnalysisParameters::CalculateApproachStarts(const CVekfile* run)
{
    for (int i = 0; i < GetSetPointCount(); ++i) {
        const CFurnaceSurveyAnalysisSetPoint* previous = i > 0 ? GetSetPoint(i - 1) : nullptr;
        GetSetPoint(i)->CalculateApproachStart(run, i > 0, previous ? previous->GetEndTime() : CMilliseconds(0),
                                               previous ? previous->GetSetPointTemperature() : CDegreesC());
    }
}
