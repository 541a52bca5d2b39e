// The sizes of the assistant's speech balloon that need no window: the
// message font fitted to the balloon and the height of its title band.
#pragma once

#include <functional>

struct SBalloonFontSize
{
    int height = 50;
    int width = 20;
};
struct SBalloonTextExtent
{
    int width = 0;
    int height = 0;
};

// The message font for a room of roomWidth x roomHeight pixels: from 50 x 20
// doubled while the text stays lower and narrower than the room, then
// shrunk to 95 % while it overflows, never below 1. measure gives the text's
// extent in a font of the size; grow false keeps 50 x 20.
SBalloonFontSize FitBalloonMessageFont(int roomWidth, int roomHeight, bool grow,
                                       const std::function<SBalloonTextExtent(const SBalloonFontSize&)>& measure);
// The title band's height: it grows to hold the title's text with 4 pixels
// above and below and never shrinks.
int BalloonTitleBandHeight(int bandHeight, int titleTextHeight);

// Where the parts of the balloon go in an area from left..right and
// top..bottom (pixels), for an assistant picture of characterWidth x
// characterHeight (its size whether it is shown or not), a title band of
// titleHeight and a message picture of pictureWidth x pictureHeight (0 x 0
// without one).
struct SBalloonLayout
{
    int left = 0, top = 0, right = 0, bottom = 0;  // the balloon
    int characterX = 0, characterY = 0;           // the assistant, when shown
    int pictureX = 0, pictureY = 0;               // the message picture
    int separatorX = -1;                          // -1 without a picture
    int messageLeft = 0, messageTop = 0, messageRight = 0, messageBottom = 0;
};
SBalloonLayout LayOutBalloon(int left, int top, int right, int bottom, bool showCharacter, int characterWidth,
                             int characterHeight, int titleHeight, int pictureWidth, int pictureHeight);
