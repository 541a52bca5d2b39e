// Cell controls of the grid kit.
//
// One control object serves every cell of a grid whose composed style names
// its id; what differs from cell to cell lives in the cells' styles. Before
// the grid routes an event or a drawing call to a control it sets the
// control's current cell. The edit control keeps the editing state of the
// grid's current cell: its text, caret and selection, shown in a QLineEdit
// over the cell when the grid has a window.
#pragma once

#include "platform/afx/geometry.h"
#include "platform/gridkit/gx_range.h"

class CDC;
class CGXGridCore;
class QImage;
class QLineEdit;

// Control ids of the kit.
inline constexpr WORD GX_IDS_CTRL_EDIT = 52512;
inline constexpr WORD GX_IDS_CTRL_STATIC = 52513;
inline constexpr WORD GX_IDS_CTRL_PUSHBTN = 52514;
inline constexpr WORD GX_IDS_CTRL_RADIOBTN = 52515;
inline constexpr WORD GX_IDS_CTRL_CHECKBOX = 52516;
inline constexpr WORD GX_IDS_CTRL_SPINEDIT = 52519;
inline constexpr WORD GX_IDS_CTRL_HEADER = 52520;
inline constexpr WORD GX_IDS_CTRL_CHECKBOX3D = 52523;
inline constexpr WORD GX_IDS_CTRL_RADIOBTN3D = 52524;
inline constexpr WORD GX_IDS_CTRL_TEXTFIT = 52527;
// The kit's tooltip-text user attribute.
inline constexpr WORD GX_IDS_UA_TOOLTIPTEXT = 51022;

// Windows message and key codes the grid's key handling is written in.
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
                      VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24,
                      VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_DELETE = 0x2E,
                      VK_F2 = 0x71, VK_F4 = 0x73;

// The record of a control class: its name and its base's record, which the
// kit walks to tell whether a control is of a given kind.
struct CGXControlClass
{
    const char* m_lpszClassName;
    const CGXControlClass* (*m_pfnGetBaseClass)();
};

#define GRID_DECLARE_CONTROL(class_name)                                                                   \
public:                                                                                                    \
    static const CGXControlClass ctrl##class_name;                                                         \
    const CGXControlClass* GetControlClass() const override { return &ctrl##class_name; }                  \
                                                                                                           \
protected:                                                                                                 \
    static const CGXControlClass* _GetControlBaseClass();                                                  \
                                                                                                           \
public:
#define GRID_IMPLEMENT_CONTROL(class_name, base_name)                                                      \
    const CGXControlClass class_name::ctrl##class_name = {#class_name, &class_name::_GetControlBaseClass}; \
    const CGXControlClass* class_name::_GetControlBaseClass() { return &base_name::ctrl##base_name; }

// Drawing helpers of the kit, through the CDC facade.
class CGXDrawingAndFormatting
{
public:
    // Text into a rectangle with DrawText bits (left 0, centre 1, right 2,
    // top 0, vertical centre 4, bottom 8, word break 0x10, single line 0x20).
    // A centred or right-aligned line is placed from its width in
    // GetTextWidth, so that it is shaped once, to draw it.
    static int DrawText(CDC* dc, const CString& text, RECT* rect, UINT format);
    // The width of one line of text in the DC's font, measured once per font
    // and resolution: a grid screen shows the same texts frame after frame.
    static int GetTextWidth(CDC* dc, const CString& text);
    // The same with the line's height.
    static CSize GetTextSize(CDC* dc, const CString& text);
    // The lines a text breaks into at the given width.
    static std::vector<CString> BreakLines(CDC* dc, const CString& text, int width);
    // The text with a line break in each word wider than the width (a
    // heading such as "Rise 120.0-160.0°C" in a narrow column): after a
    // hyphen or dash where the pieces fit, else where the letters reach the width.
    // Word breaking then wraps the rest between words. The text itself when
    // every word fits.
    static CString BreakOverlongWords(CDC* dc, const CString& text, int width);
    // A 3-D frame: raised or inset; normal draws nothing.
    static void Draw3dFrame(CDC* dc, const CRect& rect, int frame);
    // Selects the style's font (created for the call) and returns the old one.
    static void SelectStyleFont(CDC* dc, const CGXStyle& style);
    // The DrawText bits of a style's alignments and wrapping.
    static UINT GetFormatBits(const CGXStyle& style);
    // Copies a picture to (x, y) leaving out its pixels of the transparent
    // colour.
    static void DrawTransparentBitmap(CDC* dc, const QImage& picture, int x, int y, COLORREF transparent);
};

// The entries of a choice list: one a line, a carriage return before the
// line feed no part of the entry; none for an empty text.
std::vector<CString> GXGetChoiceLines(const CString& list);

class CGXControl
{
public:
    CGXControl(CGXGridCore* grid, WORD id);
    virtual ~CGXControl();
    CGXControl(const CGXControl&) = delete;
    CGXControl& operator=(const CGXControl&) = delete;

    static const CGXControlClass ctrlCGXControl;
    virtual const CGXControlClass* GetControlClass() const { return &ctrlCGXControl; }
    // TRUE when the control is of the class or derived from it.
    BOOL IsKindOf(const CGXControlClass* cls) const;

    CGXGridCore* Grid() const { return m_pGrid; }
    WORD GetID() const { return m_nId; }
    void SetGrid(CGXGridCore* grid) { m_pGrid = grid; }

    // The cell the control acts on.
    ROWCOL m_nRow = 0, m_nCol = 0;
    void SetCurrentCell(ROWCOL row, ROWCOL col) { m_nRow = row; m_nCol = col; }

    // Makes the control the current cell's and loads its value.
    virtual void Init(ROWCOL row, ROWCOL col);
    virtual void Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
                      const CGXStyle* standardStyle);
    virtual BOOL MouseMove(UINT flags, CPoint pt, UINT hit);
    virtual BOOL LButtonDown(UINT flags, CPoint pt, UINT hit);
    virtual BOOL LButtonUp(UINT flags, CPoint pt, UINT hit);
    virtual BOOL LButtonDblClk(UINT flags, CPoint pt);
    virtual BOOL RButtonDown(UINT flags, CPoint pt, UINT hit);
    virtual BOOL RButtonUp(UINT flags, CPoint pt, UINT hit);
    // Keys while the cell is current; TRUE when the control used the key.
    virtual BOOL KeyPressed(UINT message, UINT key, UINT repeat = 1, UINT flags = 0);
    // A key pressed on the current cell while it is not being edited, before
    // the grid moves or edits with it; TRUE when the control used the key (a
    // drop-down list opens on the cursor keys).
    virtual BOOL OnCellKey(UINT) { return FALSE; }
    // Editing state (the static controls never edit).
    virtual BOOL CanEdit() const { return FALSE; }
    virtual BOOL IsActive() const { return FALSE; }
    virtual void SetActive(BOOL) {}
    virtual BOOL GetModify() const { return FALSE; }
    virtual void SetModify(BOOL) {}
    virtual BOOL GetCurrentText(CString& text) const;
    virtual void SetCurrentText(const CString&) {}
    virtual void SetSel(int, int) {}
    // Pastes a text into the edited text, over its selection; FALSE when the
    // control edits no text.
    virtual BOOL PasteText(const CString&) { return FALSE; }
    virtual BOOL OnValidate() { return TRUE; }
    // Writes the edited text into the cell.
    virtual BOOL Store() { return TRUE; }
    // Ends editing without storing.
    virtual void Reset() {}
    virtual void Hide() {}
    // The window position follows the cell after scrolling or sizing.
    virtual void UpdateEditWindow() {}
    // TRUE when the control reports the clicks on its cells itself; the grid
    // then makes no click call of its own after routing a release.
    virtual BOOL ReportsClicks() const { return FALSE; }

protected:
    // Fills the rectangle with the style's interior and draws its 3-D frame.
    void DrawBackground(CDC* dc, const CRect& rect, const CGXStyle& style);
    // The rectangle for the content: inside the frame, with a small margin.
    CRect GetCellRect(const CRect& rect, const CGXStyle& style) const;
    // Draws the text in the style's text colour, enabled or not.
    void DrawStyleText(CDC* dc, const CRect& rect, const CGXStyle& style, const CString& text);
    BOOL IsCellEnabled(const CGXStyle& style) const;
    // TRUE when the user may change the control's current cell: the grid and
    // the cell are not read-only and the cell is enabled.
    BOOL CurrentCellTakesInput() const;

    CGXGridCore* m_pGrid;
    WORD m_nId;
};

// Static text.
class CGXStatic : public CGXControl
{
    GRID_DECLARE_CONTROL(CGXStatic)
    CGXStatic(CGXGridCore* grid, WORD id = GX_IDS_CTRL_STATIC) : CGXControl(grid, id) {}
    void Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
              const CGXStyle* standardStyle) override;
};

// A header cell: static text on a button face, marking the current cell's
// row or column when the grid asks for it.
class CGXHeader : public CGXStatic
{
    GRID_DECLARE_CONTROL(CGXHeader)
    CGXHeader(CGXGridCore* grid, WORD id = GX_IDS_CTRL_HEADER) : CGXStatic(grid, id) {}
    void Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
              const CGXStyle* standardStyle) override;
};

// A push button: pressed while the mouse is held in it; a release inside
// reports a click to the grid.
class CGXPushbutton : public CGXControl
{
    GRID_DECLARE_CONTROL(CGXPushbutton)
    CGXPushbutton(CGXGridCore* grid, WORD id = GX_IDS_CTRL_PUSHBTN) : CGXControl(grid, id) {}
    void Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
              const CGXStyle* standardStyle) override;
    BOOL LButtonDown(UINT flags, CPoint pt, UINT hit) override;
    BOOL MouseMove(UINT flags, CPoint pt, UINT hit) override;
    BOOL LButtonUp(UINT flags, CPoint pt, UINT hit) override;
    BOOL IsPressed() const { return m_bPressed; }

protected:
    BOOL m_bPressed = FALSE;
    ROWCOL m_pressRow = 0, m_pressCol = 0;
};

// A one-line edit over the current cell.
// Style bits of the edit window over a cell.
inline constexpr DWORD GX_ES_LEFT = 0x0000, GX_ES_CENTER = 0x0001, GX_ES_RIGHT = 0x0002, GX_ES_AUTOHSCROLL = 0x0080;

class CGXEditControl : public CGXControl
{
    GRID_DECLARE_CONTROL(CGXEditControl)
    CGXEditControl(CGXGridCore* grid, WORD id = GX_IDS_CTRL_EDIT);
    ~CGXEditControl() override;

    void Init(ROWCOL row, ROWCOL col) override;
    void Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
              const CGXStyle* standardStyle) override;
    BOOL KeyPressed(UINT message, UINT key, UINT repeat = 1, UINT flags = 0) override;
    BOOL CanEdit() const override { return TRUE; }
    BOOL IsActive() const override { return m_bActive; }
    void SetActive(BOOL active) override;
    BOOL GetModify() const override { return m_bModified; }
    void SetModify(BOOL modified) override { m_bModified = modified; }
    BOOL GetCurrentText(CString& text) const override;
    void SetCurrentText(const CString& text) override;
    void SetSel(int start, int end) override;   // end -1: to the end
    void GetSel(int& start, int& end) const { start = m_selStart; end = m_selEnd; }
    BOOL PasteText(const CString& text) override;
    BOOL Store() override;
    void Reset() override;
    void Hide() override;
    void UpdateEditWindow() override;
    // The edit window's style bits for the current cell and the rectangle
    // its text is laid out in (edit-window coordinates, one line from the
    // top); height is the window's client height.
    virtual DWORD CalcEditStyle(CRect* formatRect, int& height);
    // The current cell's rectangle the edit window covers.
    CRect GetEditRect() const;
    // The line edit shown over the cell (null without a grid window).
    QLineEdit* GetEditWindow() const { return m_pEdit; }

protected:
    // The most characters the current cell takes: its style's maximum
    // length, else the grid's (0: no limit).
    int GetTextLimit() const;
    void ReplaceSelection(const CString& text);
    void ShowEditWindow();
    void SyncEditWindow();
    // The caret and selection the user set in the edit window (the mouse).
    void TakeEditWindowSelection();

    CString m_text;
    int m_caret = 0, m_selStart = 0, m_selEnd = 0;
    BOOL m_bActive = FALSE, m_bModified = FALSE, m_bSyncingEditWindow = FALSE;
    QLineEdit* m_pEdit = nullptr;
};

// An edit with up and down arrows at its right edge that step an integer.
class CGXSpinEdit : public CGXEditControl
{
    GRID_DECLARE_CONTROL(CGXSpinEdit)
    CGXSpinEdit(CGXGridCore* grid, WORD id = GX_IDS_CTRL_SPINEDIT) : CGXEditControl(grid, id) {}
    void Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
              const CGXStyle* standardStyle) override;
    BOOL LButtonDown(UINT flags, CPoint pt, UINT hit) override;
    BOOL KeyPressed(UINT message, UINT key, UINT repeat = 1, UINT flags = 0) override;
    // Steps the cell's number by delta (held between the user attributes
    // minimum and maximum when the style has them).
    void Step(int delta);
    static constexpr int kArrowWidth = 13;
    static constexpr WORD kMinimumAttribute = 52700, kMaximumAttribute = 52701;
};

// Makes the kit's own controls for a grid.
class CGXControlFactory
{
public:
    virtual ~CGXControlFactory() = default;
    // Registers the kit's edit, static, push button, spin edit, header,
    // check box, radio button and combo box controls with the grid.
    virtual void RegisterAllControls(CGXGridCore* grid);
};

// The kit's one-time initialisation: the control factory every grid uses.
void GXInit(CGXControlFactory* factory = nullptr);
CGXControlFactory* GXGetControlFactory();
