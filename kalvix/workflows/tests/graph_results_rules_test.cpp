// The results chart's zoom, level lines, nearest trace, margins and
// tolerance-point editing limits.
#include "kalvix/workflows/graph_results_rules.h"

#include <gtest/gtest.h>

namespace graph_results_rules_test {
namespace {

// A zoom needs enough width and enough height at once, so each refused case breaks one condition
// and leaves the other met.
TEST(GraphResultsRules, SmallZoomsAreRefused)
{
    // The first range, 100 wide and about 0.1 high, is just large enough. A width of 99 is refused
    // although the height is ample, and a height of about 0.09 although the width is ample. The
    // last range runs backwards, with width 900 - 1000 = -100, and is refused too.
    const struct {
        SGraphResultsRange zoom;
        bool accepted;
    } cases[] = {
        {{0, 100, 20, 20.1}, true},
        {{0, 99, 20, 30}, false},
        {{0, 5000, 20, 20.09}, false},
        {{1000, 900, 20, 30}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsAcceptedGraphZoom(c.zoom), c.accepted) << c.zoom.end - c.zoom.start << " x " << c.zoom.high - c.zoom.low;
}

TEST(GraphResultsRules, LevelLinesFillTheLastLinesAndStopAtTwenty)
{
    // The slots are numbered 0 to 19 and filled from the end, so 3 levels start at 20 - 3 = 17.
    // With 25 levels the list is cut to 20 entries and starts at 0, not at -5.
    EXPECT_EQ(GraphLevelLineIndices(3), (std::vector<int>{17, 18, 19}));
    const std::vector<int> many = GraphLevelLineIndices(25);
    ASSERT_EQ(many.size(), 20u);
    EXPECT_EQ(many.front(), 0);
    EXPECT_EQ(many.back(), 19);
    EXPECT_EQ(GraphLevelLineIndices(20).front(), 0);
    EXPECT_TRUE(GraphLevelLineIndices(0).empty());
}

TEST(GraphResultsRules, MarginsWidenTheRange)
{
    const SGraphResultsRange range{0, 10000, 100, 200};
    const SGraphResultsRange plain = WidenGraphRange(range, false);
    // The value span is 100 and grows by 5 on each side; the time span is 10000 and grows by 300
    // on each side.
    EXPECT_DOUBLE_EQ(plain.low, 95);
    EXPECT_DOUBLE_EQ(plain.high, 205);
    EXPECT_DOUBLE_EQ(plain.start, -300);
    EXPECT_DOUBLE_EQ(plain.end, 10300);
    EXPECT_DOUBLE_EQ(WidenGraphRange(range, true).high, 210) << "twice above when a limit raised the top";
}

TEST(GraphResultsRules, DraggedPointsStayClearOfTheirNeighboursAndWithinTheProduct)
{
    // The neighbours at 2000 and 5000 each keep 1000 clear, so the point may lie from 3000 to
    // 4000. A neighbour of -1 means there is none on that side.
    EXPECT_EQ(ClampGraphPointTime(4500, 2000, 5000), 4000);
    EXPECT_EQ(ClampGraphPointTime(2500, 2000, 5000), 3000);
    EXPECT_EQ(ClampGraphPointTime(3500, 2000, 5000), 3500);
    EXPECT_EQ(ClampGraphPointTime(100, -1, 5000), 100) << "no point before the first";
    EXPECT_EQ(ClampGraphPointTime(90000, 2000, -1), 90000) << "no point after the last";
    // The axis must reach 1000 past the point: 61000 needs 62000, while 59000 needs just the 60000
    // already there.
    EXPECT_EQ(ExtendGraphTimeAxis(61000, 60000), 62000);
    EXPECT_EQ(ExtendGraphTimeAxis(59000, 60000), 60000);
    EXPECT_DOUBLE_EQ(ClampGraphPointValue(-300.0, -40.0, 400.0), -40.0);
    EXPECT_DOUBLE_EQ(ClampGraphPointValue(500.0, -40.0, 400.0), 400.0);
    EXPECT_DOUBLE_EQ(ClampGraphPointValue(20.0, -40.0, 400.0), 20.0);
}

TEST(GraphResultsRules, SplittingNeedsMoreThanFourSecondsAndMergingMoreThanTwoPoints)
{
    EXPECT_FALSE(CanSplitGraphSegment(4000));
    EXPECT_TRUE(CanSplitGraphSegment(4001));
    EXPECT_FALSE(CanMergeGraphSegment(2));
    EXPECT_TRUE(CanMergeGraphSegment(3));
    // The exact middle is 3500.5; the half is dropped.
    EXPECT_EQ(GraphSegmentMiddle(1000, 6001), 3500);
}

} // namespace
} // namespace graph_results_rules_test
