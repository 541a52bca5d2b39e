#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"

#include "kalvix/foundation/worker_pool.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/run/alarm_capture.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/model/parameters/time_at_conditional_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/process/zone_calculation.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A time without value.

// Whether a value meets a level: at or above it, or below it.
inline bool TimeAtMeetsLevel(bool above, double value, double threshold)
{
    return above ? value >= threshold : value < threshold;
}

#if defined(__SSE2__)
// Which of the two values meet the level (all bits set), as
// TimeAtMeetsLevel: a NaN meets none.
template <bool Above>
inline __m128d TimeAtMeets2(const double* values, __m128d level)
{
    const __m128d v = _mm_loadu_pd(values);
    return Above ? _mm_cmpge_pd(v, level) : _mm_cmplt_pd(v, level);
}

// Whether one of the eight values from `values` on meets the level.
template <bool Above>
inline bool TimeAtAnyOf8(const double* values, __m128d level)
{
    const __m128d a = _mm_or_pd(TimeAtMeets2<Above>(values, level), TimeAtMeets2<Above>(values + 2, level));
    const __m128d b = _mm_or_pd(TimeAtMeets2<Above>(values + 4, level), TimeAtMeets2<Above>(values + 6, level));
    return _mm_movemask_pd(_mm_or_pd(a, b)) != 0;
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
// Which of the four values meet the level (all bits set), as
// TimeAtMeetsLevel, for processors with AVX2: a NaN meets none.
template <bool Above>
__attribute__((target("avx2"), always_inline)) inline __m256d TimeAtMeets4(const double* values, __m256d level)
{
    const __m256d v = _mm256_loadu_pd(values);
    return Above ? _mm256_cmp_pd(v, level, _CMP_GE_OQ) : _mm256_cmp_pd(v, level, _CMP_LT_OQ);
}

// Whether one of the sixteen values from `at` on meets the level.
template <bool Above>
__attribute__((target("avx2"), always_inline)) inline bool TimeAtAnyOf16(const double* at, __m256d level)
{
    const __m256d a = _mm256_or_pd(TimeAtMeets4<Above>(at, level), TimeAtMeets4<Above>(at + 4, level));
    const __m256d b = _mm256_or_pd(TimeAtMeets4<Above>(at + 8, level), TimeAtMeets4<Above>(at + 12, level));
    return _mm256_movemask_pd(_mm256_or_pd(a, b)) != 0;
}

// From i on (Forward) or back from it, passes over sixteen values at a time
// while none of them meets the level and they lie within from..to: where
// the first sixteen that hold one begin (end, backwards).
template <bool Above, bool Forward>
__attribute__((target("avx2"))) long long TimeAtPassOver16(const double* values, long long i, long long from,
                                                            long long to, double threshold)
{
    const __m256d level = _mm256_set1_pd(threshold);
    if (Forward) {
        while (i + 15 <= to && !TimeAtAnyOf16<Above>(values + i, level))
            i += 16;
    } else {
        while (i - 15 >= from && !TimeAtAnyOf16<Above>(values + i - 15, level))
            i -= 16;
    }
    return i;
}

// How many values of i.. meet the level, eight at a time while they lie
// within ..to; i is left at the first not counted.
template <bool Above>
__attribute__((target("avx2"))) long long TimeAtCount8(const double* values, long long& i, long long to,
                                                        double threshold)
{
    const __m256d level = _mm256_set1_pd(threshold);
    // A lane meeting the level is all ones: -1 taken away counts it.
    __m256i c0 = _mm256_setzero_si256();
    __m256i c1 = _mm256_setzero_si256();
    for (; i + 7 <= to; i += 8) {
        c0 = _mm256_sub_epi64(c0, _mm256_castpd_si256(TimeAtMeets4<Above>(values + i, level)));
        c1 = _mm256_sub_epi64(c1, _mm256_castpd_si256(TimeAtMeets4<Above>(values + i + 4, level)));
    }
    alignas(32) long long lanes[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), _mm256_add_epi64(c0, c1));
    return (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
}

// Which of the four values lie within low..high (at or above low, below
// high: a NaN never does). Without a bound below (Low false) every value
// that is a number lies above it, without one above (High false) every
// value that is a number lies below it: only the other bound is compared.
template <bool Low, bool High>
__attribute__((target("avx2"), always_inline)) inline __m256d TimeAtWithin4(const double* at, __m256d low,
                                                                             __m256d high)
{
    const __m256d v = _mm256_loadu_pd(at);
    if constexpr (Low && High)
        return _mm256_and_pd(_mm256_cmp_pd(v, low, _CMP_GE_OQ), _mm256_cmp_pd(v, high, _CMP_LT_OQ));
    else if constexpr (Low)
        return _mm256_cmp_pd(v, low, _CMP_GE_OQ);
    else
        return _mm256_cmp_pd(v, high, _CMP_LT_OQ);
}

template <bool Low, bool High>
__attribute__((target("avx2"))) long long TimeAtBlocksWithinOf(const double* values, long long blocks, double lower,
                                                               double upper)
{
    const __m256d low = _mm256_set1_pd(lower);
    const __m256d high = _mm256_set1_pd(upper);
    long long b = 0;
    for (; b < blocks; ++b) {
        const double* at = values + b * 32;
        const __m256d a = _mm256_and_pd(
            _mm256_and_pd(TimeAtWithin4<Low, High>(at, low, high), TimeAtWithin4<Low, High>(at + 4, low, high)),
            _mm256_and_pd(TimeAtWithin4<Low, High>(at + 8, low, high), TimeAtWithin4<Low, High>(at + 12, low, high)));
        const __m256d c = _mm256_and_pd(
            _mm256_and_pd(TimeAtWithin4<Low, High>(at + 16, low, high), TimeAtWithin4<Low, High>(at + 20, low, high)),
            _mm256_and_pd(TimeAtWithin4<Low, High>(at + 24, low, high), TimeAtWithin4<Low, High>(at + 28, low, high)));
        if (_mm256_movemask_pd(_mm256_and_pd(a, c)) != 0xF)
            break;
    }
    return b;
}

// How many of the blocks of 32 values from `values` on (at most `blocks`)
// lie, one after another from the first, wholly within lower..upper (at or
// above lower, below upper); an infinite bound (-inf below, +inf above) is
// not compared with. (Without a bound above, a reading of +inf counts as
// within: a block holding one is of the top rank either way.)
long long TimeAtBlocksWithin(const double* values, long long blocks, double lower, double upper)
{
    const bool low = lower != -std::numeric_limits<double>::infinity();
    const bool high = upper != std::numeric_limits<double>::infinity();
    if (low && high)
        return TimeAtBlocksWithinOf<true, true>(values, blocks, lower, upper);
    if (low)
        return TimeAtBlocksWithinOf<true, false>(values, blocks, lower, upper);
    if (high)
        return TimeAtBlocksWithinOf<false, true>(values, blocks, lower, upper);
    return TimeAtBlocksWithinOf<false, false>(values, blocks, lower, upper);
}

// Asked while the program starts, perhaps before the compiler's own start-up
// code has looked at the processor: hence the explicit look.
const bool kTimeAtWide = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

// The first (Forward) or the last index of from..to whose value meets the
// level, else -1: sixteen or eight values at a time are passed over where
// none meets it.
template <bool Above, bool Forward>
long long TimeAtMeetingOf(const double* values, long long from, long long to, double threshold)
{
    long long i = Forward ? from : to;
#if defined(__x86_64__) && defined(__GNUC__)
    if (kTimeAtWide)
        i = TimeAtPassOver16<Above, Forward>(values, i, from, to, threshold);
#endif
#if defined(__SSE2__)
    const __m128d level = _mm_set1_pd(threshold);
    if (Forward) {
        while (i + 7 <= to && !TimeAtAnyOf8<Above>(values + i, level))
            i += 8;
    } else {
        while (i - 7 >= from && !TimeAtAnyOf8<Above>(values + i - 7, level))
            i -= 8;
    }
#endif
    for (; Forward ? i <= to : i >= from; i += Forward ? 1 : -1)
        if (TimeAtMeetsLevel(Above, values[i], threshold))
            return i;
    return -1;
}

long long TimeAtFirstMeeting(const double* values, long long from, long long to, bool above, double threshold)
{
    return above ? TimeAtMeetingOf<true, true>(values, from, to, threshold)
                 : TimeAtMeetingOf<false, true>(values, from, to, threshold);
}

long long TimeAtLastMeeting(const double* values, long long from, long long to, bool above, double threshold)
{
    return above ? TimeAtMeetingOf<true, false>(values, from, to, threshold)
                 : TimeAtMeetingOf<false, false>(values, from, to, threshold);
}

// How many values of from..to meet the level (counted four at a time where
// the processor offers two lanes, else four counts side by side).
template <bool Above>
long long TimeAtCountMeeting(const double* values, long long from, long long to, double threshold)
{
    long long i = from;
    long long total = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    if (kTimeAtWide)
        total = TimeAtCount8<Above>(values, i, to, threshold);
#endif
#if defined(__SSE2__)
    const __m128d level = _mm_set1_pd(threshold);
    // A lane meeting the level is all ones: -1 taken away counts it.
    __m128i c0 = _mm_setzero_si128();
    __m128i c1 = _mm_setzero_si128();
    for (; i + 3 <= to; i += 4) {
        c0 = _mm_sub_epi64(c0, _mm_castpd_si128(TimeAtMeets2<Above>(values + i, level)));
        c1 = _mm_sub_epi64(c1, _mm_castpd_si128(TimeAtMeets2<Above>(values + i + 2, level)));
    }
    long long lanes[2];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), _mm_add_epi64(c0, c1));
    total += lanes[0] + lanes[1];
#else
    long long c0 = 0;
    long long c1 = 0;
    long long c2 = 0;
    long long c3 = 0;
    for (; i + 3 <= to; i += 4) {
        c0 += TimeAtMeetsLevel(Above, values[i], threshold);
        c1 += TimeAtMeetsLevel(Above, values[i + 1], threshold);
        c2 += TimeAtMeetsLevel(Above, values[i + 2], threshold);
        c3 += TimeAtMeetsLevel(Above, values[i + 3], threshold);
    }
    total = c0 + c1 + c2 + c3;
#endif
    for (; i <= to; ++i)
        total += TimeAtMeetsLevel(Above, values[i], threshold);
    return total;
}

// A run's values with the store they lie in, whose blocks' extremes tell
// where none of the run's values can meet a level, or all of them do: a
// run holds readings only, and those of its part of a block lie within the
// block's extremes.
struct TimeAtRun
{
    const double* values = nullptr;
    // Without one, every value is read.
    const CMeasurements* store = nullptr;
    // The store's index of values[0].
    long long base = 0;
};

// The store's blocks are taken where it keeps them (a temperature probe's,
// from the failed-reading search every calculation begins with): finding
// them would read every value, as the walks without them do.
TimeAtRun TimeAtRunOf(const CProbeResult& probe, const double* values)
{
    const CMeasurements* store = probe.GetMeasurements();
    const long long base = store != nullptr && store->AreReadingBlocksKept() ? store->IndexOf(values) : -1;
    return base >= 0 ? TimeAtRun{values, store, base} : TimeAtRun{values, nullptr, 0};
}

// Whether no reading of a block meets the level, and whether every one does
// (a NaN level: neither).
bool TimeAtNoneMeets(const CMeasurements::SReadingBlock& block, bool above, double threshold)
{
    return above ? block.highest < threshold : block.lowest >= threshold;
}

bool TimeAtAllMeet(const CMeasurements::SReadingBlock& block, bool above, double threshold)
{
    return above ? block.lowest >= threshold : block.highest < threshold;
}

// TimeAtFirstMeeting (Forward), TimeAtLastMeeting and TimeAtCountMeeting
// over a run's samples from..to, the blocks where none meets the level (or,
// counting, every one does) passed over unread.
template <bool Forward>
long long TimeAtMeetingIn(const TimeAtRun& run, long long from, long long to, bool above, double threshold)
{
    const auto meeting = [&](long long first, long long last) {
        return Forward ? TimeAtFirstMeeting(run.values, first, last, above, threshold)
                       : TimeAtLastMeeting(run.values, first, last, above, threshold);
    };
    if (run.store == nullptr || from > to)
        return meeting(from, to);
    const long long base = run.base;
    const auto none = [&](const CMeasurements::SReadingBlock& block) {
        return TimeAtNoneMeets(block, above, threshold);
    };
    const auto find = [&](long long first, long long end) {
        const long long at = meeting(first - base, end - 1 - base);
        return at >= 0 ? at + base : Forward ? end : first - 1;
    };
    const long long found = Forward ? run.store->FindPassingBlocks(base + from, base + to + 1, none, find)
                                    : run.store->FindLastPassingBlocks(base + from, base + to + 1, none, find);
    return found >= base + from && found <= base + to ? found - base : -1;
}

template <bool Above>
long long TimeAtCountMeetingIn(const TimeAtRun& run, long long from, long long to, double threshold)
{
    if (run.store == nullptr)
        return TimeAtCountMeeting<Above>(run.values, from, to, threshold);
    const long long base = run.base;
    return run.store->CountPassingBlocks(
        base + from, base + to + 1,
        [&](const CMeasurements::SReadingBlock& block) {
            return TimeAtAllMeet(block, Above, threshold) ? 1 : TimeAtNoneMeets(block, Above, threshold) ? 0 : -1;
        },
        [&](long long first, long long end) {
            return TimeAtCountMeeting<Above>(run.values, first - base, end - 1 - base, threshold);
        });
}

} // namespace

// ---------------------------------------------------------------------------
// Entry

CTimeAtMeasurementResult::CTimeAtMeasurementResult()
    : m_total(kUnsetTime), m_first(kUnsetTime), m_last(kUnsetTime), m_dLastValue(kUnsetValue)
{
}

int CTimeAtMeasurementResult::GetValue(unsigned, double& value) const
{
    value = m_total.GetMillisecondsAsDouble();
    return 1;
}

void CTimeAtMeasurementResult::MergeInto(CTimeAtMeasurementResult& fresh) const
{
    if (!IsValid())
        return;
    if (IsSetTime(m_total) && IsSetTime(fresh.m_total))
        fresh.m_total = m_total + fresh.m_total;
    if (IsSetTime(m_first))
        fresh.m_first = m_first;
    // New data that never met the level keep the last time met so far.
    if (IsSetTime(m_last) && (!IsSetTime(fresh.m_last) || m_last > fresh.m_last))
        fresh.m_last = m_last;
}

// ---------------------------------------------------------------------------
// Working state of one probe in one window

struct CTimeAtMeasurementAnalysisResults::LevelState
{
    CMilliseconds total{0};
    CMilliseconds first{kUnsetTime};
    CMilliseconds last{kUnsetTime};
    bool met = false;
};

struct CTimeAtMeasurementAnalysisResults::ProbeWalk
{
    const CTimeAtMeasurementAnalysisParameters* parameters = nullptr;
    const CProbeResult* probe = nullptr;
    const CZoom* window = nullptr;
    CMilliseconds offset{0};
    CMilliseconds origin{0};
    unsigned flags = 0;
    int instance = 0;
    bool live = false;
    bool hysteresis = false;
    bool trackMaximum = false;
    int worked = 0;
    // The second level taken from the probe's maximum, when there is one.
    bool levelFromMaximum = false;
    bool maximumValid = false;
    double maximum = 0.0;
    double reference = 0.0;
    std::vector<LevelState> levels;
    bool stop = false;
    // Only each level's first time is wanted.
    bool firstTimesOnly = false;
    // With first times only: the probe's sample before which none meets a
    // level.
    long long searchFrom = 0;
    double lastValue = kUnsetValue;
    double trackedMaximum = kUnsetValue;
    // Whether the levels share one scan of the samples, as for every probe;
    // and when their thresholds are every probe's, the levels in order.
    bool levelsTogether = false;
    const std::vector<std::pair<double, int>>* levelsInOrder = nullptr;
};

// ---------------------------------------------------------------------------
// Results

CTimeAtMeasurementAnalysisResults::CTimeAtMeasurementAnalysisResults(CAnalysis* analysis)
    : CTableAnalysisResults(analysis)
{
}

CTimeAtMeasurementAnalysisResults::~CTimeAtMeasurementAnalysisResults() = default;

int CTimeAtMeasurementAnalysisResults::Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters, int)
{
    return CalculateInternal(run, nullptr, -1, items, parameters);
}

int CTimeAtMeasurementAnalysisResults::CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                                                     CAnalysisParameters* parameters, int)
{
    return CalculateInternal(run, zoom, probe, items, parameters);
}

double CTimeAtMeasurementAnalysisResults::LevelFor(const ProbeWalk& walk, int level) const
{
    const CTimeAtMeasurementAnalysisParameters& p = *walk.parameters;
    if (walk.hysteresis && p.IsLevelAbove(level) && walk.levels[static_cast<size_t>(level)].met &&
        level < p.GetHysteresisLevelCount())
        return p.GetHysteresisLevel(level);
    if (!walk.live && walk.levelFromMaximum && level == 1 && walk.maximumValid)
        return walk.maximum - walk.reference;
    return p.GetLevel(level);
}

bool CTimeAtMeasurementAnalysisResults::CanWalkLevelByLevel(const ProbeWalk& walk, const CMilliseconds& interval,
                                                             long long first) const
{
    // Stopping once every level is met needs the samples taken one at a
    // time with every level. Humidity's unset samples (kUnsetGap and above)
    // lie above every reading, so a run of readings holds none: its run is
    // walked level by level like any other.
    static_assert(kUnsetGap >= kSampleNoReading, "a run's readings lie below the unset samples");
    return walk.flags != flagStopWhenAllMet && interval.GetMilliseconds() > 0 && first >= 0;
}

void CTimeAtMeasurementAnalysisResults::WalkRunLevelByLevel(ProbeWalk& walk, const double* values, long long last,
                                                            long long first, const CMilliseconds& start,
                                                            const CMilliseconds& interval, long long searchFrom) const
{
    if (first > last)
        return;
    const CTimeAtMeasurementAnalysisParameters& p = *walk.parameters;
    const long long step = interval.GetMilliseconds();
    auto timeOf = [&](long long i) { return start + CMilliseconds(i * step); };
    walk.lastValue = values[last];
    if (walk.trackMaximum) {
        for (long long i = first; i <= last; ++i)
            walk.trackedMaximum = IsUnsetValue(walk.trackedMaximum) || values[i] > walk.trackedMaximum
                                      ? values[i]
                                      : walk.trackedMaximum;
    }
    if (walk.levelsTogether) {
        WalkRunLevelsTogether(walk, values, last, first, start, interval);
        return;
    }
    const TimeAtRun run = TimeAtRunOf(*walk.probe, values);
    for (int j = 0; j < walk.worked; ++j) {
        LevelState& state = walk.levels[static_cast<size_t>(j)];
        const bool above = p.IsLevelAbove(j) != 0;
        long long from = first;
        if (!state.met) {
            // The first sample meeting the level; a met level may then take
            // its hysteresis level.
            const long long met =
                TimeAtMeetingIn<true>(run, std::max(from, searchFrom), last, above, LevelFor(walk, j));
            if (met < 0)
                continue;
            state.first = timeOf(met);
            state.last = state.first;
            state.met = true;
            if (IsSetTime(state.total))
                state.total += interval;
            from = met + 1;
        }
        if (from > last || walk.firstTimesOnly)
            continue;
        const double threshold = LevelFor(walk, j);
        const long long lastMet = TimeAtMeetingIn<false>(run, from, last, above, threshold);
        if (lastMet < 0)
            continue;
        const long long count = above ? TimeAtCountMeetingIn<true>(run, from, lastMet, threshold)
                                      : TimeAtCountMeetingIn<false>(run, from, lastMet, threshold);
        if (IsSetTime(state.total))
            state.total += CMilliseconds(count * step);
        state.last = timeOf(lastMet);
    }
}

bool CTimeAtMeasurementAnalysisResults::CanWalkLevelsTogether(const ProbeWalk& walk) const
{
    // Below this many levels a scan of its own per level, each counting
    // several samples at once, is quicker.
    constexpr int kLevelsTogetherFrom = 8;
    const CTimeAtMeasurementAnalysisParameters& p = *walk.parameters;
    if (walk.worked < kLevelsTogetherFrom || walk.worked > std::numeric_limits<unsigned short>::max())
        return false;
    for (int j = 0; j < walk.worked; ++j)
        if (p.IsLevelAbove(j) == 0 || (walk.hysteresis && j < p.GetHysteresisLevelCount()))
            return false;
    return true;
}

std::vector<std::pair<double, int>> CTimeAtMeasurementAnalysisResults::LevelsInOrder(const ProbeWalk& walk) const
{
    std::vector<std::pair<double, int>> order;
    order.reserve(static_cast<size_t>(std::max(walk.worked, 0)));
    for (int j = 0; j < walk.worked; ++j) {
        const double threshold = LevelFor(walk, j);
        if (!std::isnan(threshold))
            order.emplace_back(threshold, j);
    }
    const auto lower = [](const auto& a, const auto& b) { return a.first < b.first; };
    // Levels given in rising order (a bake chart's) are in order already.
    if (!std::is_sorted(order.begin(), order.end(), lower))
        std::stable_sort(order.begin(), order.end(), lower);
    return order;
}

void CTimeAtMeasurementAnalysisResults::WalkRunLevelsTogether(ProbeWalk& walk, const double* values, long long last,
                                                              long long first, const CMilliseconds& start,
                                                              const CMilliseconds& interval) const
{
    const long long step = interval.GetMilliseconds();
    // The levels by their thresholds, lowest first; a sample meets the
    // levels below the first threshold above it, and their number, its
    // rank, follows the readings up and down.
    std::vector<std::pair<double, int>> ownOrder;
    if (walk.levelsInOrder == nullptr)
        ownOrder = LevelsInOrder(walk);
    const std::vector<std::pair<double, int>>& order = walk.levelsInOrder != nullptr ? *walk.levelsInOrder : ownOrder;
    const size_t levels = order.size();
    std::vector<double> thresholds(levels);
    for (size_t s = 0; s < levels; ++s)
        thresholds[s] = order[s].first;
    const long long length = last - first + 1;
    const double* run = values + first;
    // Samples of each rank (counted stretch by stretch of one rank), and the
    // first and last sample of each level: a level is last met by the
    // sample before the one whose rank falls below it (or by the last).
    std::vector<long long> ofRank(levels + 1, 0);
    std::vector<long long> firstMet(levels, -1);
    std::vector<long long> lastMet(levels, -1);
    size_t rank = 0;
    size_t reached = 0;
    size_t stretchRank = 0;
    long long stretch = 0;
    // The rank of a value from the rank of the sample before.
    const auto rankFrom = [&](size_t r, double v) {
        while (r < levels && v >= thresholds[r])
            ++r;
        while (r > 0 && !(v >= thresholds[r - 1]))
            --r;
        return r;
    };
    // The samples from i on, count of them, all of rank r.
    const auto take = [&](long long i, long long count, size_t r) {
        for (size_t s = r; s < rank; ++s)
            lastMet[s] = first + i - 1;
        rank = r;
        if (rank != stretchRank) {
            ofRank[stretchRank] += stretch;
            stretch = 0;
            stretchRank = rank;
        }
        stretch += count;
        while (reached < rank)
            firstMet[reached++] = first + i;
    };
    long long i = 0;
#if defined(__SSE2__)
    // A block of samples whose smallest and largest value have one rank
    // (none of them NaN) is of that rank throughout: taken at once. Its
    // extremes are taken in four pairs of lanes side by side (a NaN among
    // the readings of two pairs shows in one comparison of them).
    constexpr long long kBlock = 32;
    static_assert(kBlock % 8 == 0, "eight samples a step");
    static_assert(kBlock <= 32, "a bit a sample");
    // The block of samples from i on, none NaN, each of rank r or r + 1
    // (readings that wander about level r): the first taken as one, the
    // others by the bits of those meeting the level, as if taken one by
    // one. Only level r is met and left within them: its first meeting is
    // the first bit set (when it was not met before), its last the sample
    // before the last where the rank falls back (a later fall or the end
    // sets it again), and the samples of each rank are counted at once.
    const auto takeAcross = [&](long long i, size_t r) {
        const __m128d level = _mm_set1_pd(thresholds[r]);
        unsigned bits = 0;
        for (long long k = 0; k < kBlock; k += 2)
            bits |= static_cast<unsigned>(_mm_movemask_pd(_mm_cmpge_pd(_mm_loadu_pd(run + i + k), level))) << k;
        take(i, 1, r + (bits & 1U));
        // The samples after the first.
        const unsigned rest = bits & ~1U;
        const unsigned falls = (bits << 1) & ~bits & ~1U;
        if (reached == r && rest != 0) {
            firstMet[r] = first + i + std::countr_zero(rest);
            reached = r + 1;
        }
        if (falls != 0)
            lastMet[r] = first + i + (31 - std::countl_zero(falls)) - 1;
        ofRank[stretchRank] += stretch;
        const long long above = std::popcount(rest);
        ofRank[r + 1] += above;
        ofRank[r] += kBlock - 1 - above;
        stretch = 0;
        rank = r + ((bits >> (kBlock - 1)) & 1U);
        stretchRank = rank;
    };
    // The store's blocks of the run whose readings all lie within the levels
    // of the sample before are of its rank throughout: taken at once
    // unread, the rest of a block or whole ones. A block found to hold
    // readings of another rank is not looked at again while the rank stays.
    const TimeAtRun stored = TimeAtRunOf(*walk.probe, run);
    const CMeasurements::SReadingBlock* storeBlocks =
        stored.store != nullptr ? stored.store->GetReadingBlocks() : nullptr;
    constexpr long long kStoreBlock = CMeasurements::kReadingBlock;
    long long mixedEnd = 0;
    size_t mixedRank = 0;
    for (; i + kBlock <= length; i += kBlock) {
        if (storeBlocks != nullptr && (stored.base + i >= mixedEnd || rank != mixedRank)) {
            const double lower = rank > 0 ? thresholds[rank - 1] : -std::numeric_limits<double>::infinity();
            const double upper = rank < levels ? thresholds[rank] : std::numeric_limits<double>::infinity();
            long long j = i;
            long long at = stored.base + j;
            for (; j < length; at = stored.base + j) {
                const CMeasurements::SReadingBlock& block = storeBlocks[at / kStoreBlock];
                if (!(block.lowest >= lower && block.highest < upper))
                    break;
                j = std::min(length, j + kStoreBlock - at % kStoreBlock);
            }
            if (j > i) {
                take(i, j - i, rank);
                i = j - kBlock;
                continue;
            }
            mixedEnd = (at / kStoreBlock + 1) * kStoreBlock;
            mixedRank = rank;
        }
#if defined(__x86_64__) && defined(__GNUC__)
        // The blocks from here on of the rank of the sample before, every
        // sample within its levels, taken at once.
        if (kTimeAtWide) {
            const double lower = rank > 0 ? thresholds[rank - 1] : -std::numeric_limits<double>::infinity();
            const double upper = rank < levels ? thresholds[rank] : std::numeric_limits<double>::infinity();
            // Up to the store's next block, which may be taken unread.
            long long most = (length - i) / kBlock;
            if (storeBlocks != nullptr) {
                const long long border = (stored.base + i) / kStoreBlock * kStoreBlock + kStoreBlock - stored.base;
                most = std::min(most, std::max(1LL, (border - i + kBlock - 1) / kBlock));
            }
            const long long blocks = TimeAtBlocksWithin(run + i, most, lower, upper);
            if (blocks > 0) {
                take(i, blocks * kBlock, rank);
                i += (blocks - 1) * kBlock;
                continue;
            }
        }
#endif
        __m128d low0 = _mm_loadu_pd(run + i);
        __m128d low1 = _mm_loadu_pd(run + i + 2);
        __m128d low2 = _mm_loadu_pd(run + i + 4);
        __m128d low3 = _mm_loadu_pd(run + i + 6);
        __m128d high0 = low0;
        __m128d high1 = low1;
        __m128d high2 = low2;
        __m128d high3 = low3;
        __m128d nan = _mm_or_pd(_mm_cmpunord_pd(low0, low1), _mm_cmpunord_pd(low2, low3));
        for (long long k = 8; k < kBlock; k += 8) {
            const __m128d v0 = _mm_loadu_pd(run + i + k);
            const __m128d v1 = _mm_loadu_pd(run + i + k + 2);
            const __m128d v2 = _mm_loadu_pd(run + i + k + 4);
            const __m128d v3 = _mm_loadu_pd(run + i + k + 6);
            low0 = _mm_min_pd(low0, v0);
            low1 = _mm_min_pd(low1, v1);
            low2 = _mm_min_pd(low2, v2);
            low3 = _mm_min_pd(low3, v3);
            high0 = _mm_max_pd(high0, v0);
            high1 = _mm_max_pd(high1, v1);
            high2 = _mm_max_pd(high2, v2);
            high3 = _mm_max_pd(high3, v3);
            nan = _mm_or_pd(nan, _mm_or_pd(_mm_cmpunord_pd(v0, v1), _mm_cmpunord_pd(v2, v3)));
        }
        const __m128d low = _mm_min_pd(_mm_min_pd(low0, low1), _mm_min_pd(low2, low3));
        const __m128d high = _mm_max_pd(_mm_max_pd(high0, high1), _mm_max_pd(high2, high3));
        if (_mm_movemask_pd(nan) == 0) {
            double lows[2];
            double highs[2];
            _mm_storeu_pd(lows, low);
            _mm_storeu_pd(highs, high);
            const size_t r = rankFrom(rank, std::min(lows[0], lows[1]));
            const size_t top = rankFrom(r, std::max(highs[0], highs[1]));
            if (top == r) {
                take(i, kBlock, r);
                continue;
            }
            if (top == r + 1) {
                takeAcross(i, r);
                continue;
            }
        }
        for (long long k = i; k < i + kBlock; ++k)
            take(k, 1, rankFrom(rank, run[k]));
    }
#endif
    for (; i < length; ++i)
        take(i, 1, rankFrom(rank, run[i]));
    ofRank[stretchRank] += stretch;
    for (size_t s = 0; s < rank; ++s)
        lastMet[s] = last;

    long long meeting = 0;   // samples meeting the level: those of higher rank
    for (size_t s = levels; s-- > 0;) {
        meeting += ofRank[s + 1];
        LevelState& state = walk.levels[static_cast<size_t>(order[s].second)];
        if (firstMet[s] < 0)
            continue;
        if (!state.met) {
            state.first = start + CMilliseconds(firstMet[s] * step);
            state.met = true;
        }
        if (IsSetTime(state.total))
            state.total += CMilliseconds(meeting * step);
        state.last = start + CMilliseconds(lastMet[s] * step);
    }
}

void CTimeAtMeasurementAnalysisResults::WalkWindow(ProbeWalk& walk) const
{
    const CProbeResult& probe = *walk.probe;
    const CTimeAtMeasurementAnalysisParameters& p = *walk.parameters;
    const int runCount = probe.GetRunCount();
    const int sampleCount = probe.GetSampleCount();
    // Each level's threshold and direction, taken before each stretch of
    // samples walked one at a time and again when a level is first met (it
    // may then take its hysteresis level).
    std::vector<double> thresholds;
    std::vector<char> aboveLevel;
    auto takeLevels = [&] {
        thresholds.resize(static_cast<size_t>(std::max(walk.worked, 0)));
        aboveLevel.resize(thresholds.size());
        for (int j = 0; j < walk.worked; ++j) {
            thresholds[static_cast<size_t>(j)] = LevelFor(walk, j);
            aboveLevel[static_cast<size_t>(j)] = p.IsLevelAbove(j) != 0;
        }
    };
    auto meets = [&](int level, double value) {
        const double threshold = thresholds[static_cast<size_t>(level)];
        return aboveLevel[static_cast<size_t>(level)] ? value >= threshold : value < threshold;
    };
    auto allMet = [&] {
        for (int j = 0; j < walk.worked; ++j)
            if (!walk.levels[static_cast<size_t>(j)].met)
                return false;
        return true;
    };

    for (int r = 0; r < runCount && !walk.stop; ++r) {
        double* values = nullptr;
        CMilliseconds interval;
        CMilliseconds runStart;
        const int length = probe.GetRun(r, values, interval, runStart);
        if (length <= 0 || values == nullptr)
            continue;
        long long first = 0;
        long long last = 0;
        if (!GetSampleRangeInZoom(runStart, interval, walk.origin, length, walk.window, first, last)) {
        } else if (CanWalkLevelByLevel(walk, interval, first)) {
            // The probe's samples known to meet no level, as this run's.
            long long searchFrom = 0;
            if (walk.firstTimesOnly && walk.searchFrom > 0) {
                int runFirst = 0;
                int runLength = 0;
                if (probe.GetRunBounds(r, runFirst, runLength))
                    searchFrom = walk.searchFrom - runFirst;
            }
            WalkRunLevelByLevel(walk, values, std::min<long long>(last, length - 1LL), first,
                                runStart - walk.offset, interval, searchFrom);
            // Once every level is met, a walk for the first times is done.
            if (walk.firstTimesOnly &&
                std::all_of(walk.levels.begin(), walk.levels.end(), [](const LevelState& l) { return l.met; }))
                walk.stop = true;
        } else {
            takeLevels();
            // While no level is met, a sample that meets none changes
            // nothing but the last value: the walk goes straight to the
            // first sample meeting one (or past the run's last).
            if (walk.instance != kHumidityMeasurement && !walk.trackMaximum && first <= last && first < length &&
                std::none_of(walk.levels.begin(), walk.levels.end(), [](const LevelState& l) { return l.met; })) {
                const long long end = std::min<long long>(last, length - 1LL);
                const TimeAtRun run = TimeAtRunOf(probe, values);
                long long next = -1;
                for (int j = 0; j < walk.worked; ++j) {
                    const long long met = TimeAtMeetingIn<true>(run, first, next < 0 ? end : next - 1,
                                                                aboveLevel[static_cast<size_t>(j)] != 0,
                                                                thresholds[static_cast<size_t>(j)]);
                    if (met >= 0)
                        next = met;
                }
                if (next < 0) {
                    walk.lastValue = values[end];
                    first = end + 1;
                } else {
                    first = next;
                }
            }
            CMilliseconds time = runStart - walk.offset + CMilliseconds(first * interval.GetMilliseconds());
            for (long long i = first; i <= last && i < length && !walk.stop; ++i, time += interval) {
                const double value = values[i];
                walk.lastValue = value;
                if (walk.instance == kHumidityMeasurement && IsUnsetValue(value))
                    continue;
                if (walk.trackMaximum)
                    walk.trackedMaximum = IsUnsetValue(walk.trackedMaximum) || value > walk.trackedMaximum
                                              ? value
                                              : walk.trackedMaximum;
                for (int j = 0; j < walk.worked && !walk.stop; ++j) {
                    if (!meets(j, value))
                        continue;
                    LevelState& state = walk.levels[static_cast<size_t>(j)];
                    if (IsSetTime(state.total))
                        state.total += interval;
                    if (!state.met) {
                        state.first = time;
                        state.met = true;
                        thresholds[static_cast<size_t>(j)] = LevelFor(walk, j);
                        if (walk.flags == flagStopWhenAllMet && allMet())
                            walk.stop = true;
                    }
                    state.last = time;
                }
            }
        }

        // Samples lost after the run count with the last value before them.
        if (!(walk.flags & flagCountGaps) || walk.stop || walk.lastValue >= kSampleNoReading)
            continue;
        int gapFirst = 0;
        int runLength = 0;
        probe.GetRunBounds(r, gapFirst, runLength);
        gapFirst += runLength;
        int gapLast = sampleCount - 1;
        int nextFirst = 0;
        int nextLength = 0;
        if (r + 1 < runCount && probe.GetRunBounds(r + 1, nextFirst, nextLength))
            gapLast = nextFirst - 1;
        CMilliseconds time = runStart + CMilliseconds(runLength * interval.GetMilliseconds()) - walk.offset;
        for (int g = gapFirst; g <= gapLast; ++g) {
            CMilliseconds step;
            if (!probe.GetSampleInterval(g, step))
                step = interval;
            if (walk.window != nullptr && time > walk.window->GetEndTime())
                break;
            const bool inside = walk.window == nullptr || time >= walk.window->GetStartTime();
            const double stored = probe.GetValue(static_cast<unsigned>(g));
            const bool counts = std::fabs(stored - kSampleNoValue) <= 1e-9 &&
                                (walk.instance != kHumidityMeasurement || !IsUnsetValue(walk.lastValue));
            if (inside && counts) {
                takeLevels();
                for (int j = 0; j < walk.worked; ++j) {
                    if (!meets(j, walk.lastValue))
                        continue;
                    LevelState& state = walk.levels[static_cast<size_t>(j)];
                    if (IsSetTime(state.total))
                        state.total += step;
                    state.last = time;
                }
            }
            time += step;
        }
    }
}

CTimeAtMeasurementAnalysisResults::CoolingReach
CTimeAtMeasurementAnalysisResults::FindCoolingReach(const ProbeWalk& walk, int level, CMilliseconds& reached) const
{
    const CProbeResult& probe = *walk.probe;
    const double threshold = LevelFor(walk, level);
    bool started = false;
    bool wasAbove = false;
    for (int r = 0; r < probe.GetRunCount(); ++r) {
        double* values = nullptr;
        CMilliseconds interval;
        CMilliseconds runStart;
        const int length = probe.GetRun(r, values, interval, runStart);
        long long first = 0;
        long long last = 0;
        if (length <= 0 || values == nullptr ||
            !GetSampleRangeInZoom(runStart, interval, walk.origin, length, walk.window, first, last))
            continue;
        last = std::min<long long>(last, length - 1LL);
        for (long long i = first; i <= last; ++i) {
            const double value = values[i];
            if (walk.instance == kHumidityMeasurement && IsUnsetValue(value))
                continue;
            const bool below = value < threshold;
            if (!started) {
                started = true;
                if (!below)
                    return CoolingReach::startsAbove;
            } else if (!wasAbove) {
                wasAbove = !below;
            } else if (below) {
                reached = runStart - walk.offset + CMilliseconds(i * interval.GetMilliseconds());
                return CoolingReach::fallsBelow;
            }
        }
    }
    if (!started)
        return CoolingReach::startsAbove;
    return wasAbove ? CoolingReach::notBackBelow : CoolingReach::neverAbove;
}

int CTimeAtMeasurementAnalysisResults::CalculateInternal(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                                                         CAnalysisParameters* given)
{
    const COven* oven = RunOven(run);
    if (oven == nullptr)
        return 0;
    CAnalysis* analysis = GetAnalysis();
    const int instance = GetMeasurementType();
    CAnalysisParameters* found = given;
    if (found == nullptr)
        found = FindParameters(run, analysis != nullptr ? analysis->GetType() : CTimeAtMeasurementAnalysis::kType,
                               instance);
    const auto* parameters = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(found);
    if (parameters == nullptr)
        return 0;

    CZoneCalculation zones;
    if (zoom == nullptr)
        zones = parameters->GetZoneCalculation();
    const int zoneType = zones.GetCalculationType();

    // Rows are the probes of the measurement type in probe order; a single
    // probe keeps its own row, so the other rows of the table stay.
    std::vector<unsigned> all;
    SelectProbes(run, -1, all);
    std::vector<unsigned> selection;
    if (probe < 0)
        selection = all;
    else
        SelectProbes(run, probe, selection);
    if (selection.empty())
        return 0;
    const int n = parameters->GetLevelCount();
    if (n < 1)
        return 0;
    const int rows = static_cast<int>(all.size());
    const int windowCount = GetZoneCount(run, &zones);
    if (zoom == nullptr || m_table.GetSize1() != rows || m_table.GetSize2() != n || m_table.GetSize3() != windowCount)
        Reset(rows, n, windowCount);
    std::vector<CZoom> windows;
    if (!BuildCalculationWindows(run, &zones, zoom, windows, zones.GetLiveRunOption()))
        return 0;

    const bool live = run->IsRealTimeRun();
    const bool fromMaximum = (items & flagLevelFromMaximum) != 0;

    // The second level from each probe's maximum in the first window, less
    // the recipe's reference temperature.
    CMaximumMinimumAnalysis maximumAnalysis;
    const CMaximumMinimumAnalysisResults* maxima = nullptr;
    double reference = 0.0;
    const auto* reflow = dynamic_cast<const CReflowRecipe*>(run->GetProcessFile()->GetRecipe());
    if (fromMaximum && n >= 2 && !live && reflow != nullptr) {
        reference = reflow->GetLimitTemperature5().GetCelsius();
        auto* maxParameters = new CMaximumMinimumAnalysisParameters;
        maxParameters->DeleteAlarmParameters();
        CZoneCalculation first;
        first.SetCalculationType(zones.GetCalculationType());
        int a = 0;
        int b = 0;
        zones.GetRange(a, b, 0);
        first.ClearRanges();
        first.AddRange(a, b);
        maxParameters->SetZoneCalculation(first);
        maximumAnalysis.SetInstance(instance);
        maximumAnalysis.SetFlags(CMaximumMinimumAnalysisResults::flagMaximum);
        maximumAnalysis.SetParameters(maxParameters);
        maximumAnalysis.SetEnabled(0);
        maximumAnalysis.SetVekfile(run);
        if (maximumAnalysis.Calculate())
            maxima = dynamic_cast<const CMaximumMinimumAnalysisResults*>(maximumAnalysis.GetResults());
    }

    ProbeWalk walk;
    walk.parameters = parameters;
    walk.flags = items;
    walk.instance = instance;
    walk.live = live;
    walk.worked = fromMaximum && live && n > 1 ? n - 1 : n;
    walk.hysteresis = parameters->GetHysteresisLevelCount() >= 1 && !live;
    walk.trackMaximum = !live && parameters->HasActiveSecondValueAlarms();
    walk.levelFromMaximum = fromMaximum;
    walk.reference = reference;
    walk.firstTimesOnly = m_bFirstTimesOnly;
    walk.levels.assign(static_cast<size_t>(n), LevelState());
    walk.levelsTogether = CanWalkLevelsTogether(walk);
    // Thresholds that do not follow a probe's maximum are every probe's:
    // their order is taken once.
    std::vector<std::pair<double, int>> levelsInOrder;
    if (walk.levelsTogether && !walk.levelFromMaximum) {
        levelsInOrder = LevelsInOrder(walk);
        walk.levelsInOrder = &levelsInOrder;
    }
    // A fresh entry raises no alarm: without an active rule there is none
    // to check.
    const int checkAlarms = (analysis == nullptr || analysis->IsEnabled()) && parameters->HasActiveAlarmParameters();
    // Each level's direction and zone, as every probe takes them.
    std::vector<char> levelAbove(static_cast<size_t>(n));
    std::vector<int> levelZones(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) {
        levelAbove[static_cast<size_t>(j)] = parameters->IsLevelAbove(j) != 0;
        levelZones[static_cast<size_t>(j)] = parameters->GetLevelZone(j);
    }

    // The probes up to the first one missing, each walked on its own (side by
    // side on the worker pool, a walk each): a probe writes only its own row;
    // the alarms it raises come into the run in the probes' order.
    size_t present = 0;
    while (present < selection.size() && run->GetProbeResult(static_cast<int>(selection[present])) != nullptr)
        ++present;
    CWorkerPool& pool = CWorkerPool::Shared();
    if (pool.GetThreadsFor(present) > 1)
        run->PrepareProbeCaches();
    std::vector<CAlarmCapture> captures;
    captures.reserve(present);
    for (size_t i = 0; i < present; ++i)
        captures.emplace_back(std::vector<const CVekfile*>{run});
    pool.ForEach(present, [&](size_t part) {
        CAlarmCapture::CScope scope(captures[part]);
        ProbeWalk own = walk;
        const unsigned index = selection[part];
        int row = 0;
        while (row < rows && all[static_cast<size_t>(row)] != index)
            ++row;
        const CProbeResult* trace = run->GetProbeResult(static_cast<int>(index));
        own.probe = trace;
        if (own.firstTimesOnly && index < m_firstTimesFrom.size())
            own.searchFrom = m_firstTimesFrom[index];
        run->GetProbeTimeOffset(static_cast<int>(index), own.offset);
        own.origin = live && !run->IsOverlay() ? trace->GetAdjustedStartTime(1) : own.offset;
        own.maximumValid = false;
        if (maxima != nullptr) {
            const CMaximumMinimumResult* entry = maxima->GetResult(row, 0);
            if (entry != nullptr && entry->IsValid() && !IsUnsetValue(entry->GetMaximum())) {
                own.maximumValid = true;
                own.maximum = entry->GetMaximum();
            }
        }
        const bool enabled = trace->IsEnabled() != 0;
        int unheated = 0;

        for (int i = 0; i < static_cast<int>(windows.size()); ++i) {
            bool heated = true;
            if (zoneType == CZoneCalculation::typePerZone) {
                heated = oven->IsZoneHeated(i + 1) != 0;
                if (!heated)
                    ++unheated;
            }
            if (!enabled) {
                for (int j = 0; j < n; ++j)
                    SetResult(row, j, i, CTimeAtMeasurementResult());
                continue;
            }
            own.window = &windows[static_cast<size_t>(i)];
            own.levels.assign(static_cast<size_t>(n), LevelState());
            if (fromMaximum && live && n > 1)
                own.levels[1].total = CMilliseconds(kUnsetTime);
            own.stop = false;
            own.trackedMaximum = kUnsetValue;
            own.lastValue = kUnsetValue;
            const CTimeAtMeasurementResult* stored = GetResult(row, 0, i);
            if (live && stored != nullptr && stored->IsValid())
                own.lastValue = stored->GetLastValue();

            WalkWindow(own);

            for (int j = 0; j < n; ++j) {
                CTimeAtMeasurementResult entry;
                const int levelZone = levelZones[static_cast<size_t>(j)];
                const bool above = levelAbove[static_cast<size_t>(j)] != 0;
                bool matches = true;
                if ((zoneType == CZoneCalculation::typePerZone || zoneType == CZoneCalculation::typeRanges) &&
                    levelZone >= 0) {
                    if (zoneType == CZoneCalculation::typePerZone)
                        matches = heated && i - unheated == levelZone;
                    else
                        matches = i == levelZone;
                }
                if (matches) {
                    const LevelState& state = own.levels[static_cast<size_t>(j)];
                    if (!own.firstTimesOnly)
                        entry.SetTime(state.total);
                    CMilliseconds reached = state.first;
                    bool reachedLevel = state.met;
                    if (state.met && !above) {
                        switch (FindCoolingReach(own, j, reached)) {
                        case CoolingReach::startsAbove:
                            reached = state.first;
                            break;
                        case CoolingReach::fallsBelow:
                            break;
                        case CoolingReach::neverAbove:
                            reachedLevel = false;
                            entry.SetNeverAboveLevel(true);
                            break;
                        case CoolingReach::notBackBelow:
                            reachedLevel = false;
                            break;
                        }
                    }
                    if (reachedLevel)
                        entry.SetFirstTime(reached);
                    if (state.met) {
                        if (!own.firstTimesOnly)
                            entry.SetLastTime(state.last);
                    }
                    if (live && !IsUnsetValue(own.lastValue))
                        entry.SetLastValue(own.lastValue);
                    entry.SetValid(1);
                    if (live && stored != nullptr) {
                        if (const CTimeAtMeasurementResult* previous = GetResult(row, j, i))
                            previous->MergeInto(entry);
                    }
                    if (checkAlarms && trace->GetProbeType() != kDifferenceProbeType)
                        CheckEntryAlarms(run, parameters, entry, j, above ? 1 : 0,
                                         static_cast<int>(index),
                                         zoneType == CZoneCalculation::typeWholeRun ? -1 : i, own.trackedMaximum,
                                         zones);
                }
                SetResult(row, j, i, entry);
            }
        }
    });
    for (CAlarmCapture& capture : captures)
        capture.Release();
    if (present < selection.size())
        return 0;
    return 1;
}

void CTimeAtMeasurementAnalysisResults::CheckEntryAlarms(CVekfile* run,
                                                         const CTimeAtMeasurementAnalysisParameters* parameters,
                                                         CTimeAtMeasurementResult& entry, int level, int above,
                                                         int probe, int window, double trackedMaximum,
                                                         const CZoneCalculation& zones) const
{
    const COven* oven = RunOven(run);
    if (oven == nullptr || parameters == nullptr)
        return;
    entry.ClearAlarmFlags();
    if (!parameters->HasActiveAlarmParameters())
        return;

    CAlarm alarm;
    alarm.SetSource(0);
    alarm.SetWarning(0);
    if (zones.GetCalculationType() == CZoneCalculation::typeRanges && window >= 0) {
        int first = 0;
        int last = 0;
        zones.GetRange(first, last, window);
        alarm.SetFirstZone(oven->GetHeatedZoneIndex(first) - 1);
        alarm.SetLastZone(oven->GetHeatedZoneIndex(last) - 1);
    } else {
        alarm.SetFirstZone(window);
        alarm.SetLastZone(window);
    }
    const CAnalysis* analysis = GetAnalysis();
    alarm.m_nItemIndex = level;
    if (analysis != nullptr && !analysis->GetDescription().IsEmpty()) {
        alarm.SetAnalysisName(analysis->GetDescription());
        if (analysis->GetType() != 19)
            alarm.m_nItemIndex = -1;
    }
    const int perLevel = parameters->GetAlarmsPerLevel();
    if (!perLevel && level != parameters->GetSelectedLevel())
        return;
    const int globalProbe = run->IsMultiLoggerRun() ? probe + run->GetProbeIndexOffset(false) : probe;

    for (int k = 0; k < parameters->GetAlarmParametersCount(); ++k) {
        const CAlarmParameters* rule = parameters->GetAlarmParameters(k);
        if (rule == nullptr || !rule->GetActive() || !rule->AppliesToProbe(globalProbe))
            continue;
        CMilliseconds limit = rule->GetTimeValue();
        if (perLevel) {
            if (parameters->GetSecondValueAlarms() && rule->GetSecondValue() != 0) {
                const CTimeAtConditionalParameters* conditional = rule->GetConditionalParameters();
                if (conditional == nullptr || conditional->GetKind() != 1 || IsUnsetValue(trackedMaximum))
                    continue;
                const int entryIndex = conditional->ChooseEntry(trackedMaximum);
                if (entryIndex < 0)
                    continue;
                const int threshold = conditional->GetThresholdIndex(entryIndex);
                if (threshold < 0 || threshold != level)
                    continue;
                limit = conditional->GetTime(entryIndex);
            } else if (rule->GetLevelIndex() != -1 && rule->GetLevelIndex() != level) {
                continue;
            }
            if (rule->GetZone() >= 0) {
                int zone = rule->GetZone();
                if (zones.GetCalculationType() == CZoneCalculation::typePerZone)
                    zone = oven->GetHeatedZoneIndex(zone) - 1;
                if (window == -1 || window != zone)
                    continue;
            }
        }

        struct Check
        {
            unsigned id;
            bool aboveLevel;
            bool useFirst;
            bool longer;
            int message;
        };
        static const Check kChecks[] = {
            {alarmAboveTooLong, true, false, true, 33009},   {alarmAboveTooShort, true, false, false, 33010},
            {alarmBelowTooLong, false, false, true, 33011},  {alarmBelowTooShort, false, false, false, 33012},
            {alarmReachedTooLate, true, true, true, 33013},  {alarmReachedTooEarly, true, true, false, 33014},
        };
        for (const Check& check : kChecks) {
            if (static_cast<unsigned>(rule->GetAlarmId()) != check.id)
                continue;
            const CMilliseconds value = check.useFirst ? entry.GetFirstTime() : entry.GetTime();
            if (IsTimeUnset(value))
                continue;
            if (!check.useFirst && (above != 0) != check.aboveLevel)
                continue;
            const long long measured = value.GetMilliseconds();
            const long long bound = limit.GetMilliseconds();
            if (check.longer ? measured <= bound : measured >= bound)
                continue;
            entry.AddAlarmFlags(check.id);
            CAlarm raised(alarm);
            raised.SetValueFormat(2);
            raised.SetUnitKind(GetMeasurementType());
            raised.SetAnalysisType(3);
            raised.m_nProbe = probe;
            raised.SetTextCode(check.message);
            raised.SetMeasuredValue(value.GetMillisecondsAsDouble());
            raised.SetLimit(limit.GetMillisecondsAsDouble());
            raised.SetAbove(check.longer ? 1 : 0);
            RaiseAlarm(run, raised);
        }
    }
}
