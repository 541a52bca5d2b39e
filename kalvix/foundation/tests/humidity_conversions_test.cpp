#include "kalvix/foundation/humidity_conversions.h"

#include "kalvix/foundation/degrees_c.h"

#include <gtest/gtest.h>

namespace humidity_conversions_test {

namespace {

constexpr double kLargest = 1.7976931348623157e308;

TEST(HumidityConversions, SaturationVapourPressureOverWaterAndIce)
{
    EXPECT_NEAR(CalcSaturationVapourPressure(20), 23.39, 0.01);
    EXPECT_NEAR(CalcSaturationVapourPressure(0), 6.11, 0.01);  // ice formula at 0
    EXPECT_NEAR(CalcSaturationVapourPressure(-10), 2.60, 0.01);
    EXPECT_NEAR(CalcSaturationVapourPressure(100), 1013.3, 1.0);
    // Just above 0 the water formula applies: slightly above the ice value.
    EXPECT_GT(CalcSaturationVapourPressure(0.001), CalcSaturationVapourPressure(0));
}

TEST(HumidityConversions, DewPointAndDerivedUnits)
{
    EXPECT_NEAR(CalcDewPoint(20, 50), 9.3, 0.05);
    EXPECT_EQ(CalcDewPoint(20, 0), kLargest);
    EXPECT_EQ(CalcDewPointFromVapourPressure(0, 1), kLargest);
    EXPECT_EQ(CalcDewPointFromVapourPressure(-1, 0), kLargest);
    // The dew point of saturated air is close to the temperature itself (the
    // Magnus form and the Sonntag pressure differ by a few hundredths).
    EXPECT_NEAR(CalcDewPoint(25, 100), 25.0, 0.1);
    EXPECT_NEAR(CalcDewPoint(-5, 100), -5.0, 0.1);  // frost point over ice

    EXPECT_NEAR(CalcAbsoluteHumidity(20, 50), 8.65, 0.01);
    EXPECT_NEAR(CalcAbsoluteHumidityFromDewPoint(CalcDewPoint(20, 50), 20), 8.65, 0.01);
    EXPECT_NEAR(CalcVolumePercent(20, 50), 1.154, 0.001);
    EXPECT_NEAR(CalcPpmv(20, 50), 11543, 2);
    EXPECT_NEAR(CalcVolumePercentFromDewPoint(20), CalcVolumePercent(20, 100), 1e-12);
    // Mixing ratio and volume percent together give 100 e / 1013.25.
    EXPECT_NEAR(MixingRatioToVolumePercent(CalcMixingRatio(10.0)), 100.0 * 10.0 / 1013.25, 1e-12);
    EXPECT_EQ(PercentToPpm(1.5), 15000.0);
}

TEST(HumidityConversions, ReferenceCorrection)
{
    double out = -1;
    EXPECT_EQ(CorrectRelativeHumidity(25, 27, 50, &out), 1);
    EXPECT_NEAR(out, 50.3, 1e-12);
    EXPECT_EQ(CorrectRelativeHumidity(25, 27, 20, &out), 1);
    EXPECT_EQ(out, 20.0);  // outside 30..100: unchanged
    EXPECT_EQ(CorrectRelativeHumidity(25, 27, 100, &out), 1);
    EXPECT_NEAR(out, 100.3, 1e-12);
    out = -1;
    EXPECT_EQ(CorrectRelativeHumidity(9e15, 27, 50, &out), 0);
    EXPECT_EQ(out, -1.0);
    EXPECT_EQ(CorrectRelativeHumidity(25, 8.9999999999999e15, 50, &out), 0);
}

TEST(HumidityConversions, ConvertHumidityUnitsAndReferences)
{
    const double none = kLargest;  // no reference probe
    EXPECT_EQ(ConvertHumidity(20, 50, 0, 1, none), 50.0);
    EXPECT_EQ(ConvertHumidity(20, 50, 17, 1, none), 50.0);  // unknown codes: relative
    EXPECT_NEAR(ConvertHumidity(20, 50, 1, 1, none), 8.65, 0.01);
    EXPECT_NEAR(ConvertHumidity(20, 50, 2, 1, none), 1.154, 0.001);
    EXPECT_NEAR(ConvertHumidity(20, 50, 3, 1, none), 11543, 2);
    EXPECT_NEAR(ConvertHumidity(20, 50, 4, 1, none), CalcDewPoint(20, 50), 1e-12);
    EXPECT_NEAR(ConvertHumidity(20, 50, 4, 0, none), CelsiusToFahrenheit(CalcDewPoint(20, 50), 1), 1e-12);

    // A missing reference reading is shown as missing, whatever the unit.
    for (int unit = 0; unit <= 4; ++unit) {
        EXPECT_EQ(ConvertHumidity(20, 50, unit, 1, 9e15), 9e15) << unit;
        EXPECT_EQ(ConvertHumidity(20, 50, unit, 1, 8999999999999989.0), 8999999999999989.0) << unit;
    }
    // Just outside that range the reference only switches the correction off.
    EXPECT_EQ(ConvertHumidity(20, 50, 0, 1, 8999999999999988.0), 50.0);
    EXPECT_EQ(ConvertHumidity(20, 50, 0, 1, 9000000000000002.0), 50.0);
    EXPECT_NEAR(ConvertHumidity(20, 50, 1, 1, 8999999999999988.0), CalcAbsoluteHumidity(20, 50), 1e-12);
    // A set reference corrects the humidity and replaces the temperature.
    EXPECT_NEAR(ConvertHumidity(25, 50, 0, 1, 27), 50.3, 1e-12);
    EXPECT_NEAR(ConvertHumidity(25, 50, 1, 1, 27), CalcAbsoluteHumidity(27, 50.3), 1e-12);
    // A large negative reference counts as set.
    EXPECT_NEAR(ConvertHumidity(25, 50, 0, 1, -1e16), (-1e16 - 25) * 0.15 + 50, 1.0);
}

TEST(HumidityConversions, WetBulbIsClamped)
{
    EXPECT_NEAR(CalcRelativeHumidityFromWetBulb(20, 20), 100.0, 1e-9);
    EXPECT_EQ(CalcRelativeHumidityFromWetBulb(-30, 60), 0.0);
    const double rh = CalcRelativeHumidityFromWetBulb(15, 20);
    EXPECT_GT(rh, 55.0);
    EXPECT_LT(rh, 65.0);
    EXPECT_EQ(CalcRelativeHumidityFromWetBulb(30, 20), 100.0);  // wet above dry: capped
}

} // namespace

}  // namespace humidity_conversions_test
