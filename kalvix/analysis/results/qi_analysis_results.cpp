/*
 * Measures how each temperature probe passes through a band around the quartz inversion, on
 * heating and on cooling, and raises alarms on the outcome. The rates come from an inner rise/fall
 * analysis whose single range is set to the band on each calculation, while the indices are read
 * straight from the samples by finding a passage and scoring its reversals. Both public entry
 * points lead to one internal routine that sizes the table, runs the inner analysis, computes the
 * indices in parallel and then fills the rows in order. With relative slopes a second pass
 * follows, because the slowest rates must be known before any index is doubled or any alarm
 * raised.
 */
#include "kalvix/analysis/results/qi_analysis_results.h"

#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/foundation/worker_pool.h"
#include "kalvix/model/parameters/qi_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/analysis/results/rise_fall_analysis_results.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/process/zone_calculation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The band is given as two offsets from this temperature: the low one is subtracted, the high one
// added.
constexpr double kInversion = CQIAnalysisParameters::kInversionTemperature;
// Below this the heating scan runs to the trace's peak at the latest.
constexpr double kLowestPeakThreshold = 700.0;

// Message ids of the alarm texts.
constexpr int msgHeatingRateAbove = 33060;
constexpr int msgCoolingRateAbove = 33087;
constexpr int msgHeatingIndexAbove = 33088;
constexpr int msgCoolingIndexAbove = 33089;

// One passage through the band: the sample indices of its two ends.
struct Passage
{
    bool found = false;
    // Both ends are sample indices, not scan positions, so a backward scan gives a bottom index at
    // or above the top index.
    int bottom = -1;
    int top = -1;
};

// Walks the samples from `from` in steps of `step` until after the first
// sample at or above the threshold. The scan first waits for a sample below
// the bottom; then the first sample at or above the bottom is the passage's
// bottom end, and every return to the top after having left it moves the
// top end.
Passage FindPassage(std::span<const double> values, int from, int step, double bottom, double top,
                    double threshold)
{
    Passage passage;
    // Three states drive the scan: seenBelow unlocks it, started fixes the bottom end once, and
    // armed says that the next sample at the top may move the top end. For a band of 550 to 600,
    // the samples 540, 560, 605, 598, 602 give bottom 1 and top 4: 605 sets the top, 598 re-arms,
    // 602 moves it.
    bool seenBelow = false;
    bool started = false;
    bool armed = false;
    const int count = static_cast<int>(values.size());
    for (int i = from; i >= 0 && i < count; i += step) {
        const double v = values[static_cast<size_t>(i)];
        // Gaps are skipped without touching the state, so a passage may span missing samples.
        if (!IsValidValue(v))
            continue;
        // A trace that begins inside or above the band yields nothing until it has dropped below
        // the bottom, so a partial entry is not taken for a passage.
        if (!seenBelow) {
            seenBelow = v < bottom;
            continue;
        }
        // No else here: a jump from below the bottom to above the top in one step makes the same
        // sample both ends.
        if (!started && v >= bottom) {
            started = true;
            armed = true;
            passage.bottom = i;
        }
        if (armed && v >= top) {
            passage.top = i;
            passage.found = true;
            armed = false;
        } else if (passage.found && v < top) {
            armed = true;
        }
        // Tested last, so the sample that reaches the threshold can still become the top end.
        if (v >= threshold)
            break;
    }
    // When the top is never reached, found stays false even though bottom may be set; callers must
    // test found before using the indices.
    return passage;
}

} // namespace

// ---------------------------------------------------------------------------
// Entry

int CQIResult::GetValue(unsigned kind, double& value) const
{
    // Only the two rates can be asked for here; the indices are read through their own getters.
    if (kind == CQIAnalysisResults::itemHeating) {
        value = m_dHeatingRate;
        return 1;
    }
    if (kind == CQIAnalysisResults::itemCooling) {
        value = m_dCoolingRate;
        return 1;
    }
    // The output is written on failure too, so the caller never reads a stale value.
    value = kUnsetValue;
    return 0;
}

// ---------------------------------------------------------------------------
// Results

CQIAnalysisResults::CQIAnalysisResults(CAnalysis* analysis)
    : CTableAnalysisResults(analysis), m_pRiseFall(std::make_unique<CRiseFallAnalysis>())
{
    // The inner analysis serves only as a rate calculator: it is disabled, has no alarm rules of
    // its own, and holds exactly one default range. That range must exist, because each
    // calculation overwrites the range at index 0.
    m_pRiseFall->SetInstance(0);
    m_pRiseFall->SetFlags(itemHeating | itemCooling);
    m_pRiseFall->SetEnabled(0);
    auto* riseFallParameters = new CRiseFallAnalysisParameters;
    riseFallParameters->DeleteAlarmParameters();
    riseFallParameters->ClearRanges();
    riseFallParameters->AddRange(CRiseFallRange());
    m_pRiseFall->SetParameters(riseFallParameters);
}

// Defined here because the header only forward-declares the inner analysis, and unique_ptr needs
// the complete type to delete it.
CQIAnalysisResults::~CQIAnalysisResults() = default;

// The whole run and all selectable probes: no zoom and probe -1.
int CQIAnalysisResults::Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters, int)
{
    return CalculateInternal(run, nullptr, -1, items, parameters);
}

int CQIAnalysisResults::CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                                      CAnalysisParameters* parameters, int)
{
    return CalculateInternal(run, zoom, probe, items, parameters);
}

int CQIAnalysisResults::CalculateInternal(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                                          CAnalysisParameters* given)
{
    if (run == nullptr)
        return 0;
    // Parameters passed in take precedence over those found for the run; the cast below also
    // rejects parameters of another kind.
    CAnalysisParameters* found = given;
    if (found == nullptr)
        found = FindParameters(run, CQIAnalysis::kType, GetMeasurementType());
    const auto* parameters = dynamic_cast<const CQIAnalysisParameters*>(found);
    if (parameters == nullptr)
        return 0;

    // With a zoom the calculation is one whole-run zone; the zones of the parameters apply only
    // without it.
    CZoneCalculation zones;
    zones.SetCalculationType(CZoneCalculation::typeWholeRun);
    if (zoom == nullptr)
        zones = parameters->GetZoneCalculation();
    // For an inversion at 573, offsets of 23 and 27 give a band from 550 to 600.
    const double bottom = kInversion - parameters->GetLowTemperature().GetCelsius();
    const double top = kInversion + parameters->GetHighTemperature().GetCelsius();

    std::vector<unsigned> probes;
    SelectProbes(run, probe, probes);
    const int rows = static_cast<int>(probes.size());
    if (rows == 0)
        return 0;
    const int windows = GetZoneCount(run, &zones);
    bool tableReset = false;
    // A zoomed recalculation of the same shape keeps the existing table and overwrites only the
    // rows it computes; a calculation without zoom starts from default entries.
    if (zoom == nullptr || rows != m_nProbeCount || windows != m_nWindowCount) {
        ResetTable(rows, windows);
        tableReset = true;
    }
    m_nProbeCount = rows;
    m_nWindowCount = windows;
    // Start values that the first set rate replaces. Cooling rates are negative, so the slowest is
    // the largest: of -2 and -5 it is -2.
    double slowestHeating = kLargestDouble;
    double slowestCooling = -kLargestDouble;

    // With neither direction asked for, the call succeeds once the table has been sized.
    if (!(items & (itemHeating | itemCooling)))
        return 1;
    // Every entry lives in the first window: without one there is nowhere
    // to put the results.
    if (windows < 1)
        return 0;

    // The rates through the band.
    CRiseFallAnalysis& inner = *m_pRiseFall;
    inner.SetFlags(items & (itemHeating | itemCooling));
    // The run is handed over again whenever the table was reset, and also when the inner analysis
    // has none yet.
    if (tableReset || inner.GetVekfile() == nullptr)
        inner.SetVekfile(run);
    if (run->IsSeparateLoggerTabs())
        inner.SetWindow(zoom);
    auto* innerParameters = dynamic_cast<CRiseFallAnalysisParameters*>(inner.GetParameters());
    auto* innerResults = dynamic_cast<CRiseFallAnalysisResults*>(inner.GetResults());
    if (innerParameters == nullptr || innerResults == nullptr)
        return 0;
    CRiseFallRange band;
    band.SetLow(bottom);
    band.SetHigh(top);
    // The range and zones must be in place before the inner calculation, which takes them from its
    // parameters.
    innerParameters->SetRange(0, band);
    innerParameters->SetZoneCalculation(zones);
    inner.Calculate();
    // The inner rows cover every temperature probe; find each probe's row by
    // its run index, which also holds when one probe is calculated.
    std::vector<unsigned> innerProbes;
    innerResults->SelectProbes(run, -1, innerProbes);
    // Turns a run index into an inner row: with inner probes 1, 2 and 4, probe 4 is row 2. Gives
    // null for a probe the inner analysis does not cover.
    const auto innerEntry = [&](unsigned p) -> const CRiseFallResult* {
        const auto at = std::find(innerProbes.begin(), innerProbes.end(), p);
        if (at == innerProbes.end())
            return nullptr;
        return innerResults->GetResult(static_cast<int>(at - innerProbes.begin()), 0);
    };

    // The probes' indices, side by side (each reads its probe), up to the
    // first probe missing; their rows are filled in order below.
    struct SIndices
    {
        bool wanted = false;
        double heating = kUnsetValue;
        double cooling = kUnsetValue;
    };
    size_t present = 0;
    while (present < probes.size() && run->GetProbeResult(static_cast<int>(probes[present])) != nullptr)
        ++present;
    // One slot per probe. The wanted flags are set on this thread, and each worker then writes
    // only its own slot, so no locking is needed.
    std::vector<SIndices> indices(present);
    for (size_t i = 0; i < present; ++i) {
        const CProbeResult* trace = run->GetProbeResult(static_cast<int>(probes[i]));
        const CRiseFallResult* rates = innerEntry(probes[i]);
        indices[i].wanted = trace->IsEnabled() && trace->GetProbeType() != kDifferenceProbeType &&
                            rates != nullptr && !rates->IsPartial();
    }
    CWorkerPool& pool = CWorkerPool::Shared();
    // Done before the workers start, and only when more than one thread will read the probes.
    if (pool.GetThreadsFor(present) > 1)
        run->PrepareProbeCaches();
    pool.ForEach(present, [&](size_t i) {
        if (!indices[i].wanted)
            return;
        const CRiseFallResult* rates = innerEntry(probes[i]);
        // An index is computed only for a direction in which the inner analysis found a rate; the
        // other stays unset.
        ComputeIndices(run->GetProbeResult(static_cast<int>(probes[i])), parameters,
                       !IsUnsetValue(rates->GetRiseRate()), !IsUnsetValue(rates->GetFallRate()), indices[i].heating,
                       indices[i].cooling);
    });

    const bool relative = parameters->GetRelativeSlopes() != 0;
    for (int i = 0; i < rows; ++i) {
        const unsigned p = probes[static_cast<size_t>(i)];
        const CProbeResult* trace = run->GetProbeResult(static_cast<int>(p));
        // Rows before the missing probe stay filled. This return also keeps i within indices,
        // which holds only the probes ahead of the first missing one.
        if (trace == nullptr)
            return 0;
        if (!trace->IsEnabled() || trace->GetProbeType() == kDifferenceProbeType)
            continue;
        const CRiseFallResult* rates = innerEntry(p);
        if (rates == nullptr || rates->IsPartial())
            continue;
        CQIResult* entry = GetQIResult(i, 0);
        entry->SetValid(rates->IsValid());
        entry->SetHeatingRate(rates->GetRiseRate());
        entry->SetCoolingRate(rates->GetFallRate());
        const bool heatingSet = !IsUnsetValue(entry->GetHeatingRate());
        const bool coolingSet = !IsUnsetValue(entry->GetCoolingRate());
        if (heatingSet)
            slowestHeating = std::min(slowestHeating, entry->GetHeatingRate());
        if (coolingSet)
            slowestCooling = std::max(slowestCooling, entry->GetCoolingRate());
        entry->SetHeatingIndex(indices[static_cast<size_t>(i)].heating);
        entry->SetCoolingIndex(indices[static_cast<size_t>(i)].cooling);
        // With relative slopes the alarms must wait, as the indices may still be doubled below.
        if (!relative)
            RaiseAlarms(run, parameters, *entry, items, static_cast<int>(p));
    }

    if (relative) {
        for (int i = 0; i < rows; ++i) {
            const unsigned p = probes[static_cast<size_t>(i)];
            const CProbeResult* trace = run->GetProbeResult(static_cast<int>(p));
            if (trace == nullptr || !trace->IsEnabled() || trace->GetProbeType() == kDifferenceProbeType)
                continue;
            CQIResult* entry = GetQIResult(i, 0);
            if (!entry->IsValid())
                continue;
            // With a slowest heating rate of 3, a probe at 7 exceeds 6 and has its index doubled,
            // while one at exactly 6 does not.
            if (slowestHeating > 0.0 && entry->GetHeatingRate() > 2.0 * slowestHeating)
                entry->SetHeatingIndex(entry->GetHeatingIndex() * 2.0);
            // The signs are reversed for cooling: with a slowest rate of -2, a probe at -5 lies
            // below -4 and is doubled.
            if (slowestCooling < 0.0 && entry->GetCoolingRate() < 2.0 * slowestCooling)
                entry->SetCoolingIndex(entry->GetCoolingIndex() * 2.0);
            RaiseAlarms(run, parameters, *entry, items, static_cast<int>(p));
        }
    }
    return 1;
}

void CQIAnalysisResults::ComputeIndices(const CProbeResult* probe, const CQIAnalysisParameters* parameters,
                                        bool heating, bool cooling, double& heatingIndex, double& coolingIndex)
{
    // Set first, so every early return leaves both indices unset.
    heatingIndex = kUnsetValue;
    coolingIndex = kUnsetValue;
    if (probe == nullptr || parameters == nullptr || (!heating && !cooling))
        return;
    const int count = probe->GetSampleCount();
    double highest = 0.0;
    double lowest = 0.0;
    if (count <= 0 || !probe->GetRunsValueRange(highest, lowest))
        return;
    // A peak of 1000 stops the scans at 999.99, the margin allowing for a reading just short of
    // the maximum. A peak of 650 leaves the threshold at 700, which is never reached, so the scans
    // may run over the whole trace.
    const double threshold = std::max(kLowestPeakThreshold, highest - 0.01);
    const double bottom = kInversion - parameters->GetLowTemperature().GetCelsius();
    const double top = kInversion + parameters->GetHighTemperature().GetCelsius();
    const double width = top - bottom;
    // Rejects an empty, inverted or non-finite band, as the width is the divisor of the index.
    if (!std::isfinite(width) || width <= 0.0)
        return;

    // The values are read where they are stored.
    const CMeasurements* measurements = probe->GetMeasurements();
    // The span below covers count samples, so at least that many must be stored.
    if (measurements == nullptr || measurements->GetCount() < count)
        return;
    const std::span<const double> values(measurements->GetValuePointer(0), static_cast<size_t>(count));

    int heatingEnd = -1;
    if (heating) {
        const Passage up = FindPassage(values, 0, 1, bottom, top, threshold);
        if (up.found) {
            heatingIndex = SmoothnessIndex(values, up.bottom, up.top, width);
            heatingEnd = up.top;
        }
    }
    if (cooling) {
        // Cooling is searched backward from the last sample, so it looks like a rise and the same
        // routine serves both directions.
        const Passage down = FindPassage(values, count - 1, -1, bottom, top, threshold);
        // Cooling must reach the top later than heating did. When the trace stays under the
        // threshold, both scans can meet the same stretch, and this keeps one passage from
        // counting twice. The ends are swapped to pass them in ascending order.
        if (down.found && down.top > heatingEnd)
            coolingIndex = SmoothnessIndex(values, down.top, down.bottom, width);
    }
}

double CQIAnalysisResults::SmoothnessIndex(std::span<const double> values, int first, int last, double width)
{
    // Adds up the reversals and watches for a return across the inversion in the same walk. A
    // passage with no reversal scores 1.
    const int count = static_cast<int>(values.size());
    if (last < first || first < 0)
        return 1.0;
    last = std::min(last, count - 1);
    double previous = first + 1 < count ? values[static_cast<size_t>(first + 1)] - values[static_cast<size_t>(first)]
                                        : 0.0;
    double sum = 0.0;
    bool differenced = false;
    bool crossingNoted = false;
    bool startedBelow = false;
    bool turned = false;
    bool recrossed = false;
    for (int k = 1; first + k <= last; ++k) {
        const double value = values[static_cast<size_t>(first + k)];
        const double before = values[static_cast<size_t>(first + k - 1)];
        if (!IsValidValue(value) || !IsValidValue(before))
            continue;
        const double diff = value - before;
        // Each change of direction adds the mean size of the two steps around it. Steps of +10,
        // -4, +6 add 7 and then 5; over a width of 50 the sum of 12 gives 1 + 100 x 12 / 50 = 25.
        if (k >= 2) {
            if (previous > 0.0 && diff < 0.0)
                sum += (std::fabs(diff) + previous) / 2.0;
            else if (previous < 0.0 && diff > 0.0)
                sum += (std::fabs(previous) + diff) / 2.0;
        }
        previous = diff;
        differenced = true;

        // The first usable step only records on which side of the inversion the passage starts.
        // Later samples set turned once the other side is reached, and recrossed on coming back.
        // With 573, the samples 565, 571, 575, 572 count as recrossed. A sample exactly at the
        // inversion counts as having turned, not as a return.
        if (!crossingNoted) {
            crossingNoted = true;
            startedBelow = value < kInversion;
        } else if (startedBelow) {
            if (turned && value < kInversion)
                recrossed = true;
            if (value >= kInversion)
                turned = true;
        } else {
            if (turned && value > kInversion)
                recrossed = true;
            if (value <= kInversion)
                turned = true;
        }
    }
    // A passage of one sample, or one without two valid neighbours, counts as smooth.
    if (!differenced)
        return 1.0;
    const double index = 1.0 + 100.0 * sum / width;
    // The doubling applies once, however often the trace goes back.
    return recrossed ? index * 2.0 : index;
}

void CQIAnalysisResults::RaiseAlarms(CVekfile* run, const CQIAnalysisParameters* parameters, CQIResult& entry,
                                     unsigned items, int probe) const
{
    // Cleared before the early return, so flags from an earlier calculation do not survive when no
    // alarm is enabled.
    entry.ClearAlarmFlags();
    if (!parameters->HasEnabledAlarm())
        return;
    // In a multi-logger run the rules are matched against the offset probe number, while the alarm
    // itself carries the index within this run: probe 2 with an offset of 16 is matched as 18.
    const int globalProbe = run->IsMultiLoggerRun() ? probe + run->GetProbeIndexOffset(false) : probe;

    CAlarm alarm;
    alarm.SetSource(CAlarm::sourceAnalysis);
    alarm.SetAnalysisType(CQIAnalysis::kType);
    alarm.SetUnitKind(GetMeasurementType());
    alarm.SetFirstZone(-1);
    alarm.m_nProbe = probe;
    const CAnalysis* analysis = GetAnalysis();
    if (analysis != nullptr && !analysis->GetDescription().IsEmpty())
        alarm.SetAnalysisName(analysis->GetDescription());

    const double heatingRate = entry.GetHeatingRate();
    const double coolingRate = entry.GetCoolingRate();
    const double heatingIndex = entry.GetHeatingIndex();
    const double coolingIndex = entry.GetCoolingIndex();
    // A rate is checked only if its direction was asked for and a value exists; the index checks
    // depend on this as well.
    const bool heatingSet = (items & itemHeating) && !IsUnsetValue(heatingRate);
    const bool coolingSet = (items & itemCooling) && !IsUnsetValue(coolingRate);

    struct Check
    {
        unsigned id;
        int message;
        int format;
        bool raised;
        double measured;
        double limit;
    };
    // A time rule has no limit of its own: it takes the last numeric limit.
    double limit = 0.0;
    for (int k = 0; k < parameters->GetAlarmParametersCount(); ++k) {
        const CAlarmParameters* rule = parameters->GetAlarmParameters(k);
        if (rule == nullptr || !rule->GetActive() || !rule->AppliesToProbe(globalProbe))
            continue;
        // The sign of the entered limit is dropped, so -4 and 4 mean the same. The value carries
        // over between rules, which makes their order matter.
        if (rule->GetValueKind() != 1)
            limit = std::fabs(rule->GetDoubleValue());
        // The table is rebuilt for each rule because it holds that rule's limit. Cooling is
        // compared by size but reported with negative signs: a rate of -6 against a limit of 4
        // raises an alarm showing -6 and -4.
        const Check checks[] = {
            {CQIAnalysisParameters::alarmHeatingSlope, msgHeatingRateAbove, CAlarm::formatSlope,
             heatingSet && heatingRate > limit, heatingRate, limit},
            {CQIAnalysisParameters::alarmCoolingSlope, msgCoolingRateAbove, CAlarm::formatSlope,
             coolingSet && std::fabs(coolingRate) > limit, -std::fabs(coolingRate), -limit},
            {CQIAnalysisParameters::alarmHeatingIndex, msgHeatingIndexAbove, CAlarm::formatNumber,
             heatingSet && !IsUnsetValue(heatingIndex) && heatingIndex > limit, heatingIndex, limit},
            {CQIAnalysisParameters::alarmCoolingIndex, msgCoolingIndexAbove, CAlarm::formatNumber,
             coolingSet && !IsUnsetValue(coolingIndex) && coolingIndex > limit, coolingIndex, limit},
        };
        for (const Check& check : checks) {
            if (check.id != static_cast<unsigned>(rule->GetAlarmId()) || !check.raised)
                continue;
            // Flags add up over the rules, so the entry ends with every kind of alarm raised for
            // it.
            entry.AddAlarmFlags(check.id);
            // Each alarm starts from a copy of the common fields, so nothing set for one carries
            // into the next.
            CAlarm raised(alarm);
            raised.SetTextCode(check.message);
            raised.SetValueFormat(check.format);
            raised.SetMeasuredValue(check.measured);
            raised.SetLimit(check.limit);
            raised.SetAbove(1);
            RaiseAlarm(run, raised);
        }
    }
}
