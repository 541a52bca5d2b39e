// CCommsWaitDlg: the small modal dialog shown before talking to a logger
// over Bluetooth. It asks the Bluetooth server about the logger's address
// until the logger answers (waiting a second between questions, the dialog
// kept responsive), reads the logger's capabilities when asked to, and
// closes by itself. The user can only cancel; Cancel pressed while a
// question or the read runs takes effect once it has returned.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/ui/dialog.h"
#include "platform/ui/timer_host.h"

#include <functional>

class CFlashingButton;
class CLogger;
class CLoggerCapabilities;

inline constexpr UINT IDD_COMMS_WAIT = 3450;
inline constexpr UINT IDC_COMMS_WAIT_BANNER = 5593;

class CCommsWaitDlg : public CDialog, public CTimerHost
{
    Q_OBJECT

public:
    static constexpr UINT_PTR kCancelTimer = 9999;
    static constexpr UINT kCancelPollMs = 300;
    static constexpr DWORD kQuestionPauseMs = 1000;

    CCommsWaitDlg(QWidget* parent, CLogger* logger);
    ~CCommsWaitDlg() override;

    void SetDeviceAddress(const CString& address) { m_strDeviceAddress = address; }
    // The question to the Bluetooth server: -1 while the device does not
    // answer (default: the application's Bluetooth manager).
    using DeviceQuery = std::function<int(const CString& address)>;
    void SetDeviceQuery(DeviceQuery query) { m_query = std::move(query); }
    // The capabilities read (default: the logger object's).
    using CapabilitiesRead = std::function<int(CLoggerCapabilities* capabilities, const CString& address)>;
    void SetCapabilitiesRead(CapabilitiesRead read) { m_read = std::move(read); }

    BOOL OnInitDialog() override;
    void OnCancel() override;
    // The wait and the read (the handler of the dialog's own message).
    void CheckForDevice();

    // Where the capabilities go; null: the dialog only waits.
    CLoggerCapabilities* m_pCapabilities = nullptr;
    int m_nResult = 0;
    int m_bCancelled = 0;
    int m_bBusy = 0;

protected:
    void OnTimer(UINT_PTR id) override;

private:
    // Waits a second, or less when Cancel is pressed.
    void Pause();

    CFlashingButton* m_pBanner = nullptr;
    CLogger* m_pLogger;
    CString m_strDeviceAddress;
    DeviceQuery m_query;
    CapabilitiesRead m_read;
};

// The registered message the dialog posts itself when shown.
UINT CommsWaitCheckMessage();
