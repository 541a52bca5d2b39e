// The points of a bake chart's first cure window opened from the chart's
// settings page in the analysis view: the cure window points dialog with the
// view's probe colours and grid font, a cure window imported through the
// view. On a live run the dialog closes itself as cancelled when the sheet's
// time runs out (after an import that is running then), and says so.
#pragma once

#include "kalvix/analysisui/ui/bakechart/cure_window_points_dlg.h"

class CAnalysisView;
class CTimer;

class CAnalysisViewCureWindowPointsDlg : public CCureWindowPointsDlg
{
    Q_OBJECT
public:
    CAnalysisViewCureWindowPointsDlg(QWidget* parent, const CUnitsFormatter* formatter, BOOL editable,
                                     CAnalysisView* view, int autoClose);
    ~CAnalysisViewCureWindowPointsDlg() override;

    void OnImport() override;
    // The time ran out: the dialog ends as cancelled (after a running import).
    void OnTimeOut();
    bool WasClosedByTimeOut() const { return m_bTimedOut != 0; }
    CTimer* GetAutoCloseTimer() const { return m_pTimer.get(); }

protected:
    bool GetOwnerLook(const CProbeColors*& colours, COLORREF& wall) override;
    void ApplyGridFont(QWidget* grid) override;

private:
    CAnalysisView* m_pView;
    int m_bAutoClose;
    int m_bTimedOut = 0;
    bool m_importing = false;
    std::unique_ptr<CTimer> m_pTimer;
};
