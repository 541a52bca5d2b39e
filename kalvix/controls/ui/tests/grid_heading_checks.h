// Checks that a grid's headings show whole in the fonts they are drawn in,
// for the window tests whose stored column widths were measured for another
// font.
#pragma once

#include "grid/grid.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>

namespace kalvix::ui::test {

// Every heading of rows firstRow..lastRow that stands in a cell of its own
// column (not joined across columns) is narrower than its column.
inline void ExpectOwnHeadingsWhole(CGXGrid& grid, ROWCOL firstRow, ROWCOL lastRow, ROWCOL firstCol = 1)
{
    for (ROWCOL row = firstRow; row <= lastRow; ++row)
        for (ROWCOL col = firstCol; col <= static_cast<ROWCOL>(grid.GetColCount()); ++col) {
            CGXRange covered;
            if (grid.GetCoveredCellsRowCol(row, col, covered) && (covered.top != row || covered.left != covered.right))
                continue;
            const CGXStyle style = grid.LookupStyleRowCol(row, col);
            if (!style.GetValue().IsEmpty()) {
                EXPECT_LT(grid.GetTextExtentInStyle(style.GetValue(), style).cx + 4, grid.CGXGridCore::GetColWidth(col))
                    << style.GetValue().GetString();
            }
        }
}

// Every shown heading of row 0 in columns first..last fits its column or
// wraps with each word (split at blanks and line breaks) whole, and the
// heading row holds all its lines.
inline void ExpectHeadingsWrapWithWordsWhole(CGXGrid& grid, ROWCOL first, ROWCOL last)
{
    for (ROWCOL col = first; col <= last && col <= static_cast<ROWCOL>(grid.GetColCount()); ++col) {
        const CGXStyle style = grid.LookupStyleRowCol(0, col);
        const CString heading = style.GetValue();
        if (grid.IsColHidden(col) || heading.IsEmpty())
            continue;
        const int width = grid.CGXGridCore::GetColWidth(col);
        EXPECT_TRUE(style.GetWrapText() || grid.GetTextExtentInStyle(heading, style).cx + 4 < width)
            << heading.GetString();
        for (const QString& word : QString::fromLatin1(heading.GetString()).split(QRegularExpression("[ \\n]")))
            EXPECT_LT(grid.GetTextExtentInStyle(CString(word.toLatin1().constData()), style).cx + 4, width)
                << word.toStdString();
    }
    EXPECT_FALSE(grid.GrowRowHeightToFitText(0)) << "the heading row holds its lines";
}

}  // namespace kalvix::ui::test
