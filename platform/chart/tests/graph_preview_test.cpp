/*
 * Drives a preview chart first with Qt mouse events sent to the widget and then with direct mouse
 * calls, checking who hears the clicks and when a drag may zoom. The plug-in and the owner's
 * callbacks keep separate counts, so one path cannot hide a failure of the other.
 */
#include "platform/chart/graph_preview.h"
#include "platform/chart/graph_plugin.h"
#include "platform/ui/tests/test_app.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace graph_preview_test {

struct CClickCounter : CGraphPlugin
{
    int clicks = 0;
    int doubles = 0;
    int DoOnClick(CGraph*) override { return ++clicks, 1; }
    int DoOnDblClick(CGraph*) override { return ++doubles, 1; }
};

TEST(GraphPreview, ClicksReachThePluginsAndTheOwner)
{
    kalvix::ui::test::App();
    CGraphPreview preview;
    preview.resize(200, 150);
    CClickCounter counter;
    ASSERT_TRUE(preview.AttachPlugin(&counter));
    int owner = 0;
    CGraphPreview* clicked = nullptr;
    preview.SetOnClick([&](CGraphPreview* p) { ++owner; clicked = p; });
    preview.SetOnDblClick([&](CGraphPreview*) { owner += 10; });
    const QPoint at(50, 50);
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, preview.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&preview, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_EQ(counter.doubles, 1);
    // 1 for the click plus 10 for the double click; a double click that was also reported as a
    // click would give 12.
    EXPECT_EQ(owner, 11);
    EXPECT_EQ(clicked, &preview);
}

TEST(GraphPreview, ZoomingIsOffUntilAllowedAndSelectionFramesTheChart)
{
    kalvix::ui::test::App();
    CGraphPreview preview;
    preview.resize(200, 150);
    EXPECT_FALSE(preview.GetAllowZooming());
    EXPECT_FALSE(preview.GetMouseScroll());
    preview.GetPicture();
    const CRect plot = preview.GetPlotRect();
    preview.ChartMouseDown(1, 0, plot.left + 10, plot.top + 10);
    preview.ChartMouseMove(0, plot.left + 80, plot.top + 80);
    preview.ChartMouseUp(1, 0, plot.left + 80, plot.top + 80);
    EXPECT_FALSE(preview.IsZoomed());
    preview.SetAllowZooming(TRUE);
    // The same drag as above, so that the permission is the only thing that differs.
    preview.ChartMouseDown(1, 0, plot.left + 10, plot.top + 10);
    preview.ChartMouseMove(0, plot.left + 80, plot.top + 80);
    preview.ChartMouseUp(1, 0, plot.left + 80, plot.top + 80);
    EXPECT_TRUE(preview.IsZoomed());

    preview.SetPanelColor(RGB(255, 255, 255));
    preview.SetSelected(TRUE);
    // Column 0 at half height lies on the left edge, where the selection frame is drawn; the white
    // panel makes both the frame and its removal visible in this one pixel.
    EXPECT_EQ(preview.GetPicture().pixel(0, 75), qRgb(0, 120, 215));
    preview.SetSelected(FALSE);
    EXPECT_EQ(preview.GetPicture().pixel(0, 75), qRgb(255, 255, 255));
    EXPECT_EQ(preview.GetCanvasRect(), CRect(0, 0, 200, 150));
}

} // namespace graph_preview_test
