#include "kalvix/analysis/results/f0_analysis_results.h"

#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/foundation/maths/block_exp.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/worker_pool.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/process/zone_calculation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace {

// A lethal rate this large, an F value above this many milliseconds or more
// decimal reductions than this overflow: the value becomes unset.
constexpr double kRateOverflow = 1e20;
constexpr double kFValueOverflow = 6e10;
constexpr double kReductionsOverflow = 1e6;

double RoundedMinutes(double milliseconds)
{
    return RoundToDecimals(MillisecondsToMinutes(milliseconds), 2);
}

// The lethal rate 10^((T - reference) / z) of readings T, as
// e^((T - reference) ln 10 / z).
CReadingExp LethalRates(double reference, double z)
{
    return CReadingExp(reference, std::log(10.0) / z);
}

// The rule filter shared by the alarm check and the grids' limit test: the
// probe's global index, the set filter, and for each active rule that
// applies the latest number limit and time limit seen so far. visit returns
// true to stop. Nothing is visited when no rule is active, for an overlay
// without base run or, with alarms per set off, for a set of type code 10
// other than the selected one.
template <class Visit>
void ForEachApplicableRule(const CVekfile* run, const CF0AnalysisParameters* parameters, int probe, int set,
                           Visit visit)
{
    if (run == nullptr || parameters == nullptr || !parameters->HasActiveAlarmParameters())
        return;
    const CVekfile* base = run->GetBaseRun();
    if (run->IsOverlay() && base == nullptr)
        return;
    const bool cookValue = parameters->GetType() == CF0AnalysisParameters::kCookValueTypeCode;
    const int perSet = parameters->GetAlarmsPerSet();
    if (!cookValue && !perSet && set != parameters->GetSelectedSet())
        return;
    const int globalProbe = base != nullptr ? probe + run->GetProbeIndexOffset(false) : probe;
    const int levelOfSet = cookValue ? -1 : set;
    double numberLimit = 0.0;
    CMilliseconds timeLimit(0);
    for (int k = 0; k < parameters->GetAlarmParametersCount(); ++k) {
        const CAlarmParameters* rule = parameters->GetAlarmParameters(k);
        if (rule == nullptr || !rule->GetActive() || !rule->AppliesToProbe(globalProbe))
            continue;
        if (perSet && rule->GetLevelIndex() != levelOfSet && rule->GetLevelIndex() != -1)
            continue;
        if (rule->IsDoubleKind())
            numberLimit = rule->GetDoubleValue();
        else
            timeLimit = rule->GetTimeValue();
        if (visit(*rule, numberLimit, timeLimit))
            return;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Entry

CF0Result::CF0Result() : m_fTime(kUnsetTime), m_dDecimalReductions(kUnsetValue), m_dLastTemperature(kUnsetValue) {}

int CF0Result::GetValue(unsigned kind, double& value) const
{
    switch (kind) {
    case valueFTime:
        value = m_fTime.GetMillisecondsAsDouble();
        return 1;
    case valueDecimalReductions:
        value = m_dDecimalReductions;
        return 1;
    default:
        value = kUnsetValue;
        return 0;
    }
}

double CF0Result::GetFRatio(const CMilliseconds& time) const
{
    if (time.GetMilliseconds() == 0 || IsTimeUnset(m_fTime))
        return 0.0;
    return m_fTime.GetMillisecondsAsDouble() / time.GetMillisecondsAsDouble();
}

// ---------------------------------------------------------------------------
// Results

struct CF0AnalysisResults::EntryInput
{
    CVekfile* run = nullptr;
    const CProbeResult* probe = nullptr;
    CProbeResult* fTrace = nullptr;
    CProbeResult* reductionTrace = nullptr;
    // The stored entry a live run continues from; none otherwise.
    CF0Result* stored = nullptr;
    CZoom window;
    int windowIndex = 0;
    unsigned flags = 0;
    int alignMode = 0;
    bool live = false;
    bool rebuilt = false;
    bool overlay = false;
    double reference = 0.0;
    double z = 0.0;
    double d = 0.0;
    // The lethal rates of the set's readings.
    const CReadingExp* lethalRates = nullptr;
};

// A calculation over a finished run whose tables were rebuilt leaves its
// traces to be written when asked for: the run, the probes of the rows, the
// windows and per set the reference temperature, z and D, and which probe
// and set still wait (row-major, probe by probe).
struct CF0AnalysisResults::DeferredTraces
{
    CVekfile* run = nullptr;
    std::vector<unsigned> selection;
    std::vector<CZoom> windows;
    std::vector<double> reference;
    std::vector<double> z;
    std::vector<double> d;
    std::vector<CReadingExp> lethalRates;
    unsigned flags = 0;
    int alignMode = 0;
    bool overlay = false;
    std::vector<char> waiting;
};

CF0AnalysisResults::CF0AnalysisResults(CAnalysis* analysis) : CTableAnalysisResults(analysis) {}

CF0AnalysisResults::~CF0AnalysisResults() = default;

int CF0AnalysisResults::Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters, int)
{
    return CalculateLethality(run, nullptr, -1, items, parameters);
}

int CF0AnalysisResults::CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                                      CAnalysisParameters* parameters, int)
{
    return CalculateLethality(run, zoom, probe, items, parameters);
}

CProbeResult* CF0AnalysisResults::GetFTrace(int probe, int set)
{
    WriteDeferredTraces(probe, set);
    return m_fTraces.GetAt(probe, set);
}

const CProbeResult* CF0AnalysisResults::GetFTrace(int probe, int set) const
{
    WriteDeferredTraces(probe, set);
    return m_fTraces.GetAt(probe, set);
}

CProbeResult* CF0AnalysisResults::GetDecimalReductionTrace(int probe, int set)
{
    WriteDeferredTraces(probe, set);
    return m_reductionTraces.GetAt(probe, set);
}

const CProbeResult* CF0AnalysisResults::GetDecimalReductionTrace(int probe, int set) const
{
    WriteDeferredTraces(probe, set);
    return m_reductionTraces.GetAt(probe, set);
}

void CF0AnalysisResults::WriteDeferredTraces(int probe, int set) const
{
    DeferredTraces* deferred = m_deferred.get();
    if (deferred == nullptr || probe < 0 || set < 0 || set >= static_cast<int>(deferred->reference.size()) ||
        set >= static_cast<int>(deferred->lethalRates.size()) ||
        probe >= static_cast<int>(deferred->selection.size()))
        return;
    const std::size_t at = static_cast<std::size_t>(probe) * deferred->reference.size() + static_cast<std::size_t>(set);
    if (!deferred->waiting[at])
        return;
    deferred->waiting[at] = 0;
    const CProbeResult* trace =
        deferred->run->GetProbeResult(static_cast<int>(deferred->selection[static_cast<std::size_t>(probe)]));
    if (trace == nullptr || !trace->IsEnabled())
        return;
    EntryInput input;
    input.run = deferred->run;
    input.probe = trace;
    input.flags = deferred->flags;
    input.alignMode = deferred->alignMode;
    input.rebuilt = true;
    input.overlay = deferred->overlay;
    input.reference = deferred->reference[static_cast<std::size_t>(set)];
    input.z = deferred->z[static_cast<std::size_t>(set)];
    input.d = deferred->d[static_cast<std::size_t>(set)];
    input.lethalRates = &deferred->lethalRates[static_cast<std::size_t>(set)];
    input.fTrace = m_fTraces.GetAt(probe, set);
    input.reductionTrace = (deferred->flags & flagDecimalReductions) != 0 ? m_reductionTraces.GetAt(probe, set) : nullptr;
    // The windows in the calculation's order, their entries as it found them.
    for (std::size_t w = 0; w < deferred->windows.size(); ++w) {
        input.window = deferred->windows[w];
        input.windowIndex = static_cast<int>(w);
        CF0Result entry;
        CalculateEntry(input, entry);
    }
}

void CF0AnalysisResults::WriteAllDeferredTraces() const
{
    if (m_deferred == nullptr)
        return;
    const int probes = static_cast<int>(m_deferred->selection.size());
    const int sets = static_cast<int>(m_deferred->reference.size());
    for (int p = 0; p < probes; ++p)
        for (int s = 0; s < sets; ++s)
            WriteDeferredTraces(p, s);
    m_deferred.reset();
}

namespace {

// The trace starts afresh but keeps the storage of its values (emptied), so
// that calculating again does not take new memory for every trace.
void F0ResetKeepingStorage(CProbeResult& trace)
{
    CMeasurements kept;
    if (CMeasurements* values = trace.GetMeasurements())
        kept.Swap(*values);
    kept.RemoveAll();
    trace = CProbeResult();
    if (CMeasurements* values = trace.GetMeasurements())
        values->Swap(kept);
}

} // namespace

void CF0AnalysisResults::ResizeTables(int probes, int windows, int sets)
{
    m_deferred.reset();
    if (!ResetTableEntries(probes, windows, sets)) {
        // Nothing to calculate: no entry of an earlier calculation stays.
        m_table.RemoveAll();
        m_fTraces.RemoveAll();
        m_reductionTraces.RemoveAll();
        return;
    }
    m_fTraces.SetSize(probes, sets);
    m_reductionTraces.SetSize(probes, sets);
    for (int a = 0; a < probes; ++a) {
        for (int c = 0; c < sets; ++c) {
            F0ResetKeepingStorage(*m_fTraces.GetAt(a, c));
            F0ResetKeepingStorage(*m_reductionTraces.GetAt(a, c));
        }
    }
}

namespace {

// The trace takes the probe's description and time base when the tables
// were rebuilt, else only the probe's segments it does not have yet.
void FollowTimeBase(CProbeResult& trace, const CProbeResult& probe, bool rebuilt)
{
    int from = trace.GetSampleIntervalCount();
    if (rebuilt) {
        trace.CProbe::operator=(probe);
        trace.SetProbeNumber(probe.GetProbeNumber());
        trace.SetEnabled(probe.IsEnabled());
        trace.SetStartTime(CMilliseconds(0));
        trace.SetAlignmentOffset(probe.GetAlignmentOffset());
        from = 0;
    }
    for (int k = from; k < probe.GetSampleIntervalCount(); ++k)
        trace.AddSampleInterval(probe.GetSampleIntervalSegment(k));
}

// Sizes the trace to count values. The calculation writes written..count-1
// itself: of the values added, those before written are 0 (before first
// kUnsetValue when clearBefore), the others are left for the calculation.
void SizeTrace(CProbeResult& trace, int count, int first, int written, bool clearBefore)
{
    CMeasurements* values = trace.GetMeasurements();
    if (values == nullptr)
        return;
    const int kept = values->GetCount() < count ? values->GetCount() : count;
    values->SetSizeForOverwrite(count);
    double* data = count > 0 ? values->GetValuePointer(0) : nullptr;
    const int zeroTo = written < count ? (written > kept ? written : kept) : count;
    for (int i = kept; i < zeroTo; ++i)
        data[i] = 0.0;
    if (clearBefore)
        for (int i = 0; i < first && i < count; ++i)
            data[i] = kUnsetValue;
}

// The values of a trace that holds at least last + 1 of them, or null.
double* F0TraceValues(CProbeResult* trace, int last)
{
    CMeasurements* values = trace != nullptr ? trace->GetMeasurements() : nullptr;
    if (values == nullptr || last < 0 || values->GetCount() <= last)
        return nullptr;
    return values->GetValuePointer(0);
}

// The running sums of one entry.
struct F0Sums
{
    double f = 0.0;
    double r = 0.0;
    double lastRate = 0.0;
    double sum = 0.0;
};

// A quarter of the gap between a sum v >= 0 and the next number above it:
// adding a value no larger (rounded as it may be) leaves the sum as it is.
// 0 for a sum of 0 or below the normal numbers (or not finite).
double F0UnnoticedAddition(double v)
{
    if (!(v > 0.0) || !std::isfinite(v))
        return 0.0;
    // The power of two at or below v, whose gap to the next is 2^-52 of it.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    bits &= 0x7FF0000000000000ULL;
    double power = 0.0;
    std::memcpy(&power, &bits, sizeof power);
    return power * 0x1p-54;
}

// Adds n samples that lie strictly between the window's first and last
// sample of a finished run, every one a reading on one interval dt > 0, to
// the sums at once: the sum of their lethal rates (in four lanes). The
// rates are never negative, so the F value and the trapezoid only grow and
// their overflows show in the totals; an F value that is unset (it
// overflowed) stays so while the trapezoid goes on. Where the sums have
// grown so large that the block's rates, bounded by its highest reading's,
// would leave them as they are, only the last rate is taken (readings
// cooling down after a hot stretch). False, with nothing changed, when a
// value is no reading or lies beyond the rates' tables (a NaN too) or the
// rates reach their overflow: the caller takes those samples one by one.
bool F0AddReadings(const double* x, int n, const CReadingExp& lethalRates, double dt, double d, bool reductions,
                   F0Sums& sums)
{
    const bool trapezoid = d > 0.0 && reductions;
    // The sum of the rates below which the block leaves both sums (those
    // that go on) as they are: dt times it leaves the F value, and dt times
    // the last rate and twice it the trapezoid; below the rates' overflow
    // in any case.
    double unnoticed = kRateOverflow;
    if (!IsUnsetValue(sums.f))
        unnoticed = std::min(unnoticed, F0UnnoticedAddition(sums.f) / dt);
    if (trapezoid)
        unnoticed = std::min(unnoticed, (F0UnnoticedAddition(sums.sum) / dt - sums.lastRate) / 2.0);
    double newest = 0.0;
    // The rate of the reading before the block (the trapezoid's) tells
    // whether its first readings may be low enough.
    const bool mayBeLow = !trapezoid || 2.0 * n * sums.lastRate < unnoticed;
    if (unnoticed > 0.0 && mayBeLow && lethalRates.SumHeldBelow(x, n, unnoticed, newest)) {
        if (trapezoid) {
            sums.lastRate = newest;
            const double reduced = sums.sum / d;
            if (!IsUnsetValue(sums.r) && reduced > sums.r)
                sums.r = reduced > kReductionsOverflow ? kUnsetValue : reduced;
        }
        return true;
    }
    double rates = 0.0;
    // No rate is above the sum.
    if (!lethalRates.SumHeld(x, n, rates, newest) || !(rates < kRateOverflow))
        return false;
    if (trapezoid) {
        // Every rate twice but the block's last, and the one before it.
        sums.sum += dt * (sums.lastRate + (2.0 * rates - newest)) / 2.0;
        sums.lastRate = newest;
        const double reduced = sums.sum / d;
        if (!IsUnsetValue(sums.r) && reduced > sums.r)
            sums.r = reduced > kReductionsOverflow ? kUnsetValue : reduced;
    }
    if (!IsUnsetValue(sums.f)) {
        sums.f += dt * rates;
        if (sums.f > kFValueOverflow) {
            sums.r = kUnsetValue;
            sums.f = kUnsetValue;
        }
    }
    return true;
}

} // namespace

int CF0AnalysisResults::CalculateLethality(CVekfile* run, const CZoom* window, int probe, unsigned flags,
                                           CAnalysisParameters* given)
{
    const COven* oven = RunOven(run);
    if (flags == 0 || oven == nullptr)
        return 0;
    CAnalysis* analysis = GetAnalysis();
    CAnalysisParameters* found = given;
    if (found == nullptr)
        found = FindParameters(run, analysis != nullptr ? analysis->GetType() : CF0Analysis::kType,
                               GetMeasurementType());
    const auto* parameters = dynamic_cast<const CF0AnalysisParameters*>(found);
    if (parameters == nullptr)
        return 0;

    CZoneCalculation zones;
    if (window == nullptr)
        zones = parameters->GetZoneCalculation();
    const int zoneType = zones.GetCalculationType();
    int rangeZone = -1;
    if (zoneType == CZoneCalculation::typeRanges) {
        int first = 0;
        int last = 0;
        zones.GetRange(first, last, 0);
        rangeZone = oven->GetHeatedZoneIndex(first) - 1;
    }

    std::vector<unsigned> selection;
    if (SelectProbes(run, probe, selection) == 0 || selection.empty())
        return 0;
    const int probes = static_cast<int>(selection.size());
    const int windowCount = GetZoneCount(run, &zones);
    const bool live = run->IsRealTimeRun();
    const int sets = parameters->GetLethalityParametersCount();
    bool rebuilt = false;
    if (window == nullptr || m_table.GetSize1() != probes || m_table.GetSize2() != windowCount ||
        m_table.GetSize3() != sets) {
        rebuilt = true;
        ResizeTables(probes, windowCount, sets);
    } else {
        // The traces continue from what the earlier calculation wrote.
        WriteAllDeferredTraces();
    }
    std::vector<CZoom> windows;
    if (!BuildCalculationWindows(run, &zones, window, windows, zones.GetLiveRunOption()))
        return 0;
    // A finished run's traces start afresh here: they are written when
    // asked for.
    const bool deferTraces = rebuilt && !live;
    if (deferTraces) {
        m_deferred = std::make_unique<DeferredTraces>();
        m_deferred->run = run;
        m_deferred->selection = selection;
        m_deferred->windows = windows;
        m_deferred->flags = flags;
        for (int s = 0; s < sets; ++s) {
            m_deferred->reference.push_back(parameters->GetReferenceTemperature(s).GetCelsius());
            m_deferred->z.push_back(parameters->GetZValue(s).GetCelsius());
            m_deferred->d.push_back(parameters->GetDValue(s).GetMillisecondsAsDouble());
        }
        m_deferred->waiting.assign(static_cast<std::size_t>(probes) * static_cast<std::size_t>(sets), 1);
    }

    const CProduct* product = run->GetProcessFile()->GetProduct();
    const int checkAlarms = analysis == nullptr || analysis->IsEnabled();

    EntryInput input;
    input.run = run;
    input.flags = flags;
    input.alignMode = product != nullptr ? product->GetProbeAlignmentMode() : 0;
    input.live = live;
    input.rebuilt = rebuilt;
    input.overlay = run->IsOverlay();
    if (m_deferred != nullptr) {
        m_deferred->alignMode = input.alignMode;
        m_deferred->overlay = input.overlay;
    }
    // The lethal rates of every set, for every probe.
    std::vector<CReadingExp> lethalRates;
    for (int s = 0; s < sets; ++s)
        lethalRates.push_back(LethalRates(parameters->GetReferenceTemperature(s).GetCelsius(),
                                          parameters->GetZValue(s).GetCelsius()));

    // The probes up to the first one missing are calculated side by side
    // (each reads its probe and writes its own traces and entries); then, in
    // the probes' order, the alarms and the entries go in as one pass over
    // the probes would put them.
    struct SCalculated
    {
        CF0Result entry;
        bool calculated = false;
    };
    const int windowTotal = static_cast<int>(windows.size());
    size_t present = 0;
    while (present < selection.size() && run->GetProbeResult(static_cast<int>(selection[present])) != nullptr)
        ++present;
    std::vector<std::vector<SCalculated>> calculated(present);
    CWorkerPool& pool = CWorkerPool::Shared();
    if (pool.GetThreadsFor(present) > 1)
        run->PrepareProbeCaches();
    pool.ForEach(present, [&](size_t probeRow) {
        const int p = static_cast<int>(probeRow);
        const CProbeResult* trace = run->GetProbeResult(static_cast<int>(selection[probeRow]));
        EntryInput own = input;
        own.probe = trace;
        const bool enabled = trace->IsEnabled() != 0;
        std::vector<SCalculated>& entries = calculated[probeRow];
        entries.resize(static_cast<size_t>(sets) * static_cast<size_t>(windowTotal));
        for (int s = 0; s < sets; ++s) {
            own.reference = parameters->GetReferenceTemperature(s).GetCelsius();
            own.z = parameters->GetZValue(s).GetCelsius();
            own.d = parameters->GetDValue(s).GetMillisecondsAsDouble();
            own.lethalRates = &lethalRates[static_cast<std::size_t>(s)];
            own.fTrace = m_fTraces.GetAt(p, s);
            own.reductionTrace = m_reductionTraces.GetAt(p, s);
            if (own.fTrace != nullptr)
                FollowTimeBase(*own.fTrace, *trace, rebuilt);
            if (own.reductionTrace != nullptr) {
                FollowTimeBase(*own.reductionTrace, *trace, rebuilt);
                // Without decimal reductions among the items the trace
                // holds no values.
                if ((flags & flagDecimalReductions) == 0) {
                    if (CMeasurements* values = own.reductionTrace->GetMeasurements())
                        values->RemoveAll();
                    own.reductionTrace = nullptr;
                }
            }
            if (deferTraces) {
                own.fTrace = nullptr;
                own.reductionTrace = nullptr;
            }
            if (!enabled)
                continue;
            for (int w = 0; w < windowTotal; ++w) {
                SCalculated& done = entries[static_cast<size_t>(s) * static_cast<size_t>(windowTotal) +
                                            static_cast<size_t>(w)];
                own.stored = live ? m_table.GetAt(p, w, s) : nullptr;
                own.window = windows[static_cast<size_t>(w)];
                own.windowIndex = w;
                done.calculated = CalculateEntry(own, done.entry) != 0;
                if (!done.calculated)
                    done.entry = CF0Result();
            }
        }
    });
    // The traces left for later take the same rates.
    if (m_deferred != nullptr)
        m_deferred->lethalRates = std::move(lethalRates);
    for (size_t probeRow = 0; probeRow < present; ++probeRow) {
        const int p = static_cast<int>(probeRow);
        const int index = static_cast<int>(selection[probeRow]);
        const CProbeResult* trace = run->GetProbeResult(index);
        for (int s = 0; s < sets; ++s) {
            for (int w = 0; w < windowTotal; ++w) {
                SCalculated& done = calculated[probeRow][static_cast<size_t>(s) * static_cast<size_t>(windowTotal) +
                                                          static_cast<size_t>(w)];
                if (done.calculated && checkAlarms && trace->GetProbeType() != kDifferenceProbeType) {
                    const int alarmZone = zoneType == CZoneCalculation::typeRanges  ? rangeZone
                                          : zoneType == CZoneCalculation::typePerZone ? w
                                                                                       : -1;
                    CheckAlarms(run, parameters, done.entry, flags, index, alarmZone, s);
                }
                m_table.SetAt(p, w, s, done.entry);
            }
        }
    }
    return present == selection.size() ? 1 : 0;
}

namespace {

// The sample range of a probe in an entry's window, which a live run
// aligned by probe moves back by the probe's alignment; false when the
// window holds no sample (a finished run's empty range included).
bool F0SampleRange(const CVekfile& run, const CProbeResult& probe, const CZoom& given, int alignMode, bool live,
                   bool overlay, int& first, int& last)
{
    CZoom window(given);
    if (live && alignMode != 0 && !overlay) {
        window.SetStartTime(window.GetStartTime() - probe.GetAlignmentOffset());
        window.SetEndTime(window.GetEndTime() - probe.GetAlignmentOffset());
    }
    first = 0;
    last = 0;
    if (!run.GetSampleRangeInZoom(&probe, window, alignMode, first, last))
        return false;
    return !(first == 0 && last == 0 && !live);
}

// The sums a stored entry continues from (the decimal reductions' only
// with them among the items), and its last temperature; nothing without a
// valid stored entry.
void F0StartFromStored(const CF0Result* stored, bool reductions, F0Sums& sums, double& temperature)
{
    if (stored == nullptr || !stored->IsValid())
        return;
    sums.f = stored->GetFValue();
    temperature = stored->GetLastTemperature();
    if (reductions) {
        sums.lastRate = stored->GetLastRate();
        sums.sum = stored->GetTrapezoidSum();
        sums.r = stored->GetRunningDecimalReductions();
    }
}

// The time the trapezoid of the decimal reductions spans from the sample
// before `index` to it: that sample's interval where its segment goes on at
// this sample (the interval changed there, or an imported file missed a
// reading between them), 0 across a gap in the recording, which the
// trapezoid does not bridge.
double F0TrapezoidWidth(const CProbeResult& probe, int index)
{
    CMilliseconds before;
    CMilliseconds previousTime;
    CMilliseconds time;
    if (index <= 0 || !probe.GetSampleInterval(index - 1, before) || !probe.GetSampleTime(index - 1, previousTime) ||
        !probe.GetSampleTime(index, time))
        return 0.0;
    return previousTime.GetMilliseconds() + before.GetMilliseconds() == time.GetMilliseconds()
               ? before.GetMillisecondsAsDouble()
               : 0.0;
}

// The temperature in force, the interval and the trapezoid's width of
// every sample of a block (the calls, before the rates and the sums):
// temperatures holds the temperature a sample is rated at, the reference
// for a sample not rated. Inside a run of samples on one interval the
// trapezoid spans that interval; at the first sample of a run (stepFirst)
// it spans the time from the sample before.
[[gnu::always_inline]] inline void F0BlockTemperatures(const CProbeResult& probe, const double* data,
                                                       int valueCount, int blockFirst, int blockLast,
                                                       double reference, double z, CF0Result* stored,
                                                       double& temperature, CMilliseconds& step, int& stepEnd,
                                                       int& stepFirst, double* temperatures, double* intervals,
                                                       double* widths, bool* rated)
{
    for (int i = blockFirst; i <= blockLast; ++i) {
        if (stored == nullptr && i >= 0 && i > stepFirst && i <= stepEnd && i < valueCount) {
            // The stored readings on one interval from here: the same
            // values in a loop without calls or checks of its own.
            const int end = std::min({blockLast, stepEnd, valueCount - 1});
            const double dt = step.GetMillisecondsAsDouble();
            const bool zPositive = z > 0.0;
            for (; i <= end; ++i) {
                const int k = i - blockFirst;
                const double x = data[i];
                temperature = x < kMeasurementNoReading ? x : temperature;
                intervals[k] = dt;
                widths[k] = dt;
                rated[k] = zPositive && !IsUnsetValue(temperature);
                temperatures[k] = rated[k] ? temperature : reference;
            }
            if (i > blockLast)
                break;
        }
        const int k = i - blockFirst;
        const double x = i >= 0 && i < valueCount ? data[i] : 0.0;
        if (x < kMeasurementNoReading) {
            temperature = x;
            if (stored != nullptr)
                stored->SetLastTemperature(x);
        }
        if (i > stepEnd) {
            probe.GetSampleIntervalRun(i, step, stepEnd);
            stepFirst = i;
        }
        intervals[k] = step.GetMillisecondsAsDouble();
        widths[k] = i == stepFirst ? F0TrapezoidWidth(probe, i) : intervals[k];
        rated[k] = z > 0.0 && !IsUnsetValue(temperature);
        temperatures[k] = rated[k] ? temperature : reference;
    }
}

// The common stretch from sample i to end in a loop of its own that keeps
// the sums in registers: between the first and the last sample, with both
// traces and the decimal reductions, while the values are set and the rates
// below their overflow. The same operations in the same order as the full
// step, which takes every other sample. The F trace takes the F value less
// back times the sample's own weight (see RunningFValue). Returns the sample
// the full step goes on with. The sums the stretch takes: while the
// decimal reductions and the F value are set, all of them; once the
// reductions have overflowed (unset) the F value and the trapezoid; once
// the F value has too, the trapezoid alone, which the entry keeps.
enum class F0Stretch { reducing, fValue, trapezoid };

template <F0Stretch Sums>
[[gnu::always_inline]] inline int F0SteadyStretch(int i, int end, int blockFirst, const double* rates,
                                                  const double* intervals, const double* widths, const bool* rated,
                                                  double d, double back,
                                                  double& f, double& r, double& lastRate, double& sum,
                                                  double* fValues, double* reductionValues)
{
    for (; i <= end; ++i) {
        const int k = i - blockFirst;
        const double rate = rates[k];
        if (!rated[k] || rate >= kRateOverflow)
            break;
        const double dt = intervals[k];
        const double previous = lastRate;
        lastRate = rate;
        sum += widths[k] * (previous + rate) / 2.0;
        if constexpr (Sums == F0Stretch::reducing) {
            const double reduced = sum / d;
            if (reduced > r)
                r = reduced > kReductionsOverflow ? kUnsetValue : reduced;
        }
        if constexpr (Sums != F0Stretch::trapezoid) {
            f += dt * rate;
            if (f > kFValueOverflow) {
                r = kUnsetValue;
                f = kUnsetValue;
            }
        }
        if (fValues != nullptr) {
            fValues[i] = IsUnsetValue(f) ? f : f - back * dt * rate;
            reductionValues[i] = r;
        }
        if constexpr (Sums == F0Stretch::reducing) {
            if (IsUnsetValue(r))
                return i + 1;
        } else if constexpr (Sums == F0Stretch::fValue) {
            if (IsUnsetValue(f))
                return i + 1;
        }
    }
    return i;
}

// The full step of one rated sample: the trapezoid of the decimal
// reductions (from the second sample, or continued) and the F value, the
// first and last samples of a finished run (and the first of a rebuilt live
// run) at half weight.
[[gnu::always_inline]] inline void F0FullStep(int i, int first, int last, double rate, double dt, double width, double d,
                                              bool reductions, bool live, bool rebuilt, bool continued, double& f,
                                              double& r, double& lastRate, double& sum)
{
    if (rate >= kRateOverflow) {
        r = kUnsetValue;
        f = kUnsetValue;
        return;
    }
    if (d > 0.0 && reductions) {
        const double previous = lastRate;
        lastRate = rate;
        if (i > first || continued) {
            sum += width * (previous + rate) / 2.0;
            const double reduced = sum / d;
            if (!IsUnsetValue(r) && reduced > r)
                r = reduced > kReductionsOverflow ? kUnsetValue : reduced;
        }
    }
    double weight = rate;
    if (!live && (i == first || i == last))
        weight = rate / 2.0;
    else if (live && rebuilt && i == first)
        weight = rate / 2.0;
    if (!IsUnsetValue(f)) {
        f += dt * weight;
        if (f > kFValueOverflow) {
            r = kUnsetValue;
            f = kUnsetValue;
        }
    }
}

// The running F value a trace shows at a sample. A finished run weighs
// every sample by its interval, the first and the last at half weight,
// which is the trapezoid rule: the lethality up to a sample is then the F
// value with that sample at half weight, as if the window ended there (0 at
// the first sample, the final F value at the last). The F value so far has
// the sample at full weight except at the first and the last, so half of it
// comes off (back 0.5). A live run counts its newest sample whole in its F
// value: its trace shows the F value as it stood when the sample came
// (back 0).
double RunningFValue(double f, double back, double dt, double rate, bool halfWeighted)
{
    if (IsUnsetValue(f) || halfWeighted)
        return f;
    return f - back * dt * rate;
}

// The entry's values from the sums.
void SetF0Entry(CF0Result& entry, const F0Sums& sums, const CF0Result* stored)
{
    entry.SetFTime(CMilliseconds(static_cast<long long>(sums.f)));
    entry.SetFValue(sums.f);
    entry.SetDecimalReductions(sums.r);
    entry.SetRunningDecimalReductions(sums.r);
    entry.SetLastRate(sums.lastRate);
    entry.SetTrapezoidSum(sums.sum);
    entry.SetValid(1);
    if (stored != nullptr)
        entry.SetLastTemperature(stored->GetLastTemperature());
}

} // namespace

int CF0AnalysisResults::CalculateEntry(const EntryInput& in, CF0Result& entry)
{
    const CProbeResult& probe = *in.probe;
    CF0Result* stored = in.stored;

    int first = 0;
    int last = 0;
    if (!F0SampleRange(*in.run, probe, in.window, in.alignMode, in.live, in.overlay, first, last))
        return 0;
    const CMeasurements* values = probe.GetMeasurements();
    if (values == nullptr)
        return 0;
    const bool clearBefore = in.windowIndex == 0 && !in.live;
    if (last >= 0) {
        // The loop below writes first..last, or nothing without a z value.
        const int written = in.z > 0.0 ? (first > 0 ? first : 0) : last + 1;
        if (in.fTrace != nullptr)
            SizeTrace(*in.fTrace, last + 1, first, written, clearBefore);
        if (in.reductionTrace != nullptr)
            SizeTrace(*in.reductionTrace, last + 1, first, written, clearBefore);
    }

    const bool reductions = (in.flags & flagDecimalReductions) != 0;
    F0Sums start;
    double temperature = kUnsetValue;
    F0StartFromStored(stored, reductions, start, temperature);
    double f = start.f;
    double r = start.r;
    double lastRate = start.lastRate;
    double sum = start.sum;
    // A live run whose tables were kept continues the trapezoid from its
    // stored last rate at its first sample.
    const bool continued = in.live && !in.rebuilt;

    // The values, the intervals (looked up once per segment) and the traces
    // written, by index.
    const int valueCount = values->GetCount();
    const double* data = valueCount > 0 ? values->GetValuePointer(0) : nullptr;
    // The traces were sized to last + 1 values above; each is written by
    // index.
    double* fValues = F0TraceValues(in.fTrace, last);
    double* reductionValues = F0TraceValues(in.reductionTrace, last);
    // Block by block: first the temperature in force and the interval of
    // every sample (the calls), the rates of the block at once, then the sums
    // over them in a loop without calls, so that they stay in registers.
    const double reference = in.reference;
    const double z = in.z;
    const double d = in.d;
    const bool live = in.live;
    const bool rebuilt = in.rebuilt;
    // How much of a sample's own weight its running F value leaves out.
    const double back = live ? 0.0 : 0.5;
    constexpr int kBlock = 512;
    double rates[kBlock];
    double intervals[kBlock];
    double widths[kBlock];
    bool rated[kBlock];
    CMilliseconds step;
    int stepEnd = -1;
    // The sample the run of samples on `step` was looked up at.
    int stepFirst = -1;
    // Both traces written, or neither (left for later).
    const bool steady = d > 0.0 && reductions && (fValues != nullptr) == (reductionValues != nullptr);
    // A finished run without traces to write sums whole blocks of readings
    // between the first and the last sample at once.
    const bool blockSums = !live && stored == nullptr && fValues == nullptr && reductionValues == nullptr && z > 0.0;
    for (int blockFirst = first; blockFirst <= last; blockFirst += kBlock) {
        const int blockLast = last - blockFirst < kBlock ? last : blockFirst + kBlock - 1;
        if (blockSums && blockFirst > first && blockFirst >= 0 && blockLast < last && blockLast < valueCount) {
            if (blockFirst > stepEnd) {
                probe.GetSampleIntervalRun(blockFirst, step, stepEnd);
                stepFirst = blockFirst;
            }
            const double dt = step.GetMillisecondsAsDouble();
            F0Sums sums{f, r, lastRate, sum};
            // The block's first sample pairs with the one before on the
            // same interval.
            if (blockFirst > stepFirst && stepEnd >= blockLast && dt > 0.0 &&
                F0AddReadings(data + blockFirst, blockLast - blockFirst + 1, *in.lethalRates, dt, d, reductions,
                              sums)) {
                f = sums.f;
                r = sums.r;
                lastRate = sums.lastRate;
                sum = sums.sum;
                temperature = data[blockLast];
                continue;
            }
        }
        F0BlockTemperatures(probe, data, valueCount, blockFirst, blockLast, reference, z, stored, temperature, step,
                            stepEnd, stepFirst, rates, intervals, widths, rated);
        if (z <= 0.0)
            continue;
        in.lethalRates->Apply(rates, rates, blockLast - blockFirst + 1);
        for (int i = blockFirst; i <= blockLast; ++i) {
            if (steady && i > first && i >= 0 && i < last && (!IsUnsetValue(f) || IsUnsetValue(r))) {
                const int end = last - 1 < blockLast ? last - 1 : blockLast;
                if (!IsUnsetValue(r))
                    i = F0SteadyStretch<F0Stretch::reducing>(i, end, blockFirst, rates, intervals, widths, rated, d,
                                                             back, f, r, lastRate, sum, fValues, reductionValues);
                else if (!IsUnsetValue(f))
                    i = F0SteadyStretch<F0Stretch::fValue>(i, end, blockFirst, rates, intervals, widths, rated, d,
                                                           back, f, r, lastRate, sum, fValues, reductionValues);
                else
                    i = F0SteadyStretch<F0Stretch::trapezoid>(i, end, blockFirst, rates, intervals, widths, rated, d,
                                                              back, f, r, lastRate, sum, fValues, reductionValues);
                if (i > blockLast)
                    break;
            }
            const int k = i - blockFirst;
            if (rated[k])
                F0FullStep(i, first, last, rates[k], intervals[k], widths[k], d, reductions, live, rebuilt, continued, f, r,
                           lastRate, sum);
            if (fValues != nullptr && i >= 0)
                fValues[i] = rated[k] && rates[k] < kRateOverflow
                                 ? RunningFValue(f, back, intervals[k], rates[k], !live && i == last)
                                 : f;
            if (reductionValues != nullptr && i >= 0)
                reductionValues[i] = r;
        }
    }

    SetF0Entry(entry, F0Sums{f, r, lastRate, sum}, stored);
    return 1;
}

void CF0AnalysisResults::CheckAlarms(CVekfile* run, const CF0AnalysisParameters* parameters, CF0Result& entry,
                                     unsigned flags, int probe, int alarmZone, int set) const
{
    entry.ClearAlarmFlags();
    entry.ClearWarningFlags();
    const CAnalysis* analysis = GetAnalysis();
    const bool cookValue = parameters->GetType() == CF0AnalysisParameters::kCookValueTypeCode;
    CAlarm alarm;
    alarm.SetSource(CAlarm::sourceAnalysis);
    alarm.SetWarning(0);
    alarm.SetFirstZone(alarmZone);
    alarm.SetLastZone(alarmZone);
    alarm.m_nItemIndex = cookValue ? -1 : set;
    alarm.m_nProbe = probe;
    alarm.SetUnitKind(0);
    if (analysis != nullptr)
        alarm.SetAnalysisName(analysis->GetDescription());
    int alternative = 0;
    if (analysis != nullptr) {
        if (const auto* options = dynamic_cast<const CF0AnalysisDisplayOptions*>(analysis->GetDisplayOptions()))
            alternative = options->GetSwitch(CF0AnalysisDisplayOptions::kShowPu);
    }
    const short analysisType = analysis != nullptr ? analysis->GetType() : parameters->GetType();
    const double fTime = entry.GetFTime().GetMillisecondsAsDouble();
    const double fMinutes = RoundedMinutes(fTime);
    const double reductions = entry.GetDecimalReductions();
    const double roundedReductions = RoundToDecimals(reductions, 2);

    auto raise = [&](unsigned id, int format, short type, int text, double measured, double limit, int above) {
        entry.AddAlarmFlags(id);
        CAlarm raised(alarm);
        raised.SetValueFormat(format);
        raised.SetAnalysisType(type);
        raised.SetTextCode(text);
        raised.SetMeasuredValue(measured);
        raised.SetLimit(limit);
        raised.SetAbove(above);
        run->AddAlarm(raised);
    };

    ForEachApplicableRule(run, parameters, probe, set,
                          [&](const CAlarmParameters& rule, double numberLimit, const CMilliseconds& timeLimit) {
                              const double limitTime = timeLimit.GetMillisecondsAsDouble();
                              const double limitMinutes = RoundedMinutes(limitTime);
                              const double limitNumber = RoundToDecimals(numberLimit, 2);
                              switch (static_cast<unsigned>(rule.GetAlarmId())) {
                              case alarmFAbove:
                                  if ((flags & flagFValueAlarms) && fMinutes > limitMinutes)
                                      raise(alarmFAbove, CAlarm::formatDuration, parameters->GetType(),
                                            cookValue     ? kMessageCookValueAbove
                                            : alternative ? kMessageFAboveAlternative
                                                          : kMessageFAbove,
                                            fTime, limitTime, 1);
                                  break;
                              case alarmFBelow:
                                  if (!(flags & flagFValueAlarms))
                                      break;
                                  if (limitMinutes > fMinutes)
                                      raise(alarmFBelow, CAlarm::formatDuration, parameters->GetType(),
                                            cookValue     ? kMessageCookValueBelow
                                            : alternative ? kMessageFBelowAlternative
                                                          : kMessageFBelow,
                                            fTime, limitTime, 0);
                                  else if (rule.GetSecondSwitch())
                                      entry.AddWarningFlags(warningFPassed);
                                  break;
                              case alarmReductionsAbove:
                                  if ((flags & flagDecimalReductions) && roundedReductions > limitNumber)
                                      raise(alarmReductionsAbove, CAlarm::formatNumber2, analysisType,
                                            kMessageReductionsAbove, reductions, numberLimit, 1);
                                  break;
                              case alarmReductionsBelow:
                                  if (!(flags & flagDecimalReductions))
                                      break;
                                  if (roundedReductions < limitNumber)
                                      raise(alarmReductionsBelow, CAlarm::formatNumber2, analysisType,
                                            kMessageReductionsBelow, reductions, numberLimit, 0);
                                  else if (rule.GetSecondSwitch())
                                      entry.AddWarningFlags(warningReductionsPassed);
                                  break;
                              default:
                                  break;
                              }
                              return false;
                          });
}

int IsF0OutOfLimits(const CVekfile* run, const CF0AnalysisParameters* parameters, unsigned flags, double x,
                    int probe, int set, bool lowerLimits)
{
    int broken = 0;
    ForEachApplicableRule(run, parameters, probe, set,
                          [&](const CAlarmParameters& rule, double numberLimit, const CMilliseconds& timeLimit) {
                              const unsigned id = static_cast<unsigned>(rule.GetAlarmId());
                              if (flags & CF0AnalysisResults::flagFValueAlarms) {
                                  const double minutes = RoundedMinutes(x);
                                  const double limit = RoundedMinutes(timeLimit.GetMillisecondsAsDouble());
                                  if ((id == CF0AnalysisResults::alarmFAbove && minutes > limit) ||
                                      (lowerLimits && id == CF0AnalysisResults::alarmFBelow && minutes < limit))
                                      broken = 1;
                              }
                              if (flags & CF0AnalysisResults::flagDecimalReductions) {
                                  const double rounded = RoundToDecimals(x, 2);
                                  const double limit = RoundToDecimals(numberLimit, 2);
                                  if ((id == CF0AnalysisResults::alarmReductionsAbove && rounded > limit) ||
                                      (lowerLimits && id == CF0AnalysisResults::alarmReductionsBelow &&
                                       rounded < limit))
                                      broken = 1;
                              }
                              return broken != 0;
                          });
    return broken;
}
