/*
 * Pins the default colours and the treatment of numbers outside the lists. Each test builds its
 * objects afresh, so the expected values follow from the default tables and the changes made in
 * that test.
 */
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/readable_colour.h"

#include <gtest/gtest.h>

namespace probe_colors_test {

TEST(ProbeColors, ProbeColoursAndOverlayLightening)
{
    CProbeColors c;
    struct Case { int probe; int overlay; COLORREF colour; };
    // Probe 24 wraps to slot 0 and -1 to slot 15. Probe 3 with overlay 3 starts from 0x000050 and
    // adds 150 to each channel: 80 becomes 230, or 0xE6, and 0 becomes 0x96.
    const Case cases[] = {
        {0, -1, 0x0000FF}, {24, -1, 0x0000FF}, {-1, -1, 0x00FF00}, {13, -1, 0xFFFFFF},
        {0, 0, 0x5050FF}, {1, 1, 0x78FF78}, {3, 3, 0x9696E6}, {0, 4, 0x5050FF}, {0, 2, 0x8C8CFF},
    };
    for (const Case& k : cases)
        EXPECT_EQ(c.GetProbeColour(k.probe, k.overlay), k.colour) << k.probe << "/" << k.overlay;
    EXPECT_EQ(c.GetProbeColourOnWhite(13, -1), 0u);
    // Probe 8 reads on white (a contrast of at least 3 to 1, as text needs).
    EXPECT_GE(ColourContrast(c.GetProbeColour(7, -1), RGB(255, 255, 255)), 3.0);
    c.m_colouredOverlayBorders = 1;
    EXPECT_EQ(c.GetProbeColour(0, 2), 0x0000FFu);
}

TEST(ProbeColors, NearestPaletteEntryAndLegacyNumbers)
{
    CProbeColors c;
    // Entries 41, 44 and 46 are equally near to black; the first must win.
    EXPECT_EQ(c.FindNearestPaletteIndex(0x000000), 41);
    EXPECT_EQ(c.FindNearestPaletteIndex(0x808080), 24);
    EXPECT_EQ(c.FindNearestPaletteIndex(0xFF000000 | 0x0000FF), 17); // the top byte is ignored
    const int legacy[18] = {17, 28, 22, 41, 23, 21, 39, 35, 37, 33, 19, 36, 38, 38, 9, 20, 24, 29};
    for (int n = 0; n < 18; ++n)
        EXPECT_EQ(c.MapLegacyColour(n), legacy[n]) << n;
    EXPECT_EQ(c.MapLegacyColour(18), 0);
    // Starts as a nonzero value to prove that a failed lookup overwrites it.
    COLORREF out = 7;
    c.GetPaletteColour(48, out);
    EXPECT_EQ(out, 0u);
}

TEST(ProbeColors, SlotsOutlinesAndDisplayProperties)
{
    CProbeColors c;
    // Slot 12 % 10 = 2 holds palette index 12.
    EXPECT_EQ(c.GetOverlayOutlineColour(12), 0x80FF80u);
    EXPECT_EQ(c.GetOverlayOutlineColour(-1), 0xFFFFFFu);
    c.SetProbeSlot(30, 5);
    EXPECT_EQ(c.GetProbeSlotCount(), 31);
    EXPECT_EQ(c.GetProbeSlot(30), 5);
    CProbeDisplayProperties& d = c.m_displayProperties;
    EXPECT_EQ(d.GetSymbol(30), 0);
    EXPECT_EQ(d.GetLineStyle(30), d.GetLineStyle(6));
    EXPECT_EQ(d.GetSymbol(8), 1);
    d.SetSymbol(30, 4); // past the end: ignored
    EXPECT_EQ(d.GetCount(), 24);

    // The grown slot list must survive copying, not fall back to 24.
    CProbeColors copy(c);
    EXPECT_EQ(copy.GetProbeSlotCount(), 31);
    EXPECT_EQ(copy.GetPaletteSize(), 48);
}

TEST(LoggerColors, SlotsWrapAround)
{
    CLoggerColors l;
    EXPECT_EQ(l.GetLoggerColour(1), 0x00FFFFu);
    EXPECT_EQ(l.GetLoggerColour(9), 0x00FFFFu);
    // Index 20 is past the eight colours, so the slot reads as black.
    l.SetLoggerSlot(0, 20);
    EXPECT_EQ(l.GetLoggerColour(0), 0u);
    CThermocoupleTypeColors t;
    COLORREF out = 5;
    EXPECT_EQ(t.GetTypeColour(17, out), 0);
    // An unknown code must leave the caller's value alone.
    EXPECT_EQ(out, 5u);
    EXPECT_EQ(t.GetTypeColour(5, out), 1);
    EXPECT_EQ(out, 0x085AD6u);
}

}  // namespace probe_colors_test
