// The reset screen of the Nivo12 logger (type 22).
#pragma once

#include "kalvix/comms/ui/reset/reset_screen_dlg.h"

inline constexpr UINT IDD_RESET_SCREEN_NIVO12 = 3305;

// The Nivo12 (type 22): its duration counts the probes selected.
class CResetScreenNivo12Dlg : public CResetScreenDlg
{
    Q_OBJECT

public:
    CResetScreenNivo12Dlg(QWidget* parent, ICommsLink* comms, UINT templateId = IDD_RESET_SCREEN_NIVO12);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void UpdateRunDuration() override;
    void StoreParameters() override;
    virtual void ShowParameters();
};
