#pragma once
// The pop-ups of a live run's checks: an alarm window (one alarm at a time,
// with a sound and an acknowledgement written into the run's audit trail),
// an alert window (one row per alert, or a single message that counts down
// and closes itself), and the queue that keeps alarms and alerts waiting
// while an alarm window is open. The document owns the queue and hands it
// the alarms its run checks raise.

#include "platform/afx/afxstring.h"
#include "platform/ui/dialog.h"

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class CAlarm;
class CAlarmStatic;
class CBitmap;
class CFont;
class CGXGrid;
class CTextControl;
class CTimer;
class CUnitsFormatter;
class CVekfile;
class QLabel;

// What the windows need of the document.
struct SRealTimeAlarmHost
{
    // The run of a document identifier (none once it was closed).
    std::function<CVekfile*(int runId)> findRun;
    // The signed-in user the acknowledgement names.
    std::function<CString()> userName;
    // A window was closed: the next queued alarm or alerts.
    std::function<void()> showNext;
    // The count-down alert was closed.
    std::function<void()> endCountDownAlert;
    // An alarm or alert was put on screen (not while it waits in the
    // queue), with the run that raised it (none once it was closed) and
    // its description.
    std::function<void(const CAlarm& alarm, const CVekfile* run, const CString& text)> shown;
};

// A pop-up of a running session stays above every other window; once the
// session is over it becomes an ordinary one where it stands (a hidden
// window is left as it is).
void SetPopUpStaysOnTop(QWidget* window, bool onTop);

class CRealTimeAlarmDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 2462, IDC_BANNER = 3570, IDC_ACKNOWLEDGE = 3566 };

    CRealTimeAlarmDlg(const SRealTimeAlarmHost& host, QWidget* parent = nullptr);
    ~CRealTimeAlarmDlg() override;

    void SetMessage(const CString& text);
    void SetSubtitle(const CString& text);
    // Keeps the copy (the one held before is deleted).
    void SetAlarm(CAlarm* alarm);
    const CAlarm* GetAlarm() const { return m_pAlarm.get(); }
    CAlarmStatic* GetBanner() const { return m_pBanner; }

    BOOL OnInitDialog() override;
    // OK and the acknowledge button: the acknowledgement goes into the
    // alarm's run, then the next alarm.
    void OnOK() override;
    // The next alarm without an acknowledgement.
    void OnCancel() override;

    int m_nRunId = -1;

private:
    SRealTimeAlarmHost m_host;
    std::unique_ptr<CAlarm> m_pAlarm;
    CAlarmStatic* m_pBanner = nullptr;
};

class CRealTimeAlertDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 2463, IDC_PICTURE = 3572, IDC_TITLE = 3573, IDC_MESSAGE = 3574, IDC_WARNING = 5309, IDC_GRID = 5401,
           IDC_COUNTDOWN = 1000 };

    CRealTimeAlertDlg(const SRealTimeAlarmHost& host, const CUnitsFormatter* units, QWidget* parent = nullptr);
    ~CRealTimeAlertDlg() override;

    BOOL OnInitDialog() override;
    void AddAlert(const CString& heading, const CString& text);
    int GetAlertCount() const { return static_cast<int>(m_texts.size()); }
    CGXGrid* GetGrid() const { return m_pGrid; }
    // The width the grid's columns take and the height of one row.
    int GetGridWidth() const { return m_nGridWidth; }
    int GetRowHeight() const { return m_nRowHeight; }
    QLabel* GetCountdownLabel() const { return m_pCountdown; }
    CTextControl* GetTitle() const { return m_pTitle; }
    // The font of the title and of the count-down (height 50), made with
    // the window.
    const CFont* GetLargeFont() const { return m_pLargeFont.get(); }
    // The time left (0 when over), shown in the count-down text.
    long long UpdateCountdown();
    // The timer's tick: closes the window as by OK once no time is left.
    void OnCountdownTick();
    void OnOK() override;
    void OnCancel() override;

    // Set by the document before OnInitDialog.
    int m_bWarningMark = 0;
    int m_nHelpTopic = 2463;
    int m_bGridMode = 0;
    int m_bDateColumn = 1;
    int m_bCountdownMode = 0;
    long long m_nCountdownMs = 60000;
    int m_nCountdownFormat = 3;
    int m_bShowCountdown = 1;
    int m_bCountDownAlert = 0;
    COLORREF m_countdownColour = RGB(255, 0, 0);

private:
    void OnCloseAlert();

    SRealTimeAlarmHost m_host;
    const CUnitsFormatter* m_pUnits;
    CTextControl* m_pTitle = nullptr;
    CTextControl* m_pMessage = nullptr;
    QLabel* m_pWarning = nullptr;
    std::vector<CString> m_headings;
    std::vector<CString> m_texts;
    CGXGrid* m_pGrid = nullptr;
    int m_nRowHeight = 16;
    int m_nGridWidth = 0;
    QLabel* m_pCountdown = nullptr;
    std::unique_ptr<CFont> m_pLargeFont;
    std::unique_ptr<CBitmap> m_pPicture;
    std::unique_ptr<CTimer> m_pTimer;
    unsigned long long m_endTick = 0;
    bool m_bClosing = false;
};

// The document's part of the pop-ups: which window shows an alarm or an
// alert now and which wait.
class CRealTimeAlarmQueue
{
public:
    CRealTimeAlarmQueue(const CUnitsFormatter* units, QWidget* parent);
    ~CRealTimeAlarmQueue();
    CRealTimeAlarmQueue(const CRealTimeAlarmQueue&) = delete;
    CRealTimeAlarmQueue& operator=(const CRealTimeAlarmQueue&) = delete;

    void SetHost(SRealTimeAlarmHost host) { m_host = std::move(host); }
    // The alarms a run check raised on one packet, in order: alarms (kind
    // 1) in the alarm window, alerts (kind 2) in the alert window, both
    // queued while an alarm window is open.
    void RaiseRealTimeAlarms(const std::vector<CAlarm>& alarms, CVekfile* run, int runId);
    // Closes both windows and shows the queued alerts up to the next queued
    // alarm, and that alarm.
    void ShowNextRealTimeAlarm();
    // The help topic of the alert window made from now on.
    void SetAlertHelpTopic(int topic) { m_nAlertHelpTopic = topic; }
    // The session is over: the windows stay where they are as ordinary
    // windows, no longer above all others.
    void Restack();
    // A new session: both windows go and nothing stays queued.
    void Clear();

    CRealTimeAlarmDlg* GetAlarmWindow() const { return m_pAlarmWindow.get(); }
    CRealTimeAlertDlg* GetAlertWindow() const { return m_pAlertWindow.get(); }
    int GetQueuedCount() const { return static_cast<int>(m_queue.size()); }
    // The run-check code of a set point's stabilisation event.
    static constexpr int kStabilisationAlarmCode = 5;
    // Whether the run or a logger of its set holds such an alarm.
    static bool HoldsStabilisationAlarm(const CVekfile* run);

private:
    struct SQueued
    {
        std::shared_ptr<CAlarm> alarm;
        CString dateTime;   // the alarm window's subtitle, the alert's heading
        CString text;       // its description
        int runId = -1;
        bool isAlarm = false;
    };
    // Both windows go (deleted once the handler that may be running has
    // returned).
    void CloseWindows();
    // Closes the alert window; onTop keeps the alarm above other windows.
    void ShowAlarm(const SQueued& item, bool onTop);
    void AddAlert(const SQueued& item);
    SQueued MakeItem(const CAlarm& alarm, CVekfile* run, int runId) const;
    void TellShown(const SQueued& item) const;

    const CUnitsFormatter* m_pUnits;
    QWidget* m_pParent;
    SRealTimeAlarmHost m_host;
    std::unique_ptr<CRealTimeAlarmDlg> m_pAlarmWindow;
    std::unique_ptr<CRealTimeAlertDlg> m_pAlertWindow;
    std::deque<SQueued> m_queue;
    int m_nAlertHelpTopic = CRealTimeAlertDlg::IDD;
};
