#include "kalvix/graph/ui/plugins/g_floating_bar.h"
#include "kalvix/graph/ui/tests/oven_run_fixture.h"
#include "kalvix/foundation/ui/dib_bitmap.h"
#include "kalvix/model/process/mimic.h"
#include "platform/chart/graph.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace g_floating_bar_test {

using oven_run_fixture::COvenRun;

// Writes scale labels as whole millimetres.
struct LabelOwner
{
    int OnLabel(const SAxisLabelRequest& e)
    {
        if (e.drawn)
            return 0;
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.0f", e.value);
        *e.text = buffer;
        return 1;
    }
};

class GFloatingBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        graph.resize(800, 600);
        graph.SetLegendVisible(FALSE);
        graph.GetAxis(atBottom).SetMinMax(0, 12000);
        graph.GetAxis(atLeft).SetMinMax(0, 300);
    }
    long BottomMargin() const
    {
        long l, t, r, b;
        graph.GetPanelMargin(l, t, r, b);
        return b;
    }
    void Render()
    {
        graph.GetPicture();
        graph.GetPicture();
    }
    COvenRun r{{{3000, "A", 1, 150, 150}, {4000, "B", 1, 250, 200}, {3000, "C", 0, 100, 90}}};
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    CGraph graph;
};

TEST_F(GFloatingBarTest, DockedBarsReserveTheBottomMarginAndStack)
{
    CGOvenBar oven(&r.run);
    CGMimicBar mimic(&r.run);
    ASSERT_TRUE(graph.AttachPlugin(&oven));
    ASSERT_TRUE(graph.AttachPlugin(&mimic));
    Render();
    EXPECT_EQ(oven.GetBarRect().Height(), 32);
    EXPECT_EQ(mimic.GetBarRect().Height(), 78);
    // (32 + 78 + 15) / 600 = 20.8 %, rounded: 21.
    EXPECT_EQ(BottomMargin(), 21);
    // The mimic bar moves below the oven bar it would overlap.
    EXPECT_EQ(mimic.GetBarRect().top, oven.GetBarRect().top + 33);

    // Neither docked: the default margin.
    oven.SetPosition(50);
    mimic.SetPosition(20);
    graph.Repaint();
    Render();
    EXPECT_EQ(BottomMargin(), 4);

    mimic.SetCompact(TRUE);
    EXPECT_EQ(mimic.GetBarHeight(), 42);
    EXPECT_EQ(mimic.GetStripHeight(), 14);
}

TEST_F(GFloatingBarTest, OneBarOfATypePerChart)
{
    CGOvenBar first(&r.run), second(&r.run);
    CGKilnBar kiln(&r.run);
    EXPECT_TRUE(graph.AttachPlugin(&first));
    EXPECT_FALSE(graph.AttachPlugin(&second));
    EXPECT_TRUE(graph.AttachPlugin(&kiln)) << "another type";
}

TEST_F(GFloatingBarTest, ABarWithoutZoneWindowsIsNotDrawn)
{
    CVekfile bare;
    CGOvenBar oven(&bare);
    ASSERT_TRUE(graph.AttachPlugin(&oven));
    Render();
    EXPECT_FALSE(oven.CanDraw());
    EXPECT_EQ(oven.Draw(), 0);
    EXPECT_EQ(BottomMargin(), 0) << "the margin is left alone";
}

TEST_F(GFloatingBarTest, CtrlDragFloatsTheBarAndDroppingLowDocksIt)
{
    CGOvenBar oven(&r.run);
    ASSERT_TRUE(graph.AttachPlugin(&oven));
    Render();
    const CRect bar = oven.GetBarRect();
    const CRect plot = graph.GetPlotRect();
    const long x = (bar.left + bar.right) / 2;
    const long grab = bar.top + 5;

    // A plain press is not a drag.
    graph.ChartMouseDown(1, 0, x, grab);
    graph.ChartMouseUp(1, 0, x, grab);
    EXPECT_TRUE(oven.IsDocked());

    const QImage before = graph.GetPicture().copy();
    graph.ChartMouseDown(1, 4, x, grab);
    ASSERT_TRUE(oven.IsDragging());
    EXPECT_EQ(graph.GetMouseHolder(), &oven);
    graph.ChartMouseMove(4, x, plot.top + 100);
    EXPECT_NE(graph.GetPicture(), before) << "the drag frame shows";
    graph.ChartMouseUp(1, 4, x, plot.top + 105);
    EXPECT_FALSE(oven.IsDragging());
    EXPECT_EQ(graph.GetMouseHolder(), nullptr);
    const int expected = (plot.bottom - (plot.top + 100)) * 100 / (plot.bottom - plot.top);
    EXPECT_EQ(oven.GetPosition(), expected);

    // Dropped at the plot's bottom edge or lower, it docks again.
    Render();
    const CRect floating = oven.GetBarRect();
    graph.ChartMouseDown(1, 4, x, floating.top + 1);
    graph.ChartMouseMove(4, x, plot.bottom + 200);
    graph.ChartMouseUp(1, 4, x, plot.bottom + 200);
    EXPECT_TRUE(oven.IsDocked());
}

TEST_F(GFloatingBarTest, ScaleStepsLeaveRoomBetweenLabels)
{
    CGOvenBar oven(&r.run);
    LabelOwner owner;
    oven.SetScaleLabels(TRUE, "###0.###", [&owner](const SAxisLabelRequest& e) { return owner.OnLabel(e); });
    ASSERT_TRUE(graph.AttachPlugin(&oven));
    Render();
    const double major = oven.GetMajorStep();
    ASSERT_GT(major, 0);
    // One of 1, 2, 5 times a power of ten, minor a quarter or fifth of it.
    double mantissa = major;
    while (mantissa >= 10)
        mantissa /= 10;
    EXPECT_TRUE(mantissa == 1 || mantissa == 2 || mantissa == 5) << major;
    EXPECT_TRUE(oven.GetMinorStep() == major / 5 || oven.GetMinorStep() == major / 4) << oven.GetMinorStep();
    // 10 000 mm over the zones: neighbouring labels sit at least their width
    // plus 8 pixels apart.
    const double pixelsPerMm = (graph.GetAxis(atBottom).CalcXPosValue(10000) - graph.GetAxis(atBottom).CalcXPosValue(0)) / 10000.0;
    CTCanvas canvas = graph.GetCanvas();
    EXPECT_GE(major * pixelsPerMm, canvas.TextWidth("10000") + 8 - 1);
    EXPECT_LT(major, 10000);
}

// Zone B is a timed zone of 4 s: the product stands still in it. Without
// the conversion flag the scale goes on after it from where zone A ended
// (3000 mm); with it the distance starts again from 0.
TEST_F(GFloatingBarTest, ATimedZoneContinuesOrRestartsTheDistanceScale)
{
    CZone* b = r.oven->GetZone(2);
    b->SetTimedZone(1);
    b->SetLength(CMillimeters(0, kLengthMillimeters));
    b->SetDuration(CMilliseconds(4000));
    r.oven->GetZone(3)->SetStartPosition(CMillimeters(3000, kLengthMillimeters));
    r.oven->GetZone(4)->SetStartPosition(CMillimeters(6000, kLengthMillimeters));
    for (const BOOL reset : {FALSE, TRUE}) {
        SCOPED_TRACE(reset);
        CGOvenBar oven(&r.run);
        oven.m_conversionFlag = reset;
        double highest = -1;
        oven.SetScaleLabels(TRUE, "###0.###", [&highest](const SAxisLabelRequest& e) {
            if (e.drawn)
                return 0;
            highest = std::max(highest, e.value);
            *e.text = std::to_string(static_cast<int>(e.value));
            return 1;
        });
        ASSERT_TRUE(graph.AttachPlugin(&oven));
        Render();
        graph.DetachPlugin(&oven);
        // Zone C is 3000 mm long (the timed window ends one sample early).
        if (reset)
            EXPECT_LT(highest, 3500.0);
        else
            EXPECT_GT(highest, 5000.0);
    }
}

// The scale's first label stands at the bar's left edge: it is drawn inside
// the frame, not centred across it (which read "0|0"). No dark pixel lies
// left of the frame in the bar's rows, and the label's ink starts inside.
TEST_F(GFloatingBarTest, TheFirstScaleLabelStandsInsideTheBar)
{
    CGOvenBar oven(&r.run);
    LabelOwner owner;
    oven.SetScaleLabels(TRUE, "###0.###", [&owner](const SAxisLabelRequest& e) { return owner.OnLabel(e); });
    ASSERT_TRUE(graph.AttachPlugin(&oven));
    Render();
    const QImage picture = graph.GetPicture();
    const CRect bar = oven.GetDrawnRect();
    ASSERT_FALSE(bar.IsRectEmpty());
    ASSERT_GT(bar.left, 12);
    auto dark = [&](int x, int y) { return qGray(picture.pixel(x, y)) < 100; };
    int outside = 0, inside = 0;
    for (int y = bar.top + 2; y < bar.bottom - 1; ++y) {
        for (int x = bar.left - 12; x < bar.left - 1; ++x)
            outside += dark(x, y) ? 1 : 0;
        for (int x = bar.left + 2; x < bar.left + 12; ++x)
            inside += dark(x, y) ? 1 : 0;
    }
    EXPECT_EQ(outside, 0) << "nothing of the label left of the frame";
    EXPECT_GT(inside, 0) << "the first label just inside it";
}

TEST_F(GFloatingBarTest, MimicPicturesAreTurnedOnceAndDrawnAtTheirPlaces)
{
    // A red 8 x 8 picture with a magenta corner colour, twice at the bar's
    // bottom (unturned) and once centred (a quarter turn).
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 0));
    picture.setPixel(0, 0, qRgb(255, 0, 255));
    for (const auto& [position, placement] : {std::pair{1500.0, 3}, std::pair{5000.0, 3}, std::pair{8500.0, 0}}) {
        CMimic mimic;
        mimic.m_picture.SetBitmap(DibFromImage(picture));
        mimic.m_picture.SetName("Fan");
        mimic.SetPosition(CMillimeters(position, kLengthMillimeters));
        mimic.SetPlacement(placement);
        r.oven->AddMimic(mimic);
    }
    CGMimicBar bar(&r.run);
    ASSERT_TRUE(graph.AttachPlugin(&bar));
    Render();
    graph.Repaint();
    Render();
    ASSERT_EQ(bar.GetCache().size(), 2u) << "one turned picture per name and orientation";
    // The half-size picture (4 x 4) placed as 24-pixel pictures are: its left
    // edge half that size before 1.5 s, its top that size above the bar's
    // bottom.
    const QImage& shown = graph.GetPicture();
    const long x = graph.GetAxis(atBottom).CalcXPosValue(1500);
    const CRect drawn = bar.GetDrawnRect();
    int red = 0;
    for (long px = x - 12; px < x - 8; ++px)
        for (int py = drawn.bottom + 1 - 24; py < drawn.bottom + 1 - 20; ++py)
            red += shown.pixel(static_cast<int>(px), py) == qRgb(255, 0, 0);
    EXPECT_EQ(red, 16);
}

} // namespace g_floating_bar_test


namespace g_floating_bar_test {

// A mimic at the oven's entrance, where the oven wizard puts each mimic it
// adds, stands at the run's start on a line of one speed, as one further
// along stands at its own time; each in every placement the wizard offers.
TEST_F(GFloatingBarTest, AMimicAtTheOvensEntranceIsDrawnAtTheRunsStart)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 0));
    picture.setPixel(0, 0, qRgb(255, 0, 255));
    for (const double position : {0.0, 5000.0})
        for (const int placement : {0, 1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << position << " mm, placement " << placement);
            COvenRun run{{{3000, "A", 1, 150, 150}, {4000, "B", 1, 250, 200}, {3000, "C", 0, 100, 90}}};
            CMimic mimic;
            mimic.m_picture.SetBitmap(DibFromImage(picture));
            mimic.m_picture.SetName("Heater");
            mimic.SetPosition(CMillimeters(position, kLengthMillimeters));
            mimic.SetPlacement(placement);
            run.oven->AddMimic(mimic);
            CGraph chart;
            chart.resize(800, 600);
            chart.SetLegendVisible(FALSE);
            chart.GetAxis(atBottom).SetMinMax(0, 12000);
            chart.GetAxis(atLeft).SetMinMax(0, 300);
            CGMimicBar bar(&run.run);
            ASSERT_TRUE(chart.AttachPlugin(&bar));
            chart.GetPicture();
            chart.Repaint();
            const QImage shown = chart.GetPicture();
            EXPECT_EQ(bar.GetCache().size(), 1u);
            // 1 mm/ms: the mimic's time in ms is its place in mm.
            const long x = chart.GetAxis(atBottom).CalcXPosValue(position);
            const CRect drawn = bar.GetBarRect();
            int red = 0;
            for (long px = x - 12; px < x + 12; ++px)
                for (int py = drawn.top; py < drawn.bottom; ++py)
                    red += shown.pixel(static_cast<int>(px), py) == qRgb(255, 0, 0);
            EXPECT_GT(red, 0);
        }
}

} // namespace g_floating_bar_test
