// The statistics, capability, fits and limit checks of one trended series,
// and the table of one run's values.
#include "kalvix/spc/trend_analysis.h"
#include "kalvix/spc/vekfile_analysis_results.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace trend_statistics_test {

// Passes fit kind 1, so Calculate fits a straight line, which needs two values rather than three.
CTrendAnalysisResult SeriesOf(std::initializer_list<double> values)
{
    CTrendAnalysisResult result(1);
    for (double v : values)
        result.AddValue(v);
    return result;
}

// Offsets of four runs 24 apart. Shorter series use just the first entries, because Calculate
// pairs values and offsets up to the shorter length.
const std::vector<unsigned> kDaily = {0, 24, 48, 72};

TEST(TrendStatistics, FourRunsGiveTheStatisticsCapabilityAndFit)
{
    CTrendAnalysisResult result = SeriesOf({10, 12, 11, 13});
    ASSERT_TRUE(result.Calculate(kDaily, 1, 20, 0));
    EXPECT_DOUBLE_EQ(result.GetMaximum(), 13);
    EXPECT_DOUBLE_EQ(result.GetMinimum(), 10);
    EXPECT_DOUBLE_EQ(result.GetMean(), 11.5);
    // The squared deviations from 11.5 add up to 5; divided by n - 1 = 3 that is 1.66667, whose
    // root is 1.29099.
    EXPECT_NEAR(result.GetStandardDeviation(), 1.29099, 1e-5);
    // Sigma within: moving range (2 + 1 + 2) / 3 over d2 1.128 = 1.47754.
    EXPECT_NEAR(result.GetCp(), 20 / (6 * 1.666667 / 1.128), 1e-4);
    EXPECT_NEAR(result.GetCp(), 2.2560, 1e-4);
    // Cpk takes the nearer limit, 20 - 11.5 = 8.5, over 3 * 1.47754. Pp and Ppk repeat both sums
    // with the overall sigma 1.29099.
    EXPECT_NEAR(result.GetCpk(), 1.9176, 1e-4);
    EXPECT_NEAR(result.GetPp(), 2.5820, 1e-4);
    EXPECT_NEAR(result.GetPpk(), 2.1947, 1e-4);
    double a = 0, b = 0, c = 0;
    EXPECT_TRUE(result.GetFit(a, b, c));
    // The line rises 0.8 per run, so 0.8 / 24 per offset unit, and starts at 11.5 - 1.5 * 0.8 =
    // 10.3.
    EXPECT_NEAR(b, 0.033333, 1e-6);
    EXPECT_NEAR(c, 10.3, 1e-9);
    EXPECT_TRUE(result.HasCapability());
}

TEST(TrendStatistics, ShortFlatEmptyAndLimitlessSeries)
{
    struct Case
    {
        const char* name;
        std::vector<double> values;
        double upper, lower;
        bool ok, statistics, capability, fit;
        // DBL_MAX expects an unset sigma; a negative number skips the check.
        double sigma;
    };
    const Case cases[] = {
        {"one value", {12}, 20, 0, true, true, false, false, DBL_MAX},
        {"equal values", {12, 12, 12}, 20, 0, true, true, false, true, 0},
        {"all not set", {DBL_MAX, DBL_MAX}, 20, 0, false, false, false, false, DBL_MAX},
        {"U = L", {10, 12, 11, 13}, 5, 5, true, true, false, true, -1},
        {"U = 0", {10, 12, 11, 13}, 0, -5, true, true, false, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTrendAnalysisResult result(1);
        for (double v : c.values)
            result.AddValue(v);
        EXPECT_EQ(result.Calculate(kDaily, 1, c.upper, c.lower) != 0, c.ok);
        EXPECT_EQ(result.HasStatistics(), c.statistics);
        EXPECT_EQ(result.HasCapability(), c.capability);
        EXPECT_EQ(result.IsFitValid() != 0, c.fit);
        if (c.sigma >= 0) {
            EXPECT_DOUBLE_EQ(result.GetStandardDeviation(), c.sigma);
        }
    }
    CTrendAnalysisResult off = SeriesOf({10, 12});
    // A disabled series is reset and still reports success, so the return value alone does not
    // prove that statistics exist.
    off.SetEnabled(0);
    EXPECT_TRUE(off.Calculate(kDaily, 1, 20, 0));
    EXPECT_FALSE(off.HasStatistics());
}

TEST(TrendStatistics, LimitChecksJudgeEveryValidValue)
{
    // The gap is skipped. 9 lies above the warning limit 8 but within 10, so the check passes with
    // a warning.
    CTrendAnalysisResult result = SeriesOf({5, DBL_MAX, 9});
    EXPECT_TRUE(result.CheckLimits4(0, 10, 2, 8));
    EXPECT_EQ(result.GetAlarmState(), CTrendAnalysisResult::kWarning);
    result.AddValue(11);
    EXPECT_FALSE(result.CheckLimits4(0, 10, 2, 8));
    EXPECT_EQ(result.GetAlarmState(), CTrendAnalysisResult::kAlarm);
    EXPECT_FALSE(result.CheckLimits(0, 10));
    EXPECT_TRUE(SeriesOf({}).CheckLimits(0, 10));
}

TEST(TrendStatistics, TheForecastIsJudgedAgainstAlarmLimitsFirst)
{
    struct Case
    {
        double forecast, target, upper, lower, upperWarning, lowerWarning;
        // 0 is alarm, 1 warning and 2 in limits. The fourth case is in limits despite exceeding
        // the warning limit 8, because it meets its target.
        int state;
    };
    const Case cases[] = {
        {9, 5, 10, 0, 8, 2, 1},   {11, 5, 10, 0, 8, 2, 0}, {5, 5, 10, 0, 8, 2, 2}, {9, 9, 10, 0, 8, 2, 2},
        // An unset target (0) outside the limits 10 to 20 stays an alarm.
        {0, 0, 20, 10, 20, 10, 0},
    };
    for (const Case& c : cases) {
        CTrendAnalysisResult result(1);
        // With a slope of 0 the forecast equals the constant term, whatever the horizon.
        result.SetFit(0, 0, c.forecast, 1, 1);
        EXPECT_TRUE(result.CheckForecast(100, c.upper, c.upperWarning, c.target, c.lowerWarning, c.lower));
        EXPECT_EQ(result.GetAlarmState(), c.state) << c.forecast << " target " << c.target;
    }
    CTrendAnalysisResult unset(1);
    // An unset slope gives no forecast, so the check returns before it touches the state set
    // below.
    unset.SetFit(0, DBL_MAX, 0, 1, 1);
    unset.SetSpecificationState(1);
    EXPECT_FALSE(unset.CheckForecast(100, 10, 8, 5, 2, 0));
    EXPECT_EQ(unset.GetAlarmState(), 1);
}

TEST(TrendStatistics, ARunTableGrowsWithNoValueAndAnswersOutsideWithNoValue)
{
    CVekfileAnalysisResults run;
    run.Initialize(2, 3);
    run.SetValue(1, 2, 7);
    // Row 2 lies outside the two rows, so this write is dropped.
    run.SetValue(2, 0, 9);
    EXPECT_EQ(run.GetValue(2, 0), DBL_MAX);
    EXPECT_EQ(run.GetValue(0, -1), DBL_MAX);
    run.GrowColumns(5);
    EXPECT_EQ(run.GetColumnCount(), 5);
    // The cell keeps its row and column although its place in the flat array moves from 5 to 7.
    EXPECT_EQ(run.GetValue(1, 2), 7);
    EXPECT_EQ(run.GetValue(1, 3), DBL_MAX);
    EXPECT_EQ(run.GetValue(1, 4), DBL_MAX);
    EXPECT_EQ(run.GetFlags(5), 0u);
}

} // namespace trend_statistics_test
