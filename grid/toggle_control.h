// Click-to-change cells: the toggle steps through its choice list one entry
// per click and shows the entry's text; the tick toggle switches between
// ticked ("1") and not ticked and draws a tick, or a cross when asked to.
#pragma once

#include "platform/gridkit/gx_control.h"

struct TEXTMETRIC;

// User attribute of the tick toggle: "1" draws a cross when not ticked.
inline constexpr WORD GX_UA_TICK_SHOW_CROSS = 50250;

class CGXToggle : public CGXStatic
{
    GRID_DECLARE_CONTROL(CGXToggle)
    CGXToggle(CGXGridCore* grid, WORD id = 50201) : CGXStatic(grid, id) {}
    CGXToggle(const CGXToggle& other);
    CGXToggle& operator=(const CGXToggle& other);

    void Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
              const CGXStyle* standardStyle) override;
    BOOL MouseMove(UINT flags, CPoint pt, UINT hit) override;
    BOOL LButtonDown(UINT flags, CPoint pt, UINT hit) override;
    BOOL LButtonUp(UINT flags, CPoint pt, UINT hit) override;
    BOOL LButtonDblClk(UINT flags, CPoint pt) override;
    BOOL KeyPressed(UINT message, UINT key, UINT repeat = 1, UINT flags = 0) override;
    // Moves the current cell to its next entry (back to the first after the
    // last); nothing on a read-only grid or a cell without a value.
    virtual void DoToggle();
    BOOL IsPressed() const { return m_bPressed; }

protected:
    // The current cell's style when it may toggle: the grid is not read-only
    // and the cell has a value.
    BOOL ReadToggledCell(CGXStyle& style) const;
    // Stores the new value and reports the change when the grid asks for it.
    void ChangeValue(const CString& oldValue, const CString& newValue);
    BOOL m_bPressed = FALSE;
};

// Where a tick toggle's mark goes: pen width, mark size (before the two
// pixels the strokes take off), and the top-left corner.
struct GX_TICK_MARK
{
    int w = 1, s = 0, x = 0, y = 0;
};

class CGXTickToggle : public CGXToggle
{
    GRID_DECLARE_CONTROL(CGXTickToggle)
    CGXTickToggle(CGXGridCore* grid, WORD id = 50202) : CGXToggle(grid, id) {}

    // The mark's place for the font metrics, cell rectangle and alignments;
    // tick: a tick (else a cross, one pixel lower).
    static GX_TICK_MARK ComputeTickMark(const TEXTMETRIC& metrics, const CRect& rect, const CGXStyle& style,
                                        bool tick);

    void Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
              const CGXStyle* standardStyle) override;
    void DoToggle() override;
};
