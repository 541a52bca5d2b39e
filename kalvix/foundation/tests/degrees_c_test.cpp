/*
 * Pins the temperature value type and its free helpers: conversion by unit code, rounding,
 * comparison, arithmetic, the archived form and the internal limit that goes with a logger type.
 * Values go in with a unit code, 1 for Celsius, and are mostly read back in Celsius to show what
 * was kept. The cases share no state, so their order does not matter.
 */
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/logger_temperature_limit.h"

#include "kalvix/foundation/tests/archive_bytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace degrees_c_test {

namespace {

TEST(DegreesC, UnitCodes)
{
    EXPECT_DOUBLE_EQ(CDegreesC(212, 0).GetCelsius(), 100.0);
    EXPECT_DOUBLE_EQ(CDegreesC(212, 7).GetCelsius(), 100.0);  // any code but 1 is Fahrenheit
    EXPECT_DOUBLE_EQ(CDegreesC(212, 1).GetCelsius(), 212.0);
    const CDegreesC boiling(100, kUnitCelsius);
    EXPECT_DOUBLE_EQ(boiling.GetValue(1), 100.0);
    EXPECT_DOUBLE_EQ(boiling.GetValue(0), 212.0);
    EXPECT_DOUBLE_EQ(boiling.GetFahrenheit(), 212.0);
    // The second argument says whether the offset of 32 applies. With 0 a step of 10 C is 10 * 1.8
    // = 18 F; with 1, -40 C is -72 + 32 = -40 F.
    EXPECT_DOUBLE_EQ(CelsiusToFahrenheit(10, 0), 18.0);  // a difference
    EXPECT_DOUBLE_EQ(FahrenheitToCelsius(18, 0), 10.0);
    EXPECT_DOUBLE_EQ(CelsiusToFahrenheit(-40, 1), -40.0);
}

TEST(DegreesC, RoundedValueHalfAwayFromZero)
{
    struct {
        double celsius;
        double expected;
    } const cases[] = {{2.5, 3}, {-2.5, -3}, {2.4999, 2}, {-0.4, 0}, {0.5, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(CDegreesC(c.celsius, 1).GetRoundedValue(1), c.expected) << c.celsius;
    // Conversion comes before rounding: 37.5 C is 99.5 F, which rounds to 100. Rounding first
    // would give 38 C, or 100.4 F.
    EXPECT_EQ(CDegreesC(37.5, 1).GetRoundedValue(0), 100.0);  // 99.5 F
}

TEST(DegreesC, TolerantEqualityExactOrdering)
{
    const CDegreesC a(100.0, 1);
    const CDegreesC b(100.00000005, 1);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(b > a);  // equal and greater at once
    EXPECT_FALSE(a != b);
    // A gap of 5e-8 still counts as equal and one of 2e-7 does not, so the tolerance lies between
    // the two.
    const CDegreesC c(100.0000002, 1);
    EXPECT_FALSE(a == c);
    EXPECT_TRUE(a != c);
    EXPECT_TRUE(a <= b);
    // False although a == b holds: the orderings ignore the tolerance, so >= must not be rewritten
    // in terms of ==.
    EXPECT_FALSE(a >= b);

    CDegreesC sum = a + CDegreesC(5, 1);
    EXPECT_DOUBLE_EQ(sum.GetCelsius(), 105.0);
    // Both operators work on the Celsius numbers: 105 - 10 = 95, then 95 * 2 = 190.
    sum -= CDegreesC(10, 1);
    sum *= CDegreesC(2, 1);
    EXPECT_DOUBLE_EQ(sum.GetCelsius(), 190.0);
    EXPECT_DOUBLE_EQ((sum / CDegreesC(4, 1)).GetCelsius(), 47.5);
}

TEST(DegreesC, TemperatureDifferenceMatchesFahrenheitDisplay)
{
    const double d = CalcTemperatureDifference(100.03, 20.0225);
    EXPECT_NEAR(d, 80.03153, 1e-5);
    EXPECT_DOUBLE_EQ(CalcTemperatureDifference(20.0225, 100.03), -d);
    // Shown in Fahrenheit with one decimal the difference is 144.1, the
    // difference of 212.1 and 68.0 as shown; the plain difference shows 144.0.
    const auto oneDecimal = [](double x) { return std::round(x * 10.0) / 10.0; };
    EXPECT_DOUBLE_EQ(oneDecimal(d * 1.8), 144.1);
    EXPECT_DOUBLE_EQ(oneDecimal(CelsiusToFahrenheit(100.03, 1)) - oneDecimal(CelsiusToFahrenheit(20.0225, 1)),
                     144.1);
    // The plain difference is 80.0075 * 1.8 = 144.0135, while the adjusted one is 80.03153 * 1.8 =
    // 144.0568, which explains the different last digit.
    EXPECT_DOUBLE_EQ(oneDecimal((100.03 - 20.0225) * 1.8), 144.0);
    EXPECT_DOUBLE_EQ(CalcTemperatureDifference(250, 100), 150.0);
    EXPECT_DOUBLE_EQ(CalcTemperatureDifference(20, 20), 0.0);
}

TEST(DegreesC, ArchiveFieldIsCelsiusDouble)
{
    const auto bytes = ArchiveBytes([](CArchive& ar) { ar << CDegreesC(212, 0); });
    ASSERT_EQ(bytes.size(), 8u);
    double stored = 0;
    std::memcpy(&stored, bytes.data(), 8);
    EXPECT_DOUBLE_EQ(stored, 100.0);
    // The memcpy above follows the byte order of the host; comparing the raw bytes fixes the order
    // in the file as well.
    EXPECT_EQ(bytes, (std::vector<BYTE>{0, 0, 0, 0, 0, 0, 0x59, 0x40}));
    CDegreesC back;
    ReadArchiveBytes(bytes, [&](CArchive& ar) { ar >> back; });
    EXPECT_DOUBLE_EQ(back.GetCelsius(), 100.0);
}

TEST(DegreesC, ALoggersInternalLimitFollowsItsTypeAndVariant)
{
    struct Case {
        int type;
        int variant;
        double limit;
    };
    // The variant matters for some types only: 15 turns type 15 from 85 to 115, but leaves type 10
    // at 85 and type 22 at 70. Type 9 has 115 even with variant 0.
    const Case cases[] = {
        {9, 0, 115.0},  {15, 15, 115.0}, {23, 15, 115.0}, {26, 15, 115.0}, {15, 0, 85.0}, {26, 3, 85.0},
        {10, 15, 85.0}, {16, 0, 85.0},   {20, 0, 85.0},   {24, 0, 85.0},   {25, 0, 85.0}, {21, 0, 70.0},
        {22, 15, 70.0}, {8, 0, 70.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(InternalTemperatureLimitCelsius(c.type, c.variant), c.limit) << c.type << "/" << c.variant;
        // At the limit is still within it; a tenth above is not.
        EXPECT_TRUE(IsInternalTemperatureWithinLimit(CDegreesC(c.limit, kUnitCelsius), c.type, c.variant));
        EXPECT_FALSE(IsInternalTemperatureWithinLimit(CDegreesC(c.limit + 0.1, kUnitCelsius), c.type, c.variant));
    }
}

} // namespace

}  // namespace degrees_c_test
