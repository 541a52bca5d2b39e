// The reflow limits of a soldering recipe on the process sheet: the reflow
// temperature, the second to fifth limit temperatures, the reference
// temperature of the recipe's slopes analysis and the recipe's two-way
// choice. They are written on every saving exchange, even while the page is
// not editable: its disabled fields then carry what they showed.
#pragma once

#include "kalvix/setup/ui/recipe/process_analysis_page.h"

class CReflowRecipe;
class CVekfile;

class CPPageProcessAnalysisReflowDlg : public CPPageProcessAnalysisDlg
{
    Q_OBJECT

public:
    enum {
        IDD = 257,
        IDC_REFLOW = 2950,
        IDC_LIMIT2 = 33846,
        IDC_LIMIT3 = 33848,
        IDC_LIMIT4 = 5509,
        IDC_LIMIT5 = 33614,
        IDC_REFERENCE = 33617,
        IDC_REFERENCE_LABEL = 33616,
        IDC_OPTION_CLEAR = 4874,
        IDC_OPTION_SET = 4875,
    };

    CPPageProcessAnalysisReflowDlg(QWidget* parent, CReflowRecipe* recipe, CVekfile* run, int probeCount);
    ~CPPageProcessAnalysisReflowDlg() override;

    void SetEditable(BOOL editable) override;
    void OnShowPage() override;
    int GetProbeCount() const { return m_nProbeCount; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void EnableFields();

    CReflowRecipe* m_pRecipe;
    CVekfile* m_pRun;
    int m_nProbeCount;
};
