// The base of the modeless tool windows that the analysis view opens over
// the main window for one analysis of the current run (the area-under-curve
// options, the solar uniformity options): what they show it with (grid
// font, units, probe colours, help), the way the user's close reaches the
// owner, and what both windows do alike: a time window typed into two edits
// that reaches the recipe at once, an alarm section that a More/Less button
// hides, OK and Cancel with the closing messages, and on a live run the
// Cancel after two minutes.
#pragma once

#include "platform/ui/dialog.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class CAlarmGrid;
class CAnalysisParameters;
class CAnalysis;
class CHelpUtility;
class CProbeColors;
class CTimer;
class CUnitsFormatter;
class CVekfile;
class QPushButton;
class QVBoxLayout;

class CAnalysisToolWindow : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDC_TOOL_READ_ONLY = 33918,
        IDC_TOOL_START = 33478,
        IDC_TOOL_END = 33479,
        IDC_TOOL_TIME_UNIT = 33943,
        IDC_TOOL_ALARM_LABEL = 33904,
        IDC_TOOL_ALARM_NOTE = 33901,
        IDC_TOOL_ALARM_GRID = 33955,
        IDC_TOOL_FRAME = 33885,
        IDC_TOOL_MORE_LESS = 33483,
        IDC_TOOL_HELP = 9
    };

    CAnalysisToolWindow(UINT templateId, QWidget* parent, CVekfile* run, CAnalysis* analysis);
    ~CAnalysisToolWindow() override;

    void SetGridFont(int useGridFont, int height)
    {
        m_useGridFont = useGridFont;
        m_gridFontHeight = height;
    }
    void SetUnitsFormatter(const CUnitsFormatter* formatter) { m_formatter = formatter; }
    void SetProbeColours(const CProbeColors* colours) { m_probeColours = colours; }
    void SetHelp(CHelpUtility* help) { m_help = help; }
    // What the owner does when the user closes the window (the owner then
    // destroys it).
    void SetCloseRequest(std::function<void()> request) { m_closeRequest = std::move(request); }

    // Makes the window modeless from its template under the parent; FALSE
    // for a template other than its own.
    BOOL Create(UINT templateId, QWidget* parent);
    // The window's help (its Help button and F1).
    void OnHelp();

    CVekfile* GetRun() const { return m_run; }
    CAnalysis* GetAnalysis() const { return m_analysis; }
    int GetUseGridFont() const { return m_useGridFont; }
    int GetGridFontHeight() const { return m_gridFontHeight; }
    const CUnitsFormatter* GetUnitsFormatter() const { return m_formatter; }
    const CProbeColors* GetProbeColours() const { return m_probeColours; }
    CHelpUtility* GetHelp() const { return m_help; }
    CAlarmGrid* GetAlarmGrid() const { return m_pAlarmGrid.get(); }
    CTimer* GetAutoCancelTimer() const { return m_pAutoCancel.get(); }
    bool IsEditable() const { return m_bEditable != 0; }
    bool IsCompact() const { return m_bCompact != 0; }
    bool IsAlarmSectionShown() const;

    // The range the user drags on the graph: both edits and the recipe
    // take it (without the edits' own handlers), and the graph redraws.
    void SetTimeWindow(double startMs, double endMs);
    void OnMoreLess();
    // The live run's time ran out: the window ends as Cancel ends it.
    void OnAutoCancel();
    void OnOK() override;
    void OnCancel() override;

protected:
    // The recipe's time window of the analysis (false without one).
    virtual bool GetRecipeWindow(std::int64_t& start, std::int64_t& end) const = 0;
    virtual void SetRecipeWindow(std::int64_t start, std::int64_t end) = 0;
    // The registered name of the window's change message and of the
    // message that opens and closes it.
    virtual const char* ChangeMessageName() const = 0;
    virtual const char* ShowMessageName() const = 0;
    // OK's own part on an editable window, after the times were read.
    virtual void StoreOnOK() = 0;
    // Cancel's own part: the values the window found put back.
    virtual void RestoreOnCancel() {}
    // Whether More shows the alarm section of a one-row grid.
    virtual bool ShowsSingleAlarmRow() const { return false; }
    // The sections More/Less hides besides the alarm section.
    virtual std::vector<QWidget*> ExtraSections() const { return {}; }
    virtual void OnCompactChanged(bool) {}
    // A left click in the alarm grid, before the grid answers it.
    virtual void OnAlarmGridClicked() {}

    // Opening: the time edits and the alarm grid (made by the window, its
    // alarms given), the compact layout the flag remembers, the read-only
    // note; false when the recipe has no time window.
    bool SetUpCommon(std::unique_ptr<CAlarmGrid> grid, CAnalysisParameters* alarms, int visibleRows, int compact);
    // The process file lets the recipe be changed.
    bool IsProcessFileEditable() const;
    void Broadcast(const char* name, WPARAM wParam, LPARAM lParam) const;
    // The user's time format reads and shows times of day (the run has a
    // start date and time).
    bool IsTimeOfDayEntry() const;
    // A run time as the edits show it (a time of day in that format).
    std::string FormatWindowTime(std::int64_t runTimeMs) const;
    // A typed time as run time: a time of day on the run's start day
    // becomes the time since the run's start.
    std::int64_t ToRunTime(std::int64_t typedMs) const;
    // Loading shows the two times; saving reads them (end not before
    // start, else a message) as run times.
    void ExchangeTimes(CDataExchange* pDX);
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimeEdited(int id);
    void Finish(int result);

    QVBoxLayout* m_pContent = nullptr;
    QWidget* m_pAlarmSection = nullptr;
    std::unique_ptr<CAlarmGrid> m_pAlarmGrid;
    std::int64_t m_startMs = 0;
    std::int64_t m_endMs = 0;
    std::int64_t m_openingStartMs = 0;
    std::int64_t m_openingEndMs = 0;
    int m_bEditable = 1;
    int m_bReady = 0;
    int m_bCompact = 0;
    int m_bSetUp = 0;

private:
    void PlaceNearMainWindowCorner();

    CVekfile* m_run;
    CAnalysis* m_analysis;
    int m_useGridFont = 0;
    int m_gridFontHeight = 0;
    const CUnitsFormatter* m_formatter = nullptr;
    const CProbeColors* m_probeColours = nullptr;
    CHelpUtility* m_help = nullptr;
    std::function<void()> m_closeRequest;
    std::unique_ptr<CTimer> m_pAutoCancel;
    QPushButton* m_pMoreLess = nullptr;
};
