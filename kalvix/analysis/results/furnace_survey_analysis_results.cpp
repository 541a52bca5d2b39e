#include "kalvix/analysis/results/furnace_survey_analysis_results.h"

#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/maths/statistics.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/worker_pool.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_class_specification.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The first failed reading of the run's probe `index` as the calculation
// found it, or found now for a probe it does not know.
int ProbeFailure(const std::vector<int>& failures, int index, const CProbeResult* probe)
{
    return index >= 0 && static_cast<size_t>(index) < failures.size()
               ? failures[static_cast<size_t>(index)]
               : CFurnaceSurveyAnalysisSetPoint::FindProbeFailure(probe);
}

constexpr double kSurveyTie = 1e-9;
constexpr double kSurveyLimitMargin = 1e-4;
constexpr long long kLatestArrivalStart = -0x7FFFFFFFFFFFFFFFLL;

bool IsSetSample(double v) { return v < kUnsetNoReading; }
bool IsSetResult(double v) { return !IsUnsetValue(v); }

double SurveyDifference(double a, double b)
{
    return IsValidValue(a) && IsValidValue(b) ? CalcTemperatureDifference(a, b) : kUnsetValue;
}

// A stretch of readings as the survey's statistics take them, one after the
// other: values[0 .. count), of which those from `valid` on, and every one
// that holds no reading, stand for no value.
struct SSurveySpan
{
    const double* values = nullptr;
    int count = 0;
    int valid = 0;
};

// A reading the standard deviation takes: a set sample in the valid range.
bool IsSurveyStatistic(double v) { return IsSetSample(v) && IsValidValue(v); }

// The spans' readings copied into one buffer, a reading left out as
// kLargestDouble (which no statistic takes).
std::vector<double> SurveyBuffer(const std::vector<SSurveySpan>& spans)
{
    std::vector<double> buffer;
    for (const SSurveySpan& span : spans)
        for (int i = 0; i < span.count; ++i) {
            const double v = span.values[i];
            buffer.push_back(i < span.valid && IsSetSample(v) ? v : kLargestDouble);
        }
    return buffer;
}

// The sample standard deviation of readings taken one after the other, as
// ComputeStdDev gives it for their buffer (SurveyBuffer): the same sums in
// the same order, read where the readings lie instead of from a copy. A
// first pass takes every reading (Take; `n` counts the buffer's places),
// Prepare, a second pass deviates every reading from the mean (Deviate),
// then Sigma. Where ComputeStdDev would search for the largest deviation
// (one beyond the valid range), `search` says so and the caller hands the
// buffer over.
struct SSurveyDeviation
{
    enum How { failed, zero, sums, search };

    long long n = 0;
    double total = 0.0;
    int k = 0;
    double highest = -kLargestDouble;
    How how = failed;
    double average = 0.0;
    double largest = 0.0;
    double factor = 0.0;
    double s1 = 0.0;
    double s2 = 0.0;

    void Take(double v)
    {
        if (!IsSurveyStatistic(v))
            return;
        total += v;
        ++k;
        highest = v > highest ? v : highest;
    }
    void Prepare()
    {
        how = failed;
        if (n < 2 || k == 0)
            return;
        average = total / k;
        largest = highest - average;
        if (std::isnan(average) || !IsValidValue(largest))
            how = search;
        else if (IsEqualDouble(largest, 0.0, true))
            how = zero;
        else {
            factor = 1.0 / largest;
            how = sums;
        }
    }
    // A reading IsSurveyStatistic takes.
    void Deviate(double v)
    {
        const double deviation = v - average;
        if (!IsValidValue(deviation))
            return;
        const double scaled = deviation * factor;
        if (!IsValidValue(scaled))
            return;
        s1 += scaled;
        s2 += scaled * scaled;
    }
    // Whether Deviate takes every reading from lowest to highest without
    // leaving one out: every deviation, and every one scaled, in the valid
    // range (the rounded differences and products grow with the reading).
    bool TakesEveryReading(double lowest, double highest) const
    {
        const double above = highest - average;
        const double below = lowest - average;
        return IsValidValue(above) && IsValidValue(below) && IsValidValue(above * factor) &&
               IsValidValue(below * factor);
    }
    bool Sigma(double& sigma) const
    {
        if (how == zero) {
            sigma = 0.0;
            return true;
        }
        return how == sums && SigmaFromScaledSums(k, s1, s2, largest, &sigma);
    }
};

// The standard deviation of the spans' readings; false where ComputeStdDev
// fails.
bool SurveySigma(const std::vector<SSurveySpan>& spans, double& sigma)
{
    SSurveyDeviation d;
    for (const SSurveySpan& span : spans) {
        d.n += span.count;
        for (int i = 0; i < span.valid; ++i)
            d.Take(span.values[i]);
    }
    d.Prepare();
    if (d.how == SSurveyDeviation::search) {
        const std::vector<double> buffer = SurveyBuffer(spans);
        return ComputeStdDev(static_cast<int>(buffer.size()), buffer.data(), &sigma) == kMathOk;
    }
    if (d.how == SSurveyDeviation::sums)
        for (const SSurveySpan& span : spans)
            for (int i = 0; i < span.valid; ++i)
                if (IsSurveyStatistic(span.values[i]))
                    d.Deviate(span.values[i]);
    return d.Sigma(sigma);
}

// Cpk about the mean against the limits from a standard deviation; fallback
// when there is none or on any failure.
double SurveyCpkOf(bool haveSigma, double sigma, double mean, double lower, double upper, double fallback)
{
    double cpk = 0.0;
    if (!haveSigma || ComputeCpk(upper, lower, mean, sigma, &cpk) != kMathOk || !IsValidValue(cpk))
        return fallback;
    return cpk;
}

// The sample standard deviation of the spans' readings and Cpk about the
// mean against the limits; fallback on any failure.
double SurveyCpk(const std::vector<SSurveySpan>& spans, double mean, double lower, double upper, double fallback)
{
    double sigma = 0.0;
    const bool have = SurveySigma(spans, sigma);
    return SurveyCpkOf(have, sigma, mean, lower, upper, fallback);
}

// The probe's samples as one array; none without measurements.
const double* SurveySamples(const CProbeResult* probe)
{
    const CMeasurements* m = probe->GetMeasurements();
    return m && m->GetCount() > 0 ? m->GetValuePointer(0) : nullptr;
}

// First sample at or after the window start and last at or before its end,
// in probe time (origin added). A window without an end yet (a live set
// point's) runs to the last sample; a probe without a start time (a live
// probe without a reading yet) has no window. A time without a value stays
// out of the arithmetic.
bool FindSurveyWindowSamples(const CProbeResult* probe, long long origin, long long start, long long end, int& first,
                             int& last)
{
    double value = 0.0;
    int index = 0;
    CMilliseconds at;
    int exact = 0;
    if (IsTimeNotSet(origin) || IsTimeNotSet(start) || !probe->FindNearestSample(CMilliseconds(start + origin), value, index, at, exact))
        return false;
    if (!exact && at.GetMilliseconds() < start + origin)
        ++index;
    first = index;
    if (IsTimeNotSet(end)) {
        last = probe->GetSampleCount() - 1;
        return last >= 0;
    }
    if (!probe->FindNearestSample(CMilliseconds(end + origin), value, index, at, exact))
        return false;
    if (!exact && at.GetMilliseconds() > end + origin && index > 0)
        --index;
    last = index;
    return true;
}

// The survey's pass over a probe takes its readings in blocks of this many.
constexpr int kSurveyBlock = 512;

// The largest set sample of values[0, count) (-kLargestDouble when none),
// and in `suspect` whether one of them lies at or above `from`. Two lanes
// at a time where the processor offers them, each lane's maximum taken as
// v > top ? v : top, the one-at-a-time form's.
double SurveyBlockMaximum(const double* values, int count, double from, int& suspect)
{
    int k = 0;
    double top = -kLargestDouble;
#if defined(__SSE2__)
    const __m128d unset = _mm_set1_pd(kUnsetNoReading);
    const __m128d none = _mm_set1_pd(-kLargestDouble);
    const __m128d limit = _mm_set1_pd(from);
    __m128d top0 = none;
    __m128d top1 = none;
    __m128d high = _mm_setzero_pd();
    for (; k + 4 <= count; k += 4) {
        const __m128d a = _mm_loadu_pd(values + k);
        const __m128d b = _mm_loadu_pd(values + k + 2);
        // A reading that is no set sample (NaN among them) counts as none.
        const __m128d setA = _mm_cmplt_pd(a, unset);
        const __m128d setB = _mm_cmplt_pd(b, unset);
        const __m128d takenA = _mm_or_pd(_mm_and_pd(setA, a), _mm_andnot_pd(setA, none));
        const __m128d takenB = _mm_or_pd(_mm_and_pd(setB, b), _mm_andnot_pd(setB, none));
        top0 = _mm_max_pd(takenA, top0);
        top1 = _mm_max_pd(takenB, top1);
        high = _mm_or_pd(high, _mm_or_pd(_mm_cmpge_pd(a, limit), _mm_cmpge_pd(b, limit)));
    }
    double lanes[4];
    _mm_storeu_pd(lanes, top0);
    _mm_storeu_pd(lanes + 2, top1);
    for (double lane : lanes)
        top = lane > top ? lane : top;
    suspect = _mm_movemask_pd(high) != 0 ? 1 : 0;
#else
    suspect = 0;
#endif
    for (; k < count; ++k) {
        const double v = values[k];
        top = v < kUnsetNoReading && v > top ? v : top;
        suspect |= v >= from ? 1 : 0;
    }
    return top;
}

// SurveyBlockMaximum where no reading lies at or above `from` (below the
// markers): every reading is then a set sample or NaN, and the plain
// maximum of two lanes (which passes over a NaN as the masked one does) is
// the same. Where one does, `suspect` is set and the maximum is taken
// again as SurveyBlockMaximum takes it.
#if defined(__x86_64__) && defined(__GNUC__)
// The loop of SurveyBlockMaximumFast four readings a step, for processors
// with AVX2 (checked when the program runs): its four lanes are those of
// the two pairs there. Sixteen readings a step go into four maxima side by
// side, which do not wait on each other, put together at the end: the
// maximum is the same number (of +0 and -0 perhaps the other one, which
// the comparisons the block maxima serve do not tell apart). The readings
// taken, a multiple of four; top the four lanes' maxima, high whether one
// reading lies at or above `from`: whether a lane's maximum does, as both
// pass over a NaN.
__attribute__((target("avx2"))) int SurveyBlockMaximumWide(const double* values, int count, double from,
                                                           double* top, bool& high)
{
    __m256d lanes = _mm256_set1_pd(-kLargestDouble);
    __m256d lanes1 = lanes;
    __m256d lanes2 = lanes;
    __m256d lanes3 = lanes;
    int k = 0;
    for (; k + 16 <= count; k += 16) {
        lanes = _mm256_max_pd(_mm256_loadu_pd(values + k), lanes);
        lanes1 = _mm256_max_pd(_mm256_loadu_pd(values + k + 4), lanes1);
        lanes2 = _mm256_max_pd(_mm256_loadu_pd(values + k + 8), lanes2);
        lanes3 = _mm256_max_pd(_mm256_loadu_pd(values + k + 12), lanes3);
    }
    lanes = _mm256_max_pd(_mm256_max_pd(lanes, lanes1), _mm256_max_pd(lanes2, lanes3));
    for (; k + 4 <= count; k += 4)
        lanes = _mm256_max_pd(_mm256_loadu_pd(values + k), lanes);
    _mm256_storeu_pd(top, lanes);
    high = _mm256_movemask_pd(_mm256_cmp_pd(lanes, _mm256_set1_pd(from), _CMP_GE_OQ)) != 0;
    return k;
}

// Asked while the program starts, perhaps before the compiler's own start-up
// code has looked at the processor: hence the explicit look.
const bool kSurveyWide = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

// The largest of the four lanes' maxima and of the set samples from k on,
// where no reading lies at or above `from`.
double SurveyLanesMaximum(const double* lanes, const double* values, int k, int count)
{
    double top = -kLargestDouble;
    for (int lane = 0; lane < 4; ++lane)
        top = lanes[lane] > top ? lanes[lane] : top;
    for (; k < count; ++k) {
        const double v = values[k];
        top = v < kUnsetNoReading && v > top ? v : top;
    }
    return top;
}

[[gnu::noinline]] double SurveyBlockMaximumFast(const double* values, int count, double from, int& suspect)
{
#if defined(__x86_64__) && defined(__GNUC__)
    if (kSurveyWide) {
        double lanes[4];
        bool high = false;
        const int k = SurveyBlockMaximumWide(values, count, from, lanes, high);
        for (int j = k; j < count; ++j)
            high = high || values[j] >= from;
        if (!high) {
            suspect = 0;
            return SurveyLanesMaximum(lanes, values, k, count);
        }
        return SurveyBlockMaximum(values, count, from, suspect);
    }
#endif
#if defined(__SSE2__)
    const __m128d none = _mm_set1_pd(-kLargestDouble);
    const __m128d limit = _mm_set1_pd(from);
    __m128d top0 = none;
    __m128d top1 = none;
    __m128d high = _mm_setzero_pd();
    int k = 0;
    for (; k + 4 <= count; k += 4) {
        const __m128d a = _mm_loadu_pd(values + k);
        const __m128d b = _mm_loadu_pd(values + k + 2);
        top0 = _mm_max_pd(a, top0);
        top1 = _mm_max_pd(b, top1);
        high = _mm_or_pd(high, _mm_or_pd(_mm_cmpge_pd(a, limit), _mm_cmpge_pd(b, limit)));
    }
    for (int j = k; j < count; ++j)
        if (values[j] >= from)
            high = _mm_castsi128_pd(_mm_set1_epi32(-1));
    if (_mm_movemask_pd(high) == 0) {
        suspect = 0;
        double lanes[4];
        _mm_storeu_pd(lanes, top0);
        _mm_storeu_pd(lanes + 2, top1);
        return SurveyLanesMaximum(lanes, values, k, count);
    }
#endif
    return SurveyBlockMaximum(values, count, from, suspect);
}

// One pass over a probe's readings: its first failed reading (as
// CFurnaceSurveyAnalysisSetPoint::FindProbeFailure finds it; -1 when none)
// and, in `maxima`, the largest set sample of each block up to the one
// holding the failure (a block without one: -kLargestDouble); in
// `firstMarked` the first block holding a reading at or above the range's
// top (a marker, a failure), the number of blocks scanned when none.
int ScanSurveyProbe(const double* values, int count, std::vector<double>& maxima, int& firstMarked)
{
    // A failed reading lies at or above the top of the range (the markers
    // far above it): one comparison passes over every other reading.
    constexpr double kFrom = kMeasurementRangeTop - 1e-6;
    static_assert(kUnsetNoReading > kFrom, "the markers lie above the range");
    maxima.clear();
    firstMarked = 0;
    if (values == nullptr || count <= 0)
        return -1;
    maxima.reserve(static_cast<size_t>(count / kSurveyBlock + 1));
    firstMarked = -1;
    for (int start = 0; start < count; start += kSurveyBlock) {
        const int end = std::min(count, start + kSurveyBlock);
        int suspect = 0;
        maxima.push_back(SurveyBlockMaximumFast(values + start, end - start, kFrom, suspect));
        if (suspect == 0)
            continue;
        if (firstMarked < 0)
            firstMarked = static_cast<int>(maxima.size()) - 1;
        for (int k = start; k < end; ++k)
            if (values[k] >= kFrom && IsFailedProbeReading(values[k]))
                return k;
    }
    if (firstMarked < 0)
        firstMarked = static_cast<int>(maxima.size());
    return -1;
}

// The first set sample of values[from, to) above `upper`, -1 when none;
// blocks whose largest set sample is not above it are passed over.
int FirstSurveyReadingAbove(const double* values, const std::vector<double>& maxima, int from, int to, double upper)
{
    int k = from;
    while (k < to) {
        const auto block = static_cast<size_t>(k / kSurveyBlock);
        const int blockEnd = static_cast<int>(std::min<long long>(to, (static_cast<long long>(block) + 1) * kSurveyBlock));
        if (block < maxima.size() && maxima[block] <= upper) {
            k = blockEnd;
            continue;
        }
        for (; k < blockEnd; ++k) {
            const double v = values[k];
            if (IsSetSample(v) && !(v <= upper))
                return k;
        }
    }
    return -1;
}

// The first pass's sums over a window's readings: their extremes and sum,
// and the sum of its set point's pooled readings carried on.
struct SSurveySums
{
    double minimum = kLargestDouble;
    double maximum = -kLargestDouble;
    double sum = 0.0;
    double pooled = 0.0;
};

// Four and two values a step: on processors with 256-bit vectors one
// instruction each, else two and one.
using SurveyQuad = double __attribute__((vector_size(32)));
using SurveyPair = double __attribute__((vector_size(16)));

// The first pass over count readings of each of sizeof...(I) windows side
// by side, each window's sums in the readings' order as a loop over it
// alone takes them (the sums of different set points wait on none of the
// others'). A window's sum and its set point's pooled sum go in a pair of
// lanes, one addition for both. Its extremes are taken in four lanes, four
// readings at a time, and put together at the end: the same numbers, but of
// +0 and -0 perhaps the other one, so that a window whose extreme is 0 has
// its extremes taken again reading by reading. Every reading is taken,
// whether a statistic or not: a window holding one is taken again, checked
// (see IsEveryReadingAStatistic). A loop of its own, its sums held in
// registers.
template <size_t... I>
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("avx2", "default")))
#endif
[[gnu::noinline]] void SumSurveyReadingsTogether(std::index_sequence<I...>, const double* const* values, int count,
                                                 SSurveySums* sums)
{
    // No lambdas: out of line, they would not take the clone's target.
    constexpr size_t kWindows = sizeof...(I);
    const double* const from[] = {values[I]...};
    SurveyPair totals[] = {SurveyPair{sums[I].sum, sums[I].pooled}...};
    SurveyQuad low[] = {SurveyQuad{sums[I].minimum, sums[I].minimum, sums[I].minimum, sums[I].minimum}...};
    SurveyQuad high[] = {SurveyQuad{sums[I].maximum, sums[I].maximum, sums[I].maximum, sums[I].maximum}...};
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        for (size_t j = 0; j < kWindows; ++j) {
            SurveyQuad v;
            std::memcpy(&v, from[j] + i, sizeof v);
            low[j] = v < low[j] ? v : low[j];
            high[j] = v > high[j] ? v : high[j];
            for (int k = 0; k < 4; ++k)
                totals[j] += SurveyPair{from[j][i + k], from[j][i + k]};
        }
    }
    for (size_t j = 0; j < kWindows; ++j) {
        SSurveySums& t = sums[j];
        const double startMinimum = t.minimum;
        const double startMaximum = t.maximum;
        for (int k = 0; k < 4; ++k) {
            t.minimum = std::min(t.minimum, low[j][k]);
            t.maximum = std::max(t.maximum, high[j][k]);
        }
        double sum = totals[j][0];
        double pooled = totals[j][1];
        for (int k = i; k < count; ++k) {
            const double v = from[j][k];
            t.minimum = std::min(t.minimum, v);
            t.maximum = std::max(t.maximum, v);
            sum += v;
            pooled += v;
        }
        t.sum = sum;
        t.pooled = pooled;
        if (t.minimum == 0.0 || t.maximum == 0.0) {
            t.minimum = startMinimum;
            t.maximum = startMaximum;
            for (int k = 0; k < count; ++k) {
                t.minimum = std::min(t.minimum, from[j][k]);
                t.maximum = std::max(t.maximum, from[j][k]);
            }
        }
    }
}

// Whether the readings an unchecked first pass took (starting from
// SSurveySums{}) were all statistics: none NaN (their sum would be) and
// every one within the valid range (the extremes are, which pass over no
// number).
bool IsEveryReadingAStatistic(const SSurveySums& sums)
{
    return sums.minimum > -kUnsetInvalid && sums.maximum < kUnsetInvalid && !std::isnan(sums.sum);
}

// The second pass over a window's readings for its own deviation and for
// the pooled one (as the flags say), in locals while the readings pass.
// Unchecked: every reading is a statistic that both deviations take whole.
template <bool Checked, bool Own, bool Pooled>
[[gnu::noinline]] void DeviateSurveySpan(const SSurveySpan& span, SSurveyDeviation& own, SSurveyDeviation& pooled)
{
    if (Checked) {
        SSurveyDeviation mine = own;
        SSurveyDeviation all = pooled;
        for (int i = 0; i < span.valid; ++i) {
            const double v = span.values[i];
            if (!IsSurveyStatistic(v))
                continue;
            if (Own)
                mine.Deviate(v);
            if (Pooled)
                all.Deviate(v);
        }
        own = mine;
        pooled = all;
        return;
    }
    const double ownAverage = own.average;
    const double ownFactor = own.factor;
    const double allAverage = pooled.average;
    const double allFactor = pooled.factor;
    double ownS1 = own.s1;
    double ownS2 = own.s2;
    double allS1 = pooled.s1;
    double allS2 = pooled.s2;
    const double* values = span.values;
    for (int i = 0; i < span.valid; ++i) {
        const double v = values[i];
        if (Own) {
            const double scaled = (v - ownAverage) * ownFactor;
            ownS1 += scaled;
            ownS2 += scaled * scaled;
        }
        if (Pooled) {
            const double scaled = (v - allAverage) * allFactor;
            allS1 += scaled;
            allS2 += scaled * scaled;
        }
    }
    own.s1 = ownS1;
    own.s2 = ownS2;
    pooled.s1 = allS1;
    pooled.s2 = allS2;
}

// The second pass over count readings of each of sizeof...(I) windows
// side by side, every reading a statistic that both the window's own
// deviation and its set point's pooled one take whole: each sum in the
// readings' order, as DeviateSurveySpan<false, true, true> takes it.
template <size_t... I>
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("avx2", "default")))
#endif
[[gnu::noinline]] void DeviateSurveySpansTogether(std::index_sequence<I...>, const double* const* values, int count,
                                                  SSurveyDeviation* const* own, SSurveyDeviation* const* pooled)
{
    const double* const from[] = {values[I]...};
#if defined(__SSE2__)
    // Each window's own deviation in one lane, the pooled one in the next:
    // each lane takes the operations the sums on their own would. Two
    // windows go in one vector of four lanes, the last of an odd number in
    // a pair of lanes.
    constexpr size_t kWindows = sizeof...(I);
    constexpr size_t kQuads = kWindows / 2;
    constexpr bool kOdd = kWindows % 2 == 1;
    std::array<SurveyQuad, kQuads> quadAverage{};
    std::array<SurveyQuad, kQuads> quadFactor{};
    std::array<SurveyQuad, kQuads> quadS1{};
    std::array<SurveyQuad, kQuads> quadS2{};
    for (size_t q = 0; q < kQuads; ++q) {
        const SSurveyDeviation& a = *own[2 * q];
        const SSurveyDeviation& b = *pooled[2 * q];
        const SSurveyDeviation& c = *own[2 * q + 1];
        const SSurveyDeviation& d = *pooled[2 * q + 1];
        quadAverage[q] = SurveyQuad{a.average, b.average, c.average, d.average};
        quadFactor[q] = SurveyQuad{a.factor, b.factor, c.factor, d.factor};
        quadS1[q] = SurveyQuad{a.s1, b.s1, c.s1, d.s1};
        quadS2[q] = SurveyQuad{a.s2, b.s2, c.s2, d.s2};
    }
    SurveyPair pairAverage{};
    SurveyPair pairFactor{};
    SurveyPair pairS1{};
    SurveyPair pairS2{};
    if constexpr (kOdd) {
        const SSurveyDeviation& a = *own[kWindows - 1];
        const SSurveyDeviation& b = *pooled[kWindows - 1];
        pairAverage = SurveyPair{a.average, b.average};
        pairFactor = SurveyPair{a.factor, b.factor};
        pairS1 = SurveyPair{a.s1, b.s1};
        pairS2 = SurveyPair{a.s2, b.s2};
    }
    for (int i = 0; i < count; ++i) {
        for (size_t q = 0; q < kQuads; ++q) {
            const double first = from[2 * q][i];
            const double second = from[2 * q + 1][i];
            const SurveyQuad scaled = (SurveyQuad{first, first, second, second} - quadAverage[q]) * quadFactor[q];
            quadS1[q] += scaled;
            quadS2[q] += scaled * scaled;
        }
        if constexpr (kOdd) {
            const double last = from[kWindows - 1][i];
            const SurveyPair scaled = (SurveyPair{last, last} - pairAverage) * pairFactor;
            pairS1 += scaled;
            pairS2 += scaled * scaled;
        }
    }
    for (size_t q = 0; q < kQuads; ++q) {
        own[2 * q]->s1 = quadS1[q][0];
        pooled[2 * q]->s1 = quadS1[q][1];
        own[2 * q + 1]->s1 = quadS1[q][2];
        pooled[2 * q + 1]->s1 = quadS1[q][3];
        own[2 * q]->s2 = quadS2[q][0];
        pooled[2 * q]->s2 = quadS2[q][1];
        own[2 * q + 1]->s2 = quadS2[q][2];
        pooled[2 * q + 1]->s2 = quadS2[q][3];
    }
    if constexpr (kOdd) {
        own[kWindows - 1]->s1 = pairS1[0];
        pooled[kWindows - 1]->s1 = pairS1[1];
        own[kWindows - 1]->s2 = pairS2[0];
        pooled[kWindows - 1]->s2 = pairS2[1];
    }
#else
    const double ownAverage[] = {own[I]->average...};
    const double ownFactor[] = {own[I]->factor...};
    const double allAverage[] = {pooled[I]->average...};
    const double allFactor[] = {pooled[I]->factor...};
    double ownS1[] = {own[I]->s1...};
    double ownS2[] = {own[I]->s2...};
    double allS1[] = {pooled[I]->s1...};
    double allS2[] = {pooled[I]->s2...};
    const auto take = [&](auto k, double v) {
        constexpr size_t j = decltype(k)::value;
        const double mine = (v - ownAverage[j]) * ownFactor[j];
        ownS1[j] += mine;
        ownS2[j] += mine * mine;
        const double all = (v - allAverage[j]) * allFactor[j];
        allS1[j] += all;
        allS2[j] += all * all;
    };
    for (int i = 0; i < count; ++i)
        (take(std::integral_constant<size_t, I>{}, from[I][i]), ...);
    ((own[I]->s1 = ownS1[I], own[I]->s2 = ownS2[I], pooled[I]->s1 = allS1[I], pooled[I]->s2 = allS2[I]), ...);
#endif
}

// One probe in one set point's window.
struct SScannedWindow
{
    bool inWindow = false;   // a valid window of a probe in the survey
    bool selected = false;   // with a set sample in the window
    bool hasSecond = false;  // with a secondary window
    int first = 0;
    int last = 0;
    int secondFirst = 0;
    int secondLast = -1;
    double secondaryMaximum = -kLargestDouble;
    SSurveySpan span;        // the window's readings as the statistics take them
    SSurveyDeviation deviation;
    // A set sample beyond the valid range: the deviation is worked out on
    // its own.
    bool apart = false;
    // Every reading of the span a statistic.
    bool clean = false;
    CFurnaceSurveyResult result;
};

// One set point's windows of every probe, in the probes' order, and the
// pooled statistics of them all as they are taken.
struct SSurveyPool
{
    const CFurnaceSurveyAnalysisSetPoint* point = nullptr;
    std::vector<SScannedWindow*> windows;
    SSurveyDeviation pooled;
    // The first pass's pooled sums.
    double total = 0.0;
    int count = 0;
    double highest = -kLargestDouble;
    // The second pass takes the pooled deviation.
    bool sums = false;
    // What the calculation gives: the pooled standard deviation, when it
    // has one.
    bool havePooled = false;
    double sigma = 0.0;
};

// The windows the set points' passes take side by side: those at one
// place of each set point's list (of different set points, so that none
// of their sums waits on another's), at most this many at once.
constexpr size_t kSurveyWindowsTogether = 3;

// Each pool's windows from the place from[k] on (from the first without
// from).
template <typename Take>
void ForEachSurveyWindowGroup(std::vector<SSurveyPool>& pools, Take take, const std::vector<size_t>* from = nullptr)
{
    size_t longest = 0;
    for (const SSurveyPool& pool : pools)
        longest = std::max(longest, pool.windows.size());
    for (size_t place = 0; place < longest; ++place) {
        SScannedWindow* windows[kSurveyWindowsTogether];
        SSurveyPool* of[kSurveyWindowsTogether];
        size_t n = 0;
        for (size_t k = 0; k < pools.size(); ++k) {
            SSurveyPool& pool = pools[k];
            if (place >= pool.windows.size() || (from != nullptr && place < (*from)[k]))
                continue;
            windows[n] = pool.windows[place];
            of[n] = &pool;
            if (++n == kSurveyWindowsTogether) {
                take(windows, of, n);
                n = 0;
            }
        }
        if (n > 0)
            take(windows, of, n);
    }
}

// The first pass over a window whose readings were taken unchecked into
// `sums` (pooled carried on from `before`): a window with a reading that
// is no statistic is taken again, checked. Then the window's statistics,
// and its own deviation prepared.
void FinishSurveyFirstPass(SScannedWindow& done, SSurveyPool& pool, const SSurveySums& sums, double before)
{
    const SSurveySpan& span = done.span;
    const double sp = pool.point->GetSetPointTemperature().GetCelsius();
    pool.pooled.n += span.count;
    double minimum = kLargestDouble;
    double maximum = -kLargestDouble;
    double sum = 0.0;
    int set = 0;
    int beyond = 0;
    if (IsEveryReadingAStatistic(sums)) {
        // Every reading taken by both. The largest of the pool is the
        // first of the largest either way.
        minimum = sums.minimum;
        maximum = sums.maximum;
        sum = sums.sum;
        pool.total = sums.pooled;
        set = span.valid;
        pool.count += span.valid;
        if (set != 0)
            pool.highest = maximum > pool.highest ? maximum : pool.highest;
    } else {
        pool.total = before;
        for (int i = 0; i < span.valid; ++i) {
            const double v = span.values[i];
            if (!IsSetSample(v))
                continue;
            minimum = std::min(minimum, v);
            maximum = std::max(maximum, v);
            sum += v;
            ++set;
            if (!IsValidValue(v)) {
                ++beyond;
                continue;
            }
            pool.total += v;
            ++pool.count;
            pool.highest = v > pool.highest ? v : pool.highest;
        }
    }
    done.selected = set != 0;
    if (!done.selected)
        return;
    CFurnaceSurveyResult& result = done.result;
    result.SetValid(1);
    result.SetSampleRange(done.first, done.last);
    result.SetMaximum(maximum);
    result.SetMinimum(minimum);
    result.SetAverage(sum / set);
    result.SetSpread(SurveyDifference(maximum, minimum));
    result.SetMaximumDeviation(SurveyDifference(maximum, sp));
    result.SetMinimumDeviation(SurveyDifference(minimum, sp));
    // Every set sample valid: the first pass of the window's deviation is
    // the one just taken.
    done.apart = beyond != 0;
    done.clean = set == span.valid && beyond == 0;
    SSurveyDeviation& own = done.deviation;
    own.n = span.count;
    own.total = sum;
    own.k = set;
    own.highest = maximum;
    own.Prepare();
    done.apart = done.apart || own.how == SSurveyDeviation::search;
}

// The first pass over windows of different set points side by side: their
// readings up to the shortest window's length together, the rest of each
// on its own.
void TakeSurveyFirstPass(SScannedWindow* const* windows, SSurveyPool* const* pools, size_t n)
{
    const double* values[kSurveyWindowsTogether];
    SSurveySums sums[kSurveyWindowsTogether];
    double before[kSurveyWindowsTogether];
    int common = std::numeric_limits<int>::max();
    for (size_t k = 0; k < n; ++k) {
        values[k] = windows[k]->span.values;
        before[k] = pools[k]->total;
        sums[k].pooled = before[k];
        common = std::min(common, windows[k]->span.valid);
    }
    if (n == 3)
        SumSurveyReadingsTogether(std::make_index_sequence<3>{}, values, common, sums);
    else if (n == 2)
        SumSurveyReadingsTogether(std::make_index_sequence<2>{}, values, common, sums);
    else
        common = 0;
    for (size_t k = 0; k < n; ++k) {
        const double* rest = values[k] + common;
        SumSurveyReadingsTogether(std::make_index_sequence<1>{}, &rest, windows[k]->span.valid - common, &sums[k]);
        FinishSurveyFirstPass(*windows[k], *pools[k], sums[k], before[k]);
    }
}

// The second pass over windows of different set points: those whose every
// reading both deviations take whole side by side (up to the shortest
// one's length, the rest of each on its own), the others each on its own
// with the checks they need. Then each window's Cpk.
void TakeSurveySecondPass(SScannedWindow* const* windows, SSurveyPool* const* pools, size_t n)
{
    const double* together[kSurveyWindowsTogether];
    SSurveyDeviation* own[kSurveyWindowsTogether];
    SSurveyDeviation* pooled[kSurveyWindowsTogether];
    int lengths[kSurveyWindowsTogether];
    size_t m = 0;
    for (size_t k = 0; k < n; ++k) {
        SScannedWindow* done = windows[k];
        SSurveyPool& pool = *pools[k];
        const SSurveySpan& span = done->span;
        const bool ownSums = done->selected && !done->apart && done->deviation.how == SSurveyDeviation::sums;
        SSurveyDeviation& mine = done->deviation;
        // Without a reading to leave out, the pass needs no checks.
        const CFurnaceSurveyResult& scanned = done->result;
        const bool unchecked =
            done->clean && (!ownSums || mine.TakesEveryReading(scanned.GetMinimum(), scanned.GetMaximum())) &&
            (!pool.sums || pool.pooled.TakesEveryReading(scanned.GetMinimum(), scanned.GetMaximum()));
        if (ownSums && pool.sums && unchecked) {
            together[m] = span.values;
            own[m] = &mine;
            pooled[m] = &pool.pooled;
            lengths[m] = span.valid;
            ++m;
        } else if (ownSums && pool.sums) {
            DeviateSurveySpan<true, true, true>(span, mine, pool.pooled);
        } else if (ownSums) {
            unchecked ? DeviateSurveySpan<false, true, false>(span, mine, pool.pooled)
                      : DeviateSurveySpan<true, true, false>(span, mine, pool.pooled);
        } else if (pool.sums) {
            unchecked ? DeviateSurveySpan<false, false, true>(span, mine, pool.pooled)
                      : DeviateSurveySpan<true, false, true>(span, mine, pool.pooled);
        }
    }
    int common = m > 1 ? *std::min_element(lengths, lengths + m) : 0;
    if (m == 3)
        DeviateSurveySpansTogether(std::make_index_sequence<3>{}, together, common, own, pooled);
    else if (m == 2)
        DeviateSurveySpansTogether(std::make_index_sequence<2>{}, together, common, own, pooled);
    for (size_t k = 0; k < m; ++k) {
        const double* rest = together[k] + common;
        DeviateSurveySpansTogether(std::make_index_sequence<1>{}, &rest, lengths[k] - common, &own[k], &pooled[k]);
    }
    for (size_t k = 0; k < n; ++k) {
        SScannedWindow* done = windows[k];
        if (!done->selected)
            continue;
        const CFurnaceSurveyAnalysisSetPoint& point = *pools[k]->point;
        const double sp = point.GetSetPointTemperature().GetCelsius();
        const double lower = sp + point.GetLowerTolerance().GetCelsius();
        const double upper = sp + point.GetUpperTolerance().GetCelsius();
        CFurnaceSurveyResult& result = done->result;
        if (done->apart) {
            result.SetCpk(SurveyCpk({done->span}, result.GetAverage(), lower, upper, kUnsetValue));
        } else {
            double sigma = 0.0;
            const bool have = done->deviation.Sigma(sigma);
            result.SetCpk(SurveyCpkOf(have, sigma, result.GetAverage(), lower, upper, kUnsetValue));
        }
    }
}

// Each set point's windows of every probe, in the probes' order: each
// probe's statistics and Cpk and the pooled standard deviation of every
// window of the set point (when wanted), each a sum in the readings'
// order. Two passes over the windows: the first takes each window's
// extremes and mean together with the pooled mean, the second the
// deviations from both. The windows of different set points are taken side
// by side.
// The first pass takes each set point's windows from the place `taken` on
// (those before it were taken already, in order).
void ScanSurveySetPoints(std::vector<SSurveyPool>& pools, bool pooledWanted, const std::vector<size_t>& taken)
{
    ForEachSurveyWindowGroup(pools, TakeSurveyFirstPass, &taken);
    for (SSurveyPool& pool : pools) {
        pool.pooled.total = pool.total;
        pool.pooled.k = pool.count;
        pool.pooled.highest = pool.highest;
        pool.pooled.Prepare();
        pool.sums = pooledWanted && pool.pooled.how == SSurveyDeviation::sums;
    }
    ForEachSurveyWindowGroup(pools, TakeSurveySecondPass);
    for (SSurveyPool& pool : pools) {
        if (!pooledWanted)
            continue;
        if (pool.pooled.how == SSurveyDeviation::search) {
            std::vector<SSurveySpan> spans;
            for (const SScannedWindow* done : pool.windows)
                spans.push_back(done->span);
            pool.havePooled = SurveySigma(spans, pool.sigma);
        } else {
            pool.havePooled = pool.pooled.Sigma(pool.sigma);
        }
    }
}

// The probe selection's run index of a run: 0 for a run that is no overlay,
// k + 1 for overlay k of its base run.
int SurveyRunPosition(const CVekfile* run)
{
    const CVekfile* base = run->GetBaseRun();
    if (!base)
        return 0;
    for (int i = 0; i < base->GetOverlayCount(); ++i)
        if (base->GetOverlay(i) == run)
            return i + 1;
    return 0;
}

bool IsSurveySelected(const CProbeResult* probe, const CFurnaceSurveyAnalysisParameters& parameters, int position,
                      int index)
{
    return probe && probe->IsEnabled() && probe->GetMeasurementType() == 0 && (probe->GetProbeFlags() & 1) == 0 &&
           parameters.IsProbeSelected(position, index);
}

// Running extremes with their ties over the probes of one set point.
struct SSurveyExtremes
{
    double lowest = kLargestDouble;
    double highest = -kLargestDouble;
    double largestSpread = -kLargestDouble;
    double largestDeviation = -kLargestDouble;
    double low = 0.0;
    double high = 0.0;
    SProbeNumberOverlayIndexPair lowestProbe;
    SProbeNumberOverlayIndexPair highestProbe;
    SProbeNumberOverlayIndexPair spreadProbe;
    SProbeNumberOverlayIndexPair deviationProbe;
    std::vector<SProbeNumberOverlayIndexPair> lowestTies;
    std::vector<SProbeNumberOverlayIndexPair> highestTies;

    void Take(const CFurnaceSurveyResult& r, int overlayIndex)
    {
        const SProbeNumberOverlayIndexPair pair{r.GetProbeNumber(), overlayIndex};
        const double minimum = r.GetMinimum();
        if (IsSetResult(minimum)) {
            if (std::fabs(minimum - lowest) <= kSurveyTie) {
                lowestTies.push_back(pair);
            } else if (minimum < lowest) {
                lowest = minimum;
                lowestProbe = pair;
                low = r.GetMinimumDeviation();
                lowestTies.assign(1, pair);
            }
        }
        const double maximum = r.GetMaximum();
        if (IsSetResult(maximum)) {
            if (std::fabs(maximum - highest) <= kSurveyTie) {
                highestTies.push_back(pair);
            } else if (maximum > highest) {
                highest = maximum;
                highestProbe = pair;
                high = r.GetMaximumDeviation();
                highestTies.assign(1, pair);
            }
        }
        if (IsSetResult(r.GetSpread()) && r.GetSpread() > largestSpread) {
            largestSpread = r.GetSpread();
            spreadProbe = pair;
        }
        for (double deviation : {r.GetMaximumDeviation(), r.GetMinimumDeviation()}) {
            if (IsSetResult(deviation) && std::fabs(deviation) > largestDeviation) {
                largestDeviation = std::fabs(deviation);
                deviationProbe = pair;
            }
        }
    }
    void Store(CFurnaceSurveyOverallResult& overall) const
    {
        overall.SetValid(1);
        overall.m_lowestMinimumProbe = lowestProbe;
        overall.m_highestMaximumProbe = highestProbe;
        overall.m_largestSpreadProbe = spreadProbe;
        overall.m_largestDeviationProbe = deviationProbe;
        overall.SetUniformity(SurveyDifference(highest, lowest));
        overall.m_dLowestMinimumDeviation = low;
        overall.m_dHighestMaximumDeviation = high;
        overall.m_lowestMinimumTies = lowestTies;
        overall.m_highestMaximumTies = highestTies;
    }
};

CAlarm SurveyAlarm(int code, int valueFormat, int probeIndex, int setPointIndex)
{
    CAlarm alarm;
    alarm.SetSource(CAlarm::sourceAnalysis);
    alarm.SetAnalysisType(CFurnaceSurveyAnalysisResults::kType);
    alarm.SetUnitKind(0);
    alarm.SetTextCode(code);
    alarm.SetValueFormat(valueFormat);
    alarm.m_nProbe = probeIndex;
    alarm.m_nItemIndex = setPointIndex;
    return alarm;
}

const CFurnaceSurveyAnalysisParameters* SurveyParametersOf(const CVekfile* run, CAnalysisParameters* given,
                                                           int measurementType)
{
    if (given)
        return dynamic_cast<const CFurnaceSurveyAnalysisParameters*>(given);
    return dynamic_cast<const CFurnaceSurveyAnalysisParameters*>(
        CAnalysisResults::FindParameters(run, CFurnaceSurveyAnalysisResults::kType, measurementType));
}

}  // namespace

SProbeNumberOverlayIndexPair CFurnaceSurveyOverallResult::GetLowerExtremeProbe() const
{
    const auto a = static_cast<unsigned>(m_lowestMinimumProbe.m_nProbeNumber);
    const auto b = static_cast<unsigned>(m_highestMaximumProbe.m_nProbeNumber);
    return a < b ? m_lowestMinimumProbe : m_highestMaximumProbe;
}

SProbeNumberOverlayIndexPair CFurnaceSurveyOverallResult::GetUpperExtremeProbe() const
{
    const auto a = static_cast<unsigned>(m_lowestMinimumProbe.m_nProbeNumber);
    const auto b = static_cast<unsigned>(m_highestMaximumProbe.m_nProbeNumber);
    return a > b ? m_lowestMinimumProbe : m_highestMaximumProbe;
}

CFurnaceSurveyAnalysisResults::CFurnaceSurveyAnalysisResults(CAnalysis* analysis) : CTableAnalysisResults(analysis) {}

void CFurnaceSurveyAnalysisResults::SetSize(int rows, int setPoints)
{
    m_table.SetSize(rows, setPoints);
    if (setPoints >= 0) {
        m_overall.resize(static_cast<size_t>(setPoints));
        m_shortWindows.resize(static_cast<size_t>(setPoints), 0);
        m_failedProbes.resize(static_cast<size_t>(setPoints));
    }
}

long long CFurnaceSurveyAnalysisResults::RequiredSurveyTime(const CFurnaceSurveyAnalysisParameters* parameters)
{
    const long long minimum = parameters != nullptr ? parameters->GetMinimumSurveyTime().GetMilliseconds() : 0;
    return minimum > 0 ? minimum : kMinimumWindow;
}

bool CFurnaceSurveyAnalysisResults::IsSetPointFailed(int setPoint, const CVekfile* run) const
{
    return GetSetPointFailures(setPoint, run) != 0;
}

unsigned CFurnaceSurveyAnalysisResults::GetSetPointFailures(int setPoint, const CVekfile* run) const
{
    if (setPoint < 0 || setPoint >= static_cast<int>(m_overall.size()))
        return 0;
    const auto at = static_cast<size_t>(setPoint);
    auto limitsBroken = [setPoint](const CFurnaceSurveyAnalysisResults& results) {
        for (int row = 0; row < results.GetRowCount(); ++row)
            if (const CFurnaceSurveyResult* entry = results.GetSurveyResult(row, setPoint); entry && entry->HasAlarm())
                return true;
        return false;
    };
    auto probeFailed = [at](const CFurnaceSurveyAnalysisResults& results) {
        return at < results.m_failedProbes.size() && !results.m_failedProbes[at].empty();
    };
    unsigned failures = 0;
    if (m_overall[at].m_bOvershoot != 0)
        failures |= failedOvershoot;
    if (at < m_shortWindows.size() && m_shortWindows[at])
        failures |= failedShortWindow;
    if (limitsBroken(*this))
        failures |= failedLimits;
    if (probeFailed(*this))
        failures |= failedProbe;
    if (run == nullptr || !run->IsMultiLoggerRun())
        return failures;
    for (int k = 0; k + 1 < run->GetRunCount(false); ++k) {
        const CVekfile* member = run->GetOverlay(k);
        const CAnalysis* analysis = member != nullptr && member->IsMultiLoggerRun()
                                        ? const_cast<CVekfile*>(member)->FindAnalysis(kType, 2, 0)
                                        : nullptr;
        const auto* results =
            analysis != nullptr ? dynamic_cast<const CFurnaceSurveyAnalysisResults*>(analysis->GetResults()) : nullptr;
        if (results == nullptr || results == this)
            continue;
        if (limitsBroken(*results))
            failures |= failedLimits;
        if (probeFailed(*results))
            failures |= failedProbe;
    }
    return failures;
}

std::vector<int> CFurnaceSurveyAnalysisResults::GetFailedProbes(int setPoint) const
{
    return setPoint >= 0 && setPoint < static_cast<int>(m_failedProbes.size())
               ? m_failedProbes[static_cast<size_t>(setPoint)]
               : std::vector<int>{};
}

std::vector<SSurveyProbeFailure> CFurnaceSurveyAnalysisResults::GetProbeFailures(int setPoint) const
{
    const std::vector<int> numbers = GetFailedProbes(setPoint);
    std::vector<SSurveyProbeFailure> failures;
    for (const SSurveyProbeFailure& failure : m_probeFailureTimes)
        if (std::find(numbers.begin(), numbers.end(), failure.probeNumber) != numbers.end())
            failures.push_back(failure);
    return failures;
}

int CFurnaceSurveyAnalysisResults::GetPassFailStatus() const
{
    for (int j = 0; j < static_cast<int>(m_overall.size()); ++j)
        if (IsSetPointFailed(j))
            return 0;
    return m_table.AnyHasAlarm() ? 0 : 2;
}

CFurnaceSurveyOverallResult* CFurnaceSurveyAnalysisResults::GetOverallResult(int setPoint)
{
    return setPoint >= 0 && setPoint < static_cast<int>(m_overall.size()) ? &m_overall[static_cast<size_t>(setPoint)]
                                                                          : nullptr;
}

const CFurnaceSurveyOverallResult* CFurnaceSurveyAnalysisResults::GetOverallResult(int setPoint) const
{
    return const_cast<CFurnaceSurveyAnalysisResults*>(this)->GetOverallResult(setPoint);
}

double CFurnaceSurveyAnalysisResults::GetUniformity(int setPoint) const
{
    const CFurnaceSurveyOverallResult* o = GetOverallResult(setPoint);
    return o ? o->GetUniformity() : 0.0;
}

double CFurnaceSurveyAnalysisResults::GetCpk(int setPoint) const
{
    const CFurnaceSurveyOverallResult* o = GetOverallResult(setPoint);
    return o ? o->m_dCpk : 0.0;
}

#define KALVIX_SURVEY_PROBE_GETTER(Name, member)                                \
    int CFurnaceSurveyAnalysisResults::Name(int setPoint) const                 \
    {                                                                           \
        const CFurnaceSurveyOverallResult* o = GetOverallResult(setPoint);      \
        return o ? o->member.m_nProbeNumber : 0;                                \
    }
KALVIX_SURVEY_PROBE_GETTER(GetLowestMinimumProbe, m_lowestMinimumProbe)
KALVIX_SURVEY_PROBE_GETTER(GetHighestMaximumProbe, m_highestMaximumProbe)
KALVIX_SURVEY_PROBE_GETTER(GetLargestSpreadProbe, m_largestSpreadProbe)
KALVIX_SURVEY_PROBE_GETTER(GetLargestDeviationProbe, m_largestDeviationProbe)
KALVIX_SURVEY_PROBE_GETTER(GetEarliestArrivalProbe, m_earliestArrivalProbe)
KALVIX_SURVEY_PROBE_GETTER(GetLatestArrivalProbe, m_latestArrivalProbe)
#undef KALVIX_SURVEY_PROBE_GETTER

SProbeNumberOverlayIndexPair CFurnaceSurveyAnalysisResults::GetLowerExtremeProbe(int setPoint) const
{
    const CFurnaceSurveyOverallResult* o = GetOverallResult(setPoint);
    return o ? o->GetLowerExtremeProbe() : SProbeNumberOverlayIndexPair{};
}

SProbeNumberOverlayIndexPair CFurnaceSurveyAnalysisResults::GetUpperExtremeProbe(int setPoint) const
{
    const CFurnaceSurveyOverallResult* o = GetOverallResult(setPoint);
    return o ? o->GetUpperExtremeProbe() : SProbeNumberOverlayIndexPair{};
}

CMilliseconds CFurnaceSurveyAnalysisResults::GetArrivalSpread(int setPoint) const
{
    const CFurnaceSurveyOverallResult* o = GetOverallResult(setPoint);
    return o ? o->GetArrivalSpread() : CMilliseconds(0);
}

int CFurnaceSurveyAnalysisResults::HasValidResult() const
{
    if (GetRowCount() < 1 || GetColumnCount() < 1 || m_overall.empty())
        return 0;
    return m_table.AnyOf([](const CFurnaceSurveyResult& r) { return r.IsValid() != 0; }) ? 1 : 0;
}

void ClassifyFurnaceSurvey(const CFurnaceSurveyAnalysisParameters& parameters, int setPointIndex, double low,
                           double high, CFurnaceSurveyOverallResult& overall)
{
    const CFurnaceSurveyAnalysisSetPoint* point = parameters.GetSetPoint(setPointIndex);
    overall.m_classes.clear();
    for (int i = 0; i < parameters.GetClassSpecificationCount(); ++i) {
        const CFurnaceClassSpecification* specification = parameters.GetClassSpecification(i);
        int found = specification ? specification->FindClass(low, high) : 0;
        if (found > 0 && point && parameters.m_nIncludeToleranceInFurnaceClass) {
            const int band = specification->FindClass(point->GetLowerTolerance().GetCelsius(),
                                                      point->GetUpperTolerance().GetCelsius());
            found = band == 0 ? 0 : std::max(found, band);
        }
        overall.AddClass(static_cast<unsigned>(found));
    }
}

// ---------------------------------------------------------------------------
// One run

int CFurnaceSurveyAnalysisResults::Calculate(CVekfile* run, unsigned items, CAnalysisParameters* given, int)
{
    if (!run || !GetAnalysis() || !GetAnalysis()->GetDisplayOptions() ||
        (!run->IsMultiLoggerRun() && run->IsOverlay()))
        return 0;
    const CFurnaceSurveyAnalysisParameters* parameters = SurveyParametersOf(run, given, GetMeasurementType());
    if (!parameters)
        return 0;
    const int setPoints = parameters->GetSetPointCount();
    SetSize(run->CountProbesOfType(0), setPoints);
    for (int j = 0; j < setPoints; ++j) {
        const CFurnaceSurveyAnalysisSetPoint* point = parameters->GetSetPoint(j);
        m_shortWindows[static_cast<size_t>(j)] =
            point != nullptr && parameters->IsCheckEnabled(checkDuration) &&
            point->GetDuration().GetMilliseconds() < RequiredSurveyTime(parameters);
    }
    const int position = SurveyRunPosition(run);
    const bool secondary = (items & kSecondaryWindow) != 0;
    // The table's rows: the run's temperature probes.
    std::vector<int> rowProbes;
    for (int i = 0; i < static_cast<int>(run->m_aProbeResults.size()); ++i) {
        const CProbeResult* probe = run->m_aProbeResults[static_cast<size_t>(i)];
        if (probe && probe->GetMeasurementType() == 0)
            rowProbes.push_back(i);
    }
    CWorkerPool& pool = CWorkerPool::Shared();
    if (pool.GetThreadsFor(rowProbes.size()) > 1)
        run->PrepareProbeCaches();

    // Every set point's window (and secondary window) on the run's clock.
    struct SWindow
    {
        bool used = false;
        CMilliseconds start;
        CMilliseconds end;
        CMilliseconds secondStart;
        CMilliseconds secondEnd;
    };
    std::vector<SWindow> windows(static_cast<size_t>(std::max(setPoints, 0)));
    for (int j = 0; j < setPoints; ++j) {
        const CFurnaceSurveyAnalysisSetPoint* point = parameters->GetSetPoint(j);
        if (!point)
            continue;
        SWindow& window = windows[static_cast<size_t>(j)];
        window.used = true;
        window.start = point->GetStartTime();
        window.end = point->GetEndTime();
        run->SnapTimeToSampleStep(window.start, true, false, 0);
        // A window without an end yet keeps it so (snapped, it would read as
        // a time).
        if (!IsTimeNotSet(window.end.GetMilliseconds()))
            run->SnapTimeToSampleStep(window.end, false, true, 0);
        window.secondStart = point->GetSecondStartTime();
        window.secondEnd = point->GetSecondEndTime();
    }

    // One pass over each temperature probe's readings, the probes side by
    // side, finds its first failed reading (a failed thermocouple: none of
    // its readings from the failure on is a temperature) and the largest
    // reading of each block (which the overshoot checks pass over); each
    // probe finds its set points' windows. Each fills its own records.
    m_probeFailures.assign(run->m_aProbeResults.size(), -1);
    m_blockMaxima.assign(run->m_aProbeResults.size(), {});
    m_firstMarkedBlocks.assign(run->m_aProbeResults.size(), 0);
    const size_t windowCount = windows.size();
    std::vector<SScannedWindow> scanned(rowProbes.size() * windowCount);
    // Every set point's pool of windows, filled in the probes' order below.
    const bool pooledWanted = !run->IsMultiLoggerRun();
    std::vector<SSurveyPool> pools;
    std::vector<int> poolOf(static_cast<size_t>(std::max(setPoints, 0)), -1);
    for (int j = 0; j < setPoints; ++j) {
        const CFurnaceSurveyAnalysisSetPoint* point = parameters->GetSetPoint(j);
        if (!point)
            continue;
        poolOf[static_cast<size_t>(j)] = static_cast<int>(pools.size());
        pools.emplace_back().point = point;
    }
    // Where the probes come one after another in their order (on one
    // thread, or on several while no probe starts before the one before it
    // has finished), each takes the first pass over its windows as it finds
    // them, its readings at hand, the pools' sums carried on from the probe
    // before. From a probe that came before the one before it had finished
    // on, the windows are taken after every probe's.
    std::atomic<size_t> inTurn{0};
    std::atomic<bool> inOrder{true};
    pool.ForEach(rowProbes.size(), [&](size_t row) {
        const int i = rowProbes[row];
        const CProbeResult* probe = run->m_aProbeResults[static_cast<size_t>(i)];
        SScannedWindow* own = windowCount > 0 ? &scanned[row * windowCount] : nullptr;
        const int count = probe->GetSampleCount();
        if (IsSurveySelected(probe, *parameters, position, i) && probe->GetMeasurements()) {
            CMilliseconds originTime;
            run->GetProbeTimeOffset(i, originTime, true);
            const long long origin = originTime.GetMilliseconds();
            for (size_t j = 0; j < windowCount; ++j) {
                SScannedWindow& done = own[j];
                done.inWindow = windows[j].used &&
                                FindSurveyWindowSamples(probe, origin, windows[j].start.GetMilliseconds(),
                                                        windows[j].end.GetMilliseconds(), done.first, done.last) &&
                                done.first < count && done.last < count && done.first < done.last;
                if (done.inWindow && secondary &&
                    FindSurveyWindowSamples(probe, origin, windows[j].secondStart.GetMilliseconds(),
                                            windows[j].secondEnd.GetMilliseconds(), done.secondFirst,
                                            done.secondLast))
                    done.hasSecond = true;
            }
        }
        const double* values = SurveySamples(probe);
        const int failure = ScanSurveyProbe(values, count, m_blockMaxima[static_cast<size_t>(i)],
                                            m_firstMarkedBlocks[static_cast<size_t>(i)]);
        m_probeFailures[static_cast<size_t>(i)] = failure;
        const int failedFrom = failure >= 0 ? failure : count;
        for (size_t j = 0; j < windowCount; ++j) {
            SScannedWindow& done = own[j];
            if (!done.inWindow)
                continue;
            const int length = done.last - done.first + 1;
            done.span = {values + done.first, length, std::clamp(failedFrom - done.first, 0, length)};
            if (!done.hasSecond)
                continue;
            for (int k = std::max(done.secondFirst, 0); k <= done.secondLast && k < failedFrom; ++k) {
                const double v = probe->GetValue(static_cast<unsigned>(k));
                if (IsSetSample(v) && v >= done.secondaryMaximum)
                    done.secondaryMaximum = v;
            }
        }
        if (!inOrder.load() || inTurn.load() != row) {
            inOrder = false;
            return;
        }
        SScannedWindow* group[kSurveyWindowsTogether];
        SSurveyPool* of[kSurveyWindowsTogether];
        size_t n = 0;
        for (size_t j = 0; j < windowCount; ++j) {
            if (!own[j].inWindow || poolOf[j] < 0)
                continue;
            group[n] = &own[j];
            of[n] = &pools[static_cast<size_t>(poolOf[j])];
            if (++n == kSurveyWindowsTogether) {
                TakeSurveyFirstPass(group, of, n);
                n = 0;
            }
        }
        if (n > 0)
            TakeSurveyFirstPass(group, of, n);
        inTurn = row + 1;
    });

    // Each failure is reported once, with the time it failed.
    std::vector<int> failedFrom(rowProbes.size());
    std::vector<long long> failedAt(rowProbes.size(), 0);
    m_probeFailureTimes.clear();
    for (size_t row = 0; row < rowProbes.size(); ++row) {
        const int i = rowProbes[row];
        const CProbeResult* probe = run->m_aProbeResults[static_cast<size_t>(i)];
        const int failure = IsSurveySelected(probe, *parameters, position, i) ? m_probeFailures[static_cast<size_t>(i)] : -1;
        failedFrom[row] = failure >= 0 ? failure : probe->GetSampleCount();
        if (failure < 0)
            continue;
        CMilliseconds sampleTime;
        CMilliseconds originTime;
        probe->GetSampleTime(failure, sampleTime);
        run->GetProbeTimeOffset(i, originTime, true);
        failedAt[row] = sampleTime.GetMilliseconds() - originTime.GetMilliseconds();
        m_probeFailureTimes.push_back({probe->GetProbeNumber(), i, failedAt[row]});
        CAlarm alarm = SurveyAlarm(codeProbeFailed, CAlarm::formatDuration, i, -1);
        alarm.SetMeasuredValue(static_cast<double>(failedAt[row]));
        alarm.SetNotificationLevel(1);
        alarm.SetRaisedTimeNow();
        run->AddAlarm(alarm);
    }

    // Every set point's windows of every probe and the pooled readings of
    // each set point's windows; the first pass over those of the probes
    // before inTurn was taken.
    std::vector<size_t> taken(pools.size(), 0);
    for (int j = 0; j < setPoints; ++j) {
        if (poolOf[static_cast<size_t>(j)] < 0)
            continue;
        SSurveyPool& pool = pools[static_cast<size_t>(poolOf[static_cast<size_t>(j)])];
        for (size_t row = 0; row < rowProbes.size(); ++row)
            if (SScannedWindow& done = scanned[row * windowCount + static_cast<size_t>(j)]; done.inWindow) {
                pool.windows.push_back(&done);
                if (row < inTurn.load())
                    ++taken[static_cast<size_t>(poolOf[static_cast<size_t>(j)])];
            }
    }
    ScanSurveySetPoints(pools, pooledWanted, taken);

    std::vector<std::pair<double, CFurnaceSurveyOverallResult>> arrivals;
    for (int j = 0; j < setPoints; ++j) {
        const CFurnaceSurveyAnalysisSetPoint* point = parameters->GetSetPoint(j);
        if (!point)
            continue;
        const double sp = point->GetSetPointTemperature().GetCelsius();
        const double lower = sp + point->GetLowerTolerance().GetCelsius();
        const double upper = sp + point->GetUpperTolerance().GetCelsius();
        const SWindow& window = windows[static_cast<size_t>(j)];
        double secondaryMaximum = -kLargestDouble;
        std::vector<int>& failedProbes = m_failedProbes[static_cast<size_t>(j)];
        failedProbes.clear();
        for (size_t row = 0; row < rowProbes.size(); ++row) {
            const CProbeResult* probe = run->m_aProbeResults[static_cast<size_t>(rowProbes[row])];
            if (failedFrom[row] < probe->GetSampleCount() && failedAt[row] <= window.end.GetMilliseconds())
                failedProbes.push_back(probe->GetProbeNumber());
        }

        // In the probes' order, the entries and their alarms go in as one
        // pass over the probes would put them.
        const SSurveyPool& pool = pools[static_cast<size_t>(poolOf[static_cast<size_t>(j)])];
        const double pooledSigma = pool.sigma;
        const bool havePooled = pool.havePooled;
        SSurveyExtremes extremes;
        double sumOfAverages = 0.0;
        int averages = 0;
        for (size_t row = 0; row < rowProbes.size(); ++row) {
            const int i = rowProbes[row];
            const CProbeResult* probe = run->m_aProbeResults[static_cast<size_t>(i)];
            SScannedWindow& done = scanned[row * windowCount + static_cast<size_t>(j)];
            if (done.secondaryMaximum >= secondaryMaximum)
                secondaryMaximum = done.secondaryMaximum;
            if (!done.selected) {
                // Not in the survey, or nothing measured in the window: only
                // the probe number.
                CFurnaceSurveyResult empty;
                empty.SetProbeNumber(probe->GetProbeNumber());
                m_table.SetAt(static_cast<int>(row), j, empty);
                continue;
            }
            CFurnaceSurveyResult& result = done.result;
            result.SetProbeNumber(probe->GetProbeNumber());
            sumOfAverages += result.GetAverage();
            ++averages;
            if (probe->GetProbeType() != 7)
                CheckResultLimits(run, parameters, result, i, j);
            m_table.SetAt(static_cast<int>(row), j, result);
            extremes.Take(result, -1);
        }

        if (extremes.lowestProbe.m_nProbeNumber != 0) {
            CFurnaceSurveyOverallResult overall;
            extremes.Store(overall);
            if (secondary)
                overall.m_dSecondaryWindowMaximum = secondaryMaximum;
            if (pooledWanted)
                overall.m_dCpk = averages > 0 ? SurveyCpkOf(havePooled, pooledSigma, sumOfAverages / averages,
                                                            lower, upper, kLargestDouble)
                                              : kLargestDouble;
            // Set points of one arrival level share their arrivals: the
            // level's scan of every probe is taken once.
            const double arrivalLevel = lower;
            const auto known = std::find_if(arrivals.begin(), arrivals.end(),
                                            [arrivalLevel](const auto& a) { return a.first == arrivalLevel; });
            if (known != arrivals.end()) {
                const CFurnaceSurveyOverallResult& same = known->second;
                overall.m_earliestArrivalProbe = same.m_earliestArrivalProbe;
                overall.m_latestArrivalProbe = same.m_latestArrivalProbe;
                overall.m_earliestArrival = same.m_earliestArrival;
                overall.m_latestArrival = same.m_latestArrival;
            } else {
                FindArrivals(run, parameters, j, position, overall);
                arrivals.emplace_back(arrivalLevel, overall);
            }
            ClassifyFurnaceSurvey(*parameters, j, extremes.low, extremes.high, overall);
            m_overall[static_cast<size_t>(j)] = overall;
        }
        CheckOvershoot(run, parameters, j, window.start);
    }
    return 1;
}

void CFurnaceSurveyAnalysisResults::FindArrivals(CVekfile* run, const CFurnaceSurveyAnalysisParameters* parameters,
                                                 int setPointIndex, int position,
                                                 CFurnaceSurveyOverallResult& overall) const
{
    const CFurnaceSurveyAnalysisSetPoint* point = parameters->GetSetPoint(setPointIndex);
    CTimeAtMeasurementAnalysis levelAnalysis;
    levelAnalysis.SetInstance(0);
    levelAnalysis.SetFlags(1);
    CTimeAtMeasurementAnalysisParameters level;
    level.ClearAlarmParameters();
    const double arrivalLevel = point->GetSetPointTemperature().GetCelsius() + point->GetLowerTolerance().GetCelsius();
    level.AddLevel(arrivalLevel, 1, 0);
    level.GetZoneCalculation().SetCalculationType(1);
    CTimeAtMeasurementAnalysisResults times(&levelAnalysis);
    times.SetFirstTimesOnly(true);
    // The blocks of readings below the arrival level (by the scan's block
    // maxima, none of them holding a marker) are passed over: a probe's
    // search starts at its first block that may hold an arrival.
    std::vector<int> searchFrom(run->m_aProbeResults.size(), 0);
    for (size_t i = 0; i < searchFrom.size() && i < m_blockMaxima.size() && i < m_firstMarkedBlocks.size(); ++i) {
        const std::vector<double>& maxima = m_blockMaxima[i];
        const size_t clear = std::min(maxima.size(), static_cast<size_t>(std::max(m_firstMarkedBlocks[i], 0)));
        size_t block = 0;
        while (block < clear && !(maxima[block] >= arrivalLevel))
            ++block;
        searchFrom[i] = static_cast<int>(std::min<long long>(static_cast<long long>(block) * kSurveyBlock,
                                                             std::numeric_limits<int>::max()));
    }
    times.SetFirstTimesFrom(std::move(searchFrom));
    // Over the run's own readings, whatever its zooms: the zooms of a run
    // new to the views may not be made yet, and the recovery time a survey
    // shows must be the one its saved run shows again.
    CZoom full = run->GetFullZoom();
    CZoom readings;
    if (run->CalculateTimeExtents(readings, 0)) {
        full.SetStartTime(readings.GetStartTime());
        full.SetEndTime(readings.GetEndTime());
    }
    times.CalculateZoom(run, &full, -1, 1, &level, 0);

    long long earliest = CFurnaceSurveyOverallResult::kNoArrival;
    long long latest = kLatestArrivalStart;
    int earliestProbe = -1;
    int latestProbe = -1;
    int row = -1;
    for (int i = 0; i < static_cast<int>(run->m_aProbeResults.size()); ++i) {
        const CProbeResult* probe = run->m_aProbeResults[static_cast<size_t>(i)];
        if (!probe || probe->GetMeasurementType() != 0)
            continue;
        ++row;
        if (!IsSurveySelected(probe, *parameters, position, i))
            continue;
        const CTimeAtMeasurementResult* entry = times.GetResult(row, 0, 0);
        if (!entry || !IsSetTime(entry->GetFirstTime()))
            continue;
        const long long t = entry->GetFirstTime().GetMilliseconds();
        // A failed thermocouple's over-range reading is no arrival.
        if (const int failure = ProbeFailure(m_probeFailures, i, probe); failure >= 0) {
            CMilliseconds failedTime;
            CMilliseconds originTime;
            probe->GetSampleTime(failure, failedTime);
            run->GetProbeTimeOffset(i, originTime, true);
            if (t >= failedTime.GetMilliseconds() - originTime.GetMilliseconds())
                continue;
        }
        if (t < earliest) {
            earliest = t;
            earliestProbe = probe->GetProbeNumber();
        }
        if (t > latest) {
            latest = t;
            latestProbe = probe->GetProbeNumber();
        }
    }
    overall.m_earliestArrivalProbe = {earliestProbe, -1};
    overall.m_latestArrivalProbe = {latestProbe, -1};
    if (earliestProbe != -1 && latestProbe != -1) {
        overall.m_earliestArrival = CMilliseconds(earliest);
        overall.m_latestArrival = CMilliseconds(latest);
    }
}

std::string DescribeSetPointFailures(const CFurnaceSurveyAnalysisResults& results, int setPoint, const CVekfile* run,
                                     const CFurnaceSurveyAnalysisParameters* parameters,
                                     const CUnitsFormatter& units)
{
    const unsigned failures = results.GetSetPointFailures(setPoint, run);
    if (failures == 0)
        return {};
    auto text = [](std::uint32_t id, const char* fallback) {
        std::string loaded = LoadStringText(id);
        return loaded.empty() ? std::string(fallback) : loaded;
    };
    auto fill = [](std::string line, std::initializer_list<std::string> values) {
        int n = 1;
        for (const std::string& value : values) {
            const std::string mark = "%" + std::to_string(n++);
            if (const std::size_t at = line.find(mark); at != std::string::npos)
                line.replace(at, mark.size(), value);
        }
        return line;
    };
    std::vector<std::string> reasons;
    const CFurnaceSurveyAnalysisSetPoint* point = parameters != nullptr ? parameters->GetSetPoint(setPoint) : nullptr;
    // A time with its unit, as the survey's window field shows it
    // ("1240.00 s", "00:20:40 (hh:mm:ss)"): a bare number is no time.
    auto time = [&units](std::int64_t milliseconds) { return FormatTimeWithUnit(units, milliseconds); };
    if ((failures & CFurnaceSurveyAnalysisResults::failedShortWindow) != 0 && point != nullptr)
        reasons.push_back(fill(text(42514, "window %1 shorter than the minimum survey time %2"),
                               {time(point->GetDuration().GetMilliseconds()),
                                time(CFurnaceSurveyAnalysisResults::RequiredSurveyTime(parameters))}));
    if ((failures & CFurnaceSurveyAnalysisResults::failedProbe) != 0) {
        // Each failed probe by its number and the time it failed.
        std::string probes;
        for (const SSurveyProbeFailure& failure : results.GetProbeFailures(setPoint))
            probes += (probes.empty() ? "" : ", ") +
                      fill(text(42516, "probe %1 failed at %2"),
                           {std::to_string(failure.probeNumber), time(failure.failedAtMs)});
        reasons.push_back(probes.empty() ? text(42515, "a probe failed") : probes);
    }
    if ((failures & CFurnaceSurveyAnalysisResults::failedLimits) != 0)
        reasons.push_back(text(42517, "a probe out of tolerance"));
    if ((failures & CFurnaceSurveyAnalysisResults::failedOvershoot) != 0)
        reasons.push_back(text(42518, "overshoot before the set point"));
    std::string joined;
    for (const std::string& reason : reasons)
        joined += (joined.empty() ? "" : "; ") + reason;
    return joined;
}

bool IsSurveyReadingOutsideTolerance(const CFurnaceSurveyAnalysisSetPoint& point, double celsius)
{
    int above = 0;
    return !point.IsWithinLimits(CDegreesC(celsius, kUnitCelsius), above);
}

bool IsSurveyDeviationOutsideTolerance(const CFurnaceSurveyAnalysisSetPoint& point, double deviation)
{
    return !point.IsDeviationWithinTolerance(CDegreesC(deviation, kUnitCelsius));
}

SSurveyValuesOutside SurveyValuesOutsideTolerance(const CFurnaceSurveyAnalysisSetPoint& point,
                                                  const CFurnaceSurveyResult& result)
{
    SSurveyValuesOutside outside;
    outside.minimum = IsSurveyReadingOutsideTolerance(point, result.GetMinimum());
    outside.maximum = IsSurveyReadingOutsideTolerance(point, result.GetMaximum());
    outside.average = IsSurveyReadingOutsideTolerance(point, result.GetAverage());
    outside.deviation = IsSurveyDeviationOutsideTolerance(point, result.GetMaximumDeviation()) ||
                        IsSurveyDeviationOutsideTolerance(point, result.GetMinimumDeviation());
    return outside;
}

std::string DescribeUnreachedClass(const CFurnaceSurveyAnalysisParameters& parameters, int setPoint,
                                   int specification, const CFurnaceSurveyOverallResult& overall,
                                   const CUnitsFormatter& units)
{
    const CFurnaceClassSpecification* classes = parameters.GetClassSpecification(specification);
    const CFurnaceSurveyAnalysisSetPoint* point = parameters.GetSetPoint(setPoint);
    if (classes == nullptr || point == nullptr || !overall.IsValid() || overall.GetClass(specification) != 0)
        return {};
    auto text = [](std::uint32_t id, const char* fallback) {
        std::string loaded = LoadStringText(id);
        return loaded.empty() ? std::string(fallback) : loaded;
    };
    auto pair = [&](double low, double high) {
        return units.FormatTemperatureDifference(low, false, true) + "/" +
               units.FormatTemperatureDifference(high, false, true) + " " + units.GetTemperatureUnitText();
    };
    std::string line;
    if (classes->GetClassCount() == 0) {
        line = text(42532, "no classes in %1");
        if (const std::size_t at = line.find("%1"); at != std::string::npos)
            line.replace(at, 2, std::string(classes->GetName().GetString()));
        return line;
    }
    // The readings would have reached a class: only the tolerance, which the
    // survey counts in, stopped it.
    const bool byTolerance =
        classes->FindClass(overall.m_dLowestMinimumDeviation, overall.m_dHighestMaximumDeviation) > 0;
    line = byTolerance ? text(42533, "tolerance %1 wider than every class")
                       : text(42534, "readings %1 beyond every class");
    const std::string values =
        byTolerance ? pair(point->GetLowerTolerance().GetCelsius(), point->GetUpperTolerance().GetCelsius())
                    : pair(overall.m_dLowestMinimumDeviation, overall.m_dHighestMaximumDeviation);
    if (const std::size_t at = line.find("%1"); at != std::string::npos)
        line.replace(at, 2, values);
    return line;
}

// ---------------------------------------------------------------------------
// Checks

void CFurnaceSurveyAnalysisResults::CheckResultLimits(CVekfile* run,
                                                      const CFurnaceSurveyAnalysisParameters* parameters,
                                                      CFurnaceSurveyResult& result, int probeIndex,
                                                      int setPointIndex) const
{
    if (!run || !parameters || !parameters->HasActiveChecks() || (!run->IsMultiLoggerRun() && run->IsOverlay()))
        return;
    const CFurnaceSurveyAnalysisSetPoint* point = parameters->GetSetPoint(setPointIndex);
    if (!point)
        return;
    CAlarm alarm = SurveyAlarm(codeMinimum, CAlarm::formatMeasurement, probeIndex, setPointIndex);
    alarm.SetWarning(0);
    if (GetAnalysis())
        alarm.SetAnalysisName(GetAnalysis()->GetName());
    const double sp = point->GetSetPointTemperature().GetCelsius();
    const double lowerTolerance = point->GetLowerTolerance().GetCelsius();
    const double upperTolerance = point->GetUpperTolerance().GetCelsius();
    const double lower = sp + lowerTolerance;
    const double upper = sp + upperTolerance;

    const struct { unsigned bit; int code; double value; } limits[] = {
        {checkMinimum, codeMinimum, result.GetMinimum()},
        {checkMaximum, codeMaximum, result.GetMaximum()},
        {checkAverage, codeAverage, result.GetAverage()},
    };
    for (const auto& check : limits) {
        if (!parameters->IsCheckEnabled(static_cast<int>(check.bit)) || !IsSetResult(check.value))
            continue;
        if (check.value <= upper + kSurveyLimitMargin && check.value >= lower - kSurveyLimitMargin)
            continue;
        const bool above = check.value >= sp;
        result.AddAlarmFlags(check.bit);
        alarm.SetTextCode(check.code);
        alarm.SetMeasuredValue(check.value);
        alarm.SetLimit(above ? upper : lower);
        alarm.SetAbove(above ? 1 : 0);
        run->AddAlarm(alarm);
    }

    if (!parameters->IsCheckEnabled(checkDeviation))
        return;
    auto fails = [&](double deviation) {
        if (!IsSetResult(deviation))
            return false;
        const double d = RoundToDecimals(deviation, 4);
        return d < 0.0 ? d < RoundToDecimals(lowerTolerance, 4) : d > RoundToDecimals(upperTolerance, 4);
    };
    const double maxDeviation = result.GetMaximumDeviation();
    const double minDeviation = result.GetMinimumDeviation();
    const bool maxFails = fails(maxDeviation);
    const bool minFails = fails(minDeviation);
    if (!maxFails && !minFails)
        return;
    double worse = minDeviation;
    if (maxFails && (!minFails || std::fabs(maxDeviation) > std::fabs(minDeviation)))
        worse = maxDeviation;
    result.AddAlarmFlags(checkDeviation);
    alarm.SetTextCode(codeDeviation);
    alarm.SetValueFormat(CAlarm::formatTemperatureDifference);
    alarm.SetMeasuredValue(std::fabs(worse));
    alarm.SetLimit(std::fabs(worse >= 0.0 ? upperTolerance : lowerTolerance));
    alarm.SetAbove(1);
    run->AddAlarm(alarm);
}

void CFurnaceSurveyAnalysisResults::CheckOvershoot(CVekfile* run, const CFurnaceSurveyAnalysisParameters* parameters,
                                                   int setPointIndex, const CMilliseconds& windowStart)
{
    if ((!run->IsMultiLoggerRun() && run->IsOverlay()) || !parameters->m_nApproachBandMode)
        return;
    if (const CVekfile* base = run->GetBaseRun()) {
        if (base->HasAlarm(codeOvershoot, base->IsMultiLoggerRun(), setPointIndex, true, CAlarm::sourceAnalysis))
            return;
    }
    const CFurnaceSurveyAnalysisSetPoint* point = parameters->GetSetPoint(setPointIndex);
    if (!parameters->m_nOvershootCheck || !point || point->GetApproachStart() >= windowStart)
        return;
    const double upper = point->GetSetPointTemperature().GetCelsius() + point->GetUpperTolerance().GetCelsius();
    // The first sample above the band in the approach, in the probes' order:
    // the probes are searched side by side, none after a probe already found
    // to overshoot.
    const int probeCount = static_cast<int>(run->m_aProbeResults.size());
    std::vector<int> above(static_cast<size_t>(probeCount), -1);
    std::atomic<int> firstFound{probeCount};
    CWorkerPool& pool = CWorkerPool::Shared();
    if (pool.GetThreadsFor(above.size()) > 1)
        run->PrepareProbeCaches();
    pool.ForEach(above.size(), [&](size_t index) {
        const int i = static_cast<int>(index);
        const CProbeResult* probe = run->m_aProbeResults[index];
        if (i > firstFound.load(std::memory_order_relaxed) || !probe || probe->GetMeasurementType() != 0 ||
            !probe->IsEnabled())
            return;
        CMilliseconds originTime;
        run->GetProbeTimeOffset(i, originTime, true);
        int first = 0;
        int last = 0;
        if (!FindSurveyWindowSamples(probe, originTime.GetMilliseconds(), point->GetApproachStart().GetMilliseconds(),
                                     windowStart.GetMilliseconds(), first, last))
            return;
        const double* values = SurveySamples(probe);
        const int failure = ProbeFailure(m_probeFailures, i, probe);
        const int end = std::min(last, failure >= 0 ? failure : probe->GetSampleCount());
        static const std::vector<double> kNoMaxima;
        const std::vector<double>& maxima = index < m_blockMaxima.size() ? m_blockMaxima[index] : kNoMaxima;
        const int k = values ? FirstSurveyReadingAbove(values, maxima, std::max(first, 0), end, upper) : -1;
        if (k < 0)
            return;
        above[index] = k;
        int known = firstFound.load(std::memory_order_relaxed);
        while (i < known && !firstFound.compare_exchange_weak(known, i, std::memory_order_relaxed)) {
        }
    });
    const int i = firstFound.load();
    if (i >= probeCount)
        return;
    const double v = SurveySamples(run->m_aProbeResults[static_cast<size_t>(i)])[above[static_cast<size_t>(i)]];
    CAlarm alarm = SurveyAlarm(codeOvershoot, CAlarm::formatMeasurement, i, setPointIndex);
    alarm.SetLimit(point->GetSetPointTemperature().GetCelsius());
    alarm.SetMeasuredValue(v);
    alarm.SetNotificationLevel(1);
    alarm.SetRaisedTimeNow();
    run->AddAlarm(alarm);
    if (CFurnaceSurveyOverallResult* overall = GetOverallResult(setPointIndex))
        overall->m_bOvershoot = 1;
}

void CFurnaceSurveyAnalysisResults::CheckSurveyDuration(CVekfile* run,
                                                        const CFurnaceSurveyAnalysisParameters* parameters)
{
    CVekfile* first = run ? run->GetLeadRun() : nullptr;
    if (!first || !parameters || !parameters->IsCheckEnabled(checkDuration))
        return;
    const long long required = RequiredSurveyTime(parameters);
    for (int j = 0; j < parameters->GetSetPointCount(); ++j) {
        const long long duration = parameters->GetSetPoint(j)->GetDuration().GetMilliseconds();
        if (duration >= required)
            continue;
        CAlarm alarm = SurveyAlarm(codeDuration, CAlarm::formatDuration, -1, j);
        alarm.SetMeasuredValue(static_cast<double>(duration));
        alarm.SetLimit(static_cast<double>(required));
        alarm.SetAbove(0);
        alarm.SetNotificationLevel(1);
        alarm.SetRaisedTimeNow();
        first->AddAlarm(alarm);
    }
}

// ---------------------------------------------------------------------------
// The run set of a multi-logger survey

int CFurnaceSurveyAnalysisResults::IsApplicable(CVekfile* run)
{
    if (!run || !GetAnalysis() || run->IsOverlay())
        return 0;
    const CFurnaceSurveyAnalysisParameters* parameters = SurveyParametersOf(run, nullptr, GetMeasurementType());
    if (!parameters)
        return 0;
    CheckSurveyDuration(run, parameters);
    if (!run->IsMultiLoggerRun())
        return 0;
    Combine(run, parameters);
    return 1;
}

void CFurnaceSurveyAnalysisResults::Combine(CVekfile* run, const CFurnaceSurveyAnalysisParameters* parameters)
{
    struct SMember
    {
        const CVekfile* run;
        CFurnaceSurveyAnalysisResults* results;
        int position;
    };
    std::vector<SMember> members;
    if (run->IsBaseRunShown())
        members.push_back({run, this, 0});
    for (int k = 1; k < run->GetRunCount(false); ++k) {
        CVekfile* overlay = run->GetOverlay(k - 1);
        if (!overlay || !run->IsOverlayVisible(k - 1) || !overlay->IsMultiLoggerRun())
            continue;
        CAnalysis* analysis = overlay->FindAnalysis(kType, 2, 0);
        auto* results = analysis ? dynamic_cast<CFurnaceSurveyAnalysisResults*>(analysis->GetResults()) : nullptr;
        if (results)
            members.push_back({overlay, results, k});
    }
    const bool secondary = (GetAnalysis()->GetFlags() & kSecondaryWindow) != 0;

    for (int j = 0; j < parameters->GetSetPointCount(); ++j) {
        SSurveyExtremes extremes;
        double secondaryMaximum = -kLargestDouble;
        long long earliest = CFurnaceSurveyOverallResult::kNoArrival;
        long long latest = kLatestArrivalStart;
        SProbeNumberOverlayIndexPair earliestProbe;
        SProbeNumberOverlayIndexPair latestProbe;
        for (const SMember& m : members) {
            const int overlayIndex = m.position - 1;
            for (int row = 0; row < m.results->GetRowCount(); ++row) {
                const CFurnaceSurveyResult* entry = m.results->GetSurveyResult(row, j);
                if (entry && entry->IsValid())
                    extremes.Take(*entry, overlayIndex);
            }
            const CFurnaceSurveyOverallResult* own = m.results->GetOverallResult(j);
            if (!own)
                continue;
            const long long first = own->m_earliestArrival.GetMilliseconds();
            if (first < CFurnaceSurveyOverallResult::kNoArrival - 1 && first < earliest) {
                earliest = first;
                earliestProbe = {own->m_earliestArrivalProbe.m_nProbeNumber, overlayIndex};
            }
            const long long last = own->m_latestArrival.GetMilliseconds();
            if (last < CFurnaceSurveyOverallResult::kNoArrival - 1 && last > latest) {
                latest = last;
                latestProbe = {own->m_latestArrivalProbe.m_nProbeNumber, overlayIndex};
            }
            if (secondary && IsSetResult(own->m_dSecondaryWindowMaximum))
                secondaryMaximum = std::max(secondaryMaximum, own->m_dSecondaryWindowMaximum);
        }

        if (j >= static_cast<int>(m_overall.size()))
            m_overall.resize(static_cast<size_t>(j) + 1);
        CFurnaceSurveyOverallResult combined = m_overall[static_cast<size_t>(j)];
        extremes.Store(combined);
        if (secondary)
            combined.m_dSecondaryWindowMaximum = secondaryMaximum;
        ClassifyFurnaceSurvey(*parameters, j, extremes.low, extremes.high, combined);
        combined.m_earliestArrival = CMilliseconds(earliest);
        combined.m_latestArrival = CMilliseconds(latest);
        combined.m_earliestArrivalProbe = earliestProbe;
        combined.m_latestArrivalProbe = latestProbe;

        // Pooled Cpk over every logger's selected probes.
        const CFurnaceSurveyAnalysisSetPoint* point = parameters->GetSetPoint(j);
        std::vector<SSurveySpan> pooled;
        double sumOfAverages = 0.0;
        int counting = 0;
        for (const SMember& m : members) {
            int row = -1;
            for (int i = 0; i < static_cast<int>(m.run->m_aProbeResults.size()); ++i) {
                const CProbeResult* probe = m.run->m_aProbeResults[static_cast<size_t>(i)];
                if (!probe || probe->GetMeasurementType() != 0)
                    continue;
                ++row;
                if (!IsSurveySelected(probe, *parameters, m.position, i) || !probe->GetMeasurements())
                    continue;
                const CFurnaceSurveyResult* entry = m.results->GetSurveyResult(row, j);
                if (!entry)
                    continue;
                if (IsSetResult(entry->GetAverage()))
                    sumOfAverages += entry->GetAverage();
                const int first = entry->GetFirstSample();
                const int last = entry->GetLastSample();
                if (first == -1 || last == -1 || last <= first)
                    continue;
                const int length = std::max(0, std::min(last + 1, probe->GetSampleCount()) - first);
                const double* values = SurveySamples(probe);
                if (length == 0 || values == nullptr)
                    continue;
                pooled.push_back({values + first, length, length});
                if (std::any_of(values + first, values + first + length, IsSetSample))
                    ++counting;
            }
        }
        const double sp = point->GetSetPointTemperature().GetCelsius();
        combined.m_dCpk = counting > 0 ? SurveyCpk(pooled, sumOfAverages / counting, sp + point->GetLowerTolerance().GetCelsius(),
                                                   sp + point->GetUpperTolerance().GetCelsius(), kLargestDouble)
                                       : kLargestDouble;
        m_overall[static_cast<size_t>(j)] = combined;
    }
}
