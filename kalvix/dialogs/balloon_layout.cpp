/*
 * The code works on plain pixel numbers and keeps nothing between calls. The font fit is a search
 * by trial: it grows a size past the room, then shrinks it, asking the caller's measure function
 * after each change. The layout fixes the balloon's top and left first, lets the picture push the
 * bottom and right outwards, and takes the message and assistant positions from the final edges.
 */
#include "kalvix/dialogs/balloon_layout.h"

#include <algorithm>

namespace balloon_layout {
// Doubling stops here whatever the room: a font this large fills any screen.
constexpr int kLargestBalloonFont = 1 << 16;
} // namespace balloon_layout

SBalloonFontSize FitBalloonMessageFont(int roomWidth, int roomHeight, bool grow,
                                       const std::function<SBalloonTextExtent(const SBalloonFontSize&)>& measure)
{
    SBalloonFontSize size;
    if (!grow || roomWidth < 1 || !measure)
        return size;
    SBalloonTextExtent extent = measure(size);
    // The cap is tested before the doubling, so a measure that never reports a larger text still
    // ends the loop, at a height of 102400 (50 doubled 11 times).
    while (extent.height < roomHeight && extent.width < roomWidth
           && size.height < balloon_layout::kLargestBalloonFont) {
        size.height *= 2;
        size.width *= 2;
        extent = measure(size);
    }
    while (extent.width > roomWidth || extent.height > roomHeight) {
        // Integer division rounds down: 100 x 40 becomes 95 x 38, then 90 x 36.
        const int height = std::min(size.height * 95 / 100, size.height - 1);
        const int width = std::min(size.width * 95 / 100, size.width - 1);
        if (height < 2 || width < 2) {
            size.height = std::max(1, height);
            size.width = std::max(1, width);
            break;
        }
        size.height = height;
        size.width = width;
        extent = measure(size);
    }
    return size;
}

int BalloonTitleBandHeight(int bandHeight, int titleTextHeight)
{
    return titleTextHeight + 8 > bandHeight ? titleTextHeight + 8 : bandHeight;
}

SBalloonLayout LayOutBalloon(int left, int top, int right, int bottom, bool showCharacter, int characterWidth,
                             int characterHeight, int titleHeight, int pictureWidth, int pictureHeight)
{
    SBalloonLayout l;
    // The assistant stands 30 pixels in from the area's left edge, the
    // balloon right of it (its pointer reaching back 30 pixels); without the
    // assistant the balloon keeps the place beside where it would stand.
    l.characterX = left + (showCharacter ? 30 : 0);
    const int height = bottom - top;
    const int balloonHeight = height * 40 / 100;
    l.top = top + (height - balloonHeight) / 2;
    l.bottom = balloonHeight < characterHeight ? l.top + characterHeight : l.top + balloonHeight;
    l.left = left + characterWidth + (showCharacter ? 61 : 31);
    int balloonRight = right - characterWidth - 31;
    l.messageLeft = l.left;
    if (pictureWidth > 0 && pictureHeight > 0) {
        l.pictureX = l.left + 10;
        l.pictureY = l.top + titleHeight + 10;
        l.separatorX = l.left + pictureWidth + 20;
        l.messageLeft = l.left + pictureWidth + 30;
        l.bottom = std::max(l.bottom, l.top + titleHeight + 20 + pictureHeight);
    }
    // The last term equals left + 3 * (messageLeft - left): with a picture 100 wide the message
    // starts 130 in, so the balloon is at least 390 wide.
    balloonRight = std::max({balloonRight, l.left + 3 * characterWidth, 3 * l.messageLeft - 2 * l.left});
    l.right = balloonRight;
    // This has to follow the picture's adjustment of the bottom.
    l.characterY = l.bottom - characterHeight;
    l.messageTop = l.top + titleHeight + 8;
    l.messageRight = l.right;
    l.messageBottom = l.bottom - 8;
    return l;
}
