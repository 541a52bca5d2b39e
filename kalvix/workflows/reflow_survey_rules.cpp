/*
 * Holds the decisions and arithmetic of a baseline survey as free functions that keep no state
 * between calls. One group links the wizard's pages and fills the logger's reset parameters from a
 * probe count, an interval and a trigger. The other works on the four band traces as parallel
 * vectors, where one index is one sample in all of them and an unset value means the envelope does
 * not exist there. Stepping, trimming and zone shaping change those vectors in place, so each
 * starts from what the previous one left.
 */
#include "kalvix/workflows/reflow_survey_rules.h"

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"

#include <algorithm>
#include <cstddef>

namespace reflow_survey_rules {
namespace {

constexpr int kSurveyEnvelopeMinimumPoints = 50;
constexpr int kSurveyEnvelopeMaximumPoints = 150;
constexpr long long kSurveyShortestIntervalMs = 50;
constexpr long long kSurveyLongestIntervalMs = 3000000;
constexpr int kSurveyDefaultProbes = 6;
constexpr int kSurveyType19Probes = 64;
constexpr unsigned kSurveyFullIntervalMask = 0xFFFF;
constexpr double kSurveyFahrenheitInnerBand = 2.8;
constexpr double kSurveyCelsiusInnerBand = 3.0;

bool IsSurvey21SeriesType(int type)
{
    // Chooses between the two set-up paths of ApplyReflowSurveySetup: one interval for each probe,
    // or one for the whole logger.
    return type == 10 || (type >= 15 && type <= 26);
}

// Probe i on exactly when it is one of the first count.
void EnableFirstProbes(CProbeProfile& probes, int count)
{
    for (int i = 0; i < probes.GetProbeCount(); ++i) {
        CProbe* probe = probes.GetProbe(i);
        // The whole mask goes in first because it would overwrite bit 0. That bit alone then
        // switches the probe: with a count of 2, probes 0 and 1 keep it and probe 2 loses it,
        // while the other mask bits stay set on all three.
        probe->SetIntervalMask(kSurveyFullIntervalMask);
        probe->SetIntervalMaskBit(0, i < count ? 1 : 0);
    }
}

CTriggerQuantity SurveyTrigger(bool trigger, double level)
{
    CTriggerQuantity quantity;
    quantity.SetTriggerType(CTriggerQuantity::typeButton);
    // The level is used only for a rising trigger; with the button type the argument is ignored.
    if (trigger) {
        quantity.SetTriggerLevel(level);
        quantity.SetTriggerType(CTriggerQuantity::typeRising);
    }
    return quantity;
}

bool IsSurveySampleSet(double value)
{
    return !IsUnsetSample(value);
}

} // namespace
} // namespace reflow_survey_rules

SOperatorModeSequence ReflowSurveyWizardSequence(bool editMode, bool skipLoggerSteps, bool correctionPage)
{
    SOperatorModeSequence sequence;
    sequence.firstPage = kReflowSurveyPageNewOrExisting;
    sequence.programmingPage = kReflowSurveyPageProgram;
    if (editMode) {
        sequence.next = {{1, {}}};
        return sequence;
    }
    auto& next = sequence.next;
    next.push_back({kReflowSurveyPageNewOrExisting, {kReflowSurveyPageOvenRecipe, kReflowSurveyPageBands}});
    next.push_back({kReflowSurveyPageOvenRecipe, {kReflowSurveyPageOvenSetup, kReflowSurveyPageStabilise}});
    next.push_back({kReflowSurveyPageOvenSetup, {kReflowSurveyPageConnect}});
    next.push_back({kReflowSurveyPageStabilise, {kReflowSurveyPageConnect}});
    // The short route links page 5 straight to page 11. The full route links 5 to 6, 6 to 7 and so
    // on up to 10 to 11, which relies on these pages having consecutive numbers.
    if (skipLoggerSteps) {
        next.push_back({kReflowSurveyPageConnect, {kReflowSurveyPageInformDownload}});
    } else {
        for (int page = kReflowSurveyPageConnect; page < kReflowSurveyPageInformDownload; ++page)
            next.push_back({page, {page + 1}});
    }
    next.push_back({kReflowSurveyPageInformDownload, {kReflowSurveyPageDownload}});
    // The corrections page is number 17 but comes between 12 and 13, so it is linked by hand and
    // the page numbers do not give the order here.
    if (correctionPage) {
        next.push_back({kReflowSurveyPageDownload, {kReflowSurveyPageCorrections}});
        next.push_back({kReflowSurveyPageCorrections, {kReflowSurveyPageBands}});
    } else {
        next.push_back({kReflowSurveyPageDownload, {kReflowSurveyPageBands}});
    }
    next.push_back({kReflowSurveyPageBands, {kReflowSurveyPageOvenStart}});
    next.push_back({kReflowSurveyPageOvenStart, {kReflowSurveyPageTolerance}});
    next.push_back({kReflowSurveyPageTolerance, {kReflowSurveyPageSave}});
    next.push_back({kReflowSurveyPageSave, {}});
    return sequence;
}

double SurveyDefaultInnerBand(bool fahrenheit)
{
    using namespace reflow_survey_rules;
    return fahrenheit ? kSurveyFahrenheitInnerBand : kSurveyCelsiusInnerBand;
}

int SurveyEnvelopePointCount(int largestSampleCount)
{
    using namespace reflow_survey_rules;
    // 12 samples give 50 points, 90 give 90 and 4000 give 150.
    return std::clamp(largestSampleCount, kSurveyEnvelopeMinimumPoints, kSurveyEnvelopeMaximumPoints);
}

long long ClampSurveySampleInterval(long long intervalMs)
{
    using namespace reflow_survey_rules;
    return std::clamp(intervalMs, kSurveyShortestIntervalMs, kSurveyLongestIntervalMs);
}

int SurveyProbesUsed(bool operatorWizard, bool hasTemplateRun, int templateProbes, int probesToUse, int loggerProbes)
{
    using namespace reflow_survey_rules;
    // The default of 6 survives only for the operator wizard without a template run. On a logger
    // with 4 probes even that becomes 4, through the minimum below.
    int used = kSurveyDefaultProbes;
    if (!operatorWizard)
        used = probesToUse;
    else if (hasTemplateRun)
        used = templateProbes;
    return std::min(used, loggerProbes);
}

void ApplyReflowSurveySetup(CResetParameters& target, int loggerType, int probesUsed, long long intervalMs,
                            bool trigger, double triggerLevel)
{
    using namespace reflow_survey_rules;
    const CMilliseconds interval(intervalMs);
    CProbeProfile* probes = target.GetProbeProfile();
    if (IsSurvey21SeriesType(loggerType)) {
        // Stays 0 without a probe profile; the interval list is then empty, but the sample profile
        // and the trigger are still written.
        int count = 0;
        if (probes != nullptr) {
            probes->SetProfileFlag(0);
            // A type 19 list is rebuilt below with 64 probes, so its present length does not
            // matter. Other types keep their probes, and the list's own length is the limit.
            count = loggerType == 19 ? kSurveyType19Probes : probes->GetProbeCount();
            probesUsed = std::min(probesUsed, count);
            if (loggerType == 19) {
                probes->RemoveAllProbes();
                for (int i = 0; i < kSurveyType19Probes; ++i) {
                    CProbe probe;
                    probe.SetMeasurementType(0);
                    probes->AddProbe(probe);
                }
            }
            // Must come after the rebuild, which would drop the switches, and before the interval
            // list, which reads bit 0 of each probe.
            EnableFirstProbes(*probes, probesUsed);
        }
        CSampleProfile samples;
        samples.m_nGroupSetting = 1;
        CProbeSampleIntervals list;
        for (int i = 0; probes != nullptr && i < count && i < probes->GetProbeCount(); ++i) {
            const bool on = probes->GetProbe(i)->IsIntervalMaskBitSet(0) != 0;
            // A probe that is off still gets an entry, with a default interval, so that entry i
            // keeps belonging to probe i. With 2 of 4 probes used the list holds two real
            // intervals and two default ones.
            list.AddInterval(CSampleInterval(on ? interval : CMilliseconds(), 0, CMilliseconds()));
        }
        samples.AddProbeSampleIntervals(list);
        samples.SetSamplingMode(0);
        target.SetSampleProfile(samples);
        CTriggerProfile* triggers = target.GetTriggerProfile();
        // The first set of definitions is used right below, so an empty profile is given one.
        if (triggers->GetCount() == 0)
            triggers->AddTriggerDefinitions(CTriggerDefinitions());
        CTriggerDefinitions* first = triggers->GetTriggerDefinitions(0);
        // Old quantities go from the end until none is left, so the survey's trigger is the only
        // one in this set.
        while (first->GetCount() > 0)
            first->RemoveTriggerQuantity(first->GetCount() - 1);
        first->AddTriggerQuantity(SurveyTrigger(trigger, triggerLevel));
        return;
    }
    if (probes != nullptr)
        EnableFirstProbes(*probes, std::min(probesUsed, probes->GetProbeCount()));
    CProbeSampleIntervals list;
    // Here a single interval serves the whole logger, however many probes are on.
    list.AddInterval(CSampleInterval(interval, 0, CMilliseconds()));
    CSampleProfile samples;
    samples.AddProbeSampleIntervals(list);
    samples.SetSamplingMode(0);
    target.SetSampleProfile(samples);
    CTriggerProfile* triggers = target.GetTriggerProfile();
    // On this path the first quantity is overwritten where it stands. Further quantities stay, and
    // a profile that has none gets no trigger.
    if (triggers->GetCount() > 0 && triggers->GetTriggerDefinitions(0)->GetCount() > 0) {
        CTriggerQuantity* quantity = triggers->GetTriggerDefinitions(0)->GetTriggerQuantity(0);
        *quantity = SurveyTrigger(trigger, triggerLevel);
    }
}

double StepSurveyWidth(double shownValue, bool up, bool fahrenheit, double maximumC)
{
    // The step is taken in the display unit and converted afterwards. A width is a difference, so
    // the conversion has no offset of 32: 8 shown in Fahrenheit goes up to 9, which is 5 degrees
    // Celsius. The upper limit is applied last, in Celsius.
    const double stepped = std::max(0.0, shownValue + (up ? 1.0 : -1.0));
    const double celsius = fahrenheit ? stepped * 5.0 / 9.0 : stepped;
    return std::min(celsius, maximumC);
}

double SurveyBandStep(bool fahrenheit)
{
    return fahrenheit ? 5.0 / 9.0 : 1.0;
}

void StepSurveyBandTraces(SSurveyBandTraces& traces, bool outerBand, bool widen, double step)
{
    using namespace reflow_survey_rules;
    // The shortest trace sets the range, since each sample is compared across bands.
    const std::size_t count = std::min({traces.outerUpper.size(), traces.innerUpper.size(), traces.innerLower.size(),
                                        traces.outerLower.size()});
    for (std::size_t i = 0; i < count; ++i) {
        double& outerUpper = traces.outerUpper[i];
        double& innerUpper = traces.innerUpper[i];
        double& innerLower = traces.innerLower[i];
        double& outerLower = traces.outerLower[i];
        // Each side is tested by itself, so one can move where the other is unset. Narrowing by 1
        // with the outer upper at 105 and the inner upper at 104.5 stops at 104.5.
        if (outerBand) {
            // Upper side, then lower side.
            if (IsSurveySampleSet(outerUpper) && IsSurveySampleSet(innerUpper))
                outerUpper = widen ? outerUpper + step : std::max(outerUpper - step, innerUpper);
            if (IsSurveySampleSet(outerLower) && IsSurveySampleSet(innerLower))
                outerLower = widen ? outerLower - step : std::min(outerLower + step, innerLower);
        } else {
            // The upper side moves first and the lower side then sees its new value, so the two
            // can meet but not cross. Narrowing 100.5 and 100 by 1 puts the upper side at 100, and
            // the lower side, stopped by it, stays at 100.
            if (IsSurveySampleSet(innerUpper) && IsSurveySampleSet(widen ? outerUpper : innerLower))
                innerUpper = widen ? std::min(innerUpper + step, outerUpper) : std::max(innerUpper - step, innerLower);
            if (IsSurveySampleSet(innerLower) && IsSurveySampleSet(widen ? outerLower : innerUpper))
                innerLower = widen ? std::max(innerLower - step, outerLower) : std::min(innerLower + step, innerUpper);
        }
    }
}

bool SurveyBandSpan(const SSurveyBandTraces& traces, int& first, int& last)
{
    using namespace reflow_survey_rules;
    first = -1;
    last = -1;
    for (std::size_t i = 0; i < traces.outerUpper.size(); ++i) {
        // Gaps are passed over, so the span can contain unset samples. When nothing is set, both
        // results stay -1.
        if (!IsSurveySampleSet(traces.outerUpper[i]))
            continue;
        if (first < 0)
            first = static_cast<int>(i);
        last = static_cast<int>(i);
    }
    return first >= 0;
}

void TrimSurveyBandTraces(SSurveyBandTraces& traces, const std::vector<double>& maximum,
                          const std::vector<double>& minimum, const SSurveyTrimWidths& widths, int sample,
                          bool startSide)
{
    using namespace reflow_survey_rules;
    int first = 0;
    int last = 0;
    // With no sample set there is no end to move, so an envelope that was cleared completely is
    // not refilled from here.
    if (!SurveyBandSpan(traces, first, last))
        return;
    const int count = static_cast<int>(std::min({traces.outerUpper.size(), traces.innerUpper.size(),
                                                 traces.innerLower.size(), traces.outerLower.size()}));
    // All four traces are cleared together, because the span is read from the outer upper trace
    // alone and has to hold for the others too.
    const auto clear = [&traces, count](int from, int to) {
        for (int i = std::max(0, from); i <= to && i < count; ++i) {
            const auto at = static_cast<std::size_t>(i);
            traces.outerUpper[at] = traces.innerUpper[at] = traces.innerLower[at] = traces.outerLower[at] =
                kUnsetValue;
        }
    };
    const auto refill = [&](int from, int to) {
        const int known = static_cast<int>(std::min(maximum.size(), minimum.size()));
        for (int i = std::max(0, from); i <= to && i < count && i < known; ++i) {
            const auto at = static_cast<std::size_t>(i);
            // Such a sample keeps its present values, so the new end can fall short of the sample
            // asked for.
            if (!IsSurveySampleSet(maximum[at]) || !IsSurveySampleSet(minimum[at]))
                continue;
            traces.outerUpper[at] = maximum[at] + widths.outerAbove;
            traces.innerUpper[at] = maximum[at] + widths.innerAbove;
            traces.innerLower[at] = minimum[at] - widths.innerBelow;
            traces.outerLower[at] = minimum[at] - widths.outerBelow;
        }
    };
    // With a span of 10 to 80, a start at 20 clears 10 to 19 and a start at 5 refills 5 to 9; an
    // end at 90 refills 81 to 90. A sample equal to the present end changes nothing.
    if (startSide) {
        if (sample > first)
            clear(first, sample - 1);
        else if (sample < first)
            refill(sample, first - 1);
    } else {
        if (sample > last)
            refill(last + 1, sample);
        else if (sample < last)
            clear(sample + 1, last);
    }
}

void ApplySurveyZoneBands(SSurveyBandTraces& traces, const std::vector<double>& maximum,
                          const std::vector<double>& minimum, const std::vector<double>& sampleTimes,
                          const std::vector<double>& zoneStarts, const SSurveyZoneWidths& widths, double start,
                          double end)
{
    using namespace reflow_survey_rules;
    if (zoneStarts.empty())
        return;
    const std::size_t count = std::min({traces.outerUpper.size(), traces.innerUpper.size(), traces.innerLower.size(),
                                        traces.outerLower.size(), maximum.size(), minimum.size(), sampleTimes.size()});
    for (std::size_t i = 0; i < count; ++i) {
        const double time = sampleTimes[i];
        // Testing the outer upper trace keeps trimmed samples clear; without it, shaping the zones
        // would bring them back.
        if (time < start || time > end || !IsSurveySampleSet(traces.outerUpper[i]) || !IsSurveySampleSet(maximum[i])
            || !IsSurveySampleSet(minimum[i]))
            continue;
        // Needs the zone starts in ascending order. With starts at 1000, 2000 and 3000, a time of
        // 500 gives zone 0, 2000 gives zone 1 and 9000 gives zone 2.
        std::size_t zone = 0;
        while (zone + 1 < zoneStarts.size() && zoneStarts[zone + 1] <= time)
            ++zone;
        // All four width lists are checked before anything is written, so a sample never takes new
        // values in only some of its traces.
        if (zone >= widths.outerAbove.size() || zone >= widths.outerBelow.size() || zone >= widths.innerAbove.size()
            || zone >= widths.innerBelow.size())
            continue;
        traces.outerUpper[i] = maximum[i] + widths.outerAbove[zone];
        traces.innerUpper[i] = maximum[i] + widths.innerAbove[zone];
        traces.innerLower[i] = minimum[i] - widths.innerBelow[zone];
        traces.outerLower[i] = minimum[i] - widths.outerBelow[zone];
    }
}

long long SurveyClockTimeToRunTime(int startHour, int startMinute, int startSecond, long long clock)
{
    constexpr long long kSurveyDayMs = 86400000;
    const long long start = startHour * 3600000LL + startMinute * 60000LL + startSecond * 1000LL;
    // The remainder keeps the sign of the difference, so an earlier clock time comes out negative
    // and needs a day added. A start at 23:00:00 (82,800,000) and a clock of 01:00 (3,600,000)
    // give -79,200,000, then 7,200,000, two hours into the run. A clock equal to the start gives
    // 0.
    const long long time = (clock - start) % kSurveyDayMs;
    return time < 0 ? time + kSurveyDayMs : time;
}
