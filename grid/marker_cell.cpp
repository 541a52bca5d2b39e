/*
 * Paints cells that show a row of shapes or bitmaps beside a text, a single bitmap, or a push
 * button with a bitmap on it. The marker's Draw takes its settings from the style or else from the
 * control's defaults, then paints background, text and shapes in that order. Bitmaps are fetched
 * by index from the owning grid, and without a picture that step is skipped. The button's mouse
 * handlers share a pressed and a tracking flag: a press sets both, moves update the first while
 * the second is set, and Draw shifts the picture by the first.
 */
#include "grid/marker_cell.h"

#include "grid/cell_routines.h"
#include "grid/grid.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <algorithm>
#include <cmath>

GRID_IMPLEMENT_CONTROL(CGXMarker, CGXStatic)
GRID_IMPLEMENT_CONTROL(CGXBitmapCell, CGXStatic)
GRID_IMPLEMENT_CONTROL(CGXBitmapButtonEx, CGXPushbutton)

namespace {
// The cast cuts toward zero, so adding a half first rounds coordinates from 0 up to the nearest
// pixel: 7.6 gives 8 and 7.4 gives 7.
int RoundMarkerCoordinate(double value)
{
    return static_cast<int>(value + 0.5);
}
} // namespace

// --- marker -------------------------------------------------------------------------------------

void CGXMarker::StarPoints(double cx, double cy, double outer, double inner, POINT* points)
{
    constexpr double kDegree = 3.14159265358979323846 / 180.0;
    // Walks the ten edges of a five-pointed star and stores the start and end of each, so the
    // array needs room for 20 points and neighbouring edges repeat their common corner. Corners
    // lie 36 degrees apart, outer and inner in turn, from -90 degrees, which is straight up as y
    // grows downward.
    for (int j = 0; j < 10; ++j) {
        const double first = (-90.0 + 36.0 * j) * kDegree, second = (-54.0 + 36.0 * j) * kDegree;
        const double r1 = j % 2 == 0 ? outer : inner, r2 = j % 2 == 0 ? inner : outer;
        points[2 * j] = {RoundMarkerCoordinate(cx + r1 * std::cos(first)), RoundMarkerCoordinate(cy + r1 * std::sin(first))};
        points[2 * j + 1] = {RoundMarkerCoordinate(cx + r2 * std::cos(second)),
                             RoundMarkerCoordinate(cy + r2 * std::sin(second))};
    }
}

void CGXMarker::DrawCellText(CDC* dc, const CRect& rect, const CGXStyle& style)
{
    // The text is black whatever the style's text colour, because Draw uses that colour to fill
    // the shapes.
    const COLORREF old = dc->SetTextColor(RGB(0, 0, 0));
    const DWORD align = style.GetIncludeHorizontalAlignment() ? style.GetHorizontalAlignment() : GX_LEFT;
    CRect text = rect;
    UINT format = DT_LEFT;
    if (align == GX_CENTER)
        format = DT_CENTER;
    else if (align == GX_RIGHT)
        format = DT_RIGHT;
    else
        text.OffsetRect(3, 1);
    CGXDrawingAndFormatting::DrawText(dc, style.GetValue(), &text, format);
    dc->SetTextColor(old);
}

void CGXMarker::DrawShapes(CDC* dc, const CRect& rect, int type, int count, UINT placement, int size, int bitmap)
{
    const int h = rect.bottom - rect.top;
    if (type == GX_MARKER_BITMAP) {
        auto* grid = dynamic_cast<CGXGrid*>(m_pGrid);
        CBitmap* picture = grid ? grid->GetBitmapForBitmapCells(bitmap) : nullptr;
        if (!picture || picture->Image().isNull() || count <= 0)
            return;
        const int w = picture->Width(), ph = picture->Height();
        int x = rect.left + 2;
        if (placement == 1)
            x = rect.left + (rect.Width() - count * w) / 2;
        else if (placement == 2)
            x = rect.right - count * w - 2;
        const int y = rect.top + (h - ph) / 2;
        for (int i = 0; i < count; ++i, x += w) {
            const RECT dest = {x, y, x + w, y + ph};
            dc->DrawImage(&dest, picture->Image());
        }
        return;
    }
    // Shapes of size d are placed h apart, which leaves gaps of h - d. With h = 20, d = 12 and
    // three shapes, total is 2 * 8 + 3 * 12 = 52, and the last shape does end at 40 + 12.
    const int d = GetDimension(h, size);
    const int total = (count - 1) * (h - d) + count * d;
    int x = rect.left + 4;
    if (placement == 1)
        x = rect.left + (rect.Width() - total) / 2;
    else if (placement == 2)
        x = rect.right - total - 4;
    const int y = rect.top + (h - d) / 2;
    for (int i = 0; i < count; ++i, x += h) {
        switch (type) {
        case GX_MARKER_CIRCLE: dc->Ellipse(x, y, x + d, y + d); break;
        case GX_MARKER_SQUARE: dc->Rectangle(x, y, x + d, y + d); break;
        case GX_MARKER_ROUNDED_SQUARE: dc->RoundRect(x, y, x + d, y + d, d / 5, d / 5); break;
        case GX_MARKER_STAR: {
            POINT points[20];
            StarPoints(x + d / 2, rect.top + h / 2, d * 0.5, d / 5.0, points);
            dc->Polygon(points, 20);
            break;
        }
        default: return;
        }
    }
}

void CGXMarker::Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL, const CGXStyle& style, const CGXStyle*)
{
    int type = m_nDefaultType, border = 0, mode = m_nDefaultMode, size = m_nDefaultSize, invert = m_nDefaultInvert,
        bitmap = 0;
    if (style.GetIncludeUserAttribute(GX_UA_MARKER_PARAMETERS)) {
        const CString list = style.GetUserAttribute(GX_UA_MARKER_PARAMETERS);
        int* items[6] = {&type, &border, &mode, &size, &invert, &bitmap};
        // A parameter list replaces the defaults as a whole: an item that cannot be read from it
        // becomes 0 and does not fall back to the default member.
        for (int i = 0; i < 6; ++i) {
            CString item;
            *items[i] = GetListItem(list, i + 1, item) ? TextToInt(item) : 0;
        }
    }
    const int visible = style.GetIncludeUserAttribute(GX_UA_MARKER_VISIBLE)
                            ? TextToInt(style.GetUserAttribute(GX_UA_MARKER_VISIBLE))
                            : m_nDefaultVisibility;
    COLORREF fill = style.GetIncludeTextColor() ? style.GetTextColor() : RGB(0, 0, 0);
    // Painted before the visibility test, so a hidden marker still leaves a freshly drawn, empty
    // cell.
    DrawBackground(dc, rect, style);
    if (!visible)
        return;
    COLORREF outline = border ? RGB(0, 0, 0) : fill;
    if (mode != GX_MARKER_ONLY) {
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        DrawCellText(dc, rect, style);
        dc->SetBkMode(oldMode);
    }
    bool highlighted = false;
    // An invert setting of 0 allows the highlight; a nonzero one keeps the colours. Of a
    // selection, only the top row is compared with this row.
    if (auto* grid = dynamic_cast<CGXGrid*>(m_pGrid); grid && invert == 0 && grid->IsMode(1)) {
        DWORD top = 0, left = 0, bottom = 0, right = 0;
        ROWCOL currentRow = 0, currentCol = 0;
        highlighted = (grid->GetCellSelection(top, left, bottom, right) && top == row) ||
                      (grid->GetCurrentCell(currentRow, currentCol) && currentRow == row);
    }
    if (mode == GX_MARKER_TEXT_ONLY)
        return;
    if (highlighted) {
        InvertColor(fill);
        InvertColor(outline);
    }
    UINT placement = 2;
    // Beside a text the shapes stay at the right edge; otherwise they follow the style's
    // alignment, with left when it has none.
    if (mode != GX_MARKER_WITH_TEXT) {
        placement = 0;
        if (style.GetIncludeHorizontalAlignment())
            placement = style.GetHorizontalAlignment() == GX_CENTER ? 1 : style.GetHorizontalAlignment() == GX_RIGHT ? 2 : 0;
    }
    const int count = style.GetIncludeUserAttribute(GX_UA_MARKER_COUNT)
                          ? TextToInt(style.GetUserAttribute(GX_UA_MARKER_COUNT))
                          : 1;
    // The pen and brush are locals, so the old objects must be selected back before the method
    // ends, or the device context would be left with destroyed ones.
    CPen pen(PS_SOLID, 1, outline);
    CBrush brush(fill);
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    // A count that reads as negative draws nothing.
    if (count > 0)
        DrawShapes(dc, rect, type, count, placement, size, bitmap);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

// --- bitmap cell ------------------------------------------------------------------------------------

void CGXBitmapCell::Draw(CDC* dc, CRect rect, ROWCOL, ROWCOL, const CGXStyle& style, const CGXStyle*)
{
    auto* grid = dynamic_cast<CGXGrid*>(m_pGrid);
    if (!grid)
        return;
    DrawBackground(dc, rect, style);
    CBitmap* picture = grid->GetBitmapForBitmapCells(TextToInt(style.GetValue()));
    if (!picture || picture->Image().isNull())
        return;
    const int cellW = rect.Width(), cellH = rect.Height(), w = picture->Width(), h = picture->Height();
    // A picture larger than the cell starts at the cell's edge instead of before it. In a cell 20
    // wide at 100, a width of 10 gives x = 106 and a width of 30 gives 101, not 96.
    const int x = std::max<int>(rect.left, rect.left + (cellW - w) / 2) + 1;
    const int y = std::max<int>(rect.top, rect.top + (cellH - h) / 2) + 1;
    const RECT dest = {x, y, x + std::min(cellW, w), y + std::min(cellH, h)};
    // The source is cropped to the size of the destination, so a large picture is cut off at the
    // right and bottom, not scaled down.
    const RECT source = {0, 0, std::min(cellW, w), std::min(cellH, h)};
    dc->DrawImage(&dest, picture->Image(), &source);
}

// --- bitmap button -----------------------------------------------------------------------------------

void CGXBitmapButtonEx::Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
                             const CGXStyle* standard)
{
    auto* grid = dynamic_cast<CGXGrid*>(m_pGrid);
    if (!grid)
        return;
    CGXPushbutton::Draw(dc, rect, row, col, style, standard);
    const int index = style.GetIncludeUserAttribute(GX_UA_BITMAP_BUTTON_INDEX)
                          ? TextToInt(style.GetUserAttribute(GX_UA_BITMAP_BUTTON_INDEX))
                          : 0;
    CBitmap* picture = grid->GetBitmapForBitmapButtonEx(index);
    if (!picture || picture->Image().isNull())
        return;
    const int w = picture->Width(), h = picture->Height();
    int x = std::max<int>(rect.left, rect.left + (rect.Width() - w) / 2) + 1;
    int y = std::max<int>(rect.top, rect.top + (rect.Height() - h) / 2) + 1;
    if (m_bBitmapPressed) {
        ++x;
        ++y;
    }
    CGXDrawingAndFormatting::DrawTransparentBitmap(dc, picture->Image(), x, y, m_transparent);
}

BOOL CGXBitmapButtonEx::LButtonDown(UINT flags, CPoint pt, UINT hit)
{
    if (m_pGrid && m_pGrid->CalcRectFromRowCol(m_nRow, m_nCol).PtInRect(pt)) {
        // Both flags are set before the base call, so a repaint made during it already shows the
        // picture pressed.
        m_bBitmapPressed = TRUE;
        m_bTracking = TRUE;
        CGXPushbutton::LButtonDown(flags, pt, hit);
    }
    return TRUE;
}

BOOL CGXBitmapButtonEx::MouseMove(UINT flags, CPoint pt, UINT hit)
{
    CGXPushbutton::MouseMove(flags, pt, hit);
    // Only a press in progress moves the picture: a pointer passing by
    // outside a cell must not show it pressed.
    if (!m_pGrid || !m_bTracking)
        return TRUE;
    const BOOL pressed = m_pGrid->CalcRectFromRowCol(m_nRow, m_nCol).PtInRect(pt);
    // The cell is repainted only when the pointer crosses its border, not on each move.
    if (pressed != m_bBitmapPressed) {
        m_bBitmapPressed = pressed;
        m_pGrid->RedrawRowCol(m_nRow, m_nCol);
    }
    return TRUE;
}

BOOL CGXBitmapButtonEx::LButtonUp(UINT flags, CPoint pt, UINT hit)
{
    // Cleared before the base call, so a repaint made there shows the picture at rest. After a
    // release outside the cell the flag stays as the last MouseMove left it.
    if (m_pGrid && m_pGrid->CalcRectFromRowCol(m_nRow, m_nCol).PtInRect(pt))
        m_bBitmapPressed = FALSE;
    m_bTracking = FALSE;
    CGXPushbutton::LButtonUp(flags, pt, hit);
    return TRUE;
}
