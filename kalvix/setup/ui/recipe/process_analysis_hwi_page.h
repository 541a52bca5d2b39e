// The heat work index parameters on the process sheet's calculations page:
// the threshold temperature above which samples add to the index, and the
// two fixed alarms on the index.
#pragma once

#include "kalvix/setup/ui/recipe/process_analysis_page.h"

class CHWIAlarmGrid;
class CHWIAnalysisParameters;
class CProduct;
class CVekfile;

class CPPageProcessAnalysisHWIDlg : public CPPageProcessAnalysisDlg
{
    Q_OBJECT

public:
    enum {
        IDD = 3066,
        IDC_TEMPERATURE = 4738,
        IDC_TEMPERATURE_UNIT = 1891,
        IDC_GRID = 4739,
    };

    CPPageProcessAnalysisHWIDlg(QWidget* parent, CHWIAnalysisParameters* parameters, CVekfile* run,
                                CProduct* product, int probeCount);
    ~CPPageProcessAnalysisHWIDlg() override;

    void SetEditable(BOOL editable) override;
    void OnShowPage() override;
    CHWIAlarmGrid* GetGrid() const { return m_grid; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CHWIAnalysisParameters* m_pParameters;
    CVekfile* m_pRun;
    CProduct* m_pProduct;
    int m_nProbeCount;
    double m_dTemperature = 0.0;
    bool m_bGridReady = false;
    CHWIAlarmGrid* m_grid = nullptr;
};
