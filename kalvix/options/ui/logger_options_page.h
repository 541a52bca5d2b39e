// The logger page of the options sheet: the default number of probes, the
// logger settings (through the logger settings dialog), the last logger
// used, the two correction switches of downloads, and the register of the
// user's loggers with its expiry warning.
#pragma once

#include "kalvix/logger/logger_information.h"
#include "kalvix/options/options_sheet_rules.h"
#include "kalvix/options/ui/options_page.h"

class CGXGrid;

class CGlobalOptionsLoggerDlg : public COptionsPage
{
    Q_OBJECT

public:
    enum {
        IDD = 805,
        IDC_DEFAULT_PROBES = 2702,
        IDC_LAST_TYPE = 2140,
        IDC_LAST_ID = 1724,
        IDC_LOGGER_SETTINGS = 4732,
        IDC_SHOW_EXPIRY = 1814,
        IDC_DAYS_LABEL = 3563,
        IDC_DAYS = 3564,
        IDC_GRID = 3540,
        IDC_ADD = 3542,
        IDC_DELETE = 3541,
        IDC_AUTO_APPLY = 1793,
        IDC_PROMPT_FACTORS = 1792,
    };
    static constexpr int kFeatureAutoApply = 2422;
    static constexpr UINT IDS_EMPTY_REGISTER = 1457;
    static constexpr UINT IDS_REPEATED_LOGGER = 1464;
    static constexpr UINT IDS_EMPTY_LOGGER_NAME = 1466;

    CGlobalOptionsLoggerDlg();
    ~CGlobalOptionsLoggerDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnAdd();
    void OnDelete();
    void OnLoggerSettings();
    void OnCellChanged(int row, int column);
    // The correction button of a row: edits a copy of the logger's
    // correction (a new one without), which the logger takes on OK.
    void OnEditCorrection(int row);
    CGXGrid* GetGrid() const { return m_pGrid; }
    CLoggerInformationArray& GetRegister() { return m_register; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void EnableControls(bool editable) override;

private:
    void FillGrid();
    void ReadRow(int row);
    void UpdateDays();

    int m_nDefaultProbes = 6;
    int m_nDays = 0;
    int m_bShowExpiry = 1;
    int m_bAutoApply = 0;
    int m_bPromptFactors = 0;
    SLoggerSettingsValues m_settings;
    CLoggerInformationArray m_register;
    CGXGrid* m_pGrid = nullptr;
    bool m_bFilling = false;
};
