// Marker cells, bitmap cells and bitmap buttons: their parameters, the
// bitmaps the grid owns and their drawing by pixel.
#include "grid/marker_cell.h"
#include "grid/tests/grid_test_fixture.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <QImage>

namespace marker_cell_test {

using kalvix::grid::test::GridFixture;

constexpr QRgb kRed = 0xFF0000, kGrey = 0xC0C0C0;

class MarkerTest : public GridFixture
{
protected:
    MarkerTest()
    {
        grid->SetRowCount(4);
        grid->SetColCount(3);
        grid->SetColWidth(1, 3, 60);
        grid->SetRowHeight(1, 4, 20);
    }
    QImage Render(DWORD row, DWORD col, int width = 60, int height = 20)
    {
        return RenderCell(row, col, CRect(0, 0, width, height));
    }
    static int Count(const QImage& image, QRgb colour)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += (image.pixel(x, y) & 0xFFFFFF) == colour;
        return n;
    }
    // A picture of one colour with a white corner pixel, owned by the caller
    // until handed to the grid.
    static CBitmap* Picture(int width, int height, QRgb colour)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        image.setPixel(0, 0, 0xFFFFFF);
        auto* bitmap = new CBitmap;
        bitmap->CreateFromImage(image);
        return bitmap;
    }
};

TEST_F(MarkerTest, AStarInATwentyPixelRow)
{
    // d = 15: outer radius 7.5, inner 3.0, centred at (4 + 7, 10).
    EXPECT_EQ(CGXMarker::GetDimension(20, 0), 15);
    EXPECT_EQ(CGXMarker::GetDimension(20, 1), 10);
    grid->MakeCellAMarker(1, 1, GX_MARKER_STAR, TRUE);
    grid->SetMarkerColor(1, 1, RGB(255, 0, 0));
    const QImage image = Render(1, 1);
    int top = -1, left = 99, right = -1;
    for (int y = 0; y < 20 && top < 0; ++y)
        if ((image.pixel(11, y) & 0xFFFFFF) == kRed)
            top = y;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == kRed) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_EQ(top, 3);   // 10 - 7.5, rounded
    EXPECT_NEAR(left, 4, 1);   // the arms at 11 -/+ 7.13
    EXPECT_NEAR(right, 18, 1);
    // Between the arms, at the inner radius, the star has no ink.
    EXPECT_NE(image.pixel(11 + 6, 3) & 0xFFFFFF, kRed);
}

TEST_F(MarkerTest, ShapesArePlacedByCountSizeAndAlignment)
{
    // Two small squares (d = 10, pitch 20, total 30) centred in 60: x = 15.
    grid->MakeCellAMarker(1, 1, GX_MARKER_SQUARE, TRUE);
    grid->SetMarkerSize(1, 1, 1);
    grid->SetNumberOfMarkers(1, 1, 2);
    grid->SetMarkerColor(1, 1, RGB(255, 0, 0));
    grid->SetCellHorizontalAlignment(1, 1, GX_CENTER);
    QImage image = Render(1, 1);
    for (int x0 : {15, 35}) {
        EXPECT_EQ(image.pixel(x0, 5) & 0xFFFFFF, kRed) << x0;
        EXPECT_EQ(image.pixel(x0 + 9, 14) & 0xFFFFFF, kRed) << x0;
        EXPECT_EQ(image.pixel(x0 + 10, 5) & 0xFFFFFF, kGrey) << x0;
        EXPECT_EQ(image.pixel(x0, 4) & 0xFFFFFF, kGrey) << x0;
    }
    EXPECT_EQ(Count(image, kRed), 200);
    // A black border outlines the same boxes.
    grid->SetMarkerBorder(1, 1, 1);
    image = Render(1, 1);
    EXPECT_EQ(image.pixel(15, 5) & 0xFFFFFF, 0u);
    EXPECT_EQ(image.pixel(20, 10) & 0xFFFFFF, kRed);
    // No markers: the background stays.
    grid->SetNumberOfMarkers(1, 1, 0);
    EXPECT_EQ(Count(Render(1, 1), kGrey), 60 * 20);
    // Hidden: the background only.
    grid->SetNumberOfMarkers(1, 1, 1);
    grid->ShowMarker(1, 1, FALSE);
    EXPECT_EQ(Count(Render(1, 1), kGrey), 60 * 20);
    EXPECT_EQ(grid->GetMarkerColor(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(grid->GetMarkerColor(2, 2), 0u);   // not a marker
}

TEST_F(MarkerTest, ACellWithoutAListTakesTheControlsDefaults)
{
    grid->SetMarkerCellDefaults(GX_MARKER_SQUARE, GX_MARKER_WITH_TEXT, 1, 1, 1);
    grid->MakeCellAMarker(1, 1, GX_MARKER_CIRCLE, TRUE);
    EXPECT_EQ(grid->LookupStyleRowCol(1, 1).GetUserAttribute(GX_UA_MARKER_PARAMETERS), CString("0,0,1,1,1,0"));
    // A marker cell whose visibility was never written uses the default.
    grid->SetStyleRange(CGXRange(2, 1), CGXStyle().SetControl(GX_IDS_CTRL_MARKER).SetTextColor(RGB(255, 0, 0)));
    const QImage image = Render(2, 1);
    // Default square, small, placed at the right in text mode: x = 60 - 10 - 4.
    EXPECT_EQ(image.pixel(46, 5) & 0xFFFFFF, kRed);
    EXPECT_EQ(image.pixel(45, 5) & 0xFFFFFF, kGrey);
}

TEST_F(MarkerTest, TheHighlightedRowOfAListBoxGridInvertsOnlyWhenAsked)
{
    grid->MakeCellAMarker(1, 1, GX_MARKER_SQUARE, TRUE);
    grid->SetMarkerColor(1, 1, RGB(255, 0, 0));
    grid->SetMode(1);
    grid->SetCurrentCell(1, 2);
    EXPECT_EQ(Count(Render(1, 1), 0x00FFFF), 0);   // the default 1: never inverted
    grid->SetMarkerInvertOnHighlight(1, 1, 0);
    EXPECT_GT(Count(Render(1, 1), 0x00FFFF), 100);   // red inverted to cyan
    grid->SetCurrentCell(2, 2);
    EXPECT_EQ(Count(Render(1, 1), 0x00FFFF), 0);
}

TEST_F(MarkerTest, BitmapListsBitmapCellsAndRowHeights)
{
    EXPECT_EQ(grid->AddBitmapForBitmapCells(nullptr), -1);
    EXPECT_EQ(grid->GetBitmapForBitmapCells(0), nullptr);
    ASSERT_EQ(grid->AddBitmapForBitmapCells(Picture(10, 30, kRed)), 0);
    ASSERT_EQ(grid->AddBitmapForBitmapCells(Picture(100, 10, 0x0000FF)), 1);
    grid->MakeCellABitmap(1, 1, 0);
    EXPECT_EQ(grid->GetRowHeight(1), 31);
    grid->SetRowHeight(2, 2, 40);
    grid->MakeCellABitmap(2, 1, 0);
    EXPECT_EQ(grid->GetRowHeight(2), 40);
    grid->MakeCellABitmap(3, 1, 2);   // outside the list: nothing
    EXPECT_NE(grid->LookupStyleRowCol(3, 1).GetControl(), GX_IDS_CTRL_BITMAP);

    // A picture wider than the cell: clipped to the cell's width from its
    // left edge, one pixel inside; centred vertically: rows 6 to 15.
    grid->SetBitmapForBitmapCells(2, 1, 1);
    EXPECT_EQ(grid->GetCellCStringValue(2, 1), CString("1"));
    const QImage image = Render(2, 1, 60, 20);
    EXPECT_EQ(image.pixel(0, 10) & 0xFFFFFF, kGrey);
    EXPECT_EQ(image.pixel(1, 6) & 0xFFFFFF, 0xFFFFFFu);   // the picture's corner
    EXPECT_EQ(image.pixel(59, 15) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(image.pixel(30, 5) & 0xFFFFFF, kGrey);
    EXPECT_EQ(image.pixel(30, 16) & 0xFFFFFF, kGrey);

    // A bitmap marker draws from the same list; an index beyond it, nothing.
    grid->MakeCellAMarker(3, 2, GX_MARKER_BITMAP, TRUE);
    grid->SetMarkerBitmap(3, 2, 5);
    EXPECT_EQ(Count(Render(3, 2), kGrey), 60 * 20);
}

TEST_F(MarkerTest, ABitmapButtonDrawsItsPictureTransparentlyAndPressedOffset)
{
    ASSERT_EQ(grid->AddBitmapForBitmapButtonEx(Picture(8, 8, kRed)), 0);
    grid->MakeCellABitmapButtonEx(1, 1, 0);
    const CRect cell = grid->CalcRectFromRowCol(1, 1);
    // Released: the picture at ((60 - 8) / 2 + 1, (20 - 8) / 2 + 1) = (27, 7),
    // its white corner left out.
    QImage image = Render(1, 1);
    EXPECT_EQ(image.pixel(28, 7) & 0xFFFFFF, kRed);
    EXPECT_NE(image.pixel(27, 7) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(34, 14) & 0xFFFFFF, kRed);
    EXPECT_NE(image.pixel(35, 14) & 0xFFFFFF, kRed);
    int clicks = 0;
    QObject::connect(grid.get(), &CGXGrid::buttonNotification, [&](UINT, WPARAM, GX_BUTTON*, LRESULT*) { ++clicks; });
    grid->EnableNotification(GXNB_BUTTONCLICKED, TRUE);
    grid->OnGridLButtonDown(0, cell.CenterPoint());
    image = Render(1, 1);
    EXPECT_EQ(image.pixel(35, 15) & 0xFFFFFF, kRed);   // one right and down
    EXPECT_NE(image.pixel(28, 7) & 0xFFFFFF, kRed);
    grid->OnGridLButtonUp(0, cell.CenterPoint());
    EXPECT_EQ(Render(1, 1).pixel(34, 14) & 0xFFFFFF, kRed);
    EXPECT_EQ(clicks, 1);
}

} // namespace marker_cell_test
