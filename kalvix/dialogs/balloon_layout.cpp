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
    while (extent.height < roomHeight && extent.width < roomWidth
           && size.height < balloon_layout::kLargestBalloonFont) {
        size.height *= 2;
        size.width *= 2;
        extent = measure(size);
    }
    while (extent.width > roomWidth || extent.height > roomHeight) {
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
