// The scanner-data window, offscreen: the picture at its own size whatever
// the zoom, the zoom steps and scroll bars, the palette, the legend's
// labels and the saved rectangle put back on the screen.
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/views/scanner_data_dlg.h"
#include "platform/ui/tests/test_app.h"

#include <QScrollBar>

#include <memory>

#include <gtest/gtest.h>

namespace {

CScannerDataGrid ScannerMatrix(int columns, int rows, int value)
{
    return CScannerDataGrid(
        CScannerDataGrid::Matrix(static_cast<size_t>(rows), std::vector<int>(static_cast<size_t>(columns), value)));
}

TEST(ScannerDataGrid, OutsideCellsReadTheFirstAndAnEmptyGridNothing)
{
    // Rows as read; the grid keeps them column by column, a ragged row
    // cutting every row to its length.
    CScannerDataGrid grid(CScannerDataGrid::Matrix{{1, 2, 3, 9}, {4, 5, 6}});
    EXPECT_EQ(grid.GetColumnCount(), 3);
    EXPECT_EQ(grid.GetRowCount(), 2);
    EXPECT_EQ(*grid.GetCell(2, 1), 6);
    EXPECT_EQ(grid.GetColumn(1)[0], 2);
    EXPECT_EQ(grid.GetColumn(1)[1], 5);
    EXPECT_EQ(grid.GetColumn(3), nullptr);
    EXPECT_EQ(*grid.GetCell(3, 0), 1);
    EXPECT_EQ(*grid.GetCell(0, -1), 1);
    grid.Clear();
    EXPECT_EQ(grid.GetCell(0, 0), nullptr);
    EXPECT_EQ(CScannerDataGrid(CScannerDataGrid::Matrix{}).GetCell(0, 0), nullptr);
    EXPECT_EQ(CScannerDataGrid().GetCell(0, 0), nullptr);
    EXPECT_TRUE(CScannerDataGrid(CScannerDataGrid::Matrix{{}}).IsEmpty());
}

class ScannerWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        window = std::make_unique<CScannerDataDlg>();
        window->SetUnitsFormatter(&formatter);
        window->Create(nullptr);
        window->resize(400, 300);
        window->LayoutChildren();
    }
    CUnitsFormatter formatter;
    std::unique_ptr<CScannerDataDlg> window;
};

// 300 x 200 cells in a smaller window: both bars; three zoom steps make
// 2400 x 1600 pixels to scroll over while the picture stays 300 x 200; a
// fourth step is the last, and zooming out at 0 does nothing.
TEST_F(ScannerWindowTest, ZoomScalesWithoutGrowingThePicture)
{
    const CScannerDataGrid data = ScannerMatrix(300, 200, 1500);
    window->SetRange(100, 200);
    window->SetData(&data);
    CScannerDataWnd* image = window->GetImageWindow();
    image->ZoomOut();
    EXPECT_EQ(image->GetZoomStep(), 0);
    EXPECT_TRUE(image->GetHorizontalBar()->isVisibleTo(image));
    EXPECT_TRUE(image->GetVerticalBar()->isVisibleTo(image));
    for (int i = 0; i < 3; ++i)
        image->ZoomIn();
    EXPECT_EQ(image->GetZoomedSize(), QSize(2400, 1600));
    EXPECT_EQ(image->GetBitmap().size(), QSize(300, 200));
    image->ZoomIn();
    image->ZoomIn();
    EXPECT_EQ(image->GetZoomStep(), 4);
    EXPECT_EQ(image->GetZoomedSize(), QSize(4800, 3200));

    // Scrolled to the far end the last cell shows at the bottom right.
    image->GetHorizontalBar()->setValue(100);
    image->GetVerticalBar()->setValue(100);
    const QRect bars = image->GetVerticalBar()->geometry();
    int column = 0, row = 0;
    ASSERT_TRUE(image->CellAt(QPoint(bars.left() - 1, image->GetHorizontalBar()->geometry().top() - 1), column, row));
    EXPECT_EQ(column, 299);
    EXPECT_EQ(row, 199);

    // 150 degrees at the middle of 100..200: pure red, drawn so.
    EXPECT_EQ(image->GetBitmap().pixel(10, 10) & 0xFFFFFFu, 0xFF0000u);
    const QImage shown = image->grab().toImage();
    EXPECT_EQ(shown.pixel(20, 20) & 0xFFFFFFu, 0xFF0000u);
}

// An empty grid paints nothing and takes no clicks.
TEST_F(ScannerWindowTest, AnEmptyGridReadsNothing)
{
    const CScannerDataGrid data;
    window->SetData(&data);
    CScannerDataWnd* image = window->GetImageWindow();
    image->ZoomIn();
    EXPECT_EQ(image->GetZoomStep(), 0);
    int column = -1, row = -1;
    EXPECT_FALSE(image->CellAt(QPoint(10, 10), column, row));
    EXPECT_FALSE(image->GetHorizontalBar()->isVisibleTo(image));
}

// The legend: 20..220 with room for ten rows steps by 20 from 220; in
// Fahrenheit the labels change and the picture's colours do not.
TEST_F(ScannerWindowTest, TheLegendLabelsInTheDisplayUnit)
{
    const CScannerDataGrid data = ScannerMatrix(4, 4, 1200);
    window->SetRange(20, 220);
    window->SetData(&data);
    CScannerDataLegendWnd* legend = window->GetLegendWindow();
    const int textHeight = QFontMetrics([] {
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(16);
        return font;
    }()).height();
    // Frame top at 8 + text + 3, rows = (frame - 2) / text - 1 = 10.
    legend->resize(legend->GetRequiredWidth(), 8 + textHeight + 3 + 2 + 11 * textHeight + 8 + 4);
    legend->grab();
    ASSERT_FALSE(legend->GetLabels().empty());
    EXPECT_DOUBLE_EQ(legend->GetLabels().front(), 220.0);
    EXPECT_DOUBLE_EQ(legend->GetLabels()[1], 200.0);
    EXPECT_EQ(legend->LabelText(220.0).toStdString(), "220.0");
    const QRgb before = window->GetImageWindow()->GetBitmap().pixel(1, 1);

    formatter.SetTemperatureUnit(1);
    window->SetRange(20, 220);
    window->SetData(&data);
    legend->grab();
    ASSERT_FALSE(legend->GetLabels().empty());
    EXPECT_GT(legend->GetLabels().front(), 400.0);
    EXPECT_EQ(window->GetImageWindow()->GetBitmap().pixel(1, 1), before);

    // Under a comma-decimal desktop the labels carry the comma.
    formatter.LoadLocaleSettings(CLocaleSettings::Germany());
    legend->grab();
    EXPECT_EQ(legend->LabelText(212.5).toStdString(), "212,5");
}

TEST(ScannerWindowPlacement, ASavedRectangleComesBackOnTheScreen)
{
    struct Case
    {
        QRect saved;
        QRect expected;
    };
    const QRect screen(0, 0, 1920, 1080);
    const Case cases[] = {
        {QRect(100, 100, 400, 300), QRect(100, 100, 400, 300)},
        {QRect(-50, -20, 400, 300), QRect(0, 0, 400, 300)},
        {QRect(1800, 1000, 400, 300), QRect(1520, 780, 400, 300)},
        {QRect(10, 10, 3000, 2000), QRect(0, 0, 1920, 1080)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CScannerDataDlg::PlaceOnScreen(c.saved, screen), c.expected);
}

} // namespace
