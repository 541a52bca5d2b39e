// The defined bell-shaped profile of a profile-adjusted temperature curve.
#include "kalvix/model/curves/bell_profile.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bell_profile_test {

namespace {

// Ten segments give eleven points, so the peak of 800 sits alone at index 5 and index 4 equals
// index 6 (672.3). The expected values are rounded to one decimal, which is why the tolerance is
// 0.05.
TEST(BellProfile, DefaultProfileRisesToThePeakAndMirrorsBack)
{
    const std::vector<double> values = MakeBellProfileValues(10, 3600000.0, 800.0);
    const double expected[] = {33.6, 68.5, 178.4, 402.2, 672.3, 800.0, 672.3, 402.2, 178.4, 68.5, 33.6};
    ASSERT_EQ(values.size(), 11u);
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_NEAR(values[i], expected[i], 0.05) << "point " << i;
    EXPECT_EQ(BellProfileSpacing(10, 3600000.0), 360000);
}

TEST(BellProfile, EvenPointCountRepeatsThePeakOddDoesNot)
{
    struct Case { int segments; std::size_t peaks; };
    // Nine segments make ten points, whose middle pair, indexes 4 and 5, both hold the peak; ten
    // segments make eleven points with a single middle one.
    const Case cases[] = {{9, 2}, {10, 1}, {3, 2}, {4, 1}, {49, 2}, {50, 1}};
    for (const Case& c : cases) {
        const std::vector<double> values = MakeBellProfileValues(c.segments, 1000000.0, 250.0);
        ASSERT_EQ(values.size(), static_cast<std::size_t>(c.segments + 1)) << c.segments;
        std::size_t peaks = 0;
        for (double v : values)
            peaks += std::fabs(v - 250.0) < 1e-9 ? 1 : 0;
        EXPECT_EQ(peaks, c.peaks) << c.segments;
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_DOUBLE_EQ(values[i], values[values.size() - 1 - i]) << c.segments << " point " << i;
    }
}

TEST(BellProfile, SpacingRoundsHalvesUpAndNoSegmentsGiveNothing)
{
    // A quotient of 333.33 rounds down, while 250.5 goes up to 251. Zero segments must return
    // before any division, with spacing 0 and an empty list.
    EXPECT_EQ(BellProfileSpacing(4, 1002.0), 251);   // 250.5
    EXPECT_EQ(BellProfileSpacing(3, 1000.0), 333);
    EXPECT_EQ(BellProfileSpacing(0, 1000.0), 0);
    EXPECT_TRUE(MakeBellProfileValues(0, 1000.0, 200.0).empty());
}

} // namespace

} // namespace bell_profile_test
