#pragma once
// A run's audit trail in a read-only grid: running number, date and time,
// operator (when the options show it) and what was done; for a file of
// several loggers the entries of every logger's run in turn.

#include "platform/ui/dialog.h"

class CGXGrid;
class CVekfile;
class QLabel;

class CAuditTrailDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 2478, IDC_GRID = 3609, IDC_NO_ENTRIES = 3608, IDC_NOTE = 3549 };
    static constexpr int kVisibleRows = 10;

    CAuditTrailDlg(CVekfile* run, QWidget* parent = nullptr);
    ~CAuditTrailDlg() override;

    CGXGrid* GetGrid() const { return m_grid; }
    bool IsNoEntriesTextShown() const;
    // The rows the grid shows without scrolling.
    int GetVisibleRowCount() const { return m_visibleRows; }

    BOOL OnInitDialog() override;

private:
    CVekfile* m_run;
    CGXGrid* m_grid = nullptr;
    QLabel* m_noEntries = nullptr;
    QLabel* m_note = nullptr;
    int m_visibleRows = 0;
};
