// The operator-mode page of the options sheet: whether operator mode is on
// and password-protected, whether the operator is asked for the reset
// parameters, the process file and the results file name or gets the fixed
// ones set here, what the operator may see and print, and the technician
// password.
#pragma once

#include "kalvix/options/ui/options_page.h"
#include "platform/afx/afxstring.h"

#include <memory>

class CResetParameters;

class CGlobalOptionsOperatorModeTechnician : public COptionsPage
{
    Q_OBJECT

public:
    enum {
        IDD = 3158,
        IDC_ENABLE = 1792,
        IDC_PASSWORD_PROTECT = 1822,
        IDC_TECHNICIAN_PASSWORD = 4957,
        IDC_ASK_RESET = 4944,
        IDC_FIXED_RESET = 4945,
        IDC_SET_UP_RESET = 4946,
        IDC_ASK_PROCESS = 1694,
        IDC_FIXED_PROCESS = 4947,
        IDC_THIRD_PROCESS = 1708,
        IDC_PROCESS_PATH = 4956,
        IDC_CHOOSE_PROCESS = 4958,
        IDC_ASK_RESULTS = 4949,
        IDC_FIXED_RESULTS = 4950,
        IDC_RESULTS_PREFIX = 4955,
        IDC_DISABLE_VIEWING = 4951,
        IDC_DISABLE_PRINTING = 4952,
        IDC_ALWAYS_PRINT = 4953,
        IDC_PRINT_TO_PDF = 5099,
        IDC_RESET_LABEL = 4968,
        IDC_RESULTS_LABEL = 4969,
        IDC_PREFIX_LABEL = 4970,
    };
    static constexpr int kFeatureProcessFiles = 368;
    static constexpr int kMaxPrefixLength = 30;
    static constexpr UINT IDS_NO_PROCESS_FILE = 2622;

    CGlobalOptionsOperatorModeTechnician();
    ~CGlobalOptionsOperatorModeTechnician() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnSetUpResetParameters();
    void OnChooseProcessFile();
    // Runs the enabling rules after a click on any of the page's controls.
    void ApplyRules();
    const CString& GetProcessFilePath() const { return m_processFile; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void EnableControls(bool editable) override;

private:
    void ShowProcessFile();
    bool Checked(int id) const;
    void Check(int id, bool on);

    CString m_processFile;
    CString m_prefix;
    std::unique_ptr<CResetParameters> m_resetParameters;
    int m_dibUsed = 0;
    bool m_editable = true;
};
