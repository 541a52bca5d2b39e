/*
 * Works out, per probe, window and cure schedule, how far the temperatures have cured the product
 * in percent, along with the time spent above the schedule's three temperatures and the peak.
 * Calculate and CalculateZoom both go through CalculateValues, which takes the probes on worker
 * threads and hands each table cell to CalculateEntry, AccumulateEntry and then CheckAlarms. A
 * live run continues from its stored entries and writes its value traces at once. Any other run
 * records passes, which GetValueTrace replays under a mutex when a trace is first asked for. The
 * free functions at the end apply the same schedule to curves, single holds and limit checks.
 */
#include "kalvix/analysis/results/vantrel_value_analysis_results.h"

#include "kalvix/foundation/worker_pool.h"
#include "kalvix/model/run/alarm_capture.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/process/zone_calculation.h"
#include "platform/afx/exceptions.h"

#include <cmath>
#include <limits>
#include <mutex>
#include <vector>

namespace {

// Cure values above this count as the cap.
constexpr double kValueLimit = 9999.0;
// The cure curve ends after 21 days at the latest.
constexpr double kCurveEnd = 1.8144e9;
// Alarm values: a plain number, a temperature.
constexpr int kFormatNumber = 5;
constexpr int kFormatTemperature = 0;

// The comparison is strict: 9999.0 itself is kept, and only a value above it becomes the cap.
double Cap(double value)
{
    return value > kValueLimit ? CVantrelValueResult::kValueCap : value;
}

// The two rate constants fitted through the schedule's points.
struct CureModel
{
    // Times are in milliseconds and temperatures in degrees Celsius. Only t2 and T2 are kept of
    // the three points, because rates are relative to T2 and t2 is the time to full cure there.
    double t2 = 0.0;
    double T2 = 0.0;
    double lowLimit = 0.0;
    double kHigh = 0.0;
    double kLow = 0.0;

    explicit CureModel(const CCureSchedule& schedule)
    {
        const double t1 = schedule.GetTime1().GetMillisecondsAsDouble();
        t2 = schedule.GetTime2().GetMillisecondsAsDouble();
        const double t3 = schedule.GetTime3().GetMillisecondsAsDouble();
        const double T1 = schedule.GetTemperature1().GetCelsius();
        T2 = schedule.GetTemperature2().GetCelsius();
        const double T3 = schedule.GetTemperature3().GetCelsius();
        lowLimit = schedule.GetLowerTemperatureLimit().GetCelsius();
        // The slope that makes both points mean 100 percent. With 10 minutes at 200 degrees and 20
        // minutes at 180, it is ln(2) / 20 = 0.0347 per degree; the rate at 200 is then 2, and 10
        // * 2 / 20 gives 100 percent.
        kHigh = std::log(t2 / t1) / (T1 - T2);
        // The same fit below T2. With a third point of 40 minutes at 160 degrees the slope is
        // again ln(2) / 20, the rate at 160 is 0.5, and 40 * 0.5 / 20 gives 100 percent.
        kLow = std::log(t3 / t2) / (T2 - T3);
    }

    // The rate of cure at temperature relative to the rate at T2 (at or above
    // the lower limit).
    double Rate(double temperature) const { return std::exp(RateExponent(temperature)); }
    // The two branches meet at T2, where the exponent is 0 and the rate 1, so the rate has no jump
    // there. It stands apart from Rate so that AccumulateEntry can test for a NaN without taking
    // the exponential.
    double RateExponent(double temperature) const
    {
        const double k = temperature < T2 ? kLow : kHigh;
        return k * (temperature - T2);
    }

    // Percent of full cure from holding temperature for duration at rate.
    double ContributionAtRate(double rate, double duration) const { return duration * rate / t2 * 100.0; }

    // Percent of full cure from holding temperature for duration.
    double Contribution(double temperature, double duration) const
    {
        // Exactly at the lower limit the hold still cures; only below it does nothing count.
        if (temperature < lowLimit)
            return 0.0;
        return ContributionAtRate(Rate(temperature), duration);
    }
};

// The cure rate of the last temperature asked for: a held reading repeats
// its temperature over many samples, and the exponential is taken once.
class CureRateOfLastTemperature
{
public:
    explicit CureRateOfLastTemperature(const CureModel& model) : m_model(model) {}

    // The starting temperature is NaN, which equals nothing, so the first call always computes a
    // rate.
    double operator()(double temperature)
    {
        if (temperature != m_temperature) {
            m_temperature = temperature;
            m_rate = m_model.Rate(temperature);
        }
        return m_rate;
    }

private:
    // Held by reference: the model has to outlive this object, as the local model in
    // AccumulateEntry does.
    const CureModel& m_model;
    double m_temperature = std::numeric_limits<double>::quiet_NaN();
    double m_rate = 0.0;
};

// What an alarm rule of the parameters checks an entry against: the rules
// that take part for the probe and schedule, each with its limit (a
// time-valued rule keeps the limit of the one before it).
template <class Visit>
void ForEachApplyingRule(const CVantrelValueAnalysisParameters& parameters, int globalProbe, int schedule,
                         Visit visit)
{
    // When alarms are set per schedule, a rule takes part for the schedule its level index names,
    // or for every schedule when that index is -1. Otherwise the level index is not looked at.
    const int perSchedule = parameters.GetAlarmsPerSchedule();
    // Only rules that pass the filters below change the limit, so a skipped rule never lends its
    // value to a later one. A time-valued rule with no such rule before it is visited with 0.
    double limit = 0.0;
    for (int k = 0; k < parameters.GetAlarmParametersCount(); ++k) {
        const CAlarmParameters* rule = parameters.GetAlarmParameters(k);
        if (rule == nullptr || !rule->GetActive() || !rule->AppliesToProbe(globalProbe))
            continue;
        if (perSchedule && rule->GetLevelIndex() != schedule && rule->GetLevelIndex() != -1)
            continue;
        if (rule->IsDoubleKind())
            limit = rule->GetDoubleValue();
        // The visitor ends the search by returning false; CheckAlarms always returns true,
        // IsVantrelValueOutOfLimits stops at the first broken limit.
        if (!visit(*rule, limit))
            return;
    }
}

// Without a schedule at that index the result is the unset value, so callers test the limit before
// they compare a peak with it.
double UpperLimitOf(const CVantrelValueAnalysisParameters& parameters, int schedule)
{
    const CCureSchedule* found = parameters.GetCureSchedule(schedule);
    return found != nullptr ? found->GetUpperTemperatureLimit().GetCelsius() : kUnsetValue;
}

// The probe's index over all loggers of the run, or -1 when the run is an
// overlay without a base run (no alarms there).
int GlobalProbeIndex(const CVekfile& run, int probe)
{
    if (run.IsOverlay() && run.GetBaseRun() == nullptr)
        return -1;
    return run.GetBaseRun() != nullptr ? probe + run.GetProbeIndexOffset(false) : probe;
}

} // namespace

// ---------------------------------------------------------------------------
// Entry

CVantrelValueResult::CVantrelValueResult()
    : m_timeAboveHigh(0), m_timeAboveMid(0), m_timeAboveLow(0), m_dPeak(kUnsetValue), m_dValue(0.0),
      m_dLastValid(kUnsetValue)
{
}

// The kind is ignored. A value beyond the limit is handed out as the largest double instead of the
// stored cap, and the call always reports success.
int CVantrelValueResult::GetValue(unsigned, double& value) const
{
    value = m_dValue > kValueLimit ? kLargestDouble : m_dValue;
    return 1;
}

// ---------------------------------------------------------------------------
// Results

struct CVantrelValueAnalysisResults::EntryInput
{
    // Stays null when FillValueTrace replays a pass, so AccumulateEntry must not use it;
    // CalculateEntry, which does, is always given a run.
    const CVekfile* run = nullptr;
    const CProbeResult* probe = nullptr;
    const CCureSchedule* schedule = nullptr;
    CZoom window;
    int windowIndex = 0;
    // Null means that no trace is written in this pass, only the entry.
    CProbeResult* trace = nullptr;
    unsigned flags = 0;
    bool live = false;
    int alignMode = 0;
};

CVantrelValueAnalysisResults::CVantrelValueAnalysisResults(CAnalysis* analysis) : CTableAnalysisResults(analysis) {}

CVantrelValueAnalysisResults::~CVantrelValueAnalysisResults() = default;

// A null window is what tells CalculateValues that this is a full calculation: the tables are
// rebuilt and the zones come from the parameters.
int CVantrelValueAnalysisResults::Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters, int)
{
    return CalculateValues(run, nullptr, -1, items, parameters);
}

int CVantrelValueAnalysisResults::CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                                                CAnalysisParameters* parameters, int)
{
    return CalculateValues(run, zoom, probe, items, parameters);
}

namespace {

// Guards the filling of the value traces asked for from several threads.
std::mutex& TraceFillMutex()
{
    // One mutex for every results object, so fills of different objects also wait for each other.
    // As a local static it is created once, even when two threads arrive together.
    static std::mutex mutex;
    return mutex;
}

} // namespace

// The filling comes first, so that the caller sees the values of all recorded passes and not a
// trace still waiting for them.
CProbeResult* CVantrelValueAnalysisResults::GetValueTrace(int probe, int schedule)
{
    FillValueTrace(probe, schedule);
    return m_traces.GetAt(probe, schedule);
}

const CProbeResult* CVantrelValueAnalysisResults::GetValueTrace(int probe, int schedule) const
{
    FillValueTrace(probe, schedule);
    return m_traces.GetAt(probe, schedule);
}

// Runs the recorded passes of one probe and schedule through AccumulateEntry, this time with a
// trace to write to. It is const because a reader triggers it, yet it changes the trace and
// empties the pass list.
void CVantrelValueAnalysisResults::FillValueTrace(int probe, int schedule) const
{
    // Both indexes are checked before the slot is formed, as a column too far would land in the
    // next row: with 3 schedules, probe 1 and schedule 3 give slot 6, which belongs to probe 2,
    // schedule 0.
    const int schedules = m_traces.GetColumnCount();
    if (probe < 0 || schedule < 0 || probe >= m_traces.GetRowCount() || schedule >= schedules)
        return;
    // Row by row, as CalculateValues numbers the slots when it adds passes: probe 2, schedule 1 of
    // 4 schedules is slot 9. The two formulas must stay the same.
    const std::size_t slot = static_cast<std::size_t>(probe) * static_cast<std::size_t>(schedules) +
                             static_cast<std::size_t>(schedule);
    // Taken before the list is looked at: a second thread asking for the same trace waits here,
    // then finds the list empty and returns with the trace complete.
    std::lock_guard<std::mutex> lock(TraceFillMutex());
    if (slot >= m_tracePasses.size() || m_tracePasses[slot].empty())
        return;
    CProbeResult* trace = const_cast<CProbeResult*>(m_traces.GetAt(probe, schedule));
    // Passes are replayed in the order they were recorded, by window within a calculation. The
    // pass of window 0 marks the samples before it as unset, and later ones extend the trace.
    for (const STracePass& pass : m_tracePasses[slot]) {
        EntryInput input;
        input.probe = pass.probe.get();
        input.schedule = pass.schedule.get();
        input.windowIndex = pass.windowIndex;
        input.trace = trace;
        input.flags = pass.flags;
        // The totals were already stored by CalculateValues, so the replay's own are thrown away.
        // A fresh entry also starts the trace at 0 percent, as the entry of a run that is not live
        // does.
        CVantrelValueResult scratch;
        AccumulateEntry(input, pass.first, pass.last, scratch);
    }
    // The readings the passes held go with them.
    std::vector<STracePass>().swap(m_tracePasses[slot]);
}

// Sizes the entries, the traces and the pass lists together. They have to change as one, since a
// pass slot is worked out from the schedule count; passes still waiting are dropped along with the
// traces they were meant for.
void CVantrelValueAnalysisResults::ResizeTables(int probes, int windows, int schedules)
{
    ResetTableEntries(probes, windows, schedules);
    m_traces.SetSize(probes, schedules);
    m_traces.Fill(CProbeResult());
    m_tracePasses.assign(static_cast<std::size_t>(std::max(probes, 0)) * static_cast<std::size_t>(std::max(schedules, 0)),
                         {});
}

// Fills the table for the selected probes, windows and schedules and returns 1, or 0 when
// something it needs is missing. The checks up to the probe selection come before any table is
// touched.
int CVantrelValueAnalysisResults::CalculateValues(CVekfile* run, const CZoom* window, int probe, unsigned flags,
                                                  CAnalysisParameters* given)
{
    const COven* oven = RunOven(run);
    if (oven == nullptr)
        return 0;
    const CAnalysis* analysis = GetAnalysis();
    // Parameters not handed in are looked up by analysis type. Results without an analysis use
    // this analysis's own type.
    if (given == nullptr)
        given = FindParameters(run, analysis != nullptr ? analysis->GetType() : CVantrelValueAnalysis::kType,
                               GetMeasurementType());
    const auto* parameters = dynamic_cast<const CVantrelValueAnalysisParameters*>(given);
    if (parameters == nullptr)
        return 0;

    // A zoom ignores the zones of the parameters and is calculated as one type, the whole run,
    // with the given window as its bounds.
    CZoneCalculation zones;
    zones.SetCalculationType(CZoneCalculation::typeWholeRun);
    if (window == nullptr)
        zones = parameters->GetZoneCalculation();
    const int zoneType = zones.GetCalculationType();
    // Stays -1, no zone, unless the windows are ranges; then each alarm carries the zone derived
    // from the first zone of range 0.
    int rangeAlarmZone = -1;
    if (zoneType == CZoneCalculation::typeRanges) {
        int first = 0;
        int last = 0;
        zones.GetRange(first, last, 0);
        rangeAlarmZone = oven->GetHeatedZoneIndex(first) - 1;
    }

    // Holds probe indexes of the run, while table rows are positions in this list: with probes 2
    // and 5 selected, row 1 belongs to probe 5. Below, p is the row and index the run's probe.
    std::vector<unsigned> probes;
    if (!SelectProbes(run, probe, probes) || probes.empty())
        return 0;
    const int probeCount = static_cast<int>(probes.size());
    const int windowCount = GetZoneCount(run, &zones);
    const bool live = run->IsRealTimeRun();
    const int scheduleCount = parameters->GetCureScheduleCount();

    // A zoom that leaves all three sizes as they are keeps the traces and their waiting passes.
    // With any other size the old row and slot numbers would no longer fit.
    const bool rebuilt = window == nullptr || probeCount != m_table.GetSize1() ||
                         windowCount != m_table.GetSize2() || scheduleCount != m_table.GetSize3();
    if (rebuilt)
        ResizeTables(probeCount, windowCount, scheduleCount);

    std::vector<CZoom> windows;
    if (!BuildCalculationWindows(run, &zones, window, windows, zones.GetLiveRunOption()))
        return 0;

    // A process without a product counts as unaligned, mode 0.
    const CProduct* product = run->GetProcessFile()->GetProduct();
    const int alignMode = product != nullptr ? product->GetProbeAlignmentMode() : 0;
    // A disabled analysis still gets its values; only the alarm checks are left out.
    const bool alarmsEnabled = analysis == nullptr || analysis->IsEnabled();

    // The probes up to the first one missing, each on its own (side by side
    // on the worker pool): a probe writes only its own entries and value
    // traces; the alarms it raises come into the run in the probes' order.
    int present = 0;
    while (present < probeCount && run->GetProbeResult(static_cast<int>(probes[static_cast<size_t>(present)])) != nullptr)
        ++present;
    // Done here, before the work is shared out, and only when more than one thread will read the
    // run.
    if (CWorkerPool::Shared().GetThreadsFor(static_cast<size_t>(present)) > 1)
        run->PrepareProbeCaches();
    // A run that is not live writes its traces when they are asked for: the
    // passes take copies of the schedules and of the probes (sharing their
    // readings).
    const bool deferTraces = !live;
    // A live run writes straight into its traces, so passes left from earlier have to be written
    // first. Replayed later, they would overwrite newer values.
    if (!deferTraces)
        for (int p = 0; p < m_traces.GetRowCount(); ++p)
            for (int s = 0; s < m_traces.GetColumnCount(); ++s)
                FillValueTrace(p, s);
    // One copy per schedule, shared by the passes of all probes, so a trace filled later still
    // uses the schedule its entry was calculated with, even if the parameters have changed since.
    // A missing schedule leaves a null here, but CalculateEntry refuses it and no pass is stored.
    std::vector<std::shared_ptr<const CCureSchedule>> scheduleCopies(static_cast<size_t>(std::max(scheduleCount, 0)));
    if (deferTraces)
        for (int s = 0; s < scheduleCount; ++s)
            if (const CCureSchedule* schedule = parameters->GetCureSchedule(s))
                scheduleCopies[static_cast<size_t>(s)] = std::make_shared<const CCureSchedule>(*schedule);
    // One capture per probe, so that threads do not add alarms to the run in the order they happen
    // to finish.
    std::vector<CAlarmCapture> captures;
    captures.reserve(static_cast<size_t>(present));
    for (int p = 0; p < present; ++p)
        captures.emplace_back(std::vector<const CVekfile*>{run});
    CWorkerPool::Shared().ForEach(static_cast<size_t>(present), [&](size_t probeIndex) {
        CAlarmCapture::CScope scope(captures[probeIndex]);
        const int p = static_cast<int>(probeIndex);
        const int index = static_cast<int>(probes[probeIndex]);
        const CProbeResult* trace = run->GetProbeResult(index);
        const bool enabled = trace->IsIntervalMaskBitSet(0) != 0;
        // Made when the first pass of this probe needs it and then shared by its other windows and
        // schedules; a disabled probe makes no copy.
        std::shared_ptr<const CProbeResult> snapshot;
        for (int s = 0; s < scheduleCount; ++s) {
            CProbeResult* valueTrace = m_traces.GetAt(p, s);
            if (valueTrace != nullptr) {
                // A new trace takes over the probe's base part by assigning only the CProbe
                // portion, then gets its number, state and offset. Its segments are removed so
                // that the loop below adds them all from the start.
                if (rebuilt) {
                    static_cast<CProbe&>(*valueTrace) = static_cast<const CProbe&>(*trace);
                    valueTrace->SetProbeNumber(trace->GetProbeNumber());
                    valueTrace->SetEnabled(trace->IsEnabled());
                    valueTrace->RemoveAllSegments();
                    valueTrace->SetStartTime(CMilliseconds(0));
                    valueTrace->SetAlignmentOffset(trace->GetAlignmentOffset());
                }
                // Starts at the count the trace already has, so a kept trace gains only what is
                // new: with 2 segments against the probe's 3, only segment 2 is added. A failed
                // add ends the loop, as a later segment would take the wrong place.
                for (int g = valueTrace->GetSampleIntervalCount(); g < trace->GetSampleIntervalCount(); ++g)
                    if (valueTrace->AddSampleInterval(trace->GetSampleIntervalSegment(g)) < 0)
                        break;
            }

            for (int w = 0; w < static_cast<int>(windows.size()); ++w) {
                // A disabled probe gets an empty entry in every cell, which also clears what was
                // stored for it before.
                if (!enabled) {
                    m_table.SetAt(p, w, s, CVantrelValueResult());
                    continue;
                }
                CVantrelValueResult entry;
                const CVantrelValueResult* stored = m_table.GetAt(p, w, s);
                // A live run adds its new samples to the totals stored so far. Any other run
                // starts from an empty entry, otherwise calculating twice would count its samples
                // twice.
                if (live && stored != nullptr && stored->IsValid())
                    entry.CopyFrom(stored);

                EntryInput input;
                input.run = run;
                input.probe = trace;
                input.schedule = parameters->GetCureSchedule(s);
                input.window = windows[static_cast<size_t>(w)];
                input.windowIndex = w;
                // With the trace left out, the entry is calculated now and the pass noted below
                // repeats the walk for the trace.
                input.trace = deferTraces ? nullptr : valueTrace;
                input.flags = flags;
                input.live = live;
                input.alignMode = alignMode;
                STracePass pass;
                if (!CalculateEntry(input, entry, deferTraces && valueTrace != nullptr ? &pass : nullptr)) {
                    m_table.SetAt(p, w, s, CVantrelValueResult());
                    continue;
                }
                if (deferTraces && valueTrace != nullptr) {
                    if (!snapshot) {
                        CMeasurements::CSharingCopies sharing;
                        snapshot = std::make_shared<const CProbeResult>(*trace);
                    }
                    pass.probe = snapshot;
                    pass.schedule = scheduleCopies[static_cast<size_t>(s)];
                    // No lock is needed: the slots of different probes never coincide, and one
                    // probe is handled by one task.
                    m_tracePasses[static_cast<size_t>(p) * static_cast<size_t>(scheduleCount) + static_cast<size_t>(s)]
                        .push_back(std::move(pass));
                }
                // Difference probes get values but take no part in the alarms.
                if (alarmsEnabled && trace->GetProbeType() != kDifferenceProbeType) {
                    int alarmZone = -1;
                    if (zoneType == CZoneCalculation::typeRanges)
                        alarmZone = rangeAlarmZone;
                    else if (zoneType == CZoneCalculation::typePerZone)
                        alarmZone = w;
                    // Gets the run's probe index and not the table row, because the alarm names
                    // the probe by it.
                    CheckAlarms(run, parameters, entry, index, alarmZone, s);
                }
                // Stored after the alarm check, so that the alarm and warning flags set there are
                // kept with the entry.
                m_table.SetAt(p, w, s, entry);
            }
        }
    });
    // Released in list order, which puts the alarms into the run by probe, whichever thread was
    // done first.
    for (CAlarmCapture& capture : captures)
        capture.Release();
    // A missing probe makes the whole calculation report 0, although the entries and alarms of the
    // probes before it are already in place.
    if (present < probeCount)
        return 0;
    return 1;
}

// Turns the window into a sample range and accumulates it. Returns 0, with entry and pass
// untouched, when there is no schedule, no range or no measurements.
int CVantrelValueAnalysisResults::CalculateEntry(const EntryInput& input, CVantrelValueResult& entry,
                                                 STracePass* pass) const
{
    if (input.schedule == nullptr)
        return 0;
    const CProbeResult& probe = *input.probe;
    CZoom window = input.window;
    // For an aligned live run the window is moved back onto the probe's own clock: with an offset
    // of 4 seconds, a window from 10 to 70 seconds becomes 6 to 66.
    if (input.live && input.alignMode != 0 && !input.run->IsOverlay()) {
        window.SetStartTime(window.GetStartTime() - probe.GetAlignmentOffset());
        window.SetEndTime(window.GetEndTime() - probe.GetAlignmentOffset());
    }
    int first = 0;
    int last = 0;
    // A range of 0 to 0 is taken as empty, except in a live run, where sample 0 may be the only
    // one so far.
    if (!input.run->GetSampleRangeInZoom(&probe, window, input.alignMode, first, last) ||
        (first == 0 && last == 0 && !input.live))
        return 0;
    if (probe.GetMeasurements() == nullptr)
        return 0;
    // Noted only after all checks have passed, so a replay can count on a schedule, measurements
    // and a sample range.
    if (pass != nullptr) {
        pass->first = first;
        pass->last = last;
        pass->windowIndex = input.windowIndex;
        pass->flags = input.flags;
    }
    AccumulateEntry(input, first, last, entry);
    return 1;
}

// Adds the samples first to last to the entry and, when a trace is given, writes the cure reached
// at each sample. Schedule, probe and measurements must be present; CalculateEntry has checked
// them.
void CVantrelValueAnalysisResults::AccumulateEntry(const EntryInput& input, int first, int last,
                                                   CVantrelValueResult& entry) const
{
    const CCureSchedule& schedule = *input.schedule;
    const CureModel model(schedule);
    const double T1 = schedule.GetTemperature1().GetCelsius();
    const double T2 = schedule.GetTemperature2().GetCelsius();
    const double T3 = schedule.GetTemperature3().GetCelsius();

    // The times continue from the entry's own totals, while sum starts at 0 and takes in the
    // stored cure only at the end of a live pass.
    long long aboveHighMs = entry.GetTimeAboveHigh().GetMilliseconds();
    long long aboveMidMs = entry.GetTimeAboveMid().GetMilliseconds();
    long long aboveLowMs = entry.GetTimeAboveLow().GetMilliseconds();
    double sum = 0.0;
    double peak = IsUnsetValue(entry.GetPeak()) ? -kLargestDouble : entry.GetPeak();
    bool newPeak = false;

    const CProbeResult& probe = *input.probe;
    const CMeasurements* values = probe.GetMeasurements();

    // The trace holds a value per sample up to last. Every value from first on
    // is written below, so only the values before first are set here: the
    // part before the first window is marked unset, a gap the trace did not
    // cover yet reads 0, and what earlier windows wrote stays.
    CMeasurements* traceValues = input.trace != nullptr ? input.trace->GetRawMeasurements() : nullptr;
    double* traceOut = nullptr;
    if (traceValues != nullptr && last >= 0) {
        const int kept = traceValues->GetCount();
        const int startFrom = first > 0 ? first : 0;
        // Example: a trace of 100 values and samples 150 to 200 give a size of 201; 100 to 149 are
        // set to 0 here and 150 to 200 in the sample loop. Values left unset by the resize must
        // not survive.
        if (last + 1 > kept) {
            traceValues->SetSizeForOverwrite(last + 1);
            for (int i = kept; i < startFrom && i <= last; ++i)
                traceValues->SetValue(i, 0.0);
        } else {
            traceValues->SetCount(last + 1);
        }
        // Left out for a live run, whose samples before first hold the values of its earlier
        // calculations.
        if (input.windowIndex == 0 && !input.live)
            for (int i = 0; i < first; ++i)
                traceValues->SetValue(i, kUnsetValue);
        // Taken only once the size is settled, as resizing may move the values.
        traceOut = traceValues->GetValuePointer(0);
    }

    // Cure from earlier live calculations, added to the trace so that it goes on where it stopped:
    // 40 percent stored and 5 new read as 45.
    const double before = IsUnsetValue(entry.GetCureValue()) ? 0.0 : entry.GetCureValue();
    // The last real reading, repeated for marker samples. A live run takes it from its entry, so
    // that a marker right at the start of the new samples still finds a temperature.
    double held = kUnsetValue;
    if (input.live && entry.IsValid())
        held = entry.GetLastValidTemperature();

    // Readings past the probe's values read as 0, as CMeasurements::GetValue
    // gives them.
    const double* readings = values->GetCount() > 0 ? values->GetValuePointer(0) : nullptr;
    const int readingCount = values->GetCount();
    const bool live = input.live;
    // Any flag at all switches the holding on; without one, a marker sample has no temperature and
    // adds nothing.
    const bool holdsMarkers = input.flags != 0;
    const double lowLimit = model.lowLimit;
    CureRateOfLastTemperature rateOf(model);

    // The samples go in blocks: the first loop takes each sample's
    // temperature (NaN where it has none, so that no comparison below holds)
    // and the cure rate where it cures; the second sums them in the samples'
    // order without a call, the interval looked up once per segment, when its
    // first sample with a temperature comes.
    constexpr int kBlock = 512;
    double temperatures[kBlock];
    double rates[kBlock];
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    // No rate is below 0.
    constexpr double kRatePending = -1.0;
    CMilliseconds interval(0);
    long long intervalMs = 0;
    double duration = 0.0;
    // One before the first sample, so the first sample with a temperature looks up its interval.
    int intervalLast = first - 1;
    for (int blockFirst = first; blockFirst <= last; blockFirst += kBlock) {
        // Samples 0 to 1000 make the blocks 0 to 511 and 512 to 1000. Comparing the distance to
        // last means the block end is only added up when it lies within the range.
        const int blockLast = last - blockFirst < kBlock ? last : blockFirst + kBlock - 1;
        for (int i = blockFirst; i <= blockLast; ++i) {
            const double x = i >= 0 && i < readingCount ? readings[i] : 0.0;
            double temperature = kNone;
            // x < kMeasurementNoReading: a reading (IsValidMeasurement).
            if (x < kMeasurementNoReading) {
                temperature = x;
                held = x;
            } else if (holdsMarkers && x == kMeasurementNoValueAtTime && held < kMeasurementNoReading) {
                // Readings of 150, marker, marker count as 150 three times. The test on held keeps
                // a marker without an earlier reading free of a temperature.
                temperature = held;
            }
            temperatures[i - blockFirst] = temperature;
        }
        // A sum at the cap stays there while every contribution is 0 or more
        // (or infinite): its rates are taken only where the sum leaves the
        // cap, or the sample's interval is not a positive one.
        const bool capped = sum == CVantrelValueResult::kValueCap && model.t2 > 0.0;
        for (int k = 0; k <= blockLast - blockFirst; ++k) {
            const double temperature = temperatures[k];
            // Written as a negated comparison so that NaN, a sample without a temperature, gets
            // rate 0 as well.
            if (!(temperature >= lowLimit))
                rates[k] = 0.0;
            else if (!capped)
                rates[k] = rateOf(temperature);
            else if (const double exponent = model.RateExponent(temperature); std::isnan(exponent))
                rates[k] = std::exp(exponent);
            else
                rates[k] = kRatePending;
        }
        int i = blockFirst;
        while (i <= blockLast) {
            // Samples without a temperature do not trigger a look-up. They are stepped over one at
            // a time with the old interval, which does no harm since every comparison with NaN
            // fails.
            if (i > intervalLast && !std::isnan(temperatures[i - blockFirst])) {
                probe.GetSampleIntervalRun(i, interval, intervalLast);
                intervalMs = interval.GetMilliseconds();
                duration = interval.GetMillisecondsAsDouble();
            }
            // Up to the end of the interval's segment, or the one sample that
            // comes before it.
            const int runLast = i > intervalLast ? i : (intervalLast < blockLast ? intervalLast : blockLast);
            // At the cap with a positive interval only a rate that is not a
            // number moves the sum.
            const bool atCapStays = duration > 0.0 && model.t2 > 0.0;
            for (; i <= runLast; ++i) {
                const int k = i - blockFirst;
                const double temperature = temperatures[k];
                // The three times overlap: with temperatures of 200, 180 and 160, a sample at 190
                // adds its interval to the mid and low times but not to the high one.
                if (temperature >= T1)
                    aboveHighMs += intervalMs;
                if (temperature >= T2)
                    aboveMidMs += intervalMs;
                if (temperature >= T3)
                    aboveLowMs += intervalMs;
                if (temperature > peak) {
                    peak = temperature;
                    newPeak = true;
                }
                if (atCapStays && sum == CVantrelValueResult::kValueCap) {
                    if (std::isnan(rates[k])) [[unlikely]]
                        sum += model.ContributionAtRate(rates[k], duration);
                } else {
                    if (temperature >= lowLimit) {
                        // A pending rate is worked out here after all, when the sample's interval
                        // is not positive or the sum has left the cap.
                        const double rate = rates[k] == kRatePending ? rateOf(temperature) : rates[k];
                        sum += model.ContributionAtRate(rate, duration);
                    }
                    // Pinned to the exact cap value, since the shortcuts above recognise a capped
                    // sum by equality.
                    if (sum > kValueLimit)
                        sum = CVantrelValueResult::kValueCap;
                }
                // A sample without a temperature repeats the value before it. The cap is applied
                // again because the parts can pass it together: 9000 from before and 2000 new.
                if (traceOut != nullptr && i >= 0)
                    traceOut[i] = Cap(before + sum);
            }
        }
    }
    // Carried to the next live calculation; with no samples in the range the stored one stays.
    if (live && first <= last)
        entry.SetLastValidTemperature(held);

    // Joins the new cure with the stored one. With nothing new the stored value stands, even an
    // unset one; with nothing stored the new sum stands alone.
    if (input.live) {
        const double stored = entry.GetCureValue();
        if (sum > 0.0 && !IsUnsetValue(stored))
            sum += stored;
        else if (sum <= 0.0)
            sum = stored;
        sum = Cap(sum);
    }

    entry.SetValid(1);
    if (sum != kUnsetValue) {
        // A finished run stores whole percents, 87.5 becoming 88. A live value keeps its fraction
        // because the next calculation adds to it: steps of 0.4 percent would otherwise be rounded
        // away each time.
        if (!input.live)
            sum = std::floor(sum + 0.5);
        entry.SetCureValue(sum);
    }
    entry.SetTimeAboveHigh(CMilliseconds(aboveHighMs));
    entry.SetTimeAboveMid(CMilliseconds(aboveMidMs));
    entry.SetTimeAboveLow(CMilliseconds(aboveLowMs));
    if (newPeak)
        entry.SetPeak(peak);
}

void CVantrelValueAnalysisResults::CheckAlarms(CVekfile* run, const CVantrelValueAnalysisParameters* parameters,
                                               CVantrelValueResult& entry, int probe, int alarmZone,
                                               int schedule) const
{
    // Cleared before the early returns, so that an entry continued from a stored one does not keep
    // flags its rules no longer justify.
    entry.ClearAlarmFlags();
    entry.ClearWarningFlags();
    if (run == nullptr || parameters == nullptr || !parameters->HasActiveAlarmParameters())
        return;
    const int globalProbe = GlobalProbeIndex(*run, probe);
    if (globalProbe < 0)
        return;

    // Holds what all alarms of this entry have in common; raise copies it for each rule broken.
    CAlarm alarm;
    alarm.SetSource(0);
    alarm.SetWarning(0);
    alarm.SetFirstZone(alarmZone);
    alarm.m_nItemIndex = schedule;
    if (const CAnalysis* analysis = GetAnalysis())
        alarm.SetAnalysisName(analysis->GetDescription());
    // Without alarms per schedule, only the selected schedule is checked.
    if (!parameters->GetAlarmsPerSchedule() && schedule != parameters->GetSelectedCureSchedule())
        return;

    const double value = entry.GetCureValue();
    const double peak = entry.GetPeak();
    const double upper = UpperLimitOf(*parameters, schedule);
    const bool valueSet = IsValidValue(value);
    const bool peakSet = IsValidValue(peak) && IsValidValue(upper);
    // Value and limit are both compared as whole numbers: 100.3 against a limit of 100 raises
    // nothing, 101.2 does.
    const double roundedValue = RoundToDecimals(value, 0);

    auto raise = [&](int format, int message, double measured, double limit, int above) {
        CAlarm raised(alarm);
        raised.SetValueFormat(format);
        raised.SetUnitKind(0);
        raised.SetAnalysisType(CVantrelValueAnalysis::kType);
        raised.m_nProbe = probe;
        raised.SetTextCode(message);
        raised.SetMeasuredValue(measured);
        raised.SetLimit(limit);
        raised.SetAbove(above);
        run->AddAlarm(raised);
    };

    ForEachApplyingRule(*parameters, globalProbe, schedule, [&](const CAlarmParameters& rule, double limit) {
        switch (rule.GetAlarmId()) {
        case CVantrelValueAnalysisParameters::alarmValueAbove:
            if (valueSet && roundedValue > RoundToDecimals(limit, 0)) {
                entry.AddAlarmFlags(alarmValueAbove);
                // The alarm carries the unrounded value, or the unset value when the cure lies
                // beyond the cap limit.
                raise(kFormatNumber, kMessageValueAbove, roundedValue > kValueLimit ? kUnsetValue : value, limit, 1);
            }
            break;
        case CVantrelValueAnalysisParameters::alarmValueAboveWarning:
            // A warning rule only flags the entry; no alarm goes into the run.
            if (valueSet && roundedValue > RoundToDecimals(limit, 0))
                entry.AddWarningFlags(warningValueAbove);
            break;
        case CVantrelValueAnalysisParameters::alarmValueBelow:
            if (!valueSet)
                break;
            if (roundedValue < RoundToDecimals(limit, 0)) {
                entry.AddAlarmFlags(alarmValueBelow);
                raise(kFormatNumber, kMessageValueBelow, value, limit, 0);
            } else if (rule.GetSecondSwitch()) {
                // With the second switch on, a value that reaches the limit is flagged as well, so
                // the outcome of the check can be seen either way.
                entry.AddWarningFlags(warningValueBelowPassed);
            }
            break;
        case CVantrelValueAnalysisParameters::alarmPeakAboveUpperLimit:
            // The limit is the schedule's upper temperature, not the rule's own value, and the
            // peak is compared without rounding.
            if (peakSet && peak > upper) {
                entry.AddAlarmFlags(alarmPeakAboveUpperLimit);
                raise(kFormatTemperature, kMessagePeakAboveLimit, peak, upper, 1);
            }
            break;
        default:
            break;
        }
        // Goes on to the next rule, as one entry can break several.
        return true;
    });
}

// ---------------------------------------------------------------------------
// Cure model for the graphs

int CalculateCureCurve(const CCureSchedule* schedule, double step, std::vector<double>& times,
                       std::vector<double>& temperatures)
{
    // Emptied first, so that a call without a schedule returns 0 and leaves no old curve behind.
    times.clear();
    temperatures.clear();
    if (schedule == nullptr)
        return 0;
    const double t1 = schedule->GetTime1().GetMillisecondsAsDouble();
    double t2 = schedule->GetTime2().GetMillisecondsAsDouble();
    double t3 = schedule->GetTime3().GetMillisecondsAsDouble();
    const double T1 = schedule->GetTemperature1().GetCelsius();
    double T2 = schedule->GetTemperature2().GetCelsius();
    double T3 = schedule->GetTemperature3().GetCelsius();
    // Puts the points in order so that the logarithms and divisors below stay above 0. Each repair
    // uses the one before it: with temperatures 180, 185 and 182, the second becomes 179 and then
    // the third 178.
    if (t1 >= t2)
        t2 = t1 + step;
    if (t3 <= t2)
        t3 = t2 + step;
    if (T1 <= T2)
        T2 = T1 - 1.0;
    if (T3 >= T2)
        T3 = T2 - 1.0;
    // The curve reaches out to the schedule's limits where they lie beyond its outer points.
    const double top = std::max(T1, schedule->GetUpperTemperatureLimit().GetCelsius());
    const double bottom = std::min(T3, schedule->GetLowerTemperatureLimit().GetCelsius());
    const double kHigh = std::log(t2 / t1) / (T1 - T2);
    const double kLow = std::log(t3 / t2) / (T2 - T3);

    std::vector<double> curveTimes;
    std::vector<double> curveTemperatures;
    // Time to full cure at the top temperature. With 20 minutes at 180 degrees, a top of 200 and a
    // slope of 0.0347, growth is 2 and the curve starts at 10 minutes.
    const double growth = std::exp((top - T2) * kHigh);
    const double start = growth != 0.0 ? t2 / growth : 0.0;
    curveTimes.push_back(start);
    curveTemperatures.push_back(top);
    const double upperStep = (t2 - start) / 100.0;
    for (int i = 1; i <= 100; ++i) {
        // The last step uses t2 itself, so that rounding cannot move the joint; its logarithm is 0
        // and the temperature exactly T2.
        const double t = i == 100 ? t2 : start + upperStep * i;
        curveTimes.push_back(t);
        curveTemperatures.push_back(T2 + std::log(t2 / t) / kHigh);
    }
    // Time to full cure at the bottom temperature, held to the curve's end.
    const double end = std::min(kCurveEnd, t2 * std::exp(kLow * (T2 - bottom)));
    // The point at t2 is there already, so 99 steps remain; with the 101 points above, a full
    // curve has 200.
    const double lowerStep = (end - t2) / 99.0;
    for (int i = 1; i <= 99; ++i) {
        const double t = i == 99 ? end : t2 + lowerStep * i;
        if (t > kCurveEnd)
            break;
        curveTimes.push_back(t);
        curveTemperatures.push_back(T2 - std::log(t / t2) / kLow);
    }

    times = std::move(curveTimes);
    temperatures = std::move(curveTemperatures);
    return static_cast<int>(times.size());
}

// Changes the times and copies the temperatures. At 90 percent, 600000 milliseconds become 540000,
// with fractions dropped. As all three times shrink alike, the slopes of the cure model stay the
// same apart from that rounding, and full cure comes after 90 percent of the time.
void ScaleCureSchedule(const CCureSchedule& source, double percent, CCureSchedule& target)
{
    try {
        target.SetTemperature1(source.GetTemperature1());
        target.SetTemperature2(source.GetTemperature2());
        target.SetTemperature3(source.GetTemperature3());
        target.SetLowerTemperatureLimit(source.GetLowerTemperatureLimit());
        target.SetUpperTemperatureLimit(source.GetUpperTemperatureLimit());
        auto scaled = [percent](const CMilliseconds& time) {
            return CMilliseconds(static_cast<long long>(time.GetMillisecondsAsDouble() * percent / 100.0));
        };
        target.SetTime1(scaled(source.GetTime1()));
        target.SetTime2(scaled(source.GetTime2()));
        target.SetTime3(scaled(source.GetTime3()));
    } catch (CException* e) {
        // The exception arrives as a pointer, so the handler has to delete it. It goes no further,
        // and the target keeps the members set before it.
        e->Delete();
    }
}

// Percent of full cure from a single hold, not capped. The model is built anew on each call, and
// without a schedule the result is 0.
double CalculateCureContribution(const CCureSchedule* schedule, double temperature, const CMilliseconds& duration)
{
    if (schedule == nullptr)
        return 0.0;
    return CureModel(*schedule).Contribution(temperature, duration.GetMillisecondsAsDouble());
}

// Tests a given peak and value against the rules CheckAlarms uses, without raising alarms or
// touching an entry. Returns 1 if a limit is broken and 0 otherwise; warning rules do not count.
int IsVantrelValueOutOfLimits(const CVekfile* run, const CVantrelValueAnalysisParameters* parameters, double peak,
                              double value, int probe, int schedule)
{
    if (run == nullptr || parameters == nullptr || !parameters->HasActiveAlarmParameters())
        return 0;
    const int globalProbe = GlobalProbeIndex(*run, probe);
    if (globalProbe < 0)
        return 0;
    if (!parameters->GetAlarmsPerSchedule() && schedule != parameters->GetSelectedCureSchedule())
        return 0;
    const double upper = UpperLimitOf(*parameters, schedule);
    const bool valueSet = IsValidValue(value);
    const double roundedValue = RoundToDecimals(value, 0);
    int broken = 0;
    ForEachApplyingRule(*parameters, globalProbe, schedule, [&](const CAlarmParameters& rule, double limit) {
        switch (rule.GetAlarmId()) {
        case CVantrelValueAnalysisParameters::alarmValueAbove:
            broken = valueSet && roundedValue > RoundToDecimals(limit, 0);
            break;
        case CVantrelValueAnalysisParameters::alarmValueBelow:
            broken = valueSet && roundedValue < RoundToDecimals(limit, 0);
            break;
        case CVantrelValueAnalysisParameters::alarmPeakAboveUpperLimit:
            broken = peak < kMeasurementNoReading && upper < kMeasurementNoReading && peak > upper;
            break;
        default:
            break;
        }
        // Stops at the first broken limit; a later rule that is met would otherwise set the result
        // back to 0.
        return broken == 0;
    });
    return broken;
}
