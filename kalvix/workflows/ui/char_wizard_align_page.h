#pragma once
// The alignment page of the oven characterisation: the first sensor trace of
// every accepted artefact run on one graph, shifted against each other with
// the spin button until they line up; left forward, the shifts become the
// runs' start corrections and the oven model is fitted. The page is not
// left while the fit fails.

#include "kalvix/foundation/milliseconds.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <memory>
#include <vector>

class CColorPickerCB;
class CSimpleGraphView;
class CVekfile;
class QSpinBox;

inline constexpr UINT IDD_CHAR_ALIGN_PROBES = 3085;
inline constexpr int IDC_CHAR_ALIGN_RUNS = 2706;
inline constexpr int IDC_CHAR_ALIGN_SPIN = 1681;
inline constexpr int IDC_CHAR_ALIGN_GRAPH = 2762;

class CCharWizardAlignProbesDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit CCharWizardAlignProbesDlg(CWizard* wizard);
    ~CCharWizardAlignProbesDlg() override;

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int OnHelp() override;

    // One step of the spin button on the selected run (up or down; Shift
    // steps 20 sample intervals).
    void OnSpin(int up, int shift);
    CColorPickerCB* GetRunList() const { return m_pRuns; }
    CVekfile* GetCombinedRun() const { return m_pCombinedRun.get(); }
    CSimpleGraphView* GetGraphView() const { return m_pGraphView.get(); }
    // The graph draws the trace of the run selected in the list wider.
    void HighlightSelectedRun();

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ShowGraph();
    // Applies the shifts and fits the model; FALSE keeps the user here.
    BOOL AlignAndFit();

    CColorPickerCB* m_pRuns = nullptr;
    QSpinBox* m_pSpin = nullptr;
    std::vector<CMilliseconds> m_runStartTimes;
    std::vector<CMilliseconds> m_initialOffsets;
    std::unique_ptr<CSimpleGraphView> m_pGraphView;
    std::unique_ptr<CVekfile> m_pCombinedRun;
};
