// The value store of one probe: an array of doubles in the unit of the
// probe's measurement type. Values of kUnsetNoReading and above hold no
// reading: kUnsetNoReading is a sample without a reading, the values up to
// kUnsetGap are status markers of a sample (unset.h).
//
// A copy holds values of its own, but for a copy made while a
// CMeasurements::CSharingCopies lives on the copying thread (or by
// ShareFrom): it shares the values with its source, read-only, until either
// side changes them through a member function, which then takes a copy of
// its own first. Writing through GetValuePointer does not: a writer that
// may hold shared values calls Unshare before it writes.
#pragma once

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/memory_policy.h"

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

// The lowest marker value; every value at or above it holds no reading.
constexpr double kMeasurementNoReading = kUnsetNoReading;
// No value could be given for that time.
constexpr double kMeasurementNoValueAtTime = kUnsetNoValueAtTime;

// 1 when the value is a reading (below kUnsetNoReading).
int IsValidMeasurement(double value);
// 1 when the value is a marker that holds no reading.
inline int IsNoMeasurement(double value)
{
    return IsValidMeasurement(value) ? 0 : 1;
}

// The top of a logger's measuring range: the largest reading its raw code
// carries (0xFEFF, tenths of a degree above -200 °C). A thermocouple reading
// at or above it is the logger's over-range value, never a temperature.
constexpr double kMeasurementRangeTop = 6327.9;
// 1 when the value says the probe failed: the logger's open-circuit,
// broken-probe, broken-connection or out-of-range marker, or a temperature
// reading at or beyond the top of the logger's range.
int IsFailedProbeReading(double value);

// The allocator of the value store: a value added by resizing is left
// unset (not zeroed) unless a fill value is given, so a buffer that is
// written in full right after is not touched twice.
template <class T>
class CMeasurementAllocator : public std::allocator<T>
{
public:
    template <class U>
    struct rebind {
        using other = CMeasurementAllocator<U>;
    };

    CMeasurementAllocator() noexcept = default;
    template <class U>
    CMeasurementAllocator(const CMeasurementAllocator<U>&) noexcept
    {
    }

    // A large block is advised for huge pages before its values are written.
    T* allocate(std::size_t n)
    {
        T* const block = std::allocator<T>::allocate(n);
        AdviseHugePages(block, n * sizeof(T));
        return block;
    }

    template <class U, class... Args>
    void construct(U* at, Args&&... args)
    {
        if constexpr (sizeof...(Args) == 0)
            ::new (static_cast<void*>(at)) U;
        else
            ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

class CMeasurements
{
public:
    // While one lives, copies made on its thread share the values of their
    // source; scopes nest.
    class CSharingCopies
    {
    public:
        CSharingCopies();
        ~CSharingCopies();
        CSharingCopies(const CSharingCopies&) = delete;
        CSharingCopies& operator=(const CSharingCopies&) = delete;

    private:
        bool m_previous;
    };

    CMeasurements();
    CMeasurements(const CMeasurements& other);
    CMeasurements& operator=(const CMeasurements& other);
    ~CMeasurements() = default;

    // Takes other's values, shared read-only until either side changes them.
    void ShareFrom(const CMeasurements& other);
    // True while another store holds the same values.
    bool IsShared() const { return m_values.use_count() > 1; }
    // Makes the values this store's own (copying them when shared), for a
    // caller about to write through GetValuePointer.
    void Unshare() { Own(); }

    int GetCount() const { return static_cast<int>(m_values->size()); }
    // 0 past the end (or for a negative index).
    double GetValue(int index) const;
    // None past the end. The pointer to write through drops what is kept
    // about the values (FindFirstFailedReading's answer): a reader takes the
    // const one.
    double* GetValuePointer(int index);
    const double* GetValuePointer(int index) const;
    // Ignored past the end.
    void SetValue(int index, double value);
    // Stores count values from start on, growing the store as needed;
    // nothing when start is at or past the end or values is null.
    void SetValues(int start, const double* values, int count);
    // New values are 0.
    void SetCount(int count);
    // New values are left unset: for a caller that writes every one of them.
    void SetSizeForOverwrite(int count);
    // Exchanges the values (and their storage) with other; what either
    // kept about its values is dropped.
    void Swap(CMeasurements& other) noexcept
    {
        m_values.swap(other.m_values);
        NoteValuesWritten();
        other.NoteValuesWritten();
    }

    void AddValue(double value);
    void AddValues(const double* values, int count);
    // Empties the store and copies count values into it.
    void Assign(const double* values, int count);
    // Room for count values before appending them one by one (a reader that
    // knows roughly how many will come).
    void ReserveFor(std::size_t count) { Reserve(count); }
    // Ignored at or past the end.
    void InsertAt(int index, const double* values, int count);
    // Removes first..last; the end is clipped to the last value.
    void RemoveRange(int first, int last);
    void RemoveAll() { Own().clear(); }

    // Every value, markers included.
    void SetAll(double value);
    // Value index becomes kMeasurementNoReading; false past the end.
    bool ClearValue(int index);

    // The following change readings only; markers stay as they are.
    void KelvinToCelsius();
    void Scale(double factor);
    void AddOffset(double offset);
    // Adds to value index whatever it holds; ignored past the end.
    void AddOffsetAt(int index, double offset);

    // Value index is a reading.
    bool HasValue(int index) const;
    // Value index is a marker (any of them).
    bool IsNoValue(int index) const;
    // Value index is exactly kMeasurementNoReading.
    bool IsNoValueMarker(int index) const;
    // Value index is kMeasurementNoValueAtTime.
    bool IsAlternateMarker(int index) const;
    bool HasAnyValue() const;
    int CountValues() const;

    // The first reading that says a thermocouple failed: one at the top of
    // the logger's range, or a failure marker after the first reading
    // (markers before it pad a run aligned or set on its oven start); -1
    // when there is none. An open circuit's marker is no failure here: it
    // is also the gap a resampled run leaves between sound readings. The
    // answer is kept until the values change through a member function
    // (Unshare and the writable GetValuePointer included) or
    // NoteValuesWritten, so a run calculated again without an edit does not
    // read its readings for it once more.
    int FindFirstFailedReading() const;
    // True when FindFirstFailedReading answers without reading the values.
    bool IsFirstFailedReadingKept() const { return m_firstFailed.load(std::memory_order_relaxed) != kNotSearched; }

    // The lowest and the highest reading (values below
    // kMeasurementNoReading; a NaN is none); false, lowest +inf and highest
    // -inf, when there is none. Kept as FindFirstFailedReading's answer is,
    // so that the analyses of a calculation (side by side on several
    // threads) and the calculations after it until an edit read the values
    // for it once.
    bool GetReadingsRange(double& lowest, double& highest) const;
    // True when GetReadingsRange answers without reading the values.
    bool IsReadingsRangeKept() const { return (m_kept.load(std::memory_order_acquire) & kRangeKept) != 0; }
    // For a pass that has just read every value for its own ends (the
    // maximum/minimum analysis's scan of a whole trace): the lowest and
    // highest reading it found, kept as GetReadingsRange's answer.
    void KeepReadingsRange(double lowest, double highest) const;

    // The values in blocks of this many from the first on: block b holds
    // values b * kReadingBlock up to (b + 1) * kReadingBlock - 1, the last
    // block perhaps fewer.
    static constexpr int kReadingBlock = 512;
    // What a block of values holds: its lowest and highest reading, taken
    // as GetReadingsRange takes them (of -0 and 0, 0), lowest +inf and
    // highest -inf when it holds none; and whether every value of it is a
    // reading (no marker, no NaN among them).
    struct SReadingBlock
    {
        double lowest;
        double highest;
        bool readingsOnly;
    };
    int GetReadingBlockCount() const { return (GetCount() + kReadingBlock - 1) / kReadingBlock; }
    // GetReadingBlockCount() blocks, found in the one read of the values
    // that also answers FindFirstFailedReading (when it finds no failure)
    // and GetReadingsRange, and kept as their answers are: for a reader
    // that passes over the blocks whose readings cannot matter to it. Valid
    // until the values change; safe to ask from several threads at once.
    const SReadingBlock* GetReadingBlocks() const;
    // True when GetReadingBlocks answers without reading the values.
    bool AreReadingBlocksKept() const { return (m_kept.load(std::memory_order_acquire) & kBlocksKept) != 0; }
    // Searches of values from..to - 1 (indices of this store) that pass
    // over the blocks whose readings cannot hold what they look for, whole
    // or the part of one within from..to: skip(block) says that none of the
    // block's values can be found, and the values of each other block are
    // read by find(first, end). The first index find finds (its answer
    // when below end: end when none), to when none is found.
    template <class Skip, class Find>
    long long FindPassingBlocks(long long from, long long to, Skip skip, Find find) const
    {
        const SReadingBlock* blocks = GetReadingBlocks();
        while (from < to) {
            const long long end = BlockEnd(from, to);
            if (!skip(blocks[from / kReadingBlock])) {
                const long long found = find(from, end);
                if (found < end)
                    return found;
            }
            from = end;
        }
        return to;
    }
    // The same backwards: the last index findLast(first, end) finds (first
    // - 1 when none), from - 1 when none is found.
    template <class Skip, class Find>
    long long FindLastPassingBlocks(long long from, long long to, Skip skip, Find findLast) const
    {
        const SReadingBlock* blocks = GetReadingBlocks();
        while (from < to) {
            const long long start = BlockStart(from, to);
            if (!skip(blocks[(to - 1) / kReadingBlock])) {
                const long long found = findLast(start, to);
                if (found >= start)
                    return found;
            }
            to = start;
        }
        return from - 1;
    }
    // How many of values from..to - 1 count (indices of this store): known(block)
    // says whether all of a block's values count (1), none (0) or it cannot
    // tell (-1), and count(first, end) counts those of first..end - 1 of
    // each block it cannot tell of.
    template <class Known, class Count>
    long long CountPassingBlocks(long long from, long long to, Known known, Count count) const
    {
        const SReadingBlock* blocks = GetReadingBlocks();
        long long total = 0;
        while (from < to) {
            const long long end = BlockEnd(from, to);
            if (const int all = known(blocks[from / kReadingBlock]); all >= 0)
                total += all != 0 ? end - from : 0;
            else
                total += count(from, end);
            from = end;
        }
        return total;
    }
    // The index of a value of this store from its address (a run's values,
    // as a probe gives them out), -1 when it is none of them.
    long long IndexOf(const double* value) const
    {
        const double* first = m_values->data();
        return value >= first && value < first + m_values->size() ? value - first : -1;
    }

    // For a writer through a pointer it did not take after Unshare (a
    // probe's GetRun, whose InvalidateCache calls this): the values changed,
    // what was kept about them is dropped.
    void NoteValuesWritten()
    {
        m_firstFailed.store(kNotSearched, std::memory_order_relaxed);
        m_kept.store(0, std::memory_order_relaxed);
    }

private:
    using Values = std::vector<double, CMeasurementAllocator<double>>;
    static constexpr int kNotSearched = -2;

    // The end of the block holding value from, to at most; the start of the
    // block holding value to - 1, from at least.
    static long long BlockEnd(long long from, long long to)
    {
        const long long end = (from / kReadingBlock + 1) * kReadingBlock;
        return end < to ? end : to;
    }
    static long long BlockStart(long long from, long long to)
    {
        const long long start = (to - 1) / kReadingBlock * kReadingBlock;
        return start > from ? start : from;
    }

    // The values to change: this store's own.
    Values& Own();
    void Reserve(std::size_t count);
    // What other keeps about its values, for this store holding the same.
    void KeepAnswersOf(const CMeasurements& other);
    // Reads the values once for what is kept about them: the first failed
    // reading, and unless stopAtFailure finds one, the blocks and the
    // range too.
    void Summarize(bool stopAtFailure) const;

    // Never empty; shared with other stores only read-only.
    std::shared_ptr<Values> m_values;
    // FindFirstFailedReading's answer for the values as they are, or
    // kNotSearched.
    mutable std::atomic<int> m_firstFailed{kNotSearched};
    // GetReadingsRange's answer, valid while m_kept holds kRangeKept.
    mutable std::atomic<double> m_lowestReading{0.0};
    mutable std::atomic<double> m_highestReading{0.0};
    // GetReadingBlocks's answer, valid while m_kept holds kBlocksKept.
    // Written by Summarize only while it does not, one thread at a time.
    mutable std::vector<SReadingBlock> m_blocks;
    // Which of the answers above are kept: each bit set after its answer
    // is stored, so that a reader that sees it set sees the answer; one
    // word, so that a change of the values drops both in one store.
    static constexpr unsigned char kRangeKept = 1;
    static constexpr unsigned char kBlocksKept = 2;
    mutable std::atomic<unsigned char> m_kept{0};
};

// What measurement correction offers the traces: it rewrites the values of
// one probe in place. The two arguments are the caller's and select what the
// correction applies.
class IMeasurementCorrection
{
public:
    virtual ~IMeasurementCorrection() = default;
    virtual void ApplyToProbe(int probeNumber, double* values, int count, int argument1,
                              int argument2) const = 0;
};
