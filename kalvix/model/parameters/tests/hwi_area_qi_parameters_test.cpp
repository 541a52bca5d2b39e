// Heat work index, area-under-curve and QI parameters: their defaults,
// comparison tolerances and older records.
#include "parameters_fixture.h"

#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/area_under_curve_analysis_parameters.h"
#include "kalvix/model/parameters/hwi_analysis_parameters.h"
#include "kalvix/model/parameters/qi_analysis_parameters.h"

#include <gtest/gtest.h>

namespace hwi_area_qi_parameters_test {

using namespace parameters_fixture;

TEST(HWIParameters, SchemaOneRecordKeepsTheDefaultThreshold)
{
    ArchiveBytes b;
    b.Base().Class("CHWIAnalysisParameters", 1);
    CHWIAnalysisParameters p;
    p.SetThresholdTemperature(CDegreesC(600, kUnitCelsius));
    ASSERT_EQ(LoadFromBytes(p, b.bytes), -1);
    // The record's rule list is empty: it stays empty.
    EXPECT_EQ(p.GetAlarmParametersCount(), 0);

    // A second object, because the threshold of p was set to 600 above. Schema 1 carries no
    // threshold, so the 750 found here is the constructor's value.
    CHWIAnalysisParameters fresh;
    ASSERT_EQ(LoadFromBytes(fresh, b.bytes), -1);
    EXPECT_EQ(fresh.GetThresholdTemperature().GetCelsius(), 750.0);
}

TEST(HWIParameters, ThresholdsCompareWithTheTemperatureTolerance)
{
    struct Case
    {
        double offset;
        bool equal;
    };
    // The tolerance lies between 1e-8 and 1e-6 degrees. The last two rows check both directions,
    // which a comparison without an absolute value would fail.
    for (Case c : {Case{0.0, true}, Case{1e-8, true}, Case{1e-6, false}, Case{-1e-6, false}}) {
        CHWIAnalysisParameters a;
        CHWIAnalysisParameters b;
        b.SetThresholdTemperature(CDegreesC(750.0 + c.offset, kUnitCelsius));
        EXPECT_EQ(a.IsEqual(&b) != 0, c.equal) << c.offset;
    }
}

TEST(HWIParameters, ResettingTheRulesBringsBackTheTwoDefaults)
{
    CHWIAnalysisParameters p;
    // The list is changed in two ways, an extra rule with id 8 and an active rule 1. Clearing has
    // to undo both: the extra rule goes, and ids 1 and 2 come back inactive.
    p.AddAlarmParameters(new CAlarmParametersDouble(8, 1.0));
    p.FindAlarmParameters(1)->SetActive(1);
    p.ClearAlarmParameters();
    ASSERT_EQ(p.GetAlarmParametersCount(), 2);
    EXPECT_EQ(p.GetAlarmParameters(0)->GetAlarmId(), 1);
    EXPECT_EQ(p.GetAlarmParameters(1)->GetAlarmId(), 2);
    EXPECT_FALSE(p.HasActiveAlarmParameters());
}

TEST(AreaUnderCurveParameters, FieldsAreStoredInTheirOwnOrder)
{
    CAreaUnderCurveAnalysisParameters p;
    p.UseBaseTemperature = 1;
    p.BaseTemperature = 40.5;
    p.UseTimeLimits = 1;
    p.SetStartTime(CMilliseconds(30000));
    p.SetEndTime(CMilliseconds(240000));
    ArchiveBytes own;
    // The two times are stored between the base temperature and the two switches, which is not the
    // order in which the test sets them. Both switches are 1, so these bytes do not tell which of
    // the two comes first.
    own.Class("CAreaUnderCurveAnalysisParameters", 1).F64(40.5).I64(30000).I64(240000).I32(1).I32(1);
    const Bytes stored = StoreToBytes(p);
    // The base class part is written first, so only the end of the record is compared.
    EXPECT_TRUE(EndsWith(stored, own.bytes));
    CAreaUnderCurveAnalysisParameters loaded;
    ASSERT_EQ(LoadFromBytes(loaded, stored), -1);
    EXPECT_EQ(loaded.GetStartTime(), CMilliseconds(30000));
    EXPECT_EQ(loaded.GetEndTime(), CMilliseconds(240000));
    EXPECT_EQ(loaded.BaseTemperature, 40.5);
}

TEST(AreaUnderCurveParameters, BaseTemperaturesCompareExactly)
{
    CAreaUnderCurveAnalysisParameters a;
    CAreaUnderCurveAnalysisParameters b(a);
    EXPECT_TRUE(a.IsEqual(&b));
    // Even 1e-12 makes a difference here, unlike the HWI threshold, where 1e-8 still passes as
    // equal.
    b.BaseTemperature += 1e-12;
    EXPECT_FALSE(a.IsEqual(&b));
    // The assignment takes the base temperature back to that of a, so the next inequality comes
    // from the start time alone.
    b = a;
    b.SetStartTime(CMilliseconds(1));
    EXPECT_FALSE(a.IsEqual(&b));
}

TEST(QIParameters, BandDependsOnTheDisplayUnit)
{
    // The low and high temperatures are distances from the inversion temperature, not absolute
    // temperatures. For Celsius both are 10 degrees, which gives the band 563 to 583.
    CQIAnalysisParameters celsius(kUnitCelsius);
    EXPECT_DOUBLE_EQ(CQIAnalysisParameters::kInversionTemperature - celsius.GetLowTemperature().GetCelsius(), 563.0);
    EXPECT_DOUBLE_EQ(CQIAnalysisParameters::kInversionTemperature + celsius.GetHighTemperature().GetCelsius(), 583.0);

    CQIAnalysisParameters fahrenheit(kUnitFahrenheit);
    const double low = CQIAnalysisParameters::kInversionTemperature - fahrenheit.GetLowTemperature().GetCelsius();
    const double high = CQIAnalysisParameters::kInversionTemperature + fahrenheit.GetHighTemperature().GetCelsius();
    // 20 degrees Fahrenheit as a difference are 20 * 5/9 = 11.11 degrees Celsius, so the band runs
    // from 573 - 11.11 = 561.89 to 573 + 11.11 = 584.11.
    EXPECT_NEAR(low, 561.9, 0.05);
    EXPECT_NEAR(high, 584.1, 0.05);
    // 20 degrees F each side, as a difference.
    EXPECT_NEAR(CelsiusToFahrenheit(fahrenheit.GetLowTemperature().GetCelsius(), 0), 20.0, 1e-9);
    EXPECT_FALSE(celsius.IsEqual(&fahrenheit));

    // Clones are made for a Celsius display but keep the copied band.
    std::unique_ptr<CAnalysisParameters> clone(fahrenheit.Clone());
    EXPECT_TRUE(clone->IsEqual(&fahrenheit));
}

TEST(QIParameters, SchemaOneRecordLeavesTheRelativeSlopesSwitch)
{
    ArchiveBytes b;
    // Schema 1 ends after the two temperatures. They differ (12 and 8), so reading them in the
    // wrong order would be noticed.
    b.Base().Class("CQIAnalysisParameters", 1).F64(12.0).F64(8.0);
    CQIAnalysisParameters p;
    // Set to 1 before loading so that a load which wrote 0 for the missing field would show.
    p.SetRelativeSlopes(1);
    ASSERT_EQ(LoadFromBytes(p, b.bytes), -1);
    EXPECT_EQ(p.GetLowTemperature().GetCelsius(), 12.0);
    EXPECT_EQ(p.GetHighTemperature().GetCelsius(), 8.0);
    EXPECT_EQ(p.GetRelativeSlopes(), 1);
}

TEST(QIParameters, TheRelativeSlopesSwitchAloneMakesADifference)
{
    CQIAnalysisParameters a;
    CQIAnalysisParameters b(a);
    EXPECT_TRUE(a.IsEqual(&b));
    b.SetRelativeSlopes(1);
    EXPECT_FALSE(a.IsEqual(&b));
}

}  // namespace hwi_area_qi_parameters_test
