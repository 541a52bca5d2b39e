// The report table's measuring, growing of sizes to fit, and drawing of its
// cells, frame and closing edges.
#include "kalvix/controls/ui/grids/report_grid.h"

#include "kalvix/foundation/ui/drawing_helpers.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <algorithm>

namespace {

// Cuts the fraction off towards zero: 2.9 gives 2 and -0.5 gives 0. A caller that wants rounding,
// such as DrawCross, adds 0.5 itself.
int Truncated(double value)
{
    return static_cast<int>(value);
}

// Selects a font for the time of a scope (none when the font is null).
class CReportFontScope
{
public:
    // With a null font nothing is selected and the text is measured or drawn in whatever font the
    // device context holds. The device context itself is not checked here, so callers test it
    // first.
    CReportFontScope(CDC* dc, CFont* font) : m_dc(dc), m_old(font ? dc->SelectObject(font) : nullptr) {}
    ~CReportFontScope()
    {
        if (m_old)
            m_dc->SelectObject(m_old);
    }
    CReportFontScope(const CReportFontScope&) = delete;
    CReportFontScope& operator=(const CReportFontScope&) = delete;

private:
    CDC* m_dc;
    CFont* m_old;
};

// The height DrawText's DT_CALCRECT | DT_EXPANDTABS gives the text in the
// selected font (whose metrics are given), found without shaping the lines
// to measure their widths: one line height for each line the breaks make
// (none for empty text). A text with '&' in it goes through DrawText, which
// takes the prefixes out.
int UnwrappedTextHeight(CDC* dc, const TEXTMETRIC& metrics, const CString& text)
{
    const int length = text.GetLength();
    if (length == 0)
        return 0;
    const char* bytes = text.GetString();
    // Text that is not empty has at least one line. "A\\r\\nB" counts 2, since the '\\r' before a
    // '\\n' is passed over and the '\\n' counts; at a tmHeight of 20 that is 40.
    int lines = 1;
    for (int i = 0; i < length; ++i) {
        if (bytes[i] == '&') {
            CRect measured(0, 0, 0, 0);
            dc->DrawText(text, &measured, DT_CALCRECT | DT_EXPANDTABS);
            return measured.Height();
        }
        // "\r\n", a lone '\r' and a lone '\n' each end a line.
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == length || bytes[i + 1] != '\n')))
            ++lines;
    }
    return lines * metrics.tmHeight;
}

int SelectedAverageCharWidth(CDC* dc)
{
    TEXTMETRIC metrics;
    dc->GetTextMetrics(&metrics);
    return metrics.tmAveCharWidth;
}

// Fills the polygon with the brush (black without one); the brush selected
// before is restored.
void FillPolygon(CDC* dc, const POINT* points, int count, CBrush* brush)
{
    // Lives only as long as this call, so the old brush must be selected again before the return:
    // a brush should not be deleted while a device context holds it. The outline takes the pen
    // selected by the caller.
    CBrush black(RGB(0, 0, 0));
    CBrush* old = dc->SelectObject(brush != nullptr ? brush : &black);
    dc->Polygon(points, count);
    dc->SelectObject(old);
}

} // namespace

// One loop both measures and draws, so the same font and rectangle break the text at the same
// places either way. The font is the one the caller has selected.
int DrawTextCharByChar(CDC* dc, const CString& text, const CRect& rect, int draw)
{
    if (!dc)
        return 0;
    TEXTMETRIC metrics;
    dc->GetTextMetrics(&metrics);
    const int lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
    int x = rect.left;
    int y = rect.top;
    const char* characters = text.GetString();
    for (int i = 0; i < text.GetLength(); ++i) {
        CRect measured(0, 0, 0, 0);
        dc->DrawText(characters + i, 1, &measured, DT_CALCRECT | DT_EXPANDTABS | DT_SINGLELINE);
        const int width = measured.Width();
        // A character wider than the whole line stays on the line it starts.
        if (x + width > rect.right && x > rect.left) {
            x = rect.left;
            y += lineHeight;
        }
        if (draw) {
            CRect at(x, y, x + width, y + lineHeight);
            dc->DrawText(characters + i, 1, &at, DT_SINGLELINE | DT_NOCLIP);
        }
        x += width;
    }
    // y is the top of the last line, so one more line is added. Three characters 40 wide in a
    // rectangle 100 wide take two lines, 40 in all at a line height of 20. Empty text still takes
    // one line.
    return y + lineHeight - rect.top;
}

// Bold is tested before the alternate font, so a cell with both flags is bold. A flag whose font
// is not set falls through to the next test and in the end to the normal font.
CFont* CReportGrid::CellFont(const SCellInfo* cell) const
{
    if ((cell->styleFlags & REPORT_STYLE_BOLD) && m_boldFont)
        return m_boldFont;
    if ((cell->styleFlags & REPORT_STYLE_ALTERNATE_FONT) && m_alternateFont)
        return m_alternateFont;
    return m_normalFont;
}

int CReportGrid::AverageCharWidth(CFont* font) const
{
    if (!m_dc)
        return 0;
    CReportFontScope scope(m_dc, font);
    return SelectedAverageCharWidth(m_dc);
}

// Takes the text in one of three ways: lines only, its natural size when the rectangle has no
// width, or wrapped into the rectangle's width. It is more than a query: it can mark the cell for
// drawing by character and sets the grid's number box sizes, both of which drawing relies on.
CSize CReportGrid::MeasureCell(const CRect& rect, SCellInfo* cell, bool heightOnly)
{
    if (!m_dc || !cell)
        return CSize(0, 0);
    CReportFontScope scope(m_dc, CellFont(cell));
    CString text = cell->text;
    if (cell->maxChars > 0 && cell->maxChars < text.GetLength())
        text = text.Left(cell->maxChars);

    TEXTMETRIC metrics;
    m_dc->GetTextMetrics(&metrics);
    int width = 0;
    int height = 0;
    if (heightOnly && rect.Width() <= 0) {
        height = UnwrappedTextHeight(m_dc, metrics, text);
    } else if (rect.Width() <= 0) {
        CRect measured(0, 0, 0, 0);
        m_dc->DrawText(text, &measured, DT_CALCRECT | DT_EXPANDTABS);
        width = measured.Width();
        height = measured.Height();
    } else {
        // With DT_WORDBREAK the width stays as given and the bottom grows with the lines, but a
        // word too long for a line widens the rectangle. A result wider than asked for therefore
        // means that breaking at words was not enough.
        CRect measured(rect.left, rect.top, rect.right, rect.top);
        m_dc->DrawText(text, &measured, DT_CALCRECT | DT_EXPANDTABS | DT_WORDBREAK);
        width = measured.Width();
        height = measured.Height();
        if (m_drawCharByChar && width > rect.Width()) {
            // This mark is how DrawCell learns that the text has to be laid out by character. It
            // counts there only while m_drawCharByChar is on.
            cell->charByChar = 1;
            height = DrawTextCharByChar(m_dc, text, rect, FALSE);
        }
    }

    if (cell->kind == REPORT_CELL_NUMBER_BOX) {
        // Worked out at the first number box measured and then reused, so the boxes share one size
        // whatever the font of later cells. A digit 10 wide gives a box of 10 + 8 = 18 and a
        // column of 18 + 12 = 30.
        if (m_numberBoxSize == 0) {
            CRect eight(0, 0, 0, 0);
            m_dc->DrawText("8", &eight, DT_CALCRECT);
            const int w = eight.Width();
            m_numberBoxSize = w + Truncated(0.8 * w);
            m_numberBoxColumnWidth = m_numberBoxSize + Truncated(m_numberBoxGapFactor * m_numberBoxSize);
        }
        if (!m_numberBoxAboveText)
            width += m_numberBoxColumnWidth;
    }

    if (m_rowHeightFactor != 1.0)
        height = Truncated(m_rowHeightFactor * height);
    // The margins follow the font. With an average width of 10 and the default factors, text 50
    // wide and 20 high needs 50 + 16 = 66 by 20 + 15 = 35.
    const int a = metrics.tmAveCharWidth;
    if (m_addVerticalMargin)
        height += Truncated(m_verticalMarginFactor * a);
    width += Truncated(m_horizontalMarginFactor * a);
    // Room for the dot, which DrawCellText draws one average character wide at the right edge.
    if (cell->kind == REPORT_CELL_TEXT_DOT)
        width += a;
    return CSize(width, height);
}

SCellInfo* CReportGrid::SetCellText(int row, int column, const CString& text, int fitColumns, int format,
                                    int maxChars, int measureInSpan)
{
    SCellInfo* cell = GetCell(row, column);
    if (!cell)
        return nullptr;
    // The cell is filled in before the fit, because FitCellToText and MeasureCell read the text
    // and its settings from the cell. Sizes only grow: a shorter text leaves the row and column as
    // they were.
    cell->text = text;
    cell->textFormat = format;
    cell->maxChars = maxChars;
    cell->fitColumns = fitColumns;
    cell->measureInSpan = measureInSpan;
    FitCellToText(row, column);
    return cell;
}

void CReportGrid::FitCellToText(int row, int column)
{
    SCellInfo* cell = GetCell(row, column);
    if (!cell)
        return;
    int firstRow = row;
    int lastRow = row;
    int firstColumn = column;
    int lastColumn = column;
    GetSpan(row, column, firstRow, lastRow, firstColumn, lastColumn);
    // A rectangle of no width makes MeasureCell leave the lines unwrapped. With measureInSpan the
    // text is wrapped into the present width of all the columns its span covers.
    CRect measuring(0, 0, 0, 0);
    if (cell->measureInSpan)
        measuring.right = GetColumnsWidth(firstColumn, lastColumn);
    // Only the height of a cell that widens no column is used: a long
    // listing has many such cells, and shaping each text to find a width
    // nobody reads costs time.
    const CSize needed = MeasureCell(measuring, cell, !cell->fitColumns);

    if (cell->fitColumns) {
        // A joined cell spreads its need over the visible columns of its span, and columns already
        // wide enough keep their width. For a need of 100 over widths 20, 30 and 45 the sum of 95
        // is too small, the share is 33, and the columns become 33, 33 and 45.
        if ((cell->spanFlags & REPORT_SPAN_RIGHT) && lastColumn > firstColumn) {
            int count = 0;
            int sum = 0;
            for (int c = firstColumn; c <= lastColumn; ++c)
                if (IsColumnVisible(c)) {
                    ++count;
                    sum += GetColumnWidth(c);
                }
            if (sum < needed.cx && count > 0) {
                const int share = needed.cx / count;
                for (int c = firstColumn; c <= lastColumn; ++c)
                    if (IsColumnVisible(c) && GetColumnWidth(c) < share)
                        SetColumnWidth(c, share, FALSE);
            }
        } else if (GetColumnWidth(column) < needed.cx) {
            // No refit of the rows here: only this cell's text has changed, and its own height is
            // dealt with below.
            SetColumnWidth(column, needed.cx, FALSE);
        }
    }

    GrowRowsToHeight(row, cell, firstRow, lastRow, needed.cy);
}

// Shares a height among the visible rows of a downward span as FitCellToText shares a width among
// columns. A height of 60 over rows of 10 and 40 gives a share of 30, so the rows become 30 and
// 40. Rows are never made lower.
void CReportGrid::GrowRowsToHeight(int row, const SCellInfo* cell, int firstRow, int lastRow, int height)
{
    if ((cell->spanFlags & REPORT_SPAN_DOWN) && lastRow > firstRow) {
        int count = 0;
        int sum = 0;
        for (int r = firstRow; r <= lastRow; ++r)
            if (IsRowVisible(r)) {
                ++count;
                sum += GetRowHeight(r);
            }
        if (sum < height && count > 0) {
            const int share = height / count;
            for (int r = firstRow; r <= lastRow; ++r)
                if (IsRowVisible(r) && GetRowHeight(r) < share)
                    SetRowHeight(r, share);
        }
        return;
    }
    if (GetRowHeight(row) < height)
        SetRowHeight(row, height);
}

void CReportGrid::FitRowsToWrappedText()
{
    if (!m_dc)
        return;
    for (int row = 0; row < GetRowCount(); ++row) {
        if (!IsRowVisible(row))
            continue;
        for (int column = 0; column < GetColumnCount(); ++column) {
            SCellInfo* cell = GetCell(row, column);
            // Cells joined to one above or to the left are passed over, since the span's first
            // cell holds the text and is fitted for all of it.
            if (!cell || cell->hidden || cell->text.IsEmpty() || !(cell->textFormat & DT_WORDBREAK) ||
                (cell->spanFlags & (REPORT_SPAN_UP | REPORT_SPAN_LEFT)) || !IsColumnVisible(column))
                continue;
            // Fitted as its text is, in its columns' width and without
            // widening them.
            const int fitColumns = cell->fitColumns;
            const int measureInSpan = cell->measureInSpan;
            // FitCellToText takes its way of measuring from the cell, so these two fields are
            // changed for the call and put back after it. Left changed, they would make a later
            // change of font fit the cell in the wrong way.
            cell->fitColumns = 0;
            cell->measureInSpan = 1;
            FitCellToText(row, column);
            cell->fitColumns = fitColumns;
            cell->measureInSpan = measureInSpan;
        }
    }
}

// Without a device context the width is not even stored. With refitRows the cells of this column
// are measured again, wrapped into the new width, and their rows grow where needed but do not
// shrink.
void CReportGrid::SetColumnWidth(int column, int width, int refitRows)
{
    if (!m_dc || !IsColumnIndex(column) || column >= static_cast<int>(m_columnWidths.size()))
        return;
    m_columnWidths[static_cast<size_t>(column)] = width;
    if (!refitRows)
        return;
    for (int row = 0; row < GetRowCount(); ++row) {
        SCellInfo* cell = GetCell(row, column);
        if (!cell)
            continue;
        const CSize needed = MeasureCell(CRect(0, 0, width, 0), cell);
        if (GetRowHeight(row) < needed.cy)
            SetRowHeight(row, needed.cy);
    }
}

// --- drawing -------------------------------------------------------------------

void CReportGrid::Draw()
{
    if (!m_dc)
        return;
    // The frame comes after the cells, whose backgrounds would otherwise paint over its lines.
    DrawCells();
    if (m_drawFrameAfterCells)
        DrawFrame(TRUE);
}

void CReportGrid::DrawTick(CDC* dc, const CRect& rect, CBrush* brush)
{
    // Corner points in 28ths of the rectangle's width and height. In a rectangle of 56 by 56 the
    // point {25, 4} lies 50 to the right and 8 down.
    static const int shape[6][2] = {{0, 17}, {2, 15}, {8, 21}, {25, 4}, {27, 6}, {8, 25}};
    const int w = rect.Width();
    const int h = rect.Height();
    POINT points[6];
    for (int i = 0; i < 6; ++i)
        points[i] = {rect.left + w * shape[i][0] / 28, rect.top + h * shape[i][1] / 28};
    FillPolygon(dc, points, 6, brush);
}

void CReportGrid::DrawCross(CDC* dc, const CRect& rect, CBrush* brush)
{
    static const int shape[12][2] = {{4, 20}, {6, 22}, {13, 15}, {20, 22}, {22, 20}, {15, 13},
                                     {22, 6}, {20, 4},  {13, 11}, {6, 4},   {4, 6},   {11, 13}};
    const int w = rect.Width();
    const int h = rect.Height();
    POINT points[12];
    // Rounds to the nearest unit, unlike DrawTick: in a width of 10 the 13 gives 4.64, which
    // becomes 5.
    for (int i = 0; i < 12; ++i)
        points[i] = {rect.left + Truncated(w * shape[i][0] / 28.0 + 0.5),
                     rect.top + Truncated(h * shape[i][1] / 28.0 + 0.5)};
    FillPolygon(dc, points, 12, brush);
}

void CReportGrid::DrawNumberBox(const CRect& box, const SCellInfo* cell)
{
    if (!m_dc || !cell)
        return;
    CBrush fill(m_monochrome ? RGB(255, 255, 255) : cell->numberBoxColour);
    m_dc->FillRect(&box, &fill);
    m_dc->MoveTo(box.left, box.top);
    m_dc->LineTo(box.right, box.top);
    m_dc->LineTo(box.right, box.bottom);
    m_dc->LineTo(box.left, box.bottom);
    m_dc->LineTo(box.left, box.top);
    CString number;
    number.Format("%d", cell->number);
    // The digits are black whatever the cell's text colour. DrawCellText draws the cell's own text
    // after this call, so the colour must be put back.
    const COLORREF oldText = m_dc->SetTextColor(RGB(0, 0, 0));
    CRect at = box;
    m_dc->DrawText(number, &at, DT_CENTER);
    m_dc->SetTextColor(oldText);
}

void CReportGrid::DrawCellBackground(const SCellInfo* cell, const CRect& R)
{
    // A highlight takes the place of the cell's own background. When both flags are set, A decides
    // the colour.
    const int highlight = cell->styleFlags & (REPORT_STYLE_HIGHLIGHT_A | REPORT_STYLE_HIGHLIGHT_B);
    if (!highlight) {
        m_dc->FillSolidRect(&R, m_monochrome ? RGB(255, 255, 255) : cell->backColour);
    } else if (m_monochrome) {
        // Without colours a highlight is shown as a heavy black frame, set in by 2 units from the
        // cell's edges. PS_INSIDEFRAME keeps a wide pen inside that rectangle, so it does not
        // spread over the borders.
        CPen frame(PS_INSIDEFRAME, m_framePenWidth, RGB(0, 0, 0));
        CPen* oldPen = m_dc->SelectObject(&frame);
        m_dc->Rectangle(R.left + 2, R.top + 2, R.right - 2, R.bottom - 2);
        m_dc->SelectObject(oldPen);
    } else {
        m_dc->FillSolidRect(&R, (highlight & REPORT_STYLE_HIGHLIGHT_A) ? m_highlightA : m_highlightB);
    }

    if (cell->borders & REPORT_BORDER_TOP) {
        m_dc->MoveTo(R.left, R.top);
        m_dc->LineTo(R.right, R.top);
    }
    if (cell->borders & REPORT_BORDER_BOTTOM) {
        m_dc->MoveTo(R.right, R.bottom);
        m_dc->LineTo(R.left, R.bottom);
    }
    if (cell->borders & REPORT_BORDER_RIGHT) {
        m_dc->MoveTo(R.right, R.top);
        m_dc->LineTo(R.right, R.bottom);
    }
    if (cell->borders & REPORT_BORDER_LEFT) {
        m_dc->MoveTo(R.left, R.top);
        m_dc->LineTo(R.left, R.bottom);
    }
}

CRect CReportGrid::PlaceCellText(int row, int column, const SCellInfo* cell, const CRect& R, const CRect& T,
                                 int a)
{
    const int format = cell->textFormat;
    // Half of the horizontal margin MeasureCell adds, 8 of 16 at an average width of 10, since
    // only the side the text starts from is moved. In a cell 100 wide, text 95 wide gets a margin
    // of 5 and still fits; centred text gets none.
    int margin = Truncated(m_horizontalMarginFactor * a * 0.5);
    if (R.Width() > T.Width())
        margin = std::min(margin, R.Width() - T.Width());
    CRect D = R;
    if (format & DT_CENTER) {
    } else if (format & DT_RIGHT) {
        D.right -= margin;
    } else {
        D.left += margin;
    }

    const int h = T.Height();
    // The first case that holds places the text vertically. Header rows centre it in the cell, but
    // a number box above its text needs the full height, which DrawCellText divides up itself.
    if (row < m_headerRowCount) {
        if (!(cell->kind == REPORT_CELL_NUMBER_BOX && m_numberBoxAboveText))
            D.top += std::max(0, Truncated((R.Height() - h) * 0.5));
    } else if (m_spansDrawnWhole) {
        int firstRow = row;
        int lastRow = row;
        int firstColumn = column;
        int lastColumn = column;
        GetSpanOnPage(row, column, firstRow, lastRow, firstColumn, lastColumn);
        // Text is centred in the first row its span has on this page, not in the whole span. In a
        // first row of 40, text 20 high moves down 10; text higher than the row stays at the top.
        D.top += std::max(0, Truncated((GetRowHeight(firstRow) - h) * 0.5));
        D.bottom = R.bottom;
    } else if ((format & DT_VCENTER) && (format & DT_WORDBREAK)) {
        D.top += std::max(0, Truncated((D.Height() - h) * 0.5));
    } else {
        // Other text is kept half a character off the edge it sits at, if the free height allows
        // it. DT_VCENTER without word break is left to DrawText.
        const int g = Truncated(a * 0.5);
        if (g < D.Height() - h) {
            if (format == 0)
                D.top += g;
            else if (format & DT_BOTTOM)
                D.bottom -= g;
            else if (!(format & DT_VCENTER))
                D.top += g;
        }
    }
    return D;
}

void CReportGrid::DrawCellLights(const SCellInfo* cell, const CRect& R, int inset)
{
    if (cell->kind == REPORT_CELL_TWO_LIGHTS) {
        const int W = R.Width();
        const int H = R.Height();
        // For a cell 100 by 40 the gap is 8 and the radius is the smaller of 23 and 16. The
        // circles then run from 14 to 46 and from 54 to 86, either side of the middle.
        const int v = Truncated(0.2 * H);
        const int r = std::min(Truncated(0.25 * (W - v)), Truncated(0.4 * H));
        const int top = R.top + H / 2 - r;
        const int firstRight = R.left + W / 2 - v / 2;
        const CRect first(firstRight - 2 * r, top, firstRight, top + 2 * r);
        const int secondLeft = R.left + W / 2 + v / 2;
        const CRect second(secondLeft, top, secondLeft + 2 * r, top + 2 * r);
        m_dc->Ellipse(&first);
        m_dc->Ellipse(&second);
        // State 2 ticks the left light and state 0 crosses the right one. Any other state leaves
        // both empty.
        CRect mark = cell->indicatorState == 2 ? first : second;
        mark.DeflateRect(inset, inset);
        if (cell->indicatorState == 2)
            DrawTick(m_dc, mark);
        else if (cell->indicatorState == 0)
            DrawCross(m_dc, mark);
        return;
    }
    const int W = R.Width();
    const int H = R.Height();
    const int u = Truncated(0.1 * H);
    // For a cell 120 by 40 the gap is 4 and the radius is the smaller of 18 and 16, which puts the
    // centres at 24, 60 and 96.
    const int r = std::min((W - 2 * u) / 6, Truncated(0.4 * H));
    const int top = R.top + H / 2 - r;
    const int centres[3] = {R.left + W / 2 - 2 * r - u, R.left + W / 2, R.left + W / 2 + 2 * r + u};
    CRect lights[3];
    for (int i = 0; i < 3; ++i) {
        lights[i].SetRect(centres[i] - r, top, centres[i] + r, top + 2 * r);
        m_dc->Ellipse(&lights[i]);
    }
    const int state = cell->indicatorState;
    // The lights run from state 2 on the left to state 0 on the right; 2 gets a tick, 1 and 0 a
    // cross. The test also keeps the index inside the array, so another state shows three empty
    // circles.
    if (state >= 0 && state <= 2) {
        CRect mark = lights[2 - state];
        mark.DeflateRect(inset, inset);
        if (state == 2)
            DrawTick(m_dc, mark);
        else
            DrawCross(m_dc, mark);
    }
}

void CReportGrid::DrawCellText(const SCellInfo* cell, CRect D, const CRect& T, int a, bool charByChar)
{
    const int format = cell->textFormat;
    const int h = T.Height();
    if (cell->kind == REPORT_CELL_NUMBER_BOX) {
        // The box sizes come from MeasureCell, so a number box cell has to be measured before it
        // is drawn.
        const int s = m_numberBoxSize;
        CRect box;
        if (m_numberBoxAboveText) {
            // With D from 100 to 160 and text 20 high the box starts at 105, is moved up to 104
            // and ends at 124. The text then starts halfway down, at 130.
            box.top = D.top - Truncated(0.5 * h - 0.25 * D.Height());
            if (box.top > D.top)
                box.top -= 1;
            box.bottom = box.top + h;
            box.left = D.right - Truncated(0.5 * D.Width() + 0.5 * s);
            box.right = box.left + s;
            D.top += Truncated(0.5 * D.Height());
        } else {
            box.SetRect(D.left, D.top, D.left + s, D.top + h);
            D.left += m_numberBoxColumnWidth;
        }
        DrawNumberBox(box, cell);
    }
    // A limit on the characters goes before drawing by character. The ellipsis appears only where
    // the shortened text still does not fit.
    if (cell->maxChars >= 1) {
        m_dc->DrawText(cell->text.Left(cell->maxChars), &D, static_cast<UINT>(format) | DT_END_ELLIPSIS);
    } else if (charByChar) {
        DrawTextCharByChar(m_dc, cell->text, D, TRUE);
    } else if (T.Width() < D.Width() + a || m_drawUnfittingText) {
        m_dc->DrawText(cell->text, &D, static_cast<UINT>(format));
    }
    if (cell->kind == REPORT_CELL_TEXT_DOT) {
        CBrush black(RGB(0, 0, 0));
        CBrush* oldBrush = m_dc->SelectObject(&black);
        const int top = D.top + Truncated(0.5 * D.Height()) - Truncated(0.5 * a);
        m_dc->Ellipse(D.right - a, top, D.right, top + a);
        m_dc->SelectObject(oldBrush);
    }
}

void CReportGrid::DrawCell(int row, int column)
{
    if (!m_dc)
        return;
    const SCellInfo* own = GetCell(row, column);
    if (!own)
        return;
    // When spans are not drawn whole, only a span's first cell draws. Otherwise a covered cell
    // goes on and draws the first cell's content, so the span still shows when its first cell is
    // outside the rows and columns drawn.
    if (!m_spansDrawnWhole && (own->spanFlags & (REPORT_SPAN_UP | REPORT_SPAN_LEFT)))
        return;
    int originRow = row;
    int originColumn = column;
    // Content, style and the hidden flag come from the span's first cell, while the rectangle is
    // asked for with the cell's own row and column.
    GetSpanOrigin(originRow, originColumn);
    SCellInfo* cell = GetCell(originRow, originColumn);
    if (!cell || cell->hidden)
        return;
    CRect R;
    GetCellRect(&R, row, column, TRUE);

    // Transparent, so the text does not paint a box over the background. The background colour is
    // saved because FillSolidRect changes it.
    const int oldMode = m_dc->SetBkMode(TRANSPARENT);
    const COLORREF oldBack = m_dc->GetBkColor();
    DrawCellBackground(cell, R);

    CFont* font = CellFont(cell);
    // Where drawing and measuring use different devices, a bold cell takes the preview bold font,
    // or the normal font while there is none.
    if ((cell->styleFlags & REPORT_STYLE_BOLD) && m_boldFont && m_previewBoldEnabled && m_normalFont &&
        DrawsApartFromMeasuring())
        font = m_previewBoldFont ? m_previewBoldFont.get() : m_normalFont;
    CReportFontScope fontScope(m_dc, font);
    const int a = SelectedAverageCharWidth(m_dc);
    const COLORREF oldText = m_monochrome ? 0 : m_dc->SetTextColor(cell->textColour);

    // The text's extent.
    const int format = cell->textFormat;
    const bool charByChar = m_drawCharByChar && cell->charByChar;
    // The text is measured afresh in the font just selected, since placing it and the test for
    // unfitting text depend on its size on this device.
    CRect T(0, 0, 0, 0);
    if (charByChar) {
        T = R;
        T.bottom = T.top + DrawTextCharByChar(m_dc, cell->text, R, FALSE);
    } else if (format & DT_WORDBREAK) {
        T = R;
        m_dc->DrawText(cell->text, &T, DT_CALCRECT | DT_WORDBREAK);
    } else {
        m_dc->DrawText(cell->text, &T, DT_CALCRECT);
    }
    const CRect D = PlaceCellText(row, column, cell, R, T, a);

    const int inset = Truncated(0.15 * R.Height());
    switch (cell->kind) {
    case REPORT_CELL_TICK: {
        const int w = D.Width();
        // The mark takes the middle half of the width: in 80 units it runs from 20 to 60.
        const int left = D.left + (w / 2) / 2;
        const CRect box(left, D.top, left + w / 2, D.bottom);
        if (cell->tick)
            DrawTick(m_dc, box);
        else
            DrawCross(m_dc, box);
        break;
    }
    case REPORT_CELL_BITMAP:
        if (cell->bitmapIndex >= 0 && cell->bitmapIndex < GetBitmapCount() &&
            m_bitmaps[static_cast<size_t>(cell->bitmapIndex)]) {
            CRect picture = R;
            picture.DeflateRect(inset, inset);
            DrawBitmapInRect(m_dc, m_bitmaps[static_cast<size_t>(cell->bitmapIndex)].get(), picture, TRUE, FALSE,
                             FALSE, 0, nullptr, SRCCOPY);
        }
        break;
    case REPORT_CELL_TWO_LIGHTS:
    case REPORT_CELL_THREE_LIGHTS:
        DrawCellLights(cell, R, inset);
        break;
    case REPORT_CELL_NUMBER_BOX:
    case REPORT_CELL_TEXT:
    case REPORT_CELL_TEXT_DOT:
        DrawCellText(cell, D, T, a, charByChar);
        break;
    default:
        break;
    }

    if (!m_monochrome)
        m_dc->SetTextColor(oldText);
    m_dc->SetBkMode(oldMode);
    m_dc->SetBkColor(oldBack);
}

void CReportGrid::DrawCells()
{
    if (!m_dc)
        return;
    const int lastRow = std::min(m_lastRow, GetRowCount() - 1);
    const int lastColumn = std::min(m_lastColumn, GetColumnCount() - 1);
    // The first column is repeated only when the page starts after it; otherwise the main loop
    // below draws it.
    if (m_repeatFirstColumn && m_firstColumn > 0)
        for (int row = std::max(0, m_firstRow); row <= lastRow; ++row)
            if (IsRowVisible(row))
                DrawCell(row, 0);
    // A page that starts inside the header rows draws them in the main loop, so repeating them is
    // for later pages.
    if (m_repeatHeaderRows && m_firstRow >= m_headerRowCount)
        for (int row = 0; row < m_headerRowCount && row < GetRowCount(); ++row) {
            if (!IsRowVisible(row))
                continue;
            for (int column = std::max(0, m_firstColumn); column <= lastColumn; ++column)
                if (IsColumnVisible(column))
                    DrawCell(row, column);
            // The corner where repeated rows and column meet belongs to neither loop: the one
            // above covers only the page's own rows.
            if (m_repeatFirstColumn && m_firstColumn > 0)
                DrawCell(row, 0);
        }
    for (int column = std::max(0, m_firstColumn); column <= lastColumn; ++column) {
        if (!IsColumnVisible(column))
            continue;
        for (int row = std::max(0, m_firstRow); row <= lastRow; ++row)
            if (IsRowVisible(row))
                DrawCell(row, column);
    }
    // Uses the last row and column as they were set, not the limited ones, so no closing edges are
    // drawn when that cell is outside the table.
    if (m_drawClosingEdges && GetCell(m_lastRow, m_lastColumn)) {
        CRect last;
        GetCellRect(&last, m_lastRow, m_lastColumn, TRUE);
        m_dc->MoveTo(last.right, m_tableRect.top);
        m_dc->LineTo(last.right, last.bottom);
        m_dc->LineTo(m_tableRect.left, last.bottom);
    }
}

void CReportGrid::DrawFrame(int firstColumnBox)
{
    if (!m_dc || !GetCell(m_lastRow, m_lastColumn))
        return;
    CPen pen(PS_SOLID, m_framePenWidth, RGB(0, 0, 0));
    CPen* oldPen = m_dc->SelectObject(&pen);
    auto closedBox = [this](const CRect& box) {
        m_dc->MoveTo(box.left, box.top);
        m_dc->LineTo(box.right, box.top);
        m_dc->LineTo(box.right, box.bottom);
        m_dc->LineTo(box.left, box.bottom);
        m_dc->LineTo(box.left, box.top);
    };
    // A separate box round the first column, from the top of row 0 to the bottom of the last row,
    // drawn only when that column is on the page.
    if (firstColumnBox && (m_firstColumn == 0 || m_repeatFirstColumn)) {
        CRect top;
        CRect bottom;
        GetCellRect(&top, 0, 0, TRUE);
        GetCellRect(&bottom, m_lastRow, 0, TRUE);
        closedBox(CRect(top.left, top.top, bottom.right, bottom.bottom));
    }
    // The first row under the headers on this page, whose top edge carries the line below them.
    // With one header row that is row 1 on a page starting at row 0, and row 25 on a page starting
    // at row 25. The limit keeps it inside a table that has only header rows.
    const int headerRow = std::min(std::max(m_headerRowCount, m_firstRow), GetRowCount() - 1);
    CRect from;
    CRect to;
    GetCellRect(&from, headerRow, m_repeatFirstColumn ? 0 : m_firstColumn, TRUE);
    GetCellRect(&to, headerRow, m_lastColumn, TRUE);
    m_dc->MoveTo(from.left, from.top);
    m_dc->LineTo(to.right, from.top);
    CRect last;
    GetCellRect(&last, m_lastRow, m_lastColumn, TRUE);
    closedBox(CRect(m_tableRect.left, m_tableRect.top, last.right, last.bottom));
    // The pen ends with this method, so the old one must be selected again first.
    m_dc->SelectObject(oldPen);
}
