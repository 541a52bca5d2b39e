// Range cells: the vertical bar over covered rows and the horizontal bar
// across covered columns, by pixel and by their stored attributes.
#include "grid/range_cells.h"
#include "grid/tests/grid_test_fixture.h"
#include "platform/ui/dc.h"

#include <QImage>

namespace range_cells_test {

using kalvix::grid::test::GridFixture;

constexpr QRgb kBack = 0xC0C0C0;

class RangeTest : public GridFixture
{
protected:
    RangeTest()
    {
        grid->SetRowCount(8);
        grid->SetColCount(6);
        grid->SetRowHeight(1, 8, 20);
        grid->SetColWidth(1, 6, 50);
    }
    QImage Render(DWORD row, DWORD col, const CRect& rect) { return RenderCell(row, col, rect, 10); }
    static QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }
    static bool Blank(const QImage& image)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (At(image, x, y) != kBack)
                    return false;
        return true;
    }
};

TEST_F(RangeTest, MarkersTicksAndSpineOverTheCoveredRows)
{
    // Rows 1 to 5 in 100 pixels: pitch 20, d 10, q 5, o 5, x0 4.
    grid->SetCoveredCellsRowCol(1, 1, 5, 1);
    grid->MakeCellARange(1, 1, 2, 1.5, 4, 9.25, 2);
    const CRect rect(0, 0, 80, 100);
    QImage image = Render(1, 1, rect);
    EXPECT_EQ(At(image, 9, 30), 0u);   // minimum marker (row 2 at y 20)
    EXPECT_EQ(At(image, 9, 70), 0u);   // maximum marker (row 4 at y 60)
    EXPECT_EQ(At(image, 20, 30), 0u);   // tick
    EXPECT_EQ(At(image, 24, 30), 0u);   // both ends of the spine
    EXPECT_EQ(At(image, 24, 70), 0u);
    EXPECT_EQ(At(image, 24, 50), 0u);
    EXPECT_EQ(At(image, 24, 29), kBack);
    EXPECT_EQ(At(image, 24, 71), kBack);
    EXPECT_EQ(At(image, 9, 50), kBack);

    // Open minimum markers: white, the tick from the marker's right edge.
    grid->SetRangeMode(1, 1, GX_RANGE_OPEN_MINIMUM | GX_RANGE_NO_LABELS);
    image = Render(1, 1, rect);
    EXPECT_EQ(At(image, 9, 30), 0xFFFFFFu);
    EXPECT_EQ(At(image, 16, 30), 0u);
    EXPECT_EQ(At(image, 9, 70), 0u);

    // A hidden row: four rows share the height (pitch 25, d 12) and the
    // maximum below it moves up one pitch: y 50, centre 62.
    grid->HideRows(3, 3, TRUE);
    image = Render(1, 1, rect);
    EXPECT_EQ(At(image, 10, 62), 0u);
    EXPECT_EQ(At(image, 24, 62), 0u);
    EXPECT_EQ(At(image, 24, 63), kBack);
}

TEST_F(RangeTest, RowsOutsideTheBlockOrOnOneRowDrawOnlyTheBackground)
{
    grid->SetCoveredCellsRowCol(1, 1, 5, 1);
    const CRect rect(0, 0, 80, 100);
    struct Case
    {
        int minimumRow, maximumRow;
        WORD mode;
        bool drawn;
    };
    for (const Case& c : {Case{2, 5, 0, true}, Case{2, 6, 0, false}, Case{0, 3, 0, false}, Case{3, 3, 0, false},
                          Case{3, 3, GX_RANGE_ROW_LISTS, true}}) {
        grid->MakeCellARange(1, 1, c.minimumRow, 1.0, c.maximumRow, 2.0, 1);
        grid->SetRangeMode(1, 1, c.mode | GX_RANGE_NO_LABELS);
        EXPECT_EQ(!Blank(Render(1, 1, rect)), c.drawn) << c.minimumRow << "-" << c.maximumRow << " mode " << c.mode;
    }
    grid->MakeCellARange(1, 1, 2, 1.0, 4, 2.0, 1);
    grid->SetRangeClear(1, 1);
    EXPECT_TRUE(Blank(Render(1, 1, rect)));
}

TEST_F(RangeTest, RowListsCollectRowsAndKeepTheFirstValue)
{
    grid->MakeCellARange(1, 1, 3, 1.5, 4, 2.5, 1);
    grid->AddRangeMinimumRow(1, 1, 7);   // no row-lists bit: nothing
    EXPECT_EQ(grid->LookupStyleRowCol(1, 1).GetUserAttribute(GX_UA_RANGE_MIN_ROWS), CString("3"));
    grid->SetRangeMode(1, 1, GX_RANGE_ROW_LISTS);
    grid->SetRangeMinimum(1, 1, 5, 8.0);
    grid->AddRangeMaximumRow(1, 1, 6);
    const CGXStyle style = grid->LookupStyleRowCol(1, 1);
    EXPECT_EQ(style.GetUserAttribute(GX_UA_RANGE_MIN_ROWS), CString("3,5"));
    EXPECT_EQ(style.GetUserAttribute(GX_UA_RANGE_MIN_VALUE), CString("1.5"));
    EXPECT_EQ(style.GetUserAttribute(GX_UA_RANGE_MAX_ROWS), CString("4,6"));
    EXPECT_EQ(grid->GetRangeMode(1, 1), GX_RANGE_ROW_LISTS);

    // A list read without the row-lists bit gives its first row only.
    grid->SetCoveredCellsRowCol(1, 1, 5, 1);
    grid->SetRangeMode(1, 1, 0);
    grid->SetStyleRange(CGXRange(1, 1), CGXStyle().SetUserAttribute(GX_UA_RANGE_MIN_ROWS, "2,9").SetUserAttribute(
                                            GX_UA_RANGE_MAX_ROWS, "4"));
    auto* cell = dynamic_cast<CGXRangeCell*>(grid->GetControl(1, 1));
    std::vector<int> minimumYs, maximumYs;
    int pitch = 0;
    ASSERT_TRUE(cell->GetMarkerPositions(CRect(0, 0, 80, 100), 1, 1, grid->LookupStyleRowCol(1, 1), minimumYs,
                                         maximumYs, pitch));
    EXPECT_EQ(minimumYs, std::vector<int>{20});
    EXPECT_EQ(maximumYs, std::vector<int>{60});
}

TEST_F(RangeTest, AHorizontalBarBetweenColumnCentres)
{
    grid->SetCoveredCellsRowCol(1, 1, 1, 4);
    grid->MakeCellAHorizontalRange(1, 1, 1, 3, "");
    const CRect rect = grid->CalcRectFromRowCol(1, 1);
    const int x1 = grid->CalcRectFromRowCol(1, 1).left, x3 = grid->CalcRectFromRowCol(1, 3).left;
    const int yMid = rect.top + rect.Height() / 2;
    const QImage one = Render(1, 1, rect);
    EXPECT_EQ(At(one, x1 + 25, yMid), 0u);   // filled markers on the centres
    EXPECT_EQ(At(one, x3 + 25, yMid), 0u);
    EXPECT_EQ(At(one, x1 + 60, yMid), 0u);   // a continuous line between
    EXPECT_EQ(At(one, x3 + 35, yMid), kBack);
    grid->MakeCellAHorizontalRange(1, 1, 3, 1, "");
    EXPECT_EQ(Render(1, 1, rect), one);   // either order

    grid->SetHorizontalRangeMode(1, 1, TRUE, TRUE);
    EXPECT_EQ(At(Render(1, 1, rect), x1 + 25, yMid), 0xFFFFFFu);   // the left end open
    grid->SetHorizontalRangeArrowHeads(1, 1, FALSE);
    EXPECT_EQ(Render(1, 1, rect), one);

    // An end column hidden, or outside the covered columns: background only.
    grid->HideCols(3, 3, TRUE);
    EXPECT_TRUE(Blank(Render(1, 1, rect)));
    grid->HideCols(3, 3, FALSE);
    grid->SetHorizontalRangeLeftRight(1, 1, 1, 5);
    EXPECT_TRUE(Blank(Render(1, 1, rect)));
}

TEST_F(RangeTest, TheLabelSitsOnTheGridLineNearestTheMiddle)
{
    // Widths 30, 100, 40: centres at +15 and +150, middle +82; the lines
    // at +30 and +130 are 52 and 48 away: the label sits on +130.
    grid->SetColWidth(1, 1, 30);
    grid->SetColWidth(2, 2, 100);
    grid->SetColWidth(3, 3, 40);
    grid->SetCoveredCellsRowCol(1, 1, 1, 3);
    grid->MakeCellAHorizontalRange(1, 1, 1, 3, " ");   // a label of blanks leaves a gap
    const CRect rect = grid->CalcRectFromRowCol(1, 1);
    const int x1 = rect.left, yMid = rect.top + rect.Height() / 2;
    const QImage image = Render(1, 1, rect);
    EXPECT_EQ(At(image, x1 + 130, yMid), kBack);
    EXPECT_EQ(At(image, x1 + 100, yMid), 0u);
    EXPECT_EQ(At(image, x1 + 30, yMid), 0u);
}

} // namespace range_cells_test
