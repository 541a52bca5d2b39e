/*
 * Measures cell texts on a one-pixel off-screen image and sets grid column widths from the
 * results. Both Calc functions build their fonts from the grid's own font and change just the
 * weight, so a different face or size in a cell's style is not reflected.
 * GrowGridColumnsToHeadings widens columns once from such measurements, while
 * KeepGridColumnFillingWidth leaves an event filter on the viewport that sets the width again at
 * each resize.
 */
#include "kalvix/controls/ui/grid_text_measure.h"

#include "grid/grid.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <QEvent>
#include <QImage>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace {
constexpr WORD kComboTextControl = 50207;

int MeasureText(CDC& dc, const CString& text)
{
    if (text.IsEmpty())
        return 0;
    // DT_CALCRECT draws nothing and writes the needed size back into rect; the font selected in dc
    // at the time decides the result.
    CRect rect(0, 0, 2000, 2000);
    dc.DrawText(text, &rect, DT_CALCRECT | DT_WORDBREAK);
    return rect.Width();
}

// The choice list's lines (a carriage return before a line feed dropped).
std::vector<CString> ChoiceLines(const CString& list)
{
    std::vector<CString> lines;
    int start = 0;
    // "One\r\nTwo\n" gives "One" and "Two": after the last line feed start equals the length, so
    // no empty line is added at the end. An empty line in the middle is kept and measures 0.
    while (start < list.GetLength()) {
        int end = list.Find('\n', start);
        if (end < 0)
            end = list.GetLength();
        CString line = list.Mid(start, end - start);
        if (!line.IsEmpty() && line[line.GetLength() - 1] == '\r')
            line.Truncate(line.GetLength() - 1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}
} // namespace

int CalcGridColumnTextWidth(CGXGrid* grid, DWORD column)
{
    if (!grid)
        return 0;
    CGXFont gridFont;
    grid->GetFont(gridFont);
    LOGFONT normal = gridFont.GetLogFont();
    LOGFONT bold = normal;
    bold.lfWeight = 700;
    CFont normalFont, boldFont;
    if (!normalFont.CreateFontIndirect(&normal) || !boldFont.CreateFontIndirect(&bold))
        return 0;
    // The device context works on this image, so the image is declared first and outlives it.
    QImage surface(1, 1, QImage::Format_RGB32);
    CDC dc(&surface);
    CFont* old = dc.SelectObject(&normalFont);
    int widest = 0;
    const DWORD rows = static_cast<DWORD>(grid->GetRowCount());
    // Row 0 is the heading row and is not in the count, so a grid of 5 rows is read from 0 to 5.
    for (DWORD row = 0; row <= rows; ++row) {
        if (grid->IsRowHidden(row))
            continue;
        CGXRange covered;
        // A joined range counts once, at its top left cell. One over rows 1 to 2 and columns 2 to
        // 3 is measured for column 2 at row 1 and skipped at its other cells.
        if (grid->GetCoveredCellsRowCol(row, column, covered) && (covered.top != row || covered.left != column))
            continue;
        const CGXStyle style = grid->LookupStyleRowCol(row, column);
        dc.SelectObject(style.GetFont().GetWeight() > 699 ? &boldFont : &normalFont);
        const WORD control = style.GetControl();
        // Cells of these two controls are measured by their choice list instead of their value,
        // and add nothing when the style has no list.
        if (control != kComboTextControl && control != GX_IDS_CTRL_CHECKBOX3D) {
            widest = std::max(widest, MeasureText(dc, grid->GetCellCStringValue(row, column)));
        } else if (style.GetIncludeChoiceList()) {
            // Every row is measured: rows below a list cell may hold longer
            // texts of their own.
            for (const CString& line : ChoiceLines(style.GetChoiceList()))
                widest = std::max(widest, MeasureText(dc, line));
        }
    }
    dc.SelectObject(old);
    return widest;
}

int CalcGridCellTextWidth(CGXGrid* grid, DWORD row, DWORD column, BOOL bold)
{
    if (!grid)
        return 0;
    const CString text = grid->GetCellCStringValue(row, column);
    if (text.IsEmpty())
        return 0;
    CGXFont gridFont;
    grid->GetFont(gridFont);
    LOGFONT lf = gridFont.GetLogFont();
    // The caller's flag alone sets the weight; the cell's own style is not looked up.
    lf.lfWeight = bold ? 700 : 400;
    CFont font;
    if (!font.CreateFontIndirect(&lf))
        return 0;
    QImage surface(1, 1, QImage::Format_RGB32);
    CDC dc(&surface);
    CFont* old = dc.SelectObject(&font);
    const int width = MeasureText(dc, text);
    dc.SelectObject(old);
    return width;
}

int TimeFormatToGridTimeType(int format)
{
    return format >= 1 && format <= 5 ? format : 0;
}

namespace grid_text_measure {

// Sets the column's width whenever the grid's visible area changes size.
class CColumnFiller : public QObject
{
public:
    // The viewport is the parent and so deletes the filler. Fill runs at once because the first
    // resize may come much later or not at all.
    CColumnFiller(CGXGrid* grid, DWORD column, int least)
        : QObject(grid->viewport()), m_grid(grid), m_column(column), m_least(least)
    {
        grid->viewport()->installEventFilter(this);
        Fill();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && m_grid && watched == m_grid->viewport())
            Fill();
        // False lets the viewport handle the event as well; true would swallow its resize.
        return false;
    }

private:
    void Fill()
    {
        if (!m_grid)
            return;
        // The row header column (hidden or not) takes its share first.
        int others = 0;
        for (DWORD c = 0; c <= m_grid->GetColCount(); ++c)
            if (c != m_column && !m_grid->IsColHidden(c))
                others += m_grid->CGXGridCore::GetColWidth(c);
        // With 120 pixels of other columns and a least width of 300, a viewport of 500 gives 380,
        // and one of 400 gives 300 rather than 280.
        const int width = std::max(m_least, m_grid->viewport()->width() - others);
        if (m_grid->CGXGridCore::GetColWidth(m_column) != width)
            m_grid->SetColWidth(m_column, m_column, width);
    }

    // Turns null when the grid is destroyed, which is why eventFilter and Fill test it before use.
    QPointer<CGXGrid> m_grid;
    DWORD m_column;
    int m_least;
};

}  // namespace grid_text_measure

void GrowGridColumnsToHeadings(CGXGrid* grid, DWORD first, DWORD last)
{
    if (!grid)
        return;
    // The cell's text area leaves 2 pixels each side, a 3-D frame one more.
    constexpr int kPadding = 10;
    for (DWORD column = first; column <= last && column <= grid->GetColCount(); ++column) {
        const int text = CalcGridCellTextWidth(grid, 0, column, FALSE);
        // A heading of 60 pixels needs 70, so a column of 64 grows to 70 and one of 80 stays. An
        // empty heading measures 0 and leaves its column alone.
        if (text > 0 && grid->CGXGridCore::GetColWidth(column) < text + kPadding)
            grid->SetColWidth(column, column, text + kPadding);
    }
}

void KeepGridColumnFillingWidth(CGXGrid* grid, DWORD column, int least)
{
    if (grid)
        new grid_text_measure::CColumnFiller(grid, column, least);
}
