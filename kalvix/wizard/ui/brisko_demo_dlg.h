// The dialog that switches the demonstration mode of a Brisko logger
// (logger type 19) attached over USB on or off.
#pragma once

#include "platform/ui/dialog.h"

#include <functional>
#include <memory>

class IUsbLoggerSession;

inline constexpr UINT IDD_BRISKO_DEMO = 3389;
inline constexpr int IDC_DEMO_ON = 5367;
inline constexpr int IDC_DEMO_OFF = 5368;
inline constexpr UINT IDS_DEMO_NOT_DONE = 2817;
inline constexpr int kBriskoLoggerType = 19;
// How long the logger needs to switch.
inline constexpr int kDemoSwitchPauseMs = 16000;

class CBriskoDemoDlg : public CDialog
{
    Q_OBJECT

public:
    // Opens the logger attached over USB (with a communications manager of
    // its own); null when there is none.
    using UsbLoggerOpener = std::function<std::unique_ptr<IUsbLoggerSession>()>;

    explicit CBriskoDemoDlg(QWidget* parent = nullptr);
    ~CBriskoDemoDlg() override;

    // True when the logger switched.
    bool SwitchDemoMode(bool on);

    // An empty opener puts the USB look-up of the logger object back.
    static void SetUsbLoggerOpener(UsbLoggerOpener opener);

private:
    void EnableControls(bool enable);
};
