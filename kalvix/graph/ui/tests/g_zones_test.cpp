/*
 * Checks what the zones element paints by reading pixels back from the chart's picture, and what
 * its accessors answer. The fixture tests build an oven run from a list of zones, make the element
 * from the run or its process file and attach it to a chart. Times and set points then become
 * pixel positions through the chart's own axes, so the element has to be attached and the chart
 * laid out before a pixel is looked up. The last test needs no chart and draws a bitmap onto a
 * small image.
 */
#include "kalvix/controls/probe_colors.h"
#include "kalvix/graph/ui/plugins/g_zones.h"
#include "kalvix/graph/ui/tests/oven_run_fixture.h"
#include "kalvix/graph/ui/tools/transparent_drawing.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/graph/ui/tests/plain_chart.h"
#include "platform/chart/graph.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <vector>

namespace g_zones_test {

using oven_run_fixture::COvenRun;

constexpr QRgb kBoundary = qRgb(0x80, 0x80, 0x80);

// COLORREF keeps red in its lowest byte, QRgb keeps blue there and sets alpha to 255, so the raw
// numbers never match: RGB(255, 0, 0) is 0x000000FF, the same red as qRgb is 0xFFFF0000.
QRgb Rgb(COLORREF c)
{
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Records the zone arguments the value callback receives.
struct ValueOwner
{
    std::vector<int> zones;
    int OnValue(const SValueConversion& c)
    {
        zones.push_back(c.channel);
        return 1;
    }
};

class GZonesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        // The zone lists below add up to at most 10000 ms with set points up to 250, so they fit
        // within the 12000 and 300 given here.
        plain_chart::SetUpPlainChart(graph, 12000, 0, 300, false);
    }
    // GetPicture is called for its effect, not its result: it draws the chart, so X and Y answer
    // for a finished layout.
    void Attach(CGZones& zones)
    {
        ASSERT_TRUE(graph.AttachPlugin(&zones));
        graph.GetPicture();
    }
    std::vector<CZoom> Windows(COvenRun& r) const
    {
        std::vector<CZoom> windows;
        r.run.GetZoneWindows(windows, 0);
        return windows;
    }
    long X(double ms) { return graph.GetAxis(atBottom).CalcXPosValue(ms); }
    long Y(double value) { return graph.GetAxis(atLeft).CalcYPosValue(value); }
    // Pixels of the colour in a column between two rows.
    int CountInColumn(const QImage& image, long x, long top, long bottom, QRgb colour) const
    {
        int n = 0;
        // The bottom row is left out, so middle - 20 to middle + 20 reads 40 rows; a count above
        // 35 lets at most four differ.
        for (long y = top; y < bottom; ++y)
            n += image.pixel(static_cast<int>(x), static_cast<int>(y)) == colour;
        return n;
    }
    // Members are built in the order they are declared, and a chart window needs the application
    // to exist. This must stay above graph; SetUp runs only after both are built.
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    CGraph graph;
};

TEST_F(GZonesTest, BoundariesLabelsAndSetPointLinesOfTheInnerZones)
{
    COvenRun r({{3000, "", 1, 150, 150}, {4000, "Peak", 1, 250, 200}, {3000, "Cool", 0, 100, 90}});
    CGZones zones(&r.run);
    ValueOwner owner;
    // Set before Attach, which already draws, so that the front of owner.zones is the first value
    // converted.
    zones.SetValueCallback([&owner](const SValueConversion& c) { return owner.OnValue(c); });
    Attach(zones);

    // The labels: an unnamed heated zone gets its heated number, an unheated
    // zone none; the value callback hears -1 - oven index, so -2 first.
    EXPECT_EQ(zones.GetZoneLabels(), (std::vector<std::string>{"#1", "Peak", ""}));
    ASSERT_FALSE(owner.zones.empty());
    EXPECT_EQ(owner.zones.front(), -2);

    const QImage& picture = graph.GetPicture();
    const CRect plot = graph.GetPlotRect();
    const auto windows = Windows(r);
    ASSERT_EQ(windows.size(), 3u);
    const long middle = (plot.top + plot.bottom) / 2;
    for (const CZoom& w : windows) {
        const long x = X(w.GetStartTime().GetMillisecondsAsDouble());
        // A start on the plot's left edge, as the first zone's is, has no column of its own inside
        // the plot to count in.
        if (x <= plot.left)
            continue;
        EXPECT_GT(CountInColumn(picture, x, middle - 20, middle + 20, kBoundary), 35) << x;
    }
    // Only the last zone draws its end boundary.
    const long lastEnd = X(windows.back().GetEndTime().GetMillisecondsAsDouble());
    EXPECT_GT(CountInColumn(picture, lastEnd, middle - 20, middle + 20, kBoundary), 35);

    // Zone 2 has two set points: a line in each palette's colour of slot 1.
    const long inside = (X(windows[1].GetStartTime().GetMillisecondsAsDouble()) +
                         X(windows[1].GetEndTime().GetMillisecondsAsDouble())) / 2;
    // Zone 2 is given as 250, 200: the first of the pair is drawn in the second colour, the other
    // in the first colour.
    EXPECT_EQ(picture.pixel(inside, Y(250)), Rgb(zones.GetSecondColour(1)));
    EXPECT_EQ(picture.pixel(inside, Y(200)), Rgb(zones.GetFirstColour(1)));
    // Each line in its palette's own colour, never an overlay's lighter one.
    const CProbeColors palette;
    // Compared with a fresh palette as well, since a wrong colour shared by the accessor and the
    // drawing would pass the two checks above.
    EXPECT_EQ(picture.pixel(inside, Y(250)), Rgb(palette.GetProbeColour(1, -1)));
    EXPECT_EQ(zones.GetFirstColour(1), palette.GetProbeColour(1, -1));
    // Zone 1's equal set points give one line, in the second's colour.
    const long first = (X(windows[0].GetStartTime().GetMillisecondsAsDouble()) +
                        X(windows[0].GetEndTime().GetMillisecondsAsDouble())) / 2;
    EXPECT_EQ(picture.pixel(first, Y(150)), Rgb(zones.GetSecondColour(0)));
}

TEST_F(GZonesTest, DisplayModesAndShading)
{
    COvenRun r({{3000, "Entry", 0, 150, 120}, {4000, "Peak", 1, 250, 200}});
    CGZones zones(&r.run);
    Attach(zones);
    const auto windows = Windows(r);
    ASSERT_EQ(windows.size(), 2u);
    const long inside = (X(windows[1].GetStartTime().GetMillisecondsAsDouble()) +
                         X(windows[1].GetEndTime().GetMillisecondsAsDouble())) / 2;
    const QRgb secondColour = Rgb(zones.GetSecondColour(1));
    EXPECT_EQ(graph.GetPicture().pixel(inside, Y(250)), secondColour);

    zones.SetDisplayMode(1);
    EXPECT_NE(graph.GetPicture().pixel(inside, Y(250)), secondColour) << "mode 1 draws no temperature line";

    // An unheated first zone shades the strip from the plot's left edge.
    zones.SetShadingOptions(TRUE, FALSE, TRUE);
    graph.Repaint();
    const QImage& shaded = graph.GetPicture();
    const CRect plot = graph.GetPlotRect();
    const long middle = (plot.top + plot.bottom) / 2;
    EXPECT_EQ(shaded.pixel(plot.left + 3, middle), qRgb(0xD0, 0xD0, 0xD0));
    EXPECT_EQ(shaded.pixel(inside, middle), qRgb(255, 255, 255)) << "the heated zone is not shaded";

    // The shading options are still switched on; mode 0 has to leave the strip white all the same.
    zones.SetDisplayMode(0);
    EXPECT_EQ(graph.GetPicture().pixel(plot.left + 3, middle), qRgb(255, 255, 255));
}

TEST_F(GZonesTest, WithoutARunTheProcessFileGivesTheZones)
{
    COvenRun r({{3000, "A", 1, 150, 150}, {0, "Gone", 1, 250, 250}, {4000, "B", 1, 200, 180}});
    CGZones zones(r.run.GetProcessFile());
    Attach(zones);
    // Each start is the sum of the durations before it: 0, 3000, 3000 + 0. The zone of no width
    // keeps its place, so "B" stays at index 2 and uses colour slot 2.
    EXPECT_EQ(zones.GetZoneStarts(), (std::vector<double>{0, 3000, 3000}));
    EXPECT_EQ(zones.GetZoneEnds(), (std::vector<double>{3000, 3000, 7000}));
    const QImage& picture = graph.GetPicture();
    const CRect plot = graph.GetPlotRect();
    const long middle = (plot.top + plot.bottom) / 2;
    EXPECT_GT(CountInColumn(picture, X(7000), middle - 20, middle + 20, kBoundary), 35);
    EXPECT_EQ(picture.pixel(X(5000), Y(200)), Rgb(zones.GetSecondColour(2)));
    EXPECT_EQ(picture.pixel(X(5000), Y(180)), Rgb(zones.GetFirstColour(2)));
    EXPECT_EQ(picture.pixel(X(5000), Y(200)), Rgb(CProbeColors().GetProbeColour(2, -1))) << "the palette's own colour";
    // The zone of no width draws no set-point line of its own colour.
    EXPECT_NE(picture.pixel(X(3000) + 1, Y(250)), Rgb(zones.GetSecondColour(1)));
}

TEST_F(GZonesTest, ColourAccessorsNeedAReadyPluginAndASlot)
{
    COvenRun r({{3000, "A", 1, 150, 150}});
    CGZones zones(&r.run);
    // Must run before Attach: the slot and colour are valid, so only the missing chart can cause
    // the 0.
    EXPECT_EQ(zones.SetSecondColourIndex(0, 3), 0) << "not attached";
    Attach(zones);
    EXPECT_EQ(zones.SetSecondColourIndex(0, 3), 1);
    EXPECT_EQ(zones.GetSecondColourIndex(0), 3);
    // The nearest indices outside the valid range, which runs from 0 to kProbeSlots - 1.
    for (int bad : {-1, CProbeColors::kProbeSlots}) {
        EXPECT_EQ(zones.SetFirstColourIndex(bad, 3), 0) << bad;
        EXPECT_EQ(zones.GetFirstColour(bad), 0u) << bad;
    }
}

TEST(TransparentDrawingTest, PixelsOfTheTransparentColourAreLeftOut)
{
    kalvix::ui::test::App();
    QImage source(4, 2, QImage::Format_RGB32);
    const QRgb magenta = qRgb(255, 0, 255);
    // Transparent pixels lie at both ends of one row and inside the other, and pure red and blue
    // would show up swapped channels.
    const QRgb pattern[2][4] = {{magenta, qRgb(255, 0, 0), qRgb(255, 0, 0), magenta},
                                {qRgb(0, 0, 255), magenta, qRgb(0, 128, 0), qRgb(0, 128, 0)}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            source.setPixel(x, y, pattern[y][x]);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateFromImage(source));

    QImage target(10, 10, QImage::Format_RGB32);
    // A colour the pattern does not contain, so an untouched pixel can be recognised.
    target.fill(qRgb(1, 2, 3));
    {
        // The inner block ends the drawing context before the image's pixels are read.
        CDC dc(&target);
        DrawTransparentBitmap(&dc, &bitmap, 3, 4, RGB(255, 0, 255));
        dc.Flush();
    }
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(target.pixel(3 + x, 4 + y), pattern[y][x] == magenta ? qRgb(1, 2, 3) : pattern[y][x])
                << x << "," << y;
    EXPECT_EQ(target.pixel(2, 4), qRgb(1, 2, 3));
    DrawTransparentBitmap(nullptr, &bitmap, 0, 0, 0);   // no DC: nothing
}

} // namespace g_zones_test
