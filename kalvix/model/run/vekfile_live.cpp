// Live recording: the live group of runs recorded together through radio
// telemetry, the readiness of the real-time checks and the searches that
// follow a furnace survey while its data arrive.
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/logger/rax21.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/foundation/maths/unset.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Sample times of the combined range start before this (ten years).
constexpr long long kLatestValidStart = 315360000000LL;

// One probe that a survey search looks at.
struct SurveyProbe
{
    // Borrowed from the run's own probe list and not deleted here, so the struct may not outlive
    // the search that fills it.
    const CProbeResult* probe;
    // Position counted over the run's whole probe list and then over the live overlays' lists,
    // skipped probes included. With three probes in the run, the second probe of the first live
    // overlay has index 4.
    int globalIndex;
    long long origin;   // the probe's start: sample time less this is run time
};

// The run's probe at a sample index, in run time; false without one.
bool RunTimeOf(const SurveyProbe& p, int index, long long& time)
{
    CMilliseconds t;
    if (!p.probe->GetSampleTime(index, t))
        return false;
    // A sample at 65000 ms of a probe whose start is 5000 ms gives run time 60000 ms. On failure
    // the caller's time keeps its old value.
    time = t.GetMilliseconds() - p.origin;
    return true;
}

// Lets any member of a group be asked: an overlay answers through its base run, and a run without
// a base answers for itself.
const CVekfile* GroupBase(const CVekfile* run)
{
    const CVekfile* base = run->GetBaseRun();
    return base != nullptr ? base : run;
}

// The enabled probes with data of the measurement type that the run's
// furnace survey parameters select, over the live group when asked.
std::vector<SurveyProbe> CollectSurveyProbes(const CVekfile* run, int measurementType, bool liveGroup)
{
    std::vector<SurveyProbe> probes;
    const CFurnaceSurveyAnalysisParameters* survey = nullptr;
    // If the parameters found are of another class, the cast leaves survey null and no probe is
    // filtered out by selection.
    if (CAnalysisParameters* p = run->FindAnalysisParameters(18, 0))
        survey = dynamic_cast<const CFurnaceSurveyAnalysisParameters*>(p);
    int global = 0;
    auto addRun = [&](const CVekfile* member, int runIndex) {
        const int count = static_cast<int>(member->m_aProbeResults.size());
        // global advances in the loop header, so a probe passed over by a continue still takes its
        // number. Moving the increment into the body would shift the index that
        // FindProbeOutOfTolerance reports.
        for (int i = 0; i < count; ++i, ++global) {
            const CProbeResult* probe = member->m_aProbeResults[static_cast<size_t>(i)];
            if (probe == nullptr || !probe->IsEnabled() || probe->GetMeasurementType() != measurementType ||
                probe->GetSampleCount() == 0)
                continue;
            // The selection applies to a run only if the parameters hold probes for it; with a
            // count of 0, every enabled probe with matching data is taken.
            if (survey != nullptr && survey->GetRunProbeCount(runIndex) > 0 &&
                !survey->IsProbeSelected(runIndex, i))
                continue;
            probes.push_back({probe, global, probe->GetAdjustedStartTime(0).GetMilliseconds()});
        }
    };
    // Run index 0 is the run itself and overlay k is k + 1. The survey selection is looked up by
    // the same numbering, so an overlay outside the live group still uses up its index.
    addRun(run, 0);
    if (liveGroup) {
        for (int k = 0; k < run->GetOverlayCount(true); ++k) {
            const CVekfile* overlay = run->GetOverlay(k);
            if (overlay != nullptr && overlay->IsLiveGroupMember())
                addRun(overlay, k + 1);
        }
    }
    return probes;
}

// The first sample index of the probe whose run time is at or after the
// start (0 when the start is not known).
int FirstIndexFrom(const SurveyProbe& p, int startKnown, long long start)
{
    if (!startKnown)
        return 0;
    const int count = p.probe->GetSampleCount();
    for (int i = 0; i < count; ++i) {
        long long t = 0;
        // Samples whose time cannot be read are passed over rather than ending the scan.
        if (RunTimeOf(p, i, t) && t >= start)
            return i;
    }
    // With no sample late enough the result is one past the last index, so the callers' loops
    // simply run zero times.
    return count;
}

// Both limits belong to the band. A NaN fails both comparisons and counts as outside.
bool InBand(double value, double lower, double upper)
{
    return value >= lower && value <= upper;
}

// The time grid the stabilisation and survey-time searches step over: the
// sample times of the first probe from the start on.
std::vector<long long> StepTimes(const std::vector<SurveyProbe>& probes, int startKnown, long long start)
{
    std::vector<long long> times;
    // The list must not be empty; both callers return before this when no probe was collected.
    const SurveyProbe& first = probes.front();
    for (int i = FirstIndexFrom(first, startKnown, start); i < first.probe->GetSampleCount(); ++i) {
        long long t = 0;
        if (RunTimeOf(first, i, t))
            times.push_back(t);
    }
    return times;
}

// Every probe's value at a run time; false when a probe has none there.
bool ValuesAt(const std::vector<SurveyProbe>& probes, long long time, std::vector<double>& values)
{
    values.clear();
    for (const SurveyProbe& p : probes) {
        double value = 0.0;
        int index = 0;
        // Adds the origin back, the reverse of RunTimeOf, because each probe is asked on its own
        // clock. Run time 60000 ms becomes 65000 ms for a probe that starts at 5000 ms.
        if (!p.probe->GetValueAtTime(CMilliseconds(time + p.origin), value, index) || !IsValidMeasurement(value))
            return false;
        values.push_back(value);
    }
    return true;
}

} // namespace

// The index counts all of the base's overlays, group members or not, so it fits m_aOverlays
// directly. A run that is no live overlay, or that its base does not list, gets -1.
int CVekfile::GetLiveGroupIndex() const
{
    if (!m_bLiveGroupMember || !IsOverlay() || m_pBaseRun == nullptr)
        return -1;
    for (int k = 0; k < static_cast<int>(m_pBaseRun->m_aOverlays.size()); ++k) {
        if (m_pBaseRun->m_aOverlays[static_cast<size_t>(k)] == this)
            return k;
    }
    return -1;
}

// Counts list entries, so disabled probes and empty entries are included. The base run's probes
// count whether or not it has live overlays.
int CVekfile::GetLiveGroupProbeCount() const
{
    const CVekfile* base = GroupBase(this);
    int count = static_cast<int>(base->m_aProbeResults.size());
    for (const CVekfile* overlay : base->m_aOverlays) {
        if (overlay != nullptr && overlay->IsLiveGroupMember())
            count += static_cast<int>(overlay->m_aProbeResults.size());
    }
    return count;
}

// The test is that the base and each live overlay carry a logger name; the names are not compared
// with each other.
int CVekfile::IsLiveGroupConsistent() const
{
    const CVekfile* base = GroupBase(this);
    if (base->GetLoggerName().IsEmpty())
        return 0;
    for (const CVekfile* overlay : base->m_aOverlays) {
        if (overlay != nullptr && overlay->IsLiveGroupMember() && overlay->GetLoggerName().IsEmpty())
            return 0;
    }
    return 1;
}

// Checks wait until the user's zoom reaches the newest data. Without a usable time range, or with
// an empty zoom, there is nothing to wait for and the run is ready.
int CVekfile::IsReadyForRealTimeChecks() const
{
    if (!IsRealTimeRun() || m_bRealTimeChecksHeld)
        return 0;
    CMilliseconds start;
    CMilliseconds end;
    if (GetCombinedTimeRange(start, end, false) && m_zoomUser.GetStartTime() < m_zoomUser.GetEndTime()) {
        CMilliseconds interval;
        GetSmallestProbeInterval(interval);
        // The marker for "no interval" is a huge number; added to the zoom's end it would make the
        // test below pass every time.
        if (interval.GetMilliseconds() >= kNoInterval)
            interval = CMilliseconds(0);
        // One sample interval of lag is allowed. With data up to 60000 ms and an interval of 5000
        // ms, a zoom ending at 58000 ms is ready and one ending at 50000 ms is not.
        return m_zoomUser.GetEndTime() + interval >= end ? 1 : 0;
    }
    return 1;
}

// Without clear the numbers are appended, and the result then also reflects entries that were in
// the list before. An empty probe entry adds 0, so positions still match the probe list.
int CVekfile::GetProbeNumbers(std::vector<int>& numbers, bool clear, bool withOverlays) const
{
    if (clear)
        numbers.clear();
    auto addRun = [&numbers](const CVekfile* member) {
        for (const CProbeResult* probe : member->m_aProbeResults)
            numbers.push_back(probe != nullptr ? probe->GetProbeNumber() : 0);
    };
    addRun(this);
    if (withOverlays) {
        for (int k = 0; k < static_cast<int>(m_aOverlays.size()); ++k) {
            if (IsOverlayVisible(k) && m_aOverlays[static_cast<size_t>(k)] != nullptr)
                addRun(m_aOverlays[static_cast<size_t>(k)]);
        }
    }
    return numbers.empty() ? 0 : 1;
}

void CVekfile::RefreshLiveStart()
{
    RefreshLiveStart(COleDateTime::GetCurrentTime());
}

// Moves the run's start back when its data would end ahead of the clock, which can happen while
// interleaved telemetry arrives. AppendLivePacket calls it after each later packet that is not a
// filler.
void CVekfile::RefreshLiveStart(const COleDateTime& now)
{
    if (!m_pTelemetryParameters || m_pTelemetryParameters->m_nInterleaveCount <= 1)
        return;
    const long long interval = GetProbeSampleInterval(0, 0).GetMilliseconds();
    CMilliseconds first, last;
    if (interval <= 0 || !GetCombinedTimeRange(first, last, false))
        return;
    // How far ahead the data must be before the start is moved: 500 ms intervals give 1000 ms,
    // 5000 ms gives 5000 ms, and 20000 ms gives 10000 ms.
    long long margin = interval;
    if (interval > 10000)
        margin = interval / 2;
    else if (interval < 1000)
        margin = 1000;
    const COleDateTime dataEnd = m_dtStart + MillisecondsToOleDateTimeSpan(last.GetMilliseconds());
    const COleDateTime limit = now + MillisecondsToOleDateTimeSpan(margin);
    const bool bothNull = dataEnd.GetStatus() == COleDateTime::null && limit.GetStatus() == COleDateTime::null;
    const bool bothValid = dataEnd.GetStatus() == COleDateTime::valid && limit.GetStatus() == COleDateTime::valid;
    const double halfSecond = 0.5 / 86400.0;
    // The dates are fractions of a day held as doubles, so a difference of up to half a second
    // counts as equal. If only one of the two dates is valid, nothing is moved.
    const bool reaches = bothNull || (bothValid && (dataEnd > limit ||
                                                    std::fabs(static_cast<double>(dataEnd - limit)) <= halfSecond));
    if (!reaches)
        return;
    const long long ahead = DaysToMilliseconds(static_cast<double>(dataEnd - now));
    // Whole intervals only, and at least one. At 5000 ms with the data 12000 ms ahead, two steps
    // move the start back 10000 ms; at 20000 ms the division gives 0 and one step is still taken.
    const long long steps = std::max<long long>(1, ahead / interval);
    const long long back = steps * interval;
    m_dtStart -= MillisecondsToOleDateTimeSpan(back);
    m_dtDownload = m_dtStart;
    // The offset grows by what the start lost, so start plus offset remains the same moment on the
    // clock.
    SetOvenStartOffset(GetFirstStartTime() + CMilliseconds(back));
}

bool CVekfile::GetCombinedTimeRange(CMilliseconds& start, CMilliseconds& end, bool withOverlays) const
{
    // The two extremes are chosen so that any real sample replaces them; if none does, the test at
    // the end fails.
    long long first = kUnsetTime;
    long long last = std::numeric_limits<long long>::min();
    auto addRun = [&](const CVekfile* member) {
        for (const CProbeResult* probe : member->m_aProbeResults) {
            const int count = probe != nullptr ? probe->GetSampleCount() : 0;
            CMilliseconds a;
            CMilliseconds b;
            // The count is tested first because it is 0 for an empty entry, which keeps the calls
            // after it from using a null probe.
            if (count == 0 || !probe->GetSampleTime(0, a) || !probe->GetSampleTime(count - 1, b))
                continue;
            const long long origin = probe->GetAdjustedStartTime(0).GetMilliseconds();
            first = std::min(first, a.GetMilliseconds() - origin);
            last = std::max(last, b.GetMilliseconds() - origin);
        }
    };
    addRun(this);
    if (withOverlays) {
        for (int k = 0; k < static_cast<int>(m_aOverlays.size()); ++k) {
            const CVekfile* overlay = m_aOverlays[static_cast<size_t>(k)];
            // Hidden overlays still count when they belong to a multi-logger or live recording.
            if (overlay != nullptr && (IsOverlayVisible(k) || overlay->IsMultiLoggerRun() || overlay->IsLiveGroupMember()))
                addRun(overlay);
        }
    }
    // Both results are written even on failure and may then hold the extremes, so callers have to
    // test the return value before using them.
    start = CMilliseconds(first);
    end = CMilliseconds(last);
    // A single sample gives equal ends and is not a range.
    return first < kLatestValidStart && first < last;
}

// The result is the moment from which all probes are in the band for good, as far as the data go.
// Note that the upper limit is passed before the lower one.
bool CVekfile::FindProbesInTolerance(double upper, double lower, CMilliseconds& time, int measurementType,
                                     int startKnown, const CMilliseconds& start, bool liveGroup) const
{
    const std::vector<SurveyProbe> probes = CollectSurveyProbes(this, measurementType, liveGroup);
    if (probes.empty())
        return false;
    long long latestEntry = std::numeric_limits<long long>::min();
    for (const SurveyProbe& p : probes) {
        // The probe's last entry into the band: the first sample of the
        // trailing stretch of valid values inside it.
        long long entry = 0;
        bool inside = false;
        bool anyValid = false;
        for (int i = FirstIndexFrom(p, startKnown, start.GetMilliseconds()); i < p.probe->GetSampleCount(); ++i) {
            const double value = p.probe->GetValue(static_cast<unsigned>(i));
            // A gap neither ends nor begins a stretch inside the band.
            if (!IsValidMeasurement(value))
                continue;
            anyValid = true;
            if (!InBand(value, lower, upper)) {
                inside = false;
            } else if (!inside) {
                inside = true;
                RunTimeOf(p, i, entry);
            }
        }
        // One probe that ends outside the band, or has no valid value, fails the whole search and
        // leaves time untouched.
        if (!anyValid || !inside)
            return false;
        // The slowest probe decides. If one enters for the last time at minute 10 and another
        // leaves at 15 and returns at 18, the result is minute 18.
        latestEntry = std::max(latestEntry, entry);
    }
    time = CMilliseconds(latestEntry);
    return true;
}

bool CVekfile::FindStabilisation(double setPoint, double upperTolerance, double lowerTolerance, CMilliseconds& time,
                                 int measurementType, int probeCount, double allowedSpread,
                                 const CMilliseconds& hold, int startKnown, const CMilliseconds& start,
                                 bool liveGroup, bool byTime) const
{
    (void)probeCount;
    const std::vector<SurveyProbe> probes = CollectSurveyProbes(this, measurementType, liveGroup);
    if (probes.empty())
        return false;
    // The lower tolerance is added and so carries its own sign: 180 with +5 and -5 gives a band
    // from 175 to 185.
    const double lower = setPoint + lowerTolerance;
    const double upper = setPoint + upperTolerance;
    bool stable = false;
    long long since = 0;
    std::vector<double> values;
    for (long long t : StepTimes(probes, startKnown, start.GetMilliseconds())) {
        bool ok = ValuesAt(probes, t, values);
        if (ok) {
            const auto [low, high] = std::minmax_element(values.begin(), values.end());
            // The small allowance keeps a spread equal to the limit from failing through
            // floating-point rounding.
            ok = *high - *low <= allowedSpread + 1e-9;
            // By time the probes must also stay inside the band.
            if (ok && byTime)
                ok = InBand(*low, lower, upper) && InBand(*high, lower, upper);
        }
        // A step at which some probe has no value counts as unstable too, and the hold time starts
        // again from zero.
        if (!ok) {
            stable = false;
            continue;
        }
        if (!stable) {
            stable = true;
            since = t;
        }
        // Reports when the steady stretch began, not when the hold was completed. With a hold of
        // 10 minutes and stability from minute 20, the search succeeds at minute 30 and returns
        // 20.
        if (t - since >= hold.GetMilliseconds()) {
            time = CMilliseconds(since);
            return true;
        }
    }
    return false;
}

bool CVekfile::FindInToleranceForSurveyTime(double setPoint, double upperTolerance, double lowerTolerance,
                                            const CMilliseconds& surveyTime, int measurementType, int& kind,
                                            int startKnown, const CMilliseconds& start, bool liveGroup) const
{
    const std::vector<SurveyProbe> probes = CollectSurveyProbes(this, measurementType, liveGroup);
    if (probes.empty())
        return false;
    const double lower = setPoint + lowerTolerance;
    const double upper = setPoint + upperTolerance;
    bool inside = false;
    bool leftOnce = false;
    long long since = 0;
    std::vector<double> values;
    for (long long t : StepTimes(probes, startKnown, start.GetMilliseconds())) {
        bool ok = ValuesAt(probes, t, values);
        for (size_t i = 0; ok && i < values.size(); ++i)
            ok = InBand(values[i], lower, upper);
        if (!ok) {
            // Steps before the first entry do not count as leaving. After an entry, a step where a
            // probe has no value does.
            leftOnce = leftOnce || inside;
            inside = false;
            continue;
        }
        if (!inside) {
            inside = true;
            since = t;
        }
        if (t - since >= surveyTime.GetMilliseconds()) {
            // 1 means the first stay in the band lasted the survey time, 2 that an earlier stay
            // was broken off. Inside from minute 5 to 8 and again from 12 gives 2.
            kind = leftOnce ? 2 : 1;
            return true;
        }
    }
    return false;
}

bool CVekfile::FindProbeOutOfTolerance(double setPoint, double upperTolerance, const CMilliseconds& surveyTime,
                                       int measurementType, int& probe, int& finished, int flag, int startKnown,
                                       const CMilliseconds& start, bool liveGroup) const
{
    (void)flag;
    // Cleared before the first return, so it is defined on each path; probe is written only when
    // true is returned.
    finished = 0;
    const std::vector<SurveyProbe> probes = CollectSurveyProbes(this, measurementType, liveGroup);
    if (probes.empty())
        return false;
    // The band is symmetric about the set point and the sign of the tolerance is ignored.
    const double band = std::fabs(upperTolerance);
    const long long from = startKnown ? start.GetMilliseconds() : std::numeric_limits<long long>::min();
    auto inside = [&](double value) { return std::fabs(value - setPoint) <= band; };
    // The watch begins when the first probe is inside the band; a probe
    // leaves the band only after it has been inside it.
    long long entry = kUnsetTime;
    long long lastTime = std::numeric_limits<long long>::min();
    for (const SurveyProbe& p : probes) {
        for (int i = FirstIndexFrom(p, startKnown, from); i < p.probe->GetSampleCount(); ++i) {
            long long t = 0;
            const double value = p.probe->GetValue(static_cast<unsigned>(i));
            if (!RunTimeOf(p, i, t))
                continue;
            // Times of invalid readings count as well, because this only measures how far the data
            // reach.
            lastTime = std::max(lastTime, t);
            if (IsValidMeasurement(value) && inside(value))
                entry = std::min(entry, t);
        }
    }
    if (entry == kUnsetTime)
        return false;
    // The first pass has to cover all probes before this, since the earliest entry may belong to
    // the last one. Entry at minute 5 with a survey time of 30 minutes ends the watch at 35.
    const long long until = entry + surveyTime.GetMilliseconds();
    for (const SurveyProbe& p : probes) {
        bool wasInside = false;
        for (int i = FirstIndexFrom(p, startKnown, from); i < p.probe->GetSampleCount(); ++i) {
            long long t = 0;
            const double value = p.probe->GetValue(static_cast<unsigned>(i));
            if (!RunTimeOf(p, i, t) || t > until || !IsValidMeasurement(value))
                continue;
            if (inside(value)) {
                wasInside = true;
            } else if (wasInside) {
                // The first probe in list order that left the band is reported, even if a later
                // one left it sooner.
                probe = p.globalIndex;
                return true;
            }
        }
    }
    // Reached only if no probe left the band. It is enough that one probe's data extend to the end
    // of the watch.
    if (lastTime >= until)
        finished = 1;
    return false;
}
