// The print grid: layout of one- and two-text cells and their drawing.
#include "kalvix/controls/ui/grids/print_grid.h"

#include "kalvix/foundation/ui/drawing_helpers.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <algorithm>

namespace {

// The rectangle comes in by value, so the caller's stays as it was. With DT_WORDBREAK its width is
// the limit at which lines wrap; with DT_SINGLELINE an empty rectangle will do. The earlier font
// is selected again before returning.
CRect MeasurePrintText(CDC* dc, const CString& text, CFont* font, CRect rect, UINT format)
{
    CFont* old = dc->SelectObject(font);
    dc->DrawText(text, &rect, format | DT_CALCRECT);
    dc->SelectObject(old);
    return rect;
}

// An index outside the array gives 0, so a size asked for before Layout has made room for it reads
// as 0 instead of failing.
int PrintArrayAt(const std::vector<int>& values, int index)
{
    return index >= 0 && index < static_cast<int>(values.size()) ? values[static_cast<size_t>(index)] : 0;
}

} // namespace

CPrintGrid::CPrintGrid(CDC* dc) : m_dc(dc) {}

CPrintGrid::~CPrintGrid() = default;

void CPrintGrid::SetSize(int rows, int columns)
{
    // Asking for the present size returns early and leaves the cells untouched. After a change in
    // the number of rows, Draw does nothing until Layout has run again.
    if (rows <= 0 || columns <= 0 || (rows == GetRowCount() && columns == GetColumnCount()))
        return;
    // The cell array takes the column first, the reverse of this class's own row and column order;
    // GetCell swaps them in the same way.
    m_cells.SetSize(columns, rows);
}

void CPrintGrid::SetCell(int row, int column, const CString& text, CFont* font, int format, COLORREF colour,
                         const CString& secondText, CFont* secondFont)
{
    SPrintGridCellInfo* cell = Cell(row, column);
    if (!cell)
        return;
    // Layout and Draw skip a cell whose text is empty. The blank keeps such a cell in play, so it
    // still gets a line's height, its white background and its grid lines.
    cell->text = text.IsEmpty() ? CString(" ") : text;
    cell->font = font;
    cell->format = format;
    cell->colour = colour;
    // Without a second font, a second text set earlier stays in the cell.
    if (secondFont) {
        cell->secondText = secondText;
        cell->secondFont = secondFont;
    }
}

// Marks just the first cell and leaves the others as they are. Draw goes on to the columns further
// right afterwards, so a covered cell that has a font and a text would be painted over the span.
void CPrintGrid::SetSpan(int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    if (lastRow < firstRow || lastColumn < firstColumn || !Cell(firstRow, firstColumn) || !Cell(lastRow, lastColumn))
        return;
    SPrintGridCellInfo* cell = Cell(firstRow, firstColumn);
    cell->spansColumns = 1;
    cell->lastRow = lastRow;
    cell->lastColumn = lastColumn;
}

const SPrintGridCellInfo* CPrintGrid::GetCell(int row, int column) const
{
    return m_cells.GetAt(column, row);
}

void CPrintGrid::SetColumnWidth(int column, int width)
{
    // Layout gives the array its size, so a column beyond it is ignored. With automatic widths, a
    // value set here acts as a minimum for the next Layout, except in a stretched last column.
    if (column >= 0 && column < static_cast<int>(m_columnWidths.size()))
        m_columnWidths[static_cast<size_t>(column)] = width;
}

void CPrintGrid::SetRowHeight(int row, int height)
{
    // The next Layout starts from this value and can raise it but not lower it: a height of 40
    // stays above a text that needs 30.
    if (row >= 0 && row < static_cast<int>(m_rowHeights.size()))
        m_rowHeights[static_cast<size_t>(row)] = height;
}

int CPrintGrid::GetColumnWidth(int column) const
{
    return PrintArrayAt(m_columnWidths, column);
}

int CPrintGrid::GetRowHeight(int row) const
{
    return PrintArrayAt(m_rowHeights, row);
}

void CPrintGrid::Layout(int left, int top, int right, int bottom)
{
    if (!m_dc)
        return;
    const int rows = GetRowCount();
    const int columns = GetColumnCount();
    const int W = right - left;
    // resize keeps the entries already there, so heights and automatic widths carry over from one
    // Layout to the next and the maxima below start from them.
    m_rowHeights.resize(static_cast<size_t>(rows), 0);
    m_columnWidths.resize(static_cast<size_t>(columns), 0);
    const int margin = m_autoColumnWidths ? static_cast<int>(W * m_widthMarginPercent / 100) : 0;
    // The division drops the remainder: three columns in 100 units get 33 each, and 1 is left over
    // at the right.
    const int equal = columns > 0 ? W / columns : 0;

    for (int column = 0; column < columns; ++column)
        for (int row = 0; row < rows; ++row) {
            const SPrintGridCellInfo* cell = GetCell(row, column);
            if (!cell->font || cell->text.IsEmpty())
                continue;
            CRect rect(left, top, right, bottom);
            // Sets where the text wraps. With automatic widths that is the full width of the grid;
            // otherwise it is the cell's equal share. At a share of 150, a span over columns 1 to
            // 2 wraps at 300.
            if (!m_autoColumnWidths)
                rect.right = left + (cell->spansColumns ? (cell->lastColumn - column + 1) * equal : equal);
            CRect measured = MeasurePrintText(m_dc, cell->text, cell->font, rect, DT_WORDBREAK);
            CRect second;
            if (cell->secondFont)
                second = MeasurePrintText(m_dc, cell->secondText, cell->secondFont, rect, DT_WORDBREAK);
            int width = measured.Width();
            // Draw takes this margin off both sides of the text when there are grid lines, so an
            // automatic column has to include it.
            if (m_gridLines)
                width += 2 * m_cellMargin;
            int& height = m_rowHeights[static_cast<size_t>(row)];
            // The tallest text decides the row. The factor's fraction is dropped, so 17 times 1.5
            // gives 25.
            height = std::max(height, static_cast<int>(measured.Height() * m_heightFactor));
            if (cell->secondFont)
                height = std::max(height, static_cast<int>(second.Height() * m_heightFactor));
            // A spanning cell counts for the row height but not for the width, as its text has
            // several columns to lie in and would blow up the first one.
            if (m_autoColumnWidths && !cell->spansColumns) {
                int& columnWidth = m_columnWidths[static_cast<size_t>(column)];
                // The two texts stand side by side, so their widths add up while their heights
                // compete. Texts of 50 and 30 with a cell margin of 2 and a width margin of 12
                // need 54 + 12 + 30 = 96.
                columnWidth = std::max(columnWidth, width + margin + (cell->secondFont ? second.Width() : 0));
            }
        }

    int totalHeight = 0;
    for (int height : m_rowHeights)
        totalHeight += height;
    m_layoutRect.SetRect(left, top, right, top + totalHeight);
    if (m_autoColumnWidths && columns > 0) {
        if (m_stretchLastColumn) {
            int others = 0;
            for (int column = 0; column + 1 < columns; ++column)
                others += m_columnWidths[static_cast<size_t>(column)];
            // The last column takes what the others leave, whatever its own text measured: with
            // 600 in all and 450 used it gets 150, even if its text needs 200.
            m_columnWidths.back() = W - others;
        }
        int totalWidth = 0;
        for (int width : m_columnWidths)
            totalWidth += width;
        m_layoutRect.right = left + totalWidth;
    }
}

void CPrintGrid::Draw()
{
    const int rows = GetRowCount();
    const int columns = GetColumnCount();
    // Sizes that don't match the cells mean Layout has not run for the present grid. Leaving here
    // also keeps the division below from dividing by zero columns.
    if (!m_dc || columns == 0 || static_cast<int>(m_rowHeights.size()) != rows ||
        (m_autoColumnWidths && static_cast<int>(m_columnWidths.size()) != columns))
        return;
    const int equal = m_drawRect.Width() / columns;
    auto columnWidth = [&](int column) { return m_autoColumnWidths ? GetColumnWidth(column) : equal; };
    const UINT noClip = m_attributeMeasure ? DT_NOCLIP : 0;
    // FillSolidRect changes the background colour of the device context, so the old one is put
    // back at the end.
    const COLORREF oldBack = m_dc->GetBkColor();

    int x = m_drawRect.left;
    for (int column = 0; column < columns; ++column) {
        int y = m_drawRect.top;
        for (int row = 0; row < rows; ++row) {
            const int rowHeight = GetRowHeight(row);
            const SPrintGridCellInfo* cell = GetCell(row, column);
            if (cell->font && !cell->text.IsEmpty()) {
                int width = columnWidth(column);
                if (cell->spansColumns) {
                    width = 0;
                    // Adds up the widths of the covered columns and stops at the grid's last
                    // column even if the span names a later one.
                    for (int c = column; c <= cell->lastColumn && c < columns; ++c)
                        width += columnWidth(c);
                }
                const CRect rect(x, y, x + width, y + rowHeight);
                m_dc->FillSolidRect(&rect, RGB(255, 255, 255));
                // The white fill is already there, so the text must not paint a background of its
                // own.
                const int oldMode = m_dc->SetBkMode(TRANSPARENT);
                CRect text = rect;
                // Each cell draws its top and right edge; the bottom is added in the last row and
                // the left in the first column. Neighbours thus share one line instead of drawing
                // it twice.
                if (m_gridLines) {
                    m_dc->MoveTo(rect.left, rect.top);
                    m_dc->LineTo(rect.right, rect.top);
                    m_dc->MoveTo(rect.right, rect.top);
                    m_dc->LineTo(rect.right, rect.bottom);
                    if (row == rows - 1) {
                        m_dc->MoveTo(rect.left, rect.bottom);
                        m_dc->LineTo(rect.right, rect.bottom);
                    }
                    if (column == 0) {
                        m_dc->MoveTo(rect.left, rect.top);
                        m_dc->LineTo(rect.left, rect.bottom);
                    }
                    text.DeflateRect(m_cellMargin, 0);
                }
                const UINT format = static_cast<UINT>(cell->format);
                if (cell->secondFont) {
                    const CRect one = MeasurePrintText(m_dc, cell->text, cell->font, CRect(), DT_SINGLELINE);
                    const CRect two =
                        MeasurePrintText(m_dc, cell->secondText, cell->secondFont, CRect(), DT_SINGLELINE);
                    CRect first = text;
                    CRect second = text;
                    UINT pairFormat = format | noClip;
                    // The pair is centred as one block: in a text area from 100 to 300, widths of
                    // 60 and 40 start at 150 and 210. DT_CENTER is left out of the new format,
                    // since it would centre each text in its own rectangle. DT_VCENTER and
                    // DT_BOTTOM work just with DT_SINGLELINE, so that is set.
                    if (format & DT_CENTER) {
                        pairFormat = DT_SINGLELINE | noClip |
                                     ((format & DT_VCENTER) ? DT_VCENTER : (format & DT_BOTTOM) ? DT_BOTTOM : 0);
                        first.left = (text.left + text.right) / 2 - (one.Width() + two.Width()) / 2;
                        second.left = first.left + one.Width();
                    } else if (format & DT_RIGHT) {
                        // The second text is set right in the full area and the first ends where
                        // it begins: with a right edge of 300 and a second width of 40, the first
                        // ends at 260.
                        first.right = text.right - two.Width();
                    } else {
                        second.left = text.left + one.Width();
                    }
                    CFont* old = m_dc->SelectObject(cell->secondFont);
                    m_dc->DrawText(cell->secondText, &second, pairFormat);
                    m_dc->SelectObject(cell->font);
                    m_dc->DrawText(cell->text, &first, pairFormat);
                    m_dc->SelectObject(old);
                } else if (m_richText) {
                    CRect used;
                    // Gets the whole cell rectangle, not the one narrowed by the margin, and none
                    // of the cell's format flags. The area reported in used is not read.
                    DrawWrappedText(m_dc, rect, cell->font, cell->text, &used);
                } else {
                    CFont* old = m_dc->SelectObject(cell->font);
                    m_dc->DrawText(cell->text, &text, format | noClip);
                    m_dc->SelectObject(old);
                }
                m_dc->SetBkMode(oldMode);
            }
            // Also moves on past a cell that was skipped, so the rows below keep their place.
            y += rowHeight;
        }
        // Moves by this column's own width even after a span, because the covered columns are
        // still visited.
        x += columnWidth(column);
    }
    m_dc->SetBkColor(oldBack);
}

// Stacks grids down a page: the result is the top for the next one. A grid 80 high placed at 120
// returns 200, and a null grid returns top and takes no room. The bottom of the area is not
// compared, so the caller has to check whether the grid still fits.
int PlacePrintGrid(CPrintGrid* grid, int top, const CRect& area)
{
    if (grid == nullptr)
        return top;
    grid->Layout(area.left, area.top, area.right, area.bottom);
    const CRect& laid = grid->GetLayoutRect();
    // Layout ran from the top of the area, so just its height and horizontal extent are used,
    // moved to the wanted top.
    grid->SetDrawRect(CRect(laid.left, top, laid.right, top + laid.Height()));
    return top + laid.Height();
}
