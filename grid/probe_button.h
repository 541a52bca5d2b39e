// The probe button cell: a two-state push button for one probe, with its
// label, an optional numbered badge (the logger the probe belongs to) and a
// state the user switches with the mouse. Everything lives in the cell's
// style; a press previews the next state until the button is released.
#pragma once

#include "platform/gridkit/gx_control.h"

enum GX_PROBE_STATE
{
    GX_PROBE_ON = 0,
    GX_PROBE_OFF = 1,
    GX_PROBE_UNAVAILABLE = 2,
    GX_PROBE_LOCKED = 3,
    GX_PROBE_NONE = 4
};

inline constexpr WORD GX_UA_PROBE_INDEX = 50278, GX_UA_PROBE_STATE = 50279, GX_UA_PROBE_PROPERTIES = 50280,
                      GX_UA_PROBE_WIDTH_PERCENT = 50281, GX_UA_PROBE_PRESSED = 50282, GX_UA_PROBE_OVER = 50283,
                      GX_UA_PROBE_LOGGER = 50289;
// Property bits: no label when off, right button inert, badge above the label.
inline constexpr DWORD GX_PROBE_HIDE_OFF_LABEL = 1, GX_PROBE_NO_RBUTTON = 2, GX_PROBE_BADGE_ABOVE = 4;
// The label of a probe switched off is drawn in grey, in a probe button and
// in a probe-button bank alike.
inline constexpr COLORREF GX_PROBE_OFF_LABEL_COLOUR = 0x808080;

class CGXProbeButton : public CGXStatic
{
    GRID_DECLARE_CONTROL(CGXProbeButton)
    CGXProbeButton(CGXGridCore* grid, WORD id = 50213) : CGXStatic(grid, id) {}
    CGXProbeButton(const CGXProbeButton& other) : CGXStatic(other.m_pGrid, other.m_nId) {}
    CGXProbeButton& operator=(const CGXProbeButton& other)
    {
        m_pGrid = other.m_pGrid;
        m_nId = other.m_nId;
        return *this;
    }

    void Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
              const CGXStyle* standardStyle) override;
    BOOL MouseMove(UINT flags, CPoint pt, UINT hit) override;
    BOOL LButtonDown(UINT flags, CPoint pt, UINT hit) override;
    BOOL LButtonUp(UINT flags, CPoint pt, UINT hit) override;
    BOOL RButtonDown(UINT flags, CPoint pt, UINT hit) override;
    BOOL RButtonUp(UINT flags, CPoint pt, UINT hit) override;
    BOOL ReportsClicks() const override { return TRUE; }
    virtual void DoToggle();
    virtual void DoStateUp();

    // The frame a state shows: raised for on and locked, flat otherwise; the
    // "none" state leaves the frame as it is.
    static void SetupFrame(CGXStyle& style, int state);
    // The state a cell is drawn in: the pressed preview while the held
    // pointer is over it, else its state; FALSE without a state.
    static BOOL GetDrawState(const CGXStyle& style, int& state);
    // The box drawn around the label within the inset rectangle.
    static void GetSurroundingRect(CDC* dc, const CGXStyle& style, const CRect& rect, const CString& label,
                                   CRect& box);

private:
    static BOOL GetState(const CGXStyle& style, int& state);
    static BOOL GetButtonDownState(const CGXStyle& style, int& state);
    static DWORD GetProperties(const CGXStyle& style);
    static void GetAlignment(const CGXStyle& style, UINT& horizontal, UINT& vertical);
    void SetState(CGXStyle& style, int state);
    void SetButtonDownState(CGXStyle& style, int state, BOOL frame = TRUE);
    void SetMousePointerOverCell(CGXStyle& style, int over);
    void StoreOnCurrentCell(const CGXStyle& style);
    BOOL IsInside(CPoint pt) const;
    static void DrawProbeLabel(CDC* dc, const CRect& rect, const CString& label, UINT format, COLORREF colour,
                               bool useColour);
    // The end of a press: the state changes when released inside, the
    // preview is cleared and the click reported.
    void Release(UINT flags, CPoint pt, bool right);
};

// Property bits as stored ("%lu"): FALSE when the text has anything after
// its digits.
BOOL ParseProbeProperties(const CString& text, DWORD& bits);
