#include "kalvix/analysis/results/peak_difference_analysis_results.h"
#include "kalvix/foundation/worker_pool.h"

#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr short kPeakDifferenceType = 6;

bool TakesPart(const CProbeResult* trace)
{
    return trace != nullptr && trace->IsEnabled() && trace->GetProbeType() != kDifferenceProbeType;
}

// The value of a probe at a run time (relative to the probe's own aligned
// origin); false when the probe has no set value there.
bool ValueAt(const CVekfile* run, int index, const CMilliseconds& time, double& value)
{
    int sample = 0;
    int isSample = 0;
    if (!run->GetProbeValueAtTime(index, time, value, sample, isSample, false, true))
        return false;
    return IsValidValue(value);
}

// The smallest sample interval within a window; false when there is none.
bool StepInWindow(const CVekfile* run, int measurementType, int probe, const CZoom& window, CMilliseconds& step)
{
    run->GetSmallestSegmentInterval(step, measurementType, probe, &window);
    return step.GetMilliseconds() > 0 && step.GetMilliseconds() < CVekfile::kNoInterval;
}

int CountProbesWithData(const CVekfile* run)
{
    int count = 0;
    for (int i = 0; i < run->GetProbeCount(); ++i) {
        const CProbeResult* trace = run->GetProbeResult(i);
        if (trace != nullptr && trace->IsEnabled() && trace->HasData(0))
            ++count;
    }
    return count;
}

bool SameProbes(const CVekfile* a, const CVekfile* b)
{
    if (a->GetProbeCount() != b->GetProbeCount())
        return false;
    for (int i = 0; i < a->GetProbeCount(); ++i) {
        const CProbeResult* p = a->GetProbeResult(i);
        const CProbeResult* q = b->GetProbeResult(i);
        if ((p == nullptr) != (q == nullptr))
            return false;
        if (p != nullptr && (p->GetMeasurementType() != q->GetMeasurementType() ||
                             p->GetProbeType() != q->GetProbeType() || p->GetProbeNumber() != q->GetProbeNumber()))
            return false;
    }
    return true;
}

// Whether the probe flags of the parameters may be read for the run: an
// overlay outside a multi-logger run set reads them through its base run's
// probes only when every run of the set has the same probes.
bool UsesProbeFlags(const CVekfile* run)
{
    if (!run->IsOverlay() || run->IsMultiLoggerRun())
        return true;
    const CVekfile* base = run->GetBaseRun();
    if (base == nullptr)
        return true;
    for (int k = 0; k < base->GetOverlayCount(); ++k) {
        const CVekfile* overlay = base->GetOverlay(k);
        if (overlay != nullptr && !SameProbes(base, overlay))
            return false;
    }
    return true;
}

// The index under which the parameters hold a probe's flag.
int FlagIndex(const CVekfile* run, int index)
{
    if (!run->IsOverlay())
        return index;
    if (run->IsMultiLoggerRun())
        return run->GetProbeIndexOffset(false) + index;
    const CVekfile* base = run->GetBaseRun();
    const CProbeResult* trace = run->GetProbeResult(index);
    if (base == nullptr || trace == nullptr)
        return index;
    const int baseIndex = base->FindProbeIndex(trace->GetProbeNumber());
    return baseIndex >= 0 ? baseIndex : index;
}

// The best step of one window.
struct BestStep
{
    double difference = -kLargestDouble;
    bool found = false;
    CMilliseconds time;
    double minimum = 0.0;
    int minimumKey = 0;   // probe index, or run position
    double maximum = 0.0;
    int maximumKey = 0;

    // A step's spread beats the best only when it is greater by more than the
    // rounding of the readings' arithmetic: spreads that are equal in the
    // readings (a ramp read in the other unit) keep the earlier step.
    bool BeatenBy(double spread) const { return found ? spread > difference + 1e-9 : spread > difference; }
};

// Running extremes of one step; the first of equal values keeps its place.
struct StepExtremes
{
    int count = 0;
    double minimum = 0.0;
    int minimumKey = 0;
    double maximum = 0.0;
    int maximumKey = 0;

    void Take(double value, int key)
    {
        if (count == 0 || value < minimum) {
            minimum = value;
            minimumKey = key;
        }
        if (count == 0 || value > maximum) {
            maximum = value;
            maximumKey = key;
        }
        ++count;
    }

    void OfferTo(BestStep& best, const CMilliseconds& time) const
    {
        if (count < 2 || !best.BeatenBy(maximum - minimum))
            return;
        best.difference = maximum - minimum;
        best.found = true;
        best.time = time;
        best.minimum = minimum;
        best.minimumKey = minimumKey;
        best.maximum = maximum;
        best.maximumKey = maximumKey;
    }
};

#if defined(__x86_64__) && defined(__GNUC__)
// How far ahead of the values being taken the next ones are fetched.
constexpr int kPeakDifferencePrefetch = 128;
// The extremes of a step before its first value.
constexpr double kNoneYet = std::numeric_limits<double>::infinity();

// The vector loop of PeakDifferenceStretch::Take four steps at a time over
// the values of Probes probes (in their order), for processors with AVX2
// (checked when the program runs): each step's columns are read and
// written once for all of them. Returns the first step it left to the
// caller.
//
// Fresh: the first values of the stretch, taken without reading its
// columns, which are then written whole (of a step without a value the
// extremes infinite, as Clear leaves them).
template <int Probes, bool Stored, bool Fresh>
__attribute__((target("avx2"))) int PeakDifferenceTakeWide(const double* const* values, int count, double* taken,
                                                          double* minimum, double* maximum)
{
    // A value is left out where its size is at or beyond the invalid mark
    // (the stored samples' no-reading marker lies beyond it), and a stored
    // sample also where it is NaN.
    static_assert(kSampleNoReading >= kUnsetInvalid, "the no-reading marker lies beyond the invalid mark");
    const __m256d invalid = _mm256_set1_pd(kUnsetInvalid);
    const __m256d sign = _mm256_set1_pd(-0.0);
    const __m256d zero = _mm256_setzero_pd();
    const __m256d one = _mm256_set1_pd(1.0);
    int from = 0;
    for (; from + 4 <= count; from += 4) {
        __m256d low = Fresh ? _mm256_set1_pd(kNoneYet) : _mm256_load_pd(minimum + from);
        __m256d high = Fresh ? _mm256_set1_pd(-kNoneYet) : _mm256_load_pd(maximum + from);
        __m256d counted = Fresh ? zero : _mm256_load_pd(taken + from);
        for (int p = 0; p < Probes; ++p) {
            // Eight streams at once are more than the processor's own
            // prefetching keeps ahead of in long runs.
            _mm_prefetch(reinterpret_cast<const char*>(values[p] + from + kPeakDifferencePrefetch), _MM_HINT_T0);
            const __m256d value = _mm256_loadu_pd(values[p] + from);
            const __m256d size = _mm256_andnot_pd(sign, value);
            const __m256d out = Stored ? _mm256_cmp_pd(size, invalid, _CMP_NLT_UQ)
                                       : _mm256_cmp_pd(size, invalid, _CMP_GE_OQ);
            // The value where it is lower (higher) or the first, the extreme
            // so far where it is left out: min and max take the value only
            // where it is lower (higher), none where it is NaN. Stored
            // values that count are finite, and before a step's first value
            // its extremes are infinite, which they pass; other values may
            // be NaN, which as the first is taken.
            __m256d lower = _mm256_min_pd(value, low);
            __m256d higher = _mm256_max_pd(value, high);
            if constexpr (!Stored) {
                const __m256d first = _mm256_cmp_pd(counted, zero, _CMP_EQ_OQ);
                lower = _mm256_blendv_pd(lower, value, first);
                higher = _mm256_blendv_pd(higher, value, first);
            }
            low = _mm256_blendv_pd(lower, low, out);
            high = _mm256_blendv_pd(higher, high, out);
            counted = _mm256_add_pd(counted, _mm256_andnot_pd(out, one));
        }
        _mm256_store_pd(minimum + from, low);
        _mm256_store_pd(maximum + from, high);
        _mm256_store_pd(taken + from, counted);
    }
    return from;
}

// PeakDifferenceTakeWide eight steps at a time, for processors with
// AVX-512: the same comparisons and selections, by masks.
template <int Probes, bool Stored, bool Fresh>
__attribute__((target("avx512f"))) int PeakDifferenceTakeWidest(const double* const* values, int count,
                                                                double* taken, double* minimum, double* maximum)
{
    const __m512d invalid = _mm512_set1_pd(kUnsetInvalid);
    const __m512d zero = _mm512_setzero_pd();
    const __m512d one = _mm512_set1_pd(1.0);
    int from = 0;
    for (; from + 8 <= count; from += 8) {
        __m512d low = Fresh ? _mm512_set1_pd(kNoneYet) : _mm512_loadu_pd(minimum + from);
        __m512d high = Fresh ? _mm512_set1_pd(-kNoneYet) : _mm512_loadu_pd(maximum + from);
        __m512d counted = Fresh ? zero : _mm512_loadu_pd(taken + from);
        for (int p = 0; p < Probes; ++p) {
            _mm_prefetch(reinterpret_cast<const char*>(values[p] + from + kPeakDifferencePrefetch), _MM_HINT_T0);
            const __m512d value = _mm512_loadu_pd(values[p] + from);
            const __m512d size = _mm512_abs_pd(value);
            // The lanes that take part: those of PeakDifferenceTakeWide's
            // out not set.
            const __mmask8 in = Stored ? _mm512_cmp_pd_mask(size, invalid, _CMP_LT_OQ)
                                       : _mm512_cmp_pd_mask(size, invalid, _CMP_NGE_UQ);
            low = _mm512_mask_min_pd(low, in, value, low);
            high = _mm512_mask_max_pd(high, in, value, high);
            if constexpr (!Stored) {
                const __mmask8 first = _mm512_mask_cmp_pd_mask(in, counted, zero, _CMP_EQ_OQ);
                low = _mm512_mask_mov_pd(low, first, value);
                high = _mm512_mask_mov_pd(high, first, value);
            }
            counted = _mm512_mask_add_pd(counted, in, counted, one);
        }
        _mm512_storeu_pd(minimum + from, low);
        _mm512_storeu_pd(maximum + from, high);
        _mm512_storeu_pd(taken + from, counted);
    }
    return from;
}

// Asked while the program starts, perhaps before the compiler's own start-up
// code has looked at the processor: hence the explicit look.
const bool kPeakDifferenceWide = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();

const bool kPeakDifferenceWidest = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") != 0;
}();

template <int Probes>
int PeakDifferenceTakeWide(bool stored, bool fresh, const double* const* values, int count, double* taken,
                           double* minimum, double* maximum)
{
    if (kPeakDifferenceWidest) {
        if (fresh)
            return stored ? PeakDifferenceTakeWidest<Probes, true, true>(values, count, taken, minimum, maximum)
                          : PeakDifferenceTakeWidest<Probes, false, true>(values, count, taken, minimum, maximum);
        return stored ? PeakDifferenceTakeWidest<Probes, true, false>(values, count, taken, minimum, maximum)
                      : PeakDifferenceTakeWidest<Probes, false, false>(values, count, taken, minimum, maximum);
    }
    if (fresh)
        return stored ? PeakDifferenceTakeWide<Probes, true, true>(values, count, taken, minimum, maximum)
                      : PeakDifferenceTakeWide<Probes, false, true>(values, count, taken, minimum, maximum);
    return stored ? PeakDifferenceTakeWide<Probes, true, false>(values, count, taken, minimum, maximum)
                  : PeakDifferenceTakeWide<Probes, false, false>(values, count, taken, minimum, maximum);
}
#endif

// Whether a value of a probe takes part in a step's extremes. Stored
// samples (stored) hold no value where they are not below
// kSampleNoReading.
inline bool PeakDifferenceCounts(double value, bool stored)
{
    return IsValidValue(value) && !(stored && !(value < kSampleNoReading));
}

// The extremes across the probes at a stretch of time steps, each column
// of StepExtremes in an array of its own. Which probe holds an extreme is
// left out of the pass over every step: it is found again for the one step
// that is kept.
struct PeakDifferenceStretch
{
    static constexpr int kSteps = 4096;
    int count = 0;
    // Every column in doubles (counts are whole numbers far below 2^53),
    // so that a step's selections are all of one width.
    alignas(32) double taken[kSteps];
    alignas(32) double minimum[kSteps];
    alignas(32) double maximum[kSteps];

    // Six probes read side by side. With four steps at a time, eight were
    // faster than four at 200,000 readings a probe (0.70 passes against
    // 0.78) but slower at 800,000 (0.80-0.83 against 0.74), so that the
    // time grew faster than the readings; with eight steps at a time six
    // are the quickest at both (0.57-0.65 and 0.65-0.68 passes, four 0.66-0.74
    // and 0.70-0.73).
    static constexpr int kTogether = 6;
    const double* m_values[kTogether] = {};
    bool m_stored = false;
    int m_waiting = 0;
    // Nothing taken since Clear.
    bool m_fresh = true;

    // No value taken at any step. The extremes are infinite, so that a
    // step's first stored value is below and above them (every one that
    // counts is finite): the first values taken at four or eight steps at a
    // time write them whole, those taken one step at a time set them at
    // their first value.
    void Clear(int steps)
    {
        count = steps;
        std::fill(taken, taken + steps, 0.0);
        m_fresh = true;
    }

    // StepExtremes::Take of every value that counts, probe after probe.
    // Stored values (which stay where they are) wait for a few more probes,
    // to be taken together; Flush takes those waiting.
    void Take(const double* values, bool stored)
    {
        // Those waiting are all stored; values that are not are taken at
        // once, being in a buffer of the caller's.
        if (!stored)
            Flush();
        m_values[m_waiting++] = values;
        m_stored = stored;
        if (!stored || m_waiting == kTogether)
            Flush();
    }

    void Flush()
    {
        if (m_waiting == 0)
            return;
        int from = 0;
#if defined(__x86_64__) && defined(__GNUC__)
        // Four steps at a time with selections instead of a branch per step
        // where the processor has AVX2.
        if (kPeakDifferenceWide) {
            switch (m_waiting) {
            case 1: from = PeakDifferenceTakeWide<1>(m_stored, m_fresh, m_values, count, taken, minimum, maximum); break;
            case 2: from = PeakDifferenceTakeWide<2>(m_stored, m_fresh, m_values, count, taken, minimum, maximum); break;
            case 3: from = PeakDifferenceTakeWide<3>(m_stored, m_fresh, m_values, count, taken, minimum, maximum); break;
            case 4: from = PeakDifferenceTakeWide<4>(m_stored, m_fresh, m_values, count, taken, minimum, maximum); break;
            case 5: from = PeakDifferenceTakeWide<5>(m_stored, m_fresh, m_values, count, taken, minimum, maximum); break;
            default: from = PeakDifferenceTakeWide<6>(m_stored, m_fresh, m_values, count, taken, minimum, maximum); break;
            }
        }
#endif
        for (int p = 0; p < m_waiting; ++p)
            for (int k = from; k < count; ++k) {
                const double value = m_values[p][k];
                if (!PeakDifferenceCounts(value, m_stored))
                    continue;
                const bool first = taken[k] == 0.0;
                if (first || value < minimum[k])
                    minimum[k] = value;
                if (first || value > maximum[k])
                    maximum[k] = value;
                taken[k] += 1.0;
            }
        m_waiting = 0;
        m_fresh = false;
    }

    // StepExtremes::OfferTo of every step, in time order, without the
    // probes: the step of the stretch that became the best, or -1.
    int OfferTo(BestStep& best, const CMilliseconds& first, const CMilliseconds& step) const
    {
        int kept = -1;
        CMilliseconds u = first;
        for (int k = 0; k < count; ++k, u += step) {
            if (taken[k] < 2.0 || !best.BeatenBy(maximum[k] - minimum[k]))
                continue;
            best.difference = maximum[k] - minimum[k];
            best.found = true;
            best.time = u;
            best.minimum = minimum[k];
            best.maximum = maximum[k];
            kept = k;
        }
        return kept;
    }
};

} // namespace

// ---------------------------------------------------------------------------
// One entry
// ---------------------------------------------------------------------------

std::string PeakDifferenceRangeHeading(const CUnitsFormatter& units)
{
    constexpr std::uint32_t kRangeText = 33544;
    std::string range = LoadStringText(kRangeText);
    if (range.empty())
        range = "Range";
    return range + " (" + units.GetTemperatureUnitText() + ")";
}

CPeakDifferenceResult::CPeakDifferenceResult() : m_time(0) {}

CPeakDifferenceResult::CPeakDifferenceResult(double peakDifference, const CMilliseconds& time, double minimum,
                                             int minimumRun, int minimumProbe, double maximum, int maximumRun,
                                             int maximumProbe)
    : m_dPeakDifference(peakDifference), m_time(time), m_dMinimum(minimum), m_nMinimumRun(minimumRun),
      m_nMinimumProbe(minimumProbe), m_dMaximum(maximum), m_nMaximumRun(maximumRun), m_nMaximumProbe(maximumProbe)
{
    SetValid(1);
}

int CPeakDifferenceResult::GetValue(unsigned, double& value) const
{
    value = m_dPeakDifference;
    return 1;
}

// ---------------------------------------------------------------------------
// The results object
// ---------------------------------------------------------------------------

CPeakDifferenceAnalysisResults::CPeakDifferenceAnalysisResults(CAnalysis* analysis) : CTableAnalysisResults(analysis) {}

CPeakDifferenceAnalysisResults::~CPeakDifferenceAnalysisResults() = default;

CResult* CPeakDifferenceAnalysisResults::GetResult(int)
{
    return m_table.GetAt(0, 0);
}

void CPeakDifferenceAnalysisResults::ResizeResults(int rows, int columns)
{
    if (rows > 0 && columns > 0)
        ResetTableEntries(rows, columns);
}

int CPeakDifferenceAnalysisResults::CalculateZoomWithOptions(CVekfile* run, const CZoom* zoom, int probe,
                                                             CAnalysisParameters* parameters,
                                                             CAnalysisDisplayOptions* options)
{
    return CalculatePeakDifference(run, zoom, probe, parameters, options);
}

int CPeakDifferenceAnalysisResults::Calculate(CVekfile* run, unsigned, CAnalysisParameters* parameters, int)
{
    return CalculatePeakDifference(run, nullptr, -1, parameters, nullptr);
}

// ---------------------------------------------------------------------------
// The calculation
// ---------------------------------------------------------------------------

namespace {

// What one calculation works on: the run and the runs compared with it, the
// probes selected and which of them the parameters include.
struct PeakDifferencePass
{
    CVekfile* run = nullptr;
    const CPeakDifferenceAnalysisParameters* parameters = nullptr;
    int instance = 0;
    bool flagsUsed = false;
    std::vector<const CVekfile*> runs;
    std::vector<unsigned> selected;

    bool Included(const CVekfile* owner, int index) const
    {
        return !flagsUsed || parameters->IsProbeIncluded(FlagIndex(owner, index)) != 0;
    }
};

// The runs compared, in run order: the run itself, then its visible
// overlays.
std::vector<const CVekfile*> ComparedRuns(const CVekfile* run)
{
    std::vector<const CVekfile*> runs{run};
    for (int k = 0; k < run->GetOverlayCount(); ++k)
        if (run->IsOverlayVisible(k) && run->GetOverlay(k) != nullptr)
            runs.push_back(run->GetOverlay(k));
    return runs;
}

// Keeps the selected probes whose number every compared run either lacks or
// holds with the measurement type.
void KeepProbesOfTheTypeInEveryRun(PeakDifferencePass& pass)
{
    std::vector<unsigned> common;
    for (unsigned index : pass.selected) {
        const int number = pass.run->GetProbeResult(static_cast<int>(index))->GetProbeNumber();
        bool everywhere = true;
        for (size_t r = 1; r < pass.runs.size() && everywhere; ++r) {
            const int other = pass.runs[r]->FindProbeIndex(number);
            const CProbeResult* trace = other >= 0 ? pass.runs[r]->GetProbeResult(other) : nullptr;
            everywhere = trace == nullptr || trace->GetMeasurementType() == pass.instance;
        }
        if (everywhere)
            common.push_back(index);
    }
    pass.selected.swap(common);
}

// Cuts the windows to the run's time extent and, comparing runs, to the
// time common to all of them.
void ClipWindowsToTheRuns(const PeakDifferencePass& pass, bool runMode, std::vector<CZoom>& windows)
{
    CZoom extent;
    if (pass.run->CalculateTimeExtents(extent, pass.instance))
        for (CZoom& w : windows)
            w.IntersectWith(&extent, true, false);
    if (!runMode)
        return;
    for (size_t r = 1; r < pass.runs.size(); ++r) {
        CZoom overlayExtent;
        if (pass.runs[r]->CountEnabledProbes() > 0 && pass.runs[r]->CalculateTimeExtents(overlayExtent, pass.instance))
            for (CZoom& w : windows)
                w.IntersectWith(&overlayExtent, true, false);
    }
}

// The step of the largest difference between the probes of the run in one
// window. The extremes at every time step are taken probe by probe in the
// order of the selection (ascending indexes), a stretch of steps at a time,
// then offered in time order; the probes holding the extremes of the best
// step are found by looking its stretch up again. False when the window has
// no step.
bool FindBestStepAcrossProbes(const PeakDifferencePass& pass, const CZoom& w, BestStep& best)
{
    const CVekfile* run = pass.run;
    CMilliseconds step;
    if (!StepInWindow(run, pass.instance, -1, w, step))
        return false;
    std::vector<char> taking(static_cast<size_t>(run->GetProbeCount()), 0);
    for (unsigned index : pass.selected) {
        const int i = static_cast<int>(index);
        if (i < static_cast<int>(taking.size()) && TakesPart(run->GetProbeResult(i)) && pass.Included(run, i))
            taking[static_cast<size_t>(i)] = 1;
    }
    const long long span = (w.GetEndTime() - w.GetStartTime()).GetMilliseconds();
    const long long steps = span < 0 ? 0 : span / step.GetMilliseconds() + 1;
    // The stretches side by side, each with the best step of its own; then,
    // in time order, the first of the largest among them, as one pass over
    // the steps in time order keeps it.
    struct SStretchBest
    {
        BestStep best;
        int step = -1;
    };
    const long long stretchCount = (steps + PeakDifferenceStretch::kSteps - 1) / PeakDifferenceStretch::kSteps;
    std::vector<SStretchBest> stretchBests(static_cast<size_t>(stretchCount));
    for (SStretchBest& b : stretchBests)
        b.best = best;
    auto firstOf = [&](size_t s) {
        return w.GetStartTime() +
               CMilliseconds(static_cast<long long>(s) * PeakDifferenceStretch::kSteps * step.GetMilliseconds());
    };
    auto countOf = [&](size_t s) {
        return static_cast<int>(std::min<long long>(PeakDifferenceStretch::kSteps,
                                                    steps - static_cast<long long>(s) * PeakDifferenceStretch::kSteps));
    };
    CWorkerPool& pool = CWorkerPool::Shared();
    if (pool.GetThreadsFor(stretchBests.size()) > 1)
        run->PrepareProbeCaches();
    pool.ForEach(stretchBests.size(), [&](size_t s) {
        auto stretch = std::make_unique<PeakDifferenceStretch>();
        const int count = countOf(s);
        const CMilliseconds first = firstOf(s);
        stretch->Clear(count);
        run->ForEachProbeStoredValuesAtTimes(first, step, count, true, 0,
                                             [&](int i, const double* values, bool stored) {
                                                 if (i < static_cast<int>(taking.size()) &&
                                                     taking[static_cast<size_t>(i)])
                                                     stretch->Take(values, stored);
                                             });
        stretch->Flush();
        stretchBests[s].step = stretch->OfferTo(stretchBests[s].best, first, step);
    });
    // The stretch and step that gave the best, to find its probes.
    CMilliseconds keptFirst;
    int keptCount = 0;
    int keptStep = -1;
    for (size_t s = 0; s < stretchBests.size(); ++s) {
        const SStretchBest& b = stretchBests[s];
        if (b.step < 0 || !best.BeatenBy(b.best.difference))
            continue;
        best = b.best;
        keptFirst = firstOf(s);
        keptCount = countOf(s);
        keptStep = b.step;
    }
    if (best.found) {
        // The same stretch looked up again gives the same values: the probes
        // holding the extremes of the kept step, the first of equal values in
        // probe order.
        StepExtremes extremes;
        run->ForEachProbeStoredValuesAtTimes(keptFirst, step, keptCount, true, 0,
                                             [&](int i, const double* values, bool stored) {
                                                 if (i < static_cast<int>(taking.size()) &&
                                                     taking[static_cast<size_t>(i)] &&
                                                     PeakDifferenceCounts(values[keptStep], stored))
                                                     extremes.Take(values[keptStep], i);
                                             });
        best.minimumKey = extremes.minimumKey;
        best.maximumKey = extremes.maximumKey;
    }
    return true;
}

// The step of the largest difference of one probe between the compared
// runs in one window; the keys are the runs' 1-based positions among those
// holding the probe. False when the window has no step for the probe.
bool FindBestStepAcrossRuns(const PeakDifferencePass& pass, const CZoom& w, int index, BestStep& best)
{
    CMilliseconds step;
    if (!StepInWindow(pass.run, pass.instance, index, w, step))
        return false;
    const int number = pass.run->GetProbeResult(index)->GetProbeNumber();
    // Each run's index of the probe and its 1-based position among the runs
    // that hold it.
    std::vector<std::pair<int, int>> holders(pass.runs.size(), {-1, 0});
    int position = 0;
    for (size_t r = 0; r < pass.runs.size(); ++r) {
        const int other = pass.runs[r]->FindProbeIndex(number);
        if (other < 0)
            continue;
        ++position;
        const CProbeResult* otherTrace = pass.runs[r]->GetProbeResult(other);
        if (otherTrace != nullptr && otherTrace->IsEnabled())
            holders[r] = {other, position};
    }
    for (CMilliseconds u = w.GetStartTime(); u <= w.GetEndTime(); u += step) {
        StepExtremes extremes;
        for (size_t r = 0; r < pass.runs.size(); ++r) {
            double value = 0.0;
            if (holders[r].first >= 0 && ValueAt(pass.runs[r], holders[r].first, u, value))
                extremes.Take(value, holders[r].second);
        }
        extremes.OfferTo(best, u);
    }
    return true;
}

} // namespace

int CPeakDifferenceAnalysisResults::CalculatePeakDifference(CVekfile* run, const CZoom* zoom, int probe,
                                                            CAnalysisParameters* given,
                                                            CAnalysisDisplayOptions* options)
{
    const COven* oven = RunOven(run);
    if (oven == nullptr)
        return 0;
    const int instance = GetMeasurementType();
    if (given == nullptr)
        given = FindParameters(run, kPeakDifferenceType, instance);
    const auto* parameters = dynamic_cast<const CPeakDifferenceAnalysisParameters*>(given);
    if (parameters == nullptr)
        return 0;

    CZoneCalculation zones;
    zones.SetCalculationType(CZoneCalculation::typeWholeRun);
    if (zoom == nullptr)
        zones = parameters->GetZoneCalculation();

    const int sortBy = options != nullptr ? options->GetSortBy() : 0;
    const bool realTime = run->IsRealTimeRun();
    const int moving = realTime && zones.GetLiveRunOption() ? 1 : 0;
    const bool live = realTime && !moving;
    CAnalysis* analysis = GetAnalysis();
    const bool checkAlarms = analysis == nullptr || analysis->IsEnabled();

    if (sortBy == 0 && run->IsOverlay())
        return 1;
    PeakDifferencePass pass;
    pass.run = run;
    pass.parameters = parameters;
    pass.instance = instance;
    pass.runs = ComparedRuns(run);
    const bool runMode = sortBy == 0 && pass.runs.size() > 1;

    SelectProbes(run, probe, pass.selected);
    if (runMode)
        KeepProbesOfTheTypeInEveryRun(pass);
    const std::vector<unsigned>& selected = pass.selected;
    if (selected.empty())
        return 0;

    const int columns = GetZoneCount(run, &zones);
    const int rows = runMode ? static_cast<int>(selected.size()) : 1;
    if (moving || zoom == nullptr || rows != m_table.GetRowCount() || columns != m_table.GetColumnCount())
        ResizeResults(rows, columns);

    CZoom givenWindow;
    const CZoom* window = zoom;
    if (zoom != nullptr && live) {
        givenWindow = *zoom;
        CMilliseconds offset(0);
        if (run->GetLargestAlignmentOffset(instance, false, offset))
            givenWindow.SetStartTime(givenWindow.GetStartTime() - offset);
        window = &givenWindow;
    }
    std::vector<CZoom> windows;
    if (!BuildCalculationWindows(run, &zones, window, windows, moving))
        return 0;
    if (!runMode && selected.size() < 2)
        return 0;
    ClipWindowsToTheRuns(pass, runMode, windows);

    const int zoneOfWindow = zones.GetCalculationType() == CZoneCalculation::typeWholeRun ? -1 : 0;
    pass.flagsUsed = UsesProbeFlags(run);

    // Probes of one run are compared only while two of them hold data.
    const bool probesWithData = CountProbesWithData(run) >= 2;
    for (int j = 0; j < static_cast<int>(windows.size()); ++j) {
        const CZoom& w = windows[static_cast<size_t>(j)];
        const int zone = zoneOfWindow < 0 ? -1 : j;
        if (!runMode) {
            if (!probesWithData)
                continue;
            CPeakDifferenceResult* existing = m_table.GetAt(0, j);
            BestStep best;
            if (live && existing != nullptr && existing->IsValid())
                best.difference = existing->GetPeakDifference();
            if (!FindBestStepAcrossProbes(pass, w, best))
                continue;
            if (best.found) {
                CPeakDifferenceResult entry(best.difference, best.time, best.minimum, 1,
                                            run->GetProbeResult(best.minimumKey)->GetProbeNumber(), best.maximum, 1,
                                            run->GetProbeResult(best.maximumKey)->GetProbeNumber());
                if (checkAlarms)
                    CheckAlarms(run, parameters, &entry, best.minimumKey, best.maximumKey, zone, zones);
                m_table.SetAt(0, j, entry);
            } else if (live && checkAlarms && existing != nullptr && existing->IsValid()) {
                CheckAlarms(run, parameters, existing, run->FindProbeIndex(existing->GetMinimumProbe()),
                            run->FindProbeIndex(existing->GetMaximumProbe()), -1, zones);
            }
            continue;
        }

        for (int row = 0; row < static_cast<int>(selected.size()); ++row) {
            const int index = static_cast<int>(selected[static_cast<size_t>(row)]);
            if (!TakesPart(run->GetProbeResult(index)) || !pass.Included(run, index))
                continue;
            BestStep best;
            if (!FindBestStepAcrossRuns(pass, w, index, best) || !best.found)
                continue;
            const int number = run->GetProbeResult(index)->GetProbeNumber();
            CPeakDifferenceResult entry(best.difference, best.time, best.minimum, best.minimumKey, number,
                                        best.maximum, best.maximumKey, number);
            if (checkAlarms)
                CheckAlarms(run, parameters, &entry, index, index, zone, zones);
            m_table.SetAt(row, j, entry);
        }
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Alarms
// ---------------------------------------------------------------------------

void CPeakDifferenceAnalysisResults::CheckAlarms(CVekfile* run, const CPeakDifferenceAnalysisParameters* parameters,
                                                 CPeakDifferenceResult* entry, int minimumProbe, int maximumProbe,
                                                 int zone, const CZoneCalculation& zones) const
{
    const COven* oven = RunOven(run);
    if (parameters == nullptr || entry == nullptr || oven == nullptr)
        return;
    entry->ClearAlarmFlags();
    if (!parameters->HasActiveAlarmParameters())
        return;

    int firstZone = zone;
    int lastZone = zone;
    const int calculationType = zones.GetCalculationType();
    if (calculationType == CZoneCalculation::typeRanges && zone >= 0) {
        int first = 0;
        int last = 0;
        zones.GetRange(first, last, zone);
        firstZone = oven->GetHeatedZoneIndex(first) - 1;
        lastZone = oven->GetHeatedZoneIndex(last) - 1;
    }
    const double difference = entry->GetPeakDifference();
    const bool differenceSet = IsValidValue(difference);
    const long long time = entry->GetTime().GetMilliseconds();
    const bool timeSet = time != kUnsetTime;

    for (int i = 0; i < parameters->GetAlarmParametersCount(); ++i) {
        const CAlarmParameters* rule = parameters->GetAlarmParameters(i);
        if (rule == nullptr || !rule->IsActive())
            continue;
        if (parameters->m_bAlarmsPerZone && rule->GetZone() >= 0) {
            if (zone == -1)
                continue;
            int ruleZone = rule->GetZone();
            if (calculationType == CZoneCalculation::typePerZone)
                ruleZone = oven->GetHeatedZoneIndex(ruleZone) - 1;
            if (ruleZone != zone)
                continue;
        }
        const double limit = rule->IsTimeKind() ? rule->GetTimeValue().GetMillisecondsAsDouble()
                                                : rule->GetDoubleValue();
        const unsigned id = static_cast<unsigned>(rule->GetAlarmId());
        bool raised = false;
        double measured = 0.0;
        int message = 0;
        int above = 1;
        int format = CAlarm::formatDuration;
        switch (id) {
        case alarmDifferenceAbove:
            raised = differenceSet && IsGreaterDouble(difference, limit);
            measured = difference;
            message = msgDifferenceAbove;
            format = CAlarm::formatTemperatureDifference;
            break;
        case alarmTimeLater:
            raised = timeSet && static_cast<double>(time) > limit;
            measured = static_cast<double>(time);
            message = msgTimeLater;
            break;
        case alarmTimeEarlier:
            raised = timeSet && static_cast<double>(time) < limit;
            measured = static_cast<double>(time);
            message = msgTimeEarlier;
            above = 0;
            break;
        default:
            break;
        }
        if (!raised)
            continue;
        entry->AddAlarmFlags(id);
        CAlarm alarm;
        alarm.SetSource(CAlarm::sourceAnalysis);
        alarm.SetWarning(0);
        alarm.SetValueFormat(format);
        alarm.SetUnitKind(0);
        alarm.SetAnalysisType(kPeakDifferenceType);
        alarm.m_nProbe = maximumProbe;
        alarm.m_nSecondProbe = minimumProbe;
        alarm.SetTextCode(message);
        alarm.SetMeasuredValue(measured);
        alarm.SetLimit(limit);
        alarm.SetAbove(above);
        alarm.SetFirstZone(firstZone);
        alarm.SetLastZone(lastZone);
        RaiseAlarm(run, alarm);
    }
}

// ---------------------------------------------------------------------------
// Envelope traces
// ---------------------------------------------------------------------------

std::vector<std::unique_ptr<CProbeResult>> CPeakDifferenceAnalysisResults::BuildEnvelopeTraces(
    const CVekfile* run, int measurementType, const std::vector<int>* selection, int points, const CZoom* window,
    int keepGaps)
{
    std::vector<std::unique_ptr<CProbeResult>> traces;
    if (run == nullptr || window == nullptr || CountProbesWithData(run) == 0)
        return traces;
    const int probeCount = run->GetProbeCount();
    std::vector<char> selected(static_cast<size_t>(probeCount), 0);
    bool anySelected = false;
    for (int i = 0; i < probeCount; ++i) {
        const CProbeResult* trace = run->GetProbeResult(i);
        const bool chosen = selection == nullptr || (i < static_cast<int>(selection->size()) && (*selection)[static_cast<size_t>(i)] != 0);
        if (chosen && trace != nullptr && trace->GetMeasurementType() == measurementType) {
            selected[static_cast<size_t>(i)] = 1;
            anySelected = true;
        }
    }
    if (!anySelected)
        return traces;
    CMilliseconds step;
    if (!StepInWindow(run, measurementType, -1, *window, step))
        return traces;

    // The extremes at every time step, taken probe by probe; a step where
    // no probe of the run has a value is a gap.
    const long long span = (window->GetEndTime() - window->GetStartTime()).GetMilliseconds();
    const int steps = span < 0 ? 0 : static_cast<int>(span / step.GetMilliseconds() + 1);
    std::vector<double> lowest(static_cast<size_t>(steps), 0.0);
    std::vector<double> highest(static_cast<size_t>(steps), 0.0);
    std::vector<int> taken(static_cast<size_t>(steps), 0);
    std::vector<char> any(static_cast<size_t>(steps), 0);
    // A stretch of steps at a time, so that the values handed over stay in
    // the cache.
    for (int from = 0; from < steps; from += PeakDifferenceStretch::kSteps) {
        const int count = std::min(PeakDifferenceStretch::kSteps, steps - from);
        const CMilliseconds first =
            window->GetStartTime() + CMilliseconds(static_cast<long long>(from) * step.GetMilliseconds());
        run->ForEachProbeValuesAtTimes(first, step, count, true, 0, [&](int i, const double* stretch) {
            const bool take = i < probeCount && selected[static_cast<size_t>(i)] && run->GetProbeResult(i)->IsEnabled();
            for (int j = from; j < from + count; ++j) {
                const double value = stretch[j - from];
                if (value == kUnsetValue)
                    continue;
                any[static_cast<size_t>(j)] = 1;
                if (!take || !IsValidValue(value))
                    continue;
                int& n = taken[static_cast<size_t>(j)];
                double& low = lowest[static_cast<size_t>(j)];
                double& high = highest[static_cast<size_t>(j)];
                if (n == 0 || value < low)
                    low = value;
                if (n == 0 || value > high)
                    high = value;
                ++n;
            }
        });
    }

    std::vector<double> minima;
    std::vector<double> middles;
    std::vector<double> maxima;
    bool anyData = false;
    CMilliseconds firstTime(0);
    CMilliseconds lastTime(0);
    CMilliseconds u = window->GetStartTime();
    for (int j = 0; j < steps; ++j, u += step) {
        if (any[static_cast<size_t>(j)]) {
            if (taken[static_cast<size_t>(j)] > 0) {
                minima.push_back(lowest[static_cast<size_t>(j)]);
                maxima.push_back(highest[static_cast<size_t>(j)]);
                middles.push_back((highest[static_cast<size_t>(j)] + lowest[static_cast<size_t>(j)]) * 0.5);
                if (!anyData)
                    firstTime = u;
                lastTime = u;
                anyData = true;
            }
        } else if (keepGaps) {
            minima.push_back(kUnsetValue);
            middles.push_back(kUnsetValue);
            maxima.push_back(kUnsetValue);
        }
    }

    for (const std::vector<double>* values : {&minima, &middles, &maxima}) {
        auto trace = std::make_unique<CProbeResult>();
        trace->SetMeasurementType(measurementType);
        if (!values->empty())
            trace->SetData(values->data(), static_cast<int>(values->size()), step, 0);
        traces.push_back(std::move(trace));
    }
    if (points != 0 && !minima.empty()) {
        CZoom span = *window;
        if (!keepGaps) {
            span.SetStartTime(firstTime);
            span.SetEndTime(lastTime);
        }
        const long long duration = span.GetDuration().GetMilliseconds();
        const CMilliseconds newStep(points >= 2 ? duration / (points - 1) : duration);
        for (auto& trace : traces) {
            trace->ResampleToPointsInPlace(points, newStep, keepGaps);
            trace->SetStartTime(-firstTime);
        }
    }
    if (traces.front()->GetSampleCount() < 2)
        traces.clear();
    return traces;
}
