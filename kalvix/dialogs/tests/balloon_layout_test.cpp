// The assistant balloon's message font and title band.
#include "kalvix/dialogs/balloon_layout.h"

#include <gtest/gtest.h>

namespace balloon_layout_test {

// A text of a number of characters, each as wide as the font's width, one
// line as high as the font, with the 5 % margin of the measurement.
std::function<SBalloonTextExtent(const SBalloonFontSize&)> TextOf(int characters, int* measured = nullptr)
{
    return [characters, measured](const SBalloonFontSize& size) {
        if (measured != nullptr)
            ++*measured;
        return SBalloonTextExtent{characters * size.width * 105 / 100, size.height * 105 / 100};
    };
}

TEST(BalloonLayout, MessageFontFillsTheRoom)
{
    struct Case
    {
        const char* name;
        int characters, roomWidth, roomHeight;
    };
    const Case cases[] = {
        {"short text, large room", 5, 900, 300},
        {"long text, wide room", 60, 1200, 200},
        {"text that starts too big", 40, 300, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SBalloonFontSize size = FitBalloonMessageFont(c.roomWidth, c.roomHeight, true, TextOf(c.characters));
        const SBalloonTextExtent extent = TextOf(c.characters)(size);
        EXPECT_LE(extent.width, c.roomWidth);
        EXPECT_LE(extent.height, c.roomHeight);
        // Not much smaller than it could be: 5 % more would overflow or the
        // growth stopped at the room.
        const SBalloonTextExtent larger =
            TextOf(c.characters)({size.height * 100 / 90 + 1, size.width * 100 / 90 + 1});
        EXPECT_TRUE(larger.width > c.roomWidth || larger.height > c.roomHeight || size.height > 50);
    }
}

TEST(BalloonLayout, HopelessRoomsEndAtSizeOne)
{
    int measured = 0;
    const SBalloonFontSize size = FitBalloonMessageFont(3, 2, true, TextOf(500, &measured));
    EXPECT_TRUE(size.height == 1 || size.width == 1);
    EXPECT_LT(measured, 200);
    // No room, no growth allowed: the starting font.
    EXPECT_EQ(FitBalloonMessageFont(0, 100, true, TextOf(3)).height, 50);
    EXPECT_EQ(FitBalloonMessageFont(500, 100, false, TextOf(3)).width, 20);
    // A text that never grows wider or higher (an empty one) stops growing.
    const SBalloonFontSize empty =
        FitBalloonMessageFont(500, 100, true, [](const SBalloonFontSize&) { return SBalloonTextExtent{}; });
    EXPECT_GT(empty.height, 50);
}

TEST(BalloonLayout, TitleBandGrowsAndKeepsItsHeight)
{
    EXPECT_EQ(BalloonTitleBandHeight(20, 12), 20);
    EXPECT_EQ(BalloonTitleBandHeight(20, 13), 21);
    EXPECT_EQ(BalloonTitleBandHeight(20, 30), 38);
    // Later, lower titles keep the band.
    EXPECT_EQ(BalloonTitleBandHeight(38, 10), 38);
}

} // namespace balloon_layout_test
