// The operator-mode results grid's columns: which result sets take columns,
// how many, and where the separators go.
#include "kalvix/workflows/operator_results_layout.h"

#include <gtest/gtest.h>

namespace operator_results_layout_test {
namespace {

// Sets only what identifies a result set. The other fields keep their defaults, with which an
// entry such as type 2 takes columns until a test hides it or marks it absent.
SOperatorResultsEntry Entry(int type, int kind = 0, int category = 0)
{
    SOperatorResultsEntry entry;
    entry.kind = kind;
    entry.category = category;
    entry.type = type;
    return entry;
}

TEST(OperatorResultsLayout, HiddenOrAbsentSetsTakeNoColumnsAndOneGroupHasNoSeparator)
{
    std::vector<SOperatorResultsEntry> entries{Entry(7), Entry(19), Entry(2), Entry(6)};
    entries[1].shown = false;   // humidity hidden by the customisation
    entries[3].present = false; // the run has no peak difference
    SOperatorResultsCounts counts;
    counts.humidityProbes = true;
    counts.cureSchedules = 0;   // a value set without schedules takes nothing
    const SOperatorResultsLayout one = LayOutOperatorResults(entries, counts, 0);
    // Only type 2 is left. Column 0 belongs to the probes, so the group starts at 1, and its 2
    // columns make 3 in all.
    ASSERT_EQ(one.groups.size(), 1u);
    EXPECT_EQ(one.groups[0].type, 2);
    EXPECT_EQ(one.groups[0].firstColumn, 1);
    EXPECT_EQ(one.groups[0].columns, 2);
    EXPECT_TRUE(one.separators.empty());
    EXPECT_EQ(one.columnCount, 3);

    entries[3].present = true;
    entries[0].on = true;
    counts.cureSchedules = 2;
    const SOperatorResultsLayout three = LayOutOperatorResults(entries, counts, 0);
    // Humidity is still hidden, so three groups remain. The cure schedules take columns 1 to 8, a
    // separator 9, type 2 takes 10 and 11, a separator 12, and type 6 takes 13 to 15.
    ASSERT_EQ(three.groups.size(), 3u);
    EXPECT_EQ(three.groups[0].columns, 8) << "four per cure schedule";
    EXPECT_EQ(three.groups[1].firstColumn, 10);
    EXPECT_EQ(three.groups[2].firstColumn, 13);
    EXPECT_EQ(three.separators, (std::vector<int>{9, 12}));
    EXPECT_EQ(three.columnCount, 16) << "groups + separators + the probe column";
}

TEST(OperatorResultsLayout, ColumnsPerGroupFollowTheFamilyAndTheRecipe)
{
    SOperatorResultsCounts counts;
    counts.timeAtLevels = 3;
    counts.riseFallRanges = 2;
    counts.combinedRiseFallRanges = 4;
    counts.f0Sets = 2;
    // Kind and category matter as well as type: with variant 1, type 4 of kind 1 takes 4 columns
    // in category 3 but none in category 2. The cook value raises type 10 from 4 to 7, and
    // humidity takes 3 columns only when there are humidity probes.
    const struct {
        SOperatorResultsEntry entry;
        int variant;
        bool cook;
        bool humidity;
        int columns;
    } cases[] = {
        {Entry(2), 0, false, false, 2},  {Entry(2), 1, false, false, 4}, {Entry(5), 2, false, false, 4},
        {Entry(3), 0, false, false, 6},  {Entry(4), 0, false, false, 2}, {Entry(6), 0, false, false, 3},
        {Entry(10), 1, false, false, 4}, {Entry(10), 1, true, false, 7}, {Entry(17), 2, false, false, 3},
        {Entry(19), 0, false, false, 0}, {Entry(19), 0, false, true, 3}, {Entry(4, 1, 3), 1, false, false, 4},
        {Entry(4, 1, 2), 1, false, false, 0}, {Entry(8), 0, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.entry.kind << " type " << c.entry.type << " variant "
                                        << c.variant);
        // Each case works on its own copy, so its two flags do not carry over to the next.
        SOperatorResultsCounts these = counts;
        these.f0CookValue = c.cook;
        these.humidityProbes = c.humidity;
        EXPECT_EQ(OperatorResultsGroupColumns(c.entry, these, c.variant), c.columns);
    }
    // The result is the variant number that the column count above takes as its last argument.
    EXPECT_EQ(OperatorResultsVariant(2), 0);
    EXPECT_EQ(OperatorResultsVariant(6), 1);
    EXPECT_EQ(OperatorResultsVariant(3), 2);
}

TEST(OperatorResultsLayout, VisibleRowsAndF0TimeLimits)
{
    // One row more than the given count, up to 11: 3 gives 4, 10 just reaches the cap and 20 is
    // held there.
    EXPECT_EQ(OperatorResultsVisibleRows(3), 4);
    EXPECT_EQ(OperatorResultsVisibleRows(10), 11);
    EXPECT_EQ(OperatorResultsVisibleRows(20), 11);
    // Both ends of the range, 0 and 1000000, are still shown.
    EXPECT_TRUE(IsShownOperatorF0Time(0.0));
    EXPECT_TRUE(IsShownOperatorF0Time(1000000.0));
    EXPECT_FALSE(IsShownOperatorF0Time(1000000.5));
    EXPECT_FALSE(IsShownOperatorF0Time(-0.01));
}

} // namespace
} // namespace operator_results_layout_test
