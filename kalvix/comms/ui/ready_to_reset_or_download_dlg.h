// CReadyToResetOrDownloadDlg: shown when the logger does not answer before a
// reset or a download: how to connect it (by the transport in use) and OK to
// try again or Cancel. ChooseBluetoothLogger picks the Bluetooth logger a
// download or reset talks to.
#pragma once

#include "platform/ui/dialog.h"

#include <vector>

class CCommsManager;
class QLabel;
class QPushButton;
struct SBluetoothDevice;

inline constexpr UINT IDD_READY_TO_RESET_OR_DOWNLOAD = 181;
inline constexpr int IDC_READY_FIRST_LINE = 1366;
inline constexpr int IDC_READY_SECOND_LINE = 1370;
inline constexpr int IDC_READY_THIRD_LINE = 1373;

class CReadyToResetOrDownloadDlg : public CDialog
{
    Q_OBJECT

public:
    // reset: 1 before a reset, 0 before a download; manager: whose transport
    // tells whether the logger is reached over Bluetooth (null: not).
    CReadyToResetOrDownloadDlg(QWidget* parent, int reset, CCommsManager* manager = nullptr);

    BOOL OnInitDialog() override;
    CString GetLineText(int id) const;
    QPushButton* GetOkButton() const { return m_pOk; }

private:
    int m_bReset;
    bool m_bBluetooth;
    QLabel* m_lines[3] = {};
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pCancel = nullptr;
};

inline constexpr UINT IDD_BLUETOOTH_LOGGER_CHOICE = 3451;
inline constexpr int IDC_BLUETOOTH_LOGGER_LIST = 3452;

// The known Bluetooth loggers to choose from; the choice's index afterwards.
class CBluetoothLoggerChoiceDlg : public CDialog
{
    Q_OBJECT

public:
    CBluetoothLoggerChoiceDlg(QWidget* parent, const std::vector<SBluetoothDevice>& devices);
    void OnOK() override;
    int m_nChoice = 0;
    int GetCount() const;

private:
    class QListWidget* m_pList = nullptr;
};

// IDOK with an empty name and number 0 without asking when Bluetooth is off
// or not the connection method, or no logger is known; one known logger is
// taken without asking; two or more are offered (IDCANCEL as the dialog
// answers it). The name is the logger's address.
int ChooseBluetoothLogger(QWidget* parent, CString& name, int& number);
