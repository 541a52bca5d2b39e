// The reset screens of the Vek21 family: the family's screen, the TVek21
// (type 15), the TVek6 (type 21) and the MultiVek21 (type 10).
#pragma once

#include "kalvix/comms/ui/reset/reset_screen_dlg.h"

inline constexpr UINT IDD_RESET_SCREEN_TVEK21_EVENTS = 3071;
inline constexpr UINT IDD_RESET_SCREEN_MULTIVEK21 = 3050;
inline constexpr int IDC_RESET_RUN_COUNT = 4691;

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
    void OnStatusReport(const CVolatile& status) override;
    virtual void ShowParameters();
    void StoreParameters() override;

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
    // With the radio module's settings, the other events record no faster
    // than radio telemetry sends for the probes selected.
    void OnProbeSelectionChanged() override;

    // 0 when the screen ended to switch its layout.
    int m_bCloseFlag = 1;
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
