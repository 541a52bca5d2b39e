// The base of the modeless tool windows that the analysis view opens over
// the main window for one analysis of the current run (the area-under-curve
// options, the solar uniformity page): what they show it with (grid font,
// units, probe colours, help) and the way the user's close reaches the owner.
#pragma once

#include "platform/ui/dialog.h"

#include <functional>

class CAnalysis;
class CHelpUtility;
class CProbeColors;
class CUnitsFormatter;
class CVekfile;

class CAnalysisToolWindow : public CDialog
{
    Q_OBJECT

public:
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

    CVekfile* GetRun() const { return m_run; }
    CAnalysis* GetAnalysis() const { return m_analysis; }
    int GetUseGridFont() const { return m_useGridFont; }
    int GetGridFontHeight() const { return m_gridFontHeight; }
    const CUnitsFormatter* GetUnitsFormatter() const { return m_formatter; }
    const CProbeColors* GetProbeColours() const { return m_probeColours; }
    CHelpUtility* GetHelp() const { return m_help; }

    void OnOK() override;
    void OnCancel() override;

private:
    CVekfile* m_run;
    CAnalysis* m_analysis;
    int m_useGridFont = 0;
    int m_gridFontHeight = 0;
    const CUnitsFormatter* m_formatter = nullptr;
    const CProbeColors* m_probeColours = nullptr;
    CHelpUtility* m_help = nullptr;
    std::function<void()> m_closeRequest;
};
