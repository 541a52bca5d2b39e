#include "kalvix/analysis/results/area_under_curve_analysis_results.h"

#include "kalvix/logger/measurements.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/units/time_with_unit.h"

#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/model/parameters/area_under_curve_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/foundation/worker_pool.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace {


enum AreaMessageId { msgAreaBelow = 34100, msgAreaAbove = 34101 };
// "above %s": the base level under an area's heading.
constexpr std::uint32_t kTextAboveBaseLevel = 43182;
constexpr std::uint32_t kTextTimeWindow = 43255;
constexpr std::uint32_t kTextOverlayRunSuffix = 33653;

// The time origin of a probe's samples: its start time (aligned as the run
// says), or its own start time without the alignment offset when a growing
// run is followed and the run is not an overlay.
CMilliseconds ProbeOrigin(const CVekfile* run, int index, const CProbeResult& trace, bool aligned)
{
    CMilliseconds origin(0);
    run->GetProbeTimeOffset(index, origin);
    if (aligned && !run->IsOverlay())
        origin = trace.GetAdjustedStartTime(0);
    return origin;
}

// The samples of a segment inside zoom: values[0..count-1] (those past the
// stored values left out: stored is how many of them are there), the time
// of the first relative to origin and the interval.
struct AreaSegmentStretch
{
    const double* values = nullptr;
    long long count = 0;
    long long stored = 0;
    long long time = 0;
    long long interval = 0;
};

// False when the segment has no sample inside zoom.
bool FindAreaSegmentStretch(const CProbeResult& trace, int segment, const CMilliseconds& origin, const CZoom& zoom,
                            AreaSegmentStretch& stretch)
{
    const CSampleInterval* piece = trace.GetSampleIntervalSegment(segment);
    if (piece == nullptr)
        return false;
    const int total = trace.GetSampleCount();
    const int firstIndex = static_cast<int>(piece->GetFirstSampleIndex());
    int end = total;
    if (const CSampleInterval* next = trace.GetSampleIntervalSegment(segment + 1))
        end = static_cast<int>(next->GetFirstSampleIndex());
    if (end > total)
        end = total;
    const int count = end - firstIndex;
    if (firstIndex < 0 || count <= 0)
        return false;
    long long first = 0;
    long long last = 0;
    if (!CAnalysisResults::GetSampleRangeInZoom(piece->GetStartTime(), piece->GetInterval(), origin, count, &zoom,
                                                first, last) ||
        last < first)
        return false;
    stretch.interval = piece->GetInterval().GetMilliseconds();
    stretch.time = (piece->GetStartTime() - origin).GetMilliseconds() + first * stretch.interval;
    const long long stop = last < count - 1 ? last : count - 1;
    stretch.count = stop >= first ? stop - first + 1 : 0;
    const CMeasurements* measurements = trace.GetMeasurements();
    const long long values = measurements != nullptr ? measurements->GetCount() : 0;
    const long long from = firstIndex + first;
    stretch.stored = from >= values ? 0 : (values - from < stretch.count ? values - from : stretch.count);
    stretch.values = stretch.stored > 0 ? measurements->GetValuePointer(static_cast<int>(from)) : nullptr;
    return true;
}

// Calls visit(value, time, interval) for every sample of a segment inside
// zoom, in order, and answers whether the segment had any. Times are
// relative to origin.
template <class Visit>
bool ForSegmentSamples(const CProbeResult& trace, int segment, const CMilliseconds& origin, const CZoom& zoom,
                       Visit visit)
{
    AreaSegmentStretch stretch;
    if (!FindAreaSegmentStretch(trace, segment, origin, zoom, stretch))
        return false;
    long long time = stretch.time;
    for (long long i = 0; i < stretch.count; ++i, time += stretch.interval)
        visit(i < stretch.stored ? stretch.values[i] : kSampleOutside, time, stretch.interval);
    return true;
}

// Four values a step: on processors with 256-bit vectors one instruction
// each, else two.
using AreaQuad = double __attribute__((vector_size(32)));

// Through a reference: a function returning a 256-bit vector would be
// called differently with and without AVX.
inline void AreaLoad(AreaQuad& v, const double* at)
{
    std::memcpy(&v, at, sizeof v);
}

// The lowest of values[0..count-1] below start (a NaN never counts); four
// running minima side by side, one lane each of i % 4, keep the comparisons
// independent.
// Not under ThreadSanitizer: the clones' resolver runs while the program is
// loaded, before the sanitizer's runtime, and would be instrumented.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("avx2", "default")))
#endif
double AreaLowestValue(const double* values, long long count, double start)
{
    AreaQuad low = {start, start, start, start};
    long long i = 0;
    for (; i + 4 <= count; i += 4) {
        AreaQuad a;
        AreaLoad(a, values + i);
        low = a < low ? a : low;
    }
    double minimum = start;
    for (; i < count; ++i)
        minimum = values[i] < minimum ? values[i] : minimum;
    for (const double lane : {low[0], low[1], low[2], low[3]})
        minimum = lane < minimum ? lane : minimum;
    return minimum;
}

struct Acceptance
{
    bool fixedBase = false;
    bool timeLimited = false;
    double base = 0.0;
    long long start = 0;
    long long end = 0;

    // The sample's height above the base level (below it negative), when
    // it counts.
    bool Accept(long long time, double value, double& height) const
    {
        // A sample without a reading (blanked, event mark, gap) counts not.
        if (IsUnsetSample(value))
            return false;
        if (timeLimited && !(end > start && time >= start && time <= end))
            return false;
        height = value - base;
        return true;
    }
};

// The area above the base level between two samples dt apart, heights a
// and b above it: the trapezoid when both are at or above it, nothing when
// both are below, and when the trace crosses the level the triangle of the
// part above, the crossing found by straight-line interpolation.
double AreaAboveBase(double a, double b, double dt)
{
    if (a >= 0.0 && b >= 0.0)
        return dt * (a + b) / 2.0;
    if (a < 0.0 && b < 0.0)
        return 0.0;
    const double above = a > b ? a : b;
    return dt * above * above / (2.0 * (a > b ? a - b : b - a));
}

// The trapezoid sum of one probe so far.
struct AreaSum
{
    double area = 0.0;
    double previous = 0.0;
    bool hasPrevious = false;
    bool anyAccepted = false;
    // The time from the reading before a stretch to its first sample, when
    // the stretch takes up where that reading's segment ended (the interval
    // changed there); 0 otherwise.
    double leadInterval = 0.0;
    // The lowest stored value of the stretches taken so far (a NaN never
    // counts).
    double lowest = kUnsetValue;
};

// Samples a block of the trapezoid sum takes at once.
constexpr long long kAreaBlock = 256;

// Adds the trapezoids of n samples from v[0] on, dt apart, the first one's
// with the height before it, when that height and every sample are at or
// above the base and every sample is a reading (a NaN, an infinity or a
// sample without a reading is not): each
// dt (a + b) / 2 as one by one, their sum taken in four lanes and added to
// the area, and the block's lowest value to lowest. False, with nothing
// changed, otherwise. Each clone starts on a cache line: wherever the code
// around it happened to put it, its loop took up to a tenth longer.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("avx2", "default"), aligned(64)))
#endif
bool AddBlockAboveBase(const double* v, long long n, double base, double dt, double& previous, double& area,
                       double& lowest)
{
    constexpr double kNone = std::numeric_limits<double>::infinity();
    AreaQuad lowLanes = {kNone, kNone, kNone, kNone};
    AreaQuad highest = {-kNone, -kNone, -kNone, -kNone};
    AreaQuad nothing = {0.0, 0.0, 0.0, 0.0};
    // Lane j sums the trapezoids ending at the samples i with i % 4 == (j + 1) % 4.
    AreaQuad lanes = {0.0, 0.0, 0.0, 0.0};
    long long i = 1;
    for (; i + 4 <= n; i += 4) {
        AreaQuad a;
        AreaQuad before;
        AreaLoad(a, v + i);
        AreaLoad(before, v + i - 1);
        lowLanes = a < lowLanes ? a : lowLanes;
        highest = a > highest ? a : highest;
        nothing += a * 0.0;
        lanes += dt * ((before - base) + (a - base)) / 2.0;
    }
    double low = v[0];
    double high = v[0];
    for (const double lane : {lowLanes[0], lowLanes[1], lowLanes[2], lowLanes[3]})
        low = lane < low ? lane : low;
    for (const double lane : {highest[0], highest[1], highest[2], highest[3]})
        high = lane > high ? lane : high;
    double zero = v[0] * 0.0 + ((nothing[0] + nothing[1]) + (nothing[2] + nothing[3]));
    double rest = 0.0;
    for (; i < n; ++i) {
        low = v[i] < low ? v[i] : low;
        high = v[i] > high ? v[i] : high;
        zero += v[i] * 0.0;
        rest += dt * ((v[i - 1] - base) + (v[i] - base)) / 2.0;
    }
    if (!(low >= base && high < kUnsetNoReading && zero == 0.0 && previous >= 0.0))
        return false;
    const double lead = dt * (previous + (v[0] - base)) / 2.0;
    area += lead + (((lanes[0] + lanes[2]) + (lanes[1] + lanes[3])) + rest);
    previous = v[n - 1] - base;
    lowest = low < lowest ? low : lowest;
    return true;
}

// Adds the trapezoids of the samples of a stretch the acceptance takes, as
// ForSegmentSamples would visit them (those past the stored values read as
// outside and count not). Whole blocks of readings at or above the base
// inside the time limits are added at once (AddBlockAboveBase), the others
// sample by sample. The lowest of the stored values comes with them. The
// sums stay in registers: kept out of line, the
// callers' variables the visiting lambdas take by reference do not pull
// them into memory.
[[gnu::noinline]] void AddStretchArea(const AreaSegmentStretch& stretch, const Acceptance& accept, AreaSum& sum)
{
    double area = sum.area;
    double previous = sum.previous;
    bool hasPrevious = sum.hasPrevious;
    bool anyAccepted = sum.anyAccepted;
    double lowest = sum.lowest;
    const double interval = static_cast<double>(stretch.interval);
    long long time = stretch.time;
    long long i = 0;
    if (sum.leadInterval > 0.0 && stretch.stored > 0) {
        // The first sample pairs with the reading before it over the time
        // between them, the interval of the segment before.
        double height = 0.0;
        lowest = stretch.values[0] < lowest ? stretch.values[0] : lowest;
        if (accept.Accept(time, stretch.values[0], height)) {
            if (hasPrevious)
                area += AreaAboveBase(previous, height, sum.leadInterval);
            previous = height;
            hasPrevious = true;
            anyAccepted = true;
        }
        i = 1;
        time += stretch.interval;
    }
    while (i < stretch.stored) {
        const long long end = i + kAreaBlock < stretch.stored ? i + kAreaBlock : stretch.stored;
        const long long lastTime = time + (end - 1 - i) * stretch.interval;
        const bool timed = !accept.timeLimited ||
                           (accept.end > accept.start && time >= accept.start && lastTime <= accept.end);
        if (hasPrevious && end - i == kAreaBlock && timed &&
            AddBlockAboveBase(stretch.values + i, kAreaBlock, accept.base, interval, previous, area, lowest)) {
            anyAccepted = true;
            i = end;
            time = lastTime + stretch.interval;
            continue;
        }
        for (; i < end; ++i, time += stretch.interval) {
            double height = 0.0;
            lowest = stretch.values[i] < lowest ? stretch.values[i] : lowest;
            if (!accept.Accept(time, stretch.values[i], height))
                continue;
            if (hasPrevious)
                area += AreaAboveBase(previous, height, interval);
            previous = height;
            hasPrevious = true;
            anyAccepted = true;
        }
    }
    sum.area = area;
    sum.previous = previous;
    sum.hasPrevious = hasPrevious;
    sum.anyAccepted = anyAccepted;
    sum.lowest = lowest;
}

// The lowest stored sample of a probe inside zoom below start (samples past
// the stored values read as outside: never lower). Where the zoom's
// stretches are every stored value, one after the other, the lowest is the
// lowest reading the values keep (every marker of no reading lies above
// each reading), without reading them again when another pass (the
// maximum/minimum scan) has found it; a zero, whose sign the kept range
// does not tell, and a trace without a reading are read.
double ProbeLowestValue(const CProbeResult& trace, const CMilliseconds& origin, const CZoom& zoom, double start)
{
    const CMeasurements* measurements = trace.GetMeasurements();
    const long long count = measurements != nullptr ? measurements->GetCount() : 0;
    std::vector<AreaSegmentStretch> stretches;
    long long covered = 0;
    bool whole = count > 0;
    for (int s = 0; s < trace.GetSampleIntervalCount(); ++s) {
        AreaSegmentStretch stretch;
        if (!FindAreaSegmentStretch(trace, s, origin, zoom, stretch) || stretch.stored <= 0)
            continue;
        whole = whole && stretch.values == measurements->GetValuePointer(0) + covered;
        covered += stretch.stored;
        stretches.push_back(stretch);
    }
    double lowest = 0.0;
    double highest = 0.0;
    if (whole && covered == count && measurements->GetReadingsRange(lowest, highest) && lowest != 0.0)
        return lowest < start ? lowest : start;
    double low = start;
    for (const AreaSegmentStretch& stretch : stretches)
        low = AreaLowestValue(stretch.values, stretch.stored, low);
    return low;
}

} // namespace

// ---------------------------------------------------------------------------
// One entry
// ---------------------------------------------------------------------------

int CAreaUnderCurveResult::GetValue(unsigned, double& value) const
{
    value = m_dArea;
    return 1;
}

// ---------------------------------------------------------------------------
// The results table
// ---------------------------------------------------------------------------

CAreaUnderCurveAnalysisResults::CAreaUnderCurveAnalysisResults(CAnalysis* analysis) : CTableAnalysisResults(analysis) {}

CAreaUnderCurveAnalysisResults::~CAreaUnderCurveAnalysisResults() = default;

CAreaUnderCurveResult* CAreaUnderCurveAnalysisResults::GetEntry(int probe, int column)
{
    if (GetAnalysis() == nullptr)
        return nullptr;
    return m_table.GetAt(probe, column);
}

void CAreaUnderCurveAnalysisResults::ResetTable(int probes)
{
    ResetTableEntries(probes, 2);
}

double CAreaUnderCurveAnalysisResults::FindMinimum(double start, const CVekfile* run,
                                                   const std::vector<unsigned>& probes, const CZoom& zoom,
                                                   bool aligned)
{
    double minimum = start;
    if (run == nullptr)
        return minimum;
    // Each probe's lowest on its own (side by side on the worker pool), then
    // the lowest of them in the probes' order, as one pass would find it.
    std::vector<double> lowest(probes.size(), start);
    CWorkerPool& pool = CWorkerPool::Shared();
    if (pool.GetThreadsFor(probes.size()) > 1)
        run->PrepareProbeCaches();
    pool.ForEach(probes.size(), [&](size_t p) {
        const int index = static_cast<int>(probes[p]);
        const CProbeResult* trace = run->GetProbeResult(index);
        if (trace == nullptr)
            return;
        lowest[p] = ProbeLowestValue(*trace, ProbeOrigin(run, index, *trace, aligned), zoom, start);
    });
    for (const double low : lowest)
        minimum = low < minimum ? low : minimum;
    return minimum;
}

int CAreaUnderCurveAnalysisResults::Calculate(CVekfile* run, unsigned, CAnalysisParameters* parameters, int)
{
    return CalculateInternal(run, nullptr, -1, parameters);
}

int CAreaUnderCurveAnalysisResults::CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned,
                                                  CAnalysisParameters* parameters, int)
{
    return CalculateInternal(run, zoom, probe, parameters);
}

int CAreaUnderCurveAnalysisResults::CalculateInternal(CVekfile* run, const CZoom* zoom, int probe,
                                                      CAnalysisParameters* given)
{
    if (run == nullptr)
        return 0;
    if (given == nullptr)
        given = FindParameters(run, CAreaUnderCurveAnalysis::kType, GetMeasurementType());
    const auto* parameters = dynamic_cast<const CAreaUnderCurveAnalysisParameters*>(given);
    if (parameters == nullptr)
        return 0;

    CZoneCalculation zones;
    zones.SetCalculationType(CZoneCalculation::typeWholeRun);
    if (zoom == nullptr)
        zones = parameters->GetZoneCalculation();
    Acceptance accept;
    accept.fixedBase = parameters->UseBaseTemperature != 0;
    accept.timeLimited = parameters->UseTimeLimits != 0;
    accept.start = parameters->GetStartTime().GetMilliseconds();
    accept.end = parameters->GetEndTime().GetMilliseconds();
    m_bTimeLimited = accept.timeLimited;
    m_limitStart = accept.start;
    m_limitEnd = accept.end;

    std::vector<unsigned> probes;
    SelectProbes(run, probe, probes);
    if (probes.empty())
        return 0;
    const int rows = static_cast<int>(probes.size());
    const bool separateTabs = run->IsSeparateLoggerTabs();
    // A growing run shown on separate tabs extends the entries window by
    // window; a lower value than the base level so far starts over.
    const bool live = separateTabs && zoom != nullptr;
    if (live) {
        const double minimum = FindMinimum(kUnsetValue, run, probes, *zoom, true);
        if (minimum < m_dRunMinimum) {
            m_dRunMinimum = minimum;
            zoom = nullptr;
        }
    }

    std::vector<CZoom> windows;
    if (live) {
        if (!BuildCalculationWindows(run, &zones, zoom, windows, 0))
            return 0;
        windows.resize(1);
    } else {
        CZoom full = run->GetFullZoom();
        run->RoundZoomToSampleGrid(&full, GetMeasurementType());
        windows.push_back(full);
    }
    // The zoom's ends go to the nearest readings, as every analysis's
    // window does: the zoomed area covers the readings the other results of
    // the zoom cover.
    CZoom user = run->GetUserZoom();
    run->RoundZoomToSampleGrid(&user, GetMeasurementType());
    windows.push_back(user);

    // The run's lowest value, the base of the whole run's areas, is taken
    // with the whole run's areas: their pass goes over the base found last
    // time (or over the fixed base, which needs none) and finds the lowest
    // on the way; only when that turns out to be another base are the
    // areas worked out again. Without a base found before, the lowest comes
    // first.
    bool takeMinimum = false;
    if (zoom == nullptr || rows != m_table.GetRowCount() || m_table.GetColumnCount() != 2) {
        ResetTable(rows);
        if (!live) {
            takeMinimum = accept.fixedBase || m_dRunMinimum != kUnsetValue;
            if (!takeMinimum)
                m_dRunMinimum = FindMinimum(kUnsetValue, run, probes, run->GetFullZoom(), false);
        }
    }
    const CZoom runZoom = run->GetFullZoom();

    const bool userPass = run->GetZoomMode() != 0 && !(user == windows[0]);
    m_bUserZoomColumn = userPass ? 1 : 0;
    m_bases[columnUserZoom] = kUnsetValue;
    const CAnalysis* analysis = GetAnalysis();
    const bool analysisEnabled = analysis == nullptr || analysis->IsEnabled();

    const int passes = userPass ? 2 : 1;
    std::array<Acceptance, 2> passAccepts{accept, accept};
    const auto setBases = [&] {
        for (int pass = 0; pass < passes; ++pass) {
            double base = accept.fixedBase ? parameters->BaseTemperature : m_dRunMinimum;
            if (pass == columnUserZoom) {
                if (accept.fixedBase && parameters->BaseTemperature > m_dRunMinimum)
                    base = parameters->BaseTemperature;
                else
                    base = m_dRunMinimum;
                if (user.GetLowValue() > base)
                    base = user.GetLowValue();
            }
            passAccepts[static_cast<size_t>(pass)].base = base;
            m_bases[static_cast<size_t>(pass)] = base;
        }
    };
    setBases();

    // Every probe's entries on their own (side by side on the worker pool):
    // a probe reads only its own trace and stored entry and writes its own
    // slot. The alarms and the entries then go in, column by column in the
    // probes' order, as one pass over the probes would put them.
    enum RowState : char { rowMissing, rowDisabled, rowCalculated };
    struct SRowEntries
    {
        RowState state = rowMissing;
        std::array<CAreaUnderCurveResult, 2> entries;
        // The probe's lowest stored value in the whole run, when taken.
        double lowest = kUnsetValue;
    };
    std::vector<SRowEntries> calculated(static_cast<size_t>(rows));
    CWorkerPool& pool = CWorkerPool::Shared();
    if (pool.GetThreadsFor(calculated.size()) > 1)
        run->PrepareProbeCaches();
    const auto calculateRows = [&](int firstPass, int lastPass, bool lowest) {
        pool.ForEach(calculated.size(), [&](size_t r) {
            const int row = static_cast<int>(r);
            const int index = static_cast<int>(probes[r]);
            const CProbeResult* trace = run->GetProbeResult(index);
            if (trace == nullptr)
                return;
            SRowEntries& done = calculated[r];
            if (!trace->IsEnabled()) {
                done.state = rowDisabled;
                if (lowest)
                    done.lowest =
                        ProbeLowestValue(*trace, ProbeOrigin(run, index, *trace, false), runZoom, kUnsetValue);
                return;
            }
            done.state = rowCalculated;
            const CMilliseconds origin = ProbeOrigin(run, index, *trace, live);
            double probeLowest = kUnsetValue;
            for (int pass = firstPass; pass <= lastPass; ++pass) {
                const CZoom& window = windows[static_cast<size_t>(pass)];
                const Acceptance& passAccept = passAccepts[static_cast<size_t>(pass)];
                CAreaUnderCurveResult& entry = done.entries[static_cast<size_t>(pass)];

                double area = 0.0;
                double previous = 0.0;
                bool hasPrevious = false;
                double carriedArea = 0.0;
                if (live && pass == columnWhole) {
                    const CAreaUnderCurveResult* stored = m_table.GetAt(row, columnWhole);
                    if (stored != nullptr && stored->IsValid()) {
                        carriedArea = stored->GetArea();
                        if (stored->GetLastValue() != CAreaUnderCurveResult::kNoLastValue) {
                            previous = stored->GetLastValue();
                            hasPrevious = true;
                        }
                    }
                }
                const bool carried = hasPrevious;
                bool anySamples = false;
                bool anyAccepted = false;
                // Where the samples of the last segment walked would go on, and
                // that segment's interval.
                long long continuesAt = std::numeric_limits<long long>::min();
                long long continuedInterval = 0;
                for (int s = 0; s < trace->GetSampleIntervalCount(); ++s) {
                    AreaSegmentStretch stretch;
                    const bool inside = FindAreaSegmentStretch(*trace, s, origin, window, stretch);
                    // A segment that takes up where the one before ended (the
                    // interval changed, or a reading was missed between two) goes
                    // on with the trapezoid; across a gap between segments it is
                    // not bridged.
                    const bool continues = inside && stretch.time == continuesAt;
                    if (!live && !continues) {
                        previous = 0.0;
                        hasPrevious = false;
                    }
                    const double lead = continues ? static_cast<double>(continuedInterval) : 0.0;
                    if (inside) {
                        continuesAt = stretch.time + stretch.count * stretch.interval;
                        continuedInterval = stretch.interval;
                    } else {
                        continuesAt = std::numeric_limits<long long>::min();
                    }
                    if (pass != columnUserZoom) {
                        // The lowest comes with the areas where the run's stretch
                        // is the one walked, else from a read of its own.
                        AreaSegmentStretch whole;
                        const bool inWhole = lowest && FindAreaSegmentStretch(*trace, s, origin, runZoom, whole);
                        const bool same =
                            inWhole && inside && whole.values == stretch.values && whole.stored == stretch.stored;
                        if (inWhole && !same)
                            probeLowest = AreaLowestValue(whole.values, whole.stored, probeLowest);
                        if (!inside)
                            continue;
                        AreaSum sum{area, previous, hasPrevious, anyAccepted, lead, probeLowest};
                        AddStretchArea(stretch, passAccept, sum);
                        if (same)
                            probeLowest = sum.lowest;
                        area = sum.area;
                        previous = sum.previous;
                        hasPrevious = sum.hasPrevious;
                        anyAccepted = sum.anyAccepted;
                        anySamples = true;
                        continue;
                    }
                    const bool had = ForSegmentSamples(
                        *trace, s, origin, window, [&](double value, long long time, long long interval) {
                            const double dt = lead > 0.0 && time == stretch.time ? lead : static_cast<double>(interval);
                            if (!(value >= user.GetLowValue() && value <= user.GetHighValue() &&
                                  time >= user.GetStartTime().GetMilliseconds() &&
                                  time <= user.GetEndTime().GetMilliseconds()))
                                return;
                            double height = 0.0;
                            if (!passAccept.Accept(time, value, height))
                                return;
                            if (hasPrevious)
                                area += AreaAboveBase(previous, height, dt);
                            previous = height;
                            hasPrevious = true;
                            anyAccepted = true;
                        });
                    anySamples = anySamples || had;
                }

                entry.SetArea(live ? area + carriedArea : area);
                if (live && !anySamples)
                    entry.SetLastValue(CAreaUnderCurveResult::kNoLastValue);
                if (separateTabs && (anyAccepted || carried))
                    entry.SetLastValue(previous);
                entry.SetValid(1);
            }
            if (lowest)
                done.lowest = probeLowest;
        });
    };

    if (takeMinimum) {
        calculateRows(columnWhole, columnWhole, true);
        // The probes' lowest in their order, as FindMinimum takes them. Only
        // the sign of a zero can differ from its answer: a zero is taken
        // again its way.
        double minimum = kUnsetValue;
        for (const SRowEntries& done : calculated)
            if (done.state != rowMissing)
                minimum = done.lowest < minimum ? done.lowest : minimum;
        if (minimum == 0.0)
            minimum = FindMinimum(kUnsetValue, run, probes, runZoom, false);
        const double used = passAccepts[columnWhole].base;
        m_dRunMinimum = minimum;
        setBases();
        if (!accept.fixedBase && std::memcmp(&used, &minimum, sizeof used) != 0)
            calculateRows(columnWhole, columnWhole, false);
        if (passes > 1)
            calculateRows(columnUserZoom, columnUserZoom, false);
    } else {
        calculateRows(columnWhole, passes - 1, false);
    }

    for (int pass = 0; pass < passes; ++pass) {
        for (int row = 0; row < rows; ++row) {
            SRowEntries& done = calculated[static_cast<size_t>(row)];
            if (done.state == rowMissing)
                continue;
            CAreaUnderCurveResult& entry = done.entries[static_cast<size_t>(pass)];
            if (done.state == rowCalculated && analysisEnabled) {
                const int index = static_cast<int>(probes[static_cast<size_t>(row)]);
                if (run->GetProbeResult(index)->GetProbeType() != kDifferenceProbeType)
                    RaiseAlarms(run, parameters, entry, index);
            }
            m_table.SetAt(row, pass, entry);
        }
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Alarms
// ---------------------------------------------------------------------------

void CAreaUnderCurveAnalysisResults::RaiseAlarms(CVekfile* run, const CAreaUnderCurveAnalysisParameters* parameters,
                                                 CAreaUnderCurveResult& entry, int probe)
{
    entry.ClearAlarmFlags();
    if (!parameters->HasActiveAlarmParameters())
        return;
    const int globalProbe = run->IsMultiLoggerRun() ? probe + run->GetProbeIndexOffset(false) : probe;

    CAlarm alarm;
    alarm.SetSource(CAlarm::sourceAnalysis);
    alarm.SetAnalysisType(CAreaUnderCurveAnalysis::kType);
    alarm.SetUnitKind(GetMeasurementType());
    alarm.SetValueFormat(CAlarm::formatRate);
    alarm.m_nProbe = probe;
    if (const CAnalysis* analysis = GetAnalysis())
        alarm.SetAnalysisName(analysis->GetName());

    const double area = entry.GetArea();
    double low = 0.0;
    double high = 0.0;
    for (int i = 0; i < parameters->GetAlarmParametersCount(); ++i) {
        const CAlarmParameters* rule = parameters->GetAlarmParameters(i);
        if (rule == nullptr || !rule->GetActive() || !rule->AppliesToProbe(globalProbe))
            continue;
        const unsigned id = static_cast<unsigned>(rule->GetAlarmId());
        // A time rule keeps the limit in force.
        if (rule->IsDoubleKind()) {
            if (id == alarmAreaAbove)
                low = rule->GetDoubleValue();
            else if (id == alarmAreaBelow)
                high = rule->GetDoubleValue();
        }
        CAlarm raised(alarm);
        if (id == alarmAreaAbove && low < area) {
            raised.SetTextCode(msgAreaAbove);
            raised.SetMeasuredValue(area);
            raised.SetLimit(low);
            raised.SetAbove(1);
        } else if (id == alarmAreaBelow && area < high) {
            raised.SetTextCode(msgAreaBelow);
            raised.SetMeasuredValue(area);
            raised.SetLimit(high);
            raised.SetAbove(0);
        } else {
            continue;
        }
        entry.AddAlarmFlags(id);
        RaiseAlarm(run, raised);
    }
}

std::string FormatAreaBaseLevel(const CAreaUnderCurveAnalysisResults* results, int column,
                                const CUnitsFormatter& units)
{
    if (results == nullptr || (column == CAreaUnderCurveAnalysisResults::columnUserZoom &&
                               results->IsUserZoomColumnFilled() == 0))
        return {};
    const double base = results->GetBaseLevel(column);
    if (IsUnsetValue(base))
        return {};
    const std::string level = units.FormatTemperature(base) + " " + units.GetTemperatureUnitText();
    std::string text = LoadStringText(kTextAboveBaseLevel);
    if (const std::size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, level);
    else
        text += " " + level;
    if (results->IsTimeLimited()) {
        std::string window = LoadStringText(kTextTimeWindow);
        for (const long long time : {results->GetLimitStart(), results->GetLimitEnd()})
            if (const std::size_t at = window.find("%s"); at != std::string::npos)
                window.replace(at, 2, FormatTimeWithUnit(units, time));
        text += " " + window;
    }
    return text;
}

std::string FormatAreaBaseLevels(const std::vector<SAreaRunResults>& runs, int column, const CUnitsFormatter& units,
                                 const std::string& separator)
{
    std::vector<std::pair<int, std::string>> levels;
    for (const SAreaRunResults& run : runs)
        if (std::string level = FormatAreaBaseLevel(run.results, column, units); !level.empty())
            levels.emplace_back(run.overlay, std::move(level));
    if (levels.empty())
        return {};
    const bool same = std::all_of(levels.begin(), levels.end(),
                                  [&levels](const auto& level) { return level.second == levels.front().second; });
    if (same)
        return levels.front().second;
    std::string suffix = LoadStringText(kTextOverlayRunSuffix);
    if (suffix.empty())
        suffix = "(run %s)";
    std::string text;
    for (const auto& [overlay, level] : levels) {
        if (!text.empty())
            text += separator;
        if (overlay >= 0) {
            std::string name = suffix;
            if (const std::size_t at = name.find("%s"); at != std::string::npos)
                name.replace(at, 2, std::to_string(overlay + 1));
            text += name + " ";
        }
        text += level;
    }
    return text;
}
