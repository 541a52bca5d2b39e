// The reset screens of the cable logger families: the 9000 loggers
// (types 4, 8, 12, 14), the Vantrel 11 (type 9, its probes in two rows of
// five) and the Vantrel 21 loggers (types 16, 17, 20); and the choice of
// the screen for the logger connected. Each screen loads the logger's
// reset parameters into the base's controls after its initialisation and
// stores them back on OK.
#pragma once

#include "kalvix/comms/ui/reset/reset_screen_dlg.h"

#include <memory>

inline constexpr UINT IDD_RESET_SCREEN_CABLE = 267;
inline constexpr int IDC_RESET_SEVERAL_EVENTS = 1792;
inline constexpr int IDC_RESET_EDIT_EVENTS = 5458;

class CResetScreenDlg9000 : public CResetScreenDlg
{
    Q_OBJECT

public:
    CResetScreenDlg9000(QWidget* parent, ICommsLink* comms, UINT templateId = IDD_RESET_SCREEN_CABLE);

    BOOL OnInitDialog() override;
    void OnOK() override;
    virtual void LoadParameters();
    void StoreParameters() override;
};

class CResetScreenVantrel11Dlg : public CResetScreenDlg9000
{
    Q_OBJECT

public:
    CResetScreenVantrel11Dlg(QWidget* parent, ICommsLink* comms);
    void CreateProbeButtons(int rows, int perRow) override;
};

class CResetScreenVantrel21Dlg : public CResetScreenDlg
{
    Q_OBJECT

public:
    CResetScreenVantrel21Dlg(QWidget* parent, ICommsLink* comms, UINT templateId);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void CreateProbeButtons(int rows, int perRow) override;
    void StoreParameters() override;
    virtual void LoadParameters();
    // A type-16 logger before firmware 6 runs several trigger events when
    // the options offer them.
    bool IsMultiEventCapable() const;
    void EnableMultipleEventControls();
    // The events edited in their table, their intervals held to the least
    // of the logging mode checked (50 ms without one) and ten minutes.
    void OnEditEvents();
};

// The screen of the logger type the link's logger object reports, made for
// the caller to run; null for a type whose screen is not here. passFail:
// the run's pass/fail checks the Ambrel3 and Orbix2 screens edit (none: not
// shown); it outlives the screen.
std::unique_ptr<CResetScreenDlg> CreateResetScreen(QWidget* parent, ICommsLink* comms,
                                                   COvenPassFailParameters* passFail = nullptr);

// The reset screen the battery page opens: the logger's family screen, run
// modally; its answer (IDCANCEL without one).
int RunBatteryPageResetScreen(ICommsLink* comms, int probeOffset, QWidget* parent);
// Gives the battery page its reset screen.
void RegisterResetScreens();
