// Status bars: the bar strip's capacity and scrolling, bars added before the
// first paint, and the level bar's blocks, shading, arrow, text and
// animation.
#include "kalvix/controls/ui/displays/status_displays.h"
#include "kalvix/controls/ui/tests/control_test_helpers.h"

#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

namespace status_displays_test {

using kalvix::controls::test::Mouse;

QImage PaintStrip(CBarChartStatus& strip)
{
    QImage image(strip.width(), strip.height(), QImage::Format_RGB32);
    CDC dc(&image);
    strip.PaintTo(&dc);
    dc.Flush();
    return image;
}

TEST(BarChartStatus, HundredAndNinePixelsHoldTwentyBars)
{
    kalvix::ui::test::App();
    CBarChartStatus strip;
    strip.resize(109, 30);
    PaintStrip(strip);
    EXPECT_EQ(strip.GetCapacity(), 20);
    for (int i = 0; i < 20; ++i)
        strip.AddBar(RGB(41, 255, 46), i == 0 ? 10 : -1);
    EXPECT_EQ(strip.GetBarCount(), 20);
    strip.AddBar(RGB(255, 41, 46), 10);
    EXPECT_EQ(strip.GetBarCount(), 20);
    EXPECT_EQ(strip.GetBar(0).height, -1);  // the oldest was pushed out
    const QImage image = PaintStrip(strip);
    // The newest bar ends at W - 6 on the baseline at H - 6, 10 high.
    EXPECT_EQ(image.pixel(102, 23), qRgb(255, 41, 46));
    EXPECT_EQ(image.pixel(100, 14), qRgb(255, 41, 46));
    EXPECT_NE(image.pixel(100, 13), qRgb(255, 41, 46));
    EXPECT_EQ(image.pixel(97, 6), qRgb(41, 255, 46));   // the one before it, full height
}

TEST(BarChartStatus, BarsAddedBeforeTheFirstPaintAreKept)
{
    kalvix::ui::test::App();
    CBarChartStatus strip;
    strip.AddBar(RGB(41, 255, 46), -1);
    strip.AddEmptyBars(2);
    EXPECT_EQ(strip.GetBarCount(), 3);
    strip.resize(24, 30);  // room for 3
    PaintStrip(strip);
    EXPECT_EQ(strip.GetBarCount(), 3);
    strip.AddEmptyBar();
    EXPECT_EQ(strip.GetBarCount(), 3);
}

TEST(BarChartStatus, ShiftDoubleClickEmptiesButKeepsTheColours)
{
    kalvix::ui::test::App();
    CBarChartStatus strip;
    strip.resize(109, 30);
    strip.AddBar(RGB(1, 2, 3), -1);
    strip.AddBar(RGB(4, 5, 6), -1);
    Mouse(&strip, QEvent::MouseButtonDblClick, QPoint(5, 5), Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
    EXPECT_EQ(strip.GetBarCount(), 0);
    strip.AddBar(RGB(4, 5, 6), -1);
    EXPECT_EQ(strip.GetBar(0).colourIndex, 1);
    EXPECT_EQ(strip.GetPalette().size(), 2u);
}

TEST(HorzStatus, BlocksOfTwentyPercent)
{
    kalvix::ui::test::App();
    CHorzStatus bar;
    bar.resize(120, 20);
    bar.m_nFlags = HORZSTATUS_BLOCKS;
    const struct {
        BYTE percent;
        BYTE value;
        int blocks;
    } cases[] = {{45, 60, 3}, {0, 0, 0}, {100, 100, 5}, {1, 20, 1}};
    for (const auto& c : cases) {
        bar.SetValue(c.percent);
        EXPECT_EQ(bar.GetValue(), c.value) << int(c.percent);
        kalvix::controls::test::Render(bar);
        EXPECT_EQ(bar.GetDrawnBlocks(), c.blocks) << int(c.percent);
    }
}

TEST(HorzStatus, LevelsPickTheShading)
{
    kalvix::ui::test::App();
    CHorzStatus bar;
    bar.resize(120, 20);
    bar.m_nFlags = HORZSTATUS_LEVELS;
    bar.m_nCriticalLevel = 10;
    bar.m_nWarningLevel = 30;
    const struct {
        BYTE percent;
        COLORREF core;
    } cases[] = {{5, RGB(255, 3, 3)}, {25, RGB(255, 205, 3)}, {50, RGB(46, 211, 49)}};
    for (const auto& c : cases) {
        bar.SetValue(c.percent);
        const QImage image = kalvix::controls::test::Render(bar);
        EXPECT_EQ(bar.GetDrawnCore(), c.core) << int(c.percent);
        EXPECT_EQ(image.pixel(4, 10), qRgb(GetRValue(c.core), GetGValue(c.core), GetBValue(c.core)));
    }
}

TEST(HorzStatus, ArrowOnlyWhenTallEnoughAndTextOnlyWhileEmpty)
{
    kalvix::ui::test::App();
    CHorzStatus::SetHoldMs(0);
    CHorzStatus bar;
    bar.m_nFlags = HORZSTATUS_TREND | HORZSTATUS_TEXT | HORZSTATUS_ANIMATE;
    bar.m_strText = "Empty";
    bar.resize(120, 20);
    kalvix::controls::test::Render(bar);
    EXPECT_FALSE(bar.DrewArrow());
    EXPECT_TRUE(bar.DrewText());
    bar.resize(120, 26);
    bar.SetValue(40);
    bar.StartAnimation();
    bar.Tick();
    kalvix::controls::test::Render(bar);
    EXPECT_TRUE(bar.DrewArrow());
    EXPECT_FALSE(bar.DrewText());
    while (bar.IsGrowing())
        bar.Tick();
    EXPECT_EQ(bar.GetFill(), 40);
    for (int i = 0; i < 20 && bar.GetFill() != 0; ++i)
        bar.Tick();
    EXPECT_EQ(bar.GetFill(), 0);
    kalvix::controls::test::Render(bar);
    EXPECT_TRUE(bar.DrewText());
    EXPECT_EQ(bar.GetTrend(), 0);
    bar.SetValue(10);
    EXPECT_EQ(bar.GetTrend(), 1);
}

}  // namespace status_displays_test
