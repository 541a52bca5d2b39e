// The points of a bake chart's cure windows, window by window, opened from
// the chart's main settings page. On a live run the dialog closes itself as
// cancelled when the sheet's time runs out, and says so afterwards.
#pragma once

#include "platform/ui/dialog.h"

class CAnalysisView;
class CBakeChartAnalysisDisplayOptions;
class CBakeChartAnalysisParameters;
class CTimer;
class CUnitsFormatter;

#include <memory>

class CAnalysisViewCureWindowPointsDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 24103 };
    CAnalysisViewCureWindowPointsDlg(QWidget* parent, const CUnitsFormatter* formatter, BOOL editable,
                                     CAnalysisView* view, int timeOut);
    ~CAnalysisViewCureWindowPointsDlg() override;

    BOOL OnInitDialog() override;
    // The time ran out: the dialog ends as cancelled.
    void OnTimeOut();
    bool WasClosedByTimeOut() const { return m_bTimedOut != 0; }

    BOOL m_bEditable;
    CBakeChartAnalysisParameters* m_pWorkingCopy = nullptr;
    CBakeChartAnalysisDisplayOptions* m_pDisplayOptions = nullptr;

private:
    const CUnitsFormatter* m_pFormatter;
    CAnalysisView* m_pView;
    int m_bTimeOut;
    int m_bTimedOut = 0;
    std::unique_ptr<CTimer> m_pTimer;
};
