#include "kalvix/logger/measurements.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <iterator>
#include <limits>
#include <mutex>

namespace {
// Set while a CSharingCopies lives on the thread.
thread_local bool t_sharingCopies = false;

// Capacity grows to at least this many values and then by half of what it
// holds, so appending value by value copies the array a logarithmic number
// of times.
constexpr std::size_t kMinimumCapacity = 1024;
}

int IsValidMeasurement(double value)
{
    return value < kMeasurementNoReading ? 1 : 0;
}

int IsFailedProbeReading(double value)
{
    if (IsValidMeasurement(value))
        return value >= kMeasurementRangeTop - 1e-6 ? 1 : 0;
    return value == kUnsetGap || value == kUnsetBadProbe || value == kUnsetBrokenConnection ||
                   value == kUnsetAboveRange || value == kUnsetBelowRange
               ? 1
               : 0;
}

CMeasurements::CSharingCopies::CSharingCopies() : m_previous(t_sharingCopies)
{
    t_sharingCopies = true;
}

CMeasurements::CSharingCopies::~CSharingCopies()
{
    t_sharingCopies = m_previous;
}

CMeasurements::CMeasurements() : m_values(std::make_shared<Values>()) {}

CMeasurements::CMeasurements(const CMeasurements& other)
{
    if (t_sharingCopies) {
        m_values = other.m_values;
        KeepAnswersOf(other);
        return;
    }
    m_values = std::make_shared<Values>();
    Reserve(other.m_values->size());
    *m_values = *other.m_values;
    KeepAnswersOf(other);
}

CMeasurements& CMeasurements::operator=(const CMeasurements& other)
{
    if (this == &other)
        return *this;
    if (t_sharingCopies) {
        m_values = other.m_values;
        KeepAnswersOf(other);
        return *this;
    }
    Values& own = Own();
    Reserve(other.m_values->size());
    own = *other.m_values;
    KeepAnswersOf(other);
    return *this;
}

void CMeasurements::ShareFrom(const CMeasurements& other)
{
    m_values = other.m_values;
    KeepAnswersOf(other);
}

void CMeasurements::KeepAnswersOf(const CMeasurements& other)
{
    m_firstFailed.store(other.m_firstFailed.load(std::memory_order_relaxed), std::memory_order_relaxed);
    const unsigned char kept = other.m_kept.load(std::memory_order_acquire);
    if (kept & kBlocksKept)
        m_blocks = other.m_blocks;
    if (kept & kRangeKept) {
        m_lowestReading.store(other.m_lowestReading.load(std::memory_order_relaxed), std::memory_order_relaxed);
        m_highestReading.store(other.m_highestReading.load(std::memory_order_relaxed), std::memory_order_relaxed);
    }
    m_kept.store(kept, std::memory_order_release);
}

CMeasurements::Values& CMeasurements::Own()
{
    NoteValuesWritten();
    if (m_values.use_count() > 1) {
        auto own = std::make_shared<Values>();
        own->reserve(m_values->capacity());
        *own = *m_values;
        m_values = std::move(own);
    } else {
        // A sharer that let go on another thread finished reading before.
        std::atomic_thread_fence(std::memory_order_acquire);
    }
    return *m_values;
}

void CMeasurements::Reserve(std::size_t count)
{
    Values& values = Own();
    const std::size_t capacity = values.capacity();
    if (count <= capacity)
        return;
    std::size_t grown = capacity + capacity / 2;
    if (grown < kMinimumCapacity)
        grown = kMinimumCapacity;
    values.reserve(count > grown ? count : grown);
}

double CMeasurements::GetValue(int index) const
{
    if (index < 0 || index >= GetCount())
        return 0.0;
    return (*m_values)[static_cast<std::size_t>(index)];
}

double* CMeasurements::GetValuePointer(int index)
{
    // A pointer to write through: what was kept about the values goes, so
    // that no search after the write answers from before it.
    NoteValuesWritten();
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_values->data() + index;
}

const double* CMeasurements::GetValuePointer(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_values->data() + index;
}

void CMeasurements::SetValue(int index, double value)
{
    if (index >= 0 && index < GetCount())
        Own()[static_cast<std::size_t>(index)] = value;
}

void CMeasurements::SetValues(int start, const double* values, int count)
{
    if (!values || count <= 0 || start < 0 || start >= GetCount())
        return;
    const std::size_t end = static_cast<std::size_t>(start) + static_cast<std::size_t>(count);
    Values& own = Own();
    if (end > own.size()) {
        Reserve(end);
        own.resize(end);
    }
    std::copy(values, values + count, own.begin() + start);
}

void CMeasurements::SetCount(int count)
{
    if (count < 0)
        count = 0;
    // An empty series sized once (a trace made whole) takes exactly its
    // count; growing a series keeps the growth policy.
    Values& values = Own();
    if (values.capacity() == 0)
        values.reserve(static_cast<std::size_t>(count));
    Reserve(static_cast<std::size_t>(count));
    values.resize(static_cast<std::size_t>(count), 0.0);
}

void CMeasurements::SetSizeForOverwrite(int count)
{
    if (count < 0)
        count = 0;
    Reserve(static_cast<std::size_t>(count));
    m_values->resize(static_cast<std::size_t>(count));
}

void CMeasurements::AddValue(double value)
{
    Reserve(m_values->size() + 1);
    m_values->push_back(value);
}

void CMeasurements::AddValues(const double* values, int count)
{
    if (!values || count <= 0)
        return;
    Reserve(m_values->size() + static_cast<std::size_t>(count));
    m_values->insert(m_values->end(), values, values + count);
}

void CMeasurements::Assign(const double* values, int count)
{
    Own().clear();
    AddValues(values, count);
}

void CMeasurements::InsertAt(int index, const double* values, int count)
{
    if (!values || count <= 0 || index < 0 || index >= GetCount())
        return;
    Reserve(m_values->size() + static_cast<std::size_t>(count));
    m_values->insert(m_values->begin() + index, values, values + count);
}

void CMeasurements::RemoveRange(int first, int last)
{
    const int count = GetCount();
    if (first < 0)
        first = 0;
    if (first >= count)
        return;
    if (last >= count)
        last = count - 1;
    if (first > last)
        return;
    Values& own = Own();
    own.erase(own.begin() + first, own.begin() + last + 1);
}

void CMeasurements::SetAll(double value)
{
    for (double& v : Own())
        v = value;
}

bool CMeasurements::ClearValue(int index)
{
    if (index < 0 || index >= GetCount())
        return false;
    SetValue(index, kMeasurementNoReading);
    return true;
}

void CMeasurements::KelvinToCelsius()
{
    AddOffset(-273.15);
}

void CMeasurements::Scale(double factor)
{
    for (double& v : Own())
        if (v < kMeasurementNoReading)
            v *= factor;
}

void CMeasurements::AddOffset(double offset)
{
    for (double& v : Own())
        if (v < kMeasurementNoReading)
            v += offset;
}

void CMeasurements::AddOffsetAt(int index, double offset)
{
    if (index >= 0 && index < GetCount())
        Own()[static_cast<std::size_t>(index)] += offset;
}

bool CMeasurements::HasValue(int index) const
{
    return index >= 0 && index < GetCount() && (*m_values)[static_cast<std::size_t>(index)] < kMeasurementNoReading;
}

bool CMeasurements::IsNoValue(int index) const
{
    return index >= 0 && index < GetCount() && !((*m_values)[static_cast<std::size_t>(index)] < kMeasurementNoReading);
}

bool CMeasurements::IsNoValueMarker(int index) const
{
    return index >= 0 && index < GetCount() && (*m_values)[static_cast<std::size_t>(index)] == kMeasurementNoReading;
}

bool CMeasurements::IsAlternateMarker(int index) const
{
    return index >= 0 && index < GetCount() &&
           std::fabs((*m_values)[static_cast<std::size_t>(index)] - kMeasurementNoValueAtTime) < 1e-9;
}

bool CMeasurements::HasAnyValue() const
{
    for (double v : *m_values)
        if (v < kMeasurementNoReading)
            return true;
    return false;
}

int CMeasurements::CountValues() const
{
    int n = 0;
    for (double v : *m_values)
        if (v < kMeasurementNoReading)
            ++n;
    return n;
}

namespace {

// The search for a failed reading passes over every reading below this one
// comparison: the markers lie far above it.
constexpr double kFailedFrom = kMeasurementRangeTop - 1e-6;
static_assert(kMeasurementNoReading > kFailedFrom, "the markers lie above the range");

// Locks for the read that summarizes a store's values, one of them by the
// store's address: threads that ask one store at once wait for one read.
std::mutex g_summaryLocks[16];

std::mutex& SummaryLock(const void* store)
{
    return g_summaryLocks[(reinterpret_cast<std::uintptr_t>(store) >> 6) % std::size(g_summaryLocks)];
}

// The lowest and highest of values[0 .. count - 1] where every one of them
// lies below kFailedFrom (sound readings, no NaN, no marker); false when
// one does not, the extremes then left as they are. Sixteen values a step
// into two pairs of eight lanes: the highest tells a marker or a failure,
// and a sum of the values a NaN (a NaN makes it NaN, as do infinities of
// both signs: such a block is then taken value by value, as one holding a
// NaN).
// Not under ThreadSanitizer: the clones' resolver runs while the program is
// loaded, before the sanitizer's runtime, and would be instrumented.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("avx512f", "avx2", "default")))
#endif
bool SoundBlockRange(const double* values, int count, double& lowest, double& highest)
{
    using Lanes = double __attribute__((vector_size(64)));
    constexpr double kNone = std::numeric_limits<double>::infinity();
    Lanes lo0 = {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone};
    Lanes hi0 = -lo0;
    Lanes lo1 = lo0;
    Lanes hi1 = hi0;
    Lanes sum0 = {};
    Lanes sum1 = {};
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        Lanes a;
        Lanes b;
        std::memcpy(&a, values + i, sizeof a);
        std::memcpy(&b, values + i + 8, sizeof b);
        sum0 += a;
        sum1 += b;
        lo0 = a < lo0 ? a : lo0;
        hi0 = a > hi0 ? a : hi0;
        lo1 = b < lo1 ? b : lo1;
        hi1 = b > hi1 ? b : hi1;
    }
    lo0 = lo0 < lo1 ? lo0 : lo1;
    hi0 = hi0 > hi1 ? hi0 : hi1;
    sum0 += sum1;
    double low = kNone;
    double high = -kNone;
    double sum = 0.0;
    for (int lane = 0; lane < 8; ++lane) {
        low = lo0[lane] < low ? lo0[lane] : low;
        high = hi0[lane] > high ? hi0[lane] : high;
        sum += sum0[lane];
    }
    for (; i < count; ++i) {
        const double v = values[i];
        sum += v;
        low = v < low ? v : low;
        high = v > high ? v : high;
    }
    if (!(high < kFailedFrom) || sum != sum)
        return false;
    lowest = low;
    highest = high;
    return true;
}

}  // namespace

int CMeasurements::FindFirstFailedReading() const
{
    const int kept = m_firstFailed.load(std::memory_order_relaxed);
    if (kept != kNotSearched)
        return kept;
    Summarize(true);
    return m_firstFailed.load(std::memory_order_relaxed);
}

const CMeasurements::SReadingBlock* CMeasurements::GetReadingBlocks() const
{
    if (!AreReadingBlocksKept())
        Summarize(false);
    return m_blocks.data();
}

void CMeasurements::Summarize(bool stopAtFailure) const
{
    const std::lock_guard<std::mutex> lock(SummaryLock(this));
    // Another thread may have read them meanwhile.
    if (AreReadingBlocksKept() ||
        (stopAtFailure && m_firstFailed.load(std::memory_order_relaxed) != kNotSearched))
        return;
    constexpr double kNone = std::numeric_limits<double>::infinity();
    const double* values = m_values->data();
    const int count = GetCount();
    const int blocks = GetReadingBlockCount();
    m_blocks.resize(static_cast<std::size_t>(blocks));
    // A failure marker counts only after a reading (markers before it pad a
    // run aligned or set on its oven start).
    bool read = false;
    int found = -1;
    double lowest = kNone;
    double highest = -kNone;
    for (int b = 0; b < blocks; ++b) {
        const int from = b * kReadingBlock;
        const int to = std::min(count, from + kReadingBlock);
        SReadingBlock& block = m_blocks[static_cast<std::size_t>(b)];
        block = {kNone, -kNone, true};
        if (SoundBlockRange(values + from, to - from, block.lowest, block.highest)) {
            read = true;
        } else {
            for (int i = from; i < to; ++i) {
                const double value = values[i];
                if (IsValidMeasurement(value)) {
                    block.lowest = value < block.lowest ? value : block.lowest;
                    block.highest = value > block.highest ? value : block.highest;
                    if (value < kFailedFrom) {
                        read = true;
                        continue;
                    }
                } else {
                    block.readingsOnly = false;
                    if (!read || value == kUnsetGap || !IsFailedProbeReading(value))
                        continue;
                }
                if (found < 0)
                    found = i;
                if (stopAtFailure) {
                    m_firstFailed.store(found, std::memory_order_relaxed);
                    return;
                }
            }
        }
        // Of -0 and 0, whichever came first in whichever lane, 0.
        block.lowest += 0.0;
        block.highest += 0.0;
        lowest = block.lowest < lowest ? block.lowest : lowest;
        highest = block.highest > highest ? block.highest : highest;
    }
    m_firstFailed.store(found, std::memory_order_relaxed);
    KeepReadingsRange(lowest, highest);
    m_kept.fetch_or(kBlocksKept, std::memory_order_release);
}

bool CMeasurements::GetReadingsRange(double& lowest, double& highest) const
{
    if (!IsReadingsRangeKept())
        Summarize(false);
    lowest = m_lowestReading.load(std::memory_order_relaxed);
    highest = m_highestReading.load(std::memory_order_relaxed);
    return lowest <= highest;
}
void CMeasurements::KeepReadingsRange(double lowest, double highest) const
{
    // Threads that find the range side by side store the same values: of
    // -0 and 0, whichever a pass met first, 0.
    m_lowestReading.store(lowest + 0.0, std::memory_order_relaxed);
    m_highestReading.store(highest + 0.0, std::memory_order_relaxed);
    m_kept.fetch_or(kRangeKept, std::memory_order_release);
}
