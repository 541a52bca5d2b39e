// The one-page process details' rules: zone limits, type-10 values, speed
// labels and the probe-alignment boxes.
#include "kalvix/dialogs/process_details_rules.h"

#include <gtest/gtest.h>

namespace process_details_rules_test {

TEST(ProcessDetailsRules, ZonesAndType10Values)
{
    EXPECT_TRUE(CanAddInnerZone(0));
    EXPECT_TRUE(CanAddInnerZone(199));
    EXPECT_FALSE(CanAddInnerZone(200));
    EXPECT_EQ(ZoneGridRowCount(0), 1);
    EXPECT_EQ(ZoneGridRowCount(7), 7);
    const std::pair<double, bool> minutes[] = {{0.1, false}, {0.1667, true}, {0.2, true}, {1000.0, true},
                                               {1000.01, false}, {-1.0, false}};
    for (const auto& [value, taken] : minutes)
        EXPECT_EQ(IsType10MinutesAccepted(value), taken) << value;
    EXPECT_EQ(SpeedLabelIdOfRecipeType(8), 259u);
    EXPECT_EQ(SpeedLabelIdOfRecipeType(10), 524u);
    EXPECT_EQ(SpeedLabelIdOfRecipeType(9), 383u);
}

TEST(ProcessDetailsRules, ProbeAlignmentBoxes)
{
    struct Case
    {
        bool aligning, parameter, option;
        SProbeAlignmentBoxes boxes;
    };
    const Case cases[] = {
        // Unchecking aligning clears the parameter and disables both boxes.
        {false, true, true, {false, false, false, false}},
        {true, false, false, {false, true, true, true}},
        {true, true, false, {true, true, true, true}},
        {true, true, true, {true, true, true, false}},
    };
    for (const Case& c : cases) {
        const SProbeAlignmentBoxes boxes = ProbeAlignmentBoxesOf(c.aligning, c.parameter, c.option);
        EXPECT_EQ(boxes.parameterChecked, c.boxes.parameterChecked);
        EXPECT_EQ(boxes.parameterEnabled, c.boxes.parameterEnabled);
        EXPECT_EQ(boxes.optionEnabled, c.boxes.optionEnabled);
        EXPECT_EQ(boxes.probeEditing, c.boxes.probeEditing);
    }
}

TEST(ProcessDetailsRules, WaveSolderOvensForceAlignmentAndHideTheBoxes)
{
    for (int type : {3, 5}) {
        const SOvenTypeProbeOptions options = ProbeOptionsOfOvenType(type, false, false);
        EXPECT_TRUE(options.forceAlignmentMode) << type;
        EXPECT_FALSE(options.boxesShown) << type;
        EXPECT_EQ(options.probeOptionFlag, 0) << type;
    }
    EXPECT_EQ(ProbeOptionsOfOvenType(0, false, false).probeOptionFlag, 1);
    EXPECT_EQ(ProbeOptionsOfOvenType(4, true, false).probeOptionFlag, 0);
    EXPECT_EQ(ProbeOptionsOfOvenType(1, false, true).probeOptionFlag, 0);
    EXPECT_TRUE(ProbeOptionsOfOvenType(2, false, false).boxesShown);
    EXPECT_FALSE(ProbeOptionsOfOvenType(2, false, false).forceAlignmentMode);
}

} // namespace process_details_rules_test
