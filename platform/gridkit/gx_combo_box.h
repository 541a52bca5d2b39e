// Combo boxes of the grid kit.
//
// CGXComboBox is the edit control with a drop button at its right edge that
// drops a list of the cell's choices; its flags say whether a typed text is
// fitted to an entry (1) or kept (2), and whether the value is the chosen
// entry's number counted from 0 (4) or 1 (8) rather than its text.
// CGXComboBoxWnd is a combo box window placed over the current cell whose
// entries its owner draws; the cell's value is the chosen entry's text, or
// its number when m_bDispChoice is set, and an inactive cell then shows the
// entry's face drawn by DrawItem.
#pragma once

#include "platform/afx/owner_draw.h"
#include "platform/gridkit/gx_control.h"

#include <vector>

class QComboBox;
class QListWidget;

inline constexpr WORD GX_IDS_CTRL_COMBOBOX = 52517;
inline constexpr WORD GX_IDS_CTRL_CBS_DROPDOWN = 52528;
inline constexpr WORD GX_IDS_CTRL_CBS_DROPDOWNLIST = 52529;

// Combo flags.
inline constexpr UINT GXCOMBO_TEXTFIT = 1, GXCOMBO_NOTEXTFIT = 2, GXCOMBO_ZEROBASED = 4, GXCOMBO_ONEBASED = 8;
// A drawn entry's state holds ODS_SELECTED and ODS_FOCUS (platform/afx/owner_draw.h).

// The entries of a dropped list and its selection (-1: none).
class CGXListBox
{
public:
    int AddString(const CString& text);
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    CString GetText(int index) const;
    // -1 and indexes past the end clear the selection; returns the selection.
    int SetCurSel(int index);
    int GetCurSel() const { return m_nCurSel; }
    void ResetContent();

private:
    std::vector<CString> m_entries;
    int m_nCurSel = -1;
};

class CGXComboBox : public CGXEditControl
{
    GRID_DECLARE_CONTROL(CGXComboBox)
    CGXComboBox(CGXGridCore* grid, WORD id = GX_IDS_CTRL_COMBOBOX, UINT editId = 100, UINT listBoxId = 101,
                UINT flags = GXCOMBO_NOTEXTFIT);
    ~CGXComboBox() override;

    static constexpr int kButtonWidth = 13;

    UINT GetFlags() const { return m_nFlags; }
    UINT GetEditId() const { return m_nEditId; }
    UINT GetListBoxId() const { return m_nListBoxId; }
    // Whether the dropped list is filled from the cell's choice list.
    BOOL m_bFillWithChoiceList = TRUE;

    // Fills the dropped list and selects the entry of the cell's text.
    virtual void OnFillDroppedList(CGXListBox* list);
    // Drops the list for the current cell (shown under it when the grid has
    // a window); FALSE on a read-only or disabled cell.
    BOOL DropList();
    BOOL IsDropped() const { return m_bDropped; }
    CGXListBox& GetDroppedList() { return m_list; }
    // Closes the list; with take, the selected entry becomes the edited text
    // (its number with the index flags) and is stored.
    void CloseList(BOOL take);
    // The drop button of a cell rectangle.
    static CRect GetButtonRect(const CRect& cell);

    void Init(ROWCOL row, ROWCOL col) override;
    void Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
              const CGXStyle* standardStyle) override;
    BOOL LButtonDown(UINT flags, CPoint pt, UINT hit) override;
    BOOL KeyPressed(UINT message, UINT key, UINT repeat = 1, UINT flags = 0) override;
    // A drop-down list (text fitted to its entries) opens on Down, F4 and
    // the space bar as on a press anywhere in its cell; while open, Up and Down move its
    // selection, Return takes it and Escape closes it.
    BOOL OnCellKey(UINT key) override;
    void Hide() override;

protected:
    UINT m_nEditId, m_nListBoxId, m_nFlags;
    CGXListBox m_list;
    // The open list's keys; FALSE for a key it does not use.
    BOOL DroppedKey(UINT key);
    bool IsListOnly() const { return (m_nFlags & GXCOMBO_TEXTFIT) != 0; }

    BOOL m_bDropped = FALSE;
    QListWidget* m_pListWindow = nullptr;
};

class CGXComboBoxWnd : public CGXControl
{
    GRID_DECLARE_CONTROL(CGXComboBoxWnd)
    // style: the combo window's style bits.
    CGXComboBoxWnd(CGXGridCore* grid, WORD id = GX_IDS_CTRL_CBS_DROPDOWNLIST, DWORD style = 0x200013);
    ~CGXComboBoxWnd() override;

    // Kit settings.
    BOOL m_bDispChoice = FALSE;            // the value is the entry's number counted from 0, not its text
    BOOL m_bFillWithChoiceList = TRUE;     // entries come from the cell's choice list
    int m_nFrameWidth = 1;                 // frame around the window
    BOOL m_bInactiveDrawFrame = TRUE;      // frame around the face of an inactive cell
    BOOL m_bSizeWithFrame = FALSE;         // preferred height counts the frame twice
    BOOL m_bOneLineHigh = FALSE;           // the open window is one text line high

    DWORD GetWindowStyle() const { return m_dwStyle; }
    // The entries the window holds besides the choice list (CB_ADDSTRING,
    // CB_RESETCONTENT).
    int AddString(const CString& text);
    void ResetContent();
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    CString GetEntry(int index) const;
    // The entries shown for the current cell: its choice list when the kit
    // fills from it, else the added entries.
    std::vector<CString> GetShownEntries() const;

    // Owner drawing: one entry (or the face of an inactive cell, with the
    // cell rectangle, the value's number and ODS_SELECTED).
    virtual void DrawItem(CDC* dc, const CRect& rect, int item, UINT state);
    // The height of an entry.
    virtual int MeasureItem();
    // The rectangle of the open list below the cell; derived kinds grow it.
    virtual void OnGetListboxRect(CRect& rect);
    // The preferred height of a cell.
    int GetPreferredHeight();

    void Init(ROWCOL row, ROWCOL col) override;
    void Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
              const CGXStyle* standardStyle) override;
    BOOL LButtonDown(UINT flags, CPoint pt, UINT hit) override;
    BOOL KeyPressed(UINT message, UINT key, UINT repeat = 1, UINT flags = 0) override;
    // Opens on Down, F4 and the space bar as on a press in its cell (the
    // open list then takes the keys itself).
    BOOL OnCellKey(UINT key) override;
    void Hide() override;
    // Chooses an entry of the current cell: stores its number.
    void Choose(int item);
    // The combo window while the cell is open (null without a grid window).
    QComboBox* GetComboWindow() const { return m_pCombo; }

protected:
    void ShowComboWindow();

    DWORD m_dwStyle;
    std::vector<CString> m_entries;
    QComboBox* m_pCombo = nullptr;
};
