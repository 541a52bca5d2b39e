// Probe trace shapes compared for grouping, and lists of interval changes.
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/logger/interval_change.h"
#include "kalvix/model/curves/profile_shape.h"
#include "platform/afx/exceptions.h"
#include "kalvix/testing/invalid_argument.h"

#include <gtest/gtest.h>

namespace profile_shape_test {

namespace {

// Builds a shape with a single point. The default of 101 samples gives positions 0 to 100, so a
// distance of 50 is exactly half the trace.
CProfileShape Shape(double value, std::uint32_t position, double slope, int samples = 101)
{
    CProfileShape shape;
    shape.SetSampleCount(samples);
    shape.SetPointCount(1);
    shape.SetPoint(0, position, value);
    shape.SetSlope(slope);
    return shape;
}

TEST(ProfileShape, Matches)
{
    const struct {
        const char* name;
        CProfileShape a, b;
        bool match;
    } cases[] = {
        {"values 100 and 80", Shape(100, 50, 0.02), Shape(80, 50, 0.02), true},
        {"values 100 and 79", Shape(100, 50, 0.02), Shape(79, 50, 0.02), false},
        {"slopes 0.02 and 0.03", Shape(100, 50, 0.02), Shape(100, 50, 0.03), true},
        {"slopes 1 and -1", Shape(100, 50, 1), Shape(100, 50, -1), false},
        {"flat slopes of opposite sign", Shape(100, 50, 10), Shape(100, 50, -10), true},
        {"missing slope counts as level rising", Shape(100, 50, kUnboundedValue), Shape(100, 50, 100), true},
        {"positions half the trace apart", Shape(100, 0, 0), Shape(100, 50, 0), true},
        {"positions further apart", Shape(100, 0, 0), Shape(100, 51, 0), false},
        {"one-sample trace", Shape(100, 0, 0, 1), Shape(100, 0, 0, 1), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.Matches(c.b), c.match) << c.name;
        // Matching must not depend on which shape asks, so each pair is tried both ways.
        EXPECT_EQ(c.b.Matches(c.a), c.match) << c.name;
    }
    CProfileShape empty;
    // Two shapes without points do not match each other, although nothing about them differs.
    // Different point counts, two against one below, rule out a match as well.
    EXPECT_FALSE(empty.Matches(CProfileShape()));
    CProfileShape two = Shape(100, 50, 0);
    two.SetPointCount(2);
    EXPECT_FALSE(two.Matches(Shape(100, 50, 0)));
}

TEST(ProfileShape, PointsAndGroups)
{
    CProfileShape shape;
    shape.SetPointCount(2);
    // Writing to point 5 of two is dropped silently and reading point 2 returns false, but a
    // negative index raises an invalid-argument exception.
    shape.SetPoint(5, 1, 1.0);   // ignored
    std::uint32_t position = 9;
    double value = 9;
    EXPECT_FALSE(shape.GetPoint(2, position, value));
    EXPECT_TRUE(kalvix::testing::RaisesInvalidArgument([&] { shape.GetPoint(-1, position, value); }));
    // -1 stands for "no such member", so a loop over the members can end on it.
    EXPECT_EQ(shape.GetGroupMember(0), -1);
    shape.AddGroupMember(4);
    EXPECT_EQ(shape.GetGroupMember(0), 4);
    EXPECT_EQ(shape.GetGroupMember(1), -1);
}

// Shapes 0, 2 and 3 are alike (peaks 100, 90, 85), and so are 1 and 4
// (peaks 40, 38).
TEST(ProfileShape, GroupWalksInOrder)
{
    // Grouping marks the shapes it is given, so each run needs a newly built list.
    const auto shapes = [] {
        return std::vector<CProfileShape>{Shape(100, 50, 0.02), Shape(40, 50, 0.02), Shape(90, 50, 0.02),
                                          Shape(85, 50, 0.02), Shape(38, 50, 0.02)};
    };
    std::vector<CProfileShape> once = shapes();
    const auto groups = CProfileShape::Group(once, {}, true);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0], (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(groups[1], (std::vector<int>{1, 4}));
    // The opening shape's own member list holds only the shapes that joined it, 2 and 3, so its
    // count is 2, while the returned group names the opener as well and has three entries.
    EXPECT_EQ(once[0].GetGroupMemberCount(), 2);
    EXPECT_EQ(once[0].GetGroupMember(1), 3);
    for (const CProfileShape& shape : once)
        EXPECT_TRUE(shape.IsGrouped());

    // Only shape 1 may open a group: the others stay out of every group.
    std::vector<CProfileShape> filtered = shapes();
    // The filter decides only who may open a group, not who may join: shape 4 fails it and is
    // still taken into the group of shape 1. An empty filter, as above, lets every shape open one.
    const auto opened = CProfileShape::Group(filtered, [](int i) { return i == 1; }, true);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (std::vector<int>{1, 4}));
    EXPECT_FALSE(filtered[0].IsGrouped());

    // Peaks 100, 70 and 82: 82 is alike to both others, 70 and 100 are not.
    // With joinOnce shape 2 stays in the first group only; without it the
    // second group takes it too.
    const std::vector<CProfileShape> overlapping{Shape(100, 50, 0.02), Shape(70, 50, 0.02), Shape(82, 50, 0.02)};
    std::vector<CProfileShape> single = overlapping;
    const auto exclusive = CProfileShape::Group(single, {}, true);
    ASSERT_EQ(exclusive.size(), 2u);
    EXPECT_EQ(exclusive[0], (std::vector<int>{0, 2}));
    EXPECT_EQ(exclusive[1], (std::vector<int>{1}));
    std::vector<CProfileShape> shared = overlapping;
    // Shape 2 is offered to the second group although it already belongs to the first, yet having
    // joined one keeps it from opening a third, so two groups remain.
    const auto repeated = CProfileShape::Group(shared, {}, false);
    ASSERT_EQ(repeated.size(), 2u);
    EXPECT_EQ(repeated[0], (std::vector<int>{0, 2}));
    EXPECT_EQ(repeated[1], (std::vector<int>{1, 2}));
}

// AddChange returns the index of the new entry. An index out of range makes the other calls return
// false, and here that holds for -1 too in SetChange, which does not raise.
TEST(ChannelChangeInformation, ListOperations)
{
    CChannelChangeInformation changes;
    EXPECT_EQ(changes.AddChange(CIntervalChange(0, CMilliseconds(500), CMilliseconds(0))), 0);
    EXPECT_EQ(changes.AddChange(CIntervalChange(3, CMilliseconds(1000), CMilliseconds(2000))), 1);
    CIntervalChange change;
    ASSERT_TRUE(changes.GetChange(1, change));
    EXPECT_EQ(change.GetChannel(), 3);
    EXPECT_EQ(change.GetInterval().GetMilliseconds(), 1000);
    EXPECT_FALSE(changes.GetChange(2, change));
    EXPECT_FALSE(changes.SetChange(-1, change));
    EXPECT_TRUE(changes.RemoveChange(0));
    // Removing entry 0 moved the other one down to index 0, so index 1 no longer exists and the
    // second removal is refused.
    EXPECT_FALSE(changes.RemoveChange(1));
    EXPECT_EQ(changes.GetChangeCount(), 1);
}

}  // namespace

}  // namespace profile_shape_test
