// The reset screens of the logger families on the base screen: the 9000
// loggers (types 4, 8, 12, 14), the Vantrel 11 (type 9, its probes in two
// rows of five), the Vantrel 21 loggers (types 16, 17, 20) and the Ambrel
// loggers (types 11, 18, 24). Each loads the logger's reset parameters
// into the base's controls after its initialisation and stores them back
// on OK.
#pragma once

#include "kalvix/comms/ui/reset_screen_dlg.h"

#include <memory>

class COvenPassFailParameters;

inline constexpr UINT IDD_RESET_SCREEN_CABLE = 267;
inline constexpr UINT IDD_RESET_SCREEN_VANTREL21 = 3070;
inline constexpr UINT IDD_RESET_SCREEN_AMBREL = 3016;
inline constexpr UINT IDD_RESET_SCREEN_AMBREL3 = 5413;
inline constexpr UINT IDD_RESET_SCREEN_TVEK21_EVENTS = 3071;
inline constexpr int IDC_RESET_SWITCH_LAYOUT = 4686;
inline constexpr int IDC_RESET_ADD_EVENT = 4748;
inline constexpr int IDC_RESET_REMOVE_EVENT = 4749;
inline constexpr UINT IDD_RESET_SCREEN_ORBIX2 = 3315;
inline constexpr UINT IDD_RESET_SCREEN_QUORLIN = 3041;
inline constexpr int IDC_RESET_MODE_LIST = 5514;
// The Quorlin's mode buttons in its mode list.
inline constexpr int IDC_RESET_MODE_MULTI_RUN = 30000;
inline constexpr int IDC_RESET_MODE_EVENTS = 30001;
inline constexpr int IDC_RESET_MODE_STOP = 30002;
inline constexpr UINT IDD_RESET_SCREEN_NIVO12 = 3305;
inline constexpr UINT IDD_RESET_SCREEN_MULTIVEK21 = 3050;
inline constexpr int IDC_RESET_RUN_COUNT = 4691;
// The Orbix2's check box: the logger records 16 channels with its DIB.
inline constexpr int IDC_RESET_USE_DIB = 1792;
inline constexpr int IDC_RESET_SEVERAL_EVENTS = 1792;
// The Ambrel2's check box: a manual start takes the previous set-up.
inline constexpr int IDC_RESET_MANUAL_PREVIOUS = 1792;
inline constexpr int IDC_RESET_EDIT_EVENTS = 5458;

class CResetScreenDlg9000 : public CResetScreenDlg
{
    Q_OBJECT

public:
    CResetScreenDlg9000(QWidget* parent, ICommsLink* comms, UINT templateId = IDD_RESET_SCREEN_CABLE);

    BOOL OnInitDialog() override;
    void OnOK() override;
    virtual void LoadParameters();
    virtual void StoreParameters();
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
    virtual void StoreParameters();
    virtual void LoadParameters();
    // A type-16 logger before firmware 6 runs several trigger events when
    // the options offer them.
    bool IsMultiEventCapable() const;
    void EnableMultipleEventControls();
};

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
    virtual void StoreParameters();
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
    virtual void StoreParameters();
    virtual void ShowParameters();

private:
    COvenPassFailParameters* m_pPassFail;
};

// The Vek21 family's screen: probe buttons by probe position, interval,
// logging mode and start. The family's loggers derive from it.
class CResetScreenVek21Dlg : public CResetScreenDlg
{
    Q_OBJECT

public:
    CResetScreenVek21Dlg(QWidget* parent, ICommsLink* comms, UINT templateId);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void CreateProbeButtons(int rows, int perRow) override;
    virtual void ShowParameters();
    virtual void StoreParameters();

    // The start at once is offered (the options' choice).
    int m_bImmediateStart = 0;

protected:
    // One start condition: the logger's single-run flag and one event,
    // the plan and the sample profile.
    void StoreSingleEvent();
};

// The TVek21 (type 15): a layout of one event (3070) or of several (3071);
// the switch button ends the screen with OK and the close flag 0 for the
// caller to open the other layout on what was stored.
class CResetScreenTVek21Dlg : public CResetScreenVek21Dlg
{
    Q_OBJECT

public:
    CResetScreenTVek21Dlg(QWidget* parent, ICommsLink* comms, UINT templateId);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void ShowParameters() override;
    void StoreParameters() override;
    void OnSwitchLayout();
    bool IsSeveralEventsLayout() const;

    // 0 when the screen ended to switch its layout.
    int m_bCloseFlag = 1;

private:
    void UpdateEventButtons();
};

// The TVek6 (type 21): one event, no start at once.
class CResetScreenTVek6Dlg : public CResetScreenVek21Dlg
{
    Q_OBJECT

public:
    CResetScreenTVek6Dlg(QWidget* parent, ICommsLink* comms);

    BOOL OnInitDialog() override;
    void StoreParameters() override;
};

// The Orbix2 (type 19): no probe buttons, every one of its 64 probe slots
// programmed; 8 channels, 16 with its DIB.
class CResetScreenMemvekOrbix2Dlg : public CResetScreenDlg
{
    Q_OBJECT

public:
    CResetScreenMemvekOrbix2Dlg(QWidget* parent, ICommsLink* comms, COvenPassFailParameters* passFail,
                                UINT templateId = IDD_RESET_SCREEN_ORBIX2);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void CreateProbeButtons(int rows, int perRow) override;
    void UpdateRunDuration() override;
    virtual void StoreParameters();
    virtual void ShowParameters();

private:
    COvenPassFailParameters* m_pPassFail;
};

// The MultiVek21 (type 10): one to eight runs from one reset.
class CResetScreenMultiVek21Dlg : public CResetScreenVek21Dlg
{
    Q_OBJECT

public:
    CResetScreenMultiVek21Dlg(QWidget* parent, ICommsLink* comms);

    BOOL OnInitDialog() override;
    void ShowParameters() override;
    void StoreParameters() override;
    void UpdateRunDuration() override;
    // A typed run count, taken while it is a count above 0.
    void OnRunCountChange();
    int GetRunCount() const { return m_nProfiles; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// The Nivo12 (type 22): its duration counts the probes selected.
class CResetScreenNivo12Dlg : public CResetScreenDlg
{
    Q_OBJECT

public:
    CResetScreenNivo12Dlg(QWidget* parent, ICommsLink* comms, UINT templateId = IDD_RESET_SCREEN_NIVO12);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void UpdateRunDuration() override;
    virtual void StoreParameters();
    virtual void ShowParameters();
};

// The Quorlin loggers (Korb3 23, VT5 25, Korb6 26): one run with one
// start in the basic layout; the extended layout's mode buttons add
// several runs, several events (not on the VT5) and a stop condition. The
// switch button ends the screen with OK and the close flag 0 for the
// caller to open the other layout.
class CResetScreenQuorlinDlg : public CResetScreenDlg
{
    Q_OBJECT

public:
    CResetScreenQuorlinDlg(QWidget* parent, ICommsLink* comms, UINT templateId = IDD_RESET_SCREEN_QUORLIN);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnSwitchLayout();
    virtual void ShowParameters();
    virtual void StoreParameters();
    // A mode button was clicked.
    void OnModeButton(int id);

    // The extended layout (the caller's choice).
    int m_bMultiEvent = 0;
    // 0 when the screen ended to switch its layout.
    int m_bCloseFlag = 1;
    int m_bMultiRun = 0;
    int m_bSeveralEvents = 0;

private:
    void ShowModeGroups();
    bool HasEventsButton() const { return m_nLoggerType != 25; }
};

// The screen of the logger type the link's logger object reports, made for
// the caller to run; null for a type whose screen is not here.
std::unique_ptr<CResetScreenDlg> CreateResetScreen(QWidget* parent, ICommsLink* comms);

// The reset screen the battery page opens: the logger's family screen, run
// modally; its answer (IDCANCEL without one).
int RunBatteryPageResetScreen(ICommsLink* comms, int probeOffset, QWidget* parent);
// Gives the battery page its reset screen.
void RegisterResetScreens();
