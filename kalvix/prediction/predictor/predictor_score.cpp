// The recipe score: the program's profile analyses on a predicted run,
// rated probe by probe against the process limits, then penalised for
// implausible zone set temperatures; and the zone patterns the score and the
// searches share: the heated zone range of the source run's oven and the
// zig-zag check of neighbouring zones with its repair.
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysis/results/rise_fall_analysis_results.h"
#include "kalvix/analysis/results/slope_analysis_results.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/prediction/predictor/recipe_prediction_process_limits.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/predictor/predictor.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Every analysis of the score covers the whole run.
void ScoreOverWholeRun(CAnalysis& analysis, CVekfile* run)
{
    // The analysis gets a pointer to the run's own zoom, not a range of its own. The run therefore
    // has to outlive the analysis, and UpdateFullZoom has to come first, as it does in
    // ScoreRecipe.
    analysis.SetWindow(&run->GetFullZoom());
}

// The rise rate or time in range of one rise/fall range from low to high,
// per probe; fn receives each valid result.
template <typename Fn>
void ScoreRiseFallRange(CVekfile* run, double low, double high, int probes, Fn fn)
{
    CRiseFallAnalysis analysis(run);
    auto* parameters = new CRiseFallAnalysisParameters;
    CRiseFallRange range;
    range.SetLow(low);
    range.SetHigh(high);
    parameters->AddRange(range);
    analysis.SetParameters(parameters);
    ScoreOverWholeRun(analysis, run);
    analysis.Calculate();
    // If the results are missing or of another type, the loop ends at once and fn is never called,
    // which leaves the caller's sum at 0.
    const auto* results = dynamic_cast<const CRiseFallAnalysisResults*>(analysis.GetResults());
    for (int i = 0; results && i < probes; ++i) {
        const CRiseFallResult* result = results->GetResult(i, 0);
        // A probe that never completes the rise is passed over here, but the callers still divide
        // by the number of enabled probes. With four enabled probes and one without a rise, three
        // scores are shared out over four.
        if (result && result->IsValid() && result->IsRiseFound())
            fn(*result);
    }
}

bool ScoreIsEnabledProbe(CVekfile* run, int index)
{
    const CProbeResult* probe = run->GetProbeResult(index);
    return probe && probe->IsEnabled();
}
}  // namespace

// Adds up averages per enabled probe: peak and times first, then slope, ramp, soak and spike where
// the limits ask for them. The penalties on the zone temperatures then multiply that total, so
// they come last. Without a run, limits or a recipe the score is 0, with the violation word
// already cleared.
double CPredictor::ScoreRecipe(CVekfile* run, CRecipe* recipe, int* violations, int options)
{
    int ignored = 0;
    // A caller that passes no violation word gets a local one, so the code below can write through
    // bits without testing it.
    int* bits = violations ? violations : &ignored;
    *bits = 0;
    if (!run || !m_processLimits || !recipe)
        return 0;
    CRecipePredictionProcessLimits& limits = *m_processLimits;
    // Each partial score reports its own bits; the word collects them.
    int partial = 0;
    // The score is an argument, so the limits have already filled partial by the time this body
    // runs. Resetting partial afterwards keeps the bits of one probe or check from leaking into
    // the next.
    auto collect = [&](double score) {
        *bits |= partial;
        partial = 0;
        return score;
    };
    limits.UpdateShares();
    // Has to precede the analyses, as each takes the full zoom for its window.
    run->UpdateFullZoom();
    const int probes = run->GetProbeCount();
    int enabled = 0;
    for (int i = 0; i < probes; ++i)
        if (ScoreIsEnabledProbe(run, i))
            ++enabled;

    // Peak, time above liquidus and the additional time above a threshold.
    double total = 0;
    {
        // Only the peaks count here: the mean, deviation and mode of every
        // candidate's traces would be worked out for nothing.
        CMaximumMinimumAnalysis extremes(run);
        extremes.SetFlags(CMaximumMinimumAnalysisResults::flagMaximum);
        extremes.SetParameters(new CMaximumMinimumAnalysisParameters);
        ScoreOverWholeRun(extremes, run);
        extremes.Calculate();
        CTimeAtMeasurementAnalysis timeAt(run);
        auto* levels = new CTimeAtMeasurementAnalysisParameters;
        // The order of AddLevel fixes the level index used below: liquidus is level 0, the
        // threshold level 1. The second level exists only if its check is on, which is why the
        // lookup of level 1 tests the same flag.
        levels->AddLevel(limits.m_liquidusTemperature.GetCelsius(), 1, -1);
        if (limits.m_checkTimeAboveThreshold)
            levels->AddLevel(limits.m_thresholdTemperature.GetCelsius(), 1, -1);
        timeAt.SetParameters(levels);
        ScoreOverWholeRun(timeAt, run);
        timeAt.Calculate();
        const auto* peaks = dynamic_cast<const CMaximumMinimumAnalysisResults*>(extremes.GetResults());
        const auto* times = dynamic_cast<const CTimeAtMeasurementAnalysisResults*>(timeAt.GetResults());
        double sumPeak = 0;
        double sumTal = 0;
        double sumAdd = 0;
        for (int i = 0; i < probes; ++i) {
            const CMaximumMinimumResult* peak = peaks ? peaks->GetResult(i, 0) : nullptr;
            if (peak && peak->IsValid())
                sumPeak += collect(limits.ScorePeak(CDegreesC(peak->GetMaximum(), kUnitCelsius), &partial));
            const CTimeAtMeasurementResult* tal = times ? times->GetResult(i, 0, 0) : nullptr;
            if (tal && tal->IsValid())
                sumTal += collect(limits.ScoreTimeAboveLiquidus(tal->GetTime(), &partial));
            const CTimeAtMeasurementResult* above =
                times && limits.m_checkTimeAboveThreshold ? times->GetResult(i, 1, 0) : nullptr;
            // This score takes no violation word, so it changes the total without setting a bit
            // and needs no collect.
            if (above && above->IsValid())
                sumAdd += limits.ScoreTimeAboveThreshold(above->GetTime());
        }
        // The three sums share one divisor. Two enabled probes with peak scores 30 and 10 and
        // liquidus scores 20 and 20 give 80 / 2 = 40. With no enabled probe the total stays 0 and
        // the further checks are skipped.
        if (enabled > 0)
            total = (sumTal + sumPeak + sumAdd) / enabled;
    }

    if (limits.m_checkSlope && enabled > 0) {
        CSlopeAnalysis slope(run);
        // The recipe's own slope settings are copied value by value into a new object, so the
        // recipe keeps its own. Without them both periods are 5000 ms and the switch is 0.
        const auto* own = dynamic_cast<const CSlopeAnalysisParameters*>(recipe->FindAnalysisParameters(5, 0));
        auto* parameters = new CSlopeAnalysisParameters;
        parameters->SetSlopePeriod(own ? own->GetSlopePeriod() : CMilliseconds(5000));
        parameters->SetNegativeSlopePeriod(own ? own->GetNegativeSlopePeriod() : CMilliseconds(5000));
        parameters->SetCalculationSwitch(own ? own->GetCalculationSwitch() : 0);
        slope.SetParameters(parameters);
        ScoreOverWholeRun(slope, run);
        slope.Calculate();
        const auto* results = dynamic_cast<const CSlopeAnalysisResults*>(slope.GetResults());
        double sum = 0;
        for (int i = 0; results && i < probes; ++i) {
            const CSlopeResult* result = results->GetSlopeResult(i, 0);
            if (result && result->IsValid())
                sum += collect(limits.ScoreSlopes(result->GetSteepestRise(), result->GetSteepestFall(), &partial));
        }
        total += sum / enabled;
    }
    if (limits.m_checkRamp && enabled > 0) {
        double sum = 0;
        ScoreRiseFallRange(
            run, limits.m_rampStartTemperature.GetCelsius(), limits.m_rampEndTemperature.GetCelsius(), probes,
            [&](const CRiseFallResult& r) { sum += collect(limits.ScoreRamp(r.GetRiseRate(), &partial)); });
        total += sum / enabled;
    }
    if (limits.m_checkSoak && enabled > 0) {
        double sum = 0;
        ScoreRiseFallRange(
            run, limits.m_soakStartTemperature.GetCelsius(), limits.m_soakEndTemperature.GetCelsius(), probes,
            [&](const CRiseFallResult& r) { sum += collect(limits.ScoreSoak(r.GetRiseTime(), &partial)); });
        total += sum / enabled;
    }
    if (limits.m_checkSpike && enabled > 0) {
        double sum = 0;
        ScoreRiseFallRange(
            run, limits.m_spikeStartTemperature.GetCelsius(), 2000.0, probes,
            [&](const CRiseFallResult& r) { sum += collect(limits.ScoreSpike(r.GetRiseRate(), &partial)); });
        total += sum / enabled;
    }

    // Penalties on the zone set temperatures.
    double hottest = 0;
    // If the recipe yields no maximum temperature, none of the penalties apply. The penalties
    // compound: a total of 80 with a hottest zone of 320 becomes 80 * 300 / 320 = 75, a zig-zag
    // halves it to 37.5, and too large a zone step leaves 30. At exactly 300 the first factor
    // would be 1, so the score has no jump there.
    if (recipe->GetMaximumInnerTemperature(hottest, 1, 1)) {
        if (hottest > 300)
            total = total * 300 / hottest;
        // With repair FALSE the check returns before it touches a set temperature, so scoring
        // leaves the recipe's zones as they were.
        if (!CheckAdjacentZones(recipe, FALSE))
            total *= 0.5;
        int first = -1;
        int last = -1;
        // A maximum difference of exactly 150 switches this penalty off, as does the option bit.
        // The range has to be fetched before the step test, which relies on first and last; the
        // order of the && terms ensures that.
        if (m_maximumZoneSettingDifference != 150 && !(options & NoZoneDifferencePenalty) &&
            GetHeatedZoneRange(&first, &last) &&
            !recipe->GetOvenSettings().AreZoneStepsWithin(m_maximumZoneSettingDifference, first, last))
            return total * 0.8;
    }
    return total;
}

BOOL CPredictor::GetHeatedZoneRange(int* first, int* last) const
{
    *first = -1;
    *last = -1;
    // The range comes from the oven of the source run, not from the recipe being scored.
    const COven* oven = m_sourceRun ? m_sourceRun->GetOven() : nullptr;
    // The first search may succeed and the second fail, so both outputs are put back to -1 and a
    // caller never sees half a range.
    if (!oven || !oven->FindFirstHeatedZone(*first) || !oven->FindLastHeatedZone(*last)) {
        *first = -1;
        *last = -1;
        return FALSE;
    }
    return TRUE;
}

// Slides a window of three zones over the heated range and marks a zone whose temperature juts out
// from both neighbours by too much. TRUE means nothing to object to, which includes a missing
// recipe, range or set temperatures. With repair set, a marked zone is smoothed in the recipe
// itself and the answer is FALSE; one call treats one zone at most.
BOOL CPredictor::CheckAdjacentZones(CRecipe* recipe, BOOL repair) const
{
    int firstHeated = -1;
    int lastHeated = -1;
    if (!recipe || !GetHeatedZoneRange(&firstHeated, &lastHeated))
        return TRUE;
    COvenSettings& settings = recipe->GetOvenSettings();
    std::vector<CDegreesC> list;
    if (!settings.GetZoneSetpoints(list) || list.empty())
        return TRUE;
    std::vector<double> t;
    for (const CDegreesC& value : list)
        t.push_back(value.GetCelsius());
    const int count = static_cast<int>(t.size());
    // The recipe may list fewer zones than the source oven has, so the end is cut to the list
    // before e + 1 is used as an index.
    const int last = std::min(lastHeated, count - 1);
    int hottest = -1;
    int marked = -1;
    bool zigZagSeen = false;
    // The strict comparison keeps the first of several equally hot zones.
    auto remember = [&](int zone) {
        if (hottest < 0 || t[static_cast<std::size_t>(zone)] > t[static_cast<std::size_t>(hottest)])
            hottest = zone;
    };
    // e is the middle of the window, so it starts one past the first heated zone and stops one
    // before the last. With fewer than three heated zones the loop does not run and nothing is
    // marked.
    for (int e = std::max(firstHeated + 1, 1); e < last; ++e) {
        const double v = t[static_cast<std::size_t>(e - 1)];
        const double z = t[static_cast<std::size_t>(e)];
        const double u = t[static_cast<std::size_t>(e + 1)];
        remember(e - 1);
        remember(e);
        remember(e + 1);
        // Both steps must exceed 10 degrees and point in opposite directions. 150, 180, 160 is a
        // zig-zag (up 30, down 20); 150, 180, 200 is not, as it climbs twice.
        const bool zigZag = (v - z > 10 && z - u < -10) || (v - z < -10 && z - u > 10);
        if (!zigZag || zigZagSeen)
            continue;
        // Only the first zig-zag is measured against the limits. The loop still goes on, because
        // hottest has to cover the remaining zones.
        zigZagSeen = true;
        // A plain check lets the step into the last heated zone reach 100 degrees; a repair holds
        // it to 40 like the others.
        const double limit = (e + 1 == last && !repair) ? 100 : 40;
        if (std::fabs(v - z) > 40 || std::fabs(z - u) > limit)
            marked = e;
    }
    if (marked < 0)
        return TRUE;
    // A marked zone passes if it is the hottest of those examined: a single peak zone may stand
    // out from its neighbours. 180, 250, 190 passes if no other zone is hotter than 250.
    if (!repair)
        return marked == hottest;

    int windowHottest = marked - 1;
    int windowCoolest = marked - 1;
    double sum = 0;
    for (int k = marked - 1; k <= marked + 1; ++k) {
        const double value = t[static_cast<std::size_t>(k)];
        if (value > t[static_cast<std::size_t>(windowHottest)])
            windowHottest = k;
        if (value < t[static_cast<std::size_t>(windowCoolest)])
            windowCoolest = k;
        sum += value;
    }
    // The repair depends on whether the oven's peak lies in the window, since levelling three
    // zones that include it would flatten the peak.
    const bool peakInWindow = hottest >= marked - 1 && hottest <= marked + 1;
    if (!peakInWindow) {
        for (int k = marked - 1; k <= marked + 1; ++k)
            settings.SetZoneSetpoint(k, CDegreesC(sum / 3, kUnitCelsius));
        // The value is read back from the settings because t still holds the temperatures from
        // before the levelling. 150, 200, 140 with a hotter zone elsewhere becomes 163.33 three
        // times, then the middle one, hottest before, goes up to 168.33.
        CDegreesC raised;
        settings.GetZoneSetpoint(windowHottest, raised);
        settings.SetZoneSetpoint(windowHottest, CDegreesC(raised.GetCelsius() + 5, kUnitCelsius));
    } else {
        // Finds the zone of the three that is neither the hottest nor the coolest; its temperature
        // then replaces the coolest one. For 200, 150, 250 the first zone is the one in between,
        // and the result is 200, 200, 250 with the peak untouched.
        int k = marked - 1;
        if (k == windowHottest || k == windowCoolest)
            k = marked;
        if (k == windowHottest || k == windowCoolest)
            k = k + 1;
        settings.SetZoneSetpoint(windowCoolest, CDegreesC(t[static_cast<std::size_t>(k)], kUnitCelsius));
    }
    return FALSE;
}
