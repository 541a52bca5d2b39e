#pragma once
// Lists the memos of a run in a grid to add, edit, retype and delete them.
// The window works on copies; OK writes the list back to the run, Cancel
// leaves the run's memos as they were.

#include "kalvix/model/process/memo.h"
#include "platform/ui/dialog.h"

#include <vector>

class CDialog;
class CGXGrid;
class CVekfile;
class QBoxLayout;
class QPushButton;

class CMemoManagementDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 2477, IDC_GRID = 2220, IDC_ADD = 96, IDC_EDIT = 1764, IDC_DELETE = 97, IDC_DELETE_ALL = 1654 };

    CMemoManagementDlg(QWidget* parent, CVekfile* run);
    ~CMemoManagementDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnAdd();
    // The memo of the grid row (1 the first).
    void OnEditRow(int row);
    void OnEdit();
    void OnDelete();
    void OnDeleteAll();
    void OnCellStored(int row, int column);

    const std::vector<CMemo>& GetMemos() const { return m_memos; }
    CGXGrid* GetGrid() const { return m_grid; }
    bool IsPlaceholderShown() const { return m_placeholder; }
    int GetCurrentRow() const;

private:
    void ShowPlaceholder();
    void FillRow(int row);
    void UpdateButtons();

    CVekfile* m_run;
    std::vector<CMemo> m_memos;
    bool m_placeholder = false;
    CGXGrid* m_grid = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_deleteAll = nullptr;
};

// Runs the memo window on the memo and writes the result back (a change of
// type places it again in the run's zoom): 1 after OK, 2 after Cancel.
int EditMemo(CMemo& memo, const CVekfile* run, QWidget* parent = nullptr);

// What the memo lists of a run and of a bake chart share: the column of
// buttons, the grid's headers and widths, and the grey row of an empty list.
struct SMemoListButtons
{
    QPushButton* add = nullptr;
    QPushButton* edit = nullptr;
    QPushButton* remove = nullptr;
    QPushButton* removeAll = nullptr;
};
SMemoListButtons AddMemoListButtons(CDialog* dialog, QBoxLayout* side, int addId, int editId, int deleteId,
                                    int deleteAllId);
// Headers over the number and text columns, widths from the layout list,
// no sizing or selection, the number column read only.
void SetUpMemoListGrid(CGXGrid* grid, int rows, const CString& numberTitle, const CString& textTitle,
                       UINT widthsId);
void ShowMemoListPlaceholder(CGXGrid* grid, const CString& text);
// The text column widened or narrowed to take the grid's area beside the
// number column (nothing while the grid has no area yet).
void FitMemoListTextColumn(CGXGrid* grid);
// Memo row (1 the first) taken out of the list and the grid; the row that
// follows it, or the new last row, becomes current. False when the row
// holds no memo.
bool DeleteMemoListRow(CGXGrid* grid, std::vector<CMemo>& memos, int row);
// The text typed into a memo's text cell (column 1), cut to maxText, into
// that memo; other cells and rows outside the list change nothing.
void StoreMemoListCellText(CGXGrid* grid, std::vector<CMemo>& memos, int row, int column, int maxText);
// Stores the text still being typed into the current cell, as leaving the
// cell does; true with that cell's row and column when it is a memo's row,
// for the caller to take the text as it takes a stored cell's.
bool TransferMemoListCell(CGXGrid* grid, int& row, int& column);
void RemoveMemoListPlaceholder(CGXGrid* grid);
