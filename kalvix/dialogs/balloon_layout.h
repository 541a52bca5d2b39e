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
