/*
 * Draws and runs a button whose whole state lives in its cell's user attributes: a settled state,
 * a pressed state and whether the pointer is over it. A button press stores the pressed state; a
 * release inside the cell changes the settled state, then clears the pressed one and reports the
 * click. Drawing prefers the pressed state while the pointer is over the cell and falls back to
 * the settled one. The state methods act on m_nRow and m_nCol, so these must name the right cell
 * before each call.
 */
#include "grid/probe_button.h"

#include "grid/cell_routines.h"
#include "grid/grid.h"
#include "kalvix/foundation/readable_colour.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

GRID_IMPLEMENT_CONTROL(CGXProbeButton, CGXStatic)

namespace {
// Used both for the label of a button that is off and for the dark edge of the frame.
constexpr COLORREF kProbeGrey = GX_PROBE_OFF_LABEL_COLOUR;

// The control's reading of a state attribute: 1 to 4 as they are, else 0.
int ProbeStateOf(const CString& text)
{
    const int state = TextToInt(text);
    // Text such as "7" or "-1" gives 0, so the rest of the code meets only 0 to 4.
    return state >= 1 && state <= 4 ? state : 0;
}

int ToggleProbeState(int state)
{
    // 0 and 1 change places, while 2, 3 and 4 come back as they are: such a button can be clicked
    // but keeps its state.
    return state == 0 ? 1 : state == 1 ? 0 : state;
}

int ProbeStateUp(int state)
{
    // The pressed state for the right mouse button: 2, 3 and 4 are kept, and 0 and 1 both give 0.
    return state == 2 || state == 3 || state == 4 ? state : 0;
}
} // namespace

BOOL ParseProbeProperties(const CString& text, DWORD& bits)
{
    // Cleared first, so the caller has no bits set when the text is refused.
    bits = 0;
    const char* start = text;
    char* end = nullptr;
    errno = 0;
    const unsigned long value = std::strtoul(start, &end, 10);
    // The number must run to the end of the text: "12x" is refused, while an empty text is
    // accepted and gives 0.
    if (end && *end != '\0')
        return FALSE;
    bits = static_cast<DWORD>(value);
    return TRUE;
}

// --- style readers --------------------------------------------------------------------------

BOOL CGXProbeButton::GetState(const CGXStyle& style, int& state)
{
    // A missing attribute returns FALSE and leaves the caller's state as it was. The mouse methods
    // take that as a cell without a button state and store nothing.
    if (!style.GetIncludeUserAttribute(GX_UA_PROBE_STATE))
        return FALSE;
    state = ProbeStateOf(style.GetUserAttribute(GX_UA_PROBE_STATE));
    return TRUE;
}

BOOL CGXProbeButton::GetButtonDownState(const CGXStyle& style, int& state)
{
    if (!style.GetIncludeUserAttribute(GX_UA_PROBE_PRESSED))
        return FALSE;
    state = ProbeStateOf(style.GetUserAttribute(GX_UA_PROBE_PRESSED));
    return TRUE;
}

DWORD CGXProbeButton::GetProperties(const CGXStyle& style)
{
    DWORD bits = 0;
    // Text that cannot be parsed has the same effect as a missing attribute: no property is on.
    if (style.GetIncludeUserAttribute(GX_UA_PROBE_PROPERTIES))
        ParseProbeProperties(style.GetUserAttribute(GX_UA_PROBE_PROPERTIES), bits);
    return bits;
}

BOOL CGXProbeButton::GetDrawState(const CGXStyle& style, int& state)
{
    // A cell that has never recorded the pointer counts as having it over, so a first press shows
    // before any mouse move. MouseMove uses the same default, and the two must agree.
    const int over = style.GetIncludeUserAttribute(GX_UA_PROBE_OVER) ? TextToInt(style.GetUserAttribute(GX_UA_PROBE_OVER)) : 1;
    int pressed = GX_PROBE_NONE;
    // Dragging the pointer off a held button shows the settled state again, and dragging it back
    // shows the pressed one, without either attribute changing.
    if (over && GetButtonDownState(style, pressed) && pressed != GX_PROBE_NONE) {
        state = pressed;
        return TRUE;
    }
    return GetState(style, state);
}

void CGXProbeButton::GetAlignment(const CGXStyle& style, UINT& horizontal, UINT& vertical)
{
    // Centre is the answer both when the style sets no alignment and when it sets one other than
    // left or right; the vertical part below works alike.
    horizontal = DT_CENTER;
    if (style.GetIncludeHorizontalAlignment() && style.GetHorizontalAlignment() == GX_LEFT)
        horizontal = DT_LEFT;
    else if (style.GetIncludeHorizontalAlignment() && style.GetHorizontalAlignment() == GX_RIGHT)
        horizontal = DT_RIGHT;
    vertical = DT_VCENTER;
    if (style.GetIncludeVerticalAlignment() && style.GetVerticalAlignment() == GX_TOP)
        vertical = DT_TOP;
    else if (style.GetIncludeVerticalAlignment() && style.GetVerticalAlignment() == GX_BOTTOM)
        vertical = DT_BOTTOM;
}

// Changes only the style passed in; the caller has to store it. GX_PROBE_NONE leaves the frame as
// it is.
void CGXProbeButton::SetupFrame(CGXStyle& style, int state)
{
    if (state == GX_PROBE_ON || state == GX_PROBE_LOCKED)
        style.SetDraw3dFrame(GX_FRAME_RAISED);
    else if (state != GX_PROBE_NONE)
        style.SetDraw3dFrame(GX_FRAME_NORMAL);
}

void CGXProbeButton::GetSurroundingRect(CDC* dc, const CGXStyle& style, const CRect& rect, const CString& label,
                                        CRect& box)
{
    int state = 0;
    // Without a state to draw, the box is left unchanged.
    if (!GetDrawState(style, state))
        return;
    const DWORD h = style.GetHorizontalAlignment(), v = style.GetVerticalAlignment();
    // The same bits as the DT_ flags: 1 centre, 2 right, 4 vertical centre, 8 bottom.
    const UINT format = (h == GX_CENTER ? 1u : h == GX_RIGHT ? 2u : 0u) | (v == GX_VCENTER ? 4u : v == GX_BOTTOM ? 8u : 0u);
    const CSize size = MeasureWrappedText(dc, label, rect, format);
    UINT horizontal = 0, vertical = 0;
    GetAlignment(style, horizontal, vertical);
    const int w = size.cx, hgt = size.cy;
    const int x = horizontal == DT_LEFT ? rect.left : horizontal == DT_RIGHT ? rect.right - w : rect.left + (rect.Width() - w) / 2;
    const int y = vertical == DT_TOP ? rect.top : vertical == DT_BOTTOM ? rect.bottom - hgt : rect.top + (rect.Height() - hgt) / 2;
    if (style.GetIncludeUserAttribute(GX_UA_PROBE_WIDTH_PERCENT)) {
        // A width in percent replaces the label's own width, and the height then follows the cell:
        // 60 percent of a rectangle 80 wide gives a box 48 wide, set in 16 from the left when
        // centred.
        const int width = TextToInt(style.GetUserAttribute(GX_UA_PROBE_WIDTH_PERCENT)) * rect.Width() / 100;
        int left = rect.left + (rect.Width() - width) / 2;
        if (horizontal == DT_LEFT)
            left = rect.left - 2;
        else if (horizontal == DT_RIGHT)
            left = rect.right + 1 - width;
        box = CRect(left, rect.top + 2, left + width, rect.bottom - 2);
        return;
    }
    // The box stands slightly off the text. A label of 40 by 12 centred in a rectangle of 100 by
    // 20 starts at (30, 4) and gets the box (27, 3, 72, 15). A label that touches the top has its
    // box start one pixel lower instead of one higher.
    box = CRect(x - 3, y == rect.top ? y + 1 : y - 1, x + w + 2, y + hgt - 1);
}

// --- drawing ----------------------------------------------------------------------------------

void CGXProbeButton::DrawProbeLabel(CDC* dc, const CRect& rect, const CString& label, UINT format, COLORREF colour,
                                    bool useColour)
{
    // The text colour and background mode are put back at the end, so later drawing on the same
    // device context is not affected.
    const COLORREF oldColour = dc->GetTextColor();
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    if (useColour)
        dc->SetTextColor(colour);
    // DrawText takes a pointer to the rectangle and could change it, so it gets a copy.
    CRect textRect = rect;
    CGXDrawingAndFormatting::DrawText(dc, label, &textRect, format | DT_WORDBREAK);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
}

void CGXProbeButton::Draw(CDC* dc, CRect rect, ROWCOL, ROWCOL, const CGXStyle& style, const CGXStyle*)
{
    int state = 0;
    // A cell without a state is left alone entirely, its background included.
    if (!m_pGrid || !GetDrawState(style, state))
        return;
    const CString label = style.GetIncludeValue() ? style.GetValue() : CString();
    const DWORD properties = GetProperties(style);
    UINT horizontal = 0, vertical = 0;
    GetAlignment(style, horizontal, vertical);
    if (rect.top > rect.bottom || rect.left > rect.right)
        return;
    DrawBackground(dc, rect, style);
    // The probe's colour as the label's text, shaded where it is too pale
    // to read on the button's face (the light cyan of probe 8 on a light
    // heading).
    const COLORREF labelColour = ReadableColourOn(style.GetTextColor(), style.GetInterior().GetColor());

    // Kept so that both ways out below can select it again.
    CGdiObject* oldFont = dc->GetCurrentFont();
    CGXDrawingAndFormatting::SelectStyleFont(dc, style);
    rect.left += 5;
    rect.top += 1;
    rect.right -= 5;
    // The cell's real bottom, kept for the frame's limit further down.
    const int bottomLimit = rect.bottom;
    TEXTMETRIC metrics;
    // Read after the style's font is selected, since the metrics are those of the current font.
    dc->GetTextMetrics(&metrics);
    const int e = metrics.tmExternalLeading;

    // The box around the label is measured only where it is used: for the
    // badge's place and for the frame of a button that is not on.
    const int number = TextToInt(style.GetUserAttribute(GX_UA_PROBE_LOGGER));
    const bool on = state == GX_PROBE_ON || state == GX_PROBE_LOCKED;
    // A button that is on and has no badge needs neither box nor lines, so its label is drawn at
    // once.
    if (number < 1 && on) {
        rect.top += e;
        DrawProbeLabel(dc, rect, label, horizontal | vertical, labelColour, style.GetIncludeTextColor() != FALSE);
        if (oldFont)
            dc->SelectObject(oldFont);
        return;
    }
    CRect box;
    GetSurroundingRect(dc, style, rect, label, box);
    int newTop = -1;
    CGXStyle shown;
    if (number >= 1) {
        shown = style;
        // A left-aligned label would start where the badge goes, so it is centred instead, in both
        // the local flag and the copied style that later measuring reads.
        if (horizontal == DT_LEFT) {
            horizontal = DT_CENTER;
            shown.SetHorizontalAlignment(GX_CENTER);
        }
        CRect badge(0, 0, 0, 0);
        MeasureCellNumberBox(dc, IntToText(number), badge);
        const int nh = badge.Height();
        const bool above = (properties & GX_PROBE_BADGE_ABOVE) != 0;
        if (!above) {
            // Beside the label, the badge goes to the left edge of the rectangle.
            badge.OffsetRect(rect.left - badge.left, 0);
            CenterCellNumberBox(rect, badge);
        } else {
            vertical = DT_TOP;
            shown.SetVerticalAlignment(GX_TOP);
            const int bh = box.Height();
            // Badge, a gap of 2 and the label's box are centred as one stack: in a height of 40, a
            // badge of 12 and a box of 14 take 28, so the badge starts 6 down and the label's
            // rectangle 20 down.
            const int top = rect.top + (rect.Height() - (nh + bh + 2)) / 2;
            badge.OffsetRect(0, top - badge.top);
            badge.bottom = top + nh;
            rect.top = badge.bottom + 2;
            badge.OffsetRect(rect.left + (rect.Width() - badge.Width()) / 2 - badge.left, 0);
            box.OffsetRect(0, rect.top - box.top);
        }
        COLORREF colour = RGB(255, 255, 255);
        // Badge numbers start at 1 and the grid's colours at 0. White stays in use when the grid
        // is not a CGXGrid.
        if (auto* grid = dynamic_cast<CGXGrid*>(m_pGrid))
            grid->GetProbeButtonNumberBkColor(number - 1, colour);
        DrawCellNumberBox(dc, shown, number, badge, e, colour);
        if (!above) {
            // Where the box would run into the badge, the label moves to 4 pixels right of it,
            // keeping the box's width as far as the rectangle allows. The box is then measured
            // again for the new place.
            if (box.left <= badge.right && badge.right >= 0) {
                const int width = box.Width();
                rect.left = badge.right + 4;
                rect.right = std::min<int>(rect.right, rect.left + width);
                GetSurroundingRect(dc, shown, rect, label, box);
            }
        } else if (box.top <= badge.bottom) {
            newTop = badge.bottom + 1;
        }
    }
    rect.top += e;
    box.bottom += e + 1;
    // Keeps the frame's lower line off the cell's edge: with a bottom limit of 20, a box reaching
    // 19 or more is cut back to 18.
    if (box.bottom >= bottomLimit - 1)
        box.bottom = bottomLimit - 2;
    if (newTop >= 0) {
        const int height = box.Height();
        rect.top = newTop;
        rect.bottom = std::min<int>(rect.bottom, newTop + height);
        GetSurroundingRect(dc, shown, rect, label, box);
    }

    const UINT format = horizontal | vertical;
    if (on) {
        DrawProbeLabel(dc, rect, label, format, labelColour, style.GetIncludeTextColor() != FALSE);
    } else {
        // Only the off state shows a label here, in grey; the other states that are not on get the
        // frame without text.
        if (state == GX_PROBE_OFF && !(properties & GX_PROBE_HIDE_OFF_LABEL))
            DrawProbeLabel(dc, rect, label, format, kProbeGrey, true);
        CPen white(PS_SOLID, 1, RGB(255, 255, 255));
        CPen grey(PS_SOLID, 1, kProbeGrey);
        CPen* oldPen = dc->SelectObject(&white);
        // White along the left and top and grey along the right and bottom make the box look
        // raised.
        const POINT light[3] = {{box.left, box.bottom}, {box.left, box.top}, {box.right, box.top}};
        dc->Polyline(light, 3);
        dc->SelectObject(&grey);
        const POINT dark[3] = {{box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}};
        dc->Polyline(dark, 3);
        dc->MoveTo(box.left, box.bottom);
        if (state == GX_PROBE_UNAVAILABLE) {
            // The arms of the cross follow the box's height, not its width, so it stays square: a
            // height of 16 gives a cross 8 pixels across.
            const int q = box.Height() / 4;
            const int cx = box.left + box.Width() / 2, cy = box.top + box.Height() / 2;
            for (const auto& [a, b] : {std::pair{CPoint(cx - q, cy - q), CPoint(cx + q, cy + q)},
                                       std::pair{CPoint(cx + q, cy - q), CPoint(cx - q, cy + q)}}) {
                // GDI leaves out the last point of a line, so each stroke is drawn there and back
                // to colour both ends.
                dc->MoveTo(a);
                dc->LineTo(b);
                dc->LineTo(a);
            }
        }
        // The old pen must be back in place before the two local pens are destroyed at the end of
        // this block.
        dc->SelectObject(oldPen);
    }
    if (oldFont)
        dc->SelectObject(oldFont);
}

// --- state changes --------------------------------------------------------------------------------

void CGXProbeButton::StoreOnCurrentCell(const CGXStyle& style)
{
    // The update happens at once, and painting may point m_nRow and m_nCol at another cell. Code
    // that still needs the cell after a store has to save its position first, as Release does.
    m_pGrid->SetStyleRange(CGXRange(m_nRow, m_nCol), &style, gxOverride, 0, nullptr, GX_UPDATENOW, 0);
}

void CGXProbeButton::SetState(CGXStyle& style, int state)
{
    // State and frame go into the style together and are stored once, so no repaint shows one
    // without the other.
    style.SetUserAttribute(GX_UA_PROBE_STATE, IntToText(state));
    SetupFrame(style, state);
    StoreOnCurrentCell(style);
}

void CGXProbeButton::SetButtonDownState(CGXStyle& style, int state, BOOL frame)
{
    style.SetUserAttribute(GX_UA_PROBE_PRESSED, IntToText(state));
    // Release passes FALSE here, so that clearing the pressed state leaves the frame set for the
    // settled state.
    if (frame)
        SetupFrame(style, state);
    StoreOnCurrentCell(style);
}

void CGXProbeButton::SetMousePointerOverCell(CGXStyle& style, int over)
{
    style.SetUserAttribute(GX_UA_PROBE_OVER, IntToText(over));
    StoreOnCurrentCell(style);
}

BOOL CGXProbeButton::IsInside(CPoint pt) const
{
    return m_pGrid->CalcRectFromRowCol(m_nRow, m_nCol).PtInRect(pt);
}

// --- mouse ------------------------------------------------------------------------------------------

BOOL CGXProbeButton::LButtonDown(UINT, CPoint pt, UINT)
{
    if (!m_pGrid)
        return TRUE;
    CGXStyle style = m_pGrid->LookupStyleRowCol(m_nRow, m_nCol);
    int state = 0;
    // Only the pressed state is stored here, worked out from the settled one: a settled 0 is held
    // as a pressed 1. The settled state waits for the release, so letting go outside the cell
    // cancels the click.
    if (IsInside(pt) && GetState(style, state))
        SetButtonDownState(style, ToggleProbeState(state));
    return TRUE;
}

BOOL CGXProbeButton::MouseMove(UINT, CPoint pt, UINT)
{
    if (!m_pGrid)
        return TRUE;
    CGXStyle style = m_pGrid->LookupStyleRowCol(m_nRow, m_nCol);
    const bool inside = IsInside(pt) != FALSE;
    const int over = style.GetIncludeUserAttribute(GX_UA_PROBE_OVER) ? TextToInt(style.GetUserAttribute(GX_UA_PROBE_OVER)) : 1;
    // Goes on only when the pointer crosses the cell's edge. Each store repaints at once, so
    // without this every small movement would redraw the cell.
    if (inside == (over != 0))
        return TRUE;
    int state = 0;
    if (inside) {
        // The frame has to match what GetDrawState will pick: the pressed state on the way in, the
        // settled state on the way out.
        if (GetButtonDownState(style, state))
            SetupFrame(style, state);
        SetMousePointerOverCell(style, 1);
    } else {
        if (GetState(style, state))
            SetupFrame(style, state);
        SetMousePointerOverCell(style, 0);
    }
    return TRUE;
}

void CGXProbeButton::Release(UINT flags, CPoint pt, bool right)
{
    const ROWCOL row = m_nRow, col = m_nCol;
    const BOOL inside = IsInside(pt);
    if (inside)
        right ? DoStateUp() : DoToggle();
    // Storing the new state repaints the grid at once, and painting sets this
    // shared control up on every button it draws: the release goes on acting
    // on the button pressed.
    SetCurrentCell(row, col);
    // Looked up after the change above, so this store carries the new settled state; a style read
    // earlier would write the old one back.
    CGXStyle style = m_pGrid->LookupStyleRowCol(row, col);
    // Done for a release outside the cell too, or the button would go on looking pressed when the
    // pointer came back.
    SetButtonDownState(style, GX_PROBE_NONE, FALSE);
    // The grid hears of the click last, when both attributes are stored, so its handler reads the
    // final state.
    if (inside && right)
        m_pGrid->OnRButtonClickedRowCol(row, col, flags, pt);
    else if (inside)
        m_pGrid->OnLButtonClickedRowCol(row, col, flags, pt);
}

BOOL CGXProbeButton::LButtonUp(UINT flags, CPoint pt, UINT)
{
    if (m_pGrid)
        Release(flags, pt, false);
    return TRUE;
}

BOOL CGXProbeButton::RButtonDown(UINT, CPoint pt, UINT)
{
    if (!m_pGrid)
        return TRUE;
    CGXStyle style = m_pGrid->LookupStyleRowCol(m_nRow, m_nCol);
    int state = 0;
    // The properties bit that turns the right button off is tested here and again in RButtonUp.
    // Both must test it, or a release would act on a press that was ignored.
    if (IsInside(pt) && GetState(style, state) && !(GetProperties(style) & GX_PROBE_NO_RBUTTON))
        SetButtonDownState(style, ProbeStateUp(state));
    return TRUE;
}

BOOL CGXProbeButton::RButtonUp(UINT flags, CPoint pt, UINT)
{
    if (!m_pGrid)
        return TRUE;
    if (!(GetProperties(m_pGrid->LookupStyleRowCol(m_nRow, m_nCol)) & GX_PROBE_NO_RBUTTON))
        Release(flags, pt, true);
    return TRUE;
}

void CGXProbeButton::DoToggle()
{
    // On a read-only grid the state stays, but Release still clears the pressed state and reports
    // the click.
    if (!m_pGrid || m_pGrid->IsReadOnly())
        return;
    CGXStyle style = m_pGrid->LookupStyleRowCol(m_nRow, m_nCol);
    int state = 0;
    if (GetState(style, state))
        SetState(style, ToggleProbeState(state));
}

void CGXProbeButton::DoStateUp()
{
    if (!m_pGrid || m_pGrid->IsReadOnly())
        return;
    CGXStyle style = m_pGrid->LookupStyleRowCol(m_nRow, m_nCol);
    int state = 0;
    // A probe that is already on, unavailable or locked is left alone, so nothing is stored and no
    // repaint follows from here.
    if (GetState(style, state) && state != GX_PROBE_ON && state != GX_PROBE_UNAVAILABLE && state != GX_PROBE_LOCKED)
        SetState(style, GX_PROBE_ON);
}
