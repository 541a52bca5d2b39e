// The reset screen of the Quorlin loggers (types 23, 25, 26).
#pragma once

#include "kalvix/comms/ui/reset/reset_screen_dlg.h"

inline constexpr UINT IDD_RESET_SCREEN_QUORLIN = 3041;
// The mode list: a column of toggle buttons.
inline constexpr int IDC_RESET_MODE_LIST = 5514;
// The values of the mode buttons in the mode list.
inline constexpr int IDC_RESET_MODE_MULTI_RUN = 30000;
inline constexpr int IDC_RESET_MODE_EVENTS = 30001;
inline constexpr int IDC_RESET_MODE_STOP = 30002;
// The group of the event list with its add and remove buttons.
inline constexpr int IDC_RESET_EVENT_GROUP = 5494;
// The notes of the screen.
inline constexpr int IDC_RESET_MULTI_RUN_NOTE = 5141;
inline constexpr int IDC_RESET_EVENTS_DURATION_NOTE = 5525;
inline constexpr int IDC_RESET_SHARED_PROBES_PICTURE = 2127;
inline constexpr int IDC_RESET_SHARED_PROBES_NOTE = 5528;
inline constexpr int IDC_RESET_EVENT_MODE_PICTURE = 2129;
inline constexpr int IDC_RESET_EVENT_MODE_NOTE = 5531;
inline constexpr int IDC_RESET_STATUS_LINE = 5530;

// The Quorlin loggers (Korb3 23, VT5 25, Korb6 26): one run with one
// start in the basic layout; the extended layout's mode list adds several
// runs, several events (not on the VT5) and a stop condition. The screen
// is laid out in columns: the mode list, the event group, the run's
// settings and the stop condition; a group that is off is hidden and the
// screen fits what is shown. The switch button ends the screen with OK
// and the close flag 0 for the caller to open the other layout.
class CResetScreenQuorlinDlg : public CResetScreenDlg
{
    Q_OBJECT

public:
    CResetScreenQuorlinDlg(QWidget* parent, ICommsLink* comms, UINT templateId = IDD_RESET_SCREEN_QUORLIN);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnSwitchLayout();
    virtual void ShowParameters();
    void StoreParameters() override;
    void OnStatusReport(const CVolatile& status) override;
    void OnProbeSelectionChanged() override;
    // A click on the mode list's button of that index.
    void OnModeListClicked(int index);
    // The combined condition of the event shown; a date and time is
    // offered only to a run that does not repeat.
    void OnCombinedTrigger();

    // The mode list (extended layout only) and the index of a mode's
    // button in it (-1 when the screen has none).
    CButtonListCtrl* GetModeList() const { return m_pModeList; }
    int GetModeIndex(int mode) const;

    // The extended layout (the caller's choice).
    int m_bMultiEvent = 0;
    // 0 when the screen ended to switch its layout.
    int m_bCloseFlag = 1;
    int m_bMultiRun = 0;
    int m_bSeveralEvents = 0;

private:
    void CreateModeList();
    void CreateNotes();
    // The columns: mode list, event group, the run's settings, the stop
    // condition; the switch button beside OK.
    void ArrangeColumns();
    // The mode states from the mode list; several runs spring back while
    // the battery pack is unusable.
    void ReadModeButtons();
    // The groups shown for the modes, and the screen fitted to them.
    void ArrangeControls();
    void ShowModeGroups();
    // The note under the probes while several runs repeat one set-up, and
    // what several runs allow of the logging modes, starts and stops.
    void UpdateModeAvailability();
    // With several events, the note that live readings cover the first
    // event only (logging modes 2 and 3).
    void ShowEventModeNote();
    // Each event records the probes of its own: a bit for each probe
    // button. The buttons show the probes of the event shown.
    unsigned long long ShownProbeMask() const;
    void ShowProbeMask(unsigned long long mask);
    static unsigned long long EventProbeMask(const StructEventInformation& event);
    static void SetEventProbeMask(StructEventInformation& event, unsigned long long mask);
    // The events' probes as the reset parameters hold them (an event that
    // names none records those of the first).
    void LoadEventProbes();
    void StoreShownEventProbes();
    // The event shown has changed: its probes on the buttons, the
    // interval limits for them.
    void ShowEventProbes();
    // The events' probes into the probe profile, one interval list each.
    void StoreEventProbes();
    // Every other event records the probes the buttons show.
    bool AllEventsShareProbes() const;
    void ShowSharedProbesNote();
    // The logger's state in the status line (Korb loggers only); cleared
    // without a report.
    void ShowLoggerStatusLine(const CVolatile* status);
    bool HasEventsButton() const { return m_nLoggerType != 25; }
    // The first event shown again (its list button selected).
    void ShowFirstEvent();

    CButtonListCtrl* m_pModeList = nullptr;
    // The clock beside the logger's status line.
    QLabel* m_pStatusLinePicture = nullptr;
    int m_nMultiRunIndex = -1;
    int m_nEventsIndex = -1;
    int m_nStopIndex = -1;
};
