/*
 * Measures how fast each selected probe's value climbs over consecutive time periods, counted from
 * when the trace first reaches a start level, and checks how early it reaches a second level. Both
 * entry points lead to CalculateInternal, which sizes the table, runs an inner analysis for each
 * requested item and then reads the first times it found, so the inner run has to come before the
 * rates or the time alarms. A row is a position in the list of selected probes, and the same row
 * number is used in the inner results. Rate alarms mark the table's entries, time alarms the cure
 * analysis's own entries.
 */
#include "kalvix/analysis/results/ramp_up_analysis_results.h"

#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/model/parameters/ramp_up_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/process/zone_calculation.h"

namespace {

// The inner analyses stop walking a probe once its level is reached.
constexpr unsigned kInnerFlags = CTimeAtMeasurementAnalysisResults::flagStopWhenAllMet;

enum RampUpMessageId { msgRateAbove = 34120, msgCureTimeBelow = 34121 };

// The level added here is a placeholder that CalculateInner overwrites through SetLevel(0, ...),
// so this one level must exist before the first calculation. The parameters object is handed over
// through SetParameters and is not deleted here.
std::unique_ptr<CTimeAtMeasurementAnalysis> MakeInnerAnalysis()
{
    auto inner = std::make_unique<CTimeAtMeasurementAnalysis>();
    inner->SetInstance(0);
    inner->SetFlags(kInnerFlags);
    inner->SetEnabled(0);
    auto* parameters = new CTimeAtMeasurementAnalysisParameters;
    parameters->DeleteAlarmParameters();
    parameters->ClearLevels();
    parameters->AddLevel(0.0, 1, -1);
    inner->SetParameters(parameters);
    return inner;
}

// True only when the lookup succeeds and the value found is a real reading. On false, value may
// already have been written and must not be used.
bool ValueAt(const CProbeResult& trace, const CMilliseconds& time, double& value)
{
    int isSample = 0;
    int index = 0;
    return trace.LookupValueNearTime(time, value, isSample, index, 0, 0, 0) && !IsUnsetSample(value);
}

} // namespace

// ---------------------------------------------------------------------------
// One entry
// ---------------------------------------------------------------------------

int CRampUpResult::GetValue(unsigned, double& value) const
{
    // A rate that was never set comes out as kUnsetValue, still with 1, so callers have to test
    // the value itself.
    value = m_dRate;
    return 1;
}

// ---------------------------------------------------------------------------
// The results table
// ---------------------------------------------------------------------------

CRampUpAnalysisResults::CRampUpAnalysisResults(CAnalysis* analysis)
    : CTableAnalysisResults(analysis), m_pStart(MakeInnerAnalysis()), m_pCure(MakeInnerAnalysis())
{
}

// Defined here and not in the header, because the unique_ptr members need the complete type of the
// inner analyses to delete them and the header only declares it.
CRampUpAnalysisResults::~CRampUpAnalysisResults() = default;

// The status of the start analysis is not asked. A cure status of 1 together with one alarmed rate
// gives 0; without an alarmed rate it stays 1.
int CRampUpAnalysisResults::GetPassFailStatus() const
{
    int status = 2;
    if (const CAnalysisResults* cure = m_pCure->GetResults(); cure != nullptr && cure->HasResults()) {
        status = cure->GetPassFailStatus();
        if (status == 0)
            return 0;
    }
    return m_table.AnyHasAlarm() ? 0 : status;
}

int CRampUpAnalysisResults::Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters, int)
{
    return CalculateInternal(run, nullptr, -1, items, parameters);
}

int CRampUpAnalysisResults::CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                                          CAnalysisParameters* parameters, int)
{
    return CalculateInternal(run, zoom, probe, items, parameters);
}

// Returns 0 when the run, the parameters, the probes or the windows are missing, and 1 otherwise,
// even if no probe gave a rate. A null zoom means a full calculation.
int CRampUpAnalysisResults::CalculateInternal(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                                              CAnalysisParameters* given)
{
    if (run == nullptr)
        return 0;
    if (given == nullptr) {
        const CAnalysis* analysis = GetAnalysis();
        given = FindParameters(run, analysis != nullptr ? analysis->GetType() : CRampUpAnalysis::kType,
                               GetMeasurementType());
    }
    const auto* parameters = dynamic_cast<const CRampUpAnalysisParameters*>(given);
    if (parameters == nullptr)
        return 0;

    // A zoom is calculated as one whole-run zone; the zones of the parameters count only without a
    // zoom.
    CZoneCalculation zones;
    zones.SetCalculationType(CZoneCalculation::typeWholeRun);
    if (zoom == nullptr)
        zones = parameters->GetZoneCalculation();

    std::vector<unsigned> probes;
    SelectProbes(run, probe, probes);
    if (probes.empty())
        return 0;
    const int rows = static_cast<int>(probes.size());
    const int layers = GetZoneCount(run, &zones);
    const bool separateTabs = run->IsSeparateLoggerTabs();
    const int periods = parameters->GetTimePeriodCount();
    // A full calculation starts from an empty table. A zoom keeps the table while its shape still
    // fits: with 4 rows in the table, a zoom that selects 1 probe forces a reset. The same flag
    // tells the inner analyses to take over the level and the run again.
    const bool reset = zoom == nullptr || rows != m_table.GetSize1() || periods != m_table.GetSize2() ||
                       layers != m_table.GetSize3();
    if (reset)
        ResetTable(rows, periods, layers);

    // The windows are not used further down. Building them only shows whether the zones leave
    // something to calculate.
    std::vector<CZoom> windows;
    if (!BuildCalculationWindows(run, &zones, zoom, windows, 0) || windows.empty())
        return 0;

    // The start analysis runs first because CalculateRates reads the first times from its results.
    if (items & itemRates) {
        CalculateInner(*m_pStart, run, parameters->GetRampStartTemperature().GetCelsius(), zones, zoom, separateTabs,
                       reset);
        CalculateRates(run, parameters, probes, items);
    }
    if (items & itemCureTime) {
        CalculateInner(*m_pCure, run, parameters->GetNominalCureTemperature().GetCelsius(), zones, zoom,
                       separateTabs, reset);
        auto* cure = dynamic_cast<CTimeAtMeasurementAnalysisResults*>(m_pCure->GetResults());
        // The row picks the inner result while probes[row] picks the trace, so both must list the
        // probes in the same order.
        for (int row = 0; cure != nullptr && row < rows; ++row) {
            const int index = static_cast<int>(probes[static_cast<size_t>(row)]);
            CTimeAtMeasurementResult* entry = cure->GetResult(row, 0, 0);
            const CProbeResult* trace = run->GetProbeResult(index);
            if (entry == nullptr || !entry->IsValid() || trace == nullptr || !trace->IsEnabled() ||
                trace->GetProbeType() == kDifferenceProbeType)
                continue;
            RaiseCureTimeAlarms(run, parameters, *entry, items, index);
        }
    }
    return 1;
}

// The level and the run are passed on only after a reset or on the first use. On a zoom that keeps
// the table, the inner analysis keeps its level and gets only the zones and, with separate logger
// tabs, the window.
void CRampUpAnalysisResults::CalculateInner(CTimeAtMeasurementAnalysis& inner, CVekfile* run, double level,
                                            const CZoneCalculation& zones, const CZoom* zoom, bool separateTabs,
                                            bool reset)
{
    auto* parameters = dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(inner.GetParameters());
    if (parameters == nullptr)
        return;
    if (reset || inner.GetVekfile() == nullptr) {
        parameters->SetLevel(0, level);
        inner.SetVekfile(run);
    }
    parameters->SetZoneCalculation(zones);
    if (separateTabs)
        inner.SetWindow(zoom);
    inner.Calculate();
}

// Walks the periods of each probe end to end: the end time and value of one period are the start
// of the next. A first time of 60000 ms with value 100 and a period of 30000 ms ending at 160
// gives (160 - 100) / 30000 = 0.002 per millisecond, and the next period starts at 90000 ms from
// 160.
void CRampUpAnalysisResults::CalculateRates(CVekfile* run, const CRampUpAnalysisParameters* parameters,
                                            const std::vector<unsigned>& probes, unsigned items)
{
    const auto* start = dynamic_cast<const CTimeAtMeasurementAnalysisResults*>(m_pStart->GetResults());
    if (start == nullptr)
        return;
    const CAnalysis* analysis = GetAnalysis();
    const bool analysisEnabled = analysis != nullptr && analysis->IsEnabled();
    // The table was sized from the parameters' period count, so this range is valid for
    // GetTimePeriod too.
    const int periods = m_table.GetSize2();
    for (int row = 0; row < static_cast<int>(probes.size()); ++row) {
        const int index = static_cast<int>(probes[static_cast<size_t>(row)]);
        const CProbeResult* trace = run->GetProbeResult(index);
        if (trace == nullptr)
            continue;
        const CTimeAtMeasurementResult* reached = start->GetResult(row, 0, 0);
        if (reached == nullptr || !reached->IsValid() || IsTimeUnset(reached->GetFirstTime()))
            continue;
        // The period times stay without the probe's offset; it is added only for the lookups in
        // the trace.
        CMilliseconds origin(0);
        run->GetProbeTimeOffset(index, origin);
        CMilliseconds periodStart = reached->GetFirstTime();
        double startValue = 0.0;
        // Without a value at the start there is nothing to measure from, so the probe gets no
        // rates.
        if (!ValueAt(*trace, periodStart + origin, startValue))
            continue;
        for (int period = 0; period < periods; ++period) {
            // The length is also the divisor of the slope, so a zero must not get past the check
            // below.
            const long long length = parameters->GetTimePeriod(period).GetMilliseconds();
            // An empty period is skipped and moves nothing on.
            if (length == 0)
                continue;
            const CMilliseconds periodEnd = periodStart + CMilliseconds(length);
            double endValue = 0.0;
            // The later periods would start from this missing value, so the walk ends here and not
            // just this period.
            if (!ValueAt(*trace, periodEnd + origin, endValue))
                break;
            CRampUpResult entry;
            entry.SetRate((endValue - startValue) / static_cast<double>(length));
            entry.SetValid(1);
            // Alarms are raised before the entry is stored, so that the flags they set go into the
            // table with it.
            if (analysisEnabled && trace->GetProbeType() != kDifferenceProbeType)
                RaiseRateAlarms(run, parameters, entry, items, index, period);
            m_table.SetAt(row, period, 0, entry);
            periodStart = periodEnd;
            startValue = endValue;
        }
    }
}

// ---------------------------------------------------------------------------
// Alarms
// ---------------------------------------------------------------------------

bool CRampUpAnalysisResults::CanRaiseAlarms(const CVekfile* run, const CRampUpAnalysisParameters* parameters,
                                            int probe, int& globalProbe) const
{
    // On false, globalProbe is left as the caller set it.
    if (!parameters->HasActiveAlarmParameters())
        return false;
    // In a multi-logger run the rules are matched by a probe number that includes the run's
    // offset: probe 2 with an offset of 8 is looked up as 10. The alarm itself still carries the
    // probe number without it.
    globalProbe = run->IsMultiLoggerRun() ? probe + run->GetProbeIndexOffset(false) : probe;
    return true;
}

// Judges one period's rate against the active ramp-rate rules for this probe and period. More than
// one broken rule raises more than one alarm, while the entry's flag stays the same.
void CRampUpAnalysisResults::RaiseRateAlarms(CVekfile* run, const CRampUpAnalysisParameters* parameters,
                                             CRampUpResult& entry, unsigned items, int probe, int period)
{
    if (!(items & itemRates))
        return;
    entry.ClearAlarmFlags();
    int globalProbe = probe;
    if (!CanRaiseAlarms(run, parameters, probe, globalProbe))
        return;
    // The fields shared by the alarms are filled once; each broken rule raises a copy with its own
    // limit.
    CAlarm alarm;
    alarm.SetSource(CAlarm::sourceAnalysis);
    alarm.SetAnalysisType(CRampUpAnalysis::kType);
    alarm.SetUnitKind(GetMeasurementType());
    alarm.m_nProbe = probe;
    alarm.m_nItemIndex = period;
    alarm.SetAbove(1);
    alarm.SetValueFormat(CAlarm::formatSlope);
    alarm.SetTextCode(msgRateAbove);
    if (const CAnalysis* analysis = GetAnalysis())
        alarm.SetAnalysisName(analysis->GetName());

    const double rate = entry.GetRate();
    // Kept outside the loop, so a matching rule that is not of the double kind is judged against
    // the last limit read from a matching rule, or 0 if there was none.
    double limit = 0.0;
    for (int i = 0; i < parameters->GetAlarmParametersCount(); ++i) {
        const CAlarmParameters* rule = parameters->GetAlarmParameters(i);
        if (rule == nullptr || !rule->GetActive() || !rule->AppliesToProbe(globalProbe) ||
            rule->GetItemIndex() != period || rule->GetAlarmId() != CRampUpAnalysisParameters::alarmRampRate)
            continue;
        if (rule->IsDoubleKind())
            limit = rule->GetDoubleValue();
        // A rate equal to the limit raises nothing: with a limit of 0.002, 0.002 passes and 0.0021
        // is reported.
        if (rate == kUnsetValue || !(limit < rate))
            continue;
        entry.AddAlarmFlags(alarmRateAbove);
        CAlarm raised(alarm);
        raised.SetMeasuredValue(rate);
        raised.SetLimit(limit);
        RaiseAlarm(run, raised);
    }
}

// Works like RaiseRateAlarms but in the other direction: the alarm is for a level reached sooner
// than the limit. With a limit of 300000 ms, a first time of 240000 ms is reported and one of
// 300000 ms is not. The rules are not tied to a period, hence the item index of -1.
void CRampUpAnalysisResults::RaiseCureTimeAlarms(CVekfile* run, const CRampUpAnalysisParameters* parameters,
                                                 CTimeAtMeasurementResult& entry, unsigned items, int probe)
{
    if (!(items & itemCureTime))
        return;
    // The entry belongs to the cure analysis's results and can outlive this calculation, so old
    // flags are dropped before the check for active rules can return.
    entry.ClearAlarmFlags();
    int globalProbe = probe;
    if (!CanRaiseAlarms(run, parameters, probe, globalProbe))
        return;
    CAlarm alarm;
    alarm.SetSource(CAlarm::sourceAnalysis);
    alarm.SetAnalysisType(CRampUpAnalysis::kType);
    alarm.SetUnitKind(GetMeasurementType());
    alarm.m_nProbe = probe;
    alarm.m_nItemIndex = -1;
    alarm.SetAbove(0);
    alarm.SetValueFormat(CAlarm::formatDuration);
    alarm.SetTextCode(msgCureTimeBelow);
    if (const CAnalysis* analysis = GetAnalysis())
        alarm.SetAnalysisName(analysis->GetName());

    const CMilliseconds reached = entry.GetFirstTime();
    CMilliseconds limit(0);
    for (int i = 0; i < parameters->GetAlarmParametersCount(); ++i) {
        const CAlarmParameters* rule = parameters->GetAlarmParameters(i);
        if (rule == nullptr || !rule->GetActive() || !rule->AppliesToProbe(globalProbe) ||
            rule->GetAlarmId() != CRampUpAnalysisParameters::alarmNominalCureTime)
            continue;
        if (rule->IsTimeKind())
            limit = rule->GetTimeValue();
        // An entry without a first time never reached the level and has no time to compare.
        if (IsTimeUnset(reached) || !(reached < limit))
            continue;
        entry.AddAlarmFlags(alarmCureTimeBelow);
        CAlarm raised(alarm);
        raised.SetMeasuredValue(reached.GetMillisecondsAsDouble());
        raised.SetLimit(limit.GetMillisecondsAsDouble());
        RaiseAlarm(run, raised);
    }
}
