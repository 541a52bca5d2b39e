// Marker cells (one or more small coloured shapes, optionally beside the
// cell's text), bitmap cells (a picture from the grid's list, centred) and
// bitmap buttons (a push button with a picture drawn transparently).
#pragma once

#include "platform/gridkit/gx_control.h"

inline constexpr WORD GX_UA_MARKER_PARAMETERS = 50264, GX_UA_MARKER_VISIBLE = 50265, GX_UA_MARKER_COUNT = 50277,
                      GX_UA_BITMAP_BUTTON_INDEX = 50292;

enum GX_MARKER_TYPE
{
    GX_MARKER_CIRCLE = 0,
    GX_MARKER_SQUARE = 1,
    GX_MARKER_ROUNDED_SQUARE = 2,
    GX_MARKER_STAR = 3,
    GX_MARKER_BITMAP = 4
};

enum GX_MARKER_MODE
{
    GX_MARKER_ONLY = 0,
    GX_MARKER_WITH_TEXT = 1,
    GX_MARKER_TEXT_ONLY = 2
};

class CGXMarker : public CGXStatic
{
    GRID_DECLARE_CONTROL(CGXMarker)
    CGXMarker(CGXGridCore* grid, WORD id = 50208) : CGXStatic(grid, id) {}

    int GetDefaultMarkerType() const { return m_nDefaultType; }
    int GetDefaultMarkerMode() const { return m_nDefaultMode; }
    int GetDefaultVisibility() const { return m_nDefaultVisibility; }
    int GetDefaultMarkerSize() const { return m_nDefaultSize; }
    int GetDefaultInvertOnHighlight() const { return m_nDefaultInvert; }
    void SetDefaultMarkerType(int type) { m_nDefaultType = type; }
    void SetDefaultMarkerMode(int mode) { m_nDefaultMode = mode; }
    void SetDefaultVisibility(int visible) { m_nDefaultVisibility = visible; }
    void SetDefaultMarkerSize(int size) { m_nDefaultSize = size; }
    void SetDefaultInvertOnHighlight(int invert) { m_nDefaultInvert = invert; }
    // Set when some cell inverts on highlight: moving the current cell in a
    // list-box mode then repaints the whole row.
    void SetRowRepaintOnHighlight(BOOL on) { m_bRowRepaint = on; }
    BOOL GetRowRepaintOnHighlight() const { return m_bRowRepaint; }

    void Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
              const CGXStyle* standardStyle) override;

    // d: the marker's side, half the row height when small, else three
    // quarters of it.
    static int GetDimension(int height, int size) { return size ? height / 2 : height * 3 / 4; }
    // The 20 corners of a star centred at (cx, cy).
    static void StarPoints(double cx, double cy, double outer, double inner, POINT* points);

protected:
    void DrawCellText(CDC* dc, const CRect& rect, const CGXStyle& style);
    void DrawShapes(CDC* dc, const CRect& rect, int type, int count, UINT placement, int size, int bitmap);

private:
    int m_nDefaultType = 0, m_nDefaultMode = 0, m_nDefaultVisibility = 0, m_nDefaultSize = 0, m_nDefaultInvert = 1;
    BOOL m_bRowRepaint = FALSE;
};

class CGXBitmapCell : public CGXStatic
{
    GRID_DECLARE_CONTROL(CGXBitmapCell)
    CGXBitmapCell(CGXGridCore* grid, WORD id = 50219) : CGXStatic(grid, id) {}
    void Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
              const CGXStyle* standardStyle) override;
};

class CGXBitmapButtonEx : public CGXPushbutton
{
    GRID_DECLARE_CONTROL(CGXBitmapButtonEx)
    CGXBitmapButtonEx(CGXGridCore* grid, WORD id = 50223) : CGXPushbutton(grid, id) {}
    void Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
              const CGXStyle* standardStyle) override;
    BOOL MouseMove(UINT flags, CPoint pt, UINT hit) override;
    BOOL LButtonDown(UINT flags, CPoint pt, UINT hit) override;
    BOOL LButtonUp(UINT flags, CPoint pt, UINT hit) override;
    void SetBitmapTransparentColor(COLORREF colour) { m_transparent = colour; }
    COLORREF GetBitmapTransparentColor() const { return m_transparent; }
    BOOL IsBitmapPressed() const { return m_bBitmapPressed; }

private:
    BOOL m_bBitmapPressed = FALSE, m_bTracking = FALSE;
    COLORREF m_transparent = RGB(255, 255, 255);
};
