// CReadyToResetOrDownloadDlg: shown when the logger does not answer before a
// reset or a download: how to connect it (by the transport in use) and OK to
// try again or Cancel. ChooseBluetoothLogger picks the Bluetooth logger a
// download or reset talks to.
#pragma once

#include "platform/afx/afxstring.h"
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
// Above the lines, when the port was refused to this user: how to be let in.
inline constexpr int IDC_READY_PORT_ADVICE = 1374;
// The prompt before a reset ended by the F8 key: go on with a simulated
// logger of the last-used type.
inline constexpr int kReadyPromptSimulatedLogger = 0x77;

class CReadyToResetOrDownloadDlg : public CDialog
{
    Q_OBJECT

public:
    // reset: 1 before a reset, 0 before a download; manager: whose transport
    // tells whether the logger is reached over Bluetooth (null: not), and
    // whose logger says when the system refused its serial port to this
    // user (the advice is shown first).
    CReadyToResetOrDownloadDlg(QWidget* parent, int reset, CCommsManager* manager = nullptr);

    BOOL OnInitDialog() override;
    CString GetLineText(int id) const;
    QPushButton* GetOkButton() const { return m_pOk; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_bReset;
    bool m_bBluetooth;
    CString m_portAdvice;
    QLabel* m_lines[3] = {};
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pCancel = nullptr;
};

// The program's choice of Bluetooth logger: IDOK with an empty name and
// number 0 without asking when Bluetooth is off or not the connection
// method, or no logger is known; one known logger is taken without asking;
// two or more are offered in the Bluetooth logger chooser (IDCANCEL as the
// user answers it). The name is the logger's address.
int ChooseBluetoothLogger(QWidget* parent, CString& name, int& number);
