// The alarms tab of the analysis view: a title and one grid that lists every
// alarm event of the run and of its shown multi-logger overlays, one
// numbered row per event (title, probes, description). The list is filled by
// FillAlarmSummaryGrid, which other windows use for the same list.
#pragma once

#include "platform/afx/afxstring.h"

#include <QWidget>

#include <memory>

class CAnalysisView;
class CGXGrid;
class CLoggerColors;
class CProbeColors;
class CUnitsFormatter;
class CVekfile;
class QLabel;

// Fills the grid with the alarm events of the run (limit alarms, style 0,
// and/or event alarms, style 1); sets *rowsChanged when the row count
// changed. Returns the number of rows written; 0 without run, grid, logger
// colours, process file, recipe or oven.
int FillAlarmSummaryGrid(const CVekfile* run, CGXGrid* grid, const CString& f0Name, const CUnitsFormatter* formatter,
                         const CProbeColors* probeColours, int* rowsChanged, const CLoggerColors* loggerColours,
                         bool limitAlarms, bool eventAlarms, bool zoneGroups);

class QScrollBar;

class CAlarmsAnalysisViewPage : public QWidget
{
    Q_OBJECT
public:
    CAlarmsAnalysisViewPage(CAnalysisView* view, CVekfile* run, const CUnitsFormatter* formatter,
                            const CProbeColors* probeColours);
    ~CAlarmsAnalysisViewPage() override;

    // The title and the grid; 1 when the grid exists.
    int CreateControls();
    // Refills the grid (only while the view shows this page).
    void FillGrid();
    CGXGrid* GetGrid() const { return m_grid.get(); }
    bool IsShown() const { return m_bShown; }
    void SetTitle(const CString& title) { m_strTitle = title; }
    CString GetTitle() const { return m_strTitle; }
    // The next show (after a resize) does not refill.
    void SuppressNextRefill() { m_bRefillOnShow = false; }
    // The bar along the bottom that scrolls a list wider than the page
    // sideways; hidden while the list fits.
    QScrollBar* GetScrollBar() const { return m_pScrollBar; }
    void UpdateScrollBar();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void FitGrid();

    CAnalysisView* m_pView;
    const CUnitsFormatter* m_formatter;
    CVekfile* m_run;
    const CProbeColors* m_probeColours;
    std::unique_ptr<CGXGrid> m_grid;
    QLabel* m_pTitleStatic = nullptr;
    QScrollBar* m_pScrollBar = nullptr;
    bool m_bArrangingBar = false;
    bool m_bShown = false;
    CString m_strTitle;
    bool m_bRefillOnShow = true;
};
