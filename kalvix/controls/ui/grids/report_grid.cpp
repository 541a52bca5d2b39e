// The report table: cells, per-row and per-column sizes, spans, hidden rows
// and columns, gaps, repeated headers, cell rectangles and page fitting.
// Measuring and drawing are in report_grid_drawing.cpp.
#include "kalvix/controls/ui/grids/report_grid.h"

#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

namespace {

// The value at index, 0 outside the array (negative indexes included).
int ReportArrayAt(const std::vector<int>& values, int index)
{
    // The size is cast to int so that a negative index compares as negative. The 0 for a bad index
    // matters to callers: such a row or column counts as hidden, without size and without a gap.
    return index >= 0 && index < static_cast<int>(values.size()) ? values[static_cast<size_t>(index)] : 0;
}

// An index outside the array is ignored; the array does not grow, so sizes set before SetSize are
// lost.
void ReportArraySet(std::vector<int>& values, int index, int value)
{
    if (index >= 0 && index < static_cast<int>(values.size()))
        values[static_cast<size_t>(index)] = value;
}

// Changes the cell when the table has it; the cell or null.
template <class Change>
SCellInfo* ChangeReportCell(CReportGrid* grid, int row, int column, Change change)
{
    // The change is not called for a missing cell, so the setters built on this can be given any
    // row and column, and their null result tells that nothing was stored.
    SCellInfo* cell = grid->GetCell(row, column);
    if (cell)
        change(*cell);
    return cell;
}

// Clears the style bits, then sets the others.
SCellInfo* ChangeReportStyle(CReportGrid* grid, int row, int column, int set, int clear)
{
    return ChangeReportCell(grid, row, column,
                            [&](SCellInfo& cell) { cell.styleFlags = (cell.styleFlags & ~clear) | set; });
}

} // namespace

CReportGrid::CReportGrid(CDC* dc) : m_dc(dc) {}

CReportGrid::~CReportGrid() = default;


void CReportGrid::GetTableRect(RECT* rect) const
{
    if (rect)
        *rect = m_tableRect;
}

void CReportGrid::SetRepeatHeaders(int repeatFirstColumn, int repeatHeaderRows)
{
    m_repeatFirstColumn = repeatFirstColumn;
    m_repeatHeaderRows = repeatHeaderRows;
}

// The bitmap goes to the end of the list, so the positions of those added before stay the same.
void CReportGrid::AddBitmap(CBitmap* bitmap)
{
    m_bitmaps.emplace_back(bitmap);
}

// A count of zero or less is ignored and the table stays as it was. Any other call starts afresh:
// texts, spans, sizes, hidden rows and gaps must all be set again after it.
void CReportGrid::SetSize(int rows, int columns)
{
    if (rows <= 0 || columns <= 0)
        return;
    // The old array is destroyed here, so cell pointers obtained earlier are no longer valid.
    m_cells = std::make_unique<C2DArray<SCellInfo>>();
    m_cells->SetSize(rows, columns);
    // Every cell starts white with all four borders.
    SCellInfo defaults;
    defaults.backColour = 0xFFFFFF;
    defaults.borders = REPORT_BORDER_TOP | REPORT_BORDER_BOTTOM | REPORT_BORDER_RIGHT | REPORT_BORDER_LEFT;
    m_cells->Fill(defaults);
    ResetSizes();
}

// Without a device the arrays are left as they are. The lengths come from the cell array, which
// therefore has to have its new size before this is called.
void CReportGrid::ResetSizes()
{
    if (!m_dc)
        return;
    const size_t rows = static_cast<size_t>(GetRowCount());
    const size_t columns = static_cast<size_t>(GetColumnCount());
    m_columnWidths.assign(columns, 0);
    // Rows and columns start visible but with size 0; they take up room only once a width or
    // height is set.
    m_columnVisible.assign(columns, 1);
    m_columnGap.assign(columns, 0);
    m_rowHeights.assign(rows, 0);
    m_rowVisible.assign(rows, 1);
    m_rowGap.assign(rows, 0);
}

// --- cells -----------------------------------------------------------------

SCellInfo* CReportGrid::GetCell(int row, int column)
{
    return m_cells ? m_cells->GetAt(row, column) : nullptr;
}

SCellInfo* CReportGrid::SetCellKind(int row, int column, int kind)
{
    SCellInfo* cell = ChangeReportCell(this, row, column, [&](SCellInfo& changed) { changed.kind = kind; });
    // A number box beside a text set before it: the cell is measured again
    // with the box, which sizes the box and makes room for it.
    if (cell != nullptr && kind == REPORT_CELL_NUMBER_BOX && !cell->text.IsEmpty())
        FitCellToText(row, column);
    return cell;
}

// The text goes in first and the kind after it, so the cell ends as a tick whatever setting the
// text does to it. The text is a space, not empty, which matters to the setters that measure only
// cells with text.
SCellInfo* CReportGrid::SetCellTick(int row, int column, int ticked)
{
    SetCellText(row, column, " ", 1, DT_VCENTER, 0, 0);
    return ChangeReportCell(this, row, column, [&](SCellInfo& cell) {
        cell.tick = ticked;
        cell.kind = REPORT_CELL_TICK;
    });
}

// A bad index leaves the cell unchanged but still returns it, so a result that is not null does
// not prove that the bitmap was taken.
SCellInfo* CReportGrid::SetCellBitmap(int row, int column, int index)
{
    return ChangeReportCell(this, row, column, [&](SCellInfo& cell) {
        if (index >= 0 && index < GetBitmapCount()) {
            cell.bitmapIndex = index;
            cell.kind = REPORT_CELL_BITMAP;
        }
    });
}

// Exactly 2 selects the two-light kind; any other number gives three lights. The state is stored
// unchecked.
SCellInfo* CReportGrid::SetCellIndicator(int row, int column, int lights, int state)
{
    return ChangeReportCell(this, row, column, [&](SCellInfo& cell) {
        cell.kind = lights == 2 ? REPORT_CELL_TWO_LIGHTS : REPORT_CELL_THREE_LIGHTS;
        cell.indicatorState = state;
    });
}

SCellInfo* CReportGrid::SetCellNumber(int row, int column, int number)
{
    return ChangeReportCell(this, row, column, [&](SCellInfo& cell) { cell.number = number; });
}

SCellInfo* CReportGrid::SetCellNumberBoxColour(int row, int column, COLORREF colour)
{
    return ChangeReportCell(this, row, column, [&](SCellInfo& cell) { cell.numberBoxColour = colour; });
}

SCellInfo* CReportGrid::SetCellBackColour(int row, int column, COLORREF colour)
{
    return ChangeReportCell(this, row, column, [&](SCellInfo& cell) { cell.backColour = colour; });
}

SCellInfo* CReportGrid::SetCellTextColour(int row, int column, COLORREF colour)
{
    return ChangeReportCell(this, row, column, [&](SCellInfo& cell) { cell.textColour = colour; });
}

// Replaces the whole set of border bits; to change one side, pass the others along.
SCellInfo* CReportGrid::SetCellBorders(int row, int column, int borders)
{
    return ChangeReportCell(this, row, column, [&](SCellInfo& cell) { cell.borders = borders; });
}

// Sets the flags of this one cell only. The span walks read the flags of each cell they pass, so
// neighbours have to agree; MergeCells sets a whole block consistently.
SCellInfo* CReportGrid::SetCellSpanFlags(int row, int column, int flags)
{
    return ChangeReportCell(this, row, column, [&](SCellInfo& cell) { cell.spanFlags = flags; });
}

SCellInfo* CReportGrid::SetCellHidden(int row, int column, int hidden)
{
    return ChangeReportCell(this, row, column, [&](SCellInfo& cell) { cell.hidden = hidden; });
}

// Bold and the alternate font exclude each other: turning one on clears the other, while turning
// it off clears only its own bit.
SCellInfo* CReportGrid::SetCellBold(int row, int column, int on)
{
    SCellInfo* cell = on ? ChangeReportStyle(this, row, column, REPORT_STYLE_BOLD, REPORT_STYLE_ALTERNATE_FONT)
                         : ChangeReportStyle(this, row, column, 0, REPORT_STYLE_BOLD);
    // The font affects the text's size, so a cell that already has text is measured again.
    if (cell && !cell->text.IsEmpty())
        FitCellToText(row, column);
    return cell;
}

// The counterpart of SetCellBold: turning this on clears bold, and existing text is measured
// again.
SCellInfo* CReportGrid::SetCellAlternateFont(int row, int column, int on)
{
    SCellInfo* cell = on ? ChangeReportStyle(this, row, column, REPORT_STYLE_ALTERNATE_FONT, REPORT_STYLE_BOLD)
                         : ChangeReportStyle(this, row, column, 0, REPORT_STYLE_ALTERNATE_FONT);
    if (cell && !cell->text.IsEmpty())
        FitCellToText(row, column);
    return cell;
}

// Touches highlight A only; a highlight B set before stays. SetCellHighlightKind makes the two
// exclusive.
SCellInfo* CReportGrid::SetCellHighlight(int row, int column, int on)
{
    return on ? ChangeReportStyle(this, row, column, REPORT_STYLE_HIGHLIGHT_A, 0)
              : ChangeReportStyle(this, row, column, 0, REPORT_STYLE_HIGHLIGHT_A);
}

SCellInfo* CReportGrid::SetCellHighlightKind(int row, int column, int kind)
{
    // Any value other than the two highlight bits becomes 0, which removes both highlights.
    const int set = kind == REPORT_STYLE_HIGHLIGHT_A || kind == REPORT_STYLE_HIGHLIGHT_B ? kind : 0;
    return ChangeReportStyle(this, row, column, set, REPORT_STYLE_HIGHLIGHT_A | REPORT_STYLE_HIGHLIGHT_B);
}

// Only marks the cell. Spans arise when MergeMarkedRunsInRow or MergeMarkedRunsInColumn runs over
// it, so the marks must be set before.
SCellInfo* CReportGrid::SetCellMergeMark(int row, int column, int on)
{
    return on ? ChangeReportStyle(this, row, column, REPORT_STYLE_MERGE_MARK, 0)
              : ChangeReportStyle(this, row, column, 0, REPORT_STYLE_MERGE_MARK);
}

// --- sizes and visibility ------------------------------------------------------

int CReportGrid::GetRowCount() const
{
    // Zero before SetSize, so loops over the rows simply do not run.
    return m_cells ? m_cells->GetRowCount() : 0;
}

int CReportGrid::GetColumnCount() const
{
    return m_cells ? m_cells->GetColumnCount() : 0;
}

int CReportGrid::GetVisibleRowCount() const
{
    int count = 0;
    for (int row = 0; row < GetRowCount(); ++row)
        count += IsRowVisible(row) ? 1 : 0;
    return count;
}

int CReportGrid::GetVisibleColumnCount() const
{
    int count = 0;
    for (int column = 0; column < GetColumnCount(); ++column)
        count += IsColumnVisible(column) ? 1 : 0;
    return count;
}

// The loop stops before row 0, so 0 means either that row 0 is the last one shown or that no row
// is shown at all.
int CReportGrid::GetLastVisibleRow() const
{
    for (int row = GetRowCount() - 1; row > 0; --row)
        if (IsRowVisible(row))
            return row;
    return 0;
}

// As for rows, 0 also comes back when no column is visible.
int CReportGrid::GetLastVisibleColumn() const
{
    for (int column = GetColumnCount() - 1; column > 0; --column)
        if (IsColumnVisible(column))
            return column;
    return 0;
}

// A hidden column still reports its stored width; code that adds up widths has to check visibility
// itself.
int CReportGrid::GetColumnWidth(int column) const
{
    return ReportArrayAt(m_columnWidths, column);
}

int CReportGrid::GetRowHeight(int row) const
{
    return ReportArrayAt(m_rowHeights, row);
}

void CReportGrid::SetRowHeight(int row, int height)
{
    ReportArraySet(m_rowHeights, row, height);
}

// Adds shown columns only and leaves gaps out: widths 50, 60 (hidden) and 70 give 120. A range
// reaching outside the table gives 0, not a partial sum.
int CReportGrid::GetColumnsWidth(int first, int last) const
{
    if (first < 0 || last >= GetColumnCount())
        return 0;
    int width = 0;
    for (int column = first; column <= last; ++column)
        if (IsColumnVisible(column))
            width += GetColumnWidth(column);
    return width;
}

// Measured from cell rectangles, so gaps between the rows count, unlike in GetColumnsWidth. Spans
// in column 0 widen the result: if the first row lies inside a merged block, the top is that of
// the block.
int CReportGrid::GetRowsHeight(int first, int last)
{
    CRect top;
    CRect bottom;
    GetCellRect(&top, first, 0, TRUE);
    GetCellRect(&bottom, last, 0, TRUE);
    return bottom.bottom - top.top;
}

// If either end is outside the table the whole call is ignored. Widths are kept, so showing the
// columns again brings back their size.
void CReportGrid::HideColumns(int first, int last, int hide)
{
    if (first < 0 || last < 0 || first >= GetColumnCount() || last >= GetColumnCount())
        return;
    for (int column = first; column <= last; ++column)
        ReportArraySet(m_columnVisible, column, hide ? 0 : 1);
}

// The same rules as for columns: both ends must exist, and the heights survive hiding.
void CReportGrid::HideRows(int first, int last, int hide)
{
    if (first < 0 || last < 0 || first >= GetRowCount() || last >= GetRowCount())
        return;
    for (int row = first; row <= last; ++row)
        ReportArraySet(m_rowVisible, row, hide ? 0 : 1);
}

int CReportGrid::IsColumnVisible(int column) const
{
    return ReportArrayAt(m_columnVisible, column);
}

int CReportGrid::IsRowVisible(int row) const
{
    return ReportArrayAt(m_rowVisible, row);
}

void CReportGrid::SetColumnGap(int column, int on)
{
    ReportArraySet(m_columnGap, column, on ? 1 : 0);
}

void CReportGrid::SetRowGap(int row, int on)
{
    ReportArraySet(m_rowGap, row, on ? 1 : 0);
}

int CReportGrid::HasColumnGap(int column) const
{
    return ReportArrayAt(m_columnGap, column);
}

int CReportGrid::HasRowGap(int row) const
{
    return ReportArrayAt(m_rowGap, row);
}

// A quarter of the average character width in whole units, so 11 gives 2. The value is kept once
// it is at least 1; below that it is worked out again at each call. Without a device or font the
// gap is 0.
int CReportGrid::GetGapWidth()
{
    if (m_gapWidth >= 1)
        return m_gapWidth;
    if (!m_dc || !m_normalFont)
        return 0;
    m_gapWidth = AverageCharWidth(m_normalFont) / 4;
    return m_gapWidth;
}

// Adds up the gaps among the page's columns by the same rule as GetCellRect, so a change to one
// has to be made in the other.
int CReportGrid::GetColumnGapsWidth()
{
    int width = 0;
    int lastWasColumn = 0;
    for (int column = m_firstColumn; column <= m_lastColumn; ++column) {
        const int visible = IsColumnVisible(column);
        // A gap counts if a shown column came since the last gap or this column is itself shown.
        // With gaps on hidden columns 2 and 3 after a shown column 1, only the first counts. The
        // page's last column adds none.
        if (HasColumnGap(column) && column < m_lastColumn) {
            if (lastWasColumn || visible)
                width += GetGapWidth();
            lastWasColumn = 0;
        }
        if (visible)
            lastWasColumn = 1;
    }
    return width;
}

// --- spans -----------------------------------------------------------------------

void CReportGrid::MergeCells(int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    // A block that is not wholly inside the table is ignored, not cut down to fit.
    if (firstRow < 0 || firstColumn < 0 || lastRow < 0 || lastColumn < 0)
        return;
    if (firstColumn >= GetColumnCount() || lastColumn >= GetColumnCount() || firstRow >= GetRowCount() ||
        lastRow >= GetRowCount())
        return;
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column) {
            SCellInfo* cell = GetCell(row, column);
            if (!cell)
                continue;
            // The flags say in which directions the block goes on from this cell. For rows 3 to 4
            // and columns 1 to 2, cell (3, 1) gets down and right, and cell (4, 2) gets up and
            // left.
            int flags = 0;
            if (row > firstRow)
                flags |= REPORT_SPAN_UP;
            if (row < lastRow)
                flags |= REPORT_SPAN_DOWN;
            if (column > firstColumn)
                flags |= REPORT_SPAN_LEFT;
            if (column < lastColumn)
                flags |= REPORT_SPAN_RIGHT;
            // Earlier flags are replaced, so merging a block of one cell clears that cell's flags.
            // Cells outside the block keep theirs, even if they belonged to an older block that
            // overlaps it.
            cell->spanFlags = flags;
        }
}

void CReportGrid::MergeMarkedRunsInRow(int row, int firstColumn, int lastColumn)
{
    int runStart = -1;
    int runEnd = -1;
    int runCount = 0;
    // A single marked cell is not a run and keeps its flags; either way the run is reset for the
    // next one.
    auto closeRun = [&] {
        if (runCount >= 2)
            MergeCells(row, runStart, row, runEnd);
        runStart = runEnd = -1;
        runCount = 0;
    };
    for (int column = firstColumn; column <= lastColumn; ++column) {
        // A hidden column neither ends nor lengthens a run. With 1, 2 and 4 marked and 3 hidden,
        // columns 1 to 4 are merged, 3 included.
        if (!IsColumnVisible(column))
            continue;
        const SCellInfo* cell = GetCell(row, column);
        if (cell && (cell->styleFlags & REPORT_STYLE_MERGE_MARK)) {
            if (runCount == 0)
                runStart = column;
            runEnd = column;
            ++runCount;
        } else {
            closeRun();
        }
    }
    // Closes a run that reaches the last column, which no unmarked cell has ended.
    closeRun();
}

// The same search down a column: hidden rows are passed over, and at least two marked rows make a
// block.
void CReportGrid::MergeMarkedRunsInColumn(int column, int firstRow, int lastRow)
{
    int runStart = -1;
    int runEnd = -1;
    int runCount = 0;
    auto closeRun = [&] {
        if (runCount >= 2)
            MergeCells(runStart, column, runEnd, column);
        runStart = runEnd = -1;
        runCount = 0;
    };
    for (int row = firstRow; row <= lastRow; ++row) {
        if (!IsRowVisible(row))
            continue;
        const SCellInfo* cell = GetCell(row, column);
        if (cell && (cell->styleFlags & REPORT_STYLE_MERGE_MARK)) {
            if (runCount == 0)
                runStart = row;
            runEnd = row;
            ++runCount;
        } else {
            closeRun();
        }
    }
    // Needed for a run that goes on to the last row.
    closeRun();
}

// Finds the full block in the table, regardless of pages. It walks along the cell's own row and
// column only, which suffices for the rectangular blocks MergeCells makes.
void CReportGrid::GetSpan(int row, int column, int& firstRow, int& lastRow, int& firstColumn, int& lastColumn)
{
    firstRow = lastRow = row;
    firstColumn = lastColumn = column;
    // A missing cell has no flags, which ends the walk.
    auto flags = [this](int r, int c) {
        const SCellInfo* cell = GetCell(r, c);
        return cell ? cell->spanFlags : 0;
    };
    while (firstRow > 0 && (flags(firstRow, column) & REPORT_SPAN_UP))
        --firstRow;
    while (lastRow < GetRowCount() - 1 && (flags(lastRow, column) & REPORT_SPAN_DOWN))
        ++lastRow;
    while (firstColumn > 0 && (flags(row, firstColumn) & REPORT_SPAN_LEFT))
        --firstColumn;
    while (lastColumn < GetColumnCount() - 1 && (flags(row, lastColumn) & REPORT_SPAN_RIGHT))
        ++lastColumn;
}

void CReportGrid::GetSpanOnPage(int row, int column, int& firstRow, int& lastRow, int& firstColumn, int& lastColumn)
{
    firstRow = lastRow = row;
    firstColumn = lastColumn = column;
    auto flags = [this](int r, int c) {
        const SCellInfo* cell = GetCell(r, c);
        return cell ? cell->spanFlags : 0;
    };
    // Going up stops at the page's first row, except into repeated header rows. With headers 0 and
    // 1 repeated and a page starting at row 10, row 1 of a block over both still reaches row 0.
    while (firstRow > 0 && (flags(firstRow, column) & REPORT_SPAN_UP)) {
        const int above = firstRow - 1;
        if (above < m_firstRow && !(m_repeatHeaderRows && above < m_headerRowCount))
            break;
        firstRow = above;
    }
    // Depends on m_lastRow, and the walk to the right on m_lastColumn; FitPage sets both only at
    // its end.
    while (lastRow < m_lastRow && (flags(lastRow, column) & REPORT_SPAN_DOWN))
        ++lastRow;
    while (firstColumn > 0 && (flags(row, firstColumn) & REPORT_SPAN_LEFT))
        --firstColumn;
    while (lastColumn < m_lastColumn && (flags(row, lastColumn) & REPORT_SPAN_RIGHT))
        ++lastColumn;
    // The left walk runs to the block's true start and is then cut to the page: a block over
    // columns 3 to 7 on a page starting at 5 begins at 5. A start in a repeated column 0 is kept.
    if (firstColumn < m_firstColumn && !(m_repeatFirstColumn && firstColumn == 0))
        firstColumn = m_firstColumn;
}

// Moves the given cell to the top left of its block, leaving it in place if it is not merged. It
// goes left first and then up in the column reached.
void CReportGrid::GetSpanOrigin(int& row, int& column)
{
    auto flags = [this](int r, int c) {
        const SCellInfo* cell = GetCell(r, c);
        return cell ? cell->spanFlags : 0;
    };
    while (column > 0 && (flags(row, column) & REPORT_SPAN_LEFT))
        --column;
    while (row > 0 && (flags(row, column) & REPORT_SPAN_UP))
        --row;
}

// --- layout and pages ------------------------------------------------------------

void CReportGrid::GetCellRect(RECT* out, int row, int column, int wholeSpan)
{
    if (!out)
        return;
    CRect rect;
    int firstRow = row;
    int lastRow = row;
    int firstColumn = column;
    int lastColumn = column;
    if (wholeSpan)
        GetSpanOnPage(row, column, firstRow, lastRow, firstColumn, lastColumn);

    // Rows: the page's rows above the block give the top, the block's rows
    // its height; a gap counts after a shown row or on a shown row, once.
    int y = 0;
    int lastWasRow = 0;
    auto walkRows = [&](int from, int to) {
        for (int i = from; i <= to; ++i) {
            const int visible = IsRowVisible(i);
            // The gap comes before the row's own height, and the block's last row adds none.
            // Clearing lastWasRow makes several hidden rows with gaps count as one.
            if (HasRowGap(i) && i < lastRow) {
                if (lastWasRow || visible)
                    y += GetGapWidth();
                lastWasRow = 0;
            }
            if (visible) {
                y += GetRowHeight(i);
                lastWasRow = 1;
            }
        }
    };
    // Two walks share y: the first gives the top, the second goes on from there to the bottom.
    // With a page from row 0, rows 20 high, a gap of 3 and row 1 hidden with a gap, row 2 lies
    // from 23 to 43. A header row above the page's first row makes this walk empty, so its top is
    // 0 for now.
    walkRows(m_firstRow, firstRow - 1);
    rect.top = y;
    walkRows(firstRow, lastRow);
    rect.bottom = y;

    int x = 0;
    int lastWasColumn = 0;
    auto walkColumns = [&](int from, int to) {
        for (int i = from; i <= to; ++i) {
            const int visible = IsColumnVisible(i);
            if (HasColumnGap(i) && i < lastColumn) {
                if (lastWasColumn || visible)
                    x += GetGapWidth();
                lastWasColumn = 0;
            }
            // Columns before the page's first one take no width, except a repeated column 0.
            if (visible && (i >= m_firstColumn || (i == 0 && m_repeatFirstColumn))) {
                x += GetColumnWidth(i);
                lastWasColumn = 1;
            }
        }
    };
    walkColumns(m_firstColumn, firstColumn - 1);
    rect.left = x;
    walkColumns(firstColumn, lastColumn);
    rect.right = x;

    // On later pages the repeated column stands at the left edge and pushes the others right by
    // its width. With column 0 at 80 wide and a page starting at column 5, that column begins at
    // 80. Blocks starting in column 0 are not moved.
    if (m_repeatFirstColumn && m_firstColumn > 0 && firstColumn > 0 && lastColumn > 0)
        rect.OffsetRect(IsColumnVisible(0) ? GetColumnWidth(0) : 0, 0);

    if (m_repeatHeaderRows) {
        // Applies once the page starts past the headers; on the first page they are walked like
        // other rows. With headers 20 and 15 high and a page from row 10, row 1 is moved down by
        // 20 and row 10 by 35.
        if (m_firstRow >= m_headerRowCount && row < m_headerRowCount) {
            int above = 0;
            for (int i = 0; i < firstRow; ++i)
                above += IsRowVisible(i) ? GetRowHeight(i) : 0;
            rect.OffsetRect(0, above);
        } else if (m_firstRow >= m_headerRowCount && row >= m_headerRowCount) {
            int headers = 0;
            for (int i = 0; i < m_headerRowCount && i < GetRowCount(); ++i)
                headers += IsRowVisible(i) ? GetRowHeight(i) : 0;
            rect.OffsetRect(0, headers);
        }
    }
    // Up to here the rectangle is relative to the table. The left and top of m_tableRect place it,
    // so they have to be set before any cell is measured.
    rect.OffsetRect(m_tableRect.left, m_tableRect.top);
    *out = rect;
}

void CReportGrid::UpdateTableRect()
{
    // Set first because GetCellRect places cells from this rectangle's corner; a stale corner
    // would carry over into the new one.
    m_tableRect = m_pageArea;
    CRect first;
    CRect last;
    // The table spans from its first to its last cell on the page; repeated headers move the first
    // cell to row 0 or column 0.
    GetCellRect(&first, m_repeatHeaderRows ? 0 : m_firstRow, m_repeatFirstColumn ? 0 : m_firstColumn, FALSE);
    GetCellRect(&last, m_lastRow, m_lastColumn, FALSE);
    m_tableRect.SetRect(first.left, first.top, last.right, last.bottom);
}

// Works out how many columns and rows fit from m_firstRow and m_firstColumn, which the caller sets
// for each page, and stores the last ones and the table's rectangle.
void CReportGrid::FitPage(int breakAtGroups)
{
    m_tableRect = m_pageArea;
    const int availableWidth = m_pageArea.Width();
    const int availableHeight = m_pageArea.Height();
    CRect origin;
    GetCellRect(&origin, m_repeatHeaderRows ? 0 : m_firstRow, m_repeatFirstColumn ? 0 : m_firstColumn, TRUE);

    // Starting at the first column means the page takes at least that one, even if it is wider
    // than the area, so the last column never lies before the first.
    int lastColumn = m_firstColumn;
    int usedWidth = 0;
    for (int column = m_firstColumn; column < GetColumnCount(); ++column) {
        if (!IsColumnVisible(column))
            continue;
        CRect cell;
        // Measured without spans, since those are cut at m_lastColumn, which is not yet set for
        // this page.
        GetCellRect(&cell, 0, column, FALSE);
        // Counted from the table's left edge, so gaps and a repeated first column are included.
        // With an area of 250 and columns of 100, the third would need 300 and the page ends after
        // the second.
        const int needed = cell.right - origin.left;
        if (needed > availableWidth)
            break;
        usedWidth = needed;
        lastColumn = column;
    }

    if (breakAtGroups && lastColumn != GetLastVisibleColumn()) {
        bool keep = false;
        // Looks at the hidden columns right after the break. If one of them carries a gap before
        // the next shown column, the page already ends at a group's end and stays as it is.
        for (int column = lastColumn + 1; column < GetColumnCount(); ++column) {
            if (IsColumnVisible(column))
                break;
            if (HasColumnGap(column)) {
                keep = true;
                break;
            }
        }
        if (!keep) {
            // Back to the nearest group mark on this page; with none the page
            // keeps what fits, so that paging always moves on.
            for (int column = lastColumn; column >= m_firstColumn; --column)
                if (HasColumnGap(column)) {
                    // If the last fitting column has the mark itself, nothing changes. If columns
                    // up to 7 fit and the nearest mark is on 5, the page ends at 5 and its width
                    // is measured again there.
                    if (column != lastColumn) {
                        CRect cell;
                        GetCellRect(&cell, 0, column, FALSE);
                        usedWidth = cell.right - origin.left;
                        lastColumn = column;
                    }
                    break;
                }
        }
    }

    // Rows follow the same fitting rule as columns but without group breaks. Repeated header rows
    // take up room too, since GetCellRect moves the body rows down by their height.
    int lastRow = m_firstRow;
    int usedHeight = 0;
    for (int row = m_firstRow; row < GetRowCount(); ++row) {
        if (!IsRowVisible(row))
            continue;
        CRect cell;
        GetCellRect(&cell, row, 0, FALSE);
        const int needed = cell.bottom - origin.top;
        if (needed > availableHeight)
            break;
        usedHeight = needed;
        lastRow = row;
    }

    m_tableRect.right = m_pageArea.left + usedWidth;
    m_tableRect.bottom = m_pageArea.top + usedHeight;
    // Stored only now, after all the measuring that had to do without them.
    m_lastRow = lastRow;
    m_lastColumn = lastColumn;
}

// Needs the page's columns and m_tableRect to be current, as after FitPage or UpdateTableRect: the
// scale is the target over the table's present width.
void CReportGrid::ScaleColumnsToWidth(int width)
{
    // Gaps keep their width, so only what remains is shared among the columns.
    const int target = width - GetColumnGapsWidth();
    const int current = m_tableRect.Width();
    // An empty table has nothing to scale, and the width is a divisor below.
    if (current <= 0)
        return;
    const int lastVisible = GetLastVisibleColumn();
    std::vector<std::pair<int, int>> widths;
    int sum = 0;
    for (int column = m_firstColumn; column <= m_lastColumn && column < GetColumnCount(); ++column) {
        if (!IsColumnVisible(column))
            continue;
        // Adding 0.5 rounds to the nearest unit. Three columns of 100 scaled from 300 to 400 come
        // to 133 each, 399 in all.
        int scaled = static_cast<int>(static_cast<double>(GetColumnWidth(column)) * target / current + 0.5);
        sum += scaled;
        // The table's last shown column takes the rounding rest, here 134, so the sum meets the
        // target exactly. On a page that does not hold that column no such correction is made.
        if (column == lastVisible)
            scaled += target - sum;
        widths.emplace_back(column, scaled);
    }
    // The new widths are set only after all have been computed, so each is scaled from the widths
    // as they were.
    for (const auto& [column, scaled] : widths)
        SetColumnWidth(column, scaled, FALSE);
    // The stored rectangle still has the old width, so it is measured again from the new columns.
    UpdateTableRect();
}
