// The conveyor speeds of a process file's recipe, one per zone inside its
// oven. The speeds change only when the dialog ends with OK; a read-only
// file, an oven without conveyor speeds (type 4) or a timed oven shows them
// without letting them be typed.
#pragma once

#include "platform/ui/dialog.h"

class CLinespeedsGrid;
class CProcessFile;
class CUnitsFormatter;
class QLabel;
class QPushButton;

class CLinespeedsDlg : public CDialog
{
    Q_OBJECT

public:
    enum { IDD = 3174, IDC_GRID = 1894, IDC_READ_ONLY_NOTE = 2690, IDC_HELP_BUTTON = 1465 };
    static constexpr int kVisibleRows = 8;

    CLinespeedsDlg(QWidget* parent, CProcessFile* processFile, int editable);
    ~CLinespeedsDlg() override;

    const CUnitsFormatter* m_pUnitsFormatter = nullptr;

    CLinespeedsGrid* GetGrid() const { return m_grid; }
    QPushButton* GetOkButton() const { return m_ok; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CProcessFile* m_processFile;
    int m_bEditable;
    CLinespeedsGrid* m_grid = nullptr;
    QLabel* m_note = nullptr;
    QPushButton* m_ok = nullptr;
};
