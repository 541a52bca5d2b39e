// Calculating a run: the analyses of its results sets and of its overlays,
// the tolerance-curve alarms, the pass/fail status and the radio reception
// statistics; and the probes the run derives from its temperature probes
// (mean, first derivative, maximum difference, highest, lowest, difference
// of two, mid-line of two traces).
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/model/run/vekfile.h"

#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"
#include "kalvix/model/probes/derived_probe_result.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/failed_readings.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/results_set_keeper.h"
#include "kalvix/model/run/virtual_probe_calculation_parameters.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace {

// Tolerance-curve alarm: analysis code and message.
constexpr short kToleranceAlarmCode = 13;
constexpr int kToleranceAlarmMessage = 33032;
// Label of the mean probe.
constexpr unsigned kMeanProbeLabel = 33099;
// Labels of the highest and the lowest probe, and of a difference ("#%d
// minus #%d", the two probe numbers).
constexpr unsigned kHighestProbeLabel = 47760;
// Each label must stay with its kind: AddExtremeProbe chooses between this one and the highest
// label by the definition's kind.
constexpr unsigned kLowestProbeLabel = 47761;
constexpr unsigned kDifferenceProbeLabel = 47762;
// Start of the earliest-probe search: ten 365-day years.
constexpr long long kNoStartFound = 315360000000LL;

// How far the readings of a live run and of the live loggers laid over it
// reach (-1: none yet), from the first probe of each.
long long LiveReadingsEndMs(const CVekfile& run)
{
    // With readings to 60000 ms here and to 65000 ms in a live overlay the result is 65000.
    // Overlays that are not live are left out, and a logger without probes or samples adds
    // nothing.
    long long end = -1;
    const auto reach = [&end](const CVekfile& logger) {
        const CProbeResult* probe = logger.GetProbeCount() > 0 ? logger.GetProbeResult(0) : nullptr;
        CMilliseconds last;
        if (probe != nullptr && probe->GetSampleCount() > 0 && probe->GetEndTime(last))
            end = std::max(end, last.GetMilliseconds());
    };
    reach(run);
    for (int i = 0; i < run.GetOverlayCount(); ++i)
        if (const CVekfile* overlay = run.GetOverlay(i); overlay != nullptr && overlay->IsRealTime())
            reach(*overlay);
    return end;
}

// Null when the run has no process file or the file has no product; the builders of derived probes
// then refuse to work.
const CProduct* RunProduct(const CVekfile& run)
{
    return run.m_pProcessFile ? run.m_pProcessFile->GetProduct() : nullptr;
}

CProduct* RunProduct(CVekfile& run)
{
    return run.m_pProcessFile ? run.m_pProcessFile->GetProduct() : nullptr;
}

int RunAlignmentMode(const CVekfile& run)
{
    const CProduct* product = RunProduct(run);
    // Mode 0, no alignment, also stands in for a missing product.
    return product ? product->GetProbeAlignmentMode() : 0;
}

bool IsSelected(const CVirtualProbeCalculationParameters* definition, int index)
{
    // Without a definition every probe counts as selected, which is how the run's own mean probe
    // is made.
    return !definition || definition->GetProbeEntry(index) != 0;
}

// A new derived probe: the probe part and time base of the template (no
// values), its measurement type and kind, marked calculated.
void StartDerivedProbe(CDerivedProbeResult& probe, const CProbeResult& source, int measurementType, int kind)
{
    // The option is set just for this copy and put back to 0 so that later copies of the probe are
    // ordinary ones. The qualified call copies the base part alone and leaves the derived probe's
    // own members as constructed.
    probe.SetCopyOption(1);
    probe.CProbeResult::CopyFrom(&source);
    probe.SetCopyOption(0);
    // These settings must follow the copy, which would otherwise overwrite them with the
    // template's. Label, number, start and enabled state are likewise the caller's to set
    // afterwards.
    probe.SetMeasurementType(measurementType);
    probe.SetStoredSetting2(0);
    probe.SetDerivedKind(kind);
    probe.SetCalculated(1);
}

// The probe whose start (relative, aligned as the run says) is the
// earliest; ties keep the lower index.
int EarliestProbe(const CVekfile& run, int count)
{
    const int mode = RunAlignmentMode(run);
    // The strict comparison below makes this an upper limit as well: a probe starting at or after
    // it is not taken, and index 0 is returned if no probe qualifies.
    long long best = kNoStartFound;
    int index = 0;
    for (int k = 0; k < count; ++k) {
        const CProbeResult* probe = run.GetProbeResult(k);
        CMilliseconds start, end;
        if (probe && probe->GetTimeRange(start, end, 1, mode) && start.GetMilliseconds() < best) {
            best = start.GetMilliseconds();
            index = k;
        }
    }
    return index;
}

// Places a probe-map entry for a new derived probe numbered `number` and
// labelled `label`, at the position of the map entry at `from` (when there
// is one): inserted at `at` while the map reaches beyond it, else appended;
// the alarm selections follow.
void PlaceProbeMapEntry(CVekfile& run, CProduct& product, int from, int number, const CString& label, int at)
{
    // Without an entry at `from` the new one keeps its default position and still gets its number
    // and label.
    CProbeMapEntry entry;
    if (const CProbeMapEntry* source = product.GetProbeMapEntry(from)) {
        entry.SetX(source->GetX());
        entry.SetY(source->GetY());
        entry.SetZ(source->GetZ());
    }
    entry.SetProbeNumber(number);
    entry.SetLabel(label);
    // Both branches also shift the alarm selections, which are stored by probe index. Callers must
    // come here before adding the probe to the run, because ShiftAlarmProbeSelections counts the
    // probes as they are before the addition.
    if (at < product.GetProbeMapEntryCount()) {
        product.InsertProbeMapEntry(at, entry);
        run.ShiftAlarmProbeSelections(at);
    } else {
        product.AddProbeMapEntry(entry);
        run.ShiftAlarmProbeSelections(-1);
    }
}

// The probe-map entry of a new mean or maximum-difference probe: only for a
// run that is no overlay, and only while the map holds no more entries than
// the run has probes.
void AddDerivedProbeMapEntry(CVekfile& run, int count, int earliest, const CProbeResult& probe)
{
    CProduct* product = RunProduct(run);
    if (run.IsOverlay() || !product)
        return;
    // The count is taken without the new probe, so this must run before AddProbeResult. With 6
    // probes a map of 6 entries gets a seventh, while a map that already holds 7 is left alone, so
    // a mean that is calculated again does not pile up entries.
    const int o = run.IsMultiLoggerRun() ? run.CountMultiLoggerProbes(false) : run.GetProbeCount();
    if (product->GetProbeMapEntryCount() >= o + 1)
        return;
    PlaceProbeMapEntry(run, *product, earliest, probe.GetProbeNumber(), probe.GetLabel(), count);
}

// Walks the run's combined time range in the new probe's steps: take(t) is
// called once per step, t relative to the run start.
template <typename Take>
void ForEachDerivedStep(const CVekfile& run, const CProbeResult& probe, Take take)
{
    CMilliseconds t0, t1;
    run.GetCombinedTimeRange(t0, t1, {.relative = true, .aligned = RunAlignmentMode(run) != 0});
    const CSampleInterval* first = probe.GetSampleIntervalSegment(0);
    long long step = first ? first->GetInterval().GetMilliseconds() : 0;
    // A step of zero or less would keep the loop below from ending, so no value is produced.
    if (step <= 0)
        return;
    // Index of the next interval segment to switch to, or -1 when the last one has been reached.
    int next = probe.GetSampleIntervalCount() > 1 ? 1 : -1;
    for (long long t = t0.GetMilliseconds(); t <= t1.GetMilliseconds(); t += step) {
        if (next >= 0) {
            const CSampleInterval* segment = probe.GetSampleIntervalSegment(next);
            // The step changes as soon as t reaches a segment's start. With 1000 ms at first and
            // 500 ms from 5000 ms on, the times are 0, 1000, ... 5000, 5500, 6000. A segment with
            // no positive interval keeps the former step.
            if (segment && t >= segment->GetStartTime().GetMilliseconds()) {
                if (segment->GetInterval().GetMilliseconds() > 0)
                    step = segment->GetInterval().GetMilliseconds();
                next = next + 1 < probe.GetSampleIntervalCount() ? next + 1 : -1;
            }
        }
        take(CMilliseconds(t));
    }
}

// The values of the selected temperature probes at step t, with their
// indexes; failed look-ups and invalid values are left out.
void SampleSelectedProbes(const CVekfile& run, int count, const CVirtualProbeCalculationParameters* definition,
                          const CMilliseconds& t, std::vector<double>& values, std::vector<int>& indexes)
{
    // The buffers belong to the caller and are reused from step to step, so leftovers must go
    // first. The two lists run in parallel: values[i] comes from probe indexes[i].
    values.clear();
    indexes.clear();
    for (int k = 0; k < count; ++k) {
        if (!IsSelected(definition, k))
            continue;
        // A probe of another measurement type is skipped even when selected. A derived probe of
        // type 0 counts like a measured one.
        const CProbeResult* probe = run.GetProbeResult(k);
        if (!probe || probe->GetMeasurementType() != 0)
            continue;
        CMilliseconds offset;
        if (!run.GetProbeTimeOffset(k, offset, true))
            continue;
        double value = 0.0;
        // Adding the probe's offset turns the common step time into the time at which this probe
        // is read.
        if (!run.GetProbeValueOnRunAxis(k, t + offset, value) || !IsValidValue(value))
            continue;
        values.push_back(value);
        indexes.push_back(k);
    }
}

// A trace combined from the definition's selected temperature probes (the
// maximum peak difference, the highest, the lowest, the difference of two):
// the time base of the first selected probe, numbered after the run's last
// probe, started and aligned as the earliest probe, with its probe-map
// entry; step(values, indexes) then appends one value a step of the run.
// Added to the run: 1; a live run, one without product, or probes whose
// sample timing differs: 0.
template <typename Step>
int AddCombinedProbe(CVekfile& run, const CVirtualProbeCalculationParameters* definition,
                     std::unique_ptr<CDerivedProbeResult> probe, int measurementType, const CString& label, Step step)
{
    // All refusals come before anything is changed, so on 0 neither the run nor its probe map has
    // a new entry, and the unique_ptr frees the probe.
    if (!definition || run.IsRealTime() || !RunProduct(run))
        return 0;
    if (!run.AreSelectedProbesCompatible(&definition->m_probeSelection, false))
        return 0;
    const int templateIndex = definition->GetFirstSelectedProbe();
    const CProbeResult* source = templateIndex >= 0 ? run.GetProbeResult(templateIndex) : nullptr;
    if (!source)
        return 0;

    // Fixed before the new probe is added, so the probe cannot become one of its own sources.
    const int n = run.GetProbeCount();
    // The kind was set by the probe's constructor; it is read here as an argument, before the
    // copy, and set again after it.
    StartDerivedProbe(*probe, *source, measurementType, probe->GetDerivedKind());
    probe->SetLabel(label);
    probe->SetProbeNumber(run.GetProbeNumber(n - 1, false, true) + 1);
    const int earliest = EarliestProbe(run, n);
    // The template gives the time base, but the start comes from the earliest probe, so that the
    // trace begins where the run's first readings do.
    if (const CProbeResult* first = run.GetProbeResult(earliest)) {
        probe->SetAlignmentOffset(first->GetAlignmentOffset());
        probe->SetStartTime(first->GetStartTime());
    }
    probe->SetEnabled(1);
    AddDerivedProbeMapEntry(run, n, earliest, *probe);

    std::vector<double> values;
    std::vector<int> indexes;
    // One call of step per time keeps the trace evenly spaced, so step must append something even
    // when both lists are empty.
    ForEachDerivedStep(run, *probe, [&](const CMilliseconds& t) {
        SampleSelectedProbes(run, n, definition, t, values, indexes);
        step(values, indexes);
    });
    probe->InvalidateCache();
    // The run takes over the probe. Callers' step functions hold a plain pointer to it, which is
    // valid because the last step is done before this release.
    run.AddProbeResult(probe.release());
    return 1;
}

// The selected probes of a definition, in probe order.
std::vector<int> SelectedProbes(const CVirtualProbeCalculationParameters& definition)
{
    std::vector<int> selected;
    for (int i = 0; i < definition.GetProbeEntryCount(); ++i)
        if (definition.GetProbeEntry(i) != 0)
            selected.push_back(i);
    return selected;
}

}  // namespace

// ---------------------------------------------------------------------------
// The run's calculation

int CVekfile::CalculateOwnResultsSets(bool oneType, int analysisType, bool secondPass)
{
    // Without the analysis side there is nothing to calculate, which counts as success.
    const CResultsSetKeeper* keeper = GetResultsSetKeeper();
    if (!keeper)
        return 1;
    int result = 1;
    std::vector<CResultsSet*> sets;
    for (CResultsSet* set : m_aResultsSets) {
        if (!set)
            continue;
        if (oneType && static_cast<short>(keeper->GetFirstAnalysisType(*set)) != static_cast<short>(analysisType))
            continue;
        if (secondPass) {
            // A failure is noted and the remaining sets are still calculated.
            if (!keeper->CalculateSecondPass(*set))
                result = 0;
        } else {
            sets.push_back(set);
        }
    }
    // The first pass of every set at once: their analyses run side by side.
    if (!sets.empty() && !keeper->CalculateSets(sets))
        result = 0;
    return result;
}

int CVekfile::CalculateResultsSets(bool byType, int analysisType)
{
    // The third argument selects the second pass, which needs the first pass of this run and of
    // its overlays to be finished; CalculateRun keeps that order.
    return CalculateOwnResultsSets(byType, analysisType, true);
}

int CVekfile::CalculateRun(bool withOverlays, bool oneType, int analysisType)
{
    // Alarms from the previous calculation go first, since the steps below add them anew and would
    // otherwise double them.
    RemoveAlarmsOfKind(0, oneType, analysisType);
    // An older wave-solder file takes its probe offsets from the probe map
    // once, on its first calculation.
    if (TakeWaveUpgradeFlag())
        ApplyProbePositions();
    // The mean must be rebuilt before the analyses, which may use it. With a null definition
    // AddMeanProbe replaces the former mean if it is the last probe.
    if (m_pMeanProbeParameters)
        AddMeanProbe(nullptr);

    // No analysis, check or verdict takes a failed thermocouple's readings.
    const CFailedReadingsLeftOut leftOut(*this);
    // The result drops to 0 on a failure, but the later steps still run, so status, verdict and
    // alarms match what was calculated.
    int result = 1;
    if (m_bShowBaseRun && !CalculateOwnResultsSets(oneType, analysisType, false))
        result = 0;

    if (withOverlays) {
        // Visible overlays are calculated with withOverlays false, so the recursion ends one level
        // down, and their second pass is not run.
        for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i) {
            CVekfile* overlay = GetOverlay(i);
            if (overlay && IsOverlayVisible(i) && !overlay->CalculateRun(false, oneType, analysisType))
                result = 0;
        }
        // After the overlays, so that the sets see their results.
        if (!m_bIsOverlay && !CalculateResultsSets(oneType, analysisType))
            result = 0;
    }

    // The order matters from here: the status is read after the alarms are in, and
    // CalculateWholeRunVerdict may then replace it with that of the whole run.
    AddToleranceCurveAlarms();
    m_nRunStatus = GetRunStatus();
    CalculateWholeRunVerdict(withOverlays);
    UpdateTelemetryStatistics();
    // Remembered so that NeedsRecalculation can tell how far the readings have moved on; -1 for a
    // run that is not live.
    m_liveCalculatedEndMs = m_bRealTime ? LiveReadingsEndMs(*this) : -1;
    return result;
}

void CVekfile::CalculateWholeRunVerdict(bool withOverlays)
{
    // -1 says that there is no separate verdict, and that is what remains when the results already
    // cover the whole run.
    m_nWholeRunVerdict = -1;
    // A live run's zoom follows its readings: its verdict is its results'.
    if (m_bIsOverlay || m_bRealTime || !AreResultsOverZoom())
        return;
    // The copy shares the readings; shown whole, its results are the whole
    // run's. Its run status is the one stored with the run.
    std::unique_ptr<CVekfile> whole(CreateIndependentCopy(*this));
    whole->SetUserZoom(whole->GetFullZoom());
    // Zoom mode 0 makes AreResultsOverZoom false for the copy. That is what ends the recursion,
    // because the copy's CalculateRun calls this method again.
    whole->SetZoomMode(0);
    // With clear false the sets are kept and attached to the copy, so that they calculate over its
    // zoom. The 99 is ignored because oneType is false.
    whole->ResetResultsSets(false, false, 99);
    whole->CalculateRun(withOverlays, false, 99);
    m_nWholeRunVerdict = whole->GetResultsVerdict();
    m_nRunStatus = whole->m_nRunStatus;
}

bool CVekfile::NeedsRecalculation() const
{
    if (!m_bRealTime || GetResultsSetCount() == 0)
        return false;
    const long long end = LiveReadingsEndMs(*this);
    // No readings yet, so there is nothing to calculate.
    if (end < 0)
        return false;
    // Due when nothing has been calculated yet, when the readings end earlier than last time, or
    // when at least kLiveRecalculationMs of new readings have come in. Waiting for that much keeps
    // small additions from starting a full calculation.
    return m_liveCalculatedEndMs < 0 || end < m_liveCalculatedEndMs ||
           end - m_liveCalculatedEndMs >= kLiveRecalculationMs;
}

void CVekfile::AddToleranceCurveAlarms()
{
    if (m_bIsOverlay || !m_bShowBaseRun || !m_pProcessFile)
        return;
    const CRecipe* recipe = m_pProcessFile->GetRecipe();
    if (!recipe || !recipe->IsToleranceAlarmEnabled())
        return;
    // The recipe's chosen curve must exist and also be selected; otherwise no alarm is raised.
    const int q = recipe->GetToleranceAlarmCurve();
    const CToleranceCurve* curve = recipe->GetToleranceCurve(q);
    if (!curve || !recipe->IsToleranceCurveSelected(q))
        return;
    const int mode = RunAlignmentMode(*this);
    const int count = GetProbeCount();
    // One alarm is added for each enabled temperature probe outside the band, so three such probes
    // give three alarms.
    for (int k = 0; k < count; ++k) {
        const CProbeResult* probe = GetProbeResult(k);
        if (!probe || !probe->IsEnabled() || probe->GetMeasurementType() != 0)
            continue;
        if (curve->IsProbeInBand(probe, mode))
            continue;
        CAlarm alarm;
        alarm.SetSource(CAlarm::sourceAnalysis);
        alarm.SetWarning(0);
        alarm.SetAnalysisType(kToleranceAlarmCode);
        alarm.m_nProbe = k;
        alarm.SetTextCode(kToleranceAlarmMessage);
        // The value field carries the curve's number counted from 1: curve index 0 is stored as
        // 1.0.
        alarm.SetMeasuredValue(static_cast<double>(q + 1));
        alarm.SetValueFormat(0);
        alarm.SetUnitKind(0);
        AddAlarm(alarm);
    }
}

void CVekfile::UpdateTelemetryStatistics()
{
    // Left out for live runs, and for runs whose telemetry flag is not exactly 1. The first probe
    // speaks for the whole run.
    if (m_bTelemetry != 1 || m_bRealTime)
        return;
    const CProbeResult* probe = GetProbeResult(0);
    int flagged = 0, total = 0, longestStart = 0, longest = 0;
    if (!probe || !probe->GetMissedSampleStatistics(flagged, total, longestStart, longest))
        return;
    m_nMissedSamples = flagged;
    // The cast comes before the division, or the integers would divide to 0: 5 missed of 200 gives
    // 2.5 percent. The test on total avoids dividing by zero.
    if (flagged != 0 && total != 0)
        m_dMissedPercent = static_cast<double>(flagged) / total * 100.0;
    m_nLongestGapStart = longestStart;
    m_nLongestGap = longest;
}

// ---------------------------------------------------------------------------
// Derived probes

int CVekfile::CalculateDerivedProbes()
{
    // Builders append probes; the definitions list itself does not change.
    const std::vector<CVirtualProbeCalculationParameters*> definitions = m_aDerivedProbeParameters;
    // Definitions are worked off in list order and each builder appends to the run, so a later
    // definition can select a probe that an earlier one made.
    for (const CVirtualProbeCalculationParameters* definition : definitions) {
        // Empty and disabled definitions are passed over. A builder that refuses does not stop the
        // others, and the result is 1 in either case.
        if (!definition || definition->m_nEnabled == 0)
            continue;
        switch (definition->m_nKind) {
        case CVirtualProbeCalculationParameters::kindMean:
            AddMeanProbe(definition);
            break;
        case CVirtualProbeCalculationParameters::kindFirstDerivative:
            AddFirstDerivativeProbes(definition);
            break;
        case CVirtualProbeCalculationParameters::kindMaximumPeakDifference:
            AddMaximumDifferenceProbe(definition);
            break;
        case CVirtualProbeCalculationParameters::kindHighest:
        case CVirtualProbeCalculationParameters::kindLowest:
            AddExtremeProbe(definition);
            break;
        case CVirtualProbeCalculationParameters::kindDifference:
            AddDifferenceProbe(definition);
            break;
        default:
            break;
        }
    }
    return 1;
}

// With a definition this adds a mean of the selected probes. With null it renews the run's own
// mean of all temperature probes, which needs m_pMeanProbeParameters.
void CVekfile::AddMeanProbe(const CVirtualProbeCalculationParameters* definition)
{
    if (!definition && !m_pMeanProbeParameters)
        return;
    if (m_bRealTime || !RunProduct(*this))
        return;
    if (!AreSelectedProbesCompatible(definition ? &definition->m_probeSelection : nullptr, true))
        return;

    int n = GetProbeCount();
    int enabled = 1;
    int templateIndex = 0;
    if (definition) {
        // The first selected probe supplies the time base; a definition that selects nothing has
        // none and adds no probe.
        templateIndex = definition->GetFirstSelectedProbe();
        if (templateIndex < 0)
            return;
    } else if (n > 0) {
        // Only a calculated mean in last place is replaced. Its enabled state is carried over, so
        // a mean the user switched off stays off after a calculation.
        const auto* last = dynamic_cast<const CDerivedProbeResult*>(GetProbeResult(n - 1));
        if (last && last->IsCalculated() && last->GetDerivedKind() == CDerivedProbeResult::kindMean) {
            enabled = last->IsEnabled();
            RemoveProbeResult(n - 1);
            // The count must be read again after the removal: with 6 probes and the mean as the
            // seventh, n is 6 again, so the old mean is neither averaged in nor counted in the
            // numbering.
            n = GetProbeCount();
        }
    }
    const CProbeResult* source = GetProbeResult(templateIndex);
    if (!source)
        return;

    auto* mean = new CMeanDerivedProbeResult(0);
    StartDerivedProbe(*mean, *source, 0, CDerivedProbeResult::kindMean);
    mean->SetLabel(CString(LoadStringText(kMeanProbeLabel).c_str()));

    // If the last remaining probe has number 6, the mean gets 7, and a renewed mean gets its
    // former number back.
    const int number = GetProbeNumber(n - 1, false, true) + 1;
    mean->SetProbeNumber(number);
    const int earliest = EarliestProbe(*this, n);
    if (const CProbeResult* first = GetProbeResult(earliest)) {
        mean->SetAlignmentOffset(first->GetAlignmentOffset());
        mean->SetStartTime(first->GetStartTime());
    }
    mean->SetEnabled(enabled);
    AddDerivedProbeMapEntry(*this, n, earliest, *mean);

    // A disabled mean is still added, to keep its place among the probes, but without values.
    if (enabled) {
        std::vector<double> values;
        std::vector<int> indexes;
        ForEachDerivedStep(*this, *mean, [&](const CMilliseconds& t) {
            SampleSelectedProbes(*this, n, definition, t, values, indexes);
            // The number of values varies from step to step, since probes without a valid reading
            // are left out and do not pull the mean down.
            mean->AppendStep(values.data(), static_cast<int>(values.size()));
        });
    }
    mean->InvalidateCache();
    // The run takes the probe over; it must not be used or deleted here afterwards.
    AddProbeResult(mean);
}

int CVekfile::AddMaximumDifferenceProbe(const CVirtualProbeCalculationParameters* definition)
{
    auto spread = std::make_unique<CMaximumPeakDifferenceDerivedProbeResult>(0);
    // Taken before the move, because the unique_ptr is empty afterwards while the step function
    // still needs the probe.
    CMaximumPeakDifferenceDerivedProbeResult* made = spread.get();
    return AddCombinedProbe(*this, definition, std::move(spread), 7, CString(),
                            [made](const std::vector<double>& values, const std::vector<int>& indexes) {
                                // The indexes go along with the values so that the probe can tell
                                // which sources a value came from; positions in the list alone do
                                // not say so when a probe was left out.
                                made->AppendStep(values.data(), indexes.data(), static_cast<int>(values.size()));
                            });
}

int CVekfile::AddExtremeProbe(const CVirtualProbeCalculationParameters* definition)
{
    if (!definition)
        return 0;
    // Every kind other than highest is treated as lowest; CalculateDerivedProbes calls this for
    // those two kinds only.
    const bool highest = definition->m_nKind == CVirtualProbeCalculationParameters::kindHighest;
    auto extreme = std::make_unique<CExtremeDerivedProbeResult>(highest ? CDerivedProbeResult::kindHighest
                                                                         : CDerivedProbeResult::kindLowest);
    CExtremeDerivedProbeResult* made = extreme.get();
    const CString label(LoadStringText(highest ? kHighestProbeLabel : kLowestProbeLabel).c_str());
    return AddCombinedProbe(*this, definition, std::move(extreme), 0, label,
                            [made](const std::vector<double>& values, const std::vector<int>& indexes) {
                                made->AppendStep(values.data(), indexes.data(), static_cast<int>(values.size()));
                            });
}

int CVekfile::AddDifferenceProbe(const CVirtualProbeCalculationParameters* definition)
{
    if (!definition)
        return 0;
    const std::vector<int> selected = SelectedProbes(*definition);
    // A difference needs exactly two probes; with one or three selected nothing is added.
    if (selected.size() != 2)
        return 0;
    // The lower index comes first whatever order the user chose: selecting probes 5 and 2 gives
    // probe 2 minus probe 5, and the label follows the same order.
    const int first = selected[0], second = selected[1];
    const CProbeResult* a = GetProbeResult(first);
    const CProbeResult* b = GetProbeResult(second);
    if (!a || !b || a->GetMeasurementType() != 0 || b->GetMeasurementType() != 0)
        return 0;
    auto difference = std::make_unique<CDifferenceDerivedProbeResult>(first, second);
    CDifferenceDerivedProbeResult* made = difference.get();
    CString label;
    label.Format(LoadStringText(kDifferenceProbeLabel).c_str(), a->GetProbeNumber(), b->GetProbeNumber());
    return AddCombinedProbe(*this, definition, std::move(difference), 7, label,
                            [made, first, second](const std::vector<double>& values, const std::vector<int>& indexes) {
                                double va = 0.0, vb = 0.0;
                                bool ha = false, hb = false;
                                // The values are matched by probe index, not by position: when the
                                // first probe has no reading at a step, the only value in the list
                                // belongs to the second. The two flags tell AppendStep which sides
                                // are present.
                                for (std::size_t i = 0; i < indexes.size(); ++i) {
                                    if (indexes[i] == first) {
                                        va = values[i];
                                        ha = true;
                                    } else if (indexes[i] == second) {
                                        vb = values[i];
                                        hb = true;
                                    }
                                }
                                made->AppendStep(va, ha, vb, hb);
                            });
}

int CVekfile::AddFirstDerivativeProbes(const CVirtualProbeCalculationParameters* definition)
{
    CProduct* product = RunProduct(*this);
    if (!definition || !product)
        return 0;
    // Fixed before the loop, so the slopes appended below are not visited as sources.
    const int n = GetProbeCount();
    if (n <= 0)
        return 1;
    int number = GetProbeNumber(n - 1, false, true) + 1;
    const auto* fd = dynamic_cast<const CVirtualProbeCalculationFDParameters*>(definition);
    // Definitions of another class carry no period, so a default-constructed one is passed.
    const CMilliseconds window = fd ? fd->m_derivativePeriod : CMilliseconds();
    for (int b = 0; b < n; ++b) {
        const CProbeResult* source = GetProbeResult(b);
        if (!source || source->IsDerived() || source->GetMeasurementType() != 0 || !IsSelected(definition, b))
            continue;
        auto* slope = new CFirstDerivativeDerivedProbeResult(0);
        StartDerivedProbe(*slope, *source, 4, CDerivedProbeResult::kindFirstDerivative);
        slope->AddSourceIndex(b, 0);
        slope->SetAlignmentOffset(source->GetAlignmentOffset());
        slope->SetStartTime(source->GetStartTime());
        slope->SetProbeNumber(number);
        slope->SetEnabled(1);
        // Deleting the probe on failure happens before the map or the run knows of it, and the
        // number stays free for the next probe, so numbering has no gaps.
        if (!slope->Calculate(source, window)) {
            delete slope;
            continue;
        }
        // The position is the current probe count, which grows with each slope added, so map entry
        // and probe get the same index. The call must come before AddProbeResult.
        PlaceProbeMapEntry(*this, *product, b, number, source->GetLabel(), GetProbeCount());
        slope->InvalidateCache();
        AddProbeResult(slope);
        ++number;
    }
    return 1;
}

// Averages two probes of a run over the zoom range. The caller owns the new probe, which is not
// added to the run; null means that there was nothing to average.
CProbeResult* CVekfile::CreateMidlineProbe(const CVekfile* run, int i, int j, bool shift, int targetCount,
                                           const CZoom* zoom)
{
    if (!run || !zoom)
        return nullptr;
    const CProbeResult* a = run->GetProbeResult(i);
    const CProbeResult* b = run->GetProbeResult(j);
    if (!a || !b || a->GetUsableSampleCount() == 0 || b->GetUsableSampleCount() == 0)
        return nullptr;
    const int mode = RunAlignmentMode(*run);
    CMilliseconds ea, eb;
    a->GetSmallestSegmentInterval(ea, zoom, mode);
    b->GetSmallestSegmentInterval(eb, zoom, mode);
    // The finer of the two intervals sets the step, so that no reading of the faster probe is
    // skipped: 500 ms and 2000 ms give 500 ms. An interval of zero would make the loop below
    // endless.
    const CMilliseconds e = ea < eb ? ea : eb;
    if (e.GetMilliseconds() <= 0)
        return nullptr;

    auto* midline = new CProbeResult(0);
    CMilliseconds di, dj;
    run->GetProbeTimeOffset(i, di, true);
    run->GetProbeTimeOffset(j, dj, true);
    std::vector<double> values;
    for (CMilliseconds t = zoom->GetStartTime(); t <= zoom->GetEndTime(); t += e) {
        double vi = 0.0, vj = 0.0;
        int isSample = 0, index = 0;
        // With shift, each probe is read at t plus its own offset, while the range test takes t
        // itself and is told of the shift by its flag. The lookups run only if the range tests
        // before them pass.
        const bool ok = a->IsTimeInRange(t, shift ? 1 : 0, mode) &&
                        a->LookupValueNearTime(shift ? t + di : t, vi, isSample, index, 1, 1, 1) &&
                        b->IsTimeInRange(t, shift ? 1 : 0, mode) &&
                        b->LookupValueNearTime(shift ? t + dj : t, vj, isSample, index, 1, 1, 1) &&
                        IsValidValue(vi) && IsValidValue(vj);
        // A time at which either probe has no valid value is stored as unset, not skipped, because
        // the samples are placed by their count times the step. Values of 20 and 30 give 25.
        values.push_back(ok ? (vi + vj) / 2.0 : kUnsetValue);
    }
    midline->SetData(values.data(), static_cast<int>(values.size()), e, 0);
    if (targetCount != 0 && midline->GetSampleCount() > 0 && midline->GetSampleCount() != targetCount) {
        const long long duration = zoom->GetDuration().GetMilliseconds();
        // Between n samples lie n - 1 gaps: 101 samples over 100000 ms are 1000 ms apart. One
        // sample has no gap, so that case is kept away from the division by zero.
        const long long interval = targetCount == 1 ? duration : duration / (targetCount - 1);
        midline->ResampleInPlace(targetCount, CMilliseconds(interval), 1);
    }
    return midline;
}

// ---------------------------------------------------------------------------
// Alarm probe selections

void CVekfile::ShiftAlarmProbeSelections(int insertAt)
{
    CRecipe* recipe = m_pProcessFile ? m_pProcessFile->GetRecipe() : nullptr;
    if (!recipe)
        return;
    // The number of probes before the new one is added; callers must keep to this order.
    const int count = m_bMultiLogger ? CountMultiLoggerProbes(false) : GetProbeCount();
    for (int p = 0; p < recipe->GetAnalysisParametersCount(); ++p) {
        CAnalysisParameters* parameters = recipe->GetAnalysisParameters(p);
        if (!parameters)
            continue;
        for (int a = 0; a < parameters->GetAlarmParametersCount(); ++a) {
            CAlarmParameters* alarm = parameters->GetAlarmParameters(a);
            CAlarmProbes* probes = alarm ? alarm->GetProbes() : nullptr;
            // Alarms set to all probes hold no list of their own and need no shift.
            if (!probes || probes->IsAllProbes())
                continue;
            std::vector<int> flags(static_cast<std::size_t>(count > 0 ? count : 0), 0);
            // The whole selection is read out before RemoveAll empties it, since moving entries
            // one by one could overwrite some not yet read.
            for (int k = 0; k < count; ++k)
                flags[static_cast<std::size_t>(k)] = probes->IncludesProbe(k) ? 1 : 0;
            // The new probe starts out unselected. With probes 0, 2 and 3 of four selected and an
            // insertion at 1, the selection becomes 0, 3 and 4. A negative position appends, which
            // leaves the existing indexes as they are.
            if (insertAt >= 0 && insertAt <= count)
                flags.insert(flags.begin() + insertAt, 0);
            else
                flags.push_back(0);
            probes->RemoveAll();
            for (int k = 0; k < static_cast<int>(flags.size()); ++k)
                if (flags[static_cast<std::size_t>(k)])
                    probes->AddProbe(k);
        }
        // This analysis keeps a further list of flags by probe, which must move in step with the
        // alarms.
        if (auto* peak = dynamic_cast<CPeakDifferenceAnalysisParameters*>(parameters))
            peak->InsertProbeFlag(insertAt, 0);
    }
}

// ---------------------------------------------------------------------------
// Backups and survey set points

void CVekfile::CreateBackups()
{
    // Existing backups are kept, so a second call cannot replace the first readings with ones
    // changed since.
    if (HasBackupProbeResults())
        return;
    const int count = GetProbeCount();
    for (int i = 0; i < count; ++i) {
        const CProbeResult* probe = GetProbeResult(i);
        if (!probe)
            continue;
        // A derived probe is kept as a plain one.
        auto* backup = new CProbeResult(0);
        backup->CopyFrom(probe);
        m_aBackupProbeResults.push_back(backup);
        // One factor is added with each backup so that the two lists stay equally long.
        m_anSmoothingFactors.push_back(0);
    }
}

bool CVekfile::IsFurnaceSurveyWithSetPoints() const
{
    if (m_nRunType != 1)
        return false;
    // The cast gives null for missing parameters or parameters of another class, and both count as
    // no survey.
    const auto* survey = dynamic_cast<const CFurnaceSurveyAnalysisParameters*>(
        FindAnalysisParameters(CFurnaceSurveyAnalysisParameters::kTypeCode, 0));
    return survey && survey->GetSetPointCount() > 0;
}
