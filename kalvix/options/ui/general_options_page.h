// The first page of the options sheet: a grid of on/off settings, the
// options password that locks the sheet, the passwords for closing
// real-time acquisition and for starting furnace surveying, and (a service
// setting) the last-used logger type.
#pragma once

#include "kalvix/options/options_sheet_rules.h"
#include "kalvix/options/ui/options_page.h"
#include "platform/afx/afxstring.h"

#include <vector>

class CGXGrid;
class QComboBox;
class QLabel;

class CGlobalOptionsGeneralDlg : public COptionsPage
{
    Q_OBJECT

public:
    enum {
        IDD = 577,
        IDC_GRID = 5401,
        IDC_ASK_ON_CLOSE = 1849,
        IDC_SET_RT_PASSWORD = 2191,
        IDC_FURNACE_PASSWORD_ON = 5121,
        IDC_SET_FURNACE_PASSWORD = 5122,
        IDC_OPTIONS_PASSWORD = 2144,
        IDC_LOCK_STATUS = 2968,
        IDC_SEPARATOR = 4706,
        IDC_LAST_LOGGER_LABEL = 1000,
        IDC_LAST_LOGGER = 1001,
        IDC_OPCUA_ADDRESS_LABEL = 1002,
        IDC_OPCUA_ADDRESS = 1003,
        IDC_OPCUA_ADDRESS_HINT = 1004,
    };
    static constexpr int kShownRows = 20;

    CGlobalOptionsGeneralDlg();
    ~CGlobalOptionsGeneralDlg() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    void OnOK() override;

    CGXGrid* GetGrid() const { return m_pGrid; }
    const std::vector<SGeneralOptionRow>& GetRows() const { return m_rows; }
    // The grid row (from 1) of a setting code, or 0.
    int FindRow(UINT code) const;

    void OnOptionsPassword();
    void OnSetRealTimePassword();
    void OnSetFurnacePassword();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void EnableControls(bool editable) override;

private:
    void BuildGrid(CGlobalOptions& options);
    void UpdateLockDisplay();
    void UpdatePasswordButtons();
    bool RowChecked(int row) const;

    std::vector<SGeneralOptionRow> m_rows;
    int m_bAskOnClose = 0;
    int m_bFurnacePassword = 0;
    // Whether a password is set, and a new one typed here (written hashed
    // on OK).
    bool m_hasRealTimePassword = false;
    bool m_realTimePasswordChanged = false;
    CString m_realTimePassword;
    bool m_hasFurnacePassword = false;
    bool m_furnacePasswordChanged = false;
    CString m_furnacePassword;
    // Where the OPC UA server listens ("host:port"), taken at the next start.
    CString m_opcUaAddress;
    CGXGrid* m_pGrid = nullptr;
    QLabel* m_pLastLoggerLabel = nullptr;
    QComboBox* m_pLastLogger = nullptr;
};
