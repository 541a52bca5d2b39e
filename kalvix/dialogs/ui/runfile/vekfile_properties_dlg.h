#pragma once
// What is known about the current run: a read-only grid of its properties
// (one column per logger run of a set), the name of its process file with a
// button to replace it, and the audit trail. Hidden service gestures (a
// double-click in the lower-left corner with Shift or Ctrl) show the
// logger's stop-reason summary or statistics. Nothing reaches the run
// before OK.

#include "kalvix/dialogs/runfile/run_diagnostics.h"
#include "platform/ui/dialog.h"

#include <memory>

class CGXGrid;
class CProcessFile;
class CVekfile;
class QLabel;
class QPushButton;

class CVekfilePropertiesDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 277, IDC_GRID = 1894, IDC_AUDIT_TRAIL = 3610, IDC_ALARMS = 5230, IDC_ADVANCED = 5229,
           IDC_PROCESS_HEADING = 1940, IDC_PROCESS_NAME = 1897, IDC_CHANGE_PROCESS = 1899,
           IDC_PROCESS_DETAILS = 1898 };

    CVekfilePropertiesDlg(CVekfile* run, QWidget* parent = nullptr);
    ~CVekfilePropertiesDlg() override;

    CGXGrid* GetGrid() const { return m_grid; }
    CProcessFile* GetWorkingProcessFile() const { return m_processFile.get(); }
    bool IsProcessFileChanged() const { return m_processFileChanged; }
    // Loads the process file at the path into the working copy (what the
    // change button does with the file chosen); false when it does not load.
    bool ChangeProcessFile(const CString& path);
    CString GetProcessFileNameText() const;
    // The left double-click of the service gestures at a point of the
    // client area with the keys given; what it opened.
    run_diagnostics::EDiagnosticView OnServiceDoubleClick(int x, int y, const run_diagnostics::SGestureKeys& keys);

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void FillGrid();
    void ShowProcessFileName();
    void OnChangeProcessFile();
    void OnAuditTrail();

    CVekfile* m_run;
    std::unique_ptr<CProcessFile> m_processFile;
    bool m_processFileChanged = false;
    CGXGrid* m_grid = nullptr;
    QLabel* m_processName = nullptr;
    QPushButton* m_change = nullptr;
    QPushButton* m_auditTrail = nullptr;
    // Keys pressed and released since the last gesture.
    bool m_altTapped = false;
    bool m_downTapped = false;
};

// The properties of the run (IDOK or IDCANCEL).
int RunVekfileProperties(CVekfile* run, QWidget* parent);
