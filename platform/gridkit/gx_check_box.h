// Check boxes and radio buttons of the grid kit.
//
// A check box cell holds "1" (checked) or "0" in its value and shows the
// style's choice list as its label; a radio button cell shows one button per
// line of the choice list and holds the chosen line's number. Both are drawn
// without a window; a press and release inside the box (or button) changes
// the value and reports a button click to the grid.
#pragma once

#include "platform/gridkit/gx_control.h"

#include <memory>
#include <vector>

class CGXStyle;

class CGXCheckBox : public CGXControl
{
    GRID_DECLARE_CONTROL(CGXCheckBox)
    // draw3d: the box is sunken on a white face rather than outlined; the
    // picture ids name other pictures (0: the kit's own).
    CGXCheckBox(CGXGridCore* grid, WORD id = GX_IDS_CTRL_CHECKBOX, BOOL draw3d = FALSE, UINT checkedPicture = 0,
                UINT uncheckedPicture = 0);
    CGXCheckBox(const CGXCheckBox& other);
    CGXCheckBox& operator=(const CGXCheckBox& other);

    // The side of the box in pixels.
    static constexpr int kBoxSize = 13;

    // 1 checked ("1"), 0 otherwise.
    static int GetCheckState(const CGXStyle& style);
    BOOL GetDraw3d() const { return m_bDraw3d; }

    // The box within a cell: at the left of the text rectangle, vertically
    // placed by the style (centred without a vertical alignment); centred
    // horizontally when there is no label and the style centres.
    virtual CRect ComputeCheckBoxRect(CDC* dc, const CRect& rect, const CString& text, const CGXStyle& style);
    // The rectangle the content of a cell is laid out in.
    CRect GetTextRect(const CRect& rect, const CGXStyle& style) const { return GetCellRect(rect, style); }
    // The box in a state: white face, a sunken (3-D) or black frame, a tick
    // when checked; greyed when the cell is disabled.
    void DrawCheckBox(CDC* dc, const CRect& box, int state, BOOL enabled) const;

    void Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
              const CGXStyle* standardStyle) override;
    BOOL LButtonDown(UINT flags, CPoint pt, UINT hit) override;
    BOOL MouseMove(UINT flags, CPoint pt, UINT hit) override;
    BOOL LButtonUp(UINT flags, CPoint pt, UINT hit) override;
    BOOL KeyPressed(UINT message, UINT key, UINT repeat = 1, UINT flags = 0) override;
    BOOL IsPressed() const { return m_bPressed; }

protected:
    // The current cell's box, measured with the cell's font.
    CRect HitBox() const;
    // Switches the current cell's value and reports the click.
    void Toggle();

    BOOL m_bDraw3d;
    UINT m_nCheckedPicture, m_nUncheckedPicture;
    BOOL m_bPressed = FALSE;
};

class CGXRadioButton : public CGXControl
{
    GRID_DECLARE_CONTROL(CGXRadioButton)
    CGXRadioButton(CGXGridCore* grid, WORD id = GX_IDS_CTRL_RADIOBTN, BOOL draw3d = FALSE);

    static constexpr int kButtonSize = 12;

    // One rectangle per line of the choice list: the cell's content split
    // into equal bands from the top; each button sits at its band's left.
    std::vector<CRect> ComputeButtonRects(const CRect& rect, const CGXStyle& style) const;

    void Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
              const CGXStyle* standardStyle) override;
    BOOL LButtonDown(UINT flags, CPoint pt, UINT hit) override;
    BOOL LButtonUp(UINT flags, CPoint pt, UINT hit) override;

protected:
    // The band under a point of the current cell, -1 when none.
    int HitEntry(CPoint pt) const;

    BOOL m_bDraw3d;
    int m_nPressed = -1;
};

// A device context with a cell style's font selected, for measuring
// outside of painting.
class CGXMeasuringDC
{
public:
    explicit CGXMeasuringDC(const CGXStyle& style);
    ~CGXMeasuringDC();
    CDC* operator->() { return m_dc.get(); }
    CDC* Get() { return m_dc.get(); }

private:
    std::unique_ptr<class QImage> m_image;
    std::unique_ptr<CDC> m_dc;
};
