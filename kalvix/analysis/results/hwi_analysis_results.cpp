#include "kalvix/analysis/results/hwi_analysis_results.h"

#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/foundation/worker_pool.h"
#include "kalvix/model/parameters/hwi_analysis_parameters.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/process/zone_calculation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Samples at or above this carry no reading.
constexpr double kKelvinOffset = 273.15;
constexpr double kMsPerHour = 3600000.0;

// The samples the sum passes over at once where none counts.
constexpr int kHwiStretch = 8;

// Whether the kHwiStretch readings from `values` on are all set samples (a
// NaN among them) and none above the threshold.
bool IsStretchAtOrBelow(const double* values, double threshold)
{
#if defined(__SSE2__)
    const __m128d unset = _mm_set1_pd(kUnsetNoReading);
    const __m128d level = _mm_set1_pd(threshold);
    __m128d out = _mm_setzero_pd();
    for (int k = 0; k < kHwiStretch; k += 2) {
        const __m128d v = _mm_loadu_pd(values + k);
        out = _mm_or_pd(out, _mm_or_pd(_mm_cmpge_pd(v, unset), _mm_cmpgt_pd(v, level)));
    }
    return _mm_movemask_pd(out) == 0;
#else
    bool none = true;
    for (int k = 0; k < kHwiStretch; ++k)
        none = none && !IsUnsetSample(values[k]) && !(values[k] > threshold);
    return none;
#endif
}

#if defined(__x86_64__) && defined(__GNUC__)
// From i on, passes over two stretches at a time while none of their
// readings is above the threshold and they end at or before `end`, for
// processors with AVX2 (checked when the program runs): where the first two
// that hold one begin.
__attribute__((target("avx2"))) int SkipTwoStretchesAtOrBelow(const double* values, int i, int end, double threshold)
{
    const __m256d level = _mm256_set1_pd(threshold);
    for (; i + 2 * kHwiStretch - 1 <= end; i += 2 * kHwiStretch) {
        const __m256d a = _mm256_or_pd(_mm256_cmp_pd(_mm256_loadu_pd(values + i), level, _CMP_GT_OQ),
                                       _mm256_cmp_pd(_mm256_loadu_pd(values + i + 4), level, _CMP_GT_OQ));
        const __m256d b = _mm256_or_pd(_mm256_cmp_pd(_mm256_loadu_pd(values + i + 8), level, _CMP_GT_OQ),
                                       _mm256_cmp_pd(_mm256_loadu_pd(values + i + 12), level, _CMP_GT_OQ));
        if (_mm256_movemask_pd(_mm256_or_pd(a, b)) != 0)
            break;
    }
    return i;
}

// Asked while the program starts, perhaps before the compiler's own start-up
// code has looked at the processor: hence the explicit look.
const bool kHwiWide = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

// From `from` on, passes over every stretch of kHwiStretch readings that
// IsStretchAtOrBelow takes while the stretch ends at or before `end`:
// where the first stretch that does not begins.
int SkipStretchesAtOrBelow(const double* values, int from, int end, double threshold)
{
    int i = from;
#if defined(__SSE2__)
    static_assert(kHwiStretch == 8, "four pairs a stretch");
    // Below the markers, a threshold no reading is above is also one no
    // marker is above: one comparison a reading.
    if (threshold < kUnsetNoReading) {
#if defined(__x86_64__) && defined(__GNUC__)
        if (kHwiWide)
            i = SkipTwoStretchesAtOrBelow(values, i, end, threshold);
#endif
        const __m128d level = _mm_set1_pd(threshold);
        for (; i + kHwiStretch - 1 <= end; i += kHwiStretch) {
            const __m128d a = _mm_or_pd(_mm_cmpgt_pd(_mm_loadu_pd(values + i), level),
                                        _mm_cmpgt_pd(_mm_loadu_pd(values + i + 2), level));
            const __m128d b = _mm_or_pd(_mm_cmpgt_pd(_mm_loadu_pd(values + i + 4), level),
                                        _mm_cmpgt_pd(_mm_loadu_pd(values + i + 6), level));
            if (_mm_movemask_pd(_mm_or_pd(a, b)) != 0)
                break;
        }
        return i;
    }
#endif
    while (i + kHwiStretch - 1 <= end && IsStretchAtOrBelow(values + i, threshold))
        i += kHwiStretch;
    return i;
}

enum HeatWorkMessageId { msgAbove = 33090, msgBelow = 33091 };

bool HasOven(const CVekfile* run)
{
    return run != nullptr && run->GetProcessFile() != nullptr && run->GetProcessFile()->GetOven() != nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// One entry
// ---------------------------------------------------------------------------

int CHWIResult::GetValue(unsigned /*kind*/, double& value) const
{
    value = m_dEquivalentTemperature;
    return 1;
}

// ---------------------------------------------------------------------------
// The results table
// ---------------------------------------------------------------------------

CHWIAnalysisResults::CHWIAnalysisResults(CAnalysis* analysis) : CTableAnalysisResults(analysis) {}

CHWIAnalysisResults::~CHWIAnalysisResults() = default;

void CHWIAnalysisResults::ResetTable(int probes, int windows)
{
    if (!ResetTableEntries(probes, windows))
        m_table.RemoveAll();
}

double CHWIAnalysisResults::ToWholeDegrees(double value)
{
    // Written with no decimals and read back in the C locale.
    char text[400];
    const auto written = std::to_chars(text, text + sizeof(text), value, std::chars_format::fixed, 0);
    if (written.ec != std::errc())
        return value;
    double rounded = value;
    std::from_chars(text, written.ptr, rounded);
    return rounded;
}

int CHWIAnalysisResults::Calculate(CVekfile* run, unsigned /*items*/, CAnalysisParameters* parameters, int /*extra*/)
{
    return CalculateInternal(run, nullptr, -1, parameters);
}

int CHWIAnalysisResults::CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned /*items*/,
                                       CAnalysisParameters* parameters, int /*extra*/)
{
    return CalculateInternal(run, zoom, probe, parameters);
}

int CHWIAnalysisResults::CalculateInternal(CVekfile* run, const CZoom* zoom, int probe, CAnalysisParameters* given)
{
    if (!HasOven(run))
        return 0;
    if (given == nullptr)
        given = FindParameters(run, CHWIAnalysis::kType, GetMeasurementType());
    const auto* parameters = dynamic_cast<const CHWIAnalysisParameters*>(given);
    if (parameters == nullptr)
        return 0;

    CZoneCalculation zones;
    zones.SetCalculationType(CZoneCalculation::typeWholeRun);
    if (zoom == nullptr)
        zones = parameters->GetZoneCalculation();
    const double threshold = parameters->GetThresholdTemperature().GetCelsius();

    std::vector<unsigned> probes;
    // No probe of this measurement type: nothing was calculated, so the
    // calculation does not report success.
    if (SelectProbes(run, probe, probes) <= 0)
        return 0;
    const int rows = static_cast<int>(probes.size());
    const int columns = GetZoneCount(run, &zones);
    const bool kept = zoom != nullptr && rows == m_table.GetRowCount() && columns == m_table.GetColumnCount();
    if (!kept)
        ResetTable(rows, columns);
    std::vector<CZoom> windows;
    if (!BuildCalculationWindows(run, &zones, zoom, windows, 0))
        return 0;

    // With loggers on separate tabs a live run extends the stored sums.
    const bool continuing = run->IsSeparateLoggerTabs();
    const CProduct* product = run->GetProcessFile()->GetProduct();
    const int alignMode = product != nullptr ? product->GetProbeAlignmentMode() : 0;
    const CAnalysis* analysis = GetAnalysis();
    const bool analysisEnabled = analysis == nullptr || analysis->IsEnabled();

    // The rows are summed side by side (each reads its probe and fills its
    // own entries); then, in the rows' order, the alarms and the entries go
    // in as one pass over the rows would put them.
    const int columnCount = static_cast<int>(windows.size());
    struct SSummed
    {
        CHWIResult entry;
        bool computed = false;   // else the empty entry, without alarms
    };
    std::vector<std::vector<SSummed>> summed(static_cast<size_t>(rows));
    CWorkerPool& pool = CWorkerPool::Shared();
    if (pool.GetThreadsFor(summed.size()) > 1)
        run->PrepareProbeCaches();
    pool.ForEach(summed.size(), [&](size_t r) {
        const int row = static_cast<int>(r);
        const int index = static_cast<int>(probes[r]);
        const CProbeResult* trace = run->GetProbeResult(index);
        std::vector<SSummed>& entries = summed[r];
        entries.resize(static_cast<size_t>(columnCount));
        if (trace == nullptr || !trace->IsEnabled())
            return;
        // Readings none of which lies above the threshold add no heat work
        // in any window (nor does a NaN, or a marker, which stands for the
        // reading before it): a window then keeps only its last set sample.
        const CMeasurements* values = trace->GetMeasurements();
        double lowestReading = 0.0;
        double highestReading = 0.0;
        const bool noneAbove = !continuing && values != nullptr &&
                               (!values->GetReadingsRange(lowestReading, highestReading) ||
                                !(highestReading > threshold));
        double last = kUnsetValue;
        for (int column = 0; column < columnCount; ++column) {
            CZoom window = windows[static_cast<size_t>(column)];
            if (continuing && alignMode != 0 && !run->IsOverlay()) {
                window.SetStartTime(window.GetStartTime() - trace->GetAlignmentOffset());
                window.SetEndTime(window.GetEndTime() - trace->GetAlignmentOffset());
            }
            int first = 0;
            int lastIndex = 0;
            if (!run->GetSampleRangeInZoom(trace, window, alignMode, first, lastIndex) ||
                (!continuing && first == 0 && lastIndex == 0))
                continue;

            double heatWork = 0.0;
            int valid = 0;
            const CHWIResult* stored = m_table.GetAt(row, column);
            if (continuing && kept && stored != nullptr && stored->IsValid()) {
                heatWork = stored->GetHeatWork();
                last = stored->GetLastValue();
                valid = 1;
            }
            bool above = false;
            // The values by index, the interval looked up once per segment.
            const int valueCount = values != nullptr ? values->GetCount() : 0;
            const double* data = valueCount > 0 ? values->GetValuePointer(0) : nullptr;
            // The interval in hours, divided once per segment (the same
            // quotient every sample of it would give).
            CMilliseconds interval;
            int intervalEnd = -1;
            double hours = 0.0;
            if (noneAbove) {
                for (int i = std::min(lastIndex, valueCount - 1); i >= std::max(first, 0); --i) {
                    if (!IsUnsetSample(data[i])) {
                        last = data[i];
                        valid = 1;
                        break;
                    }
                }
            }
            for (int i = noneAbove ? lastIndex + 1 : first; i <= lastIndex; ++i) {
                // A stretch of set samples none above the threshold adds
                // nothing: only its last reading is kept.
                if (i >= 0) {
                    const int skipped = SkipStretchesAtOrBelow(data, i, std::min(lastIndex, valueCount - 1), threshold);
                    if (skipped != i) {
                        i = skipped - 1;
                        last = data[i];
                        valid = 1;
                        continue;
                    }
                }
                double value = i >= 0 && i < valueCount ? data[i] : kSampleOutside;
                if (i > intervalEnd) {
                    trace->GetSampleIntervalRun(i, interval, intervalEnd);
                    hours = static_cast<double>(interval.GetMilliseconds()) / kMsPerHour;
                }
                if (IsUnsetSample(value)) {
                    value = last;
                } else {
                    last = value;
                    valid = 1;
                }
                if (value == kUnsetValue || !(value > threshold))
                    continue;
                above = true;
                const double kelvin = value + kKelvinOffset;
                if (kelvin != 0.0)
                    heatWork += std::exp(90.0 - 100000.0 / kelvin) * hours;
            }

            entries[static_cast<size_t>(column)].computed = true;
            CHWIResult& entry = entries[static_cast<size_t>(column)].entry;
            entry.SetHeatWork(heatWork);
            double equivalent = 0.0;
            if (heatWork > 0.0 && above && 90.0 - std::log(heatWork) != 0.0)
                equivalent = 100000.0 / (90.0 - std::log(heatWork)) - kKelvinOffset;
            entry.SetEquivalentTemperature(equivalent);
            entry.SetLastValue(last);
            entry.SetValid(valid);
        }
    });
    for (int row = 0; row < rows; ++row) {
        const int index = static_cast<int>(probes[static_cast<size_t>(row)]);
        const CProbeResult* trace = run->GetProbeResult(index);
        for (int column = 0; column < columnCount; ++column) {
            SSummed& done = summed[static_cast<size_t>(row)][static_cast<size_t>(column)];
            if (done.computed && analysisEnabled && trace->GetProbeType() != kDifferenceProbeType)
                RaiseAlarms(run, parameters, done.entry, index);
            m_table.SetAt(row, column, done.entry);
        }
    }
    return 1;
}

void CHWIAnalysisResults::RaiseAlarms(CVekfile* run, const CHWIAnalysisParameters* parameters, CHWIResult& entry,
                                      int probe)
{
    entry.ClearAlarmFlags();
    if (!parameters->HasAlarms())
        return;
    const int globalProbe = run->IsMultiLoggerRun() ? probe + run->GetProbeIndexOffset(false) : probe;

    CAlarm alarm;
    alarm.SetSource(CAlarm::sourceAnalysis);
    alarm.SetWarning(0);
    alarm.SetValueFormat(CAlarm::formatNumber);
    alarm.SetAnalysisType(CHWIAnalysis::kType);
    alarm.SetUnitKind(GetMeasurementType());
    alarm.m_nProbe = probe;
    const CAnalysis* analysis = GetAnalysis();
    if (analysis != nullptr && !analysis->GetDescription().IsEmpty())
        alarm.SetAnalysisName(analysis->GetDescription());

    double equivalent = entry.GetEquivalentTemperature();
    const bool set = equivalent != kUnsetValue;
    double limit = 0.0;
    for (int i = 0; i < parameters->GetAlarmParametersCount(); ++i) {
        const CAlarmParameters* rule = parameters->GetAlarmParameters(i);
        if (rule == nullptr || !rule->GetActive() || !rule->AppliesToProbe(globalProbe))
            continue;
        if (rule->GetValueKind() == CAlarmParameters::kindDouble)
            limit = rule->GetDoubleValue();
        equivalent = ToWholeDegrees(equivalent);
        limit = ToWholeDegrees(limit);
        const bool aboveRule = rule->GetAlarmId() == static_cast<int>(alarmAbove);
        if (!set || (aboveRule ? !(equivalent > limit) : !(limit > equivalent)))
            continue;
        entry.AddAlarmFlags(aboveRule ? alarmAbove : alarmBelow);
        CAlarm raised(alarm);
        raised.SetTextCode(aboveRule ? msgAbove : msgBelow);
        raised.SetMeasuredValue(equivalent);
        raised.SetLimit(limit);
        raised.SetAbove(aboveRule ? 1 : 0);
        RaiseAlarm(run, raised);
    }
}
