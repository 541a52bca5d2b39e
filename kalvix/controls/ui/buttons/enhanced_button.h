// The program's own push button. It paints itself completely (one off-screen
// picture per paint, copied once), keeps a four-valued state of its own
// (0 normal, 1 pressed, 2 latched, 3 disabled), can toggle (push-on/push-off),
// shows text, a bitmap or both, sizes itself to its bitmap, and may carry a
// number badge and a drop-down menu.
//
// Clicks reach the owner as synchronous signals (Clicked, DoubleClicked,
// RightClicked) with the pointer position in the button's client
// coordinates. The drop-down menu's three logger-toolbar commands are posted
// to the program's main window as registered messages.
#pragma once

#include "kalvix/foundation/command_ids.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/geometry.h"
#include "platform/afx/types.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class CBitmap;
class CDC;
class QMenu;

// The registered messages the drop-down menu posts (lParam the badge number).
inline constexpr const char* kEnhancedButtonDiscardData = "EnhancedButton: Logger Toolbar Discard Data";
inline constexpr const char* kEnhancedButtonStopDataCollection = "EnhancedButton: Logger Toolbar Stop Data Collection";
inline constexpr const char* kEnhancedButtonSaveVekfile = "EnhancedButton: Logger Toolbar Save Vekfile";
inline constexpr UINT IDS_ENHBUTTON_FONT_FACE = 33221;
inline constexpr UINT IDS_ENHBUTTON_FONT_HEIGHT = 33227;
inline constexpr UINT IDB_ENHBUTTON_DROPDOWN_ARROW = 24245;

class CEnhancedButton : public QWidget
{
    Q_OBJECT

public:
    enum EState { StateNormal = 0, StatePressed = 1, StateLatched = 2, StateDisabled = 3 };

    explicit CEnhancedButton(QWidget* parent = nullptr);
    ~CEnhancedButton() override;

    // The caption font's height for the text of string 33227: 8 to 20 stay,
    // anything else (a missing or non-numeric text included) is 12.
    static int FontHeightFromText(const CString& text);

    // --- state and behaviour --------------------------------------------
    int GetState() const { return m_nState; }
    // Sets the state (no repaint): 0 clears a set latch, 2 sets it.
    void SetState(int state);
    void SetPushOnPushOff(int on) { m_bPushOnPushOff = on; }
    int GetPushOnPushOff() const { return m_bPushOnPushOff; }
    int IsLatched() const { return m_bLatched; }
    void SetLatchedFrame(int on) { m_bLatchedFrame = on; }
    int GetLatchedFrame() const { return m_bLatchedFrame; }
    // Paints the button at once; returns 1.
    int RedrawNow();
    // Paints the whole button into the DC at (0, 0).
    void PaintTo(CDC* target);
    int SaveClientRect();
    void SetSizeLimit(const CRect& rect) { m_rcSizeLimit = rect; }
    CRect GetSizeLimit() const { return m_rcSizeLimit; }
    int IsSizeLimitSet() const { return m_bSizeLimitSet; }
    void SetUserData(void* data) { m_pUserData = data; }
    void* GetUserData() const { return m_pUserData; }
    void SetTooltipText(const CString& text) { m_strTooltip = text; }
    CString GetTooltipText() const { return m_strTooltip; }
    int HasFocusFlag() const { return m_bHasFocus; }
    int GetHover() const { return m_bHover; }

    // --- appearance (each setter stores; the next paint uses it) ---------
    virtual void SetCaption(const CString& text);
    CString GetCaption() const { return m_strCaption; }
    void SetPressedCaption(const CString& text) { m_strPressedCaption = text; }
    CString GetPressedCaption() const { return m_strPressedCaption; }
    void SetLatchedCaption(const CString& text) { m_strLatchedCaption = text; }
    CString GetLatchedCaption() const { return m_strLatchedCaption; }
    void SetDisabledCaption(const CString& text) { m_strDisabledCaption = text; }
    CString GetDisabledCaption() const { return m_strDisabledCaption; }
    // The bitmaps become the button's.
    void SetBitmap(CBitmap* bitmap);
    CBitmap* GetBitmap() const { return m_pBitmap.get(); }
    void SetPressedBitmap(CBitmap* bitmap);
    CBitmap* GetPressedBitmap() const { return m_pPressedBitmap.get(); }
    void SetLatchedBitmap(CBitmap* bitmap);
    CBitmap* GetLatchedBitmap() const { return m_pLatchedBitmap.get(); }
    void SetDisabledBitmap(CBitmap* bitmap);
    CBitmap* GetDisabledBitmap() const { return m_pDisabledBitmap.get(); }
    void SetHoverBitmap(CBitmap* bitmap);
    CBitmap* GetHoverBitmap() const { return m_pHoverBitmap.get(); }
    void SetBitmapMode(int mode) { m_bBitmapMode = mode; }
    int GetBitmapMode() const { return m_bBitmapMode; }
    void SetTextWithBitmap(int on) { m_bTextWithBitmap = on; }
    int GetTextWithBitmap() const { return m_bTextWithBitmap; }
    // 0 text above bitmap, 1 bitmap above text, 2 text left, 3 bitmap left,
    // 4 both centred on top of each other.
    void SetLayout(int layout) { m_nLayout = layout; }
    int GetLayout() const { return m_nLayout; }
    void SetFaceColour(COLORREF colour) { m_clrFace = colour; }
    COLORREF GetFaceColour() const { return m_clrFace; }
    void SetTextColour(COLORREF colour) { m_clrText = colour; }
    COLORREF GetTextColour() const { return m_clrText; }
    void SetHighlightColour(COLORREF colour) { m_clrHighlight = colour; }
    COLORREF GetHighlightColour() const { return m_clrHighlight; }
    void SetShadowColour(COLORREF colour) { m_clrShadow = colour; }
    COLORREF GetShadowColour() const { return m_clrShadow; }
    void SetEdgeColour(COLORREF colour) { m_clrEdge = colour; }
    COLORREF GetEdgeColour() const { return m_clrEdge; }
    void SetBackgroundColour(COLORREF colour) { m_clrBackground = colour; }
    void SetMarkerType(int type) { m_nMarkerType = type; }
    int GetMarkerType() const { return m_nMarkerType; }
    // Loads the drop-down arrow (bitmap 24245, white mapped to the button
    // face colour) when on.
    void SetDropDown(int on);
    int GetDropDown() const { return m_bDropDown; }
    CBitmap* GetDropDownArrow() const { return m_pDropDownArrow.get(); }
    void AddDisabledMenuCommand(UINT id) { m_disabledMenuCommands.push_back(id); }
    void ClearDisabledMenuCommands() { m_disabledMenuCommands.clear(); }
    // Removes the last occurrence only.
    void RemoveDisabledMenuCommand(UINT id);
    const std::vector<UINT>& GetDisabledMenuCommands() const { return m_disabledMenuCommands; }
    int GetFontHeight() const { return m_nFontHeight; }
    CString GetFontFace() const { return m_strFontFace; }

    // --- set directly by owners ------------------------------------------
    int m_bShowMarker = 1;
    int m_bBadgeStyle = 0;
    int m_nBadgeNumber = 1;
    COLORREF m_clrBadge = 0xFFFFFF;
    UINT m_nDropDownMenuId = 0;
    int m_nBitmapMargin = 5;

    // --- the face painters (each returns 1 when it drew) ------------------
    virtual int DrawTextNormal(CDC* dc);
    virtual int DrawTextPressed(CDC* dc);
    virtual int DrawTextLatched(CDC* dc);
    virtual int DrawTextDisabled(CDC* dc);
    virtual int DrawBitmapNormal(CDC* dc);
    virtual int DrawBitmapPressed(CDC* dc);
    virtual int DrawBitmapLatched(CDC* dc);
    virtual int DrawBitmapDisabled(CDC* dc);
    virtual int DrawBitmapTextNormal(CDC* dc);
    virtual int DrawBitmapTextPressed(CDC* dc);
    virtual int DrawBitmapTextLatched(CDC* dc);
    virtual int DrawBitmapTextDisabled(CDC* dc);
    virtual int DrawMarker(CDC* dc);

    // Places bitmap and text by the layout inside the client rectangle; the
    // DC holds the caption font. Returns 1.
    int LayoutBitmapAndText(CDC* dc, const CBitmap* bitmap, const CRect& client, const CString& text,
                            CRect* textRect, int* bitmapX, int* bitmapY);
    void DrawBadge(CDC* dc);
    void DrawLabelBox(CDC* dc, const CRect& textRect);
    void DrawDropDownPart(CDC* dc, const CRect& rect);
    // Sizes the button to the bitmap (and text); see the .cpp.
    void AutoSize(const CBitmap* bitmap, const CString& text, BOOL withText);

    // --- seams --------------------------------------------------------------
    // Fills the drop-down menu of a menu id (its first submenu's entries,
    // each action's data the command id); false when the id has no menu.
    using MenuSource = std::function<bool(UINT menuId, QMenu& menu)>;
    static MenuSource SetMenuSource(MenuSource source);
    // The window the drop-down menu's registered messages are posted to
    // (the program's main window); none by default.
    static void SetMainWindow(QObject* window);
    // The desktop's width for the menu's alignment.
    static void SetDesktopWidthForTests(int width);

signals:
    // Left button released inside after a press on the button.
    void Clicked(CEnhancedButton* button, const QPoint& point);
    // Left double click on a button that is not disabled (before it presses).
    void DoubleClicked(CEnhancedButton* button, const QPoint& point);
    // Right button released over a button that is not disabled.
    void RightClicked(CEnhancedButton* button, const QPoint& point);
    // A command chosen in the drop-down menu.
    void MenuCommand(CEnhancedButton* button, UINT command);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    // The button's client rectangle (0, 0, width, height).
    CRect ClientRect() const;
    CString StateText(int state) const;
    void FullRedraw();
    bool HasCapture() const { return m_bCapture; }
    void SetCapture(bool on) { m_bCapture = on; }
    // A text face: font, text colour and mode kept around the drawing.
    void DrawCentredText(CDC* dc, const CString& text, int dx, int dy);
    // Shows the drop-down menu (nothing when it has none).
    void ShowDropDownMenu();

    int m_bLatchedFrame = 1;
    CString m_strCaption;
    CString m_strPressedCaption;
    CString m_strLatchedCaption;
    CString m_strDisabledCaption;
    int m_bPushOnPushOff = 0;
    std::unique_ptr<CBitmap> m_pBitmap;
    std::unique_ptr<CBitmap> m_pPressedBitmap;
    std::unique_ptr<CBitmap> m_pLatchedBitmap;
    std::unique_ptr<CBitmap> m_pDisabledBitmap;
    std::unique_ptr<CBitmap> m_pHoverBitmap;
    int m_bBitmapMode = 0;
    int m_bTextWithBitmap = 0;
    int m_nLayout = 1;
    CString m_strTooltip;
    COLORREF m_clrFace;
    COLORREF m_clrText;
    COLORREF m_clrHighlight;
    COLORREF m_clrShadow;
    COLORREF m_clrEdge = 0;
    COLORREF m_clrBackground;
    int m_nState = StateNormal;
    int m_bHasFocus = 0;
    int m_bLatched = 0;
    void* m_pUserData = nullptr;
    CRect m_rcSizeLimit;
    int m_bSizeLimitSet = 0;
    int m_bHover = 0;
    int m_bPressedFromLatched = 0;
    CString m_strFontFace;
    int m_nMarkerType = 0;
    int m_nFontHeight = 12;
    int m_bDropDown = 0;
    std::unique_ptr<CBitmap> m_pDropDownArrow;
    std::vector<UINT> m_disabledMenuCommands;

private:
    int DrawBitmapFace(CDC* dc, const CBitmap* bitmap);
    void DrawTipLabel(CDC* dc, int state);
    // The common part of the bitmap-and-text faces after their edges.
    void DrawBitmapTextContent(CDC* dc, const CBitmap* bitmap, const CRect& client, const CString& text,
                               bool badge, bool disabled);
    const CBitmap* HoverOr(const CBitmap* bitmap) const;

    bool m_bCapture = false;
};
