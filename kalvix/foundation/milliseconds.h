#pragma once
// CMilliseconds: every time of the program, a signed 64-bit count of
// milliseconds. Division truncates toward zero and a remainder has the sign
// of the dividend. Stored in documents as a raw 8-byte little-endian field.

#include "kalvix/foundation/maths/unset.h"
#include "platform/afx/object.h"

class CArchive;
class COleDateTime;
class COleDateTimeSpan;

class CMilliseconds : public CObject {
    DECLARE_DYNAMIC(CMilliseconds)
public:
    CMilliseconds() = default;
    CMilliseconds(const CMilliseconds& other) = default;
    CMilliseconds& operator=(const CMilliseconds& other) = default;
    ~CMilliseconds() override = default;
    CMilliseconds(__int64 count) : m_count(count) {}
    // hours, minutes, seconds, milliseconds (products formed in 64 bits)
    CMilliseconds(int hours, int minutes, int seconds, int milliseconds);

    // seconds, ms
    void Set(int seconds, int milliseconds);
    // minutes, seconds, ms
    void Set(int minutes, int seconds, int milliseconds);
    // hours, minutes, seconds, ms
    void Set(int hours, int minutes, int seconds, int milliseconds);
    // days, hours, minutes, seconds, ms
    void Set(int days, int hours, int minutes, int seconds, int milliseconds);
    void SetMilliseconds(__int64 count) { m_count = count; }
    void SetMillisecondsFromDouble(double count);  // truncated toward zero
    void SetSeconds(double seconds);               // seconds * 1000.0, truncated
    void SetHours(int hours);
    void SetMinutes(int minutes);
    void SetWholeSeconds(int seconds);

    __int64 GetMilliseconds() const { return m_count; }
    double GetMillisecondsAsDouble() const { return static_cast<double>(m_count); }
    double GetSeconds() const { return static_cast<double>(m_count) / 1000.0; }
    double GetHoursAsDouble() const { return static_cast<double>(m_count) / 3600000.0; }
    __int64 GetWholeSeconds() const { return m_count / 1000; }
    __int64 GetMinutes() const { return m_count / 60000; }
    __int64 GetHours() const { return m_count / 3600000; }
    __int64 GetDays() const { return m_count / 86400000; }
    bool IsNotSet() const { return m_count >= kTimeNotSet; }

    // Every field carries the sign of the value.
    void SplitDays(int& days, int& hours, int& minutes, int& seconds, int& milliseconds) const;
    void SplitHours(int& hours, int& minutes, int& seconds, int& milliseconds) const;
    void SplitMinutes(int& minutes, int& seconds, int& milliseconds) const;
    void SplitSeconds(int& seconds, int& milliseconds) const;

    // True when the count is 0, equals the step, or is a multiple of it.
    bool IsMultipleOf(const CMilliseconds& step) const;

    // Mode 0 rounds down, 1 up, any other to the nearest (a tie goes down).
    // A non-zero value never rounds to 0 in the up and nearest modes.
    void RoundToMultiple(const CMilliseconds& step, int mode);
    // Mode 0 down, 1 up, other to the nearest (half a second goes up).
    void RoundToSecond(int mode);

    CMilliseconds operator-() const { return CMilliseconds(-m_count); }
    CMilliseconds& operator+=(const CMilliseconds& b) { m_count += b.m_count; return *this; }
    CMilliseconds& operator-=(const CMilliseconds& b) { m_count -= b.m_count; return *this; }
    CMilliseconds& operator*=(const CMilliseconds& b) { m_count *= b.m_count; return *this; }
    CMilliseconds& operator/=(const CMilliseconds& b) { m_count /= b.m_count; return *this; }
    CMilliseconds& operator%=(const CMilliseconds& b) { m_count %= b.m_count; return *this; }
    // Both forms yield the value after the change.
    CMilliseconds& operator++() { ++m_count; return *this; }
    CMilliseconds operator++(int) { ++m_count; return *this; }
    CMilliseconds& operator--() { --m_count; return *this; }
    CMilliseconds operator--(int) { --m_count; return *this; }

    bool operator==(const CMilliseconds& b) const { return m_count == b.m_count; }
    bool operator!=(const CMilliseconds& b) const { return m_count != b.m_count; }
    bool operator<(const CMilliseconds& b) const { return m_count < b.m_count; }
    bool operator<=(const CMilliseconds& b) const { return m_count <= b.m_count; }
    bool operator>(const CMilliseconds& b) const { return m_count > b.m_count; }
    bool operator>=(const CMilliseconds& b) const { return m_count >= b.m_count; }

private:
    __int64 m_count = 0;
};

inline CMilliseconds operator+(const CMilliseconds& a, const CMilliseconds& b)
{
    return CMilliseconds(a.GetMilliseconds() + b.GetMilliseconds());
}
inline CMilliseconds operator-(const CMilliseconds& a, const CMilliseconds& b)
{
    return CMilliseconds(a.GetMilliseconds() - b.GetMilliseconds());
}
inline CMilliseconds operator*(const CMilliseconds& a, const CMilliseconds& b)
{
    return CMilliseconds(a.GetMilliseconds() * b.GetMilliseconds());
}
inline CMilliseconds operator/(const CMilliseconds& a, const CMilliseconds& b)
{
    return CMilliseconds(a.GetMilliseconds() / b.GetMilliseconds());
}
inline CMilliseconds operator%(const CMilliseconds& a, const CMilliseconds& b)
{
    return CMilliseconds(a.GetMilliseconds() % b.GetMilliseconds());
}

// The 8-byte field (no class tag, no schema).
CArchive& operator<<(CArchive& ar, const CMilliseconds& value);
CArchive& operator>>(CArchive& ar, CMilliseconds& value);

// Free time helpers.
__int64 CalcGreatestCommonDivisor(const CMilliseconds& a, const CMilliseconds& b);
__int64 DaysToMilliseconds(double days);
double HoursToMilliseconds(double hours);
double MinutesToMilliseconds(double minutes);
double SecondsToMilliseconds(double seconds);
double MillisecondsToHours(double milliseconds);
double MillisecondsToMinutes(double milliseconds);
double MillisecondsToSeconds(double milliseconds);
int MillisecondsToWholeHours(int milliseconds);
int MillisecondsToWholeMinutes(int milliseconds);
__int64 MillisecondsToWholeSeconds(int milliseconds);
void SplitMillisecondsHours(__int64 count, int& hours, int& minutes, int& seconds, int& milliseconds);
COleDateTime MillisecondsToOleDateTime(__int64 count);
COleDateTimeSpan MillisecondsToOleDateTimeSpan(__int64 count);
