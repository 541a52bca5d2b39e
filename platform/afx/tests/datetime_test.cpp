/*
 * Checks date and time values against known day counts, calendar parts and stored bytes. A
 * COleDateTime carries a status beside its number, so the tests look at both and convert in each
 * direction, from parts to day count and back. Conversions based on time_t and FILETIME follow
 * with fixed inputs. One test installs its own clock function to make the current time repeatable
 * and takes it out again at the end.
 */
#include "platform/afx/tests/archive_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace datetime_test {

using namespace afx_test;

// The whole part counts days from 1899-12-30 and the size of the fraction is the time of day, even
// below zero. So -1.25 is one day back plus a quarter of a day, 1899-12-29 06:00, not 18:00 on the
// 28th.
TEST(COleDateTimeTest, DaysSince18991230)
{
    struct Case
    {
        int y, mo, d, h, mi, s;
        double dt;
    };
    const Case cases[] = {
        {1899, 12, 30, 0, 0, 0, 0.0},    {1899, 12, 31, 12, 0, 0, 1.5},      {1900, 1, 1, 0, 0, 0, 2.0},
        {1900, 3, 1, 0, 0, 0, 61.0},     {2000, 1, 1, 6, 0, 0, 36526.25},    {1899, 12, 29, 6, 0, 0, -1.25},
        {1800, 1, 1, 0, 0, 0, -36522.0}, {9999, 12, 31, 0, 0, 0, 2958465.0}, {100, 1, 1, 0, 0, 0, -657434.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        const COleDateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(t.GetStatus(), COleDateTime::valid);
        EXPECT_DOUBLE_EQ(t.m_dt, c.dt);
        const COleDateTime back(c.dt);
        EXPECT_EQ(back.GetYear(), c.y);
        EXPECT_EQ(back.GetMonth(), c.mo);
        EXPECT_EQ(back.GetDay(), c.d);
        EXPECT_EQ(back.GetHour(), c.h);
        EXPECT_EQ(back.GetMinute(), c.mi);
        EXPECT_EQ(back.GetSecond(), c.s);
    }
    EXPECT_EQ(COleDateTime(2024, 2, 29, 0, 0, 0).GetDayOfWeek(), 5);  // a Thursday
    EXPECT_EQ(COleDateTime(2024, 12, 31, 0, 0, 0).GetDayOfYear(), 366);
    // Parts round to the nearest second.
    EXPECT_EQ(COleDateTime(1.0 + 59.9996 / 86400.0).GetSecond(), 0);
    // 59.9996 seconds round up to 60, which has to carry into the minute; cutting off would give
    // minute 0 and second 59.
    EXPECT_EQ(COleDateTime(1.0 + 59.9996 / 86400.0).GetMinute(), 1);
}

TEST(COleDateTimeTest, InvalidPartsAndStatusPropagation)
{
    COleDateTime t;
    EXPECT_EQ(t.GetStatus(), COleDateTime::valid);
    // Each row breaks a single field, such as February 29 in a common year, hour 24, or a year
    // just outside 100 to 9999.
    const int bad[][6] = {{2023, 2, 29, 0, 0, 0}, {2023, 13, 1, 0, 0, 0}, {2023, 1, 0, 0, 0, 0},
                          {2023, 1, 1, 24, 0, 0}, {2023, 1, 1, 0, 60, 0}, {2023, 1, 1, 0, 0, 60},
                          {99, 1, 1, 0, 0, 0},    {10000, 1, 1, 0, 0, 0}};
    for (const auto& b : bad) {
        EXPECT_EQ(t.SetDateTime(b[0], b[1], b[2], b[3], b[4], b[5]), 1);
        EXPECT_EQ(t.GetStatus(), COleDateTime::invalid);
        EXPECT_EQ(t.GetYear(), -1);
        EXPECT_EQ(t.Format("%Y"), "Invalid DateTime");
    }
    EXPECT_EQ(t.SetDate(2024, 2, 29), 0);
    EXPECT_EQ(t.GetStatus(), COleDateTime::valid);

    COleDateTime invalid;
    invalid.SetStatus(COleDateTime::invalid);
    EXPECT_EQ((invalid + COleDateTimeSpan(1.0)).GetStatus(), COleDateTime::invalid);
    // t is valid again after SetDate, so the invalid span can come only from the right operand.
    EXPECT_EQ((t - invalid).GetStatus(), COleDateTimeSpan::invalid);
    COleDateTime null;
    null.SetStatus(COleDateTime::null);
    EXPECT_EQ(null.Format(), "");
    EXPECT_EQ(COleDateTime(1e9).GetStatus(), COleDateTime::invalid);
}

// Below zero the stored numbers can't be added directly: -1.75 + 0.5 would be -1.25, which is
// 06:00 on the same day and earlier than the start. On a straight time scale -1.75 is -0.25, and
// adding 0.5 gives the expected 0.25.
TEST(COleDateTimeTest, ArithmeticAcrossTheEpochAndFormatting)
{
    const COleDateTime a(1899, 12, 29, 18, 0, 0);  // stored as -1.75
    EXPECT_DOUBLE_EQ(a.m_dt, -1.75);
    const COleDateTime b = a + COleDateTimeSpan(0, 12, 0, 0);
    EXPECT_DOUBLE_EQ(b.m_dt, 0.25);  // 1899-12-30 06:00
    EXPECT_DOUBLE_EQ((b - a).GetTotalHours(), 12.0);
    EXPECT_TRUE(a < b);
    const COleDateTime c = b - COleDateTimeSpan(1, 0, 0, 0);
    EXPECT_DOUBLE_EQ(c.m_dt, -1.25);

    const COleDateTimeSpan span(2, 3, 4, 5);
    EXPECT_EQ(span.GetDays(), 2);
    EXPECT_EQ(span.GetHours(), 3);
    EXPECT_EQ(span.GetMinutes(), 4);
    EXPECT_EQ(span.GetSeconds(), 5);

    const COleDateTime d(2021, 7, 4, 9, 5, 3);
    EXPECT_EQ(d.Format("%Y-%m-%d %H:%M:%S"), "2021-07-04 09:05:03");
    EXPECT_EQ(d.Format(), "07/04/2021 09:05:03");
}

// A time without a date lands on day zero, so 12:00 is 0.5. Text left over after a complete date
// fails the whole parse.
TEST(COleDateTimeTest, ParseDateTime)
{
    struct Case
    {
        const char* text;
        bool ok;
        double dt;
    };
    const Case cases[] = {
        {"2000-01-01 06:00:00", true, 36526.25},
        {"2000-01-01 06:00", true, 36526.25},
        {"2000-01-01", true, 36526.0},
        {"01/01/2000 06:00:00", true, 36526.25},
        {"01/01/2000", true, 36526.0},
        {"12:00", true, 0.5},
        {"2000-02-30", false, 0.0},
        {"2000-01-01 x", false, 0.0},
        {"", false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        COleDateTime t;
        EXPECT_EQ(t.ParseDateTime(c.text), c.ok);
        EXPECT_EQ(t.GetStatus(), c.ok ? COleDateTime::valid : COleDateTime::invalid);
        if (c.ok) {
            EXPECT_DOUBLE_EQ(t.m_dt, c.dt);
        }
    }
}

TEST(COleDateTimeTest, ArchiveFormIsStatusThenDouble)
{
    const COleDateTime t(1.5);
    const Bytes bytes = Store([&](CArchive& ar) { ar << t; });
    // Four status bytes, zero for valid, then the double 1.5 (0x3FF8000000000000) with its lowest
    // byte first.
    EXPECT_EQ(bytes, (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}));
    COleDateTime back;
    Load(bytes, [&](CArchive& ar) { ar >> back; });
    EXPECT_EQ(back, t);
}

namespace {
long long FixedNow()
{
    return 1700000000LL * 1000000 + 250000;
}  // 2023-11-14 22:13:20.25 UTC
}  // namespace

TEST(CTimeTest, WallClockSeamAndCalendarParts)
{
    kalvix::afx::SetWallClockForTesting(FixedNow);
    EXPECT_EQ(CTime::GetCurrentTime().GetTime(), 1700000000LL);
    SYSTEMTIME st;
    GetSystemTime(&st);
    EXPECT_EQ(st.wYear, 2023);
    EXPECT_EQ(st.wMonth, 11);
    EXPECT_EQ(st.wDay, 14);
    EXPECT_EQ(st.wHour, 22);
    EXPECT_EQ(st.wMinute, 13);
    EXPECT_EQ(st.wSecond, 20);
    EXPECT_EQ(st.wMilliseconds, 250);
    EXPECT_EQ(st.wDayOfWeek, 2);  // Tuesday
    // The clock is set for the whole process, so it would otherwise stay in force for tests that
    // run later.
    kalvix::afx::SetWallClockForTesting(nullptr);

    const CTime t(2021, 3, 4, 5, 6, 7);
    EXPECT_EQ(t.GetYear(), 2021);
    EXPECT_EQ(t.GetMonth(), 3);
    EXPECT_EQ(t.GetDay(), 4);
    EXPECT_EQ(t.GetHour(), 5);
    EXPECT_EQ(t.GetMinute(), 6);
    EXPECT_EQ(t.GetSecond(), 7);
    EXPECT_EQ(t.Format("%Y%m%d-%H%M%S"), "20210304-050607");
    const CTimeSpan span = CTime(2021, 3, 5, 6, 7, 8) - t;
    EXPECT_EQ(span.GetTotalSeconds(), 86400 + 3661);
    EXPECT_EQ(span.Format("%D d %H:%M:%S"), "1 d 01:01:01");
}

TEST(FileTimeTest, SystemTimeRoundTripFrom1601)
{
    // The third field is the day of the week and the fourth the day of the month, so this is
    // Saturday, January 1.
    SYSTEMTIME st{2000, 1, 6, 1, 12, 30, 15, 125};
    FILETIME ft;
    ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
    const unsigned long long ticks = (static_cast<unsigned long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    // A tick is 100 ns: the large constant is midnight of that day, a second adds 10,000,000 and
    // 125 ms add 1,250,000.
    EXPECT_EQ(ticks, 125911584000000000ULL + (12 * 3600 + 30 * 60 + 15) * 10000000ULL + 1250000ULL);
    SYSTEMTIME back;
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
    EXPECT_EQ(back.wYear, 2000);
    EXPECT_EQ(back.wHour, 12);
    EXPECT_EQ(back.wSecond, 15);
    EXPECT_EQ(back.wMilliseconds, 125);
    EXPECT_EQ(back.wDayOfWeek, 6);  // Saturday
    SYSTEMTIME bad{2001, 2, 0, 29, 0, 0, 0, 0};
    EXPECT_FALSE(SystemTimeToFileTime(&bad, &ft));
    // ft must still hold the first date here, so the failed conversion above may not write to it.
    EXPECT_EQ(CTime(ft).GetTime(), 946729815LL);
}

}  // namespace datetime_test
