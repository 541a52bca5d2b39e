// The statistics table a logger keeps about itself: for two periods (columns
// 0 and 1) the temperature reached, nine counters and two durations, and a
// third column with a temperature and a duration. Stored with each
// downloaded run.
#pragma once

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"
#include "platform/afx/object.h"

class CArchive;

// Columns 0 and 1 live in an array of two periods and column 2 in two separate members, so code
// that takes a column has to choose between the two places. The third column has no counters and
// no first duration.
class CLoggerStatistics : public CObject
{
    DECLARE_SERIAL(CLoggerStatistics)
public:
    // Sizes the counter array of each period. The numbered wrappers below are written out by hand
    // and stop at 9, so a change here does not extend them.
    static constexpr int kCounterCount = 9;

    CLoggerStatistics() = default;
    CLoggerStatistics(const CLoggerStatistics& other);
    CLoggerStatistics& operator=(const CLoggerStatistics& other);
    ~CLoggerStatistics() override = default;
    void CopyFrom(const CLoggerStatistics& other);

    // Columns 0 to 2; 0 for any other column, and sets there are ignored.
    CDegreesC GetTemperature(int column) const;
    void SetTemperature(int column, const CDegreesC& temperature);
    CMilliseconds GetSecondDuration(int column) const;
    void SetSecondDuration(int column, const CMilliseconds& duration);
    // Columns 0 and 1 only.
    CMilliseconds GetFirstDuration(int column) const;
    void SetFirstDuration(int column, const CMilliseconds& duration);
    // Counter number 1 to 9 of column 0 or 1.
    int GetCounter(int number, int column) const;
    // Numbers start at 1 while the array starts at 0, so number 9 belongs to the last element,
    // counters[8].
    void SetCounter(int number, int column, int value);

    // The wrappers fix the number and pass the column on unchecked; a bad column is therefore left
    // to GetCounter and SetCounter.
    int GetCounter1(int column) const { return GetCounter(1, column); }
    int GetCounter2(int column) const { return GetCounter(2, column); }
    int GetCounter3(int column) const { return GetCounter(3, column); }
    int GetCounter4(int column) const { return GetCounter(4, column); }
    int GetCounter5(int column) const { return GetCounter(5, column); }
    int GetCounter6(int column) const { return GetCounter(6, column); }
    int GetCounter7(int column) const { return GetCounter(7, column); }
    int GetCounter8(int column) const { return GetCounter(8, column); }
    int GetCounter9(int column) const { return GetCounter(9, column); }
    void SetCounter1(int column, int value) { SetCounter(1, column, value); }
    void SetCounter2(int column, int value) { SetCounter(2, column, value); }
    void SetCounter3(int column, int value) { SetCounter(3, column, value); }
    void SetCounter4(int column, int value) { SetCounter(4, column, value); }
    void SetCounter5(int column, int value) { SetCounter(5, column, value); }
    void SetCounter6(int column, int value) { SetCounter(6, column, value); }
    void SetCounter7(int column, int value) { SetCounter(7, column, value); }
    void SetCounter8(int column, int value) { SetCounter(8, column, value); }
    void SetCounter9(int column, int value) { SetCounter(9, column, value); }

    bool operator==(const CLoggerStatistics& other) const;

    void Serialize(CArchive& ar) override;

private:
    // What one of the first two columns holds. The initializer starts the counters at 0, so a
    // default-constructed table counts nothing yet.
    struct Period {
        CDegreesC temperature;
        int counters[kCounterCount] = {};
        CMilliseconds firstDuration;
        CMilliseconds secondDuration;
    };
    // Tells whether a column may index m_periods; 2 fails the test because its values are in the
    // m_third members, and a negative column fails too.
    static bool IsPeriod(int column) { return column == 0 || column == 1; }

    Period m_periods[2];
    CDegreesC m_thirdTemperature;
    CMilliseconds m_thirdDuration;
};
