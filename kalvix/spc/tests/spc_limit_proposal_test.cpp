// The limits proposed for a selection from a sample run's probe values.
#include "kalvix/spc/spc_limit_proposal.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace spc_limit_proposal_test {

// One row of the table below: the sample values go in and the five limits must come out in this
// order.
struct SProposalCase
{
    const char* what;
    int selection;
    std::vector<double> values;
    // Outer upper, inner upper, target, inner lower, outer lower.
    double limits[5];
};

// The rows are chosen so that each shows one step of the calculation, with numbers that can be
// followed by hand.
TEST(SpcLimitProposal, LimitsLieAroundTheMeanBySelection)
{
    // For example 60000 and 62000 have the mean 61000 and the spread 6100, so the outer upper
    // limit is 61000 + 12200 = 73200. The falling slope has the spread -0.0002, so its "upper"
    // limits are the more negative ones. DBL_MAX stands for a value that is not set.
    const SProposalCase cases[] = {
        {"maximum temperatures: a fixed spread of 10", 33439, {200, 210, 220, DBL_MAX}, {230, 220, 210, 200, 190}},
        {"times above a level: a tenth of the mean", 33442, {60000, 62000}, {73200, 67100, 61000, 54900, 48800}},
        {"a short time: at least a second each side", 33442, {5000}, {7000, 6000, 5000, 4000, 3000}},
        {"times never below 0", 33465, {1000}, {3000, 2000, 1000, 0, 0}},
        {"a falling slope keeps its sign, unrounded", 33447, {-0.002}, {-0.0024, -0.0022, -0.002, -0.0018, -0.0016}},
        {"a peak difference is rounded first", 33448, {4.4}, {4.8, 4.4, 4, 3.6, 3.2}},
        {"halves round away from zero", 33448, {4.5}, {6, 5.5, 5, 4.5, 4}},
        {"a temperature difference: at least 1", 33441, {3, 3}, {5, 4, 3, 2, 1}},
        {"parallelism lies around 0", 33458, {-300}, {600, 300, 0, -300, -600}},
        {"an F0 beyond what counts is left out", 33451, {2000000, 100}, {120, 110, 100, 90, 80}},
        {"a product value is capped at the grid's largest", 33449, {20000}, {12000, 11000, 10000, 9000, 8000}},
    };
    for (const SProposalCase& c : cases) {
        double limits[5] = {};
        ASSERT_TRUE(ProposeSpcLimits(c.selection, c.values, limits)) << c.what;
        // A tolerance, because tenths such as 0.4 have no exact binary form.
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(limits[i], c.limits[i], 1e-9) << c.what << ", limit " << i;
    }
}

TEST(SpcLimitProposal, NothingToProposeAndFixedProposals)
{
    // Filled with ones, so that the check after the refused calls can see whether the array was
    // written to.
    double limits[5] = {1, 1, 1, 1, 1};
    EXPECT_FALSE(ProposeSpcLimits(33439, {}, limits));
    EXPECT_FALSE(ProposeSpcLimits(33439, {DBL_MAX, DBL_MAX}, limits));
    EXPECT_FALSE(ProposeSpcLimits(33446, {0.01, -0.01}, limits)) << "values adding up to 0";
    // 0 and -5 are both dropped by the count rule, so this fails for want of values and not
    // because of their sum.
    EXPECT_FALSE(ProposeSpcLimits(33481, {0, -5}, limits)) << "areas count only above 0";
    EXPECT_EQ(limits[0], 1);

    // The fixed limits are compared exactly, since they are assigned and not calculated.
    struct SFixedCase
    {
        int selection;
        bool zav;
        double limits[5];
    } fixed[] = {{24104, false, {5, 3, 0, -3, -5}},
                 {24105, false, {50, 30, 0, -30, -50}},
                 {33439, true, {610, 605, 600, 595, 590}},
                 {33442, true, {420000, 360000, 240000, 120000, 60000}}};
    for (const SFixedCase& c : fixed) {
        ASSERT_TRUE(GetFixedSpcLimits(c.selection, c.zav, limits)) << c.selection;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(limits[i], c.limits[i]) << c.selection << ", limit " << i;
    }
    // Without the installation flag 33439 has no fixed limits, and with it the flag does not reach
    // the neighbouring id 33440.
    EXPECT_FALSE(GetFixedSpcLimits(33439, false, limits));
    EXPECT_FALSE(GetFixedSpcLimits(33440, true, limits));
}

} // namespace spc_limit_proposal_test
