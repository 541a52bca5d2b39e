// The reset screens of the CM loggers that keep their own status display:
// the TVEK (types 2 and 3, a probe grid with a name per probe) and the
// MemvekXL (type 7, 4, 6, 8 or a DIB set of up to 16 channels). Both edit
// the sample interval inside a fixed range, the start (immediately, at a
// date and time, or on a rising temperature) and the probes; every five
// seconds they read the logger's battery and internal temperature. They
// offer no logging mode and never ask about the mains rejection; on OK
// they write the logger object's reset parameters in place.
#pragma once

#include "kalvix/comms/ui/reset/memvek_xl_dib_dlg.h"
#include "kalvix/comms/ui/reset/reset_screen_dlg.h"

class CGXGrid;

inline constexpr UINT IDD_RESET_SCREEN_TVEK = 2479;
inline constexpr UINT IDD_RESET_SCREEN_MEMVEK_XL = 3017;
inline constexpr int IDC_RESET_TVEK_GRID = 2220;
inline constexpr int IDC_RESET_TVEK_PICTURE = 2126;

// What the twins share: the range check on OK, the status shown as battery
// text and bar, the start of one condition, one interval for all probes.
class CPolledResetScreenDlg : public CResetScreenDlg
{
    Q_OBJECT

public:
    // modeFlag: 0 for a connected logger; 1 for the simulated logger, whose
    // empty status is shown as a charged battery and which Cancel leaves
    // alone.
    CPolledResetScreenDlg(UINT templateId, QWidget* parent, ICommsLink* comms, int modeFlag, long long leastMs,
                          UINT tooShortText);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnStatusReport(const CVolatile& status) override;
    void StoreParameters() override;

    // The battery as shown: the charge in percent, or a code -2 to -5 as
    // its text in the bar.
    void ShowBatteryLevel(int level);
    int GetShownBatteryLevel() const { return m_nShownBattery; }
    int GetModeFlag() const { return m_nModeFlag; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The probes' recording flags into the parameters.
    virtual void StoreProbes() = 0;
    // The interval into the range and the duration shown for the probes.
    void ShowDurationFor(int selected, long long duration);

    int m_nModeFlag = 0;
    UINT m_nTooShortText = 0;
    int m_nShownBattery = 0;
};

class CResetScreenTVEK : public CPolledResetScreenDlg
{
    Q_OBJECT

public:
    CResetScreenTVEK(QWidget* parent, ICommsLink* comms, int modeFlag = 0);

    BOOL OnInitDialog() override;
    void UpdateRunDuration() override;
    void OnLoggerTemperature(double celsius) override;
    void SetResetParameters(CResetParameters* parameters) { m_pResetParameters = parameters; }
    // Probe 1 and every shown row whose button is on.
    int GetSelectedProbeCount() const;
    CGXGrid* GetGrid() const { return m_pGrid; }
    // A click on the grid: a probe button's click updates the duration (1).
    int OnGridClick(int row, int col);

protected:
    void StoreProbes() override;

private:
    CGXGrid* m_pGrid = nullptr;
};

class CResetScreenMemvekXL : public CPolledResetScreenDlg
{
    Q_OBJECT

public:
    CResetScreenMemvekXL(QWidget* parent, ICommsLink* comms, int modeFlag = 0);

    BOOL OnInitDialog() override;
    void UpdateRunDuration() override;
    // The channel radios and the DIB set-up: the buttons become count.
    void SetChannelCount(int count);
    void OnChannelRadio(int id);
    void OnDibSetup();

protected:
    void StoreProbes() override;
};
