// The grid kit's core: the table of styles, rows, columns, sizes, the
// current cell, the selection and the routing of mouse and keys to the cells'
// controls. It holds no window: CGXGridWnd puts it on a scroll area, and
// tests drive it as it is, with a client size of their choosing.
#pragma once

#include "platform/afx/geometry.h"
#include "platform/gridkit/gx_control.h"
#include "platform/gridkit/gx_range.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

class CDC;
class QWidget;

// Update flags of the operations that change cells.
inline constexpr UINT GX_NOUPDATE = 0;
inline constexpr UINT GX_INVALIDATE = 1;   // repaint later
inline constexpr UINT GX_UPDATENOW = 2;    // repaint at once

// Hit codes.
inline constexpr int GX_NOHIT = 0;
inline constexpr int GX_VERTLINE = 1;   // a column boundary in the header row (column sizing)
inline constexpr int GX_HORZLINE = 2;   // a row boundary in the header column (row sizing)
inline constexpr int GX_CELLHIT = 3;
inline constexpr int GX_HEADERHIT = 4;

// Selection flags.
inline constexpr WORD GX_SELROW = 0x01, GX_SELCOL = 0x02, GX_SELTABLE = 0x04, GX_SELMULTIPLE = 0x08,
                      GX_SELDRAGLINE = 0x10, GX_SELSHIFT = 0x20, GX_SELKEYBOARD = 0x40, GX_SELCELL = 0x80;
inline constexpr WORD GX_SELFULL = 0xFF;
// Tracking flags: sizing with the mouse is allowed when this bit is set.
inline constexpr WORD GX_TRACK_INDIVIDUAL = 0x02;

// Key state bits the window hands to the core with each key or click.
inline constexpr UINT MK_LBUTTON = 0x0001, MK_RBUTTON = 0x0002, MK_SHIFT = 0x0004, MK_CONTROL = 0x0008;

// Scroll-bar modes.
enum GXScrollMode { GX_SCROLL_AUTO = 0, GX_SCROLL_ALWAYS = 1, GX_SCROLL_NEVER = 2 };

class CGXGridCore
{
public:
    CGXGridCore();
    virtual ~CGXGridCore();
    CGXGridCore(const CGXGridCore&) = delete;
    CGXGridCore& operator=(const CGXGridCore&) = delete;

    // Registers the kit's controls (through the factory of GXInit).
    virtual void OnGridInitialUpdate();
    BOOL IsInitialized() const { return m_bInitialized; }

    // --- controls -------------------------------------------------------------
    // The grid owns the control.
    void RegisterControl(WORD id, CGXControl* control);
    CGXControl* GetRegisteredControl(WORD id) const;
    // The control the cell's composed style names (the edit control when none).
    CGXControl* GetControl(ROWCOL row, ROWCOL col);
    CGXControl* GetCurrentCellControl();

    // --- styles ---------------------------------------------------------------
    // Whoever is given the map may change any base style: that counts as a
    // change of every cell's layout and interior.
    CGXStylesMap* GetStylesMap()
    {
        NoteLayoutChange(true);
        return m_pStylesMap.get();
    }
    const CGXStylesMap* GetStylesMap() const { return m_pStylesMap.get(); }
    // Counts of the changes that can alter what a cell is (its control, frame
    // or base style, its row's height, its covering, the grid's shape) and,
    // apart, of changes to interiors. Whatever is derived from the cells'
    // layout (the banded look) knows by them when to derive it again.
    unsigned long GetLayoutChangeCount() const { return m_nLayoutChanges; }
    unsigned long GetInteriorChangeCount() const { return m_nInteriorChanges; }
    // Stores one style on every cell (or row, column, table style) of the range
    // through StoreStyleRowCol, then repaints as the flags say.
    BOOL SetStyleRange(const CGXRange& range, const CGXStyle* style, GXModifyType mt, int type = 0,
                       const void* cells = nullptr, UINT flags = GX_UPDATENOW, int ctCmd = 0);
    BOOL SetStyleRange(const CGXRange& range, const CGXStyle& style, GXModifyType mt = gxOverride,
                       UINT flags = GX_UPDATENOW)
    {
        return SetStyleRange(range, &style, mt, 0, nullptr, flags, 0);
    }
    BOOL SetValueRange(const CGXRange& range, const CString& text, GXModifyType mt = gxOverride,
                       UINT flags = GX_UPDATENOW);
    // Stores the style of one cell; row 0 or column 0 of a whole row or column
    // range stores the row's or column's style (type 1 rows, 2 columns).
    virtual BOOL StoreStyleRowCol(ROWCOL row, ROWCOL col, const CGXStyle* style, GXModifyType mt, int type);
    // The cell's own stored style, or null.
    const CGXStyle* GetStoredStyle(ROWCOL row, ROWCOL col) const;
    // cell, then row, column and base styles.
    void ComposeStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle* style) const;
    CGXStyle LookupStyleRowCol(ROWCOL row, ROWCOL col) const;
    CString GetValueRowCol(ROWCOL row, ROWCOL col) const;
    // Removes the styles of a block of cells.
    BOOL ClearCells(const CGXRange& range, BOOL styleToo, UINT flags = GX_UPDATENOW);

    // --- rows and columns ---------------------------------------------------------
    ROWCOL GetRowCount() const { return m_nRows; }
    ROWCOL GetColCount() const { return m_nCols; }
    virtual BOOL SetRowCount(ROWCOL count, UINT flags = GX_UPDATENOW);
    virtual BOOL SetColCount(ROWCOL count, UINT flags = GX_UPDATENOW);
    BOOL InsertRows(ROWCOL row, ROWCOL count, UINT flags = GX_UPDATENOW);
    BOOL InsertCols(ROWCOL col, ROWCOL count, UINT flags = GX_UPDATENOW);
    BOOL RemoveRows(ROWCOL from, ROWCOL to, UINT flags = GX_UPDATENOW);
    BOOL RemoveCols(ROWCOL from, ROWCOL to, UINT flags = GX_UPDATENOW);
    BOOL HideRows(ROWCOL from, ROWCOL to, BOOL hide = TRUE, UINT flags = GX_UPDATENOW);
    BOOL HideCols(ROWCOL from, ROWCOL to, BOOL hide = TRUE, UINT flags = GX_UPDATENOW);
    virtual BOOL StoreInsertRows(ROWCOL row, ROWCOL count, int flags);
    virtual BOOL StoreInsertCols(ROWCOL col, ROWCOL count, int flags);
    virtual BOOL StoreRemoveRows(ROWCOL from, ROWCOL to, int flags);
    virtual BOOL StoreRemoveCols(ROWCOL from, ROWCOL to, int flags);
    virtual BOOL StoreHideRow(ROWCOL row, BOOL hide);
    virtual BOOL StoreHideCol(ROWCOL col, BOOL hide);
    BOOL IsRowHidden(ROWCOL row) const;
    BOOL IsColHidden(ROWCOL col) const;

    // --- sizes ----------------------------------------------------------------
    int GetRowHeight(ROWCOL row) const;   // 0 when hidden
    int GetColWidth(ROWCOL col) const;
    virtual BOOL SetRowHeight(ROWCOL from, ROWCOL to, int height, UINT flags = GX_UPDATENOW);
    virtual BOOL SetColWidth(ROWCOL from, ROWCOL to, int width, UINT flags = GX_UPDATENOW);
    void SetDefaultRowHeight(int height)
    {
        NoteLayoutChange(false);
        m_defaultRowHeight = height;
    }
    void SetDefaultColWidth(int width) { m_defaultColWidth = width; }
    int GetDefaultRowHeight() const { return m_defaultRowHeight; }
    int GetDefaultColWidth() const { return m_defaultColWidth; }
    // The first row (column) that scrolls comes right after the frozen ones.
    BOOL SetFrozenRows(ROWCOL rows);
    BOOL SetFrozenCols(ROWCOL cols);
    ROWCOL GetFrozenRows() const { return m_nFrozenRows; }
    ROWCOL GetFrozenCols() const { return m_nFrozenCols; }
    // Covered cells: the block shows as its top-left cell.
    BOOL SetCoveredCellsRowCol(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right, UINT flags = GX_UPDATENOW);
    BOOL GetCoveredCellsRowCol(ROWCOL row, ROWCOL col, CGXRange& range) const;
    // Every covered block uncovered again (each cell shows as itself).
    void RemoveAllCoveredCells(UINT flags = GX_UPDATENOW);

    // --- geometry -------------------------------------------------------------
    void SetClientSize(int width, int height);
    CRect GetGridRect() const { return CRect(0, 0, m_clientWidth, m_clientHeight); }
    ROWCOL GetTopRow() const { return m_nTopRow; }
    ROWCOL GetLeftCol() const { return m_nLeftCol; }
    virtual BOOL SetTopRow(ROWCOL row, UINT flags = GX_UPDATENOW);
    virtual BOOL SetLeftCol(ROWCOL col, UINT flags = GX_UPDATENOW);
    // The cell's rectangle in client coordinates (empty when it is not shown).
    CRect CalcRectFromRowCol(ROWCOL row, ROWCOL col) const;
    CRect CalcRectFromRange(const CGXRange& range) const;
    BOOL CalcRowColFromPoint(CPoint pt, ROWCOL& row, ROWCOL& col) const;
    int HitTest(CPoint pt, ROWCOL* row = nullptr, ROWCOL* col = nullptr) const;
    // The last row (column) that is at least partly in the client area.
    ROWCOL CalcBottomRow() const;
    ROWCOL CalcRightCol() const;
    // The top row that shows the given row at the bottom of the client area.
    ROWCOL CalcTopRowFromBottomRow(ROWCOL bottom) const;
    // Keeps the cell in view.
    void ScrollCellInView(ROWCOL row, ROWCOL col, UINT flags = GX_UPDATENOW);

    // --- current cell -----------------------------------------------------------
    BOOL GetCurrentCell(ROWCOL& row, ROWCOL& col) const;
    BOOL IsCurrentCell(ROWCOL row, ROWCOL col) const;
    BOOL HasCurrentCell() const { return m_bHasCurrentCell; }
    // Moves the current cell: validates and stores the cell it leaves.
    virtual BOOL SetCurrentCell(ROWCOL row, ROWCOL col, UINT flags = GX_UPDATENOW);
    virtual BOOL CanSelectCurrentCell(BOOL select, ROWCOL row, ROWCOL col, ROWCOL oldRow, ROWCOL oldCol);
    // Forgets the current cell (ending an edit without storing it).
    void ResetCurrentCell(BOOL redraw = TRUE);
    // save TRUE: an edited control stores its text; FALSE: the control is
    // loaded again from the cell, dropping the edit.
    BOOL TransferCurrentCell(BOOL save = TRUE, UINT flags = GX_UPDATENOW, BOOL hint = FALSE);
    // Asks the current cell's control whether its text is acceptable.
    BOOL ValidateCurrentCell();
    // While the current cell is validated because the user leaves it.
    BOOL IsValidatingOnLeave() const { return m_bValidatingOnLeave; }
    void SetMessageShown(BOOL shown = TRUE) { m_bMessageShown = shown; }
    BOOL IsMessageShown() const { return m_bMessageShown; }
    // Starts editing the current cell; FALSE when it cannot be edited.
    BOOL StartEditing();
    virtual BOOL OnStartEditing(ROWCOL row, ROWCOL col);
    virtual BOOL OnEndEditing(ROWCOL row, ROWCOL col);
    virtual void OnMovedCurrentCell(ROWCOL row, ROWCOL col);
    BOOL IsReadOnlyCell(ROWCOL row, ROWCOL col) const;

    // --- selection --------------------------------------------------------------
    CGXRangeList* GetSelectionList() { return &m_selection; }
    const CGXRangeList* GetSelectionList() const { return &m_selection; }
    void SetSelection(const CGXRange& range, UINT flags = GX_UPDATENOW);
    void ClearSelection(UINT flags = GX_UPDATENOW);
    // The selected block of cells (the current cell when nothing is
    // selected); FALSE when there is neither.
    BOOL GetSelectedBlock(CGXRange& range) const;
    // Spans of selected rows and columns (a cell selection counts).
    BOOL GetSelectedRows(std::vector<std::pair<ROWCOL, ROWCOL>>& spans, BOOL currentCellToo = TRUE) const;
    BOOL GetSelectedCols(std::vector<std::pair<ROWCOL, ROWCOL>>& spans, BOOL currentCellToo = TRUE) const;
    virtual BOOL OnStartSelection(ROWCOL row, ROWCOL col, UINT flags, CPoint pt);
    void SetAllowSelection(WORD flags) { m_nAllowSelection = flags; }
    WORD GetAllowSelection() const { return m_nAllowSelection; }

    // --- clipboard ---------------------------------------------------------------
    // The selected block's styles (the grid's styles block) and values
    // (plain text) to the clipboard; Cut then clears the values.
    virtual BOOL Copy();
    virtual BOOL Cut();

    // --- mouse and keys (the window calls these) -----------------------------------
    BOOL OnGridLButtonDown(UINT flags, CPoint pt);
    BOOL OnGridMouseMove(UINT flags, CPoint pt);
    BOOL OnGridLButtonUp(UINT flags, CPoint pt);
    BOOL OnGridLButtonDblClk(UINT flags, CPoint pt);
    BOOL OnGridRButtonDown(UINT flags, CPoint pt);
    BOOL OnGridRButtonUp(UINT flags, CPoint pt);
    // The cell whose control holds the mouse after a press (FALSE when none).
    BOOL GetCaptureCell(ROWCOL& row, ROWCOL& col) const;
    BOOL IsTracking() const { return m_trackMode != 0; }
    virtual BOOL OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt);
    virtual BOOL OnRButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt);
    virtual BOOL OnLButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt);
    virtual BOOL OnRButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt);
    virtual BOOL OnClickedButtonRowCol(ROWCOL row, ROWCOL col);
    virtual BOOL DoLButtonDblClk(UINT flags, CPoint pt);
    virtual BOOL OnTrackColWidthEnd(ROWCOL col, int width);
    virtual BOOL OnTrackRowHeightEnd(ROWCOL row, int height);
    // Keys: message WM_KEYDOWN with a VK_ code or WM_CHAR with a character.
    virtual BOOL ProcessKeys(void* sender, UINT message, UINT key, UINT repeat = 1, UINT flags = 0);
    // The modifier keys held (MK_SHIFT, MK_CONTROL), set by the window.
    void SetKeyState(UINT state) { m_keyState = state; }
    UINT GetKeyState() const { return m_keyState; }
    // TRUE while the grid window holds the mouse for itself (sizing, selecting).
    BOOL IsGridCapturingMouse() const { return m_trackMode != 0 || m_bSelecting; }

    // --- drawing ------------------------------------------------------------------
    virtual void OnGridDraw(CDC* dc, const CRect& clip);
    // While the grid paints: TRUE when the area already has this colour, so
    // a cell of that interior need not fill itself.
    BOOL IsBackgroundPrefilled(COLORREF colour) const { return m_bPrefilled && colour == m_prefilledColour; }
    virtual void DrawInvertCell(CDC* dc, ROWCOL row, ROWCOL col, CRect rect);
    // Holds repaints back; returns the previous state.
    BOOL LockUpdate(BOOL lock = TRUE);
    BOOL IsLockUpdate() const { return m_bLockUpdate; }
    void Redraw(UINT flags = GX_UPDATENOW);
    void RedrawRowCol(const CGXRange& range, UINT flags = GX_UPDATENOW);
    void RedrawRowCol(ROWCOL row, ROWCOL col, UINT flags = GX_UPDATENOW)
    {
        RedrawRowCol(CGXRange(row, col), flags);
    }
    // The window's part of a repaint: mark the rectangle (null: everything),
    // and paint what is marked now.
    virtual void InvalidateGridRect(const CRect* rect);
    virtual void UpdateGridWindow();
    // The widget the edit controls show their windows on (null: no window).
    virtual QWidget* GetGridWidget() const { return nullptr; }
    // Messages the kit shows; the grid library routes them through its seams.
    virtual void DisplayWarningText(const CString& text);
    // Text measuring in a style's font.
    CSize GetTextExtentInStyle(const CString& text, const CGXStyle& style) const;
    // Makes the row tall enough for the wrapped text of each of its cells
    // (a covered cell counts in the width of all it covers and is fitted in
    // its last row, on top of the rows above it); never lowers it. Whether
    // it grew.
    BOOL GrowRowHeightToFitText(ROWCOL row);

    // --- settings -------------------------------------------------------------------
    void SetReadOnly(BOOL readOnly) { m_bReadOnly = readOnly; }
    BOOL IsReadOnly() const { return m_bReadOnly; }
    // Both kinds of grid lines at once, or the horizontal (between rows) and
    // vertical (between columns) ones apart.
    void SetGridLines(BOOL show, UINT flags = GX_UPDATENOW);
    BOOL GetGridLines() const { return m_bHorzGridLines || m_bVertGridLines; }
    void SetHorzGridLines(BOOL show, UINT flags = GX_UPDATENOW);
    void SetVertGridLines(BOOL show, UINT flags = GX_UPDATENOW);
    BOOL GetHorzGridLines() const { return m_bHorzGridLines; }
    BOOL GetVertGridLines() const { return m_bVertGridLines; }
    void SetGridLineColor(COLORREF colour) { m_gridLineColour = colour; }
    COLORREF GetGridLineColor() const { return m_gridLineColour; }
    virtual void SetScrollBarMode(int mode) { m_nScrollMode = mode; }
    int GetScrollBarMode() const { return m_nScrollMode; }
    void SetSpecialMode(WORD mode) { m_nSpecialMode = mode; }
    WORD GetSpecialMode() const { return m_nSpecialMode; }
    // How the current cell looks: 1 inverted like a selected cell (list
    // boxes), 2 framed as the active control (the default).
    void SetCurrentCellDisplay(int option) { m_nCurrentCellDisplay = option; }
    int GetCurrentCellDisplay() const { return m_nCurrentCellDisplay; }
    // Off (the default): text pasted while a cell is being edited goes into
    // the edit; on: it is pasted into the cells like any other paste.
    void SetPasteWholeCellsWhileEditing(BOOL on) { m_bPasteWholeCellsWhileEditing = on; }
    BOOL GetPasteWholeCellsWhileEditing() const { return m_bPasteWholeCellsWhileEditing; }
    void EnableUndo(BOOL enable) { m_bUndo = enable; }
    BOOL IsUndoEnabled() const { return m_bUndo; }
    void SetTrackRowHeight(WORD flags) { m_nTrackRowHeight = flags; }
    void SetTrackColWidth(WORD flags) { m_nTrackColWidth = flags; }
    WORD GetTrackRowHeight() const { return m_nTrackRowHeight; }
    WORD GetTrackColWidth() const { return m_nTrackColWidth; }
    void EnableMoveRows(BOOL enable) { m_bMoveRows = enable; }
    void EnableMoveCols(BOOL enable) { m_bMoveCols = enable; }
    BOOL IsMoveRowsEnabled() const { return m_bMoveRows; }
    BOOL IsMoveColsEnabled() const { return m_bMoveCols; }
    void SetRowHeaderMarksCurrentCell(BOOL mark) { m_bRowHeaderMark = mark; }
    void SetColHeaderMarksCurrentCell(BOOL mark) { m_bColHeaderMark = mark; }
    BOOL GetRowHeaderMarksCurrentCell() const { return m_bRowHeaderMark; }
    BOOL GetColHeaderMarksCurrentCell() const { return m_bColHeaderMark; }
    // Longest text an edit control takes.
    void SetMaxTextLength(int length) { m_nMaxTextLength = length; }
    int GetMaxTextLength() const { return m_nMaxTextLength; }
    virtual BOOL EnableTooltips(BOOL enable) { m_bTooltips = enable; return TRUE; }
    BOOL IsTooltipsEnabled() const { return m_bTooltips; }
    // The number of repaints the core asked the window for (UpdateGridWindow).
    int GetUpdateCount() const { return m_nUpdates; }

protected:
    // Moves the current cell by a key; TRUE when it moved.
    BOOL MoveCurrentCellBy(int rows, int cols);
    BOOL MoveCurrentCellByTab(bool backwards);
    BOOL CommitActiveCell(CGXControl* control);
    BOOL LeaveCurrentCell();
    // The control's edited value checked, a refusal told; a refused value
    // is left selected in its open editor. FALSE when refused.
    BOOL IsEditedValueAccepted(CGXControl& control);
    void RouteToControl(ROWCOL row, ROWCOL col, int event, UINT flags, CPoint pt);
    // Called when the last lock of the updates is taken off (LockUpdate):
    // work put off while the grid was filled can be done now.
    virtual void OnUpdateUnlocked() {}
    void NoteLayoutChange(bool interiorToo)
    {
        ++m_nLayoutChanges;
        if (interiorToo)
            ++m_nInteriorChanges;
    }

    std::unique_ptr<CGXStylesMap> m_pStylesMap;
    std::map<WORD, std::unique_ptr<CGXControl>> m_controls;
    bool m_bInitialized = false;

    ROWCOL m_nRows = 0, m_nCols = 0;
    // Stored styles: m_cells[row][col], rows and columns from 0.
    std::vector<std::vector<std::unique_ptr<CGXStyle>>> m_cells;
    std::vector<std::unique_ptr<CGXStyle>> m_rowStyles, m_colStyles;
    std::vector<int> m_rowHeights, m_colWidths;   // -1: the default
    std::vector<char> m_rowHidden, m_colHidden;
    std::vector<CGXRange> m_covered;
    unsigned long m_nLayoutChanges = 0, m_nInteriorChanges = 0;
    int m_defaultRowHeight = 20, m_defaultColWidth = 64;
    int m_defaultHeaderColWidth = 40;
    ROWCOL m_nFrozenRows = 0, m_nFrozenCols = 0;

    int m_clientWidth = 0, m_clientHeight = 0;
    ROWCOL m_nTopRow = 1, m_nLeftCol = 1;

    bool m_bHasCurrentCell = false;
    ROWCOL m_nCurRow = 0, m_nCurCol = 0;
    BOOL m_bValidatingOnLeave = FALSE, m_bMessageShown = FALSE;

    CGXRangeList m_selection;
    WORD m_nAllowSelection = GX_SELFULL;
    bool m_bSelecting = false;

    // Mouse: 0 none, 1 column sizing, 2 row sizing.
    int m_trackMode = 0;
    ROWCOL m_trackIndex = 0;
    int m_trackStart = 0;
    bool m_bCapture = false;
    ROWCOL m_captureRow = 0, m_captureCol = 0;
    UINT m_keyState = 0;

    bool m_bPrefilled = false;
    COLORREF m_prefilledColour = 0;
    BOOL m_bLockUpdate = FALSE;
    bool m_bPendingRedraw = false;
    int m_nUpdates = 0;

    COLORREF m_gridLineColour = RGB(192, 192, 192);
    BOOL m_bReadOnly = FALSE, m_bHorzGridLines = TRUE, m_bVertGridLines = TRUE, m_bUndo = TRUE, m_bTooltips = FALSE;
    BOOL m_bMoveRows = TRUE, m_bMoveCols = TRUE, m_bRowHeaderMark = TRUE, m_bColHeaderMark = TRUE;
    int m_nScrollMode = GX_SCROLL_AUTO;
    WORD m_nSpecialMode = 0;
    int m_nCurrentCellDisplay = 2;
    BOOL m_bPasteWholeCellsWhileEditing = FALSE;
    WORD m_nTrackRowHeight = 0xB2, m_nTrackColWidth = 0xB2;
    int m_nMaxTextLength = 0;
};
