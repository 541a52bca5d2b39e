/*
 * Runs six inner analyses on one run and presents their results as those of a single solar
 * analysis. The constructor gives each inner analysis its starting flags and parameters;
 * CalculateZoom attaches them to the run, calculates those the requested item bits call for and
 * then checks the two delta-T alarms. The rise/fall analysis has to run before the band slope,
 * because the times it finds become the band slope's per-probe windows. The table kept here
 * carries no numbers: its size shows whether a calculation can continue or must start over.
 * Callers get entries and values by item, and each item is mapped to an inner analysis and that
 * analysis's own item bit.
 */
#include "kalvix/analysis/results/solar_analysis_results.h"

#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/analysis/results/rise_fall_analysis_results.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/analysis/results/slope_analysis_results.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/probes/zoom.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Alarm types of the solar rules and the messages they raise.
constexpr int kProbeDeltaTAlarm = 0x800;
constexpr int kOverallDeltaTAlarm = 0x1000;
constexpr int kProbeDeltaTMessage = 33084;
constexpr int kOverallDeltaTMessage = 34123;
// The type recorded in alarms of results without an owning analysis.
constexpr short kUniformityType = 27;

// Instance 0, the given parameters without alarm rules, one window over the
// whole run and the solar analysis's name.
void SetUpInner(CAnalysis& inner, unsigned flags, CAnalysisParameters* parameters, const CString& name)
{
    // The ranges are cleared before 0..0 is added, so exactly one remains. The alarm checks and
    // BuildBandWindows rely on this when they read window 0.
    inner.SetInstance(0);
    inner.SetFlags(flags);
    parameters->DeleteAlarmParameters();
    CZoneCalculation& zones = parameters->GetZoneCalculation();
    zones.SetCalculationType(CZoneCalculation::typeWholeRun);
    zones.ClearRanges();
    zones.AddRange(0, 0);
    inner.SetParameters(parameters);
    inner.SetName(name);
}

// An inner analysis is (re)attached, which gives it fresh results, when
// the calculation starts over or when it has no run yet.
bool NeedsAttaching(const CAnalysis& inner, bool reset)
{
    return reset || inner.GetVekfile() == nullptr;
}

void Attach(CAnalysis& inner, CVekfile* run, int enabled)
{
    // Attaching the same run again is meaningful, as it discards the results held so far. The
    // maximum and rise/fall analyses are attached with 0, the others with the owner's enabled
    // state.
    inner.SetVekfile(run);
    inner.SetEnabled(enabled);
}

// With loggers on separate tabs the inner analysis follows the given
// window and continues from its results.
int CalculateInner(CAnalysis& inner, bool separateTabs, const CZoom* zoom)
{
    // A null zoom is handed on too, replacing the window of an earlier call. Without separate tabs
    // the zoom is ignored here and the inner analysis keeps to its own window.
    if (separateTabs)
        inner.SetSharedWindow(zoom);
    return inner.Calculate();
}

CZoom EmptyWindow()
{
    // Stands for a probe without a band. The end is the smallest 64-bit value plus one, far before
    // any time in a run, so no sample falls inside.
    CZoom window;
    window.SetStartTime(CMilliseconds(kUnsetTime));
    window.SetEndTime(CMilliseconds(std::numeric_limits<long long>::min() + 1));
    return window;
}

bool IsCheckedProbe(const CProbeResult* probe)
{
    // Accepts null, so callers can pass the result of GetProbeResult unchecked. A probe turned
    // down here still keeps its row in the tables and window lists.
    return probe != nullptr && probe->IsEnabled() && probe->GetProbeType() != kDifferenceProbeType;
}

} // namespace

int CSolarResult::GetValue(unsigned, double& value) const
{
    // Answers 1 although there is no number: the entry just fills a table cell. Real values come
    // from GetResultValue, which reads the inner analyses.
    value = kUnsetValue;
    return 1;
}

CSolarAnalysisResults::CSolarAnalysisResults(CAnalysis* solarAnalysis) : CTableAnalysisResults(solarAnalysis)
{
    const CString name = solarAnalysis != nullptr ? solarAnalysis->GetName() : CString();

    // These flags stay fixed, unlike those of the second maximum and the slope, which
    // CalculateZoom sets when it attaches them. They include 0x80, the item that GetResultValue
    // reads for itemMaximum.
    SetUpInner(m_maximum, 0x83, new CMaximumMinimumAnalysisParameters, name);
    auto* secondMaximum = new CMaximumMinimumAnalysisParameters;
    SetUpInner(m_secondMaximum, 0, secondMaximum, name);
    secondMaximum->m_nSpreadMode = 0;

    auto* timeAt = new CTimeAtMeasurementAnalysisParameters;
    timeAt->ClearLevels();
    // A placeholder level. On attaching, CalculateZoom replaces the whole parameter object with a
    // copy of the solar analysis's own.
    timeAt->AddLevel(0.0, 1, -1);
    SetUpInner(m_timeAt, 1, timeAt, name);

    SetUpInner(m_slope, 0, new CSlopeAnalysisParameters, name);

    auto* riseFall = new CRiseFallAnalysisParameters;
    // A placeholder band from 0 to 0. CalculateZoom overwrites it in place, so this parameter
    // object stays in use, while the second maximum, time-at and slope analyses receive clones.
    CRiseFallRange band;
    band.SetLow(0.0);
    band.SetHigh(0.0);
    riseFall->AddRange(band);
    SetUpInner(m_riseFall, 0, riseFall, name);
    m_riseFall.SetEnabled(0);

    // Flag 4 is itemOverallSlope, the regression over the whole window. With a probe's band as the
    // window, it gives the slope within the band.
    SetUpInner(m_bandSlope, 4, new CSlopeAnalysisParameters, name);
    m_bandSlope.SetEnabled(0);
}

CSolarAnalysisResults::~CSolarAnalysisResults() = default;

int CSolarAnalysisResults::Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters, int extra)
{
    // The null zoom makes CalculateZoom start over, with every requested inner analysis attached
    // afresh.
    return CalculateZoom(run, nullptr, -1, items, parameters, extra);
}

int CSolarAnalysisResults::CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                                         CAnalysisParameters* parameters, int)
{
    if (run == nullptr)
        return 0;
    if (parameters == nullptr)
        parameters = FindParameters(run, kParametersType, GetMeasurementType());
    // The cast also yields null for a null pointer, so missing parameters and parameters of
    // another type both end with 0.
    auto* solar = dynamic_cast<CSolarAnalysisParameters*>(parameters);
    if (solar == nullptr)
        return 0;
    std::vector<unsigned> probes;
    if (SelectProbes(run, probe, probes) == 0)
        return 0;
    const bool separateTabs = run->IsSeparateLoggerTabs();

    const int rows = static_cast<int>(probes.size());
    // Inner analyses take over flags and solar parameters when they are attached, so later changes
    // reach them only after a reset. For example, a zoom call with 6 rows after one with 6 rows
    // continues, while one with 5 rows starts over.
    const bool reset = zoom == nullptr || rows != m_table.GetRowCount() || m_table.GetColumnCount() != 1;
    if (reset)
        ResetTable(rows, 1);
    // Without an owning analysis the results count as enabled, so alarms are checked.
    const int ownerEnabled = GetAnalysis() != nullptr ? GetAnalysis()->IsEnabled() : 1;
    int result = 1;

    if (items & (itemMaximum | itemOverallMaximum)) {
        CZoom window;
        solar->GetCalculationWindow(run, window);
        // An empty or reversed window makes the return value 0, but the other requested items are
        // still calculated below.
        if (window.GetEndTime() > window.GetStartTime()) {
            bool calculate = true;
            if (reset || (!separateTabs && m_maximum.GetVekfile() == nullptr)) {
                Attach(m_maximum, run, 0);
            } else if (separateTabs) {
                // With loggers on separate tabs the window maximum is
                // recalculated only while the zoom lies inside the window.
                if (m_maximum.GetVekfile() == nullptr)
                    Attach(m_maximum, run, 0);
                // With a window of 100 to 500, a zoom of 150 to 300 is calculated, while 50 to 300
                // leaves the earlier maximum in place. On a reset this test is not reached and the
                // maximum is calculated in any case.
                calculate = zoom != nullptr && zoom->GetStartTime() >= window.GetStartTime() &&
                            zoom->GetEndTime() <= window.GetEndTime();
            }
            if (calculate) {
                if (separateTabs && zoom != nullptr) {
                    // The analysis's own window is removed first, so that the zoom alone sets the
                    // range.
                    m_maximum.SetWindow(nullptr);
                    m_maximum.SetSharedWindow(zoom);
                } else {
                    m_maximum.SetWindow(&window);
                }
                m_maximum.Calculate();
            }
        } else {
            // Re-attaching drops the maximum of an earlier, valid window, so it can't be taken for
            // the current one.
            if (m_maximum.GetVekfile() != nullptr)
                m_maximum.SetVekfile(run);
            result = 0;
        }
    }

    if (items & (itemSecondMaximum | itemSecondDeviation)) {
        if (NeedsAttaching(m_secondMaximum, reset)) {
            // The bits chosen here, 0x1 for the maximum and 0x40 for the deviation, must match
            // those GetResultValue asks for. They stay in force until the next attaching.
            m_secondMaximum.SetFlags(((items & itemSecondDeviation) ? 0x40u : 0u) |
                                     ((items & itemSecondMaximum) ? 0x1u : 0u));
            m_secondMaximum.SetParameters(solar->GetMaximumMinimumParameters().Clone());
            Attach(m_secondMaximum, run, ownerEnabled);
            // This has to follow Attach: the setting lives in the results object, and attaching
            // creates a new one.
            if (auto* second = dynamic_cast<CMaximumMinimumAnalysisResults*>(m_secondMaximum.GetResults()))
                second->SetAlternateMessage(1);
        }
        CalculateInner(m_secondMaximum, separateTabs, zoom);
    }

    if (items & itemTimeAt) {
        if (NeedsAttaching(m_timeAt, reset)) {
            auto* copy = static_cast<CTimeAtMeasurementAnalysisParameters*>(solar->GetTimeAtParameters().Clone());
            // Level 0 is written explicitly after cloning, so the copy is certain to hold the
            // solar analysis's level.
            copy->SetLevel(0, solar->GetTimeAtParameters().GetLevel(0));
            m_timeAt.SetParameters(copy);
            Attach(m_timeAt, run, ownerEnabled);
        }
        CalculateInner(m_timeAt, separateTabs, zoom);
    }

    if (items & (itemSlope | itemSecondSlope)) {
        if (NeedsAttaching(m_slope, reset)) {
            // 0x1 is the steepest rise and 0x2 the steepest fall, so itemSlope reads the rise and
            // itemSecondSlope the fall.
            m_slope.SetFlags(((items & itemSecondSlope) ? 0x2u : 0u) | ((items & itemSlope) ? 0x1u : 0u));
            auto* copy = static_cast<CSlopeAnalysisParameters*>(solar->GetSlopeParameters().Clone());
            solar->GetSlopeParameters().CopyPeriodsTo(copy);
            m_slope.SetParameters(copy);
            Attach(m_slope, run, ownerEnabled);
        }
        CalculateInner(m_slope, separateTabs, zoom);
    }

    if (items & (itemBandSlope | itemBandSlopeToo)) {
        if (NeedsAttaching(m_riseFall, reset)) {
            const double low = solar->GetLowTemperature().GetCelsius();
            const double high = solar->GetHighTemperature().GetCelsius();
            // The order of the two temperatures gives the direction. Low 150 and high 220 give
            // 0x5, low 220 and high 150 give 0xA, and the band is 150 to 220 both times. As
            // sorting loses the direction, BuildBandWindows has to read it back from these flags.
            // Equal temperatures count as 0x5.
            m_riseFall.SetFlags(low > high ? 0xAu : 0x5u);
            auto* riseFall = static_cast<CRiseFallAnalysisParameters*>(m_riseFall.GetParameters());
            CRiseFallRange band;
            band.SetLow(std::min(low, high));
            band.SetHigh(std::max(low, high));
            // Range 0 is replaced rather than a second one added, because the results are read
            // from column 0.
            if (riseFall->GetRangeCount() > 0)
                riseFall->SetRange(0, band);
            else
                riseFall->AddRange(band);
            Attach(m_riseFall, run, 0);
        }
        CalculateInner(m_riseFall, separateTabs, zoom);

        // The band slope is measured per probe inside that probe's band
        // window only; the windows are lent for this one calculation.
        std::vector<CZoom> windows;
        // Rebuilt on every call, after the rise/fall calculation, since the times found may have
        // moved with the zoom.
        BuildBandWindows(run, windows);
        if (NeedsAttaching(m_bandSlope, reset))
            m_bandSlope.SetVekfile(run);
        if (auto* slopes = dynamic_cast<CSlopeAnalysisResults*>(m_bandSlope.GetResults())) {
            // The results hold a bare pointer to a local vector. It must be taken back before the
            // vector goes out of scope, so no early return may be placed between the two calls.
            slopes->SetProbeWindows(&windows);
            CalculateInner(m_bandSlope, separateTabs, zoom);
            slopes->SetProbeWindows(nullptr);
        }
    }

    if (ownerEnabled && (items & itemMaximum)) {
        for (int row = 0; row < rows; ++row) {
            // The row addresses the inner result and the index the probe in the run. If probes 0,
            // 2 and 3 are selected, row 1 stands for probe 2.
            const int index = static_cast<int>(probes[static_cast<std::size_t>(row)]);
            if (IsCheckedProbe(run->GetProbeResult(index)))
                CheckProbeAlarms(run, *solar, row, index);
        }
    }
    if (ownerEnabled && (items & itemOverallMaximum))
        CheckOverallAlarm(run, *solar);
    return result;
}

void CSolarAnalysisResults::BuildBandWindows(const CVekfile* run, std::vector<CZoom>& windows)
{
    windows.clear();
    if (run == nullptr)
        return;
    const auto* riseFall = dynamic_cast<const CRiseFallAnalysisResults*>(m_riseFall.GetResults());
    const bool rise = (m_riseFall.GetFlags() & CRiseFallAnalysisResults::itemRiseRate) != 0;
    // The band analysis has one row per temperature probe, in probe order,
    // so the n-th temperature probe reads row n.
    for (int index = 0; index < run->GetProbeCount(); ++index) {
        const CProbeResult* probe = run->GetProbeResult(index);
        if (probe == nullptr || probe->GetMeasurementType() != 0)
            continue;
        // The row is the number of windows pushed so far, so probes of other measurement types
        // take up none. With temperature probes at 0 and 2 and another type at 1, probe 2 reads
        // row 1.
        const int row = static_cast<int>(windows.size());
        CZoom window = EmptyWindow();
        const CRiseFallResult* entry = riseFall != nullptr ? riseFall->GetResult(row, 0) : nullptr;
        const bool found = entry != nullptr && entry->IsValid() && (rise ? entry->IsRiseFound() : entry->IsFallFound());
        if (IsCheckedProbe(probe) && found) {
            window.SetStartTime(rise ? entry->GetRiseStartTime() : entry->GetFallStartTime());
            window.SetEndTime(rise ? entry->GetRiseEndTime() : entry->GetFallEndTime());
        }
        // Pushed even when the probe is disabled, is a difference probe or has no band. Leaving
        // one out would shift every later probe onto its neighbour's window.
        windows.push_back(window);
    }
}

void CSolarAnalysisResults::PrepareAlarm(CAlarm& alarm) const
{
    // Fills in what both alarm kinds share. The caller adds the probe, text code, measured value
    // and limit before raising the alarm.
    alarm.SetSource(CAlarm::sourceAnalysis);
    alarm.m_nItemIndex = -1;
    const CAnalysis* owner = GetAnalysis();
    if (owner != nullptr)
        alarm.SetAnalysisName(owner->GetName());
    alarm.SetAnalysisType(owner != nullptr ? owner->GetType() : kUniformityType);
    alarm.SetUnitKind(GetMeasurementType());
    alarm.SetValueFormat(CAlarm::formatTemperatureDifference);
    alarm.SetAbove(1);
}

void CSolarAnalysisResults::CheckProbeAlarms(CVekfile* run, const CSolarAnalysisParameters& parameters, int row,
                                             int probe)
{
    auto* maximum = dynamic_cast<CMaximumMinimumAnalysisResults*>(m_maximum.GetResults());
    CMaximumMinimumResult* entry = maximum != nullptr ? maximum->GetResult(row, 0) : nullptr;
    if (entry == nullptr)
        return;
    // Cleared before the value is tested, so a probe whose value has become unset doesn't keep the
    // flag of an earlier calculation.
    entry->ClearAlarmFlags();
    double value = kUnsetValue;
    entry->GetValue(CMaximumMinimumResult::valueDeltaT, value);
    if (IsUnsetValue(value))
        return;
    // The rules number probes across all loggers, while the alarm records the run's own index.
    // With an offset of 6, probe 2 is looked up as 8 but reported as 2.
    const int globalProbe = run->IsMultiLoggerRun() ? probe + run->GetProbeIndexOffset(false) : probe;
    const CMaximumMinimumAnalysisParameters& rules = parameters.GetMaximumMinimumParameters();
    // A rule with a time limit has no number of its own: it keeps the
    // limit of the rule before it.
    double limit = 0.0;
    for (int i = 0; i < rules.GetAlarmParametersCount(); ++i) {
        const CAlarmParameters* rule = rules.GetAlarmParameters(i);
        if (rule == nullptr || !rule->IsEnabled() || !rule->IsProbeIncluded(globalProbe))
            continue;
        // The limit is taken from rules of any alarm type, but only from those that are enabled
        // and include this probe.
        if (rule->IsDoubleKind())
            limit = rule->GetDoubleValue();
        // Only a value clearly above the limit raises an alarm: with a limit of 5.0, 5.2 does,
        // while 5.0 or a value equal within rounding does not. Each matching rule raises its own
        // alarm, so one probe can get several.
        if (rule->GetAlarmType() != kProbeDeltaTAlarm || !(limit < value) || IsEqualDouble(value, limit))
            continue;
        entry->AddAlarmFlags(kProbeDeltaTAlarm);
        CAlarm alarm;
        PrepareAlarm(alarm);
        alarm.m_nProbe = probe;
        alarm.SetTextCode(kProbeDeltaTMessage);
        alarm.SetMeasuredValue(value);
        alarm.SetLimit(limit);
        RaiseAlarm(run, alarm);
    }
}

void CSolarAnalysisResults::CheckOverallAlarm(CVekfile* run, const CSolarAnalysisParameters& parameters)
{
    auto* maximum = dynamic_cast<CMaximumMinimumAnalysisResults*>(m_maximum.GetResults());
    if (maximum == nullptr || maximum->GetWindowCount() == 0)
        return;
    const double value = maximum->GetDeltaT(0);
    if (IsUnsetValue(value))
        return;
    const CAlarmParameters* rule = nullptr;
    // The search ends at the first rule of this type, even a disabled one; a later rule of the
    // same type is not considered. The rules come from the solar parameters themselves, not from
    // the nested maximum/minimum parameters used per probe.
    for (int i = 0; i < parameters.GetAlarmParametersCount() && rule == nullptr; ++i) {
        const CAlarmParameters* candidate = parameters.GetAlarmParameters(i);
        if (candidate != nullptr && candidate->GetAlarmType() == kOverallDeltaTAlarm)
            rule = candidate;
    }
    if (rule == nullptr || !rule->IsEnabled() || !rule->IsDoubleKind())
        return;
    const double limit = rule->GetDoubleValue();
    if (!(limit < value) || IsEqualDouble(value, limit))
        return;
    maximum->AddWindowAlarmFlags(kOverallDeltaTAlarm, 0);
    CAlarm alarm;
    PrepareAlarm(alarm);
    // The value belongs to the window as a whole, so no probe is named, and the flag above is set
    // on the window instead of an entry.
    alarm.m_nProbe = -1;
    alarm.SetTextCode(kOverallDeltaTMessage);
    alarm.SetMeasuredValue(value);
    alarm.SetLimit(limit);
    RaiseAlarm(run, alarm);
}

CResult* CSolarAnalysisResults::GetProbeResult(int probe, unsigned item, int)
{
    CAnalysis* inner = nullptr;
    switch (item) {
    case itemMaximum: inner = &m_maximum; break;
    case itemTimeAt: inner = &m_timeAt; break;
    case itemSecondMaximum:
    case itemSecondDeviation: inner = &m_secondMaximum; break;
    case itemSlope:
    case itemSecondSlope: inner = &m_slope; break;
    case itemBandSlope:
    case itemBandSlopeToo: inner = &m_bandSlope; break;
    // itemOverallMaximum ends here as well, because its value has no entry of its own per probe.
    default: return nullptr;
    }
    CAnalysisResults* results = inner->GetResults();
    return results != nullptr ? results->GetResult(probe) : nullptr;
}

CResult* CSolarAnalysisResults::GetResult(int)
{
    // A probe index alone doesn't say which inner analysis is meant; GetProbeResult takes the item
    // as well.
    return nullptr;
}

double CSolarAnalysisResults::GetResultValue(int probe, unsigned item, int)
{
    CAnalysis* inner = nullptr;
    unsigned innerItem = 0;
    switch (item) {
    case itemMaximum: inner = &m_maximum; innerItem = 0x80; break;
    case itemTimeAt: inner = &m_timeAt; innerItem = 0x1; break;
    case itemSecondMaximum:
        // The second maximum's results look up the value themselves, while the items that leave
        // the switch with an inner analysis read the entry directly.
        return m_secondMaximum.GetResults() != nullptr ? m_secondMaximum.GetResults()->GetResultValue(probe, 0x1, 0)
                                                        : kNoResultValue;
    case itemSecondDeviation:
        return m_secondMaximum.GetResults() != nullptr ? m_secondMaximum.GetResults()->GetResultValue(probe, 0x40, 0)
                                                        : kNoResultValue;
    case itemSlope: inner = &m_slope; innerItem = 0x1; break;
    case itemSecondSlope: inner = &m_slope; innerItem = 0x2; break;
    case itemBandSlope:
    case itemBandSlopeToo: inner = &m_bandSlope; innerItem = 0x4; break;
    case itemOverallMaximum: {
        const auto* maximum = dynamic_cast<const CMaximumMinimumAnalysisResults*>(m_maximum.GetResults());
        return maximum != nullptr && maximum->GetWindowCount() > 0 ? maximum->GetDeltaT(0) : kNoResultValue;
    }
    default: return kNoResultValue;
    }
    CAnalysisResults* results = inner->GetResults();
    const CResult* entry = results != nullptr ? results->GetResult(probe) : nullptr;
    double value = 0.0;
    // A slope entry that is still unset answers 1 with kUnsetValue, so callers can receive that
    // value as well as kNoResultValue.
    if (entry == nullptr || !entry->GetValue(innerItem, value))
        return kNoResultValue;
    return value;
}

int CSolarAnalysisResults::HasResults() const
{
    // The rise/fall analysis is left out, as it serves only to supply the band windows.
    for (const CAnalysis* inner : {static_cast<const CAnalysis*>(&m_maximum), static_cast<const CAnalysis*>(&m_secondMaximum),
                                   static_cast<const CAnalysis*>(&m_timeAt), static_cast<const CAnalysis*>(&m_slope),
                                   static_cast<const CAnalysis*>(&m_bandSlope)}) {
        if (inner->GetResults() != nullptr && inner->GetResults()->HasResults())
            return 1;
    }
    return 0;
}

int CSolarAnalysisResults::GetPassFailStatus() const
{
    for (const CAnalysis* inner : {static_cast<const CAnalysis*>(&m_maximum), static_cast<const CAnalysis*>(&m_secondMaximum),
                                   static_cast<const CAnalysis*>(&m_timeAt), static_cast<const CAnalysis*>(&m_slope)}) {
        if (inner->GetResults() != nullptr) {
            const int status = inner->GetResults()->GetPassFailStatus();
            // Status 2 passes the question on to the next analysis, and the first other status
            // decides. Statuses 2, 2, 1, 0 in this order give 1. The band slope is asked last and
            // its status is returned as it is.
            if (status != 2)
                return status;
        }
    }
    if (m_bandSlope.GetResults() != nullptr)
        return m_bandSlope.GetResults()->GetPassFailStatus();
    return 2;
}
