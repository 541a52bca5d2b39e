/*
 * Draws toggle cells and changes their value on a click, a double click or the space bar. A press
 * inside the cell arms m_bPressed, moving out disarms it, and the release calls DoToggle if it is
 * still armed. DoToggle is virtual: both versions read the cell through ReadToggledCell, work out
 * the next value and hand it to ChangeValue, which stores it and then notifies the grid. The input
 * handlers work on the cell in m_nRow and m_nCol, which must be set before they run, while drawing
 * uses just the style and rectangle passed in.
 */
#include "grid/toggle_control.h"

#include "grid/cell_routines.h"
#include "grid/grid.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <algorithm>

GRID_IMPLEMENT_CONTROL(CGXToggle, CGXStatic)
GRID_IMPLEMENT_CONTROL(CGXTickToggle, CGXToggle)

CGXToggle::CGXToggle(const CGXToggle& other) : CGXStatic(other.m_pGrid, other.m_nId), m_bPressed(other.m_bPressed)
{
}

// The current row and column are not assigned, so the target keeps its own.
CGXToggle& CGXToggle::operator=(const CGXToggle& other)
{
    m_pGrid = other.m_pGrid;
    m_nId = other.m_nId;
    m_bPressed = other.m_bPressed;
    return *this;
}

void CGXToggle::Draw(CDC* dc, CRect rect, ROWCOL, ROWCOL, const CGXStyle& style, const CGXStyle*)
{
    // Without a choice list or a value not even the background is painted; an empty entry further
    // down still gets its background.
    if (!style.GetIncludeChoiceList() || !style.GetIncludeValue())
        return;
    // The cell stores the index of the entry, counted from 0, and not its text.
    const CString text = GetTextLine(style.GetChoiceList(), TextToInt(style.GetValue()));
    const UINT format = GetStyleAlignmentFormat(style, DT_VCENTER);
    CRect textRect = GetCellRect(rect, style);
    DrawBackground(dc, rect, style);
    if (text.IsEmpty())
        return;
    // The device context belongs to the caller, so its font is put back after the text is drawn.
    CGdiObject* oldFont = dc->GetCurrentFont();
    CGXDrawingAndFormatting::SelectStyleFont(dc, style);
    dc->SetBkMode(TRANSPARENT);
    if (style.GetIncludeTextColor())
        dc->SetTextColor(style.GetTextColor());
    CGXDrawingAndFormatting::DrawText(dc, text, &textRect, format | DT_WORDBREAK);
    if (oldFont)
        dc->SelectObject(oldFont);
}

BOOL CGXToggle::LButtonDown(UINT, CPoint pt, UINT)
{
    if (m_pGrid && m_pGrid->CalcRectFromRowCol(m_nRow, m_nCol).PtInRect(pt))
        m_bPressed = TRUE;
    return TRUE;
}

// Leaving the cell cancels the press for good: coming back with the button still down does not arm
// it again.
BOOL CGXToggle::MouseMove(UINT, CPoint pt, UINT)
{
    if (m_bPressed && m_pGrid && !m_pGrid->CalcRectFromRowCol(m_nRow, m_nCol).PtInRect(pt))
        m_bPressed = FALSE;
    return TRUE;
}

// The release point is not tested here; a press that left the cell was already cancelled in
// MouseMove.
BOOL CGXToggle::LButtonUp(UINT, CPoint, UINT)
{
    if (m_bPressed)
        DoToggle();
    m_bPressed = FALSE;
    return TRUE;
}

// The second press of a double click arrives here instead of in LButtonDown, so it toggles at
// once. Clearing the flag keeps the release that follows from toggling again.
BOOL CGXToggle::LButtonDblClk(UINT, CPoint pt)
{
    if (m_pGrid && m_pGrid->CalcRectFromRowCol(m_nRow, m_nCol).PtInRect(pt))
        DoToggle();
    m_bPressed = FALSE;
    return TRUE;
}

BOOL CGXToggle::KeyPressed(UINT message, UINT key, UINT, UINT)
{
    // Acting on the key's release makes a held space bar toggle once, however often the key
    // repeats.
    if (message == WM_KEYUP && key == VK_SPACE) {
        DoToggle();
        m_bPressed = FALSE;
    }
    return TRUE;
}

void CGXToggle::ChangeValue(const CString& oldValue, const CString& newValue)
{
    // The position is copied first so that the store and the report name the same cell, even if
    // the update moves the current one.
    const ROWCOL row = m_nRow, col = m_nCol;
    CGXStyle changed;
    changed.SetValue(newValue);
    m_pGrid->SetStyleRange(CGXRange(row, col), &changed, gxOverride, 0, nullptr, GX_UPDATENOW, 0);
    // A grid that is not a CGXGrid still gets the new value, but no notification.
    auto* grid = dynamic_cast<CGXGrid*>(m_pGrid);
    if (grid && grid->IsNotificationEnabled(GXNB_DATACHANGE)) {
        GX_DATACHANGE record;
        record.nRow = row;
        record.nCol = col;
        record.strFirst = oldValue;
        record.strSecond = newValue;
        grid->OnDataChange(row, col, &record);
    }
}

BOOL CGXToggle::ReadToggledCell(CGXStyle& style) const
{
    // ChangeValue uses m_pGrid without a test of its own, so this check has to succeed before it
    // is called.
    if (!m_pGrid || m_pGrid->IsReadOnly())
        return FALSE;
    style = m_pGrid->LookupStyleRowCol(m_nRow, m_nCol);
    return style.GetIncludeValue();
}

void CGXToggle::DoToggle()
{
    CGXStyle style;
    if (!ReadToggledCell(style))
        return;
    const CString old = style.GetValue();
    const int n = TextToInt(old);
    const int next = GetTextLine(style.GetChoiceList(), n + 1).IsEmpty() ? 0 : n + 1;
    ChangeValue(old, IntToText(next));
}

// --- tick toggle ------------------------------------------------------------------------

GX_TICK_MARK CGXTickToggle::ComputeTickMark(const TEXTMETRIC& metrics, const CRect& rect, const CGXStyle& style,
                                            bool tick)
{
    GX_TICK_MARK mark;
    // Integer division with a floor of 1: an average width of 7 gives a pen of 1, a width of 8
    // gives 2.
    mark.w = std::max<int>(1, metrics.tmAveCharWidth / 4);
    mark.s = metrics.tmHeight;
    // A mark as high as the font that does not fit shrinks to the shorter side of the cell, with
    // the thinnest pen.
    if (mark.s > rect.Width() || mark.s > rect.Height()) {
        mark.w = 1;
        mark.s = std::min(rect.Width(), rect.Height());
    }
    const int s = mark.s;
    const DWORD h = style.GetHorizontalAlignment();
    // For a cell from 0 to 100 and a size of 16, centred gives x = 42 and right gives 80. The
    // maximum stops the mark from starting left of the cell.
    if (style.GetIncludeHorizontalAlignment() && h == GX_CENTER)
        mark.x = std::max<int>(rect.left, rect.left + (rect.right - s - rect.left) / 2);
    else if (style.GetIncludeHorizontalAlignment() && h == GX_RIGHT)
        mark.x = std::max<int>(rect.left, rect.right - s - 4);
    else
        mark.x = rect.left + 4;
    const int d = tick ? 1 : 0;
    const DWORD v = style.GetVerticalAlignment();
    // No vertical alignment counts as centred. In a cell from 0 to 20 with size 16, a tick starts
    // at 1 and a cross at 2.
    if (!style.GetIncludeVerticalAlignment() || v == GX_VCENTER)
        mark.y = std::max<int>(rect.top, (rect.bottom - s - rect.top) / 2 - d + rect.top);
    else if (v == GX_BOTTOM)
        mark.y = std::max<int>(rect.top, rect.bottom - d - s);
    else
        mark.y = rect.top;
    return mark;
}

void CGXTickToggle::Draw(CDC* dc, CRect rect, ROWCOL, ROWCOL, const CGXStyle& style, const CGXStyle*)
{
    if (!style.GetIncludeValue() || rect.top > rect.bottom || rect.left > rect.right)
        return;
    DrawBackground(dc, rect, style);
    const CString value = style.GetValue();
    // Only "0" can leave the cell blank; a value other than "0" and "1" is drawn as a cross
    // whatever the attribute says.
    if (value == "0" && style.GetUserAttribute(GX_UA_TICK_SHOW_CROSS) != "1")
        return;
    const bool tick = value == "1";
    CGdiObject* oldFont = dc->GetCurrentFont();
    // The font is selected just to measure it, since its height and average width set the mark's
    // size and pen.
    CGXDrawingAndFormatting::SelectStyleFont(dc, style);
    TEXTMETRIC metrics;
    dc->GetTextMetrics(&metrics);
    if (oldFont)
        dc->SelectObject(oldFont);
    const GX_TICK_MARK mark = ComputeTickMark(metrics, rect, style, tick);
    CPen pen(PS_SOLID, mark.w, style.GetIncludeTextColor() ? style.GetTextColor() : RGB(0, 0, 0));
    CPen* oldPen = dc->SelectObject(&pen);
    const int s = mark.s - 2, x = mark.x, y = mark.y;
    // Three passes, each one pixel lower, thicken the strokes downwards. With mark.s = 16, x = 4
    // and y = 2, the first tick runs from (5, 12) through (8, 16) to (21, 3).
    for (int k = 0; k < 3; ++k) {
        if (tick && mark.w <= 1) {
            // A thin tick is one path: the same pixels as its two lines.
            const POINT path[3] = {{x + 1, y + k + 3 * s / 4}, {x + s / 3, y + k + s}, {x + s / 3 + s - 1, y + k + 1}};
            dc->Polyline(path, 3);
            // Leaves the pen position at the tick's end, where the LineTo branch leaves it.
            dc->MoveTo(path[2]);
        } else if (tick) {
            dc->MoveTo(x + 1, y + k + 3 * s / 4);
            dc->LineTo(x + s / 3, y + k + s);
            dc->LineTo(x + s / 3 + s - 1, y + k + 1);
        } else {
            const int cx = x + s / 2, cy = y + s / 2, t = s / 3;
            for (const CPoint& end : {CPoint(cx - t, cy - t + k), CPoint(cx + t, cy - t + k), CPoint(cx - t, cy + t + k),
                                      CPoint(cx + t, cy + t + k)}) {
                // Each arm starts from the centre again, because LineTo moved the position to the
                // end of the previous arm.
                dc->MoveTo(cx, cy + k);
                dc->LineTo(end);
            }
        }
    }
    // The pen is a local object and must be out of the device context before it is destroyed.
    dc->SelectObject(oldPen);
}

void CGXTickToggle::DoToggle()
{
    CGXStyle style;
    if (!ReadToggledCell(style))
        return;
    const CString old = style.GetValue();
    // The choice list plays no part here: whatever is not "1" becomes "1".
    ChangeValue(old, old == "1" ? "0" : "1");
}
