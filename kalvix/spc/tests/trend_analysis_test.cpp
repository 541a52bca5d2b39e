#include "kalvix/spc/trend_analysis.h"

#include <gtest/gtest.h>

namespace trend_analysis_test {

TEST(TrendAnalysis, ASingleSetAnswersForEveryIndexAndLookupsOutsideGiveNothing)
{
    CTrendAnalysis analysis;
    analysis.SetItemCount(2);
    EXPECT_EQ(analysis.GetParameters(0), nullptr);
    analysis.AddParameterSet();
    CTrendAnalysisParameters* only = analysis.GetParameters(0);
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(analysis.GetParameters(5), only);
    EXPECT_EQ(analysis.GetParameters(-1), only);
    analysis.AddParameterSet();
    EXPECT_NE(analysis.GetParameters(1), only);
    EXPECT_EQ(analysis.GetParameters(2), nullptr);
    EXPECT_NE(analysis.GetResult(1, 1), nullptr);
    EXPECT_EQ(analysis.GetResult(1, 2), nullptr);
    EXPECT_EQ(analysis.GetResult(2, 0), nullptr);
    EXPECT_EQ(analysis.GetRunOffset(0), 0u);
}

TEST(TrendAnalysis, LimitsAndResultFlags)
{
    CTrendAnalysisParameters parameters;
    parameters.SetLimitDimensions(1, 4);
    parameters.SetLimit(3, 0, 250);
    EXPECT_EQ(parameters.GetLimit(3, 0), 250);
    EXPECT_EQ(parameters.GetLimit(4, 0), 0) << "outside";
    EXPECT_EQ(parameters.GetLimit(0, 1), 0) << "outside";

    CTrendAnalysisResult result;
    struct Case { int flags; int hasValues; int shown; };
    for (const Case& c : {Case{0, 0, 0}, Case{1, 1, 0}, Case{2, 0, 0}, Case{3, 1, 1}}) {
        result.SetFlags(c.flags);
        EXPECT_EQ(result.HasValues(), c.hasValues) << c.flags;
        EXPECT_EQ(result.IsShown(), c.shown) << c.flags;
    }
}

} // namespace trend_analysis_test
