// The wizard page on which the user chooses how the logger records: no live
// readings, live readings over the connection (or Bluetooth), or radio
// telemetry. The choice goes into the logger object's sample profile when
// the page is left going forward. With radio telemetry the logger's radio
// module settings (its channel) can be changed before it is programmed.
#pragma once

#include "kalvix/comms/ui/reset/logger_setup_pages.h"

#include <memory>

class CBitmap;
class CRax21;

inline constexpr UINT IDD_SELECT_TELEMETRY = 1599;
inline constexpr int IDC_TELEMETRY_NONE = 2210;
inline constexpr int IDC_TELEMETRY_LIVE = 2211;
inline constexpr int IDC_TELEMETRY_RADIO = 1703;
inline constexpr int IDC_TELEMETRY_RADIO_SETTINGS = 5359;
inline constexpr int IDC_TELEMETRY_LIVE_TEXT = 3545;
inline constexpr int IDC_TELEMETRY_RADIO_TEXT = 3546;
inline constexpr int IDC_TELEMETRY_BLUETOOTH_PICTURE = 5586;
inline constexpr int IDC_TELEMETRY_SERIES_TEXT = 5221;
inline constexpr int IDC_TELEMETRY_SERIES_NOTE = 5223;

// Whether a logger type may record over radio telemetry (type 22 only with
// its radio option).
bool IsRadioTelemetryType(int loggerType, bool nivo12Radio);
// The page's successor for a wizard kind, logger type and chosen mode; sets
// *telemetryOut to 1 where the profile wizard goes on in telemetry.
int TelemetryPageNextChoice(int wizardKind, int loggerType, int mode, int* telemetryOut);

// The mode button a sampling mode selects: the live one for modes 1 and 3,
// the radio one for mode 2, each falling back to the other when it is
// disabled, and to no live readings when both are.
int TelemetryPageModeButton(int samplingMode, bool liveEnabled, bool radioEnabled);

class CWizardSelectTelemetryDlg : public CLoggerSetupPage
{
    Q_OBJECT

public:
    CWizardSelectTelemetryDlg(CWizard* wizard, int wizardKind, ICommsLink* comms = nullptr);
    ~CWizardSelectTelemetryDlg() override;

    CString GetPageTitle() override;
    int GetNextChoice() override;
    int IsPageComplete(BOOL isCurrent) override;
    int OnHelp() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;

    int m_nWizardKind;
    int m_nPageId = IDD_SELECT_TELEMETRY;
    int* m_pModeOut = nullptr;
    int* m_pTelemetryOut = nullptr;
    CRax21** m_ppRadioModule = nullptr;
    // When it points to a non-zero value (several loggers in one run), the
    // page says that the choice holds for every logger of the run.
    int* m_pExtraText = nullptr;

    // The radio settings of the logger's module, edited on a copy that
    // replaces the module on OK.
    void OnRadioSettings();

protected:
    BOOL OnInitDialog() override;

private:
    void EnableRadioSettings();

    int m_nLoggerType = 0;
    int m_nMode = 0;
    int m_bBluetooth = 0;
    CString m_strLiveText;   // the text beside live readings over a cable
    std::unique_ptr<CBitmap> m_pBluetoothPicture;
};
