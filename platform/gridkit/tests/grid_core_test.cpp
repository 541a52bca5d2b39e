#include "platform/gridkit/gx_control.h"
#include "platform/gridkit/gx_grid_core.h"
#include "platform/gridkit/gx_grid_wnd.h"
#include "platform/gridkit/gx_style_sheet.h"
#include "platform/gridkit/tests/grid_test_input.h"
#include "platform/ui/message_box.h"
#include "platform/ui/sys_colors.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>

#include <string>
#include <vector>

namespace grid_core_test {

// A core that counts its store hooks and repaints.
class CCountingCore : public CGXGridCore
{
public:
    CCountingCore()
    {
        OnGridInitialUpdate();
        SetClientSize(600, 400);
    }
    BOOL StoreInsertRows(ROWCOL row, ROWCOL count, int flags) override
    {
        ++insertRows;
        return CGXGridCore::StoreInsertRows(row, count, flags);
    }
    BOOL StoreRemoveRows(ROWCOL from, ROWCOL to, int flags) override
    {
        ++removeRows;
        return CGXGridCore::StoreRemoveRows(from, to, flags);
    }
    BOOL StoreHideRow(ROWCOL row, BOOL hide) override
    {
        ++hideRow;
        return CGXGridCore::StoreHideRow(row, hide);
    }
    BOOL StoreStyleRowCol(ROWCOL row, ROWCOL col, const CGXStyle* style, GXModifyType mt, int type) override
    {
        ++storeStyle;
        return CGXGridCore::StoreStyleRowCol(row, col, style, mt, type);
    }
    int insertRows = 0, removeRows = 0, hideRow = 0, storeStyle = 0;
};

// A control that logs the events routed to it.
class CLoggingControl : public CGXStatic
{
public:
    using CGXStatic::CGXStatic;
    BOOL LButtonDown(UINT, CPoint, UINT) override { return Log("down"); }
    BOOL MouseMove(UINT, CPoint, UINT) override { return Log("move"); }
    BOOL LButtonUp(UINT, CPoint, UINT) override { return Log("up"); }
    BOOL Log(const char* what)
    {
        CString entry;
        entry.Format("%s %lu,%lu", what, static_cast<unsigned long>(m_nRow), static_cast<unsigned long>(m_nCol));
        log.push_back(entry);
        return TRUE;
    }
    std::vector<CString> log;
};

TEST(GridCoreStyles, CellRowColumnAndBaseComposeInThatOrder)
{
    CCountingCore grid;
    grid.SetRowCount(3);
    grid.SetColCount(3);
    CGXStyle standard;
    standard.SetTextColor(RGB(1, 1, 1)).SetHorizontalAlignment(GX_RIGHT).SetDraw3dFrame(GX_FRAME_INSET)
        .SetUserAttribute(50000, "base");
    grid.SetStyleRange(CGXRange().SetTable(), standard);
    grid.SetStyleRange(CGXRange().SetCols(2), CGXStyle().SetTextColor(RGB(3, 3, 3)).SetHorizontalAlignment(GX_CENTER)
                                                  .SetUserAttribute(50000, "column"));
    grid.SetStyleRange(CGXRange().SetRows(2), CGXStyle().SetTextColor(RGB(2, 2, 2)));
    grid.SetStyleRange(CGXRange(2, 2), CGXStyle().SetValue("cell"));

    const CGXStyle cell = grid.LookupStyleRowCol(2, 2);
    EXPECT_EQ(cell.GetValue(), CString("cell"));
    EXPECT_EQ(cell.GetTextColor(), RGB(2, 2, 2));              // the row before the column
    EXPECT_EQ(cell.GetHorizontalAlignment(), GX_CENTER);         // the column before the base
    EXPECT_EQ(cell.GetDraw3dFrame(), GX_FRAME_INSET);            // the base fills the rest
    EXPECT_EQ(cell.GetUserAttribute(50000), CString("column"));
    EXPECT_EQ(grid.LookupStyleRowCol(1, 1).GetTextColor(), RGB(1, 1, 1));
    // Headers stand on the header style: the kit's header control.
    EXPECT_EQ(grid.LookupStyleRowCol(0, 1).GetControl(), GX_IDS_CTRL_HEADER);
    EXPECT_EQ(grid.LookupStyleRowCol(1, 1).GetControl(), GX_IDS_CTRL_EDIT);
}

TEST(GridCoreStyles, ModifyTypesKeepOrReplaceAttributes)
{
    CCountingCore grid;
    grid.SetRowCount(2);
    grid.SetColCount(2);
    const CGXRange cell(1, 1);
    grid.SetStyleRange(cell, CGXStyle().SetValue("12").SetTextColor(RGB(9, 0, 0)).SetUserAttribute(50251, "2"));

    grid.SetStyleRange(cell, CGXStyle().SetValue("13"), gxOverride);
    const CGXStyle* stored = grid.GetStoredStyle(1, 1);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetValue(), CString("13"));
    EXPECT_TRUE(stored->GetIncludeTextColor());
    EXPECT_EQ(stored->GetUserAttribute(50251), CString("2"));

    grid.SetStyleRange(cell, CGXStyle().SetValue("99").SetControl(52513), gxApplyNew);
    EXPECT_EQ(grid.GetStoredStyle(1, 1)->GetValue(), CString("13"));
    EXPECT_EQ(grid.GetStoredStyle(1, 1)->GetControl(), 52513);

    grid.SetStyleRange(cell, CGXStyle().SetTextColor(0), gxExclude);
    EXPECT_FALSE(grid.GetStoredStyle(1, 1)->GetIncludeTextColor());

    grid.SetStyleRange(cell, CGXStyle().SetValue("only"), gxCopy);
    EXPECT_FALSE(grid.GetStoredStyle(1, 1)->GetIncludeUserAttribute(50251));
    EXPECT_EQ(grid.GetValueRowCol(1, 1), CString("only"));
}

TEST(GridCoreStyles, ColoursKeepTheKitEncoding)
{
    struct Case { COLORREF stored; COLORREF read; };
    const Case cases[] = {
        {RGB(10, 20, 30), RGB(10, 20, 30)},
        {GXSYSCOLOR(COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE)},
        {GXSYSCOLOR(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOWTEXT)},
        {0x01000080, 0x01000080},   // type bits kept
        {0xFF123456, 0x03123456},   // top byte 255: a plain colour, type 3
        {0x40ABCDEF, 0x00ABCDEF},   // top byte 64: a plain colour
    };
    for (const Case& c : cases) {
        CGXStyle style;
        style.SetTextColor(c.stored).SetInterior(c.stored);
        EXPECT_EQ(style.GetTextColorNA(), c.stored);
        EXPECT_EQ(style.GetTextColor(), c.read) << std::hex << c.stored;
        EXPECT_EQ(style.GetInterior().GetColor(), c.read) << std::hex << c.stored;
    }
    EXPECT_TRUE(GXIsSystemColor(GXSYSCOLOR(0)));
    EXPECT_EQ(GXSYSCOLOR(0) >> 24, 254u);
    EXPECT_EQ(GXSYSCOLOR(COLOR_MENUBAR) >> 24, 224u);
}

TEST(GridCoreRows, InsertingRowsMovesStylesAndCallsEachHookOnce)
{
    CCountingCore grid;
    grid.SetRowCount(5);
    grid.SetColCount(2);
    grid.SetStyleRange(CGXRange(3, 1), CGXStyle().SetValue("three"));
    grid.SetRowHeight(3, 3, 33);
    grid.SetCurrentCell(4, 2);

    ASSERT_TRUE(grid.InsertRows(2, 2));
    EXPECT_EQ(grid.insertRows, 1);
    EXPECT_EQ(grid.GetRowCount(), 7u);
    EXPECT_EQ(grid.GetValueRowCol(5, 1), CString("three"));
    EXPECT_EQ(grid.GetValueRowCol(3, 1), CString(""));
    EXPECT_EQ(grid.GetRowHeight(5), 33);
    ROWCOL row = 0, col = 0;
    ASSERT_TRUE(grid.GetCurrentCell(row, col));
    EXPECT_EQ(row, 6u);

    ASSERT_TRUE(grid.RemoveRows(2, 3));
    EXPECT_EQ(grid.removeRows, 1);
    EXPECT_EQ(grid.GetValueRowCol(3, 1), CString("three"));

    grid.HideRows(1, 2);
    EXPECT_EQ(grid.hideRow, 2);   // once per row
    EXPECT_EQ(grid.GetRowHeight(1), 0);
    EXPECT_FALSE(grid.InsertRows(0, 1));   // the header row stays
}

TEST(GridCoreRows, CoveredBlocksFollowInsertedAndRemovedLines)
{
    CCountingCore grid;
    grid.SetRowCount(10);
    grid.SetColCount(6);
    grid.SetCoveredCellsRowCol(2, 1, 4, 1);   // before, then across the insert
    grid.SetCoveredCellsRowCol(6, 2, 8, 2);   // after it
    grid.SetCoveredCellsRowCol(1, 3, 1, 5);   // a block of columns

    ASSERT_TRUE(grid.InsertRows(5, 1));
    CGXRange range;
    ASSERT_TRUE(grid.GetCoveredCellsRowCol(7, 2, range));
    EXPECT_EQ(range.top, 7u);
    EXPECT_EQ(range.bottom, 9u);
    ASSERT_TRUE(grid.GetCoveredCellsRowCol(2, 1, range));
    EXPECT_EQ(range.bottom, 4u);
    ASSERT_TRUE(grid.InsertRows(3, 1));   // inside the first block: it grows
    ASSERT_TRUE(grid.GetCoveredCellsRowCol(2, 1, range));
    EXPECT_EQ(range.bottom, 5u);

    ASSERT_TRUE(grid.InsertCols(4, 2));
    ASSERT_TRUE(grid.GetCoveredCellsRowCol(1, 3, range));
    EXPECT_EQ(range.right, 7u);

    ASSERT_TRUE(grid.RemoveRows(8, 10));   // the second block goes with its lines
    EXPECT_FALSE(grid.GetCoveredCellsRowCol(8, 2, range));
    ASSERT_TRUE(grid.RemoveRows(1, 2));   // the first block loses its top
    ASSERT_TRUE(grid.GetCoveredCellsRowCol(1, 1, range));
    EXPECT_EQ(range.top, 1u);
    EXPECT_EQ(range.bottom, 3u);
}

TEST(GridCoreRows, ShrinkingTheGridDropsTheBlocksOfTheLinesCutOff)
{
    // A placeholder row spanning the columns must not cover the first row
    // of the grid filled again.
    CCountingCore grid;
    grid.SetRowCount(1);
    grid.SetColCount(3);
    grid.SetCoveredCellsRowCol(1, 0, 1, 3);
    grid.SetCoveredCellsRowCol(2, 1, 3, 1);
    grid.SetRowCount(0);
    grid.SetRowCount(4);
    CGXRange range;
    EXPECT_FALSE(grid.GetCoveredCellsRowCol(1, 2, range));
    EXPECT_FALSE(grid.GetCoveredCellsRowCol(3, 1, range));

    grid.SetCoveredCellsRowCol(1, 1, 4, 1);
    grid.SetRowCount(2);   // a block across the new end is cut there
    ASSERT_TRUE(grid.GetCoveredCellsRowCol(1, 1, range));
    EXPECT_EQ(range.bottom, 2u);
    grid.SetCoveredCellsRowCol(1, 2, 1, 3);
    grid.SetColCount(2);
    EXPECT_FALSE(grid.GetCoveredCellsRowCol(1, 2, range)) << "one cell left is no block";
}

TEST(GridCoreRows, AHeadingRowGrowsToItsWrappedTextAndNeverShrinks)
{
    kalvix::ui::test::App();
    CCountingCore grid;
    grid.SetRowCount(3);
    grid.SetColCount(3);
    grid.SetStyleRange(CGXRange().SetTable(), CGXStyle().SetWrapText(TRUE));
    grid.SetColWidth(1, 1, 50);
    grid.SetColWidth(2, 2, 50);
    grid.SetColWidth(3, 3, 200);
    grid.SetRowHeight(0, 0, 20);
    grid.SetRowHeight(1, 1, 20);
    grid.SetValueRange(CGXRange(0, 3), "Peak");
    EXPECT_FALSE(grid.GrowRowHeightToFitText(0)) << "one short line fits";
    EXPECT_EQ(grid.GetRowHeight(0), 20);

    // Four words that wrap one to a line in a narrow column.
    grid.SetValueRange(CGXRange(0, 1), "Time within peak seconds");
    EXPECT_TRUE(grid.GrowRowHeightToFitText(0));
    const int grown = grid.GetRowHeight(0);
    EXPECT_GT(grown, 3 * 20 - 10);
    EXPECT_FALSE(grid.GrowRowHeightToFitText(0)) << "fitted once, nothing more to do";
    grid.SetValueRange(CGXRange(0, 1), "Short");
    EXPECT_FALSE(grid.GrowRowHeightToFitText(0));
    EXPECT_EQ(grid.GetRowHeight(0), grown) << "never lowered";

    // A cover over two rows and two columns is fitted in its last row,
    // on top of the row above; its wider width takes fewer lines.
    grid.SetRowHeight(0, 0, 20);
    grid.SetValueRange(CGXRange(0, 1), "");
    grid.SetCoveredCellsRowCol(0, 1, 1, 2);
    grid.SetValueRange(CGXRange(0, 1), "Time within peak seconds and more words here");
    EXPECT_FALSE(grid.GrowRowHeightToFitText(0)) << "measured in its last row";
    EXPECT_TRUE(grid.GrowRowHeightToFitText(1));
    EXPECT_EQ(grid.GetRowHeight(0), 20);
    EXPECT_GT(grid.GetRowHeight(1), 20);
}

// A heading whose one word is wider than its column (no space to break at)
// breaks inside it: after a hyphen or dash where the pieces fit, else where the
// letters reach the width; every line fits the column, nothing is lost, and
// the heading row grows to the lines. A text whose words fit is left alone.
TEST(GridCoreRows, AWordWiderThanItsColumnBreaksInside)
{
    kalvix::ui::test::App();
    QImage scratch(1, 1, QImage::Format_RGB32);
    CDC dc(&scratch);
    CGXDrawingAndFormatting::SelectStyleFont(&dc, CGXStyle());
    const int numbers = dc.GetTextExtent(CString("160.0\xB0" "C")).cx;
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;   // empty: left as it is
    };
    const Case cases[] = {
        {"Rise 120.0-160.0\xB0" "C", numbers + 4, {"Rise", "120.0-", "160.0\xB0" "C"}},
        {"120.0\x96" "160.0\xB0" "C", numbers + 4, {"120.0\x96", "160.0\xB0" "C"}},   // an en dash
        {"Peak time", numbers + 4, {}},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", numbers, {"*"}},   // cut by the letters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CString broken = CGXDrawingAndFormatting::BreakOverlongWords(&dc, CString(c.text), c.width);
        if (c.lines.empty()) {
            EXPECT_EQ(broken, CString(c.text));
            continue;
        }
        std::vector<std::string> lines;
        std::string joined;
        for (const CString& line : CGXDrawingAndFormatting::BreakLines(&dc, broken, c.width)) {
            EXPECT_LE(dc.GetTextExtent(line).cx, c.width) << line.GetString();
            lines.emplace_back(line.GetString());
            joined += line.GetString();
        }
        std::string whole = c.text;
        std::erase(whole, ' ');
        EXPECT_EQ(joined, whole) << "nothing lost";
        if (c.lines.front() != "*")
            EXPECT_EQ(lines, c.lines);
        else
            EXPECT_GT(lines.size(), 1u);
    }

    // The heading row grows to the three lines.
    CCountingCore grid;
    grid.SetRowCount(2);
    grid.SetColCount(1);
    grid.SetStyleRange(CGXRange().SetTable(), CGXStyle().SetWrapText(TRUE));
    grid.SetColWidth(1, 1, numbers + 4 + 4);
    grid.SetRowHeight(0, 0, 20);
    grid.SetValueRange(CGXRange(0, 1), "Rise 120.0-160.0\xB0" "C");
    EXPECT_TRUE(grid.GrowRowHeightToFitText(0));
    EXPECT_GE(grid.GetRowHeight(0), 3 * dc.GetTextExtent(CString("Rise")).cy);
}

TEST(GridCoreDrawing, AnUpdateLockGivesOneRepaint)
{
    CCountingCore grid;
    grid.SetRowCount(10);
    grid.SetColCount(4);
    const int before = grid.GetUpdateCount();
    const BOOL old = grid.LockUpdate(TRUE);
    for (ROWCOL r = 1; r <= 10; ++r)
        grid.SetValueRange(CGXRange(r, 1), "x");
    EXPECT_EQ(grid.GetUpdateCount(), before);
    grid.LockUpdate(old);
    grid.Redraw();
    EXPECT_EQ(grid.GetUpdateCount(), before + 1);
    // Without the lock every cell repaints on its own; flag 0 repaints nothing.
    grid.SetValueRange(CGXRange(1, 1), "y");
    grid.SetValueRange(CGXRange(1, 1), "z", gxOverride, GX_NOUPDATE);
    EXPECT_EQ(grid.GetUpdateCount(), before + 2);
}

TEST(GridCoreMouse, APressCapturesTheMouseForTheCellsControl)
{
    CCountingCore grid;
    grid.SetRowCount(4);
    grid.SetColCount(4);
    auto* logger = new CLoggingControl(&grid, 60000);
    grid.RegisterControl(60000, logger);
    grid.SetStyleRange(CGXRange(2, 2), CGXStyle().SetControl(60000));
    const CPoint inCell = grid.CalcRectFromRowCol(2, 2).CenterPoint();
    const CPoint elsewhere = grid.CalcRectFromRowCol(3, 3).CenterPoint();

    grid.OnGridMouseMove(0, inCell);   // hover: routed without capture
    grid.OnGridLButtonDown(MK_LBUTTON, inCell);
    ROWCOL row = 0, col = 0;
    EXPECT_TRUE(grid.GetCaptureCell(row, col));
    grid.OnGridMouseMove(MK_LBUTTON, elsewhere);   // still the pressed cell's
    grid.OnGridLButtonUp(0, elsewhere);
    EXPECT_FALSE(grid.GetCaptureCell(row, col));
    const std::vector<CString> expected = {"move 2,2", "down 2,2", "move 2,2", "up 2,2"};
    EXPECT_EQ(logger->log, expected);
    EXPECT_TRUE(grid.IsCurrentCell(2, 2));
}

TEST(GridCoreMouse, HitTestFindsSizingBoundariesInTheHeaders)
{
    CCountingCore grid;
    grid.SetRowCount(4);
    grid.SetColCount(4);
    const CRect col2 = grid.CalcRectFromRowCol(0, 2);
    const CRect row2 = grid.CalcRectFromRowCol(2, 0);
    ROWCOL row = 0, col = 0;
    EXPECT_EQ(grid.HitTest(CPoint(col2.right - 1, 5), &row, &col), GX_VERTLINE);
    EXPECT_EQ(col, 2u);
    EXPECT_EQ(grid.HitTest(CPoint(5, row2.bottom - 1), &row, &col), GX_HORZLINE);
    EXPECT_EQ(row, 2u);
    EXPECT_EQ(grid.HitTest(grid.CalcRectFromRowCol(2, 2).CenterPoint()), GX_CELLHIT);
    EXPECT_EQ(grid.HitTest(CPoint(5000, 5)), GX_NOHIT);

    // A drag on a boundary sets the width from the column's left edge.
    grid.OnGridLButtonDown(MK_LBUTTON, CPoint(col2.right - 1, 5));
    grid.OnGridLButtonUp(0, CPoint(col2.left + 100, 5));
    EXPECT_EQ(grid.GetColWidth(2), 100);
    grid.SetTrackColWidth(8);   // sizing off
    grid.OnGridLButtonDown(MK_LBUTTON, CPoint(grid.CalcRectFromRowCol(0, 2).right - 1, 5));
    grid.OnGridLButtonUp(0, CPoint(col2.left + 30, 5));
    EXPECT_EQ(grid.GetColWidth(2), 100);
}

// Frozen rows and columns are followed at once by the first that scroll:
// no gap of one line after them, and a point there finds that line.
TEST(GridCoreGeometry, TheLinesAfterTheFrozenOnesFollowThemWithoutAGap)
{
    CCountingCore grid;
    grid.SetRowCount(5);
    grid.SetColCount(4);
    grid.SetFrozenRows(1);
    grid.SetFrozenCols(2);
    EXPECT_EQ(grid.GetTopRow(), 2u);
    EXPECT_EQ(grid.GetLeftCol(), 3u);
    const CRect frozen = grid.CalcRectFromRowCol(1, 2);
    const CRect next = grid.CalcRectFromRowCol(2, 3);
    EXPECT_EQ(next.top, frozen.bottom);
    EXPECT_EQ(next.left, frozen.right);
    ROWCOL row = 0, col = 0;
    EXPECT_EQ(grid.HitTest(CPoint(next.left + 1, next.top + 1), &row, &col), GX_CELLHIT);
    EXPECT_EQ(row, 2u);
    EXPECT_EQ(col, 3u);
    // Emptied and filled again, it keeps them so.
    grid.SetRowCount(0);
    grid.SetColCount(0);
    grid.SetRowCount(5);
    grid.SetColCount(4);
    EXPECT_EQ(grid.CalcRectFromRowCol(2, 3).top, grid.CalcRectFromRowCol(1, 2).bottom);
    EXPECT_EQ(grid.CalcRectFromRowCol(2, 3).left, grid.CalcRectFromRowCol(1, 2).right);
    // Scrolling back stops at the first line that scrolls.
    grid.SetTopRow(1);
    grid.SetLeftCol(1);
    EXPECT_EQ(grid.GetTopRow(), 2u);
    EXPECT_EQ(grid.GetLeftCol(), 3u);
}

TEST(GridCoreKeys, TypingEditsTheCurrentCellAndEnterStoresIt)
{
    CCountingCore grid;
    grid.SetRowCount(3);
    grid.SetColCount(3);
    grid.SetValueRange(CGXRange(1, 1), "old");
    grid.SetCurrentCell(1, 1);
    for (char ch : std::string("new"))
        grid.ProcessKeys(nullptr, WM_CHAR, static_cast<unsigned char>(ch));
    grid.ProcessKeys(nullptr, WM_KEYDOWN, VK_BACK);
    EXPECT_EQ(grid.GetValueRowCol(1, 1), CString("old"));
    grid.ProcessKeys(nullptr, WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(grid.GetValueRowCol(1, 1), CString("ne"));

    // Escape drops an edit; moving away stores one.
    grid.ProcessKeys(nullptr, WM_CHAR, 'x');
    grid.ProcessKeys(nullptr, WM_KEYDOWN, VK_ESCAPE);
    EXPECT_EQ(grid.GetValueRowCol(1, 1), CString("ne"));
    grid.ProcessKeys(nullptr, WM_CHAR, 'y');
    grid.ProcessKeys(nullptr, WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(grid.GetValueRowCol(1, 1), CString("y"));
    EXPECT_TRUE(grid.IsCurrentCell(2, 1));

    // A read-only grid does not start an edit.
    grid.SetReadOnly(TRUE);
    EXPECT_FALSE(grid.ProcessKeys(nullptr, WM_CHAR, 'z'));
}

// One edit control serves every text cell: the pointer crossing other
// cells while a cell is edited, a right click or a double click on one of
// them, leave the text to be stored in the cell it was typed into, whichever
// way the edit ends (a click on another cell, Enter, the grid's transfer).
TEST(GridCoreKeys, TheTextTypedIntoACellStaysThereWhateverThePointerCrosses)
{
    for (int ending = 0; ending < 3; ++ending) {
        SCOPED_TRACE(ending);
        CCountingCore grid;
        grid.SetRowCount(5);
        grid.SetColCount(3);
        grid.SetCurrentCell(4, 1);
        for (char ch : std::string("Retort"))
            grid.ProcessKeys(nullptr, WM_CHAR, static_cast<unsigned char>(ch));
        grid.OnGridMouseMove(0, grid.CalcRectFromRowCol(5, 1).CenterPoint());
        grid.OnGridRButtonDown(0, grid.CalcRectFromRowCol(3, 1).CenterPoint());
        grid.OnGridRButtonUp(0, grid.CalcRectFromRowCol(3, 1).CenterPoint());
        grid.OnGridMouseMove(0, grid.CalcRectFromRowCol(2, 1).CenterPoint());
        grid.OnGridLButtonDblClk(MK_LBUTTON, grid.CalcRectFromRowCol(1, 1).CenterPoint());
        if (ending == 0) {
            const CPoint other = grid.CalcRectFromRowCol(4, 2).CenterPoint();
            grid.OnGridLButtonDown(MK_LBUTTON, other);
            grid.OnGridLButtonUp(0, other);
        } else if (ending == 1) {
            grid.ProcessKeys(nullptr, WM_KEYDOWN, VK_RETURN);
        } else {
            grid.TransferCurrentCell(TRUE, GX_UPDATENOW, TRUE);
        }
        for (ROWCOL row = 1; row <= 5; ++row)
            EXPECT_EQ(grid.GetValueRowCol(row, 1), CString(row == 4 ? "Retort" : "")) << row;
    }
}

TEST(GridWindow, PaintsStyledCellsAndFollowsKeys)
{
    kalvix::ui::test::App();
    CGXGridWnd grid;
    grid.OnGridInitialUpdate();
    grid.resize(300, 200);
    grid.SetRowCount(20);
    grid.SetColCount(5);
    grid.SetStyleRange(CGXRange(1, 1), CGXStyle().SetInterior(RGB(255, 0, 0)));
    grid.show();
    const QImage image = grid.RenderToImage();
    const CRect cell = grid.CalcRectFromRowCol(1, 1);
    EXPECT_EQ(image.pixel(cell.left + 5, cell.top + 5), qRgb(255, 0, 0));
    const CRect plain = grid.CalcRectFromRowCol(2, 2);
    EXPECT_EQ(image.pixel(plain.left + 5, plain.top + 5), qRgb(255, 255, 255));

    grid.SetCurrentCell(1, 1);
    kalvix::gridkit::test::SendText(&grid, "42");
    kalvix::gridkit::test::SendKey(&grid, Qt::Key_Return);
    EXPECT_EQ(grid.GetValueRowCol(1, 1), CString("42"));
    // Moving down past the bottom scrolls the rows.
    for (int i = 0; i < 15; ++i)
        kalvix::gridkit::test::SendKey(&grid, Qt::Key_Down);
    EXPECT_TRUE(grid.IsCurrentCell(16, 1));
    EXPECT_GT(grid.GetTopRow(), 1u);
}

// Each cell is painted where its rectangle lies: frozen rows and columns,
// scrolled ones of other heights and widths after them, a hidden row and a
// covered block painted by its first cell.
TEST(GridWindow, EveryCellIsPaintedWhereItsRectangleLies)
{
    kalvix::ui::test::App();
    struct Case
    {
        const char* name;
        ROWCOL frozenRows, frozenCols, top, left;
        bool hiddenAndCovered;
    };
    const auto colour = [](ROWCOL r, ROWCOL c) { return RGB(r * 8, c * 20, 100); };
    for (const Case& c : {Case{"from the start", 0, 0, 1, 1, false}, Case{"scrolled", 0, 0, 6, 3, false},
                          Case{"frozen", 2, 1, 7, 4, false}, Case{"hidden and covered", 1, 1, 2, 2, true}}) {
        SCOPED_TRACE(c.name);
        CGXGridWnd grid;
        grid.OnGridInitialUpdate();
        grid.resize(500, 300);
        grid.SetRowCount(30);
        grid.SetColCount(12);
        for (ROWCOL r = 1; r <= 30; ++r) {
            grid.SetRowHeight(r, r, 14 + static_cast<int>(r % 5));
            for (ROWCOL col = 1; col <= 12; ++col)
                grid.SetStyleRange(CGXRange(r, col), CGXStyle().SetInterior(colour(r, col)));
        }
        for (ROWCOL col = 1; col <= 12; ++col)
            grid.SetColWidth(col, col, 30 + 7 * static_cast<int>(col % 4));
        grid.SetFrozenRows(c.frozenRows);
        grid.SetFrozenCols(c.frozenCols);
        grid.SetTopRow(c.top);
        grid.SetLeftCol(c.left);
        if (c.hiddenAndCovered) {
            grid.HideRows(4, 4);
            grid.SetCoveredCellsRowCol(5, 3, 6, 4);
        }
        grid.show();
        const QImage image = grid.RenderToImage();
        int checked = 0;
        for (ROWCOL r = 1; r <= 30; ++r)
            for (ROWCOL col = 1; col <= 12; ++col) {
                CGXRange covered;
                if (grid.GetCoveredCellsRowCol(r, col, covered) && (covered.top != r || covered.left != col))
                    continue;
                const CRect rect = grid.CalcRectFromRowCol(r, col);
                if (rect.IsRectEmpty() || rect.right > image.width() || rect.bottom > image.height())
                    continue;
                // Inside the grid lines and the current cell's frame.
                const QRgb expected = qRgb(GetRValue(colour(r, col)), GetGValue(colour(r, col)), GetBValue(colour(r, col)));
                EXPECT_EQ(image.pixel(rect.left + 2, rect.top + 2), expected) << r << "," << col;
                EXPECT_EQ(image.pixel(rect.right - 4, rect.bottom - 4), expected) << r << "," << col;
                ++checked;
            }
        EXPECT_GT(checked, 40);
    }
}

// Typed text goes into a cell exactly; a character Windows-1252 cannot hold is
// refused with a message instead of becoming '?', and the cell keeps its value.
TEST(GridWindow, TypedTextIsTakenExactlyOrRefused)
{
    kalvix::ui::test::App();
    std::vector<std::string> messages;
    kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest& request) {
        messages.push_back(request.text);
        return IDOK;
    });
    CGXGridWnd grid;
    grid.OnGridInitialUpdate();
    grid.resize(300, 200);
    grid.SetRowCount(3);
    grid.SetColCount(3);
    grid.SetValueRange(CGXRange(1, 1), "old");
    grid.SetValueRange(CGXRange(2, 1), "old");
    grid.show();

    grid.SetCurrentCell(1, 1);
    kalvix::gridkit::test::SendText(&grid, QString::fromUtf8("Zo\u00EB \u20AC"));
    kalvix::gridkit::test::SendKey(&grid, Qt::Key_Return);
    EXPECT_EQ(grid.GetValueRowCol(1, 1), CString("Zo\xEB \x80"));
    EXPECT_TRUE(messages.empty());

    grid.SetCurrentCell(2, 1);
    kalvix::gridkit::test::SendText(&grid, QString::fromUtf8("\u6E29"));
    kalvix::gridkit::test::SendKey(&grid, Qt::Key_Return);
    EXPECT_EQ(grid.GetValueRowCol(2, 1), CString("old"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(std::string(messages[0]).find("cannot be stored"), std::string::npos);

    // A grid nobody can type into says nothing.
    messages.clear();
    grid.SetReadOnly(TRUE);
    kalvix::gridkit::test::SendText(&grid, QString::fromUtf8("\u6E29"));
    EXPECT_TRUE(messages.empty());
}

// --- the style sheet ----------------------------------------------------------------------------

TEST(GridStyleSheet, PagesWriteBackOnlyWhatWasChangedOnThem)
{
    kalvix::ui::test::App();
    CGXStylesMap styles;
    CGXStyleSheet sheet("Format", &styles);
    CGXFontPage* font = sheet.CreateFontPage();
    CGXColorPage* colours = sheet.CreateColorPage();
    CGXBorderPage* borders = sheet.CreateBorderPage();
    CGXAlignmentPage* alignment = sheet.CreateAlignmentPage();
    EXPECT_EQ(sheet.GetPageCount(), 4);

    CGXStyle original;
    original.SetFont(CGXFont().SetFaceName("DejaVu Sans").SetSize(9).SetWeight(300));
    original.SetTextColor(RGB(1, 2, 3));
    original.SetBorders(gxBorderTop, CGXPen(PS_SOLID, 2, RGB(0, 0, 255)));
    original.SetBorders(gxBorderLeft, CGXPen(PS_SOLID, 2, RGB(0, 0, 255)));
    original.SetHorizontalAlignment(GX_RIGHT);
    sheet.SetStyle(original);
    sheet.UpdateData(FALSE);
    EXPECT_EQ(font->m_nSize, 9);
    EXPECT_EQ(colours->m_nText, GXStandardColorCount() + 1) << "a colour of its own: the custom entry";
    EXPECT_EQ(colours->m_nInterior, 0) << "no background: kept as it is";
    EXPECT_EQ((std::vector<int>(borders->m_sides, borders->m_sides + 4)), (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(borders->m_nWidth, 2);
    EXPECT_EQ(alignment->m_nHorizontal, 3);

    // Loaded and saved untouched: nothing is written.
    for (CGXStylePage* page : std::initializer_list<CGXStylePage*>{font, colours, borders, alignment}) {
        page->EnsureBuilt();
        ASSERT_TRUE(page->UpdateData(TRUE));
    }
    sheet.SetStyle(CGXStyle());
    sheet.UpdateData(TRUE);
    EXPECT_TRUE(sheet.GetStyle().IsEmpty());

    // Changed on the pages: italic on, size 12, background lime, the top
    // line taken off and the bottom one added, wrapping on.
    font->GetDlgItemAs<QCheckBox>(IDC_GX_FONT_ITALIC)->setCheckState(Qt::Checked);
    font->GetDlgItemAs<QLineEdit>(IDC_GX_FONT_SIZE)->setText("12");
    colours->GetDlgItemAs<QComboBox>(IDC_GX_COLOR_INTERIOR)->setCurrentIndex(11);
    borders->GetDlgItemAs<QCheckBox>(IDC_GX_BORDER_TOP)->setChecked(false);
    borders->GetDlgItemAs<QCheckBox>(IDC_GX_BORDER_BOTTOM)->setChecked(true);
    alignment->GetDlgItemAs<QCheckBox>(IDC_GX_ALIGN_WRAP)->setCheckState(Qt::Checked);
    for (CGXStylePage* page : std::initializer_list<CGXStylePage*>{font, colours, borders, alignment})
        ASSERT_TRUE(page->UpdateData(TRUE));
    sheet.SetStyle(original);
    sheet.UpdateData(TRUE);
    const CGXStyle& saved = sheet.GetStyle();
    EXPECT_EQ(saved.GetFont().GetFaceName(), CString("DejaVu Sans"));
    EXPECT_EQ(saved.GetFont().GetSize(), 12);
    EXPECT_EQ(saved.GetFont().GetWeight(), 300) << "the light weight stays";
    EXPECT_TRUE(saved.GetFont().GetItalic());
    EXPECT_EQ(saved.GetTextColor(), RGB(1, 2, 3));
    EXPECT_EQ(saved.GetInterior().GetColor(), RGB(0, 255, 0));
    EXPECT_EQ(saved.GetBorders(gxBorderTop).GetStyle(), GX_PS_NULL);
    EXPECT_EQ(saved.GetBorders(gxBorderLeft).GetWidth(), 2);
    EXPECT_EQ(saved.GetBorders(gxBorderBottom).GetWidth(), 2);
    EXPECT_EQ(saved.GetBorders(gxBorderBottom).GetColor(), RGB(0, 0, 255));
    EXPECT_EQ(saved.GetHorizontalAlignment(), GX_RIGHT);
    EXPECT_TRUE(saved.GetWrapText());

    // A border width outside 1 to 8 is refused by the page.
    int refused = 0;
    kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest&) {
        ++refused;
        return IDOK;
    });
    borders->GetDlgItemAs<QLineEdit>(IDC_GX_BORDER_WIDTH)->setText("9");
    EXPECT_FALSE(borders->UpdateData(TRUE));
    EXPECT_EQ(refused, 1);
}

} // namespace grid_core_test
