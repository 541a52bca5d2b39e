// The page that identifies the logger just connected and shows its battery
// charge before a reset: a coloured bar, a percentage that flashes when the
// charge is low, the model and serial, and in a run of several loggers the
// logger's number. It reads the battery again while the logger reports an
// empty one, and picks the next page by logger type.
#pragma once

#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <functional>
#include <vector>

class CFlashingButton;
class ICommsLink;
class ILoggerLink;
class QLabel;
class QProgressBar;
class QPushButton;
struct SLoggerVolatileState;

inline constexpr UINT IDD_WIZARD_BATTERY = 288;
inline constexpr int IDC_BATTERY_LOGGER_TEXT = 1471;
inline constexpr int IDC_BATTERY_PROGRESS = 1485;
inline constexpr int IDC_BATTERY_CAPTION = 1604;
inline constexpr int IDC_BATTERY_RESET_SCREEN = 5437;
inline constexpr int IDC_BATTERY_FLASHING = 10005;

class CWizardDisplayBatteryCharge : public CWizardDlgBase
{
    Q_OBJECT

public:
    CWizardDisplayBatteryCharge(CWizard* wizard, ICommsLink* comms, int wizardKind, int pictureGroup = 1,
                                int pictureId = -1);
    ~CWizardDisplayBatteryCharge() override;

    int GetNextChoice() override;
    UINT GetPictureId() override { return m_nPictureId < 0 ? 9999 : static_cast<UINT>(m_nPictureId); }
    int IsPageComplete(BOOL isCurrent) override;
    CString GetPageTitle() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int HideFinish() override { return 1; }
    int HideBack() override { return 1; }
    int OnEnterPage(BOOL forward) override;

    void SetCompletionCallback(std::function<void(CWizardDlgBase* page)> callback);
    int OnCommsEvent(int event, int data);
    void UnregisterEventHandler();
    void RefreshBatteryReading();
    bool ReadBattery(ILoggerLink* logger, bool retry);
    void ShowBatteryLevel(const SLoggerVolatileState& state);

    bool IsRegistered() const { return m_nEventHandler >= 0; }
    bool IsFlashing() const { return m_bFlashing; }
    COLORREF GetBarColour() const { return m_clrBar; }
    bool IsBarShown() const { return m_bBarShown; }
    CString GetChargeText() const { return m_strChargeText; }
    CString GetLoggerText() const { return m_strLoggerText; }

    int m_nWizardKind;
    int m_nLoggerType = -1;
    int m_nProbeCount = 0;
    int m_nRedThreshold = 15;
    int m_nYellowThreshold = 25;
    int m_nBatteryCharge = 0;
    int m_nBatteryKind = 15;
    bool m_bAppendSerial = true;
    // Supplied by a wizard that programs several loggers for one run.
    int* m_pMultipleLoggers = nullptr;
    std::vector<CString>* m_pLoggerNames = nullptr;
    std::vector<int>* m_pLoggerTypes = nullptr;
    int* m_pSamplingChoice = nullptr;

private:
    bool IsMultipleRun() const { return m_pMultipleLoggers && *m_pMultipleLoggers; }

    ICommsLink* m_pComms;
    int m_nEventHandler = -1;
    bool m_bBusy = false;
    int m_bPictureGroup;
    int m_nPictureId;
    std::function<void(CWizardDlgBase*)> m_completion;
    QLabel* m_pLoggerText = nullptr;
    QLabel* m_pCaption = nullptr;
    QProgressBar* m_pProgress = nullptr;
    CFlashingButton* m_pFlashing = nullptr;
    QPushButton* m_pResetScreen = nullptr;
    COLORREF m_clrBar = 0;
    bool m_bBarShown = false;
    bool m_bFlashing = false;
    CString m_strChargeText;
    CString m_strLoggerText;
};
