#pragma once
// CLoggerResetOrDownloadCompletedDlg: the message after a logger was
// programmed or downloaded. After a reset it says how the logger will start
// recording and at which interval, or for a logger holding several runs the
// start and interval of each run in a grid, and can carry the furnace
// cool-barrier warning. It reads the logger through the communications
// manager and changes nothing.

#include "platform/ui/dialog.h"

#include <memory>

class CBitmap;
class CCommsManager;
class CGXGrid;
class CUnitsFormatter;

class CLoggerResetOrDownloadCompletedDlg : public CDialog
{
    Q_OBJECT

public:
    enum
    {
        IDC_TITLE = 1344,
        IDC_START_HEADING = 2175,
        IDC_TRIGGER = 2022,
        IDC_INTERVAL = 2021,
        IDC_PICTURE = 2126,
        IDC_SECOND_PICTURE = 4790,
        IDC_RUN_GRID = 590,
        IDC_WARNING_PANEL = 5104,
        IDC_WARNING_TEXT = 5108,
        IDC_WARNING_HEADING = 5107,
        IDC_WARNING_REASON = 5110,
        IDC_BELOW_WARNING = 5105,
        IDC_WAIT_PICTURE = 1471,
        IDC_WAIT_NOTE = 1393,
        IDC_LIVE_NOTE = 2176,
    };
    // What the program does next with a logger reset to send its readings
    // live: the dialog tells the user the live view follows it.
    enum ELiveView
    {
        kNoLiveView = 0,
        kLiveOverItsLead = 1,    // from now on, over the logger's connection
        kLiveByRadio = 2,        // once the logger is off the lead, through the receiver
    };
    // The warning's height in points: string 1375, 10 when outside 8..20.
    static int WarningFontHeight();

    // The template of the dialog for the logger type, run count and flags.
    static UINT ChooseTemplate(int loggerType, int runCount, int waitForTrigger, int telemetry);

    CLoggerResetOrDownloadCompletedDlg(QWidget* parent, CCommsManager* manager, int afterReset,
                                       int waitForTrigger = 0, int type19Trigger = 0, int telemetry = 0);
    ~CLoggerResetOrDownloadCompletedDlg() override;

    BOOL OnInitDialog() override;

    int GetLoggerType() const { return m_nLoggerType; }
    // Set by the host before the dialog opens (kNoLiveView by default).
    int m_nLiveView = kNoLiveView;
    int ShowsWarning() const { return m_bWarning; }
    CGXGrid* GetRunGrid() const { return m_pGrid; }

private:
    void BuildControls();
    void FillRunGrid();
    CString IntervalUnitText() const;
    // A sample interval as its unit text names it.
    CString IntervalText(long long milliseconds) const;
    void SetText(int id, const CString& text, bool show = true);
    void ShowLiveViewNote();

    CCommsManager* m_pManager;
    int m_bAfterReset;
    int m_bWaitForTrigger;
    int m_bType19Trigger;
    int m_bTelemetry;
    int m_nLoggerType = 27;
    int m_nRunCount = 0;
    int m_bVariantFlag = 1;
    int m_bWarning = 0;
    int m_nTimeFormat = 1;
    const CUnitsFormatter* m_pUnits = nullptr;
    CGXGrid* m_pGrid = nullptr;
    std::unique_ptr<CBitmap> m_pPicture;
    std::unique_ptr<CBitmap> m_pSecondPicture;
    std::unique_ptr<CBitmap> m_pWaitPicture;
};
