#pragma once
// The seven customer fields of the customer results record (customer, type,
// exchanger type and sub-type, standard, double stacking, parallel), kept in
// a product's comments as values joined by ";", edited in a one-row grid.

#include "platform/afx/afxstring.h"
#include "platform/ui/dialog.h"

class CGXGrid;

class CEditBrenholdInfoDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 5419, IDC_GRID = 1894 };
    static constexpr int kCustomerFieldCount = 7;

    CEditBrenholdInfoDlg(QWidget* parent, const CString& info);
    ~CEditBrenholdInfoDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    // After OK: the grid's values joined by ";".
    const CString& GetInfo() const { return m_info; }
    CGXGrid* GetGrid() const { return m_grid; }

private:
    CString m_info;
    CGXGrid* m_grid = nullptr;
};
