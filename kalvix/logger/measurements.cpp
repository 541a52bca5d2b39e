#include "kalvix/logger/measurements.h"

#include "kalvix/foundation/maths/numeric_utils.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <limits>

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
    double lowest = 0.0;
    double highest = 0.0;
    if (other.IsReadingsRangeKept()) {
        other.GetReadingsRange(lowest, highest);
        KeepReadingsRange(lowest, highest);
    } else {
        m_rangeKept.store(false, std::memory_order_relaxed);
    }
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

// True when all sixteen values lie below limit (a NaN does not), compared
// two at a time without a branch between them.
bool AllBelow16(const double* values, double limit)
{
#if defined(__SSE2__)
    const __m128d top = _mm_set1_pd(limit);
    __m128d below = _mm_cmplt_pd(_mm_loadu_pd(values), top);
    for (int k = 2; k < 16; k += 2)
        below = _mm_and_pd(below, _mm_cmplt_pd(_mm_loadu_pd(values + k), top));
    return _mm_movemask_pd(below) == 3;
#else
    bool all = true;
    for (int k = 0; k < 16; ++k)
        all &= values[k] < limit;
    return all;
#endif
}

}  // namespace

int CMeasurements::FindFirstFailedReading() const
{
    const int kept = m_firstFailed.load(std::memory_order_relaxed);
    if (kept != kNotSearched)
        return kept;
    const Values& values = *m_values;
    const std::size_t count = values.size();
    // One comparison passes over every sound reading: sixteen at a time
    // while all are, the others one by one.
    constexpr double kFrom = kMeasurementRangeTop - 1e-6;
    constexpr std::size_t kBlock = 16;
    bool read = false;
    int found = -1;
    std::size_t i = 0;
    while (i < count && found < 0) {
        if (i + kBlock <= count && AllBelow16(values.data() + i, kFrom)) {
            read = true;
            i += kBlock;
            continue;
        }
        for (const std::size_t end = std::min(count, i + kBlock); i < end; ++i) {
            const double value = values[i];
            if (value < kFrom) {
                read = true;
                continue;
            }
            if (IsValidMeasurement(value) || (read && value != kUnsetGap && IsFailedProbeReading(value))) {
                found = static_cast<int>(i);
                break;
            }
        }
    }
    m_firstFailed.store(found, std::memory_order_relaxed);
    return found;
}

bool CMeasurements::GetReadingsRange(double& lowest, double& highest) const
{
    if (!IsReadingsRangeKept()) {
        // Every marker (and a NaN) counts as no reading.
        double low = std::numeric_limits<double>::infinity();
        double high = -std::numeric_limits<double>::infinity();
        WidenRange(GetCount(), m_values->data(), true, low, high);
        KeepReadingsRange(low, high);
    }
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
    m_rangeKept.store(true, std::memory_order_release);
}
