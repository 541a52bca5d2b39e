// The reset screens of the Ambrel loggers (types 11, 18, 24).
#pragma once

#include "kalvix/comms/ui/reset/reset_screen_dlg.h"

class COvenPassFailParameters;

inline constexpr UINT IDD_RESET_SCREEN_AMBREL = 3016;
inline constexpr UINT IDD_RESET_SCREEN_AMBREL3 = 5413;
// The Ambrel2's check box: a manual start takes the previous set-up.
inline constexpr int IDC_RESET_MANUAL_PREVIOUS = 1792;

// The Ambrel (type 11): no logging modes and no probe buttons; its probe
// profile stays as it was.
class CResetScreenAmbrel : public CResetScreenDlg
{
    Q_OBJECT

public:
    CResetScreenAmbrel(QWidget* parent, ICommsLink* comms, UINT templateId = IDD_RESET_SCREEN_AMBREL);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void CreateProbeButtons(int rows, int perRow) override;
    virtual void ShowParameters();
    void StoreParameters() override;
};

// The Ambrel2 (type 18): logging modes, probe buttons when the options
// offer them, and whether a manual start takes the previous set-up.
class CResetScreenAmbrel2 : public CResetScreenAmbrel
{
    Q_OBJECT

public:
    CResetScreenAmbrel2(QWidget* parent, ICommsLink* comms);

    BOOL OnInitDialog() override;
    void CreateProbeButtons(int rows, int perRow) override;
    void ShowParameters() override;
    void StoreParameters() override;
};

// The Ambrel3 (type 24): probe buttons, logging modes and the oven
// pass/fail parameters' probe count.
class CResetScreenAmbrel3 : public CResetScreenDlg
{
    Q_OBJECT

public:
    CResetScreenAmbrel3(QWidget* parent, ICommsLink* comms, COvenPassFailParameters* passFail);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void StoreParameters() override;
    virtual void ShowParameters();

};
