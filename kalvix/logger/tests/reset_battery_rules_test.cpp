// When a reset shows a logger's charge, asks for its battery, counts its
// pack as missing, and the colour of the charge.
#include "kalvix/logger/reset_battery_rules.h"

#include <gtest/gtest.h>

namespace reset_battery_rules_test {
namespace {

TEST(ResetBatteryRules, ChargeShownMissingPackAndColours)
{
    struct Case {
        int type;
        int level;
        int battery;
        bool shown;
        bool missingText;
        bool packMissing;
    };
    // A level of 0 is read by logger type: type 8 shows it, type 24 with battery 3 counts the pack
    // as missing, and type 25 goes by the battery value. There, 0 hides the charge, 3 shows it but
    // still counts the pack as missing, and 15 clears both.
    const Case cases[] = {
        {24, 0, 3, false, true, true},  {24, 40, 3, true, false, false}, {25, 0, 0, false, true, true},
        {25, 0, 3, true, false, true},  {25, 0, 15, true, false, false}, {25, 60, 3, true, false, false},
        {8, 0, 0, true, false, false},  {8, -3, 0, false, false, false}, {16, 50, -1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " level " << c.level << " battery " << c.battery);
        EXPECT_EQ(IsBatteryLevelShown(c.type, c.level, c.battery), c.shown);
        EXPECT_EQ(IsBatteryMissingText(c.type, c.level, c.battery), c.missingText);
        EXPECT_EQ(IsBatteryPackMissing(c.type, c.level, c.battery), c.packMissing);
    }
    const SBatteryThresholds type24 = GetBatteryThresholds(24);
    EXPECT_EQ(GetBatteryColour(20, type24), EBatteryColour::kRed);
    EXPECT_EQ(GetBatteryColour(25, type24), EBatteryColour::kYellow);
    EXPECT_EQ(GetBatteryColour(31, type24), EBatteryColour::kGreen);
    // The level of 20 that is red for type 24 is yellow here, so thresholds fetched for one type
    // must not be used for another.
    EXPECT_EQ(GetBatteryColour(20, GetBatteryThresholds(16)), EBatteryColour::kYellow);
    // A negative level is no charge to colour.
    EXPECT_EQ(GetBatteryColour(-3, type24), EBatteryColour::kUnchanged);
}

} // namespace
} // namespace reset_battery_rules_test
