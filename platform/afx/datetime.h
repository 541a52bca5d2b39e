#pragma once
// Date and time values: CTime (seconds since 1970, local time for the
// calendar parts), CTimeSpan, COleDateTime (days since 1899-12-30 as a
// double, with a status) and COleDateTimeSpan, and the SYSTEMTIME/FILETIME
// records.

#include "platform/afx/afxstring.h"

#include <ctime>

class CArchive;

struct SYSTEMTIME
{
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;  // 0 = Sunday
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
using LPSYSTEMTIME = SYSTEMTIME*;

// 100-nanosecond intervals since 1601-01-01 (UTC).
struct FILETIME
{
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
using LPFILETIME = FILETIME*;

using DATE = double;

void GetLocalTime(SYSTEMTIME* lpSystemTime);
void GetSystemTime(SYSTEMTIME* lpSystemTime);
BOOL SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, FILETIME* lpFileTime);
BOOL FileTimeToSystemTime(const FILETIME* lpFileTime, SYSTEMTIME* lpSystemTime);

namespace kalvix::afx {
// The wall clock behind GetCurrentTime, GetLocalTime and GetSystemTime, in
// microseconds since 1970-01-01 UTC. Tests install a fixed one; nullptr
// restores the system clock.
using WallClock = long long (*)();
void SetWallClockForTesting(WallClock clock);
long long WallClockMicroseconds();

// Proleptic Gregorian calendar arithmetic: days since 1970-01-01 of a civil
// date (month 1..12, day 1..31) and back.
long long DaysFromCivil(long long y, unsigned m, unsigned d);
void CivilFromDays(long long z, int& y, int& m, int& d);
}  // namespace kalvix::afx

class CTimeSpan
{
public:
    CTimeSpan() = default;
    CTimeSpan(long long seconds) : m_timeSpan(seconds) {}
    CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs);

    long long GetDays() const { return m_timeSpan / 86400; }
    long long GetTotalHours() const { return m_timeSpan / 3600; }
    LONG GetHours() const { return static_cast<LONG>(GetTotalHours() - GetDays() * 24); }
    long long GetTotalMinutes() const { return m_timeSpan / 60; }
    LONG GetMinutes() const { return static_cast<LONG>(GetTotalMinutes() - GetTotalHours() * 60); }
    long long GetTotalSeconds() const { return m_timeSpan; }
    LONG GetSeconds() const { return static_cast<LONG>(GetTotalSeconds() - GetTotalMinutes() * 60); }
    long long GetTimeSpan() const { return m_timeSpan; }
    // %D days, %H hours, %M minutes, %S seconds, %% percent.
    CString Format(LPCTSTR pszFormat) const;

    CTimeSpan operator+(CTimeSpan s) const { return CTimeSpan(m_timeSpan + s.m_timeSpan); }
    CTimeSpan operator-(CTimeSpan s) const { return CTimeSpan(m_timeSpan - s.m_timeSpan); }
    CTimeSpan& operator+=(CTimeSpan s)
    {
        m_timeSpan += s.m_timeSpan;
        return *this;
    }
    CTimeSpan& operator-=(CTimeSpan s)
    {
        m_timeSpan -= s.m_timeSpan;
        return *this;
    }
    auto operator<=>(const CTimeSpan&) const = default;

private:
    long long m_timeSpan = 0;
};

class CTime
{
public:
    CTime() = default;
    CTime(long long time) : m_time(time) {}
    // Local time; nDST < 0 lets the C library decide. Invalid parts throw
    // CInvalidArgException*.
    CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);
    CTime(const SYSTEMTIME& st, int nDST = -1);
    CTime(const FILETIME& ft, int nDST = -1);

    static CTime GetCurrentTime();
    static BOOL IsValidFILETIME(const FILETIME& ft);

    long long GetTime() const { return m_time; }
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 = Sunday
    struct tm* GetLocalTm(struct tm* ptm) const;
    BOOL GetAsSystemTime(SYSTEMTIME& st) const;

    // strftime conversions in the C locale, local time / UTC.
    CString Format(LPCTSTR pszFormat) const;

    CTime operator+(CTimeSpan s) const { return CTime(m_time + s.GetTimeSpan()); }
    CTime operator-(CTimeSpan s) const { return CTime(m_time - s.GetTimeSpan()); }
    CTimeSpan operator-(CTime t) const { return CTimeSpan(m_time - t.m_time); }
    CTime& operator+=(CTimeSpan s)
    {
        m_time += s.GetTimeSpan();
        return *this;
    }
    CTime& operator-=(CTimeSpan s)
    {
        m_time -= s.GetTimeSpan();
        return *this;
    }
    auto operator<=>(const CTime&) const = default;

private:
    long long m_time = 0;
};

class COleDateTimeSpan;

class COleDateTime
{
public:
    enum DateTimeStatus
    {
        error = -1,
        valid = 0,
        invalid = 1,
        null = 2,
    };

    COleDateTime() = default;  // 0.0 = 1899-12-30 00:00, valid
    COleDateTime(DATE dtSrc);
    COleDateTime(long long timeSrc);  // seconds since 1970 as local time
    COleDateTime(const SYSTEMTIME& st);
    COleDateTime(const FILETIME& ft);  // UTC converted to local time
    COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);

    static COleDateTime GetCurrentTime();

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }
    operator DATE() const { return m_dt; }

    // 0 on success; 1 when a part is out of range (the status becomes invalid).
    int SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);
    int SetDate(int nYear, int nMonth, int nDay) { return SetDateTime(nYear, nMonth, nDay, 0, 0, 0); }
    int SetTime(int nHour, int nMin, int nSec) { return SetDateTime(1899, 12, 30, nHour, nMin, nSec); }

    // -1 (AFX_OLE_DATETIME_ERROR) when the value is not valid.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 = Sunday
    int GetDayOfYear() const;  // 1 = 1 January
    bool GetAsSystemTime(SYSTEMTIME& st) const;
    // Parses "YYYY-MM-DD[ HH:MM[:SS]]", "MM/DD/YYYY[ HH:MM[:SS]]" or a time
    // "HH:MM[:SS]"; false (status invalid) when it cannot.
    bool ParseDateTime(LPCTSTR lpszDate);

    // strftime conversions (C locale). Format() gives "MM/DD/YYYY HH:MM:SS";
    // an invalid value gives "Invalid DateTime", a null one an empty string.
    CString Format(LPCTSTR pFormat) const;
    CString Format() const;

    COleDateTime operator+(const COleDateTimeSpan& span) const;
    COleDateTime operator-(const COleDateTimeSpan& span) const;
    COleDateTime& operator+=(const COleDateTimeSpan& span);
    COleDateTime& operator-=(const COleDateTimeSpan& span);
    COleDateTimeSpan operator-(const COleDateTime& date) const;

    bool operator==(const COleDateTime& o) const { return m_status == o.m_status && m_dt == o.m_dt; }
    bool operator<(const COleDateTime& o) const { return DoubleFromDate(m_dt) < DoubleFromDate(o.m_dt); }
    bool operator>(const COleDateTime& o) const { return o < *this; }
    bool operator<=(const COleDateTime& o) const { return !(o < *this); }
    bool operator>=(const COleDateTime& o) const { return !(*this < o); }

    // The stored form counts time of day away from zero for dates before
    // 1899-12-30 (-1.25 is 1899-12-29 06:00); these convert to and from a
    // plain linear day count.
    static double DoubleFromDate(DATE dt);
    static DATE DateFromDouble(double d);

    DATE m_dt = 0.0;
    DateTimeStatus m_status = valid;
};

class COleDateTimeSpan
{
public:
    enum DateTimeSpanStatus
    {
        valid = 0,
        invalid = 1,
        null = 2,
    };

    COleDateTimeSpan() = default;
    COleDateTimeSpan(double dblSpanSrc) : m_span(dblSpanSrc) {}
    COleDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) { SetDateTimeSpan(lDays, nHours, nMins, nSecs); }

    DateTimeSpanStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeSpanStatus status) { m_status = status; }
    void SetDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs);

    double GetTotalDays() const { return m_span; }
    double GetTotalHours() const { return m_span * 24.0; }
    double GetTotalMinutes() const { return m_span * 24.0 * 60.0; }
    double GetTotalSeconds() const { return m_span * 24.0 * 60.0 * 60.0; }
    LONG GetDays() const;
    LONG GetHours() const;
    LONG GetMinutes() const;
    LONG GetSeconds() const;
    operator double() const { return m_span; }

    COleDateTimeSpan operator+(const COleDateTimeSpan& o) const;
    COleDateTimeSpan operator-(const COleDateTimeSpan& o) const;
    COleDateTimeSpan operator-() const;
    bool operator==(const COleDateTimeSpan& o) const { return m_status == o.m_status && m_span == o.m_span; }
    bool operator<(const COleDateTimeSpan& o) const { return m_span < o.m_span; }
    bool operator>(const COleDateTimeSpan& o) const { return m_span > o.m_span; }

    double m_span = 0.0;
    DateTimeSpanStatus m_status = valid;
};

// Archive forms: CTime and CTimeSpan as 8-byte counts; COleDateTime and
// COleDateTimeSpan as a 4-byte status followed by the 8-byte double.
CArchive& operator<<(CArchive& ar, const CTime& t);
CArchive& operator>>(CArchive& ar, CTime& t);
CArchive& operator<<(CArchive& ar, const CTimeSpan& t);
CArchive& operator>>(CArchive& ar, CTimeSpan& t);
CArchive& operator<<(CArchive& ar, const COleDateTime& t);
CArchive& operator>>(CArchive& ar, COleDateTime& t);
CArchive& operator<<(CArchive& ar, const COleDateTimeSpan& t);
CArchive& operator>>(CArchive& ar, COleDateTimeSpan& t);
