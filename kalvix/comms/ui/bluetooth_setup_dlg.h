// CBlueToothSetupDlg: reports whether the logger on the cable carries a
// Bluetooth module and whether it is on, and switches it on or off. The
// dialog cannot be closed while an exchange runs.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/ui/dialog.h"

class CLogger;

inline constexpr UINT IDD_BLUETOOTH_SETUP = 3447;
inline constexpr UINT IDC_BLUETOOTH_STATUS = 5591;
inline constexpr UINT IDC_BLUETOOTH_SECOND = 1611;
inline constexpr UINT IDC_BLUETOOTH_QUERY = 203;
inline constexpr UINT IDC_BLUETOOTH_ON = 5590;
inline constexpr UINT IDC_BLUETOOTH_OFF = 204;
inline constexpr UINT IDC_BLUETOOTH_CLOSE = 8;

class CBlueToothSetupDlg : public CDialog
{
    Q_OBJECT

public:
    CBlueToothSetupDlg(QWidget* parent, CLogger* logger);
    ~CBlueToothSetupDlg() override;

    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnQuery();
    void OnSwitch(int on);
    CString GetStatusText() const { return GetDlgItemText(IDC_BLUETOOTH_STATUS); }

private:
    void SetBusy(bool busy);
    void ShowStatus(UINT id);

    CLogger* m_pLogger;
    bool m_bBusy = false;
};
