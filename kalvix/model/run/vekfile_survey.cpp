// Furnace surveys on the run: the set-point windows and the zoom shift by the
// probes' first samples.
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/run/run_time_windows.h"

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/parameters/area_under_curve_analysis_parameters.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/results_set_keeper.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"

#include <algorithm>
#include <limits>

// Moves both ends of the zoom by the earliest first sample among this run's own probes of the
// given type, so the width stays the same. With first samples at 400 and 250 ms, a zoom of 0 to
// 1000 becomes 250 to 1250. Overlays are not looked at, and with no matching probe the zoom is
// left as it is.
void CVekfile::ShiftZoomByProbeStart(CZoom& zoom, int measurementType) const
{
    // The largest value stands for "no probe found" and lets the first real time win the minimum.
    long long earliest = std::numeric_limits<long long>::max();
    for (const CProbeResult* probe : m_aProbeResults) {
        CMilliseconds first;
        if (probe && probe->GetMeasurementType() == measurementType && probe->GetSampleCount() > 0 &&
            probe->GetSampleTime(0, first))
            earliest = std::min(earliest, first.GetMilliseconds());
    }
    if (earliest == std::numeric_limits<long long>::max())
        return;
    zoom.SetStartTime(zoom.GetStartTime() + CMilliseconds(earliest));
    zoom.SetEndTime(zoom.GetEndTime() + CMilliseconds(earliest));
}

// A negative direction takes the shift off the recipe's windows; any other value, 0 included, puts
// it on. Calling it once each way with the same probe starts restores the windows.
void MoveRecipeTimeWindows(const CVekfile& run, CRecipe* recipe, int direction)
{
    if (recipe == nullptr)
        return;
    // An empty zoom at 0 is shifted to find the offset: its start afterwards is the earliest first
    // sample of measurement type 0. This keeps the shift identical to the one used for zooms.
    CZoom origin(CMilliseconds(0), CMilliseconds(0), 0.0, 0.0);
    run.ShiftZoomByProbeStart(origin, 0);
    const CMilliseconds by(origin.GetStartTime().GetMilliseconds() * (direction < 0 ? -1 : 1));
    if (by.GetMilliseconds() == 0)
        return;
    if (auto* area = dynamic_cast<CAreaUnderCurveAnalysisParameters*>(recipe->FindAnalysisParameters(12, 0));
        area != nullptr && area->UseTimeLimits != 0) {
        // Both ends move by the same signed amount, and only when the time limits are in use, so
        // unused limits keep their typed values.
        area->StartTime += by;
        area->EndTime += by;
    }
    // Put on a run, a window typed as 0 to 0 became the probes' start for
    // both ends; taken off again it is 0 to 0 once more.
    if (auto* solar = dynamic_cast<CSolarAnalysisParameters*>(recipe->FindAnalysisParameters(28, 0));
        solar != nullptr && (solar->StartTime.GetMilliseconds() != 0 || solar->EndTime.GetMilliseconds() != 0)) {
        // A window with both ends at 0 is passed over. One at 250 to 250 moved by -250 ends as 0
        // to 0.
        solar->StartTime += by;
        solar->EndTime += by;
    }
}

// Goes through the set points in order, because each window search starts from the end of the
// previous one, which this same pass may just have set. Returns 0 when the recipe has no survey
// parameters, and 1 otherwise, even if no point needed work.
int CVekfile::CalculateSetPointTimes(bool force, bool fixedDuration)
{
    CRecipe* recipe = GetRecipe();
    auto* parameters = recipe ? dynamic_cast<CFurnaceSurveyAnalysisParameters*>(recipe->FindAnalysisParameters(
                                    CFurnaceSurveyAnalysisParameters::kTypeCode, 0))
                              : nullptr;
    if (!parameters)
        return 0;
    const int n = parameters->GetSetPointCount();
    for (int i = 0; i < n; ++i) {
        CFurnaceSurveyAnalysisSetPoint* point = parameters->GetSetPoint(i);
        // Without force, a point that already has a duration keeps its window. It still serves as
        // the neighbour of the points around it.
        if (!force && point->GetDuration().GetMilliseconds() != 0)
            continue;
        const CFurnaceSurveyAnalysisSetPoint* previous = i > 0 ? parameters->GetSetPoint(i - 1) : nullptr;
        const CFurnaceSurveyAnalysisSetPoint* next = i + 1 < n ? parameters->GetSetPoint(i + 1) : nullptr;
        const CDegreesC t = point->GetSetPointTemperature();
        // The first point and a point equal to its predecessor count as rising.
        const bool risingFromPrevious = !previous || previous->GetSetPointTemperature() == t ||
                                        previous->GetSetPointTemperature() < t;
        // Two neighbours at the same temperature have no step between them to mark the end of the
        // first window, so this point is detected with a fixed duration whatever the caller asked.
        const bool sameAsNext = next && next->GetSetPointTemperature() == t;
        // With a different next point the two temperatures decide. With no next point, or an equal
        // one, the result is true unless the survey has a single point. For 100, 200, 200 all
        // three give true; for 300, 200 the first gives false and the last true.
        const bool risingToNext = next && !sameAsNext ? t < next->GetSetPointTemperature() : n != 1;
        point->DetectWindow(this, parameters, previous != nullptr,
                            previous ? previous->GetEndTime() : CMilliseconds(0), fixedDuration || sameAsNext,
                            risingFromPrevious, risingToNext);
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Checks over the survey's probes

namespace {

// A reading counts as above the band only when it passes the upper limit by more than this, so
// rounding noise at the limit is no overshoot: with a limit of 205, 205.00005 is still inside. The
// lower limit is compared without a margin.
constexpr double kSurveyAbove = 0.0001;

// Readings at or above kUnsetNoReading are gaps. A NaN also fails the comparison and is left out.
bool IsSurveyCheckValue(double v) { return v < kUnsetNoReading; }

const CFurnaceSurveyAnalysisParameters* RunSurveyParameters(const CVekfile& run)
{
    const CRecipe* recipe = run.GetRecipe();
    return recipe ? dynamic_cast<const CFurnaceSurveyAnalysisParameters*>(
                        recipe->FindAnalysisParameters(CFurnaceSurveyAnalysisParameters::kTypeCode, 0))
                  : nullptr;
}

// One probe of the survey walk: its samples from `first` on and its time
// origin.
struct SSurveyCheckProbe
{
    // Stays null for a missing or skipped probe. For one that is too short it is already set,
    // together with count, so callers can tell an empty probe from one with a few samples.
    const CProbeResult* probe = nullptr;
    int first = 0;
    int count = 0;
    long long origin = 0;
    // Gives the sample time relative to the probe's origin, the scale on which the checks compare
    // limits and start times. The index must lie between 0 and count - 1.
    long long Time(int i) const
    {
        CMilliseconds t;
        probe->GetSampleTime(i, t);
        return t.GetMilliseconds() - origin;
    }
    double Value(int i) const { return probe->GetValue(static_cast<unsigned>(i)); }
};

// The checks treat these outcomes differently, so they are kept apart: a skipped probe passes the
// overshoot check, for example, while one that is too short spoils its all-passed result.
enum class ESurveyProbe { missing, skipped, tooShort, usable };

// Classifies the probe at a global index and, when usable, where its check
// starts.
ESurveyProbe SurveyCheckProbe(const CVekfile& run, const CFurnaceSurveyAnalysisParameters& survey, int global,
                              int measurementType, bool select, bool useStart, const CMilliseconds& start,
                              bool multiLogger, SSurveyCheckProbe& out)
{
    const CProbeResult* probe = run.GetProbeResultGlobal(global, {.runOrder = true, .multiLogger = multiLogger});
    if (!probe)
        return ESurveyProbe::missing;
    if (probe->GetMeasurementType() != measurementType || !probe->IsEnabled())
        return ESurveyProbe::skipped;
    // LocateProbe turns the global index into the run that holds the probe and its index there. A
    // holder of -1 is this run; 0 and up is the number of an overlay.
    int local = 0;
    int holder = -1;
    if (!run.LocateProbe(local, holder, global, true, false, false, multiLogger))
        return ESurveyProbe::skipped;
    // Probes of an overlay take part only when that overlay is a multi-logger run.
    if (holder >= 0) {
        const CVekfile* overlay = run.GetOverlay(holder);
        if (!overlay || !overlay->IsMultiLoggerRun())
            return ESurveyProbe::skipped;
    }
    // The survey's selection numbers the runs from 0 for this run, hence the + 1: overlay 0 is run
    // 1 there.
    if (select && !survey.IsProbeSelected(holder + 1, local))
        return ESurveyProbe::skipped;
    out.probe = probe;
    out.count = probe->GetSampleCount();
    out.origin = probe->GetAdjustedStartTime(1).GetMilliseconds();
    out.first = 0;
    // Without a start time five samples are needed. With one, a single sample from the start on is
    // enough: 100 samples with the start at index 99 leave 1 and are usable.
    int minimum = 5;
    if (useStart) {
        double value = 0.0;
        CMilliseconds at;
        int exact = 0;
        // The start is given relative to the probe's origin while the lookup wants the probe's own
        // time, so the origin is added back. The lookup also sets the first index to examine; if
        // it finds nothing, the probe counts as too short.
        if (!probe->LookUpValueAtTime(CMilliseconds(start.GetMilliseconds() + out.origin), value, out.first, at,
                                      exact))
            return ESurveyProbe::tooShort;
        minimum = 1;
    }
    return out.count - out.first >= minimum ? ESurveyProbe::usable : ESurveyProbe::tooShort;
}

int SurveyProbeCount(const CVekfile& run, bool multiLogger)
{
    return multiLogger ? run.CountMultiLoggerProbes(true) : run.GetProbeCount();
}

}  // namespace

// Looks for a probe that passes through the band around the set point in less than timeLimit. The
// first one found ends the search: its global index goes to probe, the result is true and
// allPassed is not written. With no overshoot the result is false, and allPassed, if given, tells
// whether every probe passed.
bool CVekfile::FindSetPointOvershoot(double setPoint, double tolerance, const CMilliseconds& timeLimit,
                                     int measurementType, int& probe, int* allPassed, bool backward,
                                     const CMilliseconds* entryThreshold, bool useStart, const CMilliseconds& start,
                                     bool multiLogger) const
{
    const CFurnaceSurveyAnalysisParameters* survey = RunSurveyParameters(*this);
    if (!survey)
        return false;
    const double lower = setPoint - tolerance;
    const double upper = setPoint + tolerance;
    const long long limit = timeLimit.GetMilliseconds();
    const int n = SurveyProbeCount(*this, multiLogger);
    bool everyPassed = true;
    for (int g = 0; g < n; ++g) {
        SSurveyCheckProbe p;
        const ESurveyProbe kind =
            SurveyCheckProbe(*this, *survey, g, measurementType, true, useStart, start, multiLogger, p);
        // A probe that is not there or not surveyed passes; one that is
        // surveyed but has too few samples to examine does not.
        if (kind != ESurveyProbe::usable) {
            everyPassed = everyPassed && kind != ESurveyProbe::tooShort;
            continue;
        }
        bool overshoot = false;
        bool passed = false;
        // Backward, the last climb above the band is found from the end of the run. Band 195 to
        // 205, limit 60 s: with 190 at 100 s, 200 at 110 s and 210 at 120 s, the exit is 120 s and
        // the walk meets 190 at 100 s. The 20 s between them are below the limit, so this is an
        // overshoot.
        if (backward) {
            bool seenAbove = false;
            bool exitSet = false;
            long long exit = 0;
            for (int i = p.count - 1; i >= p.first && !passed && !overshoot; --i) {
                const double v = p.Value(i);
                if (!IsSurveyCheckValue(v))
                    continue;
                const bool above = v - upper > kSurveyAbove;
                if (!exitSet) {
                    if (above)
                        seenAbove = true;
                    else if (seenAbove) {
                        // The sample after this one exists, because a later sample was seen above
                        // the band. Its time is taken as the moment the probe left the band
                        // upwards.
                        exit = p.Time(i + 1);
                        exitSet = true;
                    }
                } else if (above) {
                    // Another reading above the band before the lower limit is reached means the
                    // climb began earlier. The exit is dropped and set again at the next reading
                    // that is not above.
                    exitSet = false;
                }
                // Tested in the same pass that may have set the exit, so a jump from below the
                // band to above it within one sample is judged as well.
                if (exitSet && (v < lower || i == 0)) {
                    overshoot = exit - p.Time(i) < limit;
                    passed = !overshoot;
                }
            }
            // A walk that ends without a verdict, such as a probe that never rose above the band,
            // counts as passed.
            passed = !overshoot;
        } else {
            bool seenBelow = false;
            bool entered = false;
            bool firstValue = true;
            long long entry = 0;
            int previous = -1;
            for (int i = p.first; i < p.count && !passed && !overshoot; ++i) {
                const double v = p.Value(i);
                if (!IsSurveyCheckValue(v))
                    continue;
                if (!entered) {
                    // A probe whose first reading is not above the band may enter at once. One
                    // that starts above it must first drop below the lower limit, so that cooling
                    // down into the band is not taken for an entry.
                    if (v < lower || (firstValue && v - upper <= kSurveyAbove))
                        seenBelow = true;
                    if (seenBelow && v > lower) {
                        // The entry is dated to the last reading before the band, which makes the
                        // measured time the longest the samples allow. With 190 at 100 s, 198 at
                        // 110 s and 207 at 130 s it is 30 s, an overshoot for a limit of 60 s; 207
                        // at 170 s would give 70 s and pass.
                        entry = p.Time(previous >= 0 ? previous : i);
                        entered = true;
                        // An entry later than the threshold is not examined, and the probe passes.
                        if (entryThreshold && entry > entryThreshold->GetMilliseconds())
                            passed = true;
                        else if (v - upper > kSurveyAbove)
                            overshoot = p.Time(i) - entry < limit;
                    }
                } else if (v < lower) {
                    // Falling out below after at least the limit settles the probe as passed.
                    // After a shorter stay the entry is forgotten and the next climb into the band
                    // is timed afresh.
                    if (p.Time(i) - entry >= limit)
                        passed = true;
                    entered = false;
                } else if (v - upper > kSurveyAbove) {
                    overshoot = p.Time(i) - entry < limit;
                    passed = !overshoot;
                }
                // This and the next step are reached only for real readings, so a gap is neither
                // the first value nor the time an entry is dated to.
                firstValue = false;
                previous = i;
            }
            passed = !overshoot;
        }
        if (overshoot) {
            probe = g;
            return true;
        }
        everyPassed = everyPassed && passed;
    }
    if (allPassed)
        *allPassed = everyPassed ? 1 : 0;
    return false;
}

// Tests whether enough probes end the run steady: each must hold the band, within maxSpread, for
// minDuration up to its last reading. latest is only ever raised, so the caller has to give it a
// starting value, and it may have moved even when the result is false.
bool CVekfile::CheckFinalStability(double setPoint, double upperOffset, double lowerOffset, CMilliseconds& latest,
                                   int measurementType, int required, double maxSpread,
                                   const CMilliseconds& minDuration, bool useStart, const CMilliseconds& start,
                                   bool multiLogger, bool countSkipped) const
{
    const CFurnaceSurveyAnalysisParameters* survey = RunSurveyParameters(*this);
    if (!survey)
        return false;
    // The offset is added, so a band reaching below the set point needs a negative lowerOffset:
    // 200 with 5 and -5 gives 195 to 205.
    const double lower = setPoint + lowerOffset;
    const double upper = setPoint + upperOffset;
    const int n = SurveyProbeCount(*this, multiLogger);
    // done counts the probes that are settled, including the skipped and the empty ones. Those in
    // skipped can be taken out again; empty holds probes with samples but no real reading.
    int done = 0;
    int skipped = 0;
    int empty = 0;
    // With countSkipped the skipped probes help to reach the required number, otherwise they are
    // subtracted. The test on empty refuses success when no probe had a reading at all.
    auto reached = [&]() { return (countSkipped ? done : done - skipped) >= required && empty < n; };
    for (int g = 0; g < n; ++g) {
        SSurveyCheckProbe p;
        const ESurveyProbe kind =
            SurveyCheckProbe(*this, *survey, g, measurementType, true, useStart, start, multiLogger, p);
        if (kind == ESurveyProbe::missing || kind == ESurveyProbe::skipped) {
            ++skipped;
            ++done;
        } else if (kind == ESurveyProbe::tooShort) {
            // A probe without samples is treated as skipped. One with a few samples, but too few,
            // is counted nowhere and so cannot help to reach the required number.
            if (p.probe && p.count == 0) {
                ++skipped;
                ++done;
            }
        } else {
            int last = -1;
            for (int i = p.count - 1; i >= p.first && last < 0; --i)
                if (IsSurveyCheckValue(p.Value(i)))
                    last = i;
            if (last < 0) {
                ++done;
                ++empty;
            } else {
                const double v0 = p.Value(last);
                if (v0 >= lower && v0 <= upper) {
                    const long long t = p.Time(last);
                    double lowest = v0;
                    double highest = v0;
                    // Walks back from the last reading while the band and the spread hold. With a
                    // last reading at 600 s and a minimum of 60 s, reaching a good reading at 540
                    // s is enough; one out of the band at 560 s ends the walk and the probe is not
                    // counted.
                    for (int i = last; i >= p.first; --i) {
                        const double v = p.Value(i);
                        if (!IsSurveyCheckValue(v))
                            continue;
                        if (v < lower || v > upper)
                            break;
                        lowest = std::min(lowest, v);
                        highest = std::max(highest, v);
                        if (highest - lowest > maxSpread)
                            break;
                        if (t - p.Time(i) >= minDuration.GetMilliseconds()) {
                            ++done;
                            // This is the time of the probe's last reading, not the moment it
                            // became steady.
                            latest = std::max(latest, CMilliseconds(t));
                            break;
                        }
                    }
                }
            }
        }
        // Success returns at once, so later probes are not examined and do not add to latest.
        if (reached())
            return true;
        // Gives up when even a pass by every remaining probe would not do. Of ten probes with
        // eight required, two counted after the fifth leave at most 2 + 5 = 7.
        if (!countSkipped && (done - skipped) + (n - g - 1) < required)
            return false;
    }
    // With no probes at all 0 < 0 is false, so the check fails even when none are required.
    return skipped < n && reached();
}

// Unlike CheckFinalStability this needs every examined probe to hold the band for minDuration up
// to its last reading; the first failure ends the loop. checked is written only when some probe
// was not skipped, and it then counts the probes behind a failure too.
bool CVekfile::CheckFinalSoak(double setPoint, double upperOffset, double lowerOffset,
                              const CMilliseconds& minDuration, int measurementType, int& checked, bool useStart,
                              const CMilliseconds& start, bool multiLogger) const
{
    const CFurnaceSurveyAnalysisParameters* survey = RunSurveyParameters(*this);
    if (!survey)
        return false;
    const double lower = setPoint + lowerOffset;
    const double upper = setPoint + upperOffset;
    const int n = SurveyProbeCount(*this, multiLogger);
    int skipped = 0;
    bool passed = true;
    for (int g = 0; g < n && passed; ++g) {
        SSurveyCheckProbe p;
        const ESurveyProbe kind =
            SurveyCheckProbe(*this, *survey, g, measurementType, true, useStart, start, multiLogger, p);
        if (kind == ESurveyProbe::missing) {
            // A missing probe fails the soak, where FindSetPointOvershoot lets it pass.
            const bool exists = GetProbeResultGlobal(g, {.runOrder = true, .multiLogger = multiLogger}) != nullptr;
            passed = exists;
            continue;
        }
        // No samples means nothing to judge, so the probe is skipped; a few samples but too few is
        // a failure, handled below.
        if (kind == ESurveyProbe::skipped || (kind == ESurveyProbe::tooShort && p.count == 0)) {
            ++skipped;
            continue;
        }
        if (kind == ESurveyProbe::tooShort) {
            passed = false;
            continue;
        }
        int last = -1;
        for (int i = p.count - 1; i >= p.first && last < 0; --i)
            if (IsSurveyCheckValue(p.Value(i)))
                last = i;
        if (last < 0) {
            ++skipped;
            continue;
        }
        const long long end = p.Time(last);
        bool stayed = false;
        for (int i = last; i >= p.first; --i) {
            const double v = p.Value(i);
            if (!IsSurveyCheckValue(v))
                continue;
            if (v < lower || v > upper)
                break;
            // Measured back from the last reading: if that is at 900 s and 300 s are required, the
            // band must hold down to a reading at 600 s or earlier. Running out of samples before
            // that leaves the probe failed.
            if (end - p.Time(i) >= minDuration.GetMilliseconds()) {
                stayed = true;
                break;
            }
        }
        passed = stayed;
    }
    // Also true for n = 0, so a run without probes does not pass.
    if (skipped >= n)
        return false;
    checked = n - skipped;
    return passed;
}

// Looks at this run's own enabled probes of the type and asks each for one real reading strictly
// above the value. Probes with fewer than 11 samples are ignored, and if none is left the result
// is false, not true.
bool CVekfile::AllProbesExceeded(double value, int measurementType) const
{
    bool any = false;
    for (const CProbeResult* probe : m_aProbeResults) {
        if (!probe || !probe->IsEnabled() || probe->GetMeasurementType() != measurementType ||
            probe->GetSampleCount() < 11)
            continue;
        any = true;
        bool above = false;
        for (int i = 0; i < probe->GetSampleCount() && !above; ++i) {
            const double v = probe->GetValue(static_cast<unsigned>(i));
            above = IsSurveyCheckValue(v) && v > value;
        }
        if (!above)
            return false;
    }
    return any;
}

// Finds the time from which all examined probes are in the band to stay: the latest of their final
// entries. Probes that enter for good at 300 s and 420 s give 420 s. Note that high comes before
// low in the arguments.
bool CVekfile::FindBandEntryTime(double high, double low, CMilliseconds& time, int measurementType, bool useStart,
                                 const CMilliseconds& start, bool multiLogger) const
{
    const CFurnaceSurveyAnalysisParameters* survey = RunSurveyParameters(*this);
    if (!survey)
        return false;
    const int n = SurveyProbeCount(*this, multiLogger);
    // The lower bound of the result. A probe that was inside the band throughout adds nothing, so
    // if all were, the start or 0 is returned.
    time = useStart ? start : CMilliseconds(0);
    int passedUnexamined = 0;
    for (int g = 0; g < n; ++g) {
        SSurveyCheckProbe p;
        const ESurveyProbe kind =
            SurveyCheckProbe(*this, *survey, g, measurementType, true, useStart, start, multiLogger, p);
        if (kind == ESurveyProbe::missing || kind == ESurveyProbe::skipped) {
            ++passedUnexamined;
            continue;
        }
        if (kind == ESurveyProbe::tooShort) {
            if (p.count == 0) {
                ++passedUnexamined;
                continue;
            }
            // A probe with some samples but too few makes the whole answer unknown, unlike an
            // empty one, which is passed over.
            return false;
        }
        int last = -1;
        for (int i = p.count - 1; i >= p.first && last < 0; --i)
            if (IsSurveyCheckValue(p.Value(i)))
                last = i;
        if (last < 0) {
            ++passedUnexamined;
            continue;
        }
        // A probe that ends outside the band has no final entry, so there is no common time.
        if (p.Value(last) > high || p.Value(last) < low)
            return false;
        for (int i = last; i >= p.first; --i) {
            const double v = p.Value(i);
            if (IsSurveyCheckValue(v) && (v > high || v < low)) {
                // The search runs backward, so this is the last reading outside the band. The
                // sample after it exists because the last real reading was inside.
                time = std::max(time, CMilliseconds(p.Time(i + 1)));
                break;
            }
        }
    }
    // At least one probe must have been examined; otherwise time holds just its starting value and
    // the result is false.
    return passedUnexamined < n;
}

// Starts from the base run even when called on an overlay, so the whole group is checked. Each
// member gets audit event 5 when it has no probe calibration offsets, or 6 when they do not cover
// the set points of its own survey.
void CVekfile::CheckCorrectionRanges()
{
    CVekfile* base = GetBaseRun() ? GetBaseRun() : this;
    const int runs = base->GetRunCount(false);
    for (int k = 0; k < runs; ++k) {
        // Index 0 is the base run, so overlay numbers are one lower: k = 1 is overlay 0.
        CVekfile* member = k == 0 ? base : base->GetOverlay(k - 1);
        if (!member)
            continue;
        const CMeasurementCorrection* correction = member->m_pProbeCalibrationOffsets;
        if (!correction) {
            member->AddAuditTrailEvent(5, CString());
            continue;
        }
        const CFurnaceSurveyAnalysisParameters* survey = RunSurveyParameters(*member);
        CDegreesC low;
        CDegreesC high;
        // A member without a survey, or whose survey yields no temperature range, gets no event,
        // as there is nothing to compare the offsets with.
        if (survey && survey->GetSetPointTemperatureRange(low, high) &&
            !correction->CoversRange(low.GetCelsius(), high.GetCelsius()))
            member->AddAuditTrailEvent(6, CString());
    }
}

// Sets both limits of the chosen correction to the lowest and highest set point. Nothing changes
// when the correction, the survey or its range is not there.
void CVekfile::SetCorrectionRangesFromSurvey(int kind)
{
    CMeasurementCorrection* correction = GetCorrection(kind);
    const CFurnaceSurveyAnalysisParameters* survey = RunSurveyParameters(*this);
    CDegreesC low;
    CDegreesC high;
    if (!correction || !survey || !survey->GetSetPointTemperatureRange(low, high))
        return;
    correction->SetLowerLimit(low.GetCelsius());
    correction->SetUpperLimit(high.GetCelsius());
}

// Appends to text without clearing it, so the caller should pass it empty: the result only says
// whether text has content at the end.
bool CVekfile::GetProbesWithGapsText(bool withOverlays, bool visibleOnly, CString& text) const
{
    auto walk = [&](const CVekfile& run) {
        for (const CProbeResult* probe : run.m_aProbeResults) {
            // A probe is listed when fewer of its samples are valid than it has; an empty probe,
            // with 0 of 0, is not.
            if (!probe || probe->GetValidSampleCount() >= probe->GetSampleCount())
                continue;
            CString entry;
            // The separator depends on the shared text, so it also appears between the last probe
            // of one run and the first of the next.
            if (!text.IsEmpty())
                entry += CString(LoadStringText(33064).c_str());
            entry += CString(LoadStringText(33065).c_str());
            CString number;
            number.Format("%d", probe->GetProbeNumber());
            text += entry + number;
        }
    };
    walk(*this);
    // visibleOnly applies to the overlays alone; this run's probes are listed in any case.
    if (withOverlays)
        for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i)
            if (m_aOverlays[static_cast<size_t>(i)] && (!visibleOnly || IsOverlayVisible(i)))
                walk(*m_aOverlays[static_cast<size_t>(i)]);
    return !text.IsEmpty();
}

// Averages the first and the last time at the level over the enabled probes of type 0 and returns
// the middle. Spans of 100 to 300 s and 140 to 340 s average to 120 and 320 s, which gives 220 s.
// No run, or no probe that reaches the level, gives 0.
CMilliseconds CVekfile::GetCentreTimeAboveLevel(const CVekfile* run, const CDegreesC& level)
{
    if (!run)
        return CMilliseconds(0);
    // The product decides how the probes are lined up, and so from which start each one is timed;
    // without a product mode 0 is used.
    const int align = run->GetProduct() ? run->GetProduct()->GetProbeAlignmentMode() : 0;
    long long rises = 0;
    long long falls = 0;
    long long counted = 0;
    for (int g = 0; g < run->GetProbeCount(); ++g) {
        const CProbeResult* probe = run->GetProbeResultGlobal(g, true);
        if (!probe || probe->GetMeasurementType() != 0 || !probe->IsEnabled())
            continue;
        const long long origin = probe->GetAdjustedStartTime(align).GetMilliseconds();
        int first = -1;
        int last = -1;
        for (int i = 0; i < probe->GetSampleCount(); ++i) {
            const double v = probe->GetValue(static_cast<unsigned>(i));
            if (IsSurveyCheckValue(v) && v >= level.GetCelsius()) {
                // The first hit is kept and the last one always moves on, so a dip below the level
                // in between does not split the span.
                if (first < 0)
                    first = i;
                last = i;
            }
        }
        // A probe that stayed below the level is left out of the average and of the count.
        if (first < 0)
            continue;
        CMilliseconds a;
        CMilliseconds b;
        probe->GetSampleTime(first, a);
        probe->GetSampleTime(last, b);
        rises += a.GetMilliseconds() - origin;
        falls += b.GetMilliseconds() - origin;
        ++counted;
    }
    // Also keeps the divisions below from dividing by 0.
    if (counted == 0)
        return CMilliseconds(0);
    const long long a = rises / counted;
    const long long b = falls / counted;
    return CMilliseconds(a + (b - a) / 2);
}

// Names the probes that are the lower and the upper extreme at all set points with results, as
// global indexes. If the lower one is the same probe throughout but the upper one changes, first
// is set and second stays -1.
void CVekfile::GetFurnaceSurveyReferenceProbes(int& first, int& second) const
{
    first = -1;
    second = -1;
    const CResultsSetKeeper* keeper = GetResultsSetKeeper();
    const CFurnaceSurveyAnalysisParameters* survey = RunSurveyParameters(*this);
    const CAnalysis* analysis = IsFurnaceSurveyRun() && keeper ? FindAnalysis(18, 2, 0) : nullptr;
    const CAnalysisResults* results = analysis ? keeper->GetResults(*analysis) : nullptr;
    if (!results || !survey || survey->GetSetPointCount() == 0)
        return;
    // Set point 0 supplies the candidates the others are compared with; without its extremes
    // neither probe can be named.
    int lowerRun = 0, lowerNumber = 0, upperRun = 0, upperNumber = 0;
    if (!keeper->GetSurveyExtremeProbes(*results, 0, lowerRun, lowerNumber, upperRun, upperNumber))
        return;
    // A probe number of 0 means there is no candidate on that side.
    bool sameLower = lowerNumber != 0;
    bool sameUpper = upperNumber != 0;
    for (int j = 1; j < survey->GetSetPointCount(); ++j) {
        int a = 0, b = 0, c = 0, d = 0;
        // A set point without extremes is passed over and does not rule a candidate out.
        if (!keeper->GetSurveyExtremeProbes(*results, j, a, b, c, d))
            continue;
        // Run and number must both agree, since probes in different runs may share a number.
        sameLower = sameLower && a == lowerRun && b == lowerNumber;
        sameUpper = sameUpper && c == upperRun && d == upperNumber;
    }
    // A negative run index means this run, otherwise it is an overlay. The local index is moved by
    // that run's offset, so local 2 with offset 6 becomes 8; an unknown run or probe gives -1.
    auto globalIndex = [this](int runIndex, int number) {
        const CVekfile* run = runIndex < 0 ? this : GetOverlay(runIndex);
        const int local = run ? run->FindProbeIndex(number) : -1;
        return local < 0 ? -1 : run->GetProbeIndexOffset(false) + local;
    };
    if (sameLower)
        first = globalIndex(lowerRun, lowerNumber);
    if (sameUpper)
        second = globalIndex(upperRun, upperNumber);
}
