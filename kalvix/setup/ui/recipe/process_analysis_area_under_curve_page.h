// The area-under-curve parameters on the process sheet's calculations page:
// an optional base temperature the area is measured from, an optional time
// window the area is limited to, and the two fixed alarms on the area.
#pragma once

#include "kalvix/foundation/milliseconds.h"
#include "kalvix/setup/ui/recipe/process_analysis_page.h"

class CAreaUnderCurveAlarmGrid;
class CAreaUnderCurveAnalysisParameters;
class CProduct;
class CVekfile;

class CPPageProcessAnalysisAreaUnderCurveDlg : public CPPageProcessAnalysisDlg
{
    Q_OBJECT

public:
    enum {
        IDD = 3235,
        IDC_USE_THRESHOLD = 5130,
        IDC_THRESHOLD = 5131,
        IDC_THRESHOLD_UNIT = 5132,
        IDC_USE_TIME_WINDOW = 5133,
        IDC_START_TIME = 5134,
        IDC_END_TIME = 5135,
        IDC_TIME_UNIT = 5136,
        IDC_GRID = 5137,
    };

    CPPageProcessAnalysisAreaUnderCurveDlg(QWidget* parent, CAreaUnderCurveAnalysisParameters* parameters,
                                           CVekfile* run, CProduct* product, int probeCount);
    ~CPPageProcessAnalysisAreaUnderCurveDlg() override;

    void SetEditable(BOOL editable) override;
    void OnShowPage() override;
    CAreaUnderCurveAlarmGrid* GetGrid() const { return m_grid; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The threshold field follows its check box, the time fields theirs.
    void ApplyCheckRules();
    CString FormatWindowTime(const CMilliseconds& time) const;

    CAreaUnderCurveAnalysisParameters* m_pParameters;
    CVekfile* m_pRun;
    CProduct* m_pProduct;
    int m_nProbeCount;
    double m_dThreshold = 0.0;
    CMilliseconds m_start{0};
    CMilliseconds m_end{0};
    bool m_bGridReady = false;
    CAreaUnderCurveAlarmGrid* m_grid = nullptr;
};
