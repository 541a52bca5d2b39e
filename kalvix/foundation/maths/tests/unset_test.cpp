// The reserved values as the file formats store them, and where each test
// of them starts: a marker that moved would misread every stored run.
#include "kalvix/foundation/maths/unset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace unset_test {

namespace {

TEST(Unset, MarkersKeepTheirStoredValues)
{
    const struct {
        const char* name;
        double marker;
        double stored;
    } cases[] = {
        {"not set", kUnsetValue, 9e15},
        {"no reading", kUnsetNoReading, 8999999999999990.0},
        {"*BC*", kUnsetBrokenConnection, 8999999999999991.0},
        {"*NC*", kUnsetNotConnected, 8999999999999992.0},
        {"event mark", kUnsetEventMark, 8999999999999993.0},
        {"no value at a time", kUnsetNoValueAtTime, 8999999999999994.0},
        {"*BP*", kUnsetBadProbe, 8999999999999996.0},
        {"*HI*", kUnsetAboveRange, 8999999999999997.0},
        {"*LO*", kUnsetBelowRange, 8999999999999998.0},
        {"gap", kUnsetGap, 8999999999999999.0},
        {"missing reference", kUnsetMissingReference, 8999999999999989.0},
        {"invalid from", kUnsetInvalid, 8999999999999900.0},
        {"unbounded", kUnboundedValue, 8999999999999899.0},
        {"version-4 sample limit", kUnsetLegacySampleLimit, 8.999999999e15},
        {"largest double", kLargestDouble, std::numeric_limits<double>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.marker, c.stored) << c.name;
    EXPECT_EQ(kUnsetTime, std::numeric_limits<long long>::max());
    EXPECT_EQ(kTimeNotSet, 0x7FFFFFFFFFFFFFFELL);
}

TEST(Unset, EachCheckStartsWhereItAlwaysDid)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        bool sample;     // IsUnsetSample
        bool result;     // IsUnsetValue
        bool invalid;    // IsInvalidValue
        bool finite;     // IsValidFiniteValue
    } cases[] = {
        {20.0, false, false, false, true},
        {-273.0, false, false, false, true},
        {kUnboundedValue, false, false, false, true},
        {-kUnboundedValue, false, false, false, true},
        {kUnsetInvalid, false, false, true, false},
        {-kUnsetInvalid, false, false, true, false},
        {kUnsetMissingReference, false, false, true, false},
        {kUnsetNoReading, true, false, true, false},
        {kUnsetEventMark, true, false, true, false},
        {kUnsetBelowRange, true, false, true, false},
        {kUnsetGap, true, true, true, false},
        {kUnsetValue, true, true, true, false},
        {-kUnsetValue, false, false, true, false},
        {inf, true, true, true, false},
        {nan, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(IsUnsetSample(c.value), c.sample);
        EXPECT_EQ(IsUnsetValue(c.value) != 0, c.result);
        EXPECT_EQ(IsInvalidValue(c.value), c.invalid);
        EXPECT_EQ(IsValidValue(c.value), !c.invalid);
        EXPECT_EQ(IsValidFiniteValue(c.value), c.finite);
    }
    EXPECT_TRUE(IsUnsetTime(kUnsetTime));
    EXPECT_FALSE(IsUnsetTime(kUnsetTime - 1));
    EXPECT_TRUE(IsTimeNotSet(kUnsetTime));
    EXPECT_TRUE(IsTimeNotSet(kTimeNotSet));
    EXPECT_FALSE(IsTimeNotSet(kTimeNotSet - 1));
}

} // namespace

}  // namespace unset_test
