#pragma once
// What is known about the current run: a read-only grid of its properties
// (one column per logger run of a set), the name of its process file with a
// button to replace it and one to edit its details, the audit trail and an Advanced dialog that shows
// or hides the logger's built-in sensors as probes. Hidden service gestures
// (double-clicks in the lower-left corner with modifier keys) show the
// logger's stop-reason summary, statistics, configuration block or debug
// log. Nothing reaches the run before OK.

#include "kalvix/dialogs/runfile/run_diagnostics.h"
#include "kalvix/dialogs/runfile/run_properties_rows.h"
#include "platform/ui/dialog.h"

#include <functional>
#include <memory>

class CGXGrid;
class CProcessFile;
class CVekfilePropertiesAdvancedDlg;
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
    // The working copy was replaced by a process file read from disk (its
    // time windows are then counted from the probes' first samples).
    bool IsProcessFileLoaded() const { return m_processFileLoaded; }
    // After OK: the changed process file for the caller to install in the
    // run (null when it was not changed).
    std::unique_ptr<CProcessFile> TakeChangedProcessFile();
    // A predicted profile is shown: its set-up may be looked at, not replaced.
    void SetPredictionShown(bool shown) { m_predictionShown = shown; }
    // What the grid shows beyond the run: the document's prediction, the
    // runs' batteries and whether usage totals are kept.
    void SetPropertiesContext(const SRunPropertiesContext& context) { m_context = context; }
    // The details button edits a scratch copy of the working process file
    // (read only when the run's set-up is fixed); true when the user
    // accepted it. Without an editor the button is disabled.
    using ProcessDetailsEditor = std::function<bool(CProcessFile& scratch, bool readOnly)>;
    void SetProcessDetailsEditor(ProcessDetailsEditor editor) { m_editProcessDetails = std::move(editor); }
    void OnProcessDetails();
    // Loads the process file at the path into the working copy (what the
    // change button does with the file chosen); false when it does not load.
    bool ChangeProcessFile(const CString& path);
    CString GetProcessFileNameText() const;
    // The left double-click of the service gestures at a point of the
    // client area with the keys given; what it opened.
    run_diagnostics::EDiagnosticView OnServiceDoubleClick(int x, int y, const run_diagnostics::SGestureKeys& keys);
    // The right double-click: with Ctrl in the corner zone it runs the
    // hidden Advanced button. True when it did.
    bool OnServiceRightDoubleClick(int x, int y, bool control);

    // The Advanced button: shows or hides the built-in sensors (probe types
    // 7 and 17) the run carries; the choice reaches the run on OK.
    void OnAdvanced();
    bool HasBuiltInProbe(int probeType) const { return probeType == 17 ? m_hasProbe17 : m_hasProbe7; }
    int GetEditedBuiltInProbeShown(int probeType) const { return probeType == 17 ? m_editedShown17 : m_editedShown7; }
    // True after OK changed which built-in sensors the run shows: the owner
    // recalculates the run and refreshes its views.
    bool AreBuiltInProbesChanged() const { return m_builtInProbesChanged; }
    // How the Advanced dialog runs (its DoModal unless a test scripts it).
    using AdvancedRunner = std::function<int(CVekfilePropertiesAdvancedDlg&)>;
    void SetAdvancedRunner(AdvancedRunner runner) { m_runAdvanced = std::move(runner); }

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void FillGrid();
    // The run's set-up may not be replaced (a predicted profile, a
    // line-speed copy): the details are shown read only.
    bool IsSetUpFixed() const;
    void ShowProcessFileName();
    // Whether a chosen process file may replace the run's (the file
    // dialog keeps asking otherwise).
    bool AcceptsProcessFile(const CString& path) const;
    void OnChangeProcessFile();
    void OnAuditTrail();
    void OnAlarmsAlerts();

    CVekfile* m_run;
    std::unique_ptr<CProcessFile> m_processFile;
    bool m_processFileChanged = false;
    bool m_processFileLoaded = false;
    bool m_predictionShown = false;
    SRunPropertiesContext m_context;
    bool m_accepted = false;
    ProcessDetailsEditor m_editProcessDetails;
    CGXGrid* m_grid = nullptr;
    QLabel* m_processName = nullptr;
    QPushButton* m_change = nullptr;
    QPushButton* m_details = nullptr;
    QPushButton* m_auditTrail = nullptr;
    QPushButton* m_alarms = nullptr;
    QPushButton* m_advanced = nullptr;
    // The built-in sensors: present in the run, shown now, shown after OK.
    bool m_hasProbe7 = false;
    bool m_hasProbe17 = false;
    int m_shown7 = 0;
    int m_shown17 = 0;
    int m_editedShown7 = 0;
    int m_editedShown17 = 0;
    bool m_builtInProbesChanged = false;
    AdvancedRunner m_runAdvanced;
    // Keys pressed and released since the last gesture.
    bool m_altTapped = false;
    bool m_downTapped = false;
};
