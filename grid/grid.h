// CGXGrid: the grid window every grid of the program stands on.
//
// It adds to the kit's grid window the grid-wide settings (clipboard rights,
// sizing, validation, notifications, themes), the library's own cell types
// and user attributes, the notifications to the parent window, typed cell
// values, formatting, sizing to fit and banded themes.
#pragma once

#include "grid/drop_down_cells.h"
#include "grid/probe_button.h"
#include "kalvix/foundation/grid_interfaces.h"
#include "platform/gridkit/gx_grid_wnd.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

// Puts library cell kinds, change notifications and banded colouring on top of the kit's grid,
// keyed by the ids and user attributes declared first. Initialize comes before the Make methods,
// which give a cell its kind; setters taking the same row and column then adjust that cell. A
// change is described in a small record and sent through SendNotificationMessage to the typed
// signal, then to the untyped one, and the grid reads the answer back through the result pointer.
// Most settings are members of one grid, while the theme and the system locale settings are static
// and shared by the whole process.
class CLocaleFormatter;
using CInternational = CLocaleFormatter;
class CBitmap;
class QByteArray;
class CDataExchange;
struct CGXDate;
struct CGXTime;

// Control ids of the library's cell types.
inline constexpr WORD GX_IDS_CTRL_NUMBEREDIT = 50200;
// The control ids run from 50200 to 50223 without a gap or a repeat. A new cell type needs a
// number outside this run, and also outside the user attributes (50251 to 50288) and the options
// menu commands (50400 to 50418), and it must fit a WORD, so stay at or below 65535.
inline constexpr WORD GX_IDS_CTRL_TOGGLE = 50201;
inline constexpr WORD GX_IDS_CTRL_TICKTOGGLE = 50202;
inline constexpr WORD GX_IDS_CTRL_INVISIBLE = 50203;
inline constexpr WORD GX_IDS_CTRL_FORMULAEDIT = 50204;
inline constexpr WORD GX_IDS_CTRL_DATETIMEEDIT = 50205;
inline constexpr WORD GX_IDS_CTRL_COMBO_TEXT = 50206;   // free text
inline constexpr WORD GX_IDS_CTRL_COMBO_LIST = 50207;   // drop-down list
inline constexpr WORD GX_IDS_CTRL_MARKER = 50208;
inline constexpr WORD GX_IDS_CTRL_ARROW = 50209;
inline constexpr WORD GX_IDS_CTRL_RANGE = 50210;
inline constexpr WORD GX_IDS_CTRL_ENHTIMEEDIT = 50211;
inline constexpr WORD GX_IDS_CTRL_COLORDROPDOWN = 50212;
inline constexpr WORD GX_IDS_CTRL_PROBEBUTTON = 50213;
inline constexpr WORD GX_IDS_CTRL_HORZRANGE = 50214;
inline constexpr WORD GX_IDS_CTRL_PROBEBANK = 50215;
inline constexpr WORD GX_IDS_CTRL_BITMAPDROPDOWN = 50216;
inline constexpr WORD GX_IDS_CTRL_DROPDOWN = 50217;
inline constexpr WORD GX_IDS_CTRL_SPLIT = 50218;
inline constexpr WORD GX_IDS_CTRL_BITMAP = 50219;
inline constexpr WORD GX_IDS_CTRL_SPECIALSTATIC = 50220;
inline constexpr WORD GX_IDS_CTRL_EXTCHECKBOX = 50221;
inline constexpr WORD GX_IDS_CTRL_COLOR = 50222;
inline constexpr WORD GX_IDS_CTRL_BITMAPBUTTON = 50223;

// User attributes of the number, date-time and time edits and the split cell.
inline constexpr WORD GX_UA_NUMBER_DECIMALS = 50251;
// The attribute ids are not grouped by prefix in one run: NUMBER takes 50251 to 50256 and 50261 to
// 50263, and the DATETIME ids 50258 to 50260 lie between them. A range test from 50251 to 50263
// would therefore catch date-time attributes too; compare single ids instead.
inline constexpr WORD GX_UA_NUMBER_MAXIMUM = 50252;
inline constexpr WORD GX_UA_NUMBER_MINIMUM = 50253;
inline constexpr WORD GX_UA_NUMBER_TYPE = 50254;
inline constexpr WORD GX_UA_NUMBER_FLAGS = 50255;
inline constexpr WORD GX_UA_NUMBER_RAW = 50256;
inline constexpr WORD GX_UA_DATETIME_MODE = 50258;
inline constexpr WORD GX_UA_DATETIME_DATE = 50259;
inline constexpr WORD GX_UA_DATETIME_TIME = 50260;
inline constexpr WORD GX_UA_NUMBER_SPECIAL_ON = 50261;
inline constexpr WORD GX_UA_NUMBER_SPECIAL_VALUE = 50262;
inline constexpr WORD GX_UA_NUMBER_SPECIAL_TEXT = 50263;
inline constexpr WORD GX_UA_TIME_TYPE = 50272;
inline constexpr WORD GX_UA_TIME_FLAGS = 50273;
inline constexpr WORD GX_UA_TIME_MAXIMUM = 50274;
inline constexpr WORD GX_UA_TIME_MINIMUM = 50275;
inline constexpr WORD GX_UA_TIME_RAW = 50276;
inline constexpr WORD GX_UA_SPLIT_TEXT = 50288;

// Notifications to the parent window (WM_USER + n) and their mask bits.
inline constexpr UINT GX_WM_USER = 0x0400;
// Messages are offsets from 0x0400, so this one is 1024 + 11 = 1035. Offsets 25 and 26 are not
// used by the list, which matters when a message is turned into its mask bit.
inline constexpr UINT GXN_CURRENTCELLCHANGING = GX_WM_USER + 11;
inline constexpr UINT GXN_LBUTTONCLICKED = GX_WM_USER + 12;
inline constexpr UINT GXN_RBUTTONCLICKED = GX_WM_USER + 13;
inline constexpr UINT GXN_LBUTTONDBLCLK = GX_WM_USER + 14;
inline constexpr UINT GXN_RBUTTONDBLCLK = GX_WM_USER + 15;
inline constexpr UINT GXN_DATACHANGE = GX_WM_USER + 16;
inline constexpr UINT GXN_COLWIDTHCHANGING = GX_WM_USER + 17;
inline constexpr UINT GXN_ROWHEIGHTCHANGING = GX_WM_USER + 18;
inline constexpr UINT GXN_BUTTONCLICKED = GX_WM_USER + 19;
inline constexpr UINT GXN_STYLECHANGED = GX_WM_USER + 20;
inline constexpr UINT GXN_ROWSCHANGED = GX_WM_USER + 21;
inline constexpr UINT GXN_COLSCHANGED = GX_WM_USER + 22;
inline constexpr UINT GXN_ROWHIDDEN = GX_WM_USER + 23;
inline constexpr UINT GXN_COLHIDDEN = GX_WM_USER + 24;
inline constexpr UINT GXN_CURRENTCELLCHANGED = GX_WM_USER + 27;
inline constexpr UINT GXN_ENTERKEY = GX_WM_USER + 28;
inline constexpr UINT GXN_CELLSDELETED = GX_WM_USER + 29;

// For offsets 11 to 24 the bit is 1 shifted left by (offset - 10): GXN_DATACHANGE is offset 16 and
// 1 << 6 is 0x0040. After the gap in the offsets it is (offset - 12): GXN_CURRENTCELLCHANGED is
// offset 27 and 1 << 15 is 0x8000. A single shift formula does not serve the whole list.
inline constexpr DWORD GXNB_CURRENTCELLCHANGING = 0x0002, GXNB_LBUTTONCLICKED = 0x0004,
                       GXNB_RBUTTONCLICKED = 0x0008, GXNB_LBUTTONDBLCLK = 0x0010, GXNB_RBUTTONDBLCLK = 0x0020,
                       GXNB_DATACHANGE = 0x0040, GXNB_COLWIDTHCHANGING = 0x0080, GXNB_ROWHEIGHTCHANGING = 0x0100,
                       GXNB_BUTTONCLICKED = 0x0200, GXNB_STYLECHANGED = 0x0400, GXNB_ROWSCHANGED = 0x0800,
                       GXNB_COLSCHANGED = 0x1000, GXNB_ROWHIDDEN = 0x2000, GXNB_COLHIDDEN = 0x4000,
                       GXNB_CURRENTCELLCHANGED = 0x8000, GXNB_ENTERKEY = 0x10000, GXNB_CELLSDELETED = 0x20000;
// The mask is 0x20000 plus the low sixteen bits, so it does not contain GXNB_ENTERKEY (0x10000). A
// grid that wants the enter key as well sets GXNB_ALL | GXNB_ENTERKEY, which is 0x3FFFF.
inline constexpr DWORD GXNB_ALL = 0x2FFFF;

// User options: the items the options menu may show.
inline constexpr DWORD GXUO_CUT = 0x0001, GXUO_COPY = 0x0002, GXUO_PASTE = 0x0004, GXUO_FILL = 0x0008,
                       GXUO_INSERTROWS = 0x0010, GXUO_INSERTCOLS = 0x0020, GXUO_DELETEROWS = 0x0040,
                       GXUO_DELETECOLS = 0x0080, GXUO_CLEAR = 0x0100, GXUO_HIDEROWS = 0x0200,
                       GXUO_HIDECOLS = 0x0400, GXUO_GRIDLINES = 0x0800, GXUO_FORMATCELLS = 0x1000;

// The records the notifications carry; each lives only during the call.
struct GX_CHANGECELL
{
    BOOL bCurrentCell = FALSE;
    // The current and the new position travel side by side, so a handler can compare them.
    // bCurrentCell tells whether the current pair counts; row and column 0 alone do not say so,
    // because 0 is also the default.
    DWORD nCurrentRow = 0, nCurrentCol = 0, nNewRow = 0, nNewCol = 0;
    // Starts as TRUE, so a handler that leaves the record alone lets the move go on. Only this
    // record and GX_SIZECHANGE carry such a flag; the other records offer no field for refusing a
    // change.
    BOOL bAllow = TRUE;
};
// One record serves all four mouse messages and does not say which button was used or whether it
// was a double click. A handler shared between them has to look at the message number.
struct GX_MOUSE
{
    DWORD nRow = 0, nCol = 0;
    UINT nFlags = 0;
    int x = 0, y = 0;
};
struct GX_DATACHANGE
{
    DWORD nRow = 0, nCol = 0;
    CString strFirst, strSecond;
};
struct GX_SIZECHANGE
{
    // The record does not tell rows from columns; the message does (GXN_COLWIDTHCHANGING or
    // GXN_ROWHEIGHTCHANGING). Both ends belong to the range, so nFirst 3 and nLast 5 mean three
    // lines.
    DWORD nFirst = 0, nLast = 0;
    const int* pSizes = nullptr;   // first to last
    int nNewSize = 0;
    BOOL bAllow = TRUE;
};
struct GX_BUTTON
{
    DWORD nRow = 0, nCol = 0;
    WORD nControlId = 0;
};
struct GX_STYLECHANGE
{
    DWORD nRow = 0, nCol = 0;
    // Borrowed and read-only. A receiver that wants the style after the call has to copy the style
    // itself, as keeping the pointer is not enough.
    const CGXStyle* pStyle = nullptr;
};
struct GX_ROWSCOLS
{
    // The same record reports rows and columns, so only GXN_ROWSCHANGED or GXN_COLSCHANGED tells
    // which kind moved. This is a start and a count, unlike GX_SIZECHANGE, which has a first and a
    // last.
    DWORD nFirst = 0, nCount = 0;
    DWORD nInserted = 0;   // 1 inserted, 0 removed
};
struct GX_HIDE
{
    DWORD nIndex = 0;
    BOOL bHidden = FALSE;
};
struct GX_KEY
{
    DWORD nRow = 0, nCol = 0;
    DWORD nOne = 1;
};

// Maxima for ResizeToFit with a rectangle.
enum GX_MAXIMUM_SIZE { GX_MAXIMUM_BOTH = 0, GX_MAXIMUM_ROWS = 1, GX_MAXIMUM_COLS = 2, GX_MAXIMUM_NONE = 3 };

// The process-wide theme.
struct GX_THEME
{
    // The theme is off until this is set. The two colours default to 0, which as a COLORREF is
    // black, so they need real values before the theme is switched on.
    int on = 0;
    COLORREF bandColour = 0;
    COLORREF lineColour = 0;
};

// CGXGridWnd has to stay the first base: Qt's meta-object compiler expects the QObject side of a
// multiple inheritance to come first. The three interfaces after it let other code change fonts,
// measure lines and tick boxes with plain int positions, while the class's own methods mostly take
// DWORD ones; several names therefore exist in both forms.
class CGXGrid : public CGXGridWnd, public IGridFontTarget, public IGridLayout, public ICheckBoxGrid
{
    Q_OBJECT
public:
    explicit CGXGrid(QWidget* parent = nullptr);
    // Declared here and defined elsewhere on purpose. The members hold std::unique_ptr<CBitmap>,
    // whose deletion needs the full CBitmap type, and this header itself only declares that class.
    // An inline destructor would push that need onto the files that include the header.
    ~CGXGrid() override;

    // The window class "CGXGrid" through which dialogs hold grids:
    // registering again keeps the first registration and gives the name.
    // The program has one class registry, so the instance is not used.
    static CString RegisterClassA(void* instance = nullptr);
    static BOOL UnregisterClassA(void* instance = nullptr);

    // The window made by code; the grid stays its creator's.
    BOOL Create(DWORD style, const CRect& rect, QWidget* parent, UINT id) override;
    // Registers the library's cell types and user attributes; call once
    // before typing cells.
    void Initialize();
    // The same id goes out with the signals, so one slot connected to several grids can tell them
    // apart by it. Grids that share a receiver need different ids.
    UINT GetID() const { return GetDlgCtrlID(); }

    // --- settings ---------------------------------------------------------------
    void ShowCurrentCell(BOOL show, DWORD row = 0, DWORD col = 0);
    BOOL IsShowCurrentCell() const { return m_bShowCurrentCell; }
    void EnableRowSizing(BOOL enable);
    void EnableColSizing(BOOL enable);
    BOOL IsRowSizingEnabled() const { return m_bRowSizing; }
    BOOL IsColSizingEnabled() const { return m_bColSizing; }
    // These rights are stored apart from the GXUO_CUT, GXUO_COPY and GXUO_PASTE menu bits.
    // Clearing a menu bit with SetUserOptions leaves m_bCut, m_bCopy and m_bPaste as they were, so
    // taking an item off the menu does not withdraw the right itself.
    void SetClipboardOptions(BOOL cut, BOOL copy, BOOL paste);
    BOOL IsCutEnabled() const { return m_bCut; }
    BOOL IsCopyEnabled() const { return m_bCopy; }
    BOOL IsPasteEnabled() const { return m_bPaste; }
    // Like the other inline setters of this block that assign one member, it stores the flag and
    // does nothing more: no repaint and no change to existing cells. The new value counts from the
    // next time the flag is read.
    void SetDeleteNumeric(BOOL on) { m_bDeleteNumeric = on; }
    void SetDeleteDateTime(BOOL on) { m_bDeleteDateTime = on; }
    void SetRButtonDisplayOptions(BOOL on) { m_bRButtonOptions = on; }
    BOOL GetRButtonDisplayOptions() const { return m_bRButtonOptions; }
    void SetFormatCellsFlags(WORD flags) { m_nFormatCellsFlags = flags; }
    WORD GetFormatCellsFlags() const { return m_nFormatCellsFlags; }
    void SetClipboardWarning(BOOL on) { m_bClipboardWarning = on; }
    BOOL GetClipboardWarning() const { return m_bClipboardWarning; }
    void SetValidate(BOOL on) { m_bValidate = on; }
    BOOL GetValidate() const { return m_bValidate; }
    void SetSnapOnResizeRows(BOOL on) { m_bSnapRows = on; }
    void SetSnapOnResizeCols(BOOL on) { m_bSnapCols = on; }
    BOOL IsSnapOnResizeRows() const { return m_bSnapRows; }
    BOOL IsSnapOnResizeCols() const { return m_bSnapCols; }
    void SetDataChangeMessageOnPaste(BOOL on) { m_bDataChangeOnPaste = on; }
    BOOL GetDataChangeMessageOnPaste() const { return m_bDataChangeOnPaste; }
    void SetPasteStyleAlways(BOOL on) { m_bPasteStyleAlways = on; }
    BOOL CanPasteStyleAlways() const { return m_bPasteStyleAlways; }
    void EnableCtrlDeleteClearStyle(BOOL on) { m_bCtrlDeleteClearsStyle = on; }
    void SetChangeDisabledCells(BOOL on) { m_bChangeDisabledCells = on; }
    // The default is 0xFFFFFFFF, the largest DWORD, which no row number exceeds, so a new grid has
    // in effect no limit. To lift a limit set earlier, store that value again; 0 is a real and
    // very tight limit.
    void SetMaxRowForSelection(DWORD row) { m_nMaxRowForSelection = row; }
    DWORD GetMaxRowForSelection() const { return m_nMaxRowForSelection; }
    void SetInvertBitmapCells(BOOL on) { m_bInvertBitmapCells = on; }
    void SetWindows95DlgBorder(BOOL on) { m_bWin95Border = on; }
    // The explicit CGXGridCore:: is needed. This method has the same name and takes the same
    // argument, so an unqualified call would find itself and recurse without end.
    void EnableMoveRows(BOOL enable) { CGXGridCore::EnableMoveRows(enable); }
    void EnableMoveCols(BOOL enable) { CGXGridCore::EnableMoveCols(enable); }
    void EnableCellSelection(BOOL enable);
    // Only the low byte of the selection flags counts. A value of 0x0100 gives FALSE although it
    // is not zero, while 0x0101 gives TRUE.
    BOOL IsCellSelectionEnabled() const { return (GetAllowSelection() & 0xFF) != 0; }
    void MakeHeadersShowCurrentCell(BOOL show);
    // There is room for one pair of rows and one pair of columns. A second call replaces the first
    // pair, and since 0 and 0 is what UnlinkRows stores, linking 0 with 0 is the same as having no
    // link.
    void LinkRows(DWORD a, DWORD b) { m_links[0] = a; m_links[1] = b; }
    void LinkCols(DWORD a, DWORD b) { m_links[2] = a; m_links[3] = b; }
    void UnlinkRows() { m_links[0] = m_links[1] = 0; }
    void UnlinkCols() { m_links[2] = m_links[3] = 0; }
    virtual void DisplayUserMessage(const char* text);

    virtual void SetUserOption(DWORD bits, BOOL on);
    // TRUE as soon as one of the given bits is set. With only GXUO_COPY on, asking for GXUO_CUT |
    // GXUO_COPY gives TRUE (0x0002 & 0x0003 is 0x0002), so to learn whether several items are all
    // on, ask for them one at a time.
    virtual BOOL GetUserOption(DWORD bits) const { return (m_nUserOptions & bits) != 0; }
    // Replaces the whole set, while SetUserOption takes the bits to switch and a flag. To drop a
    // single item with this method, start from GetUserOptions: 0x1FFF with GXUO_PASTE (0x0004)
    // removed is 0x1FFB.
    virtual void SetUserOptions(DWORD options) { m_nUserOptions = options; }
    virtual DWORD GetUserOptions() const { return m_nUserOptions; }

    // --- international settings ----------------------------------------------------
    CInternational* GetInternational();
    void SetInternational(CInternational* international);
    BOOL GetCreatedInternational() const { return !m_bCreatedInternational; }
    // Tests the pointer and has no side effect. Code that only wants to know whether the grid has
    // settings of its own can use this const method; GetInternational is not const.
    BOOL HasInternational() const { return m_pInternational != nullptr; }
    // The locale changed: number, date-time and time cells are rendered
    // again from their raw values.
    void OnWinIniChange(BOOL reread);
    void OnCellsStyleChange(DWORD top, DWORD left, DWORD bottom, DWORD right);

    // --- notifications --------------------------------------------------------------
    virtual void EnableAllNotifications(BOOL on) { m_nNotifications = on ? GXNB_ALL : 0; }
    // Overwrites the mask, as EnableAllNotifications does, so bits switched on earlier are lost
    // unless they are part of the new value. Set the base mask first and adjust single bits with
    // EnableNotification afterwards.
    virtual void SetNotifications(DWORD mask) { m_nNotifications = mask; }
    DWORD GetNotifications() const { return m_nNotifications; }
    virtual void EnableNotification(DWORD bits, BOOL on);
    // Answers TRUE when one of several given bits is on, not when all of them are. The mask starts
    // at 0, so a new grid answers FALSE whatever is asked until a mask has been set.
    virtual BOOL IsNotificationEnabled(DWORD bits) const { return (m_nNotifications & bits) != 0; }
    // Sends msg to the parent at once (the parent's handler runs before the
    // grid goes on); the record lives only during the call.
    virtual LRESULT SendNotificationMessage(UINT msg, WPARAM id, void* record);
    virtual BOOL OnDataChange(DWORD row, DWORD col, GX_DATACHANGE* record);
    virtual BOOL SetupCurrentCell(DWORD row, DWORD col, GX_CHANGECELL* record);

signals:
    // One signal per record type, sent at once: the message, the grid's id,
    // the record (alive only during the call) and the answer the grid reads
    // back (1 with the record's allow flag cleared vetoes a change).
    void currentCellNotification(UINT msg, WPARAM id, GX_CHANGECELL* record, LRESULT* result);
    // Slots must be connected directly, which is Qt's default within one thread. A queued slot
    // would run after the record has gone, and its answer would come too late for the grid. When
    // several slots are connected they share one result pointer and run in the order of
    // connection, so the last one to write it decides.
    void mouseNotification(UINT msg, WPARAM id, GX_MOUSE* record, LRESULT* result);
    void dataChangeNotification(UINT msg, WPARAM id, GX_DATACHANGE* record, LRESULT* result);
    void sizeChangeNotification(UINT msg, WPARAM id, GX_SIZECHANGE* record, LRESULT* result);
    void buttonNotification(UINT msg, WPARAM id, GX_BUTTON* record, LRESULT* result);
    void styleChangeNotification(UINT msg, WPARAM id, GX_STYLECHANGE* record, LRESULT* result);
    void rowsColsNotification(UINT msg, WPARAM id, GX_ROWSCOLS* record, LRESULT* result);
    void hideNotification(UINT msg, WPARAM id, GX_HIDE* record, LRESULT* result);
    void keyNotification(UINT msg, WPARAM id, GX_KEY* record, LRESULT* result);
    // Every notification once more, untyped, after its typed signal.
    void notification(UINT msg, WPARAM id, void* record, LRESULT* result);

public:
    // --- store overrides and kit hooks --------------------------------------------
    BOOL StoreStyleRowCol(ROWCOL row, ROWCOL col, const CGXStyle* style, GXModifyType mt, int type) override;
    // These are overrides of the kit's own virtual functions, so a count change, insertion,
    // removal or hiding that the kit starts itself arrives here just like one asked for through
    // AddRows or DeleteRows. Work that has to follow each change of the layout belongs at this
    // level and not in the public wrappers.
    BOOL SetRowCount(ROWCOL count, UINT flags = GX_UPDATENOW) override;
    BOOL SetColCount(ROWCOL count, UINT flags = GX_UPDATENOW) override;
    BOOL StoreInsertRows(ROWCOL row, ROWCOL count, int flags) override;
    BOOL StoreInsertCols(ROWCOL col, ROWCOL count, int flags) override;
    BOOL StoreRemoveRows(ROWCOL from, ROWCOL to, int flags) override;
    BOOL StoreRemoveCols(ROWCOL from, ROWCOL to, int flags) override;
    BOOL StoreHideRow(ROWCOL row, BOOL hide) override;
    BOOL StoreHideCol(ROWCOL col, BOOL hide) override;
    BOOL OnTrackColWidthEnd(ROWCOL col, int width) override;
    BOOL OnTrackRowHeightEnd(ROWCOL row, int height) override;
    BOOL OnStartSelection(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;
    BOOL SetCurrentCell(ROWCOL row, ROWCOL col, UINT flags = GX_UPDATENOW) override;
    BOOL ProcessKeys(void* sender, UINT message, UINT key, UINT repeat = 1, UINT flags = 0) override;
    BOOL OnEndEditing(ROWCOL row, ROWCOL col) override;
    BOOL CanSelectCurrentCell(BOOL select, ROWCOL row, ROWCOL col, ROWCOL oldRow, ROWCOL oldCol) override;
    BOOL OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;
    BOOL OnRButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;
    BOOL OnLButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;
    BOOL OnRButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;
    BOOL OnClickedButtonRowCol(ROWCOL row, ROWCOL col) override;
    BOOL DoLButtonDblClk(UINT flags, CPoint pt) override;
    void DrawInvertCell(CDC* dc, ROWCOL row, ROWCOL col, CRect rect) override;
    void DisplayWarningText(const CString& text) override;
    // --- clipboard and fill ----------------------------------------------------------
    // Paste type 1 pastes whole styles from the grid's styles block, any
    // other value pastes values. Fill type 1 copies the source's style with
    // the value; direction 0 fills the top row, 1 the left column, 2 the block.
    BOOL Copy() override;
    BOOL Cut() override;
    // Passes 2, but any value other than 1 means pasting values. Paste and PasteSpecial both end
    // in the virtual DoPaste, so a derived class that overrides DoPaste sees each paste made
    // through either of them.
    BOOL Paste() { return DoPaste(2); }
    BOOL PasteSpecial(UINT type) { return DoPaste(type); }
    virtual BOOL DoPaste(UINT type);
    virtual BOOL CanCopyValueToCell(DWORD row, DWORD col, const char* text);
    void FillCells(DWORD top, DWORD left, DWORD bottom, DWORD right, const char* text, WORD type, CGXStyle* style);
    // The type keeps its meaning across the fill methods, but the direction exists only in the
    // Selection forms, where it shapes the target block. The Cells forms get their block as
    // numbers. The value spread by FillSelection comes from the top-left cell of that block, so
    // that cell must hold the wanted value beforehand.
    void FillSelection(WORD direction, WORD type);
    void FillAutoCells(DWORD top, DWORD left, DWORD bottom, DWORD right, const char* text, WORD type,
                       CGXStyle* style);
    void FillAutoSelection(WORD direction, WORD type);
    void FillSeriesCells(DWORD top, DWORD left, DWORD bottom, DWORD right, double start, double step,
                         WORD formatFlags, WORD decimals, WORD type, CGXStyle* style);
    void FillSeriesSelection(double step, WORD direction, WORD type);
    // The right-click options menu; the chosen item's command runs before
    // it returns.
    virtual void DisplayOptionsMenu(CPoint point);
    // Runs an options menu command (50400 to 50418); FALSE for other ids.
    virtual BOOL OnOptionsMenuCommand(UINT id);
    void OnOptionsMenuFill();
    void OnOptionsMenuInsert(int what);   // 0 as selected, 1 one row, 2 one column
    void OnOptionsMenuDelete();
    void OnOptionsMenuHide(int what);     // 0 as selected, 1 the top row, 2 the left column
    void OnOptionsMenuUnhide(BOOL rows);
    void FormatSelection();

    // --- current cell and selection --------------------------------------------------
    BOOL GetCellSelection(DWORD& top, DWORD& left, DWORD& bottom, DWORD& right) const;
    // Blocks are passed as top, left, bottom, right, which is row, column, row, column. CRect and
    // the Windows calls put left before top. As all four are DWORD, the compiler does not notice a
    // swap: rows 2 to 9 of column 1 is 2, 1, 9, 1.
    void SetCellSelection(DWORD top, DWORD left, DWORD bottom, DWORD right, BOOL makeCurrent);
    void RemoveCellSelection(BOOL redraw);
    void RedrawSelection();
    // An overload with int positions exists as well, for the foundation's interface. The four
    // positions of a call should have one type: literals mixed with DWORD variables, as in
    // EnableCells(1, 1, rows, cols, TRUE), fit neither overload better and do not compile.
    void EnableCells(DWORD top, DWORD left, DWORD bottom, DWORD right, BOOL enable);
    void EnableAllCells(BOOL enable);
    void EnableSelection(BOOL enable);
    BOOL IsCellEnabled(DWORD row, DWORD col) const;
    BOOL EnableGridTooltips(BOOL enable);
    BOOL SetCellTooltip(DWORD row, DWORD col, BOOL set, const char* text);

    // --- cell values ----------------------------------------------------------------
    CString GetCellCStringValue(DWORD row, DWORD col) const;
    void GetCellCStringValues(DWORD row, DWORD col, CString& text, CString& second) const;
    long GetCellLongValue(DWORD row, DWORD col, int& error, int international = FALSE);
    int GetCellIntValue(DWORD row, DWORD col, int& error, int international = FALSE);
    short GetCellShortValue(DWORD row, DWORD col, int& error, int international = FALSE);
    WORD GetCellWordValue(DWORD row, DWORD col, int& error, int international = FALSE);
    DWORD GetCellDWordValue(DWORD row, DWORD col, int& error, int international = FALSE);
    UINT GetCellUIntValue(DWORD row, DWORD col, int& error, int international = FALSE);
    double GetCellDoubleValue(DWORD row, DWORD col, int& error, int international = FALSE);
    float GetCellFloatValue(DWORD row, DWORD col, int& error, int international = FALSE);
    void SetCellValue(DWORD row, DWORD col, const char* text);
    void SetCellValue(DWORD row, DWORD col, const char* text, const char* second);
    // The one-value forms cover short to unsigned long and both floating types, but not long long.
    // A lone long long converts equally well to all of them, so the call is ambiguous and needs a
    // cast, which has to be wide enough for the value.
    void SetCellValue(DWORD row, DWORD col, short value);
    void SetCellValue(DWORD row, DWORD col, long value);
    void SetCellValue(DWORD row, DWORD col, int value);
    void SetCellValue(DWORD row, DWORD col, WORD value);
    void SetCellValue(DWORD row, DWORD col, UINT value);
    void SetCellValue(DWORD row, DWORD col, unsigned long value);
    void SetCellValue(DWORD row, DWORD col, float value);
    void SetCellValue(DWORD row, DWORD col, double value);
    void SetCellValue(DWORD row, DWORD col, short value, short a, short b);
    // No overload takes three int values. SetCellValue(row, col, 5, 0, 10) is ambiguous between
    // short, long and long long, so the literals need a type: 5L, 0L, 10L selects this one.
    void SetCellValue(DWORD row, DWORD col, long value, long a, long b);
    void SetCellValue(DWORD row, DWORD col, float value, WORD decimals, float a, float b);
    void SetCellValue(DWORD row, DWORD col, double value, WORD decimals, double a, double b);
    // The text, date and time forms all take a pointer, so a bare nullptr is ambiguous and does
    // not compile. The pointer has to have its type before the call.
    void SetCellValue(DWORD row, DWORD col, const CGXDate* date);
    void SetCellValue(DWORD row, DWORD col, const CGXTime* time);
    void SetCellValue(DWORD row, DWORD col, long long value, long long a, long long b);
    void SetCellValueDP(DWORD row, DWORD col, float value, WORD decimals);
    void SetCellValueDP(DWORD row, DWORD col, double value, WORD decimals);

    // --- number, date-time and time edits -----------------------------------------------
    void MakeCellANumberEdit(DWORD row, DWORD col, WORD flags, int type);
    BOOL IsNumberEdit(DWORD row, DWORD col) const;
    void SetNumberEditDecimalPlaces(DWORD row, DWORD col, WORD decimals);
    void SetNumberEditSpecialValue(DWORD row, DWORD col, BOOL enable, short value, const char* text);
    // The value may be short, long, float or double, but there is no int form. A plain int
    // converts to each with the same rank, so -1 has to be written as -1L or cast, otherwise the
    // call is ambiguous.
    void SetNumberEditSpecialValue(DWORD row, DWORD col, BOOL enable, long value, const char* text);
    void SetNumberEditSpecialValue(DWORD row, DWORD col, BOOL enable, float value, const char* text);
    void SetNumberEditSpecialValue(DWORD row, DWORD col, BOOL enable, double value, const char* text);
    void SetNumberEditRange(DWORD row, DWORD col, short minimum, short maximum);
    // Both limits must have the same one of the four types, and plain int literals are ambiguous
    // here as well: write 0L, 100L. For the floating forms, 0.0, 1.5 selects double and 0.0f, 1.5f
    // selects float.
    void SetNumberEditRange(DWORD row, DWORD col, long minimum, long maximum);
    void SetNumberEditRange(DWORD row, DWORD col, float minimum, float maximum);
    void SetNumberEditRange(DWORD row, DWORD col, double minimum, double maximum);
    void MakeCellADateTime(DWORD row, DWORD col, WORD mode);
    BOOL IsDateTimeEdit(DWORD row, DWORD col) const;
    BOOL IsDateEdit(DWORD row, DWORD col) const;
    BOOL IsTimeEdit(DWORD row, DWORD col) const;
    BOOL GetCellDateValue(DWORD row, DWORD col, CGXDate& date);
    BOOL GetCellTimeValue(DWORD row, DWORD col, CGXTime& time);
    void MakeCellATime(DWORD row, DWORD col, WORD flags, int type);
    // Chosen by the type of the last argument alone: a CGXTime variable gets the clock form and a
    // long long variable the milliseconds. As the parameter is a non-const reference, an int or
    // long variable does not bind to it; the caller declares a long long.
    BOOL GetCellTimeValue(DWORD row, DWORD col, long long& milliseconds);
    void SetTimeEditRange(DWORD row, DWORD col, long long minimum, long long maximum);

    // --- static and header cells, modes -------------------------------------------------
    void MakeCellStatic(DWORD row, DWORD col, const char* text);
    void MakeCellAHeader(DWORD row, DWORD col, const char* text);
    void MakeAllCellsStatic(BOOL all);
    BOOL GetControlID(DWORD row, DWORD col, DWORD& id) const;
    void SetMode(WORD mode);
    // TRUE when one of the given mode bits is on, so a test for a combination also succeeds when
    // just a part of it is set.
    BOOL IsMode(WORD mode) const { return (GetSpecialMode() & mode) != 0; }

    // --- probe buttons -------------------------------------------------------------------------
    void MakeCellAProbeButton(DWORD row, DWORD col, const char* label, int index, GX_PROBE_STATE state,
                              COLORREF colour);
    BOOL IsProbeButton(DWORD row, DWORD col) const;
    void SetProbeButtonState(DWORD row, DWORD col, GX_PROBE_STATE state);
    BOOL GetProbeButtonState(DWORD row, DWORD col, GX_PROBE_STATE& state) const;
    void SetProbeButtonIndex(DWORD row, DWORD col, int index);
    BOOL GetProbeButtonIndex(DWORD row, DWORD col, int& index) const;
    void SetProbeButtonProperties(DWORD row, DWORD col, DWORD bits);
    BOOL GetProbeButtonProperties(DWORD row, DWORD col, DWORD& bits) const;
    void SetProbeButtonLoggerNumber(DWORD row, DWORD col, int number);
    void SetDisabledProbeWidthPercent(DWORD row, DWORD col, int percent);
    // The badge colours: badge number n takes entry n - 1.
    void AddProbeButtonNumberBkColor(COLORREF colour);
    void SetProbeButtonNumberBkColor(int index, COLORREF colour);
    int GetProbeButtonNumberBkColor(int index, COLORREF& colour) const;

    // --- probe-button banks ------------------------------------------------------------------------
    void MakeCellAProbeButtonBank(DWORD row, DWORD col, int probes, int visible, const char* noneSelectedText,
                                  const char* probesText);
    void SetupButtonBankProbeInformation(DWORD row, DWORD col, CGXStyle& style, int probes, int visible, int minimum);
    // Count, visible buttons and minimum are separate figures of one bank.
    // ReplaceButtonBankInformation numbers them 0, 1 and 2 in that order, which is also the order
    // of the arguments in SetupButtonBankProbeInformation; keep the two in step.
    void SetNumberOfButtonBankProbes(DWORD row, DWORD col, int probes);
    void SetNumberOfButtonBankVisibleProbes(DWORD row, DWORD col, int visible);
    void SetMinimumButtonBankOnProbes(DWORD row, DWORD col, int minimum);
    void AddButtonBankProbeNumber(DWORD row, DWORD col, UINT number);
    BOOL GetButtonBankInfo(DWORD row, DWORD col, CGXStyle& style, CGXControl*& control);
    int GetNumberOfButtonBankProbes(DWORD row, DWORD col);
    int GetNumberOfButtonBankVisibleProbes(DWORD row, DWORD col);
    // On and enabled are two independent masks, so a probe can be on and disabled at the same
    // time. A long long has 64 bits, which caps a bank at 64 probes with one bit each. When
    // building a mask, shift a 64-bit value (1LL << 40), since shifting a plain int that far is
    // undefined.
    static BOOL GetButtonBankMasksFromStyle(const CGXStyle& style, long long& on, long long& enabled);
    static long long GetButtonBankProbeMask(const CGXStyle& style);
    long long GetButtonBankProbeMask(DWORD row, DWORD col);
    // Static, so it knows no grid and changes nothing but the style object it is given. To reach a
    // cell, that style still has to be stored in it; SetButtonBankProbeMask is the form that takes
    // the cell's row and column.
    static void SetButtonBankProbeMaskInStyle(CGXStyle& style, long long mask);
    void SetButtonBankProbeMask(DWORD row, DWORD col, long long mask);
    BOOL GetButtonBankProbeOn(DWORD row, DWORD col, int index);
    void SetButtonBankProbeOn(DWORD row, DWORD col, int index, BOOL on);
    BOOL GetButtonBankProbeEnabled(DWORD row, DWORD col, int index);
    void EnableButtonBankProbe(DWORD row, DWORD col, int index, BOOL enable);
    // The last two arguments are both BOOL and easy to swap. The first is the state to set, the
    // second limits the change to enabled probes.
    void SetButtonBankAllProbesOn(DWORD row, DWORD col, BOOL on, BOOL onlyEnabled);
    BOOL GetButtonBankAllProbesOn(DWORD row, DWORD col);
    static BOOL GetProbeButtonBankProperties(const CGXStyle& style, DWORD& bits);
    BOOL GetProbeButtonBankProperties(DWORD row, DWORD col, DWORD& bits);
    int GetButtonBankMode(DWORD row, DWORD col);
    void SetButtonBankMode(DWORD row, DWORD col, int mode);
    void SetButtonBankEnabled(DWORD row, DWORD col, BOOL enable);
    void SetButtonBankHashCharacter(const char* text);
    void SetButtonBankProbeText(const char* noneSelectedText, const char* probesText);
    void SetButtonBankProbeTextColor(int index, COLORREF colour);

    // --- markers, bitmap cells and bitmap buttons -------------------------------------------------
    void MakeCellAMarker(DWORD row, DWORD col, int type, BOOL visible);
    // Parameters are picked by number: 1 type, 2 border, 3 mode, 4 size and 6 bitmap index in the
    // inline setters here. Those setters rely on the numbers alone, so changing the order of a
    // marker's parameters means changing each of them.
    void SetNthMarkerParameter(DWORD row, DWORD col, int n, int value);
    void SetMarkerType(DWORD row, DWORD col, int type) { SetNthMarkerParameter(row, col, 1, type); }
    void SetMarkerBorder(DWORD row, DWORD col, int border) { SetNthMarkerParameter(row, col, 2, border); }
    void SetMarkerMode(DWORD row, DWORD col, int mode) { SetNthMarkerParameter(row, col, 3, mode); }
    void SetMarkerSize(DWORD row, DWORD col, int size) { SetNthMarkerParameter(row, col, 4, size); }
    void SetMarkerInvertOnHighlight(DWORD row, DWORD col, int invert);
    void SetMarkerBitmap(DWORD row, DWORD col, int index) { SetNthMarkerParameter(row, col, 6, index); }
    void ShowMarker(DWORD row, DWORD col, BOOL visible);
    void SetNumberOfMarkers(DWORD row, DWORD col, UINT count);
    void SetMarkerColor(DWORD row, DWORD col, COLORREF colour);
    COLORREF GetMarkerColor(DWORD row, DWORD col) const;
    void SetMarkerCellDefaults(int type, int mode, int visibility, int size, int invert);
    // A bitmap added to a list becomes the grid's.
    int AddBitmapForBitmapCells(CBitmap* bitmap);
    // The pointer ends in a std::unique_ptr, so it must come from new and be handed over once.
    // Adding the same CBitmap twice, or to both lists, would delete it twice. The lists are
    // separate: an index got here belongs to the bitmap buttons and not to the bitmap cells.
    int AddBitmapForBitmapButtonEx(CBitmap* bitmap);
    // The grid keeps ownership, so the caller must not delete the result. The address does not
    // change when further bitmaps are added, since the vector moves only its smart pointers and
    // not the bitmaps.
    CBitmap* GetBitmapForBitmapCells(int index) const;
    CBitmap* GetBitmapForBitmapButtonEx(int index) const;
    void MakeCellABitmap(DWORD row, DWORD col, int index);
    void SetBitmapForBitmapCells(DWORD row, DWORD col, int index);
    void MakeCellABitmapButtonEx(DWORD row, DWORD col, int index);
    void SetBitmapForBitmapButtonEx(DWORD row, DWORD col, int index);
    BOOL GetInvertBitmapCells() const { return m_bInvertBitmapCells; }

    // --- range cells ------------------------------------------------------------------------------
    void MakeCellARange(DWORD row, DWORD col, int minimumRow, double minimum, int maximumRow, double maximum,
                        WORD decimals);
    void SetRangeMode(DWORD row, DWORD col, WORD mode);
    WORD GetRangeMode(DWORD row, DWORD col) const;
    void SetRangeMinimum(DWORD row, DWORD col, int offset, double value, UINT flags = GX_UPDATENOW);
    void SetRangeMaximum(DWORD row, DWORD col, int offset, double value, UINT flags = GX_UPDATENOW);
    void AddRangeMinimumOrMaximumRow(DWORD row, DWORD col, int offset, BOOL minimum, UINT flags = GX_UPDATENOW);
    void AddRangeMinimumRow(DWORD row, DWORD col, int offset, UINT flags = GX_UPDATENOW)
    {
        AddRangeMinimumOrMaximumRow(row, col, offset, TRUE, flags);
    }
    void AddRangeMaximumRow(DWORD row, DWORD col, int offset, UINT flags = GX_UPDATENOW)
    {
        AddRangeMinimumOrMaximumRow(row, col, offset, FALSE, flags);
    }
    void SetRangeSingleValue(DWORD row, DWORD col, double value, UINT flags = GX_UPDATENOW);
    void SetRangeClear(DWORD row, DWORD col, UINT flags = GX_UPDATENOW);
    void MakeCellAHorizontalRange(DWORD row, DWORD col, int first, int second, const char* label);
    void SetHorizontalRangeLeftRight(DWORD row, DWORD col, int first, int second, UINT flags = GX_UPDATENOW);
    void SetHorizontalRangeMode(DWORD row, DWORD col, BOOL oneOpen, BOOL leftOpen);
    void SetHorizontalRangeArrowHeads(DWORD row, DWORD col, BOOL arrows);

    // --- owner-drawn drop-downs ---------------------------------------------------------------------
    void MakeCellAnEnhancedDropDown(DWORD row, DWORD col, const char* list, int choice);
    int GetDropDownCurSel(DWORD row, DWORD col) const;
    void SetDropDownCurSel(DWORD row, DWORD col, int choice);
    // The bitmap is copied; the caller keeps its own.
    int AddBitmapDropDownItem(const CBitmap* bitmap, const char* text, const COLORREF* transparent);
    void SetBitmapDropDownItem(int number, const CBitmap* bitmap, const char* text, const COLORREF* transparent);
    BOOL GetDropDownBitmapInfo(int number, GX_BITMAP_INFO& info) const;
    int GetNumberOfBitmapDropDownItems() const { return static_cast<int>(m_dropDownItems.size()); }
    void InitializeBitmapDropDown();
    void RemoveAllBitmapDropDownItems();
    // May be called before the drop-down control exists. The text is then kept in
    // m_strDropDownFirstItemText until the control is there to take it.
    void SetBitmapDropDownFirstItemText(const char* text);
    BOOL MakeCellABitmapDropDown(DWORD row, DWORD col, int choice, BOOL fitRowHeight);
    int GetBitmapDropDownCurSel(DWORD row, DWORD col) const;
    void SetBitmapDropDownCurSel(DWORD row, DWORD col, int choice);
    void AddColorDropDownColor(COLORREF colour, const char* name);
    BOOL GetDropDownColor(int number, GX_COLOR_INFO& info) const;
    int GetNumberOfDropDownColors() const { return static_cast<int>(m_dropDownColours.size()); }
    void MakeCellAColorDropDownList(DWORD row, DWORD col, int choice);
    BOOL GetDropDownColorChoice(DWORD row, DWORD col, COLORREF& colour) const;
    void SetDropDownColorBlockWidth(int width);
    void SetDropDownColorItemHeight(int height);

    // --- special static cells --------------------------------------------------------------------
    void MakeCellASpecialStatic(DWORD row, DWORD col, const char* text);
    BOOL IsSpecialStatic(DWORD row, DWORD col) const;
    void AddSpecialStaticNumber(DWORD row, DWORD col, int number);
    void SetSpecialStaticNumber(DWORD row, DWORD col, int item, int number);
    CString GetSpecialStaticNumberString(DWORD row, DWORD col, int item) const;
    int GetSpecialStaticNumber(DWORD row, DWORD col, int item) const;
    void AddSpecialStaticNumberBkColor(COLORREF colour);
    void SetSpecialStaticNumberBkColor(int index, COLORREF colour);
    int GetSpecialStaticNumberBkColor(int index, COLORREF& colour) const;
    void SetSpecialStaticColorMode(int mode);

    // --- check boxes, radio and push buttons, toggles ------------------------------------
    void MakeCellACheckBox(DWORD row, DWORD col, const char* label, BOOL checked);
    void MakeCellA3DCheckBox(DWORD row, DWORD col, const char* label, BOOL checked);
    void MakeCellAnExtendedCheckBox(DWORD row, DWORD col, const char* label, BOOL checked);
    void MakeCellARadioButton(DWORD row, DWORD col, const char* list, int choice);
    void MakeCellA3DRadioButton(DWORD row, DWORD col, const char* list, int choice);
    void MakeCellAPushButton(DWORD row, DWORD col, const char* caption);
    // TRUE for a check box or tick toggle whose value is exactly "1".
    BOOL IsChecked(DWORD row, DWORD col) const;
    void MakeCellAToggle(DWORD row, DWORD col, const char* list, int choice);
    void MakeCellATickToggle(DWORD row, DWORD col, BOOL ticked, BOOL showCross);
    // Shares the rule of IsChecked, so the cell's text decides: "1" is ticked, while an empty
    // text, "0" or "01" is not.
    BOOL IsTicked(DWORD row, DWORD col) const { return IsChecked(row, col); }
    // The casts are there because SetCheck comes from the check box interface, which uses int
    // positions. Going through it keeps ticks and check boxes on one path, so an override of
    // SetCheck acts on both.
    void SetTick(DWORD row, DWORD col, BOOL ticked) { SetCheck(static_cast<int>(row), static_cast<int>(col), ticked); }
    BOOL GetCellTickColor(DWORD row, DWORD col, COLORREF& colour) const { return GetCellTextColor(row, col, colour); }
    // A tick has no colour of its own: it is drawn in the cell's text colour. Setting the one
    // therefore changes the other, and the call passes the same row and column twice to make a
    // block of one cell.
    void SetCellTickColor(DWORD row, DWORD col, COLORREF colour) { SetCellsTextColor(row, col, row, col, colour); }
    void SetCellsTickColor(DWORD top, DWORD left, DWORD bottom, DWORD right, COLORREF colour)
    {
        SetCellsTextColor(top, left, bottom, right, colour);
    }
    void SetCellsTickColorGrayed(DWORD top, DWORD left, DWORD bottom, DWORD right)
    {
        SetCellsTextColorGrayed(top, left, bottom, right);
    }

    // --- combos and choice lists ---------------------------------------------------------------
    void MakeCellAComboBox(DWORD row, DWORD col, const char* list, int choice);
    void MakeCellADropDownList(DWORD row, DWORD col, const char* list, int choice);
    void SetControlChoiceList(DWORD row, DWORD col, const char* list, int choice);
    void SetControlChoice(DWORD row, DWORD col, int choice);
    int GetControlChoice(DWORD row, DWORD col) const;
    CString GetControlChoiceText(DWORD row, DWORD col) const;
    CString GetControlChoiceList(DWORD row, DWORD col) const;

    // --- plain, formula and spin edits -----------------------------------------------------------
    void MakeCellAnEditControl(DWORD row, DWORD col, const char* text);
    void MakeCellAFormula(DWORD row, DWORD col, const char* text);
    void MakeCellASpinEdit(DWORD row, DWORD col, int value);
    void SetMaxEditLength(DWORD row, DWORD col, DWORD toRow, DWORD toCol, WORD length);
    int GetMaxEditLength(DWORD row, DWORD col) const;

    // --- colour, arrow, split and invisible cells -------------------------------------------------
    void MakeCellAColor(DWORD row, DWORD col, COLORREF colour);
    BOOL IsColorCell(DWORD row, DWORD col) const;
    void SetColorCellColor(DWORD row, DWORD col, COLORREF colour);
    void GetColorCellColor(DWORD row, DWORD col, COLORREF& colour);
    void MakeCellAnArrow(DWORD row, DWORD col, int type);
    void SetArrowType(DWORD row, DWORD col, int type);
    void MakeCellSplit(DWORD row, DWORD col, const char* left, const char* right);
    void MakeCellInvisible(DWORD row, DWORD col, const char* text);

    // --- rows, columns and clearing --------------------------------------------------------
    BOOL AddRows(DWORD n);
    BOOL AddCols(DWORD n);
    BOOL InsertRows(DWORD row, DWORD count, WORD flags = GX_UPDATENOW);
    BOOL InsertCols(DWORD col, DWORD count, WORD flags = GX_UPDATENOW);
    // Takes the first and the last row, while InsertRows takes a start and a count. Inserting 3
    // rows at row 5 makes rows 5 to 7, and DeleteRows(5, 7) takes them out again; DeleteRows(5, 3)
    // would not.
    BOOL DeleteRows(DWORD from, DWORD to, WORD flags = GX_UPDATENOW, BOOL moveCurrentCell = TRUE);
    BOOL DeleteCols(DWORD from, DWORD to, WORD flags = GX_UPDATENOW, BOOL moveCurrentCell = TRUE);
    int GetNumberOfHiddenRows(DWORD from, DWORD to) const;
    int GetNumberOfHiddenCols(DWORD from, DWORD to) const;
    void EnableHeaders(BOOL rowHeaders, BOOL colHeaders);
    void ClearCellsData(DWORD top, DWORD left, DWORD bottom, DWORD right);
    void ClearCellsColor(DWORD top, DWORD left, DWORD bottom, DWORD right);
    void ClearCellsTextFormatting(DWORD top, DWORD left, DWORD bottom, DWORD right);
    void ClearCellsStyle(DWORD top, DWORD left, DWORD bottom, DWORD right);
    void ClearCellsAll(DWORD top, DWORD left, DWORD bottom, DWORD right);
    void ClearCells(DWORD top, DWORD left, DWORD bottom, DWORD right, UINT what);
    void ClearEntireGrid(UINT what);
    void ClearSelection(UINT what);

    // --- formatting -------------------------------------------------------------------------
    BOOL GetCellBackgroundColor(DWORD row, DWORD col, COLORREF& colour) const;
    BOOL GetCellTextColor(DWORD row, DWORD col, COLORREF& colour) const;
    BOOL GetCellFont(DWORD row, DWORD col, CGXFont& font) const;
    BOOL GetCellTextFormatting(DWORD row, DWORD col, UINT& bits) const;
    BOOL GetCellHorizontalAlignment(DWORD row, DWORD col, DWORD& align) const;
    BOOL GetCellVerticalAlignment(DWORD row, DWORD col, DWORD& align) const;
    BOOL GetBackgroundColor(COLORREF& colour) const;
    BOOL GetTextColor(COLORREF& colour) const;
    BOOL GetFont(CGXFont& font) const;
    BOOL GetTextFormatting(UINT& bits) const;
    BOOL GetHorizontalAlignment(DWORD& align) const;
    BOOL GetVerticalAlignment(DWORD& align) const;
    void SetCellBackgroundColor(DWORD row, DWORD col, COLORREF colour);
    void SetCellsBackgroundColor(DWORD top, DWORD left, DWORD bottom, DWORD right, COLORREF colour);
    void SetSelectionBackgroundColor(COLORREF colour);
    void SetCellTextColor(DWORD row, DWORD col, COLORREF colour);
    void SetCellsTextColor(DWORD top, DWORD left, DWORD bottom, DWORD right, COLORREF colour);
    void SetSelectionTextColor(COLORREF colour);
    void SetCellsTextColorGrayed(DWORD top, DWORD left, DWORD bottom, DWORD right);
    void SetCellFont(DWORD row, DWORD col, const CGXFont& font);
    void SetCellsFont(DWORD top, DWORD left, DWORD bottom, DWORD right, const CGXFont& font);
    void SetSelectionFont(const CGXFont& font);
    void SetCellTextFormatting(DWORD row, DWORD col, UINT bits);
    void SetCellsTextFormatting(DWORD top, DWORD left, DWORD bottom, DWORD right, UINT bits);
    void SetSelectionTextFormatting(UINT bits);
    void SetCellHorizontalAlignment(DWORD row, DWORD col, DWORD align);
    void SetCellsHorizontalAlignment(DWORD top, DWORD left, DWORD bottom, DWORD right, DWORD align);
    void SetSelectionHorizontalAlignment(DWORD align);
    void SetCellVerticalAlignment(DWORD row, DWORD col, DWORD align);
    void SetCellsVerticalAlignment(DWORD top, DWORD left, DWORD bottom, DWORD right, DWORD align);
    void SetSelectionVerticalAlignment(DWORD align);
    void SetBackgroundColor(COLORREF colour, BOOL all);
    void SetTextColor(COLORREF colour, BOOL all);
    void SetHorizontalAlignment(DWORD align, BOOL all);
    void SetVerticalAlignment(DWORD align, BOOL all);
    void SetTextFormatting(UINT bits, BOOL all);
    void SetFont(const CGXFont& font, BOOL all);
    BOOL GetCellBorder(DWORD row, DWORD col, GXBorderType side, int& width, COLORREF& colour) const;
    BOOL GetBorder(GXBorderType side, int& width, COLORREF& colour) const;
    // One side is set at a time. clearFirst decides whether borders set before are dropped, so a
    // cell built up side by side must pass TRUE at most on the first call.
    void SetCellBorder(DWORD row, DWORD col, GXBorderType side, int width, COLORREF colour, BOOL clearFirst);
    void SetCellsBorder(DWORD top, DWORD left, DWORD bottom, DWORD right, GXBorderType side, int width,
                        COLORREF colour, BOOL clearFirst);
    void SetSelectionBorder(GXBorderType side, int width, COLORREF colour, BOOL clearFirst);
    void RemoveCellsBorder(DWORD top, DWORD left, DWORD bottom, DWORD right);
    void RemoveSelectionBorder();
    void SetBorder(GXBorderType side, int width, COLORREF colour, BOOL all);
    void RemoveBorder();
    void SetHorzGridLines(BOOL on);
    void SetVertGridLines(BOOL on);
    using CGXGridCore::GetHorzGridLines;
    using CGXGridCore::GetVertGridLines;
    // The parent's font for the whole grid (FALSE when the parent has none
    // of its own), or only its size for the standard font.
    BOOL UseParentFont();
    BOOL UseParentFontSize();

    // --- sizing to fit -----------------------------------------------------------------------
    virtual void Resize(UINT cx, UINT cy);
    void ResizeIntelligently(const CRect& rect);
    virtual void ResizeToFit(DWORD rows, DWORD cols);
    // The limit values do not combine as bits: GX_MAXIMUM_ROWS | GX_MAXIMUM_COLS is 1 | 2 = 3,
    // which is GX_MAXIMUM_NONE, while limiting both directions is 0. Pass one named value and do
    // not build one.
    virtual void ResizeToFit(DWORD rows, DWORD cols, const CRect& rect, GX_MAXIMUM_SIZE limit);
    virtual void ResizeToFitApplyTheme(DWORD rows, DWORD cols, WORD themeFlags);
    virtual void ResizeToFitRect(const CRect& rect);
    virtual void ResizeToFitRectApplyTheme(const CRect& rect, WORD themeFlags);
    virtual void ResizeToFitRows(DWORD rows, int width);
    virtual void ResizeToFitCols(DWORD cols, int height);
    virtual void GetRowColForRect(const CRect& rect, DWORD& rows, DWORD& cols);
    DWORD GetRowsInClientRect(const CRect& rect) const;
    DWORD GetColsInClientRect(const CRect& rect) const;
    BOOL GetVisibleRows(DWORD& first, DWORD& last) const;
    BOOL GetVisibleCols(DWORD& first, DWORD& last) const;
    BOOL SetBottomRow(DWORD row, UINT flags = GX_UPDATENOW);
    void GetBorderSizes(int& cx, int& cy) const;
    CRect GetWindowRectRelativeToParent() const;
    virtual void ShowFormulaBar(BOOL show);

protected:
    BOOL CalcVisibleRows(DWORD start, UINT mode, CRect rect, BOOL header, DWORD& first, DWORD& last) const;
    BOOL CalcVisibleCols(DWORD start, CRect rect, BOOL header, DWORD& first, DWORD& last) const;
    // Grows (add) or shrinks a client size by the window's frame on each side.
    void AdjustSizeForBorders(int& cx, int& cy, BOOL horzScrollBar, BOOL vertScrollBar, BOOL add) const;
    BOOL IsVerticalScrollBarNeeded(const CRect& rect) const;
    BOOL IsHorizontalScrollBarNeeded(const CRect& rect) const;
    CRect GetGridRectWithNoTitles() const;

public:

    // --- themes ------------------------------------------------------------------------------
    static void SetupTheme(int on, DWORD bandColour, DWORD lineColour);
    // One theme for all grids of the process, whereas the mask and the applied flag belong to each
    // grid. Changing it is not the same as applying it: a grid takes the bands through its own
    // ApplyTheme call.
    static GX_THEME m_staticNewTheme;
    // The system's regional settings that grids read (the program hands
    // them over at start-up and when they change).
    static void SetSystemLocaleSettings(const struct CLocaleSettings& settings);
    // Only stores the mask. Bands already laid stay until the theme is applied again.
    void SetThemeMask(WORD mask) { m_nThemeMask = mask; }
    WORD GetThemeMask() const { return m_nThemeMask; }
    BOOL IsThemeApplied() const { return m_bThemeApplied; }
    void ApplyTheme(WORD flags);
    void InitializeTheme();
    BOOL IsNormalCell(DWORD row, DWORD col, WORD flags);
    BOOL GetFirstNormalRow(DWORD& row, WORD flags);
    BOOL GetFirstNormalCol(DWORD& col, WORD flags);
    BOOL GetLastNonNormalRow(DWORD& row, WORD flags);
    BOOL GetCellBackgroundColorForTheme(DWORD row, DWORD col, COLORREF& colour, WORD flags);

    // --- the foundation's grid interfaces ------------------------------------------------------
    void SetGridFont(const LOGFONT& font) override;
    // The interface counts in int while the grid stores an unsigned number, so the result is
    // meaningful only up to 2147483647.
    int GetColCount() const override { return static_cast<int>(m_nCols); }
    int GetRowCount() const override { return static_cast<int>(m_nRows); }
    // Declaring this int form hides the core's functions of the same name, which is why the using
    // declarations further down bring them back. Without those, callers of this class would lose
    // the core's ROWCOL form.
    int GetColWidth(int column) const override { return CGXGridCore::GetColWidth(static_cast<ROWCOL>(column)); }
    BOOL SetColWidth(int column, int width) override;
    int GetRowHeight(int row) const override { return CGXGridCore::GetRowHeight(static_cast<ROWCOL>(row)); }
    BOOL SetRowHeight(int row, int height) override;
    CString GetCellText(int row, int column) const override;
    BOOL IsExtendedCheckBox(int row, int column) const override;
    void SetCheck(int row, int column, int state) override;
    // Exists next to the DWORD form of the same name. As with EnableCells, row and column should
    // be of one type, because one int and one DWORD match neither form better.
    void SetCellTextColor(int row, int column, COLORREF colour) override;
    void EnableCells(int top, int left, int bottom, int right, BOOL enable) override;
    using CGXGridCore::GetColWidth;
    using CGXGridCore::GetRowHeight;
    using CGXGridCore::SetColWidth;
    using CGXGridCore::SetRowHeight;

protected:
    virtual void CopyValue(DWORD row, DWORD col, const char* text, BOOL isCurrentCell);
    void CopyStyleAndValue(DWORD row, DWORD col, CGXStyle* style, const char* text);
    void CopyStyleAndValue(DWORD row, DWORD col, CGXStyle* style, const char* text, double value);
    // The fill's source cell and target block for a direction; FALSE without
    // a selection or for an unknown direction.
    BOOL GetFillBlock(WORD direction, DWORD& top, DWORD& left, DWORD& bottom, DWORD& right) const;
    // Fills the block of a direction from its top-left cell's value (and style for type 1).
    using FillBlockFn = void (CGXGrid::*)(DWORD, DWORD, DWORD, DWORD, const char*, WORD, CGXStyle*);
    // FillCells and FillAutoCells both have the signature of FillBlockFn, so the two selection
    // fills can share this one body and differ only in the pointer they pass. FillSeriesCells
    // takes a start and a step instead of a text and does not fit.
    void FillFromSelection(WORD direction, WORD type, FillBlockFn fill);
    BOOL PasteStylesBlock(UINT type, const CGXRange& target, const QByteArray& data);
    BOOL PasteText(const CGXRange& target, const CString& text);
    // The old text has to be read before the paste writes to the cell, because afterwards the cell
    // can no longer supply it. That is why it comes in as an argument.
    void ReportPastedChange(DWORD row, DWORD col, const CString& before);
    // Meant to run before the new width is stored: the record's bAllow flag lets the parent
    // refuse, and a refusal is of use only while the old width still stands.
    BOOL SendColWidthChangeNotification(DWORD col, int width);
    BOOL SendRowHeightChangeNotification(DWORD row, int height);
    // Stores a style on one cell in override mode (update flag 2 unless told).
    void StoreCellStyle(DWORD row, DWORD col, const CGXStyle& style, UINT flags = GX_UPDATENOW);
    // Applies a style to every cell of a block in override mode.
    void StoreBlockStyle(DWORD top, DWORD left, DWORD bottom, DWORD right, const CGXStyle& style);
    // The four numbers are to be used only when this gives TRUE. WithSelectedBlock wraps that
    // check, so the selection forms of the formatting methods need not repeat it.
    BOOL GetSelectedBlock(DWORD& top, DWORD& left, DWORD& bottom, DWORD& right) const;
    // Runs apply on the selected block; nothing without a selection.
    void WithSelectedBlock(const std::function<void(DWORD, DWORD, DWORD, DWORD)>& apply);
    void ReinitCurrentCell();
    // One body for both ends of a range: the caller passes the pair of attribute ids for the rows
    // and the value, and that pair alone decides whether the minimum or the maximum is written.
    // Mixing ids of the two ends would split one limit over both.
    void SetRangeEnd(DWORD row, DWORD col, int offset, double value, UINT flags, WORD rowsId, WORD valueId);
    // A bank's probe count (field 0), buttons (1) or minimum (2) replaced.
    void ReplaceButtonBankInformation(DWORD row, DWORD col, int field, int value);
    void SetHorizontalRangeEnds(DWORD row, DWORD col, int ends);
    // Re-renders the edit cells of a block from their raw values.
    void ReformatEditCells(DWORD top, DWORD left, DWORD bottom, DWORD right, bool datesAndTimes);
    // The snap after a drag, posted to the grid itself: lParam is the grid
    // rectangle's height (columns) or width (rows) before the change.
    LRESULT OnResizeToFitCols(WPARAM wParam, LPARAM lParam);
    // Because the snap is posted and not called, it runs from the message loop after the drag's
    // own handling has returned, and not in the middle of it. The old extent must travel in
    // lParam, as by then the grid rectangle may already have changed.
    LRESULT OnResizeToFitRows(WPARAM wParam, LPARAM lParam);

    BOOL m_bShowCurrentCell = TRUE, m_bRowSizing = TRUE, m_bColSizing = TRUE;
    BOOL m_bCut = TRUE, m_bCopy = TRUE, m_bPaste = TRUE;
    BOOL m_bDeleteNumeric = FALSE, m_bDeleteDateTime = FALSE, m_bRButtonOptions = FALSE;
    WORD m_nFormatCellsFlags = 31;
    BOOL m_bClipboardWarning = TRUE;
    DWORD m_nNotifications = 0;
    BOOL m_bValidate = TRUE, m_bSnapRows = FALSE, m_bSnapCols = FALSE;
    BOOL m_bDataChangeOnPaste = FALSE, m_bPasteStyleAlways = TRUE, m_bCtrlDeleteClearsStyle = TRUE;
    BOOL m_bChangeDisabledCells = FALSE;
    DWORD m_nMaxRowForSelection = 0xFFFFFFFF;
    BOOL m_bInvertBitmapCells = TRUE;
    // 0x1FFF is the sum of the thirteen GXUO_ bits from 0x0001 to 0x1000, so the options menu may
    // show each item by default. A new option bit, 0x2000 for instance, would start switched off
    // unless this value grows too.
    DWORD m_nUserOptions = 0x1FFF;
    BOOL m_bWin95Border = TRUE;
    WORD m_nThemeMask = 3;
    BOOL m_bThemeApplied = FALSE;
    // Rows inserted or removed while the updates were locked: the bands are
    // laid again once, when the lock comes off.
    BOOL m_bThemePending = FALSE;
    // While updates are locked, a row change only leaves m_bThemePending set, and OnUpdateUnlocked
    // picks it up. A loop that inserts 1000 rows under a lock thus lays the bands once and not
    // 1000 times.
    void ReapplyThemeAfterRowChange();
    void OnUpdateUnlocked() override;
    // Works on a style the caller already has, while IsNormalCell takes only the position. The
    // style must be the one of that same row and column.
    BOOL IsNormalStyledCell(DWORD row, DWORD col, WORD flags, const CGXStyle& style);
    // All three start at 0xFFFFFFFF and not at 0, since 0 is a valid row or column number in the
    // grid and could not be told from a real result.
    DWORD m_nFirstNormalRow = 0xFFFFFFFF, m_nFirstNormalCol = 0xFFFFFFFF, m_nLastNonNormalRow = 0xFFFFFFFF;
    // The banded look's counts of normal rows from the first normal row, per
    // column (m_bandCounts[col][k]: among the k rows from it), as the layout
    // stood when they were counted; a cell's band is their parity.
    struct SBandCounts {
        WORD flags = 0;
        // Together with the flags and the two change counters this records the state the counts
        // were made for. If one of them differs from the present state, the counts are stale and
        // would give cells the wrong band.
        DWORD first = 0, lastNonNormal = 0;
        unsigned long layoutChanges = 0, interiorChanges = 0;
        // With first = 2, rows 2, 3 and 5 normal and row 4 not, a column holds 0, 1, 2, 2, 3. Row
        // 5 is three rows on, so entry 3 gives 2 normal rows above it: even, the same band as row
        // 2. Row 3 has entry 1, which is odd. Row 4 thus does not disturb the alternation.
        std::vector<std::vector<DWORD>> perColumn;
    };
    SBandCounts m_bandCounts;
    // The rows above are counted and the row itself is not, so the first normal row has 0 and
    // takes the even band. The count is made per column because a row can be normal in one column
    // and not in another.
    DWORD CountNormalRowsAbove(DWORD first, DWORD row, DWORD col, WORD flags);
    CInternational* m_pInternational = nullptr;
    bool m_bCreatedInternational = false;
    // Entries 0 and 1 are the linked rows, 2 and 3 the linked columns; a pair of zeros means no
    // link.
    DWORD m_links[4] = {0, 0, 0, 0};
    // Per-cell-type tables the other cell types fill.
    std::vector<COLORREF> m_colourEntries;
    std::vector<DWORD> m_numbers[2];
    // Entry 0 belongs to badge number 1, so a badge number must be lowered by one before it is
    // used as an index, and badge number 0 has no entry.
    std::vector<COLORREF> m_probeNumberColours;
    std::vector<COLORREF> m_specialNumberColours;
    std::vector<std::unique_ptr<CBitmap>> m_bitmapCells, m_bitmapButtons;
    // The bitmap drop-down's entries hold copies the grid owns.
    std::vector<GX_BITMAP_INFO> m_dropDownItems;
    // Owns the copied bitmaps behind m_dropDownItems. The two lists have to change together, since
    // an entry left after its bitmap was destroyed would refer to freed memory.
    std::vector<std::unique_ptr<CBitmap>> m_dropDownBitmaps;
    // The "no picture" entry asked for before the drop-down control existed.
    CString m_strDropDownFirstItemText;
    std::vector<GX_COLOR_INFO> m_dropDownColours;
};

// The library's entry points.
void GXInitialize(void* instance = nullptr);
void GXExit();
void DDV_Grid(CDataExchange* pDX, CGXGrid* grid);
