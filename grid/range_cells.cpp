/*
 * Draws two kinds of range bar in a covered cell, one down its rows and one across its columns.
 * Both take row or column numbers counted from 1 at the cell itself, turn them into grid positions
 * and draw no bar when those do not fit the covered block. The vertical cell leaves the checks and
 * marker positions to GetMarkerPositions, and its Draw turns the result into markers, spine and
 * labels. The horizontal cell does it all in Draw, adding up column widths.
 */
#include "grid/range_cells.h"

#include "grid/cell_routines.h"
#include "grid/grid.h"
#include "kalvix/foundation/units/locale_formatter.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <algorithm>
#include <cstdlib>

GRID_IMPLEMENT_CONTROL(CGXRangeCell, CGXStatic)
GRID_IMPLEMENT_CONTROL(CGXHorzRangeCell, CGXStatic)

namespace {
double RangeValueOf(const CGXStyle& style, WORD id)
{
    return style.GetIncludeUserAttribute(id) ? std::strtod(style.GetUserAttribute(id), nullptr) : 0.0;
}
} // namespace

// --- vertical range ----------------------------------------------------------------------------------

std::vector<ROWCOL> CGXRangeCell::SetupRowArray(const CString& text, bool list)
{
    std::vector<ROWCOL> rows;
    // Without the list flag the result has exactly one entry. With it, "2,4" gives 2 and 4, and
    // empty text gives an empty vector, which the caller has to check before it reads the first
    // entry.
    if (!list) {
        rows.push_back(static_cast<ROWCOL>(TextToInt(text)));
        return rows;
    }
    CString item;
    for (int i = 1; GetListItem(text, i, item); ++i)
        rows.push_back(static_cast<ROWCOL>(TextToInt(item)));
    return rows;
}

void CGXRangeCell::OffsetRows(std::vector<ROWCOL>& rows, ROWCOL offset)
{
    for (ROWCOL& r : rows)
        r += offset;
}

// Turns each listed row into a y by counting the visible rows above it. Both vectors are emptied
// first and again on a late failure, so they hold positions only on TRUE. The pitch is written
// only once the early checks pass, so it must not be used after FALSE.
BOOL CGXRangeCell::GetMarkerPositions(const CRect& rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
                                      std::vector<int>& minimumYs, std::vector<int>& maximumYs, int& pitch) const
{
    minimumYs.clear();
    maximumYs.clear();
    if (!m_pGrid)
        return FALSE;
    const int mode = style.GetIncludeValue() ? TextToInt(style.GetValue()) : 0;
    const bool lists = (mode & GX_RANGE_ROW_LISTS) != 0;
    std::vector<ROWCOL> minimum = SetupRowArray(style.GetUserAttribute(GX_UA_RANGE_MIN_ROWS), lists);
    std::vector<ROWCOL> maximum = SetupRowArray(style.GetUserAttribute(GX_UA_RANGE_MAX_ROWS), lists);
    if (minimum.empty() || maximum.empty() || minimum[0] == 0 || maximum[0] == 0)
        return FALSE;
    // Entry 1 is the cell's own row: with the cell in row 5, an entry of 3 becomes 3 + 4 = row 7.
    OffsetRows(minimum, row - 1);
    OffsetRows(maximum, row - 1);
    CGXRange covered;
    if (!m_pGrid->GetCoveredCellsRowCol(row, col, covered))
        return FALSE;
    const ROWCOL n = covered.bottom - covered.top + 1;
    if (n <= 1)
        return FALSE;
    int visible = 0;
    for (ROWCOL r = covered.top; r <= covered.bottom; ++r)
        visible += m_pGrid->IsRowHidden(r) ? 0 : 1;
    // A single pair needs two different rows to span. Lists with equal first rows are let through,
    // since later entries can still differ.
    if (visible < 2 || (!lists && minimum[0] == maximum[0]))
        return FALSE;
    pitch = rect.Height() / visible;
    // Only rows of the covered block carry a marker: a row beyond it would
    // be drawn outside the cell.
    auto place = [&](const std::vector<ROWCOL>& rows, std::vector<int>& ys) {
        for (ROWCOL r : rows) {
            if (r < row || r >= row + n)
                return false;
            int hidden = 0;
            // Hidden rows take no height, so they are left out of the distance: with the cell in
            // row 5 and row 6 hidden, row 7 lies at top + (7 - 5 - 1) * pitch, one pitch down.
            for (ROWCOL k = row; k <= r; ++k)
                hidden += m_pGrid->IsRowHidden(k) ? 1 : 0;
            ys.push_back(std::max(0, rect.top + static_cast<int>(r - row - static_cast<ROWCOL>(hidden)) * pitch));
        }
        return true;
    };
    if (!place(minimum, minimumYs) || !place(maximum, maximumYs)) {
        minimumYs.clear();
        maximumYs.clear();
        return FALSE;
    }
    return TRUE;
}

void CGXRangeCell::Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style, const CGXStyle*)
{
    DrawBackground(dc, rect, style);
    std::vector<int> minimumYs, maximumYs;
    int h = 0;
    if (!GetMarkerPositions(rect, row, col, style, minimumYs, maximumYs, h))
        return;
    const int mode = style.GetIncludeValue() ? TextToInt(style.GetValue()) : 0;
    // A marker is half a pitch wide and centred in its row. A pitch of 20 gives d = 10, q = 5 and
    // o = 5, so it spans y + 5 to y + 15 with its tick at y + 10.
    const int x0 = rect.left + 4, d = h / 2, q = d / 2, o = d - q;
    int top = minimumYs[0], bottom = minimumYs[0];
    for (const auto* ys : {&minimumYs, &maximumYs})
        for (int y : *ys) {
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    CGdiObject* oldPen = dc->SelectStockObject(BLACK_PEN);
    const bool open = (mode & GX_RANGE_OPEN_MINIMUM) != 0;
    CGdiObject* oldBrush = dc->SelectStockObject(open ? WHITE_BRUSH : BLACK_BRUSH);
    auto marker = [&](int y, int tickStart) {
        dc->Ellipse(x0, y + o, x0 + d, y + o + d);
        dc->MoveTo(x0 + tickStart, y + o + q);
        dc->LineTo(x0 + 20, y + o + q);
    };
    // A hollow marker's tick starts at its right edge, as a line from x0 would run through the
    // empty circle.
    for (int y : minimumYs)
        marker(y, open ? d : 0);
    dc->SelectStockObject(BLACK_BRUSH);
    for (int y : maximumYs)
        marker(y, 0);
    // LineTo leaves out its end point, so the spine is drawn down and back up to set the pixels at
    // both ends.
    dc->MoveTo(x0 + 20, top + o + q);
    dc->LineTo(x0 + 20, bottom + o + q);
    dc->LineTo(x0 + 20, top + o + q);

    auto* grid = dynamic_cast<CGXGrid*>(m_pGrid);
    if (!(mode & GX_RANGE_NO_LABELS) && grid && grid->GetInternational()) {
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        const COLORREF oldColour = dc->SetTextColor(style.GetTextColor());
        TEXTMETRIC metrics;
        dc->GetTextMetrics(&metrics);
        const int t = (h - metrics.tmHeight) / 2, x = x0 + 28;
        const int decimals = style.GetIncludeUserAttribute(GX_UA_RANGE_DECIMALS)
                                 ? TextToInt(style.GetUserAttribute(GX_UA_RANGE_DECIMALS))
                                 : 1;
        auto label = [&](double value, int y) {
            dc->TextOut(x, y, CString(grid->GetInternational()->FormatDouble(value, 2, decimals, 0).c_str()));
        };
        const double minimum = RangeValueOf(style, GX_UA_RANGE_MIN_VALUE),
                     maximum = RangeValueOf(style, GX_UA_RANGE_MAX_VALUE);
        // List mode has one label, the minimum value at the topmost marker. Otherwise each value
        // stands at its own end: with the minimum in row 3 and the maximum in row 1, the maximum
        // is written at the top.
        if (mode & GX_RANGE_ROW_LISTS) {
            label(minimum, top + t);
        } else {
            const bool swapped = minimumYs[0] > maximumYs[0];
            label(swapped ? maximum : minimum, top + t);
            label(swapped ? minimum : maximum, bottom + t);
        }
        dc->SetTextColor(oldColour);
        dc->SetBkMode(oldMode);
    }
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

// --- horizontal range ---------------------------------------------------------------------------------

void CGXHorzRangeCell::Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
                            const CGXStyle* standard)
{
    if (rect.Width() == 0 || rect.Height() == 0)
        return;
    const int first = TextToInt(style.GetUserAttribute(GX_UA_HRANGE_FIRST));
    const int second = TextToInt(style.GetUserAttribute(GX_UA_HRANGE_SECOND));
    const int ends = style.GetIncludeUserAttribute(GX_UA_HRANGE_ENDS) ? TextToInt(style.GetUserAttribute(GX_UA_HRANGE_ENDS)) : 0;
    DrawBackground(dc, rect, style);
    if (first == 0 || second == 0 || !m_pGrid)
        return;
    // In column 4, the values 1 and 2 give columns 4 and 5. The swap puts c1 on the left, which
    // the loops and end shapes below rely on.
    ROWCOL c1 = col + static_cast<ROWCOL>(first) - 1, c2 = col + static_cast<ROWCOL>(second) - 1;
    if (c1 > c2)
        std::swap(c1, c2);
    if (m_pGrid->IsColHidden(c1) || m_pGrid->IsColHidden(c2))
        return;
    CGXRange covered;
    ROWCOL m = 1;
    if (m_pGrid->GetCoveredCellsRowCol(row, col, covered))
        m = covered.right - covered.left + 1;
    bool anyVisible = false;
    for (ROWCOL k = col; k < col + m; ++k)
        anyVisible = anyVisible || !m_pGrid->IsColHidden(k);
    if (m == 0 || !anyVisible || c1 < col || c2 >= col + m)
        return;
    auto width = [&](ROWCOL k) { return m_pGrid->IsColHidden(k) ? 0 : m_pGrid->GetColWidth(k); };
    int scrolled = 0;
    for (ROWCOL k = 1; k < m_pGrid->GetLeftCol(); ++k)
        scrolled += width(k);
    // The left edge of column j: the widths before it, column 0 included, less the columns
    // scrolled off. With column 0 at 30, the others at 100 and column 3 leftmost, column 4 starts
    // at 30 + 300 - 200 = 130.
    auto position = [&](ROWCOL j) {
        int x = 0;
        for (ROWCOL k = 0; k < j; ++k)
            x += width(k);
        return x - scrolled;
    };
    const int xs = position(c1), xm1 = xs + width(c1) / 2, xm2 = position(c2) + width(c2) / 2;
    const int xc = xm1 + (xm2 - xm1) / 2;
    const int hgt = rect.Height(), hh = hgt / 2, k = hh / 2, e = hh - k, yMid = rect.top + hgt / 2;
    auto marker = [&](int x) { dc->Ellipse(x - k, rect.top + e, x + k, rect.bottom - e); };

    CGdiObject* oldFont = dc->GetCurrentFont();
    CString label;
    CSize extent(0, 0);
    if (style.GetIncludeValue() && !style.GetValue().IsEmpty()) {
        label = " " + style.GetValue() + " ";
        CGXDrawingAndFormatting::SelectStyleFont(dc, style);
        extent = dc->GetTextExtent(label);
    }
    // Walks the column edges until one passes the midpoint xc; the nearer of the last two takes
    // the label, the left one on a tie. Two columns of 100 from x = 0 have centres 50 and 150, so
    // xc = 100 and the label sits on their shared edge.
    int x = xs, prev = xs;
    for (ROWCOL j = c1; x <= xc && j <= c2 + 1; ++j) {
        prev = x;
        x += width(j);
    }
    const int xl = std::abs(x - xc) < std::abs(xc - prev) ? x : prev;
    CGdiObject* oldBrush = dc->SelectStockObject(BLACK_BRUSH);
    if (c1 != c2) {
        if (!label.IsEmpty()) {
            // The line is drawn in two parts that stop at the label, because the text is
            // transparent and would not cover it.
            dc->MoveTo(xm1, yMid);
            dc->LineTo(xl - extent.cx / 2, yMid);
            dc->MoveTo(xm2, yMid);
            dc->LineTo(xl + extent.cx / 2, yMid);
            const int oldMode = dc->SetBkMode(TRANSPARENT);
            const COLORREF oldColour = dc->SetTextColor(style.GetTextColor());
            dc->TextOut(xl - extent.cx / 2, rect.top + (rect.bottom - extent.cy - rect.top) / 2, label);
            dc->SetTextColor(oldColour);
            dc->SetBkMode(oldMode);
        } else {
            dc->MoveTo(xm1, yMid);
            dc->LineTo(xm2, yMid);
        }
        // Bit 4 wins over the others and puts arrow tips on the two centres. Bits 1 and 2 together
        // make the left marker hollow, bit 1 alone the right one, and 0 or 2 fills both. The
        // filled marker comes first, while the black brush is still selected.
        if (ends & 4) {
            const POINT left[4] = {{xm1, yMid}, {xm1 + k, yMid - k}, {xm1 + k, yMid + k}, {xm1, yMid}};
            const POINT right[4] = {{xm2, yMid}, {xm2 - k, yMid - k}, {xm2 - k, yMid + k}, {xm2, yMid}};
            dc->Polygon(left, 4);
            dc->Polygon(right, 4);
        } else if ((ends & 1) && (ends & 2)) {
            marker(xm2);
            dc->SelectStockObject(WHITE_BRUSH);
            marker(xm1);
        } else if (ends & 1) {
            marker(xm1);
            dc->SelectStockObject(WHITE_BRUSH);
            marker(xm2);
        } else {
            marker(xm2);
            marker(xm1);
        }
    } else if (!label.IsEmpty()) {
        int shift = 0;
        for (ROWCOL j = 1; j < c1; ++j)
            shift += width(j);
        CRect moved = rect;
        moved.OffsetRect(shift, 0);
        CGXStatic::Draw(dc, moved, row, col, style, standard);
    }
    dc->SelectObject(oldBrush);
    if (oldFont)
        dc->SelectObject(oldFont);
}
