// The page that identifies the logger just connected and shows its battery
// charge before a reset: a coloured bar, a percentage that flashes when the
// charge is low, the model and serial, and in a run of several loggers the
// logger's number. It reads the battery again while the logger reports an
// empty one, and picks the next page by logger type.
#pragma once

#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <QRect>

#include <functional>
#include <memory>
#include <vector>

class CBitmap;
class CFlashingButton;
class CNumberedStaticText;
class CHorzStatus;
class CRax21;
class CRetryDlg;
class ICommsLink;
class ILoggerLink;
class QLabel;
class QProgressBar;
class QPushButton;
struct SLoggerVolatileState;

inline constexpr UINT IDD_WIZARD_BATTERY = 288;
inline constexpr int IDC_BATTERY_LOGGER_TEXT = 1471;
inline constexpr int IDC_BATTERY_PROGRESS = 1485;
// The status static that the flashing button takes the place of.
inline constexpr int IDC_BATTERY_STATUS = 1489;
inline constexpr int IDC_BATTERY_CAPTION = 1604;
inline constexpr int IDC_BATTERY_RESET_SCREEN = 5437;
inline constexpr int IDC_BATTERY_FLASHING = 10005;
inline constexpr int IDC_BATTERY_STATUS_BAR = 9999;
inline constexpr int IDC_BATTERY_PICTURE = 3515;
inline constexpr int IDC_BATTERY_PICTURE_TEXT = 3514;
// The logger's notice: a picture, a heading and a text.
inline constexpr int kBatteryNoticeIds[] = {1606, 4735, 4736};
inline constexpr int IDC_BATTERY_NOTICE_PICTURE = 1606;
inline constexpr int IDC_BATTERY_NOTICE_TEXT = 4736;
inline constexpr UINT IDD_RESET_SCREEN = 5229;
// The status picture of the bar for the special battery states; the
// flashing button shows three variants of it beside a charging logger's
// charge.
inline constexpr UINT IDB_BATTERY_STATUS = 3438;
inline constexpr int kBatteryTemplateHeight = 200;
// The heading and logger lines of a run of several loggers.
inline constexpr UINT IDS_BATTERY_LOGGER_HEADING = 1491;
inline constexpr UINT IDS_BATTERY_LOGGER_WITH_SERIAL = 1493;
inline constexpr UINT IDS_BATTERY_LOGGER_MODEL = 1506;

class CWizardDisplayBatteryCharge : public CWizardDlgBase
{
    Q_OBJECT

public:
    CWizardDisplayBatteryCharge(CWizard* wizard, ICommsLink* comms, int wizardKind, int pictureGroup = 1,
                                int pictureId = -1);
    ~CWizardDisplayBatteryCharge() override;

    int GetNextChoice() override;
    UINT GetPictureId() override { return GetCommsPagePicture(m_nPictureId); }
    int IsPageComplete(BOOL isCurrent) override;
    CString GetPageTitle() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int HideFinish() override { return 1; }
    int OnHelp() override { return ShowPageHelp(); }
    int HideBack() override { return 1; }
    int OnEnterPage(BOOL forward) override;

    void SetCompletionCallback(std::function<void(CWizardDlgBase* page)> callback);
    int OnCommsEvent(int event, int data);
    void UnregisterEventHandler();
    void RefreshBatteryReading();
    bool ReadBattery(ILoggerLink* logger, bool retry);
    void ShowBatteryLevel(const SLoggerVolatileState& state);
    // The full reset screen, with the probes numbered on from the loggers
    // programmed before in a run that numbers its probes continuously.
    void OnResetScreen();
    // The retry panel's Retry: the logger object is made again and read.
    void OnRetry();
    // The wizard's radio module for a logger with a Rax21 telemetry module.
    void PrepareRax21Module();
    CRetryDlg* GetRetryPanel() const { return m_pRetry; }
    // The bar that shows the charge in place of the progress bar.
    CHorzStatus* GetStatusBar() const { return m_pStatus; }
    // The label under which a logger of a run is listed: its serial, in the
    // decoration of string 134 unless the serial carries it already.
    static CString DecorateSerial(const CString& serial);

    // The reset screen (dialog 5229) on the comms manager with the first
    // probe number's offset; without one the button does nothing.
    using ResetScreenRunner = std::function<int(ICommsLink* comms, int probeOffset, QWidget* parent)>;
    static void SetResetScreenRunner(ResetScreenRunner runner);

    bool IsRegistered() const { return m_nEventHandler >= 0; }
    bool IsFlashing() const { return m_bFlashing; }
    COLORREF GetBarColour() const { return m_clrBar; }
    bool IsBarShown() const { return m_bBarShown; }
    CString GetChargeText() const { return m_strChargeText; }
    CString GetLoggerText() const { return m_strLoggerText; }
    // The status picture (null when the bitmap is missing) and the flashing
    // button's variants of it: 0 white on the button face, 1 as drawn, 2
    // with white and red exchanged.
    CBitmap* GetStatusPicture() const { return m_pStatusPicture.get(); }
    CBitmap* GetFlashingPicture(int variant) const;
    CFlashingButton* GetFlashingButton() const { return m_pFlashing; }

    int m_nWizardKind;
    int m_nLoggerType = -1;
    int m_nProbeCount = 0;
    int m_nRedThreshold = 15;
    int m_nYellowThreshold = 25;
    int m_nBatteryCharge = 0;
    int m_nBatteryKind = 15;
    bool m_bAppendSerial = true;
    // The charge shows in a status bar over the (hidden) progress bar.
    bool m_bStatusBar = true;
    // Supplied by a wizard that programs several loggers for one run.
    int* m_pMultipleLoggers = nullptr;
    std::vector<CString>* m_pLoggerNames = nullptr;
    std::vector<int>* m_pLoggerTypes = nullptr;
    int* m_pSamplingChoice = nullptr;
    std::vector<int>* m_pProbesPerLogger = nullptr;
    int* m_pContinuousNumbering = nullptr;
    int* m_pResetScreenEnable = nullptr;
    CRax21** m_ppRax21 = nullptr;
    int* m_pNoiseRejectionAnswer = nullptr;
    // The operator-mode wizard's flag that changes its successors (kind 14).
    int* m_pOperatorModeFlag = nullptr;
    // The logger check of the characterisation and reflow-survey wizards
    // (kinds 5 and 9): non-zero when the logger must be connected again.
    std::function<int()> m_checkLogger;

protected:
    BOOL OnInitDialog() override;

private:
    bool IsMultipleRun() const { return m_pMultipleLoggers && *m_pMultipleLoggers; }
    // The charge on the flashing button: still above the red threshold,
    // flashing at or below it; a charging logger's text is marked.
    void FlashBatteryText(int charge, const CString& text, bool chargerMark);
    // Loads the status picture and its three variants.
    void LoadStatusPictures();
    void ShowPictureGroup(bool shown);

    ICommsLink* m_pComms;
    int m_nEventHandler = -1;
    bool m_bBusy = false;
    int m_bPictureGroup;
    int m_nPictureId;
    std::function<void(CWizardDlgBase*)> m_completion;
    CNumberedStaticText* m_pLoggerText = nullptr;
    QLabel* m_pCaption = nullptr;
    QProgressBar* m_pProgress = nullptr;
    CFlashingButton* m_pFlashing = nullptr;
    QPushButton* m_pResetScreen = nullptr;
    CRetryDlg* m_pRetry = nullptr;
    CHorzStatus* m_pStatus = nullptr;
    COLORREF m_clrBar = 0;
    bool m_bBarShown = false;
    bool m_bFlashing = false;
    CString m_strChargeText;
    CString m_strLoggerText;
    std::unique_ptr<CBitmap> m_pStatusPicture;
    std::unique_ptr<CBitmap> m_pFlashingPictures[3];
    // The template rectangles of the battery picture (3515) and its text.
    QRect m_rcPicture;
    QRect m_rcPictureText;
};
