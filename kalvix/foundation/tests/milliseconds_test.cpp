/*
 * Pins the results of CMilliseconds, a signed 64-bit count of milliseconds, and of the free
 * conversion functions beside it. The tests build values from literals, run one operation or a
 * short chain, and read the count back through GetMilliseconds. The two rounding tests are tables
 * of value, mode and result, so a new edge case is one more row. The archive test goes through
 * ArchiveBytes and ReadArchiveBytes to fix the stored byte layout and what a failed read leaves
 * behind. No state passes from one test to another.
 */
#include "kalvix/foundation/milliseconds.h"

#include "kalvix/foundation/tests/archive_bytes.h"
#include "platform/afx/datetime.h"
#include "platform/afx/exceptions.h"

#include <gtest/gtest.h>

namespace milliseconds_test {

namespace {

TEST(Milliseconds, ConstructionWithoutOverflow)
{
    EXPECT_EQ(CMilliseconds(1, 2, 3, 4).GetMilliseconds(), 3723004);
    // 1000 hours are 3,600,000,000 ms, beyond the 2,147,483,647 a 32-bit int holds, so the int
    // arguments must be widened before they are multiplied.
    EXPECT_EQ(CMilliseconds(1000, 0, 0, 0).GetMilliseconds(), 3600000000LL);
    CMilliseconds t;
    // The number of arguments picks the largest unit: five start at days (30 * 86,400,000), three
    // at minutes, two at seconds.
    t.Set(30, 0, 0, 0, 0);
    EXPECT_EQ(t.GetMilliseconds(), 2592000000LL);
    t.Set(2, 500);
    EXPECT_EQ(t.GetMilliseconds(), 2500);
    t.Set(40000, 0, 0);
    EXPECT_EQ(t.GetMilliseconds(), 2400000000LL);
    t.SetHours(1000);
    EXPECT_EQ(t.GetMilliseconds(), 3600000000LL);
    t.SetMinutes(-3);
    EXPECT_EQ(t.GetMilliseconds(), -180000);
    t.SetWholeSeconds(3000000);
    EXPECT_EQ(t.GetMilliseconds(), 3000000000LL);
    t.SetSeconds(-1.9999);
    EXPECT_EQ(t.GetMilliseconds(), -1999);  // truncated toward zero
    // A fraction is cut and not rounded: 2.9 gives 2, where rounding would give 3.
    t.SetMillisecondsFromDouble(2.9);
    EXPECT_EQ(t.GetMilliseconds(), 2);
}

TEST(Milliseconds, SplitsCarryTheSign)
{
    int d, h, m, s, ms;
    // One of each unit: 86,400,000 + 3,600,000 + 60,000 + 1,000 + 1.
    const CMilliseconds t(90061001);
    t.SplitDays(d, h, m, s, ms);
    EXPECT_EQ((std::vector<int>{d, h, m, s, ms}), (std::vector<int>{1, 1, 1, 1, 1}));
    // The largest unit asked for takes in all above it and is not wrapped: one day and one hour
    // read as 25 hours, and below as 25 * 60 + 1 = 1501 minutes.
    t.SplitHours(h, m, s, ms);
    EXPECT_EQ((std::vector<int>{h, m, s, ms}), (std::vector<int>{25, 1, 1, 1}));
    t.SplitMinutes(m, s, ms);
    EXPECT_EQ((std::vector<int>{m, s, ms}), (std::vector<int>{1501, 1, 1}));

    // A negative value gives parts that are negative or zero, so they still add up to it: -60,000
    // - 1,000 = -61,000.
    CMilliseconds(-61000).SplitMinutes(m, s, ms);
    EXPECT_EQ((std::vector<int>{m, s, ms}), (std::vector<int>{-1, -1, 0}));
    CMilliseconds(-90061001).SplitDays(d, h, m, s, ms);
    EXPECT_EQ((std::vector<int>{d, h, m, s, ms}), (std::vector<int>{-1, -1, -1, -1, -1}));
    CMilliseconds(-1500).SplitSeconds(s, ms);
    EXPECT_EQ(s, -1);
    EXPECT_EQ(ms, -500);
    SplitMillisecondsHours(3723004, h, m, s, ms);
    EXPECT_EQ((std::vector<int>{h, m, s, ms}), (std::vector<int>{1, 2, 3, 4}));

    EXPECT_EQ(CMilliseconds(-61000).GetMinutes(), -1);
    EXPECT_EQ(CMilliseconds(172800000).GetDays(), 2);
    EXPECT_DOUBLE_EQ(CMilliseconds(5400000).GetHoursAsDouble(), 1.5);
}

TEST(Milliseconds, RoundToMultipleTable)
{
    // Mode 0 rounds down, 1 up and 2 to the nearest multiple of 500. In mode 2, 1250 lies 250
    // above 1000, exactly half, and stays at 1000, while 1251 goes to 1500. A value of 200 is
    // nearer to 0 but becomes 500, so that a time above zero does not vanish; 0 itself stays 0
    // even when rounding up.
    struct {
        long long value;
        int mode;
        long long expected;
    } const cases[] = {
        {1250, 2, 1000},  // a tie goes down
        {1251, 2, 1500}, {1249, 2, 1000},
        {200, 0, 0},      {200, 1, 500},  {200, 2, 500},  // never to 0 unless rounding down
        {1500, 0, 1500},  {1500, 1, 1500}, {500, 2, 500}, {0, 1, 0},
        {1001, 0, 1000},  {1001, 1, 1500},
    };
    for (const auto& c : cases) {
        CMilliseconds t(c.value);
        t.RoundToMultiple(CMilliseconds(500), c.mode);
        EXPECT_EQ(t.GetMilliseconds(), c.expected) << c.value << " mode " << c.mode;
    }
}

TEST(Milliseconds, RoundToSecondTable)
{
    // The modes are those of RoundToMultiple, but a tie goes the other way: 1500 becomes 2000. In
    // mode 2 a negative value loses its remainder whatever its size, so -1700 gives -1000 although
    // -2000 is nearer.
    struct {
        long long value;
        int mode;
        long long expected;
    } const cases[] = {
        {1500, 2, 2000},   // half a second goes up
        {1499, 2, 1000},  {-1500, 2, -1000}, {-1700, 2, -1000},  // negative remainders go down
        {2000, 0, 2000},  {2000, 1, 2000},  {2000, 2, 2000},
        {1001, 1, 2000},  {1999, 0, 1000},  {0, 1, 0},
    };
    for (const auto& c : cases) {
        CMilliseconds t(c.value);
        t.RoundToSecond(c.mode);
        EXPECT_EQ(t.GetMilliseconds(), c.expected) << c.value << " mode " << c.mode;
    }
}

TEST(Milliseconds, ArithmeticComparisonAndDivisors)
{
    CMilliseconds a(7000), b(2000);
    EXPECT_EQ((a + b).GetMilliseconds(), 9000);
    EXPECT_EQ((a - b).GetMilliseconds(), 5000);
    EXPECT_EQ((a / b).GetMilliseconds(), 3);
    EXPECT_EQ((a % b).GetMilliseconds(), 1000);
    // The remainder takes the sign of the dividend and the quotient is cut toward zero: -7000 = -3
    // * 2000 - 1000.
    EXPECT_EQ((CMilliseconds(-7000) % b).GetMilliseconds(), -1000);
    EXPECT_EQ((CMilliseconds(-7000) / b).GetMilliseconds(), -3);
    EXPECT_EQ((-a).GetMilliseconds(), -7000);
    CMilliseconds c(10);
    EXPECT_EQ((c++).GetMilliseconds(), 11);  // both forms give the new value
    EXPECT_EQ((++c).GetMilliseconds(), 12);
    EXPECT_EQ((c--).GetMilliseconds(), 11);
    // The steps build on one another: c is 11 here, becomes 33, and 33 % 10 leaves 3.
    c *= CMilliseconds(3);
    EXPECT_EQ(c.GetMilliseconds(), 33);
    c %= CMilliseconds(10);
    EXPECT_EQ(c.GetMilliseconds(), 3);
    EXPECT_TRUE(CMilliseconds(-1) < CMilliseconds(0));
    EXPECT_TRUE(a >= a);
    EXPECT_TRUE(a != b);

    EXPECT_TRUE(CMilliseconds(3000).IsMultipleOf(CMilliseconds(1000)));
    // Zero counts as a multiple of zero, a case that must be settled before any remainder is
    // taken, since an integer remainder by zero is undefined.
    EXPECT_TRUE(CMilliseconds(0).IsMultipleOf(CMilliseconds(0)));
    EXPECT_TRUE(CMilliseconds(700).IsMultipleOf(CMilliseconds(700)));
    EXPECT_FALSE(CMilliseconds(3001).IsMultipleOf(CMilliseconds(1000)));

    // By remainders: 2500 % 1500 = 1000, 1500 % 1000 = 500, 1000 % 500 = 0, so 500. The order of
    // the arguments makes no difference.
    EXPECT_EQ(CalcGreatestCommonDivisor(CMilliseconds(1500), CMilliseconds(2500)), 500);
    EXPECT_EQ(CalcGreatestCommonDivisor(CMilliseconds(2500), CMilliseconds(1500)), 500);
    // Zero with another value gives 0 here, not the other value as in the usual mathematical
    // definition; a caller that divides by the result has to check for it.
    EXPECT_EQ(CalcGreatestCommonDivisor(CMilliseconds(0), CMilliseconds(2500)), 0);
    EXPECT_EQ(CalcGreatestCommonDivisor(CMilliseconds(700), CMilliseconds(700)), 700);
    EXPECT_EQ(CalcGreatestCommonDivisor(CMilliseconds(1000), CMilliseconds(300)), 100);

    // Not set is a threshold and not one exact value: kTimeNotSet and the largest 64-bit number
    // both count, the value just below kTimeNotSet does not.
    EXPECT_FALSE(CMilliseconds(kTimeNotSet - 1).IsNotSet());
    EXPECT_TRUE(CMilliseconds(kTimeNotSet).IsNotSet());
    EXPECT_TRUE(CMilliseconds(0x7FFFFFFFFFFFFFFFLL).IsNotSet());
}

TEST(Milliseconds, FreeConversions)
{
    EXPECT_EQ(DaysToMilliseconds(1.5), 129600000);
    // This is -0.864 ms, which must become 0 and not -1.
    EXPECT_EQ(DaysToMilliseconds(-0.00000001), 0);  // truncated toward zero
    EXPECT_DOUBLE_EQ(HoursToMilliseconds(0.5), 1800000.0);
    EXPECT_DOUBLE_EQ(MinutesToMilliseconds(2), 120000.0);
    EXPECT_DOUBLE_EQ(SecondsToMilliseconds(1.25), 1250.0);
    EXPECT_DOUBLE_EQ(MillisecondsToHours(5400000), 1.5);
    EXPECT_DOUBLE_EQ(MillisecondsToMinutes(90000), 1.5);
    EXPECT_DOUBLE_EQ(MillisecondsToSeconds(1500), 1.5);
    // One millisecond short of two hours is still one whole hour, on the negative side too.
    EXPECT_EQ(MillisecondsToWholeHours(-7199999), -1);
    EXPECT_EQ(MillisecondsToWholeMinutes(119999), 1);
    EXPECT_EQ(MillisecondsToWholeSeconds(-1999), -1);

    const COleDateTimeSpan span = MillisecondsToOleDateTimeSpan(43200000);
    EXPECT_DOUBLE_EQ(span.GetTotalDays(), 0.5);
    EXPECT_EQ(span.GetStatus(), COleDateTimeSpan::valid);
    // A DATE counts days as a double, so two days and twelve hours make 2.5.
    const COleDateTime when = MillisecondsToOleDateTime(86400000LL * 2 + 43200000);
    EXPECT_DOUBLE_EQ(static_cast<DATE>(when), 2.5);
    EXPECT_EQ(when.GetStatus(), COleDateTime::valid);
}

TEST(Milliseconds, ArchiveFieldIsEightBytesLittleEndian)
{
    // -2 in two's complement is FE followed by seven FF. The second value has eight different
    // bytes, so any change in their order shows.
    const auto bytes = ArchiveBytes([](CArchive& ar) { ar << CMilliseconds(-2) << CMilliseconds(0x0102030405060708LL); });
    EXPECT_EQ(bytes, (std::vector<BYTE>{0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                        0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}));
    CMilliseconds a, b;
    ReadArchiveBytes(bytes, [&](CArchive& ar) { ar >> a >> b; });
    EXPECT_EQ(a.GetMilliseconds(), -2);
    EXPECT_EQ(b.GetMilliseconds(), 0x0102030405060708LL);

    // Seven bytes are a short read.
    const std::vector<BYTE> shortField(bytes.begin(), bytes.begin() + 7);
    // Starts at a value of its own, so that the check at the end can tell an untouched target from
    // one that was partly filled or zeroed.
    CMilliseconds c(99);
    try {
        ReadArchiveBytes(shortField, [&](CArchive& ar) { ar >> c; });
        FAIL() << "a short read must throw";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
        // MFC throws its exceptions as pointers, and the handler that ends one has to release it
        // with Delete.
        e->Delete();
    }
    EXPECT_EQ(c.GetMilliseconds(), 99);
}

} // namespace

}  // namespace milliseconds_test
