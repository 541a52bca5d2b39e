#include "kalvix/foundation/milliseconds.h"

#include "platform/afx/archive.h"
#include "platform/afx/datetime.h"

IMPLEMENT_DYNAMIC(CMilliseconds, CObject)

namespace {
constexpr __int64 kSecond = 1000;
constexpr __int64 kMinute = 60000;
constexpr __int64 kHour = 3600000;
constexpr __int64 kDay = 86400000;
} // namespace

CMilliseconds::CMilliseconds(int hours, int minutes, int seconds, int milliseconds)
{
    Set(hours, minutes, seconds, milliseconds);
}

void CMilliseconds::Set(int seconds, int milliseconds)
{
    m_count = milliseconds + static_cast<__int64>(seconds) * kSecond;
}

void CMilliseconds::Set(int minutes, int seconds, int milliseconds)
{
    m_count = milliseconds + static_cast<__int64>(seconds) * kSecond
              + static_cast<__int64>(minutes) * kMinute;
}

void CMilliseconds::Set(int hours, int minutes, int seconds, int milliseconds)
{
    m_count = milliseconds + static_cast<__int64>(seconds) * kSecond
              + static_cast<__int64>(minutes) * kMinute + static_cast<__int64>(hours) * kHour;
}

void CMilliseconds::Set(int days, int hours, int minutes, int seconds, int milliseconds)
{
    m_count = static_cast<__int64>(days) * kDay + milliseconds
              + static_cast<__int64>(seconds) * kSecond + static_cast<__int64>(minutes) * kMinute
              + static_cast<__int64>(hours) * kHour;
}

void CMilliseconds::SetMillisecondsFromDouble(double count)
{
    m_count = static_cast<__int64>(count);
}

void CMilliseconds::SetSeconds(double seconds)
{
    m_count = static_cast<__int64>(seconds * 1000.0);
}

void CMilliseconds::SetHours(int hours) { m_count = static_cast<__int64>(hours) * kHour; }
void CMilliseconds::SetMinutes(int minutes) { m_count = static_cast<__int64>(minutes) * kMinute; }
void CMilliseconds::SetWholeSeconds(int seconds) { m_count = static_cast<__int64>(seconds) * kSecond; }

void CMilliseconds::SplitDays(int& days, int& hours, int& minutes, int& seconds, int& milliseconds) const
{
    days = static_cast<int>(m_count / kDay);
    const __int64 rest = m_count % kDay;
    hours = static_cast<int>(rest / kHour);
    minutes = static_cast<int>(rest % kHour / kMinute);
    seconds = static_cast<int>(rest % kMinute / kSecond);
    milliseconds = static_cast<int>(rest % kSecond);
}

void CMilliseconds::SplitHours(int& hours, int& minutes, int& seconds, int& milliseconds) const
{
    hours = static_cast<int>(m_count / kHour);
    minutes = static_cast<int>(m_count % kHour / kMinute);
    seconds = static_cast<int>(m_count % kMinute / kSecond);
    milliseconds = static_cast<int>(m_count % kSecond);
}

void CMilliseconds::SplitMinutes(int& minutes, int& seconds, int& milliseconds) const
{
    minutes = static_cast<int>(m_count / kMinute);
    seconds = static_cast<int>(m_count % kMinute / kSecond);
    milliseconds = static_cast<int>(m_count % kSecond);
}

void CMilliseconds::SplitSeconds(int& seconds, int& milliseconds) const
{
    seconds = static_cast<int>(m_count / kSecond);
    milliseconds = static_cast<int>(m_count % kSecond);
}

bool CMilliseconds::IsMultipleOf(const CMilliseconds& step) const
{
    if (m_count == 0 || m_count == step.m_count)
        return true;
    return m_count % step.m_count == 0;
}

void CMilliseconds::RoundToMultiple(const CMilliseconds& step, int mode)
{
    const __int64 s = step.m_count;
    if (m_count == 0 || m_count == s)
        return;
    const __int64 q = m_count / s;
    const __int64 r = m_count % s;
    if (r == 0)
        return;
    if (q == 0)
        m_count = s;
    if (mode == 0) {
        m_count = q * s;
    } else if (mode == 1) {
        m_count = (q + 1) * s;
    } else {
        const __int64 lower = q * s;
        const __int64 upper = (q + 1) * s;
        const __int64 d1 = m_count - lower;
        const __int64 d2 = upper - m_count;
        m_count = (d2 >= d1) ? lower : upper;
    }
}

void CMilliseconds::RoundToSecond(int mode)
{
    if (m_count == 0)
        return;
    const __int64 r = m_count % kSecond;
    if (r == 0)
        return;
    if (mode == 0)
        m_count -= r;
    else if (mode == 1)
        m_count = m_count - r + kSecond;
    else
        m_count = (r >= 500) ? m_count - r + kSecond : m_count - r;
}

CArchive& operator<<(CArchive& ar, const CMilliseconds& value)
{
    return ar << static_cast<long long>(value.GetMilliseconds());
}

CArchive& operator>>(CArchive& ar, CMilliseconds& value)
{
    long long count = 0;
    ar >> count;
    value.SetMilliseconds(count);
    return ar;
}

__int64 CalcGreatestCommonDivisor(const CMilliseconds& a, const CMilliseconds& b)
{
    __int64 smaller = a < b ? a.GetMilliseconds() : b.GetMilliseconds();
    __int64 larger = a < b ? b.GetMilliseconds() : a.GetMilliseconds();
    if (smaller == 0 || smaller == larger)
        return smaller;
    for (;;) {
        const __int64 r = larger % smaller;
        if (r == 0)
            return smaller;
        larger = smaller;
        smaller = r;
    }
}

__int64 DaysToMilliseconds(double days) { return static_cast<__int64>(days * 86400000.0); }
double HoursToMilliseconds(double hours) { return hours * 60 * 60 * 1000; }
double MinutesToMilliseconds(double minutes) { return minutes * 60 * 1000; }
double SecondsToMilliseconds(double seconds) { return seconds * 1000; }
double MillisecondsToHours(double milliseconds) { return milliseconds / 3600000.0; }
double MillisecondsToMinutes(double milliseconds) { return milliseconds / 60000.0; }
double MillisecondsToSeconds(double milliseconds) { return milliseconds / 1000.0; }
int MillisecondsToWholeHours(int milliseconds) { return milliseconds / 3600000; }
int MillisecondsToWholeMinutes(int milliseconds) { return milliseconds / 60000; }
__int64 MillisecondsToWholeSeconds(int milliseconds) { return milliseconds / 1000; }

void SplitMillisecondsHours(__int64 count, int& hours, int& minutes, int& seconds, int& milliseconds)
{
    CMilliseconds(count).SplitHours(hours, minutes, seconds, milliseconds);
}

COleDateTime MillisecondsToOleDateTime(__int64 count)
{
    COleDateTime value(static_cast<DATE>(static_cast<double>(count) / 86400000.0));
    value.SetStatus(COleDateTime::valid);
    return value;
}

COleDateTimeSpan MillisecondsToOleDateTimeSpan(__int64 count)
{
    COleDateTimeSpan span(static_cast<double>(count) / 86400000.0);
    span.SetStatus(COleDateTimeSpan::valid);
    return span;
}
