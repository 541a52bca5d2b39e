// Page 937 of the developer sheet: the oven characterisation's stored runs
// and flags, the reflow predictor's switches and values, and the board
// import's node pitch. It changes the debug options in memory only.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/ui/property_sheet.h"

class CGlobalDebugOptions;

class CGlobalRosDebugOptionsDlg : public CPropertyPage
{
    Q_OBJECT
public:
    enum {
        IDD = 937,
        IDC_CHARACTERIZATION = 1806,
        IDC_LOAD_RUN1 = 1830,
        IDC_LOAD_RUN2 = 2913,
        IDC_LOAD_RUN3 = 2914,
        IDC_CHARACTERIZATION_RESULTS = 2960,
        IDC_SKIP_RUN_COMPARISON = 2961,
        IDC_RUN1 = 2915,
        IDC_BROWSE_RUN1 = 2916,
        IDC_RUN2 = 1719,
        IDC_BROWSE_RUN2 = 2912,
        IDC_RUN3 = 1738,
        IDC_BROWSE_RUN3 = 1757,
        IDC_NODE_PITCH = 2978,
        IDC_MATCH_TARGET = 2045,
        IDC_PREDICTOR_FACTOR = 2046,
        IDC_PANEL_EMISSIVITY = 2131,
        IDC_EFFECTIVE_HEATERS = 2132,
        IDC_PREDICTION_SWITCH = 2058,
        IDC_MAXIMUM_DIFFERENCE = 2060,
        IDC_PREDICTOR_VALUE = 4999,
    };
    static constexpr double kMinimumNodePitch = 0.1;
    static constexpr double kMaximumNodePitch = 100000000.0;

    CGlobalRosDebugOptionsDlg();

    BOOL OnInitDialog() override;
    void OnOK() override;
    // A browse button of stored run 0 to 2.
    void OnBrowse(int run);

    int m_bCharacterization = 0;
    int m_bLoadRun[3] = {0, 0, 0};
    int m_bCharacterizationResults = 0;
    int m_bSkipRunComparison = 0;
    CString m_runPaths[3];
    double m_dNodePitch = 4.0;
    int m_bMatchTarget = 0;
    double m_dPredictorFactor = 1.0;
    int m_bPanelEmissivity = 0;
    int m_bEffectiveHeaters = 1;
    int m_bPredictionSwitch = 0;
    double m_dMaximumDifference = 150.0;
    int m_nPredictorValue = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CGlobalDebugOptions* Options() const;
};
