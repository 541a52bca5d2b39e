#include "kalvix/foundation/readable_colour.h"

#include <algorithm>
#include <cmath>

namespace {

double RelativeLuminance(COLORREF colour)
{
    auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(GetRValue(colour)) + 0.7152 * linear(GetGValue(colour)) +
           0.0722 * linear(GetBValue(colour));
}

constexpr double kReadableContrast = 3.0;

} // namespace

double ColourContrast(COLORREF a, COLORREF b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

COLORREF ReadableColourOn(COLORREF colour, COLORREF background)
{
    if (ColourContrast(colour, background) >= kReadableContrast)
        return colour;
    // Towards black on a light background, towards white on a dark one, in
    // small steps, the hue kept.
    const bool darken = RelativeLuminance(background) >= 0.18;
    COLORREF shade = colour;
    for (int step = 1; step <= 20 && ColourContrast(shade, background) < kReadableContrast; ++step) {
        const double k = 1.0 - step / 20.0;
        auto channel = [darken, k](int c) {
            return static_cast<int>(std::lround(darken ? c * k : 255.0 - (255.0 - c) * k));
        };
        shade = RGB(channel(GetRValue(colour)), channel(GetGValue(colour)), channel(GetBValue(colour)));
    }
    return shade;
}
