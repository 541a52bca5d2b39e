// The value store of one probe: an array of doubles in the unit of the
// probe's measurement type. Values of kUnsetNoReading and above hold no
// reading: kUnsetNoReading is a sample without a reading, the values up to
// kUnsetGap are status markers of a sample (unset.h).
#pragma once

#include "kalvix/foundation/maths/unset.h"

#include <memory>
#include <utility>
#include <vector>

// The lowest marker value; every value at or above it holds no reading.
constexpr double kMeasurementNoReading = kUnsetNoReading;
// No value could be given for that time.
constexpr double kMeasurementNoValueAtTime = kUnsetNoValueAtTime;

// 1 when the value is a reading (below kUnsetNoReading).
int IsValidMeasurement(double value);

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
    CMeasurements() = default;
    CMeasurements(const CMeasurements& other);
    CMeasurements& operator=(const CMeasurements& other);
    ~CMeasurements() = default;

    int GetCount() const { return static_cast<int>(m_values.size()); }
    // 0 past the end (or for a negative index).
    double GetValue(int index) const;
    // None past the end.
    double* GetValuePointer(int index);
    const double* GetValuePointer(int index) const;
    // Ignored past the end.
    void SetValue(int index, double value);
    // New values are 0.
    void SetSize(int count);
    // New values are left unset: for a caller that writes every one of them.
    void SetSizeForOverwrite(int count);
    // Exchanges the values (and their storage) with other.
    void Swap(CMeasurements& other) noexcept { m_values.swap(other.m_values); }

    void Append(double value);
    void Append(const double* values, int count);
    // Ignored at or past the end.
    void InsertAt(int index, const double* values, int count);
    // Removes first..last; the end is clipped to the last value.
    void RemoveRange(int first, int last);
    void RemoveAll() { m_values.clear(); }

    void SetAll(double value);
    // Adds to every value, markers included.
    void AddToAll(double value);
    void AddToValue(int index, double value);
    // Multiplies every reading; markers stay.
    void MultiplyReadings(double factor);
    // Value index becomes kUnsetNoReading.
    void ClearValue(int index);
    void Replace(const double* values, int count);

    int GetReadingCount() const;
    int HasReading() const;
    int IsReading(int index) const;
    int IsNoReading(int index) const;
    int IsNoValueAtTime(int index) const;

private:
    void Reserve(std::size_t count);

    std::vector<double, CMeasurementAllocator<double>> m_values;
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
