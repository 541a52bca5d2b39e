// The live readings' own windows: which pixels of the grid are cells, the
// alarm colour of marker values, a disabled probe's cell, the logger tabs'
// font and selection, and the internal temperature's colours.
#include "kalvix/logger/ui/live_measurement_windows.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/dc.h"
#include "platform/ui/registered_message.h"
#include "platform/ui/sys_colors.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <memory>
#include <vector>

namespace live_measurement_windows_test {

namespace {

// QRgb keeps red in its high colour byte and COLORREF in its low one, so the channels are rebuilt
// before comparing: pure red is 0xFFFF0000 in the image but 0x000000FF as a COLORREF. Alpha is
// dropped.
COLORREF PixelAt(const QImage& image, int x, int y)
{
    const QRgb rgb = image.pixel(x, y);
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

// Returns a heap object that the tests hand to AddProbe and do not delete themselves. The value
// text stays "1" whatever the value, so only latestValue and enabled vary what a cell shows.
SProbeTemp* Probe(int number, double value, int enabled = 1)
{
    auto* probe = new SProbeTemp;
    probe->probeNumber = number;
    probe->latestValue = value;
    probe->valueText = "1";
    probe->unitText = "C";
    probe->measurementType = 0;
    probe->enabled = enabled;
    return probe;
}

class LiveWindowsTest : public ::testing::Test
{
protected:
    // Qt needs a QApplication before the first QWidget is constructed, so this runs ahead of each
    // test body.
    LiveWindowsTest() { kalvix::ui::test::App(); }

    // Collects the registered messages the windows send their parent.
    struct SParent
    {
        // The handlers capture this, so the object has to stay where it was built. They only
        // record the message name and lParam, and never act on the window that sent it.
        SParent()
        {
            for (const char* name : {kLiveProbeLeftClicked, kLiveProbeRightClicked, kLoggerWindowSelectionChanged})
                kalvix::ui::OnWindowMessage(&widget, RegisterWindowMessage(name), [this, name](CWindowMessageEvent& e) {
                    sent.push_back({name, static_cast<int>(e.m_lParam)});
                    return 0;
                });
        }
        QWidget widget;
        std::vector<std::pair<std::string, int>> sent;
    };
};

}  // namespace

TEST_F(LiveWindowsTest, OnlyThePixelsOfACellHitIt)
{
    CLiveMeasurementsWnd grid;
    // 8 columns of 10 px in 122 px leave 7 px right of the last column;
    // 2 rows of 27 px in 60 px leave 1 px below the last row.
    grid.resize(122, 60);
    grid.m_nRows = 2;
    grid.m_nColumns = 8;
    struct Case
    {
        int x, y, cell;
    };
    // Cells repeat every 15 px across and 32 px down, with 5 px gaps. Cell 15 is row 1, column 7,
    // covering x 105 to 114 and y 32 to 58; (30, 27) is in column 2 but falls in the gap between
    // the rows.
    const Case cases[] = {
        {0, 0, 0},      {9, 26, 0},    {10, 0, -1},  {14, 0, -1},  {15, 0, 1},   {105, 32, 15},
        {114, 58, 15},  {115, 0, -1},  {120, 0, -1}, {121, 40, -1}, {0, 59, -1}, {30, 27, -1},
        {-1, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid.HitTest(c.x, c.y), c.cell) << c.x << "," << c.y;
    // Without rows there is no cell height to work out, and even the origin must miss.
    grid.m_nRows = 0;
    EXPECT_EQ(grid.HitTest(0, 0), -1);
}

TEST_F(LiveWindowsTest, ClicksOnProbeCellsReachTheParentAndOthersDoNot)
{
    SParent parent;
    auto* grid = new CLiveMeasurementsWnd(&parent.widget);
    grid->resize(107, 57);
    grid->m_nRows = 2;
    grid->m_nColumns = 3;
    grid->AddProbe(Probe(1, 20.0));
    grid->AddProbe(Probe(2, 20.0));
    // Three columns in 107 px are 32 px wide and start at 0, 37 and 74. The points hit cell 1,
    // cell 2, which has no probe, and the spare pixel right of the last column, so only the first
    // is reported.
    for (const QPoint point : {QPoint(40, 5), QPoint(80, 5), QPoint(106, 5)}) {
        QMouseEvent press(QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid, &press);
    }
    // A double click counts as a click too. The message carries the zero-based cell, not the probe
    // number.
    QMouseEvent right(QEvent::MouseButtonDblClick, QPoint(5, 5), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &right);
    const std::vector<std::pair<std::string, int>> expected = {{kLiveProbeLeftClicked, 1},
                                                               {kLiveProbeRightClicked, 0}};
    EXPECT_EQ(parent.sent, expected);
}

TEST_F(LiveWindowsTest, MarkerValuesSitOnTheAlarmColourAndLowerMarkersOnWhite)
{
    CGlobalOptions options;
    CLiveMeasurementsWnd grid;
    grid.m_pOptions = &options;
    grid.resize(205, 60);
    grid.m_nRows = 1;
    grid.m_nColumns = 3;
    // Both values are below 2^53, so these neighbouring integers stay distinct as doubles and pin
    // the exact threshold.
    grid.AddProbe(Probe(1, 8999999999999999.0));
    grid.AddProbe(Probe(2, 8999999999999998.0));
    grid.AddProbe(Probe(3, 20.0, 0));
    QImage image(205, 60, QImage::Format_RGB32);
    CDC dc(&image);
    grid.PaintTo(&dc);
    // Near each cell's bottom-left corner, away from the right-aligned text.
    EXPECT_EQ(PixelAt(image, 2, 57), options.GetAlarmResultColor());
    EXPECT_EQ(PixelAt(image, 72, 57), RGB(255, 255, 255));
    // A disabled probe: no value area, the panel colour inside its frame.
    EXPECT_EQ(PixelAt(image, 142, 57), GetSysColor(COLOR_BTNFACE));
    EXPECT_GT(grid.m_nTitleFontHeight, 0);
    // (205 - 2 * 5) / 3 = 65, which starts the cells at 0, 70 and 140; the pixels sampled above
    // lie 2 px inside each.
    EXPECT_EQ(grid.m_nCellWidth, 65);
}

TEST_F(LiveWindowsTest, AnEmptyListPaintsWhite)
{
    CGlobalOptions options;
    CLiveMeasurementsWnd grid;
    grid.m_pOptions = &options;
    grid.resize(40, 40);
    grid.m_nRows = 2;
    grid.m_nColumns = 2;
    // A new QImage is uninitialised, so white can only come from painting. Cells here are 17 px,
    // which puts (19, 19) in the gap and (39, 39) beyond the last cell.
    QImage image(40, 40, QImage::Format_RGB32);
    CDC dc(&image);
    grid.PaintTo(&dc);
    for (const QPoint point : {QPoint(0, 0), QPoint(19, 19), QPoint(39, 39)})
        EXPECT_EQ(PixelAt(image, point.x(), point.y()), RGB(255, 255, 255));
}

TEST_F(LiveWindowsTest, TabsUseTheControlFontHeightAndOnlyANewEnabledTabIsSelected)
{
    // Heights of 7 and 21 and text that is no number fall back to 12, while 16 below is used as
    // given.
    for (const char* height : {"7", "21", "x"}) {
        CScopedStringTable texts({{33227, height}});
        EXPECT_EQ(CMultipleLoggerWnd().GetFontHeight(), 12) << height;
    }
    {
        CScopedStringTable texts({{33227, "16"}});
        EXPECT_EQ(CMultipleLoggerWnd().GetFontHeight(), 16);
    }
    SParent parent;
    auto* tabs = new CMultipleLoggerWnd(&parent.widget);
    tabs->resize(400, 24);
    for (int i = 0; i < 3; ++i) {
        auto* logger = new SLogger;
        logger->number = i + 1;
        logger->name = "L";
        logger->enabled = i != 2;
        tabs->AddLogger(logger);
    }
    tabs->m_nSelected = 0;
    QImage image(400, 24, QImage::Format_RGB32);
    CDC dc(&image);
    tabs->PaintTo(&dc);
    const int pitch = tabs->GetTabWidth() + CMultipleLoggerWnd::kTabGap;
    // The clicks land 5 px into a tab, so they mean something only if tabs are wider than that.
    ASSERT_GT(tabs->GetTabWidth(), 21);
    tabs->OnLeftButtonUp(5);              // the selected tab
    tabs->OnLeftButtonUp(2 * pitch + 5);  // disabled
    tabs->OnLeftButtonUp(5 * pitch + 5);  // no tab
    EXPECT_TRUE(parent.sent.empty());
    tabs->OnLeftButtonUp(pitch + 5);
    EXPECT_EQ(parent.sent, (std::vector<std::pair<std::string, int>>{{kLoggerWindowSelectionChanged, 1}}));
    // The parent only records the message, so the window moves its selection itself.
    EXPECT_EQ(tabs->m_nSelected, 1);
}

TEST_F(LiveWindowsTest, TheInternalTemperatureTurnsRedOutsideItsLimit)
{
    CInternalTempWnd temperature;
    temperature.resize(60, 20);
    // One window is painted twice, so the background has to follow the flag at each paint.
    for (int within : {1, 0}) {
        temperature.m_bWithinLimit = within;
        QImage image(60, 20, QImage::Format_RGB32);
        CDC dc(&image);
        temperature.PaintTo(&dc);
        EXPECT_EQ(PixelAt(image, 3, 3), within ? RGB(255, 255, 255) : RGB(255, 0, 0));
    }
}

}  // namespace live_measurement_windows_test
