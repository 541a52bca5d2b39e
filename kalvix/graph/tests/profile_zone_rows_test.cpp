// The rows of the profile zones over an oven.
#include "kalvix/graph/profile_zone_rows.h"

#include <gtest/gtest.h>

namespace profile_zone_rows_test {

TEST(ProfileZoneRows, OverlappingZonesTakeTheTwoRowsAndAThirdNone)
{
    struct Case
    {
        const char* name;
        bool hidden;
        std::vector<SProfileZoneRange> zones;
        std::vector<int> rows;
    };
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
    EXPECT_EQ(AssignProfileZoneRows(0, false, {{0, 2}}), (std::vector<int>{-1}));
    EXPECT_EQ(AssignProfileZoneRows(8, false, {{4, 2}, {9, 12}}), (std::vector<int>{-1, -1}));
}

} // namespace profile_zone_rows_test
