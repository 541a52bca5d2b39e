// The modal dialog in which the user types a label for every probe of the
// run and its overlaid runs: one row per probe (its name on a probe button,
// its label to edit). OK writes the labels into the runs' probes and, for
// the base run's probes, into the product's probe map, so that later runs
// made with the product carry them too. A live run's dialog closes itself
// with Cancel after five minutes.
#pragma once

#include "platform/ui/dialog.h"

#include <memory>
#include <vector>

class CAnalysisView;
class CGXGrid;
class CTimer;
class CVekfile;

class CEditProbeLabelsDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 24060 };
    static constexpr UINT kGridId = 33805;
    // The most rows shown before the grid scrolls.
    static constexpr int kRowsShown = 24;
    static constexpr UINT kAutoCloseMs = 300000;

    CEditProbeLabelsDlg(QWidget* parent, CVekfile* run);
    ~CEditProbeLabelsDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    // The live run's timer ran out: the dialog ends as if cancelled.
    void OnAutoCloseTimer();
    // The colour of a probe's name: the view's probe colour for its number
    // and run; 0 without view or colours.
    COLORREF GetProbeTextColour(int globalIndex) const;
    // The name of a probe's row (its number, derived source or overlay).
    CString GetProbeName(int globalIndex) const;

    CGXGrid* GetGrid() const { return m_grid.get(); }
    CTimer* GetAutoCloseTimer() const { return m_timer.get(); }
    // Rows of the grid with their global probe index.
    int GetProbeRowCount() const { return static_cast<int>(m_rowProbes.size()); }
    int GetRowProbe(int row) const;
    bool IsReadOnly() const { return m_bReadOnly; }
    // The width the dialog takes for its grid (and the grid's scroll bar
    // beyond 24 rows).
    int GetLaidOutWidth() const { return m_nWidth; }

private:
    void FillGrid();
    void LayOut();
    CAnalysisView* View() const;

    CVekfile* m_run;
    QWidget* m_parent;
    std::unique_ptr<CTimer> m_timer;
    std::unique_ptr<CGXGrid> m_grid;
    std::vector<int> m_rowProbes;
    bool m_bReadOnly = false;
    int m_nWidth = 0;
};
