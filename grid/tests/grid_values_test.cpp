/*
 * Drives a grid through its value getters, row operations, sizing, themes, borders, fonts,
 * clipboard and fills, then checks the outcome by reading cells back or by sampling pixels of a
 * rendered image. Two fixtures derive from the shared base, which supplies the initialised grid,
 * the locale, short message texts, and the `messages` and `boxAnswer` through which paste cases
 * see and answer questions. The system locale and the theme are set on the class and not on one
 * grid, so a case that changes them puts them back before it ends. Where a table of cases runs on
 * one grid, each pass first resets what the previous pass could leave behind.
 */
#include "grid/number_edit_control.h"
#include "grid/tests/grid_test_fixture.h"
#include "kalvix/foundation/tests/english_texts.h"
#include "platform/gridkit/gx_clipboard.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/sys_colors.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QStyle>

#include <cstring>
#include <string>

namespace grid_values_test {
using kalvix::grid::test::GridFixture;

// The base constructor has already made and initialised the grid, so this fixture adds just its
// size. Cases that depend on exact row or column counts set their own again at the start.
class GridValuesTest : public GridFixture
{
protected:
    void SetUp() override
    {
        grid->SetRowCount(20);
        grid->SetColCount(4);
    }
};

// The getters report failure through the error argument and return 0 with it, so a returned 0
// means nothing until the argument has been looked at. Empty, malformed and out-of-range texts all
// take this path.
TEST_F(GridValuesTest, GettersConvertTextAndReportFailure)
{
    struct Case
    {
        // Null means that no value is written, so the getter meets the cell as the clear left it.
        const char* text;
        bool international;
        long longValue;
        bool longError;
    };
    const Case cases[] = {
        {nullptr, false, 0, true},     // an empty cell
        {"12abc", false, 0, true},
        {"1,234", false, 0, true},     // separators only with the international flag
        {"1,234", true, 1234, false},
        {" 42", false, 42, false},
        {"-17", false, -17, false},
    };
    for (const Case& c : cases) {
        // Makes the rows of the table independent of their order: the null case writes nothing and
        // would otherwise read the text of whichever case ran before it.
        grid->ClearCellsAll(1, 1, 1, 1);
        if (c.text)
            grid->SetCellValue(1, 1, c.text);
        // Starts as neither TRUE nor FALSE. A getter that forgot to write it on success would
        // leave -1, which counts as an error below and fails the case.
        int error = -1;
        EXPECT_EQ(grid->GetCellLongValue(1, 1, error, c.international), c.longValue) << (c.text ? c.text : "empty");
        EXPECT_EQ(error != 0, c.longError) << (c.text ? c.text : "empty");
    }
    int error = FALSE;
    EXPECT_EQ(grid->GetCellDoubleValue(2, 1, error), 0.0);
    EXPECT_TRUE(error);
    EXPECT_EQ(grid->GetCellCStringValue(2, 1), CString(""));

    // 40000 is above the largest short, 32767. The getter must give 0 and an error, not the
    // wrapped value 40000 - 65536 = -25536.
    grid->SetCellValue(1, 1, "40000");
    EXPECT_EQ(grid->GetCellShortValue(1, 1, error), 0);
    EXPECT_TRUE(error);
    // The unsigned getter does accept a negative text: -1 wraps to 65536 - 1 = 65535 without an
    // error, unlike the overflow of a short above.
    grid->SetCellValue(1, 1, "-1");
    EXPECT_EQ(grid->GetCellWordValue(1, 1, error), 65535);
    EXPECT_FALSE(error);
    // 1e-40 lies below the smallest normal float, about 1.18e-38, and is reported as an error with
    // 0. The text "0" that follows gives the same 0.0f with no error, so the two differ in the
    // error argument alone.
    grid->SetCellValue(1, 1, "1e-40");
    EXPECT_EQ(grid->GetCellFloatValue(1, 1, error), 0.0f);
    EXPECT_TRUE(error);
    grid->SetCellValue(1, 1, "0");
    EXPECT_EQ(grid->GetCellFloatValue(1, 1, error), 0.0f);
    EXPECT_FALSE(error);
    // Passing a double instead of a text also marks the cell as numeric, which the value type read
    // below confirms.
    grid->SetCellValue(1, 1, 2.5);
    EXPECT_EQ(grid->GetCellDoubleValue(1, 1, error), 2.5);
    EXPECT_EQ(grid->LookupStyleRowCol(1, 1).GetValueType(), GX_VT_NUMERIC);
}

// A number typed into a text cell reads with the user's decimal separator;
// text the program wrote with a point still reads.
TEST_F(GridValuesTest, TextCellsReadTheUsersDecimalSeparator)
{
    struct Case
    {
        bool german;
        const char* text;
        double value;
        bool error;
    };
    // With German settings a comma makes the points before it group separators, so "1.234,5" is
    // 1234.5, while "1.5" has no comma and its point is taken as the decimal one. With British
    // settings "1,5" fails, because the comma is no decimal separator there and the international
    // flag is not passed.
    const Case cases[] = {
        {true, "1,5", 1.5, false},   {true, "-0,25", -0.25, false}, {true, "1.5", 1.5, false},
        {true, "1,5x", 0.0, true},   {true, "1,2,3", 0.0, true},    {true, "1.234,5", 1234.5, false},    {false, "1.5", 1.5, false},
        {false, "1,5", 0.0, true},
    };
    for (const Case& c : cases) {
        CLocaleSettings settings = c.german ? CLocaleSettings::Germany() : CLocaleSettings::UnitedKingdom();
        CGXGrid::SetSystemLocaleSettings(settings);
        // A new grid for each case, made after the settings are in place; the fixture's own grid
        // was initialised under the test locale.
        CGXGrid fresh;
        fresh.Initialize();
        fresh.SetRowCount(2);
        fresh.SetColCount(2);
        fresh.SetCellValue(1, 1, c.text);
        int error = -1;
        EXPECT_DOUBLE_EQ(fresh.GetCellDoubleValue(1, 1, error), c.value) << c.text;
        EXPECT_EQ(error != 0, c.error) << c.text;
    }
    CGXGrid::SetSystemLocaleSettings(kalvix::grid::test::TestLocale());
}

TEST_F(GridValuesTest, DeletingRowsKeepsTheCurrentCellSensible)
{
    struct Case
    {
        DWORD rows, current, expected;
    };
    // The current cell keeps its row number, not its content: with 20 rows, deleting 3 to 5 leaves
    // row 8 current. A number past the new end moves to the last row (9 of 10 becomes 7), and a
    // current row inside the deleted block moves to the block's first row (4 becomes 3). Row 10 of
    // 10 goes with the last three rows and also ends at 7.
    const Case cases[] = {{20, 8, 8}, {10, 9, 7}, {20, 4, 3}, {10, 10, 7}};
    for (const Case& c : cases) {
        grid->SetRowCount(c.rows);
        grid->SetCurrentCell(c.current, 2);
        if (c.current == c.rows)
            grid->DeleteRows(8, 10);   // the last three rows
        else
            grid->DeleteRows(3, 5);
        ROWCOL row = 0, col = 0;
        ASSERT_TRUE(grid->GetCurrentCell(row, col));
        EXPECT_EQ(row, c.expected) << c.rows << "/" << c.current;
        EXPECT_EQ(col, 2u);
        grid->ResetCurrentCell(FALSE);
    }
    // Adding no rows counts as success, so a caller with a computed count of 0 needs no special
    // case.
    EXPECT_TRUE(grid->AddRows(0));
}

TEST_F(GridValuesTest, ResizeToFitCountsTheRowsARectangleHolds)
{
    grid->SetRowCount(10);
    grid->SetColCount(3);
    const int rowHeight = grid->GetDefaultRowHeight();
    // Room for the header and four rows (the fifth crosses the edge).
    const CRect rect(0, 0, 1000, rowHeight * 5 + rowHeight / 2);
    DWORD rows = 0, cols = 0;
    // The rectangle is five and a half rows high. The header takes one and four whole rows follow,
    // so the half row is not counted. The width has room to spare, and the column count stops at
    // the 3 the grid has.
    grid->GetRowColForRect(rect, rows, cols);
    EXPECT_EQ(rows, 4u);
    EXPECT_EQ(cols, 3u);
    // Five rows are asked for but the rectangle holds four, so the window comes out as the header
    // plus four rows. Rows 5 to 10 then need a vertical scroll bar, which adds to the width; all
    // columns fit, so no horizontal bar adds to the height.
    grid->ResizeToFit(5, 3, rect, GX_MAXIMUM_ROWS);
    int bx = 0, by = 0;
    const int frame = 2 * grid->frameWidth();
    const int bar = grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid.get());
    int width = 0;
    // Starts at 0 because the header column is part of the window's width.
    for (DWORD c = 0; c <= 3; ++c)
        width += grid->CGXGridCore::GetColWidth(c);
    EXPECT_EQ(grid->height(), 5 * rowHeight + 1 + frame);
    EXPECT_EQ(grid->width(), width + 1 + frame + bar);   // rows lie below: a vertical bar
    (void)bx;
    (void)by;
    // A rectangle one pixel lower than a single row has no room even for the header; the count
    // must stop at 0 and not run below it, since it is unsigned.
    EXPECT_EQ(grid->GetRowsInClientRect(CRect(0, 0, 100, rowHeight - 1)), 0u);

    // No rows or columns: the header cell, the frame and both bars.
    grid->ResizeToFit(0, 0);
    EXPECT_EQ(grid->height(), rowHeight + 1 + frame + bar);
    EXPECT_EQ(grid->width(), grid->CGXGridCore::GetColWidth(0) + 1 + frame + bar);
    // A rectangle larger than the content: all of it, and no bars.
    grid->ResizeToFitRect(CRect(0, 0, 3000, 3000));
    EXPECT_EQ(grid->height(), 11 * rowHeight + 1 + frame);
    EXPECT_EQ(grid->width(), width + 1 + frame);

    grid->SetClientSize(600, rowHeight * 11 + 1);
    grid->SetTopRow(5);
    // The window is high enough for the header and all ten rows. Having row 3 at the bottom would
    // need rows above row 1, so the top row stops at 1.
    grid->SetBottomRow(3);
    EXPECT_EQ(grid->GetTopRow(), 1u);
}

TEST_F(GridValuesTest, ThemesBandNormalRowsAndKeepColouredCells)
{
    grid->SetRowCount(6);
    grid->SetColCount(2);
    const COLORREF band = RGB(220, 230, 240), red = RGB(255, 0, 0), white = RGB(255, 255, 255);
    CGXGrid::SetupTheme(0, band, RGB(1, 2, 3));
    grid->ApplyTheme(28);
    EXPECT_TRUE(grid->IsThemeApplied());   // off, yet marked applied
    COLORREF colour = 0;
    grid->GetCellBackgroundColor(2, 1, colour);
    EXPECT_EQ(colour, white);

    CGXGrid::SetupTheme(1, band, RGB(1, 2, 3));
    grid->SetCellBackgroundColor(4, 2, red);
    grid->ApplyTheme(28);
    // The colour starts at 0, which is none of the white, band and red expected here, so a getter
    // that left it unwritten could not pass.
    auto bandOf = [&](DWORD row, DWORD col) {
        COLORREF c = 0;
        grid->GetCellBackgroundColor(row, col, c);
        return c;
    };
    EXPECT_EQ(bandOf(1, 1), white);
    EXPECT_EQ(bandOf(2, 1), band);
    EXPECT_EQ(bandOf(3, 1), white);
    EXPECT_EQ(bandOf(4, 1), band);
    EXPECT_EQ(bandOf(4, 2), red);   // coloured by the program: kept
    EXPECT_EQ(grid->GetGridLineColor(), RGB(1, 2, 3));
    // The return value says whether the row is a banded one, and the colour is filled in either
    // way: white comes back together with FALSE.
    EXPECT_FALSE(grid->GetCellBackgroundColorForTheme(1, 1, colour, 28));
    EXPECT_EQ(colour, white);
    EXPECT_TRUE(grid->GetCellBackgroundColorForTheme(2, 1, colour, 28));
    EXPECT_EQ(colour, band);

    // One inserted row re-bands the rows below it.
    grid->InsertRows(2, 1);
    EXPECT_EQ(bandOf(2, 1), band);
    EXPECT_EQ(bandOf(3, 1), white);   // was row 2, banded before
    EXPECT_EQ(bandOf(4, 1), band);
    EXPECT_EQ(bandOf(5, 2), red);
    // The theme belongs to the class. Left on, it would band the grids of cases that run later and
    // expect white cells.
    CGXGrid::SetupTheme(0, 0, 0);
}

// A grid filled under a lock of its updates (as the result grids are) is
// banded once when the lock comes off, the same as one whose rows were banded
// after every insertion; and a cell's band, asked for row after row, follows
// a change of the layout above it made between two questions.
TEST_F(GridValuesTest, BandsAfterAFillUnderALockAndAfterALayoutChange)
{
    const COLORREF band = RGB(220, 230, 240), red = RGB(255, 0, 0);
    CGXGrid::SetupTheme(1, band, RGB(1, 2, 3));
    // Writes the grid as one string, row by row with a character per column, so two fills can be
    // compared whole and a wrong row shows by its place.
    auto bandsOf = [](CGXGrid& g) {
        std::string bands;
        for (int r = 1; r <= g.GetRowCount(); ++r)
            for (int c = 1; c <= g.GetColCount(); ++c) {
                COLORREF colour = 0;
                g.GetCellBackgroundColor(r, c, colour);
                bands += colour == band ? 'B' : colour == red ? 'R' : '.';
            }
        return bands;
    };
    // The red cell starts at row 5. The insertion at row 2 moves it to 6, the one at row 6 moves
    // it to 7, and deleting row 1 brings it back to 6. Eight rows remain, banded on the even ones,
    // so row 6 reads "BR". The locked fill makes the same calls and must give the same string.
    auto fill = [&](bool locked) {
        CGXGrid g;
        g.Initialize();
        g.SetRowCount(7);
        g.SetColCount(2);
        g.ApplyTheme(28);
        // The earlier lock state is kept and handed back afterwards, so that the fill would also
        // work inside a lock already held.
        const BOOL old = locked ? g.LockUpdate(TRUE) : FALSE;
        g.SetCellBackgroundColor(5, 2, red);
        g.InsertRows(2, 1);
        g.InsertRows(6, 1);
        g.DeleteRows(1, 1);
        if (locked)
            g.LockUpdate(old);
        return bandsOf(g);
    };
    const std::string banded = fill(false);
    EXPECT_EQ(banded, "..BB..BB..BR..BB");
    EXPECT_EQ(fill(true), banded);

    // The band of row 4 counts the normal rows above it: a header made of
    // row 2 after a first question turns the answer.
    grid->SetRowCount(6);
    grid->SetColCount(2);
    grid->ApplyTheme(28);
    COLORREF colour = 0;
    EXPECT_TRUE(grid->GetCellBackgroundColorForTheme(4, 1, colour, 28));
    EXPECT_FALSE(grid->GetCellBackgroundColorForTheme(3, 1, colour, 28));
    // With row 2 a header the normal rows are 1, 3 and 4. Row 3 becomes the second of them and
    // takes the band, and row 4 becomes the third and loses it. An answer remembered from the
    // first question would be wrong for both.
    grid->SetStyleRange(CGXRange(2, 1), CGXStyle().SetControl(GX_IDS_CTRL_HEADER));
    EXPECT_FALSE(grid->GetCellBackgroundColorForTheme(4, 1, colour, 28));
    EXPECT_TRUE(grid->GetCellBackgroundColorForTheme(3, 1, colour, 28));
    // A taller row is not a normal one either; back to the default, it is.
    grid->SetStyleRange(CGXRange(2, 1), CGXStyle().SetControl(GX_IDS_CTRL_EDIT));
    // Now row 3 drops out: rows 1, 2 and 4 are the normal ones, row 4 is the third and has no
    // band. At the default height it is the fourth again and is banded.
    grid->SetRowHeight(3, 3, 40);
    EXPECT_FALSE(grid->GetCellBackgroundColorForTheme(4, 1, colour, 28));
    grid->SetRowHeight(3, 3, grid->GetDefaultRowHeight());
    EXPECT_TRUE(grid->GetCellBackgroundColorForTheme(4, 1, colour, 28));
    CGXGrid::SetupTheme(0, 0, 0);
}

TEST_F(GridValuesTest, FormattingChangesOnlyItsAttribute)
{
    grid->SetCellValue(1, 1, "v");
    grid->SetCellTextColor(1, 1, RGB(0, 128, 0));
    grid->SetCellsHorizontalAlignment(1, 1, 1, 1, 5);   // not an alignment: left
    DWORD align = 9;
    ASSERT_TRUE(grid->GetCellHorizontalAlignment(1, 1, align));
    EXPECT_EQ(align, GX_LEFT);
    grid->SetCellFont(1, 1, CGXFont().SetFaceName("DejaVu Serif").SetSize(11));
    UINT bits = 0;
    // Every bit (1 bold, 2 italic, 4 underline, 8 strike-out) sets its own
    // part of the font and reads back; face and size stay.
    for (UINT set : {3u, 8u, 15u, 0u}) {
        SCOPED_TRACE(set);
        // The bits replace what the cell had and are not added to it: 8 set after 3 must read back
        // as 8, not 11, and the closing 0 must clear all of 15.
        grid->SetCellsTextFormatting(1, 1, 1, 1, set);
        ASSERT_TRUE(grid->GetCellTextFormatting(1, 1, bits));
        EXPECT_EQ(bits, set);
        const LOGFONT drawn = grid->LookupStyleRowCol(1, 1).GetFont().GetLogFont();
        EXPECT_EQ(drawn.lfStrikeOut != 0, (set & 8) != 0);
        EXPECT_EQ(drawn.lfUnderline != 0, (set & 4) != 0);
        EXPECT_STREQ(drawn.lfFaceName, "DejaVu Serif");
        EXPECT_EQ(grid->LookupStyleRowCol(1, 1).GetFont().GetSize(), 11);
    }
    grid->SetCellsTextFormatting(1, 1, 1, 1, 15);
    grid->ClearCells(1, 1, 1, 1, 1);   // text formatting only
    ASSERT_TRUE(grid->GetCellTextFormatting(1, 1, bits));
    EXPECT_EQ(bits, 0u);
    EXPECT_EQ(grid->GetCellCStringValue(1, 1), CString("v"));
    COLORREF colour = 0;
    ASSERT_TRUE(grid->GetCellTextColor(1, 1, colour));
    EXPECT_EQ(colour, RGB(0, 128, 0));

    grid->SetSelectionBackgroundColor(RGB(1, 1, 1));   // no selection, no current cell: nothing
    // Passes when the cell has no colour of its own as well as when it has a different one,
    // because the getter may report either for an untouched cell.
    EXPECT_FALSE(grid->GetCellBackgroundColor(4, 4, colour) && colour == RGB(1, 1, 1));
    grid->SetCellSelection(4, 3, 5, 4, FALSE);
    grid->SetSelectionBackgroundColor(RGB(1, 1, 1));
    ASSERT_TRUE(grid->GetCellBackgroundColor(5, 3, colour));
    EXPECT_EQ(colour, RGB(1, 1, 1));
    ASSERT_TRUE(grid->GetCellBackgroundColor(3, 3, colour));
    EXPECT_NE(colour, RGB(1, 1, 1));

    grid->SetBackgroundColor(RGB(9, 9, 9), TRUE);   // the headers too
    ASSERT_TRUE(grid->GetCellBackgroundColor(0, 1, colour));
    EXPECT_EQ(colour, RGB(9, 9, 9));

    // A header cell takes the button face colour in place of the colour just given to the whole
    // grid.
    grid->MakeCellAHeader(2, 2, "H");
    ASSERT_TRUE(grid->GetCellBackgroundColor(2, 2, colour));
    EXPECT_EQ(colour, GetSysColor(COLOR_BTNFACE));
    DWORD id = 0;
    // FALSE here means that no control was set for the cell; once all cells are made static the
    // same question succeeds and gives the static control.
    EXPECT_FALSE(grid->GetControlID(3, 3, id));
    grid->MakeAllCellsStatic(FALSE);
    EXPECT_TRUE(grid->GetControlID(3, 3, id));
    EXPECT_EQ(id, GX_IDS_CTRL_STATIC);
}

TEST_F(GridValuesTest, BordersAreDrawnPerSideAndRemovedWithNullPens)
{
    grid->SetCellsBorder(2, 2, 3, 3, gxBorderBottom, 2, RGB(200, 0, 0), TRUE);
    int width = 0;
    COLORREF colour = 0;
    ASSERT_TRUE(grid->GetCellBorder(3, 3, gxBorderBottom, width, colour));
    EXPECT_EQ(width, 2);
    EXPECT_EQ(colour, RGB(200, 0, 0));
    ASSERT_TRUE(grid->GetCellBorder(3, 3, gxBorderTop, width, colour));   // cleared first: a null pen
    EXPECT_EQ(width, 0);
    // A cell outside the range reports no border at all, FALSE. That differs from the cleared side
    // above, which answers TRUE with width 0 because a null pen is stored there.
    EXPECT_FALSE(grid->GetCellBorder(1, 1, gxBorderTop, width, colour));
    grid->show();
    QImage image = grid->RenderToImage();
    // The cell's last pixel row, bottom - 1, belongs to the grid line. A border two pixels wide
    // therefore covers bottom - 2 and bottom - 3, and these are the two rows sampled.
    const CRect cell = grid->CalcRectFromRowCol(3, 3);
    // The border lies along the cell's inside bottom, above the grid line.
    EXPECT_EQ(image.pixel(cell.CenterPoint().x, cell.bottom - 2), qRgb(200, 0, 0));
    EXPECT_EQ(image.pixel(cell.CenterPoint().x, cell.bottom - 3), qRgb(200, 0, 0));
    EXPECT_EQ(image.pixel(cell.CenterPoint().x, cell.top + 1), qRgb(255, 255, 255));
    grid->RemoveCellsBorder(2, 2, 3, 3);
    image = grid->RenderToImage();
    EXPECT_EQ(image.pixel(cell.CenterPoint().x, cell.bottom - 2), qRgb(255, 255, 255));
}

TEST_F(GridValuesTest, HorizontalAndVerticalGridLinesAreSeparateSettings)
{
    grid->SetGridLineColor(RGB(0, 0, 255));
    grid->show();
    const CRect cell = grid->CalcRectFromRowCol(2, 2);
    const QRgb line = qRgb(0, 0, 255);
    struct Case
    {
        BOOL horizontal, vertical;
    };
    for (const Case c : {Case{TRUE, TRUE}, Case{TRUE, FALSE}, Case{FALSE, TRUE}, Case{FALSE, FALSE}}) {
        grid->SetHorzGridLines(c.horizontal);
        grid->SetVertGridLines(c.vertical);
        EXPECT_EQ(grid->GetHorzGridLines(), c.horizontal);
        EXPECT_EQ(grid->GetVertGridLines(), c.vertical);
        const QImage image = grid->RenderToImage();
        // Each edge is sampled halfway along, away from the corner, where the line of the other
        // direction would give the colour even with this one switched off.
        const CPoint centre = cell.CenterPoint();
        EXPECT_EQ(image.pixel(centre.x, cell.bottom - 1) == line, c.horizontal != FALSE);
        EXPECT_EQ(image.pixel(cell.right - 1, centre.y) == line, c.vertical != FALSE);
    }
}

TEST_F(GridValuesTest, ListBoxModesShowTheCurrentCellInverted)
{
    grid->show();
    grid->SetCurrentCell(2, 2);
    const CRect cell = grid->CalcRectFromRowCol(2, 2);
    const CPoint centre = cell.CenterPoint();
    const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
    struct Case
    {
        WORD mode;
        bool inverted;
    };
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, true}, Case{4, false}}) {
        // Selected anew on each pass and before SetMode, so that the change of mode has a
        // selection to keep (modes 1 and 2) or to clear (0 and 4).
        grid->SetCellSelection(3, 1, 3, 3, FALSE);
        grid->SetMode(c.mode);
        // Mode 0 stands for no mode, so asking for it answers FALSE even while it is set.
        EXPECT_EQ(grid->IsMode(c.mode), c.mode != 0);
        const QImage image = grid->RenderToImage();
        EXPECT_EQ(image.pixel(centre.x, centre.y) != white, c.inverted) << c.mode;
        EXPECT_EQ(image.pixel(cell.left, centre.y) == black, !c.inverted) << c.mode;   // the active frame
        EXPECT_EQ(grid->GetSelectionList()->IsEmpty() != FALSE, !c.inverted) << c.mode;   // cleared outside them
    }
}

// The using-declarations make two members of the grid callable from the test. Nothing is
// overridden, so the calculations are the grid's own.
class CSizingGrid : public CGXGrid
{
public:
    using CGXGrid::AdjustSizeForBorders;
    using CGXGrid::CalcVisibleRows;
};

TEST_F(GridValuesTest, VisibleRowsCountUpwardsFromTheBottomInModeOne)
{
    CSizingGrid sizing;
    sizing.Initialize();
    sizing.SetRowCount(20);
    sizing.SetColCount(2);
    const int h = 20;
    // Row 0, the header, gets the same height, so the heights in the table can be written as whole
    // rows plus a remainder.
    sizing.SetRowHeight(0, 20, h);
    struct Case
    {
        DWORD start;
        int height;
        UINT mode;
        DWORD first, last;
        BOOL exact;
    };
    // The header uses one row of each height. 5 * 20 + 1 = 101 pixels leave room for four rows, so
    // mode 3 from row 10 gives 10 to 13 and is exact. Ten pixels more let row 14 in, cut by the
    // edge: last becomes 14 and the result FALSE.
    const Case cases[] = {
        {10, 5 * h + 1, 1, 8, 11, TRUE},           // rows 7 to 10 fill the room: the row after 7 is first
        {10, 5 * h + h / 2 + 1, 1, 7, 11, FALSE},  // row 6 crosses the top edge
        {2, 10 * h + 1, 1, 1, 9, TRUE},            // row 0 reached before the room is full
        {10, 5 * h + 1, 3, 10, 13, TRUE},          // any other mode counts down from start
        {10, 5 * h + h / 2 + 1, 3, 10, 14, FALSE},
    };
    for (const Case& c : cases) {
        DWORD first = 0, last = 0;
        const BOOL exact = sizing.CalcVisibleRows(c.start, c.mode, CRect(0, 0, 300, c.height), TRUE, first, last);
        EXPECT_EQ(first, c.first) << c.start << " " << c.height << " " << c.mode;
        EXPECT_EQ(last, c.last) << c.start << " " << c.height << " " << c.mode;
        EXPECT_EQ(exact, c.exact) << c.start << " " << c.height << " " << c.mode;
    }

    // The frame is the border: added on both sides, taken off again, nothing without one.
    int cx = 100, cy = 50;
    const int frame = sizing.frameWidth();
    // The last argument gives the direction: TRUE adds the frame, FALSE takes it off again, so
    // this call and the next cancel out and cx is back at 100.
    sizing.AdjustSizeForBorders(cx, cy, TRUE, TRUE, TRUE);
    EXPECT_EQ(cx, 100 + 2 * frame);
    EXPECT_EQ(cy, 50 + 2 * frame);
    sizing.AdjustSizeForBorders(cx, cy, TRUE, TRUE, FALSE);
    EXPECT_EQ(cx, 100);
    sizing.setFrameShape(QFrame::NoFrame);
    sizing.AdjustSizeForBorders(cx, cy, FALSE, FALSE, TRUE);
    EXPECT_EQ(cx, 100);
    EXPECT_EQ(cy, 50);
}

TEST_F(GridValuesTest, SnappingResizesTheWindowAfterADrag)
{
    grid->SetRowCount(3);
    grid->SetColCount(3);
    // Starts from a window that fits its cells exactly; otherwise a column 30 pixels wider would
    // not have to make the window 30 pixels wider.
    grid->ResizeToFit(3, 3);
    const int width = grid->width(), height = grid->height();
    grid->SetSnapOnResizeCols(TRUE);
    ASSERT_TRUE(grid->OnTrackColWidthEnd(2, grid->CGXGridCore::GetColWidth(2) + 30));
    EXPECT_EQ(grid->width(), width);   // the snap follows once the drag is over
    // The resize waits in the event queue until here. Code that reads the window's size straight
    // after the end of a drag still gets the old one.
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->width(), width + 30);
    EXPECT_EQ(grid->height(), height);

    grid->SetSnapOnResizeRows(TRUE);
    ASSERT_TRUE(grid->OnTrackRowHeightEnd(1, grid->CGXGridCore::GetRowHeight(1) + 12));
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->height(), height + 12);
    EXPECT_EQ(grid->width(), width + 30);

    // Without snapping the window keeps its size.
    grid->SetSnapOnResizeCols(FALSE);
    ASSERT_TRUE(grid->OnTrackColWidthEnd(1, grid->CGXGridCore::GetColWidth(1) + 30));
    // Events are run here too, so that a resize wrongly queued with snapping off would show before
    // the width is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->width(), width + 30);
}

TEST_F(GridValuesTest, TheParentsFontServesTheGridOnlyWhenTheParentHasOne)
{
    QWidget parent;
    // The parent owns the child and deletes it when the parent goes out of scope, so the test must
    // not delete it.
    auto* child = new CGXGrid(&parent);
    child->Initialize();
    child->SetRowCount(2);
    child->SetColCount(2);
    // Until setFont is called the parent has no font of its own. Both calls then refuse instead of
    // taking over an inherited default.
    EXPECT_FALSE(child->UseParentFont());
    EXPECT_FALSE(child->UseParentFontSize());

    QFont font = parent.font();
    font.setFamily("DejaVu Serif");
    font.setPointSize(13);
    font.setBold(true);
    parent.setFont(font);
    CGXFont cellFont;
    cellFont.SetFaceName("DejaVu Sans").SetSize(8).SetItalic(TRUE);
    child->SetCellFont(1, 1, cellFont);
    ASSERT_TRUE(child->UseParentFont());
    const CGXFont standard = child->GetStylesMap()->GetStandardStyle().GetFont();
    EXPECT_EQ(standard.GetFaceName(), CString("DejaVu Serif"));
    EXPECT_EQ(standard.GetSize(), 13);
    EXPECT_TRUE(standard.GetBold());
    CGXFont read;
    ASSERT_TRUE(child->GetCellFont(1, 1, read));
    EXPECT_EQ(read.GetFaceName(), CString("DejaVu Serif"));   // face and size only
    EXPECT_EQ(read.GetSize(), 13);
    EXPECT_TRUE(read.GetItalic());

    font.setPointSize(9);
    parent.setFont(font);
    ASSERT_TRUE(child->UseParentFontSize());
    ASSERT_TRUE(child->GetCellFont(2, 2, read));
    EXPECT_EQ(read.GetSize(), 9);
    EXPECT_EQ(read.GetFaceName(), CString("DejaVu Serif"));
}

// --- clipboard and fill ------------------------------------------------------------------

// The grid font a language or the options ask for comes in through
// SetGridFont; the rows of the default height must hold a line of it, a
// small font keeps the kit's height, and a parent's larger font grows them
// too.
TEST_F(GridValuesTest, AGridFontTallerThanTheRowsGrowsTheDefaultRowHeight)
{
    const int kitDefault = grid->GetDefaultRowHeight();
    // Measures the font the standard style has at the time of the call, so the same expression
    // gives the new line height after each SetGridFont.
    auto lineHeight = [this] {
        const LOGFONT lf = grid->GetStylesMap()->GetStandardStyle().GetFont().GetLogFont();
        return QFontMetrics(CFont::ToQFont(lf)).height();
    };
    LOGFONT small{};
    std::strcpy(small.lfFaceName, "DejaVu Sans");
    // A negative lfHeight asks for the height of the characters and not of the whole line. That is
    // why the row height expected below is measured with font metrics and not computed from this
    // number.
    small.lfHeight = -12;
    grid->SetGridFont(small);
    EXPECT_EQ(grid->GetDefaultRowHeight(), kitDefault);
    EXPECT_EQ(grid->GetRowHeight(3), kitDefault);

    LOGFONT large = small;
    large.lfHeight = -32;
    grid->SetGridFont(large);
    // Guards the checks that follow: if the large font still fitted the kit's default height, they
    // would pass without any row having grown.
    ASSERT_GT(lineHeight() + 2, kitDefault);
    EXPECT_EQ(grid->GetRowHeight(3), lineHeight() + 2);   // one line and the text area's margins
    EXPECT_EQ(grid->GetRowHeight(0), lineHeight() + 2);   // the headers too
    grid->SetRowHeight(5, 5, 12);
    EXPECT_EQ(grid->GetRowHeight(5), 12);   // a row sized by its grid keeps its height

    QWidget parent;
    auto* child = new CGXGrid(&parent);
    child->Initialize();
    child->SetRowCount(2);
    child->SetColCount(2);
    QFont font = parent.font();
    font.setPointSize(24);
    parent.setFont(font);
    ASSERT_TRUE(child->UseParentFont());
    const LOGFONT lf = child->GetStylesMap()->GetStandardStyle().GetFont().GetLogFont();
    EXPECT_GE(child->GetRowHeight(1), QFontMetrics(CFont::ToQFont(lf)).height() + 2);
}

// The grid is 6 x 4, and the clears of the range 1,1 to 6,4 and the limits given to
// GXReadStylesBlock repeat these numbers. Change them together.
class GridClipboardTest : public GridFixture
{
protected:
    void SetUp() override
    {
        grid->SetRowCount(6);
        grid->SetColCount(4);
    }
    // Puts plain text alone on the clipboard, with no styles block beside it, as another program
    // would. The clipboard takes ownership of the mime data, so it is not deleted here.
    void PutText(const char* text)
    {
        auto* mime = new QMimeData;
        mime->setText(QString::fromUtf8(text));
        QGuiApplication::clipboard()->setMimeData(mime);
    }
    CString Cell(DWORD row, DWORD col) const { return grid->GetValueRowCol(row, col); }
};

TEST_F(GridClipboardTest, PasteWhileEditingGoesIntoTheEditUnlessWholeCellsAreAsked)
{
    // The edit holds "abc"; the pasted text lands at the caret, over the
    // selection there.
    struct Case {
        BOOL wholeCells;
        int selStart, selEnd;
        const char* edited;
    };
    // For the selection 1 to 2 the "b" of "abc" is replaced, giving "a", "x\ty", "c". With whole
    // cells asked for the selection does not matter: the tab splits the text over two cells, and
    // there is no edited text to compare.
    const Case cases[] = {
        {FALSE, 3, 3, "abcx\ty"}, {FALSE, 1, 2, "ax\tyc"}, {FALSE, 0, 0, "x\tyabc"}, {TRUE, 1, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.wholeCells) + "/" + std::to_string(c.selStart) + "-" + std::to_string(c.selEnd));
        grid->CGXGridCore::ClearCells(CGXRange(1, 1, 6, 4), TRUE);
        grid->SetPasteWholeCellsWhileEditing(c.wholeCells);
        grid->SetCurrentCell(2, 2);
        ASSERT_TRUE(grid->StartEditing());
        grid->GetCurrentCellControl()->SetCurrentText("abc");
        grid->GetCurrentCellControl()->SetSel(c.selStart, c.selEnd);
        PutText("x\ty");
        EXPECT_TRUE(grid->Paste());
        CString edited;
        if (c.wholeCells) {
            EXPECT_EQ(Cell(2, 2), CString("x"));
            EXPECT_EQ(Cell(2, 3), CString("y"));
        } else {
            grid->GetCurrentCellControl()->GetCurrentText(edited);
            EXPECT_EQ(edited, CString(c.edited));
            // The tab went into the edit as a character, so the neighbouring cell must stay empty.
            EXPECT_EQ(Cell(2, 3), CString());
        }
        grid->TransferCurrentCell(FALSE);
    }
}

TEST_F(GridClipboardTest, PastedTextFillsCellsAndWarnsOnlyWhenBlocksDiffer)
{
    struct Case
    {
        const char* text;
        DWORD top, left, bottom, right;   // the selection; one cell: the current cell only
        int answer;
        bool warned, pasted;
    };
    const Case cases[] = {
        {"a\tb\r\nc\td\r\n", 2, 2, 2, 2, IDOK, false, true},       // a single cell takes the whole text
        {"a\tb\r\nc\td\r\n", 2, 2, 4, 4, IDOK, true, true},        // 3 x 3 block: asked first
        {"a\tb\r\nc\td\r\n", 2, 2, 4, 4, IDCANCEL, true, false},   // ... and Cancel writes nothing
        {"a\tb\r\nc\td\r\n", 2, 2, 3, 3, IDOK, false, true},       // the same size: no question
        {"a\tb\t\r\nc\td\t\r\n", 2, 2, 3, 3, IDOK, false, true},   // a tab before the break adds no column
        {"a\tb", 2, 2, 2, 3, IDOK, true, true},                    // no break: one column counted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        grid->CGXGridCore::ClearCells(CGXRange(1, 1, 6, 4), TRUE);
        grid->RemoveCellSelection(FALSE);
        messages.clear();
        boxAnswer = c.answer;
        // A single cell is made current without being selected, which is the state where a paste
        // takes its size from the text. The selection of the previous pass was removed above for
        // the same reason.
        if (c.top == c.bottom && c.left == c.right)
            grid->SetCurrentCell(c.top, c.left);
        else
            grid->SetCellSelection(c.top, c.left, c.bottom, c.right, TRUE);
        PutText(c.text);
        EXPECT_EQ(grid->Paste(), c.pasted ? TRUE : FALSE);
        EXPECT_EQ(messages.size(), c.warned ? 1u : 0u);
        EXPECT_EQ(Cell(2, 2), CString(c.pasted ? "a" : ""));
        EXPECT_EQ(Cell(2, 3), CString(c.pasted ? "b" : ""));
        if (std::string(c.text).find('\n') != std::string::npos) {
            EXPECT_EQ(Cell(3, 2), CString(c.pasted ? "c" : ""));
            EXPECT_EQ(Cell(3, 3), CString(c.pasted ? "d" : ""));
        }
        // The cells next to the 2 x 2 text stay empty even in the 3 x 3 selection: the text is
        // written once and not repeated to fill it.
        EXPECT_EQ(Cell(2, 4), CString());
        EXPECT_EQ(Cell(4, 2), CString());
    }
    // A block that would reach beyond the grid is refused whole, and the
    // program's texts say why (and ask before a paste of another size).
    kalvix::test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    messages.clear();
    grid->CGXGridCore::ClearCells(CGXRange(1, 1, 6, 4), TRUE);
    grid->RemoveCellSelection(FALSE);
    // From row 6, column 3 the text needs columns 3 to 5 and rows 6 to 7 of a 6 x 4 grid. The
    // first cell alone would fit, yet it must stay empty, because the block is refused before
    // anything is written.
    grid->SetCurrentCell(6, 3);
    PutText("x\ty\tz\r\nu\r\n");
    EXPECT_FALSE(grid->Paste());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("beyond the grid"), std::string::npos) << messages[0];
    EXPECT_EQ(Cell(6, 3), CString());
    messages.clear();
    boxAnswer = IDCANCEL;
    grid->SetCellSelection(2, 2, 4, 4, TRUE);
    PutText("a\tb\r\n");
    EXPECT_FALSE(grid->Paste());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("not the same size"), std::string::npos) << messages[0];
    // OK again, so that the refusals below come from the read-only state and the clipboard options
    // and not from a question answered with Cancel.
    boxAnswer = IDOK;
    // Nothing is pasted into a read-only grid or with pasting disabled.
    grid->SetReadOnly(TRUE);
    EXPECT_FALSE(grid->Paste());
    grid->SetReadOnly(FALSE);
    grid->SetClipboardOptions(TRUE, TRUE, FALSE);
    EXPECT_FALSE(grid->Paste());
}

TEST_F(GridClipboardTest, CellsRefuseTextsTheyCannotHold)
{
    grid->MakeCellANumberEdit(1, 1, 0, GX_NUMBER_SHORT);
    grid->SetCellValue(1, 1, short{5});
    grid->SetCellValue(1, 2, "kept");
    grid->EnableCells(1, 2, 1, 2, FALSE);
    grid->MakeCellATickToggle(1, 3, FALSE, FALSE);
    const CString number = Cell(1, 1);
    EXPECT_FALSE(grid->CanCopyValueToCell(1, 1, "abc"));
    // This check looks at the form of the number, not at its size: "1e5" is a number and passes,
    // although the paste below drops it because 100000 does not fit a short.
    EXPECT_TRUE(grid->CanCopyValueToCell(1, 1, "1e5"));
    EXPECT_FALSE(grid->CanCopyValueToCell(1, 3, "1"));
    grid->SetCurrentCell(1, 1);
    PutText("abc\r\n");
    // Paste succeeds even when its one cell refuses the text. The result tells that the block was
    // handled, so a caller must read the cells to learn what changed.
    EXPECT_TRUE(grid->Paste());
    EXPECT_EQ(Cell(1, 1), number);
    PutText("1e5\tnew\r\n");
    EXPECT_TRUE(grid->Paste());
    EXPECT_EQ(Cell(1, 1), number);   // above 32767: dropped
    EXPECT_EQ(Cell(1, 2), CString("kept"));
    PutText("12\tnew\r\n");
    EXPECT_TRUE(grid->Paste());
    EXPECT_EQ(Cell(1, 1), CString("12"));
    EXPECT_EQ(Cell(1, 2), CString("kept"));
    grid->SetChangeDisabledCells(TRUE);
    // Pastes the text still on the clipboard; the disabled cell that kept its value a moment ago
    // now takes "new".
    EXPECT_TRUE(grid->Paste());
    EXPECT_EQ(Cell(1, 2), CString("new"));
}

// Cell texts are Windows-1252; the clipboard holds them as the characters
// they are, and a pasted text comes back with the same bytes.
TEST_F(GridClipboardTest, TextBeyondAsciiKeepsItsCharacters)
{
    grid->CGXGridCore::ClearCells(CGXRange(1, 1, 6, 4), TRUE);
    // Byte 80 is the euro sign in Windows-1252 but a control character in Latin-1, so a conversion
    // through Latin-1 would fail the comparison below.
    grid->SetCellValue(1, 1, "Zo\xEB \x80 \xB5");
    grid->SetCellSelection(1, 1, 1, 1, TRUE);
    ASSERT_TRUE(grid->Copy());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Zo\xC3\xAB \xE2\x82\xAC \xC2\xB5\r\n"));
    grid->RemoveCellSelection(FALSE);
    grid->SetCurrentCell(3, 2);
    PutText("Caf\xC3\xA9\r\n");
    EXPECT_TRUE(grid->Paste());
    EXPECT_EQ(Cell(3, 2), CString("Caf\xE9"));
}

// A pasted text with a character Windows-1252 cannot hold is refused whole
// with a message (it would become '?'); the cells keep what they had.
TEST_F(GridClipboardTest, PastedTextACellCannotHoldIsRefused)
{
    grid->CGXGridCore::ClearCells(CGXRange(1, 1, 6, 4), TRUE);
    grid->SetCellValue(2, 1, "old");
    grid->SetCurrentCell(2, 1);
    messages.clear();
    // The first column could be stored, but the characters of the second have no place in
    // Windows-1252. One such cell is enough to refuse both, so "old" stays.
    PutText("Caf\xC3\xA9\t\xE6\xB8\xA9\xE5\xBA\xA6\r\n");
    EXPECT_FALSE(grid->Paste());
    EXPECT_EQ(Cell(2, 1), CString("old"));
    EXPECT_EQ(Cell(2, 2), CString());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("cannot be stored"), std::string::npos) << messages[0];
}

TEST_F(GridClipboardTest, FillsMakeSeries)
{
    struct Case
    {
        const char* text;
        const char* expected[3];
    };
    // A number at the end counts up and the text before it stays. "007" is a number as a whole and
    // loses its leading zeros from the first cell on, and a text without a number is repeated.
    const Case cases[] = {
        {"Probe 7", {"Probe 7", "Probe 8", "Probe 9"}},
        {"007", {"7", "8", "9"}},
        {"Oven", {"Oven", "Oven", "Oven"}},
    };
    for (const Case& c : cases) {
        grid->FillAutoCells(2, 1, 2, 3, c.text, 2, nullptr);
        for (DWORD col = 1; col <= 3; ++col)
            EXPECT_EQ(Cell(2, col), CString(c.expected[col - 1])) << c.text;
    }
    // A numeric series keeps the source's two decimals, down the left column.
    grid->SetCellValue(3, 2, "1.25");
    grid->SetCellSelection(3, 2, 5, 4, TRUE);
    grid->FillSeriesSelection(0.5, 1, 2);
    EXPECT_EQ(Cell(3, 2), CString("1.25"));
    EXPECT_EQ(Cell(4, 2), CString("1.75"));
    EXPECT_EQ(Cell(5, 2), CString("2.25"));
    EXPECT_EQ(Cell(3, 3), CString());
    // One value over the top row.
    grid->FillSelection(0, 2);
    // The selection is still rows 3 to 5, columns 2 to 4. The value of its top left cell runs
    // right along row 3 and leaves the rows below alone.
    EXPECT_EQ(Cell(3, 4), CString("1.25"));
    EXPECT_EQ(Cell(4, 3), CString());
}

TEST_F(GridClipboardTest, StylesBlockRoundTripsAndDamagedBlocksAreRefused)
{
    CGXStyle rich;
    rich.SetValue("first").SetTextColor(RGB(1, 2, 3)).SetInterior(CGXBrush(RGB(9, 8, 7), GXBS_HATCHED));
    rich.SetFont(CGXFont().SetFaceName("DejaVu Sans").SetSize(11).SetBold(TRUE).SetItalic(TRUE).SetStrikeOut(TRUE));
    rich.SetHorizontalAlignment(GX_RIGHT).SetVerticalAlignment(GX_VCENTER).SetEnabled(FALSE).SetWrapText(TRUE);
    rich.SetBorders(gxBorderTop, CGXPen(0, 2, RGB(4, 5, 6))).SetUserAttribute(50254, "3").SetMaxLength(12);
    rich.SetChoiceList("a\nb\n").SetControl(GX_IDS_CTRL_COMBO_LIST);
    grid->SetStyleRange(CGXRange(1, 1), rich);
    grid->SetCellValue(2, 2, "second");
    grid->SetCellSelection(1, 1, 2, 2, TRUE);
    ASSERT_TRUE(grid->Copy());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("first\t\r\n\tsecond\r\n"));
    // The format's name carries the process id in hexadecimal, so a block is offered under a name
    // particular to the running program.
    EXPECT_TRUE(GXStylesClipboardFormat().contains(QString::number(QCoreApplication::applicationPid(), 16)));

    grid->SetCellSelection(4, 3, 5, 4, TRUE);
    ASSERT_TRUE(grid->PasteSpecial(1));
    EXPECT_TRUE(grid->LookupStyleRowCol(4, 3) == grid->LookupStyleRowCol(1, 1));
    EXPECT_EQ(Cell(5, 4), CString("second"));

    // Damaged blocks: short, empty counts, counts the data cannot hold,
    // a block larger than the grid.
    const QByteArray good = GXWriteStylesBlock(*grid, CGXRange(1, 1, 2, 2));
    CGXStylesBlock block;
    EXPECT_TRUE(GXReadStylesBlock(good, grid->GetStylesMap(), 6, 4, block));
    EXPECT_EQ(block.styles.size(), 4u);
    // A block begins with two 32-bit counts, rows and then columns, in the machine's byte order.
    // The helper writes counts of its choice followed by zero bytes, so counts and data can
    // contradict each other.
    auto header = [](quint32 rows, quint32 cols, int extra) {
        QByteArray data(reinterpret_cast<const char*>(&rows), 4);
        data.append(reinterpret_cast<const char*>(&cols), 4);
        data.append(QByteArray(extra, '\0'));
        return data;
    };
    // 100000 x 100000 is 10,000,000,000 cells, more than 32 bits can count, with ten bytes behind
    // it: the reader must refuse it without a wrapped product getting through. Seven rows exceed
    // the limit of 6 passed in, and the last block is shorter than its own two counts.
    const QByteArray bad[] = {good.left(good.size() - 3), header(0, 3, 3), header(100000, 100000, 10),
                              header(7, 1, 7), QByteArray("\x01\x00", 2)};
    for (const QByteArray& data : bad)
        EXPECT_FALSE(GXReadStylesBlock(data, grid->GetStylesMap(), 6, 4, block)) << data.toHex().constData();
    // Pasting a damaged block changes nothing.
    auto* mime = new QMimeData;
    mime->setData(GXStylesClipboardFormat(), good.left(good.size() - 3));
    QGuiApplication::clipboard()->setMimeData(mime);
    grid->CGXGridCore::ClearCells(CGXRange(4, 3, 5, 4), TRUE);
    EXPECT_FALSE(grid->PasteSpecial(1));
    // Null means that no style is stored for the cell, which is stricter than an empty value: the
    // refused paste has left no trace after the clear.
    EXPECT_EQ(grid->GetStoredStyle(4, 3), nullptr);
}

TEST_F(GridClipboardTest, CopyNeedsABlockOrAFilledCurrentCell)
{
    grid->SetCurrentCell(2, 2);
    EXPECT_FALSE(grid->Copy());
    EXPECT_FALSE(grid->Cut());
    grid->SetCellValue(2, 2, "x");
    EXPECT_TRUE(grid->Cut());
    EXPECT_EQ(Cell(2, 2), CString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("x\r\n"));
    // The second flag governs copying. With it off a copy fails although a block is selected, so
    // the refusal cannot come from a missing selection.
    grid->SetClipboardOptions(TRUE, FALSE, TRUE);
    grid->SetCellSelection(1, 1, 2, 2, TRUE);
    EXPECT_FALSE(grid->Copy());
}

} // namespace grid_values_test
