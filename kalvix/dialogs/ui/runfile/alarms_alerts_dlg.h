#pragma once
// The alerts of a run (and of the loggers of its set) in one grid, and on
// request below it the run's alarm entries. A toggle button grows the
// dialog downwards with the entry list and shrinks it back; runs without
// entries, or with run-check entries only, show no toggle. Read-only.

#include "platform/afx/afxstring.h"
#include "platform/ui/dialog.h"

#include <functional>

class CGXGrid;
class CLoggerColors;
class CProbeColors;
class CRunAlarmAlertsGrid;
class CUnitsFormatter;
class CVekfile;
class QFrame;
class QLabel;
class QPushButton;

// Fills a grid with the run's alarm entries (limit alarms, event alarms,
// zone group names); returns the rows written. The analysis view owns the
// filler; the application installs it.
struct SRunAlarmRowsRequest
{
    const CVekfile* run = nullptr;
    CGXGrid* grid = nullptr;
    CString label;
    const CUnitsFormatter* formatter = nullptr;
    const CProbeColors* probeColours = nullptr;
    const CLoggerColors* loggerColours = nullptr;
    bool limitAlarms = true;
    bool eventAlarms = false;
    bool customerExport = false;
};
using RunAlarmRowsFiller = std::function<int(const SRunAlarmRowsRequest&)>;

class CAlarmsAlertsDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 5225, IDC_ALERTS_PLACE = 5419, IDC_ENTRIES_CAPTION = 5417, IDC_SEPARATOR = 5418, IDC_TOGGLE = 3,
           IDC_ALERTS_GRID = 1894, IDC_ENTRIES_GRID = 5401 };
    static constexpr int kMaxEntryRows = 12;

    CAlarmsAlertsDlg(QWidget* parent, CVekfile* run);
    ~CAlarmsAlertsDlg() override;

    // The filler of the entry list for every dialog; returns the previous one.
    static RunAlarmRowsFiller SetRunAlarmRowsFiller(RunAlarmRowsFiller filler);
    // Fills the request's grid with the installed filler; -1 when none is
    // installed.
    static int FillRunAlarmRows(const SRunAlarmRowsRequest& request);

    BOOL OnInitDialog() override;
    // Shows or hides the entry list.
    void OnToggle();

    // 1 while the entry list is hidden (the next toggle shows it).
    int GetToggleState() const { return m_toggleState; }
    CRunAlarmAlertsGrid* GetAlertsGrid() const { return m_alertsGrid; }
    CGXGrid* GetEntriesGrid() const { return m_entriesGrid; }
    int GetEntryRowCount() const { return m_entryRows; }

private:
    void FillEntries();

    CVekfile* m_run;
    CRunAlarmAlertsGrid* m_alertsGrid = nullptr;
    CGXGrid* m_entriesGrid = nullptr;
    QWidget* m_placeholder = nullptr;
    QLabel* m_caption = nullptr;
    QFrame* m_separator = nullptr;
    QPushButton* m_toggle = nullptr;
    QPushButton* m_cancel = nullptr;
    int m_toggleState = 1;
    int m_entryRows = 0;
};
