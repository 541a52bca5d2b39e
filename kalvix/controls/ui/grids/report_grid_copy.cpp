/*
 * Copies a screen grid into a report table, cell by cell, with row 0 and column 0 of both as the
 * headers. The table gets its size and fonts before any cell, because SetCellText measures the
 * text at once in the font that CellFont finds. The report must also hold its device context by
 * then: without one MeasureCell gives 0 and SetColumnWidth stores nothing. At the end the range to
 * draw is set to the whole table.
 */
#include "kalvix/controls/ui/grids/report_grid_copy.h"

#include "grid/grid.h"
#include "kalvix/controls/ui/grids/report_grid.h"
#include "platform/gridkit/gx_range.h"
#include "platform/gridkit/gx_style.h"

namespace {

constexpr int kCopiedValueFormat = 38;     // right, vertical centre, single line
constexpr int kCopiedLabelFormat = 36;     // vertical centre, single line
constexpr int kCopiedHeadingFormat = 17;   // centre, word break
constexpr int kDividerHeight = 9;
constexpr int kBoldWeight = 700;

} // namespace

void CopyGridToReportGrid(CReportGrid* report, const CGXGrid* grid, CFont* textFont, CFont* boldFont,
                          CFont* titleFont, int extraRows)
{
    if (report == nullptr || grid == nullptr || textFont == nullptr || boldFont == nullptr || titleFont == nullptr)
        return;
    const int rows = grid->GetRowCount();
    const int columns = grid->GetColCount();
    // The grid's counts leave out header row 0 and header column 0. With 10 rows, 4 columns and 2
    // extra rows the table is 13 by 5, and rows 11 and 12 are the caller's.
    report->SetSize(rows + 1 + extraRows, columns + 1);
    report->SetNormalFont(textFont);
    report->SetBoldFont(boldFont);
    report->SetAlternateFont(titleFont);
    report->SetHeaderRowCount(1);
    report->SetDrawFrame(1);
    for (int i = 0; i <= rows; ++i) {
        const auto row = static_cast<ROWCOL>(i);
        if (grid->IsRowHidden(row)) {
            report->HideRows(i, i, 1);
            continue;
        }
        // Tested after the hidden rows, so a row hidden on the screen leaves no gap.
        if (grid->CGXGridCore::GetRowHeight(row) <= kDividerHeight) {
            report->HideRows(i, i, 1);
            report->SetRowGap(i, 1);
            continue;
        }
        for (int j = 0; j <= columns; ++j) {
            const auto column = static_cast<ROWCOL>(j);
            CGXStyle style;
            grid->ComposeStyleRowCol(row, column, &style);
            int format = kCopiedValueFormat;
            bool title = false;
            // The row is tested first, so the corner cell is a heading.
            if (i == 0) {
                format = kCopiedHeadingFormat;
                title = true;
            } else if (j == 0) {
                format = kCopiedLabelFormat;
                title = true;
            }
            report->SetCellText(i, j, grid->GetCellCStringValue(row, column), 1, format);
            if (title)
                report->SetCellAlternateFont(i, j, 1);
            if (style.GetFont().GetWeight() >= kBoldWeight)
                report->SetCellBold(i, j, 1);
            CGXRange covered;
            // Only the top left cell of a covered range merges it, so a range is merged once.
            if (grid->GetCoveredCellsRowCol(row, column, covered) && covered.top == row && covered.left == column &&
                (covered.bottom > covered.top || covered.right > covered.left))
                report->MergeCells(static_cast<int>(covered.top), static_cast<int>(covered.left),
                                   static_cast<int>(covered.bottom), static_cast<int>(covered.right));
        }
    }
    report->SetFirstRow(0);
    report->SetFirstColumn(0);
    report->SetLastRow(report->GetRowCount() - 1);
    report->SetLastColumn(columns);
}
