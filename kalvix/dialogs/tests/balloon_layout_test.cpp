// The assistant balloon's message font and title band.
#include "kalvix/dialogs/balloon_layout.h"

#include <gtest/gtest.h>

#include <vector>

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

// The balloon beside the assistant (80 x 120 pixels), with and without the
// assistant shown, with and without a 64 x 48 picture, in a roomy and in a
// low area.
TEST(BalloonLayout, TheBalloonStandsBesideTheAssistantAndGrowsForItsPicture)
{
    const struct
    {
        const char* name;
        int right, bottom;
        bool character;
        int characterWidth, characterHeight, pictureWidth, pictureHeight;
        SBalloonLayout expected;
    } cases[] = {
        {"assistant, no picture", 800, 500, true, 80, 120, 0, 0,
         {.left = 141, .top = 150, .right = 689, .bottom = 350, .characterX = 30, .characterY = 230, .separatorX = -1,
          .messageLeft = 141, .messageTop = 178, .messageRight = 689, .messageBottom = 342}},
        {"no assistant, a picture", 800, 500, false, 80, 120, 64, 48,
         {.left = 111, .top = 150, .right = 689, .bottom = 350, .characterX = 0, .characterY = 230, .pictureX = 121,
          .pictureY = 180, .separatorX = 195, .messageLeft = 205, .messageTop = 178, .messageRight = 689,
          .messageBottom = 342}},
        // Lower than the assistant: as high as it; narrow: as wide as the
        // message needs beside the picture.
        {"low and narrow", 300, 100, true, 80, 120, 64, 48,
         {.left = 141, .top = 30, .right = 423, .bottom = 150, .characterX = 30, .characterY = 30, .pictureX = 151,
          .pictureY = 60, .separatorX = 225, .messageLeft = 235, .messageTop = 58, .messageRight = 423,
          .messageBottom = 142}},
        {"no assistant picture at all", 800, 500, false, 0, 0, 0, 0,
         {.left = 31, .top = 150, .right = 769, .bottom = 350, .characterX = 0, .characterY = 350, .separatorX = -1,
          .messageLeft = 31, .messageTop = 178, .messageRight = 769, .messageBottom = 342}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SBalloonLayout l = LayOutBalloon(0, 0, c.right, c.bottom, c.character, c.characterWidth,
                                               c.characterHeight, 20, c.pictureWidth, c.pictureHeight);
        const SBalloonLayout& e = c.expected;
        EXPECT_EQ(std::vector<int>({l.left, l.top, l.right, l.bottom}), std::vector<int>({e.left, e.top, e.right, e.bottom}));
        EXPECT_EQ(std::vector<int>({l.characterX, l.characterY}), std::vector<int>({e.characterX, e.characterY}));
        EXPECT_EQ(std::vector<int>({l.pictureX, l.pictureY, l.separatorX}),
                  std::vector<int>({e.pictureX, e.pictureY, e.separatorX}));
        EXPECT_EQ(std::vector<int>({l.messageLeft, l.messageTop, l.messageRight, l.messageBottom}),
                  std::vector<int>({e.messageLeft, e.messageTop, e.messageRight, e.messageBottom}));
    }
}

} // namespace balloon_layout_test
