// The profile zones' rows, spans and pixel rows over an oven.
#include "kalvix/graph/profile_zone_spans.h"

#include <gtest/gtest.h>

namespace profile_zone_spans_test {

// Rows are handed out in list order: a zone takes row 0 if no earlier zone there touches it, else
// row 1, else -1 for no row.
TEST(ProfileZoneSpans, OverlappingZonesTakeTheTwoRowsAndAThirdNone)
{
    struct Case
    {
        const char* name;
        bool hidden;
        std::vector<SProfileZoneRange> zones;
        std::vector<int> rows;
    };
    // Both ends of a range count as covered. {0, 1} and {1, 5} share zone 1 and need two rows,
    // while {2, 3} fits on row 0 again because the first zone ended at 1.
    const Case cases[] = {
        {"apart", false, {{0, 2}, {3, 5}, {6, 7}}, {0, 0, 0}},
        {"two overlapping", false, {{0, 3}, {2, 5}}, {0, 1}},
        {"a third over both", false, {{0, 3}, {2, 5}, {3, 4}}, {0, 1, -1}},
        {"the third fits where the first ended", false, {{0, 1}, {1, 5}, {2, 3}}, {0, 1, 0}},
        // Without entry and exit zones the indices start one lower.
        {"entry and exit hidden", true, {{1, 3}, {4, 8}}, {0, 0}},
        {"none", false, {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AssignProfileZoneRows(8, c.hidden, c.zones), c.rows) << c.name;
    // Zones beyond the shown ones do not reach outside the map.
    EXPECT_EQ(AssignProfileZoneRows(2, false, {{1, 9}, {0, 30}}), (std::vector<int>{0, 1}));
    EXPECT_EQ(AssignProfileZoneRows(0, false, {{0, 2}}), (std::vector<int>{0}));
}

TEST(ProfileZoneSpans, SpansAlongTheOven)
{
    // The zones join without gaps: 300 + 400 = 700 and 700 + 300 = 1000, so an end can be checked
    // against the next start.
    const std::vector<double> starts{0, 300, 700, 1000};
    const std::vector<double> lengths{300, 400, 300, 500};
    // The span runs from the start of zone 1 to the end of zone 2, 700 + 300 = 1000.
    const SProfileZoneSpan distance = ProfileZoneDistanceSpan(starts, lengths, {1, 2});
    EXPECT_DOUBLE_EQ(distance.start, 300.0);
    EXPECT_DOUBLE_EQ(distance.end, 1000.0);
    // Time mode at 0.0125 mm/ms (750 mm a minute).
    const SProfileZoneSpan time = ProfileZoneTimeSpan(starts, lengths, {1, 2}, 0.0125);
    // Distance divided by speed: 300 / 0.0125 = 24000 and 1000 / 0.0125 = 80000.
    EXPECT_DOUBLE_EQ(time.start, 24000.0);
    EXPECT_DOUBLE_EQ(time.end, 80000.0);
    // Zones outside the oven, backwards zones and no speed give 0.
    EXPECT_DOUBLE_EQ(ProfileZoneTimeSpan(starts, lengths, {2, 9}, 0.0125).end, 0.0);
    EXPECT_DOUBLE_EQ(ProfileZoneTimeSpan(starts, lengths, {3, 2}, 0.0125).end, 0.0);
    EXPECT_DOUBLE_EQ(ProfileZoneTimeSpan(starts, lengths, {1, 2}, 0.0).start, 0.0);
    EXPECT_DOUBLE_EQ(ProfileZoneDistanceSpan(starts, lengths, {7, 8}).end, 0.0);
}

TEST(ProfileZoneSpans, RowsAndVisibility)
{
    const SProfileZoneRow first = ProfileZoneRowPosition(100, 13, 0);
    // Half of 13 is 6 in whole numbers, so the line lies at 93 and the text top at 85.
    EXPECT_EQ(first.lineY, 100 - 6 - 1);
    EXPECT_EQ(first.textTop, 100 - 13 - 2);
    const SProfileZoneRow second = ProfileZoneRowPosition(100, 13, 1);
    // Rows are 15 apart, the text height 13 plus 2.
    EXPECT_EQ(second.lineY - first.lineY, 15);
    // Row -1 goes through the same formula and lands one row above row 0, at 78.
    const SProfileZoneRow none = ProfileZoneRowPosition(100, 13, -1);
    EXPECT_EQ(first.lineY - none.lineY, 15);
    EXPECT_TRUE(IsProfileZoneSpanVisible({100, 300}, 250, 900));
    EXPECT_TRUE(IsProfileZoneSpanVisible({100, 300}, 0, 150));
    // The view starts one past the span's end, the nearest miss on that side; 99 below is the same
    // for its start.
    EXPECT_FALSE(IsProfileZoneSpanVisible({100, 300}, 301, 900));
    EXPECT_FALSE(IsProfileZoneSpanVisible({100, 300}, 0, 99));
}

} // namespace profile_zone_spans_test
