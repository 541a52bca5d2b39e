// The report table: cell rectangles with spans, gaps, hidden and repeated
// rows and columns; page fitting and paging; scaling columns; growing sizes
// to fit text; drawing of text, highlights and marks; and indexes outside
// the table.
#include "kalvix/controls/ui/grids/report_grid.h"

#include "kalvix/controls/ui/grids/print_grid.h"
#include "kalvix/controls/ui/grids/range_report_grid.h"

#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/tests/golden_image.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QImage>

#include <vector>

namespace report_grid_test {

// A report grid drawing into a white picture in DejaVu Sans.
class ReportGridFixture : public ::testing::Test
{
protected:
    ReportGridFixture() : image(640, 480, QImage::Format_RGB32)
    {
        kalvix::ui::test::App();
        image.fill(Qt::white);
        dc = std::make_unique<CDC>(&image);
        font.CreatePointFont(90, "DejaVu Sans");
        bold.CreateFont(-12, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
        grid = std::make_unique<CReportGrid>(dc.get());
        grid->SetNormalFont(&font);
        grid->SetBoldFont(&bold);
    }

    // A table of equal columns and rows laid at the page's top-left.
    void Table(int rows, int columns, int width, int height)
    {
        grid->SetSize(rows, columns);
        for (int c = 0; c < columns; ++c)
            grid->SetColumnWidth(c, width, FALSE);
        for (int r = 0; r < rows; ++r)
            grid->SetRowHeight(r, height);
        grid->SetLastRow(rows - 1);
        grid->SetLastColumn(columns - 1);
    }

    CRect Rect(int row, int column, int whole = TRUE)
    {
        CRect rect;
        grid->GetCellRect(&rect, row, column, whole);
        return rect;
    }

    const QImage& Picture()
    {
        dc->Flush();
        return image;
    }

    // Pixels darker than mid grey inside the rectangle.
    int Ink(const CRect& rect)
    {
        const QImage& picture = Picture();
        int count = 0;
        for (int y = std::max(0L, static_cast<long>(rect.top)); y < rect.bottom && y < picture.height(); ++y)
            for (int x = std::max(0L, static_cast<long>(rect.left)); x < rect.right && x < picture.width(); ++x)
                count += qGray(picture.pixel(x, y)) < 128 ? 1 : 0;
        return count;
    }

    QRgb Pixel(int x, int y) { return Picture().pixel(x, y) & 0xFFFFFF; }

    int TextWidth(const CString& text)
    {
        CFont* old = dc->SelectObject(&font);
        CRect measured(0, 0, 0, 0);
        dc->DrawText(text, &measured, DT_CALCRECT);
        dc->SelectObject(old);
        return measured.Width();
    }

    int LineHeight()
    {
        CFont* old = dc->SelectObject(&font);
        TEXTMETRIC metrics;
        dc->GetTextMetrics(&metrics);
        dc->SelectObject(old);
        return metrics.tmHeight + metrics.tmExternalLeading;
    }

    int AverageWidth()
    {
        CFont* old = dc->SelectObject(&font);
        TEXTMETRIC metrics;
        dc->GetTextMetrics(&metrics);
        dc->SelectObject(old);
        return metrics.tmAveCharWidth;
    }

    QImage image;
    std::unique_ptr<CDC> dc;
    CFont font;
    CFont bold;
    std::unique_ptr<CReportGrid> grid;
};

// --- cell rectangles ------------------------------------------------------------

TEST_F(ReportGridFixture, CellsOfATableWithoutSizesLieAtTheOriginWithNoSize)
{
    grid->SetSize(3, 3);
    grid->SetTableRect(20, 30, 20, 30);
    grid->SetLastRow(2);
    grid->SetLastColumn(2);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(Rect(row, column), CRect(20, 30, 20, 30)) << row << "," << column;
}

TEST_F(ReportGridFixture, SpansGapsHiddenColumnsAndRepeatedHeadersPlaceCells)
{
    Table(12, 8, 40, 20);
    const int gap = grid->GetGapWidth();
    ASSERT_EQ(gap, AverageWidth() / 4);
    ASSERT_GE(gap, 1);
    grid->SetTableRect(10, 10, 10, 10);

    // A block over columns 1-3 with column 2 hidden spans the visible two.
    grid->MergeCells(1, 1, 2, 3);
    grid->HideColumns(2, 2, TRUE);
    EXPECT_EQ(Rect(2, 2), CRect(50, 30, 130, 70));
    EXPECT_EQ(Rect(2, 2, FALSE), CRect(90, 50, 90, 70));

    // A gap after column 4 moves column 5 right by the gap width; the gap of
    // a block's own last column is not counted in it.
    grid->SetColumnGap(4, TRUE);
    EXPECT_EQ(Rect(5, 5).left, 10 + 40 * 4 + gap);
    EXPECT_EQ(Rect(5, 4).Width(), 40);

    // Header rows and the first column repeat: on a page from row 6 and
    // column 5, row 6 starts below the header and column 5 right of column 0;
    // the header row itself stays on top.
    grid->SetRepeatHeaders(TRUE, TRUE);
    grid->SetFirstRow(6);
    grid->SetFirstColumn(5);
    EXPECT_EQ(Rect(6, 5), CRect(50, 30, 90, 50));
    EXPECT_EQ(Rect(0, 5), CRect(50, 10, 90, 30));
    EXPECT_EQ(Rect(6, 0), CRect(10, 30, 50, 50));

    // A page that starts inside the header rows shifts nothing.
    grid->SetHeaderRowCount(2);
    grid->SetFirstRow(1);
    EXPECT_EQ(Rect(1, 5).top, 10);
    EXPECT_EQ(Rect(3, 5).top, 50);
}

TEST_F(ReportGridFixture, SpanWalksFindBlocksAndPagesCutThem)
{
    Table(10, 6, 30, 20);
    grid->MergeCells(2, 1, 6, 3);
    int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
    grid->GetSpan(4, 2, firstRow, lastRow, firstColumn, lastColumn);
    EXPECT_EQ((std::vector<int>{firstRow, lastRow, firstColumn, lastColumn}), (std::vector<int>{2, 6, 1, 3}));
    int row = 5, column = 3;
    grid->GetSpanOrigin(row, column);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(column, 1);

    // On a page of rows 4-5 and columns 2-5 the block is cut to it.
    grid->SetFirstRow(4);
    grid->SetLastRow(5);
    grid->SetFirstColumn(2);
    grid->GetSpanOnPage(4, 2, firstRow, lastRow, firstColumn, lastColumn);
    EXPECT_EQ((std::vector<int>{firstRow, lastRow, firstColumn, lastColumn}), (std::vector<int>{4, 5, 2, 3}));
}

TEST_F(ReportGridFixture, MarkedRunsMergeOnlyRunsOfTwoOrMore)
{
    grid->SetSize(2, 6);
    // marked, marked, unmarked, marked, (hidden, marked), marked
    for (int column : {0, 1, 3, 5})
        grid->SetCellMergeMark(0, column, TRUE);
    grid->HideColumns(4, 4, TRUE);
    grid->MergeMarkedRunsInRow(0, 0, 5);
    const int expected[6] = {REPORT_SPAN_RIGHT, REPORT_SPAN_LEFT, 0, REPORT_SPAN_RIGHT,
                             REPORT_SPAN_LEFT | REPORT_SPAN_RIGHT, REPORT_SPAN_LEFT};
    for (int column = 0; column < 6; ++column)
        EXPECT_EQ(grid->GetCell(0, column)->spanFlags, expected[column]) << column;

    grid->SetCellMergeMark(0, 0, TRUE);
    grid->SetCellMergeMark(1, 0, TRUE);
    grid->MergeMarkedRunsInColumn(0, 0, 1);
    EXPECT_EQ(grid->GetCell(1, 0)->spanFlags, REPORT_SPAN_UP);
}

// --- pages ------------------------------------------------------------------------

TEST_F(ReportGridFixture, FitPageTakesWhatFitsAndBreaksAtColumnGroups)
{
    Table(20, 10, 50, 20);
    struct SCase {
        const char* name;
        int firstColumn;
        int areaWidth;
        int breakAtGroups;
        std::vector<int> gaps;
        int hiddenColumn;
        int lastColumn;
        int tableWidth;
    } cases[] = {
        {"plain", 0, 175, FALSE, {}, -1, 2, 150},
        {"back to the group mark", 0, 175, TRUE, {0}, -1, 0, 50},
        {"mark on the last column", 0, 175, TRUE, {2}, -1, 2, 150},
        {"hidden marked column after the page", 0, 175, TRUE, {3}, 3, 2, 150},
        // No mark at all: the page keeps what fits instead of falling back
        // to column 0 (paging would never move on).
        {"no group mark", 3, 175, TRUE, {}, -1, 5, 150},
        {"mark only before the page", 3, 175, TRUE, {1}, -1, 5, 150},
        {"narrower than the first column", 4, 30, FALSE, {}, -1, 4, 0},
    };
    for (const SCase& c : cases) {
        grid->ResetSizes();
        for (int column = 0; column < 10; ++column)
            grid->SetColumnWidth(column, 50, FALSE);
        for (int row = 0; row < 20; ++row)
            grid->SetRowHeight(row, 20);
        for (int gap : c.gaps)
            grid->SetColumnGap(gap, TRUE);
        if (c.hiddenColumn >= 0)
            grid->HideColumns(c.hiddenColumn, c.hiddenColumn, TRUE);
        grid->SetPageArea(100, 50, 100 + c.areaWidth, 50 + 95);
        grid->SetFirstRow(0);
        grid->SetFirstColumn(c.firstColumn);
        grid->FitPage(c.breakAtGroups);
        CRect table;
        grid->GetTableRect(&table);
        EXPECT_EQ(grid->GetLastColumn(), c.lastColumn) << c.name;
        EXPECT_EQ(table.Width(), c.tableWidth) << c.name;
        EXPECT_EQ(table.TopLeft(), CPoint(100, 50)) << c.name;
        EXPECT_EQ(grid->GetLastRow(), 3) << c.name;
        EXPECT_EQ(table.Height(), 80) << c.name;
    }
}

TEST_F(ReportGridFixture, ATwoPageTableRepeatsItsHeaderAndDrawsEveryPage)
{
    Table(30, 3, 60, 10);
    grid->SetRepeatHeaders(FALSE, TRUE);
    grid->SetBoldFont(nullptr);
    for (int row = 0; row < 30; ++row) {
        CString text;
        text.Format("R%d", row);
        grid->SetCellText(row, 0, text, FALSE, 0);
    }
    const int rowHeight = grid->GetRowHeight(1);
    ASSERT_GT(rowHeight, 10);

    // Pages of 16 rows' height: the first shows rows 0-15, the next the
    // header again above the remaining rows.
    std::vector<std::pair<int, int>> pages;
    int first = 0;
    while (first < 30 && pages.size() < 5) {
        grid->SetPageArea(0, 0, 300, 16 * rowHeight);
        grid->SetFirstRow(first);
        grid->SetFirstColumn(0);
        grid->FitPage(FALSE);
        pages.emplace_back(first, grid->GetLastRow());
        image.fill(Qt::white);
        grid->Draw();
        // Inside the cells, away from their border lines.
        EXPECT_GT(Ink(CRect(2, 2, 58, rowHeight - 2)), 0) << "header on the page from row " << first;
        EXPECT_GT(Ink(CRect(2, rowHeight + 2, 58, 2 * rowHeight - 2)), 0) << "first row of the page from row " << first;
        first = grid->GetLastRow() + 1;
    }
    EXPECT_EQ(pages, (std::vector<std::pair<int, int>>{{0, 15}, {16, 29}}));
}

TEST_F(ReportGridFixture, ScaleColumnsToWidthMakesTheColumnsAddUpToTheWidth)
{
    struct SCase {
        std::vector<int> widths;
        int lastPageColumn;
        int width;
        std::vector<int> expected;
    } cases[] = {
        {{100, 100, 100}, 2, 301, {100, 100, 101}},
        {{50, 150}, 1, 100, {25, 75}},
        {{10, 20, 30}, 2, 120, {20, 40, 60}},
        // The page does not end with the table's last column: no remainder.
        {{100, 100, 100}, 1, 301, {151, 151, 100}},
    };
    for (const SCase& c : cases) {
        const int columns = static_cast<int>(c.widths.size());
        grid->SetSize(2, columns);
        for (int column = 0; column < columns; ++column)
            grid->SetColumnWidth(column, c.widths[static_cast<size_t>(column)], FALSE);
        grid->SetPageArea(0, 0, 1000, 100);
        grid->SetFirstColumn(0);
        grid->SetLastColumn(c.lastPageColumn);
        grid->SetLastRow(1);
        grid->UpdateTableRect();
        grid->ScaleColumnsToWidth(c.width);
        std::vector<int> widths;
        for (int column = 0; column < columns; ++column)
            widths.push_back(grid->GetColumnWidth(column));
        EXPECT_EQ(widths, c.expected) << c.width;
    }
}

// --- growing sizes ------------------------------------------------------------

TEST_F(ReportGridFixture, TextGrowsColumnsAndRowsButNeverShrinksThem)
{
    Table(4, 4, 10, 0);
    grid->MergeCells(0, 0, 0, 2);
    SCellInfo* cell = grid->SetCellText(0, 0, "A heading across three columns", TRUE, 0);
    ASSERT_NE(cell, nullptr);
    const CSize needed = grid->MeasureCell(CRect(), cell);
    ASSERT_GT(needed.cx / 3, 10);
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(grid->GetColumnWidth(column), needed.cx / 3) << column;
    EXPECT_EQ(grid->GetColumnWidth(3), 10);
    EXPECT_EQ(grid->GetRowHeight(0), needed.cy);

    // Wrapped into a narrow column the row grows; a shorter text or a wider
    // column never takes height back.
    grid->SetCellText(1, 3, "one two three four five", FALSE, DT_WORDBREAK);
    const int oneLine = grid->GetRowHeight(1);
    grid->SetColumnWidth(3, 30, TRUE);
    const int wrapped = grid->GetRowHeight(1);
    EXPECT_GT(wrapped, oneLine);
    grid->SetCellText(1, 3, "x", FALSE, 0);
    grid->SetColumnWidth(3, 400, TRUE);
    EXPECT_EQ(grid->GetRowHeight(1), wrapped);

    // A block joined downwards shares the height among its rows.
    grid->MergeCells(2, 3, 3, 3);
    SCellInfo* tall = grid->SetCellText(2, 3, "a\nb\nc\nd", FALSE, 0);
    const int share = grid->MeasureCell(CRect(), tall).cy / 2;
    EXPECT_EQ(grid->GetRowHeight(2), share);
    EXPECT_EQ(grid->GetRowHeight(3), share);
}

// A cell that widens no column is measured for its height alone: its row
// grows exactly as far as the whole measure of its text would take it, in
// either font, whatever breaks, tabs or prefixes the text holds.
TEST_F(ReportGridFixture, ACellThatWidensNoColumnGrowsItsRowAsTheWholeMeasureWould)
{
    const char* texts[] = {"", "12.5", "\xB0" "C 1,234.5", "two\nlines", "three\r\nlines\rhere",
                           "ends in a break\n", "\n", "A&B", "&", "&&x\ny", "tab\there"};
    for (const bool boldCell : {false, true}) {
        for (const char* text : texts) {
            SCOPED_TRACE(::testing::Message() << (boldCell ? "bold " : "") << '"' << text << '"');
            Table(1, 1, 10, 0);
            if (boldCell)
                grid->SetCellBold(0, 0, 1);
            SCellInfo* cell = grid->SetCellText(0, 0, text, FALSE, 0);
            ASSERT_NE(cell, nullptr);
            const CSize whole = grid->MeasureCell(CRect(), cell);
            EXPECT_EQ(grid->MeasureCell(CRect(), cell, true).cy, whole.cy);
            EXPECT_EQ(grid->GetRowHeight(0), whole.cy);
            EXPECT_EQ(grid->GetColumnWidth(0), 10) << "the column keeps its width";
        }
    }
}

// A heading written in the normal font and then made bold (or given the
// alternate font) is fitted again in the font it is drawn in: its column
// takes the wider text and its row every wrapped line, so the text drawn in
// the cell is never taller than the cell.
TEST_F(ReportGridFixture, ACellThatChangesFontIsFittedInItsNewFont)
{
    CFont large;
    large.CreateFont(-20, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
    grid->SetAlternateFont(&large);
    struct SCase
    {
        const char* name;
        bool alternate;
        CFont* drawnIn;
    };
    for (const SCase& c : {SCase{"bold", false, &bold}, SCase{"alternate font", true, &large}}) {
        SCOPED_TRACE(c.name);
        Table(2, 2, 10, 0);
        const CString heading = "Time of maximum\n(ss.ss)";
        grid->SetCellText(0, 1, heading, TRUE, DT_CENTER | DT_WORDBREAK);
        const int normalWidth = grid->GetColumnWidth(1);
        const int normalHeight = grid->GetRowHeight(0);
        SCellInfo* cell = c.alternate ? grid->SetCellAlternateFont(0, 1, 1) : grid->SetCellBold(0, 1, 1);
        ASSERT_NE(cell, nullptr);
        EXPECT_GT(grid->GetColumnWidth(1), normalWidth);
        EXPECT_EQ(grid->GetColumnWidth(1), grid->MeasureCell(CRect(), cell).cx);
        EXPECT_GE(grid->GetRowHeight(0), normalHeight);

        CFont* old = dc->SelectObject(c.drawnIn);
        CRect drawn = Rect(0, 1);
        dc->DrawText(heading, &drawn, DT_CALCRECT | DT_WORDBREAK);
        dc->SelectObject(old);
        EXPECT_LE(drawn.Height(), Rect(0, 1).Height());

        // Back to the normal font the sizes stay, as text never shrinks them.
        const int width = grid->GetColumnWidth(1);
        const int height = grid->GetRowHeight(0);
        c.alternate ? grid->SetCellAlternateFont(0, 1, 0) : grid->SetCellBold(0, 1, 0);
        EXPECT_EQ(grid->GetColumnWidth(1), width);
        EXPECT_EQ(grid->GetRowHeight(0), height);
    }

    // A cell fitted without its columns keeps the column it was given and
    // grows its row to the lines the bold text wraps to there.
    Table(1, 1, TextWidth("Time of maximum") + AverageWidth(), 0);
    grid->SetCellText(0, 0, "Time of maximum maximum", FALSE, DT_CENTER | DT_WORDBREAK, 0, TRUE);
    const int column = grid->GetColumnWidth(0);
    grid->SetCellBold(0, 0, 1);
    EXPECT_EQ(grid->GetColumnWidth(0), column);
    CFont* old = dc->SelectObject(&bold);
    CRect drawn = Rect(0, 0);
    dc->DrawText("Time of maximum maximum", &drawn, DT_CALCRECT | DT_WORDBREAK);
    dc->SelectObject(old);
    EXPECT_LE(drawn.Height(), Rect(0, 0).Height());
}

// --- drawing ----------------------------------------------------------------------

TEST_F(ReportGridFixture, TextOneAverageCharacterTooWideIsNotDrawn)
{
    const CString text = "Temperature";
    const int a = AverageWidth();
    const int margin = static_cast<int>(1.6 * a * 0.5);
    // With the column narrower than the text the drawing rectangle is the
    // column less the margin; the text is drawn while it is narrower than
    // that rectangle plus one average character.
    const int notDrawn = TextWidth(text) + margin - a;
    for (const auto& [width, drawn] : {std::pair{notDrawn, false}, std::pair{notDrawn + 1, true}}) {
        image.fill(Qt::white);
        grid->SetSize(1, 1);
        grid->SetCellText(0, 0, text, FALSE, 0);
        grid->SetCellBorders(0, 0, 0);
        grid->SetColumnWidth(0, width, FALSE);
        grid->SetTableRect(10, 10, 10, 10);
        grid->SetDrawClosingEdges(FALSE);
        grid->Draw();
        EXPECT_EQ(Ink(CRect(0, 0, 200, 60)) > 0, drawn) << width;
    }
}

TEST_F(ReportGridFixture, HighlightsAreFillsInColourAndThickFramesInMonochrome)
{
    struct SCase {
        int monochrome;
        int kind;
        QRgb inside;  // in the middle of the cell
        QRgb frame;   // three pixels inside the cell's edge
    } cases[] = {
        {TRUE, REPORT_STYLE_HIGHLIGHT_A, 0xFFFFFF, 0x000000},
        {FALSE, REPORT_STYLE_HIGHLIGHT_A, 0xFF0000, 0xFF0000},
        {FALSE, REPORT_STYLE_HIGHLIGHT_B, 0xFFD71D, 0xFFD71D},
        {FALSE, 0, 0x00FF00, 0x00FF00},
    };
    for (const SCase& c : cases) {
        image.fill(Qt::white);
        Table(1, 1, 60, 40);
        grid->SetMonochrome(c.monochrome);
        grid->SetCellHighlightKind(0, 0, c.kind);
        grid->SetCellBackColour(0, 0, RGB(0, 255, 0));
        grid->DrawCell(0, 0);
        EXPECT_EQ(Pixel(30, 20), c.inside) << c.monochrome << " " << c.kind;
        EXPECT_EQ(Pixel(4, 20), c.frame) << c.monochrome << " " << c.kind;
        EXPECT_EQ(Pixel(30, 0), 0x000000u) << "top border";
    }
}

TEST_F(ReportGridFixture, TextColourAppliesOnlyOutsideMonochrome)
{
    for (int monochrome : {TRUE, FALSE}) {
        image.fill(Qt::white);
        grid->SetSize(1, 1);
        grid->SetMonochrome(monochrome);
        grid->SetCellText(0, 0, "MMMM", TRUE, 0);
        grid->SetCellTextColour(0, 0, RGB(0, 0, 255));
        grid->SetCellBorders(0, 0, 0);
        grid->Draw();
        int blue = 0;
        const QImage& picture = Picture();
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 100; ++x) {
                const QRgb p = picture.pixel(x, y);
                blue += qBlue(p) > 150 && qRed(p) < 60 ? 1 : 0;
            }
        EXPECT_EQ(blue > 0, !monochrome) << monochrome;
    }
}

TEST_F(ReportGridFixture, MarksIndicatorsAndBitmapsDrawInsideTheirCells)
{
    struct SCase {
        const char* name;
        int kind;
        int state;
        bool ink;
    } cases[] = {
        {"tick", REPORT_CELL_TICK, 1, true},
        {"cross", REPORT_CELL_TICK, 0, true},
        {"two lights", REPORT_CELL_TWO_LIGHTS, 2, true},
        {"three lights", REPORT_CELL_THREE_LIGHTS, 1, true},
        // No bitmap at that index: only the background and borders.
        {"missing bitmap", REPORT_CELL_BITMAP, 0, false},
    };
    for (const SCase& c : cases) {
        image.fill(Qt::white);
        Table(1, 1, 80, 40);
        grid->SetCellBorders(0, 0, 0);
        if (c.kind == REPORT_CELL_TICK)
            grid->SetCellTick(0, 0, c.state);
        else if (c.kind == REPORT_CELL_BITMAP)
            grid->SetCellKind(0, 0, REPORT_CELL_BITMAP);
        else
            grid->SetCellIndicator(0, 0, c.kind == REPORT_CELL_TWO_LIGHTS ? 2 : 3, c.state);
        grid->SetColumnWidth(0, 80, FALSE);
        grid->SetRowHeight(0, 40);
        grid->DrawCell(0, 0);
        EXPECT_EQ(Ink(CRect(1, 1, 79, 39)) > 0, c.ink) << c.name;
        EXPECT_EQ(Ink(CRect(81, 0, 200, 60)), 0) << c.name;
    }
    // A bitmap at a valid index is drawn within the cell.
    auto* picture = new CBitmap;
    picture->CreateCompatibleBitmap(dc.get(), 8, 8);  // black
    grid->AddBitmap(picture);
    image.fill(Qt::white);
    grid->SetCellBitmap(0, 0, 0);
    EXPECT_EQ(grid->GetCell(0, 0)->kind, REPORT_CELL_BITMAP);
    grid->DrawCell(0, 0);
    EXPECT_GT(Ink(CRect(0, 0, 80, 40)), 0);
    EXPECT_EQ(Ink(CRect(0, 0, 80, 6)), 0);  // inset by 15 % of the height
}

TEST_F(ReportGridFixture, CharacterByCharacterWrapsALongWordInsideItsColumn)
{
    grid->SetDrawCharByChar(TRUE);
    grid->SetSize(1, 2);
    grid->SetColumnWidth(0, 40, FALSE);
    grid->SetColumnWidth(1, 40, FALSE);
    grid->SetCellText(0, 0, "Thermocouples", FALSE, DT_WORDBREAK, 0, TRUE);
    grid->SetCellBorders(0, 0, 0);
    grid->SetCellBorders(0, 1, 0);
    EXPECT_EQ(grid->GetCell(0, 0)->charByChar, 1);
    EXPECT_GT(grid->GetRowHeight(0), 2 * LineHeight());
    grid->Draw();
    EXPECT_GT(Ink(CRect(0, 0, 40, grid->GetRowHeight(0))), 0);
    EXPECT_EQ(Ink(CRect(41, 0, 200, 200)), 0);
}

TEST_F(ReportGridFixture, AReportPageMatchesItsGoldenImage)
{
    // A survey-style page: a merged heading over two rows, bold headers, a
    // highlighted value, ticks and crosses, number boxes, a dotted text,
    // two-light indicators, a gap between the column groups and the frame.
    grid->SetSize(7, 6);
    grid->SetHeaderRowCount(2);
    grid->SetMonochrome(FALSE);
    grid->SetDrawFrame(TRUE);
    grid->SetFramePenWidth(2);
    grid->MergeCells(0, 1, 0, 3);
    grid->SetCellText(0, 1, "Zone temperatures", TRUE, DT_CENTER);
    const char* headers[] = {"Probe", "Zone 1", "Zone 2", "Zone 3", "Pass", "Lights"};
    for (int c = 0; c < 6; ++c) {
        grid->SetCellText(1, c, headers[c], TRUE, DT_CENTER);
        grid->SetCellBold(1, c, TRUE);
    }
    for (int r = 2; r < 7; ++r) {
        CString text;
        text.Format("Probe %d", r - 1);
        grid->SetCellKind(r, 0, REPORT_CELL_NUMBER_BOX);
        grid->SetCellNumber(r, 0, r - 1);
        grid->SetCellNumberBoxColour(r, 0, RGB(255, 220 - 30 * r, 40 * r));
        grid->SetCellText(r, 0, text, TRUE, 0);
        for (int c = 1; c <= 3; ++c) {
            text.Format("%d.%d", 180 + 10 * c + r, r);
            grid->SetCellText(r, c, text, TRUE, DT_RIGHT);
        }
        grid->SetCellTick(r, 4, r % 2);
        grid->SetCellIndicator(r, 5, 2, r % 3);
    }
    grid->SetCellKind(6, 3, REPORT_CELL_TEXT_DOT);
    grid->SetCellText(6, 3, "max", TRUE, 0);
    grid->SetCellHighlight(3, 2, TRUE);
    grid->SetCellTextColour(4, 1, RGB(0, 0, 200));
    grid->SetColumnGap(3, TRUE);
    for (int c = 4; c <= 5; ++c)
        grid->SetColumnWidth(c, 50, FALSE);
    for (int r = 0; r < 7; ++r)
        grid->SetRowHeight(r, 24);
    grid->SetPageArea(10, 10, 470, 290);
    grid->FitPage(FALSE);
    ASSERT_EQ(grid->GetLastColumn(), 5);
    ASSERT_EQ(grid->GetLastRow(), 6);
    grid->Draw();
    const kalvix::ui::test::SGoldenResult result =
        kalvix::ui::test::CompareWithGolden(Picture().copy(0, 0, 480, 300), KALVIX_TEST_DATA_DIR "/report_page.png");
    EXPECT_TRUE(result.passed) << result.message;
}

// A logger's badge is often given to a probe's label cell after its text:
// the cell is measured again with the box, so the column is as wide as when
// the box came first and the box is drawn in its colour before the text.
TEST_F(ReportGridFixture, ANumberBoxGivenAfterItsTextMakesRoomForItself)
{
    CReportGrid first(dc.get());
    first.SetNormalFont(&font);
    first.SetSize(1, 1);
    first.SetCellKind(0, 0, REPORT_CELL_NUMBER_BOX);
    first.SetCellText(0, 0, "#1 (C)", TRUE, 0);
    const int boxFirst = first.GetColumnWidth(0);

    grid->SetSize(1, 1);
    grid->SetMonochrome(FALSE);
    grid->SetCellText(0, 0, "#1 (C)", TRUE, 0);
    const int textOnly = grid->GetColumnWidth(0);
    grid->SetCellKind(0, 0, REPORT_CELL_NUMBER_BOX);
    grid->SetCellNumber(0, 0, 2);
    grid->SetCellNumberBoxColour(0, 0, RGB(0, 0, 255));
    EXPECT_EQ(grid->GetColumnWidth(0), boxFirst);
    EXPECT_GT(grid->GetColumnWidth(0), textOnly);
    grid->SetPageArea(0, 0, 300, 100);
    grid->FitPage(FALSE);
    grid->Draw();
    // The box fills a square of its own at the cell's left.
    const CRect cell = Rect(0, 0);
    int blue = 0;
    for (int x = cell.left + 2; x < cell.left + (boxFirst - textOnly); ++x)
        for (int y = cell.top + 2; y < cell.bottom - 2; ++y)
            blue += Pixel(x, y) == 0x0000FF ? 1 : 0;
    EXPECT_GT(blue, 4) << "the badge is a box, not a hairline";
}

// --- indexes outside the table ----------------------------------------------------

TEST_F(ReportGridFixture, IndexesOutsideTheTableAreIgnored)
{
    Table(3, 3, 20, 10);
    for (const auto& [row, column] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{3, 0}, std::pair{0, 3}}) {
        EXPECT_EQ(grid->GetCell(row, column), nullptr);
        EXPECT_EQ(grid->SetCellText(row, column, "x"), nullptr);
        EXPECT_EQ(grid->SetCellBold(row, column, TRUE), nullptr);
        grid->DrawCell(row, column);
        grid->MergeCells(row, column, 2, 2);
    }
    for (int index : {-1, 3, 100}) {
        grid->SetColumnWidth(index, 99, TRUE);
        grid->SetRowHeight(index, 99);
        grid->SetColumnGap(index, TRUE);
        grid->HideRows(index, 1, TRUE);
        grid->HideColumns(0, index, TRUE);
        EXPECT_EQ(grid->GetColumnWidth(index), 0);
        EXPECT_EQ(grid->GetRowHeight(index), 0);
        EXPECT_EQ(grid->IsColumnVisible(index), 0);
        EXPECT_EQ(grid->IsRowVisible(index), 0);
        EXPECT_EQ(grid->HasColumnGap(index), 0);
    }
    EXPECT_EQ(grid->GetColumnsWidth(-1, 2), 0);
    EXPECT_EQ(grid->GetColumnsWidth(0, 3), 0);
    EXPECT_EQ(grid->GetColumnsWidth(0, 2), 60);
    EXPECT_EQ(grid->GetVisibleRowCount(), 3);
    EXPECT_EQ(grid->GetVisibleColumnCount(), 3);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(grid->GetCell(row, column)->spanFlags, 0);

    // A page set beyond the table draws nothing and does not fail.
    grid->SetLastRow(7);
    grid->SetLastColumn(-2);
    grid->Draw();
    grid->DrawFrame(TRUE);
}

TEST_F(ReportGridFixture, WithoutADeviceContextNothingIsMeasuredOrDrawn)
{
    CReportGrid bare(nullptr);
    bare.SetNormalFont(&font);
    bare.SetSize(2, 2);
    EXPECT_NE(bare.SetCellText(0, 0, "text"), nullptr);
    EXPECT_EQ(bare.MeasureCell(CRect(), bare.GetCell(0, 0)), CSize(0, 0));
    bare.SetColumnWidth(0, 50, TRUE);
    EXPECT_EQ(bare.GetColumnWidth(0), 0);
    EXPECT_EQ(bare.GetGapWidth(), 0);
    bare.Draw();
}

// --- range brackets and spreads ------------------------------------------------------

// A range grid of 10 rows of 20 and columns of 80 (borders off), showing
// rows 0-5 and columns 0-2 at the picture's top-left.
class RangeReportFixture : public ReportGridFixture
{
protected:
    RangeReportFixture()
    {
        ranges = std::make_unique<CRangeReportGrid>(dc.get());
        ranges->SetNormalFont(&font);
        Lay(*ranges, 10, 3, 80);
        ranges->SetLastRow(5);
    }

    static void Lay(CReportGrid& table, int rows, int columns, int width)
    {
        table.SetSize(rows, columns);
        for (int c = 0; c < columns; ++c)
            table.SetColumnWidth(c, width, FALSE);
        for (int r = 0; r < rows; ++r) {
            table.SetRowHeight(r, 20);
            for (int c = 0; c < columns; ++c)
                table.SetCellBorders(r, c, 0);
        }
        table.SetLastRow(rows - 1);
        table.SetLastColumn(columns - 1);
        table.SetDrawClosingEdges(FALSE);
    }

    std::unique_ptr<CRangeReportGrid> ranges;
};

TEST_F(RangeReportFixture, ARangeEndingBelowThePageRunsToTheLastRowWithoutItsDot)
{
    // From row 1 to row 8 in column 1: dot x 90, bracket x 110, dot radius 4.
    ranges->AddRange(1, 1, 8, "low", 1, "high", FALSE, "", nullptr, nullptr, FALSE);
    ranges->Draw();
    EXPECT_EQ(Pixel(90, 30), 0x000000u) << "first dot";
    EXPECT_EQ(Pixel(100, 30), 0x000000u) << "line to the bracket";
    EXPECT_EQ(Pixel(110, 70), 0x000000u) << "bracket";
    EXPECT_EQ(Pixel(110, 108), 0x000000u) << "bracket down to the middle of the last row";
    EXPECT_EQ(Ink(CRect(105, 114, 115, 200)), 0) << "nothing below the last row's middle";
    EXPECT_EQ(Ink(CRect(84, 100, 104, 120)), 0) << "no second dot";
    EXPECT_GT(Ink(CRect(120, 20, 158, 28)), 0) << "first label, right-aligned in the column";
}

TEST_F(RangeReportFixture, ChainsDrawOpenPointsWhiteAndFilledPointsBlack)
{
    const std::vector<int> filled{1, 3};
    const std::vector<int> open{1, 2, 3};
    ranges->AddRange(0, 1, 0, "", 0, "", TRUE, "chain", &filled, &open, FALSE);
    ranges->Draw();
    EXPECT_EQ(Pixel(90, 30), 0x000000u);
    EXPECT_EQ(Pixel(90, 70), 0x000000u);
    EXPECT_EQ(Pixel(90, 50), 0xFFFFFFu) << "open point";
    EXPECT_EQ(Pixel(86, 50), 0x000000u) << "open point's outline";
    EXPECT_EQ(Pixel(110, 60), 0x000000u) << "bracket between the points";
    EXPECT_EQ(Ink(CRect(105, 75, 115, 200)), 0) << "nothing below the last point";
}

TEST_F(RangeReportFixture, SpreadsDrawTheirLabelOnlyOnPagesOfMoreThanOneColumn)
{
    struct SCase {
        const char* name;
        int firstColumn;
        int lastColumn;
        int endColumn;
        bool label;
    } cases[] = {
        {"two columns", 1, 2, 1, true},
        {"one column", 1, 1, 1, false},
    };
    for (const SCase& c : cases) {
        image.fill(Qt::white);
        CMaxSpreadReportGrid spread(dc.get());
        spread.SetNormalFont(&font);
        Lay(spread, 4, 3, 200);
        spread.SetFirstColumn(c.firstColumn);
        spread.SetLastColumn(c.lastColumn);
        // Both ends in column 1: the label is centred on the cell, at 100.
        spread.AddRange(2, c.endColumn, 1, "", 1, "Maximum spread", FALSE, "", nullptr, nullptr, FALSE);
        spread.Draw();
        EXPECT_EQ(Ink(CRect(55, 40, 92, 60)) > 0, c.label) << c.name;
        if (!c.label) {
            EXPECT_EQ(Pixel(100, 50), 0x000000u) << c.name << ": the first end's dot";
        }
    }

    // Both ends left of the page: no markers and no label, only the line
    // held at the page's left edge.
    image.fill(Qt::white);
    CMaxSpreadReportGrid spread(dc.get());
    spread.SetNormalFont(&font);
    Lay(spread, 4, 4, 200);
    spread.SetFirstColumn(2);
    spread.AddRange(2, 0, 2, "", 1, "Maximum spread", FALSE, "", nullptr, nullptr, TRUE);
    spread.Draw();
    EXPECT_EQ(Ink(CRect(3, 0, 640, 480)), 0);
}

// A spread cut by the page's edge (a table printed in bands) prints its
// value in every band it crosses: the band of the value's end, the band of
// its other end and a band between them, held inside the page's columns.
TEST_F(RangeReportFixture, ASpreadCutByThePageEdgeKeepsItsValueInEveryBandItCrosses)
{
    struct SCase {
        const char* name;
        int firstColumn;
        int lastColumn;
        int secondEnd;  // the column of the value's end
        CRect text;     // where its value stands, above the line
    } cases[] = {
        // Page 2..3 at x 0..200: the value's end (column 2) at 50, the label
        // between the ends held to the page's left edge.
        {"the band of the value's end", 2, 3, 2, CRect(0, 43, 30, 48)},
        // Page 0..1: the other end's dot at 150, the line on to the edge at
        // 200 and the value before the edge.
        {"the band of the other end", 0, 1, 2, CRect(158, 43, 200, 48)},
        // Page 2..3 of a mark from column 1 to column 4: both ends beyond
        // the page, the line across it and the value on it.
        {"a band between the ends", 2, 3, 4, CRect(0, 43, 200, 48)},
    };
    for (const SCase& c : cases) {
        image.fill(Qt::white);
        CMaxSpreadReportGrid spread(dc.get());
        spread.SetNormalFont(&font);
        Lay(spread, 4, 6, 100);
        spread.SetFirstColumn(c.firstColumn);
        spread.SetLastColumn(c.lastColumn);
        // From column 1 (labelled 0.0) to the value's end, which carries 8.0.
        spread.AddRange(2, 0, c.secondEnd + 1, "8.0", 2, "0.0", FALSE, "", nullptr, nullptr, FALSE);
        spread.Draw();
        // Above the line (row 2 is 40..60, the line at 49..51): only text.
        EXPECT_GT(Ink(c.text), 0) << c.name;
    }
}

// --- print grid ----------------------------------------------------------------------------

TEST_F(ReportGridFixture, PrintGridLaysOutFontsCellsAndStretchesTheLastColumn)
{
    CFont big;
    big.CreatePointFont(240, "DejaVu Sans");
    CPrintGrid print(dc.get());
    print.SetSize(2, 3);
    print.SetCell(0, 0, "Oven", &font, DT_VCENTER, RGB(255, 255, 255));
    print.SetCell(0, 1, "Zone", &font, DT_VCENTER, RGB(255, 255, 255), "7", &big);
    print.SetCell(1, 0, "No font", nullptr, DT_VCENTER, RGB(255, 255, 255));
    print.SetCell(1, 2, "", &font, DT_VCENTER, RGB(255, 255, 255));
    EXPECT_EQ(print.GetCell(1, 2)->text, CString(" "));
    print.SetAutoColumnWidths(TRUE);
    print.SetStretchLastColumn(TRUE);
    print.Layout(10, 20, 410, 300);

    EXPECT_EQ(print.GetLayoutRect(), CRect(10, 20, 410, 20 + print.GetRowHeight(0) + print.GetRowHeight(1)));
    EXPECT_EQ(print.GetColumnWidth(0) + print.GetColumnWidth(1) + print.GetColumnWidth(2), 400);
    // The second text, taller than the first, sets the row's height.
    CFont* old = dc->SelectObject(&big);
    CRect seven(0, 0, 0, 0);
    dc->DrawText("7", &seven, DT_CALCRECT);
    dc->SelectObject(old);
    EXPECT_EQ(print.GetRowHeight(0), seven.Height());

    // A cell without a font is neither filled nor drawn.
    image.fill(qRgb(200, 200, 200));
    print.SetDrawRect(print.GetLayoutRect());
    print.Draw();
    const int row1 = 20 + print.GetRowHeight(0);
    EXPECT_EQ(Pixel(12, row1 + 2), static_cast<QRgb>(0xC8C8C8)) << "cell without a font";
    EXPECT_EQ(Pixel(8 + print.GetColumnWidth(0), row1 - 2), 0xFFFFFFu) << "cell with a font";
    EXPECT_GT(Ink(CRect(10, 20, 10 + print.GetColumnWidth(0), row1)), 0);
}

TEST_F(ReportGridFixture, PrintGridIgnoresCellsAndSpansOutsideItsTable)
{
    CPrintGrid print(dc.get());
    print.SetSize(2, 2);
    print.SetCell(-1, 0, "x", &font, 0, 0);
    print.SetCell(0, 2, "x", &font, 0, 0);
    print.SetSpan(0, 0, 2, 1);
    print.SetSpan(1, 1, 0, 1);
    print.SetSpan(0, -1, 0, 1);
    EXPECT_EQ(print.GetCell(0, 0)->spansColumns, 0);
    EXPECT_EQ(print.GetCell(2, 0), nullptr);
    print.SetSpan(0, 0, 0, 1);
    EXPECT_EQ(print.GetCell(0, 0)->spansColumns, 1);
    EXPECT_EQ(print.GetCell(0, 0)->lastColumn, 1);
    print.SetColumnWidth(-1, 5);
    EXPECT_EQ(print.GetColumnWidth(-1), 0);
    // Drawn before any layout: nothing.
    print.Draw();
    EXPECT_EQ(Ink(CRect(0, 0, 640, 480)), 0);
}

} // namespace report_grid_test
