// Range brackets, chains of points and maximum spreads over a report table.
#include "kalvix/controls/ui/grids/range_report_grid.h"

#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The cast drops the fraction, so callers add 0.5 first to round: a row height of 18 gives 18 *
// 0.2 + 0.5 = 4.1, a radius of 4.
int RangeTruncated(double value)
{
    return static_cast<int>(value);
}

// The outline comes from whatever pen is selected, here the records' black pen. The old brush goes
// back before the local one is destroyed, since a GDI object must not be deleted while it is
// selected.
void RangeDot(CDC* dc, int x, int y, int r, COLORREF fill)
{
    CBrush brush(fill);
    CBrush* old = dc->SelectObject(&brush);
    dc->Ellipse(x - r, y - r, x + r, y + r);
    dc->SelectObject(old);
}

void RangeTriangle(CDC* dc, const POINT (&points)[3])
{
    CBrush brush(RGB(0, 0, 0));
    CBrush* old = dc->SelectObject(&brush);
    dc->Polygon(points, 3);
    dc->SelectObject(old);
}

// The text right-aligned in the rectangle, centred vertically on its
// height.
void RangeLabel(CDC* dc, const CString& text, CRect rect)
{
    CRect measured(0, 0, 0, 0);
    // DT_CALCRECT only measures: it fills the rectangle with the text's size and draws nothing.
    dc->DrawText(text, &measured, DT_CALCRECT);
    // Only top and bottom change, so DT_RIGHT still aligns to the caller's right edge. A rectangle
    // from 100 to 140 with text 16 high gives middle 120, top 112 and bottom 128.
    const int middle = (rect.top + rect.bottom) / 2;
    rect.top = middle - measured.Height() / 2;
    rect.bottom = rect.top + measured.Height();
    dc->DrawText(text, &rect, DT_RIGHT);
}

} // namespace

CRangeReportGrid::CRangeReportGrid(CDC* dc) : CReportGrid(dc) {}

CRangeReportGrid::~CRangeReportGrid() = default;

// The second end comes before the first in the argument list, so check the order at each call.
// Rows, columns and offsets are stored unchecked; the drawing code decides what falls on the page.
void CRangeReportGrid::AddRange(int baseRow, int baseColumn, int secondOffset, const CString& secondLabel,
                                int firstOffset, const CString& firstLabel, int chain, const CString& chainLabel,
                                const std::vector<int>* filledPoints, const std::vector<int>* openPoints,
                                int arrowEnds)
{
    auto record = std::make_unique<CRangeCellInfo>();
    record->baseRow = baseRow;
    record->baseColumn = baseColumn;
    record->secondOffset = secondOffset;
    record->secondLabel = secondLabel;
    record->firstOffset = firstOffset;
    record->firstLabel = firstLabel;
    record->chain = chain;
    record->chainLabel = chainLabel;
    // A null list leaves the record's own list empty, and the chain drawing accepts empty lists.
    if (filledPoints)
        record->filledPoints = *filledPoints;
    if (openPoints)
        record->openPoints = *openPoints;
    record->arrowEnds = arrowEnds;
    m_ranges.push_back(std::move(record));
}

void CRangeReportGrid::Draw()
{
    DrawTableAndRecords();
}

void CRangeReportGrid::DrawTableAndRecords()
{
    // The table goes first, because its cells would otherwise be painted over the marks.
    CReportGrid::Draw();
    if (!m_dc)
        return;
    // Without a normal font the device keeps its current one, and the null oldFont then skips the
    // restore at the end.
    CFont* oldFont = m_normalFont ? m_dc->SelectObject(m_normalFont) : nullptr;
    const int oldMode = m_dc->SetBkMode(TRANSPARENT);
    // One pen serves all the records; code that selects another while drawing a record has to put
    // this one back before the next.
    CPen pen(PS_SOLID, m_lineWidth, RGB(0, 0, 0));
    CPen* oldPen = m_dc->SelectObject(&pen);
    for (const auto& record : m_ranges)
        DrawRecord(*record);
    // The pen is a local, so it must leave the device before the function ends and destroys it.
    m_dc->SelectObject(oldPen);
    m_dc->SetBkMode(oldMode);
    if (oldFont)
        m_dc->SelectObject(oldFont);
}

// Called once per record with font, pen and background mode already set. A derived grid that
// overrides it replaces both forms, range and chain.
void CRangeReportGrid::DrawRecord(const CRangeCellInfo& record)
{
    if (record.chain)
        DrawChain(record);
    else
        DrawRange(record);
}

// A fifth of the row's height, rounded. A row outside the table has height 0 and so gives radius
// 0.
int CRangeReportGrid::DotRadius(int baseRow) const
{
    return RangeTruncated(GetRowHeight(baseRow) * 0.2 + 0.5);
}

CRangeReportGrid::SBracketColumn CRangeReportGrid::BracketColumn(const CRangeCellInfo& record)
{
    SBracketColumn column;
    column.radius = DotRadius(record.baseRow);
    column.averageWidth = AverageCharWidth(m_normalFont);
    // The whole span is asked for, so in a merged cell the positions are fractions of the merged
    // width as far as it lies on the page.
    GetCellRect(&column.cell, record.baseRow, record.baseColumn, TRUE);
    // The dot stands at one eighth of the width and the bracket at three eighths: a cell from 200,
    // 80 wide, gives 210 and 230.
    column.dotX = column.cell.left + RangeTruncated(0.125 * column.cell.Width() + 0.5);
    column.bracketX = column.cell.left + RangeTruncated(0.375 * column.cell.Width() + 0.5);
    return column;
}

CRect CRangeReportGrid::EndRowRect(int row, const CRect& column, int& y)
{
    CRect first;
    CRect last;
    // Column 0 serves for the vertical extent only; left and right are replaced by those of the
    // record's column below.
    GetCellRect(&first, m_firstRow, 0, FALSE);
    GetCellRect(&last, m_lastRow, 0, FALSE);
    CRect rect;
    // A row beyond the page borrows the nearest page row. With page rows 10 to 19, row 25 gets the
    // rectangle of row 19, and y is its middle.
    if (row < m_firstRow)
        rect = first;
    else if (row > m_lastRow)
        rect = last;
    else
        GetCellRect(&rect, row, 0, FALSE);
    rect.left = column.left;
    rect.right = column.right;
    const int low = (first.top + first.bottom) / 2;
    const int high = (last.top + last.bottom) / 2;
    // std::clamp needs its lower bound not above its upper one; the inner max guarantees that.
    y = std::clamp((rect.top + rect.bottom) / 2, low, std::max(low, high));
    return rect;
}

void CRangeReportGrid::DrawRange(const CRangeCellInfo& record)
{
    // Nothing is drawn for a hidden column, for one on another page, or when both ends are the
    // same row.
    if (!IsColumnVisible(record.baseColumn) || !IsColumnOnPage(record.baseColumn) ||
        record.firstOffset == record.secondOffset)
        return;
    const SBracketColumn column = BracketColumn(record);
    const CRect& cell = column.cell;
    const int r = column.radius;
    const int a = column.averageWidth;
    const int dotX = column.dotX;
    const int bracketX = column.bracketX;

    // Range offsets count from 1: with base row 4, offsets 1 and 3 mean rows 4 and 6. The points
    // of a chain count from 0 instead.
    const int firstRow = record.baseRow + record.firstOffset - 1;
    const int secondRow = record.baseRow + record.secondOffset - 1;
    int firstY = 0;
    int secondY = 0;
    const CRect firstRect = EndRowRect(firstRow, cell, firstY);
    const CRect secondRect = EndRowRect(secondRow, cell, secondY);
    // The rectangle is taken by value, so pulling its right edge in by one average character keeps
    // the label off the cell border without changing the caller's copy.
    auto drawEnd = [&](const CString& label, CRect rect, int y) {
        rect.right -= a;
        RangeLabel(m_dc, label, rect);
        RangeDot(m_dc, dotX, y, r, RGB(0, 0, 0));
    };

    // An end on this page gets its label, dot and a stub to the bracket. An end elsewhere only
    // sets the start of the vertical line at the page's edge row, which shows that the range goes
    // on.
    if (IsRowOnPage(firstRow)) {
        drawEnd(record.firstLabel, firstRect, firstY);
        m_dc->MoveTo(dotX, firstY);
        m_dc->LineTo(bracketX, firstY);
    } else {
        m_dc->MoveTo(bracketX, firstY);
    }
    // Continues from the current position, which both branches above leave at (bracketX, firstY).
    // A drawing call that moves the position must not come between them.
    m_dc->LineTo(bracketX, secondY);
    if (IsRowOnPage(secondRow)) {
        m_dc->LineTo(dotX, secondY);
        drawEnd(record.secondLabel, secondRect, secondY);
    }
}

void CRangeReportGrid::DrawChain(const CRangeCellInfo& record)
{
    if (!IsColumnVisible(record.baseColumn) || !IsColumnOnPage(record.baseColumn))
        return;
    const SBracketColumn column = BracketColumn(record);
    const CRect& cell = column.cell;
    const int r = column.radius;
    const int dotX = column.dotX;
    const int bracketX = column.bracketX;

    // Draws one list of points as dots with stubs, joined along the bracket line in list order.
    auto drawPoints = [&](const std::vector<int>& offsets, COLORREF fill) {
        int previousY = 0;
        for (size_t i = 0; i < offsets.size(); ++i) {
            // Offsets are added directly: with base row 4, offset 0 is row 4 itself.
            const int row = record.baseRow + offsets[i];
            int y = 0;
            EndRowRect(row, cell, y);
            if (IsRowOnPage(row)) {
                RangeDot(m_dc, dotX, y, r, fill);
                // The stub starts at the dot's right edge, so it does not cross the white inside
                // of an open dot.
                m_dc->MoveTo(dotX + r, y);
                m_dc->LineTo(bracketX, y);
            } else {
                m_dc->MoveTo(bracketX, y);
            }
            // The link is drawn even when either point is off the page. Its y is then held to the
            // page's first or last row, so the line runs on to the edge.
            if (i > 0) {
                m_dc->MoveTo(bracketX, y);
                m_dc->LineTo(bracketX, previousY);
            }
            previousY = y;
        }
    };
    // Open points go first so that filled dots cover those on the same rows; if the lists are
    // equal, the open pass would be covered entirely and is left out.
    if (record.openPoints != record.filledPoints)
        drawPoints(record.openPoints, RGB(255, 255, 255));
    drawPoints(record.filledPoints, RGB(0, 0, 0));

    // Without filled points there is no label, and min_element and back() below need a list that
    // is not empty.
    if (record.filledPoints.empty())
        return;
    // The label stands at the topmost filled point but prints only on the page holding the last
    // one in list order. With base row 4 and points 0, 5 and 12, the rows are 4, 9 and 16; on a
    // page of rows 10 to 19 the label moves to row 10.
    const int topRow = record.baseRow + *std::min_element(record.filledPoints.begin(), record.filledPoints.end());
    const int lastRow = record.baseRow + record.filledPoints.back();
    if (!IsRowOnPage(lastRow))
        return;
    int y = 0;
    CRect label = EndRowRect(topRow, cell, y);
    label.left = bracketX;
    label.right = cell.right - column.averageWidth;
    RangeLabel(m_dc, record.chainLabel, label);
}

CMaxSpreadReportGrid::CMaxSpreadReportGrid(CDC* dc) : CRangeReportGrid(dc) {}

// Draws every record as a horizontal mark along its base row, without looking at the chain flag.
void CMaxSpreadReportGrid::DrawRecord(const CRangeCellInfo& record)
{
    if (!IsRowVisible(record.baseRow))
        return;
    const int r = DotRadius(record.baseRow);
    CRect cell;
    GetCellRect(&cell, record.baseRow, record.baseColumn, TRUE);
    CRect pageLeft;
    CRect pageRight;
    // Row 1 is arbitrary here: only the left and right edges of these two rectangles are used, and
    // they depend on the columns alone.
    GetCellRect(&pageLeft, 1, m_firstColumn, FALSE);
    GetCellRect(&pageRight, 1, m_lastColumn, FALSE);

    // Gives an end's rectangle and its point on the line. For a column past the page, the
    // rectangle lies one column width outside and the point is held to the edge: a last column
    // from 400 to 460 gives 460 to 520, whose centre 490 becomes 460.
    auto endPoint = [&](int column) {
        CRect rect;
        if (column > m_lastColumn) {
            rect = pageRight;
            rect.OffsetRect(pageRight.Width(), 0);
            rect.top = cell.top;
            rect.bottom = cell.bottom;
        } else if (column < m_firstColumn) {
            rect = pageLeft;
            rect.OffsetRect(-pageLeft.Width(), 0);
            rect.top = cell.top;
            rect.bottom = cell.bottom;
        } else {
            GetCellRect(&rect, record.baseRow, column, FALSE);
        }
        CPoint point = rect.CenterPoint();
        point.x = std::clamp(static_cast<int>(point.x), static_cast<int>(pageLeft.left),
                             std::max(static_cast<int>(pageLeft.left), static_cast<int>(pageRight.right)));
        return std::make_pair(rect, point);
    };
    // Offsets count from 1 along the row: base column 3 with offsets 1 and 4 gives columns 3 and
    // 6.
    const int firstColumn = record.baseColumn + record.firstOffset - 1;
    const int secondColumn = record.baseColumn + record.secondOffset - 1;
    const auto [firstRect, first] = endPoint(firstColumn);
    const auto [secondRect, second] = endPoint(secondColumn);

    // Stays the label's position when both ends share a column or no column edge comes close
    // enough to the middle.
    int labelX = cell.CenterPoint().x;
    if (firstColumn != secondColumn) {
        const int middle = (first.x + second.x) / 2;
        const bool firstSmaller = firstColumn < secondColumn;
        const int low = firstSmaller ? firstColumn : secondColumn;
        const int high = firstSmaller ? secondColumn : firstColumn;
        int boundary = (firstSmaller ? firstRect : secondRect).left;
        // Only an edge nearer to the middle than the base cell's width is taken. The strict
        // comparison keeps the leftmost of two equally near edges.
        int bestDistance = cell.Width();
        auto tryBoundary = [&](int x) {
            const int distance = std::abs(x - middle);
            if (distance < bestDistance) {
                bestDistance = distance;
                labelX = x;
            }
        };
        tryBoundary(boundary);
        // Looks for the column edge nearest the middle of the line. With columns 3 to 6 each 60
        // wide from x = 200 and no gaps, the middle is (230 + 410) / 2 = 320, and the edge at 320
        // wins.
        for (int column = std::max(low, m_firstColumn); column <= std::min(high, m_lastColumn); ++column) {
            if (!IsColumnVisible(column))
                continue;
            boundary += GetColumnWidth(column);
            tryBoundary(boundary);
        }
    }

    // The line goes before the end marks, so that their fill covers its ends.
    m_dc->MoveTo(first);
    m_dc->LineTo(second);

    auto onPage = [this](int column) { return IsColumnOnPage(column); };
    // The second end's triangle points left and the first end's points right; without arrows the
    // second dot is white and the first black. An end beyond the page gets no mark, as its point
    // is only the page's edge.
    if (record.arrowEnds) {
        if (onPage(secondColumn)) {
            const POINT left[3] = {{second.x, second.y - r}, {second.x, second.y + r}, {second.x - r, second.y}};
            RangeTriangle(m_dc, left);
        }
        if (onPage(firstColumn)) {
            const POINT right[3] = {{first.x, first.y - r}, {first.x + r, first.y}, {first.x, first.y + r}};
            RangeTriangle(m_dc, right);
        }
    } else {
        if (onPage(secondColumn))
            RangeDot(m_dc, second.x, second.y, r, RGB(255, 255, 255));
        if (onPage(firstColumn))
            RangeDot(m_dc, first.x, first.y, r, RGB(0, 0, 0));
    }

    // No value is printed when both ends lie off the same side of the page or the page has a
    // single column.
    const bool bothRight = firstColumn > m_lastColumn && secondColumn > m_lastColumn;
    const bool bothLeft = firstColumn < m_firstColumn && secondColumn < m_firstColumn;
    if (bothRight || bothLeft || m_lastColumn <= m_firstColumn)
        return;
    // The mark's value: the text at its far end (the spread at the hottest
    // probe, the lag at the last to arrive, the capability over them all),
    // else the one at its start.
    const CString& text = record.secondLabel.IsEmpty() ? record.firstLabel : record.secondLabel;
    CRect measured(0, 0, 0, 0);
    m_dc->DrawText(text, &measured, DT_CALCRECT);
    // Centred on labelX and on the line: text of 40 by 16 at x = 320, y = 100 fills 300 to 340 and
    // 92 to 108.
    CRect label(labelX - measured.Width() / 2, second.y - measured.Height() / 2, 0, 0);
    label.right = label.left + measured.Width();
    label.bottom = label.top + measured.Height();
    // A mark that goes on beyond the page's columns (a table cut into bands)
    // prints its value in every band it crosses, moved off the page's edge
    // when it would cross it.
    if (!onPage(firstColumn) || !onPage(secondColumn)) {
        if (label.left < pageLeft.left && label.Width() <= pageRight.right - pageLeft.left)
            label.OffsetRect(pageLeft.left - label.left, 0);
        else if (label.right > pageRight.right && label.Width() <= pageRight.right - pageLeft.left)
            label.OffsetRect(pageRight.right - label.right, 0);
    }
    // A label that still crosses the page's edge is left out. Only marks that run beyond the page
    // were moved above, and only if the text fits the page's width.
    if (label.left < pageLeft.left || label.right > pageRight.right)
        return;
    // A white box hides the line behind the text. Its pen is white too, as the records' pen would
    // draw a black frame.
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    CBrush whiteBrush(RGB(255, 255, 255));
    CPen* oldPen = m_dc->SelectObject(&white);
    CBrush* oldBrush = m_dc->SelectObject(&whiteBrush);
    m_dc->Rectangle(&label);
    // Both objects are locals, and the next record expects the shared black pen to be selected
    // again.
    m_dc->SelectObject(oldBrush);
    m_dc->SelectObject(oldPen);
    m_dc->DrawText(text, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

COffsetsReportGrid::COffsetsReportGrid(CDC* dc) : CReportGrid(dc) {}
