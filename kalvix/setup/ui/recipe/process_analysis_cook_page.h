// The cook value on the process sheet's calculations page: the name,
// reference temperature and z value of the one lethality set the cook value
// is computed with, and its alarms.
#pragma once

#include "kalvix/setup/ui/recipe/process_analysis_page.h"
#include "platform/afx/afxstring.h"

class CF0AlarmGrid;
class CF0AnalysisParameters;
class CProduct;
class CVekfile;

class CPPageProcessAnalysisCookDlg : public CPPageProcessAnalysisDlg
{
    Q_OBJECT

public:
    enum {
        IDD = 5273,
        IDC_NAME = 4681,
        IDC_REFERENCE = 33537,
        IDC_Z_VALUE = 33538,
        IDC_REFERENCE_UNIT = 33957,
        IDC_Z_VALUE_UNIT = 33958,
        IDC_GRID = 33955,
        kMaxNameLength = 50,
    };

    CPPageProcessAnalysisCookDlg(QWidget* parent, CF0AnalysisParameters* parameters, CVekfile* run,
                                 CProduct* product, int probeCount);
    ~CPPageProcessAnalysisCookDlg() override;

    void SetEditable(BOOL editable) override;
    void OnShowPage() override;
    CF0AlarmGrid* GetGrid() const { return m_grid; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CF0AnalysisParameters* m_pParameters;
    CVekfile* m_pRun;
    CProduct* m_pProduct;
    int m_nProbeCount;
    CString m_name;
    double m_dReference = 0.0;
    double m_dZValue = 0.0;
    bool m_bGridReady = false;
    CF0AlarmGrid* m_grid = nullptr;
};
