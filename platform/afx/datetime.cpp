/*
 * Converts between calendar dates, clock readings and durations on two scales: whole seconds since
 * 1970, whose calendar parts come from the C library's local time, and fractional days since
 * 1899-12-30, whose parts are worked out here by day-count arithmetic. The pair DaysFromCivil and
 * CivilFromDays underlies the fractional-day and FILETIME paths. Every reading of the current time
 * goes through one replaceable clock pointer, so installing a clock shifts them together. The
 * fractional-day types carry a status that arithmetic passes on, and the archive operators at the
 * end store raw values that must be read back in the order written.
 */
#include "platform/afx/datetime.h"

#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <locale.h>

namespace kalvix::afx {

// Counts years from March so that a leap day falls at the end of the year, then works in 400-year
// eras of 146097 days. For 1970-01-01 the year becomes 1969, era 4, yoe 369, doy 306 and doe
// 135080; 4 * 146097 + 135080 is 719468, so the result is 0.
long long DaysFromCivil(long long y, unsigned m, unsigned d)
{
    y -= m <= 2;
    // Division truncates toward zero, so 399 is taken off negative years to round down: year -1
    // gives era -1 and yoe 399, keeping yoe in 0..399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Months run from March = 0. The term (153 * month + 2) / 5 gives the days before each month,
    // since every five months from March hold 153 days.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. The last term matters on the final day of an
    // era: doe 146096 becomes 146096 - 100 + 4 - 1 = 145999, which gives year 399; without it the
    // result would be 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the previous March-based year, so one is added back. This
    // reads m, which must therefore be set first.
    y = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (m <= 2));
}

}  // namespace kalvix::afx

namespace {

kalvix::afx::WallClock g_wallClock = nullptr;

using kalvix::afx::CivilFromDays;
using kalvix::afx::DaysFromCivil;

bool IsLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month indexes the table, so callers must check that it is 1..12 before calling; both range
// checks below test the month first and rely on short-circuit evaluation.
int DaysInMonth(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// 1899-12-30 relative to 1970-01-01.
const long long kOleEpochDays = DaysFromCivil(1899, 12, 30);
// 1601-01-01 relative to 1970-01-01, in seconds.
const long long kFileTimeEpochSeconds = -DaysFromCivil(1601, 1, 1) * 86400LL;

constexpr double kMinDate = -657434.0;      // 0100-01-01
constexpr double kMaxDate = 2958465.99999;  // 9999-12-31 23:59:59

CString StrFTime(const char* pszFormat, const struct tm& t)
{
    // strftime_l needs a real format string, so null is stopped here together with the empty one.
    if (!pszFormat || !*pszFormat)
        return CString();
    // Created once and kept for the life of the process, so the output does not change when the
    // program calls setlocale.
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    char buf[512];
    // Returns 0 when the text and its terminator do not fit in the 512 bytes, so an oversized
    // result comes back empty and not cut short.
    const std::size_t n = strftime_l(buf, sizeof buf, pszFormat, &t, cLocale);
    return CString(buf, static_cast<int>(n));
}

// Weekday and day of year count from 1 here (1 = Sunday, 1 = 1 January), while struct tm and
// SYSTEMTIME start the weekday at 0; the converters subtract one.
struct OleParts
{
    int year, month, day, hour, minute, second, dayOfWeek, dayOfYear;
};

// Splits a valid DATE into calendar parts, rounded to the nearest second.
bool PartsFromDate(double dt, OleParts& p)
{
    // Written as a negated range test so that a NaN, which fails both comparisons, is rejected
    // too.
    if (!(dt >= kMinDate && dt <= kMaxDate + 1.0))
        return false;
    const double linear = COleDateTime::DoubleFromDate(dt);
    // Times such as 08:00 are not exact fractions of a day, so truncating could show 07:59:59.
    // Rounding the total before splitting it also lets 23:59:59.6 carry into the next day.
    const long long totalSeconds = std::llround(linear * 86400.0);
    long long days = totalSeconds / 86400;
    long long secs = totalSeconds % 86400;
    // The remainder takes the sign of the total, so times before the epoch borrow a day. For -1.25
    // the linear value is -0.75, or -64800 seconds; that becomes day -1 and 21600 seconds,
    // 1899-12-29 06:00.
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    CivilFromDays(days + kOleEpochDays, p.year, p.month, p.day);
    p.hour = static_cast<int>(secs / 3600);
    p.minute = static_cast<int>(secs / 60 % 60);
    p.second = static_cast<int>(secs % 60);
    // Can be negative, which is why the weekday formula adds 7 before its last remainder: -1 gives
    // (-1 + 7 + 4) % 7 = 3, stored as 4, a Wednesday.
    const long long unixDays = days + kOleEpochDays;
    p.dayOfWeek = static_cast<int>(((unixDays % 7) + 7 + 4) % 7) + 1;  // 1970-01-01 was a Thursday
    p.dayOfYear = static_cast<int>(unixDays - DaysFromCivil(p.year, 1, 1)) + 1;
    return true;
}

struct tm TmFromParts(const OleParts& p)
{
    struct tm t;
    // Also clears members that the platform adds to struct tm beyond the standard ones.
    std::memset(&t, 0, sizeof t);
    t.tm_year = p.year - 1900;
    t.tm_mon = p.month - 1;
    t.tm_mday = p.day;
    t.tm_hour = p.hour;
    t.tm_min = p.minute;
    t.tm_sec = p.second;
    t.tm_wday = p.dayOfWeek - 1;
    t.tm_yday = p.dayOfYear - 1;
    // A DATE carries no time zone, so daylight saving is marked as unknown.
    t.tm_isdst = -1;
    return t;
}

SYSTEMTIME SystemTimeFromMicros(long long us, bool local)
{
    // Rounds down so that the part left over is never negative: -1 microsecond gives second -1 and
    // 999999 microseconds, which is 999 milliseconds.
    const long long secs = us >= 0 ? us / 1000000 : -((-us + 999999) / 1000000);
    const long long micros = us - secs * 1000000;
    const time_t tt = static_cast<time_t>(secs);
    struct tm t;
    if (local)
        localtime_r(&tt, &t);
    else
        gmtime_r(&tt, &t);
    SYSTEMTIME st;
    st.wYear = static_cast<WORD>(t.tm_year + 1900);
    st.wMonth = static_cast<WORD>(t.tm_mon + 1);
    st.wDayOfWeek = static_cast<WORD>(t.tm_wday);
    st.wDay = static_cast<WORD>(t.tm_mday);
    st.wHour = static_cast<WORD>(t.tm_hour);
    st.wMinute = static_cast<WORD>(t.tm_min);
    st.wSecond = static_cast<WORD>(t.tm_sec);
    st.wMilliseconds = static_cast<WORD>(micros / 1000);
    return st;
}

// mktime reads the fields in the process's time zone and normalizes them, so a day past the end of
// its month rolls forward: 31 February 2023 becomes 3 March.
long long LocalTimeToUnix(int y, int mo, int d, int h, int mi, int s, int nDST)
{
    struct tm t;
    std::memset(&t, 0, sizeof t);
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    // Reduced to the three cases mktime knows: negative lets it decide, zero means standard time,
    // positive means daylight time.
    t.tm_isdst = nDST < 0 ? -1 : (nDST > 0 ? 1 : 0);
    return static_cast<long long>(mktime(&t));
}

}  // namespace

namespace kalvix::afx {

void SetWallClockForTesting(WallClock clock)
{
    g_wallClock = clock;
}

// An installed clock must return the same unit and epoch as the fallback; system_clock counts from
// 1970-01-01 UTC as of C++20.
long long WallClockMicroseconds()
{
    if (g_wallClock)
        return g_wallClock();
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace kalvix::afx

// A null pointer is ignored without reading the clock.
void GetLocalTime(SYSTEMTIME* lpSystemTime)
{
    if (lpSystemTime)
        *lpSystemTime = SystemTimeFromMicros(kalvix::afx::WallClockMicroseconds(), true);
}

void GetSystemTime(SYSTEMTIME* lpSystemTime)
{
    if (lpSystemTime)
        *lpSystemTime = SystemTimeFromMicros(kalvix::afx::WallClockMicroseconds(), false);
}

// Converts the fields as they stand, with no time zone shift. The weekday is neither checked nor
// used.
BOOL SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft)
{
    // The null tests must come before the field reads, and the month test before DaysInMonth.
    // Years before 1601 would give a negative count, which a FILETIME cannot hold.
    if (!st || !ft || st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1 ||
        st->wDay > DaysInMonth(st->wYear, st->wMonth) || st->wHour > 23 || st->wMinute > 59 || st->wSecond > 59 ||
        st->wMilliseconds > 999 || st->wYear < 1601)
        return FALSE;
    const long long secs = DaysFromCivil(st->wYear, st->wMonth, st->wDay) * 86400LL + st->wHour * 3600LL +
                           st->wMinute * 60LL + st->wSecond + kFileTimeEpochSeconds;
    // A tick is 100 nanoseconds, so a second is 10000000 ticks and a millisecond 10000: 1601-01-02
    // 00:00:00.001 gives 864000010000.
    const unsigned long long ticks = static_cast<unsigned long long>(secs) * 10000000ULL + st->wMilliseconds * 10000ULL;
    ft->dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
    ft->dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* ft, SYSTEMTIME* st)
{
    if (!ft || !st)
        return FALSE;
    // The high half is widened before the shift, which would otherwise exceed its 32 bits.
    const unsigned long long ticks = (static_cast<unsigned long long>(ft->dwHighDateTime) << 32) | ft->dwLowDateTime;
    // Counts with the top bit set are refused, the same limit that CTime::IsValidFILETIME applies.
    if (ticks >= 0x8000000000000000ULL)
        return FALSE;
    const long long secs = static_cast<long long>(ticks / 10000000ULL) - kFileTimeEpochSeconds;
    // Rounds down for moments before 1970: second -1 gives day -1 with 86399 seconds left, so
    // 1969-12-31 23:59:59.
    const long long days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
    const long long rem = secs - days * 86400;
    int y, m, d;
    CivilFromDays(days, y, m, d);
    st->wYear = static_cast<WORD>(y);
    st->wMonth = static_cast<WORD>(m);
    st->wDay = static_cast<WORD>(d);
    st->wDayOfWeek = static_cast<WORD>(((days % 7) + 7 + 4) % 7);
    st->wHour = static_cast<WORD>(rem / 3600);
    st->wMinute = static_cast<WORD>(rem / 60 % 60);
    st->wSecond = static_cast<WORD>(rem % 60);
    // Taken from the tick count itself, since secs has already lost the fraction; anything finer
    // than a millisecond is dropped.
    st->wMilliseconds = static_cast<WORD>((ticks / 10000ULL) % 1000ULL);
    return TRUE;
}

// ------------------------------------------------------------ CTimeSpan

CTimeSpan::CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
    : m_timeSpan(nSecs + 60LL * (nMins + 60LL * (nHours + 24LL * lDays)))
{}

// Days are printed unpadded and the other parts as two-digit remainders: 93784 seconds with "%D
// %H:%M:%S" gives "1 02:03:04". In a negative span each nonzero part carries its own sign, so -90
// seconds with "%M:%S" gives "-1:-30".
CString CTimeSpan::Format(LPCTSTR pszFormat) const
{
    CString out;
    if (!pszFormat)
        return out;
    for (const char* p = pszFormat; *p; ++p) {
        // A lone percent sign at the end is copied as text; testing p[1] here keeps the step below
        // from moving onto the terminator and past it.
        if (*p != '%' || !p[1]) {
            out += *p;
            continue;
        }
        CString part;
        switch (*++p) {
        case '%':
            out += '%';
            continue;
        case 'D':
            part.Format("%lld", GetDays());
            break;
        case 'H':
            part.Format("%02d", GetHours());
            break;
        case 'M':
            part.Format("%02d", GetMinutes());
            break;
        case 'S':
            part.Format("%02d", GetSeconds());
            break;
        // Unknown conversions are copied through with their percent sign; continue goes on to the
        // next character of the loop and skips the append after the switch.
        default:
            out += '%';
            out += *p;
            continue;
        }
        out += part;
    }
    return out;
}

// ------------------------------------------------------------ CTime

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST)
{
    // The day is checked only against 31, not against the month's length, because mktime
    // normalizes the rest.
    if (nYear < 1900 || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31 || nHour < 0 || nHour > 23 || nMin < 0 ||
        nMin > 59 || nSec < 0 || nSec > 59)
        AfxThrowInvalidArgException();
    m_time = LocalTimeToUnix(nYear, nMonth, nDay, nHour, nMin, nSec, nDST);
}

// Milliseconds and the weekday are dropped, and bad fields throw as in the constructor this
// delegates to.
CTime::CTime(const SYSTEMTIME& st, int nDST)
    : CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, nDST)
{}

// Both sides count UTC, so the daylight-saving argument is not used. The fraction of a second is
// cut from the 1601-based count, which rounds down even before 1970. The range is not checked
// here; IsValidFILETIME does that.
CTime::CTime(const FILETIME& ft, int)
{
    const unsigned long long ticks = (static_cast<unsigned long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    m_time = static_cast<long long>(ticks / 10000000ULL) - kFileTimeEpochSeconds;
}

CTime CTime::GetCurrentTime()
{
    const long long us = kalvix::afx::WallClockMicroseconds();
    // Rounds down exactly as SystemTimeFromMicros does, so both report the same second for times
    // before 1970.
    return CTime(us >= 0 ? us / 1000000 : -((-us + 999999) / 1000000));
}

BOOL CTime::IsValidFILETIME(const FILETIME& ft)
{
    const unsigned long long ticks = (static_cast<unsigned long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    return ticks < 0x8000000000000000ULL;
}

// Fills the caller's buffer, so no static storage is shared between threads. Returns null for a
// null buffer or when the year does not fit in struct tm.
struct tm* CTime::GetLocalTm(struct tm* ptm) const
{
    if (!ptm)
        return nullptr;
    const time_t t = static_cast<time_t>(m_time);
    return localtime_r(&t, ptm);
}

// Defines one getter whose EXPR reads the local t declared in the body. Each call repeats the
// whole local-time conversion and gives -1 when it fails; GetAsSystemTime fetches all the parts
// with one conversion.
#define AFX_CTIME_PART(NAME, EXPR)                                                                                     \
    int CTime::NAME() const                                                                                            \
    {                                                                                                                  \
        struct tm t;                                                                                                   \
        if (!GetLocalTm(&t))                                                                                           \
            return -1;                                                                                                 \
        return EXPR;                                                                                                   \
    }
AFX_CTIME_PART(GetYear, t.tm_year + 1900)
AFX_CTIME_PART(GetMonth, t.tm_mon + 1)
AFX_CTIME_PART(GetDay, t.tm_mday)
AFX_CTIME_PART(GetHour, t.tm_hour)
AFX_CTIME_PART(GetMinute, t.tm_min)
AFX_CTIME_PART(GetSecond, t.tm_sec)
AFX_CTIME_PART(GetDayOfWeek, t.tm_wday + 1)
#undef AFX_CTIME_PART

BOOL CTime::GetAsSystemTime(SYSTEMTIME& st) const
{
    struct tm t;
    // On failure st is left untouched.
    if (!GetLocalTm(&t))
        return FALSE;
    st.wYear = static_cast<WORD>(t.tm_year + 1900);
    st.wMonth = static_cast<WORD>(t.tm_mon + 1);
    // Keeps 0 = Sunday as SYSTEMTIME expects, one less than GetDayOfWeek returns.
    st.wDayOfWeek = static_cast<WORD>(t.tm_wday);
    st.wDay = static_cast<WORD>(t.tm_mday);
    st.wHour = static_cast<WORD>(t.tm_hour);
    st.wMinute = static_cast<WORD>(t.tm_min);
    st.wSecond = static_cast<WORD>(t.tm_sec);
    st.wMilliseconds = 0;
    return TRUE;
}

CString CTime::Format(LPCTSTR pszFormat) const
{
    struct tm t;
    if (!GetLocalTm(&t))
        return CString();
    return StrFTime(pszFormat, t);
}


// ------------------------------------------------------------ COleDateTime

double COleDateTime::DoubleFromDate(DATE dt)
{
    if (dt >= 0)
        return dt;
    // Negative dates keep the time of day as a positive fraction after the
    // (negative) whole day: -1.25 is day -1 at 06:00, i.e. -0.75 linear.
    const double whole = std::ceil(dt);
    // Mirrors the fraction around the whole day. Between -1 and 0 the whole part is zero, so -0.25
    // and 0.25 both mean 06:00 on 1899-12-30.
    return whole + (whole - dt);
}

// Inverse of DoubleFromDate: -0.75 has floor -1 and fraction 0.25, giving -1.25.
DATE COleDateTime::DateFromDouble(double d)
{
    if (d >= 0)
        return d;
    const double whole = std::floor(d);
    const double frac = d - whole;
    return frac == 0.0 ? whole : whole - frac;
}

// An out-of-range value or NaN is kept in m_dt, and only the status marks it as invalid.
COleDateTime::COleDateTime(DATE dtSrc) : m_dt(dtSrc)
{
    if (!(dtSrc >= kMinDate && dtSrc <= kMaxDate + 1.0))
        m_status = invalid;
}

COleDateTime::COleDateTime(long long timeSrc)
{
    const time_t t = static_cast<time_t>(timeSrc);
    struct tm tmv;
    if (!localtime_r(&t, &tmv)) {
        m_status = invalid;
        return;
    }
    // SetDateTime also sets the final status, so a local year outside 100..9999 ends up invalid.
    SetDateTime(tmv.tm_year + 1900, tmv.tm_mon + 1, tmv.tm_mday, tmv.tm_hour, tmv.tm_min, tmv.tm_sec);
}

COleDateTime::COleDateTime(const SYSTEMTIME& st)
{
    SetDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
}

COleDateTime::COleDateTime(const FILETIME& ft)
{
    // Must come first, because the CTime constructor used next converts any tick count without
    // checking it.
    if (!CTime::IsValidFILETIME(ft)) {
        m_status = invalid;
        return;
    }
    *this = COleDateTime(CTime(ft).GetTime());
}

COleDateTime::COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec)
{
    SetDateTime(nYear, nMonth, nDay, nHour, nMin, nSec);
}

// Goes through GetLocalTime, so an installed clock applies here too; milliseconds are lost in the
// conversion.
COleDateTime COleDateTime::GetCurrentTime()
{
    SYSTEMTIME st;
    GetLocalTime(&st);
    return COleDateTime(st);
}

int COleDateTime::SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec)
{
    // The month test must come before DaysInMonth. On failure any earlier value is replaced by
    // 0.0, not kept.
    if (nYear < 100 || nYear > 9999 || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > DaysInMonth(nYear, nMonth) ||
        nHour < 0 || nHour > 23 || nMin < 0 || nMin > 59 || nSec < 0 || nSec > 59) {
        m_dt = 0.0;
        m_status = invalid;
        return 1;
    }
    const long long nDate =
        DaysFromCivil(nYear, static_cast<unsigned>(nMonth), static_cast<unsigned>(nDay)) - kOleEpochDays;
    const double dblTime = (nHour * 3600.0 + nMin * 60.0 + nSec) / 86400.0;
    // Before the epoch the time is subtracted to match the stored form: 1899-12-29 06:00 is -1 -
    // 0.25 = -1.25. Adding it would give -0.75, which reads as 18:00 on the 30th.
    m_dt = static_cast<double>(nDate) + (nDate >= 0 ? dblTime : -dblTime);
    m_status = valid;
    return 0;
}

// Any status other than valid gives -1, as does a value outside the range PartsFromDate accepts.
#define AFX_OLE_PART(NAME, FIELD)                                                                                      \
    int COleDateTime::NAME() const                                                                                     \
    {                                                                                                                  \
        OleParts p;                                                                                                    \
        if (m_status != valid || !PartsFromDate(m_dt, p))                                                              \
            return -1;                                                                                                 \
        return p.FIELD;                                                                                                \
    }
AFX_OLE_PART(GetYear, year)
AFX_OLE_PART(GetMonth, month)
AFX_OLE_PART(GetDay, day)
AFX_OLE_PART(GetHour, hour)
AFX_OLE_PART(GetMinute, minute)
AFX_OLE_PART(GetSecond, second)
AFX_OLE_PART(GetDayOfWeek, dayOfWeek)
AFX_OLE_PART(GetDayOfYear, dayOfYear)
#undef AFX_OLE_PART

bool COleDateTime::GetAsSystemTime(SYSTEMTIME& st) const
{
    OleParts p;
    if (m_status != valid || !PartsFromDate(m_dt, p))
        return false;
    st.wYear = static_cast<WORD>(p.year);
    st.wMonth = static_cast<WORD>(p.month);
    st.wDay = static_cast<WORD>(p.day);
    st.wDayOfWeek = static_cast<WORD>(p.dayOfWeek - 1);
    st.wHour = static_cast<WORD>(p.hour);
    st.wMinute = static_cast<WORD>(p.minute);
    st.wSecond = static_cast<WORD>(p.second);
    st.wMilliseconds = 0;
    return true;
}

bool COleDateTime::ParseDateTime(LPCTSTR lpszDate)
{
    // Each form: the scanf pattern and where its numbers go
    // (0 year, 1 month, 2 day, 3 hour, 4 minute, 5 second).
    struct Form
    {
        const char* pattern;
        // Numbers the pattern must yield; it also picks the sscanf call below. The %n is not
        // included, as sscanf leaves it out of its return value.
        int count;
        int order[6];
    };
    // The %d conversions read decimal, so "08" is eight, and the space in a pattern matches any
    // run of white space, even none.
    static const Form forms[] = {
        {"%d-%d-%d %d:%d:%d%n", 6, {0, 1, 2, 3, 4, 5}},
        {"%d-%d-%d %d:%d%n", 5, {0, 1, 2, 3, 4}},
        {"%d-%d-%d%n", 3, {0, 1, 2}},
        {"%d/%d/%d %d:%d:%d%n", 6, {1, 2, 0, 3, 4, 5}},
        {"%d/%d/%d %d:%d%n", 5, {1, 2, 0, 3, 4}},
        {"%d/%d/%d%n", 3, {1, 2, 0}},
        {"%d:%d:%d%n", 3, {3, 4, 5}},
        {"%d:%d%n", 2, {3, 4}},
    };
    if (lpszDate) {
        for (const Form& f : forms) {
            int n[6] = {};
            // Stays -1 unless scanning reaches the %n at the end of the pattern.
            int consumed = -1;
            int got = 0;
            // %n writes to the next pointer in the argument list, so each count needs its own call
            // with &consumed straight after its numbers.
            switch (f.count) {
            case 6:
                got = std::sscanf(lpszDate, f.pattern, &n[0], &n[1], &n[2], &n[3], &n[4], &n[5], &consumed);
                break;
            case 5:
                got = std::sscanf(lpszDate, f.pattern, &n[0], &n[1], &n[2], &n[3], &n[4], &consumed);
                break;
            case 3:
                got = std::sscanf(lpszDate, f.pattern, &n[0], &n[1], &n[2], &consumed);
                break;
            case 2:
                got = std::sscanf(lpszDate, f.pattern, &n[0], &n[1], &consumed);
                break;
            default:
                break;
            }
            // The pattern must use up the whole text: "10:20:30" also yields two numbers for
            // "%d:%d", but ":30" is left over, so that form is refused.
            if (got != f.count || consumed < 0 || lpszDate[consumed] != '\0')
                continue;
            // Parts a form lacks keep these defaults, so a bare time lands on day zero: "18:00" is
            // stored as 0.75. For "03/04/2024" the order {1, 2, 0} puts 3 in the month, 4 in the
            // day and 2024 in the year.
            int parts[6] = {1899, 12, 30, 0, 0, 0};
            for (int i = 0; i < f.count; ++i)
                parts[f.order[i]] = n[i];
            if (SetDateTime(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]) == 0)
                return true;
            // The shape matched but a part was out of range. No other pattern has the same
            // separators, so the search ends here.
            break;
        }
    }
    // Null text, unmatched text and out-of-range parts all end here, and the previous value is
    // lost.
    m_dt = 0.0;
    m_status = invalid;
    return false;
}

CString COleDateTime::Format(LPCTSTR pFormat) const
{
    // Tested before the validity check, which would otherwise report a null value as invalid.
    if (m_status == null)
        return CString();
    OleParts p;
    if (m_status != valid || !PartsFromDate(m_dt, p))
        return CString("Invalid DateTime");
    const struct tm t = TmFromParts(p);
    return StrFTime(pFormat, t);
}

CString COleDateTime::Format() const
{
    return Format("%m/%d/%Y %H:%M:%S");
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& span) const
{
    COleDateTime r;
    if (m_status != valid || span.GetStatus() != COleDateTimeSpan::valid) {
        // Null takes precedence over invalid when the operands differ, and an error status turns
        // into invalid.
        r.m_status = (m_status == null || span.GetStatus() == COleDateTimeSpan::null) ? null : invalid;
        return r;
    }
    // Adds on the linear scale, as the stored form runs backwards within negative days: -1.25 plus
    // half a day is -0.75 + 0.5 = -0.25, stored as -1.75, or 1899-12-29 18:00. The DATE
    // constructor marks a result outside the range as invalid.
    r = COleDateTime(DateFromDouble(DoubleFromDate(m_dt) + span.m_span));
    return r;
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& span) const
{
    // Negation keeps the span's status, so a null or invalid span still reaches the checks in
    // operator+.
    return *this + (-span);
}

COleDateTime& COleDateTime::operator+=(const COleDateTimeSpan& span)
{
    // If either operand is not valid, this object is overwritten with 0.0 and the resulting
    // status.
    return *this = *this + span;
}
COleDateTime& COleDateTime::operator-=(const COleDateTimeSpan& span)
{
    return *this = *this - span;
}

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& date) const
{
    COleDateTimeSpan r;
    if (m_status != valid || date.m_status != valid) {
        r.SetStatus((m_status == null || date.m_status == null) ? COleDateTimeSpan::null : COleDateTimeSpan::invalid);
        return r;
    }
    // Subtracts linear values: 1.0 minus -1.25 gives 1.75 days, while the raw doubles would give
    // 2.25.
    r.m_span = DoubleFromDate(m_dt) - DoubleFromDate(date.m_dt);
    return r;
}

// ------------------------------------------------------------ COleDateTimeSpan

void COleDateTimeSpan::SetDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
{
    // Parts are not range-checked and simply add up: 1 day and 36 hours make 2.5 days. Dividing by
    // 60.0 keeps the fractions that integer division would lose.
    m_span = lDays + (nHours + (nMins + nSecs / 60.0) / 60.0) / 24.0;
    m_status = valid;
}

namespace {
// The four getters below share this rounding, so their parts agree: 59.6 seconds reads as 1 minute
// 0 seconds, and 8 hours does not slip to 7:59:59.
long long SpanSeconds(double span)
{
    return std::llround(span * 86400.0);
}
}  // namespace

// This getter and the three after it truncate toward zero and ignore the status, so parts of a
// negative span are negative: -1.5 days gives -1 day and -12 hours.
LONG COleDateTimeSpan::GetDays() const
{
    return static_cast<LONG>(SpanSeconds(m_span) / 86400);
}
LONG COleDateTimeSpan::GetHours() const
{
    return static_cast<LONG>(SpanSeconds(m_span) / 3600 % 24);
}
LONG COleDateTimeSpan::GetMinutes() const
{
    return static_cast<LONG>(SpanSeconds(m_span) / 60 % 60);
}
LONG COleDateTimeSpan::GetSeconds() const
{
    return static_cast<LONG>(SpanSeconds(m_span) % 60);
}

COleDateTimeSpan COleDateTimeSpan::operator+(const COleDateTimeSpan& o) const
{
    // The sum is stored even when the status set below is not valid.
    COleDateTimeSpan r(m_span + o.m_span);
    if (m_status != valid || o.m_status != valid)
        r.m_status = (m_status == null || o.m_status == null) ? null : invalid;
    return r;
}

COleDateTimeSpan COleDateTimeSpan::operator-(const COleDateTimeSpan& o) const
{
    return *this + (-o);
}

COleDateTimeSpan COleDateTimeSpan::operator-() const
{
    COleDateTimeSpan r(-m_span);
    // The constructor leaves the new span valid, so the status has to be copied over.
    r.m_status = m_status;
    return r;
}

// ------------------------------------------------------------ archive forms

CArchive& operator<<(CArchive& ar, const CTime& t)
{
    // The width and signedness must match what the reader below extracts, or stored archives can
    // no longer be read.
    return ar << static_cast<long long>(t.GetTime());
}

CArchive& operator>>(CArchive& ar, CTime& t)
{
    long long v;
    ar >> v;
    t = CTime(v);
    return ar;
}

CArchive& operator<<(CArchive& ar, const CTimeSpan& t)
{
    return ar << static_cast<long long>(t.GetTimeSpan());
}

CArchive& operator>>(CArchive& ar, CTimeSpan& t)
{
    long long v;
    ar >> v;
    t = CTimeSpan(v);
    return ar;
}

CArchive& operator<<(CArchive& ar, const COleDateTime& t)
{
    // The status goes first, and the reader depends on that order.
    ar << static_cast<int>(t.m_status);
    return ar << t.m_dt;
}

CArchive& operator>>(CArchive& ar, COleDateTime& t)
{
    int status;
    ar >> status;
    ar >> t.m_dt;
    // The stored number is checked before the cast, so an unknown status loads as invalid. The
    // date itself is taken as read, and PartsFromDate checks its range when parts are needed.
    t.m_status =
        (status >= -1 && status <= 2) ? static_cast<COleDateTime::DateTimeStatus>(status) : COleDateTime::invalid;
    return ar;
}

CArchive& operator<<(CArchive& ar, const COleDateTimeSpan& t)
{
    ar << static_cast<int>(t.m_status);
    return ar << t.m_span;
}

CArchive& operator>>(CArchive& ar, COleDateTimeSpan& t)
{
    int status;
    ar >> status;
    ar >> t.m_span;
    // The span's enum has no error value, so the accepted range starts at 0 and a stored -1 loads
    // as invalid.
    t.m_status = (status >= 0 && status <= 2) ? static_cast<COleDateTimeSpan::DateTimeSpanStatus>(status)
                                              : COleDateTimeSpan::invalid;
    return ar;
}
