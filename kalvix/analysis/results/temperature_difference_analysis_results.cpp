/*
 * Compares two probes, which may belong to different runs of a set, reading by reading, and keeps
 * the largest difference per window together with a trace of every difference found. Both entry
 * points go through CalculateDifference, which finds the two probes, decides whether this run is
 * the one to calculate, orders the sides, finds the time they share and lays out the trace before
 * any window is worked out. Each window then writes its differences straight into the trace and
 * gives one table entry, which is checked for alarms before it is stored. When the calculation
 * answers 0 the trace is dropped, so the presence of a trace marks the run that holds a current
 * result. On a live run with a zoom, an existing trace and table can be extended instead of
 * rebuilt.
 */
#include "kalvix/analysis/results/temperature_difference_analysis_results.h"

#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/model/parameters/temperature_difference_analysis_parameters.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/process/zone_calculation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Stands in for the type when these results have no analysis to ask, and is stamped on every alarm
// raised here.
constexpr short kTemperatureDifferenceType = 25;

using Results = CTemperatureDifferenceAnalysisResults;

// The temperature difference results of the analyses of one run.
std::vector<Results*> DifferenceResultsOf(const CVekfile* run)
{
    // Other kinds of results fail the cast and are passed over. A null run, set or analysis adds
    // nothing, so callers can hand in the empty places of ShownRuns as they are.
    std::vector<Results*> found;
    if (run == nullptr)
        return found;
    for (int s = 0; s < run->GetResultsSetCount(); ++s) {
        const CResultsSet* set = run->GetResultsSet(s);
        for (int a = 0; set != nullptr && a < set->GetAnalysisCount(); ++a) {
            const CAnalysis* analysis = set->GetAnalysis(a);
            if (auto* results = analysis != nullptr ? dynamic_cast<Results*>(analysis->GetResults()) : nullptr)
                found.push_back(results);
        }
    }
    return found;
}

// The runs of a set as they are shown: the base run when it is shown (or
// none), then each overlay when it is visible (or none), in order.
std::vector<const CVekfile*> ShownRuns(const CVekfile* base)
{
    // Hidden runs keep their place as null, so a position stays meaningful: 0 is the base and k +
    // 1 is overlay k, whichever of them are shown.
    std::vector<const CVekfile*> runs{base->GetRunByIndex(-1, true)};
    for (int k = 0; k < base->GetOverlayCount(); ++k)
        runs.push_back(base->GetRunByIndex(k, true));
    return runs;
}

// An overlay that has no base run stands for itself, so the result is never null for a run that is
// not null.
const CVekfile* BaseOf(const CVekfile* run)
{
    return run->IsOverlay() && run->GetBaseRun() != nullptr ? run->GetBaseRun() : run;
}

// The later steps use the readings and sample count of both probes without testing them again, so
// a probe that fails here must not get past FindSides.
bool HoldsMeasurements(const CProbeResult* probe)
{
    return probe != nullptr && probe->IsEnabled() && probe->GetMeasurements() != nullptr &&
           probe->GetSampleCount() > 0;
}

} // namespace

// ---------------------------------------------------------------------------
// One entry
// ---------------------------------------------------------------------------

CTemperatureDifferenceResult::CTemperatureDifferenceResult() : m_difference(kUnsetValue, kUnitCelsius), m_time(kUnsetTime) {}

// The kind is ignored and the answer is success even while the difference is still the not-set
// value, so a caller has to check the value itself.
int CTemperatureDifferenceResult::GetValue(unsigned, double& value) const
{
    value = m_difference.GetCelsius();
    return 1;
}

// Failure is tested before warning, so an entry with both flags answers 0. The stored status
// counts as much as the flags: either one is enough to lower the answer.
int CTemperatureDifferenceResult::GetResultStatus() const
{
    if (AreAlarmFlagsSet(0x1) || m_nStatus == 0)
        return 0;
    if (AreAlarmFlagsSet(0x2) || m_nStatus == 1)
        return 1;
    return 2;
}

// ---------------------------------------------------------------------------
// The results object
// ---------------------------------------------------------------------------

CTemperatureDifferenceAnalysisResults::CTemperatureDifferenceAnalysisResults(CAnalysis* analysis)
    : CTableAnalysisResults(analysis)
{
}

CTemperatureDifferenceAnalysisResults::~CTemperatureDifferenceAnalysisResults() = default;

// The table's row and column do not matter here: entries with statuses 2, 1 and 2 give 1, and a
// single 0 among them gives 0.
int CTemperatureDifferenceAnalysisResults::GetWorstStatus() const
{
    return GetWorstEntryStatus([](const CTemperatureDifferenceResult& entry) { return entry.GetResultStatus(); });
}

// A size of 0 or below leaves the table untouched, but the trace is replaced in either case.
// Pointers handed out to the earlier trace are no longer valid after this.
void CTemperatureDifferenceAnalysisResults::ResetResults(int rows, int columns)
{
    if (rows > 0 && columns > 0)
        ResetTableEntries(rows, columns);
    m_pDifferenceTrace = std::make_unique<CProbeResult>(1);
}

// The table keeps its entries. Without a trace, FindDifferenceTrace passes these results over and
// the next calculation cannot be incremental.
void CTemperatureDifferenceAnalysisResults::DeleteDifferenceTrace()
{
    m_pDifferenceTrace.reset();
}

// Without a zoom the windows come from the parameters' own zone calculation. Dropping the trace on
// failure covers the early exits of CalculateDifference that leave it in place.
int CTemperatureDifferenceAnalysisResults::Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters,
                                                     int)
{
    const int done = CalculateDifference(run, nullptr, -1, items, parameters);
    if (!done)
        DeleteDifferenceTrace();
    return done;
}

// The probe is handed on but has no effect, since the two probes compared come from the
// parameters. A failed update drops the trace too, so the next one starts from the whole range.
int CTemperatureDifferenceAnalysisResults::CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                                                         CAnalysisParameters* parameters, int)
{
    const int done = CalculateDifference(run, zoom, probe, items, parameters);
    if (!done)
        DeleteDifferenceTrace();
    return done;
}

// Gives the first trace met in display order, still owned by the results it was found in. With no
// trace, position is -1 and swapped is 0; a trace on the second overlay gives position 2.
CProbeResult* CTemperatureDifferenceAnalysisResults::FindDifferenceTrace(const CVekfile* run, int& position,
                                                                         int& swapped)
{
    position = -1;
    swapped = 0;
    if (run == nullptr)
        return nullptr;
    // Starting from the base lets an overlay be asked as well: the trace may be held by another
    // run of the set.
    const std::vector<const CVekfile*> runs = ShownRuns(BaseOf(run));
    for (size_t r = 0; r < runs.size(); ++r) {
        for (const Results* results : DifferenceResultsOf(runs[r])) {
            if (results->GetDifferenceTrace() != nullptr) {
                position = static_cast<int>(r);
                swapped = results->IsSwapped();
                return results->GetDifferenceTrace();
            }
        }
    }
    return nullptr;
}

// Reaches the shown runs of the set only. It keeps two of them from both offering a trace once the
// calculating run has changed, as FindDifferenceTrace stops at the first it meets.
void CTemperatureDifferenceAnalysisResults::ClearOtherDifferenceTraces(const CVekfile* base, const CVekfile* keep)
{
    if (base == nullptr)
        return;
    for (const CVekfile* member : ShownRuns(base))
        if (member != keep)
            for (Results* results : DifferenceResultsOf(member))
                results->DeleteDifferenceTrace();
}

// ---------------------------------------------------------------------------
// The calculation
// ---------------------------------------------------------------------------

// The two probes compared. A and B as the parameters name them; first and
// second in the order the trace is laid out (A first unless swapped), with
// the time both cover, their time offsets in their runs and the time the
// windows of the first side are measured from.
struct CTemperatureDifferenceAnalysisResults::DifferenceSides
{
    CVekfile* runA = nullptr;
    CVekfile* runB = nullptr;
    int indexA = -1;
    int indexB = -1;
    const CProbeResult* probeA = nullptr;
    const CProbeResult* probeB = nullptr;

    const CVekfile* firstRun = nullptr;
    const CVekfile* secondRun = nullptr;
    const CProbeResult* first = nullptr;
    const CProbeResult* second = nullptr;
    int firstIndex = -1;
    int secondIndex = -1;
    // Compared in CalculateWindow with sample times from which firstStart has been taken off, not
    // with times as the probe stores them.
    CMilliseconds commonStart;
    CMilliseconds commonEnd;
    CMilliseconds firstStart{0};
    CMilliseconds secondStart{0};
    // Used only to turn a window into a range of samples; the times kept in the entries are
    // measured from firstStart.
    CMilliseconds origin;
};

// Answers 1 once every window is stored. The order of the steps matters: the sides must be found
// before they are ordered, ordered before their common time is taken, and the trace laid out
// before windows write into it.
int CTemperatureDifferenceAnalysisResults::CalculateDifference(CVekfile* run, const CZoom* zoom, int, unsigned flags,
                                                               CAnalysisParameters* given)
{
    if (run == nullptr)
        return 0;
    CAnalysis* analysis = GetAnalysis();
    const int instance = GetMeasurementType();
    if (given == nullptr)
        given = FindParameters(run, analysis != nullptr ? analysis->GetType() : kTemperatureDifferenceType, instance);
    const auto* parameters = dynamic_cast<const CTemperatureDifferenceAnalysisParameters*>(given);
    if (parameters == nullptr)
        return 0;

    // With a zoom the zones cover the whole run, because the zoom itself narrows the range. This
    // is settled on the zoom as the caller gave it, before IsCalculatingRun can clear it.
    CZoneCalculation zones;
    zones.SetCalculationType(CZoneCalculation::typeWholeRun);
    if (zoom == nullptr)
        zones = parameters->GetZoneCalculation();
    const CProduct* product = run->GetProcessFile() != nullptr ? run->GetProcessFile()->GetProduct() : nullptr;
    const int align = product != nullptr ? product->GetProbeAlignmentMode() : 0;

    DifferenceSides sides;
    // FindSides has to succeed first, since IsCalculatingRun uses run A and both probes without
    // testing them. IsCalculatingRun may also set zoom to null, which turns the update into a full
    // calculation.
    if (!FindSides(run, *parameters, sides) || !IsCalculatingRun(run, *parameters, sides, align, zoom)) {
        DeleteDifferenceTrace();
        return 0;
    }
    const CVekfile* base = BaseOf(run);
    // Done only after this run is known to be the one that calculates; otherwise a run that then
    // declines would already have removed the valid trace of another.
    ClearOtherDifferenceTraces(base, run);
    OrderSides(base, *parameters, sides);
    if (!FindCommonTime(sides))
        return 0;

    const int windowCount = GetZoneCount(run, &zones);
    // An update can build on earlier work only if the table still has the same shape and the trace
    // still exists. Anything else starts again with fresh entries and a fresh trace.
    const bool incremental = zoom != nullptr && m_table.GetRowCount() == 1 && m_table.GetColumnCount() == windowCount &&
                             m_pDifferenceTrace != nullptr;
    if (!incremental) {
        // Has to be tested before ResetResults, which makes a new trace. With no earlier trace
        // there is nothing to extend, so the zoom is dropped and the whole range is calculated.
        if (m_pDifferenceTrace == nullptr)
            zoom = nullptr;
        ResetResults(1, windowCount);
    }
    CProbeResult* trace = m_pDifferenceTrace.get();
    if (trace == nullptr)
        return 0;

    const bool live = run->IsRealTimeRun();
    CZoom shifted;
    // The start is moved back by the largest alignment offset: a zoom from 60000 ms with an offset
    // of 4000 ms begins at 56000 ms. The shift is made on a copy, as the caller's zoom is const,
    // and the copy must live until the windows are built.
    if (zoom != nullptr && live) {
        shifted = *zoom;
        CMilliseconds offset(0);
        if (run->GetLargestAlignmentOffset(instance, false, offset))
            shifted.SetStartTime(shifted.GetStartTime() - offset);
        zoom = &shifted;
    }
    std::vector<CZoom> windows;
    if (!BuildCalculationWindows(run, &zones, zoom, windows, 0))
        return 0;
    if (!LayOutDifferenceTrace(*trace, *sides.first, incremental))
        return 0;

    // The offset of the first side must be read before origin, which falls back on it. Only a
    // zoomed update of a live run whose first side is not an overlay measures its windows from the
    // probe's adjusted start instead.
    sides.firstRun->GetProbeTimeOffset(sides.firstIndex, sides.firstStart);
    sides.origin = live && !sides.firstRun->IsOverlay() && zoom != nullptr ? sides.first->GetAdjustedStartTime(0)
                                                                           : sides.firstStart;
    sides.secondRun->GetProbeTimeOffset(sides.secondIndex, sides.secondStart);
    const bool track = (flags & kTrackFlag) != 0;
    // A disabled analysis still gets its differences and trace, but raises no alarms. Results
    // without an analysis are checked.
    const bool checkAlarms = analysis == nullptr || analysis->IsEnabled();

    for (int w = 0; w < static_cast<int>(windows.size()); ++w) {
        // A zoomed update sees only part of the samples, so on a live run the entry already in the
        // table supplies the largest difference so far. On other runs each window starts from 0.
        const CTemperatureDifferenceResult* existing = live ? m_table.GetAt(0, w) : nullptr;
        CTemperatureDifferenceResult entry =
            CalculateWindow(windows[static_cast<size_t>(w)], sides, *trace, existing, track);
        // The alarm flags are set on the local entry, so the check must come before SetAt stores
        // it; later the table would hold an entry without them.
        if (checkAlarms)
            CheckAlarms(run, parameters, &entry, flags, -1);
        m_table.SetAt(0, w, entry);
    }
    trace->InvalidateCache();
    return 1;
}

// The runs are looked up with the shown test off, unlike in ShownRuns. A negative probe index
// counts as no probe. The sides may be partly filled when the answer is false, so they must not be
// used then.
bool CTemperatureDifferenceAnalysisResults::FindSides(CVekfile* run,
                                                      const CTemperatureDifferenceAnalysisParameters& parameters,
                                                      DifferenceSides& sides)
{
    sides.runA = run->GetRunByIndex(parameters.GetRunA(), false);
    sides.runB = run->GetRunByIndex(parameters.GetRunB(), false);
    sides.indexA = parameters.GetProbeA();
    sides.indexB = parameters.GetProbeB();
    sides.probeA = sides.runA != nullptr && sides.indexA >= 0 ? sides.runA->GetProbeResult(sides.indexA) : nullptr;
    sides.probeB = sides.runB != nullptr && sides.indexB >= 0 ? sides.runB->GetProbeResult(sides.indexB) : nullptr;
    return HoldsMeasurements(sides.probeA) && HoldsMeasurements(sides.probeB);
}

// Several runs of a set can be asked to calculate the same comparison, and this settles which one
// does. Outside zoomed updates of a live run it is simply the run of probe A.
bool CTemperatureDifferenceAnalysisResults::IsCalculatingRun(const CVekfile* run,
                                                             const CTemperatureDifferenceAnalysisParameters& parameters,
                                                             const DifferenceSides& sides, int align,
                                                             const CZoom*& zoom)
{
    if (!run->IsRealTimeRun() || zoom == nullptr)
        return run == sides.runA;
    // Here run A is an overlay without several loggers, so the run of probe B does the work.
    // Clearing the caller's zoom makes it calculate the whole range rather than the newest part.
    if (parameters.GetRunA() >= 0 && !sides.runA->IsMultiLoggerRun()) {
        const bool calculates = run == sides.runB;
        if (calculates)
            zoom = nullptr;
        return calculates;
    }
    if (sides.runA == sides.runB)
        return run == sides.runA;
    // The run whose probe ends first calculates; both when they end together.
    CMilliseconds startA;
    // With probe A ending at 90000 ms and probe B at 85000 ms, the run of B calculates. If either
    // time span cannot be read, neither run does.
    CMilliseconds endA;
    CMilliseconds startB;
    CMilliseconds endB;
    if (!sides.probeA->GetTimeSpan(startA, endA, 1, align) || !sides.probeB->GetTimeSpan(startB, endB, 1, align))
        return false;
    return endA == endB || run == (endB < endA ? sides.runB : sides.runA);
}

// The first side gives the trace its samples, segments and start. On a live set where A is such an
// overlay and B is on the base or a multi-logger run, B goes first. The choice is kept in
// m_bSwapped because CalculateWindow needs it for the sign and FindDifferenceTrace reports it.
void CTemperatureDifferenceAnalysisResults::OrderSides(const CVekfile* base,
                                                       const CTemperatureDifferenceAnalysisParameters& parameters,
                                                       DifferenceSides& sides)
{
    m_bSwapped = base->IsRealTimeRun() && parameters.GetRunA() >= 0 && !sides.runA->IsMultiLoggerRun() &&
                         (sides.runB == base || sides.runB->IsMultiLoggerRun())
                     ? 1
                     : 0;
    sides.firstRun = m_bSwapped ? sides.runB : sides.runA;
    sides.secondRun = m_bSwapped ? sides.runA : sides.runB;
    sides.first = m_bSwapped ? sides.probeB : sides.probeA;
    sides.second = m_bSwapped ? sides.probeA : sides.probeB;
    sides.firstIndex = m_bSwapped ? sides.indexB : sides.indexA;
    sides.secondIndex = m_bSwapped ? sides.indexA : sides.indexB;
}

bool CTemperatureDifferenceAnalysisResults::FindCommonTime(DifferenceSides& sides)
{
    // Each probe's extent on its own run's clock and alignment, the first
    // side's clipped in time by the second side's.
    CZoom common;
    // Extents that cannot be read for either side end the calculation. One shared instant is
    // enough to go on, as only an end before the start is refused.
    CZoom second;
    if (!sides.firstRun->GetProbeExtents(common, sides.firstIndex) ||
        !sides.secondRun->GetProbeExtents(second, sides.secondIndex))
        return false;
    common.IntersectWith(&second, true, false);
    sides.commonStart = common.GetStartTime();
    sides.commonEnd = common.GetEndTime();
    return !(sides.commonEnd < sides.commonStart);
}

// Gives the trace the sample count, interval and segments of the first side, so that one index
// means the same reading in both. CalculateWindow relies on this when it writes a difference.
bool CTemperatureDifferenceAnalysisResults::LayOutDifferenceTrace(CProbeResult& trace, const CProbeResult& first,
                                                                  bool incremental)
{
    const int sampleCount = first.GetSampleCount();
    const int probeFlags = trace.GetProbeFlags();
    if (incremental) {
        // The old differences are gathered before SetData replaces them. If the trace had 100
        // samples and the probe now has 120, samples 0 to 99 keep their differences and 100 to 119
        // start unset; if the probe has become shorter, the surplus is cut off.
        std::vector<double> values(static_cast<size_t>(sampleCount), kUnsetValue);
        const int kept = std::min(trace.GetSampleCount(), sampleCount);
        for (int i = 0; i < kept; ++i)
            values[static_cast<size_t>(i)] = trace.GetValue(static_cast<unsigned>(i));
        trace.SetData(values.data(), sampleCount, first.GetSegmentInterval(0), 0);
    } else {
        // Every sample without a difference until the windows write theirs.
        trace.FillData(kUnsetValue, sampleCount, first.GetSegmentInterval(0));
    }
    trace.CopySegments(&first);
    // The flags were read before the data was replaced, and are put back here with the incremental
    // mark added.
    if (incremental) {
        trace.SetProbeFlags(probeFlags | kIncrementalTraceFlag);
    } else {
        // Copies only the CProbe part, so the readings laid out above stay. The number and enabled
        // state are set afterwards because this assignment would otherwise decide them.
        trace.CProbe::operator=(first);
        trace.SetProbeNumber(1);
        trace.SetEnabled(first.IsEnabled());
    }
    trace.SetAlignmentOffset(first.GetAlignmentOffset());
    trace.SetStartTime(first.GetStartTime());
    return trace.GetMeasurements() != nullptr;
}

// Goes through the stretches of the first probe that meet the window, writes each difference into
// the trace and, when track is set, remembers the one of largest size. Without track, or with no
// sample to compare, the entry carries the starting value: the existing entry's difference, or 0
// at time 0.
CTemperatureDifferenceResult
CTemperatureDifferenceAnalysisResults::CalculateWindow(const CZoom& window, const DifferenceSides& sides,
                                                       CProbeResult& trace,
                                                       const CTemperatureDifferenceResult* existing, bool track) const
{
    const CProbeResult* first = sides.first;
    const long long commonStart = sides.commonStart.GetMilliseconds();
    const long long commonEnd = sides.commonEnd.GetMilliseconds();
    double best = 0.0;
    double bestMagnitude = 0.0;
    CMilliseconds bestTime(0);
    if (existing != nullptr && existing->IsValid() && IsValidValue(existing->GetDifference().GetCelsius())) {
        best = existing->GetDifference().GetCelsius();
        bestMagnitude = std::fabs(best);
        bestTime = existing->GetTime();
    }
    // The differences go straight into the trace's readings; its caches are
    // made afresh once every window is written.
    CMeasurements* raw = trace.GetRawMeasurements();
    // Has to come before the pointer is taken: the writes below go through it and must land in
    // readings that belong to this trace.
    if (raw != nullptr)
        raw->Unshare();
    // With no readings the count stays 0, so nothing is written while the largest difference can
    // still be found.
    double* out = raw != nullptr && raw->GetCount() > 0 ? raw->GetValuePointer(0) : nullptr;
    const long long outCount = out != nullptr ? raw->GetCount() : 0;
    for (int part = 0; part < first->GetRunCount(); ++part) {
        double* samples = nullptr;
        CMilliseconds interval;
        CMilliseconds start;
        const int count = first->GetRun(part, samples, interval, start);
        long long low = 0;
        long long high = 0;
        if (count <= 0 || samples == nullptr ||
            !GetSampleRangeInZoom(start, interval, sides.origin, count, &window, low, high))
            continue;
        int runFirstIndex = 0;
        int runLength = 0;
        // low and high count from the start of this stretch, whereas the trace is indexed over the
        // whole probe; runFirstIndex bridges the two.
        first->GetRunBounds(part, runFirstIndex, runLength);
        const long long step = interval.GetMilliseconds();
        // With start 5000, firstStart 2000, a step of 500 and samples 4 to 24, firstTime is 3000 +
        // 2000 = 5000 and lastTime is 5000 + 20 * 500 = 15000.
        const long long firstTime = (start - sides.firstStart).GetMilliseconds() + low * step;
        const long long lastTime = firstTime + (high - low) * step;
        if (lastTime < commonStart || firstTime > commonEnd)
            continue;
        // The samples whose times both probes cover, those before and after
        // them left out.
        long long from = low;
        // Rounds up to the first sample not before the common start: with firstTime 5000,
        // commonStart 6200 and step 500, (1200 + 499) / 500 = 3 samples are skipped and the first
        // used is at 6500. The cap leaves an empty range at most, and the step test avoids
        // dividing by 0.
        if (firstTime < commonStart && step > 0)
            from = low + std::min(high - low + 1, (commonStart - firstTime + step - 1) / step);
        long long to = high;
        // The same rounding from the other end: with lastTime 15000 and commonEnd 13900, 3 samples
        // are dropped and the last used is at 13500.
        if (lastTime > commonEnd && step > 0)
            to = high - std::min(high - low + 1, (lastTime - commonEnd + step - 1) / step);
        long long time = firstTime + (from - low) * step;
        // Where every time falls on a reading of the second probe, its
        // readings are taken in place (what a look-up of each gives).
        const double* stored =
            to >= from ? sides.second->GetStoredValuesAtSteps(CMilliseconds(time) + sides.secondStart, interval,
                                                              static_cast<int>(to - from + 1), CMilliseconds(0), 0, 0)
                       : nullptr;
        // Sample i of the first probe against the second's value there.
        const auto take = [&](long long i, long long at, double other) {
            // samples counts from the start of the stretch, and so does i.
            double difference = samples[i] - other;
            // Keeps the result as A minus B whichever side comes first. With A at 180 and B at
            // 200, the swapped order gives 200 - 180 = 20, turned into -20.
            if (m_bSwapped)
                difference = -difference;
            if (const long long index = runFirstIndex + i; index >= 0 && index < outCount)
                out[index] = difference;
            // Equal sizes but for the rounding of the arithmetic keep the
            // earlier reading.
            if (track && std::fabs(difference) > bestMagnitude + 1e-9) {
                // Size decides but the sign is kept: after 5.0, a difference of -7.5 becomes the
                // new best as -7.5. CheckAlarms reads the direction from that sign.
                best = difference;
                bestMagnitude = std::fabs(difference);
                bestTime = CMilliseconds(at);
            }
        };
        if (stored != nullptr) {
            // i and time are carried from the block loop into the single-sample loop after it, so
            // they must always move together.
            long long i = from;
#if defined(__SSE2__)
            // Blocks of eight where every value of the second probe is a
            // reading, every difference lands in the trace and none is larger
            // than the largest so far: written at once, as one by one.
            static_assert(kSampleNoReading >= kUnsetInvalid, "the no-reading marker is no valid value");
            constexpr long long kBlock = 8;
            // -0.0 has only the sign bit set: xor with it negates a value, and andnot with it
            // gives the absolute value.
            const __m128d sign = _mm_set1_pd(-0.0);
            const __m128d invalid = _mm_set1_pd(kUnsetInvalid);
            const __m128d negativeInvalid = _mm_set1_pd(-kUnsetInvalid);
            const __m128d flip = m_bSwapped ? sign : _mm_setzero_pd();
            for (; i + kBlock - 1 <= to; i += kBlock, time += kBlock * step) {
                const long long index = runFirstIndex + i;
                // Leaves the remaining samples to the single loop, where take tests each index on
                // its own.
                if (index < 0 || index + kBlock > outCount)
                    break;
                // Read again for every block, since a block handled one by one may have raised the
                // largest size. Without tracking, infinity keeps size from ever refusing a block.
                const __m128d beaten =
                    _mm_set1_pd(track ? bestMagnitude + 1e-9 : std::numeric_limits<double>::infinity());
                __m128d differences[kBlock / 2];
                __m128d refused = _mm_setzero_pd();
                for (long long k = 0; k < kBlock; k += 2) {
                    // stored begins at sample from but samples at the start of the stretch: with
                    // from 3, i 11 and k 2, the pair is stored[10] and samples[13].
                    const __m128d other = _mm_loadu_pd(stored + (i - from) + k);
                    const __m128d difference =
                        _mm_xor_pd(_mm_sub_pd(_mm_loadu_pd(samples + i + k), other), flip);
                    differences[k / 2] = difference;
                    // Not a reading (NaN among them), or a new largest size.
                    refused = _mm_or_pd(refused, _mm_or_pd(_mm_cmpnlt_pd(other, invalid),
                                                           _mm_cmpngt_pd(other, negativeInvalid)));
                    refused = _mm_or_pd(refused, _mm_cmpgt_pd(_mm_andnot_pd(sign, difference), beaten));
                }
                // One refused value sends all eight through take, in time order, so the earliest
                // of equal sizes still wins. Nothing of the block has been written yet, and the
                // loop's own step then moves past it.
                if (_mm_movemask_pd(refused) != 0) {
                    for (long long k = 0; k < kBlock; ++k)
                        if (const double other = stored[i - from + k]; other < kSampleNoReading && IsValidValue(other))
                            take(i + k, time + k * step, other);
                    continue;
                }
                for (long long k = 0; k < kBlock; k += 2)
                    _mm_storeu_pd(out + index + k, differences[k / 2]);
            }
#endif
            // Takes what the blocks left over, or everything when there are none: of samples 0 to
            // 19, two blocks cover 0 to 15 and this loop 16 to 19.
            for (; i <= to; ++i, time += step)
                if (const double other = stored[i - from]; other < kSampleNoReading && IsValidValue(other))
                    take(i, time, other);
            continue;
        }
        // Used when the second probe's readings cannot be taken in place: each time is looked up
        // on its own, moved to the second probe's clock by secondStart.
        for (long long i = from; i <= to; ++i, time += step) {
            // Still needed although the range was trimmed, because a step of 0 or below skips that
            // trimming.
            if (time < commonStart || time > commonEnd)
                continue;
            double other = 0.0;
            int isSample = 0;
            int index = 0;
            if (!sides.second->LookupValueNearTime(CMilliseconds(time) + sides.secondStart, other, isSample, index, 0,
                                                   0, 0) ||
                !IsValidValue(other))
                continue;
            take(i, time, other);
        }
    }
    CTemperatureDifferenceResult entry;
    entry.SetDifference(CDegreesC(best, kUnitCelsius));
    entry.SetTime(bestTime);
    // Marks the entry as calculated, which lets a later update of a live run start from its
    // difference.
    entry.SetValid(1);
    return entry;
}

// ---------------------------------------------------------------------------
// Alarms
// ---------------------------------------------------------------------------

void CTemperatureDifferenceAnalysisResults::CheckAlarms(CVekfile* run,
                                                        const CTemperatureDifferenceAnalysisParameters* parameters,
                                                        CTemperatureDifferenceResult* entry, unsigned flags,
                                                        int zone) const
{
    if (run == nullptr || parameters == nullptr || entry == nullptr)
        return;
    // Comes before the exit below, so an entry has no old flags even when no rule is active any
    // more.
    entry->ClearAlarmFlags();
    if (!parameters->HasActiveAlarmParameters())
        return;
    const double difference = entry->GetDifference().GetCelsius();
    double limit = 0.0;
    for (int i = 0; i < parameters->GetAlarmParametersCount(); ++i) {
        const CAlarmParameters* rule = parameters->GetAlarmParameters(i);
        if (rule == nullptr || !rule->IsActive())
            continue;
        if (rule->IsDoubleKind())
            limit = rule->GetDoubleValue();
        // Both sides are compared by size, so one limit covers either direction: with a limit of
        // 10, differences of 12 and -12 both raise the alarm. Without the tracking flag no largest
        // difference was searched for, so nothing is raised.
        if (static_cast<unsigned>(rule->GetAlarmId()) != kAlarmDifference || !(flags & kTrackFlag) ||
            !IsValidValue(difference) || !IsGreaterDouble(std::fabs(difference), std::fabs(limit)))
            continue;
        entry->AddAlarmFlags(kAlarmDifference);
        CAlarm alarm;
        alarm.SetSource(CAlarm::sourceAnalysis);
        alarm.SetWarning(0);
        alarm.SetValueFormat(CAlarm::formatTemperatureDifference);
        alarm.SetUnitKind(GetMeasurementType());
        alarm.SetAnalysisType(kTemperatureDifferenceType);
        // The probes and runs are named as in the parameters, A then B, whichever side the trace
        // was laid out on. This matches the sign of the difference, which is A minus B.
        alarm.m_nProbe = parameters->GetProbeA();
        alarm.m_nSecondProbe = parameters->GetProbeB();
        alarm.m_nRunIndex = parameters->GetRunA();
        alarm.m_nSecondRunIndex = parameters->GetRunB();
        alarm.SetTextCode(kMessageDifference);
        alarm.SetMeasuredValue(difference);
        // The limit is reported on the side that was crossed: a difference of -12 against a limit
        // of 10 is shown as below -10.
        alarm.SetAbove(difference < 0.0 ? 0 : 1);
        alarm.SetLimit(difference < 0.0 ? -limit : limit);
        alarm.SetFirstZone(zone);
        if (GetAnalysis() != nullptr)
            alarm.SetAnalysisName(GetAnalysis()->GetDescription());
        // Inside the loop, so every active rule that is exceeded raises an alarm of its own.
        RaiseAlarm(run, alarm);
    }
}
