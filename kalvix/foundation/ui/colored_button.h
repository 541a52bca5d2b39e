// An owner-drawn push button with its own colours: a flat 3-D button, or a
// round button drawn `scale` times larger and scaled down (smooth edge) with
// a shaded face, rings and an optional lamp.
//
// The button tells its parent about clicks with the registered message
// "ColoredButton: LButtonUp" (wParam 0, lParam the button) when asked to:
// on every mouse release with the notify-on-click flag, on the space bar with
// the notify-on-space flag, and in lamp mode on the click that turns the lamp
// on (only that one).
#pragma once

#include "platform/afx/geometry.h"
#include "platform/afx/owner_draw.h"
#include "platform/afx/types.h"

#include <QPushButton>
#include <vector>

class CBitmap;
class CDC;
class CFont;
class CString;

// Button styles (the caption's place) and the draw-item states.
inline constexpr UINT BS_OWNERDRAW = 0x0000000B;
inline constexpr UINT BS_LEFT = 0x00000100;
inline constexpr UINT BS_RIGHT = 0x00000200;
inline constexpr UINT BS_CENTER = 0x00000300;
inline constexpr UINT BS_TOP = 0x00000400;
inline constexpr UINT BS_BOTTOM = 0x00000800;
inline constexpr UINT BS_VCENTER = 0x00000C00;
inline constexpr UINT BS_MULTILINE = 0x00002000;

inline constexpr const char* kColoredButtonMessage = "ColoredButton: LButtonUp";

class CColoredButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CColoredButton(QWidget* parent = nullptr);
    CColoredButton(COLORREF text, COLORREF face, QWidget* parent = nullptr);
    CColoredButton(COLORREF text, COLORREF face, COLORREF disabledFace, QWidget* parent = nullptr);
    CColoredButton(COLORREF text, COLORREF face, COLORREF disabledFace, COLORREF light, COLORREF highlight,
                   COLORREF shadow, COLORREF darkShadow, QWidget* parent = nullptr);
    ~CColoredButton() override;

    void SetColors(COLORREF text, COLORREF face);
    void SetColors(COLORREF text, COLORREF face, COLORREF disabledFace);
    void SetColors(COLORREF text, COLORREF face, COLORREF disabledFace, COLORREF light, COLORREF highlight,
                   COLORREF shadow, COLORREF darkShadow);
    void SetDefaultColors();
    void SetRound(BOOL round);
    void SetOwnerDraw(BOOL ownerDraw);
    BOOL IsOwnerDraw() const { return m_ownerDraw; }
    // Round look only: clips the window to the ellipse of its rectangle
    // grown by one pixel on each side.
    void ApplyRoundRegion();

    // The caption's place (BS_LEFT ... BS_MULTILINE).
    void SetButtonStyle(UINT style) { m_buttonStyle = style; }
    UINT GetButtonStyle() const { return m_buttonStyle; }

    // Paints the button into the DC for the item rectangle and the
    // ODS_ state.
    void DrawItem(CDC* dc, const CRect& item, UINT state);
    // The ODS_ state of the button as it is now.
    UINT CurrentState() const;

    // The ring ellipses of the round look: box and pen width of each.
    struct SRing {
        CRect box;
        int penWidth;
    };
    static std::vector<SRing> RingEllipses(const CRect& box, int ringCount, int scale);
    // The shading step of the round look (0 in lamp mode).
    static int ShadingStep(COLORREF face, int boxHeight, BOOL lampMode);

    // The fields owners set after construction.
    COLORREF m_clrText;
    COLORREF m_clrFace;
    COLORREF m_clrDisabledFace;
    COLORREF m_clr3DLight;
    COLORREF m_clrHighlight;
    COLORREF m_clrShadow;
    COLORREF m_clrDarkShadow;
    COLORREF m_clrBackground;
    int m_nFontWeight = 400;
    CFont* m_pFont = nullptr;
    BOOL m_bRound = FALSE;
    CFont* m_pRoundFont = nullptr;
    BOOL m_bLampMode = FALSE;
    int m_nRings = 1;
    COLORREF m_clrRing = 0;
    COLORREF m_clrLamp = 0;
    BOOL m_bLampOn = FALSE;
    CBitmap* m_pBitmap = nullptr;
    CBitmap* m_pDisabledBitmap = nullptr;
    int m_nScale = 1;
    BOOL m_bNotifyOnClick = FALSE;
    BOOL m_bNotifyOnSpace = FALSE;
    BOOL m_bDrawDisabledAsEnabled = FALSE;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void DrawFlat(CDC* dc, const CRect& item, UINT state);
    void DrawRound(CDC* dc, const CRect& item, UINT state);
    void DrawFrame(CDC* dc, CRect& rect, int flags);
    void DrawButtonText(CDC* dc, const CRect& rect, const CString& caption, COLORREF colour);
    void NotifyParent();

    UINT m_buttonStyle = 0;
    BOOL m_ownerDraw = TRUE;
};
