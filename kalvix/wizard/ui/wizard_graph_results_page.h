// A page that shows a run as a small graph, so that the user sees the
// profile just recorded before going on. The wizard's own page class gives
// it the run.
#pragma once

#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <memory>

class CSimpleGraphView;
class CVekfile;

inline constexpr UINT IDD_WIZARD_GRAPH_RESULTS = 801;
inline constexpr int IDC_GRAPH_RESULTS_PLACEHOLDER = 2762;

class CWizardGraphResultsDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit CWizardGraphResultsDlg(CWizard* wizard);
    ~CWizardGraphResultsDlg() override;

    CString GetPageTitle() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int HideFinish() override { return 1; }
    int OnHelp() override { return ShowPageHelp(); }
    int HideBack() override { return 1; }

    void ShowRunGraph();
    CSimpleGraphView* GetGraphView() const { return m_pView.get(); }

    // Set by the wizard's own page class (not owned).
    CVekfile* m_pRun = nullptr;

private:
    std::unique_ptr<CSimpleGraphView> m_pView;
};
