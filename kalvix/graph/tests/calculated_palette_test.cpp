/*
 * Checks the palette's lookup of colour and band at, between and beyond its stops, then how a
 * range spreads the five stops and how indexes outside them are treated.
 */
#include "kalvix/graph/calculated_palette.h"

#include <gtest/gtest.h>

#include <cmath>

namespace calculated_palette_test {

TEST(CalculatedPaletteTest, ColoursAndBandsOfTheDefaultRamp)
{
    const CCalculatedPalette palette;
    struct Case { double value; int band; COLORREF colour; };
    // 32 lies halfway between the stops 0 and 64, so its blue is half of 255, cut to 127.
    const Case cases[] = {
        {-5, 0, RGB(0, 0, 0)},
        {0, 0, RGB(0, 0, 0)},           // a stop belongs to the lower band
        {32, 1, RGB(0, 0, 127)},
        {64, 1, RGB(0, 0, 255)},        // pure blue at the top of band 1
        {128, 2, RGB(255, 0, 0)},
        {160, 3, RGB(255, 127, 0)},
        {256, 4, RGB(255, 255, 255)},
        {300, 5, RGB(255, 255, 255)},
        {std::nan(""), 5, RGB(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        int band = -1;
        EXPECT_EQ(palette.GetColour(c.value, &band), c.colour);
        EXPECT_EQ(band, c.band);
    }
    // Just past a stop the band changes, but the colour must not jump.
    int band = -1;
    const COLORREF nearBlue = palette.GetColour(64.0001, &band);
    EXPECT_EQ(band, 2);
    EXPECT_EQ(GetRValue(nearBlue), 0);
    EXPECT_EQ(GetBValue(nearBlue), 255);
}

TEST(CalculatedPaletteTest, RangeStopsAndEmptyBands)
{
    CCalculatedPalette palette;
    // The upper end comes first: stop 0 becomes 0 and stop 4 becomes 100.
    palette.SetRange(100, 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(palette.GetStop(i), 25.0 * i);
    EXPECT_EQ(palette.GetStop(5), 0);
    EXPECT_EQ(palette.GetStop(-1), 0);
    EXPECT_EQ(palette.SetStop(5, 99), 5);
    EXPECT_EQ(palette.GetStop(4), 100);
    // Equal neighbouring stops leave their band empty.
    palette.SetStop(2, 25);
    // The stops are now 0, 25, 25, 75, 100, so 40 passes over the empty band 2.
    int band = -1;
    palette.GetColour(40, &band);
    EXPECT_EQ(band, 3);
}

} // namespace calculated_palette_test
